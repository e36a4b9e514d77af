// Arbitrary bytes as a report template: the reader either refuses them with
// a message or gives a template whose numbers all lie in their bounds.
#include "report/SzablonRaportu.h"

#include <QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Feeds the template reader from memory and checks what it promises: a refusal must carry an error
// text and leave no pages, an acceptance must give at least one page, with paper, margins, bands
// and objects inside their limits. A breach prints one line and aborts, which the fuzzer records
// as a crash together with the input.
[[noreturn]] void Blad(const char* co)
{
    std::fprintf(stderr, "fuzz_szablon: %s\n", co);
    std::abort();
}

// NaN and the infinities fail isfinite before the limit is compared; the limit itself is allowed.
bool Skonczona(double v, double granica)
{
    return std::isfinite(v) && std::abs(v) <= granica;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QBuffer bufor;
    bufor.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    bufor.open(QIODevice::ReadOnly);
    Raport::TCzytnikSzablonu czytnik;
    czytnik.WypisujOstrzezenia = false;
    Raport::TSzablonRaportu s;
    const bool ok = czytnik.Czytaj(bufor, s);
    if (!ok) {
        if (czytnik.errorString().isEmpty() || !s.Strony.isEmpty())
            Blad("refused without a message, or with pages");
        return 0;
    }
    if (s.Strony.isEmpty())
        Blad("accepted without a page");
    for (const Raport::TStronaSzablonu& st : s.Strony) {
        // Written as a negated conjunction because a comparison with NaN is false, so a NaN paper
        // size is reported too.
        if (!(st.SzerokoscMm >= 10 && st.SzerokoscMm <= 5000 && st.WysokoscMm >= 10 &&
              st.WysokoscMm <= 5000))
            Blad("paper out of bounds");
        if (st.MarginesLewyMm + st.MarginesPrawyMm >= st.SzerokoscMm ||
            st.MarginesGornyMm + st.MarginesDolnyMm >= st.WysokoscMm)
            Blad("margins leave no paper");
        for (const Raport::TPasmo& p : st.Pasma) {
            if (!(p.Wysokosc >= 0 && Skonczona(p.Wysokosc, 1e5)) || p.LiczbaWierszy < 0)
                Blad("band out of bounds");
            for (const Raport::TObiekt& o : p.Obiekty) {
                if (!Skonczona(o.Lewo, 1e6) || !Skonczona(o.Gora, 1e6) ||
                    !Skonczona(o.Szerokosc, 1e6) || !Skonczona(o.Wysokosc, 1e6))
                    Blad("object out of bounds");
                if (o.Czcionka.Wysokosc < 1 || o.Czcionka.Wysokosc > 500)
                    Blad("font out of bounds");
                // Lines may run left or up, so a negative width or height is accepted for them
                // alone.
                if (o.Rodzaj != Raport::TObiekt::Linia && (o.Szerokosc < 0 || o.Wysokosc < 0))
                    Blad("negative box");
            }
        }
    }
    return 0;
}
