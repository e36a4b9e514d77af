// Keeping the record, with real keys and clicks under an X server and a
// window manager (openbox, for the close box of a question): the close that
// goes back to the window, "Plik" / "Nowy", dates nobody typed, and two
// windows on one record.
#include "FolderyTestowe.h"
#include "PrzezSerwerX.h"
#include "StartTestowy.h"
#include "app/MainTenvik2k.h"
#include "app/Program.h"
#include "app/ZakladkaDoliczanych.h"
#include "app/ZakladkaWyksztalcenia.h"
#include "core/BlokadaRekordu.h"
#include "editor/DatePicker.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "editor/OkresyTree.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace PrzezSerwerX;

namespace {
// openbox runs: it maps and activates new windows itself.
bool gMenedzer = false;

// The window gets the keyboard: from the window manager when one runs,
// otherwise from the X server directly.
void Aktywne(QWidget* w)
{
    if (gMenedzer)
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
    else
        Aktywuj(w);
}

// The key, pressed again while the window is still open: a window manager
// may hand the window the keyboard a moment after it says it is active.
void KlawiszDoZamkniecia(QWidget* w, const QString& Klawisz)
{
    QPointer<QWidget> okno = w;
    for (int i = 0; i < 10 && okno && okno->isVisible(); ++i) {
        PrzezSerwerX::Klawisz(Klawisz);
        QTest::qWait(300);
    }
}
} // namespace

class TestX11Rekord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void closeGoesBackUnlessAnswered();
    void newRecordFromTheKeyboard();
    void datesNobodyTypedAreRefused();
    void twoWindowsOnOneRecord();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start(const QStringList& Parametry = {});
    // Runs Akcja from inside the modal loop of the next window Pasuje takes,
    // once it shows; a window the action leaves open is closed.
    static void GdyOkno(std::function<bool(QWidget*)> Pasuje, std::function<void(QWidget*)> Akcja);
    // The next message window: Akcja gets it, active, and its text.
    static void GdyKomunikat(std::function<void(TfrmMyMessageWindow*)> Akcja);
    static void KliknijPrzycisk(TfrmMyMessageWindow* Okno, const QString& Napis);
    static void KliknijSrodek(QWidget* w) { Kliknij(w, w->rect().center()); }
    // A window manager for the test that needs a question's close box.
    void UruchomMenedzera();
    void ZatrzymajMenedzera();

    QProcess FMenedzerOkien;
    std::unique_ptr<TStartTestowy> FStart;
    QString FRekord;
};

void TestX11Rekord::initTestCase()
{
    PRZEZ_SERWER_X_WYMAGANY();
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QFAIL("openbox is missing (scripts/install-deps.sh installs it)");
    UstawWygladAplikacji(*Application());
}

void TestX11Rekord::cleanupTestCase()
{
    ZatrzymajMenedzera();
}

void TestX11Rekord::UruchomMenedzera()
{
    FMenedzerOkien.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY(FMenedzerOkien.waitForStarted());
    QTest::qWait(700);
    gMenedzer = true;
}

void TestX11Rekord::ZatrzymajMenedzera()
{
    gMenedzer = false;
    if (FMenedzerOkien.state() == QProcess::NotRunning)
        return;
    FMenedzerOkien.terminate();
    FMenedzerOkien.waitForFinished(3000);
}

void TestX11Rekord::init()
{
    FStart = std::make_unique<TStartTestowy>();
    TMessageBoxScript::End(); // the real message windows, answered by keys and clicks
    FRekord = FStart->Katalog() + "/rekord.tvk";
    TIniFile rekord(FRekord);
    rekord.WriteString("Dane", "Imie", "Jan");
    rekord.WriteString("Main", "Main0", "36526;38717;0"); // 01-01-2000..31-12-2005
}

void TestX11Rekord::cleanup()
{
    ZatrzymajMenedzera();
    TfrmMainTenvik2k::DialogPliku = nullptr;
    FStart.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestX11Rekord::Start(const QStringList& Parametry)
{
    auto okno = std::make_unique<TfrmMainTenvik2k>(Parametry);
    okno->show();
    if (!QTest::qWaitForWindowExposed(okno.get()))
        return nullptr;
    Aktywne(okno.get());
    return okno;
}

void TestX11Rekord::GdyOkno(std::function<bool(QWidget*)> Pasuje,
                            std::function<void(QWidget*)> Akcja)
{
    auto* zegar = new QTimer;
    auto prob = std::make_shared<int>(0);
    QObject::connect(zegar, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && Pasuje(w)) {
            zegar->stop();
            zegar->deleteLater();
            QPointer<QWidget> okno = w;
            Akcja(w);
            if (okno && okno->isVisible() && QTest::currentTestFailed())
                okno->close();
            return;
        }
        if (++*prob > 300) { // 15 s: the window never came
            zegar->stop();
            zegar->deleteLater();
        }
    });
    zegar->start(50);
}

void TestX11Rekord::GdyKomunikat(std::function<void(TfrmMyMessageWindow*)> Akcja)
{
    GdyOkno([](QWidget* w) { return qobject_cast<TfrmMyMessageWindow*>(w) != nullptr; },
            [Akcja](QWidget* w) {
                auto* m = static_cast<TfrmMyMessageWindow*>(w);
                QVERIFY(QTest::qWaitForWindowExposed(m));
                Aktywne(m);
                Akcja(m);
            });
}

void TestX11Rekord::KliknijPrzycisk(TfrmMyMessageWindow* Okno, const QString& Napis)
{
    for (QPushButton* b : Okno->Buttons()) {
        if (b->text() == Napis) {
            KliknijSrodek(b);
            return;
        }
    }
    QFAIL(qPrintable("no button " + Napis));
}

// Started without a file, only a name typed: closing asks. Esc, the
// question's close box (Alt+F4 through the window manager) and a save dialog
// cancelled after "Tak" all go back to the window; "Nie" closes, and the next
// start keeps the name in a recovery file and says where.
void TestX11Rekord::closeGoesBackUnlessAnswered()
{
    UruchomMenedzera();
    auto okno = Start();
    QVERIFY(okno);
    KliknijSrodek(okno->edtImie);
    Wpisz(QStringLiteral("Zofia"));
    QTRY_COMPARE(okno->edtImie->text(), QStringLiteral("Zofia"));

    QStringList pytania;
    const auto zamknijI = [&](std::function<void(TfrmMyMessageWindow*)> odpowiedz) {
        GdyKomunikat([&, odpowiedz](TfrmMyMessageWindow* m) {
            pytania << m->windowTitle();
            odpowiedz(m);
        });
        KliknijSrodek(okno->btnClose);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    };
    zamknijI([](TfrmMyMessageWindow* m) { KlawiszDoZamkniecia(m, QStringLiteral("Escape")); });
    QVERIFY(okno->isVisible());
    zamknijI([](TfrmMyMessageWindow* m) { KlawiszDoZamkniecia(m, QStringLiteral("alt+F4")); });
    QVERIFY(okno->isVisible());

    bool dialogZapisu = false;
    GdyOkno([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
            [&](QWidget* w) {
                dialogZapisu = true;
                Aktywne(w);
                KlawiszDoZamkniecia(w, QStringLiteral("Escape"));
            });
    zamknijI([](TfrmMyMessageWindow* m) { KliknijPrzycisk(m, QStringLiteral("Tak")); });
    QTRY_VERIFY(dialogZapisu);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(okno->isVisible());
    QVERIFY(okno->PlikPierwotny);

    zamknijI([](TfrmMyMessageWindow* m) { KliknijPrzycisk(m, QStringLiteral("Nie")); });
    QTRY_VERIFY(!okno->isVisible());
    QCOMPARE(pytania, QStringList(4, QStringLiteral("Pytanie")));
    okno.reset();
    QCOMPARE(TIniFile(APPDATA_PATH + "temp.ini").ReadString("Dane", "Imie", ""),
             QStringLiteral("Zofia"));

    QString komunikat;
    GdyKomunikat([&](TfrmMyMessageWindow* m) {
        komunikat = m->htmlvMsgBody->toPlainText();
        KliknijPrzycisk(m, QStringLiteral("OK"));
    });
    okno = Start();
    QVERIFY(okno);
    QTRY_VERIFY(!komunikat.isEmpty());
    const QStringList odzyskane = QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"});
    QCOMPARE(odzyskane.size(), 1);
    QVERIFY2(komunikat.contains(odzyskane.first()), qPrintable(komunikat));
    QCOMPARE(TIniFile(APPDATA_PATH + odzyskane.first()).ReadString("Dane", "Imie", ""),
             QStringLiteral("Zofia"));
    QCOMPARE(okno->edtImie->text(), QString());
    okno->ZamknijBezPytania();
}

// Ctrl+N on a named record: the change goes into its file, the window is
// empty on the scratch record, and the next person typed never reaches the
// first one's file.
void TestX11Rekord::newRecordFromTheKeyboard()
{
    auto okno = Start({FRekord});
    QVERIFY(okno);
    QCOMPARE(okno->mniNowy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    KliknijSrodek(okno->edtNazwisko);
    Wpisz(QStringLiteral("Nowak"));
    QTRY_COMPARE(okno->edtNazwisko->text(), QStringLiteral("Nowak"));
    Klawisz(QStringLiteral("ctrl+n"));
    QTRY_COMPARE(okno->CurrFileDataName(), APPDATA_PATH + "temp.ini");
    QCOMPARE(TIniFile(FRekord).ReadString("Dane", "Nazwisko", ""), QStringLiteral("Nowak"));
    QCOMPARE(okno->edtImie->text(), QString());
    QCOMPARE(okno->edtNazwisko->text(), QString());
    QCOMPARE(okno->Panel()->tv->topLevelItemCount(), 0);
    QCOMPARE(okno->lblNazwaPliku->text(), QStringLiteral("?"));
    QTRY_COMPARE(okno->btnZapisz->text(), QStringLiteral("Zapisz do pliku"));
    const QByteArray pierwszy = [&] {
        QFile f(FRekord);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // The next person, straight into the date field.
    QTRY_COMPARE(QApplication::focusWidget(), okno->Panel()->medtOd);
    for (const QString& d : {QStringLiteral("01012010"), QStringLiteral("31122010")}) {
        Wpisz(d);
        Klawisz(QStringLiteral("Return"));
    }
    QTRY_COMPARE(okno->Okresy().Count(), 1);
    GdyKomunikat([](TfrmMyMessageWindow* m) { KliknijPrzycisk(m, QStringLiteral("Nie")); });
    KliknijSrodek(okno->btnClose);
    QTRY_VERIFY(!okno->isVisible());
    okno.reset();
    QFile f(FRekord);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), pierwszy);
}

// A date that does not exist or lies beyond its field's bounds, typed and
// confirmed with Enter, is refused with its reason wherever it is typed;
// nothing is added with another date in its place.
void TestX11Rekord::datesNobodyTypedAreRefused()
{
    auto okno = Start({FRekord});
    QVERIFY(okno);
    okno->resize(900, okno->height()); // every tab in sight, to be clicked
    QTRY_COMPARE(okno->width(), 900);
    QTabBar* zakladki = okno->pgcMain->tabBar();
    const auto naZakladke = [&](QWidget* z) {
        Kliknij(zakladki, zakladki->tabRect(okno->pgcMain->indexOf(z)).center());
        QTRY_COMPARE(okno->pgcMain->currentWidget(), z);
    };

    // The period list: red at once, with the reason; Enter adds nothing.
    TfrmLista* panel = okno->Panel();
    QTRY_COMPARE(QApplication::focusWidget(), panel->medtOd);
    Wpisz(QStringLiteral("31022000"));
    Klawisz(QStringLiteral("Return"));
    QTRY_VERIFY(panel->medtOd->Blad());
    QTRY_VERIFY(panel->lblPowod->isVisible());
    QVERIFY2(panel->lblPowod->text().contains(QStringLiteral("31-02-2000")) &&
                 panel->lblPowod->text().contains(QStringLiteral("nie ma prawidłowej daty")),
             qPrintable(panel->lblPowod->text()));
    Klawisz(QStringLiteral("Return"));
    QTest::qWait(200);
    QCOMPARE(okno->Okresy().Count(), 1);

    // The extra lines: neither a day that does not exist nor a year beyond
    // the calendar adds a line with the date the field held before.
    TZakladkaDoliczanych* doliczane = okno->tsDoliczane;
    naZakladke(doliczane);
    for (const auto& [wpisany, powod] :
         {std::pair{QStringLiteral("31022010"), QStringLiteral("31-02-2010")},
          std::pair{QStringLiteral("01019999"), QStringLiteral("musi być datą od")}}) {
        Klawisz(QStringLiteral("Tab")); // into "Od" anew, as a person comes back to it
        Klawisz(QStringLiteral("alt+o"));
        QTRY_VERIFY(doliczane->dtpOd->hasFocus());
        Wpisz(wpisany);
        Klawisz(QStringLiteral("Return"));
        QTRY_VERIFY(doliczane->lblBlad->isVisible());
        QVERIFY2(doliczane->lblBlad->text().contains(powod),
                 qPrintable(doliczane->lblBlad->text()));
        QTest::qWait(200);
        QCOMPARE(doliczane->tvDoliczane->topLevelItemCount(), 0);
        QVERIFY(doliczane->Okresy().empty());
    }

    // The school: no school from a date nobody typed.
    TZakladkaWyksztalcenia* szkola = okno->tsWyksztalcenie;
    naZakladke(szkola);
    KliknijSrodek(szkola->dtpOd);
    QTRY_VERIFY(szkola->dtpOd->hasFocus());
    Wpisz(QStringLiteral("31022010"));
    Klawisz(QStringLiteral("Return"));
    QTRY_VERIFY(szkola->lblBlad->isVisible());
    QVERIFY2(szkola->lblBlad->text().contains(QStringLiteral("31-02-2010")),
             qPrintable(szkola->lblBlad->text()));
    QTest::qWait(200);
    QCOMPARE(szkola->Szkola(), std::nullopt);
    QVERIFY(!okno->PlikEdytowany);
    okno->ZamknijBezPytania();
}

// One record in two windows, driven by clicks and keys: the second is told
// it is open already; the window closed last is asked before it replaces
// the other's work, and "Nie" keeps its own in a recovery file it names.
void TestX11Rekord::twoWindowsOnOneRecord()
{
    auto pierwsze = Start({FRekord});
    QVERIFY(pierwsze);
    QString otwarty;
    GdyKomunikat([&](TfrmMyMessageWindow* m) {
        otwarty = m->htmlvMsgBody->toPlainText();
        KliknijPrzycisk(m, QStringLiteral("Tak"));
    });
    auto drugie = Start({FRekord});
    QVERIFY(drugie);
    // Side by side on the screen.
    pierwsze->move(0, 0);
    drugie->move(pierwsze->frameGeometry().width() + 20, 0);
    QTRY_VERIFY(drugie->geometry().left() > pierwsze->geometry().right());
    QVERIFY2(otwarty.contains(QStringLiteral("jest już otwarty")), qPrintable(otwarty));
    QCOMPARE(drugie->CurrFileDataName(), FRekord);

    for (const auto& [okno, nazwisko] : {std::pair{pierwsze.get(), QStringLiteral("Pierwszy")},
                                         std::pair{drugie.get(), QStringLiteral("Drugi")}}) {
        Aktywne(okno);
        KliknijSrodek(okno->edtNazwisko);
        Wpisz(nazwisko);
        QTRY_COMPARE(okno->edtNazwisko->text(), nazwisko);
    }
    Aktywne(pierwsze.get());
    KliknijSrodek(pierwsze->btnClose);
    QTRY_VERIFY(!pierwsze->isVisible());
    pierwsze.reset();
    QCOMPARE(TIniFile(FRekord).ReadString("Dane", "Nazwisko", ""), QStringLiteral("Pierwszy"));

    QStringList komunikaty;
    GdyKomunikat([&](TfrmMyMessageWindow* m) {
        komunikaty << m->htmlvMsgBody->toPlainText();
        QPointer<QWidget> pytanie = m;
        GdyOkno(
            [pytanie](QWidget* w) { return qobject_cast<TfrmMyMessageWindow*>(w) && w != pytanie; },
            [&](QWidget* w) {
                auto* m2 = static_cast<TfrmMyMessageWindow*>(w);
                QVERIFY(QTest::qWaitForWindowExposed(m2));
                Aktywne(m2);
                komunikaty << m2->htmlvMsgBody->toPlainText();
                KliknijPrzycisk(m2, QStringLiteral("OK"));
            });
        KliknijPrzycisk(m, QStringLiteral("Nie"));
    });
    Aktywne(drugie.get());
    KliknijSrodek(drugie->btnClose);
    QTRY_VERIFY(!drugie->isVisible());
    drugie.reset();
    QCOMPARE(komunikaty.size(), 2);
    QVERIFY2(komunikaty[0].contains(QStringLiteral("został zmieniony")), qPrintable(komunikaty[0]));
    QCOMPARE(TIniFile(FRekord).ReadString("Dane", "Nazwisko", ""), QStringLiteral("Pierwszy"));
    const QStringList odzyskane = QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"});
    QCOMPARE(odzyskane.size(), 1);
    QVERIFY2(komunikaty[1].contains(odzyskane.first()), qPrintable(komunikaty[1]));
    QCOMPARE(TIniFile(APPDATA_PATH + odzyskane.first()).ReadString("Dane", "Nazwisko", ""),
             QStringLiteral("Drugi"));
    QVERIFY(!QFile::exists(TBlokadaRekordu::NazwaBlokady(FRekord)));
}

TENVIK_TEST_MAIN(TestX11Rekord)
#include "tst_x11_rekord.moc"
