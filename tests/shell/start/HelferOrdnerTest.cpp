/*
 * Checks how HelferOrdner chooses, opens and fills a private folder. The choice is tested first
 * with plain values, then through the environment and a real mount. After that, real folders,
 * links and files in a temporary tree show what Oeffne accepts and that a refused folder is not
 * written to. The last test covers creating and removing entries, which needs a successful Oeffne
 * first. Checks that need the right to mount or the root user are left out where it is missing.
 */
#include "platform/files/HelferOrdner.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link is reported as itself and not as its target. The result includes the file
// type, hence the mask 07777 at the callers. A missing path gives 0, which matches none of the
// expected modes.
mode_t modeOf(const QString& path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

} // namespace

TEST(HelferOrdner, ChoosesTheRuntimeFolderElseTheCacheFolder)
{
    // The usable flag is given by the table, so these paths need not exist. A cache folder with a
    // trailing slash still gives a single slash before "korvinax", and a relative one gives no
    // path at all.
    const struct
    {
        const char* what;
        QString xdg;
        bool usable;
        QString cache;
        QString expected;
    } cases[] = {
        { "runtime folder", "/run/user/1000", true, "/home/a/.cache", "/run/user/1000/korvinax" },
        { "runtime folder refused", "/run/user/1000", false, "/home/a/.cache", "/home/a/.cache/korvinax" },
        { "no runtime folder", "", false, "/home/a/.cache/", "/home/a/.cache/korvinax" },
        { "relative cache folder", "", false, "cache", "" },
        { "nothing known", "", false, "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelferOrdner::WaehlePfad(c.xdg, c.usable, c.cache), c.expected) << c.what;
}

TEST(HelferOrdner, PassesOverARuntimeFolderWhereNoProgramMayRun)
{
    TempTree tree;
    const QString laufzeit = tree.mkdir(QStringLiteral("laufzeit"));
    const QString cache = tree.mkdir(QStringLiteral("cache"));
    // Set explicitly, because the mode a new folder gets depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(laufzeit).constData(), 0700), 0);
    // Both variables point into the temporary tree, so Standardpfad chooses between two folders of
    // this test and not those of the user running it.
    EnvGuard xdg { "XDG_RUNTIME_DIR", QFile::encodeName(laufzeit) };
    EnvGuard xdgCache { "XDG_CACHE_HOME", QFile::encodeName(cache) };
    EXPECT_TRUE(HelferOrdner::IstAusfuehrbar(laufzeit));
    EXPECT_EQ(HelferOrdner::Standardpfad(), laufzeit + QStringLiteral("/korvinax"));

    // The same folder mounted "noexec", as some systems mount the runtime folder (needs the right
    // to mount; elsewhere the check above is all there is).
    const QByteArray ziel = QFile::encodeName(laufzeit);
    // mode=0700 gives the mounted folder the same mode as before, which leaves "noexec" as the
    // only difference. The skip comes before the unmounting object exists, so a failed mount is
    // not undone.
    if (::mount("tmpfs", ziel.constData(), "tmpfs", MS_NOEXEC, "mode=0700") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Unmounts on every way out of the test. Declared after the tree, it is destroyed before it,
    // so the mount is gone when the tree's turn comes.
    struct Aushaengen
    {
        QByteArray ziel;
        ~Aushaengen() { ::umount(ziel.constData()); }
    } aushaengen { ziel };
    EXPECT_FALSE(HelferOrdner::IstAusfuehrbar(laufzeit));
    EXPECT_EQ(HelferOrdner::Standardpfad(), cache + QStringLiteral("/korvinax"));
}

TEST(HelferOrdner, CreatesAPrivateFolderAndRefusesAnythingElseInItsPlace)
{
    TempTree tree;
    // Created with mode 0700, also below a missing parent.
    HelferOrdner neu(tree.file(QStringLiteral("cache/korvinax")));
    ASSERT_TRUE(neu.Oeffne(true)) << neu.Fehler().toStdString();
    // The mask keeps the setuid, setgid and sticky bits in the comparison and drops the file type.
    EXPECT_EQ(modeOf(neu.Pfad()) & 07777, 0700u);
    // With false, Oeffne accepts the folder that exists by now, while the missing one below is not
    // created.
    EXPECT_TRUE(neu.Oeffne(false));
    EXPECT_FALSE(HelferOrdner(tree.file(QStringLiteral("fehlt"))).Oeffne(false));

    const QString fremd = tree.mkdir(QStringLiteral("fremd"));
    const QString offen = tree.mkdir(QStringLiteral("offen"));
    ASSERT_EQ(::chmod(QFile::encodeName(offen).constData(), 0755), 0);
    const QString gruppe = tree.mkdir(QStringLiteral("gruppe"));
    ASSERT_EQ(::chmod(QFile::encodeName(gruppe).constData(), 0770), 0);
    const QString link = tree.file(QStringLiteral("link"));
    // The target is private itself, so the link can only be refused for being a link.
    ASSERT_EQ(::chmod(QFile::encodeName(fremd).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(fremd, link));
    const QString datei = tree.write(QStringLiteral("datei"), "x");

    const struct
    {
        const char* what;
        QString path;
    } refused[] = {
        { "a link to a private folder", link },
        { "a folder of mode 0755", offen },
        { "a folder of mode 0770", gruppe },
        { "a file", datei },
        { "a relative path", QStringLiteral("korvinax") },
    };
    for (const auto& c : refused) {
        HelferOrdner ordner(c.path);
        EXPECT_FALSE(ordner.Oeffne(true)) << c.what;
        // After a refused Oeffne the object must stay unusable: no descriptor and no subfolder
        // name.
        EXPECT_EQ(ordner.ErzeugeDatei(QStringLiteral("Wendrasil"), 0700), -1) << c.what;
        EXPECT_TRUE(ordner.ErzeugeUnterordner(QStringLiteral("Holvenar-")).isEmpty()) << c.what;
    }
    // Nothing was written through the link or into the refused folders.
    EXPECT_TRUE(QDir(fremd).isEmpty());
    EXPECT_TRUE(QDir(offen).isEmpty());
    // Refusing a folder does not tighten its mode to 0700 either.
    EXPECT_EQ(modeOf(offen) & 07777, 0755u);

    // Only root may give a folder away. Its mode is 0700, so the owner is the one thing wrong with
    // it.
    if (::geteuid() == 0) {
        // A folder of another user in the place of ours.
        const QString anderer = tree.mkdir(QStringLiteral("anderer"));
        ASSERT_EQ(::chmod(QFile::encodeName(anderer).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(anderer).constData(), 65534, 65534), 0);
        EXPECT_FALSE(HelferOrdner(anderer).Oeffne(true));
    }
}

TEST(HelferOrdner, CreatesFilesExclusivelyAndNeverThroughALink)
{
    TempTree tree;
    HelferOrdner ordner(tree.file(QStringLiteral("korvinax")));
    ASSERT_TRUE(ordner.Oeffne(true));
    const QString ziel = tree.write(QStringLiteral("ziel"), "bleibt");
    // The link occupies the very name that is to be created and points to a file outside the
    // folder.
    ASSERT_TRUE(QFile::link(ziel, ordner.Pfad() + QStringLiteral("/Wendrasil.ini")));

    EXPECT_EQ(ordner.ErzeugeDatei(QStringLiteral("Wendrasil.ini"), 0600), -1);
    EXPECT_EQ(TempTree::read(ziel), "bleibt");
    const int fd = ordner.ErzeugeDatei(QStringLiteral("Wendrasil"), 0700);
    // The descriptor belongs to the caller, who has to close it.
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(modeOf(ordner.Pfad() + QStringLiteral("/Wendrasil")) & 07777, 0700u);
    EXPECT_EQ(ordner.ErzeugeDatei(QStringLiteral("Wendrasil"), 0700), -1); // exists
    // A name must be a plain entry of the folder: a path leading out of it, the parent and an
    // empty name are refused.
    for (const QString& name : { QStringLiteral("../x"), QStringLiteral(".."), QString() })
        EXPECT_EQ(ordner.ErzeugeDatei(name, 0600), -1) << name.toStdString();

    // Removing: the link goes, its target stays; a regular file counts as one.
    EXPECT_EQ(ordner.EntferneEintrag(QStringLiteral("Wendrasil.ini")), 0);
    EXPECT_EQ(TempTree::read(ziel), "bleibt");
    EXPECT_EQ(ordner.EntferneEintrag(QStringLiteral("Wendrasil")), 1);
    EXPECT_EQ(ordner.EntferneEintrag(QStringLiteral("Wendrasil")), 0);
    const QString unter = ordner.ErzeugeUnterordner(QStringLiteral("Holvenar-"));
    ASSERT_FALSE(unter.isEmpty());
    // The name is taken from the returned path, as the argument above need not be the full name.
    EXPECT_EQ(ordner.EntferneEintrag(QFileInfo(unter).fileName()), -1); // folders are not removed
    EXPECT_TRUE(QFileInfo(unter).isDir());
}
