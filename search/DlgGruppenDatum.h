#pragma once
// CDlgGruppenDatum (dialog 347): the picture date (Datum) of every marked picture of the shown
// list at once. The main window's command 32938 "Gruppendatum ..." opens it
// (search/SortierAnschluss.h); the frame stores pending text edits before it and shows the
// texts again after it, whatever it returned.
//
// Three ways: all marked pictures get one date (kind 0), each date is shifted by a signed
// span of days, hours, minutes and seconds (kind 1; an undated picture stays undated), or
// each date is taken from one of three EXIF dates of the picture's file ("Ausführen" 2912).
// The property dates are read from the file's metadata alone (PropertyItems::read), never by
// decoding the picture. A typed two-digit year follows the program's one rule for typed years
// (up to 30: 20xx, else 19xx), and the preview 1122 shows the date before anything is written.
//
// Each "Ausführen" writes at once, through CTexteSchreiber (date column only) in one
// transaction whose COMMIT is checked; the dialog stays open. Pictures skipped (no file, no
// such date) and failed writes are counted and named in the error list, shown once at the
// end; a failed COMMIT puts every date in memory back. Date changes make no undo entry.
// Enter does not close the dialog; only "Fenster schließen" does.
//
// The dialog borrows the shown list and the database access object for its one DoModal.
// GUI thread only.

#include "platform/values/OleDateTime.h"
#include "resources/DialogIds.h"

#include <QtCore/QString>
#include <QtGui/qrgb.h>
#include <QtWidgets/QDialog>
#include <array>
#include <vector>

class CBild;
class CBildArray;
class CKuvo;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class CDlgGruppenDatum : public QDialog
{
    Q_OBJECT

public:
    static constexpr int IDD = 347;
    static constexpr int IDC_ART_DATUM = 2901; ///< kind 0: one date for all
    static constexpr int IDC_ART_KORREKTUR = 1279; ///< kind 1: shift by a span
    static constexpr int IDC_TAG = 2692; ///< the six edits 2692 to 2697: day, month, year, ...
    static constexpr int IDC_ERGEBNIS = 1122;
    static constexpr int IDC_BEISPIEL = 1419; ///< the first marked picture's date
    static constexpr int IDC_BEISPIEL_EIGENSCHAFT = 1420; ///< its three property dates: 1420 to 1422
    static constexpr int IDC_LABEL_BEISPIEL = 2903;
    static constexpr int IDC_LABEL_EIGENSCHAFTEN = 2904;
    static constexpr int IDC_HINWEIS = 2905;
    static constexpr int IDC_AUSFUEHREN = 2908;
    static constexpr int IDC_EIGENSCHAFT = 2909; ///< property radios 2909 to 2911
    static constexpr int IDC_AUSFUEHREN_EIGENSCHAFT = 2912;
    static constexpr int IDC_RUECKSETZEN = 1127;
    static constexpr int IDC_TITEL = 1310;
    static constexpr int IDC_FORTSCHRITT = 1149;
    static constexpr QRgb kDunkelblau = 0xFF000080;
    static constexpr QRgb kDunkelgruen = 0xFF008000;

    enum Feld { TAG, MONAT, JAHR, STUNDE, MINUTE, SEKUNDE, FELDER };
    /// The property tags of radios 2909 to 2911.
    static constexpr std::array<quint32, 3> kTags { 36868, 36867, 306 };

    explicit CDlgGruppenDatum(QWidget* parent = nullptr);
    ~CDlgGruppenDatum() override;

    /// The shown list (borrowed; set before DoModal).
    CBildArray* m_pBilder = nullptr;
    /// The document's database access object (borrowed; null: nothing is written).
    CKuvo* m_pKuvo = nullptr;

    /// 0 one date, 1 shift.
    int m_nArt = 0;
    /// 0 to 2: radios 2909 to 2911.
    int m_nEigenschaft = 0;
    std::array<QString, FELDER> m_str;
    int m_nAnzahl = 0;
    COleDateTime m_ErstesDatum;

    /// A span of whole seconds (kind 1).
    struct Spanne
    {
        qint64 nSekunden = 0;
    };

    /// Reads the six strings (empty or not a number: 0). Kind 0: false without a message when
    /// all six are empty; a year 0 to 99 typed becomes 20xx up to 30, else 19xx; `datum` gets
    /// the date. With `bMelden` an impossible date shows 629 and gives false, without it the
    /// result is true and `datum` invalid. Kind 1: `spanne` gets the span, always true.
    bool PruefeDatum(COleDateTime& datum, Spanne& spanne, bool bMelden) const;
    /// `datum` shifted by `spanne`; invalid when the result leaves the dates a picture can hold.
    static COleDateTime Verschoben(const COleDateTime& datum, const Spanne& spanne);

    /// The opening steps (DoModal runs it; tests call it directly).
    void InitDialog();
    int DoModal();

    /// "Ausführen" 2908 and 2912, "Rücksetzen" 1127.
    void OnAusfuehren();
    void OnAusfuehrenEigenschaft();
    void OnRuecksetzen();

    QLineEdit* Edit(int nFeld) const { return m_edits[size_t(nFeld)]; }
    QLabel* Ergebnis() const { return m_pErgebnis; }
    QLabel* Hinweis() const { return m_pHinweis; }
    QLabel* Beispiel(int n) const { return m_beispiele[size_t(n)]; }
    QProgressBar* Fortschritt() const { return m_pFortschritt; }

    /// Enter does nothing: the dialog closes only with "Fenster schließen".
    void accept() override { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Aufbauen();
    void DatenHolen();
    void DatenSetzen();
    void ArtRegel();
    void Vorschau();
    /// The marked pictures, in list order.
    std::vector<CBild*> Markierte() const;

    std::array<QLineEdit*, FELDER> m_edits {};
    std::array<QRadioButton*, 2> m_arten {};
    std::array<QRadioButton*, 3> m_eigenschaften {};
    QLabel* m_pErgebnis = nullptr;
    /// 1419 to 1422.
    std::array<QLabel*, 4> m_beispiele {};
    QLabel* m_pHinweis = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    bool m_bFuellen = false;
};
