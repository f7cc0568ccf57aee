/*
 * Runs the modeless window that ties a sound file to one picture: it plays, copies and deletes
 * that file and records a new one through m_audio. Commands that depend on the input fields first
 * call UpdateData(true), then act, and end in UpdateControls, which derives the button states from
 * the flags and the files on disk. Saving a recording takes two steps: Speichern orders it, and
 * the outcome comes back through OnMeldung to Gespeichert, which converts to MP3 if asked. A sound
 * to be replaced waits in m_strErsetzen until its successor exists; files that resist deletion
 * wait in m_nochLoeschen.
 */
#include "presentation/DlgBildaudio.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "core/util/WorkQueue.h"
#include "presentation/DlgAudioRecordOption.h"
#include "presentation/PresentationIds.h"
#include "presentation/media/KonvertMP3.h"
#include "resources/StringTable.h"
#include "ui/controls/BildButton.h"
#include "ui/dialogs/ControlName.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/param/ParamSeite.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtGui/QIntValidator>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <cerrno>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The notification message the window's sound thread sends with.
constexpr quint32 kMeldung = 0x401;
// The strings "Reduzieren" and "Erweitern" of the expand button.
constexpr int kStrReduzieren = 5001;
constexpr int kStrErweitern = 5002;

// Each filter is a run of "text|pattern|" pairs, so they can be joined by plain concatenation.
// kFilterAlle carries the closing double bar and therefore has to come last.
const QString kFilterWav = u"WAV-Audiodatei  (*.wav)|*.wav|"_s;
const QString kFilterMp3 = u"MP3-Audidatei   (*.mp3)|*.mp3|"_s;
const QString kFilterAlle = u"Alle Dateien    (*.*)|*.*||"_s;

// The play and stop signs of the bitmap buttons, on the transparent magenta: normal and
// disabled.
QImage zeichen(bool bPlay, bool bAktiv)
{
    // RGB32 holds no transparency, so the magenta fill stands for it; bildKnopf names the same
    // colour to SetBitmaps.
    QImage bild(16, 16, QImage::Format_RGB32);
    bild.fill(QColor(255, 0, 255));
    QPainter p(&bild);
    // Smoothed edges would mix the sign's colour with magenta, and those mixed pixels would no
    // longer match the transparent colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor farbe = bAktiv ? (bPlay ? QColor(0, 128, 0) : QColor(0, 0, 0)) : QColor(128, 128, 128);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    if (bPlay) {
        const QPoint punkte[] = { { 4, 2 }, { 13, 8 }, { 4, 14 } };
        p.drawPolygon(punkte, 3);
    } else {
        // Without a pen the rectangle fills exactly 8 by 8 pixels, 4 to 11 in both directions,
        // which centres it in the 16 by 16 picture.
        p.drawRect(4, 4, 8, 8);
    }
    return bild;
}

// Compares the text of two paths without regard to case, so "D:/Fotos/Haus.WAV" and
// "d:/fotos/haus.wav" count as the same file.
bool gleicherPfad(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// An empty path is answered before the disk is asked, and only the result 1 of FileExists counts
// as an existing file.
bool istDatei(const QString& strPfad)
{
    return !strPfad.isEmpty() && CUtilPfad::FileExists(strPfad) == 1;
}

// The owner's write bit, so that the file can be replaced or deleted as the user means.
void schreibbar(const QString& strPfad)
{
    // A target that does not exist yet is passed over, so callers may hand in a path before the
    // file is written. The other permission bits are kept.
    if (QFileInfo(strPfad).isFile())
        QFile::setPermissions(strPfad, QFile::permissions(strPfad) | QFileDevice::WriteOwner);
}

} // namespace

// m_audio is built from the member m_anschluss, because the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so m_anschluss has to stay declared
// ahead of m_audio.
CDlgBildaudio::CDlgBildaudio(Anschluss anschluss, QObject* owner)
    : CModelessMain(owner)
    , m_anschluss(std::move(anschluss))
    , m_audio(m_anschluss.soundThread)
{
    m_audio.SetNotify(kMeldung, &m_ziel);
    connect(&m_ziel, &CSoundZiel::meldung, this, &CDlgBildaudio::OnMeldung);
    BildServices::AddObserver(this);
}

// Leaves the observer list first, so no dying picture is reported to a half destroyed object. The
// window is ended here because virtual calls from the base class's destructor would no longer
// reach this class's OnDestroy.
CDlgBildaudio::~CDlgBildaudio()
{
    BildServices::RemoveObserver(this);
    DestroyWindow();
}

bool CDlgBildaudio::CreateModeless(QWidget* pParent)
{
    return Create(Res::IDD_BILDAUDIO, nullptr, 0, 0, 0, pParent);
}

// Reuses an open window unless a different, non-null parent is asked for. A window cannot simply
// be handed over: it is destroyed, which also ends a running recording, and then made anew under
// the new parent.
void CDlgBildaudio::ShowModeless(QWidget* pParent)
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

// Builds the controls in two blocks, the file part and the recording group that
// ErweiternUmschalten hides, and connects them at the end. Controls carry names derived from their
// IDs, and the rest of the class finds them by these names.
void CDlgBildaudio::OnCreateControls(QWidget& inhalt)
{
    const auto knopf = [&inhalt](int nID, const QString& strText) {
        auto* p = new QPushButton(strText, &inhalt);
        p->setObjectName(ctlName(nID));
        // In a QDialog an auto-default button would be pressed by Enter; switching this off keeps
        // Enter in the path field from starting a command.
        p->setAutoDefault(false);
        return p;
    };
    const auto bildKnopf = [&inhalt](int nID, bool bPlay) {
        auto* p = new CBildButton(&inhalt);
        p->setObjectName(ctlName(nID));
        p->setText(bPlay ? u"Play"_s : u"Stopp"_s);
        p->setAutoDefault(false);
        p->SetBitmaps(zeichen(bPlay, true), zeichen(bPlay, false), ColorRef(0xFF00FF));
        p->setFixedSize(32, 26);
        return p;
    };
    const auto blau = [&inhalt](int nID) {
        auto* p = new QLabel(&inhalt);
        p->setObjectName(ctlName(nID));
        QPalette palette = p->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
        p->setPalette(palette);
        p->setMinimumWidth(200);
        return p;
    };
    // Looks the button up by name, so it must run after the button is made. The search goes down
    // through the children, which matters because the layouts move the recording buttons into
    // m_pGruppe. The check of m_bArbeitet drops clicks that arrive while a conversion keeps
    // processing events.
    const auto verbinden = [this, &inhalt](int nID, void (CDlgBildaudio::*pMethode)()) {
        auto* p = inhalt.findChild<QAbstractButton*>(ctlName(nID));
        connect(p, &QAbstractButton::clicked, this, [this, pMethode] {
            if (!m_bArbeitet)
                (this->*pMethode)();
        });
    };

    auto* pDateiText = new QLabel(u"Bildspezifische Audiodatei"_s, &inhalt);
    m_pDatei = new QLineEdit(&inhalt);
    m_pDatei->setObjectName(ctlName(Res::IDC_BA_DATEI));
    m_pDatei->setMinimumWidth(320);
    pDateiText->setBuddy(m_pDatei);
    auto* pSuchen = knopf(Res::IDC_BA_SUCHEN, u"..."_s);
    pSuchen->setFixedWidth(pSuchen->fontMetrics().horizontalAdvance(u"..."_s) + 24);
    auto* pZeile1 = new QHBoxLayout;
    pZeile1->addWidget(m_pDatei, 1);
    pZeile1->addWidget(pSuchen);
    auto* pZeile2 = new QHBoxLayout;
    pZeile2->addWidget(bildKnopf(Res::IDC_BA_PLAY, true));
    pZeile2->addWidget(bildKnopf(Res::IDC_BA_STOPP, false));
    pZeile2->addWidget(knopf(Res::IDC_BA_VERWENDEN, u"Als neue Audiodatei verwenden"_s));
    pZeile2->addWidget(knopf(Res::IDC_BA_LOESCHEN, u"Audiodatei löschen ..."_s));
    pZeile2->addStretch(1);
    m_pErweitern = knopf(Res::IDC_BA_ERWEITERN, StringTable::load(kStrErweitern));
    pZeile2->addWidget(m_pErweitern);
    m_pMeldung = blau(Res::IDC_BA_MELDUNG);

    m_pGruppe = new QGroupBox(u"Aufnahme einer Audiodatei"_s, &inhalt);
    m_pGruppe->setObjectName(ctlName(Res::IDC_BA_GRUPPE));
    auto* pRaster = new QGridLayout(m_pGruppe);
    auto* pAufnahme = new QHBoxLayout;
    pAufnahme->addWidget(knopf(Res::IDC_BA_AUFNAHME_START, u"&Aufnahme Start"_s));
    pAufnahme->addWidget(knopf(Res::IDC_BA_AUFNAHME_STOPP, u"Aufnahme &Stopp"_s));
    pAufnahme->addWidget(knopf(Res::IDC_BA_PAUSE, u"&Pause"_s));
    pAufnahme->addWidget(knopf(Res::IDC_BA_FORTSETZEN, u"&Fortsetzen"_s));
    pAufnahme->addSpacing(12);
    pAufnahme->addWidget(bildKnopf(Res::IDC_BA_AUFNAHME_PLAY, true));
    pAufnahme->addWidget(bildKnopf(Res::IDC_BA_AUFNAHME_PLAYSTOPP, false));
    pAufnahme->addStretch(1);
    pRaster->addLayout(pAufnahme, 0, 0, 1, 2);
    auto* pStopp = new QHBoxLayout;
    m_pAutoStopp = new QCheckBox(u"Aufnahme beenden"_s, m_pGruppe);
    m_pAutoStopp->setObjectName(ctlName(Res::IDC_BA_AUTOSTOPP));
    m_pSekunden = new QLineEdit(m_pGruppe);
    m_pSekunden->setObjectName(ctlName(Res::IDC_BA_SEKUNDEN));
    // Restricts typing to two digits only. Values such as 0 or 75 still pass here and are refused
    // by UpdateData, which accepts 1 to 59.
    m_pSekunden->setValidator(new QIntValidator(0, 99, m_pSekunden));
    m_pSekunden->setMaximumWidth(m_pSekunden->fontMetrics().horizontalAdvance(u"000"_s) + 16);
    pStopp->addWidget(m_pAutoStopp);
    pStopp->addWidget(new QLabel(u"nach"_s, m_pGruppe));
    pStopp->addWidget(m_pSekunden);
    pStopp->addWidget(new QLabel(u"Sekunden"_s, m_pGruppe));
    pStopp->addStretch(1);
    pRaster->addLayout(pStopp, 1, 0, 1, 2);
    auto* pFormatZeile = new QHBoxLayout;
    pFormatZeile->addWidget(knopf(Res::IDC_BA_EINSTELLUNG, u"Aufnahme - Einstellung"_s));
    m_pFormat = blau(Res::IDC_BA_FORMAT);
    pFormatZeile->addWidget(m_pFormat, 1);
    pRaster->addLayout(pFormatZeile, 2, 0, 1, 2);
    auto* pSpeichern = new QHBoxLayout;
    m_pWav = new QRadioButton(u"WAV"_s, m_pGruppe);
    m_pWav->setObjectName(ctlName(Res::IDC_BA_WAV));
    m_pMp3 = new QRadioButton(u"MP3"_s, m_pGruppe);
    m_pMp3->setObjectName(ctlName(Res::IDC_BA_MP3));
    pSpeichern->addWidget(m_pWav);
    pSpeichern->addWidget(m_pMp3);
    pSpeichern->addSpacing(12);
    pSpeichern->addWidget(knopf(Res::IDC_BA_AUFNAHME_VERWENDEN, u"Als neue Audiodatei verwenden"_s));
    pSpeichern->addWidget(knopf(Res::IDC_BA_SPEICHERN_UNTER, u"Speichern unter ..."_s));
    pSpeichern->addStretch(1);
    pRaster->addLayout(pSpeichern, 3, 0, 1, 2);

    auto* pLayout = new QVBoxLayout(&inhalt);
    pLayout->addWidget(pDateiText);
    pLayout->addLayout(pZeile1);
    pLayout->addLayout(pZeile2);
    pLayout->addWidget(m_pMeldung);
    pLayout->addWidget(m_pGruppe);
    pLayout->addStretch(1);
    // Ties the content to its size hint, so it shrinks and grows with the visibility of the
    // recording group.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);

    verbinden(Res::IDC_BA_SUCHEN, &CDlgBildaudio::OnSuchen);
    verbinden(Res::IDC_BA_PLAY, &CDlgBildaudio::OnPlay);
    verbinden(Res::IDC_BA_STOPP, &CDlgBildaudio::OnStopp);
    verbinden(Res::IDC_BA_VERWENDEN, &CDlgBildaudio::OnVerwenden);
    verbinden(Res::IDC_BA_LOESCHEN, &CDlgBildaudio::OnLoeschen);
    verbinden(Res::IDC_BA_ERWEITERN, &CDlgBildaudio::ErweiternUmschalten);
    verbinden(Res::IDC_BA_AUFNAHME_START, &CDlgBildaudio::OnAufnahmeStart);
    verbinden(Res::IDC_BA_AUFNAHME_STOPP, &CDlgBildaudio::OnAufnahmeStopp);
    verbinden(Res::IDC_BA_PAUSE, &CDlgBildaudio::OnPause);
    verbinden(Res::IDC_BA_FORTSETZEN, &CDlgBildaudio::OnFortsetzen);
    verbinden(Res::IDC_BA_AUFNAHME_PLAY, &CDlgBildaudio::OnAufnahmePlay);
    verbinden(Res::IDC_BA_AUFNAHME_PLAYSTOPP, &CDlgBildaudio::OnAufnahmePlayStopp);
    verbinden(Res::IDC_BA_EINSTELLUNG, &CDlgBildaudio::OnEinstellung);
    verbinden(Res::IDC_BA_AUFNAHME_VERWENDEN, &CDlgBildaudio::OnAufnahmeVerwenden);
    verbinden(Res::IDC_BA_SPEICHERN_UNTER, &CDlgBildaudio::OnSpeichernUnter);
    // Fires on Enter or when the field loses the focus, so a path typed by hand updates the
    // buttons without a further command.
    connect(m_pDatei, &QLineEdit::editingFinished, this, [this] {
        if (!m_bArbeitet && UpdateData(true))
            UpdateControls();
    });
    connect(m_pAutoStopp, &QCheckBox::toggled, this, [this] {
        if (!m_bArbeitet && UpdateData(true))
            UpdateControls();
    });
    CParamSeite::SetzeToolTips(&inhalt);
}

// Sets the start values for each new window. The recording format is not reset here, so a format
// chosen earlier in the object's life is shown again.
bool CDlgBildaudio::OnInitDialog()
{
    CModelessMain::OnInitDialog();
    GetWindow()->setWindowTitle(u"Bildaudio (bildspezifische Audiodateien)"_s);
    m_pBild = nullptr;
    m_bLame = CKonvertMP3::IsLameVorhanden();
    m_nAusgabe = m_bLame ? 1 : 0;
    m_nSekunden = 5;
    m_bAutoStopp = false;
    m_pMeldung->clear();
    m_pFormat->setText(CDlgAudioRecordOption::FormatText(m_nSampleRate, m_nKanaele, m_nBits));
    m_bPlaying = m_bRecordPlaying = m_bRecording = m_bPaused = false;
    // Has to precede ErweiternUmschalten, which reads the fields back: an empty seconds field
    // would fail the range check and raise its message.
    UpdateData(false);
    // Opens reduced.
    m_bErweitert = true;
    // Toggles the true set just above to false, which hides the group, labels the button and sets
    // the control states in one go.
    ErweiternUmschalten();
    return true;
}

// Moves data between members and controls: false fills the controls, true reads them. Returns
// false when there are no controls or the seconds are invalid, and callers then give up their
// command.
bool CDlgBildaudio::UpdateData(bool bSaveAndValidate)
{
    if (!m_pDatei)
        return false;
    if (!bSaveAndValidate) {
        m_pDatei->setText(m_strAudioFile);
        m_pAutoStopp->setChecked(m_bAutoStopp);
        m_pSekunden->setText(QString::number(m_nSekunden));
        (m_nAusgabe == 1 ? m_pMp3 : m_pWav)->setChecked(true);
        return true;
    }
    // The seconds are checked before anything is stored, so a refused input leaves all members as
    // they were, the path included. An empty field fails as well, because toInt reports no number.
    bool bOk = false;
    const int nSekunden = m_pSekunden->text().trimmed().toInt(&bOk);
    if (!bOk || nSekunden < 1 || nSekunden > 59) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, 449, { u"1"_s, u"59"_s });
        m_pSekunden->setFocus();
        m_pSekunden->selectAll();
        return false;
    }
    m_nSekunden = nSekunden;
    m_strAudioFile = m_pDatei->text().trimmed();
    m_bAutoStopp = m_pAutoStopp->isChecked();
    m_nAusgabe = m_pMp3->isChecked() ? 1 : 0;
    return true;
}

void CDlgBildaudio::OnOK()
{
    // Enter does not close the window.
}

// Refused during a conversion, because Konvertieren is still on the stack, waiting, and uses this
// window. Otherwise the picture is let go before the window is destroyed.
void CDlgBildaudio::OnCancel()
{
    if (m_bArbeitet)
        return;
    SetBild(nullptr);
    DestroyWindow();
}

// Winds down in order: the timer first, so it cannot stop a recording that is gone, then the sound
// thread, and only then the files, since a file still open there may resist deletion. Resetting
// m_pTempWav deletes the temporary recording.
void CDlgBildaudio::OnDestroy()
{
    if (m_pTimer)
        m_pTimer->Stoppen();
    m_pBild = nullptr;
    m_strAudioFile.clear();
    m_audio.EndThread();
    m_bPlaying = m_bRecordPlaying = m_bRecording = m_bPaused = false;
    DateienLoeschen();
    m_pTempWav.reset();
    CModelessMain::OnDestroy();
}

// Flips between the short and the full window. The fields are read first, but the result is not
// needed: the switch happens with invalid seconds too.
void CDlgBildaudio::ErweiternUmschalten()
{
    UpdateData(true);
    m_bErweitert = !m_bErweitert;
    m_pGruppe->setVisible(m_bErweitert);
    m_pErweitern->setText(StringTable::load(m_bErweitert ? kStrReduzieren : kStrErweitern));
    if (m_bErweitert) {
        const int nFokus = m_bRecording ? Res::IDC_BA_AUFNAHME_STOPP : Res::IDC_BA_AUFNAHME_START;
        if (auto* p = content()->findChild<QWidget*>(ctlName(nFokus)))
            p->setFocus();
    }
    // The content is sized before the window around it, since the window takes its size from the
    // content.
    if (QDialog* pFenster = GetWindow()) {
        content()->adjustSize();
        pFenster->adjustSize();
    }
    UpdateControls();
}

// Gives the picture's path without its last extension, the stem of its sound file:
// "D:/Fotos/Haus.alt.jpg" becomes "D:/Fotos/Haus.alt".
QString CDlgBildaudio::BildBasis() const
{
    const QFileInfo info(m_strBildPfad);
    return QDir(info.path()).filePath(info.completeBaseName());
}

// True when the shown file already lies beside the picture under its name. For the picture
// "D:/Fotos/Haus.jpg" that holds for "D:/Fotos/Haus.mp3" but not for "D:/Fotos/Garten.mp3". It
// compares names and does not ask whether the file exists.
bool CDlgBildaudio::IstEigeneDatei() const
{
    if (m_strBildPfad.isEmpty() || m_strAudioFile.isEmpty())
        return false;
    const QString strEndung = QFileInfo(m_strAudioFile).suffix();
    return gleicherPfad(m_strAudioFile, BildBasis() + u'.' + strEndung);
}

// Recomputes the control states from scratch, so it may be called at any time and as often as
// wanted. Each command that changes a flag, the path or the picture has to end here, or the
// buttons keep showing the former state.
void CDlgBildaudio::UpdateControls()
{
    QWidget* pInhalt = content();
    if (!pInhalt)
        return;
    const auto setze = [pInhalt](int nID, bool bAn) {
        if (auto* p = pInhalt->findChild<QWidget*>(ctlName(nID)))
            p->setEnabled(bAn);
    };
    // Counts as missing during a recording, which locks playing, using and deleting the shown file
    // with one condition.
    const bool bExistiert = !m_bRecording && istDatei(m_strAudioFile);
    const bool bEigen = IstEigeneDatei();
    setze(Res::IDC_BA_PLAY, bExistiert && !m_bPlaying);
    setze(Res::IDC_BA_STOPP, m_bPlaying);
    setze(Res::IDC_BA_ERWEITERN, true);

    const Datenbank db = m_anschluss.datenbank ? m_anschluss.datenbank() : Datenbank {};
    if (db.bDokument) {
        setze(Res::IDC_BA_VERWENDEN, !db.bNoDup && !db.bReadOnly && bExistiert && !bEigen && m_pBild);
        // A read-only database protects the sound that belongs to the picture; some other file
        // picked by the user may still be deleted.
        const bool bBildEigen = m_pBild && gleicherPfad(CAudio::GetAudioFile(m_strBildPfad), m_strAudioFile);
        setze(Res::IDC_BA_LOESCHEN, bExistiert && !(bBildEigen && db.bReadOnly));
    }

    const bool bAufnahme = m_bErweitert;
    const bool bNichtAufnahme = bAufnahme && !m_bRecording;
    for (int nID : { Res::IDC_BA_AUFNAHME_START, Res::IDC_BA_SPEICHERN_UNTER, Res::IDC_BA_EINSTELLUNG,
             Res::IDC_BA_AUTOSTOPP })
        setze(nID, bNichtAufnahme);
    // Saving beside the picture needs a picture.
    setze(Res::IDC_BA_AUFNAHME_VERWENDEN, bNichtAufnahme && m_pBild);
    setze(Res::IDC_BA_AUFNAHME_STOPP, bAufnahme && m_bRecording);
    setze(Res::IDC_BA_AUFNAHME_PLAY, bNichtAufnahme && !m_bRecordPlaying);
    setze(Res::IDC_BA_AUFNAHME_PLAYSTOPP, bNichtAufnahme && m_bRecordPlaying);
    setze(Res::IDC_BA_PAUSE, bAufnahme && (m_bRecording || m_bRecordPlaying) && !m_bPaused);
    setze(Res::IDC_BA_FORTSETZEN, bAufnahme && m_bPaused);
    setze(Res::IDC_BA_SEKUNDEN, bNichtAufnahme && m_pAutoStopp->isChecked());
    setze(Res::IDC_BA_WAV, bAufnahme);
    setze(Res::IDC_BA_MP3, bAufnahme && m_bLame);
    // Without the MP3 encoder the choice falls back to WAV, so a disabled option is not left
    // selected and read by UpdateData.
    if (!m_bLame && m_pMp3->isChecked())
        m_pWav->setChecked(true);
    // Disabling controls can leave the keyboard focus nowhere or on a disabled one. Only then does
    // it move to the start or stop button; a focus that still works is not taken away.
    if (bAufnahme) {
        const int nFokus = m_bRecording ? Res::IDC_BA_AUFNAHME_STOPP : Res::IDC_BA_AUFNAHME_START;
        QWidget* pFokus = QApplication::focusWidget();
        if (auto* p = pInhalt->findChild<QWidget*>(ctlName(nFokus)); p && (!pFokus || !pFokus->isEnabled()))
            p->setFocus();
    }
}

// Writes just the path back, unlike UpdateData(false), so the seconds and the chosen format keep
// what the user has entered.
void CDlgBildaudio::DatenZeigen()
{
    if (m_pDatei)
        m_pDatei->setText(m_strAudioFile);
}

// Tries again to delete the files that resisted earlier; those that still resist stay listed for
// the next call. Walking from the end keeps the lower indexes valid: after removing entry 2 of 3,
// entries 1 and 0 have not moved.
void CDlgBildaudio::DateienLoeschen()
{
    for (qsizetype i = m_nochLoeschen.size() - 1; i >= 0; --i) {
        schreibbar(m_nochLoeschen[i]);
        if (QFile::remove(m_nochLoeschen[i]) || !QFileInfo::exists(m_nochLoeschen[i]))
            m_nochLoeschen.removeAt(i);
    }
}

// Switches the window to another picture or, with null, to none. Playback, recording and pending
// replacements of the former picture end here.
void CDlgBildaudio::SetBild(CBild* pBild)
{
    if (!IstOffen())
        return;
    // The same picture again (every view update of the text pane hands it in): nothing changes,
    // a recording goes on.
    if (pBild == m_pBild && (!pBild || pBild->GetBildPath() == m_strBildPfad))
        return;
    // The former picture may already be dying when RemoveBild leads here, so the old pointer is
    // merely overwritten and not followed.
    m_pBild = pBild;
    if (m_bPlaying) {
        m_audio.Stop();
        m_bPlaying = false;
    }
    // Another picture: a recording that was not saved is lost with the thread.
    m_audio.EndThread();
    if (m_pTimer)
        m_pTimer->Stoppen();
    m_bRecording = m_bPaused = m_bRecordPlaying = false;
    // The pending replacement belonged to the former picture; left in place, it could delete that
    // picture's sound after a later save.
    m_strErsetzen.clear();
    DateienLoeschen();
    if (pBild) {
        m_strBildPfad = pBild->GetBildPath();
        m_strAudioFile = CAudio::GetAudioFile(m_strBildPfad);
    } else {
        m_strAudioFile.clear();
    }
    DatenZeigen();
    UpdateControls();
}

// Compares addresses only. After OnDestroy m_pBild is null, so a closed window has nothing to let
// go.
void CDlgBildaudio::RemoveBild(CBild* pBild)
{
    if (pBild && pBild == m_pBild)
        SetBild(nullptr);
}

// Lets the owner redraw the picture's cell after its sound may have changed; without a picture or
// a callback it does nothing.
void CDlgBildaudio::ZelleNeuZeichnen()
{
    if (m_pBild && m_anschluss.zelleNeuZeichnen)
        m_anschluss.zelleNeuZeichnen(m_pBild);
}

// Merely shows the chosen file. It becomes the picture's sound only when OnVerwenden copies it.
void CDlgBildaudio::OnSuchen()
{
    if (!UpdateData(true))
        return;
    QString strPfad = m_strAudioFile;
    if (FileDialogs::DlgFileOpen(strPfad, kFilterWav + kFilterMp3 + kFilterAlle, 1, GetWindow()) != 1)
        return;
    m_strAudioFile = strPfad;
    DatenZeigen();
    UpdateControls();
}

void CDlgBildaudio::OnPlay()
{
    if (!UpdateData(true) || m_strAudioFile.isEmpty())
        return;
    // The file and the recording are played through the same m_audio, so playback of the recording
    // ends before the file starts.
    OnAufnahmePlayStopp();
    m_audio.RecordPlayFile(m_strAudioFile);
    m_bPlaying = true;
    UpdateControls();
}

void CDlgBildaudio::OnStopp()
{
    m_audio.RecordPlayStop();
    m_audio.Close();
    m_bPlaying = false;
    UpdateControls();
}

// Asks before the picture's present sound is replaced and returns false if the user declines.
// Without a present sound there is no question. With "Haus.wav" present and "Haus.mp3" as target,
// a yes notes "Haus.wav" in m_strErsetzen, as writing the new file would not overwrite it.
bool CDlgBildaudio::ErsetzenFragen(const QString& strZiel)
{
    m_strErsetzen.clear();
    const QString strVorhanden = CAudio::GetAudioFile(m_strBildPfad);
    if (strVorhanden.isEmpty())
        return true;
    if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_AUDIODATEI_ERSETZEN, { strVorhanden, strZiel })
        != CRueckmeldung::IDYES)
        return false;
    // Removed only once the new file is in place (AltesEntfernen).
    if (strVorhanden != strZiel)
        m_strErsetzen = strVorhanden;
    return true;
}

void CDlgBildaudio::AltesEntfernen(const QString& strNeu)
{
    // Takes the note and clears it in one step, so it is used up even when nothing is deleted. The
    // old sound survives unless the new file really exists.
    const QString strAlt = std::exchange(m_strErsetzen, QString());
    if (strAlt.isEmpty() || strAlt == strNeu || !QFileInfo(strNeu).isFile())
        return;
    schreibbar(strAlt);
    // A file already gone is no failure; one that still exists goes on the list that
    // DateienLoeschen works through later.
    if (!QFile::remove(strAlt) && QFileInfo::exists(strAlt))
        m_nochLoeschen.append(strAlt);
}

// Copies the shown file beside the picture, keeping the sound's extension: "C:/Ton/Meer.mp3" for
// "D:/Fotos/Haus.jpg" becomes "D:/Fotos/Haus.mp3". The shown path changes only after a successful
// copy.
void CDlgBildaudio::OnVerwenden()
{
    if (!UpdateData(true) || !m_pBild)
        return;
    const QString strZiel = BildBasis() + u'.' + QFileInfo(m_strAudioFile).suffix();
    if (!ErsetzenFragen(strZiel))
        return;
    schreibbar(strZiel);
    // Written beside the target and renamed over it: a failure leaves the old sound as it was.
    const int nFehler = CUtilPfad::CopyFileReplace(m_strAudioFile, strZiel);
    if (nFehler == 0) {
        m_strAudioFile = strZiel;
        AltesEntfernen(strZiel);
    } else {
        m_strErsetzen.clear();
        DEBUG_MELDUNG("Fehler bei CopyFile (Audiofile): %d", nFehler);
        Rueckmeldung().ShowSystemFehler(nFehler);
    }
    DatenZeigen();
    ZelleNeuZeichnen();
    UpdateControls();
}

void CDlgBildaudio::OnLoeschen()
{
    if (!UpdateData(true))
        return;
    if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_AUDIODATEI_LOESCHEN, { m_strAudioFile })
        == CRueckmeldung::IDYES) {
        // Playback ends before the deletion, since a file that is open for playing may not be
        // removable.
        if (m_bPlaying) {
            m_audio.RecordPlayStop();
            m_audio.Close();
            m_bPlaying = false;
        }
        schreibbar(m_strAudioFile);
        if (!QFile::remove(m_strAudioFile) && QFileInfo::exists(m_strAudioFile))
            m_nochLoeschen.append(m_strAudioFile);
        m_strAudioFile.clear();
        DatenZeigen();
    }
    ZelleNeuZeichnen();
    UpdateControls();
}

// Ends both kinds of playback and an old timer before recording, so that a leftover timer cannot
// cut the new recording short.
void CDlgBildaudio::OnAufnahmeStart()
{
    if (!UpdateData(true))
        return;
    OnAufnahmePlayStopp();
    if (m_bPlaying)
        OnStopp();
    if (m_pTimer)
        m_pTimer->Stoppen();
    m_audio.RecordStart(m_nSampleRate, m_nKanaele, m_nBits);
    m_bRecording = true;
    m_bPaused = false;
    if (m_bAutoStopp) {
        if (!m_pTimer) {
            // Made on first need and then kept, with the owner's factory preferred over the Qt
            // timer.
            m_pTimer = m_anschluss.timerFabrik ? m_anschluss.timerFabrik() : DiaTaktQt();
            m_pTimer->abgelaufen = [this] {
                m_pTimer->Stoppen();
                OnAufnahmeStopp();
            };
        }
        // The timer counts in milliseconds: the default of 5 seconds gives 5000.
        m_pTimer->Starten(m_nSekunden * 1000, true);
    }
    UpdateControls();
}

// Reached from the button and from the timer. Without a running recording it only refreshes the
// controls, so a second call does no harm.
void CDlgBildaudio::OnAufnahmeStopp()
{
    if (m_bRecording) {
        m_audio.RecordStop();
        m_bRecording = m_bPaused = false;
        if (m_pTimer)
            m_pTimer->Stoppen();
    }
    UpdateControls();
}

void CDlgBildaudio::OnPause()
{
    // The automatic stop does not run again after resuming.
    if (m_pTimer)
        m_pTimer->Stoppen();
    m_audio.RecordPause();
    m_bPaused = true;
    UpdateControls();
}

void CDlgBildaudio::OnFortsetzen()
{
    m_audio.RecordResume();
    m_bPaused = false;
    UpdateControls();
}

void CDlgBildaudio::OnAufnahmePlay()
{
    if (m_bPlaying)
        OnStopp();
    m_audio.RecordPlay();
    // The flag is taken from m_audio instead of being assumed, so the button does not claim
    // playback that did not begin.
    m_bRecordPlaying = m_audio.IsPlaying();
    UpdateControls();
}

void CDlgBildaudio::OnAufnahmePlayStopp()
{
    if (m_bRecordPlaying) {
        m_audio.RecordPlayStop();
        m_bRecordPlaying = m_bPaused = false;
    }
    UpdateControls();
}

void CDlgBildaudio::OnEinstellung()
{
    if (!UpdateData(true))
        return;
    // The dialog works on copies; the members change only when it is accepted, so a cancelled
    // dialog leaves the format alone.
    int nRate = m_nSampleRate;
    int nKanaele = m_nKanaele;
    int nBits = m_nBits;
    bool bOk = false;
    if (m_anschluss.formatDialog) {
        bOk = m_anschluss.formatDialog(GetWindow(), nRate, nKanaele, nBits);
    } else {
        CDlgAudioRecordOption dlg(GetWindow());
        dlg.SetWerte(nRate, nKanaele, nBits);
        bOk = dlg.exec() == QDialog::Accepted;
        nRate = dlg.m_nSampleRate;
        nKanaele = dlg.m_nKanaele;
        nBits = dlg.m_nBits;
    }
    if (bOk) {
        m_nSampleRate = nRate;
        m_nKanaele = nKanaele;
        m_nBits = nBits;
        m_pFormat->setText(CDlgAudioRecordOption::FormatText(m_nSampleRate, m_nKanaele, m_nBits));
    }
    UpdateControls();
}

void CDlgBildaudio::OnAufnahmeVerwenden()
{
    if (!UpdateData(true) || !m_pBild)
        return;
    // The target takes the picture's stem and the chosen format, for example "Haus.jpg" with MP3
    // selected gives "Haus.mp3".
    const QString strZiel = BildBasis() + (m_nAusgabe == 1 ? u".mp3"_s : u".wav"_s);
    if (!ErsetzenFragen(strZiel))
        return;
    schreibbar(strZiel);
    Speichern(strZiel);
}

void CDlgBildaudio::OnSpeichernUnter()
{
    if (!UpdateData(true))
        return;
    QString strPfad = m_strSaveTarget;
    const QString strFilter = kFilterWav + (m_bLame ? kFilterMp3 : QString()) + kFilterAlle;
    // The preselected filter counts from 1: MP3 is the second entry, but only with the encoder
    // present, because otherwise that place belongs to "Alle Dateien".
    if (FileDialogs::DlgFileSave(strPfad, strFilter, m_nAusgabe == 1 && m_bLame ? 2 : 1, GetWindow()) != 1)
        return;
    // A freely chosen target does not replace the picture's sound, so a note left by an earlier
    // save must not cause a deletion.
    m_strErsetzen.clear();
    Speichern(strPfad);
}

// Orders the save and returns; Gespeichert completes it. The target's extension alone decides on
// the format, so "Ton.MP3" is converted and any other name is written as WAV.
void CDlgBildaudio::Speichern(const QString& strZiel)
{
    m_strSaveTarget = strZiel;
    if (!strZiel.endsWith(u".mp3"_s, Qt::CaseInsensitive)) {
        m_audio.RecordSave(strZiel);
        return;
    }
    // The recording goes to a private temporary WAV file first, which the conversion reads.
    m_pTempWav = std::make_unique<QTemporaryFile>(QDir::temp().filePath(u"$$$XXXXXX.wav"_s));
    if (!m_pTempWav->open()) {
        Rueckmeldung().ShowSystemFehler(EACCES);
        m_pTempWav.reset();
        m_strErsetzen.clear();
        return;
    }
    // Closing releases the file for the sound thread but keeps its name and the file itself, which
    // QTemporaryFile removes when it is destroyed.
    m_pTempWav->close();
    m_audio.RecordSave(m_pTempWav->fileName());
}

void CDlgBildaudio::OnMeldung(quint32 nMeldung, int nCode, const PLAYSOUND_MELDUNG& m)
{
    if (nMeldung != kMeldung)
        return;
    switch (nCode) {
    case MELDUNG_TEXT:
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 130, { m.strText });
        break;
    case MELDUNG_POSITION:
        if (m_pMeldung) {
            m_pMeldung->setText(m.strPosition);
            // Draws at once instead of waiting for the next paint event, so the position stays
            // current while the thread is busy.
            m_pMeldung->repaint();
        }
        break;
    case MELDUNG_GESPEICHERT:
        // On failure the note is dropped, so the old sound is kept and a later save cannot delete
        // it.
        if (m.nOk)
            Gespeichert(m);
        else
            m_strErsetzen.clear();
        break;
    default:
        break;
    }
}

// Finishes a successful save. The reported file is either the temporary WAV, which is still to be
// converted, or the save target itself; a report about some other file is ignored.
void CDlgBildaudio::Gespeichert(const PLAYSOUND_MELDUNG& m)
{
    if (m_strSaveTarget.isEmpty())
        return;
    bool bNeu = true;
    if (m_pTempWav && m.strDatei == m_pTempWav->fileName()) {
        // The temporary WAV of an MP3 recording: converted into the save target.
        const int nErgebnis = Konvertieren(m.strDatei, m_strSaveTarget);
        if (nErgebnis != CKonvertMP3::KONVERT_OK) {
            bNeu = false;
            // A conversion cancelled by the user brings no message, as the user already knows;
            // other failures are reported.
            if (nErgebnis != CKonvertMP3::KONVERT_ABGEBROCHEN)
                ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_MP3_FEHLER);
        }
        // The name is fetched before the reset, which deletes the file and the object that knows
        // the name. If the file is still there afterwards, it is listed for deletion.
        const QString strTemp = m_pTempWav->fileName();
        m_pTempWav.reset();
        if (QFileInfo::exists(strTemp))
            m_nochLoeschen.append(strTemp);
        DateienLoeschen();
    } else if (!gleicherPfad(m.strDatei, m_strSaveTarget)) {
        return;
    }
    if (bNeu)
        AltesEntfernen(m_strSaveTarget);
    else
        m_strErsetzen.clear();
    // The save target is shown; the controls tell whether it exists.
    m_strAudioFile = m_strSaveTarget;
    DatenZeigen();
    ZelleNeuZeichnen();
    UpdateControls();
}

// Converts on a worker thread while this function waits and keeps processing events, then returns
// the KONVERT code. The result and the stop source are declared outside the inner block so that
// they outlive the queue that uses them.
int CDlgBildaudio::Konvertieren(const QString& strWav, const QString& strMp3)
{
    std::optional<int> ergebnis;
    std::stop_source quelle;
    // Events keep arriving during the wait, so the flag and the disabled content together keep a
    // second command or closing by OnCancel from interfering.
    m_bArbeitet = true;
    content()->setEnabled(false);
    {
        WorkQueue<int> arbeit(1, [&ergebnis](int& n) { ergebnis = n; });
        CDlgBildaudio* pSelbst = this;
        // The job listens to the token of quelle, which the waiting loop can trigger; the token
        // handed in by the queue is not used.
        arbeit.queue([strWav, strMp3, stop = quelle.get_token(), pSelbst](std::stop_token) {
            CKonvertMP3::KONVERT_AUFTRAG a;
            a.strWav = strWav;
            a.strMp3 = strMp3;
            a.stop = stop;
            // The progress text travels to the window's thread; it is shown there while the window
            // lives.
            a.fortschritt = [pSelbst](const QString& strText, void*) {
                QMetaObject::invokeMethod(
                    pSelbst,
                    [pSelbst, strText] {
                        if (pSelbst->m_pMeldung) {
                            pSelbst->m_pMeldung->setText(strText);
                            pSelbst->m_pMeldung->repaint();
                        }
                    },
                    Qt::QueuedConnection);
            };
            return CKonvertMP3::Konvert(&a);
        });
        const auto warten = [&](LongOperationPump& pumpe) {
            // A cancel is only a request: the loop goes on until the job has delivered its result,
            // so the function does not leave while the conversion still runs.
            while (!ergebnis) {
                if (pumpe.escPressed() || pumpe.abortRequested())
                    quelle.request_stop();
                pumpe.waitForEvents(50);
            }
        };
        // A save may finish while another long operation is already pumping events; that pump is
        // then shared instead of starting a second one inside it.
        if (LongOperationPump* laufend = LongOperationPump::running()) {
            warten(*laufend);
        } else {
            LongOperationPump pumpe(GetWindow());
            pumpe.run([&] { warten(pumpe); });
        }
    }
    m_bArbeitet = false;
    if (content())
        content()->setEnabled(true);
    // Should no result have been delivered, the caller gets KONVERT_DATEI and so treats the
    // conversion as failed.
    return ergebnis.value_or(CKonvertMP3::KONVERT_DATEI);
}
