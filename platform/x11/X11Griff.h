#pragma once
// X11Griff: the pointer and keyboard grab of the capture's finder drag on an X11 display. While it
// holds them, every move, the release of the left button and every key of the whole display come to
// this program, whichever window lies under the pointer, and the pointer shows the finder's image.
//
// The grab lives on a display connection of its own, opened by Fangen and closed by Loslassen, so
// closing it always leaves the pointer and keyboard free again, even if a request failed. The
// events are read on the GUI thread (a socket notifier and a short timer for events that were read
// along with a reply); no loop of its own.
//
// The picking of the window under the pointer (FensterUnter, Rechteck) belongs to it too, so a test can
// put a fake in its place that grabs nothing and reports the windows it wants. Every method is
// virtual for that. Elsewhere than on X11 Fangen fails. GUI thread only.

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <memory>
#include <optional>

class QWindow;

class X11Griff : public QObject
{
    Q_OBJECT

public:
    explicit X11Griff(QObject* parent = nullptr);
    ~X11Griff() override;

    /// Grabs pointer and keyboard with `zeiger` as the pointer's image (`hotspot` inside it). The
    /// press that began the drag left Qt's own grab on `fenster`: it is dropped first. False when
    /// another program holds pointer or keyboard, or without an X11 display.
    virtual bool Fangen(QWindow* fenster, const QImage& zeiger, QPoint hotspot);
    /// Lets pointer and keyboard go (nothing when nothing is held).
    virtual void Loslassen();
    virtual bool Gefangen() const;

    /// The window the finder picks at `punkt` (X11Fenster::fensterUnter); 0 for none, for one of
    /// `eigene` (this program's windows) or for one that vanished.
    virtual quint64 FensterUnter(QPoint punkt, const QSet<quint64>& eigene);
    /// The rectangle of window `id` on the screen; empty when it vanished.
    virtual std::optional<QRect> Rechteck(quint64 id);

signals:
    /// The pointer moved to `punkt` (screen coordinates).
    void Bewegt(QPoint punkt);
    /// The left button was let go at `punkt`.
    void Losgelassen(QPoint punkt);
    /// A key was pressed: Qt::Key_Escape for Esc, 0 for every other key.
    void Taste(int nTaste);

private:
    void Lesen();

    struct Verbindung;
    std::unique_ptr<Verbindung> m_p;
};
