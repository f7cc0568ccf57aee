// Delivered thumbnails stored as one batch: all rows in one transaction, entries without a
// picture or a thumbnail passed over, and a failed COMMIT reported with nothing stored.

#include "core/db/ThumbnailBatchWriter.h"
#include "tests/core/db/KuvoFixture.h"

#include <QtGui/QImage>

using namespace kuvotest;

namespace {

using Status = IBildDokument::ThumbnailStatus;

// Distinct pixels per picture, so a row stored under the wrong key shows.
QImage batchMuster(int nSaat)
{
    QImage bild(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x)
            bild.setPixel(x, y, qRgba(x * 10 + nSaat, y * 15, nSaat * 40, 255));
    }
    return bild;
}

class ThumbnailBatchWriterTest : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        anlegenUndAuswaehlen(u"db"_qs, u"DB"_qs, 4);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_kuvo.Open());
        for (int i = 0; i < 4; ++i) {
            m_bilder[i].m_nKey = i + 1;
            m_bilder[i].SetExtention(u"gif"); // stored raw: read back exactly
        }
    }

    QString datei() const { return ordner(u"db"_qs) + u"Korvinax.db"_qs; }
    int zeilen() const
    {
        Verbindung v(datei(), SQLITE_OPEN_READONLY);
        return v.zeilen("SELECT count(*) FROM [THUMBNAIL]").value(0).toInt();
    }

    CBild m_bilder[4];
};

TEST_F(ThumbnailBatchWriterTest, StoresTheBatchAndPassesOverEmptyEntries)
{
    const std::vector<ThumbnailBatchWriter::Entry> stapel = {
        { &m_bilder[0], batchMuster(1) },
        { &m_bilder[1], QImage() }, // nothing was made for it
        { nullptr, batchMuster(9) }, // its picture is gone from the list
        { &m_bilder[3], batchMuster(4) },
    };
    ASSERT_EQ(zeilen(), 0);
    EXPECT_TRUE(ThumbnailBatchWriter::Write(m_kuvo, stapel));
    EXPECT_EQ(zeilen(), 2);
    for (int i : { 0, 3 }) {
        QImage gelesen;
        EXPECT_EQ(m_kuvo.ReadThumbnail(m_bilder[i], gelesen), Status::Gelesen);
        EXPECT_EQ(gelesen, batchMuster(i + 1)) << i;
    }
    QImage keins;
    EXPECT_EQ(m_kuvo.ReadThumbnail(m_bilder[1], keins), Status::Fehlt);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());

    // Nothing to write: no transaction, nothing shown.
    EXPECT_TRUE(ThumbnailBatchWriter::Write(m_kuvo, {}));
    EXPECT_TRUE(ThumbnailBatchWriter::Write(m_kuvo, { { &m_bilder[2], QImage() } }));
    EXPECT_EQ(zeilen(), 2);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(ThumbnailBatchWriterTest, AFailedCommitIsShownAndStoresNothingOfTheBatch)
{
    std::vector<ThumbnailBatchWriter::Entry> stapel;
    for (int i = 0; i < 4; ++i)
        stapel.push_back({ &m_bilder[i], batchMuster(i + 1) });
    {
        // A reader elsewhere keeps its shared lock while COMMIT needs the file alone.
        Verbindung leser(datei(), SQLITE_OPEN_READONLY);
        sqlite3_stmt* p = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(leser.pDB, "SELECT ID FROM [TEXT]", -1, &p, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(p), SQLITE_ROW);
        EXPECT_FALSE(ThumbnailBatchWriter::Write(m_kuvo, stapel));
        sqlite3_finalize(p);
    }
    EXPECT_FALSE(m_fake.meldungen.isEmpty());
    EXPECT_EQ(zeilen(), 0) << "one transaction: all rows or none";

    // The same batch goes in once the file is free again.
    m_fake.meldungen.clear();
    EXPECT_TRUE(ThumbnailBatchWriter::Write(m_kuvo, stapel));
    EXPECT_EQ(zeilen(), 4);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

} // namespace
