/*
 * Lends out the memory of large images and keeps returned blocks for the next image of the same
 * length. NeuesBild takes a kept block or requests one, and Qt calls Zurueck when the last QImage
 * sharing it goes, on whatever thread that happens. The mutex therefore guards the free list, its
 * limit and the one block length in use. Kopie and MachFrame draw their images from NeuesBild.
 */
#include "presentation/FrameSpeicher.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

// Transparent huge pages are 2 MB on the machines the program runs on; smaller pictures
// (masks, thumbnails of tests) take the ordinary way.
constexpr std::size_t kGrosseSeite = std::size_t(2) << 20;

// Aligned to a huge page so that the kernel can back the block with such pages. The advice is only
// a hint, so its result is not checked. The block must be released with std::free.
void* Anfordern(std::size_t laenge)
{
    void* speicher = nullptr;
    if (posix_memalign(&speicher, kGrosseSeite, laenge) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(speicher, laenge, MADV_HUGEPAGE);
#endif
    return speicher;
}

} // namespace

// What a frame's memory carries back: the block, its length and the store it came from.
struct CFrameSpeicher::Block
{
    void* speicher;
    std::size_t laenge;
    // Weak, so an image may outlive its store; Zurueck then simply frees the block.
    std::weak_ptr<CFrameSpeicher> herkunft;
};

std::shared_ptr<CFrameSpeicher> CFrameSpeicher::Neu()
{
    // A shared_ptr must own the store, or weak_from_this in NeuesBild is empty and no block finds
    // its way back.
    return std::shared_ptr<CFrameSpeicher>(new CFrameSpeicher());
}

CFrameSpeicher::~CFrameSpeicher()
{
    for (void* p : m_Frei)
        std::free(p);
}

void CFrameSpeicher::SetGrenze(std::size_t anzahl)
{
    // Surplus blocks are collected under the lock and freed after it, so other threads wait less.
    // With 5 kept and a limit of 2, 3 are freed.
    std::vector<void*> frei;
    {
        std::lock_guard lock(m_Mutex);
        m_nGrenze = anzahl;
        while (m_Frei.size() > m_nGrenze) {
            frei.push_back(m_Frei.back());
            m_Frei.pop_back();
        }
    }
    for (void* p : frei)
        std::free(p);
}

// Blocks still lent to images are not touched and may be kept again when they return.
void CFrameSpeicher::Leeren()
{
    std::vector<void*> frei;
    {
        std::lock_guard lock(m_Mutex);
        frei.swap(m_Frei);
    }
    for (void* p : frei)
        std::free(p);
}

std::size_t CFrameSpeicher::GetGehalten() const
{
    std::lock_guard lock(m_Mutex);
    return m_Frei.size();
}

void CFrameSpeicher::Zurueck(void* info)
{
    auto* block = static_cast<Block*>(info);
    if (const std::shared_ptr<CFrameSpeicher> herkunft = block->herkunft.lock()) {
        std::lock_guard lock(herkunft->m_Mutex);
        // A block from before a size change, or one above the limit, is freed below; a kept one is
        // set to null there, which makes the free do nothing.
        if (block->laenge == herkunft->m_nLaenge && herkunft->m_Frei.size() < herkunft->m_nGrenze) {
            herkunft->m_Frei.push_back(block->speicher);
            block->speicher = nullptr;
        }
    }
    std::free(block->speicher);
    delete block;
}

QImage CFrameSpeicher::NeuesBild(int w, int h, QImage::Format format)
{
    if (w <= 0 || h <= 0)
        return QImage();
    // Formats other than Alpha8 are taken as 4 bytes a pixel, so callers must pass only 32-bit
    // ones besides it.
    const qsizetype tiefe = format == QImage::Format_Alpha8 ? 1 : 4;
    const qsizetype bpl = (qsizetype(w) * tiefe + 3) & ~qsizetype(3);
    const std::size_t bytes = std::size_t(bpl) * std::size_t(h);
    if (bytes < kGrosseSeite)
        return QImage(w, h, format);
    // Whole 4096-byte pages: 1366 x 768 at 4 bytes is 4196352 bytes and becomes 4198400. Sizes
    // with the same rounded length share blocks, such as 1920 x 1080 and 1080 x 1920.
    const std::size_t laenge = (bytes + 4095) & ~std::size_t(4095);
    void* speicher = nullptr;
    {
        std::lock_guard lock(m_Mutex);
        if (laenge != m_nLaenge) {
            // Another size from now on: what is kept fits no more.
            for (void* p : m_Frei)
                std::free(p);
            m_Frei.clear();
            m_nLaenge = laenge;
        } else if (!m_Frei.empty()) {
            // A reused block still holds its old pixels, so the caller must overwrite the whole
            // image.
            speicher = m_Frei.back();
            m_Frei.pop_back();
        }
    }
    if (!speicher)
        speicher = Anfordern(laenge);
    if (!speicher)
        return QImage();
    auto* block = new Block { speicher, laenge, weak_from_this() };
    return QImage(static_cast<uchar*>(speicher), w, h, bpl, format, &CFrameSpeicher::Zurueck, block);
}

QImage CFrameSpeicher::Kopie(const QImage& bild)
{
    QImage kopie = NeuesBild(bild.width(), bild.height(), bild.format());
    if (kopie.isNull() || bild.isNull())
        return kopie;
    // The two line lengths may differ, so the copy goes line by line and takes the shorter one.
    const qsizetype zeile = std::min(kopie.bytesPerLine(), bild.bytesPerLine());
    for (int y = 0; y < bild.height(); ++y)
        std::memcpy(kopie.scanLine(y), bild.constScanLine(y), std::size_t(zeile));
    return kopie;
}

QImage CFrameSpeicher::MachFrame(int w, int h, const QImage& bild, uint grund)
{
    constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
    if (w <= 0 || h <= 0)
        return QImage();
    // Painting would change no pixel here, so the picture is returned sharing its data, without a
    // new block.
    if (grund == 0 && bild.format() == kFormat && bild.width() == w && bild.height() == h
        && bild.devicePixelRatio() == 1.0)
        return bild;
    QImage frame = NeuesBild(w, h, kFormat);
    if (frame.isNull())
        return frame;
    // Clears what a reused block held. The value is written as a raw pixel, so grund must already
    // be premultiplied.
    frame.fill(grund);
    if (!bild.isNull()) {
        // The inner scope ends the painter before the frame is returned. A larger picture is cut
        // at the right and bottom, a smaller one leaves grund visible there.
        QPainter p(&frame);
        // At its pixel size whatever resolution the picture claims.
        p.drawImage(QRect(0, 0, bild.width(), bild.height()), bild, bild.rect());
    }
    return frame;
}
