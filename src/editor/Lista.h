// The period list panel: periods are typed, listed, corrected and deleted here.
#pragma once

#include "model/Daty.h"

#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class TMaskEdit;
class TOkresyCzasowe;
class TOkresyTree;

class TfrmLista : public QWidget
{
    Q_OBJECT
public:
    // CreateFrm: SubOkresy true makes the main list (employment periods that may
    // hold sub-periods), false a sub-period list. The mode never changes.
    TfrmLista(QWidget* AOwner, bool SubOkresy);
    static TfrmLista* CreateFrm(QWidget* AOwner, bool SubOkresy);
    ~TfrmLista() override;

    // Called each time a panel changes its collection. The main window sets it
    // (to raise its PlikEdytowany) and clears it when it goes away.
    static std::function<void()> PlikEdytowanyHook;

    // The panel's collection, attached to its tree and owned by the panel.
    TOkresyCzasowe& Okresy() const { return *FOkresy; }

    // Fills the kind list anew from the settings (done once at creation).
    void WczytajRodzaje();

    // Controls, named as the handlers refer to them.
    TOkresyTree* tv = nullptr;
    QPushButton* btnEdytuj = nullptr;
    QPushButton* btnUsun = nullptr;
    QPushButton* btnUsunWszystkie = nullptr;
    QPushButton* btnOkresy = nullptr;
    QComboBox* icbbStatus = nullptr;
    TMaskEdit* medtOd = nullptr;
    QFrame* pnlWarning = nullptr;
    QLabel* imgWarning = nullptr;
    QLabel* lblPowod = nullptr; // why the last period was refused, while it blinks
    TMaskEdit* medtDo = nullptr;
    QPushButton* btnDodaj = nullptr;
    QList<QIcon> ilIkonki;
    QTimer* tmr1 = nullptr;
    // Ticks of tmr1 (500 ms) the picture blinks for after a refusal.
    static constexpr int kMigniecia = 10;

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void btnDodajClick();
    void btnEdytujClick();
    void btnUsunClick();
    void btnUsunWszystkieClick();
    void btnOkresyClick();
    void meDataEnter(TMaskEdit* Sender);
    void meDataExit(TMaskEdit* Sender);
    bool medtOd_KeyPress(QKeyEvent* Key);
    bool medtDo_KeyPress(QKeyEvent* Key);
    void tmr1Timer();
    void tv_Click();
    void tv_Collapsing(QTreeWidgetItem* Node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ZbudujKontrolki();
    // Validates a date field as on exit; the date it holds, if it holds one.
    std::optional<TDzien> SprawdzDate(TMaskEdit* pole);
    void UruchomOstrzezenie(const QString& Powod);
    QString PowodOdmowy(TDzien Od, TDzien Do) const;
    std::optional<std::pair<TDzien, TDzien>> GranicePodokresow() const;
    void ZatrzymajOstrzezenie();
    void OznaczZmiane();
    // The top-level node selected in the tree and its position, or -1.
    int ZaznaczonyOkres() const;
    void ZaznaczOkres(int Index);

    const bool FSubOkresy;
    std::unique_ptr<TOkresyCzasowe> FOkresy;
    bool FPokazany = false;
    int FMigniecia = 0;
};

class TfrmEdytujDaty;
class TfrmDatyZawarte;
// The period edit dialog and the contained-periods window while they are open.
extern TfrmEdytujDaty* frmEdytujDaty;
extern TfrmDatyZawarte* frmDatyZawarte;
