#pragma once
// The short-help window "Kurzhilfe der Korvinax": a modeless window that shows one HTML page
// of the program's resources, the button "Fenster schließen" and the check box "Dieses
// Fenster beim nächsten Start der Korvinax nicht wieder anzeigen.".
//
// The main frame keeps one object as a member and calls
//   Show(this, Res::IDR_HTML_KURZHILFE, Res::IDS_KURZHILFE_TITEL)
// for the command "Kurzhilfe ..." and at start-up. While the window is open, Show only brings
// it back to its normal state; for another owner the window is made anew.
//
// [Kurzhilfe] Show is read each time the window is made (the box is its opposite) and written
// only by "Fenster schließen" (and the page's link app:ok), through the writer that leaves a
// read-only INI alone. Esc and the close box close without writing.
//
// Links go through the short help's HTML control (CMyHtmlCtrl): "app:<name>", in any letter
// case, is posted as a command: "ok" closes as the button does; "new", "open", "search" and
// "help" run the main frame's commands 32880, 32881, 32776 and 57667 through the command seam,
// which the main frame connects to its command table (so its enable rules apply); the window
// stays open. Web and mail links go to the desktop; links to the program's own pages load
// inside; nothing else is followed.
//
// The same window shows the program's help (ShowHilfe): pages made at run time by a page
// source the owner gives (the help topics, the short help, one page per menu), linked to each
// other by name. In that use the box is hidden and [Kurzhilfe] Show is never written.
// GUI thread only.

#include "ui/frame/ModelessMain.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>

#include <functional>

class CMyHtmlCtrl;
class PrivateProfile;
class QUrl;

class CDlgHtmlView : public CModelessMain
{
    Q_OBJECT

public:
    /// Runs a command of the main frame by its id.
    using Befehl = std::function<void(int nID)>;
    /// The HTML of the page named `strName` (as links name it); empty for no such page.
    using Seiten = std::function<QString(const QString& strName)>;

    /// `profil`: the INI of [Kurzhilfe] Show; null takes the program INI at each use.
    explicit CDlgHtmlView(QObject* owner = nullptr, PrivateProfile* profil = nullptr);
    ~CDlgHtmlView() override;

    void SetBefehl(Befehl befehl) { m_befehl = std::move(befehl); }

    /// Shows page `nIDHtml` titled by string `nIDTitel` over `pOwner` (see above). True when
    /// the window is shown afterwards.
    bool Show(QWidget* pOwner, int nIDHtml, int nIDTitel);
    /// Makes the window over `pOwner`: loads the page, sets the title and the box. False when
    /// the window could not be made.
    bool CreateHtmlView(QWidget* pOwner);

    /// Shows the help page `strSeite` of `seiten` titled `strTitel` over `pOwner`, without
    /// the box; an open help window of the same owner goes to that page
    /// and comes to the front. True when the window is shown afterwards with that page.
    bool ShowHilfe(QWidget* pOwner, const QString& strSeite, const QString& strTitel, Seiten seiten);
    /// The name of the help page shown; empty outside the help or before ShowHilfe.
    QString HilfeSeite() const;

    /// The do-not-show-again flag, bound to check box 2871.
    bool m_bNichtWieder = false;

    CMyHtmlCtrl* Browser() const;
    QCheckBox* NichtWiederBox() const { return m_pBox; }

    /// What an "app:" link runs (the name in any letter case): IDOK for "ok", the command
    /// ids for the others, 0 for anything else.
    static int LinkBefehl(const QUrl& url);

protected:
    void OnCreateControls(QWidget& inhalt) override;
    bool UpdateData(bool bSaveAndValidate = true) override;
    /// Writes [Kurzhilfe] Show from the box, then closes.
    void OnOK() override;

private:
    void OnBefehl(int nID);
    PrivateProfile* profil() const;

    PrivateProfile* m_pProfil;
    Befehl m_befehl;
    int m_nIDHtml = 0;
    int m_nIDTitel = 0;
    /// The help's page source; empty while the window shows the short help.
    Seiten m_seiten;
    QString m_strHilfeTitel;
    QPointer<QWidget> m_pOwner;
    QPointer<CMyHtmlCtrl> m_pHtml;
    QPointer<QCheckBox> m_pBox;
};
