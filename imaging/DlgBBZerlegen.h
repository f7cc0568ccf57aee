#pragma once
// CDlgBBZerlegen, "Bild zerlegen" (dialog 267, command 32912): cuts the current picture into a
// grid of tiles, by tile size or by the number of columns and rows, shows the grid over the
// picture fitted into its drawing area, lets the user drag single grid lines, and writes every
// tile as a picture file "<name>[ddddd]<ext>" beside the name the user chose.
//
// The grid follows the loaded picture's size (the size stored in the record may be stale). The
// base's copy holds the picture fitted into the area, for display only; the tiles are cut from
// the loaded picture. A dragged line takes the picture point where the button goes up; any
// change of the settings or of the picture computes the grid anew and drops the moved lines.
//
// Saving: files of an earlier split of the same name and extension in the folder are offered to
// the trash (nothing else in the folder is touched); the tiles are written on the work pipeline
// under the long-operation pump with the dialog's bar; every tile that cannot be written is
// listed at the end. [BildZerlegen] Path remembers the folder. GUI thread only.

#include "imaging/BasisBildbearbeitung.h"
#include "imaging/ZerlegenRechnung.h"

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QCursor>

#include <array>
#include <functional>

class QLabel;
class QProgressBar;
class QRadioButton;
class QSpinBox;

class CDlgBBZerlegen : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    CDlgBBZerlegen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBZerlegen() override;

    void InitControls() override;
    void GoToBild(int nRichtung) override;
    void BerechneKopie() override;
    bool UpdateData(bool bSpeichern = true) override;

    /// The grid from the settings and the loaded picture; shows the tile count and the rests
    /// and repaints the area. Drops moved lines.
    void BerechneRaster();
    /// "Einzelbilder abspeichern ...": asks for a name, offers an earlier split's files to the
    /// trash, writes every tile.
    void EinzelbilderSpeichern();

    const ZerlegenRaster& Raster() const { return m_raster; }
    /// Where the fitted picture is shown (dialog coordinates); empty before the first paint.
    QRect BildRect() const { return m_rectBild; }
    QRect Flaeche() const { return m_rectArea; }
    QColor LinienFarbe() const { return m_clrLinie; }
    /// The dialog's values: mode, tile size, counts, colour index.
    int Modus() const { return m_nModus; }

    /// The save dialog behind 2675 (a test's answer): the proposed path in, the chosen path out,
    /// empty when cancelled. Unset: the program's picture save dialog.
    using SpeicherFrage = std::function<QString(const QString& strVorschlag, QWidget* pParent)>;
    void SetSpeicherFrage(SpeicherFrage frage) { m_speicherFrage = std::move(frage); }
    /// Threads of the tile writing (0: every core).
    void SetThreads(int nThreads) { m_nThreads = nThreads; }

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnFarbe(int nFarbe);
    void OnModus(int nModus);
    void ZeigeWerte();
    void ZiehenBeenden();
    /// The yes/no/cancel question on the earlier split's files; false ends the saving.
    bool PruefeZielordner(const QString& strOrdner, const QString& strName, const QString& strExt);

    int m_nFarbe = 0;
    QColor m_clrLinie { QColor::fromRgba(0xFF000000u) };
    int m_nModus = 0;
    int m_nBreite = 100;
    int m_nHoehe = 100;
    int m_nAnzahlX = 5;
    int m_nAnzahlY = 5;
    ZerlegenRaster m_raster;
    QRect m_rectArea;
    QRect m_rectBild;

    std::array<QRadioButton*, 3> m_pFarben {};
    QRadioButton* m_pModusGroesse = nullptr;
    QRadioButton* m_pModusAnzahl = nullptr;
    QSpinBox* m_pBreite = nullptr;
    QSpinBox* m_pHoehe = nullptr;
    QSpinBox* m_pAnzahlX = nullptr;
    QSpinBox* m_pAnzahlY = nullptr;
    QLabel* m_pInfo = nullptr;
    QLabel* m_pRestX = nullptr;
    QLabel* m_pRestY = nullptr;
    QLabel* m_pMaus = nullptr;
    QLabel* m_pBildGroesse = nullptr;
    QProgressBar* m_pProgress = nullptr;

    QCursor m_cursorSpalte;
    QCursor m_cursorZeile;
    bool m_bZiehen = false;
    int m_nZiehSpalte = -1;
    int m_nZiehZeile = -1;
    SpeicherFrage m_speicherFrage;
    int m_nThreads = 0;
};
