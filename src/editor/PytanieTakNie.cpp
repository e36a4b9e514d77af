// The Yes/No question of the period list panel.
#include "editor/PytanieTakNie.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
// Questions are logged, then answered from a queue of preset answers or, once that is empty, by a
// modal box; both lists are shared process-wide.
QList<bool> gOdpowiedzi;
QStringList gDziennik;
} // namespace

namespace PytanieTakNie {

bool Zapytaj(QWidget* parent, const QString& tekst)
{
    gDziennik << tekst;
    if (!gOdpowiedzi.isEmpty())
        return gOdpowiedzi.takeFirst();

    QMessageBox box(QMessageBox::Question, QStringLiteral("Uwaga"), tekst, QMessageBox::NoButton,
                    parent);
    QPushButton* tak = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
    QPushButton* nie = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    box.setDefaultButton(tak);
    // Makes Esc and the close box report this button as clicked, so the comparison below yields
    // false.
    box.setEscapeButton(nie);
    box.exec();
    return box.clickedButton() != nie;
}

void ZaprogramujOdpowiedzi(const QList<bool>& odpowiedzi)
{
    // Replaces the queue, dropping unused answers; an empty list brings the box back.
    gOdpowiedzi = odpowiedzi;
}

int PozostaleOdpowiedzi()
{
    return int(gOdpowiedzi.size());
}

QStringList ZadanePytania()
{
    return gDziennik;
}

void WyczyscDziennik()
{
    gDziennik.clear();
}

} // namespace PytanieTakNie
