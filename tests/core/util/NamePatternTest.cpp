// The file-name patterns that pair a picture file with its audio file: the placeholders, the
// number carried from one name into the other pattern, and the examples the settings page shows.

#include "core/util/NamePattern.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(NamePatternTest, MusterFunktionen)
{
    const struct
    {
        QString muster;
        int nErstes;
        int nAnzahl;
    } platzhalter[] = {
        { u"IMG_????.JPG"_s, 4, 4 },
        { u"A?B?.WAV"_s, 1, 2 },
        { u"OHNE.WAV"_s, -1, 0 },
        { QString(), -1, 0 },
    };
    for (const auto& f : platzhalter) {
        int nErstes = 99;
        int nAnzahl = 99;
        NamePattern::FindMusterPlatzhalter(f.muster, nErstes, nAnzahl);
        EXPECT_EQ(nErstes, f.nErstes) << qPrintable(f.muster);
        EXPECT_EQ(nAnzahl, f.nAnzahl) << qPrintable(f.muster);
    }

    const QString lang = u"1"_s + QString(149, u'7');
    const QString nullen = QString(147, u'0') + u"123"_s;
    const struct
    {
        QString quelle;
        int nQErstes;
        int nQAnzahl;
        QString ziel;
        int nZErstes;
        int nZAnzahl;
        QString erwartet;
    } faelle[] = {
        { u"IMG_0042.JPG"_s, 4, 4, u"SND_????.WAV"_s, 4, 4, u"SND_0042.WAV"_s },
        // The target is shorter than its placeholders' end; so is the source.
        { u"IMG_0042.JPG"_s, 4, 4, u"SND_??"_s, 4, 4, QString() },
        { u"IMG_00"_s, 4, 4, u"SND_????.WAV"_s, 4, 4, QString() },
        // Runs of any length, leading zeros kept as places.
        { u"A"_s + lang, 1, 150, u"B"_s + QString(150, u'?') + u".WAV"_s, 1, 150, u"B"_s + lang + u".WAV"_s },
        { u"A"_s + nullen, 1, 150, u"B"_s + QString(150, u'?'), 1, 150, u"B"_s + nullen },
        // Beyond the int range: still the digits.
        { u"IMG_12345678901.JPG"_s, 4, 11, u"S???????????"_s, 1, 11, u"S12345678901"_s },
        // More digits than places keep the leading ones; fewer get zeros.
        { u"IMG_12345.JPG"_s, 4, 5, u"S??.WAV"_s, 1, 2, u"S12.WAV"_s },
        { u"IMG_0042.JPG"_s, 4, 4, u"S??.WAV"_s, 1, 2, u"S42.WAV"_s },
        { u"IMG_7.JPG"_s, 4, 1, u"S???.WAV"_s, 1, 3, u"S007.WAV"_s },
        // No digits read as 0.
        { u"IMG_ABCD.JPG"_s, 4, 4, u"SND_????.WAV"_s, 4, 4, u"SND_0000.WAV"_s },
        { u"IMG_12AB.JPG"_s, 4, 4, u"SND_????.WAV"_s, 4, 4, u"SND_0012.WAV"_s },
        // "?" that are not one run are not overwritten.
        { u"IMG_0042.JPG"_s, 4, 2, u"A?B?.WAV"_s, 1, 2, QString() },
        // Refusals.
        { u"IMG_0042.JPG"_s, -1, 4, u"SND_????.WAV"_s, 4, 4, QString() },
        { u"IMG_0042.JPG"_s, 4, 0, u"SND_????.WAV"_s, 4, 4, QString() },
        { u"IMG_0042.JPG"_s, 4, 4, u"SND_????.WAV"_s, -1, 4, QString() },
        { u"IMG_0042.JPG"_s, 4, 4, u"SND_????.WAV"_s, 4, 0, QString() },
    };
    for (const auto& f : faelle)
        EXPECT_EQ(
            NamePattern::SetzeMusterNummer(f.quelle, f.nQErstes, f.nQAnzahl, f.ziel, f.nZErstes, f.nZAnzahl),
            f.erwartet)
            << qPrintable(f.quelle.left(20)) << ' ' << qPrintable(f.ziel.left(20));

    EXPECT_EQ(NamePattern::example(u"IMG_????.JPG"_s, 3), u"IMG_0003.JPG"_s);
    EXPECT_EQ(NamePattern::example(u"A?B?.WAV"_s, 1), u"A?B?.WAV"_s);
    EXPECT_EQ(NamePattern::example(u"OHNE.WAV"_s, 1), u"OHNE.WAV"_s);
}

TEST(NamePatternTest, SignsBlanksAndWideNumbersComeOutAsPrintfWritesThem)
{
    const struct
    {
        QString quelle;
        QString erwartet;
    } faelle[] = {
        // The run is read as atoi reads it: leading blanks, a sign, then digits.
        { u"IMG_-042.JPG"_s, u"SND_-042.WAV"_s },
        { u"IMG_ +7X.JPG"_s, u"SND_0007.WAV"_s },
        { u"IMG_-000.JPG"_s, u"SND_0000.WAV"_s },
        { u"IMG_-12A.JPG"_s, u"SND_-012.WAV"_s },
        { u"IMG_   9.JPG"_s, u"SND_0009.WAV"_s },
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NamePattern::SetzeMusterNummer(f.quelle, 4, 4, u"SND_????.WAV"_s, 4, 4), f.erwartet)
            << qPrintable(f.quelle);

    // An example number wider than the run is written whole, as "%0*d" writes it.
    EXPECT_EQ(NamePattern::example(u"IMG_?.JPG"_s, 12), u"IMG_12.JPG"_s);
    EXPECT_EQ(NamePattern::example(u"??"_s, 0), u"00"_s);
}

} // namespace
