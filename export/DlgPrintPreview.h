#pragma once
// The choice "Drucken / Seitenansicht" (193) the picture view shows before it prints or previews
// the thumbnail grid: which pictures (all shown or only the marked ones, [PrintPreview]
// `NurMarkiert`) and how (thumbnail sheets or big pictures, `Thumbnail`). "Drucken" and
// "Seitenansicht" write both keys and end the dialog with their number; "Abbrechen" writes
// nothing. "Seite einrichten ..." opens the page set-up sheet and "Druckereinrichtung ..." the
// printer set-up, through the caller's hooks.
//
// GUI thread only.

#include <QtWidgets/QDialog>
#include <functional>

class PrivateProfile;
class QPushButton;
class QRadioButton;

class CDlgPrintPreview : public QDialog
{
    Q_OBJECT

public:
    /// `nAngezeigt` shown and `nMarkiert` marked pictures; `ini` (borrowed for the dialog's life)
    /// holds [PrintPreview]. `bVorschau`: opened for the preview, whose button is then the default.
    /// `druckerEinrichten` runs the program's printer setup and `seiteEinrichten` the page
    /// set-up sheet (each empty: its button is disabled).
    CDlgPrintPreview(qsizetype nAngezeigt, qsizetype nMarkiert, PrivateProfile& ini, bool bVorschau,
        std::function<void()> druckerEinrichten = {}, std::function<void()> seiteEinrichten = {},
        QWidget* parent = nullptr);
    ~CDlgPrintPreview() override;

    void OnInitDialog();
    /// Runs the dialog: 1374 "Drucken", 1375 "Seitenansicht", or QDialog::Rejected.
    int DoModal();

    QRadioButton* AlleButton() const { return m_pAlle; }
    QRadioButton* MarkiertButton() const { return m_pMarkiert; }
    QRadioButton* MiniaturenButton() const { return m_pMiniaturen; }
    QRadioButton* GrosseBilderButton() const { return m_pGrosse; }
    QPushButton* DruckenButton() const { return m_pDrucken; }
    QPushButton* SeitenansichtButton() const { return m_pSeitenansicht; }

private:
    void Beenden(int nErgebnis);

    qsizetype m_nAngezeigt;
    qsizetype m_nMarkiert;
    PrivateProfile& m_ini;
    bool m_bVorschau;
    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkiert = nullptr;
    QRadioButton* m_pMiniaturen = nullptr;
    QRadioButton* m_pGrosse = nullptr;
    QPushButton* m_pDrucken = nullptr;
    QPushButton* m_pSeitenansicht = nullptr;
};
