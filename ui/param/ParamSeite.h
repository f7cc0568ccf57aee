#pragma once
// CParamSeite: the base of the settings sheet's pages, the shell's and those a feature library
// attaches (IEinstellungenAnschluss). A page builds its controls when it is made, but reads its
// settings only when it is first shown (Erzeugen, which runs the page's OnInitDialog once): the
// sheet applies only pages that were shown, so a page the user never opened writes nothing.
// OnApply runs on OK and "Übernehmen"; false keeps the sheet open on that page.
//
// The modified state is the sheet's: it enables "Übernehmen" while any shown page is
// modified, and clears every page's state after a successful apply. A page's own "changed"
// flag (which decides what OnApply writes) is separate and lives in the page.
//
// Every profile write goes through the read-only-aware writers: a read-only INI makes them
// silent no-ops, which the pages do not report.
//
// Owned by the sheet (a child of its tab widget); the ParamDienste it reads belong to the
// sheet and outlive the page. GUI thread only.

#include "core/ini/SettingsKeys.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class CMyCheckListBox;
class CMyStaticTitel;
class PrivateProfile;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct ColorRef;

/// What every page may ask of the sheet that holds it. The shell's sheet fills it (as part of
/// its CParamAnschluss); tests fill it with recorders. Every member is optional.
struct ParamDienste
{
    /// The INI the pages read and write; null: the program INI (CIniFile::ProgramProfile).
    /// The quality buttons and the sample title always use the program INI, as they do in
    /// every other dialog.
    PrivateProfile* pIni = nullptr;
    /// The colour dialog, starting at `start`: the chosen colour, or nothing when cancelled.
    /// Missing: QColorDialog.
    std::function<std::optional<QColor>(QWidget* parent, QColor start)> farbDialog;
    /// The font dialog, starting at `start`: the chosen font, or nothing when cancelled.
    /// Missing: QFontDialog.
    std::function<std::optional<QFont>(QWidget* parent, QFont start)> schriftDialog;
    /// The date-format dialog, starting at index `nStart`: the chosen index, or nothing when
    /// cancelled. The shell's sheet offers its CDlgDatumsformat when none is set; missing
    /// altogether, the choice stays as it is.
    std::function<std::optional<int>(QWidget* parent, int nStart)> datumsformatDialog;
    /// Writes the files of an external slide show (the export library's dialog, modal over
    /// `parent`). Missing: the "Dia Show" page's button for it stays disabled.
    std::function<void(QWidget* parent)> externeDiashow;
};

class CParamSeite : public QWidget
{
    Q_OBJECT

public:
    /// A page of dialog template `nTemplate` with the tab caption `strCaption`.
    CParamSeite(int nTemplate, QString strCaption, const ParamDienste& anschluss, QWidget* parent = nullptr);
    ~CParamSeite() override;

    /// The object name of the widget standing for control `nID` ("ctl_<id>").
    static QString CtlName(int nID);

    int Template() const { return m_nTemplate; }
    const QString& Caption() const { return m_strCaption; }

    /// The first showing: reads the page's settings (OnInitDialog) and leaves it unmodified.
    /// Later calls do nothing.
    void Erzeugen();
    bool IsErzeugt() const { return m_bErzeugt; }

    /// Checks the page's fields before anything of the sheet is written (only called on pages
    /// that were shown). False: a value is out of range or cannot be used; the page has told
    /// the user and put the focus on the field, and nothing is written.
    virtual bool Pruefen() { return true; }
    /// Writes the page's settings, after every shown page passed Pruefen. False keeps the
    /// sheet open on the page (the page has told the user).
    virtual bool OnApply() { return true; }

    /// The sheet's modified state of this page ("Übernehmen").
    void SetModified(bool bModified = true);
    bool IsModified() const { return m_bModified; }

    /// Selects the text of a line edit and gives it the focus (after a range message).
    static void FokusAuf(QLineEdit* pEdit);

    /// The tool-tip text of control `nID`: the second line of its string (after the
    /// status-bar prompt, up to a further line break), each CR a line break; empty when the
    /// string has no second line or there is no such string.
    static QString OnParamToolTip(int nID);
    /// Gives every control "ctl_<id>" on `pSeite` with such a text that text as tool tip
    /// (the pages "Dia Show" and "Vollbild" use it).
    static void SetzeToolTips(QWidget* pSeite);

signals:
    /// The page's modified state changed.
    void modifiedGeaendert(bool bModified);

protected:
    /// Reads the settings into the controls; called once by Erzeugen.
    virtual void OnInitDialog() = 0;

    /// The user changed a control: the page's changed flag (which decides what its OnApply
    /// writes) and the sheet's modified state. Ignored while the page fills its controls.
    void Geaendert();
    /// The page's own changed flag, kept apart from the sheet's modified state.
    bool m_bGeaendert = false;
    /// The page fills its controls itself (in OnInitDialog): their change signals do not
    /// count as the user's.
    bool m_bLaden = false;

    const ParamDienste& Anschluss() const { return m_anschluss; }
    /// The INI the page reads and writes (null when none is installed).
    PrivateProfile* Ini() const;
    int LiesInt(const SettingsKeys::IntKey& key) const;
    QString LiesText(const SettingsKeys::TextKey& key) const;
    /// The read-only-aware writers; false when nothing was stored.
    bool SchreibeInt(const SettingsKeys::IntKey& key, int nWert) const;
    bool SchreibeText(const SettingsKeys::TextKey& key, const QString& strWert) const;
    /// The same for keys whose names are made at run time ("Path%d", "KAMERA_...").
    bool SchreibeText(const QString& strSection, const QString& strKey, const QString& strWert) const;
    bool SchreibeInt(const QString& strSection, const QString& strKey, int nWert) const;
    /// Deletes a key; a read-only INI keeps it (silently, as every write).
    bool LoescheKey(const QString& strSection, const QString& strKey) const;

    /// The value of an edit that must hold a whole number from `nMin` to `nMax`. Any other
    /// text shows the range message (string 390), puts the focus on the edit and gives
    /// false.
    static bool HoleZahl(QLineEdit* pEdit, qint64 nMin, qint64 nMax, qint64& nWert);
    /// The same for an unsigned 32-bit number: anything else shows string 9750.
    static bool HoleUnsigned(QLineEdit* pEdit, quint32& nWert);

    /// The page's controls, children of this page named for control `nID`: a title or hint
    /// (without `nID`: the page's title, control 1310), a check box, a push button, a line edit.
    CMyStaticTitel* Titel(const QString& strText);
    CMyStaticTitel* Titel(const QString& strText, int nID);
    QCheckBox* NeueCheckBox(int nID, const QString& strText);
    QPushButton* NeuerKnopf(int nID, const QString& strText);
    QLineEdit* NeuesEdit(int nID, bool bNurLesen = false);
    /// A spin box (control `nSpinId`, range `nMin` to `nMax`) and the edit beside it, which
    /// are one control here: the spin box's own line edit carries the edit's number and the
    /// name of control `nEditId`.
    QSpinBox* NeuesZahlFeld(int nSpinId, int nEditId, int nMin, int nMax, QLineEdit*& pEdit);

    /// Connects the "Alle" and "Keine" buttons of a check list: they check or clear every
    /// entry, which counts as the user's change.
    void AlleKeine(CMyCheckListBox* pListe, QPushButton* pAlle, QPushButton* pKeine);

    /// The colour dialog (the sheet's, else QColorDialog) starting at `farbe`; true with the
    /// chosen colour in `farbe`, false when cancelled.
    bool WaehleFarbe(ColorRef& farbe);

    /// A folder row: `strLabel`, an edit (control `nEditId`) and a "..." button (control
    /// `nKnopfId`) that runs OnOrdnerWaehlen on the edit. Both widgets are children of this
    /// page; the caller puts the row into its layout and connects the edit's changes.
    QHBoxLayout* OrdnerZeile(
        const QString& strLabel, int nEditId, int nKnopfId, QLineEdit*& pEdit, QPushButton*& pKnopf);
    /// Opens the program's folder dialog (title string 154) at the text of `pEdit`; a chosen
    /// folder that differs from that text other than in case replaces it (and so marks the
    /// page through the edit's change handler). Cancel or the same folder change nothing.
    void OnOrdnerWaehlen(QLineEdit* pEdit);

private:
    int m_nTemplate;
    QString m_strCaption;
    const ParamDienste& m_anschluss;
    bool m_bErzeugt = false;
    bool m_bModified = false;
};
