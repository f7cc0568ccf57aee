#include "search/ZusatzEingaben.h"

#include "core/record/Bild.h"
#include "core/util/UtilDatum.h"

namespace {

constexpr int kSlots[4] = { 9, 10, 11, 12 };
constexpr int kMaxIds = 10;

std::array<quint8*, 5> codesVon(CBild& bild)
{
    return { &bild.m_nBildtyp, &bild.m_nAufnahme, &bild.m_nBewertung, &bild.m_nFotograf, &bild.m_nRechte };
}

bool gleich(const COleDateTime& a, const COleDateTime& b)
{
    if (a.GetStatus() != b.GetStatus())
        return false;
    return a.GetStatus() != COleDateTime::valid || a.m_dt == b.m_dt;
}

/// Reads `text` as a date: false when it cannot be read, `datum` then unchanged. A text that
/// shows `datum` as the fields show it means `datum` itself (a date with parts the text does not
/// carry, or an invalid one, is not rewritten by a mere visit).
bool lesen(const QString& text, COleDateTime& datum)
{
    if (text.trimmed() == CUtilDatum::FormatDateTime(datum, true))
        return true;
    COleDateTime gelesen;
    if (!CUtilDatum::ParseDateTime(text.trimmed(), gelesen))
        return false;
    datum = gelesen;
    return true;
}

} // namespace

ZusatzEingaben ZusatzEingaben::VonBild(const CBild& bild)
{
    ZusatzEingaben e;
    for (int i = 0; i < 4; ++i)
        e.Texte[size_t(i)] = bild.GetText(kSlots[i]);
    e.Datum = CUtilDatum::FormatDateTime(bild.m_Datum, true);
    e.ErfDatum = CUtilDatum::FormatDateTime(bild.m_ErfDatum, true);
    e.Medium = bild.m_nMedium;
    e.Codes = { bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung, bild.m_nFotograf, bild.m_nRechte };
    e.Thesaurus = bild.m_Thesaurus.mid(0, kMaxIds);
    return e;
}

ZusatzEingaben::Ergebnis ZusatzEingaben::Vergleichen(CBild& bild, bool bSchreiben) const
{
    Ergebnis ergebnis;
    const auto aendern = [&](bool bUnterschied, const auto& schreiben) {
        if (!bUnterschied)
            return;
        ergebnis.bGeaendert = true;
        if (bSchreiben)
            schreiben();
    };

    COleDateTime datum = bild.m_Datum;
    ergebnis.bDatumFalsch = !lesen(Datum, datum);
    aendern(!gleich(datum, bild.m_Datum), [&] { bild.SetDatum(datum); });
    COleDateTime erfDatum = bild.m_ErfDatum;
    ergebnis.bErfDatumFalsch = !lesen(ErfDatum, erfDatum);
    aendern(!gleich(erfDatum, bild.m_ErfDatum), [&] { bild.SetErfDatum(erfDatum); });

    for (int i = 0; i < 4; ++i) {
        const QString& text = Texte[size_t(i)];
        aendern(text != bild.GetText(kSlots[i]), [&] { bild.SetText(text, kSlots[i]); });
    }
    aendern(Medium != bild.m_nMedium, [&] { bild.m_nMedium = Medium; });
    const std::array<quint8*, 5> codes = codesVon(bild);
    for (size_t i = 0; i < codes.size(); ++i) {
        const int code = Codes[i];
        if (code < 0 || code > 255)
            continue; // nothing selected: the picture's code stays
        aendern(quint8(code) != *codes[i], [&] { *codes[i] = quint8(code); });
    }
    const QList<quint16> ids = Thesaurus.mid(0, kMaxIds);
    aendern(ids != bild.m_Thesaurus, [&] { bild.m_Thesaurus = ids; });
    return ergebnis;
}
