#include "presentation/WndScreen.h"

#include "core/diag/Debug.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/MusicFolders.h"
#include "core/util/UtilAudio.h"
#include "core/util/UtilUmgebung.h"
#include "presentation/ScreenSaverUtil.h"
#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungPlayer.h"
#include "presentation/VollbildSymbole.h"
#include "presentation/VorausLader.h"
#include "ui/work/LongOperationPump.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The one open full-screen window.
QPointer<CWndScreen> s_pVollbildAktiv;

/// The record still has texts or marks to be stored (the text pane stores them).
constexpr quint32 kVollbildFlagGeaendert = 0x1;

/// The new pan offset of one direction: a picture edge stops at the screen's edge.
int VollbildPanne(int nVor, int nNach, int nOffset, int nDelta, int nGrenze)
{
    if (nDelta > 0)
        return nVor + nDelta + nOffset > 0 ? -nVor : nOffset + nDelta;
    return nNach + nDelta + nOffset > nGrenze ? nOffset + nDelta : nGrenze - nNach;
}

} // namespace

CWndScreen::CWndScreen(Anschluss anschluss)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(QLatin1String(kObjektName));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Seeded once per window: the order of the transitions is the window's own.
    m_zufall.seed(m_anschluss.nZufallsSaat ? *m_anschluss.nZufallsSaat : std::random_device {}());
    const auto neuerTimer
        = [this] { return m_anschluss.neuerTimer ? m_anschluss.neuerTimer() : DiaTaktQt(); };
    m_pTimer = neuerTimer();
    m_pTimer->abgelaufen = [this] { OnTimer(); };
    m_pEndeTimer = neuerTimer();
    m_pEndeTimer->abgelaufen = [this] { close(); };
    m_pPlayer = std::make_unique<CUeberblendungPlayer>(*this);
    connect(m_pPlayer.get(), &CUeberblendungPlayer::abgespielt, this, &CWndScreen::UebergangEnde);
    connect(m_pPlayer.get(), &CUeberblendungPlayer::abgebrochen, this, &CWndScreen::UebergangEnde);
    m_pVoraus = std::make_unique<CVorausLader>();
}

CWndScreen::~CWndScreen()
{
    if (s_pVollbildAktiv == this)
        s_pVollbildAktiv = nullptr;
}

CWndScreen* CWndScreen::Aktives()
{
    return s_pVollbildAktiv.data();
}

bool CWndScreen::GetMonitorRect(const QString& strMonitor, QRect& rect)
{
    QRect primaer;
    QRect gefunden;
    bool bGefunden = false;
    const QList<MONITORDATEN> monitore = CUtilUmgebung::GetMonitorList();
    for (const MONITORDATEN& m : monitore) {
        if (m.bPrimary)
            primaer = m.rcMonitor;
        const bool bPasst
            = strMonitor.isEmpty() ? m.bPrimary : m.strDevice.compare(strMonitor, Qt::CaseInsensitive) == 0;
        if (bPasst) {
            gefunden = m.rcMonitor;
            bGefunden = true;
            break;
        }
    }
    rect = (bGefunden ? gefunden : primaer).normalized();
    if (rect.isEmpty()) {
        const QScreen* pScreen = QGuiApplication::primaryScreen();
        rect = pScreen ? QRect(QPoint(0, 0), pScreen->geometry().size()) : QRect();
        return false;
    }
    return true;
}

QRect CWndScreen::FensterRect(PrivateProfile* ini)
{
    namespace V = SettingsKeys::VOLLBILD;
    const auto zahl = [ini](const SettingsKeys::IntKey& key) {
        return ini ? CIniFile::GetInt(*ini, key) : key.defaultValue;
    };
    QRect rect;
    GetMonitorRect(ini ? CIniFile::GetString(*ini, V::MONITOR) : QString(), rect);
    if (zahl(V::CUSTOMDIMENSION) != 0) {
        // The edges are coordinates: on a monitor at (0, 0) they are width and height.
        int nRechts = rect.x() + rect.width();
        int nUnten = rect.y() + rect.height();
        nRechts = std::max(std::min(nRechts, zahl(V::SCREENBREITE)), V::MinCustomSize);
        nUnten = std::max(std::min(nUnten, zahl(V::SCREENHOEHE)), V::MinCustomSize);
        rect.setRight(nRechts - 1);
        rect.setBottom(nUnten - 1);
    }
    return rect;
}

bool CWndScreen::CreateFenster(bool bDiaShow, int nStart, CBild* pBild)
{
    namespace V = SettingsKeys::VOLLBILD;
    if (CWndScreen* pAlt = Aktives(); pAlt && pAlt != this)
        pAlt->close();
    PrivateProfile* ini = m_anschluss.pIni ? m_anschluss.pIni : CIniFile::ProgramProfile();
    m_bDiaShow = bDiaShow;
    m_nStart = nStart;
    m_arrUeberblendungen.clear();
    m_arrRestUeberblendungen.clear();
    m_arrMusik.clear();
    if (m_bDiaShow && ini)
        LeseDiaShow(ini, nStart);
    m_bBildAudio = (ini ? CIniFile::GetInt(*ini, V::BILDAUDIO) : V::BILDAUDIO.defaultValue) != 0;
    m_bShowAsIcon = (ini ? CIniFile::GetInt(*ini, V::ShowAsIcon) : V::ShowAsIcon.defaultValue) != 0;
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const int nDpiY = pScreen ? qRound(pScreen->logicalDotsPerInchY()) : 96;
    m_pRenderer = std::make_unique<CVollbildBild>(VollbildEinstellungen::Lesen(ini, nDpiY));
    return Oeffnen(pBild, ini, SchonerModus(ini));
}

bool CWndScreen::Oeffnen(CBild* pBild, PrivateProfile* ini, int nSchonerModus)
{
    const QRect rect = FensterRect(ini);
    if (rect.isEmpty()) {
        m_bGeschlossen = true;
        deleteLater();
        return false;
    }
    s_pVollbildAktiv = this;
    if (m_anschluss.tastenFlagsLoeschen)
        m_anschluss.tastenFlagsLoeschen();
    m_client = rect.size();
    m_ZoomInfo = ZOOM_INFO();
    m_ZoomInfo.bOriginalMaxBildschirm = 1;
    // A command-file start shows every picture in its own size, at most the screen.
    if (m_anschluss.zoomInfo && !m_bKommandodatei) {
        m_ZoomInfo = ZOOM_INFO();
        m_anschluss.zoomInfo(m_ZoomInfo);
    }
    setGeometry(rect);
    m_bCursorSichtbar = false;
    SetzeCursor();
    show();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    if (m_bShowAsIcon && m_anschluss.hauptfensterMinimieren)
        m_anschluss.hauptfensterMinimieren(true);
    SetzeBild(m_bDiaShow ? ErstesDiaBild(pBild) : pBild);
    BerechneBitmaps();
    m_pVoraus->Laden(NaechstesBild());
    if (m_bDiaShow && m_nMitSound == 1 && m_anschluss.musikSpielen)
        m_anschluss.musikSpielen(m_arrMusik, m_bRandomSound);
    if (m_bDiaShow && !m_bManuell) {
        m_pTimer->Starten(m_nZeit, false);
        m_bTimerLaeuft = true;
    }
    StarteSchoner(nSchonerModus);
    return true;
}

void CWndScreen::LeseDiaShow(PrivateProfile* ini, int nStart)
{
    namespace D = SettingsKeys::DIASHOW;
    m_nZeit = CIniFile::GetInt(*ini, D::Zeit);
    m_bRandom = CIniFile::GetInt(*ini, D::Random) != 0 && nStart != 2;
    m_bRandomSound = CIniFile::GetInt(*ini, SettingsKeys::Sound::RandomSound) != 0;
    m_nUSpeed = CIniFile::GetInt(*ini, D::USpeed);
    m_nMitSound = CIniFile::GetInt(*ini, D::MitSound);
    m_bEndeLetztesBild = CIniFile::GetInt(*ini, D::EndeLetztesBild) != 0;
    m_nUeberblendungsdauer = CIniFile::GetInt(*ini, D::Ueberblendungsdauer);
    m_bManuell = CIniFile::GetInt(*ini, D::Manuell) != 0;
    if (m_nMitSound == 1)
        MusicFolders::GetAudioDateien(*ini, m_arrMusik);
    CUeberblendung::GetUeberblendungsListe(*ini, m_arrUeberblendungen);
}

CBild* CWndScreen::ErstesDiaBild(CBild* pBild)
{
    if (m_bRandom && m_anschluss.navigiereBild)
        return m_anschluss.navigiereBild(4);
    if (m_nStart == 2)
        return m_anschluss.erstesMarkiertesBild ? m_anschluss.erstesMarkiertesBild() : nullptr;
    return m_anschluss.navigiereBild ? m_anschluss.navigiereBild(0) : pBild;
}

int CWndScreen::NextUeberblendung()
{
    if (m_arrUeberblendungen.isEmpty())
        return 0;
    if (m_arrRestUeberblendungen.isEmpty())
        m_arrRestUeberblendungen = m_arrUeberblendungen;
    std::uniform_int_distribution<qsizetype> verteilung(0, m_arrRestUeberblendungen.size() - 1);
    return m_arrRestUeberblendungen.takeAt(verteilung(m_zufall));
}

void CWndScreen::OnTimer()
{
    // The wait of a transition serves timer events: a tick then is not taken.
    if (m_bGeschlossen || m_bRechnet)
        return;
    // A picture's sound holds the picture; it is asked again in 200 ms.
    if (IsBildAudio() && !m_bManuell && m_anschluss.bildSoundLaeuft && m_anschluss.bildSoundLaeuft()) {
        m_pTimer->Starten(200, false);
        return;
    }
    m_pTimer->Starten(m_nZeit, false);
    if (!m_anschluss.navigiereBild)
        return;
    CBild* pNeu = nullptr;
    if (m_bRandom) {
        pNeu = m_anschluss.navigiereBild(4);
        if (pNeu == m_pBildVorher)
            DEBUG_MELDUNG("Gleiche Bilder");
    } else {
        pNeu = m_anschluss.navigiereBild(2);
        if (pNeu == m_pBildVorher) {
            if (m_bEndeLetztesBild) {
                // The last picture stays one more period; Esc closes meanwhile by its key.
                m_pTimer->Stoppen();
                m_bTimerLaeuft = false;
                m_pEndeTimer->Starten(m_nZeit, true);
                return;
            }
            pNeu = m_anschluss.navigiereBild(0);
            if (pNeu == m_pBildVorher)
                DEBUG_MELDUNG("Gleiche Bilder");
        }
    }
    m_pBildVorher = pNeu;
    // The same picture shown again by the timer (a one-picture show, a repeat of the random
    // order) is a new showing: its own sound plays from the beginning again.
    const bool bWieder = pNeu == m_pBild;
    SetzeBild(pNeu);
    if (bWieder)
        PlayBildSound();
    BerechneBitmaps();
    if (m_bGeschlossen)
        return;
    Neuzeichnen();
    m_pVoraus->Laden(NaechstesBild());
}

QRect CWndScreen::PauseRect() const
{
    const int k = CVollbildSymbole::kPauseKante;
    return QRect(m_client.width() - k, m_client.height() - k, k, k);
}

void CWndScreen::PauseUmschalten()
{
    if (m_bTimerLaeuft) {
        m_pTimer->Stoppen();
        m_bTimerLaeuft = false;
        DEBUG_MELDUNG("Pause Start");
        PauseAnzeige(true);
    } else {
        DEBUG_MELDUNG("Pause Ende");
        PauseAnzeige(false);
        m_pTimer->Starten(m_nZeit, false);
        m_bTimerLaeuft = true;
    }
}

void CWndScreen::PauseAnzeige(bool bEin)
{
    // The sign is painted over the screen picture; without it the paint shows the picture.
    m_bPauseZeichen = bEin;
    update(PauseRect());
}

bool CWndScreen::IsBildAudio() const
{
    // The slide show's own sound mode comes with it; a plain full screen follows BILDAUDIO.
    return m_bDiaShow ? m_nMitSound == 2 : m_bBildAudio;
}

void CWndScreen::BerechneBitmaps()
{
    UebergangVerwerfen();
    m_nUebergangFrames = 0;
    if (!m_pBild || !m_pRenderer)
        return;
    m_rectBild = CVollbildBild::BerechneBildRect(m_pBild->GetBildSize(), m_client, m_ZoomInfo);
    // The old screen picture stays the window's until the transition is computed: a paint
    // meanwhile shows it.
    const QImage alt = m_screenBitmap;
    QImage neu = m_pRenderer->Berechne(
        *m_pBild, m_client, m_rectBild, QPoint(m_nOffsetX, m_nOffsetY), m_ZoomInfo, NummerText());
    bool bEsc = false;
    bool bLeertaste = false;
    if (m_bDiaShow && !m_arrUeberblendungen.isEmpty() && !alt.isNull() && m_nUeberblendungsdauer > 0) {
        BerechneUebergang(alt, neu, bEsc, bLeertaste);
    }
    // A close held back while the transition was computed has been carried out.
    if (m_bGeschlossen) {
        UebergangVerwerfen();
        return;
    }
    m_screenBitmap = std::move(neu);
    // The keys the computation kept from the window reach it now.
    if (bEsc)
        close();
    else if (bLeertaste && !m_bManuell)
        PauseUmschalten();
}

void CWndScreen::BerechneUebergang(const QImage& alt, const QImage& neu, bool& bEsc, bool& bLeertaste)
{
    if (!m_pUeberblendung) {
        m_pUeberblendung = std::make_unique<CUeberblendung>(m_anschluss.ueberblendungUmgebung
                ? m_anschluss.ueberblendungUmgebung(this)
                : UeberblendungUmgebung::System());
    }
    m_pUeberblendung->DeleteFrames();
    const COleDateTime datum = m_pBild->m_Datum;
    CUeberblendung::Auftrag auftrag;
    auftrag.nId = NextUeberblendung();
    auftrag.nAufrufer = CUeberblendung::VOLLBILD;
    auftrag.bildNeu = neu;
    auftrag.bildAlt = alt;
    auftrag.bTastenabfrage = true;
    auftrag.nFrames = m_nUSpeed;
    auftrag.pDatum = &datum;
    auftrag.nAnzeigezeit = m_nZeit;
    auftrag.nDauer = m_nUeberblendungsdauer;
    // On the one pump of long operations: its waits serve paint and timer events, user input
    // is kept from every window (Esc and Space are recorded for the engine's key poll), and a
    // close waits until the computation has returned.
    m_bRechnet = true;
    LongOperationPump pumpe;
    pumpe.run([this, &auftrag] {
        if (m_anschluss.tastenFlagsLoeschen)
            m_anschluss.tastenFlagsLoeschen();
        m_pUeberblendung->Berechne(auftrag);
    });
    m_bRechnet = false;
    bEsc = pumpe.escPressed();
    bLeertaste = pumpe.spacePressed();
    m_nUebergangFrames = int(m_pUeberblendung->Frames().size());
    m_bUeberblendungBereit = m_nUebergangFrames > 0;
}

void CWndScreen::SpieleUebergang()
{
    if (m_arrWartendeFrames.empty() || m_bGeschlossen || !m_pUeberblendung)
        return;
    std::vector<QImage> frames;
    frames.swap(m_arrWartendeFrames);
    m_pPlayer->Start(std::move(frames), m_pUeberblendung->GetDauer());
}

void CWndScreen::ZeigeFrame(const QImage& frame)
{
    m_frameBild = frame;
    repaint();
}

void CWndScreen::UebergangEnde()
{
    // The last frame was the new screen picture; from now on the paint shows that.
    m_frameBild = QImage();
    update();
}

void CWndScreen::UebergangVerwerfen()
{
    m_bUeberblendungBereit = false;
    m_arrWartendeFrames.clear();
    if (m_pPlayer && m_pPlayer->IsAktiv())
        m_pPlayer->Abbrechen();
    m_frameBild = QImage();
    if (m_pUeberblendung)
        m_pUeberblendung->DeleteFrames();
}

bool CWndScreen::IsUebergangAktiv() const
{
    return m_bUeberblendungBereit || !m_arrWartendeFrames.empty() || (m_pPlayer && m_pPlayer->IsAktiv());
}

bool CWndScreen::IsVorausGeladen() const
{
    return m_pVoraus && m_pVoraus->HatBitmap();
}

bool CWndScreen::IsVorausFertig() const
{
    return m_pVoraus && m_pVoraus->IsFertig();
}

CBild* CWndScreen::NaechstesBild() const
{
    if (!m_bDiaShow || m_bRandom || !m_anschluss.pBilder || !m_pBild)
        return nullptr;
    const CBildArray& bilder = *m_anschluss.pBilder;
    const qsizetype n = bilder.GetSize();
    for (qsizetype i = 0; i < n; ++i) {
        if (bilder[i] != m_pBild)
            continue;
        if (i + 1 < n)
            return bilder[i + 1];
        return m_bEndeLetztesBild ? nullptr : bilder[0];
    }
    return nullptr;
}

void CWndScreen::Neuzeichnen()
{
    m_nOffsetX = 0;
    m_nOffsetY = 0;
    update();
}

QString CWndScreen::NummerText() const
{
    if (!m_anschluss.pBilder || !m_pBild)
        return {};
    const CBildArray& bilder = *m_anschluss.pBilder;
    for (qsizetype i = 0; i < bilder.GetSize(); ++i) {
        if (bilder[i] == m_pBild)
            return u"%1 / %2"_s.arg(i + 1).arg(bilder.GetSize());
    }
    return {};
}

void CWndScreen::SetzeBild(CBild* pBild)
{
    m_nOffsetX = 0;
    m_nOffsetY = 0;
    if (pBild == m_pBild)
        return;
    // Only the shown picture keeps the bitmap the window loaded for it: paging through a
    // long list would otherwise keep every full picture in memory.
    if (m_pBild && !m_bBitmapVorher)
        m_pBild->FreeBitmap();
    m_pBild = pBild;
    // The bitmap decoded ahead is the window's own, freed when it moves on like one it loaded.
    // A wait for the worker serves timer events: a tick meanwhile is not taken.
    const bool bRechnete = std::exchange(m_bRechnet, true);
    const bool bVoraus = m_pVoraus->Uebernehmen(m_pBild);
    m_bRechnet = bRechnete;
    m_bBitmapVorher = m_pBild && m_pBild->GetBitmap() != nullptr && !bVoraus;
    PlayBildSound();
}

void CWndScreen::StopBildSound()
{
    if (m_anschluss.bildSoundStoppen)
        m_anschluss.bildSoundStoppen();
}

void CWndScreen::PlayBildSound()
{
    if (!m_pBild) {
        StopBildSound();
        return;
    }
    if (!IsBildAudio())
        return;
    const QString strPfad = m_pBild->GetBildPath();
    const QString strAudio
        = m_anschluss.audioDatei ? m_anschluss.audioDatei(strPfad) : CUtilAudio::GetAudioFile(strPfad);
    if (strAudio.isEmpty()) {
        StopBildSound();
        return;
    }
    if (m_anschluss.bildSoundSpielen)
        m_anschluss.bildSoundSpielen(strAudio);
}

void CWndScreen::SetzeCursor()
{
    if (m_bCursorSichtbar)
        setCursor(CVollbildSymbole::VollbildCursor());
    else
        setCursor(Qt::BlankCursor);
}

void CWndScreen::Navigiere(int nModus)
{
    if (!m_pBild || !m_anschluss.navigiereBild)
        return;
    CBild* pBild = m_anschluss.navigiereBild(nModus);
    if (!pBild || !isVisible())
        return;
    SetzeBild(pBild);
    BerechneBitmaps();
    if (m_bGeschlossen)
        return;
    Neuzeichnen();
    m_pVoraus->Laden(NaechstesBild());
}

void CWndScreen::KurzfassungUmschalten()
{
    if (!m_pBild || !m_pRenderer || !m_pRenderer->Einstellungen().bKurzfassung)
        return;
    m_pBild->m_nFlags ^= CVollbildBild::FLAG_KURZFASSUNG;
    m_pBild->m_nFlags |= kVollbildFlagGeaendert;
    if (m_anschluss.hinweis)
        m_anschluss.hinweis(14);
    if (m_screenBitmap.isNull())
        return;
    QPainter painter(&m_screenBitmap);
    const QRect marker = m_pRenderer->Kurzfassungausgabe(painter, m_client, m_pBild);
    painter.end();
    update(marker);
}

void CWndScreen::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The first paint after a transition was computed plays it, once: the frames leave the
    // engine, the old picture shows until the player starts (not from inside this paint, since
    // the player repaints), and every later paint shows the screen picture.
    if (m_bUeberblendungBereit) {
        m_bUeberblendungBereit = false;
        m_arrWartendeFrames = m_pUeberblendung->TakeFrames();
        if (!m_arrWartendeFrames.empty()) {
            m_frameBild = m_arrWartendeFrames.front();
            QMetaObject::invokeMethod(this, &CWndScreen::SpieleUebergang, Qt::QueuedConnection);
        }
    }
    const QImage& bild = m_frameBild.isNull() ? m_screenBitmap : m_frameBild;
    if (bild.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(event->rect().topLeft(), bild, event->rect());
    if (m_bPauseZeichen && event->rect().intersects(PauseRect()))
        painter.drawImage(PauseRect().topLeft(), CVollbildSymbole::PauseZeichen());
    // A command-file start: the outside starter learns once that a picture is on screen.
    if (m_bBereitMelden && m_pBild) {
        m_bBereitMelden = false;
        MeldeBereit();
    }
}

void CWndScreen::keyPressEvent(QKeyEvent* event)
{
    const int nKey = event->key();
    if (nKey == Qt::Key_Escape) {
        close();
        return;
    }
    // The cursor switches in every mode, before the mode's own keys.
    if (nKey == Qt::Key_C) {
        m_bCursorSichtbar = !m_bCursorSichtbar;
        SetzeCursor();
        return;
    }
    // An automatic show knows Space only; a manual one pages like the plain window.
    if (m_bDiaShow && !m_bManuell) {
        if (nKey == Qt::Key_Space)
            PauseUmschalten();
        return;
    }
    switch (nKey) {
    case Qt::Key_K:
        if (!m_bDiaShow)
            KurzfassungUmschalten();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        Navigiere(1);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        Navigiere(2);
        break;
    case Qt::Key_Home:
        Navigiere(0);
        break;
    case Qt::Key_End:
        Navigiere(3);
        break;
    default:
        break;
    }
}

void CWndScreen::mousePressEvent(QMouseEvent* event)
{
    if (m_bDiaShow && !m_bManuell)
        return;
    if (event->button() == Qt::LeftButton)
        Navigiere(1);
    else if (event->button() == Qt::RightButton)
        Navigiere(2);
}

void CWndScreen::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's default would take the second press for another click and page once more.
    event->accept();
}

void CWndScreen::wheelEvent(QWheelEvent* event)
{
    const QPoint winkel = event->angleDelta();
    const int nDelta = winkel.y() != 0 ? winkel.y() : winkel.x();
    const bool bWaagrecht = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        || (event->buttons() & Qt::MiddleButton);
    const int L = m_rectBild.left();
    const int T = m_rectBild.top();
    const int R = L + m_rectBild.width();
    const int B = T + m_rectBild.height();
    int x = m_nOffsetX;
    int y = m_nOffsetY;
    if (nDelta != 0 && m_pBild) {
        if (bWaagrecht) {
            if (R - L > m_client.width())
                x = VollbildPanne(L, R, x, nDelta, m_client.width());
        } else if (B - T > m_client.height()) {
            y = VollbildPanne(T, B, y, nDelta, m_client.height());
        }
    }
    if (x != m_nOffsetX || y != m_nOffsetY) {
        m_nOffsetX = x;
        m_nOffsetY = y;
        BerechneBitmaps();
        update();
    }
    event->accept();
}

void CWndScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_bGeschlossen)
        return;
    m_bGeschlossen = true;
    m_pTimer->Stoppen();
    m_pEndeTimer->Stoppen();
    m_bTimerLaeuft = false;
    UebergangVerwerfen();
    m_pVoraus->Verwerfen();
    if (s_pVollbildAktiv == this)
        s_pVollbildAktiv = nullptr;
    StopBildSound();
    if (m_bShowAsIcon && m_anschluss.hauptfensterMinimieren)
        m_anschluss.hauptfensterMinimieren(false);
    m_bCursorSichtbar = true;
    unsetCursor();
    m_screenBitmap = QImage();
    CBild* pBild = m_pBild;
    if (m_pBild && !m_bBitmapVorher)
        m_pBild->FreeBitmap();
    m_pBild = nullptr;
    if (m_pSchoner)
        m_pSchoner->Beenden();
    hide();
    if (m_anschluss.geschlossen)
        m_anschluss.geschlossen(pBild);
    // After a slide show the program ends when its command line asked for it (CLOSE=1).
    if (m_bDiaShow && m_anschluss.diaShowBeendet)
        m_anschluss.diaShowBeendet();
}

int CWndScreen::SchonerModus(PrivateProfile* ini)
{
    return ini ? CIniFile::GetInt(*ini, SettingsKeys::Allgemein::ScreenSaver)
               : SettingsKeys::Allgemein::ScreenSaver.defaultValue;
}

void CWndScreen::StarteSchoner(int nModus)
{
    // The saver ends the window with an Esc of its own, so it closes as by the user's key.
    m_pSchoner = std::make_unique<CScreenSaverUtil>(
        nModus, m_bDiaShow ? u"DiaShow"_s : u"Vollbild"_s,
        [this] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(this, &esc);
        },
        m_anschluss.neuerTimer);
}
