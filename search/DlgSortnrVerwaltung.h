#pragma once
// CDlgSortnrVerwaltung (dialog 264, "Sortiernummernverwaltung "): renumbers the sort numbers
// (the Sort column) of all shown or all marked pictures from a start number in steps of an
// interval, sorts the shown list by sort number on request and shows a small statistic of
// the sort numbers. Command 32910 and the "..." button beside the text pane's sort number
// open it (search/SortierAnschluss.h); it does all its work itself and stays open.
//
// "Start" refuses, before anything is written, an interval of 0 and a run whose last number
// would leave the column's signed 32-bit range; the start must be a signed and the interval
// an unsigned whole number within that range (the field keeps the focus otherwise). The
// pictures are written through CTexteSchreiber (sort column only) in one transaction whose
// COMMIT is checked: each written picture gives one undo entry once the COMMIT succeeded; a
// failed write stops the run and is listed; a failed COMMIT puts every number in memory back.
//
// The dialog borrows the shown list and the database access object for its one DoModal.
// GUI thread only.

#include <QtCore/QString>
#include <QtGui/qrgb.h>
#include <QtWidgets/QDialog>
#include <functional>

class CBildArray;
class CKuvo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class CDlgSortnrVerwaltung : public QDialog
{
    Q_OBJECT

public:
    static constexpr int IDD = 264;
    static constexpr int IDC_ALLE = 1176;
    static constexpr int IDC_MARKIERTE = 1177;
    static constexpr int IDC_START = 2654;
    static constexpr int IDC_INTERVALL = 2655;
    static constexpr int IDC_SORTIEREN_NACHHER = 2656;
    static constexpr int IDC_ERSTES = 2658;
    static constexpr int IDC_LETZTES = 2659;
    static constexpr int IDC_ERSTES_MARKIERT = 2660;
    static constexpr int IDC_LETZTES_MARKIERT = 2657;
    static constexpr int IDC_HINWEIS = 1265;
    static constexpr int IDC_FORTSCHRITT = 1149;
    static constexpr int IDC_FORTSCHRITT_TEXT = 1167;
    static constexpr int IDC_STARTEN = 1180;
    static constexpr int IDC_SORTIEREN = 2563;
    static constexpr QRgb kGruen = 0xFF008000;
    static constexpr QRgb kDunkelrot = 0xFF800000;

    explicit CDlgSortnrVerwaltung(QWidget* parent = nullptr);
    ~CDlgSortnrVerwaltung() override;

    /// The shown list (borrowed; set before DoModal).
    CBildArray* m_pBilder = nullptr;
    /// The document's database access object (borrowed; null: nothing is written).
    CKuvo* m_pKuvo = nullptr;
    /// Sends a view hint to the document's views; unset: none.
    std::function<void(int nHint)> m_hinweis;
    /// Whether the picture view shows one picture (no grid hint then); unset: the grid.
    std::function<bool()> m_einzelbild;

    /// 0 all shown pictures, 1 the marked ones.
    int m_nBereich = 0;
    qint32 m_nStart = 10;
    qint32 m_nIntervall = 10;
    bool m_bSortieren = true;
    int m_nAnzahl = 0;
    int m_nMarkiert = 0;

    /// The statistic of a list's sort numbers: -1 stands for a missing picture.
    struct Statistik
    {
        qint64 nErstes = -1;
        qint64 nLetztes = -1;
        qint64 nErstesMarkiert = -1;
        qint64 nLetztesMarkiert = -1;
        bool bSortiert = true;
    };
    static Statistik Berechne(const CBildArray& bilder);

    /// The opening steps (DoModal runs it; tests call it directly).
    void InitDialog();
    int DoModal();

    /// "Start" 1180 and "Sortieren" 2563.
    void OnStart();
    void OnSortieren();

    QLineEdit* Feld(int nId) const;
    QLabel* Hinweis() const { return m_pHinweis; }
    QRadioButton* Markierte() const { return m_pMarkierte; }
    QRadioButton* Alle() const { return m_pAlle; }

    /// Enter does not close the dialog: only "Schließen" does.
    void accept() override { }

private:
    void Aufbauen();
    /// Reads the start and the interval; false (message shown, focus on the field) when one
    /// is no whole number of its range.
    bool DatenHolen();
    void ZeigeStatistik();
    void Hinweisen(int nHint) const;

    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkierte = nullptr;
    QLineEdit* m_pStart = nullptr;
    QLineEdit* m_pIntervall = nullptr;
    QCheckBox* m_pSortieren = nullptr;
    QLineEdit* m_pErstes = nullptr;
    QLineEdit* m_pLetztes = nullptr;
    QLineEdit* m_pErstesMarkiert = nullptr;
    QLineEdit* m_pLetztesMarkiert = nullptr;
    QLabel* m_pHinweis = nullptr;
    QLabel* m_pFortschrittText = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QPushButton* m_pSchliessen = nullptr;
};
