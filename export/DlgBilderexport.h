#pragma once
// "Bilderexport" (195), opened by "Export in ein Verzeichnis ..." (32846): the files of the shown
// or the marked pictures go into one folder under new names, prefix + running number + extension,
// either copied as they are or re-encoded in the chosen format. [Bilderexport] keeps the choices:
// read when the dialog opens, written after every "Export" whatever the run gave; the quality
// button keeps its own key there.
//
// Names: only the generated file name is lower-cased, never the folder (folders on Linux differ by
// case). A picture whose target would be the file of a picture of the same run is not exported
// (the error list names it), so no source is overwritten before it is read.
//
// Old files: the files directly in the target folder are counted and, on "Ja", deleted, except the
// files of the shown pictures. A target that is a database's folder, lies inside one, or is the
// home folder or the root is refused before anything is touched.
//
// The run is short work per picture (a copy, or one decode and encode) on the GUI thread with the
// dialog's own bar; Esc is polled after every picture and stops the run after it. The dialog
// closes after a run that was neither stopped nor refused. GUI thread only.

#include <QtWidgets/QDialog>

#include <QtCore/QSet>

class CBild;
class CBildArray;
class CMyQualityButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CDlgBilderexport : public QDialog
{
    Q_OBJECT

public:
    /// The formats of the combo, by index: 0 keeps each source's own format.
    enum Format { WIE_ORIGINAL = 0, BMP, GIF, JPG, PNG, TIF, FORMAT_ANZAHL };
    /// The extension of format `nFormat` with its dot; ".*" for WIE_ORIGINAL.
    static QString Endung(int nFormat);
    /// A generated file name: prefix, the number padded with zeros to `nStellen` digits (a
    /// minimum) and `strEndung`, all in lower case when `bKlein`.
    static QString Dateiname(
        const QString& strPrefix, quint64 nNummer, int nStellen, const QString& strEndung, bool bKlein);

    /// `pListe` is the document's shown list (borrowed; may be null: nothing to export).
    explicit CDlgBilderexport(CBildArray* pListe, QWidget* parent = nullptr);
    ~CDlgBilderexport() override;

    void OnInitDialog();
    int DoModal();

    /// Refreshes the example names and the enabled states ("Export" only with a folder, the
    /// properties box checked and disabled for "wie Originaldatei").
    void UpdateBeispiel();
    /// Runs the export with the values taken last: whether the dialog may close.
    bool Exportieren();

    QRadioButton* AlleButton() const { return m_pAlle; }
    QRadioButton* MarkiertButton() const { return m_pMarkiert; }
    QLineEdit* ZielEdit() const { return m_pZiel; }
    QComboBox* FormatCombo() const { return m_pFormat; }
    QCheckBox* EigenschaftenBox() const { return m_pEigenschaften; }
    QCheckBox* KleinBox() const { return m_pKlein; }
    QLineEdit* PrefixEdit() const { return m_pPrefix; }
    QLineEdit* NummerEdit() const { return m_pNummer; }
    QSpinBox* StellenSpin() const { return m_pStellen; }
    CMyQualityButton* QualitaetKnopf() const { return m_pQualitaet; }
    QLabel* Beispiel() const { return m_pBeispiel; }
    QLabel* FortschrittText() const { return m_pFortschrittText; }
    QLabel* EscHinweis() const { return m_pEscHinweis; }
    QProgressBar* Fortschritt() const { return m_pFortschritt; }
    QPushButton* ExportButton() const { return m_pExport; }

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEreignis) override;

private:
    /// Takes the controls' values; false (after a message) when the number is no unsigned
    /// 32-bit number.
    bool HoleWerte();
    void OnOK();
    void OnDurchsuchen();
    void WriteSettings();
    /// Asks about the files in the target folder; false on "Abbrechen".
    bool AlteDateienLoeschen(const QString& strOrdner);
    /// The target file of the picture with source `strQuelle` at `nIndex` among the exported.
    QString ZielDatei(const QString& strOrdner, const QString& strQuelle, int nIndex) const;
    /// What one picture's export does, decided on the GUI thread before the run.
    struct Auftrag
    {
        QString strQuelle;
        QString strZiel;
        QString strTemp; ///< hidden file beside the target, renamed onto it when taken
        bool bKopieren = false;
        bool bEigenschaften = true;
        int nQualitaet = 100;
        bool bZielIstQuelle = false;
    };
    /// The order for the `nIndex`-th exported picture.
    Auftrag AuftragFuer(const CBild& bild, int nIndex) const;
    /// Writes one picture into its hidden file: a copy, or a picture of its own re-encoded. Runs on
    /// a worker and touches nothing else.
    static bool ExportBild(const Auftrag& auftrag);

    CBildArray* m_pListe;
    QString m_strZiel;
    int m_nFormat = 0;
    bool m_bEigenschaften = true;
    bool m_bKlein = true;
    QString m_strPrefix;
    quint32 m_nNummer = 0;
    int m_nStellen = 0;
    /// The run's target folder, made absolute and clean.
    QString m_strOrdner;
    /// The same as it is found on disk (links resolved): targets are compared with the sources
    /// by it.
    QString m_strEchterOrdner;
    /// The files of the run's pictures, as found on disk: never a target.
    QSet<QString> m_quellen;
    /// A check's message box is open: leaving a field then is no user's move.
    bool m_bPruefen = false;

    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkiert = nullptr;
    QLineEdit* m_pZiel = nullptr;
    QComboBox* m_pFormat = nullptr;
    QCheckBox* m_pEigenschaften = nullptr;
    QCheckBox* m_pKlein = nullptr;
    QLineEdit* m_pPrefix = nullptr;
    QLineEdit* m_pNummer = nullptr;
    QSpinBox* m_pStellen = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    QLabel* m_pBeispiel = nullptr;
    QLabel* m_pFortschrittText = nullptr;
    QLabel* m_pEscHinweis = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QPushButton* m_pExport = nullptr;
};
