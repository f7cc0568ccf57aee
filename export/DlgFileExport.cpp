/*
 * Writes the chosen pictures of the list into an exchange-file pair. OnInitDialog counts the marks
 * and sets the default choice. OnExport checks the name, turns the choice into list positions,
 * locks the controls and does the rest inside a LongOperationPump: SchaetzeSpeicherbedarf weighs
 * the required against the free space, then CAustauschPaar takes the records one after another. A
 * picture that fails does not end the run; it becomes a line in the shared Rueckmeldung list,
 * which is shown after the controls are unlocked. Esc is polled between pictures, both while
 * estimating and while writing.
 */
#include "export/DlgFileExport.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/AustauschPaar.h"
#include "core/exchange/ExportBild.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ProcessSettings.h"
#include "core/util/UtilPfad.h"
#include "export/ExportIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names the widget "ctl_" plus its resource number and hands the same pointer back, so that
// creating and naming fit into one expression.
template<typename T> T* FeNummeriert(T* pWidget, int nId)
{
    pWidget->setObjectName(u"ctl_%1"_s.arg(nId));
    return pWidget;
}

// A query set in ProcessSettings goes before the file system's own figure. The MB result serves
// here as the sign of failure: below 0 gives -1, otherwise the finer KB value that came back
// through the pointer is returned.
qint64 FeFreierPlatzKB(const QString& strOrdner)
{
    qint64 nKB = 0;
    const auto query = ProcessSettings::current().freeSpaceQuery;
    const qint64 nMB = query ? query(strOrdner, &nKB) : CUtilPfad::GetFreeDiskSpaceMB(strOrdner, &nKB);
    return nMB < 0 ? -1 : nKB;
}

} // namespace

// Builds the controls and connects them but leaves counts, choice and progress unset; OnInitDialog
// does that, so it must run before the dialog is shown. Qt's parent ownership frees the widgets.
CDlgFileExport::CDlgFileExport(CBildArray& liste, FileExportDienste dienste, QWidget* parent)
    : QDialog(parent)
    , m_liste(liste)
    , m_dienste(std::move(dienste))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_FILE_EXPORT));
    setWindowTitle(u"Bilder in eine Datei exportieren"_s);
    m_pStatistik = FeNummeriert(new QLabel(this), Res::IDC_FE_STATISTIK);
    m_pStatistik->setMinimumWidth(420);
    m_pStatistik->setTextInteractionFlags(Qt::NoTextInteraction);
    m_pEscHinweis = FeNummeriert(new QLabel(u"Abbrechen mit Taste Esc"_s, this), Res::IDC_FE_ESC_HINWEIS);
    m_pFortschrittText = FeNummeriert(new QLabel(this), Res::IDC_FE_FORTSCHRITT_TEXT);
    m_pFortschritt = FeNummeriert(new QProgressBar(this), Res::IDC_FE_FORTSCHRITT);
    m_pFortschritt->setTextVisible(false);
    m_pName = FeNummeriert(new QLineEdit(this), Res::IDC_FE_NAME);
    m_pAlle = FeNummeriert(new QRadioButton(this), Res::IDC_PP_ALLE);
    m_pMarkiert = FeNummeriert(new QRadioButton(this), Res::IDC_PP_MARKIERT);
    m_pWaehlen = FeNummeriert(new QPushButton(u"..."_s, this), Res::IDC_FE_WAEHLEN);
    m_pExport = FeNummeriert(new QPushButton(u"Export"_s, this), Res::IDC_FE_EXPORT);
    m_pSchliessen = FeNummeriert(new QPushButton(u"Schließen"_s, this), Res::IDC_FE_SCHLIESSEN);
    // No button is the default one: Enter ends nothing.
    for (QPushButton* pKnopf : { m_pWaehlen, m_pExport, m_pSchliessen }) {
        pKnopf->setAutoDefault(false);
        pKnopf->setDefault(false);
    }
    // The group keeps the two choices exclusive by itself, whatever parent the layouts give them
    // later.
    auto* welche = new QButtonGroup(this);
    welche->addButton(m_pAlle, 0);
    welche->addButton(m_pMarkiert, 1);

    auto* pNameBox = new QGroupBox(u"Exportdateiname (*.krx) mit Verzeichnis"_s, this);
    auto* nameZeile = new QHBoxLayout(pNameBox);
    nameZeile->addWidget(m_pName, 1);
    nameZeile->addWidget(m_pWaehlen);
    auto* pWahlBox = new QGroupBox(this);
    auto* wahlSpalte = new QVBoxLayout(pWahlBox);
    wahlSpalte->addWidget(m_pAlle);
    wahlSpalte->addWidget(m_pMarkiert);
    auto* links = new QVBoxLayout;
    links->addWidget(pNameBox);
    links->addWidget(pWahlBox);
    links->addWidget(m_pStatistik);
    links->addWidget(m_pFortschrittText);
    links->addWidget(m_pFortschritt);
    links->addWidget(m_pEscHinweis);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(m_pExport);
    knoepfe->addWidget(m_pSchliessen);
    knoepfe->addStretch(1);
    // As the dialog's top layout it takes over the nested layouts, so nothing built here needs a
    // delete.
    auto* zeile = new QHBoxLayout(this);
    zeile->addLayout(links, 1);
    zeile->addLayout(knoepfe);

    connect(m_pWaehlen, &QPushButton::clicked, this, [this] { OnWaehlen(); });
    connect(m_pExport, &QPushButton::clicked, this, [this] { OnExport(); });
    // done() is called directly because accept() and reject() are empty in this class; exec() then
    // returns this id.
    connect(m_pSchliessen, &QPushButton::clicked, this, [this] { done(Res::IDC_FE_SCHLIESSEN); });
    // textChanged also fires when the code sets the text, so a path taken over by OnWaehlen
    // switches "Export" on just as typing does.
    connect(m_pName, &QLineEdit::textChanged, this,
        [this](const QString& strName) { m_pExport->setEnabled(!strName.isEmpty()); });
}

CDlgFileExport::~CDlgFileExport() = default;

void CDlgFileExport::closeEvent(QCloseEvent* event)
{
    // The close box ends nothing; "Schließen" does.
    event->ignore();
}

// Reads the marks from the list anew on each call, so the counts fit the list as it is when
// DoModal opens the dialog. With marked pictures "Markiert" is preselected; without them it is
// disabled and "Alle" is checked.
void CDlgFileExport::OnInitDialog()
{
    m_nMarkiert = 0;
    for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
        if (const CBild* pBild = m_liste.GetAt(i); pBild && (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0)
            ++m_nMarkiert;
    m_pAlle->setText(u"Alle angezeigten Bilder (Anzahl = %1)"_s.arg(m_liste.GetSize()));
    m_pMarkiert->setText(u"Alle markierten Bilder (Anzahl = %1)"_s.arg(m_nMarkiert));
    m_pMarkiert->setEnabled(m_nMarkiert > 0);
    (m_nMarkiert > 0 ? m_pMarkiert : m_pAlle)->setChecked(true);
    m_pStatistik->clear();
    m_pFortschrittText->clear();
    m_pEscHinweis->hide();
    // The range is 0 to 1 and not 0 to 0, which QProgressBar would show as a busy indicator.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    // Set by hand because textChanged does not fire for a text that was already there.
    m_pExport->setEnabled(!m_pName->text().isEmpty());
}

int CDlgFileExport::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgFileExport::OnWaehlen()
{
    // Goes in as the present name and is taken back only when the dialog returns 1; otherwise the
    // name stays as it was.
    QString strPfad = m_pName->text();
    if (FileDialogs::DlgFileSave(strPfad, u"Korvinax Exportdatei (*.krx)|*.krx||"_s, 1, this) == 1)
        m_pName->setText(strPfad);
}

// Returns positions in m_liste, not pointers, and leaves out null entries. With five pictures of
// which those at 1 and 3 are marked, "Markiert" gives {1, 3} and "Alle" {0, 1, 2, 3, 4}. The
// positions hold only while the list keeps its order.
QList<qsizetype> CDlgFileExport::GewaehlteIndexe() const
{
    QList<qsizetype> indexe;
    // A disabled "Markiert" counts as not chosen, so this must be asked before OnExport locks the
    // controls; afterwards it would give all pictures.
    const bool bNurMarkiert = m_pMarkiert->isChecked() && m_pMarkiert->isEnabled();
    for (qsizetype i = 0; i < m_liste.GetSize(); ++i) {
        const CBild* pBild = m_liste.GetAt(i);
        if (pBild && (!bNurMarkiert || (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0))
            indexe.append(i);
    }
    return indexe;
}

void CDlgFileExport::Fortschritt(int n, int nGesamt)
{
    // Capped because QProgressBar ignores a value above its maximum and would stay where it was.
    m_pFortschritt->setValue(qMin(n, m_pFortschritt->maximum()));
    m_pFortschrittText->setText(u"%1 / %2"_s.arg(n).arg(nGesamt));
}

// Adds up the file lengths in KB plus a flat allowance, then asks for the free space. When it
// returns false, nFrei is negative and must not be compared.
bool CDlgFileExport::SchaetzeSpeicherbedarf(const QList<qsizetype>& indexe, const QString& strOrdner,
    qint64& nBenoetigt, qint64& nFrei, bool* pbAbbruch)
{
    const int nGesamt = int(indexe.size());
    m_pFortschritt->setRange(0, qMax(nGesamt, 1));
    // The hint stays visible on return; the caller hides it on its ways out.
    m_pEscHinweis->show();
    qint64 nKB = 0;
    // Null when no pump is running; the estimate then goes through without serving events or Esc.
    LongOperationPump* pPumpe = LongOperationPump::running();
    for (int i = 0; i < nGesamt; ++i) {
        const CBild* pBild = m_liste.GetAt(indexe[i]);
        const QFileInfo info(pBild ? pBild->GetBildPath() : QString());
        // An unreadable file counts 0.
        const qint64 nLaenge = info.isFile() && info.isReadable() ? info.size() : 0;
        // Rounds up with room to spare: 1000 bytes count 1 KB, 2048 bytes 3 KB, an unreadable file
        // 1 KB.
        nKB += nLaenge / 1024 + 1;
        Fortschritt(i + 1, nGesamt);
        if (pPumpe) {
            pPumpe->poll();
            if (pPumpe->escPressed()) {
                if (pbAbbruch)
                    *pbAbbruch = true;
                break;
            }
        }
    }
    // Another 5 KB per picture and 5 KB once. The three files of 1, 3 and 1 KB thus need 5 + 15 +
    // 5 = 25 KB.
    nKB += 5 * qint64(nGesamt) + 5;
    nBenoetigt = nKB;
    nFrei = m_dienste.freierPlatzKB ? m_dienste.freierPlatzKB(strOrdner) : FeFreierPlatzKB(strOrdner);
    return nFrei >= 0;
}

// The result tells whether the pair was created, not whether all pictures went in: it stays true
// after Esc or after failed pictures.
bool CDlgFileExport::OnExport()
{
    CRueckmeldung& rueck = Rueckmeldung();
    // An absolute path with a title: nothing lands in the process's working folder.
    QString strName = m_pName->text().trimmed();
    const QFileInfo info(strName);
    const QString strDateiname = info.fileName();
    // The last dot decides: "Sommer" gets ".krx" appended, "Sommer.alt" stays as it is, and ".krx"
    // alone has an empty title and is refused.
    const qsizetype nPunkt = strDateiname.lastIndexOf(u'.');
    const QString strTitel = nPunkt < 0 ? strDateiname : strDateiname.left(nPunkt);
    if (!QDir::isAbsolutePath(strName) || strTitel.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FE_NAME_UNZULAESSIG, { m_pName->text() });
        return false;
    }
    if (nPunkt < 0) {
        strName += u".krx"_s;
        // Done before the lock below, since textChanged would switch "Export" on again in the
        // middle of it.
        m_pName->setText(strName);
    }
    const QString strOrdner = QFileInfo(strName).absolutePath();
    // Must come before the lock, because GewaehlteIndexe looks at whether "Markiert" is enabled.
    const QList<qsizetype> indexe = GewaehlteIndexe();
    const int nGesamt = int(indexe.size());

    bool bGeschrieben = false;
    // The dialog keeps its input while the run serves events: nothing may start a second run.
    const QList<QWidget*> sperren { m_pName, m_pAlle, m_pMarkiert, m_pWaehlen, m_pExport, m_pSchliessen };
    // Remembers the state of each control, so that a "Markiert" disabled for lack of marks does
    // not come back enabled.
    QList<bool> frei;
    for (QWidget* p : sperren) {
        frei.append(p->isEnabled());
        p->setEnabled(false);
    }
    LongOperationPump pumpe(this);
    // A return in here leaves just the lambda; the unlocking behind it still happens.
    pumpe.run([&] {
        rueck.ResetAbbruch();
        qint64 nBenoetigt = 0;
        qint64 nFrei = 0;
        const bool bBekannt = SchaetzeSpeicherbedarf(indexe, strOrdner, nBenoetigt, nFrei);
        // The space is compared only when it is known; exactly enough is accepted.
        if (bBekannt && nFrei < nBenoetigt) {
            QString strLaufwerk = QStorageInfo(strOrdner).rootPath();
            if (strLaufwerk.isEmpty())
                strLaufwerk = strOrdner;
            ProgMessageBox(
                CRueckmeldung::ART_FEHLER, Res::IDS_FE_KEIN_PLATZ, { nBenoetigt, strLaufwerk, nFrei });
            m_pEscHinweis->hide();
            return;
        }
        // With the free space unknown the user decides, and any answer but yes ends the run before
        // a file is created.
        if (!bBekannt
            && ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_FE_PLATZ_UNBEKANNT)
                != CRueckmeldung::IDYES) {
            m_pEscHinweis->hide();
            return;
        }

        CMyWaitCursor warten;
        CAustauschPaar paar;
        // 0 leaves the limit of CAustauschPaar in force.
        if (m_dienste.nMaxPosition > 0)
            paar.SetMaxPosition(m_dienste.nMaxPosition);
        const qint64 nZeit = m_dienste.uhr ? m_dienste.uhr() : QDateTime::currentSecsSinceEpoch();
        QString strFehlerPfad;
        QString strFehler;
        if (!paar.Anlegen(strName, qint32(nZeit), qint32(nGesamt), strFehlerPfad, strFehler)) {
            ProgMessageBox(
                CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_NICHT_ANGELEGT, { strFehlerPfad, strFehler });
            m_pEscHinweis->hide();
            return;
        }
        // From here on OnExport reports true, as the files exist.
        bGeschrieben = true;
        // The estimate has used the same bar and text, so both start over for the writing.
        m_pFortschritt->setRange(0, qMax(nGesamt, 1));
        m_pFortschritt->setValue(0);
        m_pStatistik->clear();
        m_pFortschrittText->clear();
        m_pEscHinweis->show();
        rueck.FehlerListeLeeren();
        pumpe.resetKeys();

        bool bVoll = false;
        for (int i = 0; i < nGesamt; ++i) {
            const CBild* pBild = m_liste.GetAt(indexe[i]);
            const QString strPfad = pBild ? pBild->GetBildPath() : QString();
            m_pStatistik->setText(strPfad);
            if (bVoll) {
                // The data file is as long as its positions can address: the rest is listed.
                rueck.AddFehlerZeile(StringTable::format(Res::IDS_FE_PAAR_VOLL, { strPfad }));
                continue;
            }
            QByteArray record;
            // The null test comes first because the call dereferences pBild.
            if (!pBild || CUtilExport::MakeExportBild(*pBild, record) != ExportBildFehler::Ok) {
                rueck.AddFehlerZeile(StringTable::format(Res::IDS_EXPORTDATEN_NICHT_GEBILDET, { strPfad }));
            } else {
                // Only Voll changes the further course, by setting bVoll; after the other failures
                // the picture is listed and the next one is tried.
                switch (paar.SchreibeBild(record, strPfad, strFehler)) {
                case CAustauschPaar::Schreiben::Ok:
                    break;
                case CAustauschPaar::Schreiben::Lesefehler:
                    rueck.AddFehlerZeile(
                        StringTable::format(Res::IDS_LESEFEHLER_DATEI, { strPfad, strFehler }));
                    break;
                case CAustauschPaar::Schreiben::Kurz:
                    rueck.AddFehlerZeile(StringTable::format(Res::IDS_FE_BILD_UNLESBAR, { strPfad }));
                    break;
                case CAustauschPaar::Schreiben::Voll:
                    bVoll = true;
                    rueck.AddFehlerZeile(StringTable::format(Res::IDS_FE_PAAR_VOLL, { strPfad }));
                    break;
                case CAustauschPaar::Schreiben::Schreibfehler:
                    rueck.AddFehlerZeile(
                        StringTable::format(Res::IDS_DATEI_SCHREIBFEHLER, { strPfad, strFehler }));
                    break;
                }
            }
            Fortschritt(i + 1, nGesamt);
            pumpe.poll();
            // A break and not a return, so that the pair is still closed below with the pictures
            // written so far.
            if (pumpe.escPressed())
                break;
            // poll() has served events, which may have changed the cursor.
            warten.Restore();
        }
        m_pEscHinweis->hide();
        // A failure to close concerns the whole pair, so its line carries the export name instead
        // of a picture's path.
        if (!paar.Schliessen())
            rueck.AddFehlerZeile(
                StringTable::format(Res::IDS_FE_EXPORT_NICHT_MOEGLICH, { strName, QString() }));
    });
    for (qsizetype i = 0; i < sperren.size(); ++i)
        sperren[i]->setEnabled(frei[i]);
    rueck.ZeigeFehlerListe(StringTable::load(Res::IDS_FE_NICHT_EXPORTIERT));
    return bGeschrieben;
}
