/*
 * Judges whether a fetched file may be used and supplies the progress texts. Pruefe goes from
 * cheap to costly: ELF header, version numbers, then the hash, for which it reads the whole file
 * only when the caller brings no sum. The expected hash comes from SucheHash, the actual one from
 * CSumme, fed either by a caller piece by piece or by DateiSumme.
 */
#include "helpers/holvenar/DownloadPruefung.h"

#include "core/util/UtilPfad.h"
#include "helpers/holvenar/Versionstest.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <array>
#include <openssl/evp.h>

using namespace Qt::StringLiterals;

namespace DownloadPruefung {

namespace {

// ELF class (EI_CLASS), byte order (EI_DATA) and machine (e_machine) of a file; nullopt for
// anything that is no ELF file.
std::optional<std::array<quint16, 3>> elfArt(const QString& strDatei)
{
    QFile f(strDatei);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Twenty bytes end exactly behind e_machine, which sits at offsets 18 and 19 in both ELF
    // classes.
    const QByteArray kopf = f.read(20);
    // The literal is split because E is a hex digit: in one piece the escape would be read as
    // \x7FE.
    if (kopf.size() < 20
        || !kopf.startsWith("\x7F"
                            "ELF"))
        return std::nullopt;
    const quint8 klasse = quint8(kopf[4]);
    const quint8 daten = quint8(kopf[5]);
    if ((klasse != 1 && klasse != 2) || (daten != 1 && daten != 2))
        return std::nullopt;
    const quint16 maschine = daten == 1 ? qFromLittleEndian<quint16>(kopf.constData() + 18)
                                        : qFromBigEndian<quint16>(kopf.constData() + 18);
    return std::array<quint16, 3> { klasse, daten, maschine };
}

} // namespace

CSumme::CSumme()
    : m_pCtx(EVP_MD_CTX_new())
{
    Neu();
}

CSumme::~CSumme()
{
    EVP_MD_CTX_free(m_pCtx);
}

void CSumme::Neu()
{
    EVP_DigestInit_ex(m_pCtx, EVP_sha256(), nullptr);
}

// Zero and negative sizes are ignored, so a read error of -1 cannot turn into a huge size_t.
void CSumme::Dazu(const char* pDaten, qint64 nBytes)
{
    if (nBytes > 0)
        EVP_DigestUpdate(m_pCtx, pDaten, size_t(nBytes));
}

QByteArray CSumme::Ergebnis()
{
    QByteArray ergebnis(32, Qt::Uninitialized);
    unsigned int nLaenge = 0;
    EVP_DigestFinal_ex(m_pCtx, reinterpret_cast<unsigned char*>(ergebnis.data()), &nLaenge);
    ergebnis.truncate(int(nLaenge));
    // A finalised context takes no more data until it is initialised again, so the object is made
    // ready for the next sum here.
    Neu();
    return ergebnis;
}

std::optional<QByteArray> DateiSumme(const QString& strDatei)
{
    QFile f(strDatei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    CSumme summe;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return summe.Ergebnis();
        summe.Dazu(block.constData(), n);
    }
}

std::optional<QByteArray> SucheHash(const QString& strInhalt, const QString& strModul)
{
    qsizetype nEnde = -1;
    if (!Versionstest::SucheEintrag(strInhalt, strModul, &nEnde))
        return std::nullopt;
    // Positions are those of the lower-cased text.
    const QString rest = strInhalt.toLower().mid(nEnde + 1);
    // "sha256:" takes 7 characters and the digits 64, so the closing bar stands at index 71 and
    // the text needs at least 72. The size is tested before at(), which must not be asked beyond
    // the end.
    if (!rest.startsWith(u"sha256:"_s) || rest.size() < 7 + 64 + 1 || rest.at(7 + 64) != u'|')
        return std::nullopt;
    const QString hex = rest.mid(7, 64);
    // QByteArray::fromHex skips characters that are no hex digits, so a bad field would give a
    // shorter hash instead of none. Upper case cannot occur here, as the text was lower-cased.
    for (QChar c : hex) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'f'))
            return std::nullopt;
    }
    return QByteArray::fromHex(hex.toLatin1());
}

Befund Pruefe(const QString& strDatei, const QString& strListe, const QString& strInstalliert,
    const std::optional<QByteArray>& hash, const QString& strEigenes,
    const std::optional<QByteArray>& dateiSumme)
{
    const auto art = elfArt(strDatei);
    // Two empty results compare equal, so the test of art must stay: without it two files that are
    // both no ELF would match.
    if (!art || art != elfArt(strEigenes))
        return Befund::KeinProgramm;
    quint32 ms = 0;
    quint32 ls = 0;
    if (!CUtilPfad::GetFileVersionNumbers(ms, ls, strDatei))
        return Befund::FalscheVersion;
    const QString strNote = u"%1.%2.%3.%4"_s.arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
    std::array<quint32, 4> note {};
    std::array<quint32, 4> liste {};
    if (!Versionstest::ParseVersion(strNote, note) || !Versionstest::ParseVersion(strListe, liste)
        || note != liste || Versionstest::Vergleiche(strNote, strInstalliert) != Versionstest::NEUERE)
        return Befund::FalscheVersion;
    // An unreadable file gives nullopt, which is unequal to any hash and so ends as FalscherHash.
    if (hash && (dateiSumme ? *dateiSumme : DateiSumme(strDatei)) != *hash)
        return Befund::FalscherHash;
    return Befund::Gut;
}

QString Dateigroesse(qint64 nBytes)
{
    return u"Dateigröße: %1 KB"_s.arg(nBytes / 1024);
}

QString Prozent(qint64 nGelesen, qint64 nGesamt)
{
    // Multiplying first keeps the integer division useful: 50 of 200 gives 5000 / 200 = 25, the
    // other order 0.
    return u"%1 %"_s.arg(nGesamt > 0 ? int(nGelesen * 100 / nGesamt) : 0);
}

QString Geschwindigkeit(qint64 nBytes, qint64 nMs)
{
    // Parts of a second are dropped: 4096 bytes in 2900 ms count as 2 seconds and show 2.0.
    const qint64 nSekunden = nMs / 1000;
    const double dKb = nSekunden > 0 ? double(nBytes) / 1024.0 / double(nSekunden) : 0.0;
    return u"Geschwindigkeit: %1 KB/Sec"_s.arg(dKb, 0, 'f', 1);
}

} // namespace DownloadPruefung
