#pragma once
// Everything the program installs into the core, in one value: the objects through which
// the core reaches the user, the document and the other subsystems, the program INI, the
// start options and the few process-wide settings that tests replace. The core reads them
// through CoreServices::current() and never sets them: a set is installed only by a
// CoreServices::Scope, which puts the previous set back when it dies.
//
// Lifetime and threads: a scope copies the set it installs; an installed set never changes
// (Scope::change installs a changed copy), so any thread may read current() (workers decode
// thumbnails and trace). The objects the set points to are not owned and must outlive the
// scope. Scopes nest strictly (the
// innermost dies first) and are made on the main thread. The program makes one scope in
// main for the whole run; tests make one per test (tests/support/CoreServicesFixture.h).
//
// This folder is the lowest of the core: it includes nothing else from the core and names
// the core's types only by forward declaration.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDll_KorvinaxCx;
class CKuvoIniDatenbank;
class CRueckmeldung;
class CUndoData;
class DebugTransport;
class IBildDokument;
class IKuvoDokument;
class JetTabellenQuelle;
class PrivateProfile;
class QImage;
class QSize;
struct DebugHooks;
struct MONITORDATEN;

struct CoreServices
{
    // ---- what the core reaches through the program ------------------------------------

    /// What the core tells and asks the user (core/diag/Rueckmeldung.h); null: nothing is
    /// shown, nothing aborted, questions answer "cancel".
    CRueckmeldung* feedback = nullptr;
    /// The program INI that an empty file name stands for (CIniFile); null: reads give the
    /// defaults, writes fail.
    PrivateProfile* programProfile = nullptr;
    /// What the database access object needs of the document (CKuvo::GetDokument).
    IKuvoDokument* databaseDocument = nullptr;
    /// What picture records need of the document (BildServices::GetDokument).
    IBildDokument* pictureDocument = nullptr;
    /// The registry's link to the database layer (CKuvoIni::GetDatenbank); the program
    /// installs CKuvo::GetIniDatenbank(). Null: the registry cannot delete a database's
    /// files, count its pictures or read its remark.
    CKuvoIniDatenbank* registryDatabase = nullptr;
    /// Receiver of undo records (CUndoData::Deliver), the undo list's; empty: dropped.
    std::function<void(std::unique_ptr<CUndoData>)> undoSink;
    /// The imaging library's unsharp mask (BildServices::GetUnsharpMask); null: the
    /// sharpened drawing functions draw unsharpened.
    QImage (*unsharpMask)(const QImage& source, float radius, float depth) = nullptr;
    /// The file dialog of the property files (CBildEigenschaftDatei); empty: an empty path
    /// counts as cancelled.
    std::function<QString(bool save, const QString& startPath, const QString& filter)> propertyFileDialog;

    // ---- start options ------------------------------------------------------------------

    /// Shift was held at start: hidden registry entries are visible (CKuvoIni).
    bool shiftAtStart = false;
    /// The command line's "ReadOnly" switch: every database opens read-only (CKuvo).
    bool commandLineReadOnly = false;
    /// The [Write] Intern switch: thumbnails from the embedded EXIF thumbnail (CBild).
    bool thumbnailIntern = false;
    /// Portable mode (CUtilUmgebung::InitPortableModeFromEnvironment fills both) and the
    /// device path "%U3_DEVICE_PATH%" stands for; ignored while portableMode is off.
    bool portableMode = false;
    QString portableDevicePath;

    // ---- process-wide settings ----------------------------------------------------------

    /// The INI file the debug channel reads [Debug] from; empty: the channel is off.
    QString debugProfile;
    /// The debug channel's clocks and identity; null: the system's (CDebug::DefaultHooks).
    std::shared_ptr<const DebugHooks> debugHooks;
    /// The debug channel's sockets; null: the system's viewer socket and UDP port.
    std::shared_ptr<DebugTransport> debugTransport;
    /// The screens window positions are fitted to; empty: the system's screens.
    std::function<QList<MONITORDATEN>()> monitorSource;
    /// Free space of a folder's volume in MB (KB into the second argument), -1 when
    /// unknown; null: the file system's (CUtilPfad::GetFreeDiskSpaceMB).
    qint64 (*freeSpaceQuery)(const QString& path, qint64* freeKB) = nullptr;
    /// Told the path and pixel size of every decode (CUtilBitmap); null: nobody. Any thread.
    void (*decodeHook)(const QString& path, const QSize& decodeSize) = nullptr;
    /// Where Jet databases read their rows from (JetDatenbank::Open); null: the file itself
    /// through the generic Jet reader. Tests hand in made-up rows.
    std::unique_ptr<JetTabellenQuelle> (*jetRowSource)(const QString& file) = nullptr;
    /// The conversion plug-in's binding (CDll_KorvinaxCx::Instance); null: the program's own.
    CDll_KorvinaxCx* conversionPlugin = nullptr;
    /// Shortest time between two progress updates and Esc polls of the database walks, in
    /// ms (tests: 0).
    int progressInterval = 1000;
    /// A fixed thumbnail memory budget in bytes (negative counts as 0); unset: the shown
    /// list computes it from the memory available (CBildArray::GetMaxThumbnailBytes).
    std::optional<qint64> thumbnailBudget;

    /// The installed set, or an empty one (every member at its default) outside any scope.
    static const CoreServices& current();

    /// Called on the main thread after a scope installed its set and after it put the
    /// previous one back, with the set now current. For parts of the core that keep their
    /// own copy of a setting under a lock (the debug channel); registering twice keeps one
    /// entry. Listeners are never removed and must not install scopes.
    using Listener = void (*)(const CoreServices& now);
    static void addListener(Listener listener);

    class Scope;
};

/// Installs a copy of a set for its lifetime and puts the previous set back when it dies.
/// Not copyable or movable; the innermost scope must die first.
class CoreServices::Scope
{
public:
    explicit Scope(const CoreServices& services);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    /// The set this scope installed (with its changes).
    const CoreServices& services() const { return *m_sets.back(); }

    /// Installs a copy of this scope's set with `edit` applied, for the rest of the
    /// scope's life (the settings page switching an option, a test changing one member).
    /// Only the innermost scope may change; the sets installed before stay alive until the
    /// scope dies, so a reader on another thread never loses the set it holds.
    void change(const std::function<void(CoreServices&)>& edit);

private:
    std::vector<std::unique_ptr<const CoreServices>> m_sets;
    const CoreServices* m_previous;
};
