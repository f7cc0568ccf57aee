#pragma once
// TextViewZusatzBlock: the additional data of one picture as the additional-data editor copies
// it to the clipboard and pastes it into another picture. Block "KORVINAX_TEXTVIEW_ZUSATZ"
// (on the clipboard the MIME type "application/x-korvinax-textview-zusatz"), zero-filled,
// little-endian, no alignment:
//
//   0  8  picture date (Datum), OLE date (double)      8 4  its status: 0 valid, 1 invalid, 2 null
//  12  8  record date (ErfDatum)                      20 4  its status
//  24  6  code bytes: medium, Bildtyp, Aufnahme, Bewertung, Fotograf, Rechte
//  30  4  number n of thesaurus ids (unsigned 32-bit)
//  34 20  n thesaurus ids, unsigned 16-bit; room for 10, the rest zero
//  54     Signatur, Bestellnummer, Benutzername, ErfBemerkung, each NUL-terminated, then one
//         zero byte
//
// So a block is 55 bytes plus the four texts with their NULs. Texts go through the stored-text
// codec (Windows-1252 where every character fits, else UTF-8).
//
// A block read from the clipboard may come from anywhere: Lesen checks it whole before taking
// anything and refuses it (no value) when it is shorter than 59 bytes, claims more than 10 ids,
// a text has no NUL inside the block, or a date has a status outside 0-2, a day count that is
// no number, or a valid date outside the OLE range. Packing and reading are pure functions;
// the clipboard and CBild are GUI-thread objects, so the functions that touch them run there.

#include "core/ini/SettingsKeys.h"
#include "platform/values/OleDateTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <array>
#include <optional>

class CBild;

struct TextViewZusatzBlock
{
    static constexpr const char* FORMAT_NAME = SettingsKeys::FormatTextViewZusatz;
    static constexpr const char* MIME_TYP = "application/x-korvinax-textview-zusatz";
    static constexpr int OFS_DATUM = 0;
    static constexpr int OFS_DATUM_STATUS = 8;
    static constexpr int OFS_ERFDATUM = 12;
    static constexpr int OFS_ERFDATUM_STATUS = 20;
    static constexpr int OFS_CODES = 24;
    static constexpr int OFS_ANZAHL = 30;
    static constexpr int OFS_IDS = 34;
    static constexpr int OFS_TEXTE = 54;
    /// Ids the block has room for.
    static constexpr int MAX_IDS = 10;
    /// The smallest block: the head, four empty texts and the closing zero byte.
    static constexpr qsizetype MIN_GROESSE = OFS_TEXTE + 5;

    COleDateTime Datum = COleDateTime::Null();
    COleDateTime ErfDatum = COleDateTime::Null();
    /// Medium, Bildtyp, Aufnahme, Bewertung, Fotograf, Rechte.
    std::array<quint8, 6> Codes {};
    /// At most MAX_IDS; Packen writes only the first ten.
    QList<quint16> Thesaurus;
    /// Slots 9 to 12: Signatur, Bestellnummer, Benutzername, ErfBemerkung.
    std::array<QString, 4> Texte;

    /// The block's bytes.
    QByteArray Packen() const;
    /// The block read back; no value when it is damaged (see above).
    static std::optional<TextViewZusatzBlock> Lesen(const QByteArray& bytes);

    /// Puts the block on the system clipboard under MIME_TYP, replacing what it held; false
    /// when there is no clipboard (no GUI application).
    bool InZwischenablage() const;
    /// True when the clipboard holds data under MIME_TYP (the block may still be damaged).
    static bool ZwischenablageHatBlock();
    /// The clipboard's block, checked as Lesen does; no value when there is none or it is
    /// damaged.
    static std::optional<TextViewZusatzBlock> AusZwischenablage();

    /// The additional data of `bild`.
    static TextViewZusatzBlock VonBild(const CBild& bild);
    /// Pastes into `bild`: the record date, the six codes, the ids (at most 10) and the
    /// four texts; the picture date stays. Does not mark the picture changed.
    void InBild(CBild& bild) const;
};
