#pragma once
// CDlgBatchProgress: "Batch Konvertierung Fortschrittsanzeige" (205), the run of a batch
// conversion (export/DlgBatchKonvert.h) with its log.
//
// The caller fills the job (BatchJob) and calls DoModal. Before anything is decoded the dialog
// takes per picture, in list order, what the workers need (source path, target name, size rule):
// running numbers are given here and used up whatever the outcome. The pictures are worked on the
// ordered pipeline (ui/work/OrderedPipeline.h) under the long-operation pump, whose input window
// is this dialog; each result is taken in list order on the GUI thread, where its file is moved
// onto the target and its lines are logged ("Lese: ...", "Schreibe: ...", "Ok" or "Nicht Ok : ...").
// A result never replaces a source picture of the job nor a file the job wrote before ("Nicht
// Ok" with the reason).
//
// "Abbrechen" and Esc only set the cancel flag: the picture taken next is finished and logged,
// the pictures after it are dropped with their files and the dialog closes by itself. Otherwise
// "Schließen" is enabled at the end and the user reads the log. No widget and no picture record
// is touched off the GUI thread.
//
// GUI thread only.

#include "export/BatchKonvertJob.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <atomic>

class CBildArray;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

/// A batch conversion as the settings dialog hands it over.
struct BatchJob
{
    CBildArray* pListe = nullptr; ///< the shown list; not owned
    bool bNurMarkiert = false; ///< only the marked pictures
    int nQualitaet = 90; ///< -1: the encoder's default
    bool bEigenschaften = false;
    QString strZiel; ///< the target folder, "/"-terminated
    BatchGroessenRegel regel;
    int nInterpolation = 0; ///< mode 0..7 (the combo entry's data)
    int nFormat = 2; ///< 0 BMP, 1 GIF, 2 JPEG, 3 PNG, 4 TIFF, 5 like the source
    int nNummer = 1; ///< the first running number
    int nStellen = 4; ///< 1-8
    int nScharfzeichnen = 0; ///< 0-3
    bool bWieQuelle = false; ///< named like the source, in a subfolder named like its folder
    QString strPrefix;
    bool bText = false; ///< draw the caption box of [TextBatch] into every picture
};

class CDlgBatchProgress : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgBatchProgress(QWidget* parent = nullptr);
    ~CDlgBatchProgress() override;

    BatchJob m_job;

    /// Runs the job; returns once the user closed the dialog, or at once after a cancel.
    int DoModal();

    /// Appends `strText` at the end of the log.
    void AddLog(const QString& strText);
    /// The log as written, lines ending in "\r\n".
    const QString& LogText() const { return m_strLog; }
    /// True once "Abbrechen" or Esc asked to stop.
    bool Abgebrochen() const { return m_abbruch.load(); }
    /// The files written by the run, in list order.
    const QStringList& Geschrieben() const { return m_geschrieben; }

    QPlainTextEdit* LogEdit() const { return m_pLog; }
    QLabel* Zaehler() const { return m_pZaehler; }
    QProgressBar* EinzelBalken() const { return m_pEinzel; }
    QProgressBar* GesamtBalken() const { return m_pGesamt; }
    QPushButton* AbbrechenButton() const { return m_pAbbrechen; }
    QPushButton* SchliessenButton() const { return m_pSchliessen; }

public slots:
    /// Esc and "Abbrechen": only the cancel flag.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Ausfuehren();

    QString m_strLog;
    QStringList m_geschrieben;
    std::atomic<bool> m_abbruch { false };
    bool m_bLaeuft = false;
    QPlainTextEdit* m_pLog = nullptr;
    QLabel* m_pZaehler = nullptr;
    QProgressBar* m_pEinzel = nullptr;
    QProgressBar* m_pGesamt = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
    QPushButton* m_pSchliessen = nullptr;
};
