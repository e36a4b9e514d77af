// Painting prepared pages.
#include "report/MalarzRaportu.h"

#include "platform/IniFile.h"
#include "report/UkladRaportu.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace Raport {

namespace {

// Draws prepared pages with QPainter and writes them out as PDF. RysujStrone draws one page at a
// given scale onto a painter supplied by the caller; RysujStrony opens a painter on a paged device
// and calls it for each page of a range. ZapiszPdf puts a QPdfWriter in front of RysujStrony, and
// its file variant collects the result in memory before replacing the file. Failures come back as
// false with the reason in Blad, which is left alone on success.
QColor DoQColor(const TKolor& k)
{
    return QColor(k.R, k.G, k.B);
}

// The width is in 96-dpi pixels and grows with the painter's scale. The square cap lengthens a
// line by half its width at each end, so a 4-pixel line reaches 2 pixels beyond both points.
QPen Pioro(const TElement& e)
{
    if (e.Kolor.Brak)
        return QPen(::Qt::NoPen);
    QPen p(DoQColor(e.Kolor), e.Grubosc);
    p.setCapStyle(::Qt::SquareCap);
    return p;
}

QPageSize RozmiarStrony(const TStronaRaportu& s)
{
    // ExactMatch keeps the template's millimetres as they are, instead of moving to a standard
    // size that is merely close.
    return QPageSize(s.RozmiarMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace

void RysujStrone(QPainter& Malarz, const TStronaRaportu& Strona, double Skala, bool Papier)
{
    Malarz.save();
    // From here on coordinates, pen widths and fonts stay in 96-dpi pixels; the painter scales
    // them.
    Malarz.scale(Skala, Skala);
    Malarz.setRenderHint(QPainter::Antialiasing);
    Malarz.setRenderHint(QPainter::TextAntialiasing);
    if (Papier)
        Malarz.fillRect(QRectF(QPointF(0, 0), Strona.Rozmiar), ::Qt::white);
    // Points at the font of the text that last set one, so a run of texts in the same font skips
    // both the lookup and setFont. It points into Strona, which does not change during drawing.
    const TCzcionka* biezaca = nullptr;
    QHash<QString, QFont> czcionki;
    for (const TElement& e : Strona.Elementy) {
        switch (e.Rodzaj) {
        case TElement::Tekst: {
            if (!biezaca || !(*biezaca == e.Czcionka)) {
                // The separator keeps the parts apart: without it, "Arial1" with height 2 and
                // "Arial" with height 12 would share a key. The colour is left out because the pen
                // carries it and is set for each text.
                const QString klucz = e.Czcionka.Nazwa + u'\x1f' +
                                      QString::number(e.Czcionka.Wysokosc) + u'\x1f' +
                                      QString::number(e.Czcionka.Styl);
                auto it = czcionki.find(klucz);
                if (it == czcionki.end())
                    it = czcionki.insert(klucz, CzcionkaQt(e.Czcionka));
                Malarz.setFont(*it);
                biezaca = &e.Czcionka;
            }
            Malarz.setPen(DoQColor(e.Czcionka.Kolor));
            if (e.Przytnij) {
                // The restore after the lines lifts the clip again. The font was set before this
                // save, so it survives the restore and biezaca stays true.
                Malarz.save();
                Malarz.setClipRect(e.Obszar, ::Qt::IntersectClip);
            }
            // Layout has already broken and aligned the text; each line is drawn from its own
            // baseline point, with no wrapping here.
            for (const TWierszTekstu& w : e.Wiersze)
                Malarz.drawText(w.Poczatek, w.Tekst);
            if (e.Przytnij)
                Malarz.restore();
            break;
        }
        case TElement::Linia:
            Malarz.setPen(Pioro(e));
            Malarz.drawLine(e.Obszar.topLeft(), e.Obszar.bottomRight());
            break;
        case TElement::Prostokat:
        case TElement::Elipsa:
            Malarz.setPen(Pioro(e));
            Malarz.setBrush(e.Wypelnienie.Brak ? QBrush(::Qt::NoBrush)
                                               : QBrush(DoQColor(e.Wypelnienie)));
            if (e.Rodzaj == TElement::Elipsa)
                Malarz.drawEllipse(e.Obszar);
            else if (e.Zaokraglenie > 0)
                Malarz.drawRoundedRect(e.Obszar, e.Zaokraglenie, e.Zaokraglenie);
            else
                Malarz.drawRect(e.Obszar);
            Malarz.setBrush(::Qt::NoBrush);
            break;
        }
    }
    Malarz.restore();
}

bool RysujStrony(const TRaportPrzygotowany& Raport, QPagedPaintDevice& Urzadzenie, QString& Blad,
                 int Od, int Do)
{
    const int n = int(Raport.Strony.size());
    // Limits the range to the pages there are: with 5 pages, 0..9 becomes 1..5 and 4..0 becomes
    // 4..5. An empty report gives 1..0 and is refused below, before the first page is read.
    Od = std::max(1, Od);
    Do = Do <= 0 ? n : std::min(Do, n);
    if (Od > Do) {
        Blad = QStringLiteral("Raport nie ma żadnej strony do wydrukowania.");
        return false;
    }
    Urzadzenie.setPageMargins(QMarginsF(0, 0, 0, 0));
    // begin() opens the first page, so its size has to be set before that.
    Urzadzenie.setPageSize(RozmiarStrony(Raport.Strony[Od - 1]));
    QPainter malarz;
    if (!malarz.begin(&Urzadzenie)) {
        Blad = QStringLiteral("Nie można rozpocząć rysowania stron.");
        return false;
    }
    // A device at 600 dpi gives 600 / 96 = 6.25 device pixels per page pixel.
    const double skala = Urzadzenie.logicalDpiX() / 96.0;
    for (int i = Od; i <= Do; ++i) {
        const TStronaRaportu& s = Raport.Strony[i - 1];
        if (i > Od) {
            // The new size applies to the page opened next, so it is set before newPage(). Index i
            // - 2 is the previous page, as i counts from 1.
            if (s.RozmiarMm != Raport.Strony[i - 2].RozmiarMm)
                Urzadzenie.setPageSize(RozmiarStrony(s));
            if (!Urzadzenie.newPage()) {
                malarz.end();
                Blad = QStringLiteral("Nie można dodać strony %1.").arg(i);
                return false;
            }
        }
        RysujStrone(malarz, s, skala);
    }
    // Finishing the output can fail as well, so success is reported just after end() has confirmed
    // it.
    if (!malarz.end()) {
        Blad = QStringLiteral("Nie można dokończyć rysowania stron.");
        return false;
    }
    return true;
}

bool ZapiszPdf(const TRaportPrzygotowany& Raport, QIODevice& Cel, QString& Blad,
               const QString& Tytul)
{
    QPdfWriter pdf(&Cel);
    pdf.setCreator(QStringLiteral("KELVARO Tenvik"));
    pdf.setTitle(Tytul);
    pdf.setResolution(600);
    if (Raport.Strony.isEmpty()) {
        Blad = QStringLiteral("Raport nie ma żadnej strony.");
        return false;
    }
    return RysujStrony(Raport, pdf, Blad);
}

bool ZapiszPdf(const TRaportPrzygotowany& Raport, const QString& NazwaPliku, QString& Blad,
               const QString& Tytul)
{
    // The whole document is made in memory and then replaces the file in one
    // checked, synced step: a full disk leaves the old file, never half a PDF.
    QByteArray bajty;
    {
        // The buffer lives in an inner block, so it is closed before bajty goes to the file; the
        // PDF writer has already finished inside the call.
        QBuffer bufor(&bajty);
        bufor.open(QIODevice::WriteOnly);
        QString powod;
        if (!ZapiszPdf(Raport, bufor, powod, Tytul)) {
            // The inner reason is wrapped with the file's full path, which the device variant does
            // not know.
            Blad =
                QStringLiteral("Nie można zapisać pliku „%1”: %2")
                    .arg(QDir::toNativeSeparators(QFileInfo(NazwaPliku).absoluteFilePath()), powod);
            return false;
        }
    }
    try {
        // Reports failure by throwing; EIniError is turned into false and a message here, as
        // callers expect, while other exceptions pass through.
        ReplaceFileAtomically(NazwaPliku, bajty);
    } catch (const EIniError& e) {
        Blad = e.Message();
        return false;
    }
    return true;
}

} // namespace Raport
