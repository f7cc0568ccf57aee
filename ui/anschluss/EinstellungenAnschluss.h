#pragma once
// IEinstellungenAnschluss: how a feature library attaches its pages to the shell's settings
// sheet ("Einstellungen", 32775). The sheet keeps one fixed page order; the shell builds the
// general pages, and each feature page (slide show, music, full screen: the presentation
// library; import: the administration library) is made by the factory its library attached
// at that page index. A page index without a factory has no tab: the sheet shows the pages it
// has, in page order, and callers still name pages by their index.
//
// GUI thread only, at start-up (attaching again replaces; an empty function detaches).

#include <functional>

class CParamSeite;
class QWidget;
struct ParamDienste;

/// The settings sheet's page indexes: the page order, which callers use to open the sheet on
/// a page (the film-making dialog opens pages 3, 4 and 6).
namespace ParamSeiten {
enum Index : int {
    SEITE_ALLGEMEIN = 0,
    SEITE_SCHREIBEN = 1,
    SEITE_FARBEN = 2,
    SEITE_DIASHOW = 3,
    SEITE_MUSIK = 4,
    SEITE_THUMBNAIL = 5,
    SEITE_VOLLBILD = 6,
    SEITE_ANZEIGE = 7,
    SEITE_UPDATE = 8,
    SEITE_PATH = 9,
    SEITE_IMPORT = 10,
    SEITEN_ANZAHL = 11,
};
} // namespace ParamSeiten

class IEinstellungenAnschluss
{
public:
    /// Makes a page for one run of the sheet: a child of `pParent` (the sheet's tab widget)
    /// that reads `dienste`, which outlive it. Never null.
    using SeitenFabrik = std::function<CParamSeite*(const ParamDienste& dienste, QWidget* pParent)>;

    /// Attaches the page at index `nSeite` (one of ParamSeiten::Index).
    virtual void SetzeSeite(int nSeite, SeitenFabrik fabrik) = 0;

protected:
    ~IEinstellungenAnschluss() = default;
};
