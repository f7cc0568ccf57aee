/*
 * Turns the text fields of pictures into word entries and gives the rows made of them their texts
 * and order. AddWords checks a picture against the bounds, cuts each checked field with Woerter or
 * Zeilen, and lets Eintragen merge the words into the caller's vector. The bits in kFelder tie it
 * together: they select the fields, mark in each entry where the word occurs, and are turned back
 * into labels by Vorkommen.
 */
#include "search/WortListe.h"

#include "core/record/Bild.h"
#include "core/util/UtilDatum.h"
#include "resources/StringTable.h"

using namespace Qt::StringLiterals;

namespace WortListe {

// The order counts twice: it is the label order in Vorkommen, and the field scanned first decides
// the spelling a merged word keeps. Each bit must be a separate power of two.
const FELD kFelder[7] = {
    { 1, CBild::TEXT_BEMERKUNG, 601 },
    { 2, CBild::TEXT_BESCHREIBUNG, 602 },
    { 4, CBild::TEXT_DATEINAME, 603 },
    { 8, CBild::TEXT_HERKUNFT, 604 },
    { 16, CBild::TEXT_SUCH1, 605 },
    { 32, CBild::TEXT_SUCH2, 606 },
    { BIT_SCHLUESSELWORT, CBild::TEXT_MEMO1, 600 },
};

// QChar's own letter test would accept more: here "é" ends a word, so "Café" gives "Caf".
bool IstWortzeichen(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_')
        return true;
    switch (u) {
    case u'ä':
    case u'ö':
    case u'ü':
    case u'Ä':
    case u'Ö':
    case u'Ü':
    case u'ß':
        return true;
    default:
        return false;
    }
}

QStringList Woerter(QStringView text, int nMinLaenge)
{
    QStringList woerter;
    qsizetype nAnfang = -1;
    // Runs one step past the end so that a word reaching the end of the text is closed too. With a
    // minimum of 3, "Am See_1" gives only "See_1".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool bWort = i < text.size() && IstWortzeichen(text[i]);
        if (bWort) {
            if (nAnfang < 0)
                nAnfang = i;
            continue;
        }
        if (nAnfang >= 0 && i - nAnfang >= nMinLaenge)
            woerter.append(text.mid(nAnfang, i - nAnfang).toString());
        nAnfang = -1;
    }
    return woerter;
}

// An empty text still gives one empty line, and a lone LF does not cut.
QStringList Zeilen(const QString& text)
{
    return text.split(u"\r\n"_s);
}

namespace {

void Eintragen(const QStringList& woerter, int nBit, const CBild& bild, const QString& strDBName,
    std::vector<WORT_EINTRAG>& eintraege, std::size_t nErster)
{
    for (const QString& strWort : woerter) {
        bool bGefunden = false;
        // Starting at nErster keeps earlier pictures out of the merge. "Berlin" in the field with
        // bit 1 and "berlin" in the one with bit 8 give one entry "Berlin" with nBits 9.
        for (std::size_t i = nErster; i < eintraege.size(); ++i) {
            // Folding keeps the length: words of other lengths never match.
            if (eintraege[i].strWort.size() == strWort.size()
                && eintraege[i].strWort.compare(strWort, Qt::CaseInsensitive) == 0) {
                eintraege[i].nBits |= nBit;
                bGefunden = true;
                break;
            }
        }
        if (bGefunden)
            continue;
        WORT_EINTRAG e;
        e.nBits = nBit;
        e.strWort = strWort;
        e.strDBName = strDBName;
        e.strDBKey = bild.GetText(CBild::TEXT_DBKEY);
        e.nKey = bild.m_nKey;
        e.datum = bild.m_Datum;
        eintraege.push_back(std::move(e));
    }
}

} // namespace

void AddWords(
    const CBild& bild, const AUSWAHL& auswahl, const QString& strDBName, std::vector<WORT_EINTRAG>& eintraege)
{
    if (!CUtilDatum::IsDateTimeInRange(auswahl.strDatumVon, auswahl.strDatumBis, bild.m_Datum))
        return;
    if (!CUtilDatum::IsPixelCountInRange(auswahl.strPixelVon, auswahl.strPixelBis, bild))
        return;
    // Must be taken before the first append, as it marks where this picture's entries begin.
    const std::size_t nErster = eintraege.size();
    for (const FELD& feld : kFelder) {
        if (!(auswahl.nBits & feld.nBit))
            continue;
        const QString text = bild.GetText(feld.nSlot);
        const QStringList woerter
            = feld.nBit == BIT_SCHLUESSELWORT ? Zeilen(text) : Woerter(text, auswahl.nMinLaenge);
        Eintragen(woerter, feld.nBit, bild, strDBName, eintraege, nErster);
    }
}

QString Vorkommen(int nBits)
{
    QStringList labels;
    for (const FELD& feld : kFelder)
        if (nBits & feld.nBit)
            labels.append(StringTable::load(feld.nLabel));
    return labels.join(u", "_s);
}

int Vergleiche(const GRID_ZEILE& a, const GRID_ZEILE& b, int nSpalte, int d)
{
    int n = 0;
    switch (nSpalte) {
    case 0:
        return d * a.strWort.compare(b.strWort, Qt::CaseInsensitive);
    case 1:
        n = d * a.strVorkommen.compare(b.strVorkommen, Qt::CaseInsensitive);
        break;
    case 2:
        n = d * a.strDBName.compare(b.strDBName, Qt::CaseInsensitive);
        break;
    case 3:
        if (a.datum.GetStatus() != b.datum.GetStatus() || (a.datum.isValid() && a.datum != b.datum)) {
            // A date that is not valid goes before every valid one.
            const bool bSpaeter = a.datum.isValid() && (!b.datum.isValid() || a.datum > b.datum);
            // The direction turns the place of invalid dates as well: with d = -1 they come after
            // the valid ones.
            return bSpaeter ? d : -d;
        }
        break;
    default:
        break;
    }
    if (n != 0)
        return n;
    return a.strWort.compare(b.strWort, Qt::CaseInsensitive);
}

QString DatumText(const COleDateTime& datum)
{
    return datum.Format(u"%d.%m.%Y  %H:%M"_s);
}

} // namespace WortListe
