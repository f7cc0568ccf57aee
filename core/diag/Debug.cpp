#include "core/diag/Debug.h"
#include "core/diag/Log.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/services/CoreServices.h"
#include "platform/debugchannel/DebugTransport.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QPointer>
#include <QtCore/QSysInfo>
#include <QtCore/QThread>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <time.h>
#include <unistd.h>
#include <utility>

std::atomic<int> g_nDebug { 1 };

namespace {

constexpr qsizetype kMaxText = 400;
constexpr int kFormatBuffer = 512;

quint64 monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint64(ts.tv_sec) * 1000000000u + quint64(ts.tv_nsec);
}

// The channel's process-wide state. Created on first use and never destroyed, so a trace from
// a static destructor or a late worker still finds it. Everything but g_nDebug is guarded by
// `mutex`.
struct Kanal
{
    std::mutex mutex;
    QString profilPfad;
    std::unique_ptr<PrivateProfile> profil; // keeps the parsed file until it changes on disk
    bool bViewer = false; // a viewer socket of this user was found by the last DebugIsOn
    QString strRemoteComputer; // empty: no records
    QString strRemoteKennung;
    qint64 tStartzeit = 0; // clock base, seconds since 1970
    qint32 nMailslotNummer = 0; // number of the next record
    std::shared_ptr<const CDebug::Hooks> hooks; // completed with the system's hooks
    std::shared_ptr<DebugTransport> transport; // never null
    // What the installed CoreServices gave last, to see what changed.
    std::shared_ptr<const DebugHooks> gegebeneHooks;
    std::shared_ptr<DebugTransport> gegebenerTransport;
    QString strGewarnt; // remote computer already reported as failing
    QPointer<QFileSystemWatcher> watcher; // owned by the application object
};

CDebug::Hooks completed(const CDebug::Hooks& given)
{
    CDebug::Hooks h = CDebug::DefaultHooks();
    if (given.secondsSinceEpoch)
        h.secondsSinceEpoch = given.secondsSinceEpoch;
    if (given.tickCount)
        h.tickCount = given.tickCount;
    if (given.performanceCounter)
        h.performanceCounter = given.performanceCounter;
    if (given.performanceFrequency)
        h.performanceFrequency = given.performanceFrequency;
    if (given.processId)
        h.processId = given.processId;
    if (given.threadId)
        h.threadId = given.threadId;
    if (given.computerName)
        h.computerName = given.computerName;
    return h;
}

// The clock base: wall time minus the ticks, so a time stamp needs only the tick count.
qint64 DebugInitStartzeit(const CDebug::Hooks& h)
{
    return h.secondsSinceEpoch() - qint64(h.tickCount() / 1000);
}

void nimmHooks(Kanal& k, const std::shared_ptr<const DebugHooks>& gegeben)
{
    k.gegebeneHooks = gegeben;
    k.hooks = std::make_shared<const CDebug::Hooks>(completed(gegeben ? *gegeben : CDebug::Hooks {}));
    k.tStartzeit = DebugInitStartzeit(*k.hooks);
}

// Takes over what changed in the installed set; caller holds the lock. True when the profile
// changed (it must be watched then, outside the lock).
bool uebernehmen(Kanal& k, const CoreServices& services)
{
    if (services.settings.debugHooks != k.gegebeneHooks)
        nimmHooks(k, services.settings.debugHooks);
    if (services.settings.debugTransport != k.gegebenerTransport || !k.transport) {
        k.gegebenerTransport = services.settings.debugTransport;
        std::shared_ptr<DebugTransport> alt = std::exchange(k.transport,
            services.settings.debugTransport ? services.settings.debugTransport
                                             : std::make_shared<DebugTransport>());
        k.bViewer = false;
        // Released here, under the lock, so no send can still be using it.
        alt.reset();
    }
    if (services.settings.debugProfile == k.profilPfad)
        return false;
    k.profilPfad = services.settings.debugProfile;
    k.profil.reset();
    g_nDebug = 1;
    return true;
}

void servicesGeaendert(const CoreServices& services);

Kanal& kanal()
{
    static Kanal* k = [] {
        auto* created = new Kanal;
        nimmHooks(*created, nullptr);
        uebernehmen(*created, CoreServices::current());
        CoreServices::addListener(&servicesGeaendert);
        return created;
    }();
    return *k;
}

// The clock base is taken at program start, during static initialisation.
[[maybe_unused]] const bool kStartzeitGenommen = (kanal(), true);

std::shared_ptr<const CDebug::Hooks> currentHooks()
{
    Kanal& k = kanal();
    std::lock_guard lock(k.mutex);
    return k.hooks;
}

QString dateiName(const char* pszDatei)
{
    const char* name = pszDatei;
    for (const char* p = pszDatei; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return QString::fromUtf8(name);
}

QString zweistellig(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// "hh:mm:ss,mmm" in local time from the clock base and the tick count.
QString zeitstempel(const Kanal& k)
{
    const quint64 t = k.hooks->tickCount();
    const QTime time = QDateTime::fromSecsSinceEpoch(k.tStartzeit + qint64(t / 1000)).time();
    return zweistellig(time.hour()) + QLatin1Char(':') + zweistellig(time.minute()) + QLatin1Char(':')
        + zweistellig(time.second()) + QLatin1Char(',')
        + QString::number(t % 1000).rightJustified(3, QLatin1Char('0'));
}

// One record to the remote computer. The number is used up even when sending fails. On failure
// the remote computer is dropped until the next DebugIsOn, and `warnung` receives the text to log
// (once per failing computer; the caller logs it after releasing the mutex). Caller holds the mutex.
int DebugMailslot(Kanal& k, const QString& strZeile, quint32 nAufrufart, QString& warnung)
{
    const qint32 nNummer = k.nMailslotNummer;
    k.nMailslotNummer = qint32(quint32(nNummer) + 1);
    // Each text field is encoded on its own, so a text that needs the UTF-8 mark carries
    // it at the start of its own field and the numbers stay plain.
    QByteArray record = QByteArray::number(nNummer) + ',' + StoredText::encode(k.strRemoteKennung) + ','
        + QByteArray::number(nAufrufart) + ',' + StoredText::encode(strZeile);
    record.append('\0');
    QString fehler;
    if (!k.transport->sendDatagram(k.strRemoteComputer, record, &fehler)) {
        if (k.strGewarnt != k.strRemoteComputer) {
            k.strGewarnt = k.strRemoteComputer;
            warnung = QStringLiteral("Debug channel: RemoteComputer = %1: records cannot be sent (%2)")
                          .arg(k.strRemoteComputer, fehler);
        }
        k.strRemoteComputer.clear();
        return 0;
    }
    k.strGewarnt.clear();
    return 1;
}

// Builds the output line and sends it to the viewer, then to the remote computer. Caller holds
// the mutex.
void DebugAusgabe(
    Kanal& k, QString strText, quint32 nAufrufart, const char* pszDatei, int nZeile, QString& warnung)
{
    if (strText.endsWith(QLatin1Char('\n')))
        strText.chop(1);
    const QString strDatei = pszDatei ? dateiName(pszDatei) : QString();
    const QString strZeit = zeitstempel(k);
    const QString dateiTeil = pszDatei
        ? QStringLiteral("  (Datei: %1, Zeile: %2)").arg(strDatei, QString::number(nZeile))
        : QString();

    QString zeile;
    switch (nAufrufart & 0xFF) {
    case 1:
    case 2:
        zeile = strZeit + QStringLiteral("  ")
            + (nAufrufart == 1 ? QStringLiteral("Konstruktor") : QStringLiteral("Destruktor"))
            + QStringLiteral(" der Klasse ") + strText + dateiTeil;
        break;
    case 3:
        zeile = strZeit + QStringLiteral("  ") + strText + dateiTeil;
        break;
    default:
        return;
    }
    if (zeile.size() + 50 < 1024)
        zeile
            = QStringLiteral("PID=%1,TID=%2,   ").arg(k.hooks->processId()).arg(k.hooks->threadId()) + zeile;

    if (k.bViewer && !k.transport->sendToViewer(nAufrufart, StoredText::encode(zeile)))
        k.bViewer = false; // gone; the next DebugIsOn looks again
    if (!k.strRemoteComputer.isEmpty())
        DebugMailslot(k, zeile, nAufrufart, warnung);
}

// Length of the longest prefix of `text` that does not end inside a UTF-8 sequence.
size_t ganzeZeichen(const char* text, size_t len)
{
    size_t lead = len;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return len;
    const auto b = static_cast<unsigned char>(text[lead - 1]);
    const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return len - (lead - 1) >= need ? len : lead - 1;
}

void watcherBeobachtet(QFileSystemWatcher* watcher, const QString& path)
{
    if (!path.isEmpty() && QFileInfo::exists(path) && !watcher->files().contains(path))
        watcher->addPath(path);
}

// Watches the profile and its folder; a write that replaces the file (rename) drops the file's
// watch, so it is added again after every change. The watcher lives on the application's
// thread; a call from elsewhere is queued there. Without an application object nothing is watched.
void beobachteProfil(Kanal& k, const QString& path)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() != app->thread()) {
        // Watch whatever the profile is by the time the queued call runs.
        QMetaObject::invokeMethod(
            app, [] { beobachteProfil(kanal(), CDebug::Profile()); }, Qt::QueuedConnection);
        return;
    }
    if (!k.watcher) {
        k.watcher = new QFileSystemWatcher(app);
        auto geaendert = [](const QString&) {
            CDebug::Rearm();
            Kanal& kk = kanal();
            if (kk.watcher)
                watcherBeobachtet(kk.watcher, CDebug::Profile());
        };
        QObject::connect(k.watcher, &QFileSystemWatcher::fileChanged, k.watcher, geaendert);
        QObject::connect(k.watcher, &QFileSystemWatcher::directoryChanged, k.watcher, geaendert);
    }
    const QStringList alt = k.watcher->files() + k.watcher->directories();
    if (!alt.isEmpty())
        k.watcher->removePaths(alt);
    if (path.isEmpty())
        return;
    const QString ordner = QFileInfo(path).absolutePath();
    if (QFileInfo(ordner).isDir())
        k.watcher->addPath(ordner);
    watcherBeobachtet(k.watcher, path);
}

void servicesGeaendert(const CoreServices& services)
{
    Kanal& k = kanal();
    bool bProfilNeu = false;
    {
        std::lock_guard lock(k.mutex);
        bProfilNeu = uebernehmen(k, services);
    }
    if (bProfilNeu)
        beobachteProfil(k, services.settings.debugProfile);
}

} // namespace

quint32 LevelToAufrufart(int nLevel)
{
    switch (nLevel) {
    case 1:
        return 0x103;
    case 2:
        return 0x203;
    case 3:
        return 0x403;
    case 4:
        return 0x303;
    case 5:
        return 0x503;
    case -1:
        return 0x603;
    default:
        return 0;
    }
}

int DebugIsOn()
{
    Kanal& k = kanal();
    std::lock_guard lock(k.mutex);
    if (k.profilPfad.isEmpty()) {
        g_nDebug = 0;
        k.bViewer = false;
        k.strRemoteComputer.clear();
        return 0;
    }
    if (!k.profil)
        k.profil = std::make_unique<PrivateProfile>(k.profilPfad);
    const PrivateProfile& ini = *k.profil;
    using namespace SettingsKeys;
    const int nDebug = CIniFile::GetInt(ini, Debug::Debug);
    g_nDebug = nDebug;
    if (nDebug == 0) {
        k.bViewer = false;
        k.strRemoteComputer.clear();
        return 0;
    }
    k.bViewer = k.transport->findViewer();
    k.strRemoteComputer = CIniFile::GetString(ini, Debug::REMOTE_COMPUTER);
    k.strRemoteKennung = CIniFile::GetString(ini, Debug::REMOTE_KENNUNG);
    if (k.strRemoteKennung.isEmpty())
        k.strRemoteKennung = k.hooks->computerName();
    return (k.bViewer || !k.strRemoteComputer.isEmpty()) ? 1 : 0;
}

void DebugMeldung(int nLevel, const char* pszDatei, int nZeile, const char* pszFormat, ...)
{
    if (!DebugIsOn())
        return;
    char buffer[kFormatBuffer];
    buffer[0] = '\0';
    if (pszFormat) {
        va_list args;
        va_start(args, pszFormat);
        const int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
        va_end(args);
        if (n < 0)
            buffer[0] = '\0';
    }
    const size_t len = ganzeZeichen(buffer, std::strlen(buffer));
    DebugSende(QString::fromUtf8(buffer, qsizetype(len)), LevelToAufrufart(nLevel), pszDatei, nZeile);
}

void DebugSende(const QString& strText, quint32 nAufrufart, const char* pszDatei, int nZeile)
{
    qsizetype cut = qMin(strText.size(), kMaxText);
    if (cut < strText.size() && cut > 0 && strText.at(cut - 1).isHighSurrogate())
        --cut;
    QString text = strText.left(cut);
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');

    QString warnung;
    {
        Kanal& k = kanal();
        std::lock_guard lock(k.mutex);
        if (!k.bViewer && k.strRemoteComputer.isEmpty())
            return;
        DebugAusgabe(k, std::move(text), nAufrufart, pszDatei, nZeile, warnung);
    }
    // Outside the lock: a message handler may route warnings back into the channel.
    if (!warnung.isEmpty())
        qCWarning(coreLog, "%s", qUtf8Printable(warnung));
}

CDebug::~CDebug() = default;

CDebug::Hooks CDebug::DefaultHooks()
{
    Hooks h;
    h.secondsSinceEpoch = [] { return qint64(::time(nullptr)); };
    h.tickCount = [] { return monotonicNs() / 1000000u; };
    h.performanceCounter = []() -> std::optional<qint64> { return qint64(monotonicNs()); };
    h.performanceFrequency = []() -> std::optional<qint64> { return qint64(1000000000); };
    h.processId = [] { return qint64(::getpid()); };
    h.threadId = [] { return qint64(::gettid()); };
    h.computerName = [] { return QSysInfo::machineHostName(); };
    return h;
}

quint64 CDebug::TickCount()
{
    return currentHooks()->tickCount();
}

std::optional<qint64> CDebug::PerformanceCounter()
{
    return currentHooks()->performanceCounter();
}

std::optional<qint64> CDebug::PerformanceFrequency()
{
    return currentHooks()->performanceFrequency();
}

QString CDebug::Profile()
{
    Kanal& k = kanal();
    std::lock_guard lock(k.mutex);
    return k.profilPfad;
}

void CDebug::Rearm()
{
    Kanal& k = kanal();
    std::lock_guard lock(k.mutex);
    if (!k.profilPfad.isEmpty())
        g_nDebug = 1;
}
