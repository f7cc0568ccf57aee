/*
 * Transfers the number in one file name into the "?" places of another name pattern.
 * FindMusterPlatzhalter supplies the position and count that SetzeMusterNummer expects, and both
 * it and example format the digits through ZahlMitNullen. Failure shows as an empty result in
 * SetzeMusterNummer, while example hands back the pattern.
 */
#include "core/util/NamePattern.h"

using namespace Qt::StringLiterals;

namespace NamePattern {

namespace {

/// The number `strText` (as atoi would read it) written with at least `nBreite` places, as
/// "%0*d" writes it, without the int range: leading zeros of the digits are dropped first.
QString ZahlMitNullen(QStringView strText, int nBreite)
{
    qsizetype i = 0;
    while (i < strText.size() && (strText[i] == u' ' || (strText[i] >= u'\t' && strText[i] <= u'\r')))
        ++i;
    bool bMinus = false;
    if (i < strText.size() && (strText[i] == u'+' || strText[i] == u'-')) {
        bMinus = strText[i] == u'-';
        ++i;
    }
    const qsizetype nAnfang = i;
    while (i < strText.size() && strText[i] >= u'0' && strText[i] <= u'9')
        ++i;
    QString strZiffern = strText.mid(nAnfang, i - nAnfang).toString();
    qsizetype nNullen = 0;
    // Stops before the last digit, so "000" shrinks to "0" and not to an empty text.
    while (nNullen < strZiffern.size() - 1 && strZiffern[nNullen] == u'0')
        ++nNullen;
    strZiffern.remove(0, nNullen);
    // No digits at all counts as zero, and zero carries no sign: "-0" becomes "0".
    if (strZiffern.isEmpty() || strZiffern == u"0"_s) {
        strZiffern = u"0"_s;
        bMinus = false;
    }
    // The sign takes one of the places: "-7" in four places gives "-007".
    const qsizetype nPlaetze = qMax<qsizetype>(0, nBreite - (bMinus ? 1 : 0));
    if (strZiffern.size() < nPlaetze)
        strZiffern.prepend(QString(nPlaetze - strZiffern.size(), u'0'));
    return bMinus ? u'-' + strZiffern : strZiffern;
}

} // namespace

void FindMusterPlatzhalter(const QString& strMuster, int& nErstes, int& nAnzahl)
{
    nErstes = int(strMuster.indexOf(u'?'));
    nAnzahl = int(strMuster.count(u'?'));
}

QString SetzeMusterNummer(
    const QString& strQuelle, int nQErstes, int nQAnzahl, const QString& strZiel, int nZErstes, int nZAnzahl)
{
    if (nQErstes < 0 || nQAnzahl < 1 || nZErstes < 0 || nZAnzahl < 1)
        return QString();
    // The sum is formed in qsizetype so that large int arguments cannot overflow.
    if (strQuelle.size() < qsizetype(nQErstes) + nQAnzahl)
        return QString();
    if (strZiel.size() < qsizetype(nZErstes) + nZAnzahl)
        return QString();
    // Only a run of "?" may be overwritten; any other character there belongs to the name.
    const QStringView lauf = QStringView(strZiel).mid(nZErstes, nZAnzahl);
    if (lauf.count(u'?') != lauf.size())
        return QString();
    const QString strZahl = ZahlMitNullen(QStringView(strQuelle).mid(nQErstes, nQAnzahl), nZAnzahl);
    QString strErgebnis = strZiel;
    // Cutting to the run's width keeps the length of the name: 12345 in three places writes "123".
    strErgebnis.replace(nZErstes, nZAnzahl, strZahl.left(nZAnzahl));
    return strErgebnis;
}

QString example(const QString& pattern, int number)
{
    int nErstes = -1;
    int nAnzahl = 0;
    FindMusterPlatzhalter(pattern, nErstes, nAnzahl);
    if (nErstes < 0)
        return pattern;
    QString strBeispiel = pattern;
    strBeispiel.replace(QString(nAnzahl, u'?'), ZahlMitNullen(QString::number(number), nAnzahl));
    return strBeispiel;
}

} // namespace NamePattern
