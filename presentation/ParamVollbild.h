#pragma once
// CParamVollbild: page 6 "Vollbild" of the settings sheet: how the full-screen display and the
// slide show look ([VOLLBILD]): which picture texts make the caption and in which order, the
// caption's font, colour, background brush and maximum length per field, a free text and the
// date format, multi-line captions, caption at the bottom, picture number, short version,
// picture-specific audio, showing the program as an icon, sharpening, an optional fixed screen
// size and the monitor.
//
// Monitors are the desktop's screens (CUtilUmgebung::GetMonitorList); MONITOR stores the
// screen's name. A stored name that matches no screen (such as a Windows device name) selects
// the primary screen. "Hintergrundfarbe ..." edits the background brush in the brush dialog.
//
// The caption lines these settings make are CaptionLines' (core/list), which also holds the
// field codes and the list's order; GetBildtextZeilen stays here as the page's name for them.
//
// GUI thread only (GetBildtextZeilen: any thread whose sources allow it).

#include "core/image/Pinsel.h"
#include "core/list/CaptionLines.h"
#include "core/util/UtilUmgebung.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/param/ParamSeite.h"

#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <span>

class CBild;
class CBildButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

class CParamVollbild : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamVollbild(const ParamDienste& anschluss, QWidget* parent = nullptr);
    ~CParamVollbild() override;

    /// The page's caption field table (code, string of its name) in the page's order.
    static std::span<const CHECKLIST_EINTRAG> Tabelle();

    /// The caption lines of `pBild` (CaptionLines::GetBildtextZeilen) from the values one by one.
    static void GetBildtextZeilen(const CBild* pBild, quint32 nCheckFlags, const QString& strOrder,
        const QString* pDateiname, const QString& strFrei, int nMaxChar, int nDatumFormat,
        QStringList& zeilen, const CaptionLines::Sources& sources = {});

    bool Pruefen() override;
    bool OnApply() override;

    CMyCheckListBox* Liste() const { return m_pListe; }
    QPushButton* AufKnopf() const;
    QPushButton* AbKnopf() const;
    QComboBox* MonitorBox() const { return m_pMonitor; }
    QLineEdit* MaxCharEdit() const { return m_pMaxChar; }
    QLineEdit* FreiEdit() const { return m_pFrei; }
    QPushButton* DatumsformatKnopf() const { return m_pDatumsformat; }
    QPushButton* SchriftKnopf() const { return m_pSchrift; }
    QPushButton* FarbeKnopf() const { return m_pFarbe; }
    QCheckBox* CustomBox() const { return m_pCustom; }
    QLineEdit* BreiteEdit() const { return m_pBreite; }
    QLineEdit* HoeheEdit() const { return m_pHoehe; }
    QLineEdit* MonitorFeld(int nID) const;
    QWidget* Vorschau() const { return m_pVorschau; }
    const LogFont& Schrift() const { return m_logFont; }
    quint32 TextFarbe() const { return m_nTextFarbe; }
    int DatumFormat() const { return m_nDatumFormat; }

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Freigaben();
    void OnMonitor();
    void OnFarbe();
    void OnSchrift();
    void OnDatumsformat();
    void MaleVorschau(QWidget& ziel) const;

    quint32 m_nTextFarbe = 0;
    LogFont m_logFont;
    QFont m_vorschauFont;
    int m_nDatumFormat = 0;
    BRUSHDATEN m_brushBk;
    int m_nMaxChar = 0;
    int m_nBreite = 0;
    int m_nHoehe = 0;
    QList<MONITORDATEN> m_monitore;

    CMyCheckListBox* m_pListe = nullptr;
    CBildButton* m_pAuf = nullptr;
    CBildButton* m_pAb = nullptr;
    QComboBox* m_pMonitor = nullptr;
    QSpinBox* m_pMaxCharSpin = nullptr;
    QLineEdit* m_pMaxChar = nullptr;
    QLineEdit* m_pFrei = nullptr;
    QPushButton* m_pDatumsformat = nullptr;
    QPushButton* m_pSchrift = nullptr;
    QPushButton* m_pFarbe = nullptr;
    QPushButton* m_pHintergrund = nullptr;
    QCheckBox* m_pMultiline = nullptr;
    QCheckBox* m_pTextUnten = nullptr;
    QCheckBox* m_pBildnummer = nullptr;
    QCheckBox* m_pKurzfassung = nullptr;
    QCheckBox* m_pBildAudio = nullptr;
    QCheckBox* m_pAlsSymbol = nullptr;
    QButtonGroup* m_pScharf = nullptr;
    QCheckBox* m_pCustom = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QLineEdit* m_pMonX = nullptr;
    QLineEdit* m_pMonY = nullptr;
    QLineEdit* m_pMonBreite = nullptr;
    QLineEdit* m_pMonHoehe = nullptr;
    QWidget* m_pVorschau = nullptr;
};
