// The program's blue look, drawn by a style of its own over Fusion.
#pragma once

#include <QProxyStyle>

// Windows on a light blue ground, blue gradient buttons that turn amber under
// the mouse, tabs with a bold current page, text fields framed in blue and,
// while they have the focus, in green on the tooltip colour. A style sheet
// would give the same look, but Qt then routes every widget through its
// style-sheet engine, which costs more at start than the rest of the window.
class TStylProgramu : public QProxyStyle
{
public:
    TStylProgramu();

    // The colours of every control, the same under any desktop theme: text
    // and ground always come together from here, never half from a dark
    // theme. The program sets it as the application's palette.
    QPalette standardPalette() const override;
    // Sets the look and its palette for the whole application (tooltips too).
    static void Zaloz();

    void polish(QWidget* w) override;
    void unpolish(QWidget* w) override;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& rozmiar,
                           const QWidget* w = nullptr) const override;
    QRect subElementRect(SubElement se, const QStyleOption* opt,
                         const QWidget* w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w = nullptr) const override;
    int pixelMetric(PixelMetric pm, const QStyleOption* opt = nullptr,
                    const QWidget* w = nullptr) const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void RysujPrzycisk(const QStyleOption* opt, QPainter* p) const;
    void RysujPole(const QStyleOption* opt, QPainter* p, const QRect& r, qreal promien) const;
};
