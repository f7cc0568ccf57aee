/*
 * Edits one brush record (two colours with alpha, a type and a texture) and paints live samples of
 * it. InitDialog splits the record into members and controls, the handlers keep the members
 * current and repaint the affected samples, and accept joins them again through ErgebnisPinsel and
 * writes the record back. The dialog has to be run through DoModal, because InitDialog fills the
 * controls and sets m_bInit, without which the alpha handlers do nothing. m_bFuelle mutes those
 * handlers while code sets the alpha controls.
 */
#include "ui/pinsel/DlgPinsel.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "resources/StringIds.h"
#include "ui/UiIds.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DialogKnoepfe.h"
#include "ui/pinsel/DlgTexturPinsel.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Indexed by the same number as m_proben, so the order has to follow the PROBE_ values.
constexpr int kProbeIds[CDlgPinsel::PROBEN] = {
    Res::IDC_PINSEL_PROBE_FARBE1,
    Res::IDC_PINSEL_PROBE_FARBE2,
    Res::IDC_PINSEL_PROBE_TEXTUR,
    Res::IDC_PINSEL_PROBE_ERGEBNIS,
};

// The position is the brush type and also the button id: "Karo" at index 5 stands for type 5. The
// last entry belongs to type 9, whose button is hidden.
constexpr const char16_t* kTypNamen[10] = { u"Rechteck", u"Horizontal", u"Vertikal", u"Diagonal vorw.",
    u"Diagonal rückw.", u"Karo", u"Nur Farbe 1", u"Nur Farbe 2", u"Nur Textur", u"Radio10" };

constexpr int kAlphaMin = 0;
constexpr int kAlphaMax = 255;

} // namespace

CDlgPinsel::CDlgPinsel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_PINSEL));
    setWindowTitle(u"Pinsel"_s);

    // Made before the groups, because farbGruppe and ProbeFeld only place these existing widgets
    // into layouts.
    for (int i = 0; i < PROBEN; ++i) {
        // The samples are painted by the dialog over these areas.
        auto* feld = new QWidget(this);
        feld->setObjectName(ctlName(kProbeIds[i]));
        feld->setMinimumSize(i == PROBE_ERGEBNIS ? QSize(140, 70) : QSize(70, 40));
        feld->installEventFilter(this);
        m_proben[size_t(i)] = feld;
    }

    // One group per colour: sample, "Ändern ...", alpha with its up-down control.
    auto farbGruppe = [this](int n, const QString& titel, int nKnopf, int nAlpha, int nSpin) {
        auto* gruppe = new QGroupBox(titel, this);
        auto* layout = new QGridLayout(gruppe);
        // The sample was created as a child of the dialog; adding it to the group's layout makes
        // the group box its parent.
        layout->addWidget(m_proben[size_t(n == 0 ? PROBE_FARBE1 : PROBE_FARBE2)], 0, 0, 1, 3);
        m_pFarbKnopf[size_t(n)] = new QPushButton(u"Ändern ..."_s, gruppe);
        m_pFarbKnopf[size_t(n)]->setObjectName(ctlName(nKnopf));
        layout->addWidget(m_pFarbKnopf[size_t(n)], 1, 0, 1, 3);
        layout->addWidget(new QLabel(u"Transparenz (0 bis 255)"_s, gruppe), 2, 0, 1, 3);
        auto* edit = new QLineEdit(gruppe);
        edit->setObjectName(ctlName(nAlpha));
        // Five characters leave room for out-of-range input such as 300, which LiesAlpha then
        // refuses.
        edit->setMaxLength(5);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(u"00000"_s) + 12);
        m_pAlpha[size_t(n)] = edit;
        // The up-down control beside the field: up counts up, as on the old dialogs.
        auto* spin = new QScrollBar(Qt::Vertical, gruppe);
        spin->setObjectName(ctlName(nSpin));
        spin->setRange(kAlphaMin, kAlphaMax);
        spin->setSingleStep(1);
        spin->setPageStep(1);
        spin->setInvertedAppearance(true);
        spin->setFixedHeight(edit->sizeHint().height());
        m_pSpin[size_t(n)] = spin;
        layout->addWidget(edit, 3, 0);
        layout->addWidget(spin, 3, 1);
        layout->addWidget(new QLabel(u"0 = durchsichtig"_s, gruppe), 3, 2);
        return gruppe;
    };
    QGroupBox* gruppe1
        = farbGruppe(0, u"Farbe 1"_s, Res::IDC_PINSEL_FARBE1, Res::IDC_PINSEL_ALPHA1, Res::IDC_PINSEL_SPIN1);
    QGroupBox* gruppe2
        = farbGruppe(1, u"Farbe 2"_s, Res::IDC_PINSEL_FARBE2, Res::IDC_PINSEL_ALPHA2, Res::IDC_PINSEL_SPIN2);

    auto* texturGruppe = new QGroupBox(u"Textur"_s, this);
    auto* tLayout = new QVBoxLayout(texturGruppe);
    tLayout->addWidget(ProbeFeld(PROBE_TEXTUR), 1);
    m_pTexturKnopf = new QPushButton(u"Ändern ..."_s, texturGruppe);
    m_pTexturKnopf->setObjectName(ctlName(Res::IDC_PINSEL_TEXTUR));
    tLayout->addWidget(m_pTexturKnopf);

    auto* typGruppe = new QGroupBox(u"Pinseltyp"_s, this);
    auto* typLayout = new QGridLayout(typGruppe);
    m_pTypen = new QButtonGroup(this);
    for (int nTyp = 0; nTyp < 10; ++nTyp) {
        auto* radio = new QRadioButton(QString::fromUtf16(kTypNamen[nTyp]), typGruppe);
        // Relies on the ten control ids following each other without a gap, starting at
        // IDC_PINSEL_TYP0.
        radio->setObjectName(ctlName(Res::IDC_PINSEL_TYP0 + nTyp));
        m_pTypen->addButton(radio, nTyp);
        // Two columns of five: type 7 lands in row 2, column 1. The swap box below takes row 5,
        // the first free one.
        typLayout->addWidget(radio, nTyp % 5, nTyp / 5);
    }
    // Type 9 (no brush) is kept when a record carries it, but never offered.
    Radio(9)->hide();
    m_pVertauschen = new QCheckBox(u"Farben vertauschen"_s, typGruppe);
    m_pVertauschen->setObjectName(ctlName(Res::IDC_PINSEL_VERTAUSCHEN));
    typLayout->addWidget(m_pVertauschen, 5, 0, 1, 2);

    auto* ergebnisGruppe = new QGroupBox(u"Ergebnis"_s, this);
    auto* eLayout = new QVBoxLayout(ergebnisGruppe);
    eLayout->addWidget(ProbeFeld(PROBE_ERGEBNIS), 1);

    const DialogKnoepfe knoepfe = OkAbbrechen(this);
    m_pOk = knoepfe.ok;
    m_pAbbrechen = knoepfe.abbrechen;

    auto* oben = new QHBoxLayout;
    oben->addWidget(gruppe1);
    oben->addWidget(gruppe2);
    oben->addWidget(texturGruppe);
    auto* unten = new QHBoxLayout;
    unten->addWidget(typGruppe);
    unten->addWidget(ergebnisGruppe, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(unten, 1);
    layout->addLayout(knoepfe.zeile);

    // idClicked and clicked react to the user but not to setChecked, so filling the controls in
    // InitDialog does not run OnTyp.
    connect(m_pTypen, &QButtonGroup::idClicked, this, &CDlgPinsel::OnTyp);
    connect(m_pVertauschen, &QCheckBox::clicked, this, &CDlgPinsel::OnTyp);
    for (int n = 0; n < 2; ++n) {
        // textChanged, unlike the click signals, also fires on setText. OnSpin depends on that,
        // and InitDialog has to mute it with m_bFuelle.
        connect(m_pAlpha[size_t(n)], &QLineEdit::textChanged, this, [this, n] { OnAlphaEdit(n); });
        connect(
            m_pSpin[size_t(n)], &QScrollBar::valueChanged, this, [this, n](int nWert) { OnSpin(n, nWert); });
        connect(m_pFarbKnopf[size_t(n)], &QPushButton::clicked, this, [this, n] { OnFarbe(n); });
    }
    connect(m_pTexturKnopf, &QPushButton::clicked, this, &CDlgPinsel::OnTextur);
}

CDlgPinsel::~CDlgPinsel() = default;

QAbstractButton* CDlgPinsel::Radio(int nTyp) const
{
    return m_pTypen->button(nTyp);
}

void CDlgPinsel::InitDialog()
{
    m_bInit = false;
    const BRUSHDATEN daten = m_pBrushDaten ? *m_pBrushDaten : BRUSHDATEN();
    // A type outside 0 to 9 becomes -1, the same value checkedId gives when no button is checked.
    m_nTyp = daten.Typ >= 0 && daten.Typ <= 9 ? daten.Typ : -1;
    // Alpha and colour are kept apart, as the field changes one and the colour dialog the other;
    // toArgb joins them again.
    m_nAlpha = { daten.Farbe1.alpha(), daten.Farbe2.alpha() };
    m_farbe = { toColorRef(daten.Farbe1), toColorRef(daten.Farbe2) };
    m_nTextur = daten.Param;

    m_bFuelle = true;
    // No radio for a type outside 0..9; a group keeps one checked once it had one, so the
    // exclusivity is lifted while all are cleared.
    m_pTypen->setExclusive(false);
    for (QAbstractButton* radio : m_pTypen->buttons())
        radio->setChecked(false);
    m_pTypen->setExclusive(true);
    if (m_nTyp >= 0)
        Radio(m_nTyp)->setChecked(true);
    // The record receives its colours already swapped, so a box left checked would swap them back
    // when the dialog is run again.
    m_pVertauschen->setChecked(false);
    for (int n = 0; n < 2; ++n) {
        m_pAlpha[size_t(n)]->setText(QString::number(m_nAlpha[size_t(n)]));
        m_pSpin[size_t(n)]->setValue(m_nAlpha[size_t(n)]);
    }
    m_bFuelle = false;
    for (QWidget* feld : m_proben)
        feld->update();
    m_bInit = true;
}

int CDlgPinsel::DoModal()
{
    InitDialog();
    return exec();
}

// The dialog works on its own copies and touches `daten` only in accept, so a rejected dialog
// leaves the record as it was.
bool CDlgPinsel::Bearbeiten(QWidget* parent, BRUSHDATEN& daten, const FarbDialog& farbDialog)
{
    CDlgPinsel dlg(parent);
    dlg.m_pBrushDaten = &daten;
    dlg.m_farbDialog = farbDialog;
    return dlg.DoModal() == QDialog::Accepted;
}

Argb CDlgPinsel::Farbe1Argb() const
{
    return toArgb(m_farbe[0], m_nAlpha[0]);
}

Argb CDlgPinsel::Farbe2Argb() const
{
    return toArgb(m_farbe[1], m_nAlpha[1]);
}

// The swap affects the result alone; the members and the two colour samples keep their sides.
// Alpha travels with its colour: red at 255 and blue at 128 become Farbe1 blue at 128 and Farbe2
// red at 255.
BRUSHDATEN CDlgPinsel::ErgebnisPinsel() const
{
    BRUSHDATEN daten;
    const bool bTausch = m_pVertauschen->isChecked();
    daten.Farbe1 = bTausch ? Farbe2Argb() : Farbe1Argb();
    daten.Farbe2 = bTausch ? Farbe1Argb() : Farbe2Argb();
    daten.Typ = m_nTyp;
    daten.Param = m_nTextur;
    return daten;
}

// " 128 " gives 128, while an empty field, "abc", "-1" and "256" give nothing. No message is shown
// here: OnAlphaEdit ignores such a text, accept reports it.
std::optional<int> CDlgPinsel::LiesAlpha(int n) const
{
    bool bOk = false;
    const int nWert = m_pAlpha[size_t(n)]->text().trimmed().toInt(&bOk, 10);
    if (!bOk || nWert < kAlphaMin || nWert > kAlphaMax)
        return std::nullopt;
    return nWert;
}

void CDlgPinsel::OnTyp()
{
    m_nTyp = m_pTypen->checkedId();
    ProbeFeld(PROBE_ERGEBNIS)->update();
}

void CDlgPinsel::OnAlphaEdit(int n)
{
    if (!m_bInit || m_bFuelle)
        return;
    const std::optional<int> nWert = LiesAlpha(n);
    // Typing can pass through an empty or too large text; the last valid alpha and its samples
    // stay until the text is valid again.
    if (!nWert)
        return;
    m_nAlpha[size_t(n)] = *nWert;
    // Without the flag the spin's valueChanged would write the number back into the field, and a
    // typed "007" would turn into "7" during the input.
    m_bFuelle = true;
    m_pSpin[size_t(n)]->setValue(*nWert);
    m_bFuelle = false;
    ProbeFeld(n == 0 ? PROBE_FARBE1 : PROBE_FARBE2)->update();
    ProbeFeld(PROBE_ERGEBNIS)->update();
}

// A step from 100 to 101 sets the text "101"; OnAlphaEdit stores 101 and sets the spin to the
// value it already has, so the round ends there.
void CDlgPinsel::OnSpin(int n, int nWert)
{
    if (!m_bInit || m_bFuelle)
        return;
    // The spin writes its number into the field, whose change handler takes it over.
    m_pAlpha[size_t(n)]->setText(QString::number(nWert));
}

void CDlgPinsel::OnFarbe(int n)
{
    const QColor start = m_farbe[size_t(n)].toQColor();
    std::optional<QColor> gewaehlt;
    if (m_farbDialog) {
        gewaehlt = m_farbDialog(this, start);
    } else {
        const QColor c = QColorDialog::getColor(start, this);
        if (c.isValid())
            gewaehlt = c;
    }
    // Cancelling and an invalid colour are treated alike: the old colour stays and nothing is
    // repainted.
    if (!gewaehlt || !gewaehlt->isValid())
        return;
    // The alpha stays as the field has it.
    m_farbe[size_t(n)] = ColorRef::fromRgb(gewaehlt->red(), gewaehlt->green(), gewaehlt->blue());
    ProbeFeld(n == 0 ? PROBE_FARBE1 : PROBE_FARBE2)->update();
    ProbeFeld(PROBE_ERGEBNIS)->update();
}

void CDlgPinsel::OnTextur()
{
    CDlgTexturPinsel dlg(this);
    // The texture number goes in and comes back through the same member of the sub-dialog; it is
    // taken over only on acceptance.
    dlg.m_nTextur = m_nTextur;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nTextur = dlg.m_nTextur;
    ProbeFeld(PROBE_TEXTUR)->update();
    ProbeFeld(PROBE_ERGEBNIS)->update();
}

void CDlgPinsel::accept()
{
    // Both fields first: a refused value writes nothing into the caller's record.
    for (int n = 0; n < 2; ++n) {
        const std::optional<int> nWert = LiesAlpha(n);
        if (!nWert) {
            ProgMessageBox(
                CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN, { kAlphaMin, kAlphaMax });
            m_pAlpha[size_t(n)]->setFocus();
            m_pAlpha[size_t(n)]->selectAll();
            // Returning without QDialog::accept keeps the dialog open, with the refused text
            // selected for retyping.
            return;
        }
        // Alpha 0 may be stored here before field 1 is refused; that touches the working copy, not
        // the caller's record.
        m_nAlpha[size_t(n)] = *nWert;
    }
    m_nTyp = m_pTypen->checkedId();
    // Written before QDialog::accept, so the record is complete when exec returns to the caller.
    if (m_pBrushDaten)
        *m_pBrushDaten = ErgebnisPinsel();
    QDialog::accept();
}

bool CDlgPinsel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        for (int i = 0; i < PROBEN; ++i) {
            if (watched == m_proben[size_t(i)]) {
                // Qt allows painting on a widget only during its paint event. The filter runs
                // inside that event, and returning true then keeps the widget's own paint handling
                // from running.
                ZeichneProbe(Probe(i));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgPinsel::ZeichneProbe(Probe probe)
{
    QWidget* feld = ProbeFeld(probe);
    QPainter painter(feld);
    SetGraphicsQuality(painter);
    const QRect r = feld->rect();
    // Only the result sample can switch the frame off; the other samples are framed whatever the
    // type.
    bool bRahmen = true;
    switch (probe) {
    case PROBE_FARBE1:
        painter.fillRect(r, Farbe1Argb().toQColor());
        break;
    case PROBE_FARBE2:
        painter.fillRect(r, Farbe2Argb().toQColor());
        break;
    case PROBE_TEXTUR: {
        BRUSHDATEN textur;
        // A separate record with type 8, "Nur Textur" in kTypNamen, shows the texture regardless
        // of the type selected in the dialog.
        textur.Typ = 8;
        textur.Param = m_nTextur;
        CPinsel::Fuellen(painter, textur, r);
        break;
    }
    case PROBE_ERGEBNIS:
        // No brush (type 9): the area stays as the dialog's ground, without a frame.
        bRahmen = CPinsel::Fuellen(painter, ErgebnisPinsel(), r);
        break;
    // PROBEN is the number of samples, not a sample; eventFilter passes only values below it.
    case PROBEN:
        break;
    }
    if (bRahmen) {
        // Without antialiasing the one-pixel line stays sharp instead of being spread over
        // neighbouring pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // With a one-pixel pen drawRect covers one pixel more than the given width and height. A
        // 70 by 40 area is therefore drawn as 69 by 39, which keeps the right and bottom edges
        // inside the widget.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}
