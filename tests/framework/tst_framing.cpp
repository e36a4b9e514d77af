// Control framing, window observers and the base window's close-query engine.
#include "framework/Ancestor.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// A window of two rows of fields: a surname edit and an id edit on the client
// area, and a third edit inside a group box.
class TfrmRamki : public TfrmAncestor
{
    Q_OBJECT

public:
    // Builds the fields on the client area and calls FireCreate last, when the controls and
    // layouts are in place.
    explicit TfrmRamki(QWidget* owner = nullptr)
        : TfrmAncestor(owner, QStringLiteral("TfrmRamki"), QStringLiteral("frmRamki"))
    {
        setWindowTitle(QStringLiteral("Ramki"));
        resize(400, 300);
        auto* layout = new QVBoxLayout(ClientArea());
        // Margins and spacing leave room for the frame, which lies in the two pixels outside a
        // control, and for the third ring that must stay clear of red.
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(12);
        edtNazwisko = new QLineEdit(ClientArea());
        edtId = new QLineEdit(ClientArea());
        grp = new QGroupBox(QStringLiteral("Grupa"), ClientArea());
        auto* inner = new QVBoxLayout(grp);
        inner->setContentsMargins(12, 12, 12, 12);
        edtWGrupie = new QLineEdit(grp);
        inner->addWidget(edtWGrupie);
        layout->addWidget(edtNazwisko);
        layout->addWidget(edtId);
        layout->addWidget(grp);
        layout->addStretch(1);
        FireCreate();
    }

    // Plain pointers: the widgets belong to their Qt parents. A test that deletes one must not use
    // its pointer afterwards.
    QLineEdit* edtNazwisko;
    QLineEdit* edtId;
    QGroupBox* grp;
    QLineEdit* edtWGrupie;
};

// Writes its own name and the window it was told about into a log shared by several listeners, so
// one list shows who was notified and in what order. The log is borrowed and must outlive the
// listener.
class TListener : public IObserver<QWidget>
{
public:
    TListener(QList<QPair<QString, QWidget*>>* log, QString name)
        : fLog(log), fName(std::move(name))
    {
    }
    void Notify(QWidget* aObserved) override { fLog->append({fName, aObserved}); }

private:
    QList<QPair<QString, QWidget*>>* fLog;
    QString fName;
};

// Accepts near reds as well as pure red: (201, 59, 59) passes, (200, 0, 0) does not.
bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Red pixels on the two rings just outside `r` (in image coordinates), and
// none on the third ring nor inside.
struct TRing
{
    // perimeter is the pixel count of the first ring alone, the measure against which ring1 and
    // ring2 are judged.
    int ring1 = 0, ring2 = 0, outside = 0, inside = 0, perimeter = 0;
};

// Counts red pixels ring by ring, k pixels outside r. The image must reach three pixels beyond r
// on each side, since pixel() needs valid coordinates.
TRing CountRings(const QImage& image, const QRect& r)
{
    TRing result;
    auto ring = [&](int k, int& count) {
        const QRect o = r.adjusted(-k, -k, k, k);
        int perimeter = 0;
        // The rows take in the corners and the columns below leave them out, so no pixel counts
        // twice. Around a 10 by 5 control the first ring is 12 by 7: 24 pixels in rows and 10 in
        // columns, 34 in all.
        for (int x = o.left(); x <= o.right(); ++x) {
            for (int y : {o.top(), o.bottom()}) {
                ++perimeter;
                if (IsRed(image.pixel(x, y)))
                    ++count;
            }
        }
        for (int y = o.top() + 1; y < o.bottom(); ++y) {
            for (int x : {o.left(), o.right()}) {
                ++perimeter;
                if (IsRed(image.pixel(x, y)))
                    ++count;
            }
        }
        return perimeter;
    };
    result.perimeter = ring(1, result.ring1);
    ring(2, result.ring2);
    ring(3, result.outside);
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (IsRed(image.pixel(x, y)))
                ++result.inside;
    return result;
}

// The frame as it would be seen now: the window drawn afresh.
TRing FrameOf(TfrmAncestor& window, QWidget* control)
{
    // grab() paints the window anew, so the result does not depend on a repaint still waiting in
    // the event queue. Widget coordinates are then used as image pixels, which fits a device pixel
    // ratio of 1.
    const QImage image = window.grab().toImage();
    const QRect r(control->mapTo(&window, QPoint(0, 0)), control->size());
    return CountRings(image, r);
}

// The first ring must be red throughout. The second is 8 pixels longer, 42 against 34 in the
// example above, and needs just more red than the first ring has pixels, so a few gaps are
// tolerated. Red further out or inside the control fails.
bool FullFrame(const TRing& t)
{
    return t.ring1 == t.perimeter && t.ring2 > t.perimeter && t.outside == 0 && t.inside == 0;
}

} // namespace

class TestFraming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void addTwiceAndNull();
    void frameDrawnAroundControl();
    void removeOneOfTwoOnSameParent();
    void clearForgetsWithoutRepaint();
    void frameFollowsResizeAndHide();
    void destroyedControlLeavesList();
    void windowDestroyedWithFrames();

    void listenersOnceInOrder();
    void listenersOnRecreation();
    void unregister();

    void closeQueryThroughWindow();

private:
    QTemporaryDir fTmp;
};

// Runs once, before the first window is built, and points the program's data and temporary paths
// into a private directory. The trailing slash is part of the value.
void TestFraming::initTestCase()
{
    QVERIFY(fTmp.isValid());
    PROGRAMDATA_PATH = fTmp.filePath("pd") + QLatin1Char('/');
    QVERIFY(QDir().mkpath(PROGRAMDATA_PATH));
    TEMP_PATH = fTmp.filePath("temp") + QLatin1Char('/');
}

// Runs after each test function, so recording is ended even when closeQueryThroughWindow stops at
// a failed check.
void TestFraming::cleanup()
{
    TMessageBoxScript::End();
}

void TestFraming::addTwiceAndNull()
{
    TfrmRamki f;
    f.AddControlToBorderedList(f.edtNazwisko);
    f.AddControlToBorderedList(f.edtNazwisko);
    f.AddControlToBorderedList(nullptr);
    QCOMPARE(f.BorderedControls(), QList<QWidget*>{f.edtNazwisko});
    f.RemoveControlFromBorderedList(f.edtId); // not framed: nothing
    f.RemoveControlFromBorderedList(nullptr);
    QCOMPARE(f.BorderedControls(), QList<QWidget*>{f.edtNazwisko});
    f.AddControlToBorderedList(f.edtId);
    QCOMPARE(f.BorderedControls(), (QList<QWidget*>{f.edtNazwisko, f.edtId}));
}

void TestFraming::frameDrawnAroundControl()
{
    TfrmRamki f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Measured before framing, so that red found later can come only from the frame.
    QCOMPARE(FrameOf(f, f.edtNazwisko).ring1, 0);

    // The two controls have different parents, the client area and the group box, so frames have
    // to be drawn on both.
    f.AddControlToBorderedList(f.edtNazwisko);
    f.AddControlToBorderedList(f.edtWGrupie); // parent: the group box
    const TRing t = FrameOf(f, f.edtNazwisko);
    QVERIFY2(FullFrame(t), qPrintable(QStringLiteral("ring1 %1/%2 ring2 %3 outside %4 inside %5")
                                          .arg(t.ring1)
                                          .arg(t.perimeter)
                                          .arg(t.ring2)
                                          .arg(t.outside)
                                          .arg(t.inside)));
    QVERIFY(FullFrame(FrameOf(f, f.edtWGrupie)));
    QCOMPARE(FrameOf(f, f.edtId).ring1, 0);
}

void TestFraming::removeOneOfTwoOnSameParent()
{
    TfrmRamki f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.AddControlToBorderedList(f.edtNazwisko);
    f.AddControlToBorderedList(f.edtId);
    QVERIFY(FullFrame(FrameOf(f, f.edtId)));

    f.RemoveControlFromBorderedList(f.edtNazwisko);
    QCOMPARE(f.BorderedControls(), QList<QWidget*>{f.edtId});
    // The client area is the parent of both edits, so its repaint has to drop one frame and still
    // draw the other.
    QCOMPARE(FrameOf(f, f.edtNazwisko).ring2, 0);
    QVERIFY(FullFrame(FrameOf(f, f.edtId)));
}

void TestFraming::clearForgetsWithoutRepaint()
{
    TfrmRamki f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.AddControlToBorderedList(f.edtNazwisko);
    f.AddControlToBorderedList(f.edtWGrupie);
    // Adding the frames may have left repaints waiting. They are handled before the counter is
    // installed, which lets it start from zero.
    QCoreApplication::processEvents();

    // Nothing is asked to repaint: the parents get no update request.
    int paints = 0;
    struct TCounter : QObject
    {
        int* count;
        explicit TCounter(int* c) : count(c) {}
        // Counts and lets the event through; returning true would swallow it and change the
        // behaviour being watched.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    f.ClientArea()->installEventFilter(&counter);
    f.grp->installEventFilter(&counter);
    f.ClearBorderedList();
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);
    QVERIFY(f.BorderedControls().isEmpty());
    // The next repaint of the parents no longer draws them.
    QCOMPARE(FrameOf(f, f.edtNazwisko).ring2, 0);
    QCOMPARE(FrameOf(f, f.edtWGrupie).ring2, 0);
}

void TestFraming::frameFollowsResizeAndHide()
{
    TfrmRamki f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.AddControlToBorderedList(f.edtId);
    // The layout gives the edit a new width. FrameOf asks for its geometry again, so the frame
    // must lie around the new outline.
    f.resize(520, 360);
    QCoreApplication::processEvents();
    QVERIFY(FullFrame(FrameOf(f, f.edtId)));
    // A hidden control is not framed on screen but stays in the list: showing it brings the frame
    // back without another Add call.
    f.edtId->hide();
    QCOMPARE(FrameOf(f, f.edtId).ring2, 0);
    f.edtId->show();
    QVERIFY(FullFrame(FrameOf(f, f.edtId)));
}

void TestFraming::destroyedControlLeavesList()
{
    TfrmRamki f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.AddControlToBorderedList(f.edtNazwisko);
    f.AddControlToBorderedList(f.edtWGrupie);
    // The place is noted before the delete, because afterwards there is no control left to ask for
    // it.
    const QRect where(f.edtNazwisko->mapTo(&f, QPoint(0, 0)), f.edtNazwisko->size());
    delete f.edtNazwisko;
    f.edtNazwisko = nullptr;
    QCOMPARE(f.BorderedControls(), QList<QWidget*>{f.edtWGrupie});
    QCoreApplication::processEvents();
    QCOMPARE(CountRings(f.grab().toImage(), where).ring2, 0);
    // A whole parent with a framed child goes too.
    delete f.grp;
    // edtWGrupie was deleted as a child of grp, and its entry must have gone with it.
    QVERIFY(f.BorderedControls().isEmpty());
    QCoreApplication::processEvents();
    f.grab();
}

void TestFraming::windowDestroyedWithFrames()
{
    // The window's controls outlive its own destructor body: nothing of the
    // frame list may be touched once they go (checked under the sanitizers).
    auto* f = new TfrmRamki;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->AddControlToBorderedList(f->edtNazwisko);
    f->AddControlToBorderedList(f->edtWGrupie);
    delete f;
    QCoreApplication::processEvents();
}

// Listeners register before the window is shown and are told when the native window comes into
// being. b was registered first and twice, so the log must read b, a.
void TestFraming::listenersOnceInOrder()
{
    QList<QPair<QString, QWidget*>> log;
    auto a = std::make_shared<TListener>(&log, "a");
    auto b = std::make_shared<TListener>(&log, "b");
    TfrmRamki f;
    f.RegisterListener(b);
    f.RegisterListener(a);
    f.RegisterListener(b); // twice: told once
    QVERIFY(log.isEmpty());
    f.show(); // the native window is created
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).first, QStringLiteral("b"));
    QCOMPARE(log.at(1).first, QStringLiteral("a"));
    QCOMPARE(log.at(0).second, &f);
    QCOMPARE(log.at(1).second, &f);
    // Showing again does not create it again.
    f.hide();
    f.show();
    QCOMPARE(log.size(), 2);
}

void TestFraming::listenersOnRecreation()
{
    QList<QPair<QString, QWidget*>> log;
    TfrmRamki f;
    f.RegisterListener(std::make_shared<TListener>(&log, "a"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(log.size(), 1);
    // Changing the window flags makes Qt re-create the native window.
    f.setWindowFlags(f.windowFlags() | Qt::WindowStaysOnTopHint);
    // setWindowFlags hides the window, so it has to be shown again before the new native window
    // can be waited for.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(1).second, &f);
}

void TestFraming::unregister()
{
    QList<QPair<QString, QWidget*>> log;
    auto a = std::make_shared<TListener>(&log, "a");
    auto never = std::make_shared<TListener>(&log, "never");
    TfrmRamki f;
    f.UnregisterListener(a); // no registry yet: nothing
    f.NotifyListeners();
    f.RegisterListener(a);
    // Removing an unknown listener must leave a in the registry, so the next notification makes
    // exactly one entry.
    f.UnregisterListener(never); // never registered: nothing
    f.NotifyListeners();
    QCOMPARE(log.size(), 1);
    f.UnregisterListener(a);
    f.NotifyListeners();
    QCOMPARE(log.size(), 1);

    // The registry keeps a registered listener alive.
    std::weak_ptr<TListener> weak;
    {
        auto temp = std::make_shared<TListener>(&log, "temp");
        weak = temp;
        f.RegisterListener(temp);
    }
    QVERIFY(!weak.expired());
    f.NotifyListeners();
    QCOMPARE(log.last().first, QStringLiteral("temp"));
    // lock() yields a temporary owner that ends with this statement. The registry held the last
    // lasting one, so the listener is gone by the next line.
    f.UnregisterListener(weak.lock());
    QVERIFY(weak.expired());
}

void TestFraming::closeQueryThroughWindow()
{
    TMessageBoxScript::Begin();
    TfrmRamki f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // No engine yet: the window can always close.
    QVERIFY(f.CanCloseForm(true));
    QVERIFY(TMessageBoxScript::Calls().isEmpty());

    TCloseQueryControler* cq = f.CloseQueryControler();
    QCOMPARE(f.CloseQueryControler(), cq); // one per window
    // The cast turns &f into the interface's own pointer type, so that QCOMPARE gets two values of
    // the same type.
    QCOMPARE(cq->ControlsBorderPainter(), static_cast<IControlsBorderPainter*>(&f));
    QVERIFY(f.CanCloseForm(true)); // no rules
    cq->AddControlsForCloseQueryCheck(
        {cq->CQBad(f.edtNazwisko, QString(), QStringLiteral("Podaj nazwisko")),
         cq->CQCorrect(f.edtId, QStringLiteral("1"), QStringLiteral("Identyfikator musi być 1;"))});
    // The id rule holds now, which leaves the empty surname as the one broken rule and its edit as
    // the one framed.
    f.edtId->setText(QStringLiteral("1"));
    QVERIFY(!f.CanCloseForm(true));
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QCOMPARE(TMessageBoxScript::Calls().at(0).Caption, QStringLiteral("Uwaga"));
    QCOMPARE(f.BorderedControls(), QList<QWidget*>{f.edtNazwisko});
    QVERIFY(FullFrame(FrameOf(f, f.edtNazwisko)));

    f.edtNazwisko->setText(QStringLiteral("Kowalski"));
    // A passing check with messages off still takes the old frame away, from the list and from the
    // drawn window.
    QVERIFY(f.CanCloseForm(false));
    QVERIFY(f.BorderedControls().isEmpty());
    QCOMPARE(FrameOf(f, f.edtNazwisko).ring2, 0);
}

TENVIK_TEST_MAIN(TestFraming)
#include "tst_framing.moc"
