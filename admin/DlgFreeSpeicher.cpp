/*
 * Fills a list with one row per drive while the slow space queries run elsewhere. InitDialog sizes
 * m_zeilen to the drive list and puts one question per drive on m_kanal; each answer reaches
 * Beantwortet with its drive's index, and the unbroken run of answered rows from the top moves
 * into the list control. WorkerFertig ends the round once the last row is in, and reject ends it
 * early.
 */
#include "admin/DlgFreeSpeicher.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "resources/DialogIds.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QFile>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <sys/statvfs.h>

using namespace Qt::StringLiterals;

CDlgFreeSpeicher::CDlgFreeSpeicher(QWidget* parent, Quelle quelle)
    : QDialog(parent)
    , m_quelle(std::move(quelle))
{
    // Both queries are filled in here so that InitDialog and the worker lambda can call them
    // without a check.
    if (!m_quelle.laufwerke)
        m_quelle.laufwerke = [] { return CLaufwerk::Liste(); };
    if (!m_quelle.frei)
        m_quelle.frei = &CDlgFreeSpeicher::FreiStatvfs;

    setObjectName(u"dlg_%1"_s.arg(Res::IDD_FREE_SPEICHER));
    setWindowTitle(u"Freier Speicher"_s);

    m_pListe = new CNeuListCtrl(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ANZEIGE_LISTE));
    m_pListe->setMinimumSize(460, 220);

    auto* schliessen = new QPushButton(u"Schließen"_s, this);
    schliessen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &CDlgFreeSpeicher::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pListe, 1);
    layout->addLayout(knoepfe);
}

CDlgFreeSpeicher::~CDlgFreeSpeicher() = default;

void CDlgFreeSpeicher::InitDialog()
{
    m_kanal.neu();
    m_pListe->SetReportStyle();
    m_pListe->SetColumns({ u"Laufwerk"_s, u"Beschreibung"_s, u"Freier Speicher"_s });

    const QList<LAUFWERK> laufwerke = m_quelle.laufwerke();
    m_zeilen = QList<QStringList>(laufwerke.size());
    m_nAngefuegt = 0;
    m_zustand = ZUSTAND_LAEUFT;
    setCursor(Qt::WaitCursor);
    // Without drives Beantwortet is never called, so the end of the round has to be queued here or
    // the wait cursor would stay.
    if (laufwerke.isEmpty()) {
        m_kanal.spaeter(this, [this] { WorkerFertig(); });
        return;
    }
    CPfadAnfrage& anfrage = CPfadAnfrage::Dienst();
    for (int i = 0; i < laufwerke.size(); ++i) {
        const LAUFWERK& lw = laufwerke.at(i);
        // The question captures copies and not the dialog, so it may still run after the dialog is
        // gone; only the answer touches `this`, and it depends on the channel being open.
        anfrage.fragen(
            m_kanal,
            [frei = m_quelle.frei, strWurzel = lw.strWurzel, art = lw.art] {
                return QStringList { strWurzel, CLaufwerk::ArtText(art),
                    CLaufwerk::FreiText(frei(strWurzel)) };
            },
            [this, i](const QStringList& zeile) { Beantwortet(i, zeile); });
    }
}

int CDlgFreeSpeicher::DoModal()
{
    InitDialog();
    return exec();
}

// An empty row means "not answered", which works because every answer carries three texts, even
// when the space could not be read. With three drives answering in the order 2, 0, 1, the first
// call only stores, the second appends row 0, and the third appends rows 1 and 2 and ends the
// round.
void CDlgFreeSpeicher::Beantwortet(int nIndex, const QStringList& texte)
{
    if (nIndex < 0 || nIndex >= m_zeilen.size())
        return;
    m_zeilen[nIndex] = texte;
    // In drive order: a row waits for every row above it.
    while (m_nAngefuegt < m_zeilen.size() && !m_zeilen.at(m_nAngefuegt).isEmpty())
        m_pListe->AddRow(m_zeilen.at(m_nAngefuegt++), 0);
    if (m_nAngefuegt == m_zeilen.size())
        WorkerFertig();
}

void CDlgFreeSpeicher::WorkerFertig()
{
    m_zustand = ZUSTAND_RUHE;
    unsetCursor();
    emit Fertig();
}

void CDlgFreeSpeicher::reject()
{
    // Rows still on their way are dropped with the link; nothing waits for the workers.
    m_kanal.schliessen();
    m_zustand = ZUSTAND_RUHE;
    unsetCursor();
    QDialog::reject();
}

std::optional<quint64> CDlgFreeSpeicher::FreiStatvfs(const QString& strWurzel)
{
    struct statvfs st = {};
    // A failed call gives no value, which keeps it distinct from a full drive with 0 bytes.
    if (::statvfs(QFile::encodeName(strWurzel).constData(), &st) != 0)
        return std::nullopt;
    // f_bavail counts blocks of f_frsize bytes. Both are widened before multiplying: 2,000,000
    // blocks of 4096 bytes make 8,192,000,000, too much for 32 bits.
    return quint64(st.f_bavail) * quint64(st.f_frsize);
}
