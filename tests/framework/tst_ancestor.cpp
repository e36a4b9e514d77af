// The base window: bottom area, window key, position store, visible buttons,
// Enter as Tab, closing and the cancel question, the hook slot, the
// screenshot mail, and the maker's addresses.
#include "desktop/Pulpit.h"
#include "framework/Ancestor.h"
#include "platform/Adresy.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

class TfrmTest : public TfrmAncestor
{
    Q_OBJECT

public:
    explicit TfrmTest(QWidget* owner = nullptr, const QString& name = QStringLiteral("frmTest"),
                      bool fixed = false)
        : TfrmAncestor(owner, QStringLiteral("TfrmTest"), name)
    {
        setWindowTitle(QStringLiteral("Okno testowe"));
        auto* layout = new QVBoxLayout(ClientArea());
        e1 = new QLineEdit(ClientArea());
        e2 = new QLineEdit(ClientArea());
        e3 = new QLineEdit(ClientArea());
        layout->addWidget(e1);
        layout->addWidget(e2);
        layout->addWidget(e3);
        if (fixed)
            setFixedSize(400, 250);
        else
            resize(450, 300);
        e1->setFocus();
        FireCreate();
    }

    QLineEdit* e1;
    QLineEdit* e2;
    QLineEdit* e3;
    bool transaction = false;
    bool refuseClose = false;
    bool keepOpenOnOK = false;
    int hookEvents = 0;

protected:
    bool AncTransactionActive() const override { return transaction; }
    void MyMessageProc(QObject*, QEvent*) override { ++hookEvents; }
    void FormCloseQuery(bool& CanClose) override
    {
        TfrmAncestor::FormCloseQuery(CanClose);
        if (refuseClose)
            CanClose = false;
    }
    void btnOKClick() override
    {
        TfrmAncestor::btnOKClick();
        if (keepOpenOnOK)
            SetModalResult(mrNone);
    }
};

// A hook that is not a window, standing for whatever was installed before.
class TOuterHook : public IMessageHook
{
public:
    void MyMessageProc(QObject*, QEvent*) override {}
};

const QString CancelQuestion = QStringLiteral(
    "Wszystkie zmiany wykonane w tym oknie (oraz oknach z niego otwartych) zostaną utracone! "
    "Czy chcesz mimo to anulować to okno?");

} // namespace

class TestAncestor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowKey();
    void bottomArea();
    void visibleButtons_data();
    void visibleButtons();
    void enterAsTab();

    void positionWithoutSection();
    void positionBounds_data();
    void positionBounds();
    void positionState_data();
    void positionState();
    void positionFixedSize();
    void positionRoundTripAndSharedSection();

    void closing_data();
    void closing();
    void closeQueryCanRefuse();
    void cancelQuestion_data();
    void cancelQuestion();
    void leftCtrlTracking();

    void hookSlot_data();
    void hookSlot();

    void screenshotMail_data();
    void screenshotMail();
    void screenshotReplacesLink();

    void addresses_data();
    void addresses();

private:
    QString StorePath() const { return TfrmAncestor::PositionStoreFile(); }
    void WriteSection(const QString& section, const QMap<QString, QString>& values);
    // exec() with `action` run once the modal loop is up; returns exec's result.
    int RunModal(TfrmAncestor& f, const std::function<void()>& action);
    QSize Screen() const { return QGuiApplication::primaryScreen()->geometry().size(); }

    QTemporaryDir tmp;
    QString fakeBin;
    QByteArray oldPath;
};

void TestAncestor::initTestCase()
{
    QVERIFY(tmp.isValid());
    for (const char* sub : {"pd", "temp", "appdata", "bin", "nobin"})
        QVERIFY(QDir(tmp.path()).mkpath(QString::fromLatin1(sub)));
    qputenv("PROGRAMDATA", QFile::encodeName(tmp.filePath("pd")));
    qputenv("TEMP", QFile::encodeName(tmp.filePath("temp")));
    qputenv("APPDATA", QFile::encodeName(tmp.filePath("appdata")));
    PROGRAMDATA_PATH = tmp.filePath("pd") + QLatin1Char('/');
    TEMP_PATH = tmp.filePath("temp") + QLatin1Char('/');
    sSystemVersionInfo = QStringLiteral("1.6.0.94");
    MainIni = nullptr;

    fakeBin = tmp.filePath("bin");
    const QString script = fakeBin + QStringLiteral("/xdg-email");
    QVERIFY(QFile::copy(QStringLiteral(TENVIK_TEST_DATA "/framework/xdg-email"), script));
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    oldPath = qgetenv("PATH");
}

void TestAncestor::init()
{
    QFile::remove(StorePath());
    TMessageBoxScript::Begin(); // no test may show a real message window
}

void TestAncestor::cleanup()
{
    TMessageBoxScript::End();
    TApplicationHook::SetLeftCtrlDown(false);
    qputenv("PATH", oldPath);
    delete MainIni;
    MainIni = nullptr;
}

void TestAncestor::WriteSection(const QString& section, const QMap<QString, QString>& values)
{
    TIniFile ini(StorePath());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!it.value().isNull())
            ini.WriteString(section, it.key(), it.value());
    }
}

int TestAncestor::RunModal(TfrmAncestor& f, const std::function<void()>& action)
{
    QTimer::singleShot(0, &f, action);
    QTimer guard; // a failing action must not leave the test hanging
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &f, [&f] { f.hide(); });
    guard.start(10000);
    const int result = f.exec();
    [&] { QVERIFY2(guard.isActive(), "the window did not close"); }();
    return result;
}

void TestAncestor::windowKey()
{
    // SHA-1 of class name + component name, first 12 hex digits in capitals.
    QCOMPARE(TfrmAncestor::KluczOkna("TfrmAncestor", "frmAncestor"),
             QStringLiteral("A6D1E179413D"));
    QCOMPARE(TfrmAncestor::KluczOkna("TfrmMainTenvik2k", "frmMainTenvik2k"),
             QStringLiteral("EDE9ECCD7617"));
    TfrmTest f;
    QCOMPARE(f.NazwaOkna(), QStringLiteral("C598D0993491"));
    QCOMPARE(f._PanelNazwaOkna->text(), QStringLiteral("frm")); // until shown
    f.show();
    QCOMPARE(f._PanelNazwaOkna->text(), QStringLiteral("C598D0993491"));
    QCOMPARE(f._lblSysVerInfo->text(), QStringLiteral("1.6.0.94"));
    TfrmAncestor base;
    QCOMPARE(base.NazwaOkna(), QStringLiteral("A6D1E179413D"));
    QCOMPARE(base.size(), QSize(563, 347));
    QCOMPARE(base.windowTitle(), QStringLiteral("frmAncestor"));
}

void TestAncestor::bottomArea()
{
    TfrmTest f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    QCOMPARE(f._pnlBottomA->height(), 55);
    QCOMPARE(f._pnlBottomA->geometry().bottom(), f.rect().bottom());
    QCOMPARE(f.ClientArea()->geometry().bottom() + 1, f._pnlBottomA->geometry().top());
    QCOMPARE(f._pnlPrzyciskow->height(), 38);
    QCOMPARE(f._pnlStatusBar->height(), 17);
    QCOMPARE(f._PanelNazwaOkna->width(), 91);
    QCOMPARE(f.btnOK->text(), QStringLiteral("&OK"));
    QCOMPARE(f.btnClose->text(), QStringLiteral("Anuluj"));
    QCOMPARE(f.btnOK->geometry(), QRect(3, 3, 89, 30));
    QCOMPARE(f.btnClose->geometry(), QRect(3, 3, 89, 30));
    QVERIFY(!f.btnOK->isDefault() && !f.btnOK->autoDefault());
    QVERIFY(!f.btnClose->isDefault() && !f.btnClose->autoDefault());
    QWidget* next = f.btnOK->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next, static_cast<QWidget*>(f.btnClose)); // tab order OK, then Cancel

    // OK left of Cancel, Cancel at the right end of the button panel.
    const QRect ok(f.btnOK->mapTo(f._pnlPrzyciskow, QPoint()), f.btnOK->size());
    const QRect cancel(f.btnClose->mapTo(f._pnlPrzyciskow, QPoint()), f.btnClose->size());
    QVERIFY(ok.right() < cancel.left());
    QCOMPARE(f._pnlPrzyciskowPrawy->geometry().right(), f._pnlPrzyciskow->contentsRect().right());

    // Help-topic button: hidden, its right edge 3 px from the strip's right edge.
    QVERIFY(f.btnJakDlaczego->isHidden());
    QCOMPARE(f.btnJakDlaczego->size(), QSize(125, 15));
    QCOMPARE(f.btnJakDlaczego->geometry().right() + 1 + 3, f._pnlStatusBar->width());
    QCOMPARE(f.miBrak->text(), QStringLiteral("Brak tematów w tym oknie"));

    const Qt::WindowFlags flags = f.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(f.minimumHeight(), 100);
    QCOMPARE(f.CloseKind(), ckUndefined);
    QVERIFY(!f.EnterToTabPress());
    QCOMPARE(f.VisibleButtons(), TancVisibleButtons(vbOK) | vbCancel);
    QVERIFY(f.CanCloseForm(true));
}

void TestAncestor::visibleButtons_data()
{
    QTest::addColumn<TancVisibleButtons>("set");
    QTest::addColumn<int>("okWidth");
    QTest::addColumn<int>("closeWidth");

    QTest::newRow("both") << (TancVisibleButtons(vbOK) | vbCancel) << 93 << 93;
    QTest::newRow("cancel only (main window)") << TancVisibleButtons(vbCancel) << 0 << 93;
    QTest::newRow("OK only") << TancVisibleButtons(vbOK) << 93 << 0;
    QTest::newRow("none") << TancVisibleButtons() << 0 << 0;
}

void TestAncestor::visibleButtons()
{
    QFETCH(TancVisibleButtons, set);
    QFETCH(int, okWidth);
    QFETCH(int, closeWidth);

    TfrmTest f;
    f.show();
    f.SetVisibleButtons(set);
    QCOMPARE(f.VisibleButtons(), set);
    QTRY_COMPARE(f._pnlOKBtn->width(), okWidth);
    QCOMPARE(f._pnlCloseBtn->width(), closeWidth);
    QCOMPARE(f._pnlPrzyciskowPrawy->width(), okWidth + closeWidth);
    // Not hidden, but disabled: neither clicked nor focused.
    QVERIFY(!f.btnOK->isHidden() && !f.btnClose->isHidden());
    QCOMPARE(f.btnOK->isEnabled(), okWidth > 0);
    QCOMPARE(f.btnClose->isEnabled(), closeWidth > 0);
    QTRY_COMPARE(f._pnlPrzyciskowPrawy->geometry().right(),
                 f._pnlPrzyciskow->contentsRect().right());
    if (closeWidth > 0) {
        const QRect holder(f._pnlCloseBtn->mapTo(f._pnlPrzyciskow, QPoint()),
                           f._pnlCloseBtn->size());
        QCOMPARE(holder.right(), f._pnlPrzyciskow->contentsRect().right());
    }
}

void TestAncestor::enterAsTab()
{
    TfrmTest f;
    f.e2->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.e1->setFocus();
    QCOMPARE(f.focusWidget(), f.e1);

    // Off: Enter reaches the field and the focus stays.
    QTest::keyClick(f.e1, Qt::Key_Return);
    QCOMPARE(f.focusWidget(), f.e1);

    f.SetEnterToTabPress(true);
    QTest::keyClick(f.e1, Qt::Key_Return);
    QCOMPARE(f.focusWidget(), f.e3); // e2 skipped
    QTest::keyClick(f.e3, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.btnOK)); // wraps round
    QTest::keyClick(f.btnOK, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(f.focusWidget(), f.e3);
    QVERIFY(f.isVisible()); // Enter on btnOK moved on, it did not press the button
    QCOMPARE(f.CloseKind(), ckUndefined);

    // Esc means nothing in a window that is not modal (the main window).
    QTest::keyClick(f.e3, Qt::Key_Escape);
    QVERIFY(f.isVisible());
}

void TestAncestor::positionWithoutSection()
{
    const QSize screen = Screen();
    {
        TfrmTest f;
        QCOMPARE(f.size(), QSize(450, 300));
        QCOMPARE(f.pos(), QPoint((screen.width() - 450) / 2, (screen.height() - 300) / 2));
        QCOMPARE(f.windowState(), Qt::WindowNoState);
        f.move(33, 44);
        f.resize(460, 310);
    }
    TIniFile ini(StorePath());
    const QString key = TfrmAncestor::KluczOkna("TfrmTest", "frmTest");
    QCOMPARE(ini.ReadSection(key),
             (QStringList{"Name", "X", "Y", "H", "W", "State"})); // in this order
    QCOMPARE(ini.ReadString(key, "Name", ""), QStringLiteral("frmTest"));
    QCOMPARE(ini.ReadInteger(key, "X", -99), 33);
    QCOMPARE(ini.ReadInteger(key, "Y", -99), 44);
    QCOMPARE(ini.ReadInteger(key, "H", -99), 310);
    QCOMPARE(ini.ReadInteger(key, "W", -99), 460);
    QCOMPARE(ini.ReadInteger(key, "State", -99), 0);
}

void TestAncestor::positionBounds_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("w");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QRect>("expected");

    const QSize s = QGuiApplication::primaryScreen()->geometry().size();
    const int cx = (s.width() - 450) / 2, cy = (s.height() - 300) / 2;
    const QString sw = QString::number(s.width()), sh = QString::number(s.height());
    const QString none; // key not written

    QTest::newRow("stored position") << "10"
                                     << "20" << none << none << QRect(10, 20, 450, 300);
    // A stored place is kept inside the screen with the frame that window
    // managers usually draw (4 px sides, a 32 px title bar) while the real
    // one is not known yet.
    const int bok = 4, tytul = 32;
    QTest::newRow("X equal to the screen width: back on the screen")
        << sw << "20" << none << none << QRect(s.width() - 450 - 2 * bok, 20, 450, 300);
    QTest::newRow("X beyond the screen width: centred")
        << QString::number(s.width() + 1) << "20" << none << none << QRect(cx, 20, 450, 300);
    QTest::newRow("X -1: centred") << "-1"
                                   << "20" << none << none << QRect(cx, 20, 450, 300);
    QTest::newRow("X 0 is kept") << "0"
                                 << "0" << none << none << QRect(0, 0, 450, 300);
    QTest::newRow("Y equal to the screen height: back on the screen")
        << "10" << sh << none << none << QRect(10, s.height() - 300 - tytul - bok, 450, 300);
    QTest::newRow("partly below the screen: moved up")
        << "10" << QString::number(s.height() - 100) << none << none
        << QRect(10, s.height() - 300 - tytul - bok, 450, 300);
    QTest::newRow("larger than the screen: as large as the screen")
        << "10"
        << "20" << QString::number(s.width() + 300) << QString::number(s.height() + 200)
        << QRect(0, 0, s.width() - 2 * bok, s.height() - tytul - bok);
    QTest::newRow("Y beyond the screen height: centred")
        << "10" << QString::number(s.height() + 1) << none << none << QRect(10, cy, 450, 300);
    QTest::newRow("Y -1: centred") << "10"
                                   << "-1" << none << none << QRect(10, cy, 450, 300);
    QTest::newRow("not numbers: defaults") << "abc"
                                           << "1x"
                                           << "wide"
                                           << "" << QRect(cx, cy, 450, 300);
    QTest::newRow("stored size, centred on it")
        << none << none << "500"
        << "400" << QRect((s.width() - 500) / 2, (s.height() - 400) / 2, 500, 400);
    QTest::newRow("size 0 or negative keeps the designed size") << "10"
                                                                << "20"
                                                                << "0"
                                                                << "-5" << QRect(10, 20, 450, 300);
}

void TestAncestor::positionBounds()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, w);
    QFETCH(QString, h);
    QFETCH(QRect, expected);

    WriteSection(TfrmAncestor::KluczOkna("TfrmTest", "frmTest"),
                 {{"Name", "frmTest"}, {"X", x}, {"Y", y}, {"W", w}, {"H", h}});
    TfrmTest f;
    QCOMPARE(QRect(f.pos(), f.size()), expected);
}

void TestAncestor::positionState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("expected");

    QTest::newRow("0: as designed") << "0" << int(Qt::WindowNoState);
    QTest::newRow("1: maximized") << "1" << int(Qt::WindowMaximized);
    QTest::newRow("-1: minimized") << "-1" << int(Qt::WindowMinimized);
    QTest::newRow("other value: as designed") << "7" << int(Qt::WindowNoState);
    QTest::newRow("missing: as designed") << QString() << int(Qt::WindowNoState);
}

void TestAncestor::positionState()
{
    QFETCH(QString, state);
    QFETCH(int, expected);

    const QString key = TfrmAncestor::KluczOkna("TfrmTest", "frmTest");
    WriteSection(key, {{"X", "10"}, {"Y", "20"}, {"State", state}});
    {
        TfrmTest f;
        QCOMPARE(int(f.windowState()), expected);
    }
    // Written back as it was found.
    TIniFile ini(StorePath());
    const int written = expected == Qt::WindowMaximized   ? 1
                        : expected == Qt::WindowMinimized ? -1
                                                          : 0;
    QCOMPARE(ini.ReadInteger(key, "State", -99), written);
}

void TestAncestor::positionFixedSize()
{
    WriteSection(TfrmAncestor::KluczOkna("TfrmTest", "frmFixed"),
                 {{"X", "10"}, {"Y", "20"}, {"W", "600"}, {"H", "500"}});
    TfrmTest f(nullptr, QStringLiteral("frmFixed"), true);
    QCOMPARE(QRect(f.pos(), f.size()), QRect(10, 20, 400, 250));
}

void TestAncestor::positionRoundTripAndSharedSection()
{
    QRect shown;
    {
        TfrmTest f;
        f.show();
        f.setGeometry(40, 50, 500, 320);
        shown = QRect(f.pos(), f.size()); // the position of the frame, the size inside it
        f.close();
    }
    {
        TfrmTest f;
        QCOMPARE(QRect(f.pos(), f.size()), shown);
        f.setWindowState(Qt::WindowMaximized);
    }
    {
        TfrmTest f;
        QVERIFY(f.windowState() & Qt::WindowMaximized);
        f.setWindowState(Qt::WindowNoState);
    }
    // Two windows of one class and component name share one section: the one
    // destroyed last wins.
    auto a = std::make_unique<TfrmTest>();
    auto b = std::make_unique<TfrmTest>();
    QCOMPARE(a->NazwaOkna(), b->NazwaOkna());
    a->move(1, 1);
    b->move(2, 2);
    b.reset();
    a.reset();
    TIniFile ini(StorePath());
    QCOMPARE(ini.ReadInteger(TfrmAncestor::KluczOkna("TfrmTest", "frmTest"), "X", -99), 1);
    QCOMPARE(ini.ReadSections().size(), 1);
}

void TestAncestor::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("closeKind");

    QTest::newRow("btnOK") << "ok" << mrOk << int(ckOk);
    QTest::newRow("btnClose") << "cancel" << mrCancel << int(ckCancel);
    QTest::newRow("caption's close box") << "close" << mrCancel << int(ckUndefined);
    QTest::newRow("accept()") << "accept" << mrOk << int(ckUndefined);
    QTest::newRow("reject()") << "reject" << mrCancel << int(ckUndefined);
    QTest::newRow("Enter on the focused btnOK") << "enter" << mrOk << int(ckOk);
    QTest::newRow("Esc in a field: btnClose") << "esc" << mrCancel << int(ckCancel);
    QTest::newRow("Enter in a field presses nothing, then Esc")
        << "enter in field" << mrCancel << int(ckCancel);
}

void TestAncestor::closing()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(int, closeKind);

    TfrmTest f;
    const int got = RunModal(f, [&] {
        if (how == "ok")
            QTest::mouseClick(f.btnOK, Qt::LeftButton);
        else if (how == "cancel")
            QTest::mouseClick(f.btnClose, Qt::LeftButton);
        else if (how == "close")
            f.close();
        else if (how == "accept")
            f.accept();
        else if (how == "reject")
            f.reject();
        else if (how == "enter") {
            f.btnOK->setFocus();
            QTest::keyClick(f.btnOK, Qt::Key_Return);
        } else if (how == "esc") {
            f.e1->setFocus();
            QTest::keyClick(f.e1, Qt::Key_Escape);
        } else if (how == "enter in field") {
            f.e1->setFocus();
            QTest::keyClick(f.e1, Qt::Key_Return);
            QVERIFY(f.isVisible());
            QTest::keyClick(f.e1, Qt::Key_Escape);
        }
    });
    QCOMPARE(got, result);
    QCOMPARE(int(f.CloseKind()), closeKind);
    QVERIFY(f.IsModalForm());
    QVERIFY(!f.isVisible());

    // A window that is not modal: OK does not close it, Cancel does.
    TfrmTest m(nullptr, QStringLiteral("frmModeless"));
    m.show();
    QTest::mouseClick(m.btnOK, Qt::LeftButton);
    QVERIFY(m.isVisible());
    QCOMPARE(m.CloseKind(), ckOk);
    QTest::mouseClick(m.btnClose, Qt::LeftButton);
    QVERIFY(!m.isVisible());
    QVERIFY(!m.IsModalForm());
}

void TestAncestor::closeQueryCanRefuse()
{
    TfrmTest f;
    f.refuseClose = true;
    bool stayedAfterClose = false, stayedAfterOK = false, keptByHandler = false;
    const int got = RunModal(f, [&] {
        f.close();
        stayedAfterClose = f.isVisible();
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        stayedAfterOK = f.isVisible() && f.ModalResult() == mrNone;
        f.refuseClose = false;
        f.keepOpenOnOK = true; // the OK handler takes the modal result back
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        keptByHandler = f.isVisible();
        f.keepOpenOnOK = false;
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
    });
    QVERIFY(stayedAfterClose);
    QVERIFY(stayedAfterOK);
    QVERIFY(keptByHandler);
    QCOMPARE(got, mrOk);
}

void TestAncestor::cancelQuestion_data()
{
    QTest::addColumn<bool>("transaction");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("leftCtrl");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("closes");

    QTest::newRow("close box, Nie keeps it open")
        << true << true << "close" << false << IDNO << true << false;
    QTest::newRow("close box, Tak closes")
        << true << true << "close" << false << IDYES << true << true;
    QTest::newRow("question closed unanswered")
        << true << true << "close" << false << 0 << true << false;
    QTest::newRow("reject() asks too")
        << true << true << "reject" << false << IDNO << true << false;
    QTest::newRow("left Ctrl held: no question")
        << true << true << "close" << true << 0 << false << true;
    QTest::newRow("btnOK never asks") << true << true << "ok" << false << 0 << false << true;
    QTest::newRow("btnClose never asks") << true << true << "cancel" << false << 0 << false << true;
    QTest::newRow("no transaction") << false << true << "close" << false << 0 << false << true;
    QTest::newRow("not modal (main window)")
        << true << false << "close" << false << 0 << false << true;
}

void TestAncestor::cancelQuestion()
{
    QFETCH(bool, transaction);
    QFETCH(bool, modal);
    QFETCH(QString, how);
    QFETCH(bool, leftCtrl);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, closes);

    TfrmTest f;
    f.transaction = transaction;
    TApplicationHook::SetLeftCtrlDown(leftCtrl);
    if (answer != 0)
        TMessageBoxScript::Answer(answer);
    bool closed = false;
    auto act = [&] {
        if (how == "close")
            f.close();
        else if (how == "reject")
            f.reject();
        else if (how == "ok")
            QTest::mouseClick(f.btnOK, Qt::LeftButton);
        else if (how == "cancel")
            QTest::mouseClick(f.btnClose, Qt::LeftButton);
        closed = !f.isVisible();
        if (!closed) { // leave without further questions
            f.transaction = false;
            f.close();
        }
    };
    if (modal) {
        RunModal(f, act);
    } else {
        f.show();
        act();
    }
    QCOMPARE(closed, closes);
    const QList<TMessageBoxCall> calls = TMessageBoxScript::Calls();
    QCOMPARE(calls.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(calls[0].Text, CancelQuestion);
        QCOMPARE(calls[0].Caption, QStringLiteral("Pytanie"));
        QCOMPARE(calls[0].Flags, MB_YESNO | MB_ICONWARNING);
    }
}

void TestAncestor::leftCtrlTracking()
{
    TfrmTest f;
    f.show();
    auto send = [&](QEvent::Type type, quint32 keysym) {
        QKeyEvent e(type, Qt::Key_Control,
                    type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier, 37, keysym, 0);
        QApplication::sendEvent(f.e1, &e);
    };
    QVERIFY(!TApplicationHook::LeftCtrlDown());
    send(QEvent::KeyPress, 0xffe3); // Control_L
    QVERIFY(TApplicationHook::LeftCtrlDown());
    send(QEvent::KeyRelease, 0xffe3);
    QVERIFY(!TApplicationHook::LeftCtrlDown());
    send(QEvent::KeyPress, 0xffe4); // Control_R does not count
    QVERIFY(!TApplicationHook::LeftCtrlDown());
    send(QEvent::KeyRelease, 0xffe4);
}

void TestAncestor::hookSlot_data()
{
    QTest::addColumn<QList<int>>("order"); // indexes of windows a, b, c in destruction order

    QTest::newRow("reverse of construction") << QList<int>{2, 1, 0};
    QTest::newRow("middle first") << QList<int>{1, 2, 0};
    QTest::newRow("first first") << QList<int>{0, 2, 1};
    QTest::newRow("construction order") << QList<int>{0, 1, 2};
}

void TestAncestor::hookSlot()
{
    QFETCH(QList<int>, order);

    TOuterHook outer;
    TApplicationHook::SetOnMessage(&outer);
    std::unique_ptr<TfrmTest> w[3];
    for (int i = 0; i < 3; ++i)
        w[i] = std::make_unique<TfrmTest>(nullptr, QStringLiteral("frmHook%1").arg(i));
    QCOMPARE(TApplicationHook::OnMessage(), static_cast<IMessageHook*>(w[2].get()));

    // Only the current hook sees the events.
    const int before0 = w[0]->hookEvents;
    const int before2 = w[2]->hookEvents;
    w[0]->show();
    QCoreApplication::processEvents();
    QVERIFY(w[2]->hookEvents > before2);
    QCOMPARE(w[0]->hookEvents, before0);

    // Whatever the order, the slot always holds the newest live window's hook,
    // and finally the hook that was there before them all.
    QList<int> alive{0, 1, 2};
    for (int i : order) {
        w[i].reset();
        alive.removeOne(i);
        IMessageHook* expected = alive.isEmpty()
                                     ? static_cast<IMessageHook*>(&outer)
                                     : static_cast<IMessageHook*>(w[alive.last()].get());
        QCOMPARE(TApplicationHook::OnMessage(), expected);
    }
    TApplicationHook::SetOnMessage(nullptr);
}

void TestAncestor::screenshotMail_data()
{
    QTest::addColumn<QString>("path"); // "fake", "none": no xdg-email at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("mailed");  // the mail program was started with the picture
    QTest::addColumn<bool>("refused"); // "Brak programu pocztowego"

    QTest::newRow("Ctrl+F12") << "fake" << 0 << int(Qt::ControlModifier) << true << false;
    QTest::newRow("Ctrl+Shift+Alt+F12")
        << "fake" << 0 << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << true
        << false;
    QTest::newRow("F12 alone does nothing") << "fake" << 0 << int(Qt::NoModifier) << false << false;
    QTest::newRow("mail program fails") << "fake" << 3 << int(Qt::ControlModifier) << true << true;
    QTest::newRow("no xdg-email") << "none" << 0 << int(Qt::ControlModifier) << false << true;
}

void TestAncestor::screenshotMail()
{
    QFETCH(QString, path);
    QFETCH(int, exitCode);
    QFETCH(int, modifiers);
    QFETCH(bool, mailed);
    QFETCH(bool, refused);

    const QString log = tmp.filePath("mail.log");
    for (const QString& f : {log, log + ".mode", log + ".jpg"})
        QFile::remove(f);
    qputenv("FAKE_MAIL_LOG", QFile::encodeName(log));
    qputenv("FAKE_MAIL_RC", QByteArray::number(exitCode));
    qputenv("PATH", path == "fake" ? QFile::encodeName(fakeBin) + ":" + oldPath
                                   : QFile::encodeName(tmp.filePath("nobin")));

    TfrmTest f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.e1->setFocus();
    const QString picture = TEMP_PATH + f.NazwaOkna() + QStringLiteral(".jpg");
    QTest::keyClick(f.e1, Qt::Key_F12, Qt::KeyboardModifiers(modifiers));

    if (mailed) {
        QTRY_VERIFY(QFile::exists(log));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList args = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(args,
                 (QStringList{"--utf8", "--subject", "Uwagi", "--body", "Zalaczam zrzut ekranu",
                              "--attach", picture, Adresy::DomyslnaSkrzynkaPomocy()}));
        // Readable by the user only while it exists, and a real JPEG of the window.
        QFile mode(log + ".mode");
        QVERIFY(mode.open(QIODevice::ReadOnly));
        QCOMPARE(mode.readAll().trimmed(), QByteArray("600"));
        QImage jpeg(log + ".jpg", "JPG");
        QCOMPARE(jpeg.size(), f.frameGeometry().size());
    }
    if (refused) {
        QTRY_COMPARE(TMessageBoxScript::Calls().size(), 1);
        const TMessageBoxCall call = TMessageBoxScript::Calls().first();
        QCOMPARE(call.Text, QStringLiteral("Brak programu pocztowego"));
        QCOMPARE(call.Caption, QStringLiteral("Uwaga"));
        QCOMPARE(call.Flags, MB_SYSTEMMODAL | MB_ICONWARNING);
        QVERIFY(!QFile::exists(picture)); // gone at once
    } else if (mailed) {
        // Kept for the mail program, and removed when the program ends.
        QVERIFY(QFile::exists(picture));
        QVERIFY(Pulpit::PlikiDoUsuniecia().contains(picture));
        Pulpit::UsunPlikiTymczasowe();
        QVERIFY(!QFile::exists(picture));
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
    } else {
        QTest::qWait(200);
        QVERIFY(!QFile::exists(log));
        QVERIFY(!QFile::exists(picture));
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
    }
}

void TestAncestor::screenshotReplacesLink()
{
    // A link planted at the picture's name must not redirect the picture.
    const QString log = tmp.filePath("mail.log");
    QFile::remove(log);
    qputenv("FAKE_MAIL_LOG", QFile::encodeName(log));
    qputenv("FAKE_MAIL_RC", "0");
    qputenv("PATH", QFile::encodeName(fakeBin) + ":" + oldPath);
    delete MainIni;
    const QString config = tmp.filePath("pd/config.ini");
    QFile::remove(config);
    MainIni = new TIniFile(config);
    MainIni->WriteString(Adresy::Sekcja, "SkrzynkaPomocy", "wsparcie@example.org");

    TfrmTest f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QString picture = TEMP_PATH + f.NazwaOkna() + QStringLiteral(".jpg");
    const QString target = tmp.filePath("victim.txt");
    {
        QFile v(target);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("untouched");
    }
    QFile::remove(picture);
    QVERIFY(QFile::link(target, picture));

    f.SendScreenshot();
    QTRY_VERIFY(QFile::exists(log));
    QFile v(target);
    QVERIFY(v.open(QIODevice::ReadOnly));
    QCOMPARE(v.readAll(), QByteArray("untouched"));
    QVERIFY(!QFileInfo(picture).isSymLink());
    QFile l(log);
    QVERIFY(l.open(QIODevice::ReadOnly));
    QVERIFY(l.readAll().endsWith("wsparcie@example.org\n"));
    Pulpit::UsunPlikiTymczasowe();
}

void TestAncestor::addresses_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // null: no config file
    QTest::addColumn<QString>("expected");

    QTest::newRow("knowledge base default")
        << "BazaWiedzy" << QString() << Adresy::DomyslnaBazaWiedzy();
    QTest::newRow("knowledge base gets its final /") << "BazaWiedzy"
                                                     << "https://kb.example.org/wiki"
                                                     << "https://kb.example.org/wiki/";
    QTest::newRow("mailbox override") << "SkrzynkaPomocy"
                                      << "hr@example.org"
                                      << "hr@example.org";
    QTest::newRow("mailbox like an option: default")
        << "SkrzynkaPomocy"
        << "--attach=/etc/passwd@x" << Adresy::DomyslnaSkrzynkaPomocy();
    QTest::newRow("mailbox with a name: default")
        << "SkrzynkaPomocy"
        << "Jan <jan@example.org>" << Adresy::DomyslnaSkrzynkaPomocy();
    for (const char* zly :
         {"mailto:hr@example.org&attach=/etc/shadow", "hr@example.org&attach=/etc/shadow",
          "hr@example.org?subject=x", "hr@example.org/../x", "hr@@example.org",
          "\"hr\"@example.org", ".hr@example.org", "hr@example..org", "hr@-example.org"}) {
        QTest::addRow("mailbox not a plain address: %s", zly)
            << "SkrzynkaPomocy" << zly << Adresy::DomyslnaSkrzynkaPomocy();
    }
    QTest::newRow("mailbox with a plus and a subdomain") << "SkrzynkaPomocy"
                                                         << "kadry+tenvik@hr.example.org"
                                                         << "kadry+tenvik@hr.example.org";
    QTest::newRow("product page override") << "StronaProduktu"
                                           << "https://p.example.org/index.php?title=X"
                                           << "https://p.example.org/index.php?title=X";
    QTest::newRow("maker's page default, key empty") << "StronaProducenta"
                                                     << "" << Adresy::DomyslnaStronaProducenta();
}

void TestAncestor::addresses()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    if (!stored.isNull()) {
        const QString config = tmp.filePath("pd/config.ini");
        QFile::remove(config);
        MainIni = new TIniFile(config);
        MainIni->WriteString(Adresy::Sekcja, key, stored);
    }
    const QMap<QString, std::function<QString()>> read{
        {"BazaWiedzy", Adresy::BazaWiedzy},
        {"SkrzynkaPomocy", Adresy::SkrzynkaPomocy},
        {"StronaProduktu", Adresy::StronaProduktu},
        {"StronaProducenta", Adresy::StronaProducenta}};
    QCOMPARE(read.value(key)(), expected);
}

TENVIK_TEST_MAIN(TestAncestor)
#include "tst_ancestor.moc"
