/*
 * Gives settings pages their shared machinery: one-time loading, change tracking, INI access,
 * checked number fields and factories for named controls. Erzeugen runs the derived page's
 * OnInitDialog once; afterwards user edits are reported through Geaendert, which sets the page's
 * own flag and raises the modified state. Without a profile the readers return the key's default
 * and the writers return false. The factories name their controls through CtlName, and
 * SetzeToolTips finds controls by that same pattern.
 */
#include "ui/param/ParamSeite.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/ColorRef.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

// `anschluss` is kept as a reference, not copied: a temporary must not be passed, and later
// changes to its members are seen by the page.
CParamSeite::CParamSeite(int nTemplate, QString strCaption, const ParamDienste& anschluss, QWidget* parent)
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
    // Set before OnInitDialog, so a nested call returns at once; IsErzeugt is therefore already
    // true while the settings are being read.
    m_bErzeugt = true;
    OnInitDialog();
    // Lowers the modified state that filling the controls may have raised. m_bGeaendert is not
    // reset here, so a page whose change handlers call Geaendert has to hold m_bLaden while it
    // fills them.
    SetModified(false);
}

void CParamSeite::SetModified(bool bModified)
{
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    emit modifiedGeaendert(bModified);
}

void CParamSeite::Geaendert()
{
    if (m_bLaden)
        return;
    m_bGeaendert = true;
    SetModified(true);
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
    return SchreibeInt(QString::fromLatin1(key.section), QString::fromLatin1(key.key), nWert);
}

bool CParamSeite::SchreibeText(const SettingsKeys::TextKey& key, const QString& strWert) const
{
    return SchreibeText(QString::fromLatin1(key.section), QString::fromLatin1(key.key), strWert);
}

// False covers three cases the caller cannot tell apart: no profile, a read-only profile and a
// write that reports failure.
bool CParamSeite::SchreibeText(const QString& strSection, const QString& strKey, const QString& strWert) const
{
    PrivateProfile* ini = Ini();
    return ini && !ini->isReadOnly() && ini->WriteString(strSection, strKey, strWert);
}

bool CParamSeite::SchreibeInt(const QString& strSection, const QString& strKey, int nWert) const
{
    PrivateProfile* ini = Ini();
    return ini && !ini->isReadOnly() && ini->WriteInt(strSection, strKey, nWert);
}

bool CParamSeite::LoescheKey(const QString& strSection, const QString& strKey) const
{
    PrivateProfile* ini = Ini();
    return ini && !ini->isReadOnly() && ini->DeleteKey(strSection, strKey);
}

// `nWert` is assigned only on success, so the caller's earlier value survives a refusal. Blanks
// around the number are dropped; an empty field, "12a" and a number too big for 64 bits fail the
// conversion. With limits 1 and 50, " 7 " gives 7 and "51" brings the message.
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
    // Parsed as signed 64 bits, so that -1 and 4294967296 are recognised as out of range instead
    // of wrapping; 4294967295 is the largest value accepted.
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

// A string "Prompt\nOne\rTwo\nRest" gives a tip of two lines, "One" and "Two"; the prompt and
// everything after the second LF are dropped.
QString CParamSeite::OnParamToolTip(int nID)
{
    if (nID == 0)
        return QString();
    // The cut at 255 characters applies to the whole string, so a long prompt leaves less room for
    // the tip.
    const QString strText = StringTable::load(nID).left(255);
    const qsizetype nErste = strText.indexOf(u'\n');
    if (nErste < 0)
        return QString();
    QString strTip = strText.mid(nErste + 1);
    const qsizetype nZweite = strTip.indexOf(u'\n');
    if (nZweite >= 0)
        strTip.truncate(nZweite);
    // The string table keeps a break inside a tip as CR; Qt's tips break at LF.
    strTip.replace(u'\r', u'\n');
    return strTip;
}

void CParamSeite::SetzeToolTips(QWidget* pSeite)
{
    static const QRegularExpression kName(u"^ctl_(\\d+)$"_s);
    // findChildren descends through all levels, so controls inside group boxes are reached too.
    for (QWidget* pCtl : pSeite->findChildren<QWidget*>()) {
        const QRegularExpressionMatch treffer = kName.match(pCtl->objectName());
        if (!treffer.hasMatch())
            continue;
        // A number too large for int converts to 0, for which OnParamToolTip gives an empty text;
        // the control then keeps the tip it had.
        const QString strTip = OnParamToolTip(treffer.captured(1).toInt());
        if (!strTip.isEmpty())
            pCtl->setToolTip(strTip);
    }
}

CMyStaticTitel* CParamSeite::Titel(const QString& strText)
{
    return Titel(strText, Res::IDC_TITEL);
}

CMyStaticTitel* CParamSeite::Titel(const QString& strText, int nID)
{
    auto* p = new CMyStaticTitel(strText, this);
    p->setObjectName(CtlName(nID));
    return p;
}

// The connections last as long as the page and its buttons and hold `pListe` as a plain pointer,
// so the list must not be deleted before them.
void CParamSeite::AlleKeine(CMyCheckListBox* pListe, QPushButton* pAlle, QPushButton* pKeine)
{
    for (const auto& [pKnopf, bCheck] : { std::pair { pAlle, true }, std::pair { pKeine, false } }) {
        // The lambda captures this plain copy; capturing a structured binding directly needs
        // C++20.
        const bool bAlle = bCheck;
        connect(pKnopf, &QPushButton::clicked, this, [this, pListe, bAlle] {
            pListe->SetCheckAlle(bAlle);
            // Called on every click, so the page counts as changed even when all entries already
            // had the wanted state.
            Geaendert();
        });
    }
}

QCheckBox* CParamSeite::NeueCheckBox(int nID, const QString& strText)
{
    auto* p = new QCheckBox(strText, this);
    p->setObjectName(CtlName(nID));
    return p;
}

QPushButton* CParamSeite::NeuerKnopf(int nID, const QString& strText)
{
    auto* p = new QPushButton(strText, this);
    p->setObjectName(CtlName(nID));
    return p;
}

QLineEdit* CParamSeite::NeuesEdit(int nID, bool bNurLesen)
{
    auto* p = new QLineEdit(this);
    p->setObjectName(CtlName(nID));
    p->setReadOnly(bNurLesen);
    return p;
}

// `pEdit` receives the line edit that belongs to the spin box; the caller may connect to it but
// must not delete it.
QSpinBox* CParamSeite::NeuesZahlFeld(int nSpinId, int nEditId, int nMin, int nMax, QLineEdit*& pEdit)
{
    auto* pSpin = new QSpinBox(this);
    pSpin->setObjectName(CtlName(nSpinId));
    pSpin->setRange(nMin, nMax);
    // lineEdit() is protected; the box's one line edit is its child.
    pEdit = pSpin->findChild<QLineEdit*>();
    pEdit->setObjectName(CtlName(nEditId));
    return pSpin;
}

bool CParamSeite::WaehleFarbe(ColorRef& farbe)
{
    const QColor start = farbe.toQColor();
    std::optional<QColor> gewaehlt;
    if (m_anschluss.farbDialog) {
        gewaehlt = m_anschluss.farbDialog(this, start);
    } else {
        const QColor c = QColorDialog::getColor(start, this);
        if (c.isValid())
            gewaehlt = c;
    }
    // The injected dialog may answer with nothing or with an invalid colour; both count as
    // cancelled and leave `farbe` untouched.
    if (!gewaehlt || !gewaehlt->isValid())
        return false;
    // Only red, green and blue are taken over; an alpha value in the chosen colour is dropped.
    farbe = ColorRef::fromRgb(gewaehlt->red(), gewaehlt->green(), gewaehlt->blue());
    return true;
}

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
    // The lambda keeps the pointer's value, not a reference to the caller's variable, which may be
    // gone by the time the button is clicked.
    QLineEdit* pZiel = pEdit;
    connect(pKnopf, &QPushButton::clicked, this, [this, pZiel] { OnOrdnerWaehlen(pZiel); });
    return zeile;
}

void CParamSeite::OnOrdnerWaehlen(QLineEdit* pEdit)
{
    QString strOrdner = pEdit->text();
    if (!FileDialogs::BrowseForFolder(StringTable::load(Res::IDS_VERZEICHNIS_AUSWAEHLEN), strOrdner, this))
        return;
    // "C:\Bilder" and "c:\bilder" count as the same folder: the text stays as typed and no
    // textChanged is emitted.
    if (strOrdner.compare(pEdit->text(), Qt::CaseInsensitive) == 0)
        return;
    pEdit->setText(strOrdner);
}
