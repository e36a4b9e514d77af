// TfrmAncestor: the base of the main window and the dialogs. It supplies the
// bottom area (OK/Cancel panel and status strip), the window key, the stored
// position and size, the Ctrl+F12 screenshot mail and the cancel question.
#pragma once

#include "framework/CloseQueryEngine.h"
#include "framework/DesignPatterns.Observator.h"
#include "framework/Form.ControlsBorderPainter.Intf.h"
#include "framework/MyApplication.h"

#include <QDialog>
#include <QFlags>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TFIBTransaction;
class TpFIBDataSet;

enum TancVisibleButton
{
    vbOK = 0x1,
    vbCancel = 0x2
};
Q_DECLARE_FLAGS(TancVisibleButtons, TancVisibleButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TancVisibleButtons)

enum TCloseKind
{
    ckUndefined = 0, // nothing clicked yet
    ckOk = 1,        // OK clicked
    ckCancel = 2     // Cancel clicked
};

// Modal results; exec() returns the one the window closed with (mrOk equals
// QDialog::Accepted). Closing by the caption gives mrCancel.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// How a derived window is written:
//
//   class TfrmEdytujDaty : public TfrmAncestor {
//       Q_OBJECT
//   public:
//       explicit TfrmEdytujDaty(QWidget* AOwner = nullptr)
//           : TfrmAncestor(AOwner, "TfrmEdytujDaty", "frmEdytujDaty")
//       {
//           setWindowTitle("Edycja dat");
//           resize(343, 146);                 // client area, bottom area included
//           auto* lay = new QVBoxLayout(ClientArea());
//           ...                               // own controls on ClientArea()
//           FireCreate();                     // last: RestorePos, then FormCreate()
//       }
//       ~TfrmEdytujDaty() override { FireDestroy(); } // only if it overrides FormDestroy
//   protected:
//       void FormCreate() override { TfrmAncestor::FormCreate(); ... }
//   };
//
// - The class name and component name given to the constructor make the
//   window key (they must be the names the position store and help files
//   know, e.g. "TfrmMainTenvik2k" / "frmMainTenvik2k").
// - ClientArea() is an empty widget above the bottom area with no layout;
//   give it one or place children on it. It stretches with the window.
// - A window of fixed size (setFixedSize) keeps its size: RestorePos then
//   applies only the stored position.
// - Event handlers are virtual; an override calls the base handler first.
// - FireCreate() runs the create event once (RestorePos, then FormCreate());
//   if a derived window forgets it, the first show runs it.
// - Modal dialogs: create, exec(), read, delete. btnOK ends the dialog with
//   mrOk; btnClose and the caption's close box with mrCancel. accept() and
//   reject() go the same way (through the close query).
// - The main window is shown non-modally with show(); VisibleButtons(vbCancel).
class TfrmAncestor : public QDialog,
                     public IMessageHook,
                     public IControlsBorderPainter,
                     public IObservable<QWidget>
{
    Q_OBJECT

public:
    explicit TfrmAncestor(QWidget* AOwner = nullptr, const QString& AClassName = "TfrmAncestor",
                          const QString& AName = "frmAncestor");
    // A window that works inside the database transaction `tr` (nullptr: none).
    // It attaches when its create event runs (FireCreate), so that the derived
    // window's datasets exist by then: a save point is set and the window's
    // datasets and queries are bound to `tr`. UstawPrawaDostepu has no effect.
    TfrmAncestor(QWidget* AOwner, TFIBTransaction* tr, bool UstawPrawaDostepu,
                 const QString& AClassName = "TfrmAncestor",
                 const QString& AName = "frmAncestor");
    ~TfrmAncestor() override;

    // The window key: first 12 uppercase hex digits of SHA-1(class name + component name).
    QString NazwaOkna() const { return fNazwaOkna; }
    static QString KluczOkna(const QString& className, const QString& componentName);
    QString ClassName() const { return fClassName; }

    TancVisibleButtons VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TancVisibleButtons value);

    bool EnterToTabPress() const { return fEnterToTabPress; }
    void SetEnterToTabPress(bool value) { fEnterToTabPress = value; }

    TCloseKind CloseKind() const { return fCloseKind; }

    // The close-query rules of this window: the engine's answer, or true while
    // the window has no engine. The base window never asks it itself.
    bool CanCloseForm(bool aShowMsgs);
    // The window's close-query engine, created on first use with the window as
    // its frame painter.
    TCloseQueryControler* CloseQueryControler();

    // Red frames, two pixels wide, drawn on the parent around a control and
    // kept through every repaint of the parent until removed. A framed control
    // that is destroyed leaves the list.
    void AddControlToBorderedList(QWidget* Ctrl) override;
    void RemoveControlFromBorderedList(QWidget* Ctrl) override;
    void ClearBorderedList() override;
    QList<QWidget*> BorderedControls() const;

    // Listeners told each time the window's native window is created (first
    // shown, and again whenever Qt re-creates it), in registration order.
    void RegisterListener(const std::shared_ptr<IObserver<QWidget>>& Listener) override;
    void UnregisterListener(const std::shared_ptr<IObserver<QWidget>>& Listener) override;
    void NotifyListeners() override;

    // Help topics: the menu of btnJakDlaczego built from the window's topic
    // file (one item per section, in file order), and the opening of one topic
    // in its own TfrmJakDlaczego. RobMenu runs once, during construction.
    void RobMenu(const QString& aNazwaOkna);
    void miBrakClick(QAction* Sender);
    // The topic file the menu was built from (empty when there is none).
    QString PlikTematow() const { return fPlikTematow; }

    // Derived windows put their controls here.
    QWidget* ClientArea() const { return fClientArea; }

    // VCL-style modal result: a non-zero value set while the window runs
    // modally closes it (through the close query) once the current handler returns.
    int ModalResult() const { return fModalResult; }
    void SetModalResult(int value);
    // Set when the window closed while shown modally; never cleared.
    bool IsModalForm() const { return fIsModalForm; }
    bool ShownModally() const;

    // The position store "windows.wnp" in PROGRAMDATA_PATH, one section per window key.
    static QString PositionStoreFile();
    void RestorePos();
    void SavePos();
    // Brings the window whole onto the available area (without panels) of
    // the screen it stands on: smaller where it is larger than that area
    // (never below its minimum size), moved where it reaches over an edge.
    // Until the window manager has framed it, a usual frame is assumed.
    void DopasujDoEkranu();

    // Ctrl+F12: the window's screen rectangle as JPEG in TEMP_PATH, offered to
    // the mail program. Public for the demo and tests.
    void SendScreenshot();

    // Database transaction of the window. SetFormTransactions sets the save
    // point "tr_okno_" + key + "_" + tick count and binds the owned datasets
    // and queries; assigning AncFormTransaction only stores the reference. At
    // destruction the save point is released, or rolled back for a window that
    // was closed modally without OK, unless the transaction has ended or
    // changed meanwhile.
    // These members and the transaction constructor are defined in the
    // dbforms library (AncestorTransakcje.cpp): only a program that uses them
    // links the database layer.
    void SetFormTransactions(TFIBTransaction* tr, bool UstawPrawaDostepu);
    TFIBTransaction* AncFormTransaction() const;
    void SetAncFormTransaction(TFIBTransaction* value);
    QString StrSavePoint() const;
    qint64 SavePointTransactionID() const;
    static QString SavePointName(const QString& nazwaOkna, quint32 tickCount);

    // Shows the window modally as the dialog of a new record of ChildDataset
    // (inserted before the window shows, its key read from KeyFieldName) or of
    // the record of ChildDataset whose KeyFieldName equals that of
    // ParentDataset's current record. OK posts; then CommitOrRoolback commits
    // the child's transaction, or else ParentDataset is reopened on the same
    // key. Otherwise the record is cancelled and, with CommitOrRoolback, the
    // transaction rolled back. Database errors raise EFIBError.
    bool ModalAddRecord(TpFIBDataSet* ParentDataset, TpFIBDataSet* ChildDataset,
                        const QString& KeyFieldName, TFIBTransaction* Transaction,
                        bool CommitOrRoolback);
    bool ModalEditRecord(TpFIBDataSet* ParentDataset, TpFIBDataSet* ChildDataset,
                         const QString& KeyFieldName, TFIBTransaction* Transaction,
                         bool CommitOrRoolback);

    int exec() override;
    void done(int r) override;
    void setVisible(bool visible) override;

    // The application-wide hook (nothing to do in the base window yet).
    void MyMessageProc(QObject* target, QEvent* event) override;

    // Inherited controls. btnOK/btnClose carry their modal result in the
    // dynamic property "ModalResult" (mrOk / mrCancel; 0 for none).
    QWidget* _pnlBottomA = nullptr;
    QFrame* _pnlPrzyciskow = nullptr;
    QWidget* _pnlPrzyciskowPrawy = nullptr;
    QWidget* _pnlOKBtn = nullptr;
    QPushButton* btnOK = nullptr;
    QWidget* _pnlCloseBtn = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* _pnlStatusBar = nullptr;
    QLabel* _PanelNazwaOkna = nullptr;
    QToolButton* btnJakDlaczego = nullptr;
    QLabel* _lblSysVerInfo = nullptr;
    QMenu* ppmJakDlaczego = nullptr;
    QAction* miBrak = nullptr;

protected:
    // Runs the create event once: RestorePos, then FormCreate(). Call it last
    // in the constructor of the class that is instantiated.
    void FireCreate();
    // Runs the destroy event once: FormDestroy(). A class that overrides
    // FormDestroy calls it first thing in its destructor.
    void FireDestroy();

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormCloseQuery(bool& CanClose);
    virtual void FormClose();
    virtual void FormDestroy();
    // Key preview: every key typed anywhere in the window, before the control
    // sees it. Set `swallow` to keep it from the control.
    virtual void FormKeyDown(QKeyEvent* event, bool& swallow);
    virtual void FormKeyPress(QKeyEvent* event, bool& swallow);
    virtual void btnOKClick();
    virtual void btnCloseClick();

    // True while a database transaction is attached and active.
    virtual bool AncTransactionActive() const;

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class TKeyPreview;
    friend class TKeyPreview;

    void BuildDesign();
    // Opens the help-topic menu under btnJakDlaczego, its first topic active.
    void OtworzTematy();
    void ButtonClicked(QPushButton* button);
    bool PreviewKey(QKeyEvent* event);
    void PlaceJakDlaczego();

    QString fClassName;
    QString fNazwaOkna;
    bool fIsModalForm = false;
    TancVisibleButtons FVisibleButtons;
    bool FZamknijBezPotwierdzenia = false;
    QPushButton* fCancelButton = nullptr;
    bool fEnterToTabPress = false;
    QPushButton* fOKButton = nullptr;
    IMessageHook* fOldOnMessage = nullptr;
    TCloseKind fCloseKind = ckUndefined;

    QWidget* fClientArea = nullptr;
    TKeyPreview* fKeyPreview = nullptr;

    // Framing: each framed control with its parent, on whose surface the frame
    // is drawn after the parent's own painting.
    class TBorderFilter;
    friend class TBorderFilter;
    struct TBordered
    {
        QPointer<QWidget> control;
        QPointer<QWidget> parent;
        QMetaObject::Connection destroyed;
    };
    void PaintBorderAround(QWidget* Ctrl);
    void PaintControlFrames(QWidget* parent);
    bool BorderEvent(QObject* target, QEvent* event);
    void ForgetBordered(qsizetype index);
    void UpdateBorderFilter(QWidget* widget);
    QList<TBordered> fBorderedControls;
    TBorderFilter* fBorderFilter = nullptr;

    std::unique_ptr<TCloseQueryControler> fCloseQueryControler;
    std::unique_ptr<TObservable<QWidget>> fObservable;
    QString fPlikTematow;
    int fModalResult = mrNone;
    bool fCreated = false;
    bool fDestroyed = false;
    bool fPositionRestored = false;
    bool fInCloseEvent = false;
    // After the first show, until the window manager's frame is known (or a
    // second has passed), the window is fitted again with the real frame.
    bool fDopasujPoRamce = false;

public:
    // The window's database part, made by the members above that attach a
    // transaction (dbforms library). The base window only calls it at its
    // create and destroy events and for the cancel question.
    class TTransakcjaOkna
    {
    public:
        virtual ~TTransakcjaOkna() = default;
        // Create event: attaches the transaction given to the constructor.
        virtual void FormCreate() = 0;
        // Destroy event: releases or rolls back the save point.
        virtual void FormDestroy() = 0;
        // A transaction is attached and active.
        virtual bool Aktywna() const = 0;
    };

private:
    // Database transaction (the bodies are in AncestorTransakcje.cpp).
    TTransakcjaOkna& TransakcjaOkna();
    bool ModalRecordResult(TpFIBDataSet* ParentDataset, TpFIBDataSet* ChildDataset,
                           const QString& KeyFieldName, bool CommitOrRoolback, qint32 key);
    std::unique_ptr<TTransakcjaOkna> fTransakcjaOkna;
};

// Offers one e-mail with one attachment to the desktop's mail program
// (xdg-email). Returns at once; `finished` runs on the user-interface thread
// with true when the mail program took the message. When it did not,
// "Brak programu pocztowego" has been shown first.
void WyslijMaila(const QString& adres, const QString& nazwa, const QString& temat,
                 const QString& tresc, const QString& zalacznik,
                 std::function<void(bool)> finished = {});
