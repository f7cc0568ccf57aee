/*
 * Tests a combo box of folder paths that remembers when an entry was last used. An INI value
 * "text|time" is parsed into an entry, entries are merged or dropped by their time, and the list
 * goes back to its INI section when the combo box is saved or destroyed. Missing folders are
 * painted red from the answers of a check that runs on a worker thread, so several tests hold that
 * check up on purpose and release it later. The fixture supplies the INI file through the
 * services; a second, simpler list of recent folders is tested at the end on a plain QComboBox.
 */
#include "ui/controls/OwnerDrawComboBox.h"

#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"
#include "ui/controls/ComboBoxLastPath.h"
#include "ui/work/PfadAnfrage.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtGui/QFocusEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyleOptionViewItem>
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Has to match the section name spelled out in the INI texts below; otherwise the combo box would
// find nothing to load.
const QString kSektion = u"NeueDatenbank"_s;

// Gives each test its own INI file in a temporary tree and makes it the program profile. The
// services get a plain pointer, while m_ini keeps the ownership. Combo boxes in the tests are
// local variables, so they are destroyed, and save, while the profile still exists.
class OwnerDrawComboBoxTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        // An override replaces the base class's SetUp, so it has to be called explicitly, and
        // before the services are changed.
        CoreServicesFixture::SetUp();
        m_pfad = m_tmp.file(u"Korvinax.ini"_s);
        m_ini = std::make_unique<PrivateProfile>(m_pfad);
        changeServices([this](CoreServices& s) { s.document.programProfile = m_ini.get(); });
    }

    // Writes the INI as the text says (LF line ends).
    void ini(const char* text) { m_tmp.write(u"Korvinax.ini"_s, QByteArray(text)); }

    static QStringList texte(const QComboBox& combo)
    {
        QStringList l;
        for (int i = 0; i < combo.count(); ++i)
            l.append(combo.itemText(i));
        return l;
    }

    // Declared first and therefore destroyed last, after the profile that works on a file in it.
    TempTree m_tmp;
    QString m_pfad;
    std::unique_ptr<PrivateProfile> m_ini;
};

// ---- INI values ---------------------------------------------------------------------------

TEST(OwnerDrawComboBoxEntry, SplitsAtTheLastBarWhenATimeFollows)
{
    // The part after the last bar counts as a time only if it reads as a number with a decimal
    // point; blanks around it are allowed. Otherwise the whole value is the text and the time is
    // 0. So "/home/a|b|40179.250000" splits at its second bar, while "/home/a|b" does not split at
    // all.
    const struct
    {
        const char16_t* wert;
        const char16_t* text;
        double zeit;
    } faelle[] = {
        { u"D:\\Bilder|40179.500000", u"D:\\Bilder", 40179.5 },
        { u"/home/a|b|40179.250000", u"/home/a|b", 40179.25 },
        { u"/home/a|b", u"/home/a|b", 0.0 },
        { u"/home/a", u"/home/a", 0.0 },
        { u"/x|", u"/x|", 0.0 },
        { u"/x| 12.5 ", u"/x", 12.5 },
        // Written in a German locale by mistake: not a time, so all of it is text.
        { u"/x|40179,5", u"/x|40179,5", 0.0 },
        { u"/x|-1.5", u"/x", -1.5 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(QString::fromUtf16(f.wert).toStdString());
        const COwnerDrawComboBox::CComboBoxData d
            = COwnerDrawComboBox::ParseEntry(QString::fromUtf16(f.wert));
        EXPECT_EQ(d.m_strText, QString::fromUtf16(f.text));
        EXPECT_DOUBLE_EQ(d.m_dtZeit.m_dt, f.zeit);
        EXPECT_TRUE(d.m_dtZeit.isValid());
    }
}

TEST(OwnerDrawComboBoxEntry, WritesTheTimeWithSixDecimalsInTheCLocale)
{
    // A German default locale and C library locale must not turn the point into a comma.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null when the system lacks this locale. The test then goes on with only
    // Qt's default locale switched to German.
    const bool deutsch = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    COwnerDrawComboBox::CComboBoxData d;
    d.m_strText = u"/home/a|b"_s;
    d.m_dtZeit = COleDateTime(40179.25);
    const QString wert = COwnerDrawComboBox::FormatEntry(d);
    const COwnerDrawComboBox::CComboBoxData zurueck = COwnerDrawComboBox::ParseEntry(wert);
    // Both locales are reset before the checks, which do not return early, so no German setting is
    // left for later tests.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(vorher);
    Q_UNUSED(deutsch);
    EXPECT_EQ(wert, u"/home/a|b|40179.250000"_s);
    EXPECT_EQ(zurueck.m_strText, d.m_strText);
    EXPECT_DOUBLE_EQ(zurueck.m_dtZeit.m_dt, 40179.25);
}

// ---- adding ---------------------------------------------------------------------------------

TEST_F(OwnerDrawComboBoxTest, AddingTrimsAndComparesExactly)
{
    COwnerDrawComboBox combo;
    // The steps run on one combo box, so the counts build up. Trailing separators of either kind
    // are cut off, but a path made only of them stays "/". The last step names an entry already in
    // the list: it is selected again and the count remains 3.
    const struct
    {
        const char16_t* eingabe;
        const char16_t* ausgewaehlt;
        int anzahl;
    } schritte[] = {
        { u"  /bilder/urlaub/  ", u"/bilder/urlaub", 1 },
        { u"/bilder/urlaub\\", u"/bilder/urlaub", 1 },
        { u"/Bilder/Urlaub", u"/Bilder/Urlaub", 2 }, // other letter case: another folder
        { u"/", u"/", 3 },
        { u"///", u"/", 3 },
        { u"   ", u"/", 3 }, // nothing to add: the selection stays
        { u"", u"/", 3 },
        { u"/bilder/urlaub", u"/bilder/urlaub", 3 },
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(QString::fromUtf16(s.eingabe).toStdString());
        combo.AddEntry(QString::fromUtf16(s.eingabe));
        EXPECT_EQ(combo.currentText(), QString::fromUtf16(s.ausgewaehlt));
        EXPECT_EQ(combo.count(), s.anzahl);
    }
}

TEST_F(OwnerDrawComboBoxTest, AKnownEntryTakesTheLaterTime)
{
    COwnerDrawComboBox combo;
    const auto eintrag = [](const char16_t* text, double zeit) {
        COwnerDrawComboBox::CComboBoxData d;
        d.m_strText = QString::fromUtf16(text);
        d.m_dtZeit = COleDateTime(zeit);
        return d;
    };
    // The order of adding does not matter, only the larger time: 100 then 50 leaves 100, and 200
    // replaces it. The trailing slash in the third call is cut before comparing, so it meets the
    // same entry.
    combo.AddItem(eintrag(u"/a", 100.0));
    combo.AddItem(eintrag(u"/a", 50.0));
    EXPECT_DOUBLE_EQ(combo.GetItemData(0).m_dtZeit.m_dt, 100.0);
    combo.AddItem(eintrag(u"/a/", 200.0));
    EXPECT_DOUBLE_EQ(combo.GetItemData(0).m_dtZeit.m_dt, 200.0);
    EXPECT_EQ(combo.count(), 1);
}

TEST_F(OwnerDrawComboBoxTest, AFullListDropsTheEntryUsedLongestAgo)
{
    // With room for three entries, the fourth pushes out the one with the smallest time, and the
    // first of them on a tie. The new entry itself is not a candidate, although entries added by
    // text alone carry time 0, which is less than the other times in the first three cases.
    const struct
    {
        const char* fall;
        double zeiten[3];
        QStringList bleiben;
    } faelle[] = {
        { "oldest in the middle", { 300.0, 100.0, 200.0 }, { u"/0"_s, u"/2"_s, u"/neu"_s } },
        { "oldest last", { 300.0, 200.0, 100.0 }, { u"/0"_s, u"/1"_s, u"/neu"_s } },
        { "two share the oldest time: the first goes", { 200.0, 100.0, 100.0 },
            { u"/0"_s, u"/2"_s, u"/neu"_s } },
        { "none has a time", { 0.0, 0.0, 0.0 }, { u"/1"_s, u"/2"_s, u"/neu"_s } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // The combo box of the previous case saved its list when it was destroyed, so the INI has
        // to be emptied or that list would be loaded here.
        ini("");
        COwnerDrawComboBox combo;
        combo.InitHistory(kSektion, 3);
        for (int i = 0; i < 3; ++i) {
            COwnerDrawComboBox::CComboBoxData d;
            d.m_strText = u"/%1"_s.arg(i);
            d.m_dtZeit = COleDateTime(f.zeiten[i]);
            combo.AddItem(d);
        }
        combo.AddEntry(u"/neu"_s);
        EXPECT_EQ(texte(combo), f.bleiben);
        EXPECT_EQ(combo.currentText(), u"/neu"_s);
    }
}

TEST_F(OwnerDrawComboBoxTest, DeletingTheSelectionSelectsTheEntryBefore)
{
    COwnerDrawComboBox combo;
    for (const QString& t : { u"/a"_s, u"/b"_s, u"/c"_s })
        combo.AddEntry(t);
    combo.setCurrentIndex(2);
    combo.DeleteCurSel();
    EXPECT_EQ(texte(combo), (QStringList { u"/a"_s, u"/b"_s }));
    EXPECT_EQ(combo.currentText(), u"/b"_s);
    // Nothing stands before index 0, so after the deletion the entry that moves up, "/b", becomes
    // the selection.
    combo.setCurrentIndex(0);
    combo.DeleteCurSel();
    EXPECT_EQ(combo.currentText(), u"/b"_s);
    // Deleting the only entry empties the field.
    combo.DeleteCurSel();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_EQ(combo.lineEdit()->text(), QString());
    // No selection: nothing happens.
    combo.DeleteCurSel();
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(OwnerDrawComboBoxTest, LeavingTheFieldOrOpeningTheListAddsWhatWasTyped)
{
    COwnerDrawComboBox combo;
    combo.show();
    combo.lineEdit()->setText(u"/getippt/"_s);
    // The event is sent straight to the combo box, so the test does not depend on the window
    // system really moving the focus.
    QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&combo, &weg);
    EXPECT_EQ(texte(combo), QStringList { u"/getippt"_s });

    combo.lineEdit()->setText(u"/zweiter"_s);
    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(texte(combo), (QStringList { u"/getippt"_s, u"/zweiter"_s }));
    EXPECT_EQ(combo.currentText(), u"/zweiter"_s);
}

// ---- the INI ----------------------------------------------------------------------------------

TEST_F(OwnerDrawComboBoxTest, LoadingStopsAtTheFirstMissingKeyAndSelectsTheLastUsed)
{
    // Keys are read from 0 up to Count - 1, ending early at a gap: in the first case "/c" is lost
    // despite its later time. Key 2 is ignored in the case with Count=2, even with time 900. In
    // the merge case "/a" takes 300 from key 2 and so beats "/b" with 200. Equal times, or none,
    // select the first entry.
    const struct
    {
        const char* ini;
        QStringList texte;
        const char16_t* ausgewaehlt;
    } faelle[] = {
        { "[NeueDatenbank]\nCount=3\n0=/a|100.000000\n2=/c|300.000000\n", { u"/a"_s }, u"/a" },
        { "[NeueDatenbank]\nCount=3\n0=/a|100.000000\n1=/b|300.000000\n2=/c|200.000000\n",
            { u"/a"_s, u"/b"_s, u"/c"_s }, u"/b" },
        { "[NeueDatenbank]\nCount=3\n0=/a|300.000000\n1=/b|300.000000\n2=/c|200.000000\n",
            { u"/a"_s, u"/b"_s, u"/c"_s }, u"/a" },
        { "[NeueDatenbank]\nCount=2\n0=/a\n1=/b|0.000000\n", { u"/a"_s, u"/b"_s }, u"/a" },
        { "[NeueDatenbank]\nCount=2\n0=/a|100.000000\n1=/A|50.000000\n2=/x|900.000000\n",
            { u"/a"_s, u"/A"_s }, u"/a" },
        // Duplicates merge, keeping the later time.
        { "[NeueDatenbank]\nCount=3\n0=/a|100.000000\n1=/b|200.000000\n2=/a/|300.000000\n",
            { u"/a"_s, u"/b"_s }, u"/a" },
        { "[NeueDatenbank]\nCount=1\n0=\n", {}, u"" },
        { "[Anders]\nCount=1\n0=/a\n", {}, u"" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ini);
        ini(f.ini);
        COwnerDrawComboBox combo;
        combo.InitHistory(kSektion, COwnerDrawComboBox::kStandardMax);
        EXPECT_EQ(texte(combo), f.texte);
        EXPECT_EQ(combo.currentText(), QString::fromUtf16(f.ausgewaehlt));
    }
}

TEST_F(OwnerDrawComboBoxTest, SavingReplacesTheWholeSectionAndStampsTheSelection)
{
    // Loading ends after "/alt" because key 1 is missing, so "/rest" never enters the list. Saving
    // then has to remove keys 4 and Fremd as well, while the sections before and after stay as
    // they are.
    ini("[Vorher]\nX=1\n[NeueDatenbank]\nCount=5\n0=/alt|1.000000\n4=/rest|2.000000\nFremd=ja\n"
        "[Nachher]\nY=2\n");
    // The stamp is taken from the clock during the save, so it can only be checked against a time
    // read before and one read after.
    const COleDateTime vorher = COleDateTime::GetCurrentTime();
    {
        COwnerDrawComboBox combo;
        combo.InitHistory(kSektion, 4);
        combo.AddEntry(u"/home/a|b"_s);
        combo.AddEntry(u"/zweiter"_s);
        combo.setCurrentIndex(1); // "/home/a|b"
        // Destroying the combo box saves.
    }
    const COleDateTime nachher = COleDateTime::GetCurrentTime();
    EXPECT_EQ(m_ini->GetKeyNames(kSektion), (QStringList { u"Count"_s, u"0"_s, u"1"_s, u"2"_s }));
    EXPECT_EQ(m_ini->GetString(kSektion, u"Count"_s), u"3"_s);
    EXPECT_EQ(m_ini->GetString(kSektion, u"0"_s), u"/alt|1.000000"_s);
    // "/zweiter" was selected for a moment when it was added but still has time 0: the stamp goes
    // to the entry selected at the time of saving.
    EXPECT_EQ(m_ini->GetString(kSektion, u"2"_s), u"/zweiter|0.000000"_s);
    const COwnerDrawComboBox::CComboBoxData gewaehlt
        = COwnerDrawComboBox::ParseEntry(m_ini->GetString(kSektion, u"1"_s));
    EXPECT_EQ(gewaehlt.m_strText, u"/home/a|b"_s);
    // The file holds six decimals of a day, so rounding can move the stamp by up to half a
    // millionth, about 0.04 seconds. The margin of 1e-6 covers that.
    EXPECT_GE(gewaehlt.m_dtZeit.m_dt, vorher.m_dt - 1e-6);
    EXPECT_LE(gewaehlt.m_dtZeit.m_dt, nachher.m_dt + 1e-6);
    EXPECT_EQ(m_ini->GetString(u"Vorher"_s, u"X"_s), u"1"_s);
    EXPECT_EQ(m_ini->GetString(u"Nachher"_s, u"Y"_s), u"2"_s);

    // The "|" in the name comes back, and the last used entry is selected again.
    COwnerDrawComboBox wieder;
    // The stamped entry now has by far the latest time, against 1 and 0 for the others, which is
    // why loading selects it.
    wieder.InitHistory(kSektion, 4);
    EXPECT_EQ(texte(wieder), (QStringList { u"/alt"_s, u"/home/a|b"_s, u"/zweiter"_s }));
    EXPECT_EQ(wieder.currentText(), u"/home/a|b"_s);
}

TEST_F(OwnerDrawComboBoxTest, AReadOnlyIniIsNeverChanged)
{
    ini("[NeueDatenbank]\nCount=1\n0=/a|1.000000\n");
    ASSERT_TRUE(QFile::setPermissions(m_pfad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray vorher = TempTree::read(m_pfad);
    {
        COwnerDrawComboBox combo;
        combo.InitHistory(kSektion, 4);
        combo.AddEntry(u"/neu"_s);
        EXPECT_FALSE(combo.SaveHistory());
    }
    // Read after the block, so the check covers the save on destruction as well as the explicit
    // call.
    EXPECT_EQ(TempTree::read(m_pfad), vorher);
}

TEST_F(OwnerDrawComboBoxTest, WithoutASectionNothingIsReadOrWritten)
{
    ini("[NeueDatenbank]\nCount=1\n0=/a|1.000000\n");
    const QByteArray vorher = TempTree::read(m_pfad);
    {
        COwnerDrawComboBox combo;
        // An empty section name switches the history off: the list starts empty although the INI
        // has an entry, and SaveHistory reports false.
        combo.InitHistory(QString(), 4);
        EXPECT_EQ(combo.count(), 0);
        combo.AddEntry(u"/neu"_s);
        EXPECT_FALSE(combo.SaveHistory());
    }
    EXPECT_EQ(TempTree::read(m_pfad), vorher);
}

// ---- drawing ----------------------------------------------------------------------------------

// The list entry of `text` drawn by the combo box's delegate.
QImage gezeichnet(COwnerDrawComboBox& combo, const QString& text, bool ausgewaehlt)
{
    // Clearing first puts the entry at row 0, the row painted below. Adding it also starts its
    // folder check, so each call is a new fill.
    combo.clear();
    combo.AddEntry(text);
    QImage bild(200, 20, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    QStyleOptionViewItem option;
    option.initFrom(combo.view());
    option.rect = bild.rect();
    option.font = QFont(u"DejaVu Sans"_s, 12, QFont::Bold);
    option.state = QStyle::State_Enabled | (ausgewaehlt ? QStyle::State_Selected : QStyle::State_None);
    // The delegate is called directly with an image as its target, so the list need not be open or
    // visible.
    combo.view()->itemDelegate()->paint(&p, option, combo.model()->index(0, 0));
    p.end();
    return bild;
}

// Counts clearly red pixels only. The smoothed edges of letters mix with the white ground, for
// instance to (255, 127, 127), and are left out. Callers therefore compare with a threshold of 20
// for red text and with 0 for any other.
int rotePixel(const QImage& bild)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    return n;
}

TEST_F(OwnerDrawComboBoxTest, AMissingFolderIsDrawnInRed)
{
    COwnerDrawComboBox combo;
    const QString vorhanden = m_tmp.mkdir(u"da"_s);
    const QString fehlt = m_tmp.file(u"fehlt"_s);
    const QString datei = m_tmp.write(u"datei.txt"_s, "x");
    EXPECT_GT(rotePixel(gezeichnet(combo, fehlt, false)), 20);
    // A path that exists but is a plain file counts as a missing folder too.
    EXPECT_GT(rotePixel(gezeichnet(combo, datei, false)), 20);
    EXPECT_EQ(rotePixel(gezeichnet(combo, vorhanden, false)), 0);
    // The selected entry is drawn in the highlight colours, whatever it names.
    EXPECT_EQ(rotePixel(gezeichnet(combo, fehlt, true)), 0);
    EXPECT_TRUE(COwnerDrawComboBox::IsMissingFolder(fehlt));
    EXPECT_FALSE(COwnerDrawComboBox::IsMissingFolder(vorhanden));
}

// The folders are checked once per fill, on a worker: a check that hangs (a network mount
// that does not answer) holds up the fill only for the wait time and paints its entry red
// until it answers; painting never checks again.
TEST_F(OwnerDrawComboBoxTest, FoldersAreCheckedOncePerFillOnAWorkerNeverWhilePainting)
{
    // Shared by the test and the worker: the mutex guards the list and the thread flag, and the
    // promise lets the test decide when the hanging check may go on. The future is made from the
    // promise in its initializer, so freigabe must be declared before haengt.
    struct Pruefungen
    {
        std::mutex mutex;
        QStringList gefragt;
        bool bFremderThread = true;
        std::promise<void> freigabe;
        std::shared_future<void> haengt { freigabe.get_future().share() };
    };
    // Held by shared_ptr and copied into the check, so the state stays alive as long as the check
    // does, even if that outlasts this function.
    auto p = std::make_shared<Pruefungen>();
    const std::thread::id gui = std::this_thread::get_id();
    ini("[NeueDatenbank]\nCount=3\n0=/da|1.0\n1=/fehlt|2.0\n2=/netz/haengt|3.0\n");
    COwnerDrawComboBox combo;
    combo.SetOrdnerPruefung(
        [p, gui](const QString& text) {
            {
                // The lock covers only the notes and is released before the wait below. Held
                // across the wait, it would block the test when it reads the list while the check
                // hangs.
                const std::lock_guard<std::mutex> lock(p->mutex);
                p->gefragt.append(text);
                // Once a single call arrives on the GUI thread the flag turns false and stays so.
                p->bFremderThread = p->bFremderThread && std::this_thread::get_id() != gui;
            }
            if (text.startsWith(u"/netz/"_s))
                p->haengt.wait();
            return !text.startsWith(u"/fehlt"_s);
        },
        50);
    // The check must be set before this call, because loading the entries is what starts the
    // checks.
    combo.InitHistory(kSektion, 8);
    ASSERT_EQ(texte(combo), (QStringList { u"/da"_s, u"/fehlt"_s, u"/netz/haengt"_s }));

    // Paints an entry where it stands in the list. The helper gezeichnet cannot be used here: it
    // empties and refills the list, which would start new checks and spoil the count.
    const auto gemalt = [&](const QString& text) {
        const int i = combo.findText(text);
        QImage bild(200, 20, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter maler(&bild);
        QStyleOptionViewItem option;
        option.initFrom(combo.view());
        option.rect = bild.rect();
        option.font = QFont(u"DejaVu Sans"_s, 12, QFont::Bold);
        option.state = QStyle::State_Enabled;
        combo.view()->itemDelegate()->paint(&maler, option, combo.model()->index(i, 0));
        return rotePixel(bild) > 20;
    };
    struct Fall
    {
        QString text;
        bool bRot;
    };
    const Fall faelle[] = { { u"/da"_s, false }, { u"/fehlt"_s, true }, { u"/netz/haengt"_s, true } };
    // On a loaded machine the answer for "/da" may come after the fill's wait; until then the
    // entry is red, as a hanging one is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combo.IsRot(u"/da"_s); }, 5000));
    // Five rounds over three entries make 15 paints; the list of questions afterwards must still
    // have three.
    for (int runde = 0; runde < 5; ++runde)
        for (const Fall& f : faelle)
            EXPECT_EQ(gemalt(f.text), f.bRot) << qPrintable(f.text);
    {
        const std::lock_guard<std::mutex> lock(p->mutex);
        QStringList gefragt = p->gefragt;
        // Sorted on a copy, so the comparison does not depend on the order in which the folders
        // were asked for.
        gefragt.sort();
        EXPECT_EQ(gefragt, (QStringList { u"/da"_s, u"/fehlt"_s, u"/netz/haengt"_s }))
            << "once each, not per paint";
        EXPECT_TRUE(p->bFremderThread);
    }

    // The mount answers: its entry is drawn in the text colour, still without a new check.
    p->freigabe.set_value();
    // qWaitFor keeps processing events while it waits, so an answer passed from the worker to the
    // GUI thread can be delivered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !combo.IsRot(u"/netz/haengt"_s); }, 5000));
    EXPECT_FALSE(gemalt(u"/netz/haengt"_s));

    // A new entry is checked by itself.
    combo.AddEntry(u"/fehlt/auch"_s);
    // Red in either state, whether the answer "missing" has come already or is still awaited, so
    // no waiting is needed here.
    EXPECT_TRUE(gemalt(u"/fehlt/auch"_s));
    EXPECT_FALSE(combo.IsRot(u"/da"_s));
    const std::lock_guard<std::mutex> lock(p->mutex);
    // Three questions from loading plus one for the new entry: adding does not ask about the older
    // ones again.
    EXPECT_EQ(p->gefragt.size(), 4);
    EXPECT_EQ(p->gefragt.last(), u"/fehlt/auch"_s);
}

// A combo box may go while its folder check hangs: the check holds one of the path helper's
// workers (none of its own), the fill waited only its short time, and what the check finds
// later reaches nothing.
TEST_F(OwnerDrawComboBoxTest, TheComboBoxMayGoWhileItsCheckHangs)
{
    CPfadAnfrage& anfrage = CPfadAnfrage::Dienst();
    // The path helper is shared by the whole process, so checks left from earlier tests must
    // finish first; the count of one busy worker below would be wrong otherwise.
    ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.beschaeftigt() == 0; }, 10000));
    auto freigabe = std::make_shared<std::promise<void>>();
    std::shared_future<void> haengt = freigabe->get_future().share();
    // Set on the worker and read by the test, hence atomic; shared, because the check finishes
    // after the combo box and its block are gone.
    auto zurueck = std::make_shared<std::atomic<bool>>(false);
    ini("[NeueDatenbank]\nCount=2\n0=/netz/haengt|1.0\n1=/da|2.0\n");
    {
        COwnerDrawComboBox combo;
        combo.SetOrdnerPruefung(
            [haengt, zurueck](const QString& text) {
                if (text.startsWith(u"/netz/"_s)) {
                    haengt.wait();
                    *zurueck = true;
                }
                return true;
            },
            50);
        combo.InitHistory(kSektion, 8);
        EXPECT_TRUE(combo.IsRot(u"/netz/haengt"_s));
        EXPECT_TRUE(combo.IsRot(u"/da"_s)) << "checked after the hanging one";
        // One busy worker for two folders: the check for "/da" waits behind the hanging one
        // instead of occupying a second worker.
        EXPECT_EQ(anfrage.beschaeftigt(), 1);
        EXPECT_EQ(anfrage.workersAlive()->load(), CPfadAnfrage::kWorker);
        // Opening and closing the list must return while the check still hangs; the release comes
        // only after the block.
        combo.showPopup();
        combo.hidePopup();
    }
    freigabe->set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.offeneFragen() == 0; }, 10000));
    // Shows that the check really ran to its end after the combo box was destroyed, and was not
    // simply dropped.
    EXPECT_TRUE(*zurueck);
    // Processes events a little longer, so that an answer still on its way to the destroyed combo
    // box would arrive within this test.
    QTest::qWait(20);
}

// ---- the list of recent folders -----------------------------------------------------------------

TEST(ComboBoxLastPath, KeepsTenFoldersEachOnce)
{
    // AddPath is static and works on any QComboBox. It returns the index of the entry, new or
    // already present.
    QComboBox combo;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CComboBoxLastPath::AddPath(&combo, u"/ordner/%1"_s.arg(i)), i);
    EXPECT_EQ(CComboBoxLastPath::AddPath(&combo, u"/ordner/3/"_s), 3);
    EXPECT_EQ(combo.count(), 10);
    // The eleventh drops the first.
    EXPECT_EQ(CComboBoxLastPath::AddPath(&combo, u"/ordner/10"_s), 9);
    EXPECT_EQ(combo.count(), 10);
    // Reusing "/ordner/3" did not move it, so places follow the order of adding. Dropping index 0
    // shifts the rest down by one, and the new folder takes index 9.
    EXPECT_EQ(combo.itemText(0), u"/ordner/1"_s);
    EXPECT_EQ(combo.itemText(9), u"/ordner/10"_s);
}

TEST(ComboBoxLastPath, ComparesExactlyWithoutTrailingSeparators)
{
    // One combo box goes through all the steps, so a known path returns its old index and leaves
    // the count alone. "//" shrinks to "/" and not to nothing, while an empty path is refused with
    // -1.
    const struct
    {
        const char16_t* pfad;
        int index;
        int anzahl;
    } schritte[] = {
        { u"/bilder", 0, 1 },
        { u"/bilder/", 0, 1 },
        { u"/bilder\\", 0, 1 },
        { u"/Bilder", 1, 2 },
        { u"/", 2, 3 },
        { u"//", 2, 3 },
        { u"", -1, 3 },
    };
    QComboBox combo;
    for (const auto& s : schritte) {
        SCOPED_TRACE(QString::fromUtf16(s.pfad).toStdString());
        EXPECT_EQ(CComboBoxLastPath::AddPath(&combo, QString::fromUtf16(s.pfad)), s.index);
        EXPECT_EQ(combo.count(), s.anzahl);
    }
    EXPECT_EQ(combo.itemText(2), u"/"_s);
    // A null combo box gives the same -1 as an empty path.
    EXPECT_EQ(CComboBoxLastPath::AddPath(nullptr, u"/x"_s), -1);
}

} // namespace
