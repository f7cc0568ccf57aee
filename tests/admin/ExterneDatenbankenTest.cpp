// The outside databases: the walk and its shortened rule, the search dialog over folder trees
// the tests make (rows, notice, Esc midway, links made for this run and for good, the clipboard
// table), the link dialog and the start-up link of a command file, the tree folders of linked
// databases, and the import of an outside database as a new own one (checked with sqlite3 and
// checksums of the source).

#include "admin/AdminAnschluss.h"
#include "admin/DlgDBNeu.h"
#include "admin/DlgExterneDatenbankImportieren.h"
#include "admin/DlgExterneDatenbankVerknuepfen.h"
#include "admin/DlgExterneDatenbankenSuchen.h"
#include "admin/ExterneSuche.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/core/db/JetSpalten.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeJetQuelle.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/controls/OwnerDrawComboBox.h"
#include "ui/tree/TreeEdit.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the content of an info file with CRLF line ends. The remark and the SQLite mark are left
// out entirely when not wanted, rather than written empty or as 0. InfoText("Berge") thus gives
// Version=1, DAOVersion=36, Name=Berge and SQLite=1, without a Bemerkung line.
QByteArray InfoText(const QString& name, const QString& bemerkung = {}, int nDao = 36, bool bSQLite = true)
{
    QByteArray text = "[Info]\r\nVersion=1\r\nDAOVersion=" + QByteArray::number(nDao)
        + "\r\nName=" + name.toUtf8() + "\r\n";
    if (!bemerkung.isEmpty())
        text += "Bemerkung=" + bemerkung.toUtf8() + "\r\n";
    if (bSQLite)
        text += "SQLite=1\r\n";
    return text;
}

// A program INI without databases, the feedback fake recording the boxes.
class ExterneFixture : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        ini = tree.write(u"Korvinax.ini"_s, "[Datenbank]\r\nVersion=2\r\n");
        // The services get bare pointers to the profile and to the recorder, so the fixture keeps
        // owning both. The INI must be written before the profile is opened on it, and the profile
        // must exist before the services are changed.
        profile = std::make_unique<PrivateProfile>(ini);
        changeServices([this](CoreServices& s) {
            s.document.programProfile = profile.get();
            s.ui.feedback = &meldungen;
        });
    }
    void TearDown() override
    {
        // Temporary links are kept through static calls of CKuvoIni and not in the fixture.
        // Without this step the links of one test would be counted by GetTempAnzahl() in the next.
        CKuvoIni::DeleteAllTempDB_Eintrag();
        CoreServicesFixture::TearDown();
    }

    // A database folder: its info file and, when asked, store folders with a file each.
    QString Datenbank(const QString& ordner, const QString& name, const QString& bemerkung = {},
        int nDao = 36, bool bSQLite = true, int nSpeicher = 0)
    {
        tree.write(ordner + u"/Korvinax.info"_s, InfoText(name, bemerkung, nDao, bSQLite));
        // The store folder number is padded to four digits: nSpeicher = 3 makes 0000, 0001 and
        // 0002, with one small file in each. With the default 0 there is just the info file.
        for (int n = 0; n < nSpeicher; ++n)
            tree.write(ordner + u"/%1/0000.jpg"_s.arg(n, 4, 10, QChar(u'0')), "x");
        return tree.file(ordner);
    }

    // Gives back a shown and initialised dialog with the search text set, but does not search yet,
    // so a test can still change options or set hooks before it calls Suchen(). The text is set
    // after InitDialog() so that it is what counts, whatever the initialising put into the field.
    std::unique_ptr<CDlgExterneDatenbankenSuchen> Suche(const QString& text)
    {
        auto dlg = std::make_unique<CDlgExterneDatenbankenSuchen>();
        dlg->show();
        dlg->InitDialog();
        dlg->VerzeichnisFeld()->setText(text);
        return dlg;
    }

    // Reads the links of this run in the order of their numbers, which start at 1 and run up to
    // and including GetTempAnzahl(). Tests rely on this order when they check entries by index.
    QList<DB_EINTRAG> Temporaere() const
    {
        QList<DB_EINTRAG> liste;
        for (int n = 1; n <= CKuvoIni::GetTempAnzahl(); ++n) {
            DB_EINTRAG e;
            CKuvoIni::GetTempDB_Eintrag(e, n);
            liste.append(e);
        }
        return liste;
    }

    // Reads the registered databases by their keys. Links made for this run do not show up here,
    // so tests use this list and Temporaere() side by side to tell which of the two a command has
    // changed.
    QList<DB_EINTRAG> Registrierte() const
    {
        QList<DB_EINTRAG> liste;
        QStringList keys;
        CKuvoIni::GetAllDatenbankPkeys(keys);
        for (const QString& key : std::as_const(keys)) {
            DB_EINTRAG e;
            CKuvoIni::ReadDB_Eintrag(e, key);
            liste.append(e);
        }
        return liste;
    }

    // Gives the texts of the message boxes in the order they were shown, so a test can check both
    // that a box came and that none did. The status-bar texts a search produces would otherwise
    // upset the counts.
    QStringList Texte() const
    {
        QStringList texte;
        // The boxes; status-bar texts are left out.
        for (const auto& box : meldungen.shown)
            if (box.first != CRueckmeldung::ART_STATUSZEILE)
                texte.append(box.second);
        return texte;
    }

    // Members are destroyed in reverse order, so the folder tree declared first outlives the
    // profile that is opened on a file inside it.
    TempTree tree;
    QString ini;
    std::unique_ptr<PrivateProfile> profile;
    RecordingFeedback meldungen;
};

// ---- the walk and the text rules -------------------------------------------------------------

TEST(ExterneSucheText, RootsAreSplitTrimmedAndKeepTheFilesystemRoot)
{
    // Pieces are split at ";", trimmed, freed of closing slashes and dropped when nothing is left.
    // " /a// ; ;/b" gives the pieces " /a// ", " " and "/b", and so the roots /a and /b. A lone
    // "/" has to stay, as stripping it would leave no root at all.
    const struct
    {
        QString text;
        QStringList wurzeln;
    } faelle[] = {
        { u"/r/"_s, { u"/r"_s } },
        { u"/"_s, { u"/"_s } },
        { u";"_s, {} },
        { u" /a// ; ;/b"_s, { u"/a"_s, u"/b"_s } },
        { u"/media/usb;/mnt/dvd/"_s, { u"/media/usb"_s, u"/mnt/dvd"_s } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(ExterneSucheWurzeln(f.text), f.wurzeln);
    }
}

TEST(ExterneSucheText, TreeFolderStripsTheBaseOnlyAsALeadingFolderPrefix)
{
    // The expected value is the tree folder followed by the part of the path between base and
    // database, without the database's own folder. For base /b/Extern and /b/Extern/2005/Italien
    // that part is "2005/", so "Urlaub/" becomes "Urlaub/2005/". Upper and lower case do not
    // matter for the base. If the base is no leading folder of the path, the whole path above the
    // database is kept.
    const struct
    {
        QString basis, dbOrdner, knoten, erwartet;
    } faelle[] = {
        { u"/b/Extern"_s, u"/b/Extern/2005/Italien/"_s, u"Urlaub/"_s, u"Urlaub/2005/"_s },
        { u"/b/Extern"_s, u"/b/Extern/X"_s, u"Urlaub/"_s, u"Urlaub/"_s },
        { u"/B/EXTERN/"_s, u"/b/extern/2005/Italien"_s, u"Urlaub/"_s, u"Urlaub/2005/"_s },
        // The searched folder is itself the database: every folder above it.
        { u"/b/Extern"_s, u"/b/Extern"_s, u"Urlaub/"_s, u"Urlaub/b/"_s },
        { u"/b/Extern"_s, u"/b/Extern/2005/Italien"_s, QString(), u"2005/"_s },
        // The base occurs later in the path, or only as the start of a longer folder name.
        { u"/Extern"_s, u"/x/Extern/2005/Rom"_s, u"U/"_s, u"U/x/Extern/2005/"_s },
        { u"/b/Ext"_s, u"/b/Extern/2005/Rom"_s, u"U/"_s, u"U/b/Extern/2005/"_s },
        { u"/"_s, u"/a/b/c"_s, u"U/"_s, u"U/a/b/"_s },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE((f.basis + u" | "_s + f.dbOrdner).toStdString());
        EXPECT_EQ(MakeKnotenFromPath(f.basis, f.dbOrdner, f.knoten), f.erwartet);
    }
}

TEST(ExterneSucheText, ClipboardTableIsByteExact)
{
    // Names cut above 30 characters, remarks and folders above 50 (this folder has exactly 50).
    const std::vector<ExterneZeile> mit = {
        { u"Alpen"_s, u"Sommer 2004"_s, u"/media/usb/Alpen/"_s },
        { u"Ein sehr langer Datenbankname ueber dreissig"_s, QString(), u"/r/B/"_s },
        { u"Z"_s, u"Urlaub in den Bergen mit viel Schnee und Sonne am Tag"_s,
            u"/mnt/netz/archiv/fotos/sammlung/alte/bestaende/nr12/"_s },
    };
    // Columns are 30, 50 and 50 characters wide here, with three blanks between them. A text that
    // is too long keeps its start and ends in "...", within the width: 27 characters and three
    // dots for the second name, 47 and three dots for the last remark. Folders lose their leading
    // and closing "/", and it is the shortened form that has exactly 50 characters.
    const QString erwartetMit
        = u"Datenbank                        Bemerkung                                            "
          u"Verzeichnis                                       \r\n"
          u"------------------------------------------------------------------------------------------"
          u"----------------------------------------------\r\n"
          u"Alpen                            Sommer 2004                                          "
          u"media/usb/Alpen                                   \r\n"
          u"Ein sehr langer Datenbankna...                                                        "
          u"r/B                                               \r\n"
          u"Z                                Urlaub in den Bergen mit viel Schnee und Sonne ...   "
          u"mnt/netz/archiv/fotos/sammlung/alte/bestaende/nr12\r\n"_s;
    EXPECT_EQ(ExterneListeAlsText(mit), erwartetMit);

    // Without a single remark the whole Bemerkung column goes away. The short entries leave the
    // headings to set the widths: 9 for Datenbank, 3 blanks and 11 for Verzeichnis make the 23
    // dashes. The folder "/" loses its slash and leaves an empty, padded cell.
    const std::vector<ExterneZeile> ohne = {
        { u"A"_s, QString(), u"/r/A/"_s },
        { u"B"_s, QString(), u"/"_s },
    };
    const QString erwartetOhne = u"Datenbank   Verzeichnis\r\n"
                                 u"-----------------------\r\n"
                                 u"A           r/A        \r\n"
                                 u"B                      \r\n"_s;
    EXPECT_EQ(ExterneListeAlsText(ohne), erwartetOhne);
}

// ---- the search dialog -------------------------------------------------------------------------

class ExterneSucheTest : public ExterneFixture
{
protected:
    void SetUp() override
    {
        ExterneFixture::SetUp();
        // /r/A with store folders, /r/B/C, and another ".info" file beside them.
        Datenbank(u"r/A"_s, u"Alpen"_s, u"Sommer"_s, 36, true, 3);
        // This database lies two levels inside a store folder of Alpen, so it tells the two kinds
        // of walk apart: the shortened one must miss it and the full one must list it.
        tree.write(u"r/A/0001/tief/Korvinax.info"_s, InfoText(u"Versteckt"_s));
        Datenbank(u"r/B/C"_s, u"Berge"_s);
        // The name ends in ".info" but is not that of a database's info file. It separates the
        // count in the running notice from the number of rows in the list.
        tree.write(u"r/x.info"_s, "[Info]\r\n");
        wurzel = tree.file(u"r"_s);
    }
    QString wurzel;
};

TEST_F(ExterneSucheTest, ShortenedSearchNeverEntersTheStoreFolders)
{
    // The shortened search is not switched on here, so the test also shows that it is the preset
    // of a freshly initialised dialog.
    auto dlg = Suche(wurzel + u"/"_s);
    dlg->Suchen();
    ASSERT_EQ(dlg->Zeilen().size(), 2u);
    EXPECT_EQ(dlg->Zeilen()[0].strName, u"Alpen"_s);
    EXPECT_EQ(dlg->Zeilen()[0].strBemerkung, u"Sommer"_s);
    EXPECT_EQ(dlg->Zeilen()[0].strVerzeichnis, wurzel + u"/A/"_s);
    EXPECT_EQ(dlg->Zeilen()[1].strName, u"Berge"_s);
    // r, A, B, C: the three store folders of A and the one below them are not entered.
    EXPECT_EQ(dlg->OrdnerGezaehlt(), 4);
    EXPECT_EQ(dlg->Hinweis()->text(), u"Gefundene Datenbanken: 2"_s);
    // The root is searched without its closing "/" and named in the status bar.
    EXPECT_TRUE(meldungen.shown.contains(QPair<int, QString>(
        CRueckmeldung::ART_STATUSZEILE, u"Suche Bilddateien in "_s + wurzel + u" ..."_s)));
    // After a search the first row is selected and the choice for marked rows is on. Tests that
    // want the commands to take the whole list therefore have to clear the selection first.
    EXPECT_TRUE(dlg->Liste()->topLevelItem(0)->isSelected());
    EXPECT_TRUE(dlg->Markierte()->isChecked());
    // The text is stored as typed.
    EXPECT_EQ(profile->GetString(u"ExtDbSuch"_s, u"Verzeichnis"_s), wurzel + u"/"_s);
    SaveScreenshot(*dlg, u"externe-suche"_s);

    // Off: the store folders are walked and the database inside one is found too.
    dlg->Verkuerzt()->setChecked(false);
    // A second search starts from nothing: rows and folder count are replaced and not added to,
    // hence 3 rows instead of 5 and 8 folders instead of 12.
    dlg->Suchen();
    EXPECT_EQ(dlg->Zeilen().size(), 3u);
    // r, A with 0000, 0001, 0001/tief and 0002, B, C.
    EXPECT_EQ(dlg->OrdnerGezaehlt(), 8);
}

TEST_F(ExterneSucheTest, NoticeCountsEveryInfoFileWhileTheListHoldsOnlyDatabases)
{
    // A last folder that holds the walk long enough for the notice to show the final count.
    tree.mkdir(u"r/Z"_s);
    auto dlg = Suche(wurzel);
    QStringList hinweise;
    // The hook runs when the walk enters a folder. Waiting in Z, the last one, lets a further
    // notice come up once the info files before it have been counted.
    dlg->m_ordnerBetreten = [](const QString& ordner) {
        if (ordner.endsWith(u"/Z"_s))
            QThread::msleep(350);
    };
    dlg->m_hinweisGezeigt = [&] { hinweise.append(dlg->Hinweis()->text()); };
    dlg->Suchen();
    // Has to be an ASSERT, since last() must not be called on an empty list.
    ASSERT_FALSE(hinweise.isEmpty());
    // The three are the info files of Alpen and Berge and the plain x.info. Versteckt is missing
    // because the shortened walk does not enter the store folder it lies in.
    EXPECT_EQ(hinweise.last(), u"3 - "_s + wurzel + u"/Z"_s);
    EXPECT_EQ(dlg->Zeilen().size(), 2u);
}

TEST_F(ExterneSucheTest, OnlySemicolonClearsTheListAndStoresTheText)
{
    auto dlg = Suche(wurzel);
    dlg->Suchen();
    ASSERT_EQ(dlg->Zeilen().size(), 2u);
    // A lone ";" yields no root to walk. The search still runs its course: the rows of the search
    // before are dropped, the notice goes to 0 and the text is stored, instead of the command
    // being ignored.
    dlg->VerzeichnisFeld()->setText(u";"_s);
    dlg->Suchen();
    EXPECT_TRUE(dlg->Zeilen().empty());
    EXPECT_EQ(dlg->Liste()->topLevelItemCount(), 0);
    EXPECT_EQ(dlg->Hinweis()->text(), u"Gefundene Datenbanken: 0"_s);
    EXPECT_EQ(profile->GetString(u"ExtDbSuch"_s, u"Verzeichnis"_s), u";"_s);
    // With an empty list there is nothing for this button to work on, so it must be disabled again
    // after the earlier search had filled the rows.
    EXPECT_FALSE(dlg->Knopf(2767)->isEnabled());
}

TEST_F(ExterneSucheTest, EscStopsTheWalkAndKeepsTheDatabasesFoundSoFar)
{
    // Many folders after A: the walk is stopped while it is among them.
    for (int n = 0; n < 40; ++n)
        tree.mkdir(u"r/M%1"_s.arg(n, 2, 10, QChar(u'0')));
    Datenbank(u"r/Z"_s, u"Zuletzt"_s);
    auto dlg = Suche(wurzel);
    dlg->Verkuerzt()->setChecked(false);
    // Slows the walk by 20 ms a folder. The 40 M folders then take at least 800 ms, which leaves
    // time for a notice to appear while the walk is among them.
    dlg->m_ordnerBetreten = [](const QString&) { QThread::msleep(20); };
    // Set before the click so that a further notice does not click again, which could close the
    // dialog once the walk is over. It also proves afterwards that the stop really happened during
    // the walk.
    bool bAbgebrochen = false;
    dlg->m_hinweisGezeigt = [&] {
        if (!bAbgebrochen && dlg->Hinweis()->text().contains(u"/M"_s)) {
            bAbgebrochen = true;
            // "Abbrechen" while searching ends the walk, not the dialog.
            dlg->Knopf(2)->click();
        }
    };
    dlg->Suchen();
    ASSERT_TRUE(bAbgebrochen);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(dlg->Zeilen().size(), 3u); // Alpen, Versteckt, and B/C before the M folders
    for (const ExterneZeile& z : dlg->Zeilen())
        EXPECT_NE(z.strName, u"Zuletzt"_s);
    // Eight folders come before the M folders: r, A, 0000, 0001, tief, 0002, B and C. A full walk
    // would count 8 + 40 + 1 = 49 with Z, so a count below 48 shows that the walk ended among the
    // M folders.
    EXPECT_LT(dlg->OrdnerGezaehlt(), 8 + 40);
    // Afterwards "Abbrechen" closes as usual.
    dlg->Knopf(2)->click();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ExterneSucheTest, TemporaryLinksCountOncePerDialogAndNeverTouchTheIni)
{
    // The search stores its text; with the same text stored before, the INI stays as it was.
    profile->WriteString(u"ExtDbSuch"_s, u"Verzeichnis"_s, wurzel);
    // Taken after the search text has been stored, so that the comparison at the end of the test
    // shows changes made by the linking and not by the search.
    const QByteArray vorher = TempTree::read(ini);
    {
        auto dlg = Suche(wurzel);
        dlg->Suchen();
        // Clearing the selection also switches off the choice for marked rows. Selecting one row
        // afterwards narrows the command to that row, which is why the first call reports 1 and
        // not 2.
        dlg->Liste()->clearSelection();
        ASSERT_FALSE(dlg->Markierte()->isChecked());
        dlg->Liste()->topLevelItem(0)->setSelected(true);
        dlg->TemporaerVerbinden();
        // The dialog remembers which rows it has linked, so repeating the command on the same row
        // links nothing and reports 0.
        dlg->TemporaerVerbinden();
    }
    EXPECT_EQ(Texte(),
        (QStringList { u"1 Datenbank(en) temporär verbunden."_s, u"0 Datenbank(en) temporär verbunden."_s }));
    {
        // A new dialog knows nothing of the links made by the one before. Alpen is therefore
        // linked a second time, under the free name Alpen1 and with a key of its own, which makes
        // 1 + 2 = 3 entries.
        auto dlg = Suche(wurzel);
        dlg->Suchen();
        dlg->Liste()->clearSelection();
        dlg->TemporaerVerbinden(); // all rows
    }
    const QList<DB_EINTRAG> temp = Temporaere();
    ASSERT_EQ(temp.size(), 3);
    EXPECT_EQ(temp[0].m_strDB, u"Alpen"_s);
    EXPECT_EQ(temp[1].m_strDB, u"Alpen1"_s);
    EXPECT_EQ(temp[2].m_strDB, u"Berge"_s);
    for (const DB_EINTRAG& e : temp) {
        EXPECT_EQ(e.m_strKnoten, u"*** TempOrdner ***/"_s);
        EXPECT_TRUE(e.m_bLink);
        EXPECT_EQ(e.m_strReadOnly, u"1"_s);
        EXPECT_TRUE(e.m_bSQLite);
        EXPECT_FALSE(e.m_strKey.isEmpty());
    }
    EXPECT_NE(temp[0].m_strKey, temp[1].m_strKey);
    // The rows of the list carry a closing "/" on their folder, whereas the link holds the path
    // without it.
    EXPECT_EQ(temp[0].m_strPath, wurzel + u"/A"_s);
    EXPECT_TRUE(Registrierte().isEmpty());
    EXPECT_EQ(TempTree::read(ini), vorher);
}

TEST_F(ExterneSucheTest, JetDatabasesAreLinkedReadOnlyAndUnknownEnginesRefused)
{
    Datenbank(u"j/J36"_s, u"Jet"_s, {}, 36, false);
    Datenbank(u"j/J40"_s, u"Fremd"_s, {}, 40, false);
    Datenbank(u"j/J30"_s, u"Uralt"_s, {}, 30, false);
    auto dlg = Suche(tree.file(u"j"_s));
    dlg->Suchen();
    ASSERT_EQ(dlg->Zeilen().size(), 3u);
    // Read-only is switched off on purpose: the Jet database must be linked read-only all the
    // same, whatever the dialog says.
    dlg->ReadOnly()->setChecked(false);
    dlg->Liste()->clearSelection();
    // Refusing a database does not end the command. Version 40 and version 30 get a box each, the
    // Jet database of version 36 between them is linked, and the closing report counts just that
    // one.
    dlg->TemporaerVerbinden();
    const QList<DB_EINTRAG> temp = Temporaere();
    ASSERT_EQ(temp.size(), 1);
    EXPECT_EQ(temp[0].m_strDB, u"Jet"_s);
    EXPECT_EQ(temp[0].m_strReadOnly, u"1"_s);
    EXPECT_FALSE(temp[0].m_bSQLite);
    EXPECT_EQ(temp[0].m_strDAOVersion, u"36"_s);
    // In list order: Fremd (40), Jet, Uralt (30).
    ASSERT_EQ(Texte().size(), 3);
    EXPECT_TRUE(Texte()[0].contains(u"DAO-Version 3.6"_s));
    EXPECT_TRUE(Texte()[1].contains(u"DAO-Version 3.5"_s));
    EXPECT_EQ(Texte()[2], u"1 Datenbank(en) temporär verbunden."_s);
}

TEST_F(ExterneSucheTest, SixPermanentLinksAskFirstAndAreRegisteredLinked)
{
    for (int n = 0; n < 6; ++n)
        Datenbank(u"p/D%1"_s.arg(n), u"D%1"_s.arg(n));
    int nGefuellt = 0;
    CDlgExterneDatenbankenSuchen::Anschluss a;
    // Counts how often the dialog asks its caller to refill the database list. This must happen
    // once for a command that linked something, not once for each database, and not at all when
    // the question is answered with no.
    a.datenbankComboFuellen = [&] { ++nGefuellt; };
    CDlgExterneDatenbankenSuchen dlg(nullptr, a);
    dlg.show();
    dlg.InitDialog();
    dlg.VerzeichnisFeld()->setText(tree.file(u"p"_s));
    dlg.Suchen();
    ASSERT_EQ(dlg.Zeilen().size(), 6u);

    // Six ask; "Nein" links nothing.
    dlg.Liste()->clearSelection();
    meldungen.answer = CRueckmeldung::IDNO;
    dlg.PermanentVerbinden();
    ASSERT_EQ(Texte().size(), 1);
    EXPECT_TRUE(Texte()[0].startsWith(u"Wollen Sie wirklich 6 Datenbanken permanent verbinden ?"_s));
    EXPECT_TRUE(Registrierte().isEmpty());
    EXPECT_EQ(nGefuellt, 0);

    // Five do not ask.
    meldungen.shown.clear();
    // The recorder still answers with no. If five databases brought up the question as well,
    // nothing would be linked, so the five entries below also prove that it was not asked.
    for (int n = 0; n < 5; ++n)
        dlg.Liste()->topLevelItem(n)->setSelected(true);
    dlg.PermanentVerbinden();
    EXPECT_EQ(Texte(), QStringList { u"5 Datenbank(en) permanent (dauerhaft) verbunden."_s });
    EXPECT_EQ(nGefuellt, 1);
    const QList<DB_EINTRAG> reg = Registrierte();
    ASSERT_EQ(reg.size(), 5);
    for (const DB_EINTRAG& e : reg) {
        EXPECT_EQ(e.m_strKnoten, u"*** PermOrdner ***/"_s);
        EXPECT_TRUE(e.m_bLink);
        EXPECT_EQ(e.m_strReadOnly, u"1"_s);
    }
    // As the INI holds them.
    const QString key = reg[0].m_strKey;
    // A second profile opened on the same file checks what has reached the INI, independently of
    // the profile object the services use.
    PrivateProfile gelesen(ini);
    EXPECT_EQ(gelesen.GetString(key, u"Knoten"_s), u"*** PermOrdner ***/"_s);
    EXPECT_EQ(gelesen.GetString(key, u"Link"_s), u"1"_s);
    EXPECT_EQ(gelesen.GetString(key, u"DB"_s), u"D0"_s);
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 0);
}

TEST_F(ExterneSucheTest, ClipboardCopiesTheScopeAndLoadEndsWithTheChosenFolder)
{
    auto dlg = Suche(wurzel);
    dlg->Suchen();
    // One row selected: only that row.
    dlg->CopyListToClipboard();
    const QString text = QGuiApplication::clipboard()->text();
    // Three line ends are the heading, the line of dashes and one database, so the copy follows
    // the selection and does not take the whole list.
    EXPECT_EQ(text.count(u"\r\n"_s), 3);
    EXPECT_TRUE(text.contains(u"Alpen"_s));
    EXPECT_FALSE(text.contains(u"Berge"_s));

    // Header sort: the first click sorts names descending.
    dlg->Liste()->clearSelection();
    // Emitting the signal stands for a click on the first column heading. The rows come out of the
    // search in ascending order, so the first click has to turn them round to show an effect.
    emit dlg->Liste()->header()->sectionClicked(0);
    EXPECT_EQ(dlg->Zeilen()[0].strName, u"Berge"_s);
    // Loading needs a chosen row, so the button is off while nothing is selected and comes on with
    // the selection below.
    EXPECT_FALSE(dlg->Knopf(1181)->isEnabled());

    // After the descending sort Alpen is the second row. The folder given back at the end must
    // therefore be that of A, which shows that row and database still belong together after
    // sorting.
    dlg->Liste()->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(dlg->Knopf(1181)->isEnabled());
    dlg->Knopf(1181)->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->m_nModus, 2);
    EXPECT_EQ(dlg->m_strGewaehlt, wurzel + u"/A/"_s);
    EXPECT_TRUE(dlg->IsReadOnly());
}

// ---- linking a folder tree ---------------------------------------------------------------------

class ExterneVerknuepfenTest : public ExterneFixture
{
protected:
    void SetUp() override
    {
        ExterneFixture::SetUp();
        // Two databases share the name Italien and differ just in the folder above them, so the
        // year has to reach the tree folder to keep them apart. X lies directly below the base and
        // gets no folder between.
        Datenbank(u"b/Extern/2005/Italien"_s, u"Italien"_s, {}, 36, true, 2);
        Datenbank(u"b/Extern/2006/Italien"_s, u"Italien"_s);
        Datenbank(u"b/Extern/X"_s, u"X"_s);
        basis = tree.file(u"b/Extern"_s);
    }
    QString basis;
};

TEST_F(ExterneVerknuepfenTest, LinksEveryDatabaseUnderItsTreeFolder)
{
    CDlgExterneDatenbankVerknuepfen dlg;
    dlg.show();
    dlg.InitDialog();
    // With nothing stored in the profile yet, InitDialog() presets this folder name and read-only.
    EXPECT_EQ(dlg.OrdnerFeld()->text(), u"*** TempBilder ***"_s);
    EXPECT_TRUE(dlg.ReadOnly()->isChecked());
    dlg.VerzeichnisFeld()->setText(basis);
    // The blanks around the name must not get into the tree or the profile: both the links and the
    // stored value further down say "Urlaub".
    dlg.OrdnerFeld()->setText(u" Urlaub "_s);
    dlg.ReadOnly()->setChecked(false);
    SaveScreenshot(dlg, u"externe-verknuepfen"_s);
    dlg.OnBtnVerknuepfen();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(Texte().isEmpty());

    QStringList namen;
    for (const DB_EINTRAG& e : Temporaere()) {
        namen.append(e.m_strKnoten + e.m_strDB);
        EXPECT_EQ(e.m_strReadOnly, u"0"_s);
    }
    // Sorted because the test is about names and tree folders and not about the order in which the
    // walk reaches the databases.
    namen.sort();
    EXPECT_EQ(namen, (QStringList { u"Urlaub/2005/Italien"_s, u"Urlaub/2006/Italien"_s, u"Urlaub/X"_s }));
    EXPECT_EQ(profile->GetString(u"ExtDbVerk"_s, u"Ordner"_s), u"Urlaub"_s);
    EXPECT_EQ(profile->GetString(u"ExtDbVerk"_s, u"Verzeichnis"_s), basis);
    EXPECT_EQ(profile->GetString(u"ExtDbVerk"_s, u"ReadOnly"_s), u"0"_s);
}

TEST_F(ExterneVerknuepfenTest, SameFolderAndNameGetOneAppendedAndAnEmptyFolderIsRefused)
{
    Datenbank(u"c/Italien"_s, u"Italien"_s);
    Datenbank(u"c/Zweit/Anders"_s, u"Italien"_s);
    Datenbank(u"c/Zweit/Italien"_s, u"Italien"_s);
    CDlgExterneDatenbankVerknuepfen dlg;
    dlg.show();
    dlg.InitDialog();
    // Blanks alone count as no folder. The command then shows its box, links nothing and leaves
    // the dialog open for another try.
    dlg.VerzeichnisFeld()->setText(u"  "_s);
    dlg.OnBtnVerknuepfen();
    EXPECT_EQ(Texte(), QStringList { u"Kein Verzeichnis angegeben"_s });
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 0);

    // With an empty folder name a database directly in c gets an empty tree folder; the two
    // in c/Zweit share theirs and so "Italien" and "Italien1".
    dlg.VerzeichnisFeld()->setText(tree.file(u"c"_s));
    dlg.OrdnerFeld()->clear();
    EXPECT_EQ(dlg.Verknuepfen(), 3);
    // Shows tree folder, link name and the last part of the path on disk. The last is needed
    // because the databases all bear the name Italien, and just the disk folder tells which of
    // them got which link name.
    const auto namen = [this] {
        QStringList liste;
        for (const DB_EINTRAG& e : Temporaere())
            liste.append(e.m_strKnoten + u"|"_s + e.m_strDB + u"|"_s + e.m_strPath.section(u'/', -1));
        return liste;
    };
    EXPECT_EQ(namen(),
        (QStringList { u"|Italien|Italien"_s, u"Zweit/|Italien|Anders"_s, u"Zweit/|Italien1|Italien"_s }));

    // The same folder again in this run: every database again, under names not taken yet.
    EXPECT_EQ(dlg.Verknuepfen(), 3);
    // The second run's entries follow the three of the first. A taken name gets another "1"
    // appended until it is free, instead of a number counting up: in Zweit, Italien and Italien1
    // are taken, so Anders becomes Italien11, and the next one has to go on to Italien111.
    const QStringList zweiter = namen().mid(3);
    EXPECT_EQ(zweiter,
        (QStringList {
            u"|Italien1|Italien"_s, u"Zweit/|Italien11|Anders"_s, u"Zweit/|Italien111|Italien"_s }));
}

TEST_F(ExterneVerknuepfenTest, StartUpLinksTheCommandFileFolderWithoutWritingTheProfile)
{
    const QByteArray vorher = TempTree::read(ini);
    // Links like the dialog, with the same tree folders, but the values come from the command file
    // and must not replace what the user last entered in the dialog. That is why the INI is
    // compared byte for byte.
    VerknuepfeExterneDatenbankenBeimStart(basis, u"Reise"_s, true);
    QStringList namen;
    for (const DB_EINTRAG& e : Temporaere()) {
        namen.append(e.m_strKnoten + e.m_strDB);
        EXPECT_EQ(e.m_strReadOnly, u"1"_s);
    }
    namen.sort();
    EXPECT_EQ(namen, (QStringList { u"Reise/2005/Italien"_s, u"Reise/2006/Italien"_s, u"Reise/X"_s }));
    EXPECT_EQ(TempTree::read(ini), vorher);
}

// ---- importing an outside database -------------------------------------------------------------

QByteArray Pruefsummen(const QString& ordner)
{
    QStringList zeilen;
    // Subfolders and hidden files are included, so a leftover file beside the database would
    // change the result too. Empty folders do not show.
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        QFile f(datei);
        f.open(QIODevice::ReadOnly);
        zeilen.append(QDir(ordner).relativeFilePath(datei) + u' '
            + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()));
    }
    // The iterator promises no order, so the lines are sorted to make two runs over the same
    // folder comparable. With the relative path in each line, a renamed, added or missing file
    // shows up as well as a changed one.
    zeilen.sort();
    return zeilen.join(u'\n').toUtf8();
}

QString Sqlite3(const QString& datei, const QString& sql)
{
    QProcess p;
    // The command-line tool looks at the database file from outside, without the program's own
    // database code. Error output is not passed on: a failed statement or a tool that does not
    // start gives a text that does not match what the caller expects.
    p.start(u"sqlite3"_s, { datei, sql });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class ExterneImportTest : public ExterneFixture
{
protected:
    // An SQLite database of `nBilder` pictures made by the program, with a store file each.
    QString Quelle(int nBilder)
    {
        const QString ordner = tree.mkdir(u"usb/Reise"_s);
        EXPECT_TRUE(
            CKuvo::CreateDatenbank(ordner + u"/Korvinax.db"_s, 36, u"Reise"_s, true, u"Italien"_s, true));
        // One transaction around the inserts spares SQLite a separate commit for each picture.
        QString sql = u"BEGIN;"_s;
        for (int n = 1; n <= nBilder; ++n)
            sql += u"INSERT INTO TEXT (ID, Beschreibung, Extention) VALUES (%1, 'Bild %1', 'jpg');"_s.arg(n);
        sql += u"COMMIT;"_s;
        Sqlite3(ordner + u"/Korvinax.db"_s, sql);
        // The store file carries the picture's ID padded to four digits and holds the number as
        // its content: picture 17 is 0000/0017.jpg with the text "17".
        for (int n = 1; n <= nBilder; ++n)
            tree.write(u"usb/Reise/0000/%1.jpg"_s.arg(n, 4, 10, QChar(u'0')), QByteArray::number(n));
        return ordner;
    }

    // The preset dialog answered OK with the folder `ziel`.
    CDlgExterneDatenbankImportieren::Anschluss Anschluss(const QString& ziel, int* pFehlversuche = nullptr)
    {
        CDlgExterneDatenbankImportieren::Anschluss a;
        // Takes the place of running the new-database dialog: the import hands over its prepared
        // dialog, and this function checks the presets, fills in name and folder and confirms. The
        // result tells the import whether to go on. The counter behind pFehlversuche has to live
        // as long as the import can run.
        a.dbNeu = [this, ziel, pFehlversuche](CDlgDBNeu& dlg) {
            if (!dlg.InitDialog())
                return false;
            dlg.show();
            // SQLite and copies, both locked.
            EXPECT_TRUE(dlg.EngineKnopf(CDlgDBNeu::ENGINE_SQLITE)->isChecked());
            EXPECT_TRUE(dlg.Kopie()->isChecked());
            EXPECT_FALSE(dlg.Kopie()->isEnabled());
            // The presets must be read before the name field is overwritten below, as the test
            // later compares them with the outside database's own name and remark.
            presetName = dlg.m_strName;
            presetBemerkung = dlg.BemerkungFeld()->text();
            dlg.NameFeld()->setText(u"Reise2"_s);
            dlg.Verzeichnis()->setEditText(ziel);
            dlg.accept();
            // accept() may refuse the input and leave the dialog without the accepted result. This
            // is counted, so a test can tell a refused target folder from a dialog that was not
            // reached.
            if (dlg.result() != QDialog::Accepted && pFehlversuche)
                ++*pFehlversuche;
            return dlg.result() == QDialog::Accepted;
        };
        a.datenbankComboFuellen = [this] { ++comboGefuellt; };
        return a;
    }

    QString presetName;
    QString presetBemerkung;
    int comboGefuellt = 0;
};

TEST_F(ExterneImportTest, SqliteDatabaseBecomesARegisteredOwnOneAndTheSourceStaysAsItWas)
{
    const QString quelle = Quelle(30);
    ASSERT_EQ(Sqlite3(quelle + u"/Korvinax.db"_s, u"SELECT COUNT(*) FROM TEXT"_s), u"30"_s);
    // Taken once the source is complete and after it has been read with sqlite3, so that a
    // difference at the end can come just from the import.
    const QByteArray summenVorher = Pruefsummen(quelle);
    const QString ziel = tree.file(u"eigen/Reise2"_s);
    // Makes just the parent folder. The target itself does not exist yet and is left to the
    // import.
    tree.mkdir(u"eigen"_s);

    CDlgExterneDatenbankImportieren dlg(nullptr, Anschluss(ziel));
    dlg.show();
    dlg.InitDialog();
    EXPECT_FALSE(dlg.ImportKnopf()->isEnabled());
    dlg.PfadFeld()->setText(quelle + u"/Korvinax.info"_s);
    EXPECT_TRUE(dlg.ImportKnopf()->isEnabled());
    SaveScreenshot(dlg, u"externe-importieren"_s);
    // The button merely stores the path and closes the dialog. The import is a step of its own,
    // called below on the same dialog object, which is why the list is refilled once and one
    // database is registered in the end.
    dlg.ImportKnopf()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(profile->GetString(u"ExterneDatenbank"_s, u"Path"_s), quelle + u"/Korvinax.info"_s);

    ASSERT_TRUE(dlg.ImportDatenbank(CDlgExterneDatenbankImportieren::ExternerOrdner(dlg.PfadFeld()->text())))
        << Texte().join(u" | "_s).toStdString();
    EXPECT_EQ(presetName, u"Reise"_s);
    EXPECT_EQ(presetBemerkung, u"Italien"_s);
    EXPECT_EQ(comboGefuellt, 1);
    const QList<DB_EINTRAG> reg = Registrierte();
    ASSERT_EQ(reg.size(), 1);
    EXPECT_EQ(reg[0].m_strKey, dlg.NeuerKey());
    EXPECT_EQ(QDir::cleanPath(reg[0].m_strPath), ziel);
    EXPECT_EQ(reg[0].m_strNoDup, u"0"_s);
    EXPECT_EQ(reg[0].m_strReadOnly, u"0"_s);
    EXPECT_TRUE(reg[0].m_bSQLite);
    // This is what sets an imported database apart from a linked one: it is the program's own,
    // writable copy, so neither the link mark nor read-only may be set.
    EXPECT_FALSE(reg[0].m_bLink);
    EXPECT_EQ(reg[0].m_strDB, u"Reise2"_s);

    EXPECT_EQ(Sqlite3(ziel + u"/Korvinax.db"_s, u"SELECT COUNT(*) FROM TEXT"_s), u"30"_s);
    EXPECT_EQ(
        Sqlite3(ziel + u"/Korvinax.db"_s, u"SELECT Beschreibung FROM TEXT WHERE ID = 17"_s), u"Bild 17"_s);
    EXPECT_TRUE(QFile::exists(ziel + u"/0000/0030.jpg"_s));
    // The info file is the new one, with the name chosen in the new-database dialog.
    EXPECT_EQ(PrivateProfile(ziel + u"/Korvinax.info"_s).GetString(u"Info"_s, u"Name"_s), u"Reise2"_s);
    EXPECT_EQ(Pruefsummen(quelle), summenVorher);
}

TEST_F(ExterneImportTest, FolderPathMeansThatFolderAndANestedTargetIsRefused)
{
    const QString quelle = Quelle(2);
    // A folder path (with or without the closing "/") is the folder itself.
    EXPECT_EQ(CDlgExterneDatenbankImportieren::ExternerOrdner(quelle), quelle);
    EXPECT_EQ(CDlgExterneDatenbankImportieren::ExternerOrdner(quelle + u"/"_s), quelle);
    EXPECT_EQ(CDlgExterneDatenbankImportieren::ExternerOrdner(quelle + u"/Korvinax.info"_s), quelle);

    // Through a link too: the new folder inside the outside one, or holding it.
    ASSERT_TRUE(QFile::link(quelle, tree.file(u"verweis"_s)));
    // The new folder does not exist yet, but the link above it does. Comparing the paths as
    // written would find nothing in common, so the link has to be resolved first.
    EXPECT_TRUE(CDlgExterneDatenbankImportieren::IstVerschachtelt(tree.file(u"verweis/neu"_s), quelle));
    EXPECT_TRUE(CDlgExterneDatenbankImportieren::IstVerschachtelt(tree.file(u"usb"_s), quelle));
    // A neighbour whose name merely begins like the source, Reise2 beside Reise, is allowed. A
    // plain comparison of the beginnings of the two paths would wrongly refuse it.
    EXPECT_FALSE(CDlgExterneDatenbankImportieren::IstVerschachtelt(tree.file(u"usb/Reise2"_s), quelle));

    const QByteArray summenVorher = Pruefsummen(quelle);
    int nFehl = 0;
    CDlgExterneDatenbankImportieren dlg(nullptr, Anschluss(tree.file(u"verweis/Neu"_s), &nFehl));
    EXPECT_FALSE(dlg.ImportDatenbank(quelle));
    EXPECT_EQ(nFehl, 1);
    EXPECT_TRUE(Texte().join(u'\n').contains(u"Die Daten können nicht in sich selbst kopiert werden."_s));
    EXPECT_TRUE(Registrierte().isEmpty());
    // verweis/Neu would really lie in the source folder, so this is the place where a folder made
    // too early would be found.
    EXPECT_FALSE(QFileInfo::exists(quelle + u"/Neu"_s));
    EXPECT_EQ(Pruefsummen(quelle), summenVorher);

    // No info file: 177, nothing made.
    meldungen.shown.clear();
    EXPECT_FALSE(dlg.ImportDatenbank(tree.mkdir(u"leer"_s)));
    ASSERT_EQ(Texte().size(), 1);
    EXPECT_TRUE(Texte()[0].contains(u"Korvinax.info"_s));
}

// Two pictures of an old Jet database: 7 with additional data and a raw thumbnail, 12 plain
// with a thumbnail blob that is no picture at all (taken over byte for byte all the same).
std::unique_ptr<JetTabellenQuelle> JetReise(const QString&)
{
    using namespace jettest;
    auto f = std::make_unique<FakeDatei>();
    f->version = 4;
    // The values follow the order of the columns given by textSpalten(), so a change there has to
    // be carried over here. An empty QVariant stands for a field without a value.
    f->tabellen[u"Text"_s] = { textSpalten(),
        {
            { 7, u"Hafen"_s, u"Kiel"_s, u"Boot"_s, u"Meer"_s, u"Abend"_s, QVariant(), 36526.5, QVariant(),
                640, 480, u"jpg"_s, u"K=1;"_s, QVariant(), u"Notiz"_s, 4 },
            { 12, u"Berg"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 40000.0, QVariant(),
                100, 50, u"jpg"_s, QVariant(), QVariant(), QVariant(), 0 },
        } };
    f->tabellen[u"Thumbnail"_s]
        = { thumbnailSpalten(), { { 7, rawThumbnail() }, { 12, QByteArray("kein Bild") } } };
    f->tabellen[u"Bitmap"_s] = { bitmapSpalten(), {} };
    // Picture 12 has no row here on purpose: the import must not invent additional data for it,
    // and the new table must hold one row.
    f->tabellen[u"TextZusatz"_s] = { zusatzSpalten(),
        { { 7, u"S-7"_s, u"B-1"_s, u"Anna"_s, u"Scan"_s, 38000.0, 1, 2, 3, 4, 5, 6, u"5,7"_s } } };
    return f;
}

TEST_F(ExterneImportTest, JetRowsKeepTheirKeysTextsAndThumbnailBytes)
{
    // Puts the made-up rows in place of a real Jet reader. This has to happen before the import,
    // which opens its source through this setting.
    changeServices([](CoreServices& s) { s.settings.jetRowSource = &JetReise; });
    const QString quelle = Datenbank(u"dvd/Alt"_s, u"Alt"_s, u"von 1999"_s, 36, false);
    tree.write(u"dvd/Alt/Korvinax.mdb"_s, "Jet-Datei");
    tree.write(u"dvd/Alt/0000/0007.jpg"_s, "sieben");
    tree.write(u"dvd/Alt/0000/0012.jpg"_s, "zwoelf");
    const QByteArray summenVorher = Pruefsummen(quelle);
    const QString ziel = tree.file(u"eigen/Alt"_s);
    tree.mkdir(u"eigen"_s);

    CDlgExterneDatenbankImportieren dlg(nullptr, Anschluss(ziel));
    ASSERT_TRUE(dlg.ImportDatenbank(quelle)) << Texte().join(u" | "_s).toStdString();
    // The thumbnail that is no picture must not lead to a message either, since it is copied as
    // bytes and not looked at.
    EXPECT_TRUE(Texte().isEmpty()) << Texte().join(u" | "_s).toStdString();
    const QList<DB_EINTRAG> reg = Registrierte();
    ASSERT_EQ(reg.size(), 1);
    EXPECT_TRUE(reg[0].m_bSQLite);

    const QString db = ziel + u"/Korvinax.db"_s;
    // In SQL, joining with NULL gives NULL, so without ifnull the whole line of picture 12 would
    // be lost. With it, the missing Herkunft and Memo1 leave two empty places: "12|Berg||".
    EXPECT_EQ(
        Sqlite3(db,
            u"SELECT ID || '|' || Beschreibung || '|' || ifnull(Herkunft, '') || '|' || ifnull(Memo1, '') "
            u"FROM TEXT ORDER BY ID"_s),
        u"7|Hafen|Kiel|Notiz\n12|Berg||"_s);
    // hex() in SQLite gives capital letters and toHex() in Qt small ones, hence toUpper() on the
    // expected side.
    EXPECT_EQ(Sqlite3(db, u"SELECT hex(Thumbnail) FROM THUMBNAIL WHERE ID = 7"_s),
        QString::fromLatin1(jettest::rawThumbnail().toHex().toUpper()));
    EXPECT_EQ(Sqlite3(db, u"SELECT hex(Thumbnail) FROM THUMBNAIL WHERE ID = 12"_s),
        QString::fromLatin1(QByteArray("kein Bild").toHex().toUpper()));
    EXPECT_EQ(
        Sqlite3(db, u"SELECT Signatur || '|' || Benutzername FROM TEXTZUSATZ WHERE ID = 7"_s), u"S-7|Anna"_s);
    EXPECT_EQ(Sqlite3(db, u"SELECT COUNT(*) FROM TEXTZUSATZ"_s), u"1"_s);
    // The store files came along, the Jet file did not; the source is as it was.
    EXPECT_EQ(TempTree::read(ziel + u"/0000/0007.jpg"_s), QByteArray("sieben"));
    EXPECT_FALSE(QFileInfo::exists(ziel + u"/Korvinax.mdb"_s));
    EXPECT_EQ(Pruefsummen(quelle), summenVorher);
}

} // namespace
