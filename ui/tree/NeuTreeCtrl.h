#pragma once
// The program's tree control: the keyword, thesaurus and database trees. It holds folders and
// leaves (CNeuTreeItem, each owning its TREE_ITEMDATEN), joins folder labels into paths with a
// separator (only its first character counts), checks whole branches, edits labels through a
// filtering field (CTreeEdit), moves branches by dragging them inside the tree, sorts with
// folders first, and finds leaves by data text, label or path through the leaf list.
//
// What the owners save is read back from the labels, so the control never takes a label the
// owner's check refused: an ended edit is offered as TreeEndEdit and the new text reaches the
// item only through CheckLabelEdit returning 0 (the tree runs the check itself when the owner
// does not). A moved branch keeps its own items; their records never change hands.
//
// The root handle is invisibleRootItem() (RootItem()): where an operation takes "a parent",
// null and the root handle both mean the top level unless a function says otherwise.
//
// Dragging is the tree's own mouse handling (no drag leaves the tree). One timer serves
// auto-scroll (every kScrollPeriode ms, one line, while the pointer is within kScrollRand
// pixels of the top or bottom) and hover-expand (a collapsed folder under the pointer opens
// after kExpandVerzoegerung ms); SetZeitgeber replaces it so tests drive the ticks.
//
// Signals to the owner are direct calls on the GUI thread, except TreeEntf, which is queued.
// Refusals are error boxes of the program's message box (UiServices::feedback).
// GUI thread only.

#include "ui/tree/TreeItemDaten.h"
#include "ui/tree/TreePfad.h"

#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtWidgets/QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

class CTreeEdit;
class QTimer;

class CNeuTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int kScrollRand = 10;
    static constexpr int kScrollPeriode = 200;
    static constexpr int kExpandVerzoegerung = 500;
    /// Item flags that choose the second image set.
    static constexpr quint32 kZweiterSatz = 0x4000 | 0x8000;

    /// Where AddNewItem puts the new item.
    enum Wo { WO_NEBEN_AUSWAHL = 0, WO_IN_AUSWAHL = 1, WO_OBEN = 2 };
    /// The expand codes of ExpandRecursive.
    enum Aufklappen { AUFKLAPPEN = 0, ZUKLAPPEN = 1, UMSCHALTEN = 2 };
    /// Results of CheckLabelEdit.
    enum EditPruefung { EDIT_UEBERNOMMEN = 0, EDIT_DOPPELT = 1, EDIT_LEER = 2, EDIT_ABGEBROCHEN = 3 };

    /// An ended label edit.
    struct EditEnde
    {
        QTreeWidgetItem* hItem = nullptr;
        /// Esc, or the edit ended without text (EndEditLabelNow(true)).
        bool bAbgebrochen = true;
        QString strText;
    };

    /// The owner's tool-tip text for an item; a null QString lets the tree show the database
    /// information text.
    using InfoTipQuelle = std::function<QString(QTreeWidgetItem* item)>;
    /// The drag timer: start (or restart) with a period in ms, stop. The tree calls
    /// OnDragTimer on every tick.
    struct Zeitgeber
    {
        std::function<void(int ms)> start;
        std::function<void()> stop;
    };

    explicit CNeuTreeCtrl(QWidget* parent = nullptr);
    ~CNeuTreeCtrl() override;

    // --- Set-up --------------------------------------------------------------------------

    /// The path separator; only its first character is used. An empty text is ignored.
    void SetSeparator(const QString& separator);
    QString GetSeparator() const { return m_strSeparator; }
    /// Label flags (0x4000: free-text labels), handed to every label-edit field.
    void SetLabelMode(quint32 flags) { m_nLabelFlags = flags; }
    quint32 GetLabelMode() const { return m_nLabelFlags; }
    void SetModified(bool modified) { m_bModified = modified; }
    /// Set by a deletion, an ended label edit and a move; the owner saves when it is set.
    bool IsModified() const { return m_bModified; }
    /// Check boxes on every item (existing ones included).
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_bCheckBoxes; }
    bool GetCheck(const QTreeWidgetItem* item) const;
    /// Sets one item's box; nothing without check boxes.
    void SetCheck(QTreeWidgetItem* item, bool check);
    void SetInfoTipQuelle(InfoTipQuelle quelle) { m_infoTip = std::move(quelle); }
    /// Replaces the drag timer (both functions set) or puts the tree's own back.
    void SetZeitgeber(Zeitgeber zeitgeber);

    QTreeWidgetItem* RootItem() const { return invisibleRootItem(); }
    /// The selected item, or null.
    QTreeWidgetItem* GetSelectedItem() const;
    /// The record of `item`; null for null, the root handle and foreign items.
    static TREE_ITEMDATEN* GetItemDaten(const QTreeWidgetItem* item);
    /// The image indices (CBaumBilder) of `item`; false for items without record.
    static bool GetItemImage(const QTreeWidgetItem* item, int& bild, int& bildSelektiert);

    // --- Inserting -----------------------------------------------------------------------

    /// Inserts `daten` (ownership passes to the tree) labelled `label` under `parent` (null or
    /// root: top level), after `nach` when that is a child of the parent, else last. Images:
    /// with flags 0x4000 or 0x8000 a folder gets 10/11, a leaf 12/12, another type 0/0;
    /// otherwise a folder 0/1, a leaf (flags & 7) + 2, and another type is refused (null,
    /// the record is freed).
    QTreeWidgetItem* InsertItemWithData(const QString& label, std::unique_ptr<TREE_ITEMDATEN> daten,
        quint32 flags, QTreeWidgetItem* parent, QTreeWidgetItem* nach = nullptr);
    /// A new item of `typ` with `daten`, under the parent `wo` chooses (Wo; any other value and
    /// an empty tree or no selection: top level). The label gets "1" appended until no item
    /// of the same type under that parent has it. The parent opens, the item is selected and
    /// scrolled into view. Null when InsertItemWithData refuses the type.
    QTreeWidgetItem* AddNewItem(const QString& label, const QString& daten, int typ, int wo, quint32 flags);
    /// A leaf under a separator-joined path: existing folders are reused (first match, without
    /// regard to case), missing ones made; the leaf's label is made unique among the target's
    /// leaves by appending "1". No separator: top level. No limit on length or depth.
    QTreeWidgetItem* InsertPath(const QString& path, const QString& daten, quint32 flags);

    // --- Finding (labels and texts compare without regard to case) ------------------------

    /// The first child of `parent` (null or root: top level) with that label and type; null
    /// when none.
    QTreeWidgetItem* FindChild(const QString& label, int typ, QTreeWidgetItem* parent) const;
    /// FindChild with the type of `item`.
    QTreeWidgetItem* FindSibling(const QString& label, QTreeWidgetItem* item, QTreeWidgetItem* parent) const;
    /// The first entry of the leaf list with that data text, selected and scrolled to.
    QTreeWidgetItem* SelectByData(const QString& daten);
    /// The first entry with that label and, when `path` is not empty, that folder path;
    /// selected. An empty label finds nothing.
    QTreeWidgetItem* SelectByPathAndLabel(const QString& path, const QString& label);
    QTreeWidgetItem* FindItemByLabel(const QString& label);
    /// The first entry whose folder path plus label is `text` gets its box checked.
    QTreeWidgetItem* CheckByFullPath(const QString& text);
    QTreeWidgetItem* CheckByData(const QString& daten);
    bool IsFolderItem(const QTreeWidgetItem* item) const;
    /// True when a top-level item is a folder.
    bool HasRootFolder() const;
    /// A new record of a leaf with its folder path; null for null and non-leaves.
    std::unique_ptr<TREE_PFAD> GetItemRecord(QTreeWidgetItem* item) const;
    /// Appends to the leaf list every item without children from `item` (null or root: the
    /// whole tree) and its following siblings on, with their folder paths below `prefix` (a
    /// null text: none). The owners save the tree from it.
    void BuildItemList(const QString& prefix, QTreeWidgetItem* item);
    void ClearItemList() { m_arrPfade.clear(); }
    const std::vector<std::unique_ptr<TREE_PFAD>>& GetItemList() const { return m_arrPfade; }

    // --- Changing ------------------------------------------------------------------------

    /// Checks or clears `item` and all its descendants; depth above 0 also takes the
    /// following siblings' branches; null: every branch.
    void SetCheckRecursive(QTreeWidgetItem* item, bool check, int depth);
    /// Applies `code` (Aufklappen) to `item` (null: the first top-level item); with `all` also
    /// to its descendants (null: every top-level item and its descendants); depth above 0
    /// also takes the following siblings.
    void ExpandRecursive(QTreeWidgetItem* item, int code, bool all, int depth = 0);
    /// Sorts the children of `item` (root: the top level) folders first, then by label
    /// without regard to case, and every branch below the same way; null sorts the top level
    /// alone. Opened branches, the selection and the current item stay.
    void SortRecursive(QTreeWidgetItem* item);
    /// Deletes an item without children with its record; a folder with children is refused
    /// with error 383 (false). Null: true.
    bool DeleteTreeItem(QTreeWidgetItem* item);

    /// Starts editing the selected label; the edit field, or null when nothing is selected.
    CTreeEdit* EditSelectedLabel();
    /// The edit field of a running edit, or null.
    CTreeEdit* GetEditControl() const;
    /// Ends a running edit, keeping the text or discarding it.
    void EndEditLabelNow(bool cancel);
    /// The owner's check of an ended edit (EditPruefung): 3 cancelled, 2 empty, 1 another item
    /// of the same type under the same parent has the label, else the label is set and 0.
    int CheckLabelEdit(const EditEnde& ende);

    /// The tool-tip text of `item`: the owner's when it gives one, else the database
    /// information text with the item's cached count. Empty for items without record.
    QString GetInfoTip(QTreeWidgetItem* item);

    bool IsDragging() const { return m_bDragging; }
    QTreeWidgetItem* GetDragItem() const;
    QTreeWidgetItem* GetDropHilite() const;
    /// The drag timer's tick (auto-scroll and hover-expand); called by the timer.
    void OnDragTimer();

signals:
    /// A left double click, before the tree handles it; the item under the pointer or null.
    void TreeDblClk(QTreeWidgetItem* item);
    /// The user changed a check box; the item's descendants already follow it.
    void TreeCheck();
    /// A label edit ended; the owner may call CheckLabelEdit(ende) while handling it.
    void TreeEndEdit(const CNeuTreeCtrl::EditEnde& ende);
    /// The Delete key (queued).
    void TreeEntf();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void drawRow(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Delegate;
    struct Zustand;

    QChar Trenner() const { return m_strSeparator.front(); }
    QTreeWidgetItem* Eltern(QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemAus(const QPersistentModelIndex& index) const;
    void CheckNachher(QTreeWidgetItem* item, bool vorher);
    QTreeWidgetItem* FindeInListe(const std::function<bool(const TREE_PFAD&)>& passt);
    void Zweig(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& tu);
    void Klappen(QTreeWidgetItem* item, int code);
    Zustand ZustandMerken(QTreeWidgetItem* wurzel) const;
    void ZustandHerstellen(const Zustand& zustand);
    void KinderOrdnen(QTreeWidgetItem* parent);
    void Verschieben(QTreeWidgetItem* item, QTreeWidgetItem* neuerParent);

    void DragBeginnen(QTreeWidgetItem* item);
    void DragBewegen(const QPoint& pos);
    void DragEnde(const QPoint& pos);
    void SetDropHilite(QTreeWidgetItem* item);
    void ZeitStart(int ms);
    void ZeitStop();

    QString m_strSeparator = QStringLiteral("/");
    quint32 m_nLabelFlags = 0;
    bool m_bModified = false;
    bool m_bCheckBoxes = false;
    InfoTipQuelle m_infoTip;
    std::vector<std::unique_ptr<TREE_PFAD>> m_arrPfade;

    // The running label edit: its field, its item, and the text a commit brought.
    QPointer<CTreeEdit> m_pEdit;
    QPersistentModelIndex m_editIndex;
    bool m_bEditText = false;
    QString m_strEditText;
    // While TreeEndEdit is emitted: the owner's check result (-1 while it has not checked).
    bool m_bImEditEnde = false;
    int m_nEditErgebnis = -1;

    // Dragging.
    QTimer* m_pTimer;
    Zeitgeber m_zeitgeber;
    QPersistentModelIndex m_pressIndex;
    QPoint m_ptPress;
    bool m_bDragging = false;
    QPersistentModelIndex m_dragIndex;
    QPersistentModelIndex m_dropIndex;
    QPoint m_ptMaus;
};
