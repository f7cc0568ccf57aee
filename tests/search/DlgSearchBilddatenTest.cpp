// The camera-data search: the number rule of its edits, the checks at OK, and what it finds on
// JPEGs made with QImage and tagged by the exiv2 program as cameras tag them; the found list
// keeps the order in which the pictures were read, also with the files read on workers.

#include "search/DlgSearchBilddaten.h"
#include "core/image/BildDaten1.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "search/BilddatenSuche.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"

#include "resources/StringTable.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace suchtest;

namespace {

// Drives the camera-data search on three levels: the number parser LeseZahl on its own, the dialog
// filled through its controls and closed with OK, and the whole road from AddRecordIfMatch to
// ShowResult or Abwarten. The subclass makes OnInitDialog public, because the dialogs are set up
// by hand and not executed. Settings and the OK click come before any picture is handed over.
// Tagged pictures are made once for the suite and shared through static pointers, while the shown
// list and the recorded messages come from the base fixture.
class OffenerDlgSearchBilddaten : public CDlgSearchBilddaten
{
public:
    using CDlgSearchBilddaten::CDlgSearchBilddaten;
    using CDlgSearchBilddaten::OnInitDialog;
};

// Checks two things per text: whether LeseZahl accepts it, and what it leaves in the output
// variable. Comma and point both serve as the decimal sign, and slash or backslash divides, so
// "2,5/10" is 2.5 / 10 = 0.25.
TEST(BilddatenSuche, ReadsNumbersAsTheEditsTakeThem)
{
    struct Fall
    {
        QString text;
        bool bLesbar;
        double wert;
    };
    // An empty numerator counts as 0, so "/4" is readable and gives 0, while "3/" would divide by
    // 0 and is refused. "1/0,0" is refused like "1/0", so the denominator has to be judged by its
    // value and not by its spelling. Only blanks around the number are tolerated; units, exponents
    // and a second slash are not.
    const Fall faelle[] = {
        { u"5,6"_s, true, 5.6 }, { u"8"_s, true, 8 }, { u"1/250"_s, true, 0.004 }, { u"1\\4"_s, true, 0.25 },
        { u"/4"_s, true, 0 }, { u"3/"_s, false, 0 }, // an empty denominator is 0
        { u"2,5/10"_s, true, 0.25 }, { u"-1.5"_s, true, -1.5 }, { u"+2"_s, true, 2 }, { u" 16 "_s, true, 16 },
        { u"f8"_s, false, 0 }, { u"1/0"_s, false, 0 }, { u"1/0,0"_s, false, 0 }, { u"1/x"_s, false, 0 },
        { u"1/2/4"_s, false, 0 }, { u"8 mm"_s, false, 0 }, { u"1e3"_s, false, 0 },
        { u"٣"_s, false, 0 }, // a digit of another script
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(qPrintable(fall.text));
        // No row expects -99, so a write to the output on a refused text shows up below.
        double wert = -99;
        EXPECT_EQ(BilddatenSuche::LeseZahl(fall.text, &wert), fall.bLesbar);
        if (fall.bLesbar)
            EXPECT_DOUBLE_EQ(wert, fall.wert);
        else
            EXPECT_EQ(wert, -99) << "untouched";
    }
}

// Opens a fresh dialog per test, but keeps the files for the whole suite, because each tagged
// picture costs a run of an external program.
class DlgSearchBilddatenTest : public SuchDialogFixture
{
protected:
    // With 0 workers the files are read on the calling GUI thread, otherwise on that many threads.
    // The returned pointer owns the dialog, so leaving the caller's scope also ends whatever
    // search is still running in it.
    std::unique_ptr<OffenerDlgSearchBilddaten> oeffnenBD(int nArbeiter = 0)
    {
        auto pDlg = std::make_unique<OffenerDlgSearchBilddaten>(dienste(), nullptr, nArbeiter);
        pDlg->OnInitDialog();
        return pDlg;
    }

    // The camera pictures are made once, before any test of the suite starts a thread: the
    // exiv2 program is started by fork. The thread checker cannot follow a fork once the program
    // has run threads, and a shard of the program runs other suites' workers first: under it, the
    // tagged pictures (and the test that needs them) are left to the normal and address-checked runs.
    static void SetUpTestSuite()
    {
        // Made in every build, also without exiv2: several tests need only untagged JPEGs or bare
        // paths from it.
        s_pDateien = new TempTree;
#if !defined(__SANITIZE_THREAD__)
        // If the program is not found the pointer stays null, and the test that needs tagged
        // pictures skips itself.
        if (!QStandardPaths::findExecutable(u"exiv2"_s).isEmpty())
            s_kameraBilder = new QList<std::pair<QString, QString>>(kameraBilderMachen());
#endif
    }
    static void TearDownTestSuite()
    {
        // The pointers go back to null because null is what tells the tests that there are no
        // tagged pictures. The list holds names and paths only; the files lie in the TempTree.
        delete s_kameraBilder;
        s_kameraBilder = nullptr;
        delete s_pDateien;
        s_pDateien = nullptr;
    }
    static inline TempTree* s_pDateien = nullptr;
    static inline QList<std::pair<QString, QString>>* s_kameraBilder = nullptr;

    /// A JPEG made with QImage, tagged by the exiv2 program with `befehle` (none: no metadata).
    static QString jpeg(const QString& name, const QStringList& befehle)
    {
        QImage bild(48, 32, QImage::Format_RGB32);
        bild.fill(QColor(30, 90, 160));
        const QString path = s_pDateien->file(name);
        EXPECT_TRUE(bild.save(path, "JPEG", 90));
        // Returning here starts no process, so tests that want a merely readable JPEG also run
        // without exiv2 and under the thread checker.
        if (befehle.isEmpty())
            return path;
        QStringList arguments;
        // Every command needs its own -M. The arguments go to the program as a list without a
        // shell, so the spaces inside "set Exif.Photo.FNumber Rational 56/10" need no quoting.
        for (const QString& befehl : befehle)
            arguments << u"-M"_s << befehl;
        arguments << path;
        QProcess exiv2;
        exiv2.start(QStandardPaths::findExecutable(u"exiv2"_s), arguments);
        // Waits at most 60 seconds; false also covers a program that did not start. The checks are
        // EXPECT because gtest's ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(exiv2.waitForFinished(60000));
        EXPECT_EQ(exiv2.exitCode(), 0) << qPrintable(QString::fromLocal8Bit(exiv2.readAllStandardError()));
        return path;
    }

    /// The fixture pictures in read order: name and file.
    static QList<std::pair<QString, QString>> kameraBilderMachen()
    {
        // The order of these appends is the order in which the pictures are handed to the search,
        // and the expected lists of the criteria test are written in it. A new picture here must
        // also be weighed against each of those lists, above all the inverted ones and those
        // without a criterion.
        QList<std::pair<QString, QString>> b;
        const auto blende
            = [](const char* r) { return u"set Exif.Photo.FNumber Rational "_s + QLatin1String(r); };
        // Exif stores the aperture as a fraction: 56/10 is the 5.6 that the edit text "5,6" has to
        // meet exactly as a lower bound.
        b.append({ u"f5.6"_s, jpeg(u"f56.jpg"_s, { blende("56/10") }) });
        b.append({ u"f7.1"_s, jpeg(u"f71.jpg"_s, { blende("71/10") }) });
        b.append({ u"f8"_s, jpeg(u"f8.jpg"_s, { blende("8/1") }) });
        b.append({ u"f9"_s, jpeg(u"f9.jpg"_s, { blende("9/1") }) });
        // Deliberately not reduced: 10/1250 = 0.008 s, the same as 1/125. The bound 1/60 = 0.0167
        // s lets it through and keeps out 1/30 = 0.0333 s.
        b.append(
            { u"1/125 s"_s, jpeg(u"t125.jpg"_s, { u"set Exif.Photo.ExposureTime Rational 10/1250"_s }) });
        b.append({ u"1/30 s"_s, jpeg(u"t30.jpg"_s, { u"set Exif.Photo.ExposureTime Rational 1/30"_s }) });
        b.append({ u"F100"_s,
            jpeg(u"minolta.jpg"_s,
                { u"set Exif.Image.Make Minolta Co., Ltd."_s, u"set Exif.Image.Model DiMAGE F100"_s,
                    u"set Exif.Photo.ISOSpeedRatings Short 100"_s }) });
        // Carries both focal lengths with different values, 6.3 and 38, so a search that mixed up
        // the two criteria would miss it.
        b.append({ u"Kodak"_s,
            jpeg(u"kodak.jpg"_s,
                { u"set Exif.Image.Make EASTMAN KODAK COMPANY"_s, u"set Exif.Image.Model KODAK DX6490"_s,
                    u"set Exif.Photo.FocalLength Rational 63/10"_s,
                    u"set Exif.Photo.FocalLengthIn35mmFilm Short 38"_s }) });
        // Bit 0 of the Exif Flash tag says whether the flash fired: 25 is odd, so it fired; the 16
        // of the next picture is even, so it did not.
        b.append({ u"f2.8 Blitz"_s,
            jpeg(u"blitz.jpg"_s, { blende("28/10"), u"set Exif.Photo.Flash Short 25"_s }) });
        b.append(
            { u"f2.8 ohne"_s, jpeg(u"ohne.jpg"_s, { blende("28/10"), u"set Exif.Photo.Flash Short 16"_s }) });
        b.append({ u"leer"_s, jpeg(u"leer.jpg"_s, {}) });
        // Has the name of a JPEG but holds plain text, so it cannot be read as a picture. It
        // stands in no expected list, not even an inverted one.
        const QString kaputt = s_pDateien->write(u"kaputt.jpg"_s, QByteArray("Dies ist kein Bild."));
        b.append({ u"kaputt"_s, kaputt });
        return b;
    }

    static QString name(const CBild& bild)
    {
        return bild.GetText(CBild::TEXT_BESCHREIBUNG);
    }
};

// Each row gets a new dialog, types its texts and clicks OK. A refusal must show exactly one
// message, leave the dialog open and put the focus on the edit to correct; a good input must close
// it without any message.
TEST_F(DlgSearchBilddatenTest, OkRefusesUnreadableValuesWithTheFocusOnTheirEdit)
{
    struct Fall
    {
        const char* name;
        // Control id and text, typed in this order.
        QList<std::pair<int, QString>> eingaben;
        int nMeldung; ///< 0: the dialog closes
        int nFokus;
    };
    // In the row with two unreadable texts the ISO edit is filled first, yet the focus must land
    // on the focal length: the dialog checks in its own field order, not in typing order. "8" and
    // "8,0" are the same number, and equal bounds are allowed; only 8 against 5.6 is refused, with
    // the focus on the lower bound.
    const Fall faelle[] = {
        { "f8", { { Res::IDC_BD_BLENDE_VON, u"f8"_s } }, Res::IDS_WERT_UNERLAUBT, Res::IDC_BD_BLENDE_VON },
        { "1/0 in bis", { { Res::IDC_BD_BELICHTUNG_BIS, u"1/0"_s } }, Res::IDS_WERT_UNERLAUBT,
            Res::IDC_BD_BELICHTUNG_BIS },
        { "1/x in ISO", { { Res::IDC_BD_ISO_VON, u"1/x"_s } }, Res::IDS_WERT_UNERLAUBT, Res::IDC_BD_ISO_VON },
        { "the first unreadable in table order",
            { { Res::IDC_BD_ISO_VON, u"x"_s }, { Res::IDC_BD_BRENNWEITE_BIS, u"y"_s } },
            Res::IDS_WERT_UNERLAUBT, Res::IDC_BD_BRENNWEITE_BIS },
        { "von 8 bis 5.6", { { Res::IDC_BD_BLENDE_VON, u"8"_s }, { Res::IDC_BD_BLENDE_BIS, u"5.6"_s } },
            Res::IDS_VON_GROESSER_BIS, Res::IDC_BD_BLENDE_VON },
        { "von equals bis", { { Res::IDC_BD_BLENDE_VON, u"8"_s }, { Res::IDC_BD_BLENDE_BIS, u"8,0"_s } }, 0,
            0 },
        { "text criteria take any text", { { Res::IDC_BD_MODELL, u"f/100"_s } }, 0, 0 },
        { "nothing given", {}, 0, 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Drops the messages of the row before, which would otherwise be counted in boxen().
        m_feedback = RecordingFeedback();
        auto pDlg = oeffnenBD();
        for (const auto& [nID, strText] : fall.eingaben)
            text(*pDlg, nID, strText);
        klick(*pDlg, 1);
        if (fall.nMeldung) {
            EXPECT_EQ(boxen(), QStringList { StringTable::load(fall.nMeldung) });
            EXPECT_NE(pDlg->result(), int(QDialog::Accepted));
            // focusWidget() names the child that last took the focus even in a window that is not
            // shown, so the dialog need not be visible here.
            EXPECT_EQ(pDlg->focusWidget(), ctl(*pDlg, fall.nFokus));
        } else {
            EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join(u'|'));
            EXPECT_EQ(pDlg->result(), int(QDialog::Accepted));
        }
    }
}

TEST_F(DlgSearchBilddatenTest, EveryOpeningStartsEmptyWithUndAndFlashEgal)
{
    {
        // The first dialog alters several kinds of setting, is accepted and is destroyed at the
        // end of the block. Whatever the second one showed of it could only come from remembered
        // state.
        auto pDlg = oeffnenBD();
        text(*pDlg, Res::IDC_BD_BLENDE_VON, u"4"_s);
        klick(*pDlg, Res::IDC_SUCH_ODER);
        klick(*pDlg, Res::IDC_BD_BLITZ_MIT);
        klick(*pDlg, Res::IDC_SUCH_UMDREHEN);
        klick(*pDlg, 1);
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
        // Proves that the clicks took effect; without it the empty start below would say little.
        EXPECT_TRUE(pDlg->Suche().m_bOder);
        EXPECT_TRUE(pDlg->Suche().m_bUmdrehen);
        EXPECT_EQ(pDlg->Suche().m_nBlitz, int(BilddatenSuche::BLITZ_MIT));
    }
    auto pDlg = oeffnenBD();
    EXPECT_TRUE(ctl<QLineEdit>(*pDlg, Res::IDC_BD_BLENDE_VON)->text().isEmpty());
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_SUCH_UND)->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_BD_BLITZ_EGAL)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_UMDREHEN)->isChecked());
    // The column labels in dark blue.
    for (int nID : { Res::IDC_BD_SPALTE_VON, Res::IDC_BD_SPALTE_BIS, Res::IDC_BD_SPALTE_BEISPIELE })
        EXPECT_EQ(ctl<QWidget>(*pDlg, nID)->palette().color(QPalette::WindowText), QColor(0, 0, 128)) << nID;
    // Typed only after the checks, so that the screenshot shows a filled edit.
    text(*pDlg, Res::IDC_BD_BLENDE_BIS, u"4"_s);
    pDlg->resize(pDlg->sizeHint());
    SaveScreenshot(*pDlg, u"suche-bilddaten-dialog"_s);
}

// Sends every case down two roads that must agree: records handed over, read on workers and shown
// by ShowResult, and pictures judged one at a time by MatchPicture.
TEST_F(DlgSearchBilddatenTest, FindsTaggedCameraPicturesByEveryKindOfCriterion)
{
    if (!s_kameraBilder)
        GTEST_SKIP() << "no tagged pictures: the exiv2 program is missing, or the thread checker runs";
    const auto bilder = *s_kameraBilder;
    struct Fall
    {
        const char* name;
        QList<std::pair<int, QString>> eingaben;
        QList<int> knoepfe; ///< radios and checks clicked
        QStringList gefunden;
    };
    // Both bounds count as inside: from 5.6 to 8 finds 5.6, 7.1 and 8. A picture without the tag
    // fails its criterion, so "ohne Blitz" finds only the one picture whose tag says so. With ODER
    // no aperture reaches 11, and the flash alone decides. Inverting "from 1" drops the six
    // pictures that have an aperture and leaves the other five readable ones. No criterion at all
    // counts as a match, so inverting that finds nothing.
    const Fall faelle[] = {
        { "Blende 5,6 bis 8", { { Res::IDC_BD_BLENDE_VON, u"5,6"_s }, { Res::IDC_BD_BLENDE_BIS, u"8"_s } },
            {}, { u"f5.6"_s, u"f7.1"_s, u"f8"_s } },
        { "Belichtungszeit bis 1/60", { { Res::IDC_BD_BELICHTUNG_BIS, u"1/60"_s } }, {}, { u"1/125 s"_s } },
        { "Modell f100", { { Res::IDC_BD_MODELL, u"f100"_s } }, {}, { u"F100"_s } },
        { "Hersteller kodak", { { Res::IDC_BD_HERSTELLER, u"kodak"_s } }, {}, { u"Kodak"_s } },
        { "Modell as one substring, no ';' syntax", { { Res::IDC_BD_MODELL, u"f100;kodak"_s } }, {}, {} },
        { "Brennweite (Kleinbild) and (Digital)",
            { { Res::IDC_BD_BRENNWEITE_KB_VON, u"38"_s }, { Res::IDC_BD_BRENNWEITE_BIS, u"6,3"_s } }, {},
            { u"Kodak"_s } },
        { "ISO 100 bis 100", { { Res::IDC_BD_ISO_VON, u"100"_s }, { Res::IDC_BD_ISO_BIS, u"100"_s } }, {},
            { u"F100"_s } },
        { "ODER Blende von 11 or mit Blitz", { { Res::IDC_BD_BLENDE_VON, u"11"_s } },
            { Res::IDC_SUCH_ODER, Res::IDC_BD_BLITZ_MIT }, { u"f2.8 Blitz"_s } },
        { "ohne Blitz", {}, { Res::IDC_BD_BLITZ_OHNE }, { u"f2.8 ohne"_s } },
        { "UND Blende and Blitz", { { Res::IDC_BD_BLENDE_BIS, u"4"_s } }, { Res::IDC_BD_BLITZ_MIT },
            { u"f2.8 Blitz"_s } },
        { "UND inverted: no camera data found, unreadable file not", { { Res::IDC_BD_BLENDE_VON, u"1"_s } },
            { Res::IDC_SUCH_UMDREHEN }, { u"1/125 s"_s, u"1/30 s"_s, u"F100"_s, u"Kodak"_s, u"leer"_s } },
        { "no criterion: every readable picture", {}, {},
            { u"f5.6"_s, u"f7.1"_s, u"f8"_s, u"f9"_s, u"1/125 s"_s, u"1/30 s"_s, u"F100"_s, u"Kodak"_s,
                u"f2.8 Blitz"_s, u"f2.8 ohne"_s, u"leer"_s } },
        { "no criterion, inverted: none", {}, { Res::IDC_SUCH_UMDREHEN }, {} },
        { "ODER without criteria: every readable picture", {}, { Res::IDC_SUCH_ODER },
            { u"f5.6"_s, u"f7.1"_s, u"f8"_s, u"f9"_s, u"1/125 s"_s, u"1/30 s"_s, u"F100"_s, u"Kodak"_s,
                u"f2.8 Blitz"_s, u"f2.8 ohne"_s, u"leer"_s } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Three workers can finish in any order, which is what makes the check of the read order
        // below worth something.
        auto pDlg = oeffnenBD(3);
        for (const auto& [nID, strText] : fall.eingaben)
            text(*pDlg, nID, strText);
        for (int nID : fall.knoepfe)
            klick(*pDlg, nID);
        klick(*pDlg, 1);
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted)) << qPrintable(boxen().join(u'|'));

        // The walk of scope 1 hands every picture over; the files are read on three workers.
        m_liste.Add(new CBild);
        // The pictures are allocated here and not deleted by the test: AddRecordIfMatch hands them
        // to the dialog.
        for (const auto& [strName, strPfad] : bilder) {
            auto* pBild = new CBild;
            pBild->SetText(strName, CBild::TEXT_BESCHREIBUNG);
            pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
            pDlg->AddRecordIfMatch(pBild);
        }
        // No Abwarten comes before this, so ShowResult itself has to wait for the reads still
        // running before it fills the list.
        pDlg->ShowResult();
        QStringList gefunden;
        for (const CBild* p : m_liste)
            gefunden.append(name(*p));
        EXPECT_EQ(gefunden, fall.gefunden) << "in read order, the list before replaced";
        // The hits now belong to the shown list; any left in the dialog would have two holders.
        EXPECT_TRUE(pDlg->Gefunden().empty());

        // The same answer for shown pictures filtered in place (scope 3), on the GUI thread.
        QStringList gefiltert;
        // These pictures live on the stack, so MatchPicture may only judge them and must not keep
        // them.
        for (const auto& [strName, strPfad] : bilder) {
            CBild bild;
            bild.SetText(strPfad, CBild::TEXT_DATEINAME);
            if (pDlg->MatchPicture(bild))
                gefiltert.append(strName);
        }
        EXPECT_EQ(gefiltert, fall.gefunden);
    }
}

TEST_F(DlgSearchBilddatenTest, ScopesThreeAndFourLeaveTheFilteredListAlone)
{
    // Searches the shown pictures and hands none over. ShowResult with no hits of its own must not
    // replace the five pictures of the fixture by an empty list.
    auto pDlg = oeffnenBD();
    klick(*pDlg, Res::IDC_SUCH_ANGEZEIGTE);
    klick(*pDlg, 1);
    ASSERT_EQ(pDlg->GetSearch().m_nSearchScope, int(SEARCH_ANGEZEIGTE));
    pDlg->ShowResult();
    EXPECT_EQ(m_liste.GetSize(), 5);
}

TEST_F(DlgSearchBilddatenTest, EveryScopeThatReadsDatabasesShowsItsHits)
{
    // Scopes 1, 2 and 5 walk databases (5: database folders opened by path) and replace the shown
    // list with their hits; 3 and 4 filtered the shown list in place and add nothing.
    const QString lesbar = jpeg(u"bereich.jpg"_s, {});
    const struct
    {
        int nScope;
        bool ersetzt;
    } faelle[] = { { SEARCH_AKTUELLE_DB, true }, { SEARCH_MEHRERE_DB, true }, { SEARCH_VERZEICHNISSE, true },
        { SEARCH_ANGEZEIGTE, false }, { SEARCH_MARKIERTE, false } };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.nScope);
        // Five fresh pictures for each scope, so that a size of 1 means replaced and 5 means left
        // alone.
        m_liste.DeleteAll(true);
        for (int i = 0; i < 5; ++i)
            m_liste.Add(new CBild);
        auto pDlg = oeffnenBD();
        klick(*pDlg, 1);
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
        // Written directly into the search after OK, past the controls, so that all five scopes
        // run through the same few lines.
        pDlg->GetSearch().m_nSearchScope = fall.nScope;
        auto* pBild = new CBild;
        pBild->SetText(u"Treffer"_s, CBild::TEXT_BESCHREIBUNG);
        pBild->SetText(lesbar, CBild::TEXT_DATEINAME);
        pDlg->AddRecordIfMatch(pBild);
        pDlg->ShowResult();
        if (fall.ersetzt) {
            // Must stop the test on a wrong size, because the next line reads element 0.
            ASSERT_EQ(m_liste.GetSize(), 1);
            EXPECT_EQ(name(*m_liste.GetAt(0)), u"Treffer"_s);
        } else {
            EXPECT_EQ(m_liste.GetSize(), 5);
        }
    }
}

TEST_F(DlgSearchBilddatenTest, ADialogEndedDuringASearchFreesWhatItHeld)
{
    // Esc or an early end: found pictures and pictures still being read die with the dialog
    // (the address sanitizer's leak check sees any that do not).
    const QString strPfad = jpeg(u"a.jpg"_s, {});
    // With 0 workers the hits already lie in the dialog when it goes out of scope; with 2, reads
    // may still be running then. Neither ShowResult nor Abwarten is called, so the destructor
    // alone has to clear up.
    for (int nArbeiter : { 0, 2 }) {
        auto pDlg = oeffnenBD(nArbeiter);
        klick(*pDlg, 1);
        for (int i = 0; i < 20; ++i) {
            auto* pBild = new CBild;
            pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
            pDlg->AddRecordIfMatch(pBild);
        }
    }
    EXPECT_EQ(m_liste.GetSize(), 5);
}

/// A window that counts its paint events: the repaints the pump serves while a search waits.
class BilddatenZaehlFenster : public QWidget
{
public:
    // Needs no atomic: paint events and the timer that reads it both run on the GUI thread.
    int nGemalt = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++nGemalt; }
};

TEST_F(DlgSearchBilddatenTest, EscAndRepaintsAreServedWhileAReadIsHeldAndAFailedReadIsListed)
{
    // Twenty pictures walked inside a pump as the search road runs them. Picture 2's read
    // waits on a latch (Esc stops the search while it waits) or picture 1's read fails.
    enum class Art { Esc, Wirft };
    struct Fall
    {
        const char* name;
        int nArbeiter;
        Art art;
    };
    // The Esc row needs workers: on the GUI thread the held read would block the very timer that
    // sends Esc and opens the latch.
    const Fall faelle[] = {
        { "Esc while a read is held", 2, Art::Esc },
        { "a failing read on the workers", 2, Art::Wirft },
        { "a failing read on the GUI thread", 0, Art::Wirft },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback = RecordingFeedback();
        auto pDlg = oeffnenBD(f.nArbeiter);
        klick(*pDlg, 1);
        QStringList pfade;
        for (int i = 0; i < 20; ++i)
            pfade.append(s_pDateien->file(u"lesung%1.jpg"_s.arg(i)));
        // Shared ownership, since the hook is stored in the dialog and runs on its workers.
        // `gehalten` reports that the held read was reached, `frei` lets it go on.
        auto frei = std::make_shared<std::atomic<bool>>(false);
        auto gehalten = std::make_shared<std::atomic<bool>>(false);
        // Takes the place of the real file check, so the twenty paths need no files behind them.
        // It must be set before the first picture is handed over, and it captures by value so that
        // no worker touches a local of the test.
        pDlg->dateiPruefen = [frei, gehalten, halt = pfade.at(2), wirft = pfade.at(1), art = f.art](
                                 const BilddatenSuche&, const QString& strPfad) {
            if (art == Art::Wirft && strPfad == wirft)
                throw std::runtime_error("Lesefehler");
            if (art == Art::Esc && strPfad == halt) {
                gehalten->store(true);
                // The limit lets a run whose latch is not opened fail after a minute instead of
                // hanging.
                const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!frei->load() && std::chrono::steady_clock::now() < bis)
                    QThread::msleep(1);
            }
            return true;
        };

        BilddatenZaehlFenster fenster;
        fenster.resize(40, 30);
        fenster.show();
        LongOperationPump pumpe(&fenster);
        QTimer zeitgeber;
        int nTicks = 0;
        int nGemaltBeimEsc = -1;
        // The ticks come only when events are processed, so each one is itself a sign that the
        // pump serves the window during the search.
        QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
            ++nTicks;
            fenster.update();
            // Fires once, after at least five ticks, with picture 2 held and pictures 0 and 1
            // already taken. The size stays at 2 even if the other worker has finished later
            // pictures, because results are taken in read order.
            if (f.art == Art::Esc && nGemaltBeimEsc < 0 && nTicks >= 5 && gehalten->load()
                && pDlg->Gefunden().size() == 2) {
                // Repaints and timers ran while the read was held; now Esc, then the latch
                // opens (the held read ends and its result must not arrive).
                nGemaltBeimEsc = fenster.nGemalt;
                // Posted, so that it reaches the window through the pump like a real key press;
                // the event queue then owns and deletes the event.
                QCoreApplication::postEvent(
                    &fenster, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                frei->store(true);
            }
        });
        // Starts at -1, so a walk that ended before the count was taken fails the check for 0.
        int nArbeiterNachher = -1;
        pumpe.run([&] {
            zeitgeber.start(5);
            for (const QString& strPfad : std::as_const(pfade)) {
                auto* pBild = new CBild;
                pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
                pDlg->AddRecordIfMatch(pBild);
            }
            pDlg->Abwarten();
            nArbeiterNachher = pDlg->ArbeiterAktiv();
            zeitgeber.stop();
        });
        frei->store(true);
        EXPECT_EQ(nArbeiterNachher, 0) << "every worker is joined when the walk returns";
        // A result still queued from a worker would be delivered now and show up in the lists
        // compared below.
        QCoreApplication::processEvents();
        QStringList gefunden;
        for (const auto& pBild : pDlg->Gefunden())
            gefunden.append(pBild->GetBildPath());
        if (f.art == Art::Esc) {
            EXPECT_EQ(gefunden, pfade.mid(0, 2)) << "what was taken before Esc stays, nothing after";
            EXPECT_GT(nGemaltBeimEsc, 0) << "a repaint was served while the read was held";
            EXPECT_TRUE(m_feedback.fehlerListe.isEmpty());
        } else {
            // Without the failing picture 1, nineteen of the twenty remain.
            QStringList erwartet = pfade;
            erwartet.removeAt(1);
            EXPECT_EQ(gefunden, erwartet) << "the search goes on past the failed read, in read order";
            EXPECT_EQ(m_feedback.fehlerListe,
                QStringList { StringTable::format(Res::IDS_SUCHE_DATEI_FEHLER, { pfade.at(1) }) });
        }
    }
}

} // namespace
