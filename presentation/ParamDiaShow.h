#pragma once
// CParamDiaShow: page 3 "Dia Show" of the settings sheet: time per picture, random order,
// manual stepping, ending after the last picture, the sound mode, the frames and the duration
// of a transition, and which transitions of the transition table are used ([DIASHOW]).
//
// The transition list has one entry per row of the table (names from the string table,
// effect id as item data), checked when the id is in use. [DIASHOW] NoUeberblendung stores
// the ids of the unchecked entries ("%d" joined by commas); ids that are no longer in the
// table drop out at the next write. Without a table (no rows) the list is empty and the key is
// left as it is, so the user's choice survives a program built without transitions.
// MinMhzDiaShow has no control; applying writes its current value back.
//
// The transition table, the ids in use and the transition test come in the page's
// Ueberblendungen: the presentation library hands its table and its test dialog when it
// attaches the page. "Test ..." is on only with a test; "Dateien für ext. Diashow bilden ..."
// only when the sheet offers the writer (ParamDienste::externeDiashow): it checks and applies
// the page first, since the external show copies these settings. "Vorschau" stays disabled until
// the preview exists; the preview area is drawn as its frame only.
//
// GUI thread only.

#include "ui/param/ParamSeite.h"

#include <QtCore/QList>

#include <functional>

class CMyCheckListBox;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

class CParamDiaShow : public CParamSeite
{
    Q_OBJECT

public:
    /// The transitions the page lists and tests. Each member is optional: without a table
    /// (or one that gives no row) the list is empty, without a test the button stays off.
    struct Ueberblendungen
    {
        /// Row `nZeile` of the transition table: false past the last row, else the row's
        /// name string and effect id.
        std::function<bool(int nZeile, int* pTextId, int* pId)> eintrag;
        /// The effect ids in use after [DIASHOW] NoUeberblendung of `ini`, appended to `ids`.
        std::function<void(PrivateProfile& ini, QList<int>& ids)> liste;
        /// Runs the transition test modally over `pParent` with `nFrames` frames per transition.
        std::function<void(QWidget* pParent, int nFrames)> test;
    };

    CParamDiaShow(const ParamDienste& anschluss, Ueberblendungen ueberblendungen, QWidget* parent = nullptr);
    ~CParamDiaShow() override;

    bool Pruefen() override;
    bool OnApply() override;

    QLineEdit* ZeitEdit() const { return m_pZeitEdit; }
    QLineEdit* DauerEdit() const { return m_pDauer; }
    QSlider* Schieber() const { return m_pSchieber; }
    CMyCheckListBox* Liste() const { return m_pListe; }
    QCheckBox* RandomBox() const { return m_pRandom; }
    QCheckBox* ManuellBox() const { return m_pManuell; }
    QCheckBox* EndeBox() const { return m_pEnde; }
    QButtonGroup* SoundGruppe() const { return m_pSound; }
    QPushButton* AlleKnopf() const { return m_pAlle; }
    QPushButton* KeineKnopf() const { return m_pKeine; }
    QPushButton* TestKnopf() const { return m_pTest; }
    QPushButton* ExternKnopf() const { return m_pExtern; }

protected:
    void OnInitDialog() override;

private:
    Ueberblendungen m_ueberblendungen;
    int m_nZeit = 0;
    int m_nDauer = 0;
    QSpinBox* m_pZeitSpin = nullptr;
    QLineEdit* m_pZeitEdit = nullptr;
    QLineEdit* m_pDauer = nullptr;
    QSlider* m_pSchieber = nullptr;
    CMyCheckListBox* m_pListe = nullptr;
    QCheckBox* m_pRandom = nullptr;
    QCheckBox* m_pManuell = nullptr;
    QCheckBox* m_pEnde = nullptr;
    QButtonGroup* m_pSound = nullptr;
    QPushButton* m_pAlle = nullptr;
    QPushButton* m_pKeine = nullptr;
    QPushButton* m_pTest = nullptr;
    QPushButton* m_pExtern = nullptr;
};
