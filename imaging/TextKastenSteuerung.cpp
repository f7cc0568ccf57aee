/*
 * Builds the widgets shared by the caption-box dialogs and runs the font choice. The group
 * builders create each control through the small helpers, which set its object name from the
 * control id, and hand the spin box or button group back through a reference parameter, so the
 * caller can read and set values without searching for widgets. No signals are connected here;
 * that is left to the caller.
 */
#include "imaging/TextKastenSteuerung.h"

#include "core/image/TextKasten.h"
#include "imaging/ImagingIds.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

// The base class handles the event first, even for a nested focus loss; only the callback is held
// back by the flag. The edit must still exist when the callback returns, because the flag is
// cleared afterwards.
void CTextKastenEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!verlassen || m_bImHandler)
        return;
    m_bImHandler = true;
    verlassen();
    m_bImHandler = false;
}

namespace TextKastenSteuerung {

QWidget* Benenne(QWidget* w, int nID)
{
    w->setObjectName(u"ctl_%1"_s.arg(nID));
    return w;
}

QPushButton* Knopf(QWidget* pParent, int nID, const QString& strText)
{
    auto* p = new QPushButton(strText, pParent);
    Benenne(p, nID);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in another field
    // could press one of them.
    p->setAutoDefault(false);
    return p;
}

QSpinBox* Zahl(QWidget* pParent, int nID, int nMin, int nMax)
{
    auto* p = new QSpinBox(pParent);
    Benenne(p, nID);
    p->setRange(nMin, nMax);
    return p;
}

QGroupBox* FarbenGruppe(QWidget* pParent, QSpinBox*& pRandBreite)
{
    auto* pBox = new QGroupBox(u"Schrift und Farben"_s, pParent);
    auto* pRaster = new QGridLayout(pBox);
    // The widgets are created under `pParent`, but adding them to the box's layout moves them
    // under `pBox`, which then owns them.
    pRaster->addWidget(Knopf(pParent, Res::IDC_BTX_SCHRIFT, u"Schrift ..."_s), 0, 0);
    pRaster->addWidget(Knopf(pParent, Res::IDC_BTX_SCHRIFTFARBE, u"Schriftfarbe ..."_s), 0, 1);
    pRaster->addWidget(Knopf(pParent, Res::IDC_BTX_HINTERGRUND, u"Hintergrundfarbe ..."_s), 1, 0);
    pRaster->addWidget(Knopf(pParent, Res::IDC_BTX_RANDFARBE, u"Randfarbe ..."_s), 1, 1);
    pRaster->addWidget(new QLabel(u"Randbreite"_s, pParent), 2, 0);
    pRandBreite = Zahl(pParent, Res::IDC_BTX_RANDBREITE, 0, 99);
    pRaster->addWidget(pRandBreite, 2, 1);
    return pBox;
}

QGroupBox* PositionsGruppe(QWidget* pParent, QButtonGroup*& pGruppe)
{
    auto* pBox = new QGroupBox(u"Textposition"_s, pParent);
    auto* pRaster = new QGridLayout(pBox);
    pGruppe = new QButtonGroup(pParent);
    for (int i = 0; i < 9; ++i) {
        auto* p = new QRadioButton(pParent);
        // The first place has an id of its own and the other eight count up from
        // IDC_BTX_POSITION1: i = 5 gets IDC_BTX_POSITION1 + 4 and sits in row 1, column 2.
        Benenne(p, i == 0 ? Res::IDC_BTX_POSITION0 : Res::IDC_BTX_POSITION1 + i - 1);
        pGruppe->addButton(p, i);
        pRaster->addWidget(p, i / 3, i % 3, Qt::AlignCenter);
    }
    return pBox;
}

QGroupBox* AusrichtungsGruppe(QWidget* pParent, QButtonGroup*& pGruppe)
{
    auto* pBox = new QGroupBox(u"Textausrichtung"_s, pParent);
    auto* pSpalte = new QVBoxLayout(pBox);
    pGruppe = new QButtonGroup(pParent);
    const struct
    {
        int nID;
        const char16_t* text;
    } ausrichtung[] = { { Res::IDC_BTX_LINKS, u"linksbündig" }, { Res::IDC_BTX_ZENTRIERT, u"zentriert" },
        { Res::IDC_BTX_RECHTS, u"rechtsbündig" } };
    for (int i = 0; i < 3; ++i) {
        auto* p = new QRadioButton(QString::fromUtf16(ausrichtung[i].text), pParent);
        Benenne(p, ausrichtung[i].nID);
        // The group id is the index in the table, so reordering the entries changes the number the
        // dialogs read for an alignment.
        pGruppe->addButton(p, i);
        pSpalte->addWidget(p);
    }
    return pBox;
}

std::optional<LogFont> WaehleSchrift(QWidget* pParent, const LogFont& start, const SchriftDialog& frage)
{
    if (frage)
        return frage(pParent, start);
    bool ok = false;
    const QFont f = QFontDialog::getFont(
        &ok, CTextKasten::Schrift(start), pParent, u"Schrift"_s, QFontDialog::ScalableFonts);
    // On cancel getFont still returns a font, the initial one, so only `ok` tells a cancel from a
    // confirmed choice.
    if (!ok)
        return std::nullopt;
    LogFont lf = CUtilUmgebung::QFontToLogFont(f);
    // The effects part is not offered.
    lf.lfUnderline = lf.lfStrikeOut = 0;
    return lf;
}

} // namespace TextKastenSteuerung
