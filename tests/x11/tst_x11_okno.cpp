// The main window's keyboard under a real X server, keys and clicks sent
// through it: "Plik" / Ctrl+S and Ctrl+O, and a period opened for "Zmień..."
// by Enter, F2 or a double-click, the focus visible wherever Tab goes, the
// summary tab readable at the window's designed size, and the tab "Okresy
// doliczane" typed into from the keyboard, saved and opened again.
#include "EdytorTest.h"
#include "FolderyTestowe.h"
#include "PrzezSerwerX.h"
#include "StartTestowy.h"
#include "app/MainTenvik2k.h"
#include "app/PanelStazu.h"
#include "app/Program.h"
#include "app/ZakladkaDoliczanych.h"
#include "core/MainTenvik2kModule.h"
#include "editor/DatePicker.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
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
    void extraLinesTabFromTheKeyboard();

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
    QCOMPARE(okno->mniZapisz->text(), QStringLiteral("&Zapisz do pliku..."));
    QCOMPARE(okno->mniWczytaj->text(), QStringLiteral("&Wczytaj z pliku..."));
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
    QCOMPARE(okno->height(), 615); // the designed size
    QTabBar* zakladki = okno->pgcMain->tabBar();
    Kliknij(zakladki, zakladki->tabRect(okno->pgcMain->indexOf(okno->tsPodsumowanie)).center());
    QTRY_COMPARE(okno->pgcMain->currentWidget(), okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(panel->lblRocznicowo->isVisible());
    // At the designed size the window's content needs no scrolling.
    QCOMPARE(okno->scrTresc->verticalScrollBar()->maximum(), 0);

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
    okno->resize(okno->width(), 715);
    QTRY_VERIFY(tabela->height() >= wysokosc + 90);
}

// Lines typed with real keys (Alt letters, digits), one over the employment
// periods and another over the first: both taken; reversed dates refused
// with the reason; the summary's threshold basis switched from the keyboard;
// the lines kept through a save and a new start on the saved file.
void TestX11Okno::extraLinesTabFromTheKeyboard()
{
    const QString zapisany = FStart->Katalog() + "/doliczane.tvk";
    TfrmMainTenvik2k::DialogPliku = [&](bool zapis, const QString&, const QString&) {
        return zapis ? std::optional<QString>(zapisany) : std::optional<QString>();
    };
    auto okno = Start();
    QVERIFY(okno);
    TZakladkaDoliczanych* z = okno->tsDoliczane;
    QTabBar* zakladki = okno->pgcMain->tabBar();
    QCOMPARE(okno->pgcMain->tabText(okno->pgcMain->indexOf(z)), QStringLiteral("Okresy doliczane"));
    Kliknij(zakladki, zakladki->tabRect(okno->pgcMain->indexOf(z)).center());
    QTRY_COMPARE(okno->pgcMain->currentWidget(), z);

    // A contract over the gap between the two jobs, with its details.
    const auto wpiszLinie = [&](const QString& od, const QString& doo) {
        Klawisz(QStringLiteral("alt+o"));
        QTRY_VERIFY(z->dtpOd->hasFocus());
        Wpisz(od);
        Klawisz(QStringLiteral("alt+d"));
        QTRY_VERIFY(z->dtpDo->hasFocus());
        Wpisz(doo);
    };
    wpiszLinie(QStringLiteral("01012004"), QStringLiteral("31122011"));
    Klawisz(QStringLiteral("alt+t")); // "Pła&tnik": Alt+P is the menu "Plik"
    QTRY_VERIFY(z->edPlatnik->hasFocus());
    Wpisz(QStringLiteral("Zleceniodawca SA"));
    Klawisz(QStringLiteral("alt+k"));
    QTRY_VERIFY(z->edDokument->hasFocus());
    Wpisz(QStringLiteral("USP 12/2026"));
    Kliknij(z->btnDodaj, z->btnDodaj->rect().center());
    QTRY_COMPARE(z->tvDoliczane->topLevelItemCount(), 1);
    QTreeWidgetItem* w = z->tvDoliczane->topLevelItem(0);
    QCOMPARE(
        (QStringList{w->text(0), w->text(1), w->text(2), w->text(3)}),
        (QStringList{"01-01-2004", "31-12-2011",
                     "umowa zlecenie, agencyjna lub o świadczenie usług", "Zleceniodawca SA"}));
    QCOMPARE(z->Okresy().front().Dokument, QStringLiteral("USP 12/2026"));
    QVERIFY(okno->PlikEdytowany);

    // Reversed dates: refused with the reason, the list as it was.
    wpiszLinie(QStringLiteral("01012015"), QStringLiteral("31122014"));
    Kliknij(z->btnDodaj, z->btnDodaj->rect().center());
    QTRY_VERIFY(z->lblBlad->isVisible());
    QCOMPARE(z->lblBlad->text(),
             QStringLiteral("Data początkowa jest późniejsza niż data końcowa."));
    QCOMPARE(z->tvDoliczane->topLevelItemCount(), 1);

    // A second employment over the first line and a job: taken.
    wpiszLinie(QStringLiteral("01062005"), QStringLiteral("31122007"));
    Klawisz(QStringLiteral("alt+r"));
    QTRY_VERIFY(z->cbRodzaj->hasFocus());
    Klawisz(QStringLiteral("Home"));
    QTRY_COMPARE(z->cbRodzaj->currentData().toInt(), 1);
    Kliknij(z->btnDodaj, z->btnDodaj->rect().center());
    QTRY_COMPARE(z->tvDoliczane->topLevelItemCount(), 2);
    QVERIFY(!z->lblBlad->isVisible());
    QCOMPARE(z->tvDoliczane->topLevelItem(1)->text(2), QStringLiteral("zatrudnienie równoległe"));

    // The summary: both blocks, the thresholds by "all" until Alt+P picks
    // another basis.
    Kliknij(zakladki, zakladki->tabRect(okno->pgcMain->indexOf(okno->tsPodsumowanie)).center());
    QTRY_COMPARE(okno->pgcMain->currentWidget(), okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    QTRY_VERIFY(panel->cbPodstawaProgow->isVisible());
    const QStringList wiersze = okno->mmoPodsumowanie->toPlainText().split(u'\n');
    QCOMPARE(wiersze.size(), 13);
    // Jobs 2000-2005 and 2010-2012 with the parallel job to 2007: 11 years;
    // with the contract to 2011 as well: 13 years.
    QCOMPARE(wiersze.mid(9),
             (QStringList{"Zatrudnienie z okresami równoległymi", "Lat: 11 Miesięcy: 0 Dni: 0",
                          "Łącznie z okresami z art. 302¹ KP", "Lat: 13 Miesięcy: 0 Dni: 0"}));
    // Each line whole at the window's designed size: none cut or wrapped,
    // nothing to scroll.
    QCOMPARE(okno->height(), 615);
    QCOMPARE(okno->scrTresc->verticalScrollBar()->maximum(), 0);
    QVERIFY(okno->mmoPodsumowanie->viewport()->width() >=
            okno->mmoPodsumowanie->fontMetrics().horizontalAdvance(wiersze[9]));
    for (QTextBlock b = okno->mmoPodsumowanie->document()->begin(); b.isValid(); b = b.next())
        QVERIFY2(b.layout()->lineCount() == 1, qPrintable(b.text()));
    QCOMPARE(okno->mmoPodsumowanie->verticalScrollBar()->maximum(), 0);
    QCOMPARE(panel->lblProgiStazu->text(),
             QStringLiteral("Progi stażu (łącznie z art. 302¹ KP) – reguła rocznicowa:"));
    QCOMPARE(panel->lstProgiStazu->item(0)->text(), QStringLiteral("10 lat stażu: 31-12-2009"));
    Klawisz(QStringLiteral("alt+w")); // "Podsta&wa progów": Alt+P is the menu "Plik"
    QTRY_VERIFY(panel->cbPodstawaProgow->hasFocus());
    Klawisz(QStringLiteral("Home"));
    QTRY_COMPARE(panel->lblProgiStazu->text(),
                 QStringLiteral("Progi stażu (okresy zatrudnienia) – reguła rocznicowa:"));
    QCOMPARE(panel->lstProgiStazu->item(0)->text(),
             QStringLiteral("10 lat stażu: 30-12-2013 (prognoza)"));

    // Saved under a name, and opened again in a new run.
    Klawisz(QStringLiteral("ctrl+s"));
    QTRY_VERIFY(QFile::exists(zapisany));
    QTRY_VERIFY(!okno->PlikEdytowany);
    const std::vector<TOkresDoliczany> wpisane = z->Okresy();
    okno.reset();
    FRekord = zapisany;
    okno = Start();
    QVERIFY(okno);
    QCOMPARE(okno->tsDoliczane->Okresy(), wpisane);
    QCOMPARE(okno->tsDoliczane->tvDoliczane->topLevelItemCount(), 2);
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

TENVIK_TEST_MAIN(TestX11Okno)
#include "tst_x11_okno.moc"
