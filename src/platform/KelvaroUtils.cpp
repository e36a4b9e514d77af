// Reads the version stamp that cmake/TenvikVersion.cmake puts into a program.
#include "platform/KelvaroUtils.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <array>
#include <cstring>
#include <elf.h>
#include <optional>

namespace {

// The marker is put together at run time so that this code's own file does
// not carry it: a program holds it only where it was stamped.
QByteArray Marker()
{
    QByteArray marker("TENVIK-FILE");
    marker += "-VERSION=";
    return marker;
}

// "a.b.c.d" followed by NUL, each number 0..65535.
std::optional<std::array<int, 4>> ParseStamp(QByteArrayView text)
{
    std::array<int, 4> numbers{};
    qsizetype i = 0;
    for (int n = 0; n < 4; ++n) {
        int value = 0;
        int digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 6) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || value > 0xFFFF)
            return std::nullopt;
        numbers[n] = value;
        const char expected = n < 3 ? '.' : '\0';
        if (i >= text.size() || text[i] != expected)
            return std::nullopt;
        ++i;
    }
    return numbers;
}

// The read-only data of an ELF program file, where the stamp lives: found
// there, the search need not read through the code before it. Empty for
// any other file, or one whose headers do not hold together.
QByteArrayView DaneTylkoDoOdczytu(QByteArrayView plik)
{
    Elf64_Ehdr naglowek;
    if (plik.size() < qsizetype(sizeof naglowek))
        return {};
    std::memcpy(&naglowek, plik.data(), sizeof naglowek);
    if (std::memcmp(naglowek.e_ident, ELFMAG, SELFMAG) != 0 ||
        naglowek.e_ident[EI_CLASS] != ELFCLASS64 || naglowek.e_shentsize != sizeof(Elf64_Shdr) ||
        naglowek.e_shstrndx >= naglowek.e_shnum)
        return {};
    const auto wPliku = [&](quint64 od, quint64 ile) {
        return od <= quint64(plik.size()) && ile <= quint64(plik.size()) - od;
    };
    const quint64 tablica = naglowek.e_shoff;
    if (!wPliku(tablica, quint64(naglowek.e_shnum) * sizeof(Elf64_Shdr)))
        return {};
    const auto sekcja = [&](int i) {
        Elf64_Shdr s;
        std::memcpy(&s, plik.data() + tablica + quint64(i) * sizeof s, sizeof s);
        return s;
    };
    const Elf64_Shdr nazwy = sekcja(naglowek.e_shstrndx);
    if (!wPliku(nazwy.sh_offset, nazwy.sh_size))
        return {};
    static constexpr char kRodata[] = ".rodata";
    for (int i = 0; i < naglowek.e_shnum; ++i) {
        const Elf64_Shdr s = sekcja(i);
        if (s.sh_type != SHT_PROGBITS || s.sh_name >= nazwy.sh_size ||
            nazwy.sh_size - s.sh_name < sizeof kRodata ||
            std::memcmp(plik.data() + nazwy.sh_offset + s.sh_name, kRodata, sizeof kRodata) != 0)
            continue;
        if (wPliku(s.sh_offset, s.sh_size))
            return plik.sliced(qsizetype(s.sh_offset), qsizetype(s.sh_size));
    }
    return {};
}

// The first well-formed stamp in the data.
std::optional<std::array<int, 4>> ZnajdzStempel(QByteArrayView data)
{
    const QByteArray marker = Marker();
    for (qsizetype at = data.indexOf(marker); at >= 0; at = data.indexOf(marker, at + 1)) {
        const qsizetype start = at + marker.size();
        if (const auto numbers =
                ParseStamp(data.sliced(start, qMin<qsizetype>(32, data.size() - start))))
            return numbers;
    }
    return std::nullopt;
}

} // namespace

bool GetFileVersionNumbers(const QString& fileName, int& Major, int& Minor, int& Release,
                           int& Build)
{
    Major = Minor = Release = Build = -1;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    QByteArray copy;
    QByteArrayView data;
    if (uchar* mapped = file.map(0, file.size())) {
        data = QByteArrayView(reinterpret_cast<const char*>(mapped), file.size());
    } else {
        copy = file.readAll();
        data = copy;
    }
    auto numbers = ZnajdzStempel(DaneTylkoDoOdczytu(data));
    if (!numbers)
        numbers = ZnajdzStempel(data);
    if (!numbers)
        return false;
    Major = (*numbers)[0];
    Minor = (*numbers)[1];
    Release = (*numbers)[2];
    Build = (*numbers)[3];
    return true;
}
