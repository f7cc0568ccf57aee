/*
 * Lets the user set up printed pages with large pictures: captions, pictures per page, picture
 * size, colour and font, with a painted font sample and page schematic. OnInitDialog fills the
 * controls from the settings, and OnApply writes them back once all numbers have passed
 * HoleZahlen. Colour and font have no field of their own and live in m_farbe and m_logFont until
 * then. Both previews are painted in eventFilter from the current controls and members, so they
 * also show choices not yet applied.
 */
#include "export/PagePrintBild.h"

#include "core/ini/IniFile.h"
#include "export/ExportIds.h"
#include "export/SheetPrint.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One check box: control id, label and the setting it is read from and written to as 0 or 1.
struct BildSchalter
{
    int nId;
    const char16_t* text;
    SettingsKeys::IntKey key;
};

// The index is also the index into m_pSchalter, when the boxes are built, filled and written.
const BildSchalter kBildSchalter[5] = {
    { Res::IDC_SP_MIT_RAHMEN, u"Mit Rahmen um den Bild- und Textbereich",
        SettingsKeys::SeiteEinrichten::MitRahmen },
    { Res::IDC_SP_MIT_KOPF_FUSS, u"Mit Kopf- und Fußzeile", SettingsKeys::SeiteEinrichten::MitKopfFuss },
    { Res::IDC_SP_BILD_ZENTRIEREN, u"Bild zentrieren", SettingsKeys::SeiteEinrichten::BildZentrieren },
    { Res::IDC_SP_TEXT_ZENTRIEREN, u"Bildunterschrift zentrieren",
        SettingsKeys::SeiteEinrichten::TextZentrieren },
    { Res::IDC_SP_MIT_TEXT, u"Text vor jeder Bildunterschrift", SettingsKeys::SeiteEinrichten::MitText },
};

// Both limits serve twice: to clamp stored values when the page is filled and to check typed ones.
// What the page shows at first therefore passes the check.
constexpr int kBildMaxCharMax = 512;
constexpr int kBildBoxMax = 999; // mm

QRadioButton* BildRadio(QWidget* pParent, int nId, const QString& strText)
{
    auto* p = new QRadioButton(strText, pParent);
    p->setObjectName(u"ctl_%1"_s.arg(nId));
    return p;
}

} // namespace

// Only builds and connects the controls; their values come in OnInitDialog. `dienste` is kept as a
// reference and must outlive the page.
CPagePrintBild::CPagePrintBild(const SeiteEinrichtenDienste& dienste, QWidget* parent)
    : CParamSeite(0, u"Große Bilder"_s, dienste.param, parent)
    , m_dienste(dienste)
{
    setObjectName(u"seite_grosse_bilder"_s);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Titel(
        u"Es werden alle angekreuzten Einträge in der Reihenfolge der Liste als Bildunterschrift "
        u"verwendet.\nMit den beiden Pushbuttons kann die Reihenfolge der Einträge verändert werden."_s));

    auto* pOben = new QHBoxLayout;
    // The caption list with its arrows.
    auto* pListeGruppe
        = CSheetPrint::UnterschriftGruppe(this, m_pListe, m_pAuf, m_pAb, [this] { ModifiedControls(); });
    pOben->addWidget(pListeGruppe, 1);

    // Pictures a page with the schematic, and the switches.
    auto* pRechts = new QVBoxLayout;
    auto* pAnzahlGruppe = new QGroupBox(u"Bilder pro Seite"_s, this);
    auto* pAnzahlLayout = new QGridLayout(pAnzahlGruppe);
    // The button ids 0, 1 and 2 stand for one, two and four pictures. They are the numbers stored
    // as Bildanzahl and the ones SchemaBilder takes, so the order of the buttons must not change.
    auto* pAnzahl = new QButtonGroup(this);
    const QString anzahlTexte[3] = { u"ein Bild"_s, u"zwei Bilder"_s, u"vier Bilder"_s };
    const int anzahlIds[3] = { Res::IDC_SP_EIN_BILD, Res::IDC_SP_ZWEI_BILDER, Res::IDC_SP_VIER_BILDER };
    for (int i = 0; i < 3; ++i) {
        m_pAnzahl[i] = BildRadio(pAnzahlGruppe, anzahlIds[i], anzahlTexte[i]);
        pAnzahl->addButton(m_pAnzahl[i], i);
        pAnzahlLayout->addWidget(m_pAnzahl[i], i, 0);
    }
    m_pSchemaPlatz = new QWidget(pAnzahlGruppe);
    m_pSchemaPlatz->setObjectName(CtlName(Res::IDC_SP_PAPIER));
    m_pSchemaPlatz->setFixedSize(120, 120);
    m_pSchemaPlatz->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pSchemaPlatz->installEventFilter(this);
    // The schematic spans rows 0 to 3. Row 3 holds no button and takes the spare height, which
    // keeps the three buttons together at the top.
    pAnzahlLayout->addWidget(m_pSchemaPlatz, 0, 1, 4, 1);
    pAnzahlLayout->setRowStretch(3, 1);
    pRechts->addWidget(pAnzahlGruppe);
    for (int i = 0; i < 5; ++i) {
        m_pSchalter[i] = NeueCheckBox(kBildSchalter[i].nId, QString::fromUtf16(kBildSchalter[i].text));
        pRechts->addWidget(m_pSchalter[i]);
    }
    pRechts->addStretch(1);
    pOben->addLayout(pRechts);
    pLayout->addLayout(pOben, 1);

    // Characters, free text, the picture box, colour and font.
    auto* pUnten = new QGridLayout;
    QSpinBox* pMaxCharSpin
        = NeuesZahlFeld(Res::IDC_SP_MAXCHAR_SPIN, Res::IDC_SP_MAXCHAR, 0, kBildMaxCharMax, m_pMaxChar);
    pUnten->addWidget(new QLabel(u"Zeichen pro Zeile"_s, this), 0, 0);
    pUnten->addWidget(pMaxCharSpin, 0, 1);
    m_pText = NeuesEdit(Res::IDC_SP_FREIER_TEXT);
    pUnten->addWidget(new QLabel(u"freier Text"_s, this), 1, 0);
    pUnten->addWidget(m_pText, 1, 1, 1, 3);

    auto* pGroesseGruppe = new QGroupBox(u"Bildgröße"_s, this);
    auto* pGroesseLayout = new QGridLayout(pGroesseGruppe);
    // A second group keeps this choice independent of the number of pictures; radio buttons in one
    // group would switch each other off.
    auto* pGroesse = new QButtonGroup(this);
    m_pGroesse[0] = BildRadio(pGroesseGruppe, Res::IDC_SP_DYNAMISCH, u"Bildgröße ist dynamisch"_s);
    m_pGroesse[1] = BildRadio(pGroesseGruppe, Res::IDC_SP_MILLIMETER, u"Bildgröße in Millimeter"_s);
    pGroesse->addButton(m_pGroesse[0], 0);
    pGroesse->addButton(m_pGroesse[1], 1);
    // Height and width are plain edits without a spin box; their range is checked in HoleZahlen.
    m_pHoehe = NeuesEdit(Res::IDC_SP_BILD_HOEHE);
    m_pBreite = NeuesEdit(Res::IDC_SP_BILD_BREITE);
    pGroesseLayout->addWidget(m_pGroesse[0], 0, 0, 1, 2);
    pGroesseLayout->addWidget(m_pGroesse[1], 1, 0, 1, 2);
    pGroesseLayout->addWidget(new QLabel(u"Höhe"_s, pGroesseGruppe), 2, 0);
    pGroesseLayout->addWidget(m_pHoehe, 2, 1);
    pGroesseLayout->addWidget(new QLabel(u"Breite"_s, pGroesseGruppe), 3, 0);
    pGroesseLayout->addWidget(m_pBreite, 3, 1);
    pUnten->addWidget(pGroesseGruppe, 2, 0, 1, 2);

    auto* pSchriftGruppe = new QGroupBox(u"Farbe und Schrift"_s, this);
    auto* pSchriftLayout = new QGridLayout(pSchriftGruppe);
    m_pFarbe = NeuerKnopf(Res::IDC_SP_FARBE, u"Farbe ..."_s);
    m_pSchrift = NeuerKnopf(Res::IDC_SP_SCHRIFT, u"Schrift ..."_s);
    m_pMusterPlatz = new QWidget(pSchriftGruppe);
    m_pMusterPlatz->setObjectName(CtlName(Res::IDC_SP_MUSTER));
    m_pMusterPlatz->setFixedSize(140, 60);
    m_pMusterPlatz->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pMusterPlatz->installEventFilter(this);
    pSchriftLayout->addWidget(m_pFarbe, 0, 0);
    pSchriftLayout->addWidget(m_pSchrift, 1, 0);
    pSchriftLayout->addWidget(m_pMusterPlatz, 0, 1, 2, 1);
    pUnten->addWidget(pSchriftGruppe, 2, 2, 1, 2);
    pLayout->addLayout(pUnten);

    connect(m_pText, &QLineEdit::textEdited, this, &CPagePrintBild::ModifiedControls);
    // Unlike textEdited, textChanged also fires when the program sets the text. Filling the page
    // therefore reaches ModifiedControls, which m_bInitialisiert holds back.
    connect(m_pMaxChar, &QLineEdit::textChanged, this, &CPagePrintBild::ModifiedControls);
    for (QCheckBox* pSchalter : m_pSchalter)
        connect(pSchalter, &QCheckBox::toggled, this, &CPagePrintBild::ModifiedControls);
    // m_pListe was set by UnterschriftGruppe, so the connects must come after that call. Merely
    // selecting another row already runs ModifiedControls.
    connect(m_pListe, &QListWidget::currentRowChanged, this, &CPagePrintBild::ModifiedControls);
    connect(m_pListe, &QListWidget::itemChanged, this, &CPagePrintBild::ModifiedControls);
    // A switch emits the signal twice, once for the button going off and once for the one going
    // on. Only the second is handled, when the new choice is already in place.
    connect(pAnzahl, &QButtonGroup::idToggled, this, [this](int, bool bAn) {
        if (!bAn)
            return;
        Geaendert();
        m_pSchemaPlatz->update();
    });
    connect(pGroesse, &QButtonGroup::idToggled, this, [this](int, bool bAn) {
        if (bAn)
            OnGroesse();
    });
    connect(m_pBreite, &QLineEdit::textEdited, this, &CPagePrintBild::Geaendert);
    connect(m_pHoehe, &QLineEdit::textEdited, this, &CPagePrintBild::Geaendert);
    connect(m_pFarbe, &QPushButton::clicked, this, &CPagePrintBild::OnFarbe);
    connect(m_pSchrift, &QPushButton::clicked, this, &CPagePrintBild::OnSchrift);
}

CPagePrintBild::~CPagePrintBild() = default;

QPushButton* CPagePrintBild::AufKnopf() const
{
    return m_pAuf;
}

QPushButton* CPagePrintBild::AbKnopf() const
{
    return m_pAb;
}

void CPagePrintBild::OnInitDialog()
{
    using namespace SettingsKeys;
    // m_bInitialisiert is true only while this method fills the controls, and silences
    // ModifiedControls during that time. The radio button handlers call Geaendert directly and do
    // not look at it.
    m_bInitialisiert = true;
    m_bLaden = true;
    m_pMaxChar->setText(QString::number(qBound(0, LiesInt(SeiteEinrichten::MaxChar), kBildMaxCharMax)));
    m_pText->setText(LiesText(SeiteEinrichten::UnterschriftText));
    // Only the low 24 bits are kept: a stored -1 becomes 0xFFFFFF, which is white.
    m_farbe = ColorRef(quint32(LiesInt(SeiteEinrichten::FarbeBildunterschrift)) & 0xFFFFFFu);
    // The clamp keeps the index inside the three buttons: a stored 7 selects the last one, four
    // pictures.
    m_pAnzahl[qBound(0, LiesInt(SeiteEinrichten::Bildanzahl), 2)]->setChecked(true);
    for (int i = 0; i < 5; ++i)
        m_pSchalter[i]->setChecked(LiesInt(kBildSchalter[i].key) != 0);
    // Only a stored 1 means millimetres; every other value selects the dynamic size.
    m_pGroesse[LiesInt(SeiteEinrichten::Bildsize) == 1 ? 1 : 0]->setChecked(true);
    // A stored box outside 1-999 mm is shown as the nearest size that can be printed.
    m_pBreite->setText(QString::number(qBound(1, LiesInt(SeiteEinrichten::BildBreite), kBildBoxMax)));
    m_pHoehe->setText(QString::number(qBound(1, LiesInt(SeiteEinrichten::BildHoehe), kBildBoxMax)));

    PrivateProfile* pIni = Ini();
    if (!pIni
        || !CUtilUmgebung::ReadWriteLOGFONT(
            true, m_logFont, *pIni, QString::fromLatin1(SeiteEinrichten::Font.section), u"Font"_s)) {
        m_logFont = LogFont();
        // A negative lfHeight gives the character height in pixels instead of the cell height. Ten
        // points at 96 dpi are 10 * 96 / 72 = 13.3, so -13.
        m_logFont.lfHeight = -qRound(10.0 * logicalDpiY() / 72.0);
        m_logFont.lfFaceName = u"Arial"_s;
    }
    MakeFont();

    CSheetPrint::FillUnterschriftList(
        *m_pListe, quint32(LiesInt(SeiteEinrichten::Unterschrift)), LiesText(SeiteEinrichten::Sort));
    // The list is read back right after it was filled, so the loaded order has the same form as
    // the one OnApply reads later, and the two can be compared as strings. The mask is not needed
    // here.
    quint32 nMaske = 0;
    CSheetPrint::ReadUnterschriftList(*m_pListe, nMaske, m_strSortGeladen);
    // Called by hand because setChecked emits nothing when the button was already on; the size
    // fields would then keep their old enabled state. It calls Geaendert, so it has to run before
    // the two flags are cleared.
    OnGroesse();
    m_nOrientierung = CSheetPrint::GetPrinterOrientation(
        m_dienste.vorhandenerDrucker ? m_dienste.vorhandenerDrucker() : nullptr);
    m_bLaden = false;
    m_bInitialisiert = false;
    m_pMusterPlatz->update();
    m_pSchemaPlatz->update();
}

void CPagePrintBild::ModifiedControls()
{
    if (m_bInitialisiert)
        return;
    Geaendert();
}

void CPagePrintBild::OnGroesse()
{
    // The fields are only disabled, not emptied, so their numbers are back in use when the user
    // returns to millimetres.
    const bool bMm = m_pGroesse[1]->isChecked();
    m_pBreite->setEnabled(bMm);
    m_pHoehe->setEnabled(bMm);
    Geaendert();
}

void CPagePrintBild::OnFarbe()
{
    // The choice is made on a copy; when WaehleFarbe returns false, m_farbe keeps its value.
    ColorRef farbe = m_farbe;
    if (!WaehleFarbe(farbe))
        return;
    m_farbe = farbe;
    Geaendert();
    m_pMusterPlatz->update();
}

void CPagePrintBild::OnSchrift()
{
    const QFont start = CUtilUmgebung::LogFontToQFont(m_logFont);
    std::optional<QFont> gewaehlt;
    // A dialog supplied from outside takes the place of Qt's own. Either way an empty `gewaehlt`
    // means that no font was chosen and nothing changes.
    if (Anschluss().schriftDialog) {
        gewaehlt = Anschluss().schriftDialog(this, start);
    } else {
        bool bOk = false;
        const QFont f = QFontDialog::getFont(&bOk, start, this, QString(), QFontDialog::ScalableFonts);
        if (bOk)
            gewaehlt = f;
    }
    if (!gewaehlt)
        return;
    // The caption has no effects: the dialog's underline and strike-out do not count.
    QFont schrift = *gewaehlt;
    schrift.setUnderline(false);
    schrift.setStrikeOut(false);
    m_logFont = CUtilUmgebung::QFontToLogFont(schrift);
    // The sample font is made from the stored form rather than taken from the dialog, so the
    // sample shows what is left of the font after the conversion.
    MakeFont();
    m_pMusterPlatz->repaint();
    Geaendert();
}

void CPagePrintBild::MakeFont()
{
    // m_musterFont is derived from m_logFont; call this after every change of m_logFont, or the
    // sample keeps the old font.
    m_musterFont = CUtilUmgebung::LogFontToQFont(m_logFont);
}

void CPagePrintBild::showEvent(QShowEvent* pEvent)
{
    CParamSeite::showEvent(pEvent);
    // The printer may have been set up on another page or in the meantime.
    if (IsErzeugt()) {
        m_nOrientierung = CSheetPrint::GetPrinterOrientation(
            m_dienste.vorhandenerDrucker ? m_dienste.vorhandenerDrucker() : nullptr);
        m_pSchemaPlatz->update();
    }
}

QRect CPagePrintBild::MusterPlatz() const
{
    // The place sits inside a group box, so its corner has to be mapped to the page.
    return QRect(m_pMusterPlatz->mapTo(this, QPoint(0, 0)), m_pMusterPlatz->size());
}

QRect CPagePrintBild::SchemaPlatz() const
{
    return QRect(m_pSchemaPlatz->mapTo(this, QPoint(0, 0)), m_pSchemaPlatz->size());
}

// For the 120 x 120 place d is 12: portrait gives 96 x 120, landscape 120 x 96, and an unknown
// orientation the whole place.
QRect CPagePrintBild::SchemaPapier(const QRect& platz, int nOrientierung)
{
    const int d = platz.width() / 10;
    if (nOrientierung == 1)
        return platz.adjusted(d, 0, -d, 0);
    if (nOrientierung == 2)
        return platz.adjusted(0, d, 0, -d);
    return platz;
}

// For a portrait paper of 96 x 120 with its corner at (12, 0), m is 9 and the inner area 78 x 102
// at (21, 9). A half picture is 39 - 9 = 30 wide and 51 - 9 = 42 high. The second row starts at 9
// + 51 + 9 = 69, which leaves a gap of twice m between the pictures.
QList<QRect> CPagePrintBild::SchemaBilder(const QRect& papier, int nOrientierung, int nBildanzahl)
{
    const int m = std::min(papier.width(), papier.height()) / 10;
    const QRect innen = papier.adjusted(m, m, -m, -m);
    const int nHalbB = innen.width() / 2 - m;
    const int nHalbH = innen.height() / 2 - m;
    const int nZweiteX = innen.left() + innen.width() / 2 + m;
    const int nZweiteY = innen.top() + innen.height() / 2 + m;
    // Two pictures stand side by side on landscape paper and one above the other otherwise, also
    // when the orientation is unknown. 0 goes to the default: one picture over the whole inner
    // area.
    switch (nBildanzahl) {
    case 1:
        if (nOrientierung == 2)
            return { QRect(innen.left(), innen.top(), nHalbB, innen.height()),
                QRect(nZweiteX, innen.top(), nHalbB, innen.height()) };
        return { QRect(innen.left(), innen.top(), innen.width(), nHalbH),
            QRect(innen.left(), nZweiteY, innen.width(), nHalbH) };
    case 2:
        return { QRect(innen.left(), innen.top(), nHalbB, nHalbH),
            QRect(nZweiteX, innen.top(), nHalbB, nHalbH), QRect(innen.left(), nZweiteY, nHalbB, nHalbH),
            QRect(nZweiteX, nZweiteY, nHalbB, nHalbH) };
    default:
        return { innen };
    }
}

bool CPagePrintBild::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    // One filter serves both places; everything but their paint events goes on to the base class.
    if ((pObjekt != m_pMusterPlatz && pObjekt != m_pSchemaPlatz) || pEvent->type() != QEvent::Paint)
        return CParamSeite::eventFilter(pObjekt, pEvent);
    auto* pPlatz = static_cast<QWidget*>(pObjekt);
    QPainter painter(pPlatz);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0));
    if (pPlatz == m_pMusterPlatz) {
        // The sample: an outline over the page's own background, "Abc" in the caption colour.
        const QRect muster = pPlatz->rect();
        painter.drawRect(muster.adjusted(0, 0, -1, -1));
        // Clipped to the inside of the outline, so a large font is cut off there and does not
        // paint over the frame.
        painter.setClipRect(muster.adjusted(1, 1, -1, -1));
        painter.setFont(m_musterFont);
        painter.setPen(m_farbe.toQColor());
        painter.drawText(muster, Qt::AlignCenter, u"Abc"_s);
        return true;
    }
    // The schematic of the page.
    int nAnzahl = 0;
    // Taken from the buttons and not from the settings, so a new choice shows before it is
    // applied.
    for (int i = 0; i < 3; ++i)
        if (m_pAnzahl[i]->isChecked())
            nAnzahl = i;
    const QRect papier = SchemaPapier(pPlatz->rect(), m_nOrientierung);
    painter.fillRect(papier, Qt::white);
    painter.drawRect(papier.adjusted(0, 0, -1, -1));
    // The black pen stays set, so each picture is a grey box with a black outline.
    painter.setBrush(QColor(160, 160, 160));
    for (const QRect& bild : SchemaBilder(papier, m_nOrientierung, nAnzahl))
        painter.drawRect(bild.adjusted(0, 0, -1, -1));
    return true;
}

bool CPagePrintBild::HoleZahlen(int& nMaxChar, int& nBreite, int& nHoehe) const
{
    qint64 n = 0;
    if (!HoleZahl(m_pMaxChar, 0, kBildMaxCharMax, n))
        return false;
    nMaxChar = int(n);
    // With the dynamic size, bad text in the box fields must not stop the page from being applied,
    // so it is clamped instead of checked: an empty field or "abc" reads as 0 and becomes 1, 2000
    // becomes 999.
    if (!m_pGroesse[1]->isChecked()) {
        // The box is not used: its sizes stay as they were shown.
        nBreite = qBound(1, m_pBreite->text().trimmed().toInt(), kBildBoxMax);
        nHoehe = qBound(1, m_pHoehe->text().trimmed().toInt(), kBildBoxMax);
        return true;
    }
    // Height comes before width, as on the page, so with both wrong the check ends at the upper
    // field.
    if (!HoleZahl(m_pHoehe, 1, kBildBoxMax, n))
        return false;
    nHoehe = int(n);
    if (!HoleZahl(m_pBreite, 1, kBildBoxMax, n))
        return false;
    nBreite = int(n);
    return true;
}

bool CPagePrintBild::Pruefen()
{
    int nMaxChar = 0, nBreite = 0, nHoehe = 0;
    // The same check as in OnApply; the numbers are dropped and nothing is written.
    return HoleZahlen(nMaxChar, nBreite, nHoehe);
}

bool CPagePrintBild::OnApply()
{
    using namespace SettingsKeys;
    int nMaxChar = 0, nBreite = 0, nHoehe = 0;
    // Comes before the first write, so a bad number leaves all settings as they were.
    if (!HoleZahlen(nMaxChar, nBreite, nHoehe))
        return false;
    quint32 nMaske = 0;
    QString strSort;
    // One call yields both values: the mask for Unterschrift and the order for Sort.
    CSheetPrint::ReadUnterschriftList(*m_pListe, nMaske, strSort);
    int nAnzahl = 0;
    for (int i = 0; i < 3; ++i)
        if (m_pAnzahl[i]->isChecked())
            nAnzahl = i;
    SchreibeInt(SeiteEinrichten::MaxChar, nMaxChar);
    SchreibeInt(SeiteEinrichten::Unterschrift, int(nMaske));
    SchreibeText(SeiteEinrichten::UnterschriftText, m_pText->text());
    SchreibeInt(SeiteEinrichten::FarbeBildunterschrift, int(m_farbe.value));
    SchreibeInt(SeiteEinrichten::Bildanzahl, nAnzahl);
    // Without an INI file, or with a read-only one, the font is skipped and the other settings
    // still follow.
    if (PrivateProfile* pIni = Ini(); pIni && !pIni->isReadOnly())
        CUtilUmgebung::ReadWriteLOGFONT(
            false, m_logFont, *pIni, QString::fromLatin1(SeiteEinrichten::Font.section), u"Font"_s);
    for (int i = 0; i < 5; ++i)
        SchreibeInt(kBildSchalter[i].key, m_pSchalter[i]->isChecked() ? 1 : 0);
    // The one order of both layouts: written only when it was changed on this page.
    if (strSort != m_strSortGeladen) {
        SchreibeText(SeiteEinrichten::Sort, strSort);
        // Remembered as the new starting point, so another Apply without a change of order does
        // not write it again.
        m_strSortGeladen = strSort;
    }
    SchreibeInt(SeiteEinrichten::Bildsize, m_pGroesse[1]->isChecked() ? 1 : 0);
    // Written for the dynamic size too, so the millimetre values are there when that choice is
    // made later.
    SchreibeInt(SeiteEinrichten::BildBreite, nBreite);
    SchreibeInt(SeiteEinrichten::BildHoehe, nHoehe);
    return true;
}
