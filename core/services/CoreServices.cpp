#include "core/services/CoreServices.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// The set outside every scope. Never destroyed: pictures and debug traces of static objects
// may still ask for services after main returned.
const CoreServices& emptySet()
{
    static const auto* set = new CoreServices;
    return *set;
}

// The innermost scope's set; null outside every scope. Released by the installing (main)
// thread, acquired by readers on any thread, so a reader sees the set fully built.
std::atomic<const CoreServices*> g_current { nullptr };

std::vector<CoreServices::Listener>& listeners()
{
    static auto* list = new std::vector<CoreServices::Listener>;
    return *list;
}

void tellListeners(const CoreServices& now)
{
    // A copy: a listener may register another one.
    const std::vector<CoreServices::Listener> list = listeners();
    for (CoreServices::Listener listener : list)
        listener(now);
}

} // namespace

const CoreServices& CoreServices::current()
{
    const CoreServices* set = g_current.load(std::memory_order_acquire);
    return set ? *set : emptySet();
}

void CoreServices::addListener(Listener listener)
{
    auto& list = listeners();
    if (listener && std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
}

CoreServices::Scope::Scope(const CoreServices& services)
    : m_previous(g_current.load(std::memory_order_acquire))
{
    m_sets.push_back(std::make_unique<const CoreServices>(services));
    g_current.store(m_sets.back().get(), std::memory_order_release);
    tellListeners(*m_sets.back());
}

CoreServices::Scope::~Scope()
{
    // Scopes nest: a scope that dies while an inner one lives would bring back a set whose
    // scope may already be gone.
    Q_ASSERT(g_current.load(std::memory_order_relaxed) == m_sets.back().get());
    g_current.store(m_previous, std::memory_order_release);
    tellListeners(current());
}

void CoreServices::Scope::change(const std::function<void(CoreServices&)>& edit)
{
    Q_ASSERT(g_current.load(std::memory_order_relaxed) == m_sets.back().get());
    auto changed = std::make_unique<CoreServices>(*m_sets.back());
    if (edit)
        edit(*changed);
    m_sets.push_back(std::move(changed));
    g_current.store(m_sets.back().get(), std::memory_order_release);
    tellListeners(*m_sets.back());
}

const UiServices& UiServices::current()
{
    return CoreServices::current().ui;
}

const DocumentServices& DocumentServices::current()
{
    return CoreServices::current().document;
}

const FeatureSlots& FeatureSlots::current()
{
    return CoreServices::current().features;
}

const StartOptions& StartOptions::current()
{
    return CoreServices::current().start;
}

const ProcessSettings& ProcessSettings::current()
{
    return CoreServices::current().settings;
}
