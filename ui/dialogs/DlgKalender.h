#pragma once
// The date picker: a month calendar opened beside a date field, returning the chosen
// date as text "TT.MM.JJJJ".
//
// The caller sets m_strDatum and m_rect (the date field's rectangle in virtual-desktop
// coordinates), calls DoModal and on QDialog::Accepted reads m_strDatum. The dialog is
// placed below the field, or above it when it would reach past the bottom of the work
// area, and always wholly inside the work area of the screen that holds the field
// (CUtilUmgebung::GetMonitorList). GUI thread only.

#include "core/util/UtilUmgebung.h"

#include <QtCore/QDate>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QCalendarWidget;

class CDlgKalender : public QDialog
{
public:
    explicit CDlgKalender(QWidget* parent = nullptr);
    ~CDlgKalender() override;

    /// The date as "%02d.%02d.%04d" (day, month, year), in and out.
    QString m_strDatum;
    /// The date field's rectangle; empty = the default position.
    QRect m_rect;

    /// Reads m_strDatum (today when it is not ten characters naming a valid day), writes
    /// it back, sets caption and calendar and places the dialog (called by DoModal).
    void InitDialog();
    /// Runs the dialog: QDialog::Accepted with the chosen date in m_strDatum, or Rejected.
    int DoModal();

    /// The date a text names: ten characters "TT.MM.JJJJ" with a valid day; else invalid.
    static QDate ParseDatum(const QString& text);
    static QString FormatDatum(const QDate& datum);
    /// Top-left corner for a dialog of `groesse` beside the field `feld`: below the
    /// field, above it when the bottom would leave the work area, then moved wholly into
    /// the work area of the screen holding the field. `feld` itself when no screen is known.
    static QPoint Platzierung(const QRect& feld, const QSize& groesse, const QList<MONITORDATEN>& screens);

    QCalendarWidget* Kalender() const { return m_pKalender; }

    void accept() override;

private:
    void uebernehmen(const QDate& datum);

    QCalendarWidget* m_pKalender = nullptr;
};
