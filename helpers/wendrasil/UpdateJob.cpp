#include "helpers/wendrasil/UpdateJob.h"

#include "helpers/wendrasil/WendrasilTexte.h"
#include "platform/files/ProgrammErsetzen.h"
#include "platform/ipc/ProzessEnde.h"
#include "platform/values/StoredText.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString systemText(int nFehler)
{
    return QString::fromLocal8Bit(std::strerror(nFehler)).left(1024);
}

// A new file: written beside the target, synced, renamed into place.
bool kopiereNeu(const QString& strVon, const QString& strNach)
{
    QByteArray muster
        = QFile::encodeName(QFileInfo(strNach).absolutePath() + u"/."_s + QFileInfo(strNach).fileName())
        + ".neu-XXXXXX";
    const int ziel = ::mkstemp(muster.data());
    if (ziel < 0)
        return false;
    QFile quelle(strVon);
    bool bOk = quelle.open(QIODevice::ReadOnly);
    while (bOk) {
        const QByteArray block = quelle.read(65536);
        if (block.isEmpty()) {
            bOk = quelle.atEnd();
            break;
        }
        for (qsizetype n = 0; bOk && n < block.size();) {
            const ssize_t w = ::write(ziel, block.constData() + n, size_t(block.size() - n));
            bOk = w > 0 || (w < 0 && errno == EINTR);
            n += qMax<ssize_t>(w, 0);
        }
    }
    bOk = bOk && ::fchmod(ziel, QFileInfo(strVon).isExecutable() ? 0755 : 0644) == 0 && ::fsync(ziel) == 0;
    bOk = ::close(ziel) == 0 && bOk;
    bOk = bOk && ::rename(muster.constData(), QFile::encodeName(strNach).constData()) == 0;
    if (!bOk)
        ::unlink(muster.constData());
    return bOk;
}

} // namespace

CUpdateJob::CUpdateJob(Anzeige anzeige)
    : m_anzeige(std::move(anzeige))
{
}

CUpdateJob::~CUpdateJob() = default;

void CUpdateJob::ShowError(const QString& strText)
{
    if (m_anzeige.fehler)
        m_anzeige.fehler(strText);
}

bool CUpdateJob::ReadJobFile(const QString& strPfad)
{
    auto fehler = [this, &strPfad](const QString& strGrund) {
        ShowError(WendrasilTexte::load(WendrasilTexte::TXT_NICHT_GEOEFFNET).arg(strPfad, strGrund));
        return false;
    };
    QFile datei(strPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return fehler(datei.errorString());
    // Only a job of this user that nobody else may change.
    struct stat st = {};
    if (::fstat(datei.handle(), &st) != 0)
        return fehler(systemText(errno));
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return fehler(u"Die Auftragsdatei gehört einem anderen Benutzer oder ist für andere beschreibbar."_s);
    const QByteArray inhalt = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return fehler(datei.errorString());
    m_keys.clear();
    m_values.clear();
    m_strProgTrotzdem.clear();
    bool bZuLang = false;
    for (QByteArray zeile : inhalt.split('\n')) {
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        zeile = zeile.trimmed();
        const qsizetype n = zeile.indexOf('=');
        if (zeile.isEmpty() || zeile.startsWith(';') || n <= 0)
            continue;
        const QString strWert = StoredText::decode(zeile.mid(n + 1));
        bZuLang = bZuLang || strWert.size() > kMaxWert;
        m_keys.append(StoredText::decode(zeile.left(n)));
        m_values.append(strWert);
    }
    if (bZuLang) {
        // Nothing of this job runs; only a whole program path is kept for the restart.
        QString strProg;
        GetValue(u"Update"_s, u"Prog"_s, strProg);
        m_keys.clear();
        m_values.clear();
        if (strProg.size() <= kMaxWert)
            m_strProgTrotzdem = strProg;
        return fehler(u"Ein Wert ist länger als %1 Zeichen."_s.arg(kMaxWert));
    }
    return true;
}

bool CUpdateJob::GetValue(const QString&, const QString& strKey, QString& strWert) const
{
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].compare(strKey, Qt::CaseInsensitive) == 0) {
            strWert = m_values[i];
            return true;
        }
    }
    strWert.clear();
    return false;
}

bool CUpdateJob::ProzessLaeuft(qint64 nPid, const QString& strProg)
{
    if (!ProzessEnde::Laeuft(nPid))
        return false; // gone, or ended and not yet collected
    // A number now used by another program: the main program has gone.
    const QString strExe = QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(nPid));
    if (!strProg.isEmpty() && !strExe.isEmpty()
        && QFileInfo(strExe).canonicalFilePath() != QFileInfo(strProg).canonicalFilePath()
        && strExe != strProg)
        return false;
    return true;
}

bool CUpdateJob::CopyOrDelete(const QString& strVon, const QString& strNach)
{
    // 1.
    if (strNach.isEmpty())
        return true;
    const bool bDa = QFileInfo(strNach).isFile();
    // 3.
    if (!strVon.isEmpty()) {
        if (m_anzeige.aktion)
            m_anzeige.aktion(WendrasilTexte::load(WendrasilTexte::TXT_KOPIEREN));
        if (m_anzeige.pfade)
            m_anzeige.pfade(strVon, strNach);
        struct stat von = {};
        struct stat nach = {};
        if (bDa && ::stat(QFile::encodeName(strVon).constData(), &von) == 0
            && ::stat(QFile::encodeName(strNach).constData(), &nach) == 0 && von.st_dev == nach.st_dev
            && von.st_ino == nach.st_ino)
            return true; // the same file: copying would only cut it
        QDir().mkpath(QFileInfo(strNach).absolutePath());
        bool bOk = false;
        if (bDa) {
            const auto ersetzung = ProgrammErsetzen::Ersetze(strVon, strNach);
            bOk = ersetzung.has_value();
            if (bOk)
                ProgrammErsetzen::Behalte(*ersetzung);
        } else {
            bOk = QFileInfo(strVon).isFile() && kopiereNeu(strVon, strNach);
        }
        if (!bOk)
            ShowError(WendrasilTexte::load(WendrasilTexte::TXT_KOPIERFEHLER).arg(strVon, strNach));
        return bOk;
    }
    // 4./5.
    if (!bDa)
        return true;
    if (m_anzeige.aktion)
        m_anzeige.aktion(WendrasilTexte::load(WendrasilTexte::TXT_LOESCHEN));
    if (m_anzeige.pfade)
        m_anzeige.pfade(strNach, QString());
    if (!QFile::remove(strNach)) {
        ShowError(WendrasilTexte::load(WendrasilTexte::TXT_NICHT_GELOESCHT).arg(strNach));
        return false;
    }
    return true;
}

void CUpdateJob::Run(const QString& strCmdLine)
{
    // 1.
    QString strPfad = strCmdLine.trimmed();
    if (strPfad.startsWith(u'"'))
        strPfad.remove(0, 1);
    if (strPfad.endsWith(u'"'))
        strPfad.chop(1);

    auto neustart = [this](const QString& strProg, const QString& strArgs) {
        if (m_anzeige.verstecken)
            m_anzeige.verstecken();
        QStringList argumente = QProcess::splitCommand(strArgs);
        QString strProgramm = strProg;
        if (strProgramm.isEmpty() && !argumente.isEmpty())
            strProgramm = argumente.takeFirst();
        if (strProgramm.isEmpty())
            return;
        if (m_anzeige.starte)
            m_anzeige.starte(strProgramm, argumente);
        else
            QProcess::startDetached(strProgramm, argumente);
    };

    // 2.
    if (!ReadJobFile(strPfad)) {
        if (!m_strProgTrotzdem.isEmpty())
            neustart(m_strProgTrotzdem, QString());
        return;
    }
    QString strProg;
    QString strArgs;
    GetValue(u"Update"_s, u"Prog"_s, strProg);
    GetValue(u"Update"_s, u"CmdLine"_s, strArgs);

    // 3.
    QString strWert;
    GetValue(u"Update"_s, u"ProcessID"_s, strWert);
    const qint64 nPid = strWert.trimmed().toLongLong();
    if (nPid != 0) {
        // The descriptor first: once it is held, the number names this process even if it ends
        // and the number is given again; then the look at what the number runs now.
        const ProzessEnde ende(nPid);
        const bool bLaeuft = ProzessLaeuft(nPid, strProg) && !ende.Warte(m_anzeige.nWarteMs);
        if (bLaeuft) {
            ShowError(WendrasilTexte::load(WendrasilTexte::TXT_NICHT_AKTUALISIERBAR));
            return;
        }
    }

    // 4.
    GetValue(u"Update"_s, u"Anzahl"_s, strWert);
    const int nAnzahl = qBound(0, strWert.trimmed().toInt(), 65535);
    if (m_anzeige.fortschritt)
        m_anzeige.fortschritt(0, nAnzahl, QString());

    // 5.
    for (int i = 0; i < nAnzahl;) {
        QString strVon;
        QString strNach;
        GetValue(u"Update"_s, u"UpdateVon%1"_s.arg(i), strVon);
        GetValue(u"Update"_s, u"UpdateNach%1"_s.arg(i), strNach);
        if (strVon.isEmpty() && strNach.isEmpty())
            break;
        CopyOrDelete(strVon, strNach);
        ++i;
        if (m_anzeige.fortschritt)
            m_anzeige.fortschritt(
                i, nAnzahl, WendrasilTexte::load(WendrasilTexte::TXT_PROZENT).arg(100 * i / nAnzahl));
    }

    // 6./7.
    neustart(strProg, strArgs);
}
