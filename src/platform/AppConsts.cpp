// Start-up of the application constants: folders, program name and version,
// and "config.ini".
#include "platform/AppConsts.h"

#include "platform/IniFile.h"
#include "platform/KelvaroUtils.h"
#include "platform/Win1250.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TDateTime CURRENT_DATE = 0;
QString COMMON_APPDATA;
QString PROGRAMDATA_PATH;
QString UPDATE_PATH;
QString EXE_PATH;
QString TEMP_PATH;
QString EXE_NAME;
QString SHARED_UPDATES_PATH;
int VER_MAJOR = -1;
int VER_MINOR = -1;
int VER_REL = -1;
int VER_BUILD = -1;
QString sSystemVersionInfo;
TIniFile* MainIni = nullptr;

namespace {

QString WithSeparator(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

void CreateFolder(const QString& path)
{
    if (!QDir().mkpath(path)) {
        throw EStartupError(
            QStringLiteral("Nie można utworzyć folderu „%1”.").arg(QDir::toNativeSeparators(path)));
    }
}

} // namespace

QString ProgramFilePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
#else
    return QString();
#endif
}

void InitAppConsts()
{
    CURRENT_DATE = TDateTime(Daty::Dzisiaj());
    COMMON_APPDATA = SystemFolder(CSIDL_COMMON_APPDATA);
    PROGRAMDATA_PATH = COMMON_APPDATA + QStringLiteral("/Kelvaro/Tenvik/");
    CreateFolder(PROGRAMDATA_PATH);
    UPDATE_PATH = PROGRAMDATA_PATH + QStringLiteral("update/");
    CreateFolder(UPDATE_PATH);
    const QString program = ProgramFilePath();
    const QFileInfo programInfo(program);
    EXE_PATH = WithSeparator(programInfo.absolutePath());
    TEMP_PATH = WithSeparator(QDir::fromNativeSeparators(SystemFolder(QStringLiteral("%TEMP%"))));
    EXE_NAME = programInfo.completeBaseName();
    SHARED_UPDATES_PATH = COMMON_APPDATA + QStringLiteral("/Kelvaro/Updates/");
    GetFileVersionNumbers(program, VER_MAJOR, VER_MINOR, VER_REL, VER_BUILD);
    sSystemVersionInfo =
        QStringLiteral("%1.%2.%3.%4").arg(VER_MAJOR).arg(VER_MINOR).arg(VER_REL).arg(VER_BUILD);
    delete MainIni;
    MainIni = new TIniFile(PROGRAMDATA_PATH + QStringLiteral("config.ini"));
    // Only a note of where the program was last started; nothing reads it
    // back, so a folder that Windows-1250 cannot name (or a config.ini that
    // cannot be written) must not stop the start.
    QString folder = EXE_PATH;
    for (qsizetype i = Win1250::FindUnencodable(folder); i >= 0;
         i = Win1250::FindUnencodable(folder)) {
        const qsizetype n = folder[i].isHighSurrogate() && i + 1 < folder.size() ? 2 : 1;
        folder.replace(i, n, u'?');
    }
    try {
        // Written when it changed only: the same note again would cost a
        // synchronous write to the disk at every start.
        const QString sekcja = QStringLiteral("System"), klucz = QStringLiteral("AppLocated");
        if (MainIni->ReadString(sekcja, klucz, QString()) != folder)
            MainIni->WriteString(sekcja, klucz, folder);
    } catch (const EIniError&) {
    }
}

void FinalizeAppConsts()
{
    delete MainIni;
    MainIni = nullptr;
    CURRENT_DATE = 0;
    COMMON_APPDATA.clear();
    PROGRAMDATA_PATH.clear();
    UPDATE_PATH.clear();
    EXE_PATH.clear();
    TEMP_PATH.clear();
    EXE_NAME.clear();
    SHARED_UPDATES_PATH.clear();
    VER_MAJOR = VER_MINOR = VER_REL = VER_BUILD = -1;
    sSystemVersionInfo.clear();
}
