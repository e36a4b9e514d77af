// Reads the version stamp that cmake/TenvikVersion.cmake puts into a program.
#include "KelvaroUtils.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <array>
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
    const QByteArray marker = Marker();
    for (qsizetype at = data.indexOf(marker); at >= 0; at = data.indexOf(marker, at + 1)) {
        const qsizetype start = at + marker.size();
        const auto numbers =
            ParseStamp(data.sliced(start, qMin<qsizetype>(32, data.size() - start)));
        if (numbers) {
            Major = (*numbers)[0];
            Minor = (*numbers)[1];
            Release = (*numbers)[2];
            Build = (*numbers)[3];
            return true;
        }
    }
    return false;
}
