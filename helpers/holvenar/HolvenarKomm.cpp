/*
 * Turns the frames and the parameter block of the socket talk into Qt values and back. Received
 * bytes gather in CRahmenLeser, which cuts them into frames; the data of a code 1 frame then goes
 * through LiesBlock, while Baue and Utf16MitNul serve the sending side. One field table drives
 * both LiesBlock and SpurText, so decoder and trace keep the same fields in the same order.
 */
#include "helpers/holvenar/HolvenarKomm.h"

#include <QtCore/QtEndian>

using namespace Qt::StringLiterals;

namespace HolvenarKomm {

namespace {

struct Feld
{
    int offset;
    int zeichen;
    QString CommDataFelder::*ziel;
    const char16_t* label;
};

// Each offset is the one before it plus twice that row's characters: 204 + 2 * 260 = 724. The last
// field ends at 1844 + 520 = 2364, which is kBlockGroesse.
const Feld kFelder[] = {
    { 4, 100, &CommDataFelder::szFenstertitel, u"szFenstertitel: " },
    { 204, 260, &CommDataFelder::szCmdLine, u"szCmdLine: " },
    { 724, 100, &CommDataFelder::szTestVersion, u"szTestVersion: " },
    { 924, 100, &CommDataFelder::szTestModule, u"szTestModule: " },
    { 1124, 100, &CommDataFelder::szLoadModule, u"szLoadModule: " },
    { 1324, 260, &CommDataFelder::szTempPath, u"szTempPath: " },
    { 1844, 260, &CommDataFelder::szZielPathFile, u"szZielPathFile: " },
};

} // namespace

QByteArray Baue(quint32 nCode, const QByteArray& daten)
{
    QByteArray frame(8, '\0');
    qToLittleEndian<quint32>(nCode, frame.data());
    qToLittleEndian<quint32>(quint32(daten.size()), frame.data() + 4);
    return frame + daten;
}

QByteArray Utf16MitNul(const QString& text)
{
    // Zeroed and one unit longer than the text, so the NUL is already in place: "ab" gives 6
    // bytes.
    QByteArray bytes(2 * (text.size() + 1), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    return bytes;
}

std::optional<Rahmen> CRahmenLeser::Naechster()
{
    if (m_bKaputt || m_puffer.size() < 8)
        return std::nullopt;
    const quint32 nGroesse = qFromLittleEndian<quint32>(m_puffer.constData() + 4);
    // Tested before waiting for the data, so the buffer does not grow toward an oversized
    // announcement.
    if (nGroesse > quint32(kMaxDaten)) {
        m_bKaputt = true;
        m_puffer.clear();
        return std::nullopt;
    }
    // A size of 6 needs 14 bytes; at 13 the buffer stays untouched until Nimm brings more.
    if (m_puffer.size() < 8 + qsizetype(nGroesse))
        return std::nullopt;
    Rahmen r;
    r.code = qFromLittleEndian<quint32>(m_puffer.constData());
    r.daten = m_puffer.mid(8, nGroesse);
    m_puffer.remove(0, 8 + nGroesse);
    return r;
}

std::optional<CommDataFelder> LiesBlock(const QByteArray& block, QString* pstrGrund)
{
    auto grund = [pstrGrund](const QString& text) {
        if (pstrGrund)
            *pstrGrund = text;
        return std::nullopt;
    };
    // The exact size keeps the table's reads below inside the block.
    if (block.size() != kBlockGroesse)
        return grund(u"Block mit %1 statt %2 Bytes"_s.arg(block.size()).arg(kBlockGroesse));
    CommDataFelder felder;
    felder.bDebug = qFromLittleEndian<qint32>(block.constData());
    for (const Feld& f : kFelder) {
        const char* p = block.constData() + f.offset;
        QString text;
        bool bNul = false;
        for (int i = 0; i < f.zeichen; ++i) {
            const char16_t c = qFromLittleEndian<quint16>(p + 2 * i);
            if (c == 0) {
                bNul = true;
                break;
            }
            text.append(QChar(c));
        }
        if (!bNul)
            return grund(u"Feld %1ohne abschließende Null"_s.arg(QString::fromUtf16(f.label)));
        felder.*f.ziel = text;
    }
    return felder;
}

QString SpurText(const CommDataFelder& felder)
{
    QString text;
    for (const Feld& f : kFelder)
        text += QString::fromUtf16(f.label) + felder.*f.ziel + u"\r\n"_s;
    return text;
}

} // namespace HolvenarKomm
