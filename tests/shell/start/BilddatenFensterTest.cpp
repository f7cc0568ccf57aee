// The additional-data window "Weitere Bilddaten" through the real main window, offscreen:
// "Bilddaten" from the menu opens it beside the grid with the selected picture of "Archiv", the
// arrow keys in the grid (with Ctrl) move it from picture to picture, and a rating and an order number
// chosen there are stored by the next move after the question, as the sqlite3 shell reads the
// file.

#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "search/DlgTextViewZusatz.h"
#include "search/SucheIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

class BilddatenFensterTest : public apptest::AppFixture
{
protected:
    /// "Archiv" with three pictures carrying additional data, the value lists and the thesaurus
    /// in the keyword folder, all pictures shown, the first one selected.
    void starte()
    {
        const QString strStichworte = m_tmp.mkdir(u"stichworte"_s);
        m_tmp.write(u"stichworte/KeyWort.ini"_s,
            "[BEWERTUNG]\r\n1=gut\r\n2=sehr gut\r\n3=hervorragend\r\n[FOTOGRAF]\r\n1=Anna Berg\r\n");
        m_tmp.write(u"stichworte/Thesaurus.txt"_s, "[Thesaurus]\r\n17=Natur|Tiere|Biber\r\n4=Auto\r\n");
        m_strOrdner = datenbank(u"archiv"_s, u"Archiv"_s, 3, [](int i, CBild& bild) {
            bild.SetText(u"A-%1"_s.arg(i, 4, 10, QChar(u'0')), CBild::TEXT_SIGNATUR);
            bild.SetText(u"B%1"_s.arg(i), CBild::TEXT_BESTELLNUMMER);
            bild.m_nBewertung = 1;
            bild.m_nFotograf = 1;
            bild.SetDatum(COleDateTime(2004, 6, i, 0, 0, 0));
            if (i == 1)
                bild.m_Thesaurus = { 17, 4 };
        });
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n[SharedPath]\nTextTreePath=" + strStichworte.toUtf8()
            + "\n[TVZ]\nSAVEDLG=1\n" + eintrag(apptest::kKey2, u"Archiv"_s, m_strOrdner));
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        for (qint64 nKey = 1; nKey <= 3; ++nKey)
            pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
        ASSERT_NE(m_pFrame->NavigiereBild(0), nullptr);
        m_pFrame->BefehlsDaten()->AktualisiereAlle();
    }
    /// The menu item of command `nID` in the main window's menus.
    QAction* menuepunkt(int nID) const
    {
        QAction* pAktion = m_pFrame->Aktion(nID);
        for (QMenu* m : m_pFrame->menuBar()->findChildren<QMenu*>())
            if (m->actions().contains(pAktion))
                return pAktion;
        return nullptr;
    }
    QDialog* fenster() const
    {
        for (QDialog* d : m_pFrame->findChildren<QDialog*>(u"dlg_303"_s))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    template<class W = QLineEdit> W* feld(int nID) const
    {
        QDialog* d = fenster();
        return d ? d->findChild<W*>(u"ctl_%1"_s.arg(nID)) : nullptr;
    }
    void pfeil(Qt::Key key) const
    {
        m_pFrame->BildView()->setFocus();
        // The grid moves its selection with Ctrl and the arrow keys (the plain arrows scroll).
        QTest::keyClick(m_pFrame->BildView(), key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    /// One column of the additional data as the sqlite3 shell reads the file, by key.
    QStringList zusatz(const QString& strSpalte) const
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { m_strOrdner + u"/Korvinax.db"_s,
                u"SELECT ifnull(%1, '') FROM [TEXTZUSATZ] ORDER BY ID"_s.arg(strSpalte) });
        EXPECT_TRUE(p.waitForFinished(10000));
        QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }

    QString m_strOrdner;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(BilddatenFensterTest, TheWindowFollowsTheGridAndStoresWhatWasChosen)
{
    starte();
    QAction* pBilddaten = menuepunkt(Res::ID_BILDDATEN);
    ASSERT_NE(pBilddaten, nullptr);
    ASSERT_TRUE(pBilddaten->isEnabled());
    EXPECT_FALSE(pBilddaten->isChecked());
    pBilddaten->trigger();
    QApplication::processEvents();
    QDialog* pFenster = fenster();
    ASSERT_NE(pFenster, nullptr);
    EXPECT_EQ(pFenster->windowTitle(), u"Weitere Bilddaten"_s);
    EXPECT_EQ(pFenster->parentWidget(), m_pFrame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFenster));
    EXPECT_EQ(feld(2693)->text(), u"A-0001"_s);
    EXPECT_EQ(feld(2700)->text(), u"01.06.2004"_s);
    EXPECT_EQ(feld<QComboBox>(2709)->currentText(), u"gut"_s);
    EXPECT_EQ(feld<QPlainTextEdit>(2701)->toPlainText(), u"Auto\nNatur | Tiere | Biber\n"_s);
    SaveScreenshot(*pFenster, u"bilddaten"_s);

    // The arrow keys in the grid move the window along.
    pfeil(Qt::Key_Right);
    EXPECT_EQ(feld(2693)->text(), u"A-0002"_s);
    pfeil(Qt::Key_Right);
    EXPECT_EQ(feld(2693)->text(), u"A-0003"_s);
    pfeil(Qt::Key_Left);
    EXPECT_EQ(feld(2693)->text(), u"A-0002"_s);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // A rating and an order number for picture 2; the next move asks and stores them.
    auto* pBewertung = feld<QComboBox>(2709);
    pBewertung->setCurrentIndex(pBewertung->findText(u"hervorragend"_s));
    feld(2694)->setText(u"B2-neu"_s);
    pfeil(Qt::Key_Right);
    EXPECT_EQ(boxen, QStringList { StringTable::load(Res::IDS_DATEN_GEAENDERT) });
    EXPECT_EQ(feld(2693)->text(), u"A-0003"_s);
    EXPECT_EQ(zusatz(u"Bewertung"_s), (QStringList { u"1"_s, u"3"_s, u"1"_s }));
    EXPECT_EQ(zusatz(u"Bestellnummer"_s), (QStringList { u"B1"_s, u"B2-neu"_s, u"B3"_s }));
    EXPECT_EQ(zusatz(u"Signatur"_s), (QStringList { u"A-0001"_s, u"A-0002"_s, u"A-0003"_s }));

    // Going back shows what was stored; the menu item carries the window's check mark.
    pfeil(Qt::Key_Left);
    EXPECT_EQ(feld<QComboBox>(2709)->currentText(), u"hervorragend"_s);
    m_pFrame->BefehlsDaten()->AktualisiereAlle();
    EXPECT_TRUE(pBilddaten->isChecked());

    // Esc closes the window; the grid goes on without it.
    QTest::keyClick(pFenster, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(fenster(), nullptr);
    pfeil(Qt::Key_Right);
    EXPECT_EQ(boxen.size(), 1);
    beenden();
}
