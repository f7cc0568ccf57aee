// The picture-property editor on real widgets offscreen: fields filled from a JPEG tagged by
// exiv2, written into files read back by `exiv2 -pa`, the GPS rows, the date picker, the camera's
// user comment, the picture's own file refused as the target, the JPEG's scan data kept byte for
// byte, a GIF, and the import into the database with the date from the edited tag.

#include "imaging/DlgBildEigenschaft.h"

#include "imaging/DlgBildEigenschaftDetail.h"
#include "imaging/ImagingIds.h"
#include "imaging/PropertyListe.h"
#include "platform/exif/PropertyItems.h"
#include "platform/values/OleDateTime.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/dialogs/DlgKalender.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtCore/QtEndian>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Runs the property editor on small JPEGs tagged by the exiv2 program and checks the outcome in
// the written files and in the property items of the picture's loaded bitmap. Typically jpeg()
// makes and tags the file, editor() starts the dialog, which loads the bitmap and fills the
// fields, SetzeFeldText changes them, and schreibe() answers the file question and presses the
// write button. Edits go from the fields into the bitmap's items and from there into the file.
// Tagging must therefore be finished before the editor starts, and exiv2 must be installed where
// the process can find it.
class DlgBildEigenschaftTest : public BildbearbeitungFixture
{
protected:
    /// A 64 x 48 JPEG of the shown list, tagged by exiv2 with `befehle` ("set Exif.Image.Artist A").
    CBild* jpeg(const QString& name, const QStringList& befehle)
    {
        CBild* p = neuesBild(name, einfarbig(64, 48, QColor(30, 120, 200)), 90);
        if (!befehle.isEmpty()) {
            QStringList argumente;
            // Each command gets its own -M and stays one argument, because no shell splits it at
            // its blanks.
            for (const QString& b : befehle)
                argumente << u"-M"_s << b;
            argumente << m_tmp.filePath(name);
            // execute() blocks until exiv2 has ended, so the tags are in the file when the picture
            // is returned. A program that cannot be started gives a negative code and fails here
            // too.
            EXPECT_EQ(QProcess::execute(u"exiv2"_s, argumente), 0) << qPrintable(argumente.join(u' '));
        }
        return p;
    }
    /// The editor started on `pBild`, shown; null when it ended at once.
    std::unique_ptr<CDlgBildEigenschaft> editor(CBild* pBild)
    {
        auto dlg = std::make_unique<CDlgBildEigenschaft>();
        dlg->SetBild(pBild);
        // Called directly instead of exec(), which would block in its own event loop. False means
        // the dialog refused to start; it is destroyed on return, and callers must check for null
        // before using the result.
        if (!dlg->OnInitDialog())
            return nullptr;
        dlg->show();
        return dlg;
    }
    /// Writes through "Schreiben in Datei ..." to `name` in the folder; the path.
    QString schreibe(CDlgBildEigenschaft& dlg, const QString& name)
    {
        const QString ziel = m_tmp.filePath(name);
        // The path is captured by value because the dialog keeps the callback after this method
        // has returned.
        dlg.SetDateiFrage([ziel](const QString&) { return ziel; });
        dlg.findChild<QPushButton*>(u"ctl_1"_s)->click();
        return ziel;
    }
    static QString exiv2(const QString& pfad)
    {
        QProcess p;
        p.start(u"exiv2"_s, { u"-u"_s, u"-pa"_s, pfad }); // -u: tag 800 has no name in exiv2
        // Blocks for at most 20 seconds, so that the output is complete before it is read.
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    /// The line of `exiv2 -pa` for `schluessel`, empty when there is none.
    static QString zeile(const QString& ausgabe, const QString& schluessel)
    {
        // The blank after the key matters: without it a search for GPSLatitude would also match
        // the line of GPSLatitudeRef. simplified() then reduces the column padding to single
        // blanks, so tests can compare whole lines.
        for (const QString& z : ausgabe.split(u'\n'))
            if (z.startsWith(schluessel + u' '))
                return z.simplified();
        return {};
    }
    static QByteArray lies(const QString& pfad)
    {
        // A file that cannot be opened gives an empty array, which callers notice by a marker they
        // fail to find or by unequal bytes.
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static PropertyItem rationale(quint32 tag, std::array<quint32, 6> werte)
    {
        PropertyItem item { tag, PropertyItem::TypeRational, QByteArray(24, '\0') };
        for (size_t i = 0; i < 6; ++i)
            qToLittleEndian(werte.at(i), item.value.data() + 4 * i);
        return item;
    }
    static const PropertyItem* item(const CBild& bild, quint32 tag)
    {
        // Returns the first item with this tag. The bitmap must be loaded, and the pointer leads
        // into its list, so it is good only until that list changes or the bitmap is freed.
        for (const PropertyItem& i : bild.GetBitmap()->properties)
            if (i.id == tag)
                return &i;
        return nullptr;
    }
    static std::array<quint32, 6> alsRationale(const PropertyItem& item)
    {
        // Degrees, minutes and seconds are three pairs of numerator and denominator, each number
        // four bytes little-endian. 48/1 11/1 245/10 becomes { 48, 1, 11, 1, 245, 10 }. A value
        // shorter than 24 bytes leaves the remaining numbers at 0.
        std::array<quint32, 6> werte {};
        for (size_t i = 0; i < 6 && qsizetype(4 * i + 4) <= item.value.size(); ++i)
            werte.at(i) = qFromLittleEndian<quint32>(item.value.constData() + 4 * i);
        return werte;
    }
};

TEST_F(DlgBildEigenschaftTest, TheFieldsShowTheTextTagsTheGpsPositionAndRepeatedTagsLineByLine)
{
    CBild* pBild = jpeg(u"a.jpg"_s,
        { u"set Exif.Image.Artist Anna Muster"_s, u"set Exif.Image.Make Kamerawerk"_s,
            u"set Exif.Photo.DateTimeDigitized 2001:03:15 17:20:37"_s, u"set Exif.GPSInfo.GPSLatitudeRef S"_s,
            u"set Exif.GPSInfo.GPSLatitude 48/1 8/1 2350/100"_s, u"set Exif.GPSInfo.GPSLongitudeRef W"_s,
            u"set Exif.GPSInfo.GPSLongitude 11/1 36/1 59/1"_s, u"set Exif.GPSInfo.GPSVersionID 2 3 0 0"_s });
    // The expectations below show how the seconds are formatted: 2350/100 keeps two decimals as
    // 23.50, while 59/1 shows none. S and W make sure the letters come from the file and not from
    // a preset of N and E.
    auto dlg = editor(pBild);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->FeldText(Res::IDC_EIG_KUENSTLER), u"Anna Muster"_s);
    EXPECT_EQ(dlg->FeldText(Res::IDC_EIG_HERSTELLER), u"Kamerawerk"_s);
    EXPECT_EQ(dlg->FeldText(Res::IDC_EIG_DATUM_DIGITAL), u"2001:03:15 17:20:37"_s);
    EXPECT_EQ(dlg->FeldText(Res::IDC_EIG_GPS_BREITE), u"48 8 23.50"_s);
    EXPECT_EQ(dlg->FeldText(Res::IDC_EIG_GPS_LAENGE), u"11 36 59"_s);
    EXPECT_EQ(dlg->ComboBuchstabe(Res::IDC_EIG_GPS_BREITE_REF), u"S"_s);
    EXPECT_EQ(dlg->ComboBuchstabe(Res::IDC_EIG_GPS_LAENGE_REF), u"W"_s);
    EXPECT_EQ(dlg->GpsVersion(), (std::array<quint8, 4> { 2, 3, 0, 0 }));
    EXPECT_TRUE(dlg->findChild<QPushButton*>(u"ctl_1"_s)->isEnabled());
    SaveScreenshot(*dlg, u"bildeigenschaft"_s);

    // Two description items (as a file may hold them) read one per line.
    auto* pBitmap = const_cast<GdiBitmap*>(pBild->GetBitmap());
    // The explicit lengths 6 and 7 include the closing NUL that belongs to an ASCII value in EXIF.
    pBitmap->properties.append(PropertyItem { 270, PropertyItem::TypeAscii, QByteArray("Erste\0", 6) });
    pBitmap->properties.append(PropertyItem { 270, PropertyItem::TypeAscii, QByteArray("Zweite\0", 7) });
    // The fields were filled when the dialog started, so items appended later show only after
    // loading again.
    ASSERT_TRUE(dlg->LoadProperties());
    EXPECT_EQ(dlg->FeldText(Res::IDC_EIG_BESCHREIBUNG), u"Erste\nZweite"_s)
        << "a plain-text field keeps CR LF as a line";
}

TEST_F(DlgBildEigenschaftTest, ACameraUserCommentIsShownDecodedAndKeptOrWrittenBackWithItsPrefix)
{
    struct Fall
    {
        const char* name;
        QByteArray wert; ///< the UNDEFINED value in the bitmap
        QString gezeigt;
    };
    // Eight bytes of character code, then five UTF-16 units. There is no byte-order mark, so
    // KommentarText has to tell the order from the text itself: H is 48 00 here and 00 48 in the
    // next value.
    const QByteArray unicodeLe = QByteArray("UNICODE\0", 8) + QByteArray("H\0a\0l\0l\0o\0", 10);
    const QByteArray unicodeBe = QByteArray("UNICODE\0", 8) + QByteArray("\0H\0a\0l\0l\0o", 10);
    const Fall faelle[] = {
        { "ASCII with trailing blanks", QByteArray("ASCII\0\0\0Hallo Welt   ", 21), u"Hallo Welt"_s },
        { "UTF-16 little-endian", unicodeLe, u"Hallo"_s },
        { "UTF-16 big-endian", unicodeBe, u"Hallo"_s },
        { "undefined code, NUL padded", QByteArray(8, '\0') + QByteArray("Nacht\0\0", 7), u"Nacht"_s },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(CDlgBildEigenschaft::KommentarText(f.wert), f.gezeigt);
        // Written back as UNDEFINED with the same prefix and byte order.
        const bool bUnicode = f.wert.startsWith("UNICODE");
        // Both UTF-16 values share the same eight-byte prefix, so the byte order has to be passed
        // separately.
        const bool bGross = f.wert == unicodeBe;
        // The padding does not come back. "Hallo Welt" gives 8 + 10 = 18 of the original 21 bytes,
        // "Nacht" 8 + 5 = 13 of 15, and "Hallo" in UTF-16 8 + 2 * 5 = 18.
        EXPECT_EQ(CDlgBildEigenschaft::KommentarWert(f.gezeigt, f.wert.left(8), bGross),
            f.wert.left(8 + (bUnicode ? 2 : 1) * f.gezeigt.size()));
    }

    // A camera's comment in a file: shown, kept through a write of another field, and an edit is
    // written as UNDEFINED with its prefix.
    CBild* pBild = jpeg(u"kamera.jpg"_s,
        { u"set Exif.Photo.UserComment charset=Ascii Sonnenaufgang am See"_s,
            u"set Exif.Image.Artist Anna"_s });
    auto dlg = editor(pBild);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->FeldText(Res::IDC_EIG_KOMMENTAR), u"Sonnenaufgang am See"_s);
    // A text with umlauts goes out as UTF-8, the way the lists read it.
    dlg->SetzeFeldText(Res::IDC_EIG_KUENSTLER, u"Jürgen"_s);
    const QString unberuehrt = exiv2(schreibe(*dlg, u"unberuehrt.jpg"_s));
    // The count 28 is the 8 bytes of prefix plus 20 characters, without a closing NUL.
    EXPECT_EQ(zeile(unberuehrt, u"Exif.Photo.UserComment"_s),
        u"Exif.Photo.UserComment Undefined 28 charset=Ascii Sonnenaufgang am See"_s)
        << qPrintable(unberuehrt);
    // Six letters, but the umlaut takes two bytes in UTF-8 and the closing NUL one more, which
    // makes 8.
    EXPECT_EQ(zeile(unberuehrt, u"Exif.Image.Artist"_s), u"Exif.Image.Artist Ascii 8 Jürgen"_s);

    dlg->SetzeFeldText(Res::IDC_EIG_KOMMENTAR, u"Abendrot"_s);
    // The same dialog writes a second time, so a write must leave it ready for further edits.
    const QString geaendert = exiv2(schreibe(*dlg, u"geaendert.jpg"_s));
    // 8 bytes of prefix plus 8 characters give 16: the length follows the new text and nothing of
    // the longer old one remains.
    EXPECT_EQ(zeile(geaendert, u"Exif.Photo.UserComment"_s),
        u"Exif.Photo.UserComment Undefined 16 charset=Ascii Abendrot"_s)
        << qPrintable(geaendert);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBildEigenschaftTest, WritingRemovesClearedTagsAndWritesTheGpsRowsTogether)
{
    struct Fall
    {
        const char* name;
        QString kuenstler;
        QString breite;
        QString laenge;
        QStringList da; ///< keys in the written file
        QStringList weg; ///< keys not in it
        QString breiteWert; ///< the latitude line's value, when written
    };
    // The two GPS rows count as one unit: the five tags vanish only when both rows are empty, and
    // one filled row brings back all five. The decimal comma in 24,5 becomes the exact fraction
    // 245/10, without rounding.
    const Fall faelle[] = {
        { "artist cleared, GPS both emptied: tags 0-4 go", u""_s, u""_s, u""_s, { u"Exif.Image.Make"_s },
            { u"Exif.Image.Artist"_s, u"Exif.GPSInfo.GPSVersionID"_s, u"Exif.GPSInfo.GPSLatitudeRef"_s,
                u"Exif.GPSInfo.GPSLatitude"_s, u"Exif.GPSInfo.GPSLongitudeRef"_s,
                u"Exif.GPSInfo.GPSLongitude"_s },
            {} },
        { "latitude with a decimal comma, longitude empty: all five, the empty one 0 0 0", u"Anna"_s,
            u"48 11 24,5"_s, u""_s,
            { u"Exif.Image.Artist"_s, u"Exif.GPSInfo.GPSVersionID"_s, u"Exif.GPSInfo.GPSLatitudeRef"_s,
                u"Exif.GPSInfo.GPSLatitude"_s, u"Exif.GPSInfo.GPSLongitudeRef"_s,
                u"Exif.GPSInfo.GPSLongitude"_s },
            {}, u"48/1 11/1 245/10"_s },
        { "a fourth word is ignored", u"Anna"_s, u"48 11 24 Nord"_s, u"11 36 59"_s,
            { u"Exif.GPSInfo.GPSLatitude"_s }, {}, u"48/1 11/1 24/1"_s },
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case has its own source and target, q0 and z0, then q1 and z1, so no tag of an
        // earlier case can be found by a later one. The counter moves on only when the target is
        // named below.
        CBild* pBild = jpeg(u"q%1.jpg"_s.arg(n),
            { u"set Exif.Image.Artist Alt"_s, u"set Exif.Image.Make Kamerawerk"_s,
                u"set Exif.GPSInfo.GPSLatitudeRef N"_s, u"set Exif.GPSInfo.GPSLatitude 1/1 2/1 3/1"_s,
                u"set Exif.GPSInfo.GPSLongitudeRef E"_s, u"set Exif.GPSInfo.GPSLongitude 4/1 5/1 6/1"_s,
                u"set Exif.GPSInfo.GPSVersionID 2 2 0 0"_s });
        auto dlg = editor(pBild);
        ASSERT_NE(dlg, nullptr);
        dlg->SetzeFeldText(Res::IDC_EIG_KUENSTLER, f.kuenstler);
        dlg->SetzeFeldText(Res::IDC_EIG_GPS_BREITE, f.breite);
        dlg->SetzeFeldText(Res::IDC_EIG_GPS_LAENGE, f.laenge);
        const QString ausgabe = exiv2(schreibe(*dlg, u"z%1.jpg"_s.arg(n++)));
        for (const QString& k : f.da)
            EXPECT_FALSE(zeile(ausgabe, k).isEmpty()) << qPrintable(k) << "\n" << qPrintable(ausgabe);
        for (const QString& k : f.weg)
            EXPECT_TRUE(zeile(ausgabe, k).isEmpty()) << qPrintable(k) << "\n" << qPrintable(ausgabe);
        if (!f.breiteWert.isEmpty()) {
            // Looked up in the bitmap, where the write leaves the new item, because the exact
            // numerators and denominators can be compared there.
            const PropertyItem* pBreite = item(*pBild, PropertyItems::Tag::GpsLatitude);
            ASSERT_NE(pBreite, nullptr);
            const auto w = alsRationale(*pBreite);
            EXPECT_EQ(u"%1/%2 %3/%4 %5/%6"_s.arg(w[0]).arg(w[1]).arg(w[2]).arg(w[3]).arg(w[4]).arg(w[5]),
                f.breiteWert);
        }
        // The empty row beside a filled one is stored as 0/1 0/1 0/1; denominators of 1 keep the
        // value a valid fraction.
        if (f.laenge.isEmpty() && !f.breite.isEmpty()) {
            const PropertyItem* pLaenge = item(*pBild, PropertyItems::Tag::GpsLongitude);
            ASSERT_NE(pLaenge, nullptr);
            EXPECT_EQ(alsRationale(*pLaenge), (std::array<quint32, 6> { 0, 1, 0, 1, 0, 1 }));
        }
        EXPECT_TRUE(m_feedback.shown.isEmpty());
    }
}

TEST_F(DlgBildEigenschaftTest, AGpsTextThatIsNoPositionShows239AndWritesNothing)
{
    // One reason for refusal each: a negative degree, minutes that reach 60, a latitude above 90,
    // a word that is no number, and 4294967296, which is 2^32 and so one more than a 32-bit
    // numerator can hold.
    const QString faelle[] = { u"-48 11 24"_s, u"48 60 0"_s, u"91 0 0"_s, u"48 x 3"_s, u"4294967296 0 0"_s };
    CBild* pBild = jpeg(u"gps.jpg"_s, { u"set Exif.GPSInfo.GPSLatitude 1/1 2/1 3/1"_s });
    auto dlg = editor(pBild);
    ASSERT_NE(dlg, nullptr);
    for (const QString& text : faelle) {
        SCOPED_TRACE(qPrintable(text));
        // One dialog serves all the texts, so the messages are emptied each time to count exactly
        // one per attempt.
        m_feedback.shown.clear();
        dlg->SetzeFeldText(Res::IDC_EIG_GPS_BREITE, text);
        const QString ziel = m_tmp.filePath(u"nie.jpg"_s);
        // A usable target is offered all the same, so a missing file shows that the text stopped
        // the write.
        dlg->SetDateiFrage([ziel](const QString&) { return ziel; });
        dlg->OnSchreibenInDatei();
        EXPECT_FALSE(QFile::exists(ziel));
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].second, u"Neue Eigenschaft kann nicht gesetzt werden."_s);
        // The old latitude 1/1 2/1 3/1 must still be in the bitmap: a refused text may not leave a
        // half-changed position behind.
        const PropertyItem* pBreite = item(*pBild, PropertyItems::Tag::GpsLatitude);
        ASSERT_NE(pBreite, nullptr);
        EXPECT_EQ(alsRationale(*pBreite), (std::array<quint32, 6> { 1, 1, 2, 1, 3, 1 }));
    }
}

TEST_F(DlgBildEigenschaftTest, TheSameTypeKeepsTheScanDataAndThePicturesOwnFileIsRefused)
{
    CBild* pBild = jpeg(u"quelle.jpg"_s, { u"set Exif.Image.Artist Anna"_s });
    const QString quelle = m_tmp.filePath(u"quelle.jpg"_s);
    // Read before the editor starts; these bytes are the reference for the scan data and for the
    // proof that the source stays untouched.
    const QByteArray quellBytes = lies(quelle);
    auto dlg = editor(pBild);
    ASSERT_NE(dlg, nullptr);
    dlg->SetzeFeldText(Res::IDC_EIG_TITEL, u"Am See"_s);
    const QByteArray zielBytes = lies(schreibe(*dlg, u"ziel.jpg"_s));
    // From the start of scan (FF DA) to the end the bytes are the source's.
    const qsizetype sosQuelle = quellBytes.indexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype sosZiel = zielBytes.indexOf(QByteArray("\xFF\xDA", 2));
    // The marker is searched in each file separately, because the new title shifts it in the
    // target. indexOf gives -1 when it is missing, and the comparison below would then not start
    // at the scan.
    ASSERT_GT(sosQuelle, 0);
    ASSERT_GT(sosZiel, 0);
    EXPECT_EQ(zielBytes.mid(sosZiel), quellBytes.mid(sosQuelle));
    const QString zielAusgabe = exiv2(m_tmp.filePath(u"ziel.jpg"_s));
    EXPECT_TRUE(zielAusgabe.contains(u"Am See"_s)) << qPrintable(zielAusgabe);
    // The artist was not edited and must survive the write: four letters and the closing NUL make
    // 5.
    EXPECT_EQ(zeile(zielAusgabe, u"Exif.Image.Artist"_s), u"Exif.Image.Artist Ascii 5 Anna"_s);

    // Another type is encoded anew and carries the items.
    const QString png = schreibe(*dlg, u"ziel.png"_s);
    EXPECT_EQ(QImage(png).size(), QSize(64, 48));

    // The picture's own file, by its path or through a link to it: refused, the dialog stays.
    ASSERT_TRUE(QFile::link(quelle, m_tmp.filePath(u"verweis.jpg"_s)));
    // Three spellings of one file. Comparing the path strings alone would stop only the first,
    // since the second has an extra ./ and the third has another name altogether.
    for (const QString& ziel :
        { quelle, m_tmp.filePath(u"./quelle.jpg"_s), m_tmp.filePath(u"verweis.jpg"_s) }) {
        SCOPED_TRACE(qPrintable(ziel));
        m_feedback.shown.clear();
        dlg->SetDateiFrage([ziel](const QString&) { return ziel; });
        dlg->OnSchreibenInDatei();
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].second, u"Die aktuelle Bilddatei kann nicht überschrieben werden !!"_s);
        // The refusal must come before the file is opened for writing, or the source would already
        // be truncated.
        EXPECT_EQ(lies(quelle), quellBytes);
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(DlgBildEigenschaftTest, PickDateStartsTheCalendarOnTheFieldsDateAndKeepsItsTime)
{
    struct Fall
    {
        const char* name;
        QString vorher;
        QString kalenderStart; ///< m_strDatum handed to the calendar
        QString gewaehlt; ///< the calendar's answer; empty: cancelled
        QString nachher;
    };
    // The field holds year:month:day with an optional time, the calendar day.month.year, so
    // PickDate converts in both directions. 2001:03:15 17:20:37 starts the calendar at 15.03.2001;
    // the answer 01.04.2002 comes back as 2002:04:01 with 17:20:37 kept. Without a time in the
    // field, midnight is added.
    const Fall faelle[] = {
        { "date and time", u"2001:03:15 17:20:37"_s, u"15.03.2001"_s, u"01.04.2002"_s,
            u"2002:04:01 17:20:37"_s },
        { "a date alone: midnight", u"2001:03:15"_s, u"15.03.2001"_s, u"02.05.2003"_s,
            u"2003:05:02 00:00:00"_s },
        { "empty", u""_s, u""_s, u"24.12.2010"_s, u"2010:12:24 00:00:00"_s },
        { "cancelled", u"2001:03:15 17:20:37"_s, u"15.03.2001"_s, u""_s, u"2001:03:15 17:20:37"_s },
    };
    CBild* pBild = jpeg(u"datum.jpg"_s, {});
    auto dlg = editor(pBild);
    ASSERT_NE(dlg, nullptr);
    for (const Fall& f : faelle) {
        // All three date fields must behave alike, so each case runs on each of them.
        for (const int nFeld :
            { Res::IDC_EIG_DATUM_DIGITAL, Res::IDC_EIG_DATUM_ORIGINAL, Res::IDC_EIG_HERSTELLUNGSDATUM }) {
            SCOPED_TRACE(f.name);
            SCOPED_TRACE(nFeld);
            dlg->SetzeFeldText(nFeld, f.vorher);
            QString start;
            // Replaces the modal run of the calendar. It is set anew on every pass because it
            // refers to the local variable above, which ends with the pass.
            dlg->SetKalenderLauf([&](CDlgKalender& k) {
                start = k.m_strDatum;
                if (f.gewaehlt.isEmpty())
                    return int(QDialog::Rejected);
                k.m_strDatum = f.gewaehlt;
                return int(QDialog::Accepted);
            });
            // The callback runs inside this call, so the start date is already recorded when it
            // returns.
            dlg->PickDate(nFeld);
            EXPECT_EQ(start, f.kalenderStart);
            EXPECT_EQ(dlg->FeldText(nFeld), f.nachher);
        }
    }
}

TEST_F(DlgBildEigenschaftTest, ImportStoresTheEditsInANewPictureDatedByTheDigitisedTag)
{
    m_dok.keepsCopies = true;
    m_dok.nextKey = 7;
    CBild* pBild = jpeg(u"import.jpg"_s, { u"set Exif.Image.Artist Anna"_s });
    // Kept for later: the import takes its date from the edited field, and that must not reach the
    // source picture.
    const COleDateTime alt = pBild->m_Datum;
    auto dlg = editor(pBild);
    ASSERT_NE(dlg, nullptr);
    dlg->SetzeFeldText(Res::IDC_EIG_KUENSTLER, u"Bert"_s);
    dlg->SetzeFeldText(Res::IDC_EIG_DATUM_DIGITAL, u"2020:05:01 12:00:00"_s);
    dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT))->click();
    // Stops the test here if nothing was imported, since the next line takes the first entry.
    ASSERT_EQ(m_dok.appended.size(), 1u);
    const CBild& neu = *m_dok.appended[0];
    EXPECT_EQ(neu.m_Datum.GetYear(), 2020);
    EXPECT_EQ(neu.m_Datum.GetMonth(), 5);
    EXPECT_EQ(neu.m_Datum.GetDay(), 1);
    EXPECT_EQ(pBild->m_Datum, alt) << "the source keeps its date";
    // The key 7 set at the start decides the path under which the imported file is found.
    const QString ausgabe = exiv2(m_dok.MakeBildPath(7, u"jpg"_s));
    EXPECT_EQ(zeile(ausgabe, u"Exif.Image.Artist"_s), u"Exif.Image.Artist Ascii 5 Bert"_s)
        << qPrintable(ausgabe);
    // The source's bitmap came back from its file: the edit lives only in the new picture.
    ASSERT_NE(pBild->GetBitmap(), nullptr);
    const PropertyItem* pKuenstler = item(*pBild, 315);
    ASSERT_NE(pKuenstler, nullptr);
    // The original artist is back, four letters and the NUL, although the field was changed to
    // Bert before the import.
    EXPECT_EQ(pKuenstler->value, QByteArray("Anna\0", 5));
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << qPrintable(m_feedback.shown.value(0).second);
    dlg->reject();
    EXPECT_EQ(pBild->GetBitmap(), nullptr) << "the dialog loaded it, the dialog frees it";
}

TEST_F(DlgBildEigenschaftTest, ImportIsOfferedOnlyWhileTheDatabaseTakesNewPictures)
{
    m_dok.keepsCopies = true;
    m_dok.nextKey = 5;
    CBild* pBild = jpeg(u"nurlesen.jpg"_s, {});
    // The read-only pass comes first: it must leave no picture and no file, so the second pass can
    // expect exactly one. In the other order the import would still be there when none is
    // expected.
    for (const bool bSchreibbar : { false, true }) {
        SCOPED_TRACE(bSchreibbar);
        // Set before the editor is started, because the button is checked straight after the
        // start.
        m_dok.writable = bSchreibbar;
        auto dlg = editor(pBild);
        ASSERT_NE(dlg, nullptr);
        auto* pImport = dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT));
        ASSERT_NE(pImport, nullptr);
        EXPECT_EQ(pImport->isEnabled(), bSchreibbar);
        if (!bSchreibbar)
            SaveScreenshot(*dlg, u"bildeigenschaft_nurlesen"_s);
        pImport->click(); // a disabled button ignores the click
        EXPECT_EQ(m_dok.appended.size(), bSchreibbar ? 1u : 0u);
        EXPECT_EQ(QFile::exists(m_dok.MakeBildPath(5, u"jpg"_s)), bSchreibbar);
        EXPECT_TRUE(m_feedback.shown.isEmpty()) << qPrintable(m_feedback.shown.value(0).second);
        dlg->reject();
    }
}

TEST_F(DlgBildEigenschaftTest, AGifCannotBeWrittenToAFileButImports)
{
    m_dok.keepsCopies = true;
    m_dok.nextKey = 3;
    // A one-pixel GIF made by hand (Qt writes none).
    const QString gif = m_tmp.filePath(u"bild.gif"_s);
    {
        // The inner block closes the file, so its bytes are on disk before QImage reads it. The
        // length is passed explicitly because the data contains NUL bytes, at which a plain C
        // string would end.
        QFile f(gif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                           ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
            35));
    }
    // Makes sure the handmade bytes decode as a picture; otherwise the editor could refuse them
    // for a reason this test is not about.
    ASSERT_FALSE(QImage(gif).isNull());
    CBild* pBild = bildMitDatei(gif, QSize(1, 1));
    auto dlg = editor(pBild);
    ASSERT_NE(dlg, nullptr);
    // The button for writing to a file is disabled, while the import below still works from the
    // same dialog.
    EXPECT_FALSE(dlg->findChild<QPushButton*>(u"ctl_1"_s)->isEnabled());
    dlg->SetzeFeldText(Res::IDC_EIG_KUENSTLER, u"Anna"_s);
    dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT))->click();
    ASSERT_EQ(m_dok.appended.size(), 1u);
    // The imported picture lies under a jpg path and carries the edited artist, although its
    // source is a GIF.
    EXPECT_TRUE(exiv2(m_dok.MakeBildPath(3, u"jpg"_s)).contains(u"Anna"_s));
}

TEST_F(DlgBildEigenschaftTest, WithoutAPictureOrItsFileTheEditorEndsAtOnce)
{
    // Uses exec() itself and not editor(): it must return without waiting for a user, or the test
    // would hang here.
    CDlgBildEigenschaft ohne;
    EXPECT_EQ(ohne.exec(), QDialog::Rejected);
    CBild* pWeg = bildMitDatei(m_tmp.filePath(u"fehlt.jpg"_s), QSize(10, 10));
    CDlgBildEigenschaft weg;
    weg.SetBild(pWeg);
    EXPECT_EQ(weg.exec(), QDialog::Rejected);
}

} // namespace

namespace {

TEST_F(DlgBildEigenschaftTest, DetailListsTheSamePictureAndLeavesTheEditorsBitmapLoaded)
{
    CBild* pBild = jpeg(u"detail.jpg"_s, { u"set Exif.Image.Artist Anna"_s });
    auto dlg = editor(pBild);
    ASSERT_NE(dlg, nullptr);
    // The GPS rows written into the bitmap: the list shows what the editor holds.
    dlg->SetzeFeldText(Res::IDC_EIG_GPS_BREITE, u"48 11 24"_s);
    // Moves the field texts into the bitmap's items without writing a file, so the new latitude
    // exists only in memory when the list opens.
    ASSERT_TRUE(dlg->WriteProperties());
    QString titel;
    QStringList namen;
    // Must be queued before the click, which does not return while the modal window is open. The
    // timer fires inside that window's own event loop, where it is the active modal widget.
    QTimer::singleShot(0, dlg.get(), [&] {
        auto* pDetail = qobject_cast<CDlgBildEigenschaftDetail*>(QApplication::activeModalWidget());
        ASSERT_NE(pDetail, nullptr);
        // Title and names are copied out, because the window's list is not available to the test
        // once the click has returned.
        titel = pDetail->windowTitle();
        for (int i = 0; i < pDetail->Liste()->GetItemCount(); ++i)
            namen.append(pDetail->Liste()->GetItemText(i, PropertyListe::SPALTE_NAME));
        // Ends the modal loop; without it the click below would never return.
        pDetail->accept();
    });
    dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_EIG_DETAIL))->click();
    EXPECT_EQ(titel, pBild->GetBildPath());
    EXPECT_TRUE(namen.contains(u"Artist"_s)) << qPrintable(namen.join(u' '));
    EXPECT_TRUE(namen.contains(u"GpsLatitude"_s)) << qPrintable(namen.join(u' '));
    ASSERT_NE(pBild->GetBitmap(), nullptr) << "the list freed the bitmap the editor works on";
    // The unsaved latitude is still there, so the bitmap was neither freed nor loaded again from
    // the file, which has no such tag.
    EXPECT_NE(item(*pBild, PropertyItems::Tag::GpsLatitude), nullptr);
}

} // namespace
