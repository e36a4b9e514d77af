// The seniority report: the cursor handlers and variables, the shipped
// template over real records, "Drukuj" in the main window and
// tenvik-cli report.
#include "DzienTestowy.h"
#include "FolderyTestowe.h"
#include "PrzezSerwerX.h"
#include "app/MainTenvik2k.h"
#include "app/PanelStazu.h"
#include "core/MainTenvik2kModule.h"
#include "core/RaportStazu.h"
#include "core/StanStazu.h"
#include "core/UstawieniaRodzajow.h"
#include "editor/MaskEdit.h"
#include "framework/MyApplication.h"
#include "model/OkresyCzasowe.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"
#include "preview/PodgladWydruku.h"
#include "report/MalarzRaportu.h"
#include "report/RtfRaportu.h"
#include "report/UkladRaportu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kSzablon = QStringLiteral(TENVIK_SZABLON);
const QString kPrzyklad = QStringLiteral(TENVIK_TEST_DATA "/przyklad.tvk");

TDateTime D(const char* tekst)
{
    return *Daty::Parsuj(QString::fromLatin1(tekst));
}

// A period with sub-periods given as (from, to, kind).
struct TOkres
{
    const char* Od;
    const char* Do;
    QList<std::tuple<const char*, const char*, int>> Pod;
    bool PustaKolekcja = false;
};

void Wypelnij(TOkresyCzasowe& oc, const QList<TOkres>& okresy)
{
    for (const TOkres& o : okresy) {
        const int i = oc.DodajDaty(D(o.Od), D(o.Do), 0);
        QVERIFY(i >= 0);
        if (o.Pod.isEmpty() && !o.PustaKolekcja)
            continue;
        auto* pod = new TOkresyCzasowe;
        for (const auto& [od, doo, rodzaj] : o.Pod)
            QVERIFY(pod->DodajDaty(D(od), D(doo), std::uint8_t(rodzaj)) >= 0);
        oc.UstawOkresCzasowy(pod, i);
    }
}

QString Tekst(const std::optional<QVariant>& v)
{
    return v && v->isValid() ? v->toString() : QStringLiteral("<brak>");
}

QString Uruchom(const QString& program, const QStringList& argumenty, int* kod,
                QByteArray* bledy = nullptr)
{
    QProcess p;
    p.start(program, argumenty);
    p.waitForFinished(60000);
    *kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (bledy)
        *bledy = p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Pdftotext(const QString& pdf)
{
    int kod = 0;
    const QString t =
        Uruchom(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"}, &kod);
    return kod == 0 ? t : QString();
}

// One line of pdftotext -layout with its blanks squeezed.
QStringList Wiersze(const QString& tekst)
{
    QStringList w;
    for (const QString& l : tekst.split(u'\n'))
        w << l.simplified();
    return w;
}

} // namespace

class TestRaportStazu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void periodFigures_data();
    void periodFigures();
    void cursors_data();
    void cursors();
    void variablesWithoutARowAreEmpty();
    void templateThroughEveryVariable();
    void subPeriodsAnewForEachPeriod();
    void recordWithoutPeriods();
    void rtfTableAsInPdf();
    void extraLinesInPrint();
    void signatureBlockInPdfAndRtf();
    void asOfDay();
    void printAsOfDay();
    void printOpensPreview();
    void printWithoutTemplate();
    void printUnderXServer();
    void printEntitlementsUnderXServer();
    void enterInPageNumberUnderXServer();
    void newKindNameWithoutNewTotals();
    void entitlementsBlock();
    void cliReportPdfAndRtf();
    void cliReportErrors_data();
    void cliReportErrors();

private:
    Raport::TRaportPrzygotowany Przygotuj(TOkresyCzasowe& oc, const TDaneOsoby& osoba = {});
    std::unique_ptr<QTemporaryDir> FKatalog;
};

void TestRaportStazu::init()
{
    FKatalog = std::make_unique<QTemporaryDir>();
    UstawFolderyTestowe(FKatalog->path());
}

void TestRaportStazu::cleanup()
{
    TMessageBoxScript::End();
    FKatalog.reset();
}

Raport::TRaportPrzygotowany TestRaportStazu::Przygotuj(TOkresyCzasowe& oc, const TDaneOsoby& osoba)
{
    int k = 7, s = 7;
    TRaportStazu dane(oc, k, s);
    dane.Osoba = osoba;
    dane.Rodzaje.UstawFlagi(oc); // the defaults: kind A not counted
    dane.Staz = ObliczStaz(oc);
    Raport::TRaportPrzygotowany r;
    QString blad;
    if (!Raport::PrzygotujZPliku(kSzablon, dane.Zrodla(), dane.Wartosci(), r, blad))
        qWarning("%s", qPrintable(blad));
    return r;
}

void TestRaportStazu::periodFigures_data()
{
    QTest::addColumn<QString>("od");
    QTest::addColumn<QString>("doo");
    QTest::addColumn<QStringList>("liczby"); // Lat, Miesiecy, DniPrzed, DniPo, Dni
    QTest::newRow("partial ends") << "15-03-2001"
                                  << "10-05-2003" << QStringList{"2", "1", "17", "10", "27"};
    QTest::newRow("whole years") << "01-01-2000"
                                 << "31-12-2005" << QStringList{"6", "0", "0", "0", "0"};
    QTest::newRow("inside a month") << "10-02-2004"
                                    << "20-02-2004" << QStringList{"0", "0", "0", "11", "11"};
    QTest::newRow("leap February") << "01-02-2004"
                                   << "29-02-2004" << QStringList{"0", "1", "0", "0", "0"};
}

void TestRaportStazu::periodFigures()
{
    QFETCH(QString, od);
    QFETCH(QString, doo);
    QFETCH(QStringList, liczby);
    TOkresyCzasowe oc;
    QVERIFY(oc.DodajDaty(*Daty::Parsuj(od), *Daty::Parsuj(doo), 0) == 0);
    int k = 0, s = 0;
    TRaportStazu r(oc, k, s);
    QStringList w;
    for (const char* n : {"Lat", "Miesiecy", "DniPrzed", "DniPo", "Dni"}) {
        const auto v = r.frxReportGetValue(n);
        QCOMPARE(v->typeId(), QMetaType::QString); // figures as text
        w << Tekst(v);
    }
    QCOMPARE(w, liczby);
    QCOMPARE(Tekst(r.frxReportGetValue("OkresDataOd")), od);
    QCOMPARE(Tekst(r.frxReportGetValue("OkresDataDo")), doo);
}

// Two periods: the first with 2 sub-periods, the second without a nested
// collection. Each step: handler, then (period cursor, sub cursor, EOF of
// periods, EOF of sub-periods).
void TestRaportStazu::cursors_data()
{
    QTest::addColumn<QStringList>("kroki");
    QTest::addColumn<QStringList>("stany");
    QTest::newRow("walk") << QStringList{"OF", "SN", "SN", "SN", "SP", "ON", "SN", "ON", "ON"}
                          << QStringList{"0 0 - -", "0 1 - -", "0 2 - E", "0 2 - E", "0 1 - -",
                                         "1 0 - E", "1 0 - E", "2 0 E E", "2 0 E E"};
    QTest::newRow("moving back resets")
        << QStringList{"SN", "ON", "OP", "OP", "SP", "SF"}
        << QStringList{"0 1 - -", "1 0 - E", "0 0 - -", "0 0 - -", "0 0 - -", "0 0 - -"};
    QTest::newRow("first resets both")
        << QStringList{"SN", "SN", "OF"} << QStringList{"0 1 - -", "0 2 - E", "0 0 - -"};
}

void TestRaportStazu::cursors()
{
    QFETCH(QStringList, kroki);
    QFETCH(QStringList, stany);
    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-01-2000",
                   "31-12-2000",
                   {{"01-02-2000", "29-02-2000", 1}, {"01-06-2000", "30-06-2000", 3}}},
                  {"01-01-2002", "31-12-2002", {}}});
    int k = 0, s = 0;
    TRaportStazu r(oc, k, s);
    for (qsizetype i = 0; i < kroki.size(); ++i) {
        const QString& krok = kroki[i];
        if (krok == u"OF")
            r.frxsrdtstOkresyFirst();
        else if (krok == u"ON")
            r.frxsrdtstOkresyNext();
        else if (krok == u"OP")
            r.frxsrdtstOkresyPrior();
        else if (krok == u"SF")
            r.frxsrdtstSubOkresyFirst();
        else if (krok == u"SN")
            r.frxsrdtstSubOkresyNext();
        else if (krok == u"SP")
            r.frxsrdtstSubOkresyPrior();
        const QString stan = QString("%1 %2 %3 %4")
                                 .arg(k)
                                 .arg(s)
                                 .arg(r.frxsrdtstOkresyCheckEOF() ? "E" : "-")
                                 .arg(r.frxsrdtstSubOkresyCheckEOF() ? "E" : "-");
        QVERIFY2(stan == stany[i], qPrintable(QString("step %1 (%2): %3").arg(i).arg(krok, stan)));
    }
}

void TestRaportStazu::variablesWithoutARowAreEmpty()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-01-2000", "31-12-2000", {{"01-02-2000", "29-02-2000", 7}}},
                  {"01-01-2002", "31-12-2002", {}, true}});
    int k = 0, s = 0;
    TRaportStazu r(oc, k, s);
    r.Osoba = {"Jan", "Kowalski", "123", "X"};
    // A kind other than 1..3 has no name.
    QCOMPARE(Tekst(r.frxReportGetValue("RodzajSubOkresu")), QString("<brak>"));
    QCOMPARE(Tekst(r.frxReportGetValue("SubOkresDataOd")), QString("01-02-2000"));
    // An empty nested collection is at its end at once.
    k = 1;
    QVERIFY(r.frxsrdtstSubOkresyCheckEOF());
    QCOMPARE(Tekst(r.frxReportGetValue("SubOkresDataOd")), QString("<brak>"));
    // At the end of the periods: no period variables, the rest still answer.
    k = 2;
    for (const char* n : {"OkresDataOd", "OkresDataDo", "Lat", "Dni", "SubOkresDataDo"})
        QCOMPARE(Tekst(r.frxReportGetValue(n)), QString("<brak>"));
    QCOMPARE(Tekst(r.frxReportGetValue("ImieNazwisko")), QString("Jan Kowalski"));
    QCOMPARE(r.frxReportGetValue("OgolemLat")->typeId(), QMetaType::Int);
    QVERIFY(!r.frxReportGetValue("Nieznana")); // left to the engine
}

void TestRaportStazu::templateThroughEveryVariable()
{
    // Every variable of the report is used by the shipped template.
    QFile f(kSzablon);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString szablon = QString::fromUtf8(f.readAll());
    for (const char* n : {"ImieNazwisko",
                          "Pesel",
                          "Identyfikator",
                          "OkresDataOd",
                          "OkresDataDo",
                          "Lat",
                          "Miesiecy",
                          "DniPrzed",
                          "DniPo",
                          "Dni",
                          "SubOkresDataOd",
                          "SubOkresDataDo",
                          "RodzajSubOkresu",
                          "OgolemLat",
                          "OgolemMiesiecy",
                          "OgolemDni",
                          "NazwaRodzajuA",
                          "NazwaRodzajuB",
                          "NazwaRodzajuC",
                          "RodzajALat",
                          "RodzajAMiesiecy",
                          "RodzajADni",
                          "RodzajBLat",
                          "RodzajBMiesiecy",
                          "RodzajBDni",
                          "RodzajCLat",
                          "RodzajCMiesiecy",
                          "RodzajCDni",
                          "StanNaDzien",
                          "DoliczanyDataOd",
                          "DoliczanyDataDo",
                          "DoliczanyRodzaj",
                          "DoliczanyPlatnik",
                          "DoliczanyDokument",
                          "DoliczanyUwagi",
                          "ZatrudnienieLat",
                          "ZatrudnienieMiesiecy",
                          "ZatrudnienieDni",
                          "LacznieLat",
                          "LacznieMiesiecy",
                          "LacznieDni"})
        QVERIFY2(szablon.contains(QString("[%1]").arg(n)), n);

    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-01-2000", "31-12-2005", {{"01-03-2002", "30-06-2002", 1}}}});
    const Raport::TRaportPrzygotowany r =
        Przygotuj(oc, {"Adam", "Przykładowy", "00000000000", "K-17"});
    QVERIFY2(r.Ostrzezenia.isEmpty(), qPrintable(r.Ostrzezenia.join('\n')));
    QCOMPARE(r.Strony.size(), 1);
    const QStringList t = r.Strony[0].Teksty();
    const QString data = QDate::currentDate().toString("dd-MM-yyyy");
    // Period columns from left to right, then the sub-period, the summary.
    const qsizetype okres = t.indexOf("01-01-2000");
    QVERIFY(okres > 0);
    QCOMPARE(t.mid(okres, 7), (QStringList{"01-01-2000", "31-12-2005", "6", "0", "0", "0", "0"}));
    QVERIFY(t.contains("Adam Przykładowy"));
    QVERIFY(t.contains("K-17"));
    QVERIFY(t.contains(data));
    const qsizetype ogolem = t.indexOf("Ogółem");
    QVERIFY(ogolem > okres);
    QCOMPARE(t.mid(ogolem, 4), (QStringList{"Ogółem", "Lat: 5", "Miesięcy: 8", "Dni: 0"}));
    QCOMPARE(t.mid(ogolem + 4, 4),
             (QStringList{"Urlop bezpłatny", "Lat: 0", "Miesięcy: 4", "Dni: 0"}));
    QVERIFY(t.contains("Służba wojskowa"));
    QCOMPARE(t.last(), QString("Strona 1 z 1"));
}

void TestRaportStazu::subPeriodsAnewForEachPeriod()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-01-2000",
                   "31-12-2000",
                   {{"01-02-2000", "29-02-2000", 1}, {"01-06-2000", "30-06-2000", 3}}},
                  {"01-01-2002", "31-12-2002", {}},
                  {"01-01-2004", "31-12-2004", {{"01-03-2004", "31-03-2004", 2}}}});
    const Raport::TRaportPrzygotowany r = Przygotuj(oc);
    QStringList daty;
    for (const QString& t : r.Strony[0].Teksty()) {
        if (t.size() == 10 && t[2] == u'-' && t != QDate::currentDate().toString("dd-MM-yyyy"))
            daty << t;
    }
    QCOMPARE(daty, (QStringList{"01-01-2000", "31-12-2000", "01-02-2000", "29-02-2000",
                                "01-06-2000", "30-06-2000", "01-01-2002", "31-12-2002",
                                "01-01-2004", "31-12-2004", "01-03-2004", "31-03-2004"}));
    const QStringList t = r.Strony[0].Teksty();
    QCOMPARE(t.count("Warunki szkodliwe"), 2); // its sub-period and its summary row
    QCOMPARE(t.count("okres zawarty:"), 3);
}

void TestRaportStazu::recordWithoutPeriods()
{
    TOkresyCzasowe oc;
    const Raport::TRaportPrzygotowany r = Przygotuj(oc);
    QCOMPARE(r.Strony.size(), 1);
    const QStringList t = r.Strony[0].Teksty();
    QVERIFY(!t.contains("Od")); // no rows: no column header
    QCOMPARE(t.count("Lat: 0"), 4);
    QCOMPARE(t.count("Dni: 0"), 4);
}

// Rows of a page picture whose dark pixels run, unbroken but for a few, over
// at least 90% of the width between Lewo and Prawo: the table's full lines.
static QList<int> PelneLinie(const QImage& obraz, int Lewo, int Prawo)
{
    QList<int> linie;
    for (int y = 0; y < obraz.height(); ++y) {
        int ciemne = 0;
        for (int x = Lewo; x < Prawo; ++x)
            ciemne += qGray(obraz.pixel(x, y)) < 170;
        if (ciemne >= (Prawo - Lewo) * 9 / 10 && (linie.isEmpty() || linie.back() < y - 2))
            linie << y;
    }
    return linie;
}

// The table of the RTF as a word processor shows it: every line of the
// table (under the header, under each period) is a bordered frame of the full
// width on top of the texts, not a shape the texts' frames would cover, and
// the header's cells carry their grey ground. With LibreOffice installed the
// RTF converted to PDF shows as many full lines as the report's own PDF.
void TestRaportStazu::rtfTableAsInPdf()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-01-2000", "31-12-2005", {}}, {"01-01-2010", "31-12-2012", {}}});
    const Raport::TRaportPrzygotowany r = Przygotuj(oc);
    const QByteArray rtf = Raport::RtfRaportu(r);
    const auto tw = [](double px) { return QByteArray::number(qRound(px * 15)); };
    int pelnych = 0;
    for (const Raport::TElement& e : r.Strony[0].Elementy) {
        if (e.Rodzaj != Raport::TElement::Linia || e.Obszar.top() != e.Obszar.bottom())
            continue;
        const QByteArray ramka = "\\posx" + tw(e.Obszar.left()) + "\\posy" +
                                 QByteArray::number(qRound(e.Obszar.top() * 15) - 15) + "\\absw" +
                                 tw(e.Obszar.width());
        const qsizetype i = rtf.indexOf(ramka);
        QVERIFY2(i > 0, ramka.constData());
        QVERIFY(rtf.mid(i, rtf.indexOf("\\par", i) - i).contains("\\brdrb\\brdrs"));
        pelnych += qRound(e.Obszar.width()) == 718;
    }
    QVERIFY(pelnych >= 4);               // under each period row and the summary's line, at least
    QVERIFY(!rtf.contains("{\\sv 20}")); // no line left as a shape
    const qsizetype od = rtf.indexOf(" Od\\par");
    QVERIFY(od > 0);
    QVERIFY(rtf.mid(rtf.lastIndexOf("\\pard", od), od - rtf.lastIndexOf("\\pard", od))
                .contains("\\cbpat"));

    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (soffice.isEmpty() || pdftoppm.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: the RTF is checked by its structure only");
    QDir d(FKatalog->path());
    QString blad;
    QVERIFY(Raport::ZapiszRtf(r, d.filePath("tabela.rtf"), blad));
    QVERIFY(Raport::ZapiszPdf(r, d.filePath("wlasny.pdf"), blad));
    QProcess lo;
    lo.setWorkingDirectory(d.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", d.path()); // a profile of its own
    lo.setProcessEnvironment(env);
    lo.start(soffice,
             {"--headless", "--convert-to", "pdf", "--outdir", d.path(), d.filePath("tabela.rtf")});
    QVERIFY(lo.waitForFinished(180000));
    QVERIFY2(QFile::exists(d.filePath("tabela.pdf")), lo.readAllStandardError().constData());
    QList<int> linie[2];
    const QStringList pdfy{"tabela", "wlasny"};
    for (int i = 0; i < 2; ++i) {
        int kod = -1;
        Uruchom(
            pdftoppm,
            {"-r", "100", "-png", "-singlefile", d.filePath(pdfy[i] + ".pdf"), d.filePath(pdfy[i])},
            &kod);
        QCOMPARE(kod, 0);
        const QImage obraz(d.filePath(pdfy[i] + ".png"));
        QVERIFY(!obraz.isNull());
        // The table's width: 10 mm margins of an A4 page.
        const int lewo = qRound(obraz.width() * 12.0 / 210), prawo = obraz.width() - lewo;
        linie[i] = PelneLinie(obraz, lewo, prawo);
    }
    QVERIFY2(linie[0].size() == linie[1].size(),
             qPrintable(QString("RTF: %1, PDF: %2").arg(linie[0].size()).arg(linie[1].size())));
    for (int i = 0; i < linie[0].size(); ++i)
        QVERIFY(std::abs(linie[0][i] - linie[1][i]) <= 3);
}

// The extra lines as the third data source: their rows (as of the day), the
// totals of both bases under them, and nothing of them without any.
void TestRaportStazu::extraLinesInPrint()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-01-2015", "31-12-2020", {}}});
    const auto linia = [](const char* od, const char* doo, int rodzaj, const char* platnik,
                          const char* dokument) {
        return TOkresDoliczany{TDzien(D(od)),
                               TDzien(D(doo)),
                               rodzaj,
                               QString::fromUtf8(platnik),
                               QString::fromUtf8(dokument),
                               QString()};
    };
    const std::vector<TOkresDoliczany> doliczane{
        linia("01-03-2016", "31-05-2016", 1, "Drugi Pracodawca", ""),
        linia("01-01-2018", "31-12-2021", 2, "Zleceniodawca Sp. z o.o.",
              "zaświadczenie ZUS (USP) nr 12/2026 z 10-02-2026"),
        linia("01-01-2023", "31-12-2023", 4, "", "")};
    int k = 0, s = 0;
    TRaportStazu dane(oc, k, s);
    dane.Staz = ObliczStaz(oc);
    dane.UstawDoliczane(doliczane);

    // The cursor walks the lines and stops at the end.
    dane.frxsrdtstDoliczaneFirst();
    QStringList od;
    for (int i = 0; i < 5 && !dane.frxsrdtstDoliczaneCheckEOF(); ++i) {
        od << Tekst(dane.frxReportGetValue("DoliczanyDataOd"));
        dane.frxsrdtstDoliczaneNext();
    }
    QCOMPARE(od, (QStringList{"01-03-2016", "01-01-2018", "01-01-2023"}));
    dane.frxsrdtstDoliczaneNext();
    QVERIFY(dane.frxsrdtstDoliczaneCheckEOF());
    QCOMPARE(Tekst(dane.frxReportGetValue("DoliczanyRodzaj")), QStringLiteral("<brak>"));
    dane.frxsrdtstDoliczanePrior();
    QCOMPARE(Tekst(dane.frxReportGetValue("DoliczanyRodzaj")), QStringLiteral("praca za granicą"));

    Raport::TRaportPrzygotowany r;
    QString blad;
    QVERIFY2(Raport::PrzygotujZPliku(kSzablon, dane.Zrodla(), dane.Wartosci(), r, blad), qPrintable(blad));
    QVERIFY2(r.Ostrzezenia.isEmpty(), qPrintable(r.Ostrzezenia.join('\n')));
    QStringList t = r.Strony[0].Teksty();
    const qsizetype naglowek = t.indexOf("Okresy doliczane (art. 302¹ KP)");
    QVERIFY2(naglowek > t.indexOf("31-12-2020"), qPrintable(t.join('|')));
    QCOMPARE(t.mid(naglowek + 1, 5), (QStringList{"Od", "Do", "Rodzaj", "Płatnik", "Dokument"}));
    QCOMPARE(t.mid(t.indexOf("01-01-2018"), 5),
             (QStringList{
                 "01-01-2018", "31-12-2021", "umowa zlecenie, agencyjna lub o świadczenie usług",
                 "Zleceniodawca Sp. z o.o.", "zaświadczenie ZUS (USP) nr 12/2026 z 10-02-2026"}));
    // 2015-2020 with the second employment inside: 6 years; with the
    // contract to 2021 and work abroad in 2023: 8 years.
    const qsizetype zatrudnienie = t.indexOf("Zatrudnienie z okresami równoległymi");
    QVERIFY(zatrudnienie > t.indexOf("01-01-2023"));
    QCOMPARE(t.mid(zatrudnienie, 8),
             (QStringList{"Zatrudnienie z okresami równoległymi", "Lat: 6", "Miesięcy: 0", "Dni: 0",
                          "Łącznie z okresami z art. 302¹ KP", "Lat: 8", "Miesięcy: 0", "Dni: 0"}));
    QVERIFY(t.indexOf("Ogółem") > zatrudnienie);

    // As of 30-06-2021: the contract cut there, the last line gone, the bases too.
    dane.UstawStanNaDzien(TDzien(D("30-06-2021")));
    QVERIFY(Raport::PrzygotujZPliku(kSzablon, dane.Zrodla(), dane.Wartosci(), r, blad));
    t = r.Strony[0].Teksty();
    QCOMPARE(t.mid(t.indexOf("01-01-2018"), 2), (QStringList{"01-01-2018", "30-06-2021"}));
    QVERIFY(!t.contains("01-01-2023"));
    QCOMPARE(t.mid(t.indexOf("Łącznie z okresami z art. 302¹ KP"), 3),
             (QStringList{"Łącznie z okresami z art. 302¹ KP", "Lat: 6", "Miesięcy: 6"}));

    // Without extra lines the block is not printed at all.
    dane.UstawDoliczane({});
    dane.UstawStanNaDzien(std::nullopt);
    QVERIFY(Raport::PrzygotujZPliku(kSzablon, dane.Zrodla(), dane.Wartosci(), r, blad));
    t = r.Strony[0].Teksty();
    QVERIFY(!t.contains("Okresy doliczane (art. 302¹ KP)"));
    QVERIFY(!t.contains("Zatrudnienie z okresami równoległymi"));
    QVERIFY(t.contains("Ogółem"));
}

// The shipped template ends with the block a clerk signs, lines to write on
// included, in the PDF and in the RTF alike.
void TestRaportStazu::signatureBlockInPdfAndRtf()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-01-2000", "31-12-2005", {}}});
    const Raport::TRaportPrzygotowany r = Przygotuj(oc);
    const QStringList t = r.Strony[0].Teksty();
    const qsizetype sporzadzil = t.indexOf("Sporządził(a):");
    QVERIFY2(sporzadzil > t.indexOf("Ogółem"), qPrintable(t.join('|')));
    QCOMPARE(t.mid(sporzadzil, 3), (QStringList{"Sporządził(a):", "Data:", "Podpis:"}));
    // A line to write on beside each of them.
    int linii = 0;
    for (const Raport::TElement& e : r.Strony[0].Elementy) {
        if (e.Rodzaj == Raport::TElement::Linia && e.Obszar.height() == 0 &&
            qRound(e.Obszar.width()) == 300)
            ++linii;
    }
    QCOMPARE(linii, 3);

    QDir d(FKatalog->path());
    QString blad;
    QVERIFY(Raport::ZapiszRtf(r, d.filePath("podpisy.rtf"), blad));
    QVERIFY(Raport::ZapiszPdf(r, d.filePath("wlasny.pdf"), blad));
    QFile rtf(d.filePath("podpisy.rtf"));
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    const QByteArray bajty = rtf.readAll();
    QVERIFY(bajty.contains("Sporz\\u261?dzi\\u322?(a):"));
    QVERIFY(bajty.contains(" Data:\\par"));
    QVERIFY(bajty.contains(" Podpis:\\par"));
    // The lines to write on: a frame with a bottom border where each lies.
    for (const Raport::TElement& e : r.Strony[0].Elementy) {
        if (e.Rodzaj != Raport::TElement::Linia || qRound(e.Obszar.width()) != 300)
            continue;
        const QByteArray ramka = "\\posx" + QByteArray::number(qRound(e.Obszar.left() * 15)) +
                                 "\\posy" + QByteArray::number(qRound(e.Obszar.top() * 15) - 15) +
                                 "\\absw4500";
        const qsizetype i = bajty.indexOf(ramka);
        QVERIFY2(i > 0, ramka.constData());
        QVERIFY(bajty.mid(i, bajty.indexOf("\\par", i) - i).contains("\\brdrb\\brdrs"));
    }

    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: scripts/install-deps.sh");
    const QStringList w = Wiersze(Pdftotext(d.filePath("wlasny.pdf")));
    for (const char* p : {"Sporządził(a):", "Data:", "Podpis:"})
        QVERIFY2(w.contains(QString::fromUtf8(p)), qPrintable(w.join('\n')));
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: the RTF is checked by its structure only");
    QProcess lo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", d.path()); // a profile of its own
    lo.setProcessEnvironment(env);
    // LibreOffice reads the RTF back; its PDF shows the block as ours does.
    lo.start(soffice, {"--headless", "--convert-to", "pdf", "--outdir", d.path(),
                       d.filePath("podpisy.rtf")});
    QVERIFY(lo.waitForFinished(180000));
    QVERIFY2(QFile::exists(d.filePath("podpisy.pdf")), lo.readAllStandardError().constData());
    const QStringList zRtf = Wiersze(Pdftotext(d.filePath("podpisy.pdf")));
    for (const char* p : {"Sporządził(a):", "Data:", "Podpis:"})
        QVERIFY2(zRtf.contains(QString::fromUtf8(p)), qPrintable(zRtf.join('\n')));
}

// As of a day the report walks the periods cut at that day and prints the
// totals of that day and the day itself; without one, the record's last day.
void TestRaportStazu::asOfDay()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-01-2000", "31-12-2005", {{"01-03-2002", "30-06-2002", 1}}},
                  {"01-01-2010", "31-12-2020", {{"01-01-2015", "31-01-2016", 2}}},
                  {"01-06-2021", "31-12-2022", {}}});
    TUstawieniaRodzajow rodzaje;
    rodzaje.UstawFlagi(oc);
    int k = 0, s = 0;
    TRaportStazu dane(oc, k, s);
    dane.Rodzaje = rodzaje;
    const std::optional<TDzien> dzien = Daty::Parsuj(QStringLiteral("31-12-2015"));
    dane.UstawStanNaDzien(dzien);
    dane.Staz = StanStazu::Oblicz(oc, dzien, TMetodaStazu::msKalendarzowa);
    Raport::TRaportPrzygotowany r;
    QString blad;
    QVERIFY2(Raport::PrzygotujZPliku(kSzablon, dane.Zrodla(), dane.Wartosci(), r, blad), qPrintable(blad));
    QStringList t = r.Strony[0].Teksty();
    QVERIFY2(t.contains("Stan na dzień: 31-12-2015"), qPrintable(t.join('|')));
    // The second period ends on the day, its sub-period too; the third is gone.
    const qsizetype drugi = t.indexOf("01-01-2010");
    QVERIFY(drugi > 0);
    QCOMPARE(t.mid(drugi, 7), (QStringList{"01-01-2010", "31-12-2015", "6", "0", "0", "0", "0"}));
    QCOMPARE(t.mid(t.indexOf("01-01-2015"), 3), (QStringList{"01-01-2015", "–", "31-12-2015"}));
    QVERIFY(!t.contains("01-06-2021"));
    QVERIFY(!t.contains("31-12-2020"));
    // 68 + 72 months; kind B 12 months.
    const qsizetype ogolem = t.indexOf("Ogółem");
    QCOMPARE(t.mid(ogolem, 4), (QStringList{"Ogółem", "Lat: 11", "Miesięcy: 8", "Dni: 0"}));
    QCOMPARE(t.mid(t.lastIndexOf("Służba wojskowa"), 4),
             (QStringList{"Służba wojskowa", "Lat: 1", "Miesięcy: 0", "Dni: 0"}));
    // The record's own collection is left as it was.
    QCOMPARE(oc.Count(), 3);
    QCOMPARE(oc.PodajDateDoStr(1), QString("31-12-2020"));

    // Without a day: the whole record, as of its last day.
    dane.UstawStanNaDzien(std::nullopt);
    dane.Staz = StanStazu::Oblicz(oc, std::nullopt, TMetodaStazu::msKalendarzowa);
    QVERIFY(Raport::PrzygotujZPliku(kSzablon, dane.Zrodla(), dane.Wartosci(), r, blad));
    t = r.Strony[0].Teksty();
    QVERIFY(t.contains("Stan na dzień: 31-12-2022"));
    QVERIFY(t.contains("01-06-2021"));
    QCOMPARE(t.mid(t.indexOf("Ogółem"), 2), (QStringList{"Ogółem", "Lat: 18"}));
}

// The shipped template prints the entitlements, a line a row under their
// heading, only when it is given any.
void TestRaportStazu::entitlementsBlock()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, {{"01-11-2013", "31-12-2030", {}}});
    int k = 0, s = 0;
    TRaportStazu dane(oc, k, s);
    dane.Staz = ObliczStaz(oc);
    Raport::TRaportPrzygotowany r;
    QString blad;
    QVERIFY2(Raport::PrzygotujZPliku(kSzablon, dane.Zrodla(), dane.Wartosci(), r, blad), qPrintable(blad));
    QStringList t = r.Strony[0].Teksty();
    QVERIFY2(!t.join('|').contains("Uprawnienia"), qPrintable(t.join('|')));

    const QStringList wiersze{"Staż urlopowy", "Lat: 10 Miesięcy: 0 Dni: 0",
                              "Wymiar urlopu: 26 dni", "Wymiar 26 dni od: 30-10-2015",
                              "Dodatek za wieloletnią pracę: 0 %"};
    dane.Uprawnienia = wiersze;
    dane.UprawnieniaNaDzien = QStringLiteral("31-10-2015");
    QVERIFY2(Raport::PrzygotujZPliku(kSzablon, dane.Zrodla(), dane.Wartosci(), r, blad), qPrintable(blad));
    t = r.Strony[0].Teksty();
    const qsizetype naglowek = t.indexOf("Uprawnienia na dzień 31-10-2015");
    QVERIFY2(naglowek > 0, qPrintable(t.join('|')));
    QCOMPARE(t.mid(naglowek + 1, wiersze.size()), wiersze);
    QVERIFY(t.indexOf("Ogółem") > naglowek);
}

// "Drukuj" with "Stan na dzień" set prints what the summary shows.
void TestRaportStazu::printAsOfDay()
{
    const QString obok = QDir(QCoreApplication::applicationDirPath()).filePath("rap.fr3");
    QFile::remove(obok);
    QVERIFY(QFile::copy(kSzablon, obok));
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
    {
        TfrmMainTenvik2k okno({kPrzyklad});
        okno.show();
        okno.pgcMain->setCurrentWidget(okno.tsPodsumowanie);
        TMaskEdit* pole = okno.pnlStazu->edtStanNaDzien;
        pole->setFocus();
        pole->selectAll();
        QTest::keyClick(pole, Qt::Key_Backspace);
        pole->setCursorPosition(0);
        QTest::keyClicks(pole, "31122003");
        QVERIFY(okno.pnlStazu->StanNaDzien());
        // 48 months less the 4 of unpaid leave.
        QVERIFY(okno.mmoPodsumowanie->toPlainText().contains("Lat: 3 Miesięcy: 8 Dni: 0"));
        okno.btnDrukuj->click();
        QVERIFY(okno.Podglad());
        const QStringList t = okno.Podglad()->Raport().Strony[0].Teksty();
        QVERIFY2(t.contains("Stan na dzień: 31-12-2003"), qPrintable(t.join('|')));
        QCOMPARE(t.mid(t.indexOf("01-01-2000"), 3), (QStringList{"01-01-2000", "31-12-2003", "4"}));
        QVERIFY(!t.contains("31-12-2005"));
        QCOMPARE(t.mid(t.indexOf("Ogółem"), 4),
                 (QStringList{"Ogółem", "Lat: 3", "Miesięcy: 8", "Dni: 0"}));
        okno.ZamknijBezPytania();
    }
    QFile::remove(obok);
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
}

void TestRaportStazu::printOpensPreview()
{
    const QString obok = QDir(QCoreApplication::applicationDirPath()).filePath("rap.fr3");
    QFile::remove(obok);
    QVERIFY(QFile::copy(kSzablon, obok));
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
    {
        TfrmMainTenvik2k okno({kPrzyklad});
        okno.show();
        okno.pgcMain->setCurrentWidget(okno.tsPodsumowanie);
        QVERIFY(okno.btnDrukuj->isEnabled());
        okno.iOkresyKursor = 5;
        okno.btnDrukuj->click();
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
        TfrmPodgladWydruku* p = okno.Podglad();
        QVERIFY(p);
        QVERIFY(p->isVisible());
        QCOMPARE(p->windowTitle(), QString("Podgląd wydruku"));
        QCOMPARE(p->Raport().Strony.size(), 1);
        const QStringList t = p->Raport().Strony[0].Teksty();
        QVERIFY(t.contains("Adam Przykładowy"));
        QVERIFY(t.contains("K-17"));
        QVERIFY(t.contains("Lat: 5"));
        // The engine walked the periods to their end (one period).
        QCOMPARE(okno.iOkresyKursor, 1);
        // A second print replaces the first preview.
        QPointer<TfrmPodgladWydruku> pierwszy = p;
        okno.btnDrukujClick();
        QVERIFY(!pierwszy);
        QVERIFY(okno.Podglad());
        okno.ZamknijBezPytania();
    }
    QFile::remove(obok);
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
}

void TestRaportStazu::printWithoutTemplate()
{
    const QString obok = QDir(QCoreApplication::applicationDirPath()).filePath("rap.fr3");
    QFile::remove(obok);
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
    {
        TfrmMainTenvik2k okno({kPrzyklad});
        okno.show();
        okno.pgcMain->setCurrentWidget(okno.tsPodsumowanie);
        const QString podsumowanie = okno.mmoPodsumowanie->toPlainText();
        okno.btnDrukuj->click();
        QCOMPARE(TMessageBoxScript::Calls().size(), 1);
        const TMessageBoxCall c = TMessageBoxScript::Calls()[0];
        QCOMPARE(c.Flags & 0xF0, MB_ICONERROR);
        QVERIFY2(c.Text.contains(obok), qPrintable(c.Text));
        QVERIFY(!okno.Podglad());
        QCOMPARE(okno.mmoPodsumowanie->toPlainText(), podsumowanie);
        QCOMPARE(okno.pgcMain->currentWidget(), okno.tsPodsumowanie);
        QVERIFY(!okno.PlikEdytowany);

        // Not XML: the same.
        QFile f(obok);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("to nie jest szablon");
        f.close();
        okno.btnDrukujClick();
        QCOMPARE(TMessageBoxScript::Calls().size(), 2);
        QVERIFY(TMessageBoxScript::Calls()[1].Text.contains("XML"));
        QVERIFY(!okno.Podglad());
        okno.ZamknijBezPytania();
    }
    QFile::remove(obok);
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
}

// Under a real X server (ctest -L x11): a click on "Drukuj" brings up the
// preview as the active window with the record's page painted; Escape closes
// it and the main window is active again.
void TestRaportStazu::printUnderXServer()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs the xcb platform (ctest -L x11)");
    const QString obok = QDir(QCoreApplication::applicationDirPath()).filePath("rap.fr3");
    QFile::remove(obok);
    QVERIFY(QFile::copy(kSzablon, obok));
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
    {
        TfrmMainTenvik2k okno({kPrzyklad});
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        QTabBar* zakladki = okno.pgcMain->tabBar();
        QTest::mouseClick(zakladki, Qt::LeftButton, {},
                          zakladki->tabRect(okno.pgcMain->indexOf(okno.tsPodsumowanie)).center());
        QTRY_COMPARE(okno.pgcMain->currentWidget(), okno.tsPodsumowanie);
        QTest::mouseClick(okno.btnDrukuj, Qt::LeftButton);
        QTRY_VERIFY(okno.Podglad());
        TfrmPodgladWydruku* p = okno.Podglad();
        QVERIFY(QTest::qWaitForWindowActive(p));
        QTRY_COMPARE(QApplication::activeWindow(), p);
        QCOMPARE(p->windowTitle(), QString("Podgląd wydruku"));
        QCOMPARE(p->lblLiczbaStron->text(), QString("z 1"));
        // The page is painted: dark text on the white paper.
        const QImage obraz = p->sbxStrona->viewport()->grab().toImage();
        int ciemnych = 0;
        for (int y = 0; y < obraz.height(); y += 2) {
            for (int x = 0; x < obraz.width(); x += 2)
                ciemnych += qGray(obraz.pixel(x, y)) < 60;
        }
        QVERIFY2(ciemnych > 100, qPrintable(QString::number(ciemnych)));
        QTest::keyClick(p, Qt::Key_Escape);
        QTRY_VERIFY(!okno.Podglad());
        QTRY_COMPARE(QApplication::activeWindow(), &okno);
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
        okno.ZamknijBezPytania();
    }
    QFile::remove(obok);
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
}

// Under a real X server: a job from 2018 after a contract of 2010-2017 at a
// public-sector employer, printed as of a typed day and as of the record's
// own last day: one day for the whole page, the rules named.
void TestRaportStazu::printEntitlementsUnderXServer()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs the xcb platform (ctest -L x11)");
    const QString obok = QDir(QCoreApplication::applicationDirPath()).filePath("rap.fr3");
    QFile::remove(obok);
    QVERIFY(QFile::copy(kSzablon, obok));
    InitAppConsts();
    InitMainTenvik2kModule();
    {
        QFile ustawienia(APPCONFIG_PATH + "data.ini");
        QVERIFY(ustawienia.open(QIODevice::WriteOnly));
        ustawienia.write("[Pracodawca]\r\nSektor=publiczny\r\n");
    }
    const QString plik = FKatalog->filePath("zlecenie.tvk");
    {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Main]\r\nMain0=43101;47483;0\r\n"                          // 01-01-2018..31-12-2029
                "[Doliczane]\r\nCount=1\r\nDoliczane0=40179;43100;2\r\n"); // 01-01-2010..31-12-2017
    }
    TMessageBoxScript::Begin();
    {
        TfrmMainTenvik2k okno({plik});
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        QTabBar* zakladki = okno.pgcMain->tabBar();
        QTest::mouseClick(zakladki, Qt::LeftButton, {},
                          zakladki->tabRect(okno.pgcMain->indexOf(okno.tsPodsumowanie)).center());
        QTRY_COMPARE(okno.pgcMain->currentWidget(), okno.tsPodsumowanie);
        QStringList t;
        const auto drukuj = [&] {
            QTest::mouseClick(okno.btnDrukuj, Qt::LeftButton);
            QTRY_VERIFY(okno.Podglad());
            t = okno.Podglad()->Raport().Strony[0].Teksty();
            QTest::keyClick(okno.Podglad(), Qt::Key_Escape);
            QTRY_VERIFY(!okno.Podglad());
        };
        TMaskEdit* pole = okno.pnlStazu->edtStanNaDzien;
        QTest::mouseClick(pole, Qt::LeftButton, {}, QPoint(4, pole->height() / 2));
        QTRY_VERIFY(pole->hasFocus());
        QTest::keyClick(pole, Qt::Key_Home);
        QTest::keyClicks(pole, "15032026");
        QTRY_COMPARE(okno.pnlStazu->StanNaDzien(), std::optional(D("15-03-2026")));
        drukuj();
        QVERIFY(!QTest::currentTestFailed());
        const QString wszystko = t.join('|');
        QVERIFY2(t.contains("Stan na dzień: 15-03-2026"), qPrintable(wszystko));
        QVERIFY2(t.contains("Uprawnienia na dzień 15-03-2026"), qPrintable(wszystko));
        for (const char* w : {"Lat: 16 Miesięcy: 2 Dni: 15", "Wymiar 26 dni od: 01-01-2026",
                              "Dodatek za wieloletnią pracę: 16 %",
                              "Następny próg dodatku: 17 % od 01-01-2027",
                              "Podstawa: wszystkie okresy",
                              "Pracodawca: jednostka sektora finansów publicznych",
                              "Daty uprawnień liczone regułą rocznicową (art. 112 KC)"})
            QVERIFY2(t.contains(QString::fromUtf8(w)), w);

        // Without a day: the page is as of the record's last day throughout.
        pole->selectAll();
        QTest::keyClick(pole, Qt::Key_Backspace);
        QTRY_COMPARE(okno.pnlStazu->StanNaDzien(), std::nullopt);
        drukuj();
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY2(t.contains("Stan na dzień: 31-12-2029"), qPrintable(t.join('|')));
        QVERIFY2(t.contains("Uprawnienia na dzień 31-12-2029"), qPrintable(t.join('|')));
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
        okno.ZamknijBezPytania();
    }
    QFile::remove(obok);
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
}

// Under a real X server: Enter in the preview's page number goes to the typed
// page and prints nothing; Ctrl+P asks the print dialog.
void TestRaportStazu::enterInPageNumberUnderXServer()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs the xcb platform (ctest -L x11)");
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        QFAIL("xdotool is missing (scripts/install-deps.sh installs it)");
    TOkresyCzasowe oc;
    QList<TOkres> okresy;
    QList<QByteArray> daty;
    for (int r = 1950; r < 2010; ++r) {
        daty << QString("01-01-%1").arg(r).toLatin1() << QString("30-06-%1").arg(r).toLatin1();
    }
    for (qsizetype i = 0; i < daty.size(); i += 2)
        okresy.append({daty[i].constData(), daty[i + 1].constData(), {}});
    Wypelnij(oc, okresy);
    Raport::TRaportPrzygotowany r = Przygotuj(oc);
    QVERIFY(r.Strony.size() >= 2);
    int drukowan = 0;
    TfrmPodgladWydruku::DialogDrukowania = [&](QPrinter&) {
        ++drukowan;
        return false;
    };
    {
        TfrmPodgladWydruku p(std::move(r));
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        PrzezSerwerX::Aktywuj(&p);
        PrzezSerwerX::Kliknij(p.spnStrona, p.spnStrona->rect().center() - QPoint(8, 0));
        QTRY_VERIFY(p.spnStrona->hasFocus());
        PrzezSerwerX::Klawisz("ctrl+a");
        PrzezSerwerX::Wpisz("2");
        PrzezSerwerX::Klawisz("Return");
        QTRY_COMPARE(p.Strona(), 1);
        PrzezSerwerX::Klawisz("Return"); // a second Enter prints nothing either
        QTest::qWait(200);
        QCOMPARE(drukowan, 0);
        QVERIFY(p.isVisible());
        PrzezSerwerX::Klawisz("ctrl+p");
        QTRY_COMPARE(drukowan, 1);
    }
    TfrmPodgladWydruku::DialogDrukowania = nullptr;
}

void TestRaportStazu::newKindNameWithoutNewTotals()
{
    const QString obok = QDir(QCoreApplication::applicationDirPath()).filePath("rap.fr3");
    QFile::remove(obok);
    QVERIFY(QFile::copy(kSzablon, obok));
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
    {
        TfrmMainTenvik2k okno({kPrzyklad});
        okno.show();
        okno.pgcMain->setCurrentWidget(okno.tsPodsumowanie); // totals: 5 years 8 months
        // The settings change: kind A renamed and counted.
        TUstawieniaRodzajow u = TUstawieniaRodzajow::Wczytaj(*ConfIni);
        u.NazwaA = "Urlop wychowawczy";
        u.NiezA = false;
        u.Zapisz(*ConfIni);
        u.UstawFlagi(okno.Okresy());
        okno.btnDrukujClick();
        QVERIFY(okno.Podglad());
        const QStringList t = okno.Podglad()->Raport().Strony[0].Teksty();
        QVERIFY(t.contains("Urlop wychowawczy"));
        QVERIFY(!t.contains("Urlop bezpłatny"));
        QVERIFY(t.contains("Lat: 5")); // the totals of the last summary
        QVERIFY(t.contains("Miesięcy: 8"));
        okno.ZamknijBezPytania();
    }
    QFile::remove(obok);
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
}

void TestRaportStazu::cliReportPdfAndRtf()
{
    const QString cli = QStringLiteral(TENVIK_CLI);
    // The build puts the template next to tenvik-cli.
    QVERIFY(QFile::exists(QFileInfo(cli).dir().filePath("rap.fr3")));
    const QString pdf = FKatalog->filePath("staz.pdf");
    const QString rtf = FKatalog->filePath("staż.rtf");
    int kod = -1;
    QByteArray bledy;
    Uruchom(cli, {"report", kPrzyklad, "--pdf", pdf}, &kod, &bledy);
    QVERIFY2(kod == 0, bledy.constData());
    QVERIFY(!bledy.contains("szablon"));
    Uruchom(cli, {"--config", FKatalog->filePath("brak.ini"), "report", kPrzyklad, "--rtf", rtf},
            &kod, &bledy);
    QCOMPARE(kod, 1); // a named settings file must exist
    Uruchom(cli, {"report", kPrzyklad, "--rtf", rtf, "--template", kSzablon}, &kod, &bledy);
    QVERIFY2(kod == 0, bledy.constData());

    QFile r(rtf);
    QVERIFY(r.open(QIODevice::ReadOnly));
    const QByteArray bajty = r.readAll();
    QVERIFY(bajty.startsWith("{\\rtf1"));
    QVERIFY(bajty.contains("Przyk\\u322?adowy")); // "ł"

    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: scripts/install-deps.sh");
    const QStringList w = Wiersze(Pdftotext(pdf));
    const QString wszystko = w.join('\n');
    QVERIFY2(wszystko.contains("Adam Przykładowy"), qPrintable(wszystko));
    QVERIFY(wszystko.contains("00000000000"));
    QVERIFY(wszystko.contains("K-17"));
    QVERIFY(w.contains("01-01-2000 31-12-2005 6 0 0 0 0"));
    QVERIFY(w.contains("okres zawarty: 01-03-2002 – 30-06-2002 Urlop bezpłatny"));
    QVERIFY(w.contains("Ogółem Lat: 5 Miesięcy: 8 Dni: 0"));
    QVERIFY(w.contains("Urlop bezpłatny Lat: 0 Miesięcy: 4 Dni: 0"));
    QVERIFY(w.contains("Strona 1 z 1") || wszystko.contains("Strona 1 z 1"));
    QVERIFY(wszystko.contains("Stan na dzień: 31-12-2005"));

    // As of a day: the period cut, the totals of that day, the day named.
    Uruchom(cli, {"report", kPrzyklad, "--as-of", "31-12-2003", "--pdf", pdf}, &kod, &bledy);
    QVERIFY2(kod == 0, bledy.constData());
    const QStringList n = Wiersze(Pdftotext(pdf));
    const QString naDzien = n.join('\n');
    QVERIFY2(naDzien.contains("Stan na dzień: 31-12-2003"), qPrintable(naDzien));
    QVERIFY(n.contains("01-01-2000 31-12-2003 4 0 0 0 0"));
    QVERIFY(n.contains("Ogółem Lat: 3 Miesięcy: 8 Dni: 0"));
    QVERIFY(!naDzien.contains("31-12-2005"));
    QVERIFY(!naDzien.contains("Uprawnienia"));

    // A record with a school: the entitlements of the day follow the periods.
    const QString zeSzkola = FKatalog->filePath("szkola.tvk");
    {
        QFile f(zeSzkola);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Wyksztalcenie]\r\nPoziom=5\r\nOd=39722\r\nDo=41455\r\n" // 01-10-2008..30-06-2013
                "[Main]\r\nMain0=41579;47483;0\r\n");                       // 01-11-2013..31-12-2029
    }
    Uruchom(cli, {"report", zeSzkola, "--as-of", "31-10-2015", "--pdf", pdf}, &kod, &bledy);
    QVERIFY2(kod == 0, bledy.constData());
    const QStringList u = Wiersze(Pdftotext(pdf));
    QVERIFY2(u.contains("Uprawnienia na dzień 31-10-2015"), qPrintable(u.join('\n')));
    // The rule for dates of rights is the anniversary rule by default.
    QVERIFY(u.contains("Wymiar 26 dni od: 31-10-2015"));

    // A record with extra lines: they and both bases' totals are printed.
    const QString zDoliczanymi = FKatalog->filePath("doliczane.tvk");
    {
        QFile f(zDoliczanymi);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Main]\r\nMain0=42005;44196;0\r\n"                   // 01-01-2015..31-12-2020
                "[Doliczane]\r\nCount=1\r\nDoliczane0=43101;44561;2\r\n" // 01-01-2018..31-12-2021
                "[Doliczane0]\r\nPlatnik=Zleceniodawca\r\n");
    }
    Uruchom(cli, {"report", zDoliczanymi, "--pdf", pdf}, &kod, &bledy);
    QVERIFY2(kod == 0, bledy.constData());
    const QString d = Wiersze(Pdftotext(pdf)).join('\n');
    QVERIFY2(d.contains("Okresy doliczane (art. 302¹ KP)"), qPrintable(d));
    QVERIFY(d.contains("Zleceniodawca"));
    QVERIFY(d.contains("Łącznie z okresami z art. 302¹ KP"));
}

void TestRaportStazu::cliReportErrors_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("komunikat");
    const QString wynik = "WYNIK/raport.pdf";
    QTest::newRow("no output") << QStringList{"report", kPrzyklad} << 2 << "--pdf";
    QTest::newRow("both outputs") << QStringList{"report", kPrzyklad, "--pdf", "a", "--rtf", "b"}
                                  << 2 << "--pdf";
    QTest::newRow("two records") << QStringList{"report", kPrzyklad, kPrzyklad, "--pdf", wynik} << 2
                                 << "jeden plik";
    QTest::newRow("template without value")
        << QStringList{"report", kPrzyklad, "--template"} << 2 << "--template";
    QTest::newRow("missing record")
        << QStringList{"report", "brak.tvk", "--pdf", wynik} << 1 << "brak.tvk";
    QTest::newRow("missing template")
        << QStringList{"report", kPrzyklad, "--pdf", wynik, "--template", "brak.fr3"} << 1
        << "brak.fr3";
    QTest::newRow("bad template") << QStringList{"report", kPrzyklad,    "--pdf",
                                                 wynik,    "--template", kPrzyklad}
                                  << 1 << "XML";
    QTest::newRow("bad as-of date")
        << QStringList{"report", kPrzyklad, "--as-of", "31-02-2003", "--pdf", wynik} << 2
        << "31-02-2003";
    QTest::newRow("as-of without date")
        << QStringList{"report", kPrzyklad, "--pdf", wynik, "--as-of"} << 2 << "--as-of";
    QTest::newRow("output folder missing")
        << QStringList{"report", kPrzyklad, "--pdf", "WYNIK/brak/raport.pdf"} << 1 << "raport.pdf";
}

void TestRaportStazu::cliReportErrors()
{
    QFETCH(QStringList, argumenty);
    QFETCH(int, kod);
    QFETCH(QString, komunikat);
    for (QString& a : argumenty)
        a.replace("WYNIK", FKatalog->path());
    int k = -1;
    QByteArray bledy;
    Uruchom(QStringLiteral(TENVIK_CLI), argumenty, &k, &bledy);
    QCOMPARE(k, kod);
    QVERIFY2(QString::fromUtf8(bledy).contains(komunikat), bledy.constData());
    QVERIFY(!QFile::exists(FKatalog->filePath("raport.pdf")));
}

TENVIK_TEST_MAIN(TestRaportStazu)
#include "tst_raportstazu.moc"
