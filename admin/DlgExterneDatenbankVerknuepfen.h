#pragma once
// CDlgExterneDatenbankVerknuepfen (dialog 345 "Externe Datenbanken verknüpfen"): links every
// database found below one folder for this program run, in the management tree's folder the
// user names ("*** TempBilder ***" by default) followed by the folders between the searched
// folder and each database. The walk is always recursive and shortened (databases inside a
// database folder are not found) and runs on a worker as in CDlgExterneDatenbankenSuchen; Esc
// stops it after the folder it is in and the databases found so far are linked.
//
// Start-up runs Verknuepfen on a dialog that is never shown, with the command file's values;
// only the button writes the profile. GUI thread only.

#include <QtWidgets/QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

class CDlgExterneDatenbankVerknuepfen : public QDialog
{
    Q_OBJECT

public:
    /// The folder browser: true and the folder replaced when the user chose one (empty: the
    /// program's own).
    using OrdnerWahl = std::function<bool(const QString& strTitel, QString& strOrdner, QWidget* pParent)>;

    explicit CDlgExterneDatenbankVerknuepfen(QWidget* parent = nullptr, OrdnerWahl ordnerWaehlen = {});
    ~CDlgExterneDatenbankVerknuepfen() override;

    /// Reads the three values from the profile (DoModal calls it).
    void InitDialog();
    int DoModal();

    /// "Verknüpfen": 384 and the dialog stays with an empty folder; else stores the values in
    /// [ExtDbVerk], links and ends with OK.
    void OnBtnVerknuepfen();
    /// Links every database below the current folder; returns how many were linked.
    int Verknuepfen();

    QLineEdit* VerzeichnisFeld() const { return m_pVerzeichnis; }
    QLineEdit* OrdnerFeld() const { return m_pOrdner; }
    QCheckBox* ReadOnly() const { return m_pReadOnly; }
    /// ".info" files the last walk met.
    int InfoGezaehlt() const { return m_nInfo; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList SearchInfoFiles(const QString& strVerzeichnis);
    int LinkAll(const QString& strVerzeichnis, const QString& strKnoten, const QStringList& dateien);

    OrdnerWahl m_ordnerWaehlen;
    int m_nInfo = 0;
    QLineEdit* m_pVerzeichnis = nullptr;
    QLineEdit* m_pOrdner = nullptr;
    QCheckBox* m_pReadOnly = nullptr;
    QPushButton* m_pVerknuepfen = nullptr;
};
