// "Farbflächen erzeugen ..." through the real main window, offscreen. Without a database the
// dialog opens with "Import in Datenbank" off and exports a PNG that ImageMagick reads as
// 1024 x 768; with "Urlaub" open the full-size picture joins the grid and sqlite3 reads its
// size; a read-only "Urlaub" keeps the import off. "Vorschau" lends the dialog's picture to the
// picture window, which goes with the dialog and never shows the dialog's dead record. The size
// is in [Farbflaeche] after closing.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgFarbflaeche.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Triggers the menu command while a scripted step waits for the dialog, then inspects what the run
// left behind. A database, where a test uses one, is built and entered before the program starts.
// The step is registered with DialogSchritte ahead of trigger(), works inside the open dialog and
// closes it at the end, which lets trigger() return. The first two tests then judge the result
// partly through external programs, so that the code under test does not vouch for itself. The
// third needs just the state of one button.
class FarbflaecheRahmenTest : public apptest::AppFixture
{
protected:
    // Waits up to 20 seconds and returns the trimmed standard output. A program that is not
    // installed yields an empty string, so the caller's comparison fails instead of being skipped.
    // Exit code and standard error are not looked at.
    static QString ausgabe(const QString& programm, const QStringList& argumente)
    {
        QProcess p;
        p.start(programm, argumente);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Finds a control by the object name "ctl_" plus its numeric ID. The result is null for an
    // unknown ID and the tests use it unchecked, so the ID has to exist in the dialog.
    static QPushButton* knopf(QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); }
};

TEST_F(FarbflaecheRahmenTest, WithoutADatabaseTheCommandOpensAndExportsAPng)
{
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    QAction* pAktion = aktion(Res::ID_FARBFLAECHEN);
    ASSERT_NE(pAktion, nullptr);
    EXPECT_TRUE(pAktion->isEnabled());
    EXPECT_EQ(pAktion->text(), u"Farbflächen erzeugen ..."_s);
    const QString strZiel = m_tmp.file(u"Verlauf.png"_s);
    // Stands in for the file dialog and answers at once with strZiel. It has to be in place before
    // trigger(), because the export click happens inside that call.
    FileDialogs::SetRunner([strZiel](const FileDialogAnfrage&) {
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = strZiel;
        return e;
    });
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgFarbflaeche>("Farbflächen: Exportieren", [&](CDlgFarbflaeche& d) {
            EXPECT_EQ(d.parentWidget(), pFrame);
            EXPECT_FALSE(knopf(d, Res::IDC_BB_IMPORT)->isEnabled()) << "no database";
            QTest::mouseClick(knopf(d, Res::IDC_BB_EXPORT), Qt::LeftButton);
            // Button 2 closes the dialog. Without this last press trigger() would not return and
            // the checks below would not be reached.
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    // An empty runner removes the stub, so the fixed path does not leak into a later test in the
    // same process.
    FileDialogs::SetRunner({});
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(ausgabe(u"identify"_s, { u"-format"_s, u"%m %w x %h"_s, strZiel }), u"PNG 1024 x 768"_s);
    // Softened at the start level 2: the top-left quarter is mostly point 1's red.
    const QImage bild(strZiel);
    // Point (100, 100) lies well inside the top-left quarter, which is 512 x 384 of the 1024 x 768
    // pixels. Softening mixes the colours, so the test compares channels with one another instead
    // of expecting an exact red.
    const QColor ecke = bild.pixelColor(100, 100);
    EXPECT_GT(ecke.red(), ecke.green()) << qPrintable(ecke.name());
    EXPECT_GT(ecke.red(), ecke.blue()) << qPrintable(ecke.name());
    beenden();
}

TEST_F(FarbflaecheRahmenTest, ImportIntoUrlaubAndThePictureWindowDropsTheDialogsPicture)
{
    // The database must exist and be registered before starteFenster(), because the document is
    // expected to hold its two pictures right after the start.
    const QString strUrlaub = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 2);
    urlaubEintragen(strUrlaub);
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgFarbflaeche>("Farbflächen: Vorschau, Import, 640 x 480", [&](CDlgFarbflaeche& d) {
            ASSERT_TRUE(knopf(d, Res::IDC_BB_IMPORT)->isEnabled());
            ASSERT_TRUE(knopf(d, Res::IDC_BB_VORSCHAU)->isEnabled()) << "the picture window is attached";
            QTest::mouseClick(knopf(d, Res::IDC_BB_VORSCHAU), Qt::LeftButton);
            // Lets the events raised by the click run, so that the window exists and is shown
            // before it is looked up.
            QApplication::processEvents();
            // The search starts at the dialog, so it succeeds only if the picture window is a
            // descendant of it. That parentage is what makes the window go away together with the
            // dialog.
            auto* pFenster = d.findChild<QDialog*>(u"dlg_146"_s);
            ASSERT_NE(pFenster, nullptr);
            EXPECT_TRUE(pFenster->isVisible());
            QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
            // Checked while the dialog is still open: the import has to reach the document within
            // the click, not on closing.
            EXPECT_EQ(pDoc->GetBilder().GetSize(), 3);
            // The new size is typed after the import on purpose. The imported picture therefore
            // stays 1024 x 768, while the INI must end up with 640 and 480, which shows that the
            // closing values are the ones stored.
            d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_FF_BREITE))->setText(u"640"_s);
            d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_FF_HOEHE))->setText(u"480"_s);
            EXPECT_TRUE(d.PruefeBildgroesse());
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pFrame->Aktion(Res::ID_FARBFLAECHEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    // Objects released with deleteLater() may survive processEvents(). Delivering the
    // DeferredDelete events for all receivers makes sure that a widget found below is a real
    // survivor and not one still waiting to be deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // The window went with the dialog: nothing is left holding the dialog's record.
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_NE(w->objectName(), u"dlg_146"_s) << "a picture window outlived its dialog";
    EXPECT_FALSE(aktion(Res::ID_BILDFENSTER)->isChecked());
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    // The newest row has the highest ID, so descending order with LIMIT 1 picks the import. The ||
    // operator joins width and height into one string that can be compared directly.
    EXPECT_EQ(ausgabe(u"sqlite3"_s,
                  { strUrlaub + u"/Korvinax.db"_s,
                      u"SELECT Bildbreite || ' x ' || Bildhoehe FROM [TEXT] ORDER BY ID DESC LIMIT 1"_s }),
        u"1024 x 768"_s);
    // Index 2 is the third place: an import is appended behind the two pictures that were there at
    // the start. The file itself is measured as well, since the row alone could carry the right
    // numbers for a wrong picture.
    EXPECT_EQ(QImage(pDoc->GetBilder()[2]->GetBildPath()).size(), QSize(1024, 768));
    EXPECT_EQ(iniWert(u"Farbflaeche"_s, u"Breite"_s), u"640"_s);
    EXPECT_EQ(iniWert(u"Farbflaeche"_s, u"Hoehe"_s), u"480"_s);
    EXPECT_EQ(iniWert(u"Farbflaeche"_s, u"BkColor"_s), u"-1"_s);
    beenden();
}

TEST_F(FarbflaecheRahmenTest, AReadOnlyDatabaseKeepsTheImportOff)
{
    const QString strUrlaub = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 1);
    // The INI is written by hand here because the database entry has to be changed first. The
    // replace turns ReadOnly=0 into ReadOnly=1 in the text that eintrag() delivers; if that text
    // no longer contained ReadOnly=0, nothing would be replaced and the database would not be
    // marked read-only.
    schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
        + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n"
        + eintrag(apptest::kKey2, u"Urlaub"_s, strUrlaub + u'/').replace("ReadOnly=0", "ReadOnly=1"));
    CMainFrame* pFrame = starteFenster();
    // Set inside the step, so that the test cannot pass without the button having been examined.
    bool bGesehen = false;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgFarbflaeche>("Farbflächen: schreibgeschützt", [&](CDlgFarbflaeche& d) {
            bGesehen = true;
            EXPECT_FALSE(knopf(d, Res::IDC_BB_IMPORT)->isEnabled());
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pFrame->Aktion(Res::ID_FARBFLAECHEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_TRUE(bGesehen);
    beenden();
}

} // namespace
