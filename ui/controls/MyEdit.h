#pragma once
// Edit fields that refuse characters. One small family in one file, because all of them
// share how a refused character is kept out:
// - CFilterEdit: the one-line base. A subclass says which characters it takes; the base
//   applies that to typed keys, to pasted text (keys, context menu, the middle button's
//   selection), to dropped text and to input-method text. A refused character is
//   dropped with a beep and the rest goes in, so pasting "a/b" into a file-name field
//   gives "ab". Text the program sets (setText, insert) is not filtered.
// - CMyEdit: the text fields of the picture pane and the dialogs. A digits-only mode
//   (sort numbers), a second filter that subclasses may narrow (it takes everything
//   here), and a read-only lock, on by default: while the database of the active
//   document is open read-only the field itself is read-only, so neither typing nor
//   paste, cut, Delete, undo or a drop can change a text the database would refuse to
//   store. The lock is looked at when the field gets the focus and before every key,
//   paste, drop and context menu, so it follows the database without being told.
// - CMyEditMehrzeilig: the multi-line form of CMyEdit (keywords and remark), with the
//   same flags and rules on a QPlainTextEdit.
// - CMyFileEdit: a file name; refuses " * < > ? \ | and "/" (no file name holds "/",
//   and the Windows characters stay refused because files travel to Windows).
// - CMyPathEdit: a folder path; refuses " * < > ? | and takes both separators.
//
// The owner creates the field in place of the template's plain edit (object name
// "ctl_<id>") and sets the public flags directly. GUI thread only.

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

class IKuvoDokument;
class QMimeData;

class CFilterEdit : public QLineEdit
{
public:
    explicit CFilterEdit(QWidget* parent = nullptr);

    /// Inserts `text` at the cursor (over a selection) as a paste would: refused
    /// characters are dropped with one beep; when none is left, nothing changes.
    /// Nothing while the field is read-only.
    void InsertFiltered(const QString& text);

protected:
    /// True when `c` may enter the field.
    virtual bool IsCharAllowed(QChar c) const = 0;
    /// Runs when the field gets the focus and before any key, paste, drop or context
    /// menu is handled: the place to switch the field to read-only and back.
    virtual void BeforeInput() { }
    /// A character was refused: the default beep.
    virtual void Beep();

    /// The characters of `text` the field takes; `refused` tells whether one was dropped.
    QString Filtered(QStringView text, bool* refused) const;

    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PasteFrom(int mode);
};

class CMyEdit : public CFilterEdit
{
public:
    explicit CMyEdit(QWidget* parent = nullptr);

    /// Only "0" to "9" are taken; any other character beeps.
    bool m_bNurZiffern = false;
    /// While the owner's document has its database open read-only, the field is read-only.
    bool m_bReadOnlySperre = true;

    /// The document whose database the lock follows (not owned; null: no lock). The owner
    /// sets it; it must outlive the field or be reset first.
    void SetDokument(IKuvoDokument* pDokument) { m_pDokument = pDokument; }

    /// True while `pDokument` (may be null) has its database open read-only.
    static bool IsDatenbankReadOnly(IKuvoDokument* pDokument);
    /// The rule of the digits-only mode.
    static bool IsZiffer(QChar c) { return c >= u'0' && c <= u'9'; }

protected:
    /// The second filter: subclasses refuse more characters; here everything passes.
    virtual bool ZeichenFilter(QChar c) const;

    bool IsCharAllowed(QChar c) const override;
    void BeforeInput() override;

private:
    IKuvoDokument* m_pDokument = nullptr;
    // The lock made the field read-only (the owner's own read-only state is left alone).
    bool m_bGesperrt = false;
};

class CMyEditMehrzeilig : public QPlainTextEdit
{
public:
    explicit CMyEditMehrzeilig(QWidget* parent = nullptr);

    /// As CMyEdit.
    bool m_bNurZiffern = false;
    bool m_bReadOnlySperre = true;
    void SetDokument(IKuvoDokument* pDokument) { m_pDokument = pDokument; }

protected:
    /// As CMyEdit::ZeichenFilter.
    virtual bool ZeichenFilter(QChar c) const;
    /// A character was refused: the default beep.
    virtual void Beep();

    bool IsCharAllowed(QChar c) const;
    /// As CFilterEdit::BeforeInput, with CMyEdit's lock.
    void BeforeInput();

    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    IKuvoDokument* m_pDokument = nullptr;
    bool m_bGesperrt = false;
};

class CMyFileEdit : public CFilterEdit
{
public:
    explicit CMyFileEdit(QWidget* parent = nullptr);

protected:
    bool IsCharAllowed(QChar c) const override;
};

class CMyPathEdit : public CFilterEdit
{
public:
    explicit CMyPathEdit(QWidget* parent = nullptr);

protected:
    bool IsCharAllowed(QChar c) const override;
};
