#pragma once
// COwnerDrawComboBox: an editable combo box with a history of texts (folder paths in
// practice) kept in the program INI, each with the time it was last used. The owner
// calls InitHistory with its own section; what the user types enters the history when
// the field loses the focus or the list is opened; when full, the entry used longest ago
// is dropped; the history is written back when the combo box is destroyed. The list
// draws every entry that is not an existing folder in red.
//
// INI layout, in the owner's section: "Count" and one key per entry, "0", "1", ...,
// holding "text|time", the time an OLE date in days with six decimals in the C locale.
// A text may hold "|" itself (a Linux folder may): the time is what follows the last
// "|". Saving replaces the whole section in one atomic write; a read-only INI is never
// changed.
//
// Texts compare exactly (Linux names differ by case); white space at both ends and a
// trailing "/" or "\" are trimmed ("/" alone stays). The list is kept in the order the
// entries came in. GUI thread only.
//
// Which entries are drawn in red is decided once per fill (LoadHistory, and each new entry
// AddItem takes), never while painting: the fill's folders are one question to the program's
// path-question workers (CPfadAnfrage), checked one after the other on copies of the texts, and
// the fill waits for the answers at most a short time (kPruefzeit). A folder whose check has
// not answered by then (a hung network mount) counts as missing until its answer comes; a
// check that never returns holds one of the helper's workers, never the window. The answers
// live in a small shared record (Pruefstand) that the worker writes under its mutex (so the
// short wait sees them) and the list reads when it paints; it lives as long as the combo box
// or the question that writes into it. When the question is through, the open list is
// repainted on the GUI thread; nothing reaches a combo box that is gone.

#include "platform/values/OleDateTime.h"
#include "ui/work/PfadAnfrage.h"

#include <QtCore/QString>
#include <QtWidgets/QComboBox>
#include <functional>
#include <memory>

class COwnerDrawComboBox : public QComboBox
{
public:
    /// One history entry.
    class CComboBoxData
    {
    public:
        QString m_strText;
        /// Last use; 0.0 for an entry just typed or read without a time.
        COleDateTime m_dtZeit;
    };

    /// The maximum number of entries until InitHistory sets another.
    static constexpr int kStandardMax = 16;
    /// The item-data role that holds an entry's time (a double, OLE days).
    static constexpr int kZeitRolle = Qt::UserRole + 1;

    explicit COwnerDrawComboBox(QWidget* parent = nullptr);
    /// Saves the history (SaveHistory).
    ~COwnerDrawComboBox() override;

    /// Stores the section and the maximum number of entries and loads the history.
    void InitHistory(const QString& strSection, int nMax);
    /// Adds the entries of the section (through AddItem) and selects the one used last
    /// (the first of several, the first entry when none has a time). Reads "Count" keys
    /// and stops at the first missing or empty one. Nothing without a section.
    void LoadHistory();
    /// Replaces the section with the list, the selected entry stamped with the current
    /// time, in one write. False without a section, without a program INI, for a read-
    /// only INI or a failed write (the INI is unchanged then). Entries holding a line
    /// break cannot be stored and are left out.
    bool SaveHistory();

    /// AddItem of `strText` with the time 0.0.
    void AddEntry(const QString& strText);
    /// Adds `daten` (text trimmed) and selects it. An empty text is dropped. An entry of
    /// the same text is selected instead, taking the later of the two times. When the
    /// list is full, the entry with the earliest time (the first of several) goes first.
    virtual void AddItem(CComboBoxData daten);
    /// Deletes the selected entry, then selects the one before it (the first when it was
    /// the first); when the list is empty the text is cleared. No selection: nothing.
    void DeleteCurSel();

    /// The entry at `index` (empty for an index outside the list).
    CComboBoxData GetItemData(int index) const;
    const QString& Section() const { return m_strSection; }
    int MaxCount() const { return m_nMax; }

    /// The entry an INI value stands for: split at the last "|" when a number follows
    /// it, else all text with time 0.0.
    static CComboBoxData ParseEntry(const QString& value);
    /// The INI value of an entry: "text|time" with six decimals in the C locale.
    static QString FormatEntry(const CComboBoxData& daten);
    /// True when `text` is not an existing folder (asks the file system at once).
    static bool IsMissingFolder(const QString& text);

    /// How long a fill waits for its folder checks, in milliseconds.
    static constexpr int kPruefzeit = 300;
    /// True when the list draws `text` in red: its folder was found missing by the last
    /// check, or the check has not answered. Reads only what the checks found; a text the
    /// history never took (no check) is not red.
    bool IsRot(const QString& text) const;
    /// The check of one folder (true: it exists) and how long a fill waits for the checks;
    /// for tests. The check runs on worker threads and must be safe to call there.
    void SetOrdnerPruefung(std::function<bool(const QString&)> pruefen, int nWarteMs);

protected:
    void focusOutEvent(QFocusEvent* event) override;

public:
    /// Adds the current text to the history, then opens the list.
    void showPopup() override;

private:
    struct Pruefstand;
    /// Checks the folders `texte` on a worker and waits for the answers up to the wait time.
    void PruefeOrdner(const QStringList& texte);

    QString m_strSection;
    int m_nMax = kStandardMax;
    std::shared_ptr<Pruefstand> m_pPruefstand;
    std::function<bool(const QString&)> m_pruefen;
    int m_nWarteMs = kPruefzeit;
    bool m_bFuellen = false; ///< LoadHistory runs: its entries are checked together at the end
    CPfadAnfrage::Kanal m_kanal;
};
