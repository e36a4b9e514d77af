// KELVARO Tenvik: the seniority calculator.
#include "app/Program.h"
#include "framework/MyApplication.h"
#include "platform/KelvaroUtils.h"

#include <QFile>
#include <QString>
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
    // A name whose bytes are no text in the system's encoding (a Windows-1250
    // name unpacked from a zip) would open as a new empty record under another
    // name, and the close would write that other file.
    for (int i = 1; i < argc; ++i) {
        const QByteArray bajty(argv[i]);
        if (QFile::encodeName(QFile::decodeName(bajty)) != bajty) {
            TMyApplication::MessageBox(
                QStringLiteral("Nazwy pliku „%1” nie da się odczytać jako tekstu (zawiera bajty "
                               "spoza kodowania UTF-8, np. z archiwum zip utworzonego w "
                               "Windows). Zmień nazwę pliku i otwórz go ponownie.")
                    .arg(QFile::decodeName(bajty)),
                QStringLiteral("KELVARO Tenvik"), MB_OK | MB_ICONERROR);
            return 1;
        }
    }
    return UruchomProgram(app);
}
