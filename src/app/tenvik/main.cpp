// KELVARO Tenvik: the seniority calculator.
#include "KelvaroUtils.h"
#include "MyApplication.h"
#include "NazwyZBajtow.h"
#include "Program.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>

namespace {

const char kUzycie[] = "Użycie: tenvik [--] [PLIK.tvk]\n"
                       "\n"
                       "KELVARO Tenvik – kalkulator stażu pracy. Bez pliku program zaczyna od\n"
                       "pustego rekordu; z plikiem otwiera go (nieistniejący plik powstanie przy\n"
                       "zamknięciu).\n"
                       "\n"
                       "Opcje:\n"
                       "  --help, -h     Ta pomoc.\n"
                       "  --version      Wersja programu.\n"
                       "  --             Dalszy argument jest nazwą pliku, także gdy zaczyna\n"
                       "                 się znakiem „-”.\n";

// The answer to --help or --version, given before any window or folder is
// made (also without a display). -1 when the command line asks neither.
int Informacja(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return -1;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUzycie, stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            int a, b, c, d;
            GetFileVersionNumbers(QStringLiteral("/proc/self/exe"), a, b, c, d);
            std::printf("KELVARO Tenvik %d.%d.%d.%d\n", a, b, c, d);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const int wynik = Informacja(argc, argv); wynik >= 0)
        return wynik;
    TMyApplication app(argc, argv);
    // The names as the bytes the system gives: Qt's own list would turn bytes
    // that are no UTF-8 (a Windows-1250 name unpacked from a zip) into U+FFFD
    // and open, and at close write, another file.
    QStringList argumenty;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bajty(argv[i]);
        const QString nazwa = NazwaZBajtow(bajty);
        if (NazwaNieJestTekstem(bajty) && NazwaDoPokazania(nazwa) == nazwa) {
            // No such file: a new record could not be given that name.
            TMyApplication::MessageBox(
                QStringLiteral("Pliku „%1” nie ma, a jego nazwy nie da się zapisać jako tekstu "
                               "(zawiera bajty spoza kodowania UTF-8). Podaj nazwę bez takich "
                               "znaków.")
                    .arg(nazwa),
                QStringLiteral("KELVARO Tenvik"), MB_OK | MB_ICONERROR);
            return 1;
        }
        argumenty.append(nazwa);
    }
    return UruchomProgram(app, argumenty);
}
