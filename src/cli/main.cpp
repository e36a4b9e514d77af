// tenvik-cli: the command line goes to UruchomTenvikCli, output to stdout.
#include "RaportCli.h"
#include "TenvikCli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <cstdio>

int main(int argc, char* argv[])
{
    // The report lays out text and paints a PDF, which takes the GUI
    // library's fonts, but never a display. Outside a desktop session (cron,
    // a service) the GUI library would warn that XDG_RUNTIME_DIR is not set:
    // the run gets a private one of its own, removed after the application.
    std::optional<QTemporaryDir> folderSesji;
    std::unique_ptr<QCoreApplication> app;
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty.append(QString::fromLocal8Bit(argv[i]));
    if (JestPolecenieRaport(argumenty)) {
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
    QFile wyjscie;
    QFile bledy;
    if (!wyjscie.open(stdout, QIODevice::WriteOnly) || !bledy.open(stderr, QIODevice::WriteOnly))
        return 1;
    return UruchomTenvikCli(QCoreApplication::arguments().mid(1), wyjscie, bledy);
}
