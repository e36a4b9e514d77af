// The .fr3 template reader.
#include "report/SzablonRaportu.h"

#include "platform/PowodBledu.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace Raport {

namespace {

bool RowneBezWielkosci(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Turns the text between two brackets into one fragment: a built-in value if the whole name
// matches, otherwise a variable. Nothing is calculated or rejected here, so an expression that is
// not understood becomes a variable named by its full text.
TFragment Wyrazenie(QStringView tresc)
{
    QStringView t = tresc.trimmed();
    // Takes off one pair of angle brackets, so "<Page#>" and "Page#" mean the same. The size test
    // comes first because front() and back() must not be called on an empty view.
    if (t.size() >= 2 && t.front() == u'<' && t.back() == u'>')
        t = t.sliced(1, t.size() - 2).trimmed();
    struct TWbudowana
    {
        const char16_t* Nazwa;
        TFragment::TRodzaj Rodzaj;
    };
    static const TWbudowana wbudowane[] = {
        {u"Page#", TFragment::Strona},
        {u"Page", TFragment::Strona},
        {u"TotalPages#", TFragment::LiczbaStron},
        {u"TotalPages", TFragment::LiczbaStron},
        {u"Date", TFragment::Data},
        {u"Time", TFragment::Czas},
        {u"Line#", TFragment::NumerWiersza},
        {u"Line", TFragment::NumerWiersza},
    };
    // Names are compared whole and without regard to case: "PAGE" is the page number, while
    // "Pages" falls through and becomes a variable.
    for (const TWbudowana& w : wbudowane) {
        if (RowneBezWielkosci(t, QStringView(w.Nazwa)))
            return {w.Rodzaj, {}};
    }
    // ds."Name" and ds.Name name the variable Name.
    const qsizetype kropka = t.indexOf(u'.');
    // A dot in first place has no data set name before it, so that text is kept whole.
    if (kropka > 0) {
        QStringView pole = t.sliced(kropka + 1).trimmed();
        if (pole.size() >= 2 && pole.front() == u'"' && pole.back() == u'"')
            pole = pole.sliced(1, pole.size() - 2);
        // The part before the first dot must look like a plain name. Zbior."Cena" gives the
        // variable Cena, but in "Suma(a.b)" the part "Suma(a" contains a bracket, so the whole
        // text is kept.
        bool nazwa = !pole.isEmpty();
        for (QChar c : t.first(kropka))
            nazwa = nazwa && (c.isLetterOrNumber() || c == u'_');
        if (nazwa)
            return {TFragment::Zmienna, pole.toString()};
    }
    return {TFragment::Zmienna, t.toString()};
}

} // namespace

// Cuts a text into literals and bracketed expressions in their order. "Strona [Page] z
// [TotalPages]" gives the literal "Strona ", the page number, the literal " z " and the page
// count. Plain characters gather in one literal until an expression comes, so no empty literals
// and no two adjacent ones are produced.
QList<TFragment> RozbierzTekst(const QString& Tekst)
{
    QList<TFragment> wynik;
    QString literal;
    const auto dodajLiteral = [&] {
        if (!literal.isEmpty())
            wynik.append({TFragment::Tekst, literal});
        literal.clear();
    };
    qsizetype i = 0;
    const qsizetype n = Tekst.size();
    while (i < n) {
        const QChar c = Tekst[i];
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // The matching bracket, counting nested ones.
        qsizetype j = i + 1;
        int glebokosc = 1;
        // Stops with j on the bracket that closes the one at i, or with j == n if there is none.
        // In "[a[1]]" the depth rises to 2, so the first closing bracket does not end the
        // expression.
        for (; j < n; ++j) {
            if (Tekst[j] == u'[')
                ++glebokosc;
            else if (Tekst[j] == u']' && --glebokosc == 0)
                break;
        }
        if (j >= n || j == i + 1) { // unclosed or empty: printed as it stands
            // Just the opening bracket is taken as text and the scan goes on right behind it, so a
            // complete expression further on is still found: "[a [Date]" gives the literal "[a "
            // and then the date.
            literal += c;
            ++i;
            continue;
        }
        // The text gathered so far must go out before the expression, or the fragments would
        // change places.
        dodajLiteral();
        wynik.append(Wyrazenie(QStringView(Tekst).sliced(i + 1, j - i - 1)));
        i = j + 1;
    }
    dodajLiteral();
    return wynik;
}

// Reads a number with either a comma or a dot as the decimal sign, so "12,5" is 12.5. Empty or
// unreadable text gives Domyslna, which is returned as it is, without the limit.
double LiczbaSzablonu(QStringView Tekst, double Domyslna, double Granica)
{
    QString t = Tekst.trimmed().toString();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return Domyslna;
    return std::clamp(v, -Granica, Granica);
}

// Reads a colour given as a name, as hexadecimal after "$", or as a decimal number. Numbers hold
// blue in the high byte and red in the low one, so "$0000FF" and "255" are both red. A name
// outside the table fails as a number too and gives Domyslny.
TKolor KolorSzablonu(QStringView Tekst, TKolor Domyslny)
{
    const QStringView t = Tekst.trimmed();
    struct TNazwany
    {
        const char16_t* Nazwa;
        std::uint32_t Bgr;
    };
    static const TNazwany nazwy[] = {
        {u"clBlack", 0x000000},   {u"clMaroon", 0x000080},  {u"clGreen", 0x008000},
        {u"clOlive", 0x008080},   {u"clNavy", 0x800000},    {u"clPurple", 0x800080},
        {u"clTeal", 0x808000},    {u"clGray", 0x808080},    {u"clSilver", 0xC0C0C0},
        {u"clRed", 0x0000FF},     {u"clLime", 0x00FF00},    {u"clYellow", 0x00FFFF},
        {u"clBlue", 0xFF0000},    {u"clFuchsia", 0xFF00FF}, {u"clAqua", 0xFFFF00},
        {u"clWhite", 0xFFFFFF},   {u"clWindow", 0xFFFFFF},  {u"clWindowText", 0x000000},
        {u"clBtnFace", 0xF0F0F0}, {u"clInfoBk", 0xE1FFFF},
    };
    // 64 bits hold both ways of writing a system colour: "$FF000005" is read as 4278190085 and
    // "-16777211" as a negative number, and both end in the low byte 5.
    std::int64_t wartosc = 0;
    bool ok = false;
    if (RowneBezWielkosci(t, u"clNone") || RowneBezWielkosci(t, u"clDefault"))
        return {0, 0, 0, true};
    for (const TNazwany& n : nazwy) {
        if (RowneBezWielkosci(t, QStringView(n.Nazwa))) {
            wartosc = n.Bgr;
            ok = true;
        }
    }
    if (!ok && t.startsWith(u'$'))
        wartosc = t.sliced(1).toLongLong(&ok, 16);
    else if (!ok)
        wartosc = t.toLongLong(&ok);
    if (!ok)
        return Domyslny;
    // Must come before the range test below, which would take these two values for system colours
    // and return black.
    if (wartosc == 0x1FFFFFFF || wartosc == 0x20000000) // clNone, clDefault
        return {0, 0, 0, true};
    if (wartosc < 0 || wartosc > 0xFFFFFF) {
        // A system colour: its index in the low byte.
        switch (wartosc & 0xFF) {
        case 5:  // clWindow
        case 14: // clHighlightText
        case 20: // clBtnHighlight
            return {255, 255, 255, false};
        case 15: // clBtnFace
            return {240, 240, 240, false};
        case 16: // clBtnShadow
        case 17: // clGrayText
            return {128, 128, 128, false};
        case 24: // clInfoBk
            return {255, 255, 225, false};
        default:
            return {0, 0, 0, false};
        }
    }
    // Unpacks from the low byte up: clNavy, 0x800000, gives red 0, green 0 and blue 128.
    return {std::uint8_t(wartosc & 0xFF), std::uint8_t((wartosc >> 8) & 0xFF),
            std::uint8_t((wartosc >> 16) & 0xFF), false};
}

namespace {

// Text that is neither a yes nor a no, including the empty value of a missing attribute, gives
// domyslna. The words are matched without regard to case.
bool Logiczna(QStringView t, bool domyslna)
{
    t = t.trimmed();
    if (RowneBezWielkosci(t, u"True") || t == u"1" || t == u"-1")
        return true;
    if (RowneBezWielkosci(t, u"False") || t == u"0")
        return false;
    return domyslna;
}

// Maps element names to band kinds. Lookup is case-sensitive, and Strona passes a name not found
// here to Nieznany, so a new kind of band has to be entered in this table first.
const QHash<QString, TRodzajPasma>& RodzajePasm()
{
    static const QHash<QString, TRodzajPasma> h = {
        {QStringLiteral("TfrxReportTitle"), TRodzajPasma::TytulRaportu},
        {QStringLiteral("TfrxPageHeader"), TRodzajPasma::NaglowekStrony},
        {QStringLiteral("TfrxColumnHeader"), TRodzajPasma::NaglowekKolumn},
        {QStringLiteral("TfrxHeader"), TRodzajPasma::Naglowek},
        {QStringLiteral("TfrxMasterData"), TRodzajPasma::DaneGlowne},
        {QStringLiteral("TfrxDetailData"), TRodzajPasma::DaneSzczegolowe},
        {QStringLiteral("TfrxFooter"), TRodzajPasma::Stopka},
        {QStringLiteral("TfrxReportSummary"), TRodzajPasma::Podsumowanie},
        {QStringLiteral("TfrxPageFooter"), TRodzajPasma::StopkaStrony},
        {QStringLiteral("TfrxChild"), TRodzajPasma::Dziecko},
    };
    return h;
}

// Parts of a template that carry no layout (data definitions, styles): read
// past without a word.
bool Pomijany(QStringView nazwa)
{
    static const QSet<QString> nazwy = {
        QStringLiteral("Datasets"),     QStringLiteral("Variables"),  QStringLiteral("Styles"),
        QStringLiteral("TfrxDataPage"), QStringLiteral("item"),       QStringLiteral("Memo"),
        QStringLiteral("Formats"),      QStringLiteral("Highlights"),
    };
    return nazwy.contains(nazwa.toString());
}

// Reads the template by descending one level per method: Czytaj, Strona, Pasmo, Obiekt. Each level
// reads its own attributes first, as the reader keeps just those of the current start tag, and
// then loops over its children. A method must leave the reader at the end tag of its element;
// otherwise the loop one level up would take inner elements for siblings. The reader is held by
// reference and must outlive the parser.
class TParser
{
public:
    TParser(QXmlStreamReader& xml, std::function<void(const QString&)> ostrzez)
        : x(xml), FOstrzez(std::move(ostrzez))
    {
    }

    bool Czytaj(TSzablonRaportu& wynik, QString& blad);

private:
    // Reports an unsupported element and steps over it with all its contents. Each name is
    // reported once per template, with the place and line of its first appearance, so a hundred
    // pictures give one warning.
    void Nieznany(const QString& gdzie)
    {
        const QString nazwa = x.name().toString();
        if (!Pomijany(nazwa) && !FZgloszone.contains(nazwa)) {
            FZgloszone.insert(nazwa);
            FOstrzez(QStringLiteral("pominięto nieobsługiwany element „%1” (%2, wiersz %3)")
                         .arg(nazwa.left(80), gdzie)
                         .arg(x.lineNumber()));
        }
        // Needed for silently passed elements as well: it brings the reader to the end tag, so the
        // caller's loop goes on with the next sibling.
        x.skipCurrentElement();
    }

    // Gives a view, empty when the attribute is missing. Use it or copy it to a QString before the
    // reader moves on.
    QStringView A(QLatin1StringView nazwa) const { return x.attributes().value(nazwa); }
    bool Ma(QLatin1StringView nazwa) const { return x.attributes().hasAttribute(nazwa); }
    // A missing attribute and an unreadable one both give domyslna. Other values end within
    // ±granica, which keeps the later conversions to int in range.
    double Liczba(QLatin1StringView nazwa, double domyslna, double granica = 1e6) const
    {
        return Ma(nazwa) ? LiczbaSzablonu(A(nazwa), domyslna, granica) : domyslna;
    }

    void Strona(TStronaSzablonu& s);
    void Pasmo(TPasmo& p);
    void Obiekt(TObiekt& o, const QString& rodzaj);

    QXmlStreamReader& x;
    std::function<void(const QString&)> FOstrzez;
    QSet<QString> FZgloszone;
};

bool TParser::Czytaj(TSzablonRaportu& wynik, QString& blad)
{
    if (!x.readNextStartElement()) {
        // An empty blad tells the caller to take the reason from the reader, which knows the line
        // and column of the XML error.
        blad = x.hasError() ? QString() : QStringLiteral("plik nie zawiera żadnego elementu");
        return false;
    }
    if (x.name() != u"TfrxReport") {
        blad = QStringLiteral("to nie jest szablon wydruku (element główny „%1” zamiast "
                              "„TfrxReport”)")
                   .arg(x.name().toString().left(80));
        return false;
    }
    // The template decides how its preview opens.
    const QStringView tryb = A(QLatin1StringView("PreviewOptions.ZoomMode"));
    // A named zoom mode goes before a numeric zoom. With neither present, the value wynik already
    // has stays.
    if (tryb == u"zmWholePage") {
        wynik.Powiekszenie = TPowiekszeniePodgladu::CalaStrona;
    } else if (tryb == u"zmPageWidth") {
        wynik.Powiekszenie = TPowiekszeniePodgladu::SzerokoscStrony;
    } else if (Ma(QLatin1StringView("PreviewOptions.Zoom"))) {
        wynik.Powiekszenie = TPowiekszeniePodgladu::Procent;
        // The attribute is a fraction: 1 means 100 percent, and 0.05 would be 5 percent but is
        // raised to 10.
        wynik.Procent =
            std::clamp(Liczba(QLatin1StringView("PreviewOptions.Zoom"), 1) * 100, 10.0, 800.0);
    }
    while (x.readNextStartElement()) {
        if (x.name() == u"TfrxReportPage") {
            TStronaSzablonu s;
            Strona(s);
            wynik.Strony.append(std::move(s));
        } else {
            Nieznany(QStringLiteral("raport"));
        }
    }
    // The loop ends in the same way at the closing tag and at an XML error, so the reader has to
    // be asked which it was.
    return !x.hasError();
}

void TParser::Strona(TStronaSzablonu& s)
{
    s.SzerokoscMm = Liczba(QLatin1StringView("PaperWidth"), 210, 5000);
    s.WysokoscMm = Liczba(QLatin1StringView("PaperHeight"), 297, 5000);
    // Zero and negative sizes end at 10 mm here, after the upper limit of 5000 mm has been applied
    // in Liczba.
    s.SzerokoscMm = std::max(s.SzerokoscMm, 10.0);
    s.WysokoscMm = std::max(s.WysokoscMm, 10.0);
    const bool pozioma = A(QLatin1StringView("Orientation")) == u"poLandscape";
    // The orientation decides, whichever way round the sizes are stored. Landscape with 210 x 297
    // is swapped to 297 x 210; landscape already stored as 297 x 210 stays.
    if (pozioma != (s.SzerokoscMm > s.WysokoscMm))
        std::swap(s.SzerokoscMm, s.WysokoscMm);
    // Margins leave at least a tenth of the paper printable.
    const auto margines = [&](const char* nazwa, double wymiar) {
        return std::clamp(Liczba(QLatin1StringView(nazwa), 10, 5000), 0.0, wymiar * 0.45);
    };
    // Must follow the swap, because the limits depend on the final sizes. On a landscape A4 page
    // the left margin can reach 297 * 0.45 = 133.65 mm.
    s.MarginesLewyMm = margines("LeftMargin", s.SzerokoscMm);
    s.MarginesPrawyMm = margines("RightMargin", s.SzerokoscMm);
    s.MarginesGornyMm = margines("TopMargin", s.WysokoscMm);
    s.MarginesDolnyMm = margines("BottomMargin", s.WysokoscMm);
    s.TytulPrzedNaglowkiem = Logiczna(A(QLatin1StringView("TitleBeforeHeader")), true);

    const QHash<QString, TRodzajPasma>& rodzaje = RodzajePasm();
    while (x.readNextStartElement()) {
        const auto it = rodzaje.constFind(x.name().toString());
        if (it == rodzaje.cend()) {
            Nieznany(QStringLiteral("strona"));
            continue;
        }
        TPasmo p;
        p.Rodzaj = *it;
        Pasmo(p);
        s.Pasma.append(std::move(p));
    }
    // Bands are put in order of their Top, whatever their order in the file. The sort is stable,
    // so bands with an equal Top keep their file order.
    std::stable_sort(s.Pasma.begin(), s.Pasma.end(),
                     [](const TPasmo& a, const TPasmo& b) { return a.Gora < b.Gora; });
}

// Reads a band's attributes and then its objects. The paging switches are off when missing, while
// visibility and printing on the first page are on.
void TParser::Pasmo(TPasmo& p)
{
    p.Nazwa = A(QLatin1StringView("Name")).toString();
    p.Gora = Liczba(QLatin1StringView("Top"), 0);
    p.Wysokosc = std::max(0.0, Liczba(QLatin1StringView("Height"), 0, 1e5));
    p.ZbiorDanych = A(QLatin1StringView("DataSetName")).toString();
    // DataSetName goes first; DataSet is used when it is missing or empty.
    if (p.ZbiorDanych.isEmpty())
        p.ZbiorDanych = A(QLatin1StringView("DataSet")).toString();
    // The limits are applied before the cast, which drops the fraction: 2.7 gives 2 rows. Zero is
    // allowed, and a missing RowCount means one row.
    p.LiczbaWierszy = int(std::clamp(Liczba(QLatin1StringView("RowCount"), 1), 0.0, 1e5));
    p.NowaStrona = Logiczna(A(QLatin1StringView("StartNewPage")), false);
    p.RazemZeSzczegolami = Logiczna(A(QLatin1StringView("KeepTogether")), false);
    p.Dzielenie = Logiczna(A(QLatin1StringView("AllowSplit")), false);
    p.PowtarzajNaStronie = Logiczna(A(QLatin1StringView("ReprintOnNewPage")), false);
    p.NaPierwszejStronie = Logiczna(A(QLatin1StringView("PrintOnFirstPage")), true);
    p.Widoczne = Logiczna(A(QLatin1StringView("Visible")), true);
    p.Dziecko = A(QLatin1StringView("Child")).toString();

    while (x.readNextStartElement()) {
        const QString rodzaj = x.name().toString();
        // Further object types are reported and skipped. A type added here also needs a branch in
        // Obiekt, which otherwise makes it a Memo.
        if (rodzaj == u"TfrxMemoView" || rodzaj == u"TfrxSysMemoView" ||
            rodzaj == u"TfrxLineView" || rodzaj == u"TfrxShapeView") {
            TObiekt o;
            Obiekt(o, rodzaj);
            p.Obiekty.append(std::move(o));
        } else {
            Nieznany(QStringLiteral("pasmo „%1”").arg(p.Nazwa.left(80)));
        }
    }
}

// Fills one object from its attributes. All fields are read for all kinds, apart from the text
// fragments, which are made for memos. An unknown keyword does not fail the reading: it gives the
// last alternative of its choice, such as left alignment or a plain rectangle.
void TParser::Obiekt(TObiekt& o, const QString& rodzaj)
{
    o.Rodzaj = rodzaj == u"TfrxLineView"    ? TObiekt::Linia
               : rodzaj == u"TfrxShapeView" ? TObiekt::Figura
                                            : TObiekt::Memo;
    o.Nazwa = A(QLatin1StringView("Name")).toString();
    o.Lewo = Liczba(QLatin1StringView("Left"), 0);
    o.Gora = Liczba(QLatin1StringView("Top"), 0);
    o.Szerokosc = Liczba(QLatin1StringView("Width"), 0);
    o.Wysokosc = Liczba(QLatin1StringView("Height"), 0);
    // A line may run left or up, and the sign of its size holds that direction. For boxes a
    // negative size is cut to zero.
    if (o.Rodzaj != TObiekt::Linia) {
        o.Szerokosc = std::max(0.0, o.Szerokosc);
        o.Wysokosc = std::max(0.0, o.Wysokosc);
    }

    o.Czcionka.Nazwa = A(QLatin1StringView("Font.Name")).toString();
    if (o.Czcionka.Nazwa.isEmpty())
        o.Czcionka.Nazwa = QStringLiteral("Arial");
    // The sign is dropped, so -13 and 13 give the same height. Zero becomes 1, and a fraction is
    // cut off.
    o.Czcionka.Wysokosc =
        int(std::clamp(std::abs(Liczba(QLatin1StringView("Font.Height"), -13)), 1.0, 500.0));
    // The mask keeps the four low bits, so stray higher bits cannot reach the style tests in the
    // writers.
    o.Czcionka.Styl = int(Liczba(QLatin1StringView("Font.Style"), 0)) & 0xF;
    o.Czcionka.Kolor = KolorSzablonu(A(QLatin1StringView("Font.Color")), {});
    // A font colour of clNone is replaced with the same default that a missing attribute gets.
    if (o.Czcionka.Kolor.Brak)
        o.Czcionka.Kolor = {};
    o.Ramka = int(Liczba(QLatin1StringView("Frame.Typ"), 0)) & 0xF;
    o.GruboscRamki = std::clamp(Liczba(QLatin1StringView("Frame.Width"), 1), 0.1, 50.0);
    o.KolorRamki = KolorSzablonu(A(QLatin1StringView("Frame.Color")), {});
    // Unlike the two colours above, a missing background means no fill at all.
    o.Tlo = KolorSzablonu(A(QLatin1StringView("Color")), {0, 0, 0, true});

    const QStringView h = A(QLatin1StringView("HAlign"));
    o.WyrownanieH = h == u"haRight"    ? TWyrownanieH::Prawo
                    : h == u"haCenter" ? TWyrownanieH::Srodek
                    : h == u"haBlock"  ? TWyrownanieH::Blok
                                       : TWyrownanieH::Lewo;
    const QStringView v = A(QLatin1StringView("VAlign"));
    o.WyrownanieV = v == u"vaBottom"   ? TWyrownanieV::Dol
                    : v == u"vaCenter" ? TWyrownanieV::Srodek
                                       : TWyrownanieV::Gora;
    o.Zawijanie = Logiczna(A(QLatin1StringView("WordWrap")), true);
    o.OdstepX = std::clamp(Liczba(QLatin1StringView("GapX"), 2), 0.0, 1000.0);
    o.OdstepY = std::clamp(Liczba(QLatin1StringView("GapY"), 1), 0.0, 1000.0);
    o.OdstepWierszy = std::clamp(Liczba(QLatin1StringView("LineSpacing"), 2), 0.0, 1000.0);

    const QStringView k = A(QLatin1StringView("Shape"));
    o.Ksztalt = k == u"skRoundRectangle" ? TObiekt::ZaokraglonyProstokat
                : k == u"skEllipse"      ? TObiekt::Elipsa
                : k == u"skTriangle"     ? TObiekt::Trojkat
                : k == u"skDiagonal1"    ? TObiekt::Przekatna1
                : k == u"skDiagonal2"    ? TObiekt::Przekatna2
                                         : TObiekt::Prostokat;

    // Other kinds of format are left out, and o.Format then keeps its initial state.
    if (A(QLatin1StringView("DisplayFormat.Kind")) == u"fkNumeric") {
        o.Format.Wzor = A(QLatin1StringView("DisplayFormat.FormatStr")).toString();
        const QStringView sep = A(QLatin1StringView("DisplayFormat.DecimalSeparator"));
        // A separator is a single character; an empty or longer value leaves the default in place.
        if (sep.size() == 1)
            o.Format.SeparatorDziesietny = sep.front();
    }

    // The text can stand under several attribute names. The first one present wins, even when it
    // is empty. In the last form, "ó" is stored as the two characters U+00C3 and U+00B3; toLatin1
    // turns them back into the bytes C3 B3, which are then decoded as UTF-8.
    QString tekst;
    if (Ma(QLatin1StringView("Text")))
        tekst = A(QLatin1StringView("Text")).toString();
    else if (Ma(QLatin1StringView("Memo.Text")))
        tekst = A(QLatin1StringView("Memo.Text")).toString();
    else if (Ma(QLatin1StringView("Memo.UTF8W")))
        tekst = A(QLatin1StringView("Memo.UTF8W")).toString();
    else if (Ma(QLatin1StringView("Memo.UTF8"))) // UTF-8 bytes written one per character
        tekst = QString::fromUtf8(A(QLatin1StringView("Memo.UTF8")).toLatin1());
    if (o.Rodzaj == TObiekt::Memo) {
        o.Fragmenty = RozbierzTekst(tekst);
        // True when at least one fragment is not a literal: "Suma: [Cena]" sets it, while "Suma:"
        // and an empty text do not.
        o.MaWyrazenia =
            std::any_of(o.Fragmenty.cbegin(), o.Fragmenty.cend(),
                        [](const TFragment& f) { return f.Rodzaj != TFragment::Tekst; });
    }

    // Objects have no children that are read, but the loop is still needed to reach the object's
    // end tag before Pasmo goes on.
    while (x.readNextStartElement())
        Nieznany(QStringLiteral("obiekt „%1”").arg(o.Nazwa.left(80)));
}

} // namespace

void TCzytnikSzablonu::Ostrzez(const QString& Tekst)
{
    // The warning is kept in the list whether or not it is also printed.
    FOstrzezenia.append(Tekst);
    if (WypisujOstrzezenia)
        std::fprintf(stderr, "szablon wydruku: %s\n", Tekst.toLocal8Bit().constData());
}

namespace {

// The XML reader's reasons in Polish: the common ones word for word, any
// other after a Polish lead.
QString PowodXml(const QString& Tekst)
{
    static const std::pair<const char*, const char*> kStale[] = {
        {"Start tag expected.", "oczekiwano znacznika otwierającego"},
        {"Premature end of document.", "dokument kończy się przedwcześnie"},
        {"Opening and ending tag mismatch.", "znacznik zamykający nie pasuje do otwierającego"},
        {"Extra content at end of document.", "dodatkowa treść po końcu dokumentu"},
        {"Invalid XML character.", "niedozwolony znak XML"},
        {"Invalid XML name.", "niedozwolona nazwa XML"},
        {"Encountered incorrectly encoded content.", "treść jest niepoprawnie zakodowana"},
        {"Expected character data.", "oczekiwano tekstu"},
        {"Invalid entity value.", "niepoprawna wartość encji"},
        {"Invalid attribute value.", "niepoprawna wartość atrybutu"},
        {"Unsupported XML version.", "nieobsługiwana wersja XML"},
        {"Invalid document.", "niepoprawny dokument"},
        {"XML declaration not at start of document.",
         "deklaracja XML nie stoi na początku dokumentu"},
        {"Recursive entity detected.", "encja odwołuje się sama do siebie"},
    };
    for (const auto& [angielski, polski] : kStale) {
        // The whole message must match, with its full stop. A message worded differently goes on
        // to the patterns and at last to the general lead.
        if (Tekst == QLatin1String(angielski))
            return QString::fromUtf8(polski);
    }
    // The patterns are anchored at both ends and built once, on the first call.
    static const QRegularExpression kOczekiwano(
        QStringLiteral("^Expected '(.*)', but got '(.*)'\\.$"));
    static const QRegularExpression kNieoczekiwane(QStringLiteral("^Unexpected '(.*)'\\.$"));
    static const QRegularExpression kEncja(QStringLiteral("^Entity '(.*)' not declared\\.$"));
    static const QRegularExpression kAtrybut(QStringLiteral("^Attribute '(.*)' redefined\\.$"));
    // Both captures go into a single arg call, so a "%2" inside the first is not replaced by the
    // second.
    if (const auto m = kOczekiwano.match(Tekst); m.hasMatch())
        return QStringLiteral("oczekiwano „%1”, a jest „%2”").arg(m.captured(1), m.captured(2));
    if (const auto m = kNieoczekiwane.match(Tekst); m.hasMatch())
        return QStringLiteral("nieoczekiwane „%1”").arg(m.captured(1));
    if (const auto m = kEncja.match(Tekst); m.hasMatch())
        return QStringLiteral("nie zadeklarowano encji „%1”").arg(m.captured(1));
    if (const auto m = kAtrybut.match(Tekst); m.hasMatch())
        return QStringLiteral("atrybut „%1” powtórzony").arg(m.captured(1));
    return QStringLiteral("błąd XML: ") + Tekst;
}

} // namespace

// Reads a template from an open device. The results of an earlier read are cleared first, so the
// error and warnings belong to this call. On failure Wynik is left empty, while the warnings
// gathered so far remain.
bool TCzytnikSzablonu::Czytaj(QIODevice& Plik, TSzablonRaportu& Wynik)
{
    FBlad.clear();
    FOstrzezenia.clear();
    Wynik = {};
    // A sequential device cannot tell its size in advance, so this early test is limited to
    // devices that can.
    if (!Plik.isSequential() && Plik.size() == 0) {
        FBlad = QStringLiteral("plik jest pusty");
        return false;
    }
    // Declared before the parser, which keeps a reference to it, and asked for its error state
    // after parsing ends.
    QXmlStreamReader xml(&Plik);
    TParser parser(xml, [this](const QString& t) { Ostrzez(t); });
    QString blad;
    const bool ok = parser.Czytaj(Wynik, blad);
    // XML errors are tested first: the parser can return false with an empty blad, and the reader
    // then holds the real reason with its position.
    if (xml.hasError()) {
        FBlad = QStringLiteral("to nie jest poprawny plik XML (wiersz %1, kolumna %2: %3)")
                    .arg(xml.lineNumber())
                    .arg(xml.columnNumber())
                    .arg(PowodXml(xml.errorString()));
    } else if (!ok) {
        FBlad = blad.isEmpty() ? QStringLiteral("plik jest pusty") : blad;
    } else if (Wynik.Strony.isEmpty()) {
        // Well-formed XML with the right root is still refused if it has no report page.
        FBlad = QStringLiteral("szablon nie ma żadnej strony raportu (TfrxReportPage)");
    }
    if (!FBlad.isEmpty()) {
        // Pages read before the error are thrown away, so the caller never gets half a template.
        Wynik = {};
        return false;
    }
    return true;
}

// Checks the file, then passes it to the other Czytaj, and puts the full path in front of any
// reason for failure.
bool TCzytnikSzablonu::CzytajPlik(const QString& NazwaPliku, TSzablonRaportu& Wynik)
{
    const auto blad = [&](const QString& powod) {
        // On the last path powod refers to FBlad itself. The new text is complete before it is
        // assigned, so the old reason can be read while the message is built.
        FBlad = QStringLiteral("Nie można wczytać szablonu wydruku „%1”: %2.")
                    .arg(QFileInfo(NazwaPliku).absoluteFilePath(), powod);
        Wynik = {};
        return false;
    };
    const QFileInfo info(NazwaPliku);
    // Existence comes first because isDir and isFile are false for a missing file too, which would
    // give a misleading reason.
    if (!info.exists())
        return blad(QStringLiteral("plik nie istnieje"));
    if (info.isDir())
        return blad(QStringLiteral("to jest folder"));
    // A device or a pipe could be read without end (or wait for a writer).
    if (!info.isFile())
        return blad(QStringLiteral("to nie jest zwykły plik"));
    constexpr qint64 kMaksRozmiar = 16 * 1024 * 1024;
    // Exactly 16777216 bytes still pass; one byte more is refused before the file is opened.
    if (info.size() > kMaksRozmiar)
        return blad(QStringLiteral("plik ma ponad 16 MB, to za dużo jak na szablon wydruku"));
    QFile f(NazwaPliku);
    if (!f.open(QIODevice::ReadOnly))
        return blad(
            QStringLiteral("brak dostępu do odczytu (%1)").arg(PowodPoPolsku(f.errorString())));
    if (!Czytaj(f, Wynik))
        return blad(FBlad);
    return true;
}

} // namespace Raport
