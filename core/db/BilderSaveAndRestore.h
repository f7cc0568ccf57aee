#pragma once
// CBilderSaveAndRestore: a saved copy of the shown list, so that "Nur markierte Bilder
// anzeigen" can narrow the list and "Alle Bilder wieder anzeigen" bring it back. It keeps
// which database was open and, for each picture in list order, the database it came from
// (slot 7), its key and whether it was selected; Restore reads the pictures again from
// their own databases.
//
// The saved database is kept by key and folder, so that two folders opened by path (no
// key either) are not taken for one another.
//
// The document owns one instance; the shown list clears it through
// IBildArrayDokument::ClearSavedList whenever it is filled anew. Main thread only.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <vector>

class CBildArray;
class CKuvo;

class CBilderSaveAndRestore
{
public:
    /// One saved picture.
    struct BILDINFO
    {
        QString m_strDBKey; ///< slot 7 of the picture: its database; empty = the open one
        qint64 m_nKey = 0; ///< picture key
        bool m_bSelected = false; ///< flag 0x2 (selected) when saved
    };
    /// The saved entries in list order.
    using CBilderAndRestoreArray = std::vector<BILDINFO>;

    /// Nothing saved.
    CBilderSaveAndRestore() = default;
    virtual ~CBilderSaveAndRestore() = default;

    CBilderSaveAndRestore(const CBilderSaveAndRestore&) = delete;
    CBilderSaveAndRestore& operator=(const CBilderSaveAndRestore&) = delete;

    /// Replaces what was saved by the pictures of `liste` in list order and the database
    /// open in `kuvo` (wait cursor meanwhile).
    void Save(const CBildArray& liste, const CKuvo& kuvo);
    /// When CanRestore: empties `liste` (CBildArray::DeleteAll, the saved list kept) and
    /// reads every saved picture again from its database (CKuvo::ReadBild), with its
    /// selection as saved; pictures deleted since are left out without a message.
    /// Progress with label 353; at the end the status text is emptied and the count pane
    /// shows the list's size. Afterwards the saved database is the open one, as before.
    /// False, with nothing changed, when CanRestore is false.
    bool Restore(CBildArray& liste, CKuvo& kuvo) const;
    /// True when something is saved and `kuvo` has the saved database open (same key
    /// without regard to case, and the same folder).
    bool CanRestore(const CKuvo& kuvo) const;
    /// Forgets everything saved.
    void Clear();

    const CBilderAndRestoreArray& GetEntries() const { return m_Bilder; }
    const QString& GetDBKey() const { return m_strDBKey; }

private:
    CBilderAndRestoreArray m_Bilder;
    QString m_strDBKey; ///< key of the database open when saved (empty: opened by path)
    QString m_strVerzeichnis; ///< its folder
};
