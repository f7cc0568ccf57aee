// The page set-up sheet "Seite einrichten" offscreen over an INI the test writes: the caption
// lists and their order, which page writes which keys (and when `Sort`), the ranges of the
// edits, and what the pages paint for the printer's orientation.

#include "export/SheetPrint.h"

#include "core/util/UtilUmgebung.h"
#include "export/PagePrintAllg.h"
#include "export/PagePrintBild.h"
#include "export/PagePrintThumbnail.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/controls/MyCheckListBox.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const QStringList kSpTabelle = { u"freier Text"_s, u"Beschreibung"_s, u"Herkunft"_s, u"Suchbegriff1"_s,
    u"Suchbegriff2"_s, u"Bemerkung"_s, u"Dateiname"_s, u"Bildgröße"_s, u"Datum"_s, u"Datenbankname"_s,
    u"Signatur"_s, u"Bestellnummer"_s, u"Bemerkung (Erf.)"_s, u"Bildtyp"_s, u"Aufnahme"_s, u"Bewertung"_s,
    u"Fotograf"_s, u"Rechte"_s, u"Thesaurus"_s };

QStringList SpTexte(const CMyCheckListBox& liste)
{
    QStringList texte;
    for (int i = 0; i < liste.count(); ++i) {
        QString strText;
        liste.GetItem(i, strText);
        texte.append(strText);
    }
    return texte;
}

QStringList SpAngekreuzt(const CMyCheckListBox& liste)
{
    QStringList texte;
    for (int i = 0; i < liste.count(); ++i) {
        QString strText;
        bool bCheck = false;
        liste.GetItem(i, strText, &bCheck);
        if (bCheck)
            texte.append(strText);
    }
    return texte;
}

class SheetPrintTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &meldungen; });
    }

    /// A sheet over an INI holding `inhalt`, on page `nErste`, not yet shown.
    std::unique_ptr<CSheetPrint> Blatt(const QByteArray& inhalt, int nErste = CSheetPrint::SEITE_ALLGEMEIN)
    {
        strIni = tree.write(u"Korvinax.ini"_s, inhalt);
        ini = std::make_unique<PrivateProfile>(strIni);
        SeiteEinrichtenDienste d;
        d.param.pIni = ini.get();
        d.param.farbDialog = [this](QWidget*, QColor) { return farbe; };
        d.param.schriftDialog = [this](QWidget*, QFont) { return schrift; };
        d.vorhandenerDrucker = [this] { return pDrucker; };
        d.druckerEinrichten = [this](QWidget*) {
            if (!pDrucker)
                pDrucker = &drucker;
            drucker.setPageOrientation(QPageLayout::Landscape);
        };
        auto p = std::make_unique<CSheetPrint>(291, nullptr, nErste, std::move(d));
        p->OnInitDialog();
        return p;
    }

    /// The keys of [SeiteEinrichten] as the file holds them.
    std::map<QString, QString> Werte() const
    {
        std::map<QString, QString> werte;
        QFile datei(strIni);
        if (!datei.open(QIODevice::ReadOnly))
            return werte;
        bool bDrin = false;
        for (const QString& strZeile : QString::fromUtf8(datei.readAll()).split(u'\n')) {
            const QString z = strZeile.trimmed();
            if (z.startsWith(u'['))
                bDrin = z == u"[SeiteEinrichten]"_s;
            else if (bDrin && z.contains(u'='))
                werte[z.section(u'=', 0, 0)] = z.section(u'=', 1);
        }
        return werte;
    }

    static QStringList Schluessel(const std::map<QString, QString>& werte)
    {
        QStringList l;
        for (const auto& [k, v] : werte)
            l.append(k);
        return l;
    }

    static void Zeigen(CSheetPrint& blatt, int nSeite)
    {
        blatt.Tabs()->setCurrentIndex(nSeite);
        QApplication::processEvents();
    }

    TempTree tree;
    RecordingFeedback meldungen;
    QString strIni;
    std::unique_ptr<PrivateProfile> ini;
    QPrinter drucker;
    QPrinter* pDrucker = nullptr;
    std::optional<QColor> farbe;
    std::optional<QFont> schrift;
};

// The list of both caption pages: the stored order first, the codes it misses in table order
// after it, the checks from the mask; what is read back is the mask of the checks and the order
// of all 19 codes; the arrows stop at the ends.
TEST_F(SheetPrintTest, CaptionListsFollowOrderAndMask)
{
    struct Fall
    {
        const char* name;
        quint32 nMaske;
        QString strSort;
        QStringList anfang; ///< the first entries of the list
        QStringList angekreuzt;
    };
    const Fall faelle[] = {
        { "three placed", 0, u"4,2,1"_s,
            { u"Herkunft"_s, u"Beschreibung"_s, u"freier Text"_s, u"Suchbegriff1"_s }, {} },
        { "missing codes follow in table order", 192, u"256,64"_s,
            { u"Datum"_s, u"Dateiname"_s, u"freier Text"_s, u"Beschreibung"_s },
            { u"Dateiname"_s, u"Bildgröße"_s } },
        { "empty order: table order", 512 | 1, QString(), { u"freier Text"_s, u"Beschreibung"_s },
            { u"freier Text"_s, u"Datenbankname"_s } },
        { "a value without entry keeps its place", 0, u"8,999,2"_s,
            { u"Suchbegriff1"_s, u"freier Text"_s, u"Beschreibung"_s, u"Herkunft"_s }, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CMyCheckListBox liste;
        CSheetPrint::FillUnterschriftList(liste, f.nMaske, f.strSort);
        const QStringList texte = SpTexte(liste);
        ASSERT_EQ(texte.size(), 19);
        EXPECT_EQ(texte.mid(0, f.anfang.size()), f.anfang);
        QStringList sortiert = texte;
        sortiert.sort();
        QStringList tabelle = kSpTabelle;
        tabelle.sort();
        EXPECT_EQ(sortiert, tabelle);
        // The entries the order does not place keep the table's order.
        QStringList rest;
        for (const QString& s : texte.mid(f.anfang.size()))
            rest.append(s);
        QStringList tabelleRest;
        for (const QString& s : kSpTabelle)
            if (rest.contains(s))
                tabelleRest.append(s);
        EXPECT_EQ(rest, tabelleRest);
        EXPECT_EQ(SpAngekreuzt(liste), f.angekreuzt);
        EXPECT_EQ(liste.GetCurSel(), 0);

        quint32 nMaske = 0xFFFFFFFF;
        QString strSort;
        CSheetPrint::ReadUnterschriftList(liste, nMaske, strSort);
        EXPECT_EQ(nMaske, f.nMaske);
        EXPECT_EQ(strSort.split(u',').size(), 19);
        EXPECT_FALSE(strSort.endsWith(u','));
    }

    // Both pages: "Auf" on the first entry and "Ab" on the last change nothing; unchecking
    // every entry writes mask 0 and the order of all 19 codes.
    auto blatt = Blatt("[SeiteEinrichten]\nSort=4,2,1\nUnterschrift=7\nThumbnailUnterschrift=192\n");
    Zeigen(*blatt, 1);
    Zeigen(*blatt, 2);
    struct Seite
    {
        CMyCheckListBox* pListe;
        QPushButton* pAuf;
        QPushButton* pAb;
        const char* maske;
    };
    const Seite seiten[] = {
        { blatt->Bild().Liste(), blatt->Bild().AufKnopf(), blatt->Bild().AbKnopf(), "Unterschrift" },
        { blatt->Thumbnail().Liste(), blatt->Thumbnail().AufKnopf(), blatt->Thumbnail().AbKnopf(),
            "ThumbnailUnterschrift" },
    };
    for (const Seite& s : seiten) {
        SCOPED_TRACE(s.maske);
        const QStringList vorher = SpTexte(*s.pListe);
        EXPECT_EQ(vorher.mid(0, 3), (QStringList { u"Herkunft"_s, u"Beschreibung"_s, u"freier Text"_s }));
        s.pListe->SetCurSel(0);
        s.pAuf->click();
        EXPECT_EQ(SpTexte(*s.pListe), vorher);
        EXPECT_EQ(s.pListe->GetCurSel(), 0);
        s.pListe->SetCurSel(18);
        s.pAb->click();
        EXPECT_EQ(SpTexte(*s.pListe), vorher);
        EXPECT_EQ(s.pListe->GetCurSel(), 18);
        s.pListe->SetCheckAlle(false);
    }
    // "Große Bilder" moves its first entry down: its order of all 19 codes is written.
    blatt->Bild().Liste()->SetCurSel(0);
    blatt->Bild().AbKnopf()->click();
    ASSERT_TRUE(blatt->OnOk());
    const auto werte = Werte();
    EXPECT_EQ(werte.at(u"Unterschrift"_s), u"0"_s);
    EXPECT_EQ(werte.at(u"ThumbnailUnterschrift"_s), u"0"_s);
    EXPECT_EQ(werte.at(u"Sort"_s),
        u"2,4,1,8,16,32,64,128,256,512,1024,2048,4096,8192,16384,32768,65536,131072,262144"_s);
}

// OK writes the keys of every page that was shown, and only those; a page never shown writes
// nothing; a read-only INI keeps its bytes and the sheet still closes.
TEST_F(SheetPrintTest, EachShownPageWritesExactlyItsKeys)
{
    const QStringList allg = { u"RandLinks"_s, u"RandOben"_s, u"RandRechts"_s, u"RandUnten"_s };
    const QStringList bild = { u"BildBreite"_s, u"BildHoehe"_s, u"BildZentrieren"_s, u"Bildanzahl"_s,
        u"Bildsize"_s, u"FarbeBildunterschrift"_s, u"Font"_s, u"MaxChar"_s, u"MitKopfFuss"_s, u"MitRahmen"_s,
        u"MitText"_s, u"TextZentrieren"_s, u"Unterschrift"_s, u"UnterschriftText"_s };
    const QStringList mini = { u"AnzahlThumbnails"_s, u"MaxCharThumbnail"_s, u"MinFontThumbnail"_s,
        u"ThumbnailUnterschrift"_s, u"UnterschriftTextThumbnail"_s };
    struct Fall
    {
        const char* name;
        int nErste;
        QList<int> gezeigt; ///< pages shown after the first
        bool bNurLesen;
        QStringList schluessel;
    };
    const Fall faelle[] = {
        { "only Allgemein", 0, {}, false, allg },
        { "only Große Bilder", 1, {}, false, bild },
        { "only Miniaturbilder", 2, {}, false, mini },
        { "Allgemein and Miniaturbilder", 0, { 2 }, false, allg + mini },
        { "all three", 0, { 1, 2 }, false, allg + bild + mini },
        { "all three, read-only", 0, { 1, 2 }, true, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto blatt = Blatt("[Andere]\nX=1\n", f.nErste);
        if (f.bNurLesen)
            QFile::setPermissions(strIni, QFile::ReadOwner | QFile::ReadGroup);
        const QByteArray vorher = TempTree::read(strIni);
        blatt->show();
        for (const int n : f.gezeigt)
            Zeigen(*blatt, n);
        EXPECT_EQ(blatt->Tabs()->currentIndex(), f.gezeigt.isEmpty() ? f.nErste : f.gezeigt.last());
        blatt->OkKnopf()->click();
        EXPECT_EQ(blatt->result(), QDialog::Accepted);
        EXPECT_FALSE(blatt->isVisible());
        QStringList erwartet = f.schluessel;
        erwartet.sort();
        EXPECT_EQ(Schluessel(Werte()), erwartet);
        if (f.bNurLesen) {
            EXPECT_EQ(TempTree::read(strIni), vorher);
        }
        EXPECT_TRUE(meldungen.meldungen.isEmpty()) << meldungen.meldungen.join(u'\n').toStdString();
        QFile::setPermissions(strIni, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The values the pages show are the ones written; the font's effects never reach the INI
    // and a missing font is Arial 10 pt.
    auto blatt = Blatt("[SeiteEinrichten]\nRandLinks=7\nAnzahlThumbnails=9\nMaxChar=40\nBildsize=1\n"
                       "BildBreite=0\nBildHoehe=5000\nFarbeBildunterschrift=255\n",
        CSheetPrint::SEITE_GROSSE_BILDER);
    CPagePrintBild& seite = blatt->Bild();
    EXPECT_EQ(seite.Schrift().lfFaceName, u"Arial"_s);
    EXPECT_EQ(seite.Schrift().lfHeight, -qRound(10.0 * seite.logicalDpiY() / 72.0));
    EXPECT_EQ(seite.BreiteEdit()->text(), u"1"_s);
    EXPECT_EQ(seite.HoeheEdit()->text(), u"999"_s);
    EXPECT_TRUE(seite.BreiteEdit()->isEnabled());
    QFont gewaehlt(u"DejaVu Serif"_s);
    gewaehlt.setPixelSize(30);
    gewaehlt.setUnderline(true);
    gewaehlt.setStrikeOut(true);
    gewaehlt.setItalic(true);
    schrift = gewaehlt;
    seite.SchriftKnopf()->click();
    farbe = QColor(0, 128, 255);
    seite.FarbeKnopf()->click();
    seite.AnzahlKnopf(2)->click();
    seite.GroesseKnopf(0)->click();
    EXPECT_FALSE(seite.BreiteEdit()->isEnabled());
    ASSERT_TRUE(blatt->OnOk());
    const auto werte = Werte();
    EXPECT_EQ(werte.at(u"RandLinks"_s), u"7"_s);
    EXPECT_EQ(werte.at(u"MaxChar"_s), u"40"_s);
    EXPECT_EQ(werte.at(u"Bildanzahl"_s), u"2"_s);
    EXPECT_EQ(werte.at(u"Bildsize"_s), u"0"_s);
    EXPECT_EQ(werte.at(u"BildBreite"_s), u"1"_s);
    EXPECT_EQ(werte.at(u"FarbeBildunterschrift"_s), QString::number(0xFF8000));
    LogFont lf;
    ASSERT_TRUE(CUtilUmgebung::ParseLogFont(werte.at(u"Font"_s), lf));
    EXPECT_EQ(lf.lfFaceName, u"DejaVu Serif"_s);
    EXPECT_EQ(lf.lfHeight, -30);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
}

// One key `Sort` serves both pages: the page whose order the user changed decides it, whatever
// the other page shows.
TEST_F(SheetPrintTest, SortComesFromThePageThatWasReordered)
{
    struct Fall
    {
        const char* name;
        int nUmsortiert; ///< the page reordered; the other one is only looked at
        bool bBeide; ///< both pages reordered: the later page's order counts
        QString strSort;
    };
    const Fall faelle[] = {
        { "Große Bilder reordered", CSheetPrint::SEITE_GROSSE_BILDER, false, u"2,1,4"_s },
        { "Miniaturbilder reordered", CSheetPrint::SEITE_MINIATURBILDER, false, u"2,1,4"_s },
        { "both reordered", CSheetPrint::SEITE_GROSSE_BILDER, true, u"1,4,2"_s },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto blatt = Blatt("[SeiteEinrichten]\nSort=1,2,4\n", f.nUmsortiert);
        const int nAndere = f.nUmsortiert == CSheetPrint::SEITE_GROSSE_BILDER
            ? CSheetPrint::SEITE_MINIATURBILDER
            : CSheetPrint::SEITE_GROSSE_BILDER;
        auto pfeile = [&](int nSeite) {
            return nSeite == CSheetPrint::SEITE_GROSSE_BILDER
                ? std::pair { blatt->Bild().Liste(), blatt->Bild().AbKnopf() }
                : std::pair { blatt->Thumbnail().Liste(), blatt->Thumbnail().AbKnopf() };
        };
        auto [pListe, pAb] = pfeile(f.nUmsortiert);
        pListe->SetCurSel(0);
        pAb->click(); // "freier Text" below "Beschreibung"
        Zeigen(*blatt, nAndere);
        if (f.bBeide) {
            auto [pAndere, pAndererAb] = pfeile(nAndere);
            pAndere->SetCurSel(1);
            pAndererAb->click(); // "Beschreibung" below "Herkunft"
        }
        ASSERT_TRUE(blatt->OnOk());
        EXPECT_TRUE(Werte().at(u"Sort"_s).startsWith(f.strSort + u','));
        EXPECT_EQ(Werte().at(u"Sort"_s).split(u',').size(), 19);
    }
}

// A number outside its range is refused with message 390: the sheet stays open on that page,
// the focus on the edit, and nothing is written.
TEST_F(SheetPrintTest, NumbersOutsideTheirRangesAreRefused)
{
    struct Fall
    {
        const char* name;
        int nSeite;
        std::function<QLineEdit*(CSheetPrint&)> edit;
        QString strWert;
        QString strMeldung;
    };
    const auto rand = [](CSheetPrint& b) { return b.Allg().RandEdit(2); };
    const auto anzahl = [](CSheetPrint& b) { return b.Thumbnail().AnzahlEdit(); };
    const auto maxCharT = [](CSheetPrint& b) { return b.Thumbnail().MaxCharEdit(); };
    const auto minFont = [](CSheetPrint& b) { return b.Thumbnail().MinFontEdit(); };
    const auto maxChar = [](CSheetPrint& b) { return b.Bild().MaxCharEdit(); };
    const auto breite = [](CSheetPrint& b) { return b.Bild().BreiteEdit(); };
    const auto hoehe = [](CSheetPrint& b) { return b.Bild().HoeheEdit(); };
    const Fall faelle[] = {
        { "margin 100", 0, rand, u"100"_s, u"0 und 99"_s },
        { "margin -1", 0, rand, u"-1"_s, u"0 und 99"_s },
        { "thumbnails 0", 2, anzahl, u"0"_s, u"1 und 50"_s },
        { "thumbnails 51", 2, anzahl, u"51"_s, u"1 und 50"_s },
        { "MaxCharThumbnail 12", 2, maxCharT, u"12"_s, u"13 und 80"_s },
        { "MaxCharThumbnail 81", 2, maxCharT, u"81"_s, u"13 und 80"_s },
        { "MinFontThumbnail 1", 2, minFont, u"1"_s, u"2 und 8"_s },
        { "MinFontThumbnail 9", 2, minFont, u"9"_s, u"2 und 8"_s },
        { "MaxChar 513", 1, maxChar, u"513"_s, u"0 und 512"_s },
        { "box width 0", 1, breite, u"0"_s, u"1 und 999"_s },
        { "box height -5", 1, hoehe, u"-5"_s, u"1 und 999"_s },
        { "box height 1000", 1, hoehe, u"1000"_s, u"1 und 999"_s },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen.meldungen.clear();
        auto blatt = Blatt("[Andere]\nX=1\n", CSheetPrint::SEITE_ALLGEMEIN);
        blatt->show();
        Zeigen(*blatt, f.nSeite);
        if (f.nSeite == CSheetPrint::SEITE_GROSSE_BILDER)
            blatt->Bild().GroesseKnopf(1)->click();
        QLineEdit* pEdit = f.edit(*blatt);
        pEdit->setText(f.strWert);
        EXPECT_FALSE(blatt->OnOk());
        ASSERT_EQ(meldungen.meldungen.size(), 1);
        EXPECT_TRUE(meldungen.meldungen[0].contains(f.strMeldung)) << meldungen.meldungen[0].toStdString();
        EXPECT_TRUE(blatt->isVisible());
        EXPECT_EQ(blatt->Tabs()->currentIndex(), f.nSeite);
        // A spin box's edit gives its focus to the box.
        QWidget* pFokus = blatt->focusWidget();
        EXPECT_TRUE(pFokus == pEdit || pFokus == pEdit->parentWidget());
        EXPECT_TRUE(Schluessel(Werte()).isEmpty());
        blatt->reject();
    }
}

// What the pages paint: the paper of "Allgemein" and the schematic of "Große Bilder" follow the
// printer's orientation (the whole place without a printer, two pictures stacked); the sample is
// outlined in black with "Abc" in the caption colour.
TEST_F(SheetPrintTest, PagesPaintPaperSchematicAndSample)
{
    struct Fall
    {
        const char* name;
        int nOrientierung; ///< 0 no printer, 1 portrait, 2 landscape
    };
    const Fall faelle[] = { { "no printer", 0 }, { "portrait", 1 }, { "landscape", 2 } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        pDrucker = f.nOrientierung == 0 ? nullptr : &drucker;
        drucker.setPageOrientation(f.nOrientierung == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        auto blatt = Blatt("[SeiteEinrichten]\nBildanzahl=1\nFarbeBildunterschrift=255\n");
        blatt->resize(760, 640);
        blatt->show();
        QApplication::processEvents();
        EXPECT_EQ(blatt->GetPrinterOrientation(), f.nOrientierung);

        CPagePrintAllg& allg = blatt->Allg();
        EXPECT_EQ(allg.Orientierung(), f.nOrientierung);
        const QImage a = allg.grab().toImage();
        SaveScreenshot(a, u"SheetPrintTest_Allgemein_%1"_s.arg(f.nOrientierung));
        const QRect platz = allg.Platz();
        const QRect papier = CPagePrintAllg::PapierRechteck(platz, f.nOrientierung);
        const int d = platz.width() / 8;
        EXPECT_EQ(papier,
            f.nOrientierung == 0       ? platz
                : f.nOrientierung == 1 ? platz.adjusted(d, 0, -d, 0)
                                       : platz.adjusted(0, d, 0, -d));
        EXPECT_EQ(a.pixelColor(papier.topLeft()), QColor(Qt::black));
        EXPECT_EQ(a.pixelColor(papier.bottomRight()), QColor(Qt::black));
        EXPECT_EQ(a.pixelColor(papier.center()), QColor(Qt::white));
        // Beyond the paper the page's background shows.
        if (f.nOrientierung == 1) {
            EXPECT_NE(a.pixelColor(platz.left() + 2, platz.center().y()), QColor(Qt::white));
        }
        if (f.nOrientierung == 2) {
            EXPECT_NE(a.pixelColor(platz.center().x(), platz.top() + 2), QColor(Qt::white));
        }

        Zeigen(*blatt, CSheetPrint::SEITE_GROSSE_BILDER);
        CPagePrintBild& bild = blatt->Bild();
        ASSERT_TRUE(bild.AnzahlKnopf(1)->isChecked());
        const QImage b = bild.grab().toImage();
        const QRect schema = CPagePrintBild::SchemaPapier(bild.SchemaPlatz(), f.nOrientierung);
        const QList<QRect> zellen = CPagePrintBild::SchemaBilder(schema, f.nOrientierung, 1);
        ASSERT_EQ(zellen.size(), 2);
        const bool bNebeneinander = f.nOrientierung == 2;
        EXPECT_EQ(zellen[0].top() == zellen[1].top(), bNebeneinander);
        EXPECT_EQ(zellen[0].left() == zellen[1].left(), !bNebeneinander);
        // The two cells are painted, the gap between them is paper.
        const QColor grau = b.pixelColor(zellen[0].center());
        EXPECT_NE(grau, QColor(Qt::white));
        EXPECT_EQ(b.pixelColor(zellen[1].center()), grau);
        const QPoint luecke = bNebeneinander
            ? QPoint((zellen[0].right() + zellen[1].left()) / 2, schema.center().y())
            : QPoint(schema.center().x(), (zellen[0].bottom() + zellen[1].top()) / 2);
        EXPECT_EQ(b.pixelColor(luecke), QColor(Qt::white));
        const int m = std::min(schema.width(), schema.height()) / 10;
        EXPECT_EQ(zellen[0].topLeft(), schema.topLeft() + QPoint(m, m));

        // The sample: black outline, "Abc" in red (COLORREF 255), nothing else inside.
        const QRect muster = bild.MusterPlatz();
        EXPECT_EQ(b.pixelColor(muster.topLeft()), QColor(Qt::black));
        EXPECT_EQ(b.pixelColor(muster.bottomRight()), QColor(Qt::black));
        int nRot = 0;
        for (int y = muster.top() + 1; y < muster.bottom(); ++y)
            for (int x = muster.left() + 1; x < muster.right(); ++x) {
                const QColor c = b.pixelColor(x, y);
                nRot += c.red() > 200 && c.green() < 40 && c.blue() < 40;
            }
        EXPECT_GT(nRot, 0);
        blatt->reject();
    }

    // "Druckereinrichtung ..." on "Allgemein" sets the printer up and paints the paper anew.
    pDrucker = nullptr;
    auto blatt = Blatt("");
    blatt->show();
    EXPECT_EQ(blatt->Allg().Orientierung(), 0);
    blatt->Allg().EinrichtenKnopf()->click();
    EXPECT_EQ(blatt->Allg().Orientierung(), 2);
    // "Große Bilder" reads the orientation when it is shown.
    Zeigen(*blatt, CSheetPrint::SEITE_GROSSE_BILDER);
    EXPECT_EQ(blatt->Bild().Orientierung(), 2);
    drucker.setPageOrientation(QPageLayout::Portrait);
    Zeigen(*blatt, CSheetPrint::SEITE_ALLGEMEIN);
    Zeigen(*blatt, CSheetPrint::SEITE_GROSSE_BILDER);
    EXPECT_EQ(blatt->Bild().Orientierung(), 1);
    blatt->reject();
}

} // namespace
