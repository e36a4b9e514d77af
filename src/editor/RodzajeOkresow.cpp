// Names of the sub-period kinds A, B and C as the user settings file holds them.
#include "RodzajeOkresow.h"

#include "IIniStore.h"

namespace {
const IIniStore* gConfIni = nullptr;
}

namespace RodzajeOkresow {

void UstawConfIni(const IIniStore* ini)
{
    gConfIni = ini;
}

const IIniStore* ConfIni()
{
    return gConfIni;
}

QStringList Nazwy()
{
    static const char* const sekcje[] = {"OkresA", "OkresB", "OkresC"};
    const QString domyslne[] = {QStringLiteral("Urlop bezpłatny"),
                                QStringLiteral("Służba wojskowa"),
                                QStringLiteral("Warunki szkodliwe")};
    QStringList wynik;
    for (int i = 0; i < 3; ++i) {
        wynik << (gConfIni ? gConfIni->ReadString(QString::fromLatin1(sekcje[i]),
                                                  QStringLiteral("Nazwa"), domyslne[i])
                           : domyslne[i]);
    }
    return wynik;
}

} // namespace RodzajeOkresow
