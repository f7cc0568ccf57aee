#pragma once
// CParamAnschluss: what the settings sheet and its pages need of the rest of the program.
// The main frame fills it when it opens the sheet (command 32775) and the film-making dialog
// when it opens a page directly; tests fill it with recorders. Every member is optional: a
// missing one behaves as if what it stands for did not exist (no main window, no undo
// list, no zoom bar, no feature page). What every page may use, the feature pages included,
// is its ParamDienste part (ui/param/ParamSeite.h); the rest is for the shell's own pages.
//
// Lives on the caller's stack for one modal run of the sheet; the pages keep a reference to
// the sheet's copy. GUI thread only.

#include "ui/anschluss/EinstellungenAnschluss.h"
#include "ui/param/ParamSeite.h"

#include <QtCore/QSize>
#include <QtCore/QString>

#include <array>
#include <functional>

class CKorvinaxDoc;

/// The feature pages' factories by page index, as the feature libraries attached them. The
/// main frame keeps one (it is the frame's IEinstellungenAnschluss) and hands the sheet a copy.
class ParamSeitenFabriken : public IEinstellungenAnschluss
{
public:
    void SetzeSeite(int nSeite, SeitenFabrik fabrik) override;
    /// The factory of page `nSeite`; empty when none is attached or the index is no page.
    const SeitenFabrik& Fabrik(int nSeite) const;

private:
    std::array<SeitenFabrik, ParamSeiten::SEITEN_ANZAHL> m_fabriken;
};

struct CParamAnschluss : ParamDienste
{
    /// The main window's document, null without a main window. Hints go to its views
    /// (UpdateAllViews); the picture view is found among them (CBildView).
    CKorvinaxDoc* pDoc = nullptr;
    /// The folder of the program INI (CKorvinaxApp::GetIniFolder): the default of
    /// [SharedPath] TextTreePath. Empty: the folder of the INI the pages use.
    QString strIniFolder;

    /// The undo list re-reads [Undo] AnzUndo and MitBilderUndo (CDlgUndo::ReadSettings).
    std::function<void()> undoEinstellungenLesen;
    /// Switches the process-wide thumbnail method ([Write] Intern, CBild::IsThumbnailIntern).
    std::function<void(bool)> setThumbnailIntern;
    /// Sets the program-wide thumbnail cell (CKorvinaxApp::SetThumbnailZelle).
    std::function<void(QSize)> setThumbnailZelle;
    /// The zoom bar recomputes its thumbnail slider (CMyDialogBarZoom::UpdateThumbnailRange).
    std::function<void()> updateThumbnailRange;

    /// The feature pages ("Dia Show", "Audio", "Vollbild", "Import"): a page whose factory is
    /// missing has no tab.
    ParamSeitenFabriken seiten;
};
