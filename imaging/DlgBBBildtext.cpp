/*
 * Builds and runs a dialog that places text rectangles on a picture and renders picture and
 * rectangles into a copy. The objects live in the picture control and are addressed by name, where
 * an empty name means the selected one; the combo mirrors those names behind an empty first row.
 * Selecting an object loads its values into the members and from there into the fields, and a
 * user's edit goes back through UpdateData and WertAnObjekt. New objects start from defaults kept
 * in the program profile. Preview, export and import fetch the copy through GetBitmapKopie, which
 * renders again on every call.
 */
#include "imaging/DlgBBBildtext.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "imaging/BBSymbole.h"
#include "imaging/DlgBildtextHelper.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBildCtrl.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyBrushCtrl.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/DlgChangeName.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Profile section shared by LeseVorgaben and OnSpeichern. Both must use the same section and key
// names, or saved defaults are not found again.
const QString kBtSektion = u"BildText"_s;
// Key colour handed to SetBitmaps together with the two images of each zoom button.
const ColorRef kBtKey = ColorRef::fromRgb(255, 0, 255);

/// The tip of control `nID`: the text after the first "\n" of its string, "\r" as a line break;
/// wider than 300 pixels it wraps in a paragraph of that width.
QString btTipText(int nID, const QFontMetrics& fm)
{
    // A string "Neu\nErste\rZweite" gives a tip of two lines, "Erste" and "Zweite". The part
    // before the first "\n" is the status text, which btStatusText returns.
    const QString s = StringTable::load(nID);
    const qsizetype n = s.indexOf(u'\n');
    // No second part means no tip. BaueControls takes the empty result as "set nothing".
    if (n < 0)
        return QString();
    QString zeilen = s.mid(n + 1);
    zeilen.replace(u"\r"_s, u"\n"_s);
    // The widest single line decides, not the length of the whole text: several short lines stay
    // plain text, while one line of 301 pixels switches to the table.
    int nBreite = 0;
    for (const QString& z : zeilen.split(u'\n'))
        nBreite = std::max(nBreite, fm.horizontalAdvance(z));
    if (nBreite <= 300)
        return zeilen;
    // The text becomes rich text here, so it is escaped first and the breaks are put in
    // afterwards. The other way round the <br> tags would be escaped too and show up as
    // characters.
    return u"<table width=\"300\"><tr><td>%1</td></tr></table>"_s.arg(
        zeilen.toHtmlEscaped().replace(u"\n"_s, u"<br>"_s));
}

/// The status text of command `nID`: its string up to the first "\n".
QString btStatusText(int nID)
{
    // ID 0 marks a separator in the context menu and has no string.
    if (nID == 0)
        return QString();
    const QString s = StringTable::load(nID);
    // Without a "\n" indexOf gives -1, and left(-1) returns the whole string, so a string without
    // a tip part still serves as status text.
    return s.left(s.indexOf(u'\n'));
}

// Resize rules handed to InitResize in OnInitDialog. The IDs are those BaueControls gives the
// controls, 2 being "Abbrechen". A control added there needs a row here if it is to take part in
// resizing; the row of zeros closes the table.
constexpr RESIZE_EINTRAG kBtRegeln[] = {
    { Res::IDC_BT_GRUPPE_EINSTELLUNGEN, 1, 0, 100, 0, 100 },
    { Res::IDC_BT_GRUPPE_NAVIGATION, 1, 100, 0, 100, 0 },
    { Res::IDC_BT_GRUPPE_AKTIONEN, 1, 100, 0, 100, 0 },
    { Res::IDC_BB_VORSCHAU, 0, 0, 100, 0, 100 },
    { Res::IDC_BB_EXPORT, 0, 0, 100, 0, 100 },
    { Res::IDC_BB_IMPORT, 0, 0, 100, 0, 100 },
    { Res::IDC_BB_QUALITAET, 0, 0, 100, 0, 100 },
    { 2, 0, 0, 100, 0, 100 },
    { Res::IDC_BB_RUECKSETZEN, 0, 100, 0, 100, 0 },
    { Res::IDC_BT_HINWEIS, 0, 100, 0, 100, 0 },
    { Res::IDC_BT_VSCROLL, 0, 100, 0, 100, 100 },
    { Res::IDC_BT_HSCROLL, 0, 0, 100, 100, 100 },
    { Res::IDC_BT_ZOOM_GANZ, 0, 100, 100, 100, 100 },
    { Res::IDC_BB_ZOOM_IN, 0, 100, 100, 100, 100 },
    { Res::IDC_BB_ZOOM_OUT, 0, 100, 100, 100, 100 },
    { Res::IDC_BT_ZOOM_11, 0, 100, 100, 100, 100 },
    { Res::IDC_BB_ZOOM_TEXT, 0, 100, 100, 100, 100 },
    { Res::IDC_BT_BILD, 0, 0, 0, 100, 100 },
    { Res::IDC_BT_STATUS, 0, 0, 100, 100, 100 },
    { 0, 0, 0, 0, 0, 0 },
};

/// A profile text: line breaks stored as the two characters "\n".
QString btAusProfil(QString s)
{
    return s.replace(u"\\n"_s, u"\n"_s);
}
QString btInProfil(QString s)
{
    // "\r\n" is reduced first. If single "\r" were replaced before it, one Windows line break
    // would turn into two. After that each break is written as backslash and n, so the text fits
    // on one profile line.
    s.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    return s.replace(u"\n"_s, u"\\n"_s);
}

} // namespace

// The controls are built here, before OnInitDialog, so the later steps can rely on the member
// pointers being set. Values and the picture come in InitControls.
CDlgBBBildtext::CDlgBBBildtext(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_BILDTEXT, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Bildtexte"_s);
    BaueControls();
}

CDlgBBBildtext::~CDlgBBBildtext()
{
    // OnDestroy normally takes the application filter off. m_bFilter tells whether that has
    // happened, so the filter is removed here if the dialog goes away without it.
    if (m_bFilter)
        qApp->removeEventFilter(this);
}

// Finds a control by the object name "ctl_" plus its ID, the convention BaueControls sets up.
// Returns null if no control has that name.
QWidget* CDlgBBBildtext::Ctrl(int nID) const
{
    return findChild<QWidget*>(u"ctl_%1"_s.arg(nID));
}

// Creates the controls at fixed positions, names them by ID and connects them. The order counts:
// tips and button handlers are found through the names, so both steps come after the last control
// has been named.
void CDlgBBBildtext::BaueControls()
{
    const auto name = [](QWidget* w, int nID) {
        w->setObjectName(u"ctl_%1"_s.arg(nID));
        return w;
    };
    const auto label = [this](const QString& text, const QRect& r) {
        auto* p = new QLabel(text, this);
        p->setGeometry(r);
        return p;
    };
    // The box is a sibling of the controls drawn inside it, not their parent, so it is lowered
    // behind them. That is also why ZeigeAuswahl enables a group by its rectangle and not through
    // the box itself.
    const auto box = [this, &name](int nID, const QString& titel, const QRect& r) {
        auto* p = new QGroupBox(titel, this);
        name(p, nID);
        p->setGeometry(r);
        p->lower();
        return p;
    };
    const auto check = [this, &name](int nID, const QString& text, const QRect& r) {
        auto* p = new QCheckBox(text, this);
        name(p, nID);
        p->setGeometry(r);
        return p;
    };

    // The picture control with its scroll bars and the zoom row under its bottom-right corner.
    auto* pPlatz = new QWidget(this);
    name(pPlatz, Res::IDC_BT_BILD);
    pPlatz->setGeometry(8, 8, 640, 480);
    m_pBildCtrl = CMyBildCtrl::Subclass(pPlatz);
    m_pVScroll = new QScrollBar(Qt::Vertical, this);
    name(m_pVScroll, Res::IDC_BT_VSCROLL);
    m_pVScroll->setGeometry(650, 8, 17, 480);
    m_pHScroll = new QScrollBar(Qt::Horizontal, this);
    name(m_pHScroll, Res::IDC_BT_HSCROLL);
    m_pHScroll->setGeometry(8, 490, 640, 17);
    const int zoomIds[]
        = { Res::IDC_BT_ZOOM_GANZ, Res::IDC_BB_ZOOM_IN, Res::IDC_BB_ZOOM_OUT, Res::IDC_BT_ZOOM_11 };
    // The four buttons are 30 pixels apart at 440, 470, 500 and 530. The last one ends at 556,
    // just before the zoom text at 562.
    int x = 440;
    for (const int nID : zoomIds) {
        auto* p = new CBildButton(this);
        name(p, nID);
        p->setGeometry(x, 510, 26, 26);
        // Without this, Enter in the dialog could trigger a zoom button as the automatic default.
        p->setAutoDefault(false);
        x += 30;
    }
    m_pZoomIn = findChild<CBildButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_ZOOM_IN));
    m_pZoomOut = findChild<CBildButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_ZOOM_OUT));
    m_pZoomText = label(QString(), QRect(562, 510, 104, 26));
    name(m_pZoomText, Res::IDC_BB_ZOOM_TEXT);

    // "Aktionen".
    box(Res::IDC_BT_GRUPPE_AKTIONEN, u"Aktionen"_s, QRect(680, 6, 350, 118));
    Knopf(Res::IDC_BT_NEU, u"Neu"_s, QRect(690, 28, 80, 26));
    m_pObjekte = new QComboBox(this);
    name(m_pObjekte, Res::IDC_BT_OBJEKTE);
    m_pObjekte->setGeometry(776, 28, 204, 26);
    Knopf(Res::IDC_BT_UMBENENNEN, u"..."_s, QRect(986, 28, 34, 26));
    Knopf(Res::IDC_BT_KOPIEREN, u"Kopieren"_s, QRect(690, 60, 100, 26));
    Knopf(Res::IDC_BT_LOESCHEN, u"Löschen"_s, QRect(796, 60, 100, 26));
    m_pPraezision = check(Res::IDC_BS_PRAEZISION, u"Präzisionsrahmen"_s, QRect(690, 92, 200, 24));

    // Navigation, "Rücksetzen" and the hints.
    box(Res::IDC_BT_GRUPPE_NAVIGATION, u"Navigation (Bildwechsel)"_s, QRect(680, 130, 350, 62));
    const struct
    {
        int nID;
        const char16_t* text;
    } navigation[] = { { Res::IDC_BB_ERSTES, u"|<" }, { Res::IDC_BB_VORHERIGES, u"<" },
        { Res::IDC_BB_NAECHSTES, u">" }, { Res::IDC_BB_LETZTES, u">|" } };
    x = 690;
    for (const auto& n : navigation) {
        Knopf(n.nID, QString::fromUtf16(n.text), QRect(x, 156, 40, 26));
        x += 46;
    }
    Knopf(Res::IDC_BB_RUECKSETZEN, u"Rücksetzen"_s, QRect(680, 200, 140, 26));
    m_pHinweis = new CMyStaticTitel(
        u"#%1;%2;%3;"_s.arg(Res::IDS_BT_HINWEIS1).arg(Res::IDS_BT_HINWEIS2).arg(Res::IDS_BT_HINWEIS3), this);
    name(m_pHinweis, Res::IDC_BT_HINWEIS);
    m_pHinweis->setGeometry(680, 232, 350, 200);

    // The base's buttons.
    Knopf(Res::IDC_BB_VORSCHAU, u"Vorschau"_s, QRect(680, 600, 170, 26));
    Knopf(Res::IDC_BB_EXPORT, u"Kopie exportieren ..."_s, QRect(858, 600, 170, 26));
    Knopf(Res::IDC_BB_IMPORT, u"Import in Datenbank"_s, QRect(680, 632, 170, 26));
    auto* pQualitaet = new CMyQualityButton(this);
    name(pQualitaet, Res::IDC_BB_QUALITAET);
    pQualitaet->setGeometry(858, 632, 170, 26);
    pQualitaet->setAutoDefault(false);
    Knopf(2, u"Abbrechen"_s, QRect(858, 730, 170, 26));

    // The settings of the selected object.
    box(Res::IDC_BT_GRUPPE_EINSTELLUNGEN, u"Einstellungen für das selektierte Textrechteck"_s,
        QRect(8, 544, 664, 218));
    // Each row names the member that receives the control, so one loop can create the three brush
    // samples and fill three different pointers.
    const struct
    {
        CMyBrushCtrl** pp;
        int nID;
        const char16_t* text;
        int y;
    } proben[] = { { &m_pProbeSchrift, Res::IDC_BT_PINSEL_SCHRIFT, u"Schrift", 568 },
        { &m_pProbeBk, Res::IDC_BT_PINSEL_BK, u"Hintergrund", 598 },
        { &m_pProbeRand, Res::IDC_BT_PINSEL_RAND, u"Rand", 628 } };
    for (const auto& pr : proben) {
        label(QString::fromUtf16(pr.text), QRect(18, pr.y, 84, 24));
        *pr.pp = new CMyBrushCtrl(this);
        name(*pr.pp, pr.nID);
        (*pr.pp)->setGeometry(104, pr.y, 60, 24);
        (*pr.pp)->setCursor(Qt::PointingHandCursor);
        (*pr.pp)->installEventFilter(this);
    }
    label(u"Randbreite"_s, QRect(18, 658, 84, 24));
    m_pRandBreite = new QSpinBox(this);
    name(m_pRandBreite, Res::IDC_BT_RANDBREITE);
    m_pRandBreite->setGeometry(104, 658, 60, 24);
    // The spin box limits what is shown to 0 to 99. A profile value outside that range appears as
    // the nearest limit.
    m_pRandBreite->setRange(0, 99);
    m_pAusrichtung = new QButtonGroup(this);
    const struct
    {
        int nID;
        const char16_t* text;
    } ausrichtung[] = { { Res::IDC_BT_LINKS, u"linksbündig" }, { Res::IDC_BT_ZENTRIERT, u"zentriert" },
        { Res::IDC_BT_RECHTS, u"rechtsbündig" } };
    int y = 568;
    // The button's ID in the group is the alignment value itself: 0 left, 1 centred, 2 right.
    // UpdateData reads it back with checkedId and ZeigeWerte looks the button up by it, so the
    // order of the rows must stay.
    for (int i = 0; i < 3; ++i) {
        auto* p = new QRadioButton(QString::fromUtf16(ausrichtung[i].text), this);
        name(p, ausrichtung[i].nID);
        p->setGeometry(176, y, 120, 24);
        m_pAusrichtung->addButton(p, i);
        y += 28;
    }
    Knopf(Res::IDC_BT_SCHRIFT, u"Schrift ..."_s, QRect(176, 658, 120, 26));
    m_pAnpassen = check(Res::IDC_BT_ANPASSEN, u"Schriftgröße anpassen"_s, QRect(176, 690, 180, 24));
    m_pText = new QPlainTextEdit(this);
    name(m_pText, Res::IDC_BT_TEXT);
    m_pText->setGeometry(306, 568, 250, 84);
    Knopf(Res::IDC_BT_TEXTQUELLE, u"Bildtext ..."_s, QRect(562, 568, 100, 26));
    Knopf(Res::IDC_BT_SPEICHERN, u"Speichern"_s, QRect(562, 600, 100, 26));
    label(u"Hintergrundbild"_s, QRect(306, 660, 100, 24));
    m_pBildDatei = new QLineEdit(this);
    name(m_pBildDatei, Res::IDC_BT_BILDDATEI);
    m_pBildDatei->setGeometry(408, 660, 212, 24);
    Knopf(Res::IDC_BT_BILDDATEI_WAHL, u"..."_s, QRect(626, 660, 36, 24));
    m_pAspekt = check(Res::IDC_BT_ASPEKT, u"Seitenverhältnis beibehalten"_s, QRect(408, 688, 220, 24));
    label(u"Bildtransparenz (0=transparent)"_s, QRect(18, 728, 200, 24));
    auto* pSlider = new QSlider(Qt::Horizontal, this);
    name(pSlider, Res::IDC_BT_TRANSPARENZ);
    pSlider->setGeometry(222, 728, 330, 24);
    auto* pTransparenz = new QLineEdit(this);
    name(pTransparenz, Res::IDC_BT_TRANSPARENZ_EDIT);
    pTransparenz->setGeometry(562, 728, 60, 24);

    m_pStatus = label(QString(), QRect(8, 768, 1020, 22));
    name(m_pStatus, Res::IDC_BT_STATUS);
    QPalette pal = m_pStatus->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80)); // 0x800000 as the colour reference
    m_pStatus->setPalette(pal);

    // The text-source window, hidden until "Bildtext ...".
    m_pHelper = new CDlgBildtextHelper(this);
    m_pHelper->hide();

    // Tips where the string table has a text for the control.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bool ok = false;
        // Cuts off the four characters of "ctl_". Controls without such a name, the plain labels
        // for instance, give no number and are skipped.
        const int nID = w->objectName().mid(4).toInt(&ok);
        if (!ok || !w->objectName().startsWith(u"ctl_"_s))
            continue;
        if (const QString tip = btTipText(nID, w->fontMetrics()); !tip.isEmpty())
            w->setToolTip(tip);
    }

    // What the controls do.
    const auto knopf = [this](int nID, auto handler) {
        // A button that is not found is passed over without a message, so a wrong ID shows up only
        // as a button that does nothing.
        if (auto* p = findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)))
            connect(p, &QPushButton::clicked, this, handler);
    };
    knopf(Res::IDC_BT_NEU, &CDlgBBBildtext::OnNeu);
    knopf(Res::IDC_BT_KOPIEREN, &CDlgBBBildtext::OnKopieren);
    knopf(Res::IDC_BT_LOESCHEN, &CDlgBBBildtext::OnLoeschen);
    knopf(Res::IDC_BT_UMBENENNEN, &CDlgBBBildtext::OnUmbenennen);
    knopf(Res::IDC_BT_SPEICHERN, &CDlgBBBildtext::OnSpeichern);
    knopf(Res::IDC_BT_SCHRIFT, &CDlgBBBildtext::OnSchrift);
    knopf(Res::IDC_BT_BILDDATEI_WAHL, &CDlgBBBildtext::OnBildDatei);
    knopf(Res::IDC_BT_TEXTQUELLE, &CDlgBBBildtext::OnTextquelle);
    knopf(Res::IDC_BB_ZOOM_IN, &CDlgBBBildtext::OnZoomGross);
    knopf(Res::IDC_BB_ZOOM_OUT, &CDlgBBBildtext::OnZoomKlein);
    knopf(Res::IDC_BT_ZOOM_11, &CDlgBBBildtext::OnZoom11);
    knopf(Res::IDC_BT_ZOOM_GANZ, &CDlgBBBildtext::OnZoomGanz);
    // activated comes only from a choice by the user. The many setCurrentIndex calls in this class
    // therefore do not run back into OnObjektGewaehlt.
    connect(m_pObjekte, &QComboBox::activated, this, &CDlgBBBildtext::OnObjektGewaehlt);
    connect(
        m_pBildCtrl, &CMyBildCtrl::MsgMyBildCtrl, this, &CDlgBBBildtext::OnBildCtrlMsg, Qt::DirectConnection);
    connect(m_pHelper, &CDlgBildtextHelper::FeldGewaehlt, this, &CDlgBBBildtext::OnBildtextFeld);
    connect(m_pPraezision, &QCheckBox::clicked, this, [this] {
        if (UpdateData(true))
            m_pBildCtrl->SetSolidFrame(m_bPraezision);
    });
    // Alignment goes straight to the selected object without UpdateData, so an invalid
    // transparency entry does not hold it up.
    connect(m_pAusrichtung, &QButtonGroup::idClicked, this, [this](int n) {
        m_nAlignment = n;
        m_pBildCtrl->SetAlignment(QString(), n);
    });
    // valueChanged and textChanged also fire when the program sets a value. m_bSetzeWerte holds
    // those back in WertAnObjekt; clicked and textEdited below fire for the user's actions only.
    connect(m_pRandBreite, &QSpinBox::valueChanged, this, [this] { WertAnObjekt(Res::IDC_BT_RANDBREITE); });
    connect(m_pText, &QPlainTextEdit::textChanged, this, [this] { WertAnObjekt(Res::IDC_BT_TEXT); });
    connect(m_pAnpassen, &QCheckBox::clicked, this, [this] { WertAnObjekt(Res::IDC_BT_ANPASSEN); });
    connect(m_pBildDatei, &QLineEdit::textChanged, this, [this] { WertAnObjekt(Res::IDC_BT_BILDDATEI); });
    connect(m_pAspekt, &QCheckBox::clicked, this, [this] { WertAnObjekt(Res::IDC_BT_ASPEKT); });
    connect(
        pTransparenz, &QLineEdit::textEdited, this, [this] { WertAnObjekt(Res::IDC_BT_TRANSPARENZ_EDIT); });
    // The position is written into the edit first because UpdateData reads the transparency from
    // there. setText does not emit textEdited, so WertAnObjekt has to be called explicitly.
    connect(&m_regler, &CRegler::ReglerMsg, this, [this](CRegler*) {
        if (QLineEdit* e = m_regler.Edit())
            e->setText(QString::number(m_regler.GetPos()));
        WertAnObjekt(Res::IDC_BT_TRANSPARENZ_EDIT);
    });
    // The bars' moves go to the control, which sets the scroll offset from the position.
    for (QScrollBar* bar : { m_pVScroll, m_pHScroll })
        connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int nPos) { m_pBildCtrl->Scroll(CMyBildCtrl::SB_THUMBPOSITION, nPos, bar); });

    resize(1040, 796);
}

// ---- start and end ------------------------------------------------------------------------------

void CDlgBBBildtext::OnInitDialog()
{
    // While this is false WertAnObjekt does nothing, so changes to the controls during the base's
    // start do not reach an object.
    m_bGestartet = false;
    m_bVektorErlaubt = false;
    CBasisBildbearbeitung::OnInitDialog();
    m_bGestartet = true;
    // The base has given up the start: skip resize rules, icons and the application filter.
    if (m_bAbbruch)
        return;
    m_pStatus->clear();
    InitResize(kBtRegeln);
    // The last two buttons use the same image for both states; only zoom in and zoom out have one
    // of their own for the disabled state. ZoomAnzeigen switches those two on and off.
    const struct
    {
        CBildButton* p;
        QImage normal, aus;
    } bilder[] = {
        { m_pZoomIn, CBBSymbole::Bitmap(Res::IDB_BB_ZOOM_IN), CBBSymbole::Bitmap(Res::IDB_BB_ZOOM_IN_AUS) },
        { m_pZoomOut, CBBSymbole::Bitmap(Res::IDB_BB_ZOOM_OUT),
            CBBSymbole::Bitmap(Res::IDB_BB_ZOOM_OUT_AUS) },
        { findChild<CBildButton*>(u"ctl_%1"_s.arg(Res::IDC_BT_ZOOM_11)),
            CBBSymbole::Bitmap(Res::IDB_BS_ZOOM_11), CBBSymbole::Bitmap(Res::IDB_BS_ZOOM_11) },
        { findChild<CBildButton*>(u"ctl_%1"_s.arg(Res::IDC_BT_ZOOM_GANZ)),
            CBBSymbole::Bitmap(Res::IDB_BS_ZOOM_GANZ), CBBSymbole::Bitmap(Res::IDB_BS_ZOOM_GANZ) },
    };
    for (const auto& b : bilder)
        if (b.p)
            b.p->SetBitmaps(b.normal, b.aus, kBtKey);
    if (m_pHelper->isVisible())
        m_pHelper->SetBild(GetBild());
    // The filter sits on the application so that the picture's keys work whichever control of the
    // dialog has the focus. m_bFilter keeps it from being installed twice.
    if (!m_bFilter) {
        qApp->installEventFilter(this);
        m_bFilter = true;
    }
}

void CDlgBBBildtext::OnDestroy()
{
    // Taken off before the base shuts down, so that keys no longer reach Taste during that time.
    if (m_bFilter) {
        qApp->removeEventFilter(this);
        m_bFilter = false;
    }
    m_pHelper->hide();
    CBasisBildbearbeitung::OnDestroy();
}

// Collects the values for new objects: built-in ones first, then those of the profile over them.
// Without a profile the built-in font, brushes and text are returned, and the remaining fields
// keep what Vorgaben starts with.
CDlgBBBildtext::Vorgaben CDlgBBBildtext::LeseVorgaben()
{
    Vorgaben v;
    // A 72-point "Arial" on this screen.
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const double dDpi = pScreen ? pScreen->logicalDotsPerInchY() : 96.0;
    // A negative height in a LOGFONT means character height rather than cell height. At 96 dpi 72
    // points give -96, at 120 dpi -120.
    v.font.lfHeight = -int(std::lround(72.0 * dDpi / 72.0));
    v.font.lfFaceName = u"Arial"_s;
    v.brushBk.Farbe1 = Argb(0x64FF0000u);
    v.brushBk.Farbe2 = Argb(0x640000FFu);
    v.brushBk.Typ = 2;
    v.brushRand.Typ = 0;
    v.brushSchrift.Typ = 1;
    PrivateProfile* pIni = CIniFile::ProgramProfile();
    if (!pIni) {
        v.strText = u"Mein Bildtext"_s;
        return v;
    }
    // Read into a separate variable, so a failed read leaves the built-in Arial in place.
    LogFont font;
    if (CUtilUmgebung::ReadWriteLOGFONT(true, font, *pIni, kBtSektion, u"Font"_s))
        v.font = font;
    // The brushes are read over the values set above, so those assignments must come first.
    CPinsel::ReadWriteBRUSHDATEN(true, &v.brushBk, *pIni, kBtSektion, u"BrushBk"_s);
    CPinsel::ReadWriteBRUSHDATEN(true, &v.brushRand, *pIni, kBtSektion, u"BrushRand"_s);
    CPinsel::ReadWriteBRUSHDATEN(true, &v.brushSchrift, *pIni, kBtSektion, u"BrushSchrift"_s);
    v.nRandBreite = pIni->GetInt(kBtSektion, u"RandBreite"_s, 0);
    v.strText = btAusProfil(pIni->GetString(kBtSektion, u"Bildtext"_s, QString()));
    // An empty text counts as not set, also when it was saved that way, so a new rectangle gets
    // visible text.
    if (v.strText.isEmpty())
        v.strText = u"Mein Bildtext"_s;
    v.nAlignment = pIni->GetInt(kBtSektion, u"Alignment"_s, 1);
    v.strBildDatei = pIni->GetString(kBtSektion, u"Bilddatei"_s, QString());
    v.nAspekt = pIni->GetInt(kBtSektion, u"Aspect"_s, 1);
    v.nAnpassen = pIni->GetInt(kBtSektion, u"Anpassen"_s, 1);
    v.nTransparenz = pIni->GetInt(kBtSektion, u"TransparenzBild"_s, 255);
    return v;
}

// Puts the dialog into its starting state: zoom 1 : 1, defaults read, fields filled, no objects,
// then the picture shown as a whole. An invalid entry in the fields stops it before anything is
// reset.
void CDlgBBBildtext::InitControls()
{
    // 1.
    if (!UpdateData(true))
        return;
    // 2.
    m_nZoomN = m_nZoomD = 1;
    // Numbering starts at Text_1 again, which fits the DeleteAll further down.
    m_nNamenZaehler = 0;
    // 3.
    if (!m_regler.Slider())
        m_regler.SubclassDlgItems(this, Res::IDC_BT_TRANSPARENZ, Res::IDC_BT_TRANSPARENZ_EDIT);
    m_regler.SetRangeAndPos(0, 255, 0, 20, 20);
    // 4. and 5.
    m_vorgaben = LeseVorgaben();
    m_pObjekte->clear();
    // Row 0 stands for "no object". The other methods take an index of 0 or less as no selection,
    // so this row must be there whenever the list is filled.
    m_pObjekte->addItem(QString());
    // 6.
    m_nRandBreite = m_vorgaben.nRandBreite;
    m_brushBk = m_vorgaben.brushBk;
    m_brushRand = m_vorgaben.brushRand;
    m_brushSchrift = m_vorgaben.brushSchrift;
    m_nAlignment = m_vorgaben.nAlignment;
    m_strText = m_vorgaben.strText;
    m_strBildDatei = m_vorgaben.strBildDatei;
    m_bAspekt = m_vorgaben.nAspekt != 0;
    m_bAnpassen = m_vorgaben.nAnpassen != 0;
    m_nTransparenz = m_vorgaben.nTransparenz;
    ZeigeWerte(true);
    // 7. and 8.
    m_pObjekte->setCurrentIndex(0);
    m_pBildCtrl->DeleteAll();
    ZeigeAuswahl(nullptr);
    // 9.
    const QImage quelle = QuellBild();
    if (!quelle.isNull()) {
        CMyWaitCursor warten;
        // The scroll bars are handed over before the picture, and the zoom to fit comes last, when
        // the picture it is worked out from is in place.
        m_pBildCtrl->SetScrollBars(m_pVScroll, m_pHScroll);
        m_pBildCtrl->SetBild(&quelle);
        OnZoomGanz();
    } else {
        m_pBildCtrl->SetBild(nullptr);
        ZoomAnzeigen();
    }
}

// Moves values between controls and members: true reads the controls, false shows the members.
// Reading is all or nothing, because the one entry that can be invalid is checked before any
// member is changed.
bool CDlgBBBildtext::UpdateData(bool bSpeichern)
{
    if (!bSpeichern) {
        ZeigeWerte(true);
        return true;
    }
    bool ok = false;
    // Before the slider and edit are bound there is no edit to read, and the member keeps its
    // value. This lets the first UpdateData in InitControls pass.
    const int nTransparenz = m_regler.Edit() ? m_regler.Edit()->text().trimmed().toInt(&ok) : m_nTransparenz;
    // "128" is accepted, surrounding blanks included. An empty field, "abc" and "300" bring the
    // message, put the focus back into the field and make the caller stop.
    if (m_regler.Edit() && (!ok || nTransparenz < 0 || nTransparenz > 255)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_GANZE_ZAHL_ZWISCHEN, { 0, 255 });
        m_regler.Edit()->setFocus();
        return false;
    }
    m_nTransparenz = nTransparenz;
    m_nRandBreite = m_pRandBreite->value();
    m_strText = m_pText->toPlainText();
    m_bAnpassen = m_pAnpassen->isChecked();
    m_strBildDatei = m_pBildDatei->text();
    m_bAspekt = m_pAspekt->isChecked();
    m_bPraezision = m_pPraezision->isChecked();
    // checkedId is -1 when no button is chosen; the previous alignment then stays.
    if (m_pAusrichtung->checkedId() >= 0)
        m_nAlignment = m_pAusrichtung->checkedId();
    return true;
}

void CDlgBBBildtext::ZeigeWerte(bool bAn)
{
    Q_UNUSED(bAn)
    // Showing values is no change of the user's: nothing goes to the object meanwhile.
    const bool bVorher = m_bSetzeWerte;
    m_bSetzeWerte = true;
    m_pRandBreite->setValue(m_nRandBreite);
    // setPlainText resets the cursor and the undo history, so it is left out when the text is
    // already the same.
    if (m_pText->toPlainText() != m_strText)
        m_pText->setPlainText(m_strText);
    m_pAnpassen->setChecked(m_bAnpassen);
    m_pBildDatei->setText(m_strBildDatei);
    m_pAspekt->setChecked(m_bAspekt);
    // An alignment outside 0 to 2, from the profile for instance, has no button. The choice shown
    // then stays as it was.
    if (QAbstractButton* p = m_pAusrichtung->button(m_nAlignment))
        p->setChecked(true);
    m_regler.SetPos(m_nTransparenz);
    m_pProbeSchrift->SetBrush(m_brushSchrift);
    m_pProbeBk->SetBrush(m_brushBk);
    m_pProbeRand->SetBrush(m_brushRand);
    m_bSetzeWerte = bVorher;
}

// Passes one changed setting to the selected object; nID says which control changed. UpdateData
// still reads all fields, so an invalid transparency also stops a change made elsewhere.
void CDlgBBBildtext::WertAnObjekt(int nID)
{
    if (!m_bGestartet || m_bSetzeWerte || !UpdateData(true))
        return;
    const QString sel; // the selected object
    switch (nID) {
    case Res::IDC_BT_RANDBREITE:
        m_pBildCtrl->SetRandBreite(sel, m_nRandBreite);
        break;
    case Res::IDC_BT_TEXT:
        m_pBildCtrl->SetText(sel, m_strText);
        break;
    case Res::IDC_BT_ANPASSEN:
        m_pBildCtrl->SetFitMode(sel, m_bAnpassen ? 1 : 0);
        break;
    case Res::IDC_BT_BILDDATEI:
        m_pBildCtrl->SetBildDatei(sel, m_strBildDatei);
        break;
    case Res::IDC_BT_ASPEKT:
        m_pBildCtrl->SetSeitenverhaeltnis(sel, m_bAspekt ? 1 : 0);
        break;
    case Res::IDC_BT_TRANSPARENZ_EDIT:
        // Brings the slider to the number typed into the edit. When the slider itself was moved,
        // it is there already.
        m_regler.SetPos(m_nTransparenz);
        m_pBildCtrl->SetTransparenz(sel, m_nTransparenz);
        break;
    default:
        break;
    }
}

// ---- selection ----------------------------------------------------------------------------------

void CDlgBBBildtext::OnBildCtrlMsg(int wParam, CRectItem* pObjekt)
{
    switch (wParam) {
    case 1:
        ZeigeAuswahl(pObjekt);
        break;
    case 3:
        OnKontextMenue();
        break;
    case 4:
        if (pObjekt)
            ZeileEinfuegen(pObjekt->m_strName, false);
        break;
    default:
        break;
    }
}

// Shows the selected object, or none, in list and fields and enables the controls to match. The
// object needs its row in the list beforehand: without one the fields keep their old values and
// the settings are disabled, as if nothing were selected.
void CDlgBBBildtext::ZeigeAuswahl(CRectItem* pObjekt)
{
    bool bAn = false;
    if (pObjekt) {
        const int nZeile = ZeileVon(pObjekt->m_strName);
        if (nZeile > 0) {
            m_pObjekte->setCurrentIndex(nZeile);
            const QString& n = pObjekt->m_strName;
            // The members are loaded from the object before ZeigeWerte. OnPinsel and OnSpeichern
            // later work on these members, so they must match the selected object.
            m_nRandBreite = m_pBildCtrl->GetRandBreite(n);
            m_brushBk = m_pBildCtrl->GetBrush(n, CMyBildCtrl::PINSEL_BK);
            m_brushRand = m_pBildCtrl->GetBrush(n, CMyBildCtrl::PINSEL_RAND);
            m_brushSchrift = m_pBildCtrl->GetBrush(n, CMyBildCtrl::PINSEL_TEXT);
            m_nAlignment = m_pBildCtrl->GetAlignment(n);
            m_strText = m_pBildCtrl->GetText(n);
            m_strBildDatei = m_pBildCtrl->GetBildDatei(n);
            m_bAspekt = m_pBildCtrl->GetSeitenverhaeltnis(n) != 0;
            m_bAnpassen = m_pBildCtrl->GetFitMode(n) != 0;
            m_nTransparenz = m_pBildCtrl->GetTransparenz(n);
            ZeigeWerte(true);
            bAn = true;
        }
    } else {
        m_pObjekte->setCurrentIndex(0);
    }
    for (const int nID : { Res::IDC_BT_GRUPPE_EINSTELLUNGEN, Res::IDC_BT_GRUPPE_AKTIONEN })
        CFensterPosition::EnableWindowsInRect(this, Ctrl(nID), bAn);
    // The pass above switches everything inside the two rectangles, including controls that must
    // work without a selection. Those are turned on again here, so "Neu", the list and the
    // precision frame stay usable when no object exists.
    for (const int nID : { Res::IDC_BT_NEU, Res::IDC_BT_OBJEKTE, Res::IDC_BT_GRUPPE_EINSTELLUNGEN,
             Res::IDC_BT_GRUPPE_AKTIONEN, Res::IDC_BS_PRAEZISION })
        if (QWidget* w = Ctrl(nID))
            w->setEnabled(true);
    if (QWidget* w = Ctrl(Res::IDC_BT_NEU))
        w->setFocus();
}

// A row with a name is passed to the control to select. Row 0 passes an empty name, and the fields
// are also reset here.
void CDlgBBBildtext::OnObjektGewaehlt(int nZeile)
{
    m_pBildCtrl->SelectByName(nZeile > 0 ? m_pObjekte->itemText(nZeile) : QString());
    if (nZeile <= 0)
        ZeigeAuswahl(nullptr);
}

// Exact comparison, case included, starting after the empty row. -1 means the name has no row.
int CDlgBBBildtext::ZeileVon(const QString& strName) const
{
    for (int i = 1; i < m_pObjekte->count(); ++i)
        if (m_pObjekte->itemText(i) == strName)
            return i;
    return -1;
}

void CDlgBBBildtext::ZeileEinfuegen(const QString& strName, bool bWaehlen)
{
    // Sorted as the list box sorts: without regard to case; the empty row stays first.
    int i = 1;
    // Equal names go behind the existing ones. With "Alpha" and "beta" in rows 1 and 2, "Beta"
    // moves past both and lands in row 3.
    while (i < m_pObjekte->count()
        && QString::compare(m_pObjekte->itemText(i), strName, Qt::CaseInsensitive) <= 0)
        ++i;
    m_pObjekte->insertItem(i, strName);
    if (bWaehlen)
        m_pObjekte->setCurrentIndex(i);
}

// Counts up until the control has no object of that name. If Text_1 and Text_2 are taken and the
// counter stands at 0, the result is Text_3. The counter does not go back on deletion, so a number
// is not used again until InitControls resets it.
void CDlgBBBildtext::NeuerName(QString& strName)
{
    do
        strName = u"Text_%1"_s.arg(++m_nNamenZaehler);
    while (m_pBildCtrl->NameExists(strName));
}

// ---- the commands -------------------------------------------------------------------------------

void CDlgBBBildtext::OnNeu()
{
    QString strName;
    NeuerName(strName);
    ZeileEinfuegen(strName, true);
    m_pBildCtrl->AddNew(strName);
    const Vorgaben& v = m_vorgaben;
    m_pBildCtrl->SetFont(strName, v.font);
    m_pBildCtrl->SetBrush(strName, CMyBildCtrl::PINSEL_TEXT, v.brushSchrift);
    m_pBildCtrl->SetBrush(strName, CMyBildCtrl::PINSEL_BK, v.brushBk);
    m_pBildCtrl->SetBrush(strName, CMyBildCtrl::PINSEL_RAND, v.brushRand);
    m_pBildCtrl->SetFitMode(strName, v.nAnpassen);
    m_pBildCtrl->SetRandBreite(strName, v.nRandBreite);
    m_pBildCtrl->SetText(strName, v.strText);
    m_pBildCtrl->SetAlignment(strName, v.nAlignment);
    m_pBildCtrl->SetSeitenverhaeltnis(strName, v.nAspekt);
    m_pBildCtrl->SetBildDatei(strName, v.strBildDatei);
    m_pBildCtrl->SetTransparenz(strName, v.nTransparenz);
    // Comes last, when the object carries all its defaults. Any setter added to this method
    // belongs above it.
    m_pBildCtrl->WiederholeAuswahl();
}

void CDlgBBBildtext::OnKopieren()
{
    // Checked before a name is drawn, so a call without a selection neither uses up a number nor
    // leaves a row without an object.
    if (!m_pBildCtrl->GetSelected())
        return;
    QString strName;
    NeuerName(strName);
    ZeileEinfuegen(strName, true);
    m_pBildCtrl->Duplicate(strName);
}

// Deletes the object whose row is current, after a question. It is also reached by the Delete key
// over the picture, where row 0 makes it do nothing.
void CDlgBBBildtext::OnLoeschen()
{
    const int nZeile = m_pObjekte->currentIndex();
    if (nZeile <= 0)
        return;
    // Fetched before the row goes: the control needs the name, and afterwards the index belongs to
    // another row.
    const QString strName = m_pObjekte->itemText(nZeile);
    if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_BT_LOESCHEN, { strName }) != CRueckmeldung::IDYES)
        return;
    m_pObjekte->removeItem(nZeile);
    m_pBildCtrl->Delete(strName);
}

void CDlgBBBildtext::OnAllesLoeschen()
{
    if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_BT_ALLES_LOESCHEN) != CRueckmeldung::IDYES)
        return;
    m_pBildCtrl->DeleteAll();
    // clear also takes away the empty row, which has to be added again at index 0.
    m_pObjekte->clear();
    m_pObjekte->addItem(QString());
    ZeigeAuswahl(nullptr);
}

void CDlgBBBildtext::OnVordergrund()
{
    m_pBildCtrl->BringToFront();
}

void CDlgBBBildtext::OnHintergrund()
{
    m_pBildCtrl->SendToBack();
}

bool CDlgBBBildtext::NameErlaubt(const QString& strNeu) const
{
    // A blank name would look like the combo's empty row: that object could not be chosen again.
    return !strNeu.trimmed().isEmpty() && !m_pBildCtrl->NameExists(strNeu);
}

void CDlgBBBildtext::OnUmbenennen()
{
    const int nZeile = m_pObjekte->currentIndex();
    if (nZeile <= 0)
        return;
    CDlgChangeName dlg([this](const QString& strNeu) { return NameErlaubt(strNeu); }, this);
    dlg.m_strAlt = m_pObjekte->itemText(nZeile);
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // The list follows only when the control has really renamed the object, so the two do not
    // drift apart. Removing and inserting, rather than changing the text in place, keeps the list
    // sorted.
    if (m_pBildCtrl->Rename(dlg.m_strAlt, dlg.m_strNeu)) {
        m_pObjekte->removeItem(ZeileVon(dlg.m_strAlt));
        ZeileEinfuegen(dlg.m_strNeu, true);
    }
}

// Makes the current settings the defaults for new objects and writes them to the profile. With a
// read-only or missing profile they still apply to new objects in this dialog but are not stored.
void CDlgBBBildtext::OnSpeichern()
{
    if (!UpdateData(true))
        return;
    Vorgaben& v = m_vorgaben;
    // The font has no member or field in the dialog, so it is asked of the control.
    v.font = m_pBildCtrl->GetFont();
    v.brushBk = m_brushBk;
    v.brushRand = m_brushRand;
    v.brushSchrift = m_brushSchrift;
    v.nRandBreite = m_nRandBreite;
    v.nAlignment = m_nAlignment;
    v.strText = m_strText;
    v.strBildDatei = m_strBildDatei;
    v.nAspekt = m_bAspekt ? 1 : 0;
    v.nAnpassen = m_bAnpassen ? 1 : 0;
    v.nTransparenz = m_nTransparenz;
    PrivateProfile* pIni = CIniFile::ProgramProfile();
    if (!pIni || pIni->isReadOnly())
        return;
    CUtilUmgebung::ReadWriteLOGFONT(false, v.font, *pIni, kBtSektion, u"Font"_s);
    CPinsel::ReadWriteBRUSHDATEN(false, &v.brushBk, *pIni, kBtSektion, u"BrushBk"_s);
    CPinsel::ReadWriteBRUSHDATEN(false, &v.brushRand, *pIni, kBtSektion, u"BrushRand"_s);
    CPinsel::ReadWriteBRUSHDATEN(false, &v.brushSchrift, *pIni, kBtSektion, u"BrushSchrift"_s);
    pIni->WriteInt(kBtSektion, u"RandBreite"_s, v.nRandBreite);
    // Through btInProfil, because line breaks must not reach the profile as such. LeseVorgaben
    // turns them back.
    pIni->WriteString(kBtSektion, u"Bildtext"_s, btInProfil(v.strText));
    pIni->WriteInt(kBtSektion, u"Alignment"_s, v.nAlignment);
    pIni->WriteString(kBtSektion, u"Bilddatei"_s, v.strBildDatei);
    pIni->WriteInt(kBtSektion, u"Aspect"_s, v.nAspekt);
    pIni->WriteInt(kBtSektion, u"Anpassen"_s, v.nAnpassen);
    pIni->WriteInt(kBtSektion, u"TransparenzBild"_s, v.nTransparenz);
}

const BRUSHDATEN& CDlgBBBildtext::DialogPinsel(int nPinsel) const
{
    // Any value other than PINSEL_TEXT and PINSEL_BK means the border brush. OnPinsel and
    // eventFilter divide the cases the same way.
    return nPinsel == CMyBildCtrl::PINSEL_TEXT ? m_brushSchrift
        : nPinsel == CMyBildCtrl::PINSEL_BK    ? m_brushBk
                                               : m_brushRand;
}

void CDlgBBBildtext::OnPinsel(int nPinsel)
{
    // The dialog edits the member itself, so OnSpeichern and the next call find the new brush
    // there. The sample and the selected object still have to be told, which happens below on OK.
    BRUSHDATEN& brush = const_cast<BRUSHDATEN&>(DialogPinsel(nPinsel));
    // A function set in m_pinselDialog takes the place of the built-in brush dialog;
    // m_schriftDialog and m_menuZeigen work the same way for font and menu.
    const bool bOk = m_pinselDialog ? m_pinselDialog(this, brush) : CDlgPinsel::Bearbeiten(this, brush);
    if (!bOk)
        return;
    CMyBrushCtrl* pProbe = nPinsel == CMyBildCtrl::PINSEL_TEXT ? m_pProbeSchrift
        : nPinsel == CMyBildCtrl::PINSEL_BK                    ? m_pProbeBk
                                                               : m_pProbeRand;
    pProbe->SetBrush(brush);
    m_pBildCtrl->SetBrush(QString(), nPinsel, brush);
}

void CDlgBBBildtext::OnSchrift()
{
    const LogFont start = m_pBildCtrl->GetFont();
    // Stays empty when the user cancels, and then nothing is set.
    std::optional<LogFont> font;
    if (m_schriftDialog) {
        font = m_schriftDialog(this, start);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(
            &ok, CUtilUmgebung::LogFontToQFont(start), this, u"Schrift"_s, QFontDialog::ScalableFonts);
        if (ok) {
            LogFont lf = CUtilUmgebung::QFontToLogFont(f);
            // Colour, underline and strike-out are not offered.
            lf.lfUnderline = lf.lfStrikeOut = 0;
            font = lf;
        }
    }
    if (font)
        m_pBildCtrl->SetFont(QString(), *font);
}

void CDlgBBBildtext::OnBildDatei()
{
    const QString strPfad = FileDialogs::DlgBildOpen(m_pBildDatei->text(), this);
    if (strPfad.isEmpty())
        return;
    m_pBildDatei->setText(strPfad);
    m_strBildDatei = strPfad;
    // A changed path has already reached the object through textChanged. This call also covers
    // choosing the same path again, for which setText sends no signal.
    m_pBildCtrl->SetBildDatei(QString(), strPfad);
}

void CDlgBBBildtext::OnTextquelle()
{
    m_pHelper->ShowModeless(this);
    m_pHelper->SetBild(GetBild());
}

// Takes over a field of the picture as text. Numbers from 0 up to just below kKeinFeld name a
// field; any other value passes on what stands in the text box.
void CDlgBBBildtext::OnBildtextFeld(int nFeld)
{
    CBild* pBild = GetBild();
    if (!pBild)
        return;
    if (nFeld >= 0 && nFeld < CDlgBildtextHelper::kKeinFeld) {
        m_strText = CDlgBildtextHelper::FeldText(*pBild, nFeld);
        // With the flag set, replacing the text does not run through WertAnObjekt; the single
        // SetText at the end passes it on.
        const bool bVorher = m_bSetzeWerte;
        m_bSetzeWerte = true;
        m_pText->setPlainText(m_strText);
        m_bSetzeWerte = bVorher;
    } else {
        m_strText = m_pText->toPlainText();
    }
    m_pBildCtrl->SetText(QString(), m_strText);
}

// ---- context menu -------------------------------------------------------------------------------

const std::vector<CDlgBBBildtext::MenuZeile>& CDlgBBBildtext::KontextMenue()
{
    static const std::vector<MenuZeile> zeilen = {
        { Res::IDC_BT_NEU, u"Neu" },
        { Res::IDC_BT_KOPIEREN, u"Kopieren" },
        { Res::IDC_BT_LOESCHEN, u"Löschen" },
        { Res::ID_BT_ALLES_LOESCHEN, u"Alles löschen" },
        { 0, nullptr },
        { Res::ID_BT_VORDERGRUND, u"In den Vordergrund" },
        { Res::ID_BT_HINTERGRUND, u"In den Hintergrund" },
        { 0, nullptr },
        { Res::ID_BT_DATEI_SCHREIBEN, u"Schreiben in Datei..." },
        { Res::ID_BT_DATEI_LESEN, u"Lesen aus Datei..." },
    };
    return zeilen;
}

// Decides whether a menu row can be used. Changing the stacking order needs a selection and at
// least two objects; "alles löschen" and writing to a file need one object, selected or not.
// Commands not listed are allowed.
bool CDlgBBBildtext::MenuAn(int nID) const
{
    const bool bAuswahl = m_pBildCtrl->GetSelected() != nullptr;
    const int nAnzahl = m_pBildCtrl->GetCount();
    switch (nID) {
    case Res::IDC_BT_KOPIEREN:
    case Res::IDC_BT_LOESCHEN:
        return bAuswahl;
    case Res::ID_BT_ALLES_LOESCHEN:
    case Res::ID_BT_DATEI_SCHREIBEN:
        return nAnzahl > 0;
    case Res::ID_BT_VORDERGRUND:
    case Res::ID_BT_HINTERGRUND:
        return bAuswahl && nAnzahl >= 2;
    default:
        return true;
    }
}

void CDlgBBBildtext::OnKontextMenue()
{
    QMenu menu(this);
    for (const MenuZeile& z : KontextMenue()) {
        if (z.nID == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(QString::fromUtf16(z.text));
        a->setData(z.nID);
        a->setObjectName(u"ctl_%1"_s.arg(z.nID));
        a->setEnabled(MenuAn(z.nID));
    }
    // Each row under the pointer shows its status text. The line is cleared once the menu is
    // closed, whether or not something was chosen.
    connect(&menu, &QMenu::hovered, this,
        [this](QAction* a) { m_pStatus->setText(btStatusText(a->data().toInt())); });
    const QPoint pos = QCursor::pos();
    int nID = 0;
    if (m_menuZeigen) {
        nID = m_menuZeigen(menu, pos);
    } else if (QAction* a = menu.exec(pos)) {
        nID = a->data().toInt();
    }
    m_pStatus->clear();
    // Checked again before running, since m_menuZeigen may return an ID whose row is disabled. 0
    // means the menu was closed without a choice.
    if (nID != 0 && MenuAn(nID))
        OnBefehl(nID);
}

void CDlgBBBildtext::OnBefehl(int nID)
{
    switch (nID) {
    case Res::IDC_BT_NEU:
        OnNeu();
        break;
    case Res::IDC_BT_KOPIEREN:
        OnKopieren();
        break;
    case Res::IDC_BT_LOESCHEN:
        OnLoeschen();
        break;
    case Res::ID_BT_ALLES_LOESCHEN:
        OnAllesLoeschen();
        break;
    case Res::ID_BT_VORDERGRUND:
        OnVordergrund();
        break;
    case Res::ID_BT_HINTERGRUND:
        OnHintergrund();
        break;
    case Res::ID_BT_DATEI_SCHREIBEN:
        m_pBildCtrl->WriteFile();
        break;
    case Res::ID_BT_DATEI_LESEN:
        m_pBildCtrl->ReadFile();
        break;
    default:
        break;
    }
}

QString CDlgBBBildtext::StatusText() const
{
    return m_pStatus->text();
}

// ---- zoom ---------------------------------------------------------------------------------------

void CDlgBBBildtext::SetzeZoom(int nMode, double dFaktor)
{
    const double x = m_pBildCtrl->SetZoom(nMode, dFaktor);
    if (nMode == 1)
        SetzeZoomGanz(x);
    ZoomAnzeigen();
}

// Turns a factor into n : 1 or 1 : n with n from 1 to 9, cutting off decimals. 2.7 becomes 2 : 1,
// 0.4 becomes 1 : 2 because 1 / 0.4 is 2.5, and 0.05 is limited to 1 : 9.
void CDlgBBBildtext::SetzeZoomGanz(double x)
{
    // Catches zero and tiny factors before the division 1 / x.
    if (x <= 0.00001) {
        m_nZoomN = 1;
        m_nZoomD = 9;
    } else if (x > 1) {
        m_nZoomN = std::min(9, int(x));
        m_nZoomD = 1;
    } else {
        m_nZoomN = 1;
        m_nZoomD = std::min(9, int(1 / x));
    }
}

// One step along 1:9 ... 1:2, 1:1, 2:1 ... 9:1. One side of the ratio is 1 at any time, so first
// the denominator goes down and then the numerator goes up. At 9:1 the step is cut back to 9.
void CDlgBBBildtext::OnZoomGross()
{
    if (m_nZoomD > 1)
        --m_nZoomD;
    else
        ++m_nZoomN;
    m_nZoomN = std::min(m_nZoomN, 9);
    SetzeZoom(2, double(m_nZoomN) / m_nZoomD);
}

// The reverse of OnZoomGross: from 3:1 over 2:1 and 1:1 to 1:2, ending at 1:9.
void CDlgBBBildtext::OnZoomKlein()
{
    if (m_nZoomN > 1)
        --m_nZoomN;
    else
        ++m_nZoomD;
    m_nZoomD = std::min(m_nZoomD, 9);
    SetzeZoom(2, double(m_nZoomN) / m_nZoomD);
}

void CDlgBBBildtext::OnZoom11()
{
    m_nZoomN = m_nZoomD = 1;
    SetzeZoom(2, 1.0);
}

void CDlgBBBildtext::OnZoomGanz()
{
    SetzeZoom(1, 0.0);
}

QString CDlgBBBildtext::ZoomText() const
{
    return m_pZoomText->text();
}

void CDlgBBBildtext::ZoomAnzeigen()
{
    // When fitted, the true factor is shown with six decimals, for example 0.437500, because the
    // ratio is only an approximation then. Otherwise the ratio is exact and appears as "1 : 2".
    if (m_pBildCtrl->ZoomModus() == 1)
        m_pZoomText->setText(QString::asprintf("%f", m_pBildCtrl->ZoomFaktor()));
    else
        m_pZoomText->setText(u"%1 : %2"_s.arg(m_nZoomN).arg(m_nZoomD));
    // Zoom in is off only at 9 : 1, zoom out only at 1 : 9. A fitted picture is judged by its
    // approximate ratio.
    m_pZoomIn->setEnabled(m_nZoomN < 9 || m_nZoomD != 1);
    m_pZoomOut->setEnabled(m_nZoomD < 9 || m_nZoomN != 1);
}

void CDlgBBBildtext::resizeEvent(QResizeEvent* event)
{
    // Painting is held back while the controls move, so the window is redrawn once at the end and
    // not in between.
    setUpdatesEnabled(false);
    CBasisBildbearbeitung::resizeEvent(event);
    // The check covers a resize before the picture control exists. The fit factor can depend on
    // the control's size, so the zoom text is set again after the layout.
    if (m_pBildCtrl) {
        m_pBildCtrl->UpdateLayout();
        ZoomAnzeigen();
    }
    setUpdatesEnabled(true);
}

// ---- keys ---------------------------------------------------------------------------------------

bool CDlgBBBildtext::MausUeberBild() const
{
    return m_pBildCtrl->isVisible()
        && m_pBildCtrl->rect().contains(m_pBildCtrl->mapFromGlobal(QCursor::pos()));
}

// Handles a key meant for the picture and returns true if it was used. Arrows move the selected
// object by one step; with Shift they change its width or height instead. Without a selection an
// arrow is not used and goes on to the control with the focus.
bool CDlgBBBildtext::Taste(int nTaste, Qt::KeyboardModifiers mod)
{
    const bool bShift = mod & Qt::ShiftModifier;
    int dx = 0, dy = 0;
    switch (nTaste) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Insert:
        OnNeu();
        return true;
    case Qt::Key_Delete:
        OnLoeschen();
        return true;
    default:
        return false;
    }
    if (!m_pBildCtrl->GetSelected())
        return false;
    if (bShift)
        m_pBildCtrl->MoveResize(QString(), 0, 0, dx, dy);
    else
        m_pBildCtrl->MoveResize(QString(), dx, dy, 0, 0);
    return true;
}

bool CDlgBBBildtext::eventFilter(QObject* watched, QEvent* event)
{
    // Keys count for the picture while the mouse is over it; elsewhere the arrows and Delete keep
    // their usual meaning in the text fields. The window test leaves out keys typed into other
    // windows, which the application-wide filter sees as well.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this && isVisible() && MausUeberBild()) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (Taste(k->key(), k->modifiers()))
            return true;
    }
    // A click on a brush sample opens the brush dialog. Samples disabled for lack of a selection
    // are passed over.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_pProbeSchrift || watched == m_pProbeBk || watched == m_pProbeRand)
        && static_cast<QWidget*>(watched)->isEnabled()) {
        OnPinsel(watched == m_pProbeSchrift ? CMyBildCtrl::PINSEL_TEXT
                : watched == m_pProbeBk     ? CMyBildCtrl::PINSEL_BK
                                            : CMyBildCtrl::PINSEL_RAND);
        // The event ends here. The samples carry this filter themselves in addition to the one on
        // the application, and without the true the dialog could open a second time.
        return true;
    }
    return CBasisBildbearbeitung::eventFilter(watched, event);
}

// ---- navigation and the copy --------------------------------------------------------------------

void CDlgBBBildtext::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    if (m_pHelper->isVisible())
        m_pHelper->SetBild(GetBild());
    {
        CMyWaitCursor warten;
        const QImage quelle = QuellBild();
        // Null tells the control that there is no picture, as in InitControls.
        m_pBildCtrl->SetBild(quelle.isNull() ? nullptr : &quelle);
        ZoomAnzeigen();
    }
    // An open preview window would still show the previous picture. bildfensterOffen need not be
    // set, so it is tested before the call. The block above has already ended the wait cursor.
    if (Dienste().bildfensterOffen && Dienste().bildfensterOffen())
        OnVorschau();
}

// Renders picture and objects into m_kopie. An invalid entry in the fields ends it before the base
// is called, and the previous copy stays.
void CDlgBBBildtext::BerechneKopie()
{
    if (!UpdateData(true))
        return;
    CBasisBildbearbeitung::BerechneKopie();
    CMyWaitCursor warten;
    // The base runs first and the rendered image then replaces its result. If nothing could be
    // rendered, what the base left in m_kopie remains.
    QImage bild = m_pBildCtrl->RenderItems();
    if (bild.isNull())
        return;
    GdiBitmap kopie;
    kopie.image = std::move(bild);
    m_kopie = std::move(kopie);
}

const GdiBitmap* CDlgBBBildtext::GetBitmapKopie() const
{
    // Rendered anew each time, so export, preview and import show the objects as they are now.
    const_cast<CDlgBBBildtext*>(this)->BerechneKopie();
    return CBasisBildbearbeitung::GetBitmapKopie();
}
