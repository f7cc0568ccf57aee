// Search and replace and the spelling check through the real main window, offscreen: the menu
// items "Suchen und ersetzen ..." and "Rechtschreibprüfung ..." open their windows beside the
// grid and carry the check mark while they exist; a search selects the found picture in the grid
// and scrolls it into view; "Alle ersetzen" over a thousand pictures of "Archiv" reaches the file
// as the sqlite3 shell reads it; the spelling check selects the picture with the typing error.

#include "core/services/ViewHints.h"
#include "platform/values/StoredText.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

using namespace Qt::StringLiterals;

namespace {

constexpr int kArchivBilder = 1000;

class SuchenErsetzenFensterTest : public apptest::AppFixture
{
protected:
    /// "Archiv" with a thousand pictures from "Hamburg" (the remark too), all shown; picture
    /// 700 describes a "Leuchtturm", picture 900 a "Leuchttrum".
    void starte()
    {
        m_strOrdner = datenbank(u"archiv"_s, u"Archiv"_s, kArchivBilder, [](int i, CBild& bild) {
            bild.SetText(u"Hamburg"_s, CBild::TEXT_HERKUNFT);
            bild.SetText(u"Hamburg"_s, CBild::TEXT_BEMERKUNG);
            if (i == 700)
                bild.SetText(u"Ein Leuchtturm"_s, CBild::TEXT_BESCHREIBUNG);
            if (i == 900)
                bild.SetText(u"Ein Leuchttrum"_s, CBild::TEXT_BESCHREIBUNG);
        });
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n"
            + eintrag(apptest::kKey2, u"Archiv"_s, m_strOrdner));
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        for (qint64 nKey = 1; nKey <= kArchivBilder; ++nKey)
            pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
        m_pFrame->BefehlsDaten()->AktualisiereAlle();
    }
    QDialog* fenster(int nIDD) const
    {
        for (QDialog* d : m_pFrame->findChildren<QDialog*>(u"dlg_%1"_s.arg(nIDD)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    template<class W = QAbstractButton> W* ctl(QDialog* pFenster, int nID) const
    {
        W* p = pFenster->findChild<W*>(u"ctl_%1"_s.arg(nID));
        EXPECT_NE(p, nullptr) << nID;
        return p;
    }
    qsizetype markiert() const
    {
        const CBildArray& bilder = m_pApp->Dokument()->GetBilder();
        qsizetype nErstes = -1;
        int nAnzahl = 0;
        for (qsizetype i = 0; i < bilder.GetSize(); ++i)
            if (bilder[i]->m_nFlags & CBild::FLAG_SELECTED) {
                nErstes = nAnzahl++ == 0 ? i : nErstes;
            }
        return nAnzahl == 1 ? nErstes : -1 - nAnzahl;
    }
    QStringList spalte(const QString& strSpalte) const
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { m_strOrdner + u"/Korvinax.db"_s,
                u"SELECT ifnull(%1, '') FROM [TEXT] ORDER BY ID"_s.arg(strSpalte) });
        EXPECT_TRUE(p.waitForFinished(10000));
        // The texts are stored in the program's codec (Windows-1252 where it fits).
        QStringList zeilen;
        for (const QByteArray& zeile : p.readAllStandardOutput().split('\n'))
            zeilen.append(StoredText::decode(zeile));
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }

    QString m_strOrdner;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(SuchenErsetzenFensterTest, FindingAndReplacingReachTheGridAndTheFile)
{
    starte();
    QAction* pAktion = aktion(Res::ID_SUCHEN_ERSETZEN);
    ASSERT_TRUE(pAktion->isEnabled());
    EXPECT_FALSE(pAktion->isChecked());
    pAktion->trigger();
    QApplication::processEvents();
    QDialog* pFenster = fenster(Res::IDD_SUCHEN_ERSETZEN);
    ASSERT_NE(pFenster, nullptr);
    EXPECT_EQ(pFenster->parentWidget(), m_pFrame);
    EXPECT_TRUE(aktion(Res::ID_SUCHEN_ERSETZEN)->isChecked());

    // The lighthouse is far down the list: found, selected alone and scrolled into view.
    ctl<QLineEdit>(pFenster, Res::IDC_SE_SUCHEN)->setText(u"Leuchtturm"_s);
    ctl(pFenster, Res::IDC_SE_SUCHEN_KNOPF)->click();
    EXPECT_EQ(markiert(), 699);
    EXPECT_TRUE(m_pFrame->BildView()->IsSichtbar(699, true));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u'\n'));

    // Every Herkunft changes; the Bemerkung is off and stays.
    ctl<QLineEdit>(pFenster, Res::IDC_SE_SUCHEN)->setText(u"Hamburg"_s);
    ctl<QLineEdit>(pFenster, Res::IDC_SE_ERSETZEN)->setText(u"Lübeck"_s);
    ctl(pFenster, Res::IDC_SE_ALLE_ERSETZEN)->click();
    EXPECT_EQ(boxen.value(1), StringTable::format(Res::IDS_ANZAHL_MODIFIZIERT, { kArchivBilder }));
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList(kArchivBilder, u"Lübeck"_s));
    EXPECT_EQ(spalte(u"Bemerkung"_s), QStringList(kArchivBilder, u"Hamburg"_s));
    EXPECT_EQ(m_pApp->Dokument()->GetBilder()[0]->GetText(CBild::TEXT_HERKUNFT), u"Lübeck"_s);
    EXPECT_EQ(iniWert(u"SuchenErsetzen"_s, u"Ersetzen"_s), u"Lübeck"_s);

    // "Abbrechen" closes the window and takes the check mark.
    ctl(pFenster, 2)->click();
    QApplication::processEvents();
    EXPECT_EQ(fenster(Res::IDD_SUCHEN_ERSETZEN), nullptr);
    EXPECT_FALSE(aktion(Res::ID_SUCHEN_ERSETZEN)->isChecked());
    beenden();
}

TEST_F(SuchenErsetzenFensterTest, TheSpellingCheckSelectsThePictureWithTheTypingError)
{
    starte();
    QAction* pAktion = aktion(Res::ID_RECHTSCHREIBUNG);
    ASSERT_TRUE(pAktion->isEnabled());
    pAktion->trigger();
    QApplication::processEvents();
    QDialog* pFenster = fenster(Res::IDD_RECHTSCHREIBUNG);
    ASSERT_NE(pFenster, nullptr) << qPrintable(boxen.join(u'\n'));
    EXPECT_TRUE(aktion(Res::ID_RECHTSCHREIBUNG)->isChecked());
    // Only the Beschreibung: "Bild" and "Leuchtturm" are German, "Leuchttrum" is not.
    for (int nID :
        { Res::IDC_FELD_HERKUNFT, Res::IDC_FELD_SUCH1, Res::IDC_FELD_SUCH2, Res::IDC_FELD_BEMERKUNG })
        ctl(pFenster, nID)->setChecked(false);
    ctl(pFenster, Res::IDC_RS_BEGINNEN)->click();
    EXPECT_EQ(
        ctl<QLineEdit>(pFenster, Res::IDC_RS_ERGEBNIS)->text(), StringTable::load(Res::IDS_RS_BESCHREIBUNG));
    EXPECT_EQ(markiert(), 899);
    EXPECT_TRUE(m_pFrame->BildView()->IsSichtbar(899, true));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u'\n'));
    ctl(pFenster, 2)->click();
    QApplication::processEvents();
    EXPECT_FALSE(aktion(Res::ID_RECHTSCHREIBUNG)->isChecked());
    beenden();
}
