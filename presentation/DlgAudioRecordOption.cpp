/*
 * Lets the user choose a recording format from three fixed tables of text, value and default mark.
 * SetWerte stores the caller's values and fills the combo boxes, with the value kept as item data
 * behind each text; accept reads the chosen rows back into the same three fields. FormatText uses
 * the same tables without a dialog.
 */
#include "presentation/DlgAudioRecordOption.h"

#include "core/diag/Rueckmeldung.h"
#include "presentation/PresentationIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The text of the row of `tabelle` whose value is `nWert`, else of its default row.
QString zeilenText(const QList<CDlgAudioRecordOption::Zeile>& tabelle, int nWert)
{
    // Remembers the default row's text on the way, so one pass is enough whether or not a row
    // matches.
    QString strStandard;
    for (const CDlgAudioRecordOption::Zeile& z : tabelle) {
        if (z.nWert == nWert)
            return QString::fromUtf16(z.text);
        if (z.bStandard)
            strStandard = QString::fromUtf16(z.text);
    }
    return strStandard;
}

} // namespace

CDlgAudioRecordOption::CDlgAudioRecordOption(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_AUFNAHME_EINSTELLUNGEN));
    setWindowTitle(u"Aufnahme Einstellungen"_s);
    m_pRate = new QComboBox(this);
    m_pRate->setObjectName(ctlName(Res::IDC_AR_SAMPLERATE));
    m_pKanaele = new QComboBox(this);
    m_pKanaele->setObjectName(ctlName(Res::IDC_AR_KANAELE));
    m_pBits = new QComboBox(this);
    m_pBits->setObjectName(ctlName(Res::IDC_AR_BITS));
    auto* pForm = new QFormLayout;
    pForm->addRow(u"Abtastfrequenz"_s, m_pRate);
    pForm->addRow(u"Anzahl der Kanäle"_s, m_pKanaele);
    pForm->addRow(u"Abtastauflösung"_s, m_pBits);
    auto* pHinweis = new CMyStaticTitel(u"Die Einträge mit (*) sind die Standardwerte."_s, this);
    pHinweis->setObjectName(ctlName(Res::IDC_AR_HINWEIS));
    const DialogKnoepfe knoepfe = OkAbbrechen(this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pHinweis);
    pLayout->addLayout(knoepfe.zeile);
    // Zeros match no row, so the dialog opens on 44,1 kHz, stereo and 16 bit even if the caller
    // sets nothing.
    SetWerte(0, 0, 0);
}

const QList<CDlgAudioRecordOption::Zeile>& CDlgAudioRecordOption::SampleRates()
{
    // The table is static, so the returned reference stays valid. One row carries the default
    // mark, and the "(*)" in its text has to move with it.
    static const QList<Zeile> k { { u"32,0 kHz", 32000, false }, { u"44,1 kHz (*)", 44100, true },
        { u"48,0 kHz", 48000, false } };
    return k;
}

const QList<CDlgAudioRecordOption::Zeile>& CDlgAudioRecordOption::Kanaele()
{
    static const QList<Zeile> k { { u"Mono (1 Kanal)", 1, false }, { u"Stereo (2 Kanäle) (*)", 2, true } };
    return k;
}

const QList<CDlgAudioRecordOption::Zeile>& CDlgAudioRecordOption::Bits()
{
    static const QList<Zeile> k { { u"8 Bit", 8, false }, { u"16 Bit (*)", 16, true } };
    return k;
}

// The default mark is part of the text: 48000, 1 and 0 give "48,0 kHz, Mono (1 Kanal), 16 Bit
// (*)".
QString CDlgAudioRecordOption::FormatText(int nSampleRate, int nKanaele, int nBits)
{
    return QStringList { zeilenText(SampleRates(), nSampleRate), zeilenText(Kanaele(), nKanaele),
        zeilenText(Bits(), nBits) }
        .join(u", "_s);
}

void CDlgAudioRecordOption::SetWerte(int nSampleRate, int nKanaele, int nBits)
{
    m_nSampleRate = nSampleRate;
    m_nKanaele = nKanaele;
    m_nBits = nBits;
    fuellen(m_pRate, SampleRates(), nSampleRate);
    fuellen(m_pKanaele, Kanaele(), nKanaele);
    fuellen(m_pBits, Bits(), nBits);
}

void CDlgAudioRecordOption::fuellen(QComboBox* pCombo, const QList<Zeile>& tabelle, int nWert)
{
    // Emptied first, so that a second SetWerte does not append the rows again.
    pCombo->clear();
    int nTreffer = -1;
    int nStandard = -1;
    for (const Zeile& z : tabelle) {
        pCombo->addItem(QString::fromUtf16(z.text), z.nWert);
        // For 48000 the default is noted at index 1 and the match at index 2, and the match is
        // selected. For 22050 there is no match and index 1 stays.
        if (z.nWert == nWert && nTreffer < 0)
            nTreffer = pCombo->count() - 1;
        if (z.bStandard && nStandard < 0)
            nStandard = pCombo->count() - 1;
    }
    // The matching row, wherever it stands; without one the default row.
    pCombo->setCurrentIndex(nTreffer >= 0 ? nTreffer : nStandard);
}

int CDlgAudioRecordOption::wert(const QComboBox* pCombo)
{
    return pCombo->currentIndex() < 0 ? 0 : pCombo->currentData().toInt();
}

void CDlgAudioRecordOption::accept()
{
    // The fields change on OK alone; after a cancel they still hold what SetWerte stored. A value
    // without a row, such as 22050, comes back as the row selected in its place, 44100.
    m_nSampleRate = wert(m_pRate);
    m_nKanaele = wert(m_pKanaele);
    m_nBits = wert(m_pBits);
    QDialog::accept();
}
