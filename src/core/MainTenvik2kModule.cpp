// Per-user record and configuration folders.
#include "core/MainTenvik2kModule.h"

#include "platform/SystemFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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

// Makes the folder and the missing ones above it, each its owner's alone:
// the records of the people are in there.
bool UtworzPrywatny(const QString& folder)
{
    QStringList brakujace;
    for (QString f = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(f);) {
        brakujace.prepend(f);
        const QString wyzej = QFileInfo(f).path();
        if (wyzej == f)
            break;
        f = wyzej;
    }
    for (const QString& f : brakujace) {
#ifdef Q_OS_UNIX
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && !QFileInfo(f).isDir())
            return false;
#else
        if (!QDir().mkdir(f) && !QFileInfo(f).isDir())
            return false;
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    }
    return QFileInfo(folder).isDir();
}

void UtworzFolder(const QString& folder)
{
    if (!UtworzPrywatny(folder)) {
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
