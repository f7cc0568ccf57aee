#pragma once
// The read-only information sheet "Systeminformationen" (command 32879): the pages
// "Prozessor" and "Speicher". No OK, Cancel, "Übernehmen" or help; the close box closes it.
// The memory page refreshes its figures every second while it is the active page.
//
// The main frame runs it modally as a local object:
//   CSystemSheet::Zeige(this, app.GetProzessorMHz());
// GUI thread only.

#include <QtWidgets/QDialog>

class CSysPageMem;
class CSysPageProz;
class QTabWidget;

class CSystemSheet : public QDialog
{
    Q_OBJECT

public:
    struct Anschluss
    {
        /// The processor clock the application read at start-up.
        unsigned nProzessorMHz = 0;
        /// Where proc/cpuinfo, proc/meminfo and proc/self/status are read; empty: "/".
        QString root;
        /// The address-space limit in bytes; 0: CSystemZahlen::Adressraum().
        quint64 adressraum = 0;
    };

    /// Caption from string `nIDCaption`, page `nSeite` (0 Prozessor, 1 Speicher) in front.
    CSystemSheet(int nIDCaption, QWidget* parent, int nSeite, Anschluss anschluss);
    /// The same for this machine, with no processor clock known.
    explicit CSystemSheet(int nIDCaption, QWidget* parent = nullptr, int nSeite = 0);
    ~CSystemSheet() override;

    int DoModal() { return exec(); }

    /// Command 32879: the sheet with caption 379 over `parent` for this machine, whose clock
    /// the application read at start-up, first page in front, modal.
    static int Zeige(QWidget* parent, unsigned nProzessorMHz);

    QTabWidget* Tabs() const { return m_pTabs; }
    CSysPageProz* ProzessorSeite() const { return m_pProz; }
    CSysPageMem* SpeicherSeite() const { return m_pMem; }

private:
    void SeiteGewechselt(int index);

    QTabWidget* m_pTabs = nullptr;
    CSysPageProz* m_pProz = nullptr;
    CSysPageMem* m_pMem = nullptr;
};
