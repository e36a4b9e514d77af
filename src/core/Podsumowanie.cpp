// Summary text and per-period figures.
#include "core/Podsumowanie.h"

#include "model/OkresyCzasowe.h"
#include "model/StazPracy.h"

// Turns month and day counts into years, months and days, and builds the summary lines from them.
// ObliczStaz has the collection recompute its totals and then calls StazRekordu, which reads the
// totals as they stand, so on its own it shows whatever the last computation left.
// TekstPodsumowania lays the folded totals out as text. LiczbyOkresu stands apart: it works from
// two dates and needs no collection.
TLataMiesiaceDni NaLata(int Miesiecy, int Dni)
{
    TLataMiesiaceDni w;
    w.Miesiecy = Miesiecy;
    w.Dni = Dni;
    PrzeliczNaLata(w.Lat, w.Miesiecy, w.Dni);
    return w;
}

TStazRekordu StazRekordu(const TOkresyCzasowe& Okresy)
{
    TStazRekordu s;
    s.Ogolem = NaLata(Okresy.StazMiesiecy(), Okresy.StazDni());
    s.A = NaLata(Okresy.AStazMiesiecy(), Okresy.AStazDni());
    s.B = NaLata(Okresy.BStazMiesiecy(), Okresy.BStazDni());
    s.C = NaLata(Okresy.CStazMiesiecy(), Okresy.CStazDni());
    return s;
}

TStazRekordu ObliczStaz(TOkresyCzasowe& Okresy)
{
    Okresy.ObliczStazPracy();
    return StazRekordu(Okresy);
}

QString WierszLiczb(const TLataMiesiaceDni& Liczby)
{
    return QStringLiteral("Lat: %1 Miesięcy: %2 Dni: %3")
        .arg(Liczby.Lat)
        .arg(Liczby.Miesiecy)
        .arg(Liczby.Dni);
}

QStringList TekstPodsumowania(TOkresyCzasowe& Okresy, const QString& NazwaA, const QString& NazwaB,
                              const QString& NazwaC)
{
    return TekstPodsumowania(ObliczStaz(Okresy), NazwaA, NazwaB, NazwaC);
}

QStringList TekstPodsumowania(const TStazRekordu& s, const QString& NazwaA, const QString& NazwaB,
                              const QString& NazwaC)
{
    return {QStringLiteral("Ogółem"), WierszLiczb(s.Ogolem),
            QStringLiteral("w tym"),  NazwaA,
            WierszLiczb(s.A),         NazwaB,
            WierszLiczb(s.B),         NazwaC,
            WierszLiczb(s.C)};
}

TLiczbyOkresu LiczbyOkresu(TDzien DataOd, TDzien DataDo)
{
    int miesiecy = 0, dni = 0;
    TLiczbyOkresu w;
    ObliczStazPomiedzyDatami(DataOd, DataDo, miesiecy, dni, w.DniPrzed, w.DniPo);
    // 68 months give 5 years and 8 months. The loose days stay out of this split, so 15 before and
    // 20 after are shown as 35.
    w.Lat = miesiecy / 12;
    w.Miesiecy = miesiecy % 12;
    w.Dni = w.DniPrzed + w.DniPo;
    return w;
}
