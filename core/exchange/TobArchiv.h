#pragma once
// CTobArchiv: the little-endian byte archive of the program's binary settings and object files
// (the text-objects file, the gallery settings file). Integers are 32-bit little-endian. A text
// is a length prefix and that many bytes of the stored-text codec (Windows-1252 when the text
// fits, else UTF-8 behind its mark), without terminator: a length below 255 is one byte;
// otherwise 0xFF, then a uint16 length below 0xFFFE, else 0xFFFF and a uint32 length. (0xFF
// 0xFFFE introduces a UTF-16 string, which files of other writers may hold; it is read.)
//
// Reading checks every length against the bytes that are left, so a damaged prefix never
// allocates or reads beyond the data; a failed read returns false, and the reader drops what it
// read so far. Any thread.

#include "core/image/Pinsel.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

/// The byte stream a record is written to or read from.
class CTobArchiv
{
public:
    /// A storing archive appending to `ziel`.
    explicit CTobArchiv(QByteArray& ziel);
    /// A loading archive over `daten` for a file of version `nVersion`.
    CTobArchiv(QByteArrayView daten, int nVersion);

    bool IsStoring() const { return m_pZiel != nullptr; }
    int Version() const { return m_nVersion; }
    /// Bytes not yet read.
    qsizetype Rest() const { return m_daten.size() - m_nPos; }
    qsizetype Position() const { return m_nPos; }

    void SchreibeInt(qint32 n);
    void SchreibeUInt(quint32 n);
    void SchreibeFloat(float f);
    void SchreibeDouble(double d);
    void SchreibeByte(quint8 n);
    void SchreibeBytes(QByteArrayView bytes);
    void SchreibeString(const QString& text);

    bool LiesInt(qint32& n);
    bool LiesUInt(quint32& n);
    bool LiesFloat(float& f);
    bool LiesDouble(double& d);
    bool LiesByte(quint8& n);
    bool LiesBytes(qsizetype nAnzahl, QByteArrayView& bytes);
    bool LiesString(QString& text);

    /// A brush as 20 bytes: a leading tag (or block version), colour 1, colour 2 (ARGB), texture
    /// number, type.
    void SchreibePinsel(quint32 nTag, const BRUSHDATEN& pinsel);
    bool LiesPinsel(quint32& nTag, BRUSHDATEN& pinsel);

private:
    QByteArray* m_pZiel = nullptr;
    QByteArrayView m_daten;
    qsizetype m_nPos = 0;
    int m_nVersion = 2;
};
