/*
 * Turns numbers, texts and brushes into bytes at the end of a caller's buffer, and back again from
 * a view with a moving read position. Every reader ends in LiesBytes, the one place that checks
 * the remaining length and advances m_nPos. The stream carries no field names or types, so values
 * have to be read in the order and widths in which they were written.
 */
#include "core/exchange/TobArchiv.h"

#include "platform/values/StoredText.h"

#include <QtCore/QtEndian>

#include <cmath>
#include <cstring>

// Keeps only the address of `ziel`, so the buffer has to outlive the archive. The Schreibe methods
// write through this pointer and need an archive made by this constructor.
CTobArchiv::CTobArchiv(QByteArray& ziel)
    : m_pZiel(&ziel)
{
}

CTobArchiv::CTobArchiv(QByteArrayView daten, int nVersion)
    : m_daten(daten)
    , m_nVersion(nVersion)
{
}

void CTobArchiv::SchreibeUInt(quint32 n)
{
    char b[4];
    qToLittleEndian(n, b);
    m_pZiel->append(b, 4);
}

void CTobArchiv::SchreibeInt(qint32 n)
{
    SchreibeUInt(quint32(n));
}

void CTobArchiv::SchreibeFloat(float f)
{
    quint32 n = 0;
    // Moves the bit pattern instead of converting the value: 1.0f becomes 0x3F800000 and goes out
    // as 00 00 80 3F.
    std::memcpy(&n, &f, 4);
    SchreibeUInt(n);
}

void CTobArchiv::SchreibeDouble(double d)
{
    quint64 n = 0;
    std::memcpy(&n, &d, 8);
    char b[8];
    qToLittleEndian(n, b);
    m_pZiel->append(b, 8);
}

void CTobArchiv::SchreibeByte(quint8 n)
{
    m_pZiel->append(char(n));
}

void CTobArchiv::SchreibeBytes(QByteArrayView bytes)
{
    m_pZiel->append(bytes.data(), bytes.size());
}

void CTobArchiv::SchreibeString(const QString& text)
{
    const QByteArray bytes = StoredText::encode(text);
    // The prefix counts encoded bytes, not characters. 254 bytes give FE, 255 give FF FF 00, and
    // 65534 give FF FF FF FE FF 00 00, because FF FE FF would announce UTF-16.
    const qsizetype n = bytes.size();
    if (n < 0xFF) {
        SchreibeByte(quint8(n));
    } else if (n < 0xFFFE) {
        SchreibeByte(0xFF);
        char b[2];
        qToLittleEndian(quint16(n), b);
        m_pZiel->append(b, 2);
    } else {
        SchreibeByte(0xFF);
        SchreibeByte(0xFF);
        SchreibeByte(0xFF);
        SchreibeUInt(quint32(n));
    }
    SchreibeBytes(bytes);
}

// Hands out a view into the archive's data, not a copy, so it is valid only as long as that data.
// On failure neither `bytes` nor the position changes.
bool CTobArchiv::LiesBytes(qsizetype nAnzahl, QByteArrayView& bytes)
{
    if (nAnzahl < 0 || nAnzahl > Rest())
        return false;
    bytes = m_daten.sliced(m_nPos, nAnzahl);
    m_nPos += nAnzahl;
    return true;
}

bool CTobArchiv::LiesUInt(quint32& n)
{
    QByteArrayView b;
    if (!LiesBytes(4, b))
        return false;
    n = qFromLittleEndian<quint32>(b.data());
    return true;
}

bool CTobArchiv::LiesInt(qint32& n)
{
    quint32 u = 0;
    if (!LiesUInt(u))
        return false;
    n = qint32(u);
    return true;
}

bool CTobArchiv::LiesFloat(float& f)
{
    quint32 n = 0;
    if (!LiesUInt(n))
        return false;
    std::memcpy(&f, &n, 4);
    // An infinity or NaN fails here, after its four bytes are consumed and `f` is already set.
    return std::isfinite(f);
}

bool CTobArchiv::LiesDouble(double& d)
{
    QByteArrayView b;
    if (!LiesBytes(8, b))
        return false;
    const quint64 n = qFromLittleEndian<quint64>(b.data());
    std::memcpy(&d, &n, 8);
    return std::isfinite(d);
}

bool CTobArchiv::LiesByte(quint8& n)
{
    QByteArrayView b;
    if (!LiesBytes(1, b))
        return false;
    n = quint8(b[0]);
    return true;
}

bool CTobArchiv::LiesString(QString& text)
{
    // The length prefix; 0xFF 0xFFFE announces UTF-16 characters with a prefix of their own.
    bool bUtf16 = false;
    qint64 nLaenge = 0;
    // A second round runs only after the UTF-16 mark, to read the real length; a second mark
    // fails. FF FE FF 03 announces three UTF-16 units, so six bytes follow.
    for (int nRunde = 0; nRunde < 2; ++nRunde) {
        quint8 b = 0;
        if (!LiesByte(b))
            return false;
        nLaenge = b;
        if (b == 0xFF) {
            QByteArrayView w;
            if (!LiesBytes(2, w))
                return false;
            const quint16 n16 = qFromLittleEndian<quint16>(w.data());
            if (n16 == 0xFFFE && nRunde == 0) {
                bUtf16 = true;
                continue;
            }
            if (n16 == 0xFFFE)
                return false;
            nLaenge = n16;
            if (n16 == 0xFFFF) {
                quint32 n32 = 0;
                if (!LiesUInt(n32))
                    return false;
                nLaenge = n32;
            }
        }
        break;
    }
    // In 64 bits even the largest 32-bit length can be doubled without overflow, and it is
    // compared with Rest() before being narrowed to qsizetype.
    const qint64 nBytes = bUtf16 ? nLaenge * 2 : nLaenge;
    QByteArrayView bytes;
    if (nBytes > Rest() || !LiesBytes(qsizetype(nBytes), bytes))
        return false;
    if (bUtf16) {
        QString s(qsizetype(nLaenge), Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] = QChar(qFromLittleEndian<quint16>(bytes.data() + 2 * i));
        text = s;
    } else {
        text = StoredText::decode(bytes.data(), bytes.size());
    }
    return true;
}

void CTobArchiv::SchreibePinsel(quint32 nTag, const BRUSHDATEN& pinsel)
{
    SchreibeUInt(nTag);
    SchreibeUInt(pinsel.Farbe1.value);
    SchreibeUInt(pinsel.Farbe2.value);
    SchreibeInt(pinsel.Param);
    SchreibeInt(pinsel.Typ);
}

bool CTobArchiv::LiesPinsel(quint32& nTag, BRUSHDATEN& pinsel)
{
    // The && chain fixes the read order and stops at the first failure, leaving the fields before
    // it already overwritten.
    return LiesUInt(nTag) && LiesUInt(pinsel.Farbe1.value) && LiesUInt(pinsel.Farbe2.value)
        && LiesInt(pinsel.Param) && LiesInt(pinsel.Typ);
}
