#pragma once
// CDlgOBatch, "Einlesen und Konvertieren" (dialog 230, command 32876): converts pictures the
// program cannot use directly into ordinary picture files (BMP, GIF, JPEG, PNG, TIFF) in a
// target folder. Two routes:
//  - "Starten ..." 3129: files picked in the outside open-dialog library's dialog, each file's
//    picture as the library delivers it (imaging/OpenSaveDll). Disabled without a usable
//    library.
//  - "Starten ..." 3: every metafile (".wmf", ".emf") lying directly in the source folder,
//    drawn at the size and on the background the conversion options ask for
//    (imaging/DlgKonvertToBitmap, imaging/VektorKonvertierung).
// A file is named after its source with the target type's extension; a file there before the
// run is replaced, one written earlier in the same run is kept and the later source listed.
//
// Both routes run under the long-operation pump: progress repaints, Esc in this dialog stops
// after the current file, no other input reaches the program. Files that cannot be converted
// are listed at the end (297). [OBATCH] ZielPath, QuellPath and ZielTyp are written when a
// route starts, Quality by the quality button. GUI thread only; built on the caller's stack.

#include "imaging/OpenSaveDll.h"
#include "platform/values/ColorRef.h"

#include <QtCore/QSize>
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

class CDlgKonvertToBitmap;
class CMyQualityButton;
class CMyStaticTitel;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CDlgOBatch : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgOBatch(QWidget* parent = nullptr);
    ~CDlgOBatch() override;

    /// The library route (3129).
    void OnStartDll();
    /// The metafile route (3).
    void OnStartWmf();
    /// True when the outside library was found and bound when the dialog opened.
    bool IsDllVerwendbar() const { return m_bDllVerwendbar; }

    /// The progress of both routes: at 0 done the bar's range becomes 0..total; the action text
    /// shows `strText`, the counter "done / total" and the percent done x 100 / total ("0 %"
    /// without files).
    static void FortschrittCallback(int nFertig, int nAnzahl, const QString& strText, QWidget* pWnd);

    // ---- seams ----

    /// The folder browser behind both "..." buttons (a test's answer); unset: the program's.
    using OrdnerFrage = std::function<bool(const QString& strTitel, QString& strOrdner, QWidget* pParent)>;
    void SetOrdnerFrage(OrdnerFrage frage) { m_ordnerFrage = std::move(frage); }
    /// How the conversion options are run (exec unless set); returns the dialog's result.
    using KonvertLauf = std::function<int(CDlgKonvertToBitmap& dlg)>;
    void SetKonvertLauf(KonvertLauf lauf) { m_konvertLauf = std::move(lauf); }
    /// Called after metafile `i` was handled, before the Esc poll (tests press keys there).
    void SetNachDatei(std::function<void(int)> nach) { m_nachDatei = std::move(nach); }

    // The dialog's values (read from the controls by UpdateData).
    QString m_strZielPath;
    QString m_strQuellPath;
    int m_nZielTyp = 2;

    /// Moves the values between the members and the controls.
    bool UpdateData(bool bSpeichern = true);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    /// The job's start, common to both routes: the block, or null when a check failed (with
    /// its message).
    std::unique_ptr<OBATCHDATEN> BaueAuftrag();
    /// The job's end: buttons back, focus back, the error list shown.
    void BeendeAuftrag(std::unique_ptr<OBATCHDATEN> pDaten);
    /// Converts the metafiles of the job's source folder.
    void KonvertiereMetafiles(OBATCHDATEN& daten, QSize wahl, bool bOriginal, Argb hintergrund);
    void OnZielWaehlen();
    void OnQuelleWaehlen();
    bool Waehle(int nTitel, QString& strOrdner);

    QLineEdit* m_pZiel = nullptr;
    QLineEdit* m_pQuelle = nullptr;
    QComboBox* m_pTyp = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    CMyStaticTitel* m_pHinweis = nullptr;
    QLabel* m_pAktion = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pProzent = nullptr;
    QLabel* m_pZaehler = nullptr;
    QPushButton* m_pStartDll = nullptr;
    QPushButton* m_pStartWmf = nullptr;
    QPushButton* m_pSchliessen = nullptr;

    COpenSaveDll m_dll;
    bool m_bDllVerwendbar = false;
    bool m_bLaeuft = false;
    OrdnerFrage m_ordnerFrage;
    KonvertLauf m_konvertLauf;
    std::function<void(int)> m_nachDatei;
};
