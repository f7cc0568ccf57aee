#pragma once
// The dialog "Speicheroptionen": chooses the JPEG quality, 0 to 100 on a slider with its
// number beside it, or the standard quality (-1) by the check box. The quality button
// opens it; so does the picture save dialog for its own buttons.
//
// The caller sets m_nQualitaet (-1 to 100) and runs DoModal; after OK, m_nQualitaet holds
// the choice (-1 for the standard quality). While the standard box is ticked, the slider
// shows the quality it had before (99 when it was the standard) and neither the slider
// nor the number can be changed; clearing the box brings that quality back.
//
// GUI thread only.

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class CDlgSpeicheroptionen : public QDialog
{
    Q_OBJECT

public:
    /// The quality the slider shows for the standard quality.
    static constexpr int kStandardErsatz = 99;
    static constexpr int kMin = -1;
    static constexpr int kMax = 100;

    explicit CDlgSpeicheroptionen(QWidget* parent = nullptr);
    ~CDlgSpeicheroptionen() override;

    /// The quality: -1 (standard) to 100.
    int m_nQualitaet = 100;
    /// The standard box (set from m_nQualitaet when the dialog opens).
    bool m_bStandard = false;

    /// Fills the dialog from m_nQualitaet (DoModal calls it; tests call it directly).
    void InitDialog();
    /// Runs the dialog: QDialog::Accepted or QDialog::Rejected.
    int DoModal();

    QSlider* Slider() const { return m_pSlider; }
    QLineEdit* Edit() const { return m_pEdit; }
    QCheckBox* StandardBox() const { return m_pStandard; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* AbbrechenButton() const { return m_pAbbrechen; }
    /// The quality the slider keeps while the standard box is ticked.
    int MerkQualitaet() const { return m_nMerkQualitaet; }

public slots:
    /// OK: checks the number (-1 to 100, else message 390 and the dialog stays open).
    void accept() override;

private:
    void OnStandard();
    void OnSlider(int position);
    void OnEdit(const QString& text);
    void ZeigeQualitaet(int quality, int sliderPos);
    static bool Lies(const QString& text, int& value);

    int m_nMerkQualitaet = 100;
    bool m_bFuelle = false; // set while the dialog itself writes into the slider and the edit
    QSlider* m_pSlider = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QCheckBox* m_pStandard = nullptr;
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
};
