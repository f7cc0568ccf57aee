#pragma once
// CPagePrintAllg: page "Allgemein" of the page set-up sheet: the four margins in millimetres
// (0-99 each) and a picture of the paper in the printer's orientation (white with a black
// outline, narrowed at the sides for portrait, at top and bottom for landscape, the whole place
// while the program has no printer yet). "Druckereinrichtung ..." runs the printer set-up and
// draws the paper again. Apply writes the four margins.
//
// Owned by the sheet. GUI thread only.

#include "ui/param/ParamSeite.h"

#include <QtCore/QRect>

struct SeiteEinrichtenDienste;

class CPagePrintAllg : public CParamSeite
{
    Q_OBJECT

public:
    explicit CPagePrintAllg(const SeiteEinrichtenDienste& dienste, QWidget* parent = nullptr);
    ~CPagePrintAllg() override;

    bool Pruefen() override;
    bool OnApply() override;

    /// The paper inside `platz` for orientation `nOrientierung` (1 portrait, 2 landscape, 0
    /// unknown): an eighth of the width off each side, or off top and bottom.
    static QRect PapierRechteck(const QRect& platz, int nOrientierung);

    /// The place of the paper picture in page coordinates.
    QRect Platz() const;
    int Orientierung() const { return m_nOrientierung; }
    QLineEdit* RandEdit(int nIndex) const { return m_pRand[nIndex]; }
    QPushButton* EinrichtenKnopf() const { return m_pEinrichten; }

protected:
    void OnInitDialog() override;
    /// Paints the paper picture on its place.
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    void OnDruckerEinrichten();
    /// The four margins as typed; false (message 390, focus on the edit) at the first one
    /// outside 0-99.
    bool HoleRaender(int (&nRand)[4]) const;

    const SeiteEinrichtenDienste& m_dienste;
    QLineEdit* m_pRand[4] = {}; ///< left, top, right, bottom
    QPushButton* m_pEinrichten = nullptr;
    QWidget* m_pPlatz = nullptr;
    int m_nOrientierung = 0;
};
