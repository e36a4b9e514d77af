// What is wrong with a PESEL number as typed; records come from elsewhere, so
// this only warns and never refuses.
#pragma once

#include <QString>
#include <optional>

// Why Pesel is no valid PESEL number (Polish, one sentence), or nothing for
// a valid one and for an empty field.
std::optional<QString> OstrzezeniePesel(const QString& Pesel);
