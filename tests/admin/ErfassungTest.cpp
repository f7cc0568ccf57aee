// Pictures that arrive by the clipboard or a drop: picture blocks from the core's packer in
// the three modes, hostile blocks, a pasted image, dropped files and folders, and the
// export's refusal of a block it cannot count.

#include "admin/Erfassung.h"
#include "admin/AdminIds.h"
#include "admin/DlgBildkonvertierung.h"
#include "admin/DlgImportOderAnzeige.h"
#include "admin/DlgUpdateFromClipboard.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "core/util/UtilDatum.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/admin/ImportFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/dragdrop/MyDataSource.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

using namespace importtest;

namespace {

// Tests how CErfassung brings pictures in from packed blocks, the clipboard and dropped names, and
// how it packs them for export. Most tests open a database through the fixture, build real JPEG
// files, fill an ErfassungDienste with callbacks that stand in for the user at a dialog, and run
// one entry point. They then compare the outcome with the database records, the files on disk, the
// picture list m_liste or the messages collected in m_fake. The block tests share dreiBilder(),
// which also notes its source paths in quellen. The clipboard outlives a single test, so tests
// that fill it empty it again at the end.
class ErfassungTest : public ImportFixture
{
protected:
    /// Three unsaved pictures naming generated files, with texts to carry, and their block.
    QByteArray dreiBilder()
    {
        // The vector owns the pictures while liste holds only raw pointers to them. Both must live
        // until the packer has run; the returned block is then independent of them.
        std::vector<std::unique_ptr<CBild>> bilder;
        for (int i = 0; i < 3; ++i) {
            auto p = std::make_unique<CBild>();
            p->SetText(jpeg(QStringLiteral("quelle/%1.jpg").arg(i), { 80, 60 }, i), CBild::TEXT_DATEINAME);
            p->SetText(QStringLiteral("Bild %1").arg(i), CBild::TEXT_BESCHREIBUNG);
            p->SetText(QStringLiteral("Herkunft %1").arg(i), CBild::TEXT_HERKUNFT);
            p->SetText(QStringLiteral("Such %1").arg(i), CBild::TEXT_SUCH1);
            // Record 1 deliberately has no date, so the block also carries a null one. Records 0
            // and 2 get 3 and 5 February 2001, 04:05.
            p->m_Datum = i == 1 ? COleDateTime::Null() : COleDateTime(2001, 2, 3 + i, 4, 5, 0);
            p->m_nBewertung = quint8(i + 1);
            quellen.append(p->GetText(CBild::TEXT_DATEINAME));
            bilder.push_back(std::move(p));
        }
        QList<const CBild*> liste;
        for (const auto& p : bilder)
            liste.append(p.get());
        QByteArray block;
        // The packer returns the number of records it wrote. EXPECT is used because a fatal ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_EQ(CUtilExport::MakeExportBilderBlock(liste, block), 3);
        return block;
    }

    // Paths of the generated files in record order. Each call of dreiBilder() appends three more,
    // so index i matches record i only after a single call.
    QStringList quellen;
};

TEST_F(ErfassungTest, BlockImportStoresEachRecordWithItsValues)
{
    // With true the database keeps its own copies of the pictures, which the comparison of stored
    // files further down relies on. With false it only links to the files.
    oeffnen(true);
    CErfassung erfassung(m_kuvo, m_liste);
    // Building the block here also fills quellen, which the loop below needs as its reference.
    ASSERT_TRUE(erfassung.ImportBilderBlock(dreiBilder(), CErfassung::IMPORT));
    EXPECT_EQ(erfassung.LetzterImport().gespeichert, 3);
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gelesen[size_t(i)]->GetText(CBild::TEXT_BESCHREIBUNG), QStringLiteral("Bild %1").arg(i));
        EXPECT_EQ(gelesen[size_t(i)]->GetText(CBild::TEXT_HERKUNFT), QStringLiteral("Herkunft %1").arg(i));
        EXPECT_EQ(gelesen[size_t(i)]->m_nBewertung, i + 1);
        // Compares whole file contents: a plain import must copy the source byte for byte, and a
        // JPEG encoded again would fail here.
        EXPECT_EQ(TempTree::read(m_kuvo.GetBildPath(QString(), gelesen[size_t(i)]->m_nKey, u"jpg"_qs)),
            TempTree::read(quellen[i]));
    }
    EXPECT_EQ(storeDateien().size(), 3);
}

TEST_F(ErfassungTest, BlockWithConversionResizesAsTheDialogSays)
{
    oeffnen(true);
    ErfassungDienste dienste;
    // Plays the user in the conversion dialog. The dialog is accepted before true is returned, so
    // its values are taken over as if confirmed by hand.
    dienste.konvertierung = [](CDlgBildkonvertierung& dialog) {
        dialog.SetzeModus(0);
        dialog.ProzentEdit()->setText(QStringLiteral("50"));
        dialog.accept();
        return true;
    };
    CErfassung erfassung(m_kuvo, m_liste, dienste);
    ASSERT_TRUE(erfassung.ImportBilderBlock(dreiBilder(), CErfassung::KONVERTIERUNG));
    ASSERT_EQ(m_liste.GetSize(), 3);
    for (const CBild* p : m_liste) {
        // The sources are 80 x 60, so 50 percent gives 40 x 30. The size is checked in the record
        // and again in the stored file, because the two could disagree.
        EXPECT_EQ(p->GetBildSize(), QSize(40, 30));
        EXPECT_EQ(QImage(m_kuvo.GetBildPath(QString(), p->m_nKey, p->GetExtention())).size(), QSize(40, 30));
    }
}

TEST_F(ErfassungTest, OverwriteTakesTheFirstRecordAndOnlyTheCheckedValues)
{
    oeffnen(true);
    // The target: a stored picture with values of its own.
    CBild ziel;
    ziel.SetText(QStringLiteral("alt"), CBild::TEXT_BESCHREIBUNG);
    ziel.SetText(QStringLiteral("alte Herkunft"), CBild::TEXT_HERKUNFT);
    ziel.m_Datum = COleDateTime(1990, 1, 1, 0, 0, 0);
    ziel.SetBitmap(Muster({ 20, 20 }, 1));
    ziel.SetExtention(u"jpg");
    // Storing the target gives it the key under which it is read back after each overwrite.
    ASSERT_GT(m_kuvo.AddBild(ziel), 0);

    struct Fall
    {
        const char* name;
        int blockIndex; // which of the three records is first in the block
        // Bits of the values to tick in the dialog; a value whose bit is missing must keep what
        // the target already has.
        quint32 maske;
        QString beschreibung;
        QString herkunft;
        QString datum;
    };
    // The rows build on each other, because both overwrite the same target. Row two ticks only
    // origin and date, so it still expects "Bild 0" and 03.02.2001 04:05 as left by row one.
    // Swapping the rows or running one alone would break these expectations.
    const Fall faelle[] = {
        { "Beschreibung und Datum", 0, CUtilExport::MASK_BESCHREIBUNG | CUtilExport::MASK_DATUM, u"Bild 0"_qs,
            u"alte Herkunft"_qs, u"03.02.2001 04:05"_qs },
        // A null date on the clipboard keeps the target's, even with Datum checked.
        { "Nulldatum", 1, CUtilExport::MASK_HERKUNFT | CUtilExport::MASK_DATUM, u"Bild 0"_qs,
            u"Herkunft 1"_qs, u"03.02.2001 04:05"_qs },
    };
    const QByteArray block = dreiBilder();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QStringList pfade;
        CBildDatenArray eintraege;
        ASSERT_EQ(CUtilExport::UnpackExportBilderBlock(block, pfade, eintraege), ExportBildFehler::Ok);
        // The block of this row begins with record `blockIndex`.
        CBildDatenArray gedreht;
        // Despite the array's name the earlier records are dropped, not moved to the end: index 0
        // keeps all three, index 1 keeps records 1 and 2. The entries are copied because eintraege
        // goes on owning its own.
        for (qsizetype i = fall.blockIndex; i < eintraege.GetSize(); ++i)
            gedreht.Add(std::make_unique<BILDDATEN_EINTRAG>(*eintraege.GetAt(i)));
        int hint14 = 0;
        int zeilen = 0;
        ErfassungDienste dienste;
        dienste.zielBild = [&ziel] { return &ziel; };
        // Counts only hint 14 and ignores other numbers, so the check below means that it was
        // given exactly once per overwrite.
        dienste.umgebung.hinweis = [&hint14](int h) { hint14 += h == 14; };
        dienste.ueberschreiben = [&](CDlgUpdateFromClipboard& dialog) {
            zeilen = dialog.Liste()->count();
            // Clears the ticks the dialog opens with; the loop then sets each line from its item
            // data, which holds the mask bit of that value.
            dialog.NichtsMarkieren();
            for (int i = 0; i < dialog.Liste()->count(); ++i)
                dialog.Liste()->SetCheck(i, (dialog.Liste()->GetItemData(i) & fall.maske) != 0);
            dialog.accept();
            return true;
        };
        CErfassung erfassung(m_kuvo, m_liste, dienste);
        // This overload takes paths and entries as parallel lists, so the paths must be cut at the
        // same index as the entries.
        ASSERT_TRUE(
            erfassung.ImportBilderBlock(pfade.mid(fall.blockIndex), gedreht, CErfassung::UEBERSCHREIBEN));
        EXPECT_EQ(zeilen, 20);
        EXPECT_EQ(hint14, 1);
        // Reads the record afresh from the database, so the test proves that the values were saved
        // and not just changed in ziel.
        auto gelesen = m_kuvo.ReadBild(QString(), ziel.m_nKey);
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(gelesen->GetText(CBild::TEXT_BESCHREIBUNG), fall.beschreibung);
        EXPECT_EQ(gelesen->GetText(CBild::TEXT_HERKUNFT), fall.herkunft);
        EXPECT_EQ(CUtilDatum::FormatDateTime(gelesen->m_Datum, true), fall.datum);
        // Nothing was imported.
        EXPECT_EQ(records().size(), 1u);
    }
}

TEST_F(ErfassungTest, OverwriteRefusesAnEmptyChoice)
{
    oeffnen(true);
    CBild ziel;
    // Starts as false so that the test also fails if the dialog callback is never called.
    bool offen = false;
    ErfassungDienste dienste;
    dienste.zielBild = [&ziel] { return &ziel; };
    dienste.ueberschreiben = [&offen](CDlgUpdateFromClipboard& dialog) {
        dialog.NichtsMarkieren();
        dialog.accept();
        // accept() with nothing ticked must leave the dialog open, so its result is still not
        // Accepted. The callback then returns false, as if the user had cancelled.
        offen = dialog.result() != QDialog::Accepted;
        return false;
    };
    CErfassung erfassung(m_kuvo, m_liste, dienste);
    erfassung.ImportBilderBlock(dreiBilder(), CErfassung::UEBERSCHREIBEN);
    EXPECT_TRUE(offen);
    ASSERT_EQ(m_fake.shown.size(), 1);
    EXPECT_EQ(m_fake.shown[0].second, StringTable::load(Res::IDS_KEIN_EINTRAG_AUSGEWAEHLT));
}

// Every kind of damage a block from outside may carry is refused whole: one message, no
// record, no file.
TEST_F(ErfassungTest, DamagedBlocksAreRefusedWholeAndStoreNothing)
{
    oeffnen(true);
    const QByteArray gut = dreiBilder();
    // Length of the first record, read from the intact block. The block starts with a 16-bit
    // little-endian record count, so the first record begins at byte 2 with its own length.
    const quint16 laenge0 = qFromLittleEndian<quint16>(gut.constData() + 2);
    struct Fall
    {
        const char* name;
        std::function<void(QByteArray&)> schaden;
    };
    // Each row damages one thing: a count of 4 over three records, a record length of 0 or 0xFFF0
    // (65520), a path position of 0xFFF0 at byte 6 of the first record, text without a terminator,
    // and a block cut 40 bytes short.
    const Fall faelle[] = {
        { "Anzahl zu hoch", [](QByteArray& b) { qToLittleEndian<quint16>(4, b.data()); } },
        { "Laenge 0", [](QByteArray& b) { qToLittleEndian<quint16>(0, b.data() + 2); } },
        { "Laenge hinter dem Ende", [](QByteArray& b) { qToLittleEndian<quint16>(0xFFF0, b.data() + 2); } },
        { "Pfad hinter dem Ende", [](QByteArray& b) { qToLittleEndian<quint16>(0xFFF0, b.data() + 2 + 6); } },
        { "kein NUL",
            [laenge0](QByteArray& b) {
                // Overwrites the first record from its byte 131 up to its end, so no zero byte is
                // left there to close a text. The bytes before it, including the length, stay
                // valid, so the refusal must come from the missing terminator.
                for (int i = 2 + 131; i < 2 + laenge0; ++i)
                    b[i] = 'A';
            } },
        { "abgeschnitten", [](QByteArray& b) { b.chop(40); } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Messages pile up in the fixture. Without this the check for exactly one message would
        // fail from the second row on.
        m_fake.shown.clear();
        // Each row damages its own copy; changing it detaches it from gut, which stays intact for
        // the next row.
        QByteArray block = gut;
        fall.schaden(block);
        CErfassung erfassung(m_kuvo, m_liste);
        EXPECT_FALSE(erfassung.ImportBilderBlock(block, CErfassung::IMPORT));
        ASSERT_EQ(m_fake.shown.size(), 1);
        EXPECT_EQ(m_fake.shown[0].first, CRueckmeldung::ART_FEHLER);
        // The database stays the same across all rows, so a record left behind by one kind of
        // damage would also show in the rows after it.
        EXPECT_TRUE(records().empty());
        EXPECT_TRUE(storeDateien().isEmpty());
    }
}

TEST_F(ErfassungTest, ExportRefusesMoreRecordsThanTheBlockCanCount)
{
    CBild bild;
    bild.SetText(QStringLiteral("/tmp/x.jpg"), CBild::TEXT_DATEINAME);
    struct Fall
    {
        int anzahl;
        bool ok;
    };
    // The count field has 16 bits, so 65535 is the last number that fits. 65536 would wrap to 0
    // and 70000 to 4464, and a reader would then take the block for a much smaller one.
    for (const Fall fall :
        { Fall { 3, true }, Fall { 65535, true }, Fall { 65536, false }, Fall { 70000, false } }) {
        SCOPED_TRACE(fall.anzahl);
        m_fake.shown.clear();
        // Repeats one pointer as often as needed, so even 70000 entries cost just a single picture
        // object.
        const QList<const CBild*> bilder(fall.anzahl, &bild);
        QByteArray block;
        EXPECT_EQ(CErfassung::MacheBlock(bilder, block), fall.ok);
        EXPECT_EQ(m_fake.shown.size(), fall.ok ? 0 : 1);
        if (fall.ok) {
            EXPECT_EQ(qFromLittleEndian<quint16>(block.constData()), fall.anzahl);
        }
    }
}

TEST_F(ErfassungTest, ClipboardRoundTripThroughExportAndImport)
{
    oeffnen(true);
    const QByteArray block = dreiBilder();
    QStringList pfade;
    CBildDatenArray eintraege;
    ASSERT_EQ(CUtilExport::UnpackExportBilderBlock(block, pfade, eintraege), ExportBildFehler::Ok);
    std::vector<std::unique_ptr<CBild>> bilder;
    QList<const CBild*> markiert;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<CBild>();
        // The path comes from the separate path list, while the other values come from the entry,
        // so both must be read at the same index.
        p->SetText(pfade[i], CBild::TEXT_DATEINAME);
        CUtilExport::BildDatenEintragToBild(*eintraege.GetAt(i), *p);
        markiert.append(p.get());
        bilder.push_back(std::move(p));
    }
    ErfassungDienste dienste;
    // Supplies the selection that the export asks for. The pointers belong to bilder, which must
    // outlive the export call.
    dienste.markierteBilder = [&markiert] { return markiert; };
    CErfassung erfassung(m_kuvo, m_liste, dienste);
    erfassung.ExportZwischenablage();
    ASSERT_TRUE(erfassung.HatBlock());
    EXPECT_TRUE(erfassung.HatEtwas());
    // Reads back what the export has just put on the clipboard, so packing, clipboard and
    // unpacking are tested as one chain.
    erfassung.ImportZwischenablage(CErfassung::IMPORT);
    EXPECT_EQ(erfassung.LetzterImport().gespeichert, 3);
    erfassung.ZwischenablageLeeren();
    EXPECT_FALSE(erfassung.HatBlock());
}

TEST_F(ErfassungTest, PastedImageIsStoredWithTheClipboardOrigin)
{
    oeffnen(true);
    CErfassung erfassung(m_kuvo, m_liste);
    // An image set this way has no file name or texts, so the origin expected below can come only
    // from the import itself.
    QGuiApplication::clipboard()->setImage(Muster({ 120, 90 }, 5));
    ASSERT_TRUE(erfassung.KannEinfuegen());
    erfassung.Einfuegen();
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 1u);
    EXPECT_EQ(gelesen[0]->GetText(CBild::TEXT_HERKUNFT), StringTable::load(Res::IDS_BILD_AUS_ZWISCHENABLAGE));
    EXPECT_EQ(gelesen[0]->GetBildSize(), QSize(120, 90));
    EXPECT_EQ(QImage(m_kuvo.GetBildPath(QString(), gelesen[0]->m_nKey, u"jpg"_qs)).size(), QSize(120, 90));
    QGuiApplication::clipboard()->clear();
}

// A pasted picture where the database keeps no copies, or with none open: the save dialog
// (BitmapUmgebung::speichernUnter) decides. Cancelled, nothing is stored or shown; answered, the
// record links to the chosen file, or without a database the file is shown unsaved.
TEST_F(ErfassungTest, PastedImageWithoutStoreGoesWhereTheSaveDialogSays)
{
    // The round without a database has to come first, since oeffnen(false) leaves one open from
    // then on.
    for (const bool bDatenbank : { false, true }) {
        SCOPED_TRACE(bDatenbank ? "verknüpfende Datenbank" : "keine Datenbank");
        if (bDatenbank)
            oeffnen(false);
        // The first round ends with a picture in the list, which would spoil the check for an
        // empty list after the cancelled paste.
        m_liste.DeleteAll();
        const QString strOrdner = m_tmp.mkdir(bDatenbank ? u"verknuepft"_qs : u"lose"_qs);
        // Answers are used up in order: the empty path stands for Cancel at the first paste, the
        // file name is the answer to the second.
        QStringList antworten = { QString(), strOrdner + u"/eingefuegt.jpg"_qs };
        int nGefragt = 0;
        ErfassungDienste dienste;
        dienste.bitmap.speichernUnter = [&](CBild& bild) {
            ++nGefragt;
            const QString strPfad = antworten.takeFirst();
            // An empty return means that there is no file, either because the user cancelled or
            // because saving failed. The picture is written here, before the caller learns the
            // path.
            return strPfad.isEmpty() || !bild.SaveAs(strPfad, false, false) ? QString() : strPfad;
        };
        CErfassung erfassung(m_kuvo, m_liste, dienste);
        QGuiApplication::clipboard()->setImage(Muster({ 64, 48 }, 3));
        ASSERT_TRUE(erfassung.KannEinfuegen());
        // Records can be counted only with a database open; without one the count is taken as 0.
        const auto anzahl = [&] { return bDatenbank ? int(records().size()) : 0; };

        // Must be read before the first paste, because the callback removes each answer as it uses
        // it.
        const QString strZiel = antworten.last();
        erfassung.Einfuegen();
        EXPECT_EQ(nGefragt, 1);
        EXPECT_EQ(m_liste.GetSize(), 0);
        EXPECT_EQ(anzahl(), 0);

        erfassung.Einfuegen();
        EXPECT_EQ(nGefragt, 2);
        EXPECT_EQ(QImage(strZiel).size(), QSize(64, 48));
        ASSERT_EQ(m_liste.GetSize(), 1);
        EXPECT_EQ(m_liste[0]->GetText(CBild::TEXT_DATEINAME), strZiel);
        // A key other than 0 marks a stored record, so it must be present exactly when a database
        // is open.
        EXPECT_EQ(m_liste[0]->m_nKey != 0, bDatenbank);
        if (bDatenbank) {
            const auto gelesen = records();
            ASSERT_EQ(gelesen.size(), 1u);
            EXPECT_EQ(gelesen[0]->GetText(CBild::TEXT_DATEINAME), strZiel);
        }
        QGuiApplication::clipboard()->clear();
    }
}

// Dropped names: what the dialog offers and what comes of each choice.
TEST_F(ErfassungTest, DroppedFilesAndFoldersGoThroughTheDialogsChoices)
{
    oeffnen(true);
    const QString datei = jpeg(QStringLiteral("drop/a.jpg"), { 30, 20 }, 1);
    jpeg(QStringLiteral("drop/ordner/b.jpg"), { 30, 20 }, 2);
    jpeg(QStringLiteral("drop/ordner/unter/c.jpg"), { 30, 20 }, 3);
    const QString text = m_tmp.write(QStringLiteral("drop/notiz.txt"), "x");
    const QString ordner = m_tmp.file(QStringLiteral("drop/ordner"));
    struct Fall
    {
        const char* name;
        QStringList namen;
        bool rekursiv; // the box as the user leaves it
        // 1 chooses showing; the other value used in the rows, 0, chooses importing.
        int auswahl;
        bool dialog; // the dialog was offered
        bool boxAn, boxFrei; // the recursion box as the dialog opened
        int gespeichert;
        int gezeigt;
    };
    // The tree holds a.jpg, ordner/b.jpg and ordner/unter/c.jpg. Without recursion only a.jpg
    // counts, and even b.jpg directly in the dropped folder is left out; with it there are 3. A
    // folder alone gives 2, with the box ticked and locked, as nothing could be found otherwise. A
    // text file alone brings up no dialog.
    const Fall faelle[] = {
        { "nur Fremdes", { text }, true, 0, false, false, false, 0, 0 },
        { "Datei und Ordner ohne Unterverzeichnisse", { datei, ordner, text }, false, 0, true, true, true, 1,
            0 },
        { "Datei und Ordner mit", { datei, ordner }, true, 0, true, true, true, 3, 0 },
        { "nur Ordner", { ordner }, true, 0, true, true, false, 2, 0 },
        { "nur anzeigen", { datei, ordner }, true, 1, true, true, true, 0, 3 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        bool offen = false;
        bool boxAn = false, boxFrei = false;
        ErfassungDienste dienste;
        dienste.importOderAnzeige = [&](CDlgImportOderAnzeige& dialog) {
            offen = true;
            boxAn = dialog.RekursivBox()->isChecked();
            boxFrei = dialog.RekursivBox()->isEnabled();
            // A user cannot change a locked box, so the callback leaves it as the dialog set it.
            if (dialog.RekursivBox()->isEnabled())
                dialog.RekursivBox()->setChecked(fall.rekursiv);
            (fall.auswahl == 1 ? dialog.AnzeigeButton() : dialog.ImportButton())->setChecked(true);
            dialog.accept();
            return true;
        };
        // Records add up over the rows, so only the growth is compared. a.jpg is imported in rows
        // two and three and counts as new both times.
        const int vorher = int(records().size());
        CErfassung erfassung(m_kuvo, m_liste, dienste);
        erfassung.HandleDropFiles(fall.namen);
        EXPECT_EQ(offen, fall.dialog);
        EXPECT_EQ(boxAn, fall.boxAn);
        EXPECT_EQ(boxFrei, fall.boxFrei);
        EXPECT_EQ(int(records().size()) - vorher, fall.gespeichert);
        if (fall.gezeigt > 0) {
            ASSERT_EQ(m_liste.GetSize(), fall.gezeigt);
            // Pictures that are only shown have no record, hence the key 0.
            for (const CBild* p : m_liste)
                EXPECT_EQ(p->m_nKey, 0);
        }
    }
}

TEST_F(ErfassungTest, ClosedOrReadOnlyDatabaseOffersOnlyShowing)
{
    const QString datei = jpeg(QStringLiteral("drop/a.jpg"), { 30, 20 }, 1);
    // Starts as true, the opposite of what is expected, so a dialog that never opens fails the
    // test. No database is opened here, which is why importing must be locked.
    bool importFrei = true;
    ErfassungDienste dienste;
    dienste.importOderAnzeige = [&](CDlgImportOderAnzeige& dialog) {
        importFrei = dialog.ImportButton()->isEnabled();
        EXPECT_TRUE(dialog.AnzeigeButton()->isChecked());
        dialog.accept();
        return true;
    };
    CErfassung erfassung(m_kuvo, m_liste, dienste);
    erfassung.HandleDropFiles({ datei });
    EXPECT_FALSE(importFrei);
    ASSERT_EQ(m_liste.GetSize(), 1);
    EXPECT_EQ(m_liste[0]->GetText(CBild::TEXT_DATEINAME), datei);
}

TEST_F(ErfassungTest, PictureFilesAreToldByTheExtensionTable)
{
    const QString ordner = m_tmp.mkdir(QStringLiteral("ordner.jpg.d"));
    struct Fall
    {
        QString pfad;
        bool bild;
        int ordner;
    };
    // The name decides, regardless of case, and a bare "jpg" without a dot is no extension. The
    // folder has .jpg inside its name but must be reported as a folder, not as a picture.
    const Fall faelle[] = {
        { u"/x/a.JPG"_qs, true, 0 },
        { u"/x/a.jpeg"_qs, true, 0 },
        { u"/x/a.tiff"_qs, true, 0 },
        { u"/x/a.emf"_qs, true, 0 },
        { u"/x/a.txt"_qs, false, 0 },
        { u"/x/jpg"_qs, false, 0 },
        { ordner, false, 1 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(qPrintable(fall.pfad));
        // A value the function is not expected to return, which shows that it sets the folder flag
        // every time, to 0 for names that are no folder.
        int nOrdner = -5;
        EXPECT_EQ(CErfassung::IsBilddatei(fall.pfad, &nOrdner), fall.bild);
        EXPECT_EQ(nOrdner, fall.ordner);
    }
}

} // namespace

namespace {

// A pasted file list (text/uri-list) with a folder goes through the import-or-show dialog
// like a drop; a list without pictures or folders offers nothing to paste.
TEST_F(ErfassungTest, PastedUriListWithAFolderGoesThroughTheDialog)
{
    oeffnen(true);
    jpeg(QStringLiteral("ablage/ordner/a.jpg"), { 30, 20 }, 1);
    jpeg(QStringLiteral("ablage/ordner/b.jpg"), { 30, 20 }, 2);
    const QString text = m_tmp.write(QStringLiteral("ablage/notiz.txt"), "x");
    int dialoge = 0;
    ErfassungDienste dienste;
    // Accepts the dialog untouched, so the two stored records below also show that its preset
    // choice with a database open is to import.
    dienste.importOderAnzeige = [&dialoge](CDlgImportOderAnzeige& dialog) {
        ++dialoge;
        dialog.accept();
        return true;
    };
    CErfassung erfassung(m_kuvo, m_liste, dienste);

    // The clipboard takes ownership in setMimeData(), so the object is not deleted here and the
    // second list needs a new one.
    auto* nurText = new QMimeData;
    nurText->setUrls({ QUrl::fromLocalFile(text) });
    QGuiApplication::clipboard()->setMimeData(nurText);
    EXPECT_FALSE(erfassung.KannEinfuegen());

    auto* ordner = new QMimeData;
    ordner->setUrls({ QUrl::fromLocalFile(m_tmp.file(QStringLiteral("ablage/ordner"))) });
    QGuiApplication::clipboard()->setMimeData(ordner);
    // Pasting the folder must ask once for the whole list, not once per file, and then store both
    // pictures in it.
    erfassung.Einfuegen();
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(erfassung.LetzterImport().gespeichert, 2);
    EXPECT_EQ(records().size(), 2u);
    QGuiApplication::clipboard()->clear();
}

} // namespace
