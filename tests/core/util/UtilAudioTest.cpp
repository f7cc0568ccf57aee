// The sound beside a picture: which file belongs to it (also in another letter case, also after
// the folder changed under the kept listing), the import's name patterns, the copy beside a
// stored picture and the delete. Temporary folders, a private INI.

#include "core/util/UtilAudio.h"

#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class UtilAudioTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
    }

    /// Writes the files of `namen` ("x/" makes a folder) below a fresh folder and returns it.
    QString ordnerMit(const QStringList& namen)
    {
        const QString ordner = m_tmp.mkdir(u"f%1"_s.arg(++m_nOrdner));
        for (const QString& name : namen) {
            if (name.endsWith(u'/'))
                m_tmp.mkdir(u"f%1/"_s.arg(m_nOrdner) + name.chopped(1));
            else
                m_tmp.write(u"f%1/"_s.arg(m_nOrdner) + name, name.toUtf8());
        }
        return ordner;
    }

    CUtilAudio::ImportParam param(int nAn, const char* pszBild, const char* pszAudio)
    {
        PrivateProfile ini(m_tmp.file(u"p%1.ini"_s.arg(++m_nOrdner)));
        ini.WriteString(u"ParamImport"_s, u"AudioImport"_s, QString::number(nAn));
        ini.WriteString(u"ParamImport"_s, u"MusterBild"_s, QString::fromUtf8(pszBild));
        ini.WriteString(u"ParamImport"_s, u"MusterAudio"_s, QString::fromUtf8(pszAudio));
        return CUtilAudio::ReadImportParam(ini);
    }

    TempTree m_tmp;
    RecordingFeedback m_feedback;
    int m_nOrdner = 0;
};

TEST_F(UtilAudioTest, AudioFileOfAPicture)
{
    struct Fall
    {
        QStringList dateien;
        QString bild;
        QString erwartet; ///< name in the folder, empty for none
    };
    const Fall faelle[] = {
        { { u"a.jpg"_s, u"a.wav"_s, u"a.mp3"_s }, u"a.jpg"_s, u"a.wav"_s },
        { { u"a.jpg"_s, u"a.mp3"_s }, u"a.jpg"_s, u"a.mp3"_s },
        { { u"a.jpg"_s, u"a.wav/"_s }, u"a.jpg"_s, QString() },
        { { u"a.jpg"_s, u"a.wav/"_s, u"a.mp3"_s }, u"a.jpg"_s, u"a.mp3"_s },
        { { u"a.jpg"_s, u"A.WAV"_s }, u"a.jpg"_s, u"A.WAV"_s },
        // The letter case of the sound wins over an exact ".mp3".
        { { u"a.jpg"_s, u"A.Wav"_s, u"a.mp3"_s }, u"a.jpg"_s, u"A.Wav"_s },
        { { u"IMG.JPG"_s, u"img.mp3"_s }, u"IMG.JPG"_s, u"img.mp3"_s },
        { { u"a.b.jpg"_s, u"a.b.wav"_s, u"a.wav"_s }, u"a.b.jpg"_s, u"a.b.wav"_s },
        { { u"a.jpg"_s, u"ab.wav"_s, u"a.jpg.wav"_s }, u"a.jpg"_s, QString() },
        // The picture need not exist; a name without extension takes the extension on.
        { { u"x.wav"_s }, u"x"_s, u"x.wav"_s },
    };
    for (const Fall& f : faelle) {
        const QString ordner = ordnerMit(f.dateien);
        const QString erwartet = f.erwartet.isEmpty() ? QString() : ordner + u'/' + f.erwartet;
        EXPECT_EQ(CUtilAudio::GetAudioFile(ordner + u'/' + f.bild), erwartet)
            << f.dateien.join(u' ').toStdString();
    }
    EXPECT_EQ(CUtilAudio::GetAudioFile(QString()), QString());
    EXPECT_EQ(CUtilAudio::GetAudioFile(u"D:\\Fotos\\a.jpg"_s), QString());
}

// The kept listing follows the folder: sounds that come, go and change their case between two
// questions are seen at once.
TEST_F(UtilAudioTest, KeptListingFollowsTheFolder)
{
    const QString ordner = ordnerMit({ u"a.jpg"_s, u"b.jpg"_s });
    const QString bild = ordner + u"/a.jpg"_s;
    EXPECT_EQ(CUtilAudio::GetAudioFile(bild), QString());
    m_tmp.write(u"f1/A.WAV"_s, "x");
    EXPECT_EQ(CUtilAudio::GetAudioFile(bild), ordner + u"/A.WAV"_s);
    ASSERT_TRUE(QFile::rename(ordner + u"/A.WAV"_s, ordner + u"/A.MP3"_s));
    EXPECT_EQ(CUtilAudio::GetAudioFile(bild), ordner + u"/A.MP3"_s);
    ASSERT_TRUE(QFile::remove(ordner + u"/A.MP3"_s));
    EXPECT_EQ(CUtilAudio::GetAudioFile(bild), QString());

    // An old folder whose listing is trusted still sees a change: its time moves.
    const QString alt = ordnerMit({ u"c.jpg"_s });
    struct timespec zeiten[2] = { { 1'000'000'000, 0 }, { 1'000'000'000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(alt).constData(), zeiten, 0), 0);
    EXPECT_EQ(CUtilAudio::GetAudioFile(alt + u"/c.jpg"_s), QString());
    EXPECT_EQ(CUtilAudio::GetAudioFile(alt + u"/c.jpg"_s), QString());
    m_tmp.write(u"f2/C.Mp3"_s, "x");
    EXPECT_EQ(CUtilAudio::GetAudioFile(alt + u"/c.jpg"_s), alt + u"/C.Mp3"_s);
}

TEST_F(UtilAudioTest, ImportPatterns)
{
    struct Fall
    {
        int nAn;
        const char* pszBild;
        const char* pszAudio;
        QStringList dateien;
        QString bild;
        QString erwartet;
    };
    const Fall faelle[] = {
        { 1, "P???.JPG", "T?????.WAV", { u"P042.JPG"_s, u"T00042.WAV"_s }, u"P042.JPG"_s, u"T00042.WAV"_s },
        { 1, "IMG_????.JPG", "SND_????.WAV", { u"IMG_0815.JPG"_s, u"snd_0815.wav"_s }, u"IMG_0815.JPG"_s,
            u"snd_0815.wav"_s },
        // Only the places of the placeholders are read: the rest of the name is not compared.
        { 1, "IMG_????.JPG", "SND_????.WAV", { u"XYZ_0815.PNG"_s, u"SND_0815.WAV"_s }, u"XYZ_0815.PNG"_s,
            u"SND_0815.WAV"_s },
        { 1, "P???.JPG", "T?????.WAV", { u"P4"_s, u"T00004.WAV"_s }, u"P4"_s, QString() },
        // Two runs of placeholders count from the first: the two characters after the A.
        { 1, "A?B?.JPG", "S??.WAV", { u"A12B3.JPG"_s, u"S12.WAV"_s, u"S13.WAV"_s }, u"A12B3.JPG"_s,
            u"S12.WAV"_s },
        { 0, "P???.JPG", "T?????.WAV", { u"P042.JPG"_s, u"T00042.WAV"_s }, u"P042.JPG"_s, QString() },
        { 1, "PIC.JPG", "T?????.WAV", { u"P042.JPG"_s, u"T00042.WAV"_s }, u"P042.JPG"_s, QString() },
        { 1, "P???.JPG", "T?????.WAV", { u"P042.JPG"_s, u"T00042.WAV/"_s }, u"P042.JPG"_s, QString() },
        { 1, "P???.JPG", "T?????.WAV", { u"P042.JPG"_s }, u"P042.JPG"_s, QString() },
    };
    for (const Fall& f : faelle) {
        const CUtilAudio::ImportParam p = param(f.nAn, f.pszBild, f.pszAudio);
        const QString ordner = ordnerMit(f.dateien);
        const QString erwartet = f.erwartet.isEmpty() ? QString() : ordner + u'/' + f.erwartet;
        EXPECT_EQ(CUtilAudio::GetAudioFileMuster(ordner + u'/' + f.bild, p), erwartet)
            << f.pszBild << " " << f.bild.toStdString();
    }
}

TEST_F(UtilAudioTest, CopyBesideTheStoredPicture)
{
    const CUtilAudio::ImportParam muster = param(1, "IMG_????.JPG", "SND_????.WAV");
    const CUtilAudio::ImportParam aus = param(0, "", "");
    struct Fall
    {
        QStringList quelle;
        const CUtilAudio::ImportParam* pParam;
        QString zielVorher; ///< a file already beside the stored picture, "" for none
        QString erwartet; ///< the sound beside the stored picture afterwards, "" for none
        QByteArray inhalt; ///< its bytes
    };
    const Fall faelle[] = {
        { { u"IMG_0815.JPG"_s, u"IMG_0815.wav"_s, u"IMG_0815.mp3"_s }, &aus, QString(), u"0001.wav"_s,
            "IMG_0815.wav" },
        { { u"IMG_0815.JPG"_s, u"SND_0815.WAV"_s }, &muster, QString(), u"0001.WAV"_s, "SND_0815.WAV" },
        { { u"IMG_0815.JPG"_s, u"SND_0815.WAV"_s }, &aus, QString(), QString(), {} },
        // An older sound of the stored picture is replaced, read-only or in another case.
        { { u"IMG_0815.JPG"_s, u"IMG_0815.mp3"_s }, &aus, u"0001.mp3"_s, u"0001.mp3"_s, "IMG_0815.mp3" },
        { { u"IMG_0815.JPG"_s, u"IMG_0815.WAV"_s }, &aus, u"0001.wav"_s, u"0001.wav"_s, "IMG_0815.WAV" },
    };
    for (const Fall& f : faelle) {
        const QString quelle = ordnerMit(f.quelle);
        const QString ziel = ordnerMit({ u"0001.jpg"_s });
        if (!f.zielVorher.isEmpty()) {
            m_tmp.write(u"f%1/"_s.arg(m_nOrdner) + f.zielVorher, "alt");
            ASSERT_EQ(::chmod(QFile::encodeName(ziel + u'/' + f.zielVorher).constData(), 0444), 0);
        }
        EXPECT_TRUE(CUtilAudio::CopyAudioFile(quelle + u"/IMG_0815.JPG"_s, ziel + u"/0001.jpg"_s, *f.pParam));
        const QString gefunden = CUtilAudio::GetAudioFile(ziel + u"/0001.jpg"_s);
        EXPECT_EQ(gefunden, f.erwartet.isEmpty() ? QString() : ziel + u'/' + f.erwartet)
            << f.quelle.join(u' ').toStdString();
        if (!gefunden.isEmpty()) {
            EXPECT_EQ(TempTree::read(gefunden), f.inhalt);
        }
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// A copy that fails leaves the older sound of the stored picture as it was and tells the user.
TEST_F(UtilAudioTest, FailedCopyKeepsTheOlderSound)
{
    const QString quelle = ordnerMit({ u"a.jpg"_s });
    // A dangling link counts as a file beside the picture but cannot be copied.
    ASSERT_TRUE(QFile::link(quelle + u"/weg.wav"_s, quelle + u"/a.wav"_s));
    const QString ziel = ordnerMit({ u"0001.jpg"_s, u"0001.wav"_s });
    EXPECT_FALSE(CUtilAudio::CopyAudioFile(quelle + u"/a.jpg"_s, ziel + u"/0001.jpg"_s, {}));
    EXPECT_EQ(TempTree::read(ziel + u"/0001.wav"_s), "0001.wav");
    EXPECT_EQ(m_feedback.shown.size(), 1);

    EXPECT_FALSE(CUtilAudio::CopyAudioFile(quelle + u"/a.jpg"_s, u"/gibt/es/nicht/0001.jpg"_s, {}));
    EXPECT_EQ(m_feedback.shown.size(), 2);
}

TEST_F(UtilAudioTest, DeleteTheSound)
{
    const QString ordner = ordnerMit({ u"a.jpg"_s, u"A.WAV"_s, u"b.jpg"_s });
    EXPECT_TRUE(CUtilAudio::DeleteAudioFile(ordner + u"/b.jpg"_s, false, ordner));
    EXPECT_TRUE(CUtilAudio::DeleteAudioFile(ordner + u"/a.jpg"_s, false, ordner));
    EXPECT_FALSE(QFile::exists(ordner + u"/A.WAV"_s));
    EXPECT_EQ(CUtilAudio::GetAudioFile(ordner + u"/a.jpg"_s), QString());
    EXPECT_TRUE(QFile::exists(ordner + u"/a.jpg"_s));
}

} // namespace
