#pragma once
// CDlgBatchKonvert: "Batch Konvertierung" (204), the settings of a batch conversion of the shown
// or the marked pictures: target folder, format and quality, one of four size rules, sharpening,
// the interpolation, and names either numbered after a prefix or like the source file in a
// subfolder named like the source's folder. The settings live in [BATCH]: read when the dialog
// opens, written when it goes, whichever way it closes (the quality button keeps its own key).
//
// "Start" checks the values (digits 1-8; percent 1-1000 and a box of 1-30000 pixels where the
// size mode uses them), refuses a target folder that belongs to a picture database (or is the
// home folder or the root), creates the target folder with its parents and runs the job in
// CDlgBatchProgress; the dialog stays open for further runs. Enter does nothing; "Schließen"
// ends the dialog. "Bildtext ..." opens the caption box through the seam it was given; without
// one the button stays disabled.
//
// GUI thread only.

#include "export/BatchKonvertJob.h"
#include "export/DlgBatchProgress.h"

#include <QtWidgets/QDialog>
#include <functional>

class CBildArray;
class CMyQualityButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CDlgBatchKonvert : public QDialog
{
    Q_OBJECT

public:
    /// Converts pictures of `pListe` (borrowed; marked are those selected).
    CDlgBatchKonvert(CBildArray* pListe, BatchTextDialog bildText = {}, QWidget* parent = nullptr);
    /// Writes [BATCH].
    ~CDlgBatchKonvert() override;

    void OnInitDialog();
    int DoModal();

    /// The size-mode rule: which edits are enabled; mode 3 selects JPEG and locks the format.
    void OnSizeMode();
    /// "wie Quelldateiname": the naming edits and the example only when unchecked.
    void OnWieQuelle();
    /// The five example names.
    void UpdateBeispiel();
    /// "...": the folder chooser.
    void OnWaehlen();
    /// "Bildtext ...".
    void OnBildText();
    /// "Start": checks, creates the folder, runs the job. False when no job ran.
    bool OnStart();

    /// The job the controls describe; false (after a message) when a value is out of range.
    bool WerteHolen(BatchJob& job);

    /// Called with each progress dialog before it runs (tests).
    std::function<void(CDlgBatchProgress&)> vorLauf;

    QRadioButton* AlleButton() const { return m_pAlle; }
    QRadioButton* MarkiertButton() const { return m_pMarkiert; }
    CMyQualityButton* QualitaetButton() const { return m_pQualitaet; }
    QCheckBox* EigenschaftenCheck() const { return m_pEigenschaften; }
    QLineEdit* ZielEdit() const { return m_pZiel; }
    QComboBox* FormatCombo() const { return m_pFormat; }
    QComboBox* InterpolationCombo() const { return m_pInterpolation; }
    QRadioButton* ModusButton(int nModus) const { return m_pModus[nModus]; }
    QLineEdit* ProzentEdit() const { return m_pProzent; }
    QLineEdit* BreiteEdit() const { return m_pBreite; }
    QLineEdit* HoeheEdit() const { return m_pHoehe; }
    QCheckBox* GekacheltCheck() const { return m_pGekachelt; }
    QLineEdit* PrefixEdit() const { return m_pPrefix; }
    QLineEdit* NummerEdit() const { return m_pNummer; }
    QSpinBox* StellenSpin() const { return m_pStellen; }
    QCheckBox* WieQuelleCheck() const { return m_pWieQuelle; }
    QRadioButton* ScharfButton(int nStufe) const { return m_pScharf[nStufe]; }
    QLabel* Beispiel() const { return m_pBeispiel; }
    QPushButton* StartButton() const { return m_pStart; }
    QPushButton* BildTextButton() const { return m_pBildText; }
    QPushButton* SchliessenButton() const { return m_pSchliessen; }

public slots:
    /// Enter ends nothing.
    void accept() override { }

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEreignis) override;

private:
    int SizeMode() const;
    void Schreiben();

    CBildArray* m_pListe;
    BatchTextDialog m_bildText;
    bool m_bGeschrieben = false;
    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkiert = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    QLabel* m_pQualitaetText = nullptr;
    QCheckBox* m_pEigenschaften = nullptr;
    QLineEdit* m_pZiel = nullptr;
    QPushButton* m_pWaehlen = nullptr;
    QComboBox* m_pFormat = nullptr;
    QComboBox* m_pInterpolation = nullptr;
    QRadioButton* m_pModus[4] {};
    QLineEdit* m_pProzent = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QCheckBox* m_pGekachelt = nullptr;
    QLineEdit* m_pPrefix = nullptr;
    QLineEdit* m_pNummer = nullptr;
    QSpinBox* m_pStellen = nullptr;
    QCheckBox* m_pWieQuelle = nullptr;
    QRadioButton* m_pScharf[4] {};
    QLabel* m_pBeispiel = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pBildText = nullptr;
    QPushButton* m_pSchliessen = nullptr;
};
