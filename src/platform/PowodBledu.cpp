// Polish wording of the system's reasons for failed file operations.
#include "platform/PowodBledu.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Maps error numbers to fixed Polish phrases, the one table behind both public functions.
// PowodSystemowy looks its number up directly. PowodPoPolsku has only text, so it works backwards:
// it compares the text with the system's wording of each number in its list and takes the phrase
// of the number that matches. An empty result means the number has no phrase here, and
// PowodSystemowy then falls back to the system's own words.
std::optional<QString> Znany(int e)
{
    switch (e) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("brak miejsca na dysku");
    case EFBIG:
        return QStringLiteral("plik przekroczyłby dozwolony rozmiar");
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień");
    case ENOENT:
        return QStringLiteral("plik lub folder nie istnieje");
    case EISDIR:
        return QStringLiteral("to jest folder");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case ELOOP:
        return QStringLiteral("dowiązania symboliczne tworzą pętlę");
    case ENAMETOOLONG:
        return QStringLiteral("nazwa pliku jest za długa");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("to nie jest zwykły plik");
    case EIO:
        return QStringLiteral("błąd wejścia-wyjścia urządzenia");
    case EBADF:
        return QStringLiteral("plik nie jest otwarty do zapisu");
    case EPIPE:
        return QStringLiteral("odbiorca danych zakończył pracę");
    default:
        return std::nullopt;
    }
}

} // namespace

QString PowodSystemowy(int Errno)
{
    if (std::optional<QString> p = Znany(Errno))
        return *p;
    return QStringLiteral("błąd systemu: ") + QString::fromLocal8Bit(std::strerror(Errno));
}

QString PowodPoPolsku(const QString& TekstSystemu)
{
    // Each number listed here must have a case in Znany, because its result is dereferenced below
    // without a test.
    static const int kZnane[] = {ENOSPC, EDQUOT,  EFBIG, EROFS,        EACCES, EPERM, ENOENT,
                                 EISDIR, ENOTDIR, ELOOP, ENAMETOOLONG, ENXIO,  EIO,   EPIPE};
    // strerror words its text in the current locale, so a match needs TekstSystemu to have been
    // worded in the same language.
    for (int e : kZnane) {
        if (TekstSystemu.compare(QString::fromLocal8Bit(std::strerror(e)), Qt::CaseInsensitive) ==
            0)
            return *Znany(e);
    }
    if (TekstSystemu.isEmpty())
        return QStringLiteral("nieznany błąd");
    return QStringLiteral("błąd systemu: ") + TekstSystemu;
}
