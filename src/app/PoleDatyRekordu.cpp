#include "app/PoleDatyRekordu.h"

#include "editor/DatePicker.h"
#include "editor/EdytujDaty.h"
#include "model/Daty.h"

#include <QLabel>
#include <QPalette>

namespace {

// The field's name as its label shows it, without the Alt letter's mark.
QString Etykieta(const QWidget* Pole)
{
    for (const QLabel* l : Pole->parentWidget()->findChildren<QLabel*>()) {
        if (l->buddy() == Pole) {
            QString tekst = l->text().remove(u'&').trimmed();
            if (tekst.endsWith(u':'))
                tekst.chop(1);
            return tekst;
        }
    }
    return QStringLiteral("Data");
}

} // namespace

TDatePicker* NowePoleDaty(QWidget* Rodzic, const QString& Nazwa,
                          std::function<void(const QString& Powod)> PokazBlad)
{
    auto* p = new TDatePicker(Rodzic);
    p->setObjectName(Nazwa);
    p->setDateRange(TfrmEdytujDaty::NaDate(Daty::DzienMin), TfrmEdytujDaty::NaDate(Daty::DzienMax));
    p->setDate(TfrmEdytujDaty::NaDate(Daty::Dzisiaj()));
    QObject::connect(p, &TDatePicker::Odrzucona, p,
                     [p, PokazBlad = std::move(PokazBlad)](const QString& wpisany) {
                         PokazBlad(PowodOdrzuconejDaty(wpisany, Etykieta(p),
                                                       TfrmEdytujDaty::ZDaty(p->minimumDate()),
                                                       TfrmEdytujDaty::ZDaty(p->maximumDate())));
                     });
    return p;
}

QLabel* NowaEtykietaBledu(QWidget* Rodzic, const QString& Nazwa)
{
    auto* l = new QLabel(Rodzic);
    l->setObjectName(Nazwa);
    l->setWordWrap(true);
    QPalette czerwony = l->palette();
    czerwony.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    l->setPalette(czerwony);
    l->hide();
    return l;
}
