#pragma once
// The report list of the program's dialogs (module list, encoder lists, property list,
// database list, word grid): rows of texts under titled columns, each row with a value of
// its owner (item data) and optionally a picture from the list's image list.
//
// Rows hold their texts, or, as callback rows, ask the owner for them whenever they are
// shown (the word grid keeps its own records and has thousands of rows). Columns are as
// wide as their title plus 12 pixels and widen when a row brings a longer text. Left and
// right mouse presses are announced to the owner before the list selects anything, in the
// coordinates indexAt() takes.
//
// The rows live in a table model of the list's own (model()); the list owns it. Item data
// is the owner's: the list never reads or frees what it stands for. GUI thread only, and the
// owner's text provider is called on it during painting, so it must not change the list.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QIcon>
#include <QtWidgets/QTableView>
#include <functional>
#include <vector>

class CNeuListCtrl : public QTableView
{
    Q_OBJECT

public:
    /// The text of `column` in callback row `row`, whose item data is `itemData`.
    using TextProvider = std::function<QString(int row, int column, quintptr itemData)>;
    /// Orders two rows for SortItems by their item data: negative when the first goes before
    /// the second, 0 when either may go first, positive otherwise. `parameter` is the one
    /// SortItems was given.
    using CompareFunc = int (*)(quintptr itemData1, quintptr itemData2, quintptr parameter);

    /// The space a column keeps beside its widest text.
    static constexpr int kSpaltenRand = 12;

    explicit CNeuListCtrl(QWidget* parent = nullptr);
    ~CNeuListCtrl() override;

    /// Report view: whole rows selected, column headers movable by dragging, grid lines.
    void SetReportStyle();
    /// Replaces all columns by one left-aligned column per title, each as wide as its
    /// title plus kSpaltenRand, and removes all rows.
    void SetColumns(const QStringList& titles);
    /// Aligns the texts and the title of `column` to the right (numbers) or to the left
    /// (the default of every new column). Columns outside the list are ignored.
    void SetColumnRightAligned(int column, bool bRechts);
    /// Appends a row: text i into column i (texts beyond the columns are dropped), the item
    /// data, and image `image` of the image list when it is 0 or more. Columns narrower
    /// than their new text plus kSpaltenRand widen. Returns the row's index.
    int AddRow(const QStringList& texts, quintptr itemData, int image = -1);
    /// Appends a row whose texts the text provider gives when they are needed. Returns the
    /// row's index.
    int AddCallbackItem(quintptr itemData, int image = -1);
    /// Appends one callback row per item data in one step (a list of a million rows is told
    /// of them once, not row by row).
    void AddCallbackItems(const std::vector<quintptr>& itemData);
    /// Removes all rows and all columns.
    void DeleteAll();
    /// Removes all rows; the columns stay as they are.
    void DeleteAllItems();
    /// Orders the rows by `compare` over their item data (rows that compare equal keep their
    /// order). Selected rows stay selected and the current row stays current.
    void SortItems(CompareFunc compare, quintptr parameter);

    /// Who gives the texts of callback rows; without one they are empty.
    void SetTextProvider(TextProvider provider);
    /// The pictures rows refer to by index; an index outside the list shows none.
    void SetImageList(const QList<QIcon>& images);

    int GetItemCount() const;
    int GetColumnCount() const;
    /// The text shown in `column` of `row` (for a callback row, the provider's); empty
    /// outside the list.
    QString GetItemText(int row, int column) const;
    /// The row's item data; 0 outside the list.
    quintptr GetItemData(int row) const;
    /// The row's image index; -1 for none and outside the list.
    int GetImage(int row) const;
    /// Shows rows `first` to `last` again (the owner changed what its callback rows show).
    void RedrawItems(int first, int last);

signals:
    /// A left or right mouse press at `pos` (viewport coordinates, for indexAt), before
    /// the list handles it.
    void LButtonDown(Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void RButtonDown(Qt::KeyboardModifiers modifiers, const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Model;

    /// Texts whose widths the list keeps at most; then it forgets them all.
    static constexpr qsizetype kTextBreitenMax = 8192;

    void Verbreitern(int row);
    /// The width of `text` in the list's font, measured once while the font stays.
    int TextBreite(const QFontMetrics& fm, const QString& text);

    Model* m_pModel;
    QHash<QString, int> m_textBreiten;
};
