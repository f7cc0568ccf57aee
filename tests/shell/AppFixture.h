#pragma once
// Shared by the tests of the whole start: a temporary configuration folder with an INI as
// users have it, databases made through the program's own API, a fake message box and a
// recording hand-over for the parts built elsewhere. The application object is started
// in-process and ended as main ends it.

#include "core/db/Kuvo.h"
#include "core/db/KuvoSQLite.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/frame/MainFrame.h"
#include "shell/start/KorvinaxApp.h"
#include "shell/start/StartAnschluss.h"
#include "shell/views/BildView.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempTree.h"

#include <QtCore/QSize>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace apptest {

/// A database key as the registry makes them.
const char* const kKey2 = "{0A1B2C3D-0000-4000-8000-000000000002}";

/// Notes each hand-over in one log; the update answers `updateErgebnis`.
class RecordingAnschluss : public IStartAnschluss
{
public:
    int Update(const QString& strOrdner) override
    {
        log.append(u"Update "_s + strOrdner);
        return updateErgebnis;
    }
    void VerknuepfeExterneDatenbanken(
        const QString& strOrdner, const QString& strGruppe, bool bReadOnly) override
    {
        log.append(u"Verknuepfen %1 %2 %3"_s.arg(strOrdner, strGruppe).arg(bReadOnly));
    }
    void StarteLogo() override { log.append(u"Logo"_s); }
    bool AktiviereVollbild() override
    {
        log.append(u"Vollbild"_s);
        return false;
    }
    void ZeigeBilddateien(const QStringList& dateien) override
    {
        log.append(u"Bilddateien "_s + QString::number(dateien.size()));
    }
    void ZeigeKurzhilfe() override { log.append(u"Kurzhilfe"_s); }
    // Kept apart from the log: every start builds a main window.
    void ErzeugeKommunikation(QWidget& rahmen) override { kommunikationsRahmen = &rahmen; }

    QStringList log;
    QWidget* kommunikationsRahmen = nullptr;
    int updateErgebnis = 0;
};

class AppFixture : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([](CoreServices& s) { s.settings.progressInterval = 0; });
    }
    void TearDown() override
    {
        m_pApp.reset();
        CoreServicesFixture::TearDown();
    }

    CKorvinaxApp::Umgebung umgebung(const QStringList& arguments = {})
    {
        CKorvinaxApp::Umgebung u;
        u.arguments = arguments;
        u.ini.xdgConfigHome = m_tmp.file(u"config"_s);
        u.ini.home = m_tmp.file(u"home"_s);
        u.ini.programFile = m_tmp.file(u"programm/korvinax"_s);
        u.programDir = m_tmp.file(u"programm"_s) + u'/';
        u.box = [this](const CKorvinaxRueckmeldung::BoxAnfrage& anfrage) {
            boxen.append(anfrage.text);
            return anfrage.defaultButton;
        };
        u.anschluss = &anschluss;
        u.readyEvent = [this](const QString& name) {
            anschluss.log.append(u"Ereignis "_s + name);
            return true;
        };
        return u;
    }

    /// Starts the program with `arguments`; the result of InitInstance. Afterwards the
    /// posted work of the start has run.
    bool starten(const QStringList& arguments = {}, bool bShift = false)
    {
        CKorvinaxApp::Umgebung u = umgebung(arguments);
        u.shift = bShift;
        m_pApp = std::make_unique<CKorvinaxApp>(std::move(u));
        const bool bOk = m_pApp->InitInstance();
        QApplication::processEvents();
        return bOk;
    }

    /// Closes the main window and ends the run as main does.
    void beenden()
    {
        if (m_pApp->Hauptfenster())
            m_pApp->Hauptfenster()->close();
        m_pApp->ExitInstance();
        m_pApp.reset();
    }

    QString iniPfad() const { return m_tmp.file(u"config/Korvinax/Korvinax.ini"_s); }
    void schreibeIni(const QByteArray& text) { m_tmp.write(u"config/Korvinax/Korvinax.ini"_s, text); }
    QByteArray ini() const { return TempTree::read(iniPfad()); }
    QString iniWert(const QString& section, const QString& key) const
    {
        return PrivateProfile(iniPfad()).GetString(section, key);
    }

    /// A database `strName` in `strOrdner` (inside the temporary tree) with `nBilder` pictures,
    /// stored in one transaction: picture i (from 1) is described "Bild i" with the extension
    /// "jpg", then `fuellen` may change it. `bKopien` false makes a database that links to
    /// files elsewhere. Its folder.
    QString datenbank(const QString& strOrdner, const QString& strName, int nBilder,
        const std::function<void(int i, CBild& bild)>& fuellen = {}, bool bKopien = true)
    {
        const QString strPfad = m_tmp.mkdir(strOrdner) + u'/';
        EXPECT_TRUE(CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(strPfad, true), 36, strName, bKopien, QString(), true));
        CKuvoSQLite db;
        EXPECT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(strPfad, true), false, false));
        EXPECT_TRUE(db.BeginTransaction());
        for (int i = 1; i <= nBilder; ++i) {
            CBild bild;
            bild.SetText(u"Bild %1"_s.arg(i), CBild::TEXT_BESCHREIBUNG);
            bild.SetExtention(u"jpg");
            if (fuellen)
                fuellen(i, bild);
            db.AddBild(bild);
        }
        EXPECT_TRUE(db.CommitTransaction());
        return m_tmp.file(strOrdner);
    }

    /// The INI of a user with one registered database, `strName` in `strOrdner` with
    /// `nBilder` pictures, as the current one (registry format 2); `nKurzhilfe` is
    /// [Kurzhilfe] Show, `zusatz` goes after the database's section. The database's folder.
    QString iniMitDatenbank(const QString& strOrdner, const QString& strName, int nBilder, int nKurzhilfe = 0,
        const QByteArray& zusatz = {})
    {
        const QString strPfad = datenbank(strOrdner, strName, nBilder);
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + kKey2 + "\n[Datenbank_Alle]\n" + kKey2
            + "=0\n[Kurzhilfe]\nShow=" + QByteArray::number(nKurzhilfe) + "\n"
            + eintrag(kKey2, strName, strPfad) + zusatz);
        return strPfad;
    }

    /// The INI with the database "Urlaub" in `strPfad` as the only and current one (registry
    /// format 2, no tips of the day).
    void urlaubEintragen(const QString& strPfad)
    {
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + kKey2 + "\n[Datenbank_Alle]\n" + kKey2
            + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(kKey2, u"Urlaub"_s, strPfad + u'/'));
    }

    /// Starts the program with a command file that shows every picture of the current
    /// database: the main window at `groesse`, shown and active.
    CMainFrame* starteFenster(QSize groesse = QSize(1100, 760))
    {
        const QString strZeigen = m_tmp.write(u"zeigen.cmd"_s, "[CMD]\r\nSHOW=1\r\n");
        EXPECT_TRUE(starten({ u"-Cmd="_s + strZeigen }));
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->resize(groesse);
        pFrame->show();
        pFrame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pFrame));
        return pFrame;
    }

    /// Clicks cell `k` of the grid, scrolled into view first.
    void klickeZelle(qsizetype k)
    {
        CBildView* pView = m_pApp->Hauptfenster()->BildView();
        pView->MachSichtbar(k);
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {},
            pView->GetZellRect(k).center() - pView->GetScrollPosition());
        QApplication::processEvents();
    }

    /// The main window's action `nID`, after its enable rules ran.
    QAction* aktion(int nID)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->BefehlsDaten()->AktualisiereAlle();
        return pFrame->Aktion(nID);
    }

    /// Whether the main window's menu titled `strTitel` (without its "&") holds `pAktion`.
    bool imMenu(const QString& strTitel, QAction* pAktion)
    {
        for (QMenu* pMenu : m_pApp->Hauptfenster()->menuBar()->findChildren<QMenu*>())
            if (pMenu->title().remove(u'&') == strTitel && pMenu->actions().contains(pAktion))
                return true;
        return false;
    }

    /// The registry section of one database in format 2.
    static QByteArray eintrag(const char* key, const QString& strName, const QString& strPfad)
    {
        return QByteArray("[") + key + "]\nDB=" + strName.toUtf8() + "\nPath=" + strPfad.toUtf8()
            + "\nReadOnly=0\nNoDup=0\nDAOVersion=36\nSQLite=1\n";
    }

    TempTree m_tmp;
    EnvGuard m_u3 { "U3_APP_DATA_PATH", std::nullopt };
    EnvGuard m_u3Device { "U3_DEVICE_PATH", std::nullopt };
    RecordingAnschluss anschluss;
    QStringList boxen;
    std::unique_ptr<CKorvinaxApp> m_pApp;
};

} // namespace apptest
