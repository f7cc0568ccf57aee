#pragma once
// CDlgKuvoVerwaltung (dialog 235 "Datenbankverwaltung"): every known picture database as a
// leaf of a tree whose folders the user arranges. From here the user creates, renames,
// deletes and hides databases, adds and removes folders, sorts and opens the tree, and picks
// the database to work with (OK makes it current; the opener then opens it).
//
// The folders live only in the tree and in each entry's registry value "Knoten" (the folder
// labels from the top, each followed by "/"). The tree is built from these values when the
// dialog opens and they are written back when it ends, whichever way
// (RefreshKnoten); every other change is written at once, so "Abbrechen" undoes nothing.
//
// A display name may hold "/" (an info file from elsewhere, an edited INI): the folders of
// an entry are inserted as the list "Knoten" names and the name as one label, so such a name
// never turns into folders, and label edits refuse "/".
//
// Deleting: a database that keeps copies loses its files with the entry; one that links its
// pictures loses its own files; a linked database and a read-only one lose only their
// registration (question 347), so no picture file of a protected collection is touched.
// Renaming a read-only database changes only its registered name, never its info file.
//
// What the dialog needs of the main window comes through Anschluss. Message boxes go
// through the core's feedback. GUI thread only.

#include <QtWidgets/QDialog>
#include <functional>

class CDlgDBNeu;
class CNeuTreeCtrl;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

class CDlgKuvoVerwaltung : public QDialog
{
    Q_OBJECT

public:
    struct Anschluss
    {
        /// Refills the main window's database selector (and its title and panes).
        std::function<void()> datenbankComboFuellen;
        /// A database was renamed: when it is the open one the document takes the new
        /// display name; the main window's title follows.
        std::function<void(const QString& strKey, const QString& strName)> umbenannt;
        /// Runs the new-database dialog; true on OK. Empty: the dialog's own DoModal.
        std::function<bool(CDlgDBNeu& dlg)> dbNeu;
        /// The remark dialog for a database folder and name; true on OK. Empty: the
        /// "Bemerkung ..." button stays disabled.
        std::function<bool(const QString& strVerzeichnis, const QString& strName, QWidget* pParent)>
            bemerkung;
    };

    explicit CDlgKuvoVerwaltung(QWidget* parent = nullptr, Anschluss anschluss = {});
    ~CDlgKuvoVerwaltung() override;

    /// Reads the settings, fills the tree, lays out (DoModal calls it; tests call it).
    void InitDialog();
    int DoModal();

    /// Builds the tree from the registry and the temporary list.
    void FillTree();
    /// Enables the buttons for the selection and refreshes the info text.
    void UpdateButtons();
    /// Places the controls for the client size.
    void LayoutControls();

    // The commands.
    void OnNeueDatenbank();
    void OnUmbenennen();
    void OnLoeschen();
    void OnBemerkung();
    void OnNeuerOrdner(bool bRoot);
    void OnUnsichtbar();
    void OnSortieren();
    void OnInfotip();

    /// Renames database `strKey` to `strName` (registry, info file, selector, title).
    void RenameDatenbank(const QString& strKey, const QString& strName);
    /// Asks and deletes database `strKey`; false when the user declined or the deletion
    /// failed (the tree item stays then).
    bool DeleteDatenbank(const QString& strKey);
    /// Writes the folder path of every database leaf back into its entry.
    void RefreshKnoten();

    CNeuTreeCtrl* Baum() const { return m_pBaum; }
    QPlainTextEdit* InfoFeld() const { return m_pInfo; }
    QPushButton* Knopf(int nId) const;
    QCheckBox* Unsichtbar() const { return m_pUnsichtbar; }
    QCheckBox* Infotip() const { return m_pInfotip; }

public slots:
    /// OK: only with a database selected; makes it current.
    void accept() override;
    /// Stores the folders (RefreshKnoten), the settings and refills the selector on every end.
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidgetItem* EinfuegenDatenbank(
        const QString& strKnoten, const QString& strName, const QString& strKey, quint32 nFlags);
    void InfoTextAktualisieren();
    void InfoModusAnwenden();
    QString SelektierterKey() const;
    void ComboFuellen();

    Anschluss m_anschluss;
    CNeuTreeCtrl* m_pBaum = nullptr;
    QPlainTextEdit* m_pInfo = nullptr;
    QCheckBox* m_pUnsichtbar = nullptr;
    QCheckBox* m_pInfotip = nullptr;
    QList<QPushButton*> m_knoepfe;
    bool m_bBeendet = false;
};
