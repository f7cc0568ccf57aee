#pragma once
// CFrameSpeicher: the memory of the frames of one engine. A frame of full-HD size is 8 MB,
// and a transition makes twenty of them every few seconds; the first write to fresh memory
// faults every page in, which took longer than computing the frame. So the memory of a frame
// that is freed (played, dropped, written into a film) comes back here and serves the
// engine's next transition of the same size; what is kept is bounded by the engine's budget
// and freed with the engine (or by Leeren). Fresh memory is asked for in huge pages where the
// system offers them.
//
// Threads: frames are freed wherever their last copy dies (the player on the GUI thread,
// the film writer on its worker), so handing memory back and taking it are locked. A frame
// that outlives its engine frees its memory itself.

#include <QtGui/QImage>
#include <memory>
#include <mutex>
#include <vector>

class CFrameSpeicher : public std::enable_shared_from_this<CFrameSpeicher>
{
public:
    static std::shared_ptr<CFrameSpeicher> Neu();
    ~CFrameSpeicher();
    CFrameSpeicher(const CFrameSpeicher&) = delete;
    CFrameSpeicher& operator=(const CFrameSpeicher&) = delete;

    /// At most `anzahl` blocks are kept for reuse (the rest is freed when it comes back).
    void SetGrenze(std::size_t anzahl);
    /// Frees every kept block.
    void Leeren();
    /// Blocks kept now.
    std::size_t GetGehalten() const;

    /// An uninitialised picture of w x h (reused memory when a kept block fits). Null when
    /// out of memory.
    QImage NeuesBild(int w, int h, QImage::Format format = QImage::Format_ARGB32_Premultiplied);
    /// A copy of `bild` in memory of this store.
    QImage Kopie(const QImage& bild);
    /// A frame of w x h with `bild` drawn at (0, 0) at its pixel size over `grund`
    /// (transparent by default). Shares `bild` when it already fits.
    QImage MachFrame(int w, int h, const QImage& bild, uint grund = 0);

private:
    struct Block;
    CFrameSpeicher() = default;
    static void Zurueck(void* info);

    mutable std::mutex m_Mutex;
    std::vector<void*> m_Frei; ///< kept blocks, all of m_nLaenge bytes
    std::size_t m_nLaenge = 0;
    std::size_t m_nGrenze = 0;
};
