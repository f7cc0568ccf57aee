#pragma once
// CMsgBoxLoeschen: the box that asks before pictures are deleted. The caller sets the
// question text, hides the option it does not need and runs it; only "Ja" (IDYES) gives
// consent. "Nein" is the default button, so Enter keeps the pictures, and the box cannot be
// dismissed any other way: Esc and the window's close box do nothing.
//
// Two options: the files go to the desktop trash, and pictures the database only links to
// (originals outside the database folder) are deleted as well. Whatever the caller preset,
// the box opens with the trash on and the linked originals off; while linked pictures are
// among those to delete but their deletion is not chosen, the trash stays on and locked,
// so copies never vanish for good beside originals that stay.
//
// GUI thread only; modal, owned by the caller for the duration of the question.

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class CMsgBoxLoeschen : public QDialog
{
    Q_OBJECT

public:
    explicit CMsgBoxLoeschen(QWidget* parent = nullptr);
    ~CMsgBoxLoeschen() override;

    /// The question shown above the options; set before the box opens.
    QString m_strText;
    /// Recycle bin and linked originals: read after IDYES. Presets are overwritten on opening.
    bool m_bPapierkorb = true;
    bool m_bVerlinkteLoeschen = false;

    /// No linked picture is among those to delete: the linked option is hidden.
    void HideLinkedOption() { m_bHideLinked = true; }
    /// The files are not deleted at all: the recycle-bin option is hidden.
    void HideRecycleOption() { m_bHideRecycle = true; }

    /// Prepares the controls as opening does (DoModal calls it; tests call it directly).
    void InitDialog();
    /// InitDialog, then the modal loop: IDYES (6) or IDNO (7).
    int DoModal();

    QCheckBox* PapierkorbBox() const { return m_pPapierkorb; }
    QCheckBox* VerlinkteBox() const { return m_pVerlinkte; }

public slots:
    /// Enter, when it reaches the dialog itself, means "Nein".
    void accept() override;
    /// Esc does nothing: only "Ja" or "Nein" end the question.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// The linked-pictures rule: the recycle box is enabled only when linked originals are
    /// deleted too (or there are none), and is checked again whenever it is locked.
    void VerlinkteRegel();
    void OnJa();
    void OnHinweis();

    bool m_bHideLinked = false;
    bool m_bHideRecycle = false;
    QLabel* m_pText = nullptr;
    QCheckBox* m_pPapierkorb = nullptr;
    QCheckBox* m_pVerlinkte = nullptr;
    QPushButton* m_pJa = nullptr;
    QPushButton* m_pNein = nullptr;
};
