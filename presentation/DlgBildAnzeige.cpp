/*
 * Shows one picture in a modeless window, zoomed and scrolled, and pages through or plays a
 * picture of several frames. SetBild is the hub: it copies the record, opens the frame reader,
 * decides on the bars and has berechneBalken work out displayed size, scroll ranges and title,
 * from which zeichnen paints. Still frames come from `m_frames`, a playing animation from its own
 * reader `m_anim`; `m_nAnimation` (0 none, 1 running, 2 asked to stop) decides which is drawn and
 * which commands work. The window has to exist before SetBild is given a picture.
 */
#include "presentation/DlgBildAnzeige.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "platform/gdi/GdiBitmap.h"
#include "presentation/BildAnzeigeZoom.h"
#include "presentation/PresentationIds.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/frame/BarResources.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/DlgStatusBar.h"
#include "ui/frame/DlgToolBar.h"

#include <QtCore/QFileInfo>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// The tool bar's buttons in order (0 = separator).
const QList<unsigned> kToolBarBefehle
    = { Res::ID_BILD_ERSTES_FRAME, Res::ID_BILD_VORHERIGES_FRAME, Res::ID_BILD_NAECHSTES_FRAME,
          Res::ID_BILD_LETZTES_FRAME, 0, Res::ID_ANIMATION_START, Res::ID_ANIMATION_START_FENSTER,
          Res::ID_ANIMATION_ENDE, 0, Res::ID_FRAME_SPEICHERN, Res::ID_FRAMES_SPEICHERN };

constexpr QSize kKnopf(16, 15);
/// Up and Down move this far; a click on the bar's arrows moves 1 pixel.
constexpr int kZeilenSchrittVertikal = 40;

/// The buttons' pictures, drawn on the key colour: first, previous, next, last, play at
/// original size, play fitted, stop, save, save all.
QImage toolBarStreifen()
{
    // Nine pictures for the nine non-zero entries of kToolBarBefehle, in the same order; a button
    // added there needs its picture at the same place here. Picture i starts at x = 16 · i, so the
    // strip is 144 pixels wide.
    const int n = 9;
    QImage streifen(kKnopf.width() * n, kKnopf.height(), QImage::Format_RGB32);
    streifen.fill(QColor(255, 0, 255));
    QPainter p(&streifen);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor farbe(0, 0, 0);
    const QColor gruen(0, 128, 0);
    // A triangle 6 wide and 9 high in picture `i`, starting `x0` from its left edge. For i = 2 and
    // x0 = 5, pointing right, the flat side stands at x = 37 and the tip at (43, 7.5).
    const auto dreieck = [&](int i, bool rechts, qreal x0, const QColor& c) {
        const qreal x = i * kKnopf.width() + x0;
        QPainterPath pfad;
        if (rechts) {
            pfad.moveTo(x, 3);
            pfad.lineTo(x + 6, 7.5);
            pfad.lineTo(x, 12);
        } else {
            pfad.moveTo(x + 6, 3);
            pfad.lineTo(x, 7.5);
            pfad.lineTo(x + 6, 12);
        }
        pfad.closeSubpath();
        p.fillPath(pfad, c);
    };
    const auto strich = [&](int i, qreal x0) { p.fillRect(QRectF(i * kKnopf.width() + x0, 3, 2, 9), farbe); };
    strich(0, 3);
    dreieck(0, false, 6, farbe);
    dreieck(1, false, 5, farbe);
    dreieck(2, true, 5, farbe);
    dreieck(3, true, 4, farbe);
    strich(3, 11);
    dreieck(4, true, 5, gruen);
    dreieck(5, true, 5, gruen);
    p.setPen(QPen(gruen, 1));
    // The frame tells "play fitted" from the same triangle without one. The half coordinates let
    // the pen of width 1 cover whole pixels instead of blurring over two.
    p.drawRect(QRectF(5 * kKnopf.width() + 1.5, 1.5, 13, 12));
    p.fillRect(QRectF(6 * kKnopf.width() + 4, 4, 8, 8), QColor(160, 0, 0));
    const auto diskette = [&](int i, qreal dx, qreal dy) {
        const QRectF r(i * kKnopf.width() + 2 + dx, 2 + dy, 10, 10);
        p.fillRect(r, QColor(0, 0, 128));
        p.fillRect(QRectF(r.left() + 2, r.top(), 6, 4), QColor(255, 255, 255));
    };
    diskette(7, 1, 1);
    diskette(8, 0, 0);
    diskette(8, 3, 3);
    return streifen;
}

// Time between two frames in hundredths of a second: 1 to 19 are taken as they are, 20 and more
// become 20, 0 and less become 10. animationStarten multiplies by 10 for the timer, so a delay of
// 5 gives 50 ms, 0 gives 100 ms and 50 gives 200 ms.
int zeitSchritt(int nFrameDelay)
{
    if (nFrameDelay >= 1 && nFrameDelay <= 19)
        return nFrameDelay;
    return nFrameDelay >= 20 ? 20 : 10;
}

} // namespace

// ---- the picture area ------------------------------------------------------------------------

class CDlgBildAnzeige::CFlaeche : public QWidget
{
public:
    CFlaeche(CDlgBildAnzeige& owner, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner)
    {
        setObjectName(u"bildflaeche"_s);
        setFocusPolicy(Qt::StrongFocus);
        // Qt does not clear the area before paintEvent, so zeichnen has to cover all of it; its
        // first fillRect does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const CPaintScope scope;
        QPainter painter(this);
        m_owner.zeichnen(painter, rect());
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // The fitted size and both scroll ranges depend on the area's size, so they are worked out
        // again before the repaint.
        m_owner.berechneBalken();
        update();
    }
    void keyPressEvent(QKeyEvent* e) override { m_owner.tasteGedrueckt(*e); }
    void wheelEvent(QWheelEvent* e) override { m_owner.radGedreht(*e); }
    void contextMenuEvent(QContextMenuEvent* e) override { m_owner.ZoomPopup(e->globalPos()); }

private:
    CDlgBildAnzeige& m_owner;
};

// ---- making, showing, ending -------------------------------------------------------------------

CDlgBildAnzeige::CDlgBildAnzeige(QObject* owner, PrivateProfile* pIni)
    : CModelessMain(owner)
    , m_pIni(pIni)
{
    befehleEintragen();
    // Paired with RemoveObserver in the destructor; without that the list would keep a pointer to
    // a deleted object.
    BildServices::AddObserver(this);
}

CDlgBildAnzeige::~CDlgBildAnzeige()
{
    // Taken off the list first, so that no notice about a record arrives while the window is being
    // torn down.
    BildServices::RemoveObserver(this);
    // The deriving part saves the rectangle and drops the copy before the base deletes the
    // window.
    DestroyWindow();
    // The timer's callback captures `this`, so the timer is stopped here whatever DestroyWindow
    // did before.
    if (m_pAnimTimer)
        m_pAnimTimer->Stoppen();
}

// May be called again and again: the static initialiser registers the tool bar once, and the menu
// part returns early when the zoom popup is in place.
void CDlgBildAnzeige::RegisterRessourcen()
{
    static const bool bToolBar = [] {
        CBarResources::RegisterToolBar(
            Res::IDR_BILDANZEIGE_TOOLBAR, { kToolBarBefehle, toolBarStreifen(), kKnopf });
        return true;
    }();
    Q_UNUSED(bToolBar);
    // The frame registers menu 137 once with its first popup; the zoom popup is put beside it
    // whenever it is missing, whoever registered first.
    QList<MENU_EINTRAG> menue = CBarResources::Menu(Res::IDR_KONTEXTMENUE).value_or(QList<MENU_EINTRAG> {});
    MENU_EINTRAG zoom;
    for (const BildAnzeigeZoom::Eintrag& e : BildAnzeigeZoom::Menue())
        zoom.untermenue.append(MENU_EINTRAG { e.nID, e.strText, {} });
    // The popup at index 1 is taken for the zoom menu when its number of items and its first id
    // agree; the other items are not compared.
    if (menue.size() >= 2 && menue[1].untermenue.size() == zoom.untermenue.size()
        && menue[1].untermenue.first().nID == zoom.untermenue.first().nID)
        return;
    // The zoom popup has to stand at index 1, where ZoomPopup looks for it. If nothing is
    // registered yet, an empty popup takes index 0.
    if (menue.isEmpty())
        menue.append(MENU_EINTRAG {});
    if (menue.size() < 2)
        menue.append(zoom);
    else
        menue[1] = zoom;
    CBarResources::RegisterMenu(Res::IDR_KONTEXTMENUE, menue);
}

bool CDlgBildAnzeige::CreateModeless(QWidget* pParent)
{
    RegisterRessourcen();
    // One status pane; statusSetzen writes to it by index 0.
    static const unsigned kIndikatoren[] = { 0 };
    return Create(Res::IDD_BILDANZEIGE, kIndikatoren, 1, Res::IDR_BILDANZEIGE_TOOLBAR, 0, pParent);
}

void CDlgBildAnzeige::ShowModeless(QWidget* pParent)
{
    if (QDialog* pFenster = GetWindow()) {
        // A window below another parent is destroyed and made again. OnInitDialog starts the new
        // one without a picture, so the caller has to pass the picture to SetBild afterwards. In
        // the other case the window is just brought forward and keeps its picture.
        if (pParent && pFenster->parentWidget() && pFenster->parentWidget() != pParent) {
            DestroyWindow();
            CreateModeless(pParent);
            return;
        }
        pFenster->showNormal();
        pFenster->raise();
        pFenster->activateWindow();
        return;
    }
    CreateModeless(pParent);
}

void CDlgBildAnzeige::OnCreateControls(QWidget& inhalt)
{
    auto* pLayout = new QGridLayout(&inhalt);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    auto* pFlaeche = new CFlaeche(*this, &inhalt);
    m_pFlaeche = pFlaeche;
    // Bars that have nothing to scroll stay, disabled, so the area keeps its size.
    m_pHBalken = new QScrollBar(Qt::Horizontal, &inhalt);
    m_pHBalken->setObjectName(u"hbalken"_s);
    m_pVBalken = new QScrollBar(Qt::Vertical, &inhalt);
    m_pVBalken->setObjectName(u"vbalken"_s);
    for (QScrollBar* pBalken : { m_pHBalken.data(), m_pVBalken.data() }) {
        pBalken->setRange(0, 0);
        pBalken->setEnabled(false);
        pBalken->setSingleStep(1);
        // Without focus on the bars the keys stay with the picture area, whose tasteGedrueckt
        // moves the bars.
        pBalken->setFocusPolicy(Qt::NoFocus);
        // zeichnen reads the positions from the bars itself, so a moved bar needs no more than a
        // repaint.
        connect(pBalken, &QScrollBar::valueChanged, pFlaeche, qOverload<>(&QWidget::update));
    }
    pLayout->addWidget(pFlaeche, 0, 0);
    pLayout->addWidget(m_pVBalken, 0, 1);
    pLayout->addWidget(m_pHBalken, 1, 0);
    inhalt.resize(640, 480);
}

bool CDlgBildAnzeige::OnInitDialog()
{
    CModelessMain::OnInitDialog();
    // The bars exist only while a picture of several frames is shown.
    DestroyToolBar();
    DestroyStatusBar();
    // This object can outlive its window and get a new one, so the state of the last window is
    // reset here: no close request, fitted zoom, no picture, one frame.
    m_bSchliessen = false;
    m_nZoomModus = BildAnzeigeZoom::FENSTER;
    m_fZoomX = m_fZoomY = 1.0;
    m_pBild.reset();
    m_pQuelle = nullptr;
    m_nAnimation = 0;
    m_nFrames = 1;
    m_nFrame = 0;
    m_csTitel = StringTable::load(Res::IDS_BILDANZEIGE);
    GetWindow()->setWindowTitle(m_csTitel);
    GetWindow()->setBackgroundRole(QPalette::Button);
    if (PrivateProfile* pIni = ini())
        CFensterPosition::RestoreWindowRect(*pIni, QString::fromLatin1(kFensterName), GetWindow());
    if (m_pFlaeche)
        m_pFlaeche->setFocus();
    return true;
}

void CDlgBildAnzeige::OnOK()
{
    OnCancel();
}

void CDlgBildAnzeige::OnCancel()
{
    // Stopping and closing both put a running animation to 2; this flag is what tells
    // animationBeenden to destroy the window as well.
    m_bSchliessen = true;
    if (m_nAnimation == 0)
        DestroyWindow();
    else
        m_nAnimation = 2; // the animation's next step closes the window
}

void CDlgBildAnzeige::OnDestroy()
{
    // The picture goes first: this stops the animation and closes the frame readers while the
    // window still stands. The rectangle is saved before the base's OnDestroy for the same reason.
    SetBild(nullptr);
    DestroyToolBar();
    DestroyStatusBar();
    if (PrivateProfile* pIni = ini())
        CFensterPosition::SaveWindowRect(*pIni, QString::fromLatin1(kFensterName), GetWindow());
    CModelessMain::OnDestroy();
}

PrivateProfile* CDlgBildAnzeige::ini() const
{
    // The profile given to the constructor goes before the program's own. The result can be null,
    // so the callers test it.
    return m_pIni ? m_pIni : CIniFile::ProgramProfile();
}

// ---- the picture -------------------------------------------------------------------------------

void CDlgBildAnzeige::SetBild(CBild* pBild)
{
    // Stopped at once: nothing may read the old copy after this.
    animationAbbrechen();
    m_pQuelle = nullptr;
    m_pBild.reset();
    m_frames.Schliessen();
    m_frameBild = QImage();
    m_nFrames = 1;
    m_nFrame = 0;
    // The test comes after the clearing: without a window the old picture is still released, but a
    // new one is not taken.
    if (!GetWindow())
        return;

    if (pBild) {
        // The window works on a copy of the record and of its bitmap, so the source may free its
        // bitmap or be deleted while the picture is on show.
        auto pKopie = std::make_unique<CBild>();
        pKopie->Copy(*pBild);
        // Notes whether the record already held its bitmap. If so, it keeps it; if not, the bitmap
        // is made, copied and freed again, and the record is left as it was found.
        const bool bGeladen = pBild->GetBitmap() != nullptr;
        if (bGeladen || pBild->MakeBitmap())
            pKopie->AdoptBitmap(std::make_unique<GdiBitmap>(*pBild->GetBitmap()));
        if (!bGeladen)
            pBild->FreeBitmap(); // loaded only for the copy
        // The larger of the two counts, at least 1: 0 in the record and 12 in the bitmap give 12.
        // This decides whether the frame reader is opened, and the reader's own count then
        // replaces it.
        if (const GdiBitmap* pBitmap = pKopie->GetBitmap())
            m_nFrames = std::max({ 1, int(pKopie->m_nFrames), pBitmap->frameCount });
        else
            m_nFrames = std::max(1, int(pKopie->m_nFrames));
        m_pBild = std::move(pKopie);
        m_pQuelle = pBild;
    }

    DestroyToolBar();
    DestroyStatusBar();
    if (m_pBild && m_nFrames > 1 && m_pBild->GetBitmap()) {
        const QString strPfad = bildPfad();
        // A GIF's frames are timed and can be played; those of other formats can be paged through.
        // The flag is not renewed for a picture of one frame, so whoever uses it has to test
        // `m_nFrames` as well.
        m_bZeit = QFileInfo(strPfad).suffix().compare(u"gif"_s, Qt::CaseInsensitive) == 0;
        m_nFrame = 0;
        if (m_frames.Oeffnen(strPfad, m_bZeit) && frameLaden()) {
            m_nFrames = std::max(1, m_frames.Anzahl());
            CreateToolBar();
            CreateStatusBar();
            // The zoom commands do nothing while the bars exist, so a picture with frames is put
            // to the fitting mode here and stays there.
            m_nZoomModus = BildAnzeigeZoom::FENSTER;
            frameStatus();
        } else {
            // If the frames cannot be read, the picture is treated as a still one: with
            // `m_nFrames` at 1, zeichnen paints the copied bitmap.
            m_frames.Schliessen();
            m_frameBild = QImage();
            m_nFrames = 1;
        }
    }
    // Has to be set before berechneBalken, which appends the scale to it through titelSetzen.
    m_csTitel = m_pBild ? m_pBild->GetBildPath() : StringTable::load(Res::IDS_BILDANZEIGE);
    berechneBalken();
    if (m_pFlaeche)
        m_pFlaeche->update();
}

void CDlgBildAnzeige::RemoveBild(CBild* pBild)
{
    // Only the record the window was filled from; its own copy and every other record may
    // come and go.
    if (pBild && m_pBild && pBild == m_pQuelle && pBild != m_pBild.get())
        SetBild(nullptr);
    else if (pBild == m_pQuelle)
        m_pQuelle = nullptr;
}

QString CDlgBildAnzeige::bildPfad() const
{
    if (!m_pBild)
        return {};
    const GdiBitmap* pBitmap = m_pBild->GetBitmap();
    // The file the bitmap was read from goes before the record's path, so frames are read from the
    // same file as the bitmap.
    if (pBitmap && !pBitmap->sourcePath.isEmpty())
        return pBitmap->sourcePath;
    return m_pBild->GetBildPath();
}

// Takes the size from the loaded frame, else from the bitmap, else from the record, so a size can
// be had even when the bitmap could not be made. Without a picture the size is invalid, with a
// width of -1, which titelSetzen sorts out by its test for more than 0.
QSize CDlgBildAnzeige::bildGroesse() const
{
    if (!m_pBild)
        return {};
    if (!m_frameBild.isNull())
        return m_frameBild.size();
    if (const GdiBitmap* pBitmap = m_pBild->GetBitmap())
        return pBitmap->image.size();
    return m_pBild->GetBildSize();
}

// Brings displayed size, scroll bars and title in line with picture, mode and area. It has to run
// when one of the three changes, because zeichnen trusts the size stored here.
void CDlgBildAnzeige::berechneBalken()
{
    if (!m_pFlaeche || !m_pHBalken || !m_pVBalken)
        return;
    // Its size follows the zoom.
    if (m_pBild)
        m_pBild->FreeCachedBitmap();
    const BildAnzeigeZoom::Anzeige a
        = BildAnzeigeZoom::Berechne(m_nZoomModus, m_pBild ? bildGroesse() : QSize(), m_pFlaeche->size());
    m_nBildBreite = m_pBild ? a.groesse.width() : 0;
    m_nBildHoehe = m_pBild ? a.groesse.height() : 0;
    const auto setze = [](QScrollBar& balken, const BildAnzeigeZoom::Balken& b) {
        const int nAlt = balken.value();
        // setRange and setValue could each emit valueChanged and ask for a repaint; one update at
        // the end serves both bars.
        const QSignalBlocker sperre(&balken);
        // A picture displayed 1000 wide in an area of 400 has a page of 200 and nMax = 1000 + 200
        // − 400 = 800. The bar then runs from 0 to 600, and at 600 the picture's right edge meets
        // the area's.
        balken.setRange(0, b.QtScrollMaximum());
        balken.setPageStep(std::max(1, b.nPage));
        // Unless the mode asks for 0, the old position is kept as far as the new range allows: 500
        // becomes 300 when the range ends at 300.
        balken.setValue(b.bAufNull ? 0 : nAlt);
        balken.setEnabled(b.IstAktiv());
    };
    setze(*m_pHBalken, m_pBild ? a.horizontal : BildAnzeigeZoom::Balken {});
    setze(*m_pVBalken, m_pBild ? a.vertikal : BildAnzeigeZoom::Balken {});
    titelSetzen();
    m_pFlaeche->update();
}

void CDlgBildAnzeige::titelSetzen()
{
    QDialog* pFenster = GetWindow();
    if (!pFenster)
        return;
    QString strTitel = m_csTitel;
    // The scale is the displayed width over the picture's own: 800 pixels shown 400 wide give 0.5.
    // Taking it from the displayed width makes it right for the fitting modes too, where Faktor
    // returns 1.0.
    const int w0 = bildGroesse().width();
    if (m_pBild && w0 > 0)
        strTitel += StringTable::format(Res::IDS_BILDANZEIGE_MASSSTAB, { double(m_nBildBreite) / w0 });
    pFenster->setWindowTitle(strTitel);
}

void CDlgBildAnzeige::zeichnen(QPainter& painter, const QRect& flaeche)
{
    painter.fillRect(flaeche, QApplication::palette().color(QPalette::Active, QPalette::Button));
    // Holds for 1 and 2: until the animation has really ended, its own frame is drawn in its own
    // rectangle, without regard to the scroll bars.
    if (m_nAnimation != 0) {
        if (!m_animBild.isNull()) {
            const GraphicsQuality quality = SetGraphicsQuality(painter);
            CUtilBitmap::DrawImage(painter, QRectF(m_rectAnim), m_animBild, quality);
        }
        return;
    }
    if (!m_pBild)
        return;
    // The picture moves against the scroll position: at a horizontal value of 100 its left edge
    // lies at x = −100.
    const QRect ziel(-m_pHBalken->value(), -m_pVBalken->value(), m_nBildBreite, m_nBildHoehe);
    if (m_nFrames > 1) {
        BildAnzeigeZoom::ZeichneSichtbarenTeil(painter, m_frameBild, ziel, flaeche);
        return;
    }
    const GdiBitmap* pBitmap = m_pBild->GetBitmap();
    if (!pBitmap)
        return; // the title, no picture
    const QSize bild = pBitmap->image.size();
    // One smaller side is enough to take this way. berechneBalken frees the cached picture
    // whenever it sets the size, so the cache matches the size used here. Enlargements skip the
    // cache and scale just the visible piece.
    if (m_nBildBreite < bild.width() || m_nBildHoehe < bild.height()) {
        // A reduction: drawn once at the displayed size, then copied.
        if (!m_pBild->GetCachedBitmap())
            m_pBild->MakeCachedBitmap(painter, QRect(0, 0, m_nBildBreite, m_nBildHoehe));
        if (const QImage* pCache = m_pBild->GetCachedBitmap()) {
            painter.drawImage(ziel.topLeft(), *pCache);
            return;
        }
        // Reached when there is no cached picture; the bitmap is then scaled directly. It is asked
        // for again, because MakeCachedBitmap may have run since `pBitmap` was fetched.
        if (!m_pBild->GetBitmap())
            return;
    }
    BildAnzeigeZoom::ZeichneSichtbarenTeil(painter, m_pBild->GetBitmap()->image, ziel, flaeche);
}

// ---- status, frames --------------------------------------------------------------------------

void CDlgBildAnzeige::statusSetzen(const QString& text)
{
    if (CDlgStatusBar* pStatus = GetStatusBar())
        pStatus->SetPaneText(0, text);
}

QString CDlgBildAnzeige::StatusText() const
{
    CDlgStatusBar* pStatus = GetStatusBar();
    return pStatus ? pStatus->GetPaneText(0) : QString();
}

void CDlgBildAnzeige::frameStatus()
{
    // Frames count from 0 inside and from 1 for the user: frame 0 of 12 gives the numbers 1 and
    // 12.
    statusSetzen(StringTable::format(Res::IDS_BILD_VON_BILDERN, { m_nFrame + 1, m_nFrames }));
}

bool CDlgBildAnzeige::frameLaden()
{
    m_frameBild = m_frames.Frame(m_nFrame);
    return !m_frameBild.isNull();
}

void CDlgBildAnzeige::frameWaehlen(int nFrame)
{
    // While an animation runs, `m_nFrame` belongs to animationSchritt and paging must not move it.
    if (m_nFrames <= 1 || m_nAnimation != 0)
        return;
    // "Previous" on the first frame and "next" on the last stay where they are: with 12 frames, 12
    // becomes 11 and −1 becomes 0.
    m_nFrame = std::clamp(nFrame, 0, m_nFrames - 1);
    if (!frameLaden()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILD_NICHT_GEBILDET);
        return;
    }
    frameStatus();
    if (m_pFlaeche)
        m_pFlaeche->update();
}

void CDlgBildAnzeige::zoomSetzen(int nModus)
{
    m_nZoomModus = nModus;
    m_fZoomX = m_fZoomY = BildAnzeigeZoom::Faktor(nModus);
    berechneBalken();
}

QWidget* CDlgBildAnzeige::Flaeche() const
{
    return m_pFlaeche.data();
}

QScrollBar* CDlgBildAnzeige::HorizontalerBalken() const
{
    return m_pHBalken.data();
}

QScrollBar* CDlgBildAnzeige::VertikalerBalken() const
{
    return m_pVBalken.data();
}

// Opens the zoom menu and returns at once; a chosen item arrives later through OnCmdMsg. The menu
// deletes itself on closing, so the returned pointer is good until then. Null without a window or
// a registered zoom menu.
QMenu* CDlgBildAnzeige::ZoomPopup(const QPoint& globalPos)
{
    if (!GetWindow())
        return nullptr;
    RegisterRessourcen();
    const std::optional<QList<MENU_EINTRAG>> menue = CBarResources::Menu(Res::IDR_KONTEXTMENUE);
    if (!menue || menue->size() < 2)
        return nullptr;
    auto* pMenu = new QMenu(GetWindow());
    pMenu->setObjectName(u"menu_zoom"_s);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MENU_EINTRAG& e : menue->at(1).untermenue) {
        if (e.nID == 0) {
            pMenu->addSeparator();
            continue;
        }
        QAction* pAktion = pMenu->addAction(e.strText);
        pAktion->setData(e.nID);
        pAktion->setObjectName(u"zoom_%1"_s.arg(e.nID));
        const unsigned nID = e.nID;
        connect(pAktion, &QAction::triggered, this, [this, nID] { OnCmdMsg(nID); });
    }
    OnInitMenuPopup(*pMenu);
    // Half the size is taken off so that the menu lies centred on the given point: 200 x 300
    // opened at (500, 400) starts at (400, 250).
    const QSize groesse = pMenu->sizeHint();
    pMenu->popup(globalPos - QPoint(groesse.width() / 2, groesse.height() / 2));
    return pMenu;
}

// ---- scrolling ---------------------------------------------------------------------------------

void CDlgBildAnzeige::scrollen(QScrollBar* pBalken, int nNeu)
{
    // A bar is disabled when the picture fits in its direction; keys and wheel then have no effect
    // on it.
    if (!pBalken || !pBalken->isEnabled())
        return;
    pBalken->setValue(std::clamp(nNeu, pBalken->minimum(), pBalken->maximum()));
}

void CDlgBildAnzeige::tasteGedrueckt(QKeyEvent& e)
{
    QScrollBar* h = m_pHBalken;
    QScrollBar* v = m_pVBalken;
    if (!h || !v) {
        e.ignore();
        return;
    }
    // Shift or Ctrl sends the page keys, Home and End to the horizontal bar. The arrow keys have a
    // fixed bar and do not look at this.
    const bool bQuer = e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    QScrollBar* pSeite = bQuer ? h : v;
    switch (e.key()) {
    case Qt::Key_Up:
        scrollen(v, v->value() - kZeilenSchrittVertikal);
        break;
    case Qt::Key_Down:
        scrollen(v, v->value() + kZeilenSchrittVertikal);
        break;
    case Qt::Key_Left:
        scrollen(h, h->value() - 1);
        break;
    case Qt::Key_Right:
        scrollen(h, h->value() + 1);
        break;
    case Qt::Key_PageUp:
        scrollen(pSeite, pSeite->value() - pSeite->pageStep());
        break;
    case Qt::Key_PageDown:
        scrollen(pSeite, pSeite->value() + pSeite->pageStep());
        break;
    case Qt::Key_Home:
        scrollen(pSeite, pSeite->minimum());
        break;
    case Qt::Key_End:
        scrollen(pSeite, pSeite->maximum());
        break;
    default:
        e.ignore(); // Esc and Enter reach the dialog
        return;
    }
    e.accept();
}

void CDlgBildAnzeige::radGedreht(QWheelEvent& e)
{
    const QPoint winkel = e.angleDelta();
    // A purely sideways turn has y = 0; its x is taken instead and moves the horizontal bar. If
    // both are set, y counts.
    const int nDelta = winkel.y() != 0 ? winkel.y() : winkel.x();
    const bool bQuer = (e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        || (e.buttons() & Qt::MiddleButton) || winkel.y() == 0;
    QScrollBar* pBalken = bQuer ? m_pHBalken.data() : m_pVBalken.data();
    // The angle is used as a distance in pixels: a usual wheel notch of 120 moves the picture by
    // 120. Turning away from the user is positive and has to lead upwards, hence the minus.
    if (pBalken)
        scrollen(pBalken, pBalken->value() - nDelta);
    // Accepted even if nothing moved, so the turn is not passed on to the parent widget.
    e.accept();
}

// ---- commands ----------------------------------------------------------------------------------

void CDlgBildAnzeige::befehleEintragen()
{
    CCommandMap& map = Commands();
    // Copied into the handlers below, which go on living after this method has returned. It reads
    // the members when called, so the buttons follow the current state.
    const auto ohneAnimation = [this] { return m_nAnimation == 0 && m_nFrames > 1; };
    map.OnCommand(Res::ID_BILD_ERSTES_FRAME, [this] { frameWaehlen(0); });
    map.OnCommand(Res::ID_BILD_VORHERIGES_FRAME, [this] { frameWaehlen(m_nFrame - 1); });
    map.OnCommand(Res::ID_BILD_NAECHSTES_FRAME, [this] { frameWaehlen(m_nFrame + 1); });
    map.OnCommand(Res::ID_BILD_LETZTES_FRAME, [this] { frameWaehlen(m_nFrames - 1); });
    for (const unsigned nID : { Res::ID_BILD_ERSTES_FRAME, Res::ID_BILD_VORHERIGES_FRAME }) {
        map.OnUpdateCommandUI(
            nID, [this, ohneAnimation](CCmdUI& ui) { ui.Enable(ohneAnimation() && m_nFrame > 0); });
    }
    for (const unsigned nID : { Res::ID_BILD_NAECHSTES_FRAME, Res::ID_BILD_LETZTES_FRAME }) {
        map.OnUpdateCommandUI(nID,
            [this, ohneAnimation](CCmdUI& ui) { ui.Enable(ohneAnimation() && m_nFrame < m_nFrames - 1); });
    }

    map.OnCommand(Res::ID_ANIMATION_START, [this] { animationStarten(false); });
    map.OnCommand(Res::ID_ANIMATION_START_FENSTER, [this] { animationStarten(true); });
    for (const unsigned nID : { Res::ID_ANIMATION_START, Res::ID_ANIMATION_START_FENSTER }) {
        map.OnUpdateCommandUI(
            nID, [this, ohneAnimation](CCmdUI& ui) { ui.Enable(m_bZeit && ohneAnimation()); });
    }
    map.OnCommand(Res::ID_ANIMATION_ENDE, [this] {
        // Marks the wish to stop; the timer's next step, at most 200 ms later, ends the animation.
        // A repeated command finds 2 and changes nothing.
        if (m_nAnimation == 1)
            m_nAnimation = 2;
    });
    map.OnUpdateCommandUI(Res::ID_ANIMATION_ENDE, [this](CCmdUI& ui) { ui.Enable(m_nAnimation == 1); });

    map.OnCommand(Res::ID_FRAME_SPEICHERN, [this] { frameSpeichern(); });
    map.OnCommand(Res::ID_FRAMES_SPEICHERN, [this] { framesSpeichern(); });
    for (const unsigned nID : { Res::ID_FRAME_SPEICHERN, Res::ID_FRAMES_SPEICHERN })
        map.OnUpdateCommandUI(nID, [this](CCmdUI& ui) { ui.Enable(m_pBild && m_nAnimation == 0); });

    for (const BildAnzeigeZoom::Eintrag& e : BildAnzeigeZoom::Menue()) {
        if (e.nID == 0)
            continue;
        const int nModus = e.nModus;
        map.OnCommand(e.nID, [this, nModus] {
            // The same condition as in the update handler, so the command keeps to it however it
            // is sent. Existing bars mean a picture with frames, which stays fitted.
            if (m_pBild && !GetToolBar() && !GetStatusBar())
                zoomSetzen(nModus);
        });
        map.OnUpdateCommandUI(e.nID, [this, nModus](CCmdUI& ui) {
            ui.Enable(m_pBild && !GetToolBar() && !GetStatusBar());
            ui.SetCheck(m_nZoomModus == nModus ? 1 : 0);
        });
    }
}

// ---- the animation -----------------------------------------------------------------------------

void CDlgBildAnzeige::animationStarten(bool bFenster)
{
    if (!m_pBild || !m_bZeit || m_nAnimation != 0 || m_nFrames < 2)
        return;
    // A reader of its own: paging keeps its place.
    if (!m_anim.Oeffnen(bildPfad(), true))
        return;
    m_nFrameDelay = m_anim.FrameDelay();
    m_nLoopCount = m_anim.LoopCount();
    QImage erstes = m_anim.Frame(0);
    // Tested before the state is switched to running, so a file that cannot be played leaves the
    // still frame on show.
    if (m_anim.Anzahl() < 2 || erstes.isNull() || erstes.size().isEmpty()) {
        m_anim.Schliessen();
        return;
    }
    int w = erstes.width(), h = erstes.height();
    // ScaleToFit changes `w` and `h` in place. The rectangle made from them holds for the whole
    // run; resizing the window while it plays does not change it.
    if (bFenster && m_pFlaeche)
        ScaleToFit(w, h, m_pFlaeche->width(), m_pFlaeche->height());
    m_rectAnim = QRect(0, 0, w, h);

    const int s = zeitSchritt(m_nFrameDelay);
    // Hundredths of a second into the timer's milliseconds. The status text gets the step used and
    // the file's own delay: a delay of 50 gives 200 and 500.
    const int T = 10 * s;
    m_strWechselzeit = StringTable::format(Res::IDS_WECHSELZEIT, { T, 10 * m_nFrameDelay });
    // Playing starts at the first frame, whichever one was on show.
    m_nFrame = 0;
    m_nAnimation = 1;
    // Passes still to play. With a loop count of 2 the first pass leaves 1 and goes on, the second
    // leaves 0 and ends; a loop count of 0 plays until it is stopped.
    m_nRestDurchlaeufe = m_nLoopCount;
    m_animBild = std::move(erstes);
    statusSetzen(StringTable::format(Res::IDS_BILD_VON_BILDERN, { m_nFrame + 1, m_nFrames }) + u" / "_s
        + m_strWechselzeit);
    if (m_pFlaeche)
        m_pFlaeche->update();

    if (m_pAnimTimer)
        m_pAnimTimer->Stoppen();
    // The old timer can be replaced here because this method is reached from a command, not from
    // the timer's own callback.
    m_pAnimTimer = m_timerFabrik ? m_timerFabrik() : DiaTaktQt();
    m_pAnimTimer->abgelaufen = [this] { animationSchritt(); };
    m_pAnimTimer->Starten(T, false);
}

void CDlgBildAnzeige::animationSchritt()
{
    // Anything but 1 is a request to stop, made by the stop command or by closing the window.
    if (m_nAnimation != 1) {
        animationBeenden();
        return;
    }
    ++m_nFrame;
    if (m_nFrame >= m_nFrames) {
        // Set back before the passes are counted, so an animation that has played to its end
        // leaves the first frame on show.
        m_nFrame = 0;
        // A counted animation ends after its last full pass.
        if (m_nLoopCount > 0 && --m_nRestDurchlaeufe <= 0) {
            animationBeenden();
            return;
        }
    }
    QImage frame = m_anim.Frame(m_nFrame);
    // An unreadable frame ends the animation. animationBeenden then tries the same frame through
    // `m_frames` and falls back to the first.
    if (frame.isNull()) {
        animationBeenden();
        return;
    }
    m_animBild = std::move(frame);
    statusSetzen(StringTable::format(Res::IDS_BILD_VON_BILDERN, { m_nFrame + 1, m_nFrames }) + u" / "_s
        + m_strWechselzeit);
    if (m_pFlaeche)
        m_pFlaeche->update();
}

void CDlgBildAnzeige::animationAbbrechen()
{
    // Stopped but not deleted: this also runs inside the timer's callback, by way of
    // animationSchritt and animationBeenden, and deleting the timer would delete the function
    // being executed. `m_nFrame` is left alone, so that animationBeenden knows where the animation
    // stood.
    if (m_pAnimTimer)
        m_pAnimTimer->Stoppen();
    m_anim.Schliessen();
    m_animBild = QImage();
    m_nAnimation = 0;
}

void CDlgBildAnzeige::animationBeenden()
{
    animationAbbrechen();
    if (!GetWindow())
        return;
    // The still picture shows the frame the animation stopped at.
    if (m_nFrames > 1 && !frameLaden()) {
        m_nFrame = 0;
        frameLaden();
    }
    frameStatus();
    if (m_pFlaeche)
        m_pFlaeche->update();
    // The closing that OnCancel put off. It comes last because the steps before it still use the
    // area and the status bar.
    if (m_bSchliessen)
        DestroyWindow();
}

// ---- saving ------------------------------------------------------------------------------------

void CDlgBildAnzeige::frameSpeichern()
{
    PrivateProfile* pIni = ini();
    if (!m_pBild || m_nAnimation != 0 || !pIni)
        return;
    const QString strPfad = FileDialogs::DlgBildSave(bildPfad(), *pIni, nullptr, GetWindow());
    if (strPfad.isEmpty() || !m_pBild->GetBitmap())
        return;
    // Works on a copy of the bitmap, in which the image is exchanged for the current frame; the
    // picture on show is not touched.
    GdiBitmap bitmap = *m_pBild->GetBitmap();
    if (m_nFrames > 1) {
        bitmap.image = m_frames.Frame(m_nFrame);
        if (bitmap.image.isNull()) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILD_NICHT_GEBILDET);
            return;
        }
    }
    const int nQualitaet = CIniFile::GetInt(*pIni, SettingsKeys::SaveOptions::SaveQuality);
    if (!CUtilSpeichern::SaveImageQuiet(strPfad, &bitmap, nullptr, nQualitaet))
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FEHLER_BILD_SPEICHERN);
}

void CDlgBildAnzeige::framesSpeichern()
{
    PrivateProfile* pIni = ini();
    if (!m_pBild || m_nAnimation != 0 || !pIni)
        return;
    const QString strDatei = FileDialogs::DlgBildSave(bildPfad(), *pIni, nullptr, GetWindow());
    if (strDatei.isEmpty() || !m_pBild->GetBitmap())
        return;
    const QFileInfo info(strDatei);
    const QString strOrdner = info.path() + u'/';
    const QString strName = info.completeBaseName();
    const QString strEndung = info.suffix().isEmpty() ? QString() : u"."_s + info.suffix();
    // Numbers count from 1 and go before the ending: bild.gif gives bild[1].gif, bild[2].gif and
    // so on, and a.b.gif gives a.b[1].gif. arg applies to the bracket text alone, so a "%1" in the
    // typed name stays as it is.
    const auto dateiVon = [&](int i) { return strOrdner + strName + u"[%1]"_s.arg(i) + strEndung; };

    // The dialog asked only about the name typed; the names made from it are asked about once.
    for (int i = 1; i <= m_nFrames; ++i) {
        // The first existing name brings the question, and one yes stands for the others too. Any
        // other answer returns before a file is written.
        if (QFileInfo::exists(dateiVon(i))) {
            const int nAntwort = ProgMessageBox(CRueckmeldung::ART_JA_NEIN | CRueckmeldung::ART_VORGABE_NEIN,
                Res::IDS_DATEI_UEBERSCHREIBEN, { dateiVon(i) });
            if (nAntwort != CRueckmeldung::IDYES)
                return;
            break;
        }
    }

    const int nQualitaet = CIniFile::GetInt(*pIni, SettingsKeys::SaveOptions::SaveQuality);
    // A reader of its own, as for the animation, so that `m_frames` keeps its place for paging.
    CFrameLeser leser;
    const bool bMehrere = m_nFrames > 1 && leser.Oeffnen(bildPfad(), m_bZeit);
    QStringList namen;
    for (int i = 1; i <= m_nFrames; ++i) {
        statusSetzen(StringTable::format(Res::IDS_SPEICHERE_BILD, { i, m_nFrames }));
        const QString strZiel = dateiVon(i);
        GdiBitmap bitmap = *m_pBild->GetBitmap();
        if (m_nFrames > 1) {
            // File numbers start at 1, the reader's frames at 0. If the reader could not be
            // opened, the empty image leads to the error message below.
            bitmap.image = bMehrere ? leser.Frame(i - 1) : QImage();
            if (bitmap.image.isNull()) {
                ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILD_NICHT_GEBILDET);
                continue;
            }
        }
        if (!CUtilSpeichern::SaveImageQuiet(strZiel, &bitmap, nullptr, nQualitaet)) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FEHLER_BILD_SPEICHERN);
            continue;
        }
        // A frame that could not be read or saved was reported and passed over above, so the
        // closing message names just the files written.
        namen.append(QFileInfo(strZiel).fileName());
    }
    // Puts the frame number back in place of the saving progress.
    if (m_nFrames > 1)
        frameStatus();
    ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_DATEINAMEN_GEBILDET, { namen.join(u",\n"_s) });
}
