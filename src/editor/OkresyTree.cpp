// The tree of the period list panel.
#include "editor/OkresyTree.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <utility>

namespace {

// A node that keeps its text and picture indexes as plain fields and answers
// the view from them: a tree of many periods then stores no item data of
// its own per node.
class TWezel : public QTreeWidgetItem
{
public:
    TWezel(const TOkresyTree* drzewo, const QString& tekst, int obrazek, int obrazekZaznaczenia)
        : QTreeWidgetItem(UserType), fDrzewo(drzewo), fTekst(tekst), fObrazek(obrazek),
          fObrazekZaznaczenia(obrazekZaznaczenia)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return fTekst;
            case Qt::DecorationRole:
                return fDrzewo->IkonaWezla(fObrazek, fObrazekZaznaczenia);
            case Qt::AccessibleTextRole:
            case Qt::ToolTipRole:
                return fDrzewo->OpisWezla(fTekst, fObrazek);
            case TOkresyTree::RolaObrazka:
                return fObrazek;
            case TOkresyTree::RolaObrazkaZaznaczenia:
                return fObrazekZaznaczenia;
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            fTekst = value.toString();
            emitDataChanged();
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

    void Ustaw(const QString& tekst, int obrazek, int obrazekZaznaczenia)
    {
        fTekst = tekst;
        fObrazek = obrazek;
        fObrazekZaznaczenia = obrazekZaznaczenia;
        emitDataChanged();
    }

private:
    const TOkresyTree* fDrzewo;
    QString fTekst;
    int fObrazek;
    int fObrazekZaznaczenia;
};

} // namespace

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
    auto* wezel = new TWezel(this, text, imageIndex, selectedIndex);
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
    rodzic->addChild(new TWezel(this, text, imageIndex, selectedIndex));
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
    auto* wezel = new TWezel(this, text, imageIndex, selectedIndex);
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
    if (wezel->type() == QTreeWidgetItem::UserType) {
        static_cast<TWezel*>(wezel)->Ustaw(text, imageIndex, selectedIndex);
    } else {
        wezel->setText(0, text);
        UstawObrazek(wezel, imageIndex, selectedIndex);
    }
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

void TOkresyTree::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    const Qt::FocusReason powod = event->reason();
    if ((powod != Qt::TabFocusReason && powod != Qt::BacktabFocusReason) ||
        !selectedItems().isEmpty())
        return;
    QTreeWidgetItem* wezel = currentItem() ? currentItem() : topLevelItem(0);
    if (wezel)
        setCurrentItem(wezel);
}

QString TOkresyTree::OpisWezla(const QString& tekst, int obrazek) const
{
    const QString daty = QString(tekst).replace(QStringLiteral("<->"), QStringLiteral(" – "));
    if (obrazek <= 0)
        return QStringLiteral("okres ") + daty;
    QString rodzaj =
        obrazek <= fNazwyRodzajow.size() ? fNazwyRodzajow.at(obrazek - 1).trimmed() : QString();
    if (rodzaj.isEmpty())
        rodzaj = QStringLiteral("rodzaj %1").arg(obrazek);
    else if (rodzaj.size() > 1 && !rodzaj.at(1).isUpper())
        rodzaj[0] = rodzaj.at(0).toLower(); // "Urlop bezpłatny", not "PIT"
    return rodzaj + u' ' + daty + QStringLiteral(", okres zawarty");
}

QIcon TOkresyTree::Obrazek(int indeks) const
{
    if (!fObrazki || indeks < 0 || indeks >= fObrazki->size())
        return {};
    return fObrazki->at(indeks);
}

QIcon TOkresyTree::IkonaWezla(int obrazek, int obrazekZaznaczenia) const
{
    if (obrazek == obrazekZaznaczenia)
        return Obrazek(obrazek);
    // Different pictures for the plain and the selected node, made once per pair.
    const QPair<int, int> klucz(obrazek, obrazekZaznaczenia);
    if (const auto it = fIkonyPar.constFind(klucz); it != fIkonyPar.cend())
        return *it;
    QIcon ikona;
    const QSize rozmiar = iconSize();
    for (qreal dpr : {1.0, 2.0}) {
        ikona.addPixmap(Obrazek(obrazek).pixmap(rozmiar, dpr), QIcon::Normal);
        ikona.addPixmap(Obrazek(obrazekZaznaczenia).pixmap(rozmiar, dpr), QIcon::Selected);
    }
    fIkonyPar.insert(klucz, ikona);
    return ikona;
}

void TOkresyTree::UstawObrazek(QTreeWidgetItem* wezel, int obrazek, int obrazekZaznaczenia) const
{
    wezel->setData(0, RolaObrazka, obrazek);
    wezel->setData(0, RolaObrazkaZaznaczenia, obrazekZaznaczenia);
    wezel->setIcon(0, IkonaWezla(obrazek, obrazekZaznaczenia));
}
