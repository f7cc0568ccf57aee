#pragma once
// The thesaurus file "Thesaurus.txt": the tree of terms every database shares. Unlike keywords,
// which a picture keeps as text, a picture keeps up to ten thesaurus terms by number, so a term
// can be renamed or moved without touching any picture. The file is an INI file with one section
// "Thesaurus" and one line per term: key = the term's id in decimal, value = its path, the labels
// from the top joined by "|" ("17=Natur|Bäume|Eiche").
//
// Where it lies: the keyword folder ([SharedPath] TextTreePath, beside "KeyWort.ini" and
// "KeyWort.txt"; see CBilddatenhelper::GetKeyWortIniPath).
//
// Id 65535 never names a term: it stands for "no term" in the extended search and is shown as
// "[*LEER*]"; id 0 is never a term either.
//
// Ids are never issued twice. Pictures keep ids after their term is deleted, so a new term must
// not take the id of a deleted one: besides the terms the file keeps the highest id ever issued
// in a section of its own ([ThesaurusNummern] VergebenBis), which the Windows program, reading
// only "Thesaurus", leaves alone. A new id is one above that mark and every id in the file. The
// mark is written only once it says more than the terms do (after the term with the highest id
// was deleted), so a file that never lost its top term keeps its bytes.
//
// Reading takes every value whole (a label may hold ";") and the whole section, however long.
// Saving replaces the section in one atomic write of the file; other sections and lines stay.
//
// Lives in the core because printing, the HTML export and the full-screen captions show a
// picture's terms as text without the search library. Main thread only (the program INI and
// the messages).

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class PrivateProfile;

namespace ThesaurusDatei {

/// The id that stands for "no term".
constexpr int LEER_ID = 65535;
/// The highest id a term can get.
constexpr int MAX_ID = LEER_ID - 1;

/// The section of the terms.
inline constexpr char16_t kAbschnitt[] = u"Thesaurus";
/// The section and key of the highest id ever issued.
inline constexpr char16_t kMarkeAbschnitt[] = u"ThesaurusNummern";
inline constexpr char16_t kMarkeSchluessel[] = u"VergebenBis";

/// Full path of "Thesaurus.txt" in the keyword folder `programIni` names; empty when its
/// [SharedPath] TextTreePath is present but empty. Does not look at the disk.
QString GetThesaurusFileName(const PrivateProfile& programIni);
/// The same from the installed program INI; without one, the default folder.
QString GetThesaurusFileName();

/// The terms of the `count` ids at `ids` as text: each term's path, sorted without regard to
/// case, each followed by CR LF; ids without a term are dropped, except LEER_ID, which is shown
/// as "[*LEER*]". With `withBlanks`, every "|" is shown as " | ". Empty without a file.
void GetThesaurusText(const quint16* ids, int count, QString& out, bool withBlanks);
/// The same for a picture's ids with " | " between the levels: what the full-screen captions,
/// the print and the HTML export show.
QString GetThesaurusText(const QList<quint16>& ids);

/// The id a key of the section names: its decimal digits (blanks around them allowed) as a
/// number from 1 to MAX_ID; 0 for anything else.
int IdAusSchluessel(const QString& key);

/// Appends the entries of section "Thesaurus" of `path` to `keys` and `values` in file order:
/// the key is the text before the first "=", the value all of the rest, both trimmed. Comment
/// lines (";") and lines without "=" are skipped, and so is a key that came before (lookups
/// see only its first entry). A missing file gives true and nothing. A file that exists but
/// cannot be read shows message 278 (path, system text) and gives false. Lines of a UTF-16
/// file that cannot be decoded (a stray byte) are left out and named in one message (9630 or
/// 9631: path, line numbers); the lines after them read right and the file is not touched.
bool ReadSection(const QString& path, QStringList& keys, QStringList& values);

/// The highest id ever issued in `path`: the larger of the mark and the highest id among the
/// section's keys (and the ids that lines which cannot be decoded show ahead of their damage);
/// 0 for a missing or unreadable file.
int VergebenBis(const QString& path);

/// Gives every entry of `ids` that is no id (0 or out of range) or repeats an earlier entry
/// the next id: one above `vergebenBis` and every id of the list, counting up in list order.
/// `vergebenBis` becomes the highest id of the list when that is higher. False, with both
/// unchanged, when an id above MAX_ID would be needed.
bool IdsVergeben(QList<int>& ids, int& vergebenBis);

/// Saves the terms `values` with the ids `ids` (same length) as the whole section "Thesaurus"
/// of `path`, in that order: new terms (id 0) get their ids first (IdsVergeben over the file's
/// VergebenBis), written back into `ids`. The file is written once, atomically; other
/// sections, comments and line ends stay. Line breaks inside a value are written as blanks.
///
/// Failures show a message and give false with the file and `ids` unchanged: an empty path
/// (no keyword folder set, 9900); no id left (9901); a file that exists but cannot be read
/// (278); a write-protected file or one that cannot be created (284); a failed write (276).
bool SpeichereBegriffe(const QString& path, QList<int>& ids, const QStringList& values);

} // namespace ThesaurusDatei
