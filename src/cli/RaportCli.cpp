// tenvik-cli report.
#include "cli/RaportCli.h"

#include "core/RaportStazu.h"
#include "core/StanStazu.h"
#include "model/OkresyCzasowe.h"
#include "report/MalarzRaportu.h"
#include "report/RtfRaportu.h"
#include "report/UkladRaportu.h"

#include <QGuiApplication>

bool ZapiszRaport(const TZamowienieRaportu& Zamowienie, const TDaneOsoby& Osoba,
                  TOkresyCzasowe& Okresy, const TUstawieniaRodzajow& Rodzaje,
                  QStringList& Ostrzezenia, QString& Komunikat)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        Komunikat = QStringLiteral("polecenie report wymaga obiektu QGuiApplication.");
        return false;
    }
    int kursor = 0, subKursor = 0;
    TRaportStazu dane(Okresy, kursor, subKursor);
    dane.Osoba = Osoba;
    dane.Rodzaje = Rodzaje;
    // As the summary tab computes it, as of the day when one is given.
    dane.UstawStanNaDzien(Zamowienie.NaDzien);
    dane.UstawDoliczane(Zamowienie.Doliczane);
    dane.Staz = StanStazu::Oblicz(Okresy, Zamowienie.NaDzien, TMetodaStazu::msKalendarzowa);
    dane.Uprawnienia = Zamowienie.Uprawnienia;
    dane.UprawnieniaNaDzien = Zamowienie.UprawnieniaNaDzien;

    Raport::TRaportPrzygotowany raport;
    const QString szablon =
        Zamowienie.Szablon.isEmpty() ? PlikSzablonuRaportu() : Zamowienie.Szablon;
    if (!Raport::PrzygotujZPliku(szablon, dane.Zrodla(), dane.Wartosci(), raport, Komunikat,
                                 false))
        return false;
    Ostrzezenia = raport.Ostrzezenia;
    const QString tytul = (Osoba.Imie + u' ' + Osoba.Nazwisko).trimmed();
    return Zamowienie.Pdf ? Raport::ZapiszPdf(raport, Zamowienie.Wynik, Komunikat, tytul)
                          : Raport::ZapiszRtf(raport, Zamowienie.Wynik, Komunikat);
}
