// The exchange-file pair's layout: the bytes the writer puts down (against fixed golden bytes), what
// the reader accepts and refuses, and what a failing write leaves behind.

#include "core/exchange/AustauschPaar.h"

#include "core/exchange/ExportBild.h"
#include "core/record/Bild.h"
#include "tests/support/DateiGroessenGrenze.h"
#include "tests/support/TempTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixed so the head bytes can be written out by hand: stored little-endian it reads c0 b2 a0 65,
// the same four bytes at offset 8 of both files.
constexpr qint32 kPaarZeit = 0x65A0B2C0;

// Byte i is (i * 31 + seed) mod 256, so seed 1 starts 1, 32, 63. Different seeds below 256 differ
// in every byte, which lets a comparison tell apart pictures that were swapped or shifted.
QByteArray PaarMuster(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

// Builds the record from an extension alone, with no picture path. The result is checked with
// EXPECT because the ASSERT macros return from the function without a value and so cannot be used
// in one that returns something.
QByteArray PaarRecord(const QString& ext, const QString& beschreibung = {})
{
    CBild bild;
    bild.SetExtention(ext);
    bild.SetText(beschreibung, CBild::TEXT_BESCHREIBUNG);
    QByteArray record;
    EXPECT_EQ(CUtilExport::MakeExportBild(bild, record), ExportBildFehler::Ok);
    return record;
}

// No bounds check: the caller must make sure that four bytes exist at ofs.
quint32 PaarU32(const QByteArray& b, qsizetype ofs)
{
    return qFromLittleEndian<quint32>(b.constData() + ofs);
}

// googletest builds a new fixture object for each test, so tests can all use the name "paar.krx"
// without meeting each other's files.
class AustauschPaarTest : public ::testing::Test
{
protected:
    /// Writes a pair at "paar.krx" with one picture per file content; returns the text path.
    QString schreiben(const QList<QByteArray>& inhalte, qint32 nAnzahl = -1)
    {
        // A negative nAnzahl puts the real number of pictures into the head. Any other value is
        // written as given, so a test can make the head disagree with the records that follow.
        const QString strText = m_tmp.file(QStringLiteral("paar.krx"));
        CAustauschPaar paar;
        QString strPfad;
        QString strFehler;
        EXPECT_TRUE(paar.Anlegen(
            strText, kPaarZeit, nAnzahl < 0 ? qint32(inhalte.size()) : nAnzahl, strPfad, strFehler));
        for (int i = 0; i < inhalte.size(); ++i) {
            const QString strBild = m_tmp.write(QStringLiteral("b%1.jpg").arg(i), inhalte[i]);
            EXPECT_EQ(paar.SchreibeBild(PaarRecord(QStringLiteral("jpg")), strBild, strFehler),
                CAustauschPaar::Schreiben::Ok);
        }
        // The callers read the files back from disk by path, so the pair is closed before the path
        // is handed out.
        EXPECT_TRUE(paar.Schliessen());
        return strText;
    }

    TempTree m_tmp;
};

TEST_F(AustauschPaarTest, TwoPicturesGiveTheGoldenBytes)
{
    // The two sizes differ and neither is a multiple of 256, so a wrong size or a wrong start
    // shows up in the pattern.
    const QByteArray a = PaarMuster(1234, 1);
    const QByteArray b = PaarMuster(99, 2);
    const QString strText = schreiben({ a, b });
    const QByteArray text = TempTree::read(strText);
    const QByteArray daten = TempTree::read(m_tmp.file(QStringLiteral("paar_1.krx")));

    // The text head has 16 bytes: "KRX" with a NUL, version 3, the time, and the picture count 2
    // at offset 12. The first record follows directly at 16.
    EXPECT_EQ(text.left(16).toHex(' '), QByteArray("4b 52 58 00 03 00 00 00 c0 b2 a0 65 02 00 00 00"));
    // A record starts with its own length as 16 bits, and that length counts these two bytes too.
    // It is therefore also the distance to the next record.
    const int nLaenge1 = qFromLittleEndian<quint16>(text.constData() + 16);
    const QByteArray record1 = text.mid(16, nLaenge1);
    // The first entry sits right behind the 12-byte data head, hence position 12.
    EXPECT_EQ(record1.mid(2, 4).toHex(' '), QByteArray("0c 00 00 00"));
    EXPECT_EQ(record1.mid(6, 2).toHex(' '), QByteArray("00 00"));
    EXPECT_EQ(record1.mid(131, 4), QByteArray("jpg\0", 4));
    // The length ends exactly at the last pool string's NUL: one byte less cuts that string.
    EXPECT_EQ(CUtilExport::CheckExportBild(record1), ExportBildFehler::Ok);
    // The length field is lowered together with the size. Otherwise the check would refuse the
    // record for the mismatch alone and would prove nothing about the last string.
    QByteArray kuerzer = record1.chopped(1);
    qToLittleEndian<quint16>(quint16(kuerzer.size()), kuerzer.data());
    EXPECT_NE(CUtilExport::CheckExportBild(kuerzer), ExportBildFehler::Ok);
    const QByteArray record2 = text.mid(16 + nLaenge1);
    EXPECT_EQ(qFromLittleEndian<quint16>(record2.constData()), record2.size()) << "nothing after the records";
    EXPECT_EQ(record2.mid(2, 4).toHex(' '), QByteArray("e2 04 00 00")); // 12 + 4 + 1,234
    EXPECT_EQ(CUtilExport::CheckExportBild(record2), ExportBildFehler::Ok);

    // The data head is the first 12 bytes of the text head, without the count. The shared time is
    // what ties the two files together.
    EXPECT_EQ(daten.left(12).toHex(' '), QByteArray("4b 52 58 00 03 00 00 00 c0 b2 a0 65"));
    // Each entry is a 32-bit size followed by the raw picture bytes; 1,234 is 0x04d2. The second
    // size field therefore lies at 12 + 4 + 1,234 = 1,250.
    EXPECT_EQ(daten.mid(12, 4).toHex(' '), QByteArray("d2 04 00 00"));
    EXPECT_EQ(daten.mid(16, 1234), a);
    EXPECT_EQ(PaarU32(daten, 12 + 4 + 1234), 99u);
    // Without a length, mid() takes everything to the end, so this also proves that nothing
    // follows the last entry.
    EXPECT_EQ(daten.mid(12 + 4 + 1234 + 4), b);
}

TEST_F(AustauschPaarTest, NamesOfThePair)
{
    // The "_1" goes before the last dot of the file name. A dot in a folder name, as in "b.c",
    // must not count, and a name without an extension simply gets "_1" at its end.
    EXPECT_EQ(CAustauschPaar::DatenName(QStringLiteral("/a/b.c/x.krx")), QStringLiteral("/a/b.c/x_1.krx"));
    EXPECT_EQ(CAustauschPaar::DatenName(QStringLiteral("/a/x")), QStringLiteral("/a/x_1"));

    struct Fall
    {
        const char* gewaehlt;
        bool ok;
        const char* text;
        const char* daten;
    };
    // The user may pick either file of the pair. Titles of one or two characters are refused and
    // three are enough, so "x_1" passes with its three characters although the text file's title
    // "x" would not.
    const Fall faelle[] = {
        { "/p/x_1.krx", true, "/p/x.krx", "/p/x_1.krx" }, // the title is measured before "_1" goes
        { "/p/x.krx", false, "", "" },
        { "/p/bilder_1.krx", true, "/p/bilder.krx", "/p/bilder_1.krx" },
        { "/p/bilder.krx", true, "/p/bilder.krx", "/p/bilder_1.krx" },
        { "/p/ab.krx", false, "", "" },
        { "/p/abc.krx", true, "/p/abc.krx", "/p/abc_1.krx" },
    };
    for (const Fall& f : faelle) {
        QString strText;
        QString strDaten;
        const bool bOk = CAustauschPaar::PaarVonWahl(QString::fromUtf8(f.gewaehlt), strText, strDaten);
        EXPECT_EQ(bOk, f.ok) << f.gewaehlt;
        // For a refused choice the two output paths are left unchecked; callers should not rely on
        // them.
        if (f.ok) {
            EXPECT_EQ(strText, QString::fromUtf8(f.text)) << f.gewaehlt;
            EXPECT_EQ(strDaten, QString::fromUtf8(f.daten)) << f.gewaehlt;
        }
    }

    // Letters and digits in either case pass. The refused list covers the empty text, five
    // characters, path separators, dots, blanks and letters outside ASCII, so an extension from a
    // record cannot lead out of a folder.
    for (const char* gut : { "jpg", "JPEG", "tif", "png", "j2k" })
        EXPECT_TRUE(CAustauschPaar::IstErlaubteExtension(QString::fromUtf8(gut))) << gut;
    for (const char* schlecht : { "", "../x", "jpegx", "a/b", ".", "jp g", "äöü" })
        EXPECT_FALSE(CAustauschPaar::IstErlaubteExtension(QString::fromUtf8(schlecht))) << schlecht;
}

TEST_F(AustauschPaarTest, ReaderWalksRecordsAndStreamsEntries)
{
    const QByteArray a = PaarMuster(1234, 1);
    const QByteArray b = PaarMuster(99, 2);
    // The head claims seven pictures while two are written, which shows that KoepfePruefen reports
    // the stored number and that the walk goes by the records themselves.
    const QString strText = schreiben({ a, b }, 7);
    CAustauschPaar paar;
    QString strPfad;
    QString strFehler;
    ASSERT_TRUE(paar.Oeffnen(strText, CAustauschPaar::DatenName(strText), strPfad, strFehler));
    qint32 nAnzahl = 0;
    ASSERT_TRUE(paar.KoepfePruefen(nAnzahl));
    EXPECT_EQ(nAnzahl, 7);
    QList<qint64> positionen;
    // Starts as true so that the check below can only pass if Durchsuchen sets it.
    bool bAbgeschnitten = true;
    ASSERT_TRUE(paar.Durchsuchen(positionen, bAbgeschnitten));
    EXPECT_FALSE(bAbgeschnitten);
    ASSERT_EQ(positionen.size(), 2);
    QList<QByteArray> gelesen;
    // The way from record to picture: a position in the text file gives the record, the record
    // gives the position in the data file, and the entry there is copied into any open QIODevice.
    for (const qint64 nPos : positionen) {
        QByteArray record;
        ASSERT_TRUE(paar.LeseRecord(nPos, record));
        QBuffer ziel;
        ziel.open(QIODevice::WriteOnly);
        EXPECT_EQ(paar.KopiereEintrag(CUtilExport::GetExportBildDatenPosition(record), ziel, strFehler),
            CAustauschPaar::Eintrag::Ok);
        gelesen.append(ziel.data());
    }
    EXPECT_EQ(gelesen, (QList<QByteArray> { a, b }));
}

TEST_F(AustauschPaarTest, DamagedPairsAreRefusedBeforeAnythingIsRead)
{
    const QString strText = schreiben({ PaarMuster(50, 3), PaarMuster(60, 4) });
    const QString strDaten = CAustauschPaar::DatenName(strText);
    const QByteArray text = TempTree::read(strText);
    const QByteArray daten = TempTree::read(strDaten);
    const int nLaenge1 = qFromLittleEndian<quint16>(text.constData() + 16);

    struct Fall
    {
        const char* name;
        // Changes fresh copies of both files' bytes, so a case can damage either file or both.
        std::function<void(QByteArray& text, QByteArray& daten)> aendern;
        bool koepfe; // the heads pass
        bool durchsuchen; // the walk passes
        int records; // complete records when it does
        bool abgeschnitten;
    };
    // Overwrites the first record's length field, which lies right behind the 16-byte head. n is
    // captured by value because the returned lambda outlives the call.
    auto laenge = [](int n) {
        return [n](QByteArray& t, QByteArray&) { qToLittleEndian<quint16>(quint16(n), t.data() + 16); };
    };
    // Head and walk are judged separately: a wrong time, magic or version fails the heads, yet the
    // walk still finds both records. A bad length stops the walk, whereas a last record cut short
    // only sets the flag and leaves the complete ones. A single byte at the end is too short for a
    // length field and does not count as a cut record.
    const Fall faelle[] = {
        { "unchanged", [](QByteArray&, QByteArray&) {}, true, true, 2, false },
        { "other time", [](QByteArray&, QByteArray& d) { d[8] = char(d[8] + 1); }, false, true, 2, false },
        { "other magic", [](QByteArray& t, QByteArray&) { t[0] = 'X'; }, false, true, 2, false },
        { "version 2", [](QByteArray&, QByteArray& d) { d[4] = 2; }, false, true, 2, false },
        { "length 131", laenge(131), true, false, 0, false },
        { "length 10001", laenge(10001), true, false, 0, false },
        { "length 0", laenge(0), true, false, 0, false },
        { "last record cut", [](QByteArray& t, QByteArray&) { t.chop(3); }, true, true, 1, true },
        { "one byte after the records", [](QByteArray& t, QByteArray&) { t.append('\x05'); }, true, true, 2,
            false },
        { "text head only",
            [nLaenge1](QByteArray& t, QByteArray&) {
                t.truncate(16);
                Q_UNUSED(nLaenge1);
            },
            true, true, 0, false },
        { "short head", [](QByteArray& t, QByteArray&) { t.truncate(10); }, false, true, 0, false },
    };
    for (const Fall& f : faelle) {
        QByteArray t = text;
        QByteArray d = daten;
        f.aendern(t, d);
        m_tmp.write(QStringLiteral("paar.krx"), t);
        m_tmp.write(QStringLiteral("paar_1.krx"), d);
        CAustauschPaar paar;
        QString strPfad;
        QString strFehler;
        // Opening succeeds for every kind of damage, even a head of ten bytes. A caller must run
        // KoepfePruefen and Durchsuchen before it trusts the content.
        ASSERT_TRUE(paar.Oeffnen(strText, strDaten, strPfad, strFehler)) << f.name;
        qint32 nAnzahl = 0;
        EXPECT_EQ(paar.KoepfePruefen(nAnzahl), f.koepfe) << f.name;
        QList<qint64> positionen;
        bool bAbgeschnitten = false;
        EXPECT_EQ(paar.Durchsuchen(positionen, bAbgeschnitten), f.durchsuchen) << f.name;
        if (f.durchsuchen) {
            EXPECT_EQ(positionen.size(), f.records) << f.name;
            EXPECT_EQ(bAbgeschnitten, f.abgeschnitten) << f.name;
        }
    }
}

TEST_F(AustauschPaarTest, EntriesOutsideTheDataFileAreRefusedWithoutAllocating)
{
    const QString strText = schreiben({ PaarMuster(500, 5) });
    const QString strDaten = CAustauschPaar::DatenName(strText);
    QByteArray daten = TempTree::read(strDaten);
    struct Fall
    {
        const char* name;
        quint32 position;
        quint32 groesse; // written into the size field at `position` when it lies inside
        CAustauschPaar::Eintrag erwartet;
    };
    // The data file has 12 + 4 + 500 = 516 bytes, so 501 is the first size that does not fit. With
    // 0xFFFFFFFF the end would wrap to 15 in 32-bit arithmetic and look valid, so the sum needs a
    // wider type. The cut size field starts at 514, where only two bytes are left.
    const Fall faelle[] = {
        { "inside", 12, 500, CAustauschPaar::Eintrag::Ok },
        { "size past the end", 12, 501, CAustauschPaar::Eintrag::Ausserhalb },
        { "size 4 GiB - 1", 12, 0xFFFFFFFFu, CAustauschPaar::Eintrag::Ausserhalb },
        { "position past the end", 0x7FFFFFF0u, 0, CAustauschPaar::Eintrag::Ausserhalb },
        { "position inside the head", 4, 0, CAustauschPaar::Eintrag::Ausserhalb },
        { "size field cut", quint32(daten.size() - 2), 0, CAustauschPaar::Eintrag::Ausserhalb },
    };
    for (const Fall& f : faelle) {
        QByteArray d = daten;
        // Only the entry at 12 has a size field worth changing; the other positions lie in the
        // head, at the cut end or far outside the buffer.
        if (f.position == 12)
            qToLittleEndian<quint32>(f.groesse, d.data() + 12);
        m_tmp.write(QStringLiteral("paar_1.krx"), d);
        CAustauschPaar paar;
        QString strPfad;
        QString strFehler;
        ASSERT_TRUE(paar.Oeffnen(strText, strDaten, strPfad, strFehler));
        QBuffer ziel;
        ziel.open(QIODevice::WriteOnly);
        EXPECT_EQ(paar.KopiereEintrag(f.position, ziel, strFehler), f.erwartet) << f.name;
        if (f.erwartet != CAustauschPaar::Eintrag::Ok) {
            EXPECT_TRUE(ziel.data().isEmpty()) << f.name;
        }
    }

    // A size beyond what a full load may hold is refused before a byte is read: a sparse data
    // file makes it real without the disk space.
    QFile gross(strDaten);
    ASSERT_TRUE(gross.open(QIODevice::ReadWrite));
    // The file is really made this long, so the entry lies inside it and only the limit on the
    // size can refuse it.
    const qint64 n = CAustauschPaar::kMaxEintrag + 1;
    ASSERT_TRUE(gross.resize(12 + 4 + n));
    char feld[4];
    qToLittleEndian<quint32>(quint32(n), feld);
    ASSERT_TRUE(gross.seek(12));
    ASSERT_EQ(gross.write(feld, 4), 4);
    // Closing flushes QFile's buffer, so the reader opened next sees the new size field.
    gross.close();
    CAustauschPaar paar;
    QString strPfad;
    QString strFehler;
    ASSERT_TRUE(paar.Oeffnen(strText, strDaten, strPfad, strFehler));
    QBuffer ziel;
    ziel.open(QIODevice::WriteOnly);
    qint64 nGroesse = 0;
    // The size is reported even though the entry is refused, and the target stays empty.
    EXPECT_EQ(paar.KopiereEintrag(12, ziel, strFehler, &nGroesse), CAustauschPaar::Eintrag::ZuGross);
    EXPECT_EQ(nGroesse, n);
    EXPECT_TRUE(ziel.data().isEmpty());
}

TEST_F(AustauschPaarTest, FailedWriteCutsBothFilesBackToTheLastCompletePicture)
{
    const QString strText = m_tmp.file(QStringLiteral("paar.krx"));
    const QString strDaten = CAustauschPaar::DatenName(strText);
    QStringList bilder;
    for (int i = 0; i < 4; ++i)
        bilder.append(m_tmp.write(QStringLiteral("b%1.jpg").arg(i), PaarMuster(40000, i)));
    CAustauschPaar paar;
    QString strPfad;
    QString strFehler;
    ASSERT_TRUE(paar.Anlegen(strText, kPaarZeit, 4, strPfad, strFehler));
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(paar.SchreibeBild(PaarRecord(QStringLiteral("jpg")), bilder[i], strFehler),
            CAustauschPaar::Schreiben::Ok);
    // Taken while the pair is still open, so both files must already be complete on disk after
    // each successful SchreibeBild. The data file then has 12 + 2 * 40,004 = 80,020 bytes.
    const qint64 nText = QFileInfo(strText).size();
    const qint64 nDaten = QFileInfo(strDaten).size();
    {
        // The disk fills in the middle of picture 3's bytes.
        DateiGroessenGrenze grenze(rlim_t(nDaten + 20000));
        // The limit lies at 100,020 bytes, while the third entry would need 120,024. The write
        // therefore fails after part of the picture has gone out. The limit object lives only in
        // this block.
        ASSERT_TRUE(grenze.IsOk());
        EXPECT_EQ(paar.SchreibeBild(PaarRecord(QStringLiteral("jpg")), bilder[2], strFehler),
            CAustauschPaar::Schreiben::Schreibfehler);
        EXPECT_FALSE(strFehler.isEmpty());
    }
    paar.Schliessen();
    EXPECT_EQ(QFileInfo(strText).size(), nText);
    EXPECT_EQ(QFileInfo(strDaten).size(), nDaten);

    // A fresh reader must find a valid pair: the head still announces four pictures, but the walk
    // ends cleanly after two, with no cut record.
    CAustauschPaar leser;
    ASSERT_TRUE(leser.Oeffnen(strText, strDaten, strPfad, strFehler));
    qint32 nAnzahl = 0;
    EXPECT_TRUE(leser.KoepfePruefen(nAnzahl));
    QList<qint64> positionen;
    bool bAbgeschnitten = false;
    EXPECT_TRUE(leser.Durchsuchen(positionen, bAbgeschnitten));
    EXPECT_EQ(positionen.size(), 2);
    EXPECT_FALSE(bAbgeschnitten);
}

TEST_F(AustauschPaarTest, AnEntryPastTheAddressableEndIsNotWritten)
{
    const QString strText = m_tmp.file(QStringLiteral("paar.krx"));
    const QString strDaten = CAustauschPaar::DatenName(strText);
    const QString strBild = m_tmp.write(QStringLiteral("b.jpg"), PaarMuster(1000, 9));
    CAustauschPaar paar;
    // Lowers the limit so that the refusal can be reached with small files. Each entry takes 4 +
    // 1,000 = 1,004 bytes, so entries start at 12, 1,016 and 2,020. The limit applies to the start
    // of an entry, not its end.
    paar.SetMaxPosition(12 + 1004);
    QString strPfad;
    QString strFehler;
    ASSERT_TRUE(paar.Anlegen(strText, kPaarZeit, 3, strPfad, strFehler));
    EXPECT_EQ(paar.SchreibeBild(PaarRecord(QStringLiteral("jpg")), strBild, strFehler),
        CAustauschPaar::Schreiben::Ok);
    // The second starts exactly at the last addressable position; the third would start past it.
    EXPECT_EQ(paar.SchreibeBild(PaarRecord(QStringLiteral("jpg")), strBild, strFehler),
        CAustauschPaar::Schreiben::Ok);
    const qint64 nText = QFileInfo(strText).size();
    // A full pair is a result of its own, apart from a write error, and neither file has grown
    // afterwards.
    EXPECT_EQ(paar.SchreibeBild(PaarRecord(QStringLiteral("jpg")), strBild, strFehler),
        CAustauschPaar::Schreiben::Voll);
    paar.Schliessen();
    EXPECT_EQ(QFileInfo(strText).size(), nText);
    EXPECT_EQ(QFileInfo(strDaten).size(), 12 + 2 * 1004);
}

TEST_F(AustauschPaarTest, NoHalfPairWhenTheDataFileCannotBeCreated)
{
    const QString strText = m_tmp.file(QStringLiteral("paar.krx"));
    // A folder under the data file's name: it cannot be created as a file.
    m_tmp.mkdir(QStringLiteral("paar_1.krx"));
    CAustauschPaar paar;
    QString strPfad;
    QString strFehler;
    // When the second file fails, the first must not stay behind. strPfad names the file that
    // caused the failure, here the data file, not the path passed in.
    EXPECT_FALSE(paar.Anlegen(strText, kPaarZeit, 1, strPfad, strFehler));
    EXPECT_EQ(strPfad, CAustauschPaar::DatenName(strText));
    EXPECT_FALSE(strFehler.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(strText));
}

} // namespace
