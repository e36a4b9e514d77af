// The timeline: employment periods as bars on a time axis, sub-periods
// coloured by kind (not-counted ones hatched), threshold days as marks.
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

    // The record to draw, the names of kinds A, B and C for the legend, and
    // the threshold days to mark.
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

    // The tooltip text for a point of the widget; empty over nothing.
    QString Podpowiedz(const QPoint& Punkt) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    double X(const QRectF& Pasek, std::int64_t Dzien) const;
    void RysujPodzialke(QPainter& p, const QRectF& pasek, double yOsi) const;
    void RysujLegende(QPainter& p, const QRectF& obszar) const;

    TRekordStazu FRekord;
    QStringList FNazwy;
    std::vector<TProgStazu> FProgi;
    TDzien FPoczatek = 0;
    TDzien FKoniecPo = 1;
};
