// The period tree follows every change of its collection row by row; after
// each of many random changes it must show exactly what a full repaint shows.
#include "../model/FakeIni.h"
#include "editor/OkresyTree.h"
#include "model/OkresyCzasowe.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

class TestOkresyTree : public QObject
{
    Q_OBJECT

private slots:
    void rowUpdatesMatchFullRepaint();
    void loadFillsTheTreeInOnePass();
    void nodesReadWithTheirMeaning_data();
    void nodesReadWithTheirMeaning();
};

namespace {

QString Opis(const QTreeWidgetItem* w)
{
    return QStringLiteral("%1 [%2/%3]%4")
        .arg(w->text(0))
        .arg(w->data(0, TOkresyTree::RolaObrazka).toInt())
        .arg(w->data(0, TOkresyTree::RolaObrazkaZaznaczenia).toInt())
        .arg(w->isExpanded() ? QStringLiteral(" +") : QString());
}

// Rows, order, texts, pictures and expansion, one line per node.
QStringList Wiersze(const QTreeWidget& tv)
{
    QStringList out;
    for (int i = 0; i < tv.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* w = tv.topLevelItem(i);
        out << Opis(w);
        for (int k = 0; k < w->childCount(); ++k)
            out << QStringLiteral("  ") + Opis(w->child(k));
    }
    return out;
}

QString Zaznaczenie(const QTreeWidget& tv)
{
    const auto z = tv.selectedItems();
    if (z.isEmpty())
        return tv.currentItem() ? QStringLiteral("current only") : QString();
    QTreeWidgetItem* w = z.first();
    QTreeWidgetItem* rodzic = w->parent();
    return rodzic ? QStringLiteral("%1/%2")
                        .arg(tv.indexOfTopLevelItem(rodzic))
                        .arg(rodzic->indexOfChild(w))
                  : QString::number(tv.indexOfTopLevelItem(w));
}

TOkresyCzasowe* Podokresy(QRandomGenerator& rng, int od, int doo)
{
    auto* pod = new TOkresyCzasowe;
    const int ile = rng.bounded(0, 4);
    for (int j = 0; j < ile; ++j) {
        const int s = od + rng.bounded(0, std::max(1, doo - od + 1));
        pod->DodajDaty(s, std::min(doo, s + rng.bounded(0, 6)), std::uint8_t(rng.bounded(1, 4)));
    }
    return pod;
}

} // namespace

void TestOkresyTree::rowUpdatesMatchFullRepaint()
{
    const QList<QIcon> obrazki{QIcon(), QIcon(), QIcon(), QIcon()};
    TOkresyTree tv;
    tv.UstawObrazki(&obrazki);
    tv.resize(300, 200);
    tv.show();
    TOkresyCzasowe oc(&tv);
    QRandomGenerator rng(42);
    FakeIni ini;

    for (int krok = 0; krok < 3000; ++krok) {
        const int n = oc.Count();
        // Something selected before the change, as a user would leave it.
        if (tv.topLevelItemCount() > 0 && rng.bounded(3) > 0) {
            QTreeWidgetItem* w = tv.topLevelItem(rng.bounded(tv.topLevelItemCount()));
            if (w->childCount() > 0 && rng.bounded(2))
                w = w->child(rng.bounded(w->childCount()));
            tv.setCurrentItem(w);
        }
        const QString zaznaczoneWczesniej = Zaznaczenie(tv);
        bool zmiana = true;
        const int co = rng.bounded(100);
        const int i = n > 0 ? rng.bounded(n) : -1;
        if (co < 45 || n == 0) {
            const int od = 1000 + rng.bounded(900);
            zmiana = oc.DodajDaty(od, od + rng.bounded(0, 20), 0) != -1;
        } else if (co < 60) {
            oc.UsunZakres(i);
        } else if (co < 70) {
            oc.NilujOkresCzasowy(i);
        } else if (co < 82) {
            TDateTime od, doo;
            oc.PodajDatyMinMaxIndex(i, od, doo);
            std::unique_ptr<TOkresyCzasowe> pod(Podokresy(rng, int(od), int(doo)));
            oc.ImportToIndex(i, *pod);
        } else if (co < 94) {
            // The edit dialog: new dates between the neighbours, a new kind.
            TDateTime od, doo, a, b;
            oc.PodajDatyMinMaxIndex(i, od, doo);
            const int min = i > 0 ? (oc.PodajDatyMinMaxIndex(i - 1, a, b), int(b) + 1) : 900;
            const int max = i + 1 < n ? (oc.PodajDatyMinMaxIndex(i + 1, a, b), int(a) - 1) : 2000;
            const int noweOd = min + rng.bounded(std::max(1, int(od) - min + 1));
            const int noweDo = int(doo) + rng.bounded(std::max(1, max - int(doo) + 1));
            oc.UstawDatyMinMaxIndex(i, noweOd, noweDo);
            oc.UstawTypCzasu(i, std::uint8_t(rng.bounded(4)));
            oc.RepaintWpis(i);
        } else if (co < 96) {
            oc.SaveToINI(QStringLiteral("Main"), ini);
            oc.LoadFromINI(QStringLiteral("Main"), ini);
        } else if (co < 98) {
            // (Here n > 0: into an empty list Merge copies without a repaint.)
            TOkresyCzasowe inne;
            const int od = 1000 + rng.bounded(900);
            inne.DodajDaty(od, od + 3, 0);
            inne.UstawOkresCzasowy(Podokresy(rng, od, od + 3), 0);
            zmiana = oc.Merge(&inne);
        } else if (co < 99) {
            TOkresyCzasowe inne;
            for (int k = 0; k < 5; ++k)
                inne.DodajDaty(1000 + k * 30, 1010 + k * 30, std::uint8_t(k % 4));
            oc.Import(inne);
        } else {
            oc.Clear();
        }

        TOkresyTree pelne;
        pelne.UstawObrazki(&obrazki);
        oc.RepaintTree(pelne);
        QCOMPARE(Wiersze(tv), Wiersze(pelne));
        // A change leaves nothing selected, as a full repaint does; a refused
        // addition touches nothing.
        QCOMPARE(Zaznaczenie(tv), zmiana ? QString() : zaznaczoneWczesniej);
        QVERIFY(tv.updatesEnabled());
    }
    QVERIFY(oc.Count() > 20); // the walk really grew the list
}

void TestOkresyTree::loadFillsTheTreeInOnePass()
{
    TOkresyTree tv;
    TOkresyCzasowe zrodlo;
    for (int k = 0; k < 2000; ++k) {
        zrodlo.DodajDaty(10 * k, 10 * k + 5, 0);
        if (k % 7 == 0) {
            auto* pod = new TOkresyCzasowe;
            pod->DodajDaty(10 * k + 1, 10 * k + 2, 2);
            zrodlo.UstawOkresCzasowy(pod, k);
        }
    }
    FakeIni ini;
    zrodlo.SaveToINI(QStringLiteral("Main"), ini);

    TOkresyCzasowe oc(&tv);
    int wstawienia = 0;
    connect(tv.model(), &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex& rodzic) { wstawienia += !rodzic.isValid(); });
    oc.LoadFromINI(QStringLiteral("Main"), ini);
    QCOMPARE(wstawienia, 1);
    QCOMPARE(tv.topLevelItemCount(), 2000);
    QCOMPARE(tv.topLevelItem(7)->childCount(), 1);
    QVERIFY(tv.topLevelItem(7)->isExpanded());
    QVERIFY(tv.updatesEnabled());
}

void TestOkresyTree::nodesReadWithTheirMeaning_data()
{
    QTest::addColumn<int>("obrazek");
    QTest::addColumn<QString>("nazwaRodzaju"); // the kind's name in the settings
    QTest::addColumn<QString>("czytane");

    QTest::newRow("employment period") << 0 << "" << "okres 01-03-2002 – 30-06-2002";
    QTest::newRow("sub-period of kind A")
        << 1 << "Urlop bezpłatny" << "urlop bezpłatny 01-03-2002 – 30-06-2002, okres zawarty";
    QTest::newRow("kind named with an abbreviation keeps its capitals")
        << 3 << "PIT zwolnienie" << "PIT zwolnienie 01-03-2002 – 30-06-2002, okres zawarty";
    QTest::newRow("kind without a name") << 2 << ""
                                         << "rodzaj 2 01-03-2002 – 30-06-2002, okres zawarty";
}

void TestOkresyTree::nodesReadWithTheirMeaning()
{
    QFETCH(int, obrazek);
    QFETCH(QString, nazwaRodzaju);
    QFETCH(QString, czytane);

    TOkresyTree tree;
    QStringList nazwy{"A", "B", "C"};
    if (obrazek > 0)
        nazwy[obrazek - 1] = nazwaRodzaju;
    tree.UstawNazwyRodzajow(nazwy);
    tree.AddTopLevel(QStringLiteral("01-03-2002<->30-06-2002"), obrazek, obrazek);
    const QTreeWidgetItem* w = tree.topLevelItem(0);
    // A screen reader reads the accessible text; a mouse user sees it as the tooltip.
    QCOMPARE(w->data(0, Qt::AccessibleTextRole).toString(), czytane);
    QCOMPARE(w->data(0, Qt::ToolTipRole).toString(), czytane);
    QCOMPARE(w->text(0), QStringLiteral("01-03-2002<->30-06-2002"));
}

QTEST_MAIN(TestOkresyTree)
#include "tst_okresytree.moc"
