/*
 * Finds out whether a server offers a higher version of one module: it fetches a text list, looks
 * up the module's entry and compares two four-part versions. The functions in the namespace keep
 * no state; CServerAbfrage adds the transfer and passes the complete body to Auswerten(), which
 * chains SucheEintrag() and Vergleiche(). A fetch runs from Starte() through the reply's signals
 * to one fertig, unless Abbrechen() ends it first. m_pReply and m_bWartet mark a pending result
 * and are cleared before fertig goes out, so a receiver may start the next fetch.
 */
#include "helpers/holvenar/Versionstest.h"

#include "platform/values/StoredText.h"

#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

using namespace Qt::StringLiterals;

namespace Versionstest {

namespace {

// A plain decimal number up to 4294967295 (blanks around it allowed), else nullopt: a sign or an
// overflow would turn into a huge number that reads as newer forever.
std::optional<quint32> zahl(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    quint64 n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + quint64(c.unicode() - u'0');
        // Checked after each digit: n is at most 4294967295 before the next one, so n * 10 + 9
        // cannot overflow 64 bits.
        if (n > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return quint32(n);
}

bool trenntVorn(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u' ' || c == u'\t' || c == u'|';
}

bool setztFort(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_';
}

} // namespace

bool ParseVersion(const QString& text, std::array<quint32, 4>& zahlen)
{
    QStringView rest(text);
    for (int i = 0; i < 4; ++i) {
        qsizetype nTrenner = -1;
        for (qsizetype k = 0; k < rest.size(); ++k) {
            if (rest[k] == u'.' || rest[k] == u',') {
                nTrenner = k;
                break;
            }
        }
        if (nTrenner < 0) {
            if (i != 3)
                return false;
            const std::optional<quint32> n = zahl(rest);
            if (!n)
                return false;
            zahlen[3] = *n;
            return true;
        }
        const std::optional<quint32> n = zahl(rest.left(nTrenner));
        if (!n)
            return false;
        zahlen[i] = *n;
        rest = rest.mid(nTrenner + 1);
    }
    return true;
}

std::optional<QString> SucheEintrag(const QString& strInhalt, const QString& strModul, qsizetype* pnEnde)
{
    const QString text = strInhalt.toLower();
    const QString modul = strModul.toLower();
    if (modul.isEmpty())
        return std::nullopt;
    for (qsizetype n = text.indexOf(modul); n >= 0; n = text.indexOf(modul, n + 1)) {
        const qsizetype nEnde = n + modul.size();
        if (n > 0 && !trenntVorn(text[n - 1]))
            continue;
        if (nEnde < text.size() && setztFort(text[nEnde]))
            continue;
        const qsizetype a = text.indexOf(u'|', nEnde);
        if (a < 0)
            return std::nullopt;
        const qsizetype b = text.indexOf(u'|', a + 1);
        if (b < 0)
            return std::nullopt;
        if (pnEnde)
            *pnEnde = b;
        return text.mid(a + 1, b - a - 1);
    }
    return std::nullopt;
}

int Vergleiche(const QString& strServer, const QString& strInstalliert)
{
    std::array<quint32, 4> server {};
    std::array<quint32, 4> installiert {};
    if (!ParseVersion(strServer, server) || !ParseVersion(strInstalliert, installiert))
        return KEINE_NEUERE;
    for (int i = 0; i < 4; ++i) {
        if (server[i] != installiert[i])
            return server[i] > installiert[i] ? NEUERE : KEINE_NEUERE;
    }
    return KEINE_NEUERE;
}

int Auswerten(const QByteArray& inhalt, const QString& strModul, const QString& strInstalliert)
{
    const std::optional<QString> server = SucheEintrag(StoredText::decode(inhalt), strModul);
    return server ? Vergleiche(*server, strInstalliert) : KEINE_NEUERE;
}

bool IstErlaubt(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString schema = url.scheme().toLower();
    if (schema == u"https")
        return true;
    if (schema != u"http")
        return false;
    // Only a literal address passes: the name "localhost" gives a null QHostAddress, equal to
    // neither, and is refused.
    const QHostAddress host(url.host());
    return host == QHostAddress(QHostAddress::LocalHost) || host == QHostAddress(QHostAddress::LocalHostIPv6);
}

QUrl Adresse(const QString& strBasis, const QString& strPfad)
{
    QString basis = strBasis.trimmed();
    if (!basis.endsWith(u'/'))
        basis += u'/';
    return QUrl(basis + strPfad);
}

} // namespace Versionstest

CServerAbfrage::CServerAbfrage(QObject* pParent)
    : QObject(pParent)
    , m_pNetz(new QNetworkAccessManager(this))
{
}

CServerAbfrage::~CServerAbfrage()
{
    Abbrechen();
}

void CServerAbfrage::Starte(const QString& strBasis, const QString& strModul, const QString& strInstalliert)
{
    Abbrechen();
    m_strModul = strModul;
    m_strInstalliert = strInstalliert;
    m_inhalt.clear();
    const QUrl url = Versionstest::Adresse(strBasis, QLatin1String(Versionstest::kInhalt));
    if (!Versionstest::IstErlaubt(url)) {
        // Plain http from outside this computer: anyone on the way could answer "newer".
        m_bWartet = true;
        // Sent from the event loop so that fertig comes after Starte() has returned, as with a
        // real fetch. Abbrechen() clears m_bWartet, which silences the timer.
        QTimer::singleShot(0, this, [this] {
            if (!m_bWartet)
                return;
            m_bWartet = false;
            emit fertig(Versionstest::KEINE_VERBINDUNG);
        });
        return;
    }
    QNetworkRequest anfrage(url);
    anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // With this policy a redirect waits until redirectAllowed() is emitted, which leaves the
    // decision to the handler below.
    anfrage.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    anfrage.setTransferTimeout(30000);
    QNetworkReply* pReply = m_pNetz->get(anfrage);
    m_pReply = pReply;
    // A redirect stays on an allowed address and never goes from https to http.
    connect(pReply, &QNetworkReply::redirected, this, [this, pReply, url](const QUrl& ziel) {
        // Compared with the first address, so a fetch begun on https must stay on https at each
        // hop.
        const bool bOk = Versionstest::IstErlaubt(ziel)
            && !(url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0
                && ziel.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0);
        if (bOk) {
            emit pReply->redirectAllowed();
            return;
        }
        Abbrechen();
        ende(Versionstest::KEINE_VERBINDUNG);
    });
    connect(pReply, &QNetworkReply::readyRead, this, [this, pReply] {
        m_inhalt += pReply->readAll();
        if (m_inhalt.size() > Versionstest::kMaxInhalt) {
            Abbrechen();
            ende(Versionstest::KEINE_VERBINDUNG);
        }
    });
    connect(pReply, &QNetworkReply::finished, this, [this, pReply] {
        m_inhalt += pReply->readAll();
        const QVariant laenge = pReply->header(QNetworkRequest::ContentLengthHeader);
        const int nStatus = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A body cut short is refused: 480 bytes received of 500 announced count as no connection.
        // Without a Content-Length header that comparison is skipped.
        const bool bOk = pReply->error() == QNetworkReply::NoError && nStatus == 200
            && m_inhalt.size() <= Versionstest::kMaxInhalt
            && (!laenge.isValid() || laenge.toLongLong() == m_inhalt.size());
        disconnect(pReply, nullptr, this, nullptr);
        pReply->deleteLater();
        m_pReply = nullptr;
        const QByteArray inhalt = std::exchange(m_inhalt, QByteArray());
        m_strInhalt = bOk ? StoredText::decode(inhalt) : QString();
        ende(bOk ? Versionstest::Auswerten(inhalt, m_strModul, m_strInstalliert)
                 : Versionstest::KEINE_VERBINDUNG);
    });
}

void CServerAbfrage::Abbrechen()
{
    m_bWartet = false;
    if (QNetworkReply* pReply = m_pReply.data()) {
        m_pReply = nullptr;
        // Must come before abort(), which emits finished at once; the handler would otherwise run
        // and report a result for a cancelled fetch.
        disconnect(pReply, nullptr, this, nullptr);
        pReply->abort();
        pReply->deleteLater();
    }
    m_inhalt.clear();
}

void CServerAbfrage::ende(int nErgebnis)
{
    emit fertig(nErgebnis);
}
