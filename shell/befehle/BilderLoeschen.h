#pragma once
// CBilderLoeschen: deleting the chosen pictures of the document (the main window's command
// "Bilder löschen ...", also from the picture view's context menu and its Delete key).
//
// What is deleted: in single-picture mode the picture the view shows, otherwise every
// selected picture in list order. The user confirms in CMsgBoxLoeschen; only "Ja" deletes.
//
// Order of work, so that no file is lost while its record survives:
//   1. the rows of the open database's pictures in one transaction, whose COMMIT is checked;
//      a failed COMMIT (shown by the database layer) ends the run with nothing touched:
//      rows, files and the shown list stay as the database is;
//   2. after that COMMIT, the rows of pictures read from other databases, each through
//      that database's own connection (a read-only registration is not asked: its
//      pictures stay);
//   3. only for the rows really gone: the pictures leave the shown list and their files
//      are removed (to the trash when chosen) through the document's delete helper, which
//      never reaches outside a store folder; a linked original only when the user chose it.
// Every picture that stays and every file left behind is named in the error list, which
// is shown at the end. Deleting does not stop on Esc.
//
// Afterwards: when no selected picture is left, the picture that followed the first
// deleted one (or the new last one) becomes the only selected picture; the views get
// RESET and LISTE, the grid its old scroll position, the frame the counts and the command
// that scrolls to the selection, the status panes the first selected picture. The selection
// goes through the document's SetMarkiert, so its kept count (the enable rules) follows.
//
// What it needs of the main window are the frame services (IRahmenDienste); what it needs of
// the picture view and the error-list dialog comes in as an Anschluss of plain functions
// (each optional), so tests drive it without windows.
// The document is used as it is: its list, its database object and its views.
// Main thread only; the run holds no state after it returns.

#include "core/diag/Rueckmeldung.h"

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <functional>

class CBild;
class CKorvinaxDoc;
class IRahmenDienste;
class QWidget;

class CBilderLoeschen
{
public:
    /// The user's answer to the confirmation box.
    struct Antwort
    {
        int nErgebnis = CRueckmeldung::IDNO; ///< IDYES deletes, anything else keeps everything
        bool bPapierkorb = true; ///< files go to the trash
        bool bVerlinkte = false; ///< linked originals are deleted too
    };

    struct Anschluss
    {
        /// The frame's services: the single-picture state and its picture (owned by the shown
        /// list), panes 144 and 146, the default confirmation box's parent. Null: the
        /// document's frame for the state, no picture, the feedback's count pane.
        IRahmenDienste* pRahmen = nullptr;
        /// The confirmation: question text, and whether no linked picture is among those to
        /// delete (the linked option is hidden then). Default: CMsgBoxLoeschen over `parent`.
        std::function<Antwort(const QString& text, bool ohneVerlinkte)> bestaetigen;
        /// The grid's scroll position, read before and restored after the run.
        std::function<QPoint()> scrollPosition;
        std::function<void(QPoint)> scrollTo;
        /// The view's painting, off for the run (setUpdatesEnabled).
        std::function<void(bool)> zeichnen;
        /// Command 32792, scroll to the selected picture; default: the document's frame.
        std::function<void()> scrollZumMarkierten;
        /// The status panes of the picture view (size, number, text) for the first selected
        /// picture afterwards, null when none is selected, so the panes never keep a
        /// deleted picture's values.
        std::function<void(const CBild*)> bildInfo;
        /// Shows the error list (CDlgAnzeige) when it holds lines; default: the feedback's.
        std::function<void()> zeigeFehlerListe;
    };

    /// What a run did, for the caller's trace and for tests.
    struct Ergebnis
    {
        bool bGefragt = false; ///< the confirmation was shown
        bool bBestaetigt = false; ///< the user said "Ja"
        bool bCommitOk = false; ///< the open database's rows were committed
        int nGeloescht = 0; ///< pictures that left the list
        int nGeblieben = 0; ///< pictures whose rows could not be deleted
        int nDateienGeblieben = 0; ///< files that could not be removed
    };

    CBilderLoeschen(CKorvinaxDoc& dokument, Anschluss anschluss);

    /// Runs the command once (see the overview). Nothing happens without an open writable
    /// database or without a picture to delete.
    Ergebnis Ausfuehren();

    /// The enable rule of the command: (single-picture mode with a picture, or at least one
    /// selected picture) and an open database that may be written.
    static bool IsEnabled(const CKorvinaxDoc& dokument, bool bEinzelbild, const CBild* pEinzelbild);

    /// The question for `nAnzahl` pictures of which `nKopien` lie in the store: string 204
    /// (all copies), 205 (all links) or 206 (a mix, with the copies and the links).
    static QString FrageText(int nAnzahl, int nKopien);

private:
    Antwort Fragen(const QString& text, bool bOhneVerlinkte) const;

    CKorvinaxDoc& m_dokument;
    Anschluss m_anschluss;
};
