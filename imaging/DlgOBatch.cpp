/*
 * Runs batch conversions of picture files into a target folder, by an outside library or by
 * drawing metafiles. Either route starts with BaueAuftrag, which saves the inputs, checks the
 * folders, locks the buttons and returns the job block. The route then does its work and hands the
 * block to BeendeAuftrag, which unlocks the dialog and shows the error list. A non-null block
 * therefore has to reach BeendeAuftrag on every path, including a cancelled options dialog.
 * Progress comes back through a static callback that finds the dialog by the widget pointer in the
 * block.
 */
#include "imaging/DlgOBatch.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilPfad.h"
#include "imaging/DlgKonvertToBitmap.h"
#include "imaging/ImagingIds.h"
#include "imaging/VektorKonvertierung.h"
#include "platform/wmf/WmfBild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Returns the pointer it was given, typed as it came, so the call can wrap a new expression; the
// id becomes the object name, 2 giving "ctl_2".
template<typename T> T* obBenannt(T* p, int nID)
{
    p->setObjectName(u"ctl_%1"_s.arg(nID));
    return p;
}

QPushButton* obKnopf(const QString& text, int nID, QWidget* parent)
{
    auto* p = obBenannt(new QPushButton(text, parent), nID);
    // Enter starts nothing: OK does nothing in this dialog.
    p->setAutoDefault(false);
    return p;
}

} // namespace

CDlgOBatch::CDlgOBatch(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_OBATCH));
    setWindowTitle(u"Einlesen und Konvertieren"_s);

    auto* pLayout = new QVBoxLayout(this);
    m_pHinweis = obBenannt(new CMyStaticTitel(this), Res::IDC_OB_HINWEIS);
    const QString strZeile1 = u"Mit diesem Programm können viele Bildformate eingelesen und zur weiteren "
                              u"Verarbeitung konvertiert werden."_s;
    m_pHinweis->setText(strZeile1
        + u"\nFür spezielle Bildformate gibt es Spezialkonvertierungen mit weiteren Einstellmöglichkeiten."_s);
    // The width is measured on the first line alone, which is the longer of the two. If the texts
    // change, the second line may need measuring as well.
    m_pHinweis->setMinimumSize(
        fontMetrics().horizontalAdvance(strZeile1) + 4 * fontMetrics().averageCharWidth(),
        fontMetrics().height() * 3);
    pLayout->addWidget(m_pHinweis);

    auto* pGitter = new QGridLayout;
    pGitter->addWidget(new QLabel(u"Zielverzeichnis"_s, this), 0, 0);
    m_pZiel = obBenannt(new QLineEdit(this), Res::IDC_OB_ZIEL);
    m_pZiel->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    pGitter->addWidget(m_pZiel, 0, 1);
    auto* pZielWaehlen = obKnopf(u"..."_s, Res::IDC_OB_ZIEL_WAEHLEN, this);
    pGitter->addWidget(pZielWaehlen, 0, 2);
    pGitter->addWidget(new QLabel(u"Quellverzeichnis"_s, this), 1, 0);
    m_pQuelle = obBenannt(new QLineEdit(this), Res::IDC_OB_QUELLE);
    pGitter->addWidget(m_pQuelle, 1, 1);
    auto* pQuelleWaehlen = obKnopf(u"..."_s, Res::IDC_OB_QUELLE_WAEHLEN, this);
    pGitter->addWidget(pQuelleWaehlen, 1, 2);
    pGitter->addWidget(
        obBenannt(new QLabel(u"Das Zielverzeichnis wird neu angelegt, falls es nicht vorhanden ist."_s, this),
            Res::IDC_OB_HINWEIS_ZIEL),
        2, 1, 1, 2);
    pGitter->addWidget(new QLabel(u"Zieldateityp"_s, this), 3, 0);
    auto* pTypZeile = new QHBoxLayout;
    m_pTyp = obBenannt(new QComboBox(this), Res::IDC_OB_TYP);
    pTypZeile->addWidget(m_pTyp);
    m_pQualitaet = obBenannt(new CMyQualityButton(this), Res::IDC_OB_QUALITAET);
    m_pQualitaet->setAutoDefault(false);
    pTypZeile->addWidget(m_pQualitaet);
    pTypZeile->addStretch(1);
    pGitter->addLayout(pTypZeile, 3, 1, 1, 2);
    pLayout->addLayout(pGitter);

    // Adds one titled group with a start button and stores that button through the reference, so
    // the member is valid only after the call. The groups appear in the order of the calls.
    auto route = [&](const QString& strTitel, QPushButton*& pStart, int nID) {
        auto* pGruppe = new QGroupBox(strTitel, this);
        auto* pZeile = new QHBoxLayout(pGruppe);
        pStart = obKnopf(u"Starten ..."_s, nID, pGruppe);
        pZeile->addWidget(pStart);
        pZeile->addStretch(1);
        pLayout->addWidget(pGruppe);
    };
    route(u"Für alle Bildformate ohne weitere Einstellmöglichkeiten"_s, m_pStartDll, Res::IDC_OB_START_DLL);
    route(u"Für WMF- und EMF-Bildformate"_s, m_pStartWmf, Res::IDC_OB_START_WMF);

    m_pAktion = obBenannt(new QLabel(this), Res::IDC_OB_AKTION);
    m_pAktion->setWordWrap(true);
    m_pAktion->setMinimumHeight(fontMetrics().height() * 2);
    pLayout->addWidget(m_pAktion);
    auto* pBalken = new QHBoxLayout;
    m_pProgress = obBenannt(new QProgressBar(this), Res::IDC_OB_PROGRESS);
    m_pProgress->setTextVisible(false);
    pBalken->addWidget(m_pProgress, 1);
    m_pProzent = obBenannt(new QLabel(this), Res::IDC_OB_PROZENT);
    // Reserves room for the widest expected text, here and for the counter below, so the bar keeps
    // its width while the numbers grow.
    m_pProzent->setMinimumWidth(fontMetrics().horizontalAdvance(u"100 %"_s) + 8);
    m_pProzent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pBalken->addWidget(m_pProzent);
    m_pZaehler = obBenannt(new QLabel(this), Res::IDC_OB_ZAEHLER);
    m_pZaehler->setMinimumWidth(fontMetrics().horizontalAdvance(u"00000 / 00000"_s) + 8);
    m_pZaehler->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pBalken->addWidget(m_pZaehler);
    pLayout->addLayout(pBalken);

    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addStretch(1);
    m_pSchliessen = obKnopf(u"Schließen"_s, 2, this);
    pKnoepfe->addWidget(m_pSchliessen);
    pLayout->addLayout(pKnoepfe);

    connect(pZielWaehlen, &QPushButton::clicked, this, &CDlgOBatch::OnZielWaehlen);
    connect(pQuelleWaehlen, &QPushButton::clicked, this, &CDlgOBatch::OnQuelleWaehlen);
    connect(m_pStartDll, &QPushButton::clicked, this, &CDlgOBatch::OnStartDll);
    connect(m_pStartWmf, &QPushButton::clicked, this, &CDlgOBatch::OnStartWmf);
    connect(m_pSchliessen, &QPushButton::clicked, this, &QDialog::reject);

    // Has to stay last: it writes into controls that must exist by then.
    OnInitDialog();
}

CDlgOBatch::~CDlgOBatch() = default;

// Meant to run once, from the constructor; a second run would append the formats to the type list
// again.
void CDlgOBatch::OnInitDialog()
{
    m_pAktion->clear();
    m_pProzent->clear();
    m_pZaehler->clear();
    m_pProgress->setRange(0, 1);
    m_pProgress->setValue(0);
    m_strZielPath = CIniFile::GetProgramString(SettingsKeys::OBATCH::ZielPath);
    m_strQuellPath = CIniFile::GetProgramString(SettingsKeys::OBATCH::QuellPath);
    // Each entry carries its format number as item data. m_nZielTyp is the position in this list
    // instead, and that position is what gets stored, so reordering the entries changes what a
    // saved setting selects.
    for (const auto& [nFormat, strText] : CUtilBitmap::FormatEntries(false))
        m_pTyp->addItem(strText, nFormat);
    m_nZielTyp = CIniFile::GetProgramInt(SettingsKeys::OBATCH::ZielTyp);
    // Needs the filled list: with five entries, 0 to 4 are accepted and anything else becomes the
    // default.
    if (m_nZielTyp < 0 || m_nZielTyp >= m_pTyp->count())
        m_nZielTyp = SettingsKeys::OBATCH::ZielTyp.defaultValue;
    UpdateData(false);
    m_pQualitaet->InitProfileKey(SettingsKeys::OBATCH::Quality);
    // LoadDll is tried only when the library is present. The result is kept because BeendeAuftrag
    // needs it to decide whether the library button comes back.
    m_bDllVerwendbar = COpenSaveDll::IsDllVorhanden() && m_dll.LoadDll();
    m_pStartDll->setEnabled(m_bDllVerwendbar);
}

// With true, copies the controls into the members and returns false when no type is selected
// (index -1). With false, writes the members back, showing the paths with native separators; these
// come back in that form on the next read.
bool CDlgOBatch::UpdateData(bool bSpeichern)
{
    if (bSpeichern) {
        m_strZielPath = m_pZiel->text().trimmed();
        m_strQuellPath = m_pQuelle->text().trimmed();
        m_nZielTyp = m_pTyp->currentIndex();
        return m_nZielTyp >= 0;
    }
    m_pZiel->setText(QDir::toNativeSeparators(m_strZielPath));
    m_pQuelle->setText(QDir::toNativeSeparators(m_strQuellPath));
    m_pTyp->setCurrentIndex(m_nZielTyp);
    return true;
}

// strOrdner goes in as the current folder and comes out as the chosen one. The handlers refresh
// the controls only when this returns true.
bool CDlgOBatch::Waehle(int nTitel, QString& strOrdner)
{
    const QString strTitel = StringTable::load(nTitel);
    if (m_ordnerFrage)
        return m_ordnerFrage(strTitel, strOrdner, this);
    return FileDialogs::BrowseForFolder(strTitel, strOrdner, this);
}

void CDlgOBatch::OnZielWaehlen()
{
    // Reads all the fields first, because UpdateData(false) below rewrites all of them; without
    // this, text typed into the source field would be lost when a target is picked.
    if (!UpdateData(true))
        return;
    if (Waehle(Res::IDS_ZIELVERZEICHNIS_WAEHLEN, m_strZielPath))
        UpdateData(false);
}

void CDlgOBatch::OnQuelleWaehlen()
{
    // Saves unsaved typing in the other controls, as in OnZielWaehlen.
    if (!UpdateData(true))
        return;
    if (Waehle(Res::IDS_OB_QUELLE_WAEHLEN, m_strQuellPath))
        UpdateData(false);
}

void CDlgOBatch::keyPressEvent(QKeyEvent* event)
{
    // Esc stops a run (the pump records it); it never closes the dialog while one runs.
    if (m_bLaeuft && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Static, so that its address fits the plain callback in OBATCHDATEN. The cast gives null for a
// null pointer or another kind of widget, and the report is then dropped.
void CDlgOBatch::FortschrittCallback(int nFertig, int nAnzahl, const QString& strText, QWidget* pWnd)
{
    auto* pDlg = qobject_cast<CDlgOBatch*>(pWnd);
    if (!pDlg)
        return;
    // A bar of range 0..0 would show a busy animation instead of an empty bar.
    if (nFertig == 0)
        pDlg->m_pProgress->setRange(0, qMax(nAnzahl, 1));
    pDlg->m_pAktion->setText(strText);
    pDlg->m_pProgress->setValue(qMin(nFertig, pDlg->m_pProgress->maximum()));
    // Multiplies in 64 bits so that large counts do not overflow, and rounds down: 1 of 3 gives
    // 33. With no files the guard avoids a division by zero.
    const int nProzent = nAnzahl > 0 ? int(qint64(nFertig) * 100 / nAnzahl) : 0;
    pDlg->m_pProzent->setText(u"%1 %"_s.arg(nProzent));
    pDlg->m_pZaehler->setText(u"%1 / %2"_s.arg(nFertig).arg(nAnzahl));
}

// Every check comes before the locking at the end, so a null return leaves the buttons usable. The
// settings are written ahead of the folder checks, so entries are remembered even when the start
// is refused.
std::unique_ptr<OBATCHDATEN> CDlgOBatch::BaueAuftrag()
{
    if (!UpdateData(true))
        return nullptr;
    CIniFile::WriteProgramString(SettingsKeys::OBATCH::ZielPath, m_strZielPath);
    CIniFile::WriteProgramString(SettingsKeys::OBATCH::QuellPath, m_strQuellPath);
    CIniFile::WriteProgramInt(SettingsKeys::OBATCH::ZielTyp, m_nZielTyp);
    CRueckmeldung& rueck = Rueckmeldung();
    if (m_strZielPath.isEmpty()) {
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER, StringTable::load(Res::IDS_KEIN_ZIELVERZEICHNIS));
        return nullptr;
    }
    // The job works with forward slashes, while the members keep the text as the user sees it.
    // FileExists has to answer -1 for the source to be accepted.
    const QString strQuelle = QDir::fromNativeSeparators(m_strQuellPath);
    if (strQuelle.isEmpty() || CUtilPfad::FileExists(strQuelle) != -1) {
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER, StringTable::load(Res::IDS_OB_QUELLE_FEHLT));
        return nullptr;
    }
    const QString strZiel = QDir::fromNativeSeparators(m_strZielPath);
    // Comes after the source check, so a wrong source folder does not leave a newly created target
    // behind.
    if (!CUtilPfad::CreatePath(strZiel)) {
        rueck.ProgMessageBox(
            CRueckmeldung::ART_FEHLER, StringTable::format(Res::IDS_VERZEICHNIS_ANLEGEN, { m_strZielPath }));
        return nullptr;
    }
    // Empties the list so that BeendeAuftrag shows the failures of this job only.
    rueck.FehlerListeLeeren();

    auto pDaten = std::make_unique<OBATCHDATEN>();
    pDaten->pOwner = this;
    pDaten->strZielPath = strZiel;
    pDaten->strQuellPath = strQuelle;
    // Looks up the format number behind the list position; the position itself is not a format.
    pDaten->strZielExt = CUtilBitmap::GetFormatExtension(m_pTyp->itemData(m_nZielTyp).toInt());
    pDaten->nQuality = m_pQualitaet->GetQualitaet();
    pDaten->pCallback = &CDlgOBatch::FortschrittCallback;
    pDaten->pCallbackWnd = this;
    // Must be read before the focus moves to the target field below. That field stays enabled,
    // whereas the button just pressed is about to be disabled and could not keep the focus.
    pDaten->pFocusWnd = focusWidget();

    m_pZiel->setFocus();
    m_pSchliessen->setEnabled(false);
    m_pStartDll->setEnabled(false);
    m_pStartWmf->setEnabled(false);
    m_bLaeuft = true;
    return pDaten;
}

// Takes over the block and frees it. The buttons are enabled before the focus goes back, since a
// disabled widget cannot take it, and the error list comes last, when the dialog is usable again.
void CDlgOBatch::BeendeAuftrag(std::unique_ptr<OBATCHDATEN> pDaten)
{
    m_bLaeuft = false;
    m_pSchliessen->setEnabled(true);
    m_pStartWmf->setEnabled(true);
    m_pStartDll->setEnabled(m_bDllVerwendbar);
    if (pDaten && pDaten->pFocusWnd)
        pDaten->pFocusWnd->setFocus();
    pDaten.reset();
    Rueckmeldung().ZeigeFehlerListe(StringTable::load(Res::IDS_NICHT_EXPORTIERT));
}

void CDlgOBatch::OnStartDll()
{
    // The method is public and can be called without the button, so the disabled button alone
    // would not keep out a second run or one without the library.
    if (m_bLaeuft || !m_bDllVerwendbar)
        return;
    std::unique_ptr<OBATCHDATEN> pDaten = BaueAuftrag();
    if (!pDaten)
        return;
    m_dll.EinlesenUndKonvertieren(*pDaten);
    BeendeAuftrag(std::move(pDaten));
}

void CDlgOBatch::OnStartWmf()
{
    if (m_bLaeuft)
        return;
    std::unique_ptr<OBATCHDATEN> pDaten = BaueAuftrag();
    if (!pDaten)
        return;
    // The options are asked for after the job has been prepared, so cancelling them still has to
    // go through BeendeAuftrag to unlock the buttons. By then the settings are written and the
    // target folder exists.
    CDlgKonvertToBitmap dlg(this);
    const int nErgebnis = m_konvertLauf ? m_konvertLauf(dlg) : dlg.exec();
    if (nErgebnis != QDialog::Accepted) {
        BeendeAuftrag(std::move(pDaten));
        return;
    }
    // The casts to int lose nothing, as an accepted side is at most 65535.
    KonvertiereMetafiles(
        *pDaten, QSize(int(dlg.m_nBreite), int(dlg.m_nHoehe)), dlg.m_bOriginalGroesse, dlg.HintergrundArgb());
    BeendeAuftrag(std::move(pDaten));
}

// Lists the metafiles, converts them one by one under the pump and reports before each. A file
// that cannot be saved goes on the error list and the loop carries on with the next.
void CDlgOBatch::KonvertiereMetafiles(OBATCHDATEN& daten, QSize wahl, bool bOriginal, Argb hintergrund)
{
    CRueckmeldung& rueck = Rueckmeldung();
    CMyWaitCursor warten;
    // Clears an earlier abort request; the loop tests IsAbbruch after each file and would
    // otherwise stop after the first.
    rueck.ResetAbbruch();

    // The source folder only, no subfolders.
    const QString strExtensionen = u".WMF;.EMF;"_s;
    QStringList dateien;
    DATEISUCHE suche;
    // The search block only points at these locals, so they have to stay alive until SearchFiles
    // returns.
    suche.pstrExtensionen = &strExtensionen;
    suche.bRekursiv = false;
    suche.pErgebnis = &dateien;
    suche.pWaitCursor = &warten;
    CUtilPfad::SearchFiles(daten.strQuellPath, suche);
    // A stable order, whatever the file system lists first.
    std::sort(dateien.begin(), dateien.end());
    const int nAnzahl = int(dateien.size());
    const auto melde = [&](int nFertig, const QString& strText) {
        if (daten.pCallback)
            daten.pCallback(nFertig, nAnzahl, strText, daten.pCallbackWnd);
    };
    // The report with 0 done sets the bar's range for this run, so it has to come before the
    // others.
    melde(0, QString());
    // Ensures a closing slash before file names are joined on: "D:/ziel" becomes "D:/ziel/", and
    // "D:/" stays as it is.
    if (!daten.strZielPath.endsWith(u'/'))
        daten.strZielPath += u'/';

    int nFertig = 0;
    bool bAbbruch = false;
    // Records the targets written in this run. It lives outside the loop because SpeichereZiel
    // needs the names from earlier files to notice a duplicate.
    QSet<QString> geschrieben;
    LongOperationPump pumpe(this);
    pumpe.run([&] {
        for (int i = 0; i < nAnzahl; ++i) {
            const QString& strPfad = dateien[i];
            // Counts the file as it begins, so its name is on screen during the work: the first of
            // three shows "1 / 3" and 33 %. The poll that follows lets this be painted before the
            // conversion blocks.
            melde(i + 1, QDir::toNativeSeparators(strPfad));
            nFertig = i + 1;
            pumpe.poll();
            // A file that does not load as a metafile is passed over without a word.
            const QByteArray bytes = WmfBild::ReadFile(strPfad);
            // An unreadable file gives an invalid QSize, whose sides are -1, so the test below
            // skips it just like a metafile without a usable size.
            const QSize natuerlich = bytes.isEmpty() ? QSize() : WmfBild::NaturalSize(bytes);
            if (natuerlich.width() > 0 && natuerlich.height() > 0) {
                const QImage bitmap
                    = VektorKonvertierung::Konvertiere(bytes, natuerlich, wahl, bOriginal, hintergrund);
                if (!COpenSaveDll::SpeichereZiel(bitmap, strPfad, daten, geschrieben))
                    rueck.AddFehlerZeile(StringTable::format(
                        Res::IDS_OB_NICHT_KONVERTIERT, { QDir::toNativeSeparators(strPfad) }));
            }
            if (m_nachDatei)
                m_nachDatei(i);
            pumpe.poll();
            // Tested after the file is finished, so a stop does not cut a conversion short. Esc
            // during the second of five files ends the run at "2 / 5".
            if (pumpe.escPressed() || pumpe.abortRequested() || rueck.IsAbbruch()) {
                bAbbruch = true;
                break;
            }
            warten.Restore();
        }
    });
    // Repeats the last count with the closing text, so a stopped run keeps its position. With no
    // metafiles this is 0 of 0, shown as an empty bar and "0 %".
    melde(nFertig, StringTable::load(bAbbruch ? Res::IDS_AKTION_ABGEBROCHEN : Res::IDS_FERTIG));
}
