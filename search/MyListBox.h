#pragma once
// CMyListBox: the list of the undo dialog (control 1075). A QListView over the entries of the
// undo list (item i stands for entry i, oldest first), extended selection, drawn by its own
// delegate:
// - height: the display text's lines in the list's font + 5 pixels, at least the thumbnail
//   box's height; the list's width;
// - background: a selected item in the palette's highlight colours, an unselected item with an
//   odd index in the button colour, the others in the list's base colour;
// - the item with the focus framed by one pixel of pure red;
// - the text 2 pixels in from left and top, each line cut with an ellipsis at the thumbnail
//   box; the thumbnail (75 x 50 box with [Undo] MitBilderUndo, none without) to its right,
//   scaled to fit, drawn through the picture as the grid draws it. Painting never shows a
//   message box (CPaintScope).
//
// The texts are taken from the store once when the list is filled. GUI thread only; the list
// lives inside the dialog, the store outlives it.

#include <QtCore/QStringList>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

class CDlgUndo;
class QStandardItemModel;

/// Draws and measures the items of CMyListBox.
class CUndoDelegate : public QStyledItemDelegate
{
public:
    CUndoDelegate(CDlgUndo& undo, QListView& liste);

    /// The thumbnail box: 75 x 50 when `bMitBildern`, else 0 x 0.
    void SetMitBildern(bool bMitBildern);
    QSize BoxGroesse() const { return m_box; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(
        QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CDlgUndo& m_undo;
    QListView& m_liste;
    QSize m_box;
};

class CMyListBox : public QListView
{
    Q_OBJECT

public:
    CMyListBox(CDlgUndo& undo, QWidget* parent = nullptr);
    ~CMyListBox() override;

    /// Fills the list with one item per entry of the store and takes the thumbnail box from
    /// its MitBilderUndo.
    void Fuellen();
    /// The display text of item `nIndex`: its lines with every line break inside a text
    /// shown as " | ", each line followed by CR LF, trailing CR and LF removed.
    QString GetItemText(int nIndex) const;
    /// The same for the lines `zeilen`.
    static QString ItemText(const QStringList& zeilen);

    /// The selected rows in ascending order.
    QList<qsizetype> AusgewaehlteZeilen() const;
    CUndoDelegate& Delegate() { return *m_pDelegate; }

private:
    CDlgUndo& m_undo;
    QStandardItemModel* m_pModell = nullptr;
    CUndoDelegate* m_pDelegate = nullptr;
};
