/*
 * Runs a picture drag from the finished data to the action that counts. Ziehen builds the QDrag,
 * lets GiveFeedback pick a status hint whenever the action changes, blocks in the drag loop and
 * maps the answer through Ergebnis. GiveFeedback and Ergebnis depend on their arguments alone, so
 * they can be called without a drag.
 */
#include "ui/dragdrop/MyDropSource.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/services/UiServices.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/dragdrop/DragCursor.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>

CMyDropSource::Rueckmeldung CMyDropSource::GiveFeedback(
    Qt::DropAction vorgeschlagen, Qt::DropActions erlaubt, bool bAlt, bool bEigeneCursor)
{
    const bool bMoveErlaubt = erlaubt.testFlag(Qt::MoveAction);
    Qt::DropAction aktion = vorgeschlagen;
    // Alt acts on a proposed copy alone; when no move is allowed the copy stays a copy.
    if (aktion == Qt::CopyAction && bAlt && bMoveErlaubt)
        aktion = Qt::MoveAction;

    Rueckmeldung r;
    if (aktion == Qt::IgnoreAction)
        return r;
    if (bMoveErlaubt)
        r.nHinweis
            = aktion == Qt::CopyAction ? Res::IDS_HINWEIS_ALT_VERSCHIEBT : Res::IDS_HINWEIS_VERSCHIEBEN;
    if (bEigeneCursor && aktion == Qt::CopyAction)
        r.cursor = CursorArt::Kopieren;
    else if (bEigeneCursor && aktion == Qt::MoveAction)
        r.cursor = CursorArt::Verschieben;
    return r;
}

Qt::DropAction CMyDropSource::Ergebnis(Qt::DropAction antwort, Qt::DropActions erlaubt)
{
    // Tested on its own because IgnoreAction is 0: testFlag(0) is false for a non-empty set, so a
    // cancelled drag would fall through and count as a copy.
    if (antwort == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    if (erlaubt.testFlag(antwort))
        return antwort;
    // A move answered to a copy-only drag ends here.
    return Qt::CopyAction;
}

Qt::DropAction CMyDropSource::Ziehen(
    QObject* quelle, std::unique_ptr<QMimeData> daten, int nAnzahl, const Ausfuehren& ausfuehren)
{
    // Data handed in without a source is freed on return, since the parameter owns it.
    if (!daten || !quelle)
        return Qt::IgnoreAction;

    // The drag owns its data. Qt's drag loop deletes the drag later; a fake loop does not,
    // so it is deleted later here in any case (a second deleteLater is harmless).
    QPointer<QDrag> pDrag = new QDrag(quelle);
    QDrag& drag = *pDrag;
    drag.setMimeData(daten.release());
    // A cursor with a pixmap of its own has its hot spot in the middle, (33, 16).
    drag.setDragCursor(QPixmap::fromImage(DragCursor::DragCursorBild(nAnzahl, false)), Qt::CopyAction);
    if (ERLAUBT.testFlag(Qt::MoveAction))
        drag.setDragCursor(QPixmap::fromImage(DragCursor::DragCursorBild(nAnzahl, true)), Qt::MoveAction);

    QObject::connect(&drag, &QDrag::actionChanged, &drag, [](Qt::DropAction aktion) {
        const bool bAlt = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        const Rueckmeldung r = GiveFeedback(aktion, ERLAUBT, bAlt, true);
        if (r.nHinweis == 0)
            return;
        if (CRueckmeldung* rueckmeldung = UiServices::current().feedback)
            rueckmeldung->SetStatusText(StringTable::load(r.nHinweis));
    });

    // Blocks until the drag ends. The loop may already have deleted the drag by then, so from here
    // on it is reached through the QPointer, which is null in that case, and no longer through the
    // reference.
    const Qt::DropAction antwort
        = ausfuehren ? ausfuehren(drag, ERLAUBT) : drag.exec(ERLAUBT, Qt::CopyAction);
    if (pDrag)
        pDrag->deleteLater();
    const Qt::DropAction ergebnis = Ergebnis(antwort, ERLAUBT);
    DEBUG_MELDUNG("CMyDropSource::Ziehen, Antwort=%d, Ergebnis=%d", int(antwort), int(ergebnis));
    return ergebnis;
}
