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
// page reader) makes the thumbnail and encodes the store file there, so the GUI thread only
// writes the record and the bytes. It borrows the database access object and the shown list;
// what it needs of the main window, the picture view and the zoom bar comes through
// BitmapUmgebung.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <functional>

class CBild;
class CBildArray;
class CKuvo;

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

    /// The values as the settings say now; `nQuality` -2 means [Write] BitmapQuality. GUI thread.
    static VorbereitungsWerte Lesen(int nQuality);
};

class CBitmapSpeichern
{
public:
    CBitmapSpeichern(CKuvo& kuvo, CBildArray& liste, BitmapUmgebung umgebung = {});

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
    CBild* Speichern(const QImage& bild, const QString& strHerkunft, int nQuality, const QString& strExt,
        const VorbereitetesBild* pVorbereitet);

    CKuvo& m_kuvo;
    CBildArray& m_liste;
    BitmapUmgebung m_umgebung;
};
