#pragma once
// The text file "Korvinax.txt" of the text export and import, without any window: the bytes
// written for the header and for one picture, and the reading of a file back into its sections
// and of a section into an import record. CDlgExportAlsTextdatei writes with it, CTextImport
// reads with it; tests and the benchmark use it directly.
//
// The file: a "[Header]" section (Version "2.1", Datum, Bemerkung), then per picture an empty
// line, "[%08d]" with the running number and its key lines in a fixed order, each only when its
// value is not empty. Every line ends in CR LF. Each value is stored text as the INI engine
// writes an entry: Windows-1252 when every character fits, else UTF-8 behind its mark right
// after "=". A text value never spans lines: CR is dropped and LF is written as the two
// characters "\n", which the reader turns back into CR LF in every text key. Dates are
// "%d.%m.%Y  %H:%M:%S" with two blanks and read back strictly.
//
// Pure functions over plain data; any thread.

#include "core/exchange/BildDatenEintrag.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class CBild;
class COleDateTime;

/// One picture section of a text file.
struct TEXTDATEI_SEKTION
{
    /// The section number (the leading number of its name).
    int nNummer = 0;
    /// Keys and values in file order.
    QStringList keys;
    QStringList werte;
    /// The value of DatenbankPkey (empty when the section has none).
    QString strDatenbankPkey;
};

/// What reading a text file gives.
struct TEXTDATEI_INFO
{
    /// The "Pic" and "MiniPic" folders beside the file.
    QString strBildOrdner;
    QString strMiniOrdner;
    QList<TEXTDATEI_SEKTION> sektionen;
    /// Files found in the picture folder.
    int nBilddateien = 0;
};

class CTextdatei
{
public:
    /// The file's name in the target folder and its two picture folders.
    static constexpr const char16_t* DATEINAME = u"Korvinax.txt";
    static constexpr const char16_t* BILD_ORDNER = u"Pic";
    static constexpr const char16_t* MINI_ORDNER = u"MiniPic";

    /// "%s=%s\r\n" for a non-empty value (the value as stored text), else nothing.
    static QByteArray WriteKeyValue(const char* pszKey, const QString& strWert);
    /// A text value on one line: CR dropped, LF written as "\n".
    static QString Maskieren(const QString& strText);
    /// "\n" back into CR LF.
    static QString Demaskieren(const QString& strText);

    /// The header section: "[Header]", Version, Datum `jetzt`, Bemerkung.
    static QByteArray Header(const COleDateTime& jetzt, const QString& strBemerkung);
    /// "\r\n[%08d]\r\n" and the key lines of `bild`. DatenbankPkey and Datenbank are the
    /// picture's slot 7 and that database's name; for an empty slot 7, `strAktuellKey` and
    /// `strAktuellName` (the open database).
    static QByteArray BildSection(
        const CBild& bild, int nNummer, const QString& strAktuellKey, const QString& strAktuellName);

    /// Classifies one line (blanks at both ends dropped first): 1 empty or comment (";"), 2 a
    /// section with its name in `strKey`, 0 "key=value" (split at the first "=", the value
    /// read as stored text), -1 anything else.
    static int ParseLine(QByteArrayView zeile, QString& strKey, QString& strWert);
    /// A date of the file's form ("01.02.2024  13:14:15"), read strictly: digits and
    /// separators where the form puts them and a real calendar date and time. Empty gives a
    /// null date; anything else that does not fit gives a null date and false.
    static bool ParseDatum(const QString& strText, COleDateTime& datum);
    /// A picture type that names nothing but a file's extension: 1 to 4 letters or digits.
    static bool TypGueltig(const QString& strTyp);

    /// What reading the lines of a file ended with.
    enum class Lesen { Ende, FalscheVersion };
    /// Reads the lines of `daten` (CR LF, CR CR LF or LF) into `info.sektionen`. A line of
    /// kind -1 ends the reading, the sections before it stay; a header Version other than
    /// "2.1" ends it too and says so.
    static Lesen LeseZeilen(const QByteArray& daten, TEXTDATEI_INFO& info);

    /// What a section cannot give, checked without filling a record: `pstrTyp` (may be null)
    /// gets the Typ value, each date that cannot be read adds a line to `fehler`.
    static void Pruefen(const TEXTDATEI_SEKTION& sektion, QString* pstrTyp, QStringList& fehler);
    /// Fills the cleared `eintrag` from `sektion` (keys without regard to case). `pstrTyp`
    /// gets the Typ value. A date that cannot be read stays null and adds a line to
    /// `fehler`.
    static void Uebernehmen(
        const TEXTDATEI_SEKTION& sektion, BILDDATEN_EINTRAG& eintrag, QString* pstrTyp, QStringList& fehler);
    /// The picture path of a section: "<picture folder>/%08d.<Typ>"; empty, with a line in
    /// `fehler`, when the Typ is not valid (the section is skipped then).
    static QString BildPfad(
        const TEXTDATEI_INFO& info, int nNummer, const QString& strTyp, QStringList& fehler);
};
