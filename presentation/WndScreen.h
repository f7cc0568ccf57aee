#pragma once
// CWndScreen: the full-screen window. It shows one picture of the shown list at a time on a
// whole monitor, without frame or cursor, with its caption, number and short-version marker
// (CVollbildBild renders the screen picture off screen; a paint only blits it). Keys and mouse
// page through the shown list through the main window's navigation, so the list's marker and
// the main window's panes follow it; the mouse wheel pans a picture larger than the screen.
//
// As a slide show ([DIASHOW]) a timer of `Zeit` ms moves to the next picture (or a random one)
// and, with `EndeLetztesBild`, closes the window one period after the last picture; without it
// the show starts again at the first. Space pauses an automatic show (a pause sign in the bottom
// right corner, painted with the screen picture); a manual one (`Manuell`) pages by keys and
// buttons like the plain window. The timers come from the Anschluss's clock (DiaTakt.h).
// Started from a command file (CreateFensterStandard, in WndScreenStandard.cpp) the window
// reads the show's own settings file beside the program INI, never instead of it; its
// screen-saver mode comes from that file too.
//
// Transitions: a show's change (or a wheel pan) with transitions allowed computes the frames
// from the old screen picture to the new one on the long-operation pump; keys pressed meanwhile
// act once it has returned (Esc closes, Space pauses). The next paint plays the frames once
// through the window's CUeberblendungPlayer (the window is its IFrameZiel); later paints show
// the screen picture.
//
// Object name "MAIN_KORVINAX_VOLLBILD". At most one exists: opening another closes the first.
// The caller makes it with `new`; it deletes itself when it closes (also when CreateFenster
// fails). A frameless top-level widget that stays on top, placed with setGeometry on the
// monitor of [VOLLBILD] MONITOR (trimmed by CUSTOMDIMENSION), not shown full screen by the
// window manager, which would ignore the trimmed size.
//
// Keys reach this window only, while it has the focus; other programs keep theirs. The
// picture's own sound starts when the shown picture changes, or when the show's timer shows the
// same picture again (one picture, or random order), never at a paint. A double click pages
// once, by its first press.
//
// Memory: a picture's full bitmap that the window loaded is freed when the window moves on to
// another picture or closes; one the record held before stays. In sequential order the next
// picture is decoded ahead on a worker (CVorausLader) and taken by its record at the change; a
// change elsewhere or the close drops it.
//
// While it is open a screen-saver guard (ScreenSaverUtil.h) keeps the desktop's saver off or
// lets the saver end the window, after [Allgemein] ScreenSaver.
//
// What it needs of the main window, the zoom bar and the sound player comes through
// `Anschluss`; every function is optional. GUI thread only.

#include "presentation/DiaTakt.h"
#include "presentation/FrameZiel.h"
#include "presentation/UeberblendungUmgebung.h"
#include "presentation/VollbildBild.h"
#include "ui/frame/ZoomInfo.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

class CBild;
class CBildArray;
class CScreenSaverUtil;
class CUeberblendung;
class CUeberblendungPlayer;
class CVorausLader;
class PrivateProfile;

class CWndScreen : public QWidget, public IFrameZiel
{
    Q_OBJECT

public:
    /// The window's object name (the class name another window is found by).
    static constexpr const char* kObjektName = "MAIN_KORVINAX_VOLLBILD";

    /// What the window asks of the main window, the zoom bar and the sound player.
    struct Anschluss
    {
        /// The main window's navigation (CMainFrame::NavigiereBild): 0 first, 1 previous,
        /// 2 next (the last again at the end), 3 last, 4 random; moves the list's marker.
        /// Missing: the window stays on its picture.
        std::function<CBild*(int)> navigiereBild;
        /// The zoom bar's zoom (CMyDialogBarZoom::GetZoomInfo); missing: own size at most
        /// the screen.
        std::function<void(ZOOM_INFO&)> zoomInfo;
        /// The shown list, for the picture number; null: no number.
        const CBildArray* pBilder = nullptr;
        /// Sends a view hint to every view (14 after the short-version mark changed).
        std::function<void(int)> hinweis;
        /// The window closed showing `pBild`: the views show it (the picture view's mode as
        /// hint, this window as sender, so it does not open the window again).
        std::function<void(CBild*)> geschlossen;
        /// Minimises the main window without activating it (true) or restores it (false),
        /// for [VOLLBILD] ShowAsIcon.
        std::function<void(bool)> hauptfensterMinimieren;
        /// Clears the application's Esc and Space flags of its key polls.
        std::function<void()> tastenFlagsLoeschen;
        /// The audio file of the picture file at the path; missing: CUtilAudio::GetAudioFile.
        std::function<QString(const QString&)> audioDatei;
        /// Plays the picture's sound file from its beginning (the sound player).
        std::function<void(const QString&)> bildSoundSpielen;
        /// Stops the picture's sound.
        std::function<void()> bildSoundStoppen;
        /// The settings the window reads when it opens; null: the program INI.
        PrivateProfile* pIni = nullptr;
        /// The document's first marked picture (a show started there); missing or null: the
        /// show starts at the first picture.
        std::function<CBild*()> erstesMarkiertesBild;
        /// Plays the slide show's music ([DIASHOW] MitSound 1): the files in turn, in random
        /// rounds with `bZufall` ([Sound] RandomSound); the player keeps its own copy.
        std::function<void(const QStringList& dateien, bool bZufall)> musikSpielen;
        /// True while the picture's sound still plays (a slide show with picture sounds holds
        /// the picture until it ends); missing: never.
        std::function<bool()> bildSoundLaeuft;
        /// The slide show's clock; empty: QTimers.
        DiaTimerFabrik neuerTimer;
        /// Seed of the window's random generator (the order of the transitions); missing: one
        /// drawn from the system when the window is made.
        std::optional<quint32> nZufallsSaat;
        /// The surroundings of the window's transition engine, asked once when the first
        /// transition is computed: the shell gives UeberblendungUmgebung::FuerGuiThread with
        /// the application's Esc and Space polls for `fenster` and a waiter that serves events
        /// through the running long-operation pump. Missing: UeberblendungUmgebung::System()
        /// (no key watching).
        std::function<UeberblendungUmgebung(QWidget* fenster)> ueberblendungUmgebung;
        /// The processor clock in MHz that the application measured at start-up (a show from a
        /// command file leaves out the transitions below [DIASHOW] MinMhzDiaShow); missing:
        /// CUtilUmgebung::GetProcessorMHz.
        std::function<unsigned()> prozessorMHz;
        /// Tells an outside starter that the first picture of a show from a command file is on
        /// screen; missing: sets the named event "EventKorvinaxReadyForDiaShow" (NamedEvent).
        std::function<void()> bereitMelden;
        /// A slide show closed (after `geschlossen`): the shell ends the program when its
        /// command line asked for that (CLOSE=1).
        std::function<void()> diaShowBeendet;
    };

    explicit CWndScreen(Anschluss anschluss);
    ~CWndScreen() override;

    /// Opens the window on `pBild` for a plain full screen (`bDiaShow` false) or as a slide
    /// show from the settings (`bDiaShow` true; `nStart` 1 starts at the first picture, or at
    /// a random one with [DIASHOW] Random, 2 at the first marked one in list order): closes
    /// another full-screen window first, reads the settings, places and shows the window,
    /// renders the first screen picture and starts the show's timer unless it is manual.
    /// False when the window could not be placed (no screen); the object then deletes itself
    /// later.
    bool CreateFenster(bool bDiaShow, int nStart, CBild* pBild);

    /// The open full-screen window, or null.
    static CWndScreen* Aktives();

    /// The rectangle of the monitor named `strMonitor` (matched without case), of the
    /// primary monitor for an empty name or a name no monitor has, over
    /// CUtilUmgebung::GetMonitorList. Without a primary monitor: the system's whole screen
    /// and false.
    static bool GetMonitorRect(const QString& strMonitor, QRect& rect);
    /// Where the window goes: GetMonitorRect for [VOLLBILD] MONITOR, its right and bottom
    /// edges cut to SCREENBREITE and SCREENHOEHE with CUSTOMDIMENSION and raised to at least
    /// 50.
    static QRect FensterRect(PrivateProfile* ini);

    /// The picture shown now.
    CBild* GetBild() const { return m_pBild; }
    /// The rendered screen picture (the client's size).
    const QImage& ScreenBitmap() const { return m_screenBitmap; }
    /// The picture's rectangle before panning, and the pan offsets.
    QRect BildRect() const { return m_rectBild; }
    QPoint Offset() const { return QPoint(m_nOffsetX, m_nOffsetY); }
    bool IsCursorSichtbar() const { return m_bCursorSichtbar; }
    /// True for a slide show with [DIASHOW] MitSound 2 or a plain full screen with [VOLLBILD]
    /// BILDAUDIO: pictures
    /// play their own sound.
    bool IsBildAudio() const;

    /// The slide show's settings as read when it opened.
    int Zeit() const { return m_nZeit; }
    bool IsManuell() const { return m_bManuell; }
    /// The picture timer runs (an automatic show that is neither paused nor ending).
    bool IsTimerLaeuft() const { return m_bTimerLaeuft; }
    /// The pause sign is shown.
    bool IsPause() const { return m_bPauseZeichen; }
    /// The transitions the show may use ([DIASHOW] NoUeberblendung left out), table order.
    const QList<int>& Ueberblendungen() const { return m_arrUeberblendungen; }
    /// The music files of a show with MitSound 1 (the used folders of [Sound]).
    const QStringList& Musik() const { return m_arrMusik; }
    /// The next transition: every allowed id once in random order before any comes again
    /// (the window's own generator). 0 without allowed transitions.
    int NextUeberblendung();
    /// Where the pause sign lies: the client's bottom right corner.
    QRect PauseRect() const;

    /// Renders the screen picture of the current picture (nothing without one).
    void BerechneBitmaps();
    /// Both pan offsets 0, the whole window painted again.
    void Neuzeichnen();

    /// Shows one frame of a transition at once (the player calls it; a repaint, not a
    /// coalesced update). The frame stays the window's picture until the transition ends.
    void ZeigeFrame(const QImage& frame) override;
    /// Frames of the last transition computed (old picture, effect frames, new picture); 0
    /// when the last rendering computed none.
    int UebergangFrames() const { return m_nUebergangFrames; }
    /// A transition waits for the next paint or plays now.
    bool IsUebergangAktiv() const;
    /// The next picture of a sequential show is loading (or loaded) ahead on a worker; it
    /// counts as a full bitmap the window holds.
    bool IsVorausGeladen() const;
    /// The picture loaded ahead has come back from the worker (tests).
    bool IsVorausFertig() const;
    /// What a show started from a command file takes of the program's command line (its
    /// record of the show keys). CreateFensterStandard uses part of it up.
    struct KommandoShow
    {
        /// Time per picture in ms; -1: none given. A negative time shows the pictures without
        /// transitions, each for its absolute value.
        int nDia = -1;
        /// Folder whose ".wav" and ".mp3" files are the show's music.
        QString strAudio;
        /// The caption font: "height|face" (height in points; either part may be empty).
        QString strFont;
        /// The caption codes, decimal numbers joined by "," ("2,256").
        QString strDiaText;
        /// The captions' date format (a number as text; empty: the settings').
        QString strDatumFormat;
        /// The show's settings file; empty: none.
        QString strIni;
    };
    /// Opens the window on `pBild` for a start from a command file: a slide show (`bDiaShow`)
    /// from the first picture of the shown list, or `pBild` alone. Defaults of its own (the
    /// description as caption, at the bottom; no sound), replaced by the keys of the show's
    /// settings file `kommando.strIni` (read through an engine object of its own: the program
    /// INI never changes) and by the command line's time, music, caption codes, date format
    /// and font. Of `kommando` a slide show empties `strIni` and `strAudio` and sets `nDia`
    /// to -1, so they count for one show. The window sets the ready event once, at its first
    /// paint with a picture. False as CreateFenster.
    bool CreateFensterStandard(bool bDiaShow, CBild* pBild, KommandoShow& kommando);
    /// Opened by CreateFensterStandard.
    bool IsKommandodatei() const { return m_bKommandodatei; }
    /// [DIASHOW] MitSound as the show uses it: 0 none, 1 music, 2 the pictures' own sounds.
    int MitSound() const { return m_nMitSound; }
    /// What the screen picture is drawn with (null before the window opened).
    const VollbildEinstellungen* Einstellungen() const
    {
        return m_pRenderer ? &m_pRenderer->Einstellungen() : nullptr;
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    /// The second press of a double click: nothing (its first press paged already).
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    /// Reads the slide show's settings of `ini`.
    void LeseDiaShow(PrivateProfile* ini, int nStart);
    /// Chooses the show's first picture (random, first marked or first); `pBild` without a
    /// navigation.
    CBild* ErstesDiaBild(CBild* pBild);
    /// One tick of the picture timer: the next picture, or the end of the show.
    void OnTimer();
    /// Space in an automatic show: stops the timer and shows the sign, or the other way round.
    void PauseUmschalten();
    void PauseAnzeige(bool bEin);
    /// Moves by the navigation mode and shows the picture it gives, unpanned.
    void Navigiere(int nModus);
    /// Makes `pBild` the shown picture: frees the bitmap of the one before when the window
    /// loaded it, notes whether the new one was loaded, and starts its sound when it changed.
    void SetzeBild(CBild* pBild);
    /// Starts the current picture's sound, or stops the sound when it has none.
    void PlayBildSound();
    void StopBildSound();
    /// Shows or hides the cursor (the window's own, or none).
    void SetzeCursor();
    /// Flips the short-version mark of the current picture and draws the marker again.
    void KurzfassungUmschalten();
    QString NummerText() const;
    /// [Allgemein] ScreenSaver of `ini` (null: the default).
    static int SchonerModus(PrivateProfile* ini);
    /// Starts the screen-saver guard in `nModus` ([Allgemein] ScreenSaver).
    void StarteSchoner(int nModus);
    /// The common part of CreateFenster and CreateFensterStandard once the settings are read:
    /// places and shows the window (`ini` gives the monitor), shows the first picture, starts
    /// the show's music and timer and the screen-saver guard in `nSchonerModus`.
    bool Oeffnen(CBild* pBild, PrivateProfile* ini, int nSchonerModus);
    /// Reads a command-file slide show's keys of its settings file `showIni` into the members
    /// and `einstellungen`.
    void LeseStandardDiaShow(PrivateProfile& showIni, VollbildEinstellungen& einstellungen, int nDpiY);
    /// Takes the command line's part of a command-file slide show (time, music, caption
    /// codes, transitions, date format) and uses it up.
    void UebernimmKommando(KommandoShow& kommando, VollbildEinstellungen& einstellungen);
    /// Sets the ready event of a command-file start (after the first paint with a picture).
    void MeldeBereit();

    Anschluss m_anschluss;
    std::unique_ptr<CVollbildBild> m_pRenderer;
    CBild* m_pBild = nullptr;
    /// The current picture's full bitmap was held before the window drew it.
    bool m_bBitmapVorher = false;
    QSize m_client;
    ZOOM_INFO m_ZoomInfo;
    QRect m_rectBild;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    /// The screen picture. A rendering makes a new one and replaces this one only when it is
    /// complete (the old one is what a transition of the slide show starts from).
    QImage m_screenBitmap;
    bool m_bDiaShow = false;
    int m_nStart = 1;
    bool m_bBildAudio = true;
    bool m_bShowAsIcon = false;
    bool m_bCursorSichtbar = true;
    bool m_bGeschlossen = false;

    // The slide show.
    int m_nZeit = 5000;
    bool m_bRandom = false;
    bool m_bRandomSound = false;
    int m_nMitSound = 1;
    bool m_bManuell = false;
    bool m_bEndeLetztesBild = false;
    int m_nUeberblendungsdauer = 1500;
    int m_nUSpeed = 20;
    QList<int> m_arrUeberblendungen;
    QList<int> m_arrRestUeberblendungen;
    QStringList m_arrMusik;
    std::mt19937 m_zufall;
    /// The picture chosen at the previous tick (null at the start).
    CBild* m_pBildVorher = nullptr;
    std::unique_ptr<IDiaTimer> m_pTimer;
    /// The wait after the last picture before the window closes.
    std::unique_ptr<IDiaTimer> m_pEndeTimer;
    bool m_bTimerLaeuft = false;
    bool m_bPauseZeichen = false;

    /// The screen-saver guard ([Allgemein] ScreenSaver), from CreateFenster until the close.
    std::unique_ptr<CScreenSaverUtil> m_pSchoner;

    // Transitions and decoding ahead.
    /// Computes the frames from the old screen picture `alt` to the new one `neu` on the
    /// long-operation pump; `bEsc` and `bLeertaste` tell whether Esc or Space was pressed
    /// meanwhile (the pump kept the keys from the window).
    void BerechneUebergang(const QImage& alt, const QImage& neu, bool& bEsc, bool& bLeertaste);
    /// Plays the frames the last paint found waiting (queued from the paint).
    void SpieleUebergang();
    /// The transition ended (played or stopped): the screen picture shows again.
    void UebergangEnde();
    /// Stops a transition that plays and drops waiting frames.
    void UebergangVerwerfen();
    /// The picture after the current one in a sequential show (null: none or random order).
    CBild* NaechstesBild() const;
    std::unique_ptr<CUeberblendung> m_pUeberblendung;
    std::unique_ptr<CUeberblendungPlayer> m_pPlayer;
    std::unique_ptr<CVorausLader> m_pVoraus;
    /// Frames computed by BerechneBitmaps; the next paint plays them.
    bool m_bUeberblendungBereit = false;
    /// The frames the paint took from the engine, played by SpieleUebergang.
    std::vector<QImage> m_arrWartendeFrames;
    /// The frame shown while a transition plays (null otherwise).
    QImage m_frameBild;
    int m_nUebergangFrames = 0;
    /// BerechneBitmaps computes a transition (the timer does not re-enter it).
    bool m_bRechnet = false;
    // A start from a command file.
    bool m_bKommandodatei = false;
    /// [DIASHOW] MinMhzDiaShow of the show's settings file.
    int m_nMinMhz = 1500;
    /// The ready event waits for the first paint with a picture.
    bool m_bBereitMelden = false;
};
