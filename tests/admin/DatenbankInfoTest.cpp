// The facts on databases offscreen: the information dialog over a filled block and a faked
// free space, its extra counts over a shown list, the table of all databases over a
// registry with real files behind it (its figures from the worker, sorting, the double
// click), and the remark dialog over real info files, read-only ones included.

#include "admin/DatenbankInfoAnschluss.h"
#include "admin/DlgBemerkung.h"
#include "admin/DlgInfo.h"
#include "admin/DlgInfoKuvoAll.h"

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/anschluss/DatenbankAnschluss.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/work/PfadAnfrage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Free space in MB that fakeFrei reports. It is a global because the fake is a free function with
// no fixture at hand, and it keeps its value from one test to the next, so a test that depends on
// it sets it first.
qint64 g_nFreiMB = -1;
// Gives the same answer for every folder and leaves the second argument untouched.
qint64 fakeFrei(const QString&, qint64*)
{
    return g_nFreiMB;
}

// Runs the dialogs over a registry file and databases in a temporary folder, with the free space
// faked and the messages recorded. Tests lay out the folders, call Registrieren() and only then
// build a dialog.
class InfoTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        ini = tree.file(u"Korvinax.ini"_s);
        // Writes a registry with AnzDB=0 before the profile is created, so the profile has a file
        // at its path from the start.
        Registrieren(QString());
        profile = std::make_unique<PrivateProfile>(ini);
        // The services get bare pointers to the fixture's profile and recorder, so both have to
        // stay alive as long as a dialog may ask for them.
        changeServices([this](CoreServices& s) {
            s.document.programProfile = profile.get();
            s.ui.feedback = &meldungen;
            s.document.registryDatabase = CKuvo::GetIniDatenbank();
            s.settings.freeSpaceQuery = &fakeFrei;
        });
    }
    void TearDown() override
    {
        // Temporary entries are registered through static calls and are not part of the fixture.
        // Left in place, the "extern" row of one test could turn up in the table of the next.
        CKuvoIni::DeleteAllTempDB_Eintrag();
        CoreServicesFixture::TearDown();
    }

    /// The registry: `keys` in [Datenbank_Alle] and `sektionen` after it ("\n" line ends).
    void Registrieren(const QString& sektionen, const QStringList& keys = {})
    {
        // AnzDB follows from the number of keys, but the sections are not compared with them: a
        // caller has to pass a key here and write its section as well. Two keys give AnzDB=2 and
        // two "=0" lines.
        QString text = u"[Datenbank]\nVersion=2\nAnzDB=%1\n[Datenbank_Alle]\n"_s.arg(keys.size());
        for (const QString& k : keys)
            text += k + u"=0\n"_s;
        text += sektionen;
        // Done once over the finished text, so callers and sektion() write plain "\n". A "\r\n"
        // passed in would end up with two carriage returns.
        text.replace(u"\n"_s, u"\r\n"_s);
        tree.write(u"Korvinax.ini"_s, StoredText::encode(text));
    }

    /// A real SQLite database `strName` with `nBilder` pictures in <tmp>/`strOrdner`; its folder.
    QString Datenbank(const QString& strOrdner, const QString& strName, int nBilder, bool bKopien = true)
    {
        // The folder is returned with its closing slash. The tests append file names to it
        // directly and write it into the registry in this form, so the Path column is expected to
        // show the slash too.
        const QString strPfad = tree.mkdir(strOrdner) + u'/';
        EXPECT_TRUE(
            CKuvo::CreateDatenbank(strPfad + u"Korvinax.db"_s, 36, strName, bKopien, QString(), true));
        CKuvoSQLite db;
        EXPECT_TRUE(db.Open(strPfad + u"Korvinax.db"_s, false, false));
        // One transaction around all the records, so a database of twelve pictures needs one
        // commit instead of twelve. The records carry just an extension, which is enough to be
        // counted.
        EXPECT_TRUE(db.BeginTransaction());
        for (int i = 0; i < nBilder; ++i) {
            CBild bild;
            bild.SetExtention(u"jpg");
            db.AddBild(bild);
        }
        EXPECT_TRUE(db.CommitTransaction());
        return strPfad;
    }

    // Declared first and therefore destroyed last, after the profile that works on a file inside
    // this tree.
    TempTree tree;
    QString ini;
    std::unique_ptr<PrivateProfile> profile;
    RecordingFeedback meldungen;
};

// ---- CDlgInfo ----------------------------------------------------------------------------

TEST_F(InfoTest, TheInformationShowsTheBlockAndWarnsOnceWhenTheDriveIsNearlyFull)
{
    // The rows sit on both sides of the limit: 99 and 0 warn, 100 does not. With -1 the free space
    // is unknown, which must not be taken for a full drive although it is below 100.
    struct Fall
    {
        qint64 nFrei;
        bool bWarnung;
    };
    const Fall faelle[] = { { 99, true }, { 0, true }, { 100, false }, { 5000, false }, { -1, false } };
    const QString strBox = StringTable::format(Res::IDS_WENIG_FREIER_PLATZ, { 99 });
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nFrei);
        g_nFreiMB = f.nFrei;
        // The recorder belongs to the fixture and collects over all rows; without clearing it the
        // count of one box per row would include the boxes of earlier rows.
        meldungen.shown.clear();
        INFODLG_DATEN daten;
        daten.strName = u"Urlaub"_s;
        daten.strVerzeichnis = tree.mkdir(u"Urlaub"_s);
        daten.strBemerkung = u"Sommer am See"_s;
        daten.nAnzahl = 1234;
        daten.nGroesseKB = 2048;
        daten.nAngezeigt = 17;
        daten.nMarkiert = 3;
        daten.strBildPfad = u"/bilder/IMG_1.jpg"_s;
        daten.nBildKB = 512;
        daten.nSQLite = 1;
        daten.bDuplikate = true;
        CDlgInfo dlg(nullptr, daten);
        dlg.InitDialog();
        // Before the dialog shows, the ticks pass by.
        QTest::qWait(250);
        // The dialog is initialised but not yet shown, so even the rows that do warn must have
        // stayed quiet up to here.
        EXPECT_TRUE(meldungen.shown.isEmpty());
        dlg.show();
        // The first tick may come late on a slow run (sanitizers on a busy machine: over 5 s seen
        // under ThreadSanitizer); the ticks after it never show the box again.
        if (f.bWarnung) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !meldungen.shown.isEmpty(); }, 30000));
        }
        // Leaves time for further ticks. In a warning row a second box would now be recorded and
        // break the count of 1 below; in the other rows this is the time in which a wrong box
        // could appear.
        QTest::qWait(350);
        const QStringList felder
            = { dlg.Feld(Res::IDC_INFO_NAME)->text(), dlg.Feld(Res::IDC_INFO_VERZEICHNIS)->text(),
                  dlg.Feld(Res::IDC_INFO_BEMERKUNG)->text(), dlg.Feld(Res::IDC_INFO_ANZAHL)->text(),
                  dlg.Feld(Res::IDC_INFO_GROESSE)->text(), dlg.Feld(Res::IDC_INFO_FREI)->text(),
                  dlg.Feld(Res::IDC_INFO_ANGEZEIGT)->text(), dlg.Feld(Res::IDC_INFO_MARKIERT)->text(),
                  dlg.Feld(Res::IDC_INFO_DATEI)->text(), dlg.Feld(Res::IDC_INFO_DATEIGROESSE)->text() };
        // Same order as the fields collected above. An unknown free space of -1 leaves its field
        // empty instead of showing the number.
        EXPECT_EQ(felder,
            QStringList({ u"Urlaub"_s, daten.strVerzeichnis, u"Sommer am See"_s, u"1234"_s, u"2048"_s,
                f.nFrei >= 0 ? QString::number(f.nFrei) : QString(), u"17"_s, u"3"_s, u"/bilder/IMG_1.jpg"_s,
                u"512"_s }));
        // Both boxes merely display a state, so they are disabled whether ticked or not.
        EXPECT_TRUE(dlg.Kopien()->isChecked());
        EXPECT_FALSE(dlg.Kopien()->isEnabled());
        EXPECT_FALSE(dlg.NurLesen()->isChecked());
        EXPECT_FALSE(dlg.NurLesen()->isEnabled());

        QLineEdit* frei = dlg.Feld(Res::IDC_INFO_FREI);
        // The colour is taken from the painted widget, not from its palette. The sample lies six
        // pixels in from the right edge at half height: in an image of 120 by 24 pixels that is
        // (114, 12).
        const QImage bild = frei->grab().toImage();
        const QColor farbe = bild.pixelColor(bild.width() - 6, bild.height() / 2);
        EXPECT_EQ(farbe == QColor(255, 128, 128), f.bWarnung) << qPrintable(farbe.name());
        // An ASSERT, because the lines below read shown[0], which does not exist if the box is
        // missing.
        ASSERT_EQ(meldungen.shown.size(), f.bWarnung ? 1 : 0);
        if (f.bWarnung) {
            EXPECT_EQ(meldungen.shown[0].first, CRueckmeldung::ART_AUSRUFEZEICHEN);
            EXPECT_EQ(
                meldungen.shown[0].second, StringTable::format(Res::IDS_WENIG_FREIER_PLATZ, { f.nFrei }));
        }
        // The other rows compare with a text formatted from their own value; this one also
        // compares with the text formatted from the literal 99. The picture is taken in this row
        // alone, so it shows the warning colour.
        if (f.nFrei == 99) {
            EXPECT_EQ(meldungen.shown[0].second, strBox);
            SaveScreenshot(dlg, u"datenbank-info"_s);
        }
    }
}

TEST_F(InfoTest, TheVersionLabelNamesTheEngineOfTheShownDatabase)
{
    // The DAO mark counts only when nSQLite is 0: '#' and '$' then name a version, while no mark
    // or an unknown one such as 'x' leaves the label empty instead of guessing.
    struct Fall
    {
        int nSQLite;
        char cDao;
        QString erwartet;
    };
    // A DAO mark left from a Jet database of the same run does not name an SQLite database.
    const Fall faelle[] = { { 1, '$', u"SQLite"_s }, { 1, 0, u"SQLite"_s }, { 0, '#', u"DAO 3.5"_s },
        { 0, '$', u"DAO 3.6"_s }, { 0, 0, QString() }, { 0, 'x', QString() } };
    // Set here as well, since the tests may run alone or in another order and the global could
    // still hold a value that warns.
    g_nFreiMB = -1;
    for (const Fall& f : faelle) {
        INFODLG_DATEN daten;
        daten.nSQLite = f.nSQLite;
        daten.cDaoVersion = f.cDao;
        CDlgInfo dlg(nullptr, daten);
        dlg.InitDialog();
        EXPECT_EQ(dlg.Version()->text(), f.erwartet) << f.nSQLite << " " << int(f.cDao);
    }
}

TEST_F(InfoTest, TheExtraCountsTellLoadedBitmapsAndThumbnailsOfTheShownList)
{
    // Seven pictures in three groups: 0 and 1 hold a bitmap and a thumbnail, 2 to 4 a thumbnail
    // only, 5 and 6 nothing. That makes 2 bitmaps and 2 + 3 = 5 thumbnails, so a picture with both
    // is counted in both lines.
    CBildArray liste;
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::red);
    for (int i = 0; i < 7; ++i) {
        auto* pBild = new CBild;
        if (i < 2) {
            EXPECT_TRUE(pBild->SetBitmap(bild)); // bitmap and thumbnail
        } else if (i < 5) {
            EXPECT_TRUE(pBild->AdoptThumbnail(bild.scaled(20, 15)));
        }
        liste.Add(pBild);
    }
    EXPECT_EQ(CDlgInfo::ErweitertText(liste), u"Aktive Bitmaps = 2\r\nAktive Miniaturbilder = 5\r\n\r\n"_s);
    EXPECT_EQ(
        CDlgInfo::ErweitertText(CBildArray()), u"Aktive Bitmaps = 0\r\nAktive Miniaturbilder = 0\r\n\r\n"_s);
}

// ---- CDlgInfoKuvoAll ---------------------------------------------------------------------

const QString K1 = u"{11111111-AAAA-4BBB-8CCC-111111111111}"_s;
const QString K2 = u"{22222222-AAAA-4BBB-8CCC-222222222222}"_s;
const QString K3 = u"{33333333-AAAA-4BBB-8CCC-333333333333}"_s;
const QString K4 = u"{44444444-AAAA-4BBB-8CCC-444444444444}"_s;
const QString K5 = u"{55555555-AAAA-4BBB-8CCC-555555555555}"_s;
// Key of the temporary entry. It is handed to AddTempDB_Eintrag and does not appear in the
// registry file.
const QString KT = u"{77777777-AAAA-4BBB-8CCC-777777777777}"_s;

// The four values go into one arg() call, which replaces all places in a single pass, so a "%1"
// inside a name or path would stay as it is. The "\n" at the end closes the section, so that
// sections can be joined with "+"; extra lines are separated by "\n" without one at the end.
QString sektion(const QString& key, const QString& name, const QString& pfad, const QString& extra)
{
    return u"[%1]\nDB=%2\nPath=%3\n%4\n"_s.arg(key, name, pfad, extra);
}

/// Every row's texts joined by "|", in shown order.
QStringList zeilen(const CDlgInfoKuvoAll& dlg)
{
    QStringList z;
    for (int r = 0; r < dlg.Liste()->GetItemCount(); ++r) {
        QStringList texte;
        // Every column goes in, empty cells too, so a row without a remark shows "||" and a value
        // in the wrong column cannot go unnoticed.
        for (int c = 0; c < CDlgInfoKuvoAll::SPALTEN; ++c)
            texte.append(dlg.Liste()->GetItemText(r, c));
        z.append(texte.join(u'|'));
    }
    return z;
}

// One column from top to bottom as shown, which makes the sort order directly comparable.
QStringList spalte(const CDlgInfoKuvoAll& dlg, int nSpalte)
{
    QStringList z;
    for (int r = 0; r < dlg.Liste()->GetItemCount(); ++r)
        z.append(dlg.Liste()->GetItemText(r, nSpalte));
    return z;
}

// Waits until the worker's figures have arrived. The flag is asked first because a spy created
// after the signal would wait in vain. ASSERT_TRUE leaves only this helper: after a timeout the
// test counts as failed, but the caller goes on.
void warten(CDlgInfoKuvoAll& dlg)
{
    if (!dlg.IsZaehlungFertig()) {
        QSignalSpy fertig(&dlg, &CDlgInfoKuvoAll::ZaehlungFertig);
        ASSERT_TRUE(fertig.wait(10000));
    }
}

TEST_F(InfoTest, AllDatabasesShowEveryVisibleEntryWithItsFiguresAndSettings)
{
    const QString a = Datenbank(u"db/a"_s, u"Archiv"_s, 3);
    const QString b = Datenbank(u"db/b"_s, u"Urlaub"_s, 12, false);
    const QString c = tree.mkdir(u"db/c"_s) + u'/';
    // A file of exactly 2,048 KB that is no database: its count is 0.
    tree.write(u"db/c/Korvinax.mdb"_s, QByteArray(2048 * 1024, 'x'));
    const QString d = Datenbank(u"db/d"_s, u"Versteckt"_s, 1);
    {
        // The block is read before it is written, so that the other values go back as they were
        // found and only the remark differs.
        DB_INFO info;
        info.m_strVerzeichnis = a;
        ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false));
        info.m_strBemerkung = u"Alte Fotos"_s;
        ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
    }
    // Each section stands for a rule. K3 shows "Link" although NoDup=1 is set as well, and its
    // empty ReadOnly gives an empty cell, not "Nein". K4 is hidden by Hide=1. K5 has no name and
    // must be missing in both runs, even though its folder holds a real database.
    Registrieren(sektion(K1, u"Archiv"_s, a, u"ReadOnly=0\nNoDup=0\nSQLite=1"_s)
            + sektion(K2, u"Urlaub"_s, b, u"ReadOnly=1\nNoDup=1\nSQLite=1"_s)
            + sektion(K3, u"Jet"_s, c, u"ReadOnly=\nNoDup=1\nLink=1\nDAOVersion=36"_s)
            + sektion(K4, u"Versteckt"_s, d, u"NoDup=0\nSQLite=1\nHide=1"_s)
            + sektion(K5, QString(), d, u"NoDup=0\nSQLite=1"_s),
        { K1, K2, K3, K4, K5 });
    // An entry that exists in memory only and points to an empty folder: it must still get a row,
    // with size 0 and count 0. DAOVersion 35 is expected as "3.50", NoDup 1 as "Verknüpfung".
    auto temp = std::make_unique<DB_EINTRAG>();
    temp->m_strKey = KT;
    temp->m_strDB = u"extern"_s;
    temp->m_strPath = tree.mkdir(u"db/t"_s) + u'/';
    temp->m_strReadOnly = u"0"_s;
    temp->m_strNoDup = u"1"_s;
    temp->m_strDAOVersion = u"35"_s;
    ASSERT_TRUE(CKuvoIni::AddTempDB_Eintrag(std::move(temp)));

    // Whole kilobytes, rounded down by the integer division. They go into the expected text
    // without a thousands dot, which agrees with the table as long as the files stay below 1,000
    // KB.
    const qint64 nKbA = QFileInfo(a + u"Korvinax.db"_s).size() / 1024;
    const qint64 nKbB = QFileInfo(b + u"Korvinax.db"_s).size() / 1024;
    struct Fall
    {
        bool bShift;
        QStringList erwartet;
    };
    // Sorted by name without regard to case: "extern" stands between "Archiv" and "Jet", where a
    // plain comparison of character codes would put it last.
    const QStringList sichtbar = {
        u"Archiv|Kopie|%1|3|%2|Alte Fotos|SQLite|Nein"_s.arg(nKbA).arg(a),
        u"extern|Verknüpfung|0|0|%1||3.50|Nein"_s.arg(tree.file(u"db/t"_s) + u'/'),
        u"Jet|Link|2.048|0|%1||3.60|"_s.arg(c),
        u"Urlaub|Verknüpfung|%1|12|%2||SQLite|Ja"_s.arg(nKbB).arg(b),
    };
    QStringList mitVersteckt = sichtbar;
    // "Versteckt" follows "Urlaub" in the sorted order, so appending it keeps the expected list
    // sorted.
    mitVersteckt.append(
        u"Versteckt|Kopie|%1|1|%2||SQLite|"_s.arg(QFileInfo(d + u"Korvinax.db"_s).size() / 1024).arg(d));
    const Fall faelle[] = { { false, sichtbar }, { true, mitVersteckt } };
    for (const Fall& f : faelle) {
        // Set before the dialog is built. With shiftAtStart the hidden entry joins the others;
        // nothing else in the table may change.
        changeServices([&](CoreServices& s) { s.start.shiftAtStart = f.bShift; });
        CDlgInfoKuvoAll dlg;
        dlg.InitDialog();
        warten(dlg);
        EXPECT_EQ(zeilen(dlg), f.erwartet) << f.bShift;
        if (!f.bShift) {
            dlg.show();
            QTest::qWait(50);
            SaveScreenshot(dlg, u"alle-datenbanken"_s);
        }
    }
}

TEST_F(InfoTest, AllDatabasesFormatThousandsAndSortNumbersAsNumbersBothWays)
{
    // Sizes 9, 10 and 100 KB, counts of the fake counter; the names sort otherwise.
    const int groessen[] = { 10, 100, 9 };
    // As numbers the order is 7, 12345, 100000; compared as text it would be 100000, 12345, 7. The
    // sizes 9, 10 and 100 give a sort by text away in the same manner.
    const qint64 anzahlen[] = { 12345, 7, 100000 };
    const QString namen[] = { u"beta"_s, u"Alpha"_s, u"gamma"_s };
    const QString keys[] = { K1, K2, K3 };
    QString sektionen;
    QHash<QString, qint64> zahlen;
    for (int i = 0; i < 3; ++i) {
        const QString ordner = tree.mkdir(u"db/%1"_s.arg(i)) + u'/';
        // The 100 bytes on top check the rounding: 10 * 1024 + 100 = 10340 bytes must be shown as
        // 10 KB, not 11.
        tree.write(u"db/%1/Korvinax.db"_s.arg(i), QByteArray(groessen[i] * 1024 + 100, 'x'));
        // The key is the folder with its slash, exactly as written to the registry. If the dialog
        // passed on another spelling, the lookup would give -1 and the count column would not
        // match.
        zahlen.insert(ordner, anzahlen[i]);
        // NoDup takes the values 0, 1 and 2, so the column of kinds has no equal entries and its
        // order is definite.
        sektionen += sektion(keys[i], namen[i], ordner, u"NoDup=%1\nSQLite=1"_s.arg(i));
    }
    Registrieren(sektionen, { K1, K2, K3 });
    // Holds its own copy of the table, as the dialog calls it on a worker thread.
    const auto zaehler = [zahlen](const QString& strOrdner, bool) { return zahlen.value(strOrdner, -1); };
    CDlgInfoKuvoAll dlg(nullptr, {}, zaehler);
    dlg.InitDialog();
    warten(dlg);
    // Sorted by name before any click, though registered as beta, Alpha, gamma. The counts below
    // must have moved along with their rows: 7 belongs to Alpha, 12345 to beta.
    EXPECT_EQ(spalte(dlg, CDlgInfoKuvoAll::SPALTE_NAME), QStringList({ u"Alpha"_s, u"beta"_s, u"gamma"_s }));
    EXPECT_EQ(
        spalte(dlg, CDlgInfoKuvoAll::SPALTE_ANZAHL), QStringList({ u"7"_s, u"12.345"_s, u"100.000"_s }));

    // The clicks act on one dialog one after the other, so a row depends on those before it and
    // cannot be moved freely. A first click on a column sorts downwards, the next one on the same
    // column upwards; going from the kind to the name starts downwards again.
    struct Klick
    {
        int nSpalte;
        QStringList namen; // the order afterwards
    };
    const Klick klicks[] = {
        { CDlgInfoKuvoAll::SPALTE_GROESSE, { u"Alpha"_s, u"beta"_s, u"gamma"_s } }, // 100, 10, 9
        { CDlgInfoKuvoAll::SPALTE_GROESSE, { u"gamma"_s, u"beta"_s, u"Alpha"_s } }, // 9, 10, 100
        { CDlgInfoKuvoAll::SPALTE_ANZAHL, { u"gamma"_s, u"beta"_s, u"Alpha"_s } },
        { CDlgInfoKuvoAll::SPALTE_ANZAHL, { u"Alpha"_s, u"beta"_s, u"gamma"_s } },
        { CDlgInfoKuvoAll::SPALTE_ART, { u"gamma"_s, u"Alpha"_s, u"beta"_s } }, // 2, 1, 0
        { CDlgInfoKuvoAll::SPALTE_NAME, { u"gamma"_s, u"beta"_s, u"Alpha"_s } }, // case ignored
        { CDlgInfoKuvoAll::SPALTE_NAME, { u"Alpha"_s, u"beta"_s, u"gamma"_s } },
    };
    for (const Klick& k : klicks) {
        dlg.Sortieren(k.nSpalte);
        EXPECT_EQ(spalte(dlg, CDlgInfoKuvoAll::SPALTE_NAME), k.namen) << k.nSpalte;
    }
    // The last click left the names ascending, so the sizes have to read 100, 10, 9: whole rows
    // move, not single columns.
    EXPECT_EQ(spalte(dlg, CDlgInfoKuvoAll::SPALTE_GROESSE), QStringList({ u"100"_s, u"10"_s, u"9"_s }));
}

TEST_F(InfoTest, AllDatabasesShowDotsWhileCountingAndDropLateFigures)
{
    const QString a = Datenbank(u"db/a"_s, u"Archiv"_s, 3);
    Registrieren(sektion(K1, u"Archiv"_s, a, u"NoDup=0\nSQLite=1"_s), { K1 });
    // Shared with the counter, which may still be running on a worker after the dialog has closed;
    // atomic, because both threads use the flags.
    auto frei = std::make_shared<std::atomic<bool>>(false);
    auto imGuiThread = std::make_shared<std::atomic<bool>>(false);
    const Qt::HANDLE gui = QThread::currentThreadId();
    // Stands in for a count that hangs on a slow drive: it returns only once the test sets the
    // flag. It also notes a call on the GUI thread, where such a wait would freeze the window.
    const auto zaehler = [frei, imGuiThread, gui](const QString&, bool) {
        if (QThread::currentThreadId() == gui)
            *imGuiThread = true;
        while (!*frei)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return qint64(2048);
    };
    // The path helper is one service for the whole program. Work left over from an earlier test
    // would spoil the count of busy workers below, so the test waits until it is idle.
    CPfadAnfrage& anfrage = CPfadAnfrage::Dienst();
    ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.beschaeftigt() == 0; }, 10000));
    auto dlg = std::make_unique<CDlgInfoKuvoAll>(nullptr, CDlgInfoKuvoAll::Dienste {}, zaehler);
    dlg->InitDialog();
    dlg->show();
    QTest::qWait(100);
    // The size shows dots as well, although only the count is held up: both figures of a row come
    // in together.
    EXPECT_EQ(spalte(*dlg, CDlgInfoKuvoAll::SPALTE_GROESSE), QStringList { u"…"_s });
    EXPECT_EQ(spalte(*dlg, CDlgInfoKuvoAll::SPALTE_ANZAHL), QStringList { u"…"_s });
    // The count holds one of the path helper's workers; no thread of the dialog's own.
    EXPECT_EQ(anfrage.beschaeftigt(), 1);
    EXPECT_EQ(anfrage.workersAlive()->load(), CPfadAnfrage::kWorker);
    // Closing does not wait for the hanging count, and its figures do not come in later.
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    *frei = true;
    // Once no question is open the count has returned; the 50 ms after it let the event loop
    // deliver a result that might be queued. Only then do the dots prove that the late figure 2048
    // was dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.offeneFragen() == 0; }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(spalte(*dlg, CDlgInfoKuvoAll::SPALTE_ANZAHL), QStringList { u"…"_s });
    // A count given up by closing is not a finished one.
    EXPECT_FALSE(dlg->IsZaehlungFertig());
    EXPECT_FALSE(*imGuiThread);

    // Opened again, the figures come, on the GUI thread.
    Qt::HANDLE fertigIn = nullptr;
    // Connected before InitDialog() starts the new count, so the signal cannot come too early.
    QObject::connect(dlg.get(), &CDlgInfoKuvoAll::ZaehlungFertig, dlg.get(),
        [&] { fertigIn = QThread::currentThreadId(); });
    // The same dialog object is initialised a second time. The flag is still set, so the counter
    // now returns at once.
    dlg->InitDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsZaehlungFertig(); }, 10000));
    EXPECT_EQ(spalte(*dlg, CDlgInfoKuvoAll::SPALTE_ANZAHL), QStringList { u"2.048"_s });
    EXPECT_EQ(fertigIn, gui);
    // The event loop runs once more after the dialog is gone, so that anything still on its way to
    // it would show up within this test.
    dlg.reset();
    QTest::qWait(50);
}

TEST_F(InfoTest, ADoubleClickOnARowOpensItsDatabase)
{
    const QString a = Datenbank(u"db/a"_s, u"Archiv"_s, 1);
    const QString b = Datenbank(u"db/b"_s, u"Urlaub"_s, 1);
    // Registered in the opposite order to the one shown: K1 is "Urlaub" and stands in row 1, K2 is
    // "Archiv" and stands in row 0. Taking the row number for the place in the registry would open
    // the wrong database.
    Registrieren(
        sektion(K1, u"Urlaub"_s, b, u"SQLite=1"_s) + sektion(K2, u"Archiv"_s, a, u"SQLite=1"_s), { K1, K2 });
    QStringList aufrufe;
    CDlgInfoKuvoAll::Dienste dienste;
    // Both callbacks note the default database at the moment they are called. This checks that the
    // choice is stored before either runs, and that the combo box is filled before the new
    // document opens.
    dienste.datenbankComboFuellen = [&] { aufrufe.append(u"Combo "_s + CKuvoIni::GetDefaultDB()); };
    dienste.neuesDokument = [&] { aufrufe.append(u"Dokument "_s + CKuvoIni::GetDefaultDB()); };
    CDlgInfoKuvoAll dlg(nullptr, dienste);
    dlg.InitDialog();
    dlg.show();
    warten(dlg);
    // Outside the rows nothing happens.
    dlg.OnDoppelklick(-1);
    // Two rows are shown, 0 and 1, so 2 is the first index past the end.
    dlg.OnDoppelklick(2);
    EXPECT_TRUE(aufrufe.isEmpty());
    EXPECT_TRUE(dlg.isVisible());
    // Row 1 is "Urlaub" (sorted by name).
    QTest::mouseDClick(dlg.Liste()->viewport(), Qt::LeftButton, {},
        dlg.Liste()->visualRect(dlg.Liste()->model()->index(1, 0)).center());
    EXPECT_EQ(aufrufe, QStringList({ u"Combo "_s + K1, u"Dokument "_s + K1 }));
    // Read through a new profile object over the same file, not through the fixture's own.
    EXPECT_EQ(PrivateProfile(ini).GetString(u"Datenbank"_s, u"DefaultDB"_s), K1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}

// ---- CDlgBemerkung -----------------------------------------------------------------------

class BemerkungTest : public InfoTest
{
protected:
    // The raw bytes of the info file, so that line ends and untouched lines can be compared too.
    // The folder must end in a slash, as Datenbank() returns it.
    QByteArray Info(const QString& ordner) const { return TempTree::read(ordner + u"Korvinax.info"_s); }
};

TEST_F(BemerkungTest, TheRemarkTakesSeventyFiveCharactersAndChangesOnlyItsLine)
{
    const QString a = Datenbank(u"db/a"_s, u"Archiv"_s, 1);
    const QByteArray vorher = Info(a);
    CDlgBemerkung dlg;
    dlg.m_strVerzeichnis = a;
    dlg.m_strName = u"Archiv"_s;
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    EXPECT_EQ(dlg.NameFeld()->text(), u"Archiv"_s);
    EXPECT_TRUE(dlg.NameFeld()->isReadOnly());
    QString text;
    // 80 letters running through the alphabet, five more than fit. The last one kept has index 74,
    // and 74 % 26 = 22 makes it a "w", so a cut at a neighbouring place gives a different text.
    for (int i = 0; i < 80; ++i)
        text += QChar(u'a' + i % 26);
    dlg.BemerkungFeld()->setFocus();
    // Typed key by key as a user would, so the limit is met during input.
    QTest::keyClicks(dlg.BemerkungFeld(), text);
    SaveScreenshot(dlg, u"bemerkung"_s);
    dlg.OkKnopf()->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.m_strBemerkung, text.left(75));
    EXPECT_TRUE(meldungen.shown.isEmpty());

    // Every line but the remark's stays as it was.
    const QList<QByteArray> alt = vorher.split('\n');
    const QList<QByteArray> neu = Info(a).split('\n');
    // An ASSERT, because the loop reads both lists with the same index.
    ASSERT_EQ(alt.size(), neu.size()) << vorher.constData() << "\n--\n" << Info(a).constData();
    for (qsizetype i = 0; i < alt.size(); ++i) {
        // After the split at "\n" a line may still carry its "\r", which trimmed() takes off the
        // remark's line. The other lines are compared with it, so a change of line ends would be
        // noticed there.
        if (alt[i].startsWith("Bemerkung="))
            EXPECT_EQ(neu[i].trimmed(), "Bemerkung=" + text.left(75).toLatin1());
        else
            EXPECT_EQ(neu[i], alt[i]);
    }
}

TEST_F(BemerkungTest, WhatCannotBeReadOrWrittenEndsWithCancelAndAMessage)
{
    // One way of failing per row, with the moment at which it strikes. An empty function means
    // that nothing is done at that moment.
    struct Fall
    {
        const char* name;
        std::function<void(const QString& ordner)> vorbereiten; // before the opening
        std::function<void(const QString& ordner)> waehrend; // while the dialog stands
        int nMeldung; // string of the message, 0: none
        bool bOeffnet;
    };
    // Only the right to write is taken away. Reading and entering the folder stay allowed, since
    // Info() still has to read the file for the comparison at the end.
    const auto ordnerSchuetzen = [](const QString& o) {
        QFile::setPermissions(o,
            QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    };
    // Here the folder stays writable, so it is the file's own permission that has to stop the
    // change.
    const auto dateiSchuetzen = [](const QString& o) {
        QFile::setPermissions(o + u"Korvinax.info"_s, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    };
    const Fall faelle[] = {
        { "missing file", [](const QString& o) { QFile::remove(o + u"Korvinax.info"_s); }, {},
            Res::IDS_DATEI_FEHLT, false },
        { "file gone meanwhile", {}, [](const QString& o) { QFile::remove(o + u"Korvinax.info"_s); },
            Res::IDS_DATEI_FEHLT, true },
        { "read-only folder", {}, ordnerSchuetzen, Res::IDS_SCHREIBGESCHUETZT, true },
        { "read-only file", {}, dateiSchuetzen, Res::IDS_SCHREIBGESCHUETZT, true },
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen.shown.clear();
        // A new folder for each row, since the row before has removed its file or taken away
        // permissions.
        const QString o = Datenbank(u"db/%1"_s.arg(n++), u"Archiv"_s, 0);
        if (f.vorbereiten)
            f.vorbereiten(o);
        QByteArray vorher = Info(o);
        CDlgBemerkung dlg;
        dlg.m_strVerzeichnis = o;
        dlg.m_strName = u"Archiv"_s;
        if (!f.bOeffnet) {
            // The file is missing at the opening already, so DoModal() has to come back by itself;
            // a dialog that did open would wait here for a click.
            EXPECT_EQ(dlg.DoModal(), int(QDialog::Rejected));
        } else {
            ASSERT_TRUE(dlg.InitDialog());
            dlg.show();
            if (f.waehrend)
                f.waehrend(o);
            // Read again after the change made from outside, so that the last comparison shows
            // what the dialog did and nothing else. In the row with the vanished file it also
            // means that OK must not create it anew.
            vorher = Info(o);
            dlg.BemerkungFeld()->setText(u"Neu"_s);
            dlg.OkKnopf()->click();
            EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
        }
        ASSERT_EQ(meldungen.shown.size(), 1);
        // The two messages name different things: the missing file is given with its full path,
        // the write protection with the name of the database.
        const QString strErwartet = f.nMeldung == Res::IDS_DATEI_FEHLT
            ? StringTable::format(f.nMeldung, { o + u"Korvinax.info"_s })
            : StringTable::format(f.nMeldung, { u"Archiv"_s });
        EXPECT_EQ(meldungen.shown[0].second, strErwartet);
        EXPECT_EQ(Info(o), vorher);
        // Gives the owner the right to write back, without which the files in a protected folder
        // could not be removed with the temporary tree.
        QFile::setPermissions(o, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(BemerkungTest, ARemarkOfSomeoneElsesDatabaseIsOnlyShown)
{
    const QString a = Datenbank(u"db/a"_s, u"Archiv"_s, 1);
    {
        // Puts a remark with an umlaut into the file beforehand, so the dialog has something to
        // show and its way through the file's encoding is checked too.
        DB_INFO info;
        info.m_strVerzeichnis = a;
        ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false));
        info.m_strBemerkung = u"Gehört Anna"_s;
        ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
    }
    const QByteArray vorher = Info(a);
    CDlgBemerkung dlg;
    dlg.m_strVerzeichnis = a;
    dlg.m_strName = u"Archiv"_s;
    // Set before InitDialog(), which is where the button and the field get their state.
    dlg.SetNurLesen(true);
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    EXPECT_EQ(dlg.BemerkungFeld()->text(), u"Gehört Anna"_s);
    EXPECT_FALSE(dlg.OkKnopf()->isEnabled());
    EXPECT_TRUE(dlg.BemerkungFeld()->isReadOnly());
    dlg.accept(); // Enter cannot store either
    // The dialog stays open instead of closing as if the remark had been stored.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Info(a), vorher);
}

// ---- attaching ---------------------------------------------------------------------------

class DatenbankFake : public IDatenbankAnschluss
{
public:
    void SetzeDialog(unsigned nID, Dialog dialog) override
    {
        // An empty function is not noted, so registering an ID without a dialog behind it does not
        // count as attached.
        if (dialog)
            dialoge.append(nID);
    }
    void SetzeAuswahlDialog(unsigned, OkDialog) override { }
    void SetzeExterneSuche(ExterneSuche) override { }
    void SetzeInfoDialog(InfoDialog dialog) override { bInfo = bool(dialog); }
    void SetzeImportBilder(ImportBilder) override { }
    void SetzeUeberschreiben(Ueberschreiben) override { }

    QList<unsigned> dialoge;
    bool bInfo = false;
};

TEST(DatenbankInfoAnschlussTest, TheInformationAndTheTableOfAllDatabasesAreAttached)
{
    DatenbankFake fake;
    DatenbankInfoAnschliessen(fake, {});
    EXPECT_TRUE(fake.bInfo);
    // Compares the whole list: exactly this one command gets a dialog, and a further one attached
    // by the same call would fail the test.
    EXPECT_EQ(fake.dialoge, QList<unsigned> { unsigned(Res::ID_ALLE_DATENBANKEN) });
}

} // namespace
