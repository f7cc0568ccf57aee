#pragma once
// CBildImport: stores picture files as new pictures of the open database. The import
// command, the clipboard and drop import and the text import all end here.
//
// The pipeline (ui/work/OrderedPipeline.h) has two stages: one decodes each file at thumbnail
// size on every core and reports its header size (FileThumbnail::Make, what the thumbnail
// maker runs); the copy stage (CImportKopierer) copies each file to a temporary name inside
// the database folder and reads its metadata items. Nothing decodes a file at full size unless it is
// converted (another save-as type or a KONVERTDATEN). The GUI thread takes the results in list order: it
// fills the record, adds it, renames the copy to a waiting name that carries the new key
// (core/db/ImportReste.h) and commits one transaction per batch once every file of the batch is
// complete; only then do the files take their store names, never over an existing file. So the
// database never holds a record whose file is incomplete, a batch that is rolled back takes its files
// with it, and a run that is killed leaves no store file without its record: what it left beside the
// store is cleared when the database is next opened for writing. At most two jobs per core are in
// flight, which bounds the thumbnails held.
//
// The run happens inside the one pump of long operations (ui/work/LongOperationPump), on which the
// pipeline waits for its workers: paint
// events are served, user input is kept out, Esc is seen through the core's feedback
// (CRueckmeldung::IsAbbruch) and stops the run once the batch under way is committed.
// Failures go into the application's error list, shown once at the end, one line per file with
// the reason (and the decoder's or the system's own words where they say more); pictures left out
// by the pixel-area bounds are no failures and are counted in the status bar.
//
// GUI thread only. The object borrows the database access object and the shown list of
// the document; everything else it needs of the main window comes through ImportUmgebung.

#include "admin/ImportOption.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

class CBild;
class CBildArray;
class CBildDatenArray;
class CKuvo;
class QWidget;
struct BILDDATEN_EINTRAG;

/// What the import needs of the main window; every member may stay empty.
struct ImportUmgebung
{
    /// Sends a view hint to every view (13 before the run, 11 after it).
    std::function<void(int hint)> hinweis;
    /// Refreshes the marked-count pane.
    std::function<void()> markierteAnzeigen;
    /// While the main window is minimised its title shows the percentage done; -1 puts the
    /// title back.
    std::function<void(int prozent)> titelProzent;
    /// Makes the copier of one run, which copies a picture's audio file from beside the
    /// source to beside the stored file (a database that keeps copies only). Called once per
    /// run, before the first copy, so the import's audio settings are read once per run.
    std::function<std::function<void(const QString& quelle, const QString& ziel)>()> audioKopierer;
    /// The window that keeps its input while the run serves events (the main window).
    QWidget* eingabeFenster = nullptr;
};

class CBildImport
{
public:
    /// How a run ended.
    struct Ergebnis
    {
        int gespeichert = 0; ///< pictures stored and shown
        int fehler = 0; ///< files listed in the error list
        int gefiltert = 0; ///< files left out by the pixel-area bounds
        int transaktionen = 0; ///< committed transactions
        bool abgebrochen = false; ///< stopped by Esc, the low-space question or a failed commit
    };

    /// Records per transaction.
    static constexpr int kBatch = 32;

    CBildImport(CKuvo& kuvo, CBildArray& liste, ImportUmgebung umgebung = {});
    ~CBildImport();
    CBildImport(const CBildImport&) = delete;
    CBildImport& operator=(const CBildImport&) = delete;

    /// Stores the files of `pfade` in list order (empty paths are passed over). The shown
    /// list is emptied first and holds exactly the pictures stored by this run afterwards.
    /// `pOption` null: keep the type, no pixel bounds. `pEintraege`, when given, runs
    /// parallel to `pfade`: its record n supplies the texts and values of file n (its
    /// non-empty Herkunft replaces the path). `pKonvert` null: no resizing. Nothing happens
    /// without an open, writable database.
    Ergebnis ImportBilder(const QStringList& pfade, const IMPORTOPTION* pOption = nullptr,
        const CBildDatenArray* pEintraege = nullptr, const KONVERTDATEN* pKonvert = nullptr);

    /// One picture whose file the caller has written into the database folder itself (the
    /// import of an exchange-file pair).
    struct Vorbereitet
    {
        /// The complete file in the database folder, named with the picture's extension (1-4
        /// letters or digits); empty: the picture is left out (the caller listed why).
        QString strDatei;
        /// How the error list names the picture.
        QString strName;
        /// Its texts and values; Herkunft is taken as it stands, also when empty.
        std::shared_ptr<const BILDDATEN_EINTRAG> pEintrag;
    };
    /// Prepares picture n, on the GUI thread and in list order, while earlier ones are decoded.
    using Vorbereiter = std::function<Vorbereitet(int n)>;

    /// Stores `nAnzahl` prepared pictures in order, as ImportBilder stores files (thumbnails on
    /// every core, one transaction per batch), with these differences: the shown list is
    /// appended to, not emptied; the error list is neither emptied first (the caller may have
    /// listed lines already) and is shown with the caption `strFehlerTitel`; the progress bar
    /// counts to `nFortschritt` and simply runs past it; each prepared file is moved into the
    /// store, never copied, and removed when it is not stored; a picture that cannot be decoded
    /// is listed with string 286 and the decoder's reason.
    Ergebnis ImportVorbereitet(
        int nAnzahl, const Vorbereiter& vorbereiten, qint64 nFortschritt, const QString& strFehlerTitel);

    /// Records per transaction for this object (tests make it small).
    void SetBatchGroesse(int n) { m_nBatch = n > 0 ? n : kBatch; }
    /// Threads of the thumbnail maker; 0: one per core.
    void SetThreads(int n) { m_nThreads = n; }

    /// The extension a picture imported from `strQuelle` is stored with: the source's own
    /// for save-as type 0 and for the types whose thumbnails are raw (ico, wmf, gif, emf),
    /// else the target type's; at most 4 characters.
    static QString GespeicherteExtension(const QString& strQuelle, int nSpeichernAls);

    /// The low-space question before a file is stored (string 975): true when the user
    /// wants to stop. Asks nothing while the free space of the database folder's volume is
    /// unknown or at least [Allgemein] MinFreeDiskSpace.
    static bool FragePlatz(const QString& strVerzeichnis);

    /// Stores one picture that is loaded (it holds its bitmap, or at least its thumbnail,
    /// size and metadata): fills the texts from `pEintrag`, adds the record and writes its
    /// file under its waiting name; `strKopie`, when not empty, is a complete copy of the
    /// source in the database folder that is renamed instead of writing anything. The
    /// caller moves `strWartend` to `strZiel` (ImportReste::einsetzen) once the record is
    /// committed; both stay empty for a linked database. A store name that is taken already
    /// is refused, never overwritten. On any failure the record is deleted again, the reason
    /// is listed in the error list and false comes back; `bAbbrechen` is set (and nothing
    /// listed) when the user asked to stop at the low-space question.
    bool ImportEinBild(CBild& bild, const BILDDATEN_EINTRAG* pEintrag, int nSpeichernAls,
        const QString& strQuelle, int nQuality, const KONVERTDATEN* pKonvert, const QString& strKopie,
        bool& bAbbrechen, QString& strWartend, QString& strZiel);

private:
    struct Platz;
    struct Lauf;
    Ergebnis Ausfuehren(const Lauf& lauf);

    CKuvo& m_kuvo;
    CBildArray& m_liste;
    ImportUmgebung m_umgebung;
    int m_nBatch = kBatch;
    int m_nThreads = 0;
    /// Herkunft comes from the record also when it is empty (prepared pictures).
    bool m_bHerkunftAusEintrag = false;
};
