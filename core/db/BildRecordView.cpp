/*
 * Answers row queries straight from the borrowed record at the moment of the call; nothing is
 * cached, so later changes to the record show through.
 */
#include "core/db/BildRecordView.h"

#include "core/record/Bild.h"

qint64 BildRecordView::key() const
{
    return m_bild.m_nKey;
}

QString BildRecordView::text(int slot) const
{
    // Slot 7 names the database the walk set on the record, which no row carries.
    return slot == CBild::TEXT_DBKEY ? QString() : m_bild.GetText(slot);
}

COleDateTime BildRecordView::datum() const
{
    return m_bild.m_Datum;
}

QSize BildRecordView::bildSize() const
{
    return m_bild.GetBildSize();
}

qint32 BildRecordView::sort() const
{
    return m_bild.m_nSort;
}

QString BildRecordView::extension() const
{
    return m_bild.GetExtention();
}

bool BildRecordView::hasAdditionalData() const
{
    return m_bild.m_nFlags & CBild::FLAG_ZUSATZDATEN;
}

// Given out without looking at FLAG_ZUSATZDATEN, as are the codes and the thesaurus numbers; a
// caller that must tell an unset value from absent additional data asks hasAdditionalData().
COleDateTime BildRecordView::erfDatum() const
{
    return m_bild.m_ErfDatum;
}

quint8 BildRecordView::code(Code code) const
{
    switch (code) {
    case Code::Medium:
        return m_bild.m_nMedium;
    case Code::Bildtyp:
        return m_bild.m_nBildtyp;
    case Code::Aufnahme:
        return m_bild.m_nAufnahme;
    case Code::Bewertung:
        return m_bild.m_nBewertung;
    case Code::Fotograf:
        return m_bild.m_nFotograf;
    case Code::Rechte:
        return m_bild.m_nRechte;
    }
    // Reached only for a value that none of the cases above names.
    return 0;
}

QList<quint16> BildRecordView::thesaurus() const
{
    return m_bild.m_Thesaurus;
}
