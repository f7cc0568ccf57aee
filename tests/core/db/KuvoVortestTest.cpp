// Searches that test each row before a record is made of it: the row view gives what the
// finished record carries, exactly the accepted rows become records (with their
// additional data when the search asks for them, and without the additional-data table
// being read when it does not), a record read without them cannot wipe them when written
// back, Esc stops the walk, and the progress bar is sized without counting the rows.

#include "core/db/BildRecordView.h"
#include "core/db/RecordView.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"

#include <climits>
#include <functional>
#include <memory>
#include <vector>

using namespace kuvotest;

namespace {

using ZeilenTest = std::function<bool(const RecordView&)>;

// Esc is pressed once `nach` polls have answered no; remembers the bar's size.
class VortestEscNach : public FakeRueckmeldung
{
public:
    bool IsAbbruch() override { return ++fragen > nach; }
    void FortschrittStart(int n, const QString& text) override
    {
        fortschritt.append(QString::number(n) + u' ' + text);
    }
    int nach = INT_MAX;
    int fragen = 0;
    QStringList fortschritt;
};

// Everything a view shows of a row, one line per value group.
QString ansicht(const RecordView& v)
{
    QStringList teile { QString::number(v.key()) };
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
        teile.append(v.text(slot));
    teile.append(v.datum().isNull() ? u"-"_qs : v.datum().Format(u"%Y-%m-%d %H:%M:%S"_qs));
    teile.append(QString::number(v.bildSize().width()) + u'x' + QString::number(v.bildSize().height()));
    teile.append(QString::number(v.sort()));
    teile.append(v.extension());
    teile.append(v.hasAdditionalData() ? u"Z"_qs : u"-"_qs);
    teile.append(v.erfDatum().isNull() ? u"-"_qs : v.erfDatum().Format(u"%Y-%m-%d %H:%M:%S"_qs));
    for (const auto c : { RecordView::Code::Medium, RecordView::Code::Bildtyp, RecordView::Code::Aufnahme,
             RecordView::Code::Bewertung, RecordView::Code::Fotograf, RecordView::Code::Rechte })
        teile.append(QString::number(v.code(c)));
    for (const quint16 n : v.thesaurus())
        teile.append(QString::number(n));
    return teile.join(u'|');
}

class KuvoVortest : public KuvoFixture
{
protected:
    static constexpr int kBilder = 12;

    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([this](CoreServices& s) {
            s.ui.feedback = &m_esc;
            s.settings.progressInterval = 0;
        });
        const QString strPfad = ordner(u"db"_qs);
        ASSERT_TRUE(QDir().mkpath(strPfad));
        m_strDatei = CKuvo::MakeDatenbankFileName(strPfad, true);
        ASSERT_TRUE(CKuvo::CreateDatenbank(m_strDatei, 36, u"Db"_qs, true, QString(), true));
        {
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(m_strDatei, false, false));
            ASSERT_TRUE(db.BeginTransaction());
            const QString orte[] = { u"Kiel"_qs, u"Ötztal"_qs, u"Bonn"_qs };
            for (int i = 0; i < kBilder; ++i) {
                CBild bild;
                bild.SetText(u"Urlaub in "_qs + orte[i % 3], CBild::TEXT_BESCHREIBUNG);
                bild.SetText(u"Album "_qs + QString::number(i), CBild::TEXT_HERKUNFT);
                bild.SetText(i % 4 == 0 ? u"F=2;"_qs : u"F=1;"_qs, CBild::TEXT_OPTION);
                if (i % 4 == 0)
                    bild.m_nFlags |= CBild::FLAG_MARKED;
                bild.SetText(u"Notiz\nzwei Zeilen"_qs, CBild::TEXT_MEMO1);
                bild.SetText(u"S-"_qs + QString::number(i), CBild::TEXT_SIGNATUR);
                bild.SetText(i % 2 ? u"Anna"_qs : QString(), CBild::TEXT_BENUTZERNAME);
                bild.SetDatum(COleDateTime(2000 + i, 1 + i % 12, 1 + i, 10, i, 0));
                bild.SetErfDatum(COleDateTime(2010, 2, 1 + i, 0, 0, 0));
                bild.SetBildSize(100 * i, 70000);
                bild.SetExtention(i % 2 ? u"jpg" : u"tiff");
                bild.m_nSort = 100 - i;
                bild.m_nBewertung = quint8(i % 5);
                bild.m_nRechte = quint8(200 + i);
                bild.m_Thesaurus = { quint16(i + 1), 7 };
                ASSERT_GT(db.AddBild(bild), 0);
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
        // Pictures stored without their additional-data row, as older files hold them.
        Verbindung v(m_strDatei);
        ASSERT_EQ(v.exec("DELETE FROM TEXTZUSATZ WHERE ID IN (3, 8)"), SQLITE_OK);
        m_strKey = registrieren(u"db"_qs, u"Db"_qs);
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
    }

    // What ReadAll makes of every row, by key.
    std::vector<std::unique_ptr<CBild>> alleBilder()
    {
        CBildArray liste;
        EXPECT_TRUE(m_kuvo.ReadAll(liste, 0));
        std::vector<std::unique_ptr<CBild>> bilder;
        for (qsizetype i = liste.GetSize() - 1; i >= 0; --i) {
            bilder.emplace(bilder.begin(), liste.GetAt(i));
            liste.RemoveAt(i);
        }
        return bilder;
    }

    VortestEscNach m_esc;
    QString m_strDatei;
    QString m_strKey;
    CMyWaitCursor m_warten;
};

} // namespace

TEST_F(KuvoVortest, TheRowViewShowsWhatTheRecordCarries)
{
    const auto bilder = alleBilder();
    ASSERT_EQ(bilder.size(), size_t(kBilder));
    QStringList erwartet;
    for (const auto& p : bilder)
        erwartet.append(ansicht(BildRecordView(*p)));

    QStringList gesehen;
    VortestSuche suche(
        [&](const RecordView& row) {
            gesehen.append(ansicht(row));
            return false;
        },
        true);
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    EXPECT_EQ(gesehen, erwartet);
    EXPECT_TRUE(suche.bilder.empty());
    // The rows without additional data show none, as their records do.
    EXPECT_TRUE(gesehen[2].contains(u"|-|"_qs));
    EXPECT_TRUE(m_esc.fehlerListe.isEmpty());
}

TEST_F(KuvoVortest, ExactlyTheAcceptedRowsBecomeWholeRecords)
{
    struct Fall
    {
        const char* name;
        ZeilenTest test;
        QList<qint64> treffer;
    };
    const Fall faelle[] = {
        { "Beschreibung",
            [](const RecordView& r) {
                return r.text(CBild::TEXT_BESCHREIBUNG).contains(u"ötz"_qs, Qt::CaseInsensitive);
            },
            { 2, 5, 8, 11 } },
        { "Signatur", [](const RecordView& r) { return r.text(CBild::TEXT_SIGNATUR) == u"S-9"_qs; }, { 10 } },
        { "Benutzername ohne Zeile",
            [](const RecordView& r) { return r.text(CBild::TEXT_BENUTZERNAME).isEmpty(); },
            { 1, 3, 5, 7, 8, 9, 11 } },
        { "Bewertung", [](const RecordView& r) { return r.code(RecordView::Code::Bewertung) == 3; },
            { 4, 9 } },
        { "Rechte", [](const RecordView& r) { return r.code(RecordView::Code::Rechte) > 205; },
            { 7, 9, 10, 11, 12 } },
        { "Datum", [](const RecordView& r) { return r.datum().GetYear() >= 2010; }, { 11, 12 } },
        { "Thesaurus", [](const RecordView& r) { return r.thesaurus().contains(4); }, { 4 } },
        { "Option", [](const RecordView& r) { return r.text(CBild::TEXT_OPTION).contains(u"K=1;"_qs); },
            { 1, 5, 9 } },
        { "Endung", [](const RecordView& r) { return r.extension() == u"tiff"_qs; }, { 1, 3, 5, 7, 9, 11 } },
        { "Groesse und Sortierung",
            [](const RecordView& r) { return r.bildSize() == QSize(1100, 65535) || r.sort() == 100; },
            { 1, 12 } },
    };
    const auto bilder = alleBilder();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        VortestSuche suche(f.test, true);
        ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
        EXPECT_EQ(suche.keys(), f.treffer);
        EXPECT_EQ(suche.gesehen.size(), kBilder);
        // Each hit is the whole record, additional data included, as ReadAll reads it.
        for (const auto& p : suche.bilder) {
            const CBild& ganz = *bilder[size_t(p->m_nKey - 1)];
            EXPECT_EQ(ansicht(BildRecordView(*p)), ansicht(BildRecordView(ganz)));
            EXPECT_EQ(p->m_nFlags, ganz.m_nFlags);
            EXPECT_EQ(p->m_nFrames, ganz.m_nFrames);
        }
    }
    EXPECT_TRUE(m_esc.fehlerListe.isEmpty());
}

TEST_F(KuvoVortest, WithoutAdditionalDataTheTableIsNotReadAndWritingKeepsIt)
{
    // Another connection drops the additional-data table under the open database: a walk
    // that reads it runs into the missing table and says so; one that does not, cannot.
    const QStringList zusatzVorher = Verbindung(m_strDatei).zeilen("SELECT * FROM TEXTZUSATZ WHERE ID = 2");
    ASSERT_EQ(zusatzVorher.size(), 1);
    {
        Verbindung v(m_strDatei);
        ASSERT_EQ(v.exec("ALTER TABLE TEXTZUSATZ RENAME TO WEG"), SQLITE_OK);
    }
    const ZeilenTest bonn
        = [](const RecordView& r) { return r.text(CBild::TEXT_BESCHREIBUNG).endsWith(u"Bonn"_qs); };

    VortestSuche ohne(
        [&](const RecordView& r) {
            // Nothing of the additional data shows.
            EXPECT_FALSE(r.hasAdditionalData());
            EXPECT_TRUE(r.text(CBild::TEXT_SIGNATUR).isEmpty());
            EXPECT_EQ(r.code(RecordView::Code::Rechte), 0);
            EXPECT_TRUE(r.thesaurus().isEmpty());
            return bonn(r);
        },
        false);
    ASSERT_TRUE(m_kuvo.Search(ohne, m_warten));
    EXPECT_EQ(ohne.keys(), (QList<qint64> { 3, 6, 9, 12 }));
    EXPECT_TRUE(m_esc.fehlerListe.isEmpty());
    for (const auto& p : ohne.bilder) {
        EXPECT_EQ(p->m_nFlags & (CBild::FLAG_ZUSATZDATEN | CBild::FLAG_OHNE_ZUSATZ), CBild::FLAG_OHNE_ZUSATZ);
        EXPECT_TRUE(p->GetText(CBild::TEXT_SIGNATUR).isEmpty());
        EXPECT_FALSE(p->GetText(CBild::TEXT_BESCHREIBUNG).isEmpty());
    }

    // The same search asking for the additional data reads the table, and finds it gone.
    VortestSuche mit(bonn, true);
    ASSERT_TRUE(m_kuvo.Search(mit, m_warten));
    EXPECT_EQ(mit.keys(), (QList<qint64> { 3, 6, 9, 12 }));
    EXPECT_EQ(m_esc.fehlerListe.size(), 1);
    m_esc.fehlerListe.clear();

    // A record that came without its additional data, edited and written back, leaves the
    // stored ones as they were.
    {
        Verbindung v(m_strDatei);
        ASSERT_EQ(v.exec("ALTER TABLE WEG RENAME TO TEXTZUSATZ"), SQLITE_OK);
    }
    m_kuvo.Close();
    ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
    VortestSuche zwei([](const RecordView& r) { return r.key() == 2; }, false);
    ASSERT_TRUE(m_kuvo.Search(zwei, m_warten));
    ASSERT_EQ(zwei.bilder.size(), 1u);
    CBild& bild = *zwei.bilder.front();
    bild.SetText(u"Neu"_qs, CBild::TEXT_BESCHREIBUNG);
    ASSERT_TRUE(m_kuvo.UpdateBild(bild));
    Verbindung v(m_strDatei);
    EXPECT_EQ(v.zeilen("SELECT Beschreibung FROM TEXT WHERE ID = 2"), QStringList { u"Neu"_qs });
    EXPECT_EQ(v.zeilen("SELECT * FROM TEXTZUSATZ WHERE ID = 2"), zusatzVorher);
}

TEST_F(KuvoVortest, CopyCarriesWhetherTheAdditionalDataWereRead)
{
    VortestSuche ohne([](const RecordView& r) { return r.key() == 2 || r.key() == 4; }, false);
    ASSERT_TRUE(m_kuvo.Search(ohne, m_warten));
    ASSERT_EQ(ohne.keys(), (QList<qint64> { 2, 4 }));

    // A record read without them takes over whole additional data (as an edit copied onto
    // it does): they are written, not dropped.
    CBild& ohne2 = *ohne.bilder[0];
    std::unique_ptr<CBild> ganz2 = m_kuvo.ReadBild(QString(), 2);
    ASSERT_TRUE(ganz2);
    ganz2->SetText(u"S-neu"_qs, CBild::TEXT_SIGNATUR);
    ohne2.Copy(*ganz2);
    EXPECT_FALSE(ohne2.m_nFlags & CBild::FLAG_OHNE_ZUSATZ);
    ASSERT_TRUE(m_kuvo.UpdateBild(ohne2));

    // A whole record that takes over one read without them keeps the stored row.
    const QStringList zusatz4 = Verbindung(m_strDatei).zeilen("SELECT * FROM TEXTZUSATZ WHERE ID = 4");
    ASSERT_EQ(zusatz4.size(), 1);
    std::unique_ptr<CBild> ganz4 = m_kuvo.ReadBild(QString(), 4);
    ASSERT_TRUE(ganz4);
    ohne.bilder[1]->SetText(u"Neu"_qs, CBild::TEXT_BESCHREIBUNG);
    ganz4->Copy(*ohne.bilder[1]);
    EXPECT_TRUE(ganz4->m_nFlags & CBild::FLAG_OHNE_ZUSATZ);
    ASSERT_TRUE(m_kuvo.UpdateBild(*ganz4));

    Verbindung v(m_strDatei);
    EXPECT_EQ(v.zeilen("SELECT Signatur FROM TEXTZUSATZ WHERE ID = 2"), QStringList { u"S-neu"_qs });
    EXPECT_EQ(v.zeilen("SELECT Beschreibung FROM TEXT WHERE ID = 4"), QStringList { u"Neu"_qs });
    EXPECT_EQ(v.zeilen("SELECT * FROM TEXTZUSATZ WHERE ID = 4"), zusatz4);
}

TEST_F(KuvoVortest, InsideATransactionTheHitsCarryWhatItWrote)
{
    // What the open transaction wrote is seen by its own connection only: the view and
    // the records of the hits show it, and after the rollback the stored rows again.
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    std::unique_ptr<CBild> drei = m_kuvo.ReadBild(QString(), 3);
    std::unique_ptr<CBild> fuenf = m_kuvo.ReadBild(QString(), 5);
    ASSERT_TRUE(drei && fuenf);
    ASSERT_FALSE(drei->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    drei->SetText(u"S-drei"_qs, CBild::TEXT_SIGNATUR); // gets the row it had not
    fuenf->SetText(u"S-neu"_qs, CBild::TEXT_SIGNATUR);
    fuenf->m_nBewertung = 1;
    fuenf->m_Thesaurus = { 9 };
    ASSERT_TRUE(m_kuvo.UpdateBild(*drei));
    ASSERT_TRUE(m_kuvo.UpdateBild(*fuenf));

    const auto treffer = [](const RecordView& r) {
        return r.text(CBild::TEXT_SIGNATUR).startsWith(u"S-"_qs) && r.key() % 2 == 1 && r.key() <= 8;
    };
    {
        VortestSuche suche(treffer, true);
        ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
        ASSERT_EQ(suche.keys(), (QList<qint64> { 1, 3, 5, 7 }));
        EXPECT_EQ(suche.bilder[1]->GetText(CBild::TEXT_SIGNATUR), u"S-drei"_qs);
        EXPECT_TRUE(suche.bilder[1]->m_nFlags & CBild::FLAG_ZUSATZDATEN);
        const CBild& b5 = *suche.bilder[2];
        EXPECT_EQ(b5.GetText(CBild::TEXT_SIGNATUR), u"S-neu"_qs);
        EXPECT_EQ(b5.m_nBewertung, 1);
        EXPECT_EQ(b5.m_Thesaurus, (QList<quint16> { 9 }));
        EXPECT_EQ(suche.bilder[3]->GetText(CBild::TEXT_SIGNATUR), u"S-6"_qs);
    }
    ASSERT_TRUE(m_kuvo.RollbackTransaction());
    VortestSuche danach(treffer, true);
    ASSERT_TRUE(m_kuvo.Search(danach, m_warten));
    ASSERT_EQ(danach.keys(), (QList<qint64> { 1, 5, 7 }));
    EXPECT_EQ(danach.bilder[1]->GetText(CBild::TEXT_SIGNATUR), u"S-4"_qs);
    EXPECT_EQ(danach.bilder[1]->m_nBewertung, 4);
    EXPECT_TRUE(m_esc.fehlerListe.isEmpty());
}

TEST_F(KuvoVortest, EscStopsAPretestingWalk)
{
    // The poll before the walk answers no, the ones after the first four rows too.
    m_esc.nach = 5;
    VortestSuche suche([](const RecordView& r) { return r.key() % 2 == 0; }, true);
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    EXPECT_EQ(suche.gesehen, (QList<qint64> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(suche.keys(), (QList<qint64> { 2, 4 }));
}

TEST_F(KuvoVortest, TheBarIsSizedByTheHighestKeyWithoutCounting)
{
    {
        Verbindung v(m_strDatei);
        ASSERT_EQ(v.exec("DELETE FROM TEXT WHERE ID IN (2, 3, 12)"), SQLITE_OK);
    }
    CBildArray liste;
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
    EXPECT_EQ(liste.GetSize(), kBilder - 3);
    EXPECT_EQ(m_esc.fortschritt, QStringList { u"11 "_qs + StringTable::load(191) });
    liste.DeleteAll(true);

    // An empty table has no rows to show.
    {
        Verbindung v(m_strDatei);
        ASSERT_EQ(v.exec("DELETE FROM TEXT"), SQLITE_OK);
    }
    m_esc.fortschritt.clear();
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
    EXPECT_TRUE(liste.IsEmpty());
    EXPECT_EQ(m_esc.fortschritt, QStringList { u"0 "_qs + StringTable::load(191) });
}
