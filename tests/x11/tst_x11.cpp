// The program's windows under a real X server, as a person meets them: the
// look of the program (its style, translations), windows activated by the
// X server, and keys and clicks sent through it (xdotool).
#include "EdytorTest.h"
#include "FolderyTestowe.h"
#include "PrzezSerwerX.h"
#include "StartTestowy.h"
#include "app/MainTenvik2k.h"
#include "app/Program.h"
#include "core/MainTenvik2kModule.h"
#include "editor/DatyZawarte.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "framework/MyApplication.h"
#include "model/OkresyCzasowe.h"
#include "platform/AppConsts.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

using EdytorTest::Dzien;
using namespace PrzezSerwerX;

class TestX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void datesTypedAfterStartAndAfterComingBack();
    void editDialogTakesTypedDate();
    void editDialogRefusesDateBeyondLimit_data();
    void editDialogRefusesDateBeyondLimit();
    void editDialogTabGoesToNextDate();
    void subPeriodPastItsPeriod();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start();
    static QStringList Okresy(const TOkresyCzasowe& okresy);
    // Types the periods into the list panel as a person does, each with Enter.
    static void WpiszOkresy(TfrmMainTenvik2k* okno, const QStringList& daty);
    // "Zmień..." on the first period; the action runs while the dialog is open
    // and active.
    static void Zmien(TfrmMainTenvik2k* okno, std::function<void(TfrmEdytujDaty*)> akcja);

    std::unique_ptr<TStartTestowy> FStart;
    QString FRekord;
};

void TestX11::initTestCase()
{
    PRZEZ_SERWER_X_WYMAGANY();
    UstawWygladAplikacji(*Application());
}

void TestX11::init()
{
    FStart = std::make_unique<TStartTestowy>();
    Daty::UstawDzisiaj(Dzien(15, 6, 2020));
    FRekord = FStart->Katalog() + "/rekord.tvk";
}

void TestX11::cleanup()
{
    Daty::UstawDzisiaj(std::nullopt);
    FStart.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestX11::Start()
{
    // As the program starts: the main window with a record named on the
    // command line, shown and then activated by the X server.
    return PokazIAktywuj(std::make_unique<TfrmMainTenvik2k>(QStringList{FRekord}));
}

QStringList TestX11::Okresy(const TOkresyCzasowe& okresy)
{
    QStringList wynik;
    for (int i = 0; i < okresy.Count(); ++i) {
        TDateTime od, doDnia;
        std::uint8_t typ;
        okresy.PodajZakres(i, od, doDnia, typ);
        wynik << Daty::Formatuj(od) + ".." + Daty::Formatuj(doDnia);
    }
    return wynik;
}

void TestX11::WpiszOkresy(TfrmMainTenvik2k* okno, const QStringList& daty)
{
    for (const QString& d : daty) {
        Wpisz(d);
        Klawisz(QStringLiteral("Return"));
    }
    QTRY_COMPARE(okno->Okresy().Count(), int(daty.size() / 2));
}

void TestX11::Zmien(TfrmMainTenvik2k* okno, std::function<void(TfrmEdytujDaty*)> akcja)
{
    TfrmLista* panel = okno->Panel();
    EdytorTest::KliknijWezel(panel->tv, panel->tv->topLevelItem(0));
    // Done only when the action ran to its end: a failed check leaves it early.
    bool dokonczone = false;
    EdytorTest::GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [&](TfrmEdytujDaty* dlg) {
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        Aktywuj(dlg);
        akcja(dlg);
        dokonczone = !QTest::currentTestFailed();
    });
    panel->btnEdytuj->click();
    QVERIFY(dokonczone);
}

void TestX11::datesTypedAfterStartAndAfterComingBack()
{
    auto okno = Start();
    QVERIFY(okno);
    TfrmLista* panel = okno->Panel();
    QTRY_COMPARE(QApplication::focusWidget(), panel->medtOd);

    // Right after start.
    Wpisz(QStringLiteral("01012000"));
    Klawisz(QStringLiteral("Return"));
    Wpisz(QStringLiteral("31122005"));
    Klawisz(QStringLiteral("Return"));
    QTRY_COMPARE(Okresy(okno->Okresy()), QStringList{"01-01-2000..31-12-2005"});
    QVERIFY(panel->imgWarning->isHidden());

    // Another window takes the keyboard and gives it back, twice.
    QWidget inne;
    inne.setWindowTitle(QStringLiteral("Inne okno"));
    inne.resize(200, 100);
    inne.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inne));
    for (int i = 0; i < 2; ++i) {
        Aktywuj(&inne);
        Aktywuj(okno.get());
    }
    QCOMPARE(QApplication::focusWidget(), panel->medtOd);
    Wpisz(QStringLiteral("01012006"));
    Klawisz(QStringLiteral("Return"));
    Wpisz(QStringLiteral("31122007"));
    Klawisz(QStringLiteral("Return"));
    QTRY_COMPARE(Okresy(okno->Okresy()),
                 (QStringList{"01-01-2000..31-12-2005", "01-01-2006..31-12-2007"}));

    // A dialog closes and the main window is active again.
    inne.hide();
    TMessageBoxScript::End();
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        QWidget* komunikat = QApplication::activeModalWidget();
        Aktywuj(komunikat);
        komunikat->close();
    });
    TMyApplication::MessageBox(QStringLiteral("Sprawdzenie"), QStringLiteral("Informacja"), MB_OK);
    TMessageBoxScript::Begin();
    Aktywuj(okno.get());
    Wpisz(QStringLiteral("01012008"));
    Klawisz(QStringLiteral("Return"));
    Wpisz(QStringLiteral("31122008"));
    Klawisz(QStringLiteral("Return"));
    QTRY_COMPARE(Okresy(okno->Okresy()).value(2), QStringLiteral("01-01-2008..31-12-2008"));
}

void TestX11::editDialogTakesTypedDate()
{
    auto okno = Start();
    QVERIFY(okno);
    WpiszOkresy(okno.get(), {"01012000", "31122005"});
    QCOMPARE(Okresy(okno->Okresy()), QStringList{"01-01-2000..31-12-2005"});

    Zmien(okno.get(), [&](TfrmEdytujDaty* dlg) {
        // A click into the middle of "Od" (on the month), then eight digits.
        QLineEdit* od = dlg->dtpOd->findChild<QLineEdit*>();
        QVERIFY(od);
        Kliknij(od, QPoint(od->width() / 2, od->height() / 2));
        QTRY_VERIFY(dlg->dtpOd->hasFocus());
        Wpisz(QStringLiteral("15012000"));
        QTRY_COMPARE(dlg->dtpOd->date(), QDate(2000, 1, 15));
        QCOMPARE(Daty::Obetnij(dlg->dtOd), Dzien(15, 1, 2000));
        dlg->btnOK->click();
    });
    QCOMPARE(Okresy(okno->Okresy()), QStringList{"15-01-2000..31-12-2005"});
}

void TestX11::editDialogRefusesDateBeyondLimit_data()
{
    QTest::addColumn<QString>("ok");
    QTest::newRow("Alt+O") << QStringLiteral("alt+o");
    QTest::newRow("click on OK") << QStringLiteral("click");
    QTest::newRow("Enter") << QStringLiteral("Return");
}

void TestX11::editDialogRefusesDateBeyondLimit()
{
    // The next period starts 01-09-2001, so "Do" of the first one cannot pass
    // 31-08-2001. A date typed past that, however OK is reached, is refused
    // with the reason in words and the old date stays; it never turns into a
    // date nobody typed (15-08-2001 from the digits typed so far).
    QFETCH(QString, ok);
    auto okno = Start();
    QVERIFY(okno);
    WpiszOkresy(okno.get(), {"01091995", "31082001", "01092001", "15032010"});
    const QStringList przed{"01-09-1995..31-08-2001", "01-09-2001..15-03-2010"};
    QCOMPARE(Okresy(okno->Okresy()), przed);

    Zmien(okno.get(), [&](TfrmEdytujDaty* dlg) {
        QLineEdit* doPole = dlg->dtpDo->findChild<QLineEdit*>();
        Kliknij(doPole, QPoint(doPole->width() / 2, doPole->height() / 2));
        QTRY_VERIFY(dlg->dtpDo->hasFocus());
        Wpisz(QStringLiteral("15092001"));
        if (ok == QLatin1String("click"))
            Kliknij(dlg->btnOK, dlg->btnOK->rect().center());
        else
            Klawisz(ok);
        QTRY_VERIFY(dlg->lblBlad->isVisible());
        QVERIFY(dlg->isVisible());
        QVERIFY2(dlg->lblBlad->text().contains(QLatin1String("31-08-2001")),
                 qPrintable(dlg->lblBlad->text()));
        QVERIFY(dlg->lblBlad->text().contains(QLatin1String("15-09-2001")));
        QCOMPARE(dlg->dtpDo->date(), QDate(2001, 8, 31));
        QCOMPARE(dlg->dtpDo->findChild<QLineEdit*>()->text(), QStringLiteral("31-08-2001"));
        QCOMPARE(Daty::Obetnij(dlg->dtDo), Dzien(31, 8, 2001));
        // The reason seen, OK now keeps the old date.
        Klawisz(QStringLiteral("alt+o"));
        QTRY_VERIFY(!dlg->isVisible());
    });
    QCOMPARE(Okresy(okno->Okresy()), przed);
}

void TestX11::editDialogTabGoesToNextDate()
{
    auto okno = Start();
    QVERIFY(okno);
    WpiszOkresy(okno.get(), {"01091995", "31082001", "01092001", "15032010"});

    // Eight digits, Tab, eight digits: one date in each field.
    Zmien(okno.get(), [&](TfrmEdytujDaty* dlg) {
        QLineEdit* od = dlg->dtpOd->findChild<QLineEdit*>();
        Kliknij(od, QPoint(4, od->height() / 2));
        QTRY_VERIFY(dlg->dtpOd->hasFocus());
        Wpisz(QStringLiteral("02091995"));
        Klawisz(QStringLiteral("Tab"));
        QTRY_VERIFY(dlg->dtpDo->hasFocus());
        Wpisz(QStringLiteral("30082001"));
        QCOMPARE(od->text(), QStringLiteral("02-09-1995"));
        Klawisz(QStringLiteral("alt+o"));
        QTRY_VERIFY(!dlg->isVisible());
    });
    QCOMPARE(Okresy(okno->Okresy()),
             (QStringList{"02-09-1995..30-08-2001", "01-09-2001..15-03-2010"}));

    // "Od" past its limit and left with Tab: refused in words, not changed
    // into another date, and the typing goes on in "Do".
    Zmien(okno.get(), [&](TfrmEdytujDaty* dlg) {
        QTRY_VERIFY(dlg->dtpOd->hasFocus());
        Wpisz(QStringLiteral("10092001"));
        Klawisz(QStringLiteral("Tab"));
        QTRY_VERIFY(dlg->dtpDo->hasFocus());
        QCOMPARE(dlg->dtpOd->date(), QDate(1995, 9, 2));
        QVERIFY(dlg->lblBlad->isVisible());
        QVERIFY2(dlg->lblBlad->text().contains(QLatin1String("10-09-2001")),
                 qPrintable(dlg->lblBlad->text()));
        Klawisz(QStringLiteral("alt+o"));
        QTRY_VERIFY(!dlg->isVisible());
    });
    QCOMPARE(Okresy(okno->Okresy()),
             (QStringList{"02-09-1995..30-08-2001", "01-09-2001..15-03-2010"}));

    // Digits typed right after "Zmień...", with no click, change "Od".
    Zmien(okno.get(), [&](TfrmEdytujDaty* dlg) {
        QTRY_VERIFY(dlg->dtpOd->hasFocus());
        Wpisz(QStringLiteral("15011996"));
        Klawisz(QStringLiteral("alt+o"));
        QTRY_VERIFY(!dlg->isVisible());
    });
    QCOMPARE(Okresy(okno->Okresy()).value(0), QStringLiteral("15-01-1996..30-08-2001"));
}

// A hand-edited record whose harmful conditions run six years past their
// period opens with them cut to it, and says so; in "Okresy zawarte..." a
// sub-period typed past the period is refused naming the period's days.
void TestX11::subPeriodPastItsPeriod()
{
    {
        QFile f(FRekord);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 01-01-2020..27-03-2020 holding 01-01-2020..20-07-2026 of kind C.
        f.write("[Dane]\r\nImie=Jan\r\n[Main]\r\nCount=1\r\nMain0=43831;43917;0\r\n"
                "[Main0]\r\nMain00=43831;46223;3\r\n");
    }
    auto okno = Start();
    QVERIFY(okno);
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QVERIFY(TMessageBoxScript::Calls().first().Text.contains(
        QStringLiteral("wczytano go jako 01-01-2020 – 27-03-2020")));
    TfrmLista* panel = okno->Panel();
    QCOMPARE(okno->Okresy().PodajOkresCzasowy(0)->GetStringDates(0),
             QStringLiteral("43831;43917;3"));

    EdytorTest::KliknijWezel(panel->tv, panel->tv->topLevelItem(0));
    bool dokonczone = false;
    EdytorTest::GdyOtwarte<TfrmDatyZawarte>(frmDatyZawarte, [&](TfrmDatyZawarte* w) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Aktywuj(w);
        TfrmLista* p = w->frmSubOkresy;
        QTRY_VERIFY(p->medtOd->hasFocus());
        Wpisz(QStringLiteral("01042020"));
        Klawisz(QStringLiteral("Return"));
        Wpisz(QStringLiteral("30042020"));
        Klawisz(QStringLiteral("Return"));
        QTRY_VERIFY(p->lblPowod->isVisible());
        QCOMPARE(p->lblPowod->text(), QStringLiteral("Okres zawarty musi mieścić się w okresie "
                                                     "zatrudnienia 01-01-2020 – 27-03-2020."));
        QCOMPARE(p->Okresy().Count(), 1);
        Kliknij(w->btnClose, w->btnClose->rect().center());
        QTRY_VERIFY(!w->isVisible());
        dokonczone = !QTest::currentTestFailed();
    });
    panel->btnOkresy->click();
    QVERIFY(dokonczone);
    QCOMPARE(okno->Okresy().PodajOkresCzasowy(0)->Count(), 1);
}

TENVIK_TEST_MAIN(TestX11)
#include "tst_x11.moc"
