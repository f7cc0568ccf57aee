/*
 * Runs the keyword chooser as a flow in one direction: InitDialog reads the tree file and checks
 * the entries of m_csText in the tree, ListeNeuAufbauen derives the list from those checks, and
 * accept reads the list's selection, not the checks. The constructor builds the controls through
 * CAuswahlRahmen and copies the pointers into the members, on which the handlers rely from then
 * on. A change of a check rebuilds the whole list and selects it again, so entries deselected
 * before come back. DoModal keeps the needed order, InitDialog before exec.
 */
#include "search/DlgTextTreeAuswahl.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/SettingsKeys.h"
#include "search/AuswahlRahmen.h"
#include "search/DlgTextTreeVerwaltung.h"
#include "search/SucheIds.h"
#include "search/TextTreeLaden.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kAuswahlAbschnitt = u"AuswahlTextTree"_s;

// The bottom row from the left; "Abbrechen" stands apart at the right.
constexpr AuswahlKnopf kAuswahlZeile[] = {
    { CRueckmeldung::IDOK, u"OK" },
    { Res::IDC_TT_NICHTS_MARKIEREN, u"Nichts markieren" },
    { Res::IDC_TT_ALLE_AUF, u"++" },
    { Res::IDC_TT_ALLE_ZU, u"--" },
    { Res::IDC_TT_AUF, u"+" },
    { Res::IDC_TT_ZU, u"-" },
    { CRueckmeldung::IDCANCEL, u"Abbrechen" },
};

} // namespace

CDlgTextTreeAuswahl::CDlgTextTreeAuswahl(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_TEXTTREE_AUSWAHL));
    setWindowTitle(u"Schlüsselwörter auswählen"_s);
    setSizeGripEnabled(true);

    const CAuswahlRahmen rahmen
        = CAuswahlRahmen::Bauen(*this, kAuswahlZeile, u"Alle Schlüsselwörter müssen vorhanden sein (UND)"_s,
            u"Mindestens ein Schlüsselwort muß vorhanden sein (ODER)"_s, true,
            u"Achtung: Es werden nur die markierten Wörter verwendert !"_s, QSize(kMinBreite, kMinHoehe));
    m_pBaum = rahmen.pBaum;
    m_pBaum->SetSeparator(u"/"_s);
    m_pGruppe = rahmen.pGruppe;
    m_pUnd = rahmen.pUnd;
    m_pOder = rahmen.pOder;
    m_pListe = rahmen.pListe;
    m_knoepfe = rahmen.knoepfe;
    rahmen.Verbinden(*this, [this] { ListeNeuAufbauen(); });
    connect(m_pBaum, &CNeuTreeCtrl::TreeCheck, this, &CDlgTextTreeAuswahl::ListeNeuAufbauen);
    connect(m_pBaum, &QTreeWidget::itemSelectionChanged, this, &CDlgTextTreeAuswahl::KnoepfeAktualisieren);
}

CDlgTextTreeAuswahl::~CDlgTextTreeAuswahl() = default;

QPushButton* CDlgTextTreeAuswahl::Knopf(int nId) const
{
    return CAuswahlRahmen::Knopf(m_knoepfe, nId);
}

bool CDlgTextTreeAuswahl::InitDialog()
{
    m_pBaum->SetCheckBoxes(true);
    // No tool tips: an empty text hides them.
    m_pBaum->SetInfoTipQuelle([](QTreeWidgetItem*) { return u""_s; });

    const QString strPfad = CDlgTextTreeVerwaltung::GetTextTreeFileName();
    QStringList zeilen;
    // Both failures leave before the tree or m_csText is touched, so the caller's text survives a
    // rejected opening.
    if (strPfad.isEmpty() || !CDlgTextTreeVerwaltung::ReadTextTree(strPfad, zeilen))
        return false;

    if (!m_csTitel.isEmpty())
        setWindowTitle(m_csTitel);
    // The saved size counts only when the left edge is not the missing marker and the rectangle is
    // valid. It is raised to the minimum, so 350 x 500 opens as 402 x 500. Only the size is used;
    // the position comes from the parent window below.
    const QRect gespeichert = CFensterPosition::RestoreWindowRect(kAuswahlAbschnitt, nullptr);
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size().expandedTo(QSize(kMinBreite, kMinHoehe)));
    else
        resize(720, 460);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());

    m_nVerknuepfung = 0;
    m_pUnd->setChecked(true);
    m_pGruppe->setVisible(m_bSuchmodus);
    if (m_bNurWort)
        m_pListe->setMaximumWidth(180);

    m_pBaum->clear();
    TextTreeLaden::Laden(*m_pBaum, zeilen);
    // Entries are separated by CR LF only. An empty text splits into one empty piece, which the
    // test below drops.
    for (const QString& stueck : m_csText.split(u"\r\n"_s)) {
        if (!stueck.isEmpty())
            m_pBaum->CheckByFullPath(stueck);
    }
    // Called explicitly because an empty m_csText checks nothing, and the list could then still
    // hold the words of an earlier opening.
    ListeNeuAufbauen();
    KnoepfeAktualisieren();
    return true;
}

int CDlgTextTreeAuswahl::DoModal()
{
    if (!InitDialog())
        return QDialog::Rejected;
    return exec();
}

void CDlgTextTreeAuswahl::ListeNeuAufbauen()
{
    QStringList woerter;
    // The lambda receives itself as a parameter, since it cannot name itself while it is being
    // defined. prefix holds the folders above with a trailing slash: "Rose" in "Pflanzen",
    // "Blumen" becomes "Pflanzen/Blumen/Rose", or just "Rose" with m_bNurWort.
    const auto sammeln = [&](QTreeWidgetItem* eltern, const QString& prefix, const auto& selbst) -> void {
        for (int i = 0; i < eltern->childCount(); ++i) {
            QTreeWidgetItem* kind = eltern->child(i);
            if (kind->childCount() > 0) {
                selbst(kind, prefix + kind->text(0) + u'/', selbst);
                continue;
            }
            // A folder without children gets here too; the type test keeps it out of the list even
            // when it is checked.
            const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(kind);
            if (daten && daten->nTyp == TREE_ITEMDATEN::TYP_BLATT && m_pBaum->GetCheck(kind))
                woerter.append(m_bNurWort ? kind->text(0) : prefix + kind->text(0));
        }
    };
    sammeln(m_pBaum->invisibleRootItem(), QString(), sammeln);
    // unique removes only neighbours, so the sort must come first and use the same comparison. It
    // is stable: of "Rose" and "rose" the one earlier in the tree stays.
    std::stable_sort(woerter.begin(), woerter.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    woerter.erase(
        std::unique(woerter.begin(), woerter.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
        woerter.end());

    m_pListe->clear();
    m_pListe->addItems(woerter);
    m_pListe->selectAll();
}

void CDlgTextTreeAuswahl::KnoepfeAktualisieren()
{
    const bool bOrdner = m_pBaum->HasRootFolder();
    Knopf(Res::IDC_TT_ALLE_AUF)->setEnabled(bOrdner);
    Knopf(Res::IDC_TT_ALLE_ZU)->setEnabled(bOrdner);
    const bool bAuswahl = m_pBaum->IsFolderItem(m_pBaum->GetSelectedItem());
    Knopf(Res::IDC_TT_AUF)->setEnabled(bAuswahl);
    Knopf(Res::IDC_TT_ZU)->setEnabled(bAuswahl);
}

void CDlgTextTreeAuswahl::accept()
{
    // Outside search mode the group is hidden and UND stays checked from InitDialog, so this gives
    // 0.
    m_nVerknuepfung = m_pOder->isChecked() ? 1 : 0;
    QString strTrenner = u"\r\n"_s;
    if (m_bSuchmodus)
        strTrenner = m_nVerknuepfung == 1 ? u";"_s : u"+"_s;
    QStringList gewaehlt;
    for (int i = 0; i < m_pListe->count(); ++i) {
        if (m_pListe->item(i)->isSelected())
            gewaehlt.append(m_pListe->item(i)->text());
    }
    // "Berg" and "See" become "Berg+See" with UND and "Berg;See" with ODER.
    m_csText = gewaehlt.join(strTrenner);
    QDialog::accept();
}

void CDlgTextTreeAuswahl::done(int r)
{
    // Stored before the base call, which hides the window.
    CFensterPosition::SaveWindowRect(kAuswahlAbschnitt, this);
    QDialog::done(r);
}
