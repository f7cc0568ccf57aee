#pragma once
// IRahmenDienste: what a feature may ask of the main frame. The shell's frame implements it
// once and hands the same object to every feature library when it attaches them (see
// shell/start/Features.h); a feature's own attachment struct then carries only what is particular
// to that feature (its dialogs' seams, a test's answers), never the frame services again.
//
// The services: the parent and the input window, view hints with their objects, the current
// and the selected pictures, the count panes, the title's progress, the single-picture and
// full-screen state, repainting. Tests hand a fake.
//
// GUI thread only. The frame outlives every feature object that keeps the reference.

#include "core/services/ViewHints.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>

class CBild;
class QWidget;

class IRahmenDienste
{
public:
    /// The main window: the parent of the features' dialogs and windows.
    virtual QWidget* Rahmen() = 0;
    /// The window that keeps its input while a long operation serves events.
    virtual QWidget* EingabeFenster() = 0;

    /// Sends view hint `nHint` with `objekt` to every view of the document (no sender).
    virtual void Hinweis(int nHint, const HintObjekt& objekt = {}) = 0;
    /// The picture view sends the selection hint (12) for the current selection.
    virtual void AuswahlHinweis() = 0;

    /// The picture a one-picture command acts on: the picture shown alone in single-picture
    /// mode, else the first selected picture; null when there is none.
    virtual CBild* AktuellesBild() = 0;
    /// The picture the picture view holds (shown alone, or last shown alone), or null.
    virtual CBild* Einzelbild() = 0;
    /// The picture under the mouse when the grid's context menu last opened, or null (also
    /// when it is no longer in the shown list).
    virtual CBild* KontextBild() { return nullptr; }
    /// The selected pictures of the shown list, in list order.
    virtual QList<const CBild*> MarkierteBilder() = 0;
    /// Moves the grid's selection to the last picture of the shown list.
    virtual void AuswahlAnsEnde() = 0;
    /// Selects picture `nIndex` of the shown list alone (outside the list: none), brings it
    /// into view (the grid scrolls to it; in single-picture mode hint 10 shows it) and sends
    /// the selection hint. The selected picture, or null. A frame without a view does nothing.
    virtual CBild* MarkiereBild(qsizetype /*nIndex*/) { return nullptr; }

    /// Pane 144 (pictures shown) and pane 146 (pictures selected).
    virtual void SetzePaneAnzahl(qsizetype n) = 0;
    virtual void SetzePaneMarkiert(qsizetype n) = 0;
    /// Pane 146 from the document's selected count.
    virtual void PaneMarkiertAktualisieren() = 0;
    /// Panes 144 and 146 from the document's shown list and selected count.
    virtual void PanesAktualisieren() = 0;

    /// The usual window title again.
    virtual void TitelSetzen() = 0;
    /// While the window is minimised its title shows `nProzent` done (the task bar's entry);
    /// -1, or a window that is not minimised, gets the usual title.
    virtual void TitelProzent(int nProzent) = 0;

    /// True while the picture view shows one picture alone (not the grid).
    virtual bool IstEinzelbild() = 0;
    /// The zoom bar's "Vollbild" box.
    virtual bool IstVollbild() = 0;
    virtual void SetzeVollbild(bool bVollbild) = 0;
    /// The open database is read-only (false without an open database).
    virtual bool NurLesen() = 0;

    /// Paints the frame at once (before a long run starts).
    virtual void NeuZeichnen() = 0;
    /// Starts a new document, which opens the current database (the application's OnFileNew).
    virtual void NeuesDokument() = 0;
    /// Opens the settings sheet modally over `pParent` on page `nSeite` (the ParamSeiten numbers
    /// of ui/anschluss/EinstellungenAnschluss.h). A frame without a sheet does nothing.
    virtual void EinstellungenZeigen(QWidget* /*pParent*/, int /*nSeite*/) { }

protected:
    ~IRahmenDienste() = default;
};
