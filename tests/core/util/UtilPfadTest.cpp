/*
 * Exercises the path and file helpers of CUtilPfad against real files in a temporary tree, from
 * splitting path text to deleting, searching and copying whole folders. Each test builds its own
 * tree, calls a helper and compares the return code, the files left behind and the messages sent.
 * Messages are caught by fakes: PfadRueckmeldung installs itself as the feedback service for its
 * lifetime, while FakeMelder and FakeKopierMelder are handed to the helper by pointer. Some tests
 * change process-wide state, namely the working folder, HOME, XDG_DATA_HOME or mode bits, and put
 * it back before their tree goes.
 */
#include "core/util/UtilPfad.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/SettingsKeys.h"

#include "core/Util.h"
#include "core/diag/MyWaitCursor.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Takes the list by value, so the caller's list keeps its own order.
QStringList sorted(QStringList list)
{
    // The default sort compares case-sensitively, so upper case comes before lower case; expected
    // lists compared with the result must be written in that order.
    list.sort();
    return list;
}

// Relative paths below `root` of the absolute paths in `paths`, sorted.
QStringList relative(const QStringList& paths, const QString& root)
{
    QStringList result;
    // The prefix ends in a separator, so a sibling such as "/t/db2/x" does not count as lying
    // below "/t/db". The root written with its separator becomes an empty string.
    const QString prefix = CUtilPfad::AddSeparator(root);
    // A path outside the root keeps its full text behind a marker instead of being cut or dropped,
    // so a stray result makes the comparison fail and shows where it came from.
    for (const QString& p : paths)
        result.append(p.startsWith(prefix) ? p.mid(prefix.size()) : u"<outside>"_s + p);
    return sorted(result);
}

// The target need not exist, which is how the tests make dangling links. The "::" picks the system
// call, as this function hides it by name. A failed ASSERT leaves only this helper; the calling
// test runs on.
void symlink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// Sets exactly these bits, as chmod ignores the umask. A folder made read-only has to get its
// write bit back before the tree is removed, or its contents cannot be deleted.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Records what the helpers tell the user (installed while it lives); answers questions
// from a queue, keeps system errors apart and forgets Esc when reset.
class PfadRueckmeldung : public RecordingFeedback
{
public:
    // Counts the calls as well as clearing the flag, so a test can prove that an Esc left over
    // from earlier was dropped.
    void ResetAbbruch() override
    {
        abbruch = false;
        ++resets;
    }

    int resets = 0;
    QList<int> systemErrors;
    QStringList errors;
    QStringList questions;
    QList<Antwort> answers;

protected:
    void showSystemError(int err) override { systemErrors.append(err); }
    int showMessageBox(int art, const QString& text) override
    {
        // Every box other than yes/no/cancel is taken as an error message and acknowledged with
        // OK; it uses up no queued answer.
        if (art != ART_JA_NEIN_ABBRECHEN) {
            errors.append(text);
            return IDOK;
        }
        questions.append(text);
        // With the queue empty the answer is cancel, so a question the test did not expect stops
        // the helper instead of letting it delete something.
        const Antwort a = answers.isEmpty() ? Abbrechen : answers.takeFirst();
        return a == Ja ? IDYES : a == Nein ? IDNO : IDCANCEL;
    }

private:
    // Declared last on purpose: the lists above exist before the object is installed as the
    // feedback service, and they are still alive when the installation is undone.
    ScopedServicesChange m_installiert { [this](CoreServices& s) { s.ui.feedback = this; } };
};

// ---- Split path -----------------------------------------------------------------------------

struct SplitCase
{
    // The expected parts keep their punctuation: the drive its colon, the folder its closing
    // separator, the extension its dot. Joined in this order they must give the path again.
    QString path, drive, dir, fname, ext;
};

// Splitting is pure text work and needs no existing file. The name begins after the last separator
// and the extension at the last dot of the name, so "a.b.jpg" gives "a.b" and ".jpg", while the
// dot in "/x.d/file" belongs to the folder.
TEST(UtilPfadSplit, SplitsLinuxAndStoredWindowsPaths)
{
    // 302 characters with both slashes, so a fixed-size buffer for the folder part would show up
    // as a shortened result.
    const QString longDir = u"/"_s + QString(300, u'd') + u"/"_s;
    // The start of the path decides how a backslash is read: after a leading "/" it is part of the
    // name, while in "\Fotos/mixed\a.png" both kinds of slash separate. A name that begins with
    // its only dot, such as ".hidden", is all extension and has an empty name part.
    const SplitCase cases[] = {
        { u"/home/u/Bilder/a.b.jpg"_s, {}, u"/home/u/Bilder/"_s, u"a.b"_s, u".jpg"_s },
        { u"a.jpg"_s, {}, {}, u"a"_s, u".jpg"_s },
        { u"name"_s, {}, {}, u"name"_s, {} },
        { u"/x/y/"_s, {}, u"/x/y/"_s, {}, {} },
        { u"/x.d/file"_s, {}, u"/x.d/"_s, u"file"_s, {} },
        { u"/p/.hidden"_s, {}, u"/p/"_s, {}, u".hidden"_s },
        { u"sub/x.jpg"_s, {}, u"sub/"_s, u"x"_s, u".jpg"_s },
        { u"/"_s, {}, u"/"_s, {}, {} },
        { {}, {}, {}, {}, {} },
        // A backslash is an ordinary character in a Linux name.
        { u"/home/u/back\\slash.jpg"_s, {}, u"/home/u/"_s, u"back\\slash"_s, u".jpg"_s },
        // Windows paths kept in old data are split as text.
        { u"C:\\Bilder\\a.b.jpg"_s, u"C:"_s, u"\\Bilder\\"_s, u"a.b"_s, u".jpg"_s },
        { u"d:x.tif"_s, u"d:"_s, {}, u"x"_s, u".tif"_s },
        { u"\\\\server\\share\\a.jpg"_s, {}, u"\\\\server\\share\\"_s, u"a"_s, u".jpg"_s },
        { u"\\Fotos/mixed\\a.png"_s, {}, u"\\Fotos/mixed\\"_s, u"a"_s, u".png"_s },
        // Nothing is cut at the Windows limits.
        { longDir + u"f.jpg"_s, {}, longDir, u"f"_s, u".jpg"_s },
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CUtil split; // callers reach the members through CUtil
        split.SplitPath(c.path);
        EXPECT_EQ(split.m_strDrive, c.drive);
        EXPECT_EQ(split.m_strDir, c.dir);
        EXPECT_EQ(split.m_strFname, c.fname);
        EXPECT_EQ(split.m_strExt, c.ext);
        // The static shortcut has to agree with the split members, since callers may use either.
        EXPECT_EQ(CUtil::GetDriveAndDir(c.path), c.drive + c.dir);
        // Guards against lost or doubled characters: the four parts joined must be the input, for
        // the empty path too.
        EXPECT_EQ(split.m_strDrive + split.m_strDir + split.m_strFname + split.m_strExt, c.path);
    }
}

// The base supplies only its drive and folder; a file name in it is ignored, so "/db/info.txt" and
// "../y/x.jpg" give "/db/../y/x.jpg", with ".." left unresolved. A path that starts with a
// separator takes just the drive from a Windows base: "\x.jpg" on "D:\db\" becomes "D:\x.jpg".
TEST(UtilPfadSplit, MakeAbsolutPathAgainstLinuxAndWindowsBases)
{
    struct Case
    {
        QString base, path, expected;
    };
    const Case cases[] = {
        { u"/db/"_s, u"sub/x.jpg"_s, u"/db/sub/x.jpg"_s },
        { u"/db/"_s, u"/x.jpg"_s, u"/x.jpg"_s },
        { u"/db/"_s, u"x.jpg"_s, u"/db/x.jpg"_s },
        { u"/db/info.txt"_s, u"../y/x.jpg"_s, u"/db/../y/x.jpg"_s },
        { u"D:\\db\\"_s, u"sub\\x.jpg"_s, u"D:\\db\\sub\\x.jpg"_s },
        { u"D:\\db\\"_s, u"\\x.jpg"_s, u"D:\\x.jpg"_s },
        { u"D:\\db\\"_s, u"x.jpg"_s, u"D:\\db\\x.jpg"_s },
        { u"D:\\db\\"_s, u"E:\\y\\z.jpg"_s, u"E:\\y\\z.jpg"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.base + u" + "_s + c.path).toStdString());
        CUtilPfad base;
        // The base must be split before the call, because MakeAbsolutPath receives the finished
        // parts. A folder used as base needs its closing separator, otherwise its last part would
        // count as a file name.
        base.SplitPath(c.base);
        EXPECT_EQ(CUtilPfad::MakeAbsolutPath(c.path, base), c.expected);
    }
}

// ---- Files and folders ----------------------------------------------------------------------

TEST(UtilPfadFiles, FileExistsTellsFileFolderAndNothingApart)
{
    TempTree tree;
    const QString file = tree.write(u"a.jpg"_s, "x");
    const QString folder = tree.mkdir(u"sub"_s);
    // The link target is never created: such a link is expected to count as an existing file,
    // although opening it would fail.
    symlink(tree.file(u"gone"_s), tree.file(u"dangling"_s));
    symlink(folder, tree.file(u"folderlink"_s));
    struct Case
    {
        QString path;
        // FileExists has three answers: 1 for a file, -1 for a folder and 0 for nothing. Testing
        // it for plain truth would therefore accept folders too.
        int exists, isDirectory;
    };
    // A closing separator asks for a folder, so it is accepted after a folder but turns an
    // existing file into "nothing". Links to folders are followed and count as folders.
    const Case cases[] = {
        { file, 1, 0 },
        { folder, -1, 1 },
        { folder + u"/"_s, -1, 1 },
        { tree.file(u"none"_s), 0, 0 },
        { file + u"/"_s, 0, 0 },
        { tree.file(u"dangling"_s), 1, 0 },
        { tree.file(u"folderlink"_s), -1, 1 },
        { u"/"_s, -1, 1 },
        { {}, 0, 0 },
        { u"C:\\Windows"_s, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(CUtilPfad::FileExists(c.path), c.exists);
        EXPECT_EQ(CUtilPfad::IsDirectory(c.path), c.isDirectory);
    }
}

TEST(UtilPfadFiles, CreatePathMakesMissingParentsAndRefusesFiles)
{
    TempTree tree;
    // Returns 1 when the folder exists afterwards, whether it was made now or was there before,
    // and 0 when it could not be made.
    EXPECT_EQ(CUtilPfad::CreatePath(tree.file(u"a/b/c/"_s)), 1);
    EXPECT_EQ(CUtilPfad::FileExists(tree.file(u"a/b/c"_s)), -1);
    EXPECT_EQ(CUtilPfad::CreatePath(tree.file(u"a/b"_s)), 1) << "an existing folder";
    EXPECT_EQ(CUtilPfad::CreatePath(u"/"_s), 1);

    tree.write(u"file"_s, "x");
    EXPECT_EQ(CUtilPfad::CreatePath(tree.file(u"file"_s)), 0);
    // A file in the middle of the path blocks the creation, and the file must not be replaced by a
    // folder.
    EXPECT_EQ(CUtilPfad::CreatePath(tree.file(u"file/below/"_s)), 0);
    EXPECT_EQ(CUtilPfad::FileExists(tree.file(u"file/below"_s)), 0);

    // A Windows path must not turn into oddly named folders in the current folder.
    const QString before = QDir::currentPath();
    // Without a leading slash a Windows path is relative on Linux, so a folder made by mistake
    // would land in the working folder. Moving into the tree makes it countable there.
    ASSERT_TRUE(QDir::setCurrent(tree.path()));
    EXPECT_EQ(CUtilPfad::CreatePath(u"D:\\Fotos\\neu\\"_s), 0);
    // The two entries are "a" and "file" from the steps above; a third would be a folder named
    // after the Windows path.
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    // The working folder belongs to the whole process, so it is set back before the tree is
    // deleted and before other tests run.
    QDir::setCurrent(before);
}

TEST(UtilPfadFiles, IsDirectoryEmptyAndFindFileNoCase)
{
    TempTree tree;
    tree.mkdir(u"leer"_s);
    const QString stored = tree.write(u"db/0001/0234.JPG"_s, "x");
    EXPECT_EQ(CUtilPfad::IsDirectoryEmpty(tree.file(u"leer"_s)), 1);
    // "db" holds no files directly, only the folder "0001", and that is enough to make it
    // non-empty.
    EXPECT_EQ(CUtilPfad::IsDirectoryEmpty(tree.file(u"db"_s)), 0);
    // A missing folder also gives 0, so a 0 does not prove that the folder holds something.
    EXPECT_EQ(CUtilPfad::IsDirectoryEmpty(tree.file(u"none"_s)), 0);

    EXPECT_EQ(CUtilPfad::FindFileNoCase(stored), stored);
    EXPECT_EQ(CUtilPfad::FindFileNoCase(tree.file(u"db/0001/0234.jpg"_s)), stored);
    // Folder names are matched without regard to case as well, and the result carries the spelling
    // found on disk, not the one asked for.
    EXPECT_EQ(CUtilPfad::FindFileNoCase(tree.file(u"DB/0001/0234.jpg"_s)), stored);
    EXPECT_EQ(CUtilPfad::FindFileNoCase(tree.file(u"db/0001/0235.jpg"_s)), QString());
    EXPECT_EQ(CUtilPfad::FindFileNoCase(tree.file(u"db/0002/0234.jpg"_s)), QString());
}

TEST(UtilPfadFiles, FindFileInProgDirTriesProgramThenCurrentFolder)
{
    TempTree tree;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tree.path()));
    // The random part keeps the name from matching a real file in the program folder, where the
    // test also writes for a moment.
    const QString name = u"korvinax-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".ini"_s;

    EXPECT_EQ(CUtilPfad::FindFileInProgDir(u"/etc/x.ini"_s), u"/etc/x.ini"_s);
    // A name that already contains a separator comes back unchanged, even though no such file
    // exists in the tree; only bare names are searched for.
    EXPECT_EQ(CUtilPfad::FindFileInProgDir(u"sub/x.ini"_s), u"sub/x.ini"_s);
    EXPECT_EQ(CUtilPfad::FindFileInProgDir(name), name) << "found nowhere: the bare name";

    tree.write(name, "x");
    // Compared with the current path as Qt reports it rather than with the tree's path, since the
    // two can differ when the temporary folder is reached through a link.
    EXPECT_EQ(CUtilPfad::FindFileInProgDir(name), QDir::currentPath() + u"/"_s + name);

    const QString inProgDir = QCoreApplication::applicationDirPath() + u"/"_s + name;
    QFile progFile(inProgDir);
    // The program folder may be write-protected; then this part is left out without failing. The
    // file of the same name still lies in the working folder, so the check proves that the program
    // folder wins.
    if (progFile.open(QIODevice::WriteOnly)) {
        progFile.close();
        EXPECT_EQ(CUtilPfad::FindFileInProgDir(name), inProgDir);
        progFile.remove();
    }
    QDir::setCurrent(before);
}

TEST(UtilPfadFiles, TempDirEndsWithSeparator)
{
    EXPECT_TRUE(CUtilPfad::GetTempDir().endsWith(u'/'));
    EXPECT_EQ(CUtilPfad::FileExists(CUtilPfad::GetTempDir()), -1);
}

TEST(UtilPfadFiles, ReadOnlyMediumFromMountAndModeBits)
{
    TempTree tree;
    const QString folder = tree.mkdir(u"ro"_s);
    EXPECT_EQ(CUtilPfad::IsReadOnlyMedium(folder), 0);
    // A path whose folders are still to be created is not reported as read-only.
    EXPECT_EQ(CUtilPfad::IsReadOnlyMedium(tree.file(u"not/yet/there"_s)), 0);
    // Removes the write bits for everyone, owner included, on a file system that is itself
    // writable, so the answer must come from the mode.
    setMode(folder, 0555);
    EXPECT_EQ(CUtilPfad::IsReadOnlyMedium(folder), 1);
    // Gives the write bit back so that the tree can be cleaned up.
    setMode(folder, 0755);

    // A file system mounted read-only, when this machine has one (a CD-ROM on a desktop).
    QFile mounts(u"/proc/self/mounts"_s);
    std::optional<QString> readOnlyMount;
    if (mounts.open(QIODevice::ReadOnly)) {
        // Each line holds device, mount point, type and options, parted by spaces; the empty piece
        // after the last line break has too few fields and is passed over.
        for (const QByteArray& line : mounts.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            // Splitting at the commas compares whole options: "ro,relatime" matches,
            // "rw,errors=remount-ro" does not.
            if (fields.size() < 4 || !fields[3].split(',').contains("ro"))
                continue;
            const QString point = QString::fromUtf8(fields[1]);
            // The kernel writes a space in a mount point as the escape "\040". Such lines are
            // passed over instead of decoded, and so are mounts that sit on a single file.
            if (!point.contains(u'\\') && QFileInfo(point).isDir()) {
                readOnlyMount = point;
                break;
            }
        }
    }
    // The checks on mode bits have run by now; skipping only records that the mount part could not
    // be tried.
    if (!readOnlyMount)
        GTEST_SKIP() << "no read-only mount on this machine";
    EXPECT_EQ(CUtilPfad::IsReadOnlyMedium(*readOnlyMount), 1) << readOnlyMount->toStdString();
}

TEST(UtilPfadFiles, FreeDiskSpaceInMegabytesAndKilobytes)
{
    TempTree tree;
    // A value the function cannot deliver as free space, so that an output it forgot to write
    // would be noticed, both here and in the failure case below.
    qint64 kb = -5;
    const qint64 mb = CUtilPfad::GetFreeDiskSpaceMB(tree.path(), &kb);
    ASSERT_GE(mb, 0);
    // Megabytes are the kilobytes divided by 1024 and rounded down: 2047 KB count as 1 MB.
    EXPECT_EQ(kb / 1024, mb);
    EXPECT_EQ(CUtilPfad::GetFreeDiskSpaceMB(tree.path()), mb);

    kb = -5;
    EXPECT_EQ(CUtilPfad::GetFreeDiskSpaceMB(tree.file(u"none"_s), &kb), -1);
    // On failure the output is set to 0, not left at its old value; the -1 result is what tells an
    // error from a full disk.
    EXPECT_EQ(kb, 0);
    EXPECT_EQ(CUtilPfad::GetFreeDiskSpaceMB(u"C:\\"_s, &kb), -1);
}

TEST(UtilPfadFiles, CopyFileReplaceOverwritesAtomicallyAndKeepsTime)
{
    TempTree tree;
    const QString source = tree.write(u"src.jpg"_s, "neu");
    // The old content is longer than the new one, so writing over it without shortening the file
    // would leave a tail behind "neu".
    const QString target = tree.write(u"out/dst.jpg"_s, "alt und laenger");
    // Both files are read-only. The target must be replaced all the same, and the copy must not
    // inherit the missing write bit.
    setMode(source, 0444);
    setMode(target, 0444);
    // A time far in the past cannot be confused with the moment of copying, and a whole second
    // survives file systems that store no fractions.
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    {
        // Qt sets a file time only through an open file, and read-only mode is all that the 0444
        // source allows. The block closes the file again before the copy.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }

    EXPECT_EQ(CUtilPfad::CopyFileReplace(source, target), 0);
    EXPECT_EQ(TempTree::read(target), "neu");
    const QFileInfo info(target);
    EXPECT_EQ(info.lastModified(), old);
    EXPECT_TRUE(info.permissions() & QFileDevice::WriteOwner) << "the copy is writable";
    // Hidden files are counted too, as a temporary may start with a dot; the one entry is dst.jpg
    // itself.
    EXPECT_EQ(QDir(tree.file(u"out"_s)).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary left";

    // Failures come back as the errno value, 0 meaning success. After each of these the earlier
    // target must be intact, which the last two checks confirm.
    EXPECT_EQ(CUtilPfad::CopyFileReplace(tree.file(u"none"_s), target), ENOENT);
    EXPECT_EQ(CUtilPfad::CopyFileReplace(source, tree.file(u"out"_s)), EISDIR);
    EXPECT_EQ(CUtilPfad::CopyFileReplace(source, tree.file(u"missing/x.jpg"_s)), ENOENT);
    EXPECT_EQ(TempTree::read(target), "neu");
    EXPECT_EQ(QDir(tree.file(u"out"_s)).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Every byte arrives whatever way the copy takes: an empty file, a file of several megabytes (more
// than one kernel or buffer round), and a source on another file system where one is mounted.
TEST(UtilPfadFiles, CopyFileReplaceCopiesEveryByte)
{
    TempTree tree;
    // The extra 17 bytes make the size no multiple of any usual block, so the last round of the
    // copy is a partial one.
    QByteArray gross(5 * 1024 * 1024 + 17, '\0');
    // The second term shifts the pattern every 4093 bytes, so neighbouring blocks of 4096 differ:
    // byte 0 is 0, while byte 4096 is 0 + 1 = 1. A repeated or swapped block would be noticed.
    for (qsizetype i = 0; i < gross.size(); ++i)
        gross[i] = char((i * 131 + i / 4093) & 0xFF);
    // Held by pointer because the folder is optional; it stays null where /dev/shm cannot be
    // written, and otherwise lives until the test ends.
    std::unique_ptr<QTemporaryDir> anderes;
    if (QFileInfo(u"/dev/shm"_s).isWritable())
        anderes = std::make_unique<QTemporaryDir>(u"/dev/shm/korvinax-kopie-XXXXXX"_s);
    struct Fall
    {
        const char* name;
        QByteArray inhalt;
        bool bAnderesDateisystem;
    };
    const Fall faelle[] = {
        { "empty", QByteArray(), false },
        { "several megabytes", gross, false },
        { "from another file system", gross, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Without the second file system the case is passed over; the other two still run.
        if (f.bAnderesDateisystem && (!anderes || !anderes->isValid()))
            continue;
        const QString source
            = f.bAnderesDateisystem ? anderes->filePath(u"quelle.jpg"_s) : tree.file(u"quelle.jpg"_s);
        QFile quelle(source);
        ASSERT_TRUE(quelle.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(quelle.write(f.inhalt), f.inhalt.size());
        // Closing flushes Qt's write buffer, otherwise the copy could read a file that is still
        // incomplete.
        quelle.close();
        // Each round starts with an old target, so the empty case proves that the old content was
        // really replaced.
        const QString target = tree.write(u"ziel/kopie.jpg"_s, "alt");
        EXPECT_EQ(CUtilPfad::CopyFileReplace(source, target), 0);
        // Compares inside EXPECT_TRUE so that a failure does not print several megabytes.
        EXPECT_TRUE(TempTree::read(target) == f.inhalt);
        EXPECT_EQ(QDir(tree.file(u"ziel"_s)).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// ---- Deleting -------------------------------------------------------------------------------

// Points the desktop trash at a private folder for the test's lifetime. HOME moves too,
// so the file and the home folder share one volume and the home trash is the one used.
class TrashInTemp
{
public:
    // The old values are fetched in the initialiser list, before the body overwrites the
    // environment.
    explicit TrashInTemp(const TempTree& tree)
        : m_home(qgetenv("HOME"))
        , m_data(qgetenv("XDG_DATA_HOME"))
        , m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        // The data folder is made beforehand, so that a trash below it can be set up; by the
        // freedesktop layout deleted files end up in its "Trash/files".
        QDir().mkpath(tree.file(u"home/.local/share"_s));
        qputenv("HOME", QFile::encodeName(tree.file(u"home"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(tree.file(u"home/.local/share"_s)));
        trashFiles = tree.file(u"home/.local/share/Trash/files"_s);
    }
    ~TrashInTemp()
    {
        qputenv("HOME", m_home);
        // An unset variable is removed again rather than set to an empty text, so the environment
        // looks as it did before.
        if (m_hadData)
            qputenv("XDG_DATA_HOME", m_data);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString trashFiles;

private:
    QByteArray m_home, m_data;
    bool m_hadData;
};

TEST(UtilPfadDelete, ToTrashAndRemovesEmptyStoreFolder)
{
    TempTree tree;
    // Declared after the tree, so it is destroyed first and the environment no longer points into
    // the tree when that is deleted.
    TrashInTemp trash(tree);
    PfadRueckmeldung ui;
    const QString db = tree.mkdir(u"db"_s);
    const QString picture = tree.write(u"db/0001/0234.jpg"_s, "bild");

    // The second argument asks for the trash instead of deleting for good; the third is the folder
    // below which emptied folders may be removed.
    EXPECT_TRUE(CUtilPfad::DeleteFileAndDirectory(picture, true, db));
    EXPECT_EQ(CUtilPfad::FileExists(picture), 0);
    EXPECT_EQ(TempTree::read(trash.trashFiles + u"/0234.jpg"_s), "bild");
    EXPECT_EQ(CUtilPfad::FileExists(tree.file(u"db/0001"_s)), 0) << "the empty store folder goes";
    EXPECT_EQ(CUtilPfad::FileExists(db), -1) << "the database folder stays";
    EXPECT_TRUE(ui.systemErrors.isEmpty());
}

// A home without ~/.local/share: the trash would be set up in the working folder ("./files",
// "./info") and the move still be reported as done. The data folder is made first; when it
// cannot be made (".local" is a file), the delete fails and the file stays where it was.
TEST(UtilPfadDelete, ToTrashWithoutADataFolderNeverFillsTheWorkingFolder)
{
    struct Fall
    {
        const char* name;
        bool bLocalIstDatei;
        bool bErwartet;
    };
    const Fall faelle[] = {
        { "no ~/.local/share: made, the home trash takes the file", false, true },
        { "~/.local is a file: no trash, the file stays", true, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TempTree tree;
        PfadRueckmeldung ui;
        const QString home = tree.mkdir(u"home"_s);
        // A plain file of that name makes it impossible to create the share folder below it.
        if (f.bLocalIstDatei)
            tree.write(u"home/.local"_s, "kein Ordner");
        // A fresh, empty folder serves as working folder, so whatever appears in it was put there
        // by the delete.
        const QString arbeit = tree.mkdir(u"arbeit"_s);
        const QString db = tree.mkdir(u"db"_s);
        const QString picture = tree.write(u"db/0001/0234.jpg"_s, "bild");
        EnvGuard homeGuard("HOME", QFile::encodeName(home));
        // With this variable absent the data folder defaults to ".local/share" below HOME, the
        // path the check further down reads.
        EnvGuard dataGuard("XDG_DATA_HOME", std::nullopt);
        const QString vorher = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(arbeit));

        const bool ok = CUtilPfad::DeleteFileAndDirectory(picture, true, db);
        // Set back straight after the call, before any check and before the tree of this round is
        // deleted.
        QDir::setCurrent(vorher);

        EXPECT_EQ(ok, f.bErwartet);
        EXPECT_EQ(
            QDir(arbeit).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
            << "nothing lands in the working folder";
        if (f.bErwartet) {
            EXPECT_EQ(CUtilPfad::FileExists(picture), 0);
            EXPECT_EQ(TempTree::read(home + u"/.local/share/Trash/files/0234.jpg"_s), "bild");
        } else {
            EXPECT_EQ(TempTree::read(picture), "bild") << "the file stays in its place";
        }
        // Holds for the refused case as well: there the false result tells the caller, not a
        // system error message.
        EXPECT_TRUE(ui.systemErrors.isEmpty());
    }
}

TEST(UtilPfadDelete, RemovesOnlyEmptyFoldersInsideTheAllowedFolder)
{
    TempTree tree;
    PfadRueckmeldung ui;
    const QString db = tree.mkdir(u"db"_s);
    const QString outside = tree.mkdir(u"user/pics"_s);
    tree.mkdir(u"elsewhere"_s);
    // By its text "db/link/x.jpg" lies inside the database, yet the folder it reaches is outside.
    // Comparing path texts alone would wrongly allow that folder to be removed.
    symlink(tree.file(u"elsewhere"_s), tree.file(u"db/link"_s));

    struct Case
    {
        const char* what;
        QString file; // written before the call unless it ends in "-missing"
        QString allowed;
        QString folder;
        bool folderStays;
    };
    // With no allowed folder given, nothing but the file is removed. A file that is already gone
    // counts as deleted, and its empty store folder is still cleared away.
    const Case cases[] = {
        { "store folder inside the database", u"db/0002/x.jpg"_s, db, u"db/0002"_s, false },
        { "linked picture in the user's folder", u"user/pics/a.jpg"_s, db, u"user/pics"_s, true },
        { "the allowed folder itself", u"db/top.jpg"_s, db, u"db"_s, true },
        { "no allowed folder", u"db/0003/x.jpg"_s, QString(), u"db/0003"_s, true },
        { "a link out of the database", u"db/link/x.jpg"_s, db, u"elsewhere"_s, true },
        { "the file is missing", u"db/0004/x.jpg-missing"_s, db, u"db/0004"_s, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tree.file(c.file);
        if (c.file.endsWith(u"-missing"_s))
            tree.mkdir(c.folder);
        else
            tree.write(c.file, "x");
        // The false asks for deleting outright, without the trash.
        EXPECT_TRUE(CUtilPfad::DeleteFileAndDirectory(path, false, c.allowed));
        EXPECT_EQ(CUtilPfad::FileExists(path), 0);
        // Translates the expectation into the codes of FileExists: -1 for a folder still there, 0
        // for one that is gone.
        EXPECT_EQ(CUtilPfad::FileExists(tree.file(c.folder)), c.folderStays ? -1 : 0);
    }
    EXPECT_EQ(CUtilPfad::FileExists(outside), -1);

    // A folder that still holds something stays.
    tree.write(u"db/0005/a.jpg"_s, "x");
    tree.write(u"db/0005/b.jpg"_s, "x");
    EXPECT_TRUE(CUtilPfad::DeleteFileAndDirectory(tree.file(u"db/0005/a.jpg"_s), false, db));
    EXPECT_EQ(CUtilPfad::FileExists(tree.file(u"db/0005/b.jpg"_s)), 1);
    EXPECT_TRUE(ui.systemErrors.isEmpty());
}

TEST(UtilPfadDelete, FailedDeleteShowsTheSystemErrorAndReportsFalse)
{
    // Root passes over permission bits, so the delete would succeed and there would be no error to
    // see.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may delete in a write-protected folder";
    TempTree tree;
    PfadRueckmeldung ui;
    const QString picture = tree.write(u"db/0001/x.jpg"_s, "x");
    // Deleting a file needs write permission on its folder, not on the file, so the bits are taken
    // from the folder.
    setMode(tree.file(u"db/0001"_s), 0555);
    EXPECT_FALSE(CUtilPfad::DeleteFileAndDirectory(picture, false, tree.file(u"db"_s)));
    EXPECT_EQ(ui.systemErrors, QList<int> { EACCES });
    EXPECT_EQ(CUtilPfad::FileExists(picture), 1);
    setMode(tree.file(u"db/0001"_s), 0755);
}

TEST(UtilPfadDelete, DeleteFolderFilesAsksPerFolder)
{
    TempTree tree;
    PfadRueckmeldung ui;
    const QString ja = tree.mkdir(u"ja"_s);
    tree.write(u"ja/a.jpg"_s);
    tree.write(u"ja/b.txt"_s);
    tree.write(u"ja/sub/c.jpg"_s);
    const QString nein = tree.mkdir(u"nein"_s);
    tree.write(u"nein/a.jpg"_s);
    const QString leer = tree.mkdir(u"leer"_s);
    const QString stop = tree.mkdir(u"stop"_s);
    tree.write(u"stop/a.jpg"_s);
    const QString after = tree.mkdir(u"after"_s);
    tree.write(u"after/a.jpg"_s);

    // Two answers for three folders: if the empty one were asked about as well, the queue would
    // run dry, the answer would be cancel and the call would return 0.
    ui.answers = { CRueckmeldung::Ja, CRueckmeldung::Nein };
    // A "no" skips one folder and still counts as a completed run; just cancelling gives 0.
    EXPECT_EQ(CUtilPfad::DeleteFolderFiles({ ja, nein, leer }), 1);
    ASSERT_EQ(ui.questions.size(), 2) << "an empty folder is not asked about";
    EXPECT_TRUE(ui.questions[0].contains(u"'"_s + ja + u"'"_s));
    // Counts the files directly in the folder, a.jpg and b.txt. The one in "sub" is neither
    // counted nor deleted.
    EXPECT_TRUE(ui.questions[0].contains(u"(Anzahl = 2)"_s));
    EXPECT_EQ(QDir(ja).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { u"sub"_s });
    EXPECT_EQ(CUtilPfad::FileExists(tree.file(u"ja/sub/c.jpg"_s)), 1);
    EXPECT_EQ(CUtilPfad::FileExists(tree.file(u"nein/a.jpg"_s)), 1);
    EXPECT_EQ(CMyWaitCursor::GetLevel(), 0);

    ui.answers = { CRueckmeldung::Abbrechen };
    EXPECT_EQ(CUtilPfad::DeleteFolderFiles({ stop, after }), 0);
    EXPECT_EQ(CUtilPfad::FileExists(tree.file(u"stop/a.jpg"_s)), 1);
    EXPECT_EQ(CUtilPfad::FileExists(tree.file(u"after/a.jpg"_s)), 1);
    // Two questions from the first call and one from this one: after cancel the folder "after" is
    // not asked about any more.
    EXPECT_EQ(ui.questions.size(), 3);
}

// ---- Search ---------------------------------------------------------------------------------

// A receiver that records the messages, answers from a rule and aborts on request.
class FakeMelder : public DateiSucheMelder
{
public:
    // Hands the rule the folder announced last, so a test can place an Esc in a chosen folder.
    // Without a rule the search is never aborted, but the poll is still counted.
    bool IsAbbruch() override
    {
        ++polls;
        return abbruch && abbruch(current);
    }
    void ShowFoundCount(qsizetype n) override { counts.append(n); }
    int Meldung(unsigned n, const DATEISUCHE_MELDUNG& m) override
    {
        numbers.append(n);
        // A message without a file name announces a folder; those with one report a hit inside it.
        // The folder is noted before the answer is worked out, so later polls see it.
        if (m.strDatei.isEmpty())
            current = m.strVerzeichnis;
        // Both lists grow with every message, so the same index in each belongs to the same
        // message.
        folders.append(m.strVerzeichnis);
        files.append(m.strDatei);
        // 0 lets the search go on and 1 ends the folder or skips it; without a rule the answer is
        // 0.
        return answer ? answer(m) : 0;
    }

    std::function<bool(const QString&)> abbruch;
    std::function<int(const DATEISUCHE_MELDUNG&)> answer;
    QString current;
    int polls = 0;
    QList<qsizetype> counts;
    QList<unsigned> numbers;
    QStringList folders, files;
};

class UtilPfadSearch : public ::testing::Test
{
protected:
    // Five files end in ".jpg" in some spelling, two of them at the top. The others are near
    // misses: "c.jpeg" and "x.pg" must not match ".JPG;", and "noext" has no extension at all.
    void SetUp() override
    {
        for (const char* name : { "a.jpg", "b.JPG", "c.jpeg", "noext", "x.pg", "d.Png", "sub/e.jpg",
                 "sub/deep/f.Jpg", "sub/g.txt", "other/h.jpg" })
            tree.write(QString::fromLatin1(name), "x");
    }

    QStringList run(const QString& extensions, bool recursive, DateiSucheMelder* melder = nullptr,
        unsigned nMeldung = 0, bool esc = false, bool count = false)
    {
        // The entry put in beforehand proves that the search appends to the list. It also counts
        // in the totals shown, so the first hit is reported as 2.
        QStringList found { u"/vorher"_s };
        DATEISUCHE suche;
        // The search description holds bare pointers to the list, the result and the receiver; all
        // of them outlive the call made here.
        suche.pstrExtensionen = &extensions;
        suche.bRekursiv = recursive;
        suche.pErgebnis = &found;
        suche.pMelder = melder;
        suche.nMeldung = nMeldung;
        suche.bAbbruchMitEsc = esc;
        suche.bAnzahlAnzeigen = count;
        CUtilPfad::SearchFiles(tree.path(), suche);
        EXPECT_EQ(found.value(0), u"/vorher"_s) << "results are appended";
        found.removeFirst();
        return relative(found, tree.path());
    }

    TempTree tree;
};

TEST_F(UtilPfadSearch, ExtensionListAndRecursion)
{
    struct Case
    {
        QString extensions;
        bool recursive;
        QStringList expected;
    };
    // The list is in upper case with a semicolon after each entry, and the file's own case does
    // not matter. ".PG;" must find just "x.pg", although ".JPG" ends in the same letters. An empty
    // list takes every file, those without extension included.
    const Case cases[] = {
        { u".JPG;"_s, false, { u"a.jpg"_s, u"b.JPG"_s } },
        { u".JPG;"_s, true,
            { u"a.jpg"_s, u"b.JPG"_s, u"other/h.jpg"_s, u"sub/deep/f.Jpg"_s, u"sub/e.jpg"_s } },
        { u".PNG;.JPEG;"_s, false, { u"c.jpeg"_s, u"d.Png"_s } },
        { u".PG;"_s, false, { u"x.pg"_s } },
        { {}, false, { u"a.jpg"_s, u"b.JPG"_s, u"c.jpeg"_s, u"d.Png"_s, u"noext"_s, u"x.pg"_s } },
        { u".TXT;"_s, true, { u"sub/g.txt"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.extensions + (c.recursive ? u" recursive"_s : u""_s)).toStdString());
        EXPECT_EQ(run(c.extensions, c.recursive), c.expected);
    }

    // A null list takes everything, too; an unreadable or missing folder yields nothing.
    QStringList found;
    // The extension pointer is left unset here, unlike the empty text in the table.
    DATEISUCHE suche;
    suche.pErgebnis = &found;
    CUtilPfad::SearchFiles(tree.path() + u"/"_s, suche);
    EXPECT_EQ(found.size(), 6);
    EXPECT_TRUE(found.contains(tree.file(u"a.jpg"_s))) << "full paths, no doubled separator";
    found.clear();
    CUtilPfad::SearchFiles(tree.file(u"none"_s), suche);
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(UtilPfadSearch, MessagesAnnounceFoldersAndFiles)
{
    FakeMelder melder;
    const QStringList found = run(u".JPG;"_s, true, &melder, MSG_FORTSCHRITT, false, true);
    EXPECT_EQ(found.size(), 5);
    for (unsigned n : melder.numbers)
        EXPECT_EQ(n, MSG_FORTSCHRITT);
    QStringList announced, reported;
    for (qsizetype i = 0; i < melder.files.size(); ++i) {
        if (melder.files[i].isEmpty()) {
            announced.append(melder.folders[i]);
        } else {
            reported.append(melder.files[i]);
            // A hit is sent with its full path, and the folder beside it is that path up to and
            // including the last separator.
            EXPECT_EQ(CUtilPfad::GetDriveAndDir(melder.files[i]), melder.folders[i]);
        }
    }
    // The top folder is announced too; with its prefix cut off it shows up as the empty string.
    EXPECT_EQ(
        relative(announced, tree.path()), (QStringList { u""_s, u"other/"_s, u"sub/"_s, u"sub/deep/"_s }));
    EXPECT_EQ(relative(reported, tree.path()), found);
    // The count is that of the whole result list, entries from before the search included.
    EXPECT_EQ(melder.counts, (QList<qsizetype> { 2, 3, 4, 5, 6 }));
    EXPECT_EQ(melder.polls, 0) << "no Esc poll without bAbbruchMitEsc";
}

TEST_F(UtilPfadSearch, AnswerOneSkipsFolderOrEndsIt)
{
    FakeMelder melder;
    // The comparison is a bool that turns into the answer: 1 for the announcement of "sub", 0 for
    // everything else.
    melder.answer = [](const DATEISUCHE_MELDUNG& m) {
        return m.strDatei.isEmpty() && m.strVerzeichnis.endsWith(u"/sub/"_s);
    };
    EXPECT_EQ(run(u".JPG;"_s, true, &melder, MSG_FORTSCHRITT),
        (QStringList { u"a.jpg"_s, u"b.JPG"_s, u"other/h.jpg"_s }));
    EXPECT_FALSE(melder.folders.contains(tree.file(u"sub/deep/"_s))) << "a skipped folder is not entered";

    // 1 after a file: that file is kept, the rest of its folder is not looked at.
    FakeMelder first;
    first.answer = [this](const DATEISUCHE_MELDUNG& m) {
        return m.strVerzeichnis == tree.path() + u"/"_s && !m.strDatei.isEmpty();
    };
    const QStringList found = run(QString(), true, &first, MSG_FORTSCHRITT);
    // Paths relative to the top hold a slash only when they come from a sub-folder, so no match
    // means that none was entered. This relies on name order, where "a.jpg" comes before "other"
    // and "sub".
    EXPECT_EQ(found.filter(u"/"_s).size(), 0)
        << "the top folder ended before any sub-folder: " << found.join(u' ').toStdString();
    EXPECT_EQ(found.size(), 1) << found.join(u' ').toStdString();

    // Without a message number nothing is sent.
    FakeMelder silent;
    // Would end the search at once if it were asked; that both pictures are found shows it was
    // not.
    silent.answer = [](const DATEISUCHE_MELDUNG&) { return 1; };
    EXPECT_EQ(run(u".JPG;"_s, false, &silent, 0).size(), 2);
    EXPECT_TRUE(silent.numbers.isEmpty());
}

TEST_F(UtilPfadSearch, EscEndsTheCurrentFolder)
{
    // Esc once, inside "sub": its files and its sub-folder are left, the rest goes on.
    FakeMelder melder;
    bool fired = false;
    // Answers true a single time, at the first poll after "sub" is announced, like one key press
    // that is used up once read.
    melder.abbruch = [&](const QString& folder) {
        if (fired || !folder.endsWith(u"/sub/"_s))
            return false;
        fired = true;
        return true;
    };
    EXPECT_EQ(run(u".JPG;"_s, true, &melder, MSG_FORTSCHRITT, true),
        (QStringList { u"a.jpg"_s, u"b.JPG"_s, u"other/h.jpg"_s }));
    EXPECT_TRUE(fired);

    // An Esc that stays set ends the whole search; the default receiver asks the
    // installed services.
    PfadRueckmeldung ui;
    // No receiver is passed below, so the flag of the installed feedback object is what the search
    // polls.
    ui.abbruch = true;
    EXPECT_TRUE(run(QString(), true, nullptr, 0, true).isEmpty());
    ui.abbruch = false;
    EXPECT_EQ(run(u".JPG;"_s, false, nullptr, 0, true, true).size(), 2);
    EXPECT_EQ(ui.counts, (QList<qsizetype> { 2, 3 })) << "the default receiver shows the count";
}

TEST_F(UtilPfadSearch, SymbolicLinksToFoldersAreNotFollowed)
{
    // Points back to the top of the tree; a search that followed it would run in circles.
    symlink(tree.path(), tree.file(u"sub/loop"_s));
    symlink(tree.file(u"sub"_s), tree.file(u"other/up"_s));
    // Links to files are found under their own name, while the dangling one below is left out,
    // although FileExists counts such a link as a file.
    symlink(tree.file(u"a.jpg"_s), tree.file(u"other/alias.jpg"_s));
    symlink(tree.file(u"gone.jpg"_s), tree.file(u"other/dangling.jpg"_s));
    EXPECT_EQ(run(u".JPG;"_s, true),
        (QStringList { u"a.jpg"_s, u"b.JPG"_s, u"other/alias.jpg"_s, u"other/h.jpg"_s, u"sub/deep/f.Jpg"_s,
            u"sub/e.jpg"_s }));
}

// Files and sub-folders share one order, so the content of folder "b" comes before the file
// "B.JPG". Names are compared character by character, not by number: "img_10" precedes "IMG_2"
// because 1 is less than 2.
TEST_F(UtilPfadSearch, EntriesComeInNameOrderWhateverOrderTheFolderKeeps)
{
    // Written in a scrambled order; found folder by folder in name order, case aside.
    for (const char* name : { "reihe/IMG_2.jpg", "reihe/img_10.JPG", "reihe/Zebra.jpg", "reihe/b/z.jpg",
             "reihe/IMG_1.jpg", "reihe/a.jpg", "reihe/B.JPG", "reihe/c/y.jpg" })
        tree.write(QString::fromLatin1(name), "x");
    QStringList found;
    const QString list = u".JPG;"_s;
    DATEISUCHE suche;
    suche.pstrExtensionen = &list;
    suche.bRekursiv = true;
    suche.pErgebnis = &found;
    CUtilPfad::SearchFiles(tree.file(u"reihe"_s), suche);
    // Cuts off the prefix by hand, as relative() would sort the list and hide the very order under
    // test.
    for (QString& f : found)
        f = f.mid(tree.file(u"reihe/"_s).size());
    EXPECT_EQ(found,
        (QStringList { u"a.jpg"_s, u"b/z.jpg"_s, u"B.JPG"_s, u"c/y.jpg"_s, u"IMG_1.jpg"_s, u"img_10.JPG"_s,
            u"IMG_2.jpg"_s, u"Zebra.jpg"_s }));
}

TEST_F(UtilPfadSearch, SearchBilddateienTakesEveryPictureExtension)
{
    PfadRueckmeldung ui;
    // Simulates an Esc left over from an earlier action; it must not keep this search from finding
    // files.
    ui.abbruch = true;
    for (const char* ext : SettingsKeys::BildTypen)
        tree.write(u"bilder/x."_s + QString::fromLatin1(ext).toLower(), "x");
    tree.write(u"bilder/x.pcx"_s, "x");
    tree.write(u"bilder/tief/y.Gif"_s, "x");

    QStringList found { u"/vorher"_s };
    CUtilPfad::SearchBilddateien({ tree.file(u"bilder"_s), tree.file(u"other"_s) }, found, false);
    // The entry from before, one file for each of the ten picture extensions, and h.jpg from
    // "other". The last argument is false, so y.Gif in the sub-folder is not among them; a longer
    // extension table changes this sum.
    EXPECT_EQ(found.size(), 1 + 10 + 1);
    EXPECT_FALSE(found.contains(tree.file(u"bilder/x.pcx"_s)));
    EXPECT_EQ(ui.resets, 1) << "an old Esc is forgotten; this search does not poll";
    EXPECT_EQ(CMyWaitCursor::GetLevel(), 0);

    found.clear();
    CUtilPfad::SearchBilddateien({ tree.file(u"bilder"_s) }, found, true);
    // Now with sub-folders and an emptied list: the ten files plus "tief/y.Gif", whose mixed case
    // must not matter.
    EXPECT_EQ(found.size(), 11);
    EXPECT_TRUE(ui.counts.isEmpty());
}

// ---- Copying a tree -------------------------------------------------------------------------

class FakeKopierMelder : public KopierMelder
{
public:
    void Meldung(unsigned n, int wParam, qint64 lParam, const QString& text) override
    {
        EXPECT_EQ(n, MSG_FORTSCHRITT);
        EXPECT_GT(CMyWaitCursor::GetLevel(), 0) << "the copy holds a wait cursor";
        // Failures are kept with their text and the remaining steps as "kind:value". Position
        // messages are dropped, so the expected list does not depend on how often the copy
        // reports.
        if (wParam == KOPIEREN_FEHLER)
            errors.append(text);
        else if (wParam != KOPIEREN_POSITION)
            steps.append(u"%1:%2"_s.arg(wParam).arg(lParam));
    }
    QStringList steps, errors;
};

class UtilPfadCopy : public ::testing::Test
{
protected:
    // Five real files. The two info files differ in folder and spelling, to show that the rule for
    // the top one ignores case and does not reach further down. The link leads back to the source,
    // so a copy that followed it would not end.
    void SetUp() override
    {
        tree.write(u"src/korvinax.INFO"_s, "info oben");
        tree.write(u"src/Korvinax.mdb"_s, "db");
        tree.write(u"src/0001/0001.jpg"_s, "bild 1");
        tree.write(u"src/0001/0002.jpg"_s, "bild 2");
        tree.write(u"src/sub/Korvinax.info"_s, "info unten");
        symlink(tree.file(u"src"_s), tree.file(u"src/0001/loop"_s));
        source = tree.file(u"src"_s);
        target = tree.file(u"dst"_s);
    }

    // Searches with neither extension list nor receiver, so every file in the target counts.
    QStringList copied() const
    {
        QStringList all;
        DATEISUCHE suche;
        suche.bRekursiv = true;
        suche.pErgebnis = &all;
        CUtilPfad::SearchFiles(target, suche);
        return relative(all, target);
    }

    TempTree tree;
    QString source, target;
};

TEST_F(UtilPfadCopy, SkipsTopInfoFileUnlessAskedAndIgnoresFolderLinks)
{
    PfadRueckmeldung ui;
    EXPECT_EQ(CUtilPfad::CopyDirectoryTree(source, target, false), 1);
    EXPECT_EQ(copied(),
        (QStringList { u"0001/0001.jpg"_s, u"0001/0002.jpg"_s, u"Korvinax.mdb"_s, u"sub/Korvinax.info"_s }));
    EXPECT_EQ(TempTree::read(tree.file(u"dst/sub/Korvinax.info"_s)), "info unten");
    ASSERT_EQ(ui.progress.size(), 2);
    // The total is that of the files found, five, although the info file at the top is then
    // skipped and four arrive.
    EXPECT_EQ(ui.progress.first(), u"start 5 Kopiere Dateien ..."_s);
    EXPECT_EQ(ui.progress.last(), u"ende"_s);
    EXPECT_EQ(CMyWaitCursor::GetLevel(), 0);

    // Closing separators make no difference, and copying over an existing target succeeds. With
    // true the info file at the top comes along.
    EXPECT_EQ(CUtilPfad::CopyDirectoryTree(source + u"/"_s, target + u"/"_s, true), 1);
    EXPECT_EQ(TempTree::read(tree.file(u"dst/korvinax.INFO"_s)), "info oben");
}

TEST_F(UtilPfadCopy, ReceiverGetsEveryFailureAndTheCopyGoesOn)
{
    // Folders where files should go make both pictures fail.
    tree.mkdir(u"dst/0001/0001.jpg"_s);
    tree.mkdir(u"dst/0001/0002.jpg"_s);
    PfadRueckmeldung ui;
    FakeKopierMelder melder;
    KOPIEROPTIONEN optionen;
    // The receiver is only borrowed by pointer, so it has to outlive the copy.
    optionen.pWnd = &melder;
    optionen.nMeldung = MSG_FORTSCHRITT;
    EXPECT_EQ(CUtilPfad::CopyDirectoryTree(source, target, false, &optionen), 0);
    EXPECT_EQ(melder.steps, (QStringList { u"1:5"_s, u"3:6"_s }));
    ASSERT_EQ(melder.errors.size(), 2);
    // The text stops before the last digit of the name, so it fits whichever picture fails first.
    EXPECT_TRUE(melder.errors[0].startsWith(u"Datei: '"_s + source + u"/0001/000"_s))
        << melder.errors[0].toStdString();
    EXPECT_TRUE(melder.errors[0].contains(u"' konnte nicht kopiert werden. "_s));
    // With a receiver present, the installed feedback gets neither the system errors nor the
    // progress display.
    EXPECT_TRUE(ui.systemErrors.isEmpty());
    EXPECT_TRUE(ui.progress.isEmpty());
    EXPECT_EQ(TempTree::read(tree.file(u"dst/Korvinax.mdb"_s)), "db");
}

TEST_F(UtilPfadCopy, WithoutReceiverTheFirstFailureEndsTheCopy)
{
    tree.mkdir(u"dst/0001/0001.jpg"_s);
    tree.mkdir(u"dst/0001/0002.jpg"_s);
    PfadRueckmeldung ui;
    EXPECT_EQ(CUtilPfad::CopyDirectoryTree(source, target, false), 0);
    // Both pictures would fail, but a single error is recorded: the copy ended at the first.
    EXPECT_EQ(ui.systemErrors, QList<int> { EISDIR });
    EXPECT_EQ(ui.progress.last(), u"ende"_s) << "the progress bar goes away after a failure too";
}

TEST_F(UtilPfadCopy, OnlyChangedFilesWithArchiveOption)
{
    ASSERT_EQ(CUtilPfad::CopyDirectoryTree(source, target, false), 1);
    // The archive copy of 0001.jpg is altered in place without changing size or time:
    // an unchanged source must leave it alone.
    const QString archived = tree.file(u"dst/0001/0001.jpg"_s);
    // Read before the file is altered, as writing gives it a new time. The copy took over the
    // source's time, so putting this value back makes both look unchanged.
    const QDateTime time = QFileInfo(archived).lastModified();
    // Same length as "bild 1", six characters, so the size gives nothing away; just the content
    // shows whether the file was copied again.
    tree.write(u"dst/0001/0001.jpg"_s, "BILD 1");
    {
        QFile f(archived);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // The new text is longer, 16 characters instead of 6, so the change is visible in the size
    // even if both writes fall on the same clock tick.
    tree.write(u"src/0001/0002.jpg"_s, "bild 2 geaendert");
    tree.write(u"src/neu.jpg"_s, "neu");

    KOPIEROPTIONEN optionen;
    optionen.bNurArchiv = true;
    optionen.bArchivLoeschen = true;
    EXPECT_EQ(CUtilPfad::CopyDirectoryTree(source, target, false, &optionen), 1);
    // The altered text survived, so the unchanged source was not copied again, while the changed
    // and the new file arrived.
    EXPECT_EQ(TempTree::read(archived), "BILD 1");
    EXPECT_EQ(TempTree::read(tree.file(u"dst/0001/0002.jpg"_s)), "bild 2 geaendert");
    EXPECT_EQ(TempTree::read(tree.file(u"dst/neu.jpg"_s)), "neu");

    // Without this option every file is copied whether changed or not, so the original content
    // returns.
    optionen.bNurArchiv = false;
    EXPECT_EQ(CUtilPfad::CopyDirectoryTree(source, target, false, &optionen), 1);
    EXPECT_EQ(TempTree::read(archived), "bild 1");
}

} // namespace
