// RTF writer for prepared pages.
#include "report/RtfRaportu.h"

#include "platform/IniFile.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace Raport {

namespace {

// Twips (1/1440 inch) per 96-dpi pixel.
constexpr double kTwipy = 15.0;
// EMU per 96-dpi pixel.
constexpr double kEmu = 9525.0;

// Rounds to the nearest twip, so 794 px gives 11910. The clamp runs before the cast to int: a huge
// coordinate stops at 1e8, which int can hold, instead of overflowing.
int Tw(double px)
{
    return int(std::lround(std::clamp(px * kTwipy, -1e8, 1e8)));
}

void Tekst(QByteArray& w, QStringView t)
{
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            w += '\\';
            w += char(u);
        } else if (u == u'\t') {
            w += "\\tab ";
        } else if (u < 0x20) {
            w += ' ';
        } else if (u < 0x80) {
            w += char(u);
        } else {
            // \uN with a signed 16-bit N; readers without Unicode see "?".
            w += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
        }
    }
}

// Holds the state of one document. While the body is written, Czcionka and Kolor hand out table
// numbers and remember the order of first use; Pisz then writes the tables in that order. An
// instance serves one call of Pisz, since tables and shape numbers carry on growing.
class TPisarz
{
public:
    QByteArray Pisz(const TRaportPrzygotowany& r);

private:
    int Czcionka(const QString& nazwa)
    {
        auto it = FCzcionki.constFind(nazwa);
        if (it != FCzcionki.cend())
            return *it;
        // The size before insertion is the index the name gets in FKolejnoscCzcionek, so hash and
        // list must grow together or \fN would point at another font.
        const int n = int(FCzcionki.size());
        FCzcionki.insert(nazwa, n);
        FKolejnoscCzcionek.append(nazwa);
        return n;
    }
    // Returns the colour table number, adding the colour on first use. Brak is not looked at, so
    // callers must rule out "no colour" themselves. The key keeps red in the low byte, the layout
    // Pisz unpacks later.
    int Kolor(const TKolor& k)
    {
        const int klucz = k.R | (k.G << 8) | (k.B << 16);
        auto it = FKolory.constFind(klucz);
        if (it != FKolory.cend())
            return *it;
        const int n = int(FKolory.size()) + 1; // entry 0 is "auto"
        FKolory.insert(klucz, n);
        FKolejnoscKolorow.append(klucz);
        return n;
    }
    void Ramka(QByteArray& w, const TElement& e, const TElement* Tlo);
    void Ksztalt(QByteArray& w, const TElement& e, bool BezObrysu);
    void Kreska(QByteArray& w, QPointF a, QPointF b, const TKolor& Barwa, double Grubosc);

    QHash<QString, int> FCzcionki;
    QStringList FKolejnoscCzcionek;
    QHash<int, int> FKolory;
    QList<int> FKolejnoscKolorow;
    int FNumerKsztaltu = 1;
};

// Word processors draw a positioned paragraph (a frame) on an opaque ground
// over the page's shapes (LibreOffice does), so a line or a fill under a text
// would vanish behind it. Straight lines are therefore written as frames of
// their own with a border, after the texts, and a text standing on a fill
// carries that fill as its own shading.
bool Prosta(const TElement& e)
{
    // The corners are compared exactly: a line of zero width or height has equal coordinates here.
    // Slanted lines, and lines without a colour, return false and go to Ksztalt.
    const QPointF a = e.Obszar.topLeft(), b = e.Obszar.bottomRight();
    return e.Rodzaj == TElement::Linia && !e.Kolor.Brak && (a.x() == b.x() || a.y() == b.y());
}

bool ProstokatZObrysem(const TElement& e)
{
    // Picks the rectangles whose outline can be built from four straight Kreska frames. Rounded
    // ones keep their outline inside the shape.
    return e.Rodzaj == TElement::Prostokat && e.Zaokraglenie <= 0 && !e.Kolor.Brak;
}

// The topmost fill placed before a text that covers the middle of its box.
const TElement* TloTekstu(const QList<TElement>& Elementy, qsizetype Tekst)
{
    const QPointF srodek = Elementy[Tekst].Obszar.center();
    // Walks backwards from the text, so the first hit is the fill painted last. With fills at 0
    // and 2 under a text at 5, the one at 2 wins.
    for (qsizetype i = Tekst - 1; i >= 0; --i) {
        const TElement& e = Elementy[i];
        if (e.Rodzaj == TElement::Prostokat && !e.Wypelnienie.Brak &&
            e.Obszar.normalized().contains(srodek))
            return &e;
    }
    return nullptr;
}

// Draws a line as an almost empty framed paragraph with one border. The two points must share x or
// y: whatever is not horizontal is treated as vertical.
void TPisarz::Kreska(QByteArray& w, QPointF a, QPointF b, const TKolor& Barwa, double Grubosc)
{
    const bool pozioma = a.y() == b.y();
    const int grubosc = std::clamp(Tw(Grubosc), 1, 75); // \brdrw allows 75 twips at most
    // One line of exactly the frame's height, its border along the line.
    int x, y, szer, wys;
    if (pozioma) {
        x = Tw(std::min(a.x(), b.x()));
        szer = std::max(1, Tw(std::abs(b.x() - a.x())));
        wys = 15;
        // The bottom border carries the line, so the frame sits one line height above it: y = 100
        // px is 1500 twips, and the frame spans 1485 to 1500. The vertical case uses the left
        // border and needs no such shift.
        y = Tw(a.y()) - wys;
    } else {
        x = Tw(a.x());
        y = Tw(std::min(a.y(), b.y()));
        szer = 15;
        wys = std::max(1, Tw(std::abs(b.y() - a.y())));
    }
    // Positions count from the page edges. The minus after \absh and \sl means an exact height, so
    // the font's own line height cannot stretch the frame and move the border.
    w += "\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(x) + "\\posy" +
         QByteArray::number(y) + "\\absw" + QByteArray::number(szer) + "\\absh-" +
         QByteArray::number(wys) +
         "\\nowrap\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0\\li0\\ri0\\sb0\\sa0\\sl-" +
         QByteArray::number(wys) + "\\slmult0" + (pozioma ? "\\brdrb" : "\\brdrl") +
         "\\brdrs\\brdrw" + QByteArray::number(grubosc) + "\\brsp0\\brdrcf" +
         QByteArray::number(Kolor(Barwa)) + "\\fs2 \\par\n";
}

// Writes a text as one positioned paragraph, keeping the line breaks found by layout. A text
// without lines leaves nothing behind, not even its background.
void TPisarz::Ramka(QByteArray& w, const TElement& e, const TElement* Tlo)
{
    if (e.Wiersze.isEmpty())
        return;
    const TCzcionka& c = e.Czcionka;
    // The frame starts at the top of the first line as layout placed it.
    const double gora = std::clamp(e.Wiersze.front().Poczatek.y() - c.Wysokosc * 0.93,
                                   e.Obszar.top(), std::max(e.Obszar.top(), e.Obszar.bottom() - 1));
    // Boxes under one pixel high still work: with top 10 and bottom 10.5 the upper limit of the
    // clamp above is raised to 10, so its bounds never cross, and the height becomes 1.
    const double wysokosc = std::max(1.0, e.Obszar.bottom() - gora);
    // The memo's inner padding lies outside the frame, so that the opaque
    // frame leaves no white strip on a filled cell.
    const double wciecie = std::min(2.0, e.Obszar.width() / 4);
    // The inset is 2 px a side, but at most a quarter of the width, so a box 4 px wide keeps 2 px,
    // or 30 twips, for its text.
    const double lewo = e.Obszar.left() + wciecie, prawo = e.Obszar.right() - wciecie;
    w += "\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(Tw(lewo)) + "\\posy" +
         QByteArray::number(Tw(gora)) + "\\absw" +
         QByteArray::number(std::max(1, Tw(prawo - lewo))) + "\\absh-" +
         QByteArray::number(std::max(1, Tw(wysokosc))) +
         "\\nowrap\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0";
    w += "\\li0\\ri0";
    if (Tlo)
        w += "\\shading0\\cbpat" + QByteArray::number(Kolor(Tlo->Wypelnienie));
    switch (e.WyrownanieH) {
    case TWyrownanieH::Prawo:
        w += "\\qr";
        break;
    case TWyrownanieH::Srodek:
        w += "\\qc";
        break;
    default:
        w += "\\ql";
    }
    // \fs counts half points and a 96-dpi pixel is 0.75 pt, hence the factor 1.5: a height of 13
    // gives 19.5, rounded to 20, which is 10 pt.
    w += "\\sb0\\sa0\\f" + QByteArray::number(Czcionka(c.Nazwa)) + "\\fs" +
         QByteArray::number(std::max(1, int(std::lround(c.Wysokosc * 1.5))));
    if (c.Styl & kStylPogrubiona)
        w += "\\b";
    if (c.Styl & kStylKursywa)
        w += "\\i";
    if (c.Styl & kStylPodkreslona)
        w += "\\ul";
    if (c.Styl & kStylPrzekreslona)
        w += "\\strike";
    // The space ends the control word. Without it a text starting with a digit would be read as
    // part of the colour number.
    w += "\\cf" + QByteArray::number(Kolor(c.Kolor)) + ' ';
    for (qsizetype i = 0; i < e.Wiersze.size(); ++i) {
        // \line keeps the rows in one paragraph and so in one frame; \par would end the paragraph
        // here.
        if (i > 0)
            w += "\\line ";
        Tekst(w, e.Wiersze[i].Tekst);
    }
    w += "\\par\n";
}

void TPisarz::Ksztalt(QByteArray& w, const TElement& e, bool BezObrysu)
{
    // The shape needs left <= right and top <= bottom. Normalizing loses a line's direction, which
    // is restored below by fFlipV.
    const QRectF r = e.Obszar.normalized();
    int typ = 1; // rectangle
    if (e.Rodzaj == TElement::Linia)
        typ = 20;
    else if (e.Rodzaj == TElement::Elipsa)
        typ = 3;
    else if (e.Zaokraglenie > 0)
        typ = 2;
    const auto sp = [&](const char* nazwa, const QByteArray& wartosc) {
        w += "{\\sp{\\sn ";
        w += nazwa;
        w += "}{\\sv " + wartosc + "}}";
    };
    // Shape properties take the colour value itself, not a table number, so these colours do not
    // pass through Kolor. Pure blue is 16711680.
    const auto bgr = [](const TKolor& k) {
        return QByteArray::number(k.R | (k.G << 8) | (k.B << 16));
    };
    w += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(Tw(r.left())) + "\\shptop" +
         QByteArray::number(Tw(r.top())) + "\\shpright" + QByteArray::number(Tw(r.right())) +
         "\\shpbottom" + QByteArray::number(Tw(r.bottom())) +
         "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0"
         "\\shpz" +
         QByteArray::number(FNumerKsztaltu) + "\\shplid" +
         QByteArray::number(1024 + FNumerKsztaltu);
    // The number serves as both stacking order and identifier. Later elements therefore lie above
    // earlier ones, and counting on across pages keeps identifiers distinct.
    ++FNumerKsztaltu;
    sp("shapeType", QByteArray::number(typ));
    if (e.Rodzaj == TElement::Linia) {
        const QPointF a = e.Obszar.topLeft(), b = e.Obszar.bottomRight();
        // A line from (0,10) to (10,0) moves right and up, so the signs differ and the shape is
        // flipped. If both run backwards, the normalized diagonal is already the right one.
        if ((b.x() < a.x()) != (b.y() < a.y()))
            sp("fFlipV", "1");
    }
    if (e.Kolor.Brak || BezObrysu) {
        sp("fLine", "0");
    } else {
        sp("lineColor", bgr(e.Kolor));
        sp("lineWidth", QByteArray::number(qint64(std::lround(e.Grubosc * kEmu))));
    }
    if (e.Rodzaj != TElement::Linia) {
        if (e.Wypelnienie.Brak) {
            sp("fFilled", "0");
        } else {
            sp("fFilled", "1");
            sp("fillColor", bgr(e.Wypelnienie));
        }
    }
    w += "}}";
}

QByteArray TPisarz::Pisz(const TRaportPrzygotowany& r)
{
    // The body is built first because writing it fills the font and colour tables, which must
    // stand before it in the document.
    QByteArray tresc;
    for (qsizetype s = 0; s < r.Strony.size(); ++s) {
        const TStronaRaportu& strona = r.Strony[s];
        if (s > 0) {
            // A section per page carries the page's own paper size.
            tresc += "\\sect\\sectd\\sbkpage\\pgwsxn" +
                     QByteArray::number(Tw(strona.Rozmiar.width())) + "\\pghsxn" +
                     QByteArray::number(Tw(strona.Rozmiar.height())) +
                     "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
        }
        // The page's anchor paragraph holds its shapes, behind the texts.
        tresc += "\\pard\\plain\\fs2 ";
        for (const TElement& e : strona.Elementy) {
            if (e.Rodzaj == TElement::Tekst || Prosta(e))
                continue;
            if (ProstokatZObrysem(e) && e.Wypelnienie.Brak)
                continue; // only its outline, written below
            Ksztalt(tresc, e, ProstokatZObrysem(e));
        }
        tresc += "\\par\n";
        // Needs the index, because TloTekstu searches the elements placed before this one.
        for (qsizetype i = 0; i < strona.Elementy.size(); ++i) {
            if (strona.Elementy[i].Rodzaj == TElement::Tekst)
                Ramka(tresc, strona.Elementy[i], TloTekstu(strona.Elementy, i));
        }
        // Lines and outlines last, over the texts' frames.
        for (const TElement& e : strona.Elementy) {
            if (Prosta(e)) {
                Kreska(tresc, e.Obszar.topLeft(), e.Obszar.bottomRight(), e.Kolor, e.Grubosc);
            } else if (ProstokatZObrysem(e)) {
                const QRectF r = e.Obszar.normalized();
                Kreska(tresc, r.topLeft(), r.topRight(), e.Kolor, e.Grubosc);
                Kreska(tresc, r.bottomLeft(), r.bottomRight(), e.Kolor, e.Grubosc);
                Kreska(tresc, r.topLeft(), r.bottomLeft(), e.Kolor, e.Grubosc);
                Kreska(tresc, r.topRight(), r.bottomRight(), e.Kolor, e.Grubosc);
            }
        }
    }

    QByteArray w = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
    // \deff0 refers to font 0, so a report without texts still gets one entry.
    if (FKolejnoscCzcionek.isEmpty())
        Czcionka(QStringLiteral("Arial"));
    for (qsizetype i = 0; i < FKolejnoscCzcionek.size(); ++i) {
        w += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 ";
        Tekst(w, FKolejnoscCzcionek[i]);
        w += ";}";
    }
    // The lone semicolon is the automatic entry 0, which is why the numbers from Kolor start at 1.
    w += "}\n{\\colortbl;";
    for (int k : FKolejnoscKolorow) {
        w += "\\red" + QByteArray::number(k & 0xFF) + "\\green" +
             QByteArray::number((k >> 8) & 0xFF) + "\\blue" + QByteArray::number((k >> 16) & 0xFF) +
             ';';
    }
    w += "}\n";
    // The first page's size goes into the header, so the loop above opens new sections from the
    // second page on. A report without pages gets 794 x 1123 px, which is A4 at 96 dpi.
    const QSizeF pierwsza = r.Strony.isEmpty() ? QSizeF(794, 1123) : r.Strony.front().Rozmiar;
    w += "\\paperw" + QByteArray::number(Tw(pierwsza.width())) + "\\paperh" +
         QByteArray::number(Tw(pierwsza.height())) + "\\margl0\\margr0\\margt0\\margb0\n";
    w += "\\sectd\\pgwsxn" + QByteArray::number(Tw(pierwsza.width())) + "\\pghsxn" +
         QByteArray::number(Tw(pierwsza.height())) +
         "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
    w += tresc;
    w += "}\n";
    return w;
}

} // namespace

QByteArray RtfRaportu(const TRaportPrzygotowany& Raport)
{
    // A new writer per call starts the tables and shape numbers afresh.
    return TPisarz().Pisz(Raport);
}

bool ZapiszRtf(const TRaportPrzygotowany& Raport, const QString& NazwaPliku, QString& Blad)
{
    try {
        // The whole document is built in memory before the replacement starts. EIniError alone
        // becomes a false result; other exceptions pass to the caller.
        ReplaceFileAtomically(NazwaPliku, RtfRaportu(Raport));
    } catch (const EIniError& e) {
        Blad = e.Message();
        return false;
    }
    return true;
}

} // namespace Raport
