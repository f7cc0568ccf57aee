/*
 * Sets up a text box to be copied into pictures and shows its effect on one sample picture.
 * DoModal calls OnInitDialog, which loads the sample, converts it to the target size and reads the
 * parameters into m_text. Changes then run down a chain: SetTextQuelle picks the text,
 * BerechneTextRect measures the box, BerechnePosition places it, ErzeugeTextBild renders it and
 * MalFlaeche paints it; handlers enter the chain at different steps. Sizes exist twice, in pixels
 * of the converted picture and, multiplied by m_dScale, in display pixels. The parameters are
 * saved on OK.
 */
#include "imaging/DlgBatchText.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/BildGroesse.h"
#include "core/image/UtilBitmap.h"
#include "core/list/BildArray.h"
#include "core/util/FormatDatum.h"
#include "imaging/ImagingIds.h"
#include "imaging/TextKastenSteuerung.h"
#include "platform/gdi/GdiBitmap.h"
#include "ui/dialogs/DlgDatumsformat.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDialogButtonBox>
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
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kBtbFlaeche(480, 360);

} // namespace

// The preview area: the converted picture with the box, in a sunken frame.
class CBatchTextFlaeche : public QWidget
{
public:
    explicit CBatchTextFlaeche(CDlgBatchText* pDlg)
        : QWidget(pDlg)
        , m_pDlg(pDlg)
    {
        setFixedSize(kBtbFlaeche);
        // Qt does not clear the background of an opaque widget, so MalFlaeche has to fill the
        // whole rectangle before it draws.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_pDlg->MalFlaeche(painter);
    }

private:
    CDlgBatchText* m_pDlg;
};

// Builds the controls and nothing more; the sample picture and the parameters arrive in
// OnInitDialog, so the dialog has to be opened through DoModal.
CDlgBatchText::CDlgBatchText(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : QDialog(parent)
    , m_pListe(pListe)
    , m_dienste(std::move(dienste))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BATCH_TEXT));
    setWindowTitle(u"Text in Bild kopieren"_s);
    BaueControls();
}

CDlgBatchText::~CDlgBatchText()
{
    // The preview record only borrowed the composite.
    m_vorschauBild.FreeBitmap();
}

// Finds a control by its object name and returns null if there is none. BaueControls casts the
// result for its connects without a check, so those controls must be made and named beforehand.
QWidget* CDlgBatchText::Ctrl(int nID) const
{
    return findChild<QWidget*>(u"ctl_%1"_s.arg(nID));
}

void CDlgBatchText::BaueControls()
{
    namespace T = TextKastenSteuerung;
    const auto name = &T::Benenne;
    const auto knopf = [this](int nID, const QString& text) { return T::Knopf(this, nID, text); };
    const auto zahl = [this](int nID, int nMax) { return T::Zahl(this, nID, 0, nMax); };

    auto* pHaupt = new QHBoxLayout(this);
    auto* pLinks = new QVBoxLayout;
    pHaupt->addLayout(pLinks);
    m_pFlaeche = new CBatchTextFlaeche(this);
    name(m_pFlaeche, Res::IDC_BTB_VORSCHAU_FLAECHE);
    pLinks->addWidget(m_pFlaeche);

    auto* pQuelleBox = new QGroupBox(u"Von wo soll der Bildtext genommen werden ?"_s, this);
    auto* pQuelleL = new QGridLayout(pQuelleBox);
    m_pQuelle = new QButtonGroup(this);
    const char16_t* quellen[] = { u"Bilddatum aus der Bilddatei", u"Immer diesen Text eintragen",
        u"Aus Feld Beschreibung", u"Aus Feld Herkunft", u"Aus Feld Suchbegriff1", u"Aus Feld Suchbegriff2",
        u"Aus Feld Bemerkung", u"Kein Text" };
    // The index serves as offset for the control ID and as button ID, and UpdateData stores the
    // latter as nTextStelle. Reordering the texts would therefore change the meaning of a stored
    // choice.
    for (int i = 0; i < 8; ++i) {
        auto* p = new QRadioButton(QString::fromUtf16(quellen[i]), this);
        name(p, Res::IDC_BTB_QUELLE0 + i);
        m_pQuelle->addButton(p, i);
        // The first two sources stand in column 0, rows 0 and 1; the others take column 1, rows 2
        // to 7. That leaves column 0 from row 2 down for the date format button and the text
        // field.
        pQuelleL->addWidget(p, i < 2 ? i : i - 2 + 2, i < 2 ? 0 : 1);
    }
    // The date's format and the fixed text beside their radios.
    m_pDatumsformat = knopf(Res::IDC_BTB_DATUMSFORMAT, u"Datumsformat"_s);
    pQuelleL->addWidget(m_pDatumsformat, 2, 0);
    auto* pFest = new CTextKastenEdit(this);
    name(pFest, Res::IDC_BTB_FEST);
    pFest->setFixedHeight(60);
    // Tab moves the focus on instead of being typed into the text.
    pFest->setTabChangesFocus(true);
    pFest->verlassen = [this] {
        if (!m_bInitialisiert || m_bSetzeWerte)
            return;
        // The parameters must be taken from the controls first, because the next line reads the
        // fixed text back from them.
        UpdateData(true);
        m_text.SetText(Parameter().strBildtext);
        BerechneTextRect();
    };
    m_pFest = pFest;
    pQuelleL->addWidget(m_pFest, 3, 0, 4, 1);
    pLinks->addWidget(pQuelleBox);

    auto* pRechts = new QVBoxLayout;
    pHaupt->addLayout(pRechts);
    pRechts->addWidget(T::FarbenGruppe(this, m_pRandBreite));

    auto* pAbstand = new QGroupBox(u"Textabstand"_s, this);
    auto* pAbstandL = new QGridLayout(pAbstand);
    pAbstandL->addWidget(new QLabel(u"links/rechts"_s, this), 0, 0);
    m_pRandX = zahl(Res::IDC_BTB_RAND_X, 100);
    pAbstandL->addWidget(m_pRandX, 0, 1);
    pAbstandL->addWidget(new QLabel(u"oben/unten"_s, this), 1, 0);
    m_pRandY = zahl(Res::IDC_BTB_RAND_Y, 100);
    pAbstandL->addWidget(m_pRandY, 1, 1);
    pRechts->addWidget(pAbstand);

    auto* pOffset = new QGroupBox(u"Textoffset"_s, this);
    auto* pOffsetL = new QGridLayout(pOffset);
    pOffsetL->addWidget(new QLabel(u"Breite"_s, this), 0, 0);
    m_pOffsetX = zahl(Res::IDC_BTX_OFFSET_X, 100);
    pOffsetL->addWidget(m_pOffsetX, 0, 1);
    pOffsetL->addWidget(new QLabel(u"Höhe"_s, this), 1, 0);
    m_pOffsetY = zahl(Res::IDC_BTX_OFFSET_Y, 100);
    pOffsetL->addWidget(m_pOffsetY, 1, 1);
    pRechts->addWidget(pOffset);

    pRechts->addWidget(T::PositionsGruppe(this, m_pPosition));
    pRechts->addWidget(T::AusrichtungsGruppe(this, m_pAusrichtung));
    pRechts->addStretch(1);
    pRechts->addWidget(knopf(Res::IDC_BB_VORSCHAU, u"Vorschau"_s));
    auto* pOk = knopf(1, u"OK"_s);
    pOk->setDefault(true);
    pRechts->addWidget(pOk);
    pRechts->addWidget(knopf(2, u"Abbrechen"_s));

    // The handlers; none acts before the opening is done or while values are shown.
    const auto bereit = [this] { return m_bInitialisiert && !m_bSetzeWerte; };
    connect(pOk, &QPushButton::clicked, this, &CDlgBatchText::accept);
    connect(static_cast<QPushButton*>(Ctrl(2)), &QPushButton::clicked, this, &QDialog::reject);
    connect(static_cast<QPushButton*>(Ctrl(Res::IDC_BTX_SCHRIFT)), &QPushButton::clicked, this,
        &CDlgBatchText::OnSchrift);
    for (const int nID : { Res::IDC_BTX_HINTERGRUND, Res::IDC_BTX_RANDFARBE, Res::IDC_BTX_SCHRIFTFARBE })
        connect(static_cast<QPushButton*>(Ctrl(nID)), &QPushButton::clicked, this,
            [this, nID] { OnPinsel(nID); });
    connect(m_pDatumsformat, &QPushButton::clicked, this, &CDlgBatchText::OnDatumsformat);
    connect(static_cast<QPushButton*>(Ctrl(Res::IDC_BB_VORSCHAU)), &QPushButton::clicked, this,
        &CDlgBatchText::OnVorschau);
    // Offsets change the size of the box and margins its place. Both go through BerechneTextRect,
    // which ends in the placing.
    for (QSpinBox* p : { m_pOffsetX, m_pOffsetY, m_pRandX, m_pRandY })
        connect(p, &QSpinBox::valueChanged, this, [this, bereit](int) {
            if (!bereit())
                return;
            UpdateData(true);
            BerechneTextRect();
        });
    // The border width is no input to the measuring or the placing, so rendering the box again is
    // enough.
    connect(m_pRandBreite, &QSpinBox::valueChanged, this, [this, bereit](int) {
        if (!bereit())
            return;
        UpdateData(true);
        ErzeugeTextBild();
    });
    connect(m_pAusrichtung, &QButtonGroup::idClicked, this, [this, bereit](int) {
        if (!bereit())
            return;
        UpdateData(true);
        ErzeugeTextBild();
    });
    // No UpdateData is needed here, since BerechnePosition calls it itself.
    connect(m_pPosition, &QButtonGroup::idClicked, this, [this, bereit](int) {
        if (bereit())
            BerechnePosition();
    });
    connect(m_pQuelle, &QButtonGroup::idClicked, this, [this, bereit](int) {
        if (!bereit())
            return;
        UpdateData(true);
        SetTextQuelle();
    });
}

// Works out the size a picture has after the conversion. Modes without a case here, and modes
// whose values are not positive, leave the size as it is.
QSize CDlgBatchText::KonvertierteGroesse(
    const QSize& groesse, int nSizeMode, int nProzent, int nBreite, int nHoehe)
{
    QSize neu = groesse;
    switch (nSizeMode) {
    // The product is formed in 64 bits so that it cannot overflow an int. 4000 x 3000 at 25
    // percent gives 1000 x 750; the division cuts off, so 3 x 100 gives 0 x 25, an empty size that
    // BereiteVorschauVor replaces with the grey area.
    case 0:
        if (nProzent > 0)
            neu = QSize(int(qint64(groesse.width()) * nProzent / 100),
                int(qint64(groesse.height()) * nProzent / 100));
        break;
    case 1:
        if (nBreite > 0 && nHoehe > 0)
            ScaleToFit(neu, nBreite, nHoehe);
        break;
    case 3:
        CalcDvdSize(neu);
        break;
    default:
        break;
    }
    return neu;
}

// The sample is the first picture of the list or, with m_bNurMarkiert set, the first marked one;
// null if there is none.
CBild* CDlgBatchText::VorschauBild() const
{
    if (!m_pListe)
        return nullptr;
    for (qsizetype i = 0; i < m_pListe->GetSize(); ++i) {
        CBild* pBild = m_pListe->GetAt(i);
        if (pBild && (!m_bNurMarkiert || (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0))
            return pBild;
    }
    return nullptr;
}

void CDlgBatchText::OnInitDialog()
{
    // The order matters: the flag keeps the handlers quiet while the values are filled in, the
    // preview sets the rectangles and the scale the measuring needs, and the parameters are read
    // before they are shown. SetTextQuelle comes last and runs the whole chain once.
    m_bInitialisiert = false;
    m_rectArea = QRect(QPoint(0, 0), m_pFlaeche->size());
    // The preview picture, loaded only for as long as the preview is made.
    QImage bild;
    if (CBild* pBild = VorschauBild()) {
        CMyWaitCursor warten;
        m_strPfad = pBild->GetBildPath();
        m_daten = BildTextDaten::Von(*pBild);
        // A bitmap the record already had stays with it; one loaded here is released again. The
        // QImage shares its pixels by reference count, so bild outlives that release.
        const bool bHatte = pBild->GetBitmap() != nullptr;
        if (pBild->MakeBitmap() && pBild->GetBitmap())
            bild = pBild->GetBitmap()->image;
        if (!bHatte)
            pBild->FreeBitmap();
    }
    BereiteVorschauVor(bild);
    m_text.ReadParameter();
    ZeigeWerte();
    m_bInitialisiert = true;
    SetTextQuelle();
    // The preview button needs the window service, a path and a picture that could be loaded; the
    // grey substitute does not count.
    if (QWidget* p = Ctrl(Res::IDC_BB_VORSCHAU))
        p->setEnabled(bool(m_dienste.bildfensterZeigen) && !m_strPfad.isEmpty() && !bild.isNull());
}

// Everything is prepared before exec, so a message about a text that is too large can appear
// before the dialog does.
int CDlgBatchText::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgBatchText::BereiteVorschauVor(const QImage& bild)
{
    // Two pixels on each side are left for the frame, which makes 476 x 356 of the 480 x 360 area.
    // A converted picture of 952 x 476 is shown as 476 x 238, at left 2 and top 2 + (356 - 238) /
    // 2 = 61, with a scale of 0.5.
    const QSize innen(m_rectArea.width() - 4, m_rectArea.height() - 4);
    QSize groesse = bild.isNull()
        ? QSize()
        : KonvertierteGroesse(bild.size(), m_nSizeMode, m_nProzent, m_nBreite, m_nHoehe);
    if (!bild.isNull() && !groesse.isEmpty())
        m_vorschau = CUtilBitmap::CopyBitmapRect(
            bild, QRect(QPoint(0, 0), bild.size()), QRect(QPoint(0, 0), groesse), false, 7);
    if (m_vorschau.isNull()) {
        // Nothing to preview: a grey area of the display's size stands for the picture.
        groesse = innen;
        m_vorschau = QImage(groesse, QImage::Format_ARGB32);
        m_vorschau.fill(QColor(128, 128, 128));
    }
    m_komposit = QImage();
    m_rectBild = QRect(QPoint(0, 0), groesse);
    QSize anzeige = groesse;
    ScaleToFit(anzeige, innen.width(), innen.height());
    m_rectAnzeige = QRect(QPoint(m_rectArea.left() + 2 + (innen.width() - anzeige.width()) / 2,
                              m_rectArea.top() + 2 + (innen.height() - anzeige.height()) / 2),
        anzeige);
    // Rounding to whole pixels can make the two axes differ slightly, so one mean factor is used
    // for both.
    m_dScale
        = (double(anzeige.width()) / groesse.width() + double(anzeige.height()) / groesse.height()) * 0.5;
    // The box starts empty at the picture's corner; BerechneTextRect gives it a size and
    // BerechnePosition its place.
    m_rectKasten = QRect(m_rectAnzeige.topLeft(), QSize(0, 0));
}

bool CDlgBatchText::UpdateData(bool bSpeichern)
{
    if (!bSpeichern) {
        ZeigeWerte();
        return true;
    }
    // Starting from the current parameters keeps the values that have no field here, such as the
    // font, the brushes and the date format.
    BatchTextParameter p = m_text.Parameter();
    p.strBildtext = m_pFest->toPlainText();
    p.nRandBreite = m_pRandBreite->value();
    p.nTextRandX = m_pRandX->value();
    p.nTextRandY = m_pRandY->value();
    p.nOffsetX = m_pOffsetX->value();
    p.nOffsetY = m_pOffsetY->value();
    // checkedId() is -1 while no button of the group is checked; the stored choice then stays.
    if (m_pQuelle->checkedId() >= 0)
        p.nTextStelle = m_pQuelle->checkedId();
    if (m_pPosition->checkedId() >= 0)
        p.nPosition = m_pPosition->checkedId();
    if (m_pAusrichtung->checkedId() >= 0)
        p.nAusrichtung = m_pAusrichtung->checkedId();
    m_text.SetParameter(p);
    return true;
}

void CDlgBatchText::ZeigeWerte()
{
    // setValue sends valueChanged, and the flag keeps the handlers from reading back half-filled
    // controls. The former value is restored, not simply false, so that calls may nest.
    const bool bVorher = m_bSetzeWerte;
    m_bSetzeWerte = true;
    const BatchTextParameter& p = m_text.Parameter();
    // setPlainText resets the cursor and the undo history, so it is skipped when the text is the
    // same.
    if (m_pFest->toPlainText() != p.strBildtext)
        m_pFest->setPlainText(p.strBildtext);
    m_pRandBreite->setValue(p.nRandBreite);
    m_pRandX->setValue(p.nTextRandX);
    m_pRandY->setValue(p.nTextRandY);
    m_pOffsetX->setValue(p.nOffsetX);
    m_pOffsetY->setValue(p.nOffsetY);
    // button() returns null for an unknown ID, so a stored number without a button leaves the
    // group unchanged.
    if (QAbstractButton* b = m_pQuelle->button(p.nTextStelle))
        b->setChecked(true);
    if (QAbstractButton* b = m_pPosition->button(p.nPosition))
        b->setChecked(true);
    if (QAbstractButton* b = m_pAusrichtung->button(p.nAusrichtung))
        b->setChecked(true);
    m_bSetzeWerte = bVorher;
}

void CDlgBatchText::SetTextQuelle()
{
    bool bDatum = false;
    bool bFest = false;
    // The call chooses the text from the picture's data and reports whether the date format and
    // the fixed text matter for this source; the two controls are enabled accordingly.
    m_text.SetTextQuelle(m_daten, &bDatum, &bFest);
    m_pDatumsformat->setEnabled(bDatum);
    m_pFest->setEnabled(bFest);
    BerechneTextRect();
}

void CDlgBatchText::BerechneTextRect()
{
    const BatchTextParameter& p = m_text.Parameter();
    // Measuring takes place in pixels of the converted picture, not of the display, so the limits
    // below are those of the real picture.
    const QSizeF gemessen = CTextKasten::Messen(Text(), CTextKasten::Schrift(p.font), p.nAusrichtung);
    QSize box = CTextKasten::Groesse(gemessen, p.nOffsetX, p.nOffsetY);
    // A box larger than the picture is reported and cut to the picture's size, and the work goes
    // on with the cut size. An empty text raises no message.
    if (!Text().isEmpty() && box.width() > m_rectBild.width()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, 264);
        box.setWidth(m_rectBild.width());
    }
    if (!Text().isEmpty() && box.height() > m_rectBild.height()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, 265);
        box.setHeight(m_rectBild.height());
    }
    m_groesseKasten = box;
    // The display box is the real one times the scale, with fractions cut off: 200 x 60 at 0.5
    // becomes 100 x 30. m_groesseKasten keeps the real size for rendering.
    m_rectKasten.setSize(QSize(int(box.width() * m_dScale), int(box.height() * m_dScale)));
    BerechnePosition();
}

void CDlgBatchText::BerechnePosition()
{
    // The position buttons lead here directly, so the controls are read before the parameters are
    // used.
    UpdateData(true);
    const BatchTextParameter& p = m_text.Parameter();
    // Margins are set in picture pixels and rounded for the display: 25 at a scale of 0.5 is 12.5
    // and becomes 13.
    const int nRandX = int(p.nTextRandX * m_dScale + 0.5);
    const int nRandY = int(p.nTextRandY * m_dScale + 0.5);
    const QRect container = m_rectAnzeige.adjusted(nRandX, nRandY, -nRandX, -nRandY);
    m_rectKasten.moveTopLeft(CTextKasten::Platzieren(m_rectKasten.size(), container, p.nPosition));
    // The bounds here are the whole shown picture, not the container reduced by the margins.
    m_rectKasten = CTextKasten::InnenHalten(m_rectKasten, m_rectAnzeige);
    ErzeugeTextBild();
}

void CDlgBatchText::ErzeugeTextBild()
{
    // The old image is dropped first, so an empty text or box leaves nothing to paint. Rendering
    // uses the real size, which lets OnVorschau draw the box without scaling it.
    m_kastenBild = QImage();
    if (!m_groesseKasten.isEmpty() && !Text().isEmpty())
        m_kastenBild = CTextKasten::Rendern(Text(), m_text.Parameter().Stil(), m_groesseKasten);
    m_pFlaeche->update();
}

void CDlgBatchText::MalFlaeche(QPainter& painter)
{
    CMyWaitCursor warten;
    // The order is the stacking: background, picture, text box and last the frame.
    painter.fillRect(m_pFlaeche->rect(), palette().color(QPalette::Window));
    const GraphicsQuality qualitaet = SetGraphicsQuality(painter);
    if (!m_vorschau.isNull())
        CUtilBitmap::DrawImage(painter, QRectF(m_rectAnzeige), m_vorschau, qualitaet);
    if (!m_kastenBild.isNull() && !m_rectKasten.isEmpty())
        CUtilBitmap::DrawImage(painter, QRectF(m_rectKasten), m_kastenBild, qualitaet);
    CUtilBitmap::DrawSunkenFrame(painter, m_rectArea.adjusted(0, 0, -2, -2));
}

void CDlgBatchText::OnSchrift()
{
    BatchTextParameter p = m_text.Parameter();
    // An empty result means no font was chosen, and nothing changes. A new font alters the text's
    // extent, so the box is measured again.
    const std::optional<LogFont> font = TextKastenSteuerung::WaehleSchrift(this, p.font, m_schriftDialog);
    if (!font)
        return;
    p.font = *font;
    m_text.SetParameter(p);
    BerechneTextRect();
}

void CDlgBatchText::OnPinsel(int nID)
{
    BatchTextParameter p = m_text.Parameter();
    // The reference points into the local copy p, so a cancelled brush dialog leaves m_text
    // untouched. Colours do not affect the size of the box, which is why rendering alone follows.
    BRUSHDATEN& brush = nID == Res::IDC_BTX_HINTERGRUND ? p.brushBk
        : nID == Res::IDC_BTX_RANDFARBE                 ? p.brushRand
                                                        : p.brushSchrift;
    const bool bOk = m_pinselDialog ? m_pinselDialog(this, brush) : CDlgPinsel::Bearbeiten(this, brush);
    if (!bOk)
        return;
    m_text.SetParameter(p);
    ErzeugeTextBild();
}

void CDlgBatchText::OnDatumsformat()
{
    BatchTextParameter p = m_text.Parameter();
    std::optional<int> format;
    if (m_datumsformatDialog) {
        format = m_datumsformatDialog(this, p.nDatumFormat);
    } else {
        CDlgDatumsformat dlg(this);
        dlg.m_nFormat = p.nDatumFormat;
        if (dlg.DoModal() == QDialog::Accepted)
            format = dlg.m_nFormat;
    }
    if (!format)
        return;
    // The value is held within the known formats before it is stored and used for formatting.
    p.nDatumFormat = std::clamp(*format, 0, kAnzahlDatumsformate - 1);
    m_text.SetParameter(p);
    m_text.SetText(FormatDatum(m_daten.datum, p.nDatumFormat));
    BerechneTextRect();
}

void CDlgBatchText::OnVorschau()
{
    if (!m_dienste.bildfensterZeigen || m_vorschau.isNull())
        return;
    // The composite is an image of its own; painting the box into it leaves m_vorschau without
    // text for the next preview.
    m_komposit = m_vorschau.convertToFormat(QImage::Format_ARGB32);
    if (!m_kastenBild.isNull() && m_dScale > 0.0) {
        QPainter painter(&m_komposit);
        // Display coordinates are taken back to picture pixels: a box at 62 over a picture
        // starting at 2 lies at (62 - 2) / 0.5 = 120.
        painter.drawImage(QPointF((m_rectKasten.left() - m_rectAnzeige.left()) / m_dScale,
                              (m_rectKasten.top() - m_rectAnzeige.top()) / m_dScale),
            m_kastenBild);
    }
    // The painter has ended with its block before the image is passed on. The composite is a
    // member because the record borrows it beyond this call.
    m_vorschauBild.SetBitmap(m_komposit);
    m_vorschauBild.SetBildSize(m_komposit.width(), m_komposit.height());
    m_vorschauBild.SetText(m_strPfad, CBild::TEXT_DATEINAME);
    m_dienste.bildfensterZeigen(m_vorschauBild, this);
}

void CDlgBatchText::accept()
{
    if (!UpdateData(true))
        return;
    // Saving happens here and not on cancelling, so a cancelled dialog leaves the stored
    // parameters as they were.
    m_text.WriteParameter();
    QDialog::accept();
}

void CDlgBatchText::done(int r)
{
    // QDialog's accept and reject both end in done. Clearing the flag first makes the handlers
    // ignore late signals while the dialog closes.
    m_bInitialisiert = false;
    QDialog::done(r);
}
