// A date field of the program's tabs: a picker over the days a record can
// hold, starting on today; a typed date it cannot take is told, never kept.
#pragma once

#include <QString>
#include <functional>

class QLabel;
class QWidget;
class TDatePicker;

TDatePicker* NowePoleDaty(QWidget* Rodzic, const QString& Nazwa,
                          std::function<void(const QString& Powod)> PokazBlad);

// The red line under a tab's fields that says why its input was refused;
// hidden until there is something to say.
QLabel* NowaEtykietaBledu(QWidget* Rodzic, const QString& Nazwa);
