#pragma once
// SqliteEngine: the DatabaseEngine of "Korvinax.db" files. It owns one CKuvoSQLite (the
// connection with its record sets, core/db/KuvoSQLite.h) and adds what the database
// access object needs on top: the all-or-nothing insert and delete (a savepoint), the
// thumbnail encoding, and the record walk with the additional data read in one pass (or,
// for a caller that tests the rows first, only those of the rows it accepts).
//
// Failures of the statements below show their German message themselves (CKuvoSQLite's contract)
// and come back as DbError::failed(). A walk that met a damaged page goes on behind it (the
// cursor of CRecSetTextSQLite) but gave no whole table: walkEnd() says so
// (IDS_DATENBANK_TEILWEISE with the file and the library's text), and count() gives -1 for
// a table that cannot be counted.

#include "core/db/DatabaseEngine.h"

#include <memory>
#include <vector>

class CKuvoSQLite;
class CRecSetThumbnailSQLite;

class SqliteEngine final : public DatabaseEngine
{
public:
    /// `dbKey`: the registry key of the database (slot 7 of the pictures it fills).
    explicit SqliteEngine(const QString& dbKey);
    ~SqliteEngine() override;

    /// The connection beneath, for the record-set work only this engine kind has.
    CKuvoSQLite& sqlite() { return *m_db; }

    EngineKind kind() const override { return EngineKind::Sqlite; }
    DbError open(const QString& file, bool exclusive, bool readOnly) override;
    void close() override;
    bool isOpen() const override;
    bool isLockedByOther(const QString& file) const override;

    qint64 count() override;
    /// The highest key of TEXT (no pass over the table); -1 when it cannot be read.
    qint64 countEstimate() override;
    /// A Texts walk leaves TEXTZUSATZ unread. A Records walk reads it whole before the
    /// first row (outside a transaction); a Tested walk, and a Records walk that cannot,
    /// read the row of a key when a record or the view asks for it.
    bool walkFirst(Walk walk) override;
    bool walkNext() override;
    bool testNextWalk(RowTest test) override;
    bool walkRecord(CBild& bild) override;
    const RecordView* walkView() override;
    bool walkPath(RecordPath& path) override;
    DbError walkEnd() override;
    /// Splits the key range of TEXT (from its lowest to its highest key) into bands of at
    /// least 2,048 keys, a few for each core, each read through a read-only connection of
    /// its own (kept for the next walk until the engine closes). Not for a file of fewer
    /// keys, nor inside a transaction.
    std::optional<BandHits> walkTestedOnBands(const BandWalk& walk) override;
    bool fillCurrent(CBild& bild, const QString& dbKey) override;
    std::unique_ptr<CBild> readRecord(const QString& dbKey, qint64 key) override;
    bool exists(qint64 key) override;
    bool readThumbnail(qint64 key, QByteArray& blob) override;
    bool readThumbnailView(qint64 key, const ThumbnailReader& read) override;
    bool existsThumbnail(qint64 key) override;

    bool canWrite() const override { return true; }
    DbResult<qint64> addRecord(CBild& bild) override;
    /// Inserts `bild` under its own key with the stored thumbnail blob `thumbnail` taken
    /// byte for byte (none when empty) and its additional data, all or nothing. Only the
    /// import of an outside Jet database uses it: the copied store files hang on the keys.
    DbError addRecordMitKey(CBild& bild, const QByteArray& thumbnail);
    DbError updateRecord(CBild& bild) override;
    DbError restoreTexts(CBild& bild) override;
    DbError updateSize(CBild& bild) override;
    DbError deleteRecord(qint64 key) override;
    DbError writeThumbnail(
        const CBild& bild, const QImage& thumbnail, ThumbnailForm form, bool insert) override;

    DbError beginTransaction() override;
    DbError commitTransaction() override;
    bool rollbackTransaction() override;
    int transactionDepth() const override;

    DbError checkCompactable() const override { return {}; }
    bool checkIntegrity(QStringList& lines) override;

    /// Encodes `thumbnail` for `bild` as `form` says ([Write] ThumbnailQuality for JPEG)
    /// and writes it into `recSet` as a new row (`insert`) or over the existing one. A
    /// failing write is shown, or, when `libraryError` is given, only handed out there.
    static bool writeThumbnailRow(const CBild& bild, const QImage& thumbnail, CRecSetThumbnailSQLite& recSet,
        bool insert, ThumbnailForm form, QString* libraryError = nullptr);

private:
    class AdditionalDataCache;
    class AdditionalDataReader;
    class RowView;
    struct ZeilenTest;
    struct BandVerbindung;

    std::unique_ptr<CKuvoSQLite> m_db;
    /// The kept read-only connections of split walks (walkTestedOnBands); they go when the
    /// file is closed.
    std::vector<std::unique_ptr<BandVerbindung>> m_bandVerbindungen;
    std::unique_ptr<AdditionalDataCache> m_cache; ///< filled for a Records walk; null otherwise
    /// reads the rows of a walk without the cache (a Tested walk, a Records walk in a
    /// transaction); on m_db's connection, so it goes before m_db is closed
    std::unique_ptr<AdditionalDataReader> m_reader;
    std::unique_ptr<RowView> m_view; ///< the view walkView hands out; made at its first call
    /// The key the reader's skipping function compares with (registered on the connection
    /// at open, which owns it); null while closed and when it could not be registered.
    qint64* m_zusatzAb = nullptr;
    /// The function that runs a walk's row test inside its statement (registered on the
    /// connection at open, which owns it); null while closed and when it could not be.
    ZeilenTest* m_zeilenTest = nullptr;
    bool m_testAngemeldet = false; ///< testNextWalk set a test for the next Tested walk
    Walk m_walk = Walk::Records; ///< what the running walk reads
    QString m_damage; ///< the library's text of what ended the running walk early; empty when nothing
};
