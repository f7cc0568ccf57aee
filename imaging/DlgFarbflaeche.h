#pragma once
// CDlgFarbflaeche, "Farbige Flächen bilden" (dialog 349, command 32939): a new picture from colour
// gradients. Five layouts of 2 to 9 coloured points (each with colour and transparency), a
// movable centre or a tilted band, a background colour, softening and any size; a live preview
// that is generated anew at every change. "Vorschau" shows the picture at full size in the
// picture window, "Exportieren ..." writes it to a file and "Import in Datenbank" stores it as a
// new picture of the open database.
//
// The gradients are CFarbflaecheRechnung's. Softening is the sequential in-place
// CUtilBitmap::MittelwertFilter, run repetitions + 1 times; for the full-size commands it runs
// under the long-operation pump with both bars, and Esc stops the command (nothing is shown,
// exported or stored). A size beyond 65,535 pixels a side or the full-picture budget is refused
// before anything is made. [Farbflaeche] keeps the size and the background colour (read at the
// start, written when the dialog closes); colours, layout and sliders start fresh each time.
//
// The preview record lent to the picture window is the dialog's: the window keeps its own copy
// and empties when the record dies with the dialog. GUI thread only.

#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "imaging/ImagingAnschluss.h"
#include "platform/values/ColorRef.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include <array>
#include <functional>
#include <optional>

class CMyQualityButton;
class CMyStaticTitel;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPainter;
class QProgressBar;
class QRadioButton;
class QSlider;
class QSpinBox;

class CDlgFarbflaeche : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgFarbflaeche(ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgFarbflaeche() override;

    /// The initial colours C1 to C9.
    static const std::array<Argb, 9> kStartFarben;
    /// Marker size.
    static constexpr int kMarke = 12;

    // ---- the generator ----

    /// The picture of the current settings on `ziel` (the target's size; point positions are
    /// taken on `ziel` and kept as the last generation's), softened when the level is 1 or
    /// more. With `bPumpe` (the full-size commands, inside the long-operation pump) the softening
    /// serves events and Esc stops it: the result is then null.
    QImage ErzeugeFarbflaeche(const QRect& ziel, bool bPumpe = false);
    /// Draws the preview: samples, the softened picture in the preview rectangle, the markers.
    void ZeichneVorschau(QPainter& painter);

    // ---- commands ----

    /// Reads the size edits: 0 (message 1342), more than 65,535 a side or the full-picture
    /// budget (message 9913) and what is no number fail; a new size refits the preview.
    bool PruefeBildgroesse();
    /// The radio `nRadio` (0..4) was chosen.
    void SetzeAnordnung(int nRadio);
    /// The point under `pos` (preview widget coordinates), -1 for none.
    int FindePunkt(QPoint pos) const;
    /// Selects point `nIndex` (0-based) and shows its information.
    void ZeigePunktInfo(int nIndex);
    void OnFarbe();
    void OnHintergrundfarbe();
    /// The right-click menu's commands for the point under `pos`.
    void OnPunktFarbe(QPoint pos);
    void OnPunktUnsichtbar(QPoint pos);
    void OnVorschau();
    void OnExport();
    void OnImport();
    /// Right click at `pos` (preview widget coordinates): the update pass, then the menu.
    void OnKontextMenu(QPoint pos);

    // ---- state (for the window's tests) ----

    int Code() const { return m_nCode; }
    int Anzahl() const { return m_nAnzahl; }
    const QList<QPoint>& Punkte() const { return m_punkte; }
    const std::array<Argb, 9>& Farben() const { return m_farben; }
    /// Sets the colour slots (as the colour commands would) and redraws.
    void SetFarben(const std::array<Argb, 9>& farben);
    Argb Hintergrund() const { return m_hintergrund; }
    int Auswahl() const { return m_nAuswahl; }
    int Breite() const { return m_nBreite; }
    int Hoehe() const { return m_nHoehe; }
    QRect VorschauRect() const { return m_rectVorschau; }
    QWidget* VorschauWidget() const { return m_pVorschau; }
    /// True when the last full-size command was stopped by Esc (or refused).
    bool LetzterAbbruch() const { return m_bAbgebrochen; }
    CBild& VorschauBild() { return m_bild; }
    /// The right-click menu (menu 137, third popup) and its two items.
    QMenu* KontextMenu() const { return m_pMenu; }
    QAction* AktionPunktFarbe() const { return m_pPunktFarbe; }
    QAction* AktionUnsichtbar() const { return m_pUnsichtbar; }
    /// The update pass of the menu for a right click at `pos`.
    void MenuAktualisieren(QPoint pos);

    // ---- seams ----

    /// The colour dialog (QColorDialog unless set): the chosen colour, nothing when cancelled.
    using FarbWahl = std::function<std::optional<QColor>(QColor start, QWidget* pParent)>;
    void SetFarbWahl(FarbWahl wahl) { m_farbWahl = std::move(wahl); }
    /// The softening filter (CUtilBitmap::MittelwertFilter unless set).
    using Filter = std::function<bool(QImage&, int, int, const CUtilBitmap::MittelwertAnzeige&)>;
    void SetFilter(Filter filter) { m_filter = std::move(filter); }
    /// How the menu is run (QMenu::exec unless set): the action chosen, or null.
    using MenuLauf = std::function<QAction*(QMenu& menu, QPoint globalPos)>;
    void SetMenuLauf(MenuLauf lauf) { m_menuLauf = std::move(lauf); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    void OnInitDialog();
    void LiesSettings();
    void SchreibeSettings();
    bool LiesControls();
    void Neuzeichnen();
    void Weichzeichnen(QImage& bild, bool bPumpe);
    /// The full-size picture after a size check, softened under the pump; null when refused or
    /// stopped.
    QImage Vollbild();
    void ZeigeProben();

    ImagingDienste m_dienste;
    int m_nCode = 1;
    int m_nAnzahl = 9;
    QList<QPoint> m_punkte;
    std::array<Argb, 9> m_farben = kStartFarben;
    Argb m_hintergrund { 0xFFFFFFFFu };
    int m_nAuswahl = 0;
    int m_nWeich = 2;
    int m_nBreite = 1024;
    int m_nHoehe = 768;
    int m_nWiederholung = 0;
    bool m_bOhneMitte = false;
    QRect m_rectRahmen; ///< the preview frame in the preview widget
    QRect m_rectVorschau; ///< the picture size fitted into the frame
    CBild m_bild; ///< the full-size picture lent to the picture window
    QImage m_letzteVorschau; ///< the preview last drawn
    bool m_bSettingsGeschrieben = false;
    bool m_bPumpeLaeuft = false;
    bool m_bAbgebrochen = false;

    QWidget* m_pVorschau = nullptr;
    QWidget* m_pHintergrundProbe = nullptr;
    QWidget* m_pPunktProbe = nullptr;
    QRadioButton* m_pRadios[5] {};
    QCheckBox* m_pOhneMitte = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QSpinBox* m_pWiederholung = nullptr;
    QSlider* m_pWeich = nullptr;
    QSlider* m_pTransparenz = nullptr;
    QSlider* m_pHorizontal = nullptr;
    QSlider* m_pVertikal = nullptr;
    QProgressBar* m_pProgressWiederholung = nullptr;
    QProgressBar* m_pProgressDurchgang = nullptr;
    QGroupBox* m_pPunktGruppe = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    CMyStaticTitel* m_pHinweis = nullptr;
    QMenu* m_pMenu = nullptr;
    QAction* m_pPunktFarbe = nullptr;
    QAction* m_pUnsichtbar = nullptr;
    QPoint m_ptRechts;

    FarbWahl m_farbWahl;
    Filter m_filter;
    MenuLauf m_menuLauf;
};
