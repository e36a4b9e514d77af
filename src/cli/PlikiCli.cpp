// File checks shared by the commands of tenvik-cli.
#include "PlikiCli.h"

#include "PlikRekordu.h"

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
    if (!QFileInfo::exists(plik))
        return QStringLiteral("plik nie istnieje");
    return TPlikRekordu::PowodOdmowy(plik);
}

} // namespace PlikiCli
