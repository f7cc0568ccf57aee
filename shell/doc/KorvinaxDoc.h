#pragma once
// CKorvinaxDoc: the program's one document. It owns the database access object, the shown
// list and the saved copy of that list, opens the current database, goes to a picture by
// key, counts and finds the selected pictures and renders them for drags and the
// clipboard. Views learn of every change only through UpdateAllViews (ViewHints.h).
//
// The document needs no widgets: what it asks of the main window goes through
// IKorvinaxRahmen, its views through IKorvinaxView. It implements what the database access
// object asks of a document (IKuvoDokument) and what its shown list tells it
// (IBildArrayDokument); what picture records need is the CKorvinaxBildDokument it holds
// (GetBildDokument). It installs itself nowhere process-wide: the application installs
// those three through CoreServices for the document's lifetime. Its only registration is
// the one on its own shown list, taken back in the destructor, so that nothing the list
// does while it is freed reaches a dying document.
//
// Lifetime: from the application's start until the main window closes; the main frame
// empties the list and closes the database at shut-down. Main thread only.

#include "core/db/BilderSaveAndRestore.h"
#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/services/ViewHints.h"
#include "shell/doc/KorvinaxBildDokument.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <functional>
#include <vector>

class CBasisSearch;
class CBild;
class CMyCommandLineInfo;
class IKorvinaxRahmen;
class IKorvinaxView;

class CKorvinaxDoc : public IKuvoDokument, public IBildArrayDokument
{
public:
    CKorvinaxDoc();
    ~CKorvinaxDoc() override;
    CKorvinaxDoc(const CKorvinaxDoc&) = delete;
    CKorvinaxDoc& operator=(const CKorvinaxDoc&) = delete;

    // ---- the main window and the views ----

    /// The main window's services; null while there is no main window. Not owned.
    void SetRahmen(IKorvinaxRahmen* pRahmen) { m_pRahmen = pRahmen; }
    IKorvinaxRahmen* GetRahmen() const { return m_pRahmen; }

    /// Adds `pView` at the end of the views (once; null is ignored). Not owned: the view
    /// removes itself before it dies.
    void AddView(IKorvinaxView* pView);
    /// Removes `pView`; unknown views are ignored. Safe while the views are being called.
    void RemoveView(IKorvinaxView* pView);
    /// The first view of type T, or null (the picture view, the text pane).
    template<class T> T* FindView() const
    {
        for (IKorvinaxView* pView : m_views)
            if (T* p = dynamic_cast<T*>(pView))
                return p;
        return nullptr;
    }

    /// Calls OnUpdate of every view except `pSender`, synchronously, in the order the
    /// views were added. Views added meanwhile wait for the next round; views removed
    /// meanwhile are not called.
    void UpdateAllViews(IKorvinaxView* pSender, int nHint, const HintObjekt& objekt = {});
    /// The same without sender or object (IBildArrayDokument).
    void UpdateAllViews(int nHint) override;

    // ---- the document's life ----

    /// A plain start, or a new document after the current database changed: the contents
    /// are dropped (DeleteContents), the modified flag cleared, no named file. True.
    bool OnNewDocument();
    /// A named file: DeleteContents, the modified flag cleared, the file kept for the
    /// picture view's first update (GetDateiName). The file itself is not read. True.
    bool OnOpenDocument(const QString& strPfad);
    /// Sends TEXTE_SPEICHERN and returns true: the document is never stored as a file,
    /// so the user is never asked, whatever the modified flag says.
    bool SaveModified();
    /// Sends TEXTE_SPEICHERN, so that pending text edits are stored before the contents go.
    void DeleteContents();

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    /// The document was opened from a named file (cleared by a new document).
    bool IsVonDatei() const { return m_bVonDatei; }
    /// The named file until the picture view has used it and emptied it.
    const QString& GetDateiName() const { return m_strDateiName; }
    void SetDateiName(const QString& strPfad) { m_strDateiName = strPfad; }

    // ---- what it owns ----

    CBildArray& GetBilder() { return m_bilder; }
    const CBildArray& GetBilder() const { return m_bilder; }
    CBilderSaveAndRestore& GetSaveRestore() { return m_saveRestore; }
    /// What picture records need of the document, for DocumentServices::pictureDocument.
    IBildDokument& GetBildDokument() { return m_bildDokument; }

    // ---- the database and going to a picture ----

    /// CKuvo::Open (the current database; `bLeise` as there), then the frame's
    /// UpdateDatenbankStatus whatever the result; returns the result of CKuvo::Open, which
    /// has shown its own messages.
    bool OpenDatabase(bool bLeise = false);

    /// Shows the picture with key `nKey` selected: opens the registry's current database
    /// first when another one is open (a folder opened by path stays, only its status is
    /// shown again); then either selects exactly the pictures of the shown list with that
    /// key, or, when the list is empty or holds none, reads the whole database with that
    /// picture selected. Sends LISTE and asks the frame to scroll to the selection.
    /// False without a main window or when the database cannot be opened. When the
    /// current database's file is missing, the open database and the list stay as they
    /// are; any other failure to open has closed the open database, which empties the
    /// list (its pictures would point into nothing).
    bool GoToBild(qint64 nKey);

    /// The command line whose show LadenUndAnzeigen loads (m_nDia not -1: a command-file
    /// show is pending; its settings file and Kurzfassung switch count then). Null: no
    /// pending show. Not owned: the application keeps it for the program's life. The
    /// full-screen window of the show uses part of it up (its time, music and settings file).
    void SetKommandozeile(CMyCommandLineInfo* pKommandozeile) { m_pKommandozeile = pKommandozeile; }
    const CMyCommandLineInfo* GetKommandozeile() const { return m_pKommandozeile; }
    CMyCommandLineInfo* GetKommandozeile() { return m_pKommandozeile; }

    /// The one road of the searches that fill the shown list or a result window (the
    /// search commands, LadenUndAnzeigen): empties the application's error list, runs
    /// CKuvo::Search of `suche` under the wait cursor on a long-operation pump of its own
    /// (painted, Esc read, nothing started meanwhile), calls `zeigen` with its result to
    /// show what was found, and then, with the wait cursor gone, shows what the walks put
    /// into the error list (a database that a damaged file let read only in part, naming
    /// the file; a database left out) once, in one dialog. Returns CKuvo::Search's result.
    bool Durchsuchen(CBasisSearch& suche, const std::function<void(bool)>& zeigen);

    /// Fills the shown list with every record of the open database, sorted by sort number,
    /// for a command-file show or the folder of a named file. The shown pictures and the
    /// saved list are freed first. While a command-file show is pending, its settings file
    /// chooses the sort key and direction instead, and its Kurzfassung switch takes only
    /// the pictures with that mark. After the search the views get LISTE, the frame the
    /// count; with `bShow` the frame goes to the first picture and the views get DIASHOW
    /// with it. Without a frame there is no count and no show. Without an open database
    /// (or after Esc) the list stays empty and no show starts.
    void LadenUndAnzeigen(bool bShow);

    // ---- the selected pictures ----
    // Besides the exact answers (a walk over the list), the document keeps the number of
    // selected pictures and the first of them, so that the enable rules of the commands,
    // asked on every idle tick, cost O(1) however long the list is. The kept values are
    // computed again (one walk) after the list changed (its GetStand moved) and after
    // every exact count; a selection change made through the services below updates them
    // at once. Code that sets CBild::FLAG_SELECTED of a picture already in the shown list
    // by hand must call MarkierungGeaendert afterwards.

    /// The number of selected pictures (a walk).
    unsigned GetAnzahlMarkiert() const;
    /// The first selected picture in list order, or null (a walk up to it).
    CBild* GetErstesMarkiertesBild() const;
    /// The kept number of selected pictures, O(1) while the list and the selection do
    /// not change.
    unsigned GetAnzahlMarkiertGehalten() const;
    /// The kept first selected picture, O(1) likewise.
    CBild* GetErstesMarkiertGehalten() const;
    /// Selects or deselects `bild` (a picture of the shown list); true when its flag
    /// changed.
    bool SetMarkiert(CBild& bild, bool bMarkieren);
    /// Flips the selection of every picture of the shown list.
    void InvertiereMarkierung();
    /// The selected flags were changed by hand: count again when next asked.
    void MarkierungGeaendert();
    /// Selected pictures that are no records of the open database: key 0 (loaded from
    /// files) or another database of origin (slot 7 not empty).
    unsigned GetAnzahlMarkiertFremd() const;
    /// True when (the picture view shows a single picture, or a picture is selected) and
    /// a writable database is open: the editing commands are enabled.
    bool IsBearbeitbar() const;

    // ---- drag and clipboard formats ----
    // Each renderer, given no block, returns the number of bytes the block needs; given
    // one, replaces its content by the rendered block and returns its size, the same
    // number. 0 means there is nothing to hand out.

    /// The block "KORVINAX_EXPORTBILDER" of the selected pictures in list order: the
    /// 16-bit count of the records written, then the records, each with the picture's
    /// full path. A picture whose record cannot be made is left out (the count says so)
    /// and, when filling, named in the error list (message 281). More than 65,535
    /// selected pictures: a message, 0.
    int FillExportBilder(QByteArray* pBlock = nullptr);
    /// The file list of the selected pictures in list order: a 20-byte head (offset 20,
    /// drop point 0, 0, non-client 0, narrow characters), each full path in the file
    /// system's encoding with its NUL, one more NUL. Pictures without a known path are
    /// left out.
    int FillDropFiles(QByteArray* pBlock = nullptr);
    /// The target names of the selected pictures (CZielNamen) in the order of the file
    /// list, in UTF-16 little-endian, each with its NUL, one more NUL.
    int FillFileNameMapW(QByteArray* pBlock = nullptr);

    // ---- IKuvoDokument ----

    CKuvo* GetKuvo() override { return &m_kuvo; }
    /// Empties the shown list (views reset) and the saved list.
    void LeereBildListe() override;
    void UpdateDatenbankStatus() override;
    void SelectDatenbankCombo(const QString& strKey) override;
    void ClearDatenbankCombo() override;
    void SetFensterTitel() override;
    void NeuesDokument() override;

    // ---- IBildArrayDokument ----

    void ClearSavedList() override;

private:
    /// The registry's current database has its database file (what CKuvo::Open needs
    /// before it can succeed at all).
    static bool IstAktuelleDatenbankVorhanden();
    /// The selected pictures in list order.
    QList<const CBild*> MarkierteBilder() const;
    /// The selected pictures whose file path is known, in list order, with their paths:
    /// the file list and the name map describe the same files.
    QList<QPair<const CBild*, QString>> MarkierteDateien() const;

    // Destroyed in reverse order: the picture services first (they refer to the list
    // and the database object), then the list with its pictures, then the database.
    CKuvo m_kuvo;
    bool m_bVonDatei = false;
    QString m_strDateiName;
    CBilderSaveAndRestore m_saveRestore;
    CBildArray m_bilder;
    CKorvinaxBildDokument m_bildDokument { m_kuvo, m_bilder };

    /// The cached count and first selected picture, valid while the list's GetStand is
    /// m_nMarkiertStand and m_bMarkiertGueltig is set; the first picture only while
    /// m_bErstesGueltig is set as well (mutable: asking fills the cache).
    mutable quint64 m_nMarkiertStand = 0;
    mutable bool m_bMarkiertGueltig = false;
    mutable unsigned m_nAnzahlMarkiert = 0;
    mutable bool m_bErstesGueltig = false;
    mutable CBild* m_pErstesMarkiert = nullptr;
    /// Makes the cached count valid (one walk when the list changed).
    void PruefeMarkiert() const;

    bool m_bModified = false;
    IKorvinaxRahmen* m_pRahmen = nullptr;
    CMyCommandLineInfo* m_pKommandozeile = nullptr;
    std::vector<IKorvinaxView*> m_views;
};
