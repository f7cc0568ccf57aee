#pragma once
// CDlgUndo: the undo list. One object that lives as long as the main window (CSucheBefehle
// keeps it) and is two things:
// - the store of recent text changes. The database layer makes a record (CUndoData) before it
//   overwrites a picture's texts and hands it over through the one undo sink of the core
//   services; AddUndoData keeps it when one of the five texts, the sort number or the
//   Kurzfassung mark changed. Entries are kept oldest first; the list runs up to
//   AnzUndo + AnzUndo / 2 entries before it is cut back to the newest AnzUndo ([Undo] of the
//   program INI, read by ReadSettings; a negative count acts as 0).
// - the modal dialog 356 (CUndoFenster, alive only while DoModal runs) that lists the entries
//   and takes the chosen ones back.
//
// An entry names its picture by (database key, picture key) and never through a pointer: the
// pictures of the shown list die with every new search. The live picture of each entry is
// looked up in the shown list by one pass over it, and that pass runs only when the list's
// stand (CBildArray::GetStand), the entries or the open database changed since the last one.
// The enable test of the undo command asks CheckUndoList on every idle tick; on an unchanged
// list that costs three comparisons. AnzahlDurchlaeufe counts the passes.
//
// Taking an entry back writes only the fields that entry changed (the ones its text lists),
// so a later change of another field of the same picture stays. Chosen entries are taken back
// from the newest to the oldest: several entries of one picture end with the oldest's values.
//
// GUI thread only, like the shown list and the record writes that feed the store.

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class CBild;
class CBildArray;
class CKuvo;
class CUndoData;
class QWidget;

/// What the undo list needs of the document and the frame. Every member is optional: a
/// missing list shows no picture (every entry is pruned), a missing database gives no open
/// database (key and name empty, nothing is written back), a missing hint sends none.
struct UndoDienste
{
    /// The document's shown list (borrowed; must outlive the store).
    CBildArray* pListe = nullptr;
    /// The document's database access object (borrowed): the open database's key and name,
    /// and the write of a taken-back entry (CKuvo::RestoreTexte).
    CKuvo* pKuvo = nullptr;
    /// Sends a view hint to every view of the document (14 after taking entries back).
    std::function<void(int nHint)> hinweis;
};

class CDlgUndo
{
public:
    /// Reads the settings now.
    explicit CDlgUndo(UndoDienste dienste);
    ~CDlgUndo();
    CDlgUndo(const CDlgUndo&) = delete;
    CDlgUndo& operator=(const CDlgUndo&) = delete;

    /// Re-reads [Undo] AnzUndo (negative as 0) and MitBilderUndo. A store that now holds more
    /// than the list may run up to is cut back to the newest AnzUndo.
    void ReadSettings();
    /// Takes ownership of `pUndo` in every case. Fills its database key (the picture's slot 7,
    /// else the open database's key) while the picture it was made from is still alive, and
    /// forgets that picture. A record without a change is dropped; otherwise it is appended,
    /// and a list longer than AnzUndo + AnzUndo / 2 is cut back to the newest AnzUndo.
    void AddUndoData(std::unique_ptr<CUndoData> pUndo);
    /// Drops every entry whose picture is not in the shown list; true while entries remain.
    /// False at once (nothing dropped) when AnzUndo is 0.
    bool CheckUndoList();

    /// The dialog 356 with `pParent` as parent; QDialog::Accepted when entries were taken
    /// back.
    int DoModal(QWidget* pParent);

    /// The entries, oldest first.
    qsizetype GetAnzahl() const { return qsizetype(m_eintraege.size()); }
    const CUndoData& GetEintrag(qsizetype i) const { return *m_eintraege[size_t(i)]; }
    /// The picture of the shown list entry `i` belongs to, or null when it shows none.
    CBild* GetBild(qsizetype i);
    /// Deletes the oldest entries until at most `nAnzahl` remain.
    void Kuerzen(qsizetype nAnzahl);

    /// The lines that describe entry `i`: the database's name, the file, then an old and a
    /// new line per changed field (strings 742, 741, 730 to 736). Empty when nothing differs.
    QStringList BuildUndoText(qsizetype i);
    /// Takes back the entries at `auswahl` (any order) from the newest to the oldest: only
    /// the fields each entry changed go back to their old values, written through
    /// CKuvo::RestoreTexte; each entry written is deleted. An entry whose write failed (the
    /// database layer reported that) stays, and its picture keeps what it held, which is
    /// what is stored; an entry without a shown picture is deleted. Then hint 14. The number
    /// of pictures written.
    int Rueckgaengig(QList<qsizetype> auswahl);

    int GetAnzUndo() const { return m_nAnzUndo; }
    bool IsMitBilderUndo() const { return m_bMitBilderUndo; }
    /// How often the shown list was walked to find the entries' pictures.
    quint64 AnzahlDurchlaeufe() const { return m_nDurchlaeufe; }

    /// The dialog's window rectangle when it last closed in this run (empty before).
    QRect GetFensterRect() const { return m_rectFenster; }
    void SetFensterRect(const QRect& rect) { m_rectFenster = rect; }
    /// The open database's display name (empty without one).
    QString OffeneDatenbankName() const;

    /// Replaces the hint sender (the attach sets it once the frame is known).
    void SetHinweis(std::function<void(int)> hinweis) { m_dienste.hinweis = std::move(hinweis); }

private:
    /// The open database's key (empty without one).
    QString OffenerKey() const;
    /// Brings m_bilder up to date with the shown list (one pass, only after a change).
    void AktualisiereBilder();
    /// Deletes the entries whose picture is not shown (after AktualisiereBilder); nothing when
    /// that was done since the last pass.
    void EntferneOhneBild();
    void EintraegeGeaendert() { ++m_nEintragsStand; }

    UndoDienste m_dienste;
    std::vector<std::unique_ptr<CUndoData>> m_eintraege;
    /// The live picture of each entry (same index), valid for the stands below.
    std::vector<CBild*> m_bilder;
    quint64 m_nEintragsStand = 1;
    struct Stand
    {
        const CBildArray* pListe = nullptr;
        quint64 nListe = 0;
        quint64 nEintraege = 0;
        QString strOffen;
    } m_stand;
    /// The entries without a picture were dropped since the last pass.
    bool m_bBereinigt = true;
    quint64 m_nDurchlaeufe = 0;
    int m_nAnzUndo = 100;
    bool m_bMitBilderUndo = true;
    QRect m_rectFenster;
};
