#pragma once
// CBitmapSpeichern: the common end of every road that produces a picture instead of a file
// (the scanner, a pasted bitmap, screen capture). It stores the picture as a new picture of
// the open database and shows it; with no database open it saves it to a file the user
// chooses and shows that file as an unsaved picture.
//
// A record whose store file cannot be written is deleted again: the database never keeps a
// record without its picture.
//
// GUI thread only, but for Vorbereiten: a producer that runs a worker anyway (the scanner's
// page reader) makes the thumbnail, encodes the store file and writes it beside the store
// there, so the GUI thread only adds the record and renames the file. It borrows the database
// access object and the shown list; what it needs of the main window, the picture view and the
// zoom bar comes through BitmapUmgebung.
//
// A producer that delivers many pictures in a row (a feeder) stores them as a batch
// (StapelAufnehmen, StapelFestschreiben). Taking a picture into the batch touches no record: the
// batch holds the picture (its thumbnail, its file written beside the store on the worker). Its
// commit then runs in one go, with nothing else between: one transaction adds every record
// while each file moves to a waiting name that carries its key (core/db/ImportReste.h), as the
// import's do; only once the transaction is committed do the files take their store names and
// the pictures join the shown list, one by one. So a picture that was shown is never lost, a run that is
// killed leaves no record without its file (its leftovers are cleared at the next writable
// open), a failed commit takes the batch's files with it, and no transaction stays open while
// the user may do something else. The destructor commits what is still held.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CBild;
class CBildArray;
class CKuvo;
class QTimer;

struct BitmapUmgebung
{
    /// The picture save dialog for `bild`: asks for a file, writes the picture there
    /// (CBild::SaveAs) and returns the path; empty when cancelled or the write failed.
    std::function<QString(CBild& bild)> speichernUnter;
    /// True while the picture view shows one picture (mode 10), false for the grid.
    std::function<bool()> einzelbild;
    /// Sends a view hint with a picture (10: show it alone, 11: the list changed).
    std::function<void(int hint, CBild* pBild)> hinweis;
    /// The zoom bar's "Vollbild" box.
    std::function<bool()> istVollbild;
    std::function<void(bool)> setzeVollbild;
    /// Moves the grid's selection to the last picture.
    std::function<void()> auswahlAnsEnde;
    /// Refreshes the picture-count and marked-count panes.
    std::function<void()> panesAktualisieren;
};

/// A file written beside the store on a worker; removed when dropped unless it was taken
/// (its path cleared).
struct VorbereiteteDatei
{
    explicit VorbereiteteDatei(QString strDatei)
        : strPfad(std::move(strDatei))
    {
    }
    ~VorbereiteteDatei();
    VorbereiteteDatei(const VorbereiteteDatei&) = delete;
    VorbereiteteDatei& operator=(const VorbereiteteDatei&) = delete;
    QString strPfad;
};

/// A picture made ready for storing on a worker (CBitmapSpeichern::Vorbereiten).
struct VorbereitetesBild
{
    QImage bild;
    /// Null when the worker left it to the GUI thread (a picture beyond the size question's
    /// limit: only the GUI thread may ask).
    QImage thumbnail;
    /// The store file's extension and the encoded file; `daten` is empty when encoding
    /// failed (storing then encodes again on the GUI thread, which reports the failure).
    QString strExt;
    int nQuality = -1;
    QByteArray daten;
    /// `daten` written to a temporary file in the database folder `strVerzeichnis` (null when
    /// no folder was given or the write failed: storing writes the bytes itself then).
    std::shared_ptr<VorbereiteteDatei> datei;
    QString strVerzeichnis;
};

/// What the GUI thread reads for Vorbereiten before it hands the job to a worker.
struct VorbereitungsWerte
{
    /// JPEG quality (0 to 100, -1 the encoder's default).
    int nQuality = -1;
    /// [Allgemein] WarnSize in megapixels: above it only the GUI thread makes the thumbnail.
    int nWarnSize = 0;
    /// The [Write] Intern switch of the thumbnails.
    bool bIntern = false;
    /// The folder (with its separator) of the database the picture goes to: the worker writes
    /// the encoded file there. Empty: the bytes stay in memory.
    QString strVerzeichnis;

    /// The values as the settings say now; `nQuality` -2 means [Write] BitmapQuality. GUI thread.
    static VorbereitungsWerte Lesen(int nQuality);
};

class CBitmapSpeichern
{
public:
    CBitmapSpeichern(CKuvo& kuvo, CBildArray& liste, BitmapUmgebung umgebung = {});
    /// Commits a batch still open.
    ~CBitmapSpeichern();
    CBitmapSpeichern(const CBitmapSpeichern&) = delete;
    CBitmapSpeichern& operator=(const CBitmapSpeichern&) = delete;

    /// Makes `bild` ready for FromHBITMAP into a database that keeps copies: its thumbnail
    /// and its JPEG store file. Reads no settings and touches no record: any thread.
    static VorbereitetesBild Vorbereiten(const QImage& bild, const VorbereitungsWerte& werte);

    /// Stores `bild` as a new picture with Herkunft `strHerkunft`. `nQuality` -2 means
    /// [Write] BitmapQuality; `strExt` empty means "jpg". Returns the new picture, now
    /// owned by the shown list, or null (the error list shown when it holds lines).
    CBild* FromHBITMAP(
        const QImage& bild, const QString& strHerkunft, int nQuality, const QString& strExt = QString());
    /// FromHBITMAP of a picture made ready on a worker: the same outcome, the thumbnail and
    /// the store file taken as they were made (made again here where they are missing).
    CBild* FromHBITMAP(const VorbereitetesBild& vorbereitet, const QString& strHerkunft);

    /// Whether StapelAufnehmen can take `vorbereitet` now: the open database keeps copies and
    /// is writable, the worker wrote the file into its folder (the folder of the pictures the
    /// batch holds already) and made the thumbnail (without it the size question may have to
    /// be asked, which waits for the user).
    bool KannStapeln(const VorbereitetesBild& vorbereitet) const;
    /// Takes `vorbereitet` with Herkunft `strHerkunft` into the batch; nothing is written yet.
    /// False when it cannot be taken (KannStapeln).
    bool StapelAufnehmen(const VorbereitetesBild& vorbereitet, const QString& strHerkunft);
    /// Stores the batch in one transaction: the files take their store names once it is
    /// committed, and the pictures join the shown list and are shown, in order, one by one
    /// (ZeigenAusstehend). A picture whose
    /// file cannot be placed is left out and listed; a failed commit removes the batch's files
    /// and lists why; so does another database (or none) open now than when the batch began
    /// (the same one closed and opened again takes the batch). While another
    /// writer's transaction is open the batch waits (its commit would decide on ours): -1, and
    /// the batch is still held. Shows the error list when it holds lines. The pictures stored.
    int StapelFestschreiben();
    /// Pictures held in the batch.
    int StapelGroesse() const { return int(m_stapel.size()); }
    /// Pictures of committed batches not yet shown: after a commit they join the shown list
    /// one by one, every kAnzeigeMs.
    int ZeigenAusstehend() const { return int(m_zuZeigen.size()); }
    static constexpr int kAnzeigeMs = 25;

    /// Writes `bild` to `strPfad` (type by the extension, `nQuality` for JPEG) without
    /// storing a picture. Empties the error list first; false when the write failed.
    static bool SaveHBITMAPtoFile(const QImage& bild, const QString& strPfad, int nQuality);

    /// The program's picture save dialog for a picture made from a bitmap (the default of
    /// BitmapUmgebung::speichernUnter in the running program): the document's dialog
    /// (IBildDokument::DlgBildSave, with "Speichern mit allen Bildeigenschaften") asks for
    /// a file, CBild::SaveAs writes the held bitmap there. The chosen path; empty when
    /// cancelled, when no document offers the dialog, or when the write failed (message
    /// 150 shown by SaveAs). `bild` must hold its bitmap.
    static QString SpeichernUnterDialog(CBild& bild);

private:
    struct Gehalten
    {
        std::unique_ptr<CBild> pBild;
        std::shared_ptr<VorbereiteteDatei> datei;
        QString strVerzeichnis; ///< the database folder the file was written into
    };

    /// Shows `p`, just added to the shown list, as every stored picture is shown; `bLetztes`
    /// false for the pictures of a batch before its last (the single view shows only that).
    void Zeigen(CBild* p, bool bLetztes);
    /// Adds and shows the next stored picture waiting to be shown.
    void NaechstesZeigen();
    CBild* Speichern(const QImage& bild, const QString& strHerkunft, int nQuality, const QString& strExt,
        const VorbereitetesBild* pVorbereitet);

    CKuvo& m_kuvo;
    CBildArray& m_liste;
    BitmapUmgebung m_umgebung;
    /// The batch, in order.
    std::vector<Gehalten> m_stapel;
    /// Stored pictures waiting to be shown, in order, and the timer that shows them.
    std::deque<std::unique_ptr<CBild>> m_zuZeigen;
    std::unique_ptr<QTimer> m_pAnzeige;
};
