// Per-user record and configuration folders.
#include "core/MainTenvik2kModule.h"

#include "platform/SystemFolder.h"

#include <QDir>

QString APPDATA_PATH;
QString APPCONFIG_PATH;

namespace {

QString KatalogUzytkownika()
{
    QString baza = SystemFolder(QStringLiteral("%APPDATA%"));
    // "$APPDATA/" must not give "//Kelvaro".
    while (baza.size() > 1 && baza.endsWith(u'/'))
        baza.chop(1);
    return baza + QStringLiteral("/Kelvaro/Tenvik Pracy/");
}

void UtworzFolder(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        throw EStartupError(QStringLiteral("Nie można utworzyć folderu „%1”.")
                                .arg(QDir::toNativeSeparators(folder)));
    }
}

} // namespace

QString SciezkaAppData()
{
    return KatalogUzytkownika() + QStringLiteral("Dane Stażu Pracy/");
}

QString SciezkaAppConfig()
{
    return KatalogUzytkownika() + QStringLiteral("Config/");
}

void InitMainTenvik2kModule()
{
    const QString dane = SciezkaAppData();
    const QString konfiguracja = SciezkaAppConfig();
    UtworzFolder(dane);
    UtworzFolder(konfiguracja);
    APPDATA_PATH = dane;
    APPCONFIG_PATH = konfiguracja;
}

void FinalizeMainTenvik2kModule()
{
    APPDATA_PATH.clear();
    APPCONFIG_PATH.clear();
}

QString PlikUstawien()
{
    return APPCONFIG_PATH + QStringLiteral("data.ini");
}
