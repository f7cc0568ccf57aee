#pragma once
// The frame the two tree choosers share, keywords and thesaurus: the tree with the search group
// under it on the left, the list of chosen entries with its note on the right, each half the
// width, and the row of buttons below, 8 pixels apart, "Abbrechen" apart at the right. The tree
// buttons ("Nichts markieren", "++", "--", "+", "-") work the tree alike in both. GUI thread only.

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <functional>
#include <span>

class CNeuTreeCtrl;
class QDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

/// One button of the bottom row: its control id and text.
struct AuswahlKnopf
{
    int nId;
    const char16_t* text;
};

struct CAuswahlRahmen
{
    CNeuTreeCtrl* pBaum = nullptr;
    QGroupBox* pGruppe = nullptr;
    QRadioButton* pUnd = nullptr;
    QRadioButton* pOder = nullptr;
    QListWidget* pListe = nullptr;
    QLabel* pHinweis = nullptr;
    QList<QPushButton*> knoepfe;

    /// Builds the frame into `dlg` with the buttons of `zeile` from the left, each as wide as
    /// its text; `strUnd` and `strOder` are the search group's choices, shown only with
    /// `bMitGruppe`; `strHinweis` is the note under the list. The dialog's least size is
    /// `minimum`, grown to what the German texts need.
    static CAuswahlRahmen Bauen(QDialog& dlg, std::span<const AuswahlKnopf> zeile, const QString& strUnd,
        const QString& strOder, bool bMitGruppe, const QString& strHinweis, QSize minimum);

    /// The button of control `nId` among `knoepfe`; null when there is none.
    static QPushButton* Knopf(const QList<QPushButton*>& knoepfe, int nId);

    /// Connects OK and Abbrechen to the dialog and the tree buttons to the tree; `listeNeu`
    /// rebuilds the list after "Nichts markieren".
    void Verbinden(QDialog& dlg, const std::function<void()>& listeNeu) const;
};
