#pragma once
// CDlgGruppenTexte (dialog 168): the texts and the Kurzfassung mark of every marked picture of
// the shown list, edited at once. The main window's command 32813 "Gruppentexte ..." opens it
// (search/GruppentexteAnschluss.h); the frame stores pending text edits before it and shows
// the new texts after OK.
//
// Opening walks the marked pictures (selection flag of the shown list) once: a field that is
// the same in all of them shows that text on white; one that differs is empty on light red
// (255, 128, 128), and stays red while the dialog is open. The distinct non-empty values of
// each field are kept for "Anzeigen..." (CDlgGruppenTexteAnzeigen). A field counts as changed
// once the user typed into it, took a value from "Anzeigen...", "Zoom ..." or the keyword
// chooser "S", or clicked the Kurzfassung box; OK is enabled only while some field changed.
//
// OK writes the changed fields (mode Ersetzen: the typed text replaces the old one; mode
// Hinzufügen: it is appended after one blank; the result is trimmed) and nothing else:
// - Before it writes anything it asks, when in mode Ersetzen a field whose texts differed
//   among the pictures has been emptied, whether that field shall really be emptied in every
//   marked picture (the user saw nothing there to delete, and the keyword field has no
//   undo). "Nein" keeps the dialog open and writes nothing.
// - Only pictures whose values really change are written, each through CKuvo::UpdateBild
//   (which hands its undo record to the undo list), all in one transaction whose COMMIT is
//   checked. A picture whose write fails keeps its old values in memory and gets one line in
//   the error list; a failed COMMIT puts every picture back. A lock of another process that
//   outlasts the busy timeout gets one line for all pictures, not one each.
// - When not every changed picture was written, the dialog stays open with the typed texts
//   and the error list ends with how many were written: OK tries again for the pictures not
//   yet written (those written stay as they are, so "Hinzufügen" never appends twice), and
//   "Abbrechen" drops the typing. The error list is shown once at the end.
//
// The dialog borrows the shown list and the database access object for its one DoModal.
// GUI thread only.

#include "core/util/MyStringArrays.h"
#include "resources/DialogIds.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/qrgb.h>
#include <QtWidgets/QDialog>
#include <array>
#include <functional>

class CBild;
class CBildArray;
class CKuvo;
class CMyStaticTitel;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class CDlgGruppenTexte : public QDialog
{
    Q_OBJECT

public:
    static constexpr int IDD = 168;
    static constexpr int IDC_TITEL = 1310;
    static constexpr int IDC_KURZFASSUNG = 2894;
    static constexpr int IDC_AUSWAHL = 2627; ///< "S"
    static constexpr int IDC_ZOOM = 2630;
    static constexpr int IDC_ANZEIGEN = 1181;
    static constexpr int IDC_ERSETZEN = 1278;
    static constexpr int IDC_HINZUFUEGEN = 1279;
    static constexpr int IDC_FORTSCHRITT = 1149;
    /// Longest text of the first five fields.
    static constexpr int kMaxZeichen = 255;
    /// Background of a field whose value differs among the marked pictures.
    static constexpr QRgb kHellrot = 0xFFFF8080;

    /// The six text fields, in the order of the table below.
    enum Feld { BESCHREIBUNG, HERKUNFT, SUCH1, SUCH2, BEMERKUNG, SCHLUESSELWORT, TEXT_FELDER };
    /// Index of the Kurzfassung mark in the equality and change flags.
    static constexpr int KURZFASSUNG = TEXT_FELDER;

    struct FeldDef
    {
        int nLabel;
        int nEdit;
        int nSlot; ///< CBild text slot
        const char16_t* pszLabel;
        bool bMehrzeilig;
    };
    static const std::array<FeldDef, TEXT_FELDER>& Felder();

    explicit CDlgGruppenTexte(QWidget* parent = nullptr);
    ~CDlgGruppenTexte() override;

    /// The shown list (borrowed; set before DoModal).
    CBildArray* m_pBilder = nullptr;
    /// The document's database access object (borrowed; null: OK writes nothing).
    CKuvo* m_pKuvo = nullptr;
    /// Parent of the zoom window; null: this dialog.
    QWidget* m_pHauptfenster = nullptr;
    /// The keyword chooser in its plain mode: the text in, the choice out; true on OK.
    /// Empty: CDlgTextTreeAuswahl.
    std::function<bool(QString& strText, QWidget* pParent)> m_schluesselwortAuswahl;
    /// Whether the keyword tree file exists. Empty: TextTreeDatei::ExistTextTreeFile.
    std::function<bool()> m_schluesselwortDatei;

    /// The field texts (multi-line ones with CR LF), as the controls show them.
    std::array<QString, TEXT_FELDER> m_csText;
    bool m_bKurzfassung = false;
    /// 0 Ersetzen, 1 Hinzufügen.
    int m_nModus = 0;
    std::array<bool, TEXT_FELDER + 1> m_bGleich {};
    std::array<bool, TEXT_FELDER + 1> m_bGeaendert {};
    int m_nAnzahl = 0;
    std::array<CMyUniqueStringArray, TEXT_FELDER> m_werte;
    /// The field "Zoom ..." and "Anzeigen..." act on: the last text field that lost the focus.
    int m_nLetztesFeld = BESCHREIBUNG;

    /// The opening steps over the marked pictures (DoModal runs it; tests call it directly).
    void InitDialog();
    /// InitDialog, then the dialog: QDialog::Accepted once the marked pictures were written.
    int DoModal();

    /// "S", "Zoom ..." and "Anzeigen...".
    void OnAuswahl();
    void OnZoom();
    void OnAnzeigen();

    QWidget* Edit(int nFeld) const { return m_edits[size_t(nFeld)]; }
    QLabel* Label(int nFeld) const { return m_labels[size_t(nFeld)]; }
    QCheckBox* Kurzfassung() const { return m_pKurzfassung; }
    QPushButton* OkKnopf() const { return m_pOk; }
    QProgressBar* Fortschritt() const { return m_pFortschritt; }

    /// OK: writes the marked pictures (see the overview); stays open when it must.
    void accept() override;
    /// Whether an OK of this dialog stored texts, also when the dialog then stayed open and was
    /// cancelled (the views must show them).
    bool HatGeschrieben() const { return !m_geschrieben.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Aufbauen();
    QString FeldText(int nFeld) const;
    void SetzeFeldText(int nFeld, const QString& strText);
    void Geaendert(int nFeld);
    void OkAktualisieren();
    void Einfaerben();
    /// Fetches and checks the controls' data; false (message shown) when a text is too long.
    bool DatenHolen();
    bool Schreiben();

    std::array<QWidget*, TEXT_FELDER> m_edits {};
    std::array<QLabel*, TEXT_FELDER> m_labels {};
    CMyStaticTitel* m_pTitel = nullptr;
    QCheckBox* m_pKurzfassung = nullptr;
    QPushButton* m_pAuswahl = nullptr;
    QPushButton* m_pZoom = nullptr;
    QPushButton* m_pAnzeigen = nullptr;
    QRadioButton* m_pErsetzen = nullptr;
    QRadioButton* m_pHinzufuegen = nullptr;
    QPushButton* m_pOk = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    bool m_bFuellen = false;
    /// The pictures an earlier OK of this dialog stored: a retry leaves them alone.
    QSet<const CBild*> m_geschrieben;
};
