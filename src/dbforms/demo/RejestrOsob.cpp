// The people register demo: list window and person dialog.
#include "dbforms/demo/RejestrOsob.h"

#include "db/FIBError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

// DZIALY must be created before OSOBY, whose DZIAL_ID refers to it. An EFIBError from any step
// ends the work and is left to the caller.
void UtworzSchematRejestru(TFIBDatabase* db)
{
    db->ExecuteImmediate(QStringLiteral(
        "CREATE TABLE DZIALY (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40) NOT NULL)"));
    db->ExecuteImmediate(
        QStringLiteral("CREATE TABLE OSOBY (ID INTEGER NOT NULL PRIMARY KEY, IMIE VARCHAR(40), "
                       "NAZWISKO VARCHAR(60) NOT NULL, PESEL VARCHAR(11), DZIAL_ID INTEGER "
                       "REFERENCES DZIALY (ID))"));
    // The person dialog names this same generator in its dataset's GeneratorName.
    db->CreateGenerator(QStringLiteral("GEN_OSOBY"));
    // These rows are part of a complete register: MaSchematRejestru refuses a database whose
    // DZIALY table is empty.
    db->ExecuteImmediate(QStringLiteral("INSERT INTO DZIALY (ID, NAZWA) VALUES (1, 'Kadry')"));
    db->ExecuteImmediate(QStringLiteral("INSERT INTO DZIALY (ID, NAZWA) VALUES (2, 'Płace')"));
    db->ExecuteImmediate(QStringLiteral("INSERT INTO DZIALY (ID, NAZWA) VALUES (3, 'Produkcja')"));
}

namespace {

// Whether the open database has the register's tables and departments.
bool MaSchematRejestru(const TFIBDatabase& db)
{
    // The check uses a connection of its own, apart from the one db works on.
    QSqlDatabase c = db.NewConnection();
    bool ok;
    {
        // The inner block destroys the query before its connection is dropped; Qt requires that no
        // query still uses a connection being removed.
        QSqlQuery q(c);
        // A missing table makes exec fail, and an existing but empty one gives a count of 0.
        // Either way the result is false and the second query is skipped.
        ok = q.exec(QStringLiteral("SELECT COUNT(*) FROM DZIALY")) && q.next() &&
             q.value(0).toInt() > 0;
        // Naming the columns makes the statement fail if one is missing. No row has to match, so a
        // register without people passes.
        ok = ok && q.exec(QStringLiteral(
                       "SELECT ID, IMIE, NAZWISKO, PESEL, DZIAL_ID FROM OSOBY WHERE ID = -1"));
    }
    // The name is copied first because the handle is emptied next, and the connection can be
    // removed only once no handle refers to it.
    const QString nazwa = c.connectionName();
    c = QSqlDatabase();
    TFIBDatabase::DropConnection(nazwa);
    return ok;
}

// Removes the scratch file and the side files SQLite may leave next to it, such as
// "x.tworzenie-wal". A file that does not exist is simply passed over.
void UsunRoboczy(const QString& roboczy)
{
    for (const char* dopisek : {"", "-wal", "-shm", "-journal"})
        QFile::remove(roboczy + QLatin1String(dopisek));
}

} // namespace

// Works in two stages: a missing file is built under the scratch name and renamed, then whatever
// stands at path is opened and checked. A newly created file goes through the same check as an old
// one.
void OtworzRejestr(TFIBDatabase& db, const QString& driver, const QString& path)
{
    // exists() follows links, so a link to a missing target counts as not existing. The second
    // test keeps such a link from being treated as a free name; it goes straight to Open.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        // A scratch file of a creation cut off earlier goes first.
        const QString roboczy = path + QStringLiteral(".tworzenie");
        UsunRoboczy(roboczy);
        try {
            TFIBDatabase::CreateDatabase(driver, roboczy);
            TFIBDatabase nowa;
            nowa.SetDriverName(driver);
            nowa.SetDBName(roboczy);
            nowa.Open();
            UtworzSchematRejestru(&nowa);
            // Closed before the sync and the rename, so no connection still holds the file under
            // its scratch name.
            nowa.Close();
        } catch (const EFIBError&) {
            // nowa has already been destroyed when the handler runs, so its connection does not
            // outlast the files removed here.
            UsunRoboczy(roboczy);
            throw;
        }
#ifdef Q_OS_UNIX
        // The contents are flushed to disk before the rename, so that a power cut does not leave
        // the final name on a partly written file. If the file cannot be opened, the flush is
        // skipped.
        const int fd = ::open(QFile::encodeName(roboczy).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
#endif
        // QFile::rename does not overwrite. If a file appeared at path in the meantime, it is kept
        // and the creation fails with an error.
        if (!QFile::rename(roboczy, path)) {
            UsunRoboczy(roboczy);
            throw EFIBError(QStringLiteral("Nie udało się utworzyć bazy danych „%1”: nie można "
                                           "nadać nazwy utworzonemu plikowi.")
                                .arg(path));
        }
    }
    db.SetDriverName(driver);
    db.SetDBName(path);
    db.Open();
    if (!MaSchematRejestru(db)) {
        // Closed before the throw, so the caller does not keep an open connection to a refused
        // file.
        db.Close();
        throw EFIBError(QStringLiteral("Plik „%1” nie jest bazą danych rejestru osób albo jej "
                                       "tworzenie nie zostało dokończone (brak tabel OSOBY "
                                       "i DZIALY lub działów). Wskaż inny plik albo usuń ten, "
                                       "a program utworzy bazę od nowa.")
                            .arg(path));
    }
}

// --- TfrmOsoba ---

TfrmOsoba::TfrmOsoba(QWidget* AOwner, TFIBTransaction* tr, bool nowa)
    : TfrmAncestor(AOwner, tr, false, QStringLiteral("TfrmOsoba"), QStringLiteral("frmOsoba"))
{
    // nowa only chooses the title here. Whether a record is added or edited is decided by the
    // modal call in Okno.
    setWindowTitle(nowa ? QStringLiteral("Dodaj osobę") : QStringLiteral("Zmień dane osoby"));
    resize(420, 230);

    dsOsoba = new TpFIBDataSet(this);
    dsOsoba->setObjectName(QStringLiteral("dsOsoba"));
    dsOsoba->SelectSQL =
        QStringLiteral("SELECT ID, IMIE, NAZWISKO, PESEL, DZIAL_ID FROM OSOBY WHERE ID = :ID");
    dsOsoba->InsertSQL = QStringLiteral("INSERT INTO OSOBY (ID, IMIE, NAZWISKO, PESEL, DZIAL_ID) "
                                        "VALUES (:ID, :IMIE, :NAZWISKO, :PESEL, :DZIAL_ID)");
    // The key is not among the columns set, and the row is found by :OLD_ID, so an edit cannot
    // give a person another ID.
    dsOsoba->UpdateSQL = QStringLiteral("UPDATE OSOBY SET IMIE = :IMIE, NAZWISKO = :NAZWISKO, "
                                        "PESEL = :PESEL, DZIAL_ID = :DZIAL_ID WHERE ID = :OLD_ID");
    dsOsoba->KeyField = QStringLiteral("ID");
    dsOsoba->GeneratorName = QStringLiteral("GEN_OSOBY");
    dsDzialy = new TpFIBDataSet(this);
    dsDzialy->setObjectName(QStringLiteral("dsDzialy"));
    dsDzialy->SelectSQL = QStringLiteral("SELECT ID, NAZWA FROM DZIALY ORDER BY NAZWA");
    // The controls are bound while both datasets are still closed. Until a dataset opens, their
    // links find no field, so the edits stay empty and read-only.
    dsrcOsoba = new TDataSource(this);
    dsrcOsoba->SetDataSet(dsOsoba);
    dsrcDzialy = new TDataSource(this);
    dsrcDzialy->SetDataSet(dsDzialy);

    auto* form = new QFormLayout(ClientArea());
    edtImie = new TcxDBTextEdit(ClientArea());
    edtImie->setObjectName(QStringLiteral("edtImie"));
    // The length limits of the two name edits, 40 and 60, equal the column sizes of IMIE and
    // NAZWISKO in the schema.
    edtImie->setMaxLength(40);
    edtImie->SetDataSource(dsrcOsoba);
    edtImie->SetDataField(QStringLiteral("IMIE"));
    edtNazwisko = new TcxDBTextEdit(ClientArea());
    edtNazwisko->setObjectName(QStringLiteral("edtNazwisko"));
    edtNazwisko->setMaxLength(60);
    edtNazwisko->SetDataSource(dsrcOsoba);
    edtNazwisko->SetDataField(QStringLiteral("NAZWISKO"));
    medtPesel = new TcxDBMaskEdit(ClientArea());
    medtPesel->setObjectName(QStringLiteral("medtPesel"));
    // Eleven digit positions, as many as the PESEL column holds. The character after the semicolon
    // is shown in positions not yet filled.
    medtPesel->SetEditMask(QStringLiteral("99999999999;_"));
    medtPesel->SetDataSource(dsrcOsoba);
    medtPesel->SetDataField(QStringLiteral("PESEL"));
    icbbDzial = new TcxDBLookupComboBox(ClientArea());
    icbbDzial->setObjectName(QStringLiteral("icbbDzial"));
    icbbDzial->SetDataSource(dsrcOsoba);
    icbbDzial->SetDataField(QStringLiteral("DZIAL_ID"));
    // The box shows NAZWA but stores ID: choosing "Płace" writes 2 into DZIAL_ID.
    icbbDzial->SetListSource(dsrcDzialy, QStringLiteral("ID"), QStringLiteral("NAZWA"));
    form->addRow(QStringLiteral("Imię:"), edtImie);
    form->addRow(QStringLiteral("Nazwisko:"), edtNazwisko);
    form->addRow(QStringLiteral("PESEL:"), medtPesel);
    form->addRow(QStringLiteral("Dział:"), icbbDzial);
    // The surname is required: the close-query rules read the bound field.
    CloseQueryControler()->AddControlsForCloseQueryCheck(
        {TCloseQueryControler::CQBad(edtNazwisko, QString(), QStringLiteral("Podaj nazwisko"))});
    edtImie->setFocus();
    // Called last, when the datasets, controls and closing rule are all in place.
    FireCreate();
}

// Until dsDzialy is open the department box has no items, since FillList adds rows only from an
// active dataset.
void TfrmOsoba::FormShow()
{
    TfrmAncestor::FormShow();
    // The department list is read in the dialog's own transaction.
    dsDzialy->Open();
}

// The base handler runs first, so the mrNone set after a failed check has the last word on the
// modal result.
void TfrmOsoba::btnOKClick()
{
    TfrmAncestor::btnOKClick();
    // A broken rule is listed, its control framed and focused; the dialog stays.
    if (!CanCloseForm(true))
        SetModalResult(mrNone);
}

// --- TfrmRejestrOsob ---

TfrmRejestrOsob::TfrmRejestrOsob(QWidget* AOwner, TFIBTransaction* tr)
    : TfrmAncestor(AOwner, tr, false, QStringLiteral("TfrmRejestrOsob"),
                   QStringLiteral("frmRejestrOsob"))
{
    setWindowTitle(QStringLiteral("Rejestr osób (przykład)"));
    resize(560, 360);
    SetVisibleButtons(vbCancel);

    dsOsoby = new TpFIBDataSet(this);
    dsOsoby->setObjectName(QStringLiteral("dsOsoby"));
    // The left join keeps people without a department, whom an inner join would drop from the
    // list. ID as the last sort key fixes the order of people with the same names.
    dsOsoby->SelectSQL =
        QStringLiteral("SELECT O.ID, O.IMIE, O.NAZWISKO, O.PESEL, D.NAZWA AS DZIAL FROM OSOBY O "
                       "LEFT JOIN DZIALY D ON D.ID = O.DZIAL_ID ORDER BY O.NAZWISKO, O.IMIE, O.ID");
    dsrcOsoby = new TDataSource(this);
    dsrcOsoby->SetDataSet(dsOsoby);

    auto* layout = new QVBoxLayout(ClientArea());
    tvOsoby = new QTableWidget(0, 4, ClientArea());
    tvOsoby->setObjectName(QStringLiteral("tvOsoby"));
    tvOsoby->setHorizontalHeaderLabels({QStringLiteral("Nazwisko"), QStringLiteral("Imię"),
                                        QStringLiteral("PESEL"), QStringLiteral("Dział")});
    tvOsoby->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvOsoby->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are copies of dataset rows, so text typed into them would reach no record. Changes
    // go through the dialog.
    tvOsoby->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvOsoby->horizontalHeader()->setStretchLastSection(true);
    tvOsoby->verticalHeader()->hide();
    layout->addWidget(tvOsoby);
    auto* buttons = new QHBoxLayout;
    btnDodaj = new QPushButton(QStringLiteral("Dodaj"), ClientArea());
    btnDodaj->setObjectName(QStringLiteral("btnDodaj"));
    btnZmien = new QPushButton(QStringLiteral("Zmień"), ClientArea());
    btnZmien->setObjectName(QStringLiteral("btnZmien"));
    buttons->addWidget(btnDodaj);
    buttons->addWidget(btnZmien);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Connected before the dataset is opened at the end of the constructor, so the first read can
    // fill the table too.
    connect(dsOsoby, &TpFIBDataSet::DataChanged, this, &TfrmRejestrOsob::PokazListe);
    // Keeps the dataset on the row selected in the table, because "Zmień" edits the dataset's
    // current record. A row of -1 means no current cell, and a row already current needs no move.
    connect(tvOsoby, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (dsOsoby->Active() && row >= 0 && row != dsOsoby->RecNo())
            dsOsoby->MoveTo(row);
    });
    connect(tvOsoby, &QTableWidget::cellDoubleClicked, this, [this] { btnZmienClick(); });
    connect(btnDodaj, &QPushButton::clicked, this, [this] { btnDodajClick(); });
    connect(btnZmien, &QPushButton::clicked, this, [this] { btnZmienClick(); });
    FireCreate();
    dsOsoby->Open();
}

// Redraws the whole table from the dataset, then restores the selection from its record number.
// With no record, "Zmień" is disabled.
void TfrmRejestrOsob::PokazListe()
{
    // Changing the row count can move the current cell. Unblocked, that would call MoveTo on the
    // dataset in the middle of the redraw. The block ends with the function.
    const QSignalBlocker blocker(tvOsoby);
    tvOsoby->setRowCount(dsOsoby->RecordCount());
    // The order must match the header labels set in the constructor: surname, first name, PESEL,
    // department.
    const QStringList fields{QStringLiteral("NAZWISKO"), QStringLiteral("IMIE"),
                             QStringLiteral("PESEL"), QStringLiteral("DZIAL")};
    for (int row = 0; row < dsOsoby->RecordCount(); ++row) {
        // The table owns its items and deletes the previous one when a cell gets a new item.
        for (int col = 0; col < fields.size(); ++col)
            tvOsoby->setItem(row, col,
                             new QTableWidgetItem(dsOsoby->RowValue(row, fields[col]).toString()));
    }
    if (dsOsoby->HasCurrentRecord())
        tvOsoby->setCurrentCell(dsOsoby->RecNo(), 0);
    btnZmien->setEnabled(dsOsoby->HasCurrentRecord());
}

// Runs one dialog and reads the list again, whether or not it was saved. A database error at any
// step is shown in a message and gives false.
bool TfrmRejestrOsob::Okno(bool nowa)
{
    bool saved = false;
    try {
        // The dialog attaches to the register's transaction with a save point
        // of its own; on OK it commits, on "Anuluj" it rolls back.
        if (!AncFormTransaction()->InTransaction())
            AncFormTransaction()->StartTransaction();
        TfrmOsoba dlg(this, AncFormTransaction(), nowa);
        // The hook runs before the modal call blocks, so it can queue actions for the open dialog.
        if (OnDialog)
            OnDialog(&dlg);
        // Noted before the dialog runs, so that after a cancel the list can return to the same
        // person. With an empty list the key stays invalid.
        const QVariant key = dsOsoby->HasCurrentRecord()
                                 ? dsOsoby->FieldByName(QStringLiteral("ID"))->Value()
                                 : QVariant();
        saved = nowa ? dlg.ModalAddRecord(dsOsoby, dlg.dsOsoba, QStringLiteral("ID"),
                                          AncFormTransaction(), true)
                     : dlg.ModalEditRecord(dsOsoby, dlg.dsOsoba, QStringLiteral("ID"),
                                           AncFormTransaction(), true);
        // A commit leaves the list as it was: read it again on the same person.
        const QVariant shown =
            saved ? dlg.dsOsoba->FieldByName(QStringLiteral("ID"))->Value() : key;
        // With controls disabled, bound controls do not follow the close, the reopening and the
        // search one by one.
        dsOsoby->DisableControls();
        dsOsoby->Close();
        dsOsoby->Open();
        // Invalid when the list was empty and nothing was saved; there is then no person to look
        // for.
        if (shown.isValid())
            dsOsoby->Locate(QStringLiteral("ID"), shown);
        dsOsoby->EnableControls();
    } catch (const EFIBError& error) {
        // An error between DisableControls and EnableControls lands here. Without this call the
        // dataset's controls would stay disabled.
        if (dsOsoby->ControlsDisabled())
            dsOsoby->EnableControls();
        // Nothing half-saved stays behind.
        if (AncFormTransaction()->InTransaction()) {
            // A failing rollback is swallowed so that the message below still reports the first
            // error.
            try {
                AncFormTransaction()->Rollback();
            } catch (const EFIBError&) {
            }
        }
        TMyApplication::MessageBox(error.Message(), QStringLiteral("Błąd"), MB_ICONERROR);
        return false;
    }
    return saved;
}

bool TfrmRejestrOsob::btnDodajClick()
{
    return Okno(true);
}

bool TfrmRejestrOsob::btnZmienClick()
{
    // Disabling the button is not enough, because a double click on the table and direct calls
    // also arrive here.
    if (!dsOsoby->HasCurrentRecord())
        return false;
    return Okno(false);
}
