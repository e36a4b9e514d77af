// Start-up time to the first mapped window, of a program against a baseline
// program, under one X server. The two take turns (and turns at going
// first); each launch is timed from fork to the MapNotify of its first
// top-level window, then the program is ended with SIGTERM.
//
//   bench_startup RUNS BASELINE PROGRAM [ARGS...]
//
// Prints the median of each and the ratio PROGRAM / BASELINE.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Zegar = std::chrono::steady_clock;

struct Polaczenie
{
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
};

// Events still queued from the previous program (unmap, destroy).
void Oproznij(Polaczenie& x)
{
    xcb_flush(x.c);
    while (xcb_generic_event_t* e = xcb_poll_for_event(x.c))
        free(e);
}

// Milliseconds from launch to the first top-level window mapped, or -1.
double Zmierz(Polaczenie& x, std::vector<char*> argv)
{
    Oproznij(x);
    argv.push_back(nullptr);
    const auto start = Zegar::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    double ms = -1;
    const int fd = xcb_get_file_descriptor(x.c);
    while (ms < 0) {
        xcb_generic_event_t* e = xcb_poll_for_event(x.c);
        if (!e) {
            if (xcb_connection_has_error(x.c))
                break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0)
                break; // no window within 30 s
            continue;
        }
        if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (m->event == x.root && !m->override_redirect)
                ms = std::chrono::duration<double, std::milli>(Zegar::now() - start).count();
        }
        free(e);
    }
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ms;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_startup RUNS BASELINE PROGRAM [ARGS...]\n");
        return 2;
    }
    const int proby = std::max(1, std::atoi(argv[1]));
    const std::vector<char*> bazowy{argv[2]};
    const std::vector<char*> program(argv + 3, argv + argc);

    Polaczenie x;
    int ekran = 0;
    x.c = xcb_connect(nullptr, &ekran);
    if (xcb_connection_has_error(x.c)) {
        std::fprintf(stderr, "bench_startup: no X server (DISPLAY)\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x.c));
    for (int i = 0; i < ekran; ++i)
        xcb_screen_next(&it);
    x.root = it.data->root;
    const uint32_t maska = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, x.root, XCB_CW_EVENT_MASK, &maska);
    xcb_flush(x.c);

    // One launch of each to warm the file cache, not counted.
    if (Zmierz(x, bazowy) < 0 || Zmierz(x, program) < 0) {
        std::fprintf(stderr, "bench_startup: a program showed no window\n");
        return 1;
    }
    std::vector<double> a, b;
    for (int i = 0; i < proby; ++i) {
        const bool bazowyPierwszy = i % 2 == 0;
        if (bazowyPierwszy)
            a.push_back(Zmierz(x, bazowy));
        b.push_back(Zmierz(x, program));
        if (!bazowyPierwszy)
            a.push_back(Zmierz(x, bazowy));
        if (a.back() < 0 || b.back() < 0) {
            std::fprintf(stderr, "bench_startup: a program showed no window\n");
            return 1;
        }
    }
    const double ma = Mediana(a), mb = Mediana(b);
    std::printf("runs %d\nbaseline median %.1f ms\nprogram  median %.1f ms\nratio %.2f\n", proby,
                ma, mb, mb / ma);
    xcb_disconnect(x.c);
    return 0;
}
