#pragma once
// CDlgPinsel: the brush dialog "Pinsel" (182). Edits a BRUSHDATEN: two colours with their
// alphas (0 = transparent), the brush type (radios 1278-1287; "Radio10", type 9, is never
// shown), a texture chosen in CDlgTexturPinsel, and "Farben vertauschen", which exchanges the
// colours when the record is written. Four samples show colour 1, colour 2, the texture and the
// resulting brush; they are repainted on every change.
//
// Calling protocol: set m_pBrushDaten to the caller's record, DoModal. The record is read when
// the dialog opens and written only on an accepted OK: an alpha field that does not hold 0..255
// shows the range message, keeps the dialog open and leaves the record as it was, so a later
// "Abbrechen" returns it untouched. A type the radios do not know (such as 12) opens with no
// radio checked and is stored as -1 unless the user picks one.
//
// While the user types, an alpha field that is empty or out of range is simply not taken over
// (the samples keep the last good value); the message comes with OK, not at each keystroke.
//
// Colours are chosen through m_farbDialog (the settings sheet hands its own; tests answer by
// script), QColorDialog when it is empty. Lives on the caller's stack; GUI thread only.

#include "core/image/Pinsel.h"
#include "platform/values/ColorRef.h"

#include <QtGui/QColor>
#include <QtWidgets/QDialog>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

class CDlgPinsel : public QDialog
{
    Q_OBJECT

public:
    /// The colour dialog: the chosen colour, nothing when cancelled.
    using FarbDialog = std::function<std::optional<QColor>(QWidget* parent, QColor start)>;

    /// The four sample areas.
    enum Probe { PROBE_FARBE1, PROBE_FARBE2, PROBE_TEXTUR, PROBE_ERGEBNIS, PROBEN };

    explicit CDlgPinsel(QWidget* parent = nullptr);
    ~CDlgPinsel() override;

    /// The caller's record: read by InitDialog, written by an accepted OK. Must outlive the dialog.
    BRUSHDATEN* m_pBrushDaten = nullptr;
    /// The colour dialog; empty: QColorDialog.
    FarbDialog m_farbDialog;

    /// Fills the controls from m_pBrushDaten (DoModal calls it; tests call it directly).
    void InitDialog();
    /// Runs the dialog: QDialog::Accepted or QDialog::Rejected.
    int DoModal();

    /// Runs the dialog on `daten` with `parent`; true when OK changed (wrote) the record.
    static bool Bearbeiten(QWidget* parent, BRUSHDATEN& daten, const FarbDialog& farbDialog = {});

    /// The brush the result sample shows (what OK would store).
    BRUSHDATEN ErgebnisPinsel() const;

    QWidget* ProbeFeld(Probe probe) const { return m_proben[size_t(probe)]; }
    /// Radio of type `nTyp` (0..9).
    QAbstractButton* Radio(int nTyp) const;
    QCheckBox* Vertauschen() const { return m_pVertauschen; }
    QLineEdit* Alpha1() const { return m_pAlpha[0]; }
    QLineEdit* Alpha2() const { return m_pAlpha[1]; }
    QScrollBar* Spin1() const { return m_pSpin[0]; }
    QScrollBar* Spin2() const { return m_pSpin[1]; }
    QPushButton* Farbe1Knopf() const { return m_pFarbKnopf[0]; }
    QPushButton* Farbe2Knopf() const { return m_pFarbKnopf[1]; }
    QPushButton* TexturKnopf() const { return m_pTexturKnopf; }
    QPushButton* OkKnopf() const { return m_pOk; }
    QPushButton* AbbrechenKnopf() const { return m_pAbbrechen; }

    /// The values as the dialog holds them now.
    int Typ() const { return m_nTyp; }
    ColorRef Farbe(int n) const { return m_farbe[size_t(n & 1)]; }
    int Alpha(int n) const { return m_nAlpha[size_t(n & 1)]; }
    int Textur() const { return m_nTextur; }

public slots:
    /// OK: checks both alpha fields first; only then writes the record and closes.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ZeichneProbe(Probe probe);
    void OnTyp();
    void OnAlphaEdit(int n);
    void OnSpin(int n, int nWert);
    void OnFarbe(int n);
    void OnTextur();
    /// The alpha of field `n`, or nothing when it does not hold a whole number 0..255.
    std::optional<int> LiesAlpha(int n) const;
    Argb Farbe1Argb() const;
    Argb Farbe2Argb() const;

    std::array<QWidget*, PROBEN> m_proben {};
    QButtonGroup* m_pTypen = nullptr;
    QCheckBox* m_pVertauschen = nullptr;
    std::array<QLineEdit*, 2> m_pAlpha {};
    std::array<QScrollBar*, 2> m_pSpin {};
    std::array<QPushButton*, 2> m_pFarbKnopf {};
    QPushButton* m_pTexturKnopf = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pAbbrechen = nullptr;

    int m_nTyp = -1;
    std::array<ColorRef, 2> m_farbe {};
    std::array<int, 2> m_nAlpha { 255, 255 };
    int m_nTextur = 1;
    bool m_bInit = false; ///< set at the end of InitDialog; gates the edit-change handlers
    bool m_bFuelle = false; ///< set while the dialog writes into its own fields
};
