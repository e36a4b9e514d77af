// Timeline drawing: one row of period bars over a time axis with adaptive marks.
#include "app/OsCzasu.h"

#include "core/StanStazu.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargines = 12;
constexpr int kNadPaskiem = 26; // room for the threshold labels
constexpr int kNajnizszyPasek = 34;
constexpr int kNajwyzszyPasek = 90;

const QColor kKolorOkresu(0x4A, 0x7A, 0xB5);
const QColor kKolorProgu(0xC0, 0x39, 0x2B);
const QColor kKolorOsi(0x40, 0x40, 0x40);
const QColor kKolorNakladki(0x3A, 0x3A, 0x3A);

// The band of days counted once and the lane of extra lines under the bars.
constexpr int kOdstepPasa = 3;
constexpr int kPasNakladek = 8;
constexpr int kNajwyzszyWiersz = 14;
constexpr int kNajwiecejWierszy = 6; // more rows share the lane's height

// Extra lines by kind 1 to 5, apart from the period and sub-period colours.
QColor KolorDoliczanego(int rodzaj)
{
    switch (rodzaj) {
    case 1:
        return QColor(0x56, 0xB4, 0xE9);
    case 2:
        return QColor(0xD5, 0x5E, 0x00);
    case 3:
        return QColor(0xF0, 0xE4, 0x42);
    case 4:
        return QColor(0x7B, 0x4F, 0x9D);
    default:
        return QColor(0x8C, 0x8C, 0x5A);
    }
}

bool Pokazany(const TOkresDoliczany& d)
{
    return d.Od <= d.Do;
}

QColor KolorRodzaju(int typ)
{
    switch (typ) {
    case 1:
        return QColor(0xE6, 0x9F, 0x00);
    case 2:
        return QColor(0x00, 0x9E, 0x73);
    case 3:
        return QColor(0xCC, 0x79, 0xA7);
    default:
        return QColor(0x90, 0x90, 0x90);
    }
}

// A sub-period's fill: solid when counted, hatched on white when not.
void WypelnijRodzaj(QPainter& p, const QRectF& r, int typ, bool niezaliczany)
{
    const QColor kolor = KolorRodzaju(typ);
    if (!niezaliczany) {
        p.fillRect(r, kolor);
        return;
    }
    if (r.width() < 3) {
        // Too narrow for hatching: the kind's colour, paler.
        p.fillRect(r, kolor.lighter(140));
        return;
    }
    // Hatched with lines rather than a pattern brush, which SVG readers do
    // not all resolve.
    p.fillRect(r, Qt::white);
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(QPen(kolor.darker(120), 1.5));
    const double krok = 5;
    for (double t = -r.height(); t < r.width(); t += krok)
        p.drawLine(QPointF(r.left() + t, r.bottom()), QPointF(r.left() + t + r.height(), r.top()));
    p.restore();
}

enum class TJednostka
{
    Dzien,
    Miesiac,
    Rok
};

struct TPodzialka
{
    TJednostka Jednostka;
    int Krok;
    double SrednioDni;
};

QString Etykieta(TJednostka j, TDzien d)
{
    const Daty::TDataCywilna c = Daty::Rozkoduj(d);
    switch (j) {
    case TJednostka::Dzien:
        return QStringLiteral("%1-%2")
            .arg(c.dzien, 2, 10, QChar(u'0'))
            .arg(c.miesiac, 2, 10, QChar(u'0'));
    case TJednostka::Miesiac:
        return QStringLiteral("%1-%2").arg(c.miesiac, 2, 10, QChar(u'0')).arg(c.rok);
    case TJednostka::Rok:
        break;
    }
    return QString::number(c.rok);
}

// The first mark on or after Od, and the mark after Dzien.
std::int64_t PierwszaKreska(const TPodzialka& pz, std::int64_t Od)
{
    const Daty::TDataCywilna c = Daty::Rozkoduj(TDzien(Od));
    switch (pz.Jednostka) {
    case TJednostka::Dzien:
        return Od;
    case TJednostka::Miesiac: {
        std::int64_t indeks = c.rok * 12 + (c.miesiac - 1);
        if (c.dzien > 1)
            ++indeks;
        while (indeks % pz.Krok != 0)
            ++indeks;
        return *Daty::Zakoduj(indeks / 12, int(indeks % 12) + 1, 1);
    }
    case TJednostka::Rok: {
        std::int64_t rok = c.rok;
        if (c.miesiac > 1 || c.dzien > 1)
            ++rok;
        while (rok % pz.Krok != 0)
            ++rok;
        return *Daty::Zakoduj(rok, 1, 1);
    }
    }
    return Od;
}

std::int64_t NastepnaKreska(const TPodzialka& pz, std::int64_t Dzien)
{
    const Daty::TDataCywilna c = Daty::Rozkoduj(TDzien(Dzien));
    switch (pz.Jednostka) {
    case TJednostka::Dzien:
        return Dzien + pz.Krok;
    case TJednostka::Miesiac: {
        const std::int64_t indeks = c.rok * 12 + (c.miesiac - 1) + pz.Krok;
        return *Daty::Zakoduj(indeks / 12, int(indeks % 12) + 1, 1);
    }
    case TJednostka::Rok:
        return *Daty::Zakoduj(c.rok + pz.Krok, 1, 1);
    }
    return Dzien + 1;
}

QString Zakres(TDzien od, TDzien doo)
{
    return Daty::Formatuj(od) + QStringLiteral(" – ") + Daty::Formatuj(doo);
}

} // namespace

TOsCzasu::TOsCzasu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OsCzasu"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TOsCzasu::Ustaw(const TRekordStazu& Rekord, const QStringList& NazwyRodzajow,
                     const std::vector<TProgStazu>& Progi)
{
    FRekord = Rekord;
    FNazwy = NazwyRodzajow;
    FProgi = Progi;
    setAccessibleDescription(OpisTekstowy().join(u'\n'));

    // Each extra line in the first row whose lines all end before it starts.
    FWiersz.assign(FRekord.Doliczane.size(), 0);
    std::vector<std::size_t> kolejnosc(FRekord.Doliczane.size());
    for (std::size_t i = 0; i < kolejnosc.size(); ++i)
        kolejnosc[i] = i;
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [this](std::size_t a, std::size_t b) {
        return FRekord.Doliczane[a].Od < FRekord.Doliczane[b].Od;
    });
    std::vector<std::int64_t> konceWierszy;
    for (std::size_t i : kolejnosc) {
        const TOkresDoliczany& d = FRekord.Doliczane[i];
        if (!Pokazany(d))
            continue;
        std::size_t w = 0;
        while (w < konceWierszy.size() && konceWierszy[w] >= d.Od)
            ++w;
        if (w == konceWierszy.size())
            konceWierszy.push_back(d.Do);
        else
            konceWierszy[w] = d.Do;
        FWiersz[i] = int(w);
    }
    FWierszy = int(konceWierszy.size());
    FNakladki = RekordStazu::Nakladki(FRekord, TPodstawaStazu::psWszystkie);

    std::int64_t od = INT32_MAX, doo = INT32_MIN;
    for (const TOkresStazu& o : FRekord.Okresy) {
        if (o.Od > o.Do)
            continue;
        od = std::min<std::int64_t>(od, o.Od);
        doo = std::max<std::int64_t>(doo, o.Do);
    }
    for (const TOkresDoliczany& d : FRekord.Doliczane) {
        if (!Pokazany(d))
            continue;
        od = std::min<std::int64_t>(od, d.Od);
        doo = std::max<std::int64_t>(doo, d.Do);
    }
    if (od > doo) {
        FPoczatek = 0;
        FKoniecPo = 1;
    } else {
        // The next projected threshold joins the axis when it does not squeeze
        // the periods into less than two thirds of it.
        const std::int64_t dlugosc = doo - od + 1;
        for (const TProgStazu& p : FProgi) {
            if (p.Data && p.Prognoza && *p.Data > doo) {
                if (*p.Data - od + 1 <= dlugosc * 3 / 2)
                    doo = *p.Data;
                break;
            }
        }
        const std::int64_t zapas = std::max<std::int64_t>(1, (doo - od + 1) / 40);
        FPoczatek = TDzien(std::max<std::int64_t>(INT32_MIN, od - zapas));
        FKoniecPo = TDzien(std::min<std::int64_t>(INT32_MAX, doo + 1 + zapas));
    }
    updateGeometry();
    update();
}

QRectF TOsCzasu::ObszarPaskow(const QRect& Obszar) const
{
    // Taller bars where there is room; the axis and the legend need about 110
    // pixels, the lane of extra lines what its rows take.
    const int wysokosc =
        std::clamp(Obszar.height() - kNadPaskiem - 110 - int(WysokoscPasaDoliczanych()),
                   kNajnizszyPasek, kNajwyzszyPasek);
    return QRectF(Obszar.left() + kMargines, Obszar.top() + kNadPaskiem,
                  std::max(1, Obszar.width() - 2 * kMargines), wysokosc);
}

double TOsCzasu::WysokoscWiersza() const
{
    return FWierszy <= 4 ? kNajwyzszyWiersz
                         : double(kNajwyzszyWiersz * 4) / std::min(FWierszy, kNajwiecejWierszy);
}

double TOsCzasu::WysokoscPasaDoliczanych() const
{
    if (FWierszy == 0)
        return 0;
    return 2 * kOdstepPasa + kPasNakladek +
           WysokoscWiersza() * std::min(FWierszy, kNajwiecejWierszy);
}

QRectF TOsCzasu::ObszarNakladek(const QRect& Obszar) const
{
    if (FWierszy == 0)
        return QRectF();
    const QRectF pasek = ObszarPaskow(Obszar);
    return QRectF(pasek.left(), pasek.bottom() + kOdstepPasa, pasek.width(), kPasNakladek);
}

QRectF TOsCzasu::ObszarDoliczanych(const QRect& Obszar) const
{
    if (FWierszy == 0)
        return QRectF();
    const QRectF pasek = ObszarPaskow(Obszar);
    const double gora = pasek.bottom() + 2 * kOdstepPasa + kPasNakladek;
    return QRectF(pasek.left(), gora, pasek.width(),
                  WysokoscWiersza() * std::min(FWierszy, kNajwiecejWierszy));
}

std::int64_t TOsCzasu::DzienPod(const QRectF& pasek, int x) const
{
    return FPoczatek + std::int64_t(std::floor((x - pasek.left()) / pasek.width() *
                                               double(std::int64_t(FKoniecPo) - FPoczatek)));
}

QRectF TOsCzasu::Prostokat(const QRectF& Pasek, std::int64_t Od, std::int64_t DoPo, double Gora,
                           double Wysokosc) const
{
    // At least one pixel wide, so that a day among decades still shows.
    const double x0 = X(Pasek, Od);
    const double x1 = std::max(X(Pasek, DoPo), x0 + 1.0);
    return QRectF(x0, Gora, x1 - x0, Wysokosc);
}

double TOsCzasu::X(const QRectF& Pasek, std::int64_t Dzien) const
{
    return Pasek.left() +
           double(Dzien - FPoczatek) * Pasek.width() / double(std::int64_t(FKoniecPo) - FPoczatek);
}

void TOsCzasu::Rysuj(QPainter& p, const QRect& Obszar) const
{
    p.save();
    p.fillRect(Obszar, Qt::white);
    p.setClipRect(Obszar);
    const QRectF pasek = ObszarPaskow(Obszar);
    const bool pusty = std::none_of(FRekord.Okresy.begin(), FRekord.Okresy.end(),
                                    [](const TOkresStazu& o) { return o.Od <= o.Do; }) &&
                       std::none_of(FRekord.Doliczane.begin(), FRekord.Doliczane.end(), Pokazany);
    if (pusty) {
        p.setPen(kKolorOsi);
        p.drawText(Obszar, Qt::AlignCenter, QStringLiteral("Brak okresów do pokazania."));
        p.restore();
        return;
    }

    const double gornaCzesc = pasek.height() * 0.4;
    for (const TOkresStazu& o : FRekord.Okresy) {
        if (o.Od > o.Do)
            continue;
        p.fillRect(Prostokat(pasek, o.Od, std::int64_t(o.Do) + 1, pasek.top(), pasek.height()),
                   kKolorOkresu);
        for (const TPodokresStazu& s : o.Podokresy) {
            const std::int64_t od = std::max(s.Od, o.Od);
            const std::int64_t doo = std::min(s.Do, o.Do);
            if (od > doo)
                continue;
            WypelnijRodzaj(p,
                           Prostokat(pasek, od, doo + 1, pasek.top() + gornaCzesc,
                                     pasek.height() - gornaCzesc),
                           s.Typ, FRekord.NiezaliczanyRodzaj(s.Typ));
        }
    }

    RysujDoliczane(p, pasek, Obszar);

    const double yOsi = pasek.bottom() + WysokoscPasaDoliczanych() + 6;
    RysujPodzialke(p, pasek, yOsi);

    // Threshold marks over the bars, their years above.
    QFont maly = p.font();
    maly.setPointSizeF(std::max(6.0, maly.pointSizeF() * 0.85));
    p.setFont(maly);
    for (const TProgStazu& prog : FProgi) {
        if (!prog.Data || *prog.Data < FPoczatek || *prog.Data >= FKoniecPo)
            continue;
        const double x =
            X(pasek, *prog.Data) + (X(pasek, *prog.Data + 1) - X(pasek, *prog.Data)) / 2;
        QPen pioro(kKolorProgu, 2, prog.Prognoza ? Qt::DashLine : Qt::SolidLine);
        p.setPen(pioro);
        p.drawLine(QPointF(x, pasek.top() - 8), QPointF(x, yOsi));
        p.drawText(QRectF(x - 20, Obszar.top() + 2, 40, kNadPaskiem - 10), Qt::AlignCenter,
                   QString::number(prog.Lata));
    }

    QRectF legenda(Obszar.left() + kMargines, yOsi + 24, Obszar.width() - 2 * kMargines,
                   Obszar.bottom() - yOsi - 24);
    RysujLegende(p, legenda);
    p.restore();
}

void TOsCzasu::RysujDoliczane(QPainter& p, const QRectF& pasek, const QRect& Obszar) const
{
    if (FWierszy == 0)
        return;
    // The days counted once: a dark band under the bars.
    const QRectF nakladki = ObszarNakladek(Obszar);
    for (const TOdcinekStazu& n : FNakladki)
        p.fillRect(
            Prostokat(pasek, n.Od, std::int64_t(n.Do) + 1, nakladki.top(), nakladki.height()),
            kKolorNakladki);
    // A faint guide, so that the lane shows where it is even between lines.
    const QRectF tor = ObszarDoliczanych(Obszar);
    p.fillRect(tor, QColor(0xF4, 0xF4, 0xF4));
    const double wiersz = WysokoscWiersza();
    const int wierszy = std::min(FWierszy, kNajwiecejWierszy);
    for (std::size_t i = 0; i < FRekord.Doliczane.size(); ++i) {
        const TOkresDoliczany& d = FRekord.Doliczane[i];
        if (!Pokazany(d))
            continue;
        const QRectF r = Prostokat(pasek, d.Od, std::int64_t(d.Do) + 1,
                                   tor.top() + (FWiersz[i] % wierszy) * wiersz + 1, wiersz - 2);
        const QColor kolor = KolorDoliczanego(d.Rodzaj);
        p.fillRect(r, kolor);
        if (r.width() >= 4 && r.height() >= 4) {
            p.setPen(QPen(kolor.darker(150), 1));
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

void TOsCzasu::RysujPodzialke(QPainter& p, const QRectF& pasek, double yOsi) const
{
    p.setPen(QPen(kKolorOsi, 1));
    p.drawLine(QPointF(pasek.left(), yOsi), QPointF(pasek.right(), yOsi));

    const QFontMetricsF fm(p.font());
    const double naDzien = pasek.width() / double(std::int64_t(FKoniecPo) - FPoczatek);
    static const TPodzialka podzialki[] = {
        {TJednostka::Dzien, 1, 1},      {TJednostka::Dzien, 2, 2},
        {TJednostka::Dzien, 7, 7},      {TJednostka::Dzien, 14, 14},
        {TJednostka::Miesiac, 1, 30.4}, {TJednostka::Miesiac, 2, 61},
        {TJednostka::Miesiac, 3, 91},   {TJednostka::Miesiac, 6, 183},
        {TJednostka::Rok, 1, 365.25},   {TJednostka::Rok, 2, 730.5},
        {TJednostka::Rok, 5, 1826},     {TJednostka::Rok, 10, 3652},
        {TJednostka::Rok, 20, 7305},    {TJednostka::Rok, 50, 18262},
        {TJednostka::Rok, 100, 36525},  {TJednostka::Rok, 200, 73050},
        {TJednostka::Rok, 500, 182625}, {TJednostka::Rok, 1000, 365250},
    };
    const TPodzialka* wybrana = &podzialki[std::size(podzialki) - 1];
    for (const TPodzialka& pz : podzialki) {
        const double szerokosc = fm.horizontalAdvance(Etykieta(pz.Jednostka, FPoczatek)) + 12;
        if (pz.SrednioDni * naDzien >= szerokosc) {
            wybrana = &pz;
            break;
        }
    }
    double ostatniaPrawa = -1e9;
    for (std::int64_t d = PierwszaKreska(*wybrana, FPoczatek); d < FKoniecPo;
         d = NastepnaKreska(*wybrana, d)) {
        const double x = X(pasek, d);
        p.drawLine(QPointF(x, yOsi), QPointF(x, yOsi + 4));
        const QString tekst = Etykieta(wybrana->Jednostka, TDzien(d));
        const double w = fm.horizontalAdvance(tekst);
        const double lewa =
            std::clamp(x - w / 2, pasek.left() - kMargines + 1, pasek.right() + kMargines - w - 1);
        if (lewa < ostatniaPrawa + 4)
            continue;
        p.drawText(QPointF(lewa, yOsi + 6 + fm.ascent()), tekst);
        ostatniaPrawa = lewa + w;
    }
}

void TOsCzasu::RysujLegende(QPainter& p, const QRectF& obszar) const
{
    struct TPozycja
    {
        QString Tekst;
        int Typ; // 0 period, 1..3 kinds, -1 threshold, -2 counted once, 11..15 extra kinds
    };
    std::vector<TPozycja> pozycje{{QStringLiteral("Okres zatrudnienia"), 0}};
    for (int typ = 1; typ <= 3; ++typ) {
        QString nazwa = typ - 1 < FNazwy.size() ? FNazwy[typ - 1] : QString();
        if (nazwa.isEmpty())
            nazwa = QStringLiteral("Rodzaj %1").arg(QChar(u'A' + typ - 1));
        if (FRekord.NiezaliczanyRodzaj(typ))
            nazwa += QStringLiteral(" (niezaliczany)");
        pozycje.push_back({nazwa, typ});
    }
    // Extra lines: only the kinds the record has.
    for (int rodzaj = 1; rodzaj <= 5; ++rodzaj) {
        if (std::any_of(
                FRekord.Doliczane.begin(), FRekord.Doliczane.end(),
                [rodzaj](const TOkresDoliczany& d) { return Pokazany(d) && d.Rodzaj == rodzaj; }))
            pozycje.push_back({RekordStazu::NazwaRodzajuDoliczanego(rodzaj), 10 + rodzaj});
    }
    if (!FNakladki.empty())
        pozycje.push_back({QStringLiteral("Dni liczone raz (okresy się nakładają)"), -2});
    pozycje.push_back({QStringLiteral("Próg stażu (lata)"), -1});

    const QFontMetricsF fm(p.font());
    const double wiersz = fm.height() + 4;
    const double probka = 14;
    double x = obszar.left(), y = obszar.top();
    for (const TPozycja& poz : pozycje) {
        const double szer = probka + 4 + fm.horizontalAdvance(poz.Tekst) + 14;
        if (x > obszar.left() && x + szer > obszar.right()) {
            x = obszar.left();
            y += wiersz;
        }
        const QRectF r(x, y + (wiersz - probka) / 2, probka, probka - 2);
        if (poz.Typ == 0) {
            p.fillRect(r, kKolorOkresu);
        } else if (poz.Typ > 10) {
            const QColor kolor = KolorDoliczanego(poz.Typ - 10);
            p.fillRect(r, kolor);
            p.setPen(kolor.darker(150));
            p.drawRect(r);
        } else if (poz.Typ == -2) {
            p.fillRect(
                QRectF(r.left(), r.center().y() - kPasNakladek / 2.0, r.width(), kPasNakladek),
                kKolorNakladki);
        } else if (poz.Typ > 0) {
            WypelnijRodzaj(p, r, poz.Typ, FRekord.NiezaliczanyRodzaj(poz.Typ));
            p.setPen(KolorRodzaju(poz.Typ).darker(130));
            p.drawRect(r);
        } else {
            p.setPen(QPen(kKolorProgu, 2));
            p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        }
        p.setPen(kKolorOsi);
        p.drawText(QPointF(x + probka + 4, y + (wiersz - fm.height()) / 2 + fm.ascent()),
                   poz.Tekst);
        x += szer;
    }
}

QSize TOsCzasu::sizeHint() const
{
    return QSize(440, 200);
}

QSize TOsCzasu::minimumSizeHint() const
{
    return QSize(200, 150);
}

void TOsCzasu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Rysuj(p, rect());
}

bool TOsCzasu::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* pomoc = static_cast<QHelpEvent*>(e);
        const QString tekst = Podpowiedz(pomoc->pos());
        if (tekst.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(pomoc->globalPos(), tekst, this);
        }
        return true;
    }
    return QWidget::event(e);
}

QStringList TOsCzasu::OpisTekstowy() const
{
    const auto daty = [](TDzien Od, TDzien Do) {
        return Daty::Formatuj(Od) + QStringLiteral(" – ") + Daty::Formatuj(Do);
    };
    QStringList w;
    for (const TOkresStazu& o : FRekord.Okresy) {
        w << QStringLiteral("okres ") + daty(o.Od, o.Do);
        for (const TPodokresStazu& z : o.Podokresy) {
            const QString rodzaj = z.Typ >= 1 && z.Typ <= FNazwy.size()
                                       ? FNazwy.at(z.Typ - 1)
                                       : QStringLiteral("rodzaj %1").arg(z.Typ);
            w << QStringLiteral("  %1 %2, okres zawarty%3")
                     .arg(rodzaj, daty(z.Od, z.Do),
                          FRekord.NiezaliczanyRodzaj(z.Typ) ? QStringLiteral(", niezaliczany")
                                                            : QString());
        }
    }
    for (const TOkresDoliczany& d : FRekord.Doliczane)
        w << QStringLiteral("okres doliczany %1: %2")
                 .arg(daty(d.Od, d.Do), RekordStazu::NazwaRodzajuDoliczanego(d.Rodzaj));
    for (const TProgStazu& p : FProgi) {
        if (p.Data)
            w << QStringLiteral("próg: ") + StanStazu::TekstProgu(p);
    }
    if (w.isEmpty())
        w << QStringLiteral("brak okresów");
    return w;
}

QString TOsCzasu::Podpowiedz(const QPoint& Punkt) const
{
    const QRectF pasek = ObszarPaskow(rect());
    if (Punkt.y() < rect().top() || Punkt.y() > pasek.bottom() + WysokoscPasaDoliczanych() + 6)
        return QString();
    // Threshold marks first: they lie over the bars.
    for (const TProgStazu& prog : FProgi) {
        if (!prog.Data || *prog.Data < FPoczatek || *prog.Data >= FKoniecPo)
            continue;
        const double x = (X(pasek, *prog.Data) + X(pasek, std::int64_t(*prog.Data) + 1)) / 2;
        if (std::abs(Punkt.x() - x) <= 3 && Punkt.y() < pasek.top())
            return StanStazu::TekstProgu(prog);
    }
    if (Punkt.y() < pasek.top())
        return QString();
    if (Punkt.y() > pasek.bottom() + 2)
        return PodpowiedzDoliczanych(Punkt);
    // The bar under the pointer, or the nearest within three pixels.
    const TOkresStazu* trafiony = nullptr;
    double najblizej = 3.5;
    for (const TOkresStazu& o : FRekord.Okresy) {
        if (o.Od > o.Do)
            continue;
        const double x0 = X(pasek, o.Od);
        const double x1 = std::max(X(pasek, std::int64_t(o.Do) + 1), x0 + 1.0);
        const double odleglosc = Punkt.x() < x0   ? x0 - Punkt.x()
                                 : Punkt.x() > x1 ? Punkt.x() - x1
                                                  : 0;
        if (odleglosc < najblizej) {
            najblizej = odleglosc;
            trafiony = &o;
        }
    }
    if (!trafiony)
        return QString();
    QString tekst = QStringLiteral("Okres zatrudnienia: ") + Zakres(trafiony->Od, trafiony->Do);
    const std::int64_t dzien =
        std::clamp<std::int64_t>(DzienPod(pasek, Punkt.x()), trafiony->Od, trafiony->Do);
    for (const TPodokresStazu& s : trafiony->Podokresy) {
        if (s.Od <= dzien && dzien <= s.Do) {
            QString nazwa = s.Typ >= 1 && s.Typ <= FNazwy.size() ? FNazwy[s.Typ - 1] : QString();
            if (nazwa.isEmpty())
                nazwa = QStringLiteral("Okres zawarty");
            tekst += u'\n' + nazwa + QStringLiteral(": ") + Zakres(s.Od, s.Do);
            if (FRekord.NiezaliczanyRodzaj(s.Typ))
                tekst += QStringLiteral(" (niezaliczany)");
        }
    }
    return tekst;
}

QString TOsCzasu::PodpowiedzDoliczanych(const QPoint& Punkt) const
{
    if (FWierszy == 0)
        return QString();
    const QRectF pasek = ObszarPaskow(rect());
    const std::int64_t dzien = DzienPod(pasek, Punkt.x());
    // Within a pixel or so of a line's ends still counts as over it.
    const std::int64_t luz =
        std::max<std::int64_t>(0, std::int64_t(double(std::int64_t(FKoniecPo) - FPoczatek) /
                                               std::max(1.0, pasek.width()) * 2));
    const QRectF nakladki = ObszarNakladek(rect());
    if (Punkt.y() <= nakladki.bottom() + 1) {
        for (const TOdcinekStazu& n : FNakladki) {
            if (n.Od - luz <= dzien && dzien <= n.Do + luz)
                return QStringLiteral("Dni liczone raz: ") + Zakres(n.Od, n.Do);
        }
        return QString();
    }
    const QRectF tor = ObszarDoliczanych(rect());
    const int wierszy = std::min(FWierszy, kNajwiecejWierszy);
    const int wiersz = int((Punkt.y() - tor.top()) / WysokoscWiersza());
    if (wiersz < 0 || wiersz >= wierszy)
        return QString();
    for (std::size_t i = 0; i < FRekord.Doliczane.size(); ++i) {
        const TOkresDoliczany& d = FRekord.Doliczane[i];
        if (!Pokazany(d) || FWiersz[i] % wierszy != wiersz)
            continue;
        if (d.Od - luz <= dzien && dzien <= d.Do + luz) {
            QString tekst =
                QStringLiteral("Okres doliczany (%1): %2")
                    .arg(RekordStazu::NazwaRodzajuDoliczanego(d.Rodzaj), Zakres(d.Od, d.Do));
            if (!d.Platnik.isEmpty())
                tekst += QStringLiteral("\nPłatnik: ") + d.Platnik;
            if (!d.Dokument.isEmpty())
                tekst += QStringLiteral("\nDokument: ") + d.Dokument;
            return tekst;
        }
    }
    return QString();
}
