/*
 * Builds a modal question around a one-column list of paths. The constructor creates and connects
 * everything; the Aktion passed in changes only the question and the label of the "Ja" button,
 * since both forms answer through QDialog's accept and reject. No file or record is touched here:
 * the caller reads the result of DoModal and acts on it. SetHinweis extends the text the
 * constructor loaded.
 */
#include "admin/DlgTestDatenbankAnzeige.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "resources/StringTable.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgTestDatenbankAnzeige::CDlgTestDatenbankAnzeige(
    QWidget* parent, int nTextId, const QStringList& pfade, Aktion aktion)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_TEST_ANZEIGE));
    setWindowTitle(u"Ergebnis"_s);

    auto* text = new QLabel(StringTable::load(nTextId), this);
    m_pText = text;
    text->setObjectName(ctlName(Res::IDC_TEST_ERGEBNIS_TEXT));
    text->setWordWrap(true);

    m_pListe = new QTreeWidget(this);
    m_pListe->setObjectName(ctlName(Res::IDC_TEST_ERGEBNIS_LISTE));
    m_pListe->setRootIsDecorated(false);
    m_pListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListe->setAllColumnsShowFocus(true);
    m_pListe->setUniformRowHeights(true);
    m_pListe->setHeaderLabels({ u"Dateiname"_s });
    m_pListe->setMinimumSize(520, 220);
    // Report view with grid lines.
    m_pListe->setStyleSheet(u"QTreeView::item { border-bottom: 1px solid palette(mid); }"_s);
    QList<QTreeWidgetItem*> zeilen;
    // The items are created without a parent and handed over in one call below, which makes the
    // tree their owner.
    zeilen.reserve(pfade.size());
    for (const QString& strPfad : pfade)
        zeilen.append(new QTreeWidgetItem(QStringList { strPfad }));
    m_pListe->addTopLevelItems(zeilen);

    // A value other than AKTION_LOESCHEN gets the wording for rebuilding the thumbnails.
    const bool bLoeschen = aktion == AKTION_LOESCHEN;
    auto* frage
        = new QLabel(bLoeschen ? u"Sollen die entsprechenden Einträge aus der Korvinax gelöscht werden ?"_s
                               : u"Sollen die fehlenden Miniaturbilder neu erstellt werden ?"_s,
            this);
    frage->setWordWrap(true);

    m_pJa = new QPushButton(bLoeschen ? u"Ja, alle löschen"_s : u"Ja, Miniaturbilder neu erstellen"_s, this);
    // The object name is the same for both actions, so a lookup by name finds the button whatever
    // its label says.
    m_pJa->setObjectName(ctlName(Res::IDC_TEST_ERGEBNIS_LOESCHEN));
    connect(m_pJa, &QPushButton::clicked, this, &QDialog::accept);
    auto* abbrechen = new QPushButton(u"Abbrechen"_s, this);
    abbrechen->setObjectName(ctlName(CRueckmeldung::IDCANCEL));
    // Enter pressed while the list has the focus triggers this button and so ends with Rejected.
    abbrechen->setDefault(true);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pJa);
    knoepfe->addWidget(abbrechen);
    // Constructed on the dialog, this layout is installed at once; knoepfe has no parent until
    // addLayout adopts it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_pListe, 1);
    layout->addWidget(frage);
    layout->addLayout(knoepfe);
}

CDlgTestDatenbankAnzeige::~CDlgTestDatenbankAnzeige() = default;

void CDlgTestDatenbankAnzeige::SetHinweis(const QString& strHinweis)
{
    // The hint is appended to the current text, so a second call adds another paragraph rather
    // than replacing the first.
    if (!strHinweis.isEmpty())
        m_pText->setText(m_pText->text() + u"\n\n"_s + strHinweis);
}
