#pragma once
// The version test of the version-check program: the content list "software/inhalt.txt" of the
// update server, the entry of one module in it and the comparison of two versions.
//
// Content list: any text; an entry is the module's name (compared without regard to case) as a
// whole name (before it the start of the text, a line break, a blank or "|"; after it no letter,
// digit, ".", "-" or "_"), then, after text without "|", the version between two "|":
// "Korvinax.zip|1.4.0.2|". A version is four decimal numbers (each at most 4294967295, digits
// only) separated by "." or ","; text after a fourth separator is ignored.
//
// CServerAbfrage fetches the list on the thread that owns it (the GUI thread) and never blocks
// it: only https, or http to 127.0.0.1 or ::1; certificates are verified; a redirect never goes
// from https to http; always from the network, never from a cache; 30 s without data ends the
// transfer. Only status 200 with a body of at most 1 MiB that has the announced length counts;
// anything else reads as "no connection".

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkReply>
#include <array>
#include <optional>

class QNetworkAccessManager;

namespace Versionstest {

/// Results of GetServerVersion.
enum Ergebnis : int { KEINE_NEUERE = 0, KEINE_VERBINDUNG = 2, NEUERE = 3 };

/// Largest content list taken.
inline constexpr qint64 kMaxInhalt = qint64(1) << 20;
/// The content list below the server's base address.
inline constexpr char kInhalt[] = "software/inhalt.txt";

/// Four numbers from `text` (see above); false when it has fewer than four numbers or a number that is
/// not a plain decimal number up to 4294967295.
bool ParseVersion(const QString& text, std::array<quint32, 4>& zahlen);

/// The server's version text of `strModul` in the content list `strInhalt`: the text between the
/// first two "|" after the first whole-name match; nullopt when there is none. `pnEnde` gets the
/// place of the closing "|" in the lower-cased text.
std::optional<QString> SucheEintrag(
    const QString& strInhalt, const QString& strModul, qsizetype* pnEnde = nullptr);

/// NEUERE when `strServer` is a higher version than `strInstalliert`, else KEINE_NEUERE (also when
/// either cannot be parsed).
int Vergleiche(const QString& strServer, const QString& strInstalliert);

/// The whole comparison on a received content list (stored text: Windows-1252 unless marked or
/// plainly UTF-8).
int Auswerten(const QByteArray& inhalt, const QString& strModul, const QString& strInstalliert);

/// True for an address the helper may fetch from: https, or http to 127.0.0.1 or ::1.
bool IstErlaubt(const QUrl& url);

/// `strBasis` with a trailing "/" followed by `strPfad`.
QUrl Adresse(const QString& strBasis, const QString& strPfad);

} // namespace Versionstest

/// One fetch of the content list and its comparison (GetServerVersion).
class CServerAbfrage : public QObject
{
    Q_OBJECT

public:
    explicit CServerAbfrage(QObject* pParent = nullptr);
    ~CServerAbfrage() override;

    /// Starts the fetch from `strBasis` + "software/inhalt.txt"; `fertig` follows once, also for a
    /// refused address (then without a connection).
    void Starte(const QString& strBasis, const QString& strModul, const QString& strInstalliert);
    /// Ends a running fetch at once; `fertig` does not follow.
    void Abbrechen();
    bool Laeuft() const { return m_pReply != nullptr || m_bWartet; }
    /// The content list of the last fetch that got one (decoded), else empty.
    QString Inhalt() const { return m_strInhalt; }

signals:
    void fertig(int nErgebnis);

private:
    void ende(int nErgebnis);

    QNetworkAccessManager* m_pNetz = nullptr;
    QPointer<QNetworkReply> m_pReply;
    QByteArray m_inhalt;
    QString m_strInhalt;
    QString m_strModul;
    QString m_strInstalliert;
    bool m_bWartet = false;
};
