/*
 * Assembles the page set-up sheet from its three pages and holds the caption list logic for the
 * two layout pages. The pages are made in the constructor from the sheet's own copy of the
 * services; DoModal then selects the first page before it starts the event loop. The caption
 * fields live in one table whose codes serve as mask bits, as list item data and as the numbers in
 * the stored order. FillUnterschriftList turns mask and order into list entries, and
 * ReadUnterschriftList turns the list back into both.
 */
#include "export/SheetPrint.h"

#include "core/util/UtilDatum.h"
#include "export/ExportIds.h"
#include "export/PagePrintAllg.h"
#include "export/PagePrintBild.h"
#include "export/PagePrintThumbnail.h"
#include "platform/values/ColorRef.h"
#include "resources/DialogIds.h"
#include "resources/StringTable.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/param/ParamSeite.h"

#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The caption fields: code and label string, in table order.
struct SpFeld
{
    // Exactly one bit, so that the codes of the checked entries can be joined into one mask.
    quint32 nCode;
    int nLabel;
};

// The codes are kept in the INI, in the mask and in the order, so changing one gives stored
// settings another meaning. Labels do not follow the codes in step (512 has 705, 64 has 706),
// hence the explicit pairs.
constexpr SpFeld kSpFelder[] = {
    { 1, 718 },
    { 2, 700 },
    { 4, 701 },
    { 8, 702 },
    { 16, 703 },
    { 32, 704 },
    { 64, 706 },
    { 128, 707 },
    { 256, 708 },
    { 512, 705 },
    { 1024, 709 },
    { 2048, 710 },
    { 4096, 711 },
    { 8192, 712 },
    { 16384, 713 },
    { 32768, 714 },
    { 65536, 715 },
    { 131072, 716 },
    { 262144, 717 },
};

} // namespace

CSheetPrint::CSheetPrint(int nCaptionId, QWidget* parent, int nErsteSeite, SeiteEinrichtenDienste dienste)
    : CEigenschaftsBlatt(StringTable::load(nCaptionId), parent)
    , m_dienste(std::move(dienste))
    , m_nErsteSeite(nErsteSeite)
{
    setObjectName(u"dlg_seite_einrichten"_s);
    // The pages get the member, since the parameter has been moved from; CPagePrintBild keeps a
    // reference to it.
    m_pAllg = new CPagePrintAllg(m_dienste);
    m_pBild = new CPagePrintBild(m_dienste);
    m_pThumbnail = new CPagePrintThumbnail(m_dienste);
    // The order of these calls must match the SEITE_ constants, which callers pass as nErsteSeite.
    AddPage(m_pAllg);
    AddPage(m_pBild);
    AddPage(m_pThumbnail);
    MitOk();
}

CSheetPrint::~CSheetPrint() = default;

void CSheetPrint::OnInitDialog()
{
    SeiteZeigen(m_nErsteSeite);
}

int CSheetPrint::DoModal()
{
    OnInitDialog();
    return exec();
}

int CSheetPrint::GetPrinterOrientation(const QPrinter* pDrucker)
{
    if (!pDrucker)
        return 0;
    return pDrucker->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

int CSheetPrint::GetPrinterOrientation() const
{
    // An empty callback and one that returns null both end in 0.
    return GetPrinterOrientation(m_dienste.vorhandenerDrucker ? m_dienste.vorhandenerDrucker() : nullptr);
}

bool CSheetPrint::DruckerEinrichten(QWidget* pParent) const
{
    if (!m_dienste.druckerEinrichten)
        return false;
    m_dienste.druckerEinrichten(pParent);
    return true;
}

void CSheetPrint::FillUnterschriftList(CMyCheckListBox& liste, quint32 nMask, const QString& strSort)
{
    liste.clear();
    for (const SpFeld& f : kSpFelder) {
        QString strText = StringTable::load(f.nLabel);
        if (strText.endsWith(u':'))
            strText.chop(1);
        // The code travels with the entry as item data, so it can still be told which field an
        // entry is after it has moved.
        liste.AddItem(strText, (nMask & f.nCode) != 0, quintptr(f.nCode));
    }
    const QStringList felder = strSort.split(u',');
    // The second limit keeps place i - 1 inside the list when the setting has more fields than
    // there are entries.
    for (int i = 1; i <= felder.size() && i <= liste.count(); ++i) {
        // A value that names no entry moves nothing; its place stays with what is there.
        const quintptr nWert = quintptr(quint32(CUtilDatum::AtoI(felder[i - 1])));
        for (int j = 0; j < liste.count(); ++j) {
            if (liste.GetItemData(j) == nWert) {
                // Stored "4,2" on 1,2,4,8: moving 4 to place 0 gives 4,1,2,8, then moving 2 to
                // place 1 gives 4,2,1,8. The search stops here because the move has shifted the
                // indices.
                liste.MoveItem(j, i - 1);
                break;
            }
        }
    }
    liste.SetCurSel(liste.count() > 0 ? 0 : -1);
}

// Unchecked entries add their code to the order but not to the mask, so their place is kept too.
// With only 1 and 4 checked the mask is 5.
void CSheetPrint::ReadUnterschriftList(const CMyCheckListBox& liste, quint32& nMask, QString& strSort)
{
    nMask = 0;
    QStringList codes;
    for (int i = 0; i < liste.count(); ++i) {
        const quint32 nCode = quint32(liste.GetItemData(i));
        if (liste.GetCheck(i))
            nMask |= nCode;
        codes.append(QString::number(nCode));
    }
    strSort = codes.join(u',');
}

QGroupBox* CSheetPrint::UnterschriftGruppe(QWidget* pSeite, CMyCheckListBox*& pListe, CBildButton*& pAuf,
    CBildButton*& pAb, std::function<void()> geaendert)
{
    auto* pGruppe = new QGroupBox(u"Bildunterschrift"_s, pSeite);
    auto* pLayout = new QHBoxLayout(pGruppe);
    pListe = new CMyCheckListBox(pGruppe);
    pListe->setObjectName(CParamSeite::CtlName(Res::IDC_ANZEIGE_LISTE));
    pListe->setMinimumHeight(200);
    pLayout->addWidget(pListe, 1);
    auto* pPfeile = new QVBoxLayout;
    pAuf = new CBildButton(pGruppe);
    pAuf->setObjectName(CParamSeite::CtlName(Res::IDC_SP_AUF));
    pAuf->setToolTip(u"Auf"_s);
    pAb = new CBildButton(pGruppe);
    pAb->setObjectName(CParamSeite::CtlName(Res::IDC_SP_AB));
    pAb->setToolTip(u"Ab"_s);
    const ColorRef magenta(0xFF00FFu);
    // The text stands in when the bitmap cannot be loaded, so the button does not stay blank.
    if (!pAuf->LoadBitmaps(Res::IDB_AUF, Res::IDB_AUF, magenta))
        pAuf->setText(u"Auf"_s);
    if (!pAb->LoadBitmaps(Res::IDB_AB, Res::IDB_AB, magenta))
        pAb->setText(u"Ab"_s);
    pPfeile->addStretch(1);
    pPfeile->addWidget(pAuf);
    pPfeile->addWidget(pAb);
    pPfeile->addStretch(1);
    pLayout->addLayout(pPfeile);
    CMyCheckListBox* pDieListe = pListe;
    // Both lambdas run long after this call and so hold their own copies of the list pointer and
    // the callback. With pGruppe as context the connections end with the group.
    QObject::connect(pAuf, &QPushButton::clicked, pGruppe, [pDieListe, geaendert] {
        pDieListe->MoveUp();
        geaendert();
    });
    QObject::connect(pAb, &QPushButton::clicked, pGruppe, [pDieListe, geaendert] {
        pDieListe->MoveDown();
        geaendert();
    });
    return pGruppe;
}
