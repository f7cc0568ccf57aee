/*
 * Tests one picture's camera data against the search criteria and turns number texts into values.
 * MatchDatei reads the file's metadata and hands them to MatchRecord, which walks the criteria,
 * skips those that Gegeben reports as not set and asks Haelt about the rest. The matching methods
 * are const and change no member, so the criteria must be filled before. LeseZahl and Gross bring
 * input into the form the tests compare: numbers as double, texts in upper case.
 */
#include "search/BilddatenSuche.h"

#include "core/image/BildDaten1.h"
#include "platform/exif/PropertyItems.h"

#include <QtGui/QImageReader>
#include <charconv>

namespace {

// Checks characters, not number syntax: an empty text passes, and so do signs and points in odd
// places. Digits beyond ASCII are refused, as Dezimal's Latin-1 conversion could not carry them.
bool NurZahlZeichen(QStringView text)
{
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'+' && c != u'-' && c != u'.')
            return false;
    return true;
}

/// The decimal number at the start of `text`, as the C library's atof reads it: the longest
/// number there, 0 when none ("", "-", "+.").
double Dezimal(QStringView text)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* const pEnde = p + bytes.size();
    bool bMinus = false;
    // from_chars accepts no leading '+', so the sign is taken off here and applied at the end.
    if (p != pEnde && (*p == '+' || *p == '-')) {
        bMinus = *p == '-';
        ++p;
    }
    double wert = 0;
    const auto [ptr, ec] = std::from_chars(p, pEnde, wert, std::chars_format::fixed);
    if (ec != std::errc())
        return 0;
    return bMinus ? -wert : wert;
}

} // namespace

bool BilddatenSuche::LeseZahl(const QString& strText, double* pWert)
{
    QString text = strText.trimmed();
    text.replace(u',', u'.');
    qsizetype nStrich = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'/' || text[i] == u'\\') {
            nStrich = i;
            break;
        }
    double wert = 0;
    if (nStrich >= 0) {
        const QStringView zaehler = QStringView(text).left(nStrich);
        const QStringView nenner = QStringView(text).mid(nStrich + 1);
        // A second slash lands in the denominator, so "1/2/4" is refused. "1/125" gives 0.008, and
        // "/4" gives 0 because an empty numerator reads as 0.
        if (!NurZahlZeichen(zaehler) || !NurZahlZeichen(nenner))
            return false;
        const double dNenner = Dezimal(nenner);
        if (dNenner == 0)
            return false;
        wert = Dezimal(zaehler) / dNenner;
    } else {
        if (!NurZahlZeichen(text))
            return false;
        wert = Dezimal(text);
    }
    if (pWert)
        *pWert = wert;
    return true;
}

QString BilddatenSuche::Gross(const QString& strText)
{
    QString gross = strText;
    for (QChar& c : gross)
        c = c.toUpper();
    return gross;
}

void BilddatenSuche::Leeren()
{
    // The whole record is replaced, so the control ids nIdVon and nIdBis go back to 0 as well.
    for (SUCH_KRITERIUM& k : m_kriterien)
        k = SUCH_KRITERIUM();
    m_bOder = false;
    m_bUmdrehen = false;
    m_nBlitz = BLITZ_EGAL;
}

bool BilddatenSuche::Gegeben(int k) const
{
    if (k == BLITZ)
        return m_nBlitz != BLITZ_EGAL;
    const SUCH_KRITERIUM& r = m_kriterien[size_t(k)];
    if (k == MODELL || k == HERSTELLER)
        return !r.strText.isEmpty();
    return r.bVon || r.bBis;
}

// Meant for criteria that Gegeben reports as set: with BLITZ_EGAL the flash case would demand a
// picture without flash. The search text must already be upper case, as only the picture's text is
// converted here.
bool BilddatenSuche::Haelt(int k, const CBildDaten1& daten) const
{
    const SUCH_KRITERIUM& r = m_kriterien[size_t(k)];
    switch (k) {
    case MODELL:
    case HERSTELLER: {
        QString text;
        if (!(k == MODELL ? daten.GetModell(&text) : daten.GetHersteller(&text)))
            return false;
        return Gross(text).contains(r.strText);
    }
    case BLITZ: {
        int nBlitz = 0;
        if (!daten.GetBlitzlicht(&nBlitz))
            return false;
        return m_nBlitz == BLITZ_MIT ? nBlitz != 0 : nBlitz == 0;
    }
    default:
        break;
    }
    double wert = 0;
    bool bDa = false;
    switch (k) {
    case BLENDE:
        bDa = daten.GetBlende(&wert);
        break;
    case BELICHTUNGSZEIT:
        bDa = daten.GetBelichtungszeit(&wert);
        break;
    case BRENNWEITE_KB:
        bDa = daten.GetBrennweiteKB(&wert);
        break;
    case BRENNWEITE:
        bDa = daten.GetBrennweite(&wert);
        break;
    case ISO:
        bDa = daten.GetISO(&wert);
        break;
    default:
        break;
    }
    if (!bDa)
        return false;
    // With bounds 2.8 and 5.6, both 2.8 and 5.6 hold and 8 fails; a bound that is not given leaves
    // its side open.
    if (r.bVon && wert < r.dVon)
        return false;
    if (r.bBis && wert > r.dBis)
        return false;
    return true;
}

bool BilddatenSuche::MatchRecord(const CBildDaten1& daten) const
{
    bool bIrgendein = false;
    for (int k = 0; k < ANZAHL; ++k) {
        if (!Gegeben(k))
            continue;
        bIrgendein = true;
        const bool bHaelt = Haelt(k, daten);
        // The first criterion that settles the answer ends the loop: a hit under ODER, a miss
        // under UND.
        if (m_bOder && bHaelt)
            return true;
        if (!m_bOder && !bHaelt)
            return false;
    }
    // UND: every given criterion held; ODER: none held, unless none was given.
    return !m_bOder || !bIrgendein;
}

bool BilddatenSuche::MatchDatei(const QString& strPfad) const
{
    // The file must be a readable picture: its header tells (the pixels are never decoded),
    // or, for a camera's raw file that no picture reader knows, its metadata do.
    CBildDaten1 daten;
    daten.ReadPropertyItems(PropertyItems::read(strPfad));
    if (daten.GetCount() == 0) {
        QImageReader leser(strPfad);
        if (!leser.canRead() || !leser.size().isValid())
            return false;
    }
    // A missing camera value counts as a miss, so inverting can turn such a picture into a hit.
    // With no criterion given, inverting rejects the picture.
    const bool bTreffer = MatchRecord(daten);
    return m_bUmdrehen ? !bTreffer : bTreffer;
}
