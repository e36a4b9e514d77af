// Demo of the close-query rules: a window with two rules, its red frames, the
// message that lists the broken rules, and a help topic under "Jak? Dlaczego?".
// Run it on a desktop, or with "--shots DIR" to save screen pictures and end.
#include "DemoReguly.h"
#include "app/Program.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

void Zapisz(const QString& folder, const QString& nazwa)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString path = folder + QLatin1Char('/') + nazwa;
    if (screen != nullptr && screen->grabWindow(0).save(path))
        std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char* argv[])
{
    TMyApplication app(argc, argv);
    UstawWygladAplikacji(app);
    QString shots;
    const QStringList args = app.arguments();
    const qsizetype i = args.indexOf(QStringLiteral("--shots"));
    if (i >= 0 && i + 1 < args.size())
        shots = args.at(i + 1);

    // A product folder of its own, with a help topic for the demo window.
    QTemporaryDir folder;
    PROGRAMDATA_PATH = folder.path() + QStringLiteral("/");
    TEMP_PATH = PROGRAMDATA_PATH;
    sSystemVersionInfo = QStringLiteral("demo");
    QDir().mkpath(PROGRAMDATA_PATH + QStringLiteral("Why"));
    QFile topic(
        PROGRAMDATA_PATH + QStringLiteral("Why/") +
        TfrmAncestor::KluczOkna(QStringLiteral("TfrmDemoReguly"), QStringLiteral("frmDemoReguly")) +
        QStringLiteral(".why"));
    if (topic.open(QIODevice::WriteOnly)) {
        topic.write("[Dlaczego okno się nie zamyka?]\r\n"
                    "1=OK zamyka okno tylko wtedy, gdy nazwisko jest wpisane, a rodzaj okresu "
                    "jest jednym z trzech pierwszych.\r\n"
                    "2=Pola z błędami dostają czerwoną ramkę, a pierwsze z nich kursor; "
                    "zakładka z tym polem wychodzi na wierzch.\r\n");
        topic.close();
    }

    TfrmDemoReguly f;
    if (shots.isEmpty())
        return f.exec() == mrOk ? 0 : 1;

    QDir().mkpath(shots);
    f.show();
    f.activateWindow();
    QTimer::singleShot(500, &f, [&] {
        f.pgcDane->setCurrentWidget(f.tsOkres);
        // The message comes up modally; take its picture, then close it.
        QTimer::singleShot(700, &f, [&] {
            Zapisz(shots, QStringLiteral("komunikat.png"));
            if (QWidget* okno = QApplication::activeModalWidget())
                okno->close();
        });
        f.CanCloseForm(true); // frames both fields, focuses the surname
        QTimer::singleShot(300, &f, [&] {
            Zapisz(shots, QStringLiteral("ramki.png"));
            f.edtNazwisko->setText(QStringLiteral("Kowalska"));
            f.CanCloseForm(false);
            QTimer::singleShot(300, &f, [&] {
                Zapisz(shots, QStringLiteral("ramka-rodzaju.png"));
                app.quit();
            });
        });
    });
    return app.exec();
}
