#pragma once
// CTwain: the scanner source and its state sequence over the SANE layer
// (platform/sane/Scanner.h): library loaded (sane_init), manager open, source selected, source
// open (a device handle), source enabled (its own window, CDlgScanner, shown modeless), and
// the transfers. A transfer batch starts when the user presses "Scannen" in the source's
// window: each page is scanned on one worker of a WorkQueue (sane_start, the parameters,
// sane_read until the frame ends, the frames joined by scanner::ScanPage). Two pages are asked
// for ahead, and one more as each arrives, while the count allows and the source is a feeder,
// until the feeder is empty. Each page then passes a second worker, which makes it ready for storing
// (SeitenAufbereitung: the store file encoded, the thumbnail made), and reaches the GUI thread
// in the order read, where CheckTransfer decides and TransferImage hands it to
// OnImageReceived. So the device reads a page while the one before is encoded and the one
// before that is stored. After each page taken, SeitenAbschliessen tells the owner, which may
// finish it together with the pages that follow (one commit for many); at the batch's end it
// is told to finish everything.
//
// Who owns what: the handle, the window and both queues belong to this object. Only cancel()
// reaches the handle while a page is being read; the handle is closed only after the queues'
// workers were joined. The source stays enabled after its transfers, until the user closes its
// window (OnCloseRequest) or a command closes the source.
//
// GUI thread only.

#include "admin/BitmapSpeichern.h"
#include "admin/DlgScanner.h"
#include "platform/sane/Scanner.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

class CTwain
{
public:
    /// What a page job hands back.
    struct Seite
    {
        scanner::Status status = scanner::Status::Good;
        scanner::Parameters parameter;
        QImage bild;
        /// The page went beyond the pixel budget and was cancelled.
        bool bZuGross = false;
        /// The device gave no parameters (sane_get_parameters failed).
        bool bOhneParameter = false;
        /// The page made ready for storing on the worker (SeitenAufbereitung), if it was.
        std::optional<VorbereitetesBild> vorbereitet;
    };
    /// Makes a page that was read well ready for storing; runs on a worker, so it reads no
    /// settings and touches no record (what it needs it holds by value).
    using Aufbereitung = std::function<void(Seite&)>;

    CTwain();
    virtual ~CTwain();
    CTwain(const CTwain&) = delete;
    CTwain& operator=(const CTwain&) = delete;

    /// sane_init (once); true when loaded. The manager counts as open with it.
    bool LoadSourceManager();
    /// Closes the source and the manager and ends the library's use.
    void UnloadSourceManager();
    bool IsSourceManagerLoaded() const { return m_bGeladen; }

    /// The devices the manager knows (local ones), as last looked for (QuellenSuchen); looked
    /// for now when never before.
    QList<scanner::Device> Quellen();
    /// Asks the manager for its devices. Probing the buses may take seconds: it runs on a
    /// worker while the GUI thread waits through the long-operation pump (painted, input held
    /// back). The devices found.
    QList<scanner::Device> QuellenSuchen();
    /// The user's choice of a device among Quellen(); true when one was chosen (then it is the
    /// selected source). Cancel keeps the source selected before.
    virtual bool SelectSource(QWidget* pParent);
    /// Opens `strQuelle`, or the selected source when empty; true when the source is open.
    virtual bool OpenSource(const QString& strQuelle = QString());
    /// Disables and closes the open source (its running transfer cancelled first).
    void CloseSource();
    /// Pages one "Scannen" delivers: -1 as many as the source has, else that many.
    bool SetImageCount(int nCount);
    /// Shows the source's own window over the open source.
    bool EnableSource(QWidget* pParent);
    /// Hides and deletes the source's window; cancels a running transfer.
    void DisableSource();
    /// Opens the source if needed, sets the count, enables it: each step must succeed.
    bool Acquire(int nCount, QWidget* pParent);

    /// Starts a batch of transfers (the source window's "Scannen").
    void TransferImages();
    /// Runs before a batch starts; false starts none.
    virtual bool VorUebertragung() { return true; }
    /// How the pages of the batch starting now are made ready on the worker; none by default.
    /// GUI thread (it reads the settings the job needs).
    virtual Aufbereitung SeitenAufbereitung() { return {}; }
    /// Decides on a page by its parameters: 0 take it, 1 skip it, 2 cancel all.
    virtual int CheckTransfer(const scanner::Parameters& parameter);
    /// Takes a page: hands it to OnImageReceived; true while more pages are pending.
    virtual bool TransferImage(const QImage& bild);
    /// Ends the current page; true while more pages are pending.
    bool EndTransfer();
    /// Cancels the page being read and every pending one (sane_cancel).
    void CancelAllTransfers();
    /// The user closed the source's window: true closes the source.
    virtual bool OnCloseRequest() { return true; }
    /// A page arrived.
    virtual void OnImageReceived(const QImage& bild) = 0;
    /// Pages were taken: called before control goes back to the event loop after pages were
    /// taken (`bBatchEnde` false), and when a batch ends, before its message (true).
    virtual void SeitenAbschliessen(bool bBatchEnde) { Q_UNUSED(bBatchEnde); }
    /// A batch ended with a device error, a refused page or no parameters; the text to show.
    virtual void OnTransferFehler(const QString& strText);

    bool IsSourceSelected() const { return !m_strQuelle.isEmpty(); }
    bool IsSourceOpen() const { return m_quelle.isOpen(); }
    bool IsSourceEnabled() const { return !m_pFenster.isNull(); }
    bool IsTransferring() const { return m_bUebertragung; }
    /// The selected source's name ("test:1").
    QString SourceName() const { return m_strQuelle; }
    void SetSourceName(const QString& strQuelle) { m_strQuelle = strQuelle; }
    scanner::ScannerHandle& Source() { return m_quelle; }
    /// The source's window while it is enabled.
    CDlgScanner* Fenster() const { return m_pFenster; }
    /// The pixel budget of one page (the full-load budget; tests lower it).
    void SetPixelBudget(qint64 nPixel) { m_nBudget = nPixel; }

    /// Reads one page of `quelle` (a scan already cancelled or failing included); the job
    /// of the worker, a pure function of the handle and the budget.
    static Seite ScanneSeite(scanner::ScannerHandle& quelle, qint64 nBudget);
    /// A page job's result on the GUI thread: a page read well asks for the next one (while
    /// the count allows); every result then goes on to be made ready and reaches SeiteFertig
    /// in the order read. Results that arrive after the batch ended are dropped.
    void SeiteErhalten(Seite& seite);
    /// A page made ready, taken from an event of its own (so the window serves its events
    /// between pages): the page is stored, or the batch ends (a device error, a page beyond
    /// the budget, missing parameters) with one message.
    void SeiteFertig(Seite& seite);

protected:
    /// The source is a document feeder: its "source" option names one.
    bool IstEinzug() const;
    /// The page being taken while TransferImage and OnImageReceived run; null otherwise.
    const Seite* EmpfangeneSeite() const { return m_pEmpfang; }

private:
    class CWarteschlange;
    void SeiteAnfordern();
    void Nachfordern();
    void SeiteVerarbeiten(Seite& seite);
    void EingangPlanen();
    void BatchEnde();

    scanner::ScannerHandle m_quelle;
    QString m_strQuelle;
    bool m_bGeladen = false;
    int m_nImageCount = -1;
    int m_nPending = 0;
    /// Pages of the batch still to be asked for (-1: until the feeder is empty), and those
    /// asked for and not yet read.
    int m_nZuLesen = 0;
    int m_nUnterwegs = 0;
    /// Set by the reading worker when a page of the running batch failed.
    std::shared_ptr<std::atomic<bool>> m_pBatchFehler;
    Aufbereitung m_aufbereitung;
    const Seite* m_pEmpfang = nullptr;
    QList<scanner::Device> m_quellen;
    bool m_bQuellenGesucht = false;
    bool m_bUebertragung = false;
    /// Pages taken in the running batch.
    int m_nSeiten = 0;
    /// Pages received and not yet taken, in order.
    std::deque<Seite> m_eingang;
    bool m_bEingangGeplant = false;
    /// A page is being taken (its storing may run a dialog's event loop).
    bool m_bImEmpfang = false;
    /// The context of the queued calls that take pages; dies with this object.
    std::unique_ptr<QObject> m_pKontext;
    qint64 m_nBudget;
    QPointer<CDlgScanner> m_pFenster;
    std::unique_ptr<CWarteschlange> m_pWarteschlange;
};
