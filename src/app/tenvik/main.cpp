// KELVARO Tenvik: the seniority calculator.
#include "app/Program.h"
#include "framework/MyApplication.h"
#include "platform/KelvaroUtils.h"
#include "platform/NazwyZBajtow.h"

#include <QCommandLineParser>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

// Writes an answer on standard output: 0 when it got there, 1 otherwise.
int Odpowiedz(const QByteArray& tekst)
{
    std::fputs(tekst.constData(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// The command line, read before any window or folder is made (also without
// a display): --help and --version are answered (0, or 1 when the answer
// could not be written) and an option the program does not know is refused
// (2), so that it is never taken for a file to create at close. Otherwise
// nothing, and Parametry holds the file names ("--" lets one start with "-").
std::optional<int> CzytajLinie(int argc, char* argv[], QStringList& Parametry)
{
    // The names as the bytes the system gives: Qt's own list would turn bytes
    // that are no UTF-8 (a Windows-1250 name unpacked from a zip) into U+FFFD
    // and open, and at close write, another file.
    QStringList linia;
    for (int i = 0; i < argc; ++i)
        linia.append(NazwaZBajtow(QByteArray(argv[i])));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption pomoc(QStringList{QStringLiteral("help"), QStringLiteral("h")},
                                   QString());
    const QCommandLineOption wersja(QStringLiteral("version"), QString());
    parser.addOption(pomoc);
    parser.addOption(wersja);
    const bool poprawna = parser.parse(linia);
    if (parser.isSet(pomoc))
        return Odpowiedz(kUzycie);
    if (parser.isSet(wersja)) {
        int a, b, c, d;
        GetFileVersionNumbers(QStringLiteral("/proc/self/exe"), a, b, c, d);
        return Odpowiedz(
            QStringLiteral("KELVARO Tenvik %1.%2.%3.%4\n").arg(a).arg(b).arg(c).arg(d).toUtf8());
    }
    if (!poprawna) { // the options answered above take no value: an unknown one
        const QString nazwa = parser.unknownOptionNames().value(0);
        const QString opcja =
            (nazwa.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nazwa;
        std::fputs(QStringLiteral("tenvik: nieznana opcja „%1” (tenvik --help podaje, jak "
                                  "uruchomić program).\n")
                       .arg(opcja)
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return 2;
    }
    Parametry = parser.positionalArguments();
    return std::nullopt;
}

const char kBezPulpitu[] =
    "tenvik: program potrzebuje pulpitu (środowiska graficznego), a nie znalazł żadnego.\n"
    "Uruchom go w sesji graficznej albo pod wirtualnym serwerem X: xvfb-run -a tenvik [PLIK.tvk]\n"
    "(Wyniki bez okna daje tenvik-cli.)\n";

[[noreturn]] void BezPulpitu()
{
    std::fputs(kBezPulpitu, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// No display the window system could use: nothing is set that names one.
bool BrakEkranu()
{
    const QByteArray platforma = qgetenv("QT_QPA_PLATFORM");
    if (platforma.startsWith("wayland"))
        return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!platforma.isEmpty() && !platforma.startsWith("xcb"))
        return false; // offscreen, vnc, ...: no display needed
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           (platforma.startsWith("xcb") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

// While the window system starts, its failure (a display named that cannot
// be reached) ends the program with the Polish advice and not with Qt's
// English one to reinstall it; its own warnings of that failure are kept back.
QtMessageHandler PoprzedniaObsluga = nullptr;
bool WStarcie = false;

void ObsluzStart(QtMsgType Typ, const QMessageLogContext& Kontekst, const QString& Tekst)
{
    if (WStarcie && Typ == QtFatalMsg)
        BezPulpitu();
    if (WStarcie && Kontekst.category && QByteArray(Kontekst.category).startsWith("qt.qpa"))
        return;
    if (PoprzedniaObsluga)
        PoprzedniaObsluga(Typ, Kontekst, Tekst);
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList parametry;
    if (const std::optional<int> wynik = CzytajLinie(argc, argv, parametry))
        return *wynik;
    if (BrakEkranu())
        BezPulpitu();
    WStarcie = true;
    PoprzedniaObsluga = qInstallMessageHandler(ObsluzStart);
    TMyApplication app(argc, argv);
    WStarcie = false;
    qInstallMessageHandler(PoprzedniaObsluga);
    for (int i = 1; i < argc; ++i) {
        const QByteArray bajty(argv[i]);
        const QString nazwa = QFile::decodeName(bajty);
        if (NazwaNieJestTekstem(bajty) && parametry.contains(nazwa)) {
            // No file of such bytes: a new record could not be given that name.
            TMyApplication::MessageBox(
                QStringLiteral("Pliku „%1” nie ma, a jego nazwy nie da się zapisać jako tekstu "
                               "(zawiera bajty spoza kodowania UTF-8). Podaj nazwę bez takich "
                               "znaków.")
                    .arg(nazwa),
                QStringLiteral("KELVARO Tenvik"), MB_OK | MB_ICONERROR);
            return 1;
        }
    }
    return UruchomProgram(app, parametry);
}
