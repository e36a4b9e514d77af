// The tree of the period list panel.
#include "OkresyTree.h"

#include <QHeaderView>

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

void TOkresyTree::BeginUpdate()
{
    if (fAktualizacje++ == 0)
        setUpdatesEnabled(false);
}

void TOkresyTree::EndUpdate()
{
    if (fAktualizacje > 0 && --fAktualizacje == 0)
        setUpdatesEnabled(true);
}

void TOkresyTree::Clear()
{
    clear();
}

int TOkresyTree::AddTopLevel(const QString& text, int imageIndex, int selectedIndex)
{
    auto* wezel = new QTreeWidgetItem(QStringList{text});
    UstawObrazek(wezel, imageIndex, selectedIndex);
    addTopLevelItem(wezel);
    return topLevelItemCount() - 1;
}

void TOkresyTree::AddChild(int topLevelIndex, const QString& text, int imageIndex,
                           int selectedIndex)
{
    QTreeWidgetItem* rodzic = topLevelItem(topLevelIndex);
    if (!rodzic)
        return;
    auto* wezel = new QTreeWidgetItem(rodzic, QStringList{text});
    UstawObrazek(wezel, imageIndex, selectedIndex);
}

void TOkresyTree::Expand(int topLevelIndex)
{
    if (QTreeWidgetItem* wezel = topLevelItem(topLevelIndex))
        wezel->setExpanded(true);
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
