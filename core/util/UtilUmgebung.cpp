/*
 * Translates stored paths, INI files, window rectangles and fonts between their saved form and the
 * one the running system needs. InitPortableModeFromEnvironment has to fill the start options
 * before ReplaceU3DevicePath can do anything, because the path code reads those options and not
 * the environment. Window positions travel as a pair: WriteWindowRect takes the work area's offset
 * out through ToWorkspaceRect, and ReadWindowRect puts it back through KeepOnMonitor. Fonts go
 * from INI text to LogFont to QFont and back. The one piece of state kept here is the list of INI
 * copies, which GetWritableIniFile extends and DeleteWritableIniCopies empties.
 */
#include "core/util/UtilUmgebung.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/services/CoreServices.h"
#include "core/services/StartOptions.h"
#include "core/services/UiServices.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QUuid>
#include <QtGui/QClipboard>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Process-wide state, fixed at start-up (GUI thread only, see the header).
struct Umgebung
{
    QStringList iniKopien; // copies GetWritableIniFile made in this run
};

Umgebung& umgebung()
{
    // Built on first use, so no caller depends on the order in which static objects of different
    // source files are set up.
    static Umgebung u;
    return u;
}

// "E:" (also "e:", with trailing separators removed by the caller).
bool istLaufwerk(QStringView device)
{
    // The ASCII limit is needed because isLetter() also accepts letters such as "ä". "E:" passes,
    // while "E:\" fails on its size, so normalDevice has to run first.
    return device.size() == 2 && device[1] == u':' && device[0].unicode() < 128 && device[0].isLetter();
}

// The device path as it is compared and put in: trailing separators removed ("/media/stick/"
// and "E:\" give "/media/stick" and "E:"), unless nothing would remain.
QString normalDevice(const QString& device)
{
    QString d = device;
    // Stops at one character so that a lone separator survives for the root test below; "//"
    // shrinks to "/" and is refused there too.
    while (d.size() > 1 && (d.endsWith(u'/') || d.endsWith(u'\\')))
        d.chop(1);
    if (d == u"/"_s || d == u"\\"_s)
        return QString(); // the root folder would swallow every path
    return d;
}

// Squared distance from a point to a rectangle (0 inside), in 64 bits.
qint64 abstand(const QPoint& p, const QRect& r)
{
    const qint64 x = p.x(), y = p.y();
    // QRect::right() is the last column inside, so a screen 1920 wide at 0 gives 0 for x = 1919
    // and 1 for x = 1920.
    const qint64 dx = x < r.left() ? qint64(r.left()) - x : (x > r.right() ? x - r.right() : 0);
    const qint64 dy = y < r.top() ? qint64(r.top()) - y : (y > r.bottom() ? y - r.bottom() : 0);
    return dx * dx + dy * dy;
}

// The screen nearest to `p`; the first of equally near ones (the list starts with the primary).
const MONITORDATEN* naechsterMonitor(const QPoint& p, const QList<MONITORDATEN>& screens)
{
    // The result points into `screens`, so the list must outlive it unchanged. It stays null when
    // the list is empty or holds just empty rectangles, and callers must check for that.
    const MONITORDATEN* best = nullptr;
    qint64 bestAbstand = 0;
    for (const MONITORDATEN& m : screens) {
        if (m.rcMonitor.isEmpty())
            continue;
        const qint64 d = abstand(p, m.rcMonitor);
        if (!best || d < bestAbstand) {
            best = &m;
            bestAbstand = d;
        }
    }
    return best;
}

// Without a known work area the whole screen stands in; the offset between the two is then 0 and
// positions pass through unshifted.
QRect arbeitsbereich(const MONITORDATEN& m)
{
    return m.rcWork.isEmpty() ? m.rcMonitor : m.rcWork;
}

// QRect stores ints, so a 64-bit result is moved to the nearest int instead of losing its upper
// bits.
int klemmen(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// A rectangle at (x, y) of size w * h (both positive); the far edges are cut at the int range
// instead of wrapping.
QRect rechteck(qint64 x, qint64 y, qint64 w, qint64 h)
{
    // The far corner is inclusive: x = 100 and w = 800 give a right edge of 899. The sum is formed
    // in 64 bits before it is cut.
    return QRect(QPoint(klemmen(x), klemmen(y)), QPoint(klemmen(x + w - 1), klemmen(y + h - 1)));
}

// Replaces QRect::width(), whose int arithmetic overflows for a rectangle spanning more than the
// int range. Edges 0 and 1919 give 1920.
qint64 breite(const QRect& r)
{
    return qint64(r.right()) - r.left() + 1;
}

qint64 hoehe(const QRect& r)
{
    return qint64(r.bottom()) - r.top() + 1;
}

QString faceKuerzen(QString face)
{
    if (face.size() > LogFont::FACESIZE) {
        qsizetype n = LogFont::FACESIZE;
        // Looks at the last unit that would be kept, index 30. If it is the first half of a
        // surrogate pair, its partner at index 31 would be cut off, so 30 units remain.
        if (face[n - 1].isHighSurrogate())
            --n; // never keep half a character
        face.truncate(n);
    }
    return face;
}

// Windows' pitch and family bits and font qualities.
constexpr quint8 FIXED_PITCH = 0x01;
// The family fills the upper four bits and the pitch the lower two. LogFontToQFont therefore masks
// with 0xF0 and 0x03, and QFontToLogFont can OR the pitch onto a family.
constexpr quint8 FF_ROMAN = 0x10;
constexpr quint8 FF_SWISS = 0x20;
constexpr quint8 FF_MODERN = 0x30;
constexpr quint8 FF_SCRIPT = 0x40;
constexpr quint8 FF_DECORATIVE = 0x50;
constexpr quint8 NONANTIALIASED_QUALITY = 3;
constexpr quint8 ANTIALIASED_QUALITY = 4;
constexpr quint8 CLEARTYPE_QUALITY = 5;

// Largest pixel size handed to QFont; stored values beyond it are damaged anyway.
constexpr qint64 kMaxPixelSize = 0x7FFF;

// Gives 0 for text that is not a number, which GetProcessorMHz takes as the cue to try its other
// source.
unsigned mhzAusKHz(const QByteArray& text)
{
    bool ok = false;
    const qulonglong khz = text.trimmed().toULongLong(&ok);
    if (!ok)
        return 0;
    // Rounds to the nearest MHz: 2893202 kHz gives 2893, and anything below 500 kHz gives 0, the
    // value for "unknown".
    const qulonglong mhz = (khz + 500) / 1000;
    return mhz > UINT_MAX ? 0 : unsigned(mhz);
}

unsigned mhzAusCpuInfo(QFile& file)
{
    // /proc files report a size of 0, so atEnd() holds before the first read: read until
    // readLine() gives nothing.
    for (;;) {
        const QByteArray line = file.readLine(4096);
        if (line.isEmpty())
            break;
        if (!line.startsWith("cpu MHz"))
            continue;
        // Only the first processor's line counts: "cpu MHz\t\t: 2893.202".
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return 0;
        bool ok = false;
        const double mhz = line.mid(colon + 1).trimmed().toDouble(&ok);
        if (!ok || !(mhz >= 0.5) || mhz >= double(UINT_MAX))
            return 0;
        return unsigned(qRound64(mhz));
    }
    return 0;
}

} // namespace

// ---- Portable mode -----------------------------------------------------------------------

bool CUtilUmgebung::IsU3Mode()
{
    return StartOptions::current().portableMode;
}

QString CUtilUmgebung::GetU3DevicePath()
{
    // The mode is checked here too, so a device path left in the start options is not reported
    // while portable mode is off.
    const CoreServices& services = CoreServices::current();
    return services.start.portableMode ? services.start.portableDevicePath : QString();
}

void CUtilUmgebung::InitPortableModeFromEnvironment(CoreServices& services)
{
    // A variable that is set but empty still switches the mode on. MakeProfilePath refuses the
    // empty folder in that case, so SetProfilePath returns an empty path.
    services.start.portableMode = qEnvironmentVariableIsSet("U3_APP_DATA_PATH");
    services.start.portableDevicePath
        = services.start.portableMode ? qEnvironmentVariable("U3_DEVICE_PATH") : QString();
}

bool CUtilUmgebung::ReplaceU3DevicePath(QString& path, bool bContract)
{
    if (!IsU3Mode() || path.isEmpty())
        return false;
    // Without a device path an expansion would turn the placeholder into nothing, and the
    // next contraction could not put it back: the stored path would lose its device for good.
    const QString device = normalDevice(GetU3DevicePath());
    if (device.isEmpty())
        return false;
    const QString platzhalter = QString::fromLatin1(U3_PLATZHALTER);

    if (!bContract) {
        // Tested before replacing so that the return value tells whether `path` changed.
        if (!path.contains(platzhalter))
            return false;
        path.replace(platzhalter, device);
        return true;
    }

    // The form of the device path picks the rule: a drive is matched by its two characters without
    // regard to case, anything else as a folder.
    if (istLaufwerk(device)) {
        // As on Windows: any path whose drive is the device's, whatever follows.
        if (path.size() < 2 || path.left(2).compare(device, Qt::CaseInsensitive) != 0)
            return false;
        // With device "E:", the path "e:\Daten" becomes the placeholder plus "\Daten". Expanding
        // it later gives "E:\Daten", so the drive letter takes the device's spelling.
        path = platzhalter + path.mid(2);
        return true;
    }
    // A mount folder: the folder itself or something below it, compared exactly as Linux
    // names are ("/media/stick2" is not below "/media/stick").
    if (!path.startsWith(device))
        return false;
    // The size test comes first because a path equal to the device has no character at that index.
    // Such a path becomes the bare placeholder.
    if (path.size() > device.size() && path[device.size()] != u'/')
        return false;
    path = platzhalter + path.mid(device.size());
    return true;
}

QString CUtilUmgebung::SetProfilePath()
{
    if (!qEnvironmentVariableIsSet("U3_APP_DATA_PATH"))
        return QString();
    // Needs the QCoreApplication object to exist, since applicationFilePath() depends on it.
    return MakeProfilePath(qEnvironmentVariable("U3_APP_DATA_PATH"), QCoreApplication::applicationFilePath());
}

QString CUtilUmgebung::MakeProfilePath(const QString& appDataFolder, const QString& programFile)
{
    if (appDataFolder.isEmpty())
        return QString();
    // One level, as the Windows program did: a missing parent means the medium is not there.
    QDir dir(appDataFolder);
    if (!dir.exists() && !QDir().mkdir(appDataFolder))
        return QString();
    // Drops just the last suffix: "prog.v2.bin" gives "prog.v2". A name like ".bin" leaves
    // nothing, and the fixed name below steps in.
    QString name = QFileInfo(programFile).completeBaseName();
    if (name.isEmpty())
        name = u"Korvinax"_s;
    const QString path = CUtilPfad::AddSeparator(appDataFolder) + name + u".ini"_s;
    // The stick may carry the Windows program's INI, named with other case.
    const QString vorhanden = CUtilPfad::FindFileNoCase(path);
    return vorhanden.isEmpty() ? path : vorhanden;
}

// ---- INI working copy --------------------------------------------------------------------

QString CUtilUmgebung::GetWritableIniFile(const QString& iniPath)
{
    // stat() follows links, so a link to a read-only INI is copied as well. The decision rests on
    // the owner's write bit alone, not on whether this process could write. A result equal to
    // `iniPath` means that no copy was made, whatever the reason.
    struct stat st;
    if (iniPath.isEmpty() || ::stat(QFile::encodeName(iniPath).constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || (st.st_mode & S_IWUSR))
        return iniPath;

    QFile quelle(iniPath);
    if (!quelle.open(QIODevice::ReadOnly))
        return iniPath;
    const QByteArray inhalt = quelle.readAll();
    // readAll() has no failure result of its own, so this is what tells an empty INI from one that
    // could not be read to its end.
    if (quelle.error() != QFileDevice::NoError)
        return iniPath;

    const QString guid = NewGuidString();
    if (guid.isEmpty())
        return iniPath;
    const QString kopie = CUtilPfad::GetTempDir() + guid + u".ini"_s;
    // O_EXCL: never overwrite or follow anything that lies there. The temporary folder is
    // shared, and the copy holds the user's settings, so it is private to the user.
    const int fd = ::open(
        QFile::encodeName(kopie).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return iniPath;
    // write() may accept fewer bytes than offered, so the loop goes on from the count already
    // written. An interrupted call is repeated; any other error, or a result of 0, ends the loop
    // and is caught by the size comparison.
    qsizetype geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.constData() + geschrieben, size_t(inhalt.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        geschrieben += n;
    }
    // close() stands first in the condition so that the descriptor is released after a short write
    // too. Its result counts because some file systems report a failed write only there.
    const bool ok = ::close(fd) == 0 && geschrieben == inhalt.size();
    // A partial copy must go: read as an INI, it would look like a file with settings missing.
    if (!ok) {
        ::unlink(QFile::encodeName(kopie).constData());
        return iniPath;
    }
    // Registered only once complete, so the list names files this run created itself.
    umgebung().iniKopien.append(kopie);
    DEBUG_MELDUNG("Schreibbare INI-Kopie %s", qUtf8Printable(kopie));
    return kopie;
}

void CUtilUmgebung::DeleteWritableIniCopies()
{
    // std::as_const keeps the loop from detaching, and so copying, the shared list.
    for (const QString& kopie : std::as_const(umgebung().iniKopien)) {
        struct stat st;
        // lstat() does not follow links, so a path that has meanwhile become a link or a folder is
        // left alone.
        if (::lstat(QFile::encodeName(kopie).constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(QFile::encodeName(kopie).constData());
    }
    // The list is emptied even if a deletion failed, so a second call does nothing and does not
    // retry.
    umgebung().iniKopien.clear();
}

// ---- Keys, processor, system information ------------------------------------------------

QString CUtilUmgebung::NewGuidString()
{
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull())
        return QString();
    // toString() writes its hexadecimal digits in lower case; converting them gives every key one
    // spelling.
    return uuid.toString(QUuid::WithBraces).toUpper();
}

unsigned CUtilUmgebung::GetProcessorMHz()
{
    return GetProcessorMHz(u"/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"_s, u"/proc/cpuinfo"_s);
}

unsigned CUtilUmgebung::GetProcessorMHz(const QString& cpuFreqFile, const QString& cpuInfoFile)
{
    if (!cpuFreqFile.isEmpty()) {
        QFile f(cpuFreqFile);
        if (f.open(QIODevice::ReadOnly)) {
            // A file that opens but yields 0 does not end the search; the processor information
            // file still gets its turn.
            if (const unsigned mhz = mhzAusKHz(f.read(64)))
                return mhz;
        }
    }
    if (!cpuInfoFile.isEmpty()) {
        QFile f(cpuInfoFile);
        if (f.open(QIODevice::ReadOnly))
            return mhzAusCpuInfo(f);
    }
    return 0;
}

bool CUtilUmgebung::IsProzessorSchnellGenug(unsigned mhz, unsigned minMhz)
{
    // With minMhz = 1000, the clocks 0 and 1000 pass and 999 fails.
    return mhz == 0 || mhz >= minMhz;
}

bool CUtilUmgebung::GetMsInfoPath(QString& path)
{
    // An empty folder list makes findExecutable() search PATH.
    return GetMsInfoPath(path, QStringList());
}

bool CUtilUmgebung::GetMsInfoPath(QString& path, const QStringList& folders)
{
    // Dedicated system-information programs first, the desktops' own viewers after them.
    static const char* const kandidaten[]
        = { "hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor" };
    for (const char* name : kandidaten) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name), folders);
        if (!found.isEmpty()) {
            path = found;
            return true;
        }
    }
    path.clear();
    return false;
}

// ---- Screens and window positions ---------------------------------------------------------

QList<MONITORDATEN> CUtilUmgebung::GetMonitorList()
{
    // A replaced source answers alone: even if its list is empty, the real screens are not asked.
    if (const auto& quelle = UiServices::current().monitorSource)
        return quelle();
    QList<MONITORDATEN> list;
    if (!qGuiApp)
        return list;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        MONITORDATEN m;
        m.strDevice = screen->name();
        m.rcMonitor = screen->geometry();
        m.rcWork = screen->availableGeometry();
        m.bPrimary = screen == primary;
        // Puts the primary at index 0 whatever its place in Qt's list, while the others keep their
        // order. naechsterMonitor relies on this when two screens are equally near.
        if (m.bPrimary)
            list.prepend(m);
        else
            list.append(m);
    }
    return list;
}

bool CUtilUmgebung::GetMonitorData(int index, QString& device, QRect& rect, bool& primary)
{
    // The list is fetched anew on each call, so an index can mean another screen after the screens
    // have changed.
    const QList<MONITORDATEN> list = GetMonitorList();
    if (index < 0 || index >= list.size())
        return false;
    device = list[index].strDevice;
    rect = list[index].rcMonitor;
    primary = list[index].bPrimary;
    return true;
}

QRect CUtilUmgebung::MissingWindowRect()
{
    // Built from two points so that no edge arithmetic can wrap; only left carries meaning.
    const QPoint marker(SettingsKeys::MissingWindowPos, SettingsKeys::MissingWindowPos);
    return QRect(marker, marker);
}

bool CUtilUmgebung::IsMissingWindowRect(const QRect& rect)
{
    return rect.left() == SettingsKeys::MissingWindowPos;
}

void CUtilUmgebung::KeepOnMonitor(QRect& rect, const QList<MONITORDATEN>& screens)
{
    // Must come before any move: the marker would otherwise be turned into an ordinary position
    // and no longer be recognised as missing.
    if (IsMissingWindowRect(rect))
        return;
    DEBUG_MELDUNG("Monitoranzahl=%d", int(screens.size()));
    const MONITORDATEN* m = naechsterMonitor(rect.topLeft(), screens);
    if (!m)
        return;
    const QRect work = arbeitsbereich(*m);
    // Example: a 1920 x 1080 screen at (0,0) with a 40 pixel panel on top has its work area at
    // (0,40). The stored corner (100,50) becomes (100,90). The stored corner (100,1050) would
    // become y = 1090, below the last row 1079, so the window goes to (0,40).
    const qint64 x = qint64(rect.left()) + work.left() - m->rcMonitor.left();
    const qint64 y = qint64(rect.top()) + work.top() - m->rcMonitor.top();
    QPoint ecke = work.topLeft();
    // Just the corner has to lie inside; the window may still reach past the right or bottom edge.
    // Passing the test also proves that both values fit into an int for the casts.
    if (x >= work.left() && x <= work.right() && y >= work.top() && y <= work.bottom())
        ecke = QPoint(int(x), int(y));
    rect = rechteck(ecke.x(), ecke.y(), breite(rect), hoehe(rect));
    DEBUG_MELDUNG("Neue linke oberer Fensterposition (%d,%d)", rect.left(), rect.top());
}

void CUtilUmgebung::KeepOnMonitor(QRect& rect)
{
    KeepOnMonitor(rect, GetMonitorList());
}

QRect CUtilUmgebung::ToWorkspaceRect(const QRect& rect, const QList<MONITORDATEN>& screens)
{
    const MONITORDATEN* m = naechsterMonitor(rect.topLeft(), screens);
    // The missing marker is passed through untouched, so saving and loading agree on it.
    if (!m || IsMissingWindowRect(rect))
        return rect;
    const QRect work = arbeitsbereich(*m);
    // Undoes the shift of KeepOnMonitor: with a work area at (0,40) on a screen at (0,0), the
    // window corner (100,90) is stored as (100,50).
    return rechteck(qint64(rect.left()) - work.left() + m->rcMonitor.left(),
        qint64(rect.top()) - work.top() + m->rcMonitor.top(), breite(rect), hoehe(rect));
}

bool CUtilUmgebung::WriteWindowRect(PrivateProfile& ini, const QString& section, const QRect& normalRect,
    bool bMaximized, const QList<MONITORDATEN>& screens)
{
    // Checked before the read-only case, so an empty rectangle gives false for a read-only INI as
    // well.
    if (normalRect.isEmpty())
        return false;
    if (ini.isReadOnly())
        return true;
    const QRect r = ToWorkspaceRect(normalRect, screens);
    const QString werte[][2] = {
        { u"x"_s, QString::number(r.left()) },
        { u"y"_s, QString::number(r.top()) },
        { u"cx"_s, QString::number(breite(r)) },
        { u"cy"_s, QString::number(hoehe(r)) },
        { u"Maximize"_s, QString::number(bMaximized ? 1 : 0) },
    };
    // One Update carries all five values, so its result covers the whole placement and no key has
    // to be checked alone.
    return ini.Update([&](IniDocument& doc) {
        for (const auto& w : werte)
            doc.setValue(section, w[0], w[1]);
    });
}

QRect CUtilUmgebung::ReadWindowRect(
    const PrivateProfile& ini, const QString& section, const QList<MONITORDATEN>& screens)
{
    const int missing = SettingsKeys::MissingWindowPos;
    // Held in 64 bits so that the far edge can be tested against INT_MAX without wrapping: x =
    // 2147483000 with cx = 800 ends at 2147483799, beyond 2147483647, and counts as missing.
    const qint64 x = ini.GetInt(section, u"x"_s, missing);
    const qint64 y = ini.GetInt(section, u"y"_s, missing);
    // An absent size comes back as the same negative marker, so the test for <= 0 below catches it
    // without a comparison of its own.
    const qint64 cx = ini.GetInt(section, u"cx"_s, missing);
    const qint64 cy = ini.GetInt(section, u"cy"_s, missing);
    // A position needs all four keys and a real size: a window restored to nothing could
    // not be found again.
    if (x == missing || y == missing || cx <= 0 || cy <= 0 || x + cx - 1 > INT_MAX || y + cy - 1 > INT_MAX)
        return MissingWindowRect();
    QRect rect = rechteck(x, y, cx, cy);
    KeepOnMonitor(rect, screens);
    return rect;
}

// ---- Fonts -------------------------------------------------------------------------------

QString CUtilUmgebung::FormatLogFont(const LogFont& lf)
{
    // The order is the stored format and must match the two pointer tables in ParseLogFont. An
    // example of the result is "-13,0,0,0,400,0,0,0,0,0,0,0,0,Arial".
    const qint64 zahlen[] = { lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight,
        lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision, lf.lfClipPrecision,
        lf.lfQuality, lf.lfPitchAndFamily };
    QString text;
    for (const qint64 z : zahlen) {
        text += QString::number(z);
        text += u',';
    }
    // The loop has left a comma after the last number, which separates the face name.
    return text + lf.lfFaceName;
}

bool CUtilUmgebung::ParseLogFont(const QString& text, LogFont& lf)
{
    lf = LogFont();
    QString feld[14];
    // All 14 fields are fetched before the first one is converted, so a short text cannot leave a
    // half-filled font. GetToken counts fields from 1, hence i + 1.
    for (int i = 0; i < 14; ++i) {
        if (!CUtilDatum::GetToken(feld[i], text, i + 1, u',')) {
            lf = LogFont();
            return false;
        }
    }
    qint32* ganz[] = { &lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation, &lf.lfWeight };
    for (int i = 0; i < 5; ++i)
        *ganz[i] = CUtilDatum::AtoI(feld[i]);
    // Continues at field index 5, after the five 32-bit numbers. The cast in the loop keeps the
    // low 8 bits, so a stored 300 becomes 44.
    quint8* bytes[] = { &lf.lfItalic, &lf.lfUnderline, &lf.lfStrikeOut, &lf.lfCharSet, &lf.lfOutPrecision,
        &lf.lfClipPrecision, &lf.lfQuality, &lf.lfPitchAndFamily };
    for (int i = 0; i < 8; ++i)
        *bytes[i] = quint8(CUtilDatum::AtoI(feld[5 + i]));
    lf.lfFaceName = faceKuerzen(feld[13]);
    return true;
}

bool CUtilUmgebung::ReadWriteLOGFONT(
    bool bRead, LogFont& lf, PrivateProfile& ini, const QString& section, const QString& key)
{
    // A missing key reads as empty text, which has too few fields, so it takes the same failure
    // path as a damaged value.
    if (bRead)
        return ParseLogFont(ini.GetString(section, key, QString()), lf);
    if (ini.isReadOnly())
        return true;
    return ini.WriteString(section, key, FormatLogFont(lf));
}

bool CUtilUmgebung::ReadWriteLOGFONT(bool bRead, LogFont& lf, const QString& section, const QString& key)
{
    PrivateProfile* ini = CIniFile::ProgramProfile();
    if (!ini) {
        // Gives a reader the same all-zero font as a failed read from an existing INI; when
        // writing, the caller's font stays untouched.
        if (bRead)
            lf = LogFont();
        return false;
    }
    return ReadWriteLOGFONT(bRead, lf, *ini, section, key);
}

QFont CUtilUmgebung::LogFontToQFont(const LogFont& lf)
{
    // Starts from the application's default font, so whatever the logical font leaves open (empty
    // face, weight 0, height 0) keeps that default.
    QFont font;
    if (!lf.lfFaceName.isEmpty())
        font.setFamily(lf.lfFaceName);

    QFont::StyleHint hint = QFont::AnyStyle;
    switch (lf.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN:
        hint = QFont::Serif;
        break;
    case FF_SWISS:
        hint = QFont::SansSerif;
        break;
    case FF_MODERN:
        hint = QFont::TypeWriter;
        break;
    case FF_SCRIPT:
        hint = QFont::Cursive;
        break;
    case FF_DECORATIVE:
        hint = QFont::Decorative;
        break;
    default:
        break;
    }
    QFont::StyleStrategy strategy = QFont::PreferDefault;
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        strategy = QFont::NoAntialias;
    else if (lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == CLEARTYPE_QUALITY)
        strategy = QFont::PreferAntialias;
    // Skipped when both are at their defaults, because the call would mark hint and strategy as
    // set explicitly in the font.
    if (hint != QFont::AnyStyle || strategy != QFont::PreferDefault)
        font.setStyleHint(hint, strategy);
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        font.setFixedPitch(true);

    // Both sides use the same scale (400 normal, 700 bold), so the number is only limited to the 1
    // to 1000 that Qt accepts.
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(qBound(1, int(lf.lfWeight), 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);

    // Widened before the sign is turned, as the negative of the smallest 32-bit number does not
    // fit into 32 bits. A height of -13 gives 13 pixels.
    const qint64 hoeheLf = lf.lfHeight;
    if (hoeheLf < 0) {
        font.setPixelSize(int(qMin(-hoeheLf, kMaxPixelSize)));
    } else if (hoeheLf > 0) {
        // A positive height is the cell (ascent + descent); the em is smaller by the
        // font's internal leading, which only its metrics know.
        const int zelle = int(qMin(hoeheLf, kMaxPixelSize));
        font.setPixelSize(zelle);
        // Font metrics need a GUI application; without one the cell height itself stays as the
        // pixel size.
        if (qGuiApp) {
            // Measures the font with the cell height taken as its em, then scales down by the
            // excess: a cell of 16 that measures 19 gives 16 * 16 / 19 = 13.47, so 13 pixels.
            const int gemessen = QFontMetrics(font).height();
            if (gemessen > zelle)
                font.setPixelSize(qMax(1, int(qRound64(double(zelle) * zelle / gemessen))));
        }
    }
    return font;
}

LogFont CUtilUmgebung::QFontToLogFont(const QFont& font)
{
    LogFont lf;
    // A QFont carries its size either in pixels or in points and reports -1 for the other. At 96
    // dpi, 12 points become -16 and 10 points become -13.
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        lf.lfHeight = -int(qRound64(font.pointSizeF() * 96.0 / 72.0));
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;

    // CLEARTYPE_QUALITY does not survive a round trip: LogFontToQFont maps it to PreferAntialias,
    // which comes back here as ANTIALIASED_QUALITY.
    if (font.styleStrategy() & QFont::NoAntialias)
        lf.lfQuality = NONANTIALIASED_QUALITY;
    else if (font.styleStrategy() & QFont::PreferAntialias)
        lf.lfQuality = ANTIALIASED_QUALITY;

    // Monospace and Fantasy have no family bits of their own and share those of TypeWriter and
    // Decorative. The cases assign the whole byte, so the pitch bit has to be added after the
    // switch.
    switch (font.styleHint()) {
    case QFont::Serif:
        lf.lfPitchAndFamily = FF_ROMAN;
        break;
    case QFont::SansSerif:
        lf.lfPitchAndFamily = FF_SWISS;
        break;
    case QFont::TypeWriter:
    case QFont::Monospace:
        lf.lfPitchAndFamily = FF_MODERN;
        break;
    case QFont::Cursive:
        lf.lfPitchAndFamily = FF_SCRIPT;
        break;
    case QFont::Decorative:
    case QFont::Fantasy:
        lf.lfPitchAndFamily = FF_DECORATIVE;
        break;
    default:
        break;
    }
    // Only a pitch the font was given, not one the font database found for it.
    if ((font.resolveMask() & QFont::FixedPitchResolved) && font.fixedPitch())
        lf.lfPitchAndFamily |= FIXED_PITCH;
    lf.lfFaceName = faceKuerzen(font.family());
    return lf;
}

// ---- Clipboard and tool tips ---------------------------------------------------------------

bool CUtilUmgebung::CopyTextToClipboard(const QString& text)
{
    // The application is checked first because QGuiApplication::clipboard() may only be used once
    // it exists.
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_ZWISCHENABLAGE);
        return false;
    }
    // Names the ordinary clipboard, so the separate mouse selection of X11 is left alone.
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}

QString CUtilUmgebung::GetToolTipText(std::span<const TOOLTIP_EINTRAG> table, int nControl)
{
    for (const TOOLTIP_EINTRAG& e : table) {
        // The end row is tested before the match, so asking for control 0 gives an empty text. If
        // a control has two rows, the first one counts.
        if (e.nControl == 0)
            break;
        if (e.nControl == nControl)
            return StringTable::load(e.nString);
    }
    return QString();
}
