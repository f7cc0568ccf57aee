#pragma once
// CMainFrame: the program's main window. So far it carries the title, a menu with the
// application's own commands (printer set-up, the recent databases, exit), the status bar
// (pane 0 with the status text, pane 144 with the picture count, a progress bar inside the
// bar) and an empty centre where the text pane and the picture view will stand.
//
// It is the document's main window (IKorvinaxRahmen) and the feedback object's status bar
// (IStatusAnzeige). Its first update opens the current database, or for a file named on the
// command line that file's folder as a temporary read-only database.
//
// Closing stores pending edits, puts the open database on the recent list, closes it and
// frees the temporary database registrations; the application's ExitInstance follows.
//
// GUI thread only. The application owns the window; the document outlives it.

#include "shell/KorvinaxRahmen.h"
#include "shell/StatusAnzeige.h"

#include <QtCore/QHash>
#include <QtWidgets/QMainWindow>

class CBild;
class CKorvinaxApp;
class CKorvinaxDoc;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;

class CMainFrame : public QMainWindow, public IKorvinaxRahmen, public IStatusAnzeige
{
public:
    CMainFrame(CKorvinaxApp& app, CKorvinaxDoc& doc);
    ~CMainFrame() override;

    /// The document's first update after a new or opened document (until the picture view
    /// does it): the current database, or the named file's folder as a temporary read-only
    /// database followed by its slide show.
    void InitialUpdate();

    /// The command's action (menu item), or null.
    QAction* Aktion(int nID) const { return m_aktionen.value(nID); }
    /// Fills the recent-databases sub-menu and sets the enabled states, as when the menu
    /// opens.
    void AktualisiereMenue();

    QString GetStatusText() const;
    QString GetAnzahlText() const;
    /// The progress bar inside the status bar (hidden while no operation runs).
    QProgressBar* Fortschritt() const { return m_pFortschritt; }

    // ---- IKorvinaxRahmen ----
    void UpdateDatenbankStatus() override;
    void ScrollZumMarkiertenBild() override { }
    bool IsEinzelbildAnzeige() const override { return false; }
    void SetFensterTitel() override;
    void NeuesDokument() override;

    // ---- IStatusAnzeige ----
    void SetStatusText(const QString& text) override;
    void ShowFoundCount(qsizetype count) override;
    void FortschrittStart(int range, const QString& label) override;
    void FortschrittPos(int pos) override;
    void FortschrittEnde() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* NeueAktion(QMenu* pMenue, int nID, const QString& strText);
    void BaueMenue();

    CKorvinaxApp& m_app;
    CKorvinaxDoc& m_doc;
    QHash<int, QAction*> m_aktionen;
    QMenu* m_pZuletzt = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pAnzahl = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    bool m_bGeschlossen = false;
};
