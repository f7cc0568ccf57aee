// The engine interface behind CKuvo: the same database read through the SQLite and the Jet
// engine gives the same pictures, and the Jet engine refuses every write in one place
// (checkWritable) with the message the user knows.

#include "core/db/DatabaseEngine.h"

#include "core/db/JetDatenbank.h"
#include "core/db/JetEngine.h"
#include "core/db/RecordView.h"
#include "core/db/SqliteEngine.h"
#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/JetSpalten.h"
#include "tests/core/db/KuvoFixture.h"

#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <functional>

using namespace kuvotest;

namespace {

using namespace jettest;

// Three pictures, as both engines store them: 7 with additional data, a marker and three
// frames; 9 outside the store without thumbnail; 12 with a thumbnail that is no picture.
std::unique_ptr<JetTabellenQuelle> dreiBilder(const QString&)
{
    // Stands in for the contents of an .mdb file: the fixture hands this function to the Jet
    // engine as its row source. The rows must agree value by value with those of
    // schreibeDreiBilder, since the reports of both engines are compared as a whole.
    auto f = std::make_unique<FakeDatei>();
    f->version = 4;
    // The values stand in the column order of textSpalten(). The two nulls before the width (700
    // for key 7) belong to columns that the INSERT of schreibeDreiBilder doesn't name.
    f->tabellen[u"Text"_qs] = { textSpalten(),
        {
            { 7, u"Hafen"_qs, u"Kiel"_qs, u"Boot"_qs, u"Meer"_qs, u"Abend"_qs, QVariant(), QVariant(),
                QVariant(), 700, 768, u"jpeg"_qs, u"K=1;"_qs, u"F=3;"_qs, u"Notiz"_qs, 4 },
            { 9, u"Wald"_qs, QVariant(), QVariant(), QVariant(), QVariant(), u"/bilder/wald.png"_qs,
                QVariant(), QVariant(), 640, 480, u"png"_qs, QVariant(), QVariant(), QVariant(), QVariant() },
            { 12, u"Berg"_qs, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                QVariant(), 100, 50, u"jpg"_qs, u"K=0;"_qs, QVariant(), QVariant(), 0 },
        } };
    // Key 9 has no row here and key 12 has one whose bytes don't decode, so "no thumbnail" and
    // "unusable thumbnail" are two separate cases for ReadThumbnail.
    f->tabellen[u"Thumbnail"_qs]
        = { thumbnailSpalten(), { { 7, rawThumbnail() }, { 12, QByteArray("kein Bild") } } };
    f->tabellen[u"Bitmap"_qs] = { bitmapSpalten(), {} };
    // The single row makes key 7 the one picture with additional data. The null after "Scan" is
    // again a column the SQLite INSERT leaves out, which is why erfDatum() is null in the walks
    // below even for key 7.
    f->tabellen[u"TextZusatz"_qs] = { zusatzSpalten(),
        { { 7, u"S-7"_qs, u"B-1"_qs, u"Anna"_qs, u"Scan"_qs, QVariant(), 1, 2, 3, 4, 5, 6, u"5,7"_qs } } };
    return f;
}

// The same rows in an SQLite file, written as another program would write them.
void schreibeDreiBilder(const QString& strDatei)
{
    // Only inserts rows, so the file and its tables must exist already; oeffne therefore calls
    // anlegen first.
    Verbindung db(strDatei);
    // One string with three INSERT statements, run by a single exec. The raw thumbnail goes in as
    // hex digits between X' and ', SQLite's notation for a blob, so its bytes need no quoting.
    const QByteArray sql
        = "INSERT INTO [TEXT] (ID, Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname, "
          "Bildbreite, Bildhoehe, Extention, Option1, Option2, Memo1, Sort) VALUES "
          "(7, 'Hafen', 'Kiel', 'Boot', 'Meer', 'Abend', NULL, 700, 768, 'jpeg', 'K=1;', 'F=3;', "
          "'Notiz', 4), "
          "(9, 'Wald', NULL, NULL, NULL, NULL, '/bilder/wald.png', 640, 480, 'png', NULL, NULL, "
          "NULL, NULL), "
          "(12, 'Berg', NULL, NULL, NULL, NULL, NULL, 100, 50, 'jpg', 'K=0;', NULL, NULL, 0);"
          "INSERT INTO [THUMBNAIL] (ID, Thumbnail) VALUES (7, X'"
        + rawThumbnail().toHex()
        + "'), (12, X'6b65696e2042696c64');"
          "INSERT INTO [TEXTZUSATZ] (ID, Signatur, Bestellnummer, Benutzername, ErfBemerkung, Medium, "
          "Bildtyp, "
          "Aufnahme, Bewertung, Fotograf, Rechte, Thesaurus) VALUES (7, 'S-7', 'B-1', 'Anna', 'Scan', 1, 2, "
          "3, "
          "4, 5, 6, '5,7');";
    // A failing ASSERT leaves this helper only; the caller runs on and would then report differing
    // pictures as well.
    ASSERT_EQ(db.exec(sql.constData()), SQLITE_OK);
}

// What the reading members of CKuvo deliver of a picture, in one line.
QString beschreibe(const CBild& bild)
{
    // Key 7 gives "Hafen|Kiel|Boot|Meer|Abend||K=1;F=3;|Notiz|S-7|B-1|Anna|Scan": an empty text
    // keeps its place between two bars, and Option1 and Option2 come out joined in one slot. The
    // database key is skipped because it says where a picture comes from, not what it holds.
    QStringList texte;
    for (int slot = 0; slot <= CBild::TEXT_ERFBEMERKUNG; ++slot) {
        if (slot != CBild::TEXT_DBKEY)
            texte.append(bild.GetText(slot));
    }
    const QSize size = bild.GetBildSize();
    // The arg calls are chained, each filling the lowest place marker left, so the sample texts
    // must not contain a percent sign followed by a digit: a later value would land inside the
    // text.
    return QStringLiteral("%1 [%2] %3x%4 %5 sort=%6 frames=%7 flags=%8 codes=%9,%10,%11,%12,%13,%14 thes=%15")
        .arg(bild.m_nKey)
        .arg(texte.join(u'|'))
        .arg(size.width())
        .arg(size.height())
        .arg(bild.GetExtention())
        .arg(bild.m_nSort)
        .arg(bild.m_nFrames)
        .arg(bild.m_nFlags & (CBild::FLAG_MARKED | CBild::FLAG_ZUSATZDATEN))
        .arg(bild.m_nMedium)
        .arg(bild.m_nBildtyp)
        .arg(bild.m_nAufnahme)
        .arg(bild.m_nBewertung)
        .arg(bild.m_nFotograf)
        .arg(bild.m_nRechte)
        .arg(QString::number(bild.m_Thesaurus.value(0)) + u',' + QString::number(bild.m_Thesaurus.value(1)));
}

// Puts the same three pictures behind either engine and turns what CKuvo reads into lines of text.
// A test calls oeffne with the engine kind and then liesAlles; two such reports can be compared
// directly, since whatever depends on the folder has been taken out.
class DatabaseEngines : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([](CoreServices& s) {
            s.settings.progressInterval = 0;
            // With this row source the Jet engine gets its tables from dreiBilder, so the .mdb
            // file that oeffne writes needs no real content.
            s.settings.jetRowSource = &dreiBilder;
        });
    }
    /// Opens the three pictures in a database of `kind` as a folder opened by path.
    void oeffne(EngineKind kind)
    {
        const bool sqlite = kind == EngineKind::Sqlite;
        const QString strOrdner = sqlite ? u"sqlite"_qs : u"jet"_qs;
        const QString strPfad = ordner(strOrdner);
        if (sqlite) {
            anlegen(strOrdner, u"Drei"_qs);
            // Has to follow anlegen, which provides the database file, and to precede OpenExtern,
            // so that the rows are there when the database is opened.
            schreibeDreiBilder(CKuvo::MakeDatenbankFileName(strPfad, true));
        } else {
            // The content doesn't matter, as the rows come from jetRowSource. The info file
            // written next gives the folder its name and version.
            m_tmp.write(strOrdner + u"/Korvinax.mdb"_qs, "egal");
            DB_INFO info;
            info.m_strVerzeichnis = strPfad;
            info.m_strName = u"Drei"_qs;
            info.m_cDaoVersion = 36;
            ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
        }
        ASSERT_TRUE(m_kuvo.OpenExtern(strPfad, false));
        // Makes sure the intended engine is at work; if both runs used the same one, the
        // comparison of the reports would prove nothing.
        ASSERT_EQ(m_kuvo.IsSQLite(), sqlite);
        m_pfad = strPfad;
    }

    /// Everything the reading members say about the open database, one line each.
    QStringList liesAlles()
    {
        QStringList bericht;
        bericht.append(QStringLiteral("Anzahl=%1").arg(m_kuvo.GetAnzahl()));
        CBildArray liste;
        // The second argument is the key of the picture to be selected: the line of key 9 is the
        // one expected to end in " selected".
        EXPECT_TRUE(m_kuvo.ReadAll(liste, 9));
        for (const CBild* pBild : liste)
            bericht.append(u"ReadAll "_qs + beschreibe(*pBild)
                + ((pBild->m_nFlags & CBild::FLAG_SELECTED) ? u" selected"_qs : QString()));
        liste.DeleteAll(true);

        QStringList pfade;
        EXPECT_TRUE(m_kuvo.ReadAllEntry(
            [](int*, QString* pstrPfad, qint64 nKey, void* pUser) {
                // The callback is a plain function pointer and can't capture, so the list travels
                // through the user pointer.
                static_cast<QStringList*>(pUser)->append(QString::number(nKey) + u'=' + *pstrPfad);
            },
            &pfade));
        // The two databases lie in different folders, so the folder is replaced by a neutral mark:
        // key 7 becomes "7=<db>/0000/0007.jpeg" with both engines. Key 9 keeps "/bilder/wald.png",
        // its own path outside the store.
        bericht.append(u"ReadAllEntry "_qs + pfade.join(u' ').replace(m_pfad, u"<db>/"_qs));

        // One key per case: 7 has a thumbnail, 9 has none, 12 has one that can't be decoded, and 8
        // is not in the database, where ReadBild may return null and the line then ends in "-".
        for (qint64 nKey : { 7, 9, 12, 8 }) {
            const std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), nKey);
            QImage thumbnail;
            CBild schluessel;
            schluessel.m_nKey = nKey;
            // The status goes into the report as a number, so the engines must agree on the way a
            // thumbnail fails and not just on the failure.
            const auto status = m_kuvo.ReadThumbnail(schluessel, thumbnail);
            bericht.append(
                QStringLiteral("key %1: Seek=%2 ExistsThumbnail=%3 ReadThumbnail=%4 %5x%6 ReadBild=%7")
                    .arg(nKey)
                    .arg(m_kuvo.Seek(nKey))
                    .arg(m_kuvo.ExistsThumbnail(nKey))
                    .arg(int(status))
                    .arg(thumbnail.width())
                    .arg(thumbnail.height())
                    .arg(pBild ? beschreibe(*pBild) : u"-"_qs));
        }
        CBild bild;
        // Asks for a row while no walk is under way. The result isn't checked by itself; it only
        // has to be the same for both engines.
        bericht.append(QStringLiteral("FillBild ohne Walk=%1").arg(m_kuvo.FillBild(bild)));
        return bericht;
    }

    // Folder of the database opened last, set as the final step of oeffne. liesAlles and the walk
    // test build on it, so oeffne has to run first.
    QString m_pfad;
};

TEST_F(DatabaseEngines, BothEnginesReadTheSamePicturesThroughCKuvo)
{
    oeffne(EngineKind::Sqlite);
    const QStringList sqlite = liesAlles();
    m_kuvo.Close();
    oeffne(EngineKind::Jet);
    const QStringList jet = liesAlles();

    // Compares the complete reports, including the order of the pictures, the thumbnail results
    // and the answers for the absent key 8.
    EXPECT_EQ(sqlite, jet);
    // Spot checks, so that two equally wrong engines do not pass.
    ASSERT_GE(sqlite.size(), 4);
    EXPECT_EQ(sqlite[0], u"Anzahl=3"_qs);
    EXPECT_EQ(sqlite[1],
        u"ReadAll 7 [Hafen|Kiel|Boot|Meer|Abend||K=1;F=3;|Notiz|S-7|B-1|Anna|Scan] 700x768 jpeg sort=4 "
        "frames=3 flags=%1 codes=1,2,3,4,5,6 thes=5,7"_qs.arg(CBild::FLAG_MARKED | CBild::FLAG_ZUSATZDATEN));
    EXPECT_TRUE(sqlite[2].endsWith(u" selected"_qs));
    EXPECT_TRUE(
        sqlite.contains(u"ReadAllEntry 7=<db>/0000/0007.jpeg 9=/bilder/wald.png 12=<db>/0000/0012.jpg"_qs));
    // Neither the undecodable thumbnail of key 12 nor the absent key 8 may bring up a message for
    // the user.
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u'\n').toStdString();
}

// A test handed to the SQLite engine runs inside its walk: it sees every row with the parts
// it asked for (the others read empty), the walk stands only on the rows it accepted, and
// those give whole records. The test lasts one walk. The Jet engine leaves testing to the
// caller.
TEST_F(DatabaseEngines, SqliteTestsTheRowsInsideItsWalk)
{
    oeffne(EngineKind::Sqlite);
    // A second engine on the same file, used without CKuvo, because the test hands its row tests
    // to the engine directly.
    auto engine = makeEngine(EngineKind::Sqlite);
    ASSERT_FALSE(engine->open(CKuvo::MakeDatenbankFileName(m_pfad, true), false, true).hasMessage());

    QStringList gesehen;
    DatabaseEngine::RowTest test;
    // Asks for the description and the size alone. Key 7 is therefore seen as "7 Hafen [] 700x768
    // zusatz=0", although its row has the origin "Kiel" and additional data.
    test.parts = RecordView::TextTeil(CBild::TEXT_BESCHREIBUNG) | RecordView::TEIL_GROESSE;
    test.accepts = [&](const RecordView& zeile) {
        gesehen.append(QStringLiteral("%1 %2 [%3] %4x%5 zusatz=%6")
                           .arg(zeile.key())
                           .arg(zeile.text(CBild::TEXT_BESCHREIBUNG), zeile.text(CBild::TEXT_HERKUNFT))
                           .arg(zeile.bildSize().width())
                           .arg(zeile.bildSize().height())
                           .arg(zeile.hasAdditionalData()));
        // Rejecting 9 separates the two lists: the test sees three rows, the walk stands on 7 and
        // 12.
        return zeile.key() != 9;
    };
    ASSERT_TRUE(engine->testNextWalk(test));
    QStringList gegangen;
    for (bool bZeile = engine->walkFirst(DatabaseEngine::Walk::Tested); bZeile; bZeile = engine->walkNext()) {
        CBild bild;
        ASSERT_TRUE(engine->walkRecord(bild));
        gegangen.append(beschreibe(bild));
    }
    // The loop ends the same way after the last row and after a read error; walkEnd tells the two
    // apart.
    EXPECT_FALSE(engine->walkEnd().hasMessage());
    EXPECT_EQ(gesehen,
        QStringList({ u"7 Hafen [] 700x768 zusatz=0"_qs, u"9 Wald [] 640x480 zusatz=0"_qs,
            u"12 Berg [] 100x50 zusatz=0"_qs }));
    ASSERT_EQ(gegangen.size(), 2);
    EXPECT_EQ(gegangen[0],
        u"7 [Hafen|Kiel|Boot|Meer|Abend||K=1;F=3;|Notiz|S-7|B-1|Anna|Scan] 700x768 jpeg sort=4 "
        "frames=3 flags=%1 codes=1,2,3,4,5,6 thes=5,7"_qs.arg(CBild::FLAG_MARKED | CBild::FLAG_ZUSATZDATEN));
    EXPECT_TRUE(gegangen[1].startsWith(u"12 [Berg|"_qs)) << gegangen[1].toStdString();

    // The next walk tests nothing; a test that accepts no row gives an empty walk, not damage.
    int n = 0;
    for (bool bZeile = engine->walkFirst(DatabaseEngine::Walk::Tested); bZeile; bZeile = engine->walkNext())
        ++n;
    EXPECT_FALSE(engine->walkEnd().hasMessage());
    EXPECT_EQ(n, 3);
    test.accepts = [](const RecordView&) { return false; };
    ASSERT_TRUE(engine->testNextWalk(test));
    EXPECT_FALSE(engine->walkFirst(DatabaseEngine::Walk::Tested));
    EXPECT_FALSE(engine->walkEnd().hasMessage());
    // A test of the additional data runs inside the walk too and sees them as the records
    // carry them (only key 7 has a row); the walk then stands on the rows it accepted.
    QStringList zusatz;
    test.parts = RecordView::TEIL_ZUSATZ;
    test.accepts = [&](const RecordView& zeile) {
        QStringList thes;
        for (quint16 nId : zeile.thesaurus())
            thes.append(QString::number(nId));
        zusatz.append(QStringLiteral("%1 zusatz=%2 [%3|%4] codes=%5,%6 thes=%7 erf=%8")
                          .arg(zeile.key())
                          .arg(zeile.hasAdditionalData())
                          .arg(zeile.text(CBild::TEXT_SIGNATUR), zeile.text(CBild::TEXT_ERFBEMERKUNG))
                          .arg(zeile.code(RecordView::Code::Medium))
                          .arg(zeile.code(RecordView::Code::Rechte))
                          .arg(thes.join(u','))
                          .arg(zeile.erfDatum().isNull()));
        // Rejects the one picture with additional data. That 9 and 12 are still walked shows that
        // asking for these values doesn't drop pictures without them.
        return zeile.key() != 7;
    };
    ASSERT_TRUE(engine->testNextWalk(test));
    gegangen.clear();
    for (bool bZeile = engine->walkFirst(DatabaseEngine::Walk::Tested); bZeile; bZeile = engine->walkNext()) {
        CBild bild;
        ASSERT_TRUE(engine->walkRecord(bild));
        gegangen.append(beschreibe(bild));
    }
    EXPECT_FALSE(engine->walkEnd().hasMessage());
    EXPECT_EQ(zusatz,
        QStringList({ u"7 zusatz=1 [S-7|Scan] codes=1,6 thes=5,7 erf=1"_qs,
            u"9 zusatz=0 [|] codes=0,0 thes= erf=1"_qs, u"12 zusatz=0 [|] codes=0,0 thes= erf=1"_qs }));
    ASSERT_EQ(gegangen.size(), 2);
    EXPECT_TRUE(gegangen[0].startsWith(u"9 [Wald|"_qs)) << gegangen[0].toStdString();
    EXPECT_TRUE(gegangen[1].startsWith(u"12 [Berg|"_qs)) << gegangen[1].toStdString();

    // A test that accepts only pictures with additional data is shown those only (their
    // texts when asked by slot), and its hits are whole records.
    zusatz.clear();
    // Naming one text by its slot narrows the texts: Signatur now reads empty ("[|Scan]"), while
    // TEIL_ZUSATZ alone gave "[S-7|Scan]" above. The codes and the thesaurus are still delivered.
    test.parts = RecordView::TEIL_ZUSATZ | RecordView::TextTeil(CBild::TEXT_ERFBEMERKUNG);
    // Stays set for the rest of this test, also for the walks inside sieht. The accepting function
    // is still the one that rejects key 7, so this first walk sees a single row and has no hit.
    test.onlyWithAdditionalData = true;
    ASSERT_TRUE(engine->testNextWalk(test));
    gegangen.clear();
    for (bool bZeile = engine->walkFirst(DatabaseEngine::Walk::Tested); bZeile; bZeile = engine->walkNext()) {
        CBild bild;
        ASSERT_TRUE(engine->walkRecord(bild));
        gegangen.append(beschreibe(bild));
    }
    EXPECT_FALSE(engine->walkEnd().hasMessage());
    EXPECT_EQ(zusatz, QStringList { u"7 zusatz=1 [|Scan] codes=1,6 thes=5,7 erf=1"_qs });
    EXPECT_TRUE(gegangen.isEmpty());
    // Bildtyp 2 is the code of key 7, so this walk has a hit, and the record must carry also the
    // texts the test didn't ask for.
    test.accepts = [&](const RecordView& zeile) { return zeile.code(RecordView::Code::Bildtyp) == 2; };
    ASSERT_TRUE(engine->testNextWalk(test));
    gegangen.clear();
    for (bool bZeile = engine->walkFirst(DatabaseEngine::Walk::Tested); bZeile; bZeile = engine->walkNext()) {
        CBild bild;
        ASSERT_TRUE(engine->walkRecord(bild));
        gegangen.append(beschreibe(bild));
    }
    EXPECT_FALSE(engine->walkEnd().hasMessage());
    EXPECT_EQ(gegangen,
        QStringList { u"7 [Hafen|Kiel|Boot|Meer|Abend||K=1;F=3;|Notiz|S-7|B-1|Anna|Scan] 700x768 jpeg sort=4 "
                      "frames=3 flags=%1 codes=1,2,3,4,5,6 thes=5,7"_qs.arg(
                          CBild::FLAG_MARKED | CBild::FLAG_ZUSATZDATEN) });
    // A test that names the additional-data values it reads is given those; the others read
    // as none. Its hits are still whole records.
    const auto sieht = [&](quint32 additionalParts) {
        zusatz.clear();
        test.parts = RecordView::TEIL_ZUSATZ;
        test.additionalParts = additionalParts;
        test.accepts = [&](const RecordView& zeile) {
            QStringList thes;
            for (quint16 nId : zeile.thesaurus())
                thes.append(QString::number(nId));
            zusatz.append(QStringLiteral("%1 codes=%2,%3,%4 thes=%5 erf=%6")
                              .arg(zeile.key())
                              .arg(zeile.code(RecordView::Code::Medium))
                              .arg(zeile.code(RecordView::Code::Bildtyp))
                              .arg(zeile.code(RecordView::Code::Rechte))
                              .arg(thes.join(u','))
                              .arg(zeile.erfDatum().isNull()));
            return true;
        };
        EXPECT_TRUE(engine->testNextWalk(test));
        gegangen.clear();
        for (bool bZeile = engine->walkFirst(DatabaseEngine::Walk::Tested); bZeile;
             bZeile = engine->walkNext()) {
            CBild bild;
            EXPECT_TRUE(engine->walkRecord(bild));
            gegangen.append(beschreibe(bild));
        }
        EXPECT_FALSE(engine->walkEnd().hasMessage());
        // One hit, as onlyWithAdditionalData is still set and key 7 alone qualifies. Should the
        // count be wrong, value(0) below gives an empty text instead of reading past the end.
        EXPECT_EQ(gegangen.size(), 1);
        EXPECT_TRUE(gegangen.value(0).endsWith(u"codes=1,2,3,4,5,6 thes=5,7"_qs))
            << gegangen.value(0).toStdString();
        return zusatz;
    };
    // Each case pairs a mask of additional values with the line the test must see. Asking for
    // Bildtyp alone gives "codes=0,2,0": Medium and Rechte read 0 though the row holds 1 and 6.
    // "erf=1" stands in all cases, since the sample has no date.
    const struct
    {
        quint32 teile;
        const char* gesehen;
    } nurGefragte[] = {
        { RecordView::ZusatzCodeTeil(RecordView::Code::Bildtyp), "7 codes=0,2,0 thes= erf=1" },
        { RecordView::ZusatzCodeTeil(RecordView::Code::Medium)
                | RecordView::ZusatzCodeTeil(RecordView::Code::Rechte) | RecordView::ZUSATZ_THESAURUS,
            "7 codes=1,0,6 thes=5,7 erf=1" },
        { RecordView::ZUSATZ_ERFDATUM, "7 codes=0,0,0 thes= erf=1" },
        { RecordView::ZUSATZ_ALLE, "7 codes=1,2,6 thes=5,7 erf=1" },
    };
    for (const auto& fall : nurGefragte) {
        SCOPED_TRACE(fall.gesehen);
        EXPECT_EQ(sieht(fall.teile), QStringList { QString::fromUtf8(fall.gesehen) });
    }
    engine->close();

    // False tells the caller that no row test was taken over and that it has to check the rows
    // itself.
    EXPECT_FALSE(makeEngine(EngineKind::Jet)->testNextWalk(test));
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u'\n').toStdString();
}

TEST(DatabaseEngine, JetRefusesEveryWriteInOnePlaceWithTheKnownMessage)
{
    // The engine is given a file name but isn't opened; the refusal needs nothing more than the
    // name for its message.
    JetEngine jet;
    jet.assignFile(u"/daten/Korvinax.mdb"_qs);
    const DbError nurLesen(Res::IDS_JET_NUR_LESEN, { u"/daten/Korvinax.mdb"_qs });
    EXPECT_FALSE(jet.canWrite());
    // Neither the read-only flag nor the database name changes the answer: Jet's message names the
    // file, unlike SQLite's, which names the database.
    EXPECT_EQ(jet.checkWritable(false, u"Alt"_qs), nurLesen);
    EXPECT_EQ(jet.checkWritable(true, u"Alt"_qs), nurLesen);
    EXPECT_EQ(nurLesen.text(), StringTable::format(Res::IDS_JET_NUR_LESEN, { u"/daten/Korvinax.mdb"_qs }));

    CBild bild;
    bild.m_nKey = 7;
    QImage thumbnail(4, 4, QImage::Format_ARGB32);
    thumbnail.fill(Qt::red);
    // Brings the write calls to one signature so that a single loop can check them. addRecord
    // returns a key along with its error, hence the ".error". A new write method of the engine
    // belongs in this list.
    const std::vector<std::pair<const char*, std::function<DbError()>>> schreiben = {
        { "addRecord", [&] { return jet.addRecord(bild).error; } },
        { "updateRecord", [&] { return jet.updateRecord(bild); } },
        { "restoreTexts", [&] { return jet.restoreTexts(bild); } },
        { "updateSize", [&] { return jet.updateSize(bild); } },
        { "deleteRecord", [&] { return jet.deleteRecord(7); } },
        { "writeThumbnail", [&] { return jet.writeThumbnail(bild, thumbnail, ThumbnailForm::Raw, true); } },
    };
    for (const auto& [name, schreibe] : schreiben)
        EXPECT_EQ(schreibe(), nurLesen) << name;
    // A refused addRecord hands out no key.
    EXPECT_EQ(jet.addRecord(bild).value, 0);
    EXPECT_EQ(jet.checkCompactable(), DbError(Res::IDS_JET_NICHT_KOMPRIMIEREN, {}));
}

TEST(DatabaseEngine, SqliteRefusesOnlyWhenTheDatabaseIsReadOnly)
{
    SqliteEngine sqlite(u"K"_qs);
    // True even though the engine is closed: canWrite speaks for the kind of engine, while the
    // read-only state of a database is passed to checkWritable as its first argument.
    EXPECT_TRUE(sqlite.canWrite());
    EXPECT_FALSE(sqlite.checkWritable(false, u"Neu"_qs).isError());
    EXPECT_EQ(sqlite.checkWritable(true, u"Neu"_qs), DbError(Res::IDS_SCHREIBGESCHUETZT, { u"Neu"_qs }));
    EXPECT_FALSE(sqlite.checkCompactable().isError());
    // Closed: nothing to read, writes fail without a message of their own.
    CBild bild;
    EXPECT_EQ(sqlite.count(), 0);
    EXPECT_FALSE(sqlite.walkFirst(DatabaseEngine::Walk::Records));
    EXPECT_FALSE(sqlite.exists(1));
    EXPECT_EQ(sqlite.addRecord(bild).error, DbError::failed());
}

TEST(DatabaseEngine, FactoryMapsTheStoredFlagAndCreatesSqliteOnly)
{
    // The flag, the engine kind and the file title must go together in both directions. std::tuple
    // turns the two literals into const char*, so both entries have one type despite their
    // different lengths.
    for (const auto& [flag, kind, titel] : { std::tuple { true, EngineKind::Sqlite, "Korvinax.db" },
             std::tuple { false, EngineKind::Jet, "Korvinax.mdb" } }) {
        EXPECT_EQ(engineKind(flag), kind);
        DB_EINTRAG eintrag;
        // Written through setEngineKind and read back through engineKindOf, so the two can't drift
        // apart; DB_INFO below keeps the same choice as a number, 1 or 0.
        setEngineKind(eintrag, kind);
        EXPECT_EQ(eintrag.m_bSQLite, flag);
        EXPECT_EQ(engineKindOf(eintrag), kind);
        DB_INFO info;
        info.m_nSQLite = flag ? 1 : 0;
        EXPECT_EQ(engineKindOf(info), kind);
        EXPECT_EQ(makeEngine(kind)->kind(), kind);
        EXPECT_EQ(databaseFileTitle(kind), QString::fromLatin1(titel));
    }

    TempTree tmp;
    const QString strJet = tmp.file(u"Korvinax.mdb"_qs);
    EXPECT_EQ(createDatabaseFile(EngineKind::Jet, strJet), DbError(Res::IDS_JET_NICHT_ANLEGEN, {}));
    // The refusal must come before anything is written, or an empty .mdb would be left behind.
    EXPECT_FALSE(QFile::exists(strJet));
    const QString strSqlite = tmp.file(u"Korvinax.db"_qs);
    EXPECT_FALSE(createDatabaseFile(EngineKind::Sqlite, strSqlite).isError());
    // Braces are needed: with round brackets the line would declare a function instead of an
    // engine.
    SqliteEngine engine { QString() };
    EXPECT_FALSE(engine.open(strSqlite, false, false).isError());
    EXPECT_EQ(engine.count(), 0);
}

// Three states are kept apart: no error, failed without a message, and failed with a message.
// Callers who test hasMessage() alone don't notice the second.
TEST(DbError, KindsAndTexts)
{
    EXPECT_FALSE(DbError().isError());
    EXPECT_TRUE(DbError().text().isEmpty());
    EXPECT_TRUE(DbError::failed().isError());
    EXPECT_FALSE(DbError::failed().hasMessage());
    EXPECT_TRUE(DbError::failed().text().isEmpty());
    const DbError fehler(Res::IDS_JET_SPALTE_FEHLT, { u"a.mdb"_qs, u"Text"_qs, u"Sort"_qs });
    EXPECT_TRUE(fehler.hasMessage());
    EXPECT_EQ(fehler.text(),
        StringTable::format(Res::IDS_JET_SPALTE_FEHLT, { u"a.mdb"_qs, u"Text"_qs, u"Sort"_qs }));
    // A percent sign inside an argument must come through unchanged and not be taken for a place
    // marker of the format.
    EXPECT_EQ(DbError(Res::IDS_FORMAT_TEXT, { u"50% voll"_qs }).text(), u"50% voll"_qs);
}

} // namespace
