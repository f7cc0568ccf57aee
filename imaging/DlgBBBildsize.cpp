/*
 * Runs the dialog in which the user turns and mirrors a 32-bit copy of the source picture, marks a
 * section in it and sets an output size. The section and the output are held as numbers in picture
 * pixels; UpdateData(false) writes them to the fields, and UpdateData(true) takes typed text back
 * or returns false, on which nearly all callers stop. BerechneArbeitsbild makes the copy,
 * ZeigeArbeitsbild scales its display, and SetzeAusschnitt and LeseAusschnitt convert between the
 * numbers and the tracker rectangle. The output mode decides which numbers follow an edit.
 * GetBitmapKopie computes the output when it is asked for.
 */
#include "imaging/DlgBBBildsize.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/util/UtilDatum.h"
#include "imaging/BBSymbole.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyTrackerCtrl.h"
#include "platform/values/MulDiv.h"
#include "resources/StringTable.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;
using R = CBildsizeRechnung;

namespace {

const ColorRef kKey = ColorRef::fromRgb(255, 0, 255);
/// The tip of control `nID`: the text after the first "\n" of its string, every "\r" followed by
/// "\n"; empty when the string table has none.
QString tipText(int nID)
{
    const QString s = StringTable::load(nID);
    const qsizetype n = s.indexOf(u'\n');
    // A string without "\n" has no tip part, and BaueControls then sets no tool tip on the
    // control.
    if (n < 0)
        return QString();
    QString tip = s.mid(n + 1);
    tip.replace(u"\r"_s, u"\r\n"_s);
    return tip;
}

/// A tip at most 300 pixels wide: longer texts wrap in a rich-text paragraph of that width.
QString tipRichText(const QString& text, const QFontMetrics& fm)
{
    if (text.isEmpty())
        return text;
    QString zeilen = text;
    zeilen.replace(u"\r\n"_s, u"\n"_s);
    int nBreite = 0;
    for (const QString& z : zeilen.split(u'\n'))
        nBreite = std::max(nBreite, fm.horizontalAdvance(z));
    // The widest single line counts, not the whole text, because a tip of several lines is as wide
    // as its longest one. A line of exactly 300 pixels still stays plain.
    if (nBreite <= 300)
        return zeilen;
    // Escaping comes before the line breaks are turned into tags; the other way round the inserted
    // tags would be escaped too and show up as text.
    return u"<table width=\"300\"><tr><td>%1</td></tr></table>"_s.arg(
        zeilen.toHtmlEscaped().replace(u"\n"_s, u"<br>"_s));
}

// Layout rules: left, top, right, bottom in percent of the size change.
constexpr RESIZE_EINTRAG kRegeln[] = {
    { Res::IDC_BS_GRUPPE_RECHTS, 1, 100, 0, 100, 0 },
    { Res::IDC_BS_GRUPPE_UNTEN, 1, 0, 100, 0, 100 },
    { Res::IDC_BS_VSCROLL, 0, 100, 0, 100, 100 },
    { Res::IDC_BS_HSCROLL, 0, 0, 100, 100, 100 },
    { Res::IDC_BS_HINWEIS, 0, 0, 100, 0, 100 },
    { Res::IDC_BS_LINKS_OBEN, 0, 100, 100, 100, 100 },
    { Res::IDC_BS_RECHTS_UNTEN, 0, 100, 100, 100, 100 },
    { Res::IDC_BS_ZOOM_GANZ, 0, 100, 100, 100, 100 },
    { Res::IDC_BB_ZOOM_IN, 0, 100, 100, 100, 100 },
    { Res::IDC_BB_ZOOM_OUT, 0, 100, 100, 100, 100 },
    { Res::IDC_BS_ZOOM_11, 0, 100, 100, 100, 100 },
    { Res::IDC_BB_ZOOM_TEXT, 0, 100, 100, 100, 100 },
    { Res::IDC_BS_TRACKER, 0, 0, 0, 100, 100 },
    { 0, 0, 0, 0, 0, 0 },
};

// UpdateData(true) reads the section fields in this order, and the handlers are connected from the
// same list.
constexpr int kSectionEdits[] = { Res::IDC_BS_X, Res::IDC_BS_Y, Res::IDC_BS_BREITE, Res::IDC_BS_HOEHE };

} // namespace

// Only the widgets are built here. Lists, start values and the picture follow in OnInitDialog,
// which finds the widgets by the names they get now.
CDlgBBBildsize::CDlgBBBildsize(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_BILDSIZE, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Bildgröße / Bildausschnitt"_s);
    BaueControls();
}

CDlgBBBildsize::~CDlgBBBildsize()
{
    // The control borrows the working picture, which the base drops after this body.
    if (m_pTracker)
        m_pTracker->SetBitmap(nullptr, 0, 0);
}

// Finds a control by its object name "ctl_" plus the ID. An ID without such a control gives null,
// and callers here mostly use the result untested, so a control reached this way must carry its
// name before the first call.
QWidget* CDlgBBBildsize::Ctrl(int nID) const
{
    return findChild<QWidget*>(u"ctl_%1"_s.arg(nID));
}

// Like Ctrl, but also null when the control of that name is not a line edit.
QLineEdit* CDlgBBBildsize::Edit(int nID) const
{
    return findChild<QLineEdit*>(u"ctl_%1"_s.arg(nID));
}

// Places the widgets at fixed positions for a dialog of 1040 x 760 and connects them last, since
// Edit and findChild can only find what already exists and is named. Plain captions get no name,
// because nothing looks them up later.
void CDlgBBBildsize::BaueControls()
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
    const auto edit = [this, &name](int nID, const QRect& r) {
        auto* p = new QLineEdit(this);
        name(p, nID);
        p->setGeometry(r);
        return p;
    };
    const auto box = [this](const QString& titel, const QRect& r) {
        auto* p = new QGroupBox(titel, this);
        p->setGeometry(r);
        return p;
    };

    // The invisible frames of the two groups go first, under everything they hold.
    for (const auto& [nID, r] : { std::pair { Res::IDC_BS_GRUPPE_RECHTS, QRect(664, 6, 370, 748) },
             std::pair { Res::IDC_BS_GRUPPE_UNTEN, QRect(8, 536, 650, 134) } }) {
        auto* p = new QWidget(this);
        name(p, nID);
        p->setGeometry(r);
        // The frames lie in the dialog like any other widget and would take the mouse events on
        // their empty areas; with this attribute those go to what lies beneath.
        p->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The tracker control with its scroll bars, and the zoom row under its bottom-right corner.
    m_pTracker = new CMyTrackerCtrl(this);
    name(m_pTracker, Res::IDC_BS_TRACKER);
    m_pTracker->setGeometry(12, 12, 620, 470);
    // Must follow setGeometry, because OnInitDialog copies this home rectangle to m_rectTracker,
    // the area to which the picture is fitted.
    m_pTracker->UpdateHomeRect();
    m_pVScroll = new QScrollBar(Qt::Vertical, this);
    name(m_pVScroll, Res::IDC_BS_VSCROLL);
    m_pVScroll->setGeometry(636, 12, 17, 470);
    m_pHScroll = new QScrollBar(Qt::Horizontal, this);
    name(m_pHScroll, Res::IDC_BS_HSCROLL);
    m_pHScroll->setGeometry(12, 486, 620, 17);
    const struct
    {
        int nID, x;
    } zoomKnoepfe[] = { { Res::IDC_BS_LINKS_OBEN, 390 }, { Res::IDC_BS_RECHTS_UNTEN, 420 },
        { Res::IDC_BS_ZOOM_GANZ, 458 }, { Res::IDC_BS_ZOOM_11, 488 }, { Res::IDC_BB_ZOOM_OUT, 518 },
        { Res::IDC_BB_ZOOM_IN, 548 } };
    for (const auto& k : zoomKnoepfe) {
        auto* p = new CBildButton(this);
        name(p, k.nID);
        p->setGeometry(k.x, 508, 26, 26);
        // An auto-default button in a QDialog can be pressed by Enter, so a user who confirms a
        // number in a field would set off a zoom step as well.
        p->setAutoDefault(false);
    }
    auto* pZoomText = label(QString(), QRect(578, 508, 76, 26));
    name(pZoomText, Res::IDC_BB_ZOOM_TEXT);

    // The section and the source's size under the picture, with the navigation.
    box(u"Ausschnitt"_s, QRect(12, 538, 420, 90));
    const struct
    {
        const char16_t* text;
        int nID;
        QRect rText, rEdit;
    } ausschnitt[] = { { u"X", Res::IDC_BS_X, QRect(22, 562, 44, 24), QRect(66, 562, 80, 24) },
        { u"Y", Res::IDC_BS_Y, QRect(156, 562, 44, 24), QRect(200, 562, 80, 24) },
        { u"Breite", Res::IDC_BS_BREITE, QRect(22, 594, 44, 24), QRect(66, 594, 80, 24) },
        { u"Höhe", Res::IDC_BS_HOEHE, QRect(156, 594, 44, 24), QRect(200, 594, 80, 24) } };
    for (const auto& a : ausschnitt) {
        label(QString::fromUtf16(a.text), a.rText);
        edit(a.nID, a.rEdit);
    }
    m_pPraezision = new QCheckBox(u"Präzisionsrahmen"_s, this);
    name(m_pPraezision, Res::IDC_BS_PRAEZISION);
    m_pPraezision->setGeometry(292, 562, 136, 24);
    box(u"Originalbild"_s, QRect(440, 538, 212, 90));
    label(u"Breite"_s, QRect(450, 562, 50, 24));
    edit(Res::IDC_BS_ORIGINAL_BREITE, QRect(502, 562, 86, 24))->setReadOnly(true);
    label(u"Höhe"_s, QRect(450, 594, 50, 24));
    edit(Res::IDC_BS_ORIGINAL_HOEHE, QRect(502, 594, 86, 24))->setReadOnly(true);
    const struct
    {
        int nID;
        const char16_t* text;
    } navigation[] = { { Res::IDC_BB_ERSTES, u"|<" }, { Res::IDC_BB_VORHERIGES, u"<" },
        { Res::IDC_BB_NAECHSTES, u">" }, { Res::IDC_BB_LETZTES, u">|" } };
    int x = 12;
    for (const auto& n : navigation) {
        Knopf(n.nID, QString::fromUtf16(n.text), QRect(x, 638, 36, 26));
        // Buttons 36 wide with gaps of 4: they start at x = 12, 52, 92 and 132.
        x += 40;
    }
    auto* pHinweis = new CMyStaticTitel(
        u"Ausschnitt wählen: mit der linken Maustaste einen Rahmen im Bild aufziehen. Den Rahmen innen "
        u"fassen und verschieben, an den Griffen seine Größe ändern; mit gedrückter Umschalttaste "
        u"rollt beim Verschieben das Bild mit. Die Zahlen links zeigen den Ausschnitt in Bildpunkten."_s,
        this);
    name(pHinweis, Res::IDC_BS_HINWEIS);
    pHinweis->setGeometry(12, 676, 640, 76);

    // Turning and mirroring.
    box(u"Drehen und Spiegeln"_s, QRect(668, 6, 362, 178));
    m_pDrehung = new QComboBox(this);
    name(m_pDrehung, Res::IDC_BS_DREHUNG);
    m_pDrehung->setGeometry(678, 28, 200, 24);
    Knopf(Res::IDC_BS_AUSFUEHREN, u"Ausführen"_s, QRect(888, 28, 132, 26));
    label(u"Winkel (Grad)"_s, QRect(678, 62, 92, 24));
    edit(Res::IDC_BS_WINKEL, QRect(772, 62, 64, 24));
    Knopf(Res::IDC_BS_DREHWINKEL, u"..."_s, QRect(840, 62, 30, 24));
    label(u">0 im Uhrzeigersinn"_s, QRect(878, 56, 150, 16));
    label(u"<0 gegen Uhrzeigersinn"_s, QRect(878, 72, 150, 16));
    label(u"Beispiel: -3.5"_s, QRect(878, 88, 150, 16));
    m_pSpiegelX = new QCheckBox(u"Spiegeln um X-Achse"_s, this);
    name(m_pSpiegelX, Res::IDC_BS_SPIEGEL_X);
    m_pSpiegelX->setGeometry(678, 114, 172, 24);
    m_pSpiegelY = new QCheckBox(u"Spiegeln um Y-Achse"_s, this);
    name(m_pSpiegelY, Res::IDC_BS_SPIEGEL_Y);
    m_pSpiegelY->setGeometry(852, 114, 172, 24);
    m_pAnpassen = new QCheckBox(u"Ausschnitt anpassen"_s, this);
    name(m_pAnpassen, Res::IDC_BS_ANPASSEN);
    m_pAnpassen->setGeometry(678, 146, 220, 24);

    // The output.
    box(u"Ausgabe"_s, QRect(668, 190, 362, 234));
    m_pAusgabeListe = new QComboBox(this);
    name(m_pAusgabeListe, Res::IDC_BS_AUSGABE_LISTE);
    m_pAusgabeListe->setGeometry(678, 212, 342, 24);
    label(u"Breite"_s, QRect(678, 244, 50, 24));
    edit(Res::IDC_BS_AUSGABE_BREITE, QRect(730, 244, 72, 24));
    label(u"Höhe"_s, QRect(810, 244, 40, 24));
    edit(Res::IDC_BS_AUSGABE_HOEHE, QRect(852, 244, 72, 24));
    Knopf(Res::IDC_BS_EINS, u"1.0"_s, QRect(934, 244, 44, 24));
    auto* pSlider = new QSlider(Qt::Horizontal, this);
    name(pSlider, Res::IDC_BS_REGLER);
    pSlider->setGeometry(678, 276, 300, 24);
    label(u"Faktor Breite"_s, QRect(678, 306, 90, 22));
    name(label(QString(), QRect(770, 306, 64, 22)), Res::IDC_BS_FAKTOR_X);
    label(u"Höhe"_s, QRect(846, 306, 40, 22));
    name(label(QString(), QRect(888, 306, 64, 22)), Res::IDC_BS_FAKTOR_Y);
    label(u"Bildpunkte"_s, QRect(678, 334, 90, 22));
    name(label(QString(), QRect(770, 334, 180, 22)), Res::IDC_BS_PIXEL);
    label(u"Änderungsmethode"_s, QRect(678, 364, 124, 24));
    m_pMethode = new QComboBox(this);
    name(m_pMethode, Res::IDC_BS_METHODE);
    m_pMethode->setGeometry(804, 364, 216, 24);

    auto* pPapier = new CMyStaticTitel(
        u"Optimale Größen für Papierbilder bei 300 dpi:\n13 x 9 cm: 1521 x 1053\n15 x 10 cm: 1815 x 1210\n"
        u"18 x 13 cm: 2178 x 1573\n30 x 20 cm: 3630 x 2420"_s,
        this);
    name(pPapier, Res::IDC_BS_PAPIER);
    pPapier->setGeometry(668, 430, 362, 110);

    // The base's buttons: what leaves the dialog is the output.
    Knopf(Res::IDC_BB_VORSCHAU, u"Vorschau"_s, QRect(668, 550, 176, 26));
    Knopf(Res::IDC_BB_EXPORT, u"Exportieren ..."_s, QRect(852, 550, 176, 26));
    Knopf(Res::IDC_BB_IMPORT, u"Import in Datenbank"_s, QRect(668, 582, 176, 26));
    auto* pQualitaet = new CMyQualityButton(this);
    name(pQualitaet, Res::IDC_BB_QUALITAET);
    pQualitaet->setGeometry(852, 582, 176, 26);
    pQualitaet->setAutoDefault(false);
    Knopf(2, u"Abbrechen"_s, QRect(852, 722, 176, 26));

    // Tips where the string table has a text for the control.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bool ok = false;
        // The prefix "ctl_" has four characters, so the rest is the ID. Widgets without a name
        // give no number and are skipped, as are names with another prefix.
        const int nID = w->objectName().mid(4).toInt(&ok);
        if (!ok || !w->objectName().startsWith(u"ctl_"_s))
            continue;
        if (const QString tip = tipText(nID); !tip.isEmpty())
            w->setToolTip(tipRichText(tip, w->fontMetrics()));
    }

    // What the controls do.
    const auto knopf = [this](int nID, void (CDlgBBBildsize::*handler)()) {
        // An ID without a push button is passed over, so its handler stays unconnected rather than
        // failing here.
        if (auto* p = findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)))
            connect(p, &QPushButton::clicked, this, handler);
    };
    knopf(Res::IDC_BS_AUSFUEHREN, &CDlgBBBildsize::OnAusfuehren);
    knopf(Res::IDC_BS_EINS, &CDlgBBBildsize::OnEinsZuEins);
    knopf(Res::IDC_BB_ZOOM_IN, &CDlgBBBildsize::OnZoomGross);
    knopf(Res::IDC_BB_ZOOM_OUT, &CDlgBBBildsize::OnZoomKlein);
    knopf(Res::IDC_BS_ZOOM_11, &CDlgBBBildsize::OnZoom11);
    knopf(Res::IDC_BS_ZOOM_GANZ, &CDlgBBBildsize::OnZoomGanz);
    knopf(Res::IDC_BS_LINKS_OBEN, &CDlgBBBildsize::OnLinksOben);
    knopf(Res::IDC_BS_RECHTS_UNTEN, &CDlgBBBildsize::OnRechtsUnten);
    knopf(Res::IDC_BS_DREHWINKEL, &CDlgBBBildsize::OnDrehwinkel);
    // QCheckBox::clicked and QComboBox::activated report choices of the user and not setChecked or
    // setCurrentIndex. OnInitDialog can therefore fill and set these controls without running the
    // handlers. Choosing the current row again does run its handler and applies the row anew.
    connect(m_pPraezision, &QCheckBox::clicked, this, &CDlgBBBildsize::OnPraezision);
    connect(m_pAusgabeListe, &QComboBox::activated, this, &CDlgBBBildsize::OnAusgabeZeile);
    connect(m_pDrehung, &QComboBox::activated, this, &CDlgBBBildsize::OnDrehung);
    for (const int nID : kSectionEdits)
        connect(Edit(nID), &QLineEdit::editingFinished, this, [this, nID] {
            // The message box of a refusal takes the focus from the field, which finishes the edit
            // a second time. The flag keeps that second signal from starting another check.
            if (!m_bBeschaeftigt)
                OnAusschnittEdit(nID);
        });
    for (const int nID : { Res::IDC_BS_AUSGABE_BREITE, Res::IDC_BS_AUSGABE_HOEHE })
        connect(Edit(nID), &QLineEdit::editingFinished, this, [this, nID] {
            if (!m_bBeschaeftigt)
                OnAusgabeEdit(nID);
        });
    connect(Edit(Res::IDC_BS_WINKEL), &QLineEdit::editingFinished, this, [this] {
        if (!m_bBeschaeftigt)
            PruefeWinkel();
    });
    connect(m_pTracker, &CMyTrackerCtrl::MsgTrackerCtrl, this, &CDlgBBBildsize::OnTrackerMsg);
    // The lambda adds the bar to the value, so that OnScroll can serve both directions and tell
    // them apart.
    connect(m_pHScroll, &QScrollBar::valueChanged, this, [this](int v) { OnScroll(m_pHScroll, v); });
    connect(m_pVScroll, &QScrollBar::valueChanged, this, [this](int v) { OnScroll(m_pVScroll, v); });
    connect(&m_regler, &CRegler::ReglerMsg, this, [this](CRegler*) { OnReglerPos(m_regler.GetPos()); });

    // The right group ends at 664 + 370 = 1034 and 6 + 748 = 754, which leaves a margin of 6
    // pixels on both sides.
    resize(1040, 760);
}

// ---- start and end -----------------------------------------------------------------------------

void CDlgBBBildsize::OnInitDialog()
{
    // 1. The base: no vector pictures here (message 363).
    m_bVektorErlaubt = false;
    // While this is false, resizeEvent leaves the display alone and OnDestroy writes no settings.
    m_bGestartet = false;
    CBasisBildbearbeitung::OnInitDialog();
    // 2.
    m_bImportErlaubt = Ctrl(Res::IDC_BB_IMPORT)->isEnabled();
    // The states the base has set are kept before UpdateButtons changes them for the first time.
    // UpdateButtons later enables preview and import only where these two allow it.
    m_bVorschauErlaubt = Ctrl(Res::IDC_BB_VORSCHAU)->isEnabled();
    // The whole area the control may fill. The control itself shrinks to a smaller display, so
    // fitting has to use this rectangle and not the control's current size.
    m_rectTracker = m_pTracker->m_rectHome.toQRect();
    // 3.
    m_ausgabe.reset();
    m_anzeige = QSize();
    m_bZoomGanz = true;
    m_dZoomGanz = 0.0;
    // The fixed zoom as a fraction, numerator to denominator. The zoom steps keep at least one of
    // the two at 1, as in 3 : 1 or 1 : 3.
    m_nZaehler = m_nNenner = 1;
    m_pPraezision->setChecked(false);
    m_nAusgabeModus = 0;
    m_nVerhBreite = m_nVerhHoehe = 0;
    m_nX = m_nY = m_nBreite = m_nHoehe = 0;
    m_nAusBreite = m_nAusHoehe = 0;
    m_dFaktorX = m_dFaktorY = 0.0;
    // 4. The output row and the interpolation of the last run.
    int nSize = CIniFile::GetProgramInt(SettingsKeys::BildSize::Size);
    // A stored row outside the table, such as one from a longer list, falls back to the first row.
    // The same is done for the method below.
    if (nSize < 0 || nSize >= int(R::AusgabeTabelle().size()))
        nSize = 0;
    int nMode = CIniFile::GetProgramInt(SettingsKeys::BildSize::Mode);
    if (nMode < 0 || nMode >= int(CUtilBitmap::InterpolationEntries().size()))
        nMode = 0;
    // Leaving here keeps m_bGestartet false, so OnDestroy does not overwrite the stored rows with
    // the index of lists that were not filled yet.
    if (m_bAbbruch)
        return;
    // 5. The tracker control.
    m_pTracker->SetScrollBars(m_pVScroll, m_pHScroll);
    StilSetzen();
    m_pTracker->SetRatio(0, 0);
    m_pTracker->SetTrackerRect(CRect());
    // 6. The factor slider without a field, the bitmap buttons.
    if (!m_regler.Slider())
        m_regler.SubclassDlgItems(this, Res::IDC_BS_REGLER, 0);
    // Position 100 is factor 1. The right end gives 1 + 0.05 * 100 = 6, the left end its
    // reciprocal 1/6.
    m_regler.SetRangeAndPos(0, 200, 100, 1, 1);
    // The buttons for 1 : 1 and for the whole picture have the same image for both states, because
    // UpdateButtons does not disable them.
    const struct
    {
        int nID;
        QImage normal, aus;
    } bilder[] = {
        { Res::IDC_BB_ZOOM_IN, CBBSymbole::Bitmap(Res::IDB_BB_ZOOM_IN),
            CBBSymbole::Bitmap(Res::IDB_BB_ZOOM_IN_AUS) },
        { Res::IDC_BB_ZOOM_OUT, CBBSymbole::Bitmap(Res::IDB_BB_ZOOM_OUT),
            CBBSymbole::Bitmap(Res::IDB_BB_ZOOM_OUT_AUS) },
        { Res::IDC_BS_ZOOM_11, CBBSymbole::Bitmap(Res::IDB_BS_ZOOM_11),
            CBBSymbole::Bitmap(Res::IDB_BS_ZOOM_11) },
        { Res::IDC_BS_ZOOM_GANZ, CBBSymbole::Bitmap(Res::IDB_BS_ZOOM_GANZ),
            CBBSymbole::Bitmap(Res::IDB_BS_ZOOM_GANZ) },
        { Res::IDC_BS_LINKS_OBEN, CBBSymbole::Bitmap(Res::IDB_BS_LINKS_OBEN),
            CBBSymbole::Bitmap(Res::IDB_BS_LINKS_OBEN_AUS) },
        { Res::IDC_BS_RECHTS_UNTEN, CBBSymbole::Bitmap(Res::IDB_BS_RECHTS_UNTEN),
            CBBSymbole::Bitmap(Res::IDB_BS_RECHTS_UNTEN_AUS) },
    };
    for (const auto& b : bilder)
        if (auto* p = findChild<CBildButton*>(u"ctl_%1"_s.arg(b.nID)))
            p->SetBitmaps(b.normal, b.aus, kKey);
    // 7. The lists, the labels, the angle.
    for (int nID : { Res::IDC_BS_FAKTOR_X, Res::IDC_BS_FAKTOR_Y, Res::IDC_BS_PIXEL })
        static_cast<QLabel*>(Ctrl(nID))->clear();
    {
        // The lists send no signals while their rows are exchanged. The stored indices are set
        // after the rows are in, since an index without a row cannot be selected.
        const QSignalBlocker s1(m_pAusgabeListe), s2(m_pMethode), s3(m_pDrehung);
        m_pAusgabeListe->clear();
        for (const auto& z : R::AusgabeTabelle())
            m_pAusgabeListe->addItem(QString::fromUtf16(z.text));
        m_pMethode->clear();
        for (const auto& [nWert, text] : CUtilBitmap::InterpolationEntries())
            m_pMethode->addItem(text, nWert);
        m_pDrehung->clear();
        const struct
        {
            const char16_t* text;
            int nDaten;
        } drehungen[]
            = { { u"keine Drehung", 0 }, { u"90° im Uhrzeigersinn", 1 }, { u"180° im Uhrzeigersinn", 2 },
                  { u"270° im Uhrzeigersinn", 3 }, { u"freie Winkelwahl", R::kFreierWinkel } };
        // The item data, not the row number, is what BerechneArbeitsbild receives: 0 to 3 quarter
        // turns or kFreierWinkel.
        for (const auto& d : drehungen)
            m_pDrehung->addItem(QString::fromUtf16(d.text), d.nDaten);
        m_pAusgabeListe->setCurrentIndex(nSize);
        m_pMethode->setCurrentIndex(nMode);
        m_pDrehung->setCurrentIndex(0);
    }
    // Text and number of the angle belong together. PruefeWinkel takes m_dWinkel as current when
    // the field still shows m_strWinkel, so one must not be changed without the other.
    m_strWinkel = u"0.0"_s;
    m_dWinkel = 0.0;
    m_pSpiegelX->setChecked(false);
    m_pSpiegelY->setChecked(false);
    // Has to come before the first UpdateData(true), to which an empty field is no number: it
    // would be refused with a message box.
    UpdateData(false);
    // 8. The layout rules, from the controls as they stand now.
    InitResize(kRegeln);
    // Set before the picture is built, so that a resize from now on fits the display again.
    m_bGestartet = true;
    // 9. The working picture, unturned.
    if (BerechneArbeitsbild(0)) {
        // The mode is still 0 at this point and the picture came up without a section. This call
        // takes the mode from the stored row and with it sets the section, the output size and the
        // factors.
        OnAusgabeZeile();
        OnDrehung();
        m_pAnpassen->setChecked(false);
        UpdateButtons();
    } else {
        // Without a source there is nothing to edit, so the dialog closes itself instead of coming
        // up empty.
        EndDialog(QDialog::Rejected);
        m_bAbbruch = true;
    }
}

void CDlgBBBildsize::OnDestroy()
{
    // A dialog that stopped early in OnInitDialog has nothing worth storing.
    if (m_bGestartet) {
        // The rows the user chose; the fields need no reading for that.
        CIniFile::WriteProgramInt(SettingsKeys::BildSize::Size, m_pAusgabeListe->currentIndex());
        CIniFile::WriteProgramInt(SettingsKeys::BildSize::Mode, m_pMethode->currentIndex());
    }
    // From here on a late resize no longer touches the picture. The tracker lets go of the picture
    // before the base cleans up, because it only borrows it.
    m_bGestartet = false;
    m_drehwinkel.DestroyWindow();
    m_pTracker->SetBitmap(nullptr, 0, 0);
    m_ausgabe.reset();
    CBasisBildbearbeitung::OnDestroy();
}

// ---- the working picture ---------------------------------------------------------------------

const QImage& CDlgBBBildsize::Arbeitsbild() const
{
    // A shared empty image lets the method return a reference even without a working picture;
    // callers test isNull or an empty size. The reference to a real picture holds until
    // BerechneArbeitsbild replaces m_kopie.
    static const QImage kLeer;
    return m_kopie ? m_kopie->image : kLeer;
}

QSize CDlgBBBildsize::ArbeitsGroesse() const
{
    return Arbeitsbild().size();
}

// Builds the working picture from the source each time, so turns do not add up: running the 90
// degree row twice still gives 90 degrees. `r` is the number of quarter turns or kFreierWinkel.
// The result is false only when there is no source; a turn that fails leaves the picture as it was
// before that turn.
bool CDlgBBBildsize::BerechneArbeitsbild(int r)
{
    // 1.
    CMyWaitCursor warten;
    // The tracker holds a pointer to the image in m_kopie, so it has to let go before the image is
    // dropped.
    m_pTracker->SetBitmap(nullptr, 0, 0);
    m_kopie.reset();
    m_ausgabe.reset();
    m_bGedreht = false;
    // 2. The source, as the base loaded it.
    const QImage quelle = QuellBild();
    if (quelle.isNull()) {
        Edit(Res::IDC_BS_ORIGINAL_BREITE)->clear();
        Edit(Res::IDC_BS_ORIGINAL_HOEHE)->clear();
        return false;
    }
    // 3.
    Edit(Res::IDC_BS_ORIGINAL_BREITE)->setText(QString::number(quelle.width()));
    Edit(Res::IDC_BS_ORIGINAL_HOEHE)->setText(QString::number(quelle.height()));
    // 4. A 32-bit copy at the source's own size.
    QImage arbeit = quelle.convertToFormat(QImage::Format_ARGB32);
    // 5. Quarter turns and mirrors in one step, then the free angle.
    const bool bFrei = r == R::kFreierWinkel;
    // The free row counts as no quarter turn, but the mirrors still apply. They come before the
    // free turn, so the typed angle keeps its direction in the mirrored picture.
    m_nRotateFlipTyp = R::RotateFlipTyp(bFrei ? 0 : r, m_pSpiegelX->isChecked(), m_pSpiegelY->isChecked());
    bool bOk = true;
    // Type 0 changes nothing and is skipped. If the turn gives a null image, bOk also bars the
    // free turn below.
    if (m_nRotateFlipTyp != 0) {
        QImage gedreht = R::RotateFlip(arbeit, m_nRotateFlipTyp);
        bOk = !gedreht.isNull();
        if (bOk) {
            arbeit = std::move(gedreht);
            m_bGedreht = true;
        }
    }
    bool bFreiGedreht = false;
    // The angle field is read again here because GoToBild calls this method without checking the
    // fields itself. A refused angle or an angle of 0 leaves the picture without a free turn.
    if (bFrei && bOk && PruefeWinkel() && m_dWinkel != 0.0) {
        // RotateBitmap's picture, painted on all cores with the display quality read here.
        QImage eins(1, 1, QImage::Format_ARGB32_Premultiplied);
        // The painter on a single pixel exists only so that SetGraphicsQuality can set its hints.
        // They are then passed on as a plain value, and DreheFrei needs no access to the display
        // settings while it works on several cores.
        QPainter qualitaet(&eins);
        SetGraphicsQuality(qualitaet);
        const QPainter::RenderHints hints = qualitaet.renderHints();
        qualitaet.end();
        // The field counts clockwise as positive and DreheFrei gets the opposite sign: 3.5 typed
        // becomes -3.5 here. AusschnittAnpassen below takes the angle as typed.
        QImage gedreht = R::DreheFrei(arbeit, -m_dWinkel, R::kDrehHintergrund, hints);
        if (!gedreht.isNull()) {
            arbeit = std::move(gedreht);
            bFreiGedreht = true;
            m_bGedreht = true;
        }
    }
    // A free turn brings in corners that are not fully opaque (alpha 240), so even a source
    // without alpha no longer counts as opaque afterwards. GetBitmapKopie picks the pixel format
    // by this flag.
    m_bDeckend = !quelle.hasAlphaChannel() && !bFreiGedreht;
    GdiBitmap kopie;
    kopie.image = std::move(arbeit);
    // The new picture must be in place before AusschnittAnpassen, which asks ArbeitsGroesse for
    // its size.
    m_kopie = std::move(kopie);
    if (bFreiGedreht && m_pAnpassen->isChecked())
        AusschnittAnpassen(m_dWinkel);
    // 6. The fitting factor (it may enlarge).
    const QSize groesse = ArbeitsGroesse();
    QSize fit = groesse;
    ScaleToFit(fit, m_rectTracker.width(), m_rectTracker.height());
    // Both sides are rounded to whole pixels, so their factors can differ slightly and the mean is
    // taken. A picture of 4000 x 3000 shown as 620 x 465 gives 0.155.
    m_dZoomGanz = (double(fit.height()) / groesse.height() + double(fit.width()) / groesse.width()) / 2.0;
    // 7.
    if (double(m_nZaehler) / m_nNenner < m_dZoomGanz)
        m_bZoomGanz = true;
    else if (m_nZaehler > 9 && m_nNenner == 1)
        m_nZaehler = 9;
    // 8.
    ZeigeArbeitsbild();
    return true;
}

// Puts a section that holds only turned picture into the numbers, for the working picture that
// BerechneArbeitsbild has just stored. The rectangle is not set here, because ZeigeArbeitsbild
// follows and draws it from the numbers.
void CDlgBBBildsize::AusschnittAnpassen(double dGrad)
{
    const R::Anpassung a = R::AusschnittAnpassen(dGrad, QuellBild().size(), ArbeitsGroesse());
    // Angle 0 or an empty size is no error, so this case ends without a message.
    if (a.ergebnis == R::Anpassung::NICHTS)
        return;
    if (a.ergebnis != R::Anpassung::OK) {
        // An angle that stays at a quarter turn or more, or nothing left inside: the section stays.
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_ANPASSEN_WINKEL);
        return;
    }
    const QSize bild = ArbeitsGroesse();
    const QRect r = a.ausschnitt;
    // Checked as if typed; the previous section stays where a value would not fit.
    if (qint64(r.x()) + r.width() > bild.width() || qint64(r.y()) + r.height() > bild.height())
        return;
    m_nX = unsigned(r.x());
    m_nY = unsigned(r.y());
    m_nBreite = unsigned(r.width());
    m_nHoehe = unsigned(r.height());
    // Position and size have both changed. With KOPIE_1_1 the output now follows the new section;
    // in the other modes the factors do.
    FaktorUpdate(ART_BEIDE);
    // The fields must show the new numbers before ZeigeArbeitsbild runs. It starts with
    // UpdateData(true), which would otherwise take the old text for input and put the previous
    // section back.
    UpdateData(false);
    UpdateButtons();
}

// ---- the display -----------------------------------------------------------------------------

void CDlgBBBildsize::ZeigeArbeitsbild()
{
    // 1.
    if (!UpdateData(true))
        return;
    CMyWaitCursor warten;
    const QImage& bild = Arbeitsbild();
    if (bild.isNull()) {
        m_pTracker->SetBitmap(nullptr, 0, 0);
        return;
    }
    // 2.
    const int nAltH = m_pHScroll->value(), nAltV = m_pVScroll->value();
    // The scale used so far, in display pixels per picture pixel. With it step 8 can carry the old
    // scroll position over when no section is set: position 300 at scale 0.5 becomes 600 at scale
    // 1. After a start without a display it is 0 and nothing is carried over.
    const double dAltX = m_anzeige.isEmpty() ? 0.0 : double(m_anzeige.width()) / bild.width();
    const double dAltY = m_anzeige.isEmpty() ? 0.0 : double(m_anzeige.height()) / bild.height();
    // 3.
    if (m_bZoomGanz) {
        QSize s = bild.size();
        ScaleToFit(s, m_rectTracker.width(), m_rectTracker.height());
        m_anzeige = s;
    } else {
        // A picture of 900 x 600 at 1 : 3 is shown as 300 x 200, at 2 : 1 as 1800 x 1200.
        m_anzeige = QSize(
            MulDiv(bild.width(), m_nZaehler, m_nNenner), MulDiv(bild.height(), m_nZaehler, m_nNenner));
    }
    // 4. The control shrinks to a smaller display and centres itself in its home.
    m_pTracker->SetBitmap(&bild, m_anzeige.width(), m_anzeige.height());
    // 5. Scroll bars over what the control cannot show.
    const int cw = m_pTracker->width(), ch = m_pTracker->height();
    {
        // Changed ranges and values would reach OnScroll, which would shift the tracker rectangle
        // by the difference. The rectangle is set from the numbers further down instead.
        const QSignalBlocker sh(m_pHScroll), sv(m_pVScroll);
        // A display 1000 wide in a control of 620 can be scrolled from 0 to 380; a display that
        // fits gives the range 0 to 0.
        m_pHScroll->setRange(0, std::max(0, m_anzeige.width() - cw));
        m_pHScroll->setPageStep(std::max(1, cw));
        m_pHScroll->setValue(0);
        m_pVScroll->setRange(0, std::max(0, m_anzeige.height() - ch));
        m_pVScroll->setPageStep(std::max(1, ch));
        m_pVScroll->setValue(0);
    }
    // OnScroll did not run because of the blocked signals, so the positions it measures from are
    // reset by hand to match the bars.
    m_nAltH = m_nAltV = 0;
    // 6.
    auto* pZoomText = static_cast<QLabel*>(Ctrl(Res::IDC_BB_ZOOM_TEXT));
    // The label shows either the fitting factor with six decimals, such as 0.155000, or the fixed
    // ratio, such as 1 : 3.
    pZoomText->setText(
        m_bZoomGanz ? QString::asprintf("%f", m_dZoomGanz) : u"%1 : %2"_s.arg(m_nZaehler).arg(m_nNenner));
    // 7. A section outside the picture gives way to the row's own.
    if (qint64(m_nX) + m_nBreite > bild.width() || qint64(m_nY) + m_nHoehe > bild.height())
        WendeModusAn();
    else
        SetzeAusschnitt(Ausschnitt());
    // 8.
    if (m_pTracker->GetTrackerRect().IsRectEmpty()) {
        if (m_pHScroll->isEnabled() && dAltX > 0)
            SetzeScrollIntern(
                m_pHScroll, CUtilDatum::Round(nAltH * (double(m_anzeige.width()) / bild.width()) / dAltX));
        if (m_pVScroll->isEnabled() && dAltY > 0)
            SetzeScrollIntern(
                m_pVScroll, CUtilDatum::Round(nAltV * (double(m_anzeige.height()) / bild.height()) / dAltY));
    } else {
        // With a section set, its top left corner is brought into view and the old scroll position
        // is given up.
        ScrolleZu(true);
    }
    // 9.
    UpdateButtons();
    // The frame drawn in paintEvent starts two pixels outside the home, hence the wider area. The
    // control may also have become smaller and uncovered part of the dialog.
    update(m_rectTracker.adjusted(-2, -2, 2, 2));
}

// Fits the display to a changed m_rectTracker without building the picture again; resizeEvent uses
// it.
void CDlgBBBildsize::AnzeigeNeu()
{
    const QSize groesse = ArbeitsGroesse();
    if (groesse.isEmpty())
        return;
    QSize fit = groesse;
    ScaleToFit(fit, m_rectTracker.width(), m_rectTracker.height());
    m_dZoomGanz = (double(fit.height()) / groesse.height() + double(fit.width()) / groesse.width()) / 2.0;
    // In a larger window the fit can overtake the fixed zoom. At 1 : 6 (0.167) and a new fitting
    // factor of 0.25 the display changes over to the fit, so a fixed zoom does not stay smaller
    // than it.
    if (double(m_nZaehler) / m_nNenner < m_dZoomGanz)
        m_bZoomGanz = true;
    ZeigeArbeitsbild();
}

// Shows a section given in picture pixels as the tracker rectangle, which is in control pixels and
// moves with scrolling. Only the rectangle changes; the numbers stay with the caller.
void CDlgBBBildsize::SetzeAusschnitt(const QRect& rect)
{
    const QSize bild = ArbeitsGroesse();
    if (bild.isEmpty() || m_anzeige.isEmpty()) {
        m_pTracker->SetTrackerRect(CRect());
        return;
    }
    QRect r = rect;
    // A rectangle that leaves the picture is shown as the whole picture. The sums are made in 64
    // bits so that large values cannot wrap past the test.
    if (r.x() < 0 || r.y() < 0 || qint64(r.x()) + r.width() > bild.width()
        || qint64(r.y()) + r.height() > bild.height())
        r = QRect(QPoint(0, 0), bild);
    const double sx = double(m_anzeige.width()) / bild.width();
    const double sy = double(m_anzeige.height()) / bild.height();
    const int h = m_pTracker->GetHScrollPos(), v = m_pTracker->GetVScrollPos();
    // The edges are rounded, not the width, so a section up to the picture's border also ends at
    // the display's border. With scale 0.5 and scroll position 30, x = 100 and width 200 give left
    // 50 - 30 = 20 and right 150 - 30 = 120.
    const CRect c(CUtilDatum::Round(r.x() * sx) - h, CUtilDatum::Round(r.y() * sy) - v,
        CUtilDatum::Round((qint64(r.x()) + r.width()) * sx) - h,
        CUtilDatum::Round((qint64(r.y()) + r.height()) * sy) - v);
    m_pTracker->SetTrackerRect(c);
}

// The way back from SetzeAusschnitt: add the scroll position, then scale up to picture pixels.
// Left 20 and right 120 at scroll position 30 and scale 0.5 give 100 and 300, so the width is 200.
// In a reduced display one control pixel stands for several picture pixels, so the result is only
// that exact. An empty rectangle gives an empty QRect.
QRect CDlgBBBildsize::LeseAusschnitt() const
{
    const QSize bild = ArbeitsGroesse();
    CRect c = m_pTracker->GetTrackerRect();
    if (bild.isEmpty() || m_anzeige.isEmpty() || c.IsRectEmpty())
        return QRect();
    c.OffsetRect(m_pTracker->GetHScrollPos(), m_pTracker->GetVScrollPos());
    const double sx = double(bild.width()) / m_anzeige.width();
    const double sy = double(bild.height()) / m_anzeige.height();
    const int l = std::clamp(CUtilDatum::Round(c.left * sx), 0, bild.width());
    const int t = std::clamp(CUtilDatum::Round(c.top * sy), 0, bild.height());
    // Clamping the right edge between the left edge and the picture's width keeps the width from
    // becoming negative or leaving the picture; the bottom edge is treated alike.
    const int r = std::clamp(CUtilDatum::Round(c.right * sx), l, bild.width());
    const int b = std::clamp(CUtilDatum::Round(c.bottom * sy), t, bild.height());
    return QRect(l, t, r - l, b - t);
}

// ---- zoom and scrolling ----------------------------------------------------------------------

void CDlgBBBildsize::OnZoomGross()
{
    // The fixed steps run 1 : 9, 1 : 8 and so on to 1 : 1, then 2 : 1 up to 9 : 1. Coming from the
    // fit, the first step larger than the fitting factor is taken: with 0.155, the steps 1 : 9, 1
    // : 8 and 1 : 7 are too small and 1 : 6 (0.167) is chosen.
    if (m_bZoomGanz) {
        m_nZaehler = 1;
        m_nNenner = 9;
        if (m_dZoomGanz >= 1.0 / 9.0) {
            // The second condition ends the search at 9 : 1, because a tiny picture may be fitted
            // at a factor above 9 that no step exceeds.
            while (double(m_nZaehler) / m_nNenner <= m_dZoomGanz && !(m_nZaehler == 9 && m_nNenner == 1)) {
                if (m_nNenner > 1)
                    --m_nNenner;
                else
                    ++m_nZaehler;
            }
        }
        m_bZoomGanz = false;
    } else if (m_nNenner > 1) {
        --m_nNenner;
    } else if (m_nZaehler < 9) {
        ++m_nZaehler;
    }
    ZeigeArbeitsbild();
}

void CDlgBBBildsize::OnZoomKlein()
{
    // The fit is the smallest display, so there is nothing to step down to.
    if (m_bZoomGanz)
        return;
    // Above 1 : 1 the numerator falls, from there on the denominator grows: 2 : 1, 1 : 1, 1 : 2, 1
    // : 3.
    if (m_nZaehler > 1)
        --m_nZaehler;
    else
        ++m_nNenner;
    // A step below the fit turns into the fit. With a fitting factor of 0.155, going down from 1 :
    // 6 reaches 1 : 7 (0.143), so the whole picture is shown.
    if (double(m_nZaehler) / m_nNenner < m_dZoomGanz)
        m_bZoomGanz = true;
    ZeigeArbeitsbild();
}

void CDlgBBBildsize::OnZoom11()
{
    // 1 : 1 holds even for a small picture whose fit would be larger, since ZeigeArbeitsbild does
    // not compare the zoom with m_dZoomGanz.
    m_bZoomGanz = false;
    m_nZaehler = m_nNenner = 1;
    ZeigeArbeitsbild();
}

void CDlgBBBildsize::OnZoomGanz()
{
    m_bZoomGanz = true;
    m_nZaehler = m_nNenner = 1;
    ZeigeArbeitsbild();
}

// Scrolls on behalf of the dialog: the flag makes OnScroll leave the rectangle alone, because the
// caller places it itself. The position is read back from the bar, which limits the value to its
// range.
void CDlgBBBildsize::SetzeScrollIntern(QScrollBar* pBar, int nWert)
{
    m_bScrollIntern = true;
    pBar->setValue(nWert);
    m_bScrollIntern = false;
    (pBar == m_pHScroll ? m_nAltH : m_nAltV) = pBar->value();
    m_pTracker->update();
}

void CDlgBBBildsize::OnScroll(QScrollBar* pBar, int nNeu)
{
    int& nAlt = pBar == m_pHScroll ? m_nAltH : m_nAltV;
    const int d = nNeu - nAlt;
    // Stored before the early return, so that moves skipped below still count as the new starting
    // point for the next difference.
    nAlt = nNeu;
    m_pTracker->update();
    // The dialog's own moves, and the control's panning while the rectangle is dragged, carry
    // the rectangle already.
    if (m_bScrollIntern || d == 0 || m_pTracker->m_tracker.IsTracking())
        return;
    // The user has scrolled: the rectangle moves against the bar and stays on the same part of the
    // picture. From 100 to 130 it goes 30 pixels to the left.
    CRect r = m_pTracker->GetTrackerRect();
    if (!r.IsRectEmpty()) {
        if (pBar == m_pHScroll)
            r.OffsetRect(-d, 0);
        else
            r.OffsetRect(0, -d);
        m_pTracker->SetTrackerRect(r);
    }
    // With 0 no numbers are taken from the rectangle. Scrolling leaves the section as it is and
    // only checks the fields and refreshes the buttons.
    OnTrackerMsg(0);
}

// Scrolls so that the top left or the bottom right corner of the section lies 10 pixels inside the
// control, as far as the bars allow. Without a rectangle nothing happens.
void CDlgBBBildsize::ScrolleZu(bool bLinksOben)
{
    CRect r = m_pTracker->GetTrackerRect();
    if (r.IsRectEmpty())
        return;
    const int cw = m_pTracker->width(), ch = m_pTracker->height();
    const int h = m_pHScroll->value(), v = m_pVScroll->value();
    // The rectangle is relative to the visible part, so adding the scroll position gives its place
    // in the whole display. At position 0 and left edge 300 the target is 290, which leaves the
    // edge at 10.
    const int nh = bLinksOben ? h + r.left - 10 : h + r.right - (cw - 10);
    const int nv = bLinksOben ? v + r.top - 10 : v + r.bottom - (ch - 10);
    SetzeScrollIntern(m_pHScroll, std::clamp(nh, m_pHScroll->minimum(), m_pHScroll->maximum()));
    SetzeScrollIntern(m_pVScroll, std::clamp(nv, m_pVScroll->minimum(), m_pVScroll->maximum()));
    // The shift uses the positions the bars really reached. If the bar in that example ends at
    // 200, the rectangle moves by 200 and its edge lies at 100.
    r.OffsetRect(h - m_pHScroll->value(), v - m_pVScroll->value());
    m_pTracker->SetTrackerRect(r);
}

void CDlgBBBildsize::OnLinksOben()
{
    ScrolleZu(true);
}

void CDlgBBBildsize::OnRechtsUnten()
{
    ScrolleZu(false);
}

// ---- the tracker -----------------------------------------------------------------------------

void CDlgBBBildsize::StilSetzen()
{
    // Checked: a thin dotted frame with the handles inside; else hatched with handles outside.
    m_pTracker->SetTrackerStyle(false, !m_pPraezision->isChecked());
}

void CDlgBBBildsize::OnPraezision()
{
    if (!UpdateData(true))
        return;
    StilSetzen();
    // After the change of style the rectangle is set again from the numbers, not read from the
    // control, so the section keeps its exact values.
    SetzeAusschnitt(Ausschnitt());
    UpdateButtons();
}

// Takes over what the user did with the rectangle. Message 1 brings a new position, message 2
// position and size; with other values the fields are checked and the buttons refreshed.
void CDlgBBBildsize::OnTrackerMsg(int wParam)
{
    if (m_bBeschaeftigt || !UpdateData(true))
        return;
    // Read only after the fields, because a typed value accepted there may have moved the
    // rectangle.
    const QRect a = LeseAusschnitt();
    // For message 1 the size read back is ignored. It has passed through the display scale and
    // could differ by some pixels from the exact numbers although the user only moved the frame.
    if (wParam == 1 || wParam == 2) {
        m_nX = unsigned(a.x());
        m_nY = unsigned(a.y());
        UpdateData(false);
    }
    if (wParam == 2) {
        // The sides are compared before they are overwritten, because FaktorUpdate must know which
        // of them changed to pick the factor that stays valid.
        const bool bBreite = unsigned(a.width()) != m_nBreite;
        const bool bHoehe = unsigned(a.height()) != m_nHoehe;
        m_nBreite = unsigned(a.width());
        m_nHoehe = unsigned(a.height());
        if (bBreite || bHoehe)
            FaktorUpdate(bBreite && bHoehe ? ART_BEIDE : (bBreite ? ART_BREITE : ART_HOEHE));
        UpdateData(false);
    }
    UpdateButtons();
}

// ---- output rows, modes and factors ----------------------------------------------------------

void CDlgBBBildsize::OnAusgabeZeile()
{
    if (!UpdateData(true))
        return;
    const int nZeile = m_pAusgabeListe->currentIndex();
    const auto tabelle = R::AusgabeTabelle();
    if (nZeile < 0 || nZeile >= int(tabelle.size()))
        return;
    int p = 0, q = 0;
    // The pair of the row decides the mode: (1815, 1210) is a fixed output size, (-3, -2) the
    // ratio 3 : 2. A pair that selects no mode leaves the present one in force.
    const R::Modus modus = R::ModusAusPaar(tabelle[size_t(nZeile)].a, tabelle[size_t(nZeile)].b, p, q);
    if (modus == R::KEIN_MODUS)
        return;
    m_nAusgabeModus = modus;
    m_nVerhBreite = p;
    m_nVerhHoehe = q;
    WendeModusAn();
    // With a fixed size the output cannot be edited, so its fields are locked and the slider and
    // the 1.0 button disappear.
    const bool bFrei = modus != R::FESTE_GROESSE;
    Edit(Res::IDC_BS_AUSGABE_BREITE)->setEnabled(bFrei);
    Edit(Res::IDC_BS_AUSGABE_HOEHE)->setEnabled(bFrei);
    Ctrl(Res::IDC_BS_REGLER)->setVisible(bFrei);
    Ctrl(Res::IDC_BS_EINS)->setVisible(bFrei);
    UpdateData(false);
    UpdateAnpassen();
}

// Sets ratio, section and output afresh for the current mode and discards a section drawn before.
// It runs when a row is chosen and when the section no longer fits the picture. Without a picture
// or before the first row it changes nothing.
void CDlgBBBildsize::WendeModusAn()
{
    const QSize groesse = ArbeitsGroesse();
    if (groesse.isEmpty())
        return;
    const int w = groesse.width(), h = groesse.height();
    QRect ausschnitt(0, 0, w, h);
    switch (m_nAusgabeModus) {
    // The section is the largest centred one of the output's ratio. For 1815 x 1210 in a picture
    // of 3630 x 3000 it is 3630 x 2420 at y = 290, which makes both factors 0.5.
    case R::FESTE_GROESSE:
        m_pTracker->SetRatio(m_nVerhBreite, m_nVerhHoehe);
        StilSetzen();
        m_nAusBreite = m_nVerhBreite;
        m_nAusHoehe = m_nVerhHoehe;
        ausschnitt = R::MittigerAusschnitt(w, h, m_nVerhBreite, m_nVerhHoehe);
        break;
    // Starts with the whole picture at its own size and ratio. Typing an output side later changes
    // this ratio in OnAusgabeEdit.
    case R::ANDERE_GROESSE:
        StilSetzen();
        m_nAusBreite = w;
        m_nAusHoehe = h;
        m_nVerhBreite = w;
        m_nVerhHoehe = h;
        m_pTracker->SetRatio(w, h);
        break;
    // The whole picture without a set ratio. The output then follows the section through the
    // factors, which start at 1.
    case R::KOPIE_1_1:
        StilSetzen();
        m_nAusBreite = w;
        m_nAusHoehe = h;
        m_nVerhBreite = m_nVerhHoehe = 0;
        m_pTracker->SetRatio(0, 0);
        break;
    // Only the ratio is given, so the output starts at the size of the section. For 2 : 1 in 4000
    // x 3000 both are 4000 x 2000, with the section at y = 500.
    case R::VERHAELTNIS:
        m_pTracker->SetRatio(m_nVerhBreite, m_nVerhHoehe);
        StilSetzen();
        ausschnitt = R::MittigerAusschnitt(w, h, m_nVerhBreite, m_nVerhHoehe);
        m_nAusBreite = ausschnitt.width();
        m_nAusHoehe = ausschnitt.height();
        break;
    default:
        return;
    }
    SetzeAusschnitt(ausschnitt);
    m_nX = unsigned(std::max(0, ausschnitt.x()));
    m_nY = unsigned(std::max(0, ausschnitt.y()));
    m_nBreite = unsigned(std::max(0, ausschnitt.width()));
    m_nHoehe = unsigned(std::max(0, ausschnitt.height()));
    // Depends on the section and output set above, and the slider and labels in turn depend on the
    // factors, so this order must stay.
    RechneFaktoren();
    SetzeReglerAusFaktoren();
    UpdateFaktorLabels();
    UpdateButtons();
    UpdateData(false);
}

void CDlgBBBildsize::RechneFaktoren()
{
    // An empty side gives factor 0 instead of a division by zero.
    m_dFaktorX = m_nBreite ? double(m_nAusBreite) / m_nBreite : 0.0;
    m_dFaktorY = m_nHoehe ? double(m_nAusHoehe) / m_nHoehe : 0.0;
}

void CDlgBBBildsize::SetzeReglerAusFaktoren()
{
    // The slider has one position for two factors and shows their average. If both are 0.5 it
    // stands at 80, since 1 / (1 + 0.05 * 20) = 0.5.
    m_regler.SetPos(R::ReglerPosition(m_dFaktorX, m_dFaktorY));
}

// Brings factors and output in line after the section changed. With KOPIE_1_1 the factor is kept
// and the output recomputed; in the other modes the output is kept and the factors are recomputed.
// `art` names the changed side, whose factor is then taken from the other one; a mere move leaves
// both factors alone.
void CDlgBBBildsize::FaktorUpdate(Art art)
{
    if (m_nAusgabeModus == R::KOPIE_1_1) {
        if (art == ART_BREITE)
            m_dFaktorX = m_dFaktorY;
        else if (art == ART_HOEHE)
            m_dFaktorY = m_dFaktorX;
        else if (art == ART_BEIDE)
            m_dFaktorX = m_dFaktorY = (m_dFaktorX + m_dFaktorY) / 2.0;
        // Adding 0.5 rounds to the nearest pixel. A section narrowed from 1000 to 800 at factor
        // 0.5 gives an output width of 400.
        m_nAusBreite = int(m_nBreite * m_dFaktorX + 0.5);
        m_nAusHoehe = int(m_nHoehe * m_dFaktorY + 0.5);
    } else {
        RechneFaktoren();
        SetzeReglerAusFaktoren();
    }
    UpdateFaktorLabels();
    UpdateButtons();
}

// One slider position sets the same factor for both sides. Position 120 is 1 + 0.05 * 20 = 2, so a
// section of 800 x 600 gives 1600 x 1200. The size limits are tested later, in GetBitmapKopie.
void CDlgBBBildsize::OnReglerPos(int nPos)
{
    const double f = R::ReglerFaktor(nPos);
    m_dFaktorX = m_dFaktorY = f;
    m_nAusBreite = int(m_nBreite * f + 0.5);
    m_nAusHoehe = int(m_nHoehe * f + 0.5);
    UpdateFaktorLabels();
    UpdateButtons();
    UpdateData(false);
}

void CDlgBBBildsize::OnEinsZuEins()
{
    if (!UpdateData(true))
        return;
    // The output becomes exactly the section, pixel for pixel, and the slider goes to its middle.
    m_dFaktorX = m_dFaktorY = 1.0;
    m_nAusBreite = int(m_nBreite);
    m_nAusHoehe = int(m_nHoehe);
    SetzeReglerAusFaktoren();
    UpdateFaktorLabels();
    UpdateButtons();
    UpdateData(false);
}

void CDlgBBBildsize::UpdateFaktorLabels()
{
    // The label shows the factor that the whole-pixel output really has, not the slider's. A
    // section 333 wide at factor 0.5 gives 167 pixels, so 0.502 is shown.
    static_cast<QLabel*>(Ctrl(Res::IDC_BS_FAKTOR_X))
        ->setText(m_nBreite ? QString::asprintf("%.3f", double(m_nAusBreite) / m_nBreite) : QString());
    static_cast<QLabel*>(Ctrl(Res::IDC_BS_FAKTOR_Y))
        ->setText(m_nHoehe ? QString::asprintf("%.3f", double(m_nAusHoehe) / m_nHoehe) : QString());
    // The product is made in 64 bits because two large sides can exceed the range of int.
    const quint64 nPixel = quint64(std::max(0, m_nAusBreite)) * quint64(std::max(0, m_nAusHoehe));
    static_cast<QLabel*>(Ctrl(Res::IDC_BS_PIXEL))->setText(CUtilDatum::FormatNumber(nPixel));
}

void CDlgBBBildsize::UpdateButtons()
{
    const CRect r = m_pTracker->GetTrackerRect();
    const bool bRect = r.Width() > 0 && r.Height() > 0;
    Ctrl(Res::IDC_BS_LINKS_OBEN)->setEnabled(bRect);
    Ctrl(Res::IDC_BS_RECHTS_UNTEN)->setEnabled(bRect);
    // Enlarging ends at 9 : 1; out of the fit it is possible in every case.
    Ctrl(Res::IDC_BB_ZOOM_IN)->setEnabled(m_bZoomGanz || m_nZaehler < 9 || m_nNenner != 1);
    Ctrl(Res::IDC_BB_ZOOM_OUT)->setEnabled(!m_bZoomGanz);
    // Export, preview and import need both a section and an output without a zero side.
    const bool bAusgabe = m_nAusBreite != 0 && m_nAusHoehe != 0 && m_nBreite != 0 && m_nHoehe != 0;
    Ctrl(Res::IDC_BB_EXPORT)->setEnabled(bAusgabe);
    Ctrl(Res::IDC_BB_VORSCHAU)->setEnabled(bAusgabe && m_bVorschauErlaubt);
    Ctrl(Res::IDC_BB_IMPORT)->setEnabled(bAusgabe && m_bImportErlaubt);
    // A single pixel of overhang does not enable the bar: for a control of 620, a display of 621
    // leaves it off and one of 622 turns it on.
    m_pHScroll->setEnabled(m_pTracker->width() < m_anzeige.width() - 1);
    m_pVScroll->setEnabled(m_pTracker->height() < m_anzeige.height() - 1);
}

// ---- rotation rows ---------------------------------------------------------------------------

void CDlgBBBildsize::OnDrehung()
{
    // The result is not needed: a refused field has its old value back, and the angle controls
    // must match the chosen row either way. The picture is not turned until OnAusfuehren runs.
    UpdateData(true);
    const bool bFrei = m_pDrehung->currentData().toInt() == R::kFreierWinkel;
    Edit(Res::IDC_BS_WINKEL)->setEnabled(bFrei);
    Ctrl(Res::IDC_BS_DREHWINKEL)->setEnabled(bFrei);
    UpdateAnpassen();
    UpdateData(false);
}

void CDlgBBBildsize::UpdateAnpassen()
{
    // Fitting is offered only for a free angle together with KOPIE_1_1. The tick is set along with
    // the enabling, so each choice of an output or rotation row sets it anew.
    const bool bAn = m_nAusgabeModus == R::KOPIE_1_1 && m_pDrehung->currentData().toInt() == R::kFreierWinkel;
    m_pAnpassen->setEnabled(bAn);
    m_pAnpassen->setChecked(bAn);
}

void CDlgBBBildsize::OnAusfuehren()
{
    if (!UpdateData(true))
        return;
    BerechneArbeitsbild(m_pDrehung->currentData().toInt());
}

void CDlgBBBildsize::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    // The chosen turn and mirrors are applied to the next picture as well. If the base gave up
    // while changing pictures, this is not reached.
    BerechneArbeitsbild(m_pDrehung->currentData().toInt());
    // The angle window can stay open while the user moves through the pictures, so it is given the
    // new one.
    if (m_drehwinkel.GetWindow())
        m_drehwinkel.SetBild(m_pBild, QuellBild());
}

void CDlgBBBildsize::OnDrehwinkel()
{
    m_drehwinkel.ShowModeless(this);
    m_drehwinkel.SetZielFenster(Edit(Res::IDC_BS_WINKEL));
    m_drehwinkel.SetBild(m_pBild, QuellBild());
}

// ---- the fields ------------------------------------------------------------------------------

std::optional<qint64> CDlgBBBildsize::Zahl(int nID) const
{
    const QString text = Edit(nID)->text().trimmed();
    bool ok = false;
    // Whole decimal numbers only: an empty field, "12.5" or a number beyond 64 bits gives nullopt.
    // Negative numbers pass and are sorted out by the callers.
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Refuses an entry: the old value goes back into the field, a message appears and the text is
// selected for a new try.
void CDlgBBBildsize::Verweigern(int nID, qint64 nAlt)
{
    // Held until the focus is back in the field. The message box makes the field lose the focus,
    // and the handlers and UpdateData(true) would otherwise start on it again.
    m_bBeschaeftigt = true;
    QLineEdit* pEdit = Edit(nID);
    pEdit->setText(QString::number(nAlt));
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_WERT_NICHT_ERLAUBT);
    pEdit->setFocus();
    pEdit->selectAll();
    m_bBeschaeftigt = false;
}

// With false the numbers go into the fields. With true the fields are checked and taken over one
// by one; false as the result means that one was refused and already reported, or that a refusal
// is still on screen, and the caller should stop.
bool CDlgBBBildsize::UpdateData(bool bSpeichern)
{
    if (!bSpeichern) {
        const struct
        {
            int nID;
            qint64 nWert;
        } felder[] = { { Res::IDC_BS_X, m_nX }, { Res::IDC_BS_Y, m_nY }, { Res::IDC_BS_BREITE, m_nBreite },
            { Res::IDC_BS_HOEHE, m_nHoehe }, { Res::IDC_BS_AUSGABE_BREITE, m_nAusBreite },
            { Res::IDC_BS_AUSGABE_HOEHE, m_nAusHoehe } };
        // setText does not finish an edit in the sense of QLineEdit, so writing the fields does
        // not call their handlers.
        for (const auto& f : felder)
            Edit(f.nID)->setText(QString::number(f.nWert));
        Edit(Res::IDC_BS_WINKEL)->setText(m_strWinkel);
        return true;
    }
    if (m_bBeschaeftigt)
        return false;
    // A field typed into but not yet left counts as left now.
    for (const int nID : kSectionEdits)
        if (!OnAusschnittEdit(nID))
            return false;
    for (const int nID : { Res::IDC_BS_AUSGABE_BREITE, Res::IDC_BS_AUSGABE_HOEHE })
        if (!OnAusgabeEdit(nID))
            return false;
    return PruefeWinkel();
}

bool CDlgBBBildsize::PruefeWinkel()
{
    QLineEdit* pEdit = Edit(Res::IDC_BS_WINKEL);
    // Unchanged text needs no parsing, as m_dWinkel already belongs to it.
    if (pEdit->text() == m_strWinkel)
        return true;
    const std::optional<double> winkel = R::LeseWinkel(pEdit->text());
    if (!winkel) {
        // "1e999" and the like: no angle to turn by.
        m_bBeschaeftigt = true;
        pEdit->setText(m_strWinkel);
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_WERT_NICHT_ERLAUBT);
        pEdit->setFocus();
        m_bBeschaeftigt = false;
        return false;
    }
    // The text is kept as typed, so "3,5" stays in the field with its comma while m_dWinkel holds
    // the number.
    m_strWinkel = pEdit->text();
    m_dWinkel = *winkel;
    return true;
}

// Takes one section field over and adjusts the other numbers by the output mode. The result is
// false only after a refusal; unchanged text returns true at once, which lets UpdateData(true) run
// through all the fields cheaply.
bool CDlgBBBildsize::OnAusschnittEdit(int nID)
{
    unsigned* pWert = nID == Res::IDC_BS_X ? &m_nX
        : nID == Res::IDC_BS_Y             ? &m_nY
        : nID == Res::IDC_BS_BREITE        ? &m_nBreite
                                           : &m_nHoehe;
    const qint64 nAlt = *pWert;
    const std::optional<qint64> neu = Zahl(nID);
    // The numbers are stored as unsigned, so the range is checked while the value still has 64
    // bits.
    if (!neu || *neu < 0 || *neu > UINT_MAX) {
        Verweigern(nID, nAlt);
        return false;
    }
    if (*neu == nAlt)
        return true;
    const QSize bild = ArbeitsGroesse();
    // Without a picture there is nothing to measure against, so the field silently gets its old
    // value back.
    if (bild.isEmpty()) {
        Edit(nID)->setText(QString::number(nAlt));
        return true;
    }
    // All comparisons unsigned, in 64 bits so that no sum wraps.
    const quint64 w = quint64(bild.width()), h = quint64(bild.height());
    const quint64 v = quint64(*neu);
    // The width and height cases may already have changed several numbers when a derived side
    // turns out not to fit. The refusal then restores all four.
    const unsigned x0 = m_nX, y0 = m_nY, b0 = m_nBreite, h0 = m_nHoehe;
    const auto verweigern = [&] {
        m_nX = x0;
        m_nY = y0;
        m_nBreite = b0;
        m_nHoehe = h0;
        UpdateData(false);
        Verweigern(nID, nAlt);
        return false;
    };
    Art art = ART_X;
    switch (nID) {
    case Res::IDC_BS_X:
        // A position is refused rather than adjusted: with width 400 in a picture of 1000, x = 600
        // is accepted and 601 is not.
        if (v + m_nBreite > w)
            return verweigern();
        m_nX = unsigned(v);
        art = ART_X;
        break;
    case Res::IDC_BS_Y:
        if (v + m_nHoehe > h)
            return verweigern();
        m_nY = unsigned(v);
        art = ART_Y;
        break;
    case Res::IDC_BS_BREITE:
        if (v > w)
            return verweigern();
        // A wider section pushes itself to the left if needed. At x = 700 in a picture of 1000, a
        // new width of 400 moves x to 600.
        m_nBreite = unsigned(v);
        if (quint64(m_nX) + v > w)
            m_nX = unsigned(w - v);
        if ((m_nAusgabeModus == R::FESTE_GROESSE || m_nAusgabeModus == R::ANDERE_GROESSE)
            && m_nAusBreite != 0) {
            // The height follows the output's proportions: for 1815 x 1210 a width of 900 gives
            // 600. Unlike x above, y is not moved to make room; a height that would pass the lower
            // border is refused.
            const int nHoehe = MulDiv(int(v), m_nAusHoehe, m_nAusBreite);
            if (nHoehe < 0 || quint64(m_nY) + quint64(nHoehe) > h)
                return verweigern();
            m_nHoehe = unsigned(nHoehe);
        } else if (m_nAusgabeModus == R::VERHAELTNIS && m_nVerhBreite != 0) {
            // The ratio's height must fit as well, or the section would leave the picture.
            const int nHoehe = MulDiv(m_nVerhHoehe, int(v), m_nVerhBreite);
            if (nHoehe < 0 || quint64(m_nY) + quint64(nHoehe) > h)
                return verweigern();
            m_nHoehe = unsigned(nHoehe);
        }
        art = ART_BREITE;
        break;
    default:
        if (v > h)
            return verweigern();
        // The same as for the width with the directions exchanged: y gives way, and the width
        // follows the output or the ratio and must fit at the present x.
        m_nHoehe = unsigned(v);
        if (quint64(m_nY) + v > h)
            m_nY = unsigned(h - v);
        if ((m_nAusgabeModus == R::FESTE_GROESSE || m_nAusgabeModus == R::ANDERE_GROESSE)
            && m_nAusHoehe != 0) {
            const int nBreite = MulDiv(int(v), m_nAusBreite, m_nAusHoehe);
            if (nBreite < 0 || quint64(m_nX) + quint64(nBreite) > w)
                return verweigern();
            m_nBreite = unsigned(nBreite);
        } else if (m_nAusgabeModus == R::VERHAELTNIS && m_nVerhHoehe != 0) {
            const int nBreite = MulDiv(m_nVerhBreite, int(v), m_nVerhHoehe);
            if (nBreite < 0 || quint64(m_nX) + quint64(nBreite) > w)
                return verweigern();
            m_nBreite = unsigned(nBreite);
        }
        art = ART_HOEHE;
        break;
    }
    SetzeAusschnitt(Ausschnitt());
    // Must run before UpdateData(false), because with KOPIE_1_1 it changes the output size that is
    // then written to the fields.
    FaktorUpdate(art);
    UpdateData(false);
    UpdateButtons();
    return true;
}

// Takes one output side over, derives the other where the mode ties them together, and checks the
// pair before it stores anything.
bool CDlgBBBildsize::OnAusgabeEdit(int nID)
{
    const bool bBreite = nID == Res::IDC_BS_AUSGABE_BREITE;
    const qint64 nAlt = bBreite ? m_nAusBreite : m_nAusHoehe;
    const std::optional<qint64> neu = Zahl(nID);
    if (!neu) {
        Verweigern(nID, nAlt);
        return false;
    }
    if (*neu == nAlt)
        return true;
    const QSize bild = ArbeitsGroesse();
    // A fixed size cannot be changed by typing. The old number returns without a message and the
    // field counts as accepted.
    if (m_nAusgabeModus == R::FESTE_GROESSE || bild.isEmpty()) {
        Edit(nID)->setText(QString::number(nAlt));
        return true;
    }
    // The output that would follow, checked before anything changes.
    qint64 nAusB = bBreite ? *neu : m_nAusBreite;
    qint64 nAusH = bBreite ? m_nAusHoehe : *neu;
    if (m_nAusgabeModus == R::KOPIE_1_1) {
        // The other side follows the section: 1200 x 800 with a typed width of 600 gives a height
        // of 400. The value is limited to INT_MAX only for the call; the full number stays in
        // nAusB and is judged by AusgabeErlaubt.
        if (bBreite && m_nBreite != 0)
            nAusH = MulDiv(int(std::min<qint64>(nAusB, INT_MAX)), int(m_nHoehe), int(m_nBreite));
        else if (!bBreite && m_nHoehe != 0)
            nAusB = MulDiv(int(std::min<qint64>(nAusH, INT_MAX)), int(m_nBreite), int(m_nHoehe));
    } else if (m_nAusgabeModus == R::VERHAELTNIS && m_nVerhBreite != 0 && m_nVerhHoehe != 0) {
        if (bBreite)
            nAusH = MulDiv(int(std::min<qint64>(nAusB, INT_MAX)), m_nVerhHoehe, m_nVerhBreite);
        else
            nAusB = MulDiv(int(std::min<qint64>(nAusH, INT_MAX)), m_nVerhBreite, m_nVerhHoehe);
    }
    // Zero, negative and oversized values end here, whether typed or derived, while the members
    // still hold the old output.
    if (!R::AusgabeErlaubt(nAusB, nAusH)) {
        Verweigern(nID, nAlt);
        return false;
    }
    if (m_nAusgabeModus == R::ANDERE_GROESSE) {
        // The typed side becomes the ratio's; the section follows it inside the picture.
        const int w = bild.width(), h = bild.height();
        if (bBreite) {
            m_nVerhBreite = int(nAusB);
            m_pTracker->SetRatio(m_nVerhBreite, m_nVerhHoehe);
            // The section keeps its height and takes the width of the new ratio. If that is wider
            // than the picture, the full width is used and the height shrinks. In a picture of
            // 1000 x 800 a typed width of 1600 asks for a section 1600 wide, so it becomes 1000 x
            // 500, matching the output 1600 x 800.
            int nSB = MulDiv(int(m_nHoehe), m_nVerhBreite, std::max(1, m_nVerhHoehe));
            if (nSB > w || nSB < 0) {
                m_nHoehe = unsigned(std::max(0, MulDiv(int(m_nHoehe), w, std::max(1, nSB))));
                nSB = w;
            }
            m_nBreite = unsigned(nSB);
            if (qint64(m_nX) + m_nBreite > w)
                m_nX = unsigned(w - int(m_nBreite));
        } else {
            m_nVerhHoehe = int(nAusH);
            m_pTracker->SetRatio(m_nVerhBreite, m_nVerhHoehe);
            // The same for a typed height. In the same picture, an output of 1000 x 1600 leads to
            // a section of 500 x 800.
            int nSH = MulDiv(int(m_nBreite), m_nVerhHoehe, std::max(1, m_nVerhBreite));
            if (nSH > h || nSH < 0) {
                m_nBreite = unsigned(std::max(0, MulDiv(int(m_nBreite), h, std::max(1, nSH))));
                nSH = h;
            }
            m_nHoehe = unsigned(nSH);
            if (qint64(m_nY) + m_nHoehe > h)
                m_nY = unsigned(h - int(m_nHoehe));
        }
        SetzeAusschnitt(Ausschnitt());
    }
    m_nAusBreite = int(nAusB);
    m_nAusHoehe = int(nAusH);
    // Section and output are both final now, so the factors, the slider and the labels can be
    // derived from them.
    RechneFaktoren();
    SetzeReglerAusFaktoren();
    UpdateFaktorLabels();
    UpdateButtons();
    UpdateData(false);
    return true;
}

// ---- the output ------------------------------------------------------------------------------

const GdiBitmap* CDlgBBBildsize::GetBitmapKopie() const
{
    // The output is computed on demand; reading the fields may refuse one and put it back.
    auto* self = const_cast<CDlgBBBildsize*>(this);
    CMyWaitCursor warten;
    if (!self->UpdateData(true))
        return nullptr;
    // The previous result is dropped first, so a pointer returned by an earlier call is no longer
    // valid from here on.
    m_ausgabe.reset();
    const QImage& arbeit = Arbeitsbild();
    const QRect ausschnitt = Ausschnitt() & arbeit.rect();
    if (arbeit.isNull() || ausschnitt.isEmpty() || m_nAusBreite <= 0 || m_nAusHoehe <= 0)
        return nullptr;
    // An output set by the slider or derived from a section has not passed the check in
    // OnAusgabeEdit, so the limits are tested once more before memory is needed.
    if (!R::AusgabeErlaubt(m_nAusBreite, m_nAusHoehe)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_WERT_NICHT_ERLAUBT);
        return nullptr;
    }
    // The section as a view on the working picture's lines: scaling reads it without a copy.
    const QImage ansicht(arbeit.constScanLine(ausschnitt.y()) + qsizetype(ausschnitt.x()) * 4,
        ausschnitt.width(), ausschnitt.height(), arbeit.bytesPerLine(),
        m_bDeckend ? QImage::Format_RGB32 : arbeit.format());
    const int nMethode = m_pMethode->currentData().toInt();
    // Flaechenmittel can only shrink and gives null if one direction grows. Reducing 1000 x 500 to
    // 500 x 600 therefore goes through CopyBitmapRect, even with an averaging method.
    const bool bMittel = GraphicsQuality::ForMode(nMethode).prefilter() && m_nAusBreite <= ausschnitt.width()
        && m_nAusHoehe <= ausschnitt.height();
    // Shrinking with an averaging method: the area mean on all cores; else the painter's way.
    QImage ausgabe;
    if (bMittel) {
        ausgabe = R::Flaechenmittel(ansicht, QSize(m_nAusBreite, m_nAusHoehe));
        // Opaque pixels read the same premultiplied or not.
        if (m_bDeckend)
            ausgabe.reinterpretAsFormat(QImage::Format_ARGB32);
        else
            ausgabe = ausgabe.convertToFormat(QImage::Format_ARGB32);
    } else {
        ausgabe = CUtilBitmap::CopyBitmapRect(
            ansicht, ansicht.rect(), QRect(0, 0, m_nAusBreite, m_nAusHoehe), false, nMethode);
    }
    // Catches a failure of either way, so m_ausgabe is filled only with a real picture.
    if (ausgabe.isNull())
        return nullptr;
    GdiBitmap bitmap;
    bitmap.image = std::move(ausgabe);
    m_ausgabe = std::move(bitmap);
    // The dialog keeps ownership. The pointer holds until the next call, a new working picture or
    // the end of the dialog.
    return &*m_ausgabe;
}

// ---- window events ---------------------------------------------------------------------------

void CDlgBBBildsize::resizeEvent(QResizeEvent* event)
{
    // Painting is held back because the layout first spreads the control over its whole home and
    // AnzeigeNeu then shrinks it to the display again; the steps between would flicker.
    setUpdatesEnabled(false);
    CResizeDialog::resizeEvent(event);
    if (m_bGestartet) {
        // The rules put the control back to its whole home; the display is fitted to it anew.
        m_pTracker->UpdateHomeRect();
        // The new home must be copied before AnzeigeNeu, which computes the fit from
        // m_rectTracker.
        m_rectTracker = m_pTracker->m_rectHome.toQRect();
        AnzeigeNeu();
    }
    setUpdatesEnabled(true);
    update(m_rectTracker.adjusted(-2, -2, 2, 2));
}

void CDlgBBBildsize::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Before OnInitDialog m_rectTracker is still empty, so the home is taken from the control.
    const QRect& r = m_rectTracker.isValid() ? m_rectTracker : m_pTracker->m_rectHome.toQRect();
    // The frame begins two pixels before the home and ends one pixel past it. For a home of 620 x
    // 470 at (12, 12) it is 623 x 473 at (10, 10).
    CUtilBitmap::DrawSunkenFrame(painter, QRect(r.x() - 2, r.y() - 2, r.width() + 3, r.height() + 3));
}

void CDlgBBBildsize::mousePressEvent(QMouseEvent* event)
{
    // Not the base's panning: a press on the control goes to the control.
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_pTracker->geometry().contains(pos)) {
        m_pTracker->OnLButtonDown(pos);
        event->accept();
        return;
    }
    CResizeDialog::mousePressEvent(event);
}

void CDlgBBBildsize::mouseMoveEvent(QMouseEvent* event)
{
    // Goes straight to CResizeDialog and so passes over the handling in CBasisBildbearbeitung, in
    // keeping with the press; the release below does likewise.
    CResizeDialog::mouseMoveEvent(event);
}

void CDlgBBBildsize::mouseReleaseEvent(QMouseEvent* event)
{
    CResizeDialog::mouseReleaseEvent(event);
}
