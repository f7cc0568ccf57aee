/*
 * Loads the full-screen settings into widgets and members, keeps the dependent controls and a
 * small preview up to date, and writes everything back on apply. OnInitDialog reads the INI, fills
 * the caption list and the monitor box, and limits the fixed size to the chosen monitor. Check
 * boxes, list and free text keep their state in the widgets, while colour, font, brush, date
 * format and the checked numbers live in members. Pruefen moves the typed numbers into those
 * members and OnApply stores the members, so Pruefen has to succeed before OnApply for typed
 * numbers to be saved.
 */
#include "presentation/ParamVollbild.h"

#include "core/image/UtilBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/ColorRef.h"
#include "presentation/PresentationIds.h"
#include "resources/DialogIds.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QTextOption>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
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

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

// Upper limit for the characters per field, used for the spin range, the clamping on load and the
// check in Pruefen. The label text in the constructor repeats the number and must be changed with
// it.
constexpr int kMaxCharMax = 512;
// Largest width or height that Pruefen accepts for the fixed screen size.
constexpr int kScreenMax = 50000;
// Appended to the primary monitor's name in the box only. OnApply saves the name from m_monitore,
// so the mark does not get into the INI.
const QString kPrimaerMarke = u"  (P)"_s;

// The codes are combined with OR into CHECKFLAGS and tested with AND in Freigaben, so each needs a
// bit of its own. The same codes, written as decimal numbers, make up the stored order.
constexpr CHECKLIST_EINTRAG kTabelle[] = {
    { CaptionLines::FELD_BESCHREIBUNG, Res::IDS_VB_BESCHREIBUNG, 0 },
    { CaptionLines::FELD_HERKUNFT, Res::IDS_VB_HERKUNFT, 0 },
    { CaptionLines::FELD_SUCH1, Res::IDS_VB_SUCH1, 0 },
    { CaptionLines::FELD_SUCH2, Res::IDS_VB_SUCH2, 0 },
    { CaptionLines::FELD_DATUM, Res::IDS_VB_BILDDATUM, 0 },
    { CaptionLines::FELD_DATEINAME, Res::IDS_VB_DATEINAME, 0 },
    { CaptionLines::FELD_FREI, Res::IDS_VB_FREI, 0 },
};

// An empty order means the list's order: both must name the same fields in the same order.
constexpr bool TabelleInStandardReihe()
{
    // The sizes are compared first, so the loop below cannot index past the end of the shorter
    // array.
    if (std::size(kTabelle) != std::size(CaptionLines::kDefaultOrder))
        return false;
    for (size_t i = 0; i < std::size(kTabelle); ++i)
        if (kTabelle[i].Flag != CaptionLines::kDefaultOrder[i])
            return false;
    return true;
}
// Adding or moving a field in only one of the two tables stops the build here.
static_assert(TabelleInStandardReihe());

// For the font and brush helpers, which take the section name as a string rather than a settings
// key.
QString Section()
{
    return QString::fromLatin1(VOLLBILD::Section);
}

} // namespace

CParamVollbild::CParamVollbild(const ParamDienste& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_VOLLBILD, u"Vollbild"_s, anschluss, parent)
    , m_brushBk(BRUSHDATEN::fromDefault(VOLLBILD::BrushBkDefault))
{
    auto* titel = Titel(u"In der Vollbilddarstellung können Bildtexte angezeigt werden.\nDiese "
                        u"Einstellungen gelten auch für die Dia-Show."_s);
    auto* hinweis
        = Titel(u"Es werden alle angekreuzten Einträge in der Reihenfolge der Liste als Bildüberschrift / "
                u"Bildunterschrift verwendet.\nMit den beiden Pushbuttons kann die Reihenfolge der Einträge "
                u"verändert "
                u"werden."_s,
            Res::IDC_VB_HINWEIS);

    m_pListe = new CMyCheckListBox(this);
    m_pListe->setObjectName(CtlName(Res::IDC_VB_LISTE));
    m_pAuf = new CBildButton(this);
    m_pAuf->setText(u"Auf"_s);
    m_pAuf->setObjectName(CtlName(Res::IDC_VB_AUF));
    m_pAb = new CBildButton(this);
    m_pAb->setText(u"Ab"_s);
    m_pAb->setObjectName(CtlName(Res::IDC_VB_AB));

    // The call returns the spin box and also sets m_pMaxChar to its edit field. It must therefore
    // run before m_pMaxChar is connected further down.
    m_pMaxCharSpin
        = NeuesZahlFeld(Res::IDC_VB_MAX_CHAR_SPIN, Res::IDC_VB_MAX_CHAR, 0, kMaxCharMax, m_pMaxChar);
    m_pFrei = NeuesEdit(Res::IDC_VB_FREI);
    m_pDatumsformat = NeuerKnopf(Res::IDC_VB_DATUMSFORMAT, u"Datumsformat ..."_s);
    m_pMultiline = NeueCheckBox(
        Res::IDC_VB_MULTILINE, u"Mehrzeilige Bildüberschrift (falls Bildüberschrift zu lang)"_s);
    m_pTextUnten = NeueCheckBox(Res::IDC_VB_TEXTUNTEN, u"Bildüberschrift am unteren Bildrand"_s);
    m_pBildnummer = NeueCheckBox(Res::IDC_VB_BILDNUMMER, u"Bildnummer / Bildanzahl rechts unten"_s);
    m_pKurzfassung = NeueCheckBox(Res::IDC_VB_KURZFASSUNG, u"Kurzfassung links unten (Ändern mit Taste K)"_s);
    m_pSchrift = NeuerKnopf(Res::IDC_VB_SCHRIFT, u"Schrift ..."_s);
    m_pFarbe = NeuerKnopf(Res::IDC_VB_FARBE, u"Farbe ..."_s);
    m_pHintergrund = NeuerKnopf(Res::IDC_VB_HINTERGRUND, u"Hintergrundfarbe ..."_s);
    // The dialog edits m_brushBk in place. When it returns false, the page is not marked and the
    // preview is not redrawn. The lambda reads m_pVorschau at the time of the click, so it does
    // not matter that the widget is created after this connection.
    connect(m_pHintergrund, &QPushButton::clicked, this, [this] {
        if (!CDlgPinsel::Bearbeiten(this, m_brushBk, Anschluss().farbDialog))
            return;
        Geaendert();
        m_pVorschau->repaint();
    });
    m_pVorschau = new QWidget(this);
    m_pVorschau->setObjectName(u"vollbild_vorschau"_s);
    m_pVorschau->setMinimumSize(120, 50);
    // The preview is a plain QWidget. This page paints it from eventFilter, which saves a widget
    // class of its own.
    m_pVorschau->installEventFilter(this);

    m_pBildAudio = NeueCheckBox(Res::IDC_VB_BILDAUDIO, u"bildspezifische\nAudiodateien verwenden "_s);
    m_pAlsSymbol = NeueCheckBox(
        Res::IDC_VB_ALS_SYMBOL, u"bei Vollbild und DiaShow die Korvinax als Symbol darstellen"_s);

    m_pScharf = new QButtonGroup(this);
    auto* scharf = new QGroupBox(u"Scharfzeichnen (rechenintensiv)"_s, this);
    auto* sLayout = new QHBoxLayout(scharf);
    const char16_t* stufen[] = { u"ohne", u"wenig", u"normal", u"stark" };
    // The button ids 0 to 3 are the values stored under SCHARFZEICHNEN: "ohne" is 0 and "stark" is
    // 3. Reordering the texts would change the meaning of settings already saved.
    for (int i = 0; i < 4; ++i) {
        auto* p = new QRadioButton(QString::fromUtf16(stufen[i]), scharf);
        p->setObjectName(CtlName(Res::IDC_VB_SCHARF_ERSTE + i));
        m_pScharf->addButton(p, i);
        sLayout->addWidget(p);
    }

    m_pCustom = NeueCheckBox(Res::IDC_VB_CUSTOM, u"Diese Werte\nverwenden"_s);
    m_pBreite = NeuesEdit(Res::IDC_VB_BREITE);
    m_pHoehe = NeuesEdit(Res::IDC_VB_HOEHE);
    m_pMonitor = new QComboBox(this);
    m_pMonitor->setObjectName(CtlName(Res::IDC_VB_MONITOR));
    m_pMonX = NeuesEdit(Res::IDC_VB_MON_X, true);
    m_pMonY = NeuesEdit(Res::IDC_VB_MON_Y, true);
    m_pMonBreite = NeuesEdit(Res::IDC_VB_MON_BREITE, true);
    m_pMonHoehe = NeuesEdit(Res::IDC_VB_MON_HOEHE, true);

    // Layout: caption fields on the left, their look on the right; screen at the bottom.
    auto* felder = new QGroupBox(u"Bildüberschrift / Bildunterschrift"_s, this);
    auto* fLayout = new QGridLayout(felder);
    fLayout->addWidget(m_pListe, 0, 0, 3, 1);
    fLayout->addWidget(m_pAuf, 0, 1);
    fLayout->addWidget(m_pAb, 1, 1);
    fLayout->addWidget(hinweis, 3, 0, 1, 2);
    fLayout->addWidget(new QLabel(u"Max. Zeichenanzahl je Feld (0-512)"_s, felder), 4, 0);
    fLayout->addWidget(m_pMaxCharSpin, 4, 1);
    fLayout->addWidget(new QLabel(u"freier Text"_s, felder), 5, 0);
    fLayout->addWidget(m_pFrei, 6, 0, 1, 2);
    fLayout->addWidget(m_pDatumsformat, 7, 0, 1, 2, Qt::AlignLeft);

    auto* aussehen = new QVBoxLayout;
    aussehen->addWidget(m_pMultiline);
    aussehen->addWidget(m_pTextUnten);
    aussehen->addWidget(m_pBildnummer);
    aussehen->addWidget(m_pKurzfassung);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pSchrift);
    knoepfe->addWidget(m_pFarbe);
    knoepfe->addWidget(m_pHintergrund);
    aussehen->addLayout(knoepfe);
    aussehen->addWidget(m_pVorschau, 1);
    auto* optionen = new QGroupBox(u"Optionen"_s, this);
    auto* oLayout = new QVBoxLayout(optionen);
    oLayout->addWidget(m_pBildAudio);
    oLayout->addWidget(m_pAlsSymbol);
    aussehen->addWidget(optionen);
    aussehen->addWidget(scharf);

    auto* bildschirm = new QGroupBox(u"Bildschirmgröße"_s, this);
    auto* bLayout = new QGridLayout(bildschirm);
    bLayout->addWidget(m_pCustom, 0, 0, 2, 1);
    bLayout->addWidget(new QLabel(u"Breite"_s, bildschirm), 0, 1);
    bLayout->addWidget(m_pBreite, 0, 2);
    bLayout->addWidget(new QLabel(u"Höhe"_s, bildschirm), 1, 1);
    bLayout->addWidget(m_pHoehe, 1, 2);
    bLayout->addWidget(new QLabel(u"Zu verwendender Monitor\n(P=primär)"_s, bildschirm), 0, 3, 2, 1);
    bLayout->addWidget(m_pMonitor, 0, 4, 2, 1);
    auto* karte = new QGroupBox(u"Werte der Grafikkarte des verwendeten Monitors"_s, bildschirm);
    auto* kLayout = new QGridLayout(karte);
    const struct
    {
        const char16_t* text;
        QLineEdit* pEdit;
    } werte[]
        = { { u"X", m_pMonX }, { u"Y", m_pMonY }, { u"Breite", m_pMonBreite }, { u"Höhe", m_pMonHoehe } };
    // Each value takes two columns, the label at 2 * i and the field next to it, so "X" uses
    // columns 0 and 1 and "Höhe" columns 6 and 7.
    for (int i = 0; i < 4; ++i) {
        kLayout->addWidget(new QLabel(QString::fromUtf16(werte[i].text), karte), 0, 2 * i);
        kLayout->addWidget(werte[i].pEdit, 0, 2 * i + 1);
    }
    bLayout->addWidget(karte, 2, 0, 1, 5);

    auto* oben = new QHBoxLayout;
    oben->addWidget(felder, 1);
    oben->addLayout(aussehen, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addLayout(oben, 1);
    layout->addWidget(bildschirm);

    // The order of the rows is itself a stored setting, so a move has to mark the page although no
    // check mark changes.
    connect(m_pAuf, &QPushButton::clicked, this, [this] {
        m_pListe->MoveUp();
        Geaendert();
    });
    connect(m_pAb, &QPushButton::clicked, this, [this] {
        m_pListe->MoveDown();
        Geaendert();
    });
    // Freigaben calls Geaendert itself, so the signals connected to it both mark the page and
    // update which controls are enabled.
    connect(m_pListe, &QListWidget::currentRowChanged, this, &CParamVollbild::Freigaben);
    connect(m_pListe, &QListWidget::itemChanged, this, &CParamVollbild::Freigaben);
    connect(m_pScharf, &QButtonGroup::buttonClicked, this, &CParamVollbild::Freigaben);
    connect(m_pCustom, &QCheckBox::clicked, this, &CParamVollbild::Freigaben);
    // activated is sent only when the user picks an entry, not by setCurrentIndex. OnInitDialog
    // therefore calls OnMonitor itself.
    connect(m_pMonitor, &QComboBox::activated, this, &CParamVollbild::OnMonitor);
    // textChanged also fires for setText while the page is loading, which is one reason why
    // OnInitDialog clears the changed state at its end.
    for (QLineEdit* p : { m_pBreite, m_pHoehe, m_pFrei, m_pMaxChar })
        connect(p, &QLineEdit::textChanged, this, &CParamVollbild::Geaendert);
    for (QCheckBox* p :
        { m_pMultiline, m_pTextUnten, m_pBildnummer, m_pKurzfassung, m_pBildAudio, m_pAlsSymbol })
        connect(p, &QCheckBox::clicked, this, &CParamVollbild::Geaendert);
    connect(m_pFarbe, &QPushButton::clicked, this, &CParamVollbild::OnFarbe);
    connect(m_pSchrift, &QPushButton::clicked, this, &CParamVollbild::OnSchrift);
    connect(m_pDatumsformat, &QPushButton::clicked, this, &CParamVollbild::OnDatumsformat);
}

CParamVollbild::~CParamVollbild() = default;

// The span refers to a constant array with static lifetime, so callers may keep it.
std::span<const CHECKLIST_EINTRAG> CParamVollbild::Tabelle()
{
    return kTabelle;
}

// Defined here because the header only forward declares CBildButton, and the conversion to
// QPushButton* needs the full class. The same holds for AbKnopf.
QPushButton* CParamVollbild::AufKnopf() const
{
    return m_pAuf;
}

QPushButton* CParamVollbild::AbKnopf() const
{
    return m_pAb;
}

// Finds the field by the object name made from its control id. The result is null when no line
// edit on the page has that name.
QLineEdit* CParamVollbild::MonitorFeld(int nID) const
{
    return findChild<QLineEdit*>(CtlName(nID));
}

void CParamVollbild::GetBildtextZeilen(const CBild* pBild, quint32 nCheckFlags, const QString& strOrder,
    const QString* pDateiname, const QString& strFrei, int nMaxChar, int nDatumFormat, QStringList& zeilen,
    const CaptionLines::Sources& sources)
{
    // The braces fill the settings by position, so their order must match the members of the
    // CaptionLines type: flags, order, free text, maximum length, date format.
    CaptionLines::GetBildtextZeilen(
        pBild, { nCheckFlags, strOrder, strFrei, nMaxChar, nDatumFormat }, pDateiname, zeilen, sources);
}

// Order matters here. The monitor must be chosen before the fixed size can be limited to it, and
// the changed state can be cleared only after the last call that sets it.
void CParamVollbild::OnInitDialog()
{
    m_bLaden = true;
    SetzeToolTips(this);

    // The INI helper works with int, so the colour's 32 bits are converted to unsigned here and
    // back to int in OnApply.
    m_nTextFarbe = quint32(LiesInt(VOLLBILD::TEXT_COLOR));
    m_nMaxChar = LiesInt(VOLLBILD::MAX_CHAR);
    m_pFrei->setText(LiesText(VOLLBILD::BILDTEXT_FREI));
    m_nDatumFormat = LiesInt(VOLLBILD::DatumFormat);
    m_pMultiline->setChecked(LiesInt(VOLLBILD::MULTILINE) != 0);
    m_pTextUnten->setChecked(LiesInt(VOLLBILD::TEXTUNTEN) != 0);
    m_pBildnummer->setChecked(LiesInt(VOLLBILD::BILDNUMMER) != 0);
    m_pKurzfassung->setChecked(LiesInt(VOLLBILD::KURZFASSUNG) != 0);
    m_pBildAudio->setChecked(LiesInt(VOLLBILD::BILDAUDIO) != 0);
    m_pAlsSymbol->setChecked(LiesInt(VOLLBILD::ShowAsIcon) != 0);
    // button() returns null for a stored value that is not one of the ids 0 to 3, and the radio
    // buttons are then left as they are.
    if (QAbstractButton* p = m_pScharf->button(LiesInt(VOLLBILD::SCHARFZEICHNEN)))
        p->setChecked(true);

    const ColorRef key(0xFF00FFu);
    m_pAuf->LoadBitmaps(Res::IDB_AUF, Res::IDB_AUF, key);
    m_pAb->LoadBitmaps(Res::IDB_AB, Res::IDB_AB, key);

    // Both the check marks and the row order come from the INI. The order is the comma-separated
    // list of codes that OnApply writes.
    m_pListe->FillFromTable(kTabelle, int(std::size(kTabelle)), quint32(LiesInt(VOLLBILD::CHECKFLAGS)),
        LiesText(VOLLBILD::SORTIERREIHENFOLGE));

    PrivateProfile* ini = Ini();
    // Without an INI or a readable font entry, the font becomes Arial at 16 points. The reset to a
    // fresh LogFont drops anything a failed read may have left behind. A negative lfHeight means
    // character height in pixels: at 96 dpi, 16 * 96 / 72 is 21.33, which gives -21.
    if (!ini || !CUtilUmgebung::ReadWriteLOGFONT(true, m_logFont, *ini, Section(), u"Font"_s)) {
        m_logFont = LogFont();
        m_logFont.lfHeight = -qRound(16.0 * logicalDpiY() / 72.0);
        m_logFont.lfFaceName = u"Arial"_s;
    }
    m_vorschauFont = CUtilUmgebung::LogFontToQFont(m_logFont);

    // The default is set first and the INI is read into a separate variable, so a failed read
    // cannot leave a half-filled brush in m_brushBk.
    m_brushBk = BRUSHDATEN::fromDefault(VOLLBILD::BrushBkDefault);
    BRUSHDATEN gelesen;
    if (ini && CPinsel::ReadWriteBRUSHDATEN(true, &gelesen, *ini, Section(), u"BrushBk"_s))
        m_brushBk = gelesen;
    m_pMaxCharSpin->setRange(0, kMaxCharMax);
    // Keeps the spin value within its range: a stored 600 becomes 512, a negative number 0.
    m_pMaxCharSpin->setValue(qBound(0, m_nMaxChar, kMaxCharMax));
    m_pMaxChar->setText(QString::number(m_nMaxChar));

    m_pCustom->setChecked(LiesInt(VOLLBILD::CUSTOMDIMENSION) != 0);
    m_nBreite = LiesInt(VOLLBILD::SCREENBREITE);
    m_nHoehe = LiesInt(VOLLBILD::SCREENHOEHE);
    // A default QSize is -1 by -1. Without a primary screen those values reach the fields, and the
    // tests for > 0 further down then skip the limiting.
    QSize primaer;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        primaer = screen->geometry().size();
    // Starting values from the primary screen, which stay in place when OnMonitor finds no monitor
    // to show.
    m_pMonX->setText(u"0"_s);
    m_pMonY->setText(u"0"_s);
    m_pMonBreite->setText(QString::number(primaer.width()));
    m_pMonHoehe->setText(QString::number(primaer.height()));

    const QString strMonitor = LiesText(VOLLBILD::MONITOR);
    m_monitore = CUtilUmgebung::GetMonitorList();
    m_pMonitor->clear();
    // Both are indexes into m_monitore, not positions in the box, and -1 means not found. For each
    // of them the first match wins.
    int nGespeichert = -1;
    int nPrimaer = -1;
    for (int i = 0; i < m_monitore.size(); ++i) {
        const MONITORDATEN& m = m_monitore[i];
        if (!strMonitor.isEmpty() && strMonitor.compare(m.strDevice, Qt::CaseInsensitive) == 0
            && nGespeichert < 0)
            nGespeichert = i;
        QString strName = m.strDevice;
        if (m.bPrimary) {
            strName += kPrimaerMarke;
            if (nPrimaer < 0)
                nPrimaer = i;
        }
        // The box lists its entries sorted by name.
        int nPos = 0;
        // Moving past equal names as well keeps monitors with the same name in the order of
        // m_monitore.
        while (nPos < m_pMonitor->count()
            && m_pMonitor->itemText(nPos).compare(strName, Qt::CaseInsensitive) <= 0)
            ++nPos;
        // Sorting makes box positions differ from list indexes, so each entry carries its index as
        // item data. If m_monitore holds B then A, the box shows A with data 1 and B with data 0.
        m_pMonitor->insertItem(nPos, strName, i);
    }
    // The stored monitor comes first, then the primary one, then no selection. findData turns the
    // list index back into a box position.
    const int nWahl = nGespeichert >= 0 ? nGespeichert : nPrimaer;
    m_pMonitor->setCurrentIndex(nWahl >= 0 ? m_pMonitor->findData(nWahl) : -1);
    // With a single monitor there is nothing to choose.
    m_pMonitor->setEnabled(m_pMonitor->count() > 1);
    OnMonitor();

    // A fixed size never exceeds the monitor it is shown on.
    const int nMonBreite = m_pMonBreite->text().toInt();
    const int nMonHoehe = m_pMonHoehe->text().toInt();
    // A stored width of 2560 on a monitor 1920 wide becomes 1920, while 1280 stays. The reduced
    // value reaches the INI only if the page is applied after a change.
    if (nMonBreite > 0)
        m_nBreite = qMin(m_nBreite, nMonBreite);
    if (nMonHoehe > 0)
        m_nHoehe = qMin(m_nHoehe, nMonHoehe);
    m_pBreite->setText(QString::number(quint32(m_nBreite)));
    m_pHoehe->setText(QString::number(quint32(m_nHoehe)));

    m_bLaden = false;
    // Must come before the two resets below, because Freigaben calls Geaendert. The other way
    // round, a freshly opened page would count as changed.
    Freigaben();
    m_pVorschau->update();
    m_bGeaendert = false;
    SetModified(false);
}

// Collects the codes of the ticked fields and enables only the controls that matter for them. With
// just the date field ticked, the date format button and the maximum length are enabled and the
// free text is disabled. Width and height depend on m_pCustom alone.
void CParamVollbild::Freigaben()
{
    Geaendert();
    quint32 nFlags = 0;
    for (int i = 0; i < m_pListe->count(); ++i)
        if (m_pListe->GetCheck(i))
            nFlags |= quint32(m_pListe->GetItemData(i));
    m_pFrei->setEnabled((nFlags & CaptionLines::FELD_FREI) != 0);
    m_pMaxCharSpin->setEnabled(nFlags != 0);
    m_pDatumsformat->setEnabled((nFlags & CaptionLines::FELD_DATUM) != 0);
    m_pBreite->setEnabled(m_pCustom->isChecked());
    m_pHoehe->setEnabled(m_pCustom->isChecked());
}

// Shows position and size of the selected monitor. Without a valid selection the fields keep what
// they show. A monitor to the left of the primary one has a negative X.
void CParamVollbild::OnMonitor()
{
    Geaendert();
    const int nIndex = m_pMonitor->currentIndex();
    if (nIndex < 0)
        return;
    const int nMonitor = m_pMonitor->itemData(nIndex).toInt();
    if (nMonitor < 0 || nMonitor >= m_monitore.size())
        return;
    const QRect rc = m_monitore[nMonitor].rcMonitor;
    m_pMonX->setText(QString::number(rc.left()));
    m_pMonY->setText(QString::number(rc.top()));
    m_pMonBreite->setText(QString::number(rc.width()));
    m_pMonHoehe->setText(QString::number(rc.height()));
}

void CParamVollbild::OnFarbe()
{
    // The dialog works on a copy, so cancelling leaves m_nTextFarbe unchanged.
    ColorRef farbe(m_nTextFarbe);
    if (!WaehleFarbe(farbe))
        return;
    m_nTextFarbe = farbe.value;
    Geaendert();
    m_pVorschau->repaint();
}

void CParamVollbild::OnSchrift()
{
    const QFont start = CUtilUmgebung::LogFontToQFont(m_logFont);
    std::optional<QFont> gewaehlt;
    // A font dialog supplied through ParamDienste takes precedence over Qt's own. Both paths leave
    // gewaehlt empty on cancel, so one test below covers them.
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
    m_logFont = CUtilUmgebung::QFontToLogFont(*gewaehlt);
    // The preview font is converted back from the LogFont rather than taken from the dialog, so
    // the preview shows the font as it will be after saving and loading.
    m_vorschauFont = CUtilUmgebung::LogFontToQFont(m_logFont);
    Geaendert();
    m_pVorschau->repaint();
}

void CParamVollbild::OnDatumsformat()
{
    // The date format dialog comes only from ParamDienste. If none is supplied, the button does
    // nothing.
    if (!Anschluss().datumsformatDialog)
        return;
    const std::optional<int> gewaehlt = Anschluss().datumsformatDialog(this, m_nDatumFormat);
    if (!gewaehlt)
        return;
    m_nDatumFormat = *gewaehlt;
    Geaendert();
}

bool CParamVollbild::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pVorschau && event->type() == QEvent::Paint) {
        MaleVorschau(*m_pVorschau);
        // Returning true ends the handling of the paint event here, so the widget does not paint
        // itself afterwards. Events not handled here go on to the base class.
        return true;
    }
    return CParamSeite::eventFilter(watched, event);
}

// Qt allows painting on a widget only while it handles a paint event, so this is called from
// eventFilter. Code that changes a colour or font asks for a repaint instead.
void CParamVollbild::MaleVorschau(QWidget& ziel) const
{
    QPainter painter(&ziel);
    SetGraphicsQuality(painter);
    // A one-pixel outline from drawRect extends one pixel beyond the rectangle on the right and at
    // the bottom. For a preview of 120 by 50 the rectangle is 119 by 49, and the frame covers
    // exactly the widget.
    const QRect rc = ziel.rect().adjusted(0, 0, -1, -1);
    CPinsel::Fuellen(painter, m_brushBk, rc);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rc);
    QColor farbe = ColorRef(m_nTextFarbe).toQColor();
    // The text is drawn opaque, whatever alpha the conversion from the stored value gives.
    farbe.setAlpha(255);
    const QBrush textBrush(farbe);
    QTextOption mitte(Qt::AlignCenter);
    CUtilBitmap::DrawString(painter, rc, u"Abc"_s, &m_vorschauFont, &textBrush, &mitte);
}

// The numbers are first read into local variables and copied to the members only when all three
// have passed. After a failure the members still hold their earlier values. Width and height are
// checked whether or not m_pCustom is ticked.
bool CParamVollbild::Pruefen()
{
    qint64 nMax = 0;
    if (!HoleZahl(m_pMaxChar, 0, kMaxCharMax, nMax))
        return false;
    qint64 nBreite = 0;
    if (!HoleZahl(m_pBreite, VOLLBILD::MinCustomSize, kScreenMax, nBreite))
        return false;
    qint64 nHoehe = 0;
    if (!HoleZahl(m_pHoehe, VOLLBILD::MinCustomSize, kScreenMax, nHoehe))
        return false;
    m_nMaxChar = int(nMax);
    m_nBreite = int(nBreite);
    m_nHoehe = int(nHoehe);
    return true;
}

bool CParamVollbild::OnApply()
{
    if (!m_bGeaendert)
        return true;
    SchreibeInt(VOLLBILD::TEXT_COLOR, int(m_nTextFarbe));
    SchreibeInt(VOLLBILD::MAX_CHAR, m_nMaxChar);
    SchreibeText(VOLLBILD::BILDTEXT_FREI, m_pFrei->text());
    SchreibeInt(VOLLBILD::MULTILINE, m_pMultiline->isChecked() ? 1 : 0);
    SchreibeInt(VOLLBILD::TEXTUNTEN, m_pTextUnten->isChecked() ? 1 : 0);
    SchreibeInt(VOLLBILD::BILDNUMMER, m_pBildnummer->isChecked() ? 1 : 0);
    SchreibeInt(VOLLBILD::KURZFASSUNG, m_pKurzfassung->isChecked() ? 1 : 0);
    if (PrivateProfile* ini = Ini()) {
        // The helpers use the same parameter for reading and writing, chosen by the first
        // argument, and so need a modifiable object. The copies keep the page's own values out of
        // their reach.
        LogFont lf = m_logFont;
        CUtilUmgebung::ReadWriteLOGFONT(false, lf, *ini, Section(), u"Font"_s);
        BRUSHDATEN brush = m_brushBk;
        CPinsel::ReadWriteBRUSHDATEN(false, &brush, *ini, Section(), u"BrushBk"_s);
    }
    SchreibeInt(VOLLBILD::DatumFormat, m_nDatumFormat);
    // checkedId() is -1 when no button is checked. Read back, that matches no button, so the state
    // survives a save and a load.
    SchreibeInt(VOLLBILD::SCHARFZEICHNEN, m_pScharf->checkedId());
    SchreibeInt(VOLLBILD::CUSTOMDIMENSION, m_pCustom->isChecked() ? 1 : 0);
    SchreibeInt(VOLLBILD::SCREENBREITE, m_nBreite);
    SchreibeInt(VOLLBILD::SCREENHOEHE, m_nHoehe);
    SchreibeInt(VOLLBILD::BILDAUDIO, m_pBildAudio->isChecked() ? 1 : 0);
    SchreibeInt(VOLLBILD::ShowAsIcon, m_pAlsSymbol->isChecked() ? 1 : 0);
    const int nIndex = m_pMonitor->currentIndex();
    // Without a selection the stored monitor name is left alone. If the stored name matched no
    // screen, OnInitDialog selected the primary one, and its name replaces the old entry here.
    if (nIndex >= 0) {
        const int nMonitor = m_pMonitor->itemData(nIndex).toInt();
        if (nMonitor >= 0 && nMonitor < m_monitore.size())
            SchreibeText(VOLLBILD::MONITOR, m_monitore[nMonitor].strDevice);
    }
    quint32 nFlags = 0;
    QStringList reihe;
    // The flags hold only the ticked fields, but the order lists every row, so an unticked field
    // keeps its place. If the rows had codes 4, 1, 2 and the first and last were ticked, the flags
    // would be 6 and the order "4,1,2".
    for (int i = 0; i < m_pListe->count(); ++i) {
        const quint32 nCode = quint32(m_pListe->GetItemData(i));
        if (m_pListe->GetCheck(i))
            nFlags |= nCode;
        reihe.append(QString::number(nCode));
    }
    SchreibeInt(VOLLBILD::CHECKFLAGS, int(nFlags));
    SchreibeText(VOLLBILD::SORTIERREIHENFOLGE, reihe.join(u','));
    m_bGeaendert = false;
    return true;
}
