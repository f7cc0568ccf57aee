#include "admin/Twain.h"

#include "admin/DlgScanner.h"
#include "admin/DlgScannerQuelle.h"
#include "core/image/UtilBitmap.h"
#include "core/util/WorkQueue.h"
#include "platform/sane/ScanPage.h"
#include "resources/StringTable.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <atomic>
#include <memory>
#include <vector>

/// One worker that reads the pages of the open source and one that makes them ready for
/// storing, each taking its jobs in order; the destructor joins both, so the handle is never
/// closed under a running read.
class CTwain::CWarteschlange
{
public:
    explicit CWarteschlange(CTwain& twain)
        : m_lesen(1, [&twain](Seite& seite) { twain.SeiteErhalten(seite); })
        , m_aufbereiten(1, [&twain](Seite& seite) { twain.SeiteFertig(seite); })
    {
    }
    void cancel()
    {
        m_lesen.cancel();
        m_aufbereiten.cancel();
    }
    WorkQueue<Seite> m_lesen;
    WorkQueue<Seite> m_aufbereiten;
};

CTwain::CTwain()
    : m_pKontext(std::make_unique<QObject>())
    , m_nBudget(CUtilBitmap::kFullPixelBudget)
{
}

CTwain::~CTwain()
{
    UnloadSourceManager();
}

bool CTwain::LoadSourceManager()
{
    if (m_bGeladen)
        return true;
    m_bGeladen = scanner::ScannerLibrary::acquire();
    return m_bGeladen;
}

void CTwain::UnloadSourceManager()
{
    CloseSource();
    m_quellen.clear();
    m_bQuellenGesucht = false;
    if (m_bGeladen) {
        m_bGeladen = false;
        scanner::ScannerLibrary::release();
    }
}

QList<scanner::Device> CTwain::Quellen()
{
    return m_bQuellenGesucht ? m_quellen : QuellenSuchen();
}

QList<scanner::Device> CTwain::QuellenSuchen()
{
    m_quellen.clear();
    if (!m_bGeladen)
        return m_quellen;
    bool bFertig = false;
    WorkQueue<QList<scanner::Device>> suche(1, [&](QList<scanner::Device>& gefunden) {
        m_quellen = std::move(gefunden);
        bFertig = true;
    });
    LongOperationPump pumpe;
    pumpe.run([&] {
        // The library's calls run on one thread at a time: the pump lets no command start
        // another while the worker asks.
        suche.queue([] { return scanner::ScannerLibrary::devices(); });
        while (!bFertig)
            pumpe.waitForEvents(50);
    });
    m_bQuellenGesucht = true;
    return m_quellen;
}

bool CTwain::SelectSource(QWidget* pParent)
{
    if (!m_bGeladen)
        return false;
    const QList<scanner::Device> quellen = Quellen();
    CDlgScannerQuelle dlg(pParent, quellen, m_strQuelle);
    if (dlg.DoModal() != QDialog::Accepted || dlg.m_strQuelle.isEmpty())
        return false;
    m_strQuelle = dlg.m_strQuelle;
    return true;
}

bool CTwain::OpenSource(const QString& strQuelle)
{
    if (!strQuelle.isEmpty())
        m_strQuelle = strQuelle;
    if (!m_bGeladen || m_strQuelle.isEmpty())
        return false;
    if (m_quelle.isOpen() && m_quelle.name() == m_strQuelle)
        return true;
    CloseSource();
    return m_quelle.open(m_strQuelle) == scanner::Status::Good;
}

void CTwain::CloseSource()
{
    DisableSource();
    // The workers are joined before the handle goes.
    m_pWarteschlange.reset();
    m_quelle.close();
}

bool CTwain::SetImageCount(int nCount)
{
    if (nCount == 0 || nCount < -1)
        return false;
    m_nImageCount = nCount;
    return true;
}

bool CTwain::EnableSource(QWidget* pParent)
{
    if (!m_quelle.isOpen())
        return false;
    if (m_pFenster) {
        m_pFenster->raise();
        m_pFenster->activateWindow();
        return true;
    }
    m_pFenster = new CDlgScanner(m_quelle, pParent);
    QObject::connect(m_pFenster, &CDlgScanner::Scannen, m_pFenster, [this] { TransferImages(); });
    QObject::connect(m_pFenster, &CDlgScanner::Abbrechen, m_pFenster, [this] { CancelAllTransfers(); });
    QObject::connect(m_pFenster, &CDlgScanner::Schliessen, m_pFenster, [this] {
        CancelAllTransfers();
        if (OnCloseRequest())
            CloseSource();
    });
    m_pFenster->show();
    return true;
}

void CTwain::DisableSource()
{
    CancelAllTransfers();
    if (CDlgScanner* pFenster = m_pFenster) {
        m_pFenster = nullptr;
        pFenster->hide();
        pFenster->deleteLater();
    }
}

bool CTwain::Acquire(int nCount, QWidget* pParent)
{
    if (!IsSourceOpen() && !OpenSource())
        return false;
    if (!SetImageCount(nCount))
        return false;
    return EnableSource(pParent);
}

bool CTwain::IstEinzug() const
{
    const scanner::Option option = m_quelle.option(QStringLiteral("source"));
    if (option.index == 0)
        return false;
    const QString strQuelle = m_quelle.value(option.index).toString();
    for (const char* wort : { "adf", "feeder", "einzug", "duplex" })
        if (strQuelle.contains(QLatin1String(wort), Qt::CaseInsensitive))
            return true;
    return false;
}

void CTwain::TransferImages()
{
    if (m_bUebertragung || !m_quelle.isOpen() || !VorUebertragung())
        return;
    m_bUebertragung = true;
    m_nSeiten = 0;
    // A flatbed has one page per scan; a feeder has as many as the count allows.
    m_nPending = IstEinzug() ? m_nImageCount : 1;
    m_nZuLesen = m_nPending;
    m_nUnterwegs = 0;
    m_pBatchFehler = std::make_shared<std::atomic<bool>>(false);
    m_aufbereitung = SeitenAufbereitung();
    if (m_pFenster)
        m_pFenster->SetzeUebertragung(true);
    Nachfordern();
}

void CTwain::Nachfordern()
{
    // Two pages are asked for ahead, so the device goes on to the next page as soon as one is
    // read, whatever the GUI thread is busy with.
    while (m_nUnterwegs < 2 && m_nZuLesen != 0) {
        SeiteAnfordern();
        ++m_nUnterwegs;
        if (m_nZuLesen > 0)
            --m_nZuLesen;
    }
}

void CTwain::SeiteAnfordern()
{
    if (!m_pWarteschlange)
        m_pWarteschlange = std::make_unique<CWarteschlange>(*this);
    scanner::ScannerHandle* pQuelle = &m_quelle;
    const qint64 nBudget = m_nBudget;
    // The handle outlives the job: CloseSource joins the worker before it closes the handle.
    // A page asked for ahead is not begun once the one before it failed: a feeder pulls no
    // further sheet after a jam or when it ran empty.
    m_pWarteschlange->m_lesen.queue([pQuelle, nBudget, pFehler = m_pBatchFehler] {
        Seite seite;
        if (pFehler && pFehler->load()) {
            seite.status = scanner::Status::Cancelled;
            return seite;
        }
        seite = ScanneSeite(*pQuelle, nBudget);
        if (seite.status != scanner::Status::Good && pFehler)
            pFehler->store(true);
        return seite;
    });
}

CTwain::Seite CTwain::ScanneSeite(scanner::ScannerHandle& quelle, qint64 nBudget)
{
    Seite seite;
    scanner::ScanPage page(nBudget);
    std::vector<unsigned char> puffer(64 * 1024);
    while (!page.complete()) {
        seite.status = quelle.start();
        if (seite.status != scanner::Status::Good)
            return seite;
        seite.status = quelle.parameters(seite.parameter);
        if (seite.status != scanner::Status::Good) {
            seite.bOhneParameter = true;
            return seite;
        }
        if (!page.beginFrame(seite.parameter)) {
            seite.bZuGross = page.error() == scanner::ScanPage::Error::TooLarge;
            seite.status = seite.bZuGross ? scanner::Status::NoMem : scanner::Status::Inval;
            quelle.cancel();
            return seite;
        }
        for (;;) {
            int nLaenge = 0;
            const scanner::Status status = quelle.read(puffer.data(), int(puffer.size()), nLaenge);
            if (status == scanner::Status::Eof)
                break;
            if (status != scanner::Status::Good) {
                seite.status = status;
                return seite;
            }
            if (!page.append(puffer.data(), nLaenge)) {
                seite.bZuGross = page.error() == scanner::ScanPage::Error::TooLarge;
                seite.status = seite.bZuGross ? scanner::Status::NoMem : scanner::Status::Inval;
                quelle.cancel();
                return seite;
            }
        }
        page.endFrame();
        if (page.error() != scanner::ScanPage::Error::None) {
            seite.status = scanner::Status::Inval;
            quelle.cancel();
            return seite;
        }
    }
    seite.bild = page.image();
    if (seite.bild.isNull())
        seite.status = scanner::Status::Inval;
    return seite;
}

void CTwain::SeiteErhalten(Seite& seite)
{
    if (!m_bUebertragung || !m_pWarteschlange)
        return;
    if (m_nUnterwegs > 0)
        --m_nUnterwegs;
    // The device reads on while this page is made ready and stored; after an error (the feeder
    // ran empty among them) no page is asked for any more.
    if (seite.status == scanner::Status::Good)
        Nachfordern();
    // Errors take the same way, so they reach the GUI thread after the pages read before them.
    m_pWarteschlange->m_aufbereiten.queue(
        [seite = std::move(seite), aufbereitung = m_aufbereitung]() mutable {
            if (seite.status == scanner::Status::Good && aufbereitung)
                aufbereitung(seite);
            return std::move(seite);
        });
}

void CTwain::SeiteFertig(Seite& seite)
{
    if (!m_bUebertragung)
        return;
    // Each page is taken from an event of its own, so the window paints, its timers run and
    // the page shows before the next one is taken.
    m_eingang.push_back(std::move(seite));
    EingangPlanen();
}

void CTwain::EingangPlanen()
{
    if (m_bEingangGeplant || m_eingang.empty())
        return;
    m_bEingangGeplant = true;
    QTimer::singleShot(0, m_pKontext.get(), [this] {
        m_bEingangGeplant = false;
        // Storing a page may wait for the user (a save dialog without a database): the next
        // page waits until the one before is done.
        if (m_bImEmpfang || m_eingang.empty())
            return;
        Seite seite = std::move(m_eingang.front());
        m_eingang.pop_front();
        m_bImEmpfang = true;
        if (m_bUebertragung)
            SeiteVerarbeiten(seite);
        SeitenAbschliessen(false);
        m_bImEmpfang = false;
        EingangPlanen();
    });
}

void CTwain::SeiteVerarbeiten(Seite& seite)
{
    const bool bErste = m_nSeiten == 0;
    if (seite.status == scanner::Status::Good) {
        ++m_nSeiten;
        const int nEntscheidung = CheckTransfer(seite.parameter);
        if (nEntscheidung != 0 && nEntscheidung != 1) {
            CancelAllTransfers();
            return;
        }
        m_pEmpfang = &seite;
        const bool bWeiter = nEntscheidung == 0 ? TransferImage(seite.bild) : EndTransfer();
        m_pEmpfang = nullptr;
        if (!bWeiter && m_bUebertragung)
            CancelAllTransfers();
        return;
    }
    // The batch ends here, whatever went wrong. A feeder that ran empty after its pages is
    // the normal end; the user's cancel is silent. A page under way is cancelled with it.
    CancelAllTransfers();
    if (seite.bZuGross) {
        OnTransferFehler(StringTable::load(9965));
    } else if (seite.bOhneParameter) {
        OnTransferFehler(StringTable::format(9967, { scanner::statusText(seite.status) }));
    } else if (seite.status == scanner::Status::Cancelled
        || (seite.status == scanner::Status::NoDocs && !bErste)) {
        // nothing to say
    } else {
        OnTransferFehler(StringTable::format(9964, { scanner::statusText(seite.status) }));
    }
}

int CTwain::CheckTransfer(const scanner::Parameters&)
{
    return 0;
}

bool CTwain::TransferImage(const QImage& bild)
{
    OnImageReceived(bild);
    return EndTransfer();
}

bool CTwain::EndTransfer()
{
    if (!m_bUebertragung)
        return false;
    if (m_nPending > 0)
        --m_nPending;
    return m_nPending != 0;
}

void CTwain::CancelAllTransfers()
{
    if (!m_bUebertragung)
        return;
    m_quelle.cancel();
    if (m_pWarteschlange)
        m_pWarteschlange->cancel();
    BatchEnde();
}

void CTwain::BatchEnde()
{
    // What was taken is finished before the batch's message, which may run an event loop.
    SeitenAbschliessen(true);
    m_eingang.clear();
    m_aufbereitung = nullptr;
    if (m_bUebertragung) {
        m_bUebertragung = false;
        m_nPending = 0;
        m_nZuLesen = 0;
        m_nUnterwegs = 0;
        // Every page of the batch is in: the device is told the batch is over.
        m_quelle.cancel();
    }
    if (m_pFenster)
        m_pFenster->SetzeUebertragung(false);
}

void CTwain::OnTransferFehler(const QString&) { }
