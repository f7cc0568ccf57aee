#pragma once
// How the search library attaches to the main window: the shell calls AttachSearch once at
// start-up (from its one list of feature libraries, shell/start/Features.cpp), as it calls
// AttachAdmin, and keeps the returned CSucheBefehle for the window's life. The library hands
// the frame the makers of its search dialogs through ISuchAnschluss; the frame's side
// (CSuchBefehle) runs the command's road: hint 13, the dialog, the walk over the database,
// the dialog's result step, hint 11. Every search row has its dialog: the text search "Bilder
// suchen" (32776), the extended search (32916), the word list (32867), the picture comparison
// (32868), the colour search (32870) and the camera-data search (32871). The keyword management
// (32902) attaches as a plain command; the keyword chooser of the text pane's "S" is offered to
// the shell through CSucheBefehle::SchluesselwortAuswahl.
// Also attached: the
// additional-data window "Weitere Bilddaten" (32914), which the text pane feeds with its hints
// (CSucheBefehle::Zusatzfenster, CDlgTextViewZusatz::UpdateFromView).
//
// The dialogs reach the document only through SuchDienste, which the attach fills from the
// frame services and the document's database and list; tests fill it with their own.
//
// GUI thread only.

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>

class CBild;
class CBildArray;
class CDlgRechtschreibpruefung;
class CDlgSuchenErsetzen;
class CDlgTextViewZusatz;
class CDlgUndo;
class CKuvo;
class IBefehlsAnschluss;
class IDatenbankWahl;
class IRahmenDienste;
class ISuchAnschluss;
class ISuchDialog;
class QWidget;

/// What the search dialogs need of the document and the main window. Every function is
/// optional; an unset one answers as noted.
struct SuchDienste
{
    /// The document's shown list: its length labels radio 2582, and a search puts what it
    /// found there (borrowed; must be set for the text search).
    CBildArray* pListe = nullptr;
    /// The open database's display name (field 1600); unset: empty.
    std::function<QString()> datenbankName;
    /// The number of selected pictures of the shown list (radio 2583); unset: 0.
    std::function<qsizetype()> anzahlMarkiert;
    /// Whether any registered or linked database carries the search mark; unset: none does.
    std::function<bool()> datenbankMarkiert;
    /// The registry keys of the databases that carry the mark, in registry order; unset: none.
    std::function<QStringList()> markierteDatenbanken;
    /// The database chooser in its search mode (ticks stored as the marks): the keys of the
    /// ticked databases, or nothing when cancelled. Unset while the chooser is not attached:
    /// button 1427 then stays disabled.
    std::function<std::optional<QStringList>(QWidget* pParent)> datenbankAuswahl;
    /// The main window, whose title shows how far a walk is while it is minimised; unset:
    /// no title changes.
    std::function<QWidget*()> hauptfenster;
    /// The date picker beside the field `feld` (global coordinates) starting at `strDatum`:
    /// the chosen date "TT.MM.JJJJ", or nothing when cancelled. Unset: CDlgKalender.
    std::function<std::optional<QString>(QWidget* pParent, const QRect& feld, const QString& strDatum)>
        kalender;
    /// Called after the keyword management closed: the keyword tree file may have come into
    /// being, so the text pane shows or hides its keyword rows. Unset: nothing.
    std::function<void()> schluesselwoerterGeaendert;
    /// The document's database access object (borrowed): the colour search reads stored
    /// thumbnails and its hits through it. Unset: no thumbnail is read from a database and
    /// no hit can be shown.
    CKuvo* pKuvo = nullptr;
    /// The photographer dialog of the shell over "KeyWort.ini", starting from `strName`:
    /// FOTOGRAF_NEU ("Neu") or FOTOGRAF_AENDERN ("Ändern") with the edited name in `strName`,
    /// any other value when cancelled (`strName` then unchanged). Unset: no photographer dialog.
    std::function<int(QWidget* pParent, QString& strName)> fotograf;
    /// Selects picture `nIndex` of the shown list alone (outside the list: none), brings it into
    /// view (grid: scrolled to it; single-picture mode: hint 10) and sends the selection hint
    /// (IRahmenDienste::MarkiereBild). Unset: only the list's selection flags change.
    std::function<CBild*(qsizetype nIndex)> markiereBild;
    /// Sends view hint `nHint` to every view of the document. Unset: none.
    std::function<void(int nHint)> hinweis;
    /// The picture view sends the selection hint. Unset: none.
    std::function<void()> auswahlHinweis;
    /// The marked-pictures pane of the status bar shows `n` (the picture comparison counts
    /// the pictures grouped there). Unset: nothing is shown.
    std::function<void(qsizetype n)> paneMarkiert;
    /// Shows the picture `nKey` of the registry's current database (CKorvinaxDoc::GoToBild
    /// after the frame refilled its database selector), opening that database when another
    /// is open; false when it could not. Unset: nothing is shown (false).
    std::function<bool(qint64 nKey)> zeigeBild;
    static constexpr int FOTOGRAF_NEU = 100;
    static constexpr int FOTOGRAF_AENDERN = 101;
};

/// What the window hands the library besides the frame services.
struct SucheAnschluss
{
    /// The document's database access object and shown list (borrowed for the window's life).
    CKuvo* pKuvo = nullptr;
    CBildArray* pListe = nullptr;
    /// The database chooser with tick boxes (borrowed; null: not attached).
    IDatenbankWahl* pDatenbankWahl = nullptr;
    /// See SuchDienste::schluesselwoerterGeaendert.
    std::function<void()> schluesselwoerterGeaendert;
    /// See SuchDienste::fotograf.
    std::function<int(QWidget* pParent, QString& strName)> fotograf;
    /// See SuchDienste::zeigeBild.
    std::function<bool(qint64 nKey)> zeigeBild;
};

/// What the search library keeps while the main window lives: the services its dialogs are
/// made with.
class CSucheBefehle
{
public:
    explicit CSucheBefehle(SuchDienste dienste);
    ~CSucheBefehle();
    CSucheBefehle(const CSucheBefehle&) = delete;
    CSucheBefehle& operator=(const CSucheBefehle&) = delete;

    /// Attaches the makers of the built search dialogs.
    void Anschliessen(ISuchAnschluss& suche);
    /// The dialog of 32776 "Bilder suchen" with `pParent` as parent.
    std::unique_ptr<ISuchDialog> NeueTextSuche(QWidget* pParent) const;
    /// The keyword chooser (CDlgTextTreeAuswahl) over a keyword field: `strText` takes the
    /// chosen keywords on OK (true); on cancel nothing changes (false).
    bool SchluesselwortAuswahl(QString& strText, QWidget* pParent) const;
    /// Command 32902: the keyword management, then SuchDienste::schluesselwoerterGeaendert.
    void Schluesselwortverwaltung(QWidget* pParent) const;

    const SuchDienste& Dienste() const { return m_dienste; }

    /// The undo list: the store of recent text changes for the window's life (made with the
    /// shown list and database of the services) and its dialog of command 32945.
    CDlgUndo& UndoListe() { return *m_pUndo; }

    /// The additional-data editor "Weitere Bilddaten" of command 32914, kept for the window's
    /// life; its window exists between the command and its closing.
    CDlgTextViewZusatz& Zusatzfenster() { return *m_pZusatz; }

    /// The search-and-replace window of command 32878 and the spelling check of 32935, kept
    /// for the window's life; each window exists between its command and its closing.
    CDlgSuchenErsetzen& SuchenErsetzen() { return *m_pSuchenErsetzen; }
    CDlgRechtschreibpruefung& Rechtschreibung() { return *m_pRechtschreibung; }

private:
    SuchDienste m_dienste;
    std::unique_ptr<CDlgUndo> m_pUndo;
    std::unique_ptr<CDlgTextViewZusatz> m_pZusatz;
    std::unique_ptr<CDlgSuchenErsetzen> m_pSuchenErsetzen;
    std::unique_ptr<CDlgRechtschreibpruefung> m_pRechtschreibung;
};

/// The services of the dialogs, filled from the frame and the document: the shown list, the
/// open database's name, the selected count, the main window, the databases' search marks
/// (core/db/DatenbankMarken.h) and the database chooser when the window hands one.
SuchDienste SuchDiensteVon(IRahmenDienste& rahmen, const SucheAnschluss& anschluss);

/// Attaches the search library. `anschluss.pKuvo` and `pListe` must be set; the interfaces
/// and the document must outlive the result, which the caller keeps for the window's life.
/// The keyword management (32902), the undo list (32945, with its enable test), the group
/// texts (32813), the group date (32938), the sort numbers (32910) and the additional-data
/// editor (32914, a window), search and replace (32878, a window) and the spelling check (32935,
/// a window) attach through `befehle`, the sort dialog of 32807 through `suche`.
std::unique_ptr<CSucheBefehle> AttachSearch(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, ISuchAnschluss& suche, SucheAnschluss anschluss);
