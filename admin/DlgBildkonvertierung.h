#pragma once
// The dialog "Bildkonvertierung" (355): how pictures are resized on their way into the
// store (the clipboard import with conversion). Four size modes: 0 by percent, 1 into a
// width x height box, 2 the files taken over unchanged (no options), 3 the same size but
// redrawn with the interpolation and saved with the quality and property choice. The
// choices live in [BILDKONV]; the quality button is bound to [BILDKONV] Quality.
//
// GUI thread only.

#include "admin/ImportOption.h"

#include <QtWidgets/QDialog>

class CMyQualityButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CDlgBildkonvertierung : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgBildkonvertierung(QWidget* parent = nullptr);
    ~CDlgBildkonvertierung() override;

    /// Reads [BILDKONV] into the controls and applies the size mode.
    void OnInitDialog();
    int DoModal();

    /// The result of OK: the values to convert with.
    KONVERTDATEN m_Konvert;
    /// Size mode 2 was chosen: take the files over without conversion.
    bool m_bOhneKonvertierung = false;

    /// Shows and enables the controls of size mode `nModus` (0-3).
    void SetzeModus(int nModus);
    int Modus() const;

    QComboBox* MethodeCombo() const { return m_pMethode; }
    QLineEdit* ProzentEdit() const { return m_pProzent; }
    QLineEdit* BreiteEdit() const { return m_pBreite; }
    QLineEdit* HoeheEdit() const { return m_pHoehe; }
    QRadioButton* ModusButton(int n) const { return m_pModus[n]; }
    CMyQualityButton* QualityButton() const { return m_pQualitaet; }

public slots:
    void accept() override;

private:
    QRadioButton* m_pModus[4] = {};
    QLineEdit* m_pProzent = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QGroupBox* m_pOptionen = nullptr;
    QLabel* m_pMethodeLabel = nullptr;
    QComboBox* m_pMethode = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    QCheckBox* m_pEigenschaften = nullptr;
};
