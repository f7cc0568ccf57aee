/*
 * Puts the thesaurus file behind the general tree management dialog by overriding its load, save,
 * change test and delete steps. Laden fills the tree and m_strPfad, and Speichern writes the tree
 * back to that same path, so loading has to come first.
 */
#include "search/DlgThesaurusVerwaltung.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/search/ThesaurusDatei.h"
#include "search/SucheIds.h"
#include "search/ThesaurusBaum.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

using namespace Qt::StringLiterals;

namespace {

constexpr SettingsKeys::IntKey kChangeThesaurus { "Allgemein", "ChangeThesaurus", 0 };

} // namespace

CDlgThesaurusVerwaltung::CDlgThesaurusVerwaltung(QWidget* parent)
    : CDlgTextTreeVerwaltung(parent, Res::IDD_THESAURUS_VERWALTUNG, u"Thesaurusverwaltung"_s)
{
    connect(Baum(), &CNeuTreeCtrl::TreeEntf, this, &CDlgThesaurusVerwaltung::OnLoeschen);
}

CDlgThesaurusVerwaltung::~CDlgThesaurusVerwaltung() = default;

bool CDlgThesaurusVerwaltung::IstErreichbar()
{
    if (CIniFile::GetProgramInt(kChangeThesaurus) == 0)
        return false;
    const QString pfad = ThesaurusDatei::GetThesaurusFileName();
    if (pfad.isEmpty())
        return false;
    const QFileInfo datei(pfad);
    if (datei.exists())
        return datei.isFile() && (datei.permissions() & QFileDevice::WriteOwner);
    // Reached only when the file does not exist yet: then the folder decides, as the first save
    // must create the file there.
    const QFileInfo ordner(datei.absolutePath());
    return ordner.isDir() && ordner.isWritable();
}

bool CDlgThesaurusVerwaltung::Laden()
{
    QStringList keys;
    QStringList values;
    // A failed read ends the dialog only if a path is known. An empty path means that no folder is
    // set, and the empty tree is accepted.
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
    // A QPointer, because the widget may be destroyed while the deletion runs; it is then null and
    // no focus is set.
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    CDlgTextTreeVerwaltung::OnLoeschen();
    if (fokus)
        fokus->setFocus();
}
