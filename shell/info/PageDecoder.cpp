/*
 * Shows the decoders as a list under a label. The constructor builds the list still empty;
 * OnInitDialog then gives it columns and rows.
 */
#include "shell/info/PageDecoder.h"

#include "shell/ShellIds.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CPageDecoder::CPageDecoder(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_PAGE_DECODER));
    m_pDecoder = new CNeuListCtrl(this);
    m_pDecoder->setObjectName(u"ctl_%1"_s.arg(Res::IDC_CODEC_LISTE));
    m_pDecoder->SetReportStyle();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Alle installierten Decoder"_s, this));
    layout->addWidget(m_pDecoder, 1);
}

CPageDecoder::~CPageDecoder() = default;

// Each row gets item data 0: unlike the encoder page, this page keeps no entries that a row would
// have to lead back to.
void CPageDecoder::OnInitDialog(const QList<CCodecListe::CODEC>& decoder)
{
    m_pDecoder->SetColumns(CCodecListe::Spaltentitel());
    for (const CCodecListe::CODEC& c : decoder)
        m_pDecoder->AddRow(CCodecListe::Zeile(c), 0);
}
