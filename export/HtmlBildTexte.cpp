#include "export/HtmlBildTexte.h"

#include "core/list/Bilddatenhelper.h"
#include "core/list/CaptionLines.h"
#include "core/record/Bild.h"
#include "core/search/ThesaurusDatei.h"
#include "core/util/UtilDatum.h"
#include "export/HtmlText.h"
#include "resources/StringTable.h"

using namespace Qt::StringLiterals;

namespace {

QString HtmlKopfFeldText(const CBild* pBild, quint32 nCode, const QString& strJpg, const QString& strFrei,
    const HtmlTextQuellen& quellen)
{
    using namespace CaptionLines;
    if (nCode == FELD_FREI)
        return strFrei;
    if (nCode == FELD_DATEINAME)
        return strJpg;
    if (!pBild)
        return QString();
    auto wertliste = [&quellen](const QString& strSection, int nWert) {
        return quellen.keyWortText ? quellen.keyWortText(strSection, nWert)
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
    case FELD_GROESSE: {
        const QSize groesse = pBild->GetBildSize();
        return StringTable::format(627, { groesse.width(), groesse.height() });
    }
    case FELD_DATUM:
        if (!pBild->m_Datum.isValid())
            return QString();
        return pBild->m_Datum.toQDateTime().toString(u"dd.MM.yyyy  HH:mm:ss"_s);
    case FELD_SIGNATUR:
        return pBild->GetText(CBild::TEXT_SIGNATUR);
    case FELD_BESTELLNUMMER:
        return pBild->GetText(CBild::TEXT_BESTELLNUMMER);
    case FELD_ERFBEMERKUNG:
        return pBild->GetText(CBild::TEXT_ERFBEMERKUNG);
    case FELD_BILDTYP:
        return wertliste(u"BILDTYP"_s, pBild->m_nBildtyp);
    case FELD_AUFNAHME:
        return wertliste(u"AUFNAHME"_s, pBild->m_nAufnahme);
    case FELD_BEWERTUNG:
        return wertliste(u"BEWERTUNG"_s, pBild->m_nBewertung);
    case FELD_FOTOGRAF:
        return wertliste(u"FOTOGRAF"_s, pBild->m_nFotograf);
    case FELD_RECHTE:
        return wertliste(u"RECHTE"_s, pBild->m_nRechte);
    case FELD_THESAURUS:
        return quellen.thesaurusText ? quellen.thesaurusText(*pBild)
                                     : ThesaurusDatei::GetThesaurusText(pBild->m_Thesaurus);
    default:
        return QString();
    }
}

bool HtmlIstKopfCode(quint32 nCode)
{
    // 512 (the database name) is a code of the printed captions only.
    return nCode != 0 && nCode != 512 && (nCode & (nCode - 1)) == 0 && nCode <= 262144;
}

} // namespace

QString HtmlBildunterschrift(
    const CBild* pBild, int nModus, const QString& strJpg, const QString& strFrei, int nMax)
{
    QString strText;
    switch (nModus) {
    case 0:
        return QString();
    case 1:
        strText = pBild ? pBild->GetText(CBild::TEXT_SUCH1) : QString();
        break;
    case 2:
        strText = pBild ? pBild->GetText(CBild::TEXT_SUCH2) : QString();
        break;
    case 3:
        strText = pBild ? pBild->GetText(CBild::TEXT_BESCHREIBUNG) : QString();
        break;
    case 4:
        strText = pBild ? pBild->GetText(CBild::TEXT_HERKUNFT) : QString();
        break;
    case 6:
        return HtmlMaskieren(strFrei);
    default:
        strText = strJpg;
    }
    return HtmlMaskieren(HtmlKuerzen(strText, nMax));
}

void HtmlBildueberschrift(const CBild* pBild, quint32 nBits, const QString& strSort, const QString& strJpg,
    const QString& strFrei, int nMax, QStringList& zeilen, const HtmlTextQuellen& quellen)
{
    const QStringList felder = strSort.split(u',');
    for (const QString& strFeld : felder) {
        if (strFeld.isEmpty())
            break;
        const quint32 nCode = quint32(CUtilDatum::AtoI(strFeld));
        if (!HtmlIstKopfCode(nCode) || (nBits & nCode) == 0)
            continue;
        HtmlZeileAnfuegen(HtmlKopfFeldText(pBild, nCode, strJpg, strFrei, quellen), nMax, zeilen);
    }
}
