/*
 * Shows the drives as lines of a fixed-pitch check list and turns the ticked ones into one text.
 * InitDialog takes drives and labels from the two functions in m_quelle, sizes the columns and
 * stores each drive's position in m_laufwerke as its line's item data. accept goes the other way,
 * from the tick through that position to the root. m_strVorgabe has to be set before DoModal,
 * because InitDialog reads it to choose the ticks.
 */
#include "admin/DlgLaufwerke.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Column widths of a line: the root grows with the longest mount point (Linux roots are
// paths, not three characters), label and kind keep their widths.
constexpr int kBreiteWurzel = 6;
constexpr int kBreiteBezeichnung = 15;
constexpr int kBreiteArt = 24;

QString Spalte(const QString& text, int breite)
{
    // The false keeps a text that is too long whole instead of cutting it, and one blank then
    // separates it from the next column. With breite 6, "/home" is padded to 6 characters, while
    // "/media" (already 6) becomes 7.
    return text.leftJustified(breite, u' ', false) + (text.size() >= breite ? u" "_s : QString());
}

} // namespace

CDlgLaufwerke::CDlgLaufwerke(QWidget* parent, Quelle quelle)
    : QDialog(parent)
    , m_quelle(std::move(quelle))
{
    // Each of the two functions is replaced on its own, so a caller may supply one and leave the
    // other empty.
    if (!m_quelle.laufwerke)
        m_quelle.laufwerke = [] { return CLaufwerk::Liste(); };
    if (!m_quelle.bezeichnungen)
        m_quelle.bezeichnungen = [] { return CLaufwerk::Bezeichnungen(); };

    setObjectName(u"dlg_%1"_s.arg(Res::IDD_LAUFWERKE));
    setWindowTitle(u"Laufwerke auswählen"_s);

    m_pKopf = new QLabel(this);
    m_pListe = new CMyCheckListBox(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_LAUFWERKE_LISTE));
    QFont schrift = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    schrift.setPointSize(10);
    m_pListe->setFont(schrift);
    m_pKopf->setFont(schrift);
    m_pListe->setMinimumSize(560, 200);
    // The heading stands over the texts, right of the check boxes.
    m_pKopf->setIndent(
        m_pListe->style()->pixelMetric(QStyle::PM_IndicatorWidth) + m_pListe->frameWidth() + 6);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pKopf);
    layout->addWidget(m_pListe, 1);
    layout->addLayout(OkAbbrechen(this).zeile);
}

CDlgLaufwerke::~CDlgLaufwerke() = default;

void CDlgLaufwerke::InitDialog()
{
    m_strLaufwerke.clear();
    m_pListe->clear();
    m_laufwerke = m_quelle.laufwerke();
    const QHash<QString, QString> namen = m_quelle.bezeichnungen();

    int breite = kBreiteWurzel;
    // One more than the longest root, so every root keeps a blank behind it: "/media/usb" has 10
    // characters and gives 11.
    for (const LAUFWERK& lw : std::as_const(m_laufwerke))
        breite = std::max(breite, int(lw.strWurzel.size()) + 1);
    m_pKopf->setText(
        Spalte(u"Laufwerk"_s, breite) + Spalte(u"Bezeichnung"_s, kBreiteBezeichnung) + u"Laufwerkstyp"_s);

    for (qsizetype i = 0; i < m_laufwerke.size(); ++i) {
        const LAUFWERK& lw = m_laufwerke.at(i);
        // Labels are keyed by strQuelle, not by the mount point; a drive without a label gets a
        // blank column.
        const QString zeile = Spalte(lw.strWurzel, breite)
            + Spalte(namen.value(lw.strQuelle), kBreiteBezeichnung)
            + CLaufwerk::ArtText(lw.art).leftJustified(kBreiteArt, u' ', false);
        const bool haken = m_strVorgabe.isEmpty() ? lw.art == LAUFWERK::ART_FEST
                                                  : CLaufwerk::InListe(lw.strWurzel, m_strVorgabe);
        m_pListe->AddItem(zeile, haken, quintptr(i));
    }
}

int CDlgLaufwerke::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgLaufwerke::accept()
{
    // Starts empty so that a repeated OK does not append to the earlier result; with nothing
    // ticked the text stays empty.
    m_strLaufwerke.clear();
    for (int i = 0; i < m_pListe->count(); ++i) {
        if (m_pListe->GetCheck(i))
            m_strLaufwerke += m_laufwerke.at(int(m_pListe->GetItemData(i))).strWurzel + u';';
    }
    QDialog::accept();
}
