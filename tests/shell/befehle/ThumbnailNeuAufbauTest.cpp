#include "shell/befehle/ThumbnailNeuAufbau.h"

#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "tests/shell/DokumentFixture.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <algorithm>

using namespace Qt::StringLiterals;
using doktest::DokumentFixture;
using doktest::FakeView;

namespace {

/// Every decode the bitmap helpers report: path and the size decoded at.
QList<QPair<QString, QSize>>& dekodiert()
{
    static QList<QPair<QString, QSize>> liste;
    return liste;
}
void merkeDekodierung(const QString& path, const QSize& size)
{
    dekodiert().append({ path, size });
}

// A database of three pictures whose store files are JPEGs of known sizes (the stored sizes
// are wrong on purpose) and a fourth whose file is missing; the shown list holds all four.
class ThumbnailNeuAufbauTest : public DokumentFixture
{
protected:
    void SetUp() override
    {
        DokumentFixture::SetUp();
        // A table starts each case afresh: the fixture's members outlive SetUp.
        m_fake = RecordingFeedback();
        m_log.clear();
        m_rahmen.einzelbild = false;
        dekodiert().clear();
        changeServices([](CoreServices& s) { s.settings.decodeHook = &merkeDekodierung; });
        doc().SetRahmen(&m_rahmen);
        doc().AddView(&m_view);
        anlegenUndAuswaehlen(u"db"_s, u"Bilder"_s, 4);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(doc().OpenDatabase());
        const QSize groessen[] = { { 640, 480 }, { 300, 200 }, { 50, 80 } };
        for (int i = 0; i < 3; ++i) {
            QImage bild(groessen[i], QImage::Format_RGB32);
            bild.fill(QColor(40 * i, 120, 200));
            ASSERT_TRUE(bild.save(kuvo().MakeBildPath(i + 1, u"jpg"_s), "JPEG", 90));
        }
        ASSERT_TRUE(kuvo().ReadAll(doc().GetBilder(), 0));
        for (CBild* p : doc().GetBilder())
            p->SetBildSize(7, 7);
        m_log.clear();
        m_fake = RecordingFeedback(); // what reading the list reported
    }
    void TearDown() override
    {
        doc().RemoveView(&m_view);
        DokumentFixture::TearDown();
    }

    CKuvo& kuvo() { return *doc().GetKuvo(); }

    FakeView m_view { u"Bild"_s, m_log };
};

} // namespace

TEST_F(ThumbnailNeuAufbauTest, EnabledOnlyWithAListAndAWritableDatabase)
{
    struct Fall
    {
        bool listeLeer;
        bool offen;
        bool nurLesen;
        bool frei;
    };
    const Fall faelle[] = {
        { false, true, false, true }, { true, true, false, false }, { false, false, false, false },
        { false, true, true, false }, // stays open for the run below
    };
    for (const Fall& f : faelle) {
        kuvo().Close();
        changeServices([&](CoreServices& s) { s.start.commandLineReadOnly = f.nurLesen; });
        if (f.offen) {
            ASSERT_TRUE(kuvo().Open());
        }
        EXPECT_EQ(CThumbnailNeuAufbau::IsEnabled(f.listeLeer, kuvo()), f.frei)
            << f.listeLeer << f.offen << f.nurLesen;
    }

    // On a read-only database the command does nothing at all.
    ASSERT_TRUE(kuvo().ReadAll(doc().GetBilder(), 0));
    EXPECT_FALSE(CThumbnailNeuAufbau::IsEnabled(doc()));
    m_fake.progress.clear();
    const CThumbnailNeuAufbau::Ergebnis e = CThumbnailNeuAufbau(doc()).Ausfuehren();
    EXPECT_EQ(e.nBearbeitet, 0);
    EXPECT_TRUE(m_fake.progress.isEmpty());
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u'\n'));
}

TEST_F(ThumbnailNeuAufbauTest, StoresEveryThumbnailWithTheSizeFromTheHeaderAndOneDecodeEach)
{
    struct Fall
    {
        int intervall; // ms between two reports
        int commits;
    };
    // A report at every picture commits at every picture; none before the end commits once.
    const Fall faelle[] = { { 0, 4 }, { 3600000, 1 } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.intervall);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        changeServices([&](CoreServices& s) { s.settings.progressInterval = f.intervall; });
        const CThumbnailNeuAufbau::Ergebnis e = CThumbnailNeuAufbau(doc()).Ausfuehren();
        EXPECT_EQ(e.nBearbeitet, 4);
        EXPECT_EQ(e.nGespeichert, 3);
        EXPECT_EQ(e.nCommits, f.commits);
        EXPECT_FALSE(e.bAbgebrochen);
        // One decode per readable picture, the large one at a reduced size.
        ASSERT_EQ(dekodiert().size(), 3) << "no picture is decoded twice";
        EXPECT_LT(dekodiert()[0].second.width(), 640);

        const QSize erwartet[] = { { 640, 480 }, { 300, 200 }, { 50, 80 }, { 7, 7 } };
        for (int i = 0; i < 4; ++i) {
            CBild* p = doc().GetBilder().GetAt(i);
            EXPECT_EQ(p->GetBildSize(), erwartet[i]) << i;
            EXPECT_FALSE(p->HasThumbnail()) << "freed once stored";
            EXPECT_EQ(kuvo().ExistsThumbnail(i + 1), i < 3) << i;
            QImage gelesen;
            if (i < 3) {
                EXPECT_EQ(kuvo().ReadThumbnail(*p, gelesen), IBildDokument::ThumbnailStatus::Gelesen);
                EXPECT_EQ(gelesen.size(), p->ThumbnailSize()) << i;
                // Fitted into 200 x 200 (the fit may round a side down by one), never enlarged.
                const int kante = qMax(gelesen.width(), gelesen.height());
                EXPECT_LE(kante, 200) << i;
                EXPECT_GE(kante, i < 2 ? 199 : 80) << i;
            }
        }
        EXPECT_EQ(m_log, QStringList { u"Bild:11"_s });
        EXPECT_EQ(m_fake.counts.value(0), 4) << "pane 144";
        EXPECT_EQ(m_fake.progress.value(0), u"start 4 Miniaturbilder erzeugen ..."_s);
        EXPECT_EQ(m_fake.progress.last(), u"ende"_s);
    }
}

TEST_F(ThumbnailNeuAufbauTest, PicturesOfOtherDatabasesAreBuiltButNotCountedAsStored)
{
    struct Fall
    {
        QList<int> fremd; ///< indexes of the shown list that belong to another database
        int gespeichert;
    };
    const Fall faelle[] = { { {}, 3 }, { { 1 }, 2 }, { { 0, 2 }, 1 } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fremd.size());
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Their files are named outright: the other database is not registered here.
        for (const int i : f.fremd) {
            CBild* pBild = doc().GetBilder().GetAt(i);
            pBild->SetText(pBild->GetBildPath(), CBild::TEXT_DATEINAME);
            pBild->SetText(u"{ANDERE-DATENBANK}"_s, CBild::TEXT_DBKEY);
        }

        const CThumbnailNeuAufbau::Ergebnis e = CThumbnailNeuAufbau(doc()).Ausfuehren();

        EXPECT_EQ(e.nBearbeitet, 4);
        EXPECT_EQ(e.nGespeichert, f.gespeichert);
        EXPECT_EQ(e.nFremd, f.fremd.size());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(kuvo().ExistsThumbnail(i + 1), !f.fremd.contains(i)) << i;
        // The end says how many were not stored, and why.
        const QString strZeile
            = StringTable::format(Res::IDS_MINIATUREN_FREMDE_DATENBANK, { int(f.fremd.size()) });
        const bool bGesagt = std::any_of(m_fake.meldungen.begin(), m_fake.meldungen.end(),
            [&](const QString& m) { return m.startsWith(u"Liste:"_s) && m.contains(strZeile); });
        EXPECT_EQ(bGesagt, !f.fremd.isEmpty()) << qPrintable(m_fake.meldungen.join(u'\n'));
    }
}

TEST_F(ThumbnailNeuAufbauTest, EscStopsAfterTheFirstReportAndKeepsWhatWasStored)
{
    m_fake.abbruch = true;
    const CThumbnailNeuAufbau::Ergebnis e = CThumbnailNeuAufbau(doc()).Ausfuehren();
    EXPECT_TRUE(e.bAbgebrochen);
    EXPECT_EQ(e.nBearbeitet, 1);
    EXPECT_EQ(e.nCommits, 1);
    EXPECT_TRUE(kuvo().ExistsThumbnail(1));
    EXPECT_FALSE(kuvo().ExistsThumbnail(2));
    EXPECT_EQ(m_fake.abbruchFragen, 1);
    EXPECT_EQ(m_log, QStringList { u"Bild:11"_s }) << "the grid is redrawn after Esc too";

    // The stored thumbnail survives the end of the connection: it was committed.
    kuvo().Close();
    ASSERT_TRUE(kuvo().Open());
    EXPECT_TRUE(kuvo().ExistsThumbnail(1));
}

TEST_F(ThumbnailNeuAufbauTest, SinglePictureModeGetsNoListHint)
{
    m_rahmen.einzelbild = true;
    const CThumbnailNeuAufbau::Ergebnis e = CThumbnailNeuAufbau(doc()).Ausfuehren();
    EXPECT_EQ(e.nGespeichert, 3);
    EXPECT_TRUE(m_log.isEmpty());
}
