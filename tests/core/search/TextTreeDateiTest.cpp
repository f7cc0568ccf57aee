#include "core/search/TextTreeDatei.h"

#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/DateiGroessenGrenze.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class TextTreeDateiTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_pIni = std::make_unique<PrivateProfile>(m_tmp.file(u"config/Korvinax.ini"_s));
        m_tmp.mkdir(u"config"_s);
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_pIni.get();
            s.ui.feedback = &m_feedback;
        });
    }

    TempTree m_tmp;
    std::unique_ptr<PrivateProfile> m_pIni;
    RecordingFeedback m_feedback;
};

// Bytes as the Windows program writes them and as other editors leave them, and the lines they
// hold. Encoding the lines gives the Windows bytes back exactly.
TEST_F(TextTreeDateiTest, BytesAndLines)
{
    struct Fall
    {
        const char* name;
        QByteArray bytes;
        QStringList lines;
        bool zurueck; // Encode(lines) == bytes
    };
    const Fall faelle[] = {
        { "Windows-1252 with CR LF", "Natur/B\xE4ume/Eiche\r\nNatur/Tiere\r\nAuto\r\n",
            { u"Natur/Bäume/Eiche"_s, u"Natur/Tiere"_s, u"Auto"_s }, true },
        { "bare LF", "Natur/B\xE4ume/Eiche\nNatur/Tiere\nAuto\n",
            { u"Natur/Bäume/Eiche"_s, u"Natur/Tiere"_s, u"Auto"_s }, false },
        { "last line without line end", "Auto\r\nHaus", { u"Auto"_s, u"Haus"_s }, false },
        { "an empty line is a line", "Auto\r\n\r\nHaus\r\n", { u"Auto"_s, QString(), u"Haus"_s }, true },
        { "stray CR inside a line", "Au\rto\r\n", { u"Auto"_s }, false },
        { "empty file", "", {}, true },
        // One line that Windows-1252 cannot hold: marked by itself, the rest stays readable.
        { "one marked line",
            "Auto\r\n\xEF\xBB\xBFSt\xC3\xA4"
            "dte/\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\r\n",
            { u"Auto"_s, u"Städte/Москва"_s }, true },
        // Lines between others: a marked one longer than its text, a Windows-1252 one whose "€"
        // has no Latin-1 byte, one whose
        // bytes form UTF-8 ("Ã¤") but read as Windows-1252.
        { "mixed lines in the middle",
            "Auto\r\n\xEF\xBB\xBF\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\r\nPreis 5\x80\r\n"
            "\xC3\xA4\r\nZug\r\n",
            { u"Auto"_s, u"Москва"_s, u"Preis 5€"_s, u"Ã¤"_s, u"Zug"_s }, true },
        // A first line that needs UTF-8 makes the whole file UTF-8 behind one mark.
        { "UTF-8 throughout",
            "\xEF\xBB\xBF\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\r\nB\xC3\xA4ume\r\n",
            { u"Москва"_s, u"Bäume"_s }, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(TextTreeDatei::Decode(fall.bytes), fall.lines);
        if (fall.zurueck) {
            EXPECT_EQ(TextTreeDatei::Encode(fall.lines), fall.bytes);
        }
        EXPECT_EQ(TextTreeDatei::Decode(TextTreeDatei::Encode(fall.lines)), fall.lines);
    }
}

// Long and deep lines are kept whole.
TEST_F(TextTreeDateiTest, LongAndDeepLinesSurviveASave)
{
    QStringList teile;
    for (int i = 0; i < 120; ++i)
        teile.append(u"Ebene%1"_s.arg(i));
    const QStringList lines { teile.join(u'/'), QString(9000, u'x'), u"Auto"_s };
    const QString pfad = m_tmp.file(u"KeyWort.txt"_s);
    ASSERT_TRUE(TextTreeDatei::WriteTextTree(pfad, lines));
    QStringList gelesen;
    ASSERT_TRUE(TextTreeDatei::ReadTextTree(pfad, gelesen));
    EXPECT_EQ(gelesen, lines);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// Every line of a Windows-1252 file is stored as the stored-text codec stores it alone, wherever
// in a short or long line the character that needs care stands: one beyond Windows-1252, one
// that differs from Latin-1, or a pair that would read as UTF-8.
TEST_F(TextTreeDateiTest, EachLineStoresAsTheCodecStoresIt)
{
    const QString besondere[] = { u"\u00e4"_s, u"\u00ff"_s, u"\u20ac"_s, u"\u0085"_s, u"\u4e2d"_s,
        u"\uff0c"_s, u"\u00c3\u00a4"_s, u"\u00f4\u00bf"_s, u"\u00c3"_s, u"\u00c1\u00a4"_s };
    for (const QString& besonders : besondere) {
        for (qsizetype laenge = besonders.size(); laenge <= 26; ++laenge) {
            for (qsizetype pos = 0; pos + besonders.size() <= laenge; ++pos) {
                QString line(laenge, u'a');
                line.replace(pos, besonders.size(), besonders);
                SCOPED_TRACE(line.toStdString());
                EXPECT_EQ(TextTreeDatei::Encode({ u"Auto"_s, line }),
                    "Auto\r\n" + StoredText::encode(line) + "\r\n");
            }
        }
    }
}

TEST_F(TextTreeDateiTest, OnlyAMissingFileReadsAsAnEmptyTree)
{
    QStringList lines { u"alt"_s };
    EXPECT_TRUE(TextTreeDatei::ReadTextTree(m_tmp.file(u"KeyWort.txt"_s), lines));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    // A folder where the file should be: an error, not an empty tree.
    const QString ordner = m_tmp.mkdir(u"ordner/KeyWort.txt"_s);
    lines = QStringList { u"alt"_s };
    EXPECT_FALSE(TextTreeDatei::ReadTextTree(ordner, lines));
    EXPECT_TRUE(lines.isEmpty());
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_TRUE(m_feedback.shown[0].second.startsWith(u"Lesefehler in der Datei: "_s + ordner + u'\n'))
        << qPrintable(m_feedback.shown[0].second);

    // No read permission (root reads everything, so only an ordinary user sees this).
    if (::geteuid() != 0) {
        const QString pfad = m_tmp.write(u"gesperrt/KeyWort.txt"_s, "Auto\r\n");
        QFile::setPermissions(pfad, QFileDevice::WriteOwner);
        EXPECT_FALSE(TextTreeDatei::ReadTextTree(pfad, lines));
        EXPECT_EQ(m_feedback.shown.size(), 2);
        QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(TextTreeDateiTest, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    const QByteArray alt = "Natur/Tiere\r\nAuto\r\n";
    const QString pfad = m_tmp.write(u"KeyWort.txt"_s, alt);
    QStringList gross;
    for (int i = 0; i < 2000; ++i)
        gross.append(u"Ordner%1/Wort%1"_s.arg(i));

    // A full disk: the limit lets the old file's size through, not the new one's.
    {
        DateiGroessenGrenze grenze(4096);
        ASSERT_TRUE(grenze.IsOk());
        EXPECT_FALSE(TextTreeDatei::WriteTextTree(pfad, gross));
    }
    EXPECT_EQ(TempTree::read(pfad), alt);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_TRUE(m_feedback.shown[0].second.startsWith(pfad + u" - Datei-Schreibfehler\n"_s))
        << qPrintable(m_feedback.shown[0].second);
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::Files), QStringList { u"KeyWort.txt"_s })
        << "no temporary file left";

    // Write-protected: never replaced.
    QFile::setPermissions(pfad, QFileDevice::ReadOwner);
    EXPECT_FALSE(TextTreeDatei::WriteTextTree(pfad, { u"Neu"_s }));
    EXPECT_EQ(TempTree::read(pfad), alt);
    ASSERT_EQ(m_feedback.shown.size(), 2);
    EXPECT_TRUE(
        m_feedback.shown[1].second.startsWith(u"Die Datei: '"_s + pfad + u"' kann nicht geöffnet werden."_s));
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A missing folder.
    const QString fehlt = m_tmp.file(u"fehlt/KeyWort.txt"_s);
    EXPECT_FALSE(TextTreeDatei::WriteTextTree(fehlt, { u"Neu"_s }));
    ASSERT_EQ(m_feedback.shown.size(), 3);
    EXPECT_TRUE(m_feedback.shown[2].second.startsWith(
        u"Die Datei: '"_s + fehlt + u"' kann nicht geöffnet werden."_s));

    // And a save that works replaces the file.
    EXPECT_TRUE(TextTreeDatei::WriteTextTree(pfad, { u"Neu"_s }));
    EXPECT_EQ(TempTree::read(pfad), QByteArray("Neu\r\n"));
}

TEST_F(TextTreeDateiTest, FileLiesBesideTheValueLists)
{
    struct Fall
    {
        const char* wert; // null: no key
        QString erwartet;
    };
    const Fall faelle[] = {
        { "/daten", u"/daten/KeyWort.txt"_s },
        { "/daten/", u"/daten/KeyWort.txt"_s },
        { "", QString() },
        { nullptr, u"<ini>/KeyWort.txt"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wert ? fall.wert : "(no key)");
        if (fall.wert)
            m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, QString::fromUtf8(fall.wert));
        else
            m_pIni->DeleteKey(u"SharedPath"_s, u"TextTreePath"_s);
        QString erwartet = fall.erwartet;
        erwartet.replace(u"<ini>"_s, m_tmp.file(u"config"_s));
        EXPECT_EQ(TextTreeDatei::GetTextTreeFileName(), erwartet);
    }
    // Exists only as a file, not as a folder.
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, m_tmp.file(u"geteilt"_s));
    EXPECT_FALSE(TextTreeDatei::ExistTextTreeFile());
    m_tmp.mkdir(u"geteilt/KeyWort.txt"_s);
    EXPECT_FALSE(TextTreeDatei::ExistTextTreeFile());
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, m_tmp.file(u"anders"_s));
    m_tmp.write(u"anders/KeyWort.txt"_s, "Auto\r\n");
    EXPECT_TRUE(TextTreeDatei::ExistTextTreeFile());
}

} // namespace
