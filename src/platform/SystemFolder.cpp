// %NAME% expansion and the machine-wide data folder, mapped onto XDG folders.
#include "platform/SystemFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtGlobal>

#include <optional>

namespace {

// Resolves folder references written the Windows way to paths taken from environment variables.
// The text form scans for %NAME% pairs and asks Lookup for each value; it throws EStartupError
// when not one of them expands. The numeric form takes the first candidate that is set for its
// folder number, makes it absolute and strips the end; it throws for an unknown number or when no
// candidate is left.
QString Env(const char* name)
{
    return qEnvironmentVariable(name);
}

QString Home()
{
    return Env("HOME");
}

// The value of %NAME% (NAME upper-cased), or nothing when it is not set.
std::optional<QString> Lookup(const QString& name)
{
    if (name == QLatin1String("APPDATA")) {
        // For APPDATA and TEMP an empty variable counts as unset and the next candidate is tried.
        // Other names, further down, expand to an empty text when set but empty.
        if (!Env("APPDATA").isEmpty())
            return Env("APPDATA");
        if (!Env("XDG_CONFIG_HOME").isEmpty())
            return Env("XDG_CONFIG_HOME");
        if (Home().isEmpty())
            return std::nullopt;
        return Home() + QStringLiteral("/.config");
    }
    if (name == QLatin1String("TEMP")) {
        if (!Env("TEMP").isEmpty())
            return Env("TEMP");
        if (!Env("TMPDIR").isEmpty())
            return Env("TMPDIR");
        return QStringLiteral("/tmp");
    }
    const QByteArray key = name.toLocal8Bit();
    // "%%" arrives here as an empty name; like a name with "=", it cannot be a variable.
    if (name.isEmpty() || key.contains('=') || !qEnvironmentVariableIsSet(key.constData()))
        return std::nullopt;
    return qEnvironmentVariable(key.constData());
}

QString WithoutTrailingSeparators(QString path)
{
    path = path.trimmed();
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    // A bare root comes back as an empty path, since its only character is the separator.
    if (path == QLatin1String("/"))
        path.clear();
    return path;
}

bool IsWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

} // namespace

QString SystemFolder(const QString& text)
{
    // The whole text is upper-cased, not just the names, while the values go in unchanged:
    // "%home%/dane" becomes the value of HOME followed by "/DANE".
    const QString upper = QLocale().toUpper(text);
    QString result;
    result.reserve(upper.size());
    bool expanded = false;
    qsizetype i = 0;
    while (i < upper.size()) {
        const qsizetype open = upper.indexOf(u'%', i);
        if (open < 0) {
            result += QStringView(upper).sliced(i);
            break;
        }
        result += QStringView(upper).sliced(i, open - i);
        const qsizetype close = upper.indexOf(u'%', open + 1);
        if (close < 0) {
            result += QStringView(upper).sliced(open);
            break;
        }
        const std::optional<QString> value = Lookup(upper.sliced(open + 1, close - open - 1));
        if (!value) {
            // Not a reference: keep the text and try the closing "%" as an opening.
            result += QStringView(upper).sliced(open, close - open);
            // With A unset, "50%A%TEMP%" first keeps "50%A"; the second "%" then opens "%TEMP%",
            // which expands.
            i = close;
            continue;
        }
        result += *value;
        expanded = true;
        i = close + 1;
    }
    // One expanded reference is enough; others that failed stay in the result as text.
    if (!expanded)
        throw EStartupError(QStringLiteral("SystemFolder - nieprawidłowa wartość wejściowa: ") +
                            upper);
    return result;
}

QString SystemFolder(int folder)
{
    QString path;
    switch (folder) {
    case CSIDL_COMMON_APPDATA:
        // A variable holding only spaces counts as unset. Of the candidates only /var/lib is
        // tested on disk; values from the environment are taken as they are, whether the folder
        // exists or not.
        if (!Env("PROGRAMDATA").trimmed().isEmpty())
            path = Env("PROGRAMDATA");
        else if (IsWritableFolder(QStringLiteral("/var/lib")))
            path = QStringLiteral("/var/lib");
        else if (!Env("XDG_DATA_HOME").trimmed().isEmpty())
            path = Env("XDG_DATA_HOME");
        else if (!Home().isEmpty())
            path = Home() + QStringLiteral("/.local/share");
        break;
    case CSIDL_APPDATA:
        if (!Env("APPDATA").trimmed().isEmpty())
            path = Env("APPDATA");
        else if (!Env("XDG_CONFIG_HOME").trimmed().isEmpty())
            path = Env("XDG_CONFIG_HOME");
        else if (!Home().isEmpty())
            path = Home() + QStringLiteral("/.config");
        break;
    default:
        throw EStartupError(QStringLiteral("SystemFolder2 - nieprawidłowa wartość wejściowa: ") +
                            QString::number(folder));
    }
    if (path.trimmed().isEmpty())
        throw EStartupError(QStringLiteral("SystemFolder2 - brak folderu: ") +
                            QString::number(folder));
    // A relative value is resolved against the current directory.
    const QString absolute = QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath());
    return WithoutTrailingSeparators(absolute);
}
