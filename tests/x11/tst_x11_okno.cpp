// The main window's keyboard under a real X server, keys and clicks sent
// through it: "Plik" / Ctrl+S and Ctrl+O, and a period opened for "Zmień..."
// by Enter, F2 or a double-click, the focus visible wherever Tab goes, and the
// summary tab readable at the window's designed size.
#include "EdytorTest.h"
#include "FolderyTestowe.h"
#include "PrzezSerwerX.h"
#include "StartTestowy.h"
#include "app/MainTenvik2k.h"
#include "app/PanelStazu.h"
#include "app/Program.h"
#include "core/MainTenvik2kModule.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace PrzezSerwerX;

class TestX11Okno : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveAndOpenFromTheKeyboard();
    void periodOpensForChange();
    void focusVisibleOnEveryTabStop();
    void summaryReadableAtDesignedSize();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start();

    std::unique_ptr<TStartTestowy> FStart;
    QString FRekord;
};

void TestX11Okno::initTestCase()
{
    PRZEZ_SERWER_X_WYMAGANY();
    UstawWygladAplikacji(*Application());
}

void TestX11Okno::init()
{
    FStart = std::make_unique<TStartTestowy>();
    FRekord = FStart->Katalog() + "/rekord.tvk";
    TIniFile rekord(FRekord);
    rekord.WriteString("Main", "Main0", "36526;38717;0"); // 01-01-2000..31-12-2005
    rekord.WriteString("Main", "Main1", "40179;41274;0"); // 01-01-2010..31-12-2012
}

void TestX11Okno::cleanup()
{
    TfrmMainTenvik2k::DialogPliku = nullptr;
    FStart.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestX11Okno::Start()
{
    return PokazIAktywuj(std::make_unique<TfrmMainTenvik2k>(QStringList{FRekord}));
}

void TestX11Okno::saveAndOpenFromTheKeyboard()
{
    QList<bool> dialogi; // save dialog?
    TfrmMainTenvik2k::DialogPliku = [&](bool zapis, const QString&, const QString&) {
        dialogi << zapis;
        return std::optional<QString>();
    };
    auto okno = Start();
    QVERIFY(okno);
    QCOMPARE(okno->mniZapisz->text(), QStringLiteral("Zapisz do pliku..."));
    QCOMPARE(okno->mniWczytaj->text(), QStringLiteral("Wczytaj z pliku..."));
    QTRY_COMPARE(QApplication::focusWidget(), okno->Panel()->medtOd);

    Klawisz(QStringLiteral("ctrl+s"));
    QTRY_COMPARE(dialogi, QList<bool>{true});
    Klawisz(QStringLiteral("ctrl+o"));
    QTRY_COMPARE(dialogi, (QList<bool>{true, false}));
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

void TestX11Okno::periodOpensForChange()
{
    auto okno = Start();
    QVERIFY(okno);
    TfrmLista* panel = okno->Panel();
    QTreeWidget* tv = panel->tv;
    QCOMPARE(tv->topLevelItemCount(), 2);

    QStringList otwarte; // the date-from each opened dialog showed
    const auto czekaj = [&] {
        EdytorTest::GdyOtwarte<TfrmEdytujDaty>(
            frmEdytujDaty, [&](TfrmEdytujDaty* dlg) { otwarte << Daty::Formatuj(dlg->dtOd); });
    };
    const auto srodek = [&](int i) {
        return tv->viewport()->mapTo(tv, tv->visualItemRect(tv->topLevelItem(i)).center());
    };

    Kliknij(tv, srodek(0));
    QTRY_COMPARE(tv->currentItem(), tv->topLevelItem(0));
    czekaj();
    Klawisz(QStringLiteral("Return"));
    QTRY_COMPARE(otwarte, QStringList{"01-01-2000"});

    czekaj();
    Klawisz(QStringLiteral("F2"));
    QTRY_COMPARE(otwarte, (QStringList{"01-01-2000", "01-01-2000"}));

    czekaj();
    Kliknij(tv, srodek(1), 2);
    QTRY_COMPARE(otwarte, (QStringList{"01-01-2000", "01-01-2000", "01-01-2010"}));

    // The dialogs were cancelled: nothing changed, the window stays.
    QVERIFY(!frmEdytujDaty);
    QVERIFY(!okno->PlikEdytowany);
    QVERIFY(okno->isVisible());
}

// Every control Tab reaches shows the focus as a focused field does: the
// green of its frame appears on it, and goes when the focus moves on.
void TestX11Okno::focusVisibleOnEveryTabStop()
{
    auto okno = Start();
    QVERIFY(okno);
    const auto zielonych = [](QWidget* w) {
        const QImage obraz = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < obraz.height(); ++y) {
            for (int x = 0; x < obraz.width(); ++x) {
                const QColor c = obraz.pixelColor(x, y);
                n += c.green() > 120 && c.green() - c.red() > 60 && c.green() - c.blue() > 60;
            }
        }
        return n;
    };
    QList<QWidget*> odwiedzone;
    QList<int> zFokusem; // green pixels of each while it has the focus
    for (int i = 0; i < 24; ++i) {
        Klawisz(QStringLiteral("Tab"));
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        if (odwiedzone.contains(w))
            continue;
        odwiedzone << w;
        zFokusem << zielonych(w);
    }
    // The tab bar, the period tree and the buttons were among them.
    QVERIFY(odwiedzone.contains(okno->pgcMain->tabBar()));
    QVERIFY(odwiedzone.contains(okno->Panel()->tv));
    QVERIFY(odwiedzone.contains(okno->Panel()->btnDodaj));
    // Each shows more green with the focus than without (a picture on a
    // button may be green itself).
    QStringList bez; // focused controls that show nothing
    for (qsizetype i = 0; i < odwiedzone.size(); ++i) {
        QWidget* w = odwiedzone[i];
        odwiedzone[i == 0 ? 1 : 0]->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!w->hasFocus());
        if (zFokusem[i] - zielonych(w) < 20)
            bez << QStringLiteral("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    }
    QVERIFY2(bez.isEmpty(), qPrintable(bez.join(", ")));
}

// Five periods, all seven thresholds and the anniversary line: nothing cut,
// nothing to scroll at 480 x 615; a taller window gives the table the height.
void TestX11Okno::summaryReadableAtDesignedSize()
{
    {
        TIniFile rekord(FRekord);
        const QStringList okresy{"15-03-1990", "31-08-1995", "01-09-1995", "30-06-2001",
                                 "01-07-2001", "14-02-2008", "01-03-2008", "31-12-2015",
                                 "01-02-2016", "30-11-2024"};
        for (int i = 0; i < 5; ++i)
            rekord.WriteString("Main", QStringLiteral("Main%1").arg(i),
                               QStringLiteral("%1;%2;0")
                                   .arg(*Daty::Parsuj(okresy[2 * i]))
                                   .arg(*Daty::Parsuj(okresy[2 * i + 1])));
    }
    auto okno = Start();
    QVERIFY(okno);
    QCOMPARE(okno->size(), QSize(480, 615));
    QTabBar* zakladki = okno->pgcMain->tabBar();
    Kliknij(zakladki, zakladki->tabRect(okno->pgcMain->indexOf(okno->tsPodsumowanie)).center());
    QTRY_COMPARE(okno->pgcMain->currentWidget(), okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(panel->lblRocznicowo->isVisible());

    const auto calyWidoczny = [](QAbstractScrollArea* w, const QRect& r) {
        return w->viewport()->rect().contains(r);
    };
    QTableWidget* tabela = panel->tblOkresy;
    QCOMPARE(tabela->rowCount(), 5);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(calyWidoczny(tabela, tabela->visualRect(tabela->model()->index(i, 0))),
                 qPrintable(QString("row %1").arg(i)));
    QCOMPARE(tabela->verticalScrollBar()->maximum(), 0);
    QListWidget* progi = panel->lstProgiStazu;
    QCOMPARE(progi->count(), 7);
    for (int i = 0; i < 7; ++i)
        QVERIFY2(calyWidoczny(progi, progi->visualItemRect(progi->item(i))),
                 qPrintable(progi->item(i)->text()));
    QCOMPARE(okno->mmoPodsumowanie->verticalScrollBar()->maximum(), 0);
    for (QWidget* w : std::initializer_list<QWidget*>{okno->btnDrukuj, panel->edtStanNaDzien,
                                                      panel->lblRocznicowo, tabela, progi})
        QVERIFY2(okno->tsPodsumowanie->rect().contains(
                     QRect(w->mapTo(okno->tsPodsumowanie, QPoint(0, 0)), w->size())),
                 qPrintable(w->objectName()));

    const int wysokosc = tabela->height();
    okno->resize(480, 715);
    QTRY_VERIFY(tabela->height() >= wysokosc + 90);
}

TENVIK_TEST_MAIN(TestX11Okno)
#include "tst_x11_okno.moc"
