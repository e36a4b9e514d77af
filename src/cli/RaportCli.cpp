// tenvik-cli report.
#include "cli/RaportCli.h"

#include "cli/PlikiCli.h"
#include "core/MainTenvik2kModule.h"
#include "core/PlikRekordu.h"
#include "core/Podsumowanie.h"
#include "core/RaportStazu.h"
#include "core/StanStazu.h"
#include "core/UstawieniaRodzajow.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"
#include "platform/SystemFolder.h"
#include "report/MalarzRaportu.h"
#include "report/RtfRaportu.h"
#include "report/UkladRaportu.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <optional>

namespace {

QString Uzycie()
{
    return QStringLiteral(
        "Użycie:\n"
        "  tenvik-cli report PLIK (--pdf WYNIK | --rtf WYNIK) [--as-of DD-MM-RRRR] "
        "[--template SZABLON] [--config PLIK]\n");
}

QString Pomoc()
{
    return QStringLiteral("tenvik-cli report – wydruk stażu pracy z pliku rekordu (.tvk) zapisany\n"
                          "do pliku PDF albo RTF, tak jak z okna „Podgląd wydruku”.\n\n") +
           Uzycie() +
           QStringLiteral(
               "\n"
               "  --pdf WYNIK            Zapisuje raport jako PDF (istniejący plik jest\n"
               "                         zastępowany).\n"
               "  --rtf WYNIK            Zapisuje raport jako RTF.\n"
               "  --as-of DD-MM-RRRR     Stan na podany dzień: okresy ucięte na tym dniu\n"
               "                         (zaczęte później pominięte) i sumy z tego dnia.\n"
               "  --template SZABLON     Szablon wydruku zamiast „rap.fr3” obok programu.\n"
               "  --config PLIK          Nazwy rodzajów okresów i ich flagi „Niezaliczany”\n"
               "                         z podanego pliku zamiast z „data.ini”.\n"
               "\n"
               "Kod wyjścia: 0 – zapisano; 1 – nie udało się odczytać rekordu, szablonu\n"
               "lub ustawień albo zapisać wyniku; 2 – błędne wywołanie.\n");
}

} // namespace

bool JestPolecenieRaport(const QStringList& Argumenty)
{
    for (qsizetype i = 0; i < Argumenty.size(); ++i) {
        const QString& a = Argumenty[i];
        if (a == u"--config" || a == u"--template" || a == u"--pdf" || a == u"--rtf" ||
            a == u"--as-of") {
            ++i; // the option's value
            continue;
        }
        if (a == u"--")
            return i + 1 < Argumenty.size() && Argumenty[i + 1] == u"report";
        if (!a.startsWith(u'-') || a == u"-")
            return a == u"report";
    }
    return false;
}

int UruchomRaportCli(const QStringList& Argumenty, QIODevice& Wyjscie, QIODevice& Bledy)
{
    const auto blad = [&](const QString& komunikat) {
        Bledy.write((QStringLiteral("tenvik-cli: ") + komunikat + u'\n').toUtf8());
    };
    const auto bladUzycia = [&](const QString& komunikat) {
        blad(komunikat);
        Bledy.write(Uzycie().toUtf8());
        return 2;
    };

    std::optional<QString> config, szablon, pdf, rtf, naDzien;
    QStringList pozycyjne;
    bool tylkoPliki = false;
    for (qsizetype i = 0; i < Argumenty.size(); ++i) {
        const QString& a = Argumenty[i];
        const auto wartosc = [&](std::optional<QString>& gdzie, QStringView nazwa) {
            if (i + 1 >= Argumenty.size())
                return false;
            gdzie = Argumenty[++i];
            Q_UNUSED(nazwa);
            return true;
        };
        if (tylkoPliki || a == u"-" || !a.startsWith(u'-')) {
            pozycyjne.append(a);
        } else if (a == u"--") {
            tylkoPliki = true;
        } else if (a == u"--help" || a == u"-h") {
            Wyjscie.write(Pomoc().toUtf8());
            return 0;
        } else if (a.startsWith(u"--as-of=")) {
            if (naDzien)
                return bladUzycia(QStringLiteral("opcja --as-of podana dwa razy."));
            naDzien = a.mid(8);
        } else if (a == u"--config" || a == u"--template" || a == u"--pdf" || a == u"--rtf" ||
                   a == u"--as-of") {
            std::optional<QString>& gdzie = a == u"--config"     ? config
                                            : a == u"--template" ? szablon
                                            : a == u"--pdf"      ? pdf
                                            : a == u"--rtf"      ? rtf
                                                                 : naDzien;
            if (gdzie)
                return bladUzycia(QStringLiteral("opcja %1 podana dwa razy.").arg(a));
            if (!wartosc(gdzie, a))
                return bladUzycia(a == u"--as-of"
                                      ? QStringLiteral("po --as-of brakuje daty.")
                                      : QStringLiteral("po %1 brakuje nazwy pliku.").arg(a));
        } else {
            return bladUzycia(
                QStringLiteral("nieznana opcja „%1”.").arg(PlikiCli::NazwaWKomunikacie(a)));
        }
    }
    if (pozycyjne.isEmpty() || pozycyjne.takeFirst() != u"report")
        return bladUzycia(QStringLiteral("nie podano polecenia report."));
    if (pozycyjne.isEmpty())
        return bladUzycia(QStringLiteral("nie podano pliku."));
    if (pozycyjne.size() > 1)
        return bladUzycia(QStringLiteral("polecenie report przyjmuje jeden plik."));
    if (bool(pdf) == bool(rtf))
        return bladUzycia(QStringLiteral("podaj dokładnie jedną z opcji --pdf i --rtf."));
    const QString wynik = pdf ? *pdf : *rtf;
    if (wynik.isEmpty())
        return bladUzycia(QStringLiteral("pusta nazwa pliku wyniku."));
    std::optional<TDzien> stanNaDzien;
    if (naDzien) {
        stanNaDzien = Daty::Parsuj(*naDzien);
        if (!stanNaDzien) {
            return bladUzycia(QStringLiteral("błędna data „%1” po --as-of (oczekiwano DD-MM-RRRR).")
                                  .arg(PlikiCli::NazwaWKomunikacie(*naDzien)));
        }
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        blad(QStringLiteral("polecenie report wymaga obiektu QGuiApplication."));
        return 1;
    }

    // Settings: the kind names and the not-counted flags.
    TUstawieniaRodzajow rodzaje;
    {
        QString plik;
        if (config) {
            plik = *config;
            if (const auto powod = PlikiCli::Nieczytelny(plik)) {
                blad(QStringLiteral("nie można odczytać pliku „%1”: %2.")
                         .arg(PlikiCli::NazwaWKomunikacie(plik), *powod));
                return 1;
            }
        } else {
            try {
                plik = SciezkaAppConfig() + QStringLiteral("data.ini");
            } catch (const EStartupError&) {
            }
        }
        if (!plik.isEmpty()) {
            TIniFile ini(plik);
            rodzaje = TUstawieniaRodzajow::Wczytaj(ini);
        }
    }

    const QString rekord = pozycyjne.first();
    if (const auto powod = PlikiCli::Nieczytelny(rekord)) {
        blad(QStringLiteral("nie można odczytać pliku „%1”: %2.")
                 .arg(PlikiCli::NazwaWKomunikacie(rekord), *powod));
        return 1;
    }
    TDaneOsoby osoba;
    TOkresyCzasowe okresy;
    try {
        PlikiCli::OstrzezOPominietych(rekord, TPlikRekordu(rekord).Wczytaj(osoba, okresy), Bledy);
    } catch (const EIniError& e) {
        blad(PlikiCli::NazwaWKomunikacie(e.Message()));
        return 1;
    }
    rodzaje.UstawFlagi(okresy);

    int kursor = 0, subKursor = 0;
    TRaportStazu dane(okresy, kursor, subKursor);
    dane.Osoba = osoba;
    dane.Rodzaje = rodzaje;
    // As the summary tab computes it, as of the day when one is given.
    dane.UstawStanNaDzien(stanNaDzien);
    dane.Staz = StanStazu::Oblicz(okresy, stanNaDzien, TMetodaStazu::msKalendarzowa);

    Raport::TRaportPrzygotowany raport;
    QString komunikat;
    if (!Raport::PrzygotujZPliku(szablon ? *szablon : PlikSzablonuRaportu(), dane.Zrodla(),
                                 dane.Wartosci(), raport, komunikat, false)) {
        blad(PlikiCli::NazwaWKomunikacie(komunikat));
        return 1;
    }
    for (const QString& o : raport.Ostrzezenia)
        blad(QStringLiteral("szablon wydruku: ") + o);
    const QString tytul = (osoba.Imie + u' ' + osoba.Nazwisko).trimmed();
    const bool ok = pdf ? Raport::ZapiszPdf(raport, wynik, komunikat, tytul)
                        : Raport::ZapiszRtf(raport, wynik, komunikat);
    if (!ok) {
        blad(PlikiCli::NazwaWKomunikacie(komunikat));
        return 1;
    }
    return 0;
}
