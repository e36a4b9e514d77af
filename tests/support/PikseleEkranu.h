// Test support: what the X server shows, read from a screenshot of the
// screen itself, and the contrast of the text drawn there (the ratio of
// relative luminances of the accessibility guidelines).
#pragma once

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace PikseleEkranu {

// The screen's pixels under a rectangle of a widget (the whole widget when
// the rectangle is empty), in the screen's own pixels.
inline QImage Zrzut(const QWidget* w, QRect r = {})
{
    if (r.isEmpty())
        r = w->rect();
    const QPoint p = w->mapToGlobal(r.topLeft());
    QScreen* ekran = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QPoint poczatek = p - ekran->geometry().topLeft();
    return ekran->grabWindow(0, poczatek.x(), poczatek.y(), r.width(), r.height()).toImage();
}

inline double Luminancja(QRgb p)
{
    const auto kanal = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(qRed(p)) + 0.7152 * kanal(qGreen(p)) + 0.0722 * kanal(qBlue(p));
}

inline double Kontrast(QRgb a, QRgb b)
{
    const double la = Luminancja(a), lb = Luminancja(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text of a picture and its ground. The ground is taken row by row (the
// most common colour of each row), so that a button's gradient face counts
// as ground; the text is the colour that stands out most from the ground of
// its row, among colours drawn on at least a few pixels, so that a lone
// stray pixel does not count as text.
struct TTekstNaTle
{
    QRgb Tlo = 0;
    QRgb Tekst = 0;
    double Kontrast = 1;
};

inline TTekstNaTle TekstNaTle(const QImage& obraz)
{
    QHash<QRgb, int> wszystkie;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            ++wszystkie[obraz.pixel(x, y) | 0xFF000000u];
    TTekstNaTle wynik;
    for (int y = 0; y < obraz.height(); ++y) {
        QHash<QRgb, int> wiersz;
        for (int x = 0; x < obraz.width(); ++x)
            ++wiersz[obraz.pixel(x, y) | 0xFF000000u];
        QRgb tlo = 0;
        for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it)
            if (it.value() > wiersz.value(tlo))
                tlo = it.key();
        for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it) {
            const double k = Kontrast(it.key(), tlo);
            if (wszystkie.value(it.key()) >= 3 && k > wynik.Kontrast)
                wynik = {tlo, it.key(), k};
        }
    }
    return wynik;
}

// A widget's rectangle without the few pixels of its frame.
inline QRect Wnetrze(const QRect& r)
{
    return r.adjusted(3, 3, -3, -3);
}

} // namespace PikseleEkranu
