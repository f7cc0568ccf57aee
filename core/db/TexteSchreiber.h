#pragma once
// CTexteSchreiber: writes the texts of many pictures of the open database in one go, for the
// group texts and the text import. It writes what a group edit can change, of the five texts
// Beschreibung to Bemerkung, the memo (keywords) and the option string with the Kurzfassung
// marker those the edit changed, inside the caller's transaction (CKuvo::BeginTransaction /
// CommitTransaction). A writer of whole records of texts (the text import) also asks for the
// picture date (DATUM), the sort number (SORT) and the additional data (ZUSATZ: slots 9 to 12,
// ErfDatum, the six codes, the thesaurus numbers). The other columns (extension, pixel size,
// file name of a linked picture) always stay as stored.
//
// Replacing a text gives every picture the same value: a picture whose written values are
// those of the first picture kept is only noted, and Abschliessen writes all noted pictures
// with one statement (the database then rebuilds each row without starting a statement per
// picture). A picture with other values is written at once by a statement prepared once and
// bound again for each picture. Either way a picture gets exactly the same bytes.
//
// The undo record of each written picture is kept until the caller's COMMIT has succeeded:
// Abgeben then hands them to the undo list (CUndoData::Deliver), so a transaction that was
// rolled back leaves no entry for a change that was never stored. The old values come from the
// caller, who read them from the picture before changing it (the shown pictures hold what is
// stored: the text pane stores its edits first). A picture of another database, or any picture
// while the open database is not a writable SQLite one, goes through CKuvo::UpdateBild instead,
// with that function's messages and undo record.
//
// Failures show no box: Schreiben returns false and Fehler() tells why (the library's text),
// and Abschliessen names each noted picture it could not write, so the caller can list them.
// A lock of another process that outlasts the busy timeout ends the writing (Gesperrt()):
// the user waits for it once, not once per picture.
// The object borrows the database access object and lives for one bulk write, on the main
// thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class CBild;
class CKuvo;
class CRecSetTextZusatzSQLite;
class CUndoData;
struct sqlite3;
struct sqlite3_stmt;

class CTexteSchreiber
{
public:
    /// What a group edit writes: one bit (1 << slot) per text slot 0 to 4 and 8 (memo), and
    /// MARKER for the Kurzfassung marker (the option string).
    static constexpr unsigned MARKER = 1u << 6;
    static constexpr unsigned ALLE = 0x1Fu | (1u << 8) | MARKER;
    /// The picture date: a date that is not valid keeps the stored one (as CKuvo::UpdateBild
    /// does).
    static constexpr unsigned DATUM = 1u << 16;
    /// The sort number.
    static constexpr unsigned SORT = 1u << 17;
    /// The additional data, written right away by its own statement (its row is made when
    /// the picture has none yet and carries any). The caller makes sure the picture's TEXT
    /// row exists (it read the record), so no additional-data row is left without it.
    static constexpr unsigned ZUSATZ = 1u << 18;

    /// A writer of the columns `nFelder` names (ALLE: all of them).
    explicit CTexteSchreiber(CKuvo& kuvo, unsigned nFelder = ALLE);
    ~CTexteSchreiber();
    CTexteSchreiber(const CTexteSchreiber&) = delete;
    CTexteSchreiber& operator=(const CTexteSchreiber&) = delete;

    /// Writes `bild` (its marker flag goes into the option string first), or notes it for
    /// Abschliessen when its values are those of the pictures noted before. `pAlt` carries
    /// the stored values before the change of the columns this writer writes (m_strAlt of
    /// those slots, m_nMarkerAlt with MARKER); the new values come from `bild`. Text slots
    /// the writer leaves alone stay empty on both sides of the record (they are the same).
    /// False when the row could not be written or no longer exists. A noted picture must
    /// live, unchanged, until Abschliessen.
    bool Schreiben(CBild& bild, std::unique_ptr<CUndoData> pAlt);
    /// How many pictures are noted for Abschliessen. A picture Schreiben did not note (the
    /// count stayed) is written already and no longer needed by the writer.
    size_t AnzahlNotiert() const { return m_notiert.size(); }
    /// Writes the noted pictures, before the COMMIT. `nichtGeschrieben` is called for each of
    /// them that could not be written (its row is gone, or the database refused it), with the
    /// library's text or an empty one; their undo records are dropped. When the one statement
    /// fails, each picture is tried on its own, so only those the database refuses are lost.
    void Abschliessen(const std::function<void(CBild&, const QString&)>& nichtGeschrieben);
    /// Hands the kept undo records to the undo list, in the order written (after the COMMIT).
    void Abgeben();

    /// Why the last Schreiben failed; empty when the library gave no text (a missing row)
    /// or CKuvo::UpdateBild reported it itself.
    const QString& Fehler() const { return m_strFehler; }
    /// True once a write met a lock of another connection that outlasted the busy timeout
    /// (core/db/SqliteOpen.h). From then on Schreiben and Abschliessen write nothing more to
    /// the open database and wait no more: each picture fails at once with the lock's text.
    bool Gesperrt() const { return m_bGesperrt; }

private:
    /// A text bound to a parameter and its stored bytes: a group edit gives many pictures the
    /// same text, which is then encoded once and shared with their undo records.
    struct Wert
    {
        bool bGueltig = false;
        /// Bound as SQL null (only the date: one that is not valid, so the stored one stays).
        bool bNull = false;
        QString strText;
        QByteArray bytes;
    };
    using Werte = std::array<Wert, 10>;
    using Ansicht = std::array<QStringView, 10>;
    /// The values `bild` gets in the written columns, in parameter order (m_nWerte of them).
    Ansicht Ansichten(const CBild& bild) const;
    /// Puts the values into `werte`, each encoded again only when it changed.
    void Setzen(Werte& werte, const Ansicht& ansichten) const;
    /// Binds the values to the statement of one row, the row of `nKey`, and runs it.
    bool ZeileSchreiben(const Ansicht& ansichten, qint64 nKey);
    /// Runs the one statement over the noted pictures; false when the database refused it.
    /// `fehlend` gets the positions of the noted pictures whose row is gone.
    bool GesammeltSchreiben(std::vector<size_t>& fehlend);
    /// Notes a step result that tells of another connection's lock.
    void MerkeSperre(int rc);
    /// True when value `i` of `ansichten` is bound as null.
    bool IstNull(size_t i, const Ansicht& ansichten) const
    {
        return int(i) == m_nParameterDatum && ansichten[i].isNull();
    }
    /// Writes the additional data of `bild` (ZUSATZ).
    bool ZusatzSchreiben(CBild& bild);
    /// Binds value `i` of `werte` to parameter i + 1 of `pStmt`.
    static bool Binden(sqlite3_stmt* pStmt, size_t i, const Wert& wert);

    CKuvo& m_kuvo;
    sqlite3* m_pDB = nullptr;
    sqlite3_stmt* m_pUpdate = nullptr;
    unsigned m_nFelder;
    /// "UPDATE [TEXT] SET" with the written columns, bound as ?1, ?2, ...
    QByteArray m_setzen;
    /// How many values a row binds before its key.
    size_t m_nWerte = 0;
    QString m_strFehler;
    bool m_bGesperrt = false;
    /// The library's text of the lock.
    QString m_strSperre;
    /// The kept undo records; an entry is empty once its picture turned out not written.
    std::vector<std::unique_ptr<CUndoData>> m_undo;
    /// The values last bound for one row.
    Werte m_werte;
    /// The values of the noted pictures, and the pictures with the index of their undo
    /// record (-1 for none).
    Werte m_gemeinsam;
    struct Notiert
    {
        CBild* pBild;
        std::ptrdiff_t nUndo;
    };
    std::vector<Notiert> m_notiert;
    /// The parameter of the text slot `nSlot` when it is written (else -1).
    std::array<int, 5> m_nParameterVonSlot {};
    /// The position of the date among the values (-1: not written).
    int m_nParameterDatum = -1;
    /// The texts of date and sort number of the picture whose values Ansichten gave last.
    mutable QString m_strDatum;
    mutable QString m_strSort;
    /// The writer of the additional data (ZUSATZ, and the table exists).
    std::unique_ptr<CRecSetTextZusatzSQLite> m_pZusatz;
    sqlite3_stmt* m_pZusatzUpdate = nullptr;
};
