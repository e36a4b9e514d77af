// Test support: the per-user and machine folders of a first run, in a
// scratch folder of the test's own.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Points APPDATA, TEMP and PROGRAMDATA at subfolders of Katalog (created
// here), so that a test never reads or writes the real ones.
inline void UstawFolderyTestowe(const QString& Katalog)
{
    for (const char* zmienna : {"APPDATA", "TEMP", "PROGRAMDATA"}) {
        const QString folder = Katalog + QLatin1Char('/') + QLatin1String(zmienna);
        QDir().mkpath(folder);
        qputenv(zmienna, QFile::encodeName(folder));
    }
}
