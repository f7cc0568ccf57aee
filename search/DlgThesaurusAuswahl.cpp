#include "search/DlgThesaurusAuswahl.h"

#include "core/search/ThesaurusDatei.h"

// Placeholder bodies, replaced by the thesaurus chooser work.

CDlgThesaurusAuswahl::CDlgThesaurusAuswahl(QWidget* parent)
    : QDialog(parent)
{
}

CDlgThesaurusAuswahl::~CDlgThesaurusAuswahl() = default;

bool CDlgThesaurusAuswahl::InitDialog()
{
    return false;
}

int CDlgThesaurusAuswahl::DoModal()
{
    return InitDialog() ? exec() : QDialog::Rejected;
}

void CDlgThesaurusAuswahl::GetThesaurusText(const quint16* ids, int count, QString& out, bool withBlanks)
{
    ThesaurusDatei::GetThesaurusText(ids, count, out, withBlanks);
}
