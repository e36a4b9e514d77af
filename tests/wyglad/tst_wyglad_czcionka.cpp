// A desktop whose font is larger than the 9 pt the windows were designed
// for (12 pt, as a clerk who needs larger text sets it): the program's fonts
// grow with it, and the windows grow where their controls need the room.
#include "FolderyTestowe.h"
#include "app/MainTenvik2k.h"
#include "app/Program.h"
#include "core/MainTenvik2kModule.h"
#include "desktop/Czcionki.h"
#include "editor/DatePicker.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "editor/OkresyTree.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "platform/AppConsts.h"

#include <QFontInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestWygladCzcionka : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fontsFollowTheDesktop();
    void editDialogGrowsToItsControls();

private:
    std::unique_ptr<QTemporaryDir> FKatalog;
};

void TestWygladCzcionka::initTestCase()
{
    // The desktop's font, as its theme gives it: 12 pt at 96 dpi, 16 px.
    QFont pulpit = QApplication::font();
    pulpit.setPointSize(12);
    QApplication::setFont(pulpit);
    UstawWygladAplikacji(*Application());
    QCOMPARE(Czcionki::Skala(), 16.0 / 12.0);
}

void TestWygladCzcionka::init()
{
    FKatalog = std::make_unique<QTemporaryDir>();
    UstawFolderyTestowe(FKatalog->path());
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
}

void TestWygladCzcionka::cleanup()
{
    TMessageBoxScript::End();
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
    FKatalog.reset();
}

void TestWygladCzcionka::fontsFollowTheDesktop()
{
    TfrmMainTenvik2k okno({});
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    // Designed as 12, 16 and 15 px for a 12 px desktop font: a third larger.
    QCOMPARE(okno.font().pixelSize(), 16);
    TfrmLista* panel = okno.Panel();
    QCOMPARE(panel->tv->font().pixelSize(), 21);
    QCOMPARE(panel->medtOd->font().pixelSize(), 20);
    // The bottom area and its buttons grow with the text they hold.
    QCOMPARE(okno._pnlBottomA->height(), 73);
    QVERIFY(okno.btnClose->height() >= okno.btnClose->fontMetrics().height() + 8);
    // Every tab's title still whole at the default size.
    QTabBar* zakladki = okno.pgcMain->tabBar();
    for (int i = 0; i < zakladki->count(); ++i)
        QVERIFY2(zakladki->rect().contains(zakladki->tabRect(i)), qPrintable(zakladki->tabText(i)));

    TfrmMyMessageWindow komunikat;
    komunikat.SetMsg(QStringLiteral("Tekst"), QString(), 0, QString(), false);
    QCOMPARE(komunikat.font().pixelSize(), 16);
}

void TestWygladCzcionka::editDialogGrowsToItsControls()
{
    // Designed 343 x 146 and fixed in size, the dialog grows to hold its
    // larger text: every control at least as high as it needs, none over
    // the next or over the bottom area.
    TfrmEdytujDaty edycja;
    edycja.pnlOkres->setVisible(true);
    edycja.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edycja));
    QVERIFY(edycja.width() >= 343 && edycja.height() > 146);
    QCOMPARE(edycja.minimumSize(), edycja.maximumSize()); // still of fixed size
    int dol = 0;
    for (QWidget* w : {static_cast<QWidget*>(edycja.lblOkresy), static_cast<QWidget*>(edycja.dtpOd),
                       edycja.pnlOkres}) {
        const QRect r(w->mapTo(&edycja, QPoint(0, 0)), w->size());
        QVERIFY2(r.height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
        QVERIFY2(r.top() >= dol, qPrintable(w->objectName()));
        dol = r.bottom() + 1;
    }
    QVERIFY(dol <= edycja._pnlBottomA->mapTo(&edycja, QPoint(0, 0)).y());
    QVERIFY(QFontInfo(edycja.lblOkresy->font()).pixelSize() >= 17);
}

TENVIK_TEST_MAIN(TestWygladCzcionka)
#include "tst_wyglad_czcionka.moc"
