#pragma once
// CDlgFreeSpeicher (dialog 201 "Freier Speicher"): every drive with its kind and the space
// still free on it.
//
// Asking a mount for its free space can block for minutes (a network server that went
// away), so a worker thread asks, one drive after the other, and hands each row to the
// dialog by a queued call; the dialog appends the rows in the order they come. The worker
// runs on copies (the drive list, the query) and shares with the dialog only a small state:
// an atomic stop flag and the link to the dialog, cut under a lock when the dialog goes.
// "Schließen" and Esc therefore close at once, also while a query hangs: the stop flag is
// set, the link cut, and whatever the worker finds later is dropped. The worker ends by
// itself when its query returns; it never touches a widget. The wait cursor stays on the
// dialog while the worker runs. GUI thread except the worker.

#include "admin/Laufwerk.h"

#include <QtWidgets/QDialog>
#include <memory>

class CNeuListCtrl;

class CDlgFreeSpeicher : public QDialog
{
    Q_OBJECT

public:
    /// Free bytes for the caller on the file system mounted at the path; empty when it
    /// cannot be read. Runs on the worker thread: it must hold only copies.
    using FreiAbfrage = std::function<std::optional<quint64>(const QString& strWurzel)>;

    /// Where the drives come from and how the free space is read (tests hand in fakes).
    struct Quelle
    {
        std::function<QList<LAUFWERK>()> laufwerke;
        FreiAbfrage frei;
    };

    /// Whether the worker is still filling the list.
    enum Zustand { ZUSTAND_RUHE = 0, ZUSTAND_LAEUFT = 1 };

    explicit CDlgFreeSpeicher(QWidget* parent = nullptr, Quelle quelle = {});
    ~CDlgFreeSpeicher() override;

    /// Sets up the list and starts the worker (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    /// The free space of the file system at `strWurzel` through statvfs, 64 bits wide.
    static std::optional<quint64> FreiStatvfs(const QString& strWurzel);

    CNeuListCtrl* Liste() const { return m_pListe; }
    Zustand GetZustand() const { return m_zustand; }

signals:
    /// The worker has gone through every drive (not sent after the dialog stopped it).
    void Fertig();

public slots:
    /// "Schließen", Esc and the close box: stop the worker and close at once.
    void reject() override;

private:
    struct Lauf;

    void ZeileAnfuegen(const QStringList& texte);
    void WorkerFertig();
    void Trennen();

    Quelle m_quelle;
    CNeuListCtrl* m_pListe = nullptr;
    Zustand m_zustand = ZUSTAND_RUHE;
    std::shared_ptr<Lauf> m_lauf;
};
