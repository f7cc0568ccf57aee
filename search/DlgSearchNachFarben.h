#pragma once
// CDlgSearchNachFarben (dialog 218 "Bilder nach Farben durchsuchen"): the colour search of
// command 32870. The user picks one of two colours ([Such_Farben] Color1, Color2,
// ColorVerwenden), how often it must occur (threshold 25 to 5 percent) and how far hue and
// lightness may stray; the three radio groups start at "normal" at every opening. The dialog
// paints both swatches and a preview of the accepted window (hue across, lightness down).
//
// The search samples each candidate's thumbnail: the stored one of the open database (during a
// search over several databases that is the one being walked), or, for a shown picture,
// the one it holds. A missing or damaged thumbnail is made from the picture file in memory
// only: a search never writes a database and never touches the shown list's thumbnail budget.
// Blobs are read on the GUI thread; decoding and counting run on workers (the ordered
// pipeline's walk, ui/work/OrderedPipeline.h, in batches of a few dozen thumbnails) against one
// 2 MiB pass table (FarbTabelle) filled at OK. Esc stops the sampling: the hits taken stay,
// nothing arrives afterwards. A batch whose sampling fails unexpectedly puts its files into the
// error list, and the search goes on.
//
// Hits are small records (database key of origin, picture key, share). ShowResult replaces the
// shown list in every scope: the hits by share, largest first, each read again through the
// database access object (a picture of another database over its own connection: the open
// database never changes). Pictures that cannot be read back drop out; with no hit left the
// user is told (message 335).
//
// GUI thread only; the object lives for one search.

#include "core/db/BasisSearch.h"
#include "core/image/FileThumbnail.h"
#include "core/image/RGBtoHLS.h"
#include "search/FarbFenster.h"
#include "search/SearchDialogBase.h"
#include "ui/anschluss/SuchDialogAnschluss.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CBild;
class QRadioButton;

/// One picture that reached the threshold.
struct FARB_TREFFER
{
    QString strDBKey; ///< database key of origin; empty: the open database
    qint64 nKey = 0;
    quint8 nAnteil = 0; ///< share of passing pixels in percent
};

class CDlgSearchNachFarben : public SearchDialogBase, public CBasisSearch, public ISuchDialog
{
    Q_OBJECT

public:
    /// The dialog over `dienste` (pListe and pKuvo must be set for a search). `nArbeiter`:
    /// threads that decode thumbnails (-1: one per core; 0: on the GUI thread).
    explicit CDlgSearchNachFarben(const SuchDienste& dienste, QWidget* pParent = nullptr, int nArbeiter = -1);
    ~CDlgSearchNachFarben() override;

    // ---- ISuchDialog ----
    bool DoModal() override;
    CBasisSearch& GetSearch() override { return *this; }
    void ShowResult() override;

    /// Waits for the pictures still being read and takes their results (ShowResult does it
    /// first; tests look at the results before).
    void Abwarten();

    // ---- CBasisSearch ----
    /// Samples `pBild` (taken and deleted) and keeps a hit record when it passes.
    bool AddRecordIfMatch(CBild* pBild) override;
    /// Samples a shown picture; always true (ShowResult replaces the list).
    bool MatchPicture(const CBild& bild) override;
    bool NeedsAdditionalData() const override { return false; }

    /// The colours as COLORREF, the choice (0 colour 1, 1 colour 2).
    quint32 Farbe(int i) const { return m_farbe[i & 1]; }
    int Verwenden() const { return m_nVerwenden; }
    /// The window and the threshold as the controls stand (set by the change handler and OK).
    const FarbFenster& Fenster() const { return m_fenster; }
    const HLSDATEN& GewaehlteFarbe() const { return m_hls; }
    int Schwelle() const { return m_nSchwelle; }
    /// The hits so far (results still in flight are not among them).
    const std::vector<FARB_TREFFER>& Treffer() const { return m_treffer; }
    /// The sampling workers that have not ended yet (0 once the sampling is done or stopped).
    int ArbeiterAktiv() const { return m_pArbeit ? m_pArbeit->workersAlive() : 0; }

    /// The share in percent of passing pixels of one thumbnail (-1: none), on a worker. Tests
    /// replace it (a sampling held on a latch, one that fails).
    std::function<int(const FarbTabelle& tabelle, const QImage& thumbnail)> anteilZaehlen;

    /// The colour dialog of buttons 1557 and 1559: the chosen colour, or nothing when
    /// cancelled. Tests replace it.
    std::function<std::optional<quint32>(QWidget* pParent, quint32 colorref)> farbDialog;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    class Flaeche;
    friend class Flaeche;

    /// The controls into the members (choice, the three radio groups).
    void datenHolen();
    /// Computes the window from the chosen colour and the tolerances, repaints the preview.
    void OnAenderung();
    void OnAuswaehlen(int i);
    void BerechneFenster();
    /// Paints swatch `i` (0, 1) or the preview (2) into `rect` of `painter`.
    void Malen(int nFlaeche, class QPainter& painter, const QRect& rect) const;
    /// Reads what `bild` has of a thumbnail on the GUI thread and starts its sampling.
    void Abtasten(const CBild& bild);

    quint32 m_farbe[2] = {};
    int m_nVerwenden = 0;
    int m_nHaeufigkeit = 2;
    int m_nFarbToleranz = 2;
    int m_nHellToleranz = 2;
    HLSDATEN m_hls;
    FarbFenster m_fenster;
    int m_nSchwelle = 15;
    std::vector<FARB_TREFFER> m_treffer;
    std::shared_ptr<FarbTabelle> m_pTabelle;
    /// A picture to sample: what was read of its thumbnail on the GUI thread, and its file
    /// for a thumbnail made in memory when there is none.
    struct Probe
    {
        FARB_TREFFER treffer;
        QImage gehalten;
        QByteArray blob;
        FileThumbnail::Input datei;
    };
    /// Pictures go to the workers in batches of this many: one hand-over per batch, not per
    /// thumbnail of a few dozen microseconds.
    static constexpr std::size_t kStapel = 32;
    /// Starts the batch gathered so far.
    void Losschicken();

    /// One batch on its way: its hit records and files wait here on the GUI thread.
    struct Stapel
    {
        std::vector<FARB_TREFFER> treffer;
        QStringList pfade;
        std::vector<int> anteile;
    };
    /// The batch's results in the order of its pictures.
    void Nehmen(Stapel& stapel, const std::exception_ptr& fehler);

    std::vector<Probe> m_stapel;
    int m_nArbeiter = 0;
    /// Waits for the sampling after the search's own pump has ended (ShowResult).
    LongOperationPump m_pumpe;
    std::unique_ptr<OrderedPipeline<Stapel>> m_pArbeit;

    QWidget* m_pFlaeche[3] = {};
    QRadioButton* m_pVerwenden[2] = {};
    QRadioButton* m_pHaeufigkeit[5] = {};
    QRadioButton* m_pFarbToleranz[5] = {};
    QRadioButton* m_pHellToleranz[5] = {};
};
