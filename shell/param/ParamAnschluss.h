#pragma once
// CParamAnschluss: what the settings sheet and its pages need of the rest of the program.
// The main frame fills it when it opens the sheet (command 32775) and the film-making dialog
// when it opens a page directly; tests fill it with recorders. Every member is optional: a
// missing one behaves as if the part it stands for did not exist (no main window, no undo
// list, no zoom bar).
//
// Lives on the caller's stack for one modal run of the sheet; the pages keep a reference to
// the sheet's copy. GUI thread only.

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <functional>
#include <optional>

class CKorvinaxDoc;
class PrivateProfile;
class QWidget;

struct CParamAnschluss
{
    /// The INI the pages read and write; null: the program INI (CIniFile::ProgramProfile).
    /// The quality buttons and the sample title always use the program INI, as they do in
    /// every other dialog.
    PrivateProfile* pIni = nullptr;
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
    /// The colour dialog, starting at `start`: the chosen colour, or nothing when cancelled.
    /// Missing: QColorDialog.
    std::function<std::optional<QColor>(QWidget* parent, QColor start)> farbDialog;

    /// The transition table, row by row ("Dia Show"): false past the last row, else the
    /// row's name string and effect id; the presentation library attaches it (the frame's
    /// IEinstellungenAnschluss). Missing, or a table that
    /// gives no row stands for a program without transitions: the page then leaves
    /// [DIASHOW] NoUeberblendung as it is.
    std::function<bool(int nZeile, int* pTextId, int* pId)> ueberblendungEintrag;
    /// The effect ids in use (all rows except those [DIASHOW] NoUeberblendung names).
    /// Attached by the presentation library; missing: none.
    std::function<void(PrivateProfile& ini, QList<int>& ids)> ueberblendungsListe;
    /// The transition test ("Dia Show", "Test ..."), modal over `parent`, computing every
    /// transition with `nFrames` frames. Missing: the button stays off.
    std::function<void(QWidget* parent, int nFrames)> ueberblendungTest;
    /// The font dialog, starting at `start`: the chosen font, or nothing when cancelled.
    /// Missing: QFontDialog.
    std::function<std::optional<QFont>(QWidget* parent, QFont start)> schriftDialog;
    /// The date-format dialog, starting at index `nStart`: the chosen index, or nothing when
    /// cancelled. Missing: CDlgDatumsformat.
    std::function<std::optional<int>(QWidget* parent, int nStart)> datumsformatDialog;
};
