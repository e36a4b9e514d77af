// Names of the sub-period kinds A, B and C as the user settings file holds them.
#include "editor/RodzajeOkresow.h"

#include "model/IIniStore.h"
#include "model/KluczeRodzajow.h"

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
    QStringList wynik;
    for (int rodzaj = 1; rodzaj <= 3; ++rodzaj) {
        const QString domyslna = KluczeRodzajow::DomyslnaNazwa(rodzaj);
        wynik << (gConfIni ? gConfIni->ReadString(KluczeRodzajow::Sekcja(rodzaj),
                                                  KluczeRodzajow::Nazwa(), domyslna)
                           : domyslna);
    }
    return wynik;
}

} // namespace RodzajeOkresow
