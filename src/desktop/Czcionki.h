// Fonts named after the families the windows were designed with (Tahoma,
// Courier New, ...), taken from the families installed here.
#pragma once

#include <QFont>
#include <QStringList>

namespace Czcionki {

// A font of the first of the families that is installed, at a size in
// pixels. When none is, the program's default family, or for fixed-width
// text the system's fixed-width font. Families that are not installed are
// never asked for: the font system would look for a stand-in for each one
// through fontconfig, which costs more than the rest of the font's set-up.
// The size follows the desktop's font size: Piksele is the size the windows
// were designed with for a desktop font of 12 px (9 pt at 96 dpi), and grows
// as the desktop's font is larger (Skala).
QFont Czcionka(const QStringList& Rodziny, int Piksele, bool StalaSzerokosc = false);

// How much larger than 12 px the desktop's own font is (the application's
// font as the desktop theme gave it, read once): 1 at that size or below,
// so the windows never shrink below their design, and at most 3.
double Skala();
// A size in pixels of the design, grown by Skala() and rounded.
int Piksele(int Projektowane);

} // namespace Czcionki
