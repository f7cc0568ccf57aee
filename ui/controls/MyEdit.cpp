/*
 * Keeps refused characters out of Qt edit fields by stepping in where user input arrives, before
 * Qt's own handler inserts it. The input handlers first call BeforeInput, which may switch the
 * read-only state, and then test the text with IsCharAllowed. Input with nothing refused goes on
 * to Qt unchanged; otherwise a beep sounds and only the remainder is inserted. The one-line
 * classes share this through CFilterEdit, while the multi-line class repeats it on QPlainTextEdit,
 * where pastes and drops meet in insertFromMimeData.
 */
#include "ui/controls/MyEdit.h"

#include "core/db/Kuvo.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <functional>
#include <memory>

namespace {

// The characters of `text` that `allowed` takes; `refused` tells whether one was dropped.
QString FilterText(QStringView text, const std::function<bool(QChar)>& allowed, bool* refused)
{
    QString rest;
    rest.reserve(text.size());
    bool dropped = false;
    // The test sees one UTF-16 unit at a time, so a character beyond U+FFFF arrives as two
    // surrogates.
    for (QChar c : text) {
        if (allowed(c))
            rest.append(c);
        else
            dropped = true;
    }
    if (refused)
        *refused = dropped;
    return rest;
}

// A key that types text rather than editing or moving: control characters (Return,
// Backspace, Tab, Esc) and shortcuts keep their meaning.
bool TypesText(const QKeyEvent* event)
{
    const QString text = event->text();
    // Keys such as the arrows have an empty text, which must be ruled out before at(0).
    return !text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// The input-method event with its committed text replaced.
std::unique_ptr<QInputMethodEvent> WithCommit(const QInputMethodEvent& event, const QString& commit)
{
    auto copy = std::make_unique<QInputMethodEvent>(event.preeditString(), event.attributes());
    // The replacement range counts characters already in the field, so it stays valid when the
    // committed text gets shorter.
    copy->setCommitString(commit, event.replacementStart(), event.replacementLength());
    return copy;
}

// Switches `field` to read-only while CMyEdit's lock applies and back when it no longer
// does; `locked` remembers that the lock (not the owner) made it read-only.
template<typename Field> void ApplyLock(Field& field, bool lockWanted, IKuvoDokument* dokument, bool& locked)
{
    const bool lock = lockWanted && CMyEdit::IsDatenbankReadOnly(dokument);
    // A field the owner made read-only is skipped and `locked` stays false, so the branch below
    // cannot make it writable later.
    if (lock && !field.isReadOnly()) {
        field.setReadOnly(true);
        locked = true;
    } else if (!lock && locked) {
        // Also reached when the lock flag was switched off or the document was set to null: the
        // field opens again at the next input.
        field.setReadOnly(false);
        locked = false;
    }
}

} // namespace

// ---- CFilterEdit --------------------------------------------------------------------

CFilterEdit::CFilterEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

QString CFilterEdit::Filtered(QStringView text, bool* refused) const
{
    return FilterText(
        text, [this](QChar c) { return IsCharAllowed(c); }, refused);
}

void CFilterEdit::InsertFiltered(const QString& text)
{
    // insert() is a program call that read-only does not stop, so the check has to be made here.
    if (isReadOnly())
        return;
    bool refused = false;
    const QString rest = Filtered(text, &refused);
    if (refused)
        Beep();
    // insert() deletes the selection even when given an empty text, so it must not be called with
    // nothing left.
    if (!rest.isEmpty())
        insert(rest);
}

void CFilterEdit::Beep()
{
    QApplication::beep();
}

void CFilterEdit::PasteFrom(int mode)
{
    // Asked again although the callers did so: a context menu can stay open while the database
    // changes its state.
    BeforeInput();
    if (isReadOnly())
        return;
    InsertFiltered(QGuiApplication::clipboard()->text(static_cast<QClipboard::Mode>(mode)));
}

void CFilterEdit::focusInEvent(QFocusEvent* event)
{
    BeforeInput();
    QLineEdit::focusInEvent(event);
}

void CFilterEdit::keyPressEvent(QKeyEvent* event)
{
    BeforeInput();
    // QLineEdit would paste the clipboard unfiltered, so the key ends here even when the field is
    // read-only.
    if (event->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (!isReadOnly() && TypesText(event)) {
        bool refused = false;
        const QString rest = Filtered(event->text(), &refused);
        // Only a refusal is handled here. Accepted keys fall through, so QLineEdit's own key
        // handling, such as completion, still applies.
        if (refused) {
            Beep();
            if (!rest.isEmpty())
                insert(rest);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CFilterEdit::inputMethodEvent(QInputMethodEvent* event)
{
    BeforeInput();
    bool refused = false;
    const QString rest = Filtered(event->commitString(), &refused);
    // While text is still being composed the commit string is empty, so nothing is refused and the
    // event passes whole. A read-only field gets it whole too, without a beep, because QLineEdit
    // ignores it there.
    if (!refused || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    Beep();
    const std::unique_ptr<QInputMethodEvent> copy = WithCommit(*event, rest);
    QLineEdit::inputMethodEvent(copy.get());
    // Qt looks at the original event, so the outcome of the copy is carried back.
    event->setAccepted(copy->isAccepted());
}

void CFilterEdit::contextMenuEvent(QContextMenuEvent* event)
{
    BeforeInput();
    // The standard menu (its entries follow the read-only state), with its paste entry
    // going through the filter.
    QMenu* menu = createStandardContextMenu();
    // popup() returns while the menu is still open, so the menu has to delete itself once it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt connects its paste entry by the slot's signature, so it is found by that method.
    static const QMetaMethod einfuegen
        = QLineEdit::staticMetaObject.method(QLineEdit::staticMetaObject.indexOfSlot("paste()"));
    for (QAction* action : menu->actions()) {
        // disconnect() gives true only where this connection existed, which picks out the paste
        // entry without relying on its translated text. The other entries keep their Qt slots.
        if (QObject::disconnect(action, QMetaMethod::fromSignal(&QAction::triggered), this, einfuegen))
            connect(action, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
    event->accept();
}

void CFilterEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection where the system has one.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        BeforeInput();
        if (!isReadOnly()) {
            // Without this the paste could replace the selected passage instead of adding text at
            // the click.
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteFrom(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CFilterEdit::dragEnterEvent(QDragEnterEvent* event)
{
    // QLineEdit takes a drag only while it is writable, so the lock must be current before it
    // decides.
    BeforeInput();
    QLineEdit::dragEnterEvent(event);
}

void CFilterEdit::dropEvent(QDropEvent* event)
{
    BeforeInput();
    const QMimeData* daten = event->mimeData();
    if (isReadOnly() || !daten || !daten->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    bool refused = false;
    const QString rest = Filtered(daten->text(), &refused);
    if (!refused) {
        QLineEdit::dropEvent(event);
        return;
    }
    Beep();
    if (rest.isEmpty()) {
        // An ignored drop tells the source that nothing was taken.
        event->ignore();
        return;
    }
    // The event keeps only a pointer to this object, so it is declared first and outlives `copy`.
    QMimeData filtered;
    filtered.setText(rest);
    QDropEvent copy(event->position(), event->possibleActions(), &filtered, event->buttons(),
        event->modifiers(), event->type());
    copy.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

// ---- CMyEdit ------------------------------------------------------------------------

CMyEdit::CMyEdit(QWidget* parent)
    : CFilterEdit(parent)
{
}

bool CMyEdit::IsDatenbankReadOnly(IKuvoDokument* dokument)
{
    // No document, or one without a database, counts as writable.
    const CKuvo* kuvo = dokument ? dokument->GetKuvo() : nullptr;
    return kuvo && kuvo->IsReadOnly();
}

bool CMyEdit::ZeichenFilter(QChar) const
{
    return true;
}

bool CMyEdit::IsCharAllowed(QChar c) const
{
    // Both tests must pass, so a subclass can narrow the digits-only mode but not widen it: "12a3"
    // gives at most "123".
    return (!m_bNurZiffern || IsZiffer(c)) && ZeichenFilter(c);
}

void CMyEdit::BeforeInput()
{
    ApplyLock(*this, m_bReadOnlySperre, m_pDokument, m_bGesperrt);
}

// ---- CMyEditMehrzeilig --------------------------------------------------------------

CMyEditMehrzeilig::CMyEditMehrzeilig(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

bool CMyEditMehrzeilig::ZeichenFilter(QChar) const
{
    return true;
}

void CMyEditMehrzeilig::Beep()
{
    QApplication::beep();
}

bool CMyEditMehrzeilig::IsCharAllowed(QChar c) const
{
    // Not virtual, unlike CMyEdit's: subclasses add their rule through ZeichenFilter.
    return (!m_bNurZiffern || CMyEdit::IsZiffer(c)) && ZeichenFilter(c);
}

void CMyEditMehrzeilig::BeforeInput()
{
    ApplyLock(*this, m_bReadOnlySperre, m_pDokument, m_bGesperrt);
}

void CMyEditMehrzeilig::focusInEvent(QFocusEvent* event)
{
    BeforeInput();
    QPlainTextEdit::focusInEvent(event);
}

void CMyEditMehrzeilig::keyPressEvent(QKeyEvent* event)
{
    // Paste keys end in insertFromMimeData, which filters.
    BeforeInput();
    if (!isReadOnly() && TypesText(event)) {
        bool refused = false;
        const QString rest = FilterText(
            event->text(), [this](QChar c) { return IsCharAllowed(c); }, &refused);
        if (refused) {
            Beep();
            // The rest is already filtered and goes in directly, without passing through
            // insertFromMimeData.
            if (!rest.isEmpty())
                insertPlainText(rest);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CMyEditMehrzeilig::inputMethodEvent(QInputMethodEvent* event)
{
    BeforeInput();
    bool refused = false;
    const QString rest = FilterText(
        event->commitString(), [this](QChar c) { return IsCharAllowed(c); }, &refused);
    if (!refused || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    Beep();
    const std::unique_ptr<QInputMethodEvent> copy = WithCommit(*event, rest);
    QPlainTextEdit::inputMethodEvent(copy.get());
    event->setAccepted(copy->isAccepted());
}

void CMyEditMehrzeilig::contextMenuEvent(QContextMenuEvent* event)
{
    // The standard menu is enough here, since its paste entry ends in insertFromMimeData; only its
    // entries depend on a current lock.
    BeforeInput();
    QPlainTextEdit::contextMenuEvent(event);
}

void CMyEditMehrzeilig::dragEnterEvent(QDragEnterEvent* event)
{
    BeforeInput();
    QPlainTextEdit::dragEnterEvent(event);
}

void CMyEditMehrzeilig::dropEvent(QDropEvent* event)
{
    BeforeInput();
    QPlainTextEdit::dropEvent(event);
}

bool CMyEditMehrzeilig::canInsertFromMimeData(const QMimeData* source) const
{
    // Being const, this cannot call BeforeInput and goes by the read-only state the last event
    // left.
    return !isReadOnly() && QPlainTextEdit::canInsertFromMimeData(source);
}

void CMyEditMehrzeilig::insertFromMimeData(const QMimeData* source)
{
    // Paste by key, menu or middle button, and drops, all end here.
    BeforeInput();
    if (isReadOnly() || !source)
        return;
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    bool refused = false;
    // Line breaks are tested like other characters: in digits-only mode "12", a line break and
    // "34" go in as "1234".
    const QString rest = FilterText(
        source->text(), [this](QChar c) { return IsCharAllowed(c); }, &refused);
    if (refused)
        Beep();
    if (rest.isEmpty())
        return;
    // A fresh object carries the filtered plain text alone, so no other format of `source` reaches
    // the base class.
    QMimeData filtered;
    filtered.setText(rest);
    QPlainTextEdit::insertFromMimeData(&filtered);
}

// ---- CMyFileEdit, CMyPathEdit -------------------------------------------------------

CMyFileEdit::CMyFileEdit(QWidget* parent)
    : CFilterEdit(parent)
{
}

bool CMyFileEdit::IsCharAllowed(QChar c) const
{
    // A whole path pasted here loses its separators: "/bilder/a.jpg" becomes "bildera.jpg".
    return !QStringView(u"\"*<>?\\|/").contains(c);
}

CMyPathEdit::CMyPathEdit(QWidget* parent)
    : CFilterEdit(parent)
{
}

bool CMyPathEdit::IsCharAllowed(QChar c) const
{
    return !QStringView(u"\"*<>?|").contains(c);
}
