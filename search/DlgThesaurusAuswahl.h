#pragma once
// CDlgThesaurusAuswahl (dialog 305 "Thesaurusauswahl"): the chooser of thesaurus terms. The
// additional-data editor and the extended search open it from their "Auswahl ..." buttons. The
// tree of "Thesaurus.txt" is shown with check boxes; every checked term appears in the list on
// the right, where the user can deselect entries to leave them out. OK hands back the chosen
// ids and their texts.
//
// The caller sets the members before DoModal and reads m_arIds and m_csText after OK; on cancel
// nothing changes. GUI thread only.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class CDlgThesaurusAuswahl : public QDialog
{
    Q_OBJECT

public:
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
    /// dialog must end cancelled. DoModal runs it; tests call it directly.
    bool InitDialog();
    /// InitDialog, then the dialog: QDialog::Accepted or Rejected.
    int DoModal();

    /// The terms of ids as text (see ThesaurusDatei::GetThesaurusText).
    static void GetThesaurusText(const quint16* ids, int count, QString& out, bool withBlanks);
};
