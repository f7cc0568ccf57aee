// The database test through the whole program, offscreen: "Test der Datenbank" follows the
// open database's write state, passes a clean database, and deletes the entries whose files are
// gone. The modal dialogs are answered by a step list; the sqlite3 shell reads what was written.

#include "admin/AdminIds.h"
#include "admin/DlgDatenbankTest.h"
#include "admin/DlgTestDatenbankAnzeige.h"
#include "admin/DlgTestDatenbankAnzeige2.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

class DatenbankTestFensterTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with four pictures whose store files exist, current; `bReadOnly` marks it so.
    void urlaub(bool bReadOnly)
    {
        m_strOrdner = iniMitDatenbank(u"home/Bilder/Urlaub"_s, u"Urlaub"_s, 4) + u'/';
        if (bReadOnly) {
            QByteArray text = ini();
            text.replace("ReadOnly=0", "ReadOnly=1");
            schreibeIni(text);
        }
        for (int nKey = 1; nKey <= 4; ++nKey) {
            QImage bild(120, 90, QImage::Format_RGB32);
            bild.fill(QColor::fromHsv(nKey * 60, 200, 200));
            m_tmp.write(u"home/Bilder/Urlaub/"_s + CKuvo::GetRelativeBildPath(nKey, u"jpg"_s),
                EncodeImage(bild, "jpeg", 90));
        }
    }
    /// Stores a thumbnail row for each picture through the open database.
    void thumbnails(CKuvo& kuvo)
    {
        for (int nKey = 1; nKey <= 4; ++nKey) {
            CBild bild;
            bild.m_nKey = nKey;
            QImage klein(16, 12, QImage::Format_RGB32);
            klein.fill(Qt::darkCyan);
            ASSERT_TRUE(kuvo.WriteThumbnail(bild, klein));
        }
    }
    QString sqlite3(const QString& sql) const
    {
        QProcess p;
        p.start(u"sqlite3"_s, { m_strOrdner + u"Korvinax.db"_s, sql });
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    /// Opens the test, runs "Testen" with only the first three checks' choice left as opened
    /// (no repair), then closes it.
    static void testenUndSchliessen(DialogSchritte& schritte)
    {
        schritte.Bei<CDlgDatenbankTest>("Test der Datenbank", [](CDlgDatenbankTest& d) {
            EXPECT_TRUE(d.Reparieren()->isEnabled());
            d.Reparieren()->setChecked(false);
            QTimer::singleShot(0, &d, [&d] {
                d.Testen()->click();
                d.reject();
            });
        });
    }

    /// The enable state the action gets when its menu opens.
    static bool imMenueAktiv(QAction* pAktion)
    {
        for (QObject* pObjekt : pAktion->associatedObjects()) {
            if (auto* pMenu = qobject_cast<QMenu*>(pObjekt))
                emit pMenu->aboutToShow();
        }
        return pAktion->isEnabled();
    }

    QString m_strOrdner;
};

TEST_F(DatenbankTestFensterTest, TheCommandIsOffOnAReadOnlyDatabase)
{
    urlaub(true);
    ASSERT_TRUE(starten());
    ASSERT_TRUE(m_pApp->Dokument()->GetKuvo()->IsReadOnly());
    QAction* pTest = m_pApp->Hauptfenster()->Aktion(Res::ID_DATENBANK_TESTEN);
    ASSERT_NE(pTest, nullptr);
    EXPECT_FALSE(imMenueAktiv(pTest));
    beenden();
}

TEST_F(DatenbankTestFensterTest, ACleanDatabasePassesAndEntriesWithoutFilesAreDeleted)
{
    urlaub(false);
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    thumbnails(*pDoc->GetKuvo());
    QAction* pTest = pFrame->Aktion(Res::ID_DATENBANK_TESTEN);
    ASSERT_NE(pTest, nullptr);
    ASSERT_TRUE(imMenueAktiv(pTest));

    {
        DialogSchritte schritte;
        testenUndSchliessen(schritte);
        boxen.clear();
        pTest->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        EXPECT_EQ(boxen, QStringList { StringTable::load(Res::IDS_TEST_KEINE_FEHLER) });
    }

    // Two files vanish; the pictures are shown in the grid before the test.
    QFile::remove(m_strOrdner + CKuvo::GetRelativeBildPath(2, u"jpg"_s));
    QFile::remove(m_strOrdner + CKuvo::GetRelativeBildPath(3, u"jpg"_s));
    ASSERT_TRUE(pDoc->GetKuvo()->ReadAll(pDoc->GetBilder(), 0));
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 4);
    {
        DialogSchritte schritte;
        QStringList zeilen;
        testenUndSchliessen(schritte);
        schritte.Bei<CDlgTestDatenbankAnzeige>("270: Ja, alle löschen", [&](CDlgTestDatenbankAnzeige& d) {
            for (int i = 0; i < d.Liste()->topLevelItemCount(); ++i)
                zeilen.append(d.Liste()->topLevelItem(i)->text(0));
            DialogSchritte::Druecken(d.JaKnopf());
        });
        boxen.clear();
        pTest->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        EXPECT_EQ(zeilen.size(), 2);
        EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u'|'));
    }
    for (const char* tabelle : { "TEXT", "THUMBNAIL", "TEXTZUSATZ" })
        EXPECT_EQ(
            sqlite3(u"SELECT count(*) FROM [%1] WHERE ID IN (2, 3)"_s.arg(QLatin1String(tabelle))), u"0"_s)
            << tabelle;
    EXPECT_EQ(sqlite3(u"SELECT count(*) FROM [TEXT]"_s), u"2"_s);
    EXPECT_EQ(pDoc->GetBilder().GetSize(), 0);
    beenden();
}

/// Counts what the display area paints: each new picture painted is one drawing, with the
/// colour in its middle.
class Zeichnungen : public QObject
{
public:
    void beobachte(QLabel* pLabel)
    {
        m_pLabel = pLabel;
        pLabel->installEventFilter(this);
    }
    bool eventFilter(QObject* pObjekt, QEvent* pEreignis) override
    {
        if (pObjekt == m_pLabel && pEreignis->type() == QEvent::Paint) {
            const QPixmap bild = m_pLabel->pixmap();
            if (!bild.isNull() && bild.cacheKey() != m_nLetzter) {
                m_nLetzter = bild.cacheKey();
                farben.append(bild.toImage().pixelColor(bild.width() / 2, bild.height() / 2));
            }
        }
        return false;
    }
    QList<QColor> farben;

private:
    QLabel* m_pLabel = nullptr;
    qint64 m_nLetzter = 0;
};

// "Mit Bildanzeige" draws each picture that reads, and the unreadable one is listed with a German
// reason before the decoder's words; a run that a list ends says there which checks it left out.
TEST_F(DatenbankTestFensterTest, TheDisplayDrawsEachReadablePictureAndAStoppedRunNamesWhatDidNotRun)
{
    urlaub(false);
    // Picture 3 is cut off.
    const QString strKaputt = m_strOrdner + CKuvo::GetRelativeBildPath(3, u"jpg"_s);
    {
        QFile datei(strKaputt);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(datei.resize(datei.size() / 2));
    }
    ASSERT_TRUE(starten());
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    thumbnails(*pDoc->GetKuvo());
    QAction* pTest = m_pApp->Hauptfenster()->Aktion(Res::ID_DATENBANK_TESTEN);
    ASSERT_NE(pTest, nullptr);

    Zeichnungen zeichnungen;
    bool bWaisen = false;
    const auto testen = [&](DialogSchritte& schritte, bool bAnzeige) {
        schritte.Bei<CDlgDatenbankTest>("Test der Datenbank", [&, bAnzeige](CDlgDatenbankTest& d) {
            d.Reparieren()->setChecked(false);
            bWaisen = d.Waisen()->isChecked() && d.Waisen()->isEnabled();
            EXPECT_TRUE(d.Dateien()->isChecked());
            EXPECT_TRUE(d.Lesbarkeit()->isChecked());
            d.Bildanzeige()->setChecked(bAnzeige);
            zeichnungen.beobachte(d.findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_TEST_ANZEIGE)));
            QTimer::singleShot(0, &d, [&d] {
                d.Testen()->click();
                d.reject();
            });
        });
    };

    {
        DialogSchritte schritte;
        QStringList zeilen;
        QStringList fehler;
        testen(schritte, true);
        schritte.Bei<CDlgTestDatenbankAnzeige2>("399", [&](CDlgTestDatenbankAnzeige2& d) {
            for (int i = 0; i < d.Liste()->topLevelItemCount(); ++i) {
                zeilen.append(d.Liste()->topLevelItem(i)->text(0));
                fehler.append(d.Liste()->topLevelItem(i)->text(1));
            }
            SaveScreenshot(d, u"datenbank-test-lesefehler"_s);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL)));
        });
        pTest->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        EXPECT_EQ(zeilen, QStringList { strKaputt });
        ASSERT_EQ(fehler.size(), 1);
        EXPECT_TRUE(
            fehler.at(0).startsWith(u"Bilddaten beschädigt oder unvollständig (Meldung von libjpeg: "_s))
            << qPrintable(fehler.at(0));
        // Pictures 1, 2 and 4, each once, in the order of the database.
        ASSERT_EQ(zeichnungen.farben.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QColor soll = QColor::fromHsv(QList<int> { 1, 2, 4 }.at(i) * 60, 200, 200);
            const QColor ist = zeichnungen.farben.at(i);
            EXPECT_LT(std::abs(ist.red() - soll.red()) + std::abs(ist.green() - soll.green())
                    + std::abs(ist.blue() - soll.blue()),
                40)
                << i << ": " << qPrintable(ist.name()) << " for " << qPrintable(soll.name());
        }
    }

    // Picture 2 vanishes: the list of missing files ends the run and names what did not run.
    QFile::remove(m_strOrdner + CKuvo::GetRelativeBildPath(2, u"jpg"_s));
    {
        DialogSchritte schritte;
        QString text;
        testen(schritte, true);
        schritte.Bei<CDlgTestDatenbankAnzeige>("270", [&](CDlgTestDatenbankAnzeige& d) {
            text = d.findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_TEST_ERGEBNIS_TEXT))->text();
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL)));
        });
        zeichnungen.farben.clear();
        pTest->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        QStringList namen;
        if (bWaisen)
            namen.append(u"– "_s + StringTable::load(Res::IDS_TEST_NAME_WAISEN));
        namen.append(u"– "_s + StringTable::load(Res::IDS_TEST_NAME_LESBARKEIT));
        EXPECT_EQ(text,
            StringTable::load(Res::IDS_TEST_DATEIEN_FEHLEN) + u"\n\n"_s
                + StringTable::format(Res::IDS_TEST_NICHT_AUSGEFUEHRT, { namen.join(u'\n') }));
        EXPECT_TRUE(zeichnungen.farben.isEmpty()) << "the readability check did not run";
    }
    beenden();
}

} // namespace
