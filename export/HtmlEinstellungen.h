#pragma once
// The settings snapshot of one gallery run, read from the INI section [HTML] after every page of
// the sheet has written its values: the only channel from the pages to the run. Values out of
// the pages' ranges (an edited INI file) are clamped to those ranges, so that no later division
// or format width sees a 0 or a huge number. Folders are made absolute and clean; nothing that
// names a file or a folder is lower-cased (on Linux that would be another file).
//
// Plain values; any thread.

#include "platform/values/ColorRef.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <array>

class PrivateProfile;

/// Values of [HTML] the sheet's pages applied, by key name in lower case. The run reads them before
/// the INI file, so it uses what the pages show also when the INI file is read-only.
using HtmlWerte = QHash<QString, QString>;

/// One element of the extended navigation row (EX1 to EX5).
struct HTMLNAVEX
{
    int nBreite = 0; ///< width of the cell
    QString strText; ///< image file (path, after the preparation its name) or the text
    int bAlsText = 0; ///< the text is written as it is, not as an image
    QString strTooltip;
    QString strReferenz; ///< reference page
    int bMiniatur = 0; ///< shown on the thumbnail index pages
    int bBild = 0; ///< shown on the picture pages
    int nBildBreite = 0; ///< pixel size of the image, filled by the run
    int nBildHoehe = 0;

    /// The element of a stored text "width|text|as-text|tooltip|reference|index|picture";
    /// numbers are read as their leading integer.
    static HTMLNAVEX Lesen(const QString& strWert);
    /// The stored text of the element.
    QString Text() const;
};

/// Names of one kind of generated file: prefix, first number and digit count.
struct HtmlNamensArt
{
    QString strPrefix;
    int nNummer = 0;
    int nStellen = 0;
};

struct HtmlEinstellungen
{
    QString strVerzSeiten; ///< absolute, clean, with a trailing "/"
    QString strVerzBilder; ///< absolute, clean, with a trailing "/"; empty: the page folder
    QString strRelativ; ///< picture folder relative to the page folder, "/"-terminated or empty
    QString strWww; ///< web address of the big pictures, "/"-terminated or empty

    int nAnzProZeile = 5;
    int nZeilenProSeite = 4;
    int nMiniBreite = 80;
    int nMiniHoehe = 80;
    int nUnterschriftModus = 0;
    QString strUnterschriftText;
    int nMaxCharThumbnail = 20;
    quint32 nKopfBits = 0;
    QString strSort;
    QString strKopfText;
    int nMaxCharBild = 80;
    int nAlign = 1;
    QString strBildSeitenUeberschrift; ///< escaped
    int nSpaltenbreite = 86;
    int nSpaltenhoehe = 86;
    int nTabellenrand = 1;
    QString strMiniSeitenUeberschrift; ///< escaped
    ColorRef farbeKopfzeilen;
    ColorRef farbeBildSeitenUeberschrift;
    ColorRef farbeMiniSeitenUeberschrift;
    ColorRef farbeUnterschrift;
    int nBildBreite = 800;
    int nBildHoehe = 800;
    int bOriginalgroesse = 0;
    int nBildQualitaet = 90;
    int nMiniQualitaet = 90;
    int nScharfzeichnen = 0;
    QString strMiniTitel; ///< escaped
    QString strBildTitel; ///< escaped

    HtmlNamensArt bildSeite { QStringLiteral("bild"), 0, 0 };
    HtmlNamensArt miniSeite { QStringLiteral("index"), 0, 0 };
    HtmlNamensArt bildJpg { QStringLiteral("pic"), 0, 0 };
    HtmlNamensArt miniJpg { QStringLiteral("tn"), 0, 0 };
    HtmlNamensArt kopie { QStringLiteral("orgpic"), 0, 0 };

    int bMitOriginal = 0;
    QString strLinktext; ///< escaped
    int bLinkImBild = 0;
    QString strStartseite;

    // Backgrounds: the file values are paths until the run copies them, then file names.
    QString strMiniHgBild;
    QString strMiniHgSound;
    QString strMiniHgFarbe; ///< "RRGGBB" when the colour was chosen, else empty
    QString strBildHgBild;
    QString strBildHgSound;
    QString strBildHgFarbe;

    int nNavExHoehe = 0;
    std::array<HTMLNAVEX, 5> navEx;

    QString strMetaAutor; ///< escaped
    QString strMetaBeschreibung; ///< escaped
    QString strMetaKeys; ///< "|" turned into ",", escaped
    int bMetaDatum = 0;
    int nCodierung = 1; ///< 1 Windows-1252, 2 UTF-8

    /// The snapshot of `ini`'s [HTML] section, normalised and clamped; a value of `pWerte` stands
    /// before the file's.
    static HtmlEinstellungen Lesen(const PrivateProfile& ini, const HtmlWerte* pWerte = nullptr);

    /// The folder all files but the pages go to: the picture folder, else the page folder.
    QString Zielordner() const { return strVerzBilder.isEmpty() ? strVerzSeiten : strVerzBilder; }
};

/// A folder as the snapshot keeps it: trailing blanks removed, absolute, clean, "/"-terminated;
/// empty stays empty.
QString HtmlOrdner(const QString& strOrdner);

/// The picture folder relative to the page folder ("bilder/"), both as HtmlOrdner gives them:
/// empty when the picture folder is empty or not strictly below the page folder (compared at a
/// "/", with case).
QString HtmlRelativerOrdner(const QString& strSeiten, const QString& strBilder);

/// True when `strBilder` lies strictly below `strSeiten` (both as HtmlOrdner gives them).
bool HtmlIstUnterordner(const QString& strSeiten, const QString& strBilder);

/// The web address as typed, trimmed, backslashes as slashes and "/"-terminated; only the
/// scheme and the host are lower-cased (paths on a web server are case-sensitive).
QString HtmlWebAdresse(const QString& strAdresse);
