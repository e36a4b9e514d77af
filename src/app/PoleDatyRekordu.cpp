#include "app/PoleDatyRekordu.h"

#include "editor/DatePicker.h"
#include "editor/EdytujDaty.h"
#include "model/Daty.h"

#include <QLabel>
#include <QPalette>

TDatePicker* NowePoleDaty(QWidget* Rodzic, const QString& Nazwa,
                          std::function<void(const QString& Powod)> PokazBlad)
{
    auto* p = new TDatePicker(Rodzic);
    p->setObjectName(Nazwa);
    p->setDateRange(TfrmEdytujDaty::NaDate(Daty::DzienMin), TfrmEdytujDaty::NaDate(Daty::DzienMax));
    p->setDate(TfrmEdytujDaty::NaDate(Daty::Dzisiaj()));
    QObject::connect(p, &TDatePicker::Odrzucona, p,
                     [PokazBlad = std::move(PokazBlad)](const QString& wpisany) {
                         PokazBlad(QStringLiteral("Nie przyjęto %1: to nie jest data z zakresu %2 – %3.")
                                       .arg(wpisany, Daty::Formatuj(Daty::DzienMin),
                                            Daty::Formatuj(Daty::DzienMax)));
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
