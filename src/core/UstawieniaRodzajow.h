// Names and not-counted flags of the sub-period kinds A, B, C as "data.ini"
// holds them: the one place that knows these keys and their defaults.
#pragma once

#include "model/KluczeRodzajow.h"

#include <QString>

class TIniFile;
class TOkresyCzasowe;

struct TUstawieniaRodzajow
{
    // "Urlop bezpłatny", "Służba wojskowa", "Warunki szkodliwe" for kinds
    // 1, 2, 3; the empty text for any other kind.
    static QString DomyslnaNazwa(int Rodzaj);

    QString NazwaA = DomyslnaNazwa(1);                     // "OkresA" / "Nazwa"
    QString NazwaB = DomyslnaNazwa(2);                     // "OkresB" / "Nazwa"
    QString NazwaC = DomyslnaNazwa(3);                     // "OkresC" / "Nazwa"
    bool NiezA = KluczeRodzajow::DomyslnieNiezaliczany(1); // "OkresA" / "Niez"
    bool NiezB = KluczeRodzajow::DomyslnieNiezaliczany(2); // "OkresB" / "Niez"
    bool NiezC = KluczeRodzajow::DomyslnieNiezaliczany(3); // "OkresC" / "Niez"

    // Missing keys (or a missing file) give the defaults above; a flag whose
    // text is not an integer gives its default. Only reads (one read of the
    // file for all six keys).
    static TUstawieniaRodzajow Wczytaj(TIniFile& Ini);

    // Writes the three names, then the three flags, as one atomic replace of
    // the file. Throws EIniError (the file keeps its old content).
    void Zapisz(TIniFile& Ini) const;

    // Name of a period kind: 1, 2, 3 for A, B, C; any other kind has none.
    QString Nazwa(int Rodzaj) const;

    // Copies the flags into ANiezaliczany, BNiezaliczany, CNiezaliczany.
    void UstawFlagi(TOkresyCzasowe& Okresy) const;

    bool operator==(const TUstawieniaRodzajow&) const = default;
};
