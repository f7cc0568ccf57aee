#pragma once
// RecordView: a cheap look at the current row of a record walk, for a search object that
// tests a row before a picture record is made of it (CBasisSearch::MatchRow). Making a
// CBild costs the decoding of every text, the date and the option string, and a search
// keeps only a few of the rows it walks; a view decodes only what the test asks for.
//
// The view belongs to the engine that walks and is valid only until the walk moves on;
// a test must not keep it, nor anything it returned by pointer. Every value comes the
// way the record would carry it after walkRecord (same codec, same reading rules), so a
// test on the view and a test on the finished record agree.
//
// Main thread only, like the walks.

#include "platform/values/OleDateTime.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class RecordView
{
public:
    /// The six additional-data codes (CBild::m_nMedium ... m_nRechte).
    enum class Code { Medium, Bildtyp, Aufnahme, Bewertung, Fotograf, Rechte };

    /// What a test reads of a row (a mask of these): a walk that knows it may give a view
    /// holding only those values. Text slot n is the bit `1 << n` (TextTeil); asking a view
    /// for a value it was not given is a fault of the test.
    enum Teil : quint32 {
        TEIL_DATUM = 1u << 19, ///< datum()
        TEIL_GROESSE = 1u << 20, ///< bildSize()
        TEIL_SORT = 1u << 21, ///< sort()
        TEIL_EXTENSION = 1u << 22, ///< extension()
        /// the additional data: slots 9 to 12, hasAdditionalData(), erfDatum(), code(),
        /// thesaurus(). A walk over the pictures with additional data only
        /// (CBasisSearch::MatchesOnlyRowsWithAdditionalData) gives the texts of slots 9 to 12
        /// only when their text bits are asked as well.
        TEIL_ZUSATZ = 1u << 23,
        TEIL_ALLES = (1u << 24) - 1,
    };
    static constexpr quint32 TextTeil(int slot) { return 1u << slot; }

    /// Which additional-data values a test of TEIL_ZUSATZ reads (a mask of these): a walk
    /// that knows it may leave the others unread, so they read as none (null date, code 0,
    /// no thesaurus numbers). The texts of slots 9 to 12 go by their text bits.
    enum ZusatzTeil : quint32 {
        ZUSATZ_ERFDATUM = 1u << 0, ///< erfDatum()
        ZUSATZ_THESAURUS = 1u << 7, ///< thesaurus()
        ZUSATZ_ALLE = (1u << 8) - 1,
    };
    /// The bit of code(code).
    static constexpr quint32 ZusatzCodeTeil(Code code) { return 1u << (1 + int(code)); }

    virtual ~RecordView() = default;

    /// The picture key.
    virtual qint64 key() const = 0;
    /// The text of slot `slot` as CBild::GetText would give it: slots 0 to 6 and 8 from
    /// the picture row (6: the option string), 9 to 12 from the additional data. Slot 7
    /// and the slots no row carries are empty. Decoded on each call.
    virtual QString text(int slot) const = 0;
    /// The stored bytes of text slot `slot` when the row keeps the slot in a column of its
    /// own (0 to 5 and 8) and text() would read them as Windows-1252, cut where text() cuts
    /// them: one byte per character, for a test that compares without decoding. Valid
    /// until the walk moves. False otherwise (the caller then asks text()); a view that
    /// has no stored bytes always says false.
    virtual bool windows1252Text(int slot, QByteArrayView& bytes) const
    {
        Q_UNUSED(slot);
        Q_UNUSED(bytes);
        return false;
    }
    /// `Datum`; the null date when there is none.
    virtual COleDateTime datum() const = 0;
    /// The picture size in pixels.
    virtual QSize bildSize() const = 0;
    /// The sort number.
    virtual qint32 sort() const = 0;
    /// The extension, at most CBild::EXTENTION_MAX characters.
    virtual QString extension() const = 0;

    // The additional data. A walk for a search that said it needs none gives none here:
    // no row, empty texts, null date, codes 0, no thesaurus numbers.

    /// True when the picture has an additional-data row.
    virtual bool hasAdditionalData() const = 0;
    /// `ErfDatum`; the null date when there is none.
    virtual COleDateTime erfDatum() const = 0;
    /// One of the six codes, 0 to 255.
    virtual quint8 code(Code code) const = 0;
    /// The thesaurus numbers in stored order.
    virtual QList<quint16> thesaurus() const = 0;
};
