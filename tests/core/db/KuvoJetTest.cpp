// Jet databases through the database access object: opening read-only, the rows turned
// into picture records, walks and searches, stored thumbnails, and every write refused
// with its message while the file stays as it was.

#include "core/db/BasisSearch.h"
#include "core/db/JetDatenbank.h"
#include "core/db/JetTabellen.h"
#include "core/diag/MyWaitCursor.h"
#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/JetSpalten.h"
#include "tests/core/db/KuvoFixture.h"
#include "tests/support/Fixtures.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QMap>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <functional>
#include <vector>

using namespace kuvotest;

namespace {

using namespace jettest;

// Three pictures: 7 with additional data, a marker and three frames; 9 in a file outside
// the store without thumbnail; 12 plain.
std::unique_ptr<JetTabellenQuelle> beispielDatei(const QString&)
{
    auto f = std::make_unique<FakeDatei>();
    f->version = 4;
    f->tabellen[u"Text"_qs] = { textSpalten(),
        {
            { 7, u"Hafen"_qs, u"Kiel"_qs, u"Boot"_qs, u"Meer"_qs, u"Abend"_qs, QVariant(), 36526.5,
                QVariant(), 70000, 768, u"jpeg"_qs, u"K=1;"_qs, u"F=3;"_qs, u"Notiz"_qs, 4 },
            { 9, u"Wald"_qs, QVariant(), QVariant(), QVariant(), QVariant(), u"/bilder/wald.png"_qs, 0.0,
                QVariant(), 640, 480, u"png"_qs, QVariant(), QVariant(), QVariant(), QVariant() },
            { 12, u"Berg"_qs, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 40000.0, QVariant(),
                100, 50, u"jpg"_qs, u"K=0;"_qs, QVariant(), QVariant(), 0 },
        } };
    f->tabellen[u"Thumbnail"_qs]
        = { thumbnailSpalten(), { { 7, rawThumbnail() }, { 12, QByteArray("kein Bild") } } };
    f->tabellen[u"Bitmap"_qs] = { bitmapSpalten(), {} };
    f->tabellen[u"TextZusatz"_qs] = { zusatzSpalten(),
        { { 7, u"S-7"_qs, u"B-1"_qs, u"Anna"_qs, u"Scan"_qs, 38000.0, 1, 2, 3, 255, 0x105, 6,
            u"5,65536,7"_qs } } };
    return f;
}

QByteArray pruefsumme(const QString& strDatei)
{
    QFile datei(strDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(datei.readAll(), QCryptographicHash::Sha256);
}

class FakeSuche : public CBasisSearch
{
public:
    bool AddRecordIfMatch(CBild* pBild) override
    {
        bilder.emplace_back(pBild);
        return true;
    }
    bool MatchPicture(const CBild&) override { return true; }
    std::vector<std::unique_ptr<CBild>> bilder;
};

class KuvoJet : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([](CoreServices& s) {
            s.progressInterval = 0;
            s.jetRowSource = &beispielDatei;
        });
    }

    /// A folder holding "Korvinax.mdb" with `inhalt` and an info file naming it a Jet
    /// database; returns the folder.
    QString jetOrdner(const QString& strOrdner, const QByteArray& inhalt)
    {
        const QString strPfad = ordner(strOrdner);
        m_tmp.write(strOrdner + u"/Korvinax.mdb"_qs, inhalt);
        DB_INFO info;
        info.m_strVerzeichnis = strPfad;
        info.m_strName = u"Alt"_qs;
        info.m_cDaoVersion = 35;
        EXPECT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
        return strPfad;
    }
};

TEST(KuvoJetZeile, RowBecomesAPictureRecord)
{
    JetTabellen tabellen;
    ASSERT_TRUE(tabellen.Open(beispielDatei(QString()), u"x.mdb"_qs));
    JetBildZeile zeile;
    ASSERT_TRUE(tabellen.ReadBild(7, zeile));

    CBild bild(CBild::Fuellen::AusDatensatz);
    bild.m_nFlags = CBild::FLAG_SELECTED;
    CKuvo::JetZeileInBild(zeile, bild, u"DB3"_qs);
    EXPECT_EQ(bild.m_nKey, 7);
    const QStringList texte = { u"Hafen"_qs, u"Kiel"_qs, u"Boot"_qs, u"Meer"_qs, u"Abend"_qs, QString(),
        u"K=1;F=3;"_qs, u"DB3"_qs, u"Notiz"_qs, u"S-7"_qs, u"B-1"_qs, u"Anna"_qs, u"Scan"_qs };
    for (int slot = 0; slot < texte.size(); ++slot)
        EXPECT_EQ(bild.GetText(slot), texte[slot]) << "slot " << slot;
    EXPECT_EQ(bild.m_Datum.m_dt, 36526.5);
    EXPECT_EQ(bild.GetBildSize(), QSize(65535, 768)); // held in 16 bits
    EXPECT_EQ(bild.GetExtention(), u"jpeg"_qs);
    EXPECT_EQ(bild.m_nSort, 4);
    EXPECT_EQ(bild.m_nFrames, 3);
    EXPECT_EQ(bild.m_nFlags, CBild::FLAG_SELECTED | CBild::FLAG_MARKED | CBild::FLAG_ZUSATZDATEN);
    EXPECT_EQ(bild.m_ErfDatum.m_dt, 38000.0);
    EXPECT_EQ((std::vector<int> { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung,
                  bild.m_nFotograf, bild.m_nRechte }),
        (std::vector<int> { 1, 2, 3, 0, 5, 6 }));
    EXPECT_EQ(bild.m_Thesaurus, (QList<quint16> { 5, 7 }));

    // The same record reused for a row without additional data keeps nothing of them.
    ASSERT_TRUE(tabellen.ReadBild(9, zeile));
    CKuvo::JetZeileInBild(zeile, bild, QString());
    EXPECT_EQ(bild.GetText(CBild::TEXT_DATEINAME), u"/bilder/wald.png"_qs);
    EXPECT_TRUE(bild.GetText(CBild::TEXT_SIGNATUR).isEmpty());
    EXPECT_TRUE(bild.GetText(CBild::TEXT_DBKEY).isEmpty());
    EXPECT_TRUE(bild.m_Datum.isNull()); // a stored 0 is no date
    EXPECT_TRUE(bild.m_ErfDatum.isNull());
    EXPECT_EQ(bild.m_nFrames, 1);
    EXPECT_EQ(bild.m_nFlags, CBild::FLAG_SELECTED);
    EXPECT_EQ(bild.m_nBewertung, 0);
    EXPECT_TRUE(bild.m_Thesaurus.isEmpty());
}

TEST_F(KuvoJet, OpensReadOnlyAndReadsEveryWay)
{
    const QString strPfad = jetOrdner(u"jet"_qs, "egal");
    ASSERT_TRUE(m_kuvo.OpenExtern(strPfad, false));
    EXPECT_TRUE(m_kuvo.IsOpen());
    EXPECT_FALSE(m_kuvo.IsSQLite());
    EXPECT_TRUE(m_kuvo.IsReadOnly());
    EXPECT_GE(m_dokument.statusAnzeigen, 1); // the panes learn the read-only state
    EXPECT_EQ(CKuvo::GetDaoVersion(), CKuvo::DAO_36); // the file's own version
    EXPECT_EQ(m_kuvo.GetAnzahl(), 3);
    EXPECT_EQ(CKuvo::ZaehleRecords(strPfad, false), 3);

    CBildArray liste;
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 9));
    ASSERT_EQ(liste.GetSize(), 3);
    EXPECT_EQ(liste.GetAt(0)->GetText(CBild::TEXT_BESCHREIBUNG), u"Hafen"_qs);
    EXPECT_TRUE(liste.GetAt(0)->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    EXPECT_TRUE(liste.GetAt(1)->m_nFlags & CBild::FLAG_SELECTED);
    EXPECT_FALSE(liste.GetAt(2)->m_nFlags & CBild::FLAG_SELECTED);
    liste.DeleteAll(true);

    QStringList pfade;
    ASSERT_TRUE(m_kuvo.ReadAllEntry(
        [](int*, QString* pstrPfad, qint64 nKey, void* pUser) {
            static_cast<QStringList*>(pUser)->append(QString::number(nKey) + u'=' + *pstrPfad);
        },
        &pfade));
    EXPECT_EQ(pfade,
        (QStringList { u"7="_qs + strPfad + u"0000/0007.jpeg"_qs, u"9=/bilder/wald.png"_qs,
            u"12="_qs + strPfad + u"0000/0012.jpg"_qs }));

    FakeSuche suche;
    suche.m_nSearchScope = SEARCH_AKTUELLE_DB;
    CMyWaitCursor warten;
    EXPECT_TRUE(m_kuvo.Search(suche, warten));
    ASSERT_EQ(suche.bilder.size(), 3u);
    EXPECT_EQ(suche.bilder[2]->GetText(CBild::TEXT_BESCHREIBUNG), u"Berg"_qs);

    auto pBild = m_kuvo.ReadBild(QString(), 12);
    ASSERT_TRUE(pBild);
    EXPECT_EQ(pBild->GetBildSize(), QSize(100, 50));
    EXPECT_FALSE(m_kuvo.ReadBild(QString(), 8));
    EXPECT_TRUE(m_kuvo.Seek(9));
    EXPECT_FALSE(m_kuvo.Seek(10));

    QImage thumbnail;
    EXPECT_EQ(m_kuvo.ReadThumbnail(*pBild, thumbnail), IBildDokument::ThumbnailStatus::Beschaedigt);
    pBild->m_nKey = 7;
    EXPECT_EQ(m_kuvo.ReadThumbnail(*pBild, thumbnail), IBildDokument::ThumbnailStatus::Gelesen);
    EXPECT_EQ(thumbnail.size(), QSize(8, 6));
    pBild->m_nKey = 9;
    EXPECT_EQ(m_kuvo.ReadThumbnail(*pBild, thumbnail), IBildDokument::ThumbnailStatus::Fehlt);
    EXPECT_TRUE(m_kuvo.ExistsThumbnail(7));
    EXPECT_FALSE(m_kuvo.ExistsThumbnail(9));
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(KuvoJet, EveryWriteIsRefusedWithItsMessageAndTheFileStays)
{
    const QString strPfad = jetOrdner(u"jet"_qs, QByteArray(4096, '\x5a'));
    const QString strDatei = strPfad + u"Korvinax.mdb"_qs;
    const QString strKey = registrieren(u"jet"_qs, u"Alt"_qs, false, u"0"_qs, u"35"_qs);
    CKuvoIni::SetDefaultDB(strKey);
    ASSERT_TRUE(m_kuvo.Open());
    const QByteArray vorher = pruefsumme(strDatei);
    const QStringList dateienVorher = QDir(strPfad).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString nurLesen = u"1:"_qs + StringTable::format(Res::IDS_JET_NUR_LESEN, { strDatei });

    auto pBild = m_kuvo.ReadBild(QString(), 7);
    ASSERT_TRUE(pBild);
    QImage thumbnail(4, 4, QImage::Format_ARGB32);
    thumbnail.fill(Qt::red);

    const std::vector<std::pair<const char*, std::function<bool()>>> schreiben = {
        { "AddBild", [&] { return m_kuvo.AddBild(*pBild) != 0; } },
        { "UpdateBild", [&] { return m_kuvo.UpdateBild(*pBild); } },
        { "RestoreTexte", [&] { return m_kuvo.RestoreTexte(*pBild); } },
        { "UpdateBildSize", [&] { return m_kuvo.UpdateBildSize(*pBild); } },
        { "DeleteBild", [&] { return m_kuvo.DeleteBild(*pBild); } },
        { "DeleteBild(Key)", [&] { return m_kuvo.DeleteBild(7, strKey); } },
        { "DeleteDatenbankFiles", [&] { return m_kuvo.DeleteDatenbankFiles(strKey); } },
    };
    for (const auto& [name, schreibe] : schreiben) {
        m_fake.meldungen.clear();
        EXPECT_FALSE(schreibe()) << name;
        EXPECT_EQ(m_fake.meldungen, QStringList { nurLesen }) << name;
    }
    // Thumbnails of a Jet database are never written; the callers show nothing here.
    EXPECT_FALSE(m_kuvo.WriteThumbnail(*pBild, thumbnail));

    m_fake.meldungen.clear();
    EXPECT_FALSE(m_kuvo.RepairAndCompact());
    EXPECT_EQ(
        m_fake.meldungen, QStringList { u"1:"_qs + StringTable::load(Res::IDS_JET_NICHT_KOMPRIMIEREN) });

    // A new database is SQLite only.
    const QString strNeu = ordner(u"neu"_qs);
    ASSERT_TRUE(QDir().mkpath(strNeu));
    m_fake.meldungen.clear();
    EXPECT_FALSE(CKuvo::CreateDatenbank(strNeu + u"Korvinax.mdb"_qs, 36, u"Neu"_qs, true, QString(), false));
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_qs + StringTable::load(Res::IDS_JET_NICHT_ANLEGEN) });
    EXPECT_TRUE(QDir(strNeu).isEmpty());

    EXPECT_EQ(pruefsumme(strDatei), vorher);
    EXPECT_EQ(QDir(strPfad).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), dateienVorher);
    EXPECT_TRUE(m_kuvo.IsOpen());
    EXPECT_EQ(m_kuvo.GetAnzahl(), 3);
}

TEST_F(KuvoJet, JetFilesWithoutThePictureTablesAreRefused)
{
    const QString strFixtures = QStringLiteral(KORVINAX_FIXTURES_DIR "/jet");
    KORVINAX_REQUIRE_SAMPLE(strFixtures);
    changeServices([](CoreServices& s) { s.jetRowSource = nullptr; }); // the files themselves
    for (const char* pszName : { "nwind.mdb", "DateTestDatabase.mdb" }) {
        QFile quelle(strFixtures + u'/' + QLatin1String(pszName));
        ASSERT_TRUE(quelle.open(QIODevice::ReadOnly)) << pszName;
        const QString strOrdner = QString::fromLatin1(pszName).section(u'.', 0, 0);
        const QString strPfad = jetOrdner(strOrdner, quelle.readAll());
        const QString strDatei = strPfad + u"Korvinax.mdb"_qs;
        const QByteArray vorher = pruefsumme(strDatei);

        m_fake.meldungen.clear();
        EXPECT_FALSE(m_kuvo.OpenExtern(strPfad, false)) << pszName;
        EXPECT_FALSE(m_kuvo.IsOpen());
        const QString strMeldung = StringTable::format(Res::IDS_JET_TABELLE_FEHLT, { strDatei, u"Text"_qs });
        EXPECT_EQ(m_kuvo.GetFehler(), strMeldung) << pszName;
        EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_qs + strMeldung }) << pszName;
        EXPECT_EQ(CKuvo::ZaehleRecords(strPfad, false), -1);
        EXPECT_EQ(pruefsumme(strDatei), vorher);
    }
}

} // namespace
