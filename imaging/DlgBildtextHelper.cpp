/*
 * Offers five texts of a picture record and reports which one the user picks. One table drives it
 * all: the row index is at once the button id, the index into m_pTexte and the field number sent
 * with FeldGewaehlt. The owner passes in the picture with SetBild, gets the number by signal and
 * fetches the text with FeldText.
 */
#include "imaging/DlgBildtextHelper.h"

#include "core/record/Bild.h"
#include "imaging/ImagingIds.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

struct BildtextFeldZeile
{
    int nRadio;
    const char16_t* text;
    int nText;
    int nSlot;
};
// The order fixes the field numbers 0 to 4, which the owner relies on. A new row also needs a
// larger m_pTexte and a new kKeinFeld.
constexpr BildtextFeldZeile kBildtextFelder[] = {
    { Res::IDC_BTH_BESCHREIBUNG, u"Beschreibung", Res::IDC_BTH_TEXT_BESCHREIBUNG, CBild::TEXT_BESCHREIBUNG },
    { Res::IDC_BTH_HERKUNFT, u"Herkunft", Res::IDC_BTH_TEXT_HERKUNFT, CBild::TEXT_HERKUNFT },
    { Res::IDC_BTH_SUCH1, u"Suchbegriff 1", Res::IDC_BTH_TEXT_SUCH1, CBild::TEXT_SUCH1 },
    { Res::IDC_BTH_SUCH2, u"Suchbegriff 2", Res::IDC_BTH_TEXT_SUCH2, CBild::TEXT_SUCH2 },
    { Res::IDC_BTH_BEMERKUNG, u"Bemerkung", Res::IDC_BTH_TEXT_BEMERKUNG, CBild::TEXT_BEMERKUNG },
};

} // namespace

CDlgBildtextHelper::CDlgBildtextHelper(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BILDTEXT_HELPER));
    setWindowTitle(u"Auswahl Bildtext"_s);
    setModal(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Der Bildtext wird übernommen aus dem Feld:"_s, this), 0, 0, 1, 2);
    m_pGruppe = new QButtonGroup(this);
    int nZeile = 1;
    for (const BildtextFeldZeile& f : kBildtextFelder) {
        auto* pRadio = new QRadioButton(QString::fromUtf16(f.text), this);
        pRadio->setObjectName(u"ctl_%1"_s.arg(f.nRadio));
        // Row 0 of the grid holds the heading, so the first field is in row 1 and gets id 0.
        m_pGruppe->addButton(pRadio, nZeile - 1);
        auto* pText = new QLineEdit(this);
        pText->setObjectName(u"ctl_%1"_s.arg(f.nText));
        pText->setReadOnly(true);
        pText->setMinimumWidth(280);
        m_pTexte[size_t(nZeile - 1)] = pText;
        layout->addWidget(pRadio, nZeile, 0);
        layout->addWidget(pText, nZeile, 1);
        ++nZeile;
    }
    auto* pKeines = new QRadioButton(u"aus keinem der Felder"_s, this);
    pKeines->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BTH_KEINES));
    m_pGruppe->addButton(pKeines, kKeinFeld);
    layout->addWidget(pKeines, nZeile, 0, 1, 2);
    // Matches the starting value of m_nFeld; being done before the connect, it reports nothing.
    pKeines->setChecked(true);
    connect(m_pGruppe, &QButtonGroup::idClicked, this, &CDlgBildtextHelper::SetFeld);
}

CDlgBildtextHelper::~CDlgBildtextHelper() = default;

void CDlgBildtextHelper::ShowModeless(QWidget* pParent)
{
    // setParent hides the window and replaces its flags, so Qt::Dialog is passed again and show()
    // must follow.
    if (parentWidget() != pParent)
        setParent(pParent, windowFlags() | Qt::Dialog);
    show();
    raise();
}

// Serves both clicks and direct calls. Checking the button here does not raise idClicked, so the
// choice is reported once.
void CDlgBildtextHelper::SetFeld(int nFeld)
{
    m_nFeld = std::clamp(nFeld, 0, kKeinFeld);
    if (QAbstractButton* p = m_pGruppe->button(m_nFeld); p && !p->isChecked())
        p->setChecked(true);
    emit FeldGewaehlt(m_nFeld);
}

QString CDlgBildtextHelper::FeldText(const CBild& bild, int nFeld)
{
    if (nFeld < 0 || nFeld >= int(std::size(kBildtextFelder)))
        return QString();
    return bild.GetText(kBildtextFelder[nFeld].nSlot);
}

void CDlgBildtextHelper::SetBild(CBild* pBild)
{
    for (int i = 0; i < int(m_pTexte.size()); ++i)
        m_pTexte[size_t(i)]->setText(pBild ? FeldText(*pBild, i) : QString());
    // Sent even though the choice is the same, because its text belongs to a new picture now.
    emit FeldGewaehlt(m_nFeld);
}
