// Prepared pages: what layout produced, as plain positioned primitives in
// 96-dpi pixels from the paper's top-left corner. The painter, the RTF writer
// and the tests all read this and nothing else.
#pragma once

#include "report/SzablonRaportu.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace Raport {

// Pixels at 96 dpi per millimetre.
inline constexpr double kPikseliNaMm = 96.0 / 25.4;

struct TWierszTekstu
{
    QString Tekst;
    QPointF Poczatek; // left end of the baseline
};

struct TElement
{
    enum TRodzaj : std::uint8_t
    {
        Tekst,
        Linia,
        Prostokat,
        Elipsa
    };
    TRodzaj Rodzaj = Tekst;
    // Tekst: the object's box, already inside the paper; drawing is clipped
    // to it. Linia: from topLeft() to bottomRight(). Prostokat/Elipsa: the box.
    QRectF Obszar;
    QString Tresc;                // Tekst: the whole text after evaluation
    QList<TWierszTekstu> Wiersze; // Tekst: its lines as they are drawn
    TWyrownanieH WyrownanieH = TWyrownanieH::Lewo;
    TCzcionka Czcionka;                // Tekst
    TKolor Kolor;                      // Linia, Prostokat, Elipsa: the pen (Brak: none)
    TKolor Wypelnienie{0, 0, 0, true}; // Prostokat, Elipsa
    double Grubosc = 1;                // pen width
    double Zaokraglenie = 0;           // Prostokat: corner radius
    bool Przytnij = false;             // Tekst: some line reaches outside Obszar
};

struct TStronaRaportu
{
    QSizeF Rozmiar; // paper in 96-dpi pixels
    QSizeF RozmiarMm;
    QList<TElement> Elementy;

    // The texts of the page in the order they were placed (for tests).
    QStringList Teksty() const
    {
        QStringList w;
        for (const TElement& e : Elementy) {
            if (e.Rodzaj == TElement::Tekst)
                w.append(e.Tresc);
        }
        return w;
    }
};

struct TRaportPrzygotowany
{
    QList<TStronaRaportu> Strony;
    QStringList Ostrzezenia;
    // How the preview opens, as the template says.
    TPowiekszeniePodgladu Powiekszenie = TPowiekszeniePodgladu::SzerokoscStrony;
    double Procent = 100;
};

} // namespace Raport
