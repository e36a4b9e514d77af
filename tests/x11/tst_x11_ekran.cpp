// A small screen at a large scale: 1366x768 at 150 % (QT_SCALE_FACTOR=1.5),
// under a real X server with a window manager (openbox) that frames the
// windows. The main window opens whole on the screen, also from a place
// stored on a larger one, its tabs all show, and below its designed height
// its content scrolls rather than drawing controls over one another; checked
// on the screen's own pixels.
#include "FolderyTestowe.h"
#include "PikseleEkranu.h"
#include "PrzezSerwerX.h"
#include "StartTestowy.h"
#include "app/MainTenvik2k.h"
#include "app/PanelStazu.h"
#include "app/Program.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "framework/MyApplication.h"
#include "platform/IniFile.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <memory>

using namespace PrzezSerwerX;
using namespace PikseleEkranu;

class TestX11Ekran : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void mainWindowWholeOnTheScreen();
    void placeFromLargerScreenBroughtOnIt();
    void summaryScrollsInsteadOfOverlapping();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start();
    // The window framed by the window manager and whole on the screen: its
    // frame inside the screen's available area, the title bar drawn on the
    // screen, and the bottom controls' captions readable there.
    void SprawdzCaleNaEkranie(TfrmMainTenvik2k* Okno);

    QProcess FMenedzerOkien;
    std::unique_ptr<TStartTestowy> FStart;
    QString FRekord;
};

void TestX11Ekran::initTestCase()
{
    PRZEZ_SERWER_X_WYMAGANY();
    QScreen* ekran = QGuiApplication::primaryScreen();
    const QSize piksele = ekran->geometry().size() * ekran->devicePixelRatio();
    QVERIFY2(std::abs(piksele.width() - 1366) <= 2 && std::abs(piksele.height() - 768) <= 2 &&
                 qFuzzyCompare(ekran->devicePixelRatio(), 1.5),
             "needs a 1366x768 screen at QT_SCALE_FACTOR=1.5");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(),
             "openbox is missing (scripts/install-deps.sh installs it)");
    FMenedzerOkien.start(QStringLiteral("openbox"), {});
    QVERIFY(FMenedzerOkien.waitForStarted());
    // The window manager is up once it frames a window shown after it.
    QTest::qWait(500);
    QWidget proba;
    proba.resize(200, 100);
    proba.show();
    QTRY_VERIFY_WITH_TIMEOUT(proba.frameGeometry() != proba.geometry(), 10000);
    UstawWygladAplikacji(*Application());
}

void TestX11Ekran::cleanupTestCase()
{
    FMenedzerOkien.terminate();
    FMenedzerOkien.waitForFinished(5000);
}

void TestX11Ekran::init()
{
    FStart = std::make_unique<TStartTestowy>();
    FRekord = FStart->Katalog() + "/rekord.tvk";
    TIniFile rekord(FRekord);
    rekord.WriteString("Main", "Count", "1");
    rekord.WriteString("Main", "Main0", "36526;38717;0"); // 01-01-2000..31-12-2005
}

void TestX11Ekran::cleanup()
{
    FStart.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestX11Ekran::Start()
{
    auto okno = std::make_unique<TfrmMainTenvik2k>(QStringList{FRekord});
    okno->show();
    if (!QTest::qWaitForWindowExposed(okno.get()))
        return nullptr;
    return okno;
}

void TestX11Ekran::SprawdzCaleNaEkranie(TfrmMainTenvik2k* Okno)
{
    QScreen* ekran = Okno->screen();
    const QRect obszar = ekran->availableGeometry();
    QTRY_VERIFY_WITH_TIMEOUT(Okno->frameGeometry() != Okno->geometry(), 5000);
    // Fitted to the real frame: settled within the second after the first show.
    QTRY_VERIFY2_WITH_TIMEOUT(obszar.contains(Okno->frameGeometry()),
                              qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                             .arg(Okno->frameGeometry().x())
                                             .arg(Okno->frameGeometry().y())
                                             .arg(Okno->frameGeometry().width())
                                             .arg(Okno->frameGeometry().height())
                                             .arg(obszar.width())
                                             .arg(obszar.height())),
                              3000);
    QTest::qWait(300);

    // The title bar, between the frame's top and the window's top, is drawn
    // on the screen: not the empty screen's black.
    const QImage caly = ekran->grabWindow(0).toImage();
    const qreal skala = caly.devicePixelRatio();
    const QRect ramka = Okno->frameGeometry();
    const int yTytulu = int((ramka.top() + (Okno->geometry().top() - ramka.top()) / 2) * skala);
    int czarnych = 0;
    for (int x = int((ramka.left() + 20) * skala); x < int((ramka.right() - 20) * skala); ++x)
        czarnych += (caly.pixel(x, yTytulu) & 0xFFFFFF) == 0;
    QVERIFY2(czarnych < 10, qPrintable(QString::number(czarnych)));

    // What lies at the window's foot is on the screen and readable there.
    TfrmLista* panel = Okno->Panel();
    for (QWidget* w : std::initializer_list<QWidget*>{Okno->btnClose, panel->medtOd, panel->medtDo,
                                                      panel->btnDodaj}) {
        if (!w->isVisible())
            continue;
        const QRect naEkranie(w->mapToGlobal(QPoint(0, 0)), w->size());
        QVERIFY2(ekran->geometry().contains(naEkranie), qPrintable(w->objectName()));
        const TTekstNaTle t = TekstNaTle(Zrzut(w, Wnetrze(w->rect())));
        QVERIFY2(t.Kontrast >= 4.5,
                 qPrintable(QStringLiteral("%1: %2:1").arg(w->objectName()).arg(t.Kontrast)));
    }
}

void TestX11Ekran::mainWindowWholeOnTheScreen()
{
    auto okno = Start();
    QVERIFY(okno);
    SprawdzCaleNaEkranie(okno.get());
    // Lower than designed (615) on this screen, never narrower.
    QVERIFY(okno->height() < 615);
    QVERIFY(okno->width() >= 480);
    // Every tab's title whole, none behind the tab bar's arrows.
    QTabBar* zakladki = okno->pgcMain->tabBar();
    for (int i = 0; i < zakladki->count(); ++i)
        QVERIFY2(zakladki->rect().contains(zakladki->tabRect(i)), qPrintable(zakladki->tabText(i)));
}

// Used on 1920x1080 and closed low on its right: the next start on the
// small screen shows the window whole, as large as the screen allows.
void TestX11Ekran::placeFromLargerScreenBroughtOnIt()
{
    const QString klucz = TfrmAncestor::KluczOkna(QStringLiteral("TfrmMainTenvik2k"),
                                                  QStringLiteral("frmMainTenvik2k"));
    {
        TIniFile okna(TfrmAncestor::PositionStoreFile());
        okna.WriteString(klucz, "Name", "frmMainTenvik2k");
        okna.WriteInteger(klucz, "X", 800);
        okna.WriteInteger(klucz, "Y", 400);
        okna.WriteInteger(klucz, "H", 700);
        okna.WriteInteger(klucz, "W", 620);
        okna.WriteInteger(klucz, "State", 0);
    }
    auto okno = Start();
    QVERIFY(okno);
    SprawdzCaleNaEkranie(okno.get());
    QCOMPARE(okno->width(), 620); // it fits the width
}

void TestX11Ekran::summaryScrollsInsteadOfOverlapping()
{
    auto okno = Start();
    QVERIFY(okno);
    SprawdzCaleNaEkranie(okno.get()); // and settled there
    Aktywuj(okno.get());
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    QTRY_COMPARE(okno->pgcMain->currentWidget(), okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    QTRY_VERIFY(panel && panel->isVisible());

    // Too low for the window's content: it scrolls.
    QScrollBar* pasek = okno->scrTresc->verticalScrollBar();
    QTRY_VERIFY(pasek->isVisible());
    QVERIFY(pasek->maximum() > 0);
    // The nine lines, the day's row and the table stand one below another.
    const auto prostokat = [&](QWidget* w) {
        return QRect(w->mapTo(okno->tsPodsumowanie, QPoint(0, 0)), w->size());
    };
    const QRect linie = prostokat(okno->mmoPodsumowanie);
    const QRect dzien = prostokat(panel->edtStanNaDzien);
    const QRect tabela = prostokat(panel->stkOkresyUprawnienia);
    QVERIFY2(linie.bottom() < dzien.top(), "the day's row over the summary lines");
    QVERIFY2(dzien.bottom() < tabela.top(), "the table over the day's row");
    QVERIFY(okno->tsPodsumowanie->rect().contains(tabela));

    // On the screen, the part of the nine lines in sight reads; scrolled to
    // the end, the table's foot comes into sight above the bottom area.
    QWidget* widok = okno->mmoPodsumowanie->viewport();
    const QRect widacLinie =
        QRect(widok->mapTo(okno->scrTresc->viewport(), QPoint(0, 0)), widok->size())
            .intersected(okno->scrTresc->viewport()->rect());
    QVERIFY(widacLinie.height() > 20);
    QTest::qWait(200);
    QVERIFY(TekstNaTle(Zrzut(okno->scrTresc->viewport(), Wnetrze(widacLinie))).Kontrast >= 4.5);
    pasek->setValue(pasek->maximum());
    QTest::qWait(200);
    const QRect stopka(
        panel->stkOkresyUprawnienia->mapTo(okno->scrTresc->viewport(),
                                           QPoint(0, panel->stkOkresyUprawnienia->height() - 1)),
        QSize(1, 1));
    QVERIFY(okno->scrTresc->viewport()->rect().contains(stopka));
}

TENVIK_TEST_MAIN(TestX11Ekran)
#include "tst_x11_ekran.moc"
