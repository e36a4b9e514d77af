// The report engine on small templates: the reader, expressions, bands and
// pagination, clipping, the painter's PDF, the RTF writer and the preview.
#include "PelnyDysk.h"
#include "framework/MyApplication.h"
#include "preview/PodgladWydruku.h"
#include "report/MalarzRaportu.h"
#include "report/RtfRaportu.h"
#include "report/SzablonRaportu.h"
#include "report/UkladRaportu.h"

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Raport;

namespace {

// A template page of 100 x 254 mm (960 pixels high) without margins, with
// the bands given as XML.
QByteArray Szablon(const QByteArray& pasma, const QByteArray& strona = {})
{
    // The height of 254 mm is 10 inches, so 960 pixels at 96 dpi, and the width comes to about
    // 378. The text in strona lands inside the page's opening tag, so it can only add attributes;
    // repeating one already written here would make the XML ill-formed.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"4.0\">"
           "<TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"254\" LeftMargin=\"0\" "
           "TopMargin=\"0\" RightMargin=\"0\" BottomMargin=\"0\" " +
           strona + ">" + pasma + "</TfrxReportPage></TfrxReport>";
}

QByteArray Memo(const QByteArray& tekst, const QByteArray& atrybuty = "Width=\"300\" Height=\"18\"")
{
    // Passing atrybuty replaces the default size as a whole, so a caller who wants a frame or a
    // format must give Width and Height again. The text goes in unescaped: a quote, an ampersand
    // or a less-than sign in it has to be written as an XML entity.
    return "<TfrxMemoView Name=\"m\" " + atrybuty + " Text=\"" + tekst + "\"/>";
}

bool Czytaj(const QByteArray& xml, TSzablonRaportu& s, QString* blad = nullptr,
            QStringList* ostrzezenia = nullptr)
{
    QBuffer b;
    b.setData(xml);
    b.open(QIODevice::ReadOnly);
    TCzytnikSzablonu c;
    // Warnings are not printed, so a test that expects them gets them through the list instead.
    // Both optional outputs are filled after the read, whether it succeeded or not.
    c.WypisujOstrzezenia = false;
    const bool ok = c.Czytaj(b, s);
    if (blad)
        *blad = c.errorString();
    if (ostrzezenia)
        *ostrzezenia = c.Ostrzezenia();
    return ok;
}

// A data source over a row count, with its cursor visible to the test.
struct TTabela
{
    QString Nazwa;
    int Wierszy = 0;
    // Runs from 0 to Wierszy. The value Wierszy means past the last row, so an empty table is at
    // its end from the start.
    int Kursor = 0;
    TZrodloDanych Zrodlo()
    {
        // The functions are, in order, back to the start, forward, back and the end test. They
        // hold a pointer to this object, so the table must stay in place and outlive every layout
        // that uses the source. Both moves are clamped: going forward at the end or back at row 0
        // changes nothing.
        return {Nazwa, [this] { Kursor = 0; }, [this] { Kursor = std::min(Kursor + 1, Wierszy); },
                [this] { Kursor = std::max(Kursor - 1, 0); }, [this] { return Kursor >= Wierszy; }};
    }
};

// Pages of a template over one source "T" of n rows; a variable "Nr" gives
// the row number (1-based) of the cursor.
TRaportPrzygotowany Przygotuj(const QByteArray& xml, int n, QStringList* ostrzezenia = nullptr)
{
    TSzablonRaportu s;
    // An unreadable template gives a report with no pages, which then shows up in the caller as a
    // wrong page count. In that case the ostrzezenia list is left untouched.
    if (!Czytaj(xml, s))
        return {};
    TTabela t{QStringLiteral("T"), n};
    TUkladRaportu u(s);
    u.DodajZrodlo(t.Zrodlo());
    // Three answers are possible: a value, an empty QVariant for a known name with no current row,
    // and nullopt for a name that is not known at all. The cursor is read at the moment of the
    // call, so the answer follows the row being laid out.
    u.UstawWartosci([&t](const QString& nazwa) -> std::optional<QVariant> {
        if (nazwa == u"Nr")
            return t.Kursor < t.Wierszy ? QVariant(t.Kursor + 1) : QVariant();
        return std::nullopt;
    });
    // A fixed moment keeps the printed date the same on every run: [Date] comes out as 29-02-2024.
    u.UstawChwile(QDateTime(QDate(2024, 2, 29), QTime(8, 5, 0)));
    TRaportPrzygotowany r = u.Przygotuj();
    if (ostrzezenia)
        *ostrzezenia = r.Ostrzezenia;
    return r;
}

// Text of an RTF document as a reader sees it: control words dropped, \uN
// decoded, groups of destinations (\*, fonttbl, colortbl) skipped.
QString TekstRtf(const QByteArray& rtf)
{
    QString w;
    // One flag per open group, with a first one for the text outside any group. An opening brace
    // copies its parent's flag, so groups nested in a skipped one are skipped too, and a closing
    // brace brings the parent's state back.
    QList<bool> pomijaj{false};
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            pomijaj.append(pomijaj.back());
            continue;
        }
        if (c == '}') {
            pomijaj.removeLast();
            continue;
        }
        if (c == '\\') {
            // A backslash as the last byte gives 0 here, which matches none of the special cases
            // and avoids reading past the end.
            const char d = i + 1 < rtf.size() ? rtf[i + 1] : 0;
            if (d == '\\' || d == '{' || d == '}') {
                if (!pomijaj.back())
                    w += QChar(d);
                ++i;
                continue;
            }
            if (d == '*') {
                pomijaj.back() = true;
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(uchar(rtf[j])))
                ++j;
            const QByteArray slowo = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uchar(rtf[k]))))
                ++k;
            while (k < rtf.size() && std::isdigit(uchar(rtf[k])))
                ++k;
            const int liczba = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            // The flag is set on the current group only, so skipping ends with that group's
            // closing brace.
            if (slowo == "fonttbl" || slowo == "colortbl" || slowo == "shp")
                pomijaj.back() = true;
            if (!pomijaj.back()) {
                if (slowo == "u") {
                    // RTF writes the number as a signed 16-bit value, so code units above 32767
                    // arrive negative; the cast to char16_t wraps them back, for example -4096 to
                    // 61440.
                    w += QChar(char16_t(liczba));
                    ++k; // the fallback character
                } else if (slowo == "par" || slowo == "line") {
                    w += u'\n';
                }
            }
            // The loop's own increment then lands on k, the first byte not yet consumed.
            i = k - 1;
            continue;
        }
        // Raw line ends in the file are only layout of the source; line breaks in the text come
        // from \par and \line.
        if (!pomijaj.back() && c != '\n' && c != '\r')
            w += QChar(c);
    }
    return w;
}

} // namespace

// Most layout tests build XML with Szablon and Memo and pass it to Przygotuj, which reads it, runs
// the layout over a counted table and returns finished pages. The checks then look at page
// elements, at the exported PDF or RTF, or at a preview window. Qt Test pairs a slot with the
// _data slot of the same name and runs it once per row, so the two names must change together.
class TestRaport : public QObject
{
    Q_OBJECT

private slots:
    void fragments_data();
    void fragments();
    void readerNumbersColoursAndFonts();
    void readerErrors_data();
    void readerErrors();
    void readerSkipsUnknownWithAWarning();
    void pagination_data();
    void pagination();
    void repeatedHeaderAndDetails();
    void pageCountAndVariables();
    void textInObjectAndOnPaper();
    void pdfHoldsTheTexts();
    void exportOntoFullDisk_data();
    void exportOntoFullDisk();
    void exportDoesNotReplaceDevices_data();
    void exportDoesNotReplaceDevices();
    void rtfPageByPageWithPolishLetters();
    void previewNavigationAndZoom();
    void previewExport();
};

void TestRaport::fragments_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QStringList>("rodzaje"); // T literal, Z variable, P page, L pages, D date
    QTest::addColumn<QStringList>("wartosci");
    QTest::newRow("plain") << "Ogółem" << QStringList{"T"} << QStringList{"Ogółem"};
    QTest::newRow("variable") << "[Lat]" << QStringList{"Z"} << QStringList{"Lat"};
    // The dataset's name and the quotes are dropped: only the field name remains as the variable
    // to look up.
    QTest::newRow("dataset field")
        << "[frxsrdtstOkresy.\"OkresDataOd\"]" << QStringList{"Z"} << QStringList{"OkresDataOd"};
    QTest::newRow("text around") << "Lat: [OgolemLat] r." << QStringList{"T", "Z", "T"}
                                 << QStringList{"Lat: ", "OgolemLat", " r."};
    // Page, page count and date fragments carry an empty value, since their kind alone says what
    // to print. They still take a place in the list, which keeps both lists the same length.
    QTest::newRow("page of pages")
        << "Strona [Page#] z [TotalPages#]" << QStringList{"T", "P", "T", "L"}
        << QStringList{"Strona ", "", " z ", ""};
    QTest::newRow("date, angle brackets")
        << "[Date][<Pesel>]" << QStringList{"D", "Z"} << QStringList{"", "Pesel"};
    // Neither an opening bracket without its end nor an empty pair forms a field, so the whole
    // input stays one literal, brackets included.
    QTest::newRow("unclosed and empty")
        << "a [b [] c" << QStringList{"T"} << QStringList{"a [b [] c"};
}

void TestRaport::fragments()
{
    QFETCH(QString, tekst);
    QFETCH(QStringList, rodzaje);
    QFETCH(QStringList, wartosci);
    const QList<TFragment> f = RozbierzTekst(tekst);
    QStringList r, w;
    for (const TFragment& x : f) {
        // The fragment's kind is used as an index into the letters, so their order must follow the
        // enum: kind 0 prints T, kind 1 prints Z. Reordering the enum without this string would
        // break the comparison.
        r << QString("TZPLDCN"[x.Rodzaj]);
        w << x.Wartosc;
    }
    QCOMPARE(r, rodzaje);
    QCOMPARE(w, wartosci);
}

void TestRaport::readerNumbersColoursAndFonts()
{
    TSzablonRaportu s;
    // The numbers mix both decimal signs, "20,5" and "1.5", and both must be read whatever the
    // system locale is. DataSet and DataSetName differ as well, which shows below that the band
    // takes its source from DataSetName.
    QVERIFY(
        Czytaj(Szablon("<TfrxMasterData Name=\"D\" Height=\"20,5\" Top=\"10\" DataSet=\"x\" "
                       "DataSetName=\"T\" KeepTogether=\"True\">"
                       "<TfrxMemoView Name=\"a\" Left=\"1.5\" Top=\"2,25\" Width=\"100\" "
                       "Height=\"20\" Font.Height=\"-16\" Font.Style=\"3\" Font.Color=\"255\" "
                       "Frame.Typ=\"15\" Frame.Width=\"2\" Color=\"536870911\" HAlign=\"haRight\" "
                       "VAlign=\"vaBottom\" WordWrap=\"False\" Text=\"a&#13;&#10;b\"/>"
                       "<TfrxShapeView Name=\"k\" Width=\"5\" Height=\"5\" Color=\"16711680\" "
                       "Shape=\"skEllipse\"/>"
                       "</TfrxMasterData>",
                       "Orientation=\"poLandscape\""),
               s));
    QCOMPARE(s.Strony.size(), 1);
    // Landscape: the longer side across.
    QCOMPARE(s.Strony[0].SzerokoscMm, 254.0);
    const TPasmo& p = s.Strony[0].Pasma.at(0);
    QCOMPARE(p.Wysokosc, 20.5);
    QCOMPARE(p.ZbiorDanych, QString("T"));
    QVERIFY(p.RazemZeSzczegolami);
    const TObiekt& m = p.Obiekty.at(0);
    QCOMPARE(m.Lewo, 1.5);
    QCOMPARE(m.Gora, 2.25);
    // The sign of Font.Height is dropped: -16 in the template is kept as 16.
    QCOMPARE(m.Czcionka.Wysokosc, 16);
    QCOMPARE(m.Czcionka.Styl, kStylPogrubiona | kStylKursywa);
    QCOMPARE(m.Czcionka.Kolor, (TKolor{255, 0, 0, false})); // BGR 0x0000FF is red
    QCOMPARE(m.Ramka, 15);
    QVERIFY(m.Tlo.Brak); // clNone
    QCOMPARE(m.WyrownanieH, TWyrownanieH::Prawo);
    QCOMPARE(m.WyrownanieV, TWyrownanieV::Dol);
    QVERIFY(!m.Zawijanie);
    // Line ends written as character references survive XML parsing, whereas a raw line break
    // inside an attribute would be normalised to a space.
    QCOMPARE(m.Fragmenty.at(0).Wartosc, QString("a\r\nb"));
    const TObiekt& k = p.Obiekty.at(1);
    QCOMPARE(k.Tlo, (TKolor{0, 0, 255, false})); // BGR 0xFF0000 is blue
    QCOMPARE(k.Ksztalt, TObiekt::Elipsa);
}

void TestRaport::readerErrors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("empty") << QByteArray() << "pusty";
    // The XML reader's reasons come in Polish.
    QTest::newRow("not xml") << QByteArray("PK\x03\x04 binary")
                             << "XML (wiersz 1, kolumna 1: oczekiwano znacznika otwierającego)";
    QTest::newRow("cut xml") << QByteArray("<TfrxReport><TfrxReportPage>")
                             << "dokument kończy się przedwcześnie";
    // The page is still open when the root's closing tag comes, so the names do not match.
    QTest::newRow("tag mismatch") << QByteArray("<TfrxReport><TfrxReportPage></TfrxReport>")
                                  << "znacznik zamykający nie pasuje do otwierającego";
    // The last two rows are well-formed XML that is not a usable template. Their messages must
    // name the element that was expected.
    QTest::newRow("other root") << QByteArray("<html/>") << "TfrxReport";
    QTest::newRow("no page") << QByteArray("<TfrxReport/>") << "TfrxReportPage";
}

void TestRaport::readerErrors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, fragment);
    TSzablonRaportu s;
    QString blad;
    QVERIFY(!Czytaj(xml, s, &blad));
    QVERIFY2(blad.contains(fragment), qPrintable(blad));
    // A failed read must leave no pages behind, so a caller cannot lay out half a template.
    QVERIFY(s.Strony.isEmpty());

    // From a file, the message names the file.
    QTemporaryDir d;
    const QString plik = d.filePath("rap.fr3");
    TCzytnikSzablonu c;
    c.WypisujOstrzezenia = false;
    // The file does not exist yet, so this is the missing-file error. The same reader is used
    // again once the file holds the row's bytes, and its message must then be the new one, not a
    // leftover from this call.
    QVERIFY(!c.CzytajPlik(plik, s));
    QVERIFY(c.errorString().contains(plik));
    QVERIFY(c.errorString().contains("nie istnieje"));
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    QVERIFY(!c.CzytajPlik(plik, s));
    QVERIFY(c.errorString().startsWith("Nie można wczytać szablonu wydruku „" + plik + "”"));
}

void TestRaport::readerSkipsUnknownWithAWarning()
{
    TSzablonRaportu s;
    QStringList ostrzezenia;
    // Unknown elements are dropped one by one while their neighbours stay: the band keeps its memo
    // after losing two pictures, and the page keeps its band after losing the group header. The
    // warnings come in the order in which the kinds first appear.
    QVERIFY(Czytaj(Szablon("<TfrxMasterData Name=\"D\" Height=\"20\">"
                           "<TfrxPictureView Name=\"p\"/><TfrxPictureView Name=\"q\"/>" +
                           Memo("x") + "</TfrxMasterData><TfrxGroupHeader Name=\"G\"/>"),
                   s, nullptr, &ostrzezenia));
    QCOMPARE(s.Strony[0].Pasma.size(), 1);
    QCOMPARE(s.Strony[0].Pasma[0].Obiekty.size(), 1);
    QCOMPARE(ostrzezenia.size(), 2); // once per kind of element
    QVERIFY(ostrzezenia[0].contains("TfrxPictureView"));
    QVERIFY(ostrzezenia[1].contains("TfrxGroupHeader"));
}

// Page body: 960 - 40 (header) - 40 (footer) = 880 pixels, 44 rows of 20.
void TestRaport::pagination_data()
{
    QTest::addColumn<int>("wierszy");
    QTest::addColumn<bool>("podsumowanie");
    QTest::addColumn<QList<int>>("naStronach"); // rows per page
    // Counted from 1, with 0 for a report that has no summary.
    QTest::addColumn<int>("stronaPodsumowania");
    QTest::newRow("capacity - 1") << 43 << false << QList<int>{43} << 0;
    QTest::newRow("capacity") << 44 << false << QList<int>{44} << 0;
    QTest::newRow("capacity + 1") << 45 << false << QList<int>{44, 1} << 0;
    QTest::newRow("two pages and one") << 89 << false << QList<int>{44, 44, 1} << 0;
    // 43 rows take 860 pixels and the summary 20, which fills the body of 880 exactly. With 44
    // rows nothing is left, so in the next row of the table the summary moves to a second page
    // that has no data rows.
    QTest::newRow("summary fits") << 43 << true << QList<int>{43} << 1;
    QTest::newRow("summary goes on") << 44 << true << QList<int>{44, 0} << 2;
    // An empty source still gives one page with its header, summary and footer.
    QTest::newRow("no rows") << 0 << true << QList<int>{0} << 1;
}

void TestRaport::pagination()
{
    QFETCH(int, wierszy);
    QFETCH(bool, podsumowanie);
    QFETCH(QList<int>, naStronach);
    QFETCH(int, stronaPodsumowania);
    QByteArray pasma = "<TfrxPageHeader Name=\"N\" Height=\"40\" Top=\"1\">" + Memo("Nagłówek") +
                       "</TfrxPageHeader>"
                       "<TfrxMasterData Name=\"D\" Height=\"20\" Top=\"50\" DataSet=\"T\">" +
                       Memo("Wiersz [Nr]") +
                       "</TfrxMasterData>"
                       "<TfrxPageFooter Name=\"S\" Height=\"40\" Top=\"200\">" +
                       Memo("Stopka") + "</TfrxPageFooter>";
    if (podsumowanie)
        pasma += "<TfrxReportSummary Name=\"P\" Height=\"20\" Top=\"100\">" + Memo("Razem") +
                 "</TfrxReportSummary>";
    const TRaportPrzygotowany r = Przygotuj(Szablon(pasma), wierszy);
    QCOMPARE(r.Strony.size(), naStronach.size());
    // Runs on across pages. Since each row's text must carry the next number and the total must
    // equal wierszy, a row lost, doubled or out of order at a page break is caught.
    int nr = 0;
    for (qsizetype i = 0; i < r.Strony.size(); ++i) {
        const TStronaRaportu& s = r.Strony[i];
        const QStringList t = s.Teksty();
        QCOMPARE(t.first(), QString("Nagłówek"));
        // The footer comes last in the page's texts even when a summary is printed, and the header
        // comes first on every page.
        QCOMPARE(t.last(), QString("Stopka"));
        QCOMPARE(t.filter(QRegularExpression("^Wiersz")).size(), naStronach[i]);
        for (const TElement& e : s.Elementy) {
            if (e.Tresc.startsWith("Wiersz")) {
                QCOMPARE(e.Tresc, QString("Wiersz %1").arg(++nr));
                QVERIFY(e.Obszar.bottom() <= 920 + 1e-6); // above the footer
            }
            // The footer sits at the bottom of the paper, 960 - 40 = 920, however few rows the
            // page has and regardless of its Top of 200 in the template.
            if (e.Tresc == u"Stopka")
                QCOMPARE(e.Obszar.top(), 920.0);
        }
        // With stronaPodsumowania at 0 no page number matches, so the same line also checks that a
        // summary is absent where none was asked for.
        QCOMPARE(t.contains("Razem"), stronaPodsumowania == i + 1);
    }
    QCOMPARE(nr, wierszy);
}

void TestRaport::repeatedHeaderAndDetails()
{
    // Masters of 3 rows, each with 2 detail rows (a second source over the
    // same table); a reprinted header, a master footer.
    TSzablonRaportu s;
    QVERIFY(Czytaj(Szablon("<TfrxHeader Name=\"H\" Height=\"30\" Top=\"10\" "
                           "ReprintOnNewPage=\"True\">" +
                           Memo("Kolumny") +
                           "</TfrxHeader>"
                           "<TfrxMasterData Name=\"M\" Height=\"400\" Top=\"50\" DataSet=\"T\">" +
                           Memo("Okres [Nr]") +
                           "</TfrxMasterData>"
                           "<TfrxDetailData Name=\"D\" Height=\"20\" Top=\"90\" DataSet=\"U\">" +
                           Memo("Pod [Pod]") +
                           "</TfrxDetailData>"
                           "<TfrxFooter Name=\"F\" Height=\"20\" Top=\"120\">" +
                           Memo("Koniec") + "</TfrxFooter>"),
                   s));
    TTabela t{"T", 3}, u{"U", 2};
    int resetow = 0;
    TZrodloDanych zt = t.Zrodlo();
    // Replaces the plain forward step with one that also rewinds the detail, as a linked dataset
    // would. Without the rewind, the detail's cursor would depend on where the previous group left
    // it.
    zt.Next = [&] {
        t.Kursor = std::min(t.Kursor + 1, t.Wierszy);
        u.Kursor = 0; // moving the master resets the detail
        ++resetow;
    };
    TUkladRaportu uk(s);
    uk.DodajZrodlo(zt);
    uk.DodajZrodlo(u.Zrodlo());
    uk.UstawWartosci([&](const QString& n) -> std::optional<QVariant> {
        if (n == u"Nr")
            return QVariant(t.Kursor + 1);
        if (n == u"Pod")
            return QVariant(QString("%1.%2").arg(t.Kursor + 1).arg(u.Kursor + 1));
        return std::nullopt;
    });
    const TRaportPrzygotowany r = uk.Przygotuj();
    QStringList wszystkie;
    // The bar marks the end of a page, so one list comparison checks both the order of the texts
    // and where the pages break.
    for (const TStronaRaportu& st : r.Strony)
        wszystkie << st.Teksty() << "|";
    // 30 + 400 + 2 x 20 + 20 = 490; the second group ends at 950, the third
    // starts a page with the header again. The footer under the detail band
    // is the detail's.
    QCOMPARE(wszystkie, (QStringList{"Kolumny", "Okres 1", "Pod 1.1", "Pod 1.2", "Koniec",
                                     "Okres 2", "Pod 2.1", "Pod 2.2", "Koniec", "|", "Kolumny",
                                     "Okres 3", "Pod 3.1", "Pod 3.2", "Koniec", "|"}));
    // The master moves once per row, the last move reaching the end. An extra step to look ahead
    // would raise this count and rewind the detail in the middle of a group.
    QCOMPARE(resetow, 3);
}

void TestRaport::pageCountAndVariables()
{
    QStringList ostrzezenia;
    // The unknown variable must print as nothing and leave a warning, not stop the report. The
    // numeric format applies to [Nr], giving "1,00" with a decimal comma, but [Line#] in the same
    // memo stays a plain "1".
    const TRaportPrzygotowany r = Przygotuj(
        Szablon("<TfrxReportTitle Name=\"T\" Height=\"20\" Top=\"1\">" +
                Memo("Wydruk z [Date], [Nieznana]!") +
                "</TfrxReportTitle>"
                "<TfrxMasterData Name=\"D\" Height=\"300\" Top=\"50\" DataSet=\"T\">" +
                Memo("[Nr]/[Line#]", "Width=\"300\" Height=\"18\" DisplayFormat.Kind=\"fkNumeric\" "
                                     "DisplayFormat.FormatStr=\"%2.2f\"") +
                "</TfrxMasterData>"
                "<TfrxPageFooter Name=\"S\" Height=\"20\" Top=\"200\">" +
                Memo("Strona [Page#] z [TotalPages#]") + "</TfrxPageFooter>"),
        5, &ostrzezenia);
    QCOMPARE(r.Strony.size(), 2); // 20 + 3 x 300 on the first page
    // Page 1 already shows the total of 2, which is known only when the whole layout is done. The
    // first page has room for 940 pixels above the footer; the title and three rows take 920, so
    // the fourth row moves on.
    QCOMPARE(r.Strony[0].Teksty(),
             (QStringList{"Wydruk z 29-02-2024, !", "1,00/1", "2,00/2", "3,00/3", "Strona 1 z 2"}));
    QCOMPARE(r.Strony[1].Teksty().last(), QString("Strona 2 z 2"));
    // The page count is broken into lines like any other text.
    QCOMPARE(r.Strony[1].Elementy.last().Wiersze.at(0).Tekst, QString("Strona 2 z 2"));
    QVERIFY(ostrzezenia.join("\n").contains("Nieznana"));
}

void TestRaport::textInObjectAndOnPaper()
{
    const QByteArray dlugi(2000, 'x');
    // The paper is about 378 pixels wide. The second memo (200 to 500) and the third (360 to 460)
    // cross its right edge, the fourth lies wholly outside, and the line runs from -50 to 950,
    // over both edges. The first stays on the paper, but its text is far too long for its box.
    const TRaportPrzygotowany r = Przygotuj(
        Szablon("<TfrxReportTitle Name=\"T\" Height=\"200\" Top=\"1\">" +
                Memo("Ala ma kota " + dlugi + " i psa", "Width=\"120\" Height=\"60\"") +
                Memo(dlugi, "Left=\"200\" Width=\"300\" Height=\"18\" WordWrap=\"False\"") +
                Memo("za krawędzią", "Left=\"360\" Top=\"100\" Width=\"100\" Height=\"18\" "
                                     "Frame.Typ=\"15\"") +
                Memo("poza papierem", "Left=\"2000\" Width=\"100\" Height=\"18\"") +
                "<TfrxLineView Name=\"l\" Left=\"-50\" Top=\"150\" Width=\"1000\" Height=\"0\" "
                "Frame.Typ=\"4\"/>"
                "</TfrxReportTitle>"),
        0);
    QCOMPARE(r.Strony.size(), 1);
    const TStronaRaportu& s = r.Strony[0];
    const QRectF papier(QPointF(0, 0), s.Rozmiar);
    QCOMPARE(s.Teksty().size(), 3); // the object off the paper is left out
    // The tolerance absorbs rounding from converting millimetres to pixels. Corners are tested as
    // points because QRectF::contains is false for a rectangle without height, and the template's
    // line has a Height of 0.
    const QRectF zapas = papier.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (const TElement& e : s.Elementy) {
        QVERIFY(zapas.contains(e.Obszar.topLeft()));
        QVERIFY(zapas.contains(e.Obszar.bottomRight()));
    }
    const TElement& zawijany = s.Elementy[0];
    QCOMPARE(zawijany.Obszar, QRectF(0, 0, 120, 60));
    QVERIFY(zawijany.Wiersze.size() >= 2);
    // The break falls at the last space before the long word, and that space is not kept at the
    // end of the line.
    QCOMPARE(zawijany.Wiersze[0].Tekst, QString("Ala ma kota"));
    for (const TWierszTekstu& w : zawijany.Wiersze)
        QVERIFY(w.Poczatek.y() - 13 < 60); // lines below the object are left out
    QVERIFY(s.Elementy[1].Przytnij);       // one long line: clipped by the painter
    QCOMPARE(s.Elementy[1].Wiersze.size(), 1);
    QCOMPARE(s.Elementy[2].Obszar.right(), s.Rozmiar.width()); // cut at the paper's edge
}

void TestRaport::pdfHoldsTheTexts()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: scripts/install-deps.sh");
    // A row of 500 pixels leaves 460 on the page, too little for another, so three rows make three
    // pages.
    const TRaportPrzygotowany r =
        Przygotuj(Szablon("<TfrxMasterData Name=\"D\" Height=\"500\" Top=\"50\" DataSet=\"T\">" +
                          Memo("Zażółć gęślą jaźń [Nr]") + "</TfrxMasterData>"),
                  3);
    QTemporaryDir d;
    const QString plik = d.filePath("raport.pdf");
    QFile stary(plik);
    QVERIFY(stary.open(QIODevice::WriteOnly));
    stary.write("stary plik");
    stary.close();
    QString blad;
    QVERIFY2(ZapiszPdf(r, plik, blad), qPrintable(blad)); // replaces the old file
    QProcess p;
    // The final dash sends the text to standard output, where it is read without a second
    // temporary file.
    p.start(pdftotext, {"-layout", plik, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
    QCOMPARE(tekst.count(u'\f'), 3); // one form feed per page
    for (int i = 1; i <= 3; ++i)
        QVERIFY2(tekst.contains(QString("Zażółć gęślą jaźń %1").arg(i)), qPrintable(tekst));

    // A folder that does not exist: an error naming the file, nothing written.
    QVERIFY(!ZapiszPdf(r, d.filePath("brak/raport.pdf"), blad));
    QVERIFY(blad.contains("brak/raport.pdf"));
}

void TestRaport::exportOntoFullDisk_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<int>("wolne");
    // The free space varies so that the write fails at different points: at the very first byte,
    // or after part of the file is already out.
    QTest::newRow("RTF, 4 KiB free") << false << 4096;
    QTest::newRow("RTF, 12 KiB free") << false << 12288;
    QTest::newRow("RTF, nothing free") << false << 0;
    QTest::newRow("PDF, 16 KiB free") << true << 16384;
}

// On a real full disk (a small tmpfs) an export fails with a Polish reason,
// and the old file of that name stays whole, with no scratch file beside it.
void TestRaport::exportOntoFullDisk()
{
    QFETCH(bool, pdf);
    QFETCH(int, wolne);
    QTemporaryDir d;
    // Declared after the temporary folder it is mounted in, so it is destroyed first. The other
    // order would try to remove the folder while the disk object still exists.
    TPelnyDysk dysk(d.filePath("mnt"));
    if (!dysk.Zamontowany())
        QSKIP("mounting a tmpfs needs root");
    // 24 rows of 40 pixels fit on a page, so 400 rows give 17 pages, enough to outgrow the free
    // space in each case.
    const TRaportPrzygotowany r =
        Przygotuj(Szablon("<TfrxMasterData Name=\"D\" Height=\"40\" Top=\"50\" DataSet=\"T\">" +
                          Memo("Zażółć gęślą jaźń [Nr]") + "</TfrxMasterData>"),
                  400);
    QByteArray wMamieci;
    if (pdf) {
        QBuffer b(&wMamieci);
        b.open(QIODevice::WriteOnly);
        QString blad;
        QVERIFY(ZapiszPdf(r, b, blad));
    } else {
        wMamieci = RtfRaportu(r);
    }
    // Guards the test itself: the export made in memory must exceed the free space by more than 4
    // KiB. A smaller one might fit on the disk, and the failure expected below would not come.
    QVERIFY2(wMamieci.size() > wolne + 4096, QByteArray::number(wMamieci.size()));

    const QString plik = dysk.Folder() + (pdf ? "/raport.pdf" : "/raport.rtf");
    QFile stary(plik);
    QVERIFY(stary.open(QIODevice::WriteOnly));
    QCOMPARE(stary.write("stary plik"), 10);
    stary.close();
    // Filled only after the old file is written, since with nothing free that file could not have
    // been stored.
    QVERIFY(dysk.Wypelnij(wolne));

    QString blad;
    QVERIFY(!(pdf ? ZapiszPdf(r, plik, blad) : ZapiszRtf(r, plik, blad)));
    QVERIFY2(blad.startsWith(QStringLiteral("Nie można zapisać pliku „%1”").arg(plik)),
             qPrintable(blad));
    QVERIFY2(blad.contains("brak miejsca na dysku"), qPrintable(blad));
    QVERIFY(stary.open(QIODevice::ReadOnly));
    QCOMPARE(stary.readAll(), QByteArray("stary plik"));
    QCOMPARE(QDir(dysk.Folder()).entryList(QDir::Files), QStringList{QFileInfo(plik).fileName()});
}

void TestRaport::exportDoesNotReplaceDevices_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<bool>("fifo");
    QTest::newRow("RTF onto a pipe") << false << true;
    QTest::newRow("PDF onto a pipe") << true << true;
    QTest::newRow("RTF onto a device") << false << false;
    QTest::newRow("PDF onto a device") << true << false;
}

// A pipe or a device node named as the export's file is refused before
// anything is written, and stays what it was.
void TestRaport::exportDoesNotReplaceDevices()
{
    QFETCH(bool, pdf);
    QFETCH(bool, fifo);
    QTemporaryDir d;
    const QString plik = d.filePath("wezel");
    const QByteArray n = QFile::encodeName(plik);
    // A pipe needs no special rights, but a device node does, so only the device rows may be
    // skipped.
    if (fifo)
        QCOMPARE(::mkfifo(n.constData(), 0644), 0);
    else if (::mknod(n.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("making a device node needs root");
    const TRaportPrzygotowany r =
        Przygotuj(Szablon("<TfrxMasterData Name=\"D\" Height=\"40\" DataSet=\"T\">" + Memo("[Nr]") +
                          "</TfrxMasterData>"),
                  2);
    QString blad;
    // Opening a pipe for writing can block until someone reads it, so the refusal has to come from
    // looking at the node's type, not from trying to open it.
    QVERIFY(!(pdf ? ZapiszPdf(r, plik, blad) : ZapiszRtf(r, plik, blad)));
    QVERIFY2(blad.contains("to nie jest zwykły plik"), qPrintable(blad));
    struct stat st = {};
    // Asks about the node itself without opening it or following a link, so a regular file or a
    // link put in its place would be noticed.
    QCOMPARE(::lstat(n.constData(), &st), 0);
    QCOMPARE(st.st_mode & S_IFMT, fifo ? S_IFIFO : S_IFCHR);
    // QDir lists pipes and device nodes only with the System filter; with Files alone the list
    // would be empty. Being the single entry also shows that no scratch file was left.
    QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::System), QStringList{"wezel"});
}

void TestRaport::rtfPageByPageWithPolishLetters()
{
    // Two rows of 400 pixels fit in 960 and the third starts page 2. The text holds braces and a
    // backslash, which RTF uses as syntax, next to letters that need Unicode escapes, so an
    // unescaped one would spoil the structure or the text.
    const TRaportPrzygotowany r =
        Przygotuj(Szablon("<TfrxMasterData Name=\"D\" Height=\"400\" Top=\"50\" DataSet=\"T\">" +
                          Memo("Łódź {[Nr]} \\ ż", "Width=\"300\" Height=\"18\" Frame.Typ=\"8\"") +
                          "</TfrxMasterData>"),
                  3);
    QCOMPARE(r.Strony.size(), 2);
    const QByteArray rtf = RtfRaportu(r);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    QVERIFY(rtf.trimmed().endsWith('}'));
    // A section break stands between pages, so two pages have one.
    QCOMPARE(rtf.count("\\sect\\sectd"), 1); // one more section per page
    QCOMPARE(rtf.count("\\brdrb"), 3);       // the frame line of each row
    QString tekst = TekstRtf(rtf);
    for (int i = 1; i <= 3; ++i)
        QVERIFY2(tekst.contains(QString("Łódź {%1} \\ ż").arg(i)), qPrintable(tekst));
    // Braces balance outside the escaped ones.
    int glebokosc = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        // Skipping the character after a backslash keeps \{ and \} out of the count. For a control
        // word it skips just the first letter, which is harmless as the rest holds no braces.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        glebokosc += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // Checked at each byte, because a total of zero could also come from a group closed before
        // it was opened.
        QVERIFY(glebokosc >= 0);
    }
    QCOMPARE(glebokosc, 0);
}

void TestRaport::previewNavigationAndZoom()
{
    // Two rows of 400 pixels fit on a page, so five rows give pages of 2, 2 and 1.
    TRaportPrzygotowany r =
        Przygotuj(Szablon("<TfrxMasterData Name=\"D\" Height=\"400\" Top=\"50\" DataSet=\"T\">" +
                          Memo("[Nr]") + "</TfrxMasterData>"),
                  5);
    QCOMPARE(r.Strony.size(), 3);
    // The report is moved into the window, so the checks below reach the pages through p.Raport()
    // and no longer use r.
    TfrmPodgladWydruku p(std::move(r), "test");
    p.resize(800, 900);
    p.show();
    // The view's size is used for the zoom checks below, so the window has to be on screen and
    // laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QCOMPARE(p.windowTitle(), QString("Podgląd wydruku"));
    QCOMPARE(p.lblLiczbaStron->text(), QString("z 3"));
    QCOMPARE(p.spnStrona->value(), 1);
    QVERIFY(!p.btnPoprzednia->isEnabled());
    p.btnNastepna->click();
    // Strona() counts from 0 while the spin box counts from 1: page 1 in the box is Strona() 0.
    // The buttons are disabled at either end of the report.
    QCOMPARE(p.Strona(), 1);
    QTest::keyClick(&p, Qt::Key_PageDown);
    QCOMPARE(p.Strona(), 2);
    QVERIFY(!p.btnNastepna->isEnabled());
    p.spnStrona->setValue(1);
    QCOMPARE(p.Strona(), 0);

    // Whole page fits the view; page width fills its width; 100% is 96 dpi.
    const QSize widok = p.sbxStrona->viewport()->size();
    p.cbbPowiekszenie->setCurrentIndex(0);
    const QSizeF cala = p.Raport().Strony[0].Rozmiar * p.Skala();
    QVERIFY(cala.width() <= widok.width() && cala.height() <= widok.height());
    p.cbbPowiekszenie->setCurrentIndex(1);
    QVERIFY(p.Raport().Strony[0].Rozmiar.width() * p.Skala() <= widok.width());
    // The lower bound tells page width from whole page: the whole-page scale also keeps the width
    // within the view and would pass the upper bound alone.
    QVERIFY(p.Raport().Strony[0].Rozmiar.width() * p.Skala() > widok.width() * 0.8);
    p.UstawPowiekszenie(TfrmPodgladWydruku::TPowiekszenie::Procent, 200);
    QCOMPARE(p.cbbPowiekszenie->currentText(), QString("200%"));
    // One report pixel is 1/96 inch, so the scale follows the screen: 2.0 on a 96 dpi display and
    // 2.5 at 120 dpi.
    QCOMPARE(p.Skala(), 2.0 * p.logicalDpiX() / 96.0);

    // The template decides how the preview opens.
    TSzablonRaportu s;
    QVERIFY(Czytaj("<TfrxReport PreviewOptions.Zoom=\"1,25\"><TfrxReportPage/></TfrxReport>", s));
    QCOMPARE(s.Powiekszenie, TPowiekszeniePodgladu::Procent);
    TfrmPodgladWydruku procent(TUkladRaportu(s).Przygotuj());
    QCOMPARE(procent.cbbPowiekszenie->currentText(), QString("125%"));
    // Read into the same template object as before, so the zoom mode of the second file must
    // replace the percentage left by the first.
    QVERIFY(Czytaj("<TfrxReport PreviewOptions.ZoomMode=\"zmWholePage\"><TfrxReportPage/>"
                   "</TfrxReport>",
                   s));
    TfrmPodgladWydruku calaStrona(TUkladRaportu(s).Przygotuj());
    QCOMPARE(calaStrona.cbbPowiekszenie->currentIndex(), 0);
}

void TestRaport::previewExport()
{
    TfrmPodgladWydruku p(Przygotuj(Szablon("<TfrxReportTitle Name=\"T\" Height=\"50\">" +
                                           Memo("Treść") + "</TfrxReportTitle>"),
                                   0),
                         "Jan_Kowalski");
    QTemporaryDir d;
    QStringList pytania;
    std::optional<QString> odpowiedz;
    TfrmPodgladWydruku::DialogZapisu = [&](const QString&, const QString&, const QString& nazwa) {
        pytania << nazwa;
        return odpowiedz;
    };
    p.UstawFolder(d.path());
    p.btnPdfClick(); // cancelled
    // The dialog is offered the set folder, the document's name and the extension of the chosen
    // format, joined into one path.
    QCOMPARE(pytania, QStringList{d.filePath("Jan_Kowalski.pdf")});
    odpowiedz = d.filePath("wynik"); // the extension is added
    p.btnRtfClick();
    QVERIFY(QFile::exists(d.filePath("wynik.rtf")));
    odpowiedz = d.filePath("brak/wynik.pdf");
    TMessageBoxScript::Begin();
    p.btnPdfClick();
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    // The mask keeps the icon bits of the message box flags, so the check does not depend on which
    // buttons are shown. The calls are read before End closes the script.
    QCOMPARE(TMessageBoxScript::Calls()[0].Flags & 0xF0, MB_ICONERROR);
    TMessageBoxScript::End();

    // Printing goes to the printer the dialog set up (here: a PDF file).
    bool zapytano = false;
    // Returning true stands for an accepted dialog. The output file is set on the same printer
    // object that the preview then prints to, so no real printer is needed.
    TfrmPodgladWydruku::DialogDrukowania = [&](QPrinter& drukarka) {
        zapytano = true;
        drukarka.setOutputFileName(d.filePath("druk.pdf"));
        return true;
    };
    p.btnDrukujClick();
    QVERIFY(zapytano);
    QVERIFY(QFileInfo(d.filePath("druk.pdf")).size() > 0);
    // Both hooks are static and their lambdas refer to local variables of this test. They must be
    // cleared before it returns, or a later preview would call into a dead stack frame.
    TfrmPodgladWydruku::DialogZapisu = nullptr;
    TfrmPodgladWydruku::DialogDrukowania = nullptr;
}

TENVIK_TEST_MAIN(TestRaport)
#include "tst_raport.moc"
