// Whole calendar months and loose days between two days; folding into years.
#include "model/StazPracy.h"

#include <algorithm>
#include <climits>

namespace {

int Nasyc(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

void ObliczStazPomiedzyDatami(TDzien DataOd, TDzien DataDo, int& Miesiecy, int& Dni, int& DniPrzed,
                              int& DniPo)
{
    Miesiecy = Dni = DniPrzed = DniPo = 0;
    // A period stored with its ends reversed (hand-edited file) counts for nothing.
    if (DataOd > DataDo)
        return;

    const Daty::TDataCywilna f = Daty::Rozkoduj(DataOd);
    const Daty::TDataCywilna t = Daty::Rozkoduj(DataDo);
    const int lf = Daty::DniWMiesiacu(f.rok, f.miesiac);
    const int lt = Daty::DniWMiesiacu(t.rok, t.miesiac);
    const std::int64_t iF = (f.rok - 1900) * 12 + f.miesiac;
    const std::int64_t iT = (t.rok - 1900) * 12 + t.miesiac;

    if (iF == iT) {
        if (f.dzien == 1 && t.dzien == lt) {
            Miesiecy = 1;
        } else {
            Dni = t.dzien - f.dzien + 1;
            DniPo = Dni;
        }
        return;
    }

    std::int64_t miesiecy = iT - iF + 1;
    if (f.dzien > 1) {
        --miesiecy;
        DniPrzed = lf - f.dzien + 1;
    }
    if (t.dzien < lt) {
        --miesiecy;
        DniPo = t.dzien;
    }
    Miesiecy = Nasyc(miesiecy);
    Dni = DniPrzed + DniPo;
}

void PrzeliczNaLata(int& Lat, int& Miesiecy, int& Dni)
{
    const std::int64_t miesiecy = std::int64_t(Miesiecy) + Dni / 30;
    Dni = Dni % 30;
    Lat = Nasyc(miesiecy / 12);
    Miesiecy = int(miesiecy % 12);
}
