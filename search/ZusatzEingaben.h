#pragma once
// ZusatzEingaben: what the additional-data editor's fields hold for one picture, and the
// comparison of those fields with the picture that decides whether anything changed and, when
// asked, writes the changes into it:
// - the four texts of slots 9 to 12 (Signatur, Bestellnummer, Benutzername, ErfBemerkung),
//   compared with case counting;
// - the picture date and the record date as typed ("TT.MM.JJJJ [hh:mm[:ss]]", empty for none);
// - the medium bits (1 Dia, 2 Foto, 4 Großdia) and the five codes Bildtyp, Aufnahme, Bewertung,
//   Fotograf, Rechte as the combo boxes give them (-1: nothing selected);
// - the thesaurus ids.
//
// Nothing typed wrongly or left unselected costs the picture a value: a date text that cannot be
// read leaves the picture's date as it is (the result names the field, so that the editor shows
// 629 and puts the picture's own date back), and a combo box without a selection (a code that no
// list entry carries) keeps the picture's code. Neither counts as a change. Plain data; CBild is
// a GUI-thread object, so the functions run there.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <array>

class CBild;

struct ZusatzEingaben
{
    /// Slots 9 to 12.
    std::array<QString, 4> Texte;
    QString Datum;
    QString ErfDatum;
    quint8 Medium = 0;
    /// Bildtyp, Aufnahme, Bewertung, Fotograf, Rechte; -1: no selection.
    std::array<int, 5> Codes { -1, -1, -1, -1, -1 };
    QList<quint16> Thesaurus;

    struct Ergebnis
    {
        bool bGeaendert = false;
        /// The picture date's text could not be read (message 629).
        bool bDatumFalsch = false;
        /// The record date's text could not be read (message 629).
        bool bErfDatumFalsch = false;
    };

    /// The fields as showing `bild` fills them: its texts, both dates with their time, its
    /// codes and its first ten thesaurus ids.
    static ZusatzEingaben VonBild(const CBild& bild);

    /// Compares the fields with `bild`; with `bSchreiben` writes every changed value into it
    /// (the caller marks the picture changed).
    Ergebnis Vergleichen(CBild& bild, bool bSchreiben) const;
};
