// Windows-style INI file: Windows-1250, CR LF, written through to disk atomically.
#pragma once

#include "IIniStore.h"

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
    // without case; values come back trimmed, at most 2047 characters.
    QString ReadString(const QString& section, const QString& key,
                       const QString& def) const override;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    bool SectionExists(const QString& section) const override;
    QStringList ReadSections() const override;             // in file order
    QStringList ReadSection(const QString& section) const; // key names, in file order

    // Writes reach the disk before they return (throw EIniError on failure,
    // leaving the old file whole).
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section) override;

    // Groups the reads and writes between BeginUpdate and EndUpdate into one
    // parse and one atomic replace; nests. Prefer TIniUpdate.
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
