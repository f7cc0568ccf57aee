/*
 * Exchanges a picture with another program through the clipboard and takes the edited result as
 * the dialog's copy. Kopieren puts the source or the copy on the clipboard and starts m_timer,
 * whose running state is the flag for "waiting". Timer ticks and the clipboard's change signal
 * both end in Pruefen, which stops the wait once IstGeaendert sees a foreign picture and, with the
 * automatic option, calls OnHolen. OnHolen decodes through BildAus and replaces m_kopie only when
 * that yields a picture.
 */
#include "imaging/DlgBBExtern.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "imaging/ImagingIds.h"
#include "resources/StringIds.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Null when the application object is no QGuiApplication, since the clipboard needs one. Callers
// check for it.
QClipboard* zwischenablage()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

/// The picture types offered as bytes, the usual ones first.
QStringList bildFormate(const QMimeData& daten)
{
    QStringList formate;
    for (const char* bevorzugt : { "image/png", "image/bmp" })
        if (daten.hasFormat(QLatin1String(bevorzugt)))
            formate.append(QLatin1String(bevorzugt));
    // The remaining picture types follow in the order the clipboard lists them; contains keeps PNG
    // and BMP from appearing twice.
    for (const QString& format : daten.formats())
        if (format.startsWith(u"image/"_s) && !formate.contains(format))
            formate.append(format);
    return formate;
}

} // namespace

CDlgBBExtern::CDlgBBExtern(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_EXTERN, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Externe Bildbearbeitung"_s);
    const int nRechts = 722;
    // Returns the lower edge of the base's controls; the clipboard group and the window height
    // below are placed from it.
    const int nUnten = BaueBasisControls(QPoint(10, 8), QSize(340, 255), QPoint(nRechts, 28), 170, 0);
    const int y = nUnten + 14;
    auto* pGruppe = new QGroupBox(u"Zwischenablage"_s, this);
    pGruppe->setGeometry(10, y, 696, 128);
    QPushButton* pOriginal = Knopf(Res::IDC_EX_ORIGINAL_KOPIEREN,
        u"Originalbild zur Zwischenablage kopieren"_s, QRect(22, y + 24, 330, 26));
    connect(pOriginal, &QPushButton::clicked, this, &CDlgBBExtern::OnOriginalKopieren);
    QPushButton* pKopie = Knopf(
        Res::IDC_EX_KOPIE_KOPIEREN, u"Kopie zur Zwischenablage kopieren"_s, QRect(364, y + 24, 330, 26));
    connect(pKopie, &QPushButton::clicked, this, &CDlgBBExtern::OnKopieKopieren);
    m_pHolen = Knopf(
        Res::IDC_EX_HOLEN, u"Bearbeitetes Bild von der Zwischenablage holen"_s, QRect(22, y + 60, 672, 26));
    connect(m_pHolen, &QPushButton::clicked, this, &CDlgBBExtern::OnHolen);
    m_pAuto = new QCheckBox(u"Bild automatisch von der Zwischenablage holen"_s, this);
    m_pAuto->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EX_AUTO));
    m_pAuto->setGeometry(22, y + 94, 672, 24);
    setFixedSize(902, y + 128 + 14);

    // The timer is only set up here; Kopieren starts it. Until then Pruefen returns at once, so
    // the clipboard signal connected below has no effect while the dialog is idle.
    m_timer.setInterval(kTakt);
    connect(&m_timer, &QTimer::timeout, this, &CDlgBBExtern::Pruefen);
    if (QClipboard* pAblage = zwischenablage())
        connect(pAblage, &QClipboard::dataChanged, this, &CDlgBBExtern::Pruefen);
}

CDlgBBExtern::~CDlgBBExtern() = default;

void CDlgBBExtern::OnInitDialog()
{
    CBasisBildbearbeitung::OnInitDialog();
    if (m_bAbbruch)
        return;
    m_bAuto = CIniFile::GetProgramInt(SettingsKeys::BB_EXTERN::Auto) != 0;
    // Marks m_bAuto as really read, which OnDestroy requires before it writes the setting back.
    m_bAutoGelesen = true;
    m_pHolen->setEnabled(false);
    UpdateData(false);
    // "Kopie exportieren ..." is the default button.
    if (auto* pExport = findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_EXPORT)))
        pExport->setDefault(true);
}

void CDlgBBExtern::keyPressEvent(QKeyEvent* event)
{
    // Enter exports the copy (the base's dialogs take Enter for nothing).
    auto* pExport = findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_EXPORT));
    // With the export button missing or disabled, Enter goes on to the base like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && pExport
        && pExport->isEnabled()) {
        event->accept();
        pExport->click();
        return;
    }
    CBasisBildbearbeitung::keyPressEvent(event);
}

bool CDlgBBExtern::UpdateData(bool bSpeichern)
{
    if (bSpeichern)
        m_bAuto = m_pAuto->isChecked();
    else
        m_pAuto->setChecked(m_bAuto);
    return true;
}

void CDlgBBExtern::SetAuto(bool bAuto)
{
    // Changes only the member and the tick. A fetch follows from the next change Pruefen sees, and
    // the setting is written in OnDestroy.
    m_bAuto = bAuto;
    UpdateData(false);
}

void CDlgBBExtern::InitControls()
{
    BerechneKopie();
}

void CDlgBBExtern::BerechneKopie()
{
    CBasisBildbearbeitung::BerechneKopie();
    const QImage quelle = QuellBild();
    if (quelle.isNull())
        return;
    CMyWaitCursor warten;
    // A 1 : 1 copy of the source: same rectangle in and out.
    QImage kopie = CUtilBitmap::NewBitmap32(quelle.width(), quelle.height());
    if (kopie.isNull())
        return;
    QPainter painter(&kopie);
    SetGraphicsQuality(painter);
    // Source mode replaces the target's pixels together with their alpha instead of blending: a
    // pixel with alpha 128 arrives with alpha 128.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), quelle);
    // If painting did not finish properly, the half-drawn picture is dropped and m_kopie stays as
    // the base call left it.
    if (!painter.end())
        return;
    GdiBitmap bitmap;
    bitmap.image = std::move(kopie);
    m_kopie = std::move(bitmap);
}

void CDlgBBExtern::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    // The base may have ended the dialog while changing pictures; then there is nothing left to
    // compute or show.
    if (m_bAbbruch)
        return;
    BerechneKopie();
    ZeigeOriginal();
    ZeigeKopie();
}

void CDlgBBExtern::OnOriginalKopieren()
{
    Kopieren(QuellBild());
}

void CDlgBBExtern::OnKopieKopieren()
{
    const GdiBitmap* pKopie = GetBitmapKopie();
    // Without a copy a null image is passed on, which Kopieren answers with its error message.
    Kopieren(pKopie ? pKopie->image : QImage());
}

void CDlgBBExtern::Kopieren(const QImage& bild)
{
    // 1.
    if (!UpdateData(true))
        return;
    CMyWaitCursor warten;
    // 2. and 3. The picture as the clipboard's only content; other programs get it as PNG or BMP.
    QClipboard* pAblage = zwischenablage();
    if (!pAblage || bild.isNull()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_ZWISCHENABLAGE);
    } else {
        // setMimeData hands the object to the clipboard, which deletes it later; it must not be
        // deleted here.
        auto* pDaten = new QMimeData;
        pDaten->setImageData(bild);
        // 4. What the clipboard holds now is ours until another owner takes over.
        pAblage->setMimeData(pDaten);
        m_pEigene = pDaten;
    }
    // 5. The watch starts also after a failure: another program may still put a picture there.
    m_pHolen->setEnabled(false);
    m_timer.start();
}

bool CDlgBBExtern::IstGeaendert() const
{
    QClipboard* pAblage = zwischenablage();
    const QMimeData* pDaten = pAblage ? pAblage->mimeData() : nullptr;
    // Compares object addresses, not pixels. m_pEigene is a QPointer and turns null when the
    // clipboard deletes the data, so it cannot match a later object by a stale address.
    if (!pDaten || (m_pEigene && pDaten == m_pEigene.data()))
        return false;
    // Text or files alone do not end the wait; only an image or bytes of an image type do.
    return pDaten->hasImage() || !bildFormate(*pDaten).isEmpty();
}

void CDlgBBExtern::Pruefen()
{
    if (!m_timer.isActive())
        return;
    const bool bGeaendert = IstGeaendert();
    m_pHolen->setEnabled(bGeaendert);
    if (!bGeaendert)
        return;
    // Stopped before fetching, so one change is handled once: later ticks and signals are turned
    // away by the check at the top, even if a message box in OnHolen lets events through.
    m_timer.stop();
    // Reads the tick box at this moment, so ticking it during the wait still counts.
    UpdateData(true);
    if (m_bAuto)
        OnHolen();
}

QImage CDlgBBExtern::BildAus(const QMimeData* daten, bool& bAbgelehnt)
{
    bAbgelehnt = false;
    if (!daten)
        return {};
    const QStringList formate = bildFormate(*daten);
    for (const QString& format : formate) {
        const QByteArray bytes = daten->data(format);
        if (bytes.isEmpty())
            continue;
        QImage bild = CUtilBitmap::LoadBitmapData(bytes);
        if (!bild.isNull())
            return bild;
        // Decoding goes on with the next type, so the flag can be true although a picture is
        // returned. It is meaningful only together with a null result, which is how OnHolen uses
        // it.
        bAbgelehnt = true;
    }
    // The in-process way is open only when no image type was offered as bytes. Bytes refused above
    // are thus not decoded a second time by another route.
    if (!formate.isEmpty() || !daten->hasImage())
        return {};
    // A picture handed over inside this process, under the allocation limit as a paste.
    const int nVorher = QImageReader::allocationLimit();
    // The limit applies to the whole process, hence the restore right after the conversion. It is
    // counted in megabytes at 4 bytes per pixel: 100 million pixels would give 381.
    QImageReader::setAllocationLimit(int(CUtilBitmap::kFullPixelBudget * 4 / (1024 * 1024)));
    QImage bild = qvariant_cast<QImage>(daten->imageData());
    QImageReader::setAllocationLimit(nVorher);
    if (bild.isNull())
        return {};
    // Multiplied in 64 bits, because 50000 x 50000 is 2.5 billion and would overflow an int.
    if (qint64(bild.width()) * bild.height() > CUtilBitmap::kFullPixelBudget) {
        bAbgelehnt = true;
        return {};
    }
    return bild;
}

void CDlgBBExtern::OnHolen()
{
    // 1.
    if (!UpdateData(true))
        return;
    CMyWaitCursor warten;
    // 2. and 3.
    QClipboard* pAblage = zwischenablage();
    bool bAbgelehnt = false;
    QImage bild = BildAus(pAblage ? pAblage->mimeData() : nullptr, bAbgelehnt);
    if (bild.isNull()) {
        // A picture refused by the budget says so; a clipboard without one leaves the copy quietly.
        if (bAbgelehnt)
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILDKOPIE_NICHT_GEBILDET);
        return;
    }
    // 4. The edited picture becomes the copy; 2540 stays on, the watch stays off.
    CBasisBildbearbeitung::BerechneKopie();
    GdiBitmap bitmap;
    bitmap.image = std::move(bild);
    m_kopie = std::move(bitmap);
    ZeigeKopie();
}

void CDlgBBExtern::OnDestroy()
{
    UpdateData(true);
    // The watch ends before the base cleans up, so no tick can reach a dialog being taken down.
    m_timer.stop();
    // A dialog that ended before its start read the setting leaves it alone.
    if (m_bAutoGelesen)
        CIniFile::WriteProgramInt(SettingsKeys::BB_EXTERN::Auto, m_bAuto ? 1 : 0);
    CBasisBildbearbeitung::OnDestroy();
}
