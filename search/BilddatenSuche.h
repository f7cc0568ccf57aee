#pragma once
// BilddatenSuche: what the camera-data search asks for and whether one picture file's camera
// data answer it. The dialog "Bilder aus den Bilddaten suchen" (CDlgSearchBilddaten) fills the
// criteria from its edits; the test itself is plain data work on copied criteria, so it runs on
// the workers that read the picture files.
//
// A picture file is read for its metadata only (PropertyItems through CBildDaten1): the pixels
// are never decoded. A file that is no readable picture never matches, not even inverted; a
// picture without the camera value in question fails that criterion.
//
// Plain value type: copy it to a worker, call Match there. Reentrant.

#include <QtCore/QString>
#include <array>

class CBildDaten1;

/// One criterion record: the control ids of its edits, the bounds that were given, and the
/// search text of a text criterion (upper-cased).
struct SUCH_KRITERIUM
{
    int nIdVon = 0; ///< the "von" edit, or the text edit
    int nIdBis = 0; ///< the "bis" edit; 0 for text criteria
    bool bVon = false; ///< a "von" value is given
    bool bBis = false; ///< a "bis" value is given
    double dVon = 0;
    double dBis = 0;
    QString strText; ///< text criteria: the upper-cased search text; empty: not given
};

class BilddatenSuche
{
public:
    /// The criteria in the order they are tested.
    enum Kriterium : int {
        BLENDE = 0, ///< f-number
        BELICHTUNGSZEIT, ///< exposure time in seconds
        BRENNWEITE_KB, ///< focal length in 35 mm film
        BRENNWEITE, ///< focal length
        MODELL, ///< camera model text
        HERSTELLER, ///< camera maker text
        BLITZ, ///< whether the flash fired (the flash choice, no record values)
        ISO, ///< ISO speed
        ANZAHL
    };
    /// The flash choice.
    enum Blitz : int { BLITZ_EGAL = 0, BLITZ_MIT = 1, BLITZ_OHNE = 2 };

    /// Reads a number as the dialog's edits take it: every ',' becomes '.'; a text with '/'
    /// or '\' is a fraction (numerator before the first such character, denominator after
    /// it); numerator and denominator, or the whole text, may hold only the digits and "+-."
    /// and convert as decimal numbers, an empty one to 0. False for any other character and for a
    /// denominator of 0; `pWert` is then untouched. Blanks around the text are ignored.
    static bool LeseZahl(const QString& strText, double* pWert);
    /// Upper case per character: the text keeps its length ("ß" stays).
    static QString Gross(const QString& strText);

    /// Every record empty, UND, flash "egal", not inverted.
    void Leeren();

    /// True when the camera data in `daten` answer the criteria (not inverted): numeric
    /// bounds inclusive, texts as one substring of the upper-cased value, the flash, joined
    /// with UND or ODER; no criterion given: every picture.
    bool MatchRecord(const CBildDaten1& daten) const;
    /// The whole test of one picture file: false for a file that is no readable picture;
    /// otherwise MatchRecord on its metadata, inverted when asked. Reads the metadata only.
    bool MatchDatei(const QString& strPfad) const;

    std::array<SUCH_KRITERIUM, ANZAHL> m_kriterien;
    bool m_bOder = false; ///< radio 1091 "ODER"; false: 1090 "UND"
    bool m_bUmdrehen = false; ///< check 1533 "Suchergebnis umdrehen"
    int m_nBlitz = BLITZ_EGAL;

private:
    /// Whether criterion `k` is given, and if so whether it holds in `pHaelt`.
    bool Gegeben(int k) const;
    bool Haelt(int k, const CBildDaten1& daten) const;
};
