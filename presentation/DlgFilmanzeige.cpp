/*
 * Runs a modeless film window: a reader opens the film, a painted area shows one picture of it,
 * and a timer plays it with sound at an adjustable speed. Two numbers carry the state: m_nFrame is
 * the position in the film, m_nBildFrame the frame whose picture m_bild holds, and during playback
 * the picture may lag behind the position. Stepping and dragging fetch pictures directly from the
 * reader, while playback takes them from the decoder. OpenFilm stops playback and closes the old
 * film before the next is loaded, and m_bGeladen gates nearly everything else. Saving writes the
 * current frame here, or the rest of the film on a worker.
 */
#include "presentation/DlgFilmanzeige.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/BildEncoder.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/MyRecentFileList.h"
#include "core/ini/SettingsKeys.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/PresentationIds.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyGraphicElement.h"
#include "ui/controls/Regler.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/frame/BarResources.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/DlgStatusBar.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSlider>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Size of one button picture. FilmToolBarStreifen multiplies the button index by this width, so
// picture 3 begins at x = 48.
constexpr QSize kFilmKnopf(16, 15);
// Also the number of commands befehleEintragen enters for the recent films. dateiMenueOeffnet
// clears 16 IDs from kMruErster on, so a larger count than that needs the range there widened.
constexpr int kFilmMruAnzahl = 8;
constexpr int kFilmMruZeichen = 30;
// Factor on the height while the width stays: a 720*576 film is shown as 720*405, because 576 *
// 0.70313... = 405.006 and the fraction is cut off.
constexpr double kFilmBreitwandY = 0.7031359864997891;
// Factor on the width while the height stays: a 720*576 film is shown as 768*576, because 720 *
// 1.067 = 768.24.
constexpr double kFilmTvX = 1.067;
constexpr int kFilmPanelHoehe = 96;

// A 0 separates groups and has no picture. The nine other IDs take the pictures of
// FilmToolBarStreifen from left to right, so both must be changed together.
const QList<unsigned> kFilmToolBar = { Res::ID_FILM_OEFFNEN, 0, Res::ID_BILD_ERSTES_FRAME,
    Res::ID_BILD_VORHERIGES_FRAME, Res::ID_BILD_NAECHSTES_FRAME, Res::ID_BILD_LETZTES_FRAME, 0,
    Res::ID_FILM_START, Res::ID_FILM_STOP, 0, Res::ID_FRAME_SPEICHERN, Res::ID_FRAMES_SPEICHERN };

// The order fixes the pane numbers: setPane looks an ID up here, and OnInitDialog gives the widths
// by the same index. Pane 0 has no ID and is written by its number while all frames are being
// saved.
const unsigned kFilmIndikatoren[] = { 0, Res::IDS_FILM_BILDNUMMER, Res::IDS_FILM_BILDANZAHL,
    Res::IDS_FILM_LAUFZEIT, Res::IDS_FILM_ZOOM, Res::IDS_FILM_GROESSE };

/// The buttons' pictures on the key colour: open, first, previous, next, last, play, stop, save,
/// save all.
QImage FilmToolBarStreifen()
{
    // Must equal the number of IDs other than 0 in kFilmToolBar.
    const int n = 9;
    QImage streifen(kFilmKnopf.width() * n, kFilmKnopf.height(), QImage::Format_RGB32);
    streifen.fill(QColor(255, 0, 255));
    QPainter p(&streifen);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Triangle 6 wide and 9 high in picture i, pointing right or left. For i = 3 and x0 = 5 it
    // runs from x = 53 to its tip at 59.
    const auto dreieck = [&](int i, bool rechts, qreal x0, const QColor& c) {
        const qreal x = i * kFilmKnopf.width() + x0;
        QPolygonF f;
        if (rechts)
            f << QPointF(x, 3) << QPointF(x + 6, 7.5) << QPointF(x, 12);
        else
            f << QPointF(x + 6, 3) << QPointF(x, 7.5) << QPointF(x + 6, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(f);
    };
    // Upright bar, 2 wide and as high as the triangles, which turns "previous" and "next" into
    // "first" and "last".
    const auto strich
        = [&](int i, qreal x0) { p.fillRect(QRectF(i * kFilmKnopf.width() + x0, 3, 2, 9), Qt::black); };
    p.fillRect(QRectF(1, 4, 13, 9), QColor(200, 160, 0));
    p.fillRect(QRectF(1, 3, 5, 2), QColor(200, 160, 0));
    strich(1, 3);
    dreieck(1, false, 6, Qt::black);
    dreieck(2, false, 5, Qt::black);
    dreieck(3, true, 5, Qt::black);
    dreieck(4, true, 4, Qt::black);
    strich(4, 11);
    dreieck(5, true, 5, QColor(0, 128, 0));
    p.fillRect(QRectF(6 * kFilmKnopf.width() + 4, 4, 8, 8), QColor(160, 0, 0));
    // A dark square with a white label on its upper edge; dx and dy shift it inside its picture.
    const auto diskette = [&](int i, qreal dx, qreal dy) {
        const QRectF r(i * kFilmKnopf.width() + 2 + dx, 2 + dy, 10, 10);
        p.fillRect(r, QColor(0, 0, 128));
        p.fillRect(QRectF(r.left() + 2, r.top(), 6, 4), Qt::white);
    };
    diskette(7, 1, 1);
    // Drawn twice, the second one 3 to the right and 3 down and over the first, so that the two
    // look like a stack.
    diskette(8, 0, 0);
    diskette(8, 3, 3);
    return streifen;
}

// Two decimals with a comma, whatever the system's locale: 1.5 becomes "1,50".
QString FilmKomma(double d)
{
    return QString::asprintf("%0.2f", d).replace(u'.', u',');
}

} // namespace

// ---- the video area --------------------------------------------------------------------------

class CDlgFilmanzeige::CVideo : public QWidget
{
public:
    CVideo(CDlgFilmanzeige& owner, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner)
    {
        setObjectName(u"filmflaeche"_s);
        // Qt no longer clears the background before painting, so paintEvent has to cover the whole
        // area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Fills the area first, since the picture rarely covers all of it and the remains of an
        // earlier, larger one would otherwise stay visible.
        p.fillRect(rect(), palette().color(QPalette::Window));
        // After schliesseFilm the area is painted once more and ends here, which wipes the last
        // picture off.
        if (!m_owner.m_bGeladen || m_owner.m_bild.isNull())
            return;
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(m_owner.Bildrechteck(), m_owner.m_bild);
    }

private:
    // The area holds no picture or size of its own. It reads m_bild and Bildrechteck() at each
    // painting, so a change there needs an update() to become visible.
    CDlgFilmanzeige& m_owner;
};

// ---- making, showing, ending -------------------------------------------------------------------

CDlgFilmanzeige::CDlgFilmanzeige(QObject* owner, PrivateProfile* pIni)
    : CModelessMain(owner)
    , m_pIni(pIni)
    , m_pTimer(new QTimer(this))
    , m_pZuletzt(
          std::make_unique<CMyRecentFileList>(0, u"FilmMRU"_s, u"File%d"_s, kFilmMruAnzahl, kFilmMruZeichen))
{
    // Takt can be due every 5 ms; a coarse timer may shift its ticks to save wake-ups, which would
    // make the playback uneven.
    m_pTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgFilmanzeige::Takt);
    // The picture window shares these commands with texts of its own; the film window has these.
    SetzeBefehlsText(Res::ID_BILD_ERSTES_FRAME, u"Erstes Bild anzeigen\nerstes Bild"_s);
    SetzeBefehlsText(Res::ID_BILD_VORHERIGES_FRAME, u"Vorhergehendes Bild anzeigen\nvorhergehendes Bild"_s);
    SetzeBefehlsText(Res::ID_BILD_NAECHSTES_FRAME, u"nächstes Bild anzeigen\nnächstes Bild"_s);
    SetzeBefehlsText(Res::ID_BILD_LETZTES_FRAME, u"Letztes Bild anzeigen\nletztes Bild"_s);
    SetzeBefehlsText(Res::ID_FRAME_SPEICHERN, u"Bild speichern\nDas aktuelle Bild in eine Datei speichern"_s);
    SetzeBefehlsText(Res::ID_FRAMES_SPEICHERN,
        u"alle Bilder speichern\nAlle Einzelbilder in einzelne Dateien speichern"_s);
    // The commands are entered once for the life of this object, not per window, so their handlers
    // can meet a state without window or controls.
    befehleEintragen();
}

// Ends the window while this class is still whole. Once the base destructor runs, a virtual call
// no longer reaches the overrides here, and the decoder, the sound and the list of recent films
// are gone.
CDlgFilmanzeige::~CDlgFilmanzeige()
{
    DestroyWindow();
}

// The profile handed to the constructor takes precedence over that of the program. The result can
// still be null, so callers test it.
PrivateProfile* CDlgFilmanzeige::ini() const
{
    return m_pIni ? m_pIni : CIniFile::ProgramProfile();
}

void CDlgFilmanzeige::RegisterRessourcen()
{
    // The initialiser of a static local runs once per process, so later windows find the toolbar
    // and the menu already registered.
    static const bool bFertig = [] {
        CBarResources::RegisterToolBar(
            Res::IDR_FILMANZEIGE_TOOLBAR, { kFilmToolBar, FilmToolBarStreifen(), kFilmKnopf });
        const auto e = [](unsigned nID, const QString& text) { return MENU_EINTRAG { nID, text, {} }; };
        // An entry left at its defaults serves as the dividing line between groups.
        const MENU_EINTRAG trenner;
        // The top entries have ID 0 and carry their commands as children. The file menu must stay
        // first, because OnInitDialog attaches the list of recent films to the first menu it
        // finds.
        CBarResources::RegisterMenu(Res::IDR_FILMANZEIGE_MENUE,
            {
                MENU_EINTRAG { 0, u"Datei"_s,
                    { e(Res::ID_FILM_OEFFNEN, u"Öffnen ..."_s),
                        e(Res::ID_FRAME_SPEICHERN, u"Aktuelles Bild speichern ..."_s),
                        e(Res::ID_FRAMES_SPEICHERN, u"Alle Bilder speichern ..."_s), trenner,
                        e(Res::ID_FILM_ENDE, u"Ende"_s) } },
                MENU_EINTRAG { 0, u"Film"_s,
                    { e(Res::ID_FILM_START, u"Filmwiedergabe starten"_s),
                        e(Res::ID_FILM_STOP, u"Filmwiedergabe beenden"_s), trenner,
                        e(Res::ID_BILD_ERSTES_FRAME, u"Erstes Bild anzeigen"_s),
                        e(Res::ID_BILD_VORHERIGES_FRAME, u"Vorhergehendes Bild anzeigen"_s),
                        e(Res::ID_BILD_NAECHSTES_FRAME, u"Nächstes Bild anzeigen"_s),
                        e(Res::ID_BILD_LETZTES_FRAME, u"Letztes Bild anzeigen"_s), trenner,
                        e(Res::ID_FILM_ZURUECKSETZEN, u"Geschwindigkeit und Lautstärke zurücksetzen"_s) } },
                MENU_EINTRAG { 0, u"Ansicht"_s,
                    { e(59392, u"&Symbolleiste"_s), e(59393, u"S&tatusleiste"_s), trenner,
                        e(Res::ID_FILM_STEUERELEMENTE, u"Steuer- und Anzeigeelemente"_s), trenner,
                        e(Res::ID_FILM_ZOOM_1_1, u"Originalgröße (1:1)"_s),
                        e(Res::ID_FILM_ZOOM_2_1, u"Vergrößern (2:1)"_s),
                        e(Res::ID_FILM_ZOOM_3_1, u"Vergrößern (3:1)"_s),
                        e(Res::ID_FILM_ZOOM_1_2, u"Verkleinerung (1:2)"_s),
                        e(Res::ID_FILM_ZOOM_1_3, u"Verkleinerung (1:3)"_s), trenner,
                        e(Res::ID_FILM_BREITWAND, u"Breitwand (16:9)"_s),
                        e(Res::ID_FILM_TV, u"TV-Film"_s) } },
            });
        return true;
    }();
    Q_UNUSED(bFertig);
}

// Brings an existing window to the front, or makes a new one. A window under another parent is
// ended and built again, which also closes its film; a null pParent accepts the window as it is.
void CDlgFilmanzeige::ShowModeless(QWidget* pParent)
{
    if (QDialog* pFenster = GetWindow()) {
        if (pParent && pFenster->parentWidget() != pParent) {
            DestroyWindow();
        } else {
            pFenster->showNormal();
            pFenster->raise();
            return;
        }
    }
    CreateModeless(pParent);
}

bool CDlgFilmanzeige::CreateModeless(QWidget* pParent)
{
    RegisterRessourcen();
    // This object outlives its window, so scale, factors and flags of the previous one are reset
    // here before Create builds the controls that depend on them.
    m_dFaktorX = m_dFaktorY = 1.0;
    m_bBreitwand = m_bTV = false;
    m_nZoom = ZOOM_FIT;
    m_bGeladen = m_bSpielen = false;
    if (!Create(Res::IDD_FILMANZEIGE, kFilmIndikatoren, int(std::size(kFilmIndikatoren)),
            Res::IDR_FILMANZEIGE_TOOLBAR, Res::IDR_FILMANZEIGE_MENUE, pParent))
        return false;
    return true;
}

// Builds the controls without placing them; layout() does that. The pointers kept here are tested
// for null elsewhere, since there may be no window.
void CDlgFilmanzeige::OnCreateControls(QWidget& inhalt)
{
    m_pVideo = new CVideo(*this, &inhalt);
    m_pGruppe = new QGroupBox(u"Steuer- und Anzeigeelemente"_s, &inhalt);
    m_pGruppe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FILM_GRUPPE));
    // Names a control after its ID and appends it to m_panel. layout() addresses the panel by
    // index: 0 and 1 position slider and field, 2 to 4 speed, 5 to 7 volume. A control inserted in
    // between shifts the places of those after it.
    const auto neu = [&](QWidget* w, int nID) {
        w->setObjectName(u"ctl_%1"_s.arg(nID));
        m_panel.append(w);
        return w;
    };
    auto* pPos = new QSlider(Qt::Horizontal, &inhalt);
    pPos->setTickPosition(QSlider::TicksBelow);
    neu(pPos, Res::IDC_FILM_POSITION);
    neu(new QLineEdit(&inhalt), Res::IDC_FILM_POSITION_EDIT);
    neu(new QLabel(u"Geschwindigkeit"_s, &inhalt), Res::IDC_FILM_TEXT_GESCHWINDIGKEIT);
    auto* pGeschw = new QSlider(Qt::Horizontal, &inhalt);
    pGeschw->setTickPosition(QSlider::TicksBelow);
    neu(pGeschw, Res::IDC_FILM_GESCHWINDIGKEIT);
    auto* pKeilG = new CMyGraphicElement(&inhalt);
    pKeilG->SetTyp(2);
    neu(pKeilG, Res::IDC_FILM_KEIL_GESCHWINDIGKEIT);
    auto* pTextL = new QLabel(u"Lautstärke"_s, &inhalt);
    neu(pTextL, Res::IDC_FILM_TEXT_LAUTSTAERKE);
    auto* pLaut = new QSlider(Qt::Horizontal, &inhalt);
    pLaut->setTickPosition(QSlider::TicksBelow);
    neu(pLaut, Res::IDC_FILM_LAUTSTAERKE);
    auto* pKeilL = new CMyGraphicElement(&inhalt);
    pKeilL->SetTyp(2);
    neu(pKeilL, Res::IDC_FILM_KEIL_LAUTSTAERKE);
    // These three are in m_panel as well. The second list lets them be hidden on their own when a
    // film has no sound.
    m_tonElemente = { pTextL, pLaut, pKeilL };
    // Lets eventFilter see the resizing of the content, which is what runs layout() when the
    // window changes size.
    inhalt.installEventFilter(this);
    inhalt.resize(360, 330);
}

bool CDlgFilmanzeige::OnInitDialog()
{
    CModelessMain::OnInitDialog();
    QDialog* pFenster = GetWindow();
    pFenster->setMinimumSize(320, 50);
    pFenster->setAcceptDrops(true);
    pFenster->installEventFilter(this);
    if (CDlgStatusBar* pStatus = GetStatusBar()) {
        // One width per entry of kFilmIndikatoren, with the same index. The loop starts at 1, so
        // the 0 for the first pane is not applied. A pane added there needs a width here, or the
        // loop reads past the end.
        const int breiten[] = { 0, 56, 64, 62, 30, 54 };
        for (int i = 1; i < pStatus->GetCount(); ++i) {
            pStatus->SetPaneText(i, QString());
            if (QLabel* pPane = pStatus->findChild<QLabel*>(u"pane_%1"_s.arg(i)))
                pPane->setFixedWidth(breiten[i]);
        }
    }
    m_pPosition = new CRegler(this);
    m_pPosition->SubclassDlgItems(content(), Res::IDC_FILM_POSITION, Res::IDC_FILM_POSITION_EDIT);
    // A provisional range; filmGeoeffnet replaces it with 1 to the number of frames.
    m_pPosition->SetRangeAndPos(0, 100, 0, 10, 10);
    m_pLautstaerke = new CRegler(this);
    m_pLautstaerke->SubclassDlgItems(content(), Res::IDC_FILM_LAUTSTAERKE, 0);
    // The middle position 50 is half volume: 50 * 10 / 1000 = 0.5 in tonAnpassen.
    m_pLautstaerke->SetRangeAndPos(0, 100, 50, 25, 10);
    m_pGeschwindigkeit = new CRegler(this);
    m_pGeschwindigkeit->SubclassDlgItems(content(), Res::IDC_FILM_GESCHWINDIGKEIT, 0);
    // The middle position 50 is normal speed, and tonAnpassen starts the sound at that position
    // alone.
    m_pGeschwindigkeit->SetRangeAndPos(0, 100, 50, 25, 10);
    // Connected after the start values are set, so that setting them cannot run reglerBewegt.
    for (CRegler* r : { m_pPosition, m_pLautstaerke, m_pGeschwindigkeit })
        connect(r, &CRegler::ReglerMsg, this, &CDlgFilmanzeige::reglerBewegt);
    if (PrivateProfile* pIni = ini())
        m_pZuletzt->ReadList(*pIni);
    // The recent films are put into the menu each time it opens, so Add and Remove need not touch
    // the menu.
    if (QMenuBar* pMenue = GetMenuBar()) {
        const QList<QAction*> menues = pMenue->actions();
        if (!menues.isEmpty() && menues.first()->menu()) {
            QMenu* pDatei = menues.first()->menu();
            connect(pDatei, &QMenu::aboutToShow, this, [this, pDatei] { dateiMenueOeffnet(*pDatei); });
        }
    }
    pFenster->setWindowTitle(StringTable::load(Res::IDS_FILMANZEIGE));
    pFenster->resize(360, 406);
    layout();
    return true;
}

// Takes down what belongs to the window. Playback ends first, so no tick finds a closed film; the
// film is closed while title and panes can still be reset; the controls' helpers go last, before
// the base class finishes.
void CDlgFilmanzeige::OnDestroy()
{
    anhalten();
    schliesseFilm();
    if (PrivateProfile* pIni = ini())
        m_pZuletzt->WriteList(*pIni);
    for (CRegler* r : { m_pPosition, m_pLautstaerke, m_pGeschwindigkeit })
        delete r;
    // setzePosition, Geschwindigkeit, Lautstaerke and the reset command test these for null, and
    // OnInitDialog makes new ones for the next window.
    m_pPosition = m_pLautstaerke = m_pGeschwindigkeit = nullptr;
    m_panel.clear();
    m_tonElemente.clear();
    CModelessMain::OnDestroy();
}

// Watches two objects: a new size of the content runs layout(), while the window itself reports
// resizing and dropped files.
bool CDlgFilmanzeige::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content() && event->type() == QEvent::Resize) {
        layout();
    } else if (watched == GetWindow()) {
        switch (event->type()) {
        case QEvent::Resize:
            // A window resized by hand no longer matches a fixed scale, so the mode falls back to
            // fitting. setzeZoom sets m_bZoomAendern around its own resize, which would otherwise
            // cancel the scale it is just making.
            if (!m_bZoomAendern && m_nZoom != ZOOM_FIT) {
                m_nZoom = ZOOM_FIT;
                aktualisiereZoomPane();
            }
            break;
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // Dragged data without URLs, such as plain text, is not accepted, so it cannot be
            // dropped.
            if (e->mimeData()->hasUrls())
                e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            QStringList dateien;
            // A URL that is not a local file gives an empty name. Its empty suffix fits none that
            // DateienAbgelegt accepts, so it ends in the message about the format.
            for (const QUrl& url : e->mimeData()->urls())
                dateien.append(url.toLocalFile());
            DateienAbgelegt(dateien);
            e->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
    }
    return CModelessMain::eventFilter(watched, event);
}

// ---- commands ----------------------------------------------------------------------------------

void CDlgFilmanzeige::befehleEintragen()
{
    // Each handler captures this and reads the state when it runs, so menu and toolbar follow
    // m_bGeladen, m_bSpielen and m_nFrame without being told of changes.
    CCommandMap& b = Commands();
    const auto geladen = [this](CCmdUI& ui) { ui.Enable(m_bGeladen); };
    b.OnCommand(Res::ID_FILM_OEFFNEN, [this] {
        PrivateProfile* pIni = ini();
        // The dialog starts at the film opened last by this command. Path and recent list are
        // written after a successful opening, so a cancelled or failed one leaves both as they
        // were.
        const QString strStart = pIni ? CIniFile::GetString(*pIni, SettingsKeys::Film::OpenDatei) : QString();
        const QString strPfad = OpenFilm(strStart, true);
        if (strPfad.isEmpty())
            return;
        if (pIni)
            CIniFile::WriteString(*pIni, SettingsKeys::Film::OpenDatei, strPfad);
        m_pZuletzt->Add(strPfad);
    });
    b.OnCommand(Res::ID_FILM_ENDE, [this] { DestroyWindow(); });
    b.OnCommand(Res::ID_FILM_START, [this] { starten(); });
    b.OnUpdateCommandUI(Res::ID_FILM_START, [this](CCmdUI& ui) { ui.Enable(m_bGeladen && !m_bSpielen); });
    b.OnCommand(Res::ID_FILM_STOP, [this] { anhalten(); });
    b.OnUpdateCommandUI(Res::ID_FILM_STOP, [this](CCmdUI& ui) { ui.Enable(m_bGeladen && m_bSpielen); });
    b.OnCommand(Res::ID_BILD_ERSTES_FRAME, [this] { schritt(0); });
    // The step may lead before the first frame or past the last; zeigeFrame limits it.
    b.OnCommand(Res::ID_BILD_VORHERIGES_FRAME, [this] { schritt(m_nFrame - 1); });
    b.OnCommand(Res::ID_BILD_NAECHSTES_FRAME, [this] { schritt(m_nFrame + 1); });
    b.OnCommand(Res::ID_BILD_LETZTES_FRAME, [this] { schritt(Frames() - 1); });
    // m_nFrame counts from 0, so at 0 there is nothing before it; in a film of 250 frames the two
    // forward commands go off at 249.
    for (unsigned nID : { Res::ID_BILD_ERSTES_FRAME, Res::ID_BILD_VORHERIGES_FRAME })
        b.OnUpdateCommandUI(nID, [this](CCmdUI& ui) { ui.Enable(m_bGeladen && m_nFrame > 0); });
    for (unsigned nID : { Res::ID_BILD_NAECHSTES_FRAME, Res::ID_BILD_LETZTES_FRAME })
        b.OnUpdateCommandUI(nID, [this](CCmdUI& ui) { ui.Enable(m_bGeladen && m_nFrame + 1 < Frames()); });
    b.OnCommand(Res::ID_FILM_ZURUECKSETZEN, [this] {
        if (m_pLautstaerke)
            m_pLautstaerke->SetPos(50);
        if (m_pGeschwindigkeit)
            m_pGeschwindigkeit->SetPos(50);
        // A running film needs a new starting point for the changed speed, and its sound back,
        // which is silent at other speeds.
        if (m_bSpielen) {
            neuerStart();
            tonAnpassen();
        }
    });
    b.OnUpdateCommandUI(Res::ID_FILM_ZURUECKSETZEN, geladen);
    b.OnCommand(Res::ID_FRAME_SPEICHERN, [this] { speichereAktuelles(); });
    b.OnCommand(Res::ID_FRAMES_SPEICHERN, [this] { OnSpeichernAlle(); });
    for (unsigned nID : { Res::ID_FRAME_SPEICHERN, Res::ID_FRAMES_SPEICHERN })
        b.OnUpdateCommandUI(nID, [this](CCmdUI& ui) { ui.Enable(m_bGeladen && !m_bSpielen); });
    const std::pair<unsigned, int> zooms[] = { { Res::ID_FILM_ZOOM_1_1, ZOOM_1_1 },
        { Res::ID_FILM_ZOOM_2_1, ZOOM_2_1 }, { Res::ID_FILM_ZOOM_3_1, ZOOM_3_1 },
        { Res::ID_FILM_ZOOM_1_2, ZOOM_1_2 }, { Res::ID_FILM_ZOOM_1_3, ZOOM_1_3 } };
    for (const auto& zoom : zooms) {
        // Copied out of the table because the handlers run long after this loop and its array are
        // gone.
        const unsigned nID = zoom.first;
        const int nModus = zoom.second;
        b.OnCommand(nID, [this, nModus] {
            if (m_bGeladen)
                setzeZoom(nModus);
        });
        b.OnUpdateCommandUI(nID, [this, nModus](CCmdUI& ui) {
            ui.Enable(m_bGeladen);
            ui.SetCheck(m_nZoom == nModus ? 1 : 0);
        });
    }
    b.OnCommand(Res::ID_FILM_BREITWAND, [this] {
        m_bBreitwand = !m_bBreitwand;
        setzeFaktoren(1.0, m_bBreitwand ? kFilmBreitwandY : 1.0);
    });
    b.OnUpdateCommandUI(Res::ID_FILM_BREITWAND, [this](CCmdUI& ui) {
        ui.Enable(m_bGeladen);
        ui.SetCheck(m_bBreitwand ? 1 : 0);
    });
    b.OnCommand(Res::ID_FILM_TV, [this] {
        m_bTV = !m_bTV;
        setzeFaktoren(m_bTV ? kFilmTvX : 1.0, 1.0);
    });
    b.OnUpdateCommandUI(Res::ID_FILM_TV, [this](CCmdUI& ui) {
        ui.Enable(m_bGeladen);
        ui.SetCheck(m_bTV ? 1 : 0);
    });
    b.OnCommand(Res::ID_FILM_STEUERELEMENTE, [this] {
        if (!m_pGruppe)
            return;
        // isHidden() asks for the panel's own state; isVisible() would also be false when just the
        // window is not shown.
        const bool bZeigen = m_pGruppe->isHidden();
        m_pGruppe->setVisible(bZeigen);
        for (const QPointer<QWidget>& w : m_panel)
            if (w)
                w->setVisible(bZeigen);
        // The loop above shows the sound controls too; layout() hides them again for a film
        // without sound, then gives the video area the room gained or lost.
        layout();
        zoomWiederholen();
    });
    // The bars change the video area: a fixed scale is made again.
    b.OnCommand(Res::ID_VIEW_TOOLBAR, [this] {
        OnViewToolBar();
        zoomWiederholen();
    });
    b.OnCommand(Res::ID_VIEW_STATUS_BAR, [this] {
        OnViewStatusBar();
        zoomWiederholen();
    });
    b.OnUpdateCommandUI(Res::ID_FILM_STEUERELEMENTE,
        [this](CCmdUI& ui) { ui.SetCheck(m_pGruppe && !m_pGruppe->isHidden() ? 1 : 0); });
    // One command for every possible place in the list, entered in advance. The menu entries send
    // these IDs, and zuletztGewaehlt checks whether the place is filled.
    for (int i = 0; i < kFilmMruAnzahl; ++i)
        b.OnCommand(kMruErster + unsigned(i), [this, i] { zuletztGewaehlt(i); });
}

// ---- opening -----------------------------------------------------------------------------------

QString CDlgFilmanzeige::OpenFilm(const QString& strPfad, bool bDialog)
{
    // Returns the path of the opened film, or an empty string if the dialog was cancelled or the
    // reader refused the file. The old film is closed before the dialog appears, so in both of
    // these cases no film is loaded afterwards.
    anhalten();
    schliesseFilm();
    // Goes into the dialog as the suggestion and comes back as the choice.
    QString strDatei = strPfad;
    if (bDialog) {
        if (!FileDialogs::DlgFileOpen(strDatei,
                u"AVI-Dateien (*.avi) |*.avi|MPEG-Dateien (*.mpg,*.mpeg)|*.mpg;*.mpeg|WMV-Dateien "
                u"(*.wmv)|*.wmv|"
                u"Alle Dateien (*.*)|*.*||"_s,
                -1, GetWindow()))
            return QString();
    }
    QString strFehler;
    if (!m_leser.Oeffnen(strDatei, &strFehler)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FORMAT_TEXT, { strFehler });
        return QString();
    }
    filmGeoeffnet(strDatei);
    return strDatei;
}

// Opens a film from outside and plays it, making a window without parent if there is none. A path
// that is not an existing file is passed over without a message.
void CDlgFilmanzeige::OeffnenUndAbspielen(const QString& strPfad)
{
    if (!QFileInfo(strPfad).isFile())
        return;
    if (!GetWindow())
        CreateModeless(nullptr);
    // Starting goes through the command, the same way as the button and the menu.
    if (!OpenFilm(strPfad, false).isEmpty())
        OnCmdMsg(Res::ID_FILM_START);
}

// Brings window, sliders, panes and decoder to the film the reader has just opened. m_bGeladen
// comes first, since zeigeFrame returns at once without it.
void CDlgFilmanzeige::filmGeoeffnet(const QString& strPfad)
{
    m_bGeladen = true;
    m_strPfad = strPfad;
    // Anzeigegroesse() is worked out from m_quelle, so this has to come before the size pane and
    // any scaling.
    m_quelle = m_leser.Groesse();
    const QSize anzeige = Anzeigegroesse();
    setPane(Res::IDS_FILM_GROESSE, u"%1*%2"_s.arg(anzeige.width()).arg(anzeige.height()));
    const int nFrames = m_leser.Frames();
    // The slider counts from 1 as the panes do. A tenth of the film is passed along, but at least
    // 1: 250 frames give 25, and 7 frames would give 0 without the max.
    if (m_pPosition)
        m_pPosition->SetRangeAndPos(1, nFrames, 1, std::max(1, nFrames / 10), 10);
    // Needs both a film with sound and a panel that is switched on; otherwise the three would
    // stand alone over the video area.
    for (const QPointer<QWidget>& w : m_tonElemente)
        if (w)
            w->setVisible(m_leser.HatTon() && m_pGruppe && !m_pGruppe->isHidden());
    setPane(Res::IDS_FILM_BILDANZAHL, StringTable::format(Res::IDS_FILM_BILDER, { nFrames }));
    setPane(Res::IDS_FILM_LAUFZEIT,
        StringTable::format(Res::IDS_FILM_SEK, { m_leser.LaengeMs() * 0.001 }).replace(u'.', u','));
    if (QDialog* pFenster = GetWindow())
        pFenster->setWindowTitle(
            StringTable::format(Res::IDS_FILMANZEIGE_DATEI, { QFileInfo(strPfad).fileName() }));
    m_nFrame = -1;
    // No frame has this number, so zeigeFrame(0) cannot take a picture for already loaded.
    m_nBildFrame = -1;
    m_dekoder.SetFilm(strPfad, nFrames);
    zeigeFrame(0);
    // A fixed scale outlasts the change of film: the window is resized to the size of the new one.
    if (m_nZoom != ZOOM_FIT)
        setzeZoom(m_nZoom);
    layout();
}

// Takes the film from decoder, reader and window and returns to the empty state. OpenFilm and
// OnDestroy call it whether or not a film is open, so it has to work in both cases.
void CDlgFilmanzeige::schliesseFilm()
{
    m_dekoder.SetFilm(QString(), 0);
    m_leser.Schliessen();
    m_bGeladen = false;
    m_bild = QImage();
    m_nBildFrame = -1;
    m_strPfad.clear();
    m_nFrame = 0;
    setPane(Res::IDS_FILM_GROESSE, QString());
    if (QDialog* pFenster = GetWindow())
        pFenster->setWindowTitle(StringTable::load(Res::IDS_FILMANZEIGE));
    // Has the area painted again, now without a picture.
    if (m_pVideo)
        m_pVideo->update();
}

// Accepts exactly one file with a known suffix. This check looks at the name alone; whether the
// content can be read is settled in OpenFilm, and only then does the film join the recent ones.
void CDlgFilmanzeige::DateienAbgelegt(const QStringList& dateien)
{
    if (dateien.size() != 1) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_NUR_EINE_DATEI);
        return;
    }
    // In lower case, so that "FILM.AVI" passes as well.
    const QString strEndung = QFileInfo(dateien.first()).suffix().toLower();
    if (strEndung != u"avi"_s && strEndung != u"wmv"_s && strEndung != u"mpeg"_s && strEndung != u"mpg"_s) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEIFORMAT_NICHT_UNTERSTUETZT);
        return;
    }
    if (!OpenFilm(dateien.first(), false).isEmpty())
        m_pZuletzt->Add(dateien.first());
}

void CDlgFilmanzeige::dateiMenueOeffnet(QMenu& menu)
{
    // actions() returns a list of its own, so deleting entries does not disturb the loop; a
    // deleted action takes itself out of the menu. Entries without data read as 0 and stay.
    for (QAction* a : menu.actions()) {
        const unsigned nID = a->data().toUInt();
        if ((nID >= kMruErster && nID < kMruErster + 16) || a->objectName() == u"film_mru_trenner"_s)
            delete a;
    }
    bool bTrenner = false;
    for (int i = 0; i < m_pZuletzt->GetSize(); ++i) {
        const QString& strName = (*m_pZuletzt)[i];
        if (strName.isEmpty())
            continue;
        // The line above the names is added with the first name that is not empty, so an empty
        // list leaves no stray separator at the end of the menu.
        if (!bTrenner) {
            menu.addSeparator()->setObjectName(u"film_mru_trenner"_s);
            bTrenner = true;
        }
        QAction* a = menu.addAction(strName);
        a->setData(kMruErster + unsigned(i));
        // Sends the place in the list, not the path. That is enough because the entries are made
        // anew at the next opening of the menu.
        connect(a, &QAction::triggered, this, [this, i] { OnCmdMsg(kMruErster + unsigned(i)); });
    }
}

void CDlgFilmanzeige::zuletztGewaehlt(int nIndex)
{
    if (nIndex >= m_pZuletzt->GetSize())
        return;
    // A copy, since the list changes below while the path is still in use.
    const QString strPfad = (*m_pZuletzt)[nIndex];
    if (strPfad.isEmpty())
        return;
    // A film that has been moved or deleted drops out of the list without a message.
    if (!QFileInfo(strPfad).isFile()) {
        m_pZuletzt->Remove(nIndex);
        return;
    }
    if (!OpenFilm(strPfad, false).isEmpty())
        m_pZuletzt->Add(strPfad);
}

// ---- frames and playback -----------------------------------------------------------------------

void CDlgFilmanzeige::zeigeFrame(int nFrame)
{
    if (!m_bGeladen)
        return;
    // Limits any request to the film: -1 becomes 0, and 250 of 250 frames becomes 249. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    nFrame = std::clamp(nFrame, 0, std::max(0, Frames() - 1));
    // Fetches from the reader on the calling thread, which is why a picture already held is
    // reused.
    if (nFrame != m_nBildFrame || m_bild.isNull()) {
        m_bild = m_leser.Bild(nFrame);
        m_nBildFrame = nFrame;
    }
    setzePosition(nFrame);
    if (m_pVideo)
        m_pVideo->update();
}

// Shows the frame and, in a running film, moves the starting point of the clock there. Without
// that the next tick would count on from the old start and jump back.
void CDlgFilmanzeige::schritt(int nFrame)
{
    zeigeFrame(nFrame);
    if (m_bSpielen) {
        neuerStart();
        tonAnpassen();
    }
}

void CDlgFilmanzeige::setzePosition(int nFrame)
{
    m_nFrame = nFrame;
    if (m_pPosition) {
        // Marks the change as coming from here. reglerBewegt would otherwise treat it as a drag by
        // the user, fetch the frame and restart the clock at every tick.
        m_bPositionSetzen = true;
        m_pPosition->SetPos(m_nFrame + 1);
        m_bPositionSetzen = false;
    }
    setPane(Res::IDS_FILM_BILDNUMMER, StringTable::format(Res::IDS_FILM_BILD, { m_nFrame + 1 }));
}

// Takes over a picture from the decoder if there is one for the position; otherwise the last one
// stays on the screen and the film runs on.
void CDlgFilmanzeige::zeigeDekodiertes()
{
    if (!m_bSpielen || !m_bGeladen)
        return;
    std::optional<CFilmDekoder::Frame> frame = m_dekoder.Nimm(m_nFrame);
    if (!frame || frame->bild.isNull())
        return;
    m_bild = std::move(frame->bild);
    // The number the decoder gives along with the picture is kept, so neuerStart and starten can
    // tell whether the picture has caught up with the position.
    m_nBildFrame = frame->nFrame;
    if (m_pVideo)
        m_pVideo->update();
}

// Makes the present frame and time the point from which Takt counts. It is needed after any change
// of position or speed: after 10 s at 25 frames per second and double speed the film is at frame
// 500, and going back to normal speed would otherwise put it at 250.
void CDlgFilmanzeige::neuerStart()
{
    m_nStartFrame = m_nFrame;
    m_nStartMs = m_uhr ? m_uhr() : m_echteUhr.elapsed();
    // If the picture of the position is already shown, decoding begins with the next: at position
    // 40 with picture 40 it starts at 41, with picture 38 still at 40.
    if (m_bSpielen)
        m_dekoder.Starten(m_nFrame == m_nBildFrame ? m_nFrame + 1 : m_nFrame);
}

// Without a window this is 50, the normal speed.
int CDlgFilmanzeige::Geschwindigkeit() const
{
    return m_pGeschwindigkeit ? m_pGeschwindigkeit->GetPos() : 50;
}

int CDlgFilmanzeige::Lautstaerke() const
{
    return m_pLautstaerke ? m_pLautstaerke->GetPos() : 50;
}

// Starts playback at the present position. The clock m_uhr replaces the real one if it is set; the
// real one starts again at 0 here, so the two need different start times.
void CDlgFilmanzeige::starten()
{
    if (!m_bGeladen)
        return;
    m_bSpielen = true;
    m_echteUhr.start();
    m_nStartMs = m_uhr ? m_uhr() : 0;
    m_nStartFrame = m_nFrame;
    m_dekoder.Starten(m_nFrame == m_nBildFrame ? m_nFrame + 1 : m_nFrame);
    const double dFps = std::max(1.0, m_leser.Fps());
    // About two ticks per frame, within 5 to 100 ms: 25 frames per second give 20 ms, 1 would give
    // 500 and is cut to 100. A rate below 1 counts as 1, which also avoids dividing by 0.
    m_pTimer->start(std::clamp(int(500.0 / dFps), 5, 100));
    tonAnpassen();
}

// Can be called when nothing is playing, as OpenFilm and OnDestroy do. Position and picture stay
// where they are.
void CDlgFilmanzeige::anhalten()
{
    m_bSpielen = false;
    m_pTimer->stop();
    m_dekoder.Anhalten();
    m_ton.Anhalten();
}

// Brings the sound into line with the film: it starts at the present position, or stops if the
// film rests, has no sound or runs at other than normal speed.
void CDlgFilmanzeige::tonAnpassen()
{
    if (m_bSpielen && m_bGeladen && m_leser.HatTon() && Geschwindigkeit() == 50) {
        // The position as a time: frame 100 at 25 frames per second is 4000 ms.
        const qint64 nAbMs = qint64(m_nFrame * 1000.0 / std::max(1.0, m_leser.Fps()));
        // The slider's 0 to 100 become 0.001 to 1.0; the lowest position is raised from 0 to one
        // thousandth.
        m_ton.Starten(m_strPfad, nAbMs, std::max(1, Lautstaerke() * 10) / 1000.0);
    } else {
        m_ton.Anhalten();
    }
}

// Works out from the clock which frame is due instead of counting ticks, so a late or lost tick
// skips frames but does not slow the film down.
void CDlgFilmanzeige::Takt()
{
    if (!m_bSpielen || !m_bGeladen)
        return;
    const qint64 nJetzt = m_uhr ? m_uhr() : m_echteUhr.elapsed();
    // Speed slider × 20 in thousandths: 50 is the normal speed.
    const double dTempo = std::max(1, Geschwindigkeit() * 20) / 1000.0;
    const double dFps = std::max(1.0, m_leser.Fps());
    // With start frame 10, 25 frames per second and 1000 ms gone, normal speed gives 10 + 25 = 35.
    // Slider position 25 gives the tempo 0.5, and 12.5 is rounded down, so 22 is due.
    const int nFaellig = m_nStartFrame + int(std::floor((nJetzt - m_nStartMs) * dFps * dTempo / 1000.0));
    if (nFaellig >= Frames()) {
        // The end: the film starts again at its first frame.
        m_nStartFrame = 0;
        m_nStartMs = nJetzt;
        // Sets the position alone; the last picture stays until the decoder delivers one from the
        // start.
        setzePosition(0);
        m_dekoder.Starten(0);
        tonAnpassen();
        return;
    }
    if (nFaellig != m_nFrame)
        setzePosition(nFaellig);
    // Asked at every tick, even if the position has not moved, because the picture may be ready
    // later than its frame is due.
    zeigeDekodiertes();
}

void CDlgFilmanzeige::reglerBewegt(CRegler* pRegler)
{
    if (pRegler == m_pPosition) {
        // Ignores the movements setzePosition makes itself. What remains comes from the user, and
        // slider value 1 means frame 0.
        if (!m_bPositionSetzen && m_bGeladen) {
            zeigeFrame(m_pPosition->GetPos() - 1);
            neuerStart();
        }
    } else if (pRegler == m_pLautstaerke) {
        // Goes back to normal speed, since at any other the sound is off and the new volume could
        // not be heard.
        if (m_pGeschwindigkeit)
            m_pGeschwindigkeit->SetPos(50);
        m_ton.SetLautstaerke(std::max(1, Lautstaerke() * 10) / 1000.0);
    }
    if (m_bSpielen) {
        // The position slider has already set its starting point above.
        if (pRegler != m_pPosition)
            neuerStart();
        // Sound already playing has its new volume from SetLautstaerke and needs no restart. It is
        // started here if there is no output yet, while speed and position require a fresh
        // decision in any case.
        if (pRegler != m_pLautstaerke || !m_ton.Sink())
            tonAnpassen();
    }
}

// ---- layout and zoom ---------------------------------------------------------------------------

QSize CDlgFilmanzeige::Anzeigegroesse() const
{
    // Size at 1:1 including the format factors, fractions cut off. schliesseFilm leaves m_quelle
    // unchanged, so a caller that needs a loaded film has to test m_bGeladen.
    return QSize(int(m_quelle.width() * m_dFaktorX), int(m_quelle.height() * m_dFaktorY));
}

QRect CDlgFilmanzeige::GetClientRectOhneBars() const
{
    return CModelessMain::GetClientRectOhneBars();
}

// The video area in coordinates of the window, not of the content it lies in.
QRect CDlgFilmanzeige::Videoflaeche() const
{
    if (!m_pVideo || !GetWindow())
        return QRect();
    return QRect(m_pVideo->mapTo(GetWindow(), QPoint(0, 0)), m_pVideo->size());
}

// Where the picture is painted: fitted into the area and placed at its upper left corner. Fixed
// scales need no case of their own, since setzeZoom gives the area the wanted size.
QRect CDlgFilmanzeige::Bildrechteck() const
{
    if (!m_pVideo)
        return QRect();
    QSize groesse = Anzeigegroesse();
    if (groesse.isEmpty())
        return QRect();
    ScaleToFit(groesse, m_pVideo->width(), m_pVideo->height());
    return QRect(QPoint(0, 0), groesse);
}

void CDlgFilmanzeige::layout()
{
    QWidget* pInhalt = content();
    if (!pInhalt || !m_pVideo || !m_pGruppe)
        return;
    const QRect r = pInhalt->rect();
    // bottom() is the last row inside a QRect, so 1 is added to get the height.
    int nUnten = r.bottom() + 1;
    if (!m_pGruppe->isHidden()) {
        // The panel sits at the lower edge with a margin of 2. A content of 360*330 puts its top
        // at 329 - 2 - 96 + 1 = 232, which leaves the video 228 rows after the gap of 4.
        const QRect g(2, r.bottom() - 2 - kFilmPanelHoehe + 1, std::max(0, r.width() - 4), kFilmPanelHoehe);
        m_pGruppe->setGeometry(g);
        const int nBreite = std::max(60, (g.width() - 20) / 2);
        const auto setze = [](QWidget* w, int x, int y, int b, int h) {
            if (w)
                w->setGeometry(x, y, b, h);
        };
        // The indexes follow the order in which OnCreateControls fills m_panel; value() gives null
        // for a missing entry, which setze skips.
        setze(m_panel.value(0), g.x() + 8, g.y() + 20, std::max(20, g.width() - 76), 24);
        setze(m_panel.value(1), g.right() - 62, g.y() + 20, 56, 22);
        setze(m_panel.value(2), g.x() + 8, g.y() + 48, nBreite, 16);
        setze(m_panel.value(3), g.x() + 8, g.y() + 64, nBreite - 30, 24);
        setze(m_panel.value(4), g.x() + nBreite - 18, g.y() + 66, 20, 18);
        setze(m_panel.value(5), g.x() + 12 + nBreite, g.y() + 48, nBreite, 16);
        setze(m_panel.value(6), g.x() + 12 + nBreite, g.y() + 64, nBreite - 30, 24);
        setze(m_panel.value(7), g.x() + 2 * nBreite - 14, g.y() + 66, 20, 18);
        // Also false without a film, so an empty window shows no volume control.
        const bool bTon = m_bGeladen && m_leser.HatTon();
        for (const QPointer<QWidget>& w : m_tonElemente)
            if (w)
                w->setVisible(bTon);
        nUnten = g.top() - 4;
    }
    // A low window with the panel on can leave less than nothing for the video; the height is then
    // 0.
    m_pVideo->setGeometry(0, 0, r.width(), std::max(0, nUnten));
    aktualisiereZoomPane();
    m_pVideo->update();
}

void CDlgFilmanzeige::zoomWiederholen()
{
    if (m_bGeladen && m_nZoom != ZOOM_FIT)
        setzeZoom(m_nZoom);
}

// Makes a fixed scale by resizing the window, not the picture. Bars and panel keep their height,
// so the window needs the same difference as the video area: a 352*288 film at 2:1 wants 704*576,
// an area of 360*228 lacks 344*348, and a window of 360*406 becomes 704*754.
void CDlgFilmanzeige::setzeZoom(int nModus)
{
    QDialog* pFenster = GetWindow();
    if (!pFenster || !m_pVideo)
        return;
    if (nModus != ZOOM_FIT) {
        const QSize a = Anzeigegroesse();
        QSize ziel = a;
        switch (nModus) {
        case ZOOM_2_1:
            ziel = a * 2;
            break;
        case ZOOM_3_1:
            ziel = a * 3;
            break;
        case ZOOM_1_2:
            ziel = QSize(a.width() / 2, a.height() / 2);
            break;
        case ZOOM_1_3:
            ziel = QSize(a.width() / 3, a.height() / 3);
            break;
        default:
            break;
        }
        const QSize delta = ziel - m_pVideo->size();
        m_bZoomAendern = true;
        pFenster->resize(pFenster->size() + delta);
        // Delivers resize events still waiting in the queue while the flag is set. Arriving later,
        // they would look like a resize by hand and return the mode to fitting.
        QApplication::sendPostedEvents(pFenster, QEvent::Resize);
        m_bZoomAendern = false;
    }
    m_nZoom = nModus;
    // Comes after m_nZoom is set, because layout() also writes the name of the scale into its
    // pane.
    layout();
}

// Changes the shape of the picture and applies the current mode again: a fixed scale resizes the
// window, fitting just lays out and repaints.
void CDlgFilmanzeige::setzeFaktoren(double dX, double dY)
{
    m_dFaktorX = dX;
    m_dFaktorY = dY;
    const QSize a = Anzeigegroesse();
    if (m_bGeladen)
        setPane(Res::IDS_FILM_GROESSE, u"%1*%2"_s.arg(a.width()).arg(a.height()));
    setzeZoom(m_nZoom);
}

void CDlgFilmanzeige::aktualisiereZoomPane()
{
    // m_nZoom is the index, so the names must stand in the order of the ZOOM_ values, and a new
    // mode needs an entry here.
    static const char* const kNamen[] = { "", "1:1", "2:1", "1:2", "3:1", "1:3" };
    QString strText;
    if (m_nZoom == ZOOM_FIT) {
        const QSize a = Anzeigegroesse();
        const QRect b = Bildrechteck();
        // The mean of both directions, since rounding can make them differ slightly: a 720*576
        // film drawn at 360*288 shows "0,50".
        if (m_bGeladen && !a.isEmpty() && !b.isEmpty())
            strText = FilmKomma((double(b.width()) / a.width() + double(b.height()) / a.height()) / 2.0);
    } else {
        strText = QString::fromLatin1(kNamen[m_nZoom]);
    }
    setPane(Res::IDS_FILM_ZOOM, strText);
}

// ---- panes ---------------------------------------------------------------------------------------

void CDlgFilmanzeige::setPane(unsigned nIndikator, const QString& strText)
{
    // Panes are addressed by their string ID, so callers do not depend on the order. Without a
    // status bar, or with an ID that has no pane, the text is dropped.
    CDlgStatusBar* pStatus = GetStatusBar();
    if (!pStatus)
        return;
    const int n = int(Indicators().indexOf(nIndikator));
    if (n >= 0)
        pStatus->SetPaneText(n, strText);
}

// ---- saving ------------------------------------------------------------------------------------

namespace {

/// Saves `bild`, stretched to `ziel` unless that is empty, into `strPfad`: empty, or the reason
/// it failed. Runs on any thread.
QString FilmBildSpeichern(QImage bild, const QString& strPfad, int nQualitaet, QSize ziel)
{
    if (bild.isNull())
        return StringTable::load(Res::IDS_BILD_NICHT_GEBILDET);
    // Brings the wide or TV shape into the file, as the reader's pictures have the film's own
    // size: 720*576 is saved as 720*405 in wide format.
    if (!ziel.isEmpty() && ziel != bild.size())
        bild = bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    GdiBitmap bitmap;
    bitmap.image = std::move(bild);
    bitmap.format = "bmp";
    CUtilSpeichern::Status status {};
    // Failure comes back as a status and not as a message box, which a worker thread could not
    // show.
    if (!CUtilSpeichern::SaveImageQuiet(strPfad, &bitmap, &status, nQualitaet))
        return QString::fromLatin1(CBildEncoder::StatusName(status));
    return QString();
}

} // namespace

bool CDlgFilmanzeige::SpeichereFrame(int nFrame, const QString& strPfad, int nQualitaet, QString* pstrFehler)
{
    if (!m_bGeladen)
        return true;
    // Uses the reader and not m_bild, so the saved frame need not be the one on the screen. The
    // target size follows the format factors but not the zoom.
    const QString strFehler = FilmBildSpeichern(
        m_leser.Bild(nFrame), strPfad, nQualitaet, m_bBreitwand || m_bTV ? Anzeigegroesse() : QSize());
    if (pstrFehler)
        *pstrFehler = strFehler;
    return strFehler.isEmpty();
}

void CDlgFilmanzeige::speichereAktuelles()
{
    PrivateProfile* pIni = ini();
    if (!m_bGeladen || !pIni)
        return;
    const QString strPfad = FileDialogs::DlgBildSave(
        CIniFile::GetString(*pIni, SettingsKeys::Film::SaveDatei), *pIni, nullptr, GetWindow());
    if (strPfad.isEmpty())
        return;
    // The same key is used for saving all frames, so both dialogs start from the file chosen last
    // in either.
    CIniFile::WriteString(*pIni, SettingsKeys::Film::SaveDatei, strPfad);
    const int nQualitaet = CIniFile::GetInt(*pIni, SettingsKeys::SaveOptions::SaveQuality);
    QString strFehler;
    if (!SpeichereFrame(m_nFrame, strPfad, nQualitaet, &strFehler))
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FEHLER_SPEICHERN_BILD, { strFehler });
}

// One name for each frame from nVon to the end, so entry n belongs to frame nVon + n. The number
// counts from 1: "film.jpg" with nVon = 4 begins with "film[000005].jpg". Inner dots stay in the
// name, and a name without suffix gets none.
QStringList CDlgFilmanzeige::NamenAllerBilder(const QString& strName, int nVon) const
{
    const QFileInfo info(strName);
    const QString strOrdner = info.path() + u'/';
    const QString strEndung = info.suffix().isEmpty() ? QString() : u"."_s + info.suffix();
    QStringList namen;
    for (int i = std::max(0, nVon); i < Frames(); ++i)
        namen.append(strOrdner + info.completeBaseName() + QString::asprintf("[%06d]", i + 1) + strEndung);
    return namen;
}

// Saves from the present position to the end of the film, so the whole film is written when the
// position is the first frame.
void CDlgFilmanzeige::OnSpeichernAlle()
{
    PrivateProfile* pIni = ini();
    if (!m_bGeladen || !pIni)
        return;
    const QString strName = FileDialogs::DlgBildSave(
        CIniFile::GetString(*pIni, SettingsKeys::Film::SaveDatei), *pIni, nullptr, GetWindow());
    if (strName.isEmpty())
        return;
    CIniFile::WriteString(*pIni, SettingsKeys::Film::SaveDatei, strName);
    const int nQualitaet = CIniFile::GetInt(*pIni, SettingsKeys::SaveOptions::SaveQuality);
    const QStringList namen = NamenAllerBilder(strName, m_nFrame);

    // The dialog asked only about the name typed; the names made from it are asked about once.
    for (const QString& n : namen) {
        // Stops at the first file that exists: a yes covers the later ones too, anything else ends
        // before a file is written.
        if (QFileInfo::exists(n)) {
            if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN | CRueckmeldung::ART_VORGABE_NEIN,
                    Res::IDS_DATEI_UEBERSCHREIBEN, { n })
                != CRueckmeldung::IDYES)
                return;
            break;
        }
    }

    QDialog* pFenster = GetWindow();
    if (pFenster)
        pFenster->setWindowTitle(StringTable::format(
            Res::IDS_FILMANZEIGE_DATEI, { StringTable::load(Res::IDS_ABBRECHEN_MIT_ESC) }));
    CRueckmeldung& r = Rueckmeldung();
    r.FehlerListeLeeren();
    // An abort left over from an earlier operation would end this one after its first file.
    r.ResetAbbruch();
    // Frame numbers and names are both counted from here: entry n of namen is frame nStart + n.
    const int nStart = m_nFrame;

    // The frames are decoded and written on a worker with a reader of its own, which decodes on
    // from frame to frame. One frame is out at a time, so Esc after a file stops before the next
    // one is written; the window and its panes follow on the GUI thread through the pump.
    struct Platz
    {
        // The job's result is stored here and read in take; empty means the file was written.
        QString strFehler;
    };
    struct Leser
    {
        CFilmLeser leser;
        // Set before opening, so a film that cannot be opened is tried once and not again for each
        // frame.
        bool bVersucht = false;
    };
    // Shared with the jobs, so the reader lives as long as the last job that refers to it.
    auto pLeser = std::make_shared<Leser>();
    // Worked out here once, so the jobs need nothing from the window object and get copies of all
    // they use.
    const QSize ziel = m_bBreitwand || m_bTV ? Anzeigegroesse() : QSize();
    LongOperationPump pumpe(pFenster);
    OrderedPipeline<Platz> pipeline(pumpe, { 1 }, 1);
    const auto abbruch = [&] { return pumpe.escPressed() || pumpe.abortRequested() || r.IsAbbruch(); };
    pipeline.send = [&](int n, Platz&, auto& jobs) {
        jobs.add(
            0,
            [pLeser, strFilm = m_strPfad, nFrame = nStart + n, strZiel = namen[n], nQualitaet, ziel] {
                if (!pLeser->bVersucht) {
                    pLeser->bVersucht = true;
                    pLeser->leser.Oeffnen(strFilm);
                }
                // If the reader could not open the film, an empty image goes in and comes back as
                // an ordinary error text for that file.
                return FilmBildSpeichern(pLeser->leser.IstOffen() ? pLeser->leser.Bild(nFrame) : QImage(),
                    strZiel, nQualitaet, ziel);
            },
            &Platz::strFehler);
    };
    // Follows each finished file: shows its number and name, collects its error and decides
    // whether to go on. A failed file does not stop the run.
    pipeline.take = [&](int n, Platz& platz, std::exception_ptr fehler) {
        const QString strDatei = QFileInfo(namen[n]).fileName();
        setPane(Res::IDS_FILM_BILDNUMMER, StringTable::format(Res::IDS_FILM_BILD, { nStart + n + 1 }));
        if (CDlgStatusBar* pStatus = GetStatusBar())
            pStatus->SetPaneText(0, strDatei);
        // An exception in the job leaves no text behind, so it gets one here; otherwise the file
        // would pass as written.
        if (fehler && platz.strFehler.isEmpty())
            platz.strFehler = StringTable::load(Res::IDS_BILD_NICHT_GEBILDET);
        if (!platz.strFehler.isEmpty())
            r.AddFehlerZeile(
                StringTable::format(Res::IDS_BILD_NICHT_SPEICHERBAR_URSACHE, { strDatei, platz.strFehler }));
        return !abbruch();
    };
    // Esc is looked at after each file, so the frame under way is always written whole.
    pipeline.tick = [&](int) { return !pumpe.abortRequested(); };
    // The functions above refer to local variables, so they are valid just while this call runs.
    pipeline.run(int(namen.size()));

    if (pFenster)
        pFenster->setWindowTitle(
            StringTable::format(Res::IDS_FILMANZEIGE_DATEI, { QFileInfo(m_strPfad).fileName() }));
    r.ZeigeFehlerListe();
    // The position stays where saving started.
    m_bild = m_leser.Bild(nStart);
    m_nBildFrame = nStart;
    zeigeFrame(nStart);
}
