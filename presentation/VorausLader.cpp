#include "presentation/VorausLader.h"

#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "platform/gdi/GdiBitmap.h"
#include "ui/work/LongOperationPump.h"

namespace {

/// Longest sleep of a wait for the worker before it looks again.
constexpr int kWarteMs = 20;

} // namespace

CVorausLader::CVorausLader()
    : m_decoder(&CUtilBitmap::LoadBitmapFile)
    , m_queue(1, [this](Geladen& geladen) {
        // Only the current load's result arrives: Verwerfen and every new Laden cancel the
        // queue, which drops what an older load returns.
        m_bitmap = std::move(geladen.bitmap);
        m_bFertig = true;
    })
{
}

CVorausLader::~CVorausLader()
{
    Verwerfen();
}

void CVorausLader::SetDecoder(Decoder decoder)
{
    m_decoder = decoder ? std::move(decoder) : Decoder(&CUtilBitmap::LoadBitmapFile);
}

void CVorausLader::Laden(CBild* pBild)
{
    if (!pBild || pBild->GetBitmap()) {
        Verwerfen();
        return;
    }
    const QString strPfad = pBild->GetBildPath();
    if (pBild == m_pBild && strPfad == m_strPfad)
        return;
    Verwerfen();
    m_pBild = pBild;
    m_strPfad = strPfad;
    // The worker holds the copied path and decoder, never the record.
    m_queue.queue([decoder = m_decoder, strPfad] {
        Geladen geladen;
        try {
            geladen.bitmap = decoder(strPfad);
        } catch (...) {
            // Counts as unreadable: the change loads the picture itself.
            geladen.bitmap.reset();
        }
        return geladen;
    });
}

bool CVorausLader::Uebernehmen(CBild* pBild)
{
    if (!pBild || pBild != m_pBild || pBild->GetBitmap() || pBild->GetBildPath() != m_strPfad) {
        Verwerfen();
        return false;
    }
    if (!m_bFertig) {
        // The worker is still decoding: its result arrives through the pump's waits. A
        // reentrant Verwerfen or Laden (the load no longer this picture's) ends the wait.
        const auto warten = [this, pBild](LongOperationPump& pumpe) {
            while (!m_bFertig && m_pBild == pBild)
                pumpe.waitForEvents(kWarteMs);
        };
        if (LongOperationPump* laufend = LongOperationPump::running()) {
            warten(*laufend);
        } else {
            LongOperationPump pumpe;
            pumpe.run([&] { warten(pumpe); });
        }
        if (m_pBild != pBild || !m_bFertig)
            return false;
    }
    std::unique_ptr<GdiBitmap> bitmap = std::move(m_bitmap);
    Verwerfen();
    if (!bitmap)
        return false;
    return pBild->AdoptBitmap(std::move(bitmap));
}

void CVorausLader::Verwerfen()
{
    m_queue.cancel();
    m_pBild = nullptr;
    m_strPfad.clear();
    m_bFertig = false;
    m_bitmap.reset();
}
