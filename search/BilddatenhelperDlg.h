#pragma once
// CBilddatenhelperDlg: the widget side of the value lists of the additional data
// ("KeyWort.ini", see core/list/Bilddatenhelper.h for the file): filling a combo box from a
// list, mapping between codes and combo items, adding and renaming values, and the table of
// the additional-data editor's controls (dialog 303), which the editor uses to clear, enable
// and enlarge its fields.
//
// Controls are found in the dialog `dlg` by their object names (ctl_<id>); a combo item's
// data (Qt::UserRole) is its code. A combo box whose insert policy is
// QComboBox::InsertAlphabetically stands for the sorted style: its items are kept in
// alphabetical order (without regard to case) whatever the file order.
//
// Adding and renaming write the file at once and keep combo box and file in step: a new
// code is one above the highest of the file as it is now and of the loaded list (another
// user may have added to the shared file meanwhile); no code above 254 is handed out (255
// is the search's empty field and the stored "none"); a failed write shows message 276 and
// leaves the combo box as it was. Everything is static; GUI thread only.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <array>

class QWidget;

class CBilddatenhelperDlg
{
public:
    /// Kinds of a control of the table.
    enum Art : quint8 { ART_EDIT = 1, ART_BUTTON = 2, ART_COMBO = 3 };
    /// Flag bit 0: the field may be shown enlarged in the zoom text window.
    static constexpr quint8 FLAG_ZOOM = 1;
    /// The text of the search combos' extra item for an empty field (code LEER_CODE).
    static constexpr const char16_t* LEER_TEXT = u"[*LEER*]";

    struct ZUSATZ_CONTROL
    {
        quint32 nId;
        quint8 nArt;
        quint8 nFlags;
    };
    /// The 19 controls of dialog 303 that show additional data, in the editor's order.
    static const std::array<ZUSATZ_CONTROL, 19> ZusatzControlTabelle;

    /// Adds every entry of `section` of the value-list file to combo `comboId`, in file
    /// order (code as item data); with `withEmpty` also "[*LEER*]" with code 255; then
    /// selects code 0. 0 when the combo box does not exist, else 1. A missing file or
    /// section adds nothing and says nothing.
    static int FillComboBox(QWidget* dlg, int comboId, const QString& section, bool withEmpty);
    /// Selects the first item with `code`; no item has it: no selection. 0 when the combo
    /// box does not exist, else 1.
    static int SelectCode(QWidget* dlg, int comboId, int code);
    /// The code of the selected item and its text in `text` (when given); -1 when the combo
    /// box does not exist or nothing is selected.
    static int GetSelectedCode(QWidget* dlg, int comboId, QString* text = nullptr);
    /// Adds `text` (trimmed) to the list: when an item has that text already (without
    /// regard to case) it is selected and 0 comes back, nothing written. Otherwise the
    /// entry is written with a new code (see the overview) and shown selected: 1. 0 also
    /// for a missing combo box, an empty text, a full list (message 9571) and a failed
    /// write (message 276); the combo box then stays as it was.
    static int AddKeyWort(QWidget* dlg, int comboId, const QString& section, const QString& text);
    /// Gives the entry with `code` the text `text` (trimmed) in the file and the combo box,
    /// and selects it: 1. 0 when the combo box does not exist, no item has the code, or the
    /// write failed (message 276; the combo box keeps the old text).
    static int RenameKeyWort(
        QWidget* dlg, int comboId, const QString& section, const QString& text, int code);

    /// Walks the table and skips ids `dlg` lacks. Disabling first empties each control
    /// (edits "", combo boxes index 0, buttons unchecked); enabling leaves the contents.
    static void EnableZusatzControls(QWidget* dlg, bool enable);
    /// Flag bit 0 of the row whose control is `ctrl`; false for null and controls not in
    /// the table.
    static bool IsZoomControl(QWidget* dlg, QWidget* ctrl);
    /// For a control of the table: its text, the text of the widget just before it among
    /// its parent's children (its caption label), and whether it may be edited (0 for a
    /// combo box, else whether it is enabled). False for controls not in the table.
    static bool GetControlInfo(QWidget* dlg, QWidget* ctrl, QString& text, QString& label, int& editable);

private:
    static const ZUSATZ_CONTROL* ZeileVon(QWidget* dlg, QWidget* ctrl);
};
