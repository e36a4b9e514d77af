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
QFont Czcionka(const QStringList& Rodziny, int Piksele, bool StalaSzerokosc = false);

} // namespace Czcionki
