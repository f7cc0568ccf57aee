/*
 * Builds caption lines for a picture from a comma list of field codes. readSettings collects the
 * stored values, GetBildtextZeilen walks the list, drops fields the mask does not show and
 * shortens long texts, and FeldText turns each remaining code into its text. Codes are single
 * bits, so the same number serves as list entry and as mask bit. Texts the picture does not hold
 * itself come from the callbacks in Sources or, for value lists, from the shared file.
 */
#include "core/list/CaptionLines.h"

#include "core/ini/IniFile.h"
#include "core/list/Bilddatenhelper.h"
#include "core/record/Bild.h"
#include "core/util/FormatDatum.h"
#include "core/util/UtilDatum.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

using namespace Qt::StringLiterals;

namespace CaptionLines {

QString FeldText(const CBild* pBild, quint32 nCode, const Settings& settings, const QString* pDateiname,
    const Sources& sources)
{
    // The free text and a given file name need no picture, so both are answered before the null
    // test; everything below it may dereference `pBild`.
    if (nCode == FELD_FREI)
        return settings.freeText;
    if (nCode == FELD_DATEINAME && pDateiname)
        return *pDateiname;
    if (!pBild)
        return QString();
    // The callback lets a caller supply texts it already holds. Without it each call goes through
    // CBilddatenhelper, which finds and opens the value-list file anew.
    auto wertliste = [&](const char16_t* section, int nWert) {
        const QString strSection = QString::fromUtf16(section);
        return sources.keyWortText ? sources.keyWortText(strSection, nWert)
                                   : CBilddatenhelper::GetKeyWortText(strSection, nWert);
    };
    switch (nCode) {
    case FELD_BESCHREIBUNG:
        return pBild->GetText(CBild::TEXT_BESCHREIBUNG);
    case FELD_HERKUNFT:
        return pBild->GetText(CBild::TEXT_HERKUNFT);
    case FELD_SUCH1:
        return pBild->GetText(CBild::TEXT_SUCH1);
    case FELD_SUCH2:
        return pBild->GetText(CBild::TEXT_SUCH2);
    case FELD_BEMERKUNG:
        return pBild->GetText(CBild::TEXT_BEMERKUNG);
    // Reached only when the caller gave no file name of its own.
    case FELD_DATEINAME:
        return pBild->GetBildPath();
    case FELD_GROESSE: {
        const QSize groesse = pBild->GetBildSize();
        return StringTable::format(Res::IDS_VB_BILDGROESSE, { groesse.width(), groesse.height() });
    }
    case FELD_DATUM:
        return FormatDatum(pBild->m_Datum, settings.dateFormat);
    case FELD_SIGNATUR:
        return pBild->GetText(CBild::TEXT_SIGNATUR);
    case FELD_BESTELLNUMMER:
        return pBild->GetText(CBild::TEXT_BESTELLNUMMER);
    case FELD_ERFBEMERKUNG:
        return pBild->GetText(CBild::TEXT_ERFBEMERKUNG);
    case FELD_BILDTYP:
        return wertliste(u"BILDTYP", pBild->m_nBildtyp);
    case FELD_AUFNAHME:
        return wertliste(u"AUFNAHME", pBild->m_nAufnahme);
    case FELD_BEWERTUNG:
        return wertliste(u"BEWERTUNG", pBild->m_nBewertung);
    case FELD_FOTOGRAF:
        return wertliste(u"FOTOGRAF", pBild->m_nFotograf);
    case FELD_RECHTE:
        return wertliste(u"RECHTE", pBild->m_nRechte);
    case FELD_THESAURUS:
        return sources.thesaurusText ? sources.thesaurusText(*pBild) : QString();
    default:
        return QString();
    }
}

Settings readSettings(const PrivateProfile& ini)
{
    using namespace SettingsKeys;
    Settings s;
    // The mask is read as a signed number; the cast keeps its bits for the test against the
    // unsigned codes.
    s.checkFlags = quint32(CIniFile::GetInt(ini, VOLLBILD::CHECKFLAGS));
    s.order = CIniFile::GetString(ini, VOLLBILD::SORTIERREIHENFOLGE);
    s.freeText = CIniFile::GetString(ini, VOLLBILD::BILDTEXT_FREI);
    s.maxChars = CIniFile::GetInt(ini, VOLLBILD::MAX_CHAR);
    s.dateFormat = CIniFile::GetInt(ini, VOLLBILD::DatumFormat);
    return s;
}

void GetBildtextZeilen(const CBild* pBild, const Settings& settings, const QString* pDateiname,
    QStringList& zeilen, const Sources& sources)
{
    // A hand-edited negative maximum must not turn into "no limit".
    const int nMaxChar = settings.maxChars;
    if (nMaxChar < 1)
        return;
    QString strReihe = settings.order;
    // An empty order is turned into the same comma text a stored one has, so a single loop handles
    // both.
    if (strReihe.isEmpty()) {
        QStringList codes;
        for (const quint32 nCode : kDefaultOrder)
            codes.append(QString::number(nCode));
        strReihe = codes.join(u',');
    }
    QString strFeld;
    // Tokens count from 1. An empty field ends the list, so "2,4,,8" yields only the fields 2 and
    // 4.
    for (int n = 1; CUtilDatum::GetToken(strFeld, strReihe, n, u','); ++n) {
        if (strFeld.isEmpty())
            break;
        const quint32 nCode = quint32(CUtilDatum::AtoI(strFeld));
        // The order list may name fields that are switched off; they are skipped without ending
        // the loop. With a mask of 6, the order "4,8,2" gives field 4, then field 2.
        if ((nCode & settings.checkFlags) == 0 || nCode == 0)
            continue;
        QString strText = FeldText(pBild, nCode, settings, pDateiname, sources);
        // With a maximum of 12, "Blick auf den Dom" is first cut to "Blick auf de", then after its
        // last blank, and becomes "Blick auf ...". The dots are added after the cut and are not
        // counted in the maximum. A text without a blank in the kept part is cut hard and gets no
        // dots.
        if (strText.size() > nMaxChar) {
            strText.truncate(nMaxChar);
            const qsizetype nBlank = strText.lastIndexOf(u' ');
            if (nBlank >= 0) {
                strText.truncate(nBlank + 1);
                strText += u"..."_s;
            }
        }
        // Codes without a text, such as 512, come back empty from FeldText and so leave no blank
        // line. Lines are appended, so whatever `zeilen` already held stays in front.
        if (!strText.isEmpty())
            zeilen.append(strText);
    }
}

} // namespace CaptionLines
