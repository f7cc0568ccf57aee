#pragma once
// CErfassung: pictures that arrive by the clipboard or a drop. It implements the main
// window's acquisition interface (IErfassungsAnschluss: dropped files, dropped or pasted
// picture blocks) and the clipboard commands: export of the marked pictures as a picture
// block, import of a block (plain, with conversion, or overwriting the current picture's
// values), emptying the clipboard and paste (a picture, a block or a file list).
//
// A block from outside is read only through the core's checked reader: a damaged block is
// refused whole with a message and stores nothing.
//
// GUI thread only. It borrows the database access object and the shown list; the main
// window's part comes through ErfassungDienste.

#include "admin/BildImport.h"
#include "admin/BitmapSpeichern.h"
#include "ui/anschluss/ErfassungsAnschluss.h"

#include <QtCore/QByteArray>
#include <functional>

class CDlgBildkonvertierung;
class CDlgImportOderAnzeige;
class CDlgUpdateFromClipboard;
class QClipboard;
class QMimeData;

struct ErfassungDienste
{
    ImportUmgebung umgebung;
    BitmapUmgebung bitmap;
    QWidget* eltern = nullptr;
    /// The clipboard; null: the application's.
    QClipboard* zwischenablage = nullptr;
    /// The marked pictures in list order (the export's content).
    std::function<QList<const CBild*>()> markierteBilder;
    /// The picture the overwrite goes to: the one shown alone, else the first marked; null: none.
    std::function<CBild*()> zielBild;
    /// Runs a dialog modally; true on OK. Empty: DoModal. Tests answer them here.
    std::function<bool(CDlgImportOderAnzeige&)> importOderAnzeige;
    std::function<bool(CDlgBildkonvertierung&)> konvertierung;
    std::function<bool(CDlgUpdateFromClipboard&)> ueberschreiben;
};

class CErfassung : public IErfassungsAnschluss
{
public:
    /// The block's modes.
    enum Modus { IMPORT = 1, UEBERSCHREIBEN = 2, KONVERTIERUNG = 3 };

    CErfassung(CKuvo& kuvo, CBildArray& liste, ErfassungDienste dienste = {});
    ~CErfassung();

    // IErfassungsAnschluss
    void HandleDropFiles(const QStringList& dateien) override;
    void ImportBilderBlock(const QStringList& pfade, const CBildDatenArray& eintraege) override;

    /// Dropped or pasted names: picture files and folders go to the dialog that chooses
    /// import or show; other names are ignored. True when something was imported or shown.
    bool DropDateien(const QStringList& dateien);
    /// A block in `modus`, read with the core's checked reader. A damaged block shows its
    /// message and stores nothing (false).
    bool ImportBilderBlock(const QByteArray& block, int modus);
    /// The records of a checked block in `modus`.
    bool ImportBilderBlock(const QStringList& pfade, const CBildDatenArray& eintraege, int modus);

    /// True when the extension of `pfad` is a picture type of the table. Otherwise
    /// `*pOrdner` (when given) says whether `pfad` is an existing folder.
    static bool IsBilddatei(const QString& pfad, int* pOrdner = nullptr);

    // The clipboard commands.
    void ExportZwischenablage(); ///< 32800
    void ImportZwischenablage(int modus); ///< 32801 (1), 32944 (3), and the overwrite (2)
    void ZwischenablageLeeren(); ///< 32802
    void Einfuegen(); ///< 32866

    // The clipboard's part of their enable rules, for the shell's command rows (which add
    // the database's: open, writable, keeping copies).
    /// The clipboard holds the program's picture block (32801, 32944).
    bool HatBlock() const;
    /// The clipboard holds anything (32802).
    bool HatEtwas() const;
    /// Paste (32866) can work: the open database (if any) is writable and the clipboard
    /// holds a picture or a file list with at least one picture file. With no database
    /// open the picture is saved to a file the user chooses and shown unsaved.
    bool KannEinfuegen() const;

    /// The block the export writes for `bilder`; false, with a message, when there are more
    /// pictures than a block can count.
    static bool MacheBlock(const QList<const CBild*>& bilder, QByteArray& block);

    /// The result of the last import this object ran (tests).
    const CBildImport::Ergebnis& LetzterImport() const { return m_letzter; }

private:
    QClipboard* Zwischenablage() const;
    /// Loads `dateien` into the shown list as unsaved pictures.
    void ZeigeBilddateien(const QStringList& dateien);

    CKuvo& m_kuvo;
    CBildArray& m_liste;
    ErfassungDienste m_dienste;
    CBildImport::Ergebnis m_letzter;
};
