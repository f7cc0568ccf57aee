/*
 * Packs the update parameters into one fixed-size block. Bytes starts from zeros and copies each
 * text to its field's offset, so terminators and padding need no code of their own. A text too
 * long for its field either goes through Gekuerzt or makes the whole call fail.
 */
#include "shell/update/CommData.h"

#include <QtCore/QtEndian>

QString CommData::Gekuerzt(const QString& text, int nZeichen)
{
    if (text.size() <= nZeichen)
        return text;
    int n = nZeichen;
    // With nZeichen 99, a high surrogate at index 98 would lose its partner at 99, so only 98
    // units stay.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

std::optional<QByteArray> CommData::Bytes(QString* pstrZuLang) const
{
    QByteArray block(kGroesse, '\0');
    qToLittleEndian<qint32>(nDebug, block.data());
    const struct
    {
        Feld feld;
        const QString& text;
    } felder[] = {
        { kTitel, strFenstertitel },
        { kCmdLine, strCmdLine },
        { kVersion, strTestVersion },
        { kTestModule, strTestModule },
        { kLoadModule, strLoadModule },
        { kTempPath, strTempPath },
        { kZielPathFile, strZielPathFile },
    };
    for (const auto& f : felder) {
        QString text = f.text;
        const int nPlatz = f.feld.zeichen - 1; // the NUL stays
        if (text.size() > nPlatz) {
            if (!f.feld.kuerzbar) {
                if (pstrZuLang)
                    *pstrZuLang = text;
                return std::nullopt;
            }
            text = Gekuerzt(text, nPlatz);
        }
        char* ziel = block.data() + f.feld.offset;
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(text.at(i).unicode(), ziel + 2 * i);
    }
    return block;
}
