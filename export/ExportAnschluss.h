#pragma once
// How the export library attaches to the main window: the shell calls AttachExport once at
// start-up (from its one list of feature libraries, shell/start/Features.cpp) and keeps the
// returned CExportBefehle for the window's life. It holds the web gallery command "HTML Seite
// erzeugen ..." (32832), "Export als Textdatei ..." (32873), "Export in eine Datei ..." (32839,
// an exchange-file pair, see DlgFileExport.h) and "Batch Konvertierung ..." (32859, see
// DlgBatchKonvert.h), document dialogs: the frame stores pending text edits
// (hint 13) before they open; the page set-up "Seite einrichten ..." (32788), and the picture view's
// print commands "Drucken..." (32841), "Seitenansicht" (57609) and the print key (57607), see
// DruckBefehle.h; "Export in ein Verzeichnis ..." (32846, see DlgBilderexport.h), and the writer of
// an external slide show's files that the settings page "Dia Show" opens (ExterneDiashow).
//
// What the library needs of the frame comes through IRahmenDienste; ExportDienste carries only
// what is particular to this library (the shown list, the open database, the seam that opens a
// page in the desktop's browser, the program's printer).
//
// GUI thread only.

#include "export/BatchKonvertJob.h"
#include "export/DlgFileExport.h"

#include <QtCore/QUrl>
#include <functional>
#include <memory>

class CBildArray;
class CDruckBefehle;
class CKuvo;
class IBefehlsAnschluss;
class IRahmenDienste;
class ITextImportAnschluss;
class QPrinter;
class QWidget;

/// What the library needs of the main window besides the frame services.
struct ExportDienste
{
    /// The document's shown list (borrowed for the window's life).
    CBildArray* pListe = nullptr;
    /// Opens a finished page in the desktop's browser; empty: QDesktopServices::openUrl.
    std::function<void(const QUrl& url)> oeffnen;
    /// The open database (borrowed for the window's life): key and name of printed headers and
    /// of the text export; the text import updates the stored pictures through it.
    CKuvo* pKuvo = nullptr;
    /// The program's one printer, shared with "Druckereinrichtung ..." (borrowed; never null
    /// when set). Empty: the library keeps a printer of its own.
    std::function<QPrinter*()> drucker;
    /// Whether the program's printer has been made yet (`drucker` makes it on first use): the
    /// page set-up shows the paper without orientation until then. Empty: made once `drucker`
    /// is set.
    std::function<bool()> druckerDa;
    /// The clock and the free space of "Export in eine Datei ..." (tests fix them).
    FileExportDienste dateiExport;
    /// "Bildtext ..." of "Batch Konvertierung ...": the caption box's settings. Empty: the button
    /// is disabled and no text is drawn into the pictures.
    BatchTextDialog batchText;
};

class CExportBefehle
{
public:
    CExportBefehle(IRahmenDienste& rahmen, ExportDienste dienste);
    ~CExportBefehle();
    CExportBefehle(const CExportBefehle&) = delete;
    CExportBefehle& operator=(const CExportBefehle&) = delete;

    /// Attaches the commands of this library to the window's command table.
    void Anschliessen(IBefehlsAnschluss& befehle);

    /// The seam the gallery sheet opens its start page through.
    const ExportDienste& Dienste() const { return m_dienste; }
    /// Runs "Bilden der notwendigen Dateien für eine externe Diashow" (DlgWriteExtDiashow.h) for
    /// the open database, modal over `pParent`.
    void ExterneDiashow(QWidget* pParent);
    /// The print commands of the picture view.
    CDruckBefehle& Druck() { return *m_pDruck; }

private:
    IRahmenDienste& m_rahmen;
    ExportDienste m_dienste;
    std::unique_ptr<CDruckBefehle> m_pDruck;
};

/// Attaches the export library's commands and the reader of the text import ("Import aus
/// Textdatei ...", 32874, run by the frame through `textImport`). The caller keeps the result for
/// the window's life.
std::unique_ptr<CExportBefehle> AttachExport(IRahmenDienste& rahmen, IBefehlsAnschluss& befehle,
    ITextImportAnschluss& textImport, ExportDienste dienste);
