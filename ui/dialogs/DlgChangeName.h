#pragma once
// The dialog "Name ändern": shows the old name and asks for a new one, which the opener may
// refuse (a name that exists already).
//
// The opener passes its check to the constructor: it gets the new name and answers true when
// the name may be used. OK with a blank name keeps the dialog open and asks for one (9721); OK
// with a refused name keeps the dialog open and shows message 466;
// a dialog without a check refuses every name, so an opener cannot forget to answer.
// GUI thread only; the check runs on it, inside accept().

#include <QtWidgets/QDialog>

#include <functional>

class QLineEdit;

class CDlgChangeName : public QDialog
{
    Q_OBJECT

public:
    /// True when `neuerName` may be used.
    using Pruefung = std::function<bool(const QString& neuerName)>;

    explicit CDlgChangeName(Pruefung pruefung, QWidget* parent = nullptr);
    ~CDlgChangeName() override;

    /// The old name (the caller sets it) and, after OK, the new one.
    QString m_strAlt;
    QString m_strNeu;

    /// Fills the fields (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    QLineEdit* AltFeld() const { return m_pAlt; }
    QLineEdit* NeuFeld() const { return m_pNeu; }

public slots:
    /// OK: asks the check; closes only when it accepts the new name.
    void accept() override;

private:
    Pruefung m_pruefung;
    QLineEdit* m_pAlt = nullptr;
    QLineEdit* m_pNeu = nullptr;
};
