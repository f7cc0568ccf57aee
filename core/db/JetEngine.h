#pragma once
// JetEngine: the DatabaseEngine of "Korvinax.mdb" files made by the Windows program, read
// through JetDatenbank (core/db/JetDatenbank.h). Reading works as for SQLite; it cannot
// write at all (canWrite() is false), so every write ends in checkWritable()'s message
// 9300 and leaves the file as it is; compacting says message 9212.

#include "core/db/DatabaseEngine.h"

#include <memory>

class JetDatenbank;

class JetEngine final : public DatabaseEngine
{
public:
    JetEngine();
    ~JetEngine() override;

    EngineKind kind() const override { return EngineKind::Jet; }
    /// A file that cannot be read: message 130 with the Jet layer's German text.
    DbError open(const QString& file, bool exclusive, bool readOnly) override;
    void close() override;
    bool isOpen() const override;
    bool isLockedByOther(const QString&) const override { return false; }
    char daoVersion() const override;

    qint64 count() override;
    bool walkFirst(Walk walk) override;
    bool walkNext() override;
    /// Slot 7 is set empty.
    bool walkRecord(CBild& bild) override;
    /// A view of the record made from the current row: the Jet reader hands out whole rows
    /// of plain values, so making the record is as cheap as any other look at them.
    const RecordView* walkView() override;
    bool walkPath(RecordPath& path) override;
    /// Damage found on the way: message 130 with the Jet layer's text.
    DbError walkEnd() override;
    bool fillCurrent(CBild& bild, const QString& dbKey) override;
    std::unique_ptr<CBild> readRecord(const QString& dbKey, qint64 key) override;
    bool exists(qint64 key) override;
    bool readThumbnail(qint64 key, QByteArray& blob) override;
    bool readThumbnailView(qint64 key, const ThumbnailReader& read) override;
    bool existsThumbnail(qint64 key) override;

    bool canWrite() const override { return false; }
    DbResult<qint64> addRecord(CBild& bild) override;
    DbError updateRecord(CBild& bild) override;
    DbError restoreTexts(CBild& bild) override;
    DbError updateSize(CBild& bild) override;
    DbError deleteRecord(qint64 key) override;
    DbError writeThumbnail(
        const CBild& bild, const QImage& thumbnail, ThumbnailForm form, bool insert) override;

    /// Nothing to bracket: true without doing anything.
    DbError beginTransaction() override { return {}; }
    DbError commitTransaction() override { return {}; }
    bool rollbackTransaction() override { return false; }
    int transactionDepth() const override { return 0; }

    DbError checkCompactable() const override;
    bool checkIntegrity(QStringList& lines) override;

private:
    /// The refusal of every write (checkWritable's Jet message).
    DbError refuse() const { return checkWritable(true, QString()); }

    std::unique_ptr<JetDatenbank> m_jet;
    /// The record walkView made of the current row, and its view; null before the first.
    std::unique_ptr<CBild> m_viewBild;
    std::unique_ptr<RecordView> m_view;
    bool m_viewCurrent = false; ///< m_viewBild holds the current row
};
