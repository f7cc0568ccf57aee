#pragma once
// The dialog "Fotograf": edits one photographer name of the value list (section "FOTOGRAF"
// of the value-list file). "Neu" ends it with kNeu, "Ändern" with kAendern, "Abbrechen"
// with QDialog::Rejected; the caller then adds or renames the photographer. Enter ends
// nothing: the user must say which of the two is meant.
//
// When the value-list file is read-only (its owner's write bit cleared) "Neu" and "Ändern"
// stay disabled. GUI thread only.

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class CDlgFotograf : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kNeu = 100;
    static constexpr int kAendern = 101;
    /// The most characters a name may have.
    static constexpr int kMaxLaenge = 30;

    /// `keyWortIni`: the value-list file; empty means the one CBilddatenhelper names.
    explicit CDlgFotograf(const QString& keyWortIni = QString(), QWidget* parent = nullptr);
    ~CDlgFotograf() override;

    /// The name: set by the caller, read after kNeu or kAendern.
    QString m_strName;

    /// Fills the field and sets the buttons (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    QLineEdit* NameFeld() const { return m_pName; }
    QPushButton* NeuKnopf() const { return m_pNeu; }
    QPushButton* AendernKnopf() const { return m_pAendern; }

public slots:
    /// Enter: nothing.
    void accept() override;

private:
    void Beende(int ergebnis);

    QString m_strKeyWortIni;
    QLineEdit* m_pName = nullptr;
    QPushButton* m_pNeu = nullptr;
    QPushButton* m_pAendern = nullptr;
};
