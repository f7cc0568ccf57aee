/*
 * Implements a tree of folders and leaves in which each item made here carries a TREE_ITEMDATEN
 * record. Inserting methods resolve a folder, look for name clashes with FindChild and end in
 * InsertItemWithData; most searches flatten the tree into m_arrPfade, test the entries and empty
 * the list again. A label edit runs from the delegate through closeEditor to CheckLabelEdit, which
 * alone writes the edited text. Mouse handlers carry out dragging themselves, with a timer for
 * scrolling and opening folders. Item positions that must outlive handlers or events are held as
 * persistent indexes, which turn invalid when the item leaves the model.
 */
#include "ui/tree/NeuTreeCtrl.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/StringIds.h"
#include "ui/UiIds.h"
#include "ui/tree/BaumBilder.h"
#include "ui/tree/NeuTreeItem.h"
#include "ui/tree/TreeEdit.h"
#include "ui/tree/UtilBaum.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolTip>
#include <algorithm>

// Creates the label-edit fields and keeps the text of an ended edit away from the model: the
// tree decides through CheckLabelEdit whether it becomes the label.
class CNeuTreeCtrl::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(CNeuTreeCtrl* tree)
        : QStyledItemDelegate(tree)
        , m_tree(tree)
    {
    }

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The tree is told about the field here so that closeEditor can recognise it later and
        // EditSelectedLabel can return it. The edit text is reset as well, or a text left from an
        // earlier edit could pass for this one.
        auto* edit = new CTreeEdit(parent);
        edit->SetLabelMode(m_tree->m_nLabelFlags, m_tree->m_strSeparator);
        edit->setFrame(false);
        m_tree->m_pEdit = edit;
        m_tree->m_editIndex = index;
        m_tree->m_bEditText = false;
        m_tree->m_strEditText.clear();
        return edit;
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        if (editor == m_tree->m_pEdit) {
            // The flag tells a committed empty text from no commit at all: the first ends as
            // EDIT_LEER, the second as EDIT_ABGEBROCHEN.
            m_tree->m_bEditText = true;
            m_tree->m_strEditText = m_tree->m_pEdit->text();
        }
    }

private:
    CNeuTreeCtrl* m_tree;
};

// The opened items, the current item and the selection of a branch, kept while its items
// are taken out and put back (the view forgets them for items leaving the model).
struct CNeuTreeCtrl::Zustand
{
    // Each item with its expanded state, a parent before its children. The pointers are plain, so
    // no item may be deleted between ZustandMerken and the restoring.
    std::vector<std::pair<QTreeWidgetItem*, bool>> offen;
    QTreeWidgetItem* aktuell = nullptr;
    QList<QTreeWidgetItem*> auswahl;
};

namespace {

bool gleich(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives -1 for an item without a record, so such an item counts neither as folder nor as leaf.
int typVon(const QTreeWidgetItem* item)
{
    const TREE_ITEMDATEN* daten = CNeuTreeItem::DatenVon(item);
    return daten ? daten->nTyp : -1;
}

// Folders first, then by label without regard to case.
bool vor(const QTreeWidgetItem* a, const QTreeWidgetItem* b)
{
    const bool ordnerA = typVon(a) == TREE_ITEMDATEN::TYP_ORDNER;
    const bool ordnerB = typVon(b) == TREE_ITEMDATEN::TYP_ORDNER;
    if (ordnerA != ordnerB)
        return ordnerA;
    // Labels that differ only in case count as equal here, so the stable sort in KinderOrdnen
    // leaves them in their present order.
    return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
}

// Climbs from the item to the top level. The item itself counts as part of its own branch; a null
// item is in none.
bool istIn(const QTreeWidgetItem* item, const QTreeWidgetItem* zweig)
{
    for (const QTreeWidgetItem* p = item; p; p = p->parent()) {
        if (p == zweig)
            return true;
    }
    return false;
}

} // namespace

CNeuTreeCtrl::CNeuTreeCtrl(QWidget* parent)
    : QTreeWidget(parent)
    , m_pTimer(new QTimer(this))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Labels are edited on F2 and through EditSelectedLabel only.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Auto-scroll moves by whole lines.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The view's own drag and drop stays off because the mouse handlers below run the drag.
    setDragEnabled(false);
    setIconSize(QSize(CBaumBilder::kGroesse, CBaumBilder::kGroesse));
    // The view does not take ownership of a delegate; the tree passed as parent is what deletes
    // it.
    setItemDelegate(new Delegate(this));
    connect(m_pTimer, &QTimer::timeout, this, &CNeuTreeCtrl::OnDragTimer);
}

// The items free their records when QTreeWidget deletes them.
CNeuTreeCtrl::~CNeuTreeCtrl() = default;

void CNeuTreeCtrl::SetSeparator(const QString& separator)
{
    // An empty separator is ignored and the previous one stays in force.
    if (!separator.isEmpty())
        m_strSeparator = separator;
}

void CNeuTreeCtrl::SetCheckBoxes(bool on)
{
    // The flag covers items inserted later (see InsertItemWithData), the walk below those already
    // in the tree.
    m_bCheckBoxes = on;
    Zweig(nullptr, [on](QTreeWidgetItem* item) {
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // An item that already has a check state keeps it, so switching on twice loses no
            // marks.
            if (!item->data(0, Qt::CheckStateRole).isValid())
                item->setCheckState(0, Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            // Clearing the flag alone would leave the box visible: the view draws one as long as
            // the item holds a valid check state.
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    });
}

bool CNeuTreeCtrl::GetCheck(const QTreeWidgetItem* item) const
{
    return m_bCheckBoxes && item && item->checkState(0) == Qt::Checked;
}

void CNeuTreeCtrl::SetCheck(QTreeWidgetItem* item, bool check)
{
    if (m_bCheckBoxes && item && item != invisibleRootItem())
        item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
}

void CNeuTreeCtrl::SetZeitgeber(Zeitgeber zeitgeber)
{
    m_pTimer->stop();
    // Both functions are taken or neither, so ZeitStart and ZeitStop always act on the same clock.
    // An incomplete pair brings back m_pTimer.
    if (zeitgeber.start && zeitgeber.stop)
        m_zeitgeber = std::move(zeitgeber);
    else
        m_zeitgeber = {};
}

QTreeWidgetItem* CNeuTreeCtrl::GetSelectedItem() const
{
    const QList<QTreeWidgetItem*> auswahl = selectedItems();
    return auswahl.isEmpty() ? nullptr : auswahl.front();
}

TREE_ITEMDATEN* CNeuTreeCtrl::GetItemDaten(const QTreeWidgetItem* item)
{
    return CNeuTreeItem::DatenVon(item);
}

bool CNeuTreeCtrl::GetItemImage(const QTreeWidgetItem* item, int& bild, int& bildSelektiert)
{
    // Without a record both outputs keep the values the caller gave them, so a caller that ignores
    // the result must preset them, as DragBewegen does.
    if (!CNeuTreeItem::DatenVon(item))
        return false;
    const auto* eigen = static_cast<const CNeuTreeItem*>(item);
    bild = eigen->Bild();
    bildSelektiert = eigen->BildSelektiert();
    return true;
}

// Maps null to the invisible root. Qt reports null as the parent of a top-level item, so the
// result of parent() can be passed straight in as a folder throughout this class.
QTreeWidgetItem* CNeuTreeCtrl::Eltern(QTreeWidgetItem* item) const
{
    return item && item != invisibleRootItem() ? item : invisibleRootItem();
}

// An index whose item has been removed is invalid and yields null, where a stored item pointer
// would dangle.
QTreeWidgetItem* CNeuTreeCtrl::ItemAus(const QPersistentModelIndex& index) const
{
    return index.isValid() ? itemFromIndex(index) : nullptr;
}

// --- Inserting ---------------------------------------------------------------------------

QTreeWidgetItem* CNeuTreeCtrl::InsertItemWithData(const QString& label, std::unique_ptr<TREE_ITEMDATEN> daten,
    quint32 flags, QTreeWidgetItem* parent, QTreeWidgetItem* nach)
{
    // Labels are not checked for duplicates here; AddNewItem and InsertPath do that before they
    // call.
    if (!daten)
        return nullptr;
    int bild = 0;
    int bildSelektiert = 0;
    if (flags & kZweiterSatz) {
        if (daten->nTyp == TREE_ITEMDATEN::TYP_ORDNER) {
            bild = CBaumBilder::kBildBasis;
            bildSelektiert = CBaumBilder::kBildBasis + 1;
        } else if (daten->nTyp == TREE_ITEMDATEN::TYP_BLATT) {
            bild = bildSelektiert = CBaumBilder::kBildBasis + 2;
        }
    } else if (daten->nTyp == TREE_ITEMDATEN::TYP_ORDNER) {
        bild = 0;
        bildSelektiert = 1;
    } else if (daten->nTyp == TREE_ITEMDATEN::TYP_BLATT) {
        // The low three bits choose the leaf picture: flags 5 gives 5 + 2 = 7, and the range 0 to
        // 7 lands on pictures 2 to 9. Leaves look the same selected or not.
        bild = bildSelektiert = int(flags & 7) + 2;
    } else {
        return nullptr; // the record goes with `daten`
    }

    auto* item = new CNeuTreeItem(label, std::move(daten), bild, bildSelektiert);
    if (m_bCheckBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    QTreeWidgetItem* eltern = Eltern(parent);
    // The new item goes right behind `nach`: with `nach` at index 2 it lands at 3. If `nach` is
    // null or not a child of this folder, the item is appended.
    const int nachIndex = nach ? eltern->indexOfChild(nach) : -1;
    eltern->insertChild(nachIndex >= 0 ? nachIndex + 1 : eltern->childCount(), item);
    return item;
}

QTreeWidgetItem* CNeuTreeCtrl::AddNewItem(
    const QString& label, const QString& daten, int typ, int wo, quint32 flags)
{
    // Null means top level, which is also the outcome when nothing is selected or `wo` is neither
    // of the two values tested below.
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* auswahl = GetSelectedItem();
    if (auswahl && topLevelItemCount() > 0) {
        if (wo == WO_NEBEN_AUSWAHL)
            parent = auswahl->parent();
        else if (wo == WO_IN_AUSWAHL)
            parent = IsFolderItem(auswahl) ? auswahl : auswahl->parent();
    }

    QString strLabel = label;
    // One more "1" is added until the name is free among items of the same type: if "Neu" and
    // "Neu1" exist, the result is "Neu11". A folder and a leaf may share a name.
    while (FindChild(strLabel, typ, parent))
        strLabel += u'1';

    auto record = std::make_unique<TREE_ITEMDATEN>();
    record->nTyp = typ;
    record->strDaten = daten;
    record->nFlags = flags;
    QTreeWidgetItem* item = InsertItemWithData(strLabel, std::move(record), flags, parent);
    // Happens when the type is neither folder nor leaf; the tree is then unchanged.
    if (!item)
        return nullptr;
    if (parent)
        parent->setExpanded(true);
    scrollToItem(item);
    setCurrentItem(item);
    return item;
}

QTreeWidgetItem* CNeuTreeCtrl::InsertPath(const QString& path, const QString& daten, quint32 flags)
{
    // All parts but the last name folders. If the separator is "/", "A/B/C" gives folders A and B
    // and leaf C. An empty path still splits into one empty part, so teile.back() below exists.
    const QStringList teile = path.split(Trenner());
    QTreeWidgetItem* parent = nullptr;
    for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
        // A folder found without children finds nothing below (FindChild), so everything
        // from the first missing folder on is made, one inside the other.
        QTreeWidgetItem* ordner = FindChild(teile[i], TREE_ITEMDATEN::TYP_ORDNER, parent);
        if (!ordner) {
            auto record = std::make_unique<TREE_ITEMDATEN>();
            record->nTyp = TREE_ITEMDATEN::TYP_ORDNER;
            // New folders take the leaf's flags so that they come from the same picture set;
            // folders already there keep their own.
            record->nFlags = flags;
            ordner = InsertItemWithData(teile[i], std::move(record), flags, parent);
        }
        parent = ordner;
    }

    QString label = teile.back();
    // Existing folders are reused but an existing leaf is not: a second "C" in the same folder
    // becomes "C1".
    while (FindChild(label, TREE_ITEMDATEN::TYP_BLATT, parent))
        label += u'1';
    auto record = std::make_unique<TREE_ITEMDATEN>();
    record->nTyp = TREE_ITEMDATEN::TYP_BLATT;
    record->strDaten = daten;
    record->nFlags = flags;
    return InsertItemWithData(label, std::move(record), flags, parent);
}

// --- Finding -----------------------------------------------------------------------------

QTreeWidgetItem* CNeuTreeCtrl::FindChild(const QString& label, int typ, QTreeWidgetItem* parent) const
{
    // Looks at direct children only and returns the first match in tree order.
    const QTreeWidgetItem* eltern = Eltern(parent);
    for (int i = 0; i < eltern->childCount(); ++i) {
        QTreeWidgetItem* kind = eltern->child(i);
        if (typVon(kind) == typ && gleich(kind->text(0), label))
            return kind;
    }
    return nullptr;
}

QTreeWidgetItem* CNeuTreeCtrl::FindSibling(
    const QString& label, QTreeWidgetItem* item, QTreeWidgetItem* parent) const
{
    // Only the type is taken from `item`; the search runs in `parent`, which need not be the
    // folder the item lies in, and can return the item itself.
    return FindChild(label, typVon(item), parent);
}

// Tests the entries in tree order and returns the first that fits. Only items without children are
// in the list, so a folder that has children is never found this way. Each call walks the whole
// tree.
QTreeWidgetItem* CNeuTreeCtrl::FindeInListe(const std::function<bool(const TREE_PFAD&)>& passt)
{
    BuildItemList(QString(), nullptr);
    QTreeWidgetItem* gefunden = nullptr;
    for (const auto& pfad : m_arrPfade) {
        if (passt(*pfad)) {
            gefunden = pfad->hItem;
            break;
        }
    }
    // BuildItemList only appends, and its entries point at items that may be deleted later, so the
    // list must not survive the search.
    ClearItemList();
    return gefunden;
}

QTreeWidgetItem* CNeuTreeCtrl::SelectByData(const QString& daten)
{
    QTreeWidgetItem* item = FindeInListe([&](const TREE_PFAD& p) { return gleich(p.strDaten, daten); });
    if (item) {
        setCurrentItem(item);
        scrollToItem(item);
    }
    return item;
}

QTreeWidgetItem* CNeuTreeCtrl::SelectByPathAndLabel(const QString& path, const QString& label)
{
    if (label.isEmpty())
        return nullptr;
    QTreeWidgetItem* item = FindeInListe([&](const TREE_PFAD& p) {
        // strPfad ends with the separator, so `path` has to as well: with "/" a leaf in B inside A
        // is matched by "A/B/", not "A/B". An empty path accepts the label in whatever folder
        // comes first.
        return gleich(p.strLabel, label) && (path.isEmpty() || gleich(p.strPfad, path));
    });
    if (item)
        setCurrentItem(item);
    return item;
}

QTreeWidgetItem* CNeuTreeCtrl::FindItemByLabel(const QString& label)
{
    return FindeInListe([&](const TREE_PFAD& p) { return gleich(p.strLabel, label); });
}

QTreeWidgetItem* CNeuTreeCtrl::CheckByFullPath(const QString& text)
{
    // The path part already ends with the separator, or is empty at top level, so plain joining
    // gives the full path.
    QTreeWidgetItem* item
        = FindeInListe([&](const TREE_PFAD& p) { return gleich(p.strPfad + p.strLabel, text); });
    // SetCheck ignores null and does nothing while check boxes are off; the item found is returned
    // in either case. TreeCheck is not emitted for marks set from code.
    SetCheck(item, true);
    return item;
}

QTreeWidgetItem* CNeuTreeCtrl::CheckByData(const QString& daten)
{
    QTreeWidgetItem* item = FindeInListe([&](const TREE_PFAD& p) { return gleich(p.strDaten, daten); });
    SetCheck(item, true);
    return item;
}

bool CNeuTreeCtrl::IsFolderItem(const QTreeWidgetItem* item) const
{
    return typVon(item) == TREE_ITEMDATEN::TYP_ORDNER;
}

bool CNeuTreeCtrl::HasRootFolder() const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (IsFolderItem(topLevelItem(i)))
            return true;
    }
    return false;
}

std::unique_ptr<TREE_PFAD> CNeuTreeCtrl::GetItemRecord(QTreeWidgetItem* item) const
{
    const TREE_ITEMDATEN* daten = CNeuTreeItem::DatenVon(item);
    // Folders and items without a record give null, unlike BuildItemList, which lists empty
    // folders too.
    if (!daten || daten->nTyp != TREE_ITEMDATEN::TYP_BLATT)
        return nullptr;
    auto record = std::make_unique<TREE_PFAD>();
    record->hItem = item;
    record->strDaten = daten->strDaten;
    record->strLabel = item->text(0);
    // The path grows from the inside out: for a leaf in B inside A it is first "B/", then "A/B/",
    // again with the closing separator.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        record->strPfad.prepend(p->text(0) + Trenner());
    return record;
}

// Appends an entry for each childless item from `item` on, including the siblings after it and
// what lies below them. A null item starts at the first top-level item.
void CNeuTreeCtrl::BuildItemList(const QString& prefix, QTreeWidgetItem* item)
{
    QTreeWidgetItem* eltern = invisibleRootItem();
    int start = 0;
    if (item && item != invisibleRootItem()) {
        eltern = item->parent() ? item->parent() : invisibleRootItem();
        start = eltern->indexOfChild(item);
    }
    for (int i = start; i >= 0 && i < eltern->childCount(); ++i) {
        QTreeWidgetItem* kind = eltern->child(i);
        // A null prefix means "no prefix" and is not the same as an empty one: label "A" gives "A"
        // with QString(), but the separator followed by "A" with an empty string that is not null.
        const QString pfad = prefix.isNull() ? kind->text(0) : prefix + Trenner() + kind->text(0);
        if (kind->childCount() > 0) {
            // Passing the first child is enough, since the call goes on through all its siblings.
            BuildItemList(pfad, kind->child(0));
            continue;
        }
        auto record = std::make_unique<TREE_PFAD>();
        record->hItem = kind;
        if (const TREE_ITEMDATEN* daten = CNeuTreeItem::DatenVon(kind))
            record->strDaten = daten->strDaten;
        // The folders' path from the prefix, never cut out of the joined text: a label may
        // hold the separator itself.
        record->strPfad = prefix.isNull() ? QString() : prefix + Trenner();
        record->strLabel = kind->text(0);
        m_arrPfade.push_back(std::move(record));
    }
}

// --- Changing ----------------------------------------------------------------------------

void CNeuTreeCtrl::Zweig(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& tu)
{
    // Visits a parent before its children, and the entire tree when the item is null. The callback
    // must not add, remove or reorder items, because the loop counts by index. The invisible root
    // itself must be passed as null, or the callback would get it too.
    QTreeWidgetItem* eltern = item ? item : invisibleRootItem();
    if (item)
        tu(item);
    for (int i = 0; i < eltern->childCount(); ++i)
        Zweig(eltern->child(i), tu);
}

void CNeuTreeCtrl::SetCheckRecursive(QTreeWidgetItem* item, bool check, int depth)
{
    auto setzen = [this, check](QTreeWidgetItem* i) { SetCheck(i, check); };
    if (!item || item == invisibleRootItem()) {
        Zweig(nullptr, setzen);
        return;
    }
    Zweig(item, setzen);
    // A positive depth extends the change to the siblings after the item, with their branches, but
    // not to those before it: for B among A, B, C it reaches B and C.
    if (depth > 0) {
        QTreeWidgetItem* eltern = Eltern(item->parent());
        for (int i = eltern->indexOfChild(item) + 1; i < eltern->childCount(); ++i)
            Zweig(eltern->child(i), setzen);
    }
}

void CNeuTreeCtrl::Klappen(QTreeWidgetItem* item, int code)
{
    // Only items with children open; the view would keep a leaf as "expanded" otherwise.
    if (item->childCount() == 0)
        return;
    if (code == AUFKLAPPEN)
        item->setExpanded(true);
    else if (code == ZUKLAPPEN)
        item->setExpanded(false);
    else if (code == UMSCHALTEN)
        item->setExpanded(!item->isExpanded());
}

void CNeuTreeCtrl::ExpandRecursive(QTreeWidgetItem* item, int code, bool all, int depth)
{
    // With UMSCHALTEN each item flips its own state, so a partly opened branch comes out inverted,
    // not uniform.
    auto tu = [this, code](QTreeWidgetItem* i) { Klappen(i, code); };
    if (!item || item == invisibleRootItem()) {
        if (all)
            Zweig(nullptr, tu);
        else if (topLevelItemCount() > 0)
            tu(topLevelItem(0));
        return;
    }
    if (!all) {
        tu(item);
        return;
    }
    Zweig(item, tu);
    if (depth > 0) {
        QTreeWidgetItem* eltern = Eltern(item->parent());
        for (int i = eltern->indexOfChild(item) + 1; i < eltern->childCount(); ++i)
            Zweig(eltern->child(i), tu);
    }
}

CNeuTreeCtrl::Zustand CNeuTreeCtrl::ZustandMerken(QTreeWidgetItem* wurzel) const
{
    Zustand zustand;
    std::function<void(QTreeWidgetItem*)> merken = [&](QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* kind = item->child(i);
            if (kind->childCount() > 0) {
                zustand.offen.emplace_back(kind, kind->isExpanded());
                merken(kind);
            }
        }
    };
    // The invisible root has no expanded state of its own and is left out; another root is noted
    // ahead of its children.
    if (wurzel != invisibleRootItem() && wurzel->childCount() > 0)
        zustand.offen.emplace_back(wurzel, wurzel->isExpanded());
    merken(wurzel);
    // Current item and selection are those of the whole tree, not just of the branch. Verschieben
    // therefore drops them.
    zustand.aktuell = currentItem();
    zustand.auswahl = selectedItems();
    return zustand;
}

void CNeuTreeCtrl::ZustandHerstellen(const Zustand& zustand)
{
    // Works only once the items are back in the tree, since the expanded state belongs to the
    // view.
    for (const auto& [item, offen] : zustand.offen)
        item->setExpanded(offen);
    // NoUpdate moves the current item without selecting it. The selection is then cleared of
    // whatever the view chose while the items were out, and set as noted.
    if (zustand.aktuell)
        setCurrentItem(zustand.aktuell, 0, QItemSelectionModel::NoUpdate);
    clearSelection();
    for (QTreeWidgetItem* item : zustand.auswahl)
        item->setSelected(true);
}

void CNeuTreeCtrl::KinderOrdnen(QTreeWidgetItem* parent)
{
    QList<QTreeWidgetItem*> kinder;
    for (int i = 0; i < parent->childCount(); ++i)
        kinder.append(parent->child(i));
    QList<QTreeWidgetItem*> sortiert = kinder;
    std::stable_sort(sortiert.begin(), sortiert.end(), vor);
    // Children already in order are not touched, which spares the view the removal and its
    // selection changes.
    if (sortiert == kinder)
        return;
    const Zustand zustand = ZustandMerken(parent);
    // From here to addChildren the items belong to no one but the list, so nothing may return in
    // between. Persistent indexes to them become invalid.
    parent->takeChildren();
    parent->addChildren(sortiert);
    ZustandHerstellen(zustand);
}

void CNeuTreeCtrl::SortRecursive(QTreeWidgetItem* item)
{
    // Null sorts the top level only, whereas the invisible root passed as an item sorts the entire
    // tree. DragEnde relies on that difference.
    if (!item) {
        KinderOrdnen(invisibleRootItem());
        return;
    }
    KinderOrdnen(item);
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->childCount() > 0)
            SortRecursive(item->child(i));
    }
}

bool CNeuTreeCtrl::DeleteTreeItem(QTreeWidgetItem* item)
{
    // Nothing to delete counts as success.
    if (!item)
        return true;
    if (item == invisibleRootItem() || item->childCount() > 0) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BAUM_ORDNER_NICHT_LEER);
        return false;
    }
    // Out of the tree first: the selection moves, and its handlers look at the item, while the
    // item is still whole (its base destructor would move it with the item half gone).
    if (QTreeWidgetItem* parent = item->parent())
        parent->removeChild(item);
    else if (const int nIndex = indexOfTopLevelItem(item); nIndex >= 0)
        takeTopLevelItem(nIndex);
    delete item; // frees its record
    m_bModified = true;
    return true;
}

// --- Label editing -----------------------------------------------------------------------

CTreeEdit* CNeuTreeCtrl::EditSelectedLabel()
{
    QTreeWidgetItem* item = GetSelectedItem();
    if (!item)
        return nullptr;
    setFocus();
    setCurrentItem(item);
    // Creates the field at once through the delegate, which sets m_pEdit, so the return value
    // below is the new field. This works although edit triggers are off.
    editItem(item, 0);
    return m_pEdit;
}

CTreeEdit* CNeuTreeCtrl::GetEditControl() const
{
    return m_pEdit;
}

void CNeuTreeCtrl::EndEditLabelNow(bool cancel)
{
    // A copy is needed because closeEditor clears m_pEdit.
    CTreeEdit* edit = m_pEdit;
    if (!edit)
        return;
    // Must come before closeEditor: the commit runs setModelData, and without its text the edit
    // would count as cancelled.
    if (!cancel)
        commitData(edit);
    closeEditor(
        edit, cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::SubmitModelCache);
}

void CNeuTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Also catches a second call for a field whose end was already handled, so TreeEndEdit is not
    // emitted twice for it.
    if (!editor || editor != m_pEdit) {
        QTreeWidget::closeEditor(editor, hint);
        return;
    }
    EditEnde ende;
    // Has to be read before m_editIndex is reset below; null if the item has gone meanwhile.
    ende.hItem = ItemAus(m_editIndex);
    ende.bAbgebrochen = hint == QAbstractItemDelegate::RevertModelCache || !m_bEditText;
    if (!ende.bAbgebrochen)
        ende.strText = m_strEditText;
    // Cleared before the base call, so that a nested closeEditor for the same field takes the
    // branch above.
    m_pEdit = nullptr;
    m_editIndex = QPersistentModelIndex();
    m_bEditText = false;
    QTreeWidget::closeEditor(editor, hint);

    m_bModified = true;
    m_bImEditEnde = true;
    // -1 stands for "not checked yet". A handler of TreeEndEdit that calls CheckLabelEdit replaces
    // it, but only if it runs during the emit; a queued one comes too late.
    m_nEditErgebnis = -1;
    emit TreeEndEdit(ende);
    m_bImEditEnde = false;
    // An owner that does not check still gets no label the check would refuse.
    if (m_nEditErgebnis < 0)
        CheckLabelEdit(ende);
}

int CNeuTreeCtrl::CheckLabelEdit(const EditEnde& ende)
{
    int ergebnis = EDIT_UEBERNOMMEN;
    if (ende.bAbgebrochen || !ende.hItem) {
        ergebnis = EDIT_ABGEBROCHEN;
    } else if (ende.strText.isEmpty()) {
        ergebnis = EDIT_LEER;
    } else {
        const QTreeWidgetItem* eltern = Eltern(ende.hItem->parent());
        const int typ = typVon(ende.hItem);
        for (int i = 0; i < eltern->childCount(); ++i) {
            const QTreeWidgetItem* kind = eltern->child(i);
            // The item itself is skipped, so changing only the case of its label, "abc" to "ABC",
            // is accepted. A sibling of the other type may have the same name.
            if (kind != ende.hItem && typVon(kind) == typ && gleich(kind->text(0), ende.strText)) {
                ergebnis = EDIT_DOPPELT;
                break;
            }
        }
    }
    // The label changes only here: a refused text never reaches the item.
    if (ergebnis == EDIT_UEBERNOMMEN)
        ende.hItem->setText(0, ende.strText);
    // Tells closeEditor that the owner has checked. The EDIT_ values must not be negative, or the
    // check would run a second time.
    if (m_bImEditEnde)
        m_nEditErgebnis = ergebnis;
    return ergebnis;
}

// --- Tool tips ---------------------------------------------------------------------------

QString CNeuTreeCtrl::GetInfoTip(QTreeWidgetItem* item)
{
    TREE_ITEMDATEN* daten = CNeuTreeItem::DatenVon(item);
    if (!daten)
        return {};
    if (m_infoTip) {
        const QString text = m_infoTip(item);
        // A null string from the callback asks for the standard text, while an empty one that is
        // not null suppresses the tip.
        if (!text.isNull())
            return text;
    }
    return CUtilBaum::GetDatenbankInfo(*this, item, &daten->nAnzahl);
}

bool CNeuTreeCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(event);
        const QString text = GetInfoTip(itemAt(hilfe->pos()));
        // Hides a tip still showing from another item when there is nothing to say at this spot.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(hilfe->globalPos(), text, viewport());
        event->accept();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

// --- Mouse and keys ----------------------------------------------------------------------

void CNeuTreeCtrl::CheckNachher(QTreeWidgetItem* item, bool vorher)
{
    // `vorher` is the state before the view handled the event. If it is unchanged, the event did
    // not touch the check box.
    if (!item || !m_bCheckBoxes || GetCheck(item) == vorher)
        return;
    // The new state is passed down to the item's own branch, not to its siblings (depth 0).
    // TreeCheck follows once per user action, however many items changed.
    if (item->childCount() > 0)
        SetCheckRecursive(item, GetCheck(item), 0);
    emit TreeCheck();
}

void CNeuTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    const bool vorher = GetCheck(item);
    if (event->button() == Qt::LeftButton) {
        m_pressIndex = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
        m_ptPress = pos;
    }
    // Handlers run by the base call may delete the item, so afterwards it is looked up through
    // this index and the pointer is not used again.
    const QPersistentModelIndex index(item ? indexFromItem(item) : QModelIndex());
    QTreeWidget::mousePressEvent(event);
    CheckNachher(ItemAus(index), vorher);
}

void CNeuTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_bDragging) {
        DragBewegen(pos);
        event->accept();
        return;
    }
    QTreeWidgetItem* gedrueckt = ItemAus(m_pressIndex);
    // A drag needs the left button held, no open label field and enough distance, counted as |dx|
    // + |dy|: with a start distance of 10, a move by 6 and 4 is enough.
    if (gedrueckt && (event->buttons() & Qt::LeftButton) && !m_pEdit
        && (pos - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
        DragBeginnen(gedrueckt);
        DragBewegen(pos);
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CNeuTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_pressIndex = QPersistentModelIndex();
    // The release that ends a drag is kept from the view, which would otherwise treat it as a
    // click.
    if (m_bDragging && event->button() == Qt::LeftButton) {
        event->accept();
        DragEnde(pos);
        return;
    }
    QTreeWidgetItem* item = itemAt(pos);
    const bool vorher = GetCheck(item);
    const QPersistentModelIndex index(item ? indexFromItem(item) : QModelIndex());
    QTreeWidget::mouseReleaseEvent(event);
    CheckNachher(ItemAus(index), vorher);
}

void CNeuTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit TreeDblClk(itemAt(event->position().toPoint()));
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CNeuTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        EditSelectedLabel();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete)
        QMetaObject::invokeMethod(this, &CNeuTreeCtrl::TreeEntf, Qt::QueuedConnection);
    QTreeWidgetItem* item = currentItem();
    const bool vorher = GetCheck(item);
    const QPersistentModelIndex index(item ? indexFromItem(item) : QModelIndex());
    QTreeWidget::keyPressEvent(event);
    CheckNachher(ItemAus(index), vorher);
}

// --- Dragging ----------------------------------------------------------------------------

QTreeWidgetItem* CNeuTreeCtrl::GetDragItem() const
{
    return m_bDragging ? ItemAus(m_dragIndex) : nullptr;
}

QTreeWidgetItem* CNeuTreeCtrl::GetDropHilite() const
{
    return ItemAus(m_dropIndex);
}

void CNeuTreeCtrl::ZeitStart(int ms)
{
    if (m_zeitgeber.start)
        m_zeitgeber.start(ms);
    else
        m_pTimer->start(ms);
}

void CNeuTreeCtrl::ZeitStop()
{
    if (m_zeitgeber.stop)
        m_zeitgeber.stop();
    else
        m_pTimer->stop();
}

void CNeuTreeCtrl::SetDropHilite(QTreeWidgetItem* item)
{
    const QPersistentModelIndex neu(item ? indexFromItem(item) : QModelIndex());
    // DragBewegen calls this on every mouse move; the early return avoids repainting when the
    // target stays the same.
    if (neu == m_dropIndex)
        return;
    m_dropIndex = neu;
    viewport()->update();
}

void CNeuTreeCtrl::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_dropIndex.isValid() && index.row() == m_dropIndex.row() && index.parent() == m_dropIndex.parent()) {
        QStyleOptionViewItem markiert = option;
        // The row is only painted as selected; the real selection does not change during a drag.
        markiert.state |= QStyle::State_Selected;
        QTreeWidget::drawRow(painter, markiert, index);
        return;
    }
    QTreeWidget::drawRow(painter, option, index);
}

void CNeuTreeCtrl::DragBeginnen(QTreeWidgetItem* item)
{
    m_dragIndex = QPersistentModelIndex(indexFromItem(item));
    m_bDragging = true;
    // The pressed button already sends every move to the tree; nothing else to capture.
}

void CNeuTreeCtrl::DragBewegen(const QPoint& pos)
{
    // Each move starts the wait anew, so scrolling or opening begins only after the pointer has
    // rested for kExpandVerzoegerung.
    ZeitStop();
    m_ptMaus = pos;
    const bool drinnen = viewport()->rect().contains(pos);
    if (drinnen) {
        int bild = 0;
        int bildSelektiert = 0;
        GetItemImage(ItemAus(m_dragIndex), bild, bildSelektiert);
        viewport()->setCursor(QCursor(QPixmap::fromImage(CBaumBilder::Bild(bild))));
    } else {
        viewport()->setCursor(Qt::ForbiddenCursor);
    }
    QTreeWidgetItem* ziel = drinnen ? itemAt(pos) : nullptr;
    SetDropHilite(ziel);

    const int hoehe = viewport()->height();
    // Strips at the upper and lower edge, borders included: with a height of 200 and a kScrollRand
    // of 10 they are 0 to 10 and 190 to 200. Beyond the viewport neither applies.
    const bool imRand
        = (pos.y() >= 0 && pos.y() <= kScrollRand) || (pos.y() >= hoehe - kScrollRand && pos.y() <= hoehe);
    const bool zu = ziel && ziel->childCount() > 0 && !ziel->isExpanded();
    if (imRand || zu)
        ZeitStart(kExpandVerzoegerung);
}

void CNeuTreeCtrl::OnDragTimer()
{
    if (!m_bDragging) {
        ZeitStop();
        return;
    }
    // The first tick comes after the longer resting delay set in DragBewegen; from here on the
    // scroll period applies.
    ZeitStart(kScrollPeriode);
    const int hoehe = viewport()->height();
    const bool oben = m_ptMaus.y() >= 0 && m_ptMaus.y() <= kScrollRand;
    const bool unten = m_ptMaus.y() >= hoehe - kScrollRand && m_ptMaus.y() <= hoehe;
    if (oben || unten) {
        QScrollBar* leiste = verticalScrollBar();
        const int vorher = leiste->value();
        leiste->triggerAction(
            oben ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        // If the bar did not move, the list is at its end, and the tick goes on to open a closed
        // folder under the pointer instead.
        if (leiste->value() != vorher) {
            // The rows have moved under a resting pointer, so the target must be found again
            // without a mouse event.
            SetDropHilite(viewport()->rect().contains(m_ptMaus) ? itemAt(m_ptMaus) : nullptr);
            return;
        }
    }
    QTreeWidgetItem* item = viewport()->rect().contains(m_ptMaus) ? itemAt(m_ptMaus) : nullptr;
    if (item && item->childCount() > 0 && !item->isExpanded()) {
        item->setExpanded(true);
        ZeitStop();
    }
}

void CNeuTreeCtrl::DragEnde(const QPoint& pos)
{
    ZeitStop();
    // Read before the drag state is cleared. Everything is reset ahead of the checks below, so
    // each early return and message box finds the drag already over.
    QTreeWidgetItem* item = ItemAus(m_dragIndex);
    m_bDragging = false;
    m_dragIndex = QPersistentModelIndex();
    SetDropHilite(nullptr);
    viewport()->unsetCursor();

    // Releasing outside the viewport cancels the drag.
    if (!item || !viewport()->rect().contains(pos))
        return;
    QTreeWidgetItem* ziel = itemAt(pos);
    if (ziel == item)
        return;
    // Moving a folder into its own branch would cut that branch off from the tree and hang it
    // below itself.
    if (ziel && istIn(ziel, item)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BAUM_UNERLAUBT);
        return;
    }
    QTreeWidgetItem* neuerParent = nullptr;
    // Dropped on a leaf, the item goes into that leaf's folder; dropped on empty space, it goes to
    // the top level.
    if (ziel)
        neuerParent = IsFolderItem(ziel) ? ziel : ziel->parent();
    // A drop into the folder the item already lies in moves nothing; the name clash below would
    // only find the item itself.
    if (neuerParent == item->parent())
        return;
    const QString label = item->text(0);
    // Only an item of the same type with the same label blocks the move; no "1" is added here as
    // in AddNewItem.
    if (FindChild(label, typVon(item), neuerParent)) {
        if (neuerParent)
            ProgMessageBox(
                CRueckmeldung::ART_FEHLER, Res::IDS_BAUM_NAME_IN_ORDNER, { label, neuerParent->text(0) });
        else
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BAUM_NAME_VORHANDEN, { label });
        return;
    }
    Verschieben(item, neuerParent);
    m_bModified = true;
    // Verschieben appends at the end, so sorting gives the item its place. The root is passed
    // explicitly because null would sort the top level alone. Selecting comes last, as moving and
    // sorting take items out of the view.
    SortRecursive(neuerParent ? neuerParent : invisibleRootItem());
    setCurrentItem(item);
    scrollToItem(item);
}

void CNeuTreeCtrl::Verschieben(QTreeWidgetItem* item, QTreeWidgetItem* neuerParent)
{
    // The items themselves move, each with the record it owns; the opened folders inside the
    // branch stay open.
    Zustand zustand = ZustandMerken(item);
    zustand.aktuell = nullptr;
    zustand.auswahl.clear();
    QTreeWidgetItem* alt = Eltern(item->parent());
    // takeChild removes the item without deleting it. Until addChild it is in no tree, which is
    // why the folders can be reopened only afterwards.
    alt->takeChild(alt->indexOfChild(item));
    Eltern(neuerParent)->addChild(item);
    for (const auto& [i, offen] : zustand.offen)
        i->setExpanded(offen);
}
