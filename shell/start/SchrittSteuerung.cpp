/*
 * Plays a list of tab-separated steps against the live main window, driven by a 50 ms timer. The
 * constructor reads the whole list, Starte starts clock and timer, and tick hands the current step
 * to schritt, which answers done, wait or error. A waiting step keeps its index and is tried again
 * on the next tick, so nothing here blocks the event loop. Commands and button clicks are queued,
 * which lets tick return before a dialog's own loop begins.
 */
#include "shell/start/SchrittSteuerung.h"

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MainFrame.h"
#include "shell/start/KorvinaxApp.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds, counted from the end of the previous step (or from Starte), not from the first try
// of the waiting one.
constexpr int kWarteMs = 30000;

/// Presses and releases one key at `pZiel`, with `strText` as what it types.
void drueckeTaste(QWidget* pZiel, int nTaste, Qt::KeyboardModifiers modifiers, const QString& strText)
{
    // sendEvent delivers before it returns, so both events can live on the stack.
    QKeyEvent druck(QEvent::KeyPress, nTaste, modifiers, strText);
    QApplication::sendEvent(pZiel, &druck);
    QKeyEvent los(QEvent::KeyRelease, nTaste, modifiers, strText);
    QApplication::sendEvent(pZiel, &los);
}

} // namespace

std::unique_ptr<SchrittSteuerung> SchrittSteuerung::AusUmgebung(std::function<CMainFrame*()> rahmen)
{
    const QString strDatei = qEnvironmentVariable(kVariable);
    // An unset variable gives an empty string, so a normal start leaves here before the file
    // system is asked.
    if (strDatei.isEmpty() || !QFile::exists(strDatei))
        return nullptr;
    return std::make_unique<SchrittSteuerung>(strDatei, std::move(rahmen));
}

SchrittSteuerung::SchrittSteuerung(const QString& strDatei, std::function<CMainFrame*()> rahmen)
    : m_strDatei(strDatei)
    , m_rahmen(std::move(rahmen))
{
    QFile datei(strDatei);
    if (datei.open(QIODevice::ReadOnly)) {
        for (const QByteArray& zeile : datei.readAll().split('\n')) {
            // Trimming removes a CR, but also tabs at the end: "text", tab, "ctl_1000", tab
            // becomes two fields, and schritt reads the third as empty.
            const QString strZeile = QString::fromUtf8(zeile).trimmed();
            if (!strZeile.isEmpty() && !strZeile.startsWith(u'#'))
                m_schritte.append(strZeile.split(u'\t'));
        }
    }
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &SchrittSteuerung::tick);
}

void SchrittSteuerung::Starte()
{
    m_seitSchritt.start();
    m_timer.start();
}

void SchrittSteuerung::protokoll(const QString& strZeile) const
{
    // Opened and closed for each line, so a waiting caller can read a step's line as soon as it is
    // logged.
    QFile log(m_strDatei + u".log"_s);
    if (log.open(QIODevice::Append))
        log.write(strZeile.toUtf8() + '\n');
}

void SchrittSteuerung::tick()
{
    // The timer also fires inside the pump of a long operation and inside a dialog's loop: a
    // step never runs into the middle of an operation.
    if (LongOperationPump::isBusy() || m_nSchritt >= m_schritte.size())
        return;
    // The reference stays valid during the step because only the constructor changes the list.
    const QStringList& felder = m_schritte[m_nSchritt];
    QString strFehler;
    Ergebnis ergebnis = schritt(felder, strFehler);
    // Only a step that still waits can time out; one that succeeds late counts as done.
    if (ergebnis == Ergebnis::Warten && m_seitSchritt.elapsed() > kWarteMs) {
        ergebnis = Ergebnis::Fehler;
        strFehler = u"Zeit abgelaufen"_s;
    }
    if (ergebnis == Ergebnis::Warten)
        return;
    if (ergebnis == Ergebnis::Fehler) {
        // The first failure ends the run: the timer stops and the remaining steps are not tried.
        protokoll(u"fehler %1: %2"_s.arg(felder.join(u' '), strFehler));
        m_timer.stop();
        return;
    }
    protokoll(felder.join(u' '));
    m_seitSchritt.restart();
    // With three steps the index reaches 3 after the last one and "ende" is logged. A queued click
    // or command is logged as done before it has run.
    if (++m_nSchritt == m_schritte.size()) {
        protokoll(u"ende"_s);
        m_timer.stop();
    }
}

QWidget* SchrittSteuerung::widget(const QString& strName) const
{
    // The dialog comes first because it may use the same object name as the main window. Its own
    // name is compared separately, as findChild looks only at descendants.
    if (QWidget* pModal = QApplication::activeModalWidget()) {
        if (pModal->objectName() == strName)
            return pModal;
        if (auto* pKind = pModal->findChild<QWidget*>(strName))
            return pKind;
    }
    CMainFrame* pRahmen = m_rahmen();
    return pRahmen ? pRahmen->findChild<QWidget*>(strName) : nullptr;
}

SchrittSteuerung::Ergebnis SchrittSteuerung::schritt(const QStringList& felder, QString& strFehler)
{
    // There is always a first field, since the constructor drops blank lines.
    const QString& strArt = felder.first();
    // A missing field reads as an empty string, and as 0 where a number is wanted: "lage" with
    // only 10 and 20 asks for width 0 and height 0.
    const auto feld = [&felder](qsizetype i) { return i < felder.size() ? felder[i] : QString(); };
    CMainFrame* pRahmen = m_rahmen();
    if (!pRahmen)
        return Ergebnis::Warten;

    if (strArt == u"befehl") {
        QAction* pAktion = pRahmen->Aktion(feld(1).toInt());
        if (!pAktion) {
            strFehler = u"kein Befehl"_s;
            return Ergebnis::Fehler;
        }
        // Must come before isEnabled, so that the state is asked after the update. A disabled
        // command waits, while an unknown one fails at once.
        pRahmen->AktualisiereMenue();
        if (!pAktion->isEnabled())
            return Ergebnis::Warten;
        // Queued: the command's dialog runs its own loop, in which the next steps run.
        QTimer::singleShot(0, pAktion, &QAction::trigger);
        return Ergebnis::Erledigt;
    }
    if (strArt == u"dialog") {
        QWidget* pModal = QApplication::activeModalWidget();
        // No dialog, or one with another name, means waiting: a queued command may not have opened
        // it yet.
        return pModal && pModal->objectName() == feld(1) ? Ergebnis::Erledigt : Ergebnis::Warten;
    }
    if (strArt == u"lage") {
        // Leaves the maximised or full-screen state first, so that the geometry applies to a
        // normal window. The numbers exclude the window frame, as do those bericht writes.
        pRahmen->showNormal();
        pRahmen->setGeometry(feld(1).toInt(), feld(2).toInt(), feld(3).toInt(), feld(4).toInt());
        return Ergebnis::Erledigt;
    }
    if (strArt == u"bild")
        return pRahmen->grab().save(feld(1), "PNG") ? Ergebnis::Erledigt : Ergebnis::Fehler;
    if (strArt == u"bericht") {
        // QSaveFile puts the report in place only on commit, so a caller never reads half of it.
        QSaveFile datei(feld(1));
        if (!datei.open(QIODevice::WriteOnly))
            return Ergebnis::Fehler;
        datei.write(bericht(*pRahmen).toUtf8());
        return datei.commit() ? Ergebnis::Erledigt : Ergebnis::Fehler;
    }

    // The remaining steps act on the widget named in field 1 and wait until it exists and is
    // enabled.
    QWidget* pWidget = widget(feld(1));
    if (!pWidget || !pWidget->isEnabled())
        return Ergebnis::Warten;
    if (strArt == u"knopf") {
        auto* pKnopf = qobject_cast<QAbstractButton*>(pWidget);
        if (!pKnopf) {
            strFehler = u"kein Knopf"_s;
            return Ergebnis::Fehler;
        }
        // Queued as the command: a button that ends a dialog returns from its loop.
        QTimer::singleShot(0, pKnopf, &QAbstractButton::click);
        return Ergebnis::Erledigt;
    }
    if (strArt == u"taste") {
        // Only the first key combination counts: "Ctrl+S" gives the key S with the Control
        // modifier. It is sent without text, so a plain "A" types no letter into a field.
        const QKeySequence folge = QKeySequence::fromString(feld(2));
        if (folge.isEmpty()) {
            strFehler = u"keine Taste"_s;
            return Ergebnis::Fehler;
        }
        drueckeTaste(pWidget, folge[0].key(), folge[0].keyboardModifiers(), QString());
        return Ergebnis::Erledigt;
    }
    if (strArt == u"text") {
        pWidget->setFocus(Qt::OtherFocusReason);
        // A combo box with a history would complete what is typed from its list: its text is
        // set as a whole, as picking a folder in a chooser does.
        if (auto* pCombo = qobject_cast<QComboBox*>(pWidget); pCombo && pCombo->isEditable()) {
            pCombo->setEditText(feld(2));
            return Ergebnis::Erledigt;
        }
        if (auto* pLine = qobject_cast<QLineEdit*>(pWidget))
            pLine->selectAll();
        else if (auto* pText = qobject_cast<QTextEdit*>(pWidget))
            pText->selectAll();
        else if (auto* pPlain = qobject_cast<QPlainTextEdit*>(pWidget))
            pPlain->selectAll();
        // Letters and digits carry the key code of their upper-case form, which matches Qt's codes
        // for Latin letters: "a" is sent as 65 with the text "a". Other characters get key 0 and
        // act through their text alone. An empty field sends nothing and leaves the old text
        // selected.
        for (const QChar c : feld(2))
            drueckeTaste(pWidget, c.isLetterOrNumber() ? QChar(c.toUpper()).unicode() : 0, Qt::NoModifier, c);
        return Ergebnis::Erledigt;
    }
    strFehler = u"unbekannter Schritt"_s;
    return Ergebnis::Fehler;
}

QString SchrittSteuerung::bericht(CMainFrame& rahmen)
{
    const QRect lage = rahmen.geometry();
    QString strText = u"titel=%1\nlage=%2 %3 %4 %5\n"_s.arg(rahmen.windowTitle())
                          .arg(lage.x())
                          .arg(lage.y())
                          .arg(lage.width())
                          .arg(lage.height());
    // Without an application object or document both lines are left out; with a closed database
    // the name is empty.
    if (CKorvinaxApp* pApp = CKorvinaxApp::Instance(); pApp && pApp->Dokument()) {
        const CKuvo* pKuvo = pApp->Dokument()->GetKuvo();
        strText += u"datenbank=%1\n"_s.arg(pKuvo->IsOpen() ? pKuvo->GetName() : QString());
        strText += u"bilder=%1\n"_s.arg(pApp->Dokument()->GetBilder().GetSize());
    }
    QString strBeschreibung;
    // The field may be a multi-line or a single-line editor; if neither is found the value stays
    // empty.
    if (auto* pFeld = rahmen.findChild<QPlainTextEdit*>(u"ctl_1000"_s))
        strBeschreibung = pFeld->toPlainText();
    else if (auto* pZeile = rahmen.findChild<QLineEdit*>(u"ctl_1000"_s))
        strBeschreibung = pZeile->text();
    strText += u"beschreibung=%1\n"_s.arg(strBeschreibung);
    return strText;
}
