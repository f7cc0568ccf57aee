#pragma once
// CAustauschPaar: the exchange-file pair ".krx" that carries pictures with all their texts from one
// database to another, and the one place that knows its layout. The export writes it, the import
// reads it; pairs of the Windows program read the same, and ours read there.
//
// Text file (the name the user gives): a 16-byte head ("KRX\0", int32 version 3, int32 creation
// time, int32 number of pictures chosen), then one packed picture record (core/exchange/ExportBild.h)
// per written picture. In a record, offset 2 holds the u32 position of its entry in the data file and
// the pool's first string (offset 6 = 0) is the picture file's extension.
// Data file (the title with "_1" appended): a 12-byte head ("KRX\0", 3, the same time), then per
// written picture an entry: u32 size n and the n bytes of the stored picture file.
// All numbers little-endian. The head's count names every chosen picture; a picture that fails is
// left out, so the text file may hold fewer (or, from other writers, more) records.
//
// Writing (Anlegen, Schreiben): each picture file is streamed into the data file in blocks, never held
// whole. A write failure or a short read inside a picture cuts both files back to the end of the
// last complete picture, so the pair stays valid. An entry whose position no longer fits the u32
// field is not written: the pair ends before it.
//
// Reading (Oeffnen, KoepfePruefen, Durchsuchen, LeseRecord, KopiereEintrag): every size from the
// files is checked against the files' real sizes before anything is read or allocated: a record's
// length must lie between a head with one NUL and the 10,000-byte record buffer, an entry must end
// inside the data file, and its bytes are streamed to their destination.
//
// One object serves one run, either writing or reading; GUI thread (it owns QFile objects).

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class QIODevice;

class CAustauschPaar
{
public:
    static constexpr qint32 kVersion = 3;
    static constexpr int kTextKopf = 16; ///< size of the text file's head
    static constexpr int kDatenKopf = 12; ///< size of the data file's head
    static constexpr int kEintragKopf = 4; ///< the u32 size in front of each entry's bytes
    /// The highest position an entry may start at: the record's field has 32 bits.
    static constexpr qint64 kMaxPosition = 0xFFFFFFFFLL;
    /// Streaming block of the picture bytes.
    static constexpr qint64 kBlock = qint64(1) << 20;
    /// An entry larger than this is refused without reading it (what a full load may hold).
    static constexpr qint64 kMaxEintrag = qint64(1) << 30;

    /// How the writing of one picture ended.
    enum class Schreiben { Ok, Lesefehler, Kurz, Voll, Schreibfehler };
    /// How the reading of one entry ended.
    enum class Eintrag { Ok, Ausserhalb, ZuGross, Lesefehler, Schreibfehler };

    CAustauschPaar() = default;
    ~CAustauschPaar();
    CAustauschPaar(const CAustauschPaar&) = delete;
    CAustauschPaar& operator=(const CAustauschPaar&) = delete;

    // ---- names ----

    /// The data file beside `strTextPfad`: its folder and title, "_1", its extension.
    static QString DatenName(const QString& strTextPfad);
    /// From either file of a pair the user chose, both names: a title ending in "_1" loses it.
    /// False when the title (after that) has 2 characters or fewer.
    static bool PaarVonWahl(const QString& strGewaehlt, QString& strText, QString& strDaten);
    /// Whether `strExt` may name a file: 1 to 4 ASCII letters or digits.
    static bool IstErlaubteExtension(const QString& strExt);

    // ---- heads ----

    static QByteArray TextKopf(qint32 nZeit, qint32 nAnzahl);
    static QByteArray DatenKopf(qint32 nZeit);
    /// Reads a text head; false unless magic and version are right.
    static bool LeseTextKopf(const QByteArray& kopf, qint32& nZeit, qint32& nAnzahl);
    /// Reads a data head; false unless magic and version are right.
    static bool LeseDatenKopf(const QByteArray& kopf, qint32& nZeit);

    // ---- writing ----

    /// Creates both files and writes both heads. On failure `strFehlerPfad` names the file that
    /// failed and `strFehler` the system's reason; no file of the pair is left behind.
    bool Anlegen(
        const QString& strTextPfad, qint32 nZeit, qint32 nAnzahl, QString& strFehlerPfad, QString& strFehler);
    /// Writes one picture: `record` (a complete exchange record; its data position is set here) to
    /// the text file, then the file `strBildPfad` to the data file. Anything but Ok leaves both files
    /// as they were before the call; `strFehler` holds the system's reason.
    Schreiben SchreibeBild(QByteArray record, const QString& strBildPfad, QString& strFehler);
    /// Closes both files. Streams are flushed; false when that failed.
    bool Schliessen();
    const QString& TextPfad() const { return m_strText; }
    const QString& DatenPfad() const { return m_strDaten; }
    /// Tests move the end of the addressable data file down to reach it with small files.
    void SetMaxPosition(qint64 n) { m_nMaxPosition = n; }

    // ---- reading ----

    /// Opens both files read-only. On failure `strFehlerPfad` and `strFehler` say which and why.
    bool Oeffnen(const QString& strText, const QString& strDaten, QString& strFehlerPfad, QString& strFehler);
    /// Reads and compares both heads: magic, version 3 and the same time in both. The text head's
    /// count goes to `nAnzahl`.
    bool KoepfePruefen(qint32& nAnzahl);
    /// Walks the records of the text file from its head: the position of each complete record goes
    /// to `positionen`. False when a record's length lies outside 132..10,000 (the pair is damaged).
    /// A last record cut short sets `bAbgeschnitten` and is not listed.
    bool Durchsuchen(QList<qint64>& positionen, bool& bAbgeschnitten);
    /// The record at `nPosition` (from Durchsuchen); false when it cannot be read.
    bool LeseRecord(qint64 nPosition, QByteArray& record);
    /// Streams the entry at `nPosition` of the data file to `ziel`. Ausserhalb when its size field
    /// or its bytes pass the data file's end, ZuGross beyond kMaxEintrag (nothing is read then).
    /// The entry's size field goes to `*pnGroesse` once it is read.
    Eintrag KopiereEintrag(
        quint32 nPosition, QIODevice& ziel, QString& strFehler, qint64* pnGroesse = nullptr);
    qint64 DatenGroesse() const { return m_nDatenGroesse; }

private:
    bool Zurueck(qint64 nText, qint64 nDaten);

    QString m_strText;
    QString m_strDaten;
    QFile m_text;
    QFile m_daten;
    qint64 m_nDatenGroesse = 0;
    qint64 m_nMaxPosition = kMaxPosition;
};
