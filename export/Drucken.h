#pragma once
// CDrucken lays out and draws printed pages and their preview for the picture view: the current
// picture alone (mode 10), or the shown pictures (or only the marked ones) as thumbnail sheets
// with captions (mode 11). The view sets mode, current picture and document before each job.
//
// A job is OnBeginPrinting → one OnPrint per page → OnEndPrinting. Job start reads [SeiteEinrichten]
// and [PrintPreview] afresh (clamped to the ranges of the settings sheet, so an edited INI never
// divides by zero or makes negative boxes), measures the page and plans it; nothing is written.
//
// Lengths: millimetres become device units at 25.4 mm per inch with the device's own resolution,
// the same for print and preview, so what the preview shows is what the paper gets. The page
// device is used with full-page coordinates (QPrinter::setFullPage(true)): the origin is the
// paper's corner and the margins count from there. Fonts are sized in device pixels.
//
// The print list holds positions of the shown list (qsizetype): the shown list must not change
// during a job. Texts are never cut by buffers; captions are cut only to their character limits.
//
// GUI thread only (fonts, the value-list file, the pictures' files).

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <functional>
#include <vector>

class CBild;
class CBildArray;
class PrivateProfile;
class QPaintDevice;
class QPainter;
class QPrinter;

class CDrucken
{
public:
    static constexpr int MODUS_BILD = 10; ///< the view shows one picture
    static constexpr int MODUS_MINIATUREN = 11; ///< the view shows the thumbnail grid

    /// What the job prints from; nothing here is owned.
    struct Dokument
    {
        CBildArray* pListe = nullptr; ///< the shown list (mode 11)
        QString strDBKey; ///< key of the open database (pictures without their own key)
        QString strDBName; ///< display name of the open database; empty: none
        /// Value-list text of a code (empty function: CBilddatenhelper::GetKeyWortText).
        std::function<QString(const QString& strSection, int nCode)> keyWortText;
        /// Thesaurus text of a picture (empty function: ThesaurusDatei::GetThesaurusText).
        std::function<QString(const CBild& bild)> thesaurusText;
    };

    CDrucken();
    ~CDrucken();
    CDrucken(const CDrucken&) = delete;
    CDrucken& operator=(const CDrucken&) = delete;

    void SetModus(int nModus) { m_nModus = nModus; }
    void SetBild(CBild* pBild) { m_pBild = pBild; }
    void SetDokument(Dokument dokument) { m_dokument = std::move(dokument); }

    /// Job start on `device` (its full page, its resolution): reads the settings of `ini`,
    /// builds the print list (all shown pictures when `NurMarkiert` is set but none is marked)
    /// and the page plan. `bVorschau`: a preview draws cached thumbnails
    /// on sheets of more than two columns. Returns the page count (0 for an empty print list).
    int OnBeginPrinting(QPaintDevice& device, const PrivateProfile& ini, bool bVorschau);
    /// Draws page `nSeite` (1-based) with `painter`, which paints on the job's device.
    void OnPrint(QPainter& painter, int nSeite);
    /// Job end: frees the job's fonts and clears the database-name cache.
    void OnEndPrinting();

    /// Runs a whole job into `printer` (full page, its own resolution): job start, one page
    /// after another, job end. A print (not a preview) keeps to the pages the print dialog
    /// chose (QPrinter::PageRange); a range beyond the last page prints nothing. Returns an
    /// empty text, or the reason the print could not start or failed (the printer's own words
    /// where it has them).
    QString Drucken(QPrinter& printer, const PrivateProfile& ini, bool bVorschau);

    // ---- planning (called by job start; public for the page's checks) ----

    /// Reads the thumbnail-sheet settings of `ini`, each clamped to the sheet's range.
    void ReadThumbnailSettings(const PrivateProfile& ini);
    /// Cells, rows, pages, the caption font and the character limit of thumbnail sheets.
    void PlanThumbnailPages();
    /// Fills the caption lines (and labels) of `bild` for thumbnail sheets or big pictures.
    void BuildUnterschrift(const CBild& bild, bool bThumbnail);
    /// Adds one caption line: its text cut to the limit (80 for thumbnails, `MaxChar` for big
    /// pictures); a thumbnail line is added even when empty, a big-picture one not.
    void AddUnterschriftZeile(const QString& strText, int nLabelId, bool bThumbnail);
    /// Reads the big-picture settings of `ini` and builds their caption font for the job's device.
    void ReadBildSettings(const PrivateProfile& ini);
    /// Fills the database-name cache for every picture to print; two or more databases add the
    /// database-name line (code 512) to both layouts' captions.
    void CollectDatenbankNamen();
    /// The cells of big-picture pages (one, two or four by `Bildanzahl` and the page's
    /// orientation) and the page count.
    void PlanBildPages();

    /// "Korvinax", with " - " and the open database's name (or string 134) unless pictures of
    /// two or more databases were met.
    QString GetKopfzeile() const;
    /// The display name of the database `bild` belongs to, from the cache (filled on first use).
    QString GetDatenbankName(const CBild& bild);
    /// Number of databases in the cache.
    qsizetype GetDatenbankAnzahl() const { return qsizetype(m_dbKeys.size()); }

    // ---- the plan's results, in device units ----
    struct Plan
    {
        int nDpiX = 96, nDpiY = 96;
        int nSeitenBreite = 0, nSeitenHoehe = 0;
        int nRandLinks = 0, nRandRechts = 0, nRandOben = 0, nRandUnten = 0;
        int nDruckBreite = 0, nDruckHoehe = 0;
        int nSeiten = 1;
        int nZellBreite = 0, nZellHoehe = 0;
        int nAbstandX = 0, nAbstandY = 0;
        int nSpalten = 6;
        int nZeilen = 1;
        int nProSeite = 0;
        int nMmX = 0, nMmY = 0;
        int nUnterschriftHoehe = 0; ///< 0: no caption text
        int nKopfHoehe = 0, nFussHoehe = 0;
        int nZeichenLimit = 0;
        int nEmMm = 0; ///< em size of the caption font in mm; 0: no caption font
        int nBandAbstand = 0; ///< big pictures: gap between the bands and the cells
        int nZellenProSeite = 0; ///< big pictures: cells of a page (1, 2 or 4)
        QRect zellen[4]; ///< big pictures: the cells of a page
    };
    const Plan& GetPlan() const { return m_plan; }
    const QStringList& GetZeilen() const { return m_zeilen; }
    const QStringList& GetLabels() const { return m_labels; }
    const std::vector<qsizetype>& GetDruckliste() const { return m_druckliste; }
    /// The caption font chosen by the plan (valid while nEmMm > 0).
    const QFont& GetUnterschriftFont() const { return m_unterschriftFont; }

    /// Millimetres in device units at `nDpi` (25.4 mm per inch, truncated toward zero).
    static int MmZuEinheiten(double dMm, int nDpi);

private:
    void PrintThumbnailPage(QPainter& painter, int nSeite);
    void PrintEinzelbild(QPainter& painter);
    void PrintBildPage(QPainter& painter, int nSeite);
    /// The caption block of a big picture in `rect`: measures it (null painter: sets the
    /// height, 0 when there is nothing to show) or draws it.
    void BildUnterschrift(QPainter* pPainter, const CBild& bild, QRect& rect);
    /// Label width and summed line height of the built caption inside `innen`.
    void MeasureUnterschrift(const QRectF& innen);
    int TextAusrichtung() const;
    QString FeldText(const CBild& bild, quint32 nCode, bool bThumbnail);

    int m_nModus = MODUS_MINIATUREN;
    CBild* m_pBild = nullptr;
    Dokument m_dokument;
    QPaintDevice* m_pDevice = nullptr;
    bool m_bVorschau = false;

    QStringList m_labels;
    QStringList m_zeilen;
    Plan m_plan;

    QFont m_kopfFont;
    QFont m_fussFont;
    QFont m_unterschriftFont;

    bool m_bNurMarkiert = false;
    int m_nLayout = 0;

    // Big-picture values the caption builder needs.
    int m_nMaxChar = 100;
    bool m_bMitText = false;
    quint32 m_nUnterschrift = 0;
    QString m_strUnterschriftText;

    quint32 m_nFarbeBildunterschrift = 0; ///< COLORREF
    int m_nBildanzahl = 0;
    bool m_bMitRahmen = true;
    bool m_bMitKopfFuss = true;
    bool m_bBildZentrieren = true;
    bool m_bTextZentrieren = false;
    int m_nBildsize = 0;
    int m_nBildBreite = 150;
    int m_nBildHoehe = 100;
    QFont m_bildFont;
    double m_dLabelBreite = 0;
    double m_dUnterschriftHoehe = 0;

    // Thumbnail-sheet settings.
    quint32 m_nThumbnailUnterschrift = 192;
    std::vector<quint32> m_sortCodes; ///< `Sort` up to its first empty field, known codes only
    int m_nMaxCharThumbnail = 20;
    QString m_strUnterschriftTextThumbnail;
    int m_nMinFontThumbnail = 2;

    std::vector<qsizetype> m_druckliste;

    // The database-name cache of the job (key and display name, same index).
    QStringList m_dbKeys;
    QStringList m_dbNamen;
};
