#pragma once
// CTexteSchreiber: writes the texts of many pictures of the open database in one go, for the
// group texts. It writes what a group edit can change, of the five texts Beschreibung to
// Bemerkung, the memo (keywords) and the option string with the Kurzfassung marker those the
// edit changed, through one statement prepared once and bound again for each picture, inside
// the caller's transaction
// (CKuvo::BeginTransaction / CommitTransaction). The additional data and the other columns
// stay as stored.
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
// so the caller can list them. The object borrows the database access object and lives for
// one bulk write, on the main thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <memory>
#include <vector>

class CBild;
class CKuvo;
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

    /// A writer of the columns `nFelder` names (ALLE: all of them).
    explicit CTexteSchreiber(CKuvo& kuvo, unsigned nFelder = ALLE);
    ~CTexteSchreiber();
    CTexteSchreiber(const CTexteSchreiber&) = delete;
    CTexteSchreiber& operator=(const CTexteSchreiber&) = delete;

    /// Writes `bild` (its marker flag goes into the option string first). `pAlt` carries the
    /// stored values before the change of the columns this writer writes (m_strAlt of those
    /// slots, m_nMarkerAlt with MARKER); the new values, and the old ones of every column it
    /// leaves alone, are taken from `bild`. False when the row could not be written or no
    /// longer exists.
    bool Schreiben(CBild& bild, std::unique_ptr<CUndoData> pAlt);
    /// Hands the kept undo records to the undo list, in the order written (after the COMMIT).
    void Abgeben();

    /// Why the last Schreiben failed; empty when the library gave no text (a missing row)
    /// or CKuvo::UpdateBild reported it itself.
    const QString& Fehler() const { return m_strFehler; }

private:
    CKuvo& m_kuvo;
    sqlite3* m_pDB = nullptr;
    sqlite3_stmt* m_pUpdate = nullptr;
    unsigned m_nFelder;
    QString m_strFehler;
    std::vector<std::unique_ptr<CUndoData>> m_undo;
    /// The last text bound to each parameter and its stored bytes: a group edit gives many
    /// pictures the same text, which is then encoded once and shared with their undo records.
    struct Wert
    {
        bool bGueltig = false;
        QString strText;
        QByteArray bytes;
    };
    std::array<Wert, 8> m_werte;
    /// The parameter of the text slot `nSlot` when it is written (else -1).
    std::array<int, 5> m_nParameterVonSlot {};
};
