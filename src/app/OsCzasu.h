// The timeline: employment periods as bars on a time axis, sub-periods
// coloured by kind (not-counted ones hatched), threshold days as marks, and
// the extra lines in a lane of their own under a band of the days counted once.
#pragma once

#include "model/ProgiStazu.h"
#include "model/RekordStazu.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QPainter;

class TOsCzasu : public QWidget
{
    Q_OBJECT

public:
    explicit TOsCzasu(QWidget* parent = nullptr);

    // The record to draw (with its extra lines, if any), the names of kinds
    // A, B and C for the legend, and the threshold days to mark.
    void Ustaw(const TRekordStazu& Rekord, const QStringList& NazwyRodzajow,
               const std::vector<TProgStazu>& Progi);

    // Draws the whole timeline into Obszar; the widget, the saved image and
    // the SVG drawing all come from here.
    void Rysuj(QPainter& Painter, const QRect& Obszar) const;

    // The axis as laid out in Obszar: the first and the day after the last
    // day shown, and the horizontal extent they map to, left edge of the first
    // day to right edge of the last; the band of the period bars.
    TDzien Poczatek() const { return FPoczatek; }
    TDzien KoniecPo() const { return FKoniecPo; }
    QRectF ObszarPaskow(const QRect& Obszar) const;
    // Under the bars: the band that marks the days counted once (covered by
    // two or more lines), then the lane of extra lines, one row per line that
    // overlaps an earlier one; both empty without extra lines.
    QRectF ObszarNakladek(const QRect& Obszar) const;
    QRectF ObszarDoliczanych(const QRect& Obszar) const;
    // The row of each extra line in the lane, in the record's order.
    const std::vector<int>& WierszeDoliczanych() const { return FWiersz; }

    // The timeline in words, one line a period, sub-period, extra line and
    // threshold: what a screen reader reads in place of the picture.
    QStringList OpisTekstowy() const;

    // The tooltip text for a point of the widget; empty over nothing.
    QString Podpowiedz(const QPoint& Punkt) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    double X(const QRectF& Pasek, std::int64_t Dzien) const;
    // The days Od to DoPo (exclusive) as a bar from Gora down.
    QRectF Prostokat(const QRectF& Pasek, std::int64_t Od, std::int64_t DoPo, double Gora,
                     double Wysokosc) const;
    void RysujPodzialke(QPainter& p, const QRectF& pasek, double yOsi) const;
    void RysujLegende(QPainter& p, const QRectF& obszar) const;
    void RysujDoliczane(QPainter& p, const QRectF& pasek, const QRect& Obszar) const;
    double WysokoscPasaDoliczanych() const;
    double WysokoscWiersza() const;
    std::int64_t DzienPod(const QRectF& pasek, int x) const;
    QString PodpowiedzDoliczanych(const QPoint& Punkt) const;

    TRekordStazu FRekord;
    QStringList FNazwy;
    std::vector<TProgStazu> FProgi;
    std::vector<TOdcinekStazu> FNakladki; // days counted once, basis "all"
    std::vector<int> FWiersz;             // lane row of each extra line
    int FWierszy = 0;
    TDzien FPoczatek = 0;
    TDzien FKoniecPo = 1;
};
