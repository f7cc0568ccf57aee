#pragma once
// CPagePrintThumbnail: page "Miniaturbilder" of the page set-up sheet: thumbnails a row (1-50),
// characters a caption field (13-80), the smallest caption font in mm (2-8), the free text and
// the caption fields with their order. Apply writes the six keys of thumbnail sheets (`Sort`
// only when the order changed here).
//
// Owned by the sheet. GUI thread only.

#include "ui/param/ParamSeite.h"

class CBildButton;
struct SeiteEinrichtenDienste;

class CPagePrintThumbnail : public CParamSeite
{
    Q_OBJECT

public:
    explicit CPagePrintThumbnail(const SeiteEinrichtenDienste& dienste, QWidget* parent = nullptr);
    ~CPagePrintThumbnail() override;

    bool Pruefen() override;
    bool OnApply() override;

    CMyCheckListBox* Liste() const { return m_pListe; }
    QPushButton* AufKnopf() const;
    QPushButton* AbKnopf() const;
    QLineEdit* AnzahlEdit() const { return m_pAnzahl; }
    QLineEdit* MaxCharEdit() const { return m_pMaxChar; }
    QLineEdit* MinFontEdit() const { return m_pMinFont; }
    QLineEdit* TextEdit() const { return m_pText; }

protected:
    void OnInitDialog() override;

private:
    /// The three numbers as typed; false (message 390, focus on the edit) at the first outside
    /// its range.
    bool HoleZahlen(int& nAnzahl, int& nMaxChar, int& nMinFont) const;

    CMyCheckListBox* m_pListe = nullptr;
    CBildButton* m_pAuf = nullptr;
    CBildButton* m_pAb = nullptr;
    QLineEdit* m_pAnzahl = nullptr;
    QLineEdit* m_pMaxChar = nullptr;
    QLineEdit* m_pMinFont = nullptr;
    QLineEdit* m_pText = nullptr;
    QString m_strSortGeladen; ///< the order as the list showed it when the page was made
};
