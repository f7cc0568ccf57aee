/*
 * Exercises a named event that one side waits on and another sets, carried by a Unix stream socket
 * whose file bears the event's name. Table tests check the rules for names, folder choice and
 * folder privacy on made-up facts, without touching the disk. The other tests run in a fixture
 * that points XDG_RUNTIME_DIR and TMPDIR into a temporary tree and drive a waiter object and the
 * static Set against real sockets. Raw socket helpers can play either peer, so one side is checked
 * without trusting the other. A waiter has to exist before Set can succeed; modes, inodes and
 * folder listings show that refusals leave the disk as it was.
 */
#include "platform/ipc/NamedEvent.h"

#include "tests/support/EnvGuard.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Becomes the last component of the socket path, so it has to pass isValidName itself; the first
// row of the names table checks that.
const QString kName = QStringLiteral("EventKorvinaxReadyForDiaShow");

// A socket address for `path`; the tests' folders are short enough.
sockaddr_un addressOf(const QString& path)
{
    // Zero-filling supplies the byte that ends the path, because the copy below brings in the
    // name's own bytes and no terminator. The encoded path must therefore stay shorter than
    // sun_path.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return address;
}

// A bound socket that listens at `path`, owned by the test (the independent peer).
int rawListener(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    // The checks run left to right and stop at the first failure, so bind is not tried on a bad
    // descriptor. bind creates the socket file and fails if anything already exists at the path,
    // so callers need a free name.
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(fd, 4) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

// What a listener left behind when it died: the socket file with nobody accepting on it.
bool makeStaleSocket(const QString& path)
{
    const int fd = rawListener(path);
    if (fd < 0)
        return false;
    // Closing a bound Unix socket does not unlink its file. That is what leaves the stale entry,
    // on which a later connect is refused.
    close(fd);
    return true;
}

// Connects to `path`, writes `bytes` and closes, as a peer other than NamedEvent::Set would.
bool sendRaw(const QString& path, const QByteArray& bytes)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    // connect succeeds once the connection is queued in the listener's backlog, so this function
    // can return true before anybody has accepted.
    bool ok = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // An empty array skips send and gives a connection that ends without a byte. MSG_NOSIGNAL
    // turns a vanished peer into a failed send instead of a SIGPIPE that would end the test
    // process.
    if (ok && !bytes.isEmpty())
        ok = send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    // Closing marks the end of the stream for the reader; bytes sent before it can still be read.
    if (fd >= 0)
        close(fd);
    return ok;
}

// Accepts one connection on `listenFd` (waiting up to 5 s) and reads it to its end.
std::optional<QByteArray> acceptAndReadAll(int listenFd)
{
    pollfd p { listenFd, POLLIN, 0 };
    // A timeout (0) or an error (-1) gives nullopt, so a caller can tell "nobody connected" from
    // "connected and wrote nothing", which gives an empty array. Polling first also keeps the
    // blocking accept from hanging the test.
    if (poll(&p, 1, 5000) != 1)
        return std::nullopt;
    const int fd = accept(listenFd, nullptr, nullptr);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char buffer[64];
    for (;;) {
        pollfd r { fd, POLLIN, 0 };
        // Each read is bounded as well: a peer that stays silent for 5 s without closing ends the
        // loop, and the bytes gathered so far are returned.
        if (poll(&r, 1, 5000) != 1)
            break;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // 0 is the peer's close and a negative value an error; both end the reading and keep what
        // came before.
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    close(fd);
    return bytes;
}

// A listening socket polls readable while a connection is queued. The zero timeout makes this a
// mere look, and the connection stays queued for a later accept.
bool hasPendingConnection(int listenFd)
{
    pollfd p { listenFd, POLLIN, 0 };
    return poll(&p, 1, 0) == 1;
}

// Uses lstat, so a symbolic link is described itself and not its target. A failed call gives mode
// 0, which matches no file type: for a missing path isSocket is then false and modeOf is 0.
struct stat lstatOf(const QString& path)
{
    struct stat st = {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

bool isSocket(const QString& path)
{
    return S_ISSOCK(lstatOf(path).st_mode);
}

// Drops the file type and keeps the permission, set-id and sticky bits: a directory's 040700
// becomes 0700.
mode_t modeOf(const QString& path)
{
    return lstatOf(path).st_mode & 07777;
}

// QDir counts sockets and broken links as system files, so without the System flag a socket left
// behind would not be listed and the "creates nothing" checks would pass wrongly. The names come
// sorted, which lets a caller compare them with a fixed list.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Lets the rule tests pose any owner and mode, which real folders would allow only with root
// rights.
NamedEvent::FolderFacts dirFacts(uid_t owner, mode_t mode)
{
    NamedEvent::FolderFacts facts;
    facts.exists = true;
    facts.isDirectory = true;
    facts.owner = owner;
    facts.mode = mode;
    return facts;
}

// Every test gets its own runtime folder (mode 0700) in XDG_RUNTIME_DIR and its own temporary
// folder in TMPDIR, so the fallback folder is created inside the test's tree.
class NamedEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime = tree.mkdir(QStringLiteral("run"));
        tmp = tree.mkdir(QStringLiteral("tmp"));
        // chmod is not subject to the umask, so the mode is exactly 0700. A group-writable folder
        // would be refused, and the tests would land in the fallback folder instead.
        ASSERT_EQ(chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        xdgGuard.emplace("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        tmpGuard.emplace("TMPDIR", QFile::encodeName(tmp));
        socketPath = runtime + QLatin1Char('/') + kName;
        // TMPDIR has to be replaced before this call, because QDir::tempPath reads it. Only the
        // path is worked out here; the folder itself does not exist yet.
        fallback = NamedEvent::fallbackFolder(QDir::tempPath(), geteuid());
        // For user 1000 this expects "korvinax-1000" inside the test's tmp folder. A mismatch
        // stops the test before its body runs, so nothing is created outside the tree.
        ASSERT_EQ(fallback, tmp + QStringLiteral("/korvinax-") + QString::number(geteuid()));
    }

    // Declared first and so destroyed last: the guards go before the folders that their variables
    // name.
    TempTree tree;
    QString runtime;
    QString tmp;
    QString socketPath;
    QString fallback;
    // Optional, because the guards need paths that are known only once SetUp has made the folders.
    std::optional<EnvGuard> xdgGuard;
    std::optional<EnvGuard> tmpGuard;
};

} // namespace

// The name is appended to a folder, so anything that could leave that folder or change the path's
// depth is refused. Two dots in a row are refused even inside "a..b", while a single leading dot
// is fine.
TEST(NamedEventRules, NamesAreSinglePathComponents)
{
    struct Row
    {
        QString name;
        bool valid;
    };
    // The row with QChar(0) matters because a QString keeps an embedded null character while a C
    // path ends at it: "x", null, "y" would become the file "x".
    const Row rows[] = {
        { kName, true },
        { QStringLiteral("a.b"), true },
        { QStringLiteral(".hidden"), true },
        { QStringLiteral("Ereignis \u00e4"), true },
        { QString(), false },
        { QStringLiteral("."), false },
        { QStringLiteral(".."), false },
        { QStringLiteral("a..b"), false },
        { QStringLiteral("a/b"), false },
        { QStringLiteral("/abs"), false },
        { QStringLiteral("name/"), false },
        { QStringLiteral("../escape"), false },
        { QStringLiteral("x") + QChar(0) + QStringLiteral("y"), false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(NamedEvent::isValidName(row.name), row.valid) << row.name.toStdString();
}

TEST(NamedEventRules, RuntimeFolderChoiceTable)
{
    // A fixed id keeps the expected paths constant, whoever runs the test.
    const uid_t me = 1000;
    const QString temp = QStringLiteral("/tmp");
    const QString fallbackPath = QStringLiteral("/tmp/korvinax-1000");
    // Left at its defaults, to stand for a folder that does not exist.
    NamedEvent::FolderFacts missing;
    NamedEvent::FolderFacts file = dirFacts(me, 0600);
    file.isDirectory = false; // also what lstat says of a symbolic link to a directory

    struct Row
    {
        const char* what;
        QString value;
        NamedEvent::FolderFacts facts;
        QString temp;
        QString expected;
    };
    // Write permission for others decides, not read permission: 0755 & 0022 is 0 and passes, while
    // 0770 leaves 0020 and 0702 leaves 0002, and both are refused. The sticky bit is no excuse,
    // nor is ownership by root. Without a usable runtime folder the temporary folder must be an
    // absolute path, otherwise the result is empty and there is no place for an event.
    const Row rows[] = {
        { "unset", QString(), missing, temp, fallbackPath },
        { "empty", QStringLiteral(""), missing, temp, fallbackPath },
        { "own 0700", QStringLiteral("/run/user/1000"), dirFacts(me, 0700), temp,
            QStringLiteral("/run/user/1000") },
        { "trailing slash", QStringLiteral("/run/user/1000/"), dirFacts(me, 0700), temp,
            QStringLiteral("/run/user/1000") },
        { "own 0755", QStringLiteral("/run/user/1000"), dirFacts(me, 0755), temp,
            QStringLiteral("/run/user/1000") },
        { "relative", QStringLiteral("run/user/1000"), dirFacts(me, 0700), temp, fallbackPath },
        { "group-writable", QStringLiteral("/run/user/1000"), dirFacts(me, 0770), temp, fallbackPath },
        { "other-writable", QStringLiteral("/run/user/1000"), dirFacts(me, 0702), temp, fallbackPath },
        { "sticky world-writable", QStringLiteral("/tmp"), dirFacts(me, 01777), temp, fallbackPath },
        { "another user's", QStringLiteral("/run/user/1001"), dirFacts(1001, 0700), temp, fallbackPath },
        { "root's", QStringLiteral("/run"), dirFacts(0, 0755), temp, fallbackPath },
        { "missing", QStringLiteral("/run/user/1000"), missing, temp, fallbackPath },
        { "not a directory", QStringLiteral("/run/user/1000"), file, temp, fallbackPath },
        { "fallback, temp folder with slash", QString(), missing, QStringLiteral("/var/tmp/"),
            QStringLiteral("/var/tmp/korvinax-1000") },
        { "fallback, no temp folder", QString(), missing, QString(), QString() },
        { "fallback, relative temp folder", QString(), missing, QStringLiteral("tmp"), QString() },
        { "usable runtime folder, no temp folder", QStringLiteral("/run/user/1000"), dirFacts(me, 0700),
            QString(), QStringLiteral("/run/user/1000") },
    };
    for (const Row& row : rows)
        EXPECT_EQ(NamedEvent::chooseFolder(row.value, row.facts, me, row.temp), row.expected) << row.what;
}

// Stricter than the rule for the runtime folder: 0755 passes there and fails here. Even modes that
// grant others nothing, such as 0500 and 01700, are refused, so the rows accept exactly 0700 with
// the right owner.
TEST(NamedEventRules, FallbackFolderMustBePrivate)
{
    const uid_t me = 1000;
    NamedEvent::FolderFacts missing;
    NamedEvent::FolderFacts notDirectory = dirFacts(me, 0700);
    // Owner and mode stay right, so only the wrong file type can cause the refusal.
    notDirectory.isDirectory = false;
    struct Row
    {
        const char* what;
        NamedEvent::FolderFacts facts;
        bool usable;
    };
    const Row rows[] = {
        { "own 0700", dirFacts(me, 0700), true },
        { "own 0755", dirFacts(me, 0755), false },
        { "own 0750", dirFacts(me, 0750), false },
        { "own 0500", dirFacts(me, 0500), false },
        { "own 01700", dirFacts(me, 01700), false },
        { "another user's 0700", dirFacts(1001, 0700), false },
        { "missing", missing, false },
        { "symbolic link or file", notDirectory, false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(NamedEvent::isPrivateFolder(row.facts, me), row.usable) << row.what;
}

// Runs the choice against real folders and real variables. folder(true) is the waiting side's call
// and may create the fallback; folder(false) is the setting side's call and only looks.
TEST_F(NamedEventTest, FolderFollowsTheEnvironment)
{
    const QString looseRuntime = tree.mkdir(QStringLiteral("loose"));
    ASSERT_EQ(chmod(QFile::encodeName(looseRuntime).constData(), 0770), 0);
    const QString plainFile = tree.write(QStringLiteral("plain"), "x");

    struct Row
    {
        const char* what;
        // nullopt removes the variable, which is a different case from setting it to an empty
        // string.
        std::optional<QByteArray> xdg;
        bool expectRuntime;
    };
    const Row rows[] = {
        { "private runtime folder", QFile::encodeName(runtime), true },
        { "unset", std::nullopt, false },
        { "empty", QByteArray(""), false },
        { "relative", QByteArray("run"), false },
        { "group-writable", QFile::encodeName(looseRuntime), false },
        { "a file", QFile::encodeName(plainFile), false },
    };
    for (const Row& row : rows) {
        EnvGuard xdg("XDG_RUNTIME_DIR", row.xdg);
        // Every row has to start without the fallback folder. Otherwise the one made for the row
        // before would let folder(false) succeed and break the check that it creates nothing.
        QDir(fallback).removeRecursively();
        if (row.expectRuntime) {
            EXPECT_EQ(NamedEvent::folder(true), runtime) << row.what;
            EXPECT_FALSE(QFileInfo::exists(fallback)) << row.what;
            continue;
        }
        // The order of the calls matters: folder(false) is asked while the fallback is missing,
        // folder(true) then creates it, and only after that does folder(false) find it.
        EXPECT_EQ(NamedEvent::folder(false), QString()) << row.what << ": the setting side creates nothing";
        EXPECT_FALSE(QFileInfo::exists(fallback)) << row.what;
        EXPECT_EQ(NamedEvent::folder(true), fallback) << row.what;
        EXPECT_EQ(modeOf(fallback), mode_t(0700)) << row.what;
        EXPECT_EQ(NamedEvent::folder(false), fallback) << row.what;
    }
    EXPECT_EQ(modeOf(looseRuntime), mode_t(0770)) << "a refused runtime folder is left as it is";
}

// Only the fallback folder is created on demand, not the temporary folder around it. With TMPDIR
// pointing nowhere both sides are left without a place, and both report that instead of choosing
// another one.
TEST_F(NamedEventTest, MissingTemporaryFolderGivesNoEvent)
{
    EnvGuard xdg("XDG_RUNTIME_DIR", std::nullopt);
    EnvGuard missingTmp("TMPDIR", QFile::encodeName(tree.file(QStringLiteral("gone"))));
    EXPECT_EQ(NamedEvent::folder(true), QString());
    NamedEvent event(kName);
    EXPECT_FALSE(event.isValid());
    EXPECT_FALSE(NamedEvent::Set(kName));
}

TEST_F(NamedEventTest, FallbackFolderIsCreatedWithMode0700WhateverTheUmask)
{
    EnvGuard xdg("XDG_RUNTIME_DIR", std::nullopt);
    // mkdir's mode is cut by the umask: 0700 & ~0277 is 0500, which isPrivateFolder refuses, so a
    // plain mkdir with 0700 would not do. Umask 0 cuts nothing and shows that no wider mode slips
    // through.
    for (const mode_t mask : { mode_t(0022), mode_t(0277), mode_t(0) }) {
        QDir(fallback).removeRecursively();
        const mode_t old = umask(mask);
        {
            NamedEvent event(kName);
            // The umask belongs to the whole process, so it is changed just for the constructor
            // and put back before the checks.
            umask(old);
            EXPECT_TRUE(event.isValid()) << "umask " << mask << ": " << event.errorString().toStdString();
            EXPECT_EQ(event.path(), fallback + QLatin1Char('/') + kName);
            EXPECT_EQ(modeOf(fallback), mode_t(0700)) << "umask " << mask;
            EXPECT_EQ(lstatOf(fallback).st_uid, geteuid());
            // A full round trip: Set has to accept the folder the waiter has just made and arrive
            // at the same path.
            EXPECT_TRUE(NamedEvent::Set(kName));
            EXPECT_TRUE(event.wait(5000));
        }
    }
}

TEST_F(NamedEventTest, FallbackFolderThatIsNotPrivateIsRefusedAndLeftAlone)
{
    EnvGuard xdg("XDG_RUNTIME_DIR", std::nullopt);
    // The target is private and belongs to this user, so a check that followed links would accept
    // it. The row passes only if the link itself is examined.
    const QString target = tree.mkdir(QStringLiteral("elsewhere"));
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0700), 0);

    enum class Kind { Dir0755, Dir0770, Dir0500, Symlink, File };
    struct Row
    {
        const char* what;
        Kind kind;
    };
    const Row rows[] = {
        { "directory 0755", Kind::Dir0755 },
        { "directory 0770", Kind::Dir0770 },
        { "directory 0500", Kind::Dir0500 },
        { "symbolic link to a private directory", Kind::Symlink },
        { "regular file", Kind::File },
    };
    for (const Row& row : rows) {
        const QByteArray native = QFile::encodeName(fallback);
        // Clears what the row before left: remove takes a file or a link, rmdir an empty
        // directory, and the call that does not fit simply fails.
        QFile::remove(fallback);
        rmdir(native.constData());
        // Stays 0 for the rows that put something other than a directory in place.
        mode_t mode = 0;
        switch (row.kind) {
        case Kind::Dir0755:
            mode = 0755;
            break;
        case Kind::Dir0770:
            mode = 0770;
            break;
        case Kind::Dir0500:
            mode = 0500;
            break;
        case Kind::Symlink:
            ASSERT_EQ(symlink(QFile::encodeName(target).constData(), native.constData()), 0);
            break;
        case Kind::File:
            tree.write(QStringLiteral("tmp/korvinax-") + QString::number(geteuid()), "mine");
            break;
        }
        if (mode) {
            ASSERT_EQ(mkdir(native.constData(), 0700), 0);
            // mkdir alone would depend on the umask: 0770 under 0022 would come out as 0750.
            ASSERT_EQ(chmod(native.constData(), mode), 0);
        }
        // The same inode afterwards means the entry was not deleted and made again; the same mode
        // means it was not "repaired" with chmod.
        const struct stat before = lstatOf(fallback);

        {
            NamedEvent event(kName);
            EXPECT_FALSE(event.isValid()) << row.what;
            EXPECT_FALSE(NamedEvent::Set(kName)) << row.what;
        }
        const struct stat after = lstatOf(fallback);
        EXPECT_EQ(after.st_mode, before.st_mode) << row.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << row.what;
        EXPECT_TRUE(entries(target).isEmpty()) << row.what << ": nothing created behind the link";
        if (row.kind == Kind::File) {
            EXPECT_EQ(TempTree::read(fallback), QByteArray("mine"));
        }
        // Gives the 0500 directory its write permission back for the clean-up. For the link, chmod
        // follows to the target, which is 0700 already.
        chmod(native.constData(), 0700);
    }
}

// A setting made before any waiter exists is lost: Set reports false and leaves nothing that a
// later waiter could find.
TEST_F(NamedEventTest, WithoutListenerSetIsFalseAndCreatesNothing)
{
    EXPECT_FALSE(NamedEvent::Set(kName));
    EXPECT_TRUE(entries(runtime).isEmpty());

    EnvGuard xdg("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_FALSE(NamedEvent::Set(kName));
    EXPECT_FALSE(QFileInfo::exists(fallback)) << "the setting side never creates the fallback folder";
    EXPECT_TRUE(entries(tmp).isEmpty());
}

TEST_F(NamedEventTest, BadNamesAreRefusedAndCreateNothing)
{
    const QString names[] = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../escape"),
        QStringLiteral("sub/name"),
        QStringLiteral("a..b"),
    };
    for (const QString& name : names) {
        {
            // An event that failed to set up is still a usable object: wait has to return false on
            // it.
            NamedEvent event(name);
            EXPECT_FALSE(event.isValid()) << name.toStdString();
            EXPECT_FALSE(event.wait(0));
            EXPECT_FALSE(NamedEvent::Set(name)) << name.toStdString();
        }
        EXPECT_TRUE(entries(runtime).isEmpty()) << name.toStdString();
        // The tree's root is listed too, because "../escape" would land beside "run" and not
        // inside it.
        EXPECT_EQ(entries(tree.path()), QStringList({ QStringLiteral("run"), QStringLiteral("tmp") }))
            << name.toStdString();
    }
}

TEST_F(NamedEventTest, PathTooLongForASocketIsRefused)
{
    // On Linux sun_path holds 108 bytes, so 120 characters cannot fit whatever the folder is. The
    // name must be refused and not shortened, or two long names could meet at one file.
    const QString name(120, QLatin1Char('x'));
    NamedEvent event(name);
    EXPECT_FALSE(event.isValid());
    EXPECT_FALSE(NamedEvent::Set(name));
    EXPECT_TRUE(entries(runtime).isEmpty());
}

TEST_F(NamedEventTest, EachSetReachesTheWaiterOnce)
{
    NamedEvent event(kName);
    ASSERT_TRUE(event.isValid()) << event.errorString().toStdString();
    EXPECT_EQ(event.path(), socketPath);
    EXPECT_TRUE(event.errorString().isEmpty());
    EXPECT_TRUE(isSocket(socketPath));
    EXPECT_EQ(modeOf(socketPath), mode_t(0600));

    EXPECT_FALSE(event.wait(0)) << "nothing set yet";
    // All three settings come before the first matching wait, so each has to stay queued as a
    // connection of its own. They are counted, not merged into one "set" state.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(NamedEvent::Set(kName));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(event.wait(5000)) << "setting " << i;
    EXPECT_FALSE(event.wait(0)) << "three settings, three wake-ups";
    EXPECT_EQ(event.droppedCount(), 0);
}

TEST_F(NamedEventTest, SetWritesExactlyOneByteAndCloses)
{
    // The test's own listener, so the byte count does not depend on the waiting side's reading.
    const int listenFd = rawListener(socketPath);
    ASSERT_GE(listenFd, 0);
    EXPECT_TRUE(NamedEvent::Set(kName));
    // Reads to the end of the stream, so a second byte sent later would be seen as well.
    const std::optional<QByteArray> bytes = acceptAndReadAll(listenFd);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 1);
    EXPECT_FALSE(hasPendingConnection(listenFd));
    close(listenFd);
}

TEST_F(NamedEventTest, ListenerOfAnotherUserGetsNothing)
{
    const int listenFd = rawListener(socketPath);
    ASSERT_GE(listenFd, 0);
    // Naming the next user id as the expected listener makes the test's own socket look like a
    // stranger's, without needing a second account.
    EXPECT_FALSE(NamedEvent::Set(kName, geteuid() + 1));
    // It connected (the refusal comes from the peer's credentials, not from a missing socket)
    // and wrote nothing.
    const std::optional<QByteArray> bytes = acceptAndReadAll(listenFd);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray());
    close(listenFd);
    // Closing left the socket file in place; removing it gives the waiter below a free name.
    unlink(QFile::encodeName(socketPath).constData());

    NamedEvent event(kName);
    ASSERT_TRUE(event.isValid());
    EXPECT_FALSE(NamedEvent::Set(kName, geteuid() + 1));
    // To the waiter, the refused Set is a connection that ends without a byte: it counts as one
    // drop and does not wake wait.
    EXPECT_FALSE(event.wait(200));
    EXPECT_EQ(event.droppedCount(), 1);
}

TEST_F(NamedEventTest, WaiterDropsStrangersAndMalformedSettings)
{
    {
        // The second argument is the user whose settings count, so this process is a stranger to
        // its own waiter. The block ends that waiter before the next one takes the name, which a
        // live listener would keep.
        NamedEvent event(kName, geteuid() + 1);
        ASSERT_TRUE(event.isValid());
        EXPECT_TRUE(NamedEvent::Set(kName)) << "the listener itself runs as this user";
        EXPECT_FALSE(event.wait(200)) << "a peer of another user is not a setting";
        EXPECT_EQ(event.droppedCount(), 1);
    }

    struct Row
    {
        const char* what;
        QByteArray bytes;
        bool counts;
    };
    // The length decides and not the value: exactly one byte counts. The explicit sizes are needed
    // because QByteArray("\x00") without one would be empty.
    const Row rows[] = {
        { "empty connection", QByteArray(), false },
        { "two bytes", QByteArray("\x01\x01", 2), false },
        { "a line", QByteArray("ready\n"), false },
        { "one byte of any value", QByteArray("\x00", 1), true },
        { "the byte Set writes", QByteArray("\x01", 1), true },
    };
    NamedEvent event(kName);
    ASSERT_TRUE(event.isValid());
    // droppedCount keeps running over the waiter's life, so the expected value is summed: 1, 2, 3
    // after the first three rows, and still 3 after the last two.
    int dropped = 0;
    for (const Row& row : rows) {
        ASSERT_TRUE(sendRaw(socketPath, row.bytes)) << row.what;
        EXPECT_EQ(event.wait(200), row.counts) << row.what;
        dropped += row.counts ? 0 : 1;
        EXPECT_EQ(event.droppedCount(), dropped) << row.what;
    }
}

TEST_F(NamedEventTest, StaleSocketIsReplaced)
{
    ASSERT_TRUE(makeStaleSocket(socketPath));
    EXPECT_FALSE(NamedEvent::Set(kName)) << "nobody accepts on a stale socket";
    EXPECT_TRUE(isSocket(socketPath)) << "the setting side removes nothing";

    // Unlike Set, a new waiter does replace the dead socket; bind would fail on the existing file
    // otherwise.
    NamedEvent event(kName);
    ASSERT_TRUE(event.isValid()) << event.errorString().toStdString();
    EXPECT_TRUE(NamedEvent::Set(kName));
    EXPECT_TRUE(event.wait(5000));
}

TEST_F(NamedEventTest, LiveListenerKeepsItsName)
{
    NamedEvent first(kName);
    ASSERT_TRUE(first.isValid());
    const ino_t inode = lstatOf(socketPath).st_ino;
    {
        NamedEvent second(kName);
        EXPECT_FALSE(second.isValid());
        EXPECT_FALSE(second.errorString().isEmpty());
    }
    EXPECT_EQ(lstatOf(socketPath).st_ino, inode)
        << "the refused second listener must not remove the first's socket";
    // Sent after the second object is gone, so neither its failed start nor its destructor has
    // disturbed the first listener.
    EXPECT_TRUE(NamedEvent::Set(kName));
    EXPECT_TRUE(first.wait(5000));
}

TEST_F(NamedEventTest, OtherFilesAtTheNameAreNeverRemovedOrUsed)
{
    // A listener of the test's own outside the runtime folder, to see whether a link leads Set to it.
    const QString outside = tree.file(QStringLiteral("outside.sock"));
    const int outsideFd = rawListener(outside);
    ASSERT_GE(outsideFd, 0);
    const QString plain = tree.write(QStringLiteral("plain.txt"), "text");

    enum class Kind { File, Directory, LinkToFile, LinkToSocket };
    struct Row
    {
        const char* what;
        Kind kind;
    };
    const Row rows[] = {
        { "regular file", Kind::File },
        { "directory", Kind::Directory },
        { "symbolic link to a file", Kind::LinkToFile },
        { "symbolic link to a live socket", Kind::LinkToSocket },
    };
    const QByteArray native = QFile::encodeName(socketPath);
    for (const Row& row : rows) {
        // An earlier row's file or link goes with remove, its directory with rmdir.
        QFile::remove(socketPath);
        rmdir(native.constData());
        switch (row.kind) {
        case Kind::File:
            tree.write(QStringLiteral("run/") + kName, "keep me");
            break;
        case Kind::Directory:
            ASSERT_EQ(mkdir(native.constData(), 0700), 0);
            break;
        case Kind::LinkToFile:
            ASSERT_EQ(symlink(QFile::encodeName(plain).constData(), native.constData()), 0);
            break;
        // connect follows symbolic links, so this row passes only if Set examines the name itself
        // before connecting; otherwise it would reach the outside listener and return true.
        case Kind::LinkToSocket:
            ASSERT_EQ(symlink(QFile::encodeName(outside).constData(), native.constData()), 0);
            break;
        }
        const struct stat before = lstatOf(socketPath);
        {
            NamedEvent event(kName);
            EXPECT_FALSE(event.isValid()) << row.what;
            EXPECT_FALSE(event.errorString().isEmpty()) << row.what;
        }
        EXPECT_FALSE(NamedEvent::Set(kName)) << row.what;
        const struct stat after = lstatOf(socketPath);
        EXPECT_EQ(after.st_mode, before.st_mode) << row.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << row.what;
        if (row.kind == Kind::File) {
            EXPECT_EQ(TempTree::read(socketPath), QByteArray("keep me"));
        }
        EXPECT_FALSE(hasPendingConnection(outsideFd)) << row.what << ": nothing reached the linked socket";
    }
    EXPECT_EQ(TempTree::read(plain), QByteArray("text"));
    close(outsideFd);
}

TEST_F(NamedEventTest, SocketFileGoesWithItsWaiterOnly)
{
    {
        NamedEvent event(kName);
        ASSERT_TRUE(isSocket(socketPath));
    }
    EXPECT_FALSE(QFileInfo::exists(socketPath)) << "removed when the waiter goes";
    EXPECT_FALSE(isSocket(socketPath));

    {
        NamedEvent event(kName);
        ASSERT_TRUE(event.isValid());
        // The name changed hands while the waiter lived: the new file is not the waiter's to remove.
        ASSERT_EQ(unlink(QFile::encodeName(socketPath).constData()), 0);
        // Same path as socketPath, now a regular file. The waiter's destructor must notice that
        // this is no longer its socket.
        tree.write(QStringLiteral("run/") + kName, "a user's file");
    }
    EXPECT_EQ(TempTree::read(socketPath), QByteArray("a user's file"));
    QFile::remove(socketPath);

    // Optional, so that the old waiter can be destroyed while its successor lives; plain scoping
    // would destroy the successor first.
    std::optional<NamedEvent> old;
    old.emplace(kName);
    ASSERT_TRUE(old->isValid());
    // Frees the name by hand, because a second waiter is refused while the first still answers
    // there.
    ASSERT_EQ(unlink(QFile::encodeName(socketPath).constData()), 0);
    NamedEvent successor(kName);
    ASSERT_TRUE(successor.isValid());
    // Removing by path alone would delete the successor's socket here, so the destructor has to
    // tell its own file from another at the same name.
    old.reset();
    EXPECT_TRUE(isSocket(socketPath)) << "the old waiter must not remove its successor's socket";
    EXPECT_TRUE(NamedEvent::Set(kName));
    EXPECT_TRUE(successor.wait(5000));
}

TEST_F(NamedEventTest, WaiterBlockedInWaitWakesWhenSetFromAnotherThread)
{
    NamedEvent event(kName);
    ASSERT_TRUE(event.isValid());
    std::atomic<bool> setResult { false };
    std::thread starter([&setResult] {
        // Give the waiter time to block in wait() first; the result does not depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setResult = NamedEvent::Set(kName);
    });
    // The limit is far above the 50 ms delay, so running into it means the setting was lost.
    const bool woke = event.wait(10000);
    // Joined before setResult is read: wait can return while the other thread is still on its way
    // out of Set and has not stored the result.
    starter.join();
    EXPECT_TRUE(woke);
    EXPECT_TRUE(setResult);
    EXPECT_EQ(event.droppedCount(), 0);
}
