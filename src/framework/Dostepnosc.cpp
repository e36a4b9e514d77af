// Reason lines as alerts tied to their fields.
#include "framework/Dostepnosc.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QLabel>
#include <QPointer>

namespace Dostepnosc {

namespace {

constexpr const char* kAlert = "TenvikPowod";
constexpr const char* kOknoGlowne = "TenvikOknoGlowne";

// A reason line: an alert, named by its text.
class TAlert : public QAccessibleWidget
{
public:
    explicit TAlert(QWidget* w) : QAccessibleWidget(w, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Fabryka(const QString& klasa, QObject* obiekt)
{
    Q_UNUSED(klasa);
    if (obiekt == nullptr || !obiekt->isWidgetType())
        return nullptr;
    if (obiekt->property(kAlert).toBool() && qobject_cast<QLabel*>(obiekt))
        return new TAlert(static_cast<QWidget*>(obiekt));
    if (obiekt->property(kOknoGlowne).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(obiekt), QAccessible::Window);
    return nullptr;
}

void ZainstalujFabryke()
{
    static const bool zainstalowana = [] {
        QAccessible::installFactory(Fabryka);
        return true;
    }();
    Q_UNUSED(zainstalowana);
}

class TPowod : public QObject
{
public:
    TPowod(QLabel* etykieta, const QList<QWidget*>& pola) : QObject(etykieta), fEtykieta(etykieta)
    {
        for (QWidget* p : pola)
            fPola.append(p);
        etykieta->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == fEtykieta &&
            (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::Paint))
            Odswiez();
        return false;
    }

private:
    void Odswiez()
    {
        const QString tekst = fEtykieta->isVisible() ? fEtykieta->text() : QString();
        if (tekst == fOgloszony)
            return;
        fOgloszony = tekst;
        for (const QPointer<QWidget>& p : std::as_const(fPola)) {
            if (p)
                p->setAccessibleDescription(tekst);
        }
        if (tekst.isEmpty())
            return;
        QAccessibleEvent zmiana(fEtykieta, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&zmiana);
        QAccessibleEvent alert(fEtykieta, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

    QLabel* fEtykieta;
    QList<QPointer<QWidget>> fPola;
    QString fOgloszony;
};

// The green ring, drawn over the control's edge by a child of its own that
// shows only while the control has the focus and lets the mouse through.
class TRamkaFokusu : public QWidget
{
public:
    explicit TRamkaFokusu(QWidget* pole) : QWidget(pole), fPole(pole)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        pole->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != fPole)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            setGeometry(fPole->rect());
            raise();
            show();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(fPole->rect());
            break;
        default:
            break;
        }
        return false;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(0x1f, 0x7a, 0x2c), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QWidget* fPole;
};

} // namespace

void OknoGlowne(QWidget* Okno)
{
    ZainstalujFabryke();
    Okno->setProperty(kOknoGlowne, true);
}

void RamkaFokusu(QWidget* Pole)
{
    new TRamkaFokusu(Pole);
}

void PowodDlaPol(QLabel* Etykieta, const QList<QWidget*>& Pola)
{
    ZainstalujFabryke();
    Etykieta->setProperty(kAlert, true);
    new TPowod(Etykieta, Pola);
}

} // namespace Dostepnosc
