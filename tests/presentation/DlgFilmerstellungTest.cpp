// The dialog "Filmerstellung (DiaShow)" on a shown list of generated picture files and an INI of
// its own: its keys and defaults, the checks before a film starts (ranges, name, folder, an
// existing file), what a start stores and hands to the work (a fake writer), cancel while
// working, the settings pages and "Film anzeigen" through recording functions.

#include "presentation/DlgFilmerstellung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/presentation/FakeFilmSchreiber.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/anschluss/EinstellungenAnschluss.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Tests a dialog by driving its real controls, found by their numbers, and then comparing what
// reached the recorders: message boxes, writer calls, INI keys and a log of the calls handed
// outside. A test fills the picture list with Bilder(), writes any INI keys it needs, and only
// then calls Dialog(), because the controls take their first state from both. A click on button
// 2849 returns once the start was refused or the film has ended, so results can be read on the
// next line. The fixture owns everything the dialog points to and must outlive it.
class DlgFilmerstellungTest : public CoreServicesFixture
{
protected:
    // The base class has to set up first, as changeServices works on the services it provides.
    // From then on message boxes land in m_feedback.shown and are answered with m_feedback.answer,
    // so no test waits for a user.
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        m_ini = std::make_unique<PrivateProfile>(m_tmp.file(u"Korvinax.ini"_s));
    }

    // Writes n real PNG files and lists them, the first nMarkiert of them marked: Bilder(5, 3)
    // marks 0, 1 and 2. The hue i * 40 must stay below 360, so n may be at most 9. It returns void
    // because ASSERT_TRUE demands that.
    void Bilder(int n, int nMarkiert)
    {
        for (int i = 0; i < n; ++i) {
            QImage bild(160, 120, QImage::Format_RGB32);
            bild.fill(QColor::fromHsv(i * 40, 200, 200));
            const QString strPfad = m_tmp.file(u"film_bild%1.png"_s.arg(i));
            ASSERT_TRUE(bild.save(strPfad, "PNG"));
            auto* p = new CBild;
            p->SetText(strPfad, CBild::TEXT_DATEINAME);
            // Must agree with the size of the image saved above; the record is told its size here
            // and does not get it from the file in this helper.
            p->SetBildSize(160, 120);
            if (i < nMarkiert)
                p->m_nFlags |= CBild::FLAG_SELECTED;
            m_liste.Add(p);
        }
    }

    // Wires a new dialog to the fixture's list, INI and fake writer. The functions capture the
    // fixture, so the dialog may not outlive it; the tests hold it in a local variable. Calling it
    // again in one test gives a dialog that shows the INI and the marks as they are by then.
    std::unique_ptr<CDlgFilmerstellung> Dialog()
    {
        CDlgFilmerstellung::Anschluss a;
        a.pBilder = &m_liste;
        a.pIni = m_ini.get();
        a.pSchreiber = &m_fake;
        // Takes the place of the compression dialog: counts the question, picks Motion JPEG and
        // returns m_bOptionenOk, where false means that the user cancelled.
        a.frageOptionen = [this](QWidget*, AviOptionen& o) {
            ++m_nGefragt;
            o.nKomprimierer = AviOptionen::MOTION_JPEG;
            return m_bOptionenOk;
        };
        // This function and the two after it write into one log, so a test can check the target,
        // the argument and the order of the calls in a single comparison.
        a.einstellungen = [this](QWidget*, int nSeite) { m_log << u"Seite %1"_s.arg(nSeite); };
        a.filmAnzeigen = [this](const QString& p) { m_log << u"Player "_s + p; };
        a.dateiOeffnen = [this](const QString& p) {
            m_log << u"Programm "_s + p;
            return true;
        };
        return std::make_unique<CDlgFilmerstellung>(std::move(a));
    }

    // Searches the whole child tree for the object name "ctl_" plus the number, which also finds
    // an edit nested in a spin box. A wrong number or type gives a null pointer, and most callers
    // use the result unchecked.
    template<class T> static T* Ctl(QWidget& dlg, int nId) { return dlg.findChild<T*>(u"ctl_%1"_s.arg(nId)); }

    // Declared before m_ini so that it is destroyed after it: the INI file lies inside this
    // folder.
    TempTree m_tmp;
    RecordingFeedback m_feedback;
    std::unique_ptr<PrivateProfile> m_ini;
    CBildArray m_liste;
    // Shared by all dialogs of one test. Its list of calls keeps growing, so a test that starts
    // twice has to clear it in between.
    FakeFilmSchreiber m_fake;
    int m_nGefragt = 0;
    bool m_bOptionenOk = true;
    QStringList m_log;
};

// The keys of [Filmerstellung] (or their defaults), the counts in the picture radios and the
// film-size radios enabling the own size.
TEST_F(DlgFilmerstellungTest, ControlsShowKeysCountsAndSizeRule)
{
    Bilder(4, 0);
    {
        auto dlg = Dialog();
        EXPECT_EQ(dlg->windowTitle(), u"Filmerstellung (DiaShow)"_s);
        EXPECT_EQ(Ctl<QRadioButton>(*dlg, 1176)->text(), u"Alle angezeigten Bilder (Anzahl = 4)"_s);
        EXPECT_EQ(Ctl<QRadioButton>(*dlg, 1177)->text(), u"Alle markierten Bilder (Anzahl = 0)"_s);
        EXPECT_TRUE(Ctl<QRadioButton>(*dlg, 1176)->isChecked());
        // Without a marked picture the choice cannot be taken. Further down one marked picture is
        // enough to have it checked from the beginning.
        EXPECT_FALSE(Ctl<QRadioButton>(*dlg, 1177)->isEnabled());
        EXPECT_TRUE(Ctl<QRadioButton>(*dlg, 2851)->isChecked());
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, 1496)->text(), u"800"_s);
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, 1497)->text(), u"600"_s);
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, 1095)->text(), u"5000"_s);
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, 2859)->text(), u"25"_s);
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, 3163)->text(), u"20"_s);
        EXPECT_TRUE(Ctl<QCheckBox>(*dlg, 2858)->isChecked());
        EXPECT_TRUE(Ctl<QCheckBox>(*dlg, 2857)->isChecked());
        EXPECT_FALSE(Ctl<QCheckBox>(*dlg, 2862)->isChecked());
        EXPECT_GT(Ctl<QComboBox>(*dlg, 3115)->count(), 1);
        for (int nId : { 1496, 1497, 2859 })
            EXPECT_FALSE(Ctl<QLineEdit>(*dlg, nId)->isEnabled()) << nId;
        Ctl<QRadioButton>(*dlg, 8001)->setChecked(true);
        for (int nId : { 1496, 1497, 2859 })
            EXPECT_TRUE(Ctl<QLineEdit>(*dlg, nId)->isEnabled()) << nId;
    }
    m_liste.GetAt(2)->m_nFlags |= CBild::FLAG_SELECTED;
    // "0" selects radio 2850. Without the key 2851 is checked, and a start with that radio stores
    // "1".
    m_ini->WriteString(u"Filmerstellung"_s, u"Filmgroesse"_s, u"0"_s);
    m_ini->WriteString(u"Filmerstellung"_s, u"Zeit"_s, u"700"_s);
    m_ini->WriteString(u"Filmerstellung"_s, u"Datei"_s, u"/tmp/x/Film.avi"_s);
    auto dlg = Dialog();
    EXPECT_EQ(Ctl<QRadioButton>(*dlg, 1177)->text(), u"Alle markierten Bilder (Anzahl = 1)"_s);
    EXPECT_TRUE(Ctl<QRadioButton>(*dlg, 1177)->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(*dlg, 2850)->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, 1095)->text(), u"700"_s);
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, 8002)->text(), u"/tmp/x/Film.avi"_s);
    // The settings pages and the film player.
    Ctl<QPushButton>(*dlg, 2853)->click();
    Ctl<QPushButton>(*dlg, 2854)->click();
    Ctl<QPushButton>(*dlg, 2861)->click();
    // The same button is clicked twice: with box 2857 checked the film goes to filmAnzeigen, with
    // it unchecked to dateiOeffnen. Hence the log ends with "Player" and then "Programm" for one
    // path.
    Ctl<QPushButton>(*dlg, 2856)->click();
    Ctl<QCheckBox>(*dlg, 2857)->setChecked(false);
    Ctl<QPushButton>(*dlg, 2856)->click();
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(m_log,
        (QStringList { u"Seite %1"_s.arg(ParamSeiten::SEITE_DIASHOW),
            u"Seite %1"_s.arg(ParamSeiten::SEITE_VOLLBILD), u"Seite %1"_s.arg(ParamSeiten::SEITE_MUSIK),
            u"Player /tmp/x/Film.avi"_s, u"Programm /tmp/x/Film.avi"_s }));
}

// What stops a start before anything is made: values out of range, no name, a folder that
// cannot be made, an existing file the user keeps.
TEST_F(DlgFilmerstellungTest, ChecksBeforeTheStart)
{
    Bilder(2, 0);
    const QString gesperrt = m_tmp.mkdir(u"gesperrt"_s);
    // Without write permission no folder "neu" can be made in it.
    QFile::setPermissions(gesperrt, QFile::ReadOwner | QFile::ExeOwner);
    const QString vorhanden = m_tmp.write(u"alt.avi"_s, "alt");
    // A plain file in the place of a folder stops the creation for the superuser too, so this case
    // still runs where "gesperrt" is skipped.
    const QString blockiert = m_tmp.write(u"blockiert"_s, "eine Datei");
    struct Fall
    {
        const char* name;
        int nZeile;
        QString strZeit, strFps, strDatei;
        // Chooses the own size. The two cases for the pictures per second need it, since edit 2859
        // is enabled only with radio 8001.
        bool bEigen;
        QString meldung;
    };
    // The limits belong to the valid range, so the cases lie one step outside: 19 and 20001 here,
    // 0 and 61 for the rate below.
    const QString zahl = StringTable::format(Res::IDS_GANZE_ZAHL_ZWISCHEN, { 20, 20000 });
    const QString fps = StringTable::format(Res::IDS_GANZE_ZAHL_ZWISCHEN, { 1, 60 });
    const Fall faelle[] = {
        { "19 ms", 0, u"19"_s, u"25"_s, m_tmp.file(u"a.avi"_s), false, zahl },
        { "20001 ms", 0, u"20001"_s, u"25"_s, m_tmp.file(u"a.avi"_s), false, zahl },
        { "0 je Sekunde", 0, u"5000"_s, u"0"_s, m_tmp.file(u"a.avi"_s), true, fps },
        { "61 je Sekunde", 0, u"5000"_s, u"61"_s, m_tmp.file(u"a.avi"_s), true, fps },
        { "kein Name", 0, u"5000"_s, u"25"_s, QString(), false, u"Kein Dateiname angegeben"_s },
        { "gesperrt", 0, u"5000"_s, u"25"_s, gesperrt + u"/neu/Film.avi"_s, false,
            u"Verzeichnis '%1' kann nicht angelegt werden !"_s.arg(gesperrt + u"/neu"_s) },
        { "Datei statt Ordner", 0, u"5000"_s, u"25"_s, blockiert + u"/neu/Film.avi"_s, false,
            u"Verzeichnis '%1' kann nicht angelegt werden !"_s.arg(blockiert + u"/neu"_s) },
        { "behalten", 0, u"5000"_s, u"25"_s, vorhanden, false,
            u"Die Datei: %1\nist bereits vorhanden.\nSoll sie überschrieben werden?"_s.arg(vorhanden) },
    };
    // Matters for the last case alone, the only one whose message is a question: No keeps the
    // existing file.
    m_feedback.answer = CRueckmeldung::IDNO;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The superuser writes into any folder.
        if (QByteArray(f.name) == "gesperrt" && ::geteuid() == 0)
            continue;
        m_feedback.shown.clear();
        auto dlg = Dialog();
        Ctl<QRadioButton>(*dlg, f.bEigen ? 8001 : 2851)->setChecked(true);
        Ctl<QLineEdit>(*dlg, 1095)->setText(f.strZeit);
        Ctl<QLineEdit>(*dlg, 2859)->setText(f.strFps);
        Ctl<QLineEdit>(*dlg, 8002)->setText(f.strDatei);
        Ctl<QPushButton>(*dlg, 2849)->click();
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].second, f.meldung);
        EXPECT_TRUE(m_fake.m_aufrufe.isEmpty());
        EXPECT_EQ(m_nGefragt, 0);
        // GetString returns the default "leer" when the key is missing, so this holds only if
        // "Zeit" was not written: a refused start stores nothing.
        EXPECT_FALSE(m_ini->GetString(u"Filmerstellung"_s, u"Zeit"_s, u"leer"_s) != u"leer"_s);
    }
    EXPECT_EQ(TempTree::read(vorhanden), "alt");
    QFile::setPermissions(gesperrt, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A start stores the keys, asks the compression once on the GUI thread, adds ".avi" and makes
// the film of the marked pictures in the TV 16:9 size.
TEST_F(DlgFilmerstellungTest, StartStoresKeysAndMakesTheFilm)
{
    Bilder(5, 3);
    auto dlg = Dialog();
    // Neither the folder "filme" nor an extension is there yet; the start has to cope with both.
    Ctl<QLineEdit>(*dlg, 8002)->setText(m_tmp.file(u"filme/Urlaub"_s));
    Ctl<QLineEdit>(*dlg, 1095)->setText(u"1000"_s);
    Ctl<QCheckBox>(*dlg, 8003)->setChecked(true);
    Ctl<QLineEdit>(*dlg, 3164)->setText(u"33"_s);
    Ctl<QPushButton>(*dlg, 2849)->click();
    EXPECT_EQ(m_nGefragt, 1);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, 8002)->text(), m_tmp.file(u"filme/Urlaub.avi"_s));
    EXPECT_TRUE(dlg->Ergebnis().bOk);
    EXPECT_EQ(dlg->Ergebnis().nBilder, 3);
    // Comes from radio 2851, which nobody touched: 1024 / 16 and 576 / 9 are both 64, so the size
    // is exactly 16:9.
    EXPECT_EQ(m_fake.m_groesse, QSize(1024, 576));
    EXPECT_EQ(m_fake.m_aufrufe.first(), u"Init"_s);
    EXPECT_EQ(m_fake.m_aufrufe[1], u"CreateFilm Urlaub.avi 1000"_s);
    EXPECT_EQ(dlg->Einstellungen().nOffsetY, 33);
    EXPECT_TRUE(dlg->Einstellungen().bZuschneiden);
    // Counts the three marked pictures, not the five in the list.
    EXPECT_EQ(Ctl<QProgressBar>(*dlg, 2852)->value(), 3);
    EXPECT_EQ(Ctl<QLabel>(*dlg, 1167)->text(), u"3 von 3"_s);
    EXPECT_EQ(Ctl<QLabel>(*dlg, 1302)->text(), QString());
    const auto key
        = [this](const char* k) { return m_ini->GetString(u"Filmerstellung"_s, QString::fromLatin1(k), {}); };
    EXPECT_EQ(key("Datei"), m_tmp.file(u"filme/Urlaub.avi"_s));
    EXPECT_EQ(key("Zeit"), u"1000"_s);
    EXPECT_EQ(key("Filmgroesse"), u"1"_s);
    EXPECT_EQ(key("Zuschneiden"), u"1"_s);
    EXPECT_EQ(key("OffsetY"), u"33"_s);
    EXPECT_EQ(key("KeinAudio"), u"0"_s);
    // The compression dialog cancelled: nothing made.
    m_fake.m_aufrufe.clear();
    m_bOptionenOk = false;
    // Yes gets past a possible question about overwriting, so only the cancelled compression can
    // stop this second start.
    m_feedback.answer = CRueckmeldung::IDYES;
    Ctl<QPushButton>(*dlg, 2849)->click();
    EXPECT_TRUE(m_fake.m_aufrufe.isEmpty());
}

// Esc while the film is made ends it after the picture under way; meanwhile the five buttons
// are disabled and the hint shows how to cancel; afterwards the dialog is idle again.
TEST_F(DlgFilmerstellungTest, EscWhileWorkingEndsTheFilmAndTheDialogIsIdleAgain)
{
    Bilder(8, 0);
    // Slows the fake writer down so that the film is still under way when the timer below fires.
    m_fake.m_nWarteMs = 150;
    auto dlg = Dialog();
    dlg->show();
    Ctl<QLineEdit>(*dlg, 8002)->setText(m_tmp.file(u"Film.avi"_s));
    Ctl<QLineEdit>(*dlg, 1095)->setText(u"1000"_s);
    QStringList waehrend;
    // Has to be set before the click, which does not return until the work is over. The function
    // runs while the click is still being handled.
    QTimer::singleShot(400, dlg.get(), [&] {
        waehrend << Ctl<QLabel>(*dlg, 1302)->text();
        // Only buttons that are still enabled add an entry, so the one expected text proves both
        // the hint and the five locked buttons.
        for (int nId : { 2849, 2856, 2853, 2854, 2861 })
            if (Ctl<QPushButton>(*dlg, nId)->isEnabled())
                waehrend << u"frei %1"_s.arg(nId);
        EXPECT_TRUE(SaveScreenshot(*dlg, u"Filmerstellung"_s));
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
    });
    Ctl<QPushButton>(*dlg, 2849)->click();
    EXPECT_EQ(waehrend, QStringList { u"Abbrechen mit Taste Esc"_s });
    EXPECT_TRUE(dlg->Ergebnis().bAbgebrochen);
    EXPECT_GE(dlg->Ergebnis().nBilder, 1);
    EXPECT_LT(dlg->Ergebnis().nBilder, 8);
    // A cancelled film gets no sound track.
    EXPECT_EQ(m_fake.m_aufrufe.filter(u"AddAudio"_s), QStringList());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->IstAktiv());
    for (int nId : { 2849, 2856, 2853, 2854, 2861, int(CRueckmeldung::IDCANCEL) })
        EXPECT_TRUE(Ctl<QPushButton>(*dlg, nId)->isEnabled()) << nId;
    // Enter does nothing; Esc while idle closes.
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

// The spin arrows beside the change time and the pictures per second step within their ranges
// and write into the edits; the browse button and the method list show their tips.
TEST_F(DlgFilmerstellungTest, SpinArrowsStayInTheirRangesAndControlsShowTheirTips)
{
    Bilder(1, 0);
    auto dlg = Dialog();
    struct Fall
    {
        int nSpin, nEdit, nMin, nMax;
    };
    for (const Fall f : { Fall { 1096, 1095, 20, 20000 }, Fall { 2860, 2859, 1, 60 } }) {
        SCOPED_TRACE(f.nSpin);
        auto* pSpin = Ctl<QSpinBox>(*dlg, f.nSpin);
        ASSERT_NE(pSpin, nullptr);
        // The edit is the spin box's own field, so stepping and typing work on one value.
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, f.nEdit)->parentWidget(), pSpin);
        // At a limit a further step changes nothing and does not wrap: 20000 stays 20000, 20 stays
        // 20, and one step up from there gives 21.
        pSpin->setValue(f.nMax);
        pSpin->stepBy(1);
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, f.nEdit)->text(), QString::number(f.nMax));
        pSpin->setValue(f.nMin);
        pSpin->stepBy(-1);
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, f.nEdit)->text(), QString::number(f.nMin));
        pSpin->stepBy(1);
        EXPECT_EQ(Ctl<QLineEdit>(*dlg, f.nEdit)->text(), QString::number(f.nMin + 1));
    }
    // The own size's fields, the pictures per second's arrows among them, follow the size radios.
    EXPECT_FALSE(Ctl<QSpinBox>(*dlg, 2860)->isEnabled());
    Ctl<QRadioButton>(*dlg, 8001)->setChecked(true);
    EXPECT_TRUE(Ctl<QSpinBox>(*dlg, 2860)->isEnabled());
    EXPECT_EQ(Ctl<QPushButton>(*dlg, 3102)->toolTip(), u"Datei suchen."_s);
    EXPECT_EQ(Ctl<QComboBox>(*dlg, 3115)->toolTip(), u"Mit dieser Methode wird das neue Bild gebildet"_s);
}

// The older film stays until a new one takes its place: a cancelled compression choice after
// "overwrite? Yes" leaves it whole.
TEST_F(DlgFilmerstellungTest, AnOlderFilmStaysWhenTheCompressionIsCancelled)
{
    Bilder(2, 0);
    const QString vorhanden = m_tmp.write(u"Film.avi"_s, "alter Film");
    auto dlg = Dialog();
    Ctl<QLineEdit>(*dlg, 8002)->setText(vorhanden);
    m_feedback.answer = CRueckmeldung::IDYES;
    m_bOptionenOk = false;
    Ctl<QPushButton>(*dlg, 2849)->click();
    // One question shows that the start got past "overwrite?" and ended at the compression, the
    // moment at which the old file must still be untouched.
    EXPECT_EQ(m_nGefragt, 1);
    EXPECT_TRUE(m_fake.m_aufrufe.isEmpty());
    EXPECT_EQ(TempTree::read(vorhanden), "alter Film");
}

// The film gets the slide show's music only with "MitSound" 1 and "Kein Audio verwenden" off.
TEST_F(DlgFilmerstellungTest, SoundFollowsTheSlideShowsChoiceAndTheNoAudioBox)
{
    Bilder(1, 0);
    struct Fall
    {
        int nMitSound;
        bool bKeinAudio;
        bool bSound;
    };
    // The value 2 shows that "MitSound" has to be exactly 1; other values than 0 do not count as
    // on.
    const Fall faelle[]
        = { { 0, false, false }, { 1, false, true }, { 1, true, false }, { 2, false, false } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(u"MitSound %1, kein Audio %2"_s.arg(f.nMitSound).arg(f.bKeinAudio).toStdString());
        m_ini->WriteString(u"DIASHOW"_s, u"MitSound"_s, QString::number(f.nMitSound));
        auto dlg = Dialog();
        // Each case gets its own name, such as Ton10.avi, so no film of an earlier case raises the
        // overwrite question.
        Ctl<QLineEdit>(*dlg, 8002)->setText(m_tmp.file(u"Ton%1%2.avi"_s.arg(f.nMitSound).arg(f.bKeinAudio)));
        // Set in every case, also to off, because a start stores "KeinAudio" in the INI that the
        // next dialog shares.
        Ctl<QCheckBox>(*dlg, 2862)->setChecked(f.bKeinAudio);
        Ctl<QPushButton>(*dlg, 2849)->click();
        ASSERT_TRUE(dlg->Ergebnis().bOk);
        EXPECT_EQ(dlg->Einstellungen().bSound, f.bSound);
    }
}

} // namespace
