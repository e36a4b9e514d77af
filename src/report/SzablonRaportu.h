// A report template as read from a .fr3 file: pages, bands and the objects
// on them, with every number already in 96-dpi pixels (paper in millimetres).
// Plain data over QtCore only, so the reader can be fuzzed on its own.
#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace Raport {

// A colour after decoding the template's BGR integer; Brak is "no colour"
// (transparent fill, no frame).
struct TKolor
{
    std::uint8_t R = 0, G = 0, B = 0;
    bool Brak = false;
    bool operator==(const TKolor&) const = default;
};

// One piece of a memo's text: printed as it stands, or an expression in
// square brackets evaluated at layout.
struct TFragment
{
    enum TRodzaj : std::uint8_t
    {
        Tekst,       // literal text
        Zmienna,     // [Name] or [ds."Name"]: asked of the value callback
        Strona,      // [Page#]
        LiczbaStron, // [TotalPages#]
        Data,        // [Date]
        Czas,        // [Time]
        NumerWiersza // [Line#]: the row number within its data band
    };
    TRodzaj Rodzaj = Tekst;
    QString Wartosc; // the literal, or the variable name
};

enum class TWyrownanieH : std::uint8_t
{
    Lewo,
    Prawo,
    Srodek,
    Blok
};
enum class TWyrownanieV : std::uint8_t
{
    Gora,
    Dol,
    Srodek
};

// Font.Style bits and Frame.Typ bits as the template writes them.
inline constexpr int kStylPogrubiona = 1, kStylKursywa = 2, kStylPodkreslona = 4,
                     kStylPrzekreslona = 8;
inline constexpr int kRamkaLewa = 1, kRamkaPrawa = 2, kRamkaGorna = 4, kRamkaDolna = 8;

struct TCzcionka
{
    QString Nazwa = QStringLiteral("Arial");
    int Wysokosc = 13; // pixels at 96 dpi (the template stores it negated)
    int Styl = 0;
    TKolor Kolor;
    bool operator==(const TCzcionka&) const = default;
};

// Number formatting of expression values ("%2.2f", "%d"); empty: as is.
struct TFormat
{
    QString Wzor;
    QChar SeparatorDziesietny = u',';
};

struct TObiekt
{
    enum TRodzaj : std::uint8_t
    {
        Memo,
        Linia,
        Figura
    };
    enum TKsztalt : std::uint8_t
    {
        Prostokat,
        ZaokraglonyProstokat,
        Elipsa,
        Trojkat,
        Przekatna1,
        Przekatna2
    };
    TRodzaj Rodzaj = Memo;
    QString Nazwa;
    double Lewo = 0, Gora = 0, Szerokosc = 0, Wysokosc = 0; // relative to the band
    QList<TFragment> Fragmenty;                             // memo text
    bool MaWyrazenia = false;                               // any fragment but Tekst
    TWyrownanieH WyrownanieH = TWyrownanieH::Lewo;
    TWyrownanieV WyrownanieV = TWyrownanieV::Gora;
    bool Zawijanie = true;
    double OdstepX = 2, OdstepY = 1, OdstepWierszy = 2;
    TCzcionka Czcionka;
    int Ramka = 0; // kRamka* bits
    double GruboscRamki = 1;
    TKolor KolorRamki;
    TKolor Tlo{0, 0, 0, true};
    TKsztalt Ksztalt = Prostokat;
    TFormat Format;
};

enum class TRodzajPasma : std::uint8_t
{
    TytulRaportu,    // TfrxReportTitle
    NaglowekStrony,  // TfrxPageHeader
    NaglowekKolumn,  // TfrxColumnHeader
    Naglowek,        // TfrxHeader
    DaneGlowne,      // TfrxMasterData
    DaneSzczegolowe, // TfrxDetailData
    Stopka,          // TfrxFooter
    Podsumowanie,    // TfrxReportSummary
    StopkaStrony,    // TfrxPageFooter
    Dziecko          // TfrxChild
};

struct TPasmo
{
    TRodzajPasma Rodzaj = TRodzajPasma::DaneGlowne;
    QString Nazwa;
    double Gora = 0; // position in the designer: decides the order of bands
    double Wysokosc = 0;
    QString ZbiorDanych;   // DataSetName, else DataSet
    int LiczbaWierszy = 1; // RowCount of a band without a data set
    bool NowaStrona = false;
    bool RazemZeSzczegolami = false; // KeepTogether
    bool Dzielenie = false;          // AllowSplit
    bool PowtarzajNaStronie = false; // ReprintOnNewPage (headers)
    bool NaPierwszejStronie = true;  // PrintOnFirstPage (page header/footer)
    bool Widoczne = true;
    QString Dziecko; // name of the TfrxChild printed right after this band
    QList<TObiekt> Obiekty;
};

struct TStronaSzablonu
{
    double SzerokoscMm = 210, WysokoscMm = 297;
    double MarginesLewyMm = 10, MarginesGornyMm = 10, MarginesPrawyMm = 10, MarginesDolnyMm = 10;
    bool TytulPrzedNaglowkiem = true;
    QList<TPasmo> Pasma; // in the order of Gora
};

// How the preview first shows the pages (PreviewOptions of the template).
enum class TPowiekszeniePodgladu : std::uint8_t
{
    Procent,
    CalaStrona,
    SzerokoscStrony
};

struct TSzablonRaportu
{
    QList<TStronaSzablonu> Strony;
    // PreviewOptions.ZoomMode and PreviewOptions.Zoom (1 is 100%).
    TPowiekszeniePodgladu Powiekszenie = TPowiekszeniePodgladu::SzerokoscStrony;
    double Procent = 100;
};

// Splits a memo text into literals and bracket expressions.
QList<TFragment> RozbierzTekst(const QString& Tekst);

// A number as the template writes it: "," or "." as the decimal separator.
// Gives Domyslna for anything else, and clamps to +-Granica.
double LiczbaSzablonu(QStringView Tekst, double Domyslna, double Granica = 1e6);

// A colour as the template writes it: a BGR integer, a negative system
// colour, clNone (536870911) or a name such as "clWhite".
TKolor KolorSzablonu(QStringView Tekst, TKolor Domyslny);

// Reads the subset of the .fr3 XML format that list reports use. Anything
// else is skipped with a warning (kept in Ostrzezenia(), and written to
// stderr when WypisujOstrzezenia is on).
class TCzytnikSzablonu
{
public:
    bool Czytaj(QIODevice& Plik, TSzablonRaportu& Wynik);
    // A missing, unreadable or non-XML file is an error naming the file.
    bool CzytajPlik(const QString& NazwaPliku, TSzablonRaportu& Wynik);

    QString errorString() const { return FBlad; }
    const QStringList& Ostrzezenia() const { return FOstrzezenia; }
    bool WypisujOstrzezenia = true;

private:
    void Ostrzez(const QString& Tekst);

    QString FBlad;
    QStringList FOstrzezenia;
};

} // namespace Raport
