// "Bilden der notwendigen Dateien für eine externe Diashow" over a real database in a temporary
// "Bilder/Urlaub": the exact bytes of the command file, the keys copied into the settings file,
// the music list, the fields left empty, the refused info path, the program's own INI staying
// the program's, and files that cannot be written.

#include "export/DlgWriteExtDiashow.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/image/Pinsel.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilUmgebung.h"
#include "export/ExportIds.h"
#include "resources/StringTable.h"
#include "tests/support/FakeBildDokument.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives the dialog that writes the command file and the settings file for an external slide show,
// then reads both files back from disk. SetUp builds a database in a temporary folder, opens it
// and seeds the program's INI with settings whose fate the tests follow. ok() fills the dialog and
// presses OK, after which the tests compare bytes through TempTree::read and single keys through
// PrivateProfile. Messages land in m_feedback, so a refusal shows as recorded text plus a dialog
// that is still visible.
class ExterneDiashowTest : public KuvoTestFixture
{
protected:
    // Only addresses are handed over, so the feedback and both documents must live as long as
    // these services are used; as members of the fixture they last for the whole test.
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_feedback;
        s.document.databaseDocument = &m_dokument;
        s.document.pictureDocument = &m_bildDokument;
    }
    void SetUp() override
    {
        KuvoTestFixture::SetUp();
        m_strDb = m_tmp.mkdir(u"Bilder/Urlaub"_s);
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a
        // database that was not created or, below, not opened.
        ASSERT_TRUE(CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(m_strDb + u'/', true), 36, u"Urlaub"_s, true, QString(), true));
        const QString strKey = registrieren(u"Bilder/Urlaub"_s, u"Urlaub"_s);
        m_bildDokument.folders[strKey] = m_strDb;
        // The folder is entered under a second key as well, so a lookup by the registered key or
        // by a null QString leads to the same place.
        m_bildDokument.folders[QString()] = m_strDb;
        CKuvoIni::SetDefaultDB(strKey);
        ASSERT_TRUE(m_kuvo.Open());
        // Settings as a user has them: some changed, some never written.
        m_pIni->WriteInt(u"VOLLBILD"_s, u"KURZFASSUNG"_s, 1);
        m_pIni->WriteInt(u"VOLLBILD"_s, u"MAX_CHAR"_s, 80);
        m_pIni->WriteString(u"VOLLBILD"_s, u"SORTIERREIHENFOLGE"_s, u"2,256"_s);
        // This value takes another way than its neighbours: it has to appear in the dialog's time
        // field and as DIA=5000 in the command file, but not in the settings file.
        m_pIni->WriteInt(u"DIASHOW"_s, u"Zeit"_s, 5000);
        m_pIni->WriteInt(u"DIASHOW"_s, u"MitSound"_s, 2);
        m_pIni->WriteInt(u"Sort"_s, u"SortNr"_s, 3);
        m_pIni->WriteString(u"Search"_s, u"Beschreibung"_s, u"Strand"_s);
        m_pIni->WriteInt(u"Sound"_s, u"RandomSound"_s, 1);
    }

    /// The dialog with `stellen` applied to its fields, OK pressed.
    std::unique_ptr<CDlgWriteExtDiashow> ok(const std::function<void(CDlgWriteExtDiashow&)>& stellen = {})
    {
        auto pDlg = std::make_unique<CDlgWriteExtDiashow>(&m_kuvo);
        // OnInitDialog fills the fields, so it has to run before `stellen`; the other way round
        // the defaults would replace the test's input.
        pDlg->OnInitDialog();
        // An empty function means the defaults stay untouched. The check is needed because calling
        // an empty std::function throws.
        if (stellen)
            stellen(*pDlg);
        // Showing the dialog first gives the later isVisible() checks their meaning: one never
        // shown would count as closed even when OK was refused.
        pDlg->show();
        pDlg->OkButton()->click();
        return pDlg;
    }
    // The separator is added here, so m_strDb is kept without a trailing slash.
    QString datei(const QString& strName) const { return m_strDb + u'/' + strName; }

    RecordingFeedback m_feedback;
    FakeKuvoDokument m_dokument { m_kuvo };
    FakeBildDokument m_bildDokument;
    QString m_strDb;
};

TEST_F(ExterneDiashowTest, DefaultsWriteBothFilesBesideTheDatabase)
{
    auto pDlg = std::make_unique<CDlgWriteExtDiashow>(&m_kuvo);
    pDlg->OnInitDialog();
    // The info file is given with its full path, while the command file, settings file and audio
    // folder are plain names that end up beside it.
    EXPECT_EQ(pDlg->InfoEdit()->text(), datei(u"Korvinax.info"_s));
    EXPECT_EQ(pDlg->KommandoEdit()->text(), u"Start.cmd"_s);
    EXPECT_EQ(pDlg->IniEdit()->text(), u"Start.ini"_s);
    EXPECT_EQ(pDlg->AudioEdit()->text(), u"Audio"_s);
    EXPECT_EQ(pDlg->ZeitEdit()->text(), u"5000"_s);
    EXPECT_FALSE(pDlg->BeendenBox()->isChecked());
    EXPECT_TRUE(pDlg->ZufallBox()->isChecked());
    pDlg->resize(620, pDlg->sizeHint().height());
    pDlg->show();
    EXPECT_TRUE(SaveScreenshot(*pDlg, u"ExterneDiashow"_s));
    pDlg->OkButton()->click();
    EXPECT_FALSE(pDlg->isVisible());
    EXPECT_EQ(pDlg->result(), QDialog::Accepted);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();

    // The full info path is shortened to its file name. The time field becomes DIA, and the
    // unticked box becomes CLOSE=0. Comparing bytes also fixes the key order and the CRLF line
    // ends.
    EXPECT_EQ(TempTree::read(datei(u"Start.cmd"_s)),
        "[CMD]\r\nINFO=Korvinax.info\r\nAUDIO=Audio\r\nINI=Start.ini\r\nDIA=5000\r\nCLOSE=0\r\n");
    const PrivateProfile show(datei(u"Start.ini"_s));
    struct Wert
    {
        const char* section;
        const char* key;
        QString erwartet;
    };
    // Three kinds of rows: values taken from the user's INI (MAX_CHAR 80), values set regardless
    // of it (KURZFASSUNG is 1 there, 0 here), and keys SetUp never wrote that must still be
    // present (USpeed 20). Path0 and PathCount follow from the audio field.
    const Wert werte[] = {
        { "VOLLBILD", "KURZFASSUNG", u"0"_s }, // whatever the user has
        { "VOLLBILD", "MAX_CHAR", u"80"_s },
        { "VOLLBILD", "SORTIERREIHENFOLGE", u"2,256"_s },
        { "VOLLBILD", "MULTILINE", u"1"_s },
        { "VOLLBILD", "BILDAUDIO", u"1"_s },
        { "VOLLBILD", "SCHARFZEICHNEN", u"0"_s },
        { "Allgemein", "ScreenSaver", u"0"_s },
        { "DIASHOW", "USpeed", u"20"_s },
        { "DIASHOW", "Ueberblendungsdauer", u"1500"_s },
        { "DIASHOW", "MitSound", u"2"_s },
        { "DIASHOW", "Manuell", u"0"_s },
        { "Sort", "SortNr", u"3"_s },
        { "Sort", "SortRichtung", u"1"_s },
        { "Search", "Beschreibung", u"Strand"_s },
        { "Search", "BildsizeBis", QString() },
        { "Search", "Hochformat", u"1"_s },
        { "Search", "Kurzfassung", u"0"_s },
        { "Sound", "PathCount", u"1"_s },
        { "Sound", "Path0", u"Audio|1"_s },
        { "Sound", "RandomSound", u"1"_s },
    };
    for (const Wert& w : werte) {
        SCOPED_TRACE(w.key);
        // HasKey separates a key that is present but empty, as BildsizeBis must be, from one that
        // is absent.
        EXPECT_TRUE(show.HasKey(QString::fromLatin1(w.section), QString::fromLatin1(w.key)));
        EXPECT_EQ(show.GetString(QString::fromLatin1(w.section), QString::fromLatin1(w.key), u"fehlt"_s),
            w.erwartet);
    }
    // Not copied: the show's time comes from the command file.
    EXPECT_FALSE(show.HasKey(u"DIASHOW"_s, u"Zeit"_s));
    // The font the user never set: 16 points on the screen in Arial; the brushes' defaults.
    LogFont lf;
    PrivateProfile leser(datei(u"Start.ini"_s));
    ASSERT_TRUE(CUtilUmgebung::ReadWriteLOGFONT(true, lf, leser, u"VOLLBILD"_s, u"Font"_s));
    EXPECT_EQ(lf.lfFaceName, u"Arial"_s);
    // Points become pixels as 16 * dpi / 72, with 36 added to round to the nearest. At 96 dpi that
    // is (1536 + 36) / 72 = 21, so the height is -21. In a LOGFONT a negative height means the
    // character height without internal leading.
    EXPECT_EQ(lf.lfHeight, -((16 * pDlg->logicalDpiY() + 36) / 72));
    EXPECT_EQ(show.GetString(u"VOLLBILD"_s, u"BrushBk"_s),
        CPinsel::BrushDatenString(BRUSHDATEN::fromDefault(SettingsKeys::VOLLBILD::BrushBkDefault)));
    EXPECT_EQ(show.GetString(u"Farben"_s, u"VollbildBrush"_s),
        CPinsel::BrushDatenString(BRUSHDATEN::fromDefault(SettingsKeys::Farben::VollbildBrushDefault)));

    // The program's own INI is still the program's: a setting written now lands there.
    EXPECT_TRUE(CIniFile::WriteProgramInt(SettingsKeys::DIASHOW::Zeit, 7777));
    // The fallback 0 differs from 7777, so the value can only come from the program's file.
    EXPECT_EQ(m_pIni->GetInt(u"DIASHOW"_s, u"Zeit"_s, 0), 7777);
    EXPECT_FALSE(PrivateProfile(datei(u"Start.ini"_s)).HasKey(u"DIASHOW"_s, u"Zeit"_s));
    EXPECT_FALSE(PrivateProfile(datei(u"Start.cmd"_s)).HasKey(u"DIASHOW"_s, u"Zeit"_s));
}

TEST_F(ExterneDiashowTest, FieldsLeftEmptyAndPathsElsewhere)
{
    struct Fall
    {
        const char* name;
        std::function<void(CDlgWriteExtDiashow&)> stellen;
        // When empty, no settings file exists before OK is pressed.
        QString strAltIni; ///< the settings file before
        bool bCmd;
        bool bIni;
        QString strPath0; ///< "fehlt" when the key must be gone
        QString strPathCount;
    };
    const Fall faelle[] = {
        { "empty audio folder: the music list is emptied, other keys stay",
            [](CDlgWriteExtDiashow& d) { d.AudioEdit()->clear(); },
            u"[Sound]\r\nPathCount=2\r\nPath0=/alt|1\r\nPath1=/alt2|1\r\n[Eigen]\r\nx=1\r\n"_s, true, true,
            u"fehlt"_s, u"0"_s },
        { "empty command-file field: only the settings file",
            [](CDlgWriteExtDiashow& d) { d.KommandoEdit()->clear(); }, QString(), false, true, u"Audio|1"_s,
            u"1"_s },
        { "empty settings-file field: only the command file",
            [](CDlgWriteExtDiashow& d) { d.IniEdit()->clear(); }, QString(), true, false, QString(),
            QString() },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Leftovers of the previous case would satisfy the existence checks below. In the first
        // round there is nothing to delete, and the result of remove is ignored.
        QFile::remove(datei(u"Start.cmd"_s));
        QFile::remove(datei(u"Start.ini"_s));
        if (!f.strAltIni.isEmpty())
            m_tmp.write(u"Bilder/Urlaub/Start.ini"_s, f.strAltIni.toUtf8());
        const auto pDlg = ok(f.stellen);
        EXPECT_FALSE(pDlg->isVisible());
        EXPECT_EQ(QFileInfo::exists(datei(u"Start.cmd"_s)), f.bCmd);
        EXPECT_EQ(QFileInfo::exists(datei(u"Start.ini"_s)), f.bIni);
        // Without a settings file there are no keys to compare, so strPath0 and strPathCount do
        // not matter in that case.
        if (!f.bIni)
            continue;
        const PrivateProfile show(datei(u"Start.ini"_s));
        EXPECT_EQ(show.GetString(u"Sound"_s, u"Path0"_s, u"fehlt"_s), f.strPath0);
        EXPECT_EQ(show.GetString(u"Sound"_s, u"PathCount"_s), f.strPathCount);
        // The foreign section [Eigen] must survive, which shows that an existing settings file is
        // updated and not replaced.
        if (!f.strAltIni.isEmpty()) {
            EXPECT_EQ(show.GetString(u"Eigen"_s, u"x"_s), u"1"_s);
        }
    }

    // Absolute paths elsewhere and a folder relative to the info file.
    const QString strAnders = m_tmp.mkdir(u"anders"_s);
    // The subfolder is made beforehand; the next test shows that a command file in a missing
    // folder is reported as not written.
    m_tmp.mkdir(u"Bilder/Urlaub/show"_s);
    ok([&](CDlgWriteExtDiashow& d) {
        d.KommandoEdit()->setText(strAnders + u"/Abend.cmd"_s);
        d.IniEdit()->setText(u"show/Abend.ini"_s);
        d.ZeitEdit()->setText(u"2500"_s);
        d.BeendenBox()->setChecked(true);
    });
    // INI keeps the relative path as typed, although the command file now lies in another folder.
    // INFO stays a bare name too.
    EXPECT_EQ(TempTree::read(strAnders + u"/Abend.cmd"_s),
        "[CMD]\r\nINFO=Korvinax.info\r\nAUDIO=Audio\r\nINI=show/Abend.ini\r\nDIA=2500\r\nCLOSE=1\r\n");
    // The relative path was resolved against the database folder, where the info file belongs, and
    // not against the folder of Abend.cmd.
    EXPECT_TRUE(QFileInfo::exists(datei(u"show/Abend.ini"_s)));
}

TEST_F(ExterneDiashowTest, RefusedInfoPathsAndFilesThatCannotBeWritten)
{
    struct Fall
    {
        const char* name;
        std::function<void(CDlgWriteExtDiashow&)> stellen;
        QString box;
    };
    const QString strSchreibschutz = datei(u"Start.ini"_s);
    const QString strOhneOrdner = m_tmp.file(u"gibtsnicht/Start.cmd"_s);
    // The settings file stays write-protected in all four cases, yet each expects exactly one
    // message. In the last case the command file's failure is therefore the one reported, and
    // nothing is said about the settings file.
    const Fall faelle[] = {
        { "a bare info name", [](CDlgWriteExtDiashow& d) { d.InfoEdit()->setText(u"Korvinax.info"_s); },
            u"1:"_s + StringTable::load(Res::IDS_XD_KEINE_INFODATEI) },
        { "no info file", [](CDlgWriteExtDiashow& d) { d.InfoEdit()->clear(); },
            u"1:"_s + StringTable::load(Res::IDS_XD_KEINE_INFODATEI) },
        { "a write-protected settings file", {},
            u"1:"_s + StringTable::format(Res::IDS_XD_SCHREIBGESCHUETZT, { strSchreibschutz }) },
        { "a command file in a missing folder",
            [&](CDlgWriteExtDiashow& d) { d.KommandoEdit()->setText(strOhneOrdner); },
            u"1:"_s + StringTable::format(Res::IDS_XD_NICHT_GESCHRIEBEN, { strOhneOrdner }) },
    };
    const QByteArray geschuetzt = "[VOLLBILD]\r\nKURZFASSUNG=1\r\n";
    m_tmp.write(u"Bilder/Urlaub/Start.ini"_s, geschuetzt);
    // Without the protection the third case would have nothing to refuse, so a failure here ends
    // the test.
    ASSERT_TRUE(QFile::setPermissions(strSchreibschutz, QFile::ReadOwner | QFile::ReadGroup));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The recorder collects across cases; without clearing, the second case would see two
        // messages.
        m_feedback.meldungen.clear();
        const auto pDlg = ok(f.stellen);
        EXPECT_TRUE(pDlg->isVisible()) << "the dialog stays open";
        EXPECT_EQ(m_feedback.meldungen, QStringList { f.box });
        // Compared after each case, so a refused or failed attempt must leave the old settings
        // byte for byte.
        EXPECT_EQ(TempTree::read(strSchreibschutz), geschuetzt);
        EXPECT_FALSE(QFileInfo::exists(strOhneOrdner));
    }
    // Refused before anything: no command file either.
    QFile::setPermissions(strSchreibschutz, QFile::ReadOwner | QFile::WriteOwner);
    // The file is writable again, so unchanged content below comes from the refusal and not from
    // the permissions. A Start.cmd left by an earlier case has to go before its absence can prove
    // anything.
    QFile::remove(datei(u"Start.cmd"_s));
    m_feedback.meldungen.clear();
    ok([](CDlgWriteExtDiashow& d) { d.InfoEdit()->setText(u"Korvinax.info"_s); });
    EXPECT_FALSE(QFileInfo::exists(datei(u"Start.cmd"_s)));
    EXPECT_EQ(TempTree::read(strSchreibschutz), geschuetzt);
}

} // namespace
