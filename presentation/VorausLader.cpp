#include "presentation/VorausLader.h"

#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QThreadPool>
#include <condition_variable>
#include <mutex>

/// What the worker fills once: the bitmap of the file (null when it could not be loaded).
struct CVorausLader::Platz
{
    std::mutex mutex;
    std::condition_variable fertigMeldung;
    bool bFertig = false;
    std::unique_ptr<GdiBitmap> bitmap;
};

CVorausLader::CVorausLader() = default;

CVorausLader::~CVorausLader()
{
    Verwerfen();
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
    m_pPlatz = std::make_shared<Platz>();
    // The worker holds the slot, never the record: a dropped load frees its bitmap itself.
    QThreadPool::globalInstance()->start([platz = m_pPlatz, strPfad] {
        std::unique_ptr<GdiBitmap> bitmap = CUtilBitmap::LoadBitmapFile(strPfad);
        const std::lock_guard lock(platz->mutex);
        platz->bitmap = std::move(bitmap);
        platz->bFertig = true;
        platz->fertigMeldung.notify_all();
    });
}

bool CVorausLader::Uebernehmen(CBild* pBild)
{
    if (!pBild || pBild != m_pBild || pBild->GetBitmap() || pBild->GetBildPath() != m_strPfad) {
        Verwerfen();
        return false;
    }
    std::unique_ptr<GdiBitmap> bitmap;
    {
        std::unique_lock lock(m_pPlatz->mutex);
        m_pPlatz->fertigMeldung.wait(lock, [this] { return m_pPlatz->bFertig; });
        bitmap = std::move(m_pPlatz->bitmap);
    }
    Verwerfen();
    return pBild->AdoptBitmap(std::move(bitmap));
}

void CVorausLader::Verwerfen()
{
    m_pBild = nullptr;
    m_strPfad.clear();
    m_pPlatz.reset();
}

bool CVorausLader::IsFertig() const
{
    if (!m_pPlatz)
        return false;
    const std::lock_guard lock(m_pPlatz->mutex);
    return m_pPlatz->bFertig;
}
