#pragma once
// CDlgTestUeberblendung: "Testen der Überblendungen (für Diashow)", opened from the slide-show
// settings page. It shows how long each transition takes to compute on this computer: Start
// computes every transition again and again (CUeberblendungTestLauf) between two plain
// pictures of the size in the two fields and lists each one's average time and runs, until
// Stopp. A click on a column title sorts by that column, turning its direction each time,
// also while the test runs.
//
// The run computes one transition per turn of the dialog's own event loop (a zero timer),
// never in a nested loop, so Stopp, Abbrechen and the column titles reach the dialog between
// two computations. Abbrechen (or Esc, or closing the window) while the test runs stops it
// and closes the dialog once the computation under way is done. Enter does nothing.
//
// GUI thread only. What it needs from outside comes through Anschluss: the screen size the
// fields start with and the engine's surroundings.

#include "presentation/UeberblendungTestLauf.h"
#include "presentation/UeberblendungUmgebung.h"

#include <QtCore/QSize>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <functional>

class CMyStaticTitel;
class CNeuListCtrl;
class QLineEdit;
class QPushButton;

class CDlgTestUeberblendung : public QDialog
{
    Q_OBJECT

public:
    struct Anschluss
    {
        /// The screen's size in pixels; empty: the primary screen's.
        std::function<QSize()> bildschirm;
        /// The surroundings of the test's engine (clock, seed, memory budget).
        UeberblendungUmgebung umgebung = UeberblendungUmgebung::System();
    };

    /// The range both size fields accept.
    static constexpr unsigned MIN_GROESSE = 100;
    static constexpr unsigned MAX_GROESSE = 3000;

    /// The dialog on the primary screen's size and the system's surroundings.
    explicit CDlgTestUeberblendung(QWidget* parent = nullptr);
    CDlgTestUeberblendung(QWidget* parent, Anschluss anschluss);
    ~CDlgTestUeberblendung() override;

    /// Start: reads and checks both sizes (a size outside 100 to 3000, or no number, gets the
    /// range message and the test does not start), then starts the run.
    void OnStart();
    /// Stopp: the run ends (between two computations, so at once).
    void OnStopp();
    /// Cancel: closes at once when idle; while running, stops and closes after the run.
    void reject() override;
    /// Enter and OK do nothing.
    void accept() override { }

    /// The frames of every computation (the slide-show page passes its slider's value);
    /// set before the dialog is shown. At least 1.
    void SetFrames(int nFrames);
    int GetFrames() const { return m_Lauf.Frames(); }

    bool IsGestoppt() const { return m_bGestoppt; }
    unsigned GetBreite() const { return m_nBreite; }
    unsigned GetHoehe() const { return m_nHoehe; }
    const CUeberblendungTestLauf& Lauf() const { return m_Lauf; }

    CMyStaticTitel* Titel() const { return m_pTitel; }
    CNeuListCtrl* Liste() const { return m_pListe; }
    QLineEdit* BreiteFeld() const { return m_pBreite; }
    QLineEdit* HoeheFeld() const { return m_pHoehe; }
    QPushButton* StartKnopf() const { return m_pStart; }
    QPushButton* StoppKnopf() const { return m_pStopp; }
    QPushButton* AbbrechenKnopf() const { return m_pAbbrechen; }

private:
    void OnTimer();
    void OnSortieren(int spalte);
    void Ende();
    void Bedienbar(bool laeuft);
    /// The size in `feld` when it is a number within the range; else the range message.
    bool LiesGroesse(QLineEdit* feld, unsigned& wert);

    CUeberblendungTestLauf m_Lauf;
    CMyStaticTitel* m_pTitel = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    CNeuListCtrl* m_pListe = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pStopp = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
    QTimer m_Timer;
    bool m_bGestoppt = true;
    bool m_bSchliessen = false;
    unsigned m_nBreite = 0;
    unsigned m_nHoehe = 0;
};
