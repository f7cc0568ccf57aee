#pragma once
// CDlgZoom, dialog 259 "Zoomfenster": the text of one input field in a large, resizable,
// multi-line edit (ctl_2629), with OK and "Abbrechen", so that a long text can be read and
// edited comfortably. The text pane's command "Vergrößerte Feldansicht" opens it for the
// focused field; the group texts and the additional-data editor can use it the same way.
//
// The caller sets m_csText (line breaks as CR LF, as the fields hand them over), m_csTitel
// (the field's label; empty keeps "Zoomfenster"), m_bReadOnly and m_nLimit (the field's own
// limit, which the window does not use), then calls DoModal. On QDialog::Accepted m_csText
// holds the edited text, trimmed at both ends, with CR LF line breaks; a caller that fills a
// single-line field replaces each CR LF by a blank.
//
// OK stays disabled until the text changes, so an unchanged or read-only text can only be
// left with "Abbrechen". OK refuses a text of more than 255 characters with a message and
// keeps the window open. The window's size is kept in the INI section [Zoom] (restored on
// opening, then centred on the parent; saved on closing). GUI thread only.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class PrivateProfile;
class QPlainTextEdit;
class QPushButton;

class CDlgZoom : public QDialog
{
    Q_OBJECT

public:
    /// The most characters OK takes (CR LF counts as two).
    static constexpr int kMaxZeichen = 255;
    /// The multi-line edit.
    static constexpr int IDC_ZOOM_TEXT = 2629;
    static constexpr int IDD_ZOOM = 259;

    /// `profil`: where the window's size is kept; null takes the program INI.
    explicit CDlgZoom(QWidget* parent = nullptr, PrivateProfile* profil = nullptr);
    ~CDlgZoom() override;

    bool m_bReadOnly = false;
    QString m_csTitel;
    int m_nLimit = 0;
    QString m_csText;

    /// Fills the window from the members, restores its size and centres it (DoModal calls it).
    void InitDialog();
    /// Runs the window: QDialog::Accepted with the text in m_csText, or Rejected.
    int DoModal();

    QPlainTextEdit* Edit() const { return m_pEdit; }
    QPushButton* OkKnopf() const { return m_pOk; }

    void accept() override;
    void done(int r) override;

private:
    PrivateProfile* m_pProfil;
    QPlainTextEdit* m_pEdit = nullptr;
    QPushButton* m_pOk = nullptr;
};
