#pragma once
// CDlgBemerkung (dialog 266 "Bemerkung"): edits the remark ("Bemerkung") in the info file
// Korvinax.info of one database. The caller sets the folder and the display name; the
// opening reads the info file (message 177 when it is missing, and the dialog ends with
// IDCANCEL at once). OK reads the file again and writes it back with the new remark, at most
// 75 characters.
//
// IDOK means the remark is stored. When the second reading or the write fails (the file went
// away, a read-only folder or file), the user is told and the dialog ends with IDCANCEL.
//
// A read-only or linked database's info file belongs to someone else (it is renamed or
// written only by its owner): with SetNurLesen the remark is shown, OK is disabled and
// nothing is written. GUI thread only.

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class CDlgBemerkung : public QDialog
{
    Q_OBJECT

public:
    /// The longest remark the edit takes.
    static constexpr int kMaxLaenge = 75;

    explicit CDlgBemerkung(QWidget* parent = nullptr);

    /// Reads the info file and fills the fields; false (after message 177) when it cannot
    /// be read (DoModal calls it; tests call it).
    bool InitDialog();
    /// IDOK (QDialog::Accepted) when the remark was stored, else IDCANCEL's 0.
    int DoModal();

    /// The database folder (input).
    QString m_strVerzeichnis;
    /// The display name shown in 2507 (input).
    QString m_strName;
    /// The remark: read at the opening, the stored text after OK.
    QString m_strBemerkung;

    /// The remark is only shown (a read-only or linked database).
    void SetNurLesen(bool bNurLesen) { m_bNurLesen = bNurLesen; }

    QLineEdit* BemerkungFeld() const { return m_pBemerkung; }
    QLineEdit* NameFeld() const { return m_pName; }
    QPushButton* OkKnopf() const { return m_pOk; }

public slots:
    void accept() override;

private:
    QLineEdit* m_pBemerkung = nullptr;
    QLineEdit* m_pName = nullptr;
    QPushButton* m_pOk = nullptr;
    bool m_bNurLesen = false;
};
