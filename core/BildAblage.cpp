/*
 * Keeps one borrowed pointer; Set returns the previous one so callers can restore it.
 */
#include "core/BildAblage.h"

namespace {
IBildAblage* g_pAblage = nullptr;
} // namespace

IBildAblage* BildAblage::Set(IBildAblage* p)
{
    IBildAblage* before = g_pAblage;
    g_pAblage = p;
    return before;
}

IBildAblage* BildAblage::Get()
{
    return g_pAblage;
}
