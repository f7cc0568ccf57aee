/*
 * Builds the settings page for thumbnail sheets and carries its values between the INI and the
 * controls. OnInitDialog fills the controls from the stored keys; OnApply reads them back and
 * writes only after HoleZahlen has accepted all three numbers. The caption list goes through
 * static helpers of CSheetPrint, so its entries and order codes are defined there.
 * m_strSortGeladen ties loading to saving: it holds the order last loaded or saved, and OnApply
 * compares the list against it.
 */
#include "export/PagePrintThumbnail.h"

#include "core/ini/IniFile.h"
#include "export/ExportIds.h"
#include "export/SheetPrint.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CPagePrintThumbnail::CPagePrintThumbnail(const SeiteEinrichtenDienste& dienste, QWidget* parent)
    : CParamSeite(0, u"Miniaturbilder"_s, dienste.param, parent)
{
    setObjectName(u"seite_miniaturbilder"_s);
    auto* pLayout = new QVBoxLayout(this);

    auto* pZahlen = new QGridLayout;
    // The limits given here come again in OnInitDialog and HoleZahlen, so a changed range has to
    // be changed in all three places. The edit comes back through the last argument.
    QSpinBox* pAnzahlSpin
        = NeuesZahlFeld(Res::IDC_SP_THUMBNAILS_SPIN, Res::IDC_SP_THUMBNAILS, 1, 50, m_pAnzahl);
    QSpinBox* pMaxCharSpin = NeuesZahlFeld(Res::IDC_SP_MAXCHAR_SPIN, Res::IDC_SP_MAXCHAR, 13, 80, m_pMaxChar);
    QSpinBox* pMinFontSpin = NeuesZahlFeld(Res::IDC_SP_MINFONT_SPIN, Res::IDC_SP_MINFONT, 2, 8, m_pMinFont);
    m_pText = NeuesEdit(Res::IDC_SP_FREIER_TEXT);
    pZahlen->addWidget(new QLabel(u"Anzahl Miniaturbilder pro Zeile"_s, this), 0, 0);
    pZahlen->addWidget(pAnzahlSpin, 0, 1);
    pZahlen->addWidget(new QLabel(u"Maximale Zeichen pro Feld"_s, this), 1, 0);
    pZahlen->addWidget(pMaxCharSpin, 1, 1);
    pZahlen->addWidget(new QLabel(u"Minimale Fonthöhe in mm"_s, this), 2, 0);
    pZahlen->addWidget(pMinFontSpin, 2, 1);
    pZahlen->addWidget(new QLabel(u"freier Text"_s, this), 3, 0);
    pZahlen->addWidget(m_pText, 3, 1);
    pZahlen->setColumnStretch(1, 1);
    pLayout->addLayout(pZahlen);

    // Sets m_pListe, m_pAuf and m_pAb by reference, so it must run before the connects below that
    // use m_pListe.
    auto* pListeGruppe
        = CSheetPrint::UnterschriftGruppe(this, m_pListe, m_pAuf, m_pAb, [this] { Geaendert(); });
    pLayout->addWidget(pListeGruppe, 1);

    pLayout->addWidget(
        Titel(u"Wenn die Fonthöhe zu groß ist, um mindestens 12 Zeichen je Zeile auszugeben, so "
              u"wird\nkein Text ausgegeben !!"_s));

    for (QLineEdit* pEdit : { m_pAnzahl, m_pMaxChar, m_pMinFont, m_pText })
        connect(pEdit, &QLineEdit::textChanged, this, &CPagePrintThumbnail::Geaendert);
    connect(m_pListe, &QListWidget::currentRowChanged, this, &CPagePrintThumbnail::Geaendert);
    connect(m_pListe, &QListWidget::itemChanged, this, &CPagePrintThumbnail::Geaendert);
}

CPagePrintThumbnail::~CPagePrintThumbnail() = default;

// Defined here because the header only forward-declares CBildButton, and the conversion to
// QPushButton needs the full class.
QPushButton* CPagePrintThumbnail::AufKnopf() const
{
    return m_pAuf;
}

QPushButton* CPagePrintThumbnail::AbKnopf() const
{
    return m_pAb;
}

void CPagePrintThumbnail::OnInitDialog()
{
    using namespace SettingsKeys;
    // A setText that alters an edit emits textChanged and so reaches Geaendert; the flag stays up
    // until the list is filled too.
    m_bLaden = true;
    // Clamping keeps a stored value outside the range out of the edit: 0 shows as 1, 75 as 50.
    m_pAnzahl->setText(QString::number(qBound(1, LiesInt(SeiteEinrichten::AnzahlThumbnails), 50)));
    m_pMaxChar->setText(QString::number(qBound(13, LiesInt(SeiteEinrichten::MaxCharThumbnail), 80)));
    m_pMinFont->setText(QString::number(qBound(2, LiesInt(SeiteEinrichten::MinFontThumbnail), 8)));
    m_pText->setText(LiesText(SeiteEinrichten::UnterschriftTextThumbnail));
    CSheetPrint::FillUnterschriftList(
        *m_pListe, quint32(LiesInt(SeiteEinrichten::ThumbnailUnterschrift)), LiesText(SeiteEinrichten::Sort));
    // The order is read back from the list, not taken from the setting, because the list holds all
    // codes. A stored "4,2" comes back as "4,2,1,8,..." and would otherwise look like a change
    // made here.
    quint32 nMaske = 0;
    CSheetPrint::ReadUnterschriftList(*m_pListe, nMaske, m_strSortGeladen);
    m_bLaden = false;
}

// Stops at the first rejected number, so on false the earlier outputs may already be set while the
// later ones keep their old values.
bool CPagePrintThumbnail::HoleZahlen(int& nAnzahl, int& nMaxChar, int& nMinFont) const
{
    qint64 n = 0;
    if (!HoleZahl(m_pAnzahl, 1, 50, n))
        return false;
    nAnzahl = int(n);
    if (!HoleZahl(m_pMaxChar, 13, 80, n))
        return false;
    nMaxChar = int(n);
    if (!HoleZahl(m_pMinFont, 2, 8, n))
        return false;
    nMinFont = int(n);
    return true;
}

bool CPagePrintThumbnail::Pruefen()
{
    int nAnzahl = 0, nMaxChar = 0, nMinFont = 0;
    return HoleZahlen(nAnzahl, nMaxChar, nMinFont);
}

bool CPagePrintThumbnail::OnApply()
{
    using namespace SettingsKeys;
    int nAnzahl = 0, nMaxChar = 0, nMinFont = 0;
    // Nothing has been written up to here, so a rejected number leaves all six keys as they were.
    if (!HoleZahlen(nAnzahl, nMaxChar, nMinFont))
        return false;
    quint32 nMaske = 0;
    QString strSort;
    CSheetPrint::ReadUnterschriftList(*m_pListe, nMaske, strSort);
    SchreibeInt(SeiteEinrichten::AnzahlThumbnails, nAnzahl);
    SchreibeInt(SeiteEinrichten::ThumbnailUnterschrift, int(nMaske));
    // The one order of both layouts: written only when it was changed on this page.
    if (strSort != m_strSortGeladen) {
        SchreibeText(SeiteEinrichten::Sort, strSort);
        // A second Apply without another move then leaves Sort alone.
        m_strSortGeladen = strSort;
    }
    SchreibeInt(SeiteEinrichten::MaxCharThumbnail, nMaxChar);
    SchreibeText(SeiteEinrichten::UnterschriftTextThumbnail, m_pText->text());
    SchreibeInt(SeiteEinrichten::MinFontThumbnail, nMinFont);
    return true;
}
