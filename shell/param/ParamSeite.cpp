/*
 * Common base of the settings pages: it runs their one-time setup, tracks the modified state and
 * provides INI access, number checks and folder rows. Erzeugen calls the page's OnInitDialog once,
 * and SetModified reports later changes through modifiedGeaendert. The read and write helpers go
 * through Ini(), so a page works on the attached INI or else on the program's. Reads fall back to
 * the key's default without an INI, while writes return false.
 */
#include "shell/param/ParamSeite.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "shell/param/ParamAnschluss.h"
#include "shell/services/ProfileDienste.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

CParamSeite::CParamSeite(int nTemplate, QString strCaption, const CParamAnschluss& anschluss, QWidget* parent)
    : QWidget(parent)
    , m_nTemplate(nTemplate)
    , m_strCaption(std::move(strCaption))
    , m_anschluss(anschluss)
{
    setObjectName(u"dlg_%1"_s.arg(nTemplate));
}

CParamSeite::~CParamSeite() = default;

void CParamSeite::Erzeugen()
{
    if (m_bErzeugt)
        return;
    // Set before OnInitDialog, so a nested call returns at once instead of filling the page twice.
    m_bErzeugt = true;
    OnInitDialog();
    // Filling the controls can itself mark the page, as setText does in CParamPath, so the mark is
    // taken back here.
    SetModified(false);
}

void CParamSeite::SetModified(bool bModified)
{
    // The signal goes out on a real change alone; repeated edits do not send it again.
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    emit modifiedGeaendert(bModified);
}

void CParamSeite::FokusAuf(QLineEdit* pEdit)
{
    pEdit->setFocus();
    pEdit->selectAll();
}

PrivateProfile* CParamSeite::Ini() const
{
    return m_anschluss.pIni ? m_anschluss.pIni : CIniFile::ProgramProfile();
}

int CParamSeite::LiesInt(const SettingsKeys::IntKey& key) const
{
    const PrivateProfile* ini = Ini();
    return ini ? CIniFile::GetInt(*ini, key) : key.defaultValue;
}

QString CParamSeite::LiesText(const SettingsKeys::TextKey& key) const
{
    const PrivateProfile* ini = Ini();
    return ini ? CIniFile::GetString(*ini, key) : QString::fromLatin1(key.defaultValue);
}

bool CParamSeite::SchreibeInt(const SettingsKeys::IntKey& key, int nWert) const
{
    PrivateProfile* ini = Ini();
    return ini
        && ProfileDienste(*ini).WriteProfileIntChecked(
            QString::fromLatin1(key.section), QString::fromLatin1(key.key), nWert);
}

bool CParamSeite::SchreibeText(const SettingsKeys::TextKey& key, const QString& strWert) const
{
    PrivateProfile* ini = Ini();
    return ini
        && ProfileDienste(*ini).WriteProfileStringChecked(
            QString::fromLatin1(key.section), QString::fromLatin1(key.key), strWert);
}

bool CParamSeite::SchreibeText(const QString& strSection, const QString& strKey, const QString& strWert) const
{
    PrivateProfile* ini = Ini();
    return ini && ProfileDienste(*ini).WriteProfileStringChecked(strSection, strKey, strWert);
}

bool CParamSeite::SchreibeInt(const QString& strSection, const QString& strKey, int nWert) const
{
    PrivateProfile* ini = Ini();
    return ini && ProfileDienste(*ini).WriteProfileIntChecked(strSection, strKey, nWert);
}

bool CParamSeite::LoescheKey(const QString& strSection, const QString& strKey) const
{
    PrivateProfile* ini = Ini();
    // The read-only test comes before the delete, so a protected INI gives false and is not
    // touched.
    return ini && !ini->isReadOnly() && ini->DeleteKey(strSection, strKey);
}

// Both limits are included: with 1 to 100, " 100 " gives 100, while "101", "abc" and an empty
// field bring up the message. On failure nWert keeps its old value and the field gets the focus
// with its text selected.
bool CParamSeite::HoleZahl(QLineEdit* pEdit, qint64 nMin, qint64 nMax, qint64& nWert)
{
    bool bOk = false;
    const qint64 n = pEdit->text().trimmed().toLongLong(&bOk);
    if (bOk && n >= nMin && n <= nMax) {
        nWert = n;
        return true;
    }
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN, { nMin, nMax });
    FokusAuf(pEdit);
    return false;
}

bool CParamSeite::HoleUnsigned(QLineEdit* pEdit, quint32& nWert)
{
    bool bOk = false;
    // Parsed as a signed 64-bit number so that the range test sees the true value: 4294967295
    // passes, 4294967296 and -1 are refused instead of wrapping around.
    const qint64 n = pEdit->text().trimmed().toLongLong(&bOk);
    if (bOk && n >= 0 && n <= qint64(0xFFFFFFFFu)) {
        nWert = quint32(n);
        return true;
    }
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_POSITIVE_ZAHL);
    FokusAuf(pEdit);
    return false;
}

QString CParamSeite::CtlName(int nID)
{
    return u"ctl_%1"_s.arg(nID);
}

// Hands the new edit and button back through pEdit and pKnopf. The row still has to be added to a
// layout by the caller.
QHBoxLayout* CParamSeite::OrdnerZeile(
    const QString& strLabel, int nEditId, int nKnopfId, QLineEdit*& pEdit, QPushButton*& pKnopf)
{
    pEdit = new QLineEdit(this);
    pEdit->setObjectName(CtlName(nEditId));
    pKnopf = new QPushButton(u"..."_s, this);
    pKnopf->setObjectName(CtlName(nKnopfId));
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(strLabel, this));
    zeile->addWidget(pEdit, 1);
    zeile->addWidget(pKnopf);
    // Copies the pointer, so the lambda holds the edit itself and not the caller's reference
    // parameter.
    QLineEdit* pZiel = pEdit;
    connect(pKnopf, &QPushButton::clicked, this, [this, pZiel] { OnOrdnerWaehlen(pZiel); });
    return zeile;
}

void CParamSeite::OnOrdnerWaehlen(QLineEdit* pEdit)
{
    QString strOrdner = pEdit->text();
    if (!FileDialogs::BrowseForFolder(StringTable::load(Res::IDS_VERZEICHNIS_AUSWAEHLEN), strOrdner, this))
        return;
    // A pick that equals the shown text apart from case leaves the field alone, so no textChanged
    // is sent.
    if (strOrdner.compare(pEdit->text(), Qt::CaseInsensitive) == 0)
        return;
    // Sends textChanged, so a page connected to that signal treats the pick like typed text.
    pEdit->setText(strOrdner);
}
