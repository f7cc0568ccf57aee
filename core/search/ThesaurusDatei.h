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
// Lives in the core because printing, the HTML export and the full-screen captions show a
// picture's terms as text without the search library. Main thread only (the program INI).

#include <QtCore/QString>

class PrivateProfile;

namespace ThesaurusDatei {

/// The id that stands for "no term".
constexpr int LEER_ID = 65535;

/// Full path of "Thesaurus.txt" in the keyword folder `programIni` names; empty when its
/// [SharedPath] TextTreePath is present but empty. Does not look at the disk.
QString GetThesaurusFileName(const PrivateProfile& programIni);
/// The same from the installed program INI; without one, the default folder.
QString GetThesaurusFileName();

/// The terms of the `count` ids at `ids` as text: each term's path, sorted without regard to
/// case, each followed by CR LF; ids without a term are dropped, except LEER_ID, which is shown
/// as "[*LEER*]". With `withBlanks`, every "|" is shown as " | ". Empty without a file.
void GetThesaurusText(const quint16* ids, int count, QString& out, bool withBlanks);

} // namespace ThesaurusDatei
