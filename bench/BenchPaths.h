#pragma once
// Folders of the samples beside the clone and of the inputs a benchmark makes once and keeps in
// the build tree. Compiled into bench/BenchPaths.cpp only, so that no other benchmark source
// carries an absolute path.

#include <QtCore/QString>

namespace benchpaths {

/// The samples beside the clone (../shared/fixtures).
QString fixturesDir();
/// The build tree's folder for inputs made once and kept (bench-cache).
QString cacheDir();

} // namespace benchpaths
