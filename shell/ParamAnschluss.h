#pragma once
// CParamAnschluss: what the settings sheet and its pages need of the rest of the program.
// The main frame fills it when it opens the sheet (command 32775) and the film-making dialog
// when it opens a page directly; tests fill it with recorders. Every member is optional: a
// missing one behaves as if the part it stands for did not exist (no main window, no undo
// list, no zoom bar).
//
// Lives on the caller's stack for one modal run of the sheet; the pages keep a reference to
// the sheet's copy. GUI thread only.

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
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
};
