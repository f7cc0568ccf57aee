#pragma once
// The pages of the web gallery: thumbnail index pages and one page per exported picture, built
// byte for byte from the fragments of the page layout (CR LF line ends) and written as new files.
// CHtmlSeiten takes every value from the run's snapshot (HtmlEinstellungen) and the records of
// the exported pictures; it never reads the INI file.
//
// Link targets are percent-encoded (HtmlUrl), so folder and file names with blanks, '#', '%' or
// '?' still lead to their files. Pages are written in the snapshot's encoding (HtmlKodieren).
//
// Plain values; any thread, one object per thread.

#include "export/HtmlEinstellungen.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

/// The record of one exported picture.
struct HTMLBILD
{
    QString strMini; ///< file name of the thumbnail JPEG
    int nMiniBreite = 0;
    int nMiniHoehe = 0;
    QString strBild; ///< file name of the picture JPEG
    int nBildBreite = 0;
    int nBildHoehe = 0;
    QString strKopie; ///< file name of the source copy; empty without one
    int nKopieBreite = 0; ///< the picture's pixel size as the database records it
    int nKopieHoehe = 0;
    qint64 nKopieBytes = 0;
    QString strUnterschrift; ///< thumbnail caption, truncated and escaped
    QStringList kopfzeilen; ///< header lines of the picture page, truncated and escaped
};

/// How the navigation cells look: images (when all five were written) or text.
struct HtmlNavigation
{
    bool bBilder = false;
    bool bTooltips = false;
    int nBreite = 0;
    int nHoehe = 0;
};

class CHtmlSeiten
{
public:
    /// Borrows `e` and `bilder` for the object's life. `jetztUtc` is the date of the meta tag.
    CHtmlSeiten(const HtmlEinstellungen& e, const QList<HTMLBILD>& bilder, HtmlNavigation nav,
        QDateTime jetztUtc = QDateTime::currentDateTimeUtc());

    /// Name of the start page (first index page), lower case.
    QString GetStartseite() const;
    /// File name of index page `nSeite` (0: the start page).
    QString IndexSeitenName(int nSeite) const;
    /// File name of the page of record `k`.
    QString BildSeitenName(int k) const;
    /// Pictures per index page and number of index pages for the records.
    int BilderProSeite() const;
    int AnzahlIndexSeiten() const;

    /// The meta lines (possibly empty).
    QString GetMetaTags() const;
    /// One navigation cell for label string `nId` (315, 316, 317) linking to `strSeite`
    /// (+ "#" + `strAnker` when that is not empty).
    QString GetNavZelle(const QString& strSeite, const QString& strFontStart, int nId, bool bAktiv,
        const QString& strAnker = QString()) const;
    /// The extended navigation row of an index page (`bIndex`) or a picture page; empty when no
    /// element takes part.
    QString GetNavExZeile(bool bIndex) const;

    /// The text of index page `nSeite` with records `nErster` to `nLetzter`.
    QString MiniaturSeite(int nSeite, bool bErste, bool bLetzte, int nErster, int nLetzter) const;
    /// The text of the page of record `k`, which lies on index page `nSeite`.
    QString BildSeite(int k, bool bErster, bool bLetzter, int nSeite) const;

    /// Writes the page; false when the file cannot be created or written.
    bool SchreibeMiniaturSeite(int nSeite, bool bErste, bool bLetzte, int nErster, int nLetzter) const;
    bool SchreibeBildSeite(int k, bool bErster, bool bLetzter, int nSeite) const;

    /// Writes every index page and every picture page; returns the full paths of the pages that
    /// could not be written (each one is tried). No record: nothing is written.
    QStringList SeitenSchreiben() const;

private:
    QString Kopf(bool bIndex) const;
    bool Schreiben(const QString& strPfad, const QString& strSeite) const;

    const HtmlEinstellungen& m_e;
    const QList<HTMLBILD>& m_bilder;
    HtmlNavigation m_nav;
    QDateTime m_jetzt;
};
