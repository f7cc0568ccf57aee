#pragma once
// CDlgKonvertToBitmap, "Konvertierung" (dialog 228): asks for the size and background colour of
// the bitmap a vector picture (WMF, EMF) becomes. It only collects the options; the caller
// converts (imaging/VektorKonvertierung). Two callers: the editing dialogs' base when it loads a
// metafile, and the read-and-convert dialog for its metafile route.
//
// Caller protocol: construct, put the metafile's width and height as texts into
// m_strVektorBreite / m_strVektorHoehe (empty when there is no one picture), exec(); on
// Accepted read m_farbe, m_nBreite, m_nHoehe and m_bOriginalGroesse.
//
// [KonvBitmap] Color, Breite, Hoehe are read at every opening and written on OK only; a stored
// size outside 1..65535 per side or beyond the full-load pixel budget reads as the default
// 2000 x 2000. OK refuses such sizes with a message and the dialog stays. The keep-size box is
// ticked at every opening and never stored. GUI thread only.

#include "platform/values/ColorRef.h"

#include <QtGui/QColor>
#include <QtWidgets/QDialog>
#include <functional>
#include <optional>

class CMyStaticTitel;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CDlgKonvertToBitmap : public QDialog
{
    Q_OBJECT

public:
    /// Largest side of the bitmap, in pixels.
    static constexpr int kMaxSeite = 65535;

    explicit CDlgKonvertToBitmap(QWidget* parent = nullptr);
    ~CDlgKonvertToBitmap() override;

    /// The metafile's size as texts, filled by the caller before the dialog opens.
    QString m_strVektorBreite;
    QString m_strVektorHoehe;
    /// The choice; valid after OK.
    ColorRef m_farbe { 0xFFFFFF };
    unsigned m_nBreite = 2000;
    unsigned m_nHoehe = 2000;
    bool m_bOriginalGroesse = true;

    /// The background as the converters take it: opaque ARGB.
    Argb HintergrundArgb() const { return toArgb(m_farbe); }

    /// True for a size the bitmap may have: 1..kMaxSeite per side and within the full-load budget.
    static bool GroesseErlaubt(qint64 nBreite, qint64 nHoehe);

    /// Fills the controls from the settings and the caller's texts (done when the dialog shows).
    void OnInitDialog();
    /// Reads and checks the sizes; on success writes the settings and closes with Accepted.
    void OnOK();
    /// "Hintergrundfarbe": the colour dialog from the current colour.
    void OnFarbe();

    /// The colour dialog (QColorDialog unless set): the chosen colour, nothing when cancelled.
    using FarbWahl = std::function<std::optional<QColor>(QColor start, QWidget* pParent)>;
    void SetFarbWahl(FarbWahl wahl) { m_farbWahl = std::move(wahl); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    bool LeseSeite(QLineEdit* pEdit, unsigned& nWert);

    CMyStaticTitel* m_pHinweis = nullptr;
    QLineEdit* m_pVektorBreite = nullptr;
    QLineEdit* m_pVektorHoehe = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QPushButton* m_pFarbe = nullptr;
    QWidget* m_pProbe = nullptr;
    QCheckBox* m_pOriginal = nullptr;
    FarbWahl m_farbWahl;
    bool m_bInitialisiert = false;
};
