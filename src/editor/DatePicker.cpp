// A date picker "dd-MM-yyyy" that takes a typed date digit by digit.
#include "editor/DatePicker.h"

#include "model/Daty.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>
#include <utility>

namespace {

std::optional<QDate> NaDate(const QString& tekst)
{
    const std::optional<TDzien> dzien = Daty::Parsuj(tekst);
    if (!dzien)
        return std::nullopt;
    const Daty::TDataCywilna d = Daty::Rozkoduj(*dzien);
    return QDate(int(d.rok), d.miesiac, d.dzien);
}

bool Cyfra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TDatePicker::TDatePicker(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(Daty::Wzorzec.toString());
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

void TDatePicker::ZaznaczPoczatek()
{
    ZaznaczOd(0);
    fNieWejscie = true;
}

bool TDatePicker::eventFilter(QObject* obiekt, QEvent* e)
{
    // The first click into a field the window focused is entering it.
    if (obiekt == lineEdit() && e->type() == QEvent::MouseButtonPress &&
        std::exchange(fNieWejscie, false) && hasFocus())
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && !fPrzedWpisaniem)
                ZaznaczOd(0);
        });
    return QDateEdit::eventFilter(obiekt, e);
}

void TDatePicker::keyPressEvent(QKeyEvent* e)
{
    fNieWejscie = false;
    const QString tekst = e->text();
    const Qt::KeyboardModifiers inne =
        e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (tekst.size() == 1 && Cyfra(tekst[0]) && inne == Qt::NoModifier && !isReadOnly()) {
        WpiszCyfre(tekst[0]);
        e->accept();
        return;
    }
    // Ctrl+PgUp and Ctrl+PgDown belong to the window (they change tabs), not
    // to the spin box's step of ten days.
    if ((e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) &&
        (e->modifiers() & Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // A refused date ends Enter here: passed on, it would add or confirm
    // the earlier date that is back in the field, which nobody typed.
    if (enter && !ZakonczWpisywanie()) {
        e->accept();
        return;
    }
    QDateEdit::keyPressEvent(e);
    // Another key (Backspace, an arrow) may have changed the text or put a
    // date back: what is unfinished is read from the text as it now stands.
    if (fPrzedWpisaniem)
        fNiedokonczona = !Dozwolona(lineEdit()->displayText());
}

bool TDatePicker::Dozwolona(const QString& tekst) const
{
    const std::optional<QDate> data = NaDate(tekst);
    return data && *data >= minimumDate() && *data <= maximumDate();
}

void TDatePicker::focusInEvent(QFocusEvent* e)
{
    QDateEdit::focusInEvent(e);
    // Entered by a click: typing starts at the first digit, as after Tab,
    // whatever place of the text was hit. Queued, so that it comes after the
    // click has placed the caret; a later click inside the field moves the
    // caret as usual.
    if (e->reason() == Qt::MouseFocusReason) {
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && !lineEdit()->hasSelectedText())
                ZaznaczOd(0);
        });
    }
}

void TDatePicker::focusOutEvent(QFocusEvent* e)
{
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        fNieWejscie = false;
    // Leaving the window or opening the calendar is not leaving the field.
    const bool opuszcza =
        e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (opuszcza)
        ZakonczWpisywanie();
    QDateEdit::focusOutEvent(e);
}

bool TDatePicker::focusNextPrevChild(bool next)
{
    // The base class walks day, month and year on Tab: a date typed after
    // Tab would then land in the middle of this one.
    return QWidget::focusNextPrevChild(next);
}

bool TDatePicker::Zatwierdz()
{
    return ZakonczWpisywanie();
}

void TDatePicker::WpiszCyfre(QChar cyfra)
{
    QLineEdit* pole = lineEdit();
    QString tekst = pole->displayText();
    int poz = pole->hasSelectedText() ? pole->selectionStart() : pole->cursorPosition();
    while (poz < tekst.size() && !Cyfra(tekst[poz]))
        ++poz;
    if (poz >= tekst.size())
        return; // past the last digit: nothing left to overwrite
    if (!fPrzedWpisaniem)
        fPrzedWpisaniem = date();
    tekst[poz] = cyfra;
    ++poz;

    // Neither the spin box nor its validator may read the text as it goes:
    // they would put the last allowed date back, or trim a day of 31 in a
    // 30-day month, at every unfinished step.
    {
        const QSignalBlocker cicho(pole);
        const QValidator* walidator = pole->validator();
        pole->setValidator(nullptr);
        pole->setText(tekst);
        pole->setValidator(walidator);
    }
    fNiedokonczona = !Dozwolona(tekst);
    if (!fNiedokonczona)
        setDate(*NaDate(tekst));
    ZaznaczOd(poz);
}

void TDatePicker::ZaznaczOd(int poz)
{
    // One character selected at the caret, so that the next digit overwrites it.
    QLineEdit* pole = lineEdit();
    const QString tekst = pole->displayText();
    while (poz < tekst.size() && !Cyfra(tekst[poz]))
        ++poz;
    const QSignalBlocker cicho(pole);
    if (poz < tekst.size())
        pole->setSelection(poz, 1);
    else
        pole->setCursorPosition(int(tekst.size()));
}

bool TDatePicker::ZakonczWpisywanie()
{
    const std::optional<QDate> przed = std::exchange(fPrzedWpisaniem, std::nullopt);
    if (!fNiedokonczona)
        return true;
    const QString wpisany = lineEdit()->displayText();
    // A date that is not one, or lies beyond the limits, is refused: the
    // picker goes back to the date it held before the typing began.
    fNiedokonczona = false;
    QApplication::beep();
    if (przed)
        setDate(*przed);
    QLineEdit* pole = lineEdit();
    {
        const QSignalBlocker cicho(pole);
        pole->setText(textFromDateTime(dateTime()));
    }
    emit Odrzucona(wpisany);
    return false;
}

QString PowodOdrzuconejDaty(const QString& Wpisany, const QString& Pole, TDzien Min, TDzien Max)
{
    if (!Daty::Parsuj(Wpisany.trimmed()))
        return QStringLiteral(
                   "Nie przyjęto %1: w polu „%2” nie ma prawidłowej daty (dzień-miesiąc-rok, "
                   "na przykład 28-02-2010).")
            .arg(Wpisany.trimmed(), Pole);
    const bool bezDolnej = Min <= Daty::DzienMin;
    const bool bezGornej = Max >= Daty::DzienMax;
    const QString min = Daty::Formatuj(Min);
    const QString max = Daty::Formatuj(Max);
    const QString zakres = bezDolnej && !bezGornej   ? QStringLiteral("najpóźniej %1").arg(max)
                           : bezGornej && !bezDolnej ? QStringLiteral("najwcześniej %1").arg(min)
                                                     : QStringLiteral("od %1 do %2").arg(min, max);
    return QStringLiteral("Nie przyjęto %1: „%2” musi być datą %3.").arg(Wpisany, Pole, zakres);
}
