#include "core/BildServices.h"

#include <algorithm>
#include <vector>

namespace {

IBildDokument* g_pDokument = nullptr;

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

IBildDokument* BildServices::SetDokument(IBildDokument* pDokument)
{
    IBildDokument* previous = g_pDokument;
    g_pDokument = pDokument;
    return previous;
}

IBildDokument* BildServices::GetDokument()
{
    return g_pDokument;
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
