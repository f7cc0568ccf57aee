// The archive of many databases over a temporary registry with real databases behind it: the
// rows and their texts, sorting, the target names and what an existing target may lose, the
// summary boxes, Esc in the middle of a copy, the incremental copy, compaction and the silent
// test; `cmp` and the sqlite3 shell check what was written.

#include "admin/DlgArchiv.h"
#include "admin/DlgArchivOption.h"

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/ForeignSqliteLock.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// How a database of the archive tests is made and registered.
struct ArchivDb
{
    QString ordner {}; ///< below the temporary tree
    // Shown in the row and found again by zeile(). Tests that check target names give it another
    // value than the folder ("Ferien" in "x/Urlaub"), so the two namings lead to different
    // targets.
    QString name {};
    int nBilder = 3;
    // "0" creates the database with its copy flag set. "1" leaves the flag off, and such a
    // database gets a row in the dialog only when bLink is set as well.
    QString noDup = u"0"_s;
    // "1" also makes anlegen() skip the thumbnail rows, because these are written through m_kuvo
    // after the database has been registered.
    QString readOnly = u"0"_s;
    bool bLink = false;
    // Goes only into the registry entry. Like a read-only database, a hidden one gets no thumbnail
    // rows, so it does not suit a test that expects the silent test to find nothing.
    bool bHide = false;
    bool bDatei = true; ///< the database file exists
};

// Each test first makes its databases with anlegen() and then opens the dialog with oeffnen(),
// because InitDialog() fills the rows from the registry as it stands at that moment. What the
// dialog tells or asks the user ends up in m_fake, which the tests read instead of windows.
class ArchivTest : public KuvoTestFixture
{
protected:
    // The services receive the addresses of fixture members, so these members have to live as long
    // as anything that uses the services.
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_fake;
        s.document.databaseDocument = &m_dokument;
        s.document.pictureDocument = &m_bildDokument;
        s.settings.progressInterval = 0;
        s.settings.thumbnailBudget = qint64(1) << 30;
    }

    /// Makes the database, its picture files (store files of keys 1..n) and thumbnail rows,
    /// registers it and returns its key.
    QString anlegen(const ArchivDb& db)
    {
        // The trailing slash belongs to the form in which the database file name is built and the
        // path is registered. The calls to m_tmp.write() use db.ordner instead, since they take
        // paths relative to the temporary tree.
        const QString strOrdner = m_tmp.mkdir(db.ordner) + u'/';
        if (db.bDatei) {
            // The copy flag is the reverse of noDup: "0" passes true, any other text passes false.
            EXPECT_TRUE(CKuvo::CreateDatenbank(CKuvo::MakeDatenbankFileName(strOrdner, true), 36, db.name,
                db.noDup == u"0"_s, QString(), true));
            CKuvoSQLite sql;
            EXPECT_TRUE(sql.Open(CKuvo::MakeDatenbankFileName(strOrdner, true), false, false));
            // All entries go into one transaction, which is committed before the database is
            // registered and opened through m_kuvo, so that the thumbnail step finds the entries
            // there.
            EXPECT_TRUE(sql.BeginTransaction());
            for (int i = 0; i < db.nBilder; ++i) {
                CBild bild;
                bild.SetExtention(u"jpg"_s);
                // The key handed out here names the picture file and picks its colour, so entry
                // and file belong together. With a step of 37 the hues of the first 360 keys all
                // differ: key 1 gives 37, key 2 gives 74, key 10 gives 370 % 360 = 10. A mix-up of
                // two pictures therefore shows when the files are compared.
                const qint64 nKey = sql.AddBild(bild);
                QImage foto(64, 48, QImage::Format_RGB32);
                foto.fill(QColor::fromHsv(int(nKey * 37) % 360, 200, 200));
                m_tmp.write(db.ordner + u'/' + CKuvo::GetRelativeBildPath(nKey, u"jpg"_s),
                    EncodeImage(foto, "jpeg", 90));
            }
            EXPECT_TRUE(sql.CommitTransaction());
        } else {
            // Only the info file is written, so the folder exists and can be registered while the
            // database file itself is absent.
            m_tmp.write(db.ordner + u"/Korvinax.info"_s, "[Info]\r\nVersion=3\r\n");
        }
        DB_EINTRAG e;
        e.m_strDB = db.name;
        e.m_strPath = strOrdner;
        e.m_strReadOnly = db.readOnly;
        e.m_strNoDup = db.noDup;
        e.m_strDAOVersion = u"36"_s;
        e.m_bSQLite = true;
        e.m_bLink = db.bLink;
        e.m_bHide = db.bHide;
        // The key is read from e after this call, so the entry has to be added before the database
        // is made the default and before the key is returned.
        EXPECT_TRUE(CKuvoIni::AddDB_Eintrag(e));
        // Read-only, hidden and absent databases are left out here. The silent test reports an
        // entry without a thumbnail row, so only a database that passes this condition can come
        // through it without a line.
        if (db.bDatei && db.readOnly == u"0"_s && !db.bHide) {
            // Thumbnail rows, so the silent test finds the database clean.
            CKuvoIni::SetDefaultDB(e.m_strKey);
            EXPECT_TRUE(m_kuvo.Open(true));
            // Counts on a new database handing out the keys 1 to nBilder in order, the same keys
            // AddBild() returned above.
            for (int nKey = 1; nKey <= db.nBilder; ++nKey) {
                CBild bild;
                bild.m_nKey = nKey;
                QImage klein(16, 12, QImage::Format_RGB32);
                klein.fill(Qt::darkGreen);
                EXPECT_TRUE(m_kuvo.WriteThumbnail(bild, klein));
            }
            // Leaves nothing open, so a test that wants an open database when the dialog starts
            // has to open it itself.
            m_kuvo.Close();
        }
        return e.m_strKey;
    }

    /// The dialog over the registry, opened (rows filled), with `optionen` as the option dialog's answer.
    std::unique_ptr<CDlgArchiv> oeffnen(
        std::optional<CDlgArchiv::Optionen> optionen = CDlgArchiv::Optionen {})
    {
        CDlgArchiv::Dienste d;
        // Stands in for the option dialog. Without a value it answers like a cancel; with one it
        // overwrites the dialog's options and accepts. The answer is captured by copy because the
        // parameter is gone when the run asks, while the counter belongs to the fixture, which
        // must outlive the dialog.
        d.optionen = [this, optionen](CDlgArchiv::Optionen& o, QWidget*) {
            ++m_nOptionen;
            if (!optionen)
                return false;
            o = *optionen;
            return true;
        };
        // With m_uhr set, each call first moves the clock on by one second and then returns it, so
        // a start of 10:14:59 gives 10:15:00 on the first call and 10:15:01 on the second. With
        // m_uhr unset the real time is used.
        d.jetzt
            = [this] { return m_uhr.isValid() ? (m_uhr = m_uhr.addSecs(1)) : QDateTime::currentDateTime(); };
        auto dlg = std::make_unique<CDlgArchiv>(nullptr, m_kuvo, d);
        dlg->InitDialog();
        return dlg;
    }

    /// The row of display name `strName`; -1 when none.
    static int zeile(CDlgArchiv& dlg, const QString& strName)
    {
        // Row numbers hold only until the next sort, so tests look a row up again after sorting.
        for (int i = 0; i < dlg.Liste()->GetItemCount(); ++i) {
            if (dlg.Text(i, CDlgArchiv::SPALTE_NAME) == strName)
                return i;
        }
        return -1;
    }

    /// Every file below `strOrdner`, relative, sorted.
    static QStringList dateien(const QString& strOrdner)
    {
        // The folder must come without a trailing slash, because the cut removes its length plus
        // one separator: "/t/x" turns "/t/x/0000/0001.jpg" into "0000/0001.jpg". Sorting is needed
        // since the iterator promises no order and the lists are compared as wholes.
        QStringList liste;
        QDirIterator it(strOrdner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            liste.append(it.next().mid(strOrdner.size() + 1));
        liste.sort();
        return liste;
    }

    /// True when `cmp` finds every file of `strQuelle` equal in `strZiel`.
    static bool gleich(const QString& strQuelle, const QString& strZiel)
    {
        // The comparison runs from source to target only, so additional files in the target go
        // unnoticed; a test that cares compares the two dateien() lists as well. An empty source
        // counts as unequal, otherwise a wrong path would pass without a single comparison.
        const QStringList liste = dateien(strQuelle);
        if (liste.isEmpty())
            return false;
        for (const QString& strDatei : liste) {
            QProcess cmp;
            cmp.start(u"cmp"_s, { strQuelle + u'/' + strDatei, strZiel + u'/' + strDatei });
            // cmp ends with 0 only for equal files. A file absent from the target gives another
            // code, and a cmp that does not start or finish makes waitForFinished() return false,
            // so these cases fail too.
            if (!cmp.waitForFinished(10000) || cmp.exitCode() != 0) {
                ADD_FAILURE() << qPrintable(strDatei) << " differs";
                return false;
            }
        }
        return true;
    }

    // Reads the file from outside the program, so the result does not depend on the database code
    // under test. Only standard output comes back, trimmed, which lets a single value be compared
    // directly, such as "ok" from an integrity check.
    QString sqlite3(const QString& strDatei, const QString& sql) const
    {
        QProcess p;
        p.start(u"sqlite3"_s, { strDatei, sql });
        EXPECT_TRUE(p.waitForFinished(20000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Its meldungen hold one text per message, in order. The expectations below rely on the
    // prefix: a number and a colon for a box, "Liste:" and the title for a list whose lines follow
    // in the same text.
    RecordingFeedback m_fake;
    FakeKuvoDokument m_dokument { m_kuvo };
    CBildArray m_liste;
    CKuvoDokument m_bildDokument { m_kuvo, m_liste };
    // Stays invalid unless a test sets it; oeffnen() then gives the dialog the real time.
    QDateTime m_uhr;
    // Counts how often the option dialog was asked for, which shows whether a run got that far.
    int m_nOptionen = 0;
};

// ---- rows --------------------------------------------------------------------------------------

TEST_F(ArchivTest, RowsListEveryDatabaseThatKeepsItsPicturesWithItsFacts)
{
    // Six databases are registered but five rows are expected. "Verweise" drops out because it
    // keeps no copies and is no link, while "Geteilt", equal to it except for bLink, stays and is
    // shown as "Link".
    const QString strFerien = anlegen({ .ordner = u"x/Urlaub"_s, .name = u"Ferien"_s, .nBilder = 4 });
    anlegen({ .ordner = u"x/Verweise"_s, .name = u"Verweise"_s, .noDup = u"1"_s });
    anlegen({ .ordner = u"x/Geteilt"_s, .name = u"Geteilt"_s, .noDup = u"1"_s, .bLink = true });
    anlegen({ .ordner = u"x/Versteckt"_s, .name = u"Versteckt"_s, .nBilder = 1, .bHide = true });
    anlegen({ .ordner = u"x/Alt"_s, .name = u"Alt"_s, .nBilder = 2, .readOnly = u"1"_s });
    anlegen({ .ordner = u"x/Fehlt"_s, .name = u"Fehlt"_s, .bDatei = false });
    // The info file of "Alt" is newer than its database file: its time counts.
    const QString strAltDb = m_tmp.file(u"x/Alt/Korvinax.db"_s);
    const QString strAltInfo = m_tmp.file(u"x/Alt/Korvinax.info"_s);
    const QDateTime dbZeit = QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0));
    const QDateTime infoZeit = QDateTime(QDate(2026, 12, 16), QTime(10, 15, 0));
    {
        // The file time can only be set on an open file. The block closes both files before the
        // dialog reads their times, and since nothing is written, closing does not change the
        // times again.
        QFile db(strAltDb);
        ASSERT_TRUE(db.open(QIODevice::ReadWrite));
        ASSERT_TRUE(db.setFileTime(dbZeit, QFileDevice::FileModificationTime));
        QFile info(strAltInfo);
        ASSERT_TRUE(info.open(QIODevice::ReadWrite));
        ASSERT_TRUE(info.setFileTime(infoZeit, QFileDevice::FileModificationTime));
    }
    // Something is open: the dialog closes it.
    CKuvoIni::SetDefaultDB(strFerien);
    ASSERT_TRUE(m_kuvo.Open(true));

    auto dlg = oeffnen();
    EXPECT_FALSE(m_kuvo.IsOpen());
    CNeuListCtrl* pListe = dlg->Liste();
    ASSERT_EQ(pListe->GetItemCount(), 5);
    EXPECT_EQ(zeile(*dlg, u"Verweise"_s), -1);
    QStringList titel;
    for (int i = 0; i < CDlgArchiv::SPALTEN; ++i)
        titel.append(pListe->model()->headerData(i, Qt::Horizontal).toString());
    EXPECT_EQ(titel,
        (QStringList { u"Datenbank"_s, u"zuletzt geändert"_s, u"Kopie / Link"_s, u"Größe (KByte)"_s,
            u"Bildanzahl"_s, u"Verzeichnis"_s, u"Bemerkung"_s, u"DAO-Version"_s, u"Schreibgeschützt"_s }));

    struct Erwartet
    {
        QString name, art, anzahl, version, nurLesen;
    };
    // "Fehlt" has no database file and still gets a row: its count is 0, while version and write
    // protection are filled in as for the others.
    for (const Erwartet& e : { Erwartet { u"Ferien"_s, u"Kopie"_s, u"4"_s, u"SQLite"_s, u"Nein"_s },
             Erwartet { u"Geteilt"_s, u"Link"_s, u"3"_s, u"SQLite"_s, u"Nein"_s },
             Erwartet { u"Versteckt"_s, u"Kopie"_s, u"1"_s, u"SQLite"_s, u"Nein"_s },
             Erwartet { u"Alt"_s, u"Kopie"_s, u"2"_s, u"SQLite"_s, u"Ja"_s },
             Erwartet { u"Fehlt"_s, u"Kopie"_s, u"0"_s, u"SQLite"_s, u"Nein"_s } }) {
        const int n = zeile(*dlg, e.name);
        // Stops here when the row is absent, since -1 would otherwise be used as a row number in
        // the checks below.
        ASSERT_GE(n, 0) << qPrintable(e.name);
        EXPECT_EQ(pListe->GetItemText(n, CDlgArchiv::SPALTE_ART), e.art) << qPrintable(e.name);
        EXPECT_EQ(pListe->GetItemText(n, CDlgArchiv::SPALTE_ANZAHL), e.anzahl) << qPrintable(e.name);
        EXPECT_EQ(pListe->GetItemText(n, CDlgArchiv::SPALTE_VERSION), e.version) << qPrintable(e.name);
        EXPECT_EQ(pListe->GetItemText(n, CDlgArchiv::SPALTE_NURLESEN), e.nurLesen) << qPrintable(e.name);
    }
    const int nAlt = zeile(*dlg, u"Alt"_s);
    EXPECT_EQ(pListe->GetItemText(nAlt, CDlgArchiv::SPALTE_GEAENDERT), u"16.12.26 10:15:00"_s);
    // The size covers the database file alone, without the pictures, in whole units of 1024 bytes
    // rounded down: 102,500 bytes would show as 100.
    EXPECT_EQ(pListe->GetItemText(nAlt, CDlgArchiv::SPALTE_GROESSE),
        QString::number(QFileInfo(strAltDb).size() / 1024));
    const int nFehlt = zeile(*dlg, u"Fehlt"_s);
    EXPECT_EQ(pListe->GetItemText(nFehlt, CDlgArchiv::SPALTE_GEAENDERT), QString());
    EXPECT_EQ(pListe->GetItemText(nFehlt, CDlgArchiv::SPALTE_GROESSE), u"0"_s);
    // Newest first, the row without a time last; the first row is selected.
    EXPECT_EQ(nFehlt, 4);
    EXPECT_EQ(nAlt, 3);
    const QModelIndexList gewaehlt = pListe->selectionModel()->selectedRows();
    ASSERT_EQ(gewaehlt.size(), 1);
    EXPECT_EQ(gewaehlt.first().row(), 0);
    EXPECT_TRUE(pListe->model()->headerData(CDlgArchiv::SPALTE_GROESSE, Qt::Horizontal).isValid());
}

// The registry is empty here. The rows are put straight into the dialog's own list, so the values
// can be chosen freely and no database is needed.
TEST_F(ArchivTest, ColumnsSortAsNumbersTimesAndTextInEitherDirection)
{
    auto dlg = oeffnen();
    const auto zeit = [](int nTag) { return QDateTime(QDate(2026, 1, nTag), QTime(12, 0)); };
    // This is a reference to the dialog's own rows, so changes reach the list on screen only
    // through ZeilenNeuAnzeigen() below.
    auto& zeilen = dlg->Zeilen();
    zeilen.clear();
    const auto neu = [](const QString& strName, int nAnzahl, qint64 nGroesseKB, const QDateTime& geaendert) {
        CDlgArchiv::Zeile z;
        z.strName = strName;
        z.nAnzahl = nAnzahl;
        z.nGroesseKB = nGroesseKB;
        z.geaendert = geaendert;
        return z;
    };
    // The values are picked so that sorting by text would give another result. As text the sizes
    // run 10, 100, 9, as numbers 9, 10, 100. The count 1500 is shown as "1.500" and still has to
    // rank above 20.
    zeilen.push_back(neu(u"beta"_s, 5, 10, zeit(2)));
    zeilen.push_back(neu(u"Alpha"_s, 1500, 100, QDateTime()));
    zeilen.push_back(neu(u"gamma"_s, 20, 9, zeit(1)));
    dlg->ZeilenNeuAnzeigen();
    const auto spalte = [&](int nSpalte) {
        QStringList texte;
        for (int i = 0; i < dlg->Liste()->GetItemCount(); ++i)
            texte.append(dlg->Liste()->GetItemText(i, nSpalte));
        return texte;
    };
    // Every column starts ascending, so the first click sorts descending.
    dlg->Sortieren(CDlgArchiv::SPALTE_NAME);
    EXPECT_EQ(spalte(CDlgArchiv::SPALTE_NAME), (QStringList { u"gamma"_s, u"beta"_s, u"Alpha"_s }));
    dlg->Sortieren(CDlgArchiv::SPALTE_NAME);
    EXPECT_EQ(spalte(CDlgArchiv::SPALTE_NAME), (QStringList { u"Alpha"_s, u"beta"_s, u"gamma"_s }));
    dlg->Sortieren(CDlgArchiv::SPALTE_GROESSE);
    EXPECT_EQ(spalte(CDlgArchiv::SPALTE_GROESSE), (QStringList { u"100"_s, u"10"_s, u"9"_s }));
    dlg->Sortieren(CDlgArchiv::SPALTE_GROESSE);
    EXPECT_EQ(spalte(CDlgArchiv::SPALTE_GROESSE), (QStringList { u"9"_s, u"10"_s, u"100"_s }));
    dlg->Sortieren(CDlgArchiv::SPALTE_ANZAHL);
    EXPECT_EQ(spalte(CDlgArchiv::SPALTE_ANZAHL), (QStringList { u"1.500"_s, u"20"_s, u"5"_s }));
    // The dialog opened sorted by time descending: the next click sorts ascending, without a
    // time first.
    dlg->Sortieren(CDlgArchiv::SPALTE_GEAENDERT);
    // The name column is read here because it identifies the rows. "Alpha" has no time and comes
    // before every valid one, then "gamma" of 1 January, then "beta" of 2 January.
    EXPECT_EQ(spalte(CDlgArchiv::SPALTE_NAME), (QStringList { u"Alpha"_s, u"gamma"_s, u"beta"_s }));
    dlg->Sortieren(CDlgArchiv::SPALTE_GEAENDERT);
    EXPECT_EQ(spalte(CDlgArchiv::SPALTE_NAME), (QStringList { u"beta"_s, u"gamma"_s, u"Alpha"_s }));
}

// ---- targets -----------------------------------------------------------------------------------

TEST_F(ArchivTest, TargetsFollowTheNamingAndTheOptionForAnExistingFolder)
{
    struct Fall
    {
        const char* name;
        // 0 names the target after the database's folder, 1 after its display name.
        int nBenennung;
        // Decides what happens when the target folder exists. In the cases below 0 empties it if
        // it is an earlier archive, 2 appends the next free number, 3 appends the time and 4 skips
        // the database.
        int nVorhanden;
        QStringList vorhanden; ///< folders below the root made before the run
        bool bFruehereArchive = false; ///< they hold an info file and a stray file
        QString erwartet; ///< the target below the root; empty: not archived
        bool bWurzelIstQuelle = false; ///< the root is the database's parent, naming 0
    };
    // For option 2, "Urlaub" and "Urlaub_1" are taken, so "Urlaub_2" is next. For option 3 the
    // first time tried, 10:15:00, is taken as well, so the name needs a second look at the clock
    // and ends in 101501.
    const Fall faelle[] = {
        { "naming 0", 0, 0, {}, false, u"Urlaub"_s },
        { "naming 1", 1, 0, {}, false, u"Ferien"_s },
        { "option 2", 0, 2, { u"Urlaub"_s, u"Urlaub_1"_s }, false, u"Urlaub_2"_s },
        { "option 3", 0, 3, { u"Urlaub"_s, u"Urlaub_20261216_101500"_s }, false,
            u"Urlaub_20261216_101501"_s },
        { "option 4 present", 0, 4, { u"Urlaub"_s }, false, QString() },
        { "option 4 absent", 0, 4, {}, false, u"Urlaub"_s },
        { "option 0 on an earlier archive", 0, 0, { u"Urlaub"_s }, true, u"Urlaub"_s },
        { "option 0 on a folder without info file", 0, 0, { u"Urlaub"_s }, false, QString() },
        { "root is the database's parent", 0, 0, {}, false, QString(), true },
    };
    const QString strKey = anlegen({ .ordner = u"x/Urlaub"_s, .name = u"Ferien"_s, .nBilder = 3 });
    const QString strQuelle = m_tmp.file(u"x/Urlaub"_s);
    // Taken before the first run and used both ways: the archive must hold exactly these files,
    // and the source must still hold them after a run that was refused.
    const QStringList quellDateien = dateien(strQuelle);
    int nLauf = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case gets a new root, a1, a2 and so on, so no archive of one case is found by the
        // next. The last case uses "x" itself, where the folder name "Urlaub" makes the target the
        // source folder.
        const QString strWurzel
            = f.bWurzelIstQuelle ? m_tmp.file(u"x"_s) : m_tmp.mkdir(u"a%1"_s.arg(++nLauf));
        for (const QString& strOrdner : f.vorhanden) {
            // m_tmp.write() wants a path relative to the tree, so the tree's path and one
            // separator are cut from the root. The stray file shows later whether the folder was
            // emptied; the info file beside it is what makes the folder count as an earlier
            // archive.
            m_tmp.write(strWurzel.mid(m_tmp.path().size() + 1) + u'/' + strOrdner + u"/fremd.txt"_s, "alt");
            if (f.bFruehereArchive)
                m_tmp.write(
                    strWurzel.mid(m_tmp.path().size() + 1) + u'/' + strOrdner + u"/Korvinax.info"_s, "x");
        }
        // Set again for every case because the dialog moves the clock on. One second before
        // 10:15:00 makes the first time asked for collide with the folder prepared for option 3.
        m_uhr = QDateTime(QDate(2026, 12, 16), QTime(10, 14, 59));
        m_fake.meldungen.clear();
        auto dlg = oeffnen(CDlgArchiv::Optionen { .nBenennung = f.nBenennung, .nVorhanden = f.nVorhanden });
        dlg->ZielFeld()->setText(strWurzel);
        dlg->Auswaehlen({ zeile(*dlg, u"Ferien"_s) });
        dlg->OnArchivieren();
        const bool bArchiviert = !f.erwartet.isEmpty();
        EXPECT_EQ(dlg->Archiviert(), bArchiviert ? 1 : 0);
        EXPECT_EQ(dlg->NichtArchiviert(), bArchiviert ? 0 : 1);
        ASSERT_FALSE(m_fake.meldungen.isEmpty());
        // The summary has to be the last message of the run, for a skipped or refused database
        // too, and the two numbers always add up to the one selected row.
        EXPECT_EQ(m_fake.meldungen.last(),
            u"4:"_s
                + StringTable::format(
                    Res::IDS_ARCHIV_ERGEBNIS, { bArchiviert ? 1 : 0, bArchiviert ? 0 : 1 }));
        if (bArchiviert) {
            const QString strZiel = strWurzel + u'/' + f.erwartet;
            // Equal contents alone would also pass with a leftover "fremd.txt" in the target; the
            // list comparison that follows rules this out.
            EXPECT_TRUE(gleich(strQuelle, strZiel));
            // An earlier archive was emptied first; other folders stay as they were.
            EXPECT_EQ(dateien(strZiel), quellDateien);
            for (const QString& strOrdner : f.vorhanden) {
                if (strOrdner != f.erwartet) {
                    EXPECT_TRUE(QFileInfo::exists(strWurzel + u'/' + strOrdner + u"/fremd.txt"_s));
                }
            }
            EXPECT_EQ(dlg->VerzeichnisText()->text(), StringTable::load(Res::IDS_ARCHIV_OHNE_FEHLER));
        } else {
            // Nothing was deleted, the source is whole.
            for (const QString& strOrdner : f.vorhanden) {
                EXPECT_TRUE(QFileInfo::exists(strWurzel + u'/' + strOrdner + u"/fremd.txt"_s));
            }
            // This matters most when the target is the source: emptying the folder before noticing
            // that would destroy the database being archived.
            EXPECT_EQ(dateien(strQuelle), quellDateien);
            EXPECT_EQ(sqlite3(strQuelle + u"/Korvinax.db"_s, u"PRAGMA integrity_check"_s), u"ok"_s);
        }
        if (f.bWurzelIstQuelle) {
            const QString strZeile
                = StringTable::format(Res::IDS_ARCHIV_ZIEL_IST_QUELLE, { u"Ferien"_s, strQuelle });
            // filter() counts messages that contain the text, so the line may stand anywhere
            // within the error list but must appear in exactly one message.
            EXPECT_EQ(m_fake.meldungen.filter(strZeile).size(), 1)
                << qPrintable(m_fake.meldungen.join(u"\n"_s));
        }
        // Only the folder without an info file gets here. Option 0 may empty a folder only when it
        // looks like an earlier archive, so the run refuses and says why.
        if (!bArchiviert && f.nVorhanden == 0 && !f.bWurzelIstQuelle) {
            EXPECT_EQ(m_fake.meldungen.filter(u"kein früheres Archiv"_s).size(), 1);
        }
    }
    Q_UNUSED(strKey);
}

// A linked name with separators stays one folder below the root.
TEST_F(ArchivTest, ADisplayNameNeverLeavesTheRoot)
{
    // Each separator becomes "_", which turns "../../etc" into the single folder name ".._.._etc".
    // The slash at the end of the root is not doubled.
    EXPECT_EQ(CDlgArchiv::ZielName(u"/a/"_s, u"/x/Urlaub/"_s, u"../../etc"_s, 1), u"/a/.._.._etc"_s);
    EXPECT_EQ(CDlgArchiv::ZielName(u"/a"_s, u"/x/Urlaub/"_s, u"Ferien"_s, 0), u"/a/Urlaub"_s);
    // Without a separator to replace, ".." would still name the parent of the root, so the result
    // is empty, meaning there is no target.
    EXPECT_EQ(CDlgArchiv::ZielName(u"/a"_s, u"/x/Urlaub/"_s, u".."_s, 1), QString());
}

// ---- the run's frame -------------------------------------------------------------------------

TEST_F(ArchivTest, WithoutRowOrRootTheRunSaysSoAndCounts)
{
    anlegen({ .ordner = u"x/Urlaub"_s, .name = u"Ferien"_s, .nBilder = 1 });
    auto dlg = oeffnen();
    dlg->ZielFeld()->setText(QString());
    dlg->OnArchivieren();
    // The whole list is compared: without a root there is one message and no summary, and the run
    // ends before it asks for options.
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_s + StringTable::load(Res::IDS_KEIN_ZIELVERZEICHNIS) });
    EXPECT_EQ(m_nOptionen, 0);

    m_fake.meldungen.clear();
    dlg->ZielFeld()->setText(m_tmp.mkdir(u"a"_s));
    dlg->Auswaehlen({});
    dlg->OnArchivieren();
    EXPECT_EQ(m_fake.meldungen,
        (QStringList { u"1:"_s + StringTable::load(Res::IDS_KEINE_DATENBANK_AUSGEWAEHLT),
            u"4:"_s + StringTable::format(Res::IDS_ARCHIV_ERGEBNIS, { 0, 0 }) }));
    // The root is remembered even though no database was archived.
    EXPECT_EQ(CIniFile::GetProgramString(SettingsKeys::Archiv::Path), m_tmp.file(u"a"_s));
    EXPECT_TRUE(dlg->EscHinweis()->isHidden());
}

// "..." asks for the folder under string 349, starting at the root shown; a cancel keeps it.
TEST_F(ArchivTest, TheFolderChoiceStartsAtTheRootAndReplacesIt)
{
    QStringList fragen;
    bool bWaehlen = true;
    // Built by hand because oeffnen() sets no folder choice. The callback gets the current root in
    // strOrdner and replaces it there; its return value tells whether the choice counts.
    CDlgArchiv::Dienste d;
    d.ordnerWahl = [&](const QString& strTitel, QString& strOrdner, QWidget*) {
        fragen.append(strTitel + u'|' + strOrdner);
        if (bWaehlen)
            strOrdner = u"/media/archiv"_s;
        return bWaehlen;
    };
    CDlgArchiv dlg(nullptr, m_kuvo, d);
    dlg.InitDialog();
    dlg.ZielFeld()->setText(u"/mnt/alt"_s);
    dlg.OnWaehlen();
    EXPECT_EQ(dlg.ZielFeld()->text(), u"/media/archiv"_s);
    bWaehlen = false;
    dlg.OnWaehlen();
    EXPECT_EQ(dlg.ZielFeld()->text(), u"/media/archiv"_s);
    EXPECT_EQ(fragen,
        (QStringList { u"Verzeichnis für das Archiv auswählen|/mnt/alt"_s,
            u"Verzeichnis für das Archiv auswählen|/media/archiv"_s }));
}

// The key press is sent from inside the copy, out of the signal for the third file of "Berta". Its
// 40 pictures leave plenty to copy at that point, so a stop that takes effect leaves a folder that
// is clearly incomplete.
TEST_F(ArchivTest, EscDuringTheSecondCopyStopsItAndTheRun)
{
    anlegen({ .ordner = u"x/Anna"_s, .name = u"Anna"_s, .nBilder = 2 });
    anlegen({ .ordner = u"x/Berta"_s, .name = u"Berta"_s, .nBilder = 40 });
    anlegen({ .ordner = u"x/Clara"_s, .name = u"Clara"_s, .nBilder = 2 });
    auto dlg = oeffnen();
    dlg->show();
    const QString strWurzel = m_tmp.mkdir(u"a"_s);
    dlg->ZielFeld()->setText(strWurzel);
    // The first click sorts descending, the second ascending. The rows are looked up only
    // afterwards, and "Anna" has to come before "Berta" so that one finished copy exists when Esc
    // arrives.
    dlg->Sortieren(CDlgArchiv::SPALTE_NAME);
    dlg->Sortieren(CDlgArchiv::SPALTE_NAME); // Anna, Berta, Clara
    dlg->Auswaehlen({ zeile(*dlg, u"Anna"_s), zeile(*dlg, u"Berta"_s), zeile(*dlg, u"Clara"_s) });
    QString strAktuell;
    int nInBerta = 0;
    bool bEscSichtbar = false;
    // Whether the hint is visible is noted during the run, because it is hidden again at the end.
    // It can only count as visible here since the dialog itself was shown before.
    QObject::connect(dlg.get(), &CDlgArchiv::DatenbankBeginnt, [&](const QString& strName) {
        strAktuell = strName;
        bEscSichtbar = dlg->EscHinweis()->isVisible();
    });
    QObject::connect(dlg.get(), &CDlgArchiv::DateiKopiert, [&](const QString&) {
        if (strAktuell == u"Berta"_s && ++nInBerta == 3)
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
    });
    dlg->OnArchivieren();
    EXPECT_TRUE(bEscSichtbar);
    EXPECT_TRUE(dlg->isVisible()) << "Esc stops the run, not the dialog";
    // strAktuell keeps the last database that was begun, so any other name would mean that "Clara"
    // was started after the stop.
    EXPECT_EQ(strAktuell, u"Berta"_s) << "the run went on after Esc";
    EXPECT_LT(dateien(strWurzel + u"/Berta"_s).size(), dateien(m_tmp.file(u"x/Berta"_s)).size());
    EXPECT_FALSE(QFileInfo::exists(strWurzel + u"/Clara"_s));
    EXPECT_TRUE(gleich(m_tmp.file(u"x/Anna"_s), strWurzel + u"/Anna"_s));
    const QString strAbbruch = u"2:"_s + StringTable::load(Res::IDS_AKTION_ABGEBROCHEN);
    // One archived, one not: the stopped "Berta" counts as not archived, while "Clara", which was
    // never begun, appears in neither number.
    const QString strSumme = u"4:"_s + StringTable::format(Res::IDS_ARCHIV_ERGEBNIS, { 1, 1 });
    const qsizetype nAbbruch = m_fake.meldungen.indexOf(strAbbruch);
    ASSERT_GE(nAbbruch, 0) << qPrintable(m_fake.meldungen.join(u"\n"_s));
    EXPECT_EQ(m_fake.meldungen.last(), strSumme);
    // The list names the stopped copy, under the archive's title.
    EXPECT_EQ(m_fake.meldungen.filter(u"Liste:"_s + StringTable::load(Res::IDS_ARCHIV_FEHLER)).size(), 1);
    EXPECT_EQ(m_fake.meldungen.filter(u"das Kopieren wurde abgebrochen"_s).size(), 1);
    EXPECT_TRUE(dlg->EscHinweis()->isHidden());
}

// The signal for each copied file supplies the evidence: the first run must report every file, the
// second only the changed one.
TEST_F(ArchivTest, OnlyChangedFilesAreCopiedTheSecondTime)
{
    anlegen({ .ordner = u"x/Urlaub"_s, .name = u"Ferien"_s, .nBilder = 5 });
    const QString strWurzel = m_tmp.mkdir(u"a"_s);
    const auto lauf = [&] {
        // Option 1 keeps the existing folder and its files, so the second run has something to
        // compare with. Each run uses a new dialog and selects nothing itself, as the only row is
        // already selected on opening.
        auto dlg = oeffnen(CDlgArchiv::Optionen { .nVorhanden = 1, .bNurGeaenderte = true });
        dlg->ZielFeld()->setText(strWurzel);
        QStringList kopiert;
        QObject::connect(
            dlg.get(), &CDlgArchiv::DateiKopiert, [&](const QString& strZiel) { kopiert.append(strZiel); });
        dlg->OnArchivieren();
        EXPECT_EQ(dlg->Archiviert(), 1);
        return kopiert;
    };
    const QStringList erst = lauf();
    EXPECT_EQ(erst.size(), dateien(m_tmp.file(u"x/Urlaub"_s)).size());
    // One picture changes (another size); the database file stays as it was.
    const QString strBild = u"x/Urlaub/"_s + CKuvo::GetRelativeBildPath(3, u"jpg"_s);
    // The stored picture of 64 x 48 is replaced by one of 80 x 60 under the same name, so the
    // entry in the database needs no change.
    QImage neu(80, 60, QImage::Format_RGB32);
    neu.fill(Qt::red);
    m_tmp.write(strBild, EncodeImage(neu, "jpeg", 70));
    const QStringList dann = lauf();
    // The complete list is compared, so copying the database or info file again would fail here as
    // well.
    EXPECT_EQ(dann, QStringList { strWurzel + u"/Urlaub/"_s + CKuvo::GetRelativeBildPath(3, u"jpg"_s) });
    EXPECT_TRUE(gleich(m_tmp.file(u"x/Urlaub"_s), strWurzel + u"/Urlaub"_s));
}

// The database file of the archive is one state of the file, copied under the library's lock: a
// journal left beside it in the source is not carried over, and the copy is sound.
TEST_F(ArchivTest, TheDatabaseCopyIsSoundAndItsJournalStaysBehind)
{
    anlegen({ .ordner = u"x/Urlaub"_s, .name = u"Ferien"_s, .nBilder = 3 });
    // An empty journal holds nothing to roll back, so SQLite leaves the database as it is. The
    // file merely has to be present for the copy to skip it.
    m_tmp.write(u"x/Urlaub/Korvinax.db-journal"_s, QByteArray());
    const QString strWurzel = m_tmp.mkdir(u"a"_s);
    auto dlg = oeffnen();
    dlg->ZielFeld()->setText(strWurzel);
    dlg->OnArchivieren();
    EXPECT_EQ(dlg->Archiviert(), 1);
    EXPECT_FALSE(QFileInfo::exists(strWurzel + u"/Urlaub/Korvinax.db-journal"_s));
    EXPECT_EQ(sqlite3(strWurzel + u"/Urlaub/Korvinax.db"_s, u"PRAGMA integrity_check"_s), u"ok"_s);
    EXPECT_EQ(sqlite3(strWurzel + u"/Urlaub/Korvinax.db"_s, u"SELECT count(*) FROM Text"_s), u"3"_s);
    // The copy carries the modification time of its source, not the time of the run.
    EXPECT_EQ(QFileInfo(strWurzel + u"/Urlaub/Korvinax.db"_s).lastModified(),
        QFileInfo(m_tmp.file(u"x/Urlaub/Korvinax.db"_s)).lastModified());
}

// Another program in the middle of a write (holding the file exclusively) is waited for: the
// copy is taken only once its transaction is over, and holds what it committed.
TEST_F(ArchivTest, TheDatabaseCopyWaitsForAnotherProgramsWrite)
{
    anlegen({ .ordner = u"x/Urlaub"_s, .name = u"Ferien"_s, .nBilder = 3 });
    const QString strDatei = m_tmp.file(u"x/Urlaub/Korvinax.db"_s);
    const QString strWurzel = m_tmp.mkdir(u"a"_s);
    auto dlg = oeffnen();
    dlg->ZielFeld()->setText(strWurzel);
    QElapsedTimer uhr;
    {
        // The clock starts only after the lock is confirmed, so part of the 400 may already be
        // over; the check below therefore asks for 300. The block ends the foreign writer before
        // the files are compared, so both sides are read after its commit.
        ForeignSqliteLock schreiber(strDatei, 400);
        ASSERT_TRUE(schreiber.gesperrt());
        uhr.start();
        dlg->OnArchivieren();
    }
    EXPECT_GE(uhr.elapsed(), 300);
    EXPECT_EQ(dlg->Archiviert(), 1);
    EXPECT_TRUE(gleich(m_tmp.file(u"x/Urlaub"_s), strWurzel + u"/Urlaub"_s));
    EXPECT_EQ(sqlite3(strWurzel + u"/Urlaub/Korvinax.db"_s, u"PRAGMA integrity_check"_s), u"ok"_s);
}

// ---- compacting and testing ---------------------------------------------------------------

TEST_F(ArchivTest, CompactingAsksNothingAndListsWhatItLeftAlone)
{
    anlegen({ .ordner = u"x/Gross"_s, .name = u"Gross"_s, .nBilder = 3 });
    anlegen({ .ordner = u"x/Versteckt"_s, .name = u"Versteckt"_s, .nBilder = 2, .bHide = true });
    anlegen({ .ordner = u"x/Alt"_s, .name = u"Alt"_s, .nBilder = 1, .readOnly = u"1"_s });
    const QString strFehlt = anlegen({ .ordner = u"x/Fehlt"_s, .name = u"Fehlt"_s, .nBilder = 1 });
    // Removed only after registration, so the registry still lists the database and the dialog has
    // a row that cannot be opened.
    QFile::remove(m_tmp.file(u"x/Fehlt/Korvinax.db"_s));
    // Rows that are deleted again leave free pages that only a compaction gives back.
    const QString strGross = m_tmp.file(u"x/Gross/Korvinax.db"_s);
    // 300 rows of 8000 random bytes make about 2.4 million bytes. Deleting them frees the pages
    // within the file without shrinking it, which the size check below confirms before the
    // compaction is judged by it.
    sqlite3(strGross,
        u"CREATE TABLE Ballast(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < 300) INSERT INTO Ballast SELECT randomblob(8000) FROM n; DELETE FROM Ballast;"_s);
    const qint64 nVorher = QFileInfo(strGross).size();
    ASSERT_GT(nVorher, 2000000);
    m_fake.answer = CRueckmeldung::IDNO; // a question would keep the file as it is

    auto dlg = oeffnen();
    // A hidden database is compacted too (opened by its folder).
    dlg->Auswaehlen({ zeile(*dlg, u"Gross"_s), zeile(*dlg, u"Versteckt"_s) });
    dlg->OnKomprimieren();
    EXPECT_EQ(dlg->VerzeichnisText()->text(), StringTable::load(Res::IDS_KOMPRIMIERT_OHNE_FEHLER));
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u"\n"_s));
    // Almost the whole file is ballast beside three small entries, so half the former size is a
    // generous limit that a file left as it was cannot meet.
    EXPECT_LT(QFileInfo(strGross).size(), nVorher / 2);
    EXPECT_EQ(sqlite3(strGross, u"PRAGMA integrity_check"_s), u"ok"_s);
    EXPECT_EQ(sqlite3(strGross, u"SELECT count(*) FROM Text"_s), u"3"_s);
    EXPECT_FALSE(m_kuvo.IsOpen());
    EXPECT_EQ(dlg->GesamtBalken()->value(), dlg->GesamtBalken()->maximum());

    dlg->Auswaehlen({ zeile(*dlg, u"Alt"_s), zeile(*dlg, u"Fehlt"_s) });
    dlg->OnKomprimieren();
    // Both failures are collected into one list at the end of the run rather than shown one by
    // one, and the text for success stays empty.
    ASSERT_EQ(m_fake.meldungen.size(), 1) << qPrintable(m_fake.meldungen.join(u"\n"_s));
    const QString strListe = m_fake.meldungen.first();
    EXPECT_TRUE(strListe.startsWith(u"Liste:"_s + StringTable::load(Res::IDS_KOMPRIMIERUNG_FEHLER)));
    EXPECT_TRUE(strListe.contains(StringTable::format(Res::IDS_ARCHIV_SCHREIBGESCHUETZT, { u"Alt"_s })));
    EXPECT_TRUE(strListe.contains(StringTable::format(Res::IDS_ARCHIV_NICHT_ZU_OEFFNEN, { u"Fehlt"_s })));
    EXPECT_TRUE(dlg->VerzeichnisText()->text().isEmpty());
    // Each database was made current in turn.
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), strFehlt);
}

// Both databases are shown and writable, so anlegen() gave them thumbnail rows and the removed
// picture file is the only damage to report.
TEST_F(ArchivTest, TestingNamesTheDatabaseAfterItsProblemLines)
{
    anlegen({ .ordner = u"x/Gut"_s, .name = u"Gut"_s, .nBilder = 2 });
    anlegen({ .ordner = u"x/Luecke"_s, .name = u"Luecke"_s, .nBilder = 3 });
    const QString strWeg = m_tmp.file(u"x/Luecke/"_s + CKuvo::GetRelativeBildPath(2, u"jpg"_s));
    ASSERT_TRUE(QFile::remove(strWeg));

    auto dlg = oeffnen();
    dlg->Auswaehlen({ zeile(*dlg, u"Gut"_s) });
    dlg->OnTesten();
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u"\n"_s));
    EXPECT_EQ(dlg->VerzeichnisText()->text(), StringTable::load(Res::IDS_ARCHIV_TEST_OHNE_FEHLER));

    dlg->Auswaehlen({ zeile(*dlg, u"Gut"_s), zeile(*dlg, u"Luecke"_s) });
    dlg->OnTesten();
    // Everything from the run arrives as one message, which is split into lines so that the order
    // can be checked: title first, then the file's line, then directly below it the line naming
    // the database.
    ASSERT_EQ(m_fake.meldungen.size(), 1) << qPrintable(m_fake.meldungen.join(u"\n"_s));
    const QStringList zeilen = m_fake.meldungen.first().split(u'\n');
    EXPECT_EQ(zeilen.first(), u"Liste:"_s + StringTable::load(Res::IDS_ARCHIV_TEST_FEHLER));
    const qsizetype nDatei = zeilen.indexOf(StringTable::format(Res::IDS_DATEI_FEHLT, { strWeg }));
    const qsizetype nDb = zeilen.indexOf(StringTable::format(Res::IDS_ARCHIV_FEHLERHAFT, { u"Luecke"_s }));
    ASSERT_GE(nDatei, 0) << qPrintable(zeilen.join(u"\n"_s));
    EXPECT_EQ(nDb, nDatei + 1);
    EXPECT_FALSE(m_kuvo.IsOpen());
}

// ---- the windows -----------------------------------------------------------------------------

TEST_F(ArchivTest, LayoutAt800x600AndTheOptionDialog)
{
    anlegen({ .ordner = u"x/Urlaub"_s, .name = u"Ferien"_s, .nBilder = 3 });
    anlegen({ .ordner = u"x/Garten"_s, .name = u"Garten"_s, .nBilder = 1 });
    auto dlg = oeffnen();
    dlg->resize(800, 600);
    dlg->show();
    QApplication::processEvents();
    // The layout is measured against the size the dialog really has, read after the events are
    // processed. At 800 x 600 the list would be 790 x 483 and the target field would start at 494.
    const int w = dlg->width();
    const int h = dlg->height();
    EXPECT_EQ(dlg->Liste()->geometry(), QRect(5, 5, w - 10, h - 117));
    const QRect ziel = dlg->ZielFeld()->geometry();
    EXPECT_EQ(ziel.left(), 145);
    EXPECT_EQ(ziel.top(), h - 104 - 2);
    const QRect waehlen = dlg->Knopf(Res::IDC_ARCHIV_WAEHLEN)->geometry();
    // QRect::right() and bottom() give the last pixel inside the rectangle, hence the + 1 before
    // the gap here and below. A field from 145 with a width of 300 ends at 444, so the button
    // starts at 450.
    EXPECT_EQ(waehlen.left(), ziel.right() + 1 + 5);
    EXPECT_EQ(dlg->GesamtBalken()->geometry().left(), 145);
    EXPECT_EQ(dlg->EinzelBalken()->geometry().left(), 145);
    EXPECT_GT(dlg->EinzelBalken()->geometry().top(), dlg->GesamtBalken()->geometry().bottom());
    EXPECT_EQ(dlg->VerzeichnisText()->geometry().left(), 5);
    QPushButton* pArchivieren = dlg->Knopf(Res::IDC_ARCHIV_ARCHIVIEREN);
    QPushButton* pKomprimieren = dlg->Knopf(Res::IDC_ARCHIV_KOMPRIMIEREN);
    QPushButton* pTesten = dlg->Knopf(Res::IDC_ARCHIV_TESTEN);
    QPushButton* pSchliessen = dlg->Knopf(CRueckmeldung::IDCANCEL);
    EXPECT_EQ(pArchivieren->geometry().left(), 5);
    EXPECT_EQ(pArchivieren->geometry().top(), dlg->VerzeichnisText()->geometry().bottom() + 1 + 8);
    EXPECT_EQ(pKomprimieren->geometry().left(), pArchivieren->geometry().right() + 1 + 10);
    EXPECT_EQ(pTesten->geometry().left(), pKomprimieren->geometry().right() + 1 + 10);
    EXPECT_EQ(pSchliessen->geometry().left(), pTesten->geometry().right() + 1 + 10);
    EXPECT_EQ(dlg->EscHinweis()->geometry().left(), pSchliessen->geometry().right() + 1 + 10);
    EXPECT_EQ(dlg->EscHinweis()->geometry().top(), pSchliessen->geometry().top() + 2);
    EXPECT_LE(pSchliessen->geometry().bottom(), h);
    EXPECT_TRUE(dlg->EscHinweis()->isHidden());
    EXPECT_EQ(dlg->EscHinweis()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    dlg->ZielFeld()->setText(u"/media/archiv"_s);
    EXPECT_TRUE(SaveScreenshot(*dlg, u"archiv"_s));

    CDlgArchivOption option;
    // Changed before InitDialog() on purpose: the checks after it show that it puts the defaults
    // back and does not keep what was set earlier.
    option.Vorhanden(3)->setChecked(true);
    option.NurArchivbit()->setChecked(true);
    option.InitDialog();
    EXPECT_TRUE(option.Benennung(0)->isChecked());
    EXPECT_TRUE(option.Vorhanden(0)->isChecked());
    EXPECT_FALSE(option.NurArchivbit()->isChecked());
    EXPECT_FALSE(option.ArchivbitLoeschen()->isEnabled());
    EXPECT_FALSE(option.ArchivbitLoeschen()->toolTip().isEmpty());
    EXPECT_EQ(option.LoeschHinweis()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(option.OkKnopf()->text(), u"Archivieren"_s);
    option.Benennung(1)->setChecked(true);
    option.Vorhanden(2)->setChecked(true);
    option.NurArchivbit()->setChecked(true);
    // Werte() reads the controls as they stand: the number of the checked button in each group
    // becomes the option's value, and NurArchivbit() becomes bNurGeaenderte.
    const CDlgArchiv::Optionen werte = option.Werte();
    EXPECT_EQ(werte.nBenennung, 1);
    EXPECT_EQ(werte.nVorhanden, 2);
    EXPECT_TRUE(werte.bNurGeaenderte);
    option.show();
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(option, u"archiv-optionen"_s));
}

} // namespace
