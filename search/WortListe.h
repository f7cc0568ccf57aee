#pragma once
// WortListe: the words of the word list (CDlgTextliste, command 32867) and the rows of its
// window (CDlgGrid), kept apart from the widgets so tests and the bench reach them directly.
//
// A word is a run of word characters: ASCII letters and digits, "_" and the letters ä, ö, ü,
// Ä, Ö, Ü and ß; every other character ends it. Words shorter than the minimum length are
// dropped. The keyword field is cut into its lines instead (at CR LF, each line a word, an
// empty last one too) with no minimum. A picture gives one entry per distinct word, words
// meeting case-insensitively; each entry carries the bits of the fields the word occurs in.
// Words are not merged across pictures.
//
// Rows sort by a column and a direction: word, occurrence text and database name without
// regard to case, the date chronologically (a null date before every other); equal values of
// columns 1 to 3 fall back to the word, ascending whatever the direction.
//
// Plain data; GUI thread (the search hands in records as it reads them).

#include "platform/values/OleDateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <vector>

class CBild;

/// One distinct word of one picture.
struct WORT_EINTRAG
{
    int nBits = 0; ///< the fields it occurs in (WortListe::kFelder)
    QString strWort; ///< as first met
    QString strDBName; ///< display name of its database
    QString strDBKey; ///< database key of origin; empty: the open database
    qint64 nKey = 0;
    COleDateTime datum;
};

/// One row of the word-list window.
struct GRID_ZEILE
{
    QString strWort;
    QString strVorkommen;
    QString strDBName;
    QString strDBKey;
    COleDateTime datum;
    qint64 nKey = 0;
};

namespace WortListe {

/// A field of the word list: its bit, the picture's text slot, the label string.
struct FELD
{
    int nBit;
    int nSlot;
    int nLabel;
};
/// Bemerkung, Beschreibung, Dateiname, Herkunft, Suchbegriff 1 and 2, Schlüsselwort.
extern const FELD kFelder[7];
constexpr int BIT_SCHLUESSELWORT = 64;

/// True for a character that belongs to a word.
bool IstWortzeichen(QChar c);
/// The words of `text` of at least `nMinLaenge` characters, in order.
QStringList Woerter(QStringView text, int nMinLaenge);
/// The lines of a keyword text, cut at every CR LF; an empty last line counts.
QStringList Zeilen(const QString& text);

/// The search's bounds and fields.
struct AUSWAHL
{
    int nBits = 0; ///< the checked fields
    int nMinLaenge = 3;
    QString strDatumVon, strDatumBis; ///< "TT.MM.JJJJ"; another length: no bound
    QString strPixelVon, strPixelBis; ///< empty: no bound
};

/// Adds the entries of `bild` to `eintraege`: nothing when its date or pixel count lies
/// outside the bounds. `strDBName` is its database's display name.
void AddWords(const CBild& bild, const AUSWAHL& auswahl, const QString& strDBName,
    std::vector<WORT_EINTRAG>& eintraege);

/// The occurrence text of `nBits`: the fields' labels in table order, joined by ", ".
QString Vorkommen(int nBits);

/// The row comparison of the window for `nSpalte` (0 to 3) and direction `d` (+1, -1).
int Vergleiche(const GRID_ZEILE& a, const GRID_ZEILE& b, int nSpalte, int d);

/// The date column's text: "%d.%m.%Y  %H:%M" (two blanks), empty for no valid date.
QString DatumText(const COleDateTime& datum);

} // namespace WortListe
