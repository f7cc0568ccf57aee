// A user moving from Windows, through the whole program offscreen: the program INI of an old
// version and a database folder copied over as the Windows program left them (texts in
// Windows-1252, stored as TEXT and as BLOB, an info file saying SQLite), the start that
// upgrades the registry, the database chosen in the window, its pictures in the grid; and a
// database deleted in the management with what the status bar shows meanwhile.

#include "admin/AdminIds.h"
#include "admin/DlgKuvoVerwaltung.h"
#include "core/db/KuvoIni.h"
#include "core/db/RecSetSQLite.h"
#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DBComboBox.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtCore/QDirIterator>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Every file under `ordner` with its bytes, by relative name.
QHash<QString, QByteArray> inhalt(const QString& ordner)
{
    QHash<QString, QByteArray> ergebnis;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        ergebnis.insert(datei.mid(ordner.size()), TempTree::read(datei));
    }
    return ergebnis;
}

// Notes every text the status bar's first pane paints, and whether the progress bar stood
// beside it: the status bar repaints the pane at once on each change, also while a long
// operation runs.
class StatusProtokoll : public QObject
{
public:
    explicit StatusProtokoll(CMyStatusBar& leiste)
        : m_pLeiste(&leiste)
        , m_pPane(leiste.Pane(0))
    {
        m_pPane->installEventFilter(this);
    }
    // The window may have gone first (the test ends the program before this ends).
    ~StatusProtokoll() override
    {
        if (m_pPane)
            m_pPane->removeEventFilter(this);
    }

    QStringList texte;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QString text = static_cast<QLabel*>(objekt)->text()
                + (m_pLeiste && m_pLeiste->FortschrittsBalken() ? u" [Balken]"_s : QString());
            if (texte.isEmpty() || texte.last() != text)
                texte.append(text);
        }
        return QObject::eventFilter(objekt, event);
    }

private:
    QPointer<CMyStatusBar> m_pLeiste;
    QPointer<QLabel> m_pPane;
};

class WindowsUmzugTest : public apptest::AppFixture
{
protected:
    /// Starts the program as `starten` does, answering questions with `antwort`.
    bool startenMitAntwort(int antwort)
    {
        CKorvinaxApp::Umgebung u = umgebung();
        u.box = [this, antwort](const CKorvinaxRueckmeldung::BoxAnfrage& anfrage) {
            boxen.append(anfrage.text);
            return anfrage.buttons.contains(antwort) ? antwort : anfrage.defaultButton;
        };
        m_pApp = std::make_unique<CKorvinaxApp>(std::move(u));
        const bool bOk = m_pApp->InitInstance();
        QApplication::processEvents();
        return bOk;
    }

    /// A database folder as the Windows program writes it, made with SQLite's own API: the
    /// tables, three pictures whose texts are Windows-1252 bytes (stored as TEXT and as
    /// BLOB, as the Windows program's versions did), a store file per picture in its colour,
    /// no thumbnails, and the info file. The folder.
    QString windowsOrdner(const QString& strOrdner, const QList<QColor>& farben)
    {
        const QString strPfad = m_tmp.mkdir(strOrdner);
        sqlite3* pDB = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(strPfad + u"/Korvinax.db"_s).constData(), &pDB), SQLITE_OK);
        for (const char* sql : { CRecSetTextSQLite::CREATE_TABLE, CRecSetThumbnailSQLite::CREATE_TABLE,
                 CRecSetBitmapSQLite::CREATE_TABLE, CRecSetTextZusatzSQLite::CREATE_TABLE })
            EXPECT_EQ(sqlite3_exec(pDB, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        struct Zeile
        {
            QByteArray beschreibung; // stored as TEXT
            QByteArray herkunft; // stored as BLOB
        };
        // Windows-1252 bytes, as the Windows program stores its texts.
        const Zeile zeilen[] = {
            { "Caf\xE9 am Hafen", "C:\\Fotos\\M\xFCller\\1.jpg" },
            { "Caf\xE9\x93\x96"
              "Bar",
                "C:\\Fotos\\Stra\xDF"
                "e\\2.jpg" },
            { "\xC4pfel \x80 5", "C:\\Fotos\\\xD6sterreich\\3.jpg" },
        };
        sqlite3_stmt* pStmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(pDB,
                      "INSERT INTO [TEXT] (Beschreibung, Herkunft, Extention, Sort, Bildbreite, Bildhoehe) "
                      "VALUES (?1, ?2, 'jpg', ?3, 320, 240)",
                      -1, &pStmt, nullptr),
            SQLITE_OK);
        int nSort = 0;
        for (const Zeile& z : zeilen) {
            sqlite3_bind_text(
                pStmt, 1, z.beschreibung.constData(), int(z.beschreibung.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(pStmt, 2, z.herkunft.constData(), int(z.herkunft.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(pStmt, 3, ++nSort);
            EXPECT_EQ(sqlite3_step(pStmt), SQLITE_DONE);
            sqlite3_reset(pStmt);
        }
        sqlite3_finalize(pStmt);
        EXPECT_EQ(sqlite3_close(pDB), SQLITE_OK);
        for (int i = 0; i < farben.size(); ++i) {
            QImage bild(320, 240, QImage::Format_RGB32);
            bild.fill(farben[i]);
            const QString strDatei = strPfad + u"/0000/%1.jpg"_s.arg(i + 1, 4, 10, QLatin1Char('0'));
            EXPECT_TRUE(QDir().mkpath(QFileInfo(strDatei).path()));
            EXPECT_TRUE(bild.save(strDatei, "JPG", 95));
        }
        m_tmp.write(strOrdner + u"/Korvinax.info"_s,
            "[Info]\r\nVersion=1\r\nDAOVersion=36\r\nName=Fotos M\xFCller\r\nNoDup=0\r\nBemerkung=vom "
            "alten Rechner\r\nSQLite=1\r\n");
        return strPfad;
    }
};

TEST_F(WindowsUmzugTest, AFolderFromWindowsUnderAnOldIniOpensInTheWindowWithItsPictures)
{
    const QList<QColor> farben = { QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 70, 210) };
    const QString strOrdner = windowsOrdner(u"home/Bilder/Mueller"_s, farben);
    // The program INI of the first versions (registry format 0), in Windows-1252 with CR LF.
    const QByteArray iniAlt = QByteArray("[Datenbank]\r\nAnzDB=1\r\nDatenbank1=Fotos M\xFC"
                                         "ller|")
        + QFile::encodeName(strOrdner) + "|0|0|\r\nDefaultDB=\r\n[Farben]\r\nVollbild=255\r\n";
    schreibeIni(iniAlt);
    const QByteArray infoVorher = TempTree::read(strOrdner + u"/Korvinax.info"_s);

    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pFrame->resize(1000, 700);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // The INI as it was lies beside it, byte for byte.
    EXPECT_EQ(TempTree::read(iniPfad() + u".vor-Konvertierung"_s), iniAlt);
    EXPECT_EQ(iniWert(u"Datenbank"_s, u"Version"_s), u"2"_s);
    QStringList keys;
    ASSERT_EQ(CKuvoIni::GetAllDatenbankPkeys(keys), 1);
    DB_EINTRAG eintrag;
    CKuvoIni::ReadDB_Eintrag(eintrag, keys[0]);
    EXPECT_EQ(eintrag.m_strDB, u"Fotos Müller"_s);
    EXPECT_TRUE(eintrag.m_bSQLite) << "the folder holds an SQLite database";

    // The user picks it in the tool bar's database list, then shows all its pictures.
    CDBComboBox* pCombo = pFrame->DatenbankCombo();
    ASSERT_NE(pCombo, nullptr);
    ASSERT_EQ(pCombo->count(), 1);
    pCombo->setCurrentIndex(0);
    emit pCombo->activated(0);
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_TRUE(pDoc->GetKuvo()->IsSQLite());
    EXPECT_TRUE(pFrame->windowTitle().contains(u"Fotos Müller"_s)) << qPrintable(pFrame->windowTitle());
    EXPECT_EQ(pCombo->currentText(), u"Fotos Müller"_s);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), keys[0]);
    pDoc->LadenUndAnzeigen(false);

    const CBildArray& bilder = pDoc->GetBilder();
    ASSERT_EQ(bilder.GetSize(), 3);
    for (const CBild* p : bilder) {
        // The Windows texts are there; how each reads is the stored-text codec's matter.
        EXPECT_FALSE(p->GetText(CBild::TEXT_BESCHREIBUNG).isEmpty());
        EXPECT_TRUE(p->GetText(CBild::TEXT_HERKUNFT).startsWith(u"C:\\Fotos\\"_s))
            << qPrintable(p->GetText(CBild::TEXT_HERKUNFT));
    }
    EXPECT_EQ(bilder[0]->GetText(CBild::TEXT_BESCHREIBUNG), u"Café am Hafen"_s);
    EXPECT_EQ(bilder[0]->GetText(CBild::TEXT_HERKUNFT), u"C:\\Fotos\\Müller\\1.jpg"_s);

    CBildView* pView = pFrame->BildView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const CBild* p : bilder)
                if (!p->HasThumbnail())
                    return false;
            return true;
        },
        10000));
    pView->viewport()->update();
    QApplication::processEvents();
    const QImage bildschirm = pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (qsizetype k = 0; k < bilder.GetSize(); ++k) {
        const QPoint mitte = pView->GetZellRect(k).center() - pView->GetScrollPosition();
        ASSERT_TRUE(bildschirm.rect().contains(mitte)) << k;
        const QColor gesehen(bildschirm.pixel(mitte));
        const QColor& erwartet = farben[k];
        EXPECT_LE(std::abs(gesehen.red() - erwartet.red()) + std::abs(gesehen.green() - erwartet.green())
                + std::abs(gesehen.blue() - erwartet.blue()),
            24)
            << k << " " << qPrintable(gesehen.name()) << " statt " << qPrintable(erwartet.name());
    }
    SaveScreenshot(*pFrame, u"windows-umzug"_s);

    // The Windows program's info file (its Jet version 36 among it) is not rewritten.
    EXPECT_EQ(TempTree::read(strOrdner + u"/Korvinax.info"_s), infoVorher);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

TEST_F(WindowsUmzugTest, AnOpenedDatabaseWhoseFileWentAwayIsNamedButTheStartStaysQuiet)
{
    const QString strPfad = iniMitDatenbank(u"home/Bilder/Weg"_s, u"Weg"_s, 2);
    ASSERT_TRUE(QFile::remove(strPfad + u"/Korvinax.db"_s));

    // The start's reopen of the last database says nothing; the window shows none open.
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_FALSE(m_pApp->Dokument()->GetKuvo()->IsOpen());
    EXPECT_FALSE(pFrame->windowTitle().contains(u"Weg"_s)) << qPrintable(pFrame->windowTitle());
    CDBComboBox* pCombo = pFrame->DatenbankCombo();
    EXPECT_EQ(pCombo->currentIndex(), -1) << "the list shows chosen what the title shows open";
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), QString::fromLatin1(apptest::kKey2)) << "the next start tries again";

    // The user picks it: the message names the missing file, and the list shows nothing
    // chosen, as the window has nothing open.
    ASSERT_EQ(pCombo->count(), 1);
    pCombo->setCurrentIndex(0);
    emit pCombo->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(boxen,
        QStringList {
            StringTable::format(Res::IDS_DATENBANKDATEI_FEHLT, { u"Weg"_s, strPfad + u"/Korvinax.db"_s }) });
    EXPECT_FALSE(m_pApp->Dokument()->GetKuvo()->IsOpen());
    EXPECT_EQ(pCombo->currentIndex(), -1);
    EXPECT_FALSE(pFrame->windowTitle().contains(u"Weg"_s)) << qPrintable(pFrame->windowTitle());
    EXPECT_FALSE(QFile::exists(strPfad + u"/Korvinax.db"_s));
    beenden();
}

TEST_F(WindowsUmzugTest, DeletingADatabaseShowsTheSearchThenTheDeletionAndLeavesTheStatusBarEmpty)
{
    const QString strPfad = iniMitDatenbank(u"home/Bilder/Alt"_s, u"Alt"_s, 4);
    // Store files for the four pictures and one picture of the user's own beside them.
    for (int i = 1; i <= 4; ++i)
        m_tmp.write(u"home/Bilder/Alt/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0')), QByteArray(100, 'b'));
    m_tmp.write(u"home/Bilder/Alt/eigenes.jpg"_s, QByteArray(50, 'e'));
    ASSERT_TRUE(startenMitAntwort(CRueckmeldung::IDYES));
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    pFrame->resize(1000, 700);
    ASSERT_TRUE(m_pApp->Dokument()->GetKuvo()->IsOpen());
    // The status bar names the open database's folder until it is deleted.
    ASSERT_FALSE(pFrame->GetStatusText().isEmpty());

    StatusProtokoll protokoll(*pFrame->StatusBar());
    pFrame->AktualisiereMenue();
    QAction* pVerwaltung = pFrame->Aktion(Res::ID_DATENBANKVERWALTUNG);
    ASSERT_NE(pVerwaltung, nullptr);
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgKuvoVerwaltung>("Verwaltung: Löschen, dann Abbrechen", [](CDlgKuvoVerwaltung& d) {
            CNeuTreeCtrl* pBaum = d.Baum();
            ASSERT_EQ(pBaum->topLevelItemCount(), 1);
            pBaum->setCurrentItem(pBaum->topLevelItem(0));
            // The deletion runs on the long-operation pump, which serves paint and timer
            // events but no input: the dialog is left only once it has ended.
            QPushButton* pLoeschen = d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_VERW_LOESCHEN));
            ASSERT_NE(pLoeschen, nullptr);
            pLoeschen->click();
            EXPECT_EQ(pBaum->topLevelItemCount(), 0);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_VERW_ABBRECHEN)));
        });
        pVerwaltung->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();

    // One question, answered yes; the files are gone but the user's own picture.
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(boxen[0], StringTable::format(Res::IDS_DB_LOESCHEN_MIT_BILDERN, { u"Alt"_s }));
    EXPECT_EQ(inhalt(strPfad).keys(), QStringList { u"/eigenes.jpg"_s });

    // The search for the files, then the deletion with its bar, then nothing.
    const QString suche = StringTable::load(Res::IDS_SUCHE_BILDDATEIEN);
    const QString loeschen = StringTable::load(Res::IDS_LOESCHE_DATEIEN) + u" [Balken]"_s;
    const qsizetype nSuche = protokoll.texte.indexOf(suche);
    const qsizetype nLoeschen = protokoll.texte.indexOf(loeschen);
    EXPECT_GE(nSuche, 0) << qPrintable(protokoll.texte.join(u" | "_s));
    EXPECT_GT(nLoeschen, nSuche) << qPrintable(protokoll.texte.join(u" | "_s));
    EXPECT_EQ(protokoll.texte.lastIndexOf(suche), nSuche) << qPrintable(protokoll.texte.join(u" | "_s));
    for (qsizetype i = nLoeschen + 1; i < protokoll.texte.size(); ++i)
        EXPECT_FALSE(protokoll.texte[i].contains(u"[Balken]"_s))
            << qPrintable(protokoll.texte.join(u" | "_s));
    EXPECT_EQ(pFrame->GetStatusText(), QString());
    EXPECT_EQ(pFrame->StatusBar()->FortschrittsBalken(), nullptr);
    // The count pane no longer shows how far the deletion was ("5/5").
    EXPECT_FALSE(pFrame->GetAnzahlText().contains(u'/')) << qPrintable(pFrame->GetAnzahlText());
    EXPECT_FALSE(m_pApp->Dokument()->GetKuvo()->IsOpen());
    SaveScreenshot(*pFrame, u"datenbank-geloescht"_s);
    beenden();
}

} // namespace
