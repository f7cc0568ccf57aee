#include "helpers/holvenar/HolvenarKomm.h"
#include "tests/holvenar/HolvenarTestHilfen.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HolvenarKommTest, ReaderHandsOutWholeFramesAcrossPieces)
{
    using HolvenarKomm::Baue;
    const QByteArray strom = Baue(1, "abc") + Baue(3) + Baue(2, QByteArray(4096, 'x'));
    // Fed byte by byte and in one piece: the same frames.
    for (int nStueck : { 1, 7, int(strom.size()) }) {
        HolvenarKomm::CRahmenLeser leser;
        QList<HolvenarKomm::Rahmen> rahmen;
        for (qsizetype i = 0; i < strom.size(); i += nStueck) {
            leser.Nimm(strom.mid(i, nStueck));
            while (auto r = leser.Naechster())
                rahmen.append(*r);
        }
        ASSERT_EQ(rahmen.size(), 3) << nStueck;
        EXPECT_EQ(rahmen[0].code, 1u);
        EXPECT_EQ(rahmen[0].daten, "abc");
        EXPECT_EQ(rahmen[1].code, 3u);
        EXPECT_TRUE(rahmen[1].daten.isEmpty());
        EXPECT_EQ(rahmen[2].daten.size(), 4096);
        EXPECT_FALSE(leser.Kaputt());
    }
    // A frame announcing more than 4 KiB ends the reading for good.
    HolvenarKomm::CRahmenLeser leser;
    QByteArray zuGross(8, '\0');
    qToLittleEndian<quint32>(1, zuGross.data());
    qToLittleEndian<quint32>(4097, zuGross.data() + 4);
    leser.Nimm(zuGross + QByteArray(4097, 'x') + Baue(3));
    EXPECT_FALSE(leser.Naechster());
    EXPECT_TRUE(leser.Kaputt());
    leser.Nimm(Baue(3));
    EXPECT_FALSE(leser.Naechster());
}

TEST(HolvenarKommTest, TakesOnlyAWholeBlockWithEveryTextEnded)
{
    holvenartest::Block b;
    b.bDebug = 1;
    b.titel = u"Holvenar – Prüfung"_s;
    const auto felder = HolvenarKomm::LiesBlock(b.bytes());
    ASSERT_TRUE(felder);
    EXPECT_EQ(felder->bDebug, 1);
    EXPECT_EQ(felder->szFenstertitel, b.titel);
    EXPECT_EQ(felder->szCmdLine, b.cmdLine);
    EXPECT_EQ(felder->szTestVersion, b.version);
    EXPECT_EQ(felder->szTestModule, b.testModule);
    EXPECT_EQ(felder->szLoadModule, b.loadModule);
    EXPECT_EQ(felder->szTempPath, b.tempPath);
    EXPECT_EQ(felder->szZielPathFile, b.ziel);
    EXPECT_EQ(HolvenarKomm::SpurText(*felder),
        u"szFenstertitel: Holvenar – Prüfung\r\nszCmdLine: \"/opt/korvinax/korvinax\" \r\nszTestVersion: "
        u"1,0,0,3\r\n"
        u"szTestModule: Korvinax.zip\r\nszLoadModule: Korvinax.exe\r\n"
        u"szTempPath: /run/user/1000/korvinax/Holvenar-abcdef/\r\nszZielPathFile: /opt/korvinax/korvinax\r\n"_s);

    // Other sizes, and each text field filled to its end without its NUL.
    for (int nGroesse : { 0, 4, 2363, 2365, 4096 }) {
        QString strGrund;
        EXPECT_FALSE(HolvenarKomm::LiesBlock(b.bytes().leftJustified(nGroesse, '\0', true), &strGrund))
            << nGroesse;
        EXPECT_TRUE(strGrund.contains(QString::number(nGroesse))) << strGrund.toStdString();
    }
    for (int nFeld = 0; nFeld < 7; ++nFeld) {
        QString strGrund;
        EXPECT_FALSE(HolvenarKomm::LiesBlock(b.bytes(nFeld), &strGrund)) << nFeld;
        EXPECT_TRUE(strGrund.contains(u"ohne abschließende Null"_s)) << strGrund.toStdString();
    }
    // Code 2's data: UTF-16 with the NUL.
    EXPECT_EQ(HolvenarKomm::Utf16MitNul(u"/a"_s), QByteArray("/\0a\0\0\0", 6));
}

} // namespace
