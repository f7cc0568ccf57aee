// Printing: the thumbnail-sheet plan, the captions, and the pages as a PDF that outside readers
// (pdfinfo, pdftotext -bbox, pdftoppm) check.

#include "export/Drucken.h"

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DruckenTest : public CoreServicesFixture
{
protected:
    /// An INI of [SeiteEinrichten] / [PrintPreview] lines; every other key at its default.
    QString ini(const QStringList& seite, const QStringList& vorschau = {})
    {
        QString s
            = u"[SeiteEinrichten]\n"_s + seite.join(u'\n') + u"\n[PrintPreview]\n"_s + vorschau.join(u'\n');
        return m_tmp.write(u"k%1.ini"_s.arg(++m_nIni), s.toUtf8());
    }

    /// Appends `n` pictures of `groesse` whose file is `strDatei` (need not exist).
    void bilder(qsizetype n, const QString& strDatei, QSize groesse = QSize(4000, 3000))
    {
        for (qsizetype i = 0; i < n; ++i) {
            auto* pBild = new CBild(CBild::Fuellen::AusDatensatz);
            pBild->SetText(strDatei, CBild::TEXT_DATEINAME);
            pBild->SetBildSize(groesse.width(), groesse.height());
            m_liste.Add(pBild);
        }
    }

    QString pdfSchreiben(CDrucken& drucken, const QString& strIni, int nModus = CDrucken::MODUS_MINIATUREN,
        QPageLayout::Orientation ausrichtung = QPageLayout::Portrait)
    {
        const QString strPdf = m_tmp.file(u"seite%1.pdf"_s.arg(++m_nPdf));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(strPdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(ausrichtung);
        drucken.SetModus(nModus);
        PrivateProfile profil(strIni);
        EXPECT_EQ(drucken.Drucken(printer, profil, false), QString());
        return strPdf;
    }

    CDrucken::Dokument dokument(const QString& strName = u"Urlaub"_s)
    {
        CDrucken::Dokument d;
        d.pListe = &m_liste;
        d.strDBName = strName;
        return d;
    }

    static QString lauf(const QString& strProgramm, const QStringList& argumente)
    {
        QProcess p;
        p.start(strProgramm, argumente);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static int pdfSeiten(const QString& strPdf)
    {
        const auto treffer = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(lauf(u"pdfinfo"_s, { strPdf }));
        return treffer.hasMatch() ? treffer.captured(1).toInt() : -1;
    }

    /// The words of `nSeite` as pdftotext -bbox gives them: text and box in millimetres.
    struct Wort
    {
        QString text;
        double x0, y0, x1, y1;
    };
    static std::vector<Wort> pdfWoerter(const QString& strPdf, int nSeite)
    {
        const QString strHtml = lauf(u"pdftotext"_s,
            { u"-bbox"_s, u"-f"_s, QString::number(nSeite), u"-l"_s, QString::number(nSeite), strPdf,
                u"-"_s });
        static const QRegularExpression wort(
            uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
        std::vector<Wort> woerter;
        const double mm = 25.4 / 72.0;
        for (auto it = wort.globalMatch(strHtml); it.hasNext();) {
            const auto t = it.next();
            woerter.push_back({ t.captured(5), t.captured(1).toDouble() * mm, t.captured(2).toDouble() * mm,
                t.captured(3).toDouble() * mm, t.captured(4).toDouble() * mm });
        }
        return woerter;
    }

    static QImage pdfBild(const QString& strPdf, int nSeite, int nDpi)
    {
        const QString strPrefix = strPdf + u"-r"_s;
        lauf(u"pdftoppm"_s,
            { u"-r"_s, QString::number(nDpi), u"-f"_s, QString::number(nSeite), u"-l"_s,
                QString::number(nSeite), u"-singlefile"_s, u"-png"_s, strPdf, strPrefix });
        return QImage(strPrefix + u".png"_s).convertToFormat(QImage::Format_RGB32);
    }

    /// A picture file of one colour, 400 x 300.
    QString farbbild(const QString& strName, QColor farbe)
    {
        QImage bild(400, 300, QImage::Format_RGB32);
        bild.fill(farbe);
        const QString strDatei = m_tmp.file(strName + u".png"_s);
        EXPECT_TRUE(bild.save(strDatei));
        return strDatei;
    }

    /// A device of A4 at `nDpi` for plans that need no PDF.
    static QImage a4(int nDpi)
    {
        QImage bild(int(210 * nDpi / 25.4), int(297 * nDpi / 25.4), QImage::Format_RGB32);
        bild.setDotsPerMeterX(int(nDpi / 0.0254 + 0.5));
        bild.setDotsPerMeterY(int(nDpi / 0.0254 + 0.5));
        return bild;
    }

    TempTree m_tmp;
    CBildArray m_liste;
    int m_nIni = 0;
    int m_nPdf = 0;
};

double InMm(int nEinheiten, int nDpi)
{
    return nEinheiten * 25.4 / nDpi;
}

// Sheets on A4 portrait with the default settings: 170 x 267 mm printable, 6 columns of
// (170 - 10) / 6 mm, 8 rows; the INI's values clamped to the sheet's ranges.
TEST_F(DruckenTest, ThumbnailSheetsPlanTheirPagesOnA4)
{
    struct Fall
    {
        qsizetype nBilder;
        QStringList seite;
        int nSeiten;
        int nSpalten;
        int nZeilen;
        double dDruckBreiteMm;
    };
    const Fall faelle[] = {
        { 100, {}, 3, 6, 8, 170 },
        { 48, {}, 1, 6, 8, 170 },
        { 49, {}, 2, 6, 8, 170 },
        { 0, {}, 0, 6, 8, 170 },
        // No columns would divide by zero; too many are the sheet's most.
        // (One column: the cell is as high as the usable height, one picture a page.)
        { 3, { u"AnzahlThumbnails=0"_s }, 3, 1, 1, 170 },
        { 3, { u"AnzahlThumbnails=-4"_s }, 3, 1, 1, 170 },
        { 3, { u"AnzahlThumbnails=500"_s }, 1, 50, 68, 170 },
        // Negative margins count as none, huge ones as 99 mm.
        { 3, { u"RandLinks=-30"_s, u"RandRechts=-30"_s }, 1, 6, 7, 210 },
        { 3, { u"RandLinks=40"_s, u"RandRechts=500"_s }, 1, 6, 21, 71 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.seite.join(u' ').toStdString() + " / " + std::to_string(fall.nBilder));
        m_liste.DeleteAll();
        bilder(fall.nBilder, u"/fehlt/bild.jpg"_s);
        CDrucken drucken;
        drucken.SetDokument(dokument());
        const QString strPdf = pdfSchreiben(drucken, ini(fall.seite));
        const CDrucken::Plan& p = drucken.GetPlan();
        EXPECT_EQ(p.nSpalten, fall.nSpalten);
        EXPECT_EQ(p.nSeiten, fall.nSeiten);
        EXPECT_NEAR(InMm(p.nDruckBreite, p.nDpiX), fall.dDruckBreiteMm, 0.1);
        EXPECT_NEAR(InMm(p.nDruckHoehe, p.nDpiY), 267, 0.1);
        EXPECT_NEAR(InMm(p.nZellBreite, p.nDpiX),
            (fall.dDruckBreiteMm - (fall.nSpalten - 1) * 2.0) / fall.nSpalten, 0.1);
        if (fall.nSpalten <= 6) {
            EXPECT_EQ(p.nZeilen, fall.nZeilen);
        }
        EXPECT_EQ(pdfSeiten(strPdf), std::max(1, fall.nSeiten));
    }
}

// Print and preview measure with the device's own resolution: the same millimetres everywhere
// (a fixed 96 for printing would make paper and preview differ), at 25.4 mm per inch.
TEST_F(DruckenTest, LengthsAreTheSameMillimetresAtEveryResolution)
{
    bilder(10, u"/fehlt/bild.jpg"_s);
    for (const int nDpi : { 96, 300, 600, 1200 }) {
        for (const bool bVorschau : { false, true }) {
            SCOPED_TRACE(std::to_string(nDpi) + (bVorschau ? " preview" : " print"));
            QImage seite = a4(nDpi);
            CDrucken drucken;
            drucken.SetDokument(dokument());
            PrivateProfile profil(ini({}));
            drucken.OnBeginPrinting(seite, profil, bVorschau);
            const CDrucken::Plan& p = drucken.GetPlan();
            const double dEinheit = 25.4 / nDpi;
            EXPECT_NEAR(InMm(p.nRandLinks, nDpi), 25.0, dEinheit);
            EXPECT_NEAR(InMm(p.nRandOben, nDpi), 15.0, dEinheit);
            EXPECT_NEAR(InMm(p.nZellBreite, nDpi), 160.0 / 6, 2 * dEinheit);
            // The eighth row leaves 0.5 mm: at 96 dpi the truncated units eat it up.
            if (nDpi >= 300) {
                EXPECT_EQ(p.nZeilen, 8);
            }
            drucken.OnEndPrinting();
        }
    }
    EXPECT_EQ(CDrucken::MmZuEinheiten(25.4, 600), 600);
    EXPECT_EQ(CDrucken::MmZuEinheiten(25, 1200), 1181);
}

// The caption plan: the character limit and the em size it settles on, or none.
TEST_F(DruckenTest, CaptionSearchFindsLimitAndFont)
{
    struct Fall
    {
        const char* name;
        QString strDatei;
        QStringList seite;
        int nLimit; ///< expected limit when a font fits
        int nEmMm; ///< 0: no caption font, block height 0
        qsizetype nZeilen;
    };
    const Fall faelle[] = {
        { "names of 20 characters", u"/bilder/abcdefghijklmnop.jpg"_s, { u"MaxCharThumbnail=20"_s }, 20, 2,
            2 },
        // The longest line (11) is below the smallest limit tried: no text, the rule line stays.
        { "longest line 11", u"/bilder/abcdefg.jpg"_s, { u"MaxCharThumbnail=13"_s }, 0, 0, 2 },
        { "no codes", u"/bilder/abcdefghijklmnop.jpg"_s, { u"ThumbnailUnterschrift=0"_s }, 0, 0, 0 },
        { "order without chosen codes", u"/bilder/abcdefghijklmnop.jpg"_s, { u"Sort=2,4,8"_s }, 0, 0, 0 },
        // Below the sheet's range: 13 characters are tried.
        { "MaxCharThumbnail 5", u"/bilder/abcdefghijklmnop.jpg"_s,
            { u"MaxCharThumbnail=5"_s, u"AnzahlThumbnails=1"_s }, 13, 8, 2 },
        // Above the range: no size would be tried without the clamp to 8 mm.
        { "MinFontThumbnail 20", u"/bilder/abcdefghijklmnop.jpg"_s,
            { u"MinFontThumbnail=20"_s, u"AnzahlThumbnails=1"_s }, 20, 8, 2 },
        { "MaxCharThumbnail 200", QString(u"/bilder/"_s + QString(120, u'x')),
            { u"MaxCharThumbnail=200"_s, u"AnzahlThumbnails=1"_s }, 80, 3, 2 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_liste.DeleteAll();
        bilder(5, fall.strDatei, QSize(40, 30));
        QImage seite = a4(300);
        CDrucken drucken;
        drucken.SetDokument(dokument());
        PrivateProfile profil(ini(fall.seite));
        drucken.OnBeginPrinting(seite, profil, false);
        const CDrucken::Plan& p = drucken.GetPlan();
        EXPECT_EQ(p.nEmMm, fall.nEmMm);
        EXPECT_EQ(drucken.GetZeilen().size(), fall.nZeilen);
        if (fall.nEmMm > 0) {
            EXPECT_EQ(p.nZeichenLimit, fall.nLimit);
            EXPECT_GT(p.nUnterschriftHoehe, 0);
        } else {
            EXPECT_EQ(p.nUnterschriftHoehe, 0);
        }
    }
}

// Caption lines of both layouts: order, labels, empty lines, cuts only at the limits.
TEST_F(DruckenTest, CaptionLinesFollowCodesOrderAndLimits)
{
    CBild ohneDatum(CBild::Fuellen::AusDatensatz);
    ohneDatum.SetText(u"C:\\Fotos\\Strand.jpg"_s, CBild::TEXT_DATEINAME);
    ohneDatum.SetText(QString(6000, u'b'), CBild::TEXT_BESCHREIBUNG);
    ohneDatum.SetBildSize(640, 480);
    CBild mitDatum(CBild::Fuellen::AusDatensatz);
    mitDatum.SetDatum(COleDateTime(2024, 7, 5, 14, 3, 9));
    mitDatum.SetText(u"Sand"_s, CBild::TEXT_HERKUNFT);

    struct Fall
    {
        const char* name;
        const CBild* pBild;
        QStringList seite;
        bool bThumbnail;
        QStringList zeilen;
        QStringList labels;
    };
    const QString b80(80, u'b');
    const Fall faelle[] = {
        { "default thumbnail", &ohneDatum, {}, true, { u"Strand.jpg"_s, u"640 * 480"_s }, {} },
        { "no date: empty line on sheets", &ohneDatum, { u"ThumbnailUnterschrift=256"_s }, true,
            { QString() }, {} },
        { "no date: none in big captions", &ohneDatum, { u"Unterschrift=256"_s }, false, {}, {} },
        { "date", &mitDatum, { u"ThumbnailUnterschrift=260"_s }, true,
            { u"Sand"_s, u"05.07.2024  14:03:09"_s }, {} },
        { "order of Sort", &mitDatum, { u"ThumbnailUnterschrift=260"_s, u"Sort=256,4"_s }, true,
            { u"05.07.2024  14:03:09"_s, u"Sand"_s }, {} },
        { "order ends at an empty field", &mitDatum, { u"ThumbnailUnterschrift=260"_s, u"Sort=256,,4"_s },
            true, { u"05.07.2024  14:03:09"_s }, {} },
        { "thumbnail lines stop at 80", &ohneDatum, { u"ThumbnailUnterschrift=2"_s }, true, { b80 }, {} },
        { "big lines at MaxChar, far beyond any buffer", &ohneDatum,
            { u"Unterschrift=2"_s, u"MaxChar=512"_s }, false, { QString(512, u'b') }, {} },
        { "MaxChar clamped to 512", &ohneDatum, { u"Unterschrift=2"_s, u"MaxChar=9000"_s }, false,
            { QString(512, u'b') }, {} },
        { "labels with MitText, none for the free text", &mitDatum,
            { u"Unterschrift=5"_s, u"MitText=1"_s, u"UnterschriftText=frei"_s }, false,
            { u"frei"_s, u"Sand"_s }, { QString(), u"Herkunft:"_s } },
        { "database name and picture size labels", &ohneDatum,
            { u"Unterschrift=640"_s, u"MitText=1"_s, u"Sort=512,128"_s }, false,
            { u"Urlaub"_s, u"640 * 480"_s }, { u"Datenbankname:"_s, u"Bildgröße:"_s } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CDrucken drucken;
        drucken.SetDokument(dokument());
        PrivateProfile profil(ini(fall.seite));
        drucken.ReadThumbnailSettings(profil);
        drucken.BuildUnterschrift(*fall.pBild, fall.bThumbnail);
        EXPECT_EQ(drucken.GetZeilen(), fall.zeilen);
        EXPECT_EQ(drucken.GetLabels(), fall.labels);
    }
}

// Without a source of its own the thesaurus line holds the picture's terms from the shared
// "Thesaurus.txt".
TEST_F(DruckenTest, TheThesaurusLineComesFromTheSharedFile)
{
    PrivateProfile programm(m_tmp.write(
        u"Korvinax.ini"_s, "[SharedPath]\r\nTextTreePath=" + m_tmp.mkdir(u"geteilt"_s).toUtf8() + "\r\n"));
    changeServices([&](CoreServices& s) { s.document.programProfile = &programm; });
    m_tmp.write(u"geteilt/Thesaurus.txt"_s, "[Thesaurus]\r\n3=Natur|Tiere\r\n9=Natur|B\xE4ume|Eiche\r\n");
    CBild bild(CBild::Fuellen::AusDatensatz);
    bild.m_Thesaurus = { 9, 3 };
    CDrucken drucken;
    drucken.SetDokument(dokument());
    PrivateProfile profil(ini({ u"Unterschrift=262144"_s, u"Sort=262144"_s }));
    drucken.ReadThumbnailSettings(profil);
    drucken.BuildUnterschrift(bild, false);
    EXPECT_EQ(drucken.GetZeilen(), QStringList { u"Natur | Bäume | Eiche\r\nNatur | Tiere\r\n"_s });
}

// The header names the open database in full, however long; two databases leave it out.
TEST_F(DruckenTest, HeaderNamesTheDatabase)
{
    CDrucken drucken;
    drucken.SetDokument(dokument(QString(700, u'n')));
    EXPECT_EQ(drucken.GetKopfzeile(), u"Korvinax - "_s + QString(700, u'n'));
    drucken.SetDokument(dokument(QString()));
    EXPECT_EQ(drucken.GetKopfzeile(), u"Korvinax - Keine Korvinax vorhanden"_s);

    CBild a(CBild::Fuellen::AusDatensatz);
    CBild b(CBild::Fuellen::AusDatensatz);
    b.SetText(u"DB_Zwei"_s, CBild::TEXT_DBKEY);
    drucken.SetDokument(dokument());
    EXPECT_EQ(drucken.GetDatenbankName(a), u"Urlaub"_s);
    EXPECT_EQ(drucken.GetKopfzeile(), u"Korvinax - Urlaub"_s);
    drucken.GetDatenbankName(b);
    EXPECT_EQ(drucken.GetDatenbankAnzahl(), 2);
    EXPECT_EQ(drucken.GetKopfzeile(), u"Korvinax"_s);
}

// Planning shows its progress "Bilde Druckseiten ..." over the print list and removes it: once
// for the thumbnail captions, once for the database names of big pictures.
TEST_F(DruckenTest, PlanningShowsItsProgress)
{
    RecordingFeedback meldungen;
    changeServices([&meldungen](CoreServices& s) { s.ui.feedback = &meldungen; });
    bilder(30, u"/fehlt/bild.jpg"_s);
    for (const QString& strLayout : { u"Thumbnail=0"_s, u"Thumbnail=1"_s }) {
        SCOPED_TRACE(strLayout.toStdString());
        meldungen.progress.clear();
        QImage seite = a4(96);
        CDrucken drucken;
        drucken.SetDokument(dokument());
        PrivateProfile profil(ini({}, { strLayout }));
        drucken.OnBeginPrinting(seite, profil, false);
        ASSERT_FALSE(meldungen.progress.isEmpty());
        EXPECT_EQ(meldungen.progress.first(), u"start 30 Bilde Druckseiten ..."_s);
        EXPECT_EQ(meldungen.progress.last(), u"ende"_s);
        EXPECT_EQ(meldungen.progress.filter(u"start"_s).size(), 1);
    }
}

// Only the marked pictures print, found by wide positions: beyond 65,535 the right ones.
TEST_F(DruckenTest, PrintListReachesPastSixteenBits)
{
    bilder(70000, u"/fehlt/bild.jpg"_s);
    for (const qsizetype nPos : { qsizetype(3), qsizetype(65536), qsizetype(69999) })
        m_liste.GetAt(nPos)->m_nFlags |= CBild::FLAG_SELECTED;
    QImage seite = a4(96);
    CDrucken drucken;
    drucken.SetDokument(dokument());
    PrivateProfile profil(ini({}, { u"NurMarkiert=1"_s }));
    EXPECT_EQ(drucken.OnBeginPrinting(seite, profil, false), 1);
    EXPECT_EQ(drucken.GetDruckliste(), (std::vector<qsizetype> { 3, 65536, 69999 }));
}

// The sheet as paper: header centred in its box, footer with the page, the first cell's blue
// frame 25 mm from the edge, a red picture in its cell.
TEST_F(DruckenTest, SheetPrintsHeaderFooterFramesAndPictures)
{
    QImage rot(400, 300, QImage::Format_RGB32);
    rot.fill(Qt::red);
    const QString strRot = m_tmp.file(u"Strandurlaub_0001.png"_s);
    ASSERT_TRUE(rot.save(strRot));
    bilder(100, strRot, rot.size());

    CDrucken drucken;
    drucken.SetDokument(dokument());
    const QString strPdf = pdfSchreiben(drucken, ini({}));
    ASSERT_EQ(pdfSeiten(strPdf), 3);

    const auto woerter = pdfWoerter(strPdf, 2);
    auto finde = [&woerter](const QString& text) {
        const auto it
            = std::find_if(woerter.begin(), woerter.end(), [&](const Wort& w) { return w.text == text; });
        return it == woerter.end() ? nullptr : &*it;
    };
    const Wort* pKorvinax = finde(u"Korvinax"_s);
    const Wort* pUrlaub = finde(u"Urlaub"_s);
    ASSERT_TRUE(pKorvinax && pUrlaub);
    EXPECT_NEAR((pKorvinax->x0 + pUrlaub->x1) / 2, 110.0, 1.0);
    EXPECT_GE(pKorvinax->y0, 13.9); // the box top, 14 mm, truncated to device units
    EXPECT_LT(pKorvinax->y1, 14.0 + 8.0);
    const Wort* pVon = finde(u"von"_s);
    ASSERT_TRUE(pVon);
    EXPECT_GT(pVon->y0, 270.0);
    const Wort* pSeite = finde(u"Seite:"_s);
    ASSERT_TRUE(pSeite);
    std::vector<QString> fuss;
    for (const Wort& w : woerter)
        if (w.y0 > 270.0)
            fuss.push_back(w.text);
    EXPECT_EQ(fuss, (std::vector<QString> { u"Seite:"_s, u"2"_s, u"von"_s, u"3"_s }));

    const QImage seite = pdfBild(strPdf, 1, 300);
    ASSERT_FALSE(seite.isNull());
    SaveScreenshot(seite.scaledToWidth(1240, Qt::SmoothTransformation), u"DruckMiniaturen"_s);
    const CDrucken::Plan& p = drucken.GetPlan();
    const auto px = [](double mm) { return int(mm * 300 / 25.4); };
    const double dZellOben = InMm(p.nRandOben + p.nKopfHoehe, p.nDpiY);
    const double dZelle = InMm(p.nZellBreite, p.nDpiX);
    // The first blue pixel of a row through the first cell.
    const int nZeile = px(dZellOben + dZelle / 4);
    int nBlau = -1;
    for (int x = 0; x < seite.width() && nBlau < 0; ++x) {
        const QColor c = seite.pixelColor(x, nZeile);
        if (c.blue() > 215 && c.red() < 40 && c.green() < 40)
            nBlau = x;
    }
    EXPECT_NEAR(nBlau * 25.4 / 300, 25.0, 0.2);
    const QColor mitte = seite.pixelColor(px(25.0 + dZelle / 2), px(dZellOben + dZelle / 2 - 3));
    EXPECT_GT(mitte.red(), 200);
    EXPECT_LT(mitte.green(), 60);
    EXPECT_LT(mitte.blue(), 60);
}

// The current picture alone: one page, fitted into the printable area from its top-left corner.
TEST_F(DruckenTest, SinglePictureFillsThePrintableWidth)
{
    QImage rot(400, 300, QImage::Format_RGB32);
    rot.fill(Qt::red);
    const QString strRot = m_tmp.file(u"rot.png"_s);
    ASSERT_TRUE(rot.save(strRot));
    CBild bild(CBild::Fuellen::AusDatensatz);
    bild.SetText(strRot, CBild::TEXT_DATEINAME);
    bild.SetBildSize(400, 300);

    CDrucken drucken;
    drucken.SetDokument(dokument());
    drucken.SetBild(&bild);
    const QString strPdf = pdfSchreiben(drucken, ini({}), CDrucken::MODUS_BILD);
    EXPECT_EQ(pdfSeiten(strPdf), 1);
    const QImage seite = pdfBild(strPdf, 1, 100);
    const auto px = [](double mm) { return int(mm * 100 / 25.4); };
    // 170 x 127.5 mm from (25, 15).
    struct Messpunkt
    {
        double x, y;
        bool bRot;
    };
    for (const Messpunkt& pt : { Messpunkt { 26, 16, true }, Messpunkt { 194, 141, true },
             Messpunkt { 24, 16, false }, Messpunkt { 196, 16, false }, Messpunkt { 100, 144, false } }) {
        SCOPED_TRACE(std::to_string(pt.x) + " " + std::to_string(pt.y));
        const QColor c = seite.pixelColor(px(pt.x), px(pt.y));
        EXPECT_EQ(c.red() > 200 && c.green() < 60, pt.bRot);
    }
}

// A print that cannot start says why instead of printing nothing silently: the file and the
// system's reason, or that there is no printer; a file that was not there is not left behind.
TEST_F(DruckenTest, UnwritableOutputReportsAnError)
{
    bilder(3, u"/fehlt/bild.jpg"_s);
    struct Fall
    {
        const char* name;
        QString strDatei; ///< empty: no file and no printer
        bool bGrund; ///< a line with the system's reason follows the file
    };
    const Fall faelle[] = {
        { "folder missing", m_tmp.file(u"fehlt/ordner/seite.pdf"_s), true },
        { "no printer and no file", QString(), false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(f.strDatei);
        CDrucken drucken;
        drucken.SetDokument(dokument());
        PrivateProfile profil(ini({}));
        const QString strFehler = drucken.Drucken(printer, profil, false);
        if (f.strDatei.isEmpty()) {
            EXPECT_EQ(strFehler, u"Es ist kein Drucker eingerichtet."_s);
            continue;
        }
        const QStringList zeilen = strFehler.split(u'\n');
        ASSERT_EQ(zeilen.size(), f.bGrund ? 2 : 1) << strFehler.toStdString();
        EXPECT_EQ(zeilen[0], f.strDatei);
        EXPECT_FALSE(zeilen.back().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(f.strDatei));
    }
}

// Big pictures: one, two or four cells by Bildanzahl and the page's orientation, the bands, and a
// fixed box that never leaves its cell.
TEST_F(DruckenTest, BigPicturesFillTheirCells)
{
    const QString strRot = farbbild(u"rot"_s, Qt::red);
    const QString strBlau = farbbild(u"blau"_s, Qt::blue);
    const QString strGruen = farbbild(u"gruen"_s, Qt::green);
    const QString strGelb = farbbild(u"gelb"_s, Qt::yellow);
    struct Messpunkt
    {
        double x, y; ///< mm from the paper's corner
        QColor farbe; ///< white: nothing drawn
    };
    struct Fall
    {
        const char* name;
        QStringList seite;
        QPageLayout::Orientation ausrichtung;
        int nSeiten;
        std::vector<Messpunkt> punkte;
    };
    const QColor weiss(Qt::white);
    const Fall faelle[] = {
        { "two on portrait: one above the other", { u"Bildanzahl=1"_s }, QPageLayout::Portrait, 2,
            { { 105, 80, Qt::red }, { 105, 210, Qt::blue }, { 105, 149, weiss } } },
        { "two on landscape: side by side", { u"Bildanzahl=1"_s }, QPageLayout::Landscape, 2,
            { { 85, 60, Qt::red }, { 220, 60, Qt::blue }, { 153, 60, weiss } } },
        { "four: quadrants", { u"Bildanzahl=2"_s }, QPageLayout::Portrait, 1,
            { { 65, 50, Qt::red }, { 155, 50, Qt::blue }, { 65, 180, Qt::green },
                { 155, 180, Qt::yellow } } },
        { "Bildanzahl out of range counts as four", { u"Bildanzahl=7"_s }, QPageLayout::Portrait, 1,
            { { 65, 50, Qt::red }, { 155, 180, Qt::yellow } } },
        { "one with bands", { u"Bildanzahl=0"_s }, QPageLayout::Portrait, 4,
            { { 105, 15.8, weiss }, { 105, 80, Qt::red } } },
        { "one without bands starts at the top margin", { u"MitKopfFuss=0"_s }, QPageLayout::Portrait, 4,
            { { 105, 15.8, Qt::red }, { 105, 80, Qt::red } } },
        { "a fixed box larger than the cell stays in it",
            { u"Bildanzahl=2"_s, u"Bildsize=1"_s, u"BildBreite=500"_s, u"BildHoehe=500"_s },
            QPageLayout::Portrait, 1, { { 65, 50, Qt::red }, { 110, 50, weiss }, { 65, 120, weiss } } },
        { "a fixed box smaller than the cell", { u"Bildsize=1"_s, u"BildBreite=40"_s, u"BildHoehe=40"_s },
            QPageLayout::Portrait, 4, { { 45, 30, Qt::red }, { 105, 30, weiss }, { 45, 60, weiss } } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_liste.DeleteAll();
        for (const QString& strDatei : { strRot, strBlau, strGruen, strGelb })
            bilder(1, strDatei, QSize(400, 300));
        CDrucken drucken;
        drucken.SetDokument(dokument());
        const QString strPdf = pdfSchreiben(
            drucken, ini(fall.seite, { u"Thumbnail=1"_s }), CDrucken::MODUS_MINIATUREN, fall.ausrichtung);
        EXPECT_EQ(pdfSeiten(strPdf), fall.nSeiten);
        const QImage seite = pdfBild(strPdf, 1, 100);
        ASSERT_FALSE(seite.isNull());
        for (const Messpunkt& pt : fall.punkte) {
            SCOPED_TRACE(std::to_string(pt.x) + " " + std::to_string(pt.y));
            const QColor c = seite.pixelColor(int(pt.x * 100 / 25.4), int(pt.y * 100 / 25.4));
            EXPECT_NEAR(c.red(), pt.farbe.red(), 40);
            EXPECT_NEAR(c.green(), pt.farbe.green(), 40);
            EXPECT_NEAR(c.blue(), pt.farbe.blue(), 40);
        }
    }
}

// Big captions: labels in their own column left of the text, centring, and the database-name
// line that a second database adds where 512 stands in the order.
TEST_F(DruckenTest, BigCaptionsPlaceLabelsAndText)
{
    const QString strRot = farbbild(u"rot"_s, Qt::red);
    struct Fall
    {
        const char* name;
        QStringList seite;
        bool bZweiDatenbanken;
        double dTextMitteMm; ///< centre of "Sonnenuntergang"; 0: its left edge at the inner margin
        bool bLabels;
        QString strKopf; ///< the header's words joined
    };
    const Fall faelle[] = {
        { "near, no labels", {}, false, 0, false, u"Korvinax - Urlaub"_s },
        { "centred in the cell", { u"TextZentrieren=1"_s }, false, 110, false, u"Korvinax - Urlaub"_s },
        { "labels left of the text", { u"MitText=1"_s }, false, -1, true, u"Korvinax - Urlaub"_s },
        { "two databases", { u"MitText=1"_s, u"Sort=512,2"_s }, true, -1, true, u"Korvinax"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_liste.DeleteAll();
        bilder(2, strRot, QSize(400, 300));
        for (CBild* pBild : m_liste)
            pBild->SetText(u"Sonnenuntergang"_s, CBild::TEXT_BESCHREIBUNG);
        if (fall.bZweiDatenbanken)
            m_liste.GetAt(1)->SetText(u"DB_Zwei"_s, CBild::TEXT_DBKEY);
        QStringList seite = fall.seite;
        seite << u"Unterschrift=2"_s;
        CDrucken drucken;
        drucken.SetDokument(dokument());
        const QString strPdf = pdfSchreiben(drucken, ini(seite, { u"Thumbnail=1"_s }));
        const auto woerter = pdfWoerter(strPdf, 1);
        if (fall.bZweiDatenbanken)
            SaveScreenshot(pdfBild(strPdf, 1, 100), u"DruckGrosseBilder"_s);
        auto finde = [&woerter](const QString& text) -> const Wort* {
            const auto it
                = std::find_if(woerter.begin(), woerter.end(), [&](const Wort& w) { return w.text == text; });
            return it == woerter.end() ? nullptr : &*it;
        };
        QStringList kopf;
        for (const Wort& w : woerter) {
            if (w.y1 < 24)
                kopf << w.text;
        }
        EXPECT_EQ(kopf.join(u' '), fall.strKopf);
        const Wort* pText = finde(u"Sonnenuntergang"_s);
        ASSERT_TRUE(pText);
        const Wort* pLabel = finde(u"Beschreibung:"_s);
        ASSERT_EQ(pLabel != nullptr, fall.bLabels);
        if (fall.dTextMitteMm > 0) {
            EXPECT_NEAR((pText->x0 + pText->x1) / 2, fall.dTextMitteMm, 1.0);
        } else if (fall.dTextMitteMm == 0) {
            EXPECT_NEAR(pText->x0, 27.0, 0.8);
        }
        if (pLabel) {
            EXPECT_NEAR(pLabel->x0, 27.0, 0.8);
            EXPECT_GT(pText->x0 - pLabel->x1, 0.5);
            EXPECT_NEAR(pLabel->y0, pText->y0, 0.5);
        }
        const Wort* pDb = finde(u"Datenbankname:"_s);
        ASSERT_EQ(pDb != nullptr, fall.bZweiDatenbanken);
        if (pDb) {
            EXPECT_LT(pDb->y0, pLabel->y0);
            EXPECT_NEAR(pDb->x0, 27.0, 0.8);
        }
    }
}

} // namespace
