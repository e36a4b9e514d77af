// Crash reports written from inside a signal handler: only async-signal-safe
// calls after the handler is installed (everything is prepared in advance).
#include "platform/RaportAwarii.h"

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace RaportAwarii {

namespace {

// Zainstaluj copies the folder and the version into fixed buffers and registers Obsluz for the
// fatal signals. When one arrives, Obsluz builds a file name from those buffers, writes the report
// with plain system calls and raises the signal again. The buffers must be filled before the
// handler is registered, so that it has no QString to convert.
char g_folder[4096];
char g_wersja[128];
QString g_folderQt;
// Set by the first signal and not cleared again: a second fault, in another thread or in the
// report itself, skips the report and goes straight to dying.
std::atomic<bool> g_wTrakcie{false};

void Pisz(int fd, const char* tekst)
{
    const size_t dl = strlen(tekst);
    size_t zapisane = 0;
    while (zapisane < dl) {
        const ssize_t n = write(fd, tekst + zapisane, dl - zapisane);
        // A short write goes on from where it stopped; a failed one drops the rest of the text.
        if (n <= 0)
            return;
        zapisane += size_t(n);
    }
}

// Decimal digits of v into buf (at least 21 bytes); returns buf.
char* Liczba(long long v, char* buf)
{
    char tmp[24];
    int i = 0;
    const bool ujemna = v < 0;
    // Negated as unsigned, because the magnitude of the lowest long long does not fit in a long
    // long.
    unsigned long long u = ujemna ? 0ULL - static_cast<unsigned long long>(v) : v;
    // Digits come out last first, so 120 is stored as "021" and copied backwards below. The body
    // runs once even for 0, which gives "0".
    do {
        tmp[i++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    int j = 0;
    if (ujemna)
        buf[j++] = '-';
    while (i)
        buf[j++] = tmp[--i];
    buf[j] = 0;
    return buf;
}

const char* NazwaSygnalu(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV (naruszenie ochrony pamięci)";
    case SIGBUS:
        return "SIGBUS (błąd szyny)";
    case SIGFPE:
        return "SIGFPE (błąd arytmetyczny)";
    case SIGILL:
        return "SIGILL (niedozwolona instrukcja)";
    case SIGABRT:
        return "SIGABRT (przerwanie programu)";
    default:
        return "nieznany sygnał";
    }
}

void Obsluz(int sig)
{
    if (!g_wTrakcie.exchange(true)) {
        // The 96 extra bytes hold the rest of the name: "awaria-", two numbers of at most 20
        // characters, "-" and ".txt" make 52.
        char nazwa[4096 + 96];
        char liczba[24];
        nazwa[0] = 0;
        // The folder is joined without a separator, so it must already end with "/".
        strncat(nazwa, g_folder, sizeof nazwa - 1);
        strncat(nazwa, "awaria-", sizeof nazwa - strlen(nazwa) - 1);
        strncat(nazwa, Liczba(static_cast<long long>(time(nullptr)), liczba),
                sizeof nazwa - strlen(nazwa) - 1);
        strncat(nazwa, "-", sizeof nazwa - strlen(nazwa) - 1);
        strncat(nazwa, Liczba(getpid(), liczba), sizeof nazwa - strlen(nazwa) - 1);
        strncat(nazwa, ".txt", sizeof nazwa - strlen(nazwa) - 1);
        // O_EXCL makes an existing file of that name an error instead of overwriting it; 0600
        // keeps the report, with its stack trace, to the owner.
        const int fd = open(nazwa, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            Pisz(fd, "KELVARO Tenvik - raport awarii\n");
            Pisz(fd, "Wersja: ");
            Pisz(fd, g_wersja);
            Pisz(fd, "\nSygnał: ");
            Pisz(fd, NazwaSygnalu(sig));
            Pisz(fd, "\nCzas (sekundy od 1970): ");
            Pisz(fd, Liczba(static_cast<long long>(time(nullptr)), liczba));
            Pisz(fd, "\nŚlad stosu:\n");
            void* ramki[64];
            const int n = backtrace(ramki, 64);
            backtrace_symbols_fd(ramki, n, fd);
            close(fd);
        }
    }
    // Die of the same signal, with the default action (core dump etc.).
    signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one stays pending and ends the
    // process once Obsluz returns.
    raise(sig);
}

} // namespace

void Zainstaluj(const QString& folder, const QString& wersja)
{
    g_folderQt = folder;
    const QByteArray f = QFile::encodeName(folder);
    const QByteArray w = wersja.toUtf8();
    // The last byte of each buffer is never written and stays zero from static initialisation, so
    // even a text that is cut short is terminated.
    strncpy(g_folder, f.constData(), sizeof g_folder - 1);
    strncpy(g_wersja, w.constData(), sizeof g_wersja - 1);
    // backtrace() loads libgcc on first use, which is not safe in a handler.
    void* rozgrzewka[1];
    backtrace(rozgrzewka, 1);

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = Obsluz;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

QString Folder()
{
    return g_folderQt;
}

} // namespace RaportAwarii
