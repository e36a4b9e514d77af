// tenvik-cli: its commands and their options, read by QCommandLineParser.
#include "cli/TenvikCli.h"

#include "cli/PlikiCli.h"
#include "cli/RaportCli.h"
#include "core/MainTenvik2kModule.h"
#include "core/PlikRekordu.h"
#include "core/RaportStazu.h"
#include "core/Podsumowanie.h"
#include "core/StanStazu.h"
#include "core/UstawieniaRodzajow.h"
#include "model/Daty.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"
#include "platform/KelvaroUtils.h"
#include "platform/SystemFolder.h"

#include <QCommandLineParser>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kProgram = QStringLiteral("tenvik-cli");

using PlikiCli::NazwaWKomunikacie;
using PlikiCli::Nieczytelny;

// Every option of the program, described once; a command names the ones it
// takes.
struct TOpcjaCli
{
    QCommandLineOption Opcja;
    bool Plik = false; // its value names a file
};

const std::vector<TOpcjaCli>& Opcje()
{
    static const std::vector<TOpcjaCli> opcje = [] {
        const auto opcja = [](const QStringList& nazwy, const QString& wartosc, const QString& opis,
                              bool plik = false) {
            return TOpcjaCli{QCommandLineOption(nazwy, opis, wartosc), plik};
        };
        return std::vector<TOpcjaCli>{
            opcja({"csv"}, {},
                  QStringLiteral("Tabela CSV dla arkusza kalkulacyjnego (UTF-8 ze znacznikiem BOM, "
                                 "separator „;”, wiersze zakończone CR LF) zamiast tekstu; "
                                 "przyjmuje wiele plików.")),
            opcja({"as-of"}, QStringLiteral("DD-MM-RRRR"),
                  QStringLiteral("Staż na podany dzień: okresy zaczęte później pomija się, a "
                                 "trwające dłużej kończą się tego dnia. Wydruk pokazuje wtedy "
                                 "okresy ucięte na tym dniu i wiersz „Stan na dzień”.")),
            opcja({"method"}, QStringLiteral("calendar|anniversary"),
                  QStringLiteral("Sposób liczenia: calendar – pełne miesiące kalendarzowe i dni "
                                 "miesięcy niepełnych, jak w podsumowaniu programu (domyślny "
                                 "dla summary); anniversary – miesiące od rocznic dnia "
                                 "poprzedzającego początek okresu i pozostałe dni, jak liczą "
                                 "sądy (art. 112 KC). Dla milestones i entitlements domyślna "
                                 "jest reguła dat uprawnień z „Ustawień” (klucz Metoda w "
                                 "sekcji [Uprawnienia] pliku „data.ini”), bez niej "
                                 "anniversary.")),
            opcja({"sector"}, QStringLiteral("public|other"),
                  QStringLiteral("Pracodawca: public – jednostka sektora finansów publicznych "
                                 "(okresy z art. 302¹ KP dają prawa od 01-01-2026), other – inny "
                                 "pracodawca (od 01-05-2026). Bez opcji: ustawienie z "
                                 "„data.ini” (sekcja [Pracodawca], klucz Sektor), bez niego "
                                 "other.")),
            opcja({"basis"}, QStringLiteral("main|employment|all"),
                  QStringLiteral("Dni, które liczą progi: main – same okresy zatrudnienia; "
                                 "employment – także okresy doliczane zatrudnienia "
                                 "równoległego; all (domyślna) – także pozostałe okresy "
                                 "doliczane (art. 302¹ KP). Dzień z kilku okresów liczy się "
                                 "raz. Prognoza przedłuża okres tej podstawy, który kończy się "
                                 "najpóźniej.")),
            opcja({"pdf"}, QStringLiteral("WYNIK"),
                  QStringLiteral("Zapisuje wydruk jako PDF (istniejący plik jest zastępowany)."),
                  true),
            opcja({"rtf"}, QStringLiteral("WYNIK"),
                  QStringLiteral("Zapisuje wydruk jako RTF (istniejący plik jest zastępowany)."),
                  true),
            opcja({"template"}, QStringLiteral("SZABLON"),
                  QStringLiteral("Szablon wydruku zamiast „rap.fr3” obok programu."), true),
            opcja({"config"}, QStringLiteral("PLIK"),
                  QStringLiteral("Nazwy rodzajów okresów i ich flagi „Niezaliczany” z podanego "
                                 "pliku zamiast z pliku „data.ini” w folderze konfiguracji "
                                 "programu."),
                  true),
            opcja({"strict"}, {},
                  QStringLiteral("Plik, z którego któryś wiersz został pominięty (nieczytelny, "
                                 "nakładający się na inny) albo przycięty (okres zawarty "
                                 "wykraczający poza swój okres zatrudnienia), liczy się jak "
                                 "nieczytelny: bez wyniku dla niego i z kodem wyjścia 1. Bez tej "
                                 "opcji każdy pominięty lub przycięty wiersz daje ostrzeżenie na "
                                 "standardowym wyjściu błędów.")),
            opcja({"help", "h"}, {},
                  QStringLiteral("Ta pomoc; po nazwie polecenia pomoc tego polecenia.")),
            opcja({"version"}, {}, QStringLiteral("Wersja programu.")),
        };
    }();
    return opcje;
}

// The options every command takes, also before the command's name.
const QStringList kWspolne{QStringLiteral("config"), QStringLiteral("strict"),
                           QStringLiteral("help"), QStringLiteral("version")};

const TOpcjaCli* OpcjaONazwie(const QString& nazwa)
{
    for (const TOpcjaCli& o : Opcje()) {
        if (o.Opcja.names().contains(nazwa))
            return &o;
    }
    return nullptr;
}

// The option an argument names: "--as-of=1" and "-as-of" name "as-of".
QString NazwaOpcji(const QString& argument)
{
    return argument.mid(argument.startsWith(u"--") ? 2 : 1).section(u'=', 0, 0);
}

// "a", "a i b", "a, b i c".
QString Wyliczenie(QStringList nazwy)
{
    const QString ostatnia = nazwy.takeLast();
    return nazwy.isEmpty() ? ostatnia : nazwy.join(QStringLiteral(", ")) + " i " + ostatnia;
}

// An entry of a help list: the label from column 3, the text from column 26,
// wrapped at 80 columns.
QString Punkt(const QString& etykieta, const QString& tekst)
{
    constexpr qsizetype kWciecie = 25;
    constexpr qsizetype kSzerokosc = 80;
    const QString wciecie(kWciecie, u' ');
    QString wynik = QStringLiteral("  ") + etykieta;
    wynik = wynik.size() < kWciecie ? wynik.leftJustified(kWciecie) : wynik + u'\n' + wciecie;
    qsizetype kolumna = kWciecie;
    bool pierwsze = true;
    for (const QString& slowo : tekst.split(u' ', Qt::SkipEmptyParts)) {
        if (!pierwsze && kolumna + 1 + slowo.size() > kSzerokosc) {
            wynik += u'\n' + wciecie;
            kolumna = kWciecie;
        } else if (!pierwsze) {
            wynik += u' ';
            ++kolumna;
        }
        wynik += slowo;
        kolumna += slowo.size();
        pierwsze = false;
    }
    return wynik + u'\n';
}

QString PunktOpcji(const TOpcjaCli& o)
{
    QStringList nazwy;
    for (const QString& n : o.Opcja.names())
        nazwy << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString etykieta = nazwy.join(QStringLiteral(", "));
    if (!o.Opcja.valueName().isEmpty())
        etykieta += u' ' + o.Opcja.valueName();
    return Punkt(etykieta, o.Opcja.description());
}

class TCli;

// A command: its name, its usage lines (after "tenvik-cli "), the entries
// the help gives it, the options it takes besides the common ones, and what
// runs it on the files named.
struct TPolecenieCli
{
    QString Nazwa;
    QStringList Skladnia;
    std::vector<std::pair<QString, QString>> Opis;
    QStringList Opcje;
    int (TCli::*Wykonaj)(const QStringList& Pliki);
    // A check of the options' combination, before any file is read: the
    // usage error, or nothing.
    std::optional<QString> (TCli::*Sprawdz)() const = nullptr;
    // Paints (fonts, a PDF): needs a QGuiApplication.
    bool Rysuje = false;
};

const std::vector<TPolecenieCli>& Polecenia();

const TPolecenieCli* PolecenieONazwie(const QString& nazwa)
{
    for (const TPolecenieCli& p : Polecenia()) {
        if (p.Nazwa == nazwa)
            return &p;
    }
    return nullptr;
}

// Sets the parser up for the options named.
void Przygotuj(QCommandLineParser& parser, const QStringList& nazwy)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const TOpcjaCli& o : Opcje()) {
        if (nazwy.contains(o.Opcja.names().first()))
            parser.addOption(o.Opcja);
    }
}

// Reads the command line up to its command (the first argument that is
// neither an option nor an option's value); the command and what follows it
// come back as the positional arguments.
bool CzytajPoczatek(QCommandLineParser& parser, const QStringList& linia)
{
    QStringList wszystkie;
    for (const TOpcjaCli& o : Opcje())
        wszystkie << o.Opcja.names().first();
    Przygotuj(parser, wszystkie);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    return parser.parse(linia);
}

QString TekstUzycia(const TPolecenieCli* polecenie)
{
    QString t = QStringLiteral("Użycie:\n");
    for (const TPolecenieCli& p : Polecenia()) {
        if (polecenie && polecenie != &p)
            continue;
        for (const QString& s : p.Skladnia)
            t += QStringLiteral("  tenvik-cli ") + s + u'\n';
    }
    if (polecenie) {
        t += QStringLiteral("  tenvik-cli ") + polecenie->Nazwa + QStringLiteral(" --help\n");
    } else {
        t += QStringLiteral("  tenvik-cli POLECENIE --help\n"
                            "  tenvik-cli --help\n"
                            "  tenvik-cli --version\n");
    }
    return t;
}

const QString kStdin = QStringLiteral(
    "Plik „-” to standardowe wejście: rekord jest czytany do końca, tak jak z pliku.\n");

const QString kKodyWyjscia = QStringLiteral(
    "Kod wyjścia: 0 – wykonano; 1 – któregoś pliku nie udało się odczytać (pozostałe\n"
    "pliki zostały przetworzone) albo wyniku nie udało się zapisać; 2 – błędne\n"
    "wywołanie.\n");

// The help of the program (no command) or of one command.
QString TekstPomocy(const TPolecenieCli* polecenie)
{
    QString t;
    if (!polecenie) {
        t = QStringLiteral("tenvik-cli – staż pracy z plików rekordów (.tvk) bez okna programu.\n"
                           "Program czyta pliki; zapisuje tylko wydruk zamówiony poleceniem "
                           "report.\n\n");
    }
    t += TekstUzycia(polecenie);
    t += polecenie ? QStringLiteral("\nPolecenie:\n") : QStringLiteral("\nPolecenia:\n");
    for (const TPolecenieCli& p : Polecenia()) {
        if (polecenie && polecenie != &p)
            continue;
        for (const auto& [co, opis] : p.Opis)
            t += Punkt(co, opis);
    }
    t += QStringLiteral("\nOpcje:\n");
    for (const TOpcjaCli& o : Opcje()) {
        const QString nazwa = o.Opcja.names().first();
        if (!polecenie || polecenie->Opcje.contains(nazwa) || kWspolne.contains(nazwa))
            t += PunktOpcji(o);
    }
    t += Punkt(QStringLiteral("--"), QStringLiteral("Dalsze argumenty są nazwami plików."));
    return t + u'\n' + kStdin + u'\n' + kKodyWyjscia;
}

// The version the program file carries.
QString TekstWersji()
{
    int a, b, c, d;
    GetFileVersionNumbers(QStringLiteral("/proc/self/exe"), a, b, c, d);
    return QStringLiteral("tenvik-cli (KELVARO Tenvik) %1.%2.%3.%4\n").arg(a).arg(b).arg(c).arg(d);
}

// What is wrong with a command line the parser refused, in Polish.
QString Diagnoza(const QCommandLineParser& parser, const QStringList& linia,
                 const TPolecenieCli* polecenie)
{
    // The options stand before "--".
    QStringList argumenty = linia.mid(1);
    argumenty = argumenty.mid(0, argumenty.indexOf(QStringLiteral("--")));
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString nazwa = parser.unknownOptionNames().first();
        QStringList czyje;
        for (const TPolecenieCli& p : Polecenia()) {
            if (polecenie && p.Opcje.contains(nazwa))
                czyje << p.Nazwa;
        }
        if (!czyje.isEmpty()) {
            return (czyje.size() == 1 ? QStringLiteral("opcja --%1 należy do polecenia %2.")
                                      : QStringLiteral("opcja --%1 należy do poleceń %2."))
                .arg(nazwa, Wyliczenie(czyje));
        }
        return QStringLiteral("nieznana opcja „%1%2”.")
            .arg(nazwa.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                 NazwaWKomunikacie(nazwa));
    }
    // An option that takes a value ended the line, or a flag was given one.
    const QString ostatni = argumenty.value(argumenty.size() - 1);
    const TOpcjaCli* o = OpcjaONazwie(NazwaOpcji(ostatni));
    if (o && !ostatni.contains(u'=') && !o->Opcja.valueName().isEmpty()) {
        return QStringLiteral("po %1 brakuje %2.")
            .arg(ostatni, o->Plik ? QStringLiteral("nazwy pliku") : QStringLiteral("wartości"));
    }
    for (const QString& a : argumenty) {
        o = a.startsWith(u'-') && a.contains(u'=') ? OpcjaONazwie(NazwaOpcji(a)) : nullptr;
        if (o && o->Opcja.valueName().isEmpty()) {
            return QStringLiteral("opcja %1 nie przyjmuje wartości.")
                .arg(NazwaWKomunikacie(a.section(u'=', 0, 0)));
        }
    }
    return parser.errorText();
}

class TCli
{
public:
    TCli(QIODevice& wyjscie, QIODevice& bledy, QIODevice* wejscie)
        : fWyjscie(wyjscie), fBledy(bledy), fWejscie(wejscie)
    {
    }

    int Uruchom(const QStringList& argumenty)
    {
        const int wynik = Wykonaj(argumenty);
        if (fBladWyjscia) {
            Blad(QStringLiteral("nie można zapisać wyniku (%1).").arg(fWyjscie.errorString()));
            return kCliBladPliku;
        }
        return wynik;
    }

    // The commands.
    int Podsumowanie(const QStringList& pliki);
    int Okresy(const QStringList& pliki);
    int Progi(const QStringList& pliki);
    int WypiszUprawnienia(const QStringList& pliki);
    int Raport(const QStringList& pliki);
    std::optional<QString> SprawdzProgi() const;
    std::optional<QString> SprawdzRaport() const;

private:
    int Wykonaj(const QStringList& argumenty);

    int BladUzycia(const QString& komunikat)
    {
        Blad(komunikat);
        fBledy.write(TekstUzycia(fPolecenie).toUtf8());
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

    // The value of an option the command takes, when it was given.
    std::optional<QString> Wartosc(const QString& nazwa) const
    {
        if (!fPolecenie || (!fPolecenie->Opcje.contains(nazwa) && !kWspolne.contains(nazwa)) ||
            !fParser.isSet(nazwa))
            return std::nullopt;
        return fParser.value(nazwa);
    }
    bool Jest(const QString& nazwa) const { return Wartosc(nazwa).has_value(); }

    std::optional<QString> CzytajWartosci();
    std::optional<QString> SprawdzPliki(const QStringList& pliki) const;
    bool WczytajUstawienia();
    // Reads one record; reports an unreadable file and returns false.
    bool Wczytaj(const QString& plik, TDaneOsoby& dane, TOkresyCzasowe& okresy,
                 TDoliczane* doliczane = nullptr, TSzkola* szkola = nullptr);

    // The record with its extra lines as of the day asked for.
    TRekordStazu RekordNaDzien(const TOkresyCzasowe& okresy, TDoliczane doliczane) const;
    // A CSV table: the header, then the rows Wiersze gives for each file that
    // reads; a file that does not is reported and the rest go on.
    using TWierszeCsv =
        std::function<QByteArray(const QString& plik, const TDaneOsoby& dane,
                                 TOkresyCzasowe& okresy, const TDoliczane& doliczane)>;
    int Tabela(const QStringList& naglowek, const QStringList& pliki, const TWierszeCsv& wiersze);
    int PodsumowanieCsv(const QStringList& pliki);
    int ProgiCsv(const QStringList& pliki);
    int UprawnieniaCsv(const QStringList& pliki);
    // The entitlements of one record, as of the day asked for or today.
    std::optional<TUprawnienia> UprawnieniaRekordu(const QString& plik, TDaneOsoby& dane);

    QIODevice& fWyjscie;
    QIODevice& fBledy;
    QIODevice* fWejscie;
    const TPolecenieCli* fPolecenie = nullptr;
    QCommandLineParser fParser;
    TUstawieniaRodzajow fUstawienia;
    TSkaleUprawnien fSkale;
    bool fBladWyjscia = false;
    std::optional<TDzien> fNaDzien;
    // The method asked for; without one the summary's arithmetic for the
    // summary and the rule for dates of rights for the thresholds and rights.
    std::optional<TMetodaStazu> fMetoda;
    std::optional<TSektorPracodawcy> fSektor;
    TZasadyUprawnien fZasady;
    TMetodaStazu MetodaPodsumowania() const
    {
        return fMetoda.value_or(TMetodaStazu::msKalendarzowa);
    }
    TMetodaStazu MetodaDat() const { return fMetoda.value_or(fZasady.Metoda); }
    TZasadyUprawnien Zasady() const
    {
        TZasadyUprawnien z = fZasady;
        z.Metoda = MetodaDat();
        if (fSektor)
            z.Sektor = *fSektor;
        return z;
    }
    TPodstawaStazu fPodstawa = TPodstawaStazu::psWszystkie;
};

int TCli::Wykonaj(const QStringList& argumenty)
{
    const QStringList linia = QStringList{kProgram} + argumenty;
    QCommandLineParser poczatek;
    const bool poprawny = CzytajPoczatek(poczatek, linia);
    const QStringList pozycyjne = poczatek.positionalArguments();
    if (!poprawny) {
        fPolecenie = PolecenieONazwie(pozycyjne.value(0)); // for its usage
        return BladUzycia(Diagnoza(poczatek, linia, nullptr));
    }
    if (pozycyjne.isEmpty()) {
        if (poczatek.isSet(QStringLiteral("help")) || poczatek.isSet(QStringLiteral("version"))) {
            Pisz(poczatek.isSet(QStringLiteral("help")) ? TekstPomocy(nullptr) : TekstWersji());
            return kCliOk;
        }
        return BladUzycia(QStringLiteral("nie podano polecenia."));
    }
    fPolecenie = PolecenieONazwie(pozycyjne.first());
    if (!fPolecenie) {
        return BladUzycia(
            QStringLiteral("nieznane polecenie „%1”.").arg(NazwaWKomunikacie(pozycyjne.first())));
    }
    // The command's parser reads the whole line but the command's name, so
    // that options stand on either side of it.
    QStringList reszta = linia;
    reszta.removeAt(linia.size() - pozycyjne.size());
    Przygotuj(fParser, fPolecenie->Opcje + kWspolne);
    if (!fParser.parse(reszta))
        return BladUzycia(Diagnoza(fParser, reszta, fPolecenie));
    if (Jest(QStringLiteral("help")) || Jest(QStringLiteral("version"))) {
        Pisz(Jest(QStringLiteral("help")) ? TekstPomocy(fPolecenie) : TekstWersji());
        return kCliOk;
    }
    if (const auto blad = CzytajWartosci())
        return BladUzycia(*blad);
    QStringList pliki = fParser.positionalArguments();
    if (const auto blad = SprawdzPliki(pliki))
        return BladUzycia(*blad);
    if (fPolecenie->Sprawdz) {
        if (const auto blad = (this->*fPolecenie->Sprawdz)())
            return BladUzycia(*blad);
    }
    if (const qsizetype i = pliki.indexOf(QStringLiteral("-")); i >= 0) {
        if (const auto powod = PlikiCli::WczytajWejscie(fWejscie, pliki[i])) {
            Blad(QStringLiteral("nie można odczytać standardowego wejścia: %1.").arg(*powod));
            return kCliBladPliku;
        }
    }
    if (!WczytajUstawienia())
        return kCliBladPliku;
    return (this->*fPolecenie->Wykonaj)(pliki);
}

std::optional<QString> TCli::CzytajWartosci()
{
    for (const TOpcjaCli& o : Opcje()) {
        const QString nazwa = o.Opcja.names().first();
        const std::optional<QString> w = Wartosc(nazwa);
        if (!w || o.Opcja.valueName().isEmpty())
            continue;
        if (fParser.values(nazwa).size() > 1)
            return QStringLiteral("opcja --%1 podana dwa razy.").arg(nazwa);
        if (o.Plik && w->isEmpty())
            return QStringLiteral("po --%1 brakuje nazwy pliku.").arg(nazwa);
    }
    if (const auto naDzien = Wartosc(QStringLiteral("as-of"))) {
        fNaDzien = Daty::Parsuj(*naDzien);
        if (!fNaDzien) {
            return QStringLiteral("błędna data „%1” po --as-of (oczekiwano DD-MM-RRRR).")
                .arg(NazwaWKomunikacie(*naDzien));
        }
    }
    // A word out of those the option's value name lists ("calendar|anniversary").
    const auto slowo = [this](const QString& nazwa, auto zNazwy, const QString& co,
                              auto& wynik) -> std::optional<QString> {
        const std::optional<QString> w = Wartosc(nazwa);
        if (!w)
            return std::nullopt;
        const auto z = zNazwy(*w);
        if (!z) {
            return QStringLiteral("nieznana %1 „%2” (dozwolone: %3).")
                .arg(co, NazwaWKomunikacie(*w),
                     OpcjaONazwie(nazwa)->Opcja.valueName().replace(u'|', QStringLiteral(", ")));
        }
        wynik = *z;
        return std::nullopt;
    };
    if (auto blad = slowo(QStringLiteral("method"), StanStazu::MetodaZNazwy,
                          QStringLiteral("metoda"), fMetoda))
        return blad;
    if (auto blad = slowo(QStringLiteral("sector"), StanStazu::SektorZNazwy,
                          QStringLiteral("wartość"), fSektor))
        return blad;
    if (auto blad = slowo(QStringLiteral("basis"), StanStazu::PodstawaZNazwy,
                          QStringLiteral("podstawa"), fPodstawa))
        return blad;
    return std::nullopt;
}

std::optional<QString> TCli::SprawdzPliki(const QStringList& pliki) const
{
    if (pliki.isEmpty())
        return QStringLiteral("nie podano pliku.");
    if (pliki.size() > 1 && !Jest(QStringLiteral("csv"))) {
        return fPolecenie->Opcje.contains(QStringLiteral("csv"))
                   ? QStringLiteral("kilka plików wymaga opcji --csv.")
                   : QStringLiteral("polecenie %1 przyjmuje jeden plik.").arg(fPolecenie->Nazwa);
    }
    if (pliki.count(QStringLiteral("-")) > 1)
        return QStringLiteral("standardowe wejście („-”) można przeczytać tylko raz.");
    return std::nullopt;
}

bool TCli::WczytajUstawienia()
{
    QString plik;
    if (const auto config = Wartosc(QStringLiteral("config"))) {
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
    QStringList bledy;
    fSkale = TSkaleUprawnien::Wczytaj(ini, &bledy);
    // Told by the commands that use the scales.
    if (fPolecenie->Nazwa != u"entitlements" && fPolecenie->Nazwa != u"report")
        bledy.clear();
    fZasady = TZasadyUprawnien::Wczytaj(ini, &bledy);
    for (const QString& b : bledy)
        Blad(QStringLiteral("ustawienia „%1”: %2").arg(NazwaWKomunikacie(plik), b));
    return true;
}

bool TCli::Wczytaj(const QString& plik, TDaneOsoby& dane, TOkresyCzasowe& okresy,
                   TDoliczane* doliczane, TSzkola* szkola)
{
    if (const auto powod = Nieczytelny(plik)) {
        BladPliku(plik, *powod);
        return false;
    }
    TPominiete pominiete;
    try {
        pominiete = TPlikRekordu(plik).Wczytaj(dane, okresy, doliczane, szkola);
    } catch (const EIniError& e) {
        // Not a record at all, or gone since the check; named as given.
        Blad(NazwaWKomunikacie(e.Message().replace(plik, PlikiCli::NazwaPliku(plik))));
        return false;
    }
    // An empty file (an empty pipe, an archive member that is missing) is
    // no record with zero seniority.
    if (TIniFile ini(plik);
        !ini.SectionExists(QStringLiteral("Dane")) && !ini.SectionExists(QStringLiteral("Main"))) {
        BladPliku(plik, QStringLiteral("to nie jest plik stażu pracy: jest pusty, nie ma w nim "
                                       "sekcji [Dane] ani [Main]"));
        return false;
    }
    PlikiCli::OstrzezOPominietych(plik, pominiete, fBledy);
    if (!pominiete.isEmpty() && Jest(QStringLiteral("strict"))) {
        Blad(QStringLiteral("plik „%1” nie został wczytany w całości (--strict).")
                 .arg(NazwaWKomunikacie(plik)));
        return false;
    }
    fUstawienia.UstawFlagi(okresy);
    return true;
}

// One CSV line of the fields, CR LF at its end.
QByteArray WierszCsv(const QStringList& pola)
{
    QStringList pole;
    pole.reserve(pola.size());
    for (const QString& p : pola)
        pole.append(PoleCsv(p));
    return (pole.join(u';') + QStringLiteral("\r\n")).toUtf8();
}

// The bases that take extra lines, as the tables add them.
const TPodstawaStazu kPodstawyDoliczanych[] = {TPodstawaStazu::psZatrudnienie,
                                               TPodstawaStazu::psWszystkie};

// The byte-order mark lets a spreadsheet read the file as UTF-8.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

TRekordStazu TCli::RekordNaDzien(const TOkresyCzasowe& okresy, TDoliczane doliczane) const
{
    TRekordStazu rekord = RekordStazu::Z(okresy);
    rekord.Doliczane = std::move(doliczane);
    return RekordStazu::NaDzien(rekord, fNaDzien);
}

int TCli::Tabela(const QStringList& naglowek, const QStringList& pliki, const TWierszeCsv& wiersze)
{
    Pisz(kBom + WierszCsv(naglowek));
    int wynik = kCliOk;
    for (const QString& plik : pliki) {
        TDaneOsoby dane;
        TOkresyCzasowe okresy;
        TDoliczane doliczane;
        if (Wczytaj(plik, dane, okresy, &doliczane))
            Pisz(wiersze(PlikiCli::NazwaPliku(plik), dane, okresy, doliczane));
        else
            wynik = kCliBladPliku;
    }
    return wynik;
}

int TCli::Podsumowanie(const QStringList& pliki)
{
    if (Jest(QStringLiteral("csv")))
        return PodsumowanieCsv(pliki);
    const QString& plik = pliki.first();
    TDaneOsoby dane;
    TOkresyCzasowe okresy;
    TDoliczane doliczane;
    if (!Wczytaj(plik, dane, okresy, &doliczane))
        return kCliBladPliku;
    QStringList wiersze =
        TekstPodsumowania(StanStazu::Oblicz(okresy, fNaDzien, MetodaPodsumowania()), fUstawienia.NazwaA,
                          fUstawienia.NazwaB, fUstawienia.NazwaC);
    wiersze << StanStazu::BlokiDoliczanych(RekordNaDzien(okresy, std::move(doliczane)),
                                           MetodaPodsumowania());
    Pisz(wiersze.join(u'\n') + u'\n');
    return kCliOk;
}

int TCli::PodsumowanieCsv(const QStringList& pliki)
{
    QStringList naglowek{QStringLiteral("Plik"),
                         QStringLiteral("Imię"),
                         QStringLiteral("Nazwisko"),
                         QStringLiteral("PESEL"),
                         QStringLiteral("Identyfikator dodatkowy"),
                         QStringLiteral("Ogółem lat"),
                         QStringLiteral("Ogółem miesięcy"),
                         QStringLiteral("Ogółem dni")};
    // The kinds, then the two bases with the extra lines (after the columns
    // the table had before there were any, so that those keep their places).
    for (const QString& nazwa : {fUstawienia.NazwaA, fUstawienia.NazwaB, fUstawienia.NazwaC,
                                 StanStazu::NazwaPodstawy(kPodstawyDoliczanych[0]),
                                 StanStazu::NazwaPodstawy(kPodstawyDoliczanych[1])}) {
        naglowek << nazwa + QStringLiteral(" lat") << nazwa + QStringLiteral(" miesięcy")
                 << nazwa + QStringLiteral(" dni");
    }
    return Tabela(naglowek, pliki,
                  [this](const QString& plik, const TDaneOsoby& dane, TOkresyCzasowe& okresy,
                         const TDoliczane& doliczane) {
                      const TStazRekordu s =
                          StanStazu::Oblicz(okresy, fNaDzien, MetodaPodsumowania());
                      const TRekordStazu rekord = RekordNaDzien(okresy, doliczane);
                      QStringList pola{plik, dane.Imie, dane.Nazwisko, dane.Pesel, dane.Identyf};
                      for (const TLataMiesiaceDni& l :
                           {s.Ogolem, s.A, s.B, s.C,
                            StanStazu::SumaPodstawy(rekord, kPodstawyDoliczanych[0],
                                                    MetodaPodsumowania()),
                            StanStazu::SumaPodstawy(rekord, kPodstawyDoliczanych[1],
                                                    MetodaPodsumowania())}) {
                          pola << QString::number(l.Lat) << QString::number(l.Miesiecy)
                               << QString::number(l.Dni);
                      }
                      return WierszCsv(pola);
                  });
}

int TCli::Okresy(const QStringList& pliki)
{
    TDaneOsoby dane;
    TOkresyCzasowe okresy;
    TDoliczane doliczane;
    if (!Wczytaj(pliki.first(), dane, okresy, &doliczane))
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
    // The extra lines in date order, under a heading of their own.
    std::stable_sort(doliczane.begin(), doliczane.end(),
                     [](const TOkresDoliczany& a, const TOkresDoliczany& b) {
                         return std::pair(a.Od, a.Do) < std::pair(b.Od, b.Do);
                     });
    if (!doliczane.empty())
        tekst += QStringLiteral("Okresy doliczane\n");
    for (const TOkresDoliczany& d : doliczane) {
        tekst += Daty::Formatuj(d.Od) + QStringLiteral(" - ") + Daty::Formatuj(d.Do) + u' ' +
                 RekordStazu::NazwaRodzajuDoliczanego(d.Rodzaj);
        if (!d.Platnik.isEmpty())
            tekst += QStringLiteral("; płatnik: ") + d.Platnik;
        tekst += u'\n';
    }
    Pisz(tekst);
    return kCliOk;
}

int TCli::Progi(const QStringList& pliki)
{
    if (Jest(QStringLiteral("csv")))
        return ProgiCsv(pliki);
    TDaneOsoby dane;
    TOkresyCzasowe okresy;
    TDoliczane doliczane;
    if (!Wczytaj(pliki.first(), dane, okresy, &doliczane))
        return kCliBladPliku;
    QString tekst;
    for (const TProgStazu& p : StanStazu::Progi(okresy, doliczane, MetodaDat(), fPodstawa)) {
        if (p.Data)
            tekst += StanStazu::TekstProgu(p) + u'\n';
    }
    Pisz(tekst);
    return kCliOk;
}

int TCli::ProgiCsv(const QStringList& pliki)
{
    // The employment periods alone, then the two bases with the extra lines
    // (after the columns the table had before there were any).
    QStringList naglowek{QStringLiteral("Plik"), QStringLiteral("Lata"), QStringLiteral("Data"),
                         QStringLiteral("Prognoza")};
    for (const TPodstawaStazu p : kPodstawyDoliczanych) {
        naglowek << StanStazu::NazwaPodstawy(p) + QStringLiteral(" data")
                 << StanStazu::NazwaPodstawy(p) + QStringLiteral(" prognoza");
    }
    naglowek << QStringLiteral("Reguła dat");
    return Tabela(
        naglowek, pliki,
        [this](const QString& plik, const TDaneOsoby&, TOkresyCzasowe& okresy,
               const TDoliczane& doliczane) {
            std::vector<std::vector<TProgStazu>> progi;
            for (const TPodstawaStazu p :
                 {TPodstawaStazu::psGlowna, kPodstawyDoliczanych[0], kPodstawyDoliczanych[1]})
                progi.push_back(StanStazu::Progi(okresy, doliczane, MetodaDat(), p));
            QByteArray wiersze;
            for (std::size_t i = 0; i < progi[0].size(); ++i) {
                QStringList pola{plik, QString::number(progi[0][i].Lata)};
                for (const std::vector<TProgStazu>& podstawa : progi) {
                    const TProgStazu& p = podstawa[i];
                    pola << (p.Data ? Daty::Formatuj(*p.Data) : QString())
                         << (p.Prognoza ? QStringLiteral("1") : QStringLiteral("0"));
                }
                pola << TZasadyUprawnien::NazwaMetody(MetodaDat());
                wiersze += WierszCsv(pola);
            }
            return wiersze;
        });
}

std::optional<QString> TCli::SprawdzProgi() const
{
    if (Jest(QStringLiteral("basis")) && Jest(QStringLiteral("csv"))) {
        return QStringLiteral("opcja --basis nie łączy się z --csv: tabela podaje progi każdej "
                              "podstawy.");
    }
    return std::nullopt;
}

std::optional<TUprawnienia> TCli::UprawnieniaRekordu(const QString& plik, TDaneOsoby& dane)
{
    TOkresyCzasowe okresy;
    TDoliczane doliczane;
    TSzkola szkola;
    if (!Wczytaj(plik, dane, okresy, &doliczane, &szkola))
        return std::nullopt;
    TRekordStazu rekord = RekordStazu::Z(okresy);
    rekord.Doliczane = std::move(doliczane);
    return Uprawnienia::Oblicz(rekord, szkola, fNaDzien.value_or(Daty::Dzisiaj()), Zasady(),
                               fSkale);
}

int TCli::WypiszUprawnienia(const QStringList& pliki)
{
    if (Jest(QStringLiteral("csv")))
        return UprawnieniaCsv(pliki);
    TDaneOsoby dane;
    const std::optional<TUprawnienia> u = UprawnieniaRekordu(pliki.first(), dane);
    if (!u)
        return kCliBladPliku;
    Pisz(StanStazu::WierszeUprawnien(*u).join(u'\n') + u'\n');
    return kCliOk;
}

int TCli::UprawnieniaCsv(const QStringList& pliki)
{
    Pisz(kBom + WierszCsv({QStringLiteral("Plik"),
                           QStringLiteral("Imię"),
                           QStringLiteral("Nazwisko"),
                           QStringLiteral("PESEL"),
                           QStringLiteral("Identyfikator dodatkowy"),
                           QStringLiteral("Staż urlopowy lat"),
                           QStringLiteral("Staż urlopowy miesięcy"),
                           QStringLiteral("Staż urlopowy dni"),
                           QStringLiteral("Wymiar urlopu"),
                           QStringLiteral("Urlop uzupełniający"),
                           QStringLiteral("Wymiar 26 dni od"),
                           QStringLiteral("Wymiar 26 dni prognoza"),
                           QStringLiteral("Dodatek %"),
                           QStringLiteral("Następny próg dodatku %"),
                           QStringLiteral("Następny próg dodatku od"),
                           QStringLiteral("Następny próg dodatku prognoza"),
                           QStringLiteral("Nagroda jubileuszowa lat"),
                           QStringLiteral("Nagroda jubileuszowa od"),
                           QStringLiteral("Nagroda jubileuszowa prognoza"),
                           QStringLiteral("Nagroda jubileuszowa %"),
                           QStringLiteral("Próg przekroczony po doliczeniu okresów"),
                           QStringLiteral("Nagroda jubileuszowa należna lat"),
                           QStringLiteral("Nagroda jubileuszowa należna od"),
                           QStringLiteral("Nagroda jubileuszowa należna %"),
                           QStringLiteral("Okresy pominięte po terminie"),
                           QStringLiteral("Podstawa uprawnień"),
                           QStringLiteral("Reguła dat")}));
    const auto dzien = [](const std::optional<TDzien>& d) {
        return d ? Daty::Formatuj(*d) : QString();
    };
    const auto flaga = [](bool tak) { return tak ? QStringLiteral("1") : QStringLiteral("0"); };
    int wynik = kCliOk;
    for (const QString& plik : pliki) {
        TDaneOsoby dane;
        const std::optional<TUprawnienia> u = UprawnieniaRekordu(plik, dane);
        if (!u) {
            wynik = kCliBladPliku;
            continue;
        }
        const auto liczba = [](const std::optional<int>& v) {
            return v ? QString::number(*v) : QString();
        };
        Pisz(WierszCsv({PlikiCli::NazwaPliku(plik), dane.Imie, dane.Nazwisko, dane.Pesel,
                        dane.Identyf, QString::number(u->StazUrlopowy.Lat),
                        QString::number(u->StazUrlopowy.Miesiecy),
                        QString::number(u->StazUrlopowy.Dni), QString::number(u->WymiarUrlopu),
                        u->Uzupelniajacy ? QStringLiteral("6") : QStringLiteral("0"),
                        dzien(u->Dzien26.Data), flaga(u->Dzien26.Prognoza),
                        QString::number(u->Dodatek), liczba(u->NastepnyDodatek),
                        dzien(u->WyplataDodatku), flaga(u->NastepnyDodatek && u->ProgDodatku.Prognoza),
                        liczba(u->Nagroda ? std::optional(u->Nagroda->Lata) : std::nullopt),
                        dzien(u->Nagroda ? u->ProgNagrody.Data : std::nullopt),
                        flaga(u->Nagroda && u->ProgNagrody.Prognoza),
                        liczba(u->Nagroda ? std::optional(u->Nagroda->Procent) : std::nullopt),
                        flaga(u->ProgPrzekroczony),
                        liczba(u->NagrodaNalezna ? std::optional(u->NagrodaNalezna->Lata)
                                                 : std::nullopt),
                        dzien(u->NagrodaNalezna ? std::optional(u->DzienNaleznej) : std::nullopt),
                        liczba(u->NagrodaNalezna ? std::optional(u->NagrodaNalezna->Procent)
                                                 : std::nullopt),
                        QString::number(u->PoTerminie.size()),
                        u->Podstawa == TPodstawaStazu::psWszystkie
                            ? QStringLiteral("wszystkie okresy")
                            : QStringLiteral("bez okresów z art. 302¹ KP"),
                        TZasadyUprawnien::NazwaMetody(u->Zasady.Metoda)}));
    }
    return wynik;
}

std::optional<QString> TCli::SprawdzRaport() const
{
    const auto pdf = Wartosc(QStringLiteral("pdf"));
    const auto rtf = Wartosc(QStringLiteral("rtf"));
    if (bool(pdf) == bool(rtf))
        return QStringLiteral("podaj dokładnie jedną z opcji --pdf i --rtf.");
    if ((pdf ? *pdf : *rtf) == u"-") {
        return QStringLiteral("wydruk nie trafia na standardowe wyjście: podaj nazwę pliku po "
                              "--%1.")
            .arg(pdf ? QStringLiteral("pdf") : QStringLiteral("rtf"));
    }
    // The printout written over the record (or the template, or the
    // settings) would destroy what it is made from.
    const QString wynik = pdf ? *pdf : *rtf;
    QStringList wejscia = fParser.positionalArguments();
    for (const QString& opcja : {QStringLiteral("template"), QStringLiteral("config")}) {
        if (const auto w = Wartosc(opcja))
            wejscia << *w;
    }
    for (const QString& wejscie : wejscia) {
        if (wejscie != u"-" && TenSamPlik(wejscie, wynik)) {
            return QStringLiteral("wydruk „%1” zastąpiłby plik wejściowy „%2”: podaj inną nazwę "
                                  "po --%3.")
                .arg(NazwaWKomunikacie(wynik), NazwaWKomunikacie(wejscie),
                     pdf ? QStringLiteral("pdf") : QStringLiteral("rtf"));
        }
    }
    return std::nullopt;
}

int TCli::Raport(const QStringList& pliki)
{
    TDaneOsoby osoba;
    TOkresyCzasowe okresy;
    TDoliczane doliczane;
    TSzkola szkola;
    if (!Wczytaj(pliki.first(), osoba, okresy, &doliczane, &szkola))
        return kCliBladPliku;
    TZamowienieRaportu zamowienie;
    zamowienie.Doliczane = doliczane;
    // The entitlements, as the program prints them: for a record with a
    // school or extra lines, as of the page's day.
    if (szkola || !doliczane.empty()) {
        TRekordStazu rekord = RekordStazu::Z(okresy);
        rekord.Doliczane = std::move(doliczane);
        const TDzien dzien = DzienRaportu(okresy, fNaDzien);
        zamowienie.Uprawnienia = StanStazu::WierszeUprawnien(
            Uprawnienia::Oblicz(rekord, szkola, dzien, Zasady(), fSkale));
        zamowienie.UprawnieniaNaDzien = Daty::Formatuj(dzien);
    }
    zamowienie.Pdf = Jest(QStringLiteral("pdf"));
    zamowienie.Wynik = *Wartosc(zamowienie.Pdf ? QStringLiteral("pdf") : QStringLiteral("rtf"));
    zamowienie.Szablon = Wartosc(QStringLiteral("template")).value_or(QString());
    zamowienie.NaDzien = fNaDzien;
    QStringList ostrzezenia;
    QString komunikat;
    const bool ok = ZapiszRaport(zamowienie, osoba, okresy, fUstawienia, ostrzezenia, komunikat);
    for (const QString& o : ostrzezenia)
        Blad(QStringLiteral("szablon wydruku: ") + o);
    if (!ok) {
        Blad(NazwaWKomunikacie(komunikat));
        return kCliBladPliku;
    }
    return kCliOk;
}

const std::vector<TPolecenieCli>& Polecenia()
{
    static const std::vector<TPolecenieCli> polecenia{
        {QStringLiteral("summary"),
         {QStringLiteral("[--config PLIK] [--strict] summary [--as-of DD-MM-RRRR]\n"
                         "        [--method calendar|anniversary] PLIK"),
          QStringLiteral("[--config PLIK] summary --csv [--as-of DD-MM-RRRR] [--method ...]\n"
                         "        PLIK...")},
         {{QStringLiteral("summary PLIK"),
           QStringLiteral("Podsumowanie stażu w dziewięciu wierszach, jak na zakładce "
                          "„Podsumowanie”: staż ogółem, potem staż rodzajów okresów A, B i C "
                          "(lata, miesiące, dni). Gdy rekord ma okresy doliczane, dochodzą dwa "
                          "bloki: „Zatrudnienie z okresami równoległymi” i „Łącznie z okresami "
                          "z art. 302¹ KP”.")},
          {QStringLiteral("summary --csv PLIK..."),
           QStringLiteral("Tabela CSV dla arkusza kalkulacyjnego (UTF-8 ze znacznikiem BOM, "
                          "separator „;”): wiersz nagłówka, potem po jednym wierszu na plik: "
                          "plik, imię, nazwisko, PESEL, identyfikator dodatkowy oraz lata, "
                          "miesiące i dni stażu ogółem i rodzajów A, B, C, a za nimi staż z "
                          "okresami równoległymi i łącznie z okresami z art. 302¹ KP.")}},
         {QStringLiteral("as-of"), QStringLiteral("method"), QStringLiteral("csv")},
         &TCli::Podsumowanie},
        {QStringLiteral("milestones"),
         {QStringLiteral("[--config PLIK] milestones [--basis main|employment|all]\n"
                         "        [--method ...] PLIK"),
          QStringLiteral("[--config PLIK] milestones --csv [--method ...] PLIK...")},
         {{QStringLiteral("milestones PLIK"),
           QStringLiteral("Progi stażu: 10 lat oraz 20, 25, 30, 35, 40 i 45 lat "
                          "(nagrody jubileuszowe), po jednym w wierszu: „N lat: DD-MM-RRRR”, z "
                          "dopiskiem „(prognoza)”, gdy próg wypada po końcu ostatniego okresu "
                          "(przy założeniu, że ten okres trwa dalej). Próg, którego nie da się "
                          "osiągnąć, jest pomijany. Progi liczą dni podstawy z --basis (domyślnie "
                          "all: z okresami doliczanymi).")},
          {QStringLiteral("milestones --csv PLIK..."),
           QStringLiteral("Tabela CSV: plik, próg w latach, data (pusta, gdy brak) i 1 dla "
                          "prognozy, 0 w przeciwnym razie – z samych okresów zatrudnienia; za "
                          "nimi data i prognoza z okresami równoległymi oraz łącznie z okresami "
                          "z art. 302¹ KP; po wierszu na każdy próg każdego pliku.")}},
         {QStringLiteral("basis"), QStringLiteral("method"), QStringLiteral("csv")},
         &TCli::Progi,
         &TCli::SprawdzProgi},
        {QStringLiteral("entitlements"),
         {QStringLiteral("[--config PLIK] [--strict] entitlements [--as-of DD-MM-RRRR]\n"
                         "        [--method calendar|anniversary] [--sector public|other] [--csv]\n"
                         "        PLIK...")},
         {{QStringLiteral("entitlements PLIK"),
           QStringLiteral("Uprawnienia ze stażu na dzień --as-of (bez niej: na dziś): staż "
                          "urlopowy z latami zaliczonymi za szkołę z sekcji [Wyksztalcenie] "
                          "(art. 155 § 1 KP; klucz Poziom: 1 zasadnicza (branżowa) szkoła "
                          "zawodowa, 2 średnia szkoła zawodowa, 6 średnia szkoła zawodowa dla "
                          "absolwentów zasadniczych (branżowych) szkół zawodowych, 3 średnia "
                          "szkoła ogólnokształcąca, 4 szkoła policealna, 5 szkoła wyższa) albo z "
                          "pracą w czasie nauki, gdy jest korzystniejsza (art. 155 § 2 KP), "
                          "wymiar urlopu (20 albo 26 dni) i dzień, od którego przysługuje 26 dni; "
                          "dodatek za wieloletnią pracę w procentach i jego następny próg z "
                          "dniem, od którego jest wypłacany; następna nagroda jubileuszowa z "
                          "dniem i procentem. „(prognoza)” oznacza próg osiągany dopiero po "
                          "końcu ostatniego okresu, przy założeniu, że ten okres trwa dalej; "
                          "wiersz bez dnia jest pomijany. Okresy z art. 302¹ KP dają prawa nie "
                          "wcześniej niż od 01-01-2026 (--sector public) albo 01-05-2026 (inny "
                          "pracodawca); nagrodę, którą ten dzień uczynił należną, podaje wiersz "
                          "„Nagroda jubileuszowa należna”. Na końcu podstawa, pracodawca i reguła "
                          "dat. Skale dodatku i nagród można zmienić w pliku „data.ini” (sekcje "
                          "[Dodatek] i [Nagrody]).")},
          {QStringLiteral("entitlements --csv PLIK..."),
           QStringLiteral("Tabela CSV: po jednym wierszu na plik z tymi samymi danymi; daty "
                          "puste, gdy ich brak, prognoza i próg przekroczony jako 1 albo 0.")}},
         {QStringLiteral("as-of"), QStringLiteral("method"), QStringLiteral("sector"),
          QStringLiteral("csv")},
         &TCli::WypiszUprawnienia},
        {QStringLiteral("periods"),
         {QStringLiteral("[--config PLIK] periods PLIK")},
         {{QStringLiteral("periods PLIK"),
           QStringLiteral("Okresy zatrudnienia, po jednym w wierszu: daty od i do oraz Lat, "
                          "Miesiecy (pełne miesiące okresu), DniPrzed (dni niepełnego "
                          "pierwszego miesiąca), DniPo (dni niepełnego ostatniego miesiąca) i "
                          "Dni (ich suma); pod każdym, z wcięciem, jego okresy zawarte: daty i "
                          "rodzaj. Za nimi, pod wierszem „Okresy doliczane”, okresy doliczane "
                          "w kolejności dat: daty od i do, rodzaj i „; płatnik: ” z nazwą "
                          "płatnika, gdy jest podana.")}},
         {},
         &TCli::Okresy},
        {QStringLiteral("report"),
         {QStringLiteral("report PLIK (--pdf WYNIK | --rtf WYNIK) [--as-of DD-MM-RRRR]\n"
                         "        [--template SZABLON] [--config PLIK]")},
         {{QStringLiteral("report PLIK"),
           QStringLiteral("Wydruk stażu (szablon „rap.fr3”) zapisany do pliku PDF (--pdf WYNIK) "
                          "albo RTF (--rtf WYNIK), tak jak z okna „Podgląd wydruku”; niczego "
                          "nie wypisuje.")}},
         {QStringLiteral("pdf"), QStringLiteral("rtf"), QStringLiteral("as-of"),
          QStringLiteral("sector"), QStringLiteral("template")},
         &TCli::Raport,
         &TCli::SprawdzRaport,
         true},
    };
    return polecenia;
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

int UruchomTenvikCli(const QStringList& Argumenty, QIODevice& Wyjscie, QIODevice& Bledy,
                     QIODevice* Wejscie)
{
    return TCli(Wyjscie, Bledy, Wejscie).Uruchom(Argumenty);
}

bool PolecenieRysuje(const QStringList& Argumenty)
{
    QCommandLineParser parser;
    if (!CzytajPoczatek(parser, QStringList{kProgram} + Argumenty) ||
        parser.positionalArguments().isEmpty())
        return false;
    const TPolecenieCli* p = PolecenieONazwie(parser.positionalArguments().first());
    return p && p->Rysuje;
}
