// Jet databases through the database access object: opening read-only, the rows turned
// into picture records, walks and searches, stored thumbnails, and every write refused
// with its message while the file stays as it was.

#include "core/db/BasisSearch.h"
#include "core/db/JetDatenbank.h"
#include "core/db/JetTabellen.h"
#include "core/db/RecordView.h"
#include "core/diag/MyWaitCursor.h"
#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/JetSpalten.h"
#include "tests/core/db/KuvoFixture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/JetRowCount.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QMap>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Sanitizers reserve terabytes of address space: an address-space limit cannot hold there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kJetUnterSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports its sanitizers through __has_feature. The query has an #if of its own because a
// compiler without this macro could not parse the call in a shared condition.
constexpr bool kJetUnterSanitizer = true;
#else
constexpr bool kJetUnterSanitizer = false;
#endif
#else
constexpr bool kJetUnterSanitizer = false;
#endif

using namespace kuvotest;

namespace {

using namespace jettest;

// Three pictures: 7 with additional data, a marker and three frames; 9 in a file outside
// the store without thumbnail; 12 plain.
std::unique_ptr<JetTabellenQuelle> beispielDatei(const QString&)
{
    // Builds a new source on each call and ignores the path, so what the file on disk holds does
    // not matter to tests that use it.
    auto f = std::make_unique<FakeDatei>();
    // Version 4 has to come out as DAO_36, although the info file written by jetOrdner says 35.
    f->version = 4;
    // The values of a row stand in the order of textSpalten(), and an empty QVariant is a NULL
    // column. Some are there for their edge case: the width 70000 does not fit into 16 bits, the
    // date 0.0 is not a date, and the row 9 has no option texts.
    f->tabellen[u"Text"_qs] = { textSpalten(),
        {
            { 7, u"Hafen"_qs, u"Kiel"_qs, u"Boot"_qs, u"Meer"_qs, u"Abend"_qs, QVariant(), 36526.5,
                QVariant(), 70000, 768, u"jpeg"_qs, u"K=1;"_qs, u"F=3;"_qs, u"Notiz"_qs, 4 },
            { 9, u"Wald"_qs, QVariant(), QVariant(), QVariant(), QVariant(), u"/bilder/wald.png"_qs, 0.0,
                QVariant(), 640, 480, u"png"_qs, QVariant(), QVariant(), QVariant(), QVariant() },
            { 12, u"Berg"_qs, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 40000.0, QVariant(),
                100, 50, u"jpg"_qs, u"K=0;"_qs, QVariant(), QVariant(), 0 },
        } };
    // The three keys cover the three results of ReadThumbnail: 7 can be read, 12 holds bytes that
    // are no image, and 9 has no row.
    f->tabellen[u"Thumbnail"_qs]
        = { thumbnailSpalten(), { { 7, rawThumbnail() }, { 12, QByteArray("kein Bild") } } };
    f->tabellen[u"Bitmap"_qs] = { bitmapSpalten(), {} };
    // Only picture 7 has a row here. The values 255, 0x105 and the 65536 inside the list are out
    // of the ordinary, to show what the conversion makes of them.
    f->tabellen[u"TextZusatz"_qs] = { zusatzSpalten(),
        { { 7, u"S-7"_qs, u"B-1"_qs, u"Anna"_qs, u"Scan"_qs, 38000.0, 1, 2, 3, 255, 0x105, 6,
            u"5,65536,7"_qs } } };
    return f;
}

// Tests compare this before and after an action to show that a file did not change. A file that
// cannot be opened gives an empty array, which no real SHA-256 value equals.
QByteArray pruefsumme(const QString& strDatei)
{
    QFile datei(strDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(datei.readAll(), QCryptographicHash::Sha256);
}

// The program's tables laid over the tables of the sample file "nwind.mdb", so that a
// real Jet file, damage and all, is read the whole way up through CKuvo: `Text` and
// `Thumbnail` are the table "Employees" (its columns of the same kind standing in for the
// program's), `Bitmap` is "Shippers".
class UmbenannteTabelle final : public JetZeilenQuelle
{
public:
    // Takes over the real table and the name map for it. Only the lookup of a column by name is
    // translated; the other calls work with the column number found that way and go straight to
    // the real table.
    UmbenannteTabelle(std::unique_ptr<JetZeilenQuelle> echt, QMap<QString, QString> namen)
        : m_echt(std::move(echt))
        , m_namen(std::move(namen))
    {
    }
    // A column without an entry in the map is reported as -1, even if the file has one of that
    // name. The map has to be keyed in lower case, as the name is lowered before the lookup.
    int Spalte(const QString& name) const override
    {
        const QString echt = m_namen.value(name.toLower());
        return echt.isEmpty() ? -1 : m_echt->Spalte(echt);
    }
    JetSpaltenArt Art(int spalte) const override { return m_echt->Art(spalte); }
    int SpaltenAnzahl() const override { return m_echt->SpaltenAnzahl(); }
    // Passed on as stored, with no check. The test with the damaged row count depends on the false
    // number getting through here.
    qint64 ZeilenAnzahl() const override { return m_echt->ZeilenAnzahl(); }
    void Anfang() override { m_echt->Anfang(); }
    bool Naechste() override { return m_echt->Naechste(); }
    bool Suche(int spalte, qint64 wert) override { return m_echt->Suche(spalte, wert); }
    bool IstNull(int spalte) const override { return m_echt->IstNull(spalte); }
    qint64 Ganzzahl(int spalte) const override { return m_echt->Ganzzahl(spalte); }
    COleDateTime Datum(int spalte) const override { return m_echt->Datum(spalte); }
    QString Text(int spalte) const override { return m_echt->Text(spalte); }
    QByteArray Blob(int spalte) const override { return m_echt->Blob(spalte); }
    // Has to be forwarded too, or damage found in the real file would never be reported to the
    // code above.
    bool Beschaedigt() const override { return m_echt->Beschaedigt(); }

private:
    std::unique_ptr<JetZeilenQuelle> m_echt;
    QMap<QString, QString> m_namen; // the program's column name (lower case) -> the file's
};

// Gives out the tables of the real file under the names the program asks for, each wrapped in an
// UmbenannteTabelle with its own column map. It owns the real source.
class UeberlagerteDatei final : public JetTabellenQuelle
{
public:
    explicit UeberlagerteDatei(std::unique_ptr<JetTabellenQuelle> echt)
        : m_echt(std::move(echt))
    {
    }
    int JetVersion() const override { return m_echt->JetVersion(); }
    // The name must be in the map and the real table must exist. "TextZusatz" is not in the map,
    // so this database has no additional data.
    bool HatTabelle(const QString& name) const override
    {
        return kTabellen.contains(name.toLower()) && m_echt->HatTabelle(kTabellen.value(name.toLower()));
    }
    std::unique_ptr<JetZeilenQuelle> Tabelle(const QString& name) override
    {
        auto echt = m_echt->Tabelle(kTabellen.value(name.toLower()));
        if (!echt)
            return nullptr;
        // The map has no columns for "bitmap", so that table exists but answers -1 for each column
        // name.
        return std::make_unique<UmbenannteTabelle>(std::move(echt), kSpalten.value(name.toLower()));
    }

private:
    inline static const QMap<QString, QString> kTabellen = { { u"text"_qs, u"Employees"_qs },
        { u"thumbnail"_qs, u"Employees"_qs }, { u"bitmap"_qs, u"Shippers"_qs } };
    // Outer and inner keys are in lower case because both lookups lower the name first. EmployeeID
    // serves twice in "text", as id and as picture height, and Photo supplies the stored
    // thumbnails.
    inline static const QMap<QString, QMap<QString, QString>> kSpalten = {
        { u"text"_qs,
            { { u"id"_qs, u"EmployeeID"_qs }, { u"beschreibung"_qs, u"LastName"_qs },
                { u"herkunft"_qs, u"FirstName"_qs }, { u"such1"_qs, u"Title"_qs },
                { u"such2"_qs, u"City"_qs }, { u"bemerkung"_qs, u"Country"_qs },
                { u"dateiname"_qs, u"Address"_qs }, { u"datum"_qs, u"BirthDate"_qs },
                { u"bildbreite"_qs, u"ReportsTo"_qs }, { u"bildhoehe"_qs, u"EmployeeID"_qs },
                { u"extention"_qs, u"Extension"_qs }, { u"option1"_qs, u"TitleOfCourtesy"_qs },
                { u"memo1"_qs, u"Notes"_qs } } },
        { u"thumbnail"_qs, { { u"id"_qs, u"EmployeeID"_qs }, { u"thumbnail"_qs, u"Photo"_qs } } },
    };
    std::unique_ptr<JetTabellenQuelle> m_echt;
};

// Has the signature of the jetRowSource setting, so it can be installed in place of beispielDatei.
// The reason for a failure is dropped here and the caller sees a null source.
std::unique_ptr<JetTabellenQuelle> nwindAlsBilddatenbank(const QString& strDatei)
{
    JetTabellen::Fehler fehler = JetTabellen::Fehler::Keiner;
    QString detail;
    auto echt = JetTabellen::MdbQuelle(strDatei, &fehler, &detail);
    if (!echt)
        return nullptr;
    return std::make_unique<UeberlagerteDatei>(std::move(echt));
}

// Runs CKuvo on Jet databases whose rows come from beispielDatei. A test that wants the real file
// format replaces jetRowSource again before it opens anything.
class KuvoJet : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([](CoreServices& s) {
            s.settings.progressInterval = 0;
            s.settings.jetRowSource = &beispielDatei;
        });
    }

    /// A folder holding "Korvinax.mdb" with `inhalt` and an info file naming it a Jet
    /// database; returns the folder.
    QString jetOrdner(const QString& strOrdner, const QByteArray& inhalt)
    {
        // The returned path ends in a slash, and the tests append "Korvinax.mdb" to it directly.
        // The file is written by its name relative to the temporary tree.
        const QString strPfad = ordner(strOrdner);
        m_tmp.write(strOrdner + u"/Korvinax.mdb"_qs, inhalt);
        DB_INFO info;
        info.m_strVerzeichnis = strPfad;
        info.m_strName = u"Alt"_qs;
        info.m_cDaoVersion = 35;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
        return strPfad;
    }
};

// Goes from the tables to a CBild without opening a database, so it needs no fixture.
TEST(KuvoJetZeile, RowBecomesAPictureRecord)
{
    JetTabellen tabellen;
    ASSERT_TRUE(tabellen.Open(beispielDatei(QString()), u"x.mdb"_qs));
    JetBildZeile zeile;
    ASSERT_TRUE(tabellen.ReadBild(7, zeile));

    CBild bild(CBild::Fuellen::AusDatensatz);
    // A flag that does not come from the row. It has to survive the conversion, while the flags
    // for marker and additional data are set anew.
    bild.m_nFlags = CBild::FLAG_SELECTED;
    CKuvo::JetZeileInBild(zeile, bild, u"DB3"_qs);
    EXPECT_EQ(bild.m_nKey, 7);
    // The index is the number of the text slot. Slot 5, the file name, is empty because the column
    // is NULL; slot 6 joins the two option columns to "K=1;F=3;"; slot 7 is the key passed in as
    // the last argument.
    const QStringList texte = { u"Hafen"_qs, u"Kiel"_qs, u"Boot"_qs, u"Meer"_qs, u"Abend"_qs, QString(),
        u"K=1;F=3;"_qs, u"DB3"_qs, u"Notiz"_qs, u"S-7"_qs, u"B-1"_qs, u"Anna"_qs, u"Scan"_qs };
    for (int slot = 0; slot < texte.size(); ++slot)
        EXPECT_EQ(bild.GetText(slot), texte[slot]) << "slot " << slot;
    EXPECT_EQ(bild.m_Datum.m_dt, 36526.5);
    // The width is capped and not cut to its low bits: 70000 gives 65535, where dropping the upper
    // bits would give 4464.
    EXPECT_EQ(bild.GetBildSize(), QSize(65535, 768)); // held in 16 bits
    EXPECT_EQ(bild.GetExtention(), u"jpeg"_qs);
    EXPECT_EQ(bild.m_nSort, 4);
    // Taken from "F=3;" in the second option column. A row without it, like picture 9 below,
    // counts as one frame.
    EXPECT_EQ(bild.m_nFrames, 3);
    EXPECT_EQ(bild.m_nFlags, CBild::FLAG_SELECTED | CBild::FLAG_MARKED | CBild::FLAG_ZUSATZDATEN);
    EXPECT_EQ(bild.m_ErfDatum.m_dt, 38000.0);
    // The stored 255 gives 0 for m_nBewertung, and 0x105 (261) gives 5 for m_nFotograf, its low
    // byte. The other four come through unchanged.
    EXPECT_EQ((std::vector<int> { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung,
                  bild.m_nFotograf, bild.m_nRechte }),
        (std::vector<int> { 1, 2, 3, 0, 5, 6 }));
    // Made from "5,65536,7". 65536 does not fit into 16 bits and is left out, instead of turning
    // into 0.
    EXPECT_EQ(bild.m_Thesaurus, (QList<quint16> { 5, 7 }));

    // The same record reused for a row without additional data keeps nothing of them.
    ASSERT_TRUE(tabellen.ReadBild(9, zeile));
    // Picture 9 has no row with additional data, so each of those fields must be emptied by the
    // conversion itself. Otherwise the signature and Thesaurus of picture 7 would appear under
    // picture 9. Only FLAG_SELECTED stays.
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
    // Counts through the static function with the folder alone, independent of the database that
    // is open.
    EXPECT_EQ(CKuvo::ZaehleRecords(strPfad, false), 3);

    CBildArray liste;
    // The second argument is the key of the picture to be selected, so only the middle entry
    // carries FLAG_SELECTED.
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 9));
    ASSERT_EQ(liste.GetSize(), 3);
    EXPECT_EQ(liste.GetAt(0)->GetText(CBild::TEXT_BESCHREIBUNG), u"Hafen"_qs);
    EXPECT_TRUE(liste.GetAt(0)->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    EXPECT_TRUE(liste.GetAt(1)->m_nFlags & CBild::FLAG_SELECTED);
    EXPECT_FALSE(liste.GetAt(2)->m_nFlags & CBild::FLAG_SELECTED);
    liste.DeleteAll(true);

    QStringList pfade;
    // The lambda captures nothing, so that it can serve as a plain function pointer; the list to
    // fill travels through pUser.
    ASSERT_TRUE(m_kuvo.ReadAllEntry(
        [](int*, QString* pstrPfad, qint64 nKey, void* pUser) {
            static_cast<QStringList*>(pUser)->append(QString::number(nKey) + u'=' + *pstrPfad);
        },
        &pfade));
    // A picture in the store gets its path from its key and its extension: 7 with "jpeg" becomes
    // "0000/0007.jpeg" below the folder. Picture 9 names a file of its own, and that path is used
    // as it stands.
    EXPECT_EQ(pfade,
        (QStringList { u"7="_qs + strPfad + u"0000/0007.jpeg"_qs, u"9=/bilder/wald.png"_qs,
            u"12="_qs + strPfad + u"0000/0012.jpg"_qs }));

    AlleTreffer suche;
    suche.m_nSearchScope = SEARCH_AKTUELLE_DB;
    CMyWaitCursor warten;
    EXPECT_TRUE(m_kuvo.Search(suche, warten));
    ASSERT_EQ(suche.bilder.size(), 3u);
    EXPECT_EQ(suche.bilder[2]->GetText(CBild::TEXT_BESCHREIBUNG), u"Berg"_qs);

    auto pBild = m_kuvo.ReadBild(QString(), 12);
    // Keys have gaps, as 8 and 10 do not exist. A missing key gives a null pointer or false and no
    // message.
    ASSERT_TRUE(pBild);
    EXPECT_EQ(pBild->GetBildSize(), QSize(100, 50));
    EXPECT_FALSE(m_kuvo.ReadBild(QString(), 8));
    EXPECT_TRUE(m_kuvo.Seek(9));
    EXPECT_FALSE(m_kuvo.Seek(10));

    QImage thumbnail;
    // Key 12 has a row in the thumbnail table, but its bytes are no image. That is told apart from
    // having no row, and neither case may show a message.
    EXPECT_EQ(m_kuvo.ReadThumbnail(*pBild, thumbnail), IBildDokument::ThumbnailStatus::Beschaedigt);
    // The thumbnail is looked up by the key in the record, so changing m_nKey is enough to ask for
    // another picture.
    pBild->m_nKey = 7;
    EXPECT_EQ(m_kuvo.ReadThumbnail(*pBild, thumbnail), IBildDokument::ThumbnailStatus::Gelesen);
    EXPECT_EQ(thumbnail.size(), QSize(8, 6));
    pBild->m_nKey = 9;
    EXPECT_EQ(m_kuvo.ReadThumbnail(*pBild, thumbnail), IBildDokument::ThumbnailStatus::Fehlt);
    EXPECT_TRUE(m_kuvo.ExistsThumbnail(7));
    EXPECT_FALSE(m_kuvo.ExistsThumbnail(9));
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

// A search may test a record through a light RecordView before the CBild is built. The test checks
// that this shortcut finds the right pictures and still delivers them complete.
TEST_F(KuvoJet, APretestingSearchGetsExactlyTheAcceptedRecords)
{
    ASSERT_TRUE(m_kuvo.OpenExtern(jetOrdner(u"jet"_qs, "egal"), false));
    // treffer holds the keys whose test returns true, in table order. zusatz is handed to the
    // search along with the test; here it is true for the tests that read the signature or the
    // Thesaurus.
    struct Fall
    {
        const char* name;
        std::function<bool(const RecordView&)> test;
        bool zusatz;
        QList<qint64> treffer;
    };
    const Fall faelle[] = {
        { "Signatur", [](const RecordView& r) { return r.text(CBild::TEXT_SIGNATUR) == u"S-7"_qs; }, true,
            { 7 } },
        { "Thesaurus",
            [](const RecordView& r) {
                return r.thesaurus() == QList<quint16> { 5, 7 };
            },
            true, { 7 } },
        { "Beschreibung",
            [](const RecordView& r) { return r.text(CBild::TEXT_BESCHREIBUNG).startsWith(u'B'); }, false,
            { 12 } },
        { "Datei und Groesse",
            [](const RecordView& r) {
                // Picture 9 matches by its file name and 7 by its size. The size is compared with
                // 65535, so the view must already show the capped width and not the stored 70000.
                return !r.text(CBild::TEXT_DATEINAME).isEmpty() || r.bildSize() == QSize(65535, 768);
            },
            true, { 7, 9 } },
        { "keine", [](const RecordView&) { return false; }, true, {} },
    };
    CMyWaitCursor warten;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        VortestSuche suche;
        suche.test = f.test;
        suche.zusatz = f.zusatz;
        EXPECT_TRUE(m_kuvo.Search(suche, warten));
        // Rejected records must have been shown to the test as well, each once and in the order of
        // the table.
        EXPECT_EQ(suche.gesehen, (QList<qint64> { 7, 9, 12 }));
        QList<qint64> keys;
        for (const auto& p : suche.bilder) {
            keys.append(p->m_nKey);
            // The whole record, as reading it alone gives it.
            const auto pGanz = m_kuvo.ReadBild(QString(), p->m_nKey);
            ASSERT_TRUE(pGanz);
            for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
                EXPECT_EQ(p->GetText(slot), pGanz->GetText(slot)) << "slot " << slot;
            // Compared with the record read alone, so FLAG_ZUSATZDATEN and the Thesaurus have to
            // be there even though the match was decided on the view.
            EXPECT_EQ(p->m_nFlags, pGanz->m_nFlags);
            EXPECT_EQ(p->m_Thesaurus, pGanz->m_Thesaurus);
        }
        EXPECT_EQ(keys, f.treffer);
    }
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
    EXPECT_TRUE(m_fake.fehlerListe.isEmpty());
}

TEST_F(KuvoJet, EveryWriteIsRefusedWithItsMessageAndTheFileStays)
{
    // The content is mere filling. The rows come from beispielDatei, and the file is there to have
    // a checksum that must not change.
    const QString strPfad = jetOrdner(u"jet"_qs, QByteArray(4096, '\x5a'));
    const QString strDatei = strPfad + u"Korvinax.mdb"_qs;
    // Two of the writes below go by the registered key, so here the database is registered and
    // opened as the default one instead of by its folder.
    const QString strKey = registrieren(u"jet"_qs, u"Alt"_qs, false, u"0"_qs, u"35"_qs);
    CKuvoIni::SetDefaultDB(strKey);
    ASSERT_TRUE(m_kuvo.Open());
    const QByteArray vorher = pruefsumme(strDatei);
    // The listing catches an extra file in the folder, such as a lock or a backup, which the
    // checksum of the database would not show.
    const QStringList dateienVorher = QDir(strPfad).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString nurLesen = u"1:"_qs + StringTable::format(Res::IDS_JET_NUR_LESEN, { strDatei });

    auto pBild = m_kuvo.ReadBild(QString(), 7);
    ASSERT_TRUE(pBild);
    // A proper image, so that the refusal of WriteThumbnail cannot be put down to an empty one.
    QImage thumbnail(4, 4, QImage::Format_ARGB32);
    thumbnail.fill(Qt::red);

    // The calls return different types, so each is wrapped to give true for success. AddBild
    // returns a key, where 0 means that nothing was added.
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
        // Cleared for each call, so the comparison demands exactly one message per refused write,
        // neither none nor two.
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
    // The folder is made first, so a missing folder cannot be the cause of the refusal. It must
    // still be empty afterwards, without a half-made database or info file.
    ASSERT_TRUE(QDir().mkpath(strNeu));
    m_fake.meldungen.clear();
    EXPECT_FALSE(CKuvo::CreateDatenbank(strNeu + u"Korvinax.mdb"_qs, 36, u"Neu"_qs, true, QString(), false));
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_qs + StringTable::load(Res::IDS_JET_NICHT_ANLEGEN) });
    EXPECT_TRUE(QDir(strNeu).isEmpty());

    EXPECT_EQ(pruefsumme(strDatei), vorher);
    EXPECT_EQ(QDir(strPfad).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), dateienVorher);
    // The refused writes must not have closed the database or changed the number of records.
    EXPECT_TRUE(m_kuvo.IsOpen());
    EXPECT_EQ(m_kuvo.GetAnzahl(), 3);
}

TEST_F(KuvoJet, JetFilesWithoutThePictureTablesAreRefused)
{
    const QString strFixtures = testpaths::fixturesDir() + QStringLiteral("/jet");
    KORVINAX_REQUIRE_SAMPLE(strFixtures);
    changeServices([](CoreServices& s) { s.settings.jetRowSource = nullptr; }); // the files themselves
    for (const char* pszName : { "nwind.mdb", "DateTestDatabase.mdb" }) {
        QFile quelle(strFixtures + u'/' + QLatin1String(pszName));
        ASSERT_TRUE(quelle.open(QIODevice::ReadOnly)) << pszName;
        const QString strOrdner = QString::fromLatin1(pszName).section(u'.', 0, 0);
        // Works on a copy in a folder named after the sample, "nwind" or "DateTestDatabase". The
        // sample files are only read.
        const QString strPfad = jetOrdner(strOrdner, quelle.readAll());
        const QString strDatei = strPfad + u"Korvinax.mdb"_qs;
        const QByteArray vorher = pruefsumme(strDatei);

        m_fake.meldungen.clear();
        EXPECT_FALSE(m_kuvo.OpenExtern(strPfad, false)) << pszName;
        EXPECT_FALSE(m_kuvo.IsOpen());
        // The message names "Text" as the missing table. It has to be both shown and kept for
        // GetFehler.
        const QString strMeldung = StringTable::format(Res::IDS_JET_TABELLE_FEHLT, { strDatei, u"Text"_qs });
        EXPECT_EQ(m_kuvo.GetFehler(), strMeldung) << pszName;
        EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_qs + strMeldung }) << pszName;
        // -1 says that the records could not be counted, as distinct from 0 for an empty database.
        EXPECT_EQ(CKuvo::ZaehleRecords(strPfad, false), -1);
        EXPECT_EQ(pruefsumme(strDatei), vorher);
    }
}

// One changed byte in the row count of a table definition made ReadAll reserve room for
// two thousand million pictures and end the program with std::bad_alloc. The file is read
// in a child process under a 4 GB address-space limit (not under sanitizers, which reserve
// far more address space of their own): it must list what the file holds and say that the
// file is damaged.
TEST_F(KuvoJet, ADamagedRowCountDoesNotMakeReadAllReserveGigabytes)
{
    const QString strFixtures = testpaths::fixturesDir() + QStringLiteral("/jet");
    KORVINAX_REQUIRE_SAMPLE(strFixtures + u"/nwind.mdb"_qs);
    // The real reader and the real file are needed here, because the row count sits in the pages
    // of the file and beispielDatei has none.
    changeServices([](CoreServices& s) { s.settings.jetRowSource = &nwindAlsBilddatenbank; });
    const QByteArray heil = TempTree::read(strFixtures + u"/nwind.mdb"_qs);
    const quint32 nSeite = jetschaden::definitionPage(strFixtures + u"/nwind.mdb"_qs, u"Employees"_qs);
    ASSERT_GT(nSeite, 2u);
    // Makes sure that the place about to be changed really holds the count. If it did not, the
    // test would damage something else and prove nothing.
    ASSERT_EQ(jetschaden::storedRowCount(heil, nSeite, 3), 9u);

    // What the intact file lists.
    const QString strHeil = jetOrdner(u"heil"_qs, heil);
    ASSERT_TRUE(m_kuvo.OpenExtern(strHeil, false)) << qPrintable(m_kuvo.GetFehler());
    CBildArray liste;
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
    QStringList erwartet;
    for (const CBild* p : liste)
        erwartet.append(QString::number(p->m_nKey) + u' ' + p->GetText(CBild::TEXT_BESCHREIBUNG));
    liste.DeleteAll(true);
    // The child process opens the damaged file with this same object, so the intact one is closed
    // first.
    m_kuvo.Close();
    ASSERT_EQ(erwartet.size(), 9);
    // The intact file must list its nine pictures without a message; only then does the message
    // for the damaged copy say something about the damage.
    ASSERT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u'\n'));

    QByteArray kaputt = heil;
    // The lower bytes still say 9, but the whole number is now 2130706441. Room reserved for that
    // many pictures would go far beyond the limit set below.
    jetschaden::setStoredRowCount(kaputt, nSeite, 3, 0x7F000009); // the top byte changed
    const QString strPfad = jetOrdner(u"kaputt"_qs, kaputt);
    // An upper bound taken from the file size, with pages of 2048 bytes: a file of 1 MiB would
    // have 512 pages and thus at most 131072 rows.
    const qint64 nHoechstens = kaputt.size() / 2048 * 256; // 256 rows per page at most

    const QChar kTrenner(0x1E); // between the parts of the child's report (messages hold line breaks)
    int rohr[2];
    // The pipe is made before the fork so that both processes have its ends. Each then closes the
    // end it does not use.
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(rohr[0]);
        if (!kJetUnterSanitizer) {
            // 4 GB as soft and hard limit. The cast comes before the shift because 4 << 30 does
            // not fit into an int. Set in the child, the limit does not touch the rest of the test
            // run.
            const rlimit grenze { rlim_t(4) << 30, rlim_t(4) << 30 };
            ::setrlimit(RLIMIT_AS, &grenze);
        }
        // The child never returns into the test program: it ends here whatever happens.
        int nEnde = 2; // an exception (std::bad_alloc) ended the reading
        // A std::bad_alloc from the reading is caught here and leaves nEnde at 2. Passed on, it
        // would run through the test framework in the copied process.
        try {
            QStringList gelesen;
            CBildArray kinderListe;
            const bool bOffen = m_kuvo.OpenExtern(strPfad, false);
            const bool bGelesen = bOffen && m_kuvo.ReadAll(kinderListe, 0);
            for (const CBild* p : kinderListe)
                gelesen.append(QString::number(p->m_nKey) + u' ' + p->GetText(CBild::TEXT_BESCHREIBUNG));
            // Five parts in a fixed order: opened, read, count, pictures, messages. The child
            // inherits m_fake from the parent, whose message list was checked to be empty before
            // the fork, so the messages are its own.
            const QString bericht = QStringList { QString::number(bOffen), QString::number(bGelesen),
                QString::number(m_kuvo.GetAnzahl()), gelesen.join(u'|'), m_fake.meldungen.join(u'|') }
                                        .join(kTrenner);
            const QByteArray bytes = bericht.toUtf8();
            // A report written only in part counts as none and ends the child with 3.
            const bool bGeschrieben
                = ::write(rohr[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
            nEnde = bGeschrieben ? 0 : 3;
        } catch (...) {
        }
        ::_exit(nEnde);
    }
    ::close(rohr[1]);
    QByteArray antwort;
    char puffer[4096];
    // Reads until the write end is closed on both sides; had the parent kept its own open, read
    // would never return 0. The pipe is emptied before waitpid, since a child with a long report
    // could otherwise block on a full pipe while the parent waits for it.
    for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;)
        antwort.append(puffer, n);
    ::close(rohr[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status, so this is asked before WEXITSTATUS is used.
    ASSERT_TRUE(WIFEXITED(status)) << "the reading process died of signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: the reading threw (out of memory), 3: no report";

    const QStringList teile = QString::fromUtf8(antwort).split(kTrenner);
    // Ends the test here if a part is missing, because the checks below use the indexes up to 4.
    ASSERT_EQ(teile.size(), 5) << antwort.constData();
    EXPECT_EQ(teile[0], u"1"_qs); // opened
    EXPECT_EQ(teile[1], u"1"_qs); // read
    // The exact number is left open. What counts is that the count no longer follows the false
    // value but stays within what a file of this size can hold.
    EXPECT_LE(teile[2].toLongLong(), nHoechstens);
    EXPECT_EQ(teile[3].split(u'|'), erwartet); // every picture the file holds
    // The damage is told with the number of pictures read.
    EXPECT_EQ(teile[4],
        u"1:"_qs + StringTable::format(Res::IDS_JET_TEILWEISE, { strPfad + u"Korvinax.mdb"_qs }) + u"\n\n"_qs
            + StringTable::format(Res::IDS_EINTRAEGE_GELESEN, { int(erwartet.size()) }));
}

} // namespace
