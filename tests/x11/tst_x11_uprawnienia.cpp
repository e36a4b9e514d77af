// The person's school and the entitlements under a real X server, keys and
// clicks sent through it: the school typed in its tab like the period dates,
// a reversed one refused, the block on the summary tab for the day typed,
// readable at the window's designed size, and the school saved with the record.
#include "FolderyTestowe.h"
#include "PrzezSerwerX.h"
#include "app/MainTenvik2k.h"
#include "app/PanelStazu.h"
#include "app/Program.h"
#include "app/ZakladkaWyksztalcenia.h"
#include "core/MainTenvik2kModule.h"
#include "editor/DatePicker.h"
#include "editor/MaskEdit.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace PrzezSerwerX;

namespace {

TDzien D(const char* tekst)
{
    return *Daty::Parsuj(QString::fromLatin1(tekst));
}

// A click into the field, then Home: a whole date is typed from the day on,
// wherever in the field the click fell.
void KliknijPole(QWidget* Pole)
{
    Kliknij(Pole, QPoint(Pole->width() / 2, Pole->height() / 2));
    QTRY_VERIFY(Pole->hasFocus());
    Klawisz(QStringLiteral("Home"));
}

} // namespace

class TestX11Uprawnienia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void schoolTypedAndEntitlementsShown();

private:
    std::unique_ptr<QTemporaryDir> FKatalog;
    QString FRekord;
};

void TestX11Uprawnienia::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb, e.g. under xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QFAIL("xdotool is missing (scripts/install-deps.sh installs it)");
    UstawWygladAplikacji(*Application());
}

void TestX11Uprawnienia::init()
{
    FKatalog = std::make_unique<QTemporaryDir>();
    UstawFolderyTestowe(FKatalog->path());
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
    FRekord = FKatalog->path() + "/rekord.tvk";
    TIniFile(FRekord).WriteString(
        "Main", "Main0", QStringLiteral("%1;%2;0").arg(D("01-11-2013")).arg(D("31-12-2030")));
}

void TestX11Uprawnienia::cleanup()
{
    TMessageBoxScript::End();
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
    FKatalog.reset();
}

void TestX11Uprawnienia::schoolTypedAndEntitlementsShown()
{
    auto okno = std::make_unique<TfrmMainTenvik2k>(QStringList{FRekord});
    okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
    Aktywuj(okno.get());
    TZakladkaWyksztalcenia* tab = okno->tsWyksztalcenie;
    QCOMPARE(tab->Szkola(), std::nullopt);

    // The last tab, from the keyboard.
    Klawisz(QStringLiteral("ctrl+shift+Tab"));
    QTRY_COMPARE(okno->pgcMain->currentWidget(), tab);
    QCOMPARE(tab->cbPoziom->currentText(), QStringLiteral("szkoła wyższa"));
    KliknijPole(tab->dtpOd);
    Wpisz(QStringLiteral("01102008"));
    KliknijPole(tab->dtpDo);
    Wpisz(QStringLiteral("30062013"));
    Klawisz(QStringLiteral("alt+z"));
    QTRY_COMPARE(tab->Szkola(), (TWyksztalcenie{5, D("01-10-2008"), D("30-06-2013"), 0}));
    QVERIFY(okno->PlikEdytowany);
    QVERIFY2(tab->lblStan->text().contains(QStringLiteral("zaliczone lata: 8")),
             qPrintable(tab->lblStan->text()));

    // Completed before it began: refused with the reason, the school kept.
    KliknijPole(tab->dtpDo);
    Wpisz(QStringLiteral("01012008"));
    Klawisz(QStringLiteral("alt+z"));
    QTRY_VERIFY(tab->lblBlad->isVisible());
    QVERIFY2(tab->lblBlad->text().contains(QStringLiteral("wcześniejsza niż data rozpoczęcia")),
             qPrintable(tab->lblBlad->text()));
    QCOMPARE(tab->Szkola(), (TWyksztalcenie{5, D("01-10-2008"), D("30-06-2013"), 0}));

    // The summary, by a click on its tab, as of the day the 26 days came.
    QTabBar* zakladki = okno->pgcMain->tabBar();
    const QRect podsumowanie = zakladki->tabRect(okno->pgcMain->indexOf(okno->tsPodsumowanie));
    QVERIFY(zakladki->rect().contains(podsumowanie.center()));
    Kliknij(zakladki, podsumowanie.center());
    QTRY_COMPARE(okno->pgcMain->currentWidget(), okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    QTRY_VERIFY(panel->isVisible());
    Kliknij(panel->edtStanNaDzien, QPoint(4, panel->edtStanNaDzien->height() / 2));
    QTRY_VERIFY(panel->edtStanNaDzien->hasFocus());
    Klawisz(QStringLiteral("Home"));
    Wpisz(QStringLiteral("31102015"));
    QTRY_COMPARE(panel->StanNaDzien(), std::optional(D("31-10-2015")));
    QVERIFY(!panel->lblUprawnieniaWiersze->isVisible()); // the periods table first
    Klawisz(QStringLiteral("alt+u"));
    QTRY_VERIFY(panel->lblUprawnieniaWiersze->isVisible());
    QVERIFY(panel->btnUprawnienia->isChecked());
    QCOMPARE(panel->lblUprawnienia->text(), QStringLiteral("Uprawnienia na dzień 31-10-2015:"));
    QCOMPARE(panel->lblUprawnieniaWiersze->text().split(u'\n'),
             (QStringList{"Staż urlopowy", "Lat: 10 Miesięcy: 0 Dni: 0",
                          "Szkoła: szkoła wyższa, ukończona 30-06-2013: 8 lat do stażu urlopowego",
                          "Wymiar urlopu: 26 dni, w tym 6 dni urlopu uzupełniającego",
                          "Wymiar 26 dni od: 31-10-2015", "Dodatek za wieloletnią pracę: 0 %",
                          "Następny próg dodatku: 5 % od 01-11-2018",
                          "Nagroda jubileuszowa: 20 lat od 31-10-2033 (prognoza), 75 %",
                          "Podstawa: wszystkie okresy",
                          "Daty uprawnień liczone regułą rocznicową (art. 112 KC)"}));
    // Whole at the window's designed size: every line within the tab.
    QLabel* wiersze = panel->lblUprawnieniaWiersze;
    QVERIFY(wiersze->height() >= wiersze->heightForWidth(wiersze->width()));
    QVERIFY(okno->tsPodsumowanie->rect().contains(
        QRect(wiersze->mapTo(okno->tsPodsumowanie, QPoint(0, 0)), wiersze->size())));

    // The school goes with the record.
    okno.reset();
    TIniFile zapisany(FRekord);
    QCOMPARE(zapisany.ReadString("Wyksztalcenie", "Poziom", ""), QStringLiteral("5"));
    QCOMPARE(zapisany.ReadString("Wyksztalcenie", "Do", ""), QString::number(D("30-06-2013")));
}

TENVIK_TEST_MAIN(TestX11Uprawnienia)
#include "tst_x11_uprawnienia.moc"
