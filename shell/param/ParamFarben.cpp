/*
 * Edits the colours and brushes of the picture display and of the title statics, with a live
 * sample for each. OnInitDialog loads the members from the INI or the defaults. The dialogs then
 * change those members directly, and each accepted choice refreshes its sample and sets
 * m_bGeaendert. The five background and frame samples are plain widgets that eventFilter paints
 * from the current members, while the title sample is handed its brush and text colour through
 * SetFarben. OnApply writes the members back and has the picture view take them over.
 */
#include "shell/param/ParamFarben.h"

#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/param/ParamAnschluss.h"
#include "shell/views/BildView.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

// Indexed by Probe, so the entries must keep the order of that enum: the constructor names
// placeholder i after entry i, and eventFilter paints it as Probe(i).
constexpr int kProbeIds[CParamFarben::PROBEN] = {
    Res::IDC_PROBE_VOLLBILD,
    Res::IDC_PROBE_THUMB,
    Res::IDC_PROBE_THUMB_SEL,
    Res::IDC_PROBE_RAND_NORMAL,
    Res::IDC_PROBE_RAND_SEL,
};

// Reads into a separate variable and takes it over only when the read succeeds, so a failed read
// cannot leave a half-filled brush in place of the default. Without an INI the default is returned
// too.
BRUSHDATEN LiesPinsel(PrivateProfile* ini, const TextKey& key, const BrushDefault& standard)
{
    BRUSHDATEN daten = BRUSHDATEN::fromDefault(standard);
    BRUSHDATEN gelesen;
    if (ini
        && CPinsel::ReadWriteBRUSHDATEN(
            true, &gelesen, *ini, QString::fromLatin1(key.section), QString::fromLatin1(key.key)))
        daten = gelesen;
    return daten;
}

// Takes the brush by value because ReadWriteBRUSHDATEN serves both directions through one
// non-const pointer; the member of the page stays out of its reach. Does nothing without an INI.
void SchreibePinsel(PrivateProfile* ini, const TextKey& key, BRUSHDATEN daten)
{
    if (ini)
        CPinsel::ReadWriteBRUSHDATEN(
            false, &daten, *ini, QString::fromLatin1(key.section), QString::fromLatin1(key.key));
}

} // namespace

// The members start with the defaults, so the page has valid colours before OnInitDialog reads the
// INI. The placeholders must be made first, since the layouts below fetch them through ProbeFeld.
CParamFarben::CParamFarben(const CParamAnschluss& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_FARBEN, u"Farben"_s, anschluss, parent)
    , m_param(anschluss)
    , m_randNormal(quint32(Farben::RandNormal.defaultValue))
    , m_randAusgewaehlt(quint32(Farben::RandAusgewaehlt.defaultValue))
    , m_schrift(quint32(Farben::Schrift.defaultValue))
    , m_brushBk(BRUSHDATEN::fromDefault(Farben::BrushBkDefault))
    , m_brushVollbild(BRUSHDATEN::fromDefault(Farben::VollbildBrushDefault))
    , m_brushThumb(BRUSHDATEN::fromDefault(Farben::ThumbnailBrushDefault))
    , m_brushThumbSel(BRUSHDATEN::fromDefault(Farben::ThumbnailSelBrushDefault))
{
    for (int i = 0; i < PROBEN; ++i) {
        // Placeholders only: the page paints each sample over its placeholder's area.
        auto* feld = new QWidget(this);
        feld->setObjectName(CtlName(kProbeIds[i]));
        feld->setFixedSize(60, 24);
        // The filter routes the paint events of the placeholder to the page, which saves a widget
        // class of its own for the samples.
        feld->installEventFilter(this);
        m_proben[size_t(i)] = feld;
    }

    auto* hintergrund = new QGroupBox(u"Hintergrundfarben"_s, this);
    auto* hLayout = new QGridLayout(hintergrund);
    const struct
    {
        const char16_t* text;
        Probe probe;
        int nKnopf;
    } hZeilen[] = {
        { u"Vollbilddarstellung", PROBE_VOLLBILD, Res::IDC_WAEHLE_VOLLBILD },
        { u"Miniaturbild normal", PROBE_THUMB, Res::IDC_WAEHLE_THUMB },
        { u"Miniaturbild ausgewählt", PROBE_THUMB_SEL, Res::IDC_WAEHLE_THUMB_SEL },
    };
    int nZeile = 0;
    for (const auto& z : hZeilen) {
        hLayout->addWidget(new QLabel(QString::fromUtf16(z.text), hintergrund), nZeile, 0);
        // The layout moves the placeholder from the page into the group box. The pointer in
        // m_proben and the event filter survive this change of parent.
        hLayout->addWidget(ProbeFeld(z.probe), nZeile, 1);
        hLayout->addWidget(NeuerKnopf(z.nKnopf, u"Auswählen"_s), nZeile, 2);
        ++nZeile;
    }

    auto* rand = new QGroupBox(u"Randfarben bei Miniaturbilddarstellung"_s, this);
    auto* rLayout = new QGridLayout(rand);
    rLayout->addWidget(new QLabel(u"normales Bild"_s, rand), 0, 0);
    rLayout->addWidget(ProbeFeld(PROBE_RAND_NORMAL), 0, 1);
    QPushButton* normal = NeuerKnopf(Res::IDC_WAEHLE_RAND_NORMAL, u"Auswählen"_s);
    rLayout->addWidget(normal, 0, 2);
    rLayout->addWidget(new QLabel(u"ausgewähltes Bild"_s, rand), 1, 0);
    rLayout->addWidget(ProbeFeld(PROBE_RAND_SEL), 1, 1);
    QPushButton* ausgewaehlt = NeuerKnopf(Res::IDC_WAEHLE_RAND_SEL, u"Auswählen"_s);
    rLayout->addWidget(ausgewaehlt, 1, 2);

    auto* titelGruppe = new QGroupBox(u"Farben der Titelzeile in einigen Fenstern"_s, this);
    auto* tLayout = new QVBoxLayout(titelGruppe);
    m_pTitel = new CMyStaticTitel(u"Das ist ein Beispiel für einen Fenstertitel.\nDie Farben können mit den "
                                  u"beiden Pushbuttons modifiziert werden."_s,
        titelGruppe);
    m_pTitel->setObjectName(CtlName(Res::IDC_TITEL_BEISPIEL));
    tLayout->addWidget(m_pTitel);
    auto* tKnoepfe = new QHBoxLayout;
    tKnoepfe->addWidget(NeuerKnopf(Res::IDC_TITEL_HINTERGRUND, u"Hintergrundfarbe ..."_s));
    QPushButton* schrift = NeuerKnopf(Res::IDC_TITEL_SCHRIFT, u"Schriftfarbe ..."_s);
    tKnoepfe->addWidget(schrift);
    tLayout->addLayout(tKnoepfe);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hintergrund);
    layout->addWidget(rand);
    layout->addWidget(titelGruppe);
    layout->addStretch(1);

    // Brushes are edited in the brush dialog; a choice counts only when it ends with OK.
    const struct
    {
        int nKnopf;
        BRUSHDATEN CParamFarben::*pBrush;
        Probe probe;
    } pinsel[] = {
        { Res::IDC_WAEHLE_VOLLBILD, &CParamFarben::m_brushVollbild, PROBE_VOLLBILD },
        { Res::IDC_WAEHLE_THUMB, &CParamFarben::m_brushThumb, PROBE_THUMB },
        { Res::IDC_WAEHLE_THUMB_SEL, &CParamFarben::m_brushThumbSel, PROBE_THUMB_SEL },
    };
    // The lambda copies p, because the table is local to the constructor and gone by the time a
    // button is clicked. The member pointer in it selects the brush on this page: the thumbnail
    // button, for example, edits m_brushThumb and repaints PROBE_THUMB.
    for (const auto& p : pinsel) {
        connect(Knopf(p.nKnopf), &QPushButton::clicked, this, [this, p] {
            if (!CDlgPinsel::Bearbeiten(this, this->*p.pBrush, Anschluss().farbDialog))
                return;
            ProbeFeld(p.probe)->update();
            m_bGeaendert = true;
            SetModified(true);
        });
    }
    // Kept out of the table because its sample is the title static, which is refreshed through
    // SetFarben with the text colour as well, not by a repaint of a placeholder.
    connect(Knopf(Res::IDC_TITEL_HINTERGRUND), &QPushButton::clicked, this, [this] {
        if (!CDlgPinsel::Bearbeiten(this, m_brushBk, Anschluss().farbDialog))
            return;
        m_pTitel->SetFarben(m_brushBk, m_schrift);
        m_bGeaendert = true;
        SetModified(true);
    });
    connect(normal, &QPushButton::clicked, this, [this] { OnRand(PROBE_RAND_NORMAL); });
    connect(ausgewaehlt, &QPushButton::clicked, this, [this] { OnRand(PROBE_RAND_SEL); });
    connect(schrift, &QPushButton::clicked, this, &CParamFarben::OnSchrift);
}

CParamFarben::~CParamFarben() = default;

// findChild searches the whole tree below the page, so buttons are found although they sit inside
// group boxes. It matches the object name from CtlName and gives null when no button has it.
QPushButton* CParamFarben::Knopf(int nID) const
{
    return findChild<QPushButton*>(CtlName(nID));
}

void CParamFarben::OnInitDialog()
{
    // The INI layer deals in int, a colour in quint32. The cast keeps the bits, and OnApply casts
    // back the same way, so a value survives the round trip unchanged.
    m_randNormal = ColorRef(quint32(LiesInt(Farben::RandNormal)));
    m_randAusgewaehlt = ColorRef(quint32(LiesInt(Farben::RandAusgewaehlt)));
    PrivateProfile* ini = Ini();
    m_brushThumb = LiesPinsel(ini, Farben::ThumbnailBrush, Farben::ThumbnailBrushDefault);
    m_brushThumbSel = LiesPinsel(ini, Farben::ThumbnailSelBrush, Farben::ThumbnailSelBrushDefault);
    m_brushVollbild = LiesPinsel(ini, Farben::VollbildBrush, Farben::VollbildBrushDefault);
    m_brushBk = LiesPinsel(ini, Farben::BrushBk, Farben::BrushBkDefault);
    m_schrift = ColorRef(quint32(LiesInt(Farben::Schrift)));
    // The sample shows what this page read, whichever INI that was.
    m_pTitel->SetFarben(m_brushBk, m_schrift);
    for (QWidget* feld : m_proben)
        feld->update();
    // What was just read counts as unchanged, so OnApply writes nothing until a dialog choice is
    // made.
    m_bGeaendert = false;
}

bool CParamFarben::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Paint) {
        for (int i = 0; i < PROBEN; ++i) {
            if (pObjekt == m_proben[size_t(i)]) {
                ZeichneProbe(Probe(i));
                // True ends the handling here, so the placeholder's own paint handler does not run
                // after the sample is drawn. Other events, and paint events of other objects, go
                // to the base class.
                return true;
            }
        }
    }
    return CParamSeite::eventFilter(pObjekt, pEvent);
}

// Must run while the placeholder handles its paint event, because Qt allows painting on a widget
// only then. To refresh a sample from elsewhere, call update() on its placeholder.
void CParamFarben::ZeichneProbe(Probe probe)
{
    QWidget* feld = ProbeFeld(probe);
    QPainter painter(feld);
    const QRect r = feld->rect();
    switch (probe) {
    case PROBE_VOLLBILD:
    case PROBE_THUMB:
    case PROBE_THUMB_SEL: {
        const BRUSHDATEN& daten = probe == PROBE_VOLLBILD ? m_brushVollbild
            : probe == PROBE_THUMB                        ? m_brushThumb
                                                          : m_brushThumbSel;
        // No brush (type 9) leaves the sample unfilled; the frame is drawn all the same.
        CPinsel::Fuellen(painter, daten, r);
        break;
    }
    case PROBE_RAND_NORMAL:
    case PROBE_RAND_SEL:
        painter.fillRect(r, toArgb(probe == PROBE_RAND_NORMAL ? m_randNormal : m_randAusgewaehlt).toQColor());
        break;
    // PROBEN is the number of samples, not a sample; the case just completes the switch over the
    // enum.
    case PROBEN:
        break;
    }
    painter.setPen(QPen(Qt::black, 1));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height.
    // For the 60 x 24 placeholder, 59 x 23 is passed, so the right and bottom lines fall on its
    // last column and row instead of outside it.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

void CParamFarben::OnRand(Probe probe)
{
    // A reference, so that the colour dialog's result lands in the member that ZeichneProbe paints
    // from and OnApply stores.
    ColorRef& farbe = probe == PROBE_RAND_NORMAL ? m_randNormal : m_randAusgewaehlt;
    if (!WaehleFarbe(farbe))
        return;
    ProbeFeld(probe)->update();
    m_bGeaendert = true;
    SetModified(true);
}

void CParamFarben::OnSchrift()
{
    if (!WaehleFarbe(m_schrift))
        return;
    // SetFarben takes both values together, so the unchanged brush is passed along with the new
    // text colour.
    m_pTitel->SetFarben(m_brushBk, m_schrift);
    m_bGeaendert = true;
    SetModified(true);
}

bool CParamFarben::OnApply()
{
    // Leaves the INI and the view alone when no choice was accepted since the page was loaded or
    // last applied.
    if (!m_bGeaendert)
        return true;
    PrivateProfile* ini = Ini();
    SchreibeInt(Farben::RandNormal, int(m_randNormal.value));
    SchreibeInt(Farben::RandAusgewaehlt, int(m_randAusgewaehlt.value));
    SchreibePinsel(ini, Farben::ThumbnailBrush, m_brushThumb);
    SchreibePinsel(ini, Farben::ThumbnailSelBrush, m_brushThumbSel);
    SchreibePinsel(ini, Farben::VollbildBrush, m_brushVollbild);
    SchreibePinsel(ini, Farben::BrushBk, m_brushBk);
    SchreibeInt(Farben::Schrift, int(m_schrift.value));

    if (CKorvinaxDoc* pDoc = m_param.pDoc) {
        if (CBildView* pView = pDoc->FindView<CBildView>()) {
            // Must follow the writes above, as the helper sets itself up from this INI, and must
            // precede the repaint, which would otherwise still use the old pens and brushes.
            pView->GetThumbHelper().Init(pView->GetThumbEdge(), ini);
            pView->viewport()->update();
        }
    }
    m_bGeaendert = false;
    return true;
}
