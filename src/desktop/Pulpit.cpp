// Desktop services over QDesktopServices, QScreen and QFile.
#include "desktop/Pulpit.h"

#include "platform/PowodBledu.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QUrl>
#include <cstdlib>

namespace Pulpit {

namespace {

QStringList& Kolejka()
{
    static QStringList pliki;
    return pliki;
}

void UsunPrzyWyjsciu()
{
    UsunPlikiTymczasowe();
}

void ZarejestrujSprzatanie()
{
    static bool zarejestrowane = false;
    if (zarejestrowane)
        return;
    zarejestrowane = true;
    // The application object's end covers a normal quit; atexit covers exit()
    // without it.
    if (QCoreApplication::instance() != nullptr)
        qAddPostRoutine(UsunPrzyWyjsciu);
    std::atexit(UsunPrzyWyjsciu);
}

} // namespace

bool OtworzAdres(const QString& adres)
{
    if (adres.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl(adres, QUrl::TolerantMode));
}

QImage ZrzutEkranu(const QRect& obszar)
{
    QScreen* ekran = QGuiApplication::screenAt(obszar.center());
    if (ekran == nullptr)
        ekran = QGuiApplication::primaryScreen();
    if (ekran == nullptr || obszar.isEmpty())
        return QImage();
    // grabWindow(0) takes coordinates relative to the screen.
    const QPoint poczatek = ekran->geometry().topLeft();
    const QPixmap obraz = ekran->grabWindow(0, obszar.x() - poczatek.x(), obszar.y() - poczatek.y(),
                                            obszar.width(), obszar.height());
    return obraz.toImage();
}

bool ZapiszJpegPrywatny(const QImage& obraz, const QString& sciezka, int jakosc, QString* blad)
{
    auto zglos = [&](const QString& tekst) {
        if (blad != nullptr)
            *blad = tekst;
        return false;
    };
    if (obraz.isNull())
        return zglos(QStringLiteral("Brak obrazu do zapisania."));

    // Replace whatever is there (also a link) by a file of our own.
    QFile::remove(sciezka);
    QFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return zglos(QStringLiteral("Nie można utworzyć pliku %1: %2")
                         .arg(sciezka, PowodPoPolsku(plik.errorString())));
    // The mode given to open() is filtered by the umask; make sure of 0600.
    plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QImageWriter zapis(&plik, "jpg");
    zapis.setQuality(jakosc);
    if (!zapis.write(obraz)) {
        const QString powod = PowodPoPolsku(zapis.errorString());
        plik.close();
        plik.remove();
        return zglos(QStringLiteral("Nie można zapisać pliku %1: %2").arg(sciezka, powod));
    }
    if (!plik.flush()) {
        plik.close();
        plik.remove();
        return zglos(QStringLiteral("Nie można zapisać pliku %1").arg(sciezka));
    }
    plik.close();
    return true;
}

void UsunPrzyZakonczeniu(const QString& sciezka)
{
    QStringList& kolejka = Kolejka(); // exists before the exit routine is registered
    ZarejestrujSprzatanie();
    if (!kolejka.contains(sciezka))
        kolejka.append(sciezka);
}

void UsunPlikiTymczasowe()
{
    for (const QString& sciezka : std::as_const(Kolejka()))
        QFile::remove(sciezka);
    Kolejka().clear();
}

QStringList PlikiDoUsuniecia()
{
    return Kolejka();
}

} // namespace Pulpit
