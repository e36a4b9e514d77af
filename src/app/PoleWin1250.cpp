// The Windows-1250 filter of text fields.
#include "app/PoleWin1250.h"

#include "platform/Win1250.h"

#include <QLineEdit>
#include <QToolTip>

TPoleWin1250::TPoleWin1250(QLineEdit* pole) : QValidator(pole), FPole(pole) {}

QValidator::State TPoleWin1250::validate(QString& input, int& pos) const
{
    // A cursor behind the cut moves back with the text, but not past the cut: removing 2 units at
    // 3 with the cursor at 4 gives max(3, 2) = 3.
    const auto usun = [&](qsizetype i, qsizetype dl) {
        input.remove(i, dl);
        if (pos > i)
            pos = int(std::max<qsizetype>(i, pos - dl));
    };
    // Goes backwards, so a removal does not shift the positions still to be visited.
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        const char16_t c = input[i].unicode();
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == 0)
            usun(i, 1);
    }
    qsizetype zly = Win1250::FindUnencodable(input);
    if (zly < 0)
        return Acceptable;
    // Taken before the loop deletes the character; the tooltip names just this first one.
    const QString opis = Win1250::DescribeCharacter(input, zly);
    while (zly >= 0) {
        // A surrogate pair goes as a whole, or half a character would stay behind.
        usun(zly, input[zly].isHighSurrogate() && zly + 1 < input.size() ? 2 : 1);
        zly = Win1250::FindUnencodable(input);
    }
    if (FPole->isVisible()) {
        QToolTip::showText(FPole->mapToGlobal(QPoint(0, FPole->height())),
                           QStringLiteral("Znak %1 nie może być zapisany w pliku stażu pracy "
                                          "(kodowanie Windows-1250), więc został pominięty.")
                               .arg(opis),
                           FPole);
    }
    // Input is repaired in place, not refused, so a paste keeps its remaining characters.
    return Acceptable;
}

void TPoleWin1250::Zaloz(QLineEdit* pole)
{
    pole->setValidator(new TPoleWin1250(pole));
}
