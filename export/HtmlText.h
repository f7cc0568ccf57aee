#pragma once
// The text treatment of the web gallery's pages: generated file and anchor names, escaping of
// texts and of link targets, colours, truncation, the header lines and the link to a source
// copy, and the bytes a page is written as. Pure functions of their arguments; any thread.
//
// Escaping. HtmlMaskieren writes "&", "<", ">", the German umlauts and sharp s as entities and,
// since every escaped text may end up inside an attribute (title, alt, meta content), '"' as
// "&quot;". Texts that are written as the user typed them (extended navigation texts) pass
// HtmlAttribut where they stand in an attribute. Link targets (href, src) pass HtmlUrl.
//
// Encoding. A page is written in Windows-1252 with every character it cannot hold as "&#N;"
// (HtmlKodieren), or, with the "UTF-8" choice, in UTF-8; the head declares which.

#include "platform/values/ColorRef.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

/// Appends the generated file name `prefix` + `nNummer` formatted "%0*d" with `nStellen` as the
/// width + `strExt` to `strZiel` and returns it. Only the appended name is lower-cased: a
/// folder in `strZiel` stays as it is (folders on Linux differ by case).
QString HtmlDateiname(
    const QString& strZiel, const QString& strPrefix, int nStellen, int nNummer, const QString& strExt);

/// The anchor name of a picture: prefix and number formatted "%0*d", lower case.
QString HtmlAnker(const QString& strPrefix, int nStellen, int nNummer);

/// Escapes a text for the page (see above).
QString HtmlMaskieren(const QString& strText);

/// A text written as it is, made safe inside a double-quoted attribute ('"' → "&quot;").
QString HtmlAttribut(const QString& strText);

/// A relative link target: space, '"', '#', '%' and '?' percent-encoded, so that a folder or
/// file name holding them still names that file.
QString HtmlUrl(const QString& strPfad);

/// Font colour of a COLORREF: "#rrggbb", lower-case hex.
QString HtmlFarbe(ColorRef farbe);
/// Background colour text of a COLORREF: "RRGGBB", upper-case hex, red first.
QString HtmlHintergrundFarbe(ColorRef farbe);

/// Cuts a text longer than `nMax` characters to its first `nMax`; when the cut text holds a
/// blank it is cut once more after its last blank and "..." is appended. A negative maximum
/// counts as 0.
QString HtmlKuerzen(const QString& strText, int nMax);

/// Truncates to `nMax`, escapes and appends to `zeilen` (an empty text is appended too).
void HtmlZeileAnfuegen(const QString& strText, int nMax, QStringList& zeilen);

/// The link to a source copy: with a link text a whole table cell, without one only the opening
/// anchor tag. `strZiel` is the link target as written (already encoded).
QString HtmlOriginalLink(
    const QString& strZiel, const QString& strLinkText, int nBreite, int nHoehe, qint64 nBytes);

/// The header table of a picture page: nothing for no lines, else a table with one row per
/// line that is not empty.
QString HtmlKopfTabelle(
    const QStringList& zeilen, const QString& strFarbe, int nGroesse, const QString& strAusrichtung);

/// Encoding of the pages (`Codierung`): 1 Windows-1252, 2 UTF-8.
enum class HtmlKodierung { Windows1252 = 1, Utf8 = 2 };

/// The head line that declares `kodierung`, CR LF at its end.
QString HtmlKodierungsZeile(HtmlKodierung kodierung);

/// The bytes of a page: Windows-1252 with every character it lacks as "&#N;" (N the code
/// point), or UTF-8.
QByteArray HtmlKodieren(const QString& strSeite, HtmlKodierung kodierung);
