// Reading and writing the extra lines of a record.
#include "model/OkresyDoliczane.h"

#include "model/IIniStore.h"

namespace {

const QString kPlatnik = QStringLiteral("Platnik");
const QString kDokument = QStringLiteral("Dokument");
const QString kUwagi = QStringLiteral("Uwagi");
const QString kPrzedlozono = QStringLiteral("Przedlozono");

bool Liczba(QStringView tekst, int& wynik)
{
    if (tekst.isEmpty() || tekst.size() > 9)
        return false;
    int v = 0;
    for (QChar c : tekst) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    wynik = v;
    return true;
}

// Why a details section's "Przedlozono" value is refused.
QString PowodPrzedlozenia()
{
    return QStringLiteral("dzień przedłożenia dokumentu nie jest dniem z zakresu dat rekordu");
}

QString SekcjaSzczegolow(int Indeks)
{
    return OkresyDoliczane::Sekcja + QString::number(Indeks);
}

} // namespace

namespace OkresyDoliczane {

std::vector<TOkresDoliczany> Wczytaj(const IIniStore& Ini, TDzien Min, TDzien Max,
                                     std::vector<TOdrzucona>& Odrzucone,
                                     std::vector<bool>* Przyjete)
{
    std::vector<TOkresDoliczany> wynik;
    if (Przyjete)
        Przyjete->clear();
    if (!Ini.SectionExists(Sekcja))
        return wynik;
    // Count says how many lines were written; a missing one is reported.
    bool liczbaDobra = false;
    const int zapisane = Ini.ReadString(Sekcja, QStringLiteral("Count"), QString()).toInt(&liczbaDobra);
    int k = 0;
    for (;; ++k) {
        const QString klucz = Sekcja + QString::number(k);
        const QString wartosc = Ini.ReadString(Sekcja, klucz, QString());
        if (wartosc.isEmpty())
            break;
        TOkresDoliczany o;
        if (const std::optional<QString> powod = Powod(wartosc, Min, Max, o)) {
            Odrzucone.push_back({klucz, wartosc, *powod});
            if (Przyjete)
                Przyjete->push_back(false);
            continue;
        }
        if (Przyjete)
            Przyjete->push_back(true);
        const QString szczegoly = SekcjaSzczegolow(k);
        if (Ini.SectionExists(szczegoly)) {
            o.Platnik = Ini.ReadString(szczegoly, kPlatnik, QString());
            o.Dokument = Ini.ReadString(szczegoly, kDokument, QString());
            o.Uwagi = Ini.ReadString(szczegoly, kUwagi, QString());
            const QString przedlozono = Ini.ReadString(szczegoly, kPrzedlozono, QString());
            int dzien = 0;
            if (przedlozono.isEmpty())
                ;
            else if (Liczba(przedlozono, dzien) && TDzien(dzien) >= Min && TDzien(dzien) <= Max)
                o.Przedlozono = TDzien(dzien);
            else
                Odrzucone.push_back({kPrzedlozono, przedlozono, PowodPrzedlozenia(), szczegoly});
        }
        wynik.push_back(std::move(o));
    }
    // Only the first missing line is told: a count read from a file must not
    // decide how much is done (a hand-edited Count=2000000000).
    if (liczbaDobra && zapisane > k) {
        TOkresDoliczany o;
        Odrzucone.push_back(
            {Sekcja + QString::number(k), QString(), *Powod(QString(), Min, Max, o)});
    }
    return wynik;
}

std::optional<QString> Powod(const QString& Wartosc, TDzien Min, TDzien Max,
                             TOkresDoliczany& Okres)
{
    if (Wartosc.isEmpty())
        return QStringLiteral("brak tej linii, choć „Count” ją zapowiada");
    const QList<QStringView> pola = QStringView(Wartosc).split(u';');
    int od = 0, doo = 0, rodzaj = 0;
    if (pola.size() != 3 || !Liczba(pola[0], od) || !Liczba(pola[1], doo) ||
        !Liczba(pola[2], rodzaj))
        return QStringLiteral("to nie są trzy liczby „od;do;rodzaj”");
    if (rodzaj < 1 || rodzaj > 5)
        return QStringLiteral("nieznany rodzaj okresu %1").arg(rodzaj);
    if (od > doo)
        return QStringLiteral("data początkowa jest późniejsza niż data końcowa");
    if (TDzien(od) < Min || TDzien(doo) > Max)
        return QStringLiteral("daty poza dozwolonym zakresem");
    Okres.Od = TDzien(od);
    Okres.Do = TDzien(doo);
    Okres.Rodzaj = rodzaj;
    return std::nullopt;
}

void Zapisz(IIniStore& Ini, const std::vector<TOkresDoliczany>& Okresy)
{
    TIniUpdate zmiana(Ini);
    Ini.EraseSections(SekcjaDoliczanych);
    if (!Okresy.empty()) {
        Ini.WriteString(Sekcja, QStringLiteral("Count"), QString::number(Okresy.size()));
        for (std::size_t i = 0; i < Okresy.size(); ++i)
            Ini.WriteString(Sekcja, Sekcja + QString::number(i), Linia(Okresy[i]));
        for (std::size_t i = 0; i < Okresy.size(); ++i) {
            const TOkresDoliczany& o = Okresy[i];
            const QString szczegoly = SekcjaSzczegolow(int(i));
            if (!o.Platnik.isEmpty())
                Ini.WriteString(szczegoly, kPlatnik, o.Platnik);
            if (!o.Dokument.isEmpty())
                Ini.WriteString(szczegoly, kDokument, o.Dokument);
            if (!o.Uwagi.isEmpty())
                Ini.WriteString(szczegoly, kUwagi, o.Uwagi);
            if (o.Przedlozono)
                Ini.WriteString(szczegoly, kPrzedlozono, QString::number(*o.Przedlozono));
        }
    }
    zmiana.Commit();
}

QString Linia(const TOkresDoliczany& Okres)
{
    return QStringLiteral("%1;%2;%3").arg(Okres.Od).arg(Okres.Do).arg(Okres.Rodzaj);
}

const QStringList& KluczeSzczegolow()
{
    static const QStringList klucze{kPlatnik, kDokument, kUwagi, kPrzedlozono};
    return klucze;
}

int IndeksSekcji(const QString& Nazwa)
{
    if (!Nazwa.startsWith(Sekcja, Qt::CaseInsensitive))
        return -1;
    const QStringView reszta = QStringView(Nazwa).mid(Sekcja.size());
    int indeks = 0;
    if (!Liczba(reszta, indeks) || (reszta.size() > 1 && reszta.front() == u'0'))
        return -1;
    return indeks;
}

bool SekcjaDoliczanych(const QString& Nazwa)
{
    if (!Nazwa.startsWith(Sekcja, Qt::CaseInsensitive))
        return false;
    const QStringView reszta = QStringView(Nazwa).mid(Sekcja.size());
    int indeks = 0;
    return reszta.isEmpty() || Liczba(reszta, indeks);
}

} // namespace OkresyDoliczane
