// The names a drag gives the copied files: the stored file name's last part, else folder and
// file of the store, never empty, "." or "..", at most 255 bytes with the extension kept, and
// numbered when they repeat.

#include "shell/doc/ZielNamen.h"

#include <gtest/gtest.h>

namespace {

// ZielName cuts at either separator, so both "\" and "/" end a folder. When the last part is
// unusable, the path supplies folder plus file without a separator: "/db/0012/0345.png" gives
// "0012" + "0345.png". A path without a folder gives the file alone, and "Bild" is the last resort
// when the path yields nothing usable either.
TEST(ZielNamenTest, NameOfAPicture)
{
    struct Fall
    {
        const char* dateiname;
        const char* pfad;
        const char* erwartet;
    };
    const Fall faelle[] = {
        { "Bild.jpg", "/db/0000/0001.jpg", "Bild.jpg" },
        { "C:\\Bilder\\Haus.JPG", "C:\\Bilder\\Haus.JPG", "Haus.JPG" },
        { "C:\\Bilder/gemischt\\Haus.jpg", "", "Haus.jpg" },
        { "/home/a/Haus1.jpg", "/home/a/Haus1.jpg", "Haus1.jpg" },
        { "", "/db/0000/0001.jpg", "00000001.jpg" },
        { "", "/db/0012/0345.png", "00120345.png" },
        { "C:\\Bilder\\", "/db/0000/0002.jpg", "00000002.jpg" },
        { "C:\\Bilder\\.", "/db/0000/0003.jpg", "00000003.jpg" },
        { "..", "/db/0000/0004.jpg", "00000004.jpg" },
        { "", "0005.jpg", "0005.jpg" },
        { "", "/0006.jpg", "0006.jpg" },
        { "", "", "Bild" },
        { "C:\\Bilder\\", "C:\\Bilder\\", "Bild" },
        { "..", "/a/..", "Bild" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.dateiname) + " | " + fall.pfad);
        EXPECT_EQ(CZielNamen::ZielName(QString::fromUtf8(fall.dateiname), QString::fromUtf8(fall.pfad)),
            QString::fromUtf8(fall.erwartet));
    }
}

TEST(ZielNamenTest, LongNamesAreCutToTheByteLimitKeepingTheExtension)
{
    struct Fall
    {
        QString name;
        QString zusatz;
        QString erwartet;
    };
    // 251 + 4 for ".jpg" is exactly 255 bytes, so this name passes uncut and one more letter is
    // too many.
    const QString a251 = QString(251, u'a');
    const QString ae = QString(200, QChar(0xe4)); // 400 bytes
    const QString clef = QString(QChar(0xd834)) + QChar(0xdd1e); // U+1D11E, 4 bytes
    // The addition is paid for by the stem: "_1" takes 2 bytes, leaving 255 - 4 - 2 = 249.
    // Characters are dropped whole: 251 bytes hold 125 two-byte "ä", and after the "x" 62 clefs
    // end at 249, since a 63rd would need 253.
    const Fall faelle[] = {
        { a251 + ".jpg", {}, a251 + ".jpg" },
        { a251 + "a.jpg", {}, a251 + ".jpg" },
        { a251 + "a.jpg", "_1", QString(249, u'a') + "_1.jpg" },
        { ae + ".jpg", {}, QString(125, QChar(0xe4)) + ".jpg" },
        { "x" + clef.repeated(70) + ".jpg", {}, "x" + clef.repeated(62) + ".jpg" },
        // An extension that leaves no room belongs to the name.
        { "a." + QString(300, u'e'), {}, "a." + QString(253, u'e') },
        { "." + QString(300, u'v'), {}, "." + QString(254, u'v') },
        { "kurz.jpg", "_3", "kurz_3.jpg" },
        { "ohne", "_1", "ohne_1" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name.left(20).toStdString());
        const QString ergebnis = CZielNamen::Kuerzen(fall.name, fall.zusatz);
        EXPECT_EQ(ergebnis, fall.erwartet);
        EXPECT_LE(ergebnis.toUtf8().size(), CZielNamen::NAME_MAX_BYTES);
        EXPECT_FALSE(ergebnis.isEmpty());
    }
    // ZielName applies the same limit itself, without a separate call of Kuerzen.
    EXPECT_EQ(CZielNamen::ZielName(QString(300, u'n') + ".tif", {}), QString(251, u'n') + ".tif");
}

TEST(ZielNamenTest, RepeatedNamesGetTheFirstFreeNumber)
{
    // One object remembers the names it has handed out, generated ones included, so the order of
    // this list matters. The second "Bild.jpg" takes "Bild_1.jpg"; the later input of that very
    // name therefore becomes "Bild_1_1.jpg". Comparison ignores case, but the result keeps the
    // spelling of its own input.
    const QStringList eingaben { "Bild.jpg", "Bild.jpg", "bild.JPG", "Bild_1.jpg", "BILD_2.jpg", "Bild.jpg",
        "anders", "ANDERS", QString(251, u'z') + ".jpg", QString(251, u'z') + ".jpg" };
    const QStringList erwartet { "Bild.jpg", "Bild_1.jpg", "bild_2.JPG", "Bild_1_1.jpg", "BILD_2_1.jpg",
        "Bild_3.jpg", "anders", "ANDERS_1", QString(251, u'z') + ".jpg", QString(249, u'z') + "_1.jpg" };
    CZielNamen namen;
    QStringList ergebnis;
    for (const QString& name : eingaben)
        ergebnis.append(namen.Eindeutig(name));
    EXPECT_EQ(ergebnis, erwartet);

    // Upper-casing beyond ASCII: "Ä" and "ä" are the same name.
    CZielNamen umlaute;
    EXPECT_EQ(umlaute.Eindeutig(QStringLiteral("Äpfel.jpg")), QStringLiteral("Äpfel.jpg"));
    EXPECT_EQ(umlaute.Eindeutig(QStringLiteral("äpfel.jpg")), QStringLiteral("äpfel_1.jpg"));
}

} // namespace
