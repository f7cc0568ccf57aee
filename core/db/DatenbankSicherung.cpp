#include "core/db/DatenbankSicherung.h"

#include "core/db/SqliteOpen.h"
#include "core/util/UtilPfad.h"

#include <QtCore/QFile>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

/// Pages copied between two looks at Esc: a few megabytes.
constexpr int SEITEN_JE_SCHRITT = 1024;
/// A lock of another program is waited for as long as the program's statements wait.
constexpr int WARTEN_MS = 20;
constexpr int MAX_WARTEN = kSqliteBusyTimeoutMs / WARTEN_MS;

QString sqliteText(sqlite3* pDB)
{
    return pDB ? QString::fromUtf8(sqlite3_errmsg(pDB)) : QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
}

void entferne(const QByteArray& datei)
{
    ::unlink(datei.constData());
    ::unlink((datei + "-journal").constData());
}

/// Bytes copied between two looks at Esc.
constexpr size_t BLOCK = 1024 * 1024;

bool schreibeAlles(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

/// Copies the bytes of `quelle` into the new file `temp`, asking `abbruch` between blocks.
CDatenbankSicherung::Ergebnis kopiereBytes(const QByteArray& quelle, const QByteArray& temp,
    const std::function<bool()>& abbruch, QString& strFehler)
{
    const int in = ::open(quelle.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        strFehler = qt_error_string(errno);
        return CDatenbankSicherung::FEHLER;
    }
    const int out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        strFehler = qt_error_string(errno);
        ::close(in);
        return CDatenbankSicherung::FEHLER;
    }
    std::vector<char> puffer;
    CDatenbankSicherung::Ergebnis ergebnis = CDatenbankSicherung::KOPIERT;
    // The kernel copies the blocks itself where it can; else they pass through the buffer.
    bool bKernel = true;
    for (;;) {
        if (abbruch && abbruch()) {
            ergebnis = CDatenbankSicherung::ABGEBROCHEN;
            break;
        }
        if (bKernel) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, BLOCK, 0);
            if (n > 0)
                continue;
            if (n == 0)
                break;
            if (errno == EINTR)
                continue;
            bKernel = false;
            puffer.resize(BLOCK);
            if (::lseek(in, 0, SEEK_SET) < 0 || ::ftruncate(out, 0) != 0 || ::lseek(out, 0, SEEK_SET) < 0) {
                strFehler = qt_error_string(errno);
                ergebnis = CDatenbankSicherung::FEHLER;
                break;
            }
            continue;
        }
        const ssize_t n = ::read(in, puffer.data(), puffer.size());
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || !schreibeAlles(out, puffer.data(), size_t(n))) {
            strFehler = qt_error_string(errno);
            ergebnis = CDatenbankSicherung::FEHLER;
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0 && ergebnis == CDatenbankSicherung::KOPIERT) {
        strFehler = qt_error_string(errno);
        ergebnis = CDatenbankSicherung::FEHLER;
    }
    return ergebnis;
}

} // namespace

CDatenbankSicherung::Ergebnis CDatenbankSicherung::Sichern(const QString& strQuelle, const QString& strZiel,
    bool bNurGeaendert, const std::function<bool()>& abbruch, QString& strFehler)
{
    if (bNurGeaendert && CUtilPfad::IsArchiviert(strQuelle, strZiel))
        return UNVERAENDERT;
    const QByteArray quelle = QFile::encodeName(strQuelle);
    struct stat st;
    if (::stat(quelle.constData(), &st) != 0) {
        strFehler = qt_error_string(errno);
        return FEHLER;
    }

    sqlite3* pQuelle = nullptr;
    if (openSqlite(strQuelle, &pQuelle, SQLITE_OPEN_READONLY) != SQLITE_OK) {
        strFehler = sqliteText(pQuelle);
        sqlite3_close(pQuelle);
        return FEHLER;
    }
    // The temporary name is ours alone: an older leftover of an ended run is replaced.
    const QString strTemp = strZiel + QStringLiteral(".korvinax-sicherung");
    const QByteArray temp = QFile::encodeName(strTemp);
    entferne(temp);

    Ergebnis ergebnis = FEHLER;
    QString strModus;
    {
        sqlite3_stmt* pModus = nullptr;
        if (sqlite3_prepare_v2(pQuelle, "PRAGMA journal_mode", -1, &pModus, nullptr) == SQLITE_OK
            && sqlite3_step(pModus) == SQLITE_ROW)
            strModus = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pModus, 0)));
        sqlite3_finalize(pModus);
    }
    if (strModus.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        // Rollback journal: a read transaction holds the shared lock, under which no writer
        // can change the file; the bytes copied then are one state of it, and equal to the
        // source byte for byte.
        const bool bGesperrt = sqlite3_exec(pQuelle, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_exec(pQuelle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
                == SQLITE_OK;
        if (bGesperrt) {
            // The time is taken under the lock: it belongs to the state copied.
            ::stat(quelle.constData(), &st);
            ergebnis = kopiereBytes(quelle, temp, abbruch, strFehler);
        } else {
            strFehler = sqliteText(pQuelle);
        }
        sqlite3_exec(pQuelle, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(pQuelle);
    } else {
        // Write-ahead log: the library's backup reads the pages of one snapshot.
        sqlite3* pZiel = nullptr;
        if (openSqlite(strTemp, &pZiel, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
            strFehler = sqliteText(pZiel);
            sqlite3_close(pZiel);
            sqlite3_close(pQuelle);
            entferne(temp);
            return FEHLER;
        }
        sqlite3_backup* pBackup = sqlite3_backup_init(pZiel, "main", pQuelle, "main");
        if (pBackup) {
            int rc = SQLITE_OK;
            bool bAbbruch = false;
            int nWarten = 0;
            while ((rc = sqlite3_backup_step(pBackup, SEITEN_JE_SCHRITT)) == SQLITE_OK
                || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && nWarten < MAX_WARTEN)) {
                if (abbruch && abbruch()) {
                    bAbbruch = true;
                    break;
                }
                // A writer of another program holds the file: wait a moment, as long as a
                // statement of ours would.
                nWarten = rc == SQLITE_OK ? 0 : nWarten + 1;
                if (rc != SQLITE_OK)
                    sqlite3_sleep(WARTEN_MS);
            }
            sqlite3_backup_finish(pBackup);
            if (bAbbruch)
                ergebnis = ABGEBROCHEN;
            else if (rc == SQLITE_DONE)
                ergebnis = KOPIERT;
            else
                strFehler = QString::fromUtf8(sqlite3_errstr(rc));
        } else {
            strFehler = sqliteText(pZiel);
        }
        sqlite3_close(pZiel);
        sqlite3_close(pQuelle);
    }

    if (ergebnis == KOPIERT) {
        // The copy carries the source's time and permissions, as every copied file does.
        const struct timespec zeiten[2] = { st.st_atim, st.st_mtim };
        const QByteArray ziel = QFile::encodeName(strZiel);
        if (::chmod(temp.constData(), (st.st_mode & 0777) | S_IWUSR) != 0
            || ::utimensat(AT_FDCWD, temp.constData(), zeiten, 0) != 0
            || ::rename(temp.constData(), ziel.constData()) != 0) {
            strFehler = qt_error_string(errno);
            ergebnis = FEHLER;
        }
    }
    if (ergebnis != KOPIERT)
        entferne(temp);
    return ergebnis;
}
