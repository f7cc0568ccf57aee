#pragma once
// CDruckBefehle: the picture view's print commands. "Drucken..." (32841) and "Seitenansicht"
// (57609) print or preview the picture shown alone at once; over the thumbnail grid they first
// ask with CDlgPrintPreview which pictures and how, and then print (1374) or preview (1375).
// The print key (57607) prints at once with the choice stored in [PrintPreview].
//
// Every job runs on the program's one printer (ExportDienste::drucker), which keeps what the
// user chose in the print dialog and the printer set-up. Printing asks through the print dialog
// (DruckDialoge, whose runner tests replace) and then runs the whole job; the preview is Qt's
// preview dialog, whose every repaint runs the job again on the preview's device. A job that
// cannot start or fails shows an error box with what the printer said (string 9870).
//
// The view's mode and picture are taken afresh before each job (IRahmenDienste), and the shown
// list must not change while a job runs: the commands are modal. GUI thread only.

#include "export/Drucken.h"

#include <memory>

class IRahmenDienste;
class QPrinter;
struct ExportDienste;

class CDruckBefehle
{
public:
    /// `rahmen` and `dienste` are borrowed for the object's life.
    CDruckBefehle(IRahmenDienste& rahmen, const ExportDienste& dienste);
    ~CDruckBefehle();
    CDruckBefehle(const CDruckBefehle&) = delete;
    CDruckBefehle& operator=(const CDruckBefehle&) = delete;

    /// 32841 (`bVorschau` false) and 57609 (true): at once in single-picture mode, after the
    /// choice dialog over the grid. Nothing happens while the shown list is empty.
    void Drucken(bool bVorschau);
    /// 57607: prints at once, the grid with the stored choice.
    void DruckenDirekt();

    /// The printer the jobs use (the program's, or the library's own).
    QPrinter& Drucker();
    /// That printer when it has been made, else null.
    QPrinter* VorhandenerDrucker();

    /// 32788 and the choice dialog's "Seite einrichten ...": the page set-up sheet, modal, on
    /// its first page.
    void SeiteEinrichten(QWidget* pParent);

private:
    /// Sets the job up from the view and runs the print or the preview.
    void Starten(bool bVorschau);
    void Vorschauen(const PrivateProfile& ini);
    void Ausdrucken(const PrivateProfile& ini);
    /// The program INI, or an empty one that reads the defaults.
    PrivateProfile& Ini();

    IRahmenDienste& m_rahmen;
    const ExportDienste& m_dienste;
    CDrucken m_drucken;
    std::unique_ptr<QPrinter> m_pEigenerDrucker;
    std::unique_ptr<PrivateProfile> m_pLeereIni;
};
