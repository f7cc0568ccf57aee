#pragma once
// CDlgTextViewZusatz: the modeless window "Weitere Bilddaten" (dialog 303) beside the grid, which
// shows and edits the additional data of the current picture: signature and order number
// (ABLAGE), medium, picture type, shot type and rating (BILDDATEN), user, record date and remark
// (ERFASSUNGSDATEN), photographer, picture date and rights (QUELLE) and the thesaurus terms.
//
// Ownership and lifetime. CSucheBefehle keeps the object for the main window's life; command
// 32914 makes the window (ShowModeless), Esc or the close box store pending edits and destroy it.
// The current picture is borrowed from the shown list and forgotten with every hint that carries
// none; while the window is closed no hint reaches the object.
//
// The editor never reads or writes the database itself. The text pane hands it every view hint
// first (UpdateFromView); the editor writes changes into the picture and sets the pane's
// not-stored mark (FLAG_UNGESPEICHERT), and the pane's store step, which follows the hint,
// writes the record. With [TVZ] SAVEDLG set a change is written only after question 633 ("Nein"
// shows the picture again, which drops the edits). What counts as a change is ZusatzEingaben's:
// a field that shows what the picture holds never changes it, a mistyped date shows 629 and puts
// the picture's own date back, a combo box without a selection keeps the picture's code.
//
// Tool bar 310: 32923 parameters (dialog 313), 32918 copy and 32919 paste of the block
// "application/x-korvinax-textview-zusatz" (TextViewZusatzBlock; pasting leaves the picture date
// and refuses a damaged block whole), 32904 the focused field enlarged (CDlgZoom). Buttons: 2726
// today's date and time into the record date, 2736 the signature management, 2737 the
// photographer dialog of the shell (SuchDienste::fotograf), 2703 the thesaurus chooser (the
// first 10 ids), 2715 the thesaurus management where it may be opened.
//
// A record that a search read without its additional data (CBild::FLAG_OHNE_ZUSATZ) gets them
// from its database before it is shown, so it is neither shown empty nor written back empty.
//
// GUI thread only.

#include "search/SucheAnschluss.h"
#include "search/ZusatzEingaben.h"
#include "ui/frame/ModelessMain.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <array>
#include <functional>

class CBild;
class CMyEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CDlgTextViewZusatz : public CModelessMain
{
    Q_OBJECT

public:
    /// The text pane's mark of a record with edits not stored yet (bit of CBild::m_nFlags).
    static constexpr quint32 FLAG_UNGESPEICHERT = 0x1;
    /// The tinted background of [TVZ] BKCOLOR.
    static constexpr int HINTERGRUND_R = 160;
    static constexpr int HINTERGRUND_G = 190;
    static constexpr int HINTERGRUND_B = 182;

    /// `dienste`: the database object (whether the picture may be shown and edited) and the
    /// photographer dialog; kept by the owner for the object's life.
    explicit CDlgTextViewZusatz(const SuchDienste& dienste, QObject* owner = nullptr);
    ~CDlgTextViewZusatz() override;

    /// Sends a view hint to all views of the document (copy sends 13 first). Unset: none.
    void SetHinweis(std::function<void(int nHint)> hinweis) { m_hinweis = std::move(hinweis); }

    /// Registers tool bar 310 (idempotent).
    static void RegisterRessourcen();

    /// Shows the window over `pParent`: one under another parent is made anew, an existing one
    /// is shown, a missing one is made.
    void ShowModeless(QWidget* pParent);
    bool IstOffen() const { return GetWindow() != nullptr; }

    /// The view hint `nHint` with its picture (see the overview); nothing without a window.
    void UpdateFromView(int nHint, CBild* pBild);

    /// A picture is current and the document's database open, and with `bSchreibbar` not
    /// read-only.
    bool IsEditable(bool bSchreibbar) const;

    /// Stores pending edits into the current picture (see the overview).
    void Speichern();
    /// Fills the fields from the current picture, or empties and disables them where it has
    /// no additional data or may not be shown.
    void ShowBild();

    /// The tool bar's commands and their enable rules.
    void OnKopieren();
    void OnEinfuegen();
    void OnZoom();
    void OnParameter();
    bool KannKopieren() const;
    bool KannEinfuegen() const;
    bool KannZoomen() const;

    /// The buttons.
    void OnHeute();
    void OnSignatur();
    void OnFotograf();
    void OnThesaurusAuswahl();
    void OnThesaurusVerwaltung();

    CBild* GetBild() const { return m_pBild; }
    bool m_bFarbe = true;
    bool m_bSpeicherabfrage = true;

    /// The thesaurus chooser behind 2703: the ids to start from and, on OK (true), the chosen
    /// ids and their text. Unset: CDlgThesaurusAuswahl. Tests answer for it.
    std::function<bool(QWidget* pParent, QList<qint64>& ids, QString& strText)> m_thesaurusAuswahl;

protected:
    bool OnInitDialog() override;
    void OnCreateControls(QWidget& inhalt) override;
    bool UpdateData(bool bSaveAndValidate = true) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    void Farben();
    void Leeren();
    /// Reads the additional data of a current picture whose record came without them
    /// (CBild::FLAG_OHNE_ZUSATZ) from its database into it; nothing else of it changes.
    void ZusatzNachladen();
    ZusatzEingaben Eingaben() const;
    void Markieren();
    QWidget* Feld(int nID) const;

    SuchDienste m_dienste;
    std::function<void(int)> m_hinweis;
    CBild* m_pBild = nullptr;
    /// The thesaurus ids the editor holds for the current picture.
    QList<quint16> m_thesaurus;

    // The controls, owned by the window.
    std::array<QPointer<QLineEdit>, 4> m_pText;
    QPointer<CMyEdit> m_pDatum;
    QPointer<CMyEdit> m_pErfDatum;
    std::array<QPointer<QCheckBox>, 3> m_pMedium;
    std::array<QPointer<QComboBox>, 5> m_pCode;
    QPointer<QPlainTextEdit> m_pThesaurus;
    QPointer<QPushButton> m_pVerwaltung;
    QPointer<QLabel> m_pMediumLabel;
};
