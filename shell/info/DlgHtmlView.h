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
// Links "app:<name>" of the page: "ok" closes as the button does; "new", "open", "search" and
// "help" run the main frame's commands 32880, 32881, 32776 and 57667 through the command seam,
// which the main frame connects to its command table (so its enable rules apply); the window
// stays open. Other links are not followed. GUI thread only.

#include "ui/frame/ModelessMain.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTextBrowser>

#include <functional>

class PrivateProfile;
class QUrl;

class CDlgHtmlView : public CModelessMain
{
    Q_OBJECT

public:
    /// Runs a command of the main frame by its id.
    using Befehl = std::function<void(int nID)>;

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

    /// The do-not-show-again flag, bound to check box 2871.
    bool m_bNichtWieder = false;

    QTextBrowser* Browser() const { return m_pBrowser; }
    QCheckBox* NichtWiederBox() const { return m_pBox; }

    /// What an "app:" link runs: IDOK for "ok", the command ids for the others, 0 for
    /// anything else.
    static int LinkBefehl(const QUrl& url);

protected:
    void OnCreateControls(QWidget& inhalt) override;
    bool UpdateData(bool bSaveAndValidate = true) override;
    /// Writes [Kurzhilfe] Show from the box, then closes.
    void OnOK() override;

private:
    void OnLink(const QUrl& url);
    PrivateProfile* profil() const;

    PrivateProfile* m_pProfil;
    Befehl m_befehl;
    int m_nIDHtml = 0;
    int m_nIDTitel = 0;
    QPointer<QWidget> m_pOwner;
    QPointer<QTextBrowser> m_pBrowser;
    QPointer<QCheckBox> m_pBox;
};
