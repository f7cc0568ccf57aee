#pragma once
// Folders of the build and of the samples beside the clone, for the test programs.
//
// They are compiled into this one small file only: every other test source stays free of
// absolute paths, so a fresh clone's build finds the test objects in the compiler cache.

#include <QtCore/QString>

namespace testpaths {

/// The build tree's screenshots folder, where widget tests save what a user sees.
QString screenshotDir();
/// The samples that lie beside the clone (../shared/fixtures).
QString fixturesDir();
/// The clone's own folder (the source tree).
QString sourceDir();
/// A program built into the folder of the running test program (a fake helper the test starts).
QString besideTestProgram(const QString& name);

} // namespace testpaths
