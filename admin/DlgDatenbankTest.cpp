/*
 * Builds the database test dialog and drives its run from OnTesten, which calls the ticked steps
 * one after another and lets a step's false result end the chain. Each record step goes through
 * Durchlauf, where m_pruefung walks the database and calls back into Datensatz for display and
 * Abbruch for the stop request. While such a pass works, m_pPumpe points to a pump on the stack;
 * this pointer also tells reject and OnTesten that a pass is under way. m_bAbbruch carries the
 * stop request and stays set until the next run begins. Findings go to a modal result dialog, and
 * what the user accepts there is carried out by the deleting and rebuilding methods further down.
 */
#include "admin/DlgDatenbankTest.h"

#include "admin/AdminIds.h"
#include "admin/DlgTestDatenbankAnzeige.h"
#include "admin/DlgTestDatenbankAnzeige2.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilAudio.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/dialogs/ControlName.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// How often a pass serves the pump (paint, timers, Esc).
constexpr int kPollMs = 20;

QCheckBox* checkBox(QWidget* parent, int nId, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(ctlName(nId));
    return box;
}

QLabel* statisch(QWidget* parent, int nId)
{
    auto* label = new QLabel(parent);
    label->setObjectName(ctlName(nId));
    // Plain text keeps a path that contains characters such as "<" from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(360);
    return label;
}

// True when `strPfad` lies strictly inside the folder `strOrdner` (symbolic links resolved).
bool imOrdner(const QString& strPfad, const QString& strOrdner)
{
    const QString strWurzel = QFileInfo(strOrdner).canonicalFilePath();
    // Resolves the folder that holds the file, not the file itself, so the test also works for a
    // file that no longer exists. canonicalFilePath is empty for a missing folder, and the check
    // below then answers false.
    const QString strDatei = QFileInfo(QFileInfo(strPfad).absolutePath()).canonicalFilePath();
    if (strWurzel.isEmpty() || strDatei.isEmpty())
        return false;
    // The separator keeps folders with a common beginning apart: with the root
    // "/home/anna/Bilder", a file in "/home/anna/Bilder2" does not match "/home/anna/Bilder/",
    // while one in "/home/anna/Bilder/2020" does. The equality covers files directly in the root.
    return strDatei == strWurzel || strDatei.startsWith(CUtilPfad::AddSeparator(strWurzel));
}

} // namespace

// Creates the controls and the layout only; ticks, enable states and progress get their starting
// values in InitDialog, which has to run before the dialog is used. m_pruefung works on the same
// database object as the dialog.
CDlgDatenbankTest::CDlgDatenbankTest(QWidget* parent, CKuvo& kuvo, Dienste dienste)
    : QDialog(parent)
    , m_kuvo(kuvo)
    , m_dienste(std::move(dienste))
    , m_pruefung(kuvo)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_DATENBANK_TEST));
    setWindowTitle(u"Test der Datenbank"_s);

    m_pReparieren = checkBox(
        this, Res::IDC_TEST_REPARIEREN, u"Datenbank reparieren und komprimieren (wird empfohlen)"_s);
    m_pDateien = checkBox(this, Res::IDC_TEST_DATEIEN,
        u"Sind zu allen Einträgen in der Datenbank auch die Bilder noch vorhanden ?"_s);
    m_pWaisen = checkBox(this, Res::IDC_TEST_WAISEN,
        u"Sind zu allen Bildern auch die Einträgen in der Datenbank vorhanden ?\n"
        u"Nur wenn die Bilder als Kopie in der Datenbank stehen !"_s);
    m_pLesbarkeit = checkBox(this, Res::IDC_TEST_LESBARKEIT,
        u"Können alle Bilddateien auch gelesen werden ?\n"
        u"Damit werden zerstörte Bilder entdeckt. ACHTUNG:  Dieser Test kann lange dauern !!"_s);
    m_pBildanzeige = checkBox(
        this, Res::IDC_TEST_BILDANZEIGE, u"Mit Bildanzeige\nDer Test dauert dadurch erheblich länger. "_s);

    m_pAktion = statisch(this, Res::IDC_TEST_AKTION);
    m_pObjekt = statisch(this, Res::IDC_TEST_OBJEKT);
    // A long path must not widen the dialog while it runs.
    m_pObjekt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pZaehler = statisch(this, Res::IDC_TEST_ZAEHLER);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(ctlName(Res::IDC_TEST_PROGRESS));
    m_pProgress->setTextVisible(false);

    m_pAnzeige = new QLabel(this);
    m_pAnzeige->setObjectName(ctlName(Res::IDC_TEST_ANZEIGE));
    m_pAnzeige->setFrameShape(QFrame::StyledPanel);
    m_pAnzeige->setFixedSize(200, 150);
    m_pAnzeige->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pTesten = new QPushButton(u"Testen"_s, this);
    m_pTesten->setObjectName(ctlName(Res::IDC_TEST_TESTEN));
    m_pTesten->setDefault(true);
    connect(m_pTesten, &QPushButton::clicked, this, [this] { OnTesten(); });
    m_pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    m_pAbbrechen->setObjectName(ctlName(CRueckmeldung::IDCANCEL));
    connect(m_pAbbrechen, &QPushButton::clicked, this, &CDlgDatenbankTest::reject);
    // The repair check is left out because it has no influence on the enable states. The signal is
    // clicked, which setChecked does not emit, so code that sets ticks must call EnableStates
    // itself.
    for (QCheckBox* box : { m_pDateien, m_pWaisen, m_pLesbarkeit })
        connect(box, &QCheckBox::clicked, this, &CDlgDatenbankTest::EnableStates);

    auto* pruefungen = new QVBoxLayout;
    for (QCheckBox* box : { m_pReparieren, m_pDateien, m_pWaisen, m_pLesbarkeit })
        pruefungen->addWidget(box);
    auto* eingerueckt = new QHBoxLayout;
    eingerueckt->addSpacing(24);
    eingerueckt->addWidget(m_pBildanzeige);
    pruefungen->addLayout(eingerueckt);

    auto* stand = new QVBoxLayout;
    stand->addWidget(m_pAktion);
    stand->addWidget(m_pObjekt);
    stand->addWidget(m_pZaehler);
    stand->addWidget(m_pProgress);
    stand->addStretch(1);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(stand, 1);
    mitte->addWidget(m_pAnzeige);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pTesten);
    knoepfe->addWidget(m_pAbbrechen);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pruefungen);
    layout->addLayout(mitte);
    layout->addLayout(knoepfe);
}

CDlgDatenbankTest::~CDlgDatenbankTest() = default;

void CDlgDatenbankTest::InitDialog()
{
    // The search for files without entries applies only to an open database that holds its
    // pictures as copies. Otherwise its check is both cleared and disabled, and the same is done
    // below with repair for a closed or read-only database.
    const bool bKopien = m_kuvo.IsOpen() && m_kuvo.IsDuplikate();
    m_pWaisen->setChecked(bKopien);
    m_pWaisen->setEnabled(bKopien);
    Texte(QString());
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pDateien->setChecked(true);
    m_pLesbarkeit->setChecked(true);
    const bool bSchreibbar = m_kuvo.IsOpen() && !m_kuvo.IsReadOnly();
    m_pReparieren->setChecked(bSchreibbar);
    m_pReparieren->setEnabled(bSchreibbar);
    m_pBildanzeige->setChecked(false);
    EnableStates();
}

int CDlgDatenbankTest::DoModal()
{
    InitDialog();
    return exec();
}

// Testen needs at least one of the three checks; a ticked repair alone does not enable it.
// OnTesten also relies on this method to give the button back after a run.
void CDlgDatenbankTest::EnableStates()
{
    m_pBildanzeige->setEnabled(m_pLesbarkeit->isChecked());
    m_pTesten->setEnabled(m_pDateien->isChecked() || m_pWaisen->isChecked() || m_pLesbarkeit->isChecked());
}

void CDlgDatenbankTest::reject()
{
    // During a pass the dialog must stay open, since the pass is still on the call stack and uses
    // its members. The request is only noted here; Abbruch reports it to the running check, and a
    // second press closes the dialog once the pass has ended.
    if (m_pPumpe) {
        m_bAbbruch = true;
        return;
    }
    QDialog::reject();
}

// Arguments left out are empty strings, so a call with only an action also clears the object and
// the counter of the step before.
void CDlgDatenbankTest::Texte(const QString& aktion, const QString& objekt, const QString& zaehler)
{
    m_pAktion->setText(aktion);
    m_pObjekt->setText(objekt);
    m_pZaehler->setText(zaehler);
}

void CDlgDatenbankTest::Fortschritt(int n, int nAnzahl)
{
    m_pProgress->setValue(n);
    m_pZaehler->setText(u"%1 / %2"_s.arg(n).arg(nAnzahl));
}

bool CDlgDatenbankTest::OnTesten()
{
    // The pump delivers events while a pass runs, so this can be entered again from within a run;
    // the second call changes nothing and returns false.
    if (m_pPumpe)
        return false;
    m_bAbbruch = false;
    // An invalid clock makes the first record of the run update the display at once instead of
    // waiting for an interval to pass.
    m_uhr.invalidate();
    m_pTesten->setEnabled(false);
    bool bOk = true;
    // The tick alone is not enough: a disabled check must not start its step even if it is still
    // ticked. The same holds for the search for files without entries below.
    if (m_pReparieren->isChecked() && m_pReparieren->isEnabled()) {
        Texte(StringTable::load(Res::IDS_TEST_REPARIEREN));
        m_pProgress->setValue(0);
        bOk = m_kuvo.RepairAndCompact();
    }
    if (bOk && m_pDateien->isChecked())
        bOk = EintraegeTesten();
    if (bOk && m_pWaisen->isChecked() && m_pWaisen->isEnabled())
        bOk = WaisenTesten();
    if (bOk && m_pLesbarkeit->isChecked())
        bOk = LesbarkeitTesten();
    EnableStates();
    // A stopped run, a failed repair and a step with findings all arrive here with false, so the
    // closing message appears only when nothing was left open.
    if (bOk)
        ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_TEST_KEINE_FEHLER);
    return bOk;
}

// ---- record passes ------------------------------------------------------------------------

bool CDlgDatenbankTest::Durchlauf(int nModus)
{
    Texte(StringTable::load(Res::IDS_TEST_EINLESEN));
    const int nAnzahl = m_kuvo.GetAnzahl();
    // A QProgressBar with the range 0 to 0 shows a busy animation, so an empty database gets the
    // range 0 to 1.
    m_pProgress->setRange(0, std::max(nAnzahl, 1));
    m_pProgress->setValue(0);
    bool bOk = false;
    LongOperationPump pumpe(this);
    // Set only while the local pump exists and cleared before it is destroyed; a pointer left
    // behind would make reject believe that a pass is still running and Abbruch use a dead object.
    m_pPumpe = &pumpe;
    m_pollUhr.start();
    pumpe.run([&] { bOk = m_pruefung.Durchlauf(nModus, this); });
    m_pPumpe = nullptr;
    // A stop requested around the last record may come too late for the check to notice, so the
    // flag is tested as well and the step still counts as not passed.
    return bOk && !m_bAbbruch;
}

void CDlgDatenbankTest::Datensatz(int n, int nAnzahl, const QString& strPfad, qint64 nKey, int nModus)
{
    // With 250 records, number 250 updates the bar whatever the clock says, so the display ends on
    // "250 / 250" and not on the last value that happened to fall on an interval.
    if (!m_uhr.isValid() || m_uhr.elapsed() >= CKuvo::GetFortschrittIntervall() || n >= nAnzahl) {
        Fortschritt(n, nAnzahl);
        m_uhr.start();
    }
    m_pObjekt->setText(nModus == CDatenbankPruefung::MODUS_EINTRAEGE
            ? StringTable::format(Res::IDS_TEST_MINIATURBILD, { nKey })
            : StringTable::format(Res::IDS_TEST_DATEIEXISTENZ, { strPfad }));
    if (n >= nAnzahl)
        m_pObjekt->clear();
}

bool CDlgDatenbankTest::Abbruch()
{
    // Serving events for each record would slow the pass, so this happens at most every kPollMs.
    // It comes before the flags are read, so a click on Abbrechen delivered by this poll already
    // counts in the same call.
    if (m_pPumpe && m_pollUhr.elapsed() >= kPollMs) {
        m_pPumpe->poll();
        m_pollUhr.start();
    }
    if (m_pPumpe && (m_pPumpe->escPressed() || m_pPumpe->abortRequested()))
        m_bAbbruch = true;
    return m_bAbbruch;
}

// ---- entries without files ------------------------------------------------------------------

bool CDlgDatenbankTest::EintraegeTesten()
{
    if (!Durchlauf(CDatenbankPruefung::MODUS_EINTRAEGE))
        return false;
    // Works on its own copy of the findings. An entry that lacks both file and thumbnail lands in
    // both lists below and can therefore be offered twice, first for deletion and then for
    // rebuilding.
    const QList<TestEintrag> gefunden = m_pruefung.Eintraege();
    if (gefunden.isEmpty())
        return true;
    QList<TestEintrag> ohneDatei;
    QList<TestEintrag> ohneThumbnail;
    for (const TestEintrag& e : gefunden) {
        if (!e.bDatei)
            ohneDatei.append(e);
        if (!e.bThumbnail)
            ohneThumbnail.append(e);
    }
    auto pfade = [](const QList<TestEintrag>& liste) {
        QStringList p;
        for (const TestEintrag& e : liste)
            p.append(e.strPfad);
        return p;
    };
    const QString strNichtAusgefuehrt = NichtAusgefuehrt(SCHRITT_EINTRAEGE);
    if (!ohneDatei.isEmpty()) {
        CDlgTestDatenbankAnzeige dlg(
            this, Res::IDS_TEST_DATEIEN_FEHLEN, pfade(ohneDatei), CDlgTestDatenbankAnzeige::AKTION_LOESCHEN);
        dlg.SetHinweis(strNichtAusgefuehrt);
        if (dlg.DoModal() == QDialog::Accepted)
            EintraegeLoeschen(ohneDatei);
    }
    // An entry whose row was deleted just now needs no thumbnail any more.
    QList<TestEintrag> nochDa;
    // An entry with its file was never offered for deletion and is kept without a query. For one
    // without a file, Seek tells whether its row survived, for instance because the user declined
    // the deletion.
    for (const TestEintrag& e : std::as_const(ohneThumbnail)) {
        if (e.bDatei)
            nochDa.append(e);
        else if (m_kuvo.Seek(e.nKey))
            nochDa.append(e);
    }
    if (!nochDa.isEmpty()) {
        CDlgTestDatenbankAnzeige dlg(
            this, Res::IDS_TEST_INKONSISTENT, pfade(nochDa), CDlgTestDatenbankAnzeige::AKTION_NEU_ERSTELLEN);
        dlg.SetHinweis(strNichtAusgefuehrt);
        if (dlg.DoModal() == QDialog::Accepted)
            ThumbnailsNeuErstellen(nochDa);
    }
    // False even if the user had everything mended: the run ends after findings, and a new run has
    // to confirm the result.
    return false;
}

bool CDlgDatenbankTest::DateiLoeschen(const QString& strPfad, bool bPapierkorb)
{
    // Only what lies inside the database folder: a stored file name may name any file.
    const QString strOrdner = m_kuvo.GetVerzeichnis();
    if (strOrdner.isEmpty() || !imOrdner(strPfad, strOrdner))
        return false;
    // The document object needs a list to work with; without a shown list an empty local one takes
    // its place.
    CBildArray leer;
    CKuvoDokument dokument(m_kuvo, m_dienste.pListe ? *m_dienste.pListe : leer);
    if (!dokument.DeleteFile(strPfad, bPapierkorb, strOrdner))
        return false;
    // The audio file is tested against the folder separately, as its path comes from its own
    // lookup. The return value speaks for the picture only; a failed deletion of the audio file
    // does not change it.
    const QString strAudio = CUtilAudio::GetAudioFile(QFileInfo(strPfad).absoluteFilePath());
    if (!strAudio.isEmpty() && imOrdner(strAudio, strOrdner))
        dokument.DeleteFile(strAudio, bPapierkorb, strOrdner);
    return true;
}

void CDlgDatenbankTest::EintraegeLoeschen(const QList<TestEintrag>& eintraege)
{
    {
        // The shown list is emptied and the views are told before the first row goes, so they do
        // not keep showing entries that are about to vanish.
        CMyWaitCursor warten;
        if (m_dienste.pListe)
            m_dienste.pListe->DeleteAll(true);
        if (m_dienste.hinweis) {
            m_dienste.hinweis(ViewHint::RESET);
            m_dienste.hinweis(ViewHint::TEXTE_SPEICHERN);
        }
    }
    const int nAnzahl = int(eintraege.size());
    m_pProgress->setRange(0, std::max(nAnzahl, 1));
    m_pProgress->setValue(0);
    Texte(StringTable::load(Res::IDS_TEST_LOESCHEN));
    CMyWaitCursor warten;
    const bool bKopien = m_kuvo.IsDuplikate();
    m_kuvo.BeginTransaction();
    QStringList dateien;
    for (int i = 0; i < nAnzahl; ++i) {
        const TestEintrag& e = eintraege.at(i);
        // A path is noted only if its row could be deleted and the database holds copies; linked
        // pictures belong to the user and stay. If the commit fails, the noted paths are dropped
        // and no file is touched.
        if (m_kuvo.DeleteBild(e.nKey, QString()) && bKopien)
            dateien.append(e.strPfad);
        Fortschritt(i + 1, nAnzahl);
    }
    // Files go only once their rows are really gone.
    if (m_kuvo.CommitTransaction()) {
        for (const QString& strPfad : std::as_const(dateien)) {
            m_pObjekt->setText(strPfad);
            DateiLoeschen(strPfad, false);
        }
    }
    m_pObjekt->clear();
}

void CDlgDatenbankTest::ThumbnailsNeuErstellen(const QList<TestEintrag>& eintraege)
{
    const int nAnzahl = int(eintraege.size());
    m_pProgress->setRange(0, std::max(nAnzahl, 1));
    m_pProgress->setValue(0);
    Texte(u"Miniaturbilder neu erstellen ..."_s);
    Rueckmeldung().FehlerListeLeeren();
    bool bFehler = false;
    {
        // The block limits the wait cursor to the loop, so it is gone before the error list opens.
        CMyWaitCursor warten;
        for (int i = 0; i < nAnzahl; ++i) {
            const TestEintrag& e = eintraege.at(i);
            m_pObjekt->setText(e.strPfad);
            // MakeThumbnail builds the missing thumbnail from the file and stores it; a store
            // that did not happen is tried once more here.
            std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), e.nKey);
            if (pBild) {
                pBild->MakeThumbnail();
                if (!m_kuvo.ExistsThumbnail(e.nKey))
                    m_kuvo.WriteThumbnail(*pBild);
            }
            // Reached also when the entry could not be read. A line is added only if the thumbnail
            // is still missing and the file is not there, which is the case for entries the user
            // chose not to delete.
            if (!m_kuvo.ExistsThumbnail(e.nKey) && CUtilPfad::FileExists(e.strPfad) != 1) {
                Rueckmeldung().AddFehlerZeile(StringTable::format(Res::IDS_DATEI_FEHLT, { e.strPfad }));
                bFehler = true;
            }
            Fortschritt(i + 1, nAnzahl);
        }
    }
    m_pObjekt->clear();
    if (bFehler)
        Rueckmeldung().ZeigeFehlerListe();
}

// ---- files without entries ------------------------------------------------------------------

bool CDlgDatenbankTest::WaisenTesten()
{
    // The files must be collected before the record pass; what Dateien() still holds after it are
    // the files without an entry.
    m_pruefung.SucheDateien();
    if (!Durchlauf(CDatenbankPruefung::MODUS_WAISEN))
        return false;
    const QStringList waisen = m_pruefung.Dateien();
    m_pruefung.Dateien().clear();
    if (waisen.isEmpty())
        return true;
    // The result dialog deletes through DateiLoeschen, so the limit to the database folder applies
    // there too, and it passes on whether the recycle bin is used. Capturing this is sound because
    // the dialog is modal and ends before this method returns.
    CDlgTestDatenbankAnzeige2 dlg(this, Res::IDS_TEST_WAISEN, waisen, {},
        [this](const QString& strPfad, bool bPapierkorb) { return DateiLoeschen(strPfad, bPapierkorb); });
    dlg.SetHinweis(NichtAusgefuehrt(SCHRITT_WAISEN));
    dlg.DoModal();
    return false;
}

// ---- readability ----------------------------------------------------------------------------

bool CDlgDatenbankTest::LesbarkeitTesten()
{
    // Works in two phases: a record pass gathers the paths, then the files are decoded under a
    // second pump. Both phases can be stopped in the same way.
    if (!Durchlauf(CDatenbankPruefung::MODUS_LESBARKEIT))
        return false;
    QStringList pfade;
    for (const TestEintrag& e : m_pruefung.Eintraege())
        pfade.append(e.strPfad);
    // Nothing to decode counts as passed, so OnTesten goes on to its closing message after this
    // one.
    if (pfade.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_KEINE_BILDER_GEFUNDEN);
        Texte(QString());
        return true;
    }
    const int nAnzahl = int(pfade.size());
    Texte(StringTable::load(Res::IDS_TEST_TESTE_BILD));
    m_pProgress->setRange(0, nAnzahl);
    m_pProgress->setValue(0);
    // With the display the workers also fit each picture into it from their own decode; here
    // it is only drawn.
    const QSize anzeige = m_pBildanzeige->isChecked() ? m_pAnzeige->contentsRect().size() : QSize();
    QStringList fehlerPfade;
    QStringList fehlerTexte;
    bool bOk = false;
    LongOperationPump pumpe(this);
    m_pPumpe = &pumpe;
    bOk = CDatenbankPruefung::Lesbarkeit(
        pumpe, pfade,
        [&](int i, const BildLesbarkeit::Ergebnis& ergebnis) {
            const int n = i + 1;
            // Both lists grow together, so the text at an index belongs to the path at the same
            // index; the result dialog receives them as a pair.
            if (!ergebnis.isLesbar()) {
                fehlerPfade.append(pfade.at(i));
                fehlerTexte.append(CDatenbankPruefung::FehlerText(ergebnis));
            } else if (!ergebnis.anzeige.isNull()) {
                BildZeigen(ergebnis.anzeige);
            }
            if (!m_uhr.isValid() || m_uhr.elapsed() >= CKuvo::GetFortschrittIntervall() || n == nAnzahl) {
                m_pObjekt->setText(pfade.at(i));
                Fortschritt(n, nAnzahl);
                m_uhr.start();
            }
            return !Abbruch();
        },
        [&] {
            // Each wait for the workers serves the pump's events.
            m_pollUhr.start();
            // As the clock was restarted just before, Abbruch does not poll again here and only
            // reads the stop flags.
            return !Abbruch();
        },
        anzeige);
    m_pPumpe = nullptr;
    m_pObjekt->clear();
    if (!bOk || m_bAbbruch)
        return false;
    if (fehlerPfade.isEmpty())
        return true;
    // No note about skipped checks is set, because this is the last step.
    CDlgTestDatenbankAnzeige2 dlg(this, Res::IDS_TEST_LESEFEHLER, fehlerPfade, fehlerTexte);
    dlg.DoModal();
    return false;
}

void CDlgDatenbankTest::BildZeigen(const QImage& bild)
{
    // The workers deliver a QImage; the conversion to QPixmap has to take place here on the GUI
    // thread.
    m_pAnzeige->setPixmap(QPixmap::fromImage(bild));
    // Drawn now: the pass serves paint events only every few files.
    m_pAnzeige->repaint();
}

QString CDlgDatenbankTest::NichtAusgefuehrt(int nSchritt) const
{
    // The later checks the user ticked that the run now leaves out.
    QStringList namen;
    // The step numbers follow the run order, so a larger number means a later check. With
    // everything ticked, step 2 names both remaining checks and step 3 only the readability test;
    // with nothing left to name, the result is empty.
    if (nSchritt < SCHRITT_WAISEN && m_pWaisen->isChecked() && m_pWaisen->isEnabled())
        namen.append(u"– "_s + StringTable::load(Res::IDS_TEST_NAME_WAISEN));
    if (nSchritt < SCHRITT_LESBARKEIT && m_pLesbarkeit->isChecked())
        namen.append(u"– "_s + StringTable::load(Res::IDS_TEST_NAME_LESBARKEIT));
    if (namen.isEmpty())
        return QString();
    return StringTable::format(Res::IDS_TEST_NICHT_AUSGEFUEHRT, { namen.join(u'\n') });
}
