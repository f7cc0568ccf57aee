/*
 * Takes pictures of the screen, a drawn area, a window or one of its controls, singly or as a
 * timed series; a single picture goes to a callback, a series to m_serie. StartCapture checks the
 * input and sets up the run, then m_timer drives OnTimer, which waits for our windows to go, grabs
 * through CaptureWindow and ends in Beenden and a queued SnapFertig. m_bLaeuft covers that span
 * and blocks a second start. The finder is a mouse drag that picks the target and then calls
 * StartCapture itself. Aufraeumen undoes whatever a closing dialog finds still in progress.
 */
#include "admin/DlgSchnappschuss.h"

#include "admin/AdminIds.h"
#include "admin/DlgSchnappschussOptionen.h"
#include "admin/WndSchnappschuss.h"
#include "admin/WndSuchwerkzeug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "platform/x11/X11Fenster.h"
#include "platform/x11/X11Griff.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QIntValidator>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QStandardItemModel>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;
namespace SK = SettingsKeys;

namespace {

constexpr int kTimerMinimiert = 10; // ms between the looks at the minimised main window
// Counted in steps of kTimerMinimiert: 50 ticks of 10 ms pass before the next one hides our
// windows. Timer latency is not counted, so the real wait can be longer.
constexpr int kVersteckenNach = 500; // ms without a minimised state: hide our windows instead
constexpr int kNachVerstecken = 100; // ms for the other programs to paint what we covered
// ms before Blitzen takes its bars off the screen again.
constexpr int kBlitzDauer = 100;

// The resource id becomes the object name, so id 17 is found as "ctl_17".
QString Ctl(int n)
{
    return u"ctl_%1"_s.arg(n);
}

// nWert is the button's id in its group. The same number goes into the profile and, for the time
// base, indexes the factor table in StartCapture, so the values must not be renumbered.
QRadioButton* Radio(const QString& text, int nId, QButtonGroup* pGruppe, int nWert, QWidget* parent)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(Ctl(nId));
    pGruppe->addButton(r, nWert);
    return r;
}

// The validator admits ten times the real maximum on purpose: with nMax 10000 the user can type up
// to 100000, and Pruefen then refuses it with a message that names the limits. The validator alone
// would just swallow the keystroke.
QLineEdit* Zahlfeld(int nId, int nMax, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(Ctl(nId));
    e->setValidator(new QIntValidator(0, nMax * 10, e));
    e->setMaximumWidth(90);
    return e;
}

QLabel* Farbtext(const QString& text, int nId, const QColor& farbe, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(Ctl(nId));
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
    return l;
}

} // namespace

// Runs with default services. The callbacks are tested before each call; an empty one is replaced
// by the real clock, folder dialog or pointer grab, or its step is left out.
CDlgSchnappschuss::CDlgSchnappschuss(QWidget* parent)
    : CDlgSchnappschuss(parent, Dienste {})
{
}

// m_serie is initialised from SerienUmgebung, which reads m_dienste, so m_dienste has to be
// declared before m_serie in the class. The widgets are built here, but their contents come later
// from InitDialog.
CDlgSchnappschuss::CDlgSchnappschuss(QWidget* parent, Dienste dienste)
    : QDialog(parent)
    , m_dienste(std::move(dienste))
    , m_serie(SerienUmgebung())
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_SCHNAPPSCHUSS));
    setWindowTitle(u"Schnappschuß"_s);
    // Each wait before the first picture arms the timer anew, hence single shot. Only a running
    // series switches it to repeating, and Beenden or Aufraeumen switches it back.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CDlgSchnappschuss::OnTimer);

    // The target
    auto* ziel = new QGroupBox(u"Fenster"_s, this);
    m_pFenster = new QComboBox(ziel);
    m_pFenster->setObjectName(Ctl(Res::IDC_SNAP_FENSTER));
    m_pFenster->setMinimumContentsLength(60);
    m_pFenster->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pAktualisieren = new QPushButton(u"Aktualisieren"_s, ziel);
    m_pAktualisieren->setObjectName(Ctl(Res::IDC_SNAP_AKTUALISIEREN));
    m_pOptionen = new QPushButton(u"Optionen..."_s, ziel);
    m_pOptionen->setObjectName(Ctl(Res::IDC_SNAP_OPTIONEN));
    m_pModus = new QLabel(ziel);
    m_pModus->setObjectName(Ctl(Res::IDC_SNAP_MODUS));
    m_pModus->setWordWrap(true);
    // Three lines are reserved so that the layout stays put when the mode text changes length.
    m_pModus->setMinimumHeight(fontMetrics().lineSpacing() * 3);
    m_pMitCursor = new QCheckBox(u"Mit Mauszeiger"_s, ziel);
    m_pMitCursor->setObjectName(Ctl(Res::IDC_SNAP_MITCURSOR));
    m_pVerzTime = Zahlfeld(Res::IDC_SNAP_VERZTIME, 10000, ziel);
    m_pSuchwerkzeug = new QGroupBox(u"Suchwerkzeug"_s, ziel);
    m_pSuchwerkzeug->setObjectName(Ctl(Res::IDC_SNAP_SUCHWERKZEUG_GRUPPE));
    m_pSuchwerkzeugBild = new CWndSuchwerkzeug(m_pSuchwerkzeug);
    m_pSuchwerkzeugBild->setObjectName(Ctl(Res::IDC_SNAP_SUCHWERKZEUG));
    auto* suchLayout = new QHBoxLayout(m_pSuchwerkzeug);
    suchLayout->addWidget(m_pSuchwerkzeugBild);
    suchLayout->addStretch(1);
    connect(m_pSuchwerkzeugBild, &CWndSuchwerkzeug::Gedrueckt, this, &CDlgSchnappschuss::FinderStart);
    auto* zielLayout = new QGridLayout(ziel);
    zielLayout->addWidget(m_pFenster, 0, 0, 1, 2);
    zielLayout->addWidget(m_pAktualisieren, 0, 2);
    zielLayout->addWidget(m_pOptionen, 0, 3);
    zielLayout->addWidget(m_pModus, 1, 0, 1, 4);
    zielLayout->addWidget(new QLabel(u"Start - Verzögerungszeit in Millisekunden"_s, ziel), 2, 0);
    zielLayout->addWidget(m_pVerzTime, 2, 1);
    zielLayout->addWidget(m_pSuchwerkzeug, 2, 2, 2, 2);
    zielLayout->addWidget(m_pMitCursor, 3, 0);

    // Single picture or series, on the target's last row
    auto* artGruppe = new QButtonGroup(this);
    m_pEinzelbild = Radio(u"Einzelbild"_s, Res::IDC_SNAP_EINZELBILD, artGruppe, 0, ziel);
    m_pBildserie = Radio(u"Bildserie"_s, Res::IDC_SNAP_BILDSERIE, artGruppe, 1, ziel);
    auto* artLayout = new QHBoxLayout;
    artLayout->addWidget(m_pEinzelbild);
    artLayout->addWidget(m_pBildserie);
    artLayout->addStretch(1);
    zielLayout->addLayout(artLayout, 3, 1);
    // idClicked comes from user clicks only, not from setChecked. After LeseEinstellungen has set
    // the buttons, UpdateControls must therefore be called explicitly, as InitDialog does.
    connect(artGruppe, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });

    auto* serie = new QGroupBox(u"Bildserie"_s, this);
    m_pVerzeichnis = new QLineEdit(serie);
    m_pVerzeichnis->setObjectName(Ctl(Res::IDC_SNAP_VERZEICHNIS));
    m_pDurchsuchen = new QPushButton(u"..."_s, serie);
    m_pDurchsuchen->setObjectName(Ctl(Res::IDC_SNAP_DURCHSUCHEN));
    m_pDurchsuchen->setMaximumWidth(fontMetrics().horizontalAdvance(u"..."_s) * 4);
    m_pIntervall = Zahlfeld(Res::IDC_SNAP_INTERVALL, 9999, serie);
    m_pMaxBildanz = Zahlfeld(Res::IDC_SNAP_MAXBILDANZ, 100000, serie);
    // Time base and cache buttons share the parent "serie". Without a group of their own Qt would
    // make all six exclude each other, and choosing a cache would clear the time base.
    m_pZeitbasis = new QButtonGroup(this);
    auto* ms = Radio(u"Millisekunden"_s, Res::IDC_SNAP_MS, m_pZeitbasis, 0, serie);
    auto* sek = Radio(u"Sekunden"_s, Res::IDC_SNAP_SEKUNDEN, m_pZeitbasis, 1, serie);
    auto* min = Radio(u"Minuten"_s, Res::IDC_SNAP_MINUTEN, m_pZeitbasis, 2, serie);
    m_pCache = new QButtonGroup(this);
    auto* ohne = Radio(u"Ohne"_s, Res::IDC_SNAP_CACHE_OHNE, m_pCache, 0, serie);
    auto* speicher = Radio(u"Im Hauptspeicher, schnell aber Bildanzahl ist begrenzt"_s,
        Res::IDC_SNAP_CACHE_SPEICHER, m_pCache, 1, serie);
    auto* platte = Radio(u"Auf Festplatte"_s, Res::IDC_SNAP_CACHE_PLATTE, m_pCache, 2, serie);
    m_pAkustisch = new QCheckBox(u"Nach jedem geschriebenen Bild ein akustisches Signal ausgeben"_s, serie);
    m_pAkustisch->setObjectName(Ctl(Res::IDC_SNAP_AKUSTISCH));
    m_pOptisch = new QCheckBox(u"Nach jedem geschriebenen Bild ein optisches Signal ausgeben"_s, serie);
    m_pOptisch->setObjectName(Ctl(Res::IDC_SNAP_OPTISCH));
    auto* hinweis = Farbtext(u"Wenn das Verzeichnis nicht vorhanden ist, so wird es neu angelegt."_s,
        Res::IDC_SNAP_HINWEIS, QColor(0, 0, 128), serie);
    auto* achtung
        = new QLabel(u"ACHTUNG:\nWenn der Mauszeiger in die linke obere Bildschirmecke geschoben wird, "
                     u"so wird die Bildserie beendet !"_s,
            serie);
    achtung->setObjectName(Ctl(Res::IDC_SNAP_ACHTUNG));
    achtung->setWordWrap(true);

    auto* zeitbasis = new QHBoxLayout;
    zeitbasis->addWidget(ms);
    zeitbasis->addWidget(sek);
    zeitbasis->addWidget(min);
    zeitbasis->addStretch(1);
    auto* cacheLayout = new QVBoxLayout;
    cacheLayout->addWidget(ohne);
    cacheLayout->addWidget(speicher);
    cacheLayout->addWidget(platte);
    auto* serieLayout = new QGridLayout(serie);
    serieLayout->addWidget(new QLabel(u"Verzeichnis"_s, serie), 0, 0);
    serieLayout->addWidget(m_pVerzeichnis, 0, 1, 1, 2);
    serieLayout->addWidget(m_pDurchsuchen, 0, 3);
    serieLayout->addWidget(hinweis, 1, 1, 1, 3);
    serieLayout->addWidget(new QLabel(u"Intervall"_s, serie), 2, 0);
    serieLayout->addWidget(m_pIntervall, 2, 1);
    serieLayout->addLayout(zeitbasis, 2, 2, 1, 2);
    serieLayout->addWidget(new QLabel(u"Maximale Bildanzahl"_s, serie), 3, 0);
    serieLayout->addWidget(m_pMaxBildanz, 3, 1);
    serieLayout->addWidget(new QLabel(u"Zwischenspeicher"_s, serie), 4, 0, Qt::AlignTop);
    serieLayout->addLayout(cacheLayout, 4, 1, 1, 3);
    serieLayout->addWidget(m_pAkustisch, 5, 0, 1, 4);
    serieLayout->addWidget(m_pOptisch, 6, 0, 1, 4);
    serieLayout->addWidget(achtung, 7, 0, 1, 4);
    // The fields that UpdateControls enables only for a series. A new series control has to be
    // added here too, or it stays enabled for a single picture.
    m_serienFelder = { m_pVerzeichnis, m_pDurchsuchen, m_pIntervall, m_pMaxBildanz, ms, sek, min, ohne,
        speicher, platte, m_pAkustisch, m_pOptisch };

    // File type and quality
    auto* typ = new QWidget(this);
    m_pDateityp = new QButtonGroup(this);
    auto* bmp = Radio(u"Bitmap (*.BMP)"_s, Res::IDC_SNAP_BMP, m_pDateityp, 0, typ);
    auto* jpg = Radio(u"JPG-Datei (*.JPG)"_s, Res::IDC_SNAP_JPG, m_pDateityp, 1, typ);
    m_pQualitaet = new CMyQualityButton(typ);
    m_pQualitaet->setObjectName(Ctl(Res::IDC_SNAP_QUALITAET));
    auto* typLayout = new QHBoxLayout(typ);
    typLayout->setContentsMargins(0, 0, 0, 0);
    typLayout->addWidget(new QLabel(u"Dateityp:"_s, typ));
    typLayout->addWidget(bmp);
    typLayout->addWidget(jpg);
    typLayout->addStretch(1);
    typLayout->addWidget(m_pQualitaet);

    // Statistics, progress, buttons
    m_pStatistik = Farbtext(QString(), Res::IDC_SNAP_STATISTIK, QColor(0, 128, 0), this);
    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(Ctl(Res::IDC_SNAP_FORTSCHRITT));
    m_pFortschritt->setTextVisible(false);
    m_pFortschrittText = new QLabel(this);
    m_pFortschrittText->setObjectName(Ctl(Res::IDC_SNAP_FORTSCHRITT_TEXT));
    m_pStart = new QPushButton(u"Start"_s, this);
    m_pStart->setObjectName(Ctl(CRueckmeldung::IDOK));
    m_pStart->setDefault(true);
    auto* abbrechen = new QPushButton(u"Abbrechen"_s, this);
    abbrechen->setObjectName(Ctl(CRueckmeldung::IDCANCEL));

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pFortschritt, 1);
    knoepfe->addWidget(m_pFortschrittText);
    knoepfe->addWidget(m_pStart);
    knoepfe->addWidget(abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ziel);
    layout->addWidget(serie);
    layout->addWidget(typ);
    layout->addWidget(m_pStatistik);
    layout->addLayout(knoepfe);

    // Does not fire while FillWindowList rebuilds the list, because that method blocks the box's
    // signals and makes these two calls itself.
    connect(m_pFenster, &QComboBox::currentIndexChanged, this, [this] {
        ModusZeigen();
        UpdateControls();
    });
    connect(m_pAktualisieren, &QPushButton::clicked, this, &CDlgSchnappschuss::FillWindowList);
    connect(m_pOptionen, &QPushButton::clicked, this, &CDlgSchnappschuss::Optionen);
    connect(m_pDurchsuchen, &QPushButton::clicked, this, [this] {
        const QString titel = StringTable::format(Res::IDS_SNAP_VERZEICHNIS_WAEHLEN);
        QString ordner = m_pVerzeichnis->text();
        // A supplied folder choice replaces the real dialog; an empty answer from it means
        // cancelled and keeps the text.
        if (m_dienste.ordnerWahl) {
            ordner = m_dienste.ordnerWahl(this, titel, ordner);
            if (!ordner.isEmpty())
                m_pVerzeichnis->setText(ordner);
        } else if (FileDialogs::BrowseForFolder(titel, ordner, this)) {
            m_pVerzeichnis->setText(ordner);
        }
    });
    connect(m_pStart, &QPushButton::clicked, this, [this] { StartCapture(); });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the caller's environment and puts our progress display in front of the caller's own
// callback, which is still called afterwards. The lambda holds this, so the series must not
// outlive the dialog.
CSchnappschussSerie::Umgebung CDlgSchnappschuss::SerienUmgebung()
{
    // The write-out's progress: the bar and "%d von %d" (the widgets exist when it runs).
    CSchnappschussSerie::Umgebung umgebung = m_dienste.serie;
    umgebung.fortschritt = [this, weiter = m_dienste.serie.fortschritt](int nPos, int nAnzahl) {
        m_pFortschritt->setRange(0, nAnzahl);
        m_pFortschritt->setValue(nPos);
        m_pFortschrittText->setText(StringTable::format(Res::IDS_D_VON_D, { nPos, nAnzahl }));
        if (weiter)
            weiter(nPos, nAnzahl);
    };
    return umgebung;
}

CDlgSchnappschuss::~CDlgSchnappschuss()
{
    Aufraeumen();
}

// Can run several times for one closing: QDialog::closeEvent calls reject on a visible dialog, and
// DoModal and the destructor call it again. Each step must therefore be harmless when there is
// nothing left to undo.
void CDlgSchnappschuss::Aufraeumen()
{
    // The finder goes first: it lets go of the grabbed pointer and clears m_bSuche, so a late
    // signal of the grab can no longer start a capture.
    FinderEnde();
    if (m_pBereichFenster)
        m_pBereichFenster->close();
    // Closing ends a capture that still runs: no more frames, the windows back, the cache
    // file and the frames held back gone.
    m_timer.stop();
    m_timer.setSingleShot(true);
    m_serie.Freigeben();
    // m_bVersteckt covers a finder drag, during which m_bLaeuft is still false. m_bLaeuft covers
    // the time after StartCapture in which the main window is minimised but nothing has been
    // hidden yet.
    if (m_bVersteckt || m_bLaeuft)
        Wiederherstellen();
    // This also cancels a SnapFertig still waiting in the event queue: it finds the flag cleared
    // and writes nothing out.
    m_bLaeuft = false;
}

void CDlgSchnappschuss::closeEvent(QCloseEvent* event)
{
    Aufraeumen();
    QDialog::closeEvent(event);
}

void CDlgSchnappschuss::reject()
{
    // Must come before QDialog::reject. Wiederherstellen shows hidden windows again, this dialog
    // among them; in the other order it would reappear after being closed.
    Aufraeumen();
    QDialog::reject();
}

// Uses its own event loop instead of QDialog::exec, because Verstecken hides this dialog during a
// capture and exec returns as soon as its dialog is hidden. This loop ends only with finished,
// which a plain hide does not emit.
int CDlgSchnappschuss::DoModal()
{
    InitDialog();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop schleife;
    connect(this, &QDialog::finished, &schleife, &QEventLoop::quit);
    show();
    schleife.exec();
    Aufraeumen();
    return result();
}

// Fills the controls from the profile, or from the keys' defaults when there is none. Numbers are
// clamped to the ranges StartCapture accepts, so a stored delay of 5 shows as 10 and 99999 as
// 10000. An unknown cache or time base falls back to button 0, and any file type other than 0
// means JPG.
void CDlgSchnappschuss::LeseEinstellungen()
{
    PrivateProfile* pIni = CIniFile::ProgramProfile();
    auto lies
        = [pIni](const SK::IntKey& key) { return pIni ? CIniFile::GetInt(*pIni, key) : key.defaultValue; };
    m_pMitCursor->setChecked(lies(SK::Snap::MitCursor) != 0);
    m_pVerzTime->setText(QString::number(std::clamp(lies(SK::Snap::VerzTime), 10, 10000)));
    const int nSerie = lies(SK::Snap::Bildserie);
    (nSerie == 1 ? m_pBildserie : m_pEinzelbild)->setChecked(true);
    m_pVerzeichnis->setText(pIni ? CIniFile::GetString(*pIni, SK::Snap::Verzeichnis) : QString());
    m_pIntervall->setText(QString::number(std::clamp(lies(SK::Snap::Intervall), 1, 9999)));
    m_pMaxBildanz->setText(QString::number(std::clamp(lies(SK::Snap::MaxBildanz), 1, 100000)));
    const int nTyp = lies(SK::Snap::Dateityp);
    m_pDateityp->button(nTyp == 0 ? 0 : 1)->setChecked(true);
    const int nCache = lies(SK::Snap::Cache);
    m_pCache->button(nCache >= 0 && nCache <= 2 ? nCache : 0)->setChecked(true);
    const int nBasis = lies(SK::Snap::Zeitbasis);
    m_pZeitbasis->button(nBasis >= 0 && nBasis <= 2 ? nBasis : 0)->setChecked(true);
}

// Stores the fields as they stand. For a single picture StartCapture has not checked interval and
// picture count, so an empty interval is written as 0; LeseEinstellungen raises it to 1 at the
// next reading.
void CDlgSchnappschuss::SchreibeEinstellungen()
{
    PrivateProfile* pIni = CIniFile::ProgramProfile();
    if (!pIni)
        return;
    CIniFile::WriteInt(*pIni, SK::Snap::MitCursor, m_pMitCursor->isChecked() ? 1 : 0);
    CIniFile::WriteInt(*pIni, SK::Snap::VerzTime, m_pVerzTime->text().toInt());
    CIniFile::WriteInt(*pIni, SK::Snap::Bildserie, m_pBildserie->isChecked() ? 1 : 0);
    CIniFile::WriteString(*pIni, SK::Snap::Verzeichnis, m_pVerzeichnis->text());
    CIniFile::WriteInt(*pIni, SK::Snap::Intervall, m_pIntervall->text().toInt());
    CIniFile::WriteInt(*pIni, SK::Snap::MaxBildanz, m_pMaxBildanz->text().toInt());
    CIniFile::WriteInt(*pIni, SK::Snap::Dateityp, m_pDateityp->checkedId());
    CIniFile::WriteInt(*pIni, SK::Snap::Cache, m_pCache->checkedId());
    CIniFile::WriteInt(*pIni, SK::Snap::Zeitbasis, m_pZeitbasis->checkedId());
}

// The settings come first because FillWindowList ends in UpdateControls, which looks at the choice
// between single picture and series.
void CDlgSchnappschuss::InitDialog()
{
    LeseEinstellungen();
    m_pQualitaet->InitProfileKey(SK::Write::BitmapQuality);
    m_pStatistik->clear();
    m_pFortschritt->reset();
    m_pFortschrittText->clear();
    FillWindowList();
    ModusZeigen();
    UpdateControls();
}

// Reads back what FillWindowList stored with the line: the kind under UserRole, the window id one
// role above. An index out of range, such as -1 for an empty box, gives a default entry.
CDlgSchnappschuss::Eintrag CDlgSchnappschuss::EintragAn(int nIndex) const
{
    Eintrag e;
    if (nIndex < 0 || nIndex >= m_pFenster->count())
        return e;
    e.nArt = m_pFenster->itemData(nIndex, Qt::UserRole).toInt();
    e.id = m_pFenster->itemData(nIndex, Qt::UserRole + 1).toULongLong();
    return e;
}

// Picks a control inside the selected window. The old choice is dropped first, so cancelling
// leaves the whole window as target, unless StartControl has set a control in the meantime. A
// window that no longer exists opens nothing.
void CDlgSchnappschuss::Optionen()
{
    m_nControl = 0;
    const Eintrag eintrag = EintragAn(m_pFenster->currentIndex());
    if (eintrag.nArt != ART_FENSTER || !X11Fenster::existiert(eintrag.id))
        return;
    CDlgSchnappschussOptionen dlg(this, eintrag.id);
    // "Start" there: that control is the target, and the capture begins at once.
    connect(&dlg, &CDlgSchnappschussOptionen::StartControl, this, [this](quint64 control) {
        m_nControl = control;
        StartCapture();
    });
    m_pOptionenDlg = &dlg;
    if (dlg.DoModal() == QDialog::Accepted)
        m_nControl = dlg.Control();
    m_pOptionenDlg = nullptr;
}

// Rebuilds the box: three fixed entries, then the visible, titled windows of other programs in
// order of title. It forgets a chosen control and selects the whole screen.
void CDlgSchnappschuss::FillWindowList()
{
    m_nControl = 0;
    // Clearing and adding would otherwise fire currentIndexChanged on a half-built list. The block
    // lasts to the end of the method, so the two updates there are called by hand.
    const QSignalBlocker sperre(m_pFenster);
    m_pFenster->clear();
    auto neu = [this](const QString& text, int nArt, quint64 id) {
        m_pFenster->addItem(text);
        const int i = m_pFenster->count() - 1;
        m_pFenster->setItemData(i, nArt, Qt::UserRole);
        m_pFenster->setItemData(i, QVariant::fromValue<qulonglong>(id), Qt::UserRole + 1);
    };
    neu(StringTable::format(Res::IDS_SNAP_GESAMTER_BILDSCHIRM), ART_BILDSCHIRM, 0);
    neu(StringTable::format(Res::IDS_SNAP_BEREICH), ART_BEREICH, 0);
    neu(StringTable::format(Res::IDS_SNAP_SUCHWERKZEUG), ART_SUCHWERKZEUG, 0);

    // Our own windows never: by process and by the ids Qt gave them.
    QSet<quint64> eigene;
    // winId creates the native window if there is none yet, so only windows that already have a
    // handle are asked.
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle())
            eigene.insert(quint64(w->winId()));
    const qint64 nPid = QCoreApplication::applicationPid();
    struct Zeile
    {
        QString schluessel;
        QString titel;
        quint64 id;
    };
    QList<Zeile> zeilen;
    for (const X11Fenster::FensterInfo& f : X11Fenster::fensterListe()) {
        if (!f.sichtbar || f.minimiert || f.titel.isEmpty() || f.pid == nPid || eigene.contains(f.id))
            continue;
        // The id after the title gives windows of equal title a fixed order, which std::sort alone
        // does not promise. The line feed sorts before printable characters, so "Editor" comes
        // ahead of "Editor 2".
        zeilen.append({ f.titel + u'\n' + QString::number(f.id), f.titel, f.id });
    }
    std::sort(zeilen.begin(), zeilen.end(), [](const Zeile& a, const Zeile& b) {
        return QString::compare(a.schluessel, b.schluessel, Qt::CaseInsensitive) < 0;
    });
    for (const Zeile& z : zeilen)
        neu(z.titel, ART_FENSTER, z.id);
    m_pFenster->setCurrentIndex(0);
    ModusZeigen();
    UpdateControls();
}

// Shows what the selected entry will capture. Without X11 that hint takes precedence over every
// mode, as StartCapture refuses to run then.
void CDlgSchnappschuss::ModusZeigen()
{
    int nText = Res::IDS_SNAP_MODUS_FENSTER;
    switch (EintragAn(m_pFenster->currentIndex()).nArt) {
    case ART_BEREICH:
        nText = Res::IDS_SNAP_MODUS_BEREICH;
        break;
    case ART_BILDSCHIRM:
        nText = Res::IDS_SNAP_MODUS_BILDSCHIRM;
        break;
    case ART_SUCHWERKZEUG:
        nText = Res::IDS_SNAP_MODUS_SUCHWERKZEUG;
        break;
    default:
        break;
    }
    if (!X11Fenster::verfuegbar())
        m_pModus->setText(StringTable::format(Res::IDS_SNAP_KEIN_X11));
    else
        m_pModus->setText(StringTable::format(nText));
}

// Start stays disabled for the finder entry, since letting go of the finder is what starts that
// capture. Must be called after each change of m_bLaeuft that should be seen in the buttons.
void CDlgSchnappschuss::UpdateControls()
{
    const bool bSuchwerkzeug = EintragAn(m_pFenster->currentIndex()).nArt == ART_SUCHWERKZEUG;
    m_pSuchwerkzeug->setVisible(bSuchwerkzeug);
    m_pStart->setEnabled(!bSuchwerkzeug && !m_bLaeuft);
    m_pOptionen->setEnabled(EintragAn(m_pFenster->currentIndex()).nArt == ART_FENSTER && !m_bLaeuft);
    const bool bSerie = m_pBildserie->isChecked();
    for (QWidget* w : std::as_const(m_serienFelder))
        w->setEnabled(bSerie);
}

// Accepts whole numbers from nMin to nMax, both included. Otherwise it names the limits and
// selects the field for retyping. nWert is overwritten in either case and is 0 for text that is no
// number, so it counts only after true.
bool CDlgSchnappschuss::Pruefen(QLineEdit* pFeld, int nMin, int nMax, int& nWert)
{
    bool ok = false;
    nWert = pFeld->text().trimmed().toInt(&ok);
    if (ok && nWert >= nMin && nWert <= nMax)
        return true;
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN, { nMin, nMax });
    pFeld->setFocus();
    pFeld->selectAll();
    return false;
}

// Milliseconds from an arbitrary start: the fallback clock begins at its first use and is shared
// by all instances. Only differences between two calls mean anything.
qint64 CDlgSchnappschuss::Jetzt() const
{
    if (m_dienste.uhr)
        return m_dienste.uhr();
    static QElapsedTimer uhr;
    if (!uhr.isValid())
        uhr.start();
    return uhr.elapsed();
}

// Returns false only when the user cancels, which stops the start. Yes deletes the files found,
// any other answer keeps them, and a folder without series files raises no question.
bool CDlgSchnappschuss::DeleteOldFiles(const QString& strVerzeichnis)
{
    // Only the series' own files: the folder may be the user's pictures folder.
    const QStringList dateien = CSchnappschussSerie::SerienDateien(strVerzeichnis);
    if (dateien.isEmpty())
        return true;
    const int antwort = ProgMessageBox(CRueckmeldung::ART_JA_NEIN_ABBRECHEN | CRueckmeldung::ART_VORGABE_NEIN,
        Res::IDS_ALTE_DATEIEN, { int(dateien.size()) });
    activateWindow();
    if (antwort == CRueckmeldung::IDCANCEL)
        return false;
    if (antwort == CRueckmeldung::IDYES)
        for (const QString& datei : dateien) {
            QFile f(datei);
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
            f.remove();
        }
    return true;
}

// Returns true once the timer is armed; the pictures are taken later in OnTimer. All refusals come
// before m_bLaeuft is set and the main window is minimised, so a false return leaves no window
// changed by this method. FinderLosgelassen relies on the result to know whether it must bring the
// windows back itself.
bool CDlgSchnappschuss::StartCapture()
{
    if (m_bLaeuft)
        return false;
    int nVerzTime = 0;
    int nIntervall = 0;
    int nMaxBildanz = 0;
    const bool bSerie = m_pBildserie->isChecked();
    if (!Pruefen(m_pVerzTime, 10, 10000, nVerzTime))
        return false;
    // Interval and count are checked only for a series; their fields are disabled for a single
    // picture, and the user could not correct them.
    if (bSerie
        && (!Pruefen(m_pIntervall, 1, 9999, nIntervall) || !Pruefen(m_pMaxBildanz, 1, 100000, nMaxBildanz)))
        return false;
    Rueckmeldung().FehlerListeLeeren();
    m_pFortschritt->reset();
    m_pFortschrittText->clear();
    m_pStatistik->clear();
    SchreibeEinstellungen();
    // Lets go of what the previous series still holds before a new run begins.
    m_serie.Freigeben();
    const int nIndex = m_pFenster->currentIndex();
    if (nIndex < 0)
        return false;
    if (!X11Fenster::verfuegbar()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_SNAP_KEIN_X11);
        return false;
    }

    const Eintrag eintrag = EintragAn(nIndex);
    // The finder entry by itself names no target; it gets through only when a release has put one
    // into m_nControl.
    if (!m_nControl && eintrag.nArt == ART_SUCHWERKZEUG)
        return false;
    // A chosen control stays the target of every start, whatever entry is selected.
    const quint64 nZiel = m_nControl ? m_nControl : eintrag.nArt == ART_FENSTER ? eintrag.id : 0;
    std::optional<QRect> rectZiel;
    if (nZiel) {
        // A window that vanished since it was chosen is no target: nothing is captured.
        rectZiel = X11Fenster::rahmenRechteck(nZiel);
        if (!rectZiel) {
            if (nZiel == m_nControl)
                m_nControl = 0;
            ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_SNAP_FENSTER_WEG);
            return false;
        }
    }

    QString strVerzeichnis = m_pVerzeichnis->text().trimmed();
    if (bSerie) {
        if (strVerzeichnis.isEmpty()) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_SNAP_KEIN_VERZEICHNIS);
            m_pVerzeichnis->setFocus();
            return false;
        }
        // "/home/bilder//" becomes "/home/bilder", while a lone "/" stays as it is because of the
        // size check.
        while (strVerzeichnis.size() > 1 && (strVerzeichnis.endsWith(u'/') || strVerzeichnis.endsWith(u'\\')))
            strVerzeichnis.chop(1);
        const QFileInfo info(strVerzeichnis);
        // mkpath also succeeds for a folder that already exists, so only an existing non-folder
        // needs its own test.
        if ((info.exists() && !info.isDir()) || !QDir().mkpath(strVerzeichnis)) {
            ProgMessageBox(
                CRueckmeldung::ART_FEHLER, Res::IDS_VERZEICHNIS_NICHT_ANLEGBAR, { strVerzeichnis });
            m_pVerzeichnis->setFocus();
            return false;
        }
        if (!DeleteOldFiles(strVerzeichnis))
            return false;
    }

    // An area is drawn on the frozen screen once our windows are out of the way.
    m_bBereich = !m_nControl && eintrag.nArt == ART_BEREICH;
    m_eingefroren = QImage();
    m_nVerzTime = nVerzTime;
    QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect bildschirm = pScreen ? pScreen->geometry() : QRect();
    m_nZiel = nZiel;
    // The window's rectangle, or the primary screen when there is no window. CaptureWindow falls
    // back on it if the window vanishes during the run.
    m_rectStart = rectZiel.value_or(bildschirm);
    m_nNochZuNehmen = bSerie ? nMaxBildanz : 1;
    m_nZaehler = 1;
    m_nQualitaet = CIniFile::GetProgramInt(SK::Write::BitmapQuality);
    m_nDateityp = m_pDateityp->checkedId();
    m_bFehler = false;
    m_bSerie = bSerie;
    m_nIntervallMs = 0;
    if (bSerie) {
        static constexpr int kFaktor[] = { 1, 1000, 60000 };
        // 5 with "Minuten" gives 5 * 60000 = 300000 ms. The largest case, 9999 minutes, is
        // 599940000 and still fits an int. The clamp catches checkedId's -1 when no button is
        // checked.
        m_nIntervallMs = nIntervall * kFaktor[std::clamp(m_pZeitbasis->checkedId(), 0, 2)];
        if (!m_serie.Start(strVerzeichnis, m_nDateityp, m_pCache->checkedId(), m_nQualitaet))
            return false;
    }

    // From here on the run has to end through SnapFertig, an empty area selection or Aufraeumen;
    // these are the places that clear the flag.
    m_bLaeuft = true;
    m_bErsterTick = true;
    m_bVollbildAus = false;
    m_pStart->setEnabled(false);
    if (QWidget* pRahmen = m_dienste.rahmen) {
        // Kept because CaptureWindow writes the frame number into the title during a series;
        // Wiederherstellen puts it back.
        m_strTitel = pRahmen->windowTitle();
        pRahmen->showMinimized();
    }
    m_nGewartet = 0;
    // The finder's release starts at once: its drag has put our windows out of the way.
    m_timer.start(m_nControl && eintrag.nArt == ART_SUCHWERKZEUG ? 1 : nVerzTime);
    return true;
}

// Hides our visible top-level windows and remembers them for Wiederherstellen. The bars of the
// flash and the finder frame are left out, since their own objects show and hide them.
void CDlgSchnappschuss::Verstecken()
{
    m_versteckt.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !m_blitz.Balken().contains(w) && !m_finderRahmen.Balken().contains(w)) {
            m_versteckt.append(w);
            w->hide();
        }
    m_bVersteckt = true;
}

// Undoes both the minimising and Verstecken. The list holds QPointers because a window may be
// deleted while it is hidden. The dialog is raised only if it is visible, so one that has been
// closed does not push itself forward.
void CDlgSchnappschuss::Wiederherstellen()
{
    if (QWidget* pRahmen = m_dienste.rahmen) {
        if (!m_strTitel.isEmpty())
            pRahmen->setWindowTitle(m_strTitel);
        pRahmen->setWindowState(pRahmen->windowState() & ~Qt::WindowMinimized);
        pRahmen->show();
    }
    for (const QPointer<QWidget>& w : std::as_const(m_versteckt))
        if (w)
            w->show();
    m_versteckt.clear();
    m_bVersteckt = false;
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// One tick of the run. In order it waits until our windows are gone, lets the user draw an area if
// one is wanted, does the first-tick work once, and then takes a picture. Each waiting stage arms
// the timer again and returns.
void CDlgSchnappschuss::OnTimer()
{
    if (!m_bLaeuft)
        return;
    // Wait for the main window to be minimised; without a window manager it never is, so our
    // windows are hidden instead and the others get a moment to paint what they covered.
    if (m_bErsterTick && !m_bVersteckt) {
        QWidget* pRahmen = m_dienste.rahmen;
        const bool bMinimiert
            = !pRahmen || !pRahmen->isVisible() || X11Fenster::istMinimiert(quint64(pRahmen->winId()));
        // The dialog itself must be gone too, not just the main window. If it stays visible the
        // wait runs its full length and Verstecken takes it away; m_bVersteckt then skips this
        // block on the next tick.
        if (!bMinimiert || isVisible()) {
            if (m_nGewartet >= kVersteckenNach) {
                Verstecken();
                m_timer.start(kNachVerstecken);
                return;
            }
            m_nGewartet += kTimerMinimiert;
            m_timer.start(kTimerMinimiert);
            return;
        }
    }
    if (m_bBereich) {
        // Cleared before the selection opens, so that the tick after it goes on to capture.
        // m_bErsterTick is still set, and the series clock therefore starts after the drawing, not
        // before it.
        m_bBereich = false;
        m_timer.stop();
        SelectArea();
        return;
    }
    if (m_bErsterTick) {
        m_bErsterTick = false;
        if (m_dienste.istVollbild && m_dienste.istVollbild()) {
            // Noted so that Beenden switches full screen back on only if it was this run that
            // turned it off.
            m_bVollbildAus = true;
            if (m_dienste.setzeVollbild)
                m_dienste.setzeVollbild(false);
        }
        if (m_bSerie) {
            m_nStartTick = Jetzt();
            // The series timer is started before the first grab, and the code then falls through,
            // so the first picture is taken at once and not one interval later.
            m_timer.setSingleShot(false);
            m_timer.start(m_nIntervallMs);
        }
    }
    if (!m_bSerie) {
        m_timer.stop();
        CaptureWindow();
        Beenden();
        return;
    }
    // Counted down before the grab: with a maximum of 3 the ticks see 2, 1 and 0, and the third
    // still takes its picture before the series ends.
    --m_nNochZuNehmen;
    const QPoint zeiger = QCursor::pos();
    // The pointer in the top left corner makes this picture the last one; it is still taken.
    if (zeiger.x() < 5 && zeiger.y() < 5)
        m_nNochZuNehmen = 0;
    if (m_nNochZuNehmen <= 0)
        m_timer.stop();
    // A frame that could not be grabbed or stored ends the series at once. What was kept before it
    // still goes through SnapFertig.
    if (!CaptureWindow()) {
        m_timer.stop();
        m_nNochZuNehmen = 0;
    }
    if (m_nNochZuNehmen > 0)
        return;
    m_nEndTick = Jetzt();
    Beenden();
}

// Opens the selection window and returns; the run goes on in its Fertig signal. The timer stands
// still meanwhile, so nothing is captured while the user draws.
void CDlgSchnappschuss::SelectArea()
{
    auto* fenster = new CWndSchnappschuss;
    m_pBereichFenster = fenster;
    connect(fenster, &CWndSchnappschuss::Fertig, this, [this, fenster](const QRect& rect) {
        m_pBereichFenster = nullptr;
        // The dialog was closed during the selection and Aufraeumen has already put everything
        // back.
        if (!m_bLaeuft)
            return;
        if (rect.isEmpty()) {
            // Nothing drawn: the windows back, nothing captured.
            Wiederherstellen();
            m_bLaeuft = false;
            UpdateControls();
            emit Fertig();
            return;
        }
        m_nZiel = 0;
        m_rectStart = rect;
        if (!m_bSerie) {
            // A single picture shows the screen as it was when the selection began.
            m_eingefroren = fenster->Eingefroren().copy(rect.translated(-fenster->geometry().topLeft()));
            m_timer.start(1);
        } else {
            // A series grabs the live screen, so the delay is applied once more after the drawing,
            // but for 3 seconds at most: 500 stays 500, 10000 becomes 3000.
            m_timer.start(qMin(m_nVerzTime, 3000));
        }
    });
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    fenster->setFocus();
}

// Grabs one picture and passes it on: a series frame to m_serie, a single picture to the
// fromHBITMAP callback. It grabs the screen at the target's rectangle, not the window itself, so
// anything lying over the target is in the picture; that is why our own windows have to go first.
// The rectangle is read anew for each frame, so a window that moves is followed.
bool CDlgSchnappschuss::CaptureWindow()
{
    QRect rect = m_rectStart;
    if (m_nZiel) {
        // A window that vanished is replaced by its rectangle of the screen.
        if (const std::optional<QRect> r = X11Fenster::rahmenRechteck(m_nZiel))
            rect = *r;
    }
    QScreen* pScreen = QGuiApplication::primaryScreen();
    QImage bild;
    // Noted before the exchange below empties the frozen image; the pointer test further down
    // still needs to know.
    const bool bEingefroren = !m_eingefroren.isNull();
    if (bEingefroren)
        bild = std::exchange(m_eingefroren, QImage());
    else if (pScreen && rect.isValid())
        bild = pScreen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
                   .toImage()
                   .convertToFormat(QImage::Format_RGB32);
    if (bild.isNull()) {
        m_bFehler = true;
        return false;
    }
    // A drawn area's single picture never gets the pointer, as the mode text says.
    if (m_pMitCursor->isChecked() && !bEingefroren)
        if (const std::optional<X11Fenster::Zeiger> z = X11Fenster::zeiger()) {
            QPainter maler(&bild);
            // Moves the pointer from screen to picture coordinates: position (500, 400), hotspot
            // (3, 2) and a rectangle at (100, 100) put the image at (397, 298). The painter clips
            // whatever falls outside.
            maler.drawImage(z->position - z->hotspot - rect.topLeft(), z->bild);
        }
    if (m_bSerie) {
        const bool ok = m_serie.StoreFrame(bild);
        if (ok && m_pAkustisch->isChecked())
            QApplication::beep();
        if (ok && m_pOptisch->isChecked()) {
            // Only after the frame is stored, so the bars are not part of the picture they
            // announce.
            Blitzen(rect);
            if (m_dienste.rahmen)
                QApplication::alert(m_dienste.rahmen);
        }
        if (m_dienste.rahmen)
            m_dienste.rahmen->setWindowTitle(StringTable::format(Res::IDS_FILM_BILD, { m_nZaehler }));
        ++m_nZaehler;
        return ok;
    }
    // Without a receiver the single picture is dropped.
    if (!m_dienste.fromHBITMAP)
        return false;
    const QString strExt = m_nDateityp == CSchnappschussSerie::TYP_BMP ? u"bmp"_s : u"jpg"_s;
    return m_dienste.fromHBITMAP(bild, StringTable::format(Res::IDS_SNAP_HERKUNFT), m_nQualitaet, strExt)
        != nullptr;
}

// Does not block the series: the bars are taken down by a timer. With this as its context the call
// is dropped if the dialog is destroyed first.
void CDlgSchnappschuss::Blitzen(const QRect& rect)
{
    m_blitz.Zeigen(rect);
    QTimer::singleShot(kBlitzDauer, this, [this] { m_blitz.Verbergen(); });
}

// Puts screen and windows back after the last picture. The write-out is queued, so it begins only
// after control has returned to the event loop. m_bLaeuft stays true until then and keeps a new
// start from releasing frames not yet written.
void CDlgSchnappschuss::Beenden()
{
    if (m_bVollbildAus && m_dienste.setzeVollbild)
        m_dienste.setzeVollbild(true);
    m_bVollbildAus = false;
    m_timer.setSingleShot(true);
    ShowStatistik();
    Wiederherstellen();
    QMetaObject::invokeMethod(this, &CDlgSchnappschuss::SnapFertig, Qt::QueuedConnection);
}

// Last step of a run. Frames held in memory or in the cache file are written out now; without a
// cache nothing is left to do here.
void CDlgSchnappschuss::SnapFertig()
{
    if (!m_bLaeuft)
        return; // closed meanwhile: nothing is written out
    if (m_bSerie) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_serie.Cache() == CSchnappschussSerie::CACHE_SPEICHER)
            m_serie.WriteMemoryFrames();
        else if (m_serie.Cache() == CSchnappschussSerie::CACHE_PLATTE)
            m_serie.ReadCacheFile();
        QApplication::restoreOverrideCursor();
        // A second time, because the number of written files may have changed since Beenden showed
        // the figures.
        ShowStatistik();
        if (m_serie.SpeicherFehler() || m_bFehler)
            ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_SNAP_SPEICHER_ZU_KLEIN);
    }
    // Shows the errors gathered since StartCapture emptied the list. m_bLaeuft is cleared only
    // afterwards, so no new run can begin while a message is open.
    Rueckmeldung().ZeigeFehlerListe(StringTable::format(Res::IDS_SNAP_FEHLER_TITEL));
    m_bLaeuft = false;
    UpdateControls();
    emit Fertig();
}

// Shows the number of pictures and the mean time between them. Before the write-out there may be
// no files yet, so the cached frames are counted instead.
void CDlgSchnappschuss::ShowStatistik()
{
    if (!m_bSerie) {
        m_pStatistik->clear();
        return;
    }
    const int nDateien = m_serie.Dateien() > 0
        ? m_serie.Dateien()
        : (m_serie.Cache() == CSchnappschussSerie::CACHE_OHNE
                ? 0
                : int(m_serie.CacheDatensaetze() + m_serie.MemoryFrames()));
    // n pictures have n - 1 gaps: 5 pictures over 4000 ms give 1000 ms. With fewer than two there
    // is no gap, and the test also avoids a division by zero.
    const qint64 nMittel = nDateien < 2 ? 0 : (m_nEndTick - m_nStartTick) / (nDateien - 1);
    m_pStatistik->setText(StringTable::format(Res::IDS_SNAP_STATISTIK, { nDateien, int(nMittel) }));
}

// Begins the drag: clears our windows away and grabs the pointer. From then on the grab's signals
// drive the finder until a release, Escape or Aufraeumen ends it.
void CDlgSchnappschuss::FinderStart()
{
    if (m_bSuche || m_bLaeuft || EintragAn(m_pFenster->currentIndex()).nArt != ART_SUCHWERKZEUG)
        return;
    if (!m_dienste.griff && !X11Fenster::verfuegbar()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_SNAP_KEIN_X11);
        return;
    }
    // Created at the first drag and kept for later ones, so the signals are connected only once.
    if (!m_pGriff) {
        m_pGriff = m_dienste.griff ? m_dienste.griff() : std::make_unique<X11Griff>();
        connect(m_pGriff.get(), &X11Griff::Bewegt, this, &CDlgSchnappschuss::FinderBewegt);
        connect(m_pGriff.get(), &X11Griff::Losgelassen, this, &CDlgSchnappschuss::FinderLosgelassen);
        connect(m_pGriff.get(), &X11Griff::Taste, this, &CDlgSchnappschuss::FinderTaste);
    }
    m_nMarkiert = 0;
    m_rectMarkiert = QRect();
    // The main window goes out of the way, and with it our other windows (as without a window
    // manager nothing is minimised), so the user sees what lies below.
    if (QWidget* pRahmen = m_dienste.rahmen) {
        m_strTitel = pRahmen->windowTitle();
        pRahmen->showMinimized();
    }
    QWindow* pFenster = window()->windowHandle();
    Verstecken();
    if (!m_pGriff->Fangen(pFenster, CWndSuchwerkzeug::Zeiger(), CWndSuchwerkzeug::ZeigerHotspot())) {
        // Another program holds pointer or keyboard: no drag.
        Wiederherstellen();
        return;
    }
    // Set only after the grab has succeeded; the three signal handlers do nothing before that.
    m_bSuche = true;
}

// Finds the window under the pointer and marks it. The set of own windows is built anew for each
// move, so windows created during the drag are left out as well. If nothing is found, or the
// window has no rectangle, the mark is removed.
void CDlgSchnappschuss::FinderBewegt(QPoint punkt)
{
    if (!m_bSuche)
        return;
    // Our own windows (the highlight's bars among them) are never picked.
    QSet<quint64> eigene;
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle())
            eigene.insert(quint64(w->winId()));
    const quint64 id = m_pGriff->FensterUnter(punkt, eigene);
    const std::optional<QRect> rect = id ? m_pGriff->Rechteck(id) : std::nullopt;
    if (rect)
        DrawFinderFrame(id, *rect);
    else
        DrawFinderFrame(0, QRect());
}

// Keeps the marked window and its bars in step; id 0 means none. An unchanged target returns
// early, so the bars do not flicker with every small movement.
void CDlgSchnappschuss::DrawFinderFrame(quint64 id, const QRect& rect)
{
    if (id == m_nMarkiert && rect == m_rectMarkiert)
        return;
    m_finderRahmen.Verbergen();
    m_nMarkiert = id;
    m_rectMarkiert = rect;
    if (id)
        m_finderRahmen.Zeigen(rect);
}

// The highlighted window becomes the target and the capture starts without the Start button. Our
// windows are already hidden by FinderStart, so OnTimer skips its wait, and Beenden shows them
// again.
void CDlgSchnappschuss::FinderLosgelassen()
{
    if (!m_bSuche)
        return;
    // Copied first because FinderEnde resets m_nMarkiert.
    const quint64 id = m_nMarkiert;
    FinderEnde();
    m_nControl = id;
    // Nothing highlighted, or the start refused: our windows come back.
    if (!id || !StartCapture()) {
        m_nControl = 0;
        Wiederherstellen();
    }
}

// Escape gives up the drag without a capture; other keys leave it running.
void CDlgSchnappschuss::FinderTaste(int nTaste)
{
    if (!m_bSuche || nTaste != Qt::Key_Escape)
        return;
    FinderEnde();
    Wiederherstellen();
}

// Ends a drag from any state and is also called when none is running, so m_pGriff may still be
// null. m_bSuche is cleared before the grab is released, so any signal raised by the release is
// ignored.
void CDlgSchnappschuss::FinderEnde()
{
    m_finderRahmen.Verbergen();
    m_bSuche = false;
    m_nMarkiert = 0;
    m_rectMarkiert = QRect();
    if (m_pGriff)
        m_pGriff->Loslassen();
}
