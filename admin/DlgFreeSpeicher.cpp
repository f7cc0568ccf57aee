#include "admin/DlgFreeSpeicher.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/ResourceIds.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/work/DialogLauf.h"

#include <QtCore/QFile>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <atomic>
#include <mutex>
#include <sys/statvfs.h>
#include <thread>

using namespace Qt::StringLiterals;

struct CDlgFreeSpeicher::Lauf : DialogLauf<CDlgFreeSpeicher>
{
    static void Arbeiten(std::shared_ptr<Lauf> lauf, QList<LAUFWERK> laufwerke, FreiAbfrage frei);
};

CDlgFreeSpeicher::CDlgFreeSpeicher(QWidget* parent, Quelle quelle)
    : QDialog(parent)
    , m_quelle(std::move(quelle))
{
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

CDlgFreeSpeicher::~CDlgFreeSpeicher()
{
    Trennen();
}

void CDlgFreeSpeicher::Trennen()
{
    if (!m_lauf)
        return;
    m_lauf->bStop = true;
    std::lock_guard<std::mutex> guard(m_lauf->lock);
    m_lauf->pDialog = nullptr;
}

void CDlgFreeSpeicher::InitDialog()
{
    Trennen();
    m_pListe->SetReportStyle();
    m_pListe->SetColumns({ u"Laufwerk"_s, u"Beschreibung"_s, u"Freier Speicher"_s });

    m_lauf = std::make_shared<Lauf>();
    m_lauf->pDialog = this;
    m_zustand = ZUSTAND_LAEUFT;
    setCursor(Qt::WaitCursor);
    std::thread(&Lauf::Arbeiten, m_lauf, m_quelle.laufwerke(), m_quelle.frei).detach();
}

int CDlgFreeSpeicher::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgFreeSpeicher::ZeileAnfuegen(const QStringList& texte)
{
    m_pListe->AddRow(texte, 0);
}

void CDlgFreeSpeicher::WorkerFertig()
{
    m_zustand = ZUSTAND_RUHE;
    unsetCursor();
    emit Fertig();
}

void CDlgFreeSpeicher::reject()
{
    // Rows still on their way are dropped with the link; nothing waits for the worker.
    Trennen();
    m_zustand = ZUSTAND_RUHE;
    unsetCursor();
    QDialog::reject();
}

std::optional<quint64> CDlgFreeSpeicher::FreiStatvfs(const QString& strWurzel)
{
    struct statvfs st = {};
    if (::statvfs(QFile::encodeName(strWurzel).constData(), &st) != 0)
        return std::nullopt;
    return quint64(st.f_bavail) * quint64(st.f_frsize);
}

// The worker: one row per drive, in list order. A stop is seen before each drive, so after
// "Schließen" at most the query already running finishes, and its row is dropped.
void CDlgFreeSpeicher::Lauf::Arbeiten(std::shared_ptr<Lauf> lauf, QList<LAUFWERK> laufwerke, FreiAbfrage frei)
{
    for (const LAUFWERK& lw : std::as_const(laufwerke)) {
        if (lauf->bStop)
            return;
        const QStringList zeile
            = { lw.strWurzel, CLaufwerk::ArtText(lw.art), CLaufwerk::FreiText(frei(lw.strWurzel)) };
        if (lauf->bStop)
            return;
        lauf->Melden([lauf, zeile](CDlgFreeSpeicher* dlg) { dlg->ZeileAnfuegen(zeile); });
    }
    lauf->Melden([lauf](CDlgFreeSpeicher* dlg) { dlg->WorkerFertig(); });
}
