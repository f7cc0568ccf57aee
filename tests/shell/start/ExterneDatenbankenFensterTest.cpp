// The outside databases through the whole program, offscreen: on a fresh configuration the
// three commands are on; the search finds a database on a "USB disk" and "Datenbank anzeigen"
// shows its pictures read-only; a command file's Import_Path links the databases below it at
// start-up, under its group, without writing the profile.

#include "admin/DlgExterneDatenbankenSuchen.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/start/StartAnschluss.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

class ExterneDatenbankenFensterTest : public apptest::AppFixture
{
};

// The start's hand-over as the program has it for the link step, recorded as the fixture's.
class VerknuepfenderAnschluss : public apptest::RecordingAnschluss
{
public:
    void VerknuepfeExterneDatenbanken(
        const QString& strOrdner, const QString& strGruppe, bool bReadOnly) override
    {
        RecordingAnschluss::VerknuepfeExterneDatenbanken(strOrdner, strGruppe, bReadOnly);
        StartAnschluss().VerknuepfeExterneDatenbanken(strOrdner, strGruppe, bReadOnly);
    }
};

TEST_F(ExterneDatenbankenFensterTest, FoundDatabaseIsShownReadOnlyOnAFreshConfiguration)
{
    const QString strReise = datenbank(u"media/usb/Reise"_s, u"Reise"_s, 3);
    ASSERT_TRUE(starten());
    for (const int nID :
        { Res::ID_EXTERNE_DB_SUCHEN, Res::ID_EXTERNE_DB_IMPORTIEREN, Res::ID_EXTERNE_DB_VERKNUEPFEN }) {
        SCOPED_TRACE(nID);
        QAction* pAktion = aktion(nID);
        ASSERT_NE(pAktion, nullptr);
        EXPECT_TRUE(pAktion->isEnabled());
    }
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgExterneDatenbankenSuchen>("Suche", [&](CDlgExterneDatenbankenSuchen& d) {
            d.VerzeichnisFeld()->setText(m_tmp.file(u"media"_s));
            d.Suchen();
            ASSERT_EQ(d.Liste()->topLevelItemCount(), 1);
            EXPECT_TRUE(d.IsReadOnly());
            DialogSchritte::Druecken(d.Knopf(1181));
        });
        aktion(Res::ID_EXTERNE_DB_SUCHEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_TRUE(pDoc->GetKuvo()->IsReadOnly());
    EXPECT_EQ(pDoc->GetKuvo()->GetName(), u"Reise"_s);
    EXPECT_EQ(pDoc->GetBilder().GetSize(), 3);
    EXPECT_TRUE(pFrame->windowTitle().contains(u"Reise"_s)) << qPrintable(pFrame->windowTitle());
    EXPECT_EQ(iniWert(u"ExtDbSuch"_s, u"Verzeichnis"_s), m_tmp.file(u"media"_s));
    Q_UNUSED(strReise);
    beenden();
}

TEST_F(ExterneDatenbankenFensterTest, CommandFileLinksTheFolderTreeAtStartUp)
{
    datenbank(u"media/dvd/2005/Rom"_s, u"Rom"_s, 1);
    datenbank(u"media/dvd/Paris"_s, u"Paris"_s, 1);
    const QString strCmd = m_tmp.write(u"verknuepfen.cmd"_s,
        "[CMD]\r\nImport_Path=" + m_tmp.file(u"media/dvd"_s).toUtf8()
            + "\r\nImport_Gruppe=Reise\r\nImport_ReadOnly=1\r\n");
    VerknuepfenderAnschluss verknuepfen;
    CKorvinaxApp::Umgebung u = umgebung({ u"-Cmd="_s + strCmd });
    u.anschluss = &verknuepfen;
    m_pApp = std::make_unique<CKorvinaxApp>(std::move(u));
    ASSERT_TRUE(m_pApp->InitInstance());
    QApplication::processEvents();
    EXPECT_EQ(verknuepfen.log.filter(u"Verknuepfen"_s).size(), 1);
    QStringList namen;
    for (int n = 1; n <= CKuvoIni::GetTempAnzahl(); ++n) {
        DB_EINTRAG e;
        CKuvoIni::GetTempDB_Eintrag(e, n);
        namen.append(e.m_strKnoten + e.m_strDB);
        EXPECT_EQ(e.m_strReadOnly, u"1"_s);
        EXPECT_TRUE(e.m_bLink);
    }
    namen.sort();
    EXPECT_EQ(namen, (QStringList { u"Reise/2005/Rom"_s, u"Reise/Paris"_s }));
    // Nothing of the link dialog went into the profile.
    EXPECT_FALSE(ini().contains("ExtDbVerk"));
    beenden();
}

} // namespace
