#include "core/record/BildServices.h"

#include "core/record/Bild.h"
#include "core/services/DocumentServices.h"
#include "core/services/FeatureSlots.h"

#include <QtGui/QImage>
#include <algorithm>
#include <vector>

namespace {

int g_nPaintScopes = 0;

// Never destroyed: pictures held in static objects may die after every other static
// at program exit and still ask the registry.
std::vector<IBildObserver*>& observers()
{
    static auto* list = new std::vector<IBildObserver*>;
    return *list;
}

bool isRegistered(IBildObserver* pObserver)
{
    const auto& list = observers();
    return std::find(list.begin(), list.end(), pObserver) != list.end();
}

} // namespace

IBildDokument* BildServices::GetDokument()
{
    return DocumentServices::current().pictureDocument;
}

void BildServices::AddObserver(IBildObserver* pObserver)
{
    if (pObserver && !isRegistered(pObserver))
        observers().push_back(pObserver);
}

void BildServices::RemoveObserver(IBildObserver* pObserver)
{
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), pObserver), list.end());
}

void BildServices::NotifyRemoveBild(CBild* pBild)
{
    if (observers().empty())
        return;
    // An observer may free other pictures (a window drops its own copy), which
    // re-enters here, or unregister observers: walk a snapshot and skip the ones that
    // left meanwhile.
    const std::vector<IBildObserver*> snapshot = observers();
    for (IBildObserver* pObserver : snapshot) {
        if (isRegistered(pObserver))
            pObserver->RemoveBild(pBild);
    }
}

UnsharpMaskFunction BildServices::GetUnsharpMask()
{
    return FeatureSlots::current().unsharpMask;
}

IBildDokument::ThumbnailStatus IBildDokument::ReadThumbnail(const CBild&, QImage& thumbnail)
{
    thumbnail = QImage();
    return ThumbnailStatus::Fehlt;
}

bool IBildDokument::WriteThumbnail(const CBild&, const QImage&)
{
    return false;
}

void IBildDokument::LimitThumbnails(CBild*) { }
void IBildDokument::ThumbnailFreigegeben(CBild*) { }

bool IBildDokument::KeepsCopies() const
{
    return false;
}

void IBildDokument::UpdateAllViews(int) { }

qint64 IBildDokument::AddBild(CBild&)
{
    return 0;
}

QString IBildDokument::MakeBildPath(qint64, const QString&)
{
    return QString();
}

QString IBildDokument::DlgBildSave(bool&)
{
    return QString();
}

void IBildDokument::AppendBild(std::unique_ptr<CBild>) { }

CPaintScope::CPaintScope(bool active)
    : m_bActive(active)
{
    if (m_bActive)
        ++g_nPaintScopes;
}

CPaintScope::~CPaintScope()
{
    if (m_bActive)
        --g_nPaintScopes;
}

bool CPaintScope::IsPainting()
{
    return g_nPaintScopes > 0;
}
