/*
 * Runs the database test dialog against databases built afresh in a temporary folder and compares
 * the lists, message boxes, table rows and files with what each kind of damage should give. The
 * fixture opens the dialog with a picture list and a hint recorder. OnTesten() returns only when
 * the run is over, so the answers to the dialogs it opens are queued in a DialogSchritte
 * beforehand. Those steps copy what a dialog shows into m_ergebnisse while it still exists, and
 * the assertions read the copies afterwards. Damage is done behind the dialog's back, by file
 * writes and the sqlite3() helper.
 */
#include "admin/DlgDatenbankTest.h"

#include "admin/AdminIds.h"
#include "admin/DlgTestDatenbankAnzeige.h"
#include "admin/DlgTestDatenbankAnzeige2.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/admin/DatenbankTestFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/UiIds.h"
#include "ui/dialogs/MsgBoxLoeschen.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace dbtest;

namespace {

/// What a result dialog showed.
struct Ergebnis
{
    QString dialog; ///< its object name
    QString text;
    // First column of each row, in the order of the list.
    QStringList zeilen;
    QStringList fehler; ///< the second column, when there is one
    // 1 for a plain list of paths, 2 when a reason stands beside each path.
    int nSpalten = 0;
    int nGewaehlt = 0;
    bool bLoeschenSichtbar = false;
    QString knopf; ///< text of 1004
};

// A template because it serves both result dialog classes; it asks only for Liste() and children
// named "ctl_" plus their number. The label and the button are used without a null check, so a
// dialog passed here must have both.
template<class Dlg> Ergebnis lies(Dlg& d)
{
    Ergebnis e;
    e.dialog = d.objectName();
    e.text = d.template findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_TEST_ERGEBNIS_TEXT))->text();
    QTreeWidget* liste = d.Liste();
    e.nSpalten = liste->columnCount();
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        e.zeilen.append(liste->topLevelItem(i)->text(0));
        if (e.nSpalten > 1)
            e.fehler.append(liste->topLevelItem(i)->text(1));
        // The bool counts as 0 or 1, so this adds up the selected rows.
        e.nGewaehlt += liste->topLevelItem(i)->isSelected();
    }
    auto* knopf = d.template findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_TEST_ERGEBNIS_LOESCHEN));
    // isHidden() tells whether the button itself was hidden, whatever the state of its window;
    // isVisible() would also be false while the dialog is not shown.
    e.bLoeschenSichtbar = !knopf->isHidden();
    e.knopf = knopf->text();
    return e;
}

// Finds a button by its control number, e.g. 1004 gives "ctl_1004"; null when the dialog has no
// such button.
QPushButton* knopf(QWidget& d, int nId)
{
    return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nId));
}

class DlgDatenbankTestTest : public DatenbankTestFixture
{
protected:
    // The services point to m_liste and capture this, so the dialog must not outlive the fixture.
    // The database has to be set up with anlegen() first, since the opening state of the boxes
    // depends on it.
    std::unique_ptr<CDlgDatenbankTest> dialog()
    {
        CDlgDatenbankTest::Dienste dienste;
        dienste.pListe = &m_liste;
        dienste.hinweis = [this](int nHint) { m_hinweise.append(nHint); };
        auto dlg = std::make_unique<CDlgDatenbankTest>(nullptr, m_kuvo, std::move(dienste));
        dlg->InitDialog();
        dlg->show();
        return dlg;
    }
    /// Ticks exactly one of the three checks (and no repair).
    static void nurPruefung(CDlgDatenbankTest& dlg, QCheckBox* box)
    {
        dlg.Reparieren()->setChecked(false);
        for (QCheckBox* b : { dlg.Dateien(), dlg.Waisen(), dlg.Lesbarkeit() })
            b->setChecked(b == box);
        // setChecked() emits no clicked(), so the states that depend on the ticks are brought up
        // to date by an explicit call.
        dlg.EnableStates();
    }
    /// Answers every result dialog with its cancelling button and records what it showed.
    void abbrechenBei(DialogSchritte& schritte, int nAnzahl)
    {
        for (int i = 0; i < nAnzahl; ++i) {
            // One step answers one dialog. A dialog of neither class is cancelled but not
            // recorded, which the callers notice by the size of m_ergebnisse.
            schritte.Bei<QDialog>("Ergebnis", [this](QDialog& d) {
                if (auto* a = qobject_cast<CDlgTestDatenbankAnzeige*>(&d))
                    m_ergebnisse.append(lies(*a));
                else if (auto* b = qobject_cast<CDlgTestDatenbankAnzeige2*>(&d))
                    m_ergebnisse.append(lies(*b));
                DialogSchritte::Druecken(knopf(d, CRueckmeldung::IDCANCEL));
            });
        }
    }
    // The outcome messages shown so far, in order, recognised by their text. Other messages are
    // skipped, so an empty result does not mean that no box appeared.
    QList<int> boxen() const
    {
        QList<int> ids;
        for (const auto& [art, text] : m_fake.shown) {
            for (int nId : { Res::IDS_TEST_KEINE_FEHLER, Res::IDS_KEINE_BILDER_GEFUNDEN })
                if (text == StringTable::load(nId))
                    ids.append(nId);
        }
        return ids;
    }

    // Hint numbers in the order the dialog sent them.
    QList<int> m_hinweise;
    // Grows with each answered result dialog; a test with several runs clears it before the next
    // one.
    QList<Ergebnis> m_ergebnisse;
};

TEST_F(DlgDatenbankTestTest, OpeningFollowsTheDatabase)
{
    struct Fall
    {
        const char* name;
        bool bKopien;
        bool bReadOnly;
        bool bReparieren; ///< 2669 ticked and enabled
        bool bWaisen; ///< 1166 ticked and enabled
    };
    for (const Fall& fall : { Fall { "schreibbar", true, false, true, true },
             Fall { "nurLesen", true, true, false, true }, Fall { "verlinkt", false, false, true, false } }) {
        SCOPED_TRACE(fall.name);
        // The database is closed before its folder is removed, and the folder is gone before
        // anlegen() builds the next one, so no case inherits files from the one before.
        m_kuvo.Close();
        CKuvoIni::DeleteAllTempDB_Eintrag();
        QDir(m_tmp.file(u"db"_s)).removeRecursively();
        anlegen({ Eintrag {} }, fall.bKopien, fall.bReadOnly);
        ASSERT_EQ(m_kuvo.IsReadOnly(), fall.bReadOnly);
        auto dlg = dialog();
        // One expected value serves both checks: where the repair is not possible it is unticked
        // as well as disabled. The same holds for the orphan check below, which is off when the
        // pictures are only linked.
        EXPECT_EQ(dlg->Reparieren()->isChecked(), fall.bReparieren);
        EXPECT_EQ(dlg->Reparieren()->isEnabled(), fall.bReparieren);
        EXPECT_EQ(dlg->Waisen()->isChecked(), fall.bWaisen);
        EXPECT_EQ(dlg->Waisen()->isEnabled(), fall.bWaisen);
        EXPECT_TRUE(dlg->Dateien()->isChecked());
        EXPECT_TRUE(dlg->Lesbarkeit()->isChecked());
        EXPECT_FALSE(dlg->Bildanzeige()->isChecked());
        EXPECT_TRUE(dlg->Bildanzeige()->isEnabled());
        EXPECT_TRUE(dlg->Testen()->isEnabled());
        EXPECT_TRUE(dlg->Testen()->isDefault());
        // One picture of the dialog is enough, so only the writable case takes it.
        if (fall.bKopien && !fall.bReadOnly) {
            EXPECT_TRUE(SaveScreenshot(*dlg, u"datenbank-test"_s));
        }
    }
}

TEST_F(DlgDatenbankTestTest, TestenFollowsTheThreeChecksAndTheDisplayTheReadabilityCheck)
{
    // "Testen" needs one of the three checks, the repair alone is not enough; "Mit Bildanzeige"
    // only goes with the readability check.
    anlegen({ Eintrag {} });
    auto dlg = dialog();
    struct Klick
    {
        QCheckBox* box;
        bool bTesten;
        bool bAnzeige;
    };
    // Each click toggles, so the rows build on each other and their order matters. From everything
    // ticked, the first three clicks take away files, readability and orphans, which leaves only
    // the repair and disables "Testen". The fourth removes the repair too, the fifth brings back
    // orphans and with it "Testen", and the sixth brings back readability and with it the display.
    for (const Klick& k : { Klick { dlg->Dateien(), true, true }, Klick { dlg->Lesbarkeit(), true, false },
             Klick { dlg->Waisen(), false, false }, Klick { dlg->Reparieren(), false, false },
             Klick { dlg->Waisen(), true, false }, Klick { dlg->Lesbarkeit(), true, true } }) {
        k.box->click();
        SCOPED_TRACE(k.box->objectName().toStdString());
        EXPECT_EQ(dlg->Testen()->isEnabled(), k.bTesten);
        EXPECT_EQ(dlg->Bildanzeige()->isEnabled(), k.bAnzeige);
    }
}

// Ten entries with one kind of damage each time, each check ticked alone.
TEST_F(DlgDatenbankTestTest, EachCheckListsExactlyItsDamage)
{
    QList<Eintrag> zehn;
    // Entry 6 gets a .png name; the readability part below empties that file.
    for (int i = 0; i < 10; ++i)
        zehn.append(Eintrag { Jpeg(i), true, QString(), i == 6 ? u"png"_s : u"jpg"_s });
    anlegen(zehn);
    // Two pictures outside the database folder, one good and one truncated; entries 8 and 9 are
    // pointed at them further down.
    const QString strAussen = m_tmp.write(u"aussen/gut.jpg"_s, Jpeg(20));
    const QString strAussenKaputt = m_tmp.write(u"aussen/kaputt.jpg"_s, JpegAbgeschnitten());

    // Missing files: 1 and 5; 3 has no thumbnail row; 7 has neither.
    QFile::remove(m_pfade.at(1));
    QFile::remove(m_pfade.at(5));
    QFile::remove(m_pfade.at(7));
    // sqlite3() gives back an empty string when the statement went through without output.
    ASSERT_EQ(sqlite3(u"DELETE FROM [THUMBNAIL] WHERE ID IN (%1, %2)"_s.arg(m_keys.at(3)).arg(m_keys.at(7))),
        QString());
    {
        auto dlg = dialog();
        nurPruefung(*dlg, dlg->Dateien());
        DialogSchritte schritte;
        // The file check alone can open two lists: first the missing files, then the missing
        // thumbnail rows. Cancelling the first does not keep the second from coming.
        abbrechenBei(schritte, 2);
        // False although nothing failed in the run itself: a list with findings is enough, even
        // when it is cancelled.
        EXPECT_FALSE(dlg->OnTesten());
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        ASSERT_EQ(m_ergebnisse.size(), 2);
        EXPECT_EQ(m_ergebnisse.at(0).dialog, u"dlg_175"_s);
        EXPECT_EQ(m_ergebnisse.at(0).text, StringTable::load(Res::IDS_TEST_DATEIEN_FEHLEN));
        EXPECT_EQ(m_ergebnisse.at(0).zeilen, (QStringList { m_pfade.at(1), m_pfade.at(5), m_pfade.at(7) }));
        EXPECT_EQ(m_ergebnisse.at(0).knopf, u"Ja, alle löschen"_s);
        EXPECT_EQ(m_ergebnisse.at(1).text, StringTable::load(Res::IDS_TEST_INKONSISTENT));
        // Entry 7 stands in both lists, as it lacks its file and its row. Entries 1 and 5 still
        // have their rows and so are missing here.
        EXPECT_EQ(m_ergebnisse.at(1).zeilen, (QStringList { m_pfade.at(3), m_pfade.at(7) }));
        EXPECT_EQ(m_ergebnisse.at(1).knopf, u"Ja, Miniaturbilder neu erstellen"_s);
        // The "no errors" box must not follow a run that found something.
        EXPECT_TRUE(boxen().isEmpty());
    }

    // Orphans: the case twin of entry 0 and a stray picture; pictures of other kinds, the audio
    // file and the database's own files are none.
    m_ergebnisse.clear();
    // Needs a file system that tells upper from lower case; elsewhere this would write into the
    // file of entry 0 instead of beside it.
    const QString zwilling = m_tmp.write(u"db/0000/0001.JPG"_s, Jpeg(30));
    const QString fremd = m_tmp.write(u"db/0007/0123.gif"_s, Jpeg(31));
    m_tmp.write(u"db/0000/0002.wav"_s, "RIFF");
    {
        auto dlg = dialog();
        nurPruefung(*dlg, dlg->Waisen());
        DialogSchritte schritte;
        abbrechenBei(schritte, 1);
        EXPECT_FALSE(dlg->OnTesten());
        ASSERT_EQ(m_ergebnisse.size(), 1);
        const Ergebnis& e = m_ergebnisse.at(0);
        EXPECT_EQ(e.dialog, u"dlg_219"_s);
        EXPECT_EQ(e.text, StringTable::load(Res::IDS_TEST_WAISEN));
        // The order in which a folder is walked is not fixed, so both sides are sorted before they
        // are compared.
        QStringList zeilen = e.zeilen;
        zeilen.sort();
        QStringList erwartet { zwilling, fremd };
        erwartet.sort();
        EXPECT_EQ(zeilen, erwartet);
        // Both rows are selected without a click, so the delete button would act on the whole
        // list.
        EXPECT_EQ(e.nGewaehlt, 2);
        EXPECT_EQ(e.nSpalten, 1);
        EXPECT_TRUE(e.bLoeschenSichtbar);
    }
    QFile::remove(zwilling);
    QFile::remove(fremd);

    // Readability: a truncated and a damaged JPEG, an empty PNG, and the pictures two entries
    // name outside the folder, which are tested where they are.
    m_ergebnisse.clear();
    // write() takes a path relative to the temporary folder, so the folder and the slash after it
    // are cut off: with "/tmp/x" (6 characters), mid(7) turns "/tmp/x/db/a.jpg" into "db/a.jpg".
    m_tmp.write(m_pfade.at(2).mid(m_tmp.path().size() + 1), JpegAbgeschnitten());
    m_tmp.write(m_pfade.at(4).mid(m_tmp.path().size() + 1), JpegGekippt());
    m_tmp.write(m_pfade.at(6).mid(m_tmp.path().size() + 1), QByteArray());
    // The files removed for the first part come back, or they would show up as unreadable as well.
    for (int i : { 1, 5, 7 })
        m_tmp.write(m_pfade.at(i).mid(m_tmp.path().size() + 1), Jpeg(i));
    // Only the path in the row changes; the old file of entry 8 stays in the folder.
    ASSERT_EQ(sqlite3(u"UPDATE [TEXT] SET Dateiname = '%1' WHERE ID = %2"_s.arg(strAussen).arg(m_keys.at(8))),
        QString());
    ASSERT_EQ(
        sqlite3(u"UPDATE [TEXT] SET Dateiname = '%1' WHERE ID = %2"_s.arg(strAussenKaputt).arg(m_keys.at(9))),
        QString());
    {
        auto dlg = dialog();
        nurPruefung(*dlg, dlg->Lesbarkeit());
        DialogSchritte schritte;
        // Written out instead of using abbrechenBei(), because the screenshot has to be taken
        // while the dialog is open.
        schritte.Bei<CDlgTestDatenbankAnzeige2>("399", [this](CDlgTestDatenbankAnzeige2& d) {
            m_ergebnisse.append(lies(d));
            EXPECT_TRUE(SaveScreenshot(d, u"test-ergebnis2"_s));
            DialogSchritte::Druecken(knopf(d, CRueckmeldung::IDCANCEL));
        });
        EXPECT_FALSE(dlg->OnTesten());
        ASSERT_EQ(m_ergebnisse.size(), 1);
        const Ergebnis& e = m_ergebnisse.at(0);
        EXPECT_EQ(e.text, StringTable::load(Res::IDS_TEST_LESEFEHLER));
        // Entry 8 is absent because its outside picture reads; entry 9 is listed under the outside
        // path, not under its former one.
        EXPECT_EQ(e.zeilen, (QStringList { m_pfade.at(2), m_pfade.at(4), m_pfade.at(6), strAussenKaputt }));
        EXPECT_EQ(e.nSpalten, 2);
        // A German reason first, then the decoder's own words.
        const QString strBeschaedigt = u"Bilddaten beschädigt oder unvollständig (Meldung von libjpeg: "_s;
        // Stops the test here if rows are missing, since at() must not be called beyond the end.
        ASSERT_EQ(e.fehler.size(), 4);
        EXPECT_EQ(e.fehler.at(0), strBeschaedigt + u"Premature end of JPEG file)"_s);
        // Only the start is compared: what the decoder says about the damaged data is left open.
        EXPECT_TRUE(e.fehler.at(1).startsWith(strBeschaedigt)) << qPrintable(e.fehler.at(1));
        EXPECT_EQ(e.fehler.at(2), u"Datei ist leer"_s);
        // Same truncated data, same message, whether the file lies inside or outside the folder.
        EXPECT_EQ(e.fehler.at(3), e.fehler.at(0));
        // Unreadable files are only reported; this list offers no deletion.
        EXPECT_FALSE(e.bLoeschenSichtbar);
    }
    // Nothing of it was deleted.
    EXPECT_TRUE(QFile::exists(strAussen));
    EXPECT_TRUE(QFile::exists(strAussenKaputt));
    EXPECT_EQ(sqlite3(u"SELECT count(*) FROM [TEXT]"_s), u"10"_s);
}

// A step whose list ends the run says there which of the ticked checks after it did not run:
// the user would otherwise take the run for a full test.
TEST_F(DlgDatenbankTestTest, AListThatEndsTheRunNamesTheTickedChecksLeftOut)
{
    anlegen({ Eintrag { Jpeg(1) }, Eintrag { Jpeg(2) }, Eintrag { Jpeg(3) }, Eintrag { Jpeg(4) } });
    const QString strWaisen = u"– "_s + StringTable::load(Res::IDS_TEST_NAME_WAISEN);
    const QString strLesbarkeit = u"– "_s + StringTable::load(Res::IDS_TEST_NAME_LESBARKEIT);
    // Builds the tail expected below a list's text: a blank line, then the sentence with one name
    // per line.
    const auto hinweis = [](const QStringList& namen) {
        return u"\n\n"_s + StringTable::format(Res::IDS_TEST_NICHT_AUSGEFUEHRT, { namen.join(u'\n') });
    };
    struct Fall
    {
        const char* name;
        // The damage adds up: each case starts from what the previous one left, so the cases
        // cannot be reordered. A failed ASSERT inside leaves only the lambda, not the test.
        std::function<void()> schaden; ///< what goes wrong before this run
        bool bLesbarkeit; ///< the readability check is ticked
        QList<int> listen; ///< the text numbers of the lists shown, in order
        QString hinweis; ///< what each of them says below its text
    };
    const QString datei1 = m_pfade.at(1);
    // Lies in the database folder but belongs to no entry, which makes it an orphan once it is
    // written.
    const QString waise = m_strOrdner + u"0009/0999.jpg"_s;
    const Fall faelle[] = {
        { "a missing file and a missing thumbnail row, every check ticked",
            [&] {
                QFile::remove(datei1);
                ASSERT_EQ(sqlite3(u"DELETE FROM [THUMBNAIL] WHERE ID = %1"_s.arg(m_keys.at(3))), QString());
            },
            true, { Res::IDS_TEST_DATEIEN_FEHLEN, Res::IDS_TEST_INKONSISTENT },
            hinweis({ strWaisen, strLesbarkeit }) },
        { "the same, readability not ticked", [] {}, false,
            { Res::IDS_TEST_DATEIEN_FEHLEN, Res::IDS_TEST_INKONSISTENT }, hinweis({ strWaisen }) },
        { "an orphan file",
            [&] {
                // Undoes the first case: the file of entry 1 and the thumbnail row of entry 3 come
                // back. Otherwise the file check would end the run before the orphans are looked
                // for.
                m_tmp.write(datei1.mid(m_tmp.path().size() + 1), Jpeg(1));
                CBild bild;
                bild.m_nKey = m_keys.at(3);
                QImage klein(16, 12, QImage::Format_RGB32);
                klein.fill(Qt::darkGreen);
                ASSERT_TRUE(m_kuvo.WriteThumbnail(bild, klein));
                m_tmp.write(waise.mid(m_tmp.path().size() + 1), Jpeg(9));
            },
            true, { Res::IDS_TEST_WAISEN }, hinweis({ strLesbarkeit }) },
        { "an unreadable file: nothing comes after",
            [&] {
                // Without this the orphan list would come up again and the readability check would
                // not be reached.
                QFile::remove(waise);
                m_tmp.write(m_pfade.at(2).mid(m_tmp.path().size() + 1), JpegAbgeschnitten());
            },
            true, { Res::IDS_TEST_LESEFEHLER }, QString() },
    };
    bool bScreenshot = false;
    for (const Fall& f : faelle) {
        f.schaden();
        m_ergebnisse.clear();
        auto dlg = dialog();
        dlg->Reparieren()->setChecked(false);
        dlg->Lesbarkeit()->setChecked(f.bLesbarkeit);
        dlg->EnableStates();
        // The expected hints count on the orphan check being ticked, so a database that opens
        // without it would make them meaningless.
        ASSERT_TRUE(dlg->Waisen()->isChecked() && dlg->Waisen()->isEnabled()) << f.name;
        DialogSchritte schritte;
        for (qsizetype i = 0; i < f.listen.size(); ++i) {
            // i is captured by value: the step runs inside OnTesten(), when this loop and its
            // counter are long gone.
            schritte.Bei<QDialog>("Ergebnis", [&, i](QDialog& d) {
                if (auto* a = qobject_cast<CDlgTestDatenbankAnzeige*>(&d))
                    m_ergebnisse.append(lies(*a));
                else if (auto* b = qobject_cast<CDlgTestDatenbankAnzeige2*>(&d))
                    m_ergebnisse.append(lies(*b));
                // Only the first list that carries a hint is photographed, once for all cases.
                if (i == 0 && !f.hinweis.isEmpty() && !bScreenshot)
                    bScreenshot = SaveScreenshot(d, u"test-ergebnis-nicht-ausgefuehrt"_s);
                DialogSchritte::Druecken(knopf(d, CRueckmeldung::IDCANCEL));
            });
        }
        EXPECT_FALSE(dlg->OnTesten()) << f.name;
        EXPECT_TRUE(schritte.Fertig()) << f.name << ": " << qPrintable(schritte.Offen());
        ASSERT_EQ(m_ergebnisse.size(), f.listen.size()) << f.name;
        // In the first two cases both lists must carry the same hint, not just the last one.
        for (qsizetype i = 0; i < f.listen.size(); ++i)
            EXPECT_EQ(m_ergebnisse.at(i).text, StringTable::load(f.listen.at(i)) + f.hinweis) << f.name;
    }
    EXPECT_TRUE(bScreenshot);
}

/// Notes what the display area paints: each new picture painted is one drawing, with the colour
/// in its middle.
class Zeichnungen : public QObject
{
public:
    explicit Zeichnungen(QLabel* pLabel)
        : m_pLabel(pLabel)
    {
        pLabel->installEventFilter(this);
    }
    // The event arrives before the label paints itself, when the new pixmap is already set. A
    // pixmap replaced before it was painted is not seen, so what is counted really reached the
    // label.
    bool eventFilter(QObject* pObjekt, QEvent* pEreignis) override
    {
        if (pObjekt == m_pLabel && pEreignis->type() == QEvent::Paint) {
            const QPixmap bild = m_pLabel->pixmap();
            // A repaint of the same pixmap keeps its cache key and is not counted twice.
            if (!bild.isNull() && bild.cacheKey() != m_nLetzter) {
                m_nLetzter = bild.cacheKey();
                farben.append(bild.toImage().pixelColor(bild.width() / 2, bild.height() / 2));
                groessen.append(bild.size());
            }
        }
        // False passes the event on; true would keep the label from painting.
        return false;
    }
    QList<QColor> farben;
    QList<QSize> groessen;

private:
    QLabel* m_pLabel;
    qint64 m_nLetzter = 0;
};

// "Mit Bildanzeige" draws every picture that reads, fitted into the display area, from the copy
// the check's worker made; the files that do not read are never drawn.
TEST_F(DlgDatenbankTestTest, WithTheDisplayEveryReadablePictureIsDrawnFromItsCheck)
{
    // The middle of each test photo is an ellipse of a colour of its own.
    const auto mitte = [](int nSaat) { return QColor::fromHsv((nSaat * 47) % 360, 255, 200); };
    // Entries 2 and 4 do not read. The others differ in size, format and orientation, so that the
    // fitting is tried on large, small and upright pictures.
    anlegen({ Eintrag { Jpeg(1) }, Eintrag { Jpeg(2, 1600, 1200) }, Eintrag { JpegAbgeschnitten() },
        Eintrag { EncodeImage(Foto(120, 160, 5), "png", -1), true, QString(), u"png"_s },
        Eintrag { QByteArray() }, Eintrag { Jpeg(6, 40, 30) }, Eintrag { Jpeg(7) } });
    // Seeds of the readable pictures in entry order, not entry indexes: seed 5 belongs to entry 3.
    // Their hues are 47, 94, 235, 282 and 329, far enough apart to tell a swapped picture.
    const QList<int> lesbar { 1, 2, 5, 6, 7 };
    for (const bool bAnzeige : { true, false }) {
        m_ergebnisse.clear();
        auto dlg = dialog();
        nurPruefung(*dlg, dlg->Lesbarkeit());
        dlg->Bildanzeige()->setChecked(bAnzeige);
        auto* pAnzeige = dlg->findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_TEST_ANZEIGE));
        ASSERT_NE(pAnzeige, nullptr);
        const QSize bereich = pAnzeige->contentsRect().size();
        // Created after the dialog and therefore destroyed before it, while the watched label
        // still exists.
        Zeichnungen zeichnungen(pAnzeige);
        DialogSchritte schritte;
        abbrechenBei(schritte, 1);
        EXPECT_FALSE(dlg->OnTesten());
        ASSERT_EQ(m_ergebnisse.size(), 1);
        // The findings must be the same with and without the display.
        EXPECT_EQ(m_ergebnisse.at(0).zeilen, (QStringList { m_pfade.at(2), m_pfade.at(4) }));
        if (!bAnzeige) {
            EXPECT_TRUE(zeichnungen.farben.isEmpty()) << "without the display nothing is drawn";
            continue;
        }
        ASSERT_EQ(zeichnungen.farben.size(), lesbar.size()) << "one drawing per readable picture";
        for (qsizetype i = 0; i < lesbar.size(); ++i) {
            const QColor ist = zeichnungen.farben.at(i);
            const QColor soll = mitte(lesbar.at(i));
            // Scaling and JPEG loss shift the colour a little, so the three channel differences
            // are added and may reach 39: 10, 12 and 9 give 31 and pass.
            EXPECT_LT(std::abs(ist.red() - soll.red()) + std::abs(ist.green() - soll.green())
                    + std::abs(ist.blue() - soll.blue()),
                40)
                << "picture " << lesbar.at(i) << ": " << qPrintable(ist.name()) << " for "
                << qPrintable(soll.name());
            // Fitted into the area, its aspect ratio kept: it fills one direction.
            const QSize g = zeichnungen.groessen.at(i);
            EXPECT_TRUE(g.width() <= bereich.width() && g.height() <= bereich.height()) << lesbar.at(i);
            // In an area of 400 x 200, for example, a 1600 x 1200 picture becomes about 267 x 200
            // and touches top and bottom. The 40 x 30 picture has to reach an edge too, so small
            // pictures are not left at their own size in a larger area.
            EXPECT_TRUE(g.width() == bereich.width() || g.height() == bereich.height()) << lesbar.at(i);
        }
        EXPECT_TRUE(SaveScreenshot(*dlg, u"datenbank-test-bildanzeige"_s));
    }
}

TEST_F(DlgDatenbankTestTest, ACleanDatabasePassesAndTheCounterEndsOnTheLastRecord)
{
    // One clock for the updates: within a second only the first and the last record show.
    changeServices([](CoreServices& s) { s.settings.progressInterval = 1000; });
    anlegen({ Eintrag { Jpeg(1) }, Eintrag { Jpeg(2) }, Eintrag { Jpeg(3) } });
    auto dlg = dialog();
    nurPruefung(*dlg, dlg->Dateien());
    // True is the result of a run without findings.
    EXPECT_TRUE(dlg->OnTesten());
    EXPECT_EQ(boxen(), QList<int> { Res::IDS_TEST_KEINE_FEHLER });
    // The last record is shown even though the interval of 1000 ms has not passed since the first.
    EXPECT_EQ(dlg->Zaehler()->text(), u"3 / 3"_s);
}

TEST_F(DlgDatenbankTestTest, ReadabilityOnAnEmptyDatabaseSaysSoAndPasses)
{
    anlegen({});
    auto dlg = dialog();
    nurPruefung(*dlg, dlg->Lesbarkeit());
    EXPECT_TRUE(dlg->OnTesten());
    // Both boxes come, in this order: an empty database is mentioned but does not count as an
    // error.
    EXPECT_EQ(boxen(), (QList<int> { Res::IDS_KEINE_BILDER_GEFUNDEN, Res::IDS_TEST_KEINE_FEHLER }));
}

// "Ja, alle löschen" for missing files removes the entries' rows; files and audio files go only
// inside the database folder. "Ja, Miniaturbilder neu erstellen" keeps the good picture and
// stores its thumbnail again.
TEST_F(DlgDatenbankTestTest, DeletingEntriesStaysInsideTheFolderAndRebuildingKeepsThePicture)
{
    // Only the path is made, no file is written there, so entry 3 names a missing picture outside
    // the folder. The audio file beside it does exist.
    const QString strAussen = m_tmp.file(u"aussen/weg.jpg"_s);
    const QString strAussenAudio = m_tmp.write(u"aussen/weg.wav"_s, "RIFF");
    // Entries 1 and 3 have no picture file, entry 2 has its picture but no thumbnail row, and
    // entries 0 and 4 are whole.
    anlegen({ Eintrag { Jpeg(1) }, Eintrag { std::nullopt }, Eintrag { Jpeg(3), false },
        Eintrag { std::nullopt, true, strAussen }, Eintrag { Jpeg(5) } });
    // An audio file beside the missing picture of entry 1, with the same base name but inside the
    // folder, so it has to go with the entry.
    const QString strAudio
        = m_tmp.write(m_pfade.at(1).mid(m_tmp.path().size() + 1).replace(u".jpg"_s, u".wav"_s), "RIFF");
    // Two pictures in the caller's list, so that its being empty after the deletion proves
    // something.
    m_liste.Add(new CBild);
    m_liste.Add(new CBild);

    auto dlg = dialog();
    nurPruefung(*dlg, dlg->Dateien());
    DialogSchritte schritte;
    schritte.Bei<CDlgTestDatenbankAnzeige>("270: Ja", [this](CDlgTestDatenbankAnzeige& d) {
        m_ergebnisse.append(lies(d));
        EXPECT_TRUE(SaveScreenshot(d, u"test-ergebnis"_s));
        DialogSchritte::Druecken(d.JaKnopf());
    });
    schritte.Bei<CDlgTestDatenbankAnzeige>("271: Ja", [this](CDlgTestDatenbankAnzeige& d) {
        m_ergebnisse.append(lies(d));
        DialogSchritte::Druecken(d.JaKnopf());
    });
    // Still false although both lists were answered with yes: the run did find errors.
    EXPECT_FALSE(dlg->OnTesten());
    EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    ASSERT_EQ(m_ergebnisse.size(), 2);
    EXPECT_EQ(m_ergebnisse.at(0).zeilen, (QStringList { m_pfade.at(1), strAussen }));
    EXPECT_EQ(m_ergebnisse.at(1).zeilen, QStringList { m_pfade.at(2) });

    const QString keys = u"%1, %2"_s.arg(m_keys.at(1)).arg(m_keys.at(3));
    // The deletion must clear an entry from each of these tables, or rows without an owner would
    // stay behind.
    for (const char* tabelle : { "TEXT", "THUMBNAIL", "TEXTZUSATZ" })
        EXPECT_EQ(sqlite3(u"SELECT count(*) FROM [%1] WHERE ID IN (%2)"_s.arg(QLatin1String(tabelle), keys)),
            u"0"_s)
            << tabelle;
    // Five entries less the two deleted; entry 2 keeps its row.
    EXPECT_EQ(sqlite3(u"SELECT count(*) FROM [TEXT]"_s), u"3"_s);
    EXPECT_EQ(m_liste.GetSize(), 0);
    EXPECT_EQ(m_hinweise, (QList<int> { 15, 13 }));
    EXPECT_FALSE(QFile::exists(strAudio));
    // The entry is gone, but a file outside the database folder is not touched.
    EXPECT_TRUE(QFile::exists(strAussenAudio));

    // The rebuilt thumbnail row, read by the outside reader; the picture itself is untouched.
    EXPECT_EQ(sqlite3(u"SELECT count(*) FROM [THUMBNAIL] WHERE ID = %1 AND length(Thumbnail) > 0"_s.arg(
                  m_keys.at(2))),
        u"1"_s);
    // Compared byte for byte, so a picture written anew while its thumbnail is rebuilt would be
    // noticed.
    EXPECT_EQ(TempTree::read(m_pfade.at(2)), Jpeg(3));
}

TEST_F(DlgDatenbankTestTest, DeletingOrphansKeepsTheRowsWhoseFileStays)
{
    anlegen({ Eintrag { Jpeg(1) } });
    const QString a = m_tmp.write(u"db/0001/0001.png"_s, "x");
    const QString b = m_tmp.write(u"db/0001/0002.png"_s, "x");
    const QString c = m_tmp.write(u"db/0001/0003.png"_s, "x");
    QStringList geloescht;
    // The dialog is built directly, without a test run, and is given a delete function that only
    // notes the paths; nothing is removed from disk. Its return value tells the dialog whether the
    // file went.
    CDlgTestDatenbankAnzeige2 dlg(
        nullptr, Res::IDS_TEST_WAISEN, { a, b, c }, {}, [&](const QString& strPfad, bool bPapierkorb) {
            EXPECT_FALSE(bPapierkorb);
            geloescht.append(strPfad);
            return strPfad != b; // b refuses
        });
    dlg.show();
    DialogSchritte schritte;
    // The question before the deletion names the number of rows, here 3, all of them selected from
    // the start.
    schritte.Bei<CMsgBoxLoeschen>("Frage 2901", [](CMsgBoxLoeschen& box) {
        EXPECT_EQ(box.findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_LOESCHEN_TEXT))->text(),
            StringTable::format(Res::IDS_TEST_LOESCHEN_FRAGE_N, { 3 }));
        EXPECT_TRUE(box.VerlinkteBox()->isHidden());
        // Without the recycle bin, which is why the delete function above expects false.
        box.PapierkorbBox()->setChecked(false);
        DialogSchritte::Druecken(knopf(box, Res::IDC_LOESCHEN_JA));
    });
    dlg.OnLoeschen();
    EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    // From the last row to the first: taking out a row does not move those still to come. The
    // refusal for b does not stop the work either, as a follows it.
    EXPECT_EQ(geloescht, (QStringList { c, b, a }));
    // Only the row whose file stayed is left, so the user can try it again.
    ASSERT_EQ(dlg.Liste()->topLevelItemCount(), 1);
    EXPECT_EQ(dlg.Liste()->topLevelItem(0)->text(0), b);
    EXPECT_TRUE(dlg.LoeschenKnopf()->isEnabled());

    // Nothing selected: message 2903, nothing asked.
    dlg.Liste()->clearSelection();
    dlg.OnLoeschen();
    ASSERT_FALSE(m_fake.shown.isEmpty());
    EXPECT_EQ(m_fake.shown.last().second, StringTable::load(Res::IDS_TEST_KEIN_EINTRAG));
    // Still the three calls from before, so nothing was deleted without a selection.
    EXPECT_EQ(geloescht.size(), 3);
}

TEST_F(DlgDatenbankTestTest, EscStopsTheReadabilityCheckWithinASecondWhileTimersKeepFiring)
{
    // Five hundred entries naming one large photo outside the folder: the decode runs on every
    // core for seconds unless it is stopped.
    const QString strFoto = m_tmp.write(u"aussen/gross.jpg"_s, EncodeImage(Foto(2400, 1800, 5), "jpeg", 95));
    // The entries have neither a file of their own nor a thumbnail row, which keeps the setup
    // small; each makes the check decode the same large photo again.
    QList<Eintrag> eintraege;
    for (int i = 0; i < 500; ++i)
        eintraege.append(Eintrag { std::nullopt, false, strFoto });
    anlegen(eintraege);
    auto dlg = dialog();
    nurPruefung(*dlg, dlg->Lesbarkeit());
    dlg->Bildanzeige()->setChecked(true);

    // Ticks can only be counted while events are processed, so they show that OnTesten() does not
    // block the event loop during decoding.
    int nTicks = 0;
    QTimer takt;
    takt.setInterval(50);
    QObject::connect(&takt, &QTimer::timeout, [&] { ++nTicks; });
    takt.start();
    QElapsedTimer uhr;
    // Stays -1 when the Esc timer did not fire during the run; the assertion below then reports
    // that the pass was too short to test anything.
    qint64 nEsc = -1;
    int nTicksVorEsc = 0;
    // Fires from the event loop inside OnTesten(). With the dialog as context the call is dropped
    // if the dialog is destroyed first.
    QTimer::singleShot(400, dlg.get(), [&] {
        nEsc = uhr.elapsed();
        nTicksVorEsc = nTicks;
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
    });
    uhr.start();
    EXPECT_FALSE(dlg->OnTesten());
    const qint64 nEnde = uhr.elapsed();
    ASSERT_GE(nEsc, 0) << "the pass ended before Esc";
    // Measured from the key press, so the time needed before it does not count.
    EXPECT_LT(nEnde - nEsc, 1000);
    // The 50 ms timer was served while the files were decoded, before the Esc came (on a
    // loaded machine its ticks coalesce, so only that it ran is asked).
    EXPECT_GE(nTicksVorEsc, 1) << nEsc << " ms bis Esc";
    // Esc ends the check but leaves the dialog open.
    EXPECT_TRUE(dlg->isVisible());
    // A stopped run must not claim that no errors were found.
    EXPECT_TRUE(boxen().isEmpty());
}

} // namespace
