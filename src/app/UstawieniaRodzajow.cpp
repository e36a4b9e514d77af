// Period-kind settings of "data.ini".
#include "UstawieniaRodzajow.h"

#include "IniFile.h"
#include "OkresyCzasowe.h"

namespace {

const QString kSekcjaA = QStringLiteral("OkresA");
const QString kSekcjaB = QStringLiteral("OkresB");
const QString kSekcjaC = QStringLiteral("OkresC");
const QString kNazwa = QStringLiteral("Nazwa");
const QString kNiez = QStringLiteral("Niez");

} // namespace

QString TUstawieniaRodzajow::DomyslnaNazwa(int Rodzaj)
{
    switch (Rodzaj) {
    case 1:
        return QStringLiteral("Urlop bezpłatny");
    case 2:
        return QStringLiteral("Służba wojskowa");
    case 3:
        return QStringLiteral("Warunki szkodliwe");
    default:
        return QString();
    }
}

TUstawieniaRodzajow TUstawieniaRodzajow::Wczytaj(TIniFile& Ini)
{
    const TUstawieniaRodzajow domyslne;
    TUstawieniaRodzajow u;
    TIniUpdate odczyt(Ini);
    u.NazwaA = Ini.ReadString(kSekcjaA, kNazwa, domyslne.NazwaA);
    u.NazwaB = Ini.ReadString(kSekcjaB, kNazwa, domyslne.NazwaB);
    u.NazwaC = Ini.ReadString(kSekcjaC, kNazwa, domyslne.NazwaC);
    u.NiezA = Ini.ReadBool(kSekcjaA, kNiez, domyslne.NiezA);
    u.NiezB = Ini.ReadBool(kSekcjaB, kNiez, domyslne.NiezB);
    u.NiezC = Ini.ReadBool(kSekcjaC, kNiez, domyslne.NiezC);
    odczyt.Commit();
    return u;
}

void TUstawieniaRodzajow::Zapisz(TIniFile& Ini) const
{
    TIniUpdate zmiana(Ini);
    Ini.WriteString(kSekcjaA, kNazwa, NazwaA);
    Ini.WriteString(kSekcjaB, kNazwa, NazwaB);
    Ini.WriteString(kSekcjaC, kNazwa, NazwaC);
    Ini.WriteBool(kSekcjaA, kNiez, NiezA);
    Ini.WriteBool(kSekcjaB, kNiez, NiezB);
    Ini.WriteBool(kSekcjaC, kNiez, NiezC);
    zmiana.Commit();
}

QString TUstawieniaRodzajow::Nazwa(int Rodzaj) const
{
    switch (Rodzaj) {
    case 1:
        return NazwaA;
    case 2:
        return NazwaB;
    case 3:
        return NazwaC;
    default:
        return QString();
    }
}

void TUstawieniaRodzajow::UstawFlagi(TOkresyCzasowe& Okresy) const
{
    Okresy.setANiezaliczany(NiezA);
    Okresy.setBNiezaliczany(NiezB);
    Okresy.setCNiezaliczany(NiezC);
}
