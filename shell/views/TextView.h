#pragma once
// CTextView: the upper pane of the main window's splitter. A form with the texts and values
// of the current picture: the user edits them here, and they are written back to the
// picture's database when the picture is left (a hint that changes the current picture, or
// TEXTE_SPEICHERN before any bulk action).
//
// The pane follows the document's view hints like every view; the frame adds it to the
// document before the picture view, because the picture view's handling of LISTE sends
// AUSWAHL: LISTE empties the pane, the following AUSWAHL fills it again.
//
// Ownership and lifetime: the current picture is borrowed from the document's shown list and
// dropped with every hint that carries none (LISTE, RESET, ...). The pane removes itself from
// the document when it dies; the document must outlive it. The logo is a child CAnimWnd that
// dies with the pane. GUI thread only.
//
// Storing never writes what was only viewed: a field's text is taken back into the record
// only when it differs from the text the pane put there, so a stored text longer than the
// field's typing limit, or a multi-line text with CR LF breaks (the field shows LF), is never
// rewritten by a mere visit. The sort number keeps the stored value while its field holds
// something that is not a 32-bit number. A picture whose database cannot be written shows
// its texts read-only; a picture of no database (key 0, shown from disk) takes typed texts
// into the record in memory and is never written.
//
// A write that fails (another program holds the database longer than the busy timeout) shows
// one box: the texts stay with the picture in the shown list and are written again at the
// next change of picture, until they are stored or the picture leaves the list.
//
// What the pane needs of the main window, its other windows and the dialogs of the keyword
// subsystem comes in as CTextView::Anschluss; what it announces (the current picture for the
// picture window, the property-detail and the picture-audio windows) goes out by the signal
// aktuellesBild.

#include "shell/doc/KorvinaxView.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>
#include <array>
#include <functional>
#include <vector>

class CAnimWnd;
class CBild;
class CKorvinaxDoc;
class CMyEdit;
class CMyEditMehrzeilig;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

class CTextView : public QWidget, public IKorvinaxView
{
    Q_OBJECT

public:
    /// What the pane asks of the rest of the program. Every member may stay empty.
    struct Anschluss
    {
        /// True when the picture's own database can be written. Empty: the document's
        /// database rules (see IstSchreibbar).
        std::function<bool(const CBild&)> istSchreibbar;
        /// Writes the record (with its undo record). Empty: CKuvo::UpdateBild of the
        /// document's database object.
        std::function<bool(CBild&)> updateBild;
        /// The splitter's upper row gets this height in pixels and is laid out again.
        std::function<void(int)> setZeilenhoehe;
        /// The additional-data window, when it exists, gets every hint first.
        std::function<void(int nHint, const HintObjekt&)> zusatzFenster;
        /// The frame's command 32910 (the sort-number administration) and its enable rule;
        /// without either the button "..." stays disabled.
        std::function<void()> sortNrVerwaltung;
        std::function<bool()> sortNrVerwaltungAktiv;
        /// The keyword chooser: shown modally with the keyword text, which it replaces on
        /// OK (true). Empty: the button "S" stays disabled.
        std::function<bool(QString& strText)> schluesselwortAuswahl;
        /// The enlarged-field dialog: text, caption (the field's label), character limit
        /// (0: none), read-only; true on OK with the edited text. Empty: ZoomFeld refuses.
        std::function<bool(QString& strText, const QString& strTitel, int nLimit, bool bReadOnly)> zoomDialog;
    };

    /// Control ids of the pane (object names "ctl_<id>").
    enum : int {
        IDC_BESCHREIBUNG = 1000,
        IDC_BILDGROESSE = 1001,
        IDC_DATUM = 1002,
        IDC_DATEINAME = 1003,
        IDC_HERKUNFT = 1004,
        IDC_SUCH1 = 1006,
        IDC_SUCH2 = 1007,
        IDC_BEMERKUNG = 1056,
        IDC_SCHLUESSELWORT = 1057,
        IDC_BILDANZAHL = 1157,
        IDC_SORTNR = 2651,
        IDC_KURZFASSUNG = 2893,
        IDC_SCHLUESSELWORT_AUSWAHL = 2627,
        IDC_SORTNR_VERWALTUNG = 32910,
        IDC_TRENNER_1 = 1481,
        IDC_TRENNER_2 = 1482,
        IDC_LABEL_SCHLUESSELWORT = 1483,
    };

    /// Longest text the user can type into the limited fields (all but the keywords).
    static constexpr int TEXT_LIMIT = 255;
    /// Width of the scrolled form in both layouts.
    static constexpr int FORM_BREITE = 776;
    /// Bit of CBild::m_nFlags: the record holds edits that are not stored yet.
    static constexpr quint32 FLAG_UNGESPEICHERT = 0x1;

    /// The pane of `doc`; not yet added to its views (the frame does that, before the
    /// picture view). Call OnInitialUpdate once the pane is placed.
    explicit CTextView(CKorvinaxDoc& doc, Anschluss anschluss = {}, QWidget* parent = nullptr);
    ~CTextView() override;

    /// The first update: the font size from [Allgemein] FontSize (default large), the
    /// layout, the keyword label. Later calls do nothing.
    void OnInitialUpdate();

    void OnUpdate(IKorvinaxView* pSender, int nHint, const HintObjekt& objekt) override;

    /// Stores the pending edits of the current picture (see the overview).
    void Speichern();
    /// Fills every field from the current picture and enables the edit fields (read-only
    /// when its database cannot be written). Without a current picture: EnableFelder(false).
    void ShowTexte();
    /// false: empties every field and disables them; true: enables them.
    void EnableFelder(bool bEnable);

    /// The frame's commands 32858 and 32857.
    void SetGrosseSchrift() { SetSchrift(12); }
    void SetKleineSchrift() { SetSchrift(9); }
    /// Font of every control at `nGroesse` pixels (12 large, else the small layout);
    /// writes [Allgemein] FontSize, lays the pane out and moves a shown logo along.
    void SetSchrift(int nGroesse);
    /// Moves the controls to the layout of the font size; the keyword rows are shown when
    /// the keyword tree file exists. Sets the splitter's row and the form's height.
    void Layout();

    /// The command "Vergrößerte Feldansicht": false without a current picture, without
    /// the dialog, or with the focus outside the seven text fields of this pane. With
    /// `bQuery` the answer only; otherwise the dialog edits the focused field's text.
    bool ZoomFeld(bool bQuery);

    /// Steps the logo: `nStil` -1 takes the next style of the cycle 1, 2, 3, 4, none,
    /// another value shows that style. Returns the style shown (0: none). The style is
    /// kept in [Allgemein] Animation; a stored value outside 0..4 counts as 1.
    int LogoSchritt(int nStil);
    /// The program's start message to the pane: shows the stored logo style.
    void OnAnimation();

    /// The command "S": the keyword chooser edits the keyword field (not stored yet).
    void OnSchluesselwortAuswahl();
    /// Attaches the keyword chooser (Anschluss::schluesselwortAuswahl) once the library that
    /// owns it is attached; the button "S" follows at the next UpdateBefehle.
    void SetSchluesselwortAuswahl(std::function<bool(QString& strText)> auswahl);
    /// Attaches the additional-data window (Anschluss::zusatzFenster) once the library that
    /// owns it is attached: from then on it gets every hint before the pane handles it.
    void SetZusatzFenster(std::function<void(int nHint, const HintObjekt&)> fenster);
    /// The enable state of the buttons "..." and "S" from the frame's rules and the field
    /// state; the frame's idle update calls it.
    void UpdateBefehle();

    CBild* GetBild() const { return m_pBild; }
    bool IsGrosseSchrift() const { return m_bGrosseSchrift; }
    /// Height the splitter's upper row was given last.
    int GetZeilenhoehe() const { return m_nZeilenhoehe; }
    /// Style of the logo shown last (0: none, -1: never stepped).
    int GetLogo() const { return m_nLogo; }
    CAnimWnd* GetLogoFenster() const { return m_pLogo; }
    /// What the sort-number field said when it refused its text last (empty: nothing).
    const QString& GetSortNrMeldung() const { return m_strSortNrMeldung; }

    /// The layout rows: control id and its rectangle in the form.
    struct Platz
    {
        int id;
        QRect rect;
    };
    static const std::array<Platz, 27>& LayoutGross();
    static const std::array<Platz, 27>& LayoutKlein();

    /// The picture's own database can be written: key 0 (no database) always, the open
    /// database while it is open writable, another registered one when its entry is not
    /// read-only and its folder can be written.
    bool IstSchreibbar(const CBild& bild) const;

signals:
    /// The current picture changed (null: none). Borrowed from the shown list, valid until
    /// the next hint.
    void aktuellesBild(CBild* pBild);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// One of the six texts the user edits, and the text the pane put into its field.
    struct TextFeld
    {
        int id;
        int slot;
        bool mehrzeilig;
        int limit; // 0: none
        QWidget* pWidget = nullptr;
        QString strAngezeigt;
    };

    void Aufbauen();
    QLabel* NeuesLabel(int id, const QString& strText);
    QWidget* Control(int id) const;
    QString FeldText(const TextFeld& feld) const;
    void SetFeldText(TextFeld& feld, const QString& strText);
    void SetFeldReadOnly(QWidget* pWidget, bool bReadOnly);
    void SetSortNrText(const QString& strText);
    /// The sort number the field holds, or false when it is empty or over 32 bits.
    static bool SortNrLesen(const QString& strText, qint32& nWert);
    void SortNrVerlassen();
    void BegrenzeMehrzeilig(TextFeld& feld);
    bool Schreiben(CBild& bild);

    CKorvinaxDoc& m_doc;
    Anschluss m_anschluss;

    QScrollArea* m_pScroll = nullptr;
    QWidget* m_pForm = nullptr;
    std::array<TextFeld, 6> m_texte;
    CMyEdit* m_pSortNr = nullptr;
    QCheckBox* m_pKurzfassung = nullptr;
    QPushButton* m_pSortNrVerwaltung = nullptr;
    QPushButton* m_pSchluesselwortAuswahl = nullptr;
    // Read-only fields: their text can be selected and copied.
    QLineEdit* m_pDateiname = nullptr;
    QLineEdit* m_pDatum = nullptr;
    QLineEdit* m_pBildgroesse = nullptr;
    QLineEdit* m_pBildanzahl = nullptr;

    /// Stores the edits of the current picture; false when its write failed.
    bool SpeichernAktuelles();
    /// Writes `bild`. A failure keeps it among the open pictures (not due) and shows one box
    /// that names it; true when it was stored.
    bool SchreibenOderMerken(CBild& bild);
    /// Writes the due open pictures that the shown list still holds; stops at the first
    /// failure (a lock would make each of them wait as long again).
    void OffeneSpeichern();

    /// A picture whose texts could not be stored (a lock of another program, a full disk).
    /// Named by database and picture key, never by pointer: the shown list may be replaced
    /// meanwhile. Its texts stay in the picture of the shown list (FLAG_UNGESPEICHERT); it is
    /// due again once the pane has shown another picture since the failure, so one change of
    /// picture (TEXTE_SPEICHERN, then AUSWAHL) tries each write once and shows one box.
    struct Offen
    {
        QString strDB;
        qint64 nKey = 0;
        bool bFaellig = false;
    };
    std::vector<Offen> m_offen;

    CBild* m_pBild = nullptr;
    bool m_bFelderAktiv = false;
    bool m_bFelderReadOnly = false;
    QString m_strSortNrAngezeigt;
    QString m_strSortNrMeldung;
    QFont m_font;
    bool m_bGrosseSchrift = true;
    bool m_bInitialisiert = false;
    bool m_bSchluesselwortZeilen = false;
    int m_nZeilenhoehe = 0;
    bool m_bGrenzeAktiv = false; // guards the multi-line limit against its own revert

    CAnimWnd* m_pLogo = nullptr;
    QRect m_rectLogo;
    int m_nLogo = -1;
    int m_nLogoZaehler = -1; // the next style of the cycle; -1: not read from the INI yet
};
