/*
 * Plays the files of a list in turn, each for a few seconds, and shows the last one that failed.
 * OnStart checks the play time, gets the sound thread, posts the first request through Abspielen
 * and starts the timer; OnTimer reads the error word of the latest request, moves the current row
 * on and posts the next. The requests share the one member m_auftrag. OnStopp keeps the thread for
 * another start, while done and the destructor end it with ThreadBeenden.
 */
#include "presentation/DlgMusikTest.h"

#include "core/diag/Rueckmeldung.h"
#include "presentation/PresentationIds.h"
#include "presentation/media/PlaySoundThread.h"
#include "presentation/media/WriteAvi.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/dialogs/ControlName.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSekundenMin = 2;
constexpr int kSekundenMax = 99;

QLineEdit* NurLesen(int nId, QWidget* pParent)
{
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(ctlName(nId));
    pEdit->setReadOnly(true);
    return pEdit;
}

} // namespace

// Takes the paths over into the list widget: dateien is sorted in place and then emptied, so the
// caller's list is used up.
CDlgMusikTest::CDlgMusikTest(QStringList& dateien, Anschluss anschluss, QWidget* pParent)
    : QDialog(pParent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(u"IDD_%1"_s.arg(Res::IDD_MUSIK_TEST));
    setWindowTitle(u"Test der ausgewählten Audiodateien"_s);

    m_pListe = new QListWidget(this);
    m_pListe->setObjectName(ctlName(Res::IDC_MT_LISTE));
    m_pListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pFehler = NurLesen(Res::IDC_MT_FEHLER, this);
    // Red text on the dialog's own background.
    QPalette rot = m_pFehler->palette();
    rot.setColor(QPalette::Text, QColor(255, 0, 0));
    rot.setColor(QPalette::Base, Qt::transparent);
    m_pFehler->setPalette(rot);
    m_pFehler->setAutoFillBackground(false);
    m_pHinweis = NurLesen(Res::IDC_MT_HINWEIS, this);
    m_pSekunden = new QLineEdit(QString::number(5), this);
    m_pSekunden->setObjectName(ctlName(Res::IDC_MT_SEKUNDEN));
    m_pSekunden->setMaxLength(2);
    m_pStart = new QPushButton(u"Start"_s, this);
    m_pStart->setObjectName(ctlName(Res::IDC_MT_START));
    m_pStopp = new QPushButton(u"Stopp"_s, this);
    m_pStopp->setObjectName(ctlName(Res::IDC_MT_STOPP));
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(ctlName(CRueckmeldung::IDCANCEL));
    // With auto-default off, Enter in the seconds field presses none of these buttons.
    for (QPushButton* p : { m_pStart, m_pStopp, pAbbrechen })
        p->setAutoDefault(false);

    auto* pFelder = new QGridLayout;
    pFelder->addWidget(new QLabel(u"Fehler"_s, this), 0, 0);
    pFelder->addWidget(m_pFehler, 0, 1, 1, 3);
    pFelder->addWidget(new QLabel(u"Hinweis"_s, this), 1, 0);
    pFelder->addWidget(m_pHinweis, 1, 1, 1, 3);
    pFelder->addWidget(new QLabel(u"Anspieldauer in Sekunden"_s, this), 2, 0);
    pFelder->addWidget(m_pSekunden, 2, 1);
    pFelder->setColumnStretch(3, 1);
    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addWidget(m_pStart);
    pKnoepfe->addWidget(m_pStopp);
    pKnoepfe->addStretch(1);
    pKnoepfe->addWidget(pAbbrechen);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pListe, 1);
    pLayout->addLayout(pFelder);
    pLayout->addLayout(pKnoepfe);
    m_pSekunden->setMaximumWidth(QFontMetrics(font()).horizontalAdvance(u"0000"_s) + 12);

    // Opening: the files sorted without regard to case, the list as wide as the widest path.
    std::stable_sort(dateien.begin(), dateien.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QFontMetrics fm(font());
    int nBreitest = 0;
    for (const QString& strPfad : dateien)
        nBreitest = std::max(nBreitest, fm.horizontalAdvance(strPfad));
    m_nExtent = nBreitest + 10;
    for (const QString& strPfad : dateien) {
        auto* pItem = new QListWidgetItem(strPfad, m_pListe);
        pItem->setSizeHint(QSize(m_nExtent, fm.height() + 2));
    }
    // OnStart wants a selected row, so the first one is selected here.
    if (m_pListe->count() > 0)
        m_pListe->setCurrentRow(0);
    dateien.clear();
    // Wide enough for the paths (up to a point: beyond it the list scrolls) and for the format hint.
    m_pListe->setMinimumWidth(std::clamp(m_nExtent + 24, 440, 680));
    // Has to follow the list's minimum width, because the hint includes it: an extent of 300 leads
    // to 440, one of 700 to 680.
    resize(minimumSizeHint().width(), 380);

    m_pStart->setEnabled(true);
    m_pStopp->setEnabled(false);
    // Called by hand, because the first row was selected before the signal is connected.
    OnSelChange();

    connect(m_pListe, &QListWidget::itemSelectionChanged, this, &CDlgMusikTest::OnSelChange);
    connect(m_pStart, &QPushButton::clicked, this, &CDlgMusikTest::OnStart);
    connect(m_pStopp, &QPushButton::clicked, this, &CDlgMusikTest::OnStopp);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgMusikTest::reject);
}

CDlgMusikTest::~CDlgMusikTest()
{
    ThreadBeenden();
}

// Only .wav files for which GetAudioInfo succeeds give a text. A format tag other than 1 or 2
// leaves the format name empty, and the rate is cut to whole kHz, so 44100 shows as 44.
QString CDlgMusikTest::AudioHinweis(const QString& strPfad)
{
    WaveFormatBlock format;
    if (!strPfad.endsWith(u".wav"_s, Qt::CaseInsensitive) || !CWriteAvi::GetAudioInfo(strPfad, &format))
        return QString();
    QString strFormat;
    if (format.wFormatTag == 1)
        strFormat = u"PCM"_s;
    else if (format.wFormatTag == 2)
        strFormat = u"ADPCM"_s;
    return u"Audioformat=%1, Sample size=%2, Channels=%3, Sample rate=%4"_s.arg(strFormat,
        u"%1 bit"_s.arg(format.wBitsPerSample),
        u"%1 (%2)"_s.arg(format.nChannels).arg(format.nChannels == 1 ? u"mono"_s : u"stereo"_s),
        u"%1 kHz"_s.arg(format.nSamplesPerSec / 1000));
}

void CDlgMusikTest::OnSelChange()
{
    const QListWidgetItem* pItem = m_pListe->currentItem();
    m_pHinweis->setText(pItem && pItem->isSelected() ? AudioHinweis(pItem->text()) : QString());
}

void CDlgMusikTest::accept()
{
    // Enter does not close the test.
}

// Cancelling arrives here through reject, so the thread is told to quit before the dialog is
// hidden.
void CDlgMusikTest::done(int nErgebnis)
{
    ThreadBeenden();
    QDialog::done(nErgebnis);
}

// The timer goes first, so that no later tick posts a request to a thread that is ending. A second
// call, as from the destructor after done, finds m_pThread empty and returns early.
void CDlgMusikTest::ThreadBeenden()
{
    if (m_pTimer)
        m_pTimer->Stoppen();
    m_bRunning = false;
    if (!m_pThread)
        return;
    m_pThread->Post(MSG_SOUNDTHREAD, SOUND_QUIT, nullptr);
    m_pThread->Warten(5000);
    m_pThread = nullptr;
}

void CDlgMusikTest::OnStart()
{
    bool bZahl = false;
    const int nSekunden = m_pSekunden->text().trimmed().toInt(&bZahl);
    // Empty or non-numeric input leaves bZahl false and is refused like 0 or 1; up to here nothing
    // has been changed.
    if (!bZahl || nSekunden < kSekundenMin || nSekunden > kSekundenMax) {
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN,
            StringTable::format(Res::IDS_GANZE_ZAHL_ZWISCHEN, { kSekundenMin, kSekundenMax }));
        m_pSekunden->setFocus();
        m_pSekunden->selectAll();
        return;
    }
    m_pFehler->clear();
    m_pHinweis->clear();
    m_pStart->setEnabled(false);
    if (!m_pThread)
        m_pThread = m_anschluss.soundThread ? m_anschluss.soundThread() : CPlaySoundThread::Starten();
    const int nZeile = m_pListe->currentRow();
    // The order of the tests matters: item is asked only for a row of 0 or more.
    if (!m_pThread || nZeile < 0 || !m_pListe->item(nZeile)->isSelected()) {
        // Nothing to play: "Start" stays usable.
        m_pStart->setEnabled(true);
        return;
    }
    Abspielen(nZeile);
    m_bRunning = true;
    // The timer is made and given its handler once; a later start only passes the new interval, 5
    // seconds becoming 5000.
    if (!m_pTimer) {
        m_pTimer = m_anschluss.timerFabrik ? m_anschluss.timerFabrik() : DiaTaktQt();
        m_pTimer->abgelaufen = [this] { OnTimer(); };
    }
    m_pTimer->Starten(nSekunden * 1000, false);
    m_pStopp->setEnabled(true);
}

// Needs a valid row and a thread; both callers check this. The request is rebuilt with a new error
// word, so an error of the file before is not charged to this one. Post gets the member's address,
// so m_auftrag has to stay in place while the thread may use it.
void CDlgMusikTest::Abspielen(int nZeile)
{
    m_strAktuell = m_pListe->item(nZeile)->text();
    m_auftrag = PLAYSOUND_AUFTRAG();
    m_auftrag.datei = m_strAktuell;
    m_auftrag.pFehler = std::make_shared<std::atomic<int>>(0);
    m_pThread->Post(MSG_SOUNDTHREAD, SOUND_PLAY, &m_auftrag);
}

// The error is looked at before Abspielen, which replaces both m_auftrag and m_strAktuell. The
// error field is not cleared here, so the last failing path stays visible until the next start.
void CDlgMusikTest::OnTimer()
{
    if (!m_pThread)
        return;
    // The request posted one play time ago: its error word is settled by now.
    if (m_auftrag.pFehler && m_auftrag.pFehler->load() != 0)
        m_pFehler->setText(m_strAktuell);
    const int nAnzahl = m_pListe->count();
    const int nZeile = m_pListe->currentRow();
    if (nAnzahl == 0 || nZeile < 0)
        return;
    // Wraps round: of three files, row 2 is followed by row 0, and a single file is played again.
    const int nNaechste = (nZeile + 1) % nAnzahl;
    {
        // Moving on is not the user's choice: the hint stays as it is.
        const QSignalBlocker sperre(m_pListe);
        m_pListe->setCurrentRow(nNaechste);
    }
    m_pListe->viewport()->update();
    // Asks for the row before the new one at the top, so that the file just heard stays in view;
    // for row 0 the list scrolls back to its start.
    m_pListe->scrollToItem(m_pListe->item(std::max(0, nNaechste - 1)), QAbstractItemView::PositionAtTop);
    Abspielen(nNaechste);
}

// Stopping the sound alone would not do: the next tick would start another file. The buttons are
// reset even when nothing was running.
void CDlgMusikTest::OnStopp()
{
    if (m_bRunning && m_pThread) {
        if (m_pTimer)
            m_pTimer->Stoppen();
        m_pThread->Post(MSG_SOUNDTHREAD, SOUND_STOP, &m_auftrag);
        m_bRunning = false;
    }
    m_pStart->setEnabled(true);
    m_pStopp->setEnabled(false);
}
