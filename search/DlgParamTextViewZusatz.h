#pragma once
// CDlgParamTextViewZusatz (dialog 313 "Parameter"): the two settings of the additional-data
// editor, [TVZ] BKCOLOR (the tinted background, check box 2739 "Grüne Hintergrundfarbe") and
// [TVZ] SAVEDLG (ask before storing changed data, check box 2740 "Speicherabfrage vor
// Datenänderung ", with its trailing blank), both 1 when missing. Opening reads them; OK writes
// both into the program INI (nothing is written to a read-only one) and closes. The editor
// takes m_bFarbe and m_bSpeicherabfrage afterwards. GUI thread only.

#include "core/ini/SettingsKeys.h"

#include <QtWidgets/QDialog>

class QCheckBox;

class CDlgParamTextViewZusatz : public QDialog
{
    Q_OBJECT

public:
    static constexpr int IDD = 313;
    static constexpr int IDC_FARBE = 2739;
    static constexpr int IDC_SPEICHERABFRAGE = 2740;
    static constexpr SettingsKeys::IntKey kFarbe { "TVZ", "BKCOLOR", 1 };
    static constexpr SettingsKeys::IntKey kSpeicherabfrage { "TVZ", "SAVEDLG", 1 };

    explicit CDlgParamTextViewZusatz(QWidget* parent = nullptr);
    ~CDlgParamTextViewZusatz() override;

    bool m_bFarbe = true;
    bool m_bSpeicherabfrage = true;

    /// Reads both settings into the members and check boxes (DoModal runs it; tests call it).
    void InitDialog();
    /// InitDialog, then the dialog: QDialog::Accepted or Rejected.
    int DoModal();

    void accept() override;

private:
    QCheckBox* m_pFarbe = nullptr;
    QCheckBox* m_pSpeicherabfrage = nullptr;
};
