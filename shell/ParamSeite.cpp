/*
 * Common base of the settings pages: it fills a page once, tracks whether it is modified, and
 * gives it checked access to settings and number fields. Reads and writes go through Ini(), so a
 * page works on the caller's INI when there is one and on the program INI otherwise.
 */
#include "shell/ParamSeite.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "resources/ResourceIds.h"
#include "shell/ParamAnschluss.h"
#include "shell/ProfileDienste.h"

#include <QtWidgets/QLineEdit>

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
    // Filling controls can fire their change signals and mark the page modified; this clears the
    // mark afterwards.
    SetModified(false);
}

void CParamSeite::SetModified(bool bModified)
{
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

// Can still be null when there is no program INI; the readers then return the key's default and
// the writers return false.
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

// Both limits are allowed. Empty, non-numeric or overflowing text fails like a number out of
// range: a message appears, the field gets the focus with its text selected, and nWert keeps its
// old value.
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
    // Parsed as 64 bits so that -1 and 4294967296 are seen as out of range instead of wrapping
    // into quint32.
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
