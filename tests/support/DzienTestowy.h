// Test support: a day written as the user types it ("dd-MM-yyyy").
#pragma once

#include "model/Daty.h"

#include <QString>
#include <QtGlobal>

// The day of Tekst; a date that does not parse stops the test program with
// its text (a typo in a test, never a result to compare).
inline TDzien D(const QString& Tekst)
{
    const auto d = Daty::Parsuj(Tekst);
    if (!d)
        qFatal("bad date in test: %s", qPrintable(Tekst));
    return *d;
}
