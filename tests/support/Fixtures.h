#pragma once
// Sample files that lie outside the clone (../shared/fixtures, testpaths::fixturesDir()).
//
// On a developer's machine a missing sample folder skips the tests that need it. CTest counts a
// skip as a pass, so under CI (the environment has CI=true) a missing sample fails the test
// instead: CI must never go green without having read the samples.

#include <QtCore/QByteArray>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <gtest/gtest.h>

namespace fixtures {

/// True when missing samples must fail rather than skip (CI=true).
inline bool samplesRequired()
{
    return qgetenv("CI") == "true";
}

} // namespace fixtures

/// Use in a test body or SetUp: when `path` (a QString) does not exist, the test is skipped, or
/// fails under CI=true; either way it returns at once.
#define KORVINAX_REQUIRE_SAMPLE(path)                                                                        \
    do {                                                                                                     \
        const QString korvinaxSample_ = (path);                                                              \
        if (!QFileInfo::exists(korvinaxSample_)) {                                                           \
            if (::fixtures::samplesRequired())                                                               \
                FAIL() << "sample missing (CI=true requires it): " << qPrintable(korvinaxSample_)            \
                       << " (shared/fixtures must lie beside the clone)";                                    \
            GTEST_SKIP() << "sample not found: " << qPrintable(korvinaxSample_)                              \
                         << " (shared/fixtures must lie beside the clone)";                                  \
        }                                                                                                    \
    } while (false)
