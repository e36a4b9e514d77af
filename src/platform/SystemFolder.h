// Folder lookups of the start-up code: environment references and the
// machine-wide data folder.
#pragma once

#include <QString>
#include <stdexcept>

// A start-up failure (a folder that cannot be found or created). The message is
// Polish; the program shows it and stops.
class EStartupError : public std::runtime_error
{
public:
    explicit EStartupError(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message)
    {
    }
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};

// Upper-cases the text and expands its %NAME% references from the environment.
// "%APPDATA%" is $APPDATA, else $XDG_CONFIG_HOME, else ~/.config; "%TEMP%" is
// $TEMP, else $TMPDIR, else /tmp. Raises EStartupError("SystemFolder -
// nieprawidłowa wartość wejściowa: " + upper-cased text) when nothing expands.
// The expansion is returned whole, however long.
QString SystemFolder(const QString& text);

// Special folder by its Windows shell number. 35 (machine-wide data) is
// $PROGRAMDATA when set, else /var/lib when writable, else $XDG_DATA_HOME or
// ~/.local/share; the path comes back trimmed, without a trailing "/". Raises
// EStartupError "SystemFolder2 - brak folderu: N" when the folder cannot be
// found and "SystemFolder2 - nieprawidłowa wartość wejściowa: N" for a number
// this platform does not know.
QString SystemFolder(int folder);

inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_COMMON_APPDATA = 35;
