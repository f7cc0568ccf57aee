// The import and show commands over a generated folder tree: which files the type boxes,
// the recursion and the date range let through (a symbolic link loop is not followed), and
// what the import command and the show command leave in the shown list and the database.

#include "admin/ImportBefehl.h"
#include "admin/DlgImport.h"
#include "resources/ResourceIds.h"
#include "tests/admin/ImportFixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <utime.h>

using namespace importtest;

namespace {

class ImportBefehlTest : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        a = jpeg(QStringLiteral("baum/a.jpg"), { 64, 48 }, 1);
        b = bild(QStringLiteral("baum/b.png"), { 64, 48 }, 2, "png");
        c = jpeg(QStringLiteral("baum/unter/c.JPEG"), { 640, 480 }, 3);
        d = bild(QStringLiteral("baum/unter/tief/d.bmp"), { 32, 32 }, 4, "bmp");
        text = m_tmp.write(QStringLiteral("baum/liesmich.txt"), "Text");
        // A link back to the top: a search that followed it would never end.
        QFile::link(m_tmp.file(QStringLiteral("baum")), m_tmp.file(QStringLiteral("baum/unter/schleife")));
        setzeZeit(a, 2004, 3, 5);
        setzeZeit(b, 2010, 7, 1);
        setzeZeit(c, 2004, 12, 31);
        setzeZeit(d, 1999, 1, 1);
    }

    static void setzeZeit(const QString& pfad, int jahr, int monat, int tag)
    {
        const qint64 t = QDateTime(QDate(jahr, monat, tag), QTime(12, 0)).toSecsSinceEpoch();
        utimbuf zeiten { time_t(t), time_t(t) };
        ASSERT_EQ(utime(QFile::encodeName(pfad).constData(), &zeiten), 0);
    }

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
    const QStringList alle = { a, b, c, d, m_tmp.file(QStringLiteral("fehlt.jpg")) };
    const Fall faelle[] = {
        { "", "", alle }, { "01.01.2004", "", { a, b, c, alle[4] } },
        { "", "31.12.2004", { a, c, d, alle[4] } }, { "05.03.2004", "31.12.2004", { a, c, alle[4] } },
        { "1.1.2004", "", alle }, // not ten characters: no bound, no filter
        { "xx.xx.xxxx", "31.12.2003", { d, alle[4] } }, // an invalid date is an open bound
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.von) + ".." + fall.bis);
        QStringList dateien = alle;
        CImportBefehl::FiltereNachDatum(dateien, QLatin1String(fall.von), QLatin1String(fall.bis));
        EXPECT_EQ(dateien, fall.erwartet);
    }
}

TEST_F(ImportBefehlTest, ImportCommandStoresWhatTheDialogChose)
{
    oeffnen(true);
    ImportDienste dienste;
    dienste.dialogAusfuehren = [this](CDlgShowBilder& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_VERZEICHNIS))
            ->setText(m_tmp.file(QStringLiteral("baum")));
        dialog.findChild<QCheckBox*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_BMP))->setChecked(false);
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_PIXEL_BIS))
            ->setText(u"10000"_qs);
        dialog.findChild<QRadioButton*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_ALS_ORIGINAL + 3))
            ->setChecked(true);
        dialog.accept();
        return true;
    };
    CImportBefehl befehl(m_kuvo, m_liste, dienste);
    befehl.Importieren();
    // a and b: c is too large for the bound, d a BMP.
    EXPECT_EQ(befehl.LetzterImport().gespeichert, 2);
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
    ImportDienste dienste;
    dienste.dialogAusfuehren = [this](CDlgShowBilder& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(Res::IDC_IMPORT_VERZEICHNIS))
            ->setText(m_tmp.file(QStringLiteral("baum")));
        dialog.accept();
        return true;
    };
    CImportBefehl befehl(m_kuvo, m_liste, dienste);
    befehl.Anzeigen();
    ASSERT_EQ(m_liste.GetSize(), 4);
    for (const CBild* p : m_liste) {
        EXPECT_EQ(p->m_nKey, 0);
        EXPECT_FALSE(p->GetText(CBild::TEXT_DATEINAME).isEmpty());
        EXPECT_TRUE(p->HasThumbnail());
    }
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(storeDateien().isEmpty());
}

} // namespace
