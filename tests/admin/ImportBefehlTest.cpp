// The import and show commands over a generated folder tree: which files the type boxes,
// the recursion and the date range let through (a symbolic link loop is not followed), and
// what the import command and the show command leave in the shown list and the database.

#include "admin/ImportBefehl.h"
#include "admin/AdminIds.h"
#include "admin/DlgImport.h"
#include "core/util/UtilDatum.h"
#include "tests/admin/ImportFixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <utime.h>

using namespace importtest;

namespace {

// SetUp builds the same tree for each test: a and b at the top, c one folder down, d two folders
// down, plus a text file. Sizes, types and dates are chosen so that each filter separates the
// pictures differently, and the expected lists in the tests depend on exactly these values.
class ImportBefehlTest : public ImportFixture
{
protected:
    void SetUp() override
    {
        // An override replaces the fixture's SetUp, so it has to be called by hand before its
        // helpers are used.
        ImportFixture::SetUp();
        a = jpeg(QStringLiteral("baum/a.jpg"), { 64, 48 }, 1);
        b = bild(QStringLiteral("baum/b.png"), { 64, 48 }, 2, "png");
        // The upper-case extension here and the lower-case ones of the other files are all
        // searched with upper-case lists, so the tests also cover matching without regard to case.
        c = jpeg(QStringLiteral("baum/unter/c.JPEG"), { 640, 480 }, 3);
        d = bild(QStringLiteral("baum/unter/tief/d.bmp"), { 32, 32 }, 4, "bmp");
        text = m_tmp.write(QStringLiteral("baum/liesmich.txt"), "Text");
        // A link back to the top: a search that followed it would never end.
        QFile::link(m_tmp.file(QStringLiteral("baum")), m_tmp.file(QStringLiteral("baum/unter/schleife")));
        // The times are set last, because writing a file again would move its time to the present.
        // The dates a = 5 March 2004 and c = 31 December 2004 serve as exact bounds in the date
        // test.
        setzeZeit(a, 2004, 3, 5);
        setzeZeit(b, 2010, 7, 1);
        setzeZeit(c, 2004, 12, 31);
        setzeZeit(d, 1999, 1, 1);
    }

    // Sets access and modification time to noon local time, well away from midnight, so that the
    // day stays the intended one when it is read back in local time.
    static void setzeZeit(const QString& pfad, int jahr, int monat, int tag)
    {
        const qint64 t = QDateTime(QDate(jahr, monat, tag), QTime(12, 0)).toSecsSinceEpoch();
        utimbuf zeiten { time_t(t), time_t(t) };
        ASSERT_EQ(utime(QFile::encodeName(pfad).constData(), &zeiten), 0);
    }

    // Takes its list by value, so the caller's list keeps its order. It is used where only the set
    // of files matters and not the order in which they were found.
    QStringList sortiert(QStringList l)
    {
        l.sort();
        return l;
    }

    QString a, b, c, d, text;
};

TEST_F(ImportBefehlTest, CollectionFollowsTypesAndRecursionButNoLinks)
{
    const QString baum = m_tmp.file(QStringLiteral("baum"));
    struct Fall
    {
        const char* name;
        QString extensionen;
        QString ordner;
        bool rekursiv;
        QStringList erwartet;
    };
    // The cases also fix how the two texts are read. An empty extension list lets everything
    // through, including the text file. Folders are separated by semicolons, a blank after one is
    // ignored, and empty parts are skipped, so ";;baum;" searches baum once. With recursion off,
    // "unter" gives c but not d, which is found only because its own folder is named.
    const Fall faelle[] = {
        { "alle Typen, rekursiv", u".BMP;.PNG;.JPG;.JPEG;"_qs, baum, true, { a, b, c, d } },
        { "nur JPEG", u".JPG;.JPEG;"_qs, baum, true, { a, c } },
        { "flach", u".BMP;.PNG;.JPG;.JPEG;"_qs, baum, false, { a, b } },
        { "leere Liste nimmt alles", QString(), baum, false, { a, b, text } },
        { "zwei Ordner", u".JPG;.JPEG;.BMP;"_qs, baum + u"/unter/tief; "_qs + baum + u"/unter"_qs, false,
            { c, d } },
        { "leere Felder", u".PNG;"_qs, u";;"_qs + baum + u";"_qs, false, { b } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QStringList gefunden;
        CImportBefehl::SammleBilddateien(fall.extensionen, fall.ordner, fall.rekursiv, gefunden);
        EXPECT_EQ(sortiert(gefunden), sortiert(fall.erwartet));
    }
}

TEST_F(ImportBefehlTest, DateRangeFiltersByLastWriteDayOnlyWithTenCharacterBounds)
{
    struct Fall
    {
        const char* von;
        const char* bis;
        QStringList erwartet;
    };
    // The fifth path does not exist, so it has no date to judge. It is expected in every result,
    // because the filter drops only files whose date it can read.
    const QStringList alle = { a, b, c, d, m_tmp.file(QStringLiteral("fehlt.jpg")) };
    // Both bounds include their day: a is kept by a start of 05.03.2004 and c by an end of
    // 31.12.2004, although its time is noon.
    const Fall faelle[] = {
        { "", "", alle }, { "01.01.2004", "", { a, b, c, alle[4] } },
        { "", "31.12.2004", { a, c, d, alle[4] } }, { "05.03.2004", "31.12.2004", { a, c, alle[4] } },
        { "1.1.2004", "", alle }, // not ten characters: no bound, no filter
        { "xx.xx.xxxx", "31.12.2003", { d, alle[4] } }, // an invalid date is an open bound
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.von) + ".." + fall.bis);
        // The filter shortens the list it is given, so each case works on a copy. The result is
        // compared unsorted, which also requires that the order is kept.
        QStringList dateien = alle;
        CImportBefehl::FiltereNachDatum(dateien, QLatin1String(fall.von), QLatin1String(fall.bis));
        EXPECT_EQ(dateien, fall.erwartet);
    }
}

TEST_F(ImportBefehlTest, ImportCommandStoresWhatTheDialogChose)
{
    oeffnen(true);
    ImportDienste dienste;
    // This function takes the place of running the dialog: it sets the controls by their object
    // names "ctl_<id>", accepts, and returns true as if the user had pressed OK.
    dienste.dialogAusfuehren = [this](CDlgShowBilder& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_VERZEICHNIS))
            ->setText(m_tmp.file(QStringLiteral("baum")));
        dialog.findChild<QCheckBox*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_BMP))->setChecked(false);
        // The bound is an area in pixels: a and b have 64 * 48 = 3072 and pass, c has 640 * 480 =
        // 307200 and does not.
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_PIXEL_BIS))
            ->setText(u"10000"_qs);
        // The radio buttons have consecutive ids, and the one three after the first stores as PNG,
        // which the loop below checks.
        dialog.findChild<QRadioButton*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_ALS_ORIGINAL + 3))
            ->setChecked(true);
        dialog.accept();
        return true;
    };
    CImportBefehl befehl(m_kuvo, m_liste, dienste);
    befehl.Importieren();
    // a and b: c is too large for the bound, d a BMP.
    EXPECT_EQ(befehl.LetzterImport().gespeichert, 2);
    // Only c counts as filtered. d was never collected, because the BMP box is off.
    EXPECT_EQ(befehl.LetzterImport().gefiltert, 1);
    QStringList herkunft;
    for (const CBild* p : m_liste) {
        herkunft.append(p->GetText(CBild::TEXT_HERKUNFT));
        EXPECT_EQ(p->GetExtention(), QStringLiteral("PNG")); // stored as PNG
    }
    EXPECT_EQ(sortiert(herkunft), sortiert({ a, b }));
}

TEST_F(ImportBefehlTest, ShowCommandLoadsUnsavedPicturesAndStoresNothing)
{
    oeffnen(true);
    const QString e = jpeg(QStringLiteral("baum/e.jpg"), { 80, 60 }, 5, "2019:08:15 10:20:30", "Am See");
    const QString kaputt = m_tmp.write(QStringLiteral("baum/f.jpg"), "kein Bild");
    ImportDienste dienste;
    // Captured by reference, so the text set before the second call reaches the dialog through the
    // same function. For the first call it is empty, which means no bound.
    QString strPixelVon;
    dienste.dialogAusfuehren = [&](CDlgShowBilder& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_VERZEICHNIS))
            ->setText(m_tmp.file(QStringLiteral("baum")));
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_PIXEL_VON))
            ->setText(strPixelVon);
        dialog.accept();
        return true;
    };
    CImportBefehl befehl(m_kuvo, m_liste, dienste);
    befehl.Anzeigen();

    // In the folders' name order; the file that is no picture is left out.
    QStringList pfade;
    for (const CBild* p : m_liste) {
        pfade.append(p->GetText(CBild::TEXT_DATEINAME));
        // A key of 0 marks a picture that is not stored in the database.
        EXPECT_EQ(p->m_nKey, 0);
        EXPECT_TRUE(p->HasThumbnail());
    }
    // The files of a folder come before those of its subfolders: a, b and e from the top, then c,
    // then d. The checks by index below rely on this order.
    EXPECT_EQ(pfade, (QStringList { a, b, e, c, d }));
    EXPECT_FALSE(pfade.contains(kaputt));
    // Size, date and property texts as a full load gives them, without one.
    ASSERT_EQ(m_liste.GetSize(), 5);
    EXPECT_EQ(m_liste[3]->GetBildSize(), QSize(640, 480));
    EXPECT_EQ(m_liste[4]->GetBildSize(), QSize(32, 32));
    // Entry 2 is e. Its date comes from the data inside the JPEG, as the file itself was written
    // only just now.
    EXPECT_EQ(CUtilDatum::FormatDateTime(m_liste[2]->m_Datum, true), QStringLiteral("15.08.2019 10:20:30"));
    EXPECT_EQ(m_liste[2]->GetText(CBild::TEXT_BEMERKUNG), QStringLiteral("Am See\r\n2019:08:15 10:20:30"));
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(storeDateien().isEmpty());

    // The pixel-area bound leaves out the small ones; a second run replaces the list.
    strPixelVon = QStringLiteral("100000");
    befehl.Anzeigen();
    ASSERT_EQ(m_liste.GetSize(), 1);
    EXPECT_EQ(m_liste[0]->GetText(CBild::TEXT_DATEINAME), c);
}

TEST_F(ImportBefehlTest, EscWhileShowingKeepsThePicturesLoadedSoFar)
{
    // Esc is pressed once three pictures are shown.
    struct EscNachDrei : RecordingFeedback
    {
        const CBildArray* pListe = nullptr;
        // The answer depends on the shown list itself, so the abort comes at a known point,
        // without any timing.
        bool IsAbbruch() override { return pListe->GetSize() >= 3; }
    } esc;
    esc.pListe = &m_liste;
    changeServices([&](CoreServices& s) { s.ui.feedback = &esc; });
    QStringList dateien;
    for (int i = 0; i < 12; ++i)
        dateien.append(jpeg(QStringLiteral("viele/%1.jpg").arg(i, 2, 10, QLatin1Char('0')), { 40, 30 }, i));
    CImportBefehl::ZeigeBilddateien(m_liste, dateien, QString(), QString(), {});
    ASSERT_EQ(m_liste.GetSize(), 3);
    // The progress display must be ended after an abort too, not only after a full run.
    EXPECT_EQ(esc.progress.back(), QStringLiteral("ende"));
    for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
        EXPECT_EQ(m_liste[i]->GetText(CBild::TEXT_DATEINAME), dateien[i]) << "a prefix of the list";
}

} // namespace
