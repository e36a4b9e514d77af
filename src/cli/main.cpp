// tenvik-cli: the command line goes to UruchomTenvikCli, output to stdout.
#include "PlikiCli.h"
#include "TenvikCli.h"
#include "WyjscieStandardowe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>

int main(int argc, char* argv[])
{
    // Before anything opens a file: a closed stream keeps its number.
    const bool bezWejscia = ZajmijZamkniety(0);
    TWyjscieStandardowe wyjscie(1);
    TWyjscieStandardowe bledy(2);
    // The report lays out text and paints a PDF, which takes the GUI
    // library's fonts, but never a display. Outside a desktop session (cron,
    // a service) the GUI library would warn that XDG_RUNTIME_DIR is not set:
    // the run gets a private one of its own, removed after the application.
    std::optional<QTemporaryDir> folderSesji;
    std::unique_ptr<QCoreApplication> app;
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty.append(QString::fromLocal8Bit(argv[i]));
    if (PolecenieRysuje(argumenty)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            folderSesji.emplace(QDir::tempPath() + QStringLiteral("/tenvik-cli-XXXXXX"));
            if (folderSesji->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folderSesji->path()));
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The names as the bytes the system gives (Qt's own list would turn
    // bytes that are no UTF-8 into U+FFFD and name another file).
    argumenty.clear();
    for (int i = 1; i < argc; ++i)
        argumenty.append(PlikiCli::NazwaZBajtow(QByteArray(argv[i])));
    // A record named "-" comes from here.
    QFile wejscie;
    if (!bezWejscia)
        wejscie.open(0, QIODevice::ReadOnly);
    const int wynik = UruchomTenvikCli(argumenty, wyjscie, bledy, &wejscie);
    // Output that never reached its file is a failure, whatever the command
    // made of it; a command that saw the failed write has said so already.
    const bool zgloszone = wyjscie.Blad();
    if (!wyjscie.Zakoncz()) {
        if (!zgloszone || wynik == kCliOk) {
            bledy.write(QStringLiteral("tenvik-cli: nie można zapisać wyniku na standardowe "
                                       "wyjście: %1.\n")
                            .arg(wyjscie.errorString())
                            .toUtf8());
        }
        return wynik == kCliOk ? kCliBladPliku : wynik;
    }
    return wynik;
}
