/*
 * Shows the encoders in one list and the parameters of a chosen encoder in another. OnInitDialog
 * fills the encoder list and keeps the entries; a click goes through OnClick, which turns the
 * position into a row, to ZeigeParameter, which looks up the entry and refills the parameter list.
 */
#include "shell/info/PageEncoder.h"

#include "shell/ShellIds.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CPageEncoder::CPageEncoder(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_PAGE_ENCODER));
    m_pParameter = new CNeuListCtrl(this);
    m_pParameter->setObjectName(u"ctl_%1"_s.arg(Res::IDC_PARAMETER_LISTE));
    m_pEncoder = new CNeuListCtrl(this);
    m_pEncoder->setObjectName(u"ctl_%1"_s.arg(Res::IDC_CODEC_LISTE));
    m_pParameter->SetReportStyle();
    m_pEncoder->SetReportStyle();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Parameter"_s, this));
    layout->addWidget(m_pParameter, 1);
    layout->addWidget(new QLabel(u"Alle installierten Encoder"_s, this));
    layout->addWidget(m_pEncoder, 2);

    connect(m_pEncoder, &CNeuListCtrl::LButtonDown, this, &CPageEncoder::OnClick);
}

CPageEncoder::~CPageEncoder() = default;

void CPageEncoder::OnInitDialog(const QList<CCodecListe::CODEC>& encoder)
{
    m_encoder = encoder;
    m_pParameter->DeleteAll();
    m_pEncoder->SetColumns(CCodecListe::Spaltentitel());
    // The item data is the position in m_encoder, so the stored list must not be reordered while
    // these rows stand.
    for (qsizetype i = 0; i < m_encoder.size(); ++i)
        m_pEncoder->AddRow(CCodecListe::Zeile(m_encoder[i]), quintptr(i));
}

void CPageEncoder::ZeigeParameter(int zeile)
{
    // Emptied before the checks, so that each early return below leaves no parameters of an
    // earlier encoder on show.
    m_pParameter->DeleteAll();
    if (zeile < 0 || zeile >= m_pEncoder->GetItemCount())
        return;
    // Goes by the item data and not by the row number, as the data is what names the entry in
    // m_encoder.
    const CCodecListe::CODEC& codec = m_encoder[qsizetype(m_pEncoder->GetItemData(zeile))];
    if (codec.parameter.isEmpty())
        return;
    m_pParameter->SetColumns(CCodecListe::ParameterSpaltentitel());
    for (const CCodecListe::PARAMETER& p : codec.parameter)
        m_pParameter->AddRow(CCodecListe::ParameterZeile(p), 0);
}

void CPageEncoder::OnClick(Qt::KeyboardModifiers, const QPoint& pos)
{
    // A position beside the rows gives an invalid index; -1 then makes ZeigeParameter just empty
    // the list.
    const QModelIndex index = m_pEncoder->indexAt(pos);
    ZeigeParameter(index.isValid() ? index.row() : -1);
}
