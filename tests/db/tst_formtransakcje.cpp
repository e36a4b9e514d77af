// Windows working inside a database transaction, on one engine: save points
// per window, their release or rollback at destruction, the cancel question,
// the record dialogs, and the attachment's error paths. What was committed
// is read back through a second connection.
#include "BazaTestowa.h"
#include "db/DataSource.h"
#include "db/pFIBQuery.h"
#include "dbforms/DBControls.h"
#include "framework/Ancestor.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The object name matters beyond looks: the error texts checked in modalEditRecordEmptyParent and
// attachErrors end with it (dsLista, dsObcy).
void UstawOsoby(TpFIBDataSet* ds, bool onePerson, const QString& name)
{
    ds->setObjectName(name);
    TBazaTestowa::SetUpOsoby(ds, onePerson);
}

// The register-like window: a list of people, not modal.
class TfrmZewnetrzne : public TfrmAncestor
{
    Q_OBJECT

public:
    explicit TfrmZewnetrzne(TFIBTransaction* tr)
        : TfrmAncestor(nullptr, tr, false, QStringLiteral("TfrmZewnetrzne"),
                       QStringLiteral("frmZewnetrzne"))
    {
        dsLista = new TpFIBDataSet(this);
        UstawOsoby(dsLista, false, QStringLiteral("dsLista"));
        query = new TpFIBQuery(this);
        // Comes after both objects are created. The base constructor ran before they existed, yet
        // savePointName expects them to carry the window's transaction, which nothing in this
        // constructor sets on them.
        FireCreate();
    }
    TpFIBDataSet* dsLista;
    TpFIBQuery* query;
};

// The record dialog: one person, bound controls.
class TfrmWewnetrzne : public TfrmAncestor
{
    Q_OBJECT

public:
    // With the defaults this is a plain one-person dialog. A non-null external is reached through
    // dsrcObcy, a data set the window uses but does not own. With openOwnedOn the window's own
    // dsOsoba is opened on the transaction other; attachErrors uses both variants to provoke the
    // two kinds of attachment error.
    TfrmWewnetrzne(QWidget* owner, TFIBTransaction* tr, TpFIBDataSet* external = nullptr,
                   bool openOwnedOn = false, TFIBTransaction* other = nullptr)
        : TfrmAncestor(owner, tr, true, QStringLiteral("TfrmWewnetrzne"),
                       QStringLiteral("frmWewnetrzne"))
    {
        dsOsoba = new TpFIBDataSet(this);
        UstawOsoby(dsOsoba, true, QStringLiteral("dsOsoba"));
        dsrcOsoba = new TDataSource(this);
        dsrcOsoba->SetDataSet(dsOsoba);
        dsrcObcy = new TDataSource(this);
        dsrcObcy->SetDataSet(external);
        auto* layout = new QVBoxLayout(ClientArea());
        edtNazwisko = new TcxDBTextEdit(ClientArea());
        edtNazwisko->SetDataSource(dsrcOsoba);
        edtNazwisko->SetDataField(QStringLiteral("NAZWISKO"));
        layout->addWidget(edtNazwisko);
        // Has to happen before FireCreate(), so that the window finds its own data set already
        // open in a foreign transaction. The constructor then throws EFIBError.
        if (openOwnedOn) {
            dsOsoba->SetTransaction(other);
            dsOsoba->Open();
        }
        FireCreate();
    }
    TpFIBDataSet* dsOsoba;
    TDataSource* dsrcOsoba;
    TDataSource* dsrcObcy;
    TcxDBTextEdit* edtNazwisko;
    // Counts FormShow() calls. The ModalEditRecord tests compare it with 0 to prove that a refused
    // edit did not show the dialog at all.
    int shown = 0;

protected:
    void FormShow() override
    {
        TfrmAncestor::FormShow();
        ++shown;
    }
};

// Runs `step` once the window is shown modally (and never for a window that
// is not shown).
void PrzyPokazaniu(TfrmAncestor* w, std::function<void()> step)
{
    // Call this before exec(), ModalAddRecord() or ModalEditRecord(), which block: the zero timer
    // fires once their event loop runs. With w as context object the call is dropped if the window
    // is destroyed first. The step has to close the window, or the modal call does not return.
    // Locals captured by reference stay valid because the test function is still waiting in that
    // call.
    QTimer::singleShot(0, w, [w, step] {
        if (w->isVisible())
            step();
    });
}

void Wpisz(TcxDBTextEdit* edit, const QString& text)
{
    // Selecting the old text makes the first typed character replace it, so typing "Bielska-Biała"
    // over "Bielska" does not append. An empty text sends no key and leaves the old content in
    // place.
    edit->setFocus();
    edit->selectAll();
    // Key by key as typed (QTest::keyClicks knows ASCII only).
    for (const QChar ch : text) {
        // The character travels in the event's text, so a letter such as ł needs no key code.
        // sendEvent() delivers synchronously: the edit holds the whole text when Wpisz returns and
        // a button can be clicked at once.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
}

const QString PytanieAnuluj = QStringLiteral(
    "Wszystkie zmiany wykonane w tym oknie (oraz oknach z niego otwartych) zostaną utracone! "
    "Czy chcesz mimo to anulować to okno?");

} // namespace

// Most tests follow one pattern: insert rows through fTr, run a window on the same transaction,
// destroy the window, commit, then compare CommittedNames(). Destroying the window before the
// commit is essential, because its save point is released or rolled back in the destructor. The
// windows are locals of the test functions, so they are gone before cleanup() deletes the
// transaction they point to.
class TestFormTransakcje : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test functions, so an engine that cannot be used gives
    // one clear message instead of a failure per test.
    void initTestCase()
    {
        const QString why = TBazaTestowa::Unavailable();
        if (!why.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("%1 cannot be used: %2").arg(TBazaTestowa::Driver(), why)));
        QVERIFY(fTmp.isValid());
        // Both the environment variables and the program's own path globals are pointed at the
        // temporary folder, which QTemporaryDir removes at the end. The globals carry a trailing
        // slash, the variables do not.
        qputenv("PROGRAMDATA", QFile::encodeName(fTmp.path()));
        qputenv("TEMP", QFile::encodeName(fTmp.path()));
        PROGRAMDATA_PATH = fTmp.path() + QLatin1Char('/');
        TEMP_PATH = fTmp.path() + QLatin1Char('/');
    }

    // A fresh database per test function and data row, so the fixed IDs 0 to 3 used by the tests
    // cannot collide with rows of an earlier one.
    void init()
    {
        TMessageBoxScript::Begin();
        fBaza = std::make_unique<TBazaTestowa>();
        fBaza->Create();
        fTr = std::make_unique<TFIBTransaction>();
        fTr->SetDefaultDatabase(fBaza->Db.get());
    }

    // Runs after a failed test too. The transaction goes before the database because it was given
    // a plain pointer to fBaza->Db.
    void cleanup()
    {
        TMessageBoxScript::End();
        fTr.reset();
        fBaza.reset();
    }

    // The test itself does not start the transaction; constructing the window with it is enough to
    // have it running and a save point set. The name is tr_okno_, the window name, an underscore
    // and a number.
    void savePointName()
    {
        auto outer = std::make_unique<TfrmZewnetrzne>(fTr.get());
        QVERIFY(fTr->InTransaction());
        const QString name = outer->StrSavePoint();
        const QString prefix = QStringLiteral("tr_okno_") + outer->NazwaOkna() + QLatin1Char('_');
        QVERIFY2(name.startsWith(prefix), qPrintable(name));
        bool number = false;
        // toUInt() reports failure for an empty rest as well as for one with other characters, so
        // the suffix must be present and purely numeric.
        name.mid(prefix.size()).toUInt(&number);
        QVERIFY(number);
        QCOMPARE(outer->SavePointTransactionID(), fTr->TransactionID());
        QCOMPARE(outer->AncFormTransaction(), fTr.get());
        // Owned datasets and queries took the transaction and the formats.
        QCOMPARE(outer->dsLista->Transaction(), fTr.get());
        QCOMPARE(outer->dsLista->UpdateTransaction(), fTr.get());
        QCOMPARE(outer->query->Transaction(), fTr.get());
        QCOMPARE(outer->dsLista->DefaultFormats().DisplayFormatDate, QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(outer->dsLista->DefaultFormats().DateTimeDisplayFormat,
                 QStringLiteral("yyyy-mm-dd hh:mm"));
        QCOMPARE(outer->dsLista->DefaultFormats().DisplayFormatTime, QStringLiteral("hh:mm"));
        // Two windows of one class attached at once never share a name.
        auto second = std::make_unique<TfrmZewnetrzne>(fTr.get());
        QVERIFY(second->StrSavePoint() != name);
    }

    // Two windows of different classes on one transaction: the inner modal
    // one undoes only its own rows when it is not closed with OK.
    void nestedWindows_data()
    {
        // "Po" is expected in all three rows: it is inserted after the inner window is gone and
        // proves that the transaction is still usable. Only "Wewnętrzna" depends on how the window
        // was closed, and only the close box asks a question.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("committed");
        QTest::addColumn<int>("questions");
        QTest::newRow("Anuluj") << "btnClose" << QStringList{"Zewnętrzna", "Po"} << 0;
        QTest::newRow("OK") << "btnOK" << QStringList{"Zewnętrzna", "Wewnętrzna", "Po"} << 0;
        QTest::newRow("close box, answer Tak") << "caption" << QStringList{"Zewnętrzna", "Po"} << 1;
    }

    void nestedWindows()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, committed);
        QFETCH(int, questions);
        auto outer = std::make_unique<TfrmZewnetrzne>(fTr.get());
        // Inserted before the inner window sets its save point, so rolling back to that point
        // keeps this row. Row 2 is inserted after it and is lost unless the window is closed with
        // OK.
        DodajOsobe(fTr.get(), 1, QStringLiteral("Zewnętrzna"));
        auto inner = std::make_unique<TfrmWewnetrzne>(outer.get(), fTr.get());
        QVERIFY(inner->StrSavePoint() != outer->StrSavePoint());
        QVERIFY(!inner->StrSavePoint().isEmpty());
        TfrmWewnetrzne* w = inner.get();
        PrzyPokazaniu(w, [this, w, how] {
            DodajOsobe(fTr.get(), 2, QStringLiteral("Wewnętrzna"));
            if (how == QLatin1String("btnClose")) {
                w->btnClose->click();
            } else if (how == QLatin1String("btnOK")) {
                w->btnOK->click();
            } else {
                // The answer is queued first because the question comes up inside close().
                TMessageBoxScript::Answer(IDYES);
                w->close();
            }
        });
        inner->exec();
        // Destroyed before "Po" is inserted. The rollback to the save point happens at
        // destruction, so a row added earlier would be undone together with "Wewnętrzna".
        inner.reset();
        QCOMPARE(TMessageBoxScript::Calls().size(), questions);
        if (questions > 0) {
            QCOMPARE(TMessageBoxScript::Calls().at(0).Text, PytanieAnuluj);
            QCOMPARE(TMessageBoxScript::Calls().at(0).Caption, QStringLiteral("Pytanie"));
        }
        DodajOsobe(fTr.get(), 3, QStringLiteral("Po"));
        outer.reset();
        QVERIFY(fTr->InTransaction()); // neither window ends the transaction
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), committed);
    }

    // Attached through the property alone: no save point, nothing undone at
    // destruction, but the cancel question is asked while the transaction runs.
    void attachThroughPropertyOnly()
    {
        // Started by hand, since a window constructed with a null transaction has none to start.
        fTr->StartTransaction();
        auto w = std::make_unique<TfrmWewnetrzne>(nullptr, nullptr);
        w->SetAncFormTransaction(fTr.get());
        QVERIFY(w->StrSavePoint().isEmpty());
        QCOMPARE(w->SavePointTransactionID(), 0);
        // Setting the property does not hand the transaction to the window's data sets, unlike
        // passing it to the constructor.
        QCOMPARE(w->dsOsoba->Transaction(), nullptr);
        TfrmWewnetrzne* f = w.get();
        bool stayedOpen = false;
        PrzyPokazaniu(f, [this, f, &stayedOpen] {
            DodajOsobe(fTr.get(), 1, QStringLiteral("Zostaje"));
            // First close: the answer No must leave the window visible. Second close: Yes lets it
            // go, which makes two questions in total. The row still survives, because without a
            // save point there is nothing to roll back to.
            TMessageBoxScript::Answer(IDNO);
            f->close();
            stayedOpen = f->isVisible();
            TMessageBoxScript::Answer(IDYES);
            f->close();
        });
        w->exec();
        QVERIFY(stayedOpen);
        QCOMPARE(TMessageBoxScript::Calls().size(), 2);
        QCOMPARE(TMessageBoxScript::Calls().at(1).Text, PytanieAnuluj);
        w.reset();
        QVERIFY(TMessageBoxScript::Calls().size() == 2); // no error at destruction
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), QStringList{"Zostaje"});
    }

    void nonModalReleases()
    {
        auto w = std::make_unique<TfrmZewnetrzne>(fTr.get());
        // Copied while the window lives, to try a rollback to that name after its destruction. The
        // engine must refuse it, which shows that the save point was released and not merely left
        // behind.
        const QString name = w->StrSavePoint();
        DodajOsobe(fTr.get(), 1, QStringLiteral("Nowak"));
        w->show();
        w->close();
        w.reset();
        // Released: the save point is gone, the row stays.
        QVERIFY_THROWS_EXCEPTION(EFIBError, fTr->RollBackToSavePoint(name));
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), QStringList{"Nowak"});
    }

    // The transaction ended or was restarted while the window was open:
    // nothing is released or rolled back at destruction.
    void transactionChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("committed");
        // "Przed" was already committed when the window is cancelled, so cancelling can no longer
        // undo it.
        QTest::newRow("committed") << "commit" << QStringList{"Przed"};
        QTest::newRow("rolled back") << "rollback" << QStringList{};
        // The hardest case: a transaction is running again when the window is destroyed, but it is
        // not the one that holds the save point. Checking InTransaction() alone would not notice
        // this; a comparison with SavePointTransactionID() can.
        QTest::newRow("restarted") << "restart" << QStringList{"Przed", "Nowa transakcja"};
    }

    void transactionChangedMeanwhile()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, committed);
        auto w = std::make_unique<TfrmWewnetrzne>(nullptr, fTr.get());
        TfrmWewnetrzne* f = w.get();
        PrzyPokazaniu(f, [this, f, change] {
            DodajOsobe(fTr.get(), 1, QStringLiteral("Przed"));
            if (change == QLatin1String("rollback")) {
                fTr->Rollback();
            } else {
                fTr->Commit();
                if (change == QLatin1String("restart"))
                    DodajOsobe(fTr.get(), 2, QStringLiteral("Nowa transakcja"));
            }
            // Cancelling a modal window normally undoes its rows. Here the save point went away
            // with its transaction, and the window must neither touch the new one nor show an
            // error.
            f->btnClose->click();
        });
        w->exec();
        w.reset();
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
        // Only "restarted" should still have a transaction running at this point; the other two
        // ended theirs inside the step.
        if (fTr->InTransaction())
            fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), committed);
    }

    void modalAddRecord_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("committedAtOnce");
        QTest::addColumn<QStringList>("committedAtEnd");
        QTest::newRow("commit, parent, OK")
            << true << true << true << true << QStringList{"Stary", "Nowy"}
            << QStringList{"Stary", "Nowy"};
        QTest::newRow("no commit, parent, OK")
            << false << true << true << true << QStringList{} << QStringList{"Stary", "Nowy"};
        QTest::newRow("no commit, no parent, OK")
            << false << false << true << true << QStringList{} << QStringList{"Stary", "Nowy"};
        // With commit set, Anuluj rolls back the whole transaction, so even "Stary", inserted
        // before the dialog opened, is lost. Without commit only the dialog's part is undone and
        // "Stary" survives until the final commit, as the next row expects.
        QTest::newRow("commit, parent, Anuluj")
            << true << true << false << false << QStringList{} << QStringList{};
        QTest::newRow("no commit, parent, Anuluj")
            << false << true << false << false << QStringList{} << QStringList{"Stary"};
    }

    void modalAddRecord()
    {
        QFETCH(bool, commit);
        QFETCH(bool, withParent);
        QFETCH(bool, ok);
        QFETCH(bool, result);
        QFETCH(QStringList, committedAtOnce);
        QFETCH(QStringList, committedAtEnd);
        DodajOsobe(fTr.get(), 0, QStringLiteral("Stary")); // before every generated key
        TpFIBDataSet parent;
        UstawOsoby(&parent, false, QStringLiteral("dsLista"));
        parent.SetTransaction(fTr.get());
        parent.Open();

        auto dlg = std::make_unique<TfrmWewnetrzne>(nullptr, fTr.get());
        TfrmWewnetrzne* d = dlg.get();
        int key = 0;
        PrzyPokazaniu(d, [d, ok, &key] {
            QCOMPARE(d->dsOsoba->State(), dsInsert);
            // The key is already present in the inserted record before it is posted. It is kept to
            // check later that the parent list stands on exactly this record.
            key = d->dsOsoba->FieldByName(QStringLiteral("ID"))->AsInteger();
            // Typed into the bound control rather than set on the field, so the test also covers
            // the way from the edit to the data set when OK is clicked.
            Wpisz(d->edtNazwisko, QStringLiteral("Nowy"));
            (ok ? d->btnOK : d->btnClose)->click();
        });
        QCOMPARE(dlg->ModalAddRecord(withParent ? &parent : nullptr, dlg->dsOsoba,
                                     QStringLiteral("ID"), fTr.get(), commit),
                 result);
        QVERIFY(key > 0);
        QCOMPARE(dlg->dsOsoba->State(), dsBrowse);
        // With commit set the transaction has ended whichever button was used: committed after OK,
        // rolled back after Anuluj. Without it the caller still has a running transaction.
        QCOMPARE(fTr->InTransaction(), !commit);
        // In the rows without commit the list is empty and not compared. With commit and Anuluj
        // the empty list is compared, proving that nothing got through.
        if (!committedAtOnce.isEmpty() || commit)
            QCOMPARE(fBaza->CommittedNames(), committedAtOnce);
        if (withParent && ok && !commit) {
            // Reopened and positioned on the new record.
            QCOMPARE(parent.RecordCount(), 2);
            QCOMPARE(parent.FieldByName(QStringLiteral("ID"))->AsInteger(), key);
            QCOMPARE(parent.FieldByName(QStringLiteral("NAZWISKO"))->AsString(),
                     QStringLiteral("Nowy"));
            QVERIFY(!parent.ControlsDisabled());
        } else if (withParent) {
            // Reached after Anuluj and also after OK with commit. In the latter case the parent
            // still holds its one old row although two people are in the database: it is not
            // reopened once the transaction has been committed.
            QCOMPARE(parent.RecordCount(), 1);
        }
        // Has to precede the final commit, so that the window settles its save point while the
        // transaction is still running.
        dlg.reset();
        if (fTr->InTransaction())
            fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), committedAtEnd);
    }

    // A post that the engine refuses raises before anything is committed;
    // the transaction stays with its owner.
    void modalAddRecordFailedPost()
    {
        // Left uncommitted on purpose. If the failed call had committed in spite of the error,
        // this row would show up through the second connection.
        DodajOsobe(fTr.get(), 0, QStringLiteral("Stary"));
        auto dlg = std::make_unique<TfrmWewnetrzne>(nullptr, fTr.get());
        TfrmWewnetrzne* d = dlg.get();
        PrzyPokazaniu(d, [d] { d->btnOK->click(); }); // no surname: NOT NULL
        QVERIFY_THROWS_EXCEPTION(
            EFIBError,
            dlg->ModalAddRecord(nullptr, dlg->dsOsoba, QStringLiteral("ID"), fTr.get(), true));
        // The commit argument was true, yet the exception leaves the transaction running: the
        // caller decides what happens to "Stary".
        QVERIFY(fTr->InTransaction());
        QCOMPARE(fBaza->CommittedNames(), QStringList());
        dlg.reset();
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), QStringList{"Stary"});
    }

    // Unlike ModalAddRecord, which accepts a null parent, editing needs one to take the key from.
    // Without it the call returns false before opening any data or showing the dialog, and despite
    // commit being true the transaction is left running.
    void modalEditRecordNilParent()
    {
        auto dlg = std::make_unique<TfrmWewnetrzne>(nullptr, fTr.get());
        QVERIFY(
            !dlg->ModalEditRecord(nullptr, dlg->dsOsoba, QStringLiteral("ID"), fTr.get(), true));
        QCOMPARE(dlg->shown, 0);
        QVERIFY(!dlg->dsOsoba->Active());
        QVERIFY(fTr->InTransaction());
    }

    void modalEditRecordEmptyParent_data()
    {
        QTest::addColumn<bool>("open");
        // Two ways to have no current record: an open data set without rows and one that was not
        // opened. Both must give the same error.
        QTest::newRow("open, no rows") << true;
        QTest::newRow("closed") << false;
    }

    void modalEditRecordEmptyParent()
    {
        QFETCH(bool, open);
        TpFIBDataSet parent;
        UstawOsoby(&parent, false, QStringLiteral("dsLista"));
        parent.SetTransaction(fTr.get());
        if (open)
            parent.Open();
        auto dlg = std::make_unique<TfrmWewnetrzne>(nullptr, fTr.get());
        // Caught by hand because the message is compared as well as the exception type.
        try {
            dlg->ModalEditRecord(&parent, dlg->dsOsoba, QStringLiteral("ID"), fTr.get(), false);
            QFAIL("no error for a parent without a current record");
        } catch (const EFIBError& error) {
            QCOMPARE(error.Message(),
                     QStringLiteral("ModalEditRecord not working with empty dataset: dsLista"));
        }
        QCOMPARE(dlg->shown, 0);
        QVERIFY(!dlg->dsOsoba->Active());
        // The key parameter is still unset, so the refusal comes before the dialog's data set is
        // touched.
        QVERIFY(!dlg->dsOsoba->ParamValue(QStringLiteral("ID")).isValid());
    }

    void modalEditRecordLocatesAfterRefresh_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK, parent refreshed") << false << true;
        QTest::newRow("OK, committed") << true << true;
        QTest::newRow("Anuluj") << false << false;
    }

    void modalEditRecordLocatesAfterRefresh()
    {
        QFETCH(bool, commit);
        QFETCH(bool, ok);
        DodajOsobe(fTr.get(), 1, QStringLiteral("Adamska"));
        DodajOsobe(fTr.get(), 2, QStringLiteral("Bielska"));
        DodajOsobe(fTr.get(), 3, QStringLiteral("Cicha"));
        // Commits the starting rows, so that they survive whatever happens to the dialog's
        // transaction and only the edited name can differ at the end.
        fTr->Commit();
        TpFIBDataSet parent;
        UstawOsoby(&parent, false, QStringLiteral("dsLista"));
        parent.SetTransaction(fTr.get());
        parent.Open();
        // The middle one of three: a refresh that ended on the first or last record would fail the
        // check for ID 2 below.
        QVERIFY(parent.Locate(QStringLiteral("ID"), 2));

        auto dlg = std::make_unique<TfrmWewnetrzne>(nullptr, fTr.get());
        TfrmWewnetrzne* d = dlg.get();
        QString shownText;
        PrzyPokazaniu(d, [d, ok, &shownText] {
            // Read before typing replaces it. "Bielska" here proves that the dialog loaded the
            // parent's current record, ID 2, and not another one.
            shownText = d->edtNazwisko->text();
            Wpisz(d->edtNazwisko, QStringLiteral("Bielska-Biała"));
            (ok ? d->btnOK : d->btnClose)->click();
        });
        QCOMPARE(
            dlg->ModalEditRecord(&parent, dlg->dsOsoba, QStringLiteral("ID"), fTr.get(), commit),
            ok);
        QCOMPARE(shownText, QStringLiteral("Bielska"));
        QCOMPARE(dlg->dsOsoba->ParamValue(QStringLiteral("ID")).toInt(), 2);
        const QString expected = ok ? QStringLiteral("Bielska-Biała") : QStringLiteral("Bielska");
        // The parent is checked only when it should have been refreshed: it must show the new name
        // and still stand on ID 2.
        if (ok && !commit) {
            QCOMPARE(parent.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
            QCOMPARE(parent.FieldByName(QStringLiteral("NAZWISKO"))->AsString(), expected);
        }
        dlg.reset();
        if (fTr->InTransaction())
            fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), (QStringList{"Adamska", expected, "Cicha"}));
    }

    // A dataset reached through a data source that is open in another
    // transaction keeps it, with the message; an owned open dataset stops
    // the window's construction.
    void attachErrors()
    {
        // A second transaction on the same database. It is declared before external, so it
        // outlives the data set that refers to it.
        TFIBTransaction other;
        other.SetDefaultDatabase(fBaza->Db.get());
        TpFIBDataSet external;
        UstawOsoby(&external, false, QStringLiteral("dsObcy"));
        external.SetTransaction(&other);
        external.Open();
        {
            // The foreign data set costs only a message: construction goes on, external stays on
            // its own transaction, and the window's own dsOsoba is attached as usual.
            TfrmWewnetrzne w(nullptr, fTr.get(), &external);
            QCOMPARE(TMessageBoxScript::Calls().size(), 1);
            const TMessageBoxCall call = TMessageBoxScript::Calls().at(0);
            QCOMPARE(call.Text, QStringLiteral("Podczas ustawiania transakcji wystąpił błąd - "
                                               "prawdopodobnie formularz (frmWewnetrzne) posiada "
                                               "otwarty dataset: dsObcy"));
            QCOMPARE(call.Caption, QStringLiteral("Uwaga"));
            QCOMPARE(call.Flags, MB_ICONERROR);
            QCOMPARE(external.Transaction(), &other);
            QCOMPARE(w.dsOsoba->Transaction(), fTr.get());
        }
        external.Close();
        // Drops the recorded message, so the check in the next block sees only what the second
        // window causes.
        TMessageBoxScript::ClearCalls();
        {
            // Closed, it takes the window's transaction without a word.
            TfrmWewnetrzne w(nullptr, fTr.get(), &external);
            QVERIFY(TMessageBoxScript::Calls().isEmpty());
            QCOMPARE(external.Transaction(), fTr.get());
        }
        QVERIFY_THROWS_EXCEPTION(EFIBError,
                                 TfrmWewnetrzne(nullptr, fTr.get(), nullptr, true, &other));
        other.Rollback();
    }

private:
    QTemporaryDir fTmp;
    // Declared before fTr, so that implicit destruction, which runs in reverse order, also removes
    // the transaction ahead of its database.
    std::unique_ptr<TBazaTestowa> fBaza;
    std::unique_ptr<TFIBTransaction> fTr;
};

TENVIK_TEST_MAIN(TestFormTransakcje)
#include "tst_formtransakcje.moc"
