#pragma once
// The browser check of a written web gallery: the gallery's folder is served on 127.0.0.1
// (LoopbackHttp.h) together with a check page that loads each page in an iframe, checks that
// every img loaded at the size its attributes give, fetches every href and src (each must answer
// 200) and finds every "#anchor" in the page it names; it writes its findings as JSON into the
// DOM, which the headless browser dumps. A second run takes a screenshot of the start page.
//
// The browser is Debian's chromium-headless-shell (no sandbox: CI runs as root). Main thread of
// a test; serves events while the browser runs.

#include "tests/support/LoopbackHttp.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

namespace galerie {

inline constexpr char kPruefSeite[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<script>
const seiten = %SEITEN%;
const ergebnis = { seiten: {}, fehler: [] };
async function holen(url) {
  try { const r = await fetch(url); return { status: r.status, text: r.ok ? await r.text() : '' }; }
  catch (e) { return { status: 0, text: '' }; }
}
function laden(seite) {
  return new Promise(fertig => {
    const f = document.createElement('iframe');
    f.width = 1200; f.height = 900;
    f.onload = () => fertig(f);
    f.src = seite;
    document.body.appendChild(f);
  });
}
async function pruefen(seite) {
  const f = await laden(seite);
  const d = f.contentDocument;
  const r = { bilder: 0, links: 0, anker: 0 };
  for (const img of Array.from(d.images)) {
    r.bilder++;
    if (!img.complete) await new Promise(ok => { img.onload = img.onerror = ok; });
    const w = img.getAttribute('width'), h = img.getAttribute('height');
    if (img.naturalWidth === 0) ergebnis.fehler.push(seite + ': nicht geladen ' + img.getAttribute('src'));
    else if ((w && img.naturalWidth !== +w) || (h && img.naturalHeight !== +h))
      ergebnis.fehler.push(seite + ': ' + img.getAttribute('src') + ' ist ' + img.naturalWidth + 'x' + img.naturalHeight
        + ', nicht ' + w + 'x' + h);
  }
  for (const e of Array.from(d.querySelectorAll('[href],[src],[background]'))) {
    const roh = e.getAttribute('href') || e.getAttribute('src') || e.getAttribute('background');
    const url = new URL(roh, f.contentWindow.location.href);
    r.links++;
    const antwort = await holen(url.href.split('#')[0]);
    if (antwort.status !== 200) { ergebnis.fehler.push(seite + ': ' + roh + ' gibt ' + antwort.status); continue; }
    if (url.hash) {
      r.anker++;
      const ziel = decodeURIComponent(url.hash.substring(1));
      const doc = new DOMParser().parseFromString(antwort.text, 'text/html');
      if (!doc.querySelector('[name="' + ziel + '"],[id="' + ziel + '"]'))
        ergebnis.fehler.push(seite + ': Anker fehlt ' + roh);
    }
  }
  ergebnis.seiten[seite] = r;
  f.remove();
}
(async () => {
  for (const s of seiten) await pruefen(s);
  const pre = document.createElement('pre');
  pre.id = 'ergebnis';
  pre.textContent = JSON.stringify(ergebnis);
  document.body.appendChild(pre);
})();
</script></body></html>
)";

/// The browser program, empty when it is not installed.
inline QString BrowserProgramm()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium-headless-shell"));
}

/// Runs `argumente` with the browser while `server` answers; the standard output.
inline QByteArray BrowserLaufen(const QStringList& argumente, int nMs = 90000)
{
    QProcess prozess;
    prozess.setProcessChannelMode(QProcess::SeparateChannels);
    prozess.start(BrowserProgramm(),
        QStringList { QStringLiteral("--no-sandbox"), QStringLiteral("--headless"),
            QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars") }
            + argumente);
    QEventLoop schleife;
    QObject::connect(&prozess, &QProcess::finished, &schleife, &QEventLoop::quit);
    QTimer::singleShot(nMs, &schleife, &QEventLoop::quit);
    if (prozess.state() != QProcess::NotRunning)
        schleife.exec();
    if (prozess.state() != QProcess::NotRunning) {
        prozess.kill();
        prozess.waitForFinished(5000);
    }
    return prozess.readAllStandardOutput();
}

/// The check's findings: the pages it looked at with their counts, and every fault it met.
struct Befund
{
    bool gelaufen = false;
    QJsonObject seiten;
    QStringList fehler;
};

/// Checks `seiten` (file names in `strOrdner`) in the browser; with `strScreenshot` also saves
/// a picture of the first page there.
inline Befund Pruefen(const QString& strOrdner, const QStringList& seiten, const QString& strScreenshot = {})
{
    Befund befund;
    LoopbackHttp server(strOrdner);
    if (!server.laeuft())
        return befund;
    QByteArray seite(kPruefSeite);
    seite.replace(
        "%SEITEN%", QJsonDocument(QJsonArray::fromStringList(seiten)).toJson(QJsonDocument::Compact));
    server.seite(QStringLiteral("__pruefung.html"), seite);
    const QByteArray dom = BrowserLaufen({ QStringLiteral("--dump-dom"),
        QStringLiteral("--virtual-time-budget=20000"), server.url(QStringLiteral("__pruefung.html")) });
    const qsizetype nAnfang = dom.indexOf("<pre id=\"ergebnis\">");
    if (nAnfang >= 0) {
        const qsizetype nText = nAnfang + qsizetype(sizeof("<pre id=\"ergebnis\">") - 1);
        QByteArray json = dom.mid(nText, dom.indexOf("</pre>", nText) - nText);
        json.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        befund.gelaufen = !o.isEmpty();
        befund.seiten = o.value(QStringLiteral("seiten")).toObject();
        for (const QJsonValue& v : o.value(QStringLiteral("fehler")).toArray())
            befund.fehler.append(v.toString());
    }
    if (!strScreenshot.isEmpty() && !seiten.isEmpty())
        BrowserLaufen({ QStringLiteral("--screenshot=") + strScreenshot,
            QStringLiteral("--window-size=900,700"), server.url(seiten.first()) });
    return befund;
}

} // namespace galerie
