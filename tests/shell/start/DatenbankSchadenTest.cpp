// Damaged databases through the whole program offscreen, as a user meets them: a thumbnail
// table whose interior page is garbage while the grid is browsed, a picture table with a
// garbage leaf page when the database is shown and then repaired, every road that fills the
// shown list over damaged copies, and the end of a compaction started from the menu. What the user sees is
// counted (every message box, the error-list dialog) and saved as screenshots; the files are compared byte
// for byte.

#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/DlgSearch.h"
#include "search/SucheIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SqliteSchaden.h"
#include "ui/dialogs/DlgAnzeige.h"

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSeite = 160; ///< width of the pictures in the store

class DatenbankSchadenTest : public apptest::AppFixture
{
protected:
    /// The registered current database "Urlaub" in home/`strOrdner` with `nBilder` pictures;
    /// the first `nDateien` have a picture file in the store, picture i in colour farbe(i).
    /// Its folder, with a trailing "/".
    QString urlaub(int nBilder, int nDateien, const QString& strOrdner = u"Urlaub"_s)
    {
        const QString strPfad = datenbank(u"home/"_s + strOrdner, u"Urlaub"_s, nBilder, [](int, CBild& bild) {
            bild.SetBildSize(kSeite, kSeite * 3 / 4);
        }) + u'/';
        for (int i = 1; i <= nDateien; ++i) {
            QImage bild(kSeite, kSeite * 3 / 4, QImage::Format_RGB32);
            bild.fill(farbe(i));
            const QString strDatei = strPfad + CKuvo::GetRelativeBildPath(i, u"jpg"_s);
            EXPECT_TRUE(QDir().mkpath(QFileInfo(strDatei).path()));
            EXPECT_TRUE(bild.save(strDatei, "JPG", 95));
        }
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(apptest::kKey2, u"Urlaub"_s, strPfad));
        return strPfad;
    }
    static QColor farbe(int i) { return QColor::fromHsv((i * 47) % 360, 220, 230); }

    /// Runs `pszSql` on the database file as another program would.
    static void ausfuehren(const QString& strDatei, const char* pszSql)
    {
        sqlite3* pDB = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(pDB, pszSql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDB);
        sqlite3_close(pDB);
    }

    /// Starts the program with the window at a user's size.
    CMainFrame* fenster()
    {
        EXPECT_TRUE(starten());
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        if (pFrame) {
            pFrame->resize(1100, 760);
            pFrame->AktualisiereMenue();
        }
        return pFrame;
    }

    /// True once every picture of the shown list that is wholly in view holds its thumbnail;
    /// the keys of the pictures in view that hold one go into `gezeichnet`.
    static bool sichtbareGezeichnet(CBildView& view, const CBildArray& bilder, QSet<qint64>& gezeichnet)
    {
        for (qsizetype k = 0; k < bilder.GetSize(); ++k) {
            if (!view.IsSichtbar(k, false))
                continue;
            if (bilder[k]->HasThumbnail())
                gezeichnet.insert(bilder[k]->m_nKey);
            else if (view.IsSichtbar(k, true))
                return false;
        }
        return true;
    }
};

TEST_F(DatenbankSchadenTest, BrowsingAGridWhoseThumbnailTableIsDamagedTellsOnceAndDrawsThePictures)
{
    const QString strPfad = urlaub(60, 60);
    const QString strDatei = strPfad + u"Korvinax.db"_s;
    // Stored thumbnails for every picture, so that the table outgrows one page; then garbage
    // over its interior page: no row can be read or written.
    ausfuehren(strDatei, "INSERT INTO [THUMBNAIL] (ID, Thumbnail) SELECT ID, randomblob(1500) FROM [TEXT]");
    sqliteschaden::beschaedigeWurzel(strDatei, "THUMBNAIL");
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray vorher = TempTree::read(strDatei);

    CMainFrame* pFrame = fenster();
    ASSERT_NE(pFrame, nullptr);
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pDoc->LadenUndAnzeigen(false);
    const CBildArray& bilder = pDoc->GetBilder();
    ASSERT_EQ(bilder.GetSize(), 60);
    CBildView* pView = pFrame->BildView();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetModus(), CBildView::MODUS_GITTER);

    // The user scrolls row by row to the end of the grid; each position draws its pictures.
    // (The list keeps only so many thumbnails: those scrolled past may be freed again.)
    QScrollBar* pLeiste = pView->verticalScrollBar();
    // Sixty pictures do not fit into the window: wait until the grid has laid them out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pLeiste->maximum() > 0; }, 10000));
    // A late resize of the window (a loaded machine) can flow the pictures into other rows while
    // the walk is under way, so that rows already passed get pictures not yet seen: then the
    // user scrolls through once more.
    QSet<qint64> gezeichnet;
    for (int nDurchgang = 0; nDurchgang < 3 && gezeichnet.size() < 60; ++nDurchgang) {
        pLeiste->setValue(0);
        QApplication::processEvents();
        for (;;) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return sichtbareGezeichnet(*pView, bilder, gezeichnet); }, 10000))
                << "Position " << pLeiste->value();
            if (pLeiste->value() >= pLeiste->maximum())
                break;
            pLeiste->setValue(pLeiste->value() + qMax(1, pLeiste->singleStep()));
            QApplication::processEvents();
        }
    }
    EXPECT_EQ(gezeichnet.size(), 60);

    // One message for the whole grid, in German, naming the file and what still works.
    EXPECT_EQ(boxen,
        QStringList { StringTable::format(Res::IDS_VORSCHAUBILDER_NICHT_SPEICHERBAR,
            { strDatei, u"database disk image is malformed"_s }) });

    // The last page shows the pictures themselves.
    const QImage bildschirm = pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int nGeprueft = 0;
    for (qsizetype k = 0; k < bilder.GetSize(); ++k) {
        if (!pView->IsSichtbar(k, true))
            continue;
        const QPoint mitte = pView->GetZellRect(k).center() - pView->GetScrollPosition();
        const QColor gesehen(bildschirm.pixel(mitte));
        const QColor erwartet = farbe(int(bilder[k]->m_nKey));
        EXPECT_LE(std::abs(gesehen.red() - erwartet.red()) + std::abs(gesehen.green() - erwartet.green())
                + std::abs(gesehen.blue() - erwartet.blue()),
            24)
            << bilder[k]->m_nKey << " " << qPrintable(gesehen.name()) << " statt "
            << qPrintable(erwartet.name());
        ++nGeprueft;
    }
    EXPECT_GT(nGeprueft, 0);
    SaveScreenshot(*pFrame, u"damaged-thumbnail-table"_s);
    beenden();
    EXPECT_EQ(TempTree::read(strDatei), vorher);
}

TEST_F(DatenbankSchadenTest, ADamagedPictureTableIsToldOnceWithTheCountAndRepairChangesNothing)
{
    constexpr int kBilder = 1500;
    const QString strPfad = urlaub(kBilder, 0);
    const QString strDatei = strPfad + u"Korvinax.db"_s;
    // Store files of the first pictures, which no decoder reads: the grid writes nothing, so
    // every byte of the folder can be compared.
    for (int i = 1; i <= 3; ++i) {
        const QString strBild = strPfad + CKuvo::GetRelativeBildPath(i, u"jpg"_s);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(strBild).path()));
        QFile datei(strBild);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("kein Bild " + QByteArray::number(i));
    }
    sqliteschaden::beschaedigeBlatt(strDatei, "TEXT");
    ASSERT_FALSE(HasFatalFailure());
    const QStringList vorher = sqliteschaden::hashes(strPfad);

    CMainFrame* pFrame = fenster();
    ASSERT_NE(pFrame, nullptr);
    CKorvinaxDoc* pDoc = m_pApp->Dokument();

    // Opening and showing: the pictures before the damage, and the error list once (the
    // error-list dialog's hand-over records what it would show).
    QList<QStringList> gezeigteListen;
    m_pApp->Rueckmeldung().SetFehlerListeSeam(
        [&](const QStringList& zeilen, const QString&, QWidget*) { gezeigteListen.append(zeilen); });
    pDoc->LadenUndAnzeigen(false);
    ASSERT_EQ(gezeigteListen.size(), 1);
    const QStringList gezeigt = gezeigteListen.front();
    const qsizetype n = pDoc->GetBilder().GetSize();
    EXPECT_GT(n, 0);
    EXPECT_LT(n, kBilder);
    EXPECT_EQ(gezeigt,
        QStringList { StringTable::format(
                          Res::IDS_DATENBANK_TEILWEISE, { strDatei, u"database disk image is malformed"_s })
            + u"\n\n"_s + StringTable::format(Res::IDS_EINTRAEGE_GELESEN, { int(n) }) });
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u'\n'));

    // Repair: one message that says the file was left as it is, and no question.
    QAction* pReparieren = pFrame->Aktion(Res::ID_DATENBANK_REPARIEREN);
    ASSERT_NE(pReparieren, nullptr);
    pFrame->AktualisiereMenue();
    ASSERT_TRUE(pReparieren->isEnabled());
    pReparieren->trigger();
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join(u'\n'));
    const QString strAnfang
        = StringTable::format(Res::IDS_BESCHAEDIGT_NICHT_KOMPRIMIERT, { strDatei, QString() });
    EXPECT_TRUE(boxen[0].startsWith(strAnfang)) << qPrintable(boxen[0]);
    EXPECT_GT(boxen[0].size(), strAnfang.size()) << "the check's lines";
    SaveScreenshot(*pFrame, u"damaged-picture-table-after-repair"_s);
    EXPECT_EQ(pDoc->GetBilder().GetSize(), n);
    beenden();
    EXPECT_EQ(sqliteschaden::hashes(strPfad), vorher);
}

TEST_F(DatenbankSchadenTest, EveryRoadToTheShownListShowsEveryReadablePictureAndTellsOnce)
{
    constexpr int kBilder = 3000;
    struct Fall
    {
        const char* name;
        const char* tabelle;
        bool wurzel; ///< the root page overwritten, else a leaf page in the middle
    };
    const Fall faelle[] = {
        { "text-wurzel", "TEXT", true },
        { "text-seite", "TEXT", false },
        { "thumbnail-seite", "THUMBNAIL", false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (&f != faelle) {
            TearDown();
            SetUp();
            boxen.clear();
        }
        const QString strPfad = urlaub(kBilder, 0, QString::fromLatin1(f.name));
        const QString strDatei = strPfad + u"Korvinax.db"_s;
        ausfuehren(
            strDatei, "INSERT INTO [THUMBNAIL] (ID, Thumbnail) SELECT ID, randomblob(1500) FROM [TEXT]");
        QList<qint64> verloren;
        if (f.wurzel)
            sqliteschaden::beschaedigeWurzel(strDatei, f.tabelle);
        else
            sqliteschaden::beschaedigeBlatt(strDatei, f.tabelle, &verloren);
        ASSERT_FALSE(HasFatalFailure());
        // The pictures whose thumbnail row is lost have their file: the grid makes their
        // thumbnail anew and cannot store it.
        const bool bThumbnails = QByteArray(f.tabelle) == "THUMBNAIL";
        for (const qint64 nKey : std::as_const(verloren)) {
            if (!bThumbnails)
                break;
            QImage bild(kSeite, kSeite * 3 / 4, QImage::Format_RGB32);
            bild.fill(farbe(int(nKey)));
            const QString strBild = strPfad + CKuvo::GetRelativeBildPath(nKey, u"jpg"_s);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(strBild).path()));
            ASSERT_TRUE(bild.save(strBild, "JPG", 95));
        }
        const QStringList vorher = sqliteschaden::hashes(strPfad);

        // Every picture but those whose rows stood on the damaged page of the picture table.
        QList<qint64> erwartet;
        for (qint64 n = 1; n <= kBilder; ++n) {
            if (bThumbnails || !verloren.contains(n))
                erwartet.append(n);
        }
        const QString strMeldung = StringTable::format(Res::IDS_DATENBANK_TEILWEISE,
                                       { strDatei, u"database disk image is malformed"_s })
            + u"\n\n"_s + StringTable::format(Res::IDS_EINTRAEGE_GELESEN, { int(erwartet.size()) });

        CMainFrame* pFrame = fenster();
        ASSERT_NE(pFrame, nullptr);
        pFrame->show();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        // The error-list dialog's hand-over records what it would show; the first one of each
        // case is shown as the user sees it.
        QList<QStringList> listen;
        m_pApp->Rueckmeldung().SetFehlerListeSeam(
            [&](const QStringList& zeilen, const QString&, QWidget* pOwner) {
                if (listen.isEmpty()) {
                    CDlgAnzeige dlg(pOwner);
                    dlg.m_pFehlerListe = &zeilen;
                    dlg.m_bOhneReparieren = true;
                    dlg.InitDialog();
                    dlg.show();
                    QApplication::processEvents();
                    SaveScreenshot(dlg, u"damaged-"_s + QString::fromLatin1(f.name) + u"-protokoll"_s);
                }
                listen.append(zeilen);
            });
        const auto gezeigt = [&] {
            QList<qint64> keys;
            for (const CBild* pBild : pDoc->GetBilder())
                keys.append(pBild->m_nKey);
            std::sort(keys.begin(), keys.end());
            return keys;
        };
        // What the user was told: every error list, every box.
        const auto gemeldet = [&] {
            QStringList alles = boxen;
            for (const QStringList& zeilen : std::as_const(listen))
                alles.append(zeilen.join(u'\n'));
            listen.clear();
            boxen.clear();
            return alles;
        };
        // The walk's message, once; a damaged thumbnail table is met by the grid, once for
        // the open database, as soon as it draws a picture whose thumbnail row is lost.
        bool bGitterGemeldet = false;
        const auto pruefen = [&](const char* weg) {
            SCOPED_TRACE(weg);
            EXPECT_EQ(gezeigt(), erwartet);
            if (bThumbnails && bGitterGemeldet) {
                QTest::qWait(200);
                EXPECT_EQ(gemeldet(), QStringList());
            } else if (bThumbnails) {
                bGitterGemeldet = true;
                EXPECT_EQ(gemeldet(), QStringList());
                const CBildArray& bilder = pDoc->GetBilder();
                qsizetype nIndex = -1;
                for (qsizetype k = 0; k < bilder.GetSize() && nIndex < 0; ++k) {
                    if (bilder[k]->m_nKey == verloren.front())
                        nIndex = k;
                }
                ASSERT_GE(nIndex, 0);
                // The user pages down to it once the grid has laid the list out.
                CBildView* pView = pFrame->BildView();
                QScrollBar* pLeiste = pView->verticalScrollBar();
                ASSERT_TRUE(QTest::qWaitFor([&] { return pLeiste->maximum() > 0; }, 10000));
                pLeiste->setValue(0);
                while (!pView->IsSichtbar(nIndex, true) && pLeiste->value() < pLeiste->maximum()) {
                    pLeiste->setValue(pLeiste->value() + qMax(1, pLeiste->pageStep() / 2));
                    QApplication::processEvents();
                }
                ASSERT_TRUE(pView->IsSichtbar(nIndex, true));
                ASSERT_TRUE(QTest::qWaitFor([&] { return !boxen.isEmpty(); }, 10000));
                QTest::qWait(200);
                EXPECT_EQ(gemeldet(),
                    QStringList { StringTable::format(Res::IDS_VORSCHAUBILDER_NICHT_SPEICHERBAR,
                        { strDatei, u"database disk image is malformed"_s }) });
            } else {
                EXPECT_EQ(gemeldet(), QStringList { strMeldung });
            }
        };

        // The menu's search: "Bild" in Beschreibung, which every picture has.
        {
            DialogSchritte schritte;
            schritte.Bei<CDlgSearch>("Bilder suchen: Bild", [&](CDlgSearch& d) {
                auto* pBeschreibung = d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_SUCH_BESCHREIBUNG));
                ASSERT_NE(pBeschreibung, nullptr);
                pBeschreibung->setFocus();
                QTest::keyClicks(pBeschreibung, u"Bild"_s);
                DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
            });
            QAction* pSuchen = pFrame->Aktion(Res::ID_BILDER_SUCHEN);
            ASSERT_NE(pSuchen, nullptr);
            pFrame->AktualisiereMenue();
            ASSERT_TRUE(pSuchen->isEnabled());
            pSuchen->trigger();
            EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        }
        pruefen("Bilder suchen");
        SaveScreenshot(*pFrame, u"damaged-"_s + QString::fromLatin1(f.name) + u"-search"_s);

        // The whole database, as a command file or a named file's folder shows it.
        pDoc->LadenUndAnzeigen(false);
        pruefen("Laden und anzeigen");

        beenden();
        EXPECT_EQ(sqliteschaden::hashes(strPfad), vorher);
    }
}

TEST_F(DatenbankSchadenTest, ACompactionFromTheMenuEndsWithItsResult)
{
    struct Fall
    {
        const char* name;
        bool bKopieVerstellt; ///< a folder lies where the compacted copy must go
    };
    const Fall faelle[] = { { "gelingt", false }, { "misslingt", true } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (&f != faelle) {
            TearDown();
            SetUp();
            boxen.clear();
        }
        const QString strPfad = urlaub(200, 0, QString::fromLatin1(f.name));
        const QString strDatei = strPfad + u"Korvinax.db"_s;
        // Half the pictures deleted again: compacting has something to gain.
        ausfuehren(strDatei,
            "INSERT INTO [THUMBNAIL] (ID, Thumbnail) SELECT ID, randomblob(3000) FROM [TEXT] WHERE ID % 2 = "
            "1;"
            "INSERT INTO [THUMBNAIL] (ID, Thumbnail) SELECT ID, randomblob(3000) FROM [TEXT] WHERE ID % 2 = "
            "0;"
            "DELETE FROM [THUMBNAIL] WHERE ID % 2 = 0; DELETE FROM [TEXT] WHERE ID % 2 = 0");
        if (f.bKopieVerstellt) {
            ASSERT_TRUE(QDir().mkpath(strPfad + u"Korvinax.tmp/drin"_s));
        }
        const QByteArray vorher = TempTree::read(strDatei);

        CMainFrame* pFrame = fenster();
        ASSERT_NE(pFrame, nullptr);
        QAction* pReparieren = pFrame->Aktion(Res::ID_DATENBANK_REPARIEREN);
        ASSERT_NE(pReparieren, nullptr);
        ASSERT_TRUE(pReparieren->isEnabled());
        pReparieren->trigger();

        // The question (answered with its default, "Ja"), then the result.
        ASSERT_EQ(boxen.size(), 2) << qPrintable(boxen.join(u'\n'));
        EXPECT_EQ(boxen[0], StringTable::load(Res::IDS_VERDICHTEN));
        if (f.bKopieVerstellt) {
            // The display name, the file, and what stood in the way.
            const QString strAnfang = StringTable::format(Res::IDS_NICHT_KOMPRIMIERT, { u"Urlaub"_s })
                + u"\n\n"_s
                + StringTable::format(
                    Res::IDS_SQLITE_REPARIEREN, { strDatei, strPfad + u"Korvinax.tmp: "_s });
            EXPECT_TRUE(boxen[1].startsWith(strAnfang)) << qPrintable(boxen[1]);
            EXPECT_GT(boxen[1].size(), strAnfang.size()) << "the system's text";
            EXPECT_EQ(TempTree::read(strDatei), vorher);
        } else {
            EXPECT_EQ(boxen[1], StringTable::load(Res::IDS_KOMPRIMIERT_OHNE_FEHLER));
            EXPECT_LT(QFileInfo(strDatei).size(), vorher.size());
        }
        EXPECT_TRUE(m_pApp->Dokument()->GetKuvo()->IsOpen());
        SaveScreenshot(*pFrame, u"compaction-"_s + QString::fromLatin1(f.name));
        beenden();
    }
}

} // namespace
