/*
 * Builds the dialog's controls in code, keeps their values in members, and splits icon libraries
 * into single picture files. UpdateData moves values both ways between controls and members, and
 * the run works from the members, so OnOK reads the controls first, then checks and saves, then
 * starts ZerlegeBibliotheken. That method collects the library files and hands them one at a time
 * to ZerlegeBibliothek, which writes each icon through SchreibeSymbol. Failures of single icons
 * gather in the shared CRueckmeldung list, emptied at the start of a run and shown at its end.
 * m_bLaeuft marks a run in progress and blocks a second start.
 */
#include "imaging/DlgIconLibrary.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/IconBibliothek.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilPfad.h"
#include "imaging/ImagingIds.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names a control after its number, so that number 1 becomes "ctl_1" and findChild can reach it.
// Returning the same typed pointer lets creation, naming and assignment stand in one expression.
template<typename T> T* benannt(T* p, int nID)
{
    p->setObjectName(u"ctl_%1"_s.arg(nID));
    return p;
}

/// The folder without one trailing separator (the root stays as it is).
QString OhneTrenner(QString strOrdner)
{
    // The length check keeps a lone "/" from turning into an empty path. Only one separator goes:
    // "D:/Out//" becomes "D:/Out/".
    if (strOrdner.size() > 1 && (strOrdner.endsWith(u'/') || strOrdner.endsWith(u'\\')))
        strOrdner.chop(1);
    return strOrdner;
}

} // namespace

CDlgIconLibrary::CDlgIconLibrary(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_ICON_LIBRARY));
    setWindowTitle(u"Zerlegen von Symbolbibliotheken in Symboldateien"_s);

    auto* pLayout = new QVBoxLayout(this);
    m_pHinweis = benannt(new CMyStaticTitel(this), Res::IDC_IL_HINWEIS);
    m_pHinweis->setText(u"Symbolbibliotheken (*.icl) sind eine Sammlung von Symboldateien (*.ico).\n"
                        u"Symboldateien sind kleine Bilder mit einer Größe von meistens 32 * 32 Pixel."_s);
    // Each of the two sentences on a line of its own.
    m_pHinweis->setMinimumSize(
        fontMetrics().horizontalAdvance(
            u"Symboldateien sind kleine Bilder mit einer Größe von meistens 32 * 32 Pixel."_s)
            + 4 * fontMetrics().averageCharWidth(),
        fontMetrics().height() * 3);
    pLayout->addWidget(m_pHinweis);

    auto* pGitter = new QGridLayout;
    pGitter->addWidget(new QLabel(u"Verzeichnis der Symbolbibliotheken (*.icl)"_s, this), 0, 0, 1, 2);
    m_pQuelle = benannt(new QLineEdit(this), Res::IDC_IL_QUELLE);
    m_pQuelle->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    pGitter->addWidget(m_pQuelle, 1, 0);
    auto* pQuelleWaehlen = benannt(new QPushButton(u"..."_s, this), Res::IDC_IL_QUELLE_WAEHLEN);
    // Push buttons in a QDialog are auto-default from the start. Switched off here, Enter goes to
    // the default button OK even while this button has the focus.
    pQuelleWaehlen->setAutoDefault(false);
    pGitter->addWidget(pQuelleWaehlen, 1, 1);
    m_pSubverzICL = benannt(new QCheckBox(u"Mit Unterverzeichnissen"_s, this), Res::IDC_IL_UNTERVERZ_ICL);
    pGitter->addWidget(m_pSubverzICL, 2, 0, 1, 2);
    pGitter->addWidget(new QLabel(u"Zielverzeichnis für die Symboldateien"_s, this), 3, 0, 1, 2);
    m_pZiel = benannt(new QLineEdit(this), Res::IDC_IL_ZIEL);
    pGitter->addWidget(m_pZiel, 4, 0);
    auto* pZielWaehlen = benannt(new QPushButton(u"..."_s, this), Res::IDC_IL_ZIEL_WAEHLEN);
    pZielWaehlen->setAutoDefault(false);
    pGitter->addWidget(pZielWaehlen, 4, 1);
    m_pSubverzICO
        = benannt(new QCheckBox(u"Für jede Symbolbibliothek ein neues Unterverzeichnis anlegen"_s, this),
            Res::IDC_IL_UNTERVERZ_ICO);
    pGitter->addWidget(m_pSubverzICO, 5, 0, 1, 2);
    m_pGross = benannt(new QCheckBox(u"Große Symbole (32*32 Pixel)"_s, this), Res::IDC_IL_GROSS);
    pGitter->addWidget(m_pGross, 6, 0, 1, 2);
    m_pKlein = benannt(new QCheckBox(u"Kleine Symbole (16*16 Pixel)"_s, this), Res::IDC_IL_KLEIN);
    pGitter->addWidget(m_pKlein, 7, 0, 1, 2);
    pLayout->addLayout(pGitter);

    m_pAktion = benannt(new QLabel(this), Res::IDC_IL_AKTION);
    m_pAktion->setWordWrap(true);
    // Two lines are reserved so that a long path that wraps does not shift the controls below
    // during a run.
    m_pAktion->setMinimumHeight(fontMetrics().height() * 2);
    pLayout->addWidget(m_pAktion);
    auto* pBalken = new QHBoxLayout;
    m_pProgress = benannt(new QProgressBar(this), Res::IDC_IL_PROGRESS);
    m_pProgress->setTextVisible(false);
    pBalken->addWidget(m_pProgress, 1);
    m_pProzent = benannt(new QLabel(this), Res::IDC_IL_PROZENT);
    // Wide enough for the longest text, so the bar beside it keeps its length as the digits grow.
    m_pProzent->setMinimumWidth(fontMetrics().horizontalAdvance(u"100 %"_s) + 8);
    m_pProzent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pBalken->addWidget(m_pProzent);
    pLayout->addLayout(pBalken);

    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addStretch(1);
    m_pOK = benannt(new QPushButton(u"OK"_s, this), 1);
    m_pOK->setDefault(true);
    m_pAbbrechen = benannt(new QPushButton(u"Abbrechen"_s, this), 2);
    m_pAbbrechen->setAutoDefault(false);
    pKnoepfe->addWidget(m_pOK);
    pKnoepfe->addWidget(m_pAbbrechen);
    pLayout->addLayout(pKnoepfe);

    connect(pQuelleWaehlen, &QPushButton::clicked, this, &CDlgIconLibrary::OnQuelleWaehlen);
    connect(pZielWaehlen, &QPushButton::clicked, this, &CDlgIconLibrary::OnZielWaehlen);
    connect(m_pOK, &QPushButton::clicked, this, &CDlgIconLibrary::OnOK);
    connect(m_pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // OnInitDialog: empty texts, the bar at 0, the settings into the controls.
    m_pAktion->clear();
    m_pProzent->clear();
    m_pProgress->setRange(0, 1);
    m_pProgress->setValue(0);
    m_strQuelle = CIniFile::GetProgramString(SettingsKeys::IconLibrary::PathICL);
    m_strZiel = CIniFile::GetProgramString(SettingsKeys::IconLibrary::PathICO);
    m_bSubverzICL = CIniFile::GetProgramInt(SettingsKeys::IconLibrary::SubverzICL) != 0;
    m_bSubverzICO = CIniFile::GetProgramInt(SettingsKeys::IconLibrary::SubverzICO) != 0;
    m_bGross = CIniFile::GetProgramInt(SettingsKeys::IconLibrary::Large) != 0;
    m_bKlein = CIniFile::GetProgramInt(SettingsKeys::IconLibrary::Small) != 0;
    // Last step, because it needs both the controls and the values just read from the settings.
    UpdateData(false);
}

CDlgIconLibrary::~CDlgIconLibrary() = default;

// With true the controls are read into the members, with false the members are shown in the
// controls. Both directions cover all six values, so a call overwrites whatever the other side
// held. The result is true in either case.
bool CDlgIconLibrary::UpdateData(bool bSpeichern)
{
    if (bSpeichern) {
        // Trimming makes a folder of nothing but blanks empty, which OnOK then refuses.
        m_strQuelle = m_pQuelle->text().trimmed();
        m_strZiel = m_pZiel->text().trimmed();
        m_bSubverzICL = m_pSubverzICL->isChecked();
        m_bSubverzICO = m_pSubverzICO->isChecked();
        m_bGross = m_pGross->isChecked();
        m_bKlein = m_pKlein->isChecked();
        return true;
    }
    // The edits show native separators and are read back that way, so code that builds or searches
    // paths converts with fromNativeSeparators first.
    m_pQuelle->setText(QDir::toNativeSeparators(m_strQuelle));
    m_pZiel->setText(QDir::toNativeSeparators(m_strZiel));
    m_pSubverzICL->setChecked(m_bSubverzICL);
    m_pSubverzICO->setChecked(m_bSubverzICO);
    m_pGross->setChecked(m_bGross);
    m_pKlein->setChecked(m_bKlein);
    return true;
}

// strOrdner goes in as the current folder and comes out as the chosen one. A set m_ordnerFrage
// replaces the program's folder browser entirely.
bool CDlgIconLibrary::Waehle(int nTitel, QString& strOrdner)
{
    const QString strTitel = StringTable::load(nTitel);
    if (m_ordnerFrage)
        return m_ordnerFrage(strTitel, strOrdner, this);
    return FileDialogs::BrowseForFolder(strTitel, strOrdner, this);
}

void CDlgIconLibrary::OnQuelleWaehlen()
{
    // Reads all controls before the browser opens. Without this, UpdateData(false) after a choice
    // would put old member values over what the user has typed or ticked since.
    if (!UpdateData(true))
        return;
    if (Waehle(Res::IDS_IL_QUELLE_WAEHLEN, m_strQuelle))
        UpdateData(false);
}

void CDlgIconLibrary::OnZielWaehlen()
{
    // Same order as for the source folder: save the pending edits, then browse, then show the
    // result only if a folder was chosen.
    if (!UpdateData(true))
        return;
    if (Waehle(Res::IDS_IL_ZIEL_WAEHLEN, m_strZiel))
        UpdateData(false);
}

void CDlgIconLibrary::keyPressEvent(QKeyEvent* event)
{
    // Esc stops a run (the pump records it); it never closes the dialog while one runs.
    if (m_bLaeuft && event->key() == Qt::Key_Escape) {
        // Accepted here so that it does not travel on to a parent widget; QDialog's own handling
        // of Esc would call reject().
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgIconLibrary::OnOK()
{
    // The running check comes first, so a second call during a run cannot change the members the
    // loop is reading.
    if (m_bLaeuft || !UpdateData(true))
        return;
    CRueckmeldung& rueck = Rueckmeldung();
    if (m_strQuelle.isEmpty()) {
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER, StringTable::load(Res::IDS_IL_KEINE_QUELLE));
        return;
    }
    if (m_strZiel.isEmpty()) {
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER, StringTable::load(Res::IDS_IL_KEIN_ZIEL));
        return;
    }
    // ZerlegeBibliothek appends its own "/", so "D:/Out/" is cut to "D:/Out" first. Only the
    // members and the settings get the short form; the edits keep the text as typed.
    m_strQuelle = OhneTrenner(m_strQuelle);
    m_strZiel = OhneTrenner(m_strZiel);
    CIniFile::WriteProgramString(SettingsKeys::IconLibrary::PathICL, m_strQuelle);
    CIniFile::WriteProgramString(SettingsKeys::IconLibrary::PathICO, m_strZiel);
    CIniFile::WriteProgramInt(SettingsKeys::IconLibrary::SubverzICL, m_bSubverzICL ? 1 : 0);
    CIniFile::WriteProgramInt(SettingsKeys::IconLibrary::SubverzICO, m_bSubverzICO ? 1 : 0);
    CIniFile::WriteProgramInt(SettingsKeys::IconLibrary::Large, m_bGross ? 1 : 0);
    CIniFile::WriteProgramInt(SettingsKeys::IconLibrary::Small, m_bKlein ? 1 : 0);
    ZerlegeBibliotheken();
}

void CDlgIconLibrary::ZerlegeBibliotheken()
{
    CRueckmeldung& rueck = Rueckmeldung();
    CMyWaitCursor warten;
    rueck.FehlerListeLeeren();
    // The focus moves to a control that stays enabled before the OK button is disabled.
    m_pQuelle->setFocus();
    m_pOK->setEnabled(false);
    m_pAbbrechen->setEnabled(false);
    m_bLaeuft = true;

    const QString strExtensionen = u".ICL;"_s;
    QStringList dateien;
    DATEISUCHE suche;
    // The search structure holds pointers to these locals, so they must outlive the SearchFiles
    // call.
    suche.pstrExtensionen = &strExtensionen;
    suche.bRekursiv = m_bSubverzICL;
    suche.pErgebnis = &dateien;
    suche.pWaitCursor = &warten;
    CUtilPfad::SearchFiles(QDir::fromNativeSeparators(m_strQuelle), suche);
    // A stable order, whatever the file system lists first.
    std::sort(dateien.begin(), dateien.end());

    const int nAnzahl = int(dateien.size());
    // A QProgressBar with the range 0 to 0 turns into a busy indicator; the lower limit of 1 gives
    // a plain empty bar when no library is found.
    m_pProgress->setRange(0, qMax(nAnzahl, 1));
    m_pProgress->setValue(0);
    m_pProzent->clear();
    // Clears an abort left from earlier work, which would otherwise end this run after its first
    // library.
    rueck.ResetAbbruch();
    bool bAbbruch = false;
    LongOperationPump pumpe(this);
    pumpe.run([&] {
        for (int i = 0; i < nAnzahl; ++i) {
            m_pAktion->setText(QDir::toNativeSeparators(dateien[i]));
            // Serves the pump once before the work, so the path just set is painted while that
            // library is being split.
            pumpe.poll();
            ZerlegeBibliothek(dateien[i]);
            m_pProgress->setValue(i + 1);
            // Counts finished libraries in whole percent: with three of them 33, 66 and 100. With
            // none the loop body is not entered, so there is no division by zero.
            m_pProzent->setText(u"%1 %"_s.arg(100 * (i + 1) / nAnzahl));
            if (m_nachBibliothek)
                m_nachBibliothek(i);
            pumpe.poll();
            // Asked only between libraries, so one that has been started is worked through to its
            // end. A stop during the last library still reports the run as aborted.
            if (pumpe.escPressed() || pumpe.abortRequested() || rueck.IsAbbruch()) {
                bAbbruch = true;
                break;
            }
            warten.Restore();
        }
    });

    m_bLaeuft = false;
    m_pOK->setEnabled(true);
    m_pAbbrechen->setEnabled(true);
    m_pOK->setFocus();
    m_pAktion->setText(StringTable::load(bAbbruch ? Res::IDS_AKTION_ABGEBROCHEN : Res::IDS_FERTIG));
    rueck.ZeigeFehlerListe(StringTable::load(Res::IDS_IL_FEHLERLISTE));
}

void CDlgIconLibrary::ZerlegeBibliothek(const QString& strPfad)
{
    CRueckmeldung& rueck = Rueckmeldung();
    CIconBibliothek bibliothek;
    bibliothek.Laden(strPfad);
    const int nAnzahl = bibliothek.Anzahl();
    // A library without icons ends here, before any folder is made for it, and adds no line to the
    // error list.
    if (nAnzahl == 0)
        return;

    // Only the last extension is dropped, so "a.b.icl" gives "a.b". The name serves both the
    // subfolder and the files.
    const QString strName = QFileInfo(strPfad).completeBaseName().trimmed();
    QString strOrdner = QDir::fromNativeSeparators(m_strZiel) + u'/';
    if (m_bSubverzICO)
        strOrdner += strName + u'/';
    // A failure here ends this library only; the caller's loop goes on with the next one.
    if (!CUtilPfad::CreatePath(strOrdner)) {
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER,
            StringTable::format(Res::IDS_VERZEICHNIS_ANLEGEN, { QDir::toNativeSeparators(strOrdner) }));
        return;
    }

    // An icon whose group cannot be read is not extracted at all: the library is not whole.
    int nExtrahiert = 0;
    // With 10 icons of which 2 have no entries, nExtrahiert is 8 and the library gets one line in
    // the list. The 8 readable icons are still written below.
    for (const CIconBibliothek::Gruppe& gruppe : bibliothek.Gruppen())
        if (!gruppe.eintraege.isEmpty())
            ++nExtrahiert;
    if (nExtrahiert < nAnzahl)
        rueck.AddFehlerZeile(
            StringTable::format(Res::IDS_IL_NICHT_ALLE, { QDir::toNativeSeparators(strPfad) }));

    // For the target "D:/Out", the library "Tools" and subfolders switched on, icon 0 becomes
    // "D:/Out/Tools/Tools_0_large.bmp". The number is the icon's index in the library, so skipped
    // icons leave gaps in the numbering.
    auto datei = [&](int i, const char16_t* pGroesse) {
        return u"%1%2_%3_%4.%5"_s.arg(strOrdner, strName).arg(i).arg(QString::fromUtf16(pGroesse), u"bmp"_s);
    };
    for (int i = 0; i < nAnzahl; ++i) {
        if (bibliothek.Gruppen()[i].eintraege.isEmpty())
            continue;
        bool bFehler = false;
        // Starts as true so that the small size is written when the large one is not wanted.
        bool bGrossOk = true;
        if (m_bGross) {
            bGrossOk = SchreibeSymbol(bibliothek.Symbol(i, 32), datei(i, u"large"));
            bFehler = !bGrossOk;
        }
        // After a failed large picture the small one is not tried, and the icon counts as failed.
        // Either way an icon adds at most one error line.
        if (m_bKlein && (!bGrossOk || !SchreibeSymbol(bibliothek.Symbol(i, 16), datei(i, u"small"))))
            bFehler = true;
        if (bFehler)
            rueck.AddFehlerZeile(
                StringTable::format(Res::IDS_IL_SYMBOL_FEHLER, { i, QDir::toNativeSeparators(strPfad) }));
    }
}

bool CDlgIconLibrary::SchreibeSymbol(const QImage& symbol, const QString& strDatei)
{
    // A null picture, as for a size that could not be supplied, counts as a failure and creates no
    // file.
    if (symbol.isNull())
        return false;
    GdiBitmap bitmap;
    bitmap.image = symbol;
    // The encoder of the extension, into memory; the file is then written plainly: the icon
    // files are new output that a failed write can simply leave out, and the one-step replace
    // with its disk sync would cost several times the work itself over thousands of small files.
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    CUtilSpeichern::Status status = CUtilSpeichern::Status::Ok;
    // The file's suffix picks the encoder. Both the return value and the status must report
    // success before the target file is touched.
    if (!CUtilSpeichern::SaveImageToStream(
            QFileInfo(strDatei).suffix(), puffer, bitmap, strDatei, &status, nullptr)
        || status != CUtilSpeichern::Status::Ok)
        return false;
    QFile datei(strDatei);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // flush() pushes out QFile's buffer, so that a full disk shows up here and not unnoticed on
    // closing. A partly written file is removed; an older file of that name is already gone, since
    // opening truncated it.
    if (datei.write(bytes) != bytes.size() || !datei.flush()) {
        datei.close();
        datei.remove();
        return false;
    }
    return true;
}
