#pragma once
// The enable rules of the main window's commands, as pure functions of one snapshot of the
// program's state (REGEL_ZUSTAND), so the command table, its tests (with a made-up state)
// and the benchmark ask exactly the same question.
//
// Every input of the snapshot is O(1) to obtain: the document keeps the number of selected
// pictures and the first of them, the picture view knows its mode and picture. The one
// question about a file, whether the picture a command acts on is a metafile, is answered
// by CMetafileTest from the file's first bytes and cached per picture: no rule decodes a
// picture (a 24 MP photo judged on every idle tick would stall the program).
//
// GUI thread only (the snapshot points at pictures of the shown list, valid for one pass).

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <functional>

class CBild;
class CKorvinaxDoc;

/// The rule a command's row names; the row is enabled when its rule holds and a handler
/// is attached.
enum class Regel : quint8 {
    Immer, ///< always (also: an update handler that sets nothing)
    Liste, ///< the shown list is not empty
    Sel, ///< at least one picture is selected
    Sel1, ///< exactly one picture is selected
    Ein, ///< single-picture mode, or exactly one picture selected
    Bitmap, ///< Ein, and the picture the command acts on is no metafile
    Offen, ///< a database is open
    Schreiben, ///< a database is open and not read-only
    Props, ///< a database is open, one picture selected, its file a JPEG, TIFF, PNG or GIF
    Reg, ///< a database is registered or temporarily registered
    SchreibenUndSel, ///< Schreiben and Sel
    ListeSchreibbar, ///< Liste and the open database (if any) is not read-only
    Eigen, ///< the row's own update handler decides (check marks, windows, undo ...)
};

/// What the rules look at, taken once per update pass.
struct REGEL_ZUSTAND
{
    /// False without a document: every rule that needs one fails.
    bool bDokument = true;
    qsizetype nListe = 0;
    unsigned nMarkiert = 0;
    /// The picture view shows a single picture.
    bool bEinzelbild = false;
    /// The picture a one-picture command acts on (the frame's GetAktuellesBild): the
    /// view's picture in single-picture mode, else the first selected one, else null.
    const CBild* pAktuell = nullptr;
    /// The first selected picture (PROPS judges its file), or null.
    const CBild* pErstesMarkiert = nullptr;
    bool bOffen = false;
    bool bNurLesen = false;
    /// Registered plus temporarily registered databases.
    int nRegistriert = 0;
};

class CBefehlsRegeln
{
public:
    /// Answers whether a picture is a metafile; may be empty (then nothing is one).
    using MetafileFrage = std::function<bool(const CBild&)>;

    /// The snapshot of `doc`: `bEinzelbild` and `pViewBild` are the picture view's mode and
    /// its single picture. O(1) (the document keeps the selected count and first picture).
    /// The registry's count is read only with `bRegistrierung` (only REG needs it; it is a
    /// look into the program INI).
    static REGEL_ZUSTAND ZustandVon(
        CKorvinaxDoc& doc, bool bEinzelbild, CBild* pViewBild, bool bRegistrierung = true);
    /// Whether `regel` holds for `zustand`. Regel::Eigen and Regel::Immer give true.
    static bool Erfuellt(Regel regel, const REGEL_ZUSTAND& zustand, const MetafileFrage& istMetafile = {});
    /// ONE: single-picture mode or exactly one selected picture (with a document).
    static bool EinBild(const REGEL_ZUSTAND& zustand);
    /// The extensions PROPS allows (".jpg", ".jpeg", ".tif", ".tiff", ".png", ".gif"),
    /// compared without regard to case.
    static bool IstPropsEndung(const QString& strPfad);
};

/// Whether a picture's file is a metafile (WMF or EMF), judged from its first 44 bytes
/// with the loader's own tests and cached per picture (by its address and file path, so
/// a new picture at a freed one's address is judged again). Never decodes. A file that
/// cannot be read counts as no metafile.
class CMetafileTest
{
public:
    bool IstMetafile(const CBild& bild);
    /// The same for a path, without cache.
    static bool IstMetafileDatei(const QString& strPfad);
    /// Files read so far (tests: the cache holds).
    int Lesungen() const { return m_nLesungen; }
    void Leeren() { m_cache.clear(); }

private:
    struct Eintrag
    {
        QString strPfad;
        bool bMetafile = false;
    };
    QHash<const CBild*, Eintrag> m_cache;
    int m_nLesungen = 0;
};
