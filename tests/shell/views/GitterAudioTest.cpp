// The grid's lookup of pictures' sounds: the same answers as CUtilAudio::GetAudioFile for a
// folder of pictures and sounds as users have them, from one listing of the folder that a
// paint pass checks once against the folder's time; a folder that has just changed is asked
// file by file.

#include "shell/views/GitterAudio.h"
#include "core/util/UtilAudio.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <ctime>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

/// Sets the folder's times `nSekunden` back (an hour, as a collection's folders are); each
/// change of a test gives its own time, as the clock would.
void altern(const QString& strOrdner, int nSekunden = 3600)
{
    const time_t t = std::time(nullptr) - nSekunden;
    const utimbuf zeiten { t, t };
    ASSERT_EQ(::utime(QFile::encodeName(strOrdner).constData(), &zeiten), 0);
}

class GitterAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strOrdner = m_tmp.mkdir(QStringLiteral("Fotos"));
        const char* const dateien[] = { "a.jpg", "a.wav", "b.jpg", "B.WAV", "c.jpg", "c.Mp3", "d.jpg",
            "e.jpg", "f.jpg", "g.tar.jpg", "g.tar.wav", "h.jpg", "h.jpg.wav", "i.jpg", "k.jpg", "k.ogg",
            "l.jpg", "m.jpg", "m.wav.txt", "wav" };
        for (const char* strDatei : dateien)
            m_tmp.write(QStringLiteral("Fotos/") + QLatin1StringView(strDatei), "x");
        m_tmp.mkdir(QStringLiteral("Fotos/d.wav"));
        m_tmp.mkdir(QStringLiteral("Ordner"));
        ASSERT_TRUE(
            QFile::link(m_tmp.file(QStringLiteral("Ordner")), m_strOrdner + QStringLiteral("/e.wav")));
        ASSERT_TRUE(
            QFile::link(m_tmp.file(QStringLiteral("fehlt.wav")), m_strOrdner + QStringLiteral("/f.wav")));
        ASSERT_TRUE(
            QFile::link(m_strOrdner + QStringLiteral("/a.wav"), m_strOrdner + QStringLiteral("/l.MP3")));
        altern(m_strOrdner);
    }

    QString bild(const char* strName) const { return m_strOrdner + u'/' + QLatin1StringView(strName); }

    TempTree m_tmp;
    QString m_strOrdner;
};

TEST_F(GitterAudioTest, AnswersAsTheFullLookupFromOneListingPerFolder)
{
    struct Fall
    {
        const char* bild;
        bool bTon;
        const char* warum;
    };
    const Fall faelle[] = {
        { "a.jpg", true, "a.wav beside it" },
        { "b.jpg", true, "B.WAV, from Windows" },
        { "c.jpg", true, "c.Mp3" },
        { "d.jpg", false, "d.wav is a folder" },
        { "e.jpg", false, "e.wav links to a folder" },
        { "f.jpg", true, "f.wav is a dangling link: an entry of that name" },
        { "g.tar.jpg", true, "only the last extension is replaced" },
        { "h.jpg", false, "h.jpg.wav belongs to a picture h.jpg.xyz" },
        { "i.jpg", false, "nothing beside it" },
        { "k.jpg", false, "k.ogg is no sound of ours" },
        { "l.jpg", true, "l.MP3 links to a file" },
        { "m.jpg", false, "m.wav.txt" },
        { "wav", false, "a picture without extension has wav.wav, not the file wav" },
    };
    CGitterAudio lookup;
    for (int nDurchgang = 0; nDurchgang < 2; ++nDurchgang) {
        lookup.NeuerDurchgang();
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.warum);
            EXPECT_EQ(lookup.HatAudio(bild(f.bild)), f.bTon) << f.bild;
            // The reference: the lookup every other part of the program uses.
            EXPECT_EQ(!CUtilAudio::GetAudioFile(bild(f.bild)).isEmpty(), f.bTon) << f.bild;
        }
    }
    EXPECT_EQ(lookup.Auflistungen(), 1) << "one listing for the folder over both passes";
}

TEST_F(GitterAudioTest, AChangedFolderIsSeenInTheNextPass)
{
    CGitterAudio lookup;
    lookup.NeuerDurchgang();
    EXPECT_FALSE(lookup.HatAudio(bild("i.jpg")));
    ASSERT_EQ(lookup.Auflistungen(), 1);

    // A sound arrives: the folder's time is now, too young to trust a listing; the next pass
    // asks file by file and finds it.
    m_tmp.write(QStringLiteral("Fotos/I.wav"), "neu");
    lookup.NeuerDurchgang();
    EXPECT_TRUE(lookup.HatAudio(bild("i.jpg")));
    EXPECT_FALSE(lookup.HatAudio(bild("k.jpg")));
    EXPECT_EQ(lookup.Auflistungen(), 1);

    // Once the folder's time is old the folder is listed again, and the listing knows it.
    altern(m_strOrdner, 3000);
    lookup.NeuerDurchgang();
    EXPECT_TRUE(lookup.HatAudio(bild("i.jpg")));
    EXPECT_EQ(lookup.Auflistungen(), 2);

    // The sound goes again.
    ASSERT_TRUE(QFile::remove(m_strOrdner + QStringLiteral("/I.wav")));
    altern(m_strOrdner, 2000);
    lookup.NeuerDurchgang();
    EXPECT_FALSE(lookup.HatAudio(bild("i.jpg")));
    EXPECT_EQ(lookup.Auflistungen(), 3);
}

TEST_F(GitterAudioTest, PathsTheListingCannotAnswerGoToTheFullLookup)
{
    CGitterAudio lookup;
    lookup.NeuerDurchgang();
    // A stored path whose folder differs in case from the disk's.
    EXPECT_TRUE(lookup.HatAudio(m_tmp.file(QStringLiteral("FOTOS/a.jpg"))));
    EXPECT_FALSE(lookup.HatAudio(m_tmp.file(QStringLiteral("FOTOS/i.jpg"))));
    // A folder that does not exist.
    EXPECT_FALSE(lookup.HatAudio(m_tmp.file(QStringLiteral("Weg/a.jpg"))));
    EXPECT_EQ(lookup.Auflistungen(), 0);
}

} // namespace
