/*
 * Carries messages, progress and abort requests between the program's loops and its user. A
 * message is first turned into a plain BoxAnfrage and then shown by an exchangeable function, so
 * the choice of buttons stays apart from the display. The abort polls combine serve, which lets
 * pending events in, with look or a direct peek at the key queue, and they raise one shared flag
 * that stays up until ResetAbbruch. FortschrittStart and FortschrittPos call serve too, so they
 * can also raise that flag.
 */
#include "shell/services/KorvinaxRueckmeldung.h"

#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/services/StatusAnzeige.h"
#include "ui/dialogs/DlgAnzeige.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QHash>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <cstring>
#include <utility>

CKorvinaxRueckmeldung::CKorvinaxRueckmeldung()
    : m_boxSeam(&CKorvinaxRueckmeldung::ZeigeQMessageBox)
    , m_fehlerListeSeam([](const QStringList& zeilen, const QString& titel, QWidget* owner) {
        CDlgAnzeige dlg(owner);
        // The dialog gets a pointer, not a copy, so the caller's list has to outlive dlg, which
        // ends with this lambda.
        dlg.m_pFehlerListe = &zeilen;
        dlg.m_bOhneReparieren = true;
        dlg.m_strTitel = titel;
        dlg.DoModal();
    })
{
}

CKorvinaxRueckmeldung::~CKorvinaxRueckmeldung() = default;

// ---- message boxes ------------------------------------------------------------------------

CKorvinaxRueckmeldung::BoxAnfrage CKorvinaxRueckmeldung::MakeBoxAnfrage(
    int art, const QString& text, QWidget* owner)
{
    BoxAnfrage anfrage;
    anfrage.owner = owner;
    anfrage.caption = StringTable::load(Res::IDS_PROGRAMMNAME);
    anfrage.text = text;
    const bool neinVorgabe = art & ART_VORGABE_NEIN;
    // ART_VORGABE_NEIN is a flag on top of the kind, so it is masked out here: ART_JA_NEIN with
    // the flag still reaches its case, and only neinVorgabe changes the default to IDNO.
    switch (art & ~ART_VORGABE_NEIN) {
    case ART_FEHLER:
        anfrage.symbol = Symbol::Fehler;
        anfrage.buttons = { IDOK };
        break;
    case ART_AUSRUFEZEICHEN:
        anfrage.symbol = Symbol::Ausrufezeichen;
        anfrage.buttons = { IDOK };
        break;
    case ART_INFORMATION:
        anfrage.symbol = Symbol::Information;
        anfrage.buttons = { IDOK };
        break;
    case ART_JA_NEIN:
        anfrage.symbol = Symbol::Frage;
        anfrage.buttons = { IDYES, IDNO };
        anfrage.defaultButton = neinVorgabe ? IDNO : IDYES;
        // A yes/no question has no cancel: closing it is the cautious answer.
        anfrage.escapeResult = IDNO;
        break;
    case ART_JA_NEIN_ABBRECHEN:
        anfrage.symbol = Symbol::Frage;
        anfrage.buttons = { IDYES, IDNO, IDCANCEL };
        anfrage.defaultButton = neinVorgabe ? IDNO : IDYES;
        anfrage.escapeResult = IDCANCEL;
        break;
    default:
        break; // kind 3 and unknown kinds: no box
    }
    return anfrage;
}

int CKorvinaxRueckmeldung::ZeigeQMessageBox(const BoxAnfrage& anfrage)
{
    QMessageBox box(anfrage.owner);
    box.setWindowTitle(anfrage.caption);
    box.setText(anfrage.text);
    switch (anfrage.symbol) {
    case Symbol::Fehler:
        box.setIcon(QMessageBox::Critical);
        break;
    case Symbol::Ausrufezeichen:
        box.setIcon(QMessageBox::Warning);
        break;
    case Symbol::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Symbol::Frage:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // Buttons added with a text and a role have no standard code that exec could return, so the
    // clicked button is mapped back to its id by pointer.
    QHash<const QAbstractButton*, int> results;
    for (const int id : anfrage.buttons) {
        QPushButton* button = nullptr;
        switch (id) {
        case IDYES:
            button = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
            break;
        case IDNO:
            button = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
            break;
        case IDCANCEL:
            button = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
            break;
        default:
            button = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            break;
        }
        results.insert(button, id);
        if (id == anfrage.defaultButton)
            box.setDefaultButton(button);
        // One button can be both: a lone OK matches the preset IDOK in defaultButton and
        // escapeResult, so Enter and Esc both end the box with IDOK.
        if (id == anfrage.escapeResult)
            box.setEscapeButton(button);
    }
    box.exec();
    return results.value(box.clickedButton(), anfrage.escapeResult);
}

QString CKorvinaxRueckmeldung::SystemFehlerText(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

// Asked anew for each box, because the active window changes. The result is null when no window is
// active and the main window is unset or destroyed.
QWidget* CKorvinaxRueckmeldung::owner() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_pHauptfenster.data();
}

int CKorvinaxRueckmeldung::showMessageBox(int art, const QString& text)
{
    // Has to come before MakeBoxAnfrage, which gives this kind an empty button list, so the text
    // would be lost.
    if ((art & ~ART_VORGABE_NEIN) == ART_STATUSZEILE) {
        SetStatusText(text);
        return 0;
    }
    const BoxAnfrage anfrage = MakeBoxAnfrage(art, text, owner());
    if (anfrage.buttons.isEmpty() || !m_boxSeam)
        return 0;
    return m_boxSeam(anfrage);
}

// ---- Esc polls ------------------------------------------------------------------------------

void CKorvinaxRueckmeldung::serve()
{
    // Only while a long operation runs: then the pump's filter keeps user input away and
    // holds back closes. Outside one, serving events here could close the main window
    // and free the document of the caller's loop.
    if (!LongOperationPump::isBusy())
        return;
    LongOperationPump* pumpe = m_pPumpe ? m_pPumpe : LongOperationPump::running();
    if (!pumpe)
        return;
    pumpe->poll();
    // The pump's request is only added to the flag, not copied over it, so an Esc found earlier
    // survives a poll without a new request.
    if (pumpe->abortRequested())
        m_bAbbruch = true;
}

// Examines just the oldest press of the window. With take, whatever key it is gets consumed, not
// only Esc; with no press or no window, key is empty and the flag stays as it is.
void CKorvinaxRueckmeldung::look(QWidget* window, bool take)
{
    const std::optional<int> key = take ? m_keys.take(window) : m_keys.peek(window);
    if (key == Qt::Key_Escape)
        m_bAbbruch = true;
}

bool CKorvinaxRueckmeldung::IsAbbruch()
{
    QWidget* window = m_pHauptfenster.data();
    // A press already waiting is handled without serving events. With Space and then Esc queued,
    // the first call removes Space and returns the flag unchanged, and the second finds Esc and
    // returns true.
    if (window && m_keys.peek(window)) {
        look(window, true);
        return m_bAbbruch;
    }
    serve();
    look(window, true);
    return m_bAbbruch;
}

bool CKorvinaxRueckmeldung::IsAbbruchFenster(QWidget* window)
{
    serve();
    look(window, true);
    return m_bAbbruch;
}

bool CKorvinaxRueckmeldung::IsAbbruchPeek(QWidget* window)
{
    serve();
    look(window, false);
    return m_bAbbruch;
}

bool CKorvinaxRueckmeldung::IsEscOderLeertaste(QWidget* window, bool* esc, bool* space)
{
    serve();
    const std::optional<int> key = m_keys.peek(window);
    if (key == Qt::Key_Escape)
        m_bAbbruch = true;
    else if (key == Qt::Key_Space)
        m_bLeertaste = true;
    // The outputs report the lasting flags, not the key just seen: after an earlier Esc, *esc is
    // still true when the oldest press is Space or none waits.
    if (esc)
        *esc = m_bAbbruch;
    if (space)
        *space = m_bLeertaste;
    return m_bAbbruch || m_bLeertaste;
}

int CKorvinaxRueckmeldung::RemoveKeyMessages(QWidget* window)
{
    // Serving first brings presses that are still pending into the queue, so that clear drops them
    // as well.
    serve();
    m_keys.clear(window ? window : m_pHauptfenster.data());
    return 0;
}

// ---- status bar -----------------------------------------------------------------------------

void CKorvinaxRueckmeldung::SetStatusText(const QString& text)
{
    if (m_pStatus)
        m_pStatus->SetStatusText(text);
}

void CKorvinaxRueckmeldung::ShowFoundCount(qsizetype count)
{
    if (m_pStatus)
        m_pStatus->ShowFoundCount(count);
}

void CKorvinaxRueckmeldung::FortschrittStart(int range, const QString& label)
{
    if (m_pStatus)
        m_pStatus->FortschrittStart(range, label);
    // The bar and its label are on screen as the loop begins, not only at its first report.
    serve();
}

void CKorvinaxRueckmeldung::FortschrittPos(int pos)
{
    if (m_pStatus)
        m_pStatus->FortschrittPos(pos);
    // A loop that reports progress but polls no Esc (the deletions) still has its window
    // painted: each report, paced by its ProgressScope, serves the running pump.
    serve();
}

void CKorvinaxRueckmeldung::FortschrittEnde()
{
    if (m_pStatus)
        m_pStatus->FortschrittEnde();
}

// ---- error list -----------------------------------------------------------------------------

void CKorvinaxRueckmeldung::ZeigeFehlerListe(const QString& titel)
{
    if (m_FehlerListe.isEmpty())
        return;
    // The dialog may run a long time; what it shows is taken out first, so a line added
    // meanwhile belongs to the next run.
    const QStringList zeilen = std::exchange(m_FehlerListe, {});
    // zeilen is a local list, so a seam must not keep the reference after it returns.
    if (m_fehlerListeSeam)
        m_fehlerListeSeam(zeilen, titel, owner());
}
