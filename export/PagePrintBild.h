#pragma once
// CPagePrintBild: page "Große Bilder" of the page set-up sheet: the caption fields and their
// order, characters per line, the free text, one, two or four pictures a page, five switches,
// the picture box (following the cell, or a fixed size of 1-999 mm), the caption colour and
// font with a sample "Abc", and a schematic of the page's layout in the printer's orientation.
// Apply writes the fifteen keys of big pictures (`Sort` only when the order changed here).
//
// Owned by the sheet. GUI thread only.

#include "core/util/UtilUmgebung.h"
#include "platform/values/ColorRef.h"
#include "ui/param/ParamSeite.h"

#include <QtCore/QList>
#include <QtCore/QRect>

class CBildButton;
class QRadioButton;
struct SeiteEinrichtenDienste;

class CPagePrintBild : public CParamSeite
{
    Q_OBJECT

public:
    explicit CPagePrintBild(const SeiteEinrichtenDienste& dienste, QWidget* parent = nullptr);
    ~CPagePrintBild() override;

    bool Pruefen() override;
    bool OnApply() override;

    /// The layout schematic inside `platz`: the paper (a tenth of the width off the sides for
    /// portrait, off top and bottom for landscape, the whole place for 0) and the cells of
    /// `nBildanzahl` (0 one, 1 two, 2 four) pictures, 2m apart with m a tenth of the paper's
    /// smaller side; two pictures stand side by side only on landscape paper.
    static QRect SchemaPapier(const QRect& platz, int nOrientierung);
    static QList<QRect> SchemaBilder(const QRect& papier, int nOrientierung, int nBildanzahl);

    QRect MusterPlatz() const;
    QRect SchemaPlatz() const;
    int Orientierung() const { return m_nOrientierung; }
    ColorRef Farbe() const { return m_farbe; }
    const LogFont& Schrift() const { return m_logFont; }

    CMyCheckListBox* Liste() const { return m_pListe; }
    QPushButton* AufKnopf() const;
    QPushButton* AbKnopf() const;
    QLineEdit* MaxCharEdit() const { return m_pMaxChar; }
    QLineEdit* BreiteEdit() const { return m_pBreite; }
    QLineEdit* HoeheEdit() const { return m_pHoehe; }
    QRadioButton* AnzahlKnopf(int nIndex) const { return m_pAnzahl[nIndex]; }
    QRadioButton* GroesseKnopf(int nIndex) const { return m_pGroesse[nIndex]; }
    QPushButton* FarbeKnopf() const { return m_pFarbe; }
    QPushButton* SchriftKnopf() const { return m_pSchrift; }

protected:
    void OnInitDialog() override;
    /// Paints the sample and the schematic on their places.
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    /// The user changed a control (nothing while the page fills them).
    void ModifiedControls();
    void OnGroesse();
    void OnFarbe();
    void OnSchrift();
    void MakeFont();
    /// The three numbers as typed; false (message 390, focus on the edit) at the first outside
    /// its range. The box's sizes are checked only while "Bildgröße in Millimeter" is chosen.
    bool HoleZahlen(int& nMaxChar, int& nBreite, int& nHoehe) const;

    const SeiteEinrichtenDienste& m_dienste;
    bool m_bInitialisiert = false;
    CMyCheckListBox* m_pListe = nullptr;
    CBildButton* m_pAuf = nullptr;
    CBildButton* m_pAb = nullptr;
    QLineEdit* m_pMaxChar = nullptr;
    QLineEdit* m_pText = nullptr;
    QRadioButton* m_pAnzahl[3] = {};
    QCheckBox* m_pSchalter[5] = {};
    QRadioButton* m_pGroesse[2] = {};
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QPushButton* m_pFarbe = nullptr;
    QPushButton* m_pSchrift = nullptr;
    QWidget* m_pMusterPlatz = nullptr;
    QWidget* m_pSchemaPlatz = nullptr;

    int m_nOrientierung = 0;
    ColorRef m_farbe;
    LogFont m_logFont;
    QFont m_musterFont;
    QString m_strSortGeladen; ///< the order as the list showed it when the page was made
};
