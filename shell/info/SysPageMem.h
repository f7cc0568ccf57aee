#pragma once
// The "Speicher" page of the system sheet: eight read-only fields with the memory figures
// (CSystemZahlen::SpeicherTexte), refreshed every second by the page's own timer while it is
// the active page. The usage (2560) stands bold on light green, the physical total (2553)
// bold in dark green.
//
// The figures come from a source the sheet hands in (the real /proc in the program, fake
// files in tests). GUI thread only: the timer and the refresh run on it.

#include "shell/info/SystemZahlen.h"

#include <QtWidgets/QWidget>

#include <functional>

class QLineEdit;
class QTimer;

class CSysPageMem : public QWidget
{
    Q_OBJECT

public:
    using Quelle = std::function<CSystemZahlen::SPEICHERSTATUS()>;

    static constexpr int kTimerMs = 1000;

    explicit CSysPageMem(Quelle quelle, QWidget* parent = nullptr);
    ~CSysPageMem() override;

    /// Fields, fonts and colours, then one refresh.
    void OnInitDialog();
    /// The page became active: the refresh timer starts. Inactive: it stops.
    void OnSetActive();
    void OnKillActive();
    /// Reads the source and shows the eight texts.
    void Aktualisiere();

    bool TimerAktiv() const;
    QLineEdit* Feld(int nID) const;

private:
    Quelle m_quelle;
    QTimer* m_pTimer = nullptr;
    QList<QLineEdit*> m_felder; // in the order of SpeicherTexte
};
