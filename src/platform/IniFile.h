// Windows-style INI file: Windows-1250, CR LF, written through to disk atomically.
#pragma once

#include "model/IIniStore.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

// Raised when a file cannot be written or a text cannot be stored in it.
// The message is Polish and names the file (and the offending character).
class EIniError : public std::runtime_error
{
public:
    explicit EIniError(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message)
    {
    }
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};

class TIniFile : public IIniStore
{
public:
    explicit TIniFile(const QString& fileName);
    ~TIniFile() override;

    QString FileName() const;

    // Reads: a missing file, section or key gives the default. Names compare
    // without case; values come back trimmed, at most 2047 characters. A file
    // that is valid UTF-8 holding non-ASCII text is read as UTF-8, any other as
    // Windows-1250. Outside a group every read sees the file as it is now.
    // Of a section or key written twice in a file, the first counts.
    QString ReadString(const QString& section, const QString& key,
                       const QString& def) const override;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    bool SectionExists(const QString& section) const override;
    QStringList ReadSections() const override;             // in file order
    QStringList ReadSection(const QString& section) const; // key names, in file order
    // The file's bytes as the reads see them (inside a group: as read for
    // the group, without another look at the disk); empty for a missing file.
    QByteArray Bytes() const;
    // Every key line in file order, also those of a section or key written
    // twice that the reads above never see: the section's name, the key and
    // the value as ReadString would give it.
    void ForEachKeyLine(
        const std::function<void(const QString& section, const QString& key, const QString& value)>&
            f) const;
    // Every section in file order, also one whose name an earlier section
    // has (first is false for it, and the reads never see it): its name and
    // how many key lines it holds. Cheaper than ForEachKeyLine.
    void ForEachSection(
        const std::function<void(const QString& section, int keyLines, bool first)>& f) const;

    // Writes reach the disk before they return: the whole file is written
    // again in Windows-1250 with CR LF to a temporary file beside it, synced
    // and renamed over it (ReplaceFileAtomically). Lines not understood
    // (comments, blank lines, text before the first section) are kept.
    // EIniError, with nothing written, for a failing or read-only file, a
    // missing folder, anything but a regular file, a text Windows-1250
    // cannot hold (also one already in a UTF-8 file), CR, LF or NUL in a name
    // or value, "=" in a key or a key starting with "[", ";" or "#", "]" in a
    // section name. An existing key is replaced where it stands, a new key goes
    // after the last key of its section, a new section at the end of the file.
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section) override;

    // The compound operations give what their single steps give, in one
    // replace of the file: all of it or, on an error, none. Numbered keys
    // new to their section are appended without a lookup each; a read of
    // numbered keys goes through the section once.
    void WriteNumbered(const QString& section, const QString& prefix,
                       const std::function<bool(QString& value)>& next) override;
    void ReadNumbered(const QString& section, const QString& prefix,
                      const std::function<bool(int k, QStringView value)>& f) const override;
    void EraseSections(const std::function<bool(const QString& section)>& which) override;

    // Groups the reads and writes between BeginUpdate and EndUpdate into one
    // parse and one atomic replace, giving the bytes the single writes would
    // give; inside a group an operation costs a lookup in memory. Nests; a cancel
    // at any depth drops the whole group, and the outermost EndUpdate then
    // throws EIniError if changes were dropped. A group still open when the
    // object goes is dropped. Prefer TIniUpdate.
    void BeginUpdate() override;
    void EndUpdate() override;    // writes the pending changes; throws EIniError
    void CancelUpdate() override; // drops the pending changes of the outermost group

    // Test seam for failing disks: when set, file contents are written through
    // the device the wrapper returns for the temporary file (for example one
    // that fails after N bytes). An empty function restores plain writes.
    using TDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice& target)>;
    static void SetDeviceWrapper(TDeviceWrapper wrapper);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Replaces the whole file (a symbolic link keeps pointing at it) by writing a
// temporary file "<name>.~XXXXXX" beside it unbuffered, syncing it to the
// disk and renaming it over the old one: a crash leaves the old file or the
// new. Every file written by the programs goes through here. A missing
// folder, a folder in the way, a device, a pipe or anything else that is not
// a regular file, a link loop, a read-only file and any refused write (a full
// disk) throw EIniError naming the file, with the reason in Polish; the old
// file is then untouched. Temporary files of earlier replaces of the same
// file that were cut off (no writer holds them any more) are removed. A new
// file is created readable and writable by its owner only (0600, less the
// umask); a replaced one keeps its mode and, where allowed, its owner.
void ReplaceFileAtomically(const QString& fileName, const QByteArray& bytes);

// Whether the two names name one file: the same path, or an existing file
// reached by both (a link, a hard link, another spelling of its path).
bool TenSamPlik(const QString& a, const QString& b);
