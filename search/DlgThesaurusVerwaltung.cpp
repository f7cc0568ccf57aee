#include "search/DlgThesaurusVerwaltung.h"

#include "search/SucheIds.h"
#include "search/ThesaurusBaum.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

using namespace Qt::StringLiterals;

CDlgThesaurusVerwaltung::CDlgThesaurusVerwaltung(QWidget* parent)
    : CDlgTextTreeVerwaltung(parent, Res::IDD_THESAURUS_VERWALTUNG, u"Thesaurusverwaltung"_s)
{
    connect(Baum(), &CNeuTreeCtrl::TreeEntf, this, &CDlgThesaurusVerwaltung::OnLoeschen);
}

CDlgThesaurusVerwaltung::~CDlgThesaurusVerwaltung() = default;

bool CDlgThesaurusVerwaltung::Laden()
{
    QStringList keys;
    QStringList values;
    if (!CThesaurusBaum::ReadThesaurus(*Baum(), m_strPfad, keys, values, false) && !m_strPfad.isEmpty())
        return false;
    Baum()->SetModified(false);
    return true;
}

const char* CDlgThesaurusVerwaltung::Abschnitt() const
{
    return "VerwaltungThesaurus";
}

bool CDlgThesaurusVerwaltung::IsGeaendert()
{
    return Baum()->IsModified();
}

bool CDlgThesaurusVerwaltung::Speichern()
{
    return CThesaurusBaum::WriteThesaurus(*Baum(), m_strPfad);
}

void CDlgThesaurusVerwaltung::OnLoeschen()
{
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    CDlgTextTreeVerwaltung::OnLoeschen();
    if (fokus)
        fokus->setFocus();
}
