/*
 * Builds target names in two steps: ZielName picks a name from the stored file name or the path
 * without using any object state, then Eindeutig sets it apart from the names this object has
 * given out. Both shorten through Kuerzen, which measures UTF-8 bytes, not characters. Eindeutig
 * returns a still unused name uncut, so pass it a name that ZielName has already shortened.
 */
#include "shell/doc/ZielNamen.h"

#include <QtCore/QStringList>

namespace {

// Windows paths survive in old data: both separators end a folder.
QStringList teile(const QString& strPfad)
{
    QStringList teile;
    qsizetype nStart = 0;
    for (qsizetype i = 0; i < strPfad.size(); ++i) {
        if (strPfad[i] == u'/' || strPfad[i] == u'\\') {
            teile.append(strPfad.mid(nStart, i - nStart));
            nStart = i + 1;
        }
    }
    // Appended even when empty, so the list always has a last part for constLast: "a/b/" gives
    // "a", "b", "".
    teile.append(strPfad.mid(nStart));
    return teile;
}

bool istName(const QString& strName)
{
    return !strName.isEmpty() && strName != u"." && strName != u"..";
}

qsizetype utf8Laenge(QStringView text)
{
    return text.toUtf8().size();
}

// The longest start of `text` whose UTF-8 form fits `nBytes`, never ending inside a
// surrogate pair.
QString anfangMitBytes(const QString& text, qsizetype nBytes)
{
    qsizetype nBenutzt = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // An unpaired high surrogate at the end of the text counts as one unit.
        const qsizetype nZeichen = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype nLaenge = utf8Laenge(QStringView(text).mid(i, nZeichen));
        if (nBenutzt + nLaenge > nBytes)
            break;
        nBenutzt += nLaenge;
        i += nZeichen;
    }
    return text.left(i);
}

} // namespace

QString CZielNamen::ZielName(const QString& strDateiname, const QString& strPfad)
{
    const QString strGespeichert = teile(strDateiname).constLast();
    if (istName(strGespeichert))
        return Kuerzen(strGespeichert);

    const QStringList pfad = teile(strPfad);
    if (pfad.size() >= 2 && istName(pfad.constLast())) {
        const QString& strOrdner = pfad.at(pfad.size() - 2);
        const QString strName = (istName(strOrdner) ? strOrdner : QString()) + pfad.constLast();
        return Kuerzen(strName);
    }
    if (istName(pfad.constLast()))
        return Kuerzen(pfad.constLast());
    return ErsatzName();
}

QString CZielNamen::Kuerzen(const QString& strName, const QString& strZusatz)
{
    // The extension starts at the last dot; a leading dot belongs to the name.
    const qsizetype nPunkt = strName.lastIndexOf(u'.');
    QString strStamm = nPunkt > 0 ? strName.left(nPunkt) : strName;
    QString strExt = nPunkt > 0 ? strName.mid(nPunkt) : QString();
    const qsizetype nRest = NAME_MAX_BYTES - utf8Laenge(strZusatz);
    if (utf8Laenge(strStamm) + utf8Laenge(strExt) <= nRest)
        return strStamm + strZusatz + strExt;
    // With no byte left for the name part, the suffix goes after the cut whole name.
    if (utf8Laenge(strExt) >= nRest) {
        strStamm = strName;
        strExt.clear();
    }
    // 300 letters plus ".jpg" with "_1": 255 - 2 - 4 leaves 249 letters.
    return anfangMitBytes(strStamm, nRest - utf8Laenge(strExt)) + strZusatz + strExt;
}

QString CZielNamen::Eindeutig(const QString& strName)
{
    QString strKandidat = strName;
    // Each try starts from strName, so suffixes don't pile up: "a_1.jpg", then "a_2.jpg".
    for (int n = 1; m_vergeben.contains(strKandidat.toUpper()); ++n)
        strKandidat = Kuerzen(strName, QStringLiteral("_%1").arg(n));
    m_vergeben.insert(strKandidat.toUpper());
    return strKandidat;
}
