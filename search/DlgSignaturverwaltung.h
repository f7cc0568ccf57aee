#pragma once
// CDlgSignaturverwaltung (dialog 309 "Signaturverwaltung"): proposes the next signature of the
// archive from the last one handed out ("SIGNATUR" of section "SIGNATUR" in "KeyWort.ini", see
// CBilddatenhelper::GetLastSignatur) and records the one the user confirms as the new last one.
// The additional-data editor opens it from "..." beside its signature field and takes
// m_csNeu on QDialog::Accepted.
//
// The proposal counts the run of digits that ends the last signature up by one, as text with
// carry, so a run of any length works and keeps its width ("A-0099" -> "A-0100", "A-9999" ->
// "A-10000"); a signature without trailing digits gets "1" appended. OK writes a non-empty
// signature as the last one; a failed write shows message 276 and leaves the dialog open with
// the proposal as it was. An empty signature closes without writing. GUI thread only.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QLineEdit;

class CDlgSignaturverwaltung : public QDialog
{
    Q_OBJECT

public:
    static constexpr int IDD = 309;
    static constexpr int IDC_LETZTE = 2692; // read-only
    static constexpr int IDC_NEU = 2693;

    explicit CDlgSignaturverwaltung(QWidget* parent = nullptr);
    ~CDlgSignaturverwaltung() override;

    /// The last signature handed out, as read on opening.
    QString m_csLetzte;
    /// The proposed and edited new signature; the result after OK.
    QString m_csNeu;

    /// The signature that follows `letzte`: its trailing digit run plus one, at least as
    /// wide as the run; without trailing digits `letzte` + "1".
    static QString NaechsteSignatur(const QString& letzte);

    /// Reads the last signature and fills both edits (DoModal runs it; tests call it directly).
    void InitDialog();
    /// InitDialog, then the dialog: QDialog::Accepted or Rejected.
    int DoModal();

    void accept() override;

private:
    QLineEdit* m_pLetzte = nullptr;
    QLineEdit* m_pNeu = nullptr;
};
