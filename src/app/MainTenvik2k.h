// The main window: identification fields, the period editor, the summary, the
// record file and the menus.
#pragma once

#include "core/BlokadaRekordu.h"
#include "core/PlikRekordu.h"
#include "framework/Ancestor.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class TIniFile;
class TOkresyCzasowe;
class TfrmLista;
class TPanelStazu;
class TZakladkaOsiCzasu;
class TZakladkaDoliczanych;
class TZakladkaWyksztalcenia;
class TRaportStazu;
class TfrmPodgladWydruku;

class TfrmMainTenvik2k : public TfrmAncestor
{
    Q_OBJECT

public:
    // Arguments: the program's command-line parameters without the program
    // itself; exactly one names the record file to open.
    explicit TfrmMainTenvik2k(const QStringList& Parametry, QWidget* AOwner = nullptr);
    ~TfrmMainTenvik2k() override;

    // The record was changed since it was last loaded or saved under a name.
    bool PlikEdytowany = false;
    // Started without a file and not yet saved under a name.
    bool PlikPierwotny = true;
    // Report cursors over the periods and the sub-periods of the current one.
    int iOkresyKursor = 0;
    int iSubOkresyKursor = 0;

    QString CurrFileDataName() const;
    TOkresyCzasowe& Okresy() const;
    TfrmLista* Panel() const { return frmSwiadectwa; }
    TDaneOsoby DaneOsoby() const;

    // Record operations wired to the fields; each reports a failure to the
    // user and returns false with everything as it was. ZapiszZmiany writes
    // the record into the current file unless another window or program has
    // changed that file since it was read here: a record not changed in this
    // window is then left out, a changed one goes over it only after "Tak"
    // to a question (Pytaj) and otherwise into a recovery file, which is
    // named. True when the record is kept somewhere.
    bool ZapiszZmiany(bool Pytaj = true);
    bool WczytajZPliku(const QString& FileName);
    bool ZapiszDoPliku(const QString& FileName);

    // Closes the window without any question (logout, shutdown); the record
    // is still written into the current file, and a scratch record that
    // holds anything also into "Odzyskany_<time>.tvk" beside it.
    void ZamknijBezPytania();
    // SIGTERM, SIGHUP: open dialogs end as cancelled, the window closes
    // without a question and the event loop ends.
    void ZakonczNaSygnal();
    // Closed, or being closed, without a question.
    bool Zakonczony() const { return FBezPytania; }

    // Test seam for the open and save dialogs: given whether it is the save
    // dialog, the starting folder and the proposed name, returns the chosen
    // file or nothing (cancelled). Unset, the real dialogs are shown.
    using TDialogPliku = std::function<std::optional<QString>(bool Zapis, const QString& Folder,
                                                              const QString& Nazwa)>;
    static TDialogPliku DialogPliku;
    // The file "Wczytaj z pliku" opens for the name chosen: a name that
    // exists as it is, ".tvk" added only to a new name without an extension.
    static QString NazwaDoOtwarcia(const QString& Wybrana);

    // Controls, named as the handlers refer to them.
    QMenuBar* mm1 = nullptr;
    // Holds everything below the menu; scrolls when the window is too small.
    QScrollArea* scrTresc = nullptr;
    QAction* mniZapisz = nullptr;  // "Plik" / "Zapisz do pliku..." (Ctrl+S)
    QAction* mniWczytaj = nullptr; // "Plik" / "Wczytaj z pliku..." (Ctrl+O)
    QAction* mniNowy = nullptr;    // "Plik" / "Nowy" (Ctrl+N)
    QLineEdit* edtImie = nullptr;
    QLineEdit* edtNazwisko = nullptr;
    QLineEdit* edtPesel = nullptr;
    QLineEdit* edtIdentyfDodat = nullptr;
    QPushButton* btnZapisz = nullptr;
    QPushButton* btn1 = nullptr;
    QTabWidget* pgcMain = nullptr;
    QWidget* tsStazOgolny = nullptr;
    QWidget* tsPodsumowanie = nullptr;
    // The summary tab's controls exist once the tab has been shown.
    QPlainTextEdit* mmoPodsumowanie = nullptr;
    TPanelStazu* pnlStazu = nullptr;        // as-of day, thresholds, periods table
    TZakladkaOsiCzasu* tsOsCzasu = nullptr; // the tab "Oś czasu"
    TZakladkaDoliczanych* tsDoliczane = nullptr; // the tab "Okresy doliczane"
    TZakladkaWyksztalcenia* tsWyksztalcenie = nullptr; // the tab "Wykształcenie"
    QPushButton* btnDrukuj = nullptr;
    QLabel* lblNazwaPliku = nullptr;
    QLabel* lblPesel = nullptr; // the warning under the PESEL field
    QTimer* tmrPlikEdytowany = nullptr;

    // Event handlers.
    bool ParseParam();
    void btnZapiszClick();
    void btn1Click();
    // "Nowy": the record shown is written back as before opening another
    // file, then an empty scratch record, as after a start without a file.
    void mniNowyClick();
    void tmrPlikEdytowanyTimer();
    void pgcMainChange();
    void mmoPodsumowanieMouseMove();
    void mniZamknij1Click();
    void mniStronaproduktu1Click();
    void mniUstawienia1Click();
    void mniOprogramie1Click();

    // The printed report: loads "rap.fr3", lets the report's own data
    // sources (TRaportStazu) answer the engine and opens "Podgląd wydruku".
    void btnDrukujClick();
    // The preview of the last print while it is open.
    TfrmPodgladWydruku* Podglad() const;

protected:
    void FormCreate() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+PgDown, Ctrl+PgUp) change the tab
    // from whatever control has the focus, before the control sees the key.
    void FormKeyDown(QKeyEvent* event, bool& swallow) override;

private:
    void ZbudujKontrolki();
    // After a change of tab by the keyboard: the focus goes to the first
    // control of the new tab, so that it stays in sight.
    void FokusNaZakladke();
    void ZbudujPodsumowanie();
    void OdswiezWidok();
    void PokazDaneOsoby(const TDaneOsoby& Dane);
    void PokazBlad(const QString& Tekst);
    // Tells the user what loading the current file left out, if anything.
    void ZglosPominiete(const TPominiete& Linie, const TDaneOsoby& Wczytane);
    void ZglosOdzyskane();
    bool NaBrudnopisie() const; // the scratch file is the current file
    bool CosWpisano() const;    // the record shown holds anything
    bool ZapiszAwaryjnie();
    // The record into a new recovery file; named to the user when Powiedz.
    bool ZapiszOdzyskany(bool Powiedz);
    // Offers to keep unsaved typing before the scratch record is left (Potem
    // says for what, "po ..."); false when the user stays.
    bool OpuscBrudnopis(const QString& Potem);
    // A scratch record of an earlier run that holds anything is kept as a
    // recovery file before this run starts on an empty one; its name, if any.
    QString ZachowajBrudnopis();
    // Whether FileName may be opened: a record another Tenvik has open is
    // told and opened only on "Tak".
    bool MoznaOtworzyc(const QString& FileName);
    // The current file's lock, and a word when it cannot be written.
    void PoOtwarciu();
    std::optional<QString> WybierzPlik(bool Zapis, const QString& Nazwa);
    std::optional<QString> PokazDialogPliku(bool Zapis, const QString& Folder,
                                            const QString& Nazwa);
    // Where the open and save dialogs start: the current record's folder,
    // else the folder last chosen, else the user's documents folder.
    QString FolderDialogu() const;
    static QString FolderDokumentow();

    QStringList FParametry;
    QString FCurrFileDataName;
    std::unique_ptr<TPlikRekordu> FPlik;
    std::unique_ptr<TBlokadaRekordu> FBlokada; // of the current file
    TfrmLista* frmSwiadectwa = nullptr;
    bool FBezPytania = false;
    bool FZapisanyPrzyZamknieciu = false;
    QString FOstatniaNazwa; // the save dialog keeps the name it last had
    QStringList FBledySkal; // the scale values last told as unreadable
    QString FOstatniFolder; // the folder of the file last chosen in a dialog
    TRaportStazu& RaportStazu();
    std::unique_ptr<TRaportStazu> FRaportStazu;
    QPointer<TfrmPodgladWydruku> FPodglad;
};

// The single main window while it exists.
extern TfrmMainTenvik2k* frmMainTenvik2k;
// The user settings file "data.ini", open while the main window exists.
extern TIniFile* ConfIni;
