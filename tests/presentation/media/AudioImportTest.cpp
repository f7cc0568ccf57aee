// CAudio's import patterns: read from the program INI when asked (once per import run) and kept
// class-wide until asked again, so a settings change in the middle of a run does not split it.

#include "platform/ini/PrivateProfile.h"
#include "presentation/media/Audio.h"
#include "tests/support/CoreServicesFixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs CAudio's static import functions against a throwaway INI and two small files in a temporary
// folder. The INI is installed as the program profile, so a test changes settings by writing to it
// and then decides through ReadImportParam whether CAudio takes them up.
class AudioImportTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_ini = std::make_unique<PrivateProfile>(m_dir.filePath(QStringLiteral("Korvinax.ini")));
        // The services get only a raw pointer; m_ini keeps ownership and outlives TearDown.
        changeServices([this](CoreServices& s) { s.document.programProfile = m_ini.get(); });
        for (const char* name : { "P042.JPG", "T00042.WAV" }) {
            QFile f(m_dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
    }
    void TearDown() override
    {
        // Leave nothing class-wide behind for other tests.
        CAudio::ReadImportParam(true);
        CoreServicesFixture::TearDown();
    }
    // Both patterns are written on every call and only the switch varies, so a changed result
    // comes from `nAn` alone.
    void Muster(int nAn)
    {
        m_ini->WriteString(
            QStringLiteral("ParamImport"), QStringLiteral("AudioImport"), QString::number(nAn));
        m_ini->WriteString(
            QStringLiteral("ParamImport"), QStringLiteral("MusterBild"), QStringLiteral("P???.JPG"));
        m_ini->WriteString(
            QStringLiteral("ParamImport"), QStringLiteral("MusterAudio"), QStringLiteral("T?????.WAV"));
    }

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the folder holding its file is removed.
    std::unique_ptr<PrivateProfile> m_ini;
};

TEST_F(AudioImportTest, PatternsAreReadWhenAskedAndKeptUntilAskedAgain)
{
    const QString strBild = m_dir.filePath(QStringLiteral("P042.JPG"));
    const QString strTon = m_dir.filePath(QStringLiteral("T00042.WAV"));
    Muster(1);
    CAudio::ReadImportParam(true);
    EXPECT_EQ(CAudio::GetAudioFileMuster(strBild), strTon);

    Muster(0);
    CAudio::ReadImportParam(false);
    EXPECT_EQ(CAudio::GetAudioFileMuster(strBild), strTon) << "kept until read again";
    const QString strZiel = m_dir.filePath(QStringLiteral("0001.jpg"));
    EXPECT_TRUE(CAudio::CopyAudioFile(strBild, strZiel));
    // The copy takes its base name from the target picture and its extension from the sound:
    // 0001.jpg gives 0001.WAV.
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("0001.WAV"))));

    CAudio::ReadImportParam(true);
    EXPECT_EQ(CAudio::GetAudioFileMuster(strBild), QString());
}

} // namespace
