/*
 * Tests the version check from its pure text functions up to a whole fetch over the network. The
 * first tests feed tables of strings and addresses straight into Versionstest. The later ones
 * start a CServerAbfrage against a RohServer on loopback, which answers with prepared bytes and
 * records the requests it gets. Most of them go through frage, which starts one fetch, waits for
 * its signal and hands back the result code, while the cancel test drives the object itself.
 */
#include "helpers/holvenar/Versionstest.h"
#include "tests/holvenar/HolvenarTestHilfen.h"

#include <QtTest/QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using holvenartest::RohServer;

namespace {

TEST(ParseVersionTest, TakesFourPlainNumbersAndNothingElse)
{
    struct Fall
    {
        const char* text;
        bool bOk;
        std::array<quint32, 4> zahlen;
    };
    const Fall faelle[] = {
        { "1.0.0.10", true, { 1, 0, 0, 10 } },
        { "1,0,0,3", true, { 1, 0, 0, 3 } },
        { "1.2,3.4", true, { 1, 2, 3, 4 } },
        { " 1. 2 .3.4 ", true, { 1, 2, 3, 4 } },
        { "1.2.3.4.5", true, { 1, 2, 3, 4 } }, // the rest after a fourth separator is ignored
        { "4294967295.0.0.0", true, { 4294967295u, 0, 0, 0 } },
        { "1.2.3", false, {} },
        { "", false, {} },
        { "1..2.3", false, {} },
        { "-1.0.0.0", false, {} }, // a sign would read as 4294967295, newer forever
        { "+1.0.0.0", false, {} },
        { "4294967296.0.0.0", false, {} },
        { "99999999999999999999.0.0.0", false, {} },
        { "1.2.3.4a", false, {} },
        { "1a.2.3.4", false, {} },
        { "0x10.0.0.0", false, {} },
    };
    for (const Fall& f : faelle) {
        std::array<quint32, 4> zahlen {};
        EXPECT_EQ(Versionstest::ParseVersion(QString::fromUtf8(f.text), zahlen), f.bOk) << f.text;
        // The numbers count only after a success; what a refused text leaves in the array is left
        // open.
        if (f.bOk) {
            EXPECT_EQ(zahlen, f.zahlen) << f.text;
        }
    }
}

TEST(VersionstestTest, ComparesTheFourNumbersMostSignificantFirst)
{
    struct Fall
    {
        const char* server;
        const char* installiert;
        int erwartet;
    };
    const Fall faelle[] = {
        { "1.0.0.10", "1,0,0,3", Versionstest::NEUERE }, // numbers, not text
        { "1.1.9.9", "1,2,0,0", Versionstest::KEINE_NEUERE },
        { "1.2.0.0", "1,2,0,0", Versionstest::KEINE_NEUERE }, { "2.0.0.0", "1,9,9,9", Versionstest::NEUERE },
        { "1.2.3", "1,0,0,0", Versionstest::KEINE_NEUERE }, { "1.2.3.4.5", "1,2,3,3", Versionstest::NEUERE },
        { "-1.0.0.0", "1,0,0,0", Versionstest::KEINE_NEUERE },
        { "4294967295.0.0.0", "4294967294,0,0,0", Versionstest::NEUERE },
        { "2.0.0.0", "", Versionstest::KEINE_NEUERE }, // the installed program has no version
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Versionstest::Vergleiche(QString::fromUtf8(f.server), QString::fromUtf8(f.installiert)),
            f.erwartet)
            << f.server << " / " << f.installiert;
}

// Case does not matter and other text may stand between the name and its first bar, but a letter
// before the name or a letter, digit, dot, hyphen or underscore right after it makes it another
// name. The version needs its closing bar as well. A rejected hit does not end the search: after
// AltKorvinax.zip the real entry on the next line is still found.
TEST(VersionstestTest, FindsTheModuleOnlyAsAWholeName)
{
    struct Fall
    {
        const char* inhalt;
        std::optional<QString> version;
    };
    const Fall faelle[] = {
        { "Korvinax.zip|1.4.0.2|", u"1.4.0.2"_s },
        { "KORVINAX.ZIP|1.4.0.2|", u"1.4.0.2"_s },
        { "Programme:\r\nkorvinax.zip  Stand 2026 |1.4.0.2| gross\r\n", u"1.4.0.2"_s },
        { "Hilfe.zip|3.0.0.0|\nKorvinax.zip|1.4.0.2|", u"1.4.0.2"_s },
        { "x|Korvinax.zip|1.4.0.2|", u"1.4.0.2"_s },
        { "AltKorvinax.zip|9.9.9.9|", std::nullopt },
        { "AltKorvinax.zip|9.9.9.9|\nKorvinax.zip|1.4.0.2|", u"1.4.0.2"_s },
        { "Korvinax.zip.alt|9.9.9.9|", std::nullopt },
        { "Korvinax.zip2|9.9.9.9|", std::nullopt },
        { "Korvinax.zip-alt|9.9.9.9|", std::nullopt },
        { "Korvinax.zip_alt|9.9.9.9|", std::nullopt },
        { "Korvinax.zip|1.4.0.2", std::nullopt },
        { "Korvinax.zip 1.4.0.2", std::nullopt },
        { "", std::nullopt },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Versionstest::SucheEintrag(QString::fromUtf8(f.inhalt), u"Korvinax.zip"_s), f.version)
            << f.inhalt;
    // Windows-1252 text around the entry, as a content list written elsewhere has it.
    EXPECT_EQ(Versionstest::Auswerten(
                  "Neuigkeiten f\xfcr Korvinax.zip |1.0.0.4| \xa9 2026", u"Korvinax.zip"_s, u"1,0,0,3"_s),
        Versionstest::NEUERE);
}

TEST(VersionstestTest, FetchesOnlyFromHttpsOrLoopbackHttp)
{
    struct Fall
    {
        const char* url;
        bool bErlaubt;
    };
    const Fall faelle[] = {
        { "https://update.example.org/software/inhalt.txt", true },
        { "http://127.0.0.1:8080/software/inhalt.txt", true },
        { "http://[::1]:8080/software/inhalt.txt", true },
        { "http://update.example.org/software/inhalt.txt", false },
        { "http://localhost/software/inhalt.txt", false },
        { "http://127.0.0.2/software/inhalt.txt", false },
        { "http://10.0.0.1/software/inhalt.txt", false },
        { "ftp://127.0.0.1/software/inhalt.txt", false },
        { "file:///etc/passwd", false },
        { "https:///software/inhalt.txt", false },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Versionstest::IstErlaubt(QUrl(QString::fromUtf8(f.url))), f.bErlaubt) << f.url;
    // The base has no slash at its end, yet "upd" must stay; resolving the relative path by the
    // URL rules would replace that last segment.
    EXPECT_EQ(Versionstest::Adresse(u"https://a.example/upd"_s, u"software/inhalt.txt"_s),
        QUrl(u"https://a.example/upd/software/inhalt.txt"_s));
}

// GetServerVersion through the network: what the server answers and what the fetch makes of it.
int frage(const QString& strBasis, const QString& strInstalliert = u"1,0,0,3"_s)
{
    CServerAbfrage abfrage;
    // The spy is connected before the start, so a result emitted from within Starte is counted
    // too.
    QSignalSpy fertig(&abfrage, &CServerAbfrage::fertig);
    abfrage.Starte(strBasis, u"Korvinax.zip"_s, strInstalliert);
    // EXPECT instead of ASSERT, since gtest's fatal checks need a void function. The -1 at the end
    // covers the empty spy.
    EXPECT_TRUE(holvenartest::warte([&] { return fertig.size() > 0; }, 20000));
    holvenartest::warte([] { return false; }, 50); // no second result follows
    EXPECT_EQ(fertig.size(), 1);
    return fertig.isEmpty() ? -1 : fertig.first().first().toInt();
}

TEST(ServerAbfrageTest, AnswersOfTheServer)
{
    struct Fall
    {
        const char* name;
        QByteArray antwort;
        int erwartet;
    };
    const QByteArray liste = "Korvinax.zip|1.0.0.10|\r\n";
    // The entry in front is valid and newer, so a fetch that cut the list at the limit and went on
    // would report NEUERE. Its 22 characters and the 1048576 blanks make 1048598 bytes, 22 over
    // the limit.
    QByteArray gross = "Korvinax.zip|1.0.0.10|" + QByteArray(1 << 20, ' ');
    const Fall faelle[] = {
        { "newer", RohServer::http(200, liste), Versionstest::NEUERE },
        { "without a length", RohServer::http(200, liste, -1), Versionstest::NEUERE },
        { "equal", RohServer::http(200, "Korvinax.zip|1.0.0.3|"), Versionstest::KEINE_NEUERE },
        { "older", RohServer::http(200, "Korvinax.zip|1.0.0.2|"), Versionstest::KEINE_NEUERE },
        { "three numbers", RohServer::http(200, "Korvinax.zip|1.2.3|"), Versionstest::KEINE_NEUERE },
        { "negative", RohServer::http(200, "Korvinax.zip|-1.0.0.0|"), Versionstest::KEINE_NEUERE },
        { "longer name", RohServer::http(200, "AltKorvinax.zip|9.9.9.9|"), Versionstest::KEINE_NEUERE },
        { "empty list", RohServer::http(200, ""), Versionstest::KEINE_NEUERE },
        { "shorter than announced", RohServer::http(200, liste, liste.size() + 100),
            Versionstest::KEINE_VERBINDUNG },
        { "404 page", RohServer::http(404, "<html>Korvinax.zip|9.9.9.9|</html>"),
            Versionstest::KEINE_VERBINDUNG },
        { "over 1 MiB", RohServer::http(200, gross, -1), Versionstest::KEINE_VERBINDUNG },
        { "redirect to plain http elsewhere",
            "HTTP/1.1 302 Found\r\nLocation: http://update.korvinax.invalid/software/inhalt.txt\r\n"
            "Content-Length: 0\r\nConnection: close\r\n\r\n",
            Versionstest::KEINE_VERBINDUNG },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        RohServer server(f.antwort);
        EXPECT_EQ(frage(server.basis()), f.erwartet);
        // One request for the list; Qt's network layer may send it once more on a busy machine when
        // it sees the connection close before it read anything (seen once under a load of 30), but
        // it never asks for anything else.
        ASSERT_GE(server.anfragen().size(), 1);
        EXPECT_LE(server.anfragen().size(), 2);
        for (const QString& anfrage : server.anfragen())
            EXPECT_EQ(anfrage, u"GET /software/inhalt.txt HTTP/1.1"_s);
    }
}

TEST(ServerAbfrageTest, NoConnectionWhereTheAddressCannotBeTrusted)
{
    // A closed port.
    quint16 nPort = 0;
    {
        // Lives only in this block: its end closes the port, and the number kept in nPort then
        // leads to nobody.
        RohServer weg;
        nPort = weg.port();
    }
    EXPECT_EQ(frage(u"http://127.0.0.1:%1/"_s.arg(nPort)), Versionstest::KEINE_VERBINDUNG);

    // A self-signed certificate on loopback: the handshake starts and fails the check.
    RohServer tls(RohServer::http(200, "Korvinax.zip|9.9.9.9|"), true);
    EXPECT_EQ(frage(tls.basis(u"https"_s)), Versionstest::KEINE_VERBINDUNG);
    EXPECT_GE(tls.handshakes(), 1);
    EXPECT_TRUE(tls.anfragen().isEmpty());

    // Plain http to another computer: refused before any connection (the address would not even
    // resolve here; the answer comes at once).
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EQ(frage(u"http://update.korvinax.invalid/"_s), Versionstest::KEINE_VERBINDUNG);
    EXPECT_LT(uhr.elapsed(), 2000);
}

TEST(ServerAbfrageTest, ACancelledFetchReportsNothing)
{
    RohServer server; // keeps the request open
    CServerAbfrage abfrage;
    QSignalSpy fertig(&abfrage, &CServerAbfrage::fertig);
    abfrage.Starte(server.basis(), u"Korvinax.zip"_s, u"1,0,0,3"_s);
    // Waiting for the request makes sure that the cancel hits a fetch under way and not one still
    // connecting.
    ASSERT_TRUE(holvenartest::warte([&] { return !server.anfragen().isEmpty(); }));
    EXPECT_TRUE(abfrage.Laeuft());
    abfrage.Abbrechen();
    EXPECT_FALSE(abfrage.Laeuft());
    // Gives a late or queued signal 200 ms of event loop to show itself.
    holvenartest::warte([] { return false; }, 200);
    EXPECT_TRUE(fertig.isEmpty());
}

} // namespace
