#include "tests/support/TestPaths.h"

namespace testpaths {

QString screenshotDir()
{
    return QStringLiteral(KORVINAX_SCREENSHOT_DIR);
}

QString fixturesDir()
{
    return QStringLiteral(KORVINAX_FIXTURES_DIR);
}

} // namespace testpaths
