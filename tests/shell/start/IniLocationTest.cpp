#include "shell/start/IniLocation.h"

#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

class IniLocationTest : public CoreServicesFixture
{
protected:
    TempTree m_tree;
};

struct OrtFall
{
    const char* name;
    std::function<void(TempTree&)> vorher; // lays out the folders
    IniLocation::Inputs inputs; // relative paths are taken inside the test's folder
    const char* iniDatei; // expected, relative to the test's folder; "" none
    const char* iniFolder;
    const char* fehlerOrdner;
};

QString imBaum(const TempTree& tree, const QString& path)
{
    return path.isEmpty() || path.startsWith(u'/') || path.startsWith(u'~') ? path : tree.file(path);
}

TEST_F(IniLocationTest, LocationTable)
{
    const auto nichts = [](TempTree&) {};
    const auto eingaben = [](bool portable, const char* portabel, const char* xdg, const char* home) {
        IniLocation::Inputs e;
        e.portableMode = portable;
        e.portableFolder = QString::fromUtf8(portabel);
        e.xdgConfigHome = QString::fromUtf8(xdg);
        e.home = QString::fromUtf8(home);
        e.programFile = u"/opt/korvinax/bin/korvinax"_s;
        return e;
    };
    const std::vector<OrtFall> faelle = {
        { "XDG_CONFIG_HOME", nichts, eingaben(false, "", "conf", "home"), "conf/Korvinax/Korvinax.ini",
            "conf/Korvinax", "" },
        { "XDG_CONFIG_HOME with a trailing slash", nichts, eingaben(false, "", "conf/", "home"),
            "conf/Korvinax/Korvinax.ini", "conf/Korvinax", "" },
        { "no XDG_CONFIG_HOME: home's .config", nichts, eingaben(false, "", "", "home"),
            "home/.config/Korvinax/Korvinax.ini", "home/.config/Korvinax", "" },
        { "a relative XDG_CONFIG_HOME is ignored", nichts, eingaben(false, "", "~relativ", "home"),
            "home/.config/Korvinax/Korvinax.ini", "home/.config/Korvinax", "" },
        { "existing INI", [](TempTree& t) { t.write(u"conf/Korvinax/Korvinax.ini"_s, "[Allgemein]\r\n"); },
            eingaben(false, "", "conf", "home"), "conf/Korvinax/Korvinax.ini", "conf/Korvinax", "" },
        { "a file where the folder should be",
            [](TempTree& t) { t.write(u"conf/Korvinax"_s, "kein Ordner"); },
            eingaben(false, "", "conf", "home"), "", "", "conf/Korvinax" },
        { "no home and no XDG_CONFIG_HOME", nichts, eingaben(false, "", "", ""), "", "", "" },
        // Portable mode: the folder of U3_APP_DATA_PATH, the INI named after the program.
        { "portable", [](TempTree& t) { t.mkdir(u"stick"_s); }, eingaben(true, "stick", "conf", "home"),
            "stick/korvinax.ini", "", "" },
        { "portable creates its own folder", nichts, eingaben(true, "stick", "conf", "home"),
            "stick/korvinax.ini", "", "" },
        { "portable takes the Windows program's INI",
            [](TempTree& t) { t.write(u"stick/Korvinax.ini"_s, "[Allgemein]\r\n"); },
            eingaben(true, "stick", "conf", "home"), "stick/Korvinax.ini", "", "" },
        { "portable without its folder's parent falls back", nichts,
            eingaben(true, "fehlt/stick", "conf", "home"), "conf/Korvinax/Korvinax.ini", "conf/Korvinax",
            "" },
        { "portable with an empty folder falls back", nichts, eingaben(true, "", "conf", "home"),
            "conf/Korvinax/Korvinax.ini", "conf/Korvinax", "" },
    };
    for (const OrtFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempTree tree;
        fall.vorher(tree);
        IniLocation::Inputs e = fall.inputs;
        e.portableFolder = imBaum(tree, e.portableFolder);
        e.xdgConfigHome = imBaum(tree, e.xdgConfigHome);
        e.home = imBaum(tree, e.home);
        const QByteArray vorherIni
            = *fall.iniDatei ? TempTree::read(tree.file(QString::fromUtf8(fall.iniDatei))) : QByteArray();

        const IniLocation::Result result = IniLocation::choose(e);
        const auto erwartet = [&tree](const char* relativ) {
            return *relativ ? tree.file(QString::fromUtf8(relativ)) : QString();
        };
        EXPECT_EQ(utf8(result.iniFile), utf8(erwartet(fall.iniDatei)));
        EXPECT_EQ(utf8(result.iniFolder), utf8(erwartet(fall.iniFolder)));
        EXPECT_EQ(utf8(result.failedFolder), utf8(erwartet(fall.fehlerOrdner)));
        if (!result.iniFile.isEmpty()) {
            // The folder exists; the INI is never created or changed by the choice.
            EXPECT_TRUE(QFileInfo(QFileInfo(result.iniFile).path()).isDir());
            EXPECT_EQ(TempTree::read(result.iniFile), vorherIni);
            EXPECT_EQ(QFileInfo::exists(result.iniFile), !vorherIni.isEmpty());
        }
    }
}

TEST_F(IniLocationTest, InputsComeFromTheEnvironment)
{
    struct Env
    {
        const char* name;
        std::optional<QByteArray> old;
        explicit Env(const char* n)
            : name(n)
        {
            if (qEnvironmentVariableIsSet(n))
                old = qgetenv(n);
        }
        ~Env()
        {
            if (old)
                qputenv(name, *old);
            else
                qunsetenv(name);
        }
    };
    const Env xdg("XDG_CONFIG_HOME");
    const Env u3("U3_APP_DATA_PATH");

    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tree.path()));
    qunsetenv("U3_APP_DATA_PATH");
    IniLocation::Inputs e = IniLocation::fromEnvironment();
    EXPECT_FALSE(e.portableMode);
    EXPECT_EQ(utf8(e.xdgConfigHome), utf8(m_tree.path()));
    EXPECT_FALSE(e.home.isEmpty());
    EXPECT_FALSE(e.programFile.isEmpty());

    // Set but empty is portable mode all the same (the Windows program tested only presence).
    qputenv("U3_APP_DATA_PATH", QByteArray());
    e = IniLocation::fromEnvironment();
    EXPECT_TRUE(e.portableMode);
    EXPECT_TRUE(e.portableFolder.isEmpty());
}

} // namespace
