// INI file over a parsed copy of the file: every write replaces the file
// atomically; a group of changes is one parse and one replace.
#include "IniFile.h"

#include "Win1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <climits>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A read gives back at most this many characters.
constexpr qsizetype kMaxValueLength = 2047;

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f';
}

QStringView Trim(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// Names compare without case; this is the form they are looked up by.
QString Fold(QStringView name)
{
    const QStringView t = Trim(name);
    QString result(t.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= 0x80)
            return t.toString().toCaseFolded();
        out[i] = (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    }
    return result;
}

struct TLine
{
    QString text;      // the line as it stands, without its line end
    qsizetype eq = -1; // position of "=" on a key line, -1 on any other line
};

struct TSection
{
    QString name;                   // as spelled in the file, trimmed
    QString header;                 // the header line as it stands
    std::vector<TLine> lines;       // everything up to the next header
    QHash<QString, qsizetype> keys; // folded key -> first line holding it
    qsizetype lastKey = -1;         // new keys go after this line
    bool erased = false;
};

// The parsed file. Erased sections stay as tombstones until Compact(), so an
// erase costs no more than a lookup.
struct TDoc
{
    std::vector<TLine> preamble; // lines before the first section
    std::vector<TSection> sections;
    QHash<QString, std::vector<qsizetype>> index; // folded name -> live sections
    qsizetype erased = 0;

    const TSection* Find(const QString& folded) const
    {
        const auto it = index.constFind(folded);
        return it == index.cend() ? nullptr : &sections[it->front()];
    }

    TSection* Find(const QString& folded)
    {
        const auto it = index.constFind(folded);
        return it == index.cend() ? nullptr : &sections[it->front()];
    }

    void AddLine(QString&& text)
    {
        const QStringView t = Trim(text);
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            if (close > 0) {
                TSection s;
                s.name = Trim(t.sliced(1, close - 1)).toString();
                s.header = std::move(text);
                index[Fold(s.name)].push_back(qsizetype(sections.size()));
                sections.push_back(std::move(s));
                return;
            }
        }
        if (sections.empty()) {
            preamble.push_back({std::move(text), -1});
            return;
        }
        TSection& s = sections.back();
        qsizetype eq = -1;
        if (!t.isEmpty() && t[0] != u';' && t[0] != u'#') {
            eq = text.indexOf(u'=');
            if (eq >= 0 && Trim(QStringView(text).first(eq)).isEmpty())
                eq = -1;
        }
        if (eq >= 0) {
            const qsizetype at = qsizetype(s.lines.size());
            QString folded = Fold(QStringView(text).first(eq));
            if (!s.keys.contains(folded))
                s.keys.insert(std::move(folded), at);
            s.lastKey = at;
        }
        s.lines.push_back({std::move(text), eq});
    }

    // Sets the key's value: an existing key is rewritten where it stands, a new
    // key goes after the last key of its section, a new section at the end.
    void Write(const QString& section, const QString& key, const QString& value)
    {
        const QString folded = Fold(section);
        TSection* s = Find(folded);
        if (!s) {
            TSection fresh;
            fresh.name = section;
            fresh.header = u'[' + section + u']';
            index[folded].push_back(qsizetype(sections.size()));
            sections.push_back(std::move(fresh));
            s = &sections.back();
        }
        const QString foldedKey = Fold(key);
        const auto it = s->keys.constFind(foldedKey);
        if (it != s->keys.cend()) {
            TLine& line = s->lines[*it];
            const QString name = Trim(QStringView(line.text).first(line.eq)).toString();
            line.text = name + u'=' + value;
            line.eq = name.size();
            return;
        }
        const qsizetype at = s->lastKey + 1;
        s->lines.insert(s->lines.begin() + at, TLine{key + u'=' + value, key.size()});
        s->keys.insert(foldedKey, at);
        s->lastKey = at;
    }

    bool Erase(const QString& folded)
    {
        const auto it = index.find(folded);
        if (it == index.end())
            return false;
        for (const qsizetype i : *it) {
            sections[i] = TSection();
            sections[i].erased = true;
            ++erased;
        }
        index.erase(it);
        return true;
    }

    void Compact()
    {
        if (erased == 0)
            return;
        std::vector<TSection> live;
        live.reserve(sections.size() - erased);
        index.clear();
        for (TSection& s : sections) {
            if (s.erased)
                continue;
            index[Fold(s.name)].push_back(qsizetype(live.size()));
            live.push_back(std::move(s));
        }
        sections = std::move(live);
        erased = 0;
    }
};

bool HasNonAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

// Valid UTF-8 holding anything beyond ASCII is taken as UTF-8 (a file saved by
// a modern editor); everything else as Windows-1250.
bool LooksLikeUtf8(QByteArrayView bytes)
{
    return HasNonAscii(bytes) && Utf8::IsValid(bytes);
}

TDoc Parse(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString text = LooksLikeUtf8(bytes) ? QString::fromUtf8(bytes) : Win1250::Decode(bytes);
    TDoc doc;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        if (end > start && text[end - 1] == u'\r')
            --end;
        doc.AddLine(text.sliced(start, end - start));
        start = next;
    }
    return doc;
}

QString FileError(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Nie można zapisać pliku „%1”: %2.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

// Appends one line in Windows-1250 with CR LF; a character the code page
// cannot hold stops the write.
void AppendLine(QByteArray& out, const QString& line, const QString& fileName)
{
    const qsizetype bad = Win1250::Encode(line, out);
    if (bad >= 0) {
        throw EIniError(FileError(
            fileName, QStringLiteral("znaku %1 nie da się zapisać w kodowaniu Windows-1250")
                          .arg(Win1250::DescribeCharacter(line, bad))));
    }
    out.append("\r\n", 2);
}

QByteArray Serialize(const TDoc& doc, const QString& fileName, qsizetype sizeHint)
{
    QByteArray out;
    out.reserve(sizeHint + sizeHint / 8 + 64);
    for (const TLine& line : doc.preamble)
        AppendLine(out, line.text, fileName);
    for (const TSection& s : doc.sections) {
        if (s.erased)
            continue;
        AppendLine(out, s.header, fileName);
        for (const TLine& line : s.lines)
            AppendLine(out, line.text, fileName);
    }
    return out;
}

QString DescribeControl(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
        return QStringLiteral("U+000D (CR)");
    case u'\n':
        return QStringLiteral("U+000A (LF)");
    default:
        return QStringLiteral("U+0000 (NUL)");
    }
}

// Refuses a name or value that would not read back as written.
void CheckText(const QString& fileName, const QString& what, QStringView text,
               QStringView forbidden)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            throw EIniError(FileError(
                fileName,
                QStringLiteral("%1 nie może zawierać znaku %2").arg(what, DescribeControl(c))));
        }
        if (forbidden.contains(c)) {
            throw EIniError(
                FileError(fileName, QStringLiteral("%1 nie może zawierać znaku %2")
                                        .arg(what, Win1250::DescribeCharacter(text, i))));
        }
    }
    const qsizetype bad = Win1250::FindUnencodable(text);
    if (bad >= 0) {
        throw EIniError(FileError(
            fileName, QStringLiteral("znaku %1 nie da się zapisać w kodowaniu Windows-1250")
                          .arg(Win1250::DescribeCharacter(text, bad))));
    }
}

// Parses an integer as the INI rules read it: optional sign, then decimal
// digits or "0x" and hexadecimal digits (up to 32 bits, taken as signed).
std::optional<int> ParseInteger(QStringView text)
{
    text = Trim(text);
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        text = text.sliced(2);
        if (text.size() > 8)
            return std::nullopt;
        quint32 value = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            int digit;
            if (u >= '0' && u <= '9')
                digit = u - '0';
            else if (u >= 'a' && u <= 'f')
                digit = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F')
                digit = u - 'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + quint32(digit);
        }
        const int result = static_cast<int>(value);
        return negative ? int(0u - quint32(result)) : result;
    }
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return int(value);
}

TIniFile::TDeviceWrapper& DeviceWrapper()
{
    static TIniFile::TDeviceWrapper wrapper;
    return wrapper;
}

void SyncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Writes the bytes to a temporary file beside the target, flushes it to the
// disk and renames it over the target: a crash leaves the old file or the new.
void ReplaceFile(const QString& fileName, const QByteArray& bytes)
{
    QString target = fileName;
    const QFileInfo link(fileName);
    if (link.isSymLink())
        target = link.symLinkTarget(); // keep the link, replace what it points at
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        throw EIniError(FileError(fileName, QStringLiteral("folder nie istnieje")));
    if (info.exists()) {
        if (info.isDir())
            throw EIniError(FileError(fileName, QStringLiteral("to jest folder")));
        // A file without any write permission is read-only, also for root.
        constexpr auto kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        if (!info.isWritable() || !(info.permissions() & kWrite))
            throw EIniError(FileError(fileName, QStringLiteral("plik jest tylko do odczytu")));
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        throw EIniError(FileError(
            fileName,
            QStringLiteral("nie można utworzyć pliku tymczasowego (%1)").arg(out.errorString())));
    }
    std::unique_ptr<QIODevice> wrapped;
    if (DeviceWrapper())
        wrapped = DeviceWrapper()(out);
    QIODevice& device = wrapped ? *wrapped : out;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString why = device.errorString();
            wrapped.reset();
            out.cancelWriting();
            throw EIniError(
                FileError(fileName, QStringLiteral("zapis się nie powiódł (%1)").arg(why)));
        }
        done += n;
    }
    wrapped.reset();
    bool synced = out.flush();
#ifdef Q_OS_UNIX
    synced = synced && ::fsync(out.handle()) == 0;
#endif
    if (!synced) {
        const QString why = out.errorString();
        out.cancelWriting();
        throw EIniError(FileError(fileName, QStringLiteral("zapis się nie powiódł (%1)").arg(why)));
    }
    if (!out.commit()) {
        throw EIniError(FileError(
            fileName, QStringLiteral("nie można zastąpić pliku (%1)").arg(out.errorString())));
    }
    SyncFolder(info.absolutePath());
}

} // namespace

struct TIniFile::Impl
{
    QString fileName;

    // The file as last seen: its bytes and their parse. Outside a group every
    // operation reads the file again and reuses the parse only when the bytes
    // are the same, so a change made by anyone else is always seen.
    bool known = false;  // the fields below describe the disk
    bool exists = false; // the file was there
    bool unreadable = false;
    QByteArray bytes;
    TDoc doc;

    // Group state. Inside a group doc is the working copy, read once.
    int depth = 0;
    bool loaded = false; // doc was read for this group
    bool dirty = false;
    bool cancelled = false;

    void Refresh()
    {
        QFile file(fileName);
        QByteArray now;
        bool present = false;
        bool failed = false;
        if (file.open(QIODevice::ReadOnly)) {
            present = true;
            now = file.readAll();
            failed = file.error() != QFileDevice::NoError;
        } else if (QFileInfo::exists(fileName)) {
            failed = true;
        }
        if (failed) {
            known = false;
            unreadable = true;
            doc = TDoc();
            bytes.clear();
            return;
        }
        unreadable = false;
        if (known && exists == present && bytes == now)
            return;
        doc = present ? Parse(now) : TDoc();
        bytes = std::move(now);
        exists = present;
        known = true;
    }

    // The document reads and writes work on; nullptr when the file exists but
    // cannot be read (reads then give their defaults).
    TDoc* Load()
    {
        if (depth > 0) {
            if (!loaded) {
                Refresh();
                loaded = true;
            }
        } else {
            Refresh();
        }
        return unreadable ? nullptr : &doc;
    }

    TDoc& LoadForWrite()
    {
        TDoc* d = Load();
        if (!d) {
            // Writing now would replace a file whose content we never saw.
            throw EIniError(FileError(fileName, QStringLiteral("nie można odczytać pliku")));
        }
        return *d;
    }

    void Changed()
    {
        if (depth > 0) {
            dirty = true;
            return;
        }
        Save();
    }

    void Save()
    {
        QByteArray out;
        try {
            out = Serialize(doc, fileName, bytes.size());
            ReplaceFile(fileName, out);
        } catch (...) {
            Forget();
            throw;
        }
        doc.Compact();
        bytes = std::move(out);
        exists = true;
        known = true;
        // Bytes that also read as UTF-8 would come back differently: let the
        // next read parse the file as any reader would.
        if (LooksLikeUtf8(bytes))
            Forget();
    }

    void Forget()
    {
        known = false;
        doc = TDoc();
        bytes.clear();
    }

    void EndGroup()
    {
        depth = 0;
        loaded = false;
        dirty = false;
        cancelled = false;
    }

    void CheckWrite(const QString& section, const QString& key, const QString* value) const
    {
        CheckText(fileName, QStringLiteral("nazwa sekcji"), section, u"]");
        if (key.isEmpty())
            throw EIniError(FileError(fileName, QStringLiteral("nazwa klucza nie może być pusta")));
        if (key[0] == u'[' || key[0] == u';' || key[0] == u'#') {
            throw EIniError(
                FileError(fileName, QStringLiteral("nazwa klucza nie może zaczynać się znakiem %1")
                                        .arg(Win1250::DescribeCharacter(key, 0))));
        }
        CheckText(fileName, QStringLiteral("nazwa klucza"), key, u"=");
        if (value)
            CheckText(fileName, QStringLiteral("wartość"), *value, u"");
    }
};

TIniFile::TIniFile(const QString& fileName) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
}

TIniFile::~TIniFile() = default;

QString TIniFile::FileName() const
{
    return d->fileName;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TDoc* doc = d->Load();
    if (!doc)
        return def;
    const TSection* s = doc->Find(Fold(section));
    if (!s)
        return def;
    const auto it = s->keys.constFind(Fold(key));
    if (it == s->keys.cend())
        return def;
    const TLine& line = s->lines[*it];
    QStringView value = Trim(QStringView(line.text).sliced(line.eq + 1));
    if (value.size() > kMaxValueLength) {
        value = value.first(kMaxValueLength);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    return value.toString();
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString text = ReadString(section, key, QString());
    return ParseInteger(text).value_or(def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const
{
    const TDoc* doc = d->Load();
    return doc && doc->Find(Fold(section)) != nullptr;
}

QStringList TIniFile::ReadSections() const
{
    QStringList result;
    const TDoc* doc = d->Load();
    if (!doc)
        return result;
    result.reserve(doc->index.size());
    for (qsizetype i = 0; i < qsizetype(doc->sections.size()); ++i) {
        const TSection& s = doc->sections[i];
        if (!s.erased && doc->index.constFind(Fold(s.name))->front() == i)
            result.append(s.name);
    }
    return result;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList result;
    const TDoc* doc = d->Load();
    const TSection* s = doc ? doc->Find(Fold(section)) : nullptr;
    if (!s)
        return result;
    for (qsizetype i = 0; i < qsizetype(s->lines.size()); ++i) {
        const TLine& line = s->lines[i];
        if (line.eq < 0)
            continue;
        const QStringView name = Trim(QStringView(line.text).first(line.eq));
        if (s->keys.value(Fold(name)) == i)
            result.append(name.toString());
    }
    return result;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString s = Trim(section).toString();
    const QString k = Trim(key).toString();
    d->CheckWrite(s, k, &value);
    d->LoadForWrite().Write(s, k, value);
    d->Changed();
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::EraseSection(const QString& section)
{
    TDoc& doc = d->LoadForWrite();
    if (doc.Erase(Fold(section)))
        d->Changed();
}

void TIniFile::BeginUpdate()
{
    ++d->depth;
}

void TIniFile::EndUpdate()
{
    if (d->depth == 0)
        return;
    if (--d->depth > 0)
        return;
    const bool dirty = d->dirty;
    const bool cancelled = d->cancelled;
    d->EndGroup();
    if (cancelled) {
        d->Forget();
        if (dirty) {
            throw EIniError(QStringLiteral("Zmiany w pliku „%1” nie zostały zapisane, bo ich "
                                           "część została anulowana.")
                                .arg(QDir::toNativeSeparators(d->fileName)));
        }
        return;
    }
    if (dirty)
        d->Save();
}

void TIniFile::CancelUpdate()
{
    if (d->depth == 0)
        return;
    d->cancelled = true;
    if (--d->depth > 0)
        return;
    d->EndGroup();
    d->Forget();
}

void TIniFile::SetDeviceWrapper(TDeviceWrapper wrapper)
{
    DeviceWrapper() = std::move(wrapper);
}
