/*
 * Decides about drags over a widget and hands checked drops on as DropData. Events come in through
 * eventFilter or by direct calls, and DragMove and Drop both ask Entscheiden afresh, so a busy
 * state or Ctrl key that changes during the drag still counts at the drop. Apart from the owner's
 * busy flag nothing is remembered between two events.
 */
#include "ui/dragdrop/MyDropTarget.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/ExportBild.h"
#include "core/services/UiServices.h"
#include "resources/StringTable.h"
#include "ui/dragdrop/MyDataSource.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QWidget>

namespace {

QString MimeBilder()
{
    return QString::fromLatin1(CMyDataSource::MIME_EXPORTBILDER);
}

} // namespace

CMyDropTarget::CMyDropTarget(QObject* parent)
    : QObject(parent)
{
}

// Neither object owns the other; Qt drops the filter when one of them is destroyed.
void CMyDropTarget::Registrieren(QWidget* widget)
{
    if (!widget)
        return;
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

// The order of the tests is the rank: busy beats everything, and a picture block beats a file list
// that comes with it. Pictures offered for copy only stay a copy even with Ctrl; pictures offered
// for move only are refused without Ctrl.
Qt::DropAction CMyDropTarget::Entscheiden(
    bool bBilder, bool bDateien, bool bBusy, Qt::KeyboardModifiers tasten, Qt::DropActions angeboten)
{
    if (bBusy)
        return Qt::IgnoreAction;
    if (bBilder) {
        if (tasten.testFlag(Qt::ControlModifier) && angeboten.testFlag(Qt::MoveAction))
            return Qt::MoveAction;
        return angeboten.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    }
    if (bDateien)
        return angeboten.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    return Qt::IgnoreAction;
}

Qt::DropAction CMyDropTarget::Entscheiden(
    const QMimeData* daten, bool bBusy, Qt::KeyboardModifiers tasten, Qt::DropActions angeboten)
{
    if (!daten)
        return Qt::IgnoreAction;
    // Looks at the formats by name and not at their bytes, so a drag with a damaged block is still
    // accepted while it hovers; Drop does the checking.
    return Entscheiden(daten->hasFormat(MimeBilder()), daten->hasUrls(), bBusy, tasten, angeboten);
}

QStringList CMyDropTarget::LokaleDateien(const QList<QUrl>& urls)
{
    QStringList dateien;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString strPfad = url.toLocalFile();
        // Folders count: the import looks for picture files inside them.
        if (!strPfad.isEmpty() && QFileInfo::exists(strPfad))
            dateien.append(strPfad);
    }
    return dateien;
}

bool CMyDropTarget::Beschaeftigt() const
{
    return m_bBusy || LongOperationPump::isBusy();
}

// Qt derives the enter event from the move event, so one decision serves both.
bool CMyDropTarget::DragEnter(QDragMoveEvent* event)
{
    return DragMove(event);
}

bool CMyDropTarget::DragMove(QDragMoveEvent* event)
{
    const Qt::DropAction aktion
        = Entscheiden(event->mimeData(), Beschaeftigt(), event->modifiers(), event->possibleActions());
    if (aktion == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }
    // accept() keeps the action set here, while acceptProposedAction() would put the proposed one
    // back.
    event->setDropAction(aktion);
    event->accept();
    return true;
}

bool CMyDropTarget::Drop(QDropEvent* event)
{
    const QMimeData* daten = event->mimeData();
    const Qt::DropAction aktion
        = Entscheiden(daten, Beschaeftigt(), event->modifiers(), event->possibleActions());
    if (aktion == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }

    // The two containers are exclusive: a picture drop leaves dateien empty, a file drop leaves
    // block empty, and nArt tells the receiver which one to read.
    int nArt = DROP_DATEIEN;
    QByteArray block;
    QStringList dateien;
    if (daten->hasFormat(MimeBilder())) {
        // The block comes from another process: it is read through the core's checks before
        // anything is handed on, and a damaged one is refused whole (no fall-back to its
        // file list, which would lose the texts without a word).
        block = daten->data(MimeBilder());
        QList<QByteArray> records;
        const ExportBildFehler fehler = CUtilExport::ReadExportBilderBlock(block, records);
        if (fehler != ExportBildFehler::Ok) {
            DEBUG_MELDUNG("CMyDropTarget::Drop, damaged picture block (%d bytes, fault %d)",
                int(block.size()), int(fehler));
            event->ignore();
            MeldenSpaeter(CUtilExport::GetExportBildFehlerStringId(fehler));
            return false;
        }
        if (records.isEmpty()) {
            // A sound block of no pictures: nothing to take, nothing to complain about.
            event->ignore();
            return false;
        }
        nArt = DROP_BILDER;
    } else {
        dateien = LokaleDateien(daten->urls());
        if (dateien.isEmpty()) {
            event->ignore();
            return false;
        }
    }

    event->setDropAction(aktion);
    event->accept();
    // Block and paths are values of their own, so a queued connection can still use them after the
    // event and its mime data are gone.
    emit DropData(nArt, block, dateien);
    return true;
}

// The call is queued with this object as its context, so it is dropped if the target is destroyed
// before the event loop gets to it.
void CMyDropTarget::MeldenSpaeter(int nStringId)
{
    // A box inside the drop would hold the source's drag loop until it is closed.
    QMetaObject::invokeMethod(
        this,
        [nStringId] {
            // Looked up when the message is due, not when it was queued; without a feedback object
            // nothing is shown.
            if (CRueckmeldung* rueckmeldung = UiServices::current().feedback)
                rueckmeldung->ProgMessageBox(CRueckmeldung::ART_FEHLER, StringTable::load(nStringId));
        },
        Qt::QueuedConnection);
}

bool CMyDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the widget's own drag handlers from running, for refused drags as well;
    // they could otherwise change the answer already set on the event.
    switch (event->type()) {
    case QEvent::DragEnter:
        DragEnter(static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::DragMove:
        DragMove(static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::Drop:
        Drop(static_cast<QDropEvent*>(event));
        return true;
    // Nothing to undo, since hovering leaves no state behind.
    case QEvent::DragLeave:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
