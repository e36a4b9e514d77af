// The base window's database part: attaching to a transaction with a save
// point, the save point's end at destruction, and the record dialogs.
#include "framework/Ancestor.h"

#include "db/DataSource.h"
#include "db/FIBError.h"
#include "db/FIBTransaction.h"
#include "db/pFIBDataSet.h"
#include "db/pFIBQuery.h"

#include <QPointer>
#include <QSet>
#include <chrono>
#include <memory>

namespace {

// Milliseconds since the system started, as a 32-bit tick count.
quint32 TickCount()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count returns to 0 after 4294967295 ms, about 49.7
    // days. It only helps to build names and must not be used to order events.
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Save point names held by live windows: two windows of one class attached in
// the same millisecond must not share a name.
QSet<QString>& NamesInUse()
{
    static QSet<QString> names;
    return names;
}

// The save point of one window in its transaction.
class TTransakcjaFIB : public TfrmAncestor::TTransakcjaOkna
{
public:
    // Holds what a window needs to end its save point: the transaction, the save point's name and
    // the id of the transaction it was set in. TransakcjaOkna() creates it on demand and
    // SetFormTransactions fills it.
    explicit TTransakcjaFIB(TfrmAncestor& Okno) : FOkno(Okno) {}
    ~TTransakcjaFIB() override { NamesInUse().remove(fStrSavePoint); }

    void FormCreate() override
    {
        if (fPendingTransaction == nullptr)
            return;
        // The pending pointer is cleared before attaching, so a second FormCreate does not set
        // another save point, even if the first attempt threw. A transaction deleted in the
        // meantime reads as null here and nothing is attached.
        TFIBTransaction* tr = fPendingTransaction;
        fPendingTransaction = nullptr;
        FOkno.SetFormTransactions(tr, fPendingUstawPrawaDostepu);
    }

    void FormDestroy() override
    {
        // The name is given back on every path, including the early return; fStrSavePoint itself
        // keeps the text for the statements below.
        NamesInUse().remove(fStrSavePoint);
        TFIBTransaction* tr = fAncFormTransaction;
        // The save point exists only inside the transaction that set it. If that one was committed
        // or rolled back and another started, the ids differ and there is nothing left to end.
        if (tr == nullptr || !tr->InTransaction() || fStrSavePoint.isEmpty() ||
            tr->TransactionID() != FormSavePointTransactionID)
            return;
        try {
            // Only a modal window closed with a result other than mrOk undoes its work. A
            // non-modal window releases the save point, which keeps its changes in the still open
            // transaction.
            if (FOkno.IsModalForm() && FOkno.ModalResult() != mrOk)
                tr->RollBackToSavePoint(fStrSavePoint);
            else
                tr->ReleaseSavePoint(fStrSavePoint);
        } catch (const EFIBError& error) {
            // A window being destroyed cannot refuse; the transaction's owner
            // still decides about the whole transaction.
            TMyApplication::MessageBox(error.Message(), QStringLiteral("Błąd"), MB_ICONERROR);
        }
    }

    bool Aktywna() const override
    {
        return fAncFormTransaction != nullptr && fAncFormTransaction->InTransaction();
    }

    TfrmAncestor& FOkno;
    QString fStrSavePoint;
    // QPointer turns null when the transaction is deleted first, which FormDestroy and Aktywna
    // check for.
    QPointer<TFIBTransaction> fAncFormTransaction;
    qint64 FormSavePointTransactionID = 0;
    QPointer<TFIBTransaction> fPendingTransaction;
    bool fPendingUstawPrawaDostepu = false;
};

TTransakcjaFIB& Fib(TfrmAncestor::TTransakcjaOkna& t)
{
    // The unchecked cast relies on TransakcjaOkna() creating a TTransakcjaFIB; an object of
    // another type in fTransakcjaOkna would break it.
    return static_cast<TTransakcjaFIB&>(t);
}

} // namespace

TfrmAncestor::TTransakcjaOkna& TfrmAncestor::TransakcjaOkna()
{
    if (!fTransakcjaOkna)
        fTransakcjaOkna = std::make_unique<TTransakcjaFIB>(*this);
    return *fTransakcjaOkna;
}

TfrmAncestor::TfrmAncestor(QWidget* AOwner, TFIBTransaction* tr, bool UstawPrawaDostepu,
                           const QString& AClassName, const QString& AName)
    : TfrmAncestor(AOwner, AClassName, AName)
{
    TTransakcjaFIB& t = Fib(TransakcjaOkna());
    // The transaction is only remembered here and FormCreate attaches it, because
    // SetFormTransactions reaches just the child objects that exist when it runs.
    t.fPendingTransaction = tr;
    t.fPendingUstawPrawaDostepu = UstawPrawaDostepu;
}

TFIBTransaction* TfrmAncestor::AncFormTransaction() const
{
    // The getters test the pointer instead of calling TransakcjaOkna(), so asking a window without
    // a transaction creates nothing.
    return fTransakcjaOkna ? Fib(*fTransakcjaOkna).fAncFormTransaction.data() : nullptr;
}

void TfrmAncestor::SetAncFormTransaction(TFIBTransaction* value)
{
    Fib(TransakcjaOkna()).fAncFormTransaction = value;
}

QString TfrmAncestor::StrSavePoint() const
{
    return fTransakcjaOkna ? Fib(*fTransakcjaOkna).fStrSavePoint : QString();
}

qint64 TfrmAncestor::SavePointTransactionID() const
{
    return fTransakcjaOkna ? Fib(*fTransakcjaOkna).FormSavePointTransactionID : 0;
}

QString TfrmAncestor::SavePointName(const QString& nazwaOkna, quint32 tickCount)
{
    // For example, key "Klient" and tick 5000 give "tr_okno_Klient_5000".
    return QStringLiteral("tr_okno_") + nazwaOkna + QLatin1Char('_') + QString::number(tickCount);
}

void TfrmAncestor::SetFormTransactions(TFIBTransaction* tr, bool UstawPrawaDostepu)
{
    Q_UNUSED(UstawPrawaDostepu); // access rights are not part of this system
    if (tr == nullptr)
        throw EFIBError(QStringLiteral("SetFormTransactions needs a transaction"));
    TTransakcjaFIB& t = Fib(TransakcjaOkna());

    // The name is made of the window key and the tick count only.
    quint32 tick = TickCount();
    QString name = SavePointName(fNazwaOkna, tick);
    // A taken name moves on by one tick: if the name ending in _5000 is held, _5001 is tried. The
    // window's own earlier name is still in the set, so a repeated call also gets a new one.
    while (NamesInUse().contains(name))
        name = SavePointName(fNazwaOkna, ++tick);
    NamesInUse().remove(t.fStrSavePoint);
    t.fStrSavePoint = name;
    NamesInUse().insert(t.fStrSavePoint);

    t.fAncFormTransaction = tr;
    // A save point needs a running transaction; one already active is joined, not restarted.
    if (!tr->InTransaction())
        tr->StartTransaction();
    tr->SetSavePoint(t.fStrSavePoint);
    // Recorded only after SetSavePoint succeeded, as FormDestroy takes a matching id as proof that
    // the save point belongs to the current transaction.
    t.FormSavePointTransactionID = tr->TransactionID();

    // Owned datasets and queries take the transaction (an error ends the
    // window's construction); a dataset reached only through a data source
    // is tried, and one that refuses (it is open) keeps its transaction.
    QList<QObject*> handled;
    // The search is recursive by default, so components nested inside other child objects are
    // found too.
    const QList<QObject*> components = findChildren<QObject*>();
    for (QObject* component : components) {
        if (auto* ds = qobject_cast<TpFIBDataSet*>(component)) {
            ds->SetTransaction(tr);
            ds->SetUpdateTransaction(tr);
            ds->DefaultFormats().DateTimeDisplayFormat = QStringLiteral("yyyy-mm-dd hh:mm");
            ds->DefaultFormats().DisplayFormatDate = QStringLiteral("yyyy-mm-dd");
            ds->DefaultFormats().DisplayFormatTime = QStringLiteral("hh:mm");
            if (!handled.contains(ds))
                handled.append(ds);
        } else if (auto* query = qobject_cast<TpFIBQuery*>(component)) {
            query->SetTransaction(tr);
            handled.append(query);
        } else if (auto* source = qobject_cast<TDataSource*>(component)) {
            TpFIBDataSet* ds = source->DataSet();
            // A dataset already on this transaction is left alone. The list also stops a second
            // data source on the same dataset from trying again.
            if (ds == nullptr || ds->Transaction() == tr || handled.contains(ds))
                continue;
            try {
                // When this call throws, the update transaction is not changed either, so the
                // dataset keeps both of its old ones.
                ds->SetTransaction(tr);
                ds->SetUpdateTransaction(tr);
            } catch (const EFIBError&) {
                TMyApplication::MessageBox(
                    QStringLiteral("Podczas ustawiania transakcji wystąpił błąd - prawdopodobnie "
                                   "formularz (") +
                        objectName() + QStringLiteral(") posiada otwarty dataset: ") + ds->Name(),
                    QStringLiteral("Uwaga"), MB_ICONERROR);
            }
            // Added after a refusal too, so two data sources on one open dataset show one message,
            // not two.
            handled.append(ds);
        }
    }
}

bool TfrmAncestor::ModalRecordResult(TpFIBDataSet* ParentDataset, TpFIBDataSet* ChildDataset,
                                     const QString& KeyFieldName, bool CommitOrRoolback, qint32 key)
{
    // The calling method has already opened the child dataset; exec() blocks until the dialog
    // closes, and its result decides between posting and cancelling.
    if (exec() == mrOk) {
        // A failed post raises before anything is committed.
        if (ChildDataset->State() != dsBrowse)
            ChildDataset->Post();
        if (CommitOrRoolback) {
            // On this path the parent dataset is not reloaded, so showing the new data is left to
            // the caller.
            ChildDataset->Transaction()->Commit();
        } else if (ParentDataset != nullptr) {
            // Controls stay detached while the parent is closed and reopened. The disabling is
            // counted, so both the error path and the normal path must undo it exactly once.
            ParentDataset->DisableControls();
            try {
                ParentDataset->Close();
                ParentDataset->Open();
                // Reopening makes the first record current; this returns to the edited or added
                // one by its key.
                ParentDataset->Locate(KeyFieldName, key);
            } catch (...) {
                ParentDataset->EnableControls();
                throw;
            }
            ParentDataset->EnableControls();
        }
        return true;
    }
    // The unposted record is dropped before the transaction is rolled back. Without
    // CommitOrRoolback the transaction stays open for its owner to decide.
    if (ChildDataset->State() != dsBrowse)
        ChildDataset->Cancel();
    if (CommitOrRoolback)
        ChildDataset->Transaction()->Rollback();
    return false;
}

bool TfrmAncestor::ModalAddRecord(TpFIBDataSet* ParentDataset, TpFIBDataSet* ChildDataset,
                                  const QString& KeyFieldName, TFIBTransaction* Transaction,
                                  bool CommitOrRoolback)
{
    Q_UNUSED(Transaction); // the child's own transaction is the one used
    ChildDataset->Open();
    ChildDataset->Insert();
    // The key is read before the dialog runs, so it has to be set by Insert() already, which needs
    // KeyField and GeneratorName on the child dataset. ModalRecordResult later finds the parent's
    // row with it.
    const qint32 key = ChildDataset->FieldByName(KeyFieldName)->AsInteger();
    return ModalRecordResult(ParentDataset, ChildDataset, KeyFieldName, CommitOrRoolback, key);
}

bool TfrmAncestor::ModalEditRecord(TpFIBDataSet* ParentDataset, TpFIBDataSet* ChildDataset,
                                   const QString& KeyFieldName, TFIBTransaction* Transaction,
                                   bool CommitOrRoolback)
{
    Q_UNUSED(Transaction);
    if (ParentDataset == nullptr)
        return false;
    // Without a current record there is no key to read, so this throws before the child dataset is
    // touched.
    if (!ParentDataset->HasCurrentRecord())
        throw EFIBError(QStringLiteral("ModalEditRecord not working with empty dataset: ") +
                        ParentDataset->Name());
    const qint32 key = ParentDataset->FieldByName(KeyFieldName)->AsInteger();
    // The child's select statement needs a parameter named like the key field. It is set before
    // Open() so that the dialog gets the parent's current record: with key 17 there, the child
    // opens with 17.
    ChildDataset->SetParamAsInteger(KeyFieldName, key);
    ChildDataset->Open();
    return ModalRecordResult(ParentDataset, ChildDataset, KeyFieldName, CommitOrRoolback, key);
}
