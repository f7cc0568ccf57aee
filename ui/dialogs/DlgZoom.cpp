/*
 * Edits a field's text in a large window and returns it through m_csText. Line breaks are CR LF
 * outside and LF inside the edit, so InitDialog and accept convert in opposite directions. Both
 * ways of ending the dialog run through done, which stores the window's size for the next opening.
 */
#include "ui/dialogs/DlgZoom.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/dialogs/DialogKnoepfe.h"
#include "ui/dialogs/FensterPosition.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString section()
{
    return QString::fromLatin1(SettingsKeys::Zoom::x.section);
}

} // namespace

CDlgZoom::CDlgZoom(QWidget* parent, PrivateProfile* profil)
    : QDialog(parent)
    , m_pProfil(profil)
{
    setObjectName(u"dlg_%1"_s.arg(IDD_ZOOM));
    setWindowTitle(u"Zoomfenster"_s);
    setSizeGripEnabled(true);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(u"ctl_%1"_s.arg(IDC_ZOOM_TEXT));
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons instead of entering a tab character.
    m_pEdit->setTabChangesFocus(true);
    const DialogKnoepfe knoepfe = OkAbbrechen(this);
    m_pOk = knoepfe.ok;
    // OK at the left margin, "Abbrechen" beside it, both under the edit.
    auto* unten = new QHBoxLayout;
    unten->setSpacing(8);
    unten->addWidget(knoepfe.ok);
    unten->addWidget(knoepfe.abbrechen);
    unten->addStretch(1);
    // The ready-made row is not used; its buttons now sit in `unten`. Deleting a layout does not
    // delete the widgets in it.
    delete knoepfe.zeile;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(6);
    layout->addWidget(m_pEdit, 1);
    layout->addLayout(unten);
    resize(420, 260);
    // Also fires for setPlainText, so InitDialog must disable OK after filling the edit.
    connect(m_pEdit, &QPlainTextEdit::textChanged, this, [this] { m_pOk->setEnabled(true); });
}

CDlgZoom::~CDlgZoom() = default;

void CDlgZoom::InitDialog()
{
    if (!m_csTitel.isEmpty())
        setWindowTitle(m_csTitel);
    QString text = m_csText;
    text.replace(u"\r\n"_s, u"\n"_s);
    m_pEdit->setPlainText(text);
    m_pEdit->setReadOnly(m_bReadOnly);
    // Filling the edit counted as a change; only the user's own edits enable OK.
    m_pOk->setEnabled(false);
    // Keeps Enter from pressing OK as the dialog's default button.
    m_pOk->setDefault(false);
    m_pOk->setAutoDefault(false);

    const PrivateProfile* ini = m_pProfil ? m_pProfil : CIniFile::ProgramProfile();
    if (ini) {
        // The null window makes this a pure read: only the size is used, because the position
        // comes from centring below. With no profile or no stored rectangle the constructor's size
        // stays.
        const QRect gespeichert = CFensterPosition::RestoreWindowRect(*ini, section(), nullptr);
        if (!CUtilUmgebung::IsMissingWindowRect(gespeichert))
            resize(gespeichert.size());
    }
    if (QWidget* eltern = parentWidget()) {
        QRect rahmen = frameGeometry();
        rahmen.moveCenter(eltern->window()->frameGeometry().center());
        move(rahmen.topLeft());
    }
    m_pEdit->setFocus();
}

int CDlgZoom::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgZoom::accept()
{
    QString text = m_pEdit->toPlainText();
    text.replace(u"\n"_s, u"\r\n"_s);
    // Counted after the conversion and before trimming: 250 characters including 6 line breaks
    // become 256 and are refused, and blanks at the ends count too.
    if (text.size() > kMaxZeichen) {
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN,
            u"Geben Sie nicht mehr als %1 Zeichen ein."_s.arg(kMaxZeichen));
        m_pEdit->setFocus();
        return;
    }
    m_csText = text.trimmed();
    QString gezeigt = m_csText;
    // Shows the trimmed text in the edit as well; the copy is needed because replace changes its
    // string in place and m_csText must keep CR LF.
    m_pEdit->setPlainText(gezeigt.replace(u"\r\n"_s, u"\n"_s));
    QDialog::accept();
}

void CDlgZoom::done(int r)
{
    // Saved before the base class hides the window, and for "Abbrechen" as well as OK.
    if (PrivateProfile* ini = m_pProfil ? m_pProfil : CIniFile::ProgramProfile())
        CFensterPosition::SaveWindowRect(*ini, section(), this);
    QDialog::done(r);
}
