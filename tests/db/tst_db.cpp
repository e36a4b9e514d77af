// The database layer on one engine: transactions and save points, datasets
// with generated keys and bound writes, queries, errors, and the data-aware
// controls.
#include "BazaTestowa.h"
#include "db/DataSource.h"
#include "db/pFIBQuery.h"
#include "dbforms/DBControls.h"
#include "framework/CloseQueryEngine.h"
#include "framework/Form.ControlsBorderPainter.Intf.h"
#include "framework/MyApplication.h"

#include <QApplication>
#include <QSignalSpy>

// Stands in for the real border painter and records the framed widgets in call order, so a test
// can compare the exact list. The pointers are borrowed, and a widget added twice is listed twice
// until it is removed.
class TFramePainter : public IControlsBorderPainter
{
public:
    void AddControlToBorderedList(QWidget* Ctrl) override { Framed.append(Ctrl); }
    void RemoveControlFromBorderedList(QWidget* Ctrl) override { Framed.removeAll(Ctrl); }
    void ClearBorderedList() override { Framed.clear(); }
    QList<QWidget*> Framed;
};

// Qt Test runs each test slot between init() and cleanup(), so a test starts with an empty OSOBY,
// two rows in DZIALY, an unused key generator and an idle fTr, whatever the test before it did.
class TestDb : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test functions, so a missing driver gives one clear
    // message instead of a failure in each test.
    void initTestCase()
    {
        const QString why = TBazaTestowa::Unavailable();
        if (!why.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("%1 cannot be used: %2").arg(TBazaTestowa::Driver(), why)));
        qInfo("engine %s", qPrintable(TBazaTestowa::Driver()));
    }

    void init()
    {
        fBaza = std::make_unique<TBazaTestowa>();
        fBaza->Create();
        fTr = std::make_unique<TFIBTransaction>();
        // The transaction gets a raw pointer to the database that fBaza owns, so fBaza has to
        // outlive fTr.
        fTr->SetDefaultDatabase(fBaza->Db.get());
    }

    void cleanup()
    {
        // The transaction goes first because it points into fBaza. Qt Test also calls this after a
        // failed test, when the transaction may still be active.
        fTr.reset();
        fBaza.reset();
    }

    void transactionStartCommitRollback()
    {
        QVERIFY(!fTr->InTransaction());
        // An idle transaction has the id 0; a started one has a nonzero id, and starting again
        // after a commit gives a different one.
        QCOMPARE(fTr->TransactionID(), 0);
        fTr->StartTransaction();
        QVERIFY(fTr->InTransaction());
        const qint64 first = fTr->TransactionID();
        QVERIFY(first != 0);
        DodajOsobe(fTr.get(), 1, QStringLiteral("Nowak"));
        // CommittedNames() reads through a separate database object, so the row just inserted must
        // stay invisible until the commit.
        QCOMPARE(fBaza->CommittedNames(), QStringList());
        fTr->Commit();
        QVERIFY(!fTr->InTransaction());
        QCOMPARE(fBaza->CommittedNames(), QStringList{"Nowak"});

        fTr->StartTransaction();
        QVERIFY(fTr->TransactionID() != first);
        DodajOsobe(fTr.get(), 2, QStringLiteral("Kowalska"));
        fTr->Rollback();
        QCOMPARE(fBaza->CommittedNames(), QStringList{"Nowak"});

        // Two transaction objects are two transactions with distinct ids.
        TFIBTransaction other;
        other.SetDefaultDatabase(fBaza->Db.get());
        fTr->StartTransaction();
        other.StartTransaction();
        QVERIFY(other.TransactionID() != fTr->TransactionID());
        other.Rollback();
        fTr->Rollback();

        // Both transactions were rolled back above, so there is nothing to commit, and that is an
        // error rather than a silent no-op.
        QVERIFY_THROWS_EXCEPTION(EFIBError, fTr->Commit());
    }

    // Row 1 lies before the outer save point, rows 2 and 3 after it, and row 4 is added after the
    // rollback, so only rows 1 and 4 reach the commit.
    void savePoints()
    {
        fTr->StartTransaction();
        DodajOsobe(fTr.get(), 1, QStringLiteral("Przed"));
        fTr->SetSavePoint(QStringLiteral("tr_okno_ABCDEF012345_1"));
        DodajOsobe(fTr.get(), 2, QStringLiteral("Wycofana"));
        fTr->SetSavePoint(QStringLiteral("tr_okno_0123456789AB_2"));
        DodajOsobe(fTr.get(), 3, QStringLiteral("Wewnętrzna"));
        // Releasing the inner point does not make row 3 permanent: it now belongs to the outer
        // point, whose rollback removes it together with row 2.
        fTr->ReleaseSavePoint(QStringLiteral("tr_okno_0123456789AB_2"));
        fTr->RollBackToSavePoint(QStringLiteral("tr_okno_ABCDEF012345_1"));
        DodajOsobe(fTr.get(), 4, QStringLiteral("Po"));
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), (QStringList{"Przed", "Po"}));
    }

    // A save point name is part of the statement text and cannot be bound like a value, so
    // anything that is not a plain identifier has to be refused.
    void savePointNameMustBeIdentifier_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("statement") << QStringLiteral("x; DELETE FROM OSOBY");
        QTest::newRow("quote") << QStringLiteral("a'b");
        QTest::newRow("empty") << QString();
        QTest::newRow("digit first") << QStringLiteral("1abc");
    }

    void savePointNameMustBeIdentifier()
    {
        QFETCH(QString, name);
        fTr->StartTransaction();
        DodajOsobe(fTr.get(), 1, QStringLiteral("Nowak"));
        QVERIFY_THROWS_EXCEPTION(EFIBError, fTr->SetSavePoint(name));
        QVERIFY_THROWS_EXCEPTION(EFIBError, fTr->RollBackToSavePoint(name));
        // The refused names must leave the transaction usable: the commit still works and the row
        // inserted before them is kept.
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), QStringList{"Nowak"});
    }

    // init() only creates fTr and does not start it, so both calls meet an idle transaction.
    void savePointsNeedActiveTransaction()
    {
        QVERIFY_THROWS_EXCEPTION(EFIBError, fTr->SetSavePoint(QStringLiteral("sp")));
        QVERIFY_THROWS_EXCEPTION(EFIBError, fTr->ReleaseSavePoint(QStringLiteral("sp")));
    }

    void destroyedTransactionRollsBack()
    {
        // A transaction of its own is used so that it can be destroyed in the middle of the test.
        // DodajOsobe() starts it, so it is active with one uncommitted row when reset() runs.
        auto tr = std::make_unique<TFIBTransaction>();
        tr->SetDefaultDatabase(fBaza->Db.get());
        DodajOsobe(tr.get(), 1, QStringLiteral("Nowak"));
        tr.reset();
        QCOMPARE(fBaza->CommittedNames(), QStringList());
    }

    void datasetInsertPostWithGeneratedKey()
    {
        TpFIBDataSet ds;
        ds.setObjectName(QStringLiteral("dsOsoby"));
        TBazaTestowa::SetUpOsoby(&ds, false);
        ds.SetTransaction(fTr.get());
        ds.SetUpdateTransaction(fTr.get());
        ds.Open();
        // Nothing started fTr before this point; opening the dataset did.
        QVERIFY(fTr->InTransaction());
        QCOMPARE(ds.State(), dsBrowse);
        QVERIFY(ds.IsEmpty());
        QVERIFY(!ds.HasCurrentRecord());

        // While open, neither transaction can change.
        TFIBTransaction other;
        QVERIFY_THROWS_EXCEPTION(EFIBError, ds.SetTransaction(&other));
        QVERIFY_THROWS_EXCEPTION(EFIBError, ds.SetUpdateTransaction(&other));
        QCOMPARE(ds.Transaction(), fTr.get());

        ds.Insert();
        QCOMPARE(ds.State(), dsInsert);
        // The key is drawn from the generator at Insert(), before the post, and a fresh generator
        // gives 1. Asking for "id" also shows that field names ignore case.
        const int k1 = ds.FieldByName(QStringLiteral("id"))->AsInteger();
        QCOMPARE(k1, 1);
        // Text that looks like SQL is only ever a value.
        const QString evil = QStringLiteral("O'Brien'); DELETE FROM OSOBY; --");
        ds.FieldByName(QStringLiteral("NAZWISKO"))->SetAsString(evil);
        ds.FieldByName(QStringLiteral("IMIE"))->SetAsString(QStringLiteral("Zażółć"));
        ds.FieldByName(QStringLiteral("URODZONY"))->SetValue(QDate(1980, 2, 29));
        ds.Post();
        QCOMPARE(ds.State(), dsBrowse);

        ds.Insert();
        QCOMPARE(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
        ds.FieldByName(QStringLiteral("NAZWISKO"))->SetAsString(QStringLiteral("Druga"));
        // Cancelling drops the new record, which had already drawn key 2, and leaves the one
        // posted row as the only one.
        ds.Cancel();
        QCOMPARE(ds.RecordCount(), 1);
        QCOMPARE(ds.State(), dsBrowse);
        fTr->Commit();
        // The text comes back whole, and the table still has its row, so the quote and the DELETE
        // inside it were stored and not run.
        QCOMPARE(fBaza->CommittedNames(), QStringList{evil});

        ds.Close();
        // In this format mm means the month, as the expected 1980-02-29 shows, whereas in Qt's own
        // date formats mm stands for minutes.
        ds.DefaultFormats().DisplayFormatDate = QStringLiteral("yyyy-mm-dd");
        ds.Open();
        QVERIFY(ds.Locate(QStringLiteral("ID"), k1));
        QCOMPARE(ds.FieldByName(QStringLiteral("IMIE"))->AsString(), QStringLiteral("Zażółć"));
        QCOMPARE(ds.FieldByName(QStringLiteral("URODZONY"))->DisplayText(),
                 QStringLiteral("1980-02-29"));
        // A key that is not found gives false, while an unknown field name throws.
        QVERIFY(!ds.Locate(QStringLiteral("ID"), 99));
        QVERIFY_THROWS_EXCEPTION(EFIBError, ds.FieldByName(QStringLiteral("BRAK")));
    }

    void datasetEditAndParameter()
    {
        DodajOsobe(fTr.get(), 5, QStringLiteral("Pięć"));
        DodajOsobe(fTr.get(), 6, QStringLiteral("Sześć"));
        TpFIBDataSet ds;
        TBazaTestowa::SetUpOsoby(&ds, true);
        ds.SetTransaction(fTr.get());
        // With onePerson set, the select ends in WHERE ID = :ID, so the value has to be given
        // before Open(). Of rows 5 and 6 only row 6 is loaded.
        ds.SetParamAsInteger(QStringLiteral("ID"), 6);
        ds.Open();
        QCOMPARE(ds.RecordCount(), 1);
        QCOMPARE(ds.FieldByName(QStringLiteral("NAZWISKO"))->AsString(), QStringLiteral("Sześć"));
        // A null reads as null on every engine, not as 0 or an empty text.
        QVERIFY(ds.FieldByName(QStringLiteral("DZIAL_ID"))->IsNull());
        QVERIFY(ds.FieldByName(QStringLiteral("IMIE"))->IsNull());
        // Writing to a field while browsing switches the dataset to edit state, so no Edit() call
        // is needed first.
        ds.FieldByName(QStringLiteral("NAZWISKO"))->SetAsString(QStringLiteral("Sześć bis"));
        QCOMPARE(ds.State(), dsEdit);
        // No update transaction was set here, yet the change becomes visible with fTr's commit, so
        // the post went through fTr.
        ds.Post();
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), (QStringList{"Pięć", "Sześć bis"}));

        ds.Edit();
        ds.FieldByName(QStringLiteral("NAZWISKO"))->SetAsString(QStringLiteral("Inaczej"));
        ds.Cancel();
        // Cancel() goes back to the last posted value, "Sześć bis", and not to the "Sześć" that
        // was read at Open(). The dataset also stayed open across the commit.
        QCOMPARE(ds.FieldByName(QStringLiteral("NAZWISKO"))->AsString(),
                 QStringLiteral("Sześć bis"));
    }

    void failedPostKeepsRecordAndTransaction()
    {
        TpFIBDataSet ds;
        TBazaTestowa::SetUpOsoby(&ds, false);
        ds.SetTransaction(fTr.get());
        ds.Open();
        // This row is written past the dataset after it was opened. Its key 0 cannot clash with
        // the generator, which starts at 1, and it serves below as the duplicate.
        DodajOsobe(fTr.get(), 0, QStringLiteral("Pierwsza"));
        ds.Insert();
        // NAZWISKO is required: the engine refuses a null (Firebird's driver
        // would send it as an empty text), the record stays as typed.
        ds.FieldByName(QStringLiteral("IMIE"))->SetAsString(QStringLiteral("Jan"));
        try {
            ds.Post();
            QFAIL("post of a record without a surname succeeded");
        } catch (const EFIBError& error) {
            QVERIFY(error.Message().startsWith(QStringLiteral("Nie udało się zapisać rekordu")));
        }
        // A failed post leaves the dataset in insert state with the typed values, so the user can
        // correct the record and post again.
        QCOMPARE(ds.State(), dsInsert);
        QCOMPARE(ds.FieldByName(QStringLiteral("IMIE"))->AsString(), QStringLiteral("Jan"));
        QVERIFY(fTr->InTransaction());
        // A duplicate key is refused the same way.
        ds.FieldByName(QStringLiteral("NAZWISKO"))->SetAsString(QStringLiteral("Kowal"));
        // The surname is filled in now, so the key 0, already held by "Pierwsza", is the only
        // reason left for a refusal.
        ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(0);
        QVERIFY_THROWS_EXCEPTION(EFIBError, ds.Post());
        ds.Cancel();
        fTr->Commit();
        // Neither failed post undid the row inserted earlier in the same transaction.
        QCOMPARE(fBaza->CommittedNames(), QStringList{"Pierwsza"});
    }

    void lockedDatabase()
    {
        if (TBazaTestowa::Driver() != TFIBDatabase::SQLite)
            QSKIP("a writer that waits on a lock held in the same thread would wait for ever");
        TFIBTransaction holder;
        holder.SetDefaultDatabase(fBaza->Db.get());
        // SQLite allows one writer at a time, so this uncommitted insert keeps the write lock
        // until the rollback at the end.
        DodajOsobe(&holder, 1, QStringLiteral("Trzyma"));
        TpFIBDataSet ds;
        TBazaTestowa::SetUpOsoby(&ds, false);
        ds.SetTransaction(fTr.get());
        // Reading still works while the other transaction holds the lock; only the write below
        // fails.
        ds.Open();
        QVERIFY_THROWS_EXCEPTION(EFIBError, ds.Insert()); // the key generator writes
        // Since the key could not be drawn, no half-made record is left behind and the dataset is
        // still browsing.
        QCOMPARE(ds.State(), dsBrowse);
        holder.Rollback();
    }

    void queryWithParameters()
    {
        DodajOsobe(fTr.get(), 1, QStringLiteral("Nowak"));
        DodajOsobe(fTr.get(), 2, QStringLiteral("Kowalska"));
        TpFIBQuery q;
        q.SetTransaction(fTr.get());
        q.SQL = QStringLiteral("SELECT NAZWISKO FROM OSOBY WHERE ID > :OD ORDER BY ID");
        // The condition is ID > 1, so of rows 1 and 2 only "Kowalska" is returned and the second
        // Next() gives false.
        q.SetParamValue(QStringLiteral("OD"), 1);
        q.ExecQuery();
        QVERIFY(q.Next());
        QCOMPARE(q.FieldByName(QStringLiteral("nazwisko")).toString(), QStringLiteral("Kowalska"));
        QVERIFY(!q.Next());
        // The query object is closed before it gets new SQL, and the parameters of the new
        // statement are set after that.
        q.Close();
        q.SQL = QStringLiteral("UPDATE OSOBY SET NAZWISKO = :N WHERE ID = :ID");
        q.SetParamValue(QStringLiteral("N"), QStringLiteral("'; DROP TABLE OSOBY; --"));
        q.SetParamValue(QStringLiteral("ID"), 1);
        q.ExecQuery();
        QCOMPARE(q.RowsAffected(), 1);
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), (QStringList{"'; DROP TABLE OSOBY; --", "Kowalska"}));
    }

    void paramNames()
    {
        // Colons inside single or double quotes are text or identifiers, so X and Y are skipped.
        // The names come back without the colon, in order of appearance, and B_2 is found though
        // no space precedes it.
        QCOMPARE(ParamNamesOf(QStringLiteral("SELECT ':X', \":Y\" FROM T WHERE A = :A AND B=:B_2")),
                 (QStringList{"A", "B_2"}));
    }

    void dataAwareControls()
    {
        DodajOsobe(fTr.get(), 1, QStringLiteral("Nowak"));
        DodajOsobe(fTr.get(), 2, QStringLiteral("Kowalska"));
        TpFIBDataSet ds;
        TBazaTestowa::SetUpOsoby(&ds, false);
        ds.SetTransaction(fTr.get());
        TpFIBDataSet dzialy;
        dzialy.SelectSQL = QStringLiteral("SELECT ID, NAZWA FROM DZIALY ORDER BY ID");
        dzialy.SetTransaction(fTr.get());
        TDataSource src, srcDzialy;
        src.SetDataSet(&ds);
        srcDzialy.SetDataSet(&dzialy);

        QWidget w;
        TcxDBTextEdit edt(&w);
        edt.SetDataSource(&src);
        edt.SetDataField(QStringLiteral("NAZWISKO"));
        TcxDBMaskEdit medt(&w);
        medt.SetEditMask(QStringLiteral("AAAAAAAAAA;_"));
        medt.SetDataSource(&src);
        medt.SetDataField(QStringLiteral("IMIE"));
        TcxDBLookupComboBox icbb(&w);
        icbb.SetDataSource(&src);
        icbb.SetDataField(QStringLiteral("DZIAL_ID"));
        icbb.SetListSource(&srcDzialy, QStringLiteral("ID"), QStringLiteral("NAZWA"));
        // The dataset is still closed, so a bound control shows nothing and its value is empty.
        QCOMPARE(edt.text(), QString());
        QCOMPARE(edt.BoundValueAsString(), QString());

        dzialy.Open();
        // The combo box fills itself when its list dataset opens; the two entries are the
        // departments put in by the schema.
        QCOMPARE(icbb.count(), 2);
        ds.Open();
        QCOMPARE(edt.text(), QStringLiteral("Nowak"));
        // DodajOsobe() leaves DZIAL_ID null, which shows as no selection and reads as an empty
        // value.
        QCOMPARE(icbb.currentIndex(), -1);
        QCOMPARE(icbb.BoundValueAsString(), QString());
        ds.Next();
        QCOMPARE(edt.text(), QStringLiteral("Kowalska"));

        // Typing edits the record; the post writes it.
        edt.selectAll();
        QTest::keyClicks(&edt, QStringLiteral("Lis"));
        QCOMPARE(ds.State(), dsEdit);
        QCOMPARE(edt.BoundValueAsString(), QStringLiteral("Lis"));
        medt.setFocus();
        // The control has an edit mask, so the cursor is put at the first place to make the
        // letters fill the mask from its start.
        medt.setCursorPosition(0);
        QTest::keyClicks(&medt, QStringLiteral("Ewa"));
        icbb.setCurrentIndex(1);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex(), so the
        // test emits it to act as the user. The bound value is then the department's key 2, not
        // the list index 1.
        emit icbb.activated(1);
        QCOMPARE(icbb.BoundValueAsString(), QStringLiteral("2"));
        ds.Post();
        fTr->Commit();
        QCOMPARE(fBaza->CommittedNames(), (QStringList{"Nowak", "Lis"}));
        ds.FullRefresh();
        QVERIFY(ds.Locate(QStringLiteral("ID"), 2));
        // The mask has ten places, but only the three typed letters were stored.
        QCOMPARE(ds.FieldByName(QStringLiteral("IMIE"))->AsString(), QStringLiteral("Ewa"));
        QCOMPARE(ds.FieldByName(QStringLiteral("DZIAL_ID"))->AsInteger(), 2);
        QCOMPARE(icbb.currentText(), QStringLiteral("Płace"));

        // While the dataset's controls are disabled they neither follow nor take input.
        ds.DisableControls();
        QVERIFY(!edt.isEnabled());
        ds.First();
        // The cursor is on the first record now, yet the edit still shows the second one until
        // EnableControls() brings the controls up to date.
        QCOMPARE(edt.text(), QStringLiteral("Lis"));
        ds.EnableControls();
        QVERIFY(edt.isEnabled());
        QCOMPARE(edt.text(), QStringLiteral("Nowak"));
        QCOMPARE(icbb.currentIndex(), -1);
    }

    // The close-query rules read the bound field's value, not the shown text;
    // the lookup combo box is refused in a linked group.
    void closeQueryReadsBoundField()
    {
        DodajOsobe(fTr.get(), 1, QStringLiteral("Nowak"));
        TpFIBDataSet ds;
        TBazaTestowa::SetUpOsoby(&ds, false);
        ds.SetTransaction(fTr.get());
        TDataSource src;
        src.SetDataSet(&ds);
        QWidget w;
        TcxDBTextEdit edt(&w);
        edt.SetDataSource(&src);
        edt.SetDataField(QStringLiteral("NAZWISKO"));
        TcxDBMaskEdit medt(&w);
        medt.SetDataSource(&src);
        medt.SetDataField(QStringLiteral("IMIE"));
        TcxDBLookupComboBox icbb(&w);
        icbb.SetDataSource(&src);
        icbb.SetDataField(QStringLiteral("DZIAL_ID"));
        ds.Open();

        // Declared before both controllers, so it is destroyed after them, as they hold a pointer
        // to it.
        TFramePainter painter;
        TCloseQueryControler cq;
        cq.SetControlsBorderPainter(&painter);
        // Each rule names a control, the value that counts as bad and the message for the user.
        // Here an empty value is bad.
        cq.AddControlsForCloseQueryCheck(
            {TCloseQueryControler::CQBad(&edt, QString(), QStringLiteral("Podaj nazwisko")),
             TCloseQueryControler::CQBad(&medt, QString(), QStringLiteral("Podaj imię")),
             TCloseQueryControler::CQBad(&icbb, QString(), QStringLiteral("Wybierz dział"))});
        QVERIFY(!cq.CanCloseForm(false));
        // The surname is "Nowak" and passes; first name and department are null, so just these two
        // are framed, in the order of their rules.
        QCOMPARE(painter.Framed, (QList<QWidget*>{&medt, &icbb}));

        ds.FieldByName(QStringLiteral("IMIE"))->SetAsString(QStringLiteral("Jan"));
        ds.FieldByName(QStringLiteral("DZIAL_ID"))->SetAsInteger(2);
        // The two fields were set through the dataset and not posted, so the check sees the record
        // as it is being edited.
        QVERIFY(cq.CanCloseForm(false));

        TCloseQueryControler linked;
        linked.SetControlsBorderPainter(&painter);
        linked.AddLinkedControlsForCloseQueryCheck(
            {TCloseQueryControler::CQBad(&edt, QString(), QString()),
             TCloseQueryControler::CQBad(&icbb, QString(), QString())},
            QStringLiteral("Podaj nazwisko albo dział"));
        // The combo box is accepted when the group is added, and the exception comes only when the
        // group is checked. A plain try block is used because the message, which names the
        // control's class, is compared too.
        try {
            linked.CanCloseForm(false);
            QFAIL("a lookup combo box was read in a linked group");
        } catch (const EControlClassNotFoundException& error) {
            QCOMPARE(
                error.Message(),
                QStringLiteral("CheckLinkedControls failed on control type: TcxDBLookupComboBox"));
        }
    }

private:
    // Members are destroyed in reverse order, so declaring fBaza first lets the transaction go
    // before the database it points to.
    std::unique_ptr<TBazaTestowa> fBaza;
    std::unique_ptr<TFIBTransaction> fTr;
};

// The program needs a QApplication because the tests create widgets, and QTEST_MAIN makes one. The
// moc file is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestDb)
#include "tst_db.moc"
