// The three blocks the document renders for drags and the clipboard: the program's own
// picture block, the file list and the target names, byte for byte, with the size query
// agreeing with the block.

#include "tests/shell/DokumentFixture.h"

#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"

#include <QtCore/QtEndian>

using namespace doktest;

namespace {

QByteArray u16(quint16 n)
{
    char b[2];
    qToLittleEndian(n, b);
    return QByteArray(b, 2);
}

QByteArray u32(quint32 n)
{
    char b[4];
    qToLittleEndian(n, b);
    return QByteArray(b, 4);
}

QByteArray utf16z(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += u16(c.unicode());
    return bytes + u16(0);
}

class DokumentFormateTest : public DokumentFixture
{
protected:
    /// Renders with `fill` twice: the size query and the block; both must agree.
    static QByteArray rendern(const std::function<int(QByteArray*)>& fill)
    {
        const int nGroesse = fill(nullptr);
        QByteArray block("alter Inhalt");
        EXPECT_EQ(fill(&block), nGroesse);
        EXPECT_EQ(block.size(), nGroesse);
        return block;
    }
    QByteArray exportBilder()
    {
        return rendern([this](QByteArray* p) { return doc().FillExportBilder(p); });
    }
    QByteArray dropFiles()
    {
        return rendern([this](QByteArray* p) { return doc().FillDropFiles(p); });
    }
    QByteArray nameMap()
    {
        return rendern([this](QByteArray* p) { return doc().FillFileNameMapW(p); });
    }

    /// The block record of `bild` as the exchange layer makes it, with its path.
    static QByteArray record(const CBild& bild)
    {
        QByteArray r;
        EXPECT_EQ(CUtilExport::MakeBlockExportBild(bild, bild.GetBildPath(), r), ExportBildFehler::Ok);
        return r;
    }
};

TEST_F(DokumentFormateTest, PictureBlockCountsTheRecordsWritten)
{
    // 0, 1 and 2 selected pictures among unselected ones, in list order.
    CBild* pA = dateiBild(QStringLiteral("/bilder/a.jpg"), false);
    EXPECT_EQ(exportBilder(), QByteArray("\0\0", 2));

    pA->m_nFlags |= CBild::FLAG_SELECTED;
    pA->SetText(QStringLiteral("Haus am See"), CBild::TEXT_BESCHREIBUNG);
    const QByteArray rA = record(*pA);
    ASSERT_EQ(rA.size(), ExportBild::BLOCK_ZUSCHLAG + QByteArray("/bilder/a.jpgHaus am See").size());
    EXPECT_EQ(exportBilder(), u16(1) + rA);

    dateiBild(QStringLiteral("/bilder/b.jpg"), false);
    CBild* pC = dateiBild(QStringLiteral("/bilder/c.jpg"), true);
    const QByteArray block = exportBilder();
    EXPECT_EQ(block, u16(2) + rA + record(*pC));

    // The receiver's view of it: two records, each carrying its picture's path.
    QStringList pfade;
    CBildDatenArray eintraege;
    ASSERT_EQ(CUtilExport::UnpackExportBilderBlock(block, pfade, eintraege), ExportBildFehler::Ok);
    EXPECT_EQ(pfade, QStringList({ "/bilder/a.jpg", "/bilder/c.jpg" }));
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

// A picture whose record exceeds the 16-bit length is left out: the count says so, the
// records after it stay readable, and the user is told which picture, once per block.
TEST_F(DokumentFormateTest, PictureBlockLeavesOutARefusedRecordAndNamesIt)
{
    dateiBild(QStringLiteral("/bilder/a.jpg"), true);
    const QString strLang = QStringLiteral("/bilder/") + QString(1400, u'c') + QStringLiteral(".jpg");
    CBild* pLang = dateiBild(strLang, true);
    pLang->SetText(QString(32000, u'a'), CBild::TEXT_BESCHREIBUNG);
    pLang->SetText(QString(32000, u'b'), CBild::TEXT_BEMERKUNG);
    ASSERT_EQ(pLang->GetText(CBild::TEXT_BEMERKUNG).size(), 32000);
    dateiBild(QStringLiteral("/bilder/c.jpg"), true);

    const QByteArray block = exportBilder();
    EXPECT_EQ(block, u16(2) + record(*doc().GetBilder()[0]) + record(*doc().GetBilder()[2]));
    QStringList pfade;
    CBildDatenArray eintraege;
    ASSERT_EQ(CUtilExport::UnpackExportBilderBlock(block, pfade, eintraege), ExportBildFehler::Ok);
    EXPECT_EQ(pfade, QStringList({ "/bilder/a.jpg", "/bilder/c.jpg" }));

    // Told once, when the block was filled; the size query stays silent.
    EXPECT_EQ(m_fake.meldungen,
        QStringList({ QStringLiteral("Liste:\n\n")
            + StringTable::format(Res::IDS_EXPORTDATEN_NICHT_GEBILDET, { strLang }) }));
}

TEST_F(DokumentFormateTest, PictureBlockRefusesMoreThanItsCountCanHold)
{
    struct Fall
    {
        int anzahl;
        int bloecke; // records expected, -1: refused
    };
    for (const Fall fall : { Fall { ExportBild::MAX_BLOCK_ANZAHL, ExportBild::MAX_BLOCK_ANZAHL },
             Fall { ExportBild::MAX_BLOCK_ANZAHL + 1, -1 } }) {
        SCOPED_TRACE(fall.anzahl);
        doc().GetBilder().DeleteAll();
        m_fake.meldungen.clear();
        doc().GetBilder().Reserve(fall.anzahl);
        for (int i = 0; i < fall.anzahl; ++i) {
            auto* p = new CBild;
            p->SetText(QStringLiteral("/b/x.jpg"), CBild::TEXT_DATEINAME);
            p->m_nFlags |= CBild::FLAG_SELECTED;
            doc().GetBilder().Add(p);
        }
        QByteArray block;
        const int nGroesse = doc().FillExportBilder(&block);
        if (fall.bloecke < 0) {
            EXPECT_EQ(nGroesse, 0);
            EXPECT_EQ(doc().FillExportBilder(nullptr), 0);
            ASSERT_EQ(m_fake.shown.size(), 2);
            EXPECT_EQ(m_fake.shown[0].second,
                StringTable::format(
                    Res::IDS_ZU_VIELE_BILDER_MARKIERT, { fall.anzahl, ExportBild::MAX_BLOCK_ANZAHL }));
        } else {
            EXPECT_EQ(block.left(2), u16(quint16(fall.bloecke)));
            EXPECT_EQ(nGroesse, block.size());
            EXPECT_TRUE(m_fake.meldungen.isEmpty());
        }
    }
}

TEST_F(DokumentFormateTest, FileListHoldsTheSelectedPathsInListOrder)
{
    const QByteArray kopf = u32(20) + u32(0) + u32(0) + u32(0) + u32(0);
    EXPECT_EQ(dropFiles(), kopf + QByteArray(1, '\0'));
    EXPECT_EQ(dropFiles().size(), 21);

    dateiBild(QStringLiteral("/bilder/ä.jpg"), true);
    dateiBild(QStringLiteral("/bilder/nicht.jpg"), false);
    dateiBild(QStringLiteral("/x/b.png"), true);
    EXPECT_EQ(dropFiles(), kopf + QByteArray("/bilder/\xc3\xa4.jpg\0/x/b.png\0\0", 25));
}

TEST_F(DokumentFormateTest, NameMapOfFilesOutsideTheStore)
{
    EXPECT_EQ(nameMap(), u16(0));

    // Old data holds Windows paths; equal names, upper-cased, get the first free number.
    for (const char* pszPfad : { "C:\\Bilder\\Bild.jpg", "/home/a/Bild.jpg", "D:\\x/bild.JPG", "Bild_1.jpg" })
        dateiBild(QString::fromUtf8(pszPfad), true);
    dateiBild(QStringLiteral("/nicht/markiert.jpg"), false);
    EXPECT_EQ(nameMap(),
        utf16z("Bild.jpg") + utf16z("Bild_1.jpg") + utf16z("bild_2.JPG") + utf16z("Bild_1_1.jpg") + u16(0));
}

TEST_F(DokumentFormateTest, NameMapOfStoreFilesNamesThemByFolder)
{
    // Keys 1 and 1001 have the file "0001.jpg" in the folders "0000" and "0001"; keys 2 and
    // 3 carry the same stored file name.
    anlegenUndAuswaehlen(QStringLiteral("A"), QStringLiteral("A"), 0);
    ASSERT_TRUE(doc().OpenDatabase());
    struct Bild
    {
        qint64 key;
        const char* dateiname;
    };
    for (const Bild b : { Bild { 1, "" }, Bild { 1001, "" }, Bild { 2, "C:\\Fotos\\Urlaub.jpg" },
             Bild { 3, "Urlaub.jpg" } }) {
        auto* p = new CBild;
        p->m_nKey = b.key;
        p->SetExtention(u"jpg");
        p->SetText(QString::fromUtf8(b.dateiname), CBild::TEXT_DATEINAME);
        p->m_nFlags |= CBild::FLAG_SELECTED;
        doc().GetBilder().Add(p);
    }
    EXPECT_EQ(nameMap(),
        utf16z("00000001.jpg") + utf16z("00010001.jpg") + utf16z("Urlaub.jpg") + utf16z("Urlaub_1.jpg")
            + u16(0));

    // The file list names the same files in the same order.
    const QString strOrdner = ordner(QStringLiteral("A"));
    EXPECT_EQ(dropFiles().mid(20),
        QFile::encodeName(strOrdner + QStringLiteral("0000/0001.jpg")) + '\0'
            + QFile::encodeName(strOrdner + QStringLiteral("0001/0001.jpg")) + '\0'
            + QByteArray("C:\\Fotos\\Urlaub.jpg\0Urlaub.jpg\0\0", 32));
}

} // namespace
