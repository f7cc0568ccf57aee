/*
 * Compares the running program and its help file with the files of the same names in the update
 * folder and prepares a separate updater for what cannot be replaced at once. Run sets the order:
 * helper folder, removal of leftovers, job file, program file, start. SchreibeAuftrag decides
 * which pairs go into the job and writes them through m_pFile, which Run sets only around that
 * call. When a step after the job's creation fails, Run removes both files again and returns
 * false.
 */
#include "shell/update/Update.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/services/UiServices.h"
#include "core/util/UtilPfad.h"
#include "platform/files/HelferOrdner.h"
#include "platform/values/StoredText.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Modification time of what `path` names, in nanoseconds; false when its status cannot be read.
bool aenderungszeit(const QString& path, qint64& ns)
{
    struct stat st = {};
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return false;
    // The cast comes before the multiplication, so it runs in 64 bits: 1,700,000,000 seconds
    // become 1.7e18, below the limit of about 9.2e18. Nanoseconds keep two files written within
    // the same second apart.
    ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// Both tests must pass: the owner's write bit in the mode and the system's own access check for
// this user. A file with mode 0444 fails at the first, since 0444 & 0200 is 0, even for root, whom
// access would let through. A missing path fails at stat.
bool schreibbar(const QString& path, int zugriff)
{
    struct stat st = {};
    const QByteArray native = QFile::encodeName(path);
    return ::stat(native.constData(), &st) == 0 && (st.st_mode & S_IWUSR) != 0
        && ::access(native.constData(), zugriff) == 0;
}

} // namespace

CUpdate::CUpdate()
    : CUpdate(Anschluss())
{
}

CUpdate::CUpdate(Anschluss anschluss)
    : m_anschluss(std::move(anschluss))
{
}

CUpdate::~CUpdate() = default;

QString CUpdate::programm() const
{
    return m_anschluss.strProgramm.isEmpty() ? QCoreApplication::applicationFilePath()
                                             : m_anschluss.strProgramm;
}

qint64 CUpdate::prozessId() const
{
    return m_anschluss.nProzessId != 0 ? m_anschluss.nProzessId : QCoreApplication::applicationPid();
}

bool CUpdate::Run(int nNummer, const QString& strTyp, const QString& strOrdner)
{
    // 1.
    if (strOrdner.isEmpty())
        return false;

    // 2. The helper folder is private; without one there is no update (never the shared
    // temporary folder, where another user could plant the updater or its job).
    m_strUpdateDir = CUtilPfad::AddSeparator(strOrdner);
    HelferOrdner ordner(
        m_anschluss.strHelferOrdner.isEmpty() ? HelferOrdner::Standardpfad() : m_anschluss.strHelferOrdner);
    if (!ordner.Oeffne(true)) {
        DEBUG_MELDUNG("Update: kein privater Ordner für das Aktualisierungsprogramm (%s)",
            qUtf8Printable(ordner.Fehler()));
        return false;
    }
    m_strTempDir = CUtilPfad::AddSeparator(ordner.Pfad());
    m_strJobDatei = m_strTempDir + QLatin1String(kJobName);
    m_strProgDatei = m_strTempDir + QLatin1String(kProgName);

    // 3. Both left behind: the updater has just run; this start does not check again.
    const int nJob = ordner.EntferneEintrag(QLatin1String(kJobName));
    const int nProg = ordner.EntferneEintrag(QLatin1String(kProgName));
    if (nJob == 1 && nProg == 1) {
        DEBUG_MELDUNG("Update: Start nach einer Aktualisierung, keine neue Prüfung");
        return false;
    }
    if (nJob < 0 || nProg < 0) {
        DEBUG_MELDUNG("Update: Die Dateien der letzten Aktualisierung lassen sich nicht entfernen");
        return false;
    }

    // 4.
    const int fd = ordner.ErzeugeDatei(QLatin1String(kJobName), 0600);
    if (fd < 0)
        return false;
    QFile job;
    // After a successful open the QFile closes the descriptor; when open fails it still belongs to
    // this function, which closes it and takes the empty job away.
    if (!job.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ordner.EntferneEintrag(QLatin1String(kJobName));
        return false;
    }

    // 5.
    m_pFile = &job;
    const bool e = SchreibeAuftrag();
    m_pFile = nullptr;
    // QFile buffers, so a full disk may show only at flush; the result is taken before close,
    // which returns nothing.
    const bool bGeschrieben = job.flush() && job.error() == QFileDevice::NoError;
    job.close();

    // 6.
    if (e && bGeschrieben && SchreibeProgramm(nNummer, strTyp) && StarteUpdater())
        return true;

    // 7.
    ordner.EntferneEintrag(QLatin1String(kJobName));
    ordner.EntferneEintrag(QLatin1String(kProgName));
    return false;
}

bool CUpdate::SchreibeAuftrag()
{
    const QString own = programm();
    // n counts the pairs and is also the number of the next one. With only the help file in the
    // job, its pair takes 0: UpdateVon0, UpdateNach0, Anzahl=1.
    int n = 0;
    bool bOk = true;

    // 1./2. The program file.
    const QString quelle = m_strUpdateDir + QFileInfo(own).fileName();
    if (IstNeuer(quelle, own)) {
        if (!IstErsetzbar(own)) {
            DEBUG_MELDUNG("Update: \"%s\" ist neuer, aber \"%s\" kann nicht ersetzt werden",
                qUtf8Printable(quelle), qUtf8Printable(own));
        } else {
            bOk = SchreibeEintrag(QString(), QStringLiteral("UpdateVon0"), quelle)
                && SchreibeEintrag(QString(), QStringLiteral("UpdateNach0"), own) && bOk;
            n = 1;
        }
    }

    // 3. The help file: copied now, through the updater only when that fails.
    const QString help = m_anschluss.strHilfe;
    if (!help.isEmpty()) {
        const QString quelleHilfe = m_strUpdateDir + QFileInfo(help).fileName();
        if (IstNeuer(quelleHilfe, help)) {
            DEBUG_MELDUNG("Kopiere '%s' nach '%s'", qUtf8Printable(quelleHilfe), qUtf8Printable(help));
            const int err = CUtilPfad::CopyFileReplace(quelleHilfe, help);
            if (err != 0) {
                DEBUG_MELDUNG("Fehler bei CopyFile: %d", err);
                if (!IstErsetzbar(help)) {
                    DEBUG_MELDUNG("Update: \"%s\" kann nicht ersetzt werden", qUtf8Printable(help));
                } else {
                    bOk = SchreibeEintrag(QString(), QStringLiteral("UpdateVon%1").arg(n), quelleHilfe)
                        && SchreibeEintrag(QString(), QStringLiteral("UpdateNach%1").arg(n), help) && bOk;
                    ++n;
                }
            }
        }
    }

    // 4.
    if (n == 0)
        return false;
    bOk = SchreibeEintrag(QString(), QStringLiteral("Anzahl"), QString::number(n)) && bOk;
    bOk = SchreibeEintrag(QString(), QStringLiteral("CmdLine"), QString()) && bOk;
    bOk = SchreibeEintrag(QString(), QStringLiteral("Prog"), own) && bOk;
    bOk = SchreibeEintrag(QString(), QStringLiteral("ProcessID"), QString::number(prozessId())) && bOk;
    // A job with a line missing would make the updater copy the wrong pairs: no job then.
    return bOk;
}

// Versions decide alone when both files have one: 2/0 beats 1/9, and 1/5 against 1/5 is not newer,
// whatever the file times say. Only otherwise do the times count, and equal times give false.
bool CUpdate::IstNeuer(const QString& strQuelle, const QString& strZiel)
{
    if (CUtilPfad::FileExists(strQuelle) == 0)
        return false;
    if (CUtilPfad::FileExists(strZiel) == 0)
        return true;
    quint32 msQuelle = 0;
    quint32 lsQuelle = 0;
    quint32 msZiel = 0;
    quint32 lsZiel = 0;
    if (CUtilPfad::GetFileVersionNumbers(msQuelle, lsQuelle, strQuelle)
        && CUtilPfad::GetFileVersionNumbers(msZiel, lsZiel, strZiel))
        return msQuelle > msZiel || (msQuelle == msZiel && lsQuelle > lsZiel);
    qint64 quelleZeit = 0;
    qint64 zielZeit = 0;
    return aenderungszeit(strQuelle, quelleZeit) && aenderungszeit(strZiel, zielZeit)
        && zielZeit < quelleZeit;
}

bool CUpdate::IstErsetzbar(const QString& strZiel)
{
    const QFileInfo info(strZiel);
    return schreibbar(strZiel, W_OK) && schreibbar(info.absolutePath(), W_OK | X_OK);
}

QByteArray CUpdate::Zeile(const QString& strKey, const QString& strWert)
{
    // The key is plain ASCII; the value is stored text on its own, so that a value outside
    // Windows-1252 carries its UTF-8 mark behind the "=" and the key still matches.
    return strKey.toLatin1() + '=' + StoredText::encode(strWert) + QByteArray("\r\r\n");
}

bool CUpdate::SchreibeEintrag(const QString&, const QString& strKey, const QString& strWert)
{
    if (!m_pFile)
        return false;
    const QByteArray zeile = Zeile(strKey, strWert);
    // A short write, or the -1 of a failed one, differs from the line's length and counts as an
    // error.
    return m_pFile->write(zeile) == zeile.size();
}

bool CUpdate::SchreibeProgramm(int nNummer, const QString& strTyp)
{
    const QByteArray bytes
        = m_anschluss.ressource ? m_anschluss.ressource(nNummer, strTyp) : HelferRessource(nNummer, strTyp);
    if (bytes.isEmpty()) {
        DEBUG_MELDUNG("Update: Die Ressource %d \"%s\" fehlt", nNummer, qUtf8Printable(strTyp));
        // A newer program waits in the folder and this build cannot install it: say so
        // instead of starting as if nothing were there.
        const QString strText = StringTable::load(Res::IDS_HOLVENAR_NICHT_MOEGLICH);
        if (m_anschluss.meldung)
            m_anschluss.meldung(strText);
        else if (CRueckmeldung* pFeedback = UiServices::current().feedback)
            pFeedback->ShowFehler(strText);
        return false;
    }
    const HelferOrdner ordner(m_strTempDir);
    const int fd = ordner.ErzeugeDatei(QLatin1String(kProgName), 0700);
    if (fd < 0)
        return false;
    QFile datei;
    if (!datei.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const bool bOk = datei.write(bytes) == bytes.size() && datei.flush();
    // Closed before StarteUpdater runs: Linux refuses to execute a file that is still open for
    // writing.
    datei.close();
    return bOk;
}

// The path travels as a list entry, not through a shell, so spaces in it need no quoting. True
// says only that the process was started, not that it copied anything.
bool CUpdate::StarteUpdater()
{
    QStringList argumente;
    if (!m_strJobDatei.isEmpty())
        argumente << m_strJobDatei;
    const bool bOk = m_anschluss.starte ? m_anschluss.starte(m_strProgDatei, argumente)
                                        : QProcess::startDetached(m_strProgDatei, argumente);
    DEBUG_MELDUNG("Update: \"%s\" \"%s\" %s", qUtf8Printable(m_strProgDatei), qUtf8Printable(m_strJobDatei),
        bOk ? "gestartet" : "nicht gestartet");
    return bOk;
}

QByteArray CUpdate::HelferRessource(int nNummer, const QString& strTyp)
{
    QFile f(QStringLiteral(":/helfer/%1/%2").arg(strTyp).arg(nNummer));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
