#pragma once
// CDlgScannerQuelle: the choice of the scanner source ("Quelle auswählen ..."). Lists the
// devices the scanner layer found with maker, model and device name; the source chosen before
// is selected. OK (or a double click) returns the chosen device's name, "Abbrechen" returns
// nothing and leaves the caller's choice alone. GUI thread only.

#include "platform/sane/Scanner.h"

#include <QtWidgets/QDialog>

class QTreeWidget;
class QPushButton;

class CDlgScannerQuelle : public QDialog
{
    Q_OBJECT

public:
    CDlgScannerQuelle(QWidget* pParent, const QList<scanner::Device>& quellen, const QString& strVorgabe);
    ~CDlgScannerQuelle() override;

    /// Output after OK: the chosen device's name.
    QString m_strQuelle;

    int DoModal();
    QTreeWidget* Liste() const { return m_pListe; }

public slots:
    void accept() override;

private:
    QTreeWidget* m_pListe = nullptr;
    QPushButton* m_pOk = nullptr;
};
