// The tab "Wykształcenie": the person's highest completed school, whose
// years count towards the leave seniority.
#pragma once

#include "model/Wyksztalcenie.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TDatePicker;

class TZakladkaWyksztalcenia : public QWidget
{
    Q_OBJECT
public:
    explicit TZakladkaWyksztalcenia(QWidget* parent = nullptr);

    // The school of the record (or none); the fields show it.
    void Ustaw(const std::optional<TWyksztalcenie>& Szkola);
    const std::optional<TWyksztalcenie>& Szkola() const { return FSzkola; }

    // Takes the school the fields describe; false (and the reason shown)
    // when they do not make one.
    bool Zatwierdz();
    // The record has no school from now on; the fields keep what they show,
    // so that "Zatwierdź" puts it back.
    void Usun();

    QComboBox* cbPoziom = nullptr;
    TDatePicker* dtpOd = nullptr;
    TDatePicker* dtpDo = nullptr;
    QSpinBox* spnLata = nullptr;
    QPushButton* btnZatwierdz = nullptr;
    QPushButton* btnUsun = nullptr;
    QLabel* lblStan = nullptr;
    QLabel* lblBlad = nullptr;

signals:
    // The school was taken or removed.
    void Zmieniono();

protected:
    // Enter in a field takes the school ("Zatwierdź").
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PoziomZmieniony();
    void PokazStan();
    void PokazBlad(const QString& Powod);

    std::optional<TWyksztalcenie> FSzkola;
};
