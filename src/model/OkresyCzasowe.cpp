// The period collection: ordered insert, copies, repainting, file form, totals.
#include "model/OkresyCzasowe.h"

#include "model/IIniStore.h"
#include "model/IOkresyTree.h"
#include "model/RekordStazu.h"
#include "model/StazPracy.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <iterator>
#include <stdexcept>

// Entries kept in blocks of a few hundred, so that an insert or delete in the
// middle moves one block; an index is found by binary search over the block
// starts and a date over the first date-from of each block, both kept with
// the blocks in one array (a small collection, one block, costs two
// allocations).
struct TOkresyCzasowe::TMagazyn::TBlok
{
    std::vector<TOkres> wpisy;
    int poczatek;      // index of the block's first entry
    TDzien pierwszyOd; // date-from of the block's first entry
};

namespace {
constexpr std::size_t Blok = 512;
}

TOkresyCzasowe::TMagazyn::TMagazyn() = default;
TOkresyCzasowe::TMagazyn::~TMagazyn() = default;

TOkresyCzasowe::TOkres& TOkresyCzasowe::TMagazyn::Wpis(int i)
{
    const auto [b, o] = Znajdz(i);
    return bloki[b].wpisy[o];
}

const TOkresyCzasowe::TOkres& TOkresyCzasowe::TMagazyn::Wpis(int i) const
{
    const auto [b, o] = Znajdz(i);
    return bloki[b].wpisy[o];
}

void TOkresyCzasowe::TMagazyn::Wstaw(int i, TOkres&& wpis)
{
    if (bloki.empty())
        DodajBlok(0, {}, 0);
    std::size_t b, o;
    if (i == n) {
        // Appending keeps blocks full instead of leaving halves behind.
        if (bloki.back().wpisy.size() >= 2 * Blok)
            DodajBlok(bloki.size(), {}, n);
        b = bloki.size() - 1;
        o = bloki[b].wpisy.size();
    } else {
        std::tie(b, o) = Znajdz(i);
    }
    auto& blok = bloki[b];
    blok.wpisy.insert(blok.wpisy.begin() + std::ptrdiff_t(o), std::move(wpis));
    blok.pierwszyOd = blok.wpisy.front().DataOd;
    ++n;
    for (std::size_t k = b + 1; k < bloki.size(); ++k)
        ++bloki[k].poczatek;
    if (blok.wpisy.size() > 2 * Blok)
        Podziel(b);
}

void TOkresyCzasowe::TMagazyn::Usun(int i)
{
    const auto [b, o] = Znajdz(i);
    auto& blok = bloki[b];
    blok.wpisy.erase(blok.wpisy.begin() + std::ptrdiff_t(o));
    --n;
    for (std::size_t k = b + 1; k < bloki.size(); ++k)
        --bloki[k].poczatek;
    if (!blok.wpisy.empty())
        blok.pierwszyOd = blok.wpisy.front().DataOd;
    else if (bloki.size() > 1)
        bloki.erase(bloki.begin() + std::ptrdiff_t(b));
}

// To be called after an entry's date-from was changed in place.
void TOkresyCzasowe::TMagazyn::DataOdZmieniona(int i)
{
    const auto [b, o] = Znajdz(i);
    if (o == 0)
        bloki[b].pierwszyOd = bloki[b].wpisy.front().DataOd;
}

void TOkresyCzasowe::TMagazyn::Wyczysc()
{
    bloki.clear();
    n = 0;
}

// Index of the first entry whose date-from is not earlier than od; valid
// while the entries stand in ascending order of date-from.
int TOkresyCzasowe::TMagazyn::PierwszyOd(TDzien od) const
{
    if (n == 0)
        return 0;
    const auto it = std::upper_bound(bloki.begin(), bloki.end(), od,
                                     [](TDzien d, const TBlok& b) { return d < b.pierwszyOd; });
    const std::size_t b = it == bloki.begin() ? 0 : std::size_t(it - bloki.begin()) - 1;
    const auto& wpisy = bloki[b].wpisy;
    const auto w = std::partition_point(wpisy.begin(), wpisy.end(),
                                        [od](const TOkres& e) { return e.DataOd < od; });
    return bloki[b].poczatek + int(w - wpisy.begin());
}

template <class F> void TOkresyCzasowe::TMagazyn::KazdyWpis(F f) const
{
    for (const auto& b : bloki)
        for (const auto& e : b.wpisy)
            f(e);
}

// The date-from of the first entry and the date-to of the last; false when
// empty.
bool TOkresyCzasowe::TMagazyn::Skrajne(TDzien& pierwszyOd, TDzien& ostatniDo) const
{
    if (n == 0)
        return false;
    pierwszyOd = bloki.front().wpisy.front().DataOd;
    ostatniDo = bloki.back().wpisy.back().DataDo;
    return true;
}

std::pair<std::size_t, std::size_t> TOkresyCzasowe::TMagazyn::Znajdz(int i) const
{
    const auto it = std::upper_bound(bloki.begin(), bloki.end(), i,
                                     [](int k, const TBlok& b) { return k < b.poczatek; });
    const std::size_t b = std::size_t(it - bloki.begin()) - 1;
    return {b, std::size_t(i - bloki[b].poczatek)};
}

void TOkresyCzasowe::TMagazyn::DodajBlok(std::size_t b, std::vector<TOkres>&& wpisy, int start)
{
    // Blocks after the first get full capacity up front and never
    // reallocate; the first grows as needed, as most collections (the
    // sub-periods of one period) hold a handful of entries.
    std::vector<TOkres> blok;
    blok.reserve(bloki.empty() ? 4 : 2 * Blok + 1);
    std::move(wpisy.begin(), wpisy.end(), std::back_inserter(blok));
    const TDzien pierwszy = blok.empty() ? 0 : blok.front().DataOd;
    bloki.insert(bloki.begin() + std::ptrdiff_t(b), TBlok{std::move(blok), start, pierwszy});
}

void TOkresyCzasowe::TMagazyn::Podziel(std::size_t b)
{
    auto& pelny = bloki[b].wpisy;
    std::vector<TOkres> druga(std::make_move_iterator(pelny.begin() + Blok),
                              std::make_move_iterator(pelny.end()));
    pelny.erase(pelny.begin() + Blok, pelny.end());
    DodajBlok(b + 1, std::move(druga), bloki[b].poczatek + int(Blok));
}

namespace {

// An optional sign and decimal digits that fit 32 bits; nothing else converts.
bool NaLiczbe(QStringView tekst, int& wynik)
{
    const qsizetype dl = tekst.size();
    qsizetype i = 0;
    bool ujemna = false;
    if (i < dl && (tekst[i] == u'+' || tekst[i] == u'-')) {
        ujemna = tekst[i] == u'-';
        ++i;
    }
    if (i == dl)
        return false;
    std::int64_t v = 0;
    for (; i < dl; ++i) {
        const char16_t c = tekst[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        if (v > std::int64_t(INT_MAX) + 1)
            return false;
    }
    if (ujemna)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    wynik = int(v);
    return true;
}

// OneArgument over a view: the same fields without copying the text.
QStringView NastepnePole(QStringView& tekst)
{
    qsizetype poz = 0;
    while (poz < tekst.size() && tekst[poz] != u';')
        ++poz;
    if (poz == tekst.size()) {
        const QStringView wynik = tekst;
        tekst = QStringView();
        return wynik;
    }
    const QStringView wynik = tekst.left(poz);
    tekst = tekst.mid(poz + 1);
    return wynik;
}

// Appends the decimal digits of v.
void DopiszLiczbe(char*& p, std::int32_t v)
{
    p = std::to_chars(p, p + 12, v).ptr;
}

// Replaces the text with the ASCII characters [from, to), keeping its buffer.
void UstawAscii(QString& tekst, const char* from, const char* to)
{
    tekst.resize(to - from);
    char16_t* q = reinterpret_cast<char16_t*>(tekst.data());
    while (from != to)
        *q++ = char16_t(*from++);
}

// Cuts the text back to its first `dlugosc` characters and appends n, keeping
// its buffer: the keys "Main0", "Main1"... of a save or load.
void UstawNumer(QString& tekst, qsizetype dlugosc, int n)
{
    char cyfry[16];
    char* koniec = cyfry;
    DopiszLiczbe(koniec, n);
    tekst.truncate(dlugosc);
    tekst.append(QLatin1StringView(cyfry, koniec - cyfry));
}

// A buffer holding the prefix, with room for a number after it.
QString BuforKlucza(const QString& prefiks)
{
    QString bufor;
    bufor.reserve(prefiks.size() + 12);
    bufor.append(QStringView(prefiks));
    return bufor;
}

int Nasyc(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

QString OneArgument(QString& Tekst, QChar Separator)
{
    const qsizetype poz = Tekst.indexOf(Separator);
    if (poz < 0) {
        QString wynik = Tekst;
        Tekst.clear();
        return wynik;
    }
    QString wynik = Tekst.left(poz);
    Tekst.remove(0, poz + 1);
    return wynik;
}

TOkresyCzasowe::TOkresyCzasowe(IOkresyTree* Tree)
    : FTree(Tree)
{
}

TOkresyCzasowe::~TOkresyCzasowe()
{
    if (FTree) {
        FTree->BeginUpdate();
        FTree->Clear();
        FTree->EndUpdate();
    }
}

void TOkresyCzasowe::SprawdzIndeks(int Index) const
{
    if (Index < 0 || Index >= FWpisy.Rozmiar())
        throw std::out_of_range("TOkresyCzasowe: index " + std::to_string(Index) +
                                " out of range (count " + std::to_string(FWpisy.Rozmiar()) + ")");
}

const TOkresyCzasowe::TOkres& TOkresyCzasowe::Wpis(int Index) const
{
    SprawdzIndeks(Index);
    return FWpisy.Wpis(Index);
}

TOkresyCzasowe::TOkres& TOkresyCzasowe::Wpis(int Index)
{
    SprawdzIndeks(Index);
    return FWpisy.Wpis(Index);
}

void TOkresyCzasowe::Clear()
{
    FWpisy.Wyczysc();
    FNieuporzadkowane = false;
    RepaintTree();
}

void TOkresyCzasowe::Assign(const TOkresyCzasowe* OC)
{
    if (OC == this)
        return; // a copy of itself: clearing first would lose everything
    Clear();
    if (!OC)
        return;
    OC->FWpisy.KazdyWpis([this](const TOkres& e) { WstawKopie(e); });
}

void TOkresyCzasowe::WstawKopie(const TOkres& e)
{
    // Same as passing the entry's period line through AddStringDates; a
    // refused entry goes together with its sub-periods.
    const int idx = AddDates(e.Typ, false, e.DataOd, e.DataDo);
    if (idx != -1 && e.Okresy) {
        auto kopia = std::make_unique<TOkresyCzasowe>();
        kopia->Assign(e.Okresy.get());
        FWpisy.Wpis(idx).Okresy = std::move(kopia);
    }
}

bool TOkresyCzasowe::Merge(const TOkresyCzasowe* OC)
{
    if (!OC || OC->Count() == 0)
        return true;
    if (OC == this)
        return false; // every entry overlaps itself
    if (Count() == 0) {
        Assign(OC);
        return true;
    }
    bool wszystkie = true;
    OC->FWpisy.KazdyWpis([&](const TOkres& e) {
        if (wszystkie && !CzyMoznaDodacDaty(e.DataOd, e.DataDo, e.Typ))
            wszystkie = false;
    });
    if (!wszystkie)
        return false;
    OC->FWpisy.KazdyWpis([this](const TOkres& e) { WstawKopie(e); });
    RepaintTree();
    return true;
}

void TOkresyCzasowe::Import(const TOkresyCzasowe& OC)
{
    std::vector<std::tuple<TDzien, TDzien, std::uint8_t>> linie;
    linie.reserve(std::size_t(OC.Count()));
    OC.FWpisy.KazdyWpis([&](const TOkres& e) { linie.emplace_back(e.DataOd, e.DataDo, e.Typ); });
    FWpisy.Wyczysc();
    FNieuporzadkowane = false;
    for (const auto& [od, doo, typ] : linie)
        AddDates(typ, false, od, doo);
    RepaintTree();
}

void TOkresyCzasowe::ImportToIndex(int Index, const TOkresyCzasowe& OC)
{
    TOkres& wpis = Wpis(Index);
    if (!wpis.Okresy)
        wpis.Okresy = std::make_unique<TOkresyCzasowe>();
    wpis.Okresy->Import(OC);
    RepaintWpis(Index);
}

void TOkresyCzasowe::SaveToINI(const QString& MainSection, IIniStore& Ini) const
{
    TIniUpdate zmiana(Ini);
    Ini.EraseSections([&](const QString& s) { return SekcjaOkresow(MainSection, s); });
    Ini.EraseSection(MainSection);

    Ini.WriteString(MainSection, QStringLiteral("Count"), QString::number(Count()));
    ZapiszLinie(MainSection, Ini);
    QString sekcja = BuforKlucza(MainSection);
    for (int k = 0; k < Count(); ++k) {
        const TOkresyCzasowe* pod = FWpisy.Wpis(k).Okresy.get();
        if (!pod)
            continue;
        UstawNumer(sekcja, MainSection.size(), k);
        pod->ZapiszLinie(sekcja, Ini);
    }
    zmiana.Commit();
}

bool TOkresyCzasowe::SekcjaOkresow(const QString& MainSection, const QString& Sekcja)
{
    // Names that hold the main section's name as it is written, and, in any
    // case, the main section and the nested ones (MainSection + index), as
    // the reads find them.
    if (Sekcja.contains(MainSection, Qt::CaseSensitive))
        return true;
    if (!Sekcja.startsWith(MainSection, Qt::CaseInsensitive))
        return false;
    for (qsizetype i = MainSection.size(); i < Sekcja.size(); ++i) {
        if (Sekcja[i] < u'0' || Sekcja[i] > u'9')
            return false;
    }
    return true;
}

void TOkresyCzasowe::ZapiszLinie(const QString& Sekcja, IIniStore& Ini) const
{
    int i = 0;
    Ini.WriteNumbered(Sekcja, Sekcja, [&](QString& linia) {
        if (i == Count())
            return false;
        FormujLinie(i++, linia);
        return true;
    });
}

void TOkresyCzasowe::LoadFromINI(const QString& MainSection, IIniStore& Ini,
                                 TWczytaneKlucze* Wczytane)
{
    WczytajZINI(MainSection, Ini, true, Wczytane);
}

void TOkresyCzasowe::WczytajZINI(const QString& MainSection, IIniStore& Ini, bool ZPodokresami,
                                 TWczytaneKlucze* Wczytane)
{
    FWpisy.Wyczysc();
    FNieuporzadkowane = false;
    if (Wczytane)
        *Wczytane = {};
    {
        TIniUpdate odczyt(Ini); // one parse of the file for all the reads below
        if (Ini.SectionExists(MainSection))
            WczytajWpisy(MainSection, Ini, ZPodokresami, Wczytane);
        odczyt.Commit();
    }
    RepaintTree();
}

void TOkresyCzasowe::WczytajWpisy(const QString& MainSection, IIniStore& Ini, bool ZPodokresami,
                                  TWczytaneKlucze* Wczytane)
{
    // The key of a period's sub-period section; a sub-period has none.
    QString klucz = ZPodokresami ? BuforKlucza(MainSection) : QString();
    Ini.ReadNumbered(MainSection, MainSection, [&](int k, QStringView linia) {
        const int idx = AddStringDates(linia);
        if (Wczytane)
            Wczytane->Okresy.push_back(idx != -1);
        // Only employment periods carry sub-periods: sub-period k of
        // period i is keyed like period ik of the top section, so
        // looking deeper would pick up another period's sub-periods.
        if (idx == -1 || !ZPodokresami)
            return true;
        UstawNumer(klucz, MainSection.size(), k);
        if (!Ini.SectionExists(klucz))
            return true;
        auto pod = std::make_unique<TOkresyCzasowe>();
        std::vector<bool>* podKlucze = nullptr;
        if (Wczytane) {
            Wczytane->Podokresy.resize(std::size_t(k) + 1);
            podKlucze = &Wczytane->Podokresy[std::size_t(k)];
        }
        pod->WczytajPodokresy(klucz, Ini, FWpisy.Wpis(idx), k, podKlucze,
                              Wczytane ? &Wczytane->Przyciete : nullptr);
        if (pod->Count() > 0)
            FWpisy.Wpis(idx).Okresy = std::move(pod);
        return true;
    });
}

void TOkresyCzasowe::WczytajPodokresy(const QString& Sekcja, IIniStore& Ini, const TOkres& e, int k,
                                      std::vector<bool>* Wczytane,
                                      std::vector<TPrzycietyPodokres>* Przyciete)
{
    const auto wOkresie = [&e](TDzien d) { return e.DataOd <= d && d <= e.DataDo; };
    Ini.ReadNumbered(Sekcja, Sekcja, [&](int j, QStringView linia) {
        QStringView reszta(linia);
        int od = 0, doo = 0, typ = 0;
        int idx = -1;
        bool jakZapisany = true;
        if (NaLiczbe(NastepnePole(reszta), od) && NaLiczbe(NastepnePole(reszta), doo) &&
            NaLiczbe(NastepnePole(reszta), typ)) {
            if (wOkresie(od) && wOkresie(doo)) {
                idx = AddDates(std::uint8_t(typ & 0xFF), false, od, doo);
            } else {
                // Cut to the period's days. Cutting keeps apart what was
                // apart, so a cut one refused shares a day with another
                // within the period: left out as any overlap is.
                const TDzien odW = std::max<TDzien>(od, e.DataOd);
                const TDzien doW = std::min<TDzien>(doo, e.DataDo);
                const bool maDni = od <= doo && odW <= doW;
                if (maDni)
                    idx = AddDates(std::uint8_t(typ & 0xFF), false, odW, doW);
                if (Przyciete && (idx != -1 || !maDni))
                    Przyciete->push_back(
                        {k, j, e.DataOd, e.DataDo, od, doo, std::uint8_t(typ & 0xFF), !maDni});
                jakZapisany = false;
            }
        }
        if (Wczytane)
            Wczytane->push_back(idx != -1 && jakZapisany);
        return true;
    });
}

void TOkresyCzasowe::UsunZakres(int Index)
{
    Delete(Index);
    if (FTree) {
        FTree->BeginUpdate();
        FTree->RemoveTopLevel(Index);
        FTree->EndUpdate();
    }
}

void TOkresyCzasowe::UstawOkresCzasowy(TOkresyCzasowe* Okres, int Index)
{
    if (!Okres)
        return;
    TOkres& wpis = Wpis(Index);
    if (wpis.Okresy.get() != Okres)
        wpis.Okresy.reset(Okres);
}

void TOkresyCzasowe::NilujOkresCzasowy(int Index)
{
    Wpis(Index).Okresy.reset();
    RepaintWpis(Index);
}

int TOkresyCzasowe::DodajDaty(TDateTime DataOd, TDateTime DataDo, std::uint8_t Typ)
{
    // A refused period leaves the tree as it is; an inserted one gets its row.
    const int wynik = AddDates(Typ, false, DataOd, DataDo);
    if (wynik != -1 && FTree) {
        const TOkres& e = FWpisy.Wpis(wynik);
        FTree->BeginUpdate();
        FTree->InsertTopLevel(wynik, GetTreeDates(wynik), e.Typ, e.Typ);
        FTree->Expand(wynik);
        FTree->EndUpdate();
    }
    return wynik;
}

bool TOkresyCzasowe::CzyMoznaDodacDaty(TDateTime DataOd, TDateTime DataDo, std::uint8_t Typ) const
{
    (void)Typ;
    TDzien od = 0, doo = 0;
    return Pozycja(DataOd, DataDo, od, doo) != -1;
}

int TOkresyCzasowe::Count() const
{
    return FWpisy.Rozmiar();
}

void TOkresyCzasowe::PodajZakres(int Index, TDateTime& DataOd, TDateTime& DataDo,
                                 std::uint8_t& Typ) const
{
    const TOkres& e = Wpis(Index);
    DataOd = e.DataOd;
    DataDo = e.DataDo;
    Typ = e.Typ;
}

int TOkresyCzasowe::PodajRodzajOkresu(int Index) const
{
    return Wpis(Index).Typ;
}

TOkresyCzasowe* TOkresyCzasowe::PodajOkresCzasowy(int Index) const
{
    return Wpis(Index).Okresy.get();
}

QString TOkresyCzasowe::PodajDateOdStr(int Index) const
{
    return Daty::Formatuj(Wpis(Index).DataOd);
}

QString TOkresyCzasowe::PodajDateDoStr(int Index) const
{
    return Daty::Formatuj(Wpis(Index).DataDo);
}

void TOkresyCzasowe::PodajDatyMinMax(TDateTime& dtMin, TDateTime& dtMax) const
{
    if (Count() == 0) {
        dtMin = Daty::DzienMin;
        dtMax = Daty::DzienMax;
        return;
    }
    dtMin = FWpisy.Wpis(0).DataOd;
    dtMax = FWpisy.Wpis(Count() - 1).DataDo;
}

void TOkresyCzasowe::PodajDatyMinMaxIndex(int Index, TDateTime& dtMin, TDateTime& dtMax) const
{
    const TOkres& e = Wpis(Index);
    dtMin = e.DataOd;
    dtMax = e.DataDo;
}

void TOkresyCzasowe::UstawDatyMinMaxIndex(int Index, const TDateTime& dtMin, const TDateTime& dtMax)
{
    TOkres& e = Wpis(Index);
    e.DataOd = Daty::Obetnij(dtMin);
    e.DataDo = Daty::Obetnij(dtMax);
    // No check by design; remember when the order can no longer be searched.
    bool wPorzadku = e.DataOd <= e.DataDo;
    if (wPorzadku && Index > 0)
        wPorzadku = FWpisy.Wpis(Index - 1).DataDo < e.DataOd;
    if (wPorzadku && Index + 1 < Count())
        wPorzadku = e.DataDo < FWpisy.Wpis(Index + 1).DataOd;
    if (!wPorzadku)
        FNieuporzadkowane = true;
    FWpisy.DataOdZmieniona(Index);
}

void TOkresyCzasowe::PodajDatyMinMaxOkresowZawartychIndex(int Index, TDateTime& dtMin,
                                                          TDateTime& dtMax) const
{
    const TOkres& e = Wpis(Index);
    dtMin = e.DataOd;
    dtMax = e.DataDo;
    if (e.Okresy)
        e.Okresy->PodajDatyMinMax(dtMin, dtMax);
}

void TOkresyCzasowe::Delete(int Index)
{
    SprawdzIndeks(Index);
    FWpisy.Usun(Index);
    if (Count() == 0)
        FNieuporzadkowane = false;
}

void TOkresyCzasowe::UstawTypCzasu(int Index, std::uint8_t Typ)
{
    Wpis(Index).Typ = Typ;
}

bool TOkresyCzasowe::CzasyZazebione(TDzien A, TDzien B, TDzien C, TDzien D)
{
    return (C >= A && C <= B) || (D >= A && D <= B) || (A >= C && A <= D) || (B >= C && B <= D);
}

int TOkresyCzasowe::ZnajdzPozycje(TDzien DataOd, TDzien DataDo) const
{
    if (FNieuporzadkowane) {
        // Entries no longer sorted and disjoint: the plain scan.
        int pozycja = -1;
        for (int i = 0; i < Count(); ++i) {
            const TOkres& e = FWpisy.Wpis(i);
            if (CzasyZazebione(DataOd, DataDo, e.DataOd, e.DataDo))
                return -1;
            // After any entry of the same start (only reversed ones can
            // share it), so that a save and a load keep their order.
            if (pozycja == -1 && e.DataOd > DataOd)
                pozycja = i;
        }
        return pozycja == -1 ? Count() : pozycja;
    }

    // Appending after the last entry is the common case (typing in date
    // order, copies, loading a file).
    const int n = Count();
    if (n == 0)
        return 0;
    if (DataOd <= DataDo && FWpisy.Wpis(n - 1).DataDo < DataOd)
        return n;

    // Sorted and disjoint, so date-to ascends with date-from: the new range
    // can only collide with the entries on either side of its position.
    const int pozycja = FWpisy.PierwszyOd(DataOd);
    const auto zawiera = [this, n](int i, TDzien p) {
        if (i < 0 || i >= n)
            return false;
        const TOkres& e = FWpisy.Wpis(i);
        return e.DataOd <= p && p <= e.DataDo;
    };
    if (DataOd <= DataDo) {
        if (pozycja > 0 && FWpisy.Wpis(pozycja - 1).DataDo >= DataOd)
            return -1;
        if (pozycja < n && FWpisy.Wpis(pozycja).DataOd <= DataDo)
            return -1;
        return pozycja;
    }
    // A reversed range covers no day of its own; only its ends can collide.
    if (zawiera(pozycja - 1, DataOd) || zawiera(pozycja, DataOd))
        return -1;
    const int przedDo = FWpisy.PierwszyOd(DataDo + 1) - 1;
    if (zawiera(przedDo, DataDo))
        return -1;
    return pozycja;
}

int TOkresyCzasowe::Pozycja(TDateTime DataOd, TDateTime DataDo, TDzien& Od, TDzien& Do) const
{
    // The bounds compare the values passed in, before truncation.
    if (DataOd < FMinDate || DataDo > FMaxDate)
        return -1;
    Od = Daty::Obetnij(DataOd);
    Do = Daty::Obetnij(DataDo);
    return ZnajdzPozycje(Od, Do);
}

int TOkresyCzasowe::AddDates(std::uint8_t Typ, bool TylkoSprawdz, TDateTime DataOd,
                             TDateTime DataDo)
{
    TDzien od = 0, doo = 0;
    const int pozycja = Pozycja(DataOd, DataDo, od, doo);
    if (pozycja == -1 || TylkoSprawdz)
        return pozycja;
    FWpisy.Wstaw(pozycja, TOkres{od, doo, Typ, nullptr});
    if (od > doo)
        FNieuporzadkowane = true;
    return pozycja;
}

int TOkresyCzasowe::AddStringDates(const QString& Tekst)
{
    return AddStringDates(QStringView(Tekst));
}

int TOkresyCzasowe::AddStringDates(QStringView Tekst)
{
    QStringView reszta(Tekst);
    int od = 0, doo = 0, typ = 0;
    if (!NaLiczbe(NastepnePole(reszta), od) || !NaLiczbe(NastepnePole(reszta), doo) ||
        !NaLiczbe(NastepnePole(reszta), typ))
        return -1;
    // A line from a file has both its days within the bounds: a reversed
    // line (which the insert rule lets pass) must not bring in days no date
    // field can hold, which the seniority arithmetic cannot take.
    if (od < MinDate() || od > MaxDate() || doo < MinDate() || doo > MaxDate())
        return -1;
    return AddDates(std::uint8_t(typ & 0xFF), false, od, doo);
}

QString TOkresyCzasowe::GetStringDates(int Index) const
{
    QString linia;
    FormujLinie(Index, linia);
    return linia;
}

void TOkresyCzasowe::FormujLinie(int Index, QString& Linia) const
{
    const TOkres& e = Wpis(Index);
    char bufor[48];
    char* p = bufor;
    DopiszLiczbe(p, e.DataOd);
    *p++ = ';';
    DopiszLiczbe(p, e.DataDo);
    *p++ = ';';
    DopiszLiczbe(p, e.Typ);
    UstawAscii(Linia, bufor, p);
}

QString TOkresyCzasowe::GetTreeDates(int Index) const
{
    const TOkres& e = Wpis(Index);
    return Daty::Formatuj(e.DataOd) + QStringLiteral("<->") + Daty::Formatuj(e.DataDo);
}

void TOkresyCzasowe::DodajPodwezly(IOkresyTree& Tree, int Wezel, const TOkres& e)
{
    if (const TOkresyCzasowe* pod = e.Okresy.get()) {
        for (int i = 0; i < pod->Count(); ++i) {
            const std::uint8_t typ = pod->Wpis(i).Typ;
            Tree.AddChild(Wezel, pod->GetTreeDates(i), typ, typ);
        }
    }
    Tree.Expand(Wezel);
}

void TOkresyCzasowe::RepaintTree() const
{
    if (FTree)
        RepaintTree(*FTree);
}

void TOkresyCzasowe::RepaintTree(IOkresyTree& Tree) const
{
    Tree.BeginUpdate();
    Tree.Clear();
    for (int i = 0; i < Count(); ++i) {
        const TOkres& e = Wpis(i);
        DodajPodwezly(Tree, Tree.AddTopLevel(GetTreeDates(i), e.Typ, e.Typ), e);
    }
    Tree.EndUpdate();
}

void TOkresyCzasowe::RepaintWpis(int Index) const
{
    const TOkres& e = Wpis(Index);
    if (!FTree)
        return;
    FTree->BeginUpdate();
    FTree->ResetTopLevel(Index, GetTreeDates(Index), e.Typ, e.Typ);
    DodajPodwezly(*FTree, Index, e);
    FTree->EndUpdate();
}

void TOkresyCzasowe::ObliczStazPomiedzyDatami(TDzien DataOd, TDzien DataDo, int& Miesiecy, int& Dni)
{
    int przed = 0, po = 0;
    ::ObliczStazPomiedzyDatami(DataOd, DataDo, Miesiecy, Dni, przed, po);
}

bool TOkresyCzasowe::UporzadkowaneWGranicach() const
{
    // What a copy into a collection of the default bounds keeps unchanged:
    // sorted, disjoint, not reversed and inside 0 to 999999.
    TDzien pierwszyOd = 0, ostatniDo = 0;
    return !FNieuporzadkowane && (!FWpisy.Skrajne(pierwszyOd, ostatniDo) ||
                                  (pierwszyOd >= Daty::DzienMin && ostatniDo <= Daty::DzienMax));
}

void TOkresyCzasowe::ObliczStazPracy()
{
    const TSumyStazu s =
        RekordStazu::Oblicz(RekordStazu::Z(*this), TMetodaStazu::msKalendarzowa);
    FStazMiesiecy = Nasyc(s.Ogolem.Miesiecy);
    FStazDni = Nasyc(s.Ogolem.Dni);
    FAStazMcy = Nasyc(s.A.Miesiecy);
    FAStazDni = Nasyc(s.A.Dni);
    FBStazMcy = Nasyc(s.B.Miesiecy);
    FBStazDni = Nasyc(s.B.Dni);
    FCStazMcy = Nasyc(s.C.Miesiecy);
    FCStazDni = Nasyc(s.C.Dni);
}
