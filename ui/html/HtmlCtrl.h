#pragma once
// CHtmlCtrl: an HTML page as a plain child control of a dialog (the short help), made in
// place of a placeholder control of the dialog.
//
// Qt's own link following is off; every clicked link comes here first:
// - "app:<command>" (the scheme in any letter case) goes to OnAppLink with the text after
//   the colon; nothing is loaded.
// - http, https and mailto go to the desktop's browser or mail program through the
//   opener (replaceable, tests fake it); the control stays on its page.
// - relative links and links to qrc: resources or to files below the folder of the page
//   shown are the program's own pages and load inside.
// - anything else is dropped: the control never navigates to a foreign page.
// GUI thread only.

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtWidgets/QTextBrowser>
#include <functional>

class CHtmlCtrl : public QTextBrowser
{
public:
    /// Opens an address outside the program; true when it was handed over.
    using Oeffner = std::function<bool(const QUrl& url)>;

    explicit CHtmlCtrl(QWidget* parent = nullptr);
    ~CHtmlCtrl() override;

    /// Replaces the child `ctl_<nId>` of `dialog` with this control: same parent, place in
    /// its layout (or geometry), object name; the placeholder is deleted. False (and
    /// nothing changes) when the dialog has no such child.
    bool CreateInPlaceOfStatic(int nId, QWidget* dialog);

    /// Handles a clicked (or otherwise followed) link as described above.
    void FolgeLink(const QUrl& url);

    /// Replaces the opener of outside addresses; empty brings back QDesktopServices.
    void SetOeffner(Oeffner oeffner);

protected:
    /// A link "app:<command>" was followed; `strCommand` is the text after "app:".
    virtual void OnAppLink(const QString& strCommand) { (void)strCommand; }

private:
    bool IstEigeneSeite(const QUrl& ziel) const;

    Oeffner m_oeffner;
};
