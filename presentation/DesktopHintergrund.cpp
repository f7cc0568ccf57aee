/*
 * Turns a picture path and a style into the calls each desktop understands. Setzen takes the
 * desktop from the environment unless the caller names it and hands over to that desktop's helper,
 * which runs gsettings or xfconf-query as a child process or sends Plasma a script over D-Bus. A
 * helper stops at the first step that counts as failed and passes its reason up through `pGrund`;
 * steps already done stay in force. The waits run through the pump, and no state is kept between
 * calls.
 */
#include "presentation/DesktopHintergrund.h"

#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>

using namespace Qt::StringLiterals;

namespace {

// Limit in milliseconds for one program run or one D-Bus answer. Setting XFCE runs several
// programs, and each gets the full limit.
constexpr int kWarteMs = 10000;

/// Runs `strProgramm` with `argumente` and waits for its end through the pump. True when it
/// ended normally with exit code 0; its standard output into `pAusgabe`; otherwise the reason
/// (its error output, or why it did not run) into `pGrund`.
bool Ausfuehren(const QString& strProgramm, const QStringList& argumente, QString* pAusgabe, QString* pGrund)
{
    QProcess prozess;
    prozess.setProgram(strProgramm);
    prozess.setArguments(argumente);
    prozess.start(QIODevice::ReadOnly);
    LongOperationPump pumpe;
    pumpe.run([&] {
        QElapsedTimer uhr;
        uhr.start();
        // QProcess learns of its child's end through events, so state() changes because the pump
        // handles them. The loop ends with the process or at the limit, whichever comes first.
        while (prozess.state() != QProcess::NotRunning && uhr.elapsed() < kWarteMs)
            pumpe.waitForEvents(50);
    });
    // Still running means the limit was reached. The program is killed and given a second to end,
    // because the destructor of a QProcess blocks until its program is gone.
    if (prozess.state() != QProcess::NotRunning) {
        prozess.kill();
        prozess.waitForFinished(1000);
        if (pGrund)
            *pGrund = u"%1 antwortet nicht."_s.arg(strProgramm);
        return false;
    }
    // A program that is not installed ends up here. It has to be tested before the exit code,
    // which says nothing about a program that did not run.
    if (prozess.error() == QProcess::FailedToStart) {
        if (pGrund)
            *pGrund = u"%1 kann nicht gestartet werden."_s.arg(strProgramm);
        return false;
    }
    // Handed over before the exit code is tested, so a program that ended with an error still
    // delivers its output; a timeout or a failed start leaves `pAusgabe` as it was.
    if (pAusgabe)
        *pAusgabe = QString::fromLocal8Bit(prozess.readAllStandardOutput());
    if (prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0) {
        if (pGrund) {
            *pGrund = QString::fromLocal8Bit(prozess.readAllStandardError()).trimmed();
            // The program's own error text is preferred; the exit code is named when it printed
            // none.
            if (pGrund->isEmpty())
                *pGrund = u"%1 meldet den Fehler %2."_s.arg(strProgramm).arg(prozess.exitCode());
        }
        return false;
    }
    return true;
}

// gsettings parses the value as GVariant text, hence the quoting: /a/it's.jpg is passed as
// '/a/it\'s.jpg'.
bool GSetzen(const QString& strSchema, const QString& strKey, const QString& strWert, QString* pGrund)
{
    return Ausfuehren(u"gsettings"_s,
        { u"set"_s, strSchema, strKey, CDesktopHintergrund::GVariantText(strWert) }, nullptr, pGrund);
}

// The picture-options word for a style, shared by GNOME, Cinnamon and MATE. Zentriert leaves the
// switch and takes the common return.
QString GOptionen(CDesktopHintergrund::Stil stil)
{
    switch (stil) {
    case CDesktopHintergrund::Stil::Gekachelt:
        return u"wallpaper"_s;
    case CDesktopHintergrund::Stil::Ohne:
        return u"none"_s;
    case CDesktopHintergrund::Stil::Zentriert:
        break;
    }
    return u"centered"_s;
}

CDesktopHintergrund::Ergebnis AlsErgebnis(bool bOk)
{
    return bOk ? CDesktopHintergrund::Ergebnis::Gesetzt : CDesktopHintergrund::Ergebnis::Fehler;
}

/// GNOME and Cinnamon: the file URI (and GNOME's dark variant), then the style.
bool GSettingsUri(const QString& strSchema, bool bDunkel, const QString& strDatei,
    CDesktopHintergrund::Stil stil, QString* pGrund)
{
    // Without wallpaper the stored picture stays as it is and just the options change, so the path
    // is not needed.
    if (stil != CDesktopHintergrund::Stil::Ohne) {
        // FullyEncoded gives a URI in plain ASCII: a space in the path becomes %20.
        const QString strUri = QUrl::fromLocalFile(strDatei).toString(QUrl::FullyEncoded);
        if (!GSetzen(strSchema, u"picture-uri"_s, strUri, pGrund))
            return false;
        // Older schemas have no dark variant; its absence is no failure.
        QString strDunkelGrund;
        // The dark key's error goes into a string of its own, so a tolerated missing key leaves no
        // reason behind in the caller's `pGrund`.
        if (bDunkel && !GSetzen(strSchema, u"picture-uri-dark"_s, strUri, &strDunkelGrund)
            && !strDunkelGrund.contains(u"No such key"_s)) {
            if (pGrund)
                *pGrund = strDunkelGrund;
            return false;
        }
    }
    return GSetzen(strSchema, u"picture-options"_s, GOptionen(stil), pGrund);
}

// MATE takes the plain path where GNOME and Cinnamon take a URI; the order, picture before
// options, is the same.
bool Mate(const QString& strDatei, CDesktopHintergrund::Stil stil, QString* pGrund)
{
    const QString strSchema = u"org.mate.background"_s;
    if (stil != CDesktopHintergrund::Stil::Ohne
        && !GSetzen(strSchema, u"picture-filename"_s, strDatei, pGrund))
        return false;
    return GSetzen(strSchema, u"picture-options"_s, GOptionen(stil), pGrund);
}

bool Plasma(const QString& strDatei, CDesktopHintergrund::Stil stil, QString* pGrund)
{
    QDBusMessage aufruf = QDBusMessage::createMethodCall(
        u"org.kde.plasmashell"_s, u"/PlasmaShell"_s, u"org.kde.PlasmaShell"_s, u"evaluateScript"_s);
    aufruf << CDesktopHintergrund::PlasmaSkript(strDatei, stil);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (pGrund)
            *pGrund = u"Keine Verbindung zum Sitzungsbus."_s;
        return false;
    }
    // Asynchronous, waited for through the pump: the answer may come from this very process.
    QDBusPendingCall antwort = bus.asyncCall(aufruf, kWarteMs);
    LongOperationPump pumpe;
    pumpe.run([&] {
        // This loop needs no clock: the limit given to asyncCall finishes the call with an error
        // when no answer comes.
        while (!antwort.isFinished())
            pumpe.waitForEvents(50);
    });
    if (antwort.isError()) {
        if (pGrund)
            *pGrund = antwort.error().message();
        return false;
    }
    return true;
}

bool Xfce(const QString& strDatei, CDesktopHintergrund::Stil stil, QString* pGrund)
{
    const QString strKanal = u"xfce4-desktop"_s;
    QString strListe;
    // The property names contain screen, monitor and workspace, so the existing ones are listed
    // first instead of being put together here.
    if (!Ausfuehren(u"xfconf-query"_s, { u"-c"_s, strKanal, u"-l"_s }, &strListe, pGrund))
        return false;
    // Anchored at both ends, so it takes /backdrop/screen0/monitorHDMI-1/workspace0/last-image but
    // not a property above or below it.
    static const QRegularExpression bild(u"^/backdrop/screen\\d+/monitor[^/]+/workspace\\d+/last-image$"_s);
    const QStringList eigenschaften = strListe.split(u'\n', Qt::SkipEmptyParts);
    const QString strStil = stil == CDesktopHintergrund::Stil::Ohne ? u"0"_s
        : stil == CDesktopHintergrund::Stil::Gekachelt              ? u"2"_s
                                                                    : u"1"_s;
    bool bGefunden = false;
    for (const QString& zeile : eigenschaften) {
        const QString strEigenschaft = zeile.trimmed();
        if (!bild.match(strEigenschaft).hasMatch())
            continue;
        bGefunden = true;
        if (stil != CDesktopHintergrund::Stil::Ohne
            && !Ausfuehren(u"xfconf-query"_s,
                { u"-c"_s, strKanal, u"-p"_s, strEigenschaft, u"-s"_s, strDatei }, nullptr, pGrund))
            return false;
        QString strStilEigenschaft = strEigenschaft;
        // "last-image" has 10 characters; exchanging them turns …/workspace0/last-image into
        // …/workspace0/image-style.
        strStilEigenschaft.replace(strStilEigenschaft.size() - 10, 10, u"image-style"_s);
        QStringList argumente { u"-c"_s, strKanal, u"-p"_s, strStilEigenschaft };
        // xfconf-query sets a property that does not exist yet only with -n and a type; an
        // existing one needs neither.
        if (!eigenschaften.contains(strStilEigenschaft))
            argumente << u"-n"_s << u"-t"_s << u"int"_s;
        argumente << u"-s"_s << strStil;
        if (!Ausfuehren(u"xfconf-query"_s, argumente, nullptr, pGrund))
            return false;
    }
    // Without a matching property nothing was set although the listing succeeded, so this failure
    // needs a reason of its own.
    if (!bGefunden && pGrund)
        *pGrund = u"Die Arbeitsoberfläche nennt keinen Bildschirmhintergrund."_s;
    return bGefunden;
}

} // namespace

CDesktopHintergrund::Desktop CDesktopHintergrund::Erkennen(const QString& strXdgCurrentDesktop)
{
    // "ubuntu:GNOME" passes over ubuntu, which matches nothing, and is recognised by its second
    // entry.
    for (const QString& eintrag : strXdgCurrentDesktop.split(u':', Qt::SkipEmptyParts)) {
        const QString s = eintrag.trimmed().toLower();
        if (s == u"gnome"_s || s == u"unity"_s || s == u"budgie"_s || s == u"gnome-classic"_s
            || s == u"gnome-flashback"_s)
            return Desktop::Gnome;
        if (s == u"x-cinnamon"_s || s == u"cinnamon"_s)
            return Desktop::Cinnamon;
        if (s == u"mate"_s)
            return Desktop::Mate;
        if (s == u"kde"_s)
            return Desktop::Kde;
        if (s == u"xfce"_s)
            return Desktop::Xfce;
    }
    return Desktop::Unbekannt;
}

CDesktopHintergrund::Ergebnis CDesktopHintergrund::Setzen(const QString& strDatei, Stil stil, QString* pGrund)
{
    return Setzen(Erkennen(QProcessEnvironment::systemEnvironment().value(u"XDG_CURRENT_DESKTOP"_s)),
        strDatei, stil, pGrund);
}

CDesktopHintergrund::Ergebnis CDesktopHintergrund::Setzen(
    Desktop desktop, const QString& strDatei, Stil stil, QString* pGrund)
{
    switch (desktop) {
    case Desktop::Gnome:
        return AlsErgebnis(GSettingsUri(u"org.gnome.desktop.background"_s, true, strDatei, stil, pGrund));
    case Desktop::Cinnamon:
        return AlsErgebnis(GSettingsUri(u"org.cinnamon.desktop.background"_s, false, strDatei, stil, pGrund));
    case Desktop::Mate:
        return AlsErgebnis(Mate(strDatei, stil, pGrund));
    case Desktop::Kde:
        return AlsErgebnis(Plasma(strDatei, stil, pGrund));
    case Desktop::Xfce:
        return AlsErgebnis(Xfce(strDatei, stil, pGrund));
    case Desktop::Unbekannt:
        // No program has run and `pGrund` is left as it was; the result alone tells the caller.
        break;
    }
    return Ergebnis::NichtUnterstuetzt;
}

QString CDesktopHintergrund::GVariantText(const QString& s)
{
    QString t = s;
    // Backslashes come first. The other way round, the backslash put before a quote would be
    // doubled and the quote would end the string early.
    t.replace(u'\\', u"\\\\"_s);
    t.replace(u'\'', u"\\'"_s);
    return u'\'' + t + u'\'';
}

QString CDesktopHintergrund::PlasmaSkript(const QString& strDatei, Stil stil)
{
    if (stil == Stil::Ohne)
        return u"var d = desktops();\n"
               "for (var i = 0; i < d.length; i++) {\n"
               "  d[i].wallpaperPlugin = \"org.kde.color\";\n"
               "}\n"_s;
    // The URI as a JavaScript string literal (JSON's quoting is valid JavaScript).
    QString strUri = QString::fromUtf8(QJsonDocument(QJsonArray { QUrl::fromLocalFile(strDatei).toString() })
                                           .toJson(QJsonDocument::Compact));
    // The compact JSON is an array of one string; cutting its first and last character takes off
    // the brackets and leaves the quoted string, which is why %1 stands without quotes in the
    // script.
    strUri = strUri.mid(1, strUri.size() - 2);
    // Plasma's fill modes: 3 tiled, 6 centred at its own size.
    const int nFuellung = stil == Stil::Gekachelt ? 3 : 6;
    // Both values go into one arg call, which replaces the markers in a single pass. A "%2" inside
    // the URI, as in the %25 of an encoded percent sign, therefore stays untouched.
    return u"var d = desktops();\n"
           "for (var i = 0; i < d.length; i++) {\n"
           "  d[i].wallpaperPlugin = \"org.kde.image\";\n"
           "  d[i].currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "  d[i].writeConfig(\"Image\", %1);\n"
           "  d[i].writeConfig(\"FillMode\", %2);\n"
           "}\n"_s.arg(strUri, QString::number(nFuellung));
}
