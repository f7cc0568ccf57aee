// Checking and compacting the open database.
//
// SQLite: the compacted database is first written as a copy, "Korvinax.tmp" beside the
// database file ("VACUUM INTO" from a second, read-only connection), and checked: its
// integrity and the row counts of every table must match the original. Only then is the
// database closed and the copy written back over the file with the library's backup, in
// one transaction under the rollback journal, so a failure, an Esc or a crash half-way
// leaves the file as it was. Other programs that have the file open see the new content
// (a rename would leave them writing into the old, unlinked file). Whatever fails before
// the write-back leaves the file untouched; the copy is removed in every case. The
// shown list survives: the rows keep their keys.
//
// A file whose integrity check fails and whose rows cannot all be read is not compacted at
// all: the copy would keep only what can still be read. The user is told what the check
// found and that the file is unchanged. Damage that costs no row (a wrong free list, an
// index) is listed and then repaired by the compaction, if the user wants it.
// Every run the user confirmed ends with a message: no errors (651), or why the database
// could not be compacted (649 with the reason); only the user's own Esc ends quietly.
//
// Jet files cannot be compacted here and the user is told so.

#include "core/db/Kuvo.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqliteOpen.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/services/ProcessSettings.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <array>
#include <cerrno>
#include <iterator>
#include <sqlite3.h>
#include <unistd.h>

namespace {

/// Esc is asked at most once a second while the copy is written.
constexpr qint64 ABBRUCH_INTERVALL_MS = 1000;
/// Virtual-machine steps of the library between two looks at the clock. The count starts
/// again with each statement the copy runs (one per table), so it must be small enough for
/// a table of a few hundred rows to reach it.
constexpr int FORTSCHRITT_SCHRITTE = 100;
/// Pages copied back between two Esc polls.
constexpr int BACKUP_SEITEN = 256;
/// Lines of a failed check of the compacted copy shown in the message.
constexpr qsizetype ZEILEN_MAX = 20;

/// Row counts compared between the database and its compacted copy; a table the file
/// does not have counts -1 on both sides.
constexpr const char* kZaehlen[] = {
    "SELECT count(*) FROM [TEXT]",
    "SELECT count(*) FROM [THUMBNAIL]",
    "SELECT count(*) FROM [BITMAP]",
    "SELECT count(*) FROM [TEXTZUSATZ]",
    "SELECT count(*) FROM sqlite_sequence",
};
constexpr int TABELLEN = int(std::size(kZaehlen));
using Zaehlung = std::array<qint64, TABELLEN>;

// Twice the file's size must be free on its volume. Unknown sizes or free space let the
// work go on.
bool genugPlatz(const QString& strDatei)
{
    const QFileInfo info(strDatei);
    if (!info.exists())
        return true;
    const qint64 nBedarfKB = 2 * (info.size() / 1024);
    qint64 nFreiKB = 0;
    const QString strOrdner = info.absolutePath();
    const auto freiplatz = ProcessSettings::current().freeSpaceQuery;
    const qint64 nFreiMB
        = freiplatz ? freiplatz(strOrdner, &nFreiKB) : CUtilPfad::GetFreeDiskSpaceMB(strOrdner, &nFreiKB);
    if (nFreiMB < 0)
        return true;
    if (nFreiMB == 0 && nFreiKB < nBedarfKB)
        return false;
    return nFreiMB >= nBedarfKB / 1024;
}

// Removes the copy and what the library may have left beside it; 0, or the errno value
// of the first file that could not be removed.
int entferneKopie(const QString& strKopie)
{
    int nFehler = 0;
    for (const QString& strDatei : { strKopie, strKopie + QStringLiteral("-journal") }) {
        const QByteArray datei = QFile::encodeName(strDatei);
        if (::unlink(datei.constData()) != 0 && errno != ENOENT && nFehler == 0)
            nFehler = errno;
    }
    return nFehler;
}

struct Verbindung
{
    explicit Verbindung(const QString& strDatei)
    {
        if (openSqlite(strDatei, &pDB, SQLITE_OPEN_READONLY) != SQLITE_OK) {
            strFehler = sqliteErrorText(pDB);
            sqlite3_close(pDB);
            pDB = nullptr;
        }
    }
    ~Verbindung() { sqlite3_close(pDB); }
    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    qint64 zahl(const char* pszSql) const
    {
        SqlStatement stmt(pDB, pszSql);
        return stmt.stepRow() ? sqlite3_column_int64(stmt.get(), 0) : -1;
    }
    Zaehlung zaehlen() const
    {
        Zaehlung n {};
        for (int i = 0; i < TABELLEN; ++i)
            n[i] = zahl(kZaehlen[i]);
        return n;
    }
    QString fehler() const { return pDB ? sqliteErrorText(pDB) : strFehler; }

    sqlite3* pDB = nullptr;
    QString strFehler;
};

// Asks Esc at the first step and then at most once a second.
struct AbbruchFrage
{
    QElapsedTimer uhr;
    bool bAbgebrochen = false;

    static int frage(void* pKontext)
    {
        auto* pFrage = static_cast<AbbruchFrage*>(pKontext);
        if (pFrage->uhr.isValid() && pFrage->uhr.elapsed() < ABBRUCH_INTERVALL_MS)
            return 0;
        pFrage->uhr.start();
        if (Rueckmeldung().IsAbbruch())
            pFrage->bAbgebrochen = true;
        return pFrage->bAbgebrochen ? 1 : 0;
    }
};

enum class Kopie { Geschrieben, Fehler, Abgebrochen };

// Writes the compacted copy of `strDatei` to `strKopie` (which must not exist) and counts
// the rows of the original in the same read.
Kopie schreibeKopie(const QString& strDatei, const QString& strKopie, Zaehlung& original,
    AbbruchFrage& abbruch, QString& strFehler)
{
    Verbindung quelle(strDatei);
    if (!quelle.pDB) {
        strFehler = quelle.fehler();
        return Kopie::Fehler;
    }
    // Counted outside the VACUUM, which cannot run inside a transaction: a writer of
    // another program in between makes the counts differ and the copy is refused.
    original = quelle.zaehlen();
    sqlite3_progress_handler(quelle.pDB, FORTSCHRITT_SCHRITTE, &AbbruchFrage::frage, &abbruch);
    int rc = SQLITE_ERROR;
    {
        // The file name is bound as the bytes the file system sees, not as stored text.
        SqlStatement stmt(quelle.pDB, "VACUUM INTO ?1");
        if (stmt.bindBytes(1, QFile::encodeName(strKopie)))
            rc = stmt.step();
        if (rc != SQLITE_DONE)
            strFehler = stmt.errorText();
    }
    sqlite3_progress_handler(quelle.pDB, 0, nullptr, nullptr);
    if (abbruch.bAbgebrochen)
        return Kopie::Abgebrochen;
    return rc == SQLITE_DONE ? Kopie::Geschrieben : Kopie::Fehler;
}

// True when every row of the program's tables can be read from the file: each table's
// b-tree is walked leaf by leaf (not an index). A table the file lacks counts as readable.
bool alleZeilenLesbar(const QString& strDatei)
{
    Verbindung datei(strDatei);
    if (!datei.pDB)
        return false;
    for (const char* pszSql :
        { "SELECT count(*) FROM [TEXT] NOT INDEXED", "SELECT count(*) FROM [THUMBNAIL] NOT INDEXED",
            "SELECT count(*) FROM [BITMAP] NOT INDEXED", "SELECT count(*) FROM [TEXTZUSATZ] NOT INDEXED" }) {
        SqlStatement stmt(datei.pDB, pszSql);
        if (stmt.ok() && !stmt.stepRow())
            return false;
    }
    return true;
}

// The copy must be a sound database with the original's rows. `zeilen` receives what the
// check found.
bool pruefeKopie(const QString& strKopie, const Zaehlung& original, QStringList& zeilen)
{
    Verbindung kopie(strKopie);
    if (!kopie.pDB) {
        zeilen.append(kopie.fehler());
        return false;
    }
    {
        SqlStatement stmt(kopie.pDB, "PRAGMA integrity_check");
        while (stmt.stepRow())
            zeilen.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))));
    }
    if (zeilen.isEmpty())
        zeilen.append(kopie.fehler());
    const bool bIntakt
        = zeilen.size() == 1 && zeilen.front().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
    if (!bIntakt)
        return false;
    if (kopie.zaehlen() != original) {
        zeilen = QStringList { StringTable::load(Res::IDS_ANZAHL_WEICHT_AB) };
        return false;
    }
    return true;
}

// Copies the checked copy over the database file with the library's backup, as one
// transaction of a read-write connection to the file: a failure or Esc half-way rolls the
// file back to what it was (the rollback journal also covers a crash), and programs that
// have the file open see the new content rather than an unlinked old file.
Kopie kopiereZurueck(
    const QString& strKopie, const QString& strDatei, AbbruchFrage& abbruch, QString& strFehler)
{
    Verbindung quelle(strKopie);
    if (!quelle.pDB) {
        strFehler = quelle.fehler();
        return Kopie::Fehler;
    }
    sqlite3* pZiel = nullptr;
    if (openSqlite(strDatei, &pZiel, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
        strFehler = sqliteErrorText(pZiel);
        sqlite3_close(pZiel);
        return Kopie::Fehler;
    }
    sqlite3_exec(pZiel, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(pZiel, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    Kopie ergebnis = Kopie::Fehler;
    sqlite3_backup* pBackup = sqlite3_backup_init(pZiel, "main", quelle.pDB, "main");
    if (pBackup) {
        int rc = SQLITE_OK;
        while ((rc = sqlite3_backup_step(pBackup, BACKUP_SEITEN)) == SQLITE_OK) {
            if (AbbruchFrage::frage(&abbruch))
                break;
        }
        // Finishing an unfinished backup rolls the file back.
        const int rcEnde = sqlite3_backup_finish(pBackup);
        if (abbruch.bAbgebrochen)
            ergebnis = Kopie::Abgebrochen;
        else if (rc == SQLITE_DONE && rcEnde == SQLITE_OK)
            ergebnis = Kopie::Geschrieben;
    }
    if (ergebnis == Kopie::Fehler)
        strFehler = sqliteErrorText(pZiel);
    sqlite3_close(pZiel);
    return ergebnis;
}

QString zeilenText(const QStringList& zeilen)
{
    QStringList gezeigt = zeilen.mid(0, ZEILEN_MAX);
    if (zeilen.size() > ZEILEN_MAX)
        gezeigt.append(QStringLiteral("..."));
    return gezeigt.join(u'\n');
}

} // namespace

bool CKuvo::RepairAndCompact(bool bStapel)
{
    CMyWaitCursor warten;
    CSignal sig("CKuvo::RepairAndCompact", __FILE__, __LINE__);
    if (!IsOpen())
        return false;
    // A database the engine cannot compact (Jet): say that before anything else.
    if (!Zeige(m_engine->checkCompactable()))
        return false;
    const QString strDatei = GetDatenbankFileName();
    if (!genugPlatz(strDatei)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEIN_PLATZ, { m_strVerzeichnis });
        return false;
    }
    return KomprimiereSQLite(strDatei, bStapel);
}

bool CKuvo::KomprimiereSQLite(const QString& strDatei, bool bStapel)
{
    QStringList zeilen;
    const bool bIntakt = m_engine->checkIntegrity(zeilen);
    if (!bIntakt) {
        // A compacted copy of a file whose rows cannot all be read keeps only what can
        // still be read: such a file stays as it is, and the user reads what the check
        // found, once.
        if (!alleZeilenLesbar(strDatei)) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BESCHAEDIGT_NICHT_KOMPRIMIERT,
                { strDatei, zeilenText(zeilen) });
            return false;
        }
        // Damage that costs no row (a free list, an index): the copy repairs it. Every
        // line of the check goes to the error list; its dialog shows them all.
        // A run over many databases gathers the lines of all of them and shows them once.
        CRueckmeldung& rueck = Rueckmeldung();
        if (!bStapel)
            rueck.FehlerListeLeeren();
        for (const QString& strZeile : std::as_const(zeilen))
            rueck.AddFehlerZeile(strZeile);
        if (!bStapel)
            rueck.ZeigeFehlerListe(StringTable::load(Res::IDS_FEHLER_DATENBANK));
    }
    // A read-only database is only checked: its file must not change.
    if (m_bReadOnly)
        return bIntakt;
    // In a run over many databases the user has chosen compaction already.
    if (!bStapel && ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_VERDICHTEN) != CRueckmeldung::IDYES)
        return bIntakt;
    // Reopening would drop a bulk write that is still open.
    if (m_engine->transactionDepth() > 0) {
        DEBUG_MELDUNG("RepairAndCompact: offene Transaktion, nicht verdichtet");
        return false;
    }

    // Every way out after the question tells the user how it ended, but the user's own Esc.
    const QString strName = GetName().isEmpty() ? m_strVerzeichnis : GetName();
    const auto misslungen = [&](const QString& strGrund) {
        const QString strText = StringTable::format(Res::IDS_NICHT_KOMPRIMIERT, { strName })
            + QStringLiteral("\n\n") + strGrund;
        if (bStapel)
            Rueckmeldung().AddFehlerZeile(strText);
        else
            Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, strText);
        return false;
    };
    const QString strKopie = m_strVerzeichnis + GetTmpFileTitle();
    if (const int nFehler = entferneKopie(strKopie))
        return misslungen(sqliteError(
            SqlAction::Repair, strDatei, strKopie + QStringLiteral(": ") + qt_error_string(nFehler))
                              .text());
    Rueckmeldung().ResetAbbruch();
    AbbruchFrage abbruch;
    Zaehlung original {};
    QString strFehler;
    Kopie kopie = schreibeKopie(strDatei, strKopie, original, abbruch, strFehler);
    if (kopie == Kopie::Geschrieben) {
        QStringList kopieZeilen;
        if (!pruefeKopie(strKopie, original, kopieZeilen)) {
            entferneKopie(strKopie);
            return misslungen(StringTable::format(Res::IDS_KOPIE_FEHLERHAFT, { zeilenText(kopieZeilen) }));
        }
        // Our own connection must hold no lock while the file is rewritten. The rows keep
        // their keys, so the shown pictures stay valid.
        KUVO_EINTRAG vorher;
        vorher.m_strKey = m_strKey;
        vorher.m_strVerzeichnis = m_strVerzeichnis;
        vorher.m_bTemp = m_bTemp;
        m_bRefresh = false;
        Close();
        kopie = kopiereZurueck(strKopie, strDatei, abbruch, strFehler);
        Wiedereroeffnen(vorher);
    }
    entferneKopie(strKopie);
    switch (kopie) {
    case Kopie::Geschrieben:
        // The rewritten file may take thumbnails again.
        ThumbnailsGesperrt().removeAll(strDatei);
        if (!bStapel)
            ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_KOMPRIMIERT_OHNE_FEHLER);
        return true;
    case Kopie::Fehler:
        return misslungen(sqliteError(SqlAction::Repair, strDatei, strFehler).text());
    case Kopie::Abgebrochen:
        DEBUG_MELDUNG("RepairAndCompact: abgebrochen");
        break;
    }
    return false;
}

bool CKuvo::Wiedereroeffnen(const KUVO_EINTRAG& vorher)
{
    m_bRefresh = false;
    if (!vorher.m_bTemp)
        return OpenDatenbank(vorher.m_strKey);
    const QString strExtern = GetExternPfad();
    const bool bExternReadOnly = IsExternReadOnly();
    SetExternPfad(vorher.m_strVerzeichnis, false);
    const bool bOk = Open();
    SetExternPfad(strExtern, bExternReadOnly);
    return bOk;
}
