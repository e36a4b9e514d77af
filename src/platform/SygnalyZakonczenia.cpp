// The classic self-pipe: the handler only writes one byte; a socket notifier
// on the user-interface thread does the rest.
#include "platform/SygnalyZakonczenia.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace SygnalyZakonczenia {

namespace {

// Obsluz writes a byte into the first socket, the notifier sees the second become readable, and
// zamknij runs from the event loop, outside signal context. The pair is made once and kept; the
// notifier belongs to the application object.
int g_gniazda[2] = {-1, -1};

void Obsluz(int)
{
    const char bajt = 1;
    [[maybe_unused]] const ssize_t n = write(g_gniazda[0], &bajt, 1);
}

} // namespace

bool Przechwyc(std::function<void()> zamknij)
{
    if (g_gniazda[0] < 0 &&
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_gniazda) != 0)
        return false;

    auto* notifier =
        new QSocketNotifier(g_gniazda[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [zamknij] {
        char bufor[16];
        // Drain before calling: several signals that arrive together give one call, and a byte
        // left behind would wake the notifier again. The socket is non-blocking, so read fails
        // once it is empty.
        while (read(g_gniazda[1], bufor, sizeof bufor) > 0) {
        }
        if (zamknij)
            zamknij();
    });

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = Obsluz;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &sa, nullptr) == 0 && sigaction(SIGHUP, &sa, nullptr) == 0;
}

} // namespace SygnalyZakonczenia
