// The tree of the period list panel.
#include "OkresyTree.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <utility>

TOkresyTree::TOkresyTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
}

TOkresyTree::~TOkresyTree()
{
    qDeleteAll(fOczekujace);
}

void TOkresyTree::BeginUpdate()
{
    if (fAktualizacje++ == 0) {
        setUpdatesEnabled(false);
        // Every change leaves nothing selected, as a rebuild from scratch does.
        selectionModel()->clear();
    }
}

void TOkresyTree::EndUpdate()
{
    if (fAktualizacje > 0 && --fAktualizacje == 0) {
        Wstaw();
        setUpdatesEnabled(true);
    }
}

void TOkresyTree::Clear()
{
    qDeleteAll(fOczekujace);
    fOczekujace.clear();
    fDoRozwiniecia.clear();
    clear();
}

void TOkresyTree::Wstaw()
{
    if (fOczekujace.isEmpty())
        return;
    // One insertion for all the rows of a repaint: the view lays itself out
    // once instead of once per row.
    const int pierwszy = topLevelItemCount();
    const QList<QTreeWidgetItem*> wezly = std::exchange(fOczekujace, {});
    addTopLevelItems(wezly);
    for (int i : std::exchange(fDoRozwiniecia, {}))
        Rozwin(topLevelItem(pierwszy + i));
}

QTreeWidgetItem* TOkresyTree::Wezel(int topLevelIndex) const
{
    const int wstawione = topLevelItemCount();
    if (topLevelIndex >= wstawione && topLevelIndex - wstawione < fOczekujace.size())
        return fOczekujace.at(topLevelIndex - wstawione);
    return topLevelItem(topLevelIndex);
}

int TOkresyTree::AddTopLevel(const QString& text, int imageIndex, int selectedIndex)
{
    auto* wezel = new QTreeWidgetItem(QStringList{text});
    UstawObrazek(wezel, imageIndex, selectedIndex);
    if (fAktualizacje > 0) {
        fOczekujace.append(wezel);
        return topLevelItemCount() + int(fOczekujace.size()) - 1;
    }
    addTopLevelItem(wezel);
    return topLevelItemCount() - 1;
}

void TOkresyTree::AddChild(int topLevelIndex, const QString& text, int imageIndex,
                           int selectedIndex)
{
    QTreeWidgetItem* rodzic = Wezel(topLevelIndex);
    if (!rodzic)
        return;
    auto* wezel = new QTreeWidgetItem(rodzic, QStringList{text});
    UstawObrazek(wezel, imageIndex, selectedIndex);
}

void TOkresyTree::Expand(int topLevelIndex)
{
    const int wstawione = topLevelItemCount();
    if (topLevelIndex >= wstawione && topLevelIndex - wstawione < fOczekujace.size())
        fDoRozwiniecia.push_back(topLevelIndex - wstawione);
    else
        Rozwin(topLevelItem(topLevelIndex));
}

void TOkresyTree::Rozwin(QTreeWidgetItem* wezel)
{
    // A node without children shows the same expanded or not, and the view
    // would keep a persistent index for it, which every later insertion of a
    // row has to update: only nodes with sub-periods are expanded.
    if (wezel && wezel->childCount() > 0)
        wezel->setExpanded(true);
}

void TOkresyTree::InsertTopLevel(int topLevelIndex, const QString& text, int imageIndex,
                                 int selectedIndex)
{
    Wstaw();
    auto* wezel = new QTreeWidgetItem(QStringList{text});
    UstawObrazek(wezel, imageIndex, selectedIndex);
    insertTopLevelItem(topLevelIndex, wezel);
}

void TOkresyTree::RemoveTopLevel(int topLevelIndex)
{
    Wstaw();
    delete takeTopLevelItem(topLevelIndex);
}

void TOkresyTree::ResetTopLevel(int topLevelIndex, const QString& text, int imageIndex,
                                int selectedIndex)
{
    Wstaw();
    QTreeWidgetItem* wezel = topLevelItem(topLevelIndex);
    if (!wezel)
        return;
    wezel->setText(0, text);
    UstawObrazek(wezel, imageIndex, selectedIndex);
    if (wezel->isExpanded()) {
        // As a new node: not expanded until Expand finds children again. Not
        // a user's collapse, which the panel would refuse at once.
        const QSignalBlocker cicho(this);
        wezel->setExpanded(false);
    }
    qDeleteAll(wezel->takeChildren());
}

QTreeWidgetItem* TOkresyTree::Zaznaczony() const
{
    const QList<QTreeWidgetItem*> zaznaczone = selectedItems();
    return zaznaczone.isEmpty() ? nullptr : zaznaczone.first();
}

QIcon TOkresyTree::Obrazek(int indeks) const
{
    if (!fObrazki || indeks < 0 || indeks >= fObrazki->size())
        return {};
    return fObrazki->at(indeks);
}

void TOkresyTree::UstawObrazek(QTreeWidgetItem* wezel, int obrazek, int obrazekZaznaczenia) const
{
    wezel->setData(0, RolaObrazka, obrazek);
    wezel->setData(0, RolaObrazkaZaznaczenia, obrazekZaznaczenia);
    if (obrazek == obrazekZaznaczenia) {
        wezel->setIcon(0, Obrazek(obrazek));
        return;
    }
    // Different pictures for the plain and the selected node.
    QIcon ikona;
    const QSize rozmiar = iconSize();
    for (qreal dpr : {1.0, 2.0}) {
        ikona.addPixmap(Obrazek(obrazek).pixmap(rozmiar, dpr), QIcon::Normal);
        ikona.addPixmap(Obrazek(obrazekZaznaczenia).pixmap(rozmiar, dpr), QIcon::Selected);
    }
    wezel->setIcon(0, ikona);
}
