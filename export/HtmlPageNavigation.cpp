/*
 * Lets the user choose text or pictures for the navigation elements and, for pictures, their two
 * brushes and size, with a live preview. m_daten holds the brushes and the last accepted size, and
 * both the preview and the picture files are made from it, not from the edits. Typed sizes reach
 * m_daten through GroesseUebernehmen, which runs when an edit is finished, on Pruefen and on
 * OnApply. The brushes are edited in m_daten directly.
 */
#include "export/HtmlPageNavigation.h"

#include "core/exchange/TobArchiv.h"
#include "core/image/Pinsel.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CHtmlPageNavigation::CHtmlPageNavigation(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CHtmlSeite(209, u"Navigation"_s, dienste, werte, parent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Titel(u"Am Seitenende werden Navigationselemente als Text oder Bild angezeigt."_s));

    auto* pArt = new QGroupBox(u"Navigationselemente"_s, this);
    auto* pArtLayout = new QVBoxLayout(pArt);
    m_pText = new QRadioButton(u"als Text"_s, pArt);
    m_pText->setObjectName(CtlName(1527));
    m_pBild = new QRadioButton(u"als Bild"_s, pArt);
    m_pBild->setObjectName(CtlName(1528));
    m_pTooltips = NeueCheckBox(1529, u"Mit Tooltips (kleine gelbe Informationsfenster)"_s);
    pArtLayout->addWidget(m_pText);
    pArtLayout->addWidget(m_pBild);
    pArtLayout->addWidget(m_pTooltips);
    pLayout->addWidget(pArt);

    auto* pBildGruppe = new QGroupBox(u"Navigationselemente als Bild"_s, this);
    auto* pGitter = new QGridLayout(pBildGruppe);
    m_pHintergrund = NeuerKnopf(1289, u"Hintergrundfarbe"_s);
    m_pVordergrund = NeuerKnopf(1531, u"Vordergrundfarbe"_s);
    m_pBreite = NeuesEdit(1496);
    m_pHoehe = NeuesEdit(1497);
    pGitter->addWidget(m_pHintergrund, 0, 0);
    pGitter->addWidget(m_pVordergrund, 0, 1);
    pGitter->addWidget(new QLabel(u"Breite (16-90)"_s, pBildGruppe), 1, 0);
    pGitter->addWidget(m_pBreite, 1, 1);
    pGitter->addWidget(new QLabel(u"Höhe (16-90)"_s, pBildGruppe), 2, 0);
    pGitter->addWidget(m_pHoehe, 2, 1);
    // The preview's place (control 1122): the page paints the buttons there itself.
    m_pVorschauPlatz = new QWidget(pBildGruppe);
    // Room for five pictures of the largest width, 90, with four gaps of 5 between them: 450 + 20
    // = 470 wide and 90 high.
    m_pVorschauPlatz->setMinimumSize(5 * 90 + 4 * 5, 90);
    m_pVorschauPlatz->setObjectName(CtlName(1122));
    m_pVorschauPlatz->installEventFilter(this);
    pGitter->addWidget(m_pVorschauPlatz, 3, 0, 1, 2);
    pLayout->addWidget(pBildGruppe);
    pLayout->addStretch(1);

    // One of the two radio buttons is enough: they share a parent and exclude each other, so
    // switching between them toggles this one as well.
    connect(m_pText, &QRadioButton::toggled, this, [this] {
        Geaendert();
        ZustaendeSetzen();
        m_pVorschauPlatz->update();
    });
    connect(m_pTooltips, &QCheckBox::toggled, this, &CHtmlPageNavigation::Geaendert);
    // textEdited fires for typing only, not for setText, so filling the fields from code reports
    // no change. The preview waits for editingFinished and so does not follow half-typed numbers.
    connect(m_pBreite, &QLineEdit::textEdited, this, &CHtmlPageNavigation::Geaendert);
    connect(m_pHoehe, &QLineEdit::textEdited, this, &CHtmlPageNavigation::Geaendert);
    connect(m_pBreite, &QLineEdit::editingFinished, this, &CHtmlPageNavigation::GroesseUebernehmen);
    connect(m_pHintergrund, &QPushButton::clicked, this, [this] { PinselWaehlen(m_daten.hintergrund); });
    connect(m_pVordergrund, &QPushButton::clicked, this, [this] { PinselWaehlen(m_daten.pfeil); });
    connect(m_pHoehe, &QLineEdit::editingFinished, this, &CHtmlPageNavigation::GroesseUebernehmen);
}

CHtmlPageNavigation::~CHtmlPageNavigation() = default;

bool CHtmlPageNavigation::AlsBild() const
{
    return m_pBild->isChecked();
}

void CHtmlPageNavigation::OnInitDialog()
{
    using namespace SettingsKeys;
    m_bLaden = true;
    // The defaults go in first and the ini values are read over them, so the brushes are defined
    // even when there is no ini.
    m_daten.hintergrund = BRUSHDATEN::fromDefault(HTML::NavHGDefault);
    m_daten.pfeil = BRUSHDATEN::fromDefault(HTML::NavVGDefault);
    if (PrivateProfile* pIni = Ini()) {
        CPinsel::ReadWriteBRUSHDATEN(true, &m_daten.hintergrund, *pIni, u"HTML"_s, u"NavHG"_s);
        CPinsel::ReadWriteBRUSHDATEN(true, &m_daten.pfeil, *pIni, u"HTML"_s, u"NavVG"_s);
    }
    // Stored sizes are forced into range without a message: 120 becomes 90 and 5 becomes 16.
    m_daten.nBreite = qBound(16, LiesInt(HTML::NavBreite), 90);
    m_daten.nHoehe = qBound(16, LiesInt(HTML::NavHoehe), 90);
    m_pBreite->setText(QString::number(m_daten.nBreite));
    m_pHoehe->setText(QString::number(m_daten.nHoehe));
    m_pTooltips->setChecked(LiesInt(HTML::NavTooltips) != 0);
    (LiesInt(HTML::NavTyp) == 0 ? m_pText : m_pBild)->setChecked(true);
    m_vorschau = QRect();
    // Needed although the radio handler does the same: on a new page neither button is checked, so
    // checking the picture button does not toggle the text button and the handler does not run.
    ZustaendeSetzen();
    m_bLaden = false;
}

void CHtmlPageNavigation::ZustaendeSetzen()
{
    const bool bBild = AlsBild();
    m_pBreite->setEnabled(bBild);
    m_pHoehe->setEnabled(bBild);
    m_pHintergrund->setEnabled(bBild);
    m_pVordergrund->setEnabled(bBild);
}

// daten refers to a brush inside m_daten, so an accepted choice is already in place and only has
// to be reported and drawn. A dialog set in m_pinselDialog takes precedence over the standard one.
void CHtmlPageNavigation::PinselWaehlen(BRUSHDATEN& daten)
{
    const bool bOk = m_pinselDialog ? m_pinselDialog(this, daten)
                                    : CDlgPinsel::Bearbeiten(this, daten, Anschluss().farbDialog);
    if (!bOk)
        return;
    Geaendert();
    m_pVorschauPlatz->update();
}

// In text mode the fields are locked and not read, and m_daten keeps its last size. Otherwise both
// numbers must pass before either is stored: width 50 with height 200 fails and leaves the old
// width in place too.
bool CHtmlPageNavigation::GroesseUebernehmen()
{
    if (!AlsBild())
        return true;
    qint64 nBreite = 0;
    qint64 nHoehe = 0;
    if (!HoleZahl(m_pBreite, 16, 90, nBreite) || !HoleZahl(m_pHoehe, 16, 90, nHoehe))
        return false;
    m_daten.nBreite = int(nBreite);
    m_daten.nHoehe = int(nHoehe);
    m_pVorschauPlatz->update();
    return true;
}

bool CHtmlPageNavigation::Pruefen()
{
    return GroesseUebernehmen();
}

bool CHtmlPageNavigation::OnApply()
{
    using namespace SettingsKeys;
    if (!GroesseUebernehmen())
        return false;
    // The brushes are stored as text under the same two names that OnInitDialog reads in the HTML
    // section.
    Setze(u"NavHG"_s, CPinsel::BrushDatenString(m_daten.hintergrund));
    Setze(u"NavVG"_s, CPinsel::BrushDatenString(m_daten.pfeil));
    Setze(HTML::NavTooltips, m_pTooltips->isChecked() ? 1 : 0);
    Setze(HTML::NavTyp, AlsBild() ? 1 : 0);
    Setze(HTML::NavBreite, m_daten.nBreite);
    Setze(HTML::NavHoehe, m_daten.nHoehe);
    m_bGeaendert = false;
    return true;
}

// Each brush carries a version of its own besides that of the page, and Lies accepts only 1 for
// both. The background comes before the arrow.
void CHtmlPageNavigation::Schreibe(CTobArchiv& ar)
{
    // The sizes as the edits show them, also when out of range.
    ar.SchreibeInt(1);
    ar.SchreibeInt(m_pTooltips->isChecked() ? 1 : 0);
    ar.SchreibeInt(AlsBild() ? 1 : 0);
    ar.SchreibeInt(m_pBreite->text().trimmed().toInt());
    ar.SchreibeInt(m_pHoehe->text().trimmed().toInt());
    ar.SchreibePinsel(1, m_daten.hintergrund);
    ar.SchreibePinsel(1, m_daten.pfeil);
}

bool CHtmlPageNavigation::Lies(CTobArchiv& ar, std::function<void()>& setzen)
{
    qint32 bTooltips = 0, nTyp = 0, nBreite = 0, nHoehe = 0;
    quint32 nVersionHg = 0, nVersionVg = 0;
    BRUSHDATEN hintergrund, pfeil;
    if (!LiesVersion(ar) || !ar.LiesInt(bTooltips) || !ar.LiesInt(nTyp) || !ar.LiesInt(nBreite)
        || !ar.LiesInt(nHoehe) || !ar.LiesPinsel(nVersionHg, hintergrund) || nVersionHg != 1
        || !ar.LiesPinsel(nVersionVg, pfeil) || nVersionVg != 1)
        return false;
    // Everything read is copied into the function, so nothing on the page changes until the caller
    // runs it.
    setzen = [=, this] {
        m_bLaden = true;
        m_pTooltips->setChecked(bTooltips != 0);
        (nTyp == 0 ? m_pText : m_pBild)->setChecked(true);
        m_pBreite->setText(QString::number(nBreite));
        m_pHoehe->setText(QString::number(nHoehe));
        m_daten.hintergrund = hintergrund;
        m_daten.pfeil = pfeil;
        // The edits show the number as it was read, while the drawing size is limited. A 120 from
        // the archive stays visible as 120 but is drawn as 90, and GroesseUebernehmen will refuse
        // it until it is corrected.
        m_daten.nBreite = qBound(16, nBreite, 90);
        m_daten.nHoehe = qBound(16, nHoehe, 90);
        ZustaendeSetzen();
        m_pVorschauPlatz->update();
        m_bLaden = false;
    };
    return true;
}

// The tooltip flag is set in either mode, the sizes only in picture mode. False therefore also
// means that text was chosen, not just that the files could not be made. The leading :: calls the
// free function of the same name.
bool CHtmlPageNavigation::ErzeugeNavBilder(
    const QString& strOrdner, bool& bTooltips, int& nBreite, int& nHoehe)
{
    bTooltips = m_pTooltips->isChecked();
    if (!AlsBild())
        return false;
    nBreite = m_daten.nBreite;
    nHoehe = m_daten.nHoehe;
    return ::ErzeugeNavBilder(strOrdner, m_daten);
}

bool CHtmlPageNavigation::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    // Other objects and events go on to the base class; only the paint of the preview widget is
    // handled here.
    if (pObjekt != m_pVorschauPlatz || pEvent->type() != QEvent::Paint)
        return CParamSeite::eventFilter(pObjekt, pEvent);
    m_vorschau = QRect(m_pVorschauPlatz->mapTo(this, QPoint(0, 0)), m_pVorschauPlatz->size());
    // Returning true ends the paint event, so in text mode the preview area gets no pictures.
    if (!AlsBild())
        return true;
    // Drawn afresh at every paint, in the order previous, up, next, and the two disabled ones.
    const std::array<QImage, 5> bilder = ZeichneNavBilder(m_daten);
    // Maps places on screen to indexes in bilder, where "up" has index 2 but is shown second. With
    // a width of 32 the pictures start at x = 0, 37, 74, 111 and 148.
    static constexpr int kReihe[5] = { 0, 2, 1, 3, 4 };
    QPainter painter(m_pVorschauPlatz);
    int x = 0;
    for (const int i : kReihe) {
        painter.drawImage(x, 0, bilder[size_t(i)]);
        x += m_daten.nBreite + 5;
    }
    return true;
}
