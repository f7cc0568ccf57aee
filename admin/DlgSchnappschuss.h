#pragma once
// CDlgSchnappschuss (dialog 315 "Schnappschuß"): pictures of the screen. A single picture of
// another program's top-level window or of the whole primary screen becomes a new picture of
// the database (through the bitmap store); a series writes one numbered picture file per
// interval into a folder, at once or held back in memory or in the cache file until the series
// has ended (CSchnappschussSerie).
//
// A capture runs on the GUI thread from two single-shot timers: the main window is minimised
// first (without a window manager nothing iconifies, so after 500 ms the program hides its own
// windows instead), then the frames are taken at the interval; the end restores the windows
// and writes out what was held back (Fertig). The dialog stays open for further captures.
//
// Capturing other programs needs an X11 session (platform/x11); elsewhere the dialog says so
// and starts nothing. A single control comes from the control list ("Optionen...",
// CDlgSchnappschussOptionen), an area from the frozen screen (CWndSchnappschuss), or the window
// under the finder tool (CWndSuchwerkzeug): a press on it hides the program's windows and grabs
// pointer and keyboard (X11Griff); moves highlight the window the finder picks, the release makes
// it the target and starts at once, Esc ends the drag and brings the windows back. The keys come
// through the keyboard grab, so the main window needs to pass none on.
//
// What the dialog needs of the main window comes through Dienste. GUI thread only.

#include "admin/BlitzRahmen.h"
#include "admin/SchnappschussSerie.h"
#include "admin/WndSchnappschuss.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

class CBild;
class CWndSuchwerkzeug;
class X11Griff;
class CDlgSchnappschussOptionen;
class CMyQualityButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

/// What the capture dialog needs of the main window.
struct SchnappschussDienste
{
    /// The main window: minimised (or hidden) while a capture runs, its title shows the frame.
    QWidget* rahmen = nullptr;
    /// Stores a single picture as a new picture (CBitmapSpeichern::FromHBITMAP); null: failed.
    std::function<CBild*(
        const QImage& bild, const QString& strHerkunft, int nQualitaet, const QString& strExt)>
        fromHBITMAP;
    /// The zoom bar's "Vollbild" box; empty: no box.
    std::function<bool()> istVollbild;
    std::function<void(bool)> setzeVollbild;
    /// The clock of the statistics in ms; empty: a monotonic clock.
    std::function<qint64()> uhr;
    /// The series' storage (memory reading, compression) for tests.
    CSchnappschussSerie::Umgebung serie;
    /// The folder browser ("..."); empty: the program's folder dialog.
    std::function<QString(QWidget* pParent, const QString& strTitel, const QString& strStart)> ordnerWahl;
    /// The finder's grab and picking; empty: the X11 one (tests put a fake here).
    std::function<std::unique_ptr<X11Griff>()> griff;
};

class CDlgSchnappschuss : public QDialog
{
    Q_OBJECT

public:
    /// The kinds of the window list's entries.
    enum Art { ART_FENSTER = 0, ART_BEREICH = 1, ART_BILDSCHIRM = 2, ART_SUCHWERKZEUG = 3 };

    using Dienste = SchnappschussDienste;

    explicit CDlgSchnappschuss(QWidget* parent = nullptr);
    CDlgSchnappschuss(QWidget* parent, Dienste dienste);
    ~CDlgSchnappschuss() override;

    /// Reads the settings, fills the window list and shows the controls (DoModal calls it).
    void InitDialog();
    /// Runs the dialog application-modal until it is closed. Its own loop, not exec(): hiding
    /// the dialog for a capture must not end it.
    int DoModal();

    /// "Aktualisieren": the special entries, then the other programs' windows sorted by title.
    void FillWindowList();
    void UpdateControls();
    /// "Start": validates, writes the settings, prepares the series folder and arms the timer.
    /// False when nothing was started.
    bool StartCapture();
    /// True while a capture runs (from the start to the end of the write-out).
    bool LaeuftGerade() const { return m_bLaeuft; }

    // Controls, for the tests.
    QComboBox* FensterListe() const { return m_pFenster; }
    QLineEdit* VerzTimeFeld() const { return m_pVerzTime; }
    QLineEdit* IntervallFeld() const { return m_pIntervall; }
    QLineEdit* MaxBildanzFeld() const { return m_pMaxBildanz; }
    QLineEdit* VerzeichnisFeld() const { return m_pVerzeichnis; }
    QCheckBox* MitCursor() const { return m_pMitCursor; }
    QRadioButton* Einzelbild() const { return m_pEinzelbild; }
    QRadioButton* Bildserie() const { return m_pBildserie; }
    QButtonGroup* Dateityp() const { return m_pDateityp; }
    QButtonGroup* CacheWahl() const { return m_pCache; }
    QButtonGroup* Zeitbasis() const { return m_pZeitbasis; }
    QLabel* Statistik() const { return m_pStatistik; }
    QLabel* Modus() const { return m_pModus; }
    QPushButton* StartKnopf() const { return m_pStart; }
    QPushButton* OptionenKnopf() const { return m_pOptionen; }
    /// The area window while an area is drawn (null otherwise).
    CWndSchnappschuss* BereichFenster() const { return m_pBereichFenster; }
    /// The control list while "Optionen..." runs it (null otherwise).
    CDlgSchnappschussOptionen* OptionenDialog() const { return m_pOptionenDlg; }
    /// The control chosen in the control list (0: none), the target of every start until the
    /// list is refreshed or opened again.
    quint64 GewaehltesControl() const { return m_nControl; }
    /// "Optionen...": forgets the chosen control and opens the control list for the entry's window.
    void Optionen();
    const CSchnappschussSerie& Serie() const { return m_serie; }

    /// The finder tool (8191), shown for kind 3 only.
    CWndSuchwerkzeug* Suchwerkzeug() const { return m_pSuchwerkzeugBild; }
    /// True while the finder is dragged.
    bool SuchtGerade() const { return m_bSuche; }
    /// The window the finder highlights (0: none) and its frame.
    quint64 MarkiertesFenster() const { return m_nMarkiert; }
    const CBlitzRahmen& FinderRahmen() const { return m_finderRahmen; }

    /// The special entries' texts and the windows as the list shows them (kind, id).
    struct Eintrag
    {
        int nArt = ART_FENSTER;
        quint64 id = 0;
    };
    Eintrag EintragAn(int nIndex) const;

public slots:
    /// "Abbrechen", Esc: closes the dialog; a capture that still runs ends without a write-out.
    void reject() override;

signals:
    /// A capture has ended and everything held back is written (MSG_SNAP_FERTIG done).
    void Fertig();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ModusZeigen();
    void LeseEinstellungen();
    void SchreibeEinstellungen();
    /// Counts the series' own files in the folder and asks whether to delete them; false on
    /// "Abbrechen".
    bool DeleteOldFiles(const QString& strVerzeichnis);
    void OnTimer();
    /// One frame of the target; false when none could be made or stored.
    bool CaptureWindow();
    void Beenden();
    /// MSG_SNAP_FERTIG: the write-out of a series, the statistics and the error list.
    void SnapFertig();
    void ShowStatistik();
    /// Covers the screen with the frozen area window; the capture goes on from its signal.
    void SelectArea();
    void Verstecken();
    void Wiederherstellen();
    void Blitzen(const QRect& rect);
    /// The finder drag: the press on the finder, a move, the release, a key.
    void FinderStart();
    void FinderBewegt(QPoint punkt);
    void FinderLosgelassen();
    void FinderTaste(int nTaste);
    /// Ends the drag: the highlight erased, pointer and keyboard free.
    void FinderEnde();
    /// Moves the highlight to window `id` with rectangle `rect` (0: none).
    void DrawFinderFrame(quint64 id, const QRect& rect);
    bool Pruefen(QLineEdit* pFeld, int nMin, int nMax, int& nWert);
    qint64 Jetzt() const;
    void Aufraeumen();
    CSchnappschussSerie::Umgebung SerienUmgebung();

    Dienste m_dienste;
    CSchnappschussSerie m_serie;

    QComboBox* m_pFenster = nullptr;
    QCheckBox* m_pMitCursor = nullptr;
    QLineEdit* m_pVerzTime = nullptr;
    QRadioButton* m_pEinzelbild = nullptr;
    QRadioButton* m_pBildserie = nullptr;
    QLineEdit* m_pVerzeichnis = nullptr;
    QPushButton* m_pDurchsuchen = nullptr;
    QLineEdit* m_pIntervall = nullptr;
    QLineEdit* m_pMaxBildanz = nullptr;
    QButtonGroup* m_pDateityp = nullptr;
    QButtonGroup* m_pCache = nullptr;
    QButtonGroup* m_pZeitbasis = nullptr;
    QCheckBox* m_pAkustisch = nullptr;
    QCheckBox* m_pOptisch = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    QLabel* m_pModus = nullptr;
    QLabel* m_pStatistik = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QLabel* m_pFortschrittText = nullptr;
    QPushButton* m_pAktualisieren = nullptr;
    QPushButton* m_pOptionen = nullptr;
    QPushButton* m_pStart = nullptr;
    QGroupBox* m_pSuchwerkzeug = nullptr;
    CWndSuchwerkzeug* m_pSuchwerkzeugBild = nullptr;
    QList<QWidget*> m_serienFelder;

    // The capture's state.
    QTimer m_timer;
    bool m_bLaeuft = false;
    bool m_bSerie = false;
    bool m_bErsterTick = true;
    bool m_bVollbildAus = false;
    bool m_bFehler = false;
    quint64 m_nZiel = 0; ///< the target window; 0: the screen
    quint64 m_nControl = 0; ///< the chosen control
    bool m_bBereich = false; ///< an area is still to be drawn before the first frame
    QImage m_eingefroren; ///< a drawn area's frozen picture for a single picture
    int m_nVerzTime = 10;
    QPointer<CWndSchnappschuss> m_pBereichFenster;
    CDlgSchnappschussOptionen* m_pOptionenDlg = nullptr;
    QRect m_rectStart; ///< the target's rectangle on the screen at the start
    int m_nNochZuNehmen = 0;
    int m_nZaehler = 1;
    int m_nQualitaet = -1;
    int m_nIntervallMs = 200;
    int m_nDateityp = 1;
    qint64 m_nStartTick = 0;
    qint64 m_nEndTick = 0;
    int m_nGewartet = 0; ///< ms waited for the main window to be minimised
    QString m_strTitel;
    QList<QPointer<QWidget>> m_versteckt;
    bool m_bVersteckt = false;
    CBlitzRahmen m_blitz;

    // The finder drag.
    std::unique_ptr<X11Griff> m_pGriff;
    bool m_bSuche = false;
    quint64 m_nMarkiert = 0;
    QRect m_rectMarkiert;
    CBlitzRahmen m_finderRahmen;
};
