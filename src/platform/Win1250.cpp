// Windows-1250 codec written from the code page table.
#include "Win1250.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80..0xFF. The unassigned bytes map to the C1
// control with the same number.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Highest code point the table holds (U+2122, the trade mark sign).
constexpr char16_t kMaxMapped = 0x2122;

// Reverse table: code point -> byte, 0 where the code page has no byte.
constexpr auto kReverse = [] {
    std::array<std::uint8_t, kMaxMapped + 1> table{};
    for (unsigned b = 0; b < 0x80; ++b)
        table[b] = static_cast<std::uint8_t>(b);
    for (unsigned i = 0; i < kHigh.size(); ++i)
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
    return b == 0 ? -1 : b;
}

} // namespace

namespace Win1250 {

QString Decode(QByteArrayView bytes)
{
    // ASCII and the bytes 0xA0.. that coincide with Latin-1 come through the
    // fast Latin-1 conversion; the rest is patched from the table.
    QString result = QString::fromLatin1(bytes.data(), bytes.size());
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (in[i] >= 0x80)
            out[i] = kHigh[in[i] - 0x80];
    }
    return result;
}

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

QString DescribeCharacter(QStringView text, qsizetype index)
{
    char32_t code = text.at(index).unicode();
    QString shown;
    if (QChar::isHighSurrogate(code) && index + 1 < text.size() &&
        text.at(index + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
        shown = text.mid(index, 2).toString();
    } else if (!QChar::isSurrogate(code) && QChar(char16_t(code)).isPrint()) {
        shown = text.mid(index, 1).toString();
    }
    QString result = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    if (!shown.isEmpty())
        result += QStringLiteral(" („%1”)").arg(shown);
    return result;
}

} // namespace Win1250

namespace Utf8 {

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
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const std::uint8_t c = p[k];
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

} // namespace Utf8
