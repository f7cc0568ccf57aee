#pragma once
// The camera data of one picture as texts and numbers: CBildDaten1 reads the property items
// of a picture (EXIF, TIFF and GPS tags as platform/exif/PropertyItems reports them) and
// turns each into the texts of the property list (German label, tag name, type name, value
// text), and answers the camera-data search with a few numbers (exposure time, ISO, f-number,
// focal lengths, flash) and texts (model, maker).
//
// Three callers: the property list window fills its five columns from PROPERTY_EINTRAG rows
// (imaging/PropertyListe), the picture-properties editor shows and parses the GPS position
// (FormatGpsKoordinate, ParseGpsKoordinate), the search asks the getters per candidate.
// Nothing here changes a picture or a file; writing items is the editor's business.
//
// Value texts are the program's: the tag table of 128 rows with its German labels, the
// formatters by type and the rules by tag. Numbers beyond what the old formats held are
// printed faithfully (unsigned Longs, APEX values beyond the int range), and a GPS item too
// short for three rationals lists as a hex dump.
//
// Plain data: a CBildDaten1 lives on its caller's stack for one picture, on any thread.

#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QString>
#include <optional>

/// One row of the property list; the list's rows own theirs (imaging/PropertyListe).
struct PROPERTY_EINTRAG
{
    QString label; ///< the tag's German label, or empty
    QString name; ///< the tag's name, or the tag as "0x%x"
    QString typName; ///< GetTypName of the item's type
    int laenge = 0; ///< the value's length in bytes
    QString wert; ///< the value text
    quint32 tag = 0;
};

class CBildDaten1
{
public:
    /// Type code of an 8-byte IEEE double, which PropertyItem::Type does not name.
    static constexpr quint16 TYPE_DOUBLE = 12;

    CBildDaten1() = default;

    /// Holds a copy of `items` until FreePropertyItems (or the next read).
    void ReadPropertyItems(const PropertyItemList& items);
    /// Holds the items of the picture file at `path` (PropertyItems::read, no pixels decoded);
    /// a file without items, or one that cannot be read, holds an empty list.
    void ReadPropertyItems(const QString& path);
    /// Forgets the held items; the getters give false again.
    void FreePropertyItems();

    /// The held items; empty when none are held.
    const PropertyItemList& Items() const;
    int GetCount() const { return int(Items().size()); }

    /// The row of the property list for held item `index`: label and name by GetTagName,
    /// type name, length and value text. A default row for an index outside the items.
    PROPERTY_EINTRAG MakeEintrag(int index) const;

    // ---- the search's getters: the first held item with the tag, type and length the
    // getter needs (others are passed over); false when none qualifies or none are held ----

    /// Exposure time (33434, Rational): numerator / denominator; an item with a zero part
    /// is passed over.
    bool GetBelichtungszeit(double* pWert) const;
    /// ISO speed (34855, Short): the first value.
    bool GetISO(double* pWert) const;
    /// F-number (33437, Rational), as GetBelichtungszeit.
    bool GetBlende(double* pWert) const;
    /// Focal length (37386, Rational), as GetBelichtungszeit.
    bool GetBrennweite(double* pWert) const;
    /// Focal length in 35 mm film (41989, Short): the first value.
    bool GetBrennweiteKB(double* pWert) const;
    /// Flash (37385, Short): bit 0 of the first value (1 = the flash fired).
    bool GetBlitzlicht(int* pWert) const;
    /// Camera model (272, ASCII) as FormatAscii gives it.
    bool GetModell(QString* pWert) const;
    /// Camera maker (271, ASCII) as FormatAscii gives it.
    bool GetHersteller(QString* pWert) const;

    // ---- texts ----

    /// The tag's name as shown and its German label (empty for most tags); a tag missing
    /// from the table gives the name "0x%x" (lower-case hex) and an empty label.
    static void GetTagName(quint32 tag, QString& name, QString& label);
    /// "Nothing", "Byte", "ASCII", "Short", "Long", "Rational", "Undefined", "SLONG",
    /// "SRational", "TIFF-Double" or "Typ =%d".
    static QString GetTypName(quint16 type);

    /// The value text of held item `index`, chosen by type and length (Long unsigned,
    /// SLONG signed); empty for an index outside the items.
    QString FormatValue(int index) const;
    QString FormatRational(int index) const;
    QString FormatSRational(int index) const;
    QString FormatShort(int index) const;
    QString FormatAscii(int index) const;
    QString FormatByte(int index) const;
    QString FormatUndefined(int index) const;
    QString FormatDouble(int index) const;
    /// "0x", up to 16 bytes in hex, three blanks and the same bytes as characters in
    /// double quotes (bytes below 32 as ".").
    QString FormatHex(int index) const;
    /// The unit text of unit tag 296, 20481, 20482, 20528 or 41488 from the first held item
    /// with that tag: "Zoll" (Short 2), "Zentimeter" (another Short), "Typfehler" (no Short);
    /// empty when no item has the tag.
    QString GetEinheit(quint32 tag) const;

    /// APEX values: an integral value within the formatter's table reads as its row, another
    /// integral value as "%d", a fraction (or a value beyond the int range) as "%.2f".
    static QString FormatBlende(double apex);
    static QString FormatVerschlusszeit(double apex);
    static QString FormatHelligkeit(double apex);

    /// The GPS latitude or longitude item (tag 2 or 4, three rationals) as "degrees minutes
    /// seconds" ("48 8 23.50", "48 8 30"). False for another tag or a value shorter than
    /// three rationals; `text` is then untouched.
    static bool FormatGpsKoordinate(const PropertyItem& item, QString& text);
    /// Turns the editor's text ("48 8 23,50": degrees, minutes, seconds, blank-separated,
    /// a decimal comma or point in the seconds, further numbers ignored) into `item`: its tag
    /// stays, it becomes three rationals (degrees and minutes over 1, the seconds over 10 to
    /// the number of their decimals, at most four kept; missing parts 0/1). False, with
    /// `item` untouched, for a number group that is no unsigned number, degrees above 90 (tag 2) or
    /// 180 (tag 4), minutes or seconds of 60 or more: the caller shows message 239.
    static bool ParseGpsKoordinate(PropertyItem& item, const QString& text);

private:
    const PropertyItem* Item(int index) const;
    const PropertyItem* FindItem(quint32 tag, quint16 type, int minLength) const;
    bool GetRationalQuotient(quint32 tag, double* pWert) const;
    bool GetFirstShort(quint32 tag, int* pWert) const;
    QString FormatResolution(double x, quint32 unitTag, quint32 fallbackTag) const;

    std::optional<PropertyItemList> m_items;
};
