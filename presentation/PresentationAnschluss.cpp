/*
 * Connects the slide show, full-screen, film and picture-audio windows to the main window by
 * filling sets of callbacks. AttachPresentation registers the settings pages, completes the
 * full-screen callbacks from the frame's services, builds one CPresentationBefehle and registers
 * lambdas that call it through a plain pointer. That object keeps the full-screen callbacks as a
 * template: each full-screen window gets its own copy, extended with a sound player where the
 * template names none. The modeless windows live as long as the object, while the film-making
 * dialogs live on the stack for one modal run.
 */
#include "presentation/PresentationAnschluss.h"

#include "presentation/DlgBildAnzeige.h"
#include "presentation/DlgFilmanzeige.h"
#include "presentation/DlgFilmerstellung.h"
#include "presentation/DlgFilmfahrt.h"
#include "presentation/DlgHintergrundbild.h"
#include "presentation/DlgTestUeberblendung.h"
#include "presentation/DlgVideokomprimierung.h"
#include "presentation/ParamDiaShow.h"
#include "presentation/ParamMusik.h"
#include "presentation/ParamVollbild.h"
#include "presentation/Ueberblendung.h"
#include "presentation/media/PlaySoundWnd.h"
#include "presentation/media/SoundGeraetQt.h"
#include "presentation/media/WriteAvi.h"
#include "resources/BefehlsIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/EinstellungenAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

CParamDiaShow::Ueberblendungen DiaShowUeberblendungen()
{
    CParamDiaShow::Ueberblendungen u;
    u.eintrag = &CUeberblendung::GetEintrag;
    u.liste = &CUeberblendung::GetUeberblendungsListe;
    // The test dialog runs modally on the stack, so the frame count has to be set before exec()
    // blocks.
    u.test = [](QWidget* pParent, int nFrames) {
        CDlgTestUeberblendung dlg(pParent);
        dlg.SetFrames(nFrames);
        dlg.exec();
    };
    return u;
}

void AttachPresentationSeiten(IEinstellungenAnschluss& einstellungen)
{
    einstellungen.SetzeSeite(ParamSeiten::SEITE_DIASHOW, [](const ParamDienste& dienste, QWidget* pParent) {
        return new CParamDiaShow(dienste, DiaShowUeberblendungen(), pParent);
    });
    einstellungen.SetzeSeite(ParamSeiten::SEITE_MUSIK,
        [](const ParamDienste& dienste, QWidget* pParent) { return new CParamMusik(dienste, pParent); });
    einstellungen.SetzeSeite(ParamSeiten::SEITE_VOLLBILD,
        [](const ParamDienste& dienste, QWidget* pParent) { return new CParamVollbild(dienste, pParent); });
}

CPresentationBefehle::CPresentationBefehle(CWndScreen::Anschluss vollbild, CDlgBildaudio::Anschluss bildaudio)
    : m_vollbild(std::move(vollbild))
    , m_pBildAnzeige(std::make_unique<CDlgBildAnzeige>())
    , m_pFilmAnzeige(std::make_unique<CDlgFilmanzeige>())
    , m_pBildaudio(std::make_unique<CDlgBildaudio>(std::move(bildaudio)))
{
}

// Showing comes first because the player's window is made on first use; only then is the film
// opened and played in it.
void CPresentationBefehle::FilmAnzeigen(const QString& strPfad, QWidget* pParent)
{
    m_pFilmAnzeige->ShowModeless(pParent);
    m_pFilmAnzeige->OeffnenUndAbspielen(strPfad);
}

CPresentationBefehle::~CPresentationBefehle()
{
    // This runs before the members are destroyed, so the callbacks and the modeless windows still
    // exist while the full-screen window is torn down. With no window active, deleting a null
    // pointer does nothing.
    delete CWndScreen::Aktives();
}

void CPresentationBefehle::AktuellesBild(CBild* pBild)
{
    // Each window is asked separately, so one may be open without the other. A null picture is
    // passed on as well, which lets an open window drop the picture it was showing.
    if (m_pBildAnzeige->IstOffen())
        m_pBildAnzeige->SetBild(pBild);
    if (m_pBildaudio->IstOffen())
        m_pBildaudio->SetBild(pBild);
}

void MitEigenemSoundPlayer(CWndScreen::Anschluss& anschluss, SoundGeraetFabrik fabrik)
{
    // Only this one function decides: if it is set, all four sound functions stay as given; if it
    // is empty, all four are replaced, even those the caller had filled.
    if (anschluss.bildSoundSpielen)
        return;
    // std::function copies its lambda, and a unique_ptr cannot be copied, so the player sits in a
    // shared slot. Every copy of the four functions refers to the same slot, and the player is
    // destroyed with the last of them.
    auto pPlayer = std::make_shared<std::unique_ptr<CPlaySoundWnd>>();
    // Makes the player on the first call and returns the same one afterwards, so picture sounds
    // and music go through one player.
    const auto player = [pPlayer, fabrik = std::move(fabrik)]() -> CPlaySoundWnd& {
        if (!*pPlayer) {
            *pPlayer = std::make_unique<CPlaySoundWnd>(fabrik);
            (*pPlayer)->Create(0, 0);
        }
        return **pPlayer;
    };
    anschluss.bildSoundSpielen = [player](const QString& strDatei) { player().PlayFile(strDatei, nullptr); };
    anschluss.musikSpielen = [player](const QStringList& dateien, bool bZufall) {
        PLAYSOUND_AUFTRAG auftrag;
        auftrag.playList = dateien;
        auftrag.bZufall = bZufall;
        player().Play(auftrag);
    };
    // Asking and stopping capture the slot instead of `player`, so neither creates a player just
    // to find it silent. Before the first sound the answer is false and stopping does nothing.
    anschluss.bildSoundLaeuft = [pPlayer] { return *pPlayer && (*pPlayer)->IsPlaying(); };
    anschluss.bildSoundStoppen = [pPlayer] {
        if (*pPlayer)
            (*pPlayer)->Stop();
    };
}

void CPresentationBefehle::Vollbild(CBild* pBild)
{
    if (!pBild)
        return;
    // Work on a copy: the move below would otherwise empty the template for the next window, and a
    // player added to the template would be shared by all later windows.
    CWndScreen::Anschluss anschluss = m_vollbild;
    MitEigenemSoundPlayer(anschluss, [] { return std::make_unique<SoundGeraetQt>(); });
    // The window deletes itself when it closes, also when it cannot be placed.
    auto* pFenster = new CWndScreen(std::move(anschluss));
    pFenster->CreateFenster(false, 1, pBild);
}

void CPresentationBefehle::DiaShow(int nStart)
{
    CWndScreen::Anschluss anschluss = m_vollbild;
    MitEigenemSoundPlayer(anschluss, [] { return std::make_unique<SoundGeraetQt>(); });
    auto* pFenster = new CWndScreen(std::move(anschluss));
    // No picture is handed over here; the start mode in `nStart` determines where the show begins.
    pFenster->CreateFenster(true, nStart, nullptr);
}

void CPresentationBefehle::VollbildStandard(CBild* pBild, CWndScreen::KommandoShow& kommando)
{
    // The time decides before the picture does: with `nDia` 3000 the show starts even if `pBild`
    // is null, with -1 and a null `pBild` nothing opens.
    const bool bDiaShow = kommando.nDia != -1;
    if (!bDiaShow && !pBild)
        return;
    CWndScreen::Anschluss anschluss = m_vollbild;
    MitEigenemSoundPlayer(anschluss, [] { return std::make_unique<SoundGeraetQt>(); });
    auto* pFenster = new CWndScreen(std::move(anschluss));
    pFenster->CreateFensterStandard(bDiaShow, pBild, kommando);
}

void CPresentationBefehle::Filmerstellung(IRahmenDienste& rahmen, QWidget* pParent)
{
    CDlgFilmerstellung::Anschluss anschluss;
    anschluss.pBilder = m_vollbild.pBilder;
    anschluss.pIni = m_vollbild.pIni;
    // Capturing `rahmen` by reference is sound because the dialog using it ends before this method
    // returns.
    anschluss.einstellungen
        = [&rahmen](QWidget* pDlg, int nSeite) { rahmen.EinstellungenZeigen(pDlg, nSeite); };
    // Copied, not moved, so that the next film-making dialog gets the player function too.
    anschluss.filmAnzeigen = m_filmAnzeigen;
    CDlgFilmerstellung dlg(std::move(anschluss), pParent);
    dlg.exec();
}

void CPresentationBefehle::Filmfahrt(CBild& bild, QWidget* pParent)
{
    CDlgFilmfahrt::Anschluss anschluss;
    anschluss.pIni = m_vollbild.pIni;
    // The film player over the dialog, so it can be used while the dialog is open; it goes with
    // the dialog and is made again over the main window when that asks for it.
    QWidget* pDialog = nullptr;
    // The dialog needs its callbacks before it exists, so the lambda captures the variable by
    // reference and reads the parent only when called. `pDialog` is declared before `dlg` and
    // therefore outlives it.
    anschluss.filmAnzeigen = [this, &pDialog](const QString& strPfad) { FilmAnzeigen(strPfad, pDialog); };
    CDlgFilmfahrt dlg(std::move(anschluss), pParent);
    // Must be set before exec(); until then the callback would show the player without a parent.
    pDialog = &dlg;
    dlg.SetBild(&bild);
    dlg.exec();
}

std::unique_ptr<CPresentationBefehle> AttachPresentation(IRahmenDienste& rahmen, IBefehlsAnschluss& befehle,
    IEinstellungenAnschluss& einstellungen, CWndScreen::Anschluss vollbild,
    CDlgBildaudio::Anschluss bildaudio)
{
    AttachPresentationSeiten(einstellungen);
    // Set on the class, not on an object, so it is not tied to the CPresentationBefehle made
    // below.
    CWriteAvi::SetOptionenFrage(&CDlgVideokomprimierung::Frage);
    // Both defaults have to be filled before `vollbild` is moved into the object below; functions
    // the caller supplied are kept.
    if (!vollbild.hinweis)
        vollbild.hinweis = [&rahmen](int nHint) { rahmen.Hinweis(nHint); };
    if (!vollbild.hauptfensterMinimieren) {
        vollbild.hauptfensterMinimieren = [&rahmen](bool bMinimieren) {
            // The frame is looked up at each call, not once at attaching, and without one the
            // request is ignored.
            if (QWidget* pRahmen = rahmen.Rahmen())
                bMinimieren ? pRahmen->showMinimized() : pRahmen->showNormal();
        };
    }
    auto pBefehle = std::make_unique<CPresentationBefehle>(std::move(vollbild), std::move(bildaudio));
    // The rows of the commands not built yet stay visible and disabled.
    CPresentationBefehle* p = pBefehle.get();
    // The lambdas hold `p` without owning it. Returning the unique_ptr leaves the object at its
    // address, so `p` stays valid until the caller destroys the result; no registered command may
    // run after that.
    befehle.SetzeBefehl(Res::ID_DIASHOW, [p] { p->DiaShow(1); });
    befehle.SetzeBefehl(Res::ID_DIASHOW_MARKIERT, [p] { p->DiaShow(2); });
    befehle.SetzeDokumentDialog(Res::ID_FILM_DIASHOW, [p, &rahmen](QWidget* pParent) {
        p->Filmerstellung(rahmen, pParent);
        return true;
    });
    // 32860: the picture under the mouse when the grid's context menu opened (the current
    // picture's family would hand the selected one instead).
    befehle.SetzeBefehl(Res::ID_MAUS_HINTERGRUNDBILD, [&rahmen] {
        // With no picture under the mouse the command does nothing. The picture must be set before
        // DoModal() blocks.
        if (CBild* pBild = rahmen.KontextBild()) {
            CDlgHintergrundbild dlg({}, rahmen.Rahmen());
            dlg.m_pBild = pBild;
            dlg.DoModal();
        }
    });
    befehle.SetzeBildDialog(
        Res::ID_FILM_FILMFAHRT, [p](CBild& bild, QWidget* pParent) { p->Filmfahrt(bild, pParent); });
    // "Film anzeigen" of film making plays the new film in the film player beside the main window.
    p->SetzeFilmAnzeige([p, &rahmen](const QString& strPfad) { p->FilmAnzeigen(strPfad, rahmen.Rahmen()); });
    // 32809 "Bildfenster": the picture window beside the main window; the frame's selection hint
    // after showing it hands it the current picture.
    IBefehlsAnschluss::Fenster bildFenster;
    bildFenster.zeigen = [p](QWidget* pParent) { p->BildAnzeige().ShowModeless(pParent); };
    bildFenster.existiert = [p] { return p->BildAnzeige().IstOffen(); };
    // Existing and visible are separate questions, since a window can exist while hidden; the null
    // check covers the time before it is made.
    bildFenster.sichtbar = [p] {
        const QWidget* pFenster = p->BildAnzeige().GetWindow();
        return pFenster && pFenster->isVisible();
    };
    bildFenster.leerlauf = [p] { p->BildAnzeige().OnIdleUpdateCmdUI(); };
    befehle.SetzeFenster(Res::ID_BILDFENSTER, std::move(bildFenster));
    // 32886 "Filmfenster": the film player beside the main window.
    IBefehlsAnschluss::Fenster filmFenster;
    filmFenster.zeigen = [p](QWidget* pParent) { p->FilmAnzeige().ShowModeless(pParent); };
    // Here the window pointer itself answers, while the picture and audio windows use IstOffen().
    filmFenster.existiert = [p] { return p->FilmAnzeige().GetWindow() != nullptr; };
    filmFenster.sichtbar = [p] {
        const QWidget* pFenster = p->FilmAnzeige().GetWindow();
        return pFenster && pFenster->isVisible();
    };
    filmFenster.leerlauf = [p] { p->FilmAnzeige().OnIdleUpdateCmdUI(); };
    befehle.SetzeFenster(Res::ID_FILMFENSTER, std::move(filmFenster));
    // 32947 "Bildaudiofenster": the picture's own sound beside the main window; the frame's
    // selection hint after showing it hands it the only marked picture.
    IBefehlsAnschluss::Fenster audioFenster;
    audioFenster.zeigen = [p](QWidget* pParent) { p->Bildaudio().ShowModeless(pParent); };
    audioFenster.existiert = [p] { return p->Bildaudio().IstOffen(); };
    audioFenster.sichtbar = [p] {
        const QWidget* pFenster = p->Bildaudio().GetWindow();
        return pFenster && pFenster->isVisible();
    };
    audioFenster.leerlauf = [p] { p->Bildaudio().OnIdleUpdateCmdUI(); };
    befehle.SetzeFenster(Res::ID_BILDAUDIOFENSTER, std::move(audioFenster));
    // The caller takes ownership; discarding the result would destroy the object the registered
    // commands point to.
    return pBefehle;
}
