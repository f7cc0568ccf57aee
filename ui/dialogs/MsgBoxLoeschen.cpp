/*
 * Asks whether to delete, with options for the recycle bin and for linked pictures. The dialog
 * ends only through done with IDYES or IDNO, so DoModal's result must be compared with those and
 * not with QDialog::Accepted. InitDialog resets both options, VerlinkteRegel ties the recycle box
 * to the linked box, and OnJa reads the final state into the members the caller looks at.
 */
#include "ui/dialogs/MsgBoxLoeschen.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/dialogs/ControlName.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

} // namespace

CMsgBoxLoeschen::CMsgBoxLoeschen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_MSGBOX_LOESCHEN));
    setWindowTitle(u"Korvinax"_s);
    // No close box: the question is answered with one of the two buttons.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));

    auto* symbol = new QLabel(this);
    symbol->setObjectName(ctlName(Res::IDC_LOESCHEN_SYMBOL));
    const int nKante = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(nKante));
    symbol->setAlignment(Qt::AlignTop);

    m_pText = new QLabel(this);
    m_pText->setObjectName(ctlName(Res::IDC_LOESCHEN_TEXT));
    // Text is shown literally, so a name containing markup characters is not rendered as rich
    // text.
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setWordWrap(false);

    m_pPapierkorb = new QCheckBox(u"In den Papierkorb löschen"_s, this);
    m_pPapierkorb->setObjectName(ctlName(Res::IDC_LOESCHEN_PAPIERKORB));
    m_pVerlinkte = new QCheckBox(u"Auch verlinkte Bilder löschen (ACHTUNG: Es sind Originalbilder)"_s, this);
    m_pVerlinkte->setObjectName(ctlName(Res::IDC_LOESCHEN_VERLINKTE));

    m_pJa = new QPushButton(u"Ja"_s, this);
    m_pJa->setObjectName(ctlName(Res::IDC_LOESCHEN_JA));
    // Enter must never reach "Ja", not even while it has the focus: only a click or the
    // space bar on it consents.
    m_pJa->setAutoDefault(false);
    m_pNein = new QPushButton(u"Nein"_s, this);
    m_pNein->setObjectName(ctlName(Res::IDC_LOESCHEN_NEIN));
    m_pNein->setAutoDefault(true);
    m_pNein->setDefault(true);
    auto* hinweis = new QPushButton(u"Hinweis ..."_s, this);
    hinweis->setObjectName(ctlName(Res::IDC_LOESCHEN_HINWEIS));
    hinweis->setAutoDefault(false);

    connect(m_pJa, &QPushButton::clicked, this, &CMsgBoxLoeschen::OnJa);
    connect(m_pNein, &QPushButton::clicked, this, [this] { done(CRueckmeldung::IDNO); });
    connect(hinweis, &QPushButton::clicked, this, &CMsgBoxLoeschen::OnHinweis);
    // Only the linked box needs the rule at once, as it decides whether the recycle box is free;
    // the recycle box's own state is read in OnJa.
    connect(m_pVerlinkte, &QCheckBox::clicked, this, &CMsgBoxLoeschen::VerlinkteRegel);

    auto* oben = new QHBoxLayout;
    oben->addWidget(symbol, 0, Qt::AlignTop);
    oben->addSpacing(12);
    oben->addWidget(m_pText, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pJa);
    knoepfe->addWidget(m_pNein);
    knoepfe->addSpacing(16);
    knoepfe->addWidget(hinweis);
    knoepfe->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addSpacing(8);
    layout->addWidget(m_pPapierkorb);
    layout->addWidget(m_pVerlinkte);
    layout->addSpacing(8);
    layout->addLayout(knoepfe);
}

CMsgBoxLoeschen::~CMsgBoxLoeschen() = default;

void CMsgBoxLoeschen::InitDialog()
{
    m_pText->setText(m_strText);
    // The caller's presets do not count: every question starts from the safe choice.
    m_bPapierkorb = true;
    m_bVerlinkteLoeschen = false;
    m_pPapierkorb->setChecked(true);
    m_pVerlinkte->setChecked(false);
    m_pPapierkorb->setVisible(!m_bHideRecycle);
    m_pVerlinkte->setVisible(!m_bHideLinked);
    // Must follow the setChecked and m_bHide steps: it reads the boxes, and setChecked does not
    // trigger the clicked connection.
    VerlinkteRegel();
    // The focus starts on "Nein", so pressing Enter or the space bar straight away declines.
    m_pNein->setFocus();
}

int CMsgBoxLoeschen::DoModal()
{
    InitDialog();
    return exec();
}

// The recycle box may be cleared only when the linked box is hidden or ticked. Otherwise it is
// locked in the ticked state.
void CMsgBoxLoeschen::VerlinkteRegel()
{
    m_bPapierkorb = m_pPapierkorb->isChecked();
    m_bVerlinkteLoeschen = m_pVerlinkte->isChecked();
    // With the recycle box hidden there is nothing to lock; m_bPapierkorb stays true, as
    // InitDialog ticked the hidden box.
    if (m_bHideRecycle)
        return;
    const bool bFrei = m_bHideLinked || m_bVerlinkteLoeschen;
    m_pPapierkorb->setEnabled(bFrei);
    if (!bFrei) {
        // Reached when the linked box is cleared again: a recycle box the user had unticked
        // meanwhile is ticked once more, so deleting past the bin does not outlast the choice that
        // allowed it.
        m_bPapierkorb = true;
        m_pPapierkorb->setChecked(true);
    }
}

void CMsgBoxLoeschen::OnJa()
{
    // A hidden recycle box cannot have been changed by the user, so the member keeps its value; a
    // hidden linked box always counts as not ticked.
    m_bPapierkorb = m_bHideRecycle ? m_bPapierkorb : m_pPapierkorb->isChecked();
    m_bVerlinkteLoeschen = !m_bHideLinked && m_pVerlinkte->isChecked();
    done(CRueckmeldung::IDYES);
}

// Shows the note on top and returns to the question, which stays unanswered.
void CMsgBoxLoeschen::OnHinweis()
{
    ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_HINWEIS_PAPIERKORB);
}

// Whatever ends the dialog through the usual OK path counts as "Nein"; consent comes only through
// OnJa.
void CMsgBoxLoeschen::accept()
{
    done(CRueckmeldung::IDNO);
}

// QDialog's own version would close the box with Rejected, without either button having been
// chosen.
void CMsgBoxLoeschen::reject()
{
    // Esc: the box stays open.
}

void CMsgBoxLoeschen::closeEvent(QCloseEvent* event)
{
    // The window manager's close (Alt+F4) is no answer either.
    event->ignore();
}
