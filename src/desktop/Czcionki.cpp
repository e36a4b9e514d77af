// Fonts named after the families the windows were designed with.
#include "desktop/Czcionki.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace Czcionki {

namespace {

// The installed families, in lower case; read once (the program adds none).
const QSet<QString>& Zainstalowane()
{
    static const QSet<QString> rodziny = [] {
        QSet<QString> wynik;
        for (const QString& r : QFontDatabase::families())
            wynik.insert(r.toLower());
        return wynik;
    }();
    return rodziny;
}

} // namespace

QFont Czcionka(const QStringList& Rodziny, int Piksele, bool StalaSzerokosc)
{
    QStringList dostepne;
    for (const QString& r : Rodziny) {
        if (Zainstalowane().contains(r.toLower()))
            dostepne << r;
    }
    QFont czcionka;
    if (!dostepne.isEmpty())
        czcionka.setFamilies(dostepne);
    else if (StalaSzerokosc)
        czcionka = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (StalaSzerokosc) {
        czcionka.setStyleHint(QFont::TypeWriter);
        czcionka.setFixedPitch(true);
    }
    czcionka.setPixelSize(Czcionki::Piksele(Piksele));
    return czcionka;
}

double Skala()
{
    static const double skala = [] {
        const QFont pulpit = QGuiApplication::font();
        double piksele = pulpit.pixelSize();
        if (piksele <= 0) {
            QScreen* ekran = QGuiApplication::primaryScreen();
            const double dpi = ekran ? ekran->logicalDotsPerInchY() : 96.0;
            piksele = pulpit.pointSizeF() * dpi / 72.0;
        }
        return std::clamp(piksele / 12.0, 1.0, 3.0);
    }();
    return skala;
}

int Piksele(int Projektowane)
{
    return int(std::lround(Projektowane * Skala()));
}

} // namespace Czcionki
