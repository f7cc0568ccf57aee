/*
 * Turns pixels whose three channels fall inside chosen intervals into a brush's colour or pattern.
 * The spin boxes are the source of the intervals: UpdateData copies them into m_nVon and m_nBis,
 * BerechneKopie hands these and m_brush to the static Ersetze and stores the result in m_kopie,
 * and the callers then show it. Mouse moves write the colour under the pointer into read-only
 * fields, and F2 reads the numbers back from their text, so these fields are state as well as
 * display. Until OnInitDialog sets m_bInit, field changes, mouse moves and BerechneKopie have no
 * effect.
 */
#include "imaging/DlgBBColorKey.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/BildAttribute.h"
#include "core/image/BildBaender.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/SettingsKeys.h"
#include "imaging/ImagingIds.h"
#include "ui/controls/MyBrushCtrl.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// One channel's row: its group, the two fields and the colour of its readout.
struct KanalZeile
{
    const char16_t* gruppe;
    // These four are control numbers, not channel values; the constructor turns each into an
    // object name of the form ctl_<number>.
    int nVon;
    int nBis;
    int nText;
    int nAnzeige;
    const char16_t* name;
    QRgb farbe;
};

// Row k must describe channel k of the enum Kanal: the constructor stores the controls of a row at
// index k, and ZeigeFarbe, OnF2 and Ersetze use the same index for red, green and blue.
constexpr KanalZeile kKanaele[CDlgBBColorKey::KANAELE] = {
    { u"Farbe Rot", Res::IDC_CK_ROT_VON, Res::IDC_CK_ROT_BIS, Res::IDC_CK_ROT_TEXT, Res::IDC_CK_ROT, u"Rot",
        0xFF800000u },
    { u"Farbe Grün", Res::IDC_CK_GRUEN_VON, Res::IDC_CK_GRUEN_BIS, Res::IDC_CK_GRUEN_TEXT, Res::IDC_CK_GRUEN,
        u"Grün", 0xFF008000u },
    { u"Farbe Blau", Res::IDC_CK_BLAU_VON, Res::IDC_CK_BLAU_BIS, Res::IDC_CK_BLAU_TEXT, Res::IDC_CK_BLAU,
        u"Blau", 0xFF000080u },
};

/// How far F2 opens each interval around the colour under the mouse.
constexpr int kF2Rand = 5;

/// Straight-alpha `s` drawn over straight-alpha `d` (source over), straight alpha again.
QRgb ueber(QRgb s, QRgb d)
{
    // The sum is only right on premultiplied channels, so both colours are converted first and the
    // result is converted back. Adding 127 rounds to the nearest value. Example: white with alpha
    // 128 over opaque black gives 128 + 0 = 128 per colour channel and 128 + (255 * 127 + 127) /
    // 255 = 255 for alpha, an opaque mid grey.
    const QRgb sp = qPremultiply(s);
    const QRgb dp = qPremultiply(d);
    const int rest = 255 - qAlpha(s);
    const auto kanal = [rest](int a, int b) { return a + (b * rest + 127) / 255; };
    return qUnpremultiply(qRgba(kanal(qRed(sp), qRed(dp)), kanal(qGreen(sp), qGreen(dp)),
        kanal(qBlue(sp), qBlue(dp)), kanal(qAlpha(sp), qAlpha(dp))));
}

} // namespace

CDlgBBColorKey::CDlgBBColorKey(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_COLORKEY, pListe, std::move(dienste), parent)
    , m_brush(BRUSHDATEN::fromDefault(SettingsKeys::Dlg_Transparent::TransBrushDefault))
{
    setWindowTitle(u"Transparenz"_s);
    const int nRechts = 722;
    const int nUnten = BaueBasisControls(QPoint(10, 8), QSize(340, 255), QPoint(nRechts, 28), 170, 0);

    int y = nUnten + 12;
    auto* pZeile1 = new QLabel(
        u"Alle Bildpunkte, deren Farbanteil zwischen den unten angegebenen Intervallen liegen"_s, this);
    pZeile1->setGeometry(10, y, 700, 20);
    auto* pZeile2 = new QLabel(u"sind transparent und werden durch die transparente Farbe ersetzt."_s, this);
    pZeile2->setGeometry(10, y + 20, 700, 20);

    // The three channels' intervals side by side.
    y += 48;
    for (int k = 0; k < KANAELE; ++k) {
        const KanalZeile& z = kKanaele[k];
        // The boxes start at 10, 188 and 366 and are 170 wide, so the last ends at 536, just left
        // of the colour readout at 546.
        const int x = 10 + k * 178;
        auto* pGruppe = new QGroupBox(QString::fromUtf16(z.gruppe), this);
        pGruppe->setGeometry(x, y, 170, 88);
        const struct
        {
            const char16_t* text;
            int nID;
            // A reference to m_pVon or m_pBis, so the assignment in the loop below fills the
            // member arrays directly.
            std::array<QSpinBox*, KANAELE>& feld;
        } felder[] = { { u"von", z.nVon, m_pVon }, { u"bis", z.nBis, m_pBis } };
        for (int i = 0; i < 2; ++i) {
            auto* pText = new QLabel(QString::fromUtf16(felder[i].text), this);
            pText->setGeometry(x + 12, y + 24 + i * 30, 40, 24);
            auto* pSpin = new QSpinBox(this);
            pSpin->setObjectName(u"ctl_%1"_s.arg(felder[i].nID));
            pSpin->setGeometry(x + 56, y + 24 + i * 30, 100, 26);
            pSpin->setRange(0, 255);
            // A typed number counts once it is complete (Enter, the focus leaving): its first
            // digits are no entry of their own to be refused.
            pSpin->setKeyboardTracking(false);
            felder[i].feld[std::size_t(k)] = pSpin;
            connect(pSpin, &QSpinBox::valueChanged, this, &CDlgBBColorKey::OnIntervallGeaendert);
        }
    }

    // The colour under the mouse pointer, in the channels' colours.
    auto* pAktuell = new QGroupBox(u"Aktuelle Farbe unter dem Mauszeiger"_s, this);
    pAktuell->setGeometry(546, y, 346, 88);
    for (int k = 0; k < KANAELE; ++k) {
        const KanalZeile& z = kKanaele[k];
        const int x = 558 + k * 110;
        auto* pText = new QLabel(QString::fromUtf16(z.name), this);
        pText->setObjectName(u"ctl_%1"_s.arg(z.nText));
        pText->setGeometry(x, y + 22, 44, 24);
        auto* pAnzeige = new QLineEdit(this);
        pAnzeige->setObjectName(u"ctl_%1"_s.arg(z.nAnzeige));
        pAnzeige->setGeometry(x + 46, y + 22, 54, 24);
        pAnzeige->setReadOnly(true);
        pAnzeige->setFocusPolicy(Qt::NoFocus);
        QPalette palette = pText->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(z.farbe));
        // One palette serves both controls: the label draws with WindowText, the line edit with
        // Text.
        palette.setColor(QPalette::Text, QColor::fromRgb(z.farbe));
        pText->setPalette(palette);
        pAnzeige->setPalette(palette);
        m_pAnzeige[std::size_t(k)] = pAnzeige;
    }
    m_pF2 = new CMyStaticTitel(u"Mit der Taste F2 übernehmen"_s, this);
    m_pF2->setObjectName(u"ctl_%1"_s.arg(Res::IDC_CK_F2));
    m_pF2->setGeometry(558, y + 54, 322, 24);

    // The replacement brush.
    y += 100;
    auto* pPinselText = new QLabel(u"Farbe für die transparenten Bildpunkte"_s, this);
    pPinselText->setGeometry(10, y, 300, 26);
    m_pProbe = new CMyBrushCtrl(this);
    m_pProbe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_CK_PINSEL));
    m_pProbe->setGeometry(316, y, 90, 26);
    QPushButton* pAuswaehlen = Knopf(Res::IDC_CK_AUSWAEHLEN, u"Auswählen"_s, QRect(416, y, 120, 26));
    connect(pAuswaehlen, &QPushButton::clicked, this, &CDlgBBColorKey::OnAuswaehlen);

    y += 36;
    m_pHinweis = new CMyStaticTitel(u"Beim Abspeichern von Transparenz sollte das PNG Format gewählt werden. "
                                    u"Bei anderen Formaten geht die Transparenz verloren."_s,
        this);
    m_pHinweis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_CK_HINWEIS));
    m_pHinweis->setGeometry(10, y, 882, m_pHinweis->heightForWidth(882));
    // The height depends on how many lines the hint needs at its width, so the size can only be
    // fixed after the hint is laid out.
    setFixedSize(902, y + m_pHinweis->height() + 12);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    setMouseTracking(true);
}

CDlgBBColorKey::~CDlgBBColorKey() = default;

void CDlgBBColorKey::OnInitDialog()
{
    CBasisBildbearbeitung::OnInitDialog();
    if (m_bAbbruch)
        return;
    // Must be set before InitControls, whose call of BerechneKopie would otherwise return at once
    // and leave no copy to show. After an abort it stays false, and the handlers ignore input.
    m_bInit = true;
    // The brush of the last run; missing or empty: opaque magenta.
    m_brush = BRUSHDATEN::fromDefault(SettingsKeys::Dlg_Transparent::TransBrushDefault);
    CPinsel::ReadWriteBRUSHDATEN(true, &m_brush,
        QString::fromLatin1(SettingsKeys::Dlg_Transparent::TransBrush.section),
        QString::fromLatin1(SettingsKeys::Dlg_Transparent::TransBrush.key));
    m_bPinselGelesen = true;
    InitControls();
    ZeigeBilder();
    // The pointer's colour is read wherever it moves over the dialog, and F2 is taken from
    // whichever of its controls has the focus.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void CDlgBBColorKey::OnDestroy()
{
    // A brush never read (the picture could not be loaded) must not overwrite the stored one.
    if (m_bPinselGelesen && UpdateData(true))
        CPinsel::ReadWriteBRUSHDATEN(false, &m_brush,
            QString::fromLatin1(SettingsKeys::Dlg_Transparent::TransBrush.section),
            QString::fromLatin1(SettingsKeys::Dlg_Transparent::TransBrush.key));
    // With both flags cleared, a second call writes no brush and a late change of a field computes
    // nothing.
    m_bPinselGelesen = false;
    m_bInit = false;
    CBasisBildbearbeitung::OnDestroy();
}

// True reads the fields into m_nVon and m_nBis, false writes them back out. Nothing is checked
// here and the result is true in both directions; the order of the ends is judged by
// IntervalleGueltig.
bool CDlgBBColorKey::UpdateData(bool bSpeichern)
{
    if (!bSpeichern) {
        SchreibeIntervalle();
        return true;
    }
    for (int k = 0; k < KANAELE; ++k) {
        m_nVon[std::size_t(k)] = m_pVon[std::size_t(k)]->value();
        m_nBis[std::size_t(k)] = m_pBis[std::size_t(k)]->value();
    }
    return true;
}

void CDlgBBColorKey::SchreibeIntervalle()
{
    // Blocked: a half-written set of intervals is never checked (nor computed).
    for (int k = 0; k < KANAELE; ++k) {
        // An unblocked setValue would run OnIntervallGeaendert, which reads all fields back into
        // the arrays. Going from 0..0 to 195..205, the first write would give 195..0, bring up the
        // message and replace the new upper end 205 with the old 0.
        const QSignalBlocker b1(m_pVon[std::size_t(k)]);
        const QSignalBlocker b2(m_pBis[std::size_t(k)]);
        m_pVon[std::size_t(k)]->setValue(m_nVon[std::size_t(k)]);
        m_pBis[std::size_t(k)]->setValue(m_nBis[std::size_t(k)]);
    }
}

// Equal ends are valid and select a single value. The spin boxes already keep every number within
// 0..255, so for values read from them only von > bis can fail.
bool CDlgBBColorKey::IntervalleGueltig() const
{
    for (int k = 0; k < KANAELE; ++k) {
        const int von = m_nVon[std::size_t(k)];
        const int bis = m_nBis[std::size_t(k)];
        if (von < 0 || von > bis || bis > 255)
            return false;
    }
    return true;
}

// Resets the intervals to 0..0, which keys pure black only, and keeps the brush. The arrays must
// reach the fields before BerechneKopie, because that reads the fields again. Showing the result
// is left to the caller.
void CDlgBBColorKey::InitControls()
{
    m_nVon.fill(0);
    m_nBis.fill(0);
    m_pProbe->SetBrush(m_brush);
    UpdateData(false);
    BerechneKopie();
}

void CDlgBBColorKey::OnIntervallGeaendert()
{
    if (!m_bInit)
        return;
    UpdateData(true);
    if (IntervalleGueltig()) {
        BerechneKopie();
        ZeigeBilder();
        return;
    }
    // The message can take the focus away, so it is given back to the field being edited. The
    // QPointer becomes null if that widget is deleted while the message is open.
    QPointer<QWidget> pFokus = QApplication::focusWidget();
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FARBWERTE_UNGUELTIG);
    if (pFokus)
        pFokus->setFocus();
}

void CDlgBBColorKey::OnAuswaehlen()
{
    // The dialog edits a duplicate, so cancelling leaves m_brush as it was. A function set through
    // SetPinselFrage takes the place of the real dialog.
    BRUSHDATEN brush = m_brush;
    const bool bOk = m_pinselFrage ? m_pinselFrage(brush, this) : CDlgPinsel::Bearbeiten(this, brush);
    if (!bOk)
        return;
    m_brush = brush;
    m_pProbe->SetBrush(m_brush);
    BerechneKopie();
    ZeigeKopie();
}

void CDlgBBColorKey::ZeigeFarbe(QPoint pos)
{
    QImage punkt;
    // Renders one point of the dialog with its child controls, so the value is what is drawn
    // there, be it a scaled picture, a label or a frame. Outside the dialog the image stays null
    // and the fields are cleared.
    if (rect().contains(pos))
        punkt = grab(QRect(pos, QSize(1, 1))).toImage();
    for (int k = 0; k < KANAELE; ++k) {
        if (punkt.isNull()) {
            m_pAnzeige[std::size_t(k)]->clear();
            continue;
        }
        const QRgb p = punkt.pixel(0, 0);
        const int v = k == ROT ? qRed(p) : k == GRUEN ? qGreen(p) : qBlue(p);
        m_pAnzeige[std::size_t(k)]->setText(QString::number(v));
    }
}

void CDlgBBColorKey::OnF2()
{
    for (int k = 0; k < KANAELE; ++k) {
        // An empty field counts as 0.
        const int v = std::clamp(m_pAnzeige[std::size_t(k)]->text().toInt(), 0, 255);
        // A shown 252 gives 247..255 and a shown 3 gives 0..8. The lower end can therefore never
        // pass the upper one, and the check that follows accepts the set.
        m_nVon[std::size_t(k)] = std::max(0, v - kF2Rand);
        m_nBis[std::size_t(k)] = std::min(255, v + kF2Rand);
    }
    // The fields must be written first, since OnIntervallGeaendert starts by reading them back
    // into the arrays. The explicit call is needed because the writing itself sends no signals.
    UpdateData(false);
    OnIntervallGeaendert();
}

bool CDlgBBColorKey::eventFilter(QObject* watched, QEvent* event)
{
    auto* pWidget = qobject_cast<QWidget*>(watched);
    if (pWidget && m_bInit && (pWidget == this || isAncestorOf(pWidget))) {
        if (event->type() == QEvent::MouseMove) {
            const auto* pMaus = static_cast<QMouseEvent*>(event);
            m_bMausDrin = true;
            // The position arrives in the child's coordinates, while ZeigeFarbe expects those of
            // the dialog.
            ZeigeFarbe(pWidget->mapTo(this, pMaus->position().toPoint()));
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2
            && m_bMausDrin) {
            OnF2();
            // Consuming the key keeps it from travelling up to keyPressEvent, which would run OnF2
            // a second time.
            return true;
        }
    }
    return CBasisBildbearbeitung::eventFilter(watched, event);
}

// Serves F2 when the dialog itself has the focus; the filter is installed on its child controls
// only.
void CDlgBBColorKey::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && m_bInit && m_bMausDrin) {
        OnF2();
        event->accept();
        return;
    }
    CBasisBildbearbeitung::keyPressEvent(event);
}

// Covers the bare areas between the controls; moves over a control come through the event filter.
void CDlgBBColorKey::mouseMoveEvent(QMouseEvent* event)
{
    CBasisBildbearbeitung::mouseMoveEvent(event);
    if (!m_bInit)
        return;
    m_bMausDrin = true;
    ZeigeFarbe(event->position().toPoint());
}

void CDlgBBColorKey::leaveEvent(QEvent* event)
{
    // Qt sends this when the pointer leaves the dialog altogether, not when it passes onto a child
    // control. F2 is then ignored, although the fields still show the last colour.
    m_bMausDrin = false;
    CBasisBildbearbeitung::leaveEvent(event);
}

// Uses no state of the dialog. A null source, or a colour key step that yields nothing, returns a
// null picture, which BerechneKopie takes as a reason to store no new copy.
QImage CDlgBBColorKey::Ersetze(const QImage& quelle, const BRUSHDATEN& brush,
    const std::array<int, KANAELE>* pVon, const std::array<int, KANAELE>* pBis, int threads)
{
    if (quelle.isNull())
        return QImage();
    // The source through the colour key: the keyed pixels become transparent.
    BildAttribute attribute;
    if (pVon && pBis)
        attribute.SetColorKey(
            qRgb((*pVon)[0], (*pVon)[1], (*pVon)[2]), qRgb((*pBis)[0], (*pBis)[1], (*pBis)[2]));
    QImage ergebnis;
    attribute.Apply(quelle, ergebnis, threads);
    if (ergebnis.isNull())
        return ergebnis;

    // Under it the brush: a solid one as one colour, any other painted over the whole picture.
    // A brush that paints nothing leaves the keyed pixels transparent.
    const QRect flaeche(QPoint(0, 0), ergebnis.size());
    const std::optional<QBrush> pinsel = CPinsel::CreateBrush(brush, flaeche);
    if (!pinsel)
        return ergebnis;
    QImage grund;
    QRgb nFarbe = 0;
    // A single colour needs no second picture of full size; the loop then reads nFarbe instead of
    // a row of grund.
    const bool bEinfarbig = pinsel->style() == Qt::SolidPattern;
    if (bEinfarbig) {
        nFarbe = pinsel->color().rgba();
    } else {
        grund = QImage(ergebnis.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and a pattern may leave gaps, so the ground is
        // cleared before painting.
        grund.fill(Qt::transparent);
        // The painter ends with this block, before the rows of grund are read below.
        QPainter painter(&grund);
        SetGraphicsQuality(painter);
        CPinsel::Fuellen(painter, brush, flaeche);
    }
    const int nBreite = ergebnis.width();
    // Each row of the result is written by one band only, while grund and nFarbe are merely read,
    // so the bands need no lock.
    imaging::RunBands(ergebnis.height(), 64, threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(ergebnis.scanLine(y));
            const auto* unten = bEinfarbig ? nullptr : reinterpret_cast<const QRgb*>(grund.constScanLine(y));
            for (int x = 0; x < nBreite; ++x) {
                const QRgb p = zeile[x];
                const int a = qAlpha(p);
                if (a == 255)
                    continue;
                const QRgb d = unten ? unten[x] : nFarbe;
                // A fully keyed pixel takes the brush value directly. Sending it through ueber
                // would premultiply it and lose colour precision at low alpha, and at alpha 0 the
                // colour altogether. Only partly transparent source pixels are blended.
                zeile[x] = a == 0 ? d : ueber(p, d);
            }
        }
    });
    return ergebnis;
}

void CDlgBBColorKey::GoToBild(int nRichtung)
{
    // The intervals and the brush stay; the copy is made anew of the picture now shown.
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    BerechneKopie();
    ZeigeOriginal();
    ZeigeKopie();
}

void CDlgBBColorKey::BerechneKopie()
{
    if (!m_bInit)
        return;
    CBasisBildbearbeitung::BerechneKopie();
    // The loaded picture's size, not the record's stored one.
    const QImage quelle = QuellBild();
    if (quelle.isNull())
        return;
    CMyWaitCursor warten;
    // Reading the fields here lets the copy follow them for callers that have not read them, such
    // as OnAuswaehlen and GoToBild.
    const bool bGelesen = UpdateData(true);
    QImage ergebnis = Ersetze(quelle, m_brush, bGelesen ? &m_nVon : nullptr, bGelesen ? &m_nBis : nullptr);
    if (ergebnis.isNull())
        return;
    // m_kopie is replaced as a whole and only once the new picture exists; a failed computation
    // returns before this point.
    GdiBitmap kopie;
    kopie.image = std::move(ergebnis);
    m_kopie = std::move(kopie);
}
