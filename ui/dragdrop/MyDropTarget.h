#pragma once
// CMyDropTarget: what a window of pictures accepts when something is dragged over it, and
// the hand-off of a drop to the main window.
//
// Any widget can be a target: Registrieren installs this object as an event filter (and
// switches on the widget's drops), or a view calls DragEnter, DragMove and Drop from its own
// drag events. The decision (Entscheiden) is a pure function of the formats offered, the
// busy state, Ctrl and the actions the source offers: busy refuses; the program's picture
// block is a copy, a move with Ctrl only when the source offers a move; a list of files is a
// copy; anything else is refused.
//
// A drop is checked before it is handed on, since its bytes may come from another process:
// the picture block with the core's block reader (count against the records present, every
// record's length, offsets and NULs inside the bytes; a damaged block is refused whole, with
// the message of the block reader shown once the drop has returned), the file list for local
// files that exist (other schemes and missing files are left out; nothing left refuses the
// drop). Then DropData announces it; the main window connects it queued, so the import runs
// after the drop has returned to the source.
//
// Busy: the view sets it while its own drag runs, so it refuses its own pictures; a long
// operation on the pump (LongOperationPump::isBusy) refuses as well. GUI thread.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/Qt>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QUrl;
class QWidget;

class CMyDropTarget : public QObject
{
    Q_OBJECT

public:
    /// Kinds of a handed-on drop.
    static constexpr int DROP_DATEIEN = 0; ///< files: the local paths
    static constexpr int DROP_BILDER = 1; ///< pictures: the program's picture block

    explicit CMyDropTarget(QObject* parent = nullptr);

    /// Makes `widget` a target: drops switched on, this object filters its drag events.
    void Registrieren(QWidget* widget);

    /// Set while the owner's own drag runs: everything is refused.
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }
    bool IsBusy() const { return m_bBusy; }

    /// The action a drop of these formats gets (Qt::IgnoreAction: refused).
    static Qt::DropAction Entscheiden(
        bool bBilder, bool bDateien, bool bBusy, Qt::KeyboardModifiers tasten, Qt::DropActions angeboten);
    /// The same for the formats of `daten`.
    static Qt::DropAction Entscheiden(
        const QMimeData* daten, bool bBusy, Qt::KeyboardModifiers tasten, Qt::DropActions angeboten);

    /// The local files among `urls` that exist, as paths, in order.
    static QStringList LokaleDateien(const QList<QUrl>& urls);

    // For a view that handles its own drag events. Each accepts or ignores the event and
    // returns whether it was accepted.
    bool DragEnter(QDragMoveEvent* event);
    bool DragMove(QDragMoveEvent* event);
    bool Drop(QDropEvent* event);

signals:
    /// A checked drop: `nArt` DROP_BILDER with the picture block in `daten`, or DROP_DATEIEN
    /// with the paths in `dateien`.
    void DropData(int nArt, const QByteArray& daten, const QStringList& dateien);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Busy by the owner's flag or by a long operation.
    bool Beschaeftigt() const;
    /// Shows the message of string `nStringId` after the drop has returned.
    void MeldenSpaeter(int nStringId);

    bool m_bBusy = false;
};
