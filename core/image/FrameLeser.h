#pragma once
// CFrameLeser: the frames of one picture file with several frames (an animated GIF, a TIFF of
// several pages), read one after the other. The picture window pages through them and plays
// an animation from one.
//
// Animations are read by one kept QImageReader: each frame is composited over the ones before,
// so the next frame costs one decode, while a frame before the current one reopens the file
// and reads up to it. Pages (TIFF directories) are read one at a time through
// CUtilBitmap::LoadFrame. Every decode stays within the full-load budget (CUtilBitmap).
//
// The animation values are those the Windows imaging library gave as property items 0x5100
// (frame delay) and 0x5101 (loop count): the first frame's delay in 1/100 s, and the number of
// passes, 0 for "for ever" (Qt's -1) and for a file without a loop extension (Qt's 0).
//
// One object belongs to one thread at a time (the picture window's: the GUI thread).

#include <QtCore/QString>
#include <QtGui/QImage>
#include <memory>

class QImageReader;

class CFrameLeser
{
public:
    /// The frame delay when the file names none, in 1/100 s.
    static constexpr int kStandardDelay = 20;

    CFrameLeser();
    ~CFrameLeser();
    CFrameLeser(const CFrameLeser&) = delete;
    CFrameLeser& operator=(const CFrameLeser&) = delete;

    /// Opens `path`; `zeitFrames` reads it as an animation (".gif"), otherwise by pages. Reads
    /// the frame count and the animation values. False (and closed) when the file cannot be
    /// read or its frames are beyond the full-load budget.
    bool Oeffnen(const QString& path, bool zeitFrames);
    /// Forgets the file and its reader.
    void Schliessen();
    bool IsOffen() const { return !m_strPfad.isEmpty(); }

    /// Frame `index` (0-based) at full size; null when there is no such frame or it cannot be
    /// decoded. The frame after the last one read is read on; any other opens the file anew
    /// (animations) or reads that page.
    QImage Frame(int index);

    /// Frames of the file (at least 1 while open, 0 when closed).
    int Anzahl() const { return m_nAnzahl; }
    /// The first frame's delay in 1/100 s; kStandardDelay when the file names none.
    int FrameDelay() const { return m_nFrameDelay; }
    /// Passes of the animation; 0 = for ever.
    int LoopCount() const { return m_nLoopCount; }

private:
    bool neuerLeser();

    QString m_strPfad;
    bool m_bZeit = false;
    int m_nAnzahl = 0;
    int m_nFrameDelay = kStandardDelay;
    int m_nLoopCount = 0;
    std::unique_ptr<QImageReader> m_pLeser; ///< animations: the reader, standing after m_nGelesen
    int m_nGelesen = -1; ///< index of the frame the reader read last
};
