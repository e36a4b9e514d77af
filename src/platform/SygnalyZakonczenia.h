// SIGTERM and SIGHUP (logout, shutdown) turned into a call on the
// user-interface thread, so the program can close in order.
#pragma once

#include <QObject>
#include <functional>

namespace SygnalyZakonczenia {

// From now on SIGTERM and SIGHUP run `zamknij` from the event loop of the
// calling thread. Returns false when the signals could not be taken over.
bool Przechwyc(std::function<void()> zamknij);

} // namespace SygnalyZakonczenia
