#include "helpers/wendrasil/WendrasilDlg.h"

#include "helpers/wendrasil/WendrasilTexte.h"

#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>

using namespace Qt::StringLiterals;

CWendrasilDlg::CWendrasilDlg(const QString& strCmdLine, CUpdateJob::Anzeige anzeige, QWidget* pParent)
    : QDialog(pParent)
    , m_strCmdLine(strCmdLine)
    , m_anzeige(std::move(anzeige))
{
    setObjectName(u"dlg_129"_s);
    setWindowTitle(u"Programm Aktualisierung"_s);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_pAktion = new QLabel(this);
    m_pAktion->setObjectName(u"ctl_1000"_s);
    m_pVon = new QLabel(this);
    m_pVon->setObjectName(u"ctl_1003"_s);
    m_pNach = new QLabel(this);
    m_pNach->setObjectName(u"ctl_1004"_s);
    for (QLabel* p : { m_pVon, m_pNach }) {
        p->setStyleSheet(u"color: rgb(0, 0, 128); background: transparent;"_s);
        p->setTextInteractionFlags(Qt::TextSelectableByMouse);
        p->setMinimumWidth(380);
    }
    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(u"ctl_1005"_s);
    m_pFortschritt->setTextVisible(false);
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    m_pProzent = new QLabel(this);
    m_pProzent->setObjectName(u"ctl_1006"_s);
    m_pProzent->setMinimumWidth(QFontMetrics(m_pProzent->font()).horizontalAdvance(u"100%"_s) + 4);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(m_pAktion, 0, 0, 1, 3);
    pLayout->addWidget(new QLabel(u"von"_s, this), 1, 0);
    pLayout->addWidget(m_pVon, 1, 1, 1, 2);
    pLayout->addWidget(new QLabel(u"nach"_s, this), 2, 0);
    pLayout->addWidget(m_pNach, 2, 1, 1, 2);
    pLayout->addWidget(m_pFortschritt, 3, 0, 1, 2);
    pLayout->addWidget(m_pProzent, 3, 2);
    pLayout->setColumnStretch(1, 1);

    // What the job shows comes to this thread; a message waits there for its OK.
    m_anzeige.aktion = [this](const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { m_pAktion->setText(text); }, Qt::QueuedConnection);
    };
    m_anzeige.pfade = [this](const QString& von, const QString& nach) {
        QMetaObject::invokeMethod(
            this,
            [this, von, nach] {
                m_pVon->setText(von);
                m_pNach->setText(nach);
            },
            Qt::QueuedConnection);
    };
    m_anzeige.fortschritt = [this](int nPos, int nMax, const QString& prozent) {
        QMetaObject::invokeMethod(
            this,
            [this, nPos, nMax, prozent] {
                m_pFortschritt->setRange(0, qMax(1, nMax));
                m_pFortschritt->setValue(nPos);
                m_pProzent->setText(prozent);
            },
            Qt::QueuedConnection);
    };
    auto fehler = m_anzeige.fehler;
    m_anzeige.fehler = [this, fehler](const QString& text) {
        QMetaObject::invokeMethod(
            this,
            [this, fehler, text] {
                if (fehler)
                    fehler(text);
                else
                    QMessageBox::critical(
                        this, WendrasilTexte::load(WendrasilTexte::TXT_FEHLER), text, QMessageBox::Ok);
            },
            Qt::BlockingQueuedConnection);
    };
    m_anzeige.verstecken = [this] { QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection); };
}

CWendrasilDlg::~CWendrasilDlg()
{
    if (m_pJob) {
        m_pJob->wait();
        delete m_pJob;
    }
}

void CWendrasilDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (m_pJob)
        return;
    // The job starts once the dialog is visible.
    m_pJob = QThread::create([this] {
        CUpdateJob job(m_anzeige);
        job.Run(m_strCmdLine);
    });
    connect(m_pJob, &QThread::finished, this, &CWendrasilDlg::OnJobEnd);
    m_pJob->start();
}

void CWendrasilDlg::OnJobEnd()
{
    m_bEnde = true;
    QDialog::reject();
}

void CWendrasilDlg::accept() { }

void CWendrasilDlg::reject()
{
    // Only the job's end closes the dialog.
    if (m_bEnde)
        QDialog::reject();
}

void CWendrasilDlg::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter
        || pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
