/*
 * Checks the two information sheets of the shell: the list of image encoders and decoders, and the
 * processor and memory figures. The codec tests call the row builders of CCodecListe directly,
 * then drive CSheetIntern with simulated clicks and read the parameter list that follows the
 * selection. The system tests write fake proc files into a temporary tree and pass its path to
 * CSystemSheet. The files have to be there before the sheet is constructed, because the fields are
 * read right after it; later changes arrive through the memory page's timer.
 */
#include "shell/info/CodecListe.h"
#include "shell/info/PageDecoder.h"
#include "shell/info/PageEncoder.h"
#include "shell/info/SheetIntern.h"
#include "shell/info/SysPageMem.h"
#include "shell/info/SysPageProz.h"
#include "shell/info/SystemSheet.h"
#include "shell/info/SystemZahlen.h"

#include "shell/ShellIds.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the first row with the mime type in column 0, or -1 when there is none. Klicke takes -1
// as a click below the rows, so a miss does not select anything.
int ZeileMitMime(const CNeuListCtrl& liste, const QString& mime)
{
    for (int i = 0; i < liste.GetItemCount(); ++i)
        if (liste.GetItemText(i, 0) == mime)
            return i;
    return -1;
}

QStringList ZeilenTexte(const CNeuListCtrl& liste, int zeile)
{
    QStringList texte;
    for (int s = 0; s < liste.GetColumnCount(); ++s)
        texte.append(liste.GetItemText(zeile, s));
    return texte;
}

// A click where a user clicks: the middle of the row's first cell, or below every row.
void Klicke(CNeuListCtrl& liste, int zeile)
{
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // widget. For a negative row the point lies near the lower edge, which hits no row as long as
    // the rows do not fill the view.
    const QPoint pos = zeile >= 0 ? liste.visualRect(liste.model()->index(zeile, 0)).center()
                                  : QPoint(5, liste.viewport()->height() - 2);
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, pos);
}

} // namespace

TEST(CodecListeTest, ParameterRowsShowRangesLongsAndTheNamesOfKnownValuesOnly)
{
    using P = CCodecListe::PARAMETER;
    struct Fall
    {
        P parameter;
        QStringList zeile;
    };
    // Worked example: the long values 1, 23, 24, 32 give count 4 and all four numbers, but just
    // the names of 1 and 23. The range 0 to 100 takes two numbers and still counts as 1. Each
    // entry in the value and name lists of the long type ends with a comma and a space, the last
    // one too.
    const Fall faelle[] = {
        { P { CCodecListe::KAT_QUALITY, CCodecListe::TYP_LONGRANGE, { 0, 100 } },
            { u"Quality"_s, u"ValueTypeLongRange"_s, u"1"_s, u"[0 bis 100]"_s, QString() } },
        // 23 is the last value with a name; 24 and above show only their number.
        { P { CCodecListe::KAT_COLORDEPTH, CCodecListe::TYP_LONG, { 1, 23, 24, 32 } },
            { u"ColorDepth"_s, u"ValueTypeLong"_s, u"4"_s, u"1, 23, 24, 32, "_s,
                u"EncoderValueColorTypeYCCK, EncoderValueFrameDimensionPage, "_s } },
        { P { CCodecListe::KAT_COMPRESSION, CCodecListe::TYP_LONG, { 2, 6 } },
            { u"Compression"_s, u"ValueTypeLong"_s, u"2"_s, u"2, 6, "_s,
                u"EncoderValueCompressionLZW, EncoderValueCompressionNone, "_s } },
        { P { CCodecListe::KAT_COLORDEPTH, CCodecListe::TYP_LONG, { 24 } },
            { u"ColorDepth"_s, u"ValueTypeLong"_s, u"1"_s, u"24, "_s, QString() } },
        // Other types show no values; unknown categories and types say so.
        { P { CCodecListe::KAT_UNBEKANNT, 2, { 7 } },
            { u"Unknown category"_s, u"ValueTypeASCII"_s, u"1"_s, QString(), QString() } },
        { P { CCodecListe::KAT_SAVEFLAG, 9, {} },
            { u"SaveFlag"_s, u"Unknown type"_s, u"0"_s, QString(), QString() } },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CCodecListe::ParameterZeile(f.parameter), f.zeile);
    EXPECT_EQ(CCodecListe::EncoderValueName(0), u"EncoderValueColorTypeCMYK"_s);
    // A number outside the names has to give an empty text. QString compares null and empty as
    // equal, so either passes.
    EXPECT_EQ(CCodecListe::EncoderValueName(-1), QString());
}

TEST(CodecListeTest, TheEncodersAreTheProgramsWritersWithTheKnownIdentifiers)
{
    const QList<CCodecListe::CODEC> encoder = CCodecListe::Encoder();
    QStringList mimes;
    for (const CCodecListe::CODEC& c : encoder)
        mimes.append(c.mimeType);
    EXPECT_EQ(mimes,
        QStringList({ u"image/bmp"_s, u"image/gif"_s, u"image/jpeg"_s, u"image/png"_s, u"image/tiff"_s }));

    const CCodecListe::CODEC& tiff = encoder.last();
    const QStringList zeile = CCodecListe::Zeile(tiff);
    ASSERT_EQ(zeile.size(), CCodecListe::Spaltentitel().size());
    EXPECT_EQ(zeile[5], u"{557CF405-1A04-11D3-9A73-0000F81EF32E}"_s);
    EXPECT_EQ(zeile[6], u"{B96B3CB1-0728-11D3-9D7B-0000F81EF32E}"_s);
    EXPECT_EQ(zeile[7], u"10007"_s);
    // Columns 9 and 10 hold 2 and 4, and columns 11 and 12 hold 2 x 4 = 8 bytes each, written as
    // two hex digits and a space, with the trailing space kept.
    EXPECT_EQ(zeile[9], u"2"_s);
    EXPECT_EQ(zeile[10], u"4"_s);
    EXPECT_EQ(zeile[11], u"49 49 2A 00 4D 4D 00 2A "_s);
    EXPECT_EQ(zeile[12], u"FF FF FF FF FF FF FF FF "_s);
    EXPECT_TRUE(zeile[3].contains(u"*.TIF"_s));
    EXPECT_TRUE(tiff.dllName.contains(u"libtiff"_s)) << tiff.dllName.toStdString();

    // The decoders end with the formats Qt does not read for the program.
    const QList<CCodecListe::CODEC> decoder = CCodecListe::Decoder();
    ASSERT_GE(decoder.size(), 2);
    EXPECT_EQ(decoder[decoder.size() - 2].mimeType, u"image/tiff"_s);
    EXPECT_EQ(decoder.last().mimeType, u"image/x-wmf"_s);
    EXPECT_EQ(decoder.last().clsid, u"{557CF404-1A04-11D3-9A73-0000F81EF32E}"_s);
    int jpeg = 0;
    for (const CCodecListe::CODEC& c : decoder)
        jpeg += c.mimeType == u"image/jpeg";
    EXPECT_EQ(jpeg, 1);
}

// The parameter list starts without columns and gets its five with an encoder that has parameters.
// Selecting one without parameters, or nothing, removes rows and columns again, so a bare list is
// checked by both counts.
TEST(SheetInternTest, AClickOnAnEncoderShowsItsParametersAndAClickBesideClearsThem)
{
    CSheetIntern sheet(Res::IDS_INTERNE_INFORMATIONEN);
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), u"Interne Informationen"_s);
    EXPECT_TRUE(sheet.findChildren<QPushButton*>().isEmpty()) << "closed by the close box only";
    ASSERT_EQ(sheet.Tabs()->count(), 2);
    EXPECT_EQ(sheet.Tabs()->tabText(0), u"Encoder"_s);
    EXPECT_EQ(sheet.Tabs()->tabText(1), u"Decoder"_s);

    CPageEncoder* seite = sheet.EncoderSeite();
    CNeuListCtrl& encoder = *seite->EncoderListe();
    CNeuListCtrl& parameter = *seite->ParameterListe();
    EXPECT_EQ(encoder.objectName(), u"ctl_1075"_s);
    EXPECT_EQ(parameter.objectName(), u"ctl_1603"_s);
    EXPECT_EQ(encoder.GetColumnCount(), 13);
    EXPECT_EQ(parameter.GetColumnCount(), 0);

    const int jpeg = ZeileMitMime(encoder, u"image/jpeg"_s);
    ASSERT_GE(jpeg, 0);
    Klicke(encoder, jpeg);
    ASSERT_EQ(parameter.GetItemCount(), 1);
    EXPECT_EQ(parameter.GetColumnCount(), 5);
    EXPECT_EQ(parameter.GetItemText(0, 0), u"Quality"_s);
    EXPECT_EQ(parameter.GetItemText(0, 3), u"[0 bis 100]"_s);

    const int tiff = ZeileMitMime(encoder, u"image/tiff"_s);
    Klicke(encoder, tiff);
    ASSERT_EQ(parameter.GetItemCount(), 2);
    // Row 1 is the second of the two TIFF parameters. Of its values 1, 4, 8, 24, 32 the last two
    // have no name, so five numbers stand beside three names.
    EXPECT_EQ(ZeilenTexte(parameter, 1),
        QStringList({ u"ColorDepth"_s, u"ValueTypeLong"_s, u"5"_s, u"1, 4, 8, 24, 32, "_s,
            u"EncoderValueColorTypeYCCK, EncoderValueCompressionCCITT4, EncoderValueScanMethodNonInterlaced, "_s }));
    SaveScreenshot(sheet, u"sheet-intern"_s);

    // BMP takes no parameters; a click below the rows selects nothing. Both leave the list bare.
    Klicke(encoder, ZeileMitMime(encoder, u"image/bmp"_s));
    EXPECT_EQ(parameter.GetColumnCount(), 0);
    EXPECT_EQ(parameter.GetItemCount(), 0);
    // Fills the list again first: after BMP it is already bare, and a click beside the rows would
    // prove nothing on a bare list.
    Klicke(encoder, tiff);
    ASSERT_EQ(parameter.GetItemCount(), 2);
    Klicke(encoder, -1);
    EXPECT_EQ(parameter.GetColumnCount(), 0);
    EXPECT_EQ(parameter.GetItemCount(), 0);
}

// Replaces the two codec queries by counting ones. An opening has to ask both sources once, also
// for the page that is not in front, so after opening n both counters stand at n.
TEST(SheetInternTest, EachOpeningFillsBothListsAgainFromTheirSource)
{
    int encoderFragen = 0;
    int decoderFragen = 0;
    CSheetIntern::Quelle quelle {
        [&] {
            ++encoderFragen;
            return CCodecListe::Encoder(QStringList());
        },
        [&] {
            ++decoderFragen;
            return CCodecListe::Decoder(QStringList());
        },
    };
    int zeilen = -1;
    for (int oeffnung = 1; oeffnung <= 2; ++oeffnung) {
        CSheetIntern sheet(Res::IDS_INTERNE_INFORMATIONEN, nullptr, 1, quelle);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
        EXPECT_EQ(encoderFragen, oeffnung);
        EXPECT_EQ(decoderFragen, oeffnung);
        const int jetzt = sheet.DecoderSeite()->DecoderListe()->GetItemCount();
        EXPECT_GT(jetzt, 2);
        if (zeilen >= 0) {
            EXPECT_EQ(jetzt, zeilen);
        }
        zeilen = jetzt;
        EXPECT_EQ(sheet.EncoderSeite()->EncoderListe()->GetItemCount(), 5);
    }
}

namespace {

// The system sheet over fake kernel files.
class SystemSheetTest : public ::testing::Test
{
protected:
    void SchreibeMeminfo(quint64 totalKb, quint64 availKb, quint64 swapKb, quint64 swapFreiKb)
    {
        // MemFree is a fixed 1000 kB beside the given MemAvailable, so free memory taken from the
        // wrong line would not match the cases. The numbers fill %1 to %4 in the order of the arg
        // calls.
        m_baum.write(u"proc/meminfo"_s,
            QStringLiteral("MemTotal:       %1 kB\nMemFree:         1000 kB\nMemAvailable:   %2 kB\n"
                           "Buffers:           0 kB\nSwapTotal:      %3 kB\nSwapFree:       %4 kB\n")
                .arg(totalKb)
                .arg(availKb)
                .arg(swapKb)
                .arg(swapFreiKb)
                .toLatin1());
    }
    void SchreibeStatus(quint64 vmSizeKb)
    {
        // VmPeak stands before VmSize with another value, so reading the wrong line would give a
        // wrong free address space.
        m_baum.write(u"proc/self/status"_s,
            QStringLiteral("Name:\tkorvinax\nVmPeak:\t  999999 kB\nVmSize:\t  %1 kB\n")
                .arg(vmSizeKb)
                .toLatin1());
    }

    TempTree m_baum;
};

} // namespace

TEST_F(SystemSheetTest, MemoryFiguresAre64BitKBytesWithDotsBetweenGroups)
{
    constexpr quint64 k64GB = quint64(64) * 1024 * 1024; // in kB
    // In bytes, unlike the kB figures beside it: 2^47 / 1024 = 2^37 = 137,438,953,472 kB, the
    // total the virtual case expects.
    constexpr quint64 kAdressraum = quint64(1) << 47;
    struct Fall
    {
        quint64 total, avail, swap, swapFrei, vmSize;
        int feld;
        const char16_t* text;
    };
    // Worked example for 64 GB with swap: total 67,108,864 + 2,097,152 = 69,206,016, free
    // 42,278,584 + 1,048,576 = 43,327,160, in use the difference of 25,878,856. The load is
    // (67,108,864 - 42,278,584) * 100 / 67,108,864, just above 37. The last three cases would fall
    // below zero, for example 1024 - 4096, which in unsigned arithmetic wraps to a huge number
    // instead of 0.
    const Fall faelle[] = {
        // Beyond 4 GB neither wraps nor stops.
        { k64GB, 42278584, 0, 0, 0, Res::IDC_MEM_PHYS_GESAMT, u"67.108.864" },
        { k64GB, 42278584, 0, 0, 0, Res::IDC_MEM_LAST, u"37 %" },
        { k64GB, 42278584, 0, 0, 0, Res::IDC_MEM_PHYS_FREI, u"42.278.584" },
        { 2097152, 1048576, 0, 0, 0, Res::IDC_MEM_PHYS_GESAMT, u"2.097.152" },
        { 2097152, 1048576, 0, 0, 0, Res::IDC_MEM_LAST, u"50 %" },
        // The page file is RAM and swap together; its use is what of it is not free.
        { k64GB, 42278584, 2097152, 1048576, 0, Res::IDC_MEM_DATEI_GESAMT, u"69.206.016" },
        { k64GB, 42278584, 2097152, 1048576, 0, Res::IDC_MEM_DATEI_FREI, u"43.327.160" },
        { k64GB, 42278584, 2097152, 1048576, 0, Res::IDC_MEM_NUTZUNG, u"25.878.856" },
        // Virtual: the address space and what the process does not use of it.
        { k64GB, 42278584, 0, 0, 2097152, Res::IDC_MEM_VIRT_GESAMT, u"137.438.953.472" },
        { k64GB, 42278584, 0, 0, 2097152, Res::IDC_MEM_VIRT_FREI, u"137.436.856.320" },
        // Never negative: use beyond the limit, or more available than there is.
        { 1024, 1024, 0, 0, (kAdressraum / 1024) + 5, Res::IDC_MEM_VIRT_FREI, u"0" },
        { 1024, 4096, 0, 0, 0, Res::IDC_MEM_LAST, u"0 %" },
        { 1024, 4096, 0, 0, 0, Res::IDC_MEM_NUTZUNG, u"0" },
    };
    for (const Fall& f : faelle) {
        SchreibeMeminfo(f.total, f.avail, f.swap, f.swapFrei);
        SchreibeStatus(f.vmSize);
        // Opens on index 1, the memory page, and is never shown, so the fields have to be filled
        // without the window becoming visible. The braces give the clock, the root of the fake
        // files and the address space in bytes.
        CSystemSheet sheet(Res::IDS_SYSTEMINFORMATIONEN, nullptr, 1, { 0, m_baum.path(), kAdressraum });
        QLineEdit* feld = sheet.SpeicherSeite()->Feld(f.feld);
        ASSERT_NE(feld, nullptr) << f.feld;
        EXPECT_EQ(feld->text(), QString::fromUtf16(f.text)) << "field " << f.feld << ", total " << f.total;
    }
}

TEST_F(SystemSheetTest, ProcessorPageShowsTheClockAndTheFirstProcessorsNames)
{
    // The file holds decoys: its cpu MHz of 2200 must not replace the clock of 3800 handed to the
    // sheet, and the names of the second processor must not overwrite those of the first.
    m_baum.write(u"proc/cpuinfo"_s,
        "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 25\nmodel name\t: AMD Ryzen 7 5800X 8-Core "
        "Processor\ncpu MHz\t\t: 2200.000\n\nprocessor\t: 1\nvendor_id\t: Anders\nmodel name\t: Zweiter\n");
    SchreibeMeminfo(2097152, 1048576, 0, 0);
    CSystemSheet sheet(Res::IDS_SYSTEMINFORMATIONEN, nullptr, 0, { 3800, m_baum.path(), quint64(1) << 47 });
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), u"Systeminformationen"_s);
    EXPECT_TRUE(sheet.findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(sheet.Tabs()->tabText(0), u"Prozessor"_s);
    EXPECT_EQ(sheet.Tabs()->tabText(1), u"Speicher"_s);
    CSysPageProz* proz = sheet.ProzessorSeite();
    EXPECT_EQ(proz->Feld(Res::IDC_PROZ_MHZ)->text(), u"3800"_s);
    EXPECT_EQ(proz->Feld(Res::IDC_PROZ_HERSTELLER)->text(), u"AuthenticAMD"_s);
    EXPECT_EQ(proz->Feld(Res::IDC_PROZ_BEZEICHNER)->text(), u"AMD Ryzen 7 5800X 8-Core Processor"_s);
    EXPECT_TRUE(proz->Feld(Res::IDC_PROZ_HERSTELLER)->isReadOnly());

    // Without the file, only the clock.
    TempTree leer;
    CSystemSheet ohne(Res::IDS_SYSTEMINFORMATIONEN, nullptr, 0, { 3800, leer.path(), quint64(1) << 47 });
    EXPECT_EQ(ohne.ProzessorSeite()->Feld(Res::IDC_PROZ_MHZ)->text(), u"3800"_s);
    EXPECT_TRUE(ohne.ProzessorSeite()->Feld(Res::IDC_PROZ_HERSTELLER)->text().isEmpty());
    EXPECT_TRUE(ohne.ProzessorSeite()->Feld(Res::IDC_PROZ_BEZEICHNER)->text().isEmpty());
}

TEST_F(SystemSheetTest, TheRefreshRunsOnlyWhileTheMemoryPageIsShown)
{
    SchreibeMeminfo(2097152, 1048576, 0, 0);
    SchreibeStatus(1000);
    CSystemSheet sheet(Res::IDS_SYSTEMINFORMATIONEN, nullptr, 0, { 0, m_baum.path(), quint64(1) << 47 });
    sheet.show();
    CSysPageMem* mem = sheet.SpeicherSeite();
    EXPECT_FALSE(mem->TimerAktiv());
    sheet.Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(mem->TimerAktiv());
    SaveScreenshot(sheet, u"system-sheet"_s);

    // The timer's refresh reads the files again.
    SchreibeMeminfo(4194304, 1048576, 0, 0);
    // qWaitFor runs the event loop until the text matches or 5 seconds have passed; without it the
    // timer could not fire. The total before was 2097152, so the new text can only come from a
    // second read.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return mem->Feld(Res::IDC_MEM_PHYS_GESAMT)->text() == u"4.194.304"_s; }, 5000));

    sheet.Tabs()->setCurrentIndex(0);
    EXPECT_FALSE(mem->TimerAktiv());
    sheet.Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(mem->TimerAktiv());

    // Opened on the memory page, it refreshes from the start.
    CSystemSheet aufSpeicher(
        Res::IDS_SYSTEMINFORMATIONEN, nullptr, 1, { 0, m_baum.path(), quint64(1) << 47 });
    // This sheet is never shown, so being on the memory tab is enough to start the timer.
    EXPECT_TRUE(aufSpeicher.SpeicherSeite()->TimerAktiv());
}
