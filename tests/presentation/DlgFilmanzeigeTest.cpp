// The film player offscreen on films of the program's film writer and of the ffmpeg command line:
// the panes and title of an opened film, stepping, the display factors and zoom, playback on a
// hand-driven clock, saving every frame (names, start frame, Esc, the overwrite question, an
// unwritable folder), dropped files and the recent films.

#include "presentation/DlgFilmanzeige.h"
#include "core/ini/MyRecentFileList.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/PresentationAnschluss.h"
#include "presentation/PresentationIds.h"
#include "presentation/media/WriteAvi.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "tests/presentation/media/TonProbe.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/frame/DlgStatusBar.h"
#include "ui/frame/DlgToolBar.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QColor FilmAnzeigeFarbe(int i)
{
    return QColor::fromHsv((i * 36) % 360, 200, 60 + (i % 3) * 80);
}

class DlgFilmanzeigeTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        m_ini = std::make_unique<PrivateProfile>(m_tmp.file(u"Korvinax.ini"_s));
        m_pFenster = std::make_unique<CDlgFilmanzeige>(nullptr, m_ini.get());
        m_pFenster->SetUhr([this] { return m_nUhr; });
        ASSERT_TRUE(m_pFenster->CreateModeless(nullptr));
        m_pFenster->GetWindow()->show();
    }
    void TearDown() override
    {
        m_pFenster.reset();
        FileDialogs::SetRunner({});
        CoreServicesFixture::TearDown();
    }

    /// Ten pictures of 1000 ms in distinct colours at 25 per second, uncompressed.
    QString ZehnBilder()
    {
        const QString pfad = m_tmp.file(u"film.avi"_s);
        CWriteAvi avi;
        avi.Init(nullptr, 25, true);
        avi.SetOptionen(AviOptionen());
        auto flaeche = [](int i) {
            QImage b(64, 48, QImage::Format_RGB32);
            b.fill(FilmAnzeigeFarbe(i));
            return b;
        };
        bool bOk = avi.CreateFilm(pfad, flaeche(0), 1000, false);
        for (int i = 1; bOk && i < 10; ++i)
            bOk = avi.AddBild(flaeche(i), 1000, i == 9);
        avi.Close();
        EXPECT_TRUE(bOk);
        return pfad;
    }

    /// A film of `nFrames` frames of `groesse` made by ffmpeg (Motion JPEG in AVI).
    QString FfmpegFilm(const QString& name, QSize groesse, int nFrames)
    {
        const QString pfad = m_tmp.file(name);
        tonprobe::Ffmpeg({ "-f", "lavfi", "-i",
            u"testsrc2=size=%1x%2:rate=25"_s.arg(groesse.width()).arg(groesse.height()), "-frames:v",
            QString::number(nFrames), "-c:v", "mjpeg", pfad });
        return pfad;
    }

    QString Pane(unsigned nIndikator) const
    {
        const int n = int(m_pFenster->Indicators().indexOf(nIndikator));
        return n < 0 ? QString() : m_pFenster->GetStatusBar()->GetPaneText(n);
    }

    void NameWaehlen(const QString& pfad)
    {
        FileDialogs::SetRunner([pfad](const FileDialogAnfrage&) {
            FileDialogErgebnis e;
            e.bOk = true;
            e.strPfad = pfad;
            return e;
        });
    }

    TempTree m_tmp;
    RecordingFeedback m_feedback;
    std::unique_ptr<PrivateProfile> m_ini;
    std::unique_ptr<CDlgFilmanzeige> m_pFenster;
    qint64 m_nUhr = 0;
};

// An opened writer film: panes, title, every picture for its frames, stepping across a picture's
// border and to the last frame.
TEST_F(DlgFilmanzeigeTest, OpenedFilmShowsItsPanesAndSteps)
{
    const QString pfad = ZehnBilder();
    EXPECT_EQ(m_pFenster->GetWindow()->windowTitle(), u"Filmanzeige"_s);
    ASSERT_EQ(m_pFenster->OpenFilm(pfad, false), pfad);
    EXPECT_EQ(Pane(Res::IDS_FILM_BILDANZAHL), u"251 Bilder"_s);
    EXPECT_EQ(Pane(Res::IDS_FILM_LAUFZEIT), u"10,04 Sek"_s);
    EXPECT_EQ(Pane(Res::IDS_FILM_GROESSE), u"64*48"_s);
    EXPECT_EQ(Pane(Res::IDS_FILM_BILDNUMMER), u"Bild 1"_s);
    EXPECT_EQ(m_pFenster->GetWindow()->windowTitle(), u"Filmanzeige  (film.avi)"_s);
    const QSlider* pPosition = m_pFenster->GetWindow()->findChild<QSlider*>(u"ctl_2612"_s);
    ASSERT_TRUE(pPosition);
    EXPECT_EQ(pPosition->minimum(), 1);
    EXPECT_EQ(pPosition->maximum(), 251);
    EXPECT_EQ(pPosition->tickInterval(), 25);

    const auto mitte = [&] {
        const QImage& b = m_pFenster->Bild();
        return b.pixelColor(b.width() / 2, b.height() / 2).rgb();
    };
    for (int i : { 0, 24, 25, 124, 200, 249, 250, 3 }) {
        m_pFenster->OnCmdMsg(Res::ID_BILD_LETZTES_FRAME);
        m_pFenster->OnCmdMsg(Res::ID_BILD_ERSTES_FRAME);
        for (int k = 0; k < i; ++k)
            ASSERT_TRUE(m_pFenster->OnCmdMsg(Res::ID_BILD_NAECHSTES_FRAME));
        EXPECT_EQ(m_pFenster->Frame(), i);
        EXPECT_EQ(mitte(), FilmAnzeigeFarbe(std::min(i / 25, 9)).rgb()) << "frame " << i;
    }
    // The fifth picture's last frame, then the next: the sixth picture.
    m_pFenster->OnCmdMsg(Res::ID_BILD_ERSTES_FRAME);
    for (int k = 0; k < 124; ++k)
        m_pFenster->OnCmdMsg(Res::ID_BILD_NAECHSTES_FRAME);
    EXPECT_EQ(mitte(), FilmAnzeigeFarbe(4).rgb());
    m_pFenster->OnCmdMsg(Res::ID_BILD_NAECHSTES_FRAME);
    EXPECT_EQ(mitte(), FilmAnzeigeFarbe(5).rgb());
    EXPECT_EQ(Pane(Res::IDS_FILM_BILDNUMMER), u"Bild 126"_s);
    EXPECT_EQ(pPosition->value(), 126);
    m_pFenster->OnCmdMsg(Res::ID_BILD_LETZTES_FRAME);
    EXPECT_EQ(m_pFenster->Frame(), 250);
    EXPECT_EQ(mitte(), FilmAnzeigeFarbe(9).rgb());
    EXPECT_EQ(Pane(Res::IDS_FILM_BILDNUMMER), u"Bild 251"_s);
    m_pFenster->OnCmdMsg(Res::ID_BILD_VORHERIGES_FRAME);
    EXPECT_EQ(m_pFenster->Frame(), 249);
    SaveScreenshot(*m_pFenster->GetWindow(), u"Filmanzeige"_s);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// Widescreen and TV factors on a 720 × 576 film, a fixed zoom that sizes the video area, and a
// resize that returns to fitting.
TEST_F(DlgFilmanzeigeTest, DisplayFactorsAndZoom)
{
    const QString pfad = FfmpegFilm(u"pal.avi"_s, QSize(720, 576), 5);
    ASSERT_FALSE(m_pFenster->OpenFilm(pfad, false).isEmpty());
    EXPECT_EQ(Pane(Res::IDS_FILM_GROESSE), u"720*576"_s);
    m_pFenster->OnCmdMsg(Res::ID_FILM_BREITWAND);
    EXPECT_EQ(Pane(Res::IDS_FILM_GROESSE), u"720*405"_s);
    m_pFenster->OnCmdMsg(Res::ID_FILM_BREITWAND);
    EXPECT_EQ(Pane(Res::IDS_FILM_GROESSE), u"720*576"_s);
    m_pFenster->OnCmdMsg(Res::ID_FILM_TV);
    EXPECT_EQ(Pane(Res::IDS_FILM_GROESSE), u"768*576"_s);
    m_pFenster->OnCmdMsg(Res::ID_FILM_TV);

    struct Fall
    {
        unsigned nID;
        QSize flaeche;
        QString pane;
    };
    const Fall faelle[] = {
        { Res::ID_FILM_ZOOM_2_1, { 1440, 1152 }, u"2:1"_s },
        { Res::ID_FILM_ZOOM_1_1, { 720, 576 }, u"1:1"_s },
        { Res::ID_FILM_ZOOM_1_2, { 360, 288 }, u"1:2"_s },
    };
    for (const Fall& f : faelle) {
        m_pFenster->OnCmdMsg(f.nID);
        QApplication::processEvents();
        EXPECT_EQ(m_pFenster->Videoflaeche().size(), f.flaeche) << f.nID;
        EXPECT_EQ(Pane(Res::IDS_FILM_ZOOM), f.pane);
    }
    // Hiding or showing a bar or the control panel keeps the fixed scale: the window follows.
    for (unsigned nID : { unsigned(Res::ID_VIEW_TOOLBAR), unsigned(Res::ID_VIEW_STATUS_BAR),
             unsigned(Res::ID_FILM_STEUERELEMENTE), unsigned(Res::ID_FILM_STEUERELEMENTE) }) {
        ASSERT_TRUE(m_pFenster->OnCmdMsg(nID));
        QApplication::processEvents();
        EXPECT_EQ(m_pFenster->Videoflaeche().size(), QSize(360, 288)) << nID;
        EXPECT_EQ(m_pFenster->ZoomModus(), CDlgFilmanzeige::ZOOM_1_2) << nID;
    }
    m_pFenster->GetWindow()->resize(500, 500);
    QApplication::processEvents();
    EXPECT_EQ(m_pFenster->ZoomModus(), CDlgFilmanzeige::ZOOM_FIT);
    EXPECT_TRUE(Pane(Res::IDS_FILM_ZOOM).contains(u','));
    EXPECT_GE(m_pFenster->GetWindow()->minimumWidth(), 320);
}

// Playback on the hand-driven clock: frames at their times, twice as fast at speed 100, the film
// starting again after its last frame; the volume puts the speed back; 32899 resets both.
TEST_F(DlgFilmanzeigeTest, PlaybackRepeatsAndSlidersReset)
{
    ASSERT_FALSE(m_pFenster->OpenFilm(ZehnBilder(), false).isEmpty());
    ASSERT_TRUE(m_pFenster->OnCmdMsg(Res::ID_FILM_START));
    EXPECT_TRUE(m_pFenster->IstAmSpielen());
    m_nUhr = 1000;
    m_pFenster->Takt();
    EXPECT_EQ(m_pFenster->Frame(), 25);
    // The picture comes from the worker that decodes ahead, once it has the frame due.
    QTRY_COMPARE_WITH_TIMEOUT(m_pFenster->BildFrame(), 25, 10000);
    {
        const QImage& b = m_pFenster->Bild();
        EXPECT_EQ(b.pixelColor(b.width() / 2, b.height() / 2).rgb(), FilmAnzeigeFarbe(1).rgb());
    }
    m_nUhr = 10000;
    m_pFenster->Takt();
    EXPECT_EQ(m_pFenster->Frame(), 250);
    m_nUhr = 10040;
    m_pFenster->Takt();
    EXPECT_EQ(m_pFenster->Frame(), 0) << "the film starts again";
    QTRY_COMPARE_WITH_TIMEOUT(m_pFenster->BildFrame(), 0, 10000);
    m_nUhr = 10080;
    m_pFenster->Takt();
    EXPECT_EQ(m_pFenster->Frame(), 1);

    QSlider* pGeschw = m_pFenster->GetWindow()->findChild<QSlider*>(u"ctl_2619"_s);
    QSlider* pLaut = m_pFenster->GetWindow()->findChild<QSlider*>(u"ctl_2617"_s);
    ASSERT_TRUE(pGeschw && pLaut);
    // As the user drags them: the slider's move action, reported queued.
    const auto ziehe = [](QSlider* pSlider, int nWert) {
        pSlider->setSliderPosition(nWert);
        QApplication::processEvents();
    };
    ziehe(pGeschw, 100);
    m_nUhr += 1000;
    m_pFenster->Takt();
    EXPECT_EQ(m_pFenster->Frame(), 51) << "speed 100 plays twice as fast";
    ziehe(pGeschw, 80);
    EXPECT_EQ(m_pFenster->Geschwindigkeit(), 80);
    ziehe(pLaut, 70);
    EXPECT_EQ(m_pFenster->Geschwindigkeit(), 50) << "the volume puts the speed back";
    EXPECT_EQ(m_pFenster->Lautstaerke(), 70);
    ziehe(pLaut, 20);
    ziehe(pGeschw, 10);
    m_pFenster->OnCmdMsg(Res::ID_FILM_ZURUECKSETZEN);
    EXPECT_EQ(m_pFenster->Geschwindigkeit(), 50);
    EXPECT_EQ(m_pFenster->Lautstaerke(), 50);
    ASSERT_TRUE(m_pFenster->OnCmdMsg(Res::ID_FILM_STOP));
    EXPECT_FALSE(m_pFenster->IstAmSpielen());
}

// Saving every frame from the current one: the names, Esc, the question for existing names and
// an unwritable folder.
TEST_F(DlgFilmanzeigeTest, SavingAllFrames)
{
    ASSERT_FALSE(m_pFenster->OpenFilm(FfmpegFilm(u"drei.avi"_s, QSize(32, 24), 3), false).isEmpty());
    ASSERT_EQ(m_pFenster->Frames(), 3);
    const auto namen = [](const QString& ordner) {
        return QDir(ordner).entryList({ u"*.jpg"_s }, QDir::Files, QDir::Name);
    };
    struct Fall
    {
        QString ordner;
        int nVon;
        bool bAbbruch;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        { u"alle"_s, 0, false, { u"clip[000001].jpg"_s, u"clip[000002].jpg"_s, u"clip[000003].jpg"_s } },
        { u"ab2"_s, 1, false, { u"clip[000002].jpg"_s, u"clip[000003].jpg"_s } },
        { u"esc"_s, 0, true, { u"clip[000001].jpg"_s } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ordner.toStdString());
        const QString ordner = m_tmp.mkdir(f.ordner);
        NameWaehlen(ordner + u"/clip.jpg"_s);
        m_pFenster->OnCmdMsg(Res::ID_BILD_ERSTES_FRAME);
        for (int i = 0; i < f.nVon; ++i)
            m_pFenster->OnCmdMsg(Res::ID_BILD_NAECHSTES_FRAME);
        m_feedback.abbruch = f.bAbbruch;
        ASSERT_TRUE(m_pFenster->OnCmdMsg(Res::ID_FRAMES_SPEICHERN));
        EXPECT_EQ(namen(ordner), f.erwartet);
        EXPECT_EQ(m_pFenster->Frame(), f.nVon) << "the position stays";
    }
    m_feedback.abbruch = false;
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    // Names that exist are asked about once; No saves nothing.
    const QString alle = m_tmp.file(u"alle"_s);
    QFile::remove(alle + u"/clip[000003].jpg"_s);
    const QByteArray vorher = TempTree::read(alle + u"/clip[000001].jpg"_s);
    m_feedback.answer = CRueckmeldung::IDNO;
    NameWaehlen(alle + u"/clip.jpg"_s);
    m_pFenster->OnCmdMsg(Res::ID_BILD_ERSTES_FRAME);
    m_pFenster->OnCmdMsg(Res::ID_FRAMES_SPEICHERN);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_TRUE(m_feedback.shown[0].second.contains(u"clip[000001].jpg"_s));
    EXPECT_FALSE(QFileInfo::exists(alle + u"/clip[000003].jpg"_s));
    EXPECT_EQ(TempTree::read(alle + u"/clip[000001].jpg"_s), vorher);

    // A folder that cannot be written: one line per frame in the error list.
    m_feedback.shown.clear();
    NameWaehlen(m_tmp.file(u"fehlt/clip.jpg"_s));
    m_pFenster->OnCmdMsg(Res::ID_FRAMES_SPEICHERN);
    ASSERT_EQ(m_feedback.meldungen.size(), 2);
    const QString liste = m_feedback.meldungen.last();
    EXPECT_TRUE(liste.startsWith(u"Liste:"_s));
    EXPECT_EQ(liste.count(u"kann nicht gespeichert werden. Ursache:"_s), 3);
    EXPECT_TRUE(liste.contains(u"Bild \"clip[000002].jpg\" kann nicht gespeichert werden. Ursache: "_s));
}

// "Aktuelles Bild speichern ...": the shown frame at the display size, the name kept in [Film]
// SaveDatei; a name that cannot be written gives box 199 with the reason.
TEST_F(DlgFilmanzeigeTest, SavingTheCurrentFrame)
{
    ASSERT_FALSE(m_pFenster->OpenFilm(ZehnBilder(), false).isEmpty());
    for (int i = 0; i < 30; ++i)
        m_pFenster->OnCmdMsg(Res::ID_BILD_NAECHSTES_FRAME);
    const QString ziel = m_tmp.file(u"bild.png"_s);
    NameWaehlen(ziel);
    m_pFenster->OnCmdMsg(Res::ID_FRAME_SPEICHERN);
    QImage gespeichert(ziel);
    ASSERT_FALSE(gespeichert.isNull());
    EXPECT_EQ(gespeichert.size(), QSize(64, 48));
    EXPECT_EQ(gespeichert.pixelColor(32, 24).rgb(), FilmAnzeigeFarbe(1).rgb());
    EXPECT_EQ(m_ini->GetString(u"Film"_s, u"SaveDatei"_s), ziel);

    m_pFenster->OnCmdMsg(Res::ID_FILM_BREITWAND);
    m_pFenster->OnCmdMsg(Res::ID_FRAME_SPEICHERN);
    EXPECT_EQ(QImage(ziel).size(), QSize(64, 33)) << "widescreen: the display size";
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    NameWaehlen(m_tmp.file(u"fehlt/bild.png"_s));
    m_pFenster->OnCmdMsg(Res::ID_FRAME_SPEICHERN);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_FEHLER);
    EXPECT_TRUE(m_feedback.shown[0].second.startsWith(u"Fehler beim Speichern des Bildes\n"_s))
        << m_feedback.shown[0].second.toStdString();
}

// The frame commands the film window shares with the picture window show the film window's own
// prompts and tips; the string table keeps the picture window's.
TEST_F(DlgFilmanzeigeTest, SharedFrameCommandsShowTheFilmWindowsTexts)
{
    struct Fall
    {
        unsigned nID;
        QString prompt;
        QString tip;
    };
    const Fall faelle[] = {
        { Res::ID_BILD_ERSTES_FRAME, u"Erstes Bild anzeigen"_s, u"erstes Bild"_s },
        { Res::ID_BILD_VORHERIGES_FRAME, u"Vorhergehendes Bild anzeigen"_s, u"vorhergehendes Bild"_s },
        { Res::ID_BILD_NAECHSTES_FRAME, u"nächstes Bild anzeigen"_s, u"nächstes Bild"_s },
        { Res::ID_BILD_LETZTES_FRAME, u"Letztes Bild anzeigen"_s, u"letztes Bild"_s },
        { Res::ID_FRAME_SPEICHERN, u"Bild speichern"_s, u"Das aktuelle Bild in eine Datei speichern"_s },
        { Res::ID_FRAMES_SPEICHERN, u"alle Bilder speichern"_s,
            u"Alle Einzelbilder in einzelne Dateien speichern"_s },
    };
    CDlgToolBar* pBar = m_pFenster->GetToolBar();
    ASSERT_TRUE(pBar);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nID);
        QAction* pAction = pBar->ActionFor(f.nID);
        ASSERT_TRUE(pAction);
        EXPECT_EQ(pAction->toolTip(), f.tip);
        m_pFenster->SetMessageString(f.nID);
        EXPECT_EQ(m_pFenster->GetStatusBar()->GetPaneText(0), f.prompt);
    }
    EXPECT_EQ(StringTable::load(int(Res::ID_BILD_NAECHSTES_FRAME)),
        u"nächstes Bild anzeigen\nnächstes Bild anzeigen"_s)
        << "the picture window keeps its own text";
}

// Dropped files and the recent films.
TEST_F(DlgFilmanzeigeTest, DropsAndRecentFilms)
{
    const QString film = ZehnBilder();
    m_pFenster->DateienAbgelegt({ film, film });
    m_pFenster->DateienAbgelegt({ m_tmp.write(u"film.mov"_s, "x") });
    ASSERT_EQ(m_feedback.shown.size(), 2);
    EXPECT_EQ(m_feedback.shown[0].second, u"Es ist nur eine Datei erlaubt !"_s);
    EXPECT_EQ(m_feedback.shown[1].second, u"Dieses Dateiformat wird nicht unterstützt."_s);
    EXPECT_FALSE(m_pFenster->IstGeladen());
    // A film that does not open: the reader's text in an error box, nothing loaded.
    m_pFenster->DateienAbgelegt({ m_tmp.write(u"kaputt.mpg"_s, "Dies ist kein Film.\n") });
    ASSERT_EQ(m_feedback.shown.size(), 3);
    EXPECT_EQ(m_feedback.shown[2].first, CRueckmeldung::ART_FEHLER);
    EXPECT_TRUE(m_feedback.shown[2].second.contains(u"kaputt.mpg"_s))
        << m_feedback.shown[2].second.toStdString();
    EXPECT_FALSE(m_pFenster->IstGeladen());
    const QString gross = m_tmp.file(u"GROSS.AVI"_s);
    ASSERT_TRUE(QFile::copy(film, gross));
    m_pFenster->DateienAbgelegt({ gross });
    EXPECT_TRUE(m_pFenster->IstGeladen());

    CMyRecentFileList& zuletzt = m_pFenster->Zuletzt();
    for (int i = 0; i < 10; ++i)
        zuletzt.Add(m_tmp.file(u"f%1.avi"_s.arg(i)));
    int nEintraege = 0;
    for (int i = 0; i < zuletzt.GetSize(); ++i)
        nEintraege += !zuletzt[i].isEmpty();
    EXPECT_EQ(nEintraege, 8);
    // The menu "Datei" lists them with their full paths after its own items, each time anew.
    QMenu* pDatei = m_pFenster->GetMenuBar()->actions().first()->menu();
    ASSERT_NE(pDatei, nullptr);
    const auto eintraege = [&] {
        emit pDatei->aboutToShow();
        QStringList r;
        for (QAction* a : pDatei->actions())
            if (a->data().toUInt() >= CDlgFilmanzeige::kMruErster)
                r.append(a->text());
        return r;
    };
    QStringList liste = eintraege();
    ASSERT_EQ(liste.size(), 8);
    EXPECT_EQ(liste.first(), m_tmp.file(u"f9.avi"_s));
    // "f9.avi" does not exist: choosing it removes it.
    ASSERT_EQ(zuletzt[0], m_tmp.file(u"f9.avi"_s));
    m_pFenster->OnCmdMsg(CDlgFilmanzeige::kMruErster);
    EXPECT_NE(zuletzt[0], m_tmp.file(u"f9.avi"_s));
    liste = eintraege();
    EXPECT_EQ(liste.size(), 7);
    EXPECT_FALSE(liste.contains(m_tmp.file(u"f9.avi"_s)));
    // The list is kept in the INI file.
    m_pFenster->DestroyWindow();
    EXPECT_EQ(m_ini->GetString(u"FilmMRU"_s, u"File1"_s), m_tmp.file(u"f8.avi"_s));
}

// The call film making uses: the window is made when needed, an existing film opens and plays, a
// path that is no file changes nothing.
TEST_F(DlgFilmanzeigeTest, FilmMakingOpensAndPlaysItsFilm)
{
    const QString film = ZehnBilder();
    CPresentationBefehle befehle;
    befehle.FilmAnzeigen(m_tmp.file(u"fehlt.avi"_s));
    EXPECT_FALSE(befehle.FilmAnzeige().IstGeladen());
    ASSERT_NE(befehle.FilmAnzeige().GetWindow(), nullptr);
    befehle.FilmAnzeigen(film);
    EXPECT_TRUE(befehle.FilmAnzeige().IstGeladen());
    EXPECT_TRUE(befehle.FilmAnzeige().IstAmSpielen());
    EXPECT_EQ(befehle.FilmAnzeige().GetWindow()->windowTitle(), u"Filmanzeige  (film.avi)"_s);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    befehle.FilmAnzeige().DestroyWindow();
}

} // namespace
