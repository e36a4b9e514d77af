// Windows-1250 codec written from the code page table.
#include "platform/Win1250.h"

#include <array>
#include <cstdint>

namespace {

using Win1250::kHigh;

// Highest code point the table holds (U+2122, the trade mark sign).
constexpr char16_t kMaxMapped = 0x2122;

// Reverse table: code point -> byte, 0 where the code page has no byte.
constexpr auto kReverse = [] {
    // Entries left at 0 mean "no byte". The table is built at compile time, so a kHigh entry above
    // kMaxMapped would stop the build instead of writing past the end.
    std::array<std::uint8_t, kMaxMapped + 1> table{};
    for (unsigned b = 0; b < 0x80; ++b)
        table[b] = static_cast<std::uint8_t>(b);
    for (unsigned i = 0; i < 128; ++i)
        table[kHigh[i]] = static_cast<std::uint8_t>(0x80 + i);
    return table;
}();

inline int ByteOf(char16_t c)
{
    if (c < 0x80)
        return c;
    if (c > kMaxMapped)
        return -1;
    const std::uint8_t b = kReverse[c];
    // NUL is the one character whose byte really is 0, and it was answered by the ASCII branch, so
    // 0 here can only mean a missing entry.
    return b == 0 ? -1 : b;
}

} // namespace

namespace Win1250 {

QString Decode(QByteArrayView bytes)
{
    // ASCII and the bytes 0xA0.. that coincide with Latin-1 come through the
    // fast Latin-1 conversion; the rest is patched from the table.
    QString result = QString::fromLatin1(bytes.data(), bytes.size());
    // One byte gives exactly one UTF-16 unit, so both sides share the index and the length does
    // not change.
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (in[i] >= 0x80)
            out[i] = kHigh[in[i] - 0x80];
    }
    return result;
}

// Returns the index of the first character without a byte, or -1 when all were encoded. The caller
// must provide text.size() bytes at out; on failure the bytes before that index are already
// written.
qsizetype EncodeInto(QStringView text, char* out)
{
    const char16_t* src = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            out[i] = char(c);
            continue;
        }
        const int b = ByteOf(c);
        if (b < 0)
            return i;
        out[i] = static_cast<char>(b);
    }
    return -1;
}

// Appends to out and, on failure, keeps the part that was encoded: "ab" plus the text "x", U+4E00
// returns 1 and leaves "abx".
qsizetype Encode(QStringView text, QByteArray& out)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    const qsizetype bad = EncodeInto(text, out.data() + start);
    if (bad >= 0)
        out.resize(start + bad);
    return bad;
}

qsizetype FindUnencodable(QStringView text)
{
    const char16_t* src = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (ByteOf(src[i]) < 0)
            return i;
    }
    return -1;
}

// The index must lie inside the text. A surrogate pair is described as one code point when index
// points at its first half.
QString DescribeCharacter(QStringView text, qsizetype index)
{
    char32_t code = text.at(index).unicode();
    QString shown;
    if (QChar::isHighSurrogate(code) && index + 1 < text.size() &&
        text.at(index + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
        // Half a pair on its own, or an unprintable character, leaves this empty and is described
        // by number alone, as "U+0007".
        shown = text.mid(index, 2).toString();
    } else if (!QChar::isSurrogate(code) && QChar(char16_t(code)).isPrint()) {
        shown = text.mid(index, 1).toString();
    }
    // Upper-cased before the character is added, so that a small letter is still shown as it is.
    QString result = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    if (!shown.isEmpty())
        result += QStringLiteral(" („%1”)").arg(shown);
    return result;
}

} // namespace Win1250

namespace Utf8 {

// Decodes each sequence fully and checks the resulting number, so that well-shaped but forbidden
// sequences fail too. Empty input is valid.
bool IsValid(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const std::uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t code;
        char32_t min;
        // 0xC0 and 0xC1 are left out because they could only start a two-byte form of an ASCII
        // character.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            code = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            code = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            code = b & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // The last byte read is p[extra]: a three-byte sequence with two bytes left (2 <= 2) is
        // cut off and fails.
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const std::uint8_t c = p[k];
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 gives 0, below 0x800), surrogates (ED A0 80 gives
        // 0xD800) and numbers past the Unicode range (F4 90 80 80 gives 0x110000).
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

} // namespace Utf8
