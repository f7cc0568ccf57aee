/*
 * Runs a batch of picture conversions behind a progress window and keeps a log of it. DoModal
 * clears the previous run's state, shows the window and calls Ausfuehren, which turns m_job into a
 * list of orders on the GUI thread, so m_job must be filled before. Pipeline jobs convert each
 * order into a temporary file; the take step then logs the result and renames that file onto its
 * target. Cancel button, Esc and window close all meet in the flag m_abbruch, which ends the run
 * after a picture rather than in the middle of one.
 */
#include "export/DlgBatchProgress.h"

#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "export/ExportIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Names the widget after its id, so id 42 gives "ctl_42", and hands it back so that creating,
// naming and storing fit in one expression.
template<typename T> T* BpNummeriert(T* pWidget, int nId)
{
    pWidget->setObjectName(u"ctl_%1"_s.arg(nId));
    return pWidget;
}

/// A file's identity on its volume; nullopt-like {0, 0} when it does not exist.
std::pair<quint64, quint64> BpDateiKennung(const QString& strPfad)
{
    struct stat info
    {
    };
    // stat follows symbolic links, so two different paths to one file give the same pair.
    // Comparing the path strings would miss that.
    if (::stat(QFile::encodeName(strPfad).constData(), &info) != 0)
        return { 0, 0 };
    return { quint64(info.st_dev), quint64(info.st_ino) };
}

/// The target of a picture named like its source: the last part of the source's folder below
/// the target folder (created when missing), then the source's name with `strExtension`.
QString BpWieQuelle(const QString& strZiel, const CUtilPfad& quelle, const QString& strExtension)
{
    // Example: target "/Export/", source folder "/Fotos/Urlaub/", name "a" and extension ".jpg"
    // give "/Export/Urlaub/a.jpg". strZiel must end in a slash and strExtension must bring its
    // dot, as neither is added here. A source directly in the root leaves strTeil empty, and the
    // picture then goes straight into the target folder.
    QString strOrdner = quelle.m_strDir;
    while (strOrdner.endsWith(u'/'))
        strOrdner.chop(1);
    const QString strTeil = strOrdner.mid(strOrdner.lastIndexOf(u'/') + 1);
    QString strUnter = strZiel;
    if (!strTeil.isEmpty()) {
        strUnter += strTeil + u'/';
        // A folder that cannot be made shows in the picture's save, which then fails.
        CUtilPfad::CreatePath(strUnter);
    }
    return strUnter + quelle.m_strFname + strExtension;
}

} // namespace

CDlgBatchProgress::CDlgBatchProgress(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BATCH_PROGRESS));
    setWindowTitle(u"Batch Konvertierung Fortschrittsanzeige"_s);
    m_pLog = BpNummeriert(new QPlainTextEdit(this), Res::IDC_BP_LOG);
    m_pLog->setReadOnly(true);
    m_pLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pLog->setMinimumSize(520, 260);
    m_pZaehler = BpNummeriert(new QLabel(this), Res::IDC_BP_ZAEHLER);
    m_pEinzel = BpNummeriert(new QProgressBar(this), Res::IDC_BP_EINZEL);
    m_pGesamt = BpNummeriert(new QProgressBar(this), Res::IDC_BP_GESAMT);
    for (QProgressBar* pBalken : { m_pEinzel, m_pGesamt }) {
        pBalken->setTextVisible(false);
        pBalken->setRange(0, 1);
        pBalken->setValue(0);
    }
    m_pAbbrechen = BpNummeriert(new QPushButton(u"Abbrechen"_s, this), Res::IDC_BP_ABBRECHEN);
    m_pSchliessen = BpNummeriert(new QPushButton(u"Schließen"_s, this), Res::IDC_BP_SCHLIESSEN);
    // Without this, Enter could press the button as the dialog's automatic default and cancel a
    // running batch.
    m_pAbbrechen->setAutoDefault(false);

    auto* balken = new QGridLayout;
    balken->addWidget(new QLabel(u"Einzelfortschritt"_s, this), 0, 0);
    balken->addWidget(m_pEinzel, 0, 1);
    balken->addWidget(new QLabel(u"Gesamtfortschritt"_s, this), 1, 0);
    balken->addWidget(m_pGesamt, 1, 1);
    balken->addWidget(m_pZaehler, 1, 2);
    balken->setColumnStretch(1, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pAbbrechen);
    knoepfe->addWidget(m_pSchliessen);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(m_pLog, 1);
    spalte->addLayout(balken);
    spalte->addLayout(knoepfe);

    connect(m_pAbbrechen, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pSchliessen, &QPushButton::clicked, this, [this] { accept(); });
}

CDlgBatchProgress::~CDlgBatchProgress() = default;

// Only raises the flag and does not call the base class, so the window stays. Raised after a run
// has ended it has no effect: DoModal has already tested it and clears it before the next run.
void CDlgBatchProgress::reject()
{
    // The dialog stays open until the run has ended; then only "Schließen" ends it.
    m_abbruch.store(true);
}

void CDlgBatchProgress::closeEvent(QCloseEvent* event)
{
    // An accepted close event would hide the window while the run still writes to its log and
    // bars.
    event->ignore();
    reject();
}

void CDlgBatchProgress::AddLog(const QString& strText)
{
    // Keeps the text with its "\r\n" as passed in; only the copy for the edit is changed.
    m_strLog += strText;
    // The edit shows each "\r\n" as one line break.
    QString strZeigen = strText;
    strZeigen.replace(u"\r\n"_s, u"\n"_s);
    QTextCursor cursor = m_pLog->textCursor();
    // The user can click or select in the read-only log. Moving to the end drops such a selection,
    // which insertPlainText would otherwise replace, and keeps the lines in order.
    cursor.movePosition(QTextCursor::End);
    m_pLog->setTextCursor(cursor);
    m_pLog->insertPlainText(strZeigen);
}

int CDlgBatchProgress::DoModal()
{
    m_strLog.clear();
    m_geschrieben.clear();
    m_pLog->clear();
    m_pZaehler->clear();
    m_pSchliessen->setEnabled(false);
    m_pAbbrechen->setEnabled(true);
    // Cleared before the window appears, so that no cancel of this run can be wiped out.
    m_abbruch.store(false);
    // Set by hand because show() alone does not block the other windows; exec() comes only after
    // the run, to leave the log on screen.
    setWindowModality(Qt::ApplicationModal);
    show();
    Ausfuehren();
    m_pSchliessen->setEnabled(true);
    m_pAbbrechen->setEnabled(false);
    m_pSchliessen->setDefault(true);
    if (m_abbruch.load()) {
        // Cancelled: the dialog closes by itself once the picture under way is logged.
        done(Res::IDC_BP_SCHLIESSEN);
        return Res::IDC_BP_SCHLIESSEN;
    }
    return exec();
}

void CDlgBatchProgress::Ausfuehren()
{
    const BatchJob& job = m_job;
    // The orders, on the GUI thread and in list order: names, running numbers, the size rule.
    std::vector<BatchAuftrag> auftraege;
    std::set<std::pair<quint64, quint64>> quellen;
    const bool bThumbnailItems
        = job.bEigenschaften && CIniFile::GetProgramInt(SettingsKeys::Allgemein::MitThumbnailProperties) != 0;
    int nNummer = job.nNummer;
    // The caption's settings are read once; each order carries its picture's texts, so no
    // worker reads the shown list.
    std::shared_ptr<const BatchTextParameter> pText;
    if (job.bText) {
        CBatchText text;
        text.ReadParameter();
        pText = std::make_shared<const BatchTextParameter>(text.Parameter());
    }
    if (job.pListe) {
        for (qsizetype i = 0; i < job.pListe->GetSize(); ++i) {
            const CBild* pBild = job.pListe->GetAt(i);
            // Skipped entries use up no running number, since nNummer advances only when a name is
            // built.
            if (!pBild || (job.bNurMarkiert && (pBild->m_nFlags & CBild::FLAG_SELECTED) == 0))
                continue;
            BatchAuftrag auftrag;
            auftrag.strQuelle = pBild->GetBildPath();
            CUtilPfad quelle;
            quelle.SplitPath(auftrag.strQuelle);
            // Format 5 keeps each source's own extension; the other formats have one extension for
            // the whole job.
            const QString strExtension
                = job.nFormat == 5 ? quelle.m_strExt : CUtilBitmap::GetFormatExtension(job.nFormat);
            if (job.bWieQuelle)
                auftrag.strZiel = BpWieQuelle(job.strZiel, quelle, strExtension);
            else
                auftrag.strZiel
                    = job.strZiel + BatchNummerName(job.strPrefix, job.nStellen, nNummer++, strExtension);
            const QFileInfo ziel(auftrag.strZiel);
            // The temporary file lies in the target's folder, so the later rename stays within one
            // volume. The order's index keeps two orders with the same target apart:
            // "/Export/a.jpg" as order 0 is written to "/Export/.a.jpg.~0.jpg".
            auftrag.strTemp = ziel.path() + u"/."_s + ziel.fileName() + u".~"_s
                + QString::number(auftraege.size()) + strExtension;
            auftrag.regel = job.regel;
            auftrag.nInterpolation = job.nInterpolation;
            auftrag.nScharfzeichnen = job.nScharfzeichnen;
            auftrag.nQualitaet = job.nQualitaet;
            auftrag.bEigenschaften = job.bEigenschaften;
            auftrag.bThumbnailItems = bThumbnailItems;
            if (pText) {
                auftrag.pText = pText;
                auftrag.textDaten = BildTextDaten::Von(*pBild);
            }
            if (const auto kennung = BpDateiKennung(auftrag.strQuelle); kennung.second != 0)
                quellen.insert(kennung);
            auftraege.push_back(std::move(auftrag));
        }
    }
    const int nGesamt = int(auftraege.size());
    // An empty job gets the range 0 to 1, because 0 to 0 would turn the bar into Qt's busy
    // indicator.
    m_pGesamt->setRange(0, qMax(nGesamt, 1));
    m_pGesamt->setValue(0);
    m_pEinzel->setRange(0, 3);
    m_pEinzel->setValue(0);

    struct Platz
    {
        BatchErgebnis ergebnis;
    };
    std::set<std::pair<quint64, quint64>> geschrieben;
    LongOperationPump pumpe(this);
    OrderedPipeline<Platz> pipeline(pumpe, { 0 });
    int nGesendet = 0;
    int nGenommen = 0;
    pipeline.send = [&](int n, Platz&, auto& jobs) {
        // Counted before the job is added, so the cleanup at the end covers this order too. The
        // job works on its own copy of the order.
        nGesendet = n + 1;
        jobs.add(
            0, [auftrag = auftraege[size_t(n)]] { return BatchBildMachen(auftrag); }, &Platz::ergebnis);
    };
    pipeline.take = [&](int n, Platz& platz, std::exception_ptr fehler) {
        // A cancel asked for before this picture is taken makes it the last one.
        const bool bLetztes = m_abbruch.load();
        const BatchAuftrag& auftrag = auftraege[size_t(n)];
        BatchErgebnis& ergebnis = platz.ergebnis;
        // An exception from the job discards whatever the result held; message 138 stands in as
        // the reason.
        if (fehler) {
            ergebnis = BatchErgebnis();
            ergebnis.strFehler = StringTable::load(138);
        }
        AddLog(StringTable::format(Res::IDS_BATCH_LESE, { auftrag.strQuelle }));
        if (ergebnis.bGelesen)
            AddLog(StringTable::format(Res::IDS_BATCH_SCHREIBE, { auftrag.strZiel }));
        if (!ergebnis.strWarnung.isEmpty())
            AddLog(ergebnis.strWarnung + u"\r\n"_s);
        if (!ergebnis.strStatus.isEmpty())
            AddLog(ergebnis.strStatus + u"\r\n"_s);
        if (ergebnis.bOk) {
            // The finished file goes onto its target only here, after the checks.
            const auto kennung = BpDateiKennung(auftrag.strZiel);
            // A target that does not exist yet has no identity and passes both checks. Example for
            // this one: "a.png" and "a.jpg" from one folder, both converted to ".jpg" under their
            // source names, share a target, and the second is refused instead of replacing the
            // first.
            if (kennung.second != 0 && geschrieben.count(kennung)) {
                ergebnis.bOk = false;
                ergebnis.strFehler
                    = StringTable::format(Res::IDS_BATCH_SCHON_GESCHRIEBEN, { auftrag.strZiel });
            } else if (kennung.second != 0 && quellen.count(kennung)) {
                // Protects the originals of this job, including those still waiting to be read.
                // With target "/Fotos/", the source "/Fotos/Urlaub/a.jpg" would be written onto
                // itself. Any other existing file is replaced by the rename.
                ergebnis.bOk = false;
                ergebnis.strFehler = StringTable::format(Res::IDS_BATCH_ZIEL_IST_QUELLE, { auftrag.strZiel });
            } else if (::rename(QFile::encodeName(auftrag.strTemp).constData(),
                           QFile::encodeName(auftrag.strZiel).constData())
                != 0) {
                ergebnis.bOk = false;
                ergebnis.strFehler = StringTable::format(9654, { auftrag.strZiel }) + u" ("_s
                    + qt_error_string(errno) + u')';
            } else {
                // Asked again after the rename, because the target now carries the identity of the
                // former temporary file; the pair read above is that of the replaced file, or
                // zero.
                geschrieben.insert(BpDateiKennung(auftrag.strZiel));
                m_geschrieben.append(auftrag.strZiel);
            }
        }
        if (!ergebnis.bOk)
            QFile::remove(auftrag.strTemp);
        QString strZeile = StringTable::load(ergebnis.bOk ? Res::IDS_BATCH_OK : Res::IDS_BATCH_NICHT_OK);
        if (!ergebnis.bOk && !ergebnis.strFehler.isEmpty())
            strZeile += u" : "_s + ergebnis.strFehler;
        AddLog(strZeile + u"\r\n"_s);
        nGenommen = n + 1;
        m_pEinzel->setValue(3);
        m_pZaehler->setText(StringTable::format(Res::IDS_D_VON_D, { nGenommen, nGesamt }));
        m_pGesamt->setValue(nGenommen);
        // False ends the run after this picture. A cancel that arrives during this call is seen at
        // the next take.
        return !bLetztes;
    };
    pipeline.tick = [&](int) {
        // Esc only sets the flag here; the stop itself comes from the take step.
        if (pumpe.escPressed())
            m_abbruch.store(true);
        if (m_pEinzel->value() >= 3)
            m_pEinzel->setValue(0);
        return true;
    };
    m_bLaeuft = true;
    pumpe.run([&] {
        if (m_abbruch.load())
            return;
        pipeline.run(nGesamt);
    });
    m_bLaeuft = false;
    // Pictures made but not taken (cancel) leave no files behind.
    for (int n = nGenommen; n < nGesendet; ++n)
        QFile::remove(auftraege[size_t(n)].strTemp);
}
