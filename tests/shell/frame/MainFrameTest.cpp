// The main window's life after a real start: where it appears, its centre, and what closing
// does in which order, also while a long operation runs.

#include "shell/frame/MainFrame.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/ini/MyRecentFileList.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilUmgebung.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/doc/KorvinaxView.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSplitter>

namespace {

using namespace apptest;

/// Notes each hint and whether the database was still open when it came.
class NotierendeView : public IKorvinaxView
{
public:
    // The view keeps just a reference and does not register itself. A test adds it with AddView
    // and has to take it out with RemoveView before the local object goes out of scope.
    explicit NotierendeView(CKorvinaxDoc& doc)
        : m_doc(doc)
    {
    }
    void OnUpdate(IKorvinaxView*, int nHint, const HintObjekt&) override
    {
        // The open state is read at the moment the hint arrives, not when the log is checked. An
        // entry such as "13 offen" therefore proves both which hint came and that the database was
        // still open then.
        log.append(u"%1 %2"_s.arg(nHint).arg(m_doc.GetKuvo()->IsOpen() ? u"offen"_s : u"zu"_s));
    }
    // Entries stay in order of arrival and pile up over several commands, so a test that looks at
    // one step clears the log first.
    QStringList log;

private:
    CKorvinaxDoc& m_doc;
};

class MainFrameTest : public AppFixture
{
protected:
    /// The registry with the one database "Urlaub" as the current one.
    void iniMitUrlaub(const QByteArray& zusatz = {})
    {
        iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 2, 0, zusatz);
    }
};

TEST_F(MainFrameTest, ClosingStoresEditsBeforeTheDatabaseClosesAndRemembersIt)
{
    iniMitUrlaub();
    ASSERT_TRUE(starten());
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    NotierendeView view(*pDoc);
    pDoc->AddView(&view);
    // Ownership of the entry moves to CKuvoIni. Without this entry the lookup after closing would
    // find nothing in any case and prove nothing about the clean-up.
    auto temp = std::make_unique<DB_EINTRAG>();
    temp->m_strKey = u"{TEMP}"_s;
    temp->m_strDB = u"Stick"_s;
    CKuvoIni::AddTempDB_Eintrag(std::move(temp));

    // The window is closed directly, with beenden() left for the end, so the document, the recent
    // list and the registry can still be examined between the two steps.
    EXPECT_TRUE(m_pApp->Hauptfenster()->close());
    ASSERT_FALSE(view.log.isEmpty());
    // The first entry matters: hint 13 has to come before anything else the closing sends, and
    // before the database goes, or edits still in the text fields would have nowhere to be
    // written.
    EXPECT_EQ(view.log.first(), u"13 offen"_s) << "pending texts are stored while the database is open";
    EXPECT_FALSE(pDoc->GetKuvo()->IsOpen());
    ASSERT_NE(m_pApp->RecentDB(), nullptr);
    EXPECT_EQ((*m_pApp->RecentDB())[0], QString::fromLatin1(kKey2));
    DB_EINTRAG gefunden;
    EXPECT_EQ(CKuvoIni::FindTempDB_Eintrag(gefunden, u"{TEMP}"_s), nullptr)
        << "temporary registrations are gone";
    // The placement is stored.
    EXPECT_FALSE(iniWert(u"Allgemein"_s, u"cx"_s).isEmpty());
    pDoc->RemoveView(&view);
    beenden();
}

TEST_F(MainFrameTest, ClosingIsRefusedWhileALongOperationRuns)
{
    iniMitUrlaub();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    LongOperationPump pumpe(pFrame);
    // Starts as true so that the check below also fails if the pump never runs the lambda. The
    // value turns false when close() is called and refused.
    bool bGeschlossen = true;
    // close() is called from inside run(), which is what makes the operation count as running. The
    // same call outside the pump would be an ordinary close, as in the test before.
    pumpe.run([&] { bGeschlossen = pFrame->close(); });
    EXPECT_FALSE(bGeschlossen);
    EXPECT_TRUE(pFrame->isVisible());
    EXPECT_TRUE(m_pApp->Dokument()->GetKuvo()->IsOpen()) << "the database stays open under the operation";
    beenden();
}

TEST_F(MainFrameTest, APlacementOnAMissingScreenComesBackOnTheNearest)
{
    // The two rectangles differ by 30 pixels at the bottom, 1080 against 1050, so a window placed
    // by the full screen area could still miss rcWork, which the check uses.
    const MONITORDATEN bildschirm { u"HDMI-1"_s, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1050), true };
    // Has to be set before starten(), because the placement is worked out during the start. The
    // lambdas capture by reference, so bildschirm must live as long as the source can be asked.
    changeServices(
        [&](CoreServices& s) { s.ui.monitorSource = [&] { return QList<MONITORDATEN> { bildschirm }; }; });
    // Stored while a second screen stood to the right.
    iniMitUrlaub("[Allgemein]\nx=2500\ny=100\ncx=800\ncy=600\nMaximize=0\n");
    ASSERT_TRUE(starten());
    const QRect rc = m_pApp->Hauptfenster()->geometry();
    EXPECT_EQ(rc.size(), QSize(800, 600));
    // The stored x=2500 lies right of the 1920 pixel wide screen. A window 800 wide fits with its
    // left edge at 1120 at most, since 1120 + 800 = 1920. The height already fits: 100 + 600 =
    // 700, below 1050.
    EXPECT_TRUE(bildschirm.rcWork.contains(rc)) << rc.x() << "," << rc.y();
    beenden();
}

TEST_F(MainFrameTest, TheCentreHoldsTheTextPaneAboveThePictureView)
{
    iniMitUrlaub();
    ASSERT_TRUE(starten());
    QSplitter* pSplitter = m_pApp->Hauptfenster()->Splitter();
    ASSERT_NE(pSplitter, nullptr);
    EXPECT_EQ(pSplitter->orientation(), Qt::Vertical);
    ASSERT_EQ(pSplitter->count(), 2);
    EXPECT_EQ(pSplitter->widget(0)->objectName(), u"textpane"_s);
    EXPECT_EQ(pSplitter->widget(1)->objectName(), u"bildview"_s);
    // In a vertical splitter the sizes are heights, so this is the starting height of the text
    // pane in pixels.
    EXPECT_EQ(pSplitter->sizes().value(0), 152);
    // The window carries the program's picture and the update's communication window was
    // made for it.
    EXPECT_FALSE(m_pApp->Hauptfenster()->windowIcon().isNull());
    EXPECT_EQ(anschluss.kommunikationsRahmen, m_pApp->Hauptfenster());
    beenden();
}

TEST_F(MainFrameTest, TheSecondToolBarFollowsItsSettingAndClosingWritesIt)
{
    struct Fall
    {
        QByteArray wert; // [Allgemein] Toolbar2 at the start ("" = not stored)
        // State right after the start, before umschalten takes effect.
        bool sichtbar;
        bool umschalten; // the user switches it before closing
        const char* geschrieben;
    };
    // A missing value counts as visible and is written out as "1" on closing. An untouched "0"
    // stays "0", and switching turns "0" into "1" and "1" into "0".
    for (const Fall& fall : { Fall { "", true, false, "1" }, Fall { "0", false, false, "0" },
             Fall { "0", false, true, "1" }, Fall { "1", true, true, "0" } }) {
        SCOPED_TRACE(fall.wert.constData());
        // Gives the four cases separate folders: "urlaub-", "urlaub-0", "urlaub-0u" and
        // "urlaub-1u". The "u" keeps the two cases that start with "0" apart.
        iniMitDatenbank(u"urlaub-"_s + QString::fromLatin1(fall.wert) + (fall.umschalten ? u"u"_s : u""_s),
            u"Urlaub"_s, 1, 0,
            fall.wert.isEmpty() ? QByteArray() : "[Allgemein]\nToolbar2=" + fall.wert + "\n");
        ASSERT_TRUE(starten());
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        QWidget* pBar2 = pFrame->findChild<QWidget*>(u"ctl_32905"_s);
        ASSERT_NE(pBar2, nullptr);
        EXPECT_EQ(pBar2->isVisible(), fall.sichtbar);
        if (fall.umschalten)
            pFrame->Aktion(32905)->trigger();
        beenden();
        // Read after beenden(), because the setting is written on closing. The frame and bar
        // pointers from above must not be used any more at this point.
        EXPECT_EQ(iniWert(u"Allgemein"_s, u"Toolbar2"_s), QString::fromLatin1(fall.geschrieben));
    }
}

TEST_F(MainFrameTest, MenusOfferEveryCommandButOnlyTheBuiltOnesAreAvailable)
{
    iniMitUrlaub();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    // Both red-eye tools are offered; the keyword management stays and works.
    ASSERT_NE(pFrame->Aktion(32884), nullptr);
    ASSERT_NE(pFrame->Aktion(32902), nullptr);
    EXPECT_TRUE(pFrame->Aktion(32902)->isEnabled());
    // The application's commands work, and so do the searches, the word list and the picture
    // comparison among them (a database is open).
    ASSERT_NE(pFrame->Aktion(57606), nullptr);
    EXPECT_TRUE(pFrame->Aktion(57606)->isEnabled());
    ASSERT_NE(pFrame->Aktion(32776), nullptr);
    EXPECT_TRUE(pFrame->Aktion(32776)->isEnabled());
    ASSERT_NE(pFrame->Aktion(32916), nullptr);
    EXPECT_TRUE(pFrame->Aktion(32916)->isEnabled());
    ASSERT_NE(pFrame->Aktion(32867), nullptr);
    EXPECT_TRUE(pFrame->Aktion(32867)->isEnabled());
    ASSERT_NE(pFrame->Aktion(32868), nullptr);
    EXPECT_TRUE(pFrame->Aktion(32868)->isEnabled());
    // The buttons have their states from the start: the shown list is empty.
    ASSERT_NE(pFrame->Aktion(32785), nullptr);
    EXPECT_FALSE(pFrame->Aktion(32785)->isEnabled());
    EXPECT_FALSE(pFrame->Aktion(32795)->isEnabled());
    // The database bar stands on its own row below the tool bars.
    QWidget* pBar1 = pFrame->findChild<QWidget*>(u"ctl_59392"_s);
    QWidget* pDatenbankBar = pFrame->findChild<QWidget*>(u"ctl_32804"_s);
    ASSERT_NE(pBar1, nullptr);
    ASSERT_NE(pDatenbankBar, nullptr);
    EXPECT_GT(pDatenbankBar->geometry().top(), pBar1->geometry().top());
    QWidget* pZoom = pFrame->findChild<QWidget*>(u"zoomleiste"_s);
    ASSERT_NE(pZoom, nullptr);
    EXPECT_EQ(pZoom->geometry().top(), pDatenbankBar->geometry().top())
        << "zoom and database bar share a row";
    EXPECT_LT(pZoom->geometry().left(), pDatenbankBar->geometry().left());
    // Each band shows its text in front of its controls.
    for (const auto& [pBand, strText] :
        { std::pair { pZoom, u"Zoom"_s }, std::pair { pDatenbankBar, u"Korvinax"_s } }) {
        // The search starts at the band, not at the frame, because both bands name their label
        // "bandtext" and a search from the frame could return the other one's.
        const QLabel* pText = pBand->findChild<QLabel*>(u"bandtext"_s);
        ASSERT_NE(pText, nullptr) << qPrintable(strText);
        EXPECT_EQ(pText->text(), strText);
    }
    // The bar switches carry their check mark.
    pFrame->BefehlsDaten()->AktualisiereAlle();
    // The check mark is read after AktualisiereAlle() has brought the actions up to date.
    // Triggering the checked action then has to hide the status bar.
    EXPECT_TRUE(pFrame->Aktion(59393)->isChecked());
    pFrame->Aktion(59393)->trigger();
    EXPECT_FALSE(pFrame->StatusBar()->isVisible());
    beenden();
}

TEST_F(MainFrameTest, OnlyTheSelectedPicturesAreShownUntilAllComeBackForTheSameDatabase)
{
    // Two databases: the narrowed list can come back only while its own is open.
    const char* const kKey3 = "{0A1B2C3D-0000-4000-8000-000000000003}";
    const QString strUrlaub = datenbank(u"urlaub"_s, u"Urlaub"_s, 10);
    const QString strArbeit = datenbank(u"arbeit"_s, u"Arbeit"_s, 1);
    // Written by hand because two databases have to be registered. DefaultDB names kKey2, so
    // Urlaub is the one open after the start.
    schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + kKey2 + "\n[Datenbank_Alle]\n" + kKey2
        + "=0\n" + kKey3 + "=0\n" + eintrag(kKey2, u"Urlaub"_s, strUrlaub)
        + eintrag(kKey3, u"Arbeit"_s, strArbeit));
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    // A reference to the document's own list, used through all the commands below. They are
    // expected to change its contents, not to put another list object in its place.
    CBildArray& bilder = pDoc->GetBilder();
    for (qint64 nKey = 1; nKey <= 10; ++nKey)
        bilder.Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
    ASSERT_EQ(bilder.GetSize(), 10);
    // Pictures were added with keys 1 to 10, so index i holds key i + 1: the indexes 1, 4 and 7
    // are the keys 2, 5 and 8 expected further down.
    for (const int i : { 1, 4, 7 })
        bilder[i]->m_nFlags |= CBild::FLAG_SELECTED;
    NotierendeView view(*pDoc);
    pDoc->AddView(&view);
    CMainFrameBefehle* pBefehle = pFrame->BefehlsDaten();

    EXPECT_FALSE(pBefehle->Ausfuehren(Res::ID_ALLE_WIEDER)) << "nothing saved yet";
    ASSERT_TRUE(pBefehle->Ausfuehren(Res::ID_NUR_MARKIERTE));
    // The picture view sends the selection hint while it takes the new list.
    EXPECT_EQ(view.log, QStringList({ u"13 offen"_s, u"15 offen"_s, u"12 offen"_s, u"11 offen"_s }));
    ASSERT_EQ(bilder.GetSize(), 3);
    QList<qint64> keys;
    for (const CBild* pBild : bilder)
        keys += pBild->m_nKey;
    EXPECT_EQ(keys, QList<qint64>({ 2, 5, 8 })) << "in their previous order";
    EXPECT_EQ(pFrame->GetAnzahlText(), u"3"_s);

    view.log.clear();
    ASSERT_TRUE(pBefehle->Ausfuehren(Res::ID_ALLE_WIEDER));
    // Just the first two hints and the last are fixed here; what the views send in between is left
    // open.
    EXPECT_EQ(view.log.mid(0, 2), QStringList({ u"13 offen"_s, u"15 offen"_s }));
    EXPECT_EQ(view.log.last(), u"11 offen"_s);
    ASSERT_EQ(bilder.GetSize(), 10);
    QList<qint64> markiert;
    for (const CBild* pBild : bilder)
        if (pBild->m_nFlags & CBild::FLAG_SELECTED)
            markiert += pBild->m_nKey;
    EXPECT_EQ(markiert, QList<qint64>({ 2, 5, 8 })) << "with their selection";
    EXPECT_EQ(pFrame->GetAnzahlText(), u"10"_s);

    // Narrowed again, then another database is opened: the saved list cannot come back.
    ASSERT_TRUE(pBefehle->Ausfuehren(Res::ID_NUR_MARKIERTE));
    // OpenDatabase() takes no key, so the default is changed first to make it open Arbeit. The log
    // is cleared after the switch so that hints from opening do not count against the refused
    // command.
    CKuvoIni::SetDefaultDB(QString::fromLatin1(kKey3));
    ASSERT_TRUE(pDoc->OpenDatabase());
    view.log.clear();
    EXPECT_FALSE(pBefehle->Ausfuehren(Res::ID_ALLE_WIEDER));
    // A refused command must leave the views alone: no texts stored, no reset, no new list.
    EXPECT_TRUE(view.log.isEmpty());
    // Nothing selected: nothing to narrow to.
    for (CBild* pBild : bilder)
        pBild->m_nFlags &= ~CBild::FLAG_SELECTED;
    EXPECT_FALSE(pBefehle->Ausfuehren(Res::ID_NUR_MARKIERTE));
    pDoc->RemoveView(&view);
    beenden();
}

TEST_F(MainFrameTest, NavigationMovesTheOnlySelectionWithoutWrappingAround)
{
    iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 5);
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    CBildArray& bilder = pDoc->GetBilder();
    // Refills the list with the pictures 1 to n. RESET goes out while the old pictures still
    // exist, so views can let go of them before DeleteAll(); LISTE follows once the new ones are
    // in. With n = 0 the list stays empty.
    const auto fuelle = [&](int n) {
        pDoc->UpdateAllViews(nullptr, ViewHint::RESET);
        bilder.DeleteAll();
        for (qint64 nKey = 1; nKey <= n; ++nKey)
            bilder.Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    };
    // Returns the index of each selected picture, so comparing with a one-element list also proves
    // that earlier selections were removed.
    const auto markiert = [&] {
        QList<int> indexe;
        for (qsizetype i = 0; i < bilder.GetSize(); ++i)
            if (bilder[i]->m_nFlags & CBild::FLAG_SELECTED)
                indexe += int(i);
        return indexe;
    };
    struct Fall
    {
        const char* name;
        int nBilder;
        QList<int> vorher;
        // As the cases below use it: 0 first, 1 previous, 2 next, 3 last, 4 random.
        int nModus;
        int nErwartet;
    };
    // With several selected, "next" counts from the first of them: { 1, 3 } gives 1 + 1 = 2, and 3
    // loses its selection. With none selected, "next" begins at 0 and "previous" at the last
    // index, 4.
    const Fall faelle[] = {
        { "next on the last stays", 5, { 4 }, 2, 4 },
        { "previous on the first stays", 5, { 0 }, 1, 0 },
        { "next without selection: first", 5, {}, 2, 0 },
        { "previous without selection: last", 5, {}, 1, 4 },
        { "next after the first of several", 5, { 1, 3 }, 2, 2 },
        { "first", 5, { 2 }, 0, 0 },
        { "last", 5, { 2 }, 3, 4 },
        { "one picture: next", 1, { 0 }, 2, 0 },
        { "one picture: previous", 1, {}, 1, 0 },
        { "one picture: random", 1, {}, 4, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fuelle(f.nBilder);
        for (const int i : f.vorher)
            bilder[i]->m_nFlags |= CBild::FLAG_SELECTED;
        CBild* pBild = pFrame->NavigiereBild(f.nModus);
        ASSERT_NE(pBild, nullptr);
        EXPECT_EQ(markiert(), QList<int> { f.nErwartet });
        // The returned pointer is the list's own picture, not a copy, so the caller must not
        // delete it.
        EXPECT_EQ(pBild, bilder[f.nErwartet]);
        EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_MARKIERT), u"1"_s);
    }

    // Random steps come from one generator: quick steps do not repeat one picture.
    fuelle(5);
    // A fixed seed makes the 20 random steps the same on each run. The set keeps distinct
    // pictures, and at least 3 of the 5 must turn up.
    pFrame->SetZufallsSamen(7);
    QSet<CBild*> besucht;
    for (int i = 0; i < 20; ++i)
        besucht.insert(pFrame->NavigiereBild(4));
    EXPECT_GE(besucht.size(), 3);

    // An empty list: nothing to go to.
    fuelle(0);
    EXPECT_EQ(pFrame->NavigiereBild(2), nullptr);
    beenden();
}

TEST_F(MainFrameTest, F7WhileTypingInTheTextPaneKeepsTheFieldAndItsSelection)
{
    iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 3);
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    CBildArray& bilder = pDoc->GetBilder();
    for (qint64 nKey = 1; nKey <= 3; ++nKey)
        bilder.Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
    pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    pFrame->NavigiereBild(0);
    pFrame->show();
    pFrame->activateWindow();
    // activateWindow() is a request to the window system and may take effect late or not at all.
    // focusWidget() needs an active window, so it is set directly here.
    QApplication::setActiveWindow(pFrame);

    auto* pFeld = pFrame->TextView()->findChild<QLineEdit*>(u"ctl_1000"_s);
    ASSERT_NE(pFeld, nullptr);
    EXPECT_EQ(pFeld->text(), u"Bild 1"_s);
    pFeld->setFocus();
    // Selects three characters from position 1, the "ild" of "Bild 1".
    pFeld->setSelection(1, 3);
    ASSERT_EQ(QApplication::focusWidget(), pFeld);

    ASSERT_TRUE(pFrame->BefehlsDaten()->Ausfuehren(Res::ID_NAECHSTES_BILD));
    EXPECT_EQ(pFeld->text(), u"Bild 2"_s) << "the next picture's text";
    EXPECT_EQ(QApplication::focusWidget(), pFeld);
    EXPECT_EQ(pFeld->selectionStart(), 1);
    // QLineEdit drops its selection when setText() is called, so the range has to be put back
    // after the change. Position 1 with length 3 in "Bild 2" again gives "ild".
    EXPECT_EQ(pFeld->selectedText(), u"ild"_s);
    // Shows that the command really moved the selection to the second picture and did not merely
    // exchange the text in the field.
    ASSERT_EQ(bilder[1]->m_nFlags & CBild::FLAG_SELECTED, CBild::FLAG_SELECTED);
    beenden();
}

} // namespace
