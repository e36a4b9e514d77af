// Data sources and variables of the seniority report.
#include "core/RaportStazu.h"

#include "core/StanStazu.h"
#include "model/Daty.h"
#include "model/OkresyCzasowe.h"
#include "model/RekordStazu.h"
#include "platform/PlikObokProgramu.h"

#include <QHash>

TRaportStazu::TRaportStazu(const TOkresyCzasowe& Okresy, int& iOkresyKursor, int& iSubOkresyKursor)
    : FZrodlo(Okresy), FOkresy(&Okresy), FOkresyKursor(iOkresyKursor),
      FSubOkresyKursor(iSubOkresyKursor)
{
}

TRaportStazu::~TRaportStazu() = default;

void TRaportStazu::UstawStanNaDzien(std::optional<TDzien> Dzien)
{
    FStanNaDzien = Dzien;
    FNaDzien = Dzien ? RekordStazu::KopiaNaDzien(FZrodlo, *Dzien) : nullptr;
    FOkresy = FNaDzien ? FNaDzien.get() : &FZrodlo;
    FOkresyKursor = 0;
    FSubOkresyKursor = 0;
    PrzeliczDoliczane();
}

void TRaportStazu::UstawDoliczane(const std::vector<TOkresDoliczany>& Doliczane)
{
    FDoliczaneWszystkie = Doliczane;
    PrzeliczDoliczane();
}

void TRaportStazu::PrzeliczDoliczane()
{
    // The lines and the bases as of the day, by the summary's own method.
    TRekordStazu rekord = RekordStazu::Z(FZrodlo);
    rekord.Doliczane = FDoliczaneWszystkie;
    rekord = RekordStazu::NaDzien(rekord, FStanNaDzien);
    FDoliczane = rekord.Doliczane;
    FDoliczaneKursor = 0;
    FZatrudnienie = StanStazu::SumaPodstawy(rekord, TPodstawaStazu::psZatrudnienie,
                                            TMetodaStazu::msKalendarzowa);
    FLacznie =
        StanStazu::SumaPodstawy(rekord, TPodstawaStazu::psWszystkie, TMetodaStazu::msKalendarzowa);
}

void TRaportStazu::frxsrdtstDoliczaneFirst()
{
    FDoliczaneKursor = 0;
}

void TRaportStazu::frxsrdtstDoliczaneNext()
{
    if (FDoliczaneKursor < int(FDoliczane.size()))
        ++FDoliczaneKursor;
}

void TRaportStazu::frxsrdtstDoliczanePrior()
{
    if (FDoliczaneKursor > 0)
        --FDoliczaneKursor;
}

bool TRaportStazu::frxsrdtstDoliczaneCheckEOF() const
{
    return FDoliczaneKursor >= int(FDoliczane.size());
}

void TRaportStazu::frxsrdtstOkresyFirst()
{
    FOkresyKursor = 0;
    FSubOkresyKursor = 0;
}

void TRaportStazu::frxsrdtstOkresyNext()
{
    if (FOkresyKursor < FOkresy->Count()) {
        ++FOkresyKursor;
        FSubOkresyKursor = 0;
    }
}

void TRaportStazu::frxsrdtstOkresyPrior()
{
    if (FOkresyKursor > 0) {
        --FOkresyKursor;
        FSubOkresyKursor = 0;
    }
}

bool TRaportStazu::frxsrdtstOkresyCheckEOF() const
{
    return FOkresyKursor == FOkresy->Count();
}

const TOkresyCzasowe* TRaportStazu::Podokresy() const
{
    if (FOkresyKursor < 0 || FOkresyKursor >= FOkresy->Count())
        return nullptr;
    return FOkresy->PodajOkresCzasowy(FOkresyKursor);
}

void TRaportStazu::frxsrdtstSubOkresyFirst()
{
    FSubOkresyKursor = 0;
}

void TRaportStazu::frxsrdtstSubOkresyNext()
{
    const TOkresyCzasowe* pod = Podokresy();
    if (pod && FSubOkresyKursor < pod->Count())
        ++FSubOkresyKursor;
}

void TRaportStazu::frxsrdtstSubOkresyPrior()
{
    if (FSubOkresyKursor > 0)
        --FSubOkresyKursor;
}

bool TRaportStazu::frxsrdtstSubOkresyCheckEOF() const
{
    const TOkresyCzasowe* pod = Podokresy();
    return !pod || FSubOkresyKursor == pod->Count();
}

namespace {

enum class TZmienna
{
    ImieNazwisko,
    Pesel,
    Identyfikator,
    OkresDataOd,
    OkresDataDo,
    Lat,
    Miesiecy,
    DniPrzed,
    DniPo,
    Dni,
    SubOkresDataOd,
    SubOkresDataDo,
    RodzajSubOkresu,
    OgolemLat,
    OgolemMiesiecy,
    OgolemDni,
    NazwaRodzajuA,
    NazwaRodzajuB,
    NazwaRodzajuC,
    RodzajALat,
    RodzajAMiesiecy,
    RodzajADni,
    RodzajBLat,
    RodzajBMiesiecy,
    RodzajBDni,
    RodzajCLat,
    RodzajCMiesiecy,
    RodzajCDni,
    StanNaDzien,
    DoliczanyDataOd,
    DoliczanyDataDo,
    DoliczanyRodzaj,
    DoliczanyPlatnik,
    DoliczanyDokument,
    DoliczanyUwagi,
    ZatrudnienieLat,
    ZatrudnienieMiesiecy,
    ZatrudnienieDni,
    LacznieLat,
    LacznieMiesiecy,
    LacznieDni,
};

const QHash<QString, TZmienna>& Zmienne()
{
    static const QHash<QString, TZmienna> h = {
        {QStringLiteral("ImieNazwisko"), TZmienna::ImieNazwisko},
        {QStringLiteral("Pesel"), TZmienna::Pesel},
        {QStringLiteral("Identyfikator"), TZmienna::Identyfikator},
        {QStringLiteral("OkresDataOd"), TZmienna::OkresDataOd},
        {QStringLiteral("OkresDataDo"), TZmienna::OkresDataDo},
        {QStringLiteral("Lat"), TZmienna::Lat},
        {QStringLiteral("Miesiecy"), TZmienna::Miesiecy},
        {QStringLiteral("DniPrzed"), TZmienna::DniPrzed},
        {QStringLiteral("DniPo"), TZmienna::DniPo},
        {QStringLiteral("Dni"), TZmienna::Dni},
        {QStringLiteral("SubOkresDataOd"), TZmienna::SubOkresDataOd},
        {QStringLiteral("SubOkresDataDo"), TZmienna::SubOkresDataDo},
        {QStringLiteral("RodzajSubOkresu"), TZmienna::RodzajSubOkresu},
        {QStringLiteral("OgolemLat"), TZmienna::OgolemLat},
        {QStringLiteral("OgolemMiesiecy"), TZmienna::OgolemMiesiecy},
        {QStringLiteral("OgolemDni"), TZmienna::OgolemDni},
        {QStringLiteral("NazwaRodzajuA"), TZmienna::NazwaRodzajuA},
        {QStringLiteral("NazwaRodzajuB"), TZmienna::NazwaRodzajuB},
        {QStringLiteral("NazwaRodzajuC"), TZmienna::NazwaRodzajuC},
        {QStringLiteral("RodzajALat"), TZmienna::RodzajALat},
        {QStringLiteral("RodzajAMiesiecy"), TZmienna::RodzajAMiesiecy},
        {QStringLiteral("RodzajADni"), TZmienna::RodzajADni},
        {QStringLiteral("RodzajBLat"), TZmienna::RodzajBLat},
        {QStringLiteral("RodzajBMiesiecy"), TZmienna::RodzajBMiesiecy},
        {QStringLiteral("RodzajBDni"), TZmienna::RodzajBDni},
        {QStringLiteral("RodzajCLat"), TZmienna::RodzajCLat},
        {QStringLiteral("RodzajCMiesiecy"), TZmienna::RodzajCMiesiecy},
        {QStringLiteral("RodzajCDni"), TZmienna::RodzajCDni},
        {QStringLiteral("StanNaDzien"), TZmienna::StanNaDzien},
        {QStringLiteral("DoliczanyDataOd"), TZmienna::DoliczanyDataOd},
        {QStringLiteral("DoliczanyDataDo"), TZmienna::DoliczanyDataDo},
        {QStringLiteral("DoliczanyRodzaj"), TZmienna::DoliczanyRodzaj},
        {QStringLiteral("DoliczanyPlatnik"), TZmienna::DoliczanyPlatnik},
        {QStringLiteral("DoliczanyDokument"), TZmienna::DoliczanyDokument},
        {QStringLiteral("DoliczanyUwagi"), TZmienna::DoliczanyUwagi},
        {QStringLiteral("ZatrudnienieLat"), TZmienna::ZatrudnienieLat},
        {QStringLiteral("ZatrudnienieMiesiecy"), TZmienna::ZatrudnienieMiesiecy},
        {QStringLiteral("ZatrudnienieDni"), TZmienna::ZatrudnienieDni},
        {QStringLiteral("LacznieLat"), TZmienna::LacznieLat},
        {QStringLiteral("LacznieMiesiecy"), TZmienna::LacznieMiesiecy},
        {QStringLiteral("LacznieDni"), TZmienna::LacznieDni},
    };
    return h;
}

} // namespace

std::optional<QVariant> TRaportStazu::frxReportGetValue(const QString& VarName) const
{
    if (const std::optional<QVariant> u = WartoscUprawnien(VarName))
        return u;
    const auto it = Zmienne().constFind(VarName);
    if (it == Zmienne().cend())
        return std::nullopt;
    const bool jestOkres = FOkresyKursor >= 0 && FOkresyKursor < FOkresy->Count();
    const TOkresyCzasowe* pod = Podokresy();
    const bool jestPodokres = pod && FSubOkresyKursor >= 0 && FSubOkresyKursor < pod->Count();
    const auto liczby = [&] {
        TDateTime od, doo;
        std::uint8_t typ;
        FOkresy->PodajZakres(FOkresyKursor, od, doo, typ);
        return LiczbyOkresu(Daty::Obetnij(od), Daty::Obetnij(doo));
    };
    const auto tekst = [](int n) { return QVariant(QString::number(n)); };
    const TOkresDoliczany* doliczany =
        FDoliczaneKursor >= 0 && FDoliczaneKursor < int(FDoliczane.size())
            ? &FDoliczane[std::size_t(FDoliczaneKursor)]
            : nullptr;
    switch (*it) {
    case TZmienna::ImieNazwisko:
        return QVariant(Osoba.Imie + u' ' + Osoba.Nazwisko);
    case TZmienna::Pesel:
        return QVariant(Osoba.Pesel);
    case TZmienna::Identyfikator:
        return QVariant(Osoba.Identyf);
    case TZmienna::OkresDataOd:
        return jestOkres ? QVariant(FOkresy->PodajDateOdStr(FOkresyKursor)) : QVariant();
    case TZmienna::OkresDataDo:
        return jestOkres ? QVariant(FOkresy->PodajDateDoStr(FOkresyKursor)) : QVariant();
    case TZmienna::Lat:
        return jestOkres ? tekst(liczby().Lat) : QVariant();
    case TZmienna::Miesiecy:
        return jestOkres ? tekst(liczby().Miesiecy) : QVariant();
    case TZmienna::DniPrzed:
        return jestOkres ? tekst(liczby().DniPrzed) : QVariant();
    case TZmienna::DniPo:
        return jestOkres ? tekst(liczby().DniPo) : QVariant();
    case TZmienna::Dni:
        return jestOkres ? tekst(liczby().Dni) : QVariant();
    case TZmienna::SubOkresDataOd:
        return jestPodokres ? QVariant(pod->PodajDateOdStr(FSubOkresyKursor)) : QVariant();
    case TZmienna::SubOkresDataDo:
        return jestPodokres ? QVariant(pod->PodajDateDoStr(FSubOkresyKursor)) : QVariant();
    case TZmienna::RodzajSubOkresu: {
        if (!jestPodokres)
            return QVariant();
        const int rodzaj = pod->PodajRodzajOkresu(FSubOkresyKursor);
        return rodzaj >= 1 && rodzaj <= 3 ? QVariant(Rodzaje.Nazwa(rodzaj)) : QVariant();
    }
    case TZmienna::OgolemLat:
        return QVariant(Staz.Ogolem.Lat);
    case TZmienna::OgolemMiesiecy:
        return QVariant(Staz.Ogolem.Miesiecy);
    case TZmienna::OgolemDni:
        return QVariant(Staz.Ogolem.Dni);
    case TZmienna::NazwaRodzajuA:
        return QVariant(Rodzaje.NazwaA);
    case TZmienna::NazwaRodzajuB:
        return QVariant(Rodzaje.NazwaB);
    case TZmienna::NazwaRodzajuC:
        return QVariant(Rodzaje.NazwaC);
    case TZmienna::RodzajALat:
        return QVariant(Staz.A.Lat);
    case TZmienna::RodzajAMiesiecy:
        return QVariant(Staz.A.Miesiecy);
    case TZmienna::RodzajADni:
        return QVariant(Staz.A.Dni);
    case TZmienna::RodzajBLat:
        return QVariant(Staz.B.Lat);
    case TZmienna::RodzajBMiesiecy:
        return QVariant(Staz.B.Miesiecy);
    case TZmienna::RodzajBDni:
        return QVariant(Staz.B.Dni);
    case TZmienna::RodzajCLat:
        return QVariant(Staz.C.Lat);
    case TZmienna::RodzajCMiesiecy:
        return QVariant(Staz.C.Miesiecy);
    case TZmienna::RodzajCDni:
        return QVariant(Staz.C.Dni);
    case TZmienna::StanNaDzien:
        // Without a day the totals are those of the record's last day.
        if (!FStanNaDzien && FOkresy->Count() == 0)
            return QVariant(QString());
        return QVariant(Daty::Formatuj(DzienRaportu(*FOkresy, FStanNaDzien)));
    case TZmienna::DoliczanyDataOd:
        return doliczany ? QVariant(Daty::Formatuj(doliczany->Od)) : QVariant();
    case TZmienna::DoliczanyDataDo:
        return doliczany ? QVariant(Daty::Formatuj(doliczany->Do)) : QVariant();
    case TZmienna::DoliczanyRodzaj:
        return doliczany ? QVariant(RekordStazu::NazwaRodzajuDoliczanego(doliczany->Rodzaj))
                         : QVariant();
    case TZmienna::DoliczanyPlatnik:
        return doliczany ? QVariant(doliczany->Platnik) : QVariant();
    case TZmienna::DoliczanyDokument:
        return doliczany ? QVariant(doliczany->Dokument) : QVariant();
    case TZmienna::DoliczanyUwagi:
        return doliczany ? QVariant(doliczany->Uwagi) : QVariant();
    case TZmienna::ZatrudnienieLat:
        return QVariant(FZatrudnienie.Lat);
    case TZmienna::ZatrudnienieMiesiecy:
        return QVariant(FZatrudnienie.Miesiecy);
    case TZmienna::ZatrudnienieDni:
        return QVariant(FZatrudnienie.Dni);
    case TZmienna::LacznieLat:
        return QVariant(FLacznie.Lat);
    case TZmienna::LacznieMiesiecy:
        return QVariant(FLacznie.Miesiecy);
    case TZmienna::LacznieDni:
        return QVariant(FLacznie.Dni);
    }
    return std::nullopt;
}

QList<Raport::TZrodloDanych> TRaportStazu::Zrodla()
{
    return {{QStringLiteral("frxsrdtstOkresy"), [this] { frxsrdtstOkresyFirst(); },
             [this] { frxsrdtstOkresyNext(); }, [this] { frxsrdtstOkresyPrior(); },
             [this] { return frxsrdtstOkresyCheckEOF(); }},
            {QStringLiteral("frxsrdtstSubOkresy"), [this] { frxsrdtstSubOkresyFirst(); },
             [this] { frxsrdtstSubOkresyNext(); }, [this] { frxsrdtstSubOkresyPrior(); },
             [this] { return frxsrdtstSubOkresyCheckEOF(); }},
            {QStringLiteral("frxsrdtstDoliczane"), [this] { frxsrdtstDoliczaneFirst(); },
             [this] { frxsrdtstDoliczaneNext(); }, [this] { frxsrdtstDoliczanePrior(); },
             [this] { return frxsrdtstDoliczaneCheckEOF(); }},
            {QStringLiteral("frxsrdtstUprawnienia"), [this] { FUprawnieniaKursor = 0; },
             [this] {
                 if (FUprawnieniaKursor < Uprawnienia.size())
                     ++FUprawnieniaKursor;
             },
             [this] {
                 if (FUprawnieniaKursor > 0)
                     --FUprawnieniaKursor;
             },
             [this] { return FUprawnieniaKursor >= Uprawnienia.size(); }}};
}

Raport::TWartoscZmiennej TRaportStazu::Wartosci() const
{
    return [this](const QString& nazwa) { return frxReportGetValue(nazwa); };
}

std::optional<QVariant> TRaportStazu::WartoscUprawnien(const QString& VarName) const
{
    if (VarName == u"UprawnieniaNaDzien")
        return QVariant(UprawnieniaNaDzien);
    if (VarName != u"Uprawnienie")
        return std::nullopt;
    return FUprawnieniaKursor >= 0 && FUprawnieniaKursor < Uprawnienia.size()
               ? QVariant(Uprawnienia[FUprawnieniaKursor])
               : QVariant();
}

TDzien DzienRaportu(const TOkresyCzasowe& Okresy, std::optional<TDzien> StanNaDzien)
{
    if (StanNaDzien)
        return *StanNaDzien;
    if (Okresy.Count() == 0)
        return Daty::Dzisiaj();
    TDateTime od, doo;
    std::uint8_t typ;
    Okresy.PodajZakres(Okresy.Count() - 1, od, doo, typ);
    return Daty::Obetnij(doo);
}

QString PlikSzablonuRaportu()
{
    return PlikObokProgramu(QStringLiteral("rap.fr3"));
}
