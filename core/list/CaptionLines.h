#pragma once
// The caption of one picture as lines of text: which of its texts, in which order, each cut to a
// maximum length ([VOLLBILD] CHECKFLAGS, SORTIERREIHENFOLGE, BILDTEXT_FREI, MAX_CHAR, DatumFormat).
// The full-screen window, the slide show and film making draw these lines; the settings page
// "Vollbild" edits the values and lists the same default order.
//
// FeldText is the one place that turns a caption field code into its text: the lines here, the
// printed captions and the gallery's captions and header lines all take their texts from it and
// differ only in what they give it (the free text, the date format, the file name they show).
//
// Value-list texts come from CBilddatenhelper unless the caller gives its own source, thesaurus
// texts only from a source the caller gives (the thesaurus belongs to the search code).
//
// Any thread: GetBildtextZeilen only reads its arguments and what its sources give.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class CBild;
class PrivateProfile;

namespace CaptionLines {

/// Caption field codes (a picture's texts), as CHECKFLAGS (a mask) and SORTIERREIHENFOLGE
/// (comma list) store them. 512 (the database name) is a code of the printed captions only.
enum UnterschriftFeld : quint32 {
    FELD_FREI = 1,
    FELD_BESCHREIBUNG = 2,
    FELD_HERKUNFT = 4,
    FELD_SUCH1 = 8,
    FELD_SUCH2 = 16,
    FELD_BEMERKUNG = 32,
    FELD_DATEINAME = 64,
    FELD_GROESSE = 128,
    FELD_DATUM = 256,
    FELD_SIGNATUR = 1024,
    FELD_BESTELLNUMMER = 2048,
    FELD_ERFBEMERKUNG = 4096,
    FELD_BILDTYP = 8192,
    FELD_AUFNAHME = 16384,
    FELD_BEWERTUNG = 32768,
    FELD_FOTOGRAF = 65536,
    FELD_RECHTE = 131072,
    FELD_THESAURUS = 262144,
};

/// The order an empty order text stands for: the fields of the settings page in its list order.
inline constexpr quint32 kDefaultOrder[]
    = { FELD_BESCHREIBUNG, FELD_HERKUNFT, FELD_SUCH1, FELD_SUCH2, FELD_DATUM, FELD_DATEINAME, FELD_FREI };

/// The [VOLLBILD] values that make a caption.
struct Settings
{
    quint32 checkFlags = 0; ///< the fields shown (CHECKFLAGS)
    QString order; ///< comma list of codes (SORTIERREIHENFOLGE); empty: kDefaultOrder
    QString freeText; ///< the text of FELD_FREI (BILDTEXT_FREI)
    int maxChars = 255; ///< the longest line (MAX_CHAR); below 1: no lines at all
    int dateFormat = 0; ///< FormatDatum's index for FELD_DATUM (DatumFormat)
};

/// The caption values of `ini`'s [VOLLBILD] section, each key's default where it is missing.
Settings readSettings(const PrivateProfile& ini);

/// Where GetBildtextZeilen takes the texts it cannot read from the picture. A missing function
/// gives: value lists from CBilddatenhelper::GetKeyWortText (the value-list file of the program
/// INI); no thesaurus text.
struct Sources
{
    std::function<QString(const QString& strSection, int nCode)> keyWortText;
    std::function<QString(const CBild& bild)> thesaurusText;
};

/// The text of caption field `nCode` of `pBild`: 1 `settings.freeText`; 2, 4, 8, 16, 32 the
/// picture's Beschreibung, Herkunft, Such1, Such2, Bemerkung; 64 `*pDateiname` when given (the
/// name the caller shows: the gallery's picture file, a printed thumbnail's file name), else the
/// picture's path; 128 its size with string 627; 256 its date by FormatDatum with
/// `settings.dateFormat` (empty without a date); 1024, 2048, 4096 Signatur, Bestellnummer,
/// ErfBemerkung; 8192 .. 131072 the value-list texts of Bildtyp, Aufnahme, Bewertung, Fotograf,
/// Rechte; 262144 the thesaurus text of `sources`. Empty for 512 (the caller's own) and any
/// other code. Without a picture (null) only 1 and a given 64 have a text.
QString FeldText(const CBild* pBild, quint32 nCode, const Settings& settings, const QString* pDateiname,
    const Sources& sources = {});

/// Appends the caption lines of `pBild` to `zeilen`: the fields of `settings.order` (reading
/// stops at the first empty field) whose bit is set in `settings.checkFlags`, each cut to
/// `settings.maxChars` characters (a cut text that holds a blank is cut after its last blank
/// and gets "..."). Empty texts give no line. `pDateiname` (may be null: the picture's path) is
/// the file-name field. Without a picture (null) only the free text and a given file name can
/// give lines.
void GetBildtextZeilen(const CBild* pBild, const Settings& settings, const QString* pDateiname,
    QStringList& zeilen, const Sources& sources = {});

} // namespace CaptionLines
