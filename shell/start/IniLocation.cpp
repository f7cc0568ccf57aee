/*
 * Settles the path of the program INI from a set of inputs, trying the portable folder, then the
 * XDG folder, then the home folder. The process's environment is read apart from the decision,
 * which works on its inputs and the disk.
 */
#include "shell/start/IniLocation.h"

#include "core/util/UtilPfad.h"
#include "core/util/UtilUmgebung.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

IniLocation::Result IniLocation::choose(const Inputs& inputs)
{
    Result result;
    if (inputs.portableMode) {
        const QString portable = CUtilUmgebung::MakeProfilePath(inputs.portableFolder, inputs.programFile);
        if (!portable.isEmpty()) {
            result.iniFile = portable;
            return result;
        }
    }

    QString base;
    if (!inputs.xdgConfigHome.isEmpty() && QDir::isAbsolutePath(inputs.xdgConfigHome))
        base = inputs.xdgConfigHome;
    else if (!inputs.home.isEmpty() && QDir::isAbsolutePath(inputs.home))
        base = inputs.home + u"/.config"_s;
    if (base.isEmpty())
        return result;

    // cleanPath folds the doubled slash of a base that ends in one: "/cfg/" gives "/cfg/Korvinax".
    const QString folder = QDir::cleanPath(base + u"/Korvinax"_s);
    const QString file = folder + u"/Korvinax.ini"_s;
    // An INI already there is taken without calling CreatePath; otherwise only a return of 1
    // counts as success.
    if (QFileInfo(file).isFile() || CUtilPfad::CreatePath(folder) == 1) {
        result.iniFile = file;
        result.iniFolder = folder;
    } else {
        result.failedFolder = folder;
    }
    return result;
}

IniLocation::Inputs IniLocation::fromEnvironment()
{
    Inputs inputs;
    // True for a variable set to an empty value too, so portableFolder can be empty in portable
    // mode.
    inputs.portableMode = qEnvironmentVariableIsSet("U3_APP_DATA_PATH");
    inputs.portableFolder = qEnvironmentVariable("U3_APP_DATA_PATH");
    inputs.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    inputs.home = QDir::homePath();
    inputs.programFile = QCoreApplication::applicationFilePath();
    return inputs;
}
