#pragma once
// CDlgSearchBilddaten (dialog 221 "Bilder aus den Bilddaten suchen"): the camera-data search of
// command 32871. The user gives bounds for f-number, exposure time, the two focal lengths and
// ISO speed, texts for camera model and maker, and the flash, joined with UND or ODER and
// optionally inverted. Nothing is stored: every opening starts empty, UND, flash "egal".
//
// The database holds no camera data, so every candidate's picture file is read, for its
// metadata only (BilddatenSuche::MatchDatei, never a pixel decode). The reads run on worker
// threads while the walk goes on (the ordered pipeline's walk, ui/work/OrderedPipeline.h); the
// results are taken on the GUI thread in read order, so the found list keeps the order of the
// walk. Esc stops the reads: what was taken stays found, nothing arrives afterwards. A read
// that fails unexpectedly puts its file into the error list, and the search goes on.
//
// Ownership: the found list owns the pictures kept (scopes 1 and 2) until ShowResult hands them
// to the shown list; whatever it still holds when the dialog dies (Esc, a walk that ended
// early) is deleted with it. Pictures a search rejects are deleted at once. Scopes 3 and 4 test
// the shown pictures in place (MatchPicture, on the GUI thread).
//
// GUI thread only; the object lives for one search.

#include "core/db/BasisSearch.h"
#include "search/BilddatenSuche.h"
#include "search/SearchDialogBase.h"
#include "ui/anschluss/SuchDialogAnschluss.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <functional>
#include <memory>
#include <vector>

class CBild;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CDlgSearchBilddaten : public SearchDialogBase, public CBasisSearch, public ISuchDialog
{
    Q_OBJECT

public:
    /// The dialog over the shown list of `dienste` (which must be set). `nArbeiter`: threads
    /// that read the picture files (-1: one per core; 0: on the GUI thread).
    explicit CDlgSearchBilddaten(const SuchDienste& dienste, QWidget* pParent = nullptr, int nArbeiter = -1);
    ~CDlgSearchBilddaten() override;

    // ---- ISuchDialog ----
    bool DoModal() override;
    CBasisSearch& GetSearch() override { return *this; }
    /// Scopes 1 and 2: the shown list (and the saved list) is replaced by the found list, in
    /// its order. Scopes 3 and 4: nothing (the list was filtered in place).
    void ShowResult() override;

    /// Waits for the pictures still being read and takes their results (ShowResult does it
    /// first; tests look at the results before).
    void Abwarten();
    /// The reading workers that have not ended yet (0 once the reads are done or stopped).
    int ArbeiterAktiv() const { return m_pArbeit ? m_pArbeit->workersAlive() : 0; }

    /// Reads one file's camera data and tests it, on a worker. Tests replace it (a read held
    /// on a latch, one that fails).
    std::function<bool(const BilddatenSuche& suche, const QString& strPfad)> dateiPruefen;

    // ---- CBasisSearch ----
    /// Takes `pBild`; its file is read on a worker, and it joins the found list or is deleted.
    bool AddRecordIfMatch(CBild* pBild) override;
    bool MatchPicture(const CBild& bild) override;
    bool NeedsAdditionalData() const override { return false; }

    /// The criteria test on one picture's camera data (not inverted).
    bool MatchRecord(const CBildDaten1& daten) const { return m_suche.MatchRecord(daten); }
    /// What the dialog asks for (set at OK).
    const BilddatenSuche& Suche() const { return m_suche; }
    /// The pictures found so far, in read order (results still in flight are not among them).
    const std::vector<std::unique_ptr<CBild>>& Gefunden() const { return m_gefunden; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void datenZeigen();

    /// One picture whose file is read: the record waits here on the GUI thread.
    struct Lesung
    {
        std::unique_ptr<CBild> pBild;
        bool bTreffer = false;
    };

    BilddatenSuche m_suche;
    std::vector<std::unique_ptr<CBild>> m_gefunden;
    int m_nArbeiter = 0;
    /// Waits for the reads after the search's own pump has ended (ShowResult).
    LongOperationPump m_pumpe;
    std::unique_ptr<OrderedPipeline<Lesung>> m_pArbeit;
    QLineEdit* m_pVon[BilddatenSuche::ANZAHL] = {};
    QLineEdit* m_pBis[BilddatenSuche::ANZAHL] = {};
    QRadioButton* m_pUnd = nullptr;
    QRadioButton* m_pOder = nullptr;
    QCheckBox* m_pUmdrehen = nullptr;
    QRadioButton* m_pBlitz[3] = {};
};
