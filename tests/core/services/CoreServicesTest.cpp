/*
 * Checks how the current set of services is installed, changed and restored, and what its readers
 * see meanwhile. A Scope makes a copy of a given set current, change() replaces it by an altered
 * copy, and the end of the scope brings the previous set back. The tests look at the outcome
 * through CoreServices::current() and through functions that depend on it, such as Rueckmeldung()
 * and CIniFile::ProgramProfile(). Listeners and readers on other threads are covered as well.
 */
#include "core/services/CoreServices.h"
#include "core/services/ProcessSettings.h"
#include "core/services/StartOptions.h"
#include "core/services/UiServices.h"

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/record/BildServices.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Global because the listener is a plain function without state of its own. The test clears it
// first, so that it holds only the intervals of its own scopes.
std::vector<int> g_gehoert;
void merkeIntervall(const CoreServices& now)
{
    g_gehoert.push_back(now.settings.progressInterval);
}

CoreServices mitIntervall(int ms)
{
    CoreServices s;
    s.settings.progressInterval = ms;
    return s;
}

TEST(CoreServices, OutsideEveryScopeTheEmptySetIsCurrent)
{
    const CoreServices& s = CoreServices::current();
    EXPECT_EQ(s.ui.feedback, nullptr);
    EXPECT_EQ(s.document.programProfile, nullptr);
    EXPECT_EQ(s.settings.progressInterval, 1000);
    EXPECT_FALSE(s.settings.thumbnailBudget.has_value());
    // Although the feedback pointer is null, a usable object comes back, and the same one on each
    // call.
    EXPECT_EQ(&Rueckmeldung(), &Rueckmeldung()) << "the silent defaults";
    EXPECT_EQ(CIniFile::ProgramProfile(), nullptr);
}

TEST(CoreServices, ScopesInstallACopyAndRestoreThePreviousSetInOrder)
{
    RecordingFeedback aussenFake;
    RecordingFeedback innenFake;
    TempTree tree;
    PrivateProfile ini(tree.file(QStringLiteral("Korvinax.ini")));
    {
        CoreServices aussen;
        aussen.ui.feedback = &aussenFake;
        aussen.document.programProfile = &ini;
        CoreServices::Scope aussenScope(aussen);
        aussen.ui.feedback = nullptr; // the scope keeps its own copy
        EXPECT_EQ(&Rueckmeldung(), &aussenFake);
        EXPECT_EQ(CIniFile::ProgramProfile(), &ini);
        {
            // Starts from the current set, so the INI of the outer scope carries over. A fresh
            // CoreServices would hide it behind a null pointer.
            CoreServices innen = CoreServices::current();
            innen.ui.feedback = &innenFake;
            innen.start.commandLineReadOnly = true;
            CoreServices::Scope innenScope(innen);
            EXPECT_EQ(&Rueckmeldung(), &innenFake);
            EXPECT_EQ(CIniFile::ProgramProfile(), &ini) << "taken over from the outer set";
            EXPECT_TRUE(CKuvo::IsKommandozeileReadOnly());
        }
        EXPECT_EQ(&Rueckmeldung(), &aussenFake);
        EXPECT_FALSE(CKuvo::IsKommandozeileReadOnly());
    }
    EXPECT_EQ(UiServices::current().feedback, nullptr);
    EXPECT_EQ(CIniFile::ProgramProfile(), nullptr);
}

TEST(CoreServices, ChangeInstallsAChangedCopyUntilTheScopeEnds)
{
    CoreServices::Scope scope(mitIntervall(5));
    // Taken before the change on purpose: change() must not write into this set, because a reader
    // may still be holding it.
    const CoreServices* vorher = &CoreServices::current();
    scope.change([](CoreServices& s) { s.start.shiftAtStart = true; });
    EXPECT_EQ(ProcessSettings::current().progressInterval, 5);
    EXPECT_TRUE(StartOptions::current().shiftAtStart);
    EXPECT_EQ(&scope.services(), &CoreServices::current());
    // The set a reader took before stays alive and unchanged.
    EXPECT_FALSE(vorher->start.shiftAtStart);
    EXPECT_EQ(vorher->settings.progressInterval, 5);
}

TEST(CoreServices, ListenersHearEveryInstallChangeAndRestore)
{
    g_gehoert.clear();
    CoreServices::addListener(&merkeIntervall);
    CoreServices::addListener(&merkeIntervall); // kept once
    {
        CoreServices::Scope aussen(mitIntervall(1));
        {
            CoreServices::Scope innen(mitIntervall(2));
            innen.change([](CoreServices& s) { s.settings.progressInterval = 3; });
        }
    }
    // 1 and 2 are the two installs and 3 is the change. The end of the inner scope reports the
    // outer 1 again, and the end of the outer scope reports 1000, the default of the empty set.
    // Each value appears once although the listener was added twice.
    EXPECT_EQ(g_gehoert, (std::vector<int> { 1, 2, 3, 1, 1000 }));
}

TEST(CoreServices, ReadersOnOtherThreadsSeeAWholeSet)
{
    // Workers read while the main thread changes the set: each read sees one of the sets
    // (interval and budget are changed together), never a mixture or a freed one.
    CoreServices start = mitIntervall(0);
    // Interval and budget must be equal from the first set on, since the readers count every
    // difference as a mixture. A set without a budget would count too, as value_or(-1) equals no
    // interval used here.
    start.settings.thumbnailBudget = 0;
    CoreServices::Scope scope(start);
    std::atomic<bool> fertig { false };
    std::atomic<int> gemischt { 0 };
    std::vector<std::thread> leser;
    for (int t = 0; t < 3; ++t) {
        leser.emplace_back([&] {
            while (!fertig.load()) {
                const CoreServices& s = CoreServices::current();
                if (s.settings.thumbnailBudget.value_or(-1) != s.settings.progressInterval)
                    ++gemischt;
            }
        });
    }
    for (int i = 1; i <= 2000; ++i)
        scope.change([i](CoreServices& s) {
            s.settings.progressInterval = i;
            s.settings.thumbnailBudget = i;
        });
    // The readers loop until they see this flag. They are joined before the count is read and
    // before the locals they hold by reference go away.
    fertig = true;
    for (auto& t : leser)
        t.join();
    EXPECT_EQ(gemischt.load(), 0);
}

// The fixture: a test starts with the empty set and its changes end with it.
class CoreServicesFixtureTest : public CoreServicesFixture
{
};

TEST_F(CoreServicesFixtureTest, StartsEmptyAndChangesTakeEffectAtOnce)
{
    EXPECT_EQ(UiServices::current().feedback, nullptr);
    EXPECT_EQ(&services(), &CoreServices::current());
    RecordingFeedback fake;
    changeServices([&](CoreServices& s) { s.ui.feedback = &fake; });
    Rueckmeldung().ShowFehler(QStringLiteral("x"));
    EXPECT_EQ(fake.meldungen, QStringList { QStringLiteral("1:x") });
    // Touches a different member, to show that the feedback set by the earlier change survives.
    changeServices([](CoreServices& s) { s.document.pictureDocument = nullptr; });
    EXPECT_EQ(UiServices::current().feedback, &fake) << "a change keeps the other members";
}

} // namespace
