/*
 * Gives the texts of a picture record access by slot number, translates between text-file keys and
 * fields, and keeps the records of an import in an owning array. One table of member pointers
 * serves both Text and ClearBildDatenEintrag, so a text added there is reachable and cleared
 * alike. The key lookups search kBildDatenSchluessel in either direction.
 */
#include "core/exchange/BildDatenEintrag.h"

namespace {

// Slot number -> member; slots the record does not carry stay null.
using TextMember = QString BILDDATEN_EINTRAG::*;
constexpr std::array<TextMember, 19> kTextMember = {
    &BILDDATEN_EINTRAG::Beschreibung, // 0
    &BILDDATEN_EINTRAG::Herkunft, // 1
    &BILDDATEN_EINTRAG::Such1, // 2
    &BILDDATEN_EINTRAG::Such2, // 3
    &BILDDATEN_EINTRAG::Bemerkung, // 4
    nullptr, // 5 file name
    nullptr, // 6 option string
    nullptr, // 7 database key
    &BILDDATEN_EINTRAG::Memo1, // 8
    &BILDDATEN_EINTRAG::Signatur, // 9
    &BILDDATEN_EINTRAG::Bestellnummer, // 10
    &BILDDATEN_EINTRAG::Benutzername, // 11
    &BILDDATEN_EINTRAG::ErfBemerkung, // 12
    nullptr, // 13
    &BILDDATEN_EINTRAG::Extra1, // 14
    &BILDDATEN_EINTRAG::Extra2, // 15
    &BILDDATEN_EINTRAG::Extra3, // 16
    &BILDDATEN_EINTRAG::Extra4, // 17
    &BILDDATEN_EINTRAG::Extra5, // 18
};

} // namespace

QString* BILDDATEN_EINTRAG::Text(int slot)
{
    // The bounds test has to precede the table access; a null table entry marks a slot without a
    // member.
    if (slot < 0 || slot >= int(kTextMember.size()) || !kTextMember[size_t(slot)])
        return nullptr;
    return &(this->*kTextMember[size_t(slot)]);
}

const QString* BILDDATEN_EINTRAG::Text(int slot) const
{
    // Casting const away is harmless here because the other overload only forms an address and
    // changes nothing.
    return const_cast<BILDDATEN_EINTRAG*>(this)->Text(slot);
}

void ClearBildDatenEintrag(BILDDATEN_EINTRAG* pEintrag)
{
    if (!pEintrag)
        return;
    for (TextMember member : kTextMember) {
        // Null entries must be skipped, as they point to no member.
        if (member)
            (pEintrag->*member).clear();
    }
    // Only the status changes: the values stay as they were.
    pEintrag->Datum.SetStatus(COleDateTime::null);
    pEintrag->ErfDatum.SetStatus(COleDateTime::null);
    pEintrag->Sort = 0;
    pEintrag->Markiert = 0;
    pEintrag->AnzThesaurus = 0;
    pEintrag->Thesaurus.fill(0);
    pEintrag->Medium = 0;
    pEintrag->Bildtyp = 0;
    pEintrag->Aufnahme = 0;
    pEintrag->Bewertung = 0;
    pEintrag->Fotograf = 0;
    pEintrag->Rechte = 0;
}

std::optional<BildDatenFeld> BildDatenFeldOfSchluessel(QStringView schluessel)
{
    for (const BildDatenSchluessel& zeile : kBildDatenSchluessel) {
        // The whole key must match apart from case: "suchbegriff1" gives Such1, "Suchbegriff"
        // gives nullopt.
        if (schluessel.compare(QStringView(zeile.schluessel), Qt::CaseInsensitive) == 0)
            return zeile.feld;
    }
    return std::nullopt;
}

QString BildDatenSchluesselOfFeld(BildDatenFeld feld)
{
    for (const BildDatenSchluessel& zeile : kBildDatenSchluessel) {
        if (zeile.feld == feld)
            return QString::fromUtf16(zeile.schluessel);
    }
    return {};
}

qsizetype CBildDatenArray::Add(BILDDATEN_EINTRAG* pEintrag)
{
    // Wrapped at once, so the record is freed even if appending throws.
    return Add(std::unique_ptr<BILDDATEN_EINTRAG>(pEintrag));
}

qsizetype CBildDatenArray::Add(std::unique_ptr<BILDDATEN_EINTRAG> pEintrag)
{
    m_Eintraege.push_back(std::move(pEintrag));
    return qsizetype(m_Eintraege.size()) - 1;
}

BILDDATEN_EINTRAG* CBildDatenArray::GetAt(qsizetype index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    // The pointer stays valid while the array grows, because only the owning pointers move;
    // DeleteAll ends it.
    return m_Eintraege[size_t(index)].get();
}
