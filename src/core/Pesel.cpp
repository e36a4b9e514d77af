// The PESEL check: eleven digits, the last one the check digit of the ten
// before it (weights 1, 3, 7, 9 repeated).
#include "core/Pesel.h"

std::optional<QString> OstrzezeniePesel(const QString& Pesel)
{
    if (Pesel.isEmpty())
        return std::nullopt;
    bool cyfry = true;
    for (const QChar c : Pesel)
        cyfry = cyfry && c >= u'0' && c <= u'9';
    if (!cyfry)
        return QStringLiteral("PESEL powinien składać się z 11 cyfr, bez innych znaków.");
    if (Pesel.size() != 11)
        return QStringLiteral("PESEL powinien mieć 11 cyfr, a ma ich %1.").arg(Pesel.size());
    static constexpr int kWagi[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += kWagi[i] * (Pesel[i].unicode() - u'0');
    const int kontrolna = (10 - suma % 10) % 10;
    if (Pesel[10].unicode() - u'0' != kontrolna)
        return QStringLiteral("Cyfra kontrolna numeru PESEL się nie zgadza: sprawdź numer.");
    return std::nullopt;
}
