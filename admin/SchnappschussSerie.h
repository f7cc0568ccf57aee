#pragma once
// CSchnappschussSerie: where the frames of a screen-capture series go. Each frame is written
// at once as a numbered picture file ("Bild000001.jpg" or ".bmp" in the series folder), or held
// back until the series has ended so that the interval is kept: in memory (as long as the
// machine has memory to spare) or as records of the cache file "Korvinax.raw" in the series
// folder. After the series, WriteMemoryFrames or ReadCacheFile turns what was held back into
// the same numbered files, numbered from 1 in capture order as without a cache.
//
// The cache file: records one after the other, no file header, little-endian:
//   u32 width, u32 height, i32 stride, u8 kind (1 zlib, 2 raw), u32 length, length bytes.
// The data is the pixel block of the frame as 24-bit pixels (blue, green, red), rows from the
// top, stride bytes apart; its size is |stride| x (height - 1) + (|stride| / width) x width.
// Only complete records count: a record whose write failed is cut off again. The reader checks
// every field against the file and the full-load budget before it trusts it; a damaged record
// ends the read-out with an error line, the pictures before it are kept.
//
// Large frames are packed on the band helper's workers, which the series keeps while it lives.
// Errors of single frames go to the application's error list (Rueckmeldung); the cache file's
// creation and opening failures are message boxes. The file is deleted after the read-out and
// when the object dies. GUI thread only.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <functional>
#include <memory>

namespace imaging {
class CBandWorkers;
}

/// Memory of the machine in bytes (MemAvailable and MemTotal of /proc/meminfo).
struct SpeicherStand
{
    quint64 verfuegbar = 0;
    quint64 gesamt = 0;
};

class CSchnappschussSerie
{
public:
    enum Cache { CACHE_OHNE = 0, CACHE_SPEICHER = 1, CACHE_PLATTE = 2 };
    enum Dateityp { TYP_BMP = 0, TYP_JPG = 1 };
    /// Record kinds of the cache file.
    enum Art : quint8 { ART_ZLIB = 1, ART_ROH = 2 };
    static constexpr int kKopfGroesse = 17;
    /// The compression buffer a series with the disk cache starts with.
    static constexpr qsizetype kStartPuffer = 10'000'000;
    static constexpr const char* kCacheName = "Korvinax.raw";

    /// The compression call (CCompress::Compress's shape), replaceable by tests.
    using Kompressor = std::function<int(unsigned char* pZiel, unsigned long* pnZielLaenge,
        const unsigned char* pQuelle, unsigned long nLaenge, int nStufe)>;

    struct Umgebung
    {
        /// The machine's memory now; empty: /proc/meminfo.
        std::function<SpeicherStand()> speicher;
        /// Empty: CCompress::Compress, for large frames CCompress::CompressBands on every core.
        Kompressor kompressor;
        /// After each picture written from memory or the cache file: (number, count).
        std::function<void(int nPos, int nAnzahl)> fortschritt;
    };

    explicit CSchnappschussSerie(Umgebung umgebung = {});
    ~CSchnappschussSerie();
    CSchnappschussSerie(const CSchnappschussSerie&) = delete;
    CSchnappschussSerie& operator=(const CSchnappschussSerie&) = delete;

    /// Starts a series into `strVerzeichnis` (which must exist): file numbering from 1, the
    /// memory frames and the buffer of an earlier series freed. With the disk cache the cache
    /// file is created (an older one of this object deleted first); when that fails, message
    /// 675 is shown and the result is false. `nQualitaet` is the JPEG quality (-1: the encoder's).
    bool Start(const QString& strVerzeichnis, int nDateityp, int nCache, int nQualitaet);

    /// One captured frame by the cache setting. False when it could not be stored, or the
    /// memory cache has reached its limit (Fehler() is set then): the series ends.
    bool StoreFrame(const QImage& frame);
    /// Writes `frame` as the next numbered file. False, with line 608 in the error list, when
    /// the write failed.
    bool SaveSeriesPicture(const QImage& frame);
    /// True while the memory cache may grow: the available memory stays above 10 % of the total
    /// and the frames held stay below half of what was available when the series started.
    bool CheckMemory();
    /// Appends `frame` as one record of the cache file. False with line 608 when it could not
    /// be written; the file then ends after the last complete record.
    bool WriteCacheRecord(const QImage& frame);

    /// After the series: the memory frames as files, while no write has failed; then freed.
    bool WriteMemoryFrames();
    /// After the series: every complete record as a file, numbered from 1, then the cache file
    /// deleted. A file that cannot be opened shows message 676 and writes nothing; a damaged
    /// record adds line 608 and ends the read-out.
    bool ReadCacheFile();
    /// Frees the memory frames and the compression buffer; closes and deletes the cache file.
    void Freigeben();

    /// Files written so far.
    int Dateien() const { return m_nNaechsteDatei - 1; }
    /// The memory limit ended the series.
    bool SpeicherFehler() const { return m_bFehler; }
    int Cache() const { return m_nCache; }
    int CacheDatensaetze() const { return m_nDatensaetze; }
    qsizetype MemoryFrames() const { return m_frames.size(); }
    QString CachePfad() const;
    QString DateiPfad(int nNummer) const;

    /// The series' own files directly in `strVerzeichnis`: "Bild" + six digits + ".jpg" or
    /// ".bmp", and the cache file. Other files and folders are not the series'.
    static QStringList SerienDateien(const QString& strVerzeichnis);
    static bool IstSerienDatei(const QString& strName);
    /// MemAvailable and MemTotal of /proc/meminfo, 64 bits wide.
    static SpeicherStand SpeicherLesen();

private:
    bool DatensatzLesen(QFile& datei, int nNummer, QImage& bild, QString& strFehler);

    Umgebung m_umgebung;
    QString m_strVerzeichnis;
    int m_nDateityp = TYP_JPG;
    int m_nCache = CACHE_OHNE;
    int m_nQualitaet = -1;
    int m_nNaechsteDatei = 1;
    bool m_bFehler = false;
    // memory cache
    QList<QImage> m_frames;
    quint64 m_nGehalten = 0;
    quint64 m_nStartVerfuegbar = 0;
    // disk cache
    QFile m_cache;
    QString m_strCachePfad;
    int m_nDatensaetze = 0;
    qint64 m_nCacheEnde = 0;
    qsizetype m_nGroessterBlock = 0;
    QByteArray m_puffer;
    QByteArray m_block; ///< the frame's pixel block, reused across frames
    std::unique_ptr<imaging::CBandWorkers> m_pArbeiter; ///< the packing's workers, idle between frames
};
