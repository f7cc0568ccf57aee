#pragma once
// The process-wide settings tests replace: the debug channel's INI, clocks and sockets,
// stand-ins for the file system, the Jet reader and the conversion plug-in, the pacing of the
// walks and a fixed thumbnail budget.
// One group of what the program installs into the core (CoreServices::settings); a file that
// reads only this group includes only this header and reads it through current().

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <memory>
#include <optional>

class CDll_KorvinaxCx;
class DebugTransport;
class JetTabellenQuelle;
class QSize;
struct DebugHooks;

struct ProcessSettings
{
    /// The INI file the debug channel reads [Debug] from; empty: the channel is off.
    QString debugProfile;
    /// The debug channel's clocks and identity; null: the system's (CDebug::DefaultHooks).
    std::shared_ptr<const DebugHooks> debugHooks;
    /// The debug channel's sockets; null: the system's viewer socket and UDP port.
    std::shared_ptr<DebugTransport> debugTransport;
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

    /// This group of the installed set (CoreServices::current().settings).
    static const ProcessSettings& current();
};
