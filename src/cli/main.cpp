// tenvik-cli: the command line goes to UruchomTenvikCli, output to stdout.
#include "TenvikCli.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile wyjscie;
    QFile bledy;
    if (!wyjscie.open(stdout, QIODevice::WriteOnly) || !bledy.open(stderr, QIODevice::WriteOnly))
        return 1;
    return UruchomTenvikCli(QCoreApplication::arguments().mid(1), wyjscie, bledy);
}
