#pragma once
// CDlgBatchText, "Text in Bild kopieren" (dialog 207): the settings of the caption box the batch
// conversion draws into every picture ([TextBatch]), with a live preview on one picture of the
// batch: the first shown picture, or the first marked one when only marked pictures are
// converted, resized by the conversion's size rule. OK writes [TextBatch]; "Abbrechen" writes
// nothing. "Vorschau" shows the preview with its box at full size in the picture window.
//
// The box is measured and drawn at the converted picture's resolution by the same code the
// conversion's workers run (core/image/BatchText), so preview and result agree; the preview
// shows it scaled by the display scale. Without a picture to preview the dialog still opens,
// on a grey preview, and every setting can be changed and stored.
//
// The font, brush and date-format dialogs run through replaceable functions, so tests answer
// them. GUI thread only.

#include "core/image/BatchText.h"
#include "core/record/Bild.h"
#include "imaging/ImagingAnschluss.h"

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>
#include <functional>
#include <optional>

class CBildArray;
class QButtonGroup;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class CDlgBatchText : public QDialog
{
    Q_OBJECT

public:
    using PinselDialog = std::function<bool(QWidget* pParent, BRUSHDATEN& brush)>;
    using SchriftDialog = std::function<std::optional<LogFont>(QWidget* pParent, const LogFont& start)>;
    /// The date-format dialog from an index: the chosen index, nothing when cancelled.
    using DatumsformatDialog = std::function<std::optional<int>(QWidget* pParent, int nFormat)>;

    /// `pListe` the document's shown list (borrowed; may be null: no preview picture).
    CDlgBatchText(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBatchText() override;

    // The conversion's scope and size rule, set before DoModal (-1 where a mode does not use a
    // value): mode 0 percent, 1 fit into width x height, 2 unchanged, 3 "Bilder für DVD".
    bool m_bNurMarkiert = false;
    int m_nSizeMode = 2;
    int m_nProzent = -1;
    int m_nBreite = -1;
    int m_nHoehe = -1;

    /// Opening: the preview, the settings, the box. DoModal runs it before the modal loop.
    void OnInitDialog();
    int DoModal();

    /// The converted size of a picture of `groesse` under the size rule.
    static QSize KonvertierteGroesse(
        const QSize& groesse, int nSizeMode, int nProzent, int nBreite, int nHoehe);

    bool UpdateData(bool bSpeichern = true);
    void SetTextQuelle();
    void BerechneTextRect();
    void BerechnePosition();
    void ErzeugeTextBild();
    void OnSchrift();
    void OnPinsel(int nID);
    void OnDatumsformat();
    void OnVorschau();

    // ---- for tests ----
    QWidget* Ctrl(int nID) const;
    const BatchTextParameter& Parameter() const { return m_text.Parameter(); }
    const QString& Text() const { return m_text.Text(); }
    const QImage& VorschauBitmap() const { return m_vorschau; }
    const QImage& KastenBild() const { return m_kastenBild; }
    QRect RectAnzeige() const { return m_rectAnzeige; }
    QRect RectKasten() const { return m_rectKasten; }
    QSize KastenGroesse() const { return m_groesseKasten; }
    double Scale() const { return m_dScale; }
    /// The path of the preview picture; empty without one.
    const QString& VorschauPfad() const { return m_strPfad; }
    /// The full-size composite "Vorschau" shows.
    const QImage& Komposit() const { return m_komposit; }

    PinselDialog m_pinselDialog;
    SchriftDialog m_schriftDialog;
    DatumsformatDialog m_datumsformatDialog;

public slots:
    void accept() override;

protected:
    void done(int r) override;

private:
    friend class CBatchTextFlaeche;
    void BaueControls();
    void ZeigeWerte();
    void BereiteVorschauVor(const QImage& bild);
    void MalFlaeche(QPainter& painter);
    CBild* VorschauBild() const;

    CBildArray* m_pListe;
    ImagingDienste m_dienste;
    CBatchText m_text;
    BildTextDaten m_daten;
    QString m_strPfad;
    QImage m_vorschau;
    QImage m_kastenBild;
    QImage m_komposit;
    CBild m_vorschauBild;
    QRect m_rectArea;
    QRect m_rectBild;
    QRect m_rectAnzeige;
    QRect m_rectKasten;
    QSize m_groesseKasten;
    double m_dScale = 1.0;
    bool m_bInitialisiert = false;
    bool m_bSetzeWerte = false;

    QWidget* m_pFlaeche = nullptr;
    QPlainTextEdit* m_pFest = nullptr;
    QPushButton* m_pDatumsformat = nullptr;
    QSpinBox* m_pRandBreite = nullptr;
    QSpinBox* m_pRandX = nullptr;
    QSpinBox* m_pRandY = nullptr;
    QSpinBox* m_pOffsetX = nullptr;
    QSpinBox* m_pOffsetY = nullptr;
    QButtonGroup* m_pQuelle = nullptr;
    QButtonGroup* m_pPosition = nullptr;
    QButtonGroup* m_pAusrichtung = nullptr;
};
