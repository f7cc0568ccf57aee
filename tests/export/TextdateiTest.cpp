// The text file "Korvinax.txt": its exact bytes for one picture, the reader's edge cases as a
// table, the export dialog over a real database (old files, protected targets, cancel, the
// picture and thumbnail copies read back), and the update of stored pictures from an edited
// file, checked with the sqlite3 shell.

#include "export/Textdatei.h"
#include "export/DlgExportAlsTextdatei.h"
#include "export/TextImport.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/FormatDatum.h"
#include "export/ExportIds.h"
#include "platform/values/OleDateTime.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FakeBildDokument.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The TextdateiFormat tests write this key and compare it as plain text; they open no database, so
// it needs no registration.
const QString kTdKey = u"{5D1C7A20-0B3E-4F61-9A44-2C8E11D0F001}"_s;

/// Reads `text` as a file and gives its sections.
TEXTDATEI_INFO TdLesen(const QByteArray& text, CTextdatei::Lesen* pErgebnis = nullptr)
{
    TEXTDATEI_INFO info;
    // The outcome is dropped when the caller passes no pointer. Such callers see a refused file
    // only by its missing sections, so they have to check the number of sections before they index
    // one.
    const CTextdatei::Lesen ergebnis = CTextdatei::LeseZeilen(text, info);
    if (pErgebnis)
        *pErgebnis = ergebnis;
    return info;
}

TEST(TextdateiFormat, OnePictureGivesTheGoldenBytes)
{
    CBild bild;
    bild.SetText(u"Haus"_s, CBild::TEXT_BESCHREIBUNG);
    // The CR LF inside a text must not reach the file as a real line end, because the reader works
    // line by line. It is written as the two characters backslash and n, which is why the expected
    // bytes hold `\\n` in the C++ literal.
    bild.SetText(u"Zeile 1\r\nZeile 2"_s, CBild::TEXT_BEMERKUNG);
    bild.SetExtention(u"jpg");
    bild.SetBildSize(640, 480);
    bild.m_nFrames = 1;
    bild.SetDatum(COleDateTime(2024, 2, 1, 13, 14, 15));
    bild.m_nSort = 5;
    bild.m_nKey = 12345;
    // The section number and the picture's key are independent: the 1 passed here becomes
    // [00000001] padded to eight digits, while m_nKey 12345 appears only in the Pkey line at the
    // end.
    const QByteArray text = CTextdatei::Header(COleDateTime(2026, 12, 16, 10, 0, 0), u"Test"_s)
        + CTextdatei::BildSection(bild, 1, kTdKey, u"Urlaub"_s);
    // The comparison covers the whole byte string, so it fixes the order of the keys, the two
    // blanks between date and time, the CR LF ends and the empty line ahead of the section. Texts
    // that were not set, such as Herkunft, must not appear at all.
    const QByteArray erwartet
        = "[Header]\r\nVersion=2.1\r\nDatum=16.12.2026  10:00:00\r\nBemerkung=Test\r\n"
          "\r\n[00000001]\r\nBeschreibung=Haus\r\nTyp=jpg\r\nDatum=01.02.2024  13:14:15\r\n"
          "Breite=640\r\nHoehe=480\r\nBildanzahl=1\r\nBemerkung=Zeile 1\\nZeile 2\r\n"
          "Sortierreihenfolge=5\r\nKurzfassung=0\r\nDatenbankPkey="
        + kTdKey.toLatin1() + "\r\nDatenbank=Urlaub\r\nPkey=12345\r\n";
    EXPECT_EQ(text, erwartet);
}

TEST(TextdateiFormat, EveryValueAndItsWayBack)
{
    // Empty texts: only the keys that are always written.
    CBild leer;
    leer.SetExtention(u"png");
    // With a null date no Datum line is written, and the key list below has none. The reader takes
    // the missing line as no date.
    leer.SetDatum(COleDateTime::Null());
    leer.m_nKey = 7;
    TEXTDATEI_INFO info = TdLesen(CTextdatei::BildSection(leer, 3, kTdKey, u"Urlaub"_s));
    ASSERT_EQ(info.sektionen.size(), 1);
    EXPECT_EQ(info.sektionen[0].nNummer, 3);
    // QStringList compares element by element, so this checks the order of the keys as well as
    // their presence.
    EXPECT_EQ(info.sektionen[0].keys,
        (QStringList { u"Typ"_s, u"Breite"_s, u"Hoehe"_s, u"Bildanzahl"_s, u"Sortierreihenfolge"_s,
            u"Kurzfassung"_s, u"DatenbankPkey"_s, u"Datenbank"_s, u"Pkey"_s }));
    EXPECT_EQ(info.sektionen[0].strDatenbankPkey, kTdKey);

    // Every carried value, a line break in every text, characters of both codings.
    CBild voll;
    // The loop uses the index as the text slot, so the order has to match slots 0 to 4:
    // Beschreibung, Herkunft, Such1, Such2, Bemerkung. The first text fits Windows-1252, the
    // second holds a character that does not, and the others bring a lone LF and a CR LF.
    const QString texte[] = { u"ä€ Beschreibung"_s, u"Ω Herkunft"_s, u"Such\n1"_s, u"Such 2"_s, u"a\r\nb"_s };
    for (int slot = 0; slot < 5; ++slot)
        voll.SetText(texte[slot], slot);
    voll.SetText(u"Wort1\r\nWort2"_s, CBild::TEXT_MEMO1);
    voll.SetText(u"Sig\nnatur"_s, CBild::TEXT_SIGNATUR);
    voll.SetText(u"B-1"_s, CBild::TEXT_BESTELLNUMMER);
    voll.SetText(u"Anna"_s, CBild::TEXT_BENUTZERNAME);
    voll.SetText(u"Zusatz\r\nzwei Zeilen"_s, CBild::TEXT_ERFBEMERKUNG);
    voll.SetExtention(u"tif");
    voll.SetDatum(COleDateTime(1998, 7, 9, 8, 7, 6));
    voll.SetErfDatum(COleDateTime(2001, 12, 31, 23, 59, 58));
    voll.m_nSort = -4;
    voll.m_nFlags |= CBild::FLAG_MARKED;
    voll.m_Thesaurus = { 3, 17, 65535 };
    voll.m_nMedium = 1;
    voll.m_nRechte = 255;
    // The key is larger than 4294967295, so a detour through a 32-bit number anywhere on the way
    // out would show up in the Pkey line.
    voll.m_nKey = 9876543210LL;
    const QByteArray bytes = CTextdatei::BildSection(voll, 2, kTdKey, u"Urlaub"_s);
    // The coding is chosen per value. "ä€" fits Windows-1252 and takes the bytes E4 80; "Ω" does
    // not, so its value starts with EF BB BF and goes on in UTF-8 as CE A9. The blank after \x80
    // also ends the hex escape in the literal: a "B" directly behind it would be read as another
    // hex digit.
    EXPECT_TRUE(bytes.contains("Beschreibung=\xE4\x80 Beschreibung\r\n"));
    EXPECT_TRUE(bytes.contains("Herkunft=\xEF\xBB\xBF\xCE\xA9 Herkunft\r\n"));
    EXPECT_TRUE(bytes.contains("Pkey=9876543210\r\n"));
    EXPECT_TRUE(bytes.contains("Thesaurus=3,17,65535\r\nMedium=1\r\nRechte=255\r\n"));
    EXPECT_FALSE(bytes.contains("Bildtyp="));
    // A second section after it is still read: no value spans a line.
    info = TdLesen(bytes + CTextdatei::BildSection(leer, 4, kTdKey, u"Urlaub"_s));
    ASSERT_EQ(info.sektionen.size(), 2);
    BILDDATEN_EINTRAG e;
    // The entry is cleared first because Uebernehmen gets only the keys that the section holds.
    // The later check that Bildtyp is 0 depends on it, since this section has no Bildtyp line.
    ClearBildDatenEintrag(&e);
    QString strTyp;
    QStringList fehler;
    // The extension comes back through its own pointer and not through the entry. Callers that do
    // not need it pass null, as ReaderEdgeCases does.
    CTextdatei::Uebernehmen(info.sektionen[0], e, &strTyp, fehler);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
    EXPECT_EQ(strTyp, u"tif"_s);
    EXPECT_EQ(e.Beschreibung, texte[0]);
    EXPECT_EQ(e.Herkunft, texte[1]);
    // A round trip normalises line breaks: the text went in with a lone LF, the file carries
    // backslash n, and the reader turns that into CR LF. The same happens to Signatur below.
    EXPECT_EQ(e.Such1, u"Such\r\n1"_s);
    EXPECT_EQ(e.Bemerkung, u"a\r\nb"_s);
    EXPECT_EQ(e.Memo1, u"Wort1\r\nWort2"_s);
    EXPECT_EQ(e.Signatur, u"Sig\r\nnatur"_s);
    EXPECT_EQ(e.ErfBemerkung, u"Zusatz\r\nzwei Zeilen"_s);
    // The raw values can be compared exactly because both dates are set in whole seconds, the
    // finest unit the text carries.
    EXPECT_EQ(e.Datum.m_dt, voll.m_Datum.m_dt);
    EXPECT_EQ(e.ErfDatum.m_dt, voll.m_ErfDatum.m_dt);
    EXPECT_EQ(e.Sort, -4);
    EXPECT_EQ(e.Markiert, 1);
    EXPECT_EQ(e.AnzThesaurus, 3);
    EXPECT_EQ(e.Thesaurus[2], 65535);
    EXPECT_EQ(e.Medium, 1);
    EXPECT_EQ(e.Rechte, 255);
    EXPECT_EQ(e.Bildtyp, 0);
}

TEST(TextdateiFormat, ReaderEdgeCases)
{
    struct Fall
    {
        const char* name;
        QByteArray text;
        CTextdatei::Lesen ergebnis;
        QList<int> nummern;
        QString beschreibung; // of the first section
    };
    // Only a Version line with another number refuses the file; a missing one is accepted, and the
    // key counts in any case. A pair ahead of the first section is dropped. "Beschreibung = x"
    // with blanks does not fill the description. A line without "=" ends the reading quietly: of
    // sections 1, 2 and 3 the first two remain, the broken one included, and the result is still
    // Ende.
    const Fall faelle[] = {
        { "no Version", "[Header]\r\nDatum=01.01.2020  00:00:00\r\n\r\n[00000001]\r\nBeschreibung=a\r\n",
            CTextdatei::Lesen::Ende, { 1 }, u"a"_s },
        { "Version 2.0", "[Header]\r\nVersion=2.0\r\n\r\n[00000001]\r\nBeschreibung=a\r\n",
            CTextdatei::Lesen::FalscheVersion, {}, {} },
        { "version key in any case", "[header]\r\nVERSION=2.1\r\n[00000001]\r\nBeschreibung=a\r\n",
            CTextdatei::Lesen::Ende, { 1 }, u"a"_s },
        { "blanks around =", "[00000001]\r\nBeschreibung = x\r\n", CTextdatei::Lesen::Ende, { 1 }, {} },
        { "line without = ends", "[00000001]\r\nBeschreibung=a\r\n[00000002]\r\nkaputt\r\n[00000003]\r\n",
            CTextdatei::Lesen::Ende, { 1, 2 }, u"a"_s },
        { "LF alone", "[00000005]\nBeschreibung=a\n[00000006]\n", CTextdatei::Lesen::Ende, { 5, 6 }, u"a"_s },
        { "CR CR LF", "[00000005]\r\r\nBeschreibung=a\r\r\n", CTextdatei::Lesen::Ende, { 5 }, u"a"_s },
        { "comment and pair before a section", "; Kommentar\r\nBeschreibung=weg\r\n[00000009]\r\n",
            CTextdatei::Lesen::Ende, { 9 }, {} },
        { "mark of UTF-8 after =", "[00000001]\r\nBeschreibung=\xEF\xBB\xBF\xCE\xA9\r\n",
            CTextdatei::Lesen::Ende, { 1 }, u"Ω"_s },
        { "Windows-1252", "[00000001]\r\nBeschreibung=\xE4\x80\r\n", CTextdatei::Lesen::Ende, { 1 },
            u"ä€"_s },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CTextdatei::Lesen ergebnis;
        const TEXTDATEI_INFO info = TdLesen(f.text, &ergebnis);
        EXPECT_EQ(ergebnis, f.ergebnis);
        QList<int> nummern;
        for (const TEXTDATEI_SEKTION& s : info.sektionen)
            nummern.append(s.nNummer);
        EXPECT_EQ(nummern, f.nummern);
        // A refused version leaves no section, so there is nothing to apply and the expected
        // description of that case is not looked at.
        if (!info.sektionen.isEmpty()) {
            BILDDATEN_EINTRAG e;
            ClearBildDatenEintrag(&e);
            QStringList fehler;
            CTextdatei::Uebernehmen(info.sektionen[0], e, nullptr, fehler);
            EXPECT_EQ(e.Beschreibung, f.beschreibung);
        }
    }
}

TEST(TextdateiFormat, NeighbouringSectionsReadAsEachAlone)
{
    // Sections whose lines repeat those of the section before in part, in another order, with
    // blanks, comments, other line ends, a header between them: read together, each gives
    // what it gives when read alone.
    const QList<QByteArray> sektionen = {
        "[00000001]\r\nBeschreibung=a\r\nTyp=jpg\r\nDatenbankPkey={K1}\r\nPkey=1\r\n",
        "[00000002]\r\nBeschreibung=a\r\nTyp=png\r\nDatenbankPkey={K1}\r\nPkey=2\r\n",
        "[00000003]\r\n; Kommentar\r\n\r\nBeschreibung=a\r\nTyp=png\r\nDatenbankPkey={k1}\r\nPkey=2\r\n"
        "Medium=4\r\n",
        "[00000004]\r\nTyp=png\r\nBeschreibung=a\r\n  Pkey=2\r\nDatenbankPkey={k1}\r\n",
        "[00000005]\r\r\nTyp=png\r\r\nBeschreibung=a\r\r\nPkey=2\r\r\n",
        "[00000006]\r\nTyp=png\r\n",
        "[Header]\r\nBeschreibung=kopf\r\nTyp=png\r\n[00000007]\r\nTyp=png\r\nBeschreibung=\xE4\r\n",
        "[00000008]\r\nTyp=png\r\nBeschreibung=\xE4\r\nBeschreibung=b\r\nDatenbankPkey={K2}\r\n",
    };
    // The pieces are joined without a separator, so each has to end in a line break. Otherwise the
    // next section header would be glued to the last value and would no longer start its own line.
    const TEXTDATEI_INFO zusammen = TdLesen(sektionen.join());
    ASSERT_EQ(zusammen.sektionen.size(), sektionen.size());
    for (qsizetype i = 0; i < sektionen.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The expected values come from reading the same bytes alone, not from a table. Anything
        // the reader carries over from the previous section, such as a key or a value at the same
        // position, shows up as a difference between the two.
        const TEXTDATEI_INFO allein = TdLesen(sektionen[i]);
        ASSERT_EQ(allein.sektionen.size(), 1);
        const TEXTDATEI_SEKTION& s = zusammen.sektionen[i];
        EXPECT_EQ(s.nNummer, allein.sektionen[0].nNummer);
        EXPECT_EQ(s.keys, allein.sektionen[0].keys);
        EXPECT_EQ(s.werte, allein.sektionen[0].werte);
        EXPECT_EQ(s.strDatenbankPkey, allein.sektionen[0].strDatenbankPkey);
    }
    // The five keys are Beschreibung, Typ, DatenbankPkey, Pkey and Medium; the comment and the
    // empty line inside the section add none.
    EXPECT_EQ(zusammen.sektionen[2].keys.size(), 5);
    // Index 6 is section 7. The pairs of the [Header] before it belong to no section, so "kopf"
    // must not turn up here or in section 6.
    EXPECT_EQ(zusammen.sektionen[6].werte, (QStringList { u"png"_s, u"ä"_s }));
    // Sections 5 to 7 have no database key, so this one must come from section 8's own line and
    // not from an earlier section.
    EXPECT_EQ(zusammen.sektionen[7].strDatenbankPkey, u"{K2}"_s);
}

TEST(TextdateiFormat, DatesAreReadStrictly)
{
    struct Fall
    {
        QString text;
        bool bOk;
        COleDateTime::DateTimeStatus status;
    };
    // Each field has a fixed width and two blanks separate date and time. An empty text is valid
    // and means no date. The last case has 20 characters like a good date, one blank having moved
    // to the end, so testing the length alone would let it through. 29.02.2023 is refused because
    // 2023 is no leap year.
    const Fall faelle[] = {
        { u"01.02.2024  13:14:15"_s, true, COleDateTime::valid },
        { u""_s, true, COleDateTime::null },
        { u"1.2.2024  13:14:15"_s, false, COleDateTime::null },
        { u"31.02.2024  10:00:00"_s, false, COleDateTime::null },
        { u"29.02.2023  10:00:00"_s, false, COleDateTime::null },
        { u"01.02.2024  24:00:00"_s, false, COleDateTime::null },
        { u"01-02-2024  13:14:15"_s, false, COleDateTime::null },
        { u"0a.02.2024  13:14:15"_s, false, COleDateTime::null },
        { u"01.02.2024 13:14:15 "_s, false, COleDateTime::null },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        // The date starts out valid on purpose. If it began as null, a failed parse that left its
        // argument untouched would pass the status check.
        COleDateTime datum = COleDateTime::GetCurrentTime();
        EXPECT_EQ(CTextdatei::ParseDatum(f.text, datum), f.bOk);
        EXPECT_EQ(datum.GetStatus(), f.status);
    }
    // A bad date is listed with its section and text and leaves the date null.
    const TEXTDATEI_INFO info = TdLesen("[00000004]\r\nDatum=1.2.2024  13:14:15\r\n");
    BILDDATEN_EINTRAG e;
    ClearBildDatenEintrag(&e);
    QStringList fehler;
    // value(0) gives an empty section if the reader found none, so a failure there shows up in the
    // error list below instead of as an index out of range.
    CTextdatei::Uebernehmen(info.sektionen.value(0), e, nullptr, fehler);
    EXPECT_TRUE(e.Datum.isNull());
    EXPECT_EQ(fehler,
        QStringList {
            StringTable::format(Res::IDS_TEXTDATEI_DATUM_UNGUELTIG, { 4, u"1.2.2024  13:14:15"_s }) });
    EXPECT_TRUE(fehler.value(0).contains(u"[00000004]"_s));
}

TEST(TextdateiFormat, PictureTypeNamesOnlyAnExtension)
{
    TEXTDATEI_INFO info;
    // The folder is set by hand and no file is created: BildPfad only builds the path as text and
    // does not need the picture to exist.
    info.strBildOrdner = u"/daten/Pic"_s;
    struct Fall
    {
        QString typ;
        QString pfad;
    };
    // The type comes from a text that the user may edit and becomes part of a path, so dots,
    // slashes, blanks and an empty type give no path. Letter case is kept: "TIFF" ends in .TIFF
    // and is not lowered.
    const Fall faelle[] = {
        { u"jpg"_s, u"/daten/Pic/00000012.jpg"_s },
        { u"TIFF"_s, u"/daten/Pic/00000012.TIFF"_s },
        { u"../../x"_s, {} },
        { u"a/b"_s, {} },
        { u""_s, {} },
        { u"jpeg2"_s, {} },
        { u"j g"_s, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typ.toStdString());
        QStringList fehler;
        EXPECT_EQ(CTextdatei::BildPfad(info, 12, f.typ, fehler), f.pfad);
        // A refused type gives an empty path together with exactly one listed error, an accepted
        // one gives none; callers can rely on either sign.
        EXPECT_EQ(fehler.size(), f.pfad.isEmpty() ? 1 : 0);
    }
}

// ---- the dialog and the reader over real databases ----------------------------------------

class TextdateiTest : public KuvoTestFixture
{
protected:
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_feedback;
        s.document.databaseDocument = &m_dokument;
        s.document.pictureDocument = &m_bildDokument;
    }
    void TearDown() override
    {
        // The list owns the pictures handed to it with release(), so it is emptied here, before
        // the base fixture is taken down.
        m_liste.DeleteAll();
        KuvoTestFixture::TearDown();
    }

    /// Database `strName` in folder `strRelativ` with `n` pictures (JPEG files in its store,
    /// each of its own size and colour), registered; its key. With `bOeffnen` it is opened and
    /// every picture shown.
    QString datenbank(const QString& strRelativ, const QString& strName, int n, bool bOeffnen)
    {
        // The trailing slash is needed because the relative picture path is appended to this
        // string directly further down.
        const QString strOrdner = m_tmp.mkdir(strRelativ) + u'/';
        const QString strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        EXPECT_TRUE(CKuvo::CreateDatenbank(strDatei, 36, strName, true, QString(), true));
        {
            // The inner block closes this connection before the database is registered and, with
            // `bOeffnen`, opened a second time through m_kuvo.
            CKuvoSQLite db;
            EXPECT_TRUE(db.Open(strDatei, false, false));
            EXPECT_TRUE(db.BeginTransaction());
            for (int i = 1; i <= n; ++i) {
                CBild bild;
                // Only "Urlaub" names its pictures "Bild n"; other databases use their own name,
                // as in "Zweit 1". The sed patterns of the update test depend on this to hit one
                // database and not the other.
                bild.SetText((strName == u"Urlaub"_s ? u"Bild %1"_s : strName + u" %1"_s).arg(i),
                    CBild::TEXT_BESCHREIBUNG);
                bild.SetText(u"Zeile 1\r\nZeile %1"_s.arg(i), CBild::TEXT_BEMERKUNG);
                bild.SetText(u"Signatur %1"_s.arg(i), CBild::TEXT_SIGNATUR);
                bild.SetExtention(u"jpg");
                bild.SetBildSize(60 + i, 40 + i);
                // The remainders keep every part in range; the day is at most 28 and so exists in
                // every month. Picture 1 gets 02.02.2001 01:01, picture 6 gets 07.07.2006 06:06.
                bild.SetDatum(COleDateTime(2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0));
                bild.SetOption(u"F=", u"1");
                bild.m_nSort = i;
                bild.m_nBewertung = quint8(i % 5);
                // The row has to be added first, because the path of the picture file is derived
                // from the key it receives. In a new database the keys run from 1 to n, and the
                // reading loop below counts on that.
                const qint64 nKey = db.AddBild(bild);
                EXPECT_GT(nKey, 0);
                QImage pixel(60 + i, 40 + i, QImage::Format_RGB32);
                pixel.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
                const QString strPfad = strOrdner + CKuvo::GetRelativeBildPath(nKey, u"jpg"_s);
                QDir().mkpath(QFileInfo(strPfad).path());
                EXPECT_TRUE(pixel.save(strPfad, "JPEG", 90));
            }
            EXPECT_TRUE(db.CommitTransaction());
        }
        const QString strKey = registrieren(strRelativ, strName);
        m_bildDokument.folders[strKey] = m_tmp.file(strRelativ);
        if (bOeffnen) {
            // The pictures of the open database are read with an empty key, so the same folder is
            // entered under the empty key as well.
            m_bildDokument.folders[QString()] = m_tmp.file(strRelativ);
            // Open() takes no argument, so the database it should use is made the default
            // beforehand.
            CKuvoIni::SetDefaultDB(strKey);
            EXPECT_TRUE(m_kuvo.Open());
            m_liste.DeleteAll();
            for (int i = 1; i <= n; ++i) {
                std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), i);
                // ASSERT macros need a function returning void. This helper returns the key, so a
                // missing picture is only reported and the pointer is tested again before it goes
                // to the list.
                EXPECT_NE(pBild, nullptr);
                if (pBild)
                    m_liste.Add(pBild.release());
            }
        }
        return strKey;
    }

    /// The dialog over the shown list with target `strZiel`, run through "Export".
    std::unique_ptr<CDlgExportAlsTextdatei> exportieren(const QString& strZiel, bool bBilder, bool bMini)
    {
        auto pDlg = std::make_unique<CDlgExportAlsTextdatei>(&m_liste, &m_kuvo);
        pDlg->OnInitDialog();
        // The target has to be filled in before the click: without one the Export button is
        // disabled, and click() on a disabled button does nothing.
        pDlg->ZielEdit()->setText(strZiel);
        pDlg->BilderBox()->setChecked(bBilder);
        pDlg->MiniaturenBox()->setChecked(bMini);
        pDlg->BemerkungEdit()->setText(u"Test"_s);
        pDlg->show();
        // A successful export closes the dialog and a refused or cancelled one leaves it open, so
        // callers read the outcome from isVisible() on the returned dialog.
        pDlg->ExportButton()->click();
        return pDlg;
    }

    /// One column of every row as the sqlite3 shell reads `strDatei`, by key.
    static QStringList spalte(const QString& strDatei, const QString& strSpalte)
    {
        // The shell reads the file without the program's own database code, so a mistake made in
        // both reading and writing cannot hide. Rows are sorted by ID: index 5 is picture 6. Use
        // it only for columns without line breaks, since each output line counts as one row.
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { strDatei, u"SELECT ifnull(%1, '') FROM [TEXT] ORDER BY ID"_s.arg(strSpalte) });
        EXPECT_TRUE(p.waitForFinished(10000));
        QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        // The output ends in a newline, so split() adds one empty piece at the end. Only that one
        // is removed: rows "a" and NULL give "a", "" and "", and the empty second value survives.
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }

    RecordingFeedback m_feedback;
    FakeKuvoDokument m_dokument { m_kuvo };
    FakeBildDokument m_bildDokument;
    CBildArray m_liste;
};

TEST_F(TextdateiTest, ExportWithPicturesAndThumbnailsReadsBackEqual)
{
    if (QStandardPaths::findExecutable(u"cmp"_s).isEmpty())
        GTEST_SKIP() << "cmp is not installed";
    datenbank(u"db/urlaub"_s, u"Urlaub"_s, 50, true);
    const QString strZiel = m_tmp.file(u"export"_s);
    const auto pDlg = exportieren(strZiel, true, true);
    EXPECT_FALSE(pDlg->isVisible()) << m_feedback.meldungen.join(u'\n').toStdString();
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();
    const PrivateProfile& ini = *m_pIni;
    EXPECT_EQ(CIniFile::GetString(ini, SettingsKeys::ExportTextdatei::Zielverzeichnis), strZiel);
    EXPECT_EQ(CIniFile::GetInt(ini, SettingsKeys::ExportTextdatei::Thumbnails), 1);

    CTextImport leser(&m_kuvo, nullptr);
    // Lesen returns the number of sections read, not the number of picture files, which is asked
    // for separately below.
    ASSERT_EQ(leser.Lesen(strZiel + u"/Korvinax.txt"_s), 50);
    EXPECT_EQ(leser.GetAnzahlBilddateien(), 50);
    QStringList dateien;
    CBildDatenArray daten;
    for (int i = 0; i < 50; ++i)
        leser.MakeImportEintrag(i, dateien, daten);
    ASSERT_EQ(dateien.size(), 50);
    ASSERT_EQ(daten.GetSize(), 50);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const CBild& bild = *m_liste[i];
        const BILDDATEN_EINTRAG& e = *daten[i];
        EXPECT_EQ(e.Beschreibung, bild.GetText(CBild::TEXT_BESCHREIBUNG));
        EXPECT_EQ(e.Bemerkung, bild.GetText(CBild::TEXT_BEMERKUNG));
        EXPECT_EQ(e.Signatur, bild.GetText(CBild::TEXT_SIGNATUR));
        EXPECT_EQ(FormatDatum(e.Datum, 0), FormatDatum(bild.m_Datum, 0));
        EXPECT_EQ(e.Sort, bild.m_nSort);
        EXPECT_EQ(e.Bewertung, bild.m_nBewertung);
        // Export files are named after the position in the list and not after the database key: i
        // = 0 gives 00000001.jpg.
        const QString strNummer = QString::number(i + 1).rightJustified(8, u'0');
        EXPECT_EQ(dateien[i], strZiel + u"/Pic/"_s + strNummer + u".jpg"_s);
        // cmp exits with 0 only if both files are equal byte for byte, so a picture that was
        // decoded and saved again would fail here.
        EXPECT_EQ(QProcess::execute(u"cmp"_s, { bild.GetBildPath(), dateien[i] }), 0);
        QImageReader mini(strZiel + u"/MiniPic/"_s + strNummer + u".jpg"_s);
        EXPECT_EQ(mini.format(), "jpeg");
        EXPECT_TRUE(mini.size().isValid());
    }
    // The index -1 ends the import, and the reader then drops the sections it has read. It needs
    // another Lesen before it can be used again, as happens below.
    leser.MakeImportEintrag(-1, dateien, daten);
    EXPECT_TRUE(leser.Info().sektionen.isEmpty());

    // A section whose type leaves the picture folder is listed and skipped.
    QFile datei(strZiel + u"/Korvinax.txt"_s);
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    QByteArray text = datei.readAll().replace("Typ=jpg\r\n", "Typ=../../x\r\n");
    // readAll() left the position at the end. Cutting the file to 0 bytes also pulls the position
    // back, so the changed text starts at the beginning.
    datei.resize(0);
    datei.write(text);
    datei.close();
    ASSERT_EQ(leser.Lesen(strZiel + u"/Korvinax.txt"_s), 50);
    // The bad types are already reported by Lesen, one per section, while the sections themselves
    // still count. MakeImportEintrag then adds neither a file nor a data entry, which keeps the
    // two arrays in step.
    EXPECT_EQ(m_feedback.fehlerListe.size(), 50);
    EXPECT_EQ(m_feedback.fehlerListe.value(0),
        StringTable::format(Res::IDS_TEXTDATEI_TYP_UNGUELTIG, { 1, u"../../x"_s }));
    dateien.clear();
    daten.DeleteAll();
    for (int i = 0; i < 50; ++i)
        leser.MakeImportEintrag(i, dateien, daten);
    EXPECT_TRUE(dateien.isEmpty());
    EXPECT_EQ(daten.GetSize(), 0);
}

TEST_F(TextdateiTest, OldFilesAndProtectedTargets)
{
    const QString strDb = m_tmp.file(u"db/urlaub"_s);
    datenbank(u"db/urlaub"_s, u"Urlaub"_s, 3, true);
    const QByteArray dbVorher = TempTree::read(strDb + u"/Korvinax.db"_s);
    struct Fall
    {
        const char* name;
        QString ziel;
        int antwort;
        QStringList boxen; // beginning of each box, in order
        bool bGeschlossen;
    };
    // The folder mixes files of an earlier export with the user's own: Korvinax.txt and
    // Pic/00000001.jpg may be deleted, brief.odt and Pic/notiz.txt may not.
    const QString strEigen = m_tmp.mkdir(u"eigen"_s);
    m_tmp.write(u"eigen/brief.odt"_s, "Brief");
    m_tmp.write(u"eigen/Korvinax.txt"_s, "alt");
    m_tmp.write(u"eigen/Pic/00000001.jpg"_s, "alt");
    m_tmp.write(u"eigen/Pic/notiz.txt"_s, "Notiz");
    // `n` counts only the files that would be deleted. The folder and its Pic subfolder are asked
    // about separately, each with 1 here, although each holds two files.
    const auto frage = [](const QString& strOrdner, int n) {
        return u"6:"_s
            + StringTable::format(Res::IDS_DATEIEN_LOESCHEN, { QDir::toNativeSeparators(strOrdner), n });
    };
    const auto geschuetzt = [](const QString& strOrdner) {
        return u"1:"_s
            + StringTable::format(
                Res::IDS_TEXTDATEI_ZIEL_GESCHUETZT, { QDir::toNativeSeparators(strOrdner) });
    };
    // The order matters because the last two cases share one folder: the cancelled export must
    // find the old files, and "Ja" deletes them. The protected targets are answered with Ja too,
    // and are still refused after a single box without any question.
    const Fall faelle[] = {
        { "database folder", strDb, CRueckmeldung::IDYES, { geschuetzt(strDb) }, false },
        { "inside a database", strDb + u"/neu/tief"_s, CRueckmeldung::IDYES,
            { geschuetzt(strDb + u"/neu/tief"_s) }, false },
        { "home folder", QDir::homePath(), CRueckmeldung::IDYES, { geschuetzt(QDir::homePath()) }, false },
        { "cancel at the question", strEigen, CRueckmeldung::IDCANCEL, { frage(strEigen, 1) }, false },
        { "own folder, Ja", strEigen, CRueckmeldung::IDYES,
            { frage(strEigen, 1), frage(strEigen + u"/Pic"_s, 1) }, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.meldungen.clear();
        m_feedback.answer = f.antwort;
        // Read anew for each case, so that every refused or cancelled run is compared with the
        // state right before it.
        const QByteArray txtVorher = TempTree::read(strEigen + u"/Korvinax.txt"_s);
        const auto pDlg = exportieren(f.ziel, false, false);
        EXPECT_EQ(pDlg->isVisible(), !f.bGeschlossen);
        ASSERT_EQ(m_feedback.meldungen.size(), f.boxen.size())
            << m_feedback.meldungen.join(u'\n').toStdString();
        for (qsizetype i = 0; i < f.boxen.size(); ++i)
            EXPECT_EQ(m_feedback.meldungen[i], f.boxen[i]);
        if (!f.bGeschlossen) {
            EXPECT_EQ(TempTree::read(strEigen + u"/Korvinax.txt"_s), txtVorher);
        }
        // Nothing of a database is touched; the user's own files stay.
        EXPECT_EQ(TempTree::read(strDb + u"/Korvinax.db"_s), dbVorher);
        EXPECT_FALSE(QFileInfo::exists(strDb + u"/Korvinax.txt"_s));
        EXPECT_FALSE(QFileInfo::exists(strDb + u"/neu"_s));
        EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + u"/Korvinax.txt"_s) && f.ziel == QDir::homePath());
        EXPECT_EQ(TempTree::read(strEigen + u"/brief.odt"_s), "Brief");
        EXPECT_EQ(TempTree::read(strEigen + u"/Pic/notiz.txt"_s), "Notiz");
    }
    // After "Ja": the old picture copy is gone, the new file holds the three pictures.
    EXPECT_FALSE(QFileInfo::exists(strEigen + u"/Pic/00000001.jpg"_s));
    CTextImport leser(&m_kuvo, nullptr);
    EXPECT_EQ(leser.Lesen(strEigen + u"/Korvinax.txt"_s), 3);
    // The export ran without picture copies, so the count comes from what lies in Pic, whatever
    // its name, and not from the three sections.
    EXPECT_EQ(leser.GetAnzahlBilddateien(), 1); // notiz.txt
}

TEST_F(TextdateiTest, UpdateWritesTheEditedTextsAndKeepsTheRest)
{
    if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty()
        || QStandardPaths::findExecutable(u"sed"_s).isEmpty())
        GTEST_SKIP() << "sqlite3 or sed is not installed";
    // A second registered database whose pictures are shown beside those of the open one.
    const QString strZweitKey = datenbank(u"db/zweit"_s, u"Zweit"_s, 2, false);
    datenbank(u"db/urlaub"_s, u"Urlaub"_s, 6, true);
    // These two go behind the six of "Urlaub" and become sections 7 and 8. Their keys 1 and 2 also
    // exist in "Urlaub", so only DatenbankPkey tells the update which database a section belongs
    // to.
    for (qint64 nKey : { 1, 2 }) {
        std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(strZweitKey, nKey);
        ASSERT_NE(pBild, nullptr);
        m_liste.Add(pBild.release());
    }
    const QString strDatei = m_kuvo.GetVerzeichnis() + u"Korvinax.db"_s;
    const QString strZweit = m_tmp.file(u"db/zweit/Korvinax.db"_s);
    // Picture 4 links to a file outside the store.
    ASSERT_EQ(QProcess::execute(QStandardPaths::findExecutable(u"sqlite3"_s),
                  { strDatei, u"UPDATE [TEXT] SET Dateiname = '/fotos/vier.jpg' WHERE ID = 4"_s }),
        0);
    // Taken after the link was set, so it includes the path of picture 4. The text file carries
    // type and width as well, but the update must leave these columns as they are.
    const QStringList vorher[] = { spalte(strDatei, u"Extention"_s), spalte(strDatei, u"Bildbreite"_s),
        spalte(strDatei, u"Dateiname"_s), spalte(strDatei, u"Option1"_s) };

    const QString strZiel = m_tmp.file(u"export"_s);
    const auto pDlg = exportieren(strZiel, false, false);
    ASSERT_FALSE(pDlg->isVisible()) << m_feedback.meldungen.join(u'\n').toStdString();
    // The sed patterns that follow include \r because the lines end in CR LF; without it "$" would
    // not match, and the replacement has to put it back. The address 0,/.../ limits the last
    // replacement to the first match.
    const QString strTxt = strZiel + u"/Korvinax.txt"_s;
    // Three new descriptions, one of the second database; a date taken away.
    ASSERT_EQ(QProcess::execute(u"sed"_s,
                  { u"-i"_s, u"-e"_s, u"s/^Beschreibung=Bild 2\\r$/Beschreibung=Neu zwei\\r/"_s, u"-e"_s,
                      u"s/^Beschreibung=Bild 5\\r$/Beschreibung=Neu fuenf\\r/"_s, u"-e"_s,
                      u"0,/^Beschreibung=Bild 1\\r$/s//Beschreibung=Neu eins\\r/"_s, strTxt }),
        0);
    CTextImport leser(&m_kuvo, nullptr);
    ASSERT_EQ(leser.Lesen(strTxt), 8);
    EXPECT_EQ(leser.GetAnzahlBilddateien(), 0);
    leser.UpdateBilder();
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();
    EXPECT_EQ(spalte(strDatei, u"Beschreibung"_s),
        (QStringList {
            u"Neu eins"_s, u"Neu zwei"_s, u"Bild 3"_s, u"Bild 4"_s, u"Neu fuenf"_s, u"Bild 6"_s }));
    EXPECT_EQ(vorher[0], spalte(strDatei, u"Extention"_s));
    EXPECT_EQ(vorher[1], spalte(strDatei, u"Bildbreite"_s));
    EXPECT_EQ(vorher[2], spalte(strDatei, u"Dateiname"_s));
    EXPECT_EQ(vorher[3], spalte(strDatei, u"Option1"_s));
    EXPECT_EQ(spalte(strZweit, u"Beschreibung"_s), (QStringList { u"Zweit 1"_s, u"Zweit 2"_s }));
    // The pictures still load from their files.
    for (qint64 nKey : { 1, 2, 5 }) {
        std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), nKey);
        ASSERT_NE(pBild, nullptr);
        // The remark went through the file with its break written as backslash n, so an update
        // that does not turn it back would damage texts nobody edited.
        EXPECT_EQ(pBild->GetText(CBild::TEXT_BEMERKUNG), u"Zeile 1\r\nZeile %1"_s.arg(nKey));
        EXPECT_EQ(pBild->GetText(CBild::TEXT_SIGNATUR), u"Signatur %1"_s.arg(nKey));
        EXPECT_TRUE(pBild->MakeBitmap()) << nKey;
    }

    // The second database's picture, a picture gone, a section without database key, a date removed.
    QByteArray text = TempTree::read(strTxt);
    const qsizetype nZweit = text.indexOf("[00000007]");
    ASSERT_GT(nZweit, 0);
    // The search starts at section 7, and 20 is the length of "Beschreibung=Zweit 1": 13
    // characters for the key with "=" and 7 for the value.
    text.replace(text.indexOf("Beschreibung=Zweit 1", nZweit), 20, "Beschreibung=Zweit neu");
    // Only section 3 has this line, and no picture has the key 99, so the update finds no row for
    // it.
    text.replace("Pkey=3\r\n", "Pkey=99\r\n");
    text.replace("DatenbankPkey=" + m_kuvo.GetKey().toLatin1() + "\r\nDatenbank=Urlaub\r\nPkey=4\r\n",
        "Datenbank=Urlaub\r\nPkey=4\r\n");
    text.replace("Signatur=Signatur 6\r\n", "Signatur=Zeichen\r\n");
    text.replace("Sortierreihenfolge=6\r\n", "Sortierreihenfolge=60\r\n");
    const qsizetype nSechs = text.indexOf("[00000006]");
    const qsizetype nDatum = text.indexOf("Datum=", nSechs);
    // The +1 takes the newline along, so the whole line goes. A leftover empty value would test
    // something else than a missing key.
    text.remove(nDatum, text.indexOf('\n', nDatum) + 1 - nDatum);
    m_tmp.write(u"export/Korvinax.txt"_s, text);
    ASSERT_EQ(leser.Lesen(strTxt), 8);
    leser.UpdateBilder();
    ASSERT_EQ(m_feedback.meldungen.size(), 1);
    // Both problems arrive in one box after the run, and the other sections are still written.
    // Section 4, which has no database key, is listed ahead of section 3, whose picture was not
    // found.
    EXPECT_EQ(m_feedback.meldungen[0],
        u"Liste:\n\n"_s + StringTable::format(Res::IDS_UPDATE_SEKTION_UNMOEGLICH, { 4 }) + u'\n'
            + StringTable::format(Res::IDS_UPDATE_SEKTION_FEHLER, { 3 }));
    EXPECT_EQ(spalte(strZweit, u"Beschreibung"_s), (QStringList { u"Zweit neu"_s, u"Zweit 2"_s }));
    // A missing Datum line clears the stored date instead of keeping it. Picture 5 at index 4
    // still has its line and so its date.
    EXPECT_EQ(spalte(strDatei, u"Datum"_s).value(5), QString());
    EXPECT_FALSE(spalte(strDatei, u"Datum"_s).value(4).isEmpty());
    EXPECT_EQ(spalte(strDatei, u"Sort"_s).value(5), u"60"_s);
    std::unique_ptr<CBild> pSechs = m_kuvo.ReadBild(QString(), 6);
    ASSERT_NE(pSechs, nullptr);
    EXPECT_EQ(pSechs->GetText(CBild::TEXT_SIGNATUR), u"Zeichen"_s);
    // Picture 6 was created with the rating 6 % 5 = 1, and editing its other values must not
    // change that.
    EXPECT_EQ(pSechs->m_nBewertung, 6 % 5);
    EXPECT_TRUE(pSechs->m_Datum.isNull());
}

TEST_F(TextdateiTest, DialogScreenshot)
{
    datenbank(u"db/urlaub"_s, u"Urlaub"_s, 4, true);
    // The count of "markierten" pictures in the dialog goes by FLAG_SELECTED, not by FLAG_MARKED,
    // which is the flag written to the file. One selected picture is enough for that choice to be
    // preset.
    m_liste[1]->m_nFlags |= CBild::FLAG_SELECTED;
    CDlgExportAlsTextdatei dlg(&m_liste, &m_kuvo);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.AlleButton()->text(), u"Alle angezeigten Bilder (Anzahl = 4)"_s);
    EXPECT_EQ(dlg.MarkiertButton()->text(), u"Alle markierten Bilder (Anzahl = 1)"_s);
    EXPECT_TRUE(dlg.MarkiertButton()->isChecked());
    EXPECT_FALSE(dlg.ExportButton()->isEnabled());
    dlg.ZielEdit()->setText(m_tmp.file(u"export"_s));
    EXPECT_TRUE(dlg.ExportButton()->isEnabled());
    dlg.show();
    EXPECT_TRUE(SaveScreenshot(dlg, u"export-textdatei"_s));
}

} // namespace
