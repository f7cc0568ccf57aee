#pragma once
// The texts a picture brings to the gallery: the caption under its thumbnail and the header lines
// above it on its page, both truncated and escaped as the pages write them.
//
// Value-list texts come from CBilddatenhelper and thesaurus texts from ThesaurusDatei unless the
// caller gives its own source.
//
// Main thread (reads the picture's texts and the value-list file).

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class CBild;

/// Where the header lines take what the picture itself does not hold.
struct HtmlTextQuellen
{
    std::function<QString(const QString& strSection, int nCode)> keyWortText;
    std::function<QString(const CBild& bild)> thesaurusText;
};

/// The caption of a thumbnail: mode 0 none, 1 Suchbegriff1, 2 Suchbegriff2, 3 Beschreibung,
/// 4 Herkunft, 5 (and any other) the picture JPEG's name `strJpg`, 6 the free text uncut; cut to
/// `nMax` except in mode 6, then escaped.
QString HtmlBildunterschrift(
    const CBild* pBild, int nModus, const QString& strJpg, const QString& strFrei, int nMax);

/// Appends the header lines of `pBild` to `zeilen`: for each number of the comma list `strSort`
/// (up to its first empty field) that is a header code whose bit is set in `nBits`, its text
/// cut to `nMax` and escaped (empty texts give empty lines).
void HtmlBildueberschrift(const CBild* pBild, quint32 nBits, const QString& strSort, const QString& strJpg,
    const QString& strFrei, int nMax, QStringList& zeilen, const HtmlTextQuellen& quellen = {});
