#pragma once
// CDlgBBDrehen, "Mehrere Bilder drehen" (dialog 464, command 32967): all shown pictures, or all
// marked ones, turned by quarter turns and mirrored into new pictures of the open database in one
// run; the sources stay as they are. It derives from CBasisBildbearbeitung for the quality button
// (3128), "Abbrechen" and the clean-up, but is given no picture and has no panes and no navigation:
// "Import in Datenbank" (3127, disabled without a writable database) starts the run instead of the
// base's single import, and Enter closes nothing.
//
// The shown list, its size and the number of marked pictures are taken when the dialog starts;
// pictures the run adds join the list's end and never the run. The scope starts on "marked" when
// pictures are marked, else "shown" with 1177 disabled. The preview (8203, square) shows the first
// eligible picture of the scope fitted, turned as the controls say, redrawn after every click; the
// fitted picture is kept per scope, so a click on a turn decodes nothing.
//
// [BildDrehen] Winkel, SpiegelnX and SpiegelnY are read at the start and written before each run
// and when the dialog ends (the read-only-aware writer).
//
// The run (CDrehLauf, imaging/DrehLauf.h) is the work of a progress dialog (CDlgProgress, 10 ms
// between displays, total = the marked or shown count): its Cancel asks 1002, "Ja" stops after the
// picture being stored and keeps what is stored. Pictures that could not be stored are lines of the
// application's error list, shown once at the end; the count panes follow.
//
// GUI thread only.

#include "imaging/BasisBildbearbeitung.h"

#include <QtGui/QImage>
#include <array>

class CMyBitmapCtrl;
class QCheckBox;
class QComboBox;
class QRadioButton;

class CDlgBBDrehen : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The scope: every shown picture, or only the marked ones.
    enum Bereich { ALLE = 0, MARKIERT = 1 };

    CDlgBBDrehen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBDrehen() override;

    bool UpdateData(bool bSpeichern = true) override;
    void BerechneKopie() override;
    /// "Import in Datenbank": the run over the scope.
    void OnImport() override;

    /// The values of the controls (after UpdateData): scope, rotation row, mirrors, format row.
    int GetBereich() const { return m_nBereich; }
    int GetDrehung() const { return m_nDrehung; }
    bool GetSpiegelX() const { return m_bSpiegelX; }
    bool GetSpiegelY() const { return m_bSpiegelY; }
    int GetFormat() const { return m_nFormat; }
    /// The turn-and-flip type of the controls' values.
    int RotateFlipTyp() const;
    /// What the preview shows now (null image: nothing).
    const QImage& VorschauBild() const { return m_vorschau; }
    CMyBitmapCtrl* VorschauCtrl() const { return m_pVorschau; }
    /// The last run: its total and the last count it reported to the progress dialog.
    int LaufGesamt() const { return m_nLaufGesamt; }
    int LaufLetzterSchritt() const { return m_nLaufSchritt; }
    /// What the last run's progress dialog returned (IDOK, or IDCANCEL after a cancel).
    int LaufErgebnis() const { return m_nLaufErgebnis; }

protected:
    void OnInitDialog() override;
    void OnDestroy() override;

private:
    void ZeigeVorschau();
    void SchreibeEinstellungen();

    CBildArray* m_pBilder;
    qsizetype m_nAnzahl = 0;
    int m_nMarkiert = 0;
    int m_nBereich = -1;
    int m_nDrehung = -1;
    bool m_bSpiegelX = false;
    bool m_bSpiegelY = false;
    int m_nFormat = 5;
    int m_nLaufGesamt = 0;
    int m_nLaufSchritt = 0;
    int m_nLaufErgebnis = 0;

    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkiert = nullptr;
    std::array<QRadioButton*, 4> m_pDrehung {};
    QCheckBox* m_pSpiegelX = nullptr;
    QCheckBox* m_pSpiegelY = nullptr;
    QComboBox* m_pFormat = nullptr;
    CMyBitmapCtrl* m_pVorschau = nullptr;
    // The first eligible picture of the scope m_nVorschauBereich, fitted into the preview, and
    // what the preview shows (that picture turned). Owned; the control borrows m_vorschau.
    QImage m_vorschauQuelle;
    int m_nVorschauBereich = -1;
    QImage m_vorschau;
};
