// "Bilder suchen nach Bilddaten ..." and "Bilder suchen nach Farben ..." end to end, offscreen:
// the program starts on "Urlaub", a database of 100 pictures whose files are JPEGs (a few tagged
// with an f-number by the exiv2 program) and whose stored thumbnails are painted red, green or
// blue; one picture has lost its stored thumbnail. The user runs both searches from the menu;
// the grid shows what was found and the status bar counts it, and the database file is
// byte for byte what it was (the sqlite3 program's checksum).

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "search/DlgSearchBilddaten.h"
#include "search/DlgSearchNachFarben.h"
#include "search/SucheIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFarbBilder = 100;

/// Thumbnail colours by key: blue ones with their blue share; key 30 has lost its stored
/// thumbnail, its file is blue.
QImage thumbnailVon(int nKey)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(nKey % 2 ? QColor(200, 30, 30) : QColor(40, 170, 40));
    if (nKey == 10)
        bild.fill(QColor(0, 0, 235));
    if (nKey == 20) {
        QPainter p(&bild);
        p.fillRect(0, 0, 24, 30, QColor(0, 0, 235)); // 60 percent
    }
    return bild;
}

class BilddatenFarbenSuchenTest : public apptest::AppFixture
{
protected:
    QString urlaub()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, kFarbBilder, [](int, CBild& bild) {
            bild.SetBildSize(40, 30);
        }) + u'/';
        // The picture files: grey JPEGs, key 30 blue; f-numbers 2.8 (keys 1 to 3), 4 (key 4)
        // and 5.6 (key 5) written by the exiv2 program.
        for (int nKey = 1; nKey <= kFarbBilder; ++nKey) {
            QImage bild(40, 30, QImage::Format_RGB32);
            bild.fill(nKey == 30 ? QColor(0, 0, 235) : QColor(128, 128, 128));
            const QString strDatei = strPfad + CKuvo::GetRelativeBildPath(nKey, u"jpg"_s);
            m_tmp.mkdir(u"Bilder/Urlaub/0000"_s);
            EXPECT_TRUE(bild.save(strDatei, "JPEG", 90));
        }
        const auto tagge = [&](const QString& wert, QList<int> keys) {
            QStringList arguments { u"-M"_s, u"set Exif.Photo.FNumber Rational "_s + wert };
            for (int nKey : keys)
                arguments << strPfad + CKuvo::GetRelativeBildPath(nKey, u"jpg"_s);
            QProcess exiv2;
            exiv2.start(QStandardPaths::findExecutable(u"exiv2"_s), arguments);
            EXPECT_TRUE(exiv2.waitForFinished(60000));
            EXPECT_EQ(exiv2.exitCode(), 0);
        };
        tagge(u"28/10"_s, { 1, 2, 3 });
        tagge(u"4/1"_s, { 4 });
        tagge(u"56/10"_s, { 5 });
        // The stored thumbnails, written as JPEG by the sqlite3 program; key 30 has none.
        QByteArray skript("BEGIN;\n");
        for (int nKey = 1; nKey <= kFarbBilder; ++nKey) {
            if (nKey == 30)
                continue;
            QByteArray jpeg;
            QBuffer puffer(&jpeg);
            puffer.open(QIODevice::WriteOnly);
            EXPECT_TRUE(thumbnailVon(nKey).save(&puffer, "JPEG", 90));
            skript += "INSERT INTO THUMBNAIL (ID, Thumbnail) VALUES (" + QByteArray::number(nKey) + ", x'"
                + jpeg.toHex() + "');\n";
        }
        skript += "COMMIT;\n";
        EXPECT_EQ(sqlite(strPfad, QString(), skript), QByteArray());
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n[Such_Farben]\nColor1=16711680\n"
            + eintrag(apptest::kKey2, u"Urlaub"_s, strPfad));
        return strPfad;
    }

    /// What the sqlite3 program prints for `strBefehl` (or the script `eingabe`) on the
    /// database in `strPfad`.
    static QByteArray sqlite(const QString& strPfad, const QString& strBefehl, const QByteArray& eingabe = {})
    {
        QProcess p;
        QStringList arguments { CKuvo::MakeDatenbankFileName(strPfad, true) };
        if (!strBefehl.isEmpty())
            arguments << strBefehl;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s), arguments);
        p.write(eingabe);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return p.readAllStandardOutput();
    }

    static QWidget* ctl(QWidget& d, int nID) { return d.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }

    QList<qint64> gezeigt() const
    {
        QList<qint64> keys;
        for (const CBild* p : m_pApp->Dokument()->GetBilder())
            keys.append(p->m_nKey);
        return keys;
    }
    QString m_strPfad;
    QByteArray m_pruefsumme;
    /// Key 30 was in the grid, which stores the thumbnails it paints.
    bool m_b30Gezeigt = false;

    QString pane144() const { return m_pApp->Hauptfenster()->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL); }

    void suchen(unsigned nID, const std::function<void(QWidget&)>& eingeben, const char* screenshot)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->AktualisiereMenue();
        QAction* pAktion = pFrame->Aktion(nID);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled()) << nID;
        DialogSchritte schritte;
        schritte.Bei<QDialog>("Suche", [&](QDialog& d) {
            eingeben(d);
            if (screenshot)
                SaveScreenshot(d, QString::fromLatin1(screenshot));
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1)));
        });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        // The search itself wrote nothing (the grid may store the thumbnails it paints).
        EXPECT_EQ(sqlite(m_strPfad, u".sha3sum"_s), m_pruefsumme) << "no row of the database changed";
        if (!m_b30Gezeigt) {
            EXPECT_EQ(sqlite(m_strPfad, u"SELECT count(*) FROM THUMBNAIL WHERE ID = 30;"_s).trimmed(),
                QByteArray("0"))
                << "the thumbnail made for the search is not stored";
        }
        m_b30Gezeigt = m_b30Gezeigt || gezeigt().contains(30);
        // The grid stores the thumbnails it made once they come back from its workers: the next
        // search is compared with the database after that, not with a store still on its way.
        const CThumbnailMaker& dekoder = m_pApp->Hauptfenster()->BildView()->GetDekoder();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QApplication::processEvents();
            return dekoder.pendingCount() == 0 && dekoder.busyCount() == 0;
        }));
        QApplication::processEvents();
        m_pruefsumme = sqlite(m_strPfad, u".sha3sum"_s);
    }
};

TEST_F(BilddatenFarbenSuchenTest, BothSearchesFillTheGridFromTheMenuAndLeaveTheDatabaseAlone)
{
    if (QStandardPaths::findExecutable(u"exiv2"_s).isEmpty()
        || QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
        GTEST_SKIP() << "the exiv2 and sqlite3 programs are needed";
    const QString strPfad = urlaub();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pFrame->resize(1100, 760);
    pFrame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame));
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    m_strPfad = strPfad;
    m_pruefsumme = sqlite(strPfad, u".sha3sum"_s);
    ASSERT_FALSE(m_pruefsumme.isEmpty());

    // Blende bis 4: the three pictures at f/2.8 and the one at f/4, in read order.
    suchen(
        Res::ID_SUCHEN_BILDDATEN,
        [](QWidget& d) {
            ASSERT_NE(qobject_cast<CDlgSearchBilddaten*>(&d), nullptr);
            auto* pBis = static_cast<QLineEdit*>(ctl(d, Res::IDC_BD_BLENDE_BIS));
            pBis->setFocus();
            QTest::keyClicks(pBis, u"4"_s);
        },
        "suche-bilddaten");
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(gezeigt(), (QList<qint64> { 1, 2, 3, 4 }));
    EXPECT_EQ(pane144(), u"4"_s);
    SaveScreenshot(*pFrame, u"suche-bilddaten-ergebnis"_s);

    // Blue (Color1 in the INI): key 10 and key 30 (its thumbnail made from the file for the
    // search only) fully, key 20 at 60 percent.
    suchen(
        Res::ID_SUCHEN_FARBEN,
        [](QWidget& d) {
            auto* pDlg = qobject_cast<CDlgSearchNachFarben*>(&d);
            ASSERT_NE(pDlg, nullptr);
            EXPECT_EQ(pDlg->Farbe(0), 0xFF0000u);
        },
        "suche-farben");
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    const QList<qint64> blau = gezeigt();
    ASSERT_EQ(blau.size(), 3);
    EXPECT_EQ(QSet<qint64>(blau.begin(), blau.begin() + 2), (QSet<qint64> { 10, 30 }));
    EXPECT_EQ(blau[2], 20) << "by share, largest first";
    EXPECT_EQ(pane144(), u"3"_s);
    SaveScreenshot(*pFrame, u"suche-farben-ergebnis"_s);

    // Over the 100 shown pictures (scope 3): exactly the three again, by share.
    ASSERT_TRUE(pDoc->GetKuvo()->ReadAll(pDoc->GetBilder(), 0));
    ASSERT_EQ(pDoc->GetBilder().GetSize(), kFarbBilder);
    pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    QApplication::processEvents();
    m_pruefsumme = sqlite(strPfad, u".sha3sum"_s);
    suchen(
        Res::ID_SUCHEN_FARBEN,
        [](QWidget& d) { static_cast<QRadioButton*>(ctl(d, Res::IDC_SUCH_ANGEZEIGTE))->click(); }, nullptr);
    const QList<qint64> angezeigt = gezeigt();
    ASSERT_EQ(angezeigt.size(), 3);
    EXPECT_EQ(angezeigt[2], 20);
    EXPECT_EQ(pane144(), u"3"_s);

    // Nothing found: an empty grid and the message.
    suchen(
        Res::ID_SUCHEN_BILDDATEN,
        [](QWidget& d) { static_cast<QLineEdit*>(ctl(d, Res::IDC_BD_BLENDE_VON))->setText(u"22"_s); },
        nullptr);
    EXPECT_TRUE(gezeigt().isEmpty());
    EXPECT_EQ(pane144(), u"0"_s);
}

} // namespace
