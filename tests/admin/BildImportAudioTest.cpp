// The sound of imported pictures: the import's copier (as the admin library attaches it)
// copies each picture's audio file beside the stored picture, found by name or by the
// [ParamImport] patterns, and deleting the stored picture takes its sound along.

#include "admin/AdminAnschluss.h"
#include "admin/BildImport.h"
#include "core/record/Bild.h"
#include "core/util/UtilAudio.h"
#include "tests/admin/ImportFixture.h"
#include "tests/support/FakeRahmenDienste.h"

#include <QtCore/QFileInfo>

using namespace importtest;

namespace {

class BildImportAudioTest : public ImportFixture
{
protected:
    CBildImport::Ergebnis importieren(const QStringList& pfade)
    {
        FakeRahmenDienste rahmen;
        ImportUmgebung umgebung;
        umgebung.audioKopierer = ImportUmgebungVon(rahmen).audioKopierer;
        return CBildImport(m_kuvo, m_liste, umgebung).ImportBilder(pfade, nullptr);
    }

    void muster(int nAn)
    {
        m_pIni->WriteString(
            QStringLiteral("ParamImport"), QStringLiteral("AudioImport"), QString::number(nAn));
        m_pIni->WriteString(
            QStringLiteral("ParamImport"), QStringLiteral("MusterBild"), QStringLiteral("IMG_????.JPG"));
        m_pIni->WriteString(
            QStringLiteral("ParamImport"), QStringLiteral("MusterAudio"), QStringLiteral("SND_????.WAV"));
    }

    /// Herkunft of each stored picture → the bytes of its sound ("" for none).
    QMap<QString, QByteArray> klaenge()
    {
        QMap<QString, QByteArray> ergebnis;
        for (const auto& pBild : records()) {
            const QString strAudio = CUtilAudio::GetAudioFile(pBild->GetBildPath());
            ergebnis.insert(QFileInfo(pBild->GetText(CBild::TEXT_HERKUNFT)).fileName(),
                strAudio.isEmpty() ? QByteArray() : TempTree::read(strAudio));
        }
        return ergebnis;
    }
};

// IMG_0815.JPG finds SND_0815.WAV by the patterns, b.jpg its B.MP3 by name, c.jpg nothing.
TEST_F(BildImportAudioTest, CopyingDatabaseStoresEachPicturesSound)
{
    oeffnen(true);
    muster(1);
    const QString a = jpeg(QStringLiteral("src/IMG_0815.JPG"), { 64, 48 }, 1);
    m_tmp.write(QStringLiteral("src/SND_0815.WAV"), "snd 0815");
    const QString b = jpeg(QStringLiteral("src/b.jpg"), { 64, 48 }, 2);
    m_tmp.write(QStringLiteral("src/B.MP3"), "b mp3");
    const QString c = jpeg(QStringLiteral("src/c.jpg"), { 64, 48 }, 3);

    EXPECT_EQ(importieren({ a, b, c }).gespeichert, 3);
    const QMap<QString, QByteArray> erwartet { { QStringLiteral("IMG_0815.JPG"), "snd 0815" },
        { QStringLiteral("b.jpg"), "b mp3" }, { QStringLiteral("c.jpg"), QByteArray() } };
    EXPECT_EQ(klaenge(), erwartet);
    EXPECT_TRUE(m_fake.shown.isEmpty());
}

TEST_F(BildImportAudioTest, DeletingThePictureDeletesItsSound)
{
    oeffnen(true);
    muster(1);
    const QString a = jpeg(QStringLiteral("src/IMG_0815.JPG"), { 64, 48 }, 1);
    m_tmp.write(QStringLiteral("src/SND_0815.WAV"), "snd 0815");
    ASSERT_EQ(importieren({ a }).gespeichert, 1);
    ASSERT_EQ(m_liste.GetSize(), 1);
    CBild* pBild = m_liste.GetAt(0);
    const QString strBild = pBild->GetBildPath();
    const QString strAudio = CUtilAudio::GetAudioFile(strBild);
    ASSERT_FALSE(strAudio.isEmpty());
    EXPECT_EQ(QFileInfo(strAudio).path(), QFileInfo(strBild).path());

    EXPECT_TRUE(pBild->Delete(false, false));
    // Delete takes the picture out of the list; the object is the caller's to free.
    delete pBild;
    EXPECT_FALSE(QFileInfo::exists(strBild));
    EXPECT_FALSE(QFileInfo::exists(strAudio));
    // The sources stay.
    EXPECT_TRUE(QFileInfo::exists(m_tmp.file(QStringLiteral("src/SND_0815.WAV"))));
}

} // namespace
