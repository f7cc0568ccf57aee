/*
 * Shows a quality value as a coloured button face with a text, and lets the user change it through
 * a dialog. InitProfileKey and SetQualitaet first settle which window takes the text, then both go
 * through Zeige, which stores the value and sets colours, font and text together. On a bound
 * button a click reads the INI, runs the dialog, writes the answer and shows what it reads back;
 * ChooseQualitaet runs the same dialog from the value held in the object and leaves the INI alone.
 * A foreign text window is held by a QPointer, so it may be destroyed before the button.
 */
#include "ui/controls/MyQualityButton.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/dialogs/DlgSpeicheroptionen.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <utility>

namespace {

constexpr ColorRef kWeiss = ColorRef::fromRgb(255, 255, 255);
constexpr ColorRef kSchwarz = ColorRef::fromRgb(0, 0, 0);

struct Zeile
{
    int von;
    int bis;
    ColorRef text;
    ColorRef face;
};

// The first row holding the value wins; the bounds are inclusive.
constexpr Zeile kTabelle[] = {
    { -1, -1, kWeiss, ColorRef::fromRgb(20, 176, 4) },
    { 96, 100, kSchwarz, ColorRef::fromRgb(20, 176, 4) },
    { 91, 95, kSchwarz, ColorRef::fromRgb(103, 250, 96) },
    { 86, 90, kSchwarz, ColorRef::fromRgb(185, 230, 0) },
    { 81, 85, kSchwarz, ColorRef::fromRgb(255, 255, 0) },
    { 76, 80, kSchwarz, ColorRef::fromRgb(255, 149, 25) },
    { 0, 75, kSchwarz, ColorRef::fromRgb(255, 0, 0) },
};

// The order of the casts picks the setter; a widget of none of the three kinds gets the text as
// its window title.
void SetzeText(QWidget* fenster, const QString& text)
{
    if (auto* knopf = qobject_cast<QAbstractButton*>(fenster))
        knopf->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(fenster))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(fenster))
        edit->setText(text);
    else
        fenster->setWindowTitle(text);
}

} // namespace

// For example, 85 passes the rows down to 81..85 and gives black on yellow, while 101 or -2 is in
// no row and gives the system colours.
CMyQualityButton::Farben CMyQualityButton::FarbenFuer(int quality)
{
    for (const Zeile& z : kTabelle)
        if (quality >= z.von && quality <= z.bis)
            return { false, z.text, z.face };
    return { true, ColorRef(), ColorRef() };
}

CMyQualityButton::CMyQualityButton(QWidget* parent)
    : CColorButton(parent)
    , m_normalFont(font())
    , m_boldFont(font())
{
    m_boldFont.setWeight(QFont::Bold);
    connect(this, &QPushButton::clicked, this, &CMyQualityButton::OnClicked);
}

CMyQualityButton::~CMyQualityButton() = default;

QWidget* CMyQualityButton::TextWindow() const
{
    return m_pTextWnd ? m_pTextWnd.data() : const_cast<CMyQualityButton*>(this);
}

void CMyQualityButton::InitProfileKey(
    const QString& section, const QString& key, int defaultValue, QWidget* textWnd)
{
    m_strSection = section;
    m_strKey = key;
    m_nDefault = defaultValue;
    m_pTextWnd = textWnd;
    // Kept apart from the pointer, which turns null when the window is destroyed; without the flag
    // Zeige would then put the text on the button itself.
    m_bFremdesTextFenster = textWnd != nullptr;
    Zeige(ProfilWert());
}

void CMyQualityButton::InitProfileKey(const SettingsKeys::IntKey& key, QWidget* textWnd)
{
    InitProfileKey(QString::fromLatin1(key.section), QString::fromLatin1(key.key), key.defaultValue, textWnd);
}

void CMyQualityButton::SetQualitaet(int quality, QWidget* textWnd)
{
    m_pTextWnd = textWnd;
    m_bFremdesTextFenster = textWnd != nullptr;
    Zeige(quality);
}

int CMyQualityButton::ProfilWert() const
{
    const PrivateProfile* ini = CIniFile::ProgramProfile();
    return ini ? ini->GetInt(m_strSection, m_strKey, m_nDefault) : m_nDefault;
}

void CMyQualityButton::Zeige(int quality)
{
    // Stored before the early return, so GetQualitaet and the next dialog see the new value even
    // without a text window.
    m_nQualitaet = quality;
    if (m_bFremdesTextFenster && !m_pTextWnd)
        return; // the text window is gone: only the value is kept
    QWidget* fenster = TextWindow();
    const Farben farben = FarbenFuer(quality);
    if (farben.system)
        SetSystemColors();
    else
        SetColors(farben.text, farben.face);
    if (quality == -1) {
        setFont(m_normalFont);
        SetzeText(fenster, StringTable::load(Res::IDS_BILDQUALITAET_STANDARD));
    } else {
        setFont(m_boldFont);
        SetzeText(fenster, StringTable::format(Res::IDS_BILDQUALITAET, { quality }));
    }
}

void CMyQualityButton::SetDialogRunner(DialogRunner runner)
{
    m_runner = std::move(runner);
}

bool CMyQualityButton::RunDialog(int& quality)
{
    // A set runner replaces the dialog entirely, for OnClicked and ChooseQualitaet alike.
    if (m_runner)
        return m_runner(this, quality);
    CDlgSpeicheroptionen dlg(this);
    dlg.m_nQualitaet = quality;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    quality = dlg.m_nQualitaet;
    return true;
}

int CMyQualityButton::ChooseQualitaet()
{
    int quality = m_nQualitaet;
    if (RunDialog(quality))
        Zeige(quality);
    return m_nQualitaet;
}

void CMyQualityButton::OnClicked()
{
    if (!IsBound())
        return; // the owner handles the click (ChooseQualitaet)
    // Starts from the stored value, not from m_nQualitaet, which may be out of date if the key was
    // changed elsewhere.
    int quality = ProfilWert();
    if (!RunDialog(quality))
        return;
    // The INI's writer leaves a read-only file alone (and writes nothing without a
    // program INI); what shows is what the INI holds afterwards.
    if (PrivateProfile* ini = CIniFile::ProgramProfile())
        ini->WriteInt(m_strSection, m_strKey, quality);
    Zeige(ProfilWert());
}
