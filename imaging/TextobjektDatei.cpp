/*
 * Converts a list of text objects to bytes and back, and moves those bytes to and from a file. The
 * layout is a version, a count and then the records one after another. Reading is all or nothing:
 * one bad record discards the whole list.
 */
#include "imaging/TextobjektDatei.h"

#include "platform/files/AtomicFile.h"

#include <QtCore/QFile>

namespace {

// The smallest record: every fixed field, every string empty, no transparency.
constexpr qsizetype kMinRecord = 16 + 4 + 1 + 4 + 1 + 60 + 3 * 20 + 4 + 1 + 4 + 4 + 4 + 8;

} // namespace

QByteArray TextobjektDatei::Schreiben(const std::vector<CRectItem>& objekte)
{
    QByteArray bytes;
    CTobArchiv ar(bytes);
    ar.SchreibeInt(kVersion);
    ar.SchreibeInt(qint32(objekte.size()));
    for (const CRectItem& objekt : objekte)
        objekt.Schreibe(ar);
    return bytes;
}

std::optional<std::vector<CRectItem>> TextobjektDatei::Lesen(QByteArrayView bytes, int* pVersion)
{
    // The file's version is not known yet, so the two head fields are read under kVersion; the
    // records get a second archive carrying the version found.
    CTobArchiv kopf(bytes, kVersion);
    qint32 nVersion = 0, nAnzahl = 0;
    if (!kopf.LiesInt(nVersion) || !kopf.LiesInt(nAnzahl))
        return std::nullopt;
    // No count beyond what the bytes left can hold: a damaged count allocates nothing.
    const qsizetype nMin = kMinRecord + (nVersion > 1 ? 4 : 0);
    // Dividing avoids the overflow a product could have. With 400 bytes left and version 2, a
    // record needs at least 175, so a count of 3 is refused.
    if (nAnzahl < 0 || nAnzahl > kopf.Rest() / nMin)
        return std::nullopt;
    CTobArchiv ar(bytes.sliced(kopf.Position()), nVersion);
    std::vector<CRectItem> objekte;
    objekte.reserve(size_t(nAnzahl));
    for (qint32 i = 0; i < nAnzahl; ++i) {
        CRectItem objekt;
        if (!objekt.Serialize(ar))
            return std::nullopt;
        objekte.push_back(std::move(objekt));
    }
    // Reached only after every record was read; on failure the caller's value stays untouched.
    if (pVersion)
        *pVersion = nVersion;
    return objekte;
}

bool TextobjektDatei::Speichern(
    const QString& strPfad, const std::vector<CRectItem>& objekte, QString* pFehler)
{
    QString strFehler;
    const bool bOk = AtomicFile::replace(strPfad, Schreiben(objekte), &strFehler) == QFileDevice::NoError;
    if (pFehler)
        *pFehler = bOk ? QString() : strFehler;
    return bOk;
}

std::optional<std::vector<CRectItem>> TextobjektDatei::Laden(
    const QString& strPfad, QString* pFehler, int* pVersion)
{
    if (pFehler)
        pFehler->clear();
    QFile datei(strPfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        if (pFehler)
            *pFehler = datei.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = datei.readAll();
    // readAll returns what it got even after an error, so a partial read shows only here.
    if (datei.error() != QFileDevice::NoError) {
        if (pFehler)
            *pFehler = datei.errorString();
        return std::nullopt;
    }
    // If the contents are rejected, `pFehler` stays empty: no result without a text means the file
    // was read but not understood.
    return Lesen(bytes, pVersion);
}
