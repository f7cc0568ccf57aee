#pragma once
// Dialog base with a resizable frame whose controls follow a rule table.
//
// A subclass places its controls without a layout (absolute geometry, object names
// `ctl_<id>`) and describes in a static table of RESIZE_EINTRAG rows how each control's
// four edges follow a change of the dialog's size: each edge moves by a percentage of the
// change of the client width (left, right) or height (top, bottom). 0 keeps the edge's
// distance from the left or top border, 100 its distance from the right or bottom border,
// other values move it proportionally. A row with the group flag names a group box: every
// control lying wholly inside the box takes that row's rule (the box itself too).
//
// The subclass calls InitResize once, after its controls exist and have their starting
// geometry and before the dialog is shown. From then on the dialog cannot be made smaller
// than it was at registration, and every resize recomputes each control from its
// registered rectangle, so growing and shrinking back restores every rectangle exactly.
//
// Group membership is decided among the dialog's direct child widgets only: a widget nested
// inside another control moves with its parent already and would move twice otherwise.
// A control found by its own row may sit anywhere below the dialog; its rectangle is kept in
// its parent's coordinates.
//
// GUI thread only. The table must outlive the dialog (it is meant to be a static array).

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QDialog>

#include <cstdint>

/// One row of a rule table; a row with id 0 ends the table.
struct RESIZE_EINTRAG
{
    std::uint32_t nId; ///< control id (object name `ctl_<nId>`)
    std::uint8_t bGruppe; ///< non-zero: the row names a group box whose contents take its rule
    std::uint8_t nLinks; ///< left edge, percent of the width change
    std::uint8_t nOben; ///< top edge, percent of the height change
    std::uint8_t nRechts; ///< right edge, percent of the width change
    std::uint8_t nUnten; ///< bottom edge, percent of the height change
};

class CResizeDialog : public QDialog
{
public:
    explicit CResizeDialog(QWidget* parent = nullptr);
    ~CResizeDialog() override;

    /// Registers the controls of `table`: rows from the first until one with id 0, or until
    /// `count` rows have been visited when `count` is not -1 (rows whose control is missing
    /// count too). Rows whose control does not exist are skipped. Stores the current size as
    /// the starting size and makes it the minimum size. Calling it again replaces the earlier
    /// registration. A null table registers nothing. The rows are copied; the table need not
    /// outlive the call.
    void InitResize(const RESIZE_EINTRAG* table, int count = -1);

    /// Number of registered controls (a control in a group that also has its own row counts
    /// twice).
    qsizetype RegisteredCount() const { return m_registriert.size(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Registriert
    {
        RESIZE_EINTRAG regel; // copied: the caller's table need not outlive the registration
        QRect rect; // at registration, in the parent's coordinates
        QPointer<QWidget> pWidget; // a control the subclass deleted is passed over
    };

    void registriere(const RESIZE_EINTRAG* regel, QWidget* widget);
    void wendeRegelnAn();

    QList<Registriert> m_registriert;
    QSize m_startGroesse;
};
