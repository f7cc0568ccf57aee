#pragma once

// The controls the two caption-box dialogs ("Bildtext" and the batch conversion's "Text in Bild
// kopieren") share: each named "ctl_<id>" as the tests and the tool tips find them; the group of
// the font and brush buttons with the border width, the nine places, the three alignments; and
// the font chooser both offer.

#include "core/util/UtilUmgebung.h"

#include <QtCore/QString>
#include <QtWidgets/QPlainTextEdit>
#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QWidget;

/// A text edit that runs `verlassen` when it loses the focus, once: a message the handler shows
/// takes the focus again, and that is no second leaving.
class CTextKastenEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<void()> verlassen;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bImHandler = false;
};

namespace TextKastenSteuerung {

/// Names `w` for control `nID`; `w`.
QWidget* Benenne(QWidget* w, int nID);
/// A push button of control `nID` that is never the default button.
QPushButton* Knopf(QWidget* pParent, int nID, const QString& strText);
/// A spin box of control `nID` with the range `nMin` to `nMax`.
QSpinBox* Zahl(QWidget* pParent, int nID, int nMin, int nMax);
/// "Schrift und Farben": "Schrift ...", the three brush buttons and the border width (0..99).
QGroupBox* FarbenGruppe(QWidget* pParent, QSpinBox*& pRandBreite);
/// "Textposition": nine radio buttons in three rows, ids 0 (top left) to 8 in `pGruppe`.
QGroupBox* PositionsGruppe(QWidget* pParent, QButtonGroup*& pGruppe);
/// "Textausrichtung": left, centred, right, ids 0 to 2 in `pGruppe`.
QGroupBox* AusrichtungsGruppe(QWidget* pParent, QButtonGroup*& pGruppe);

using SchriftDialog = std::function<std::optional<LogFont>(QWidget* pParent, const LogFont& start)>;
/// The font chosen starting at `start`: through `frage` when set (tests), else the font dialog
/// with scalable fonts only; underline and strike-out are not offered. Empty when cancelled.
std::optional<LogFont> WaehleSchrift(QWidget* pParent, const LogFont& start, const SchriftDialog& frage);

} // namespace TextKastenSteuerung
