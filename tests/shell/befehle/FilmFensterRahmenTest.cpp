// The film player through the real main window, offscreen: "Filmfenster" (32886) opens it beside
// the main window with its item checked; its "Öffnen ..." (32887), chosen from the window's own
// menu, opens a film the film writer made, remembers it in [Film] OpenDatei and in the recent
// films; "Ende" (32888) closes it and the item loses its check mark.

#include "presentation/PresentationIds.h"
#include "presentation/media/WriteAvi.h"
#include "resources/BefehlsIds.h"
#include "tests/shell/AppFixture.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/frame/DlgStatusBar.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

using namespace Qt::StringLiterals;

namespace {

// Follows one film window from opening to closing, with a film the test has written itself. The
// fixture's two lookups search the live widget tree on each call, so they show whether the window
// exists at that moment. The file dialog is stubbed just before the window's open command is
// triggered. Closing is complete only after the deferred deletions have been delivered; the check
// mark and the INI are read after that.
class FilmFensterRahmenTest : public apptest::AppFixture
{
protected:
    // The stub is removed here and not at the end of the test, because a failed ASSERT leaves the
    // test body early. The runner captures local variables by reference, and they are gone by
    // then.
    void TearDown() override
    {
        FileDialogs::SetRunner({});
        apptest::AppFixture::TearDown();
    }
    // Returns null once the window has been deleted, which the test uses as its proof of closing.
    QDialog* filmFenster() { return m_pApp->Hauptfenster()->findChild<QDialog*>(u"dlg_238"_s); }
    /// The item `nID` of the film window's own menus.
    QAction* fensterAktion(unsigned nID)
    {
        // Compares the ID kept in the data() of the items directly inside the top-level menus;
        // deeper submenus are not searched. The window and its menu bar must exist, as neither is
        // checked for null.
        for (QAction* pMenue : filmFenster()->findChild<QMenuBar*>()->actions())
            if (pMenue->menu())
                for (QAction* a : pMenue->menu()->actions())
                    if (a->data().toUInt() == nID)
                        return a;
        return nullptr;
    }
};

TEST_F(FilmFensterRahmenTest, TheMenuOpensThePlayerWhichOpensAFilm)
{
    const QString film = m_tmp.file(u"filme/film.avi"_s);
    m_tmp.mkdir(u"filme"_s);
    {
        // The first picture goes in with CreateFilm, the second with AddBild, and Close() comes
        // before the player opens the file. The 80 x 60 size chosen here comes back as "80*60" in
        // the status bar.
        CWriteAvi avi;
        avi.Init(nullptr, 25, true);
        avi.SetOptionen(AviOptionen { AviOptionen::MOTION_JPEG, 80 });
        QImage bild(80, 60, QImage::Format_RGB32);
        bild.fill(Qt::darkCyan);
        ASSERT_TRUE(avi.CreateFilm(film, bild, 1000, false));
        bild.fill(Qt::darkYellow);
        ASSERT_TRUE(avi.AddBild(bild, 1000, true));
        avi.Close();
    }
    CMainFrame* pFrame = starteFenster();
    ASSERT_NE(pFrame, nullptr);
    QAction* pFilmFenster = aktion(Res::ID_FILMFENSTER);
    ASSERT_NE(pFilmFenster, nullptr);
    ASSERT_TRUE(pFilmFenster->isEnabled());
    EXPECT_FALSE(pFilmFenster->isChecked());

    pFilmFenster->trigger();
    QApplication::processEvents();
    QDialog* pFenster = filmFenster();
    ASSERT_NE(pFenster, nullptr);
    EXPECT_TRUE(pFenster->isVisible());
    EXPECT_EQ(pFenster->windowTitle(), u"Filmanzeige"_s);
    EXPECT_TRUE(aktion(Res::ID_FILMFENSTER)->isChecked()) << "checked while the window exists";

    QStringList filter;
    // Records the filters of each request before answering with the film. One entry in the list
    // afterwards proves that the command asked exactly once.
    FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
        filter.append(anfrage.filter.join(u'|'));
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = film;
        return e;
    });
    QAction* pOeffnen = fensterAktion(Res::ID_FILM_OEFFNEN);
    ASSERT_NE(pOeffnen, nullptr);
    EXPECT_EQ(pOeffnen->text(), u"Öffnen ..."_s);
    pOeffnen->trigger();
    QApplication::processEvents();
    ASSERT_EQ(filter.size(), 1);
    EXPECT_TRUE(filter[0].contains(u"AVI-Dateien (*.avi)"_s)) << filter[0].toStdString();
    EXPECT_EQ(pFenster->windowTitle(), u"Filmanzeige  (film.avi)"_s);
    auto* pStatus = pFenster->findChild<CDlgStatusBar*>();
    ASSERT_NE(pStatus, nullptr);
    EXPECT_EQ(pStatus->GetPaneText(2), u"51 Bilder"_s);
    EXPECT_EQ(pStatus->GetPaneText(5), u"80*60"_s);

    fensterAktion(Res::ID_FILM_ENDE)->trigger();
    QApplication::processEvents();
    // Needed before the lookup: a window released with deleteLater() would otherwise still be
    // found under the main window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(filmFenster(), nullptr);
    EXPECT_FALSE(aktion(Res::ID_FILMFENSTER)->isChecked());
    // The test has not ended the program at this point, so both entries must be readable as soon
    // as the window is closed.
    EXPECT_EQ(iniWert(u"Film"_s, u"OpenDatei"_s), film);
    EXPECT_EQ(iniWert(u"FilmMRU"_s, u"File1"_s), film);
}

} // namespace
