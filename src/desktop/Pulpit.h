// Desktop services: opening addresses, screen pictures, and private
// temporary files that are removed at the latest when the program ends.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace Pulpit {

// Opens a web address, mailto: link or file with the desktop's handler.
// Returns false when the desktop refused; callers ignore it where nothing is
// to be reported.
bool OtworzAdres(const QString& adres);

// What is on the screen inside `obszar` (global coordinates), other windows
// included. A null image when the platform gives no screen pictures.
QImage ZrzutEkranu(const QRect& obszar);

// Writes `obraz` as JPEG of the given quality into a new file readable and
// writable by the owner only (0600). A file or link already at `sciezka` is
// removed first and the new file is created exclusively, so nothing else can
// be made to receive the picture. On failure `blad` gets a Polish message.
bool ZapiszJpegPrywatny(const QImage& obraz, const QString& sciezka, int jakosc,
                        QString* blad = nullptr);

// The file is removed at the latest when the program ends.
void UsunPrzyZakonczeniu(const QString& sciezka);
// Removes at once every file registered above (runs by itself at exit).
void UsunPlikiTymczasowe();
// The files still waiting for removal.
QStringList PlikiDoUsuniecia();

} // namespace Pulpit
