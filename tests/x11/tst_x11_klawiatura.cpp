// The keyboard alone, keys sent through a real X server with a window manager
// (openbox): tabs changed from every field, the help topics by F1, Esc as the
// dialogs' cancel, the period list entered by Tab, an extra line corrected by
// Enter, a school deleted only after a question, and no Alt letter twice in
// what one window shows.
#include "EdytorTest.h"
#include "PrzezSerwerX.h"
#include "StartTestowy.h"
#include "app/About.h"
#include "app/MainTenvik2k.h"
#include "app/PanelStazu.h"
#include "app/Program.h"
#include "app/Ustawienia.h"
#include "app/ZakladkaDoliczanych.h"
#include "app/ZakladkaWyksztalcenia.h"
#include "editor/DatePicker.h"
#include "editor/DatyZawarte.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "editor/PytanieTakNie.h"
#include "framework/JakDlaczego.h"
#include "framework/MyApplication.h"
#include "model/OkresyCzasowe.h"
#include "platform/AppConsts.h"
#include "preview/PodgladWydruku.h"
#include "platform/IniFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace PrzezSerwerX;

namespace {

TDzien D(const char* tekst)
{
    return *Daty::Parsuj(QString::fromLatin1(tekst));
}

// The first visible top-level window of class T, or null.
template <class T> T* Widoczne()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

// Runs `akcja` from inside the modal loop of the first window of class T to
// show, and closes the window if `akcja` left it open.
template <class T> void GdyWidoczne(std::function<void(T*)> akcja)
{
    auto* zegar = new QTimer;
    auto* proby = new int(0);
    zegar->setInterval(20);
    QObject::connect(zegar, &QTimer::timeout, [zegar, proby, akcja] {
        T* okno = Widoczne<T>();
        if (okno == nullptr && ++*proby < 300)
            return;
        zegar->stop();
        zegar->deleteLater();
        delete proby;
        if (okno == nullptr)
            return;
        QPointer<T> zywe(okno);
        akcja(okno);
        if (zywe && zywe->isVisible())
            zywe->close();
    });
    zegar->start();
}

// The Alt letters of what shows in one window: menu titles, buttons, labels
// with a buddy and tab titles.
QMultiMap<QChar, QString> LiteryAlt(QWidget* Okno)
{
    QMultiMap<QChar, QString> litery;
    const auto dodaj = [&](const QString& tekst) {
        const QKeySequence s = QKeySequence::mnemonic(tekst);
        if (!s.isEmpty())
            litery.insert(QChar(s[0].key()).toLower(), tekst);
    };
    for (QWidget* w : Okno->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != Okno)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->isEnabled()) // the main window's "OK" is there, disabled
                dodaj(b->text());
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            dodaj(l->text());
        else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : m->actions())
                dodaj(a->text());
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                dodaj(t->tabText(i));
        }
    }
    return litery;
}

} // namespace

class TestX11Klawiatura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ctrlTabFromEveryField_data();
    void ctrlTabFromEveryField();
    void noAltLetterTwiceOnAnyTab();
    void helpTopicsByKeyboard();
    void escIsTheDialogsCancel_data();
    void escIsTheDialogsCancel();
    void tabbingIntoThePeriodListSelectsARow();
    void enterChangesTheChosenExtraLine();
    void schoolIsDeletedOnlyAfterAQuestion();
    void focusShowsOnTheLinkAndThePreviewPage();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start();
    void NaZakladke(TfrmMainTenvik2k* Okno, QWidget* Zakladka);

    std::unique_ptr<TStartTestowy> FStart;
    QString FRekord;
};

void TestX11Klawiatura::initTestCase()
{
    PRZEZ_SERWER_X_WYMAGANY();
    UstawWygladAplikacji(*Application());
}

void TestX11Klawiatura::init()
{
    FStart = std::make_unique<TStartTestowy>();
    FRekord = FStart->Katalog() + "/rekord.tvk";
    TIniFile rekord(FRekord);
    rekord.WriteString("Main", "Main0", "36526;38717;0"); // 01-01-2000..31-12-2005
    rekord.WriteString("Main", "Main1", "40179;41274;0"); // 01-01-2010..31-12-2012
    PytanieTakNie::WyczyscDziennik();
}

void TestX11Klawiatura::cleanup()
{
    PytanieTakNie::ZaprogramujOdpowiedzi({});
    FStart.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestX11Klawiatura::Start()
{
    auto okno = PokazIAktywuj(std::make_unique<TfrmMainTenvik2k>(QStringList{FRekord}));
    if (okno)
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == okno->Panel()->medtOd; });
    return okno;
}

void TestX11Klawiatura::NaZakladke(TfrmMainTenvik2k* Okno, QWidget* Zakladka)
{
    Okno->pgcMain->setCurrentWidget(Zakladka);
    QTRY_VERIFY(Zakladka->isVisible());
}

void TestX11Klawiatura::ctrlTabFromEveryField_data()
{
    QTest::addColumn<int>("zakladka");
    QTest::addColumn<QString>("pole"); // object name of the field in that tab
    QTest::addColumn<QString>("klawisze");
    QTest::addColumn<int>("krok");

    // Tabs: 0 "Edycja danych", 1 "Okresy doliczane", 2 "Podsumowanie", 3 "Oś
    // czasu", 4 "Wykształcenie".
    QTest::newRow("period date field, Ctrl+Tab") << 0 << "medtOd"
                                                 << "ctrl+Tab" << 1;
    QTest::newRow("period date field, Ctrl+Shift+Tab") << 0 << "medtDo"
                                                       << "ctrl+shift+Tab" << -1;
    QTest::newRow("extra line date picker, Ctrl+Tab") << 1 << "dtpOd"
                                                      << "ctrl+Tab" << 1;
    QTest::newRow("extra line date picker, Ctrl+Shift+Tab") << 1 << "dtpDo"
                                                            << "ctrl+shift+Tab" << -1;
    QTest::newRow("extra line date picker, Ctrl+PgUp") << 1 << "dtpOd"
                                                       << "ctrl+Prior" << -1;
    QTest::newRow("extra line date picker, Ctrl+PgDown") << 1 << "dtpDo"
                                                         << "ctrl+Next" << 1;
    QTest::newRow("payer field, Ctrl+Tab") << 1 << "edPlatnik"
                                           << "ctrl+Tab" << 1;
    QTest::newRow("as-of day, Ctrl+Tab") << 2 << "edtStanNaDzien"
                                         << "ctrl+Tab" << 1;
    QTest::newRow("school date picker, Ctrl+Tab") << 4 << "dtpSzkolaOd"
                                                  << "ctrl+Tab" << 1;
    QTest::newRow("school date picker, Ctrl+PgUp") << 4 << "dtpSzkolaDo"
                                                   << "ctrl+Prior" << -1;
}

void TestX11Klawiatura::ctrlTabFromEveryField()
{
    QFETCH(int, zakladka);
    QFETCH(QString, pole);
    QFETCH(QString, klawisze);
    QFETCH(int, krok);

    auto okno = Start();
    QVERIFY(okno);
    okno->pgcMain->setCurrentIndex(zakladka);
    auto* w = okno->pgcMain->widget(zakladka)->findChild<QWidget*>(pole);
    QVERIFY2(w, qPrintable(pole));
    QTRY_VERIFY(w->isVisible());
    w->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w);
    auto* picker = qobject_cast<TDatePicker*>(w);
    const QDate przed = picker ? picker->date() : QDate();

    Klawisz(klawisze);
    const int n = okno->pgcMain->count();
    QTRY_COMPARE(okno->pgcMain->currentIndex(), (zakladka + krok + n) % n);
    if (picker)
        QCOMPARE(picker->date(), przed); // no step of ten days
    // The focus went along into the new tab (or the period list's field),
    // where it shows.
    QWidget* fokus = QApplication::focusWidget();
    QVERIFY(fokus);
    QVERIFY2(okno->pgcMain->currentWidget()->isAncestorOf(fokus),
             qPrintable(fokus->metaObject()->className() + (" " + fokus->objectName())));
    QVERIFY(fokus->focusPolicy() & Qt::TabFocus);
}

void TestX11Klawiatura::noAltLetterTwiceOnAnyTab()
{
    auto okno = Start();
    QVERIFY(okno);
    // Records with extra lines show the basis of the thresholds too.
    okno->tsDoliczane->Ustaw(
        {TOkresDoliczany{D("01-01-2007"), D("31-12-2008"), 2, "Firma", "", ""}});
    for (int i = 0; i < okno->pgcMain->count(); ++i) {
        okno->pgcMain->setCurrentIndex(i);
        QTRY_VERIFY(okno->pgcMain->currentWidget()->isVisible());
        QTest::qWait(50);
        const QMultiMap<QChar, QString> litery = LiteryAlt(okno.get());
        for (const QChar l : litery.uniqueKeys())
            QVERIFY2(litery.count(l) == 1,
                     qPrintable(QStringLiteral("%1, Alt+%2: %3")
                                    .arg(okno->pgcMain->tabText(i), l.toUpper(),
                                         QStringList(litery.values(l)).join(", "))));
    }

    // Alt+P opens "Plik" instead of typing "p" into the field.
    okno->pgcMain->setCurrentIndex(1);
    okno->tsDoliczane->edPlatnik->setFocus();
    QTRY_VERIFY(okno->tsDoliczane->edPlatnik->hasFocus());
    okno->tsDoliczane->edPlatnik->clear();
    Klawisz(QStringLiteral("alt+p"));
    QMenu* plik = okno->mm1->actions().first()->menu();
    QTRY_VERIFY(plik->isVisible());
    QVERIFY(okno->tsDoliczane->edPlatnik->text().isEmpty());
    Klawisz(QStringLiteral("Escape"));
    Klawisz(QStringLiteral("Escape"));
    QTRY_VERIFY(!plik->isVisible());
    QVERIFY(okno->isVisible()); // Esc does not close the main window
}

void TestX11Klawiatura::helpTopicsByKeyboard()
{
    // The main window's topics, as a site's file would give them.
    QDir().mkpath(PROGRAMDATA_PATH + "Why");
    TIniFile plik(PROGRAMDATA_PATH + "Why/" +
                  TfrmAncestor::KluczOkna("TfrmMainTenvik2k", "frmMainTenvik2k") + ".why");
    plik.WriteString("Pierwszy temat", "1", "Akapit pierwszego.");
    plik.WriteString("Drugi temat", "1", "Akapit drugiego.");
    auto okno = Start();
    QVERIFY(okno);
    QVERIFY(okno->btnJakDlaczego->isVisible());
    QVERIFY(okno->btnJakDlaczego->focusPolicy() & Qt::TabFocus);

    Klawisz(QStringLiteral("F1"));
    QTRY_VERIFY(okno->ppmJakDlaczego->isVisible());
    const QList<QAction*> tematy = okno->ppmJakDlaczego->actions();
    QCOMPARE(tematy.size(), 2);
    QCOMPARE(okno->ppmJakDlaczego->activeAction(), tematy.first());
    Klawisz(QStringLiteral("Down"));
    QCOMPARE(okno->ppmJakDlaczego->activeAction(), tematy.at(1));
    Klawisz(QStringLiteral("Return"));
    TfrmJakDlaczego* temat = nullptr;
    QTRY_VERIFY((temat = Widoczne<TfrmJakDlaczego>()) != nullptr);
    QPointer<TfrmJakDlaczego> zywy(temat);
    QTRY_VERIFY(temat->isActiveWindow());
    QVERIFY(temat->RichEdit->toPlainText().startsWith(tematy.at(1)->text()));
    Klawisz(QStringLiteral("Escape"));
    QTRY_VERIFY(!zywy || !zywy->isVisible());

    // The button itself, reached from the keyboard, opens the menu with Space.
    okno->btnJakDlaczego->setFocus(Qt::TabFocusReason);
    Klawisz(QStringLiteral("space"));
    QTRY_VERIFY(okno->ppmJakDlaczego->isVisible());
    Klawisz(QStringLiteral("Escape"));
    QTRY_VERIFY(!okno->ppmJakDlaczego->isVisible());
}

void TestX11Klawiatura::escIsTheDialogsCancel_data()
{
    QTest::addColumn<QString>("okno");
    QTest::newRow("Ustawienia") << "Ustawienia";
    QTest::newRow("Edycja dat") << "Edycja dat";
    QTest::newRow("Okresy zawarte") << "Okresy zawarte";
}

void TestX11Klawiatura::escIsTheDialogsCancel()
{
    QFETCH(QString, okno);

    auto glowne = Start();
    QVERIFY(glowne);
    TfrmLista* panel = glowne->Panel();
    panel->tv->setCurrentItem(panel->tv->topLevelItem(1));

    QString tytul;
    int wynik = -1;
    const auto esc = [&](TfrmAncestor* dlg) {
        QTRY_VERIFY(dlg->isActiveWindow());
        tytul = dlg->windowTitle();
        Klawisz(QStringLiteral("Escape"));
        QTRY_VERIFY(!dlg->isVisible());
        wynik = dlg->result();
        QCOMPARE(dlg->CloseKind(), ckCancel);
    };
    if (okno == "Ustawienia") {
        GdyWidoczne<TfrmUstawienia>(esc);
        Klawisz(QStringLiteral("alt+p"));
        Klawisz(QStringLiteral("u"));
    } else if (okno == "Edycja dat") {
        GdyWidoczne<TfrmEdytujDaty>(esc);
        panel->tv->setFocus(Qt::TabFocusReason);
        Klawisz(QStringLiteral("Return"));
    } else {
        GdyWidoczne<TfrmDatyZawarte>(esc);
        panel->btnOkresy->setFocus(Qt::TabFocusReason);
        Klawisz(QStringLiteral("space"));
    }
    QTRY_COMPARE(tytul, okno);
    QCOMPARE(wynik, mrCancel);
    QCOMPARE(panel->Okresy().Count(), 2);
}

void TestX11Klawiatura::tabbingIntoThePeriodListSelectsARow()
{
    auto okno = Start();
    QVERIFY(okno);
    TfrmLista* panel = okno->Panel();
    QVERIFY(panel->tv->selectedItems().isEmpty());
    for (int i = 0; i < 12 && !panel->tv->hasFocus(); ++i)
        Klawisz(QStringLiteral("shift+Tab"));
    QTRY_VERIFY(panel->tv->hasFocus());
    QCOMPARE(panel->tv->selectedItems().size(), 1);
    QVERIFY(panel->btnEdytuj->isEnabled());

    // "Zmień..." from the keyboard acts on the row the user sees.
    QString otwarty;
    EdytorTest::GdyOtwarte<TfrmEdytujDaty>(
        frmEdytujDaty, [&](TfrmEdytujDaty* dlg) { otwarty = Daty::Formatuj(dlg->dtOd); });
    Klawisz(QStringLiteral("Return"));
    QTRY_COMPARE(otwarty, Daty::Formatuj(TDzien(panel->tv->indexOfTopLevelItem(
                                                    panel->tv->selectedItems().first()) == 0
                                                    ? D("01-01-2000")
                                                    : D("01-01-2010"))));
}

void TestX11Klawiatura::enterChangesTheChosenExtraLine()
{
    auto okno = Start();
    QVERIFY(okno);
    TZakladkaDoliczanych* z = okno->tsDoliczane;
    z->Ustaw({TOkresDoliczany{D("01-01-2016"), D("31-12-2017"), 2, "Firma", "umowa 1/2016", ""}});
    NaZakladke(okno.get(), z);
    z->tvDoliczane->setCurrentItem(z->tvDoliczane->topLevelItem(0));
    QCOMPARE(z->edPlatnik->text(), QStringLiteral("Firma"));

    Kliknij(z->edPlatnik, QPoint(z->edPlatnik->width() - 4, z->edPlatnik->height() / 2));
    QTRY_VERIFY(z->edPlatnik->hasFocus());
    Klawisz(QStringLiteral("End"));
    Wpisz(QStringLiteral(" Sp. z o.o."));
    Klawisz(QStringLiteral("Return"));
    QTRY_COMPARE(z->Okresy().front().Platnik, QStringLiteral("Firma Sp. z o.o."));
    QCOMPARE(z->Okresy().size(), std::size_t(1));
    QVERIFY(okno->isVisible());

    // Nothing chosen: Enter adds.
    z->tvDoliczane->setCurrentItem(nullptr);
    Kliknij(z->edUwagi, QPoint(4, z->edUwagi->height() / 2));
    QTRY_VERIFY(z->edUwagi->hasFocus());
    Klawisz(QStringLiteral("Return"));
    QTRY_COMPARE(z->Okresy().size(), std::size_t(2));
}

void TestX11Klawiatura::schoolIsDeletedOnlyAfterAQuestion()
{
    auto okno = Start();
    QVERIFY(okno);
    TZakladkaWyksztalcenia* s = okno->tsWyksztalcenie;
    s->Ustaw(TWyksztalcenie{5, D("01-10-2008"), D("30-06-2013"), 0});
    NaZakladke(okno.get(), s);
    s->cbPoziom->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(s->cbPoziom->hasFocus());

    PytanieTakNie::ZaprogramujOdpowiedzi({false, true});
    Klawisz(QStringLiteral("alt+u"));
    QTRY_COMPARE(PytanieTakNie::ZadanePytania().size(), 1);
    QVERIFY(s->Szkola().has_value()); // "Nie" keeps it
    Klawisz(QStringLiteral("alt+u"));
    QTRY_VERIFY(!s->Szkola().has_value());
    QCOMPARE(PytanieTakNie::ZadanePytania().size(), 2);
    QVERIFY2(PytanieTakNie::ZadanePytania().first().contains(QStringLiteral("szkoła wyższa")),
             qPrintable(PytanieTakNie::ZadanePytania().first()));
}

void TestX11Klawiatura::focusShowsOnTheLinkAndThePreviewPage()
{
    // Green pixels of the focus frame in a control's picture.
    const auto zielonych = [](QWidget* w) {
        const QImage obraz = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < obraz.height(); ++y) {
            for (int x = 0; x < obraz.width(); ++x) {
                const QColor c = obraz.pixelColor(x, y);
                n += c.green() > 100 && c.green() - c.red() > 60 && c.green() - c.blue() > 60;
            }
        }
        return n;
    };

    auto about = PokazIAktywuj(std::make_unique<TfrmAbout>());
    QVERIFY(about);
    about->btnOK->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(about->btnOK->hasFocus());
    const int bez = zielonych(about->lblStrona);
    Klawisz(QStringLiteral("Tab"));
    QTRY_VERIFY(about->lblStrona->hasFocus());
    QVERIFY2(zielonych(about->lblStrona) > bez + 20, "the focused link shows no focus");
    Klawisz(QStringLiteral("shift+Tab")); // and leaves it again: no trap
    QTRY_VERIFY(about->btnOK->hasFocus());
    about.reset();

    Raport::TRaportPrzygotowany pusty;
    auto podglad = PokazIAktywuj(std::make_unique<TfrmPodgladWydruku>(pusty, QStringLiteral("test")));
    QVERIFY(podglad);
    podglad->btnZamknij->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(podglad->btnZamknij->hasFocus());
    const int strona = zielonych(podglad->sbxStrona);
    Klawisz(QStringLiteral("Tab"));
    QTRY_VERIFY(podglad->sbxStrona->hasFocus());
    QVERIFY2(zielonych(podglad->sbxStrona) > strona + 20, "the focused page shows no focus");
}

TENVIK_TEST_MAIN(TestX11Klawiatura)
#include "tst_x11_klawiatura.moc"
