#pragma once
// CDlgFreeSpeicher (dialog 201 "Freier Speicher"): every drive with its kind and the space
// still free on it.
//
// Asking a mount for its free space can block for minutes (a network server that went
// away), so each drive's question runs on the program's path-question workers (CPfadAnfrage)
// over copies (the mount point, the query); the answers come back on the GUI thread and the
// dialog appends the rows in drive order, a row only once every row above it is there (rows
// below a hanging mount wait for it). "Schließen" and Esc close at once, also while a query
// hangs: the dialog's link is closed and whatever comes later is dropped. The wait cursor
// stays on the dialog while rows are missing. GUI thread; the queries run on the workers.

#include "admin/Laufwerk.h"
#include "ui/work/PfadAnfrage.h"

#include <QtWidgets/QDialog>

class CNeuListCtrl;

class CDlgFreeSpeicher : public QDialog
{
    Q_OBJECT

public:
    /// Free bytes for the caller on the file system mounted at the path; empty when it
    /// cannot be read. Runs on a worker thread: it must hold only copies.
    using FreiAbfrage = std::function<std::optional<quint64>(const QString& strWurzel)>;

    /// Where the drives come from and how the free space is read (tests hand in fakes).
    struct Quelle
    {
        std::function<QList<LAUFWERK>()> laufwerke;
        FreiAbfrage frei;
    };

    /// Whether rows are still missing.
    enum Zustand { ZUSTAND_RUHE = 0, ZUSTAND_LAEUFT = 1 };

    explicit CDlgFreeSpeicher(QWidget* parent = nullptr, Quelle quelle = {});
    ~CDlgFreeSpeicher() override;

    /// Sets up the list and asks every drive (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    /// The free space of the file system at `strWurzel` through statvfs, 64 bits wide.
    static std::optional<quint64> FreiStatvfs(const QString& strWurzel);

    CNeuListCtrl* Liste() const { return m_pListe; }
    Zustand GetZustand() const { return m_zustand; }

signals:
    /// Every drive's row is there (not sent after the dialog was closed).
    void Fertig();

public slots:
    /// "Schließen", Esc and the close box: drop what is still asked and close at once.
    void reject() override;

private:
    /// The answer for drive `nIndex`; appends every row that is due.
    void Beantwortet(int nIndex, const QStringList& texte);
    void WorkerFertig();

    Quelle m_quelle;
    CNeuListCtrl* m_pListe = nullptr;
    Zustand m_zustand = ZUSTAND_RUHE;
    /// The rows by drive, empty until answered; the first m_nAngefuegt are in the list.
    QList<QStringList> m_zeilen;
    int m_nAngefuegt = 0;
    CPfadAnfrage::Kanal m_kanal;
};
