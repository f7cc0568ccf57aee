#pragma once
// CDlgDatenbankTest (dialog 174 "Test der Datenbank"): checks the open database and offers to
// mend what it finds. In order, each step only while the ones before it passed: repair and
// compact (CKuvo::RepairAndCompact), entries without picture files or thumbnail rows, picture
// files in the database folder without entries, and whether every picture file decodes. A step
// that finds problems shows them in its result dialog (CDlgTestDatenbankAnzeige,
// CDlgTestDatenbankAnzeige2) and ends the run, naming there the ticked checks it leaves out;
// when every step passed, message 244 says so. With "Mit Bildanzeige" every picture that
// reads is drawn, from the copy the check's worker made of its own decode.
//
// The checks themselves are CDatenbankPruefung (admin/DatenbankPruefung.h), shared with the
// archive's silent run. Here they run on the GUI thread inside the one pump
// (ui/work/LongOperationPump.h) with this dialog as its input window: Esc and "Abbrechen"
// during a pass stop it, the display is painted, other windows get no input. Progress and
// counter change at most once per progress interval (one clock for all passes) and always at
// the last record.
//
// Deleting entries removes their rows; their files and audio files go only when they lie inside
// the database folder (a stored file name may point anywhere). Entries whose file is there but
// whose thumbnail row is missing get their thumbnail built and stored again.
//
// GUI thread only. The database access object and the shown list are borrowed.

#include "admin/DatenbankPruefung.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QDialog>
#include <functional>

class CBildArray;
class CKuvo;
class LongOperationPump;
class QCheckBox;
class QImage;
class QLabel;
class QProgressBar;
class QPushButton;

class CDlgDatenbankTest : public QDialog, private IDurchlaufAnzeige
{
    Q_OBJECT

public:
    /// What the dialog needs of the main window.
    struct Dienste
    {
        /// The shown list, emptied (with the saved list) before entries are deleted; may be null.
        CBildArray* pListe = nullptr;
        /// Sends a view hint to the document's views; may be empty.
        std::function<void(int nHint)> hinweis;
    };

    CDlgDatenbankTest(QWidget* parent, CKuvo& kuvo, Dienste dienste);
    ~CDlgDatenbankTest() override;

    /// Sets up the controls as opening does (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    /// "Testen": the ticked steps in order. True when every step that ran passed.
    bool OnTesten();
    /// Enable states after a click on one of the three checks.
    void EnableStates();

    QCheckBox* Reparieren() const { return m_pReparieren; }
    QCheckBox* Dateien() const { return m_pDateien; }
    QCheckBox* Waisen() const { return m_pWaisen; }
    QCheckBox* Lesbarkeit() const { return m_pLesbarkeit; }
    QCheckBox* Bildanzeige() const { return m_pBildanzeige; }
    QPushButton* Testen() const { return m_pTesten; }
    QLabel* Zaehler() const { return m_pZaehler; }
    /// True while a pass runs.
    bool Laeuft() const { return m_pPumpe != nullptr; }

public slots:
    /// "Abbrechen" and Esc: during a pass they stop it, otherwise they close the dialog.
    void reject() override;

private:
    // IDurchlaufAnzeige
    void Datensatz(int n, int nAnzahl, const QString& strPfad, qint64 nKey, int nModus) override;
    bool Abbruch() override;

    /// Runs a record pass in `nModus` inside the pump; false when stopped or failed.
    bool Durchlauf(int nModus);
    bool EintraegeTesten();
    bool WaisenTesten();
    bool LesbarkeitTesten();
    /// Deletes the entries `eintraege` (rows, and their files inside the database folder).
    void EintraegeLoeschen(const QList<TestEintrag>& eintraege);
    /// Builds and stores the thumbnails of `eintraege`.
    void ThumbnailsNeuErstellen(const QList<TestEintrag>& eintraege);
    /// Deletes `strPfad` and its audio file when they lie inside the database folder.
    bool DateiLoeschen(const QString& strPfad, bool bPapierkorb);
    /// Draws `bild` (already fitted into the display area by the check's worker) at once.
    void BildZeigen(const QImage& bild);
    /// The steps of a run, in their order.
    enum Schritt { SCHRITT_EINTRAEGE = 2, SCHRITT_WAISEN = 3, SCHRITT_LESBARKEIT = 4 };
    /// The note for a result list of step `nSchritt`, which ends the run: the ticked checks
    /// after it that do not run (empty when there are none).
    QString NichtAusgefuehrt(int nSchritt) const;
    void Fortschritt(int n, int nAnzahl);
    void Texte(const QString& aktion, const QString& objekt = QString(), const QString& zaehler = QString());

    CKuvo& m_kuvo;
    Dienste m_dienste;
    CDatenbankPruefung m_pruefung;
    QCheckBox* m_pReparieren = nullptr;
    QCheckBox* m_pDateien = nullptr;
    QCheckBox* m_pWaisen = nullptr;
    QCheckBox* m_pLesbarkeit = nullptr;
    QCheckBox* m_pBildanzeige = nullptr;
    QLabel* m_pAktion = nullptr;
    QLabel* m_pObjekt = nullptr;
    QLabel* m_pZaehler = nullptr;
    QLabel* m_pAnzeige = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pTesten = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
    LongOperationPump* m_pPumpe = nullptr;
    /// The clock of the progress updates, shared by all passes of a run.
    QElapsedTimer m_uhr;
    /// When the pump last served events.
    QElapsedTimer m_pollUhr;
    bool m_bAbbruch = false;
};
