#pragma once
// The program's four tables in a Jet file ("Korvinax.mdb" of a picture database made
// by the Windows program), read-only: `Text` (one row per picture), `Thumbnail` (its
// stored thumbnail), `Bitmap` (present in every such file, never filled) and the
// optional `TextZusatz` (additional data). The columns are found by name without
// regard to case, as Jet matches them, so a `Text` table of 12 to 16 columns reads
// (older files lack `Option1`, `Option2`, `Memo1` and `Sort` from the end, which then
// read as empty and 0; a 13-column table reads its `Option1` as the whole option
// string) and columns beyond those the program knows are ignored.
//
// Rows come out as plain records (`JetBildZeile`, `JetZusatzZeile`) with the reading
// rules of the format already applied:
// - `Datum` and `ErfDatum`: Null or a stored 0 mean "no date" (the null state);
// - `Sort`, the sizes and the codes: Null reads as 0;
// - `Extention`: its first 4 characters;
// - the six codes of `TextZusatz`: the low byte of the stored number, 255 read as 0
//   (core/db/TableRules.h; the SQLite engine reads them the same way);
// - `Thesaurus`: decimal numbers separated by ","; of the first 10, those whose low 16
//   bits are 0 are dropped.
// JetEngine turns the records into picture records (CKuvo::JetZeileInBild); the mapping
// knows nothing of them.
//
// The tables are read through an abstract row source (`JetTabellenQuelle` and
// `JetZeilenQuelle`), so the mapping can be tested with rows made up in memory; the
// real source is a Jet file read with `MdbDatei` (`Open(path)`).
//
// Access is always read-only and never exclusive: a file locked by another program can
// be read, so the open-read-only-then-exclusive retries of the Windows program have
// nothing to retry. Jet 3 files stand for DAO 3.5 ('#', 35), Jet 4 files for DAO 3.6
// ('$', 36). Writing, creating, repairing and compacting a Jet file is not possible;
// the messages below say so to the user.
//
// Threads: one object belongs to one thread.

#include "platform/values/OleDateTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>
#include <optional>

// German messages of the Jet layer (string table); the first "%s" is always the file.
// Creating, repairing and compacting a Jet file are refused by the engine (JetEngine.h,
// 9211 and 9212).

/// What a column holds, as far as the mapping needs to know.
enum class JetSpaltenArt { Ganzzahl, Datum, Text, Memo, Binaer, Andere };

/// One table read row by row, columns addressed by the index found for their name.
/// Values of a missing row or column, and Null values, read as 0, the null date, an
/// empty text or an empty array.
class JetZeilenQuelle
{
public:
    virtual ~JetZeilenQuelle() = default;

    /// Index of the column `name` (without regard to case); -1 when missing.
    virtual int Spalte(const QString& name) const = 0;
    virtual JetSpaltenArt Art(int spalte) const = 0;
    virtual int SpaltenAnzahl() const = 0;
    /// Rows as the table itself counts them.
    virtual qint64 ZeilenAnzahl() const = 0;

    /// Back before the first row.
    virtual void Anfang() = 0;
    /// The next row; false at the end.
    virtual bool Naechste() = 0;
    /// Makes the first row whose integer column `spalte` holds `wert` current; false
    /// when there is none. A walk with `Naechste` continues where it was.
    virtual bool Suche(int spalte, qint64 wert) = 0;

    virtual bool IstNull(int spalte) const = 0;
    virtual qint64 Ganzzahl(int spalte) const = 0;
    virtual COleDateTime Datum(int spalte) const = 0;
    virtual QString Text(int spalte) const = 0;
    virtual QByteArray Blob(int spalte) const = 0;

    /// Something read from this table was found damaged.
    virtual bool Beschaedigt() const = 0;
};

/// The tables of one database file.
class JetTabellenQuelle
{
public:
    virtual ~JetTabellenQuelle() = default;

    /// 3 or 4.
    virtual int JetVersion() const = 0;
    /// True when the file has a table of that name (without regard to case).
    virtual bool HatTabelle(const QString& name) const = 0;
    /// The table `name`; null when it is missing or its definition is damaged.
    virtual std::unique_ptr<JetZeilenQuelle> Tabelle(const QString& name) = 0;
};

/// The additional data of one picture (a `TextZusatz` row).
struct JetZusatzZeile
{
    QString m_strSignatur;
    QString m_strBestellnummer;
    QString m_strBenutzername;
    QString m_strErfBemerkung;
    COleDateTime m_ErfDatum = COleDateTime::Null();
    quint8 m_nMedium = 0;
    quint8 m_nBildtyp = 0;
    quint8 m_nAufnahme = 0;
    quint8 m_nBewertung = 0;
    quint8 m_nFotograf = 0;
    quint8 m_nRechte = 0;
    /// At most 10, none 0.
    QList<quint16> m_Thesaurus;
};

/// One picture: its `Text` row and, when it has one, its `TextZusatz` row.
struct JetBildZeile
{
    qint64 m_nKey = 0; ///< `ID`
    QString m_strBeschreibung;
    QString m_strHerkunft;
    QString m_strSuch1;
    QString m_strSuch2;
    QString m_strBemerkung;
    QString m_strDateiname; ///< empty when the file lies in the store
    COleDateTime m_Datum = COleDateTime::Null();
    qint32 m_nBildbreite = 0;
    qint32 m_nBildhoehe = 0;
    QString m_strExtention; ///< at most 4 characters
    QString m_strOption1;
    QString m_strOption2;
    QString m_strMemo1;
    qint32 m_nSort = 0;

    bool m_bHatZusatz = false; ///< a `TextZusatz` row exists for the key
    JetZusatzZeile m_Zusatz; ///< empty unless `m_bHatZusatz`

    /// The option string: `Option1` followed directly by `Option2`.
    QString GetOption() const { return m_strOption1 + m_strOption2; }
};

class JetTabellen
{
public:
    enum class Fehler {
        Keiner,
        DateiFehlt,
        KeinZugriff,
        KeineJetDatei,
        VersionNichtUnterstuetzt,
        Beschaedigt,
        TabelleFehlt, ///< `Text`, `Thumbnail` or `Bitmap` is missing
        SpalteFehlt, ///< a column the program reads is missing
        SpaltenTyp, ///< a column holds another kind of value than the program stores there
    };

    JetTabellen();
    ~JetTabellen();
    JetTabellen(const JetTabellen&) = delete;
    JetTabellen& operator=(const JetTabellen&) = delete;

    /// Opens the Jet file `pfad` read-only (see MdbDatei) and its tables. Closes first.
    /// False on failure, with `GetFehler`, `GetFehlerText` and `GetFehlerDetail`.
    bool Open(const QString& pfad);
    /// Opens the tables of `quelle`; `pfad` names the file in messages.
    bool Open(std::unique_ptr<JetTabellenQuelle> quelle, const QString& pfad);
    /// The real row source: the Jet file `pfad` opened read-only with `MdbDatei`. Null
    /// on failure, with `fehler` and `detail` filled.
    static std::unique_ptr<JetTabellenQuelle> MdbQuelle(const QString& pfad, Fehler* fehler, QString* detail);
    void Close();
    bool IsOpen() const;

    Fehler GetFehler() const { return m_fehler; }
    /// The German message for the last failure (string table); empty after a success.
    /// After a walk that found damage (`IsBeschaedigt`) while no failure is recorded, the
    /// message of Res::IDS_JET_TEILWEISE.
    QString GetFehlerText() const;
    /// The table or column concerned, or libmdb's technical detail (for the debug channel).
    QString GetFehlerDetail() const { return m_detail; }

    /// 3 or 4; 0 when closed.
    int GetJetVersion() const;
    /// '#' (DAO 3.5) for Jet 3, '$' (DAO 3.6) for Jet 4, 0 when closed.
    char GetDaoVersion() const;
    /// 35 or 36, 0 when closed.
    int GetDaoVersionNummer() const;
    /// Columns of `Text` the Windows program binds: its column count, at most 16.
    int GetTextSpalten() const { return m_textSpalten; }
    /// The file has a `TextZusatz` table.
    bool HatTextZusatz() const { return m_zusatz != nullptr; }

    /// Rows of `Text` as the table counts them; 0 when closed.
    qint64 GetAnzahl() const;
    /// Starts a walk over `Text` in the table's order.
    void MoveFirst();
    /// The next picture of the walk into `zeile`; false at the end (or when closed).
    bool ReadNext(JetBildZeile& zeile);
    /// The picture `nKey` into `zeile`; false when `Text` has no such row. The walk is
    /// not disturbed.
    bool ReadBild(qint64 nKey, JetBildZeile& zeile);
    /// The stored thumbnail blob of `nKey`; nothing when `Thumbnail` has no row for it
    /// (a row whose blob is Null gives an empty array).
    std::optional<QByteArray> ReadThumbnail(qint64 nKey);
    bool ExistsThumbnail(qint64 nKey);
    /// A read from any of the tables found damage (a walk cut short, a value outside its
    /// page); what could be read was delivered.
    bool IsBeschaedigt() const;

    /// The reading rule of `Thesaurus` (see the overview).
    static QList<quint16> ThesaurusAusText(const QString& text);
    /// The reading rule of the six one-byte codes: low byte, 255 as 0.
    static quint8 CodeAusWert(qint64 wert);
    /// The reading rule of `Datum` and `ErfDatum`: a stored 0 is no date.
    static COleDateTime DatumAusWert(const COleDateTime& gelesen);

private:
    bool fail(Fehler fehler, const QString& detail, const QString& tabelle = {}, const QString& spalte = {});
    bool oeffneText();
    bool oeffneZusatz();
    void fuelle(JetBildZeile& zeile);

    struct Spalten; // column indexes found by name
    std::unique_ptr<JetTabellenQuelle> m_quelle;
    std::unique_ptr<JetZeilenQuelle> m_text;
    std::unique_ptr<JetZeilenQuelle> m_thumbnail;
    std::unique_ptr<JetZeilenQuelle> m_bitmap;
    std::unique_ptr<JetZeilenQuelle> m_zusatz;
    std::unique_ptr<Spalten> m_sp;
    int m_textSpalten = 0;
    QString m_pfad;
    Fehler m_fehler = Fehler::Keiner;
    QString m_detail;
    QString m_fehlerTabelle;
    QString m_fehlerSpalte;
};
