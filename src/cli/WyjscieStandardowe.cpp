// Checked standard output of tenvik-cli.
#include "WyjscieStandardowe.h"

#include "PowodBledu.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reports every failed write at once, since nothing is buffered between the device and the
// descriptor. The constructor settles whether the stream was closed, and writeData then refuses
// all output to it. A failure sets fBlad for good, so Zakoncz, called last, returns false without
// syncing.
bool ZajmijZamkniety(int Deskryptor)
{
    if (::fcntl(Deskryptor, F_GETFD) != -1 || errno != EBADF)
        return false;
    // open() gives the lowest free number: with 0 open and 1 closed it is 1 itself, and dup2 is
    // not needed.
    const int zajety = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (zajety >= 0 && zajety != Deskryptor) {
        ::dup2(zajety, Deskryptor);
        ::close(zajety);
    }
    return true;
}

TWyjscieStandardowe::TWyjscieStandardowe(int Deskryptor)
    : fDeskryptor(Deskryptor), fZamkniety(ZajmijZamkniety(Deskryptor))
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void TWyjscieStandardowe::Niepowodzenie(const QString& Powod)
{
    fBlad = true;
    setErrorString(Powod);
}

qint64 TWyjscieStandardowe::writeData(const char* Dane, qint64 Dlugosc)
{
    if (fZamkniety) {
        Niepowodzenie(QStringLiteral("standardowe wyjście jest zamknięte"));
        return -1;
    }
    qint64 zapisane = 0;
    while (zapisane < Dlugosc) {
        const ssize_t n = ::write(fDeskryptor, Dane + zapisane, size_t(Dlugosc - zapisane));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return sets no errno, so ENOSPC stands in; going on could loop forever.
        if (n <= 0) {
            Niepowodzenie(PowodSystemowy(n < 0 ? errno : ENOSPC));
            return -1;
        }
        zapisane += n;
    }
    return zapisane;
}

bool TWyjscieStandardowe::Zakoncz()
{
    if (fBlad)
        return false;
    // Pipes and terminals skip fsync, which they do not support.
    struct stat st = {};
    if (!fZamkniety && ::fstat(fDeskryptor, &st) == 0 && S_ISREG(st.st_mode) &&
        ::fsync(fDeskryptor) != 0) {
        Niepowodzenie(PowodSystemowy(errno));
        return false;
    }
    return true;
}
