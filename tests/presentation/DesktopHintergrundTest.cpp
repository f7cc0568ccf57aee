// Setting the desktop wallpaper through the desktop's own setting, each against a stand-in that
// never reaches the user's desktop: GSettings on its keyfile backend in a private configuration
// folder, a fake xfconf-query first in PATH that records its arguments, and (in a run of their
// own on the tests' private session bus) a fake Plasma shell.

#include "presentation/DesktopHintergrund.h"

#include "tests/presentation/FakePlasmaShell.h"
#include "tests/presentation/FakeSchonerDienste.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Desktop = CDesktopHintergrund::Desktop;
using Stil = CDesktopHintergrund::Stil;
using Ergebnis = CDesktopHintergrund::Ergebnis;

namespace {

TEST(DesktopHintergrund, TheDesktopComesFromTheFirstKnownEntry)
{
    const struct
    {
        const char* wert;
        Desktop desktop;
    } faelle[] = {
        { "GNOME", Desktop::Gnome },
        { "ubuntu:GNOME", Desktop::Gnome },
        { "Unity", Desktop::Gnome },
        { "Budgie:GNOME", Desktop::Gnome },
        { "X-Cinnamon", Desktop::Cinnamon },
        { "MATE", Desktop::Mate },
        { "KDE", Desktop::Kde },
        { "XFCE", Desktop::Xfce },
        { "xfce", Desktop::Xfce },
        { "Unknown", Desktop::Unbekannt },
        { "", Desktop::Unbekannt },
        { "LXQt", Desktop::Unbekannt },
    };
    for (const auto& f : faelle)
        EXPECT_EQ(CDesktopHintergrund::Erkennen(QString::fromLatin1(f.wert)), f.desktop) << f.wert;
}

class DesktopHintergrundProgramme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A picture whose path holds a quote, a blank and a backslash: the value must reach the
        // setting as it is.
        m_strBild = m_tmp.write(u"Bilder/O'Brien \\ Hof.bmp"_s, "BM");
        m_pConfig.emplace("XDG_CONFIG_HOME", m_tmp.mkdir(u"config"_s).toLocal8Bit());
        m_pBackend.emplace("GSETTINGS_BACKEND", QByteArray("keyfile"));
        m_pPath.emplace("PATH", (m_tmp.mkdir(u"bin"_s) + u':').toLocal8Bit() + qgetenv("PATH"));
    }

    QByteArray Keyfile() const { return TempTree::read(m_tmp.file(u"config/glib-2.0/settings/keyfile"_s)); }
    /// The string value of `key` in the keyfile, its GVariant quotes ('...' or "...") taken off.
    QString Wert(const QString& key) const
    {
        for (const QString& zeile : QString::fromUtf8(Keyfile()).split(u'\n')) {
            if (!zeile.startsWith(key + u'='))
                continue;
            QString wert = zeile.mid(key.size() + 1);
            if (wert.size() < 2 || wert.front() != wert.back()
                || (wert.front() != u'\'' && wert.front() != u'"'))
                return u"<ungequotet>"_s + wert;
            wert = wert.mid(1, wert.size() - 2);
            wert.replace(u"\\'"_s, u"'"_s).replace(u"\\\""_s, u"\""_s).replace(u"\\\\"_s, u"\\"_s);
            return wert;
        }
        return u"<fehlt>"_s;
    }

    /// A fake xfconf-query: records each call's arguments as one line ("|" between them) and
    /// lists `eigenschaften` for "-l".
    void FakeXfconf(const QStringList& eigenschaften)
    {
        const QString strLog = m_tmp.file(u"xfconf.log"_s);
        const QString strSkript = u"#!/bin/sh\n"
                                  "IFS='|'; printf '%s\\n' \"$*\" >> '"_s
            + strLog
            + u"'\n"
              "if [ \"$3\" = \"-l\" ]; then printf '%s\\n' "_s
            + eigenschaften.join(u' ') + u"; fi\n"_s;
        const QString strPfad = m_tmp.write(u"bin/xfconf-query"_s, strSkript.toUtf8());
        QFile::setPermissions(strPfad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList XfconfLog() const
    {
        return QString::fromUtf8(TempTree::read(m_tmp.file(u"xfconf.log"_s)))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    TempTree m_tmp;
    QString m_strBild;
    std::optional<EnvGuard> m_pConfig;
    std::optional<EnvGuard> m_pBackend;
    std::optional<EnvGuard> m_pPath;
};

TEST_F(DesktopHintergrundProgramme, GnomeKeepsTheFileUriAndTheStyle)
{
    const QString uri = QUrl::fromLocalFile(m_strBild).toString(QUrl::FullyEncoded);
    const struct
    {
        Stil stil;
        QString optionen;
    } faelle[] = {
        { Stil::Zentriert, u"centered"_s },
        { Stil::Gekachelt, u"wallpaper"_s },
        { Stil::Ohne, u"none"_s },
    };
    for (const auto& f : faelle) {
        QString strGrund;
        EXPECT_EQ(
            CDesktopHintergrund::Setzen(Desktop::Gnome, m_strBild, f.stil, &strGrund), Ergebnis::Gesetzt)
            << strGrund.toStdString();
        EXPECT_EQ(Wert(u"picture-uri"_s), uri) << Keyfile().constData();
        EXPECT_EQ(Wert(u"picture-uri-dark"_s), uri) << Keyfile().constData();
        EXPECT_EQ(Wert(u"picture-options"_s), f.optionen) << Keyfile().constData();
    }
    // The URI names the file itself: the quote, the blank and the backslash survive.
    EXPECT_EQ(QUrl(uri).toLocalFile(), m_strBild);
}

TEST_F(DesktopHintergrundProgramme, ThroughXdgCurrentDesktopAndASchemaTheSystemLacks)
{
    // The environment chooses GNOME; the file URI reaches the keyfile.
    {
        EnvGuard desktop("XDG_CURRENT_DESKTOP", QByteArray("ubuntu:GNOME"));
        EXPECT_EQ(CDesktopHintergrund::Setzen(m_strBild, Stil::Zentriert, nullptr), Ergebnis::Gesetzt);
        EXPECT_EQ(Wert(u"picture-options"_s), u"centered"_s);
    }
    // An unknown desktop changes nothing and runs nothing.
    FakeXfconf({ u"/backdrop/screen0/monitor0/workspace0/last-image"_s });
    const QByteArray vorher = Keyfile();
    {
        EnvGuard desktop("XDG_CURRENT_DESKTOP", QByteArray("Unknown"));
        EXPECT_EQ(
            CDesktopHintergrund::Setzen(m_strBild, Stil::Gekachelt, nullptr), Ergebnis::NichtUnterstuetzt);
    }
    EXPECT_EQ(Keyfile(), vorher);
    EXPECT_TRUE(XfconfLog().isEmpty());
    // A desktop whose schema is not installed here refuses with gsettings' own reason.
    QString strGrund;
    EXPECT_EQ(
        CDesktopHintergrund::Setzen(Desktop::Mate, m_strBild, Stil::Zentriert, &strGrund), Ergebnis::Fehler);
    EXPECT_FALSE(strGrund.isEmpty());
}

TEST_F(DesktopHintergrundProgramme, XfceSetsEveryBackdropOfEveryMonitorAndWorkspace)
{
    FakeXfconf({ u"/backdrop/screen0/monitor0/workspace0/last-image"_s,
        u"/backdrop/screen0/monitor0/workspace0/image-style"_s,
        u"/backdrop/screen0/monitorHDMI-1/workspace1/last-image"_s,
        u"/backdrop/screen0/monitor0/workspace0/color-style"_s, u"/desktop-icons/style"_s });
    EXPECT_EQ(
        CDesktopHintergrund::Setzen(Desktop::Xfce, m_strBild, Stil::Gekachelt, nullptr), Ergebnis::Gesetzt);
    const QString k = u"-c|xfce4-desktop|-p|"_s;
    EXPECT_EQ(XfconfLog(),
        (QStringList { u"-c|xfce4-desktop|-l"_s,
            k + u"/backdrop/screen0/monitor0/workspace0/last-image|-s|"_s + m_strBild,
            k + u"/backdrop/screen0/monitor0/workspace0/image-style|-s|2"_s,
            k + u"/backdrop/screen0/monitorHDMI-1/workspace1/last-image|-s|"_s + m_strBild,
            k + u"/backdrop/screen0/monitorHDMI-1/workspace1/image-style|-n|-t|int|-s|2"_s }));

    // Without any backdrop the desktop cannot take it.
    QFile::remove(m_tmp.file(u"xfconf.log"_s));
    FakeXfconf({ u"/desktop-icons/style"_s });
    QString strGrund;
    EXPECT_EQ(
        CDesktopHintergrund::Setzen(Desktop::Xfce, m_strBild, Stil::Zentriert, &strGrund), Ergebnis::Fehler);
    EXPECT_FALSE(strGrund.isEmpty());
}

TEST(DesktopHintergrund, ValuesAreQuotedForTheirSyntax)
{
    EXPECT_EQ(CDesktopHintergrund::GVariantText(u"a'b\\c"_s), u"'a\\'b\\\\c'"_s);
    const QString skript = CDesktopHintergrund::PlasmaSkript(u"/tmp/a\"b%2.bmp"_s, Stil::Gekachelt);
    EXPECT_TRUE(skript.contains(u"writeConfig(\"Image\", \"file:///tmp/a%22b%252.bmp\")"_s))
        << skript.toStdString();
    EXPECT_TRUE(skript.contains(u"writeConfig(\"FillMode\", 3)"_s));
    EXPECT_TRUE(
        CDesktopHintergrund::PlasmaSkript(u"/x.bmp"_s, Stil::Zentriert).contains(u"\"FillMode\", 6"_s));
    EXPECT_TRUE(CDesktopHintergrund::PlasmaSkript(u"/x.bmp"_s, Stil::Ohne).contains(u"org.kde.color"_s));
}

TEST(HintergrundKdeTest, ThePlasmaShellGetsOneScriptNamingTheFile)
{
    if (!SchonerTestBus())
        GTEST_SKIP() << "only on the tests' own session bus";
    const QString strName = u"korvinax-fake-plasma"_s;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, strName);
    ASSERT_TRUE(bus.isConnected());
    FakePlasmaShell shell;
    ASSERT_TRUE(bus.registerObject(u"/PlasmaShell"_s, &shell, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(u"org.kde.plasmashell"_s));

    QString strGrund;
    EXPECT_EQ(
        CDesktopHintergrund::Setzen(Desktop::Kde, u"/home/u/Korvinax.bmp"_s, Stil::Zentriert, &strGrund),
        Ergebnis::Gesetzt)
        << strGrund.toStdString();
    ASSERT_EQ(shell.skripte.size(), 1);
    EXPECT_TRUE(shell.skripte[0].contains(u"\"file:///home/u/Korvinax.bmp\""_s));
    EXPECT_TRUE(shell.skripte[0].contains(u"\"FillMode\", 6"_s));

    bus.unregisterService(u"org.kde.plasmashell"_s);
    bus.unregisterObject(u"/PlasmaShell"_s);
    QDBusConnection::disconnectFromBus(strName);

    // Nobody answers: the reason comes back.
    EXPECT_EQ(
        CDesktopHintergrund::Setzen(Desktop::Kde, u"/home/u/Korvinax.bmp"_s, Stil::Zentriert, &strGrund),
        Ergebnis::Fehler);
    EXPECT_FALSE(strGrund.isEmpty());
}

} // namespace
