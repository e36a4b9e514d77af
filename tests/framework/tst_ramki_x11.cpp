// Under a real X server with the program's style: the red frames of the
// close-query rules as they appear on the screen, and the help topics of the
// main window opened from "Jak? Dlaczego?" into a window of their own.
#include "DemoReguly.h"
#include "FolderyTestowe.h"
#include "app/MainTenvik2k.h"
#include "app/Program.h"
#include "core/MainTenvik2kModule.h"
#include "framework/JakDlaczego.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"

#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Without a window manager nothing gives a new window the focus: ask for it,
// as a window manager would on showing it.
bool Aktywuj(QWidget* okno)
{
    if (!QTest::qWaitForWindowExposed(okno))
        return false;
    okno->activateWindow();
    return QTest::qWaitForWindowActive(okno);
}

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Share of red pixels on the two rings just outside the control, as on the screen now.
double RedAround(QWidget* control)
{
    QCoreApplication::processEvents();
    QTest::qWait(150); // let the X server show the last paint
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QRect r(control->mapToGlobal(QPoint(0, 0)), control->size());
    int red = 0, all = 0;
    for (int k : {1, 2}) {
        const QRect o = r.adjusted(-k, -k, k, k);
        for (int x = o.left(); x <= o.right(); ++x) {
            for (int y : {o.top(), o.bottom()}) {
                ++all;
                red += IsRed(screen.pixel(x, y)) ? 1 : 0;
            }
        }
        for (int y = o.top() + 1; y < o.bottom(); ++y) {
            for (int x : {o.left(), o.right()}) {
                ++all;
                red += IsRed(screen.pixel(x, y)) ? 1 : 0;
            }
        }
    }
    return double(red) / all;
}

} // namespace

class TestRamkiX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void framesOnScreen();
    void helpTopicsOfMainWindow();

private:
    QTemporaryDir fTmp;
};

void TestRamkiX11::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(fTmp.isValid());
    UstawFolderyTestowe(fTmp.path());
    InitAppConsts();
    InitMainTenvik2kModule();
    UstawWygladAplikacji(*Application());
}

void TestRamkiX11::cleanupTestCase()
{
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
}

void TestRamkiX11::cleanup()
{
    TMessageBoxScript::End();
}

void TestRamkiX11::framesOnScreen()
{
    TMessageBoxScript::Begin();
    TfrmDemoReguly f;
    f.show();
    QVERIFY(Aktywuj(&f));
    f.pgcDane->setCurrentWidget(f.tsOkres);
    f.edtImie->setFocus();
    QCOMPARE(RedAround(f.edtNazwisko), 0.0);

    // Both rules broken: both framed, the surname's tab comes to the front and
    // the surname gets the focus; one message lists both.
    QVERIFY(!f.CanCloseForm(true));
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QCOMPARE(TMessageBoxScript::Calls().at(0).Text,
             QStringLiteral("W danych wykryto następujące nieprawidłowości: </br>"
                            "\r\n<i>- Podaj nazwisko osoby;</i></br>"
                            "\r\n<i>- Wybierz jeden z trzech rodzajów okresu;</i></br>"));
    QCOMPARE(f.pgcDane->currentWidget(), f.tsOsoba);
    QTRY_COMPARE(QApplication::focusWidget(), f.edtNazwisko);
    QVERIFY(RedAround(f.edtNazwisko) > 0.95);
    QCOMPARE(RedAround(f.edtImie), 0.0);

    // The frame survives the parent repainting itself and the window resizing.
    f.tsOsoba->repaint();
    QVERIFY(RedAround(f.edtNazwisko) > 0.95);
    f.resize(f.width() + 60, f.height() + 40);
    QVERIFY(RedAround(f.edtNazwisko) > 0.95);

    f.pgcDane->setCurrentWidget(f.tsOkres);
    QVERIFY(RedAround(f.rgRodzaj) > 0.95);

    // Corrected: the next check erases the frames it no longer needs.
    f.edtNazwisko->setText(QStringLiteral("Kowalska"));
    f.rgRodzaj->findChildren<QRadioButton*>().at(3)->setChecked(true); // "Inny": still broken
    QVERIFY(!f.CanCloseForm(false));
    QVERIFY(RedAround(f.rgRodzaj) > 0.95);
    f.rgRodzaj->findChildren<QRadioButton*>().at(1)->setChecked(true);
    QVERIFY(f.CanCloseForm(false));
    QCOMPARE(RedAround(f.rgRodzaj), 0.0);
    f.pgcDane->setCurrentWidget(f.tsOsoba);
    QCOMPARE(RedAround(f.edtNazwisko), 0.0);
}

void TestRamkiX11::helpTopicsOfMainWindow()
{
    TMessageBoxScript::Begin();
    auto okno = std::make_unique<TfrmMainTenvik2k>(QStringList{});
    okno->show();
    QVERIFY(Aktywuj(okno.get()));
    // Tenvik's own topics, shipped next to the program.
    QVERIFY(okno->btnJakDlaczego->isVisible());
    QVERIFY(okno->PlikTematow().endsWith(QStringLiteral("Why/EDE9ECCD7617.why")));

    // The right mouse button opens the menu; so does the left one.
    QMenu* menu = okno->ppmJakDlaczego;
    QTest::mouseClick(okno->btnJakDlaczego, Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    QTRY_VERIFY(!menu->isVisible());
    QPoint center = okno->btnJakDlaczego->rect().center();
    QContextMenuEvent right(QContextMenuEvent::Mouse, center,
                            okno->btnJakDlaczego->mapToGlobal(center));
    QCoreApplication::sendEvent(okno->btnJakDlaczego, &right);
    QTRY_VERIFY(menu->isVisible());
    QAction* first = menu->actions().at(0);
    QCOMPARE(first->text(), QStringLiteral("Jak liczony jest staż pracy?"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(first).center());

    // The topic opens in a window of its own, on top, with the focus.
    QTRY_COMPARE(okno->findChildren<TfrmJakDlaczego*>().size(), 1);
    TfrmJakDlaczego* topic = okno->findChildren<TfrmJakDlaczego*>().at(0);
    QVERIFY(Aktywuj(topic));
    QVERIFY(topic->isWindow());
    QVERIFY(topic->RichEdit->toPlainText().startsWith(
        QStringLiteral("Jak liczony jest staż pracy?\n\n")));

    // Back to the main window: the topic stays open in the background, and
    // comes back to the front as it was.
    QPointer<TfrmJakDlaczego> zostaje(topic);
    okno->activateWindow();
    QTRY_VERIFY(okno->isActiveWindow());
    QTest::qWait(300);
    QVERIFY(zostaje && zostaje->isVisible());
    topic->activateWindow();
    QTRY_VERIFY(topic->isActiveWindow());

    QVERIFY(okno->close());
    okno.reset();
}

TENVIK_TEST_MAIN(TestRamkiX11)
#include "tst_ramki_x11.moc"
