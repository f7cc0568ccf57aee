// The settings pages "Dia Show", "Audio", "Vollbild" and "Import" in the sheet, offscreen on a
// private program INI: what they show of it, what OK writes back (key by key), their range
// checks and enable rules. The caption lines, music files and name patterns the shows and the
// audio import call are tested with their code in tests/core.

#include "admin/AdminAnschluss.h"
#include "admin/ParamImport.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/ParamDiaShow.h"
#include "presentation/ParamMusik.h"
#include "presentation/ParamVollbild.h"
#include "presentation/PresentationAnschluss.h"
#include "presentation/Ueberblendung.h"
#include "resources/StringTable.h"
#include "shell/param/Param.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

// Runs the sheet's pages against an INI file in a temporary folder and compares what they show and
// store. A test usually fills the file with schreibeIni, opens the sheet through oeffne, works the
// page's own widgets and presses OK, then reads single keys with wert or the whole file with ini.
// The fixture owns the folder, the profile and the feedback recorder, while the core services only
// point at them, so set-up and tear-down run in opposite orders. Message texts land in m_fake
// instead of a message box. Dialogs are answered by callbacks which a test installs before the
// click that opens them.
class ParamSeitenTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_pTmp = std::make_unique<TempTree>();
        // The profile's path lies inside the temporary folder, so the folder has to be created
        // first.
        m_pIni = std::make_unique<PrivateProfile>(m_pTmp->file(u"Korvinax.ini"_s));
        // The services receive plain pointers to members of this fixture, which stays the owner.
        // Both must therefore stay alive until the base class has taken the services down.
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_pIni.get();
            s.ui.feedback = &m_fake;
        });
    }
    void TearDown() override
    {
        // The runner a test installs captures that test's local variables by reference, so it must
        // be gone before the next test runs.
        FileDialogs::SetRunner({});
        // The base goes down while the profile still exists, because the services hold a raw
        // pointer to it until then.
        CoreServicesFixture::TearDown();
        // The profile goes before the folder that holds its file, the reverse of SetUp.
        m_pIni.reset();
        m_pTmp.reset();
    }

    /// The transition table and list as the presentation library attaches them, without the
    /// test dialog.
    static CParamDiaShow::Ueberblendungen tabelle()
    {
        // Works on a copy, so clearing the test callback affects only the caller. Without that
        // callback the page's test button stays disabled, which tests that offer their own test
        // rely on as the starting point.
        CParamDiaShow::Ueberblendungen u = DiaShowUeberblendungen();
        u.test = nullptr;
        return u;
    }

    /// The sheet with the pages the libraries attach; "Dia Show" lists and tests `u`.
    std::unique_ptr<CParam> oeffne(
        int nSeite, CParamAnschluss a = {}, CParamDiaShow::Ueberblendungen u = tabelle())
    {
        // Whatever profile the caller put into the connection is replaced, so no test can open the
        // sheet on another INI. Callbacks the caller has set are kept.
        a.pIni = m_pIni.get();
        AttachPresentationSeiten(a.seiten);
        AttachAdminSeiten(a.seiten);
        // Set after both libraries have attached their pages, so that this factory is the one in
        // force for "Dia Show". It captures the table by value, because the sheet keeps the
        // factory after the parameter of this call is gone.
        a.seiten.SetzeSeite(CParam::SEITE_DIASHOW, [u](const ParamDienste& dienste, QWidget* pParent) {
            return new CParamDiaShow(dienste, u, pParent);
        });
        // The connection is moved into the sheet here, so nothing may be added to it after this
        // line.
        auto sheet = std::make_unique<CParam>(129, std::move(a), nullptr, nSeite);
        sheet->show();
        return sheet;
    }
    // Writes the file directly, past the profile, and truncates it, so each call starts a case
    // from exactly these bytes. The file is closed on return, before a page or wert reads it. If
    // opening fails, the ASSERT leaves only this helper and the test goes on.
    void schreibeIni(const QByteArray& inhalt)
    {
        QFile datei(m_pIni->filePath());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(inhalt);
    }
    // Gives the raw bytes rather than parsed values, so a comparison also notices a changed key
    // order, line end or added key.
    QByteArray ini() const { return TempTree::read(m_pIni->filePath()); }
    // The fallback text tells a missing key from one stored with an empty value: the first gives
    // "<fehlt>", the second compares equal to QString().
    QString wert(const char* section, const QString& key) const
    {
        return m_pIni->GetString(QString::fromLatin1(section), key, u"<fehlt>"_s);
    }
    // A successful OK hides the sheet, a refused one leaves it visible. The object itself lives on
    // until its unique_ptr goes, so it can still be asked afterwards.
    static bool offen(const CParam& sheet) { return sheet.isVisible(); }
    /// The feature pages of `sheet`.
    static CParamDiaShow* diaShow(const CParam& sheet)
    {
        // The cast is unchecked. It holds because oeffne puts a CParamDiaShow at this index; a
        // page of another class there would need another accessor.
        return static_cast<CParamDiaShow*>(sheet.Seite(CParam::SEITE_DIASHOW));
    }
    static CParamMusik* musik(const CParam& sheet)
    {
        return static_cast<CParamMusik*>(sheet.Seite(CParam::SEITE_MUSIK));
    }
    static CParamVollbild* vollbild(const CParam& sheet)
    {
        return static_cast<CParamVollbild*>(sheet.Seite(CParam::SEITE_VOLLBILD));
    }
    static CParamImport* import(const CParam& sheet)
    {
        return static_cast<CParamImport*>(sheet.Seite(CParam::SEITE_IMPORT));
    }
    /// Every effect id of the transition table in table order, joined by commas.
    static QString alleIds()
    {
        // Built from the table itself, so the expected value follows when a transition is added or
        // moved.
        QStringList ids;
        for (int i = 0; i < CUeberblendung::UEBERBLENDUNG_ANZAHL; ++i)
            ids.append(QString::number(CUeberblendung::UEBERBLENDUNG_TABELLE[i].nId));
        return ids.join(u',');
    }

    std::unique_ptr<TempTree> m_pTmp;
    std::unique_ptr<PrivateProfile> m_pIni;
    // Collects messages as a number, a colon and the text, such as "2:Bitte geben Sie ...". It
    // lasts for the whole test, so a loop that compares the list per case has to clear it in
    // between.
    RecordingFeedback m_fake;
};

// ---- all four ----

TEST_F(ParamSeitenTest, TheFourPagesAsTheUserSeesThem)
{
    schreibeIni("[Sound]\r\nPathCount=2\r\nPath0=/musik/klassik|1\r\nPath1=/musik/jazz|0\r\n"
                "[ParamImport]\r\nAudioImport=1\r\nDefaultKamera=Canon Ixus 75\r\n");
    // Two invented monitors make the screenshot independent of the machine's screens. The first
    // has a work area 40 pixels lower than its full height (1040 against 1080), the second uses
    // its full area.
    changeServices([](CoreServices& s) {
        s.ui.monitorSource = [] {
            return QList<MONITORDATEN> { { u"HDMI-1"_s, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040),
                                             true },
                { u"DP-2"_s, QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), false } };
        };
    });
    auto sheet = oeffne(CParam::SEITE_DIASHOW);
    const struct
    {
        int nSeite;
        const char* name;
    } seiten[] = {
        { CParam::SEITE_DIASHOW, "param_diashow" },
        { CParam::SEITE_MUSIK, "param_audio" },
        { CParam::SEITE_VOLLBILD, "param_vollbild" },
        { CParam::SEITE_IMPORT, "param_import" },
    };
    // One sheet is taken through the four tabs, and each page must have been created by the time
    // its tab is current. The index selects the tab and the page alike, so both have to keep the
    // same order.
    for (const auto& s : seiten) {
        sheet->Tabs()->setCurrentIndex(s.nSeite);
        EXPECT_TRUE(sheet->Seite(s.nSeite)->IsErzeugt()) << s.name;
        EXPECT_TRUE(SaveScreenshot(*sheet, QString::fromLatin1(s.name))) << s.name;
    }
    // The buttons whose dialogs are not there are disabled.
    for (const auto& [nSeite, nKnopf] : { std::pair { CParam::SEITE_DIASHOW, 3161 },
             { CParam::SEITE_DIASHOW, 2950 }, { CParam::SEITE_DIASHOW, 2920 } }) {
        // Controls are found by their object name, "ctl_" followed by the control number, so 3161
        // becomes "ctl_3161". The pointer is asserted first, because a renamed control would
        // otherwise crash the test instead of failing it.
        auto* p = sheet->Seite(nSeite)->findChild<QPushButton*>(u"ctl_%1"_s.arg(nKnopf));
        ASSERT_NE(p, nullptr) << nKnopf;
        EXPECT_FALSE(p->isEnabled()) << nKnopf;
    }
    // The audio-file test is there: "Test ..." of "Audio".
    auto* pTest = sheet->Seite(CParam::SEITE_MUSIK)->findChild<QPushButton*>(u"ctl_2808"_s);
    ASSERT_NE(pTest, nullptr);
    EXPECT_TRUE(pTest->isEnabled());
    // The brush dialog is there: "Hintergrundfarbe ..." of "Vollbild" opens it.
    auto* pHintergrund = sheet->Seite(CParam::SEITE_VOLLBILD)->findChild<QPushButton*>(u"ctl_1289"_s);
    ASSERT_NE(pHintergrund, nullptr);
    EXPECT_TRUE(pHintergrund->isEnabled());
}

// ---- Dia Show ----

TEST_F(ParamSeitenTest, DiaShowReadsItsKeysAndShowsTheSliderLabels)
{
    // The numbers differ from the values the page takes for missing keys (5000, sound choice 1,
    // speed 20, duration 1500), so a key that was not read shows up as a failure.
    schreibeIni("[DIASHOW]\r\nZeit=7000\r\nRandom=1\r\nMitSound=2\r\nUSpeed=35\r\nManuell=1\r\n"
                "EndeLetztesBild=1\r\nUeberblendungsdauer=800\r\nUeberblendung=1,2\r\n");
    auto sheet = oeffne(CParam::SEITE_DIASHOW);
    CParamDiaShow* p = diaShow(*sheet);
    EXPECT_EQ(p->ZeitEdit()->text(), u"7000"_s);
    EXPECT_TRUE(p->RandomBox()->isChecked());
    EXPECT_EQ(p->SoundGruppe()->checkedId(), 2);
    EXPECT_EQ(p->Schieber()->value(), 35);
    EXPECT_EQ(p->Schieber()->minimum(), 20);
    EXPECT_EQ(p->Schieber()->maximum(), 60);
    EXPECT_TRUE(p->ManuellBox()->isChecked());
    EXPECT_TRUE(p->EndeBox()->isChecked());
    EXPECT_EQ(p->DauerEdit()->text(), u"800"_s);
    // The labels name both ends and the middle of the slider's range: 20, (20 + 60) / 2 = 40, and
    // 60.
    const std::pair<int, QString> labels[] = { { 2951, u"20"_s }, { 2952, u"40"_s }, { 2953, u"60"_s } };
    for (const auto& [nID, text] : labels)
        EXPECT_EQ(p->findChild<QLabel*>(u"ctl_%1"_s.arg(nID))->text(), text) << nID;
    // Every row of the table, named from the string table, checked (nothing is unused).
    ASSERT_EQ(p->Liste()->count(), CUeberblendung::UEBERBLENDUNG_ANZAHL);
    // The old key named 1 and 2, yet no row loses its tick: only NoUeberblendung unchecks rows,
    // and it is absent here. The item data carries the effect id, which is what gets stored, not
    // the row number.
    for (int i = 0; i < p->Liste()->count(); ++i) {
        EXPECT_TRUE(p->Liste()->GetCheck(i)) << i;
        EXPECT_EQ(int(p->Liste()->GetItemData(i)), CUeberblendung::UEBERBLENDUNG_TABELLE[i].nId) << i;
    }
    EXPECT_EQ(
        p->Liste()->item(0)->text(), StringTable::load(CUeberblendung::UEBERBLENDUNG_TABELLE[0].nTextId));
    EXPECT_EQ(p->Liste()->GetCurSel(), 0);
    // Reading the list drops the old key; the tips come from the string table.
    EXPECT_EQ(wert("DIASHOW", u"Ueberblendung"_s), u"<fehlt>"_s);
    EXPECT_EQ(p->findChild<QWidget*>(u"ctl_3150"_s)->toolTip(),
        u"Die Diashow/Filmerstellung verwendet kein Audio."_s);
    EXPECT_EQ(p->findChild<QWidget*>(u"ctl_3152"_s)->toolTip(),
        u"Die Diashow verwendet bildspezifische Audiodateien.\nDie Audiodateien müssen den gleichen Namen "
        u"wie die "
        u"Bilddateien haben (*.wav oder *.mp3)."_s);
    // Looking writes nothing.
    const QByteArray vorher = ini();
    // The snapshot is taken after opening, since opening has already removed a key. OK on an
    // untouched page must then leave the file the same byte for byte.
    sheet->OkKnopf()->click();
    EXPECT_EQ(ini(), vorher);
}

// The button depends on whether a test callback is attached. The first block opens the sheet
// without one and expects it disabled, the second attaches a recorder and expects it to be called.
TEST_F(ParamSeitenTest, DiaShowTestRunsWithTheSlidersFrameCountWhenOffered)
{
    schreibeIni("[DIASHOW]\r\nUSpeed=35\r\n");
    {
        auto sheet = oeffne(CParam::SEITE_DIASHOW);
        EXPECT_FALSE(diaShow(*sheet)->TestKnopf()->isEnabled());
    }
    CParamDiaShow::Ueberblendungen u = tabelle();
    // Declared before the sheet and therefore destroyed after it, since the callback held by the
    // page writes into it by reference.
    QList<int> aufrufe;
    u.test = [&aufrufe](QWidget* pParent, int nFrames) {
        EXPECT_NE(pParent, nullptr);
        aufrufe.append(nFrames);
    };
    auto sheet = oeffne(CParam::SEITE_DIASHOW, {}, u);
    CParamDiaShow* p = diaShow(*sheet);
    ASSERT_TRUE(p->TestKnopf()->isEnabled());
    p->TestKnopf()->click();
    // The second click must pass the slider's present value, 50, although the INI still says 35:
    // the callback is given what is on the page, not what is stored.
    p->Schieber()->setValue(50);
    p->TestKnopf()->click();
    EXPECT_EQ(aufrufe, (QList<int> { 35, 50 }));
}

// The key stores the rows without a tick, so ticking them all leaves an empty value and unticking
// them all stores the full list of ids.
TEST_F(ParamSeitenTest, DiaShowWritesTheUncheckedTransitions)
{
    // The ids are taken from rows 0 and 2 of the table instead of being written out, so the cases
    // do not depend on how the effects are numbered.
    const int nErste = CUeberblendung::UEBERBLENDUNG_TABELLE[0].nId;
    const int nDritte = CUeberblendung::UEBERBLENDUNG_TABELLE[2].nId;
    const struct
    {
        const char* name;
        QByteArray gespeichert;
        // The single user step of the case. In "unbekannt" it clicks the random box, which has
        // nothing to do with the list, only because an unchanged page writes nothing on OK. The
        // stored "99999,<id>,," must then come back as the id alone, without the empty parts.
        std::function<void(CParamDiaShow&)> aktion;
        QString erwartet;
    } faelle[] = {
        { "alle", "NoUeberblendung=" + QByteArray::number(nErste) + "\r\n",
            [](CParamDiaShow& p) { p.AlleKnopf()->click(); }, QString() },
        { "keine", "", [](CParamDiaShow& p) { p.KeineKnopf()->click(); }, alleIds() },
        // 99999 is in no row: it drops out at the next write.
        { "unbekannt", "NoUeberblendung=99999," + QByteArray::number(nDritte) + ",,\r\n",
            [](CParamDiaShow& p) { p.RandomBox()->click(); }, QString::number(nDritte) },
        { "eine", "", [](CParamDiaShow& p) { p.Liste()->SetCheck(0, false); }, QString::number(nErste) },
    };
    for (const auto& f : faelle) {
        schreibeIni("[DIASHOW]\r\n" + f.gespeichert);
        auto sheet = oeffne(CParam::SEITE_DIASHOW);
        f.aktion(*diaShow(*sheet));
        // Each step has to mark the page as changed, otherwise the OK below would close the sheet
        // without writing and the old value would be compared.
        EXPECT_TRUE(sheet->UebernehmenKnopf()->isEnabled()) << f.name;
        sheet->OkKnopf()->click();
        EXPECT_FALSE(offen(*sheet)) << f.name;
        EXPECT_EQ(wert("DIASHOW", u"NoUeberblendung"_s), f.erwartet) << f.name;
        // Written back with its value, 1500 when it was missing.
        EXPECT_EQ(wert("DIASHOW", u"MinMhzDiaShow"_s), u"1500"_s) << f.name;
        // None of these keys was in the section, so what is read here are the page's own defaults,
        // written out together with the one change.
        EXPECT_EQ(wert("DIASHOW", u"Zeit"_s), u"5000"_s) << f.name;
        EXPECT_EQ(wert("DIASHOW", u"USpeed"_s), u"20"_s) << f.name;
        EXPECT_EQ(wert("DIASHOW", u"MitSound"_s), u"1"_s) << f.name;
        EXPECT_EQ(wert("DIASHOW", u"Ueberblendungsdauer"_s), u"1500"_s) << f.name;
    }
    // The counterpart to the default of 1500: a value already stored passes through unchanged,
    // although the page was written. The click on the manual box is what causes the write.
    schreibeIni("[DIASHOW]\r\nMinMhzDiaShow=2400\r\n");
    auto sheet = oeffne(CParam::SEITE_DIASHOW);
    diaShow(*sheet)->ManuellBox()->click();
    sheet->OkKnopf()->click();
    EXPECT_EQ(wert("DIASHOW", u"MinMhzDiaShow"_s), u"2400"_s);
    EXPECT_EQ(wert("DIASHOW", u"Manuell"_s), u"1"_s);
}

// "Dateien für ext. Diashow bilden ...": the external show copies the settings, so the page's
// values are checked and applied before its writer runs; a bad time runs nothing.
TEST_F(ParamSeitenTest, DiaShowExternalFilesApplyThePageFirst)
{
    schreibeIni("[DIASHOW]\r\nZeit=5000\r\n");
    QStringList aufrufe; // the stored time when the writer ran
    CParamAnschluss a;
    // Reads the INI at the moment the writer is called. The recorded text thus shows whether the
    // page had been stored before or after it ran.
    a.externeDiashow = [&](QWidget* pParent) {
        EXPECT_NE(pParent, nullptr);
        aufrufe.append(wert("DIASHOW", u"Zeit"_s));
    };
    auto sheet = oeffne(CParam::SEITE_DIASHOW, a);
    CParamDiaShow* p = diaShow(*sheet);
    ASSERT_TRUE(p->ExternKnopf()->isEnabled());
    // 10 lies below the lower limit of 20, so the click must end in one message, with the writer
    // not called and nothing recorded.
    p->ZeitEdit()->setText(u"10"_s);
    p->ExternKnopf()->click();
    EXPECT_TRUE(aufrufe.isEmpty());
    EXPECT_EQ(m_fake.meldungen.size(), 1);
    p->ZeitEdit()->setText(u"4500"_s);
    EXPECT_TRUE(sheet->UebernehmenKnopf()->isEnabled());
    p->ExternKnopf()->click();
    // Exactly one entry proves that the refused click added nothing, and 4500 instead of the
    // stored 5000 proves that applying came before the writer.
    EXPECT_EQ(aufrufe, QStringList { u"4500"_s });
    EXPECT_FALSE(sheet->UebernehmenKnopf()->isEnabled()) << "the page was applied";
    // The button applies the page but does not act as OK, so the user stays in the sheet.
    EXPECT_TRUE(offen(*sheet));
}

// A refused value must stop the whole OK: one message, no write, the sheet still open and the page
// at fault brought to the front.
TEST_F(ParamSeitenTest, DiaShowRefusesTimesOutOfRangeAndKeepsTheSheetOpen)
{
    // Control 1095 takes 20 to 60000 and control 2692 takes 200 to 3000. The values 60001, 199 and
    // 3001 lie one step outside a limit; the empty text is refused with the same message as a
    // number out of range.
    const struct
    {
        int nEdit;
        QString text;
        QString meldung;
    } faelle[] = {
        { 1095, u"10"_s, u"2:Bitte geben Sie eine ganze Zahl zwischen 20 und 60000 ein."_s },
        { 1095, u"60001"_s, u"2:Bitte geben Sie eine ganze Zahl zwischen 20 und 60000 ein."_s },
        { 2692, u"199"_s, u"2:Bitte geben Sie eine ganze Zahl zwischen 200 und 3000 ein."_s },
        { 2692, u"3001"_s, u"2:Bitte geben Sie eine ganze Zahl zwischen 200 und 3000 ein."_s },
        { 2692, u""_s, u"2:Bitte geben Sie eine ganze Zahl zwischen 200 und 3000 ein."_s },
    };
    for (const auto& f : faelle) {
        schreibeIni("[DIASHOW]\r\nNoUeberblendung=5\r\n");
        const QByteArray vorher = ini();
        // The recorder outlives the sheet of each pass, and the comparison below is with the
        // complete list, so messages of the case before must go.
        m_fake.meldungen.clear();
        auto sheet = oeffne(CParam::SEITE_DIASHOW);
        // Another tab is made current first, otherwise the check that OK returns to "Dia Show"
        // would hold without any switch having happened.
        sheet->Tabs()->setCurrentIndex(CParam::SEITE_MUSIK);
        diaShow(*sheet)->findChild<QLineEdit*>(u"ctl_%1"_s.arg(f.nEdit))->setText(f.text);
        sheet->OkKnopf()->click();
        EXPECT_TRUE(offen(*sheet)) << f.nEdit << ' ' << qPrintable(f.text);
        EXPECT_EQ(m_fake.meldungen, QStringList { f.meldung }) << f.nEdit;
        EXPECT_EQ(sheet->Tabs()->currentIndex(), CParam::SEITE_DIASHOW);
        EXPECT_EQ(ini(), vorher);
    }
    // The limits themselves are taken.
    schreibeIni(QByteArray());
    auto sheet = oeffne(CParam::SEITE_DIASHOW);
    // One field stands on its lower limit and the other on its upper one, so both comparisons must
    // include the limit.
    diaShow(*sheet)->ZeitEdit()->setText(u"20"_s);
    diaShow(*sheet)->DauerEdit()->setText(u"3000"_s);
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(wert("DIASHOW", u"Zeit"_s), u"20"_s);
    EXPECT_EQ(wert("DIASHOW", u"Ueberblendungsdauer"_s), u"3000"_s);
}

TEST_F(ParamSeitenTest, DiaShowWithoutATransitionTableLeavesTheStoredChoice)
{
    schreibeIni("[DIASHOW]\r\nNoUeberblendung=3,7\r\n");
    CParamDiaShow::Ueberblendungen u;
    // An entry function that returns false from the first index on gives an empty list. The second
    // function leaves its output list untouched.
    u.eintrag = [](int, int*, int*) { return false; };
    u.liste = [](PrivateProfile&, QList<int>&) {};
    auto sheet = oeffne(CParam::SEITE_DIASHOW, {}, u);
    EXPECT_EQ(diaShow(*sheet)->Liste()->count(), 0);
    // With no rows, "none" has nothing to untick. It must not be taken as an empty choice and
    // overwrite the stored "3,7".
    diaShow(*sheet)->KeineKnopf()->click();
    // Changes a key of the same page, so that OK really writes. Random=1 below proves the write
    // took place while the stored transitions were left alone.
    diaShow(*sheet)->RandomBox()->click();
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(wert("DIASHOW", u"NoUeberblendung"_s), u"3,7"_s);
    EXPECT_EQ(wert("DIASHOW", u"Random"_s), u"1"_s);
}

// ---- Import ----

TEST_F(ParamSeitenTest, ImportResetsTheBuiltInCameraAndListsTheOthers)
{
    // The built-in camera is stored with a changed audio pattern (SND_####) to show that it gets
    // reset. "kamera_Z" shows that the key prefix is matched without regard to case, and "Anderes"
    // must be left out because it lacks that prefix.
    schreibeIni("[ParamImport]\r\nKAMERA_CANON_IXUS_75=Canon Ixus 75|IMG_????.JPG|SND_####.WAV\r\n"
                "kamera_Z=Zeta|Z???.JPG|Z???.WAV\r\nKAMERA_A=Alpha|A??.JPG|A??.WAV\r\nAnderes=x|y|z\r\n"
                "MusterBild=P???.JPG\r\nMusterAudio=S???.WAV\r\n");
    auto sheet = oeffne(CParam::SEITE_IMPORT);
    CParamImport* p = import(*sheet);
    // Checked before any OK: opening the page alone has already restored the entry in the file.
    EXPECT_EQ(wert("ParamImport", u"KAMERA_CANON_IXUS_75"_s), u"Canon Ixus 75|IMG_????.JPG|SND_????.WAV"_s);
    QStringList namen;
    for (int i = 0; i < p->KameraListe()->count(); ++i)
        namen.append(p->KameraListe()->itemText(i));
    // The empty entry comes first and the names follow alphabetically, not in file order, where
    // Zeta stands before Alpha. The index 2 used below depends on this order.
    EXPECT_EQ(namen, (QStringList { QString(), u"Alpha"_s, u"Canon Ixus 75"_s, u"Zeta"_s }));
    // No DefaultKamera: the own-patterns entry (empty name); the box is off, so everything is
    // disabled.
    EXPECT_EQ(p->KameraListe()->currentIndex(), 0);
    EXPECT_FALSE(p->AudioImportBox()->isChecked());
    EXPECT_FALSE(p->KameraListe()->isEnabled());
    EXPECT_FALSE(p->MusterBildEdit()->isEnabled());
    EXPECT_FALSE(p->MusterAudioEdit()->isEnabled());
    EXPECT_EQ(p->BeispieleText()->text(),
        u"Der Bilddatei: 'P001.JPG' ist die Audiodatei: 'S001.WAV' zugeordnet.\n"
        u"Der Bilddatei: 'P002.JPG' ist die Audiodatei: 'S002.WAV' zugeordnet.\n"
        u"Der Bilddatei: 'P003.JPG' ist die Audiodatei: 'S003.WAV' zugeordnet."_s);

    // Checking the box enables the list and, without a camera, the edits.
    p->AudioImportBox()->click();
    EXPECT_TRUE(p->KameraListe()->isEnabled());
    EXPECT_TRUE(p->MusterBildEdit()->isEnabled());
    // Choosing the camera fills both patterns and disables the edits.
    p->KameraListe()->setCurrentIndex(2);
    // In Qt, setCurrentIndex does not send activated, which reports a choice made by the user. The
    // test sends it by hand, as the page reacts to the user's choice.
    emit p->KameraListe()->activated(2);
    EXPECT_EQ(p->MusterBildEdit()->text(), u"IMG_????.JPG"_s);
    EXPECT_EQ(p->MusterAudioEdit()->text(), u"SND_????.WAV"_s);
    EXPECT_FALSE(p->MusterBildEdit()->isEnabled());
    EXPECT_FALSE(p->MusterAudioEdit()->isEnabled());
    EXPECT_EQ(p->BeispieleText()->text(),
        u"Der Bilddatei: 'IMG_0001.JPG' ist die Audiodatei: 'SND_0001.WAV' zugeordnet.\n"
        u"Der Bilddatei: 'IMG_0002.JPG' ist die Audiodatei: 'SND_0002.WAV' zugeordnet.\n"
        u"Der Bilddatei: 'IMG_0003.JPG' ist die Audiodatei: 'SND_0003.WAV' zugeordnet."_s);
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(wert("ParamImport", u"AudioImport"_s), u"1"_s);
    EXPECT_EQ(wert("ParamImport", u"MusterBild"_s), u"IMG_????.JPG"_s);
    EXPECT_EQ(wert("ParamImport", u"MusterAudio"_s), u"SND_????.WAV"_s);
    EXPECT_EQ(wert("ParamImport", u"DefaultKamera"_s), u"Canon Ixus 75"_s);

    // The next opening selects it again; the own-patterns entry empties them and enables the edits.
    auto wieder = oeffne(CParam::SEITE_IMPORT);
    // A second sheet is opened while the first, now hidden, still exists. Its selection can only
    // come from the INI, where DefaultKamera was written.
    CParamImport* q = import(*wieder);
    EXPECT_EQ(q->KameraListe()->currentText(), u"Canon Ixus 75"_s);
    EXPECT_FALSE(q->MusterBildEdit()->isEnabled());
    q->KameraListe()->setCurrentIndex(0);
    emit q->KameraListe()->activated(0);
    EXPECT_TRUE(q->MusterBildEdit()->isEnabled());
    EXPECT_EQ(q->MusterBildEdit()->text(), QString());
    EXPECT_EQ(q->BeispieleText()->text(), QString());
}

// Unlike "Dia Show", this page stores its keys on OK even when nothing was changed. The empty
// values here mean keys that are present but empty, since a missing one would read "<fehlt>".
TEST_F(ParamSeitenTest, ImportWritesItsKeysOnOkOnceShown)
{
    auto sheet = oeffne(CParam::SEITE_IMPORT);
    sheet->OkKnopf()->click();
    EXPECT_EQ(wert("ParamImport", u"AudioImport"_s), u"0"_s);
    EXPECT_EQ(wert("ParamImport", u"MusterBild"_s), QString());
    EXPECT_EQ(wert("ParamImport", u"MusterAudio"_s), QString());
    EXPECT_EQ(wert("ParamImport", u"DefaultKamera"_s), QString());
    EXPECT_EQ(wert("ParamImport", u"KAMERA_CANON_IXUS_75"_s), u"Canon Ixus 75|IMG_????.JPG|SND_????.WAV"_s);
}

// ---- Audio ----

TEST_F(ParamSeitenTest, AudioFolderCheckListShowsEachFolderWithItsMark)
{
    // How the folders are read is MusicFolders' (tests/core/util); the page's list shows them all
    // or the used ones, checked when used, item data 0.
    schreibeIni("[Sound]\r\nPathCount=4\r\nPath0=/a|1\r\nPath1=/b\r\nPath2=/c|0\r\nPath3=/fotos/a|b|1\r\n");
    // A path without a mark counts as not ticked, as /b shows. The mark is split off at the last
    // bar, so "/fotos/a|b|1" gives the folder "/fotos/a|b" with a tick. With bNurAngekreuzt set,
    // /b and /c are left out of the list altogether.
    const struct
    {
        bool bNurAngekreuzt;
        QStringList texte;
        QList<bool> marken;
    } faelle[] = {
        { false, { u"/a"_s, u"/b"_s, u"/c"_s, u"/fotos/a|b"_s }, { true, false, false, true } },
        { true, { u"/a"_s, u"/fotos/a|b"_s }, { true, true } },
    };
    for (const auto& f : faelle) {
        // The function fills any check list it is given, so it is tested on a list of its own
        // without opening the sheet.
        CMyCheckListBox liste;
        CParamMusik::GetAudioVerzeichnisse(*m_pIni, liste, f.bNurAngekreuzt);
        QStringList texte;
        QList<bool> marken;
        for (int i = 0; i < liste.count(); ++i) {
            texte.append(liste.item(i)->text());
            marken.append(liste.GetCheck(i));
            EXPECT_EQ(liste.GetItemData(i), 0u) << i;
        }
        EXPECT_EQ(texte, f.texte) << f.bNurAngekreuzt;
        EXPECT_EQ(marken, f.marken) << f.bNurAngekreuzt;
    }
}

// The remaining folders must be numbered without gaps and keep their marks, and the keys beyond
// the new count must disappear from the file.
TEST_F(ParamSeitenTest, AudioRemovingTwoOfFiveFoldersRewritesTheKeys)
{
    schreibeIni(
        "[Sound]\r\nPathCount=5\r\nPath0=/a|1\r\nPath1=/b|0\r\nPath2=/c|1\r\nPath3=/d|1\r\nPath4=/e|0\r\n"
        "RandomSound=0\r\n");
    auto sheet = oeffne(CParam::SEITE_MUSIK);
    CParamMusik* p = musik(*sheet);
    ASSERT_EQ(p->Liste()->count(), 5);
    EXPECT_EQ(p->Liste()->GetCurSel(), 0);
    p->Liste()->SetCurSel(1);
    p->EntfernenKnopf()->click();
    // After removing row 1, the selection falls back to row 0. The list is now /a, /c, /d, /e,
    // which is why the next index is 2.
    EXPECT_EQ(p->Liste()->GetCurSel(), 0);
    p->Liste()->SetCurSel(2); // "/d" now
    p->EntfernenKnopf()->click();
    p->RandomBox()->click();
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    // From five folders /a, /c and /e remain and move up to Path0 to Path2, each with its own
    // mark: 1, 1 and 0.
    EXPECT_EQ(wert("Sound", u"Path0"_s), u"/a|1"_s);
    EXPECT_EQ(wert("Sound", u"Path1"_s), u"/c|1"_s);
    EXPECT_EQ(wert("Sound", u"Path2"_s), u"/e|0"_s);
    EXPECT_EQ(wert("Sound", u"PathCount"_s), u"3"_s);
    // Asked with HasKey, because the old keys must be deleted and not merely left out of the
    // count.
    EXPECT_FALSE(m_pIni->HasKey(u"Sound"_s, u"Path3"_s));
    EXPECT_FALSE(m_pIni->HasKey(u"Sound"_s, u"Path4"_s));
    EXPECT_EQ(wert("Sound", u"RandomSound"_s), u"1"_s);

    // Without a selection "Entfernen" does nothing and marks nothing.
    schreibeIni("[Sound]\r\nPathCount=0\r\n");
    auto leer = oeffne(CParam::SEITE_MUSIK);
    // -1 means that no row is selected, the only possibility in an empty list. The click on
    // "Entfernen" has to cope with that.
    EXPECT_EQ(musik(*leer)->Liste()->GetCurSel(), -1);
    musik(*leer)->EntfernenKnopf()->click();
    EXPECT_FALSE(leer->UebernehmenKnopf()->isEnabled());
    leer->OkKnopf()->click();
    EXPECT_EQ(wert("Sound", u"PathCount"_s), u"0"_s);
}

TEST_F(ParamSeitenTest, AudioNewFolderAddsAFolderOnlyOnce)
{
    const QString ordner = m_pTmp->mkdir(u"Musik/Neu"_s);
    const QString datei = m_pTmp->write(u"Musik/Neu/lied.mp3"_s, "x");
    // The folder is stored in capitals while the dialog answers in the real spelling, so the page
    // finds the duplicate only if it compares without regard to case.
    schreibeIni(QStringLiteral("[Sound]\r\nPathCount=1\r\nPath0=%1|0\r\n").arg(ordner.toUpper()).toUtf8());
    // When the answer is a file, its folder is what counts: lied.mp3 leads to a folder already
    // listed, and y.wav adds the folder "x". A cancelled dialog leaves the list as it was.
    const struct
    {
        const char* name;
        bool bOk;
        QString antwort;
        QStringList erwartet;
    } faelle[] = {
        { "abgebrochen", false, QString(), { ordner.toUpper() } },
        { "andere Schreibung", true, ordner, { ordner.toUpper() } },
        { "Datei im Ordner", true, datei, { ordner.toUpper() } },
        { "neuer Ordner", true, m_pTmp->path(), { ordner.toUpper(), m_pTmp->path() } },
        { "Datei anderswo", true, m_pTmp->write(u"x/y.wav"_s, "x"),
            { ordner.toUpper(), m_pTmp->file(u"x"_s) } },
    };
    for (const auto& f : faelle) {
        std::vector<FileDialogAnfrage> anfragen;
        // Takes the place of the real folder dialog and notes each request. It refers to variables
        // of this pass, so it is installed anew for every case and removed in TearDown after the
        // last.
        FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
            anfragen.push_back(anfrage);
            FileDialogErgebnis e;
            e.bOk = f.bOk;
            e.strPfad = f.antwort;
            return e;
        });
        // No case presses OK, so the INI keeps its single folder and every pass starts from the
        // same list.
        auto sheet = oeffne(CParam::SEITE_MUSIK);
        CParamMusik* p = musik(*sheet);
        p->NeuKnopf()->click();
        ASSERT_EQ(anfragen.size(), 1u) << f.name;
        EXPECT_EQ(anfragen[0].strTitel, u"Verzeichnis auswählen"_s);
        // The dialog is to start in the folder already listed, passed on exactly as it is stored.
        EXPECT_EQ(anfragen[0].strStartOrdner, ordner.toUpper()) << f.name;
        QStringList texte;
        for (int i = 0; i < p->Liste()->count(); ++i)
            texte.append(p->Liste()->item(i)->text());
        EXPECT_EQ(texte, f.erwartet) << f.name;
        // A second expected entry means that the case adds a folder. Only then may "Übernehmen" be
        // enabled, and the new row must be ticked and selected.
        const bool bNeu = f.erwartet.size() > 1;
        EXPECT_EQ(sheet->UebernehmenKnopf()->isEnabled(), bNeu) << f.name;
        if (bNeu) {
            EXPECT_TRUE(p->Liste()->GetCheck(1)) << f.name;
            EXPECT_EQ(p->Liste()->GetCurSel(), 1) << f.name;
        }
    }
}

TEST_F(ParamSeitenTest, AudioTestOpensWithTheAudioFilesOfTheTickedFolders)
{
    const QString strJa = m_pTmp->mkdir(u"Musik/Ja"_s);
    const QString strNein = m_pTmp->mkdir(u"Musik/Nein"_s);
    const QString strStill = m_pTmp->mkdir(u"Musik/Still"_s);
    // "Ja" mixes audio files with a text file, "Nein" has audio but no tick, and "Still" has a
    // tick but no audio. Only the first may contribute to the list.
    for (const QString& name :
        { u"Ja/b.mp3"_s, u"Ja/A.WAV"_s, u"Ja/text.txt"_s, u"Nein/c.wav"_s, u"Still/bild.jpg"_s })
        m_pTmp->write(u"Musik/"_s + name, "x");
    schreibeIni(u"[Sound]\r\nPathCount=3\r\nPath0=%1|1\r\nPath1=%2|0\r\nPath2=%3|1\r\n"_s
                    .arg(strJa, strNein, strStill)
                    .toUtf8());
    auto sheet = oeffne(CParam::SEITE_MUSIK);
    CParamMusik* p = musik(*sheet);
    QStringList liste;
    {
        // The steps are registered before the click, because the dialog is modal and has to be
        // worked while the click is still being handled. The block ends their lifetime before the
        // second attempt further down.
        DialogSchritte schritte;
        schritte.Bei<QDialog>("Test der Audiodateien", [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), u"Test der ausgewählten Audiodateien"_s);
            auto* pListe = d.findChild<QListWidget*>(u"ctl_1075"_s);
            ASSERT_NE(pListe, nullptr);
            for (int i = 0; i < pListe->count(); ++i)
                liste.append(pListe->item(i)->text());
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        p->TestKnopf()->click();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    // The text file is missing, the ending matches in capitals as well, and A.WAV comes before
    // b.mp3 although it was written second.
    EXPECT_EQ(liste, (QStringList { strJa + u"/A.WAV"_s, strJa + u"/b.mp3"_s }));

    // The page's ticks count, not yet applied: only the folder without audio files is ticked now.
    p->Liste()->SetCheck(0, false);
    bool bGeoeffnet = false;
    // Queued before the click as a way out: if a modal dialog did open, its event loop would run
    // this, record the fact and close it, so that the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* pDlg = QApplication::activeModalWidget()) {
            bGeoeffnet = true;
            pDlg->close();
        }
    });
    p->TestKnopf()->click();
    // When no dialog opens, the timer is still waiting. It has to run here, while the local flag
    // it refers to still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(bGeoeffnet);
}

// ---- Vollbild ----

TEST_F(ParamSeitenTest, VollbildMonitorBoxFollowsTheScreens)
{
    const MONITORDATEN haupt { u"HDMI-1"_s, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true };
    const MONITORDATEN zweit { u"DP-2"_s, QRect(1920, 100, 1280, 1024), QRect(1920, 100, 1280, 1024), false };
    // With one monitor there is nothing to choose and the box is disabled. "dp-2" finds DP-2
    // without regard to case and is stored in the real spelling. A name that fits no monitor falls
    // back to the primary one, even when that is second in the list.
    const struct
    {
        const char* name;
        QList<MONITORDATEN> monitore;
        QByteArray gespeichert;
        bool bFrei;
        QString gewaehlt;
        QStringList felder; // X, Y, Breite, Höhe
        QString geschrieben;
    } faelle[] = {
        { "einer", { haupt }, "", false, u"HDMI-1  (P)"_s, { u"0"_s, u"0"_s, u"1920"_s, u"1080"_s },
            u"HDMI-1"_s },
        { "gespeichert", { haupt, zweit }, "MONITOR=dp-2\r\n", true, u"DP-2"_s,
            { u"1920"_s, u"100"_s, u"1280"_s, u"1024"_s }, u"DP-2"_s },
        { "Windows-Name", { zweit, haupt }, "MONITOR=\\\\.\\DISPLAY1\r\n", true, u"HDMI-1  (P)"_s,
            { u"0"_s, u"0"_s, u"1920"_s, u"1080"_s }, u"HDMI-1"_s },
    };
    for (const auto& f : faelle) {
        // The source keeps its own copy of the list, so it stays valid after this pass has ended.
        changeServices([&](CoreServices& s) { s.ui.monitorSource = [m = f.monitore] { return m; }; });
        schreibeIni("[VOLLBILD]\r\n" + f.gespeichert);
        auto sheet = oeffne(CParam::SEITE_VOLLBILD);
        CParamVollbild* p = vollbild(*sheet);
        EXPECT_EQ(p->MonitorBox()->isEnabled(), f.bFrei) << f.name;
        EXPECT_EQ(p->MonitorBox()->currentText(), f.gewaehlt) << f.name;
        QStringList felder;
        for (int nID : { 2960, 2961, 2775, 2776 })
            felder.append(p->MonitorFeld(nID)->text());
        // The fields show the full geometry and not the work area: the height for HDMI-1 is 1080,
        // not 1040.
        EXPECT_EQ(felder, f.felder) << f.name;
        // Falling back to another monitor does not by itself count as a change by the user.
        EXPECT_FALSE(sheet->UebernehmenKnopf()->isEnabled()) << f.name;
        // Any change will do here. It marks the page as modified, so that OK writes the monitor's
        // name.
        p->FreiEdit()->setText(u"x"_s);
        sheet->OkKnopf()->click();
        EXPECT_FALSE(offen(*sheet)) << f.name;
        EXPECT_EQ(wert("VOLLBILD", u"MONITOR"_s), f.geschrieben) << f.name;
    }
    // The box is sorted by name, the primary marked.
    changeServices([&](CoreServices& s) {
        s.ui.monitorSource = [&] { return QList<MONITORDATEN> { zweit, haupt }; };
    });
    auto sheet = oeffne(CParam::SEITE_VOLLBILD);
    EXPECT_EQ(vollbild(*sheet)->MonitorBox()->itemText(0), u"DP-2"_s);
    EXPECT_EQ(vollbild(*sheet)->MonitorBox()->itemText(1), u"HDMI-1  (P)"_s);
}

TEST_F(ParamSeitenTest, VollbildCustomSizeNeverExceedsTheMonitor)
{
    changeServices([](CoreServices& s) {
        s.ui.monitorSource = [] {
            return QList<MONITORDATEN> { { u"HDMI-1"_s, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040),
                true } };
        };
    });
    // Width and height are cut separately: 800 fits and stays, while 5000 is reduced to the
    // monitor's 1080.
    const struct
    {
        QByteArray gespeichert;
        QString breite;
        QString hoehe;
    } faelle[] = {
        { "", u"1920"_s, u"1080"_s }, // the defaults 65535
        { "SCREENBREITE=800\r\nSCREENHOEHE=5000\r\n", u"800"_s, u"1080"_s },
    };
    for (const auto& f : faelle) {
        schreibeIni("[VOLLBILD]\r\n" + f.gespeichert);
        auto sheet = oeffne(CParam::SEITE_VOLLBILD);
        EXPECT_EQ(vollbild(*sheet)->BreiteEdit()->text(), f.breite);
        EXPECT_EQ(vollbild(*sheet)->HoeheEdit()->text(), f.hoehe);
    }
    // Out of range keeps the sheet open, the INI as it was.
    schreibeIni("[VOLLBILD]\r\nCUSTOMDIMENSION=1\r\n");
    const QByteArray vorher = ini();
    auto sheet = oeffne(CParam::SEITE_VOLLBILD);
    // One below the lower limit of 50, with the custom size switched on in the INI.
    vollbild(*sheet)->BreiteEdit()->setText(u"49"_s);
    sheet->OkKnopf()->click();
    EXPECT_TRUE(offen(*sheet));
    EXPECT_EQ(
        m_fake.meldungen, QStringList { u"2:Bitte geben Sie eine ganze Zahl zwischen 50 und 50000 ein."_s });
    EXPECT_EQ(ini(), vorher);
}

// The free text depends on flag 1, the date format on flag 256, and the character limit on whether
// at least one field is ticked. The two size fields follow only CUSTOMDIMENSION, whatever the
// flags say.
TEST_F(ParamSeitenTest, VollbildEnableRule)
{
    const struct
    {
        const char* name;
        int nFlags;
        bool bCustom;
        bool bFrei; // 1222
        bool bMax; // 1195
        bool bDatum; // 1520
    } faelle[] = {
        { "nichts", 0, false, false, false, false },
        { "frei", 1, false, true, true, false },
        { "Datum", 256, true, false, true, true },
        { "Beschreibung", 2, false, false, true, false },
        { "alle", 1 + 2 + 4 + 8 + 16 + 64 + 256, true, true, true, true },
    };
    for (const auto& f : faelle) {
        schreibeIni(QStringLiteral("[VOLLBILD]\r\nCHECKFLAGS=%1\r\nCUSTOMDIMENSION=%2\r\n")
                        .arg(f.nFlags)
                        .arg(f.bCustom ? 1 : 0)
                        .toUtf8());
        auto sheet = oeffne(CParam::SEITE_VOLLBILD);
        CParamVollbild* p = vollbild(*sheet);
        EXPECT_EQ(p->FreiEdit()->isEnabled(), f.bFrei) << f.name;
        EXPECT_EQ(p->MaxCharEdit()->isEnabled(), f.bMax) << f.name;
        EXPECT_EQ(p->DatumsformatKnopf()->isEnabled(), f.bDatum) << f.name;
        EXPECT_EQ(p->BreiteEdit()->isEnabled(), f.bCustom) << f.name;
        EXPECT_EQ(p->HoeheEdit()->isEnabled(), f.bCustom) << f.name;
    }
    // Checking changes it at once: the free text and then the custom size.
    schreibeIni(QByteArray());
    auto sheet = oeffne(CParam::SEITE_VOLLBILD);
    CParamVollbild* p = vollbild(*sheet);
    const int nFrei = 6; // "freier Text" is the last row of the table
    // The item data holds the field's flag and not its row: the last row, 6, carries flag 1. The
    // rows can be reordered, so the flag is what identifies a field.
    EXPECT_EQ(p->Liste()->GetItemData(nFrei), 1u);
    p->Liste()->SetCheck(nFrei, true);
    EXPECT_TRUE(p->FreiEdit()->isEnabled());
    EXPECT_TRUE(p->MaxCharEdit()->isEnabled());
    p->CustomBox()->click();
    EXPECT_TRUE(p->BreiteEdit()->isEnabled());
    EXPECT_TRUE(sheet->UebernehmenKnopf()->isEnabled());
}

TEST_F(ParamSeitenTest, VollbildWritesTheFieldsInListOrder)
{
    // 258 is 256 + 2, so the date and the description are ticked. The stored order names only
    // these two; the other fields must follow in the order of the table.
    schreibeIni("[VOLLBILD]\r\nCHECKFLAGS=258\r\nSORTIERREIHENFOLGE=256,2\r\nTEXT_COLOR=255\r\n");
    CParamAnschluss a;
    std::vector<QColor> farbStarts;
    a.farbDialog = [&](QWidget*, QColor start) {
        farbStarts.push_back(start);
        return std::optional<QColor>(QColor(0x12, 0x34, 0x56));
    };
    // The answer depends on the start value. The INI has no DatumFormat, the page passes 0, and 0
    // + 7 must be what is stored in the end.
    a.datumsformatDialog = [](QWidget*, int nStart) { return std::optional<int>(nStart + 7); };
    // Changes only the family of the font it is given and leaves the rest as the page passed it.
    a.schriftDialog = [](QWidget*, QFont start) {
        start.setFamily(u"Liberation Serif"_s);
        return std::optional<QFont>(start);
    };
    auto sheet = oeffne(CParam::SEITE_VOLLBILD, a);
    CParamVollbild* p = vollbild(*sheet);
    QStringList texte;
    for (int i = 0; i < p->Liste()->count(); ++i)
        texte.append(p->Liste()->item(i)->text());
    EXPECT_EQ(texte,
        (QStringList { u"Bilddatum"_s, u"Beschreibung"_s, u"Herkunft"_s, u"Suchbegriff1"_s, u"Suchbegriff2"_s,
            u"Dateiname"_s, u"freier Text"_s }));
    // "Ab" on the first entry, "Auf" on the last: 2, 256, 4, 8, 16, 1, 64.
    p->Liste()->SetCurSel(0);
    // Starting from 256, 2, 4, 8, 16, 64, 1, "Ab" swaps the first two and "Auf" swaps the last
    // two.
    p->AbKnopf()->click();
    p->Liste()->SetCurSel(6);
    p->AufKnopf()->click();
    // Row 3 was not touched by either move, so it still holds the field with flag 8. CHECKFLAGS
    // thus becomes 258 + 8 = 266.
    p->Liste()->SetCheck(3, true); // "Suchbegriff1"
    p->FarbeKnopf()->click();
    ASSERT_EQ(farbStarts.size(), 1u);
    EXPECT_EQ(farbStarts[0], QColor(255, 0, 0)); // COLORREF 255 is red
    p->DatumsformatKnopf()->click();
    p->SchriftKnopf()->click();
    EXPECT_EQ(p->Schrift().lfFaceName, u"Liberation Serif"_s);
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(wert("VOLLBILD", u"CHECKFLAGS"_s), u"266"_s);
    EXPECT_EQ(wert("VOLLBILD", u"SORTIERREIHENFOLGE"_s), u"2,256,4,8,16,1,64"_s);
    // A COLORREF has red in its lowest byte, so red 0x12, green 0x34 and blue 0x56 become
    // 0x563412, stored as a decimal number.
    EXPECT_EQ(wert("VOLLBILD", u"TEXT_COLOR"_s), QString::number(0x563412));
    EXPECT_EQ(wert("VOLLBILD", u"DatumFormat"_s), u"7"_s);
    // Only the end of the value is compared, where the face name stands; the parts before it are
    // left open.
    EXPECT_TRUE(wert("VOLLBILD", u"Font"_s).endsWith(u",Liberation Serif"_s))
        << qPrintable(wert("VOLLBILD", u"Font"_s));
    EXPECT_EQ(wert("VOLLBILD", u"BrushBk"_s).isEmpty(), false);
    // These keys were not in the file, so the values are the page's defaults, written along with
    // the changes.
    EXPECT_EQ(wert("VOLLBILD", u"MAX_CHAR"_s), u"255"_s);
    EXPECT_EQ(wert("VOLLBILD", u"MULTILINE"_s), u"1"_s);
    EXPECT_EQ(wert("VOLLBILD", u"BILDAUDIO"_s), u"1"_s);
    EXPECT_EQ(wert("VOLLBILD", u"SCHARFZEICHNEN"_s), u"0"_s);
}

TEST_F(ParamSeitenTest, VollbildPreviewShowsAbcInTheTextColourOnTheBrush)
{
    // The brush colour is a signed 32-bit number with alpha on top: -16744448 is 0xFF008000, so
    // alpha is 255 and green 128. The text colour is a COLORREF instead, in which 255 is pure red.
    schreibeIni("[VOLLBILD]\r\nTEXT_COLOR=255\r\nBrushBk=-16744448,0,6,0\r\n"); // red text on opaque green
    auto sheet = oeffne(CParam::SEITE_VOLLBILD);
    QWidget* vorschau = vollbild(*sheet)->Vorschau();
    const QImage bild = vorschau->grab().toImage();
    ASSERT_FALSE(bild.isNull());
    int nRot = 0;
    int nGruen = 0;
    // The outermost pixels are left out because the frame there is black, as checked at pixel (0,
    // 0) below.
    for (int y = 1; y < bild.height() - 1; ++y)
        for (int x = 1; x < bild.width() - 1; ++x) {
            const QColor c = bild.pixelColor(x, y);
            // The limits are wide enough for the brush's green of 128, and blended pixels at the
            // edges of the letters count for neither colour.
            nRot += c.red() > 200 && c.green() < 60 ? 1 : 0;
            nGruen += c.green() > 100 && c.red() < 60 ? 1 : 0;
        }
    EXPECT_GT(nRot, 0);
    // The letters cover less than the brush, so there must be more green pixels than red ones.
    EXPECT_GT(nGruen, nRot);
    EXPECT_EQ(bild.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_TRUE(SaveScreenshot(*vorschau, u"param_vollbild_vorschau"_s));
}

TEST_F(ParamSeitenTest, VollbildBackgroundBrushComesFromTheBrushDialog)
{
    schreibeIni("[VOLLBILD]\r\nBrushBk=-16744448,0,6,0\r\n"); // opaque green
    auto sheet = oeffne(CParam::SEITE_VOLLBILD);
    QWidget* vorschau = vollbild(*sheet)->Vorschau();
    auto* pKnopf = vollbild(*sheet)->findChild<QPushButton*>(u"ctl_1289"_s);
    ASSERT_NE(pKnopf, nullptr);
    ASSERT_TRUE(pKnopf->isEnabled());

    // "Abbrechen" changes nothing; "Nur Farbe 2" with an opaque blue colour 2 and OK does.
    const struct
    {
        // Decides which button ends the dialog. Both cases make the same entries before that, so
        // any difference in the result comes from the button alone.
        bool bOk;
        QColor mitte;
        QString gespeichert;
    } faelle[] = {
        { false, QColor(0, 128, 0), u"-16744448,0,6,0"_s },
        { true, QColor(0, 0, 255), u"-16744448,-16776961,7,0"_s },
    };
    // Both cases use the same sheet, so the cancelled one has to come first: the second expects
    // the dialog to start with green again and the page to be unmodified until OK.
    for (const auto& f : faelle) {
        {
            DialogSchritte schritte;
            schritte.Bei<CDlgPinsel>("Pinsel", [&](CDlgPinsel& d) {
                EXPECT_EQ(d.Farbe(0).toQColor(), QColor(0, 128, 0));
                // Has to be set before the click on colour 2, which then receives blue at once
                // without a real colour dialog.
                d.m_farbDialog = [](QWidget*, QColor) -> std::optional<QColor> { return QColor(0, 0, 255); };
                d.Radio(7)->click();
                d.Farbe2Knopf()->click();
                d.Alpha2()->setText(u"255"_s);
                DialogSchritte::Druecken(f.bOk ? d.OkKnopf() : d.AbbrechenKnopf());
            });
            pKnopf->click();
            EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        }
        const QImage bild = vorschau->grab().toImage();
        // This point lies inside the frame near the corner, so it shows the brush.
        EXPECT_EQ(bild.pixelColor(3, 3), f.mitte) << f.bOk;
        EXPECT_EQ(sheet->Seite(CParam::SEITE_VOLLBILD)->IsModified(), f.bOk);
    }
    sheet->OkKnopf()->click();
    // Colour 1 is kept although it is no longer painted. Colour 2 is stored as -16776961, which is
    // 0xFF0000FF, opaque blue, and the third number is the 7 of the chosen radio button.
    EXPECT_EQ(wert("VOLLBILD", u"BrushBk"_s), faelle[1].gespeichert);
}

} // namespace
