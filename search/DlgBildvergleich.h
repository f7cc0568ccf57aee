#pragma once
// CDlgBildvergleich (dialog 217 "Bildvergleich"): the picture comparison of command 32868. It
// finds equal or similar pictures: each picture of the scope becomes a coarse grid of mean
// colours (search/Farbraster.h), the grids are compared pair by pair, and the shown list is
// replaced by the groups of more than one member, group after group, head first.
//
// Mode 0 compares every picture with every other; mode 1 (the default when pictures are
// marked) compares the marked pictures, taken at OK and kept at the front, with all others; a
// marked picture that the search reads again is not taken twice. The grids come from the
// thumbnails (the stored one, the one a shown picture holds, or one made from the file in
// memory only: the comparison never writes a database and never touches the shown list's
// thumbnail budget) or from the full pictures. Thumbnails are read on the GUI thread; decoding
// and the grids run on workers (the ordered pipeline's walk) in read order.
//
// CompareBilder tests the pairs in blocks of heads on every core (the ordered pipeline's run,
// each block filling its own rows of a bit matrix), then forms the groups on the GUI thread in
// index order, which gives the groups of the sequential walk. Progress with string 322 at
// most once a second; Esc between blocks keeps the groups of the heads done so far.
//
// The result: a member that is still in the shown list (scopes 3 and 4, marked pictures) is
// taken from there, a copy where it appears in several groups, so pictures shown from files
// keep their place; the others are read again through CKuvo::ReadBild, whose second connection
// leaves the open database alone. No group: message 323.
//
// GUI thread only; the object lives for one comparison.

#include "core/db/BasisSearch.h"
#include "core/image/FileThumbnail.h"
#include "search/Farbraster.h"
#include "search/SearchDialogBase.h"
#include "ui/anschluss/SuchDialogAnschluss.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QByteArray>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <vector>

class CBild;
class QRadioButton;

/// One picture of the comparison.
struct RASTER_SATZ
{
    QString strDBKey; ///< database key of origin; empty: the open database
    qint64 nKey = 0;
    /// The shown picture it was taken from (scopes 3 and 4, the marked ones); null for a
    /// record the search read. Only compared, never followed before ShowGruppen checked that
    /// the shown list still holds it.
    const CBild* pAngezeigt = nullptr;
    bool bMarkiert = false;
};

class CDlgBildvergleich : public SearchDialogBase, public CBasisSearch, public ISuchDialog
{
    Q_OBJECT

public:
    /// The dialog over `dienste` (pListe and pKuvo must be set for a comparison). `nArbeiter`:
    /// worker threads (-1: one per core; 0: on the GUI thread).
    explicit CDlgBildvergleich(const SuchDienste& dienste, QWidget* pParent = nullptr, int nArbeiter = -1);
    ~CDlgBildvergleich() override;

    // ---- ISuchDialog ----
    bool DoModal() override;
    CBasisSearch& GetSearch() override { return *this; }
    void ShowResult() override { CompareBilder(); }
    /// The comparison and its result (see the top of this file).
    void CompareBilder() override;

    // ---- CBasisSearch ----
    bool AddRecordIfMatch(CBild* pBild) override;
    bool MatchPicture(const CBild& bild) override;
    bool NeedsAdditionalData() const override { return false; }

    /// Waits for the grids still being made and takes them (CompareBilder does it first).
    void Abwarten();

    int Modus() const { return m_nModus; }
    int Groesse() const { return m_nGroesse; }
    int Genauigkeit() const { return m_nGenauigkeit; }
    const VERGLEICH_STUFE& Stufe() const { return m_stufe; }
    /// The grid records so far and how many marked ones stand at the front.
    const std::vector<RASTER_SATZ>& Saetze() const { return m_saetze; }
    int AnzahlMarkiert() const { return m_nMarkiert; }
    /// The groups of the last comparison as indices into its records (before they were freed).
    const std::vector<std::vector<int>>& LetzteGruppen() const { return m_gruppen; }

    /// The pair tests of `aehnlich`'s heads over `raster` in blocks of heads on `nArbeiter`
    /// workers (as arbeiterThreads gives them; Inline: on this thread), `nBloecke` blocks (0: a
    /// few per worker), waiting through `pumpe`. `weiter` is asked after each block in head
    /// order with the heads done; false (or Esc) stops. Returns the heads whose rows are
    /// filled: 0 to the result − 1.
    static int Paarweise(LongOperationPump& pumpe,
        const std::shared_ptr<const Farbraster::CRasterListe>& raster,
        const std::shared_ptr<Farbraster::CAehnlichkeit>& aehnlich, const VERGLEICH_STUFE& stufe,
        int nArbeiter, int nBloecke, const std::function<bool(int nKoepfe)>& weiter);

    /// Blocks of heads the pair tests are split into; 0: a few per worker.
    int nBloecke = 0;
    /// Called after each block of heads with the number of heads done; false stops the
    /// comparison there (tests stand in for Esc). Unset: the Esc poll alone.
    std::function<bool(int nKoepfe)> blockFertig;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void datenHolen();
    /// Reads what `bild` has of a picture on the GUI thread and starts its grid.
    void AddBild(const CBild& bild, const CBild* pAngezeigt, bool bMarkiert);
    /// The key `satz` is held under: its database key, the open one's when empty.
    QString SchluesselVon(const RASTER_SATZ& satz) const;
    void ShowGruppen(const std::vector<std::vector<int>>& gruppen);

    struct Probe
    {
        RASTER_SATZ satz;
        QImage gehalten;
        QByteArray blob;
        FileThumbnail::Input datei;
    };
    struct Stapel
    {
        std::vector<RASTER_SATZ> saetze;
        QStringList pfade;
        std::vector<QByteArray> raster;
    };
    static constexpr std::size_t kStapel = 32;
    void Losschicken();
    void Nehmen(Stapel& stapel, const std::exception_ptr& fehler);

    int m_nModus = 0;
    int m_nGroesse = 0;
    int m_nGenauigkeit = 2;
    VERGLEICH_STUFE m_stufe = Farbraster::kStufen[2];
    int m_nMarkiert = 0;
    std::vector<RASTER_SATZ> m_saetze;
    std::vector<std::vector<int>> m_gruppen;
    Farbraster::CRasterListe m_raster;
    /// The marked records' keys (SchluesselVon, picture key), for mode 1's skip.
    QSet<QPair<QString, qint64>> m_markiertGehalten;
    /// The marked records' shown pictures.
    QSet<const CBild*> m_markiertGezeigt;

    std::vector<Probe> m_stapel;
    int m_nArbeiter = 0;
    LongOperationPump m_pumpe;
    std::unique_ptr<OrderedPipeline<Stapel>> m_pArbeit;

    QRadioButton* m_pModus[2] = {};
    QRadioButton* m_pGroesse[2] = {};
    QRadioButton* m_pGenauigkeit[5] = {};
};
