/*
 * Fetches the new program file, checks it and puts it in the place of the main program's file.
 * Start takes the names from the received block and turns away those outside the allowed places;
 * DownloadAndReplace then runs Download, whose result comes back queued to downloadEnde. On
 * success ersetze checks the file, waits for the old process to end, swaps the files and starts
 * the new program. If the old process stays or the swap fails, behalten leaves the download for
 * OnBtnVerschieben to save or OnCancel to delete. m_bBusy spans this chain and decides what the
 * cancel button does.
 */
#include "helpers/holvenar/PageDownload.h"

#include "helpers/holvenar/DownloadPruefung.h"
#include "helpers/holvenar/HolvenarDlg.h"
#include "helpers/holvenar/HolvenarTexte.h"
#include "helpers/holvenar/StatusLine.h"
#include "helpers/holvenar/Versionstest.h"
#include "platform/files/ProgrammErsetzen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

bool istBlosserName(const QString& strName)
{
    // The name is appended to a folder, so a separator or ".." could lead out of it, and a NUL
    // would cut the path short in a system call. "a.bin" passes, "../a.bin" does not.
    return !strName.isEmpty() && strName != u"." && strName != u".." && !strName.contains(u'/')
        && !strName.contains(QChar(0));
}

} // namespace

CPageDownload::CPageDownload(QWidget* pParent)
    : QWidget(pParent)
    , m_pDlg(qobject_cast<CHolvenarDlg*>(pParent))
    , m_pNetz(new QNetworkAccessManager(this))
    , m_block(1 << 20, Qt::Uninitialized)
{
    setObjectName(u"dlg_131"_s);
    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(u"ctl_1002"_s);
    m_pFortschritt->setTextVisible(false);
    m_pFortschritt->setRange(0, 100);
    m_pProzent = new QLabel(this);
    m_pProzent->setObjectName(u"ctl_1003"_s);
    m_pHinweis = new QLabel(this);
    m_pHinweis->setObjectName(u"ctl_1004"_s);
    m_pHinweis->setWordWrap(true);
    QFont schrift = m_pHinweis->font();
    schrift.setPixelSize(15);
    schrift.setBold(true);
    m_pHinweis->setFont(schrift);
    m_pHinweis->setStyleSheet(u"color: rgb(200, 0, 0); background: transparent;"_s);
    m_pGroesse = new QLabel(this);
    m_pGroesse->setObjectName(u"ctl_1007"_s);
    m_pDatei1012 = new QLineEdit(this);
    m_pDatei1012->setObjectName(u"ctl_1012"_s);
    m_pDatei1012->setReadOnly(true);
    m_pVerschieben = new QPushButton(u"Neue Software verschieben ..."_s, this);
    m_pVerschieben->setObjectName(u"ctl_1014"_s);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // press this one.
    m_pVerschieben->setAutoDefault(false);
    m_pVerschieben->hide();
    m_pSpeed = new QLabel(this);
    m_pSpeed->setObjectName(u"ctl_1015"_s);
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(u"ctl_2"_s);
    m_pCancel->setAutoDefault(false);

    auto* pZahlen = new QHBoxLayout;
    pZahlen->addWidget(m_pGroesse);
    pZahlen->addStretch(1);
    pZahlen->addWidget(m_pSpeed);
    pZahlen->addStretch(1);
    pZahlen->addWidget(m_pProzent);
    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addWidget(m_pVerschieben);
    pKnoepfe->addStretch(1);
    pKnoepfe->addWidget(m_pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pDatei1012);
    pLayout->addWidget(m_pFortschritt);
    pLayout->addLayout(pZahlen);
    pLayout->addWidget(m_pHinweis, 1);
    pLayout->addLayout(pKnoepfe);

    connect(m_pCancel, &QPushButton::clicked, this, &CPageDownload::OnCancel);
    connect(m_pVerschieben, &QPushButton::clicked, this, &CPageDownload::OnBtnVerschieben);
    UpdateCancelText();
}

CPageDownload::~CPageDownload()
{
    // A transfer still running would otherwise leave its partial file behind.
    Abbrechen();
}

void CPageDownload::UpdateCancelText()
{
    m_pCancel->setText(
        HolvenarTexte::load(m_bBusy ? HolvenarTexte::TXT_ABBRECHEN : HolvenarTexte::TXT_FENSTER_SCHLIESSEN));
}

void CPageDownload::Start()
{
    // 1.
    show();
    m_bBusy = false;
    UpdateCancelText();
    m_pGroesse->clear();
    m_pProzent->clear();
    m_pSpeed->clear();
    // 2.
    m_pDlg = qobject_cast<CHolvenarDlg*>(parentWidget());
    // Without a CHolvenarDlg as parent the page is shown with empty displays, but nothing is
    // loaded.
    if (!m_pDlg)
        return;
    // 3.
    const HolvenarKomm::CommDataFelder& block = m_pDlg->Komm().Block();
    m_csQuellDatei = block.szLoadModule;
    // Joined without a separator, because the folder has to end with "/" already: "/a/" and "b"
    // give "/a/b". The test under 5. compares it in that form.
    m_csZielDatei = block.szTempPath + block.szLoadModule;
    m_csModulFileName = block.szZielPathFile;
    m_csCmdLine = block.szCmdLine;
    // 4.
    if (block.bDebug != 0)
        m_pDlg->Hinweis(u"m_csQuellDatei=%1\r\nm_csZielDatei=%2\r\nm_csModulFileName=%3\r\n"_s.arg(
            m_csQuellDatei, m_csZielDatei, m_csModulFileName));
    // 5. Only a bare name, loaded into this program's own folder, and only the peer's own program
    // as the target: a block naming anything else would fetch or replace a file nobody meant.
    const QString strEigenerOrdner = QFileInfo(m_pDlg->Komm().ModulPfad()).absolutePath() + u'/';
    // An empty target is accepted: the file is then only downloaded, and downloadEnde offers to
    // save it. Otherwise the path must equal, as text, the program path of the recorded peer.
    const bool bZielOk = m_csModulFileName.isEmpty()
        || (QDir::isAbsolutePath(m_csModulFileName)
            && m_csModulFileName == m_pDlg->ProgrammVon(m_pDlg->Komm().m_dwParentProcessId));
    if (!istBlosserName(m_csQuellDatei) || block.szTempPath != strEigenerOrdner || !bZielOk) {
        m_pDlg->StatusLine()->SetText(HolvenarTexte::TXT_DOWNLOAD_NICHT_MOEGLICH);
        return;
    }
    // 6.
    DownloadAndReplace();
}

void CPageDownload::DownloadAndReplace()
{
    // 1.
    m_bCancel = false;
    // Stays set until ende(), also while ersetze waits for the old process, so the button means
    // cancel all that time.
    m_bBusy = true;
    UpdateCancelText();
    m_pDlg->StatusLine()->SetText(HolvenarTexte::TXT_LADE_HERUNTER);
    m_pDatei1012->setText(m_csZielDatei);
    // 2. Summed as it arrives when the content list gives a hash to compare.
    const bool bSummieren = m_pDlg->Versionstest()
        && DownloadPruefung::SucheHash(m_pDlg->Versionstest()->Inhalt(), m_pDlg->Komm().Block().szTestModule);
    Download(
        m_csQuellDatei, m_csZielDatei, [this](int r) { downloadEnde(r); }, bSummieren);
}

void CPageDownload::downloadEnde(int r)
{
    switch (r) {
    case FERTIG:
        // 3.
        m_pDlg->StatusLine()->SetText(HolvenarTexte::TXT_HERUNTERGELADEN);
        // With no file to replace, the user gets the button that saves the download elsewhere.
        if (m_csModulFileName.isEmpty()) {
            m_pVerschieben->show();
            ende(-1);
            return;
        }
        // Still busy at this point: ersetze reaches ende() on its failure paths, and on success
        // the dialog closes.
        ersetze();
        return;
    case KEINE_VERBINDUNG:
        ende(HolvenarTexte::TXT_KEINE_VERBINDUNG);
        return;
    case ABGEBROCHEN:
        ende(HolvenarTexte::TXT_ABGEBROCHEN);
        return;
    case NICHT_GESPEICHERT:
        ende(HolvenarTexte::TXT_NICHT_GESPEICHERT);
        return;
    // UNGUELTIG from Download ends up here: a length that is missing, not positive or above
    // kMaxDownload, or more bytes arriving than were announced.
    default:
        ende(HolvenarTexte::TXT_KEIN_GUELTIGES_PROGRAMM);
        return;
    }
}

void CPageDownload::ende(int nStatus)
{
    // With -1 the text the caller has just set stays in the status line.
    if (nStatus > 0)
        m_pDlg->StatusLine()->SetText(nStatus);
    m_bBusy = false;
    UpdateCancelText();
}

void CPageDownload::ersetze()
{
    // Checked before the main program is asked to close.
    const HolvenarKomm::CommDataFelder& block = m_pDlg->Komm().Block();
    // The content list as the version test read it: its entry gives the version and the hash.
    const QString strInhalt = m_pDlg->Versionstest()->Inhalt();
    const std::optional<QString> version = Versionstest::SucheEintrag(strInhalt, block.szTestModule);
    // Without an entry in the content list there is no version to compare with, so the file counts
    // as having the wrong one and is deleted.
    const DownloadPruefung::Befund befund = version
        ? DownloadPruefung::Pruefe(m_csZielDatei, *version, block.szTestVersion,
            DownloadPruefung::SucheHash(strInhalt, block.szTestModule), u"/proc/self/exe"_s, m_dateiSumme)
        : DownloadPruefung::Befund::FalscheVersion;
    if (befund != DownloadPruefung::Befund::Gut) {
        QFile::remove(m_csZielDatei);
        ende(HolvenarTexte::TXT_KEIN_GUELTIGES_PROGRAMM);
        return;
    }
    // The old process has to be gone before its file is swapped. The rest runs later from the
    // event loop.
    m_pDlg->Komm().WaitParentEnd([this](bool bBeendet) {
        if (!bBeendet) {
            // The old program refused to close: replacing it now would start a second one.
            m_bAltLaeuft = true;
            behalten();
            return;
        }
        QString strFehler;
        const std::optional<ProgrammErsetzen::Ersetzung> ersetzung
            = ProgrammErsetzen::Ersetze(m_csZielDatei, m_csModulFileName, &strFehler);
        // The old process has ended here and m_bAltLaeuft is not set, so OnCancel can start the
        // old program again.
        if (!ersetzung) {
            behalten();
            return;
        }
        QFile::remove(m_csZielDatei);
        // The callback closes the dialog whether or not the new program's server was found; false
        // comes back only when the process could not be started.
        if (!m_pDlg->Komm().CreateNewProcess(m_csCmdLine, [this](bool) { m_pDlg->Schliessen(); })) {
            // The new program does not start: the old one comes back and runs again.
            ProgrammErsetzen::SetzeZurueck(*ersetzung);
            m_pDlg->Komm().CreateNewProcess(m_csCmdLine);
            ende(HolvenarTexte::TXT_UMKOPIEREN_NICHT_MOEGLICH);
            return;
        }
        // Comes after the start has succeeded, because until then SetzeZurueck may need the same
        // ersetzung to undo the swap.
        ProgrammErsetzen::Behalte(*ersetzung);
    });
}

void CPageDownload::behalten()
{
    m_pDlg->StatusLine()->SetText(HolvenarTexte::TXT_UMKOPIEREN_NICHT_MOEGLICH);
    m_pVerschieben->show();
    m_pVerschieben->setEnabled(true);
    // Makes OnCancel delete the file and bring the old program back, unless OnBtnVerschieben has
    // moved it before.
    m_bDownloadKept = true;
    m_pHinweis->setText(HolvenarTexte::load(HolvenarTexte::TXT_HINWEIS_VERSCHIEBEN));
    ende(-1);
}

void CPageDownload::anzeigen(bool bJetzt)
{
    // At most ten times a second, and once at the end.
    if (!bJetzt && m_anzeige.isValid() && m_anzeige.elapsed() < 100)
        return;
    m_anzeige.start();
    // Counted in thousandths, to match the range set once the length is known: 1,500,000 of
    // 4,000,000 bytes give 375. An unknown length gives 0 instead of a division by zero.
    m_pFortschritt->setValue(int(m_nGroesse > 0 ? m_nGelesen * 1000 / m_nGroesse : 0));
    m_pSpeed->setText(DownloadPruefung::Geschwindigkeit(m_nGelesen, m_start.elapsed()));
    m_pProzent->setText(DownloadPruefung::Prozent(m_nGelesen, m_nGroesse));
}

void CPageDownload::Download(
    const QString& strQuelle, const QString& strZiel, std::function<void(int)> fertig, bool bSummieren)
{
    // One transfer at a time: an earlier one is dropped together with its partial file, and its
    // callback hears nothing.
    Abbrechen();
    m_fertig = std::move(fertig);
    m_nGroesse = 0;
    m_nGelesen = 0;
    m_bSummieren = bSummieren;
    m_summe.Neu();
    m_dateiSumme.reset();
    m_anzeige.invalidate();
    // Results are queued, so the caller gets them from the event loop even when the address is
    // refused at once, and not from inside a signal of the reply. The callback is taken out before
    // it runs, so it is used once and may itself start another download.
    auto ergebnis = [this](int r) {
        QMetaObject::invokeMethod(
            this,
            [this, r] {
                if (auto f = std::exchange(m_fertig, nullptr))
                    f(r);
            },
            Qt::QueuedConnection);
    };
    const QUrl url
        = Versionstest::Adresse(m_pDlg ? m_pDlg->ServerAdresse() : QString(), u"software/"_s + strQuelle);
    if (!Versionstest::IstErlaubt(url)) {
        ergebnis(KEINE_VERBINDUNG);
        return;
    }
    auto* pDatei = new QFile(strZiel, this);
    // Unbuffered, so a full disk shows at the write that hits it and ends the transfer there.
    if (!pDatei->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        delete pDatei;
        ergebnis(NICHT_GESPEICHERT);
        return;
    }
    m_pDatei = pDatei;
    QNetworkRequest anfrage(url);
    anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Under this policy Qt holds each redirect until redirectAllowed is emitted, which leaves the
    // decision to the handler below.
    anfrage.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // After 30 seconds without any bytes Qt aborts the reply, which then arrives in the finished
    // handler as an error.
    anfrage.setTransferTimeout(30000);
    QNetworkReply* pReply = m_pNetz->get(anfrage);
    m_pReply = pReply;
    m_start.start();

    // Ends the transfer with `r`: the file closed, the displays back to 0, a partial file deleted.
    auto schluss = [this, pReply, ergebnis](int r) {
        // Disconnected before the abort, since abort() emits finished and would lead back in here.
        // The reply is freed later because this runs inside one of its signals.
        disconnect(pReply, nullptr, this, nullptr);
        if (pReply->isRunning())
            pReply->abort();
        pReply->deleteLater();
        m_pReply = nullptr;
        // Only a complete file gets a sum; after any other end m_dateiSumme stays empty from the
        // reset above.
        if (r == FERTIG && m_bSummieren)
            m_dateiSumme = m_summe.Ergebnis();
        anzeigen(true);
        if (m_pDatei) {
            m_pDatei->close();
            if (r != FERTIG)
                m_pDatei->remove();
            m_pDatei->deleteLater();
            m_pDatei = nullptr;
        }
        m_pProzent->setText(u"0 %"_s);
        m_pFortschritt->setValue(0);
        ergebnis(r);
    };
    connect(pReply, &QNetworkReply::redirected, this, [pReply, url, schluss](const QUrl& ziel) {
        // The new address has to pass the same test as the first, and a transfer begun over https
        // may not go on over http. From http to https this second condition holds.
        const bool bOk = Versionstest::IstErlaubt(ziel)
            && !(url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0
                && ziel.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0);
        if (bOk)
            emit pReply->redirectAllowed();
        else
            schluss(KEINE_VERBINDUNG);
    });
    connect(pReply, &QNetworkReply::metaDataChanged, this, [this, pReply, schluss] {
        const int nStatus = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A status that is not there yet reads as 0, so the handler waits for the next headers.
        if (nStatus == 0 || (nStatus >= 300 && nStatus < 400))
            return; // a redirect follows
        if (nStatus != 200) {
            schluss(KEINE_VERBINDUNG);
            return;
        }
        const QVariant laenge = pReply->header(QNetworkRequest::ContentLengthHeader);
        // The length is required: progress is measured by it, and the finished handler tells a
        // complete file by it. kMaxDownload bounds what is written to the disk.
        if (!laenge.isValid() || laenge.toLongLong() <= 0 || laenge.toLongLong() > kMaxDownload) {
            schluss(UNGUELTIG);
            return;
        }
        m_nGroesse = laenge.toLongLong();
        m_pGroesse->setText(DownloadPruefung::Dateigroesse(m_nGroesse));
        m_pFortschritt->setRange(0, 1000);
    });
    // Writes the bytes that arrived since the last call to the file and adds them to the sum;
    // 0, or the Ergebnis that ends the transfer.
    auto schreibe = [this](const char* pDaten, qint64 n) -> int {
        // Data is taken only once the length is known and only up to it: with 1000 bytes announced
        // and 900 read, a piece of 150 would make 1050 and ends the transfer before it is written.
        if (m_nGroesse <= 0 || m_nGelesen + n > m_nGroesse)
            return UNGUELTIG;
        if (m_pDatei->write(pDaten, n) != n)
            return NICHT_GESPEICHERT;
        // Summed after the write has succeeded, so the sum covers the bytes handed to the file.
        if (m_bSummieren)
            m_summe.Dazu(pDaten, n);
        m_nGelesen += n;
        return 0;
    };
    // Moves what the reply holds into the file through one reused block: the pieces stay small and
    // their memory is used again (a buffer of the file's size would have every page of it faulted
    // in afresh, which costs more than the copy).
    auto nimm = [this, pReply, schreibe]() -> int {
        // Drains the reply completely. The finished handler calls this too, for bytes still
        // waiting when the reply ends.
        while (pReply->bytesAvailable() > 0) {
            const qint64 n = pReply->read(m_block.data(), m_block.size());
            if (n <= 0)
                break;
            // Zero means go on, so the Ergebnis values for failures have to be non-zero.
            if (const int r = schreibe(m_block.constData(), n))
                return r;
        }
        return 0;
    };
    connect(pReply, &QNetworkReply::readyRead, this, [this, schluss, nimm] {
        if (const int r = nimm()) {
            schluss(r);
            return;
        }
        anzeigen(false);
        // Looked at after the bytes are stored; an error from nimm has already ended the transfer
        // by then.
        if (m_bCancel)
            schluss(ABGEBROCHEN);
    });
    connect(pReply, &QNetworkReply::finished, this, [this, pReply, schluss, nimm] {
        // The error is tested before the last bytes are taken, so a broken transfer is not
        // completed from what is left in the reply.
        if (pReply->error() != QNetworkReply::NoError) {
            schluss(KEINE_VERBINDUNG);
            return;
        }
        const int r = nimm();
        if (r == NICHT_GESPEICHERT) {
            schluss(r);
            return;
        }
        // The file must have exactly the announced length: 950 of 1000 bytes count as a lost
        // connection. At this point surplus bytes are reported the same way.
        if (r != 0 || m_nGroesse <= 0 || m_nGelesen != m_nGroesse) {
            schluss(KEINE_VERBINDUNG);
            return;
        }
        if (!m_pDatei->flush()) {
            schluss(NICHT_GESPEICHERT);
            return;
        }
        schluss(FERTIG);
    });
}

void CPageDownload::Abbrechen()
{
    // Cleared first, so that a result already queued finds no callback. The reply is disconnected
    // before abort(), whose finished signal would otherwise run the handlers of Download.
    m_fertig = nullptr;
    if (QNetworkReply* pReply = m_pReply.data()) {
        m_pReply = nullptr;
        disconnect(pReply, nullptr, this, nullptr);
        pReply->abort();
        pReply->deleteLater();
    }
    if (m_pDatei) {
        m_pDatei->close();
        m_pDatei->remove();
        delete m_pDatei;
        m_pDatei = nullptr;
    }
}

void CPageDownload::OnCancel()
{
    auto* pDlg = qobject_cast<CHolvenarDlg*>(parentWidget());
    if (!pDlg)
        return;
    if (m_bBusy) {
        // Asked once; "Ja" stops the transfer, and the page stays open.
        if (m_bCancel || !pDlg->Frage(HolvenarTexte::load(HolvenarTexte::TXT_FRAGE_ABBRECHEN)))
            return;
        // Set before the signal is raised, because the readyRead handler reads it to end with
        // ABGEBROCHEN.
        m_bCancel = true;
        if (m_pReply) {
            m_fertig = [this](int r) { downloadEnde(r); };
            emit m_pReply->readyRead(); // ends at once, also while the server sends nothing
        }
        return;
    }
    // True while a download that could not be installed lies in the helper's folder and has not
    // been saved elsewhere.
    if (m_bDownloadKept) {
        QFile::remove(m_csZielDatei);
        // The old program comes back, unless it still runs.
        if (!m_bAltLaeuft && !pDlg->Komm().ParentLaeuft())
            pDlg->Komm().CreateNewProcess(m_csCmdLine);
    }
    pDlg->Schliessen();
}

void CPageDownload::OnBtnVerschieben()
{
    auto* pDlg = qobject_cast<CHolvenarDlg*>(parentWidget());
    if (!pDlg)
        return;
    const QString strZiel = pDlg->SpeichernUnter(QFileInfo(m_csZielDatei).fileName());
    // The download stays kept, so the button can be pressed again.
    if (strZiel.isEmpty())
        return;
    // QFile::copy does not overwrite, so an existing target goes first. If the chosen path is the
    // download itself it is spared; the copy then fails and the message below appears.
    if (QFileInfo(strZiel).absoluteFilePath() != QFileInfo(m_csZielDatei).absoluteFilePath()
        && QFile::exists(strZiel))
        QFile::remove(strZiel);
    // The saved program keeps its executable bits.
    const bool bOk = QFile::copy(m_csZielDatei, strZiel)
        && QFile::setPermissions(strZiel,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The download and its flag stay as they are, so another place can be tried.
    if (!bOk) {
        pDlg->Hinweis(HolvenarTexte::load(HolvenarTexte::TXT_FEHLER_VERSCHIEBEN));
        return;
    }
    // Deleted only after the copy succeeded. With the flag cleared, OnCancel just closes the
    // dialog and does not start the old program again.
    QFile::remove(m_csZielDatei);
    m_bDownloadKept = false;
    m_pVerschieben->setEnabled(false);
}
