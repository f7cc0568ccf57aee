#include "core/image/BildEigenschaftDatei.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "platform/exif/PropertyItems.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

PropertyItem item(quint32 id, quint16 type, const QByteArray& value)
{
    return PropertyItem { id, type, value };
}

class BildEigenschaftDatei : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_ini = std::make_unique<PrivateProfile>(
            m_tree.write("Korvinax.ini", "[Property]\nFile=/alt/letzte.krd\n"));
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_ini.get();
            s.ui.feedback = &m_meldungen;
        });
    }
    void dateiDialog(CBildEigenschaftDatei::DateiDialog dialog)
    {
        changeServices([&](CoreServices& s) { s.ui.propertyFileDialog = std::move(dialog); });
    }

    QString letzteDatei() const { return m_ini->GetString("Property", "File"); }

    // A picture with three items of 8, 2 and 20 value bytes.
    static GdiBitmap bildMitDreiItems()
    {
        GdiBitmap bitmap;
        bitmap.image = QImage(4, 4, QImage::Format_RGB32);
        bitmap.properties = {
            item(0x829A, PropertyItem::TypeRational, QByteArray("\x01\0\0\0\x64\0\0\0", 8)),
            item(0x0112, PropertyItem::TypeShort, QByteArray("\x01\0", 2)),
            item(0x9003, PropertyItem::TypeAscii, QByteArray("2004:03:05 14:30:07", 20)),
        };
        return bitmap;
    }

    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_ini;
    RecordingFeedback m_meldungen;
};

// Sanitizers reserve terabytes of address space: an address-space limit cannot hold there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizer = true;
#else
constexpr bool kSanitizer = false;
#endif
#else
constexpr bool kSanitizer = false;
#endif

QByteArray u32(quint32 v)
{
    char buf[4];
    qToLittleEndian(v, buf);
    return QByteArray(buf, 4);
}

QByteArray u16(quint16 v)
{
    char buf[2];
    qToLittleEndian(v, buf);
    return QByteArray(buf, 2);
}

} // namespace

TEST_F(BildEigenschaftDatei, WritesTheExactLayout)
{
    const GdiBitmap bitmap = bildMitDreiItems();
    QString path = m_tree.file("bild.krd");
    EXPECT_EQ(
        CBildEigenschaftDatei::WriteBildPropertyFile(path, &bitmap), CBildEigenschaftDatei::SCHREIBEN_OK);

    QByteArray expected("KZ_PROP01", 10);
    expected += u32(3) + u32(78);
    expected += u32(0x829A) + u32(8) + u16(5) + u16(0) + u32(0);
    expected += u32(0x0112) + u32(2) + u16(3) + u16(0) + u32(8);
    expected += u32(0x9003) + u32(20) + u16(2) + u16(0) + u32(10);
    expected += bitmap.properties[0].value + bitmap.properties[1].value + bitmap.properties[2].value;
    const QByteArray written = TempTree::read(path);
    EXPECT_EQ(written.size(), 96);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(letzteDatei(), path);
    EXPECT_TRUE(m_meldungen.shown.isEmpty());
}

TEST_F(BildEigenschaftDatei, RoundTripSetsTheItemsAndDropsTheThumbnailData)
{
    GdiBitmap quelle = bildMitDreiItems();
    quelle.properties.append(
        item(PropertyItems::Tag::ThumbnailData, PropertyItem::TypeByte, "\xFF\xD8\xFF\xD9"));
    QString path = m_tree.file("bild.krd");
    ASSERT_EQ(
        CBildEigenschaftDatei::WriteBildPropertyFile(path, &quelle), CBildEigenschaftDatei::SCHREIBEN_OK);

    GdiBitmap ziel;
    ziel.image = QImage(2, 2, QImage::Format_RGB32);
    ziel.properties = { item(0x0112, PropertyItem::TypeShort, QByteArray("\x06\0", 2)),
        item(PropertyItems::Tag::ThumbnailData, PropertyItem::TypeByte, "alt") };
    EXPECT_EQ(CBildEigenschaftDatei::ReadBildPropertyFile(path, &ziel), CBildEigenschaftDatei::LESEN_OK);
    // An item of the same tag is replaced in its place, the others follow.
    const PropertyItemList drei = bildMitDreiItems().properties;
    EXPECT_EQ(ziel.properties, (PropertyItemList { drei[1], drei[0], drei[2] }));
    EXPECT_TRUE(m_meldungen.shown.isEmpty());
}

TEST_F(BildEigenschaftDatei, PictureWithoutItemsWritesNothingAndAsksNothing)
{
    int dialoge = 0;
    dateiDialog([&](bool, const QString&, const QString&) {
        ++dialoge;
        return m_tree.file("x.krd");
    });
    GdiBitmap leer;
    leer.image = QImage(2, 2, QImage::Format_RGB32);
    QString path;
    EXPECT_EQ(
        CBildEigenschaftDatei::WriteBildPropertyFile(path, &leer), CBildEigenschaftDatei::SCHREIBEN_NICHTS);
    EXPECT_EQ(
        CBildEigenschaftDatei::WriteBildPropertyFile(path, nullptr), CBildEigenschaftDatei::SCHREIBEN_NICHTS);
    EXPECT_EQ(dialoge, 0);
    EXPECT_EQ(QDir(m_tree.path()).entryList(QDir::Files), QStringList { "Korvinax.ini" });
}

TEST_F(BildEigenschaftDatei, EmptyPathAsksTheDialogStartingAtTheLastFile)
{
    QList<std::pair<bool, QString>> asked;
    QString answer = m_tree.file("neu.krd");
    dateiDialog([&](bool speichern, const QString& start, const QString& filter) {
        asked.append({ speichern, start });
        EXPECT_EQ(filter, "Bildeigenschaftendatei (*.krd)|*.krd||");
        return answer;
    });
    const GdiBitmap bitmap = bildMitDreiItems();
    QString path;
    EXPECT_EQ(
        CBildEigenschaftDatei::WriteBildPropertyFile(path, &bitmap), CBildEigenschaftDatei::SCHREIBEN_OK);
    EXPECT_EQ(path, answer);
    GdiBitmap ziel;
    QString lesePfad;
    EXPECT_EQ(CBildEigenschaftDatei::ReadBildPropertyFile(lesePfad, &ziel), CBildEigenschaftDatei::LESEN_OK);
    EXPECT_EQ(lesePfad, answer);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], std::make_pair(true, QString("/alt/letzte.krd")));
    EXPECT_EQ(asked[1], std::make_pair(false, answer));

    answer.clear(); // cancelled
    QString abgebrochen;
    EXPECT_EQ(CBildEigenschaftDatei::WriteBildPropertyFile(abgebrochen, &bitmap),
        CBildEigenschaftDatei::SCHREIBEN_ABBRUCH);
    EXPECT_EQ(CBildEigenschaftDatei::ReadBildPropertyFile(abgebrochen, &ziel),
        CBildEigenschaftDatei::LESEN_ABBRUCH);
    dateiDialog({});
    EXPECT_EQ(CBildEigenschaftDatei::ReadBildPropertyFile(abgebrochen, &ziel),
        CBildEigenschaftDatei::LESEN_ABBRUCH);
}

TEST_F(BildEigenschaftDatei, DamagedFilesAreRefusedAndChangeNothing)
{
    const QByteArray good = CBildEigenschaftDatei::Pack(bildMitDreiItems().properties);
    ASSERT_EQ(good.size(), 96);
    auto with = [&](int pos, const QByteArray& bytes) {
        QByteArray damaged = good;
        damaged.replace(pos, bytes.size(), bytes);
        return damaged;
    };
    // Offsets: n at 10, s at 14, heads at 18 + 16 i (length at +4, offset at +12).
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "magic differs in its last digit", with(8, "2") },
        { "magic without its NUL", with(9, "X") },
        { "empty file", QByteArray() },
        { "only the magic", good.left(10) },
        { "count cut off", good.left(16) },
        { "count too large for the block", with(10, u32(6)) },
        { "count of 2^32 - 1", with(10, u32(0xFFFFFFFF)) },
        { "block size larger than the file", with(14, u32(79)) },
        { "block size smaller than the file", with(14, u32(77)) },
        { "block size of 2^32 - 1", with(14, u32(0xFFFFFFFF)) },
        { "truncated in the values", good.left(95) },
        { "truncated in the heads", good.left(40) },
        { "trailing bytes", good + QByteArray(1, '\0') },
        { "value length beyond the area", with(18 + 32 + 4, u32(21)) },
        { "value length of 2^32 - 1", with(18 + 4, u32(0xFFFFFFFF)) },
        { "value length too small", with(18 + 32 + 4, u32(19)) },
        { "offset beyond the area", with(18 + 16 + 12, u32(40)) },
        { "offset of 2^32 - 1", with(18 + 12, u32(0xFFFFFFFF)) },
        { "offset reaching past the end", with(18 + 32 + 12, u32(11)) },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CBildEigenschaftDatei::Unpack(c.bytes).has_value()) << c.name;
        QString path = m_tree.write("kaputt.krd", c.bytes);
        GdiBitmap bitmap;
        bitmap.properties = { item(0x0112, PropertyItem::TypeShort, QByteArray("\x06\0", 2)) };
        const PropertyItemList before = bitmap.properties;
        m_meldungen.shown.clear();
        EXPECT_EQ(CBildEigenschaftDatei::ReadBildPropertyFile(path, &bitmap),
            CBildEigenschaftDatei::LESEN_KEINE_DATEI)
            << c.name;
        EXPECT_EQ(bitmap.properties, before) << c.name;
        ASSERT_EQ(m_meldungen.shown.size(), 1) << c.name;
        EXPECT_EQ(m_meldungen.shown[0].first, CRueckmeldung::ART_FEHLER) << c.name;
        EXPECT_EQ(m_meldungen.shown[0].second, "Keine Bildeigenschaftendatei") << c.name;
    }
    EXPECT_TRUE(CBildEigenschaftDatei::Unpack(good).has_value());
}

TEST_F(BildEigenschaftDatei, FileErrorsShowString276)
{
    GdiBitmap bitmap = bildMitDreiItems();
    QString missing = m_tree.file("fehlt.krd");
    EXPECT_EQ(CBildEigenschaftDatei::ReadBildPropertyFile(missing, &bitmap),
        CBildEigenschaftDatei::LESEN_DATEIFEHLER);
    ASSERT_EQ(m_meldungen.shown.size(), 1);
    EXPECT_TRUE(m_meldungen.shown[0].second.startsWith(missing + " - Datei-Schreibfehler\n"));

    // Writing into a folder that does not exist: the error is shown, the result stays 0.
    QString unreachable = m_tree.file("kein/Ordner/bild.krd");
    EXPECT_EQ(CBildEigenschaftDatei::WriteBildPropertyFile(unreachable, &bitmap),
        CBildEigenschaftDatei::SCHREIBEN_OK);
    ASSERT_EQ(m_meldungen.shown.size(), 2);
    EXPECT_TRUE(m_meldungen.shown[1].second.startsWith(unreachable + " - Datei-Schreibfehler\n"));
}

TEST_F(BildEigenschaftDatei, ItemsThatCannotBeSetGiveResult3)
{
    // A sound file whose second item has a type no picture can hold.
    const PropertyItemList items { item(0x0112, PropertyItem::TypeShort, QByteArray("\x01\0", 2)),
        item(0x0110, 42, QByteArray("abc", 3)) };
    QString path = m_tree.write("fremd.krd", CBildEigenschaftDatei::Pack(items));
    GdiBitmap bitmap;
    EXPECT_EQ(CBildEigenschaftDatei::ReadBildPropertyFile(path, &bitmap),
        CBildEigenschaftDatei::LESEN_SETZEN_FEHLER);
    EXPECT_EQ(bitmap.properties, PropertyItemList { items[0] });
    EXPECT_EQ(CBildEigenschaftDatei::ReadBildPropertyFile(path, nullptr),
        CBildEigenschaftDatei::LESEN_SETZEN_FEHLER);
}

TEST_F(BildEigenschaftDatei, OnlyTheBytesTheHeaderAnnouncesAreRead)
{
    // Each file is refused without being read beyond its header: the reader runs in a child
    // process that cannot reserve more than 1 GB, against files (sparse, so they cost no
    // disk) of several GB and an endless device.
    const QByteArray good = CBildEigenschaftDatei::Pack(bildMitDreiItems().properties);
    auto sparse = [&](const QString& name, const QByteArray& start, qint64 size) {
        const QString path = m_tree.write(name, start);
        QFile file(path);
        EXPECT_TRUE(file.resize(size)) << qPrintable(name);
        return path;
    };
    QByteArray announcesMore = good;
    announcesMore.replace(14, 4, u32(0xFFFFFFF0));
    struct Case
    {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        { "header announces less than the file holds", sparse("weniger.krd", good, 3LL << 30) },
        { "header announces more than the file holds", sparse("mehr.krd", announcesMore, 3LL << 30) },
        { "an endless device", QStringLiteral("/dev/zero") },
    };
    for (const Case& c : cases) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never returns into the test program: 0 refused as it should be,
            // 1 read otherwise, 2 ran out of memory.
            try {
                if (!kSanitizer) {
                    const rlimit limit { 1LL << 30, 1LL << 30 };
                    setrlimit(RLIMIT_AS, &limit);
                }
                GdiBitmap bitmap;
                bitmap.properties = { item(0x0112, PropertyItem::TypeShort, QByteArray("\x06\0", 2)) };
                QString path = c.path;
                const int result = CBildEigenschaftDatei::ReadBildPropertyFile(path, &bitmap);
                const bool refused = result == CBildEigenschaftDatei::LESEN_KEINE_DATEI
                    && bitmap.properties.size() == 1 && m_meldungen.shown.size() == 1
                    && m_meldungen.shown[0].second == "Keine Bildeigenschaftendatei";
                ::_exit(refused ? 0 : 1);
            } catch (...) {
                ::_exit(2);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": the reader ended by signal " << WTERMSIG(status);
        EXPECT_NE(WEXITSTATUS(status), 2) << c.name << ": the reader ran out of memory";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    }
}
