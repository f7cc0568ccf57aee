/*
 * Three folders come from macros fixed when this code is compiled; besideTestProgram asks at run
 * time and needs a QCoreApplication object first.
 */
#include "tests/support/TestPaths.h"

#include <QtCore/QCoreApplication>

namespace testpaths {

QString screenshotDir()
{
    return QStringLiteral(KORVINAX_SCREENSHOT_DIR);
}

QString fixturesDir()
{
    return QStringLiteral(KORVINAX_FIXTURES_DIR);
}

QString sourceDir()
{
    return QStringLiteral(KORVINAX_SOURCE_DIR);
}

QString besideTestProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

} // namespace testpaths
