#pragma once
// The one test fixture that installs the core's services (core/services/CoreServices.h):
// every test that derives from it starts with the empty set (no user feedback, no program
// INI, no documents, every option at its default) and gets the set that was installed before
// back at its end, whatever it changed. Tests never set a core global by hand: they change
// their set with changeServices, which takes effect at once and lasts until the test ends.

#include "core/services/CoreServices.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

class CoreServicesFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_scope.emplace(CoreServices {}); }
    void TearDown() override { m_scope.reset(); }

    /// Installs the test's set with `edit` applied, for the rest of the test.
    void changeServices(const std::function<void(CoreServices&)>& edit) { m_scope->change(edit); }
    /// The test's set as installed now.
    const CoreServices& services() const { return m_scope->services(); }

private:
    std::optional<CoreServices::Scope> m_scope;
};

/// For a test or a fake outside CoreServicesFixture: installs the current set with `edit`
/// applied for the life of this object, then puts the set before back.
class ScopedServicesChange
{
public:
    explicit ScopedServicesChange(const std::function<void(CoreServices&)>& edit)
        : m_scope(edited(edit))
    {
    }

private:
    static CoreServices edited(const std::function<void(CoreServices&)>& edit)
    {
        CoreServices services = CoreServices::current();
        edit(services);
        return services;
    }

    CoreServices::Scope m_scope;
};
