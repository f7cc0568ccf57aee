#pragma once
// "Datenbankexport als Textdatei" (226), opened by "Export als Textdatei ..." (32873): writes the
// texts and values of the shown or the marked pictures into "Korvinax.txt" in a target folder
// (see export/Textdatei.h for the file), on request with copies of the picture files in its
// folder "Pic" and JPEG thumbnails in "MiniPic". [ExportTextdatei] keeps the target folder and
// the two choices; "Export" writes them whatever the run gave and closes only after a run that
// went through. Esc stops the run after the current picture and keeps the dialog open.
//
// Old files: only the files an export writes ("Korvinax.txt", and in "Pic" and "MiniPic" the
// files named by eight digits and an extension) are counted and, on "Ja", deleted; anything
// else in those folders stays. A target that is a database's folder, lies inside one, or is the
// home folder or the root is refused before anything is touched.
//
// The run is short work per picture (a file copy, a thumbnail) on the GUI thread, with its own
// bar and the application's Esc poll at most once a second, as the program's long runs do.
// GUI thread only.

#include <QtWidgets/QDialog>

class CBild;
class CBildArray;
class CKuvo;
class QCheckBox;
class QFile;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class CDlgExportAlsTextdatei : public QDialog
{
    Q_OBJECT

public:
    /// `pListe` is the document's shown list, `pKuvo` the open database (both borrowed; the
    /// database may be null: the pictures then name no database of their own).
    CDlgExportAlsTextdatei(CBildArray* pListe, const CKuvo* pKuvo, QWidget* parent = nullptr);
    ~CDlgExportAlsTextdatei() override;

    void OnInitDialog();
    int DoModal();

    /// Runs the export with the dialog's values: FALSE when stopped, refused or failed.
    bool ExportTextdatei();

    QRadioButton* AlleButton() const { return m_pAlle; }
    QRadioButton* MarkiertButton() const { return m_pMarkiert; }
    QCheckBox* MiniaturenBox() const { return m_pMiniaturen; }
    QCheckBox* BilderBox() const { return m_pBilder; }
    QLineEdit* ZielEdit() const { return m_pZiel; }
    QLineEdit* BemerkungEdit() const { return m_pBemerkung; }
    QPushButton* ExportButton() const { return m_pExport; }
    QLabel* FortschrittText() const { return m_pFortschrittText; }
    QProgressBar* Fortschritt() const { return m_pFortschritt; }

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEreignis) override;

private:
    void OnOK();
    void OnDurchsuchen();
    void ExportEinschalten();
    /// Asks about the export's own files in `strOrdner`; false on "Abbrechen".
    bool AlteDateien(const QString& strOrdner, bool bHauptordner);
    /// Writes one picture's files and section; the number is used up in every case.
    void WriteBildSection(CBild& bild, QFile& datei);

    CBildArray* m_pListe;
    const CKuvo* m_pKuvo;
    QString m_strPic;
    QString m_strMiniPic;
    int m_nNummer = 1;
    bool m_bBilder = true;
    bool m_bMiniaturen = false;

    QLabel* m_pFortschrittText = nullptr;
    QLabel* m_pEscHinweis = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkiert = nullptr;
    QCheckBox* m_pMiniaturen = nullptr;
    QCheckBox* m_pBilder = nullptr;
    QLineEdit* m_pZiel = nullptr;
    QLineEdit* m_pBemerkung = nullptr;
    QPushButton* m_pExport = nullptr;
};
