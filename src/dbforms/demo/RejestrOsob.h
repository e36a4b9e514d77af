// A small register of people over a database, with "Dodaj" and "Zmień"
// dialogs built on the base window's record dialogs. Not part of Tenvik: it
// shows and exercises the form transactions on a real database.
#pragma once

#include "db/DataSource.h"
#include "db/pFIBDataSet.h"
#include "dbforms/DBControls.h"
#include "framework/Ancestor.h"

class QPushButton;
class QTableWidget;

// The schema the register needs, created in an empty database.
void UtworzSchematRejestru(TFIBDatabase* db);

// Opens the register's database file on db, creating it when it is missing:
// the schema and its first rows are made in a scratch file beside it
// ("<path>.tworzenie"), which takes the file's name only when complete, so a
// creation cut off at any point leaves no file that cannot be opened. A file
// that is not the register's database (empty, foreign, never finished) is
// refused with EFIBError and a Polish message; db is then closed.
void OtworzRejestr(TFIBDatabase& db, const QString& driver, const QString& path);

// The dialog of one person: names, PESEL and department.
class TfrmOsoba : public TfrmAncestor
{
    Q_OBJECT

public:
    TfrmOsoba(QWidget* AOwner, TFIBTransaction* tr, bool nowa);

    TpFIBDataSet* dsOsoba;
    TpFIBDataSet* dsDzialy;
    TDataSource* dsrcOsoba;
    TDataSource* dsrcDzialy;
    TcxDBTextEdit* edtImie;
    TcxDBTextEdit* edtNazwisko;
    TcxDBMaskEdit* medtPesel;
    TcxDBLookupComboBox* icbbDzial;

protected:
    void FormShow() override;
    void btnOKClick() override;
};

// The register: the list of people, "Dodaj" and "Zmień". Works in its own
// transaction; each dialog commits what it saved.
class TfrmRejestrOsob : public TfrmAncestor
{
    Q_OBJECT

public:
    TfrmRejestrOsob(QWidget* AOwner, TFIBTransaction* tr);

    TpFIBDataSet* dsOsoby;
    TDataSource* dsrcOsoby;
    QTableWidget* tvOsoby;
    QPushButton* btnDodaj;
    QPushButton* btnZmien;

    // What the buttons do; true when a person was saved.
    bool btnDodajClick();
    bool btnZmienClick();
    // Called with each dialog before it is shown (tests and the scripted run).
    std::function<void(TfrmOsoba*)> OnDialog;

private:
    void PokazListe();
    bool Okno(bool nowa);
};
