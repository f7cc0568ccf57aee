#pragma once
// CBildSortierer: the engine behind CBildArray::Sort.
//
// Comparing two pictures through their CBild objects costs a walk to two scattered heap
// objects (and their text stores) per comparison; with a long list nearly all the time of
// a sort went there. So the sort first copies every key out of the pictures, once, into
// entries that carry them, and the comparisons read only the entries:
//
//   - Numbers (sort number, frames, pixel count, day, month), dates and the value-list
//     codes 107 to 111 become one unsigned 64-bit word each whose plain order is the key's
//     three-way order (descending keys store the complement). Dates without a valid value
//     map to 0, before every dated picture. A value-list code is replaced by the rank of
//     its folded text among the texts of its list, so equal texts get equal words.
//   - Texts (text slots, the file path) are case-folded once and written back to back
//     into one block per key, each preceded by its length; an entry holds the offset.
//     Units every text of a key begins with (such as the database folder of all paths)
//     are skipped; the next units travel in the entry as words, so most comparisons are
//     decided there without touching the block.
//   - The first entry words hold the leading keys; keys that do not fit compare through
//     columns indexed by the picture's position (still never through the CBild).
//   - When numbers lead (a sort number, a date), the entries are first sorted by them
//     alone, and the other keys are copied out and folded only for the pictures that tie in
//     them; each run of such pictures is then sorted by the rest. With unique sort numbers no
//     text is touched.
//
// The result is the order std::stable_sort with CBildArray::Compare gives: stable, key by
// key three-way, texts compared on their per-character case folding (QString::
// toCaseFolded, which keeps every length). A list whose texts would not fit 32-bit
// offsets falls back to that comparison on the pictures themselves.
//
// Memory for one sort of n pictures: 24 bytes an entry, half of that again for
// std::stable_sort's buffer, the folded texts of each text key plus two units per text,
// 8 (number) or 4 (text) bytes a picture for each key beyond the entry's words, 4 bytes a
// compared picture and, when numbers lead, 4 more a picture for the places of the ties. All of
// it is freed when Sortiere returns. Main thread only (it reads the pictures and may ask the
// document for paths).

#include "core/list/BildArray.h"

#include <QtCore/QtGlobal>
#include <vector>

class CBild;

class CBildSortierer
{
public:
    /// Orders `bilder` stably by `keys` as described above. Null pointers are not allowed.
    /// Codes outside the table compare equal; value lists come from `keys.valueLists`.
    static void Sortiere(std::vector<CBild*>& bilder, const CBildArray::SortKeys& keys);

    // The mapping of the sort codes, shared with CBildArray::CompareKey.

    /// Text slot of a text code (1 to 5, 101 to 104); -1 for every other code.
    static int TextSlot(int code);
    /// True for the value-list codes 107 to 111.
    static bool IsValueListCode(int code);
    /// The additional-data code a value-list code reads (107: Bildtyp ... 111: Rechte).
    static quint8 ValueListCode(const CBild& bild, int code);
    /// Width x height of the picture, without overflow.
    static qint64 PixelCount(const CBild& bild);
};
