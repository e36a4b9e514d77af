// INI file over a parsed copy of the file: every write replaces the file
// atomically; a group of changes is one parse and one replace.
#include "platform/IniFile.h"

#include "platform/NazwyZBajtow.h"
#include "platform/PowodBledu.h"
#include "platform/Win1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace {

// A read gives back at most this many characters.
constexpr qsizetype kMaxValueLength = 2047;

inline bool IsBlank(char16_t u)
{
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f';
}

// A stretch of text, viewed where it lies: Windows-1250 bytes straight from
// the file (narrow) or UTF-16 (a UTF-8 file decoded, or text written since).
// Lines of a Windows-1250 file are never converted unless a read asks for them.
struct TText
{
    const void* data = nullptr;
    qsizetype size = 0;
    bool narrow = false;

    TText() = default;
    TText(QStringView s) : data(s.utf16()), size(s.size()) {}
    TText(const char* bytes, qsizetype n) : data(bytes), size(n), narrow(true) {}

    const std::uint8_t* Bytes() const { return static_cast<const std::uint8_t*>(data); }
    const char16_t* Units() const { return static_cast<const char16_t*>(data); }
    bool IsEmpty() const { return size == 0; }

    TText Sliced(qsizetype from, qsizetype n) const
    {
        TText t = *this;
        t.data = narrow ? static_cast<const void*>(Bytes() + from)
                        : static_cast<const void*>(Units() + from);
        t.size = n;
        return t;
    }
    TText First(qsizetype n) const { return Sliced(0, n); }

    QString ToString() const
    {
        if (!narrow)
            return QString(reinterpret_cast<const QChar*>(Units()), size);
        QString s(size, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(s.data());
        for (qsizetype i = 0; i < size; ++i)
            out[i] = Win1250::ToUnicode(Bytes()[i]);
        return s;
    }
};

inline char16_t Unit(std::uint8_t b)
{
    return Win1250::ToUnicode(b);
}

inline char16_t Unit(char16_t c)
{
    return c;
}

// Calls f(pointer, size) with the text's bytes or UTF-16 units.
template <typename F> inline decltype(auto) Visit(const TText& t, F&& f)
{
    return t.narrow ? f(t.Bytes(), t.size) : f(t.Units(), t.size);
}

inline TText Trim(const TText& t)
{
    return Visit(t, [&](auto p, qsizetype n) {
        qsizetype b = 0;
        qsizetype e = n;
        while (b < e && IsBlank(p[b]))
            ++b;
        while (e > b && IsBlank(p[e - 1]))
            --e;
        return t.Sliced(b, e - b);
    });
}

inline QStringView Trim(QStringView s)
{
    const TText t = Trim(TText(s));
    return QStringView(t.Units(), t.size);
}

// The same text when it has no surrounding blanks (no copy is made).
QString Trimmed(const QString& s)
{
    const QStringView t = Trim(QStringView(s));
    return t.size() == s.size() ? s : t.toString();
}

// Position of an ASCII character, or -1.
inline qsizetype IndexOf(const TText& t, char16_t c)
{
    if (t.narrow) {
        const void* hit = std::memchr(t.data, int(c), size_t(t.size));
        return hit ? static_cast<const std::uint8_t*>(hit) - t.Bytes() : -1;
    }
    const char16_t* p = t.Units();
    for (qsizetype i = 0; i < t.size; ++i) {
        if (p[i] == c)
            return i;
    }
    return -1;
}

inline char16_t At(const TText& t, qsizetype i)
{
    return t.narrow ? Unit(t.Bytes()[i]) : t.Units()[i];
}

// Names compare without case: each UTF-16 unit is compared by its simple case
// folding, so a lookup needs no folded copy of the name.
inline char16_t FoldUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(c));
}

inline bool SameName(const TText& a, const TText& b)
{
    if (a.size != b.size)
        return false;
    return Visit(a, [&](auto p, qsizetype n) {
        return Visit(b, [&](auto q, qsizetype) {
            for (qsizetype i = 0; i < n; ++i) {
                const char16_t x = Unit(p[i]);
                const char16_t y = Unit(q[i]);
                if (x != y && FoldUnit(x) != FoldUnit(y))
                    return false;
            }
            return true;
        });
    });
}

// Hashes names that SameName() calls equal alike, whatever their form. Units
// below 0x80 are hashed with bit 0x20 set, so "A" and "a" agree (a few
// punctuation pairs collide, which costs nothing).
std::uint64_t NameHash(const TText& name)
{
    return Visit(name, [](auto p, qsizetype n) {
        std::uint64_t h = 0xCBF29CE484222325ull;
        for (qsizetype i = 0; i < n; ++i) {
            char16_t u = Unit(p[i]);
            if (u >= 0x80)
                u = FoldUnit(u);
            if (u < 0x80)
                u |= 0x20;
            h = (h ^ u) * 0x100000001B3ull;
        }
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 32);
    });
}

QString FileError(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Nie można zapisać pliku „%1”: %2.")
        .arg(QDir::toNativeSeparators(NazwaDoPokazania(fileName)), reason);
}

[[noreturn]] void ThrowUnencodable(const QString& fileName, QStringView text, qsizetype at)
{
    throw EIniError(
        FileError(fileName, QStringLiteral("znaku %1 nie da się zapisać w kodowaniu Windows-1250")
                                .arg(Win1250::DescribeCharacter(text, at))));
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
void CheckText(const QString& fileName, const QString& what, QStringView text, char16_t forbidden)
{
    // A branch-free pass first: almost every text is plain printable ASCII.
    const char16_t* p = text.utf16();
    bool unusual = false;
    for (qsizetype i = 0; i < text.size(); ++i)
        unusual |= (p[i] < 0x20) | (p[i] >= 0x80) | (p[i] == forbidden);
    if (!unusual)
        return;
    bool wide = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = p[i];
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            throw EIniError(FileError(
                fileName,
                QStringLiteral("%1 nie może zawierać znaku %2").arg(what, DescribeControl(c))));
        }
        if (c == forbidden && forbidden != 0) {
            throw EIniError(
                FileError(fileName, QStringLiteral("%1 nie może zawierać znaku %2")
                                        .arg(what, Win1250::DescribeCharacter(text, i))));
        }
        wide = wide || c >= 0x80;
    }
    const qsizetype bad = wide ? Win1250::FindUnencodable(text) : -1;
    if (bad >= 0) {
        throw EIniError(FileError(
            fileName, QStringLiteral("znaku %1 nie da się zapisać w kodowaniu Windows-1250")
                          .arg(Win1250::DescribeCharacter(text, bad))));
    }
}

// Copies a text of printable ASCII characters into out byte for byte, in the
// same pass that checks it; false for any other text.
bool CopyPlain(QStringView text, char* out)
{
    const char16_t* p = text.utf16();
    bool unusual = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        unusual |= (p[i] < 0x20) | (p[i] >= 0x80);
        out[i] = char(p[i]);
    }
    return !unusual;
}

// Longest line or file the document holds (line sizes are kept in 31 bits).
constexpr qsizetype kMaxTextSize = qsizetype(1) << 30;

// One line as it stands, without its line end: a view into storage the
// document keeps alive (the file's bytes, the decoded file or its arena).
// 16 bytes, so the lines of a large file stay compact.
struct TLine
{
    const void* data = nullptr;
    std::uint32_t size : 31 = 0;
    std::uint32_t narrow : 1 = 0;
    std::int32_t eq = -1; // position of "=" on a key line, -1 on any other line

    TLine() = default;
    TLine(const TText& t, qsizetype eqAt)
        : data(t.data), size(std::uint32_t(t.size)), narrow(t.narrow), eq(std::int32_t(eqAt))
    {
    }

    TText Text() const
    {
        TText t;
        t.data = data;
        t.size = size;
        t.narrow = narrow;
        return t;
    }
    TText Name() const { return Trim(Text().First(eq)); }
    TText Value() const
    {
        const TText t = Text();
        return Trim(t.Sliced(eq + 1, t.size - eq - 1));
    }
};

// Open addressing with linear probing. A slot keeps the full hash and an owner
// (the section of a key), so names are compared only when both match; the
// caller supplies the comparison because only it knows where a value's name is.
class TNameIndex
{
public:
    static constexpr std::int32_t kFree = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t kGone = kFree + 1;

    qsizetype Size() const { return fUsed; }

    void Reserve(qsizetype n)
    {
        if (Full(n + fGone))
            Rehash(n * 3 + 1);
    }

    // Empties the index; its memory is kept for the next parse.
    void Clear()
    {
        if (fUsed + fGone > 0)
            std::fill(fSlots.begin(), fSlots.end(), TSlot());
        fUsed = 0;
        fGone = 0;
    }

    // The value of a slot whose name matches, or nullptr.
    template <typename Match>
    std::int32_t* Find(std::uint64_t hash64, qsizetype owner, Match match)
    {
        if (fSlots.empty())
            return nullptr;
        const std::uint32_t hash = Mix(hash64, owner);
        for (size_t i = hash & fMask;; i = (i + 1) & fMask) {
            TSlot& slot = fSlots[i];
            if (slot.value == kFree)
                return nullptr;
            if (slot.hash == hash && slot.owner == owner && slot.value != kGone &&
                match(qsizetype(slot.value)))
                return &slot.value;
        }
    }

    // Adds a value the index does not hold yet.
    void Insert(std::uint64_t hash64, qsizetype owner, qsizetype value)
    {
        if (Full(fUsed + fGone + 1))
            Rehash(std::max<qsizetype>({16, fUsed * 4, qsizetype(fSlots.size())}));
        Put(Mix(hash64, owner), std::int32_t(owner), std::int32_t(value));
    }

    void Remove(std::int32_t* value)
    {
        *value = kGone;
        --fUsed;
        ++fGone;
    }

private:
    // The same key name in many sections must not share one probe chain.
    static std::uint32_t Mix(std::uint64_t hash, qsizetype owner)
    {
        std::uint64_t h = hash ^ (std::uint64_t(owner) * 0x9E3779B97F4A7C15ull);
        h ^= h >> 32;
        return std::uint32_t(h);
    }

    // At most one slot in two is taken (erased ones count): probe runs stay
    // short while a kept document erases and adds whole sections.
    bool Full(qsizetype n) const { return n * 2 > qsizetype(fSlots.size()); }

    // 12 bytes: the index of a large file stays small.
    struct TSlot
    {
        std::uint32_t hash = 0;
        std::int32_t owner = 0;
        std::int32_t value = kFree;
    };

    void Put(std::uint32_t hash, std::int32_t owner, std::int32_t value)
    {
        for (size_t i = hash & fMask;; i = (i + 1) & fMask) {
            TSlot& slot = fSlots[i];
            if (slot.value == kFree) {
                slot = {hash, owner, value};
                ++fUsed;
                return;
            }
        }
    }

    void Rehash(qsizetype minSlots)
    {
        size_t size = 16;
        while (qsizetype(size) < minSlots)
            size *= 2;
        std::vector<TSlot> old(size);
        old.swap(fSlots);
        fMask = size - 1;
        fUsed = 0;
        fGone = 0;
        for (const TSlot& slot : old) {
            if (slot.value != kFree && slot.value != kGone)
                Put(slot.hash, slot.owner, slot.value);
        }
    }

    std::vector<TSlot> fSlots;
    size_t fMask = 0;
    qsizetype fUsed = 0;
    qsizetype fGone = 0;
};

// Lines written live here, already in Windows-1250, until the document is
// cleared: a few large blocks instead of one allocation per line, kept from
// one parse to the next.
class TArena
{
public:
    char* Allocate(qsizetype n)
    {
        while (fLeft < n) {
            if (fUsed < fBlocks.size() && fBlocks[fUsed].size >= n) {
                fNext = fBlocks[fUsed].data.get();
                fLeft = fBlocks[fUsed].size;
                ++fUsed;
                break;
            }
            const qsizetype size = std::max<qsizetype>(n, 64 * 1024);
            fBlocks.insert(fBlocks.begin() + std::ptrdiff_t(fUsed),
                           {std::make_unique_for_overwrite<char[]>(size_t(size)), size});
        }
        char* p = fNext;
        fNext += n;
        fLeft -= n;
        return p;
    }

    // Forgets every text; the blocks are reused.
    void Reset()
    {
        fUsed = 0;
        fNext = nullptr;
        fLeft = 0;
    }

private:
    struct TBlock
    {
        std::unique_ptr<char[]> data;
        qsizetype size = 0;
    };
    std::vector<TBlock> fBlocks;
    size_t fUsed = 0; // blocks handed out since the last reset
    char* fNext = nullptr;
    qsizetype fLeft = 0;
};

// A key written since the parse, in its section's list.
struct TAdded
{
    TLine line;
    std::int32_t next = -1;
};

// A section's lines are the lines read from the file, [first, end) of
// TDoc::lines, with the keys written since (the list head..tail of
// TDoc::added) before `split`: the line after the file's last key of the
// section, or the first line when it had none.
struct TSection
{
    TText name;   // trimmed
    TText header; // the header line as it stands
    std::uint64_t hash = 0; // of the name
    std::int32_t first = 0;
    std::int32_t split = 0;
    std::int32_t end = 0;
    std::int32_t head = -1;
    std::int32_t tail = -1;
    std::int32_t keys = 0;      // key lines, read and written
    std::int32_t nextSame = -1; // the next section of the same name further down
    bool erased = false;
    bool indexed = false; // its keys are in TDoc::keyIndex
    bool firstOfName = false; // no live section of the same name comes before it
};

// Where a key line is: >= 0 in TDoc::lines, < 0 in TDoc::added[-1 - ref].
using TLineRef = qsizetype;
constexpr TLineRef kNoLine = std::numeric_limits<TLineRef>::min();

// A section with at most this many keys is searched line by line; a larger
// one gets its keys indexed the first time one is looked for.
constexpr std::int32_t kLinearKeys = 8;

// The parsed file. Nothing a line views is changed or freed while the parse
// lives, so a parse costs no allocation per line; Clear() keeps every buffer
// for the next one. Erased sections stay as tombstones (their index entries
// are never reached again), so an erase costs no more than a lookup.
struct TDoc
{
    QString fileName;            // for the errors of a write
    QByteArray raw;              // the file's bytes (shared, never changed)
    QString text;                // the decoded file, when it was UTF-8
    TArena owned;                // lines written since
    std::vector<TLine> preamble; // lines before the first section
    std::vector<TLine> lines;    // the lines of the sections, as read
    std::vector<TAdded> added;
    std::vector<TSection> sections;
    TNameIndex sectionIndex; // name -> first live section of that name
    TNameIndex keyIndex;     // (section, key) -> first line of that key
    // The section found last. Still the first live one of its name while it
    // is not erased: an erase takes every section of a name, and sections
    // added later come after it.
    qsizetype lastFound = -1;

    void Clear()
    {
        raw.clear();
        text.clear();
        owned.Reset();
        preamble.clear();
        lines.clear();
        added.clear();
        sections.clear();
        sectionIndex.Clear();
        keyIndex.Clear();
        lastFound = -1;
    }

    // Copies a text into out in Windows-1250.
    void PutText(const TText& name, char* out) const
    {
        if (name.narrow) {
            std::memcpy(out, name.data, size_t(name.size));
            return;
        }
        const QStringView units(name.Units(), name.size);
        const qsizetype bad = Win1250::EncodeInto(units, out);
        if (bad >= 0)
            ThrowUnencodable(fileName, units, bad);
    }

    // name + "=" + value, in Windows-1250, kept in the arena. Printable ASCII,
    // the usual value, is checked as it is copied; any other value is refused
    // as a write refuses it.
    TLine OwnLine(const TText& name, QStringView value)
    {
        const qsizetype size = name.size + 1 + value.size();
        if (size > kMaxTextSize)
            throw EIniError(FileError(fileName, QStringLiteral("wiersz jest za długi")));
        char* p = owned.Allocate(size);
        PutText(name, p);
        p[name.size] = '=';
        if (!CopyPlain(value, p + name.size + 1)) {
            CheckText(fileName, QStringLiteral("wartość"), value, 0);
            Win1250::EncodeInto(value, p + name.size + 1);
        }
        return TLine(TText(p, size), name.size);
    }

    std::int32_t* FindSlot(const TText& name, std::uint64_t hash)
    {
        return sectionIndex.Find(hash, 0,
                                 [&](qsizetype i) { return SameName(sections[i].name, name); });
    }

    qsizetype FindIndex(const TText& text)
    {
        const TText name = Trim(text);
        // Callers mostly stay in one section for a while.
        if (lastFound >= 0 && !sections[lastFound].erased &&
            SameName(sections[lastFound].name, name))
            return lastFound;
        const std::int32_t* slot = FindSlot(name, NameHash(name));
        if (!slot)
            return -1;
        lastFound = *slot;
        return lastFound;
    }

    const TLine& Line(TLineRef ref) const { return ref >= 0 ? lines[ref] : added[-1 - ref].line; }
    TLine& Line(TLineRef ref) { return ref >= 0 ? lines[ref] : added[-1 - ref].line; }

    // Calls f(line, ref) for the section's lines in file order until f
    // returns true; returns whether it did.
    template <typename F> bool AnyLine(const TSection& s, F f) const
    {
        for (qsizetype i = s.first; i < s.split; ++i) {
            if (f(lines[i], TLineRef(i)))
                return true;
        }
        for (std::int32_t a = s.head; a >= 0; a = added[a].next) {
            if (f(added[a].line, -1 - TLineRef(a)))
                return true;
        }
        for (qsizetype i = s.split; i < s.end; ++i) {
            if (f(lines[i], TLineRef(i)))
                return true;
        }
        return false;
    }

    template <typename F> void ForEachLine(const TSection& s, F f) const
    {
        AnyLine(s, [&](const TLine& line, TLineRef ref) {
            f(line, ref);
            return false;
        });
    }

    // Puts the section's keys into the key index, each at its first line.
    void IndexKeys(qsizetype index)
    {
        TSection& s = sections[index];
        keyIndex.Reserve(keyIndex.Size() + s.keys);
        ForEachLine(s, [&](const TLine& line, TLineRef ref) {
            if (line.eq < 0)
                return;
            const TText name = line.Name();
            const std::uint64_t hash = NameHash(name);
            if (!FindIndexed(index, name, hash))
                keyIndex.Insert(hash, index, ref);
        });
        s.indexed = true;
    }

    std::int32_t* FindIndexed(qsizetype index, const TText& key, std::uint64_t hash)
    {
        return keyIndex.Find(hash, index,
                             [&](TLineRef ref) { return SameName(Line(ref).Name(), key); });
    }

    // The first line of the key in the section, or kNoLine. The key comes
    // trimmed.
    TLineRef FindKey(qsizetype index, const TText& key)
    {
        const TSection& s = sections[index];
        if (!s.indexed && s.keys > kLinearKeys)
            IndexKeys(index);
        if (s.indexed) {
            const std::int32_t* slot = FindIndexed(index, key, NameHash(key));
            return slot ? *slot : kNoLine;
        }
        TLineRef found = kNoLine;
        AnyLine(s, [&](const TLine& line, TLineRef ref) {
            if (line.eq < 0 || !SameName(line.Name(), key))
                return false;
            found = ref;
            return true;
        });
        return found;
    }

    // `unnamed`: the caller knows that no live section has the name.
    void AddSection(const TText& header, const TText& name, std::uint64_t hash,
                    bool unnamed = false)
    {
        const qsizetype at = qsizetype(sections.size());
        TSection& s = sections.emplace_back();
        s.name = name;
        s.header = header;
        s.hash = hash;
        s.first = s.split = s.end = std::int32_t(lines.size());
        if (const std::int32_t* slot = unnamed ? nullptr : FindSlot(name, hash)) {
            qsizetype last = *slot;
            while (sections[last].nextSame >= 0)
                last = sections[last].nextSame;
            sections[last].nextSame = std::int32_t(at);
        } else {
            sectionIndex.Insert(hash, 0, at);
            s.firstOfName = true;
        }
    }

    void AddLine(const TText& text)
    {
        qsizetype lead = 0;
        while (lead < text.size && IsBlank(At(text, lead)))
            ++lead;
        const char16_t first = lead < text.size ? At(text, lead) : 0;
        if (first == u'[') {
            const TText t = Trim(text);
            const qsizetype close = IndexOf(t, u']');
            if (close > 0) {
                const TText name = Trim(t.Sliced(1, close - 1));
                AddSection(text, name, NameHash(name));
                return;
            }
        }
        if (sections.empty()) {
            preamble.emplace_back(text, -1);
            return;
        }
        TSection& s = sections.back();
        // A key line has a name before its first "=": its first character
        // is neither blank nor "=", nor one that starts a comment.
        qsizetype eq = -1;
        if (first != 0 && first != u';' && first != u'#' && first != u'=')
            eq = IndexOf(text, u'=');
        lines.emplace_back(text, eq);
        s.end = std::int32_t(lines.size());
        if (eq >= 0) {
            s.split = s.end;
            ++s.keys;
        }
    }

    // The first live section of the name, added at the end of the file when
    // there is none. The name comes trimmed and checked.
    qsizetype SectionForWrite(const QString& section)
    {
        const TText name = QStringView(section);
        if (lastFound >= 0 && !sections[lastFound].erased &&
            SameName(sections[lastFound].name, name))
            return lastFound;
        const std::uint64_t hash = NameHash(name);
        if (const std::int32_t* slot = FindSlot(name, hash)) {
            lastFound = *slot;
            return lastFound;
        }
        const qsizetype size = section.size() + 2;
        char* p = owned.Allocate(size);
        p[0] = '[';
        PutText(name, p + 1);
        p[size - 1] = ']';
        const TText header(p, size);
        lastFound = qsizetype(sections.size());
        AddSection(header, header.Sliced(1, section.size()), hash, true);
        return lastFound;
    }

    // Puts a new key line after the last key of the section.
    void AppendKey(qsizetype index, const TLine& line)
    {
        const std::int32_t at = std::int32_t(added.size());
        added.push_back({line, -1});
        TSection& s = sections[index];
        if (s.tail >= 0)
            added[s.tail].next = at;
        else
            s.head = at;
        s.tail = at;
        ++s.keys;
        if (s.indexed)
            keyIndex.Insert(NameHash(line.Name()), index, -1 - TLineRef(at));
    }

    // Sets the key's value: an existing key is rewritten where it stands, a new
    // key goes after the last key of its section, a new section at the end.
    // Both names come trimmed and checked.
    void Write(const QString& section, const QString& key, const QString& value)
    {
        const qsizetype index = SectionForWrite(section);
        const TLineRef ref = FindKey(index, QStringView(key));
        if (ref != kNoLine) {
            TLine& line = Line(ref);
            line = OwnLine(line.Name(), value);
            return;
        }
        AppendKey(index, OwnLine(QStringView(key), value));
        if (!sections[index].indexed && sections[index].keys > kLinearKeys)
            IndexKeys(index);
    }

    // The number k when the name is prefix + k, k written in decimal without
    // leading zeros and below `limit`; -1 for any other name.
    static qsizetype NumberOf(const TText& name, const TText& prefix, qsizetype limit)
    {
        const qsizetype digits = name.size - prefix.size;
        if (digits <= 0 || digits > 10 || !SameName(name.First(prefix.size), prefix))
            return -1;
        qsizetype k = 0;
        for (qsizetype i = prefix.size; i < name.size; ++i) {
            const char16_t c = At(name, i);
            if (c < u'0' || c > u'9' || (i == prefix.size && c == u'0' && digits > 1))
                return -1;
            k = k * 10 + (c - u'0');
        }
        return k < limit ? k : -1;
    }

    // Whether a key of the section is prefix + k for some k.
    bool HasNumberedKey(qsizetype index, const TText& prefix) const
    {
        return AnyLine(sections[index], [&](const TLine& line, TLineRef) {
            return line.eq >= 0 && NumberOf(line.Name(), prefix, INT_MAX) >= 0;
        });
    }

    // Sets refs[k] to the first line of each key prefix + k of the section,
    // kNoLine where there is none; as long as the keys 0.. could run
    // without a gap.
    void NumberedKeys(qsizetype index, const TText& prefix, std::vector<TLineRef>& refs) const
    {
        const TSection& s = sections[index];
        refs.assign(size_t(s.keys), kNoLine);
        ForEachLine(s, [&](const TLine& line, TLineRef ref) {
            if (line.eq < 0)
                return;
            const qsizetype k = NumberOf(line.Name(), prefix, s.keys);
            if (k >= 0 && refs[k] == kNoLine)
                refs[k] = ref;
        });
    }

    bool Erase(const TText& text)
    {
        const TText name = Trim(text);
        std::int32_t* slot = FindSlot(name, NameHash(name));
        if (!slot)
            return false;
        EraseFrom(slot);
        return true;
    }

    // Erases the live section `index` (the first of its name) with the later
    // ones of its name.
    void EraseAt(qsizetype index)
    {
        EraseFrom(sectionIndex.Find(sections[index].hash, 0,
                                    [&](qsizetype i) { return i == index; }));
    }

    void EraseFrom(std::int32_t* slot)
    {
        for (qsizetype i = *slot; i >= 0; i = sections[i].nextSame)
            sections[i].erased = true;
        sectionIndex.Remove(slot);
    }
};

bool HasNonAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: a record is mostly ASCII digits.
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull)
            return true;
    }
    for (; n > 0; ++p, --n) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return true;
    }
    return false;
}

constexpr char kBom[] = "\xEF\xBB\xBF";

// Valid UTF-8 holding anything beyond ASCII is taken as UTF-8 (a file saved by
// a modern editor); everything else as Windows-1250. Without a byte-order mark
// the UTF-8 reading must also give at least one letter Windows-1250 has:
// Polish capitals such as "ÓŁ" (D3 A3) happen to form valid UTF-8 ("ӣ"), and
// reading such a record as UTF-8 would garble it, while text really typed in
// UTF-8 by a Polish user holds Polish letters.
bool LooksLikeUtf8(QByteArrayView bytes, bool withBom)
{
    if (!HasNonAscii(bytes) || !Utf8::IsValid(bytes))
        return false;
    if (withBom)
        return true;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() >= 0x80 &&
            Win1250::FindUnencodable(QStringView(text).sliced(i, 1)) < 0)
            return true;
    }
    return false;
}

// Parses the file into a cleared document.
void Parse(const QByteArray& file, TDoc& doc)
{
    doc.raw = file;
    QByteArrayView bytes = doc.raw;
    const bool bom = bytes.startsWith(kBom);
    if (bom)
        bytes = bytes.sliced(3);
    // The buffers of an earlier parse are reused; a first parse starts them
    // at about the size a record of this length needs.
    doc.lines.reserve(size_t(bytes.size() / 24) + 16);
    // A file with CR alone at the ends of its lines (an old Mac editor)
    // splits at CR; in any other file a lone CR is part of its line.
    const char eol = bytes.contains('\n') || !bytes.contains('\r') ? '\n' : '\r';
    if (LooksLikeUtf8(bytes, bom)) {
        doc.text = QString::fromUtf8(bytes);
        const QStringView text = doc.text;
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = IndexOf(TText(text.sliced(start)), char16_t(eol));
            end = end < 0 ? text.size() : start + end;
            const qsizetype next = end + 1;
            if (end > start && text[end - 1] == u'\r')
                --end;
            doc.AddLine(TText(text.sliced(start, end - start)));
            start = next;
        }
        return;
    }
    // Windows-1250: the lines stay bytes until a read wants them as text.
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        const void* nl = std::memchr(p + start, eol, size_t(n - start));
        qsizetype end = nl ? static_cast<const char*>(nl) - p : n;
        const qsizetype next = end + 1;
        if (end > start && p[end - 1] == '\r')
            --end;
        doc.AddLine(TText(p + start, end - start));
        start = next;
    }
}

// Writes the lines in Windows-1250, each ended by CR LF; a character the code
// page cannot hold stops the write. One byte per character, so the size is
// known before a byte is written.
// Writes the lines in Windows-1250, each ended by CR LF; a character the code
// page cannot hold stops the write. One byte per character, so the size is
// known before a byte is written. `next` is built over the bytes written as a
// parse of them would build it (sections, lines and keys are already known,
// so nothing is scanned again).
void Serialize(const TDoc& doc, QByteArray& out, TDoc& next)
{
    qsizetype size = 0;
    auto count = [&](const TText& line) { size += line.size + 2; };
    for (const TLine& line : doc.preamble)
        count(line.Text());
    for (const TSection& s : doc.sections) {
        if (s.erased)
            continue;
        count(s.header);
        doc.ForEachLine(s, [&](const TLine& line, TLineRef) { count(line.Text()); });
    }
    out.resize(size);
    next.Clear();
    next.lines.reserve(doc.lines.size() + doc.added.size());
    char* p = out.data();
    auto put = [&](const TText& line) {
        // Lines read from a Windows-1250 file and lines written go out as
        // the bytes they are; only the lines of a UTF-8 file are encoded.
        doc.PutText(line, p);
        const TText written(p, line.size);
        p += line.size;
        *p++ = '\r';
        *p++ = '\n';
        return written;
    };
    for (const TLine& line : doc.preamble)
        next.preamble.emplace_back(put(line.Text()), -1);
    for (const TSection& s : doc.sections) {
        if (s.erased)
            continue;
        // The name lies inside the header line, at the same place once written.
        const TText header = put(s.header);
        const qsizetype nameAt = s.header.narrow
                                     ? s.name.Bytes() - s.header.Bytes()
                                     : s.name.Units() - s.header.Units();
        next.AddSection(header, header.Sliced(nameAt, s.name.size), s.hash);
        TSection& copy = next.sections.back();
        doc.ForEachLine(s, [&](const TLine& line, TLineRef) {
            next.lines.emplace_back(put(line.Text()), line.eq);
            copy.end = std::int32_t(next.lines.size());
            if (line.eq >= 0) {
                copy.split = copy.end;
                ++copy.keys;
            }
        });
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

// A key line's value as a read gives it: trimmed, at most kMaxValueLength
// characters (a surrogate pair is not cut in two), trimmed again after a cut.
TText ReadValue(const TLine& line)
{
    TText value = line.Value();
    if (value.size > kMaxValueLength) {
        value = value.First(kMaxValueLength);
        if (QChar::isHighSurrogate(At(value, value.size - 1)))
            value = value.First(value.size - 1);
        // A cut that ends in blanks would lose them when the value is written
        // and read again: the value read is the one every later read gives.
        value = Trim(value);
    }
    return value;
}

TIniFile::TDeviceWrapper& DeviceWrapper()
{
    static TIniFile::TDeviceWrapper wrapper;
    return wrapper;
}

#ifdef Q_OS_UNIX
// A replace writes "<name>.~XXXXXX" beside the target and holds a lock on it
// until the rename; one left by a writer that was killed holds none.
constexpr char kTempInfix[] = ".~";
constexpr int kTempRandom = 6;

bool IsOwnTemp(const QByteArray& name, const QByteArray& base)
{
    const qsizetype head = base.size() + qsizetype(sizeof kTempInfix) - 1;
    if (name.size() != head + kTempRandom || !name.startsWith(base) ||
        name.mid(base.size(), head - base.size()) != kTempInfix)
        return false;
    for (qsizetype i = head; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the temporary files of replaces of this target that were cut off
// (the program killed between writing and renaming). A file some other
// writer still holds locked is being written and stays.
void RemoveStaleTemps(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0    ? QByteArray(".")
                           : slash == 0 ? QByteArray("/")
                                        : target.left(slash);
    const QByteArray base = target.mid(slash + 1);
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return;
    QList<QByteArray> stale;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (IsOwnTemp(name, base))
            stale.append(dir + '/' + name);
    }
    ::closedir(d);
    for (const QByteArray& path : stale) {
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

QString SystemReason(int e)
{
    return PowodSystemowy(e);
}
#endif

// Writes the bytes to a temporary file beside the target, flushes it to the
// disk and renames it over the target: a crash leaves the old file or the new.
void ReplaceFile(const QString& fileName, const QByteArray& bytes)
{
    QString target = fileName;
#ifdef Q_OS_UNIX
    // The checks below in as few calls as can be: a record is written often.
    QByteArray native = BajtyNazwy(target);
    struct stat st = {};
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Keep the link (and a chain of links), replace what it points at.
        if (char* real = ::realpath(native.constData(), nullptr)) {
            native = real;
            std::free(real);
        } else if (errno == ELOOP) {
            throw EIniError(FileError(fileName, SystemReason(ELOOP)));
        } else {
            native = QFile::encodeName(QFileInfo(fileName).symLinkTarget()); // dangling
        }
        target = QFile::decodeName(native);
    }
    mode_t mode = 0;
    bool existed = false;
    uid_t owner = 0;
    gid_t group = 0;
    if (::stat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw EIniError(FileError(fileName, QStringLiteral("to jest folder")));
        // A device, a pipe or a socket would be replaced by a plain file.
        if (!S_ISREG(st.st_mode))
            throw EIniError(FileError(fileName, QStringLiteral("to nie jest zwykły plik")));
        // A file without any write permission is read-only, also for root.
        if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) || ::access(native.constData(), W_OK) != 0)
            throw EIniError(FileError(fileName, QStringLiteral("plik jest tylko do odczytu")));
        existed = true;
        mode = st.st_mode & 07777;
        owner = st.st_uid;
        group = st.st_gid;
    } else if (errno == ELOOP || errno == ENOTDIR || errno == EACCES || errno == ENAMETOOLONG) {
        throw EIniError(FileError(fileName, SystemReason(errno)));
    } else if (!QFileInfo(target).absoluteDir().exists()) {
        throw EIniError(FileError(fileName, QStringLiteral("folder nie istnieje")));
    }
    if (!existed) {
        // A new file is its owner's alone: records, their copies and what is
        // made from them hold names and PESEL numbers.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0600 & ~mask;
    }
    RemoveStaleTemps(native);

    QByteArray temp = native + kTempInfix + QByteArray(kTempRandom, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        throw EIniError(FileError(
            fileName,
            QStringLiteral("nie można utworzyć pliku tymczasowego (%1)").arg(SystemReason(errno))));
    }
    ::flock(fd, LOCK_EX); // tells a later replace that this one is alive
    bool closed = false;
    const auto fail = [&](const QString& what, int e) {
        if (!closed)
            ::close(fd);
        ::unlink(temp.constData());
        throw EIniError(FileError(fileName, QStringLiteral("%1 (%2)").arg(what, SystemReason(e))));
    };
    // The old file's permissions (and, for root, its owner) go to the new one.
    if (::fchmod(fd, mode) != 0)
        fail(QStringLiteral("nie można ustawić uprawnień pliku"), errno);
    if (existed && (owner != ::geteuid() || group != ::getegid())) {
        if (::fchown(fd, owner, group) != 0) {
            // only root may give a file away; the file is then the writer's
        }
    }

    const QString writeFailed = QStringLiteral("zapis się nie powiódł");
    if (DeviceWrapper()) {
        QFile out;
        if (!out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                      QFileDevice::DontCloseHandle))
            fail(writeFailed, EBADF);
        std::unique_ptr<QIODevice> wrapped = DeviceWrapper()(out);
        QIODevice& device = wrapped ? *wrapped : out;
        qsizetype done = 0;
        while (done < bytes.size()) {
            errno = 0;
            const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0) {
                const QString why = device.errorString();
                if (!closed)
                    ::close(fd);
                ::unlink(temp.constData());
                throw EIniError(FileError(
                    fileName, QStringLiteral("%1 (%2)").arg(writeFailed, PowodPoPolsku(why))));
            }
            done += n;
        }
    } else {
        // Unbuffered: every byte the disk refuses (full, quota, size limit)
        // fails here, before anything is renamed.
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(writeFailed, n < 0 ? errno : ENOSPC);
            done += n;
        }
    }
    // A disk that takes the data into its cache and then has no room for it
    // reports it only here.
#ifndef TENVIK_FUZZ_BEZ_FSYNC
    if (::fsync(fd) != 0)
        fail(writeFailed, errno);
#endif
    closed = true;
    if (::close(fd) != 0)
        fail(writeFailed, errno);
    if (::rename(temp.constData(), native.constData()) != 0)
        fail(QStringLiteral("nie można zastąpić pliku"), errno);
    // The rename itself reaches the disk with its folder.
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray dir = slash < 0    ? QByteArray(".")
                           : slash == 0 ? QByteArray("/")
                                        : native.left(slash);
#ifndef TENVIK_FUZZ_BEZ_FSYNC
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#endif
    PoZastapieniuPliku(fileName);
#else
    const QFileInfo link(fileName);
    if (link.isSymLink())
        target = link.symLinkTarget(); // keep the link, replace what it points at
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        throw EIniError(FileError(fileName, QStringLiteral("folder nie istnieje")));
    if (info.exists()) {
        if (info.isDir())
            throw EIniError(FileError(fileName, QStringLiteral("to jest folder")));
        if (!info.isFile())
            throw EIniError(FileError(fileName, QStringLiteral("to nie jest zwykły plik")));
        // A file without any write permission is read-only, also for root.
        constexpr auto kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        if (!info.isWritable() || !(info.permissions() & kWrite))
            throw EIniError(FileError(fileName, QStringLiteral("plik jest tylko do odczytu")));
    }
    QSaveFile out(target);
    // Unbuffered: a write the disk refuses (full, quota) fails here, in the
    // loop below, and not in the flush inside commit(), which would rename the
    // short file over the old one all the same.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw EIniError(
            FileError(fileName, QStringLiteral("nie można utworzyć pliku tymczasowego (%1)")
                                    .arg(PowodPoPolsku(out.errorString()))));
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
            throw EIniError(FileError(
                fileName, QStringLiteral("zapis się nie powiódł (%1)").arg(PowodPoPolsku(why))));
        }
        done += n;
    }
    wrapped.reset();
    if (!out.flush() || out.error() != QFileDevice::NoError) {
        const QString why = out.errorString();
        out.cancelWriting();
        throw EIniError(FileError(
            fileName, QStringLiteral("zapis się nie powiódł (%1)").arg(PowodPoPolsku(why))));
    }
    if (!out.commit()) {
        throw EIniError(FileError(
            fileName,
            QStringLiteral("nie można zastąpić pliku (%1)").arg(PowodPoPolsku(out.errorString()))));
    }
#endif
}

} // namespace

void ReplaceFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    ReplaceFile(fileName, bytes);
}

bool TenSamPlik(const QString& a, const QString& b)
{
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return true;
#ifdef Q_OS_UNIX
    struct stat sa = {};
    struct stat sb = {};
    return ::stat(BajtyNazwy(a).constData(), &sa) == 0 &&
           ::stat(BajtyNazwy(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
#else
    const QFileInfo fa(a);
    return fa.exists() && fa.canonicalFilePath() == QFileInfo(b).canonicalFilePath();
#endif
}

struct TIniFile::Impl
{
    QString fileName;

    // The file as last seen: its bytes and their parse. Outside a group every
    // operation reads the file again and reuses the parse only when the bytes
    // are the same, so a change made by anyone else is always seen.
    bool known = false;  // bytes and exists describe the disk
    bool exists = false; // the file was there
    bool unreadable = false;
    QString unreadableWhy; // when known, why the file cannot be read
    QByteArray bytes;
    QByteArray spare; // a buffer for the next save
    QString value;    // the value buffer of WriteNumbered
    bool valueInUse = false;
    bool parsed = false; // doc is the parse of bytes (or the group's working copy)
    TDoc doc;
    TDoc next; // built by a save over the bytes it writes

    // The key lists of ReadNumbered, one per read under way; a deque, so
    // that a nested read does not move an outer one's list.
    std::deque<std::vector<TLineRef>> numbered;
    qsizetype numberedDepth = 0;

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
        bool same = false;
        unreadableWhy.clear();
#ifdef Q_OS_UNIX
        // A pipe would block the read until some writer comes, a device
        // could be read without end: neither is an INI file.
        struct stat st = {};
        if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
            !S_ISDIR(st.st_mode)) {
            Forget();
            unreadable = true;
            unreadableWhy = QStringLiteral("to nie jest zwykły plik");
            return;
        }
#endif
        if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            present = true;
            // Mostly the file is as this object last saw it: that is checked
            // without reading it into a new buffer.
            same = known && exists && file.size() == bytes.size() && SameBytes(file, bytes);
            if (!same) {
                file.seek(0);
                now = file.readAll();
            }
            failed = file.error() != QFileDevice::NoError;
        } else if (QFileInfo::exists(fileName)) {
            failed = true;
        }
        // Too large to be an INI file of ours; reading it as one could not be
        // kept within the line sizes the document holds.
        if (failed || now.size() > kMaxTextSize) {
            Forget();
            unreadable = true;
            return;
        }
        unreadable = false;
        if (!same && (!known || exists != present || bytes != now)) {
            bytes = std::move(now);
            exists = present;
            known = true;
            parsed = false;
        }
        if (!parsed) {
            doc.Clear();
            if (exists)
                Parse(bytes, doc);
            parsed = true;
        }
    }

    // Whether the rest of the file holds exactly these bytes.
    static bool SameBytes(QFile& file, const QByteArray& expected)
    {
        char chunk[32 * 1024];
        qsizetype at = 0;
        for (;;) {
            const qint64 n = file.read(chunk, sizeof chunk);
            if (n <= 0)
                return n == 0 && at == expected.size();
            if (at + n > expected.size() ||
                std::memcmp(chunk, expected.constData() + at, size_t(n)) != 0)
                return false;
            at += n;
        }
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
            throw EIniError(FileError(fileName, unreadableWhy.isEmpty()
                                                    ? QStringLiteral("nie można odczytać pliku")
                                                    : unreadableWhy));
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
        // The bytes saved before last become the buffer of these.
        QByteArray out = std::move(spare);
        try {
            Serialize(doc, out, next);
            ReplaceFile(fileName, out);
        } catch (...) {
            next.Clear();
            Forget();
            throw;
        }
        spare = std::move(bytes);
        bytes = std::move(out);
        exists = true;
        known = true;
        // The document built over the bytes written is what a parse of them
        // gives, unless a reader would take them for UTF-8.
        parsed = !bytes.startsWith(kBom) && !LooksLikeUtf8(bytes, false);
        if (parsed) {
            next.raw = bytes;
            std::swap(doc, next);
        }
        next.Clear();
    }

    void Forget()
    {
        known = false;
        parsed = false;
        doc.Clear();
        bytes.clear();
    }

    void EndGroup()
    {
        depth = 0;
        loaded = false;
        dirty = false;
        cancelled = false;
    }

    void CheckWrite(const QString& section, QStringView key, const QString* value) const
    {
        CheckText(fileName, QStringLiteral("nazwa sekcji"), section, u']');
        if (key.isEmpty())
            throw EIniError(FileError(fileName, QStringLiteral("nazwa klucza nie może być pusta")));
        if (key[0] == u'[' || key[0] == u';' || key[0] == u'#') {
            throw EIniError(
                FileError(fileName, QStringLiteral("nazwa klucza nie może zaczynać się znakiem %1")
                                        .arg(Win1250::DescribeCharacter(key, 0))));
        }
        CheckText(fileName, QStringLiteral("nazwa klucza"), key, u'=');
        if (value)
            CheckText(fileName, QStringLiteral("wartość"), *value, 0);
    }
};

TIniFile::TIniFile(const QString& fileName) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
    d->doc.fileName = fileName;
    d->next.fileName = fileName;
}

TIniFile::~TIniFile() = default;

QString TIniFile::FileName() const
{
    return d->fileName;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    TDoc* doc = d->Load();
    if (!doc)
        return def;
    const qsizetype s = doc->FindIndex(QStringView(section));
    if (s < 0)
        return def;
    const TLineRef ref = doc->FindKey(s, Trim(TText(QStringView(key))));
    if (ref == kNoLine)
        return def;
    return ReadValue(doc->Line(ref)).ToString();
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
    TDoc* doc = d->Load();
    return doc && doc->FindIndex(QStringView(section)) >= 0;
}

QStringList TIniFile::ReadSections() const
{
    QStringList result;
    TDoc* doc = d->Load();
    if (!doc)
        return result;
    result.reserve(doc->sectionIndex.Size());
    for (const TSection& s : doc->sections) {
        if (!s.erased && s.firstOfName)
            result.append(s.name.ToString());
    }
    return result;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList result;
    TDoc* doc = d->Load();
    const qsizetype s = doc ? doc->FindIndex(QStringView(section)) : -1;
    if (s < 0)
        return result;
    doc->ForEachLine(doc->sections[s], [&](const TLine& line, TLineRef ref) {
        if (line.eq >= 0 && doc->FindKey(s, line.Name()) == ref)
            result.append(line.Name().ToString());
    });
    return result;
}

QByteArray TIniFile::Bytes() const
{
    const TDoc* doc = d->Load();
    return doc ? doc->raw : QByteArray();
}

void TIniFile::ForEachKeyLine(
    const std::function<void(const QString& section, const QString& key, const QString& value)>& f)
    const
{
    TDoc* doc = d->Load();
    if (!doc)
        return;
    for (const TSection& s : doc->sections) {
        if (s.erased)
            continue;
        const QString name = s.name.ToString();
        doc->ForEachLine(s, [&](const TLine& line, TLineRef) {
            if (line.eq >= 0)
                f(name, line.Name().ToString(), ReadValue(line).ToString());
        });
    }
}

void TIniFile::ForEachSection(
    const std::function<void(const QString& section, int keyLines, bool first)>& f) const
{
    TDoc* doc = d->Load();
    if (!doc)
        return;
    for (const TSection& s : doc->sections) {
        if (!s.erased)
            f(s.name.ToString(), s.keys, s.firstOfName);
    }
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString s = Trimmed(section);
    const QString k = Trimmed(key);
    d->CheckWrite(s, k, &value);
    d->LoadForWrite().Write(s, k, value);
    d->Changed();
}

void TIniFile::WriteNumbered(const QString& section, const QString& prefix,
                             const std::function<bool(QString& value)>& next)
{
    // A key is trimmed as a whole: blanks before the prefix would go.
    if (!prefix.isEmpty() && IsBlank(prefix.front().unicode())) {
        IIniStore::WriteNumbered(section, prefix, next);
        return;
    }
    // One value buffer for the record's many small sections.
    QString spareValue;
    QString& value = d->valueInUse ? spareValue : d->value;
    const QScopedValueRollback inUse(d->valueInUse, true);
    if (!next(value))
        return;
    const QString s = Trimmed(section);
    d->CheckWrite(s, prefix.isEmpty() ? QStringView(u"0") : QStringView(prefix), nullptr);
    TIniUpdate zmiana(*this);
    TDoc& doc = d->LoadForWrite();
    const qsizetype index = doc.SectionForWrite(s);
    int k = 0;
    if (doc.HasNumberedKey(index, QStringView(prefix))) {
        // Some of the keys are there already: each is replaced where it stands.
        do {
            WriteString(s, prefix + QString::number(k++), value);
        } while (next(value));
        zmiana.Commit();
        return;
    }
    // All the keys are new: each line goes straight after the last.
    // The key is the prefix in Windows-1250, encoded once, and the digits.
    QVarLengthArray<char, 64> key(prefix.size() + 12);
    doc.PutText(QStringView(prefix), key.data());
    char* const digits = key.data() + prefix.size();
    do {
        char* const end = std::to_chars(digits, digits + 12, k++).ptr;
        doc.AppendKey(index, doc.OwnLine(TText(key.data(), end - key.data()), value));
    } while (next(value));
    d->Changed();
    zmiana.Commit();
}

void TIniFile::ReadNumbered(const QString& section, const QString& prefix,
                            const std::function<bool(int k, QStringView value)>& f) const
{
    if (!prefix.isEmpty() && IsBlank(prefix.front().unicode())) {
        IIniStore::ReadNumbered(section, prefix, f);
        return;
    }
    // One look at the file for all the keys, also when f reads further.
    TIniUpdate odczyt(const_cast<TIniFile&>(*this));
    auto read = [&] {
        TDoc* doc = d->Load();
        if (!doc)
            return;
        const qsizetype index = doc->FindIndex(QStringView(section));
        if (index < 0)
            return;
        // A key list per read under way (f may read on), kept for the next.
        if (d->numberedDepth == qsizetype(d->numbered.size()))
            d->numbered.emplace_back();
        std::vector<TLineRef>& refs = d->numbered[d->numberedDepth++];
        auto pop = qScopeGuard([this] { --d->numberedDepth; });
        doc->NumberedKeys(index, QStringView(prefix), refs);
        char16_t small[128];
        QString large;
        for (qsizetype k = 0; k < qsizetype(refs.size()) && refs[k] != kNoLine; ++k) {
            const TText value = ReadValue(doc->Line(refs[k]));
            if (value.IsEmpty())
                return;
            QStringView view;
            if (value.narrow) {
                char16_t* out = small;
                if (value.size > qsizetype(std::size(small))) {
                    large.resize(value.size);
                    out = reinterpret_cast<char16_t*>(large.data());
                }
                for (qsizetype i = 0; i < value.size; ++i)
                    out[i] = Unit(value.Bytes()[i]);
                view = QStringView(out, value.size);
            } else {
                view = QStringView(value.Units(), value.size);
            }
            if (!f(int(k), view))
                return;
        }
    };
    read();
    odczyt.Commit();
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
    if (doc.Erase(QStringView(section)))
        d->Changed();
}

void TIniFile::EraseSections(const std::function<bool(const QString& section)>& which)
{
    TIniUpdate zmiana(*this);
    TDoc& doc = d->LoadForWrite();
    bool any = false;
    QString name;
    for (qsizetype i = 0; i < qsizetype(doc.sections.size()); ++i) {
        const TSection& s = doc.sections[i];
        if (s.erased || !s.firstOfName)
            continue;
        const TText shown = s.name;
        name.resize(shown.size);
        char16_t* out = reinterpret_cast<char16_t*>(name.data());
        for (qsizetype j = 0; j < shown.size; ++j)
            out[j] = At(shown, j);
        if (which(name)) {
            doc.EraseAt(i);
            any = true;
        }
    }
    if (any)
        d->Changed();
    zmiana.Commit();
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
