#pragma once
// Everything the program installs into the core, in one value of five groups, each in a
// header of its own: the user interface (UiServices), the document and the program INI
// (DocumentServices), the slots feature libraries fill (FeatureSlots), the start options
// (StartOptions) and the process-wide settings that tests replace (ProcessSettings). The core
// reads a group through its current() (or the whole set through CoreServices::current())
// and never sets them: a set is installed only by a
// CoreServices::Scope, which puts the previous set back when it dies.
//
// Lifetime and threads: a scope copies the set it installs; an installed set never changes
// (Scope::change installs a changed copy), so any thread may read current() (workers decode
// thumbnails and trace). The objects the set points to are not owned and must outlive the
// scope. Scopes nest strictly (the
// innermost dies first) and are made on the main thread. The program makes one scope in
// main for the whole run; tests make one per test (tests/support/CoreServicesFixture.h).
//
// This folder is the lowest of the core: it includes nothing else from the core and names
// the core's types only by forward declaration.

#include "core/services/DocumentServices.h"
#include "core/services/FeatureSlots.h"
#include "core/services/ProcessSettings.h"
#include "core/services/StartOptions.h"
#include "core/services/UiServices.h"

#include <functional>
#include <memory>
#include <vector>

struct CoreServices
{
    /// What the core tells and asks the user, the screens and the property-file dialog.
    UiServices ui;
    /// The document and the program INI.
    DocumentServices document;
    /// What feature libraries provide (undo, unsharp mask).
    FeatureSlots features;
    /// The start options.
    StartOptions start;
    /// The process-wide settings tests replace.
    ProcessSettings settings;

    /// The installed set, or an empty one (every member at its default) outside any scope.
    static const CoreServices& current();

    /// Called on the main thread after a scope installed its set and after it put the
    /// previous one back, with the set now current. For parts of the core that keep their
    /// own copy of a setting under a lock (the debug channel); registering twice keeps one
    /// entry. Listeners are never removed and must not install scopes.
    using Listener = void (*)(const CoreServices& now);
    static void addListener(Listener listener);

    class Scope;
};

/// Installs a copy of a set for its lifetime and puts the previous set back when it dies.
/// Not copyable or movable; the innermost scope must die first.
class CoreServices::Scope
{
public:
    explicit Scope(const CoreServices& services);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    /// The set this scope installed (with its changes).
    const CoreServices& services() const { return *m_sets.back(); }

    /// Installs a copy of this scope's set with `edit` applied, for the rest of the
    /// scope's life (the settings page switching an option, a test changing one member).
    /// Only the innermost scope may change; the sets installed before stay alive until the
    /// scope dies, so a reader on another thread never loses the set it holds.
    void change(const std::function<void(CoreServices&)>& edit);

private:
    std::vector<std::unique_ptr<const CoreServices>> m_sets;
    const CoreServices* m_previous;
};
