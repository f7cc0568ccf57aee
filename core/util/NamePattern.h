#pragma once
// The file-name patterns that pair a picture file with its audio file on import ([ParamImport]
// MusterBild and MusterAudio, "IMG_????.JPG" and "SND_????.WAV"): a "?" stands for one
// character, and the characters at the "?" places of both names are compared as a number.
// The audio import and the settings page "Import" (its examples) use them.
//
// Pure functions of their arguments; any thread.

#include <QtCore/QString>

namespace NamePattern {

/// `nErstes` = index of the first "?" of `strMuster` (-1 without one), `nAnzahl` = how many
/// "?" it holds anywhere.
void FindMusterPlatzhalter(const QString& strMuster, int& nErstes, int& nAnzahl);

/// The file name that `strZiel` (a pattern) gives for the number in `strQuelle`: the
/// `nQAnzahl` characters of `strQuelle` from `nQErstes` on are read as a number (leading
/// digits as atoi reads them, else 0) and written with leading zeros over the `nZAnzahl`
/// "?" of `strZiel` from `nZErstes` on; a number with more digits than places keeps its
/// leading digits. The digits are carried as text, so runs of any length work. Empty when
/// a position is -1 or a count below 1, when either text is too short for its run, or
/// when the target's run is not `nZAnzahl` "?" in a row.
QString SetzeMusterNummer(
    const QString& strQuelle, int nQErstes, int nQAnzahl, const QString& strZiel, int nZErstes, int nZAnzahl);

/// `pattern` with its run of "?" replaced by `number` with leading zeros, as the settings page
/// shows examples; a pattern whose "?" are not one run, or that has none, stays as it is.
QString example(const QString& pattern, int number);

} // namespace NamePattern
