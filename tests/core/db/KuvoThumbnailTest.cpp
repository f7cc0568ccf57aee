// Stored thumbnails: written raw or as JPEG by the picture's type, read back, replaced,
// and a blob that cannot be read counts as damaged rather than as a picture.

#include "core/db/KuvoDokument.h"
#include "core/image/ThumbnailBlob.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/BildServices.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

using namespace kuvotest;

namespace {

using Status = IBildDokument::ThumbnailStatus;

// A thumbnail with transparency and distinct colours, so a lossy or shifted copy shows.
QImage muster(int nBreite = 40, int nHoehe = 30)
{
    // ARGB32 keeps colour and alpha unmultiplied, so the values set here come back bit for bit. At
    // 40 x 30 the channels stay below 256 (39 * 6 = 234, 29 * 8 = 232, 68 * 3 = 204). In wider
    // pictures red wraps, because qRgba keeps the low eight bits: x = 43 gives 258, stored as 2.
    QImage bild(nBreite, nHoehe, QImage::Format_ARGB32);
    for (int y = 0; y < nHoehe; ++y) {
        for (int x = 0; x < nBreite; ++x)
            bild.setPixel(x, y, qRgba(x * 6, y * 8, (x + y) * 3, x < nBreite / 2 ? 255 : 64));
    }
    return bild;
}

// The tests write and read through m_kuvo, while blob() and setzeBlob() go around it with their
// own SQLite connection. That way the stored bytes are checked apart from the code that produced
// them.
class KuvoThumbnail : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        m_strKey = anlegenUndAuswaehlen(u"db"_qs, u"DB"_qs, 3);
        // An ASSERT that fails inside the helper leaves just the helper, so its failure has to be
        // asked for here before the database is opened.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_kuvo.Open());
    }

    // Gives the stored bytes of one row of the database in "db", whichever database m_kuvo has
    // open. A missing row and a row with an empty blob both come back as an empty array, so an
    // empty result alone does not prove that the row is absent.
    QByteArray blob(qint64 nKey) const
    {
        Verbindung v(ordner(u"db"_qs) + u"Korvinax.db"_qs, SQLITE_OPEN_READONLY);
        sqlite3_stmt* p = nullptr;
        QByteArray daten;
        sqlite3_prepare_v2(v.pDB, "SELECT Thumbnail FROM [THUMBNAIL] WHERE ID = ?", -1, &p, nullptr);
        sqlite3_bind_int64(p, 1, nKey);
        // The bytes are copied at once, since SQLite's column pointer is no longer valid after the
        // finalize below.
        if (sqlite3_step(p) == SQLITE_ROW)
            daten
                = QByteArray(static_cast<const char*>(sqlite3_column_blob(p, 0)), sqlite3_column_bytes(p, 0));
        sqlite3_finalize(p);
        return daten;
    }
    // Puts any bytes under a key, replacing a row that is there, without passing through the
    // encoder. An empty array still makes a row, which lets a test tell an empty thumbnail from a
    // missing one.
    void setzeBlob(qint64 nKey, const QByteArray& daten) const
    {
        Verbindung v(ordner(u"db"_qs) + u"Korvinax.db"_qs);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(
            v.pDB, "INSERT OR REPLACE INTO [THUMBNAIL] (ID, Thumbnail) VALUES (?, ?)", -1, &p, nullptr);
        sqlite3_bind_int64(p, 1, nKey);
        sqlite3_bind_blob(p, 2, daten.constData(), int(daten.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(p), SQLITE_DONE);
        sqlite3_finalize(p);
    }
    // Fills the caller's record and hands back its address, so it can stand inside a call. Later
    // calls that pass the record alone go on using the key, type and database set last. Leaving
    // out strDB resets the database key to empty; a thumbnail held by the record is not touched.
    static CBild* bild(CBild& b, qint64 nKey, const char16_t* pszExt, const QString& strDB = QString())
    {
        b.m_nKey = nKey;
        b.SetExtention(QStringView(pszExt));
        b.SetText(strDB, CBild::TEXT_DBKEY);
        return &b;
    }

    // Key of the database made in SetUp, needed to select it again once a test has created another
    // one.
    QString m_strKey;
};

// All four types write to key 1, so each round also replaces the row of the one before. "ICO" in
// capitals shows that the case of the extension does not matter.
TEST_F(KuvoThumbnail, RawTypesAreStoredExactly)
{
    for (const char16_t* pszExt : { u"gif", u"ICO", u"wmf", u"emf" }) {
        SCOPED_TRACE(QString::fromUtf16(pszExt).toStdString());
        CBild b;
        const QImage thumbnail = muster();
        ASSERT_TRUE(m_kuvo.WriteThumbnail(*bild(b, 1, pszExt), thumbnail));
        const QByteArray daten = blob(1);
        THUMB_HEADER header;
        ASSERT_TRUE(ThumbnailBlob::ReadHeader(daten, header));
        EXPECT_EQ(header.nVersion, 1u);
        EXPECT_EQ(header.nCompression, 2);
        // The raw size counts the unpacked pixels, 40 * 30 * 4 = 4800 bytes, not the length of the
        // packed block in the row.
        EXPECT_EQ(header.nRawSize, 40u * 30u * 4u);

        QImage gelesen;
        EXPECT_EQ(m_kuvo.ReadThumbnail(b, gelesen), Status::Gelesen);
        EXPECT_EQ(gelesen, thumbnail);
    }
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(KuvoThumbnail, OtherTypesAreStoredAsJpegWithTheConfiguredQuality)
{
    const QImage thumbnail = muster(64, 48);
    CBild b;
    ASSERT_TRUE(m_kuvo.WriteThumbnail(*bild(b, 2, u"jpg"), thumbnail));
    // Nothing has set the quality yet, so this pins the default of 80. Comparing whole blobs works
    // because encoding the same picture at the same quality gives the same bytes.
    EXPECT_EQ(blob(2), ThumbnailBlob::EncodeJpeg(thumbnail, 80));
    EXPECT_TRUE(blob(2).startsWith("\xff\xd8"));

    // [Write] ThumbnailQuality = 100 is cut to 98; the row is replaced, not added.
    const SettingsKeys::IntKey& key = SettingsKeys::Write::ThumbnailQuality;
    // The new value must take effect on the next write, with the database still open.
    m_pIni->WriteInt(QString::fromLatin1(key.section), QString::fromLatin1(key.key), 100);
    ASSERT_TRUE(m_kuvo.WriteThumbnail(b, thumbnail));
    EXPECT_EQ(blob(2), ThumbnailBlob::EncodeJpeg(thumbnail, 98));
    Verbindung v(ordner(u"db"_qs) + u"Korvinax.db"_qs, SQLITE_OPEN_READONLY);
    EXPECT_EQ(v.zeilen("SELECT count(*) FROM [THUMBNAIL] WHERE ID = 2"), QStringList { u"1"_qs });

    QImage gelesen;
    EXPECT_EQ(m_kuvo.ReadThumbnail(b, gelesen), Status::Gelesen);
    EXPECT_EQ(gelesen.size(), thumbnail.size());
    // JPEG has no alpha channel and changes the colours, so size and format are compared here
    // rather than the pixels.
    EXPECT_EQ(gelesen.format(), QImage::Format_RGB32);
    EXPECT_TRUE(m_kuvo.ExistsThumbnail(2));
    EXPECT_FALSE(m_kuvo.ExistsThumbnail(3));
}

TEST_F(KuvoThumbnail, HeldThumbnailAndExplicitForms)
{
    CBild b;
    bild(b, 1, u"png");
    EXPECT_FALSE(m_kuvo.WriteThumbnail(b)); // holds none
    // Setting the picture also gives the record a thumbnail, which is what the call without an
    // image writes.
    ASSERT_TRUE(b.SetBitmap(muster(60, 20)));
    ASSERT_TRUE(b.HasThumbnail());
    ASSERT_TRUE(m_kuvo.WriteThumbnail(b));
    EXPECT_TRUE(blob(1).startsWith("\xff\xd8"));

    // The explicit forms write whatever the type says.
    ASSERT_TRUE(m_kuvo.WriteThumbnailRaw(b, false));
    // Key 1 held a JPEG until now: with false the call replaces the existing row.
    EXPECT_TRUE(ThumbnailBlob::IsRawBlob(blob(1)));
    // The record moves to key 3 and keeps its thumbnail. With true the row must be new: key 3 has
    // none, so this call succeeds, and the same call again is refused.
    ASSERT_TRUE(m_kuvo.WriteThumbnailJpeg(*bild(b, 3, u"gif"), true));
    EXPECT_TRUE(blob(3).startsWith("\xff\xd8"));
    EXPECT_FALSE(m_kuvo.WriteThumbnailJpeg(b, true)); // the row exists already
}

TEST_F(KuvoThumbnail, DamagedBlobsCountAsDamagedAndShowNothing)
{
    const QByteArray raw = ThumbnailBlob::EncodeRaw(muster());
    // A packed block cut short with a header that agrees: it unpacks to too few pixels.
    QByteArray falscheDaten = raw.left(raw.size() - 40);
    THUMB_HEADER header;
    ASSERT_TRUE(ThumbnailBlob::ReadHeader(raw, header));
    // The header must shrink by the same 40 bytes as the data. Otherwise the length check would
    // already reject the blob, as in the first case below, and the unpacking would not be reached.
    header.nStoredSize -= 40;
    falscheDaten.replace(0, ThumbnailBlob::HEADER_SIZE, ThumbnailBlob::WriteHeader(header));
    const QByteArray jpeg = ThumbnailBlob::EncodeJpeg(muster(), 80);
    struct Fall
    {
        const char* name;
        QByteArray daten;
    };
    // The cases fail at different depths: a length that contradicts the header, data that unpack
    // to too little, a start that is too short, bytes of no known kind, a JPEG that breaks off
    // after its opening marker, and nothing at all.
    const Fall faelle[] = {
        { "abgeschnittenes Raw", raw.left(raw.size() - 10) },
        { "Raw mit kaputten Daten", falscheDaten },
        { "nur ein Kopf", raw.left(12) },
        { "kein Bild", QByteArray("kein Miniaturbild, nur Text") },
        { "halbes JPEG", jpeg.left(20) },
        { "leer", QByteArray() },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        setzeBlob(1, fall.daten);
        CBild b;
        // Starts as a valid picture, so the null check below proves that the reader cleared it and
        // did not just leave it alone.
        QImage gelesen(5, 5, QImage::Format_RGB32);
        EXPECT_EQ(m_kuvo.ReadThumbnail(*bild(b, 1, u"gif"), gelesen), Status::Beschaedigt);
        EXPECT_TRUE(gelesen.isNull());
    }
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(KuvoThumbnail, RawBlobFormsTheReaderKnows)
{
    // Compression 0: the pixels follow as they are.
    const QImage thumbnail = muster(10, 4);
    THUMB_HEADER header;
    header.nVersion = 1;
    header.nWidth = 10;
    header.nHeight = 4;
    // Bytes per row: 10 pixels * 4 bytes = 40. Four rows make the 160 bytes appended below, and a
    // 32-bit QImage has no padding between rows, so they can be copied as one block.
    header.nStride = 40;
    header.nPixelFormat = ThumbnailBlob::PIXELFORMAT_32BPP_ARGB;
    QByteArray roh = ThumbnailBlob::WriteHeader(header);
    roh.append(reinterpret_cast<const char*>(thumbnail.constBits()), 160);
    setzeBlob(1, roh);
    CBild b;
    QImage gelesen;
    EXPECT_EQ(m_kuvo.ReadThumbnail(*bild(b, 1, u"gif"), gelesen), Status::Gelesen);
    EXPECT_EQ(gelesen, thumbnail);

    // A stride that does not fit the width shows the error picture.
    header.nStride = 44;
    roh.replace(0, ThumbnailBlob::HEADER_SIZE, ThumbnailBlob::WriteHeader(header));
    setzeBlob(1, roh);
    // Unlike the damaged blobs above, this one reports success and delivers a substitute picture,
    // so a caller cannot tell it by the status.
    EXPECT_EQ(m_kuvo.ReadThumbnail(b, gelesen), Status::Gelesen);
    EXPECT_EQ(gelesen, MakeErrorBitmap());
}

TEST_F(KuvoThumbnail, MissingRowsKeyZeroAndOtherDatabases)
{
    CBild b;
    QImage gelesen;
    EXPECT_EQ(m_kuvo.ReadThumbnail(*bild(b, 1, u"jpg"), gelesen), Status::Fehlt);
    // The record keeps key 0 for the write that follows, which reports success although no row is
    // made.
    EXPECT_EQ(m_kuvo.ReadThumbnail(*bild(b, 0, u"jpg"), gelesen), Status::Fehlt);
    EXPECT_TRUE(m_kuvo.WriteThumbnail(b, muster())); // key 0: nothing to store
    EXPECT_EQ(blob(0), QByteArray());

    // A picture of another database is written there by nobody here ...
    const QString strAndere = anlegenUndAuswaehlen(u"andere"_qs, u"Andere"_qs, 1);
    ASSERT_FALSE(HasFatalFailure());
    // Creating the second database selected it, so the first is made the default again before the
    // write. The check after the write expects the first to be the open one.
    CKuvoIni::SetDefaultDB(m_strKey);
    ASSERT_TRUE(m_kuvo.WriteThumbnail(*bild(b, 1, u"jpg", strAndere), muster()));
    EXPECT_EQ(blob(1), QByteArray());
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strKey));

    // ... but read from there, switching databases without emptying the shown list.
    {
        // A separate connection fills the row, and the block closes it before m_kuvo switches to
        // that database.
        CKuvoSQLite andere;
        ASSERT_TRUE(andere.Open(ordner(u"andere"_qs) + u"Korvinax.db"_qs, false, false));
        ASSERT_TRUE(andere.GetRecSetThumbnail()->Write(true, 1, ThumbnailBlob::EncodeRaw(muster())));
    }
    const int nGeleert = m_dokument.geleert;
    // The record still carries the key of the other database from the write above, and that is
    // what makes this read switch.
    EXPECT_EQ(m_kuvo.ReadThumbnail(b, gelesen), Status::Gelesen);
    EXPECT_EQ(gelesen, muster());
    EXPECT_TRUE(m_kuvo.IsOpenName(strAndere));
    EXPECT_EQ(m_dokument.geleert, nGeleert);

    // Nothing open: writes fail, reads find nothing.
    m_kuvo.Close();
    // Filling the record again also clears its database key, so neither call below names a
    // database to switch to.
    EXPECT_FALSE(m_kuvo.WriteThumbnail(*bild(b, 1, u"jpg"), muster()));
    EXPECT_EQ(m_kuvo.ReadThumbnail(b, gelesen), Status::Fehlt);
    EXPECT_FALSE(m_kuvo.ExistsThumbnail(1));
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(KuvoThumbnail, AThumbnailThatCannotBeEncodedReachesTheErrorList)
{
    // JPEG holds at most 65,500 pixels a side.
    QImage breit(70000, 1, QImage::Format_RGB32);
    breit.fill(Qt::gray);
    CBild b;
    b.SetText(u"/fotos/breit.jpg"_qs, CBild::TEXT_HERKUNFT);
    EXPECT_FALSE(m_kuvo.WriteThumbnail(*bild(b, 1, u"jpg"), breit));
    // Has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(m_fake.fehlerListe.size(), 1);
    // The text is built with an empty second argument and compared as a beginning, so whatever
    // reason follows the path is left open.
    EXPECT_TRUE(m_fake.fehlerListe.front().startsWith(
        StringTable::format(Res::IDS_BILD_NICHT_GESPEICHERT, { u"/fotos/breit.jpg"_qs, QString() })))
        << qUtf8Printable(m_fake.fehlerListe.front());
    EXPECT_TRUE(m_fake.shown.isEmpty());
    EXPECT_TRUE(blob(1).isEmpty());
}

TEST_F(KuvoThumbnail, AReadOnlyDatabaseKeepsARebuiltThumbnailInMemoryOnly)
{
    const QString strOrdner = ordner(u"db"_qs);
    const QString strDatei = strOrdner + u"Korvinax.db"_qs;
    // The picture file of key 1, from which MakeThumbnail rebuilds. It is small enough to keep its
    // size, hence the 120 x 80 expected below.
    QImage foto(120, 80, QImage::Format_RGB32);
    foto.fill(Qt::darkCyan);
    ASSERT_TRUE(QDir().mkpath(strOrdner + u"0000"_qs));
    ASSERT_TRUE(foto.save(strOrdner + u"0000/0001.jpg"_qs, "JPG"));
    // The mode bits make the database read-only (root too: the program tests the bits).
    m_kuvo.Close();
    ASSERT_TRUE(QFile::setPermissions(strDatei, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // The folder loses its write bit too but keeps the execute bit, without which the files in it
    // could not be opened.
    ASSERT_TRUE(QFile::setPermissions(strOrdner, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Gives the rights back when the test ends, also when an ASSERT leaves it early; otherwise the
    // temporary folder could not be emptied.
    struct Rechte
    {
        QString ordner;
        QString datei;
        ~Rechte()
        {
            QFile::setPermissions(
                ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    } zurueck { strOrdner, strDatei };
    ASSERT_TRUE(m_kuvo.Open());
    ASSERT_TRUE(m_kuvo.IsReadOnly());
    // The whole file is compared byte for byte, which would also show a change outside the
    // thumbnail table.
    const QByteArray vorher = TempTree::read(strDatei);

    CBildArray liste;
    CKuvoDokument dokument(m_kuvo, liste);
    // The record reaches the database through this service, so it must point to a document on
    // m_kuvo before MakeThumbnail runs.
    changeServices([&](CoreServices& s) { s.document.pictureDocument = &dokument; });
    for (const bool bMalen : { true, false }) {
        SCOPED_TRACE(bMalen ? "beim Zeichnen" : "ausserhalb");
        // Read anew in each round, so that no thumbnail held from the round before can satisfy the
        // check.
        std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), 1);
        ASSERT_TRUE(pBild);
        {
            CPaintScope malen(bMalen);
            pBild->MakeThumbnail();
        }
        ASSERT_TRUE(pBild->HasThumbnail());
        EXPECT_EQ(pBild->GetThumbnail()->size(), QSize(120, 80));
        EXPECT_TRUE(m_fake.shown.isEmpty()) << qUtf8Printable(m_fake.meldungen.join(u'\n'));
        EXPECT_TRUE(blob(1).isEmpty());
        EXPECT_EQ(TempTree::read(strDatei), vorher);
    }
}

TEST_F(KuvoThumbnail, AFileThatRefusesAThumbnailIsToldOnceAndNeverDuringAPaint)
{
    for (const bool bMalen : { true, false }) {
        SCOPED_TRACE(bMalen ? "beim Zeichnen" : "ausserhalb");
        // Each case on its own database: a file that refused once is not written again.
        const QString strOrdner = bMalen ? u"malen"_qs : u"aussen"_qs;
        const QString strKey = anlegenUndAuswaehlen(strOrdner, strOrdner, 3);
        ASSERT_FALSE(HasFatalFailure());
        const QString strDatei = ordner(strOrdner) + u"Korvinax.db"_qs;
        {
            // The trigger makes each insert into the table fail with a known text, while the
            // database itself stays writable. The block closes this connection before m_kuvo opens
            // the file.
            Verbindung v(strDatei);
            ASSERT_EQ(v.exec("CREATE TRIGGER sperre BEFORE INSERT ON [THUMBNAIL] BEGIN SELECT RAISE(ABORT, "
                             "'gesperrt'); END"),
                SQLITE_OK);
        }
        ASSERT_TRUE(m_kuvo.OpenDatenbank(strKey));
        // Drops whatever creating and opening reported, so that the comparisons below see the
        // messages of the writes alone.
        m_fake.meldungen.clear();
        const QStringList meldung { u"1:"_qs
            + StringTable::format(Res::IDS_VORSCHAUBILDER_NICHT_SPEICHERBAR, { strDatei, u"gesperrt"_qs }) };
        CBild b;
        {
            CPaintScope malen(bMalen);
            // The write returns false in both rounds; they differ in when the message comes, at
            // once outside a paint and from the event loop after one.
            EXPECT_FALSE(m_kuvo.WriteThumbnail(*bild(b, 2, u"gif"), muster()));
            // No box inside a paint: it would paint again.
            EXPECT_EQ(m_fake.meldungen, bMalen ? QStringList() : meldung);
        }
        // After the paint the user learns of it, once.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_fake.meldungen, meldung);
        // A different key in the same file: the write fails again, but the list of messages must
        // not grow, not even after the events have run.
        EXPECT_FALSE(m_kuvo.WriteThumbnail(*bild(b, 3, u"gif"), muster()));
        QCoreApplication::processEvents();
        EXPECT_EQ(m_fake.meldungen, meldung);
        Verbindung v(strDatei, SQLITE_OPEN_READONLY);
        EXPECT_EQ(v.zeilen("SELECT count(*) FROM [THUMBNAIL]"), QStringList { u"0"_qs });
    }
}

} // namespace
