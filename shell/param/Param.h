#pragma once
// CParam: the modal settings sheet "Einstellungen" with its eleven pages, in the order of
// their page indexes (callers open the sheet on a page by its index):
//
//   0 Allgemein, 1 Bildqualität, 2 Farben, 3 Dia Show, 4 Audio, 5 Miniaturbilder,
//   6 Vollbild, 7 Anzeigemode, 8 Update, 9 Verzeichnisse, 10 Import
//
// The sheet builds the general pages itself; "Dia Show", "Audio", "Vollbild" and "Import"
// are made by the factories the presentation and administration libraries attached
// (CParamAnschluss::seiten). A page without a factory has no tab, and an index naming it
// opens page 0; the other pages keep their indexes.
//
// A page reads its settings the first time it is shown; OK and "Übernehmen" let every shown
// page check its fields first and then apply the shown pages in page order. A page that refuses
// (a value out of range, a folder that cannot be made) keeps the sheet open on itself, and then
// no page has written anything. "Übernehmen" is enabled while a
// shown page is modified. "Abbrechen" writes nothing, except what a page stores at once by
// design (the quality buttons).
//
// Opening it: the main frame's command 32775 calls Zeige with its document (hint 13 goes out
// first, so pending text edits are stored), also without a database; the film-making dialog
// calls Zeige with page 3, 4 or 6. What the pages need of the main window comes in a
// CParamAnschluss.
//
// The sheet is a local object of its caller for one modal run. GUI thread only.

#include "shell/param/ParamAnschluss.h"

#include <QtWidgets/QDialog>

#include <array>

class CParamAllgemein;
class CParamAnzeige;
class CParamFarben;
class CParamPath;
class CParamSchreiben;
class CParamSeite;
class CParamThumbnail;
class CParamUpdate;
class QAbstractButton;
class QDialogButtonBox;
class QTabWidget;

class CParam : public QDialog
{
    Q_OBJECT

public:
    /// Page indexes (ui/anschluss/EinstellungenAnschluss.h).
    using SeitenIndex = ParamSeiten::Index;
    using enum ParamSeiten::Index;

    /// The sheet with the caption of string `nIDCaption`, page `nSeite` in front (an index
    /// outside the pages, or of a page without a tab, shows page 0). That page reads its
    /// settings now.
    CParam(int nIDCaption, CParamAnschluss anschluss, QWidget* parent = nullptr, int nSeite = 0);
    ~CParam() override;

    int DoModal() { return exec(); }

    /// Command 32775 and the film-making dialog: sends hint 13 when `anschluss.pDoc` is set,
    /// then runs the sheet (caption 129) modally over `parent` with page `nSeite` in front.
    static int Zeige(QWidget* parent, const CParamAnschluss& anschluss, int nSeite = 0);

    /// Checks and then applies every shown page in page order; false (the failing page in
    /// front) when one refuses, and nothing was written when it refused its check. After
    /// success no page is modified.
    bool Anwenden();

    /// The tool-tip text of control `nID`: the second line of its string (after the
    /// status-bar prompt, up to a further line break), each CR a line break; empty when the
    /// string has no second line or there is no such string.
    /// CParamSeite::OnParamToolTip and SetzeToolTips, where the pages find them.
    static QString OnParamToolTip(int nID);
    static void SetzeToolTips(QWidget* pSeite);

    QTabWidget* Tabs() const { return m_pTabs; }
    /// The page of index `nIndex`; null outside the pages or when the page has no tab.
    CParamSeite* Seite(int nIndex) const;
    /// Brings page `nIndex` to the front; false (nothing changes) when it has no tab.
    bool ZeigeSeite(int nIndex);
    QAbstractButton* OkKnopf() const;
    QAbstractButton* AbbrechenKnopf() const;
    QAbstractButton* UebernehmenKnopf() const;

    CParamAllgemein* Allgemein() const { return m_pAllgemein; }
    CParamSchreiben* Schreiben() const { return m_pSchreiben; }
    CParamFarben* Farben() const { return m_pFarben; }
    CParamThumbnail* Thumbnail() const { return m_pThumbnail; }
    CParamAnzeige* Anzeige() const { return m_pAnzeige; }
    CParamUpdate* Update() const { return m_pUpdate; }
    CParamPath* Path() const { return m_pPath; }

public slots:
    void accept() override;

private:
    void OnSeitenwechsel(int nIndex);
    void OnUebernehmen();
    void ZeigeModified();

    // The pages read this copy; it lives as long as the sheet.
    CParamAnschluss m_anschluss;
    QTabWidget* m_pTabs = nullptr;
    QDialogButtonBox* m_pKnoepfe = nullptr;
    // Owned by the tab widget, by page index; null for a page without a tab.
    std::array<CParamSeite*, SEITEN_ANZAHL> m_seiten {};
    CParamAllgemein* m_pAllgemein = nullptr;
    CParamSchreiben* m_pSchreiben = nullptr;
    CParamFarben* m_pFarben = nullptr;
    CParamThumbnail* m_pThumbnail = nullptr;
    CParamAnzeige* m_pAnzeige = nullptr;
    CParamUpdate* m_pUpdate = nullptr;
    CParamPath* m_pPath = nullptr;
};
