// The thesaurus file in the keyword folder of a test's program INI: lookups of ids as text,
// the whole section read back, and saves that issue ids, keep the rest of the file and refuse
// with a message, each checked on the file's bytes.

#include "core/search/ThesaurusDatei.h"

#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kDrei = "[Thesaurus]\r\n3=Natur|Tiere\r\n5=Auto\r\n9=Natur|B\xE4ume|Eiche\r\n";

/// `text` as Windows' wide profile functions write it: UTF-16 LE behind its mark.
QByteArray utf16(const QString& text)
{
    return QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

class ThesaurusDateiTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_tmp.mkdir(u"config"_s);
        m_pIni = std::make_unique<PrivateProfile>(m_tmp.file(u"config/Korvinax.ini"_s));
        m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, m_tmp.mkdir(u"geteilt"_s));
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_pIni.get();
            s.ui.feedback = &m_feedback;
        });
    }

    QString datei() const { return m_tmp.file(u"geteilt/Thesaurus.txt"_s); }
    void schreibe(const QByteArray& bytes) { m_tmp.write(u"geteilt/Thesaurus.txt"_s, bytes); }
    QByteArray inhalt() const
    {
        QFile f(datei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }
    static QString text(std::vector<quint16> ids, bool blanks = true)
    {
        QString out = u"alt"_s;
        ThesaurusDatei::GetThesaurusText(ids.data(), int(ids.size()), out, blanks);
        return out;
    }

    TempTree m_tmp;
    std::unique_ptr<PrivateProfile> m_pIni;
    RecordingFeedback m_feedback;
};

TEST_F(ThesaurusDateiTest, FileNameFollowsTheKeywordFolder)
{
    EXPECT_EQ(ThesaurusDatei::GetThesaurusFileName(), datei());
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, u"/srv/geteilt"_s);
    EXPECT_EQ(ThesaurusDatei::GetThesaurusFileName(), u"/srv/geteilt/Thesaurus.txt"_s);
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, QString());
    EXPECT_EQ(ThesaurusDatei::GetThesaurusFileName(), QString());
}

// Ids as text: sorted without regard to case, CR LF after each, unknown ids dropped, 65535
// as "[*LEER*]", values whole.
TEST_F(ThesaurusDateiTest, IdsAsText)
{
    schreibe(kDrei + "7=Orte;Pl\xE4tze\r\n11=bahn\r\n");
    struct Fall
    {
        const char* name;
        std::vector<quint16> ids;
        bool blanks;
        QString erwartet;
    };
    const Fall faelle[] = {
        { "three terms sorted", { 9, 3, 5 }, true, u"Auto\r\nNatur | Bäume | Eiche\r\nNatur | Tiere\r\n"_s },
        { "without blanks", { 9 }, false, u"Natur|Bäume|Eiche\r\n"_s },
        { "empty id and absent id", { 65535, 4 }, true, u"[*LEER*]\r\n"_s },
        { "id 0 is no term", { 0 }, true, QString() },
        { "a label with ;", { 7 }, true, u"Orte;Plätze\r\n"_s },
        { "case does not order", { 11, 5 }, true, u"Auto\r\nbahn\r\n"_s },
        { "no ids", {}, true, QString() },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(text(f.ids, f.blanks), f.erwartet) << f.name;
}

TEST_F(ThesaurusDateiTest, WithoutAFileOnlyTheEmptyIdHasText)
{
    EXPECT_EQ(text({ 9, 3 }), QString());
    EXPECT_EQ(text({ 3, 65535 }), u"[*LEER*]\r\n"_s);
    // Without a keyword folder there is no file at all.
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, QString());
    EXPECT_EQ(text({ 65535 }), QString());
}

// The lookups keep the parsed file between calls; a changed file is read again at once.
TEST_F(ThesaurusDateiTest, LookupsSeeAChangedFile)
{
    schreibe(kDrei);
    EXPECT_EQ(text({ 5 }), u"Auto\r\n"_s);
    schreibe("[Thesaurus]\r\n5=Autos\r\n");
    EXPECT_EQ(text({ 5 }), u"Autos\r\n"_s);
    // Same size within the same clock tick: only the bytes tell.
    schreibe("[Thesaurus]\r\n5=Bahns\r\n");
    EXPECT_EQ(text({ 5 }), u"Bahns\r\n"_s);
    QFile::remove(datei());
    EXPECT_EQ(text({ 5 }), QString());
}

// The section read whole: every entry however long the section, values with ";" whole, the
// first of two equal keys, comments and stray lines skipped.
TEST_F(ThesaurusDateiTest, SectionReadWhole)
{
    QByteArray bytes
        = "; Kopf\r\n[Thesaurus]\r\n; Kommentar\r\n1=A;B\r\nohne Gleich\r\n 2 = C | D \r\n1=doppelt\r\n";
    for (int i = 3; i <= 6000; ++i)
        bytes += QByteArray::number(i) + "=Gruppe|Untergruppe|Begriff mit etwas Text " + QByteArray::number(i)
            + "\r\n";
    bytes += "[Andere]\r\n9999=nicht hier\r\n";
    ASSERT_GT(bytes.size(), 200 * 1024);
    schreibe(bytes);

    QStringList keys;
    QStringList values;
    ASSERT_TRUE(ThesaurusDatei::ReadSection(datei(), keys, values));
    ASSERT_EQ(keys.size(), 6000);
    ASSERT_EQ(values.size(), 6000);
    EXPECT_EQ(keys[0], u"1"_s);
    EXPECT_EQ(values[0], u"A;B"_s);
    EXPECT_EQ(keys[1], u"2"_s);
    EXPECT_EQ(values[1], u"C | D"_s);
    EXPECT_EQ(keys.last(), u"6000"_s);
    EXPECT_EQ(values.last(), u"Gruppe|Untergruppe|Begriff mit etwas Text 6000"_s);
    EXPECT_EQ(ThesaurusDatei::VergebenBis(datei()), 6000);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// A UTF-16 thesaurus with one stray byte in a term's line, as a damaged copy or transfer leaves
// it: that line is left out and named once, every other term reads right, the lookups see them
// too, the damaged term's id is never issued again, and reading writes nothing.
TEST_F(ThesaurusDateiTest, StrayByteInAUtf16FileCostsOnlyItsLine)
{
    const QString begriffe = u"; Begriffe\r\n[Thesaurus]\r\n3=Natur|Tiere\r\n42=Natur|Bäume|Eiche\r\n"
                             u"5=Städte|Köln\r\n7=Ελλάδα|Αθήνα\r\n9=Auto\r\n"_s;
    QByteArray bytes = utf16(begriffe);
    // An odd byte in the middle of "Bäume" of line 4.
    bytes.insert(bytes.indexOf(QByteArray("B\0", 2),
                     bytes.indexOf(QByteArray("4\0"
                                              "2\0",
                         4)))
            + 3,
        '\x7F');
    schreibe(bytes);

    QStringList keys;
    QStringList values;
    ASSERT_TRUE(ThesaurusDatei::ReadSection(datei(), keys, values));
    EXPECT_EQ(keys, QStringList({ u"3"_s, u"5"_s, u"7"_s, u"9"_s }));
    EXPECT_EQ(values, QStringList({ u"Natur|Tiere"_s, u"Städte|Köln"_s, u"Ελλάδα|Αθήνα"_s, u"Auto"_s }));
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].first, int(CRueckmeldung::ART_AUSRUFEZEICHEN));
    EXPECT_EQ(m_feedback.shown[0].second,
        u"In der Thesaurusdatei \"%1\" ist Zeile 4 beschädigt und kann nicht gelesen werden.\nDer Begriff "
        u"dieser Zeile fehlt im Thesaurus. Die Datei bleibt unverändert, solange der Thesaurus nicht "
        u"gespeichert wird."_s.arg(datei()));
    EXPECT_EQ(inhalt(), bytes);

    EXPECT_EQ(text({ 9, 3, 7, 5 }), u"Auto\r\nNatur | Tiere\r\nStädte | Köln\r\nΕλλάδα | Αθήνα\r\n"_s);
    EXPECT_EQ(text({ 42 }), QString());
    EXPECT_EQ(ThesaurusDatei::VergebenBis(datei()), 42);
    EXPECT_EQ(m_feedback.shown.size(), 1) << "lookups and id counts do not repeat the message";
    EXPECT_EQ(inhalt(), bytes);

    // Two damaged lines are named in one message; the save that follows keeps the file UTF-16
    // and does not give the lost term's id to a new one.
    bytes.insert(bytes.indexOf(QByteArray("A\0u\0", 4)) + 1, '\x01');
    schreibe(bytes);
    keys.clear();
    values.clear();
    ASSERT_TRUE(ThesaurusDatei::ReadSection(datei(), keys, values));
    EXPECT_EQ(keys, QStringList({ u"3"_s, u"5"_s, u"7"_s }));
    ASSERT_EQ(m_feedback.shown.size(), 2);
    EXPECT_TRUE(m_feedback.shown[1].second.contains(u"sind die Zeilen 4, 7 beschädigt"_s))
        << m_feedback.shown[1].second.toStdString();
    QList<int> ids { 3, 5, 7, 0 };
    ASSERT_TRUE(ThesaurusDatei::SpeichereBegriffe(datei(), ids, values + QStringList { u"Neu"_s }));
    EXPECT_EQ(ids, QList<int>({ 3, 5, 7, 43 }));
    EXPECT_EQ(inhalt(),
        utf16(u"; Begriffe\r\n[Thesaurus]\r\n3=Natur|Tiere\r\n"
              u"5=Städte|Köln\r\n7=Ελλάδα|Αθήνα\r\n43=Neu\r\n"_s));
}

TEST_F(ThesaurusDateiTest, MissingAndUnreadableFiles)
{
    QStringList keys;
    QStringList values;
    EXPECT_TRUE(ThesaurusDatei::ReadSection(datei(), keys, values));
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    QDir().mkpath(datei());
    EXPECT_FALSE(ThesaurusDatei::ReadSection(datei(), keys, values));
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_TRUE(m_feedback.shown[0].second.startsWith(u"Lesefehler in der Datei: "_s + datei()));

    // Nor is a file that cannot be read ever replaced.
    QList<int> ids { 0 };
    EXPECT_FALSE(ThesaurusDatei::SpeichereBegriffe(datei(), ids, { u"A"_s }));
    EXPECT_EQ(m_feedback.shown.size(), 2);
    EXPECT_EQ(ids, QList<int> { 0 });
}

// New ids: one above the highest ever issued, in list order; repeated and invalid ids count
// as new; 65535 is never issued.
TEST_F(ThesaurusDateiTest, IdsAreIssuedOnce)
{
    struct Fall
    {
        const char* name;
        QList<int> ids;
        int vergebenBis;
        bool ok;
        QList<int> erwartet;
        int erwartetBis;
    };
    const Fall faelle[] = {
        { "two new after 12", { 12, 0, 3, 0 }, 0, true, { 12, 13, 3, 14 }, 14 },
        { "the mark above the list", { 12, 0 }, 14, true, { 12, 15 }, 15 },
        { "a repeated id", { 4, 4 }, 0, true, { 4, 5 }, 5 },
        { "out of range", { 65535, 70000, -1 }, 2, true, { 3, 4, 5 }, 5 },
        { "first id of an empty thesaurus", { 0 }, 0, true, { 1 }, 1 },
        { "the last id", { 65533, 0 }, 0, true, { 65533, 65534 }, 65534 },
        { "no id left", { 65534, 0 }, 0, false, { 65534, 0 }, 0 },
        { "no id left by the mark", { 1, 0 }, 65534, false, { 1, 0 }, 65534 },
    };
    for (const Fall& f : faelle) {
        QList<int> ids = f.ids;
        int bis = f.vergebenBis;
        EXPECT_EQ(ThesaurusDatei::IdsVergeben(ids, bis), f.ok) << f.name;
        EXPECT_EQ(ids, f.erwartet) << f.name;
        EXPECT_EQ(bis, f.erwartetBis) << f.name;
    }
}

// Saves on the bytes: the section goes to the end, written once; other sections, comments and
// line ends stay; the mark appears once the top term was deleted.
TEST_F(ThesaurusDateiTest, SavesKeepTheRestOfTheFile)
{
    struct Fall
    {
        const char* name;
        QByteArray vorher;
        QList<int> ids;
        QStringList values;
        QByteArray nachher;
        QList<int> erwartet;
    };
    const Fall faelle[] = {
        { "new file", QByteArray(), { 0, 0 }, { u"Natur|Tiere"_s, u"Auto"_s },
            "[Thesaurus]\r\n1=Natur|Tiere\r\n2=Auto\r\n", { 1, 2 } },
        { "two new after 12", "[Thesaurus]\r\n12=Auto\r\n", { 12, 0, 0 }, { u"Auto"_s, u"B"_s, u"C"_s },
            "[Thesaurus]\r\n12=Auto\r\n13=B\r\n14=C\r\n", { 12, 13, 14 } },
        { "14 deleted, one added", "[Thesaurus]\r\n12=Auto\r\n13=B\r\n14=C\r\n", { 12, 13, 0 },
            { u"Auto"_s, u"B"_s, u"D"_s }, "[Thesaurus]\r\n12=Auto\r\n13=B\r\n15=D\r\n", { 12, 13, 15 } },
        { "14 deleted", "[Thesaurus]\r\n12=Auto\r\n13=B\r\n14=C\r\n", { 12, 13 }, { u"Auto"_s, u"B"_s },
            "[ThesaurusNummern]\r\nVergebenBis=14\r\n[Thesaurus]\r\n12=Auto\r\n13=B\r\n", { 12, 13 } },
        { "then one added", "[ThesaurusNummern]\r\nVergebenBis=14\r\n[Thesaurus]\r\n12=Auto\r\n13=B\r\n",
            { 12, 13, 0 }, { u"Auto"_s, u"B"_s, u"E"_s },
            "[ThesaurusNummern]\r\nVergebenBis=15\r\n[Thesaurus]\r\n12=Auto\r\n13=B\r\n15=E\r\n",
            { 12, 13, 15 } },
        { "other sections and comments stay", "; Kopf\r\n[Thesaurus]\r\n1=A\r\n[Andere]\r\nx=1\r\n", { 1, 0 },
            { u"A"_s, u"B"_s }, "; Kopf\r\n[Andere]\r\nx=1\r\n[Thesaurus]\r\n1=A\r\n2=B\r\n", { 1, 2 } },
        { "a second section of the name goes too", "[Thesaurus]\r\n1=A\r\n[thesaurus]\r\n7=alt\r\n", { 1, 0 },
            { u"A"_s, u"B"_s }, "[Thesaurus]\r\n1=A\r\n2=B\r\n", { 1, 2 } },
        { "LF file, last line open", "[Andere]\nx=1", { 0 }, { u"A;B"_s },
            "[Andere]\nx=1\n[Thesaurus]\n1=A;B\n", { 1 } },
        { "umlauts as Windows-1252", QByteArray(), { 4 }, { u"Natur|Bäume"_s },
            "[Thesaurus]\r\n4=Natur|B\xE4ume\r\n", { 4 } },
        { "a UTF-8 file stays UTF-8", "\xEF\xBB\xBF[Thesaurus]\r\n1=A\r\n", { 1, 0 }, { u"A"_s, u"Bäume"_s },
            "\xEF\xBB\xBF[Thesaurus]\r\n1=A\r\n2=B\xC3\xA4ume\r\n", { 1, 2 } },
        { "Greek behind its own mark", QByteArray(), { 1 }, { u"Ελλάδα"_s },
            "[Thesaurus]\r\n1=\xEF\xBB\xBF\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1\r\n", { 1 } },
        { "a UTF-16 file stays UTF-16", utf16(u"[Andere]\r\nx=1\r\n[Thesaurus]\r\n1=A\r\n"_s), { 1, 0 },
            { u"A"_s, u"Bäume"_s }, utf16(u"[Andere]\r\nx=1\r\n[Thesaurus]\r\n1=A\r\n2=Bäume\r\n"_s),
            { 1, 2 } },
        { "a line break becomes a blank", QByteArray(), { 1 }, { u"A\nB"_s }, "[Thesaurus]\r\n1=A B\r\n",
            { 1 } },
    };
    for (const Fall& f : faelle) {
        QFile::remove(datei());
        if (!f.vorher.isNull())
            schreibe(f.vorher);
        QList<int> ids = f.ids;
        EXPECT_TRUE(ThesaurusDatei::SpeichereBegriffe(datei(), ids, f.values)) << f.name;
        EXPECT_EQ(inhalt(), f.nachher) << f.name;
        EXPECT_EQ(ids, f.erwartet) << f.name;

        // What was saved reads back as saved.
        QStringList keys;
        QStringList values;
        ASSERT_TRUE(ThesaurusDatei::ReadSection(datei(), keys, values)) << f.name;
        EXPECT_EQ(values, QStringList(f.values).replaceInStrings(u"\n"_s, u" "_s)) << f.name;
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// A save that cannot be done says so and changes nothing.
TEST_F(ThesaurusDateiTest, RefusedSaves)
{
    const QByteArray voll = "[Thesaurus]\r\n65534=Z\r\n";
    struct Fall
    {
        const char* name;
        QByteArray vorher; // null: no file
        bool schreibgeschuetzt;
        QString pfad; // empty: the thesaurus file
        bool leererPfad;
        QString meldung;
    };
    const QString ohneOrdner = m_tmp.file(u"fehlt/Thesaurus.txt"_s);
    const Fall faelle[] = {
        { "write-protected", kDrei, true, QString(), false,
            StringTable::format(Res::IDS_DATEI_NICHT_OEFFNEN, { datei(), qt_error_string(EACCES) }) },
        { "no id left", voll, false, QString(), false,
            StringTable::format(Res::IDS_THESAURUS_VOLL, { 65534 }) },
        { "no keyword folder", kDrei, false, QString(), true,
            StringTable::load(Res::IDS_THESAURUS_KEIN_ORDNER) },
        { "missing folder", QByteArray(), false, ohneOrdner, false, QString() },
    };
    for (const Fall& f : faelle) {
        m_feedback.shown.clear();
        QFile::setPermissions(datei(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(datei());
        if (!f.vorher.isNull())
            schreibe(f.vorher);
        if (f.schreibgeschuetzt)
            QFile::setPermissions(datei(), QFile::ReadOwner | QFile::ReadGroup);
        const QString pfad = f.leererPfad ? QString() : f.pfad.isEmpty() ? datei() : f.pfad;
        QList<int> ids { 3, 0 };
        EXPECT_FALSE(ThesaurusDatei::SpeichereBegriffe(pfad, ids, { u"A"_s, u"B"_s })) << f.name;
        EXPECT_EQ(ids, (QList<int> { 3, 0 })) << f.name;
        EXPECT_EQ(inhalt(), f.vorher.isNull() ? QByteArray("<fehlt>") : f.vorher) << f.name;
        ASSERT_EQ(m_feedback.shown.size(), 1) << f.name;
        EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_FEHLER) << f.name;
        if (!f.meldung.isEmpty())
            EXPECT_EQ(m_feedback.shown[0].second, f.meldung) << f.name;
        else
            EXPECT_TRUE(m_feedback.shown[0].second.startsWith(u"Die Datei: '"_s + ohneOrdner)) << f.name;
    }
    EXPECT_FALSE(QFile::exists(ohneOrdner));
    QFile::setPermissions(datei(), QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
