// Where "data.ini" keeps the names and not-counted flags of the sub-period
// kinds A, B and C (kinds 1, 2, 3), and their defaults. Every reader and
// writer of these settings takes them from here.
#pragma once

#include <QString>

namespace KluczeRodzajow {

// "OkresA", "OkresB", "OkresC" for kinds 1, 2, 3; empty for any other kind.
inline QString Sekcja(int Rodzaj)
{
    switch (Rodzaj) {
    case 1:
        return QStringLiteral("OkresA");
    case 2:
        return QStringLiteral("OkresB");
    case 3:
        return QStringLiteral("OkresC");
    default:
        return QString();
    }
}

inline QString Nazwa()
{
    return QStringLiteral("Nazwa");
}

inline QString Niez()
{
    return QStringLiteral("Niez");
}

// "Urlop bezpłatny", "Służba wojskowa", "Warunki szkodliwe"; empty otherwise.
inline QString DomyslnaNazwa(int Rodzaj)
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

// Only kind A is left out of the total unless the user says otherwise.
inline bool DomyslnieNiezaliczany(int Rodzaj)
{
    return Rodzaj == 1;
}

} // namespace KluczeRodzajow
