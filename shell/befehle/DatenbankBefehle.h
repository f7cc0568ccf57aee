#pragma once
// CDatenbankBefehle: the main window's commands on the open database as a whole, besides
// deleting, rebuilding thumbnails and the searches: repair and compaction, the
// information dialog, the choice and management of databases and of outside databases,
// the imports from an exchange file and a text file, storing shown pictures that are not
// yet in the database, the picture property files and overwriting a picture's values from
// the clipboard.
//
// The frame's side of each command is here; the dialogs and the imports themselves
// belong to the administration, acquisition and export libraries, which attach them
// through IDatenbankAnschluss and ITextImportAnschluss (both implemented here). The
// object puts its handlers into the frame's command map: the commands that need nothing
// of a library at once, the others when the library attached what they need, so a row
// stays disabled until then. It also puts in the update handlers of the rows whose rule
// is its own (PropsImportErlaubt, AusgewaehlteErlaubt, UeberschreibenErlaubt); the others
// follow their row's rule in the frame.
//
// Read-only databases: repair, the exchange import, the property import and the overwrite
// from the clipboard do nothing. Errors of the called operations are reported by them;
// the frame adds only string 279 (the exchange import into a database that links).
//
// What it needs of the main window comes in as an Anschluss of plain functions (each
// optional), so tests drive it without windows. Lives as long as the frame (its handlers
// point at it). Main thread only.

#include "ui/anschluss/DatenbankAnschluss.h"
#include "ui/anschluss/TextImportAnschluss.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <functional>

class CBild;
class CCommandMap;
class CKorvinaxDoc;
class IRahmenDienste;
class QWidget;

class CDatenbankBefehle : public IDatenbankAnschluss, public ITextImportAnschluss
{
public:
    struct Anschluss
    {
        /// The frame's services: the dialogs' parent, repainting, the single-picture state and
        /// its picture, panes 144 and 146, a new document. Null: no parent, no repaint, the
        /// document's frame for the state and the new document, the feedback's count pane.
        IRahmenDienste* pRahmen = nullptr;
        /// The picture save dialog of the property import: the chosen path, empty when
        /// cancelled; default: the installed picture document's.
        std::function<QString()> bildSpeichernDialog;
        /// The clipboard's picture block ("application/x-korvinax-exportbilder"), empty
        /// when it has none; default: the application's clipboard.
        std::function<QByteArray()> zwischenablage;
        /// Whether the clipboard offers that format; default: the application's clipboard.
        std::function<bool()> zwischenablageHatFormat;
    };

    CDatenbankBefehle(CKorvinaxDoc& dokument, CCommandMap& befehle, Anschluss anschluss);
    /// Without the frame's services and seams (see Anschluss).
    CDatenbankBefehle(CKorvinaxDoc& dokument, CCommandMap& befehle);
    CDatenbankBefehle(const CDatenbankBefehle&) = delete;
    CDatenbankBefehle& operator=(const CDatenbankBefehle&) = delete;
    virtual ~CDatenbankBefehle();

    // ---- IDatenbankAnschluss / ITextImportAnschluss ----

    void SetzeDialog(unsigned nID, Dialog dialog) override;
    void SetzeAuswahlDialog(unsigned nID, OkDialog dialog) override;
    void SetzeExterneSuche(ExterneSuche suche) override;
    void SetzeInfoDialog(InfoDialog dialog) override;
    void SetzeImportBilder(ImportBilder import) override;
    void SetzeUeberschreiben(Ueberschreiben ueberschreiben) override;
    void SetzeTextImport(Fabrik fabrik) override;

    // ---- the commands (what the map's handlers run) ----

    /// 32793: on a writable open database hint 13, then the core's check and compaction.
    void Reparieren();
    /// 32798: the information dialog on the block of CDatenbankInfo.
    void Info();
    /// 32797, 32853, 32927, 32885, 32936: the attached dialog with the frame as parent.
    void EinfacherDialog(unsigned nID);
    /// 32880, 32881: the attached dialog; after OK the registry's current database
    /// becomes the open one (the document is reopened when it changed).
    void Auswahl(unsigned nID);
    /// 32925: after the search chose mode 1 or 2, the chosen folder is opened as a
    /// temporary database (read-only when chosen) through a new document; mode 2 then
    /// fills the shown list and starts the show.
    void ExterneDatenbank();
    /// 32840: nothing on a read-only database; a database that keeps copies runs the
    /// attached import, one that links shows string 279 with its name.
    void DateiImport();
    /// 32874: the text import through the attached reader (see the overview of ITextImport).
    void TextImport();
    /// 32790: the selected pictures that are no records of the open database go to the
    /// attached import with their texts.
    void AusgewaehlteImportieren();
    /// 32863 and 32864 on the first selected picture: export its property items to a
    /// file, or import them from one and save the picture where the user chooses.
    void EigenschaftenExportieren();
    void EigenschaftenImportieren();
    /// 32937: on a writable database hint 13, then the clipboard's first record goes to
    /// the attached overwrite.
    void UeberschreibenAusZwischenablage();

    // ---- the rules of the rows this object decides ----

    /// 32864: PROPS, and the open database may be written.
    bool PropsImportErlaubt() const;
    /// 32790: a database is open and a selected picture is no record of it.
    bool AusgewaehlteErlaubt() const;
    /// 32937: a writable database, ONE, and the clipboard offers the picture format.
    bool UeberschreibenErlaubt() const;

    /// The file list and the records of 32790 for the selected pictures of `dokument`
    /// that are no records of its open database (key 0, or read from another database).
    static void SammleFremdeBilder(
        const CKorvinaxDoc& dokument, QStringList& dateien, CBildDatenArray& daten);

private:
    QWidget* Rahmen() const;
    bool IstEinzelbild() const;
    void Hinweis(int nHint);
    bool NurLesen() const;
    void Setze(unsigned nID, bool bDa, void (CDatenbankBefehle::*pBefehl)());
    void SetzeMitId(unsigned nID, bool bDa, void (CDatenbankBefehle::*pBefehl)(unsigned));

    CKorvinaxDoc& m_dokument;
    CCommandMap& m_befehle;
    Anschluss m_anschluss;

    QHash<unsigned, Dialog> m_dialoge;
    QHash<unsigned, OkDialog> m_auswahl;
    ExterneSuche m_externeSuche;
    InfoDialog m_info;
    ImportBilder m_import;
    Ueberschreiben m_ueberschreiben;
    Fabrik m_textImport;
};
