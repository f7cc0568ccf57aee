#pragma once
// CDlgSortieren (dialog 144, "Sortieren"): up to five sort levels, each a key code of
// CBildArray::Sort with a direction, for command 32807 (search/SortierAnschluss.h). The frame
// sorts the shown list by the chosen levels after OK.
//
// The choice is kept in [Sort] SortNr1 and SortRichtung1 (";"-joined codes and directions of
// the used levels; "0" and "" when none is used), written through the checked profile writer,
// so a read-only INI still lets the list be sorted. A blank level disables and blanks every
// level after it. GUI thread only.

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <array>

class QCheckBox;
class QComboBox;

class CDlgSortieren : public QDialog
{
    Q_OBJECT

public:
    static constexpr int IDD = 144;
    static constexpr int EBENEN = 5;
    /// Combo box and "Aufsteigend" check of each level.
    static constexpr std::array<int, EBENEN> kCombos { 1551, 1552, 1553, 1554, 1559 };
    static constexpr std::array<int, EBENEN> kChecks { 1555, 1556, 1557, 1558, 1560 };

    /// A key code offered and the string of its label.
    struct Schluessel
    {
        int nCode;
        int nLabel;
    };
    /// The 24 keys offered, in the order of the key codes' documentation (0 is the blank).
    static const std::array<Schluessel, 24>& Schluessel24();

    explicit CDlgSortieren(QWidget* parent = nullptr);
    ~CDlgSortieren() override;

    /// The result after OK: the codes and directions (1 ascending) of the used levels.
    std::array<int, EBENEN> m_nCodes {};
    std::array<int, EBENEN> m_nRichtung {};
    int m_nAnzahl = 0;

    /// Reads the stored levels and applies the level rule (DoModal runs it; tests call it).
    void InitDialog();
    int DoModal();
    void accept() override;

    QComboBox* Combo(int nEbene) const { return m_combos[size_t(nEbene)]; }
    QCheckBox* Check(int nEbene) const { return m_checks[size_t(nEbene)]; }
    /// The code of a level's selection; -1 without one.
    int Code(int nEbene) const;
    /// Selects the entry of `nCode` in level `nEbene`, the blank one when it is not offered.
    void Waehle(int nEbene, int nCode);

private:
    void EbenenRegel();

    std::array<QComboBox*, EBENEN> m_combos {};
    std::array<QCheckBox*, EBENEN> m_checks {};
    bool m_bFuellen = false;
};
