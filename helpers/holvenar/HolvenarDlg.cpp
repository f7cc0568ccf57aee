/*
 * Hosts the two pages in one window and links them with the user and the communication end. The
 * constructor builds everything with the test page visible; the test itself starts only when
 * CODE_VERSIONSTEST reaches OnUserMessage. Messages, questions and file choices go through
 * m_anschluss, whose empty members fall back to the real system. A close request is handed to the
 * visible page, and the dialog ends only through Schliessen, because reject closes nothing until
 * m_bClosing is set.
 */
#include "helpers/holvenar/HolvenarDlg.h"

#include "core/ini/SettingsKeys.h"
#include "helpers/holvenar/HolvenarAboutDlg.h"
#include "helpers/holvenar/HolvenarTexte.h"
#include "helpers/holvenar/PageDownload.h"
#include "helpers/holvenar/PageVersionstest.h"
#include "helpers/holvenar/StatusLine.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CHolvenarDlg::CHolvenarDlg()
    : CHolvenarDlg(Anschluss())
{
}

CHolvenarDlg::CHolvenarDlg(Anschluss anschluss, QWidget* pParent)
    : QDialog(pParent)
    , m_anschluss(std::move(anschluss))
    , m_komm(m_anschluss.komm)
{
    // Each step fills the address only while it is still empty, so a variable that is set but
    // empty also falls through to the built-in default.
    if (m_anschluss.strServer.isEmpty())
        m_anschluss.strServer = qEnvironmentVariable(kServerVariable);
    if (m_anschluss.strServer.isEmpty())
        m_anschluss.strServer = QString::fromUtf8(SettingsKeys::UPDATE::Server.defaultValue);

    setObjectName(u"dlg_102"_s);
    setWindowTitle(u"Software-Update"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // 1. The about box, from the context menu and F1.
    const QString strInfo = HolvenarTexte::load(HolvenarTexte::TXT_INFO_MENU);
    // Without a menu text m_pInfo stays null, and contextMenuEvent then shows no menu.
    if (!strInfo.isEmpty()) {
        m_pInfo = new QAction(strInfo, this);
        m_pInfo->setObjectName(u"cmd_16"_s);
        m_pInfo->setShortcut(QKeySequence(Qt::Key_F1));
        m_pInfo->setShortcutContext(Qt::WindowShortcut);
        // The shortcut works only while the action belongs to a widget; the context menu exists
        // just while it is open.
        addAction(m_pInfo);
        connect(m_pInfo, &QAction::triggered, this, &CHolvenarDlg::OnAbout);
    }
    // 2.
    const QIcon symbol = QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
    setWindowIcon(symbol);

    m_pStatus = new CStatusLine(this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pStatus);
    pLayout->addStretch(1);

    // 3.
    m_komm.CreateMyWindow(this);
    // 4.
    m_pVersionstest = new CPageVersionstest(this);
    m_pDownload = new CPageDownload(this);
    // Exactly one page must be shown: reject chooses the page to ask by its hidden state.
    m_pDownload->hide();
    m_pVersionstest->show();
    // 5.
    m_pStatus->SetText(HolvenarTexte::TXT_SUCHE);
    // Room for the pages and German texts.
    setMinimumSize(480, 300);
    resize(540, 360);
    // 6.
    PlacePages();
    // 7.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

CHolvenarDlg::~CHolvenarDlg() = default;

void CHolvenarDlg::Hinweis(const QString& strText)
{
    if (m_anschluss.hinweis)
        m_anschluss.hinweis(strText);
    else
        QMessageBox::information(this, windowTitle(), strText);
}

bool CHolvenarDlg::Frage(const QString& strText)
{
    if (m_anschluss.frage)
        return m_anschluss.frage(strText);
    return QMessageBox::question(
               this, windowTitle(), strText, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString CHolvenarDlg::ProgrammVon(qint64 nPid) const
{
    if (m_anschluss.programmVon)
        return m_anschluss.programmVon(nPid);
    // A pid of zero or below gives an empty text, as does a link that cannot be read.
    return nPid > 0 ? QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(nPid)) : QString();
}

QString CHolvenarDlg::SpeichernUnter(const QString& strVorschlag)
{
    if (m_anschluss.speichernUnter)
        return m_anschluss.speichernUnter(strVorschlag);
    // Programs here carry no extension: "Alle Dateien" is chosen.
    QString strFilter = u"Alle Dateien (*)"_s;
    return QFileDialog::getSaveFileName(
        this, QString(), strVorschlag, u"Programmdatei (*.exe);;Alle Dateien (*)"_s, &strFilter);
}

void CHolvenarDlg::OnUserMessage(int nCode, const QString& strText)
{
    switch (nCode) {
    case CODE_SPUR:
        Hinweis(strText);
        return;
    case CODE_VERSIONSTEST:
        m_pVersionstest->Start();
        return;
    default:
        return;
    }
}

void CHolvenarDlg::PlacePages()
{
    // A resize event that comes before all three widgets exist passes without effect.
    if (!m_pStatus || !m_pVersionstest || !m_pDownload)
        return;
    // The window's rectangle in client coordinates, its top below the status line.
    QRect r = frameGeometry().translated(-geometry().topLeft());
    r.setTop(r.top() + m_pStatus->rect().height() + 36);
    r.translate(4, 0);
    m_pVersionstest->setGeometry(r);
    m_pDownload->setGeometry(r);
}

void CHolvenarDlg::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    PlacePages();
}

void CHolvenarDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    PlacePages();
}

void CHolvenarDlg::contextMenuEvent(QContextMenuEvent* pEvent)
{
    if (!m_pInfo)
        return;
    QMenu menu(this);
    menu.addAction(m_pInfo);
    menu.exec(pEvent->globalPos());
}

void CHolvenarDlg::OnAbout()
{
    CHolvenarAboutDlg dlg(this);
    dlg.exec();
}

void CHolvenarDlg::accept()
{
    // Enter closes nothing.
}

void CHolvenarDlg::keyPressEvent(QKeyEvent* pEvent)
{
    // QDialog would press its default button on these keys; accepting the event also keeps it from
    // going on to a parent widget.
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

// Runs in two stages. QDialog sends Esc and the close box here; the first call only asks the
// visible page and leaves the dialog open, and the call from Schliessen really ends it.
void CHolvenarDlg::reject()
{
    if (m_bClosing) {
        QDialog::reject();
        return;
    }
    // isHidden tells a page's own state, while isVisible would also be false whenever the dialog
    // itself is not shown. The call is queued, so OnCancel runs after the key or close event has
    // been handled, not inside it.
    if (!m_pVersionstest->isHidden())
        QMetaObject::invokeMethod(m_pVersionstest, &CPageVersionstest::OnCancel, Qt::QueuedConnection);
    else if (!m_pDownload->isHidden())
        QMetaObject::invokeMethod(m_pDownload, &CPageDownload::OnCancel, Qt::QueuedConnection);
}

void CHolvenarDlg::Schliessen()
{
    m_pVersionstest->Abbrechen();
    m_pDownload->Abbrechen();
    // The flag must be set before reject, which would otherwise queue OnCancel again or do nothing
    // and leave the dialog open. Both pages are stopped first, whichever is visible, and the file
    // name goes out before the dialog ends.
    m_bClosing = true;
    m_komm.SendModuleFileName();
    reject();
}
