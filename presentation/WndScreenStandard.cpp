// CWndScreen opened from a command file (the picture view's hint 16): its own defaults, the
// show's settings file read through an engine object of its own, the command line's time,
// music, captions and font, and the ready event for an outside starter.
//
// The show's settings file is never made the program's profile: anything that reads the
// program INI meanwhile (another window, a crash handler) keeps reading the program's own
// file. Of the program INI the window takes only where it stands (MONITOR, CUSTOMDIMENSION);
// the screen-saver mode ([Allgemein] ScreenSaver) is the show file's when one is named.

#include "presentation/WndScreen.h"

#include "core/diag/Debug.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/MusicFolders.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ipc/NamedEvent.h"
#include "presentation/Ueberblendung.h"

#include <QtCore/QMetaObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <climits>

namespace {

/// The caption flags of a command line's codes: the OR of its comma-separated decimal
/// numbers, field after field until a field is missing.
quint32 StandardCheckFlags(const QString& strCodes)
{
    quint32 nFlags = 0;
    QString strFeld;
    for (int n = 1; CUtilDatum::GetToken(strFeld, strCodes, n, u','); ++n)
        nFlags |= quint32(CUtilDatum::AtoI(strFeld));
    return nFlags;
}

/// The command line's font "height|face": a height in points above 0 replaces the font's
/// height, a face name that is not empty its face.
void StandardSchrift(const QString& strFont, LogFont& font, int nDpiY)
{
    QString strFeld;
    if (CUtilDatum::GetToken(strFeld, strFont, 1, u'|')) {
        const int nPunkte = CUtilDatum::AtoI(strFeld);
        if (nPunkte > 0)
            font.lfHeight = -qRound(double(nPunkte) * nDpiY / 72.0);
    }
    if (CUtilDatum::GetToken(strFeld, strFont, 2, u'|') && !strFeld.isEmpty())
        font.lfFaceName = strFeld.left(LogFont::FACESIZE);
}

} // namespace

bool CWndScreen::CreateFensterStandard(bool bDiaShow, CBild* pBild, KommandoShow& kommando)
{
    namespace V = SettingsKeys::VOLLBILD;
    namespace D = SettingsKeys::DIASHOW;
    if (CWndScreen* pAlt = Aktives(); pAlt && pAlt != this)
        pAlt->close();
    m_bBereitMelden = true;
    PrivateProfile* ini = m_anschluss.pIni ? m_anschluss.pIni : CIniFile::ProgramProfile();
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const int nDpiY = pScreen ? qRound(pScreen->logicalDotsPerInchY()) : 96;

    // The defaults of a command-file start: the description alone, at the bottom.
    m_bKommandodatei = true;
    m_bDiaShow = bDiaShow;
    m_nStart = 1;
    m_arrUeberblendungen.clear();
    m_arrRestUeberblendungen.clear();
    m_arrMusik.clear();
    m_bBildAudio = true;
    m_bShowAsIcon = false;
    VollbildEinstellungen einstellungen = VollbildEinstellungen::Lesen(nullptr, nDpiY);
    einstellungen.caption.checkFlags = 2;
    einstellungen.bMultiline = true;
    einstellungen.bTextUnten = true;
    einstellungen.bBildnummer = false;
    if (m_bDiaShow) {
        m_nZeit = D::Zeit.defaultValue;
        m_bRandom = false;
        m_bRandomSound = false;
        m_nUSpeed = D::USpeed.defaultValue;
        m_bManuell = false;
        m_bEndeLetztesBild = false;
        m_nUeberblendungsdauer = D::Ueberblendungsdauer.defaultValue;
        m_nMitSound = 0;
        m_nMinMhz = D::MinMhzDiaShow.defaultValue;
    }

    // A show with a settings file of its own takes the screen-saver mode from there too.
    int nSchonerModus = SchonerModus(ini);
    if (!kommando.strIni.isEmpty()) {
        DEBUG_MELDUNG("INI-Datei aus der Kommandodatei = %s", qUtf8Printable(kommando.strIni));
        DEBUG_MELDUNG("Standard INI-Datei = %s", qUtf8Printable(ini ? ini->filePath() : QString()));
        PrivateProfile showIni(kommando.strIni);
        DEBUG_MELDUNG("Aktuelle benutzte INI-Datei = %s", qUtf8Printable(showIni.filePath()));
        if (m_bDiaShow)
            LeseStandardDiaShow(showIni, einstellungen, nDpiY);
        else
            m_bBildAudio = CIniFile::GetInt(showIni, V::BILDAUDIO) != 0;
        nSchonerModus = SchonerModus(&showIni);
    }
    if (m_bDiaShow)
        UebernimmKommando(kommando, einstellungen);
    if (!kommando.strFont.isEmpty())
        StandardSchrift(kommando.strFont, einstellungen.font, nDpiY);
    m_pRenderer = std::make_unique<CVollbildBild>(std::move(einstellungen));
    return Oeffnen(pBild, ini, nSchonerModus);
}

void CWndScreen::LeseStandardDiaShow(PrivateProfile& showIni, VollbildEinstellungen& einstellungen, int nDpiY)
{
    namespace V = SettingsKeys::VOLLBILD;
    namespace D = SettingsKeys::DIASHOW;
    // The caption, number, marker, sharpening, font and brush keys, each with the default of
    // the settings where the file lacks it. Time, order, music order and transition length
    // are the command line's and the defaults'.
    einstellungen = VollbildEinstellungen::Lesen(&showIni, nDpiY);
    m_nMinMhz = CIniFile::GetInt(showIni, D::MinMhzDiaShow);
    m_bShowAsIcon = CIniFile::GetInt(showIni, V::ShowAsIcon) != 0;
    m_nMitSound = CIniFile::GetInt(showIni, D::MitSound);
    m_nUSpeed = CIniFile::GetInt(showIni, D::USpeed);
    m_bEndeLetztesBild = CIniFile::GetInt(showIni, D::EndeLetztesBild) != 0;
    m_bManuell = CIniFile::GetInt(showIni, D::Manuell) != 0;
    CUeberblendung::GetUeberblendungsListe(showIni, m_arrUeberblendungen);
}

void CWndScreen::UebernimmKommando(KommandoShow& kommando, VollbildEinstellungen& einstellungen)
{
    // The settings file counts for this one show.
    kommando.strIni.clear();
    if (kommando.nDia != -1) {
        m_nZeit = kommando.nDia;
        kommando.nDia = -1;
    }
    if (!kommando.strAudio.isEmpty()) {
        MusicFolders::AddAudioDateien(kommando.strAudio, m_arrMusik, m_bRandomSound);
        if (!m_arrMusik.isEmpty() && m_nMitSound == 0)
            m_nMitSound = 1;
        kommando.strAudio.clear();
    }
    if (!kommando.strDiaText.isEmpty()) {
        einstellungen.caption.order = kommando.strDiaText;
        einstellungen.caption.checkFlags = StandardCheckFlags(kommando.strDiaText);
    }
    // A negative time shows the pictures without transitions; so does a slow processor. A
    // settings file that leaves none allowed means all of them.
    const unsigned nMHz
        = m_anschluss.prozessorMHz ? m_anschluss.prozessorMHz() : CUtilUmgebung::GetProcessorMHz();
    if (m_nZeit < 0) {
        m_arrUeberblendungen.clear();
        m_nZeit = m_nZeit == INT_MIN ? INT_MAX : -m_nZeit;
    } else if (!CUtilUmgebung::IsProzessorSchnellGenug(nMHz, unsigned(m_nMinMhz))) {
        m_arrUeberblendungen.clear();
    } else if (m_arrUeberblendungen.isEmpty()) {
        int nId = 0;
        for (int i = 0; CUeberblendung::GetEintrag(i, nullptr, &nId); ++i)
            m_arrUeberblendungen.append(nId);
    }
    if (!kommando.strDatumFormat.isEmpty())
        einstellungen.caption.dateFormat = CUtilDatum::AtoI(kommando.strDatumFormat);
}

void CWndScreen::MeldeBereit()
{
    // After the paint: the picture is on screen when the starter hears of it, and a starter
    // that is slow to take the byte does not hold the paint.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_anschluss.bereitMelden)
                m_anschluss.bereitMelden();
            else
                NamedEvent::Set(QString::fromLatin1(SettingsKeys::EventReadyForDiaShow));
        },
        Qt::QueuedConnection);
}
