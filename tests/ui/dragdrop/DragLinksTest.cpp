// How long the readable names of a drag live: a drag without a drop, a receiver that reads
// the files (or does not), a picture deleted while its name is still offered, and what a
// crashed run left behind.

#include "ui/dragdrop/DragLinks.h"

#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// A receiver reads a file whole, as a file manager copying it does.
void lesen(const QString& strPfad)
{
    QFile datei(strPfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << qPrintable(strPfad);
    datei.readAll();
}

/// Long enough for the quiet while (50 ms in these tests) and the queued removal.
void warten()
{
    QTest::qWait(400);
}

} // namespace

TEST(DragLinksLeben, LinksGoWhenTheDragFailsTheReceiverHasReadThemOrThePictureLeaves)
{
    struct Zug
    {
        CDragLinks& links;
        QString a, b; // the picture files
        QStringList angeboten; // their links
        std::unique_ptr<QFile> offen; // a receiver still reading
    };
    struct Fall
    {
        const char* was;
        std::function<void(Zug&)> tun;
        bool bLinkA, bLinkB; // the links that exist afterwards
    };
    const Fall faelle[] = {
        { "no drop", [](Zug& z) { z.links.ZugBeendet(false); }, false, false },
        { "dropped, nothing read", [](Zug& z) { z.links.ZugBeendet(true); }, true, true },
        { "dropped, one of two read",
            [](Zug& z) {
                z.links.ZugBeendet(true);
                lesen(z.angeboten[0]);
            },
            true, true },
        { "dropped, both read",
            [](Zug& z) {
                z.links.ZugBeendet(true);
                lesen(z.angeboten[0]);
                lesen(z.angeboten[1]);
            },
            false, false },
        { "read during the drop, before the drag returned",
            [](Zug& z) {
                lesen(z.angeboten[0]);
                lesen(z.angeboten[1]);
                z.links.ZugBeendet(true);
            },
            false, false },
        { "read, but one still open",
            [](Zug& z) {
                z.links.ZugBeendet(true);
                lesen(z.angeboten[1]);
                z.offen = std::make_unique<QFile>(z.angeboten[0]);
                ASSERT_TRUE(z.offen->open(QIODevice::ReadOnly));
                z.offen->read(10);
            },
            true, true },
        { "read, never dropped: the drag's end decides",
            [](Zug& z) {
                lesen(z.angeboten[0]);
                lesen(z.angeboten[1]);
            },
            true, true },
        { "a second end of the same drag changes nothing",
            [](Zug& z) {
                z.links.ZugBeendet(true);
                z.links.ZugBeendet(false);
            },
            true, true },
        { "picture deleted", [](Zug& z) { ASSERT_TRUE(QFile::remove(z.a)); }, false, true },
        { "picture moved away (the trash)",
            [](Zug& z) {
                z.links.ZugBeendet(true);
                ASSERT_TRUE(QFile::rename(z.b, z.b + u".weg"_s));
            },
            true, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        TempTree tree;
        CDragLinks links({ tree.path() + u"/links"_s });
        links.SetRuhe(50);
        Zug zug { links, tree.write(u"db/0000/0001.jpg"_s, "eins"), tree.write(u"db/0000/0002.jpg"_s, "zwei"),
            {}, nullptr };
        zug.angeboten = links.Anbieten({ zug.a, zug.b }, { u"Am See.jpg"_s, u"Berge.jpg"_s });
        ASSERT_EQ(links.Links(), zug.angeboten);

        fall.tun(zug);
        warten();
        EXPECT_EQ(QFileInfo::exists(zug.angeboten[0]), fall.bLinkA);
        EXPECT_EQ(QFileInfo::exists(zug.angeboten[1]), fall.bLinkB);
        QStringList bleiben;
        if (fall.bLinkA)
            bleiben.append(zug.angeboten[0]);
        if (fall.bLinkB)
            bleiben.append(zug.angeboten[1]);
        EXPECT_EQ(links.Links(), bleiben);
        // A drag whose links are all gone leaves no folder behind.
        EXPECT_EQ(QFileInfo::exists(QFileInfo(zug.angeboten[0]).path()), fall.bLinkA || fall.bLinkB);
        // The pictures' own files are never touched.
        EXPECT_EQ(TempTree::read(zug.a), QFileInfo::exists(zug.a) ? QByteArray("eins") : QByteArray());

        if (zug.offen) {
            // The last reader closes: the drag goes after the quiet while.
            zug.offen.reset();
            warten();
            EXPECT_TRUE(links.Links().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(zug.angeboten[0]));
        }
    }
}

TEST(DragLinksLeben, AnEarlierDragsRemovalLeavesTheNextDragsLinks)
{
    TempTree tree;
    const QString a = tree.write(u"db/0000/0001.jpg"_s, "eins");
    CDragLinks links({ tree.path() + u"/links"_s });
    links.SetRuhe(50);
    const QStringList erster = links.Anbieten({ a }, { u"Bild.jpg"_s });
    links.ZugBeendet(true);
    const QStringList zweiter = links.Anbieten({ a }, { u"Bild.jpg"_s });
    links.ZugBeendet(true);
    lesen(erster[0]);
    warten();
    EXPECT_FALSE(QFileInfo::exists(erster[0]));
    EXPECT_TRUE(QFileInfo::exists(zweiter[0]));
    // Deleting the picture takes the other drag's link too.
    ASSERT_TRUE(QFile::remove(a));
    warten();
    EXPECT_FALSE(QFileInfo::exists(zweiter[0]));
    EXPECT_TRUE(links.Links().isEmpty());
}

TEST(DragLinksLeben, WhatACrashedRunLeftIsRemovedAtTheNextStart)
{
    TempTree tree;
    const QString strBasis = tree.mkdir(u"tmp"_s);
    const QString strBild = tree.write(u"db/0000/0001.jpg"_s, "bytes");

    // A run that is still alive, with a drag of its own.
    CDragLinks lebend({ strBasis });
    const QStringList lebendAngeboten = lebend.Anbieten({ strBild }, { u"Bild.jpg"_s });
    ASSERT_EQ(lebend.Ordner().size(), 1);

    // A run that ends without its destructors, as a crash does, after a drag.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        CDragLinks abgestuerzt({ strBasis });
        const QStringList angeboten = abgestuerzt.Anbieten({ strBild }, { u"Bild.jpg"_s });
        ::_exit(angeboten.value(0) != strBild && QFileInfo::exists(lebendAngeboten.value(0)) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the crashed run made no link, or took the live run's";
    QStringList nachAbsturz = QDir(strBasis).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    nachAbsturz.removeOne(QFileInfo(lebend.Ordner().value(0)).fileName());
    ASSERT_EQ(nachAbsturz.size(), 1);
    const QString strAbgestuerzt = strBasis + u'/' + nachAbsturz[0];

    // A folder without a lock: one a minute old, one just made (a run between making its
    // folder and locking it); and a folder of another name.
    const QString strAlt = tree.mkdir(u"tmp/korvinax-ziehen-alt123"_s);
    const QString strNeu = tree.mkdir(u"tmp/korvinax-ziehen-neu123"_s);
    const QString strAnders = tree.mkdir(u"tmp/anderes-programm"_s);
    const timeval vorZweiMinuten[2] = { { ::time(nullptr) - 120, 0 }, { ::time(nullptr) - 120, 0 } };
    ASSERT_EQ(::utimes(QFile::encodeName(strAlt).constData(), vorZweiMinuten), 0);

    EXPECT_EQ(CDragLinks::VerwaisteOrdner(strBasis).size(), 2);
    CDragLinks naechsterStart({ strBasis });
    EXPECT_FALSE(QFileInfo::exists(strAbgestuerzt));
    EXPECT_FALSE(QFileInfo::exists(strAlt));
    EXPECT_TRUE(QFileInfo::exists(lebend.Ordner().value(0)));
    EXPECT_TRUE(QFileInfo::exists(lebendAngeboten.value(0)));
    EXPECT_TRUE(QFileInfo::exists(strNeu));
    EXPECT_TRUE(QFileInfo::exists(strAnders));
    EXPECT_EQ(TempTree::read(strBild), QByteArray("bytes"));
    // Made nothing of its own yet.
    EXPECT_TRUE(naechsterStart.Ordner().isEmpty());
}
