// The settings sheet offscreen on the document as the program installs it: the pages'
// order and lazy reading, what OK, "Übernehmen" and "Abbrechen" write (compared byte for
// byte with the same writes done by hand), the range checks that keep the sheet open, the
// read-only INI, the hooks into the undo list, the thumbnail switch, the zoom bar and the
// picture view, and the pixels of the colour samples and of the grid after a colour change.

#include "tests/shell/DokumentFixture.h"

#include "admin/AdminAnschluss.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "presentation/PresentationAnschluss.h"
#include "shell/frame/DialogBarZoom.h"
#include "shell/param/Param.h"
#include "shell/param/ParamAllgemein.h"
#include "shell/param/ParamAnzeige.h"
#include "shell/param/ParamFarben.h"
#include "shell/param/ParamPath.h"
#include "shell/param/ParamSchreiben.h"
#include "shell/param/ParamThumbnail.h"
#include "shell/param/ParamUpdate.h"
#include "shell/views/BildView.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/param/ParamSeite.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

using doktest::FakeView;

// Puts a real picture view and a real zoom bar next to a recording text pane on the fixture's
// document. The sheet reaches them through the callbacks from anschluss(), and the view reads its
// cell edge from the same m_edge that the sheet's callback sets, so a test can follow a click on a
// page down to the slider, the grid and the hints.
class ParamTest : public doktest::DokumentFixture
{
protected:
    // The view gets its cell callback before OnInitialUpdate, because it has no other source here
    // for the edge. Scroll bars are off and the size is fixed, so the pixel positions sampled
    // later don't depend on how many pictures the grid holds.
    void SetUp() override
    {
        DokumentFixture::SetUp();
        m_pText = std::make_unique<FakeView>(u"Text"_s, m_log);
        doc().AddView(m_pText.get());
        m_pView = std::make_unique<CBildView>(doc());
        CBildView::Anschluss a;
        a.thumbnailZelle = [this] { return m_edge; };
        m_pView->SetAnschluss(a);
        m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pView->resize(500, 500);
        doc().AddView(m_pView.get());
        m_pView->OnInitialUpdate(m_pIni.get());

        // The bar asks the view for its mode and the document for an empty list each time, so it
        // holds no copy of either. Its third callback drops the size it is given; m_edge therefore
        // changes through the sheet's setThumbnailZelle alone.
        m_pLeiste = std::make_unique<CMyDialogBarZoom>();
        m_pLeiste->SetAnschluss({ [this] { return m_pView->GetModus(); },
            [this] { return doc().GetBilder().IsEmpty(); }, [](QSize) {} });
        m_pLeiste->InitZoomBar();
    }
    void TearDown() override
    {
        // The runner is global state, and one test installs a lambda that refers to its own local
        // variables. Left in place it would outlive them and be called by a later test.
        FileDialogs::SetRunner({});
        // The bar's callbacks use m_pView, so the bar goes before the view. The text pane object
        // lives on until the fixture is destroyed and therefore has to be taken out of the
        // document's view list by hand.
        m_pLeiste.reset();
        m_pView.reset();
        doc().RemoveView(m_pText.get());
        DokumentFixture::TearDown();
    }

    /// What the main frame hands the sheet, with recorders, and the pages the presentation and
    /// administration libraries attach.
    CParamAnschluss anschluss()
    {
        // Returned by value, so a test can take away the document or the attached pages before it
        // builds a sheet. The lambdas capture the fixture, and a sheet must not be used after the
        // test that made it.
        CParamAnschluss a;
        AttachPresentationSeiten(a.seiten);
        AttachAdminSeiten(a.seiten);
        a.pDoc = &doc();
        a.strIniFolder = m_pTmp->path() + u'/';
        a.undoEinstellungenLesen = [this] { ++m_nUndoLesen; };
        // Besides recording the value it changes the services, as the program would; without that
        // CBild::IsThumbnailIntern() would not follow the check box.
        a.setThumbnailIntern = [this](bool b) {
            m_intern.push_back(b);
            changeServices([b](CoreServices& s) { s.start.thumbnailIntern = b; });
        };
        a.setThumbnailZelle = [this](QSize zelle) {
            m_zellen.push_back(zelle);
            m_edge = zelle;
        };
        a.updateThumbnailRange = [this] { m_pLeiste->UpdateThumbnailRange(); };
        // Stands in for the modal colour dialog. It records the colour the dialog would start with
        // and returns m_farbAntwort, where an empty optional means the user cancelled.
        a.farbDialog = [this](QWidget*, QColor start) {
            m_farbStarts.push_back(start);
            return m_farbAntwort;
        };
        return a;
    }

    /// The sheet as command 32775 opens it, on page `nSeite`, shown (not modal).
    std::unique_ptr<CParam> oeffne(int nSeite = 0)
    {
        // The constructor already reads the page `nSeite`. After OK or "Abbrechen" the sheet is
        // merely hidden and stays alive in the returned pointer, so its tabs and fields can still
        // be queried.
        auto sheet = std::make_unique<CParam>(129, anschluss(), nullptr, nSeite);
        sheet->show();
        return sheet;
    }

    /// The program INI's bytes (empty while it does not exist).
    QByteArray ini() const { return TempTree::read(m_pIni->filePath()); }
    /// The bytes an INI that held `anfang` holds after `schreiben` wrote into it.
    QByteArray referenz(const std::function<void(PrivateProfile&)>& schreiben, const QByteArray& anfang = {})
    {
        // The counter gives each call a file of its own; otherwise the keys of an earlier
        // reference would still be there and change the result.
        const QString pfad = m_pTmp->file(u"referenz%1.ini"_s.arg(++m_nReferenz));
        if (!anfang.isEmpty()) {
            QFile datei(pfad);
            // The error text is returned in place of the bytes, so the caller's comparison fails
            // and prints the reason.
            if (!datei.open(QIODevice::WriteOnly))
                return "referenz kann nicht geschrieben werden";
            datei.write(anfang);
        }
        // The profile is opened after the block above has closed the file, so the starting bytes
        // are on disk by then. The order of the writes in `schreiben` counts: new keys land in the
        // file in that order, and the callers compare bytes.
        PrivateProfile ref(pfad);
        schreiben(ref);
        return TempTree::read(pfad);
    }
    void schreibeIni(const QByteArray& inhalt)
    {
        // Writes past PrivateProfile, so a test can set up forms the program itself would not
        // produce. A failed ASSERT leaves this helper only, not the calling test. Empty content
        // leaves an empty file rather than none; ini() returns the same for both.
        QFile datei(m_pIni->filePath());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(inhalt);
    }

    // Adds pictures with the keys 1 to n, so the one at list index 1 has key 2. Their files don't
    // exist, which is why the size is set by hand. The closing hint tells the views that the list
    // has changed.
    void fuelle(int n)
    {
        for (int i = 1; i <= n; ++i) {
            auto* p = new CBild;
            p->m_nKey = i;
            p->SetText(u"/gibt/es/nicht/%1.png"_s.arg(i), CBild::TEXT_DATEINAME);
            p->SetExtention(u"png");
            p->SetBildSize(300, 200);
            doc().GetBilder().Add(p);
        }
        doc().UpdateAllViews(nullptr, ViewHint::LISTE);
    }
    /// The hints the text pane got since the log was last cleared, as "Text:<hint>...".
    QStringList hinweise() const { return m_log.filter(u"Text:1"_s); }

    // A sheet that was confirmed or cancelled is hidden but not deleted, so visibility tells
    // whether OK was refused.
    static bool offen(const CParam& sheet) { return sheet.isVisible(); }

    std::unique_ptr<FakeView> m_pText;
    std::unique_ptr<CBildView> m_pView;
    std::unique_ptr<CMyDialogBarZoom> m_pLeiste;
    // Shared by the view, which reads it, and the sheet, which sets it. The start value is the
    // edge of size index 3, the one the thumbnail page shows when nothing is stored.
    QSize m_edge { 100, 100 };
    int m_nUndoLesen = 0;
    std::vector<bool> m_intern;
    std::vector<QSize> m_zellen;
    // Empty means the colour dialog is cancelled, so a test that wants a colour change has to set
    // it before it presses a colour button.
    std::optional<QColor> m_farbAntwort;
    std::vector<QColor> m_farbStarts;
    int m_nReferenz = 0;
};

// ---- the sheet ----

TEST_F(ParamTest, ElevenTabsInPageOrderAndOnlyTheFirstShownPageIsRead)
{
    // Opened in the middle on purpose: if the sheet read its first page or all pages at
    // construction, the IsErzeugt() check below would show it.
    const auto sheet = oeffne(CParam::SEITE_THUMBNAIL);
    EXPECT_EQ(sheet->windowTitle(), u"Einstellungen"_s);
    const QStringList erwartet = { u"Allgemein"_s, u"Bildqualität"_s, u"Farben"_s, u"Dia Show"_s, u"Audio"_s,
        u"Miniaturbilder"_s, u"Vollbild"_s, u"Anzeigemode"_s, u"Update"_s, u"Verzeichnisse"_s, u"Import"_s };
    QStringList tabs;
    for (int i = 0; i < sheet->Tabs()->count(); ++i)
        tabs.append(sheet->Tabs()->tabText(i));
    EXPECT_EQ(tabs, erwartet);
    const int templates[] = { 107, 137, 142, 143, 323, 145, 187, 202, 241, 243, 450 };
    // With all pages attached the tab position equals the page index. That no longer holds once
    // pages are missing, so code that has to work without the feature libraries can't use one for
    // the other.
    for (int i = 0; i < CParam::SEITEN_ANZAHL; ++i) {
        EXPECT_EQ(sheet->Seite(i)->Template(), templates[i]) << i;
        EXPECT_EQ(sheet->Tabs()->widget(i), sheet->Seite(i)) << i;
        EXPECT_EQ(sheet->Seite(i)->IsErzeugt(), i == CParam::SEITE_THUMBNAIL) << i;
    }
    EXPECT_EQ(sheet->Tabs()->currentIndex(), CParam::SEITE_THUMBNAIL);
    EXPECT_EQ(sheet->OkKnopf()->text(), u"OK"_s);
    EXPECT_EQ(sheet->AbbrechenKnopf()->text(), u"Abbrechen"_s);
    EXPECT_EQ(sheet->UebernehmenKnopf()->text(), u"Übernehmen"_s);
    EXPECT_FALSE(sheet->UebernehmenKnopf()->isEnabled());

    // Showing another page reads it then; an index outside the pages opens the first.
    sheet->Tabs()->setCurrentIndex(CParam::SEITE_UPDATE);
    EXPECT_TRUE(sheet->Seite(CParam::SEITE_UPDATE)->IsErzeugt());
    // The pages have the indexes 0 to 10, so 11 is the first one past the end. The sheet is never
    // shown here, yet its page is read: that happens in the constructor.
    CParam fremd(129, anschluss(), nullptr, 11);
    EXPECT_EQ(fremd.Tabs()->currentIndex(), 0);
    EXPECT_TRUE(fremd.Seite(0)->IsErzeugt());
    CParam negativ(129, anschluss(), nullptr, -1);
    EXPECT_EQ(negativ.Tabs()->currentIndex(), 0);
}

TEST_F(ParamTest, WithoutTheFeatureLibrariesOnlyTheGeneralPagesShowAndTheSheetStaysUsable)
{
    // Clearing `seiten` takes away what both libraries attached and leaves the rest of the
    // connection as it is, so the difference to the full sheet comes from the pages alone.
    CParamAnschluss ohne = anschluss();
    ohne.seiten = {};
    // An index of a page without a tab opens the first page.
    for (const int nSeite : { int(CParam::SEITE_DIASHOW), int(CParam::SEITE_IMPORT) }) {
        CParam sheet(129, ohne, nullptr, nSeite);
        EXPECT_EQ(sheet.Tabs()->currentWidget(), sheet.Seite(CParam::SEITE_ALLGEMEIN)) << nSeite;
    }
    auto sheet = std::make_unique<CParam>(129, ohne, nullptr, CParam::SEITE_ALLGEMEIN);
    sheet->show();
    QStringList tabs;
    for (int i = 0; i < sheet->Tabs()->count(); ++i)
        tabs.append(sheet->Tabs()->tabText(i));
    // The four missing pages leave no gap in the tabs: "Miniaturbilder" is page 5 but stands at
    // tab position 3. This is why the test compares widgets and not tab indexes.
    EXPECT_EQ(tabs,
        (QStringList { u"Allgemein"_s, u"Bildqualität"_s, u"Farben"_s, u"Miniaturbilder"_s, u"Anzeigemode"_s,
            u"Update"_s, u"Verzeichnisse"_s }));
    for (const int nSeite :
        { CParam::SEITE_DIASHOW, CParam::SEITE_MUSIK, CParam::SEITE_VOLLBILD, CParam::SEITE_IMPORT }) {
        // A missing page is a null pointer, so callers have to check Seite() before using it.
        // ZeigeSeite() reports it with false and leaves the current page in front.
        EXPECT_EQ(sheet->Seite(nSeite), nullptr) << nSeite;
        EXPECT_FALSE(sheet->ZeigeSeite(nSeite)) << nSeite;
    }
    EXPECT_EQ(sheet->Tabs()->currentWidget(), sheet->Seite(CParam::SEITE_ALLGEMEIN));
    EXPECT_TRUE(SaveScreenshot(*sheet, u"param_ohne_features"_s));

    // The general pages keep their indexes: a page is read when shown, a refusing page comes
    // back in front, and OK then writes what the whole sheet writes.
    ASSERT_TRUE(sheet->ZeigeSeite(CParam::SEITE_UPDATE));
    EXPECT_TRUE(sheet->Seite(CParam::SEITE_UPDATE)->IsErzeugt());
    EXPECT_FALSE(sheet->Seite(CParam::SEITE_PATH)->IsErzeugt());
    // Typed key by key, so the page sees the change as it would from a user. This valid entry must
    // not reach the INI while another page refuses its value.
    QTest::keyClicks(sheet->Update()->PfadEdit(), u"/gibt/es/nicht"_s);
    // One above the upper limit of 16. The page in front is "Update", so the jump back to
    // "Allgemein" after OK can be seen.
    sheet->Allgemein()->findChild<QLineEdit*>(u"ctl_2692"_s)->setText(u"17"_s);
    sheet->OkKnopf()->click();
    EXPECT_TRUE(offen(*sheet));
    EXPECT_EQ(sheet->Tabs()->currentWidget(), sheet->Seite(CParam::SEITE_ALLGEMEIN));
    EXPECT_EQ(ini(), QByteArray());
    sheet->Allgemein()->findChild<QLineEdit*>(u"ctl_2692"_s)->setText(u"16"_s);
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    // Kept as the measure for the second half: the full sheet, given the same entries, has to
    // produce exactly these bytes.
    const QByteArray ohneFeatures = ini();
    EXPECT_EQ(CIniFile::GetString(*m_pIni, UPDATE::Path), u"/gibt/es/nicht"_s);

    // Both runs have to start from an INI without keys, or the second would rewrite the keys of
    // the first and the comparison would prove nothing.
    schreibeIni(QByteArray());
    auto voll = oeffne(CParam::SEITE_ALLGEMEIN);
    voll->Tabs()->setCurrentIndex(CParam::SEITE_UPDATE);
    QTest::keyClicks(voll->Update()->PfadEdit(), u"/gibt/es/nicht"_s);
    voll->Allgemein()->findChild<QLineEdit*>(u"ctl_2692"_s)->setText(u"16"_s);
    voll->OkKnopf()->click();
    EXPECT_FALSE(offen(*voll));
    EXPECT_EQ(ini(), ohneFeatures);
}

TEST_F(ParamTest, EveryBuiltPageAsTheUserSeesIt)
{
    const auto sheet = oeffne();
    const struct
    {
        int nSeite;
        const char* name;
    } seiten[] = {
        { CParam::SEITE_ALLGEMEIN, "param_allgemein" },
        { CParam::SEITE_SCHREIBEN, "param_bildqualitaet" },
        { CParam::SEITE_FARBEN, "param_farben" },
        { CParam::SEITE_THUMBNAIL, "param_miniaturbilder" },
        { CParam::SEITE_ANZEIGE, "param_anzeigemode" },
        { CParam::SEITE_UPDATE, "param_update" },
        { CParam::SEITE_PATH, "param_verzeichnisse" },
    };
    for (const auto& s : seiten) {
        // Changing the tab is what reads a page, so afterwards all seven have been read.
        // "Allgemein" among them would write its keys on OK even when unchanged; "Abbrechen" must
        // prevent that too.
        sheet->Tabs()->setCurrentIndex(s.nSeite);
        EXPECT_TRUE(SaveScreenshot(*sheet, QString::fromLatin1(s.name))) << s.name;
    }
    // Looking and cancelling writes nothing.
    sheet->AbbrechenKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(ini(), QByteArray());
}

TEST_F(ParamTest, CommandEntrySendsHintThirteenFirstOnlyWithADocument)
{
    // The modal run is ended from inside by a timer that presses "Abbrechen".
    for (const bool bDoc : { true, false }) {
        m_log.clear();
        CParamAnschluss a = anschluss();
        if (!bDoc)
            a.pDoc = nullptr;
        // Queued before Zeige() is called, because that call returns only when the dialog ends.
        // The timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            // Zeige() makes the sheet itself and gives out no pointer, so it is looked up among
            // the top-level windows. The visibility check skips sheets that are already closed.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* sheet = qobject_cast<CParam*>(w); sheet && sheet->isVisible())
                    sheet->AbbrechenKnopf()->click();
        });
        EXPECT_EQ(CParam::Zeige(nullptr, a, CParam::SEITE_FARBEN), int(QDialog::Rejected)) << bDoc;
        // The log was cleared at the top of the pass, so the list holds just what this one call
        // sent. Without a document the sheet still opens and can be cancelled.
        EXPECT_EQ(hinweise(), bDoc ? QStringList { u"Text:13"_s } : QStringList {}) << bDoc;
    }
    EXPECT_EQ(ini(), QByteArray());
}

TEST_F(ParamTest, ToolTipIsTheSecondLineOfTheControlsString)
{
    // 32775: "Einstellen von Parametern\nEinstellungen"; 144: "0\nAnzahl ..."; 249 has one line.
    EXPECT_EQ(CParam::OnParamToolTip(32775), u"Einstellungen"_s);
    EXPECT_EQ(CParam::OnParamToolTip(144), u"Anzahl der Bilder in der aktuellen Datenbank"_s);
    // A string with a single line has no second one to show, and the result is empty; the first
    // line is not used in its place. The IDs 0 and 1 give an empty result as well.
    EXPECT_EQ(CParam::OnParamToolTip(249), QString());
    EXPECT_EQ(CParam::OnParamToolTip(0), QString());
    EXPECT_EQ(CParam::OnParamToolTip(1), QString());

    // The control's ID is taken from its object name: "ctl_32775" gets the tip of string 32775.
    // The parent passed in is not changed itself; its children are.
    QWidget seite;
    auto* mit = new QPushButton(&seite);
    mit->setObjectName(u"ctl_32775"_s);
    auto* ohne = new QPushButton(&seite);
    ohne->setObjectName(u"ctl_249"_s);
    CParam::SetzeToolTips(&seite);
    EXPECT_EQ(mit->toolTip(), u"Einstellungen"_s);
    EXPECT_EQ(ohne->toolTip(), QString());
}

// ---- Allgemein ----

TEST_F(ParamTest, AllgemeinWritesAllSevenKeysInOrderOnlyWhenShown)
{
    // Values as a hand-edited INI may hold them: a rewrite gives them the program's form.
    const QByteArray vorher = "[Allgemein]\r\nMaxAnzMRU=07\r\nWarnSize= 20\r\n[Undo]\r\nAnzUndo=050\r\n";
    // The leading zeros and the blank must be read as decimal numbers: "07" is 7, " 20" is 20 and
    // "050" is 50, not the octal 40.
    schreibeIni(vorher);

    // Opened on another page: OK leaves every key of the page alone.
    auto sheet = oeffne(CParam::SEITE_THUMBNAIL);
    // "Allgemein" was never shown and so never read. Writing it now would put unread control
    // values over the stored ones, which is why a page that has not been read is left out.
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(ini(), vorher);
    EXPECT_EQ(m_nUndoLesen, 0);

    // Shown and confirmed unchanged: all seven rewritten, in the page's order.
    sheet = oeffne(CParam::SEITE_ALLGEMEIN);
    CParamAllgemein* seite = sheet->Allgemein();
    EXPECT_EQ(seite->MruSpin()->value(), 7);
    EXPECT_EQ(seite->MruEdit()->objectName(), u"ctl_2692"_s);
    // This key is missing from the INI, so the field shows the default 500. The later write makes
    // that default explicit.
    EXPECT_EQ(seite->MinFreeDiskEdit()->text(), u"500"_s);
    EXPECT_EQ(seite->AnzUndoEdit()->text(), u"50"_s);
    EXPECT_TRUE(seite->MitBilderUndoCheck()->isChecked());
    EXPECT_TRUE(seite->ScreenSaverKnopf(0)->isChecked());
    EXPECT_EQ(seite->WarnSizeEdit()->text(), u"20"_s);
    EXPECT_FALSE(seite->ThumbnailPropertiesCheck()->isChecked());
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    // The reference starts from the same bytes, so keys that exist are changed in place and the
    // missing ones are added in the order of these calls. A changed order in the page's write code
    // shows up here.
    const QByteArray erwartet = referenz(
        [](PrivateProfile& ref) {
            CIniFile::WriteInt(ref, Allgemein::MaxAnzMRU, 7);
            CIniFile::WriteInt(ref, Allgemein::MinFreeDiskSpace, 500);
            CIniFile::WriteInt(ref, Allgemein::ScreenSaver, 0);
            CIniFile::WriteInt(ref, Undo::AnzUndo, 50);
            CIniFile::WriteInt(ref, Undo::MitBilderUndo, 1);
            CIniFile::WriteInt(ref, Allgemein::WarnSize, 20);
            CIniFile::WriteInt(ref, Allgemein::MitThumbnailProperties, 0);
        },
        vorher);
    // Guards the test itself: if the rewrite gave back the old spelling, the next comparison could
    // not tell writing from not writing.
    EXPECT_NE(erwartet, vorher);
    EXPECT_EQ(ini(), erwartet);
    // The undo list reads its settings again once after the page is written, not once per key. In
    // the first half, where the page stayed unread, it was not asked at all.
    EXPECT_EQ(m_nUndoLesen, 1);
}

TEST_F(ParamTest, AllgemeinOnAnEmptyIniCreatesTheKeysInWriteOrder)
{
    auto sheet = oeffne(CParam::SEITE_ALLGEMEIN);
    // The user's choices reach the INI.
    sheet->Allgemein()->ScreenSaverKnopf(1)->click();
    sheet->Allgemein()->ThumbnailPropertiesCheck()->click();
    EXPECT_TRUE(sheet->UebernehmenKnopf()->isEnabled());
    // "Übernehmen" writes just as OK does but leaves the sheet open. Being disabled again shows
    // that the pages no longer count as changed.
    sheet->UebernehmenKnopf()->click();
    EXPECT_TRUE(offen(*sheet));
    EXPECT_FALSE(sheet->UebernehmenKnopf()->isEnabled());
    // Two values come from the clicks, ScreenSaver and MitThumbnailProperties. The other five are
    // the defaults the page showed, written out although nobody touched them.
    const QByteArray erwartet = referenz([](PrivateProfile& ref) {
        CIniFile::WriteInt(ref, Allgemein::MaxAnzMRU, 4);
        CIniFile::WriteInt(ref, Allgemein::MinFreeDiskSpace, 500);
        CIniFile::WriteInt(ref, Allgemein::ScreenSaver, 1);
        CIniFile::WriteInt(ref, Undo::AnzUndo, 100);
        CIniFile::WriteInt(ref, Undo::MitBilderUndo, 1);
        CIniFile::WriteInt(ref, Allgemein::WarnSize, 50);
        CIniFile::WriteInt(ref, Allgemein::MitThumbnailProperties, 1);
    });
    EXPECT_EQ(ini(), erwartet);
    EXPECT_EQ(m_nUndoLesen, 1);
}

TEST_F(ParamTest, AllgemeinRefusesValuesOutOfRangeAndKeepsTheSheetOpen)
{
    // Each range is tried at its last good value and the one next to it. For field 2954 the limit
    // is the largest 32-bit unsigned number: 4294967295 passes and 4294967296 is refused. Empty
    // text and words are refused like numbers out of range.
    const struct
    {
        const char* feld;
        QString text;
        bool bGut;
        QString meldung;
    } faelle[] = {
        { "2692", u"17"_s, false, u"2:Bitte geben Sie eine ganze Zahl zwischen 0 und 16 ein."_s },
        { "2692", u""_s, false, u"2:Bitte geben Sie eine ganze Zahl zwischen 0 und 16 ein."_s },
        { "2692", u"x"_s, false, u"2:Bitte geben Sie eine ganze Zahl zwischen 0 und 16 ein."_s },
        { "2692", u"16"_s, true, {} },
        { "2692", u"0"_s, true, {} },
        { "2957", u"1001"_s, false, u"2:Bitte geben Sie eine ganze Zahl zwischen 0 und 1000 ein."_s },
        { "2957", u"-1"_s, false, u"2:Bitte geben Sie eine ganze Zahl zwischen 0 und 1000 ein."_s },
        { "2957", u"1000"_s, true, {} },
        { "8195", u"1000"_s, false, u"2:Bitte geben Sie eine ganze Zahl zwischen 0 und 999 ein."_s },
        { "8195", u"zehn"_s, false, u"2:Bitte geben Sie eine ganze Zahl zwischen 0 und 999 ein."_s },
        { "8195", u"999"_s, true, {} },
        { "2954", u"-1"_s, false, u"2:Bitte geben Sie eine positive ganze Zahl ein."_s },
        { "2954", u"4294967296"_s, false, u"2:Bitte geben Sie eine positive ganze Zahl ein."_s },
        { "2954", u"4294967295"_s, true, {} },
    };
    // The accepted 4294967295 has to stay the last case, because the checks after the loop read
    // what it left in the INI.
    for (const auto& f : faelle) {
        // Starts each case without keys, so that an empty INI after a refusal proves that nothing
        // was written and not that an earlier case left the same values.
        schreibeIni(QByteArray());
        m_fake.meldungen.clear();
        m_nUndoLesen = 0;
        auto sheet = oeffne(CParam::SEITE_ALLGEMEIN);
        sheet->Tabs()->setCurrentIndex(CParam::SEITE_UPDATE); // OK brings the failing page back
        auto* edit = sheet->Allgemein()->findChild<QLineEdit*>(u"ctl_"_s + QLatin1String(f.feld));
        ASSERT_NE(edit, nullptr) << f.feld;
        // setText() also puts in text that a validator would keep a user from typing, so the
        // page's own check on OK is what gets tested.
        edit->setText(f.text);
        sheet->OkKnopf()->click();
        const QString fall = QLatin1String(f.feld) + u' ' + f.text;
        EXPECT_EQ(offen(*sheet), !f.bGut) << qPrintable(fall);
        if (f.bGut) {
            EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(fall);
            EXPECT_NE(ini(), QByteArray()) << qPrintable(fall);
        } else {
            // Exactly one message appears, and the refusing page comes to the front. The undo list
            // must not be told to read again, since no new setting was stored.
            EXPECT_EQ(m_fake.meldungen, QStringList { f.meldung }) << qPrintable(fall);
            EXPECT_EQ(ini(), QByteArray()) << qPrintable(fall);
            EXPECT_EQ(sheet->Tabs()->currentIndex(), CParam::SEITE_ALLGEMEIN) << qPrintable(fall);
            EXPECT_EQ(m_nUndoLesen, 0) << qPrintable(fall);
        }
    }
    // The largest unsigned number goes in as the INI's signed form and reads back the same.
    EXPECT_EQ(CIniFile::GetInt(*m_pIni, Allgemein::MinFreeDiskSpace), -1);
    // The stored -1 and 4294967295 are the same 32 bits, 0xFFFFFFFF. The page has to read them as
    // unsigned; otherwise it would show -1, a text it refuses itself.
    const auto sheet = oeffne(CParam::SEITE_ALLGEMEIN);
    EXPECT_EQ(sheet->Allgemein()->MinFreeDiskEdit()->text(), u"4294967295"_s);
}

TEST_F(ParamTest, AllgemeinClampsAStoredRecentListLength)
{
    // The limit has to apply to the full number. Cut to 16 bits first, 65537 would become 1 and
    // look valid; clamped it becomes 16. Negative values end at 0.
    const struct
    {
        QByteArray gespeichert;
        int nZeigt;
    } faelle[] = {
        { "4", 4 },
        { "16", 16 },
        { "17", 16 },
        { "65537", 16 }, // its low 16 bits would be 1
        { "-3", 0 },
    };
    for (const auto& f : faelle) {
        schreibeIni("[Allgemein]\r\nMaxAnzMRU=" + f.gespeichert + "\r\n");
        const auto sheet = oeffne(CParam::SEITE_ALLGEMEIN);
        EXPECT_EQ(sheet->Allgemein()->MruSpin()->value(), f.nZeigt) << f.gespeichert.constData();
        // The page writes once it has been shown, so OK without any edit replaces the stored value
        // by the clamped one: 17 turns into 16 in the file.
        sheet->OkKnopf()->click();
        EXPECT_EQ(CIniFile::GetInt(*m_pIni, Allgemein::MaxAnzMRU), f.nZeigt) << f.gespeichert.constData();
    }
}

TEST_F(ParamTest, ReadOnlyIniMakesEveryWriteASilentNoOp)
{
    schreibeIni("[Allgemein]\r\nWarnSize=20\r\n");
    // Takes the write permission away from the owner as well. This relies on the system enforcing
    // it; on Unix a superuser is not held back by these bits.
    ASSERT_TRUE(
        QFile::setPermissions(m_pIni->filePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray vorher = ini();
    // Without an answer the colour dialog would count as cancelled, and the colour page would have
    // nothing to write.
    m_farbAntwort = QColor(0, 255, 0);
    auto sheet = oeffne(CParam::SEITE_ALLGEMEIN);
    // Each page has to be shown once: that reads it and makes it take part in OK. Otherwise the
    // test would pass because the pages were skipped.
    for (int nSeite : { CParam::SEITE_SCHREIBEN, CParam::SEITE_FARBEN, CParam::SEITE_THUMBNAIL,
             CParam::SEITE_ANZEIGE, CParam::SEITE_UPDATE, CParam::SEITE_PATH })
        sheet->Tabs()->setCurrentIndex(nSeite);
    sheet->Allgemein()->WarnSizeEdit()->setText(u"30"_s);
    sheet->Schreiben()->InternCheck()->click();
    sheet->Farben()->Knopf(1097)->click();
    sheet->Thumbnail()->Knopf(0)->click();
    sheet->Anzeige()->ThumbCombo()->setCurrentIndex(2);
    // QComboBox sends activated() for a choice made by the user and not for setCurrentIndex(), so
    // the signal is sent by hand.
    emit sheet->Anzeige()->ThumbCombo()->activated(2);
    sheet->Update()->PfadEdit()->setText(u"/irgendwo"_s);
    sheet->Path()->PfadEdit()->setText(m_pTmp->file(u"geteilt"_s));
    sheet->OkKnopf()->click();
    // The write permission comes back before the checks, so it is restored even when one of them
    // fails.
    QFile::setPermissions(m_pIni->filePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(ini(), vorher);
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u'|').toStdString();
}

// ---- Bildqualität ----

TEST_F(ParamTest, QualityChosenWithItsButtonStaysAfterCancel)
{
    auto sheet = oeffne(CParam::SEITE_SCHREIBEN);
    CParamSchreiben* seite = sheet->Schreiben();
    EXPECT_EQ(seite->MiniaturQualitaet()->GetQualitaet(), 80);
    EXPECT_EQ(seite->VollbildQualitaet()->GetQualitaet(), 99);
    EXPECT_EQ(seite->MiniaturQualitaet()->objectName(), u"ctl_1310"_s);
    EXPECT_EQ(seite->VollbildQualitaet()->objectName(), u"ctl_1308"_s);
    EXPECT_TRUE(seite->MiniaturHinweis()->text().startsWith(u"In den Bilddateien können"_s));
    // Replaces the modal quality dialog. The runner changes the value through the reference, and
    // true stands for OK.
    seite->MiniaturQualitaet()->SetDialogRunner([](QWidget*, int& q) {
        q = 55;
        return true;
    });
    seite->VollbildQualitaet()->SetDialogRunner([](QWidget*, int& q) {
        q = 70;
        return true;
    });
    // The value is written at the click on the button, not at the sheet's OK. Therefore
    // "Abbrechen" can't take it back, while the Intern key, which belongs to the sheet's own
    // write, stays absent.
    seite->MiniaturQualitaet()->click();
    seite->VollbildQualitaet()->click();
    sheet->AbbrechenKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(CIniFile::GetInt(*m_pIni, Write::ThumbnailQuality), 55);
    EXPECT_EQ(CIniFile::GetInt(*m_pIni, Write::BitmapQuality), 70);
    EXPECT_FALSE(m_pIni->HasKey(u"Write"_s, u"Intern"_s));
}

TEST_F(ParamTest, InternCheckBoxWritesTheKeyAndSwitchesTheThumbnailMethod)
{
    // The flag belongs to the class and not to the sheet, so the test first makes sure of the
    // state it starts from.
    ASSERT_FALSE(CBild::IsThumbnailIntern());
    auto sheet = oeffne(CParam::SEITE_SCHREIBEN);
    // Unchanged: nothing written, nothing switched.
    sheet->UebernehmenKnopf()->click();
    EXPECT_EQ(ini(), QByteArray());
    EXPECT_TRUE(m_intern.empty());

    sheet->Schreiben()->InternCheck()->click();
    EXPECT_TRUE(sheet->UebernehmenKnopf()->isEnabled());
    sheet->UebernehmenKnopf()->click();
    EXPECT_EQ(ini(), referenz([](PrivateProfile& ref) { CIniFile::WriteInt(ref, Write::Intern, 1); }));
    EXPECT_EQ(m_intern, std::vector<bool> { true });
    EXPECT_TRUE(CBild::IsThumbnailIntern());

    // The second click goes back to the default value, yet 0 is written rather than the key
    // removed, and the method is switched a second time.
    sheet->Schreiben()->InternCheck()->click();
    sheet->OkKnopf()->click();
    EXPECT_EQ(CIniFile::GetInt(*m_pIni, Write::Intern), 0);
    EXPECT_EQ(m_intern, (std::vector<bool> { true, false }));
    EXPECT_FALSE(CBild::IsThumbnailIntern());
}

// ---- Miniaturbilder ----

TEST_F(ParamTest, ThumbnailPageSelectsTheButtonOfTheStoredIndex)
{
    // The stored number is an index into a table of edges that get smaller, not the edge itself:
    // index 0 stands for 200 and index 12 for 25. Numbers outside 0 to 12 and an empty value fall
    // back to index 3.
    const struct
    {
        QByteArray gespeichert;
        int nKnopf;
        int nKante;
    } faelle[] = {
        { "0", 0, 200 },
        { "1", 1, 150 },
        { "2", 2, 120 },
        { "3", 3, 100 },
        { "4", 4, 90 },
        { "5", 5, 80 },
        { "6", 6, 70 },
        { "7", 7, 64 },
        { "8", 8, 50 },
        { "9", 9, 45 },
        { "10", 10, 40 },
        { "11", 11, 32 },
        { "12", 12, 25 },
        // Outside the table: 100 x 100, shown as the button of index 3.
        { "13", 3, 100 },
        { "-1", 3, 100 },
        { "", 3, 100 },
    };
    for (const auto& f : faelle) {
        schreibeIni("[Thumbnail]\r\nSize=" + f.gespeichert + "\r\n");
        const auto sheet = oeffne(CParam::SEITE_THUMBNAIL);
        CParamThumbnail* seite = sheet->Thumbnail();
        EXPECT_EQ(seite->GetIndex(), f.nKnopf) << f.gespeichert.constData();
        // The buttons have consecutive IDs from 1104 on: index 7 is "ctl_1111" with the text "64 *
        // 64". The lookup by name checks that GetIndex() and the button that is really checked
        // agree.
        QRadioButton* knopf = seite->findChild<QRadioButton*>(u"ctl_%1"_s.arg(1104 + f.nKnopf));
        ASSERT_NE(knopf, nullptr);
        EXPECT_TRUE(knopf->isChecked()) << f.gespeichert.constData();
        EXPECT_EQ(knopf->text(), u"%1 * %1"_s.arg(f.nKante)) << f.gespeichert.constData();
        sheet->AbbrechenKnopf()->click();
    }
}

TEST_F(ParamTest, ThumbnailSizeChosenAndConfirmedWritesOnlyItsKey)
{
    fuelle(3);
    ASSERT_EQ(m_pView->GetModus(), CBildView::MODUS_GITTER);
    // The slider runs against the size index, as 12 minus the index. At index 3 it stands at 9;
    // the largest size, index 0, puts it at 12.
    QSlider* regler = m_pLeiste->Regler();
    ASSERT_EQ(regler->value(), 9);
    // Filling the list has already sent hints. They have to go, so that the log holds those of the
    // sheet alone.
    m_log.clear();

    auto sheet = oeffne(CParam::SEITE_THUMBNAIL);
    EXPECT_EQ(sheet->Tabs()->tabText(sheet->Tabs()->currentIndex()), u"Miniaturbilder"_s);
    sheet->Thumbnail()->Knopf(0)->click();
    EXPECT_TRUE(sheet->UebernehmenKnopf()->isEnabled());
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(ini(), referenz([](PrivateProfile& ref) { CIniFile::WriteInt(ref, Thumbnail::Size, 0); }));
    EXPECT_EQ(m_zellen, std::vector<QSize> { QSize(200, 200) });
    // The zoom bar's slider follows, and the grid is laid out again with the new edge.
    EXPECT_EQ(regler->value(), 12);
    EXPECT_TRUE(hinweise().contains(u"Text:11"_s)) << m_log.join(u'|').toStdString();
    // The view takes its edge from m_edge. It shows 200 because the callback set that value and
    // the hint then made the view lay out its grid.
    EXPECT_EQ(m_pView->GetThumbEdge(), QSize(200, 200));
}

TEST_F(ParamTest, ThumbnailSizeWithAnEmptyListSendsNoHint)
{
    auto sheet = oeffne(CParam::SEITE_THUMBNAIL);
    // The smallest size, index 12, puts the slider at 12 - 12 = 0. Key, cell edge and slider
    // follow as with pictures; just the hint is left out, since there is nothing to lay out.
    sheet->Thumbnail()->Knopf(12)->click();
    sheet->OkKnopf()->click();
    EXPECT_EQ(CIniFile::GetInt(*m_pIni, Thumbnail::Size), 12);
    EXPECT_EQ(m_zellen, std::vector<QSize> { QSize(25, 25) });
    EXPECT_EQ(m_pLeiste->Regler()->value(), 0);
    EXPECT_TRUE(hinweise().isEmpty()) << m_log.join(u'|').toStdString();

    // Without a main window only the cell edge is set.
    CParamAnschluss a = anschluss();
    a.pDoc = nullptr;
    CParam ohne(129, a, nullptr, CParam::SEITE_THUMBNAIL);
    ohne.Thumbnail()->Knopf(5)->click();
    ohne.OkKnopf()->click();
    // The cell edge is set, but the zoom bar is not updated: for index 5 the slider would stand at
    // 12 - 5 = 7, and it keeps the 0 from before.
    EXPECT_EQ(m_zellen.back(), QSize(80, 80));
    EXPECT_EQ(m_pLeiste->Regler()->value(), 0);
}

// ---- Anzeigemode ----

TEST_F(ParamTest, DisplayModesListTheEightModesAndShowAnUnknownAsStandard)
{
    // One value outside the modes 0 to 7 and one inside. The 9 has to fall back to "Standard",
    // while 6 selects the entry with that number.
    schreibeIni("[Anzeige]\r\nModeThumb=9\r\nModeBig=6\r\n");
    const auto sheet = oeffne(CParam::SEITE_ANZEIGE);
    const QStringList texte = { u"Standard"_s, u"niedrige Qualität"_s, u"hohe Qualität"_s, u"Bilinear"_s,
        u"Bicubic"_s, u"Pixel"_s, u"Bilinear (hohe Qualität)"_s, u"Bicubic (hohe Qualität)"_s };
    for (QComboBox* combo : { sheet->Anzeige()->ThumbCombo(), sheet->Anzeige()->BigCombo() }) {
        ASSERT_EQ(combo->count(), 8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(combo->itemText(i), texte[i]);
            // The item data is the number stored in the INI. It equals the position here, so the
            // texts can't be reordered without also changing what a stored number shows.
            EXPECT_EQ(combo->itemData(i).toInt(), i);
        }
    }
    EXPECT_EQ(sheet->Anzeige()->ThumbCombo()->currentText(), u"Standard"_s);
    EXPECT_EQ(sheet->Anzeige()->BigCombo()->currentText(), u"Bilinear (hohe Qualität)"_s);
    EXPECT_EQ(sheet->Anzeige()->ThumbCombo()->objectName(), u"ctl_1466"_s);
    EXPECT_EQ(sheet->Anzeige()->BigCombo()->objectName(), u"ctl_1463"_s);
}

TEST_F(ParamTest, DisplayModeChangesWriteTheirKeyAndRefreshOnlyWhatShowsThem)
{
    // A mode change redraws only where that mode is on screen: thumbnails in the grid with hint
    // 11, large pictures in the single view with hint 10. In the other two pairings the key is
    // written and no such hint follows. Changing both in the single view sends hint 10 twice, once
    // for each key.
    const struct
    {
        const char* name;
        bool bEinzelbild;
        bool bThumb;
        bool bBig;
        QStringList hinweise;
    } faelle[] = {
        { "grid, thumbnails", false, true, false, { u"Text:11"_s } },
        { "grid, large pictures", false, false, true, {} },
        { "single, large pictures", true, false, true, { u"Text:10 Bild 2"_s } },
        { "single, thumbnails", true, true, false, {} },
        { "single, both", true, true, true, { u"Text:10 Bild 2"_s, u"Text:10 Bild 2"_s } },
    };
    fuelle(3);
    for (const auto& f : faelle) {
        schreibeIni(QByteArray());
        // The pass before may have left the view on a single picture; the list hint brings it back
        // to the grid.
        doc().UpdateAllViews(nullptr, ViewHint::LISTE);
        if (f.bEinzelbild) {
            HintObjekt objekt;
            // List index 1 holds the picture with key 2, which is why the expected hints read
            // "Bild 2".
            objekt.pBild = doc().GetBilder().GetAt(1);
            doc().UpdateAllViews(nullptr, ViewHint::BILD, objekt);
        }
        ASSERT_EQ(m_pView->GetModus(), f.bEinzelbild ? CBildView::MODUS_EINZELBILD : CBildView::MODUS_GITTER);
        // Cleared after the mode is set up, since those hints reach the text pane as well.
        m_log.clear();
        auto sheet = oeffne(CParam::SEITE_ANZEIGE);
        if (f.bThumb) {
            sheet->Anzeige()->ThumbCombo()->setCurrentIndex(4);
            emit sheet->Anzeige()->ThumbCombo()->activated(4);
        }
        if (f.bBig) {
            sheet->Anzeige()->BigCombo()->setCurrentIndex(7);
            emit sheet->Anzeige()->BigCombo()->activated(7);
        }
        sheet->OkKnopf()->click();
        // Narrowed to the hints 10 and 11, the two a display change can cause, so other hints
        // beginning with 1 don't disturb the comparison.
        EXPECT_EQ(hinweise().filter(QRegularExpression(u"^Text:1[01]"_s)), f.hinweise) << f.name;
        EXPECT_EQ(m_pIni->HasKey(u"Anzeige"_s, u"ModeThumb"_s), f.bThumb) << f.name;
        EXPECT_EQ(m_pIni->HasKey(u"Anzeige"_s, u"ModeBig"_s), f.bBig) << f.name;
        if (f.bThumb) {
            EXPECT_EQ(CIniFile::GetInt(*m_pIni, Anzeige::ModeThumb), 4) << f.name;
        }
        if (f.bBig) {
            EXPECT_EQ(CIniFile::GetInt(*m_pIni, Anzeige::ModeBig), 7) << f.name;
        }
    }
}

// ---- Update and Verzeichnisse ----

TEST_F(ParamTest, UpdateFolderIsStoredAsTypedEvenWhenItDoesNotExist)
{
    // This folder is neither checked nor created, unlike the one on "Verzeichnisse", which is made
    // on OK and refused when that fails.
    auto sheet = oeffne(CParam::SEITE_UPDATE);
    EXPECT_EQ(sheet->Update()->PfadEdit()->text(), QString());
    QTest::keyClicks(sheet->Update()->PfadEdit(), u"/gibt/es/nicht"_s);
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(CIniFile::GetString(*m_pIni, UPDATE::Path), u"/gibt/es/nicht"_s);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(u"/gibt/es/nicht"_s));
}

TEST_F(ParamTest, UpdateServerIsStoredTrimmedAndOnlyWhenEdited)
{
    // The standard address until the user gives another; editing the folder leaves it unwritten.
    auto sheet = oeffne(CParam::SEITE_UPDATE);
    QLineEdit* pServer = sheet->Update()->ServerEdit();
    ASSERT_NE(pServer, nullptr);
    EXPECT_EQ(pServer->objectName(), u"ctl_1013"_s);
    EXPECT_EQ(pServer->text(), QString::fromUtf8(UPDATE::Server.defaultValue));
    EXPECT_TRUE(pServer->text().startsWith(u"https://"_s));
    QTest::keyClicks(sheet->Update()->PfadEdit(), u"/netz/update"_s);
    sheet->OkKnopf()->click();
    EXPECT_FALSE(m_pIni->GetString(u"UPDATE"_s, u"Path"_s).isEmpty());
    // The fallback text tells a missing key from an empty one. Editing the folder must not write
    // the server too, because a stored default address would stay fixed from then on.
    EXPECT_EQ(m_pIni->GetString(u"UPDATE"_s, u"Server"_s, u"<fehlt>"_s), u"<fehlt>"_s);

    sheet = oeffne(CParam::SEITE_UPDATE);
    // The blanks around the address have to be gone in the INI and when the page is opened again;
    // the slash at the end is kept.
    sheet->Update()->ServerEdit()->setText(u"  http://127.0.0.1:8080/korvinax/ "_s);
    sheet->OkKnopf()->click();
    EXPECT_EQ(CIniFile::GetString(*m_pIni, UPDATE::Server), u"http://127.0.0.1:8080/korvinax/"_s);
    sheet = oeffne(CParam::SEITE_UPDATE);
    EXPECT_EQ(sheet->Update()->ServerEdit()->text(), u"http://127.0.0.1:8080/korvinax/"_s);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(ParamTest, FolderButtonsTakeAFolderThatDiffersOtherThanInCase)
{
    const struct
    {
        int nSeite;
        int nEdit;
        int nKnopf;
        const char* name;
    } seiten[] = {
        { CParam::SEITE_UPDATE, 1012, 3102, "Update" },
        { CParam::SEITE_PATH, 2623, 2624, "Verzeichnisse" },
    };
    const QString ordner = m_pTmp->mkdir(u"Netz/Neu"_s);
    const QString anderer = m_pTmp->mkdir(u"Netz/Anderer"_s);
    for (const auto& s : seiten) {
        for (const bool bAnders : { false, true }) {
            // The whole path is stored in capitals, and the dialog answers with the same path in
            // small letters or with another folder. Both pages' keys are set, so one INI serves
            // both rows of the table.
            schreibeIni("[UPDATE]\r\nPath=" + ordner.toUpper().toUtf8()
                + "\r\n[SharedPath]\r\nTextTreePath=" + ordner.toUpper().toUtf8() + "\r\n");
            const QByteArray vorher = ini();
            std::vector<FileDialogAnfrage> anfragen;
            // The lambda refers to variables of this pass, so it is set anew each time round, and
            // TearDown removes the last one.
            FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
                anfragen.push_back(anfrage);
                FileDialogErgebnis e;
                e.bOk = true;
                e.strPfad = bAnders ? anderer : ordner.toLower();
                return e;
            });
            auto sheet = oeffne(s.nSeite);
            auto* edit = sheet->Seite(s.nSeite)->findChild<QLineEdit*>(u"ctl_%1"_s.arg(s.nEdit));
            auto* knopf = sheet->Seite(s.nSeite)->findChild<QPushButton*>(u"ctl_%1"_s.arg(s.nKnopf));
            ASSERT_TRUE(edit && knopf) << s.name;
            knopf->click();
            ASSERT_EQ(anfragen.size(), 1u) << s.name;
            EXPECT_EQ(anfragen[0].art, FileDialogAnfrage::Ordner);
            EXPECT_EQ(anfragen[0].strTitel, u"Verzeichnis auswählen"_s);
            // The dialog starts in the folder that stands in the field, spelled as it is stored.
            EXPECT_EQ(anfragen[0].strStartOrdner, ordner.toUpper()) << s.name;
            // A difference in case alone doesn't count as a change: "Übernehmen" stays disabled,
            // and OK leaves the INI byte for byte as it was.
            EXPECT_EQ(sheet->UebernehmenKnopf()->isEnabled(), bAnders) << s.name;
            sheet->OkKnopf()->click();
            if (!bAnders) {
                EXPECT_EQ(ini(), vorher) << s.name;
            } else {
                EXPECT_EQ(edit->text(), anderer) << s.name;
                const TextKey& key
                    = s.nSeite == CParam::SEITE_UPDATE ? UPDATE::Path : SharedPath::TextTreePath;
                EXPECT_EQ(CIniFile::GetString(*m_pIni, key), anderer) << s.name;
            }
        }
    }
}

TEST_F(ParamTest, SharedFolderDefaultsToTheIniFolderAndNestedMissingFoldersAreCreated)
{
    auto sheet = oeffne(CParam::SEITE_PATH);
    // With no key stored the page shows strIniFolder from the connection, including its slash at
    // the end.
    EXPECT_EQ(sheet->Path()->PfadEdit()->text(), m_pTmp->path() + u'/');
    // None of the three levels exists yet, so creating just the last one would fail.
    const QString ziel = m_pTmp->file(u"a/b/c"_s);
    sheet->Path()->PfadEdit()->setText(ziel);
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_TRUE(QFileInfo(ziel).isDir());
    EXPECT_EQ(CIniFile::GetString(*m_pIni, SharedPath::TextTreePath), ziel);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(ParamTest, SharedFolderThatCannotBeMadeLeavesTheIniUnchanged)
{
    const QString gesperrt = m_pTmp->mkdir(u"gesperrt"_s);
    const QString datei = m_pTmp->write(u"datei"_s, "x");
    const struct
    {
        const char* name;
        QString ziel;
    } faelle[] = {
        { "parent without write bit", gesperrt + u"/neu/tiefer"_s },
        { "parent without write bit, direct child", gesperrt + u"/neu"_s },
        { "parent is a file", datei + u"/neu"_s },
        { "Windows path", u"D:\\Fotos\\Worte"_s },
    };
    // Reading and entering the folder stay allowed; what fails is creating something in it, either
    // directly or two levels down.
    ASSERT_TRUE(QFile::setPermissions(gesperrt, QFile::ReadOwner | QFile::ExeOwner));
    schreibeIni("[SharedPath]\r\nTextTreePath=" + m_pTmp->path().toUtf8() + "\r\n");
    const QByteArray vorher = ini();
    for (const auto& f : faelle) {
        m_fake.meldungen.clear();
        auto sheet = oeffne(CParam::SEITE_PATH);
        sheet->Path()->PfadEdit()->setText(f.ziel);
        // Shows two more pages so that they take part in OK, and leaves another page in front, so
        // the return to "Verzeichnisse" can be seen.
        sheet->Tabs()->setCurrentIndex(CParam::SEITE_ALLGEMEIN);
        sheet->Tabs()->setCurrentIndex(CParam::SEITE_FARBEN);
        sheet->OkKnopf()->click();
        EXPECT_TRUE(offen(*sheet)) << f.name;
        EXPECT_EQ(sheet->Tabs()->currentIndex(), CParam::SEITE_PATH) << f.name;
        EXPECT_EQ(m_fake.meldungen,
            QStringList { u"1:Verzeichnis '%1' kann nicht angelegt werden !"_s.arg(f.ziel) })
            << f.name;
        // "Allgemein" was shown and comes before this page, yet none of its keys is in the file.
        // So a refusal has to be found before any page writes.
        EXPECT_EQ(ini(), vorher) << f.name;
        EXPECT_FALSE(QFileInfo::exists(f.ziel)) << f.name;
        // The page stays changed: a folder that works is taken by the next OK.
        const QString gut = m_pTmp->file(u"gut/%1"_s.arg(f.name).replace(u' ', u'_'));
        sheet->Path()->PfadEdit()->setText(gut);
        sheet->OkKnopf()->click();
        EXPECT_FALSE(offen(*sheet)) << f.name;
        EXPECT_EQ(CIniFile::GetString(*m_pIni, SharedPath::TextTreePath), gut) << f.name;
        // The successful OK also wrote the keys of the other pages that were shown; the next case
        // needs the starting bytes again.
        schreibeIni(vorher);
    }
    // Without the write permission the temporary tree could not be cleared away completely.
    QFile::setPermissions(gesperrt, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// ---- Farben ----

TEST_F(ParamTest, ColourSamplesOnAnEmptyIni)
{
    const auto sheet = oeffne(CParam::SEITE_FARBEN);
    CParamFarben* seite = sheet->Farben();
    const struct
    {
        CParamFarben::Probe probe;
        int nID;
        QColor farbe;
    } proben[] = {
        { CParamFarben::PROBE_VOLLBILD, 1092, QColor(128, 128, 128) },
        { CParamFarben::PROBE_THUMB, 1094, QColor(128, 128, 128) },
        { CParamFarben::PROBE_THUMB_SEL, 1100, QColor(255, 128, 128) },
        { CParamFarben::PROBE_RAND_NORMAL, 1096, QColor(0, 0, 255) },
        { CParamFarben::PROBE_RAND_SEL, 1098, QColor(255, 0, 0) },
    };
    // The middle pixel shows the filling and the corner pixel the frame, so the two colours are
    // checked apart from each other.
    for (const auto& p : proben) {
        QWidget* feld = seite->ProbeFeld(p.probe);
        EXPECT_EQ(feld->objectName(), u"ctl_%1"_s.arg(p.nID));
        const QImage bild = feld->grab().toImage();
        EXPECT_EQ(QColor(bild.pixel(bild.width() / 2, bild.height() / 2)), p.farbe) << p.nID;
        EXPECT_EQ(QColor(bild.pixel(0, 0)), QColor(0, 0, 0)) << p.nID; // the black frame
    }
    // Sampled three pixels in from the upper right corner, to meet the background and not the
    // text.
    const QImage titel = seite->BeispielTitel()->grab().toImage();
    EXPECT_EQ(QColor(titel.pixel(titel.width() - 3, 3)), QColor(210, 210, 255));
    EXPECT_EQ(seite->BeispielTitel()->Brush(), BRUSHDATEN::fromDefault(Farben::BrushBkDefault));
    // Every brush and colour has its dialog.
    for (int nID : { 1093, 1095, 1101, 1289, 1097, 1099, 1291 })
        EXPECT_TRUE(seite->Knopf(nID)->isEnabled()) << nID;
    EXPECT_TRUE(SaveScreenshot(*sheet, u"param_farben_leer"_s));
}

TEST_F(ParamTest, FrameSamplesReadTheStoredValueAsColorRef)
{
    // The number holds red in the lowest byte and blue in the highest of the three: 33023 is
    // 0x0080FF, so red is 0xFF = 255, green 0x80 = 128 and blue 0. Read the other way round, red
    // and blue would change places.
    const struct
    {
        QByteArray gespeichert;
        QColor farbe;
    } faelle[] = {
        { "16711680", QColor(0, 0, 255) }, // 0xFF0000: blue
        { "255", QColor(255, 0, 0) }, { "65280", QColor(0, 255, 0) },
        { "33023", QColor(255, 128, 0) }, // 0x0080FF
    };
    for (const auto& f : faelle) {
        schreibeIni("[Farben]\r\nRandNormal=" + f.gespeichert + "\r\n");
        const auto sheet = oeffne(CParam::SEITE_FARBEN);
        const QImage bild = sheet->Farben()->ProbeFeld(CParamFarben::PROBE_RAND_NORMAL)->grab().toImage();
        EXPECT_EQ(QColor(bild.pixel(bild.width() / 2, bild.height() / 2)), f.farbe)
            << f.gespeichert.constData();
        sheet->AbbrechenKnopf()->click();
    }
}

TEST_F(ParamTest, NewFrameColourShowsInTheGridAtOnce)
{
    fuelle(2);
    m_pView->show();
    // Grabs the viewport anew at each call, so it shows what the view paints now and not an
    // earlier picture.
    auto pixel = [this](int x, int y) { return QColor(m_pView->viewport()->grab().toImage().pixel(x, y)); };
    ASSERT_EQ(pixel(107, 50), QColor(0, 0, 255));

    m_farbAntwort = QColor(0, 200, 0);
    auto sheet = oeffne(CParam::SEITE_FARBEN);
    sheet->Farben()->Knopf(1097)->click();
    ASSERT_EQ(m_farbStarts.size(), 1u);
    // The dialog has to start with the colour shown at the moment, here the default blue, because
    // nothing is stored.
    EXPECT_EQ(m_farbStarts[0], QColor(0, 0, 255));
    const QImage probe = sheet->Farben()->ProbeFeld(CParamFarben::PROBE_RAND_NORMAL)->grab().toImage();
    EXPECT_EQ(QColor(probe.pixel(probe.width() / 2, probe.height() / 2)), QColor(0, 200, 0));
    // Not applied yet: the grid keeps its pens.
    EXPECT_EQ(pixel(107, 50), QColor(0, 0, 255));
    sheet->UebernehmenKnopf()->click();
    EXPECT_EQ(pixel(107, 50), QColor(0, 200, 0));
    // Whole-number division: 200 / 3 gives 66, and the two zeros stay 0.
    EXPECT_EQ(pixel(0, 50), QColor(0, 66, 0)); // the dark line: components divided by 3
    // 200 is 0xC8 and green is the middle byte, hence 0x00C800.
    EXPECT_EQ(CIniFile::GetInt(*m_pIni, Farben::RandNormal), 0x00C800);
    EXPECT_TRUE(SaveScreenshot(*m_pView, u"param_farben_raster"_s));
}

TEST_F(ParamTest, TextColourAloneRewritesAllSevenKeysAndCancelWritesNothing)
{
    // Three different components, so a swap of red and blue shows: the stored form is 0x563412.
    m_farbAntwort = QColor(0x12, 0x34, 0x56);
    // "Abbrechen" after the change: the sample showed it, the INI stays as it was.
    {
        auto sheet = oeffne(CParam::SEITE_FARBEN);
        sheet->Farben()->Knopf(1291)->click();
        EXPECT_EQ(sheet->Farben()->BeispielTitel()->TextColor(), ColorRef(0x563412u));
        EXPECT_TRUE(sheet->UebernehmenKnopf()->isEnabled());
        sheet->AbbrechenKnopf()->click();
        EXPECT_EQ(ini(), QByteArray());
    }
    // A cancelled colour dialog changes nothing.
    {
        // The answer is put aside and emptied to play a cancelled dialog, then restored for the
        // last part of the test.
        const std::optional<QColor> merk = m_farbAntwort;
        m_farbAntwort.reset();
        auto sheet = oeffne(CParam::SEITE_FARBEN);
        sheet->Farben()->Knopf(1291)->click();
        sheet->Farben()->Knopf(1099)->click();
        EXPECT_FALSE(sheet->UebernehmenKnopf()->isEnabled());
        sheet->OkKnopf()->click();
        EXPECT_EQ(ini(), QByteArray());
        m_farbAntwort = merk;
    }
    auto sheet = oeffne(CParam::SEITE_FARBEN);
    sheet->Farben()->Knopf(1291)->click();
    sheet->OkKnopf()->click();
    // A single changed colour makes the page write all its values: the two frame colours, the four
    // brushes and the text colour, in this order. Those not touched are written with their
    // defaults.
    const QByteArray erwartet = referenz([](PrivateProfile& ref) {
        CIniFile::WriteInt(ref, Farben::RandNormal, 0xFF0000);
        CIniFile::WriteInt(ref, Farben::RandAusgewaehlt, 0x0000FF);
        for (const auto& [key, standard] :
            { std::pair { Farben::ThumbnailBrush, Farben::ThumbnailBrushDefault },
                std::pair { Farben::ThumbnailSelBrush, Farben::ThumbnailSelBrushDefault },
                std::pair { Farben::VollbildBrush, Farben::VollbildBrushDefault },
                std::pair { Farben::BrushBk, Farben::BrushBkDefault } }) {
            BRUSHDATEN daten = BRUSHDATEN::fromDefault(standard);
            // With false the function writes. It works through a pointer to changeable data, which
            // is why the default is first copied into a local variable.
            CPinsel::ReadWriteBRUSHDATEN(
                false, &daten, ref, QString::fromLatin1(key.section), QString::fromLatin1(key.key));
        }
        CIniFile::WriteInt(ref, Farben::Schrift, 0x563412);
    });
    EXPECT_EQ(ini(), erwartet);
    // The reference uses the same writer, so an error in the format would appear on both sides;
    // this literal text pins it down. The first number is the colour as a signed 32-bit value:
    // -8355712 is 0xFF808080, opaque grey with 128 in each component.
    EXPECT_TRUE(ini().contains("ThumbnailBrush=-8355712,0,6,0")) << ini().constData();
}

// ---- the slide-show pages ----

// Shown but unchanged, they write nothing ("Import" always writes once shown: its own test).
TEST_F(ParamTest, EmptyPagesWriteNothing)
{
    // The first page is read on opening, the other two by changing the tab, so all three take part
    // in OK and have to find themselves unchanged.
    auto sheet = oeffne(CParam::SEITE_DIASHOW);
    for (int nSeite : { CParam::SEITE_MUSIK, CParam::SEITE_VOLLBILD })
        sheet->Tabs()->setCurrentIndex(nSeite);
    sheet->OkKnopf()->click();
    EXPECT_FALSE(offen(*sheet));
    EXPECT_EQ(ini(), QByteArray());
}

TEST_F(ParamTest, BrushButtonsRunTheBrushDialogAndOnlyOkCounts)
{
    const struct
    {
        int nKnopf;
        const char* key;
        bool bOk;
    } faelle[] = {
        { 1093, "VollbildBrush", true },
        { 1095, "ThumbnailBrush", false },
        { 1101, "ThumbnailSelBrush", true },
        { 1289, "BrushBk", true },
    };
    for (const auto& f : faelle) {
        schreibeIni("[Farben]\r\n");
        const auto sheet = oeffne(CParam::SEITE_FARBEN);
        CParamFarben* seite = sheet->Farben();
        {
            DialogSchritte schritte;
            // The step has to be set up before the click, because the click returns only after the
            // brush dialog is closed. Fertig() afterwards proves that the dialog came up at all.
            schritte.Bei<CDlgPinsel>("Pinsel", [&](CDlgPinsel& d) {
                d.Radio(3)->click();
                d.Alpha1()->setText(u"200"_s);
                DialogSchritte::Druecken(f.bOk ? d.OkKnopf() : d.AbbrechenKnopf());
            });
            seite->Knopf(f.nKnopf)->click();
            EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        }
        // The page counts as changed only through the dialog's OK, although type and alpha were
        // altered in both cases.
        EXPECT_EQ(seite->IsModified(), f.bOk) << f.nKnopf;
        if (f.nKnopf == 1289) {
            // The sample title takes the brush at once.
            EXPECT_EQ(seite->BeispielTitel()->Brush().Typ, 3);
            EXPECT_EQ(seite->BeispielTitel()->Brush().Farbe1.alpha(), 200);
        }
        sheet->OkKnopf()->click();
        const QString gespeichert = m_pIni->GetString(u"Farben"_s, QString::fromLatin1(f.key));
        if (f.bOk) {
            // The chosen type is the third field of the stored text, so the brush with type 3 ends
            // in ",3,0".
            EXPECT_TRUE(gespeichert.endsWith(u",3,0"_s)) << f.key << " " << qPrintable(gespeichert);
            // An alpha of 200 sets the top bit of the 32-bit number, so the text holds a negative
            // value. The cast to unsigned comes before the shift, because otherwise the sign would
            // be carried along and the result would not be 200.
            EXPECT_EQ(quint32(gespeichert.section(u',', 0, 0).toInt()) >> 24, 200u) << f.key;
        } else {
            // After a cancelled brush dialog the page is unchanged, so OK writes none of its keys
            // and the section stays as empty as it was set up.
            EXPECT_TRUE(gespeichert.isEmpty()) << f.key << " " << qPrintable(gespeichert);
        }
    }
}

} // namespace
