#include "export/HtmlBildTexte.h"

#include "core/list/CaptionLines.h"
#include "core/record/Bild.h"
#include "core/search/ThesaurusDatei.h"
#include "core/util/UtilDatum.h"
#include "export/HtmlText.h"

using namespace Qt::StringLiterals;

namespace {

/// The text of caption field `nCode` as the gallery shows it: the picture JPEG's name `strJpg`
/// for the file name, the date with time (format 0), the thesaurus file's texts unless the
/// caller gives its own.
QString HtmlFeldText(const CBild* pBild, quint32 nCode, const QString& strJpg, const QString& strFrei,
    const HtmlTextQuellen& quellen = {})
{
    CaptionLines::Settings einstellungen;
    einstellungen.freeText = strFrei;
    einstellungen.dateFormat = 0; // "%d.%m.%Y  %H:%M:%S"
    CaptionLines::Sources quellenFeld;
    quellenFeld.keyWortText = quellen.keyWortText;
    quellenFeld.thesaurusText = quellen.thesaurusText ? quellen.thesaurusText : [](const CBild& bild) {
        return ThesaurusDatei::GetThesaurusText(bild.m_Thesaurus);
    };
    return CaptionLines::FeldText(pBild, nCode, einstellungen, &strJpg, quellenFeld);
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
    using namespace CaptionLines;
    quint32 nCode = FELD_DATEINAME;
    switch (nModus) {
    case 0:
        return QString();
    case 1:
        nCode = FELD_SUCH1;
        break;
    case 2:
        nCode = FELD_SUCH2;
        break;
    case 3:
        nCode = FELD_BESCHREIBUNG;
        break;
    case 4:
        nCode = FELD_HERKUNFT;
        break;
    case 6:
        return HtmlMaskieren(strFrei);
    default:
        break;
    }
    return HtmlMaskieren(HtmlKuerzen(HtmlFeldText(pBild, nCode, strJpg, strFrei), nMax));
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
        HtmlZeileAnfuegen(HtmlFeldText(pBild, nCode, strJpg, strFrei, quellen), nMax, zeilen);
    }
}
