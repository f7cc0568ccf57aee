/*
 * Checks how mounted drives are read from mountinfo text, named and offered in two dialogs, one
 * for choosing drives and one for showing free space. A fixed mountinfo text is parsed with a fake
 * removability probe, and the resulting seven drives feed both dialogs through their source
 * structs, so the expected rows do not depend on the machine. The free-space tests add a query
 * that can be made to hang on one mount, which lets them close or destroy the dialog while a
 * worker is still inside it. The hang is released through a shared object that the query lambda
 * co-owns with the test. The last test asks the real file system.
 */
#include "admin/DlgFreeSpeicher.h"
#include "admin/DlgLaufwerke.h"
#include "admin/Laufwerk.h"

#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/work/PfadAnfrage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// A machine as /proc/self/mountinfo tells it: the system disk with / and /home, the
// kernel's pseudo file systems, a NAS over NFS, a CD whose mount point holds a blank
// (escaped as \040), a tmpfs on /tmp, the system's runtime tmpfs, a USB stick and an sshfs.
const QString kMountinfo = uR"(22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro
23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw
24 22 0:20 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw
25 24 0:26 / /sys/fs/cgroup rw,nosuid shared:9 - cgroup2 cgroup2 rw
26 22 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw,size=4000000k
27 22 0:25 / /run rw,nosuid,nodev shared:5 - tmpfs tmpfs rw,size=800000k
28 22 8:2 / /home rw,relatime shared:30 - ext4 /dev/sda2 rw
29 22 0:45 / /mnt/nas rw,relatime shared:40 - nfs4 server:/export rw,vers=4.2
30 22 11:0 / /media/anna/CD\0402024 ro,relatime shared:41 - iso9660 /dev/sr0 ro
31 22 0:31 / /tmp rw,nosuid shared:42 - tmpfs tmpfs rw
32 22 8:17 / /media/anna/STICK rw,relatime shared:43 - vfat /dev/sdb1 rw
33 28 0:50 / /home/anna/remote rw,relatime shared:44 - fuse.sshfs anna@host:/ rw
)"_s;

// Stands in for the kernel's removable flag: 8:17 is removable, other numbers with major 8 are
// fixed, and the rest are unknown. The CD at 11:0 therefore has to be recognised without help from
// this probe.
std::optional<bool> WechselFake(int nMajor, int nMinor)
{
    if (nMajor == 8 && nMinor == 17)
        return true;
    if (nMajor == 8)
        return false;
    return std::nullopt;
}

// Of the twelve mountinfo lines seven remain: proc, sysfs, cgroup2, devtmpfs and the tmpfs on /run
// are dropped, while the tmpfs on /tmp stays. Row numbers and counts in the dialog tests rely on
// these seven and their order.
QList<LAUFWERK> Fixture()
{
    return CLaufwerk::AusMountinfo(kMountinfo, &WechselFake);
}

// Labels are looked up by device path, not by mount point, so the single entry for /dev/sda2 ends
// up on the line of /home.
CDlgLaufwerke::Quelle LaufwerkeQuelle()
{
    CDlgLaufwerke::Quelle q;
    q.laufwerke = [] { return Fixture(); };
    q.bezeichnungen = [] { return QHash<QString, QString> { { u"/dev/sda2"_s, u"Daten"_s } }; };
    return q;
}

QStringList Wurzeln(const QList<LAUFWERK>& liste)
{
    QStringList out;
    for (const LAUFWERK& lw : liste)
        out.append(lw.strWurzel);
    return out;
}

} // namespace

TEST(Laufwerk, MountinfoGivesTheFileSystemsThatHoldFilesWithTheirKinds)
{
    struct Zeile
    {
        QString wurzel;
        LAUFWERK::Art art;
        QString quelle;
    };
    // The rows stand in mountinfo order because they are compared by index. The CD's root carries
    // a real blank, decoded from \040.
    const Zeile erwartet[] = {
        { u"/"_s, LAUFWERK::ART_FEST, u"/dev/sda1"_s },
        { u"/home"_s, LAUFWERK::ART_FEST, u"/dev/sda2"_s },
        { u"/mnt/nas"_s, LAUFWERK::ART_NETZ, u"server:/export"_s },
        { u"/media/anna/CD 2024"_s, LAUFWERK::ART_CD, u"/dev/sr0"_s },
        { u"/tmp"_s, LAUFWERK::ART_RAM, u"tmpfs"_s },
        { u"/media/anna/STICK"_s, LAUFWERK::ART_WECHSEL, u"/dev/sdb1"_s },
        { u"/home/anna/remote"_s, LAUFWERK::ART_NETZ, u"anna@host:/"_s },
    };
    const QList<LAUFWERK> liste = Fixture();
    // Must be an ASSERT: a longer list would make the loop below read past the end of the expected
    // rows.
    ASSERT_EQ(liste.size(), qsizetype(std::size(erwartet))) << Wurzeln(liste).join(u' ').toStdString();
    for (qsizetype i = 0; i < liste.size(); ++i) {
        EXPECT_EQ(liste[i].strWurzel, erwartet[i].wurzel) << i;
        EXPECT_EQ(liste[i].art, erwartet[i].art) << erwartet[i].wurzel.toStdString();
        EXPECT_EQ(liste[i].strQuelle, erwartet[i].quelle) << i;
    }
}

TEST(Laufwerk, KindsTextsAndTheRulesOfTheFileSystemTypes)
{
    struct Fall
    {
        QString typ;
        int major;
        std::optional<bool> wechsel;
        LAUFWERK::Art art;
        QString text;
    };
    const Fall faelle[] = {
        { u"ext4"_s, 8, false, LAUFWERK::ART_FEST, u"lokale Festplatte"_s },
        { u"vfat"_s, 8, true, LAUFWERK::ART_WECHSEL, u"Diskette / Wechselplatte"_s },
        // Removability unknown: a disk.
        { u"xfs"_s, 259, std::nullopt, LAUFWERK::ART_FEST, u"lokale Festplatte"_s },
        { u"nfs"_s, 0, std::nullopt, LAUFWERK::ART_NETZ, u"Netzwerklaufwerk"_s },
        { u"cifs"_s, 0, std::nullopt, LAUFWERK::ART_NETZ, u"Netzwerklaufwerk"_s },
        { u"udf"_s, 11, std::nullopt, LAUFWERK::ART_CD, u"CD / DVD  Laufwerk"_s },
        { u"tmpfs"_s, 0, std::nullopt, LAUFWERK::ART_RAM, u"RAM Laufwerk"_s },
        // btrfs subvolumes have no block device number.
        { u"btrfs"_s, 0, std::nullopt, LAUFWERK::ART_FEST, u"lokale Festplatte"_s },
        { u"fuse.unbekannt"_s, 0, std::nullopt, LAUFWERK::ART_UNBEKANNT, QString() },
    };
    for (const Fall& f : faelle) {
        // Ignores the device numbers and returns the row's own answer, so each row sets type,
        // major number and removability independently.
        const auto wechsel = [&f](int, int) { return f.wechsel; };
        const LAUFWERK::Art art = CLaufwerk::ArtVon(f.typ, f.major, 1, wechsel);
        EXPECT_EQ(art, f.art) << f.typ.toStdString();
        EXPECT_EQ(CLaufwerk::ArtText(art), f.text) << f.typ.toStdString();
    }
    // squashfs is in this list although it is a real on-disk format: the rule hides it like the
    // kernel's own file systems.
    for (const QString& typ : { u"proc"_s, u"sysfs"_s, u"cgroup2"_s, u"devpts"_s, u"squashfs"_s })
        EXPECT_TRUE(CLaufwerk::IstPseudo(typ)) << typ.toStdString();
    EXPECT_FALSE(CLaufwerk::IstPseudo(u"ext4"_s));
}

// A later mount on the same point covers the earlier one. For /mnt the NFS mount replaces the
// disk; /data vanishes entirely, because the proc mounted over its tmpfs is a pseudo file system
// and the covered tmpfs must not reappear.
TEST(Laufwerk, AMountPointMountedAgainCountsOnceWithTheVisibleFileSystem)
{
    const QString text = uR"(1 0 8:1 / / rw - ext4 /dev/sda1 rw
2 1 8:17 / /mnt rw - ext4 /dev/sdb1 rw
3 1 0:40 / /mnt rw - nfs srv:/a rw
4 1 0:41 / /data rw - tmpfs tmpfs rw
5 1 0:42 / /data rw - proc proc rw
)"_s;
    const QList<LAUFWERK> liste = CLaufwerk::AusMountinfo(text, {});
    EXPECT_EQ(Wurzeln(liste), (QStringList { u"/"_s, u"/mnt"_s }));
    // Guards the index access below, which the EXPECT above would not stop.
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[1].art, LAUFWERK::ART_NETZ);
}

// Each bad line breaks one thing: no fields at all, no " - " separator, a device number without
// major and minor, and a relative mount point. The good line comes last, so it also shows that
// parsing goes on after a bad one.
TEST(Laufwerk, DamagedMountinfoLinesAreSkipped)
{
    const QString text
        = u"garbage\n1 0 8:1 / / rw\n2 0 x / /a rw - ext4 /dev/x rw\n3 0 8:1 / rel rw - ext4 /dev/x rw\n"
          u"4 0 8:1 / /gut rw - ext4 /dev/sda1 rw\n"_s;
    EXPECT_EQ(Wurzeln(CLaufwerk::AusMountinfo(text, {})), QStringList { u"/gut"_s });
}

TEST(Laufwerk, VolumeLabelsComeFromTheLinksWithTheirEscapesDecoded)
{
    TempTree tree;
    const QString ziel = tree.write(u"dev/sdb1"_s);
    tree.mkdir(u"by-label"_s);
    // The link name holds a literal backslash followed by x20, the way udev writes a blank in a
    // label.
    ASSERT_TRUE(QFile::link(ziel, tree.file(u"by-label/Mein\\x20Stick"_s)));
    // A plain file among the links, which must not count as a label; hence the size of 1 below.
    tree.write(u"by-label/keinlink"_s);
    const QHash<QString, QString> namen = CLaufwerk::Bezeichnungen(tree.file(u"by-label"_s));
    EXPECT_EQ(namen.size(), 1);
    // The key is the canonical path of the link's target, so the lookup still matches if the
    // temporary folder itself is reached through a symbolic link.
    EXPECT_EQ(namen.value(QFileInfo(ziel).canonicalFilePath()), u"Mein Stick"_s);
}

// Below 1 MB the text is in KByte, from 1 MB on in MByte, rounded down in both cases. One byte
// less than 1 MB is 1048575 / 1024 = 1023.99 and gives "1.023 KByte"; an unknown size gives
// "unbestimmt", not zero.
TEST(Laufwerk, FreeSpaceTexts)
{
    struct Fall
    {
        std::optional<quint64> bytes;
        QString text;
    };
    const quint64 kb = 1024, mb = kb * 1024, tb = mb * 1024 * 1024;
    const Fall faelle[] = {
        { 0, u"0 KByte"_s },
        { 1023, u"0 KByte"_s },
        { 512 * kb, u"512 KByte"_s },
        { mb - 1, u"1.023 KByte"_s },
        { mb, u"1 MByte"_s },
        { 1234 * mb + 5, u"1.234 MByte"_s },
        // Beyond 32 bits of MB as of bytes: no wrap.
        { 3 * tb, u"3.145.728 MByte"_s },
        { std::nullopt, u"unbestimmt"_s },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CLaufwerk::FreiText(f.bytes), f.text) << f.text.toStdString();
}

// The list is split at semicolons and fields are compared whole, apart from a trailing slash.
// Plain substring search would find "/home" in "/home/anna;" and "/" in any field.
TEST(Laufwerk, DriveListFieldsMatchWholeMountPoints)
{
    struct Fall
    {
        QString wurzel;
        QString liste;
        bool drin;
    };
    const Fall faelle[] = {
        { u"/home"_s, u"/home;"_s, true },
        { u"/home"_s, u"/;/home;/mnt;"_s, true },
        { u"/home"_s, u"/home/;"_s, true },
        { u"/"_s, u"/;"_s, true },
        { u"/"_s, u"/home;"_s, false },
        { u"/home"_s, u"/ho;"_s, false },
        { u"/home"_s, u"/home/anna;"_s, false },
        // Linux names differ by case.
        { u"/home"_s, u"/HOME;"_s, false },
        { u"/home"_s, QString(), false },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CLaufwerk::InListe(f.wurzel, f.liste), f.drin)
            << f.wurzel.toStdString() << " in " << f.liste.toStdString();
}

// An empty preset ticks the fixed disks, but a preset naming only an unknown drive ticks nothing:
// the default applies to a missing preset, not to one without a match.
TEST(DlgLaufwerke, LinesTicksAndTheChosenDrives)
{
    struct Fall
    {
        QString vorgabe;
        QStringList gehakt;
    };
    const Fall faelle[] = {
        // No preset: the fixed disks.
        { QString(), { u"/"_s, u"/home"_s } },
        { u"/home;"_s, { u"/home"_s } },
        { u"/mnt/nas;/tmp;"_s, { u"/mnt/nas"_s, u"/tmp"_s } },
        { u"/media/anna/CD 2024;"_s, { u"/media/anna/CD 2024"_s } },
        { u"/nirgends;"_s, {} },
    };
    for (const Fall& f : faelle) {
        CDlgLaufwerke dlg(nullptr, LaufwerkeQuelle());
        // The preset has to be set before InitDialog, which fills the list and sets the ticks from
        // it.
        dlg.m_strVorgabe = f.vorgabe;
        dlg.InitDialog();
        CMyCheckListBox* liste = dlg.findChild<CMyCheckListBox*>(u"ctl_1156"_s);
        ASSERT_EQ(liste, dlg.Liste());
        ASSERT_EQ(liste->count(), 7);
        QStringList gehakt;
        for (int i = 0; i < liste->count(); ++i) {
            // The item data holds the index of the drive, so the line is mapped back through it
            // and not through its position or its padded text.
            if (liste->GetCheck(i))
                gehakt.append(dlg.Laufwerk(int(liste->GetItemData(i))).strWurzel);
        }
        EXPECT_EQ(gehakt, f.gehakt) << f.vorgabe.toStdString();

        dlg.findChild<QPushButton*>(u"ctl_1"_s)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The result has a semicolon after the last drive too, for example "/;/home;", the same
        // form the preset takes. With nothing ticked it is an empty string, not a lone semicolon.
        EXPECT_EQ(dlg.m_strLaufwerke, f.gehakt.isEmpty() ? QString() : f.gehakt.join(u';') + u';')
            << f.vorgabe.toStdString();
    }
}

TEST(DlgLaufwerke, EachLineShowsRootLabelAndKindInColumns)
{
    CDlgLaufwerke dlg(nullptr, LaufwerkeQuelle());
    dlg.InitDialog();
    const QListWidget* liste = dlg.Liste();
    // The root column is as wide as the longest mount point plus one.
    const int breite = int(u"/media/anna/CD 2024"_s.size()) + 1;
    // The longest mount point has 19 characters, so the columns are 20, 15 and 24 wide and the
    // line is 59 characters long, trailing blanks included.
    EXPECT_EQ(liste->item(1)->text(),
        u"/home"_s.leftJustified(breite) + u"Daten"_s.leftJustified(15)
            + u"lokale Festplatte"_s.leftJustified(24));
    // A drive without a label keeps its 15 blanks, so the kind still starts in the same column.
    EXPECT_EQ(liste->item(2)->text(),
        u"/mnt/nas"_s.leftJustified(breite) + QString(15, u' ') + u"Netzwerklaufwerk"_s.leftJustified(24));
    dlg.show();
    SaveScreenshot(dlg, u"dlg-laufwerke"_s);
}

namespace {

// A free-space query whose answer for one mount point waits until the test lets it go, the
// way a query on a vanished NFS server hangs. Shared with the worker, so it outlives the
// dialog.
struct Haenger
{
    // Guards the three flags below, which the test thread and the workers both use.
    std::mutex lock;
    std::condition_variable cv;
    // Never set back to false: once released, later queries on the mount pass straight through,
    // which the reopening test relies on.
    bool frei = false;
    bool drin = false; ///< a worker waits in the hanging query
    // Set just before the query returns, so it says that the wait is over, not that the worker has
    // already handed on its answer.
    bool zurueck = false;

    void Loslassen()
    {
        // Notifies all waiters because several workers may hang in the query at once, and the same
        // condition variable also serves the test's own waits.
        std::lock_guard<std::mutex> g(lock);
        frei = true;
        cv.notify_all();
    }
    bool WarteAufEintritt()
    {
        std::unique_lock<std::mutex> g(lock);
        // The predicate also covers a worker that arrived before this call. After ten seconds the
        // result is false, so a failure does not block the test run.
        return cv.wait_for(g, std::chrono::seconds(10), [this] { return drin; });
    }
    bool WarteAufRueckkehr()
    {
        std::unique_lock<std::mutex> g(lock);
        return cv.wait_for(g, std::chrono::seconds(10), [this] { return zurueck; });
    }
};

// With a null pointer nothing hangs and /mnt/nas falls through to the last answer, 2 << 30 bytes
// or "2.048 MByte".
CDlgFreeSpeicher::Quelle FreiQuelle(std::shared_ptr<Haenger> haenger)
{
    CDlgFreeSpeicher::Quelle q;
    q.laufwerke = [] { return Fixture(); };
    // The lambda holds its own shared_ptr, so the mutex and condition variable live on while a
    // worker waits on them, even after the dialog is gone.
    q.frei = [haenger](const QString& wurzel) -> std::optional<quint64> {
        if (wurzel == u"/mnt/nas"_s && haenger) {
            std::unique_lock<std::mutex> g(haenger->lock);
            haenger->drin = true;
            haenger->cv.notify_all();
            // Waiting gives up the mutex, so Loslassen and further workers can get in while this
            // one hangs.
            haenger->cv.wait(g, [&] { return haenger->frei; });
            haenger->zurueck = true;
            haenger->cv.notify_all();
            return quint64(1) << 40;
        }
        if (wurzel == u"/"_s)
            return quint64(3) << 40;
        if (wurzel == u"/home"_s)
            return quint64(700) << 10;
        if (wurzel == u"/tmp"_s)
            return std::nullopt;
        return quint64(2) << 30;
    };
    return q;
}

QStringList ZeileVon(const CNeuListCtrl* liste, int row)
{
    return { liste->GetItemText(row, 0), liste->GetItemText(row, 1), liste->GetItemText(row, 2) };
}

} // namespace

TEST(DlgFreeSpeicher, TheWorkerFillsOneRowPerDriveInOrder)
{
    CDlgFreeSpeicher dlg(nullptr, FreiQuelle(nullptr));
    // The spy is connected before InitDialog starts the work, so the end signal cannot be missed.
    QSignalSpy fertig(&dlg, &CDlgFreeSpeicher::Fertig);
    dlg.InitDialog();
    EXPECT_EQ(dlg.GetZustand(), CDlgFreeSpeicher::ZUSTAND_LAEUFT);
    EXPECT_EQ(dlg.cursor().shape(), Qt::WaitCursor);
    ASSERT_TRUE(fertig.wait(10000));
    EXPECT_EQ(dlg.GetZustand(), CDlgFreeSpeicher::ZUSTAND_RUHE);
    EXPECT_NE(dlg.cursor().shape(), Qt::WaitCursor);

    const CNeuListCtrl* liste = dlg.findChild<CNeuListCtrl*>(u"ctl_1075"_s);
    ASSERT_EQ(liste, dlg.Liste());
    ASSERT_EQ(liste->GetItemCount(), 7);
    EXPECT_EQ(ZeileVon(liste, 0), (QStringList { u"/"_s, u"lokale Festplatte"_s, u"3.145.728 MByte"_s }));
    EXPECT_EQ(ZeileVon(liste, 1), (QStringList { u"/home"_s, u"lokale Festplatte"_s, u"700 KByte"_s }));
    EXPECT_EQ(ZeileVon(liste, 2), (QStringList { u"/mnt/nas"_s, u"Netzwerklaufwerk"_s, u"2.048 MByte"_s }));
    EXPECT_EQ(ZeileVon(liste, 4), (QStringList { u"/tmp"_s, u"RAM Laufwerk"_s, u"unbestimmt"_s }));
    dlg.show();
#if !defined(__SANITIZE_THREAD__)
    // Not under ThreadSanitizer: Qt's own (uninstrumented) pool threads that render the
    // picture are reported racing with each other inside Qt.
    SaveScreenshot(dlg, u"dlg-freespeicher"_s);
#endif
}

TEST(DlgFreeSpeicher, ClosingWhileAMountHangsClosesAtOnceAndDropsLateRows)
{
    auto haenger = std::make_shared<Haenger>();
    CDlgFreeSpeicher dlg(nullptr, FreiQuelle(haenger));
    QSignalSpy fertig(&dlg, &CDlgFreeSpeicher::Fertig);
    dlg.show();
    dlg.InitDialog();
    // The two rows before the hanging mount arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Liste()->GetItemCount() == 2; }, 10000));
    EXPECT_EQ(dlg.GetZustand(), CDlgFreeSpeicher::ZUSTAND_LAEUFT);
    // Two rows on screen do not prove that the worker has reached the third query, so its entry is
    // awaited separately before closing.
    ASSERT_TRUE(haenger->WarteAufEintritt());

    // "Schließen" returns with the dialog closed while the query still hangs: nothing waits.
    dlg.findChild<QPushButton*>(u"ctl_2"_s)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    // The mount answers late: neither its row nor the end reaches the closed dialog.
    haenger->Loslassen();
    ASSERT_TRUE(haenger->WarteAufRueckkehr());
    // Runs the event loop after the release, so a row or end signal still on its way would be
    // delivered and fail the counts below.
    QTest::qWait(100);
    EXPECT_EQ(dlg.Liste()->GetItemCount(), 2);
    EXPECT_EQ(fertig.count(), 0);
}

TEST(DlgFreeSpeicher, TheDialogMayGoWhileTheWorkerStillWaits)
{
    auto haenger = std::make_shared<Haenger>();
    {
        // The inner block destroys the dialog while its worker is held in the query.
        CDlgFreeSpeicher dlg(nullptr, FreiQuelle(haenger));
        dlg.InitDialog();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Liste()->GetItemCount() == 2; }, 10000));
        // The dialog goes while the worker is inside the hanging query, not before it got there.
        ASSERT_TRUE(haenger->WarteAufEintritt());
    }
    // The worker comes back to a state it shares only with itself.
    haenger->Loslassen();
    ASSERT_TRUE(haenger->WarteAufRueckkehr());
    // Leaves the worker time to carry on past the query now that the dialog no longer exists.
    QTest::qWait(50);
}

// A mount that hangs, the dialog opened again and again: each opening holds one more of the
// path helper's workers and never starts a thread of its own; once all of them hang the dialog
// shows no row yet and still closes at once. When the mount answers, nothing reaches the closed
// dialogs, and the next opening fills its rows, answered on the GUI thread.
TEST(DlgFreeSpeicher, AHangingMountHoldsOneWorkerPerOpeningAndNoneBeyondTheHelpers)
{
    CPfadAnfrage& anfrage = CPfadAnfrage::Dienst();
    // The path helper is shared by the whole process, so workers still busy from earlier tests
    // must finish first or the counts below would be off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.beschaeftigt() == 0; }, 10000));
    const auto alive = anfrage.workersAlive();
    const int nWorker = CPfadAnfrage::kWorker;
    ASSERT_EQ(alive->load(), nWorker);

    auto haenger = std::make_shared<Haenger>();
    // Collects the ids of the threads that run the query. It is shared with the lambda and has its
    // own mutex because several workers write to it.
    auto fragende = std::make_shared<std::pair<std::mutex, QSet<Qt::HANDLE>>>();
    CDlgFreeSpeicher::Quelle quelle = FreiQuelle(haenger);
    // The capture copies the old query before the assignment replaces it, so the wrapper calls the
    // original and not itself.
    quelle.frei = [frei = quelle.frei, fragende](const QString& wurzel) {
        {
            const std::lock_guard<std::mutex> g(fragende->first);
            fragende->second.insert(QThread::currentThreadId());
        }
        // Called after the inner block has released the mutex; a hanging query would otherwise
        // keep the next worker from recording its id.
        return frei(wurzel);
    };
    std::vector<std::unique_ptr<CDlgFreeSpeicher>> geschlossen;
    // One opening more than there are workers: the last dialog finds them all hanging and cannot
    // even get an answer for "/".
    for (int i = 1; i <= nWorker + 1; ++i) {
        SCOPED_TRACE(i);
        auto dlg = std::make_unique<CDlgFreeSpeicher>(nullptr, quelle);
        dlg->show();
        dlg->InitDialog();
        if (i <= nWorker) {
            // The rows above the mount come; those below wait for it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.beschaeftigt() == i; }, 10000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->Liste()->GetItemCount() == 2; }, 10000));
        }
        // Gives an unwanted extra row or thread time to show up before the counts are checked.
        QTest::qWait(50);
        EXPECT_EQ(dlg->Liste()->GetItemCount(), i <= nWorker ? 2 : 0);
        EXPECT_EQ(dlg->GetZustand(), CDlgFreeSpeicher::ZUSTAND_LAEUFT);
        EXPECT_EQ(alive->load(), nWorker);
        EXPECT_EQ(anfrage.beschaeftigt(), std::min(i, nWorker));
#if !defined(__SANITIZE_THREAD__)
        if (i == 1)
            SaveScreenshot(*dlg, u"dlg-freespeicher-haengt"_s);
#endif
        dlg->findChild<QPushButton*>(u"ctl_2"_s)->click();
        EXPECT_FALSE(dlg->isVisible());
        geschlossen.push_back(std::move(dlg));
    }
    geschlossen.pop_back(); // one goes while its questions still wait

    haenger->Loslassen();
    // The queue must be empty before the closed dialogs are checked, otherwise a late answer might
    // simply not have arrived yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.offeneFragen() == 0; }, 10000));
    QTest::qWait(50);
    // The dialog that never had a row was the one removed above, so each one left must still show
    // exactly its two rows.
    for (const auto& dlg : geschlossen)
        EXPECT_EQ(dlg->Liste()->GetItemCount(), 2);
    EXPECT_EQ(alive->load(), nWorker);

    // The mount now answers at once, so this dialog gets its seven rows from the same workers that
    // hung before.
    CDlgFreeSpeicher dlg(nullptr, quelle);
    QSignalSpy fertig(&dlg, &CDlgFreeSpeicher::Fertig);
    Qt::HANDLE fertigIn = nullptr;
    QObject::connect(&dlg, &CDlgFreeSpeicher::Fertig, &dlg, [&] { fertigIn = QThread::currentThreadId(); });
    dlg.InitDialog();
    ASSERT_TRUE(fertig.wait(10000));
    EXPECT_EQ(dlg.Liste()->GetItemCount(), 7);
    EXPECT_EQ(fertigIn, QThread::currentThreadId());
    // Workers write to the set under this mutex, so it is held while the set is read.
    const std::lock_guard<std::mutex> g(fragende->first);
    EXPECT_FALSE(fragende->second.contains(QThread::currentThreadId()));
    // However many dialogs were opened, the query ran on no more distinct threads than the helper
    // has workers.
    EXPECT_LE(fragende->second.size(), nWorker);
}

// The real amount changes constantly, so it is only required to be above zero; a path that does
// not exist must give no value instead of 0.
TEST(DlgFreeSpeicher, TheFileSystemQueryReadsThisMachine)
{
    TempTree tree;
    const std::optional<quint64> frei = CDlgFreeSpeicher::FreiStatvfs(tree.path());
    ASSERT_TRUE(frei.has_value());
    EXPECT_GT(*frei, 0u);
    EXPECT_FALSE(CDlgFreeSpeicher::FreiStatvfs(tree.file(u"fehlt"_s)).has_value());
}
