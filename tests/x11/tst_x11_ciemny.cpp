// A dark desktop: the program started under a desktop theme with a dark
// palette (qt6ct, as a dark KDE or qt6ct desktop sets it) reads as on a light
// one. The main window, its summary, a dialog and a message are shown under
// a real X server, and the contrast of the text is read from the screen's
// own pixels.
#include "FolderyTestowe.h"
#include "PikseleEkranu.h"
#include "PrzezSerwerX.h"
#include "StartTestowy.h"
#include "app/MainTenvik2k.h"
#include "app/PanelStazu.h"
#include "app/Program.h"
#include "editor/DatePicker.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "editor/OkresyTree.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "platform/IniFile.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <memory>

using namespace PrzezSerwerX;
using namespace PikseleEkranu;

namespace {

// A place where text stands: a widget, or a rectangle of it.
struct TMiejsce
{
    const char* Nazwa;
    const QWidget* Widget;
    QRect Prostokat = {};
};

// With TENVIK_SHOTS set to a folder, keeps the screen there to look at.
void ZapiszEkran(const QString& nazwa)
{
    const QString folder = qEnvironmentVariable("TENVIK_SHOTS");
    if (!folder.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + nazwa + ".png");
}

// Every place's text stands out from its ground by 4.5:1 at least.
void SprawdzKontrast(const QList<TMiejsce>& Miejsca)
{
    for (const TMiejsce& m : Miejsca) {
        QVERIFY2(m.Widget && m.Widget->isVisible(), m.Nazwa);
        const QRect r = m.Prostokat.isEmpty() ? m.Widget->rect() : m.Prostokat;
        const TTekstNaTle t = TekstNaTle(Zrzut(m.Widget, Wnetrze(r)));
        QVERIFY2(t.Kontrast >= 4.5,
                 qPrintable(QStringLiteral("%1: text %2 on %3, %4:1")
                                .arg(QString::fromUtf8(m.Nazwa), QColor(t.Tekst).name(),
                                     QColor(t.Tlo).name())
                                .arg(t.Kontrast, 0, 'f', 2)));
    }
}

QLabel* Etykieta(const QWidget* okno, const QString& tekst)
{
    for (QLabel* l : okno->findChildren<QLabel*>())
        if (l->text() == tekst)
            return l;
    return nullptr;
}

} // namespace

class TestX11Ciemny : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowReadable();
    void summaryReadable();
    void dialogAndMessageReadable();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start();

    std::unique_ptr<TStartTestowy> FStart;
    QString FRekord;
};

void TestX11Ciemny::initTestCase()
{
    PRZEZ_SERWER_X_WYMAGANY();
    // The desktop's own palette is dark, as the theme gave it: otherwise this
    // test would show nothing.
    const QColor okno = QGuiApplication::palette().color(QPalette::Window);
    const QColor tekst = QGuiApplication::palette().color(QPalette::WindowText);
    QVERIFY2(okno.lightness() < 100 && tekst.lightness() > 150,
             qPrintable(QStringLiteral("the desktop theme is not dark (window %1, text %2): is "
                                       "qt6ct installed (scripts/install-deps.sh)?")
                            .arg(okno.name(), tekst.name())));
    UstawWygladAplikacji(*Application());
}

void TestX11Ciemny::init()
{
    FStart = std::make_unique<TStartTestowy>();
    FRekord = FStart->Katalog() + "/rekord.tvk";
    TIniFile rekord(FRekord);
    rekord.WriteString("Dane", "Imie", "Adam");
    rekord.WriteString("Dane", "Nazwisko", "Przykładowy");
    rekord.WriteString("Main", "Count", "1");
    rekord.WriteString("Main", "Main0", "36526;38717;0");   // 01-01-2000..31-12-2005
    rekord.WriteString("Main0", "Main00", "37316;37437;1"); // leave 01-03-2002..30-06-2002
}

void TestX11Ciemny::cleanup()
{
    FStart.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestX11Ciemny::Start()
{
    return PokazIAktywuj(std::make_unique<TfrmMainTenvik2k>(QStringList{FRekord}));
}

void TestX11Ciemny::mainWindowReadable()
{
    auto okno = Start();
    QVERIFY(okno);
    TfrmLista* panel = okno->Panel();
    QTRY_VERIFY(panel->medtOd->hasFocus());
    QTreeWidget* drzewo = panel->tv;
    QCOMPARE(drzewo->topLevelItemCount(), 1);
    QCOMPARE(drzewo->topLevelItem(0)->childCount(), 1);
    QTabBar* zakladki = okno->pgcMain->tabBar();
    ZapiszEkran(QStringLiteral("ciemny-okno"));
    QList<TMiejsce> miejsca{
        {"label Imię", Etykieta(okno.get(), QStringLiteral("Imię:"))},
        {"field Imię", okno->edtImie},
        {"menu bar", okno->mm1},
        {"period row", drzewo->viewport(), drzewo->visualItemRect(drzewo->topLevelItem(0))},
        {"sub-period row", drzewo->viewport(),
         drzewo->visualItemRect(drzewo->topLevelItem(0)->child(0))},
        {"date field (focused)", panel->medtOd},
        {"date field", panel->medtDo},
        {"button Zmień", panel->btnEdytuj},
        {"file name", okno->lblNazwaPliku},
        {"button Zamknij", okno->btnClose},
        {"window key", okno->_PanelNazwaOkna},
    };
    for (int i = 0; i < zakladki->count(); ++i)
        miejsca.append({"tab title", zakladki, zakladki->tabRect(i)});
    SprawdzKontrast(miejsca);

    // The selected period: white on the selection's blue.
    drzewo->setFocus();
    drzewo->setCurrentItem(drzewo->topLevelItem(0));
    QTRY_VERIFY(drzewo->hasFocus());
    QTest::qWait(100);
    SprawdzKontrast({{"selected period row", drzewo->viewport(),
                      drzewo->visualItemRect(drzewo->topLevelItem(0))}});
}

void TestX11Ciemny::summaryReadable()
{
    auto okno = Start();
    QVERIFY(okno);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QTest::qWait(100);
    ZapiszEkran(QStringLiteral("ciemny-podsumowanie"));
    QTableWidget* tabela = panel->tblOkresy;
    QListWidget* progi = panel->lstProgiStazu;
    QVERIFY(progi->count() > 0);
    SprawdzKontrast({
        {"summary lines", okno->mmoPodsumowanie->viewport()},
        {"forecast threshold", progi->viewport(), progi->visualItemRect(progi->item(0))},
        {"label Stan na dzień", panel->lblStanNaDzien},
        {"table header", tabela->horizontalHeader()},
        {"table row", tabela->viewport(), tabela->visualRect(tabela->model()->index(0, 0))},
        {"button Drukuj", okno->btnDrukuj},
        {"tab titles", okno->pgcMain->tabBar()},
    });
}

void TestX11Ciemny::dialogAndMessageReadable()
{
    auto okno = Start();
    QVERIFY(okno);
    TfrmEdytujDaty edycja(okno.get());
    edycja.dtOd = 36526;
    edycja.dtDo = 38717;
    edycja.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edycja));
    Aktywuj(&edycja);
    QTest::qWait(100);
    ZapiszEkran(QStringLiteral("ciemny-edycja"));
    SprawdzKontrast({
        {"heading", edycja.lblOkresy},
        {"label Od", edycja.lbl1},
        {"date picker", edycja.dtpOd},
        {"button OK", edycja.btnOK},
        {"button Anuluj", edycja.btnClose},
    });
    edycja.hide();

    TfrmMyMessageWindow komunikat;
    komunikat.SetMsg(QStringLiteral("Dane nie zostały zapisane, czy chcesz to zrobić?"),
                     QStringLiteral("Pytanie"), MB_YESNO | MB_ICONQUESTION, QString(), false);
    komunikat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&komunikat));
    QTest::qWait(100);
    ZapiszEkran(QStringLiteral("ciemny-komunikat"));
    QList<TMiejsce> miejsca{
        {"message text", komunikat.htmlvMsgBody->viewport(), QRect(0, 0, 400, 40)}};
    for (QPushButton* b : komunikat.findChildren<QPushButton*>())
        miejsca.append({"message button", b});
    SprawdzKontrast(miejsca);
}

TENVIK_TEST_MAIN(TestX11Ciemny)
#include "tst_x11_ciemny.moc"
