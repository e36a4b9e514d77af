// Start-up order: machine folders and version, per-user folders, the look,
// the main window and the event loop; shutdown in reverse.
#include "app/Program.h"

#include "app/IkonaOkna.h"
#include "app/MainTenvik2k.h"
#include "app/StylProgramu.h"
#include "core/MainTenvik2kModule.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"
#include "platform/RaportAwarii.h"
#include "platform/SygnalyZakonczenia.h"

#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

namespace {

// The window icon from pixels rendered at build time: a QIcon of the .svg
// file would first load the icon-engine plugin and every image-format
// plugin, and rendering the SVG here would cost as much again, before the
// first window shows.
QIcon IkonaOkna()
{
    QIcon ikona;
    for (int i = 0; i < kLiczbaObrazowIkonyOkna; ++i) {
        const TObrazIkonyOkna& o = kObrazyIkonyOkna[i];
        ikona.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(o.Piksele), o.Bok,
                                                  o.Bok, QImage::Format_ARGB32_Premultiplied)));
    }
    return ikona;
}

} // namespace

void UstawWygladAplikacji(TMyApplication& app)
{
    // Dates never follow the desktop's locale (they go through Daty); the
    // rest of Qt speaks Polish.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QString tlumaczenia = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_pl" would only load "qtbase_pl" again, with catalogues of modules
    // the program does not use.
    for (const char* nazwa : {"qtbase_pl"}) {
        auto* t = new QTranslator(&app);
        if (t->load(QString::fromLatin1(nazwa), tlumaczenia))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
    TStylProgramu::Zaloz();
    app.setWindowIcon(IkonaOkna());
}

int UruchomProgram(TMyApplication& app, const QStringList& parametry)
{
    const auto przerwij = [](const QString& komunikat) {
        TMyApplication::MessageBox(TekstDoHtml(komunikat), QStringLiteral("KELVARO Tenvik"),
                                   MB_OK | MB_ICONERROR);
        FinalizeAppConsts();
        return 1;
    };
    try {
        InitAppConsts();
        RaportAwarii::Zainstaluj(PROGRAMDATA_PATH, sSystemVersionInfo);
        InitMainTenvik2kModule();
    } catch (const EStartupError& e) {
        return przerwij(e.Message());
    } catch (const EIniError& e) {
        return przerwij(e.Message());
    }

    QCoreApplication::setApplicationName(QStringLiteral("KELVARO Tenvik"));
    UstawWygladAplikacji(app);

    // Taken over before the window is built: its start may already ask or
    // warn (a refused file, lines left out of a record).
    SygnalyZakonczenia::Przechwyc([] {
        if (frmMainTenvik2k)
            frmMainTenvik2k->ZakonczNaSygnal();
    });
    auto* okno = new TfrmMainTenvik2k(parametry);
    int wynik = 0;
    if (!okno->Zakonczony()) { // a signal during the start ends it here
        okno->show();
        wynik = app.exec();
    }

    delete okno; // writes the record into the current file
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
    return wynik;
}
