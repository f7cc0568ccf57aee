#pragma once
// CMyDropSource: runs a picture drag and gives its feedback.
//
// Drags of pictures are copies only. A move would let a receiver take the pictures away
// while the program still lists them (a file manager moving store files out of a
// database, another program window importing later while this one deletes), so the drag
// allows only Qt::CopyAction, an answer outside the allowed actions counts as a copy, and
// nothing is ever deleted after a drag. The move cursor and the two status hints ("with
// Alt the pictures are moved", "the pictures are moved") stay buildable for a drag that
// allows a move; a copy-only drag shows neither hint, since they would promise what
// cannot happen.
//
// The drag loop runs on the GUI thread inside Ziehen; the data is complete before it starts
// (CMyDataSource::Render).

#include <QtCore/Qt>
#include <QtCore/QtGlobal>
#include <functional>
#include <memory>

class QDrag;
class QMimeData;
class QObject;

class CMyDropSource
{
public:
    /// The actions a picture drag allows.
    static constexpr Qt::DropActions ERLAUBT = Qt::CopyAction;

    /// Which cursor a drag shows.
    enum class CursorArt {
        Standard, ///< the platform's (no action, or the drag has no cursors of its own)
        Kopieren, ///< the green copy cursor
        Verschieben, ///< the red move cursor
    };

    /// The feedback for one state of the drag.
    struct Rueckmeldung
    {
        CursorArt cursor = CursorArt::Standard;
        /// String number of the status hint; 0 = the status bar is left alone.
        int nHinweis = 0;
        bool operator==(const Rueckmeldung&) const = default;
    };

    /// The feedback when the target proposes `vorgeschlagen` while the drag allows `erlaubt`:
    /// Alt turns a proposed copy into a move when a move is allowed; the hints appear only
    /// when a move is allowed (copy: 1491, move: 1492); the drag's own cursors need
    /// `bEigeneCursor` and an action of copy or move.
    static Rueckmeldung GiveFeedback(
        Qt::DropAction vorgeschlagen, Qt::DropActions erlaubt, bool bAlt, bool bEigeneCursor);

    /// The action the source counts after a drag that allowed `erlaubt` and was answered
    /// with `antwort`: no drop stays Qt::IgnoreAction, an allowed answer stays, any other
    /// answer counts as a copy.
    static Qt::DropAction Ergebnis(Qt::DropAction antwort, Qt::DropActions erlaubt);

    /// Runs the drag loop for a prepared drag; the default runs QDrag::exec. Tests put a
    /// fake target in its place.
    using Ausfuehren = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions erlaubt)>;

    /// Drags `daten` (taken over) from `quelle` as a copy, with the cursors for `nAnzahl`
    /// pictures. Blocks until the drop or the cancel; returns Qt::CopyAction when a target
    /// took the pictures, else Qt::IgnoreAction. Null `daten`: no drag, Qt::IgnoreAction.
    static Qt::DropAction Ziehen(
        QObject* quelle, std::unique_ptr<QMimeData> daten, int nAnzahl, const Ausfuehren& ausfuehren = {});
};
