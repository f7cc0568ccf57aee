/*
 * Fills and edits combo boxes whose entries come from the key word INI file, and manages the
 * additional controls listed in ZusatzControlTabelle. An entry is a text with a numeric code: the
 * code is the key in the INI section and the item data in the combo, and entries are selected and
 * renamed by it. AddKeyWort and RenameKeyWort write the file first and touch the combo's entries
 * after that, so a failed write leaves them as they were. Controls are found through ctlName of
 * their id.
 */
#include "search/BilddatenhelperDlg.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/list/Bilddatenhelper.h"
#include "core/util/UtilDatum.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "search/SucheIds.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

using namespace Qt::StringLiterals;

// A row gives control id, kind and flags. The kind decides how EnableZusatzControls empties the
// control and whether GetControlInfo can call it editable; IsZoomControl tests FLAG_ZOOM. The row
// count is part of the type, so a new row needs the number raised here and in the declaration.
const std::array<CBilddatenhelperDlg::ZUSATZ_CONTROL, 19> CBilddatenhelperDlg::ZusatzControlTabelle = { {
    { 2693, ART_EDIT, FLAG_ZOOM }, // "Signatur"
    { 2694, ART_EDIT, FLAG_ZOOM }, // "Bestellnr."
    { 2704, ART_BUTTON, 0 }, // "Dia"
    { 2705, ART_BUTTON, 0 }, // "Foto"
    { 2706, ART_BUTTON, 0 }, // "Großdia"
    { 2707, ART_COMBO, 0 }, // "Bildtyp"
    { 2708, ART_COMBO, 0 }, // "Aufnahme"
    { 2709, ART_COMBO, 0 }, // "Bewertung"
    { 2695, ART_EDIT, FLAG_ZOOM }, // "Benutzername"
    { 2696, ART_EDIT, 0 }, // "Datum" of the record
    { 2698, ART_EDIT, FLAG_ZOOM }, // "Bemerkung" of the record
    { 2710, ART_COMBO, FLAG_ZOOM }, // "Fotograf"
    { 2700, ART_EDIT, 0 }, // "Datum" of the source
    { 2711, ART_COMBO, 0 }, // "Rechte"
    { 2701, ART_EDIT, FLAG_ZOOM }, // thesaurus text
    { 2703, ART_BUTTON, 0 }, // "Auswahl ..."
    { 2726, ART_BUTTON, 0 }, // today's date
    { 2736, ART_BUTTON, 0 }, // "..." beside the signature
    { 2737, ART_BUTTON, 0 }, // "..." beside the photographer
} };

namespace {

QComboBox* comboVon(QWidget* dlg, int comboId)
{
    return dlg ? dlg->findChild<QComboBox*>(ctlName(comboId)) : nullptr;
}

int codeVon(const QComboBox& combo, int index)
{
    return combo.itemData(index).toInt();
}

/// Adds an item where the combo's style puts it; its index.
int einfuegen(QComboBox& combo, const QString& text, int code)
{
    int index = combo.count();
    // QComboBox applies its insert policy to text the user enters, not to insertItem, so the place
    // is searched here. The search relies on items that are already sorted; a text equal to a
    // present one goes behind it. "Film" put into "Dia", "Foto" gets index 1.
    if (combo.insertPolicy() == QComboBox::InsertAlphabetically) {
        index = 0;
        while (index < combo.count() && combo.itemText(index).compare(text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    combo.insertItem(index, text, code);
    return index;
}

void zeigeSchreibfehler(const QString& path, const QString& fehler)
{
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_SCHREIBFEHLER, { path, fehler });
}

/// The window text of a control as the dialog's controls have one.
QString fensterText(const QWidget* w)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    return w ? w->windowTitle() : QString();
}

} // namespace

// Returns 0 just when the combo is missing; without an INI path it still returns 1. Items already
// in the combo stay, so filling it twice doubles the entries.
int CBilddatenhelperDlg::FillComboBox(QWidget* dlg, int comboId, const QString& section, bool withEmpty)
{
    QComboBox* combo = comboVon(dlg, comboId);
    if (!combo)
        return 0;
    const QString path = CBilddatenhelper::GetKeyWortIniPath();
    if (!path.isEmpty()) {
        const PrivateProfile ini(path);
        QStringList keys;
        QStringList values;
        CIniFile::ReadSection(ini, section, &keys, &values);
        for (qsizetype i = 0; i < keys.size(); ++i)
            einfuegen(*combo, values[i], int(CUtilDatum::AtoI64(keys[i])));
    }
    if (withEmpty)
        einfuegen(*combo, QString::fromUtf16(LEER_TEXT), CBilddatenhelper::LEER_CODE);
    // Comes last because insertions move the current index: Qt selects the first item put into an
    // empty combo. Without an entry of code 0 nothing stays selected.
    SelectCode(dlg, comboId, 0);
    return 1;
}

// Selects the first item with the code. An unknown code clears the selection and still returns 1;
// 0 means the combo is missing.
int CBilddatenhelperDlg::SelectCode(QWidget* dlg, int comboId, int code)
{
    QComboBox* combo = comboVon(dlg, comboId);
    if (!combo)
        return 0;
    int index = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (codeVon(*combo, i) == code) {
            index = i;
            break;
        }
    }
    combo->setCurrentIndex(index);
    return 1;
}

// Returns -1 for a missing combo or no selection, and text then keeps its old content.
int CBilddatenhelperDlg::GetSelectedCode(QWidget* dlg, int comboId, QString* text)
{
    QComboBox* combo = comboVon(dlg, comboId);
    if (!combo || combo->currentIndex() < 0)
        return -1;
    if (text)
        *text = combo->currentText();
    return codeVon(*combo, combo->currentIndex());
}

// Returns 1 when a new entry was written. A text already listed, in whatever case, is selected
// instead, yet the result is 0, as it is for an empty text and for failures.
int CBilddatenhelperDlg::AddKeyWort(QWidget* dlg, int comboId, const QString& section, const QString& text)
{
    QComboBox* combo = comboVon(dlg, comboId);
    if (!combo)
        return 0;
    const QString neu = text.trimmed();
    if (neu.isEmpty())
        return 0;
    // Starts below 0 so that an empty list differs from one whose highest code is 0. With codes 0,
    // 3 and 7 in the combo, NaechsterCode is given 7.
    int hoechster = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(neu, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return 0;
        }
        // The search's empty field is no entry of the list.
        const int code = codeVon(*combo, i);
        if (code != CBilddatenhelper::LEER_CODE)
            hoechster = std::max(hoechster, code);
    }

    const QString path = CBilddatenhelper::GetKeyWortIniPath();
    if (path.isEmpty()) {
        zeigeSchreibfehler(
            QString::fromLatin1("KeyWort.ini"), CBilddatenhelper::SchreibfehlerText(QString()));
        return 0;
    }
    PrivateProfile ini(path);
    const int code = CBilddatenhelper::NaechsterCode(ini, section, hoechster);
    if (code > CBilddatenhelper::CODE_NEU_MAX) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_WERTELISTE_VOLL, { section });
        return 0;
    }
    QString fehler;
    if (!CBilddatenhelper::WriteKeyWortEntry(ini, section, code, neu, &fehler)) {
        zeigeSchreibfehler(path, fehler);
        return 0;
    }
    combo->setCurrentIndex(einfuegen(*combo, neu, code));
    return 1;
}

// Changes the text of an entry and keeps its code. The code is looked up in the combo first, so
// one that is not listed there never reaches the file.
int CBilddatenhelperDlg::RenameKeyWort(
    QWidget* dlg, int comboId, const QString& section, const QString& text, int code)
{
    QComboBox* combo = comboVon(dlg, comboId);
    if (!combo)
        return 0;
    const QString neu = text.trimmed();
    int index = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (codeVon(*combo, i) == code) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return 0;
    const QString path = CBilddatenhelper::GetKeyWortIniPath();
    QString fehler;
    bool ok = false;
    if (!path.isEmpty()) {
        PrivateProfile ini(path);
        ok = CBilddatenhelper::WriteKeyWortEntry(ini, section, code, neu, &fehler);
    } else {
        fehler = CBilddatenhelper::SchreibfehlerText(QString());
    }
    if (!ok) {
        zeigeSchreibfehler(path.isEmpty() ? QString::fromLatin1("KeyWort.ini") : path, fehler);
        return 0;
    }
    // Taken out and put in again because the new text may sort elsewhere: in a sorted combo, "Dia"
    // renamed to "Negativ" moves from before "Foto" to behind it. This also shifts the current
    // index, so it is set anew.
    combo->removeItem(index);
    combo->setCurrentIndex(einfuegen(*combo, neu, code));
    return 1;
}

// Disabling also empties the controls; enabling does not bring the old content back, so a caller
// that needs it must save it before.
void CBilddatenhelperDlg::EnableZusatzControls(QWidget* dlg, bool enable)
{
    if (!dlg)
        return;
    for (const ZUSATZ_CONTROL& zeile : ZusatzControlTabelle) {
        QWidget* w = dlg->findChild<QWidget*>(ctlName(int(zeile.nId)));
        if (!w)
            continue;
        if (!enable) {
            switch (zeile.nArt) {
            case ART_EDIT:
                if (auto* edit = qobject_cast<QLineEdit*>(w))
                    edit->setText(QString());
                else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
                    plain->setPlainText(QString());
                else if (auto* rich = qobject_cast<QTextEdit*>(w))
                    rich->setPlainText(QString());
                break;
            case ART_COMBO:
                // Goes to the first item, whatever its code; an empty combo has no item to select.
                if (auto* combo = qobject_cast<QComboBox*>(w))
                    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
                break;
            case ART_BUTTON:
                if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
                    button->setChecked(false);
                break;
            default:
                break;
            }
        }
        w->setEnabled(enable);
        w->update();
    }
}

// Returns a pointer into the static table. The control must lie inside dlg, so one of the same
// name in another dialog does not count.
const CBilddatenhelperDlg::ZUSATZ_CONTROL* CBilddatenhelperDlg::ZeileVon(QWidget* dlg, QWidget* ctrl)
{
    if (!dlg || !ctrl || !dlg->isAncestorOf(ctrl))
        return nullptr;
    for (const ZUSATZ_CONTROL& zeile : ZusatzControlTabelle) {
        if (ctrl->objectName() == ctlName(int(zeile.nId)))
            return &zeile;
    }
    return nullptr;
}

bool CBilddatenhelperDlg::IsZoomControl(QWidget* dlg, QWidget* ctrl)
{
    const ZUSATZ_CONTROL* zeile = ZeileVon(dlg, ctrl);
    return zeile && (zeile->nFlags & FLAG_ZOOM);
}

// On false the output arguments keep their old values.
bool CBilddatenhelperDlg::GetControlInfo(
    QWidget* dlg, QWidget* ctrl, QString& text, QString& label, int& editable)
{
    const ZUSATZ_CONTROL* zeile = ZeileVon(dlg, ctrl);
    if (!zeile)
        return false;
    text = fensterText(ctrl);
    // The caption is the widget made just before the control among its parent's children.
    label.clear();
    if (QObject* parent = ctrl->parent()) {
        const QObjectList& kinder = parent->children();
        // Walks back over children that are not widgets, such as layouts. A label "Signatur" made
        // right before its edit is found this way; a control that is its parent's first widget
        // gets an empty caption. Calling raise() or lower() reorders the children and can change
        // the result.
        for (qsizetype i = kinder.indexOf(ctrl) - 1; i >= 0; --i) {
            if (auto* vorher = qobject_cast<QWidget*>(kinder[i])) {
                label = fensterText(vorher);
                break;
            }
        }
    }
    // A combo counts as not editable even when enabled; the other kinds follow their enabled
    // state.
    editable = zeile->nArt == ART_COMBO ? 0 : (ctrl->isEnabled() ? 1 : 0);
    return true;
}
