#pragma once
// The one list of the feature libraries the main window attaches. The frame calls
// AttachFeatures once at start-up and keeps the result for its life; shell/start/Features.cpp is the
// one shell file that includes feature headers (tests/layering reports any other).
//
// Every feature library attaches the same way: one function `Attach<Library>(...)` in its own
// folder, taking the frame services (IRahmenDienste), the command attachment
// (IBefehlsAnschluss) and the few interfaces particular to it (database commands, searches,
// settings pages, ...), and returning the object the frame keeps while it lives. A new feature
// library adds one call to the list in Features.cpp.
//
// GUI thread only.

#include <QtCore/QString>
#include <memory>

class CDlgUndo;
class CKorvinaxDoc;
class CMainFrame;

/// What the attached feature libraries keep while the main window lives.
class CFeatures
{
public:
    virtual ~CFeatures() = default;
    /// Called once the frame has built its zoom bar and views, which come after its commands
    /// (and so after AttachFeatures): the features attach to them here.
    virtual void AnsichtenGebaut(CMainFrame& rahmen) = 0;
    /// The undo list of the window (the search library's), or null without it.
    virtual CDlgUndo* UndoListe() { return nullptr; }
};

/// Links the outside databases below `strOrdner` for this run, under the tree folder
/// `strGruppe` (the command file's Import_Path, Import_Gruppe, Import_ReadOnly). Runs before the
/// main window exists; writes nothing to the profile.
void VerknuepfeExterneDatenbanken(const QString& strOrdner, const QString& strGruppe, bool bReadOnly);

/// Attaches every feature library to `rahmen` (whose command attachments must exist); the
/// result must die before the frame's command map and attachments.
std::unique_ptr<CFeatures> AttachFeatures(CMainFrame& rahmen, CKorvinaxDoc& doc);
