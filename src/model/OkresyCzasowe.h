// The period collection: sorted, overlap-free periods with nested sub-periods.
#pragma once

#include "model/Daty.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class IIniStore;
class IOkresyTree;

// Indexes run from 0 to Count() - 1; any other index throws std::out_of_range
// and leaves the collection unchanged.
class TOkresyCzasowe
{
public:
    // The tree is not owned; it must outlive the collection (the destructor
    // empties it).
    explicit TOkresyCzasowe(IOkresyTree* Tree = nullptr);
    virtual ~TOkresyCzasowe();
    TOkresyCzasowe(const TOkresyCzasowe&) = delete;
    TOkresyCzasowe& operator=(const TOkresyCzasowe&) = delete;

    void Clear();
    void Assign(const TOkresyCzasowe* OC);
    bool Merge(const TOkresyCzasowe* OC);
    void Import(const TOkresyCzasowe& OC);
    void ImportToIndex(int Index, const TOkresyCzasowe& OC);
    // Replaces what the collection stored under MainSection: every section
    // for which SekcjaOkresow holds is erased first.
    void SaveToINI(const QString& MainSection, IIniStore& Ini) const;
    static bool SekcjaOkresow(const QString& MainSection, const QString& Sekcja);
    // A sub-period line that ran past the days of its period (a hand-edited
    // file, another program's): the load takes only its days within the
    // period, and leaves it out when it has none there (wholly outside, or
    // reversed with an end outside).
    struct TPrzycietyPodokres
    {
        int Okres = 0;      // k of the key MainSection + k
        int Podokres = 0;   // j of the key MainSection + k + j
        TDzien OkresOd = 0; // the period's days
        TDzien OkresDo = 0;
        TDzien Od = 0; // the sub-period as the file gives it
        TDzien Do = 0;
        std::uint8_t Typ = 0;
        bool Pominiety = false; // left out; else taken as the days within the period
    };
    // The numbered keys a load took into the collection as the file gives
    // them: Okresy[k] for the key MainSection + k, Podokresy[k][j] for the
    // key MainSection + k + j of the section MainSection + k (each read from
    // the first section and the first line of its name, as the INI reads go).
    // A sub-period cut to its period is in Przyciete, not taken as written.
    struct TWczytaneKlucze
    {
        std::vector<bool> Okresy;
        std::vector<std::vector<bool>> Podokresy;
        std::vector<TPrzycietyPodokres> Przyciete;
    };
    // Sub-periods keep within their period's days: see TPrzycietyPodokres.
    void LoadFromINI(const QString& MainSection, IIniStore& Ini,
                     TWczytaneKlucze* Wczytane = nullptr);
    void UsunZakres(int Index);
    // Takes ownership of Okres (also replacing and freeing a nested collection
    // already there); null changes nothing. On a bad index the caller keeps it.
    void UstawOkresCzasowy(TOkresyCzasowe* Okres, int Index);
    void NilujOkresCzasowy(int Index);
    int DodajDaty(TDateTime DataOd, TDateTime DataDo, std::uint8_t Typ);
    bool CzyMoznaDodacDaty(TDateTime DataOd, TDateTime DataDo, std::uint8_t Typ) const;
    int Count() const;
    void PodajZakres(int Index, TDateTime& DataOd, TDateTime& DataDo, std::uint8_t& Typ) const;
    int PodajRodzajOkresu(int Index) const;
    TOkresyCzasowe* PodajOkresCzasowy(int Index) const;
    QString PodajDateOdStr(int Index) const;
    QString PodajDateDoStr(int Index) const;
    void PodajDatyMinMax(TDateTime& dtMin, TDateTime& dtMax) const;
    void PodajDatyMinMaxIndex(int Index, TDateTime& dtMin, TDateTime& dtMax) const;
    void UstawDatyMinMaxIndex(int Index, const TDateTime& dtMin, const TDateTime& dtMax);
    void PodajDatyMinMaxOkresowZawartychIndex(int Index, TDateTime& dtMin, TDateTime& dtMax) const;
    // The eight totals, by the calendar method of the seniority engine.
    void ObliczStazPracy();
    // Sorted, disjoint, not reversed and within the default bounds: what a
    // copy into a new collection would keep unchanged.
    bool UporzadkowaneWGranicach() const;
    void Delete(int Index);

    // The kind of an entry, written directly by the period list panel.
    void UstawTypCzasu(int Index, std::uint8_t Typ);
    void RepaintTree() const;
    // The whole tree painted into another view (the rows RepaintTree makes).
    void RepaintTree(IOkresyTree& Tree) const;
    // Repaints the row of one entry and its sub-period rows only.
    void RepaintWpis(int Index) const;
    IOkresyTree* Tree() const { return FTree; }

    int StazMiesiecy() const { return FStazMiesiecy; }
    int StazDni() const { return FStazDni; }
    int AStazMiesiecy() const { return FAStazMcy; }
    int AStazDni() const { return FAStazDni; }
    int BStazMiesiecy() const { return FBStazMcy; }
    int BStazDni() const { return FBStazDni; }
    int CStazMiesiecy() const { return FCStazMcy; }
    int CStazDni() const { return FCStazDni; }

    bool ANiezaliczany() const { return FANiezaliczany; }
    void setANiezaliczany(bool v) { FANiezaliczany = v; }
    bool BNiezaliczany() const { return FBNiezaliczany; }
    void setBNiezaliczany(bool v) { FBNiezaliczany = v; }
    bool CNiezaliczany() const { return FCNiezaliczany; }
    void setCNiezaliczany(bool v) { FCNiezaliczany = v; }
    TDateTime MaxDate() const { return FMaxDate; }
    void setMaxDate(TDateTime v) { FMaxDate = v; }
    TDateTime MinDate() const { return FMinDate; }
    void setMinDate(TDateTime v) { FMinDate = v; }

    // Seniority between two days, both included, in whole calendar months and
    // loose days. A reversed run (DataOd after DataDo) gives 0 months 0 days.
    static void ObliczStazPomiedzyDatami(TDzien DataOd, TDzien DataDo, int& Miesiecy, int& Dni);

    // Module-internal helpers, public so the period list panel and the tests reach them.
    int AddDates(std::uint8_t Typ, bool TylkoSprawdz, TDateTime DataOd, TDateTime DataDo);
    int AddStringDates(const QString& Tekst);
    int AddStringDates(QStringView Tekst);
    QString GetStringDates(int Index) const;
    QString GetTreeDates(int Index) const;
    static bool CzasyZazebione(TDzien A, TDzien B, TDzien C, TDzien D);

private:
    struct TOkres
    {
        TDzien DataOd;
        TDzien DataDo;
        std::uint8_t Typ;
        std::unique_ptr<TOkresyCzasowe> Okresy;
    };
    // The entries in order, kept in blocks (defined with the collection).
    class TMagazyn
    {
    public:
        TMagazyn();
        ~TMagazyn();
        int Rozmiar() const { return n; }
        TOkres& Wpis(int i);
        const TOkres& Wpis(int i) const;
        void Wstaw(int i, TOkres&& wpis);
        void Usun(int i);
        void DataOdZmieniona(int i);
        void Wyczysc();
        int PierwszyOd(TDzien od) const;
        template <class F> void KazdyWpis(F f) const;
        bool Skrajne(TDzien& pierwszyOd, TDzien& ostatniDo) const;

    private:
        struct TBlok;
        std::pair<std::size_t, std::size_t> Znajdz(int i) const;
        void DodajBlok(std::size_t b, std::vector<TOkres>&& wpisy, int start);
        void Podziel(std::size_t b);

        std::vector<TBlok> bloki;
        int n = 0;
    };

    // The period line of GetStringDates, formed into a buffer kept by the caller.
    void FormujLinie(int Index, QString& Linia) const;
    // The period lines as the keys Sekcja + "0", Sekcja + "1", ... of Sekcja.
    void ZapiszLinie(const QString& Sekcja, IIniStore& Ini) const;
    void WczytajZINI(const QString& MainSection, IIniStore& Ini, bool ZPodokresami,
                     TWczytaneKlucze* Wczytane = nullptr);
    // Wczytane: the keys taken (the top section's, or a nested one's) and,
    // with ZPodokresami, the nested sections' keys per period key.
    void WczytajWpisy(const QString& MainSection, IIniStore& Ini, bool ZPodokresami,
                      TWczytaneKlucze* Wczytane = nullptr);
    // The sub-periods of the period e (key k) from their section, each kept
    // within e's days; Wczytane and Przyciete as in TWczytaneKlucze.
    void WczytajPodokresy(const QString& Sekcja, IIniStore& Ini, const TOkres& e, int k,
                          std::vector<bool>* Wczytane, std::vector<TPrzycietyPodokres>* Przyciete);
    // Where the ordered insert would put the period (-1: refused), with its
    // ends truncated to whole days.
    int Pozycja(TDateTime DataOd, TDateTime DataDo, TDzien& Od, TDzien& Do) const;
    int ZnajdzPozycje(TDzien DataOd, TDzien DataDo) const;
    void SprawdzIndeks(int Index) const;
    const TOkres& Wpis(int Index) const;
    TOkres& Wpis(int Index);
    void WstawKopie(const TOkres& e);
    // The sub-period rows of entry e under top-level row Wezel, then expands it.
    static void DodajPodwezly(IOkresyTree& Tree, int Wezel, const TOkres& e);

    TMagazyn FWpisy;
    IOkresyTree* FTree = nullptr;
    // Set once an entry is stored reversed or out of order (hand-edited file,
    // unchecked edit); the ordered insert then scans every entry instead of
    // searching, so its answers stay exactly those of a full scan.
    bool FNieuporzadkowane = false;
    TDateTime FMaxDate = Daty::DzienMax;
    TDateTime FMinDate = Daty::DzienMin;
    int FStazMiesiecy = 0, FStazDni = 0;
    int FAStazMcy = 0, FAStazDni = 0;
    bool FANiezaliczany = false;
    int FBStazMcy = 0, FBStazDni = 0;
    bool FBNiezaliczany = false;
    int FCStazMcy = 0, FCStazDni = 0;
    bool FCNiezaliczany = false;
};

// Reads the first field of Tekst up to Separator and removes it (and the separator).
QString OneArgument(QString& Tekst, QChar Separator);
