// File checks shared by the commands of tenvik-cli.
#include "PlikiCli.h"

#include "PlikRekordu.h"

#include <QFile>
#include <QFileInfo>

namespace PlikiCli {

QString NazwaWKomunikacie(const QString& plik)
{
    QString wynik = plik;
    for (QChar& c : wynik) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    }
    return wynik;
}

std::optional<QString> Nieczytelny(const QString& plik)
{
    const QFileInfo info(plik);
    if (!info.exists())
        return QStringLiteral("plik nie istnieje");
    if (info.isDir())
        return QStringLiteral("to jest folder");
    if (!info.isFile())
        return QStringLiteral("to nie jest zwykły plik");
    if (info.size() > TPlikRekordu::kMaksRozmiar) {
        return QStringLiteral("plik ma ponad %1 MB, to za dużo jak na zapis stażu pracy")
            .arg(TPlikRekordu::kMaksRozmiar / (1024 * 1024));
    }
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("brak dostępu do odczytu");
    return std::nullopt;
}

} // namespace PlikiCli
