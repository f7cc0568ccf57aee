#pragma once
// CDlgThesaurusAuswahl (dialog 305 "Thesaurusauswahl"): the chooser of thesaurus terms. The
// additional-data editor and the extended search open it from their "Auswahl ..." buttons. The
// tree of "Thesaurus.txt" is shown with check boxes; every checked term appears in the list on
// the right, where the user can deselect entries to leave them out. OK hands back the chosen
// ids and their texts.
//
// The list is built from "path@id" entries sorted without regard to case, so two terms of the
// same path stay apart by their ids. In search use the tree also offers "[*LEER*]" (no term),
// any number of ids is taken, and "Suchen ..." checks every term whose full path matches a
// search text (CDlgSuchenThesaurus); the last search text and its case option are kept while
// the dialog is open. Outside search use OK takes at most the first 10 entries, as many as a
// picture keeps.
//
// The caller sets the members before DoModal and reads m_arIds and m_csText after OK; on cancel
// nothing changes. Its window rectangle is kept in [AuswahlTextTree], as the keyword chooser's.
// GUI thread only.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class CNeuTreeCtrl;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class CDlgThesaurusAuswahl : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinBreite = 486;
    static constexpr int kMinHoehe = 300;
    /// The most ids OK takes outside search use.
    static constexpr int kMaxIds = 10;

    explicit CDlgThesaurusAuswahl(QWidget* parent = nullptr);
    ~CDlgThesaurusAuswahl() override;

    /// In: the ids to check when the dialog opens. Out, after OK: the chosen ids in list
    /// order (at most 10 outside search use).
    QList<qint64> m_arIds;
    /// Out, after OK: the chosen terms, each path with " | " between its levels, joined by
    /// CR LF.
    QString m_csText;
    /// Search use: offers "[*LEER*]" (id 65535) and "Suchen ...", and takes any number of ids.
    bool m_bSuchmodus = false;
    /// Window caption; empty keeps "Thesaurusauswahl".
    QString m_csTitel;
    /// List entries without their folder path.
    bool m_bNurWort = false;

    /// The opening steps: reads the tree and checks the ids of m_arIds. False when the
    /// dialog must end cancelled: no keyword folder set (says so) or a file that cannot be
    /// read (message 278). DoModal runs it; tests call it directly.
    bool InitDialog();
    /// InitDialog, then the dialog: QDialog::Accepted or Rejected.
    int DoModal();

    /// The terms of ids as text (see ThesaurusDatei::GetThesaurusText).
    static void GetThesaurusText(const quint16* ids, int count, QString& out, bool withBlanks);

    /// Refills the list of chosen terms from the tree's checks (all selected).
    void ListeNeuAufbauen();
    /// Checks exactly the terms whose full path ("Natur|Tiere|Eiche") matches `strText` in the
    /// search syntax ("+" all, ";" one of), ignoring case unless `bCase`; an empty text checks
    /// none. Then rebuilds the list.
    void Suchen(const QString& strText, bool bCase);
    /// The search text and case option the next "Suchen ..." starts with.
    const QString& LetzterSuchtext() const { return m_strSuchtext; }
    bool LetzteSucheMitCase() const { return m_bSuchCase; }

    CNeuTreeCtrl* Baum() const { return m_pBaum; }
    QListWidget* Liste() const { return m_pListe; }
    QPushButton* Knopf(int nId) const;

public slots:
    /// OK: takes the selected entries of the list.
    void accept() override;
    /// Keeps the window rectangle on every end.
    void done(int r) override;

private:
    void OnSuchen();
    void KnoepfeAktualisieren();

    CNeuTreeCtrl* m_pBaum = nullptr;
    QListWidget* m_pListe = nullptr;
    QLabel* m_pHinweis = nullptr;
    QGroupBox* m_pGruppe = nullptr;
    QRadioButton* m_pUnd = nullptr;
    QRadioButton* m_pOder = nullptr;
    QList<QPushButton*> m_knoepfe;
    QString m_strSuchtext;
    bool m_bSuchCase = false;
};
