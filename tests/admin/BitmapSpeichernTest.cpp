// Storing a bitmap as a new picture (scanner, paste, capture): with a database that keeps
// copies, one that links, none at all, and a store file that cannot be written, which must
// not leave its record behind. Batches of pictures made ready on a worker: one commit for
// them all, shown only once committed, and nothing left behind when the commit cannot happen.

#include "admin/BitmapSpeichern.h"
#include "admin/AdminIds.h"
#include "resources/StringTable.h"
#include "tests/admin/ImportFixture.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtTest/QTest>

using namespace importtest;

namespace {

class BitmapSpeichernTest : public ImportFixture
{
protected:
    /// The environment with a save dialog answering `antwort` (the picture is written there
    /// when not empty) and recording hints and the full-screen box.
    BitmapUmgebung umgebung(const QString& antwort, bool einzel = false)
    {
        BitmapUmgebung u;
        u.speichernUnter = [this, antwort](CBild& bild) {
            ++dialoge;
            if (antwort.isEmpty() || !bild.SaveBitmap(antwort, false, 90))
                return QString();
            return antwort;
        };
        u.einzelbild = [einzel] { return einzel; };
        u.hinweis = [this](int hint, CBild*) { protokoll.append(QStringLiteral("hint %1").arg(hint)); };
        u.istVollbild = [this] { return vollbild; };
        u.setzeVollbild = [this](bool an) {
            vollbild = an;
            protokoll.append(an ? QStringLiteral("voll an") : QStringLiteral("voll aus"));
        };
        u.auswahlAnsEnde = [this] { protokoll.append(QStringLiteral("ans Ende")); };
        return u;
    }

    int dialoge = 0;
    bool vollbild = false;
    QStringList protokoll;
};

TEST_F(BitmapSpeichernTest, CopyDatabaseStoresRecordAndFileAndShowsThePicture)
{
    oeffnen(true);
    CBitmapSpeichern speichern(m_kuvo, m_liste, umgebung(QString()));
    CBild* p = speichern.FromHBITMAP(Muster({ 90, 60 }, 1), QStringLiteral("Bild ist vom Scanner"), -2);
    ASSERT_TRUE(p);
    EXPECT_EQ(dialoge, 0);
    EXPECT_EQ(p->GetExtention(), QStringLiteral("jpg"));
    EXPECT_EQ(QImage(m_kuvo.GetBildPath(QString(), p->m_nKey, u"jpg"_qs)).size(), QSize(90, 60));
    EXPECT_EQ(m_liste.GetSize(), 1);
    EXPECT_EQ(protokoll, (QStringList { u"hint 11"_qs, u"ans Ende"_qs }));
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 1u);
    EXPECT_EQ(gelesen[0]->GetText(CBild::TEXT_HERKUNFT), QStringLiteral("Bild ist vom Scanner"));
}

TEST_F(BitmapSpeichernTest, SinglePictureViewShowsItInTheMainWindowNotFullScreen)
{
    oeffnen(true);
    vollbild = true;
    CBitmapSpeichern speichern(m_kuvo, m_liste, umgebung(QString(), true));
    ASSERT_TRUE(speichern.FromHBITMAP(Muster({ 30, 20 }, 2), u"x"_qs, 80, u"bmp"_qs));
    EXPECT_EQ(protokoll, (QStringList { u"voll aus"_qs, u"hint 10"_qs, u"voll an"_qs }));
}

TEST_F(BitmapSpeichernTest, AStoreFileThatCannotBeWrittenTakesItsRecordAlong)
{
    oeffnen(true);
    CBitmapSpeichern speichern(m_kuvo, m_liste, umgebung(QString()));
    // A folder where the first store file belongs: the write fails after the record was added.
    const QString hindernis = m_tmp.mkdir(QStringLiteral("db/0000/0001.jpg"));
    EXPECT_FALSE(speichern.FromHBITMAP(Muster({ 30, 20 }, 3), u"x"_qs, -2));
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(storeDateien().isEmpty());
    EXPECT_TRUE(QFileInfo(hindernis).isDir());
    EXPECT_EQ(m_liste.GetSize(), 0);
    // The write's error line was shown once, as the error list.
    ASSERT_EQ(m_fake.meldungen.size(), 1);
    EXPECT_TRUE(m_fake.meldungen[0].startsWith(QStringLiteral("Liste:")));

    // A foreign file under the next key's name stays as it is; the list says why.
    m_fake.meldungen.clear();
    const QString fremd = m_tmp.write(QStringLiteral("db/0000/0002.jpg"), "fremde Datei");
    EXPECT_FALSE(speichern.FromHBITMAP(Muster({ 30, 20 }, 4), u"x"_qs, -2));
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(TempTree::read(fremd), QByteArray("fremde Datei"));
    EXPECT_EQ(m_liste.GetSize(), 0);
    EXPECT_EQ(m_fake.meldungen,
        QStringList { QStringLiteral("Liste:\n\n")
            + StringTable::format(Res::IDS_IMPORT_GRUND_ZIEL_VORHANDEN, { fremd }) });
}

TEST_F(BitmapSpeichernTest, LinkingDatabaseOrNoneAsksForAFile)
{
    struct Fall
    {
        const char* name;
        int datenbank; // 0 none, 1 linking
        bool abbrechen;
        bool gespeichert;
        size_t records;
    };
    const Fall faelle[] = {
        { "verknuepfend", 1, false, true, 1 },
        { "verknuepfend, abgebrochen", 1, true, false, 1 }, // still the one of the row before
        { "keine Datenbank", 0, false, true, 0 },
        { "keine Datenbank, abgebrochen", 0, true, false, 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.datenbank == 1 && !m_kuvo.IsOpen())
            oeffnen(false);
        if (fall.datenbank == 0)
            m_kuvo.Close();
        dialoge = 0;
        m_fake.meldungen.clear();
        const QString ziel = fall.abbrechen ? QString() : m_tmp.file(QStringLiteral("%1.png").arg(fall.name));
        CBitmapSpeichern speichern(m_kuvo, m_liste, umgebung(ziel));
        CBild* p = speichern.FromHBITMAP(Muster({ 30, 20 }, 4), u"x"_qs, -2);
        EXPECT_EQ(dialoge, 1);
        EXPECT_EQ(p != nullptr, fall.gespeichert);
        if (p) {
            EXPECT_EQ(p->GetText(CBild::TEXT_DATEINAME), ziel);
        }
        if (m_kuvo.IsOpen()) {
            EXPECT_EQ(records().size(), fall.records);
        }
        // A cancelled dialog is no failure: nothing is shown.
        EXPECT_TRUE(m_fake.meldungen.isEmpty());
    }
}

TEST_F(BitmapSpeichernTest, APictureMadeReadyBeforehandIsStoredAsOneMadeHere)
{
    oeffnen(true);
    CBitmapSpeichern speichern(m_kuvo, m_liste, umgebung(QString()));
    const QImage bild = Muster({ 120, 90 }, 7);
    CBild* pHier = speichern.FromHBITMAP(bild, u"x"_qs, 80);
    ASSERT_TRUE(pHier);
    const QByteArray hier = TempTree::read(m_kuvo.GetBildPath(QString(), pHier->m_nKey, u"jpg"_qs));
    ASSERT_FALSE(hier.isEmpty());

    VorbereitungsWerte werte;
    werte.nQuality = 80;
    werte.nWarnSize = 1000;
    struct Fall
    {
        const char* name;
        bool bOhneDaten; // the encoding failed on the worker
        bool bOhneThumbnail; // the thumbnail was left to this thread
    };
    const Fall faelle[] = {
        { "made ready", false, false },
        { "no encoded file", true, false },
        { "no thumbnail", false, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        VorbereitetesBild v = CBitmapSpeichern::Vorbereiten(bild, werte);
        EXPECT_EQ(v.strExt, u"jpg"_qs);
        EXPECT_EQ(v.daten, hier) << "the same encoder at the same quality";
        EXPECT_EQ(v.thumbnail.size(), pHier->GetThumbnailSize());
        if (fall.bOhneDaten)
            v.daten.clear();
        if (fall.bOhneThumbnail)
            v.thumbnail = QImage();
        CBild* p = speichern.FromHBITMAP(v, u"Bild ist vom Scanner"_qs);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetExtention(), u"jpg"_qs);
        EXPECT_EQ(TempTree::read(m_kuvo.GetBildPath(QString(), p->m_nKey, u"jpg"_qs)), hier);
        EXPECT_EQ(p->GetThumbnailSize(), pHier->GetThumbnailSize());
        EXPECT_EQ(p->GetBildSize(), QSize(120, 90));
        EXPECT_EQ(m_liste.GetSize(), qsizetype(&fall - faelle) + 2);
    }
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 4u);
    EXPECT_EQ(gelesen[3]->GetText(CBild::TEXT_HERKUNFT), u"Bild ist vom Scanner"_qs);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());

    // A picture beyond the size question's limit keeps its thumbnail for this thread.
    werte.nWarnSize = 1;
    EXPECT_TRUE(CBitmapSpeichern::Vorbereiten(Muster({ 1200, 1000 }, 8), werte).thumbnail.isNull());
    werte.bIntern = true;
    EXPECT_FALSE(CBitmapSpeichern::Vorbereiten(Muster({ 1200, 1000 }, 8), werte).thumbnail.isNull());

    // A store file that cannot be written takes its record along, as here.
    m_tmp.mkdir(QStringLiteral("db/0000/0005.jpg"));
    EXPECT_FALSE(speichern.FromHBITMAP(CBitmapSpeichern::Vorbereiten(bild, werte), u"x"_qs));
    EXPECT_EQ(records().size(), 4u);
    EXPECT_EQ(m_liste.GetSize(), 4);
}

TEST_F(BitmapSpeichernTest, SaveToFileWritesByTheExtension)
{
    const QString png = m_tmp.file(QStringLiteral("a.png"));
    EXPECT_TRUE(CBitmapSpeichern::SaveHBITMAPtoFile(Muster({ 40, 30 }, 5), png, -1));
    EXPECT_EQ(QImage(png).size(), QSize(40, 30));
    EXPECT_FALSE(CBitmapSpeichern::SaveHBITMAPtoFile(QImage(), m_tmp.file(QStringLiteral("b.png")), -1));
    EXPECT_FALSE(QFile::exists(m_tmp.file(QStringLiteral("b.png"))));
}

} // namespace

namespace {

/// The pictures `n` of a batch, made ready for the open database as the scanner's worker does.
VorbereitetesBild bereit(CKuvo& kuvo, int n)
{
    VorbereitungsWerte werte;
    werte.nQuality = 90;
    werte.strVerzeichnis = kuvo.GetVerzeichnis();
    return CBitmapSpeichern::Vorbereiten(Muster({ 40 + n, 30 }, n), werte);
}

} // namespace

// The pictures of a batch wait beside the store, invisible to every other reader of the
// database, until the batch is committed; then each takes its store name and is shown in turn.
TEST_F(BitmapSpeichernTest, ABatchIsCommittedOnceAndShownOnlyThen)
{
    oeffnen(true);
    CBitmapSpeichern speichern(m_kuvo, m_liste, umgebung(QString()));
    const QString datenbank = CKuvo::MakeDatenbankFileName(m_kuvo.GetVerzeichnis(), true);
    auto zaehlen = [&] {
        QProcess p;
        p.start(u"sqlite3"_qs, { datenbank, u"SELECT count(*) FROM [TEXT]"_qs });
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    std::vector<VorbereitetesBild> bilder;
    for (int n = 1; n <= 3; ++n) {
        bilder.push_back(bereit(m_kuvo, n));
        ASSERT_TRUE(bilder.back().datei) << "written beside the store on the worker";
        ASSERT_TRUE(speichern.KannStapeln(bilder.back()));
        ASSERT_TRUE(speichern.StapelAufnehmen(bilder.back(), u"Bild ist vom Scanner"_qs));
    }
    EXPECT_EQ(speichern.StapelGroesse(), 3);
    EXPECT_EQ(m_liste.GetSize(), 0);
    EXPECT_TRUE(protokoll.isEmpty());
    EXPECT_EQ(zaehlen(), u"0"_qs);
    const QStringList wartend = storeDateien();
    ASSERT_EQ(wartend.size(), 3);
    for (const QString& datei : wartend)
        EXPECT_TRUE(datei.startsWith(u".import-"_qs)) << qPrintable(datei);

    EXPECT_EQ(speichern.StapelFestschreiben(), 3);
    for (const VorbereitetesBild& v : bilder)
        EXPECT_TRUE(v.datei->strPfad.isEmpty()) << "moved into the store, not copied";
    EXPECT_EQ(zaehlen(), u"3"_qs);
    // They appear one by one.
    EXPECT_EQ(m_liste.GetSize(), 0);
    EXPECT_EQ(speichern.ZeigenAusstehend(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return speichern.ZeigenAusstehend() == 0; }, 5000));
    EXPECT_EQ(m_liste.GetSize(), 3);
    EXPECT_EQ(protokoll,
        (QStringList {
            u"hint 11"_qs, u"ans Ende"_qs, u"hint 11"_qs, u"ans Ende"_qs, u"hint 11"_qs, u"ans Ende"_qs }));
    QStringList erwartet;
    for (int i = 0; i < 3; ++i) {
        const CBild* p = m_liste[i];
        erwartet.append(CKuvo::GetRelativeBildPath(p->m_nKey, p->GetExtention()));
        EXPECT_EQ(
            QImage(m_kuvo.GetBildPath(QString(), p->m_nKey, p->GetExtention())).size(), QSize(41 + i, 30));
    }
    erwartet.sort();
    EXPECT_EQ(storeDateien(), erwartet);
    EXPECT_EQ(speichern.StapelFestschreiben(), 0) << "nothing open any more";
}

// A batch is stored into the database its files were written for, also when that was closed
// and opened again meanwhile; with none open it goes with its files and says so once. Inside
// another writer's transaction it waits for that to end. The destructor stores what is held.
TEST_F(BitmapSpeichernTest, ABatchGoesOnlyIntoItsOwnDatabaseAndNeverIntoAnotherTransaction)
{
    oeffnen(true);
    {
        CBitmapSpeichern speichern(m_kuvo, m_liste, umgebung(QString()));
        ASSERT_TRUE(speichern.StapelAufnehmen(bereit(m_kuvo, 1), u"x"_qs));
        ASSERT_TRUE(speichern.StapelAufnehmen(bereit(m_kuvo, 2), u"x"_qs));
        m_kuvo.Close();
        ASSERT_TRUE(m_kuvo.Open());
        EXPECT_EQ(speichern.StapelFestschreiben(), 2);

        ASSERT_TRUE(speichern.StapelAufnehmen(bereit(m_kuvo, 3), u"x"_qs));
        m_kuvo.Close();
        EXPECT_EQ(speichern.StapelFestschreiben(), 0);
        ASSERT_EQ(m_fake.meldungen.size(), 1);
        EXPECT_TRUE(m_fake.meldungen[0].contains(StringTable::load(Res::IDS_IMPORT_GRUND_COMMIT)));
        ASSERT_TRUE(m_kuvo.Open());
        EXPECT_EQ(records().size(), 2u);
        EXPECT_EQ(storeDateien().size(), 2) << storeDateien().join(u' ').toStdString();

        ASSERT_TRUE(speichern.StapelAufnehmen(bereit(m_kuvo, 4), u"x"_qs));
        ASSERT_TRUE(m_kuvo.BeginTransaction());
        EXPECT_EQ(speichern.StapelFestschreiben(), -1);
        EXPECT_EQ(speichern.StapelGroesse(), 1);
        ASSERT_TRUE(m_kuvo.CommitTransaction());
        EXPECT_EQ(records().size(), 2u);
    }
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 3u);
    QStringList erwartet;
    for (const auto& pBild : gelesen)
        erwartet.append(CKuvo::GetRelativeBildPath(pBild->m_nKey, pBild->GetExtention()));
    erwartet.sort();
    EXPECT_EQ(storeDateien(), erwartet);
    EXPECT_EQ(QImage(m_kuvo.GetBildPath(QString(), gelesen[2]->m_nKey, gelesen[2]->GetExtention())).size(),
        QSize(44, 30));
    EXPECT_EQ(m_fake.meldungen.size(), 1);
}
