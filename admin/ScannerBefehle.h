#pragma once
// CScannerBefehle: the main window's scanner commands and state, held by CAdminBefehle for the
// window's life (its destructor unloads the scanner library): whether the library was loaded,
// the source's name, the scan-into-file flag, the target path and the file formats.
//
// - 32771 "Quelle auswählen ...": loads the library, closes an open source, lets the user
//   choose among the devices (CDlgScannerQuelle), keeps the choice in [Scanner] Quelle and opens
//   it. Cancel keeps the source chosen before and opens nothing.
// - 32772 "Scannen in Datenbank": the source's window; each "Scannen" stores every page
//   (every page of a feeder until it is empty) as a new picture with Herkunft "Bild ist vom
//   Scanner", shown as it arrives. Into a database that keeps copies, the pages come encoded
//   and written beside the store from the worker and are stored as a batch of the bitmap store
//   (CBitmapSpeichern::StapelAufnehmen): the pages of a feeder share one commit (at the
//   batch's end, a cancel or an error, else once 16 pages or half a second have gathered), and
//   each is shown once its commit is done. Other pages go through
//   CBitmapSpeichern::FromHBITMAP (a linking database or none asks for a file first).
// - 32883 "Scannen in Datei": a file to write is asked for first (BMP, TIFF, PNG or JPEG by
//   its extension); each "Scannen" writes one page there, tells the path and asks for the next
//   file.
//
// The program writes the files itself (SANE has no file transfer), so every format is offered
// whatever the device. GUI thread only.

#include "admin/BitmapSpeichern.h"
#include "admin/Twain.h"

#include <QtCore/QElapsedTimer>
#include <functional>
#include <memory>

class CBildArray;
class QTimer;
class CKuvo;
class QWidget;

class CScannerBefehle : public CTwain
{
public:
    /// File formats, with the numbers of the image file format the source is told.
    enum Format { FORMAT_TIFF = 0, FORMAT_JFIF = 4, FORMAT_BMP = 2, FORMAT_TIFFMULTI = 6, FORMAT_PNG = 7 };
    /// Flags of the formats offered.
    enum FormatFlag { FLAG_BMP = 1, FLAG_TIFFMULTI = 2, FLAG_TIFF = 4, FLAG_PNG = 8, FLAG_JFIF = 16 };

    CScannerBefehle(CKuvo& kuvo, CBildArray& liste, BitmapUmgebung bitmap, QWidget* pEltern);
    ~CScannerBefehle() override;

    /// Loads the library once; "Unable to load Twain Driver." when that fails (the next
    /// command tries again). Takes the source kept in [Scanner] Quelle.
    bool InitTwain();

    void OnScannerQuelle();
    void OnScannenDatenbank();
    void OnScannenDatei();

    /// Whether the source can deliver by `nMech`; the program writes files itself, so every
    /// mechanism is there as long as the source is open.
    bool SupportsXferMech(int nMech) const;
    /// Keeps the formats the program writes and asks for the first file.
    bool SetupFileScan();
    /// Asks for the file the next page goes to; false when cancelled or no format is offered.
    bool ChooseScanFile();

    /// The filter of the save dialog for `nFlags` (Windows form), empty with none of them.
    static QString Filter(int nFlags);
    /// The format of `strPfad` by its extension (no case); -1 for another extension.
    static int FormatVonEndung(const QString& strPfad, int nFlags);
    /// The format of the `nIndex`-th (1-based) filter of `nFlags`; -1 when none.
    static int FormatVonFilter(int nFlags, int nIndex);
    /// The extension of `nFormat` (".png").
    static QString Endung(int nFormat);

    /// In file mode a scan after a cancelled choice asks for its file first.
    bool VorUebertragung() override;
    /// Into a database that keeps copies, each page's JPEG and thumbnail are made on the
    /// worker; the GUI thread writes the record and the file.
    Aufbereitung SeitenAufbereitung() override;
    void OnImageReceived(const QImage& bild) override;
    /// Commits the pages of the open batch and shows them: at the batch's end, once it holds
    /// kStapelSeiten pages, else when kStapelMs have passed since its first page.
    void SeitenAbschliessen(bool bBatchEnde) override;

    /// Pages at most, and the time at most, that a page waits in the open batch.
    static constexpr int kStapelSeiten = 16;
    static constexpr int kStapelMs = 500;
    void OnTransferFehler(const QString& strText) override;

    bool IsScanIntoFile() const { return m_bScanInFile; }
    /// Stored pages still to appear in the shown list (they appear one by one).
    int SeitenZuZeigen() const { return m_stapel.ZeigenAusstehend(); }
    QString ZielDatei() const { return m_strZielDatei; }
    int ZielFormat() const { return m_nZielFormat; }

private:
    CKuvo& m_kuvo;
    CBildArray& m_liste;
    BitmapUmgebung m_bitmap;
    /// The bitmap store whose batch holds the pages taken and not yet committed.
    CBitmapSpeichern m_stapel;
    /// Commits the open batch kStapelMs after its first page; runs since that page.
    std::unique_ptr<QTimer> m_pStapelUhr;
    QElapsedTimer m_stapelAlter;
    QWidget* m_pEltern;
    bool m_bManagerGeladen = false;
    bool m_bScanInFile = false;
    QString m_strZielDatei;
    int m_nZielFormat = -1;
    int m_nFormate = 0;
};
