// tenvik-editor-demo: the period list panel in a plain window, to try by hand.
//   tenvik-editor-demo [--przyklad] [--zrzut PLIK.png]
// --przyklad fills in a few periods and sub-periods; --zrzut saves a picture
// of the window a moment after it shows and quits.
#include "editor/Lista.h"
#include "framework/MyApplication.h"
#include "model/OkresyCzasowe.h"
#include "platform/AppConsts.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    TMyApplication app(argc, argv);
    const QStringList argumenty = QCoreApplication::arguments();

    // Window positions of the dialogs go to a scratch folder, not the machine's.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/tenvik-editor-demo/";
    QDir().mkpath(folder);
    PROGRAMDATA_PATH = folder;
    TEMP_PATH = folder;

    QWidget okno;
    okno.setWindowTitle(QStringLiteral("Tenvik: edycja okresów (demo)"));
    auto* uklad = new QVBoxLayout(&okno);
    TfrmLista* panel = TfrmLista::CreateFrm(nullptr, true);
    panel->setParent(&okno);
    uklad->addWidget(panel, 1);
    auto* stan = new QLabel(QStringLiteral("Dane niezmienione"), &okno);
    uklad->addWidget(stan);
    TfrmLista::PlikEdytowanyHook = [stan] { stan->setText(QStringLiteral("Dane zmienione *")); };

    if (argumenty.contains(QStringLiteral("--przyklad"))) {
        TOkresyCzasowe& okresy = panel->Okresy();
        const auto dzien = [](int d, int m, int r) { return *Daty::Zakoduj(r, m, d); };
        okresy.DodajDaty(dzien(1, 9, 1995), dzien(31, 8, 2001), 0);
        okresy.DodajDaty(dzien(1, 10, 2001), dzien(30, 6, 2010), 0);
        okresy.DodajDaty(dzien(1, 7, 2010), dzien(31, 12, 2019), 0);
        auto* zawarte = new TOkresyCzasowe;
        zawarte->DodajDaty(dzien(1, 3, 2003), dzien(31, 5, 2003), 1);
        zawarte->DodajDaty(dzien(1, 1, 2005), dzien(30, 9, 2005), 2);
        zawarte->DodajDaty(dzien(1, 2, 2008), dzien(31, 12, 2009), 3);
        okresy.ImportToIndex(1, *zawarte);
        delete zawarte;
    }

    okno.resize(520, 440);
    okno.show();

    const qsizetype zrzut = argumenty.indexOf(QStringLiteral("--zrzut"));
    if (zrzut >= 0 && zrzut + 1 < argumenty.size()) {
        const QString plik = argumenty.at(zrzut + 1);
        QTimer::singleShot(1500, &okno, [&okno, plik] {
            okno.grab().save(plik);
            QCoreApplication::quit();
        });
    }

    const int wynik = app.exec();
    TfrmLista::PlikEdytowanyHook = nullptr;
    return wynik;
}
