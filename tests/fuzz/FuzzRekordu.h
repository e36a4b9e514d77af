// What the record fuzz targets share: a scratch folder in memory, the stop
// on a broken property, the periods as lines, and the rule under which read
// texts may come back changed.
#pragma once

#include "model/OkresyCzasowe.h"
#include "platform/Win1250.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzRekordu {

// The target's name in its messages.
extern const char* const kNazwa;

// A RAM-backed folder when there is one: every write is flushed to the disk.
inline QTemporaryDir& Folder()
{
    static QTemporaryDir dir(QDir("/dev/shm").exists() && QFileInfo("/dev/shm").isWritable()
                                 ? QStringLiteral("/dev/shm/tenvik-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tenvik-fuzz-XXXXXX"));
    return dir;
}

[[noreturn]] inline void Blad(const char* co)
{
    std::fprintf(stderr, "%s: %s\n", kNazwa, co);
    std::abort();
}

// The input written as "rekord.tvk" in the folder, with no "czysty.tvk"
// (the fresh file a target saves into) left from the last input.
struct TWejscie
{
    QString Plik;
    QString Czysty;
};

inline TWejscie ZapiszWejscie(const std::uint8_t* data, std::size_t size)
{
    QTemporaryDir& dir = Folder();
    if (!dir.isValid())
        Blad("no temporary folder");
    TWejscie w{dir.path() + QStringLiteral("/rekord.tvk"), dir.path() + QStringLiteral("/czysty.tvk")};
    QFile f(w.Plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Blad("cannot write the input");
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    QFile::remove(w.Czysty);
    return w;
}

// The periods and, indented, their sub-periods, as the collection gives them.
inline QStringList Linie(const TOkresyCzasowe& oc)
{
    QStringList w;
    for (int i = 0; i < oc.Count(); ++i) {
        w << oc.GetStringDates(i);
        if (const TOkresyCzasowe* pod = oc.PodajOkresCzasowy(i)) {
            for (int j = 0; j < pod->Count(); ++j)
                w << QStringLiteral(" ") + pod->GetStringDates(j);
        }
    }
    return w;
}

// Windows-1250 bytes that also form valid UTF-8 are read as UTF-8 (the rule
// that keeps files saved by modern editors readable), so only there may the
// texts come back changed.
inline bool CzytanyJakoUtf8(const QByteArray& b)
{
    bool ascii = true;
    for (const char c : b)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return !ascii && Utf8::IsValid(b);
}

} // namespace FuzzRekordu
