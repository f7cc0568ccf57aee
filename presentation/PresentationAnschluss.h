#pragma once
// How the presentation library attaches to the main window: the shell calls AttachPresentation
// once at start-up (from its one list of feature libraries, shell/start/Features.cpp), as it calls
// AttachAdmin, and keeps the returned object for the window's life. So far the library offers
// three pages of the settings sheet ("Dia Show" with the transition test, "Audio", "Vollbild"),
// the picture window (32809 "Bildfenster", CDlgBildAnzeige), which follows the text pane's
// current picture (AktuellesBild), and the full-screen window, which the picture view opens
// through CPresentationBefehle::Vollbild (hint 10 with "Vollbild" ticked) and the commands
// "DiaShow" (32806) and "DiaShow (Start beim 1. markierten Bild)" (32932) open as a slide show;
// the film makers "Filmerstellung (DiaShow)" (32930, the shown list) and "Filmerstellung
// (Filmfahrt)" (32951, the current picture); "Bild unter dem Mauszeiger als Hintergrundbild"
// (32860, the picture under the mouse, CDlgHintergrundbild); its other commands attach here as
// they are built, through `befehle`.
//
// GUI thread only.

#include "presentation/DlgBildaudio.h"
#include "presentation/ParamDiaShow.h"
#include "presentation/WndScreen.h"
#include "presentation/media/SoundGeraet.h"

#include <functional>
#include <memory>

class CDlgBildAnzeige;
class CDlgFilmanzeige;
class QString;
class QWidget;
class IBefehlsAnschluss;
class IEinstellungenAnschluss;
class IRahmenDienste;

/// Gives a full-screen window its own player for picture sounds and a slide show's music when
/// `anschluss` names none: the player is made (with a device from `fabrik`) when the first
/// sound is played; the window's copy of the functions is its only owner, so the player and
/// its sound end with the window.
void MitEigenemSoundPlayer(CWndScreen::Anschluss& anschluss, SoundGeraetFabrik fabrik);

/// What the presentation library keeps while the main window lives: what its full-screen
/// window needs of the shell.
class CPresentationBefehle
{
public:
    /// `vollbild` is what every full-screen window gets (the shell's navigation, zoom, shown
    /// list, closing hint, ...).
    /// `bildaudio` is what the picture-audio window needs of the main window.
    explicit CPresentationBefehle(
        CWndScreen::Anschluss vollbild = {}, CDlgBildaudio::Anschluss bildaudio = {});
    /// Deletes a full-screen window still open, without the closing hint (the views go too).
    ~CPresentationBefehle();
    CPresentationBefehle(const CPresentationBefehle&) = delete;
    CPresentationBefehle& operator=(const CPresentationBefehle&) = delete;

    /// Opens the plain full-screen window on `pBild` (the picture view's hint 10 with
    /// "Vollbild" ticked); an open one closes first. Nothing without a picture.
    void Vollbild(CBild* pBild);
    /// Opens the slide show of the settings: `nStart` 1 from the first picture (or a random
    /// one), 2 from the first marked one in list order (commands 32806 and 32932).
    void DiaShow(int nStart);
    /// Opens the window of a start from a command file (the picture view's hint 16): a slide
    /// show from the first picture when `kommando` holds a time (`nDia` not -1), else `pBild`
    /// alone (nothing without a picture). The show uses up part of `kommando`
    /// (CWndScreen::CreateFensterStandard).
    void VollbildStandard(CBild* pBild, CWndScreen::KommandoShow& kommando);

    /// The picture window (command 32809 "Bildfenster"), kept for the main window's life; its
    /// window is made on first use.
    CDlgBildAnzeige& BildAnzeige() { return *m_pBildAnzeige; }
    /// The picture-audio window (command 32947 "Bildaudiofenster"), kept for the main window's
    /// life; its window is made on first use.
    CDlgBildaudio& Bildaudio() { return *m_pBildaudio; }
    /// The text pane shows `pBild` (null: none): the picture window and the picture-audio window
    /// show it while they exist.
    void AktuellesBild(CBild* pBild);
    /// The film player (command 32886 "Filmfenster"), kept for the main window's life; its
    /// window is made on first use.
    CDlgFilmanzeige& FilmAnzeige() { return *m_pFilmAnzeige; }
    /// Shows the film player over `pParent` (made again under another parent) and opens and
    /// plays the existing film `strPfad` in it: how film making shows the film it made.
    void FilmAnzeigen(const QString& strPfad, QWidget* pParent = nullptr);

    /// The film player for "Film anzeigen" of film making: shows the player and plays the file.
    /// Empty (the default): no player, so that button is disabled with the internal player on.
    void SetzeFilmAnzeige(std::function<void(const QString& strPfad)> anzeigen)
    {
        m_filmAnzeigen = std::move(anzeigen);
    }
    /// Runs "Filmerstellung (DiaShow)" (32930) modally over `pParent` on the shown list;
    /// `rahmen` opens the settings sheet's pages.
    void Filmerstellung(IRahmenDienste& rahmen, QWidget* pParent);
    /// Runs "Filmerstellung (Filmfahrt)" (32951) modally over `pParent` on `bild`, the current
    /// picture.
    void Filmfahrt(CBild& bild, QWidget* pParent);

private:
    CWndScreen::Anschluss m_vollbild;
    std::function<void(const QString&)> m_filmAnzeigen;
    std::unique_ptr<CDlgBildAnzeige> m_pBildAnzeige;
    std::unique_ptr<CDlgFilmanzeige> m_pFilmAnzeige;
    std::unique_ptr<CDlgBildaudio> m_pBildaudio;
};

/// The slide-show page's transitions: the engine's table, the ids in use, the test dialog.
CParamDiaShow::Ueberblendungen DiaShowUeberblendungen();
/// Attaches the library's pages of the settings sheet: "Dia Show" (3), "Audio" (4),
/// "Vollbild" (6).
void AttachPresentationSeiten(IEinstellungenAnschluss& einstellungen);

/// Attaches the presentation library's commands and its settings pages
/// (AttachPresentationSeiten). The three interfaces must outlive the result. `vollbild` holds
/// what the full-screen window needs of the shell beyond `rahmen`; the view hint 14 and
/// minimising the main window are filled from `rahmen` where it leaves them empty. The
/// picture sound's two functions stay as given (empty: no picture sound). `bildaudio` is what the
/// picture-audio window asks of the main window (the database's kind, the grid's cell).
std::unique_ptr<CPresentationBefehle> AttachPresentation(IRahmenDienste& rahmen, IBefehlsAnschluss& befehle,
    IEinstellungenAnschluss& einstellungen, CWndScreen::Anschluss vollbild = {},
    CDlgBildaudio::Anschluss bildaudio = {});
