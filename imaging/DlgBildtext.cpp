/*
 * Lets the user write a text box onto the current picture and hands out a copy with the box drawn
 * in. Two sets of coordinates run side by side: picture pixels (m_rectTextBild, m_textBild) and
 * pixels of the drawing area (m_rectBild, m_rectText), tied together by m_dScale. A change in a
 * control goes through UpdateData into m_werte, then through MeasureText if the box size can
 * change, and then through RenderText, which ends in Redraw. PlaceText puts the box at its chosen
 * place, while the mouse moves m_rectText directly. ComposeCopy turns the shown position back into
 * picture pixels.
 */
#include "imaging/DlgBildtext.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "imaging/DlgBildtextHelper.h"
#include "imaging/ImagingIds.h"
#include "imaging/TextKastenSteuerung.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kBtxSektion = u"Text"_s;
constexpr int kBtxMaxText = 999;
// The area has a fixed size, so the display scale changes with the picture and not with the
// window.
constexpr QSize kBtxFlaeche(560, 420);

// Cuts towards zero, so 12.5 gives 12 and -0.7 gives 0. The clamp comes before the cast because
// converting a double outside the int range is undefined, and the shift fields accept values up to
// the int limit.
int btxGanz(double d)
{
    return int(std::clamp(std::trunc(d), -1.0e9, 1.0e9));
}

} // namespace

// The drawing area: paints the picture and the box, and passes the mouse to the dialog.
class CBildtextFlaeche : public QWidget
{
public:
    explicit CBildtextFlaeche(CDlgBildtext* pDlg)
        : QWidget(pDlg)
        , m_pDlg(pDlg)
    {
        setFixedSize(kBtxFlaeche);
        // Qt then skips clearing the background, so MalFlaeche has to fill the whole area before
        // it draws anything else.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_pDlg->MalFlaeche(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pDlg->MausDruck(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move event carries no button of its own, so the held buttons are tested here, unlike
        // in press and release.
        if (event->buttons() & Qt::LeftButton)
            m_pDlg->MausZug(event->position().toPoint());
    }
    // Qt keeps sending the mouse to the widget that got the press, so the release arrives even
    // when the pointer has left the area.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pDlg->MausLos();
    }

private:
    CDlgBildtext* m_pDlg;
};

// The starting values for LeseEinstellungen, which returns them unchanged when there is no program
// profile.
CDlgBildtext::Einstellungen::Einstellungen()
{
    font.lfHeight = CTextKasten::PunktHoehe(18);
    font.lfFaceName = u"Arial"_s;
    // Both background colours carry alpha 0x64, which is 100 of 255 or about 39 per cent opaque;
    // the border and letter colours have full alpha.
    brushBk.Farbe1 = Argb(0x64FF0000u);
    brushBk.Farbe2 = Argb(0x640000FFu);
    brushBk.Typ = 2;
    brushRand.Farbe1 = brushRand.Farbe2 = Argb(0xFF000000u);
    brushRand.Typ = 0;
    brushSchrift.Farbe1 = brushSchrift.Farbe2 = Argb(0xFF000000u);
    brushSchrift.Typ = 1;
    strBildtext = u"Mein Bildtext"_s;
}

// The controls exist from here on but hold no settings yet. OnInitDialog fills them, and until
// then m_bInitialisiert keeps the handlers quiet.
CDlgBildtext::CDlgBildtext(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BILDTEXT, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Bildtext"_s);
    BaueControls();
}

CDlgBildtext::~CDlgBildtext() = default;

// Looks a control up by the object name "ctl_" plus its number, so number 5 is found as "ctl_5".
// Returns null when no child has that name.
QWidget* CDlgBildtext::Ctrl(int nID) const
{
    return findChild<QWidget*>(u"ctl_%1"_s.arg(nID));
}

// Builds the widgets first and connects them last. That order matters: the group builders fill
// m_pRandBreite, m_pPosition and m_pAusrichtung, and Ctrl finds a button only after it has been
// created and named.
void CDlgBildtext::BaueControls()
{
    namespace T = TextKastenSteuerung;
    const auto name = &T::Benenne;
    const auto knopf = [this](int nID, const QString& text) { return T::Knopf(this, nID, text); };
    const auto zahl = [this](int nID, int nMin, int nMax) { return T::Zahl(this, nID, nMin, nMax); };

    auto* pHaupt = new QHBoxLayout(this);
    auto* pLinks = new QVBoxLayout;
    pHaupt->addLayout(pLinks);
    m_pFlaeche = new CBildtextFlaeche(this);
    name(m_pFlaeche, Res::IDC_BTX_FLAECHE);
    pLinks->addWidget(m_pFlaeche);
    auto* pTextZeile = new QHBoxLayout;
    pLinks->addLayout(pTextZeile);
    auto* pText = new CTextKastenEdit(this);
    name(pText, Res::IDC_BTX_TEXT);
    pText->setFixedHeight(72);
    pText->setTabChangesFocus(true);
    // Typing alone neither measures nor draws; the new text is taken over when the edit calls this
    // function. Before the opening is done it must do nothing, since UpdateData would overwrite
    // m_werte with controls that are not filled yet.
    pText->verlassen = [this] {
        if (!m_bInitialisiert)
            return;
        UpdateData(true);
        MeasureText();
        RenderText();
    };
    m_pText = pText;
    pTextZeile->addWidget(m_pText, 1);
    auto* pQuelle = knopf(Res::IDC_BTX_TEXTQUELLE, u"Bildtext ..."_s);
    pTextZeile->addWidget(pQuelle, 0, Qt::AlignTop);
    connect(m_pText, &QPlainTextEdit::textChanged, this, [this] {
        // At most 999 characters, as the edit always held.
        const QString s = m_pText->toPlainText();
        // A pasted text of 1005 characters is cut to its first 999 and the cursor goes to the end.
        // setPlainText raises textChanged again, but the second pass finds 999 characters and
        // stops there.
        if (s.size() > kBtxMaxText) {
            QTextCursor c = m_pText->textCursor();
            m_pText->setPlainText(s.left(kBtxMaxText));
            c.setPosition(kBtxMaxText);
            m_pText->setTextCursor(c);
        }
    });

    auto* pNavi = new QHBoxLayout;
    pLinks->addLayout(pNavi);
    // The buttons are created and named here, but this method connects no handler to them. The
    // same holds for preview, export, import, quality and cancel below.
    const struct
    {
        int nID;
        const char16_t* text;
    } navigation[] = { { Res::IDC_BB_ERSTES, u"|<" }, { Res::IDC_BB_VORHERIGES, u"<" },
        { Res::IDC_BB_NAECHSTES, u">" }, { Res::IDC_BB_LETZTES, u">|" } };
    for (const auto& n : navigation)
        pNavi->addWidget(knopf(n.nID, QString::fromUtf16(n.text)));
    pNavi->addStretch(1);

    auto* pRechts = new QVBoxLayout;
    pHaupt->addLayout(pRechts);
    // Font and brushes.
    pRechts->addWidget(T::FarbenGruppe(this, m_pRandBreite));
    // The nine places and the alignment.
    pRechts->addWidget(T::PositionsGruppe(this, m_pPosition));
    pRechts->addWidget(T::AusrichtungsGruppe(this, m_pAusrichtung));

    auto* pAbstand = new QGroupBox(u"Textoffset"_s, this);
    auto* pAbstandL = new QGridLayout(pAbstand);
    pAbstandL->addWidget(new QLabel(u"Breite"_s, this), 0, 0);
    // The limits of both margin fields must match the clamps in LeseEinstellungen.
    m_pOffsetX = zahl(Res::IDC_BTX_OFFSET_X, 0, 1000);
    pAbstandL->addWidget(m_pOffsetX, 0, 1);
    pAbstandL->addWidget(new QLabel(u"Höhe"_s, this), 1, 0);
    m_pOffsetY = zahl(Res::IDC_BTX_OFFSET_Y, 0, 1000);
    pAbstandL->addWidget(m_pOffsetY, 1, 1);
    pRechts->addWidget(pAbstand);

    auto* pVersatz = new QGroupBox(u"Offset"_s, this);
    auto* pVersatzL = new QGridLayout(pVersatz);
    // The shift is practically unlimited in both directions, because KeepTextInside brings the box
    // back into the picture afterwards.
    constexpr int kMax = std::numeric_limits<int>::max();
    pVersatzL->addWidget(new QLabel(u"X"_s, this), 0, 0);
    m_pXPos = zahl(Res::IDC_BTX_XPOS, -kMax, kMax);
    pVersatzL->addWidget(m_pXPos, 0, 1);
    pVersatzL->addWidget(new QLabel(u"Y"_s, this), 1, 0);
    m_pYPos = zahl(Res::IDC_BTX_YPOS, -kMax, kMax);
    pVersatzL->addWidget(m_pYPos, 1, 1);
    pRechts->addWidget(pVersatz);

    pRechts->addStretch(1);
    pRechts->addWidget(knopf(Res::IDC_BB_VORSCHAU, u"Vorschau"_s));
    pRechts->addWidget(knopf(Res::IDC_BB_EXPORT, u"Kopie exportieren ..."_s));
    pRechts->addWidget(knopf(Res::IDC_BB_IMPORT, u"Import in Datenbank"_s));
    auto* pQualitaet = new CMyQualityButton(this);
    name(pQualitaet, Res::IDC_BB_QUALITAET);
    // Otherwise Enter in the dialog could press this button, as Qt makes push buttons in a dialog
    // auto-default.
    pQualitaet->setAutoDefault(false);
    pRechts->addWidget(pQualitaet);
    pRechts->addWidget(knopf(2, u"Abbrechen"_s));

    m_pHelper = new CDlgBildtextHelper(this);
    connect(m_pHelper, &CDlgBildtextHelper::FeldGewaehlt, this, &CDlgBildtext::OnBildtextFeld);

    // The handlers; none acts while the values are shown or before the opening is done.
    const auto bereit = [this] { return m_bInitialisiert && !m_bSetzeWerte; };
    // The buttons made by the group builders are reached through their numbers. The casts are
    // unchecked, so these numbers must stay on push buttons.
    connect(static_cast<QPushButton*>(Ctrl(Res::IDC_BTX_SCHRIFT)), &QPushButton::clicked, this,
        &CDlgBildtext::OnSchrift);
    // One handler serves the three brushes; the number is captured by value because the loop
    // variable is gone when the click comes.
    for (const int nID : { Res::IDC_BTX_HINTERGRUND, Res::IDC_BTX_RANDFARBE, Res::IDC_BTX_SCHRIFTFARBE })
        connect(static_cast<QPushButton*>(Ctrl(nID)), &QPushButton::clicked, this,
            [this, nID] { OnPinsel(nID); });
    connect(pQuelle, &QPushButton::clicked, this, &CDlgBildtext::OnTextquelle);
    // No UpdateData is needed here, since PlaceText reads the controls itself. The box size does
    // not depend on the place, so nothing is measured either.
    connect(m_pPosition, &QButtonGroup::idClicked, this, [this, bereit](int) {
        if (bereit())
            PlaceText();
    });
    // A changed shift counts from the chosen place again, so a position reached by dragging is
    // given up.
    for (QSpinBox* p : { m_pXPos, m_pYPos })
        connect(p, &QSpinBox::valueChanged, this, [this, bereit](int) {
            if (bereit())
                PlaceText();
        });
    connect(m_pAusrichtung, &QButtonGroup::idClicked, this, [this, bereit](int) {
        if (!bereit())
            return;
        UpdateData(true);
        RenderText();
    });
    // The border width does not enter the size worked out in MeasureText, so drawing again is
    // enough.
    connect(m_pRandBreite, &QSpinBox::valueChanged, this, [this, bereit](int) {
        if (!bereit())
            return;
        UpdateData(true);
        RenderText();
    });
    // The margins are part of the box size, so it must be measured before it is drawn. PlaceText
    // is left out, so a dragged box keeps its corner unless it has to move to stay inside the
    // picture.
    for (QSpinBox* p : { m_pOffsetX, m_pOffsetY })
        connect(p, &QSpinBox::valueChanged, this, [this, bereit](int) {
            if (!bereit())
                return;
            UpdateData(true);
            MeasureText();
            RenderText();
        });
}

CDlgBildtext::Einstellungen CDlgBildtext::LeseEinstellungen()
{
    Einstellungen e;
    PrivateProfile* pIni = CIniFile::ProgramProfile();
    if (!pIni)
        return e;
    // The font is read into a separate record, so a failed read leaves the default font untouched.
    LogFont lf;
    if (CUtilUmgebung::ReadWriteLOGFONT(true, lf, *pIni, kBtxSektion, u"Font"_s))
        e.font = lf;
    CPinsel::ReadWriteBRUSHDATEN(true, &e.brushBk, *pIni, kBtxSektion, u"BrushBk"_s);
    CPinsel::ReadWriteBRUSHDATEN(true, &e.brushRand, *pIni, kBtxSektion, u"BrushRand"_s);
    CPinsel::ReadWriteBRUSHDATEN(true, &e.brushSchrift, *pIni, kBtxSektion, u"BrushSchrift"_s);
    // Held to the dialog's ranges: a hand-edited margin must not ask for a giant box.
    e.nRandBreite = std::clamp(pIni->GetInt(kBtxSektion, u"RandBreite"_s, 0), 0, 99);
    e.nOffsetX = std::clamp(pIni->GetInt(kBtxSektion, u"OffsetX"_s, 20), 0, 1000);
    e.nOffsetY = std::clamp(pIni->GetInt(kBtxSektion, u"OffsetY"_s, 0), 0, 1000);
    e.nPosition = std::clamp(pIni->GetInt(kBtxSektion, u"Position"_s, 7), 0, 8);
    e.nXPos = pIni->GetInt(kBtxSektion, u"XPos"_s, 0);
    e.nYPos = pIni->GetInt(kBtxSektion, u"YPos"_s, 0);
    e.nAusrichtung = pIni->GetInt(kBtxSektion, u"Ausrichtung"_s, 1);
    // Line breaks are stored as the two characters backslash and n, and become real breaks here.
    // An empty or absent entry keeps the default text.
    QString text = pIni->GetString(kBtxSektion, u"Bildtext"_s);
    text.replace(u"\\n"_s, u"\n"_s);
    if (!text.isEmpty())
        e.strBildtext = text;
    return e;
}

// Writes m_werte as it stands, so the caller must run UpdateData(true) first. Without a profile,
// or with a read-only one, nothing is written.
void CDlgBildtext::SchreibeEinstellungen() const
{
    PrivateProfile* pIni = CIniFile::ProgramProfile();
    if (!pIni || pIni->isReadOnly())
        return;
    // The same functions read and write through changeable arguments, while this method is const,
    // so they are given local copies of the font and brushes.
    LogFont lf = m_werte.font;
    CUtilUmgebung::ReadWriteLOGFONT(false, lf, *pIni, kBtxSektion, u"Font"_s);
    BRUSHDATEN b = m_werte.brushBk;
    CPinsel::ReadWriteBRUSHDATEN(false, &b, *pIni, kBtxSektion, u"BrushBk"_s);
    b = m_werte.brushRand;
    CPinsel::ReadWriteBRUSHDATEN(false, &b, *pIni, kBtxSektion, u"BrushRand"_s);
    b = m_werte.brushSchrift;
    CPinsel::ReadWriteBRUSHDATEN(false, &b, *pIni, kBtxSektion, u"BrushSchrift"_s);
    pIni->WriteInt(kBtxSektion, u"RandBreite"_s, m_werte.nRandBreite);
    pIni->WriteInt(kBtxSektion, u"OffsetX"_s, m_werte.nOffsetX);
    pIni->WriteInt(kBtxSektion, u"OffsetY"_s, m_werte.nOffsetY);
    pIni->WriteInt(kBtxSektion, u"Position"_s, m_werte.nPosition);
    pIni->WriteInt(kBtxSektion, u"XPos"_s, m_werte.nXPos);
    pIni->WriteInt(kBtxSektion, u"YPos"_s, m_werte.nYPos);
    pIni->WriteInt(kBtxSektion, u"Ausrichtung"_s, m_werte.nAusrichtung);
    // The reverse of the reading: a text of two lines is stored as one line with backslash and n
    // between them, because an ini value cannot span lines.
    QString text = CTextKasten::Zeilen(m_werte.strBildtext);
    text.replace(u"\n"_s, u"\\n"_s);
    pIni->WriteString(kBtxSektion, u"Bildtext"_s, text);
}

// True carries the controls into m_werte, false shows m_werte in the controls. Font and brushes
// are not touched in either direction; they have no value control and are changed directly by
// OnSchrift and OnPinsel.
bool CDlgBildtext::UpdateData(bool bSpeichern)
{
    if (!bSpeichern) {
        ZeigeWerte();
        return true;
    }
    m_werte.strBildtext = m_pText->toPlainText();
    m_werte.nRandBreite = m_pRandBreite->value();
    m_werte.nOffsetX = m_pOffsetX->value();
    m_werte.nOffsetY = m_pOffsetY->value();
    m_werte.nXPos = m_pXPos->value();
    m_werte.nYPos = m_pYPos->value();
    // checkedId is -1 while no button is checked; the stored value then stays.
    if (m_pPosition->checkedId() >= 0)
        m_werte.nPosition = m_pPosition->checkedId();
    if (m_pAusrichtung->checkedId() >= 0)
        m_werte.nAusrichtung = m_pAusrichtung->checkedId();
    return true;
}

// Shows m_werte without setting off the handlers. Otherwise setting the first margin would run
// UpdateData(true), which would read the still old second margin back over the new value in
// m_werte.
void CDlgBildtext::ZeigeWerte()
{
    // The former state is put back at the end instead of false, so a call made while the flag is
    // already set does not lift it early.
    const bool bVorher = m_bSetzeWerte;
    m_bSetzeWerte = true;
    // setPlainText clears the undo history and moves the cursor to the start, so an unchanged text
    // is left alone.
    if (m_pText->toPlainText() != m_werte.strBildtext)
        m_pText->setPlainText(m_werte.strBildtext);
    m_pRandBreite->setValue(m_werte.nRandBreite);
    m_pOffsetX->setValue(m_werte.nOffsetX);
    m_pOffsetY->setValue(m_werte.nOffsetY);
    m_pXPos->setValue(m_werte.nXPos);
    m_pYPos->setValue(m_werte.nYPos);
    if (QAbstractButton* p = m_pPosition->button(m_werte.nPosition))
        p->setChecked(true);
    // A number without a button gives null here, and the present choice stays checked.
    if (QAbstractButton* p = m_pAusrichtung->button(m_werte.nAusrichtung))
        p->setChecked(true);
    m_bSetzeWerte = bVorher;
}

// Gathers what CTextKasten needs for drawing. The font is m_font, which must be renewed whenever
// m_werte.font changes.
TextKastenStil CDlgBildtext::Stil() const
{
    TextKastenStil stil;
    stil.font = m_font;
    stil.brushBk = m_werte.brushBk;
    stil.brushRand = m_werte.brushRand;
    stil.brushSchrift = m_werte.brushSchrift;
    stil.nRandBreite = m_werte.nRandBreite;
    stil.nOffsetX = m_werte.nOffsetX;
    stil.nOffsetY = m_werte.nOffsetY;
    stil.nAusrichtung = m_werte.nAusrichtung;
    return stil;
}

// Loads the picture, then the settings, then places the box. m_bInitialisiert stays false until
// the controls show the stored values, so nothing can write half-filled controls into m_werte.
void CDlgBildtext::OnInitDialog()
{
    m_bInitialisiert = false;
    // A vector picture is drawn into a raster copy first.
    m_bVektorErlaubt = true;
    CBasisBildbearbeitung::OnInitDialog();
    if (m_bAbbruch)
        return;
    PrepareBitmaps();
    if (m_anzeige.isNull()) {
        m_bAbbruch = true;
        EndDialog(QDialog::Rejected);
        return;
    }
    // SetBild also reports the chosen field, but OnBildtextFeld ignores it because
    // m_bInitialisiert is still false. For now just the window's texts are renewed.
    if (m_pHelper->isVisible())
        m_pHelper->SetBild(GetBild());
    m_bZiehen = false;
    // The box starts empty at the picture's corner; MeasureText gives it a size and PlaceText its
    // position.
    m_rectText = QRect(m_rectBild.topLeft(), QSize(0, 0));
    m_rectTextBild = QRect();
    m_werte = LeseEinstellungen();
    m_font = CTextKasten::Schrift(m_werte.font);
    ZeigeWerte();
    // Set before the first drawing, so that Redraw may already refresh an open picture window.
    m_bInitialisiert = true;
    // The size must be known first, since PlaceText works out the corner from it.
    MeasureText();
    PlaceText();
}

void CDlgBildtext::OnDestroy()
{
    // After a failed opening the controls do not hold the stored settings, so saving them would
    // overwrite the user's values. UpdateData comes first to catch a text still being edited.
    if (m_bInitialisiert) {
        UpdateData(true);
        SchreibeEinstellungen();
    }
    m_bInitialisiert = false;
    m_textBild = QImage();
    m_ergebnis.reset();
    m_anzeige = QImage();
    m_pHelper->hide();
    CBasisBildbearbeitung::OnDestroy();
}

// The new picture can have another size and scale, so the box is measured and drawn again.
// PlaceText is not called: the box keeps its corner in the drawing area as far as it fits inside
// the new picture.
void CDlgBildtext::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    PrepareBitmaps();
    // A chosen field follows the picture (the window reports the choice again).
    if (!m_anzeige.isNull() && m_pHelper->isVisible())
        m_pHelper->SetBild(GetBild());
    MeasureText();
    RenderText();
}

// Fetches the picture and works out where and how large it is shown. ComposeCopy calls this too,
// so it must leave m_rectText and m_textBild alone.
void CDlgBildtext::PrepareBitmaps()
{
    const QImage quelle = QuellBild();
    if (quelle.isNull())
        return;
    m_anzeige = quelle;
    // Pointers handed out earlier by ComposeCopy end here.
    m_ergebnis.reset();
    m_rectArea = QRect(QPoint(0, 0), m_pFlaeche->size());
    QSize fit = quelle.size();
    // Four pixels are held back, two on each side, for the sunken frame. In the 560 x 420 area
    // this leaves 556 x 416 for the picture.
    ScaleToFit(fit, m_rectArea.width() - 4, m_rectArea.height() - 4);
    // Centres the picture in that room. If a picture of 1112 x 1664 is fitted to 278 x 416, its
    // left edge is (556 - 278) / 2 + 2 = 141 and its top edge is 2.
    m_rectBild = QRect(m_rectArea.left() + (m_rectArea.width() - 4 - fit.width()) / 2 + 2,
        m_rectArea.top() + (m_rectArea.height() - 4 - fit.height()) / 2 + 2, fit.width(), fit.height());
    // Whole-pixel sizes can make the two ratios differ slightly, so their mean is used. In the
    // example both are 0.25.
    m_dScale = (double(fit.width()) / quelle.width() + double(fit.height()) / quelle.height()) / 2.0;
}

// Works out the box size twice from one measurement: in picture pixels for drawing, and scaled for
// the display. It needs the current m_werte, m_font, m_rectBild and m_dScale.
void CDlgBildtext::MeasureText()
{
    m_bTextPasst = true;
    const QSizeF gemessen = CTextKasten::Messen(m_werte.strBildtext, m_font, m_werte.nAusrichtung);
    m_rectTextBild = QRect(QPoint(0, 0), CTextKasten::Groesse(gemessen, m_werte.nOffsetX, m_werte.nOffsetY));
    // The margin counts on both sides. A text of 300 x 60 with margins 20 and 0 at scale 0.25
    // gives (300 + 40) * 0.25 = 85 by 15. setSize keeps the corner where it is.
    m_rectText.setSize(QSize(btxGanz((gemessen.width() + 2.0 * m_werte.nOffsetX) * m_dScale),
        btxGanz((gemessen.height() + 2.0 * m_werte.nOffsetY) * m_dScale)));
    // A box exactly as wide as the picture still fits. Width and height are tested separately, so
    // both messages can appear. While m_bTextPasst is false, RenderText draws no box and MausDruck
    // starts no drag.
    if (m_rectText.width() > m_rectBild.width()) {
        m_bTextPasst = false;
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 264);
    }
    if (m_rectText.height() > m_rectBild.height()) {
        m_bTextPasst = false;
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 265);
    }
    KeepTextInside();
}

void CDlgBildtext::KeepTextInside()
{
    m_rectText = CTextKasten::InnenHalten(m_rectText, m_rectBild);
}

// Draws the box at the size found by MeasureText, so that must have run after any change of size.
// The old image is dropped first: with an empty text or one that does not fit, no box is left, and
// ComposeCopy gives the plain picture.
void CDlgBildtext::RenderText()
{
    m_textBild = QImage();
    if (m_rectTextBild.width() > 0 && m_rectTextBild.height() > 0 && !m_werte.strBildtext.isEmpty()
        && m_bTextPasst)
        m_textBild = CTextKasten::Rendern(m_werte.strBildtext, Stil(), m_rectTextBild.size());
    Redraw();
}

// Moves the box to one of the nine places plus the shift, which discards a dragged position.
void CDlgBildtext::PlaceText()
{
    UpdateData(true);
    m_rectText = m_rectText.normalized();
    const QPoint ecke = CTextKasten::Platzieren(m_rectText.size(), m_rectBild, m_werte.nPosition);
    // The shift is given in picture pixels and has to be scaled: 50 at scale 0.25 is 12.5, cut to
    // 12 on the display.
    m_rectText.moveTopLeft(
        ecke + QPoint(btxGanz(m_werte.nXPos * m_dScale), btxGanz(m_werte.nYPos * m_dScale)));
    KeepTextInside();
    RenderText();
}

// Draws the box into a full-size copy of the picture. The dialog owns the result; the pointer
// holds until the next PrepareBitmaps, ComposeCopy or OnDestroy.
const GdiBitmap* CDlgBildtext::ComposeCopy()
{
    PrepareBitmaps();
    if (m_anzeige.isNull())
        return nullptr;
    GdiBitmap kopie;
    kopie.image = m_anzeige.convertToFormat(QImage::Format_ARGB32);
    if (kopie.image.isNull())
        return nullptr;
    if (!m_textBild.isNull()) {
        // The painter lives in this block so that it has finished with the image before the copy
        // is moved away.
        QPainter painter(&kopie.image);
        // Takes the shown position back to picture pixels: a box 25 pixels right of the picture's
        // edge at scale 0.25 is drawn at 25 / 0.25 = 100. The box image already has picture
        // resolution and is not scaled.
        painter.drawImage(QPointF((m_rectText.left() - m_rectBild.left()) / m_dScale,
                              (m_rectText.top() - m_rectBild.top()) / m_dScale),
            m_textBild);
    }
    m_ergebnis = std::move(kopie);
    return &*m_ergebnis;
}

// The base wants a const method, but composing renews the display data and m_ergebnis, hence the
// cast.
const GdiBitmap* CDlgBildtext::GetBitmapKopie() const
{
    // The copy is made when it is asked for, so it shows the box where the user last saw it.
    return const_cast<CDlgBildtext*>(this)->ComposeCopy();
}

// Repaints the area and, if the picture window is open, renews that as well. The callback is
// optional and is tested before it is called.
void CDlgBildtext::Redraw()
{
    m_pFlaeche->update();
    if (m_bInitialisiert && Dienste().bildfensterOffen && Dienste().bildfensterOffen())
        OnVorschau();
}

// Paints from back to front: background, picture, box, drag frame, sunken frame.
void CDlgBildtext::MalFlaeche(QPainter& painter)
{
    painter.fillRect(m_pFlaeche->rect(), palette().color(QPalette::Window));
    const GraphicsQuality qualitaet = SetGraphicsQuality(painter);
    if (!m_anzeige.isNull())
        CUtilBitmap::DrawImage(painter, QRectF(m_rectBild), m_anzeige, qualitaet);
    // The box image has picture resolution and is shrunk or stretched to m_rectText here.
    if (!m_textBild.isNull() && !m_rectText.isEmpty())
        CUtilBitmap::DrawImage(painter, QRectF(m_rectText), m_textBild, qualitaet);
    if (m_bZiehen) {
        // The drag frame: two white pixels along the box.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen two pixels wide lies on both sides of its line, so the rectangle is drawn one
        // pixel further in to keep the frame within the box.
        painter.drawRect(m_rectText.adjusted(1, 1, -1, -1));
    }
    CUtilBitmap::DrawSunkenFrame(painter, m_rectArea.adjusted(0, 0, -2, -2));
}

// Starts a drag if the click is on the picture and the text fits. An 85 x 15 box clicked at (200,
// 100) gets its corner at (158, 93).
void CDlgBildtext::MausDruck(QPoint pt)
{
    if (!m_rectBild.contains(pt) || !m_bTextPasst)
        return;
    m_ptLetzt = pt;
    m_bZiehen = true;
    // The box jumps to the click, centred on it; it is kept inside at the next move.
    m_rectText.moveTopLeft(pt - QPoint(m_rectText.width() / 2, m_rectText.height() / 2));
    m_pFlaeche->update();
}

// Moves the box by the distance since the last event and pushes it back at the picture's edges.
// Just the area is repainted; an open picture window follows in MausLos, once per drag.
void CDlgBildtext::MausZug(QPoint pt)
{
    if (!m_bZiehen)
        return;
    m_rectText.translate(pt - m_ptLetzt);
    // Uses x plus width because QRect::right() is one less. With the picture ending at 419 and a
    // box of width 85 at 350, the overshoot is 435 - 419 = 16, and the box goes back to 334.
    const int nRechts = m_rectText.x() + m_rectText.width() - (m_rectBild.x() + m_rectBild.width());
    if (nRechts >= 0)
        m_rectText.translate(-nRechts, 0);
    else if (m_rectText.left() < m_rectBild.left())
        m_rectText.translate(m_rectBild.left() - m_rectText.left(), 0);
    // The same for the bottom and top edges. Testing one edge of each pair is enough, as the box
    // is no larger than the picture during a drag.
    const int nUnten = m_rectText.y() + m_rectText.height() - (m_rectBild.y() + m_rectBild.height());
    if (nUnten >= 0)
        m_rectText.translate(0, -nUnten);
    else if (m_rectText.top() < m_rectBild.top())
        m_rectText.translate(0, m_rectBild.top() - m_rectText.top());
    // The pointer is remembered even when the edge held the box back, so the box follows at once
    // when the pointer turns round.
    m_ptLetzt = pt;
    m_pFlaeche->update();
}

void CDlgBildtext::MausLos()
{
    if (!m_bZiehen)
        return;
    // Cleared before Redraw, so the next painting leaves out the drag frame.
    m_bZiehen = false;
    Redraw();
}

void CDlgBildtext::OnSchrift()
{
    const std::optional<LogFont> font
        = TextKastenSteuerung::WaehleSchrift(this, m_werte.font, m_schriftDialog);
    if (!font)
        return;
    // Both must change together: m_werte.font is what gets saved, m_font is what measures and
    // draws.
    m_werte.font = *font;
    m_font = CTextKasten::Schrift(*font);
    // The box follows the new font at once.
    UpdateData(true);
    MeasureText();
    RenderText();
}

void CDlgBildtext::OnPinsel(int nID)
{
    // A reference, so the brush dialog edits the settings in place. Any number other than
    // background or border means the letter brush.
    BRUSHDATEN& brush = nID == Res::IDC_BTX_HINTERGRUND ? m_werte.brushBk
        : nID == Res::IDC_BTX_RANDFARBE                 ? m_werte.brushRand
                                                        : m_werte.brushSchrift;
    // A set m_pinselDialog takes the place of the real dialog. Brushes do not change the box size,
    // so drawing again is enough.
    const bool bOk = m_pinselDialog ? m_pinselDialog(this, brush) : CDlgPinsel::Bearbeiten(this, brush);
    if (bOk)
        RenderText();
}

// SetBild reports the choice at once, so a field chosen earlier replaces the caption as soon as
// the window is shown again.
void CDlgBildtext::OnTextquelle()
{
    m_pHelper->ShowModeless(this);
    m_pHelper->SetBild(GetBild());
}

void CDlgBildtext::OnBildtextFeld(int nFeld)
{
    CBild* pBild = GetBild();
    if (!pBild || !m_bInitialisiert)
        return;
    // The other controls are read first, because ZeigeWerte writes all of them back and would
    // otherwise undo entries not yet taken over.
    UpdateData(true);
    // The choice "none" keeps the present caption; an empty field empties it, and RenderText then
    // draws no box.
    if (nFeld >= 0 && nFeld < CDlgBildtextHelper::kKeinFeld)
        m_werte.strBildtext = CDlgBildtextHelper::FeldText(*pBild, nFeld);
    ZeigeWerte();
    MeasureText();
    RenderText();
}
