/*
 * Shows files in one of two forms, chosen by whether the constructor receives error texts: two
 * columns to read, or one column with a delete button. Deletion runs while the dialog stays open:
 * OnLoeschen collects the selected rows, asks for confirmation and passes each path to m_loescher,
 * whose answer decides whether the row goes. No separate path list is kept, so the tree's first
 * column is the record of what is left. Both ways of closing offered by the code end in reject, so
 * the result of DoModal says nothing about deletions.
 */
#include "admin/DlgTestDatenbankAnzeige2.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "resources/StringTable.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/MsgBoxLoeschen.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgTestDatenbankAnzeige2::CDlgTestDatenbankAnzeige2(
    QWidget* parent, int nTextId, const QStringList& pfade, const QStringList& fehler, Loescher loescher)
    : QDialog(parent)
    , m_loescher(std::move(loescher))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_TEST_ANZEIGE2));
    setWindowTitle(u"Ergebnis"_s);

    auto* text = new QLabel(StringTable::load(nTextId), this);
    m_pText = text;
    text->setObjectName(ctlName(Res::IDC_TEST_ERGEBNIS_TEXT));
    text->setWordWrap(true);

    // This flag settles the form for good: the columns, the minimum width and whether the delete
    // button is visible.
    const bool bFehler = !fehler.isEmpty();
    m_pListe = new QTreeWidget(this);
    m_pListe->setObjectName(ctlName(Res::IDC_TEST_ERGEBNIS_LISTE));
    m_pListe->setRootIsDecorated(false);
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListe->setAllColumnsShowFocus(true);
    m_pListe->setUniformRowHeights(true);
    m_pListe->setHeaderLabels(
        bFehler ? QStringList { u"Dateiname"_s, u"Fehler"_s } : QStringList { u"Dateiname"_s });
    // The reason and the decoder's words need room beside the path; a cell's tip shows the
    // whole text where it is still cut.
    m_pListe->setMinimumSize(bFehler ? 900 : 560, 240);
    QList<QTreeWidgetItem*> zeilen;
    zeilen.reserve(pfade.size());
    for (qsizetype i = 0; i < pfade.size(); ++i) {
        QStringList spalten { pfade.at(i) };
        // value() yields an empty string past the end, where at() would assert. With three paths
        // and two error texts the third row simply has an empty "Fehler" cell.
        if (bFehler)
            spalten.append(fehler.value(i));
        auto* zeile = new QTreeWidgetItem(spalten);
        for (int nSpalte = 0; nSpalte < spalten.size(); ++nSpalte)
            zeile->setToolTip(nSpalte, spalten.at(nSpalte));
        zeilen.append(zeile);
    }
    m_pListe->addTopLevelItems(zeilen);
    // Works only after the rows are in the tree and with a selection mode that allows several
    // rows; in single selection selectAll does nothing.
    m_pListe->selectAll();
    if (bFehler)
        m_pListe->header()->resizeSection(0, 360);

    m_pLoeschen = new QPushButton(u"Löschen ..."_s, this);
    m_pLoeschen->setObjectName(ctlName(Res::IDC_TEST_ERGEBNIS_LOESCHEN));
    // Hidden rather than left out, so m_pLoeschen is a valid pointer in both forms for
    // LoeschenKnopf and OnLoeschen.
    m_pLoeschen->setVisible(!bFehler);
    m_pLoeschen->setEnabled(!pfade.isEmpty());
    connect(m_pLoeschen, &QPushButton::clicked, this, &CDlgTestDatenbankAnzeige2::OnLoeschen);
    auto* schliessen = new QPushButton(u"Schließen"_s, this);
    schliessen->setObjectName(ctlName(CRueckmeldung::IDCANCEL));
    // Enter in the list closes the dialog instead of starting a deletion.
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pLoeschen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_pListe, 1);
    layout->addLayout(knoepfe);
}

CDlgTestDatenbankAnzeige2::~CDlgTestDatenbankAnzeige2() = default;

void CDlgTestDatenbankAnzeige2::OnLoeschen()
{
    // The walk from top to bottom leaves the row numbers in ascending order, which the backward
    // loop below relies on.
    QList<int> gewaehlt;
    for (int i = 0; i < m_pListe->topLevelItemCount(); ++i) {
        if (m_pListe->topLevelItem(i)->isSelected())
            gewaehlt.append(i);
    }
    if (gewaehlt.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_TEST_KEIN_EINTRAG);
        return;
    }
    CMsgBoxLoeschen box(this);
    // One row gets a fixed sentence; two or more get the sentence into which their number is
    // inserted.
    box.m_strText = gewaehlt.size() == 1
        ? StringTable::load(Res::IDS_TEST_LOESCHEN_FRAGE_1)
        : StringTable::format(Res::IDS_TEST_LOESCHEN_FRAGE_N, { qint64(gewaehlt.size()) });
    box.HideLinkedOption();
    if (box.DoModal() != CRueckmeldung::IDYES)
        return;
    // The answer is read once and applies to all the rows of this run.
    const bool bPapierkorb = box.m_bPapierkorb;
    // From the last to the first, so the row numbers still to come stay valid.
    for (qsizetype k = gewaehlt.size() - 1; k >= 0; --k) {
        // With rows 1 and 3 selected, row 3 is taken out first and row 1 keeps its number. In the
        // other order the old row 3 would have moved up to 2 and the wrong item would be hit.
        const int nZeile = gewaehlt.at(k);
        const QString strPfad = m_pListe->topLevelItem(nZeile)->text(0);
        // The file goes first and the row only on success. takeTopLevelItem hands the item back to
        // the caller, hence the delete. Without a delete function every row stays.
        if (m_loescher && m_loescher(strPfad, bPapierkorb))
            delete m_pListe->takeTopLevelItem(nZeile);
    }
    // Rows whose deletion failed keep the button enabled, so they can be selected and tried again.
    if (m_pListe->topLevelItemCount() == 0)
        m_pLoeschen->setEnabled(false);
}

void CDlgTestDatenbankAnzeige2::SetHinweis(const QString& strHinweis)
{
    if (!strHinweis.isEmpty())
        m_pText->setText(m_pText->text() + u"\n\n"_s + strHinweis);
}
