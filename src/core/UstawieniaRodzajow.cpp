// Period-kind settings of "data.ini".
#include "core/UstawieniaRodzajow.h"

#include "model/KluczeRodzajow.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"

// Moves the names and not-counted flags of kinds 1 to 3 between a settings object and the INI
// file, and hands the flags to a period collection. Reading and writing both take their section
// and key names from KluczeRodzajow, so Wczytaj finds what Zapisz stored. UstawFlagi is a separate
// step: loading the settings alone does not touch a collection.
QString TUstawieniaRodzajow::DomyslnaNazwa(int Rodzaj)
{
    return KluczeRodzajow::DomyslnaNazwa(Rodzaj);
}

TUstawieniaRodzajow TUstawieniaRodzajow::Wczytaj(TIniFile& Ini)
{
    TUstawieniaRodzajow u;
    TIniUpdate odczyt(Ini);
    // Both arrays are indexed by kind - 1, so kind 2 fills NazwaB and NiezB at index 1; they must
    // keep the order A, B, C.
    QString* nazwy[] = {&u.NazwaA, &u.NazwaB, &u.NazwaC};
    bool* flagi[] = {&u.NiezA, &u.NiezB, &u.NiezC};
    for (int rodzaj = 1; rodzaj <= 3; ++rodzaj) {
        const QString sekcja = KluczeRodzajow::Sekcja(rodzaj);
        *nazwy[rodzaj - 1] =
            Ini.ReadString(sekcja, KluczeRodzajow::Nazwa(), KluczeRodzajow::DomyslnaNazwa(rodzaj));
        *flagi[rodzaj - 1] = Ini.ReadBool(sekcja, KluczeRodzajow::Niez(),
                                          KluczeRodzajow::DomyslnieNiezaliczany(rodzaj));
    }
    odczyt.Commit();
    return u;
}

void TUstawieniaRodzajow::Zapisz(TIniFile& Ini) const
{
    TIniUpdate zmiana(Ini);
    for (int rodzaj = 1; rodzaj <= 3; ++rodzaj)
        Ini.WriteString(KluczeRodzajow::Sekcja(rodzaj), KluczeRodzajow::Nazwa(), Nazwa(rodzaj));
    const bool flagi[] = {NiezA, NiezB, NiezC};
    for (int rodzaj = 1; rodzaj <= 3; ++rodzaj)
        Ini.WriteBool(KluczeRodzajow::Sekcja(rodzaj), KluczeRodzajow::Niez(), flagi[rodzaj - 1]);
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
