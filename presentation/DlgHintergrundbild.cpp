/*
 * Builds a bitmap from a picture to suit the screen and hands it to the desktop. DoModal has
 * Analyse compare the proportions first: on a match the bitmap is made at once, otherwise the
 * radios offer the ways and accept takes the chosen one. Both paths end in ErzeugeHintergrundbild,
 * which reads m_nArt, lets Berechne work out section and target size, writes the file and calls
 * SetWallpaper. m_pBild must be set before DoModal.
 */
#include "presentation/DlgHintergrundbild.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/PresentationIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The ways are numbered 0 to 4; the number is at once the button id in m_pGruppe, the offset of
// the control id and the value of m_nArt.
constexpr int kArten = 5;

// Qt gives the geometry in logical pixels, hence the device pixel ratio: 1280 x 720 at 1.5 makes
// 1920 x 1080. Without a screen a fixed size is used.
QSize PrimaerBildschirm()
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return QSize(1024, 768);
    const qreal dpr = pScreen->devicePixelRatio();
    const QRect g = pScreen->geometry();
    return QSize(qRound(g.width() * dpr), qRound(g.height() * dpr));
}

QString Ordner(const QString& strOrdner)
{
    if (!strOrdner.isEmpty())
        return strOrdner;
    if (const PrivateProfile* pIni = CIniFile::ProgramProfile(); pIni && !pIni->filePath().isEmpty())
        return QFileInfo(pIni->filePath()).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Korvinax"_s;
}

} // namespace

CDlgHintergrundbild::Aufbau CDlgHintergrundbild::Berechne(int nArt, const QSize& bild, const QSize& schirm)
{
    const int w0 = bild.width();
    const int h0 = bild.height();
    const int S = schirm.width();
    const int T = schirm.height();
    Aufbau a;
    a.quelle = QRect(0, 0, w0, h0);
    switch (nArt) {
    case 0: {
        // For a 4000 x 3000 picture on a 1920 x 1080 screen the covering size is 1920 x 1440. Half
        // of the 360 surplus rows is 180, and 180 * 3000 / 1440 makes nOben 375, so the section is
        // 4000 x 2250. The product is formed in 64 bits because a large picture could overflow an
        // int.
        int wc = w0;
        int hc = h0;
        ScaleToFill(wc, hc, S, T);
        // The cut is announced in pixels of the covering size; the picture loses the same share
        // of its own pixels, so what is left keeps the picture's proportions.
        int nLinks = 0;
        int nOben = 0;
        if (wc > S)
            nLinks = static_cast<int>(static_cast<qint64>((wc - S) / 2) * w0 / wc);
        if (hc > T)
            nOben = static_cast<int>(static_cast<qint64>((hc - T) / 2) * h0 / hc);
        a.quelle = QRect(nLinks, nOben, w0 - 2 * nLinks, h0 - 2 * nOben);
        a.ziel = QSize(S, T);
        break;
    }
    case 2:
        a.ziel = QSize(S, T);
        break;
    case 3:
        a.ziel = QSize(w0, h0);
        a.bGekachelt = true;
        break;
    // Ways 1 and 4 come here. The bitmap is only as large as the fitted picture; the border of way
    // 1 is not part of it.
    default: {
        int wf = w0;
        int hf = h0;
        ScaleToFit(wf, hf, S, T);
        a.ziel = QSize(wf, hf);
        break;
    }
    }
    return a;
}

// m_bildschirm reads the member m_anschluss, since the parameter has already been moved from; this
// relies on m_anschluss being declared first in the class.
CDlgHintergrundbild::CDlgHintergrundbild(Anschluss anschluss, QWidget* pParent)
    : QDialog(pParent)
    , m_anschluss(std::move(anschluss))
    , m_bildschirm(m_anschluss.bildschirm.isEmpty() ? PrimaerBildschirm() : m_anschluss.bildschirm)
{
    setObjectName(u"IDD_%1"_s.arg(Res::IDD_HINTERGRUNDBILD));
    setWindowTitle(u"Hintergrundbild"_s);
    m_pTitel = new CMyStaticTitel(
        u"Das Hintergrundbild kann nicht genau auf die Bildschirmgröße skaliert werden."_s, this);
    m_pTitel->setObjectName(ctlName(Res::IDC_HB_TITEL));

    auto* pBox = new QGroupBox(u"Wie soll das Hintergrundbild gebildet werden ?"_s, this);
    auto* pBoxLayout = new QVBoxLayout(pBox);
    m_pGruppe = new QButtonGroup(this);
    for (int i = 0; i < kArten; ++i) {
        auto* pRadio = new QRadioButton(pBox);
        pRadio->setObjectName(ctlName(Res::IDC_HB_VERSCHNITT + i));
        m_pGruppe->addButton(pRadio, i);
        pBoxLayout->addWidget(pRadio);
    }
    // Only these two texts are fixed; the other three hold measures and are filled in by Analyse.
    Radio(2)->setText(u"Bild strecken, das Bild wird dadurch verzerrt"_s);
    Radio(4)->setText(u"Ohne Hintergrundbild"_s);

    const DialogKnoepfe knoepfe = OkAbbrechen(this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTitel);
    pLayout->addWidget(pBox);
    pLayout->addLayout(knoepfe.zeile);
}

CDlgHintergrundbild::~CDlgHintergrundbild() = default;

QRadioButton* CDlgHintergrundbild::Radio(int nArt) const
{
    return qobject_cast<QRadioButton*>(m_pGruppe->button(nArt));
}

// Prefers the size stored in the record, which spares loading the picture. If loading fails too,
// the unusable stored size is returned and Analyse turns it down.
QSize CDlgHintergrundbild::BildGroesse()
{
    if (!m_pBild)
        return QSize();
    QSize groesse = m_pBild->GetBildSize();
    if (groesse.width() > 0 && groesse.height() > 0)
        return groesse;
    // No stored size: the loaded picture's own.
    const bool bGeladen = m_pBild->GetBitmap() != nullptr;
    if (m_pBild->MakeBitmap() && m_pBild->GetBitmap())
        groesse = m_pBild->GetBitmap()->image.size();
    if (!bGeladen)
        m_pBild->FreeBitmap();
    return groesse;
}

// Fits the picture, then covers the screen with it, and puts the measures into the radio texts.
// With 4000 x 3000 on 1920 x 1080, fitting gives 1440 x 1080, a border of 240 on each side or 25
// percent; covering gives 1920 x 1440, a cut of 180 at top and bottom or 33 percent. If either
// leaves no difference, m_nArt is set and the method returns early.
bool CDlgHintergrundbild::Analyse()
{
    const QSize bild = BildGroesse();
    const int w0 = bild.width();
    const int h0 = bild.height();
    const int S = m_bildschirm.width();
    const int T = m_bildschirm.height();
    if (w0 <= 0 || h0 <= 0 || S <= 0 || T <= 0)
        return false;

    int wf = w0;
    int hf = h0;
    ScaleToFit(wf, hf, S, T);
    if (wf < S) {
        Radio(1)->setText(StringTable::format(Res::IDS_HB_RAND_LR, { (S - wf) / 2, (S - wf) * 100 / S }));
    } else if (hf >= T) {
        m_nArt = 1;
        return true;
    } else {
        Radio(1)->setText(StringTable::format(Res::IDS_HB_RAND_OU, { (T - hf) / 2, (T - hf) * 100 / T }));
    }

    int wc = w0;
    int hc = h0;
    ScaleToFill(wc, hc, S, T);
    if (wc > S) {
        Radio(0)->setText(
            StringTable::format(Res::IDS_HB_VERSCHNITT_LR, { (wc - S) / 2, (wc - S) * 100 / S }));
    } else if (hc <= T) {
        m_nArt = 0;
        return true;
    } else {
        Radio(0)->setText(
            StringTable::format(Res::IDS_HB_VERSCHNITT_OU, { (hc - T) / 2, (hc - T) * 100 / T }));
    }

    Radio(3)->setText(StringTable::format(Res::IDS_HB_ORIGINAL, { w0, h0 }));
    return false;
}

// m_nArt is preset because Analyse changes it only on a match. The return value tells whether the
// picture fitted, not whether the wallpaper was set.
bool CDlgHintergrundbild::OnInitDialog()
{
    m_nArt = 0;
    const bool bPasst = Analyse();
    if (QAbstractButton* pRadio = m_pGruppe->button(m_nArt))
        pRadio->setChecked(true);
    if (bPasst)
        ErzeugeHintergrundbild();
    return bPasst;
}

int CDlgHintergrundbild::DoModal()
{
    if (OnInitDialog())
        return 0;
    return exec();
}

void CDlgHintergrundbild::accept()
{
    // checkedId is -1 when no radio is checked; that becomes way 0.
    m_nArt = qMax(0, m_pGruppe->checkedId());
    ErzeugeHintergrundbild();
    QDialog::accept();
}

// Passes on m_csDatei as it stands, so the caller has to prepare it first, empty for the style
// Ohne.
CDesktopHintergrund::Ergebnis CDlgHintergrundbild::SetWallpaper(
    CDesktopHintergrund::Stil stil, QString& strGrund)
{
    if (m_anschluss.setzen)
        return m_anschluss.setzen(m_csDatei, stil, &strGrund);
    return CDesktopHintergrund::Setzen(m_csDatei, stil, &strGrund);
}

bool CDlgHintergrundbild::ErzeugeHintergrundbild()
{
    m_csDatei = QDir(Ordner(m_anschluss.strOrdner)).filePath(u"Korvinax.bmp"_s);
    Rueckmeldung().FehlerListeLeeren();
    const auto melden = [](const QString& strGrund) {
        Rueckmeldung().ProgMessageBox(
            CRueckmeldung::ART_FEHLER, StringTable::format(Res::IDS_HB_NICHT_GESETZT, { strGrund }));
        return false;
    };
    if (!m_pBild)
        return false;

    // Remembered so that a bitmap loaded only here is freed again, after a failure as well, while
    // one that was there before stays.
    const bool bGeladen = m_pBild->GetBitmap() != nullptr;
    if (!m_pBild->MakeBitmap() || !m_pBild->GetBitmap() || m_pBild->GetBitmap()->image.isNull()) {
        if (!bGeladen)
            m_pBild->FreeBitmap();
        return melden(StringTable::format(Res::IDS_HB_NICHT_LADBAR, { m_pBild->GetBildPath() }));
    }
    // A reference into the picture's own bitmap, so FreeBitmap may come only after its last use,
    // the saving below.
    const GdiBitmap& quelle = *m_pBild->GetBitmap();
    QSize bild = m_pBild->GetBildSize();
    if (bild.width() <= 0 || bild.height() <= 0)
        bild = quelle.image.size();
    // The stored size may differ from the file's: the rectangle is scaled to the loaded pixels.
    Aufbau aufbau = Berechne(m_nArt, bild, m_bildschirm);
    // Stored as 4000 x 3000 but loaded as 2000 x 1500, the factors are 0.5: a section of 4000 x
    // 2250 from row 375 becomes 2000 x 1125 from row 188. The target size is not scaled.
    if (bild != quelle.image.size()) {
        const double fx = double(quelle.image.width()) / bild.width();
        const double fy = double(quelle.image.height()) / bild.height();
        aufbau.quelle = QRect(qRound(aufbau.quelle.x() * fx), qRound(aufbau.quelle.y() * fy),
            qRound(aufbau.quelle.width() * fx), qRound(aufbau.quelle.height() * fy));
    }
    GdiBitmap neu;
    neu.image = CUtilBitmap::CopyBitmapRect(quelle.image, aufbau.quelle, QRect(QPoint(0, 0), aufbau.ziel),
        false, InterpolationModeHighQualityBicubic);
    bool bGeschrieben = false;
    if (!neu.image.isNull()) {
        QDir().mkpath(QFileInfo(m_csDatei).absolutePath());
        bGeschrieben = CUtilSpeichern::SaveImageWithProperties(m_csDatei, neu, &quelle, true, -1);
    }
    if (!bGeladen)
        m_pBild->FreeBitmap();
    if (!bGeschrieben)
        return melden(StringTable::format(Res::IDS_HB_NICHT_GESCHRIEBEN, { m_csDatei }));

    // Ways 0, 1 and 2 share the centred style, since their bitmaps already have their final size.
    CDesktopHintergrund::Stil stil = CDesktopHintergrund::Stil::Zentriert;
    if (m_nArt == 3)
        stil = CDesktopHintergrund::Stil::Gekachelt;
    else if (m_nArt == 4)
        stil = CDesktopHintergrund::Stil::Ohne;
    const QString strDatei = m_csDatei;
    // SetWallpaper reads the path from the member, so it is emptied for the call and restored
    // right after; m_csDatei then names the written file again.
    if (stil == CDesktopHintergrund::Stil::Ohne)
        m_csDatei.clear();
    QString strGrund;
    const CDesktopHintergrund::Ergebnis ergebnis = SetWallpaper(stil, strGrund);
    m_csDatei = strDatei;
    if (ergebnis == CDesktopHintergrund::Ergebnis::NichtUnterstuetzt) {
        Rueckmeldung().ProgMessageBox(
            CRueckmeldung::ART_AUSRUFEZEICHEN, StringTable::load(Res::IDS_HB_NICHT_UNTERSTUETZT));
        return false;
    }
    if (ergebnis == CDesktopHintergrund::Ergebnis::Fehler)
        return melden(strGrund);
    return true;
}
