#pragma once
// A named event between programs of the same user, as a local socket.
//
// The program tells an outside starter (a script, or a second program that wants to start a slide
// show as soon as the program is ready) that it is ready: it opens the event and, when the event
// exists, sets it. On Linux the event is a stream socket "<folder>/<name>":
//   - the waiting side (NamedEvent object) creates the socket and listens; each connection of this
//     user that delivers exactly one byte and closes is one setting of the event;
//   - the setting side (NamedEvent::Set) connects when the socket exists, checks that the listener
//     runs as this user (SO_PEERCRED), writes one byte and closes.
// No socket file is the normal case (nobody waits) and costs one lstat.
//
// The folder: $XDG_RUNTIME_DIR when it is an absolute path to a real directory owned by this user
// that group and others cannot write; otherwise "<QDir::tempPath()>/korvinax-<uid>", which only the
// waiting side creates (mode 0700) and which both sides use only when it is a real directory of
// this user with mode exactly 0700. A folder that fails its check means there is no event.
// Names are single path components: empty names, "/", ".." and NUL are refused.
//
// Why plain sockets on the waiting side and not QLocalServer: QLocalServer removes whatever file
// lies at its name (when asked to clear a stale one, and again when it closes), so it could delete
// a user's file or a socket another listener put there after ours. Here a stale socket is removed
// only when it is a socket of this user that nobody accepts on, and the socket file only when it
// is still the one this object bound (same device and inode). The setting side uses QLocalSocket
// like the debug channel.
//
// User ids are effective ids (geteuid), the ids the kernel reports through SO_PEERCRED and
// stamps on created files.
//
// Threads: Set builds its own socket, so it may be called from any thread. A NamedEvent object
// belongs to one thread at a time; it needs no event loop. Set blocks at most about one second
// (kSetTimeoutMs), so a listener that does not take the byte cannot hang the GUI.

#include <QtCore/QString>
#include <sys/types.h>

class NamedEvent
{
public:
    /// Upper bound of the time Set may block: connecting and handing the byte to the system.
    static constexpr int kSetTimeoutMs = 1000;

    /// What lstat says about a folder; input of the pure folder checks below.
    struct FolderFacts
    {
        bool exists = false;
        bool isDirectory = false; ///< a real directory (a symbolic link to one does not count)
        uid_t owner = 0;
        mode_t mode = 0; ///< permission bits (07777)
    };

    /// True for names usable as the socket's file name: not empty, no "/", no "..", no NUL.
    static bool isValidName(const QString& name);

    /// True when `value` (the value of XDG_RUNTIME_DIR) may hold the event of user `uid`:
    /// absolute, a real directory owned by `uid`, not writable by group or others.
    static bool isUsableRuntimeDir(const QString& value, const FolderFacts& facts, uid_t uid);

    /// True when the private fallback folder is fit for use by `uid`: a real directory owned by
    /// `uid` with mode exactly 0700.
    static bool isPrivateFolder(const FolderFacts& facts, uid_t uid);

    /// "<tempPath>/korvinax-<uid>".
    static QString fallbackFolder(const QString& tempPath, uid_t uid);

    /// The folder for user `uid`: the runtime folder `xdgValue` (a null or empty string when the
    /// variable is unset) when isUsableRuntimeDir holds for it with `xdgFacts`, else
    /// fallbackFolder(tempPath, uid); empty when the fallback is needed but `tempPath` is not an
    /// absolute path. Pure: the caller gathers the facts.
    static QString chooseFolder(
        const QString& xdgValue, const FolderFacts& xdgFacts, uid_t uid, const QString& tempPath);

    /// The folder of this user's events as the environment and the file system say now.
    /// With `create`, a missing fallback folder is created (mode 0700). Empty when there is no
    /// usable folder: the fallback is missing (and not created) or is not this user's private
    /// folder. A refused folder is warned about in the platform category; a missing one is not.
    static QString folder(bool create);

    /// Sets the event `name` if someone waits on it: false, silently, when its socket file does
    /// not exist; false (with a warning) when the name or folder is refused, the file is not a
    /// socket, nobody accepts, or the listener is not this user; true when the one byte was
    /// handed to a listener of this user. Blocks at most about kSetTimeoutMs.
    static bool Set(const QString& name);

    /// Set, but the listener must run as `peerUid` (tests use another id to see the refusal).
    static bool Set(const QString& name, uid_t peerUid);

    /// Creates the event `name` and listens on it; see isValid. A stale socket of this user
    /// (nobody accepts on it) is replaced; any other file at the name is left alone and the
    /// event is not created, as when another listener already holds the name.
    explicit NamedEvent(const QString& name);

    /// As above, but only peers running as `peerUid` count (tests use another id to see strangers
    /// dropped).
    NamedEvent(const QString& name, uid_t peerUid);

    /// Closes the socket and removes its file when it is still the one this object created.
    ~NamedEvent();

    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    /// True when the socket exists and listens.
    bool isValid() const { return m_fd >= 0; }
    /// Full path of the socket file (empty when the name or folder was refused).
    QString path() const { return m_path; }
    /// Why the event could not be created (English, for logs); empty when it is valid.
    QString errorString() const { return m_error; }

    /// Waits up to `timeoutMs` (negative: without limit) for the event to be set. Connections of
    /// other users and connections that do not deliver exactly one byte are dropped and counted.
    /// True when a setting arrived; false on timeout or when the event is not valid.
    bool wait(int timeoutMs);

    /// Connections dropped by wait since the event was created.
    int droppedCount() const { return m_dropped; }

private:
    void create(const QString& name);

    QString m_path;
    QString m_error;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    uid_t m_peerUid;
    int m_dropped = 0;
};
