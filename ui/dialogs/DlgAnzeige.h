#pragma once
// The error-list dialog "Protokoll": shows the lines gathered during a long operation
// and may offer a "Reparieren der Datenbank" button.
//
// The caller sets the public fields and calls DoModal. Without a caller's list the
// dialog shows an empty list and no repair button; the shell hands in the application's
// error list. GUI thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;

class CDlgAnzeige : public QDialog
{
public:
    /// Result of DoModal when the repair button ended the dialog.
    static constexpr int kErgebnisReparieren = 1076;
    /// At most this many lines are shown; more end with the "Zu viele Fehler" line.
    static constexpr int kMaxZeilen = 1000;
    /// The dialog's width before it grows for its longest line.
    static constexpr int kMinBreite = 520;

    explicit CDlgAnzeige(QWidget* parent = nullptr);
    ~CDlgAnzeige() override;

    /// The lines to show; null = the application's list (none here: an empty list).
    const QStringList* m_pFehlerListe = nullptr;
    /// The repair button is disabled.
    bool m_bReparierenGesperrt = true;
    /// The repair button is hidden.
    bool m_bOhneReparieren = false;
    /// The caption; empty = "Protokoll".
    QString m_strTitel;

    /// Fills the dialog from the fields (called by DoModal; tests call it directly).
    void InitDialog();
    /// Runs the dialog: kErgebnisReparieren, QDialog::Accepted or QDialog::Rejected.
    int DoModal();

    QListWidget* Liste() const { return m_pListe; }
    QPushButton* ReparierenButton() const { return m_pReparieren; }

private:
    /// Widens the dialog for its longest line, within the screen, and gives each line its tip.
    void Verbreitern();

    QListWidget* m_pListe = nullptr;
    QPushButton* m_pReparieren = nullptr;
    QPushButton* m_pSchliessen = nullptr;
};
