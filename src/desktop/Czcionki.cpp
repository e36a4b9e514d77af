// Fonts named after the families the windows were designed with.
#include "desktop/Czcionki.h"

#include <QFontDatabase>
#include <QSet>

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
    czcionka.setPixelSize(Piksele);
    return czcionka;
}

} // namespace Czcionki
