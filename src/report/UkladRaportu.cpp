// Band layout into prepared pages.
#include "report/UkladRaportu.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Raport {

QFont CzcionkaQt(const TCzcionka& Czcionka)
{
    QFont f(Czcionka.Nazwa);
    f.setPixelSize(std::max(1, Czcionka.Wysokosc));
    f.setBold(Czcionka.Styl & kStylPogrubiona);
    f.setItalic(Czcionka.Styl & kStylKursywa);
    f.setUnderline(Czcionka.Styl & kStylPodkreslona);
    f.setStrikeOut(Czcionka.Styl & kStylPrzekreslona);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a PDF's text then reads back letter for letter.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

struct TUkladRaportu::TGrupa
{
    const TPasmo* Dane = nullptr;
    const TPasmo* Naglowek = nullptr;
    const TPasmo* Stopka = nullptr;
    QList<TGrupa> Szczegoly;
};

namespace {

// Stands for [TotalPages#] until the page count is known.
constexpr char16_t kZnacznikLiczbyStron = 0xE000;

struct TMiara
{
    QFont Czcionka;
    std::unique_ptr<QFontMetricsF> Metryka;
    double Spacja = 0;
};

// A number after a simple Delphi format: %d, %.2f, %8.2n, %g, %e, %s.
QString Sformatuj(const QVariant& v, const TFormat& f)
{
    static const QRegularExpression wzor(
        QStringLiteral("^(.*?)%(-?)(\\d*)(?:\\.(\\d+))?([dfngeDFNGEsSuU])(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    bool liczba = false;
    QString tekst = v.toString();
    double x = v.toDouble(&liczba);
    if (!liczba) {
        QString t = tekst.trimmed();
        t.replace(u',', u'.');
        x = t.toDouble(&liczba);
    }
    const QRegularExpressionMatch m = wzor.match(f.Wzor);
    if (!liczba || !m.hasMatch() || !std::isfinite(x))
        return tekst;
    const int szerokosc = std::min(m.capturedView(3).toInt(), 100);
    const int precyzja = std::min(m.capturedView(4).isEmpty() ? -1 : m.capturedView(4).toInt(), 30);
    QString w;
    switch (m.capturedView(5).front().toLower().unicode()) {
    case u'd':
    case u'u':
        w = QString::number(std::llround(std::clamp(x, -9e18, 9e18)));
        break;
    case u'f':
    case u'n':
        w = QString::number(x, 'f', precyzja < 0 ? 2 : precyzja);
        break;
    case u'g':
        w = QString::number(x, 'g', precyzja < 0 ? 15 : std::max(precyzja, 1));
        break;
    case u'e':
        w = QString::number(x, 'e', precyzja < 0 ? 15 : precyzja);
        break;
    default:
        w = tekst;
    }
    w.replace(u'.', f.SeparatorDziesietny);
    if (w.size() < szerokosc)
        w = m.captured(2).isEmpty() ? w.rightJustified(szerokosc) : w.leftJustified(szerokosc);
    return m.captured(1) + w + m.captured(6);
}

// Cuts the segment a-b to the rectangle (Liang-Barsky); false when nothing
// of it is inside.
bool PrzytnijLinie(QPointF& a, QPointF& b, const QRectF& p)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double pp[4] = {-dx, dx, -dy, dy};
    const double qq[4] = {a.x() - p.left(), p.right() - a.x(), a.y() - p.top(), p.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (pp[i] == 0) {
            if (qq[i] < 0)
                return false;
            continue;
        }
        const double t = qq[i] / pp[i];
        if (pp[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    const QPointF poczatek = a;
    b = QPointF(poczatek.x() + t1 * dx, poczatek.y() + t1 * dy);
    a = QPointF(poczatek.x() + t0 * dx, poczatek.y() + t0 * dy);
    return true;
}

} // namespace

class TUkladRaportu::TPrzebieg
{
public:
    TPrzebieg(const TUkladRaportu& u, TRaportPrzygotowany& wynik) : U(u), W(wynik) {}

    void Strona(const TStronaSzablonu& s);
    void UzupelnijLiczbeStron();

private:
    struct TOdroczony
    {
        qsizetype Strona, Element;
        const TObiekt* Obiekt;
        QRectF Prostokat;
    };

    void Ostrzez(const QString& t)
    {
        if (!FOstrzezone.contains(t)) {
            FOstrzezone.insert(t);
            W.Ostrzezenia.append(t);
        }
    }
    const TZrodloDanych* Zrodlo(const QString& nazwa) const
    {
        for (const TZrodloDanych& z : U.FZrodla) {
            if (z.Nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
                return &z;
        }
        return nullptr;
    }
    static bool Koniec(const TZrodloDanych& z) { return !z.Eof || z.Eof(); }

    void NowaStrona();
    void ZamknijStrone();
    void Umiesc(const TPasmo& p, double y, double przyrost = 0);
    void Wstaw(const TPasmo& p, int glebokosc = 0);
    void Dane(const TGrupa& g, bool glowna);
    double WysokoscGrupy(const TGrupa& g);

    void Memo(const TObiekt& o, const QRectF& r);
    void Ksztalt(const TObiekt& o, const QRectF& r);
    void Ramka(const TObiekt& o, const QRectF& r);
    QString Wartosc(const TObiekt& o);
    TMiara& Miara(const TCzcionka& c);
    void Zlam(TElement& e, const TObiekt& o, const QRectF& r);
    QStringList Wiersze(const TObiekt& o, const QString& Tekst, double MaksWierszy);
    double WysokoscTekstu(const TObiekt& o, const QRectF& r);
    double Przyrost(const TPasmo& p);

    const TUkladRaportu& U;
    TRaportPrzygotowany& W;
    const TStronaSzablonu* S = nullptr;
    QHash<QString, const TPasmo*> FDzieci;
    const TPasmo* FTytul = nullptr;
    const TPasmo* FNaglowekStrony = nullptr;
    const TPasmo* FNaglowekKolumn = nullptr;
    const TPasmo* FStopkaStrony = nullptr;
    const TPasmo* FPodsumowanie = nullptr;
    QList<const TPasmo*> FPowtarzane;

    QRectF FPapier;
    double FGora = 0, FDol = 0, FLewo = 0, FY = 0;
    bool FOtwarta = false;
    bool FTresc = false;
    int FStronSzablonu = 0; // pages made from the current template page
    int FWiersz = 0;
    long long FWierszy = 0;
    bool FPrzerwij = false;
    QList<TOdroczony> FOdroczone;
    QHash<QString, std::shared_ptr<TMiara>> FMiary;
    QSet<QString> FOstrzezone;
};

TUkladRaportu::TUkladRaportu(const TSzablonRaportu& Szablon) : FSzablon(Szablon) {}

void TUkladRaportu::DodajZrodlo(const TZrodloDanych& Zrodlo)
{
    FZrodla.append(Zrodlo);
}

TRaportPrzygotowany TUkladRaportu::Przygotuj()
{
    TRaportPrzygotowany wynik;
    wynik.Powiekszenie = FSzablon.Powiekszenie;
    wynik.Procent = FSzablon.Procent;
    if (!FChwila.isValid())
        FChwila = QDateTime::currentDateTime();
    TPrzebieg przebieg(*this, wynik);
    for (const TStronaSzablonu& s : FSzablon.Strony)
        przebieg.Strona(s);
    przebieg.UzupelnijLiczbeStron();
    FChwila = {};
    return wynik;
}

void TUkladRaportu::TPrzebieg::Strona(const TStronaSzablonu& s)
{
    if (FPrzerwij)
        return;
    S = &s;
    FDzieci.clear();
    FTytul = FNaglowekStrony = FNaglowekKolumn = FStopkaStrony = FPodsumowanie = nullptr;
    FPowtarzane.clear();
    FStronSzablonu = 0;
    FPapier = QRectF(0, 0, s.SzerokoscMm * kPikseliNaMm, s.WysokoscMm * kPikseliNaMm);
    FLewo = s.MarginesLewyMm * kPikseliNaMm;
    FGora = s.MarginesGornyMm * kPikseliNaMm;

    // Headers belong to the data band below them, footers to the one above,
    // detail bands to the master band above them.
    QList<TGrupa> glowne;
    const TPasmo* naglowek = nullptr;
    qsizetype ostatniaGlowna = -1, ostatniaSzczegolowa = -1;
    const auto pierwszy = [](const TPasmo*& gdzie, const TPasmo& p) {
        if (!gdzie)
            gdzie = &p;
    };
    for (const TPasmo& p : s.Pasma) {
        switch (p.Rodzaj) {
        case TRodzajPasma::TytulRaportu:
            pierwszy(FTytul, p);
            break;
        case TRodzajPasma::NaglowekStrony:
            pierwszy(FNaglowekStrony, p);
            break;
        case TRodzajPasma::NaglowekKolumn:
            pierwszy(FNaglowekKolumn, p);
            break;
        case TRodzajPasma::StopkaStrony:
            pierwszy(FStopkaStrony, p);
            break;
        case TRodzajPasma::Podsumowanie:
            pierwszy(FPodsumowanie, p);
            break;
        case TRodzajPasma::Dziecko:
            if (!p.Nazwa.isEmpty() && !FDzieci.contains(p.Nazwa))
                FDzieci.insert(p.Nazwa, &p);
            break;
        case TRodzajPasma::Naglowek:
            naglowek = &p;
            break;
        case TRodzajPasma::DaneSzczegolowe:
            if (ostatniaGlowna >= 0) {
                glowne[ostatniaGlowna].Szczegoly.append({&p, naglowek, nullptr, {}});
                ostatniaSzczegolowa = glowne[ostatniaGlowna].Szczegoly.size() - 1;
                naglowek = nullptr;
                break;
            }
            Ostrzez(QStringLiteral("pasmo „%1” nie ma nad sobą pasma głównego; drukowane jako "
                                   "główne")
                        .arg(p.Nazwa));
            [[fallthrough]];
        case TRodzajPasma::DaneGlowne:
            glowne.append({&p, naglowek, nullptr, {}});
            ostatniaGlowna = glowne.size() - 1;
            ostatniaSzczegolowa = -1;
            naglowek = nullptr;
            break;
        case TRodzajPasma::Stopka:
            // The first footer under a detail band is the detail's, the next
            // one its master's.
            if (ostatniaGlowna >= 0) {
                TGrupa& glowna = glowne[ostatniaGlowna];
                if (ostatniaSzczegolowa >= 0 && !glowna.Szczegoly[ostatniaSzczegolowa].Stopka)
                    glowna.Szczegoly[ostatniaSzczegolowa].Stopka = &p;
                else if (!glowna.Stopka)
                    glowna.Stopka = &p;
            }
            break;
        }
    }

    NowaStrona();
    for (const TGrupa& g : glowne) {
        if (FPrzerwij)
            break;
        Dane(g, true);
    }
    if (FPodsumowanie && !FPrzerwij)
        Wstaw(*FPodsumowanie);
    ZamknijStrone();
}

void TUkladRaportu::TPrzebieg::NowaStrona()
{
    if (FOtwarta)
        ZamknijStrone();
    if (W.Strony.size() >= kMaksStron) {
        Ostrzez(QStringLiteral("raport przerwano po %1 stronach").arg(kMaksStron));
        FPrzerwij = true;
    }
    TStronaRaportu strona;
    strona.Rozmiar = FPapier.size();
    strona.RozmiarMm = QSizeF(S->SzerokoscMm, S->WysokoscMm);
    W.Strony.append(std::move(strona));
    FOtwarta = true;
    FTresc = false;
    ++FStronSzablonu;
    FY = FGora;
    FDol = FPapier.height() - S->MarginesDolnyMm * kPikseliNaMm;
    const bool pierwsza = FStronSzablonu == 1;
    if (FStopkaStrony && FStopkaStrony->Widoczne &&
        (!pierwsza || FStopkaStrony->NaPierwszejStronie))
        FDol -= FStopkaStrony->Wysokosc;
    // The page's own bands never start another page.
    const auto pasmo = [this](const TPasmo* p) {
        if (p && p->Widoczne) {
            Umiesc(*p, FY);
            FY += p->Wysokosc;
        }
    };
    if (pierwsza && S->TytulPrzedNaglowkiem)
        pasmo(FTytul);
    if (!pierwsza || (FNaglowekStrony && FNaglowekStrony->NaPierwszejStronie))
        pasmo(FNaglowekStrony);
    if (pierwsza && !S->TytulPrzedNaglowkiem)
        pasmo(FTytul);
    pasmo(FNaglowekKolumn);
    for (const TPasmo* p : FPowtarzane)
        pasmo(p);
}

void TUkladRaportu::TPrzebieg::ZamknijStrone()
{
    if (!FOtwarta)
        return;
    FOtwarta = false;
    const bool pierwsza = FStronSzablonu == 1;
    if (FStopkaStrony && FStopkaStrony->Widoczne &&
        (!pierwsza || FStopkaStrony->NaPierwszejStronie))
        Umiesc(*FStopkaStrony, FDol);
}

void TUkladRaportu::TPrzebieg::Wstaw(const TPasmo& p, int glebokosc)
{
    if (!p.Widoczne || FPrzerwij)
        return;
    // A band grows to hold every line of its texts; the page's own bands
    // keep their height.
    const double przyrost = std::min(Przyrost(p), std::max(0.0, FDol - FGora - p.Wysokosc));
    if (FTresc && (p.NowaStrona || FY + p.Wysokosc + przyrost > FDol + 1e-6))
        NowaStrona();
    Umiesc(p, FY, przyrost);
    FY += p.Wysokosc + przyrost;
    FTresc = true;
    if (!p.Dziecko.isEmpty() && glebokosc < 16) {
        if (const TPasmo* d = FDzieci.value(p.Dziecko))
            Wstaw(*d, glebokosc + 1);
    }
}

double TUkladRaportu::TPrzebieg::WysokoscGrupy(const TGrupa& g)
{
    double h = g.Dane->Widoczne ? g.Dane->Wysokosc : 0;
    for (const TGrupa& d : g.Szczegoly) {
        const TZrodloDanych* z = Zrodlo(d.Dane->ZbiorDanych);
        if (!z || !d.Dane->Widoczne)
            continue;
        int n = 0;
        if (z->First)
            z->First();
        for (; !Koniec(*z) && n < kMaksWierszy; ++n) {
            if (z->Next)
                z->Next();
        }
        if (n > 0) {
            h += n * d.Dane->Wysokosc;
            if (d.Naglowek)
                h += d.Naglowek->Wysokosc;
            if (d.Stopka)
                h += d.Stopka->Wysokosc;
        }
    }
    return h;
}

void TUkladRaportu::TPrzebieg::Dane(const TGrupa& g, bool glowna)
{
    const TPasmo& p = *g.Dane;
    const TZrodloDanych* z = nullptr;
    if (!p.ZbiorDanych.isEmpty()) {
        z = Zrodlo(p.ZbiorDanych);
        if (!z) {
            Ostrzez(QStringLiteral("pasmo „%1”: nieznane źródło danych „%2”")
                        .arg(p.Nazwa, p.ZbiorDanych));
            return;
        }
        if (z->First)
            z->First();
    }
    int wiersze = 0;
    bool powtorzony = false;
    while (!FPrzerwij && (z ? !Koniec(*z) : wiersze < p.LiczbaWierszy)) {
        if (++FWierszy > kMaksWierszy) {
            Ostrzez(QStringLiteral("raport przerwano po %1 wierszach danych").arg(kMaksWierszy));
            FPrzerwij = true;
            break;
        }
        if (wiersze == 0 && g.Naglowek) {
            Wstaw(*g.Naglowek);
            if (g.Naglowek->PowtarzajNaStronie) {
                FPowtarzane.append(g.Naglowek);
                powtorzony = true;
            }
        }
        if (glowna && p.RazemZeSzczegolami && !g.Szczegoly.isEmpty() && FTresc) {
            const double h = WysokoscGrupy(g);
            const double miejsce = FDol - FGora;
            if (FY + h > FDol + 1e-6 && h <= miejsce)
                NowaStrona();
        }
        FWiersz = wiersze + 1;
        Wstaw(p);
        for (const TGrupa& d : g.Szczegoly)
            Dane(d, false);
        ++wiersze;
        if (z) {
            if (z->Next)
                z->Next();
        }
    }
    if (powtorzony)
        FPowtarzane.removeOne(g.Naglowek);
    if (wiersze > 0 && g.Stopka) {
        FWiersz = wiersze;
        Wstaw(*g.Stopka);
    }
}

void TUkladRaportu::TPrzebieg::Umiesc(const TPasmo& p, double y, double przyrost)
{
    for (const TObiekt& o : p.Obiekty) {
        QRectF r(FLewo + o.Lewo, y + o.Gora, o.Szerokosc, o.Wysokosc);
        if (o.Rodzaj == TObiekt::Memo) {
            // A memo that reaches the band's foot grows with it, so that its
            // frame and the frames beside it stay one row.
            if (przyrost > 0 && o.Gora + o.Wysokosc >= p.Wysokosc - 1)
                r.setHeight(r.height() + przyrost);
            else if (przyrost > 0)
                r.setHeight(std::max(r.height(), WysokoscTekstu(o, r)));
            Memo(o, r);
        } else {
            // A line or a shape at the band's foot stays at its foot.
            if (przyrost > 0 && o.Gora >= p.Wysokosc - 1)
                r.translate(0, przyrost);
            Ksztalt(o, r);
        }
    }
}

// How much the band must grow for every line of its memos' texts to show.
double TUkladRaportu::TPrzebieg::Przyrost(const TPasmo& p)
{
    double przyrost = 0;
    for (const TObiekt& o : p.Obiekty) {
        if (o.Rodzaj != TObiekt::Memo || !o.MaWyrazenia)
            continue;
        const QRectF r(0, 0, o.Szerokosc, o.Wysokosc);
        const double potrzeba = WysokoscTekstu(o, r);
        if (potrzeba > o.Wysokosc)
            przyrost = std::max(przyrost, o.Gora + potrzeba - p.Wysokosc);
    }
    return przyrost;
}

QString TUkladRaportu::TPrzebieg::Wartosc(const TObiekt& o)
{
    if (!o.MaWyrazenia)
        return o.Fragmenty.isEmpty() ? QString() : o.Fragmenty.front().Wartosc;
    QString t;
    for (const TFragment& f : o.Fragmenty) {
        switch (f.Rodzaj) {
        case TFragment::Tekst:
            t += f.Wartosc;
            break;
        case TFragment::Strona:
            t += QString::number(W.Strony.size());
            break;
        case TFragment::LiczbaStron:
            t += QChar(kZnacznikLiczbyStron);
            break;
        case TFragment::Data:
            t += U.FChwila.date().toString(U.FFormatDaty);
            break;
        case TFragment::Czas:
            t += U.FChwila.time().toString(QStringLiteral("HH:mm:ss"));
            break;
        case TFragment::NumerWiersza:
            t += QString::number(FWiersz);
            break;
        case TFragment::Zmienna: {
            std::optional<QVariant> v;
            if (U.FWartosci)
                v = U.FWartosci(f.Wartosc);
            if (!v) {
                Ostrzez(QStringLiteral("nieznana zmienna „%1”").arg(f.Wartosc.left(80)));
                break;
            }
            if (!v->isValid() || v->isNull())
                break;
            t += o.Format.Wzor.isEmpty() ? v->toString() : Sformatuj(*v, o.Format);
            break;
        }
        }
    }
    return t;
}

TMiara& TUkladRaportu::TPrzebieg::Miara(const TCzcionka& c)
{
    const QString klucz =
        c.Nazwa + u'\x1f' + QString::number(c.Wysokosc) + u'\x1f' + QString::number(c.Styl);
    std::shared_ptr<TMiara>& m = FMiary[klucz];
    if (!m) {
        m = std::make_shared<TMiara>();
        m->Czcionka = CzcionkaQt(c);
        m->Metryka = std::make_unique<QFontMetricsF>(m->Czcionka);
        m->Spacja = m->Metryka->horizontalAdvance(u' ');
    }
    return *m;
}

void TUkladRaportu::TPrzebieg::Memo(const TObiekt& o, const QRectF& r)
{
    const QRectF widoczny = r.intersected(FPapier);
    if (widoczny.isEmpty())
        return;
    if (!o.Tlo.Brak) {
        TElement e;
        e.Rodzaj = TElement::Prostokat;
        e.Obszar = widoczny;
        e.Kolor = {0, 0, 0, true};
        e.Wypelnienie = o.Tlo;
        W.Strony.back().Elementy.append(std::move(e));
    }
    QString tekst = Wartosc(o);
    // A line of the template that an empty value leaves empty at the end.
    while (o.MaWyrazenia && (tekst.endsWith(u'\n') || tekst.endsWith(u'\r')))
        tekst.chop(1);
    if (!tekst.isEmpty()) {
        TElement e;
        e.Rodzaj = TElement::Tekst;
        e.Obszar = widoczny;
        e.Tresc = std::move(tekst);
        e.Czcionka = o.Czcionka;
        e.WyrownanieH = o.WyrownanieH;
        if (e.Tresc.contains(QChar(kZnacznikLiczbyStron)))
            FOdroczone.append({W.Strony.size() - 1, W.Strony.back().Elementy.size(), &o, r});
        else
            Zlam(e, o, r);
        W.Strony.back().Elementy.append(std::move(e));
    }
    Ramka(o, r);
}

void TUkladRaportu::TPrzebieg::Ramka(const TObiekt& o, const QRectF& r)
{
    if (!o.Ramka || o.KolorRamki.Brak)
        return;
    const auto linia = [&](QPointF a, QPointF b) {
        if (!PrzytnijLinie(a, b, FPapier))
            return;
        TElement e;
        e.Rodzaj = TElement::Linia;
        e.Obszar = QRectF(a, b);
        e.Kolor = o.KolorRamki;
        e.Grubosc = o.GruboscRamki;
        W.Strony.back().Elementy.append(std::move(e));
    };
    if (o.Ramka & kRamkaGorna)
        linia(r.topLeft(), r.topRight());
    if (o.Ramka & kRamkaDolna)
        linia(r.bottomLeft(), r.bottomRight());
    if (o.Ramka & kRamkaLewa)
        linia(r.topLeft(), r.bottomLeft());
    if (o.Ramka & kRamkaPrawa)
        linia(r.topRight(), r.bottomRight());
}

void TUkladRaportu::TPrzebieg::Ksztalt(const TObiekt& o, const QRectF& r)
{
    TElement e;
    e.Kolor = o.KolorRamki;
    e.Grubosc = o.GruboscRamki;
    if (o.Rodzaj == TObiekt::Linia) {
        // A line runs from its corner by its width and height (either may be
        // negative); the part outside the paper is cut off.
        QPointF a = r.topLeft(), b(r.left() + o.Szerokosc, r.top() + o.Wysokosc);
        if (!PrzytnijLinie(a, b, FPapier))
            return;
        e.Rodzaj = TElement::Linia;
        e.Obszar = QRectF(a, b);
        if (!e.Kolor.Brak)
            W.Strony.back().Elementy.append(std::move(e));
        return;
    }
    const QRectF widoczny = r.intersected(FPapier);
    if (widoczny.isEmpty())
        return;
    e.Obszar = widoczny;
    e.Wypelnienie = o.Tlo;
    switch (o.Ksztalt) {
    case TObiekt::Elipsa:
        e.Rodzaj = TElement::Elipsa;
        break;
    case TObiekt::ZaokraglonyProstokat:
        e.Rodzaj = TElement::Prostokat;
        e.Zaokraglenie = std::min(widoczny.width(), widoczny.height()) / 8;
        break;
    case TObiekt::Przekatna1:
    case TObiekt::Przekatna2:
    case TObiekt::Trojkat: {
        // Drawn as lines inside the (visible) box.
        const QRectF b = widoczny;
        QList<QPair<QPointF, QPointF>> linie;
        if (o.Ksztalt == TObiekt::Przekatna1)
            linie = {{b.bottomLeft(), b.topRight()}};
        else if (o.Ksztalt == TObiekt::Przekatna2)
            linie = {{b.topLeft(), b.bottomRight()}};
        else
            linie = {{b.bottomLeft(), QPointF(b.center().x(), b.top())},
                     {QPointF(b.center().x(), b.top()), b.bottomRight()},
                     {b.bottomRight(), b.bottomLeft()}};
        if (e.Kolor.Brak)
            return;
        for (const auto& [a, c] : linie) {
            TElement l = e;
            l.Rodzaj = TElement::Linia;
            l.Obszar = QRectF(a, c);
            W.Strony.back().Elementy.append(std::move(l));
        }
        return;
    }
    default:
        e.Rodzaj = TElement::Prostokat;
    }
    W.Strony.back().Elementy.append(std::move(e));
}

// The lines of the text as the object shows them, at most MaksWierszy:
// broken at blanks to fit its width when it wraps, one a paragraph when it
// does not. A text from the record (any expression) that is wider than the
// object wraps all the same, so that nothing typed is lost.
QStringList TUkladRaportu::TPrzebieg::Wiersze(const TObiekt& o, const QString& Tekst,
                                              double MaksWierszy)
{
    TMiara& m = Miara(o.Czcionka);
    const QFontMetricsF& fm = *m.Metryka;
    const double szerokosc = std::max(0.0, o.Szerokosc - 2 * o.OdstepX);
    const bool zawijaj = o.Zawijanie || o.MaWyrazenia;
    QStringList wiersze;
    const auto pelne = [&] { return wiersze.size() >= MaksWierszy; };
    QString tekst = Tekst;
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(u'\r', u'\n');
    const QList<QStringView> akapity = QStringView(tekst).split(u'\n');
    for (QStringView akapit : akapity) {
        if (pelne())
            break;
        if (!zawijaj || fm.horizontalAdvance(akapit.toString()) <= szerokosc) {
            wiersze.append(akapit.toString());
            continue;
        }
        // Greedy wrap at blanks; a word wider than the box is cut anywhere.
        QString biezacy;
        double szer = 0;
        const QList<QStringView> slowa = akapit.split(u' ');
        for (qsizetype i = 0; i < slowa.size() && !pelne(); ++i) {
            const QString slowo = slowa[i].toString();
            double s = fm.horizontalAdvance(slowo);
            const double zSpacja = biezacy.isEmpty() ? s : szer + m.Spacja + s;
            if (zSpacja <= szerokosc) {
                if (!biezacy.isEmpty())
                    biezacy += u' ';
                biezacy += slowo;
                szer = zSpacja;
                continue;
            }
            if (!biezacy.isEmpty()) {
                wiersze.append(biezacy);
                biezacy.clear();
                szer = 0;
            }
            if (s <= szerokosc) {
                biezacy = slowo;
                szer = s;
                continue;
            }
            QString kawalek;
            double k = 0;
            for (QChar c : slowo) {
                const double dc = fm.horizontalAdvance(c);
                if (!kawalek.isEmpty() && k + dc > szerokosc) {
                    wiersze.append(kawalek);
                    if (pelne())
                        break;
                    kawalek.clear();
                    k = 0;
                }
                kawalek += c;
                k += dc;
            }
            biezacy = kawalek;
            szer = k;
        }
        if (!biezacy.isEmpty() && !pelne())
            wiersze.append(biezacy);
    }
    return wiersze;
}

// The height the object's text needs with every line shown, at least its own.
double TUkladRaportu::TPrzebieg::WysokoscTekstu(const TObiekt& o, const QRectF& r)
{
    QString tekst = Wartosc(o);
    while (o.MaWyrazenia && (tekst.endsWith(u'\n') || tekst.endsWith(u'\r')))
        tekst.chop(1);
    if (tekst.isEmpty())
        return r.height();
    const QFontMetricsF& fm = *Miara(o.Czcionka).Metryka;
    const double wysokoscWiersza = fm.height() + o.OdstepWierszy;
    const qsizetype n = Wiersze(o, tekst, 1e6).size();
    return std::max(r.height(), n * wysokoscWiersza - o.OdstepWierszy + 2 * o.OdstepY);
}

// Breaks the text into lines (Wiersze) and places each; lines below the
// object are left out (a band grows first to hold them, see Przyrost).
void TUkladRaportu::TPrzebieg::Zlam(TElement& e, const TObiekt& o, const QRectF& r)
{
    TMiara& m = Miara(o.Czcionka);
    const QFontMetricsF& fm = *m.Metryka;
    const double wysokoscWiersza = fm.height() + o.OdstepWierszy;
    const double szerokosc = std::max(0.0, r.width() - 2 * o.OdstepX);
    const double maksWierszy =
        std::max(1.0, std::ceil((r.height() + o.OdstepWierszy) / std::max(1.0, wysokoscWiersza)));
    const QStringList wiersze = Wiersze(o, e.Tresc, maksWierszy);

    const double wysokoscTekstu = wiersze.size() * wysokoscWiersza - o.OdstepWierszy;
    double y = r.top() + o.OdstepY;
    if (o.WyrownanieV == TWyrownanieV::Dol)
        y = r.bottom() - o.OdstepY - wysokoscTekstu;
    else if (o.WyrownanieV == TWyrownanieV::Srodek)
        y = r.top() + (r.height() - wysokoscTekstu) / 2;
    e.Wiersze.reserve(wiersze.size());
    for (const QString& w : wiersze) {
        if (y >= r.bottom() && !e.Wiersze.isEmpty())
            break;
        double x = r.left() + o.OdstepX;
        if (o.WyrownanieH == TWyrownanieH::Prawo || o.WyrownanieH == TWyrownanieH::Srodek) {
            const double luz = szerokosc - fm.horizontalAdvance(w);
            x += o.WyrownanieH == TWyrownanieH::Prawo ? luz : luz / 2;
        }
        const double szerokoscWiersza = fm.horizontalAdvance(w);
        if (x < e.Obszar.left() || x + szerokoscWiersza > e.Obszar.right() || y < e.Obszar.top() ||
            y + fm.height() > e.Obszar.bottom())
            e.Przytnij = true;
        e.Wiersze.append({w, QPointF(x, y + fm.ascent())});
        y += wysokoscWiersza;
    }
}

void TUkladRaportu::TPrzebieg::UzupelnijLiczbeStron()
{
    const QString liczba = QString::number(W.Strony.size());
    for (const TOdroczony& d : FOdroczone) {
        TElement& e = W.Strony[d.Strona].Elementy[d.Element];
        e.Tresc.replace(QChar(kZnacznikLiczbyStron), liczba);
        Zlam(e, *d.Obiekt, d.Prostokat);
    }
}

bool PrzygotujZPliku(const QString& Szablon, const QList<TZrodloDanych>& Zrodla,
                     TWartoscZmiennej Wartosci, TRaportPrzygotowany& Wynik, QString& Blad,
                     bool WypiszOstrzezenia)
{
    TSzablonRaportu szablon;
    TCzytnikSzablonu czytnik;
    czytnik.WypisujOstrzezenia = WypiszOstrzezenia;
    if (!czytnik.CzytajPlik(Szablon, szablon)) {
        Blad = czytnik.errorString();
        return false;
    }
    // Variables outside the data bands read the first rows.
    for (const TZrodloDanych& z : Zrodla) {
        if (z.First)
            z.First();
    }
    TUkladRaportu uklad(szablon);
    for (const TZrodloDanych& z : Zrodla)
        uklad.DodajZrodlo(z);
    uklad.UstawWartosci(std::move(Wartosci));
    Wynik = uklad.Przygotuj();
    // The reader has written its own warnings to stderr already.
    if (WypiszOstrzezenia)
        for (const QString& o : Wynik.Ostrzezenia)
            std::fprintf(stderr, "szablon wydruku: %s\n", o.toLocal8Bit().constData());
    Wynik.Ostrzezenia = czytnik.Ostrzezenia() + Wynik.Ostrzezenia;
    return true;
}

} // namespace Raport
