#pragma once
// CDlgTextTreeVerwaltung (dialog 242 "Schlüsselwortverwaltung"): the keyword management. It
// edits the shared keyword tree "KeyWort.txt": new words and books (folders), renaming by label
// editing, deleting empty entries, moving by dragging, sorting. The main window opens it with
// command 32902 and then lets the text pane show or hide its keyword rows, which depend on the
// file's existence; the first save of a missing file creates it.
//
// The tree counts as changed when its sorted full-path lines differ from those loaded or last
// saved, compared without regard to case: sorting alone or changing only the case of a label is
// no change. OK saves a changed tree and closes unless saving failed; "Abbrechen" asks (416)
// whether to save a changed tree; the close box ends at once without asking. A failed save
// keeps the saved state, so the tree still counts as changed. Enter and Esc only end a running
// label edit (keeping or discarding the text); the Delete key does nothing here.
//
// The statics are the keyword tree file's functions (core/search/TextTreeDatei.h) under the
// names the program's other dialogs call. Settings: [VerwaltungTextTree] Tooltip (default 1)
// and the window rectangle there. GUI thread only.
//
// The thesaurus management (CDlgThesaurusVerwaltung) derives from it and replaces loading, the
// change test, saving and the settings section through the protected virtual members.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class CNeuTreeCtrl;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

class CDlgTextTreeVerwaltung : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinBreite = 450;
    static constexpr int kMinHoehe = 300;

    /// Full path of "KeyWort.txt"; empty when no keyword folder is set.
    static QString GetTextTreeFileName();
    /// True when that path names an existing file.
    static bool ExistTextTreeFile();
    /// Reads the lines; only a missing file is an empty tree. False after message 278.
    static bool ReadTextTree(const QString& strPfad, QStringList& arrZeilen);
    /// Replaces the file atomically; false after message 284 or 276, the old file kept.
    static bool WriteTextTree(const QString& strPfad, const QStringList& arrZeilen);

    /// Builds the keyword dialog; a derived dialog passes its own number and caption.
    explicit CDlgTextTreeVerwaltung(QWidget* parent = nullptr);
    ~CDlgTextTreeVerwaltung() override;

    /// The opening steps; false when the dialog must end cancelled (no keyword folder, an
    /// unreadable tree). DoModal runs it; tests call it directly.
    bool InitDialog();
    int DoModal();

    /// The change test (sorts the tree first).
    virtual bool IsGeaendert();
    /// Writes the tree's lines in its current order; on success they are the saved state.
    virtual bool Speichern();

    CNeuTreeCtrl* Baum() const { return m_pBaum; }
    QLineEdit* PfadZeile() const { return m_pPfad; }
    QCheckBox* Infotip() const { return m_pInfotip; }
    QPushButton* Knopf(int nId) const;
    const QStringList& GespeicherteZeilen() const { return m_gespeichert; }

public slots:
    /// OK (2561).
    void accept() override;
    /// Stores the Infotip state and the window rectangle on every end.
    void done(int r) override;

protected:
    CDlgTextTreeVerwaltung(QWidget* parent, int nIdd, const QString& strTitel);

    void keyPressEvent(QKeyEvent* event) override;

    /// Finds the file and fills the tree from it; false ends the dialog cancelled.
    virtual bool Laden();
    /// The section of "Tooltip" and the window rectangle.
    virtual const char* Abschnitt() const;
    /// "Löschen ...": deletes the selected item unless it has children (message 415).
    virtual void OnLoeschen();

    QString m_strPfad;

private:
    void OnNeu(int nTyp);
    void OnAbbrechen();
    void OnEndEdit(const QTreeWidgetItem* item, int nErgebnis, const QString& strText);
    void InfotipAnwenden();
    void PfadAktualisieren();
    void KnoepfeAktualisieren();

    QStringList m_gespeichert;
    CNeuTreeCtrl* m_pBaum = nullptr;
    QLineEdit* m_pPfad = nullptr;
    QCheckBox* m_pInfotip = nullptr;
    QList<QPushButton*> m_knoepfe;
    bool m_bBeendet = false;
};
