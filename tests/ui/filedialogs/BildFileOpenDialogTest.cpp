/*
 * Opens the program's picture open dialog on folders of small generated pictures and checks its
 * preview pane: which files are listed, how clicks, filters and folder changes act on them, and
 * that the preview workers end with the dialog. Oeffne builds the dialog from a request caught by
 * BildOpenAnfrage and keeps it in m_dialog, one at a time. Previews are made in the background, so
 * tests call WarteBisFertig before they rely on finished ones. User actions are played either as
 * mouse events on the pane or by emitting the dialog's own signals.
 */
#include "ui/filedialogs/BildFileOpenDialog.h"
#include "ui/filedialogs/BildFileDialoge.h"
#include "ui/filedialogs/BildVorschau.h"
#include "ui/filedialogs/FileDialogs.h"

#include "core/services/CoreServices.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "tests/ui/VorschauBilder.h"
#include "ui/UiIds.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The dialog's controls carry their resource id in the object name, and findChild looks them up by
// it.
QString ctl(int nId)
{
    return QStringLiteral("ctl_%1").arg(nId);
}

/// The request the program's picture open dialog sends (caught by a runner that answers
/// Cancel), with its start folder set to `ordner`.
FileDialogAnfrage BildOpenAnfrage(const QString& ordner)
{
    FileDialogAnfrage gesehen;
    // The runner writes into a local variable of this function, so the request has to be caught
    // while DlgBildOpen is still running.
    FileDialogs::SetRunner([&gesehen](const FileDialogAnfrage& anfrage) {
        gesehen = anfrage;
        return FileDialogErgebnis {};
    });
    FileDialogs::DlgBildOpen(QString());
    // The runner has to go before the return: it refers to gesehen, which ends with this function,
    // and it would also answer later dialogs in its place.
    FileDialogs::SetRunner({});
    gesehen.strStartOrdner = ordner;
    return gesehen;
}

class BildFileOpenDialogTest : public CoreServicesFixture
{
protected:
    void TearDown() override
    {
        // The counter is fetched while the dialog still exists and read after it has gone. It
        // stays null when a test opened no dialog or has already closed its own.
        const auto arbeiter = m_dialog ? m_dialog->VorschauArbeiter() : nullptr;
        m_dialog.reset();
        // The dialog joined its preview workers as it went.
        if (arbeiter) {
            EXPECT_EQ(arbeiter->load(), 0);
        }
        CoreServicesFixture::TearDown();
    }

    // The returned reference is good until the next Oeffne or until m_dialog is reset. An empty
    // decoder leaves the dialog with the one it has.
    CBildFileOpenDialog& Oeffne(
        const QString& ordner, int paneBreite = 110, CBildVorschau::Decoder decoder = {})
    {
        // The active window becomes the owner: the dialog before must be gone first.
        m_dialog.reset();
        m_dialog = std::make_unique<CBildFileOpenDialog>(BildOpenAnfrage(ordner));
        m_dialog->SetPaneBreite(paneBreite);
        if (decoder)
            m_dialog->SetDecoder(std::move(decoder));
        // Comes last, so that pane width and decoder are already in place when the first folder's
        // previews are made.
        m_dialog->InitDone();
        return *m_dialog;
    }

    // Waits by running the event loop, which the workers' results need to reach the dialog, and
    // returns as soon as no preview is under way; the 20 seconds are only the limit. A failed
    // ASSERT leaves this helper but not the test that called it.
    static void WarteBisFertig(const CBildFileOpenDialog& dialog)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.VorschauLaeuft()); }, 20000));
    }

    // Needs an open dialog, as does Verzeichnisse: both look for a child of m_dialog.
    QString Hinweis() const { return m_dialog->findChild<QLabel*>(ctl(Res::IDC_VORSCHAU_HINWEIS))->text(); }
    QComboBox* Verzeichnisse() const
    {
        return m_dialog->findChild<QComboBox*>(ctl(Res::IDC_VORSCHAU_VERZEICHNISSE));
    }

    TempTree m_tree;
    // Declared after m_tree and so destroyed before it: the dialog never outlives the folder it
    // shows.
    std::unique_ptr<CBildFileOpenDialog> m_dialog;
};

// The folder is not quite empty: it holds a text file, which must not become an entry. A folder
// without pictures is also not remembered in the list of recent folders.
TEST_F(BildFileOpenDialogTest, EmptyFolderGivesEmptyPaneNoHintAndNoRecentFolder)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("leer"));
    m_tree.write(QStringLiteral("leer/notiz.txt"), "keine Bilder");
    CBildFileOpenDialog& dialog = Oeffne(ordner);
    WarteBisFertig(dialog);
    EXPECT_EQ(dialog.VorschauOrdner(), ordner);
    EXPECT_TRUE(dialog.Eintraege().empty());
    EXPECT_TRUE(Hinweis().isEmpty());
    EXPECT_EQ(Verzeichnisse()->count(), 0);
}

// A pane of 150 gives cells of 140 and 30000 / 140 = 214 pictures, rounded down. The limit lies
// between 26 and 25: 26 leaves a cell of 16, which is still allowed, while 25 leaves 15, so both
// width and maximum become 0.
TEST_F(BildFileOpenDialogTest, PaneWidthDecidesCellsAndTheMostPicturesShown)
{
    struct Fall
    {
        int pane;
        int zelle;
        int maximum;
    };
    // 10 pixels of margin; 30000 / cell width pictures; below 16 pixels no previews at all
    // (a cell of 0 or fewer pixels would divide by zero).
    const Fall faelle[]
        = { { 110, 100, 300 }, { 150, 140, 214 }, { 26, 16, 1875 }, { 25, 0, 0 }, { 10, 0, 0 }, { 0, 0, 0 } };
    const QString ordner = m_tree.mkdir(QStringLiteral("drei"));
    SchreibeBilder(ordner, 3, QSize(8, 6));
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.pane);
        CBildFileOpenDialog& dialog = Oeffne(ordner, fall.pane);
        EXPECT_EQ(dialog.ZellBreite(), fall.zelle);
        EXPECT_EQ(dialog.MaxBilder(), fall.maximum);
        WarteBisFertig(dialog);
        // Three pictures fit under every maximum that is not 0, so the pane shows all or none.
        // Even with none shown the hint stays empty: it is not used for a pane that is too narrow.
        EXPECT_EQ(dialog.Eintraege().size(), fall.maximum > 0 ? 3u : 0u);
        EXPECT_TRUE(Hinweis().isEmpty());
    }
}

TEST_F(BildFileOpenDialogTest, LargerFolderShowsOnlyTheMaximumWithTheHint)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("viele"));
    // One picture more than the 300 that a pane of 110 allows, the smallest number that brings up
    // the hint.
    SchreibeBilder(ordner, 301, QSize(4, 4), QStringLiteral("p"), "png");
    CBildFileOpenDialog& dialog = Oeffne(ordner, 110);
    EXPECT_EQ(dialog.ZellBreite(), 100);
    // Checked before waiting: the entries are listed when the dialog opens, and their previews are
    // filled in later.
    EXPECT_EQ(dialog.Eintraege().size(), 300u);
    EXPECT_EQ(Hinweis(),
        QStringLiteral("Im Verzeichnis stehen 301 Bilder. Es werden jedoch nur 300 Bilder angezeigt."));
    const QPalette farben = m_dialog->findChild<QLabel*>(ctl(Res::IDC_VORSCHAU_HINWEIS))->palette();
    EXPECT_EQ(farben.color(QPalette::WindowText), QColor(128, 0, 0));
    WarteBisFertig(dialog);
    // The progress counts against the 300 pictures shown, not the 301 in the folder.
    EXPECT_EQ(m_dialog->findChild<QLabel*>(ctl(Res::IDC_VORSCHAU_PROGRESS_TEXT))->text(),
        QStringLiteral("300 von 300"));
    EXPECT_EQ(m_dialog->findChild<QProgressBar*>(ctl(Res::IDC_VORSCHAU_PROGRESS))->value(), 300);
}

TEST_F(BildFileOpenDialogTest, ChangingTheFolderWhilePreviewsAreMadeShowsNothingOfTheOldFolder)
{
    const QString alt = m_tree.mkdir(QStringLiteral("alt"));
    const QString neu = m_tree.mkdir(QStringLiteral("neu"));
    // The two folders differ in picture size as well as in name, so that a result landing in the
    // wrong list can be told by its size even when the path looks right.
    SchreibeBilder(alt, 12, QSize(40, 30), QStringLiteral("alt"));
    const QStringList neuePfade = SchreibeBilder(neu, 5, QSize(20, 10), QStringLiteral("neu"));
    LangsamerDecoder langsam;
    // Slow enough that the old folder's twelve previews still run after the first arrives,
    // also when a loaded machine under a sanitizer delays the GUI thread by a second.
    langsam.ms = 150;
    CBildFileOpenDialog& dialog = Oeffne(alt, 110, langsam.decoder());
    // Wait for the old folder's first previews, then change while its worker still runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(dialog.Eintraege()[0].gemacht); }, 10000));
    // Guards the test itself: with the old worker already finished, the change of folder would
    // meet no late results and the checks below would pass without proving anything.
    ASSERT_TRUE(dialog.VorschauLaeuft());
    dialog.WechsleOrdner(neu);
    EXPECT_EQ(dialog.VorschauOrdner(), neu);
    WarteBisFertig(dialog);
    // The old worker's late results carry the old generation: had they been taken, the
    // entries would hold 40 x 30 sizes at the new paths.
    ASSERT_EQ(dialog.Eintraege().size(), 5u);
    QStringList gesehen;
    for (const CBildFileOpenDialog::Eintrag& eintrag : dialog.Eintraege()) {
        gesehen.append(eintrag.pfad);
        EXPECT_TRUE(eintrag.pfad.startsWith(neu + u'/')) << qPrintable(eintrag.pfad);
        EXPECT_TRUE(eintrag.gemacht);
        EXPECT_EQ(eintrag.bildGroesse, QSize(20, 10)) << qPrintable(eintrag.pfad);
    }
    // Sorted so that the comparison is about which files are listed and not about their order in
    // the pane.
    gesehen.sort();
    EXPECT_EQ(gesehen, neuePfade);
    // Let any old result still on its way arrive; it must change nothing.
    QTest::qWait(150);
    for (const CBildFileOpenDialog::Eintrag& eintrag : dialog.Eintraege())
        EXPECT_EQ(eintrag.bildGroesse, QSize(20, 10));
    // Only the folder that was finished became a recent folder.
    ASSERT_EQ(Verzeichnisse()->count(), 1);
    // The folder alt was left before its previews were finished and is therefore missing here.
    EXPECT_EQ(Verzeichnisse()->itemText(0), neu);
}

TEST_F(BildFileOpenDialogTest, DoubleClickOpensOnlyAnEntry)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("dc"));
    SchreibeBilder(ordner, 3, QSize(30, 20));
    struct Fall
    {
        const char* name;
        QPoint punkt; // in the pane, scroll position 0, cells of 100 x 100
        int eintrag; // -1: nothing happens
    };
    // With cells of 100 the entry is y / 100: 50 gives 0, 150 gives 1, and 330 gives 3, past the
    // last index 2. The point at y = 102 lies in the second cell but in its margin, as x = 2 does
    // at the left, so hitting a cell is not enough; the box inside it must be hit.
    const Fall faelle[] = {
        { "in the first box", { 50, 50 }, 0 },
        { "in the second box", { 50, 150 }, 1 },
        { "in the margin between two boxes", { 50, 102 }, -1 },
        { "left of the boxes", { 2, 150 }, -1 },
        { "below the last entry", { 50, 330 }, -1 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A new dialog for each case, since a double click that hits closes it.
        CBildFileOpenDialog& dialog = Oeffne(ordner, 110);
        // Three cells take 300 pixels; the extra height leaves free pane below them for the point
        // at y = 330.
        dialog.Pane()->setFixedHeight(400);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        WarteBisFertig(dialog);
        QTest::mouseDClick(dialog.Pane(), Qt::LeftButton, {}, fall.punkt);
        if (fall.eintrag < 0) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.BildPfad().isEmpty());
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // The accepted dialog is only hidden, so its entries can still be read.
            const QString erwartet = dialog.Eintraege()[size_t(fall.eintrag)].pfad;
            EXPECT_EQ(dialog.BildPfad(), erwartet);
            const FileDialogErgebnis ergebnis = CBildFileDialoge::Ergebnis(dialog, true);
            EXPECT_TRUE(ergebnis.bOk);
            EXPECT_EQ(ergebnis.strPfad, erwartet);
        }
    }
}

TEST_F(BildFileOpenDialogTest, ClickSelectsTheEntryAndFillsTheNameField)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("klick"));
    SchreibeBilder(ordner, 3, QSize(30, 20));
    CBildFileOpenDialog& dialog = Oeffne(ordner, 110);
    dialog.Pane()->setFixedHeight(400);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    WarteBisFertig(dialog);
    // 250 / 100 = 2, the third entry. The later click at y = 380 lies below all three and has to
    // take this selection back.
    QTest::mouseClick(dialog.Pane(), Qt::LeftButton, {}, QPoint(60, 250));
    EXPECT_EQ(dialog.Auswahl(), 2);
    const QString pfad = dialog.Eintraege()[2].pfad;
    EXPECT_EQ(dialog.BildPfad(), pfad);
    auto* feld = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(feld, nullptr);
    // The field gets the bare file name, while BildPfad gives the full path.
    EXPECT_EQ(feld->text(), QFileInfo(pfad).fileName());
    // A click beside every entry chooses nothing.
    QTest::mouseClick(dialog.Pane(), Qt::LeftButton, {}, QPoint(60, 380));
    EXPECT_EQ(dialog.Auswahl(), -1);
    EXPECT_TRUE(dialog.BildPfad().isEmpty());
}

TEST_F(BildFileOpenDialogTest, SelectionMatchesTheNameExactly)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("fall"));
    // The two names differ only in case, so this needs a file system that keeps them apart.
    // Elsewhere the second save would replace the first file and the count of two below would
    // fail.
    ASSERT_TRUE(Bild(QSize(10, 10), Qt::red).save(ordner + QStringLiteral("/Bild.jpg")));
    ASSERT_TRUE(Bild(QSize(10, 10), Qt::blue).save(ordner + QStringLiteral("/bild.jpg")));
    CBildFileOpenDialog& dialog = Oeffne(ordner, 110);
    WarteBisFertig(dialog);
    ASSERT_EQ(dialog.Eintraege().size(), 2u);
    for (const QString& name : { QStringLiteral("Bild.jpg"), QStringLiteral("bild.jpg") }) {
        SCOPED_TRACE(qPrintable(name));
        const QString pfad = ordner + u'/' + name;
        // Emitted by hand, as when the user moves to a file in the dialog's own list; the preview
        // pane has to follow.
        emit dialog.currentChanged(pfad);
        // Has to be an ASSERT: -1 turned into size_t would index far outside the entries.
        ASSERT_GE(dialog.Auswahl(), 0);
        EXPECT_EQ(dialog.Eintraege()[size_t(dialog.Auswahl())].pfad, pfad);
        EXPECT_EQ(dialog.BildPfad(), pfad);
        // The selected cell is scrolled to the top of the pane.
        EXPECT_EQ(dialog.findChild<QScrollBar*>(ctl(Res::IDC_VORSCHAU_SCROLL))->value(),
            std::min(dialog.Auswahl() * dialog.ZellBreite(),
                dialog.findChild<QScrollBar*>(ctl(Res::IDC_VORSCHAU_SCROLL))->maximum()));
    }
    // A third spelling that matches neither file: the selection is cleared instead of falling back
    // to a name that is nearly the same.
    emit dialog.currentChanged(ordner + QStringLiteral("/BILD.JPG"));
    EXPECT_EQ(dialog.Auswahl(), -1);
}

TEST_F(BildFileOpenDialogTest, ExtensionListsOfTheFilters)
{
    struct Fall
    {
        int index;
        const char* liste;
    };
    // Filters count from 1, so 0 and 10 lie just outside on either side and give an empty list.
    // Each extension is closed by a semicolon, the last one too.
    const Fall faelle[] = {
        { 1, ".JPG;.JPEG;" },
        { 2, ".BMP;" },
        { 3, ".TIF;.TIFF;" },
        { 4, ".GIF;" },
        { 5, ".PNG;" },
        { 6, ".ICO;" },
        { 7, ".WMF;" },
        { 8, ".EMF;" },
        { 9, ".JPG;.JPEG;.BMP;.TIF;.TIFF;.GIF;.PNG;.WMF;.EMF;.ICO;" },
        { 0, "" },
        { 10, "" },
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(CBildFileOpenDialog::ExtensionListe(fall.index), QLatin1String(fall.liste)) << fall.index;
    // The program's request starts at filter 9, "Alle Bilddateien".
    const FileDialogAnfrage anfrage = BildOpenAnfrage(QString());
    EXPECT_EQ(anfrage.nTemplate, Res::IDD_BILD_OEFFNEN);
    EXPECT_EQ(anfrage.nFilterIndex, 9);
    // Makes sure that index 8 exists before it is read: filter 9 counted from 1 is element 8 of
    // the list.
    ASSERT_GE(anfrage.filter.size(), 9);
    EXPECT_TRUE(anfrage.filter[8].startsWith(QLatin1String("Alle Bilddateien")));
}

TEST_F(BildFileOpenDialogTest, TheDialogStartsWithAllPicturesAndKnowsTheFilterInBothForms)
{
    CBildFileOpenDialog& dialog = Oeffne(m_tree.mkdir(QStringLiteral("f")), 110);
    // The widget dialog names its filter without the pattern part when the details are
    // hidden; the index must be found all the same.
    EXPECT_EQ(FileDialogs::FilterIndex(dialog), 9);
    struct Fall
    {
        const char* filter;
        int index;
    };
    // A name is found with the pattern written once or twice, but not without any pattern: the
    // bare "Portable Network Graphics" gives 0, the same as an empty text.
    const Fall faelle[] = {
        { "Portable Network Graphics (*.png) (*.png)", 5 },
        { "Portable Network Graphics (*.png)", 5 },
        { "Alle Bilddateien (*.*)", 9 },
        { "Icon File (*.ico)", 6 },
        { "Portable Network Graphics", 0 },
        { "", 0 },
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(FileDialogs::FilterIndex(dialog, QLatin1String(fall.filter)), fall.index) << fall.filter;
}

TEST_F(BildFileOpenDialogTest, ChangingTheFilterPreviewsItsPicturesOnly)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("typen"));
    SchreibeBilder(ordner, 2, QSize(8, 8), QStringLiteral("j"), "jpg");
    SchreibeBilder(ordner, 3, QSize(8, 8), QStringLiteral("p"), "png");
    SchreibeBilder(ordner, 1, QSize(8, 8), QStringLiteral("i"), "ico");
    m_tree.write(QStringLiteral("typen/liesmich.txt"), "x");
    CBildFileOpenDialog& dialog = Oeffne(ordner, 110);
    WarteBisFertig(dialog);
    EXPECT_EQ(dialog.Eintraege().size(), 6u);
    struct Fall
    {
        int index;
        size_t anzahl;
    };
    // The counts follow from the files written above, 2 jpg + 3 png + 1 ico = 6. The bmp filter
    // empties the pane, and the step back to filter 9 shows that it fills again afterwards.
    for (const Fall fall : { Fall { 5, 3 }, Fall { 1, 2 }, Fall { 6, 1 }, Fall { 2, 0 }, Fall { 9, 6 } }) {
        SCOPED_TRACE(fall.index);
        // As the dialog reports it: the description without the added pattern part.
        const QString filter = dialog.nameFilters()[fall.index - 1];
        // Cuts from the last " (" on, so a filter ending in "(*.png) (*.png)" is reported with the
        // pattern once.
        emit dialog.filterSelected(filter.left(filter.lastIndexOf(QLatin1String(" ("))));
        WarteBisFertig(dialog);
        EXPECT_EQ(dialog.Eintraege().size(), fall.anzahl);
    }
}

TEST_F(BildFileOpenDialogTest, ClosingWhileASlowDecoderRunsReturnsAtOnce)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("langsam"));
    SchreibeBilder(ordner, 10, QSize(16, 16));
    LangsamerDecoder langsam;
    langsam.ms = 1000;
    CBildFileOpenDialog& dialog = Oeffne(ordner, 110, langsam.decoder());
    dialog.show();
    // Closing has something to interrupt only once a decoder call has begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(*langsam.aufrufe >= 1); }, 10000));
    // Fetched now because the dialog is destroyed before the counter is read. TearDown finds no
    // dialog after this test, so the check has to be made here.
    const auto arbeiter = dialog.VorschauArbeiter();
    QElapsedTimer uhr;
    // The time covers both the reject and the destruction, since it is the destruction that joins
    // the workers.
    uhr.start();
    dialog.reject();
    m_dialog.reset();
    // The decoder under way is asked to stop and ends early: joining the workers does not
    // wait for the rest of its 1-second picture; the bound leaves room for a loaded machine.
    EXPECT_LT(uhr.elapsed(), 500);
    EXPECT_EQ(arbeiter->load(), 0) << "every preview worker is joined when the dialog goes";
    // Ten pictures were waiting. A small number of calls shows that the rest were dropped and not
    // worked through on the way out.
    EXPECT_LE(langsam.aufrufe->load(), 3);
}

TEST_F(BildFileOpenDialogTest, MouseOverAPreviewShowsItsPathAndSize)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("tip"));
    const QStringList pfade = SchreibeBilder(ordner, 2, QSize(64, 48));
    CBildFileOpenDialog& dialog = Oeffne(ordner, 110);
    dialog.Pane()->setFixedHeight(300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    WarteBisFertig(dialog);
    // The popup asks this function for the pointer's place instead of the real mouse. The variable
    // is captured by reference, so it has to be set anew before each Bewege to agree with the
    // point sent to the pane.
    QPoint cursor = dialog.Pane()->mapToGlobal(QPoint(50, 150));
    dialog.InfoFenster().SetCursorQuelle([&cursor] { return cursor; });
    Bewege(dialog.Pane(), QPoint(50, 150));
    ASSERT_TRUE(dialog.InfoFenster().IsShown());
    // 150 / 100 = 1, the second entry. The size in the text is that of the picture file, 64 x 48,
    // not of its preview.
    const CBildFileOpenDialog::Eintrag& eintrag = dialog.Eintraege()[1];
    EXPECT_EQ(dialog.InfoFenster().Text(), eintrag.pfad + QStringLiteral("\nBildgröße: 64 * 48"));
    // Between the boxes the popup stays, shrunk to nothing.
    cursor = dialog.Pane()->mapToGlobal(QPoint(50, 102));
    Bewege(dialog.Pane(), QPoint(50, 102));
    EXPECT_TRUE(dialog.InfoFenster().IsShown());
    EXPECT_TRUE(dialog.InfoFenster().Text().isEmpty());
}

TEST_F(BildFileOpenDialogTest, RecentFoldersKeepEachFolderOnceAndChooseIt)
{
    const QString a = m_tree.mkdir(QStringLiteral("a"));
    const QString b = m_tree.mkdir(QStringLiteral("B"));
    SchreibeBilder(a, 1, QSize(8, 8));
    SchreibeBilder(b, 2, QSize(8, 8));
    CBildFileOpenDialog& dialog = Oeffne(a, 110);
    WarteBisFertig(dialog);
    dialog.WechsleOrdner(b);
    WarteBisFertig(dialog);
    dialog.WechsleOrdner(a);
    WarteBisFertig(dialog);
    QComboBox* combo = Verzeichnisse();
    // Three folders were finished, but the second visit to a adds no further line.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), a);
    EXPECT_EQ(combo->itemText(1), b);
    // Choosing a recent folder changes to it.
    combo->setCurrentIndex(1);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test emits it.
    emit combo->activated(1);
    EXPECT_EQ(dialog.VorschauOrdner(), b);
    // The file dialog itself has to move along with the preview pane, or its list would show
    // another folder than the previews.
    EXPECT_EQ(QDir::cleanPath(dialog.directory().absolutePath()), b);
    WarteBisFertig(dialog);
    EXPECT_EQ(dialog.Eintraege().size(), 2u);
}

TEST_F(BildFileOpenDialogTest, ScreenshotWithPreviews)
{
    const QString ordner = m_tree.mkdir(QStringLiteral("zeigen"));
    SchreibeBilder(ordner, 2, QSize(640, 480), QStringLiteral("quer"));
    SchreibeBilder(ordner, 2, QSize(300, 500), QStringLiteral("hoch"));
    CBildFileOpenDialog& dialog = Oeffne(ordner, 150);
    dialog.resize(820, 520);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    WarteBisFertig(dialog);
    emit dialog.currentChanged(dialog.Eintraege()[1].pfad);
    // Selecting the second entry scrolled the pane to it; this goes back so that the picture
    // starts with the first cell.
    dialog.findChild<QScrollBar*>(ctl(Res::IDC_VORSCHAU_SCROLL))->setValue(0);
    for (const CBildFileOpenDialog::Eintrag& eintrag : dialog.Eintraege())
        EXPECT_FALSE(eintrag.vorschau.isNull());
    // A landscape picture's cell: grey above and below the fitted picture, which keeps its
    // aspect.
    const auto quer = std::find_if(
        dialog.Eintraege().begin(), dialog.Eintraege().end(), [](const CBildFileOpenDialog::Eintrag& e) {
            return QFileInfo(e.pfad).fileName().startsWith(u"quer");
        });
    // Without this check a missing entry would mean reading through the end iterator below.
    ASSERT_NE(quer, dialog.Eintraege().end());
    const QImage zelle = quer->vorschau.toImage();
    // The width is the pane's 150 less 10. A 640 x 480 picture fitted to 140 is at most 105 high,
    // which leaves 30 of the 135 rows to the grey, so the pixel in row 1 belongs to the
    // background.
    EXPECT_EQ(zelle.size(), QSize(140, 135));
    EXPECT_EQ(QColor(zelle.pixel(70, 1)), QColor(128, 128, 128));
    EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("dlg-bild-oeffnen")));
}

} // namespace
