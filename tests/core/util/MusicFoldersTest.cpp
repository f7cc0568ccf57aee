// The music folders of [Sound] as the shows read them, and their audio files, in temporary
// folders on a private INI.

#include "core/util/MusicFolders.h"

#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QSet>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Gives each test its own temporary folder and an INI path inside it. The INI does not become the
// program's profile by itself; a test that needs this installs it through changeServices.
class MusicFoldersTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_pTmp = std::make_unique<TempTree>();
        m_pIni = std::make_unique<PrivateProfile>(m_pTmp->file(u"Korvinax.ini"_s));
    }
    // The order matters: the base class goes first, because the services may still point to
    // m_pIni, and the folder goes last, because the INI lies in it.
    void TearDown() override
    {
        CoreServicesFixture::TearDown();
        m_pIni.reset();
        m_pTmp.reset();
    }
    // Replaces the whole file with raw bytes instead of writing through PrivateProfile, so that a
    // test can have doubled keys, odd spellings and any key order.
    void schreibeIni(const QByteArray& inhalt)
    {
        QFile datei(m_pIni->filePath());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(inhalt);
    }

    std::unique_ptr<TempTree> m_pTmp;
    std::unique_ptr<PrivateProfile> m_pIni;
};

TEST_F(MusicFoldersTest, AudioFolderListsAsTheShowsReadThem)
{
    // sound is the text below "[Sound]", alle the folders expected without regard to the flag, and
    // benutzt those whose flag is 1. An entry without a flag, such as /b in the first case, is
    // listed but does not count as used.
    const struct
    {
        const char* name;
        QByteArray sound;
        QStringList alle;
        QStringList benutzt;
    } faelle[] = {
        { "gemischt", "PathCount=3\r\nPath0=/a|1\r\nPath1=/b\r\nPath2=/c|0\r\n",
            { u"/a"_s, u"/b"_s, u"/c"_s }, { u"/a"_s } },
        // A folder name may hold "|"; the flag follows the last one.
        { "strich", "PathCount=1\r\nPath0=/fotos/a|b|1\r\n", { u"/fotos/a|b"_s }, { u"/fotos/a|b"_s } },
        // A hand-edited count costs nothing: only the keys that exist are read.
        { "riesig", "PathCount=2147483647\r\nPath0=/x|1\r\nPath1=/y|1\r\n", { u"/x"_s, u"/y"_s },
            { u"/x"_s, u"/y"_s } },
        // Keys at or past the count, and a count below 1, give nothing.
        { "zaehlt", "PathCount=1\r\nPath0=/x|1\r\nPath1=/y|1\r\n", { u"/x"_s }, { u"/x"_s } },
        { "negativ", "PathCount=-3\r\nPath0=/x|1\r\n", {}, {} },
        // Key order is the number's, not the file's.
        { "reihe", "PathCount=3\r\nPath2=/c|1\r\nPath0=/a|1\r\nPath1=/b|1\r\n", { u"/a"_s, u"/b"_s, u"/c"_s },
            { u"/a"_s, u"/b"_s, u"/c"_s } },
    };
    for (const auto& f : faelle) {
        schreibeIni("[Sound]\r\n" + f.sound);
        QStringList alle;
        MusicFolders::GetAudioVerzeichnisse(*m_pIni, alle, false);
        EXPECT_EQ(alle, f.alle) << f.name;
        QStringList benutzt;
        // The last argument restricts the list to the used folders.
        MusicFolders::GetAudioVerzeichnisse(*m_pIni, benutzt, true);
        EXPECT_EQ(benutzt, f.benutzt) << f.name;
        // read() must give the same folders in the same order as the two lists, with the flag kept
        // beside each path.
        const QList<MusicFolders::Folder> ordner = MusicFolders::read(*m_pIni);
        ASSERT_EQ(ordner.size(), f.alle.size()) << f.name;
        for (qsizetype i = 0; i < ordner.size(); ++i) {
            EXPECT_EQ(ordner[i].path, f.alle[i]) << f.name << i;
            EXPECT_EQ(ordner[i].used, f.benutzt.contains(f.alle[i])) << f.name << i;
        }
    }
}

TEST_F(MusicFoldersTest, PathKeysAreTheNumberedKeysThatExistInTheirFirstSpelling)
{
    // Of the keys in [Sound], path3, Path0 and Path1 remain. PATH0 repeats the number 0 and loses
    // to the first spelling; a leading zero, a letter, a minus sign and the eleven-digit number do
    // not make a valid key. Path2 belongs to another section.
    schreibeIni(
        "[Sound]\r\nPathCount=2\r\npath3=/d|1\r\nPath0=/a|1\r\nPATH0=/doppelt|1\r\nPath01=/null|1\r\n"
        "Pathx=/x|1\r\nPath-1=/m|1\r\nPath12345678901=/gross|1\r\nPath1=/b|0\r\n[Anders]\r\nPath2=/c|1\r\n");
    const std::map<qint64, QString> alle { { 0, u"Path0"_s }, { 1, u"Path1"_s }, { 3, u"path3"_s } };
    // PathCount plays no part here: it is 2, and path3 is still listed. The map orders by number,
    // so Path1 comes before path3 although it stands later in the file.
    EXPECT_EQ(MusicFolders::pathKeys(*m_pIni), alle);
    const std::map<qint64, QString> unterDrei { { 0, u"Path0"_s }, { 1, u"Path1"_s } };
    // The limit itself is excluded: with 3 the numbers 0 to 2 are allowed, so path3 drops out.
    EXPECT_EQ(MusicFolders::pathKeys(*m_pIni, 3), unterDrei);
    EXPECT_TRUE(MusicFolders::pathKeys(*m_pIni, 0).empty());
}

TEST_F(MusicFoldersTest, AudioFilesOfTheCheckedFoldersInOneOrder)
{
    // "B" is listed before "a", and "Beta" sorts before "alpha" with regard to case: the
    // expected order shows one case-insensitive order over both folders.
    const QString b = m_pTmp->mkdir(u"musik/B"_s);
    const QString a = m_pTmp->mkdir(u"musik/a"_s);
    // Four of these are expected: endings count in any case. The text file, the file in a
    // subfolder and "mp3", which is a bare name without an ending, must be left out.
    for (const QString& name : { u"a/Beta.MP3"_s, u"a/alpha.wav"_s, u"a/notiz.txt"_s, u"a/unter/tief.wav"_s,
             u"B/gamma.Wav"_s, u"B/Delta.mp3"_s, u"B/mp3"_s })
        m_pTmp->write(u"musik/"_s + name, "x");
    const QString c = m_pTmp->mkdir(u"musik/c"_s);
    m_pTmp->write(u"musik/c/ungenutzt.wav"_s, "x");
    // The third folder exists but is not checked, the fourth is checked but does not exist.
    // Neither may add a file.
    schreibeIni(
        QStringLiteral("[Sound]\r\nPathCount=4\r\nPath0=%1|1\r\nPath1=%2|1\r\nPath2=%3|0\r\nPath3=%4|1\r\n")
            .arg(b, a, c, m_pTmp->file(u"gibt/es/nicht"_s))
            .toUtf8());

    // The old entry must be gone afterwards, as GetAudioDateien replaces the list and does not
    // append to it.
    QStringList dateien { u"alt"_s };
    MusicFolders::GetAudioDateien(*m_pIni, dateien);
    EXPECT_EQ(dateien,
        (QStringList { a + u"/alpha.wav"_s, a + u"/Beta.MP3"_s, b + u"/Delta.mp3"_s, b + u"/gamma.Wav"_s }))
        << qPrintable(dateien.join(u'\n'));

    // Random order: folder by folder (the player shuffles).
    m_pIni->WriteInt(u"Sound"_s, u"RandomSound"_s, 1);
    MusicFolders::GetAudioDateien(*m_pIni, dateien);
    ASSERT_EQ(dateien.size(), 4);
    // B is Path0, so its two files come first. They are compared as sets because the order inside
    // a folder is left open here.
    EXPECT_EQ(QSet<QString>(dateien.begin(), dateien.begin() + 2),
        (QSet<QString> { b + u"/gamma.Wav"_s, b + u"/Delta.mp3"_s }));
    EXPECT_EQ(QSet<QString>(dateien.begin() + 2, dateien.end()),
        (QSet<QString> { a + u"/alpha.wav"_s, a + u"/Beta.MP3"_s }));

    // AddAudioDateien sorts the whole array unless told not to.
    QStringList liste { u"/z/vorher.wav"_s };
    MusicFolders::AddAudioDateien(b, liste, false);
    EXPECT_EQ(liste, (QStringList { b + u"/Delta.mp3"_s, b + u"/gamma.Wav"_s, u"/z/vorher.wav"_s }));
    QStringList roh { u"/z/vorher.wav"_s };
    MusicFolders::AddAudioDateien(b, roh, true);
    EXPECT_EQ(roh.first(), u"/z/vorher.wav"_s);
    EXPECT_EQ(roh.size(), 3);
    QStringList leer;
    MusicFolders::AddAudioDateien(m_pTmp->file(u"gibt/es/nicht"_s), leer, false);
    EXPECT_TRUE(leer.isEmpty());
}

TEST_F(MusicFoldersTest, AudioFilesOfTheProgramIniAndNoneWithoutOne)
{
    const QString a = m_pTmp->mkdir(u"musik/a"_s);
    m_pTmp->write(u"musik/a/lied.mp3"_s, "x");
    schreibeIni(QStringLiteral("[Sound]\r\nPathCount=1\r\nPath0=%1|1\r\n").arg(a).toUtf8());

    // No program profile is installed yet, so the call without an INI argument has no folders to
    // read. It must still empty the list.
    QStringList dateien { u"alt"_s };
    MusicFolders::GetAudioDateien(dateien);
    EXPECT_TRUE(dateien.isEmpty());

    // The set holds only a plain pointer, so m_pIni has to outlive it; TearDown keeps to that
    // order.
    changeServices([this](CoreServices& s) { s.document.programProfile = m_pIni.get(); });
    MusicFolders::GetAudioDateien(dateien);
    EXPECT_EQ(dateien, QStringList { a + u"/lied.mp3"_s });
}

} // namespace
