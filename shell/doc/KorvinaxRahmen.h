#pragma once
// IKorvinaxRahmen: what the document asks of the main window. The main frame implements
// it and hands itself to CKorvinaxDoc::SetRahmen while it exists; without one the
// document behaves as without a main window (going to a picture does nothing, the
// database status is shown nowhere). Main thread only.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class CBild;

class IKorvinaxRahmen
{
public:
    /// Shows the open database's read-only state and kind in the status panes and sets
    /// the window title; called after every opening attempt.
    virtual void UpdateDatenbankStatus() = 0;
    /// The frame's command "scroll to the selected picture" (32792).
    virtual void ScrollZumMarkiertenBild() = 0;
    /// True while the picture view shows a single picture instead of the grid.
    virtual bool IsEinzelbildAnzeige() const = 0;

    // What the database access object asks of the document and only the frame can do
    // (IKuvoDokument); nothing by default.

    /// Selects `strKey` in the database selector.
    virtual void SelectDatenbankCombo(const QString& strKey) { Q_UNUSED(strKey); }
    /// Leaves the database selector without a selection.
    virtual void ClearDatenbankCombo() { }
    /// Sets the window title from the current database.
    virtual void SetFensterTitel() { }
    /// Stores pending edits and starts a new document, which opens the current database.
    virtual void NeuesDokument() { }

    // What loading the shown list for a show asks of the frame; nothing by default.

    /// Shows the number of pictures of the shown list in the status bar.
    virtual void SetAnzahlBilder(qsizetype nAnzahl) { Q_UNUSED(nAnzahl); }
    /// The frame's navigation: mode 0 makes the first picture of the shown list the only
    /// selected one. Returns the picture it went to (owned by the shown list), or null
    /// when there is none.
    virtual CBild* NavigiereBild(int nModus)
    {
        Q_UNUSED(nModus);
        return nullptr;
    }

protected:
    ~IKorvinaxRahmen() = default;
};
