#pragma once
// CDlgIconLibrary, "Zerlegen von Symbolbibliotheken in Symboldateien" (dialog 229, command
// 32875): takes every icon library (".icl") of a source folder, with its subfolders when asked,
// and writes each of its icons as a BMP file in the large (32 x 32) and/or the small (16 x 16)
// size into a target folder, one subfolder per library when asked. The files are named
// "<name>_<index>_large.bmp" / "<name>_<index>_small.bmp"; existing files are overwritten.
//
// OK starts a run; the dialog stays open afterwards and "Abbrechen" closes it. The run goes
// under the long-operation pump: the bar and texts repaint, Esc pressed in this dialog stops
// after the library being split, and no other input reaches the program meanwhile. Icons that
// cannot be written and libraries that cannot be read whole are listed at the end.
//
// [IconLibrary] PathICL, PathICO, SubverzICL, SubverzICO, Large, Small are read when the dialog
// opens and written when a run starts. GUI thread only.

#include <QtWidgets/QDialog>

#include <functional>

class CMyStaticTitel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CDlgIconLibrary : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgIconLibrary(QWidget* parent = nullptr);
    ~CDlgIconLibrary() override;

    /// OK: checks the folders, writes the settings and runs.
    void OnOK();
    /// Splits every library of the source folder (the members as they are).
    void ZerlegeBibliotheken();
    /// Splits one library into the target folder.
    void ZerlegeBibliothek(const QString& strPfad);
    /// Writes one icon picture; the format follows the extension. False when it fails.
    static bool SchreibeSymbol(const QImage& symbol, const QString& strDatei);

    /// The folder browser behind both "..." buttons (a test's answer); unset: the program's.
    using OrdnerFrage = std::function<bool(const QString& strTitel, QString& strOrdner, QWidget* pParent)>;
    void SetOrdnerFrage(OrdnerFrage frage) { m_ordnerFrage = std::move(frage); }
    /// Called after library `i` was split, before the Esc poll (tests press keys there).
    void SetNachBibliothek(std::function<void(int)> nach) { m_nachBibliothek = std::move(nach); }

    // The dialog's values (read from the controls by UpdateData).
    QString m_strQuelle;
    QString m_strZiel;
    bool m_bSubverzICL = true;
    bool m_bSubverzICO = true;
    bool m_bGross = true;
    bool m_bKlein = false;

    /// Moves the values between the members and the controls.
    bool UpdateData(bool bSpeichern = true);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnQuelleWaehlen();
    void OnZielWaehlen();
    bool Waehle(int nTitel, QString& strOrdner);

    QLineEdit* m_pQuelle = nullptr;
    QLineEdit* m_pZiel = nullptr;
    QCheckBox* m_pSubverzICL = nullptr;
    QCheckBox* m_pSubverzICO = nullptr;
    QCheckBox* m_pGross = nullptr;
    QCheckBox* m_pKlein = nullptr;
    CMyStaticTitel* m_pHinweis = nullptr;
    QLabel* m_pAktion = nullptr;
    QLabel* m_pProzent = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
    OrdnerFrage m_ordnerFrage;
    std::function<void(int)> m_nachBibliothek;
    bool m_bLaeuft = false;
};
