#pragma once
// A list of entries with check boxes, each entry standing for a flag (item data): the
// caption fields of the print pages, the header fields, the transitions of a slide show and
// the audio folders. The user checks entries and moves them up and down; the owner reads
// back the flags that are checked and their order.
//
// FillFromTable builds the list from a fill table (CHECKLIST_EINTRAG rows: flag, string
// number of its text) with a check mask and a stored order text. Order texts come from the
// INI and may be old or damaged; whatever they hold, every row of the table is listed
// exactly once.
//
// Selection is single: "the selection" below is the one selected entry, -1 without one.
// GUI thread only.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtWidgets/QListWidget>

/// One row of a fill table; the tables are the caller's (usually static arrays).
struct CHECKLIST_EINTRAG
{
    quint32 Flag = 0; ///< the entry's flag, also its item data
    int StringId = 0; ///< string number of the entry's text
    qint32 Wert = 0; ///< the table owner's own value; the list does not read it
};

class CMyCheckListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit CMyCheckListBox(QWidget* parent = nullptr);

    /// Appends an entry; returns its index.
    int AddItem(const QString& text, bool checked, quintptr itemData);
    /// Text, check state and item data of entry `index` (`checked` and `itemData` may be
    /// null). False, nothing written, for an index outside the list.
    bool GetItem(int index, QString& text, bool* checked = nullptr, quintptr* itemData = nullptr) const;
    /// Checks or clears entry `index`; nothing for an index outside the list.
    void SetCheck(int index, bool checked);
    /// Checks or clears every entry ("Alle" and "Keine").
    void SetCheckAlle(bool checked);
    bool GetCheck(int index) const;
    quintptr GetItemData(int index) const;

    /// The selected entry, -1 without one.
    int GetCurSel() const;
    /// Selects entry `index` (-1 or outside the list: no selection).
    void SetCurSel(int index);

    /// Takes entry `from` (text, check state, item data) out and inserts it at `to` as
    /// counted before the move, so an entry moved down lands just above the entry that
    /// was at `to` (MoveItem(0, 2) on a, b, c gives b, a, c; `to` may be the count, the
    /// end). Equal indexes, or an index outside, change nothing. Returns the entry's new
    /// index, -1 when refused.
    int MoveItem(int from, int to);
    /// Moves the selected entry one place up, keeping it selected; returns its new index.
    /// No selection gives -1, the first entry 0 (unchanged).
    int MoveUp();
    /// Moves the selected entry one place down, keeping it selected; returns its new
    /// index. No selection gives -1, the last entry its index (unchanged).
    int MoveDown();

    /// Refills the list from `count` rows of `table`: each row's text (its string with
    /// trailing ":" removed), checked when its flag shares a bit with `mask`, item data
    /// the flag. Then `order`, flags as decimal numbers separated by ",", puts the entries
    /// it names first, in its order; entries it does not name follow in table order.
    /// Numbers that name no entry, name one a second time, or are no number at all are
    /// passed over. Selects the first entry when there is one.
    void FillFromTable(const CHECKLIST_EINTRAG* table, int count, quint32 mask, const QString& order);

private:
    QListWidgetItem* NeuesItem(const QString& text, bool checked, quintptr itemData) const;
};
