// Pictures of the period editors, drawn from the SVG files in the editor's resources.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

namespace Ikonki {

// The panel's image list: 0 employment period, 1..3 sub-period kinds A, B, C.
QList<QIcon> Okresy();

QIcon Dodaj();
QIcon Edytuj();
QIcon Usun();
QIcon UsunWszystkie();
QIcon OkresyZawarte();
QIcon Ostrzezenie();

// One picture of the resources ("okres", "rodzajA", ...) as an icon that stays
// sharp at any size and device pixel ratio.
QIcon Ikona(const QString& nazwa);
// The same picture rendered for a given logical size and device pixel ratio.
QPixmap Obrazek(const QString& nazwa, int rozmiar, qreal dpr);

} // namespace Ikonki
