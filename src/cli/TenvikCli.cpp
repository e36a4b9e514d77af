// tenvik-cli commands: summary, summary --csv, periods.
#include "cli/TenvikCli.h"

#include "cli/PlikiCli.h"
#include "cli/RaportCli.h"
#include "core/MainTenvik2kModule.h"
#include "core/PlikRekordu.h"
#include "core/Podsumowanie.h"
#include "core/StanStazu.h"
#include "core/UstawieniaRodzajow.h"
#include "model/Daty.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"
#include "platform/SystemFolder.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

const QString kProgram = QStringLiteral("tenvik-cli");

QString Uzycie()
{
    return QStringLiteral(
        "Użycie:\n"
        "  tenvik-cli [--config PLIK] [--strict] summary [--as-of DD-MM-RRRR] "
        "[--method calendar|anniversary] PLIK\n"
        "  tenvik-cli [--config PLIK] summary --csv [--as-of DD-MM-RRRR] "
        "[--method ...] PLIK...\n"
        "  tenvik-cli [--config PLIK] milestones [--method ...] [--csv] PLIK...\n"
        "  tenvik-cli [--config PLIK] periods PLIK\n"
        "  tenvik-cli report PLIK (--pdf WYNIK | --rtf WYNIK) [--template SZABLON] "
        "[--config PLIK]\n"
        "  tenvik-cli --help\n");
}

QString Pomoc()
{
    return QStringLiteral(
               "tenvik-cli – staż pracy z plików rekordów (.tvk) bez okna programu.\n"
               "Program czyta pliki; zapisuje tylko wydruk zamówiony poleceniem report.\n"
               "\n") +
           Uzycie() +
           QStringLiteral(
               "\n"
               "Polecenia:\n"
               "  summary PLIK           Podsumowanie stażu w dziewięciu wierszach, jak na\n"
               "                         zakładce „Podsumowanie”: staż ogółem, potem staż\n"
               "                         rodzajów okresów A, B i C (lata, miesiące, dni).\n"
               "  summary --csv PLIK...  Tabela CSV dla arkusza kalkulacyjnego (UTF-8 ze\n"
               "                         znacznikiem BOM, separator „;”): wiersz nagłówka, potem\n"
               "                         po jednym wierszu na plik: plik, imię, nazwisko, PESEL,\n"
               "                         identyfikator dodatkowy oraz lata, miesiące i dni stażu\n"
               "                         ogółem i rodzajów A, B, C.\n"
               "  periods PLIK           Okresy zatrudnienia, po jednym w wierszu: daty od i do\n"
               "                         oraz Lat, Miesiecy (pełne miesiące okresu), DniPrzed\n"
               "                         (dni niepełnego pierwszego miesiąca), DniPo (dni\n"
               "                         niepełnego ostatniego miesiąca) i Dni (ich suma); pod\n"
               "                         każdym, z wcięciem, jego okresy zawarte: daty i rodzaj.\n"
               "  report PLIK            Wydruk stażu (szablon „rap.fr3”) zapisany do pliku PDF\n"
               "                         (--pdf WYNIK) albo RTF (--rtf WYNIK); szczegóły:\n"
               "                         tenvik-cli report --help.\n"
               "  milestones PLIK        Progi stażu: 10 lat (urlop 26 dni) oraz 20, 25, 30, 35,\n"
               "                         40 i 45 lat (nagrody jubileuszowe), po jednym w wierszu:\n"
               "                         „N lat: DD-MM-RRRR”, z dopiskiem „ (prognoza)”, gdy\n"
               "                         próg wypada po końcu ostatniego okresu (przy założeniu,\n"
               "                         że ten okres trwa dalej). Próg, którego nie da się\n"
               "                         osiągnąć, jest pomijany.\n"
               "  milestones --csv PLIK...\n"
               "                         Tabela CSV: plik, próg w latach, data (pusta, gdy brak)\n"
               "                         i 1 dla prognozy, 0 w przeciwnym razie; po wierszu na\n"
               "                         każdy próg każdego pliku.\n"
               "\n"
               "Opcje:\n"
               "  --as-of DD-MM-RRRR     Staż na podany dzień: okresy zaczęte później pomija się,\n"
               "                         a trwające dłużej kończą się tego dnia (summary).\n"
               "  --method calendar|anniversary\n"
               "                         Sposób liczenia: calendar (domyślny) – pełne miesiące\n"
               "                         kalendarzowe i dni miesięcy niepełnych, jak w programie;\n"
               "                         anniversary – miesiące od rocznic dnia poprzedzającego\n"
               "                         początek okresu i pozostałe dni.\n"
               "  --config PLIK          Nazwy rodzajów okresów i ich flagi „Niezaliczany”\n"
               "                         z podanego pliku zamiast z pliku „data.ini” w folderze\n"
               "                         konfiguracji programu.\n"
               "  --strict               Plik, z którego któryś wiersz okresu został pominięty\n"
               "                         (nieczytelny, nakładający się na inny), liczy się jak\n"
               "                         nieczytelny: bez wyniku dla niego i z kodem wyjścia 1.\n"
               "                         Bez tej opcji każdy pominięty wiersz daje ostrzeżenie\n"
               "                         na standardowym wyjściu błędów.\n"
               "  --help, -h             Ta pomoc.\n"
               "  --                     Dalsze argumenty są nazwami plików.\n"
               "\n"
               "Kod wyjścia: 0 – wykonano; 1 – któregoś pliku nie udało się odczytać (pozostałe\n"
               "pliki zostały przetworzone) albo wyniku nie udało się zapisać; 2 – błędne\n"
               "wywołanie.\n");
}

using PlikiCli::NazwaWKomunikacie;
using PlikiCli::Nieczytelny;

class TCli
{
public:
    TCli(QIODevice& wyjscie, QIODevice& bledy) : fWyjscie(wyjscie), fBledy(bledy) {}

    int Uruchom(const QStringList& argumenty);

private:
    int BladUzycia(const QString& komunikat)
    {
        Blad(komunikat);
        fBledy.write(Uzycie().toUtf8());
        return kCliBladUzycia;
    }

    void Blad(const QString& komunikat)
    {
        fBledy.write((kProgram + QStringLiteral(": ") + komunikat + u'\n').toUtf8());
    }

    void BladPliku(const QString& plik, const QString& powod)
    {
        Blad(QStringLiteral("nie można odczytać pliku „%1”: %2.")
                 .arg(NazwaWKomunikacie(plik), powod));
    }

    void Pisz(const QString& tekst) { Pisz(tekst.toUtf8()); }
    void Pisz(const QByteArray& bajty)
    {
        if (fWyjscie.write(bajty) != bajty.size())
            fBladWyjscia = true;
    }

    bool WczytajUstawienia(const std::optional<QString>& config);
    // Reads one record; reports an unreadable file and returns false.
    bool Wczytaj(const QString& plik, TDaneOsoby& dane, TOkresyCzasowe& okresy,
                 TDoliczane* doliczane = nullptr);

    int Podsumowanie(const QString& plik);
    int Csv(const QStringList& pliki);
    int Okresy(const QString& plik);
    int Progi(const QString& plik);
    int ProgiCsv(const QStringList& pliki);

    QIODevice& fWyjscie;
    QIODevice& fBledy;
    TUstawieniaRodzajow fUstawienia;
    bool fBladWyjscia = false;
    bool fScisle = false; // --strict: a file with a line left out is not processed
    std::optional<TDzien> fNaDzien;
    TMetodaStazu fMetoda = TMetodaStazu::msKalendarzowa;
};

int TCli::Uruchom(const QStringList& argumenty)
{
    // The printed report has options of its own (and writes a file).
    if (JestPolecenieRaport(argumenty))
        return UruchomRaportCli(argumenty, fWyjscie, fBledy);
    std::optional<QString> config;
    std::optional<QString> naDzien;
    std::optional<QString> metoda;
    bool csv = false;
    QStringList pozycyjne;
    bool tylkoPliki = false;
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        if (tylkoPliki || a == u"-" || !a.startsWith(u'-')) {
            pozycyjne.append(a);
        } else if (a == u"--") {
            tylkoPliki = true;
        } else if (a == u"--help" || a == u"-h") {
            Pisz(Pomoc());
            return kCliOk;
        } else if (a == u"--csv") {
            csv = true;
        } else if (a == u"--strict") {
            fScisle = true;
        } else if (a == u"--config") {
            if (i + 1 >= argumenty.size())
                return BladUzycia(QStringLiteral("po --config brakuje nazwy pliku."));
            config = argumenty[++i];
        } else if (a.startsWith(u"--config=")) {
            config = a.mid(9);
        } else if (a == u"--as-of" || a == u"--method") {
            if (i + 1 >= argumenty.size())
                return BladUzycia(QStringLiteral("po %1 brakuje wartości.").arg(a));
            (a == u"--as-of" ? naDzien : metoda) = argumenty[++i];
        } else if (a.startsWith(u"--as-of=")) {
            naDzien = a.mid(8);
        } else if (a.startsWith(u"--method=")) {
            metoda = a.mid(9);
        } else {
            return BladUzycia(QStringLiteral("nieznana opcja „%1”.").arg(NazwaWKomunikacie(a)));
        }
    }
    if (pozycyjne.isEmpty())
        return BladUzycia(QStringLiteral("nie podano polecenia."));
    const QString polecenie = pozycyjne.takeFirst();
    if (polecenie != u"summary" && polecenie != u"periods" && polecenie != u"milestones") {
        return BladUzycia(
            QStringLiteral("nieznane polecenie „%1”.").arg(NazwaWKomunikacie(polecenie)));
    }
    if (csv && polecenie == u"periods")
        return BladUzycia(QStringLiteral("opcja --csv należy do poleceń summary i milestones."));
    if (naDzien && polecenie != u"summary")
        return BladUzycia(QStringLiteral("opcja --as-of należy do polecenia summary."));
    if (metoda && polecenie == u"periods")
        return BladUzycia(QStringLiteral("opcja --method należy do poleceń summary i milestones."));
    if (naDzien) {
        fNaDzien = Daty::Parsuj(*naDzien);
        if (!fNaDzien) {
            return BladUzycia(QStringLiteral("błędna data „%1” po --as-of (oczekiwano DD-MM-RRRR).")
                                  .arg(NazwaWKomunikacie(*naDzien)));
        }
    }
    if (metoda) {
        const std::optional<TMetodaStazu> m = StanStazu::MetodaZNazwy(*metoda);
        if (!m) {
            return BladUzycia(
                QStringLiteral("nieznana metoda „%1” (dozwolone: calendar, anniversary).")
                    .arg(NazwaWKomunikacie(*metoda)));
        }
        fMetoda = *m;
    }
    if (pozycyjne.isEmpty())
        return BladUzycia(QStringLiteral("nie podano pliku."));
    if (!csv && pozycyjne.size() > 1) {
        return BladUzycia(polecenie == u"periods"
                              ? QStringLiteral("polecenie periods przyjmuje jeden plik.")
                              : QStringLiteral("kilka plików wymaga opcji --csv."));
    }

    if (!WczytajUstawienia(config))
        return kCliBladPliku;

    int wynik;
    if (polecenie == u"milestones")
        wynik = csv ? ProgiCsv(pozycyjne) : Progi(pozycyjne.first());
    else if (csv)
        wynik = Csv(pozycyjne);
    else if (polecenie == u"summary")
        wynik = Podsumowanie(pozycyjne.first());
    else
        wynik = Okresy(pozycyjne.first());
    if (fBladWyjscia) {
        Blad(QStringLiteral("nie można zapisać wyniku (%1).").arg(fWyjscie.errorString()));
        return kCliBladPliku;
    }
    return wynik;
}

bool TCli::WczytajUstawienia(const std::optional<QString>& config)
{
    QString plik;
    if (config) {
        plik = *config;
        if (const auto powod = Nieczytelny(plik)) {
            BladPliku(plik, *powod);
            return false;
        }
    } else {
        try {
            plik = SciezkaAppConfig() + QStringLiteral("data.ini");
        } catch (const EStartupError&) {
            return true; // no configuration folder: the defaults hold
        }
    }
    TIniFile ini(plik);
    fUstawienia = TUstawieniaRodzajow::Wczytaj(ini);
    return true;
}

bool TCli::Wczytaj(const QString& plik, TDaneOsoby& dane, TOkresyCzasowe& okresy,
                   TDoliczane* doliczane)
{
    if (const auto powod = Nieczytelny(plik)) {
        BladPliku(plik, *powod);
        return false;
    }
    TPominiete pominiete;
    try {
        pominiete = TPlikRekordu(plik).Wczytaj(dane, okresy, doliczane);
    } catch (const EIniError& e) {
        Blad(e.Message()); // not a record at all, or gone since the check
        return false;
    }
    PlikiCli::OstrzezOPominietych(plik, pominiete, fBledy);
    if (!pominiete.isEmpty() && fScisle) {
        Blad(QStringLiteral("plik „%1” nie został wczytany w całości (--strict).")
                 .arg(NazwaWKomunikacie(plik)));
        return false;
    }
    fUstawienia.UstawFlagi(okresy);
    return true;
}

int TCli::Podsumowanie(const QString& plik)
{
    TDaneOsoby dane;
    TOkresyCzasowe okresy;
    TDoliczane doliczane;
    if (!Wczytaj(plik, dane, okresy, &doliczane))
        return kCliBladPliku;
    QStringList wiersze =
        TekstPodsumowania(StanStazu::Oblicz(okresy, fNaDzien, fMetoda), fUstawienia.NazwaA,
                          fUstawienia.NazwaB, fUstawienia.NazwaC);
    TRekordStazu rekord = RekordStazu::Z(okresy);
    rekord.Doliczane = std::move(doliczane);
    wiersze << StanStazu::BlokiDoliczanych(RekordStazu::NaDzien(rekord, fNaDzien), fMetoda);
    Pisz(wiersze.join(u'\n') + u'\n');
    return kCliOk;
}

int TCli::Csv(const QStringList& pliki)
{
    QStringList naglowek{QStringLiteral("Plik"),
                         QStringLiteral("Imię"),
                         QStringLiteral("Nazwisko"),
                         QStringLiteral("PESEL"),
                         QStringLiteral("Identyfikator dodatkowy"),
                         QStringLiteral("Ogółem lat"),
                         QStringLiteral("Ogółem miesięcy"),
                         QStringLiteral("Ogółem dni")};
    for (const QString& nazwa : {fUstawienia.NazwaA, fUstawienia.NazwaB, fUstawienia.NazwaC}) {
        naglowek << nazwa + QStringLiteral(" lat") << nazwa + QStringLiteral(" miesięcy")
                 << nazwa + QStringLiteral(" dni");
    }
    const auto wiersz = [](const QStringList& pola) {
        QStringList pole;
        pole.reserve(pola.size());
        for (const QString& p : pola)
            pole.append(PoleCsv(p));
        return pole.join(u';') + QStringLiteral("\r\n");
    };
    // The byte-order mark lets a spreadsheet read the file as UTF-8.
    Pisz(QByteArrayLiteral("\xEF\xBB\xBF") + wiersz(naglowek).toUtf8());

    int wynik = kCliOk;
    for (const QString& plik : pliki) {
        TDaneOsoby dane;
        TOkresyCzasowe okresy;
        if (!Wczytaj(plik, dane, okresy)) {
            wynik = kCliBladPliku;
            continue;
        }
        const TStazRekordu s = StanStazu::Oblicz(okresy, fNaDzien, fMetoda);
        QStringList pola{PlikiCli::NazwaPliku(plik), dane.Imie, dane.Nazwisko, dane.Pesel,
                         dane.Identyf};
        for (const TLataMiesiaceDni& l : {s.Ogolem, s.A, s.B, s.C}) {
            pola << QString::number(l.Lat) << QString::number(l.Miesiecy) << QString::number(l.Dni);
        }
        Pisz(wiersz(pola));
    }
    return wynik;
}

int TCli::Okresy(const QString& plik)
{
    TDaneOsoby dane;
    TOkresyCzasowe okresy;
    if (!Wczytaj(plik, dane, okresy))
        return kCliBladPliku;
    const auto daty = [](const TOkresyCzasowe& oc, int i) {
        return oc.PodajDateOdStr(i) + QStringLiteral(" - ") + oc.PodajDateDoStr(i);
    };
    QString tekst;
    for (int i = 0; i < okresy.Count(); ++i) {
        TDateTime od, doo;
        std::uint8_t typ;
        okresy.PodajZakres(i, od, doo, typ);
        const TLiczbyOkresu l = LiczbyOkresu(Daty::Obetnij(od), Daty::Obetnij(doo));
        tekst += daty(okresy, i) +
                 QStringLiteral(" Lat: %1 Miesiecy: %2 DniPrzed: %3 DniPo: %4 Dni: %5\n")
                     .arg(l.Lat)
                     .arg(l.Miesiecy)
                     .arg(l.DniPrzed)
                     .arg(l.DniPo)
                     .arg(l.Dni);
        if (const TOkresyCzasowe* pod = okresy.PodajOkresCzasowy(i)) {
            for (int j = 0; j < pod->Count(); ++j) {
                const QString nazwa = fUstawienia.Nazwa(pod->PodajRodzajOkresu(j));
                tekst += QStringLiteral("    ") + daty(*pod, j);
                if (!nazwa.isEmpty())
                    tekst += u' ' + nazwa;
                tekst += u'\n';
            }
        }
    }
    Pisz(tekst);
    return kCliOk;
}

int TCli::Progi(const QString& plik)
{
    TDaneOsoby dane;
    TOkresyCzasowe okresy;
    if (!Wczytaj(plik, dane, okresy))
        return kCliBladPliku;
    QString tekst;
    for (const TProgStazu& p : StanStazu::Progi(okresy, fMetoda)) {
        if (p.Data)
            tekst += StanStazu::TekstProgu(p) + u'\n';
    }
    Pisz(tekst);
    return kCliOk;
}

int TCli::ProgiCsv(const QStringList& pliki)
{
    const auto wiersz = [](const QStringList& pola) {
        QStringList pole;
        for (const QString& p : pola)
            pole.append(PoleCsv(p));
        return (pole.join(u';') + QStringLiteral("\r\n")).toUtf8();
    };
    Pisz(QByteArrayLiteral("\xEF\xBB\xBF") +
         wiersz({QStringLiteral("Plik"), QStringLiteral("Lata"), QStringLiteral("Data"),
                 QStringLiteral("Prognoza")}));
    int wynik = kCliOk;
    for (const QString& plik : pliki) {
        TDaneOsoby dane;
        TOkresyCzasowe okresy;
        if (!Wczytaj(plik, dane, okresy)) {
            wynik = kCliBladPliku;
            continue;
        }
        QByteArray wiersze;
        for (const TProgStazu& p : StanStazu::Progi(okresy, fMetoda)) {
            wiersze += wiersz({PlikiCli::NazwaPliku(plik), QString::number(p.Lata),
                               p.Data ? Daty::Formatuj(*p.Data) : QString(),
                               p.Prognoza ? QStringLiteral("1") : QStringLiteral("0")});
        }
        Pisz(wiersze);
    }
    return wynik;
}

} // namespace

QString PoleCsv(const QString& Tekst)
{
    QString t = Tekst;
    bool cudzyslow = false;
    if (!t.isEmpty()) {
        const QChar p = t.front();
        if (p == u'=' || p == u'+' || p == u'-' || p == u'@' || p == u'\t' || p == u'\r') {
            t.prepend(u'\'');
            cudzyslow = true;
        }
    }
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        cudzyslow = true;
    if (!cudzyslow)
        return t;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

int UruchomTenvikCli(const QStringList& Argumenty, QIODevice& Wyjscie, QIODevice& Bledy)
{
    return TCli(Wyjscie, Bledy).Uruchom(Argumenty);
}
