// The period edit dialog: corrects the dates of one period and the kind of a sub-period.
#pragma once

#include "editor/DatePicker.h"
#include "framework/Ancestor.h"
#include "model/Daty.h"

#include <QIcon>
#include <QList>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QWidget;
class TOkresyCzasowe;

class TfrmEdytujDaty : public TfrmAncestor
{
    Q_OBJECT
public:
    explicit TfrmEdytujDaty(QWidget* AOwner = nullptr);

    // Set by the caller before the dialog shows; dtOd and dtDo then follow the pickers.
    TDateTime dtMin = Daty::DzienMin; // earliest allowed date-from
    TDateTime dtMax = Daty::DzienMax; // latest allowed date-to
    TDateTime dtOd = 0;
    TDateTime dtDo = 0;
    // Sub-periods of the edited period, or null; not owned.
    TOkresyCzasowe* OkresyCzasowe = nullptr;
    // For a sub-period, the days of its employment period, which a date
    // typed beyond is refused naming; none for an employment period.
    std::optional<std::pair<TDzien, TDzien>> OkresNadrzedny;

    // Gives the kind list the pictures of the caller's image list (index 1..3).
    void UstawObrazki(const QList<QIcon>& obrazki);

    // Day number <-> the pickers' calendar date.
    static QDate NaDate(TDzien dzien);
    static TDzien ZDaty(const QDate& data);

    QLabel* lblOkresy = nullptr;
    QLabel* lbl1 = nullptr;
    TDatePicker* dtpOd = nullptr;
    QLabel* Label1 = nullptr;
    TDatePicker* dtpDo = nullptr;
    QLabel* lblBlad = nullptr;
    QWidget* pnlOkres = nullptr;
    QLabel* lbl2 = nullptr;
    QComboBox* icbbStatusEd = nullptr;

    void dtpChange(QDateEdit* Sender);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;

private:
    bool DatyPoprawne() const;
    // The first and last day the sub-periods cover (either end of each), or
    // nothing without sub-periods.
    std::optional<std::pair<TDzien, TDzien>> ZakresPodokresow() const;
    void PokazPoprawnosc();
    void Odrzucona(TDatePicker* picker, const QString& wpisany);
    QString PowodOdrzucenia(TDatePicker* picker, const QString& wpisany) const;

    // Why the last typed date was refused; shown until a date changes.
    QString fPowodOdrzucenia;
    // A date was refused on the way to OK (the click that left the field):
    // that OK does not close, so the reason is seen before anything is kept.
    bool fOdrzuconaPrzedOK = false;
};
