// The main window's status bar as users see it after a real start: the panes of the open
// database, their tips, the read-only swatch's colour and the progress bar inside the bar.

#include "core/db/KuvoIni.h"
#include "resources/StringIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DBComboBox.h"
#include "shell/frame/MyStatusBar.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

namespace {

using namespace apptest;

class MainFrameStatusTest : public AppFixture
{
protected:
    /// Starts on a registry with the one database "Urlaub" (3 pictures) in `strOrdner`;
    /// `zusatz` is appended to its registry section.
    void starteMitUrlaub(const QByteArray& zusatz = {}, bool bDateiSchreibgeschuetzt = false,
        const QString& strOrdner = u"urlaub"_s)
    {
        const QString strPfad = iniMitDatenbank(strOrdner, u"Urlaub"_s, 3, 0, zusatz);
        if (bDateiSchreibgeschuetzt)
            QFile::setPermissions(CKuvo::MakeDatenbankFileName(strPfad + u'/', true),
                QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        ASSERT_NE(m_pFrame, nullptr);
        m_pBar = m_pFrame->StatusBar();
    }

    /// The colour in the middle of the read-only swatch as it is painted.
    QColor swatch() const
    {
        QWidget* pFeld = m_pBar->ReadOnlyPane();
        const QImage bild = pFeld->grab().toImage();
        return bild.pixelColor(bild.width() / 2, bild.height() / 2);
    }

    QString pane(int nID) const { return m_pBar->GetPaneText(nID); }

    CMainFrame* m_pFrame = nullptr;
    CMyStatusBar* m_pBar = nullptr;
};

TEST_F(MainFrameStatusTest, TheOpenDatabaseFillsTitleCountsSwatchAndKind)
{
    starteMitUrlaub();
    EXPECT_EQ(m_pFrame->windowTitle(), u"Korvinax - Urlaub"_s);
    // The records of the database, although the shown list is still empty.
    EXPECT_EQ(pane(Res::ID_PANE_ANZAHL), u"3"_s);
    EXPECT_EQ(pane(Res::ID_PANE_MARKIERT), u"0"_s);
    EXPECT_EQ(swatch(), QColor(0, 255, 0));
    EXPECT_EQ(pane(Res::ID_PANE_DATENBANKART), u"K"_s);
    EXPECT_EQ(m_pFrame->DatenbankCombo()->currentText(), u"Urlaub"_s);
    EXPECT_TRUE(pane(Res::ID_PANE_GROESSE).isEmpty());
    EXPECT_TRUE(pane(Res::ID_PANE_NUMMER).isEmpty());
    // The picture at the size the window starts with on a common screen.
    m_pFrame->resize(1100, 720);
    SaveScreenshot(*m_pFrame, u"main-window"_s);
    beenden();
}

TEST_F(MainFrameStatusTest, KindAndSwatchFollowTheDatabase)
{
    struct Fall
    {
        const char* name;
        QString ordner;
        QByteArray zusatz;
        bool bSchreibgeschuetzt;
        QColor farbe;
        QString art;
    };
    const QList<Fall> faelle = {
        { "database file without write bit", u"schreibgeschuetzt"_s, {}, true, QColor(255, 0, 0), u"K"_s },
        { "linked registration, whatever its copies", u"link"_s, "Link=1\n", false, QColor(0, 255, 0),
            u"L"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        starteMitUrlaub(fall.zusatz, fall.bSchreibgeschuetzt, fall.ordner);
        EXPECT_EQ(swatch(), fall.farbe);
        EXPECT_EQ(pane(Res::ID_PANE_DATENBANKART), fall.art);
        beenden();
        QFile::setPermissions(CKuvo::MakeDatenbankFileName(m_tmp.file(fall.ordner) + u'/', true),
            QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(MainFrameStatusTest, WithoutADatabaseKindIsEmptyAndTheSwatchHasTheButtonFace)
{
    schreibeIni("[Datenbank]\nVersion=2\n");
    ASSERT_TRUE(starten());
    m_pFrame = m_pApp->Hauptfenster();
    m_pBar = m_pFrame->StatusBar();
    EXPECT_EQ(m_pFrame->windowTitle(), u"Korvinax - Keine Korvinax vorhanden"_s);
    EXPECT_TRUE(pane(Res::ID_PANE_DATENBANKART).isEmpty());
    EXPECT_EQ(swatch(), m_pBar->ReadOnlyPane()->palette().color(QPalette::Button));
    beenden();
}

TEST_F(MainFrameStatusTest, PanesStandInOrderWithTheirTips)
{
    starteMitUrlaub();
    struct Fall
    {
        int id;
        QString tip;
    };
    const QList<Fall> faelle = {
        { 0, {} },
        { 144, u"Anzahl der Bilder in der aktuellen Datenbank"_s },
        { 146, u"Anzahl der markierten Bilder"_s },
        { 145, u"Bildgröße, wenn die Maus über dem Bild steht"_s },
        { 148, u"Bildnummer, wenn die Maus über dem Bild steht"_s },
        { 147, u"ROT wenn die Datenbank schreibgeschützt ist."_s },
        { 269, u"V=Bilder sind verknüpft, K=Bilder sind als Kopie vorhanden, L=Datenbank als Link"_s },
        { 451, {} },
    };
    int nLinks = -1;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.id);
        QWidget* pPane = m_pBar->findChild<QWidget*>(u"ctl_%1"_s.arg(fall.id));
        ASSERT_NE(pPane, nullptr);
        EXPECT_EQ(pPane->toolTip(), fall.tip);
        EXPECT_GE(pPane->geometry().left(), nLinks) << "panes stand left to right in this order";
        nLinks = pPane->geometry().left();
    }
    beenden();
}

TEST_F(MainFrameStatusTest, ProgressBarInsideTheStatusBar)
{
    starteMitUrlaub();
    m_pFrame->resize(900, 600);
    QApplication::processEvents();
    const int nAnzahlLinks = m_pBar->Pane(Res::ID_PANE_ANZAHL)->geometry().left();

    // A label that fits: 10 pixels after its text, 10 before pane 144, the label in pane 0.
    m_pFrame->Fortschritt(10, 1, Res::IDS_LADE_BILDER);
    QProgressBar* pBalken = m_pBar->FortschrittsBalken();
    ASSERT_NE(pBalken, nullptr);
    EXPECT_EQ(pane(0), u"Lade Bilder ..."_s);
    EXPECT_EQ(pBalken->geometry().left(), m_pBar->fontMetrics().horizontalAdvance(u"Lade Bilder ..."_s) + 10);
    EXPECT_EQ(pBalken->geometry().right() + 1, nAnzahlLinks - 10);
    EXPECT_EQ(pBalken->maximum(), 10);

    m_pFrame->SetFortschritt(3, 10);
    EXPECT_EQ(pane(Res::ID_PANE_ANZAHL), u"3/10"_s);
    EXPECT_EQ(pBalken->value(), 3);

    // A start while one runs leaves exactly one bar, with the new range and label.
    m_pFrame->Fortschritt(50, 1, Res::IDS_LOESCHE_BILDER);
    EXPECT_EQ(m_pBar->findChildren<QProgressBar*>().size(), 1);
    EXPECT_EQ(m_pBar->FortschrittsBalken()->maximum(), 50);
    EXPECT_EQ(pane(0), u"Lösche Bilder ..."_s);

    // The end removes the bar and empties pane 0; positions and ends without a bar are ignored.
    m_pFrame->Fortschritt(0, 2);
    EXPECT_EQ(m_pBar->FortschrittsBalken(), nullptr);
    EXPECT_TRUE(pane(0).isEmpty());
    m_pFrame->Fortschritt(5, 0);
    m_pFrame->Fortschritt(0, 2);
    m_pFrame->Fortschritt(5, 7);
    EXPECT_EQ(m_pBar->FortschrittsBalken(), nullptr);

    // An empty range shows an empty bar, never the busy animation.
    m_pFrame->Fortschritt(0, 1);
    ASSERT_NE(m_pBar->FortschrittsBalken(), nullptr);
    EXPECT_GT(m_pBar->FortschrittsBalken()->maximum(), m_pBar->FortschrittsBalken()->minimum());
    m_pFrame->Fortschritt(0, 2);
    beenden();
}

TEST_F(MainFrameStatusTest, ALabelWithoutRoomIsNotShownAndTheBarStartsLeft)
{
    starteMitUrlaub();
    m_pFrame->resize(900, 600);
    QApplication::processEvents();
    const QString strLang(400, u'W');
    m_pFrame->FortschrittStart(10, strLang);
    ASSERT_NE(m_pBar->FortschrittsBalken(), nullptr);
    EXPECT_FALSE(m_pBar->IsLabelSichtbar());
    EXPECT_NE(pane(0), strLang);
    EXPECT_EQ(m_pBar->FortschrittsBalken()->geometry().left(), 0);
    // The core's walks report done counts against the range they started with.
    m_pFrame->FortschrittPos(4);
    EXPECT_EQ(pane(Res::ID_PANE_ANZAHL), u"4/10"_s);
    m_pFrame->FortschrittEnde();
    EXPECT_EQ(m_pBar->FortschrittsBalken(), nullptr);
    beenden();
}

} // namespace
