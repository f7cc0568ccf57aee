#pragma once
// How the imaging library attaches to the main window: the shell calls AttachImaging once at
// start-up (from its one list of feature libraries, shell/start/Features.cpp) and keeps the
// returned CImagingBefehle for the window's life. CImagingBefehle holds the commands of the
// editing dialogs on the current picture; each opens its dialog on the stack, hands it the
// picture (SetBild) and runs it (exec). Rows whose dialog is not built yet stay visible and
// disabled.
//
// What the dialogs need of the frame comes through IRahmenDienste and the few hooks of
// ImagingDienste; the document's shown list is borrowed for the window's life.
//
// GUI thread only.

#include <QtCore/QPointer>
#include <QtCore/QtGlobal>

#include <functional>
#include <memory>

class CBasisBildbearbeitung;
class CBild;
class QRect;
class CBildArray;
class CDlgBildEigenschaftDetail;
class IBefehlsAnschluss;
class IRahmenDienste;
class QWidget;

/// What the editing dialogs need of the main window besides the frame services.
struct ImagingDienste
{
    /// Shows `vorschau` modeless in the main window's picture window with `pParent` as its
    /// parent ("Vorschau", 3161). `vorschau` lives as long as the dialog that shows it. Empty
    /// while the picture window is not attached: the button stays disabled.
    std::function<void(CBild& vorschau, QWidget* pParent)> bildfensterZeigen;
    /// True while the picture window is open.
    std::function<bool()> bildfensterOffen;
    /// Panes 144 and 146 again after a copy joined the shown list (empty: nothing).
    std::function<void()> panesAktualisieren;
    /// The picture a one-picture document dialog acts on (the frame's current picture), or
    /// null; filled from the frame when left empty.
    std::function<CBild*()> aktuellesBild;
    /// The number of marked pictures of the shown list (the compose dialog's "marked" choice);
    /// filled from the frame when left empty.
    std::function<qsizetype()> anzahlMarkiert;
};

class CImagingBefehle
{
public:
    /// Borrows the document's shown list (it must outlive this object).
    CImagingBefehle(CBildArray& liste, ImagingDienste dienste);
    ~CImagingBefehle();
    CImagingBefehle(const CImagingBefehle&) = delete;
    CImagingBefehle& operator=(const CImagingBefehle&) = delete;

    /// Attaches the commands of this library to the window's command table.
    void Anschliessen(IBefehlsAnschluss& befehle);

    CBildArray& Liste() const { return m_liste; }
    const ImagingDienste& Dienste() const { return m_dienste; }

    /// The current picture changed (the text view's aktuellesBild): the detail window of 32844
    /// follows it while it exists.
    void AktuellesBild(CBild* pBild);
    /// The detail window of 32844 while it exists, else null.
    CDlgBildEigenschaftDetail* DetailFenster() const;

    /// The section dialog behind every editing dialog's 1128: the whole picture (the pixels the
    /// editing dialog `pParent` loaded) with `ausschnitt`; false when cancelled.
    static bool AusschnittWaehlen(CBild& bild, QRect& ausschnitt, QWidget* pParent);

private:
    /// Hands `dlg` the picture and the section dialog, and runs it.
    static void Ausfuehren(CBasisBildbearbeitung& dlg, CBild& bild);
    void DetailZeigen(QWidget* pParent);

    CBildArray& m_liste;
    ImagingDienste m_dienste;
    QPointer<CDlgBildEigenschaftDetail> m_pDetail;
};

/// Attaches the imaging library: the commands of its dialogs. The caller keeps the result for
/// the window's life; `rahmen` and `liste` must outlive it. Hooks left empty in `dienste` are
/// filled from `rahmen` where it offers them (the count panes).
std::unique_ptr<CImagingBefehle> AttachImaging(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, CBildArray& liste, ImagingDienste dienste = {});
