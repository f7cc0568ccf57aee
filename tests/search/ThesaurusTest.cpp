// The thesaurus over a "Thesaurus.txt" beside the test's program INI: the tree its entries
// make, saves that issue ids, the chooser in the editor's and the search's use, and its search
// dialog, every message box recorded and the file's bytes checked.

#include "search/DlgSuchenThesaurus.h"
#include "search/DlgThesaurusAuswahl.h"
#include "search/ThesaurusBaum.h"

#include "resources/StringIds.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

class ThesaurusTest : public suchtest::SuchDialogFixture
{
protected:
    QString datei() const { return m_tmp.file(u"Thesaurus.txt"_s); }
    void schreibe(const QByteArray& bytes) { m_tmp.write(u"Thesaurus.txt"_s, bytes); }

    /// The tree as "F:" folders and "W:" terms with their paths and "=id", in tree order.
    static QStringList gestalt(const CNeuTreeCtrl& baum)
    {
        QStringList liste;
        const auto walk = [&](const QTreeWidgetItem* eltern, const auto& selbst) -> void {
            for (int i = 0; i < eltern->childCount(); ++i) {
                const QTreeWidgetItem* kind = eltern->child(i);
                const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(kind);
                if (daten->nTyp == TREE_ITEMDATEN::TYP_ORDNER)
                    liste.append(u"F:"_s + CThesaurusBaum::Pfad(kind));
                else
                    liste.append(u"W:"_s + CThesaurusBaum::Pfad(kind) + u'=' + daten->strDaten);
                selbst(kind, selbst);
            }
        };
        walk(baum.invisibleRootItem(), walk);
        return liste;
    }
    /// The item of `pfad` ("Natur|Tiere"), or null.
    static QTreeWidgetItem* item(CNeuTreeCtrl& baum, const QString& pfad)
    {
        QTreeWidgetItem* gefunden = nullptr;
        const auto walk = [&](QTreeWidgetItem* eltern, const auto& selbst) -> void {
            for (int i = 0; i < eltern->childCount() && !gefunden; ++i) {
                if (CThesaurusBaum::Pfad(eltern->child(i)) == pfad)
                    gefunden = eltern->child(i);
                else
                    selbst(eltern->child(i), selbst);
            }
        };
        walk(baum.invisibleRootItem(), walk);
        return gefunden;
    }
    static QStringList liste(const QListWidget& l)
    {
        QStringList texte;
        for (int i = 0; i < l.count(); ++i)
            texte.append(l.item(i)->text());
        return texte;
    }
    static std::set<qint64> listenIds(const QListWidget& l)
    {
        std::set<qint64> ids;
        for (int i = 0; i < l.count(); ++i)
            ids.insert(l.item(i)->data(Qt::UserRole).toLongLong());
        return ids;
    }
    /// Reads the file into `baum` as the management does.
    static bool laden(CNeuTreeCtrl& baum, bool mitLeer = false)
    {
        QString pfad;
        QStringList keys;
        QStringList values;
        return CThesaurusBaum::ReadThesaurus(baum, pfad, keys, values, mitLeer);
    }
    /// A chooser over the file, opened with `ids`.
    std::unique_ptr<CDlgThesaurusAuswahl> auswahl(QList<qint64> ids, bool suchmodus)
    {
        auto dlg = std::make_unique<CDlgThesaurusAuswahl>();
        dlg->m_arIds = std::move(ids);
        dlg->m_bSuchmodus = suchmodus;
        EXPECT_TRUE(dlg->InitDialog());
        return dlg;
    }
    /// Twelve terms "Liste|Begriff 01" .. "Liste|Begriff 12" with ids 101 .. 112, stored in
    /// reverse order.
    void zwoelf()
    {
        QByteArray bytes = "[Thesaurus]\r\n";
        for (int i = 12; i >= 1; --i)
            bytes += QByteArray::number(100 + i) + "=Liste|Begriff "
                + QByteArray::number(i).rightJustified(2, '0') + "\r\n";
        schreibe(bytes);
    }
};

// Entries become folders and terms with their ids, sorted folders first; a label a folder
// holds already gets "1"; "[*LEER*]" only when asked for.
TEST_F(ThesaurusTest, TheFileLoadsAsATreeOfIds)
{
    schreibe("[Thesaurus]\r\n5=Auto\r\n3=Natur|Tiere\r\n9=Natur|B\xE4ume|Eiche\r\n10=natur|b\xE4ume|eiche\r\n"
             "12=A;B\r\n");
    struct Fall
    {
        const char* name;
        bool mitLeer;
        QStringList gestalt;
    };
    const Fall faelle[] = {
        { "management", false,
            { u"F:Natur"_s, u"F:Natur|Bäume"_s, u"W:Natur|Bäume|Eiche=9"_s, u"W:Natur|Bäume|eiche1=10"_s,
                u"W:Natur|Tiere=3"_s, u"W:A;B=12"_s, u"W:Auto=5"_s } },
        { "search use", true,
            { u"F:Natur"_s, u"F:Natur|Bäume"_s, u"W:Natur|Bäume|Eiche=9"_s, u"W:Natur|Bäume|eiche1=10"_s,
                u"W:Natur|Tiere=3"_s, u"W:[*LEER*]=65535"_s, u"W:A;B=12"_s, u"W:Auto=5"_s } },
    };
    for (const Fall& f : faelle) {
        CNeuTreeCtrl baum;
        QString pfad;
        QStringList keys;
        QStringList values;
        ASSERT_TRUE(CThesaurusBaum::ReadThesaurus(baum, pfad, keys, values, f.mitLeer)) << f.name;
        EXPECT_EQ(pfad, datei()) << f.name;
        EXPECT_EQ(keys, (QStringList { u"5"_s, u"3"_s, u"9"_s, u"10"_s, u"12"_s })) << f.name;
        EXPECT_EQ(values.last(), u"A;B"_s) << f.name;
        EXPECT_EQ(gestalt(baum), f.gestalt) << f.name;
        EXPECT_EQ(baum.GetSeparator(), u"|"_s);
        EXPECT_EQ(baum.GetLabelMode(), 0x4000u);
    }
    EXPECT_TRUE(boxen().isEmpty());
}

// A UTF-16 file as the wide profile functions write it, with one stray byte in a term's line:
// the tree lacks only that term, the chooser offers the rest, one message names the line, and
// neither loading nor a cancelled chooser writes the file.
TEST_F(ThesaurusTest, AStrayByteInAUtf16FileCostsOnlyItsTerm)
{
    const QString text
        = u"[Thesaurus]\r\n5=Auto\r\n3=Natur|Tiere\r\n9=Natur|Bäume|Eiche\r\n7=Städte|Köln\r\n"_s;
    QByteArray bytes = QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    const QString tiere = u"Tiere"_s;
    bytes.insert(bytes.indexOf(QByteArray(reinterpret_cast<const char*>(tiere.utf16()), 10)) + 3, '\x42');
    schreibe(bytes);

    CNeuTreeCtrl baum;
    ASSERT_TRUE(laden(baum));
    EXPECT_EQ(gestalt(baum),
        (QStringList { u"F:Natur"_s, u"F:Natur|Bäume"_s, u"W:Natur|Bäume|Eiche=9"_s, u"F:Städte"_s,
            u"W:Städte|Köln=7"_s, u"W:Auto=5"_s }));
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(
        boxen()[0].startsWith(u"In der Thesaurusdatei \""_s + datei() + u"\" ist Zeile 3 beschädigt"_s))
        << boxen()[0].toStdString();

    const std::unique_ptr<CDlgThesaurusAuswahl> dlg = auswahl({ 9 }, false);
    EXPECT_EQ(boxen().size(), 2);
    dlg->reject();
    QFile f(datei());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// Without a keyword folder there is nothing to read or save: both refuse, the chooser ends
// cancelled, nothing is written anywhere.
TEST_F(ThesaurusTest, WithoutAKeywordFolderNothingIsReadOrSaved)
{
    schreibe("[Thesaurus]\r\n5=Auto\r\n");
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, QString());
    CNeuTreeCtrl baum;
    EXPECT_FALSE(laden(baum));
    EXPECT_EQ(baum.topLevelItemCount(), 0);
    baum.InsertPath(u"Haus"_s, QString(), 0);
    EXPECT_FALSE(CThesaurusBaum::WriteThesaurus(baum, QString()));
    EXPECT_EQ(boxen(), QStringList { StringTable::load(Res::IDS_THESAURUS_KEIN_ORDNER) });

    CDlgThesaurusAuswahl dlg;
    dlg.m_arIds = { 5 };
    EXPECT_FALSE(dlg.InitDialog());
    EXPECT_EQ(dlg.m_arIds, QList<qint64> { 5 });
    EXPECT_EQ(boxen().value(1), StringTable::load(Res::IDS_THESAURUS_KEIN_ORDNER_AUSWAHL));
    EXPECT_EQ(TempTree::read(datei()), QByteArray("[Thesaurus]\r\n5=Auto\r\n"));
}

// New terms get ids above the highest ever issued, in tree order, and keep them; a deleted top
// id is never issued again, also after the tree was saved and loaded again.
TEST_F(ThesaurusTest, SavesIssueNewIdsInTreeOrder)
{
    schreibe("[Thesaurus]\r\n12=Natur|Tiere\r\n4=Auto\r\n");
    CNeuTreeCtrl baum;
    ASSERT_TRUE(laden(baum));
    baum.InsertPath(u"Natur|Vögel"_s, QString(), 0);
    baum.InsertPath(u"Haus"_s, QString(), 0);
    baum.SetModified(true);
    ASSERT_TRUE(CThesaurusBaum::WriteThesaurus(baum, datei()));
    EXPECT_EQ(TempTree::read(datei()),
        QByteArray("[Thesaurus]\r\n12=Natur|Tiere\r\n13=Natur|V\xF6gel\r\n4=Auto\r\n14=Haus\r\n"));
    EXPECT_EQ(gestalt(baum),
        (QStringList {
            u"F:Natur"_s, u"W:Natur|Tiere=12"_s, u"W:Natur|Vögel=13"_s, u"W:Auto=4"_s, u"W:Haus=14"_s }));
    EXPECT_FALSE(baum.IsModified());

    // 14 deleted and one added in one go: 15.
    ASSERT_TRUE(baum.DeleteTreeItem(item(baum, u"Haus"_s)));
    baum.InsertPath(u"Garten"_s, QString(), 0);
    ASSERT_TRUE(CThesaurusBaum::WriteThesaurus(baum, datei()));
    EXPECT_EQ(gestalt(baum).last(), u"W:Garten=15"_s);

    // 15 deleted and saved, loaded again, one added: 16.
    ASSERT_TRUE(baum.DeleteTreeItem(item(baum, u"Garten"_s)));
    ASSERT_TRUE(CThesaurusBaum::WriteThesaurus(baum, datei()));
    CNeuTreeCtrl wieder;
    ASSERT_TRUE(laden(wieder));
    EXPECT_EQ(item(wieder, u"Garten"_s), nullptr);
    wieder.InsertPath(u"Wald"_s, QString(), 0);
    ASSERT_TRUE(CThesaurusBaum::WriteThesaurus(wieder, datei()));
    EXPECT_EQ(gestalt(wieder).last(), u"W:Wald=16"_s);

    // An empty folder is written like a term and comes back as one.
    auto ordner = std::make_unique<TREE_ITEMDATEN>();
    ordner->nTyp = TREE_ITEMDATEN::TYP_ORDNER;
    wieder.InsertItemWithData(u"Leer"_s, std::move(ordner), 0, nullptr);
    ASSERT_TRUE(CThesaurusBaum::WriteThesaurus(wieder, datei()));
    CNeuTreeCtrl dritter;
    ASSERT_TRUE(laden(dritter));
    EXPECT_TRUE(gestalt(dritter).contains(u"W:Leer=17"_s));
    EXPECT_TRUE(boxen().isEmpty());
}

// A thesaurus over 200 KiB with a label holding ";" loads whole and saves byte for byte.
TEST_F(ThesaurusTest, ALargeThesaurusSurvivesLoadAndSave)
{
    // In the tree's own order (folders first, labels without regard to case), ids scattered.
    QByteArray bytes = "[Thesaurus]\r\n";
    int n = 0;
    const auto id = [&n] { return QByteArray::number((n++ * 7919) % 9000 + 1); };
    for (int g = 0; g < 20; ++g) {
        for (int u = 0; u < 20; ++u) {
            for (int b = 0; b < 20; ++b) {
                bytes += id() + "=Gruppe " + QByteArray::number(g).rightJustified(2, '0') + "|Untergruppe "
                    + QByteArray::number(u).rightJustified(2, '0') + "|Begriff "
                    + QByteArray::number(b).rightJustified(2, '0') + " \xFC" + "ber B\xE4ume\r\n";
            }
        }
    }
    bytes += id() + "=A;B\r\n" + id() + "=Auto\r\n";
    ASSERT_GT(bytes.size(), 200 * 1024);
    schreibe(bytes);

    CNeuTreeCtrl baum;
    ASSERT_TRUE(laden(baum));
    ASSERT_NE(item(baum, u"A;B"_s), nullptr);
    ASSERT_NE(item(baum, u"Gruppe 19|Untergruppe 19|Begriff 19 über Bäume"_s), nullptr);
    baum.SetModified(true);
    ASSERT_TRUE(CThesaurusBaum::WriteThesaurus(baum, datei()));
    EXPECT_TRUE(TempTree::read(datei()) == bytes);
    EXPECT_TRUE(boxen().isEmpty());
}

// A write-protected file stays as it is, says so, and the tree keeps its new terms unsaved.
TEST_F(ThesaurusTest, AWriteProtectedFileRefusesTheSave)
{
    const QByteArray bytes = "[Thesaurus]\r\n12=Natur|Tiere\r\n";
    schreibe(bytes);
    CNeuTreeCtrl baum;
    ASSERT_TRUE(laden(baum));
    QFile::setPermissions(datei(), QFile::ReadOwner | QFile::ReadGroup);
    baum.InsertPath(u"Haus"_s, QString(), 0);
    baum.SetModified(true);
    EXPECT_FALSE(CThesaurusBaum::WriteThesaurus(baum, datei()));
    EXPECT_EQ(TempTree::read(datei()), bytes);
    EXPECT_EQ(gestalt(baum).last(), u"W:Haus="_s);
    EXPECT_TRUE(baum.IsModified());
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(boxen()[0].startsWith(u"Die Datei: '"_s + datei() + u"' kann nicht geöffnet werden."_s));
    QFile::setPermissions(datei(), QFile::ReadOwner | QFile::WriteOwner);
}

// The editor's use takes at most ten terms; the search's use takes all, offers "[*LEER*]" and
// "Suchen ...". Ids no term carries are dropped.
TEST_F(ThesaurusTest, TheChoiceInTheEditorsAndTheSearchsUse)
{
    zwoelf();
    QList<qint64> alle;
    for (int i = 101; i <= 112; ++i)
        alle.append(i);
    struct Fall
    {
        const char* name;
        bool suchmodus;
        QList<qint64> ids;
        int anzahl;
        QString hinweis;
    };
    const Fall faelle[] = {
        { "editor", false, alle + QList<qint64> { 999 }, 10,
            u"Achtung: Es werden nur die markierten Zeilen verwendert ! Maximal 10 Zeilen !"_s },
        { "search", true, alle + QList<qint64> { 65535, 999 }, 13,
            u"Achtung: Es werden nur die markierten Zeilen verwendert !"_s },
    };
    for (const Fall& f : faelle) {
        auto dlg = auswahl(f.ids, f.suchmodus);
        EXPECT_EQ(ctl<QLabel>(*dlg, 1310)->text(), f.hinweis) << f.name;
        EXPECT_EQ(ctl<QWidget>(*dlg, 3102)->isVisibleTo(dlg.get()), f.suchmodus) << f.name;
        for (int verborgen : { 2614, 1278, 1279 })
            EXPECT_FALSE(ctl<QWidget>(*dlg, verborgen)->isVisibleTo(dlg.get())) << f.name << verborgen;
        EXPECT_EQ(dlg->Liste()->count(), f.suchmodus ? 13 : 12) << f.name;
        EXPECT_EQ(dlg->Liste()->selectedItems().size(), dlg->Liste()->count()) << f.name;
        klick(*dlg, 1);
        ASSERT_EQ(dlg->result(), QDialog::Accepted) << f.name;
        QList<qint64> erwartet;
        QStringList texte;
        if (f.suchmodus) {
            erwartet.append(65535);
            texte.append(u"[*LEER*]"_s);
        }
        for (int i = 1; erwartet.size() < f.anzahl; ++i) {
            erwartet.append(100 + i);
            texte.append(u"Liste | Begriff %1"_s.arg(i, 2, 10, QChar(u'0')));
        }
        EXPECT_EQ(dlg->m_arIds, erwartet) << f.name;
        EXPECT_EQ(dlg->m_csText, texte.join(u"\r\n"_s)) << f.name;
    }
    EXPECT_TRUE(boxen().isEmpty());
}

// Entries deselected in the list are left out; "Nichts markieren" empties the choice; labels
// alone with m_bNurWort; the caption from m_csTitel.
TEST_F(ThesaurusTest, TheListDecidesWhatOkTakes)
{
    schreibe("[Thesaurus]\r\n3=Natur|Tiere\r\n5=Auto\r\n9=Natur|B\xE4ume|Eiche\r\n");
    {
        auto dlg = auswahl({ 3, 5, 9 }, false);
        EXPECT_EQ(dlg->windowTitle(), u"Thesaurusauswahl"_s);
        EXPECT_EQ(liste(*dlg->Liste()),
            (QStringList { u"Auto"_s, u"Natur | Bäume | Eiche"_s, u"Natur | Tiere"_s }));
        dlg->Liste()->item(1)->setSelected(false);
        klick(*dlg, 1);
        EXPECT_EQ(dlg->m_arIds, (QList<qint64> { 5, 3 }));
        EXPECT_EQ(dlg->m_csText, u"Auto\r\nNatur | Tiere"_s);
    }
    {
        CDlgThesaurusAuswahl dlg;
        dlg.m_arIds = { 3, 9 };
        dlg.m_bNurWort = true;
        dlg.m_csTitel = u"Thesaurus der Bilder"_s;
        ASSERT_TRUE(dlg.InitDialog());
        EXPECT_EQ(dlg.windowTitle(), u"Thesaurus der Bilder"_s);
        EXPECT_EQ(liste(*dlg.Liste()), (QStringList { u"Eiche"_s, u"Tiere"_s }));
        klick(dlg, Res::IDC_TT_NICHTS_MARKIEREN);
        EXPECT_EQ(dlg.Liste()->count(), 0);
        klick(dlg, 1);
        EXPECT_TRUE(dlg.m_arIds.isEmpty());
        EXPECT_TRUE(dlg.m_csText.isEmpty());
    }
}

// The search checks exactly the terms whose full path matches, the folders included.
TEST_F(ThesaurusTest, TheSearchMatchesFullPaths)
{
    schreibe(
        "[Thesaurus]\r\n1=Natur|Tiere|Eiche\r\n2=Natur|B\xE4ume|Eiche\r\n3=Natur|Tiere|Hund\r\n4=Auto\r\n"
        "5=Tierpark\r\n");
    struct Fall
    {
        const char* text;
        bool mitCase;
        std::set<qint64> ids;
    };
    const Fall faelle[] = {
        { "tier+eiche", false, { 1 } },
        { "tier+eiche", true, {} },
        { "Tiere+Eiche", true, { 1 } },
        { "eiche;auto", false, { 1, 2, 4 } },
        { "natur", false, { 1, 2, 3 } },
        { "TIER", false, { 1, 3, 5 } },
        { "b\u00c4ume", false, { 2 } },
        { "", false, {} },
        { " ; + ", false, {} },
        { "[*leer*]", false, { 65535 } },
    };
    auto dlg = auswahl({ 4 }, true);
    for (const Fall& f : faelle) {
        dlg->Suchen(QString::fromUtf8(f.text), f.mitCase);
        EXPECT_EQ(listenIds(*dlg->Liste()), f.ids) << f.text << " " << f.mitCase;
    }
}

// "Suchen ..." asks through dialog 314, which starts from the last text and option while the
// chooser is open; a cancelled search changes nothing; opening the chooser forgets them.
TEST_F(ThesaurusTest, TheSearchDialogKeepsItsTextWhileTheChooserIsOpen)
{
    schreibe(
        "[Thesaurus]\r\n1=Natur|Tiere|Eiche\r\n2=Natur|B\xE4ume|Eiche\r\n3=Natur|Tiere|Hund\r\n4=Auto\r\n");
    auto dlg = auswahl({ 4 }, true);
    dlg->resize(640, 400);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));

    beimNaechstenDialog([](QWidget& w) {
        EXPECT_EQ(w.objectName(), u"dlg_314"_s);
        EXPECT_EQ(ctl<QLineEdit>(w, 2542)->text(), QString());
        ctl<QLineEdit>(w, 2542)->setText(u"tier+eiche"_s);
        EXPECT_FALSE(ctl<QCheckBox>(w, 2547)->isChecked());
        SaveScreenshot(w, u"thesaurus-suchen"_s);
        klick(w, 1);
    });
    klick(*dlg, Res::IDC_TH_SUCHEN);
    EXPECT_EQ(listenIds(*dlg->Liste()), std::set<qint64> { 1 });
    EXPECT_EQ(dlg->LetzterSuchtext(), u"tier+eiche"_s);
    dlg->Baum()->ExpandRecursive(nullptr, CNeuTreeCtrl::AUFKLAPPEN, true);
    SaveScreenshot(*dlg, u"thesaurus-auswahl"_s);

    beimNaechstenDialog([](QWidget& w) {
        EXPECT_EQ(ctl<QLineEdit>(w, 2542)->text(), u"tier+eiche"_s);
        ctl<QLineEdit>(w, 2542)->setText(u"auto"_s);
        ctl<QCheckBox>(w, 2547)->setChecked(true);
        klick(w, 2);
    });
    klick(*dlg, Res::IDC_TH_SUCHEN);
    EXPECT_EQ(listenIds(*dlg->Liste()), std::set<qint64> { 1 });
    EXPECT_EQ(dlg->LetzterSuchtext(), u"tier+eiche"_s);
    EXPECT_FALSE(dlg->LetzteSucheMitCase());

    beimNaechstenDialog([](QWidget& w) {
        ctl<QCheckBox>(w, 2547)->setChecked(true);
        klick(w, 1);
    });
    klick(*dlg, Res::IDC_TH_SUCHEN);
    EXPECT_TRUE(dlg->Liste()->count() == 0);
    EXPECT_TRUE(dlg->LetzteSucheMitCase());

    ASSERT_TRUE(dlg->InitDialog());
    EXPECT_EQ(dlg->LetzterSuchtext(), QString());
    EXPECT_FALSE(dlg->LetzteSucheMitCase());
    dlg->reject();
}

// "+" and "-" act on a selected folder only; the window rectangle is kept for the next time.
TEST_F(ThesaurusTest, FolderButtonsAndTheWindowRectangle)
{
    schreibe("[Thesaurus]\r\n3=Natur|Tiere\r\n5=Auto\r\n");
    auto dlg = auswahl({}, false);
    dlg->Baum()->setCurrentItem(item(*dlg->Baum(), u"Auto"_s));
    EXPECT_FALSE(ctl<QPushButton>(*dlg, Res::IDC_TT_AUF)->isEnabled());
    QTreeWidgetItem* natur = item(*dlg->Baum(), u"Natur"_s);
    dlg->Baum()->setCurrentItem(natur);
    EXPECT_TRUE(ctl<QPushButton>(*dlg, Res::IDC_TT_AUF)->isEnabled());
    klick(*dlg, Res::IDC_TT_AUF);
    EXPECT_TRUE(natur->isExpanded());
    klick(*dlg, Res::IDC_TT_ZU);
    EXPECT_FALSE(natur->isExpanded());

    dlg->resize(900, 480);
    klick(*dlg, 2);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    auto wieder = auswahl({}, false);
    EXPECT_EQ(wieder->size(), QSize(900, 480));
    EXPECT_GE(wieder->minimumWidth(), CDlgThesaurusAuswahl::kMinBreite);
    EXPECT_GE(wieder->minimumHeight(), CDlgThesaurusAuswahl::kMinHoehe);
}

} // namespace
