/*
 * Turns the program's arguments, and the command file that one of them may name, into the fields
 * the start later reads. ParseParam takes one argument at a time and stores it; with the last one
 * it reads the command file and settles what depends on several switches together. The command
 * file therefore has the later word: its INFO, DIA, Font and AUDIO entries replace what the
 * switches set, while a missing entry leaves those four as they were. The key logic reads through
 * a CommandFileReader, so it does not depend on where the values come from. The rest is small
 * static helpers for numbers, caption codes and picture names, and the help text.
 */
#include "shell/start/MyCommandLineInfo.h"

#include "core/diag/Signal.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr Qt::CaseSensitivity kAnyCase = Qt::CaseInsensitive;

bool hasPrefix(QStringView text, QStringView prefix)
{
    return text.startsWith(prefix, kAnyCase);
}

bool isWord(QStringView text, QStringView word)
{
    return text.compare(word, kAnyCase) == 0;
}

// The switches that take a value, recognised by their prefix.
constexpr std::array<QStringView, 7> kValueSwitches
    = { u"Ini=", u"Info=", u"Dia=", u"Font=", u"Musik=", u"Audio=", u"Cmd=" };
// The switches that are a whole word.
constexpr std::array<QStringView, 3> kWordSwitches = { u"ReadOnly", u"Musik", u"Audio" };

// Written without the dot, because isPictureFile compares only what follows it. The count must
// equal the number of entries: a spare slot would be an empty view and would match a name that
// ends in a dot.
constexpr std::array<QStringView, 10> kPictureExtensions
    = { u"BMP", u"GIF", u"ICO", u"PNG", u"TIF", u"TIFF", u"WMF", u"EMF", u"JPG", u"JPEG" };

// A profile number that keeps the INI engine's reading (hex forms, the 32-bit wrap of other
// oversized forms) except for a plain decimal number beyond the int range, which is clamped:
// a slide time of 99999999999 ms must not wrap round to a short or negative one.
int profileIntClamped(QStringView value, int defaultValue)
{
    // Blanks go first, so that an entry of blanks only counts as missing and gives the default.
    const QStringView t = IniDocument::trimBlanks(value);
    if (t.isEmpty())
        return defaultValue;
    // Steps over a sign, so that -0x10 is recognised as a hex form just like 0x10.
    qsizetype i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    // A zero followed by a letter marks a form the INI engine must read. "0x1F" goes there;
    // "5000", "-3000" and a lone "0" go to leadingInt. The length test has to come first, since it
    // keeps both index accesses inside the text.
    const bool otherBase = i + 1 < t.size() && t[i] == u'0' && t[i + 1].isLetter();
    if (otherBase)
        return IniDocument::profileInt(t, defaultValue);
    return CMyCommandLineInfo::leadingInt(t);
}

} // namespace

// Expects the text behind the slash. "Musik" matches as a word and "Musik=x" by its prefix, while
// "Musikus" or a path such as "home/bilder/a.jpg" matches neither. ParseParam spells out the same
// switches in its own branches, so a new switch has to be added in both places.
bool CMyCommandLineInfo::isSlashSwitch(QStringView afterSlash) const
{
    for (QStringView word : kWordSwitches) {
        if (isWord(afterSlash, word))
            return true;
    }
    // The table must have no spare slot: an empty prefix matches every text, and each argument
    // with a slash would then pass as a switch.
    for (QStringView prefix : kValueSwitches) {
        if (hasPrefix(afterSlash, prefix))
            return true;
    }
    return false;
}

// The switches are recognised by their text alone; bFlag is only handed on to the base class. When
// a switch is repeated, the later value replaces the earlier one. The number in each mid() is the
// length of the prefix with its equals sign, so it must change along with the prefix.
void CMyCommandLineInfo::ParseParam(const QString& param, bool bFlag, bool bLast)
{
    const QStringView p(param);
    bool picture = false;
    if (isWord(p, u"ReadOnly")) {
        m_bReadOnly = true;
    } else if (hasPrefix(p, u"Ini=")) {
        m_iniFile = param.mid(4);
    } else if (hasPrefix(p, u"Info=")) {
        // The named file and the command to open it are set together, here as well as for the INFO
        // key.
        m_nShellCommand = FileOpen;
        m_strFileName = param.mid(5);
    } else if (hasPrefix(p, u"Dia=")) {
        m_nDia = leadingInt(p.mid(4));
    } else if (hasPrefix(p, u"Font=")) {
        m_strFont = param.mid(5);
    } else if (isWord(p, u"Musik") || isWord(p, u"Audio")) {
        // Only notes the wish for sound. Which folder is used is decided after the last argument,
        // when the slide time and the file name are known.
        m_bMusik = true;
    } else if (hasPrefix(p, u"Musik=") || hasPrefix(p, u"Audio=")) {
        // Both prefixes are six characters long, so one cut serves both.
        m_strAudio = param.mid(6);
    } else if (hasPrefix(p, u"Cmd=")) {
        m_strCmdDatei = param.mid(4);
    } else if (isPictureFile(p)) {
        // Tested after all switches, so a value that ends in a picture extension, as in
        // Info=a.jpg, stays with its switch. Pictures are collected in the order of the arguments.
        m_aBilddateien.append(param);
        picture = true;
    }

    // The base class also sees the switches handled above; only pictures are kept from it.
    if (!picture)
        CCommandLineInfo::ParseParam(param, bFlag, bLast);
    else
        ParseLast(bLast); // a picture as the last argument must not lose a file named before it
    // Everything below needs the complete set of switches and runs once, with the last argument.
    if (!bLast)
        return;

    bool bInfo = false;
    // Must come before the sound default below, because the command file can supply the slide
    // time, the file name and the sound folder which that test looks at.
    EinlesenCmdDatei(&bInfo);
    // A slide time of -1 counts as none. With /Musik, INFO and DIA=5000 but no sound folder from
    // either source, the folder becomes "Audio"; a folder already given is kept.
    if (m_nDia != -1 && m_bMusik && m_strAudio.isEmpty() && !m_strFileName.isEmpty())
        m_strAudio = u"Audio"_s; // resolved against the named file's folder when the document opens it
    // Concerns only the INI named by /Ini=. The name is searched for first, and the writable file
    // is then determined from the result.
    if (!m_iniFile.isEmpty()) {
        m_iniFile = CUtilPfad::FindFileInProgDir(m_iniFile);
        m_iniFile = CUtilUmgebung::GetWritableIniFile(m_iniFile);
        DEBUG_MELDUNG("INI-Datei der Kommandozeile: %s", qUtf8Printable(m_iniFile));
    }
}

// pbInfo must not be null; it is set to false before anything can return. Without a command file
// the values from the switches stay untouched.
void CMyCommandLineInfo::EinlesenCmdDatei(bool* pbInfo)
{
    CSignal sig("CMyCommandLineInfo::EinlesenCmdDatei", __FILE__, __LINE__);
    *pbInfo = false;
    if (m_strCmdDatei.isEmpty()) {
        DEBUG_MELDUNG("Keine Kommandodatei angegeben");
        return;
    }
    // The resolved path is stored back, because the overload with the reader takes the command
    // file's folder from it when it looks for the INFO file.
    m_strCmdDatei = CUtilPfad::FindFileInProgDir(m_strCmdDatei);
    DEBUG_MELDUNG("Kommandodatei: %s", qUtf8Printable(m_strCmdDatei));

    // One engine object for all keys: the file is parsed once. A missing file reads as empty,
    // so every key gives its default.
    const PrivateProfile ini(m_strCmdDatei);
    const QString section = u"CMD"_s;
    CommandFileReader reader;
    // Both functions hold references to the local ini and section, so the reader must not be kept
    // beyond this call.
    reader.text = [&ini, &section](const QString& key, const QString& defaultValue) {
        return ini.GetString(section, key, defaultValue);
    };
    reader.number = [&ini, &section](const QString& key, int defaultValue) {
        return ini.GetInt(section, key, defaultValue);
    };
    EinlesenCmdDatei(pbInfo, reader);
}

// Sets *pbInfo to true only when INFO names a file. DIA, Font, AUDIO and DiaText take the present
// value as their default; the other keys fall back to empty or 0 and so overwrite their fields
// even when they are missing.
void CMyCommandLineInfo::EinlesenCmdDatei(bool* pbInfo, const CommandFileReader& reader)
{
    *pbInfo = false;
    // Read as text rather than through reader.number, so that profileIntClamped sees all the
    // digits. A missing or blank DIA keeps the time from /Dia=.
    m_nDia = profileIntClamped(reader.text(u"DIA"_s, QString()), m_nDia);

    const QString info = reader.text(u"INFO"_s, QString());
    DEBUG_MELDUNG("INFO=%s", qUtf8Printable(info));
    // An empty INFO leaves the file and the shell command from the arguments in force.
    if (!info.isEmpty()) {
        m_nShellCommand = FileOpen;
        m_strFileName = CUtilPfad::FindFileInProgDir(info);
        // A bare name not in the program folder is looked for beside the command file before
        // the current folder: a slide show's files lie in its collection's folder, and the
        // program is started from anywhere.
        if (!m_strCmdDatei.isEmpty() && CUtilPfad::GetDriveAndDir(info).isEmpty()
            && (m_strFileName == info || QFileInfo(m_strFileName).absolutePath() == QDir::currentPath())) {
            // With the command file /shows/urlaub/start.ini, INFO=Korvinax.info is tried as
            // /shows/urlaub/Korvinax.info.
            const QString neben = CUtilPfad::AddSeparator(QFileInfo(m_strCmdDatei).absolutePath()) + info;
            // If there is no such file, the result of the first search stays, even if that is just
            // the name as written.
            if (CUtilPfad::FileExists(neben) == 1)
                m_strFileName = neben;
        }
        *pbInfo = true;
    }

    m_strFont = reader.text(u"Font"_s, m_strFont);
    m_strAudio = reader.text(u"AUDIO"_s, m_strAudio);
    // Musik is a second name for AUDIO and is asked only if neither the AUDIO key nor /Audio= gave
    // a folder.
    if (m_strAudio.isEmpty())
        m_strAudio = reader.text(u"Musik"_s, QString());
    DEBUG_MELDUNG("AUDIO=%s", qUtf8Printable(m_strAudio));

    m_bKurz = reader.number(u"Kurz"_s, 0);
    m_bClose = reader.number(u"CLOSE"_s, 0);
    m_strImportPath = reader.text(u"Import_Path"_s, QString());
    m_strImportGruppe = reader.text(u"Import_Gruppe"_s, QString());
    m_bImportReadOnly = reader.number(u"Import_ReadOnly"_s, 0);

    const QString diaText = reader.text(u"DiaText"_s, m_strDiaText);
    if (!diaText.isEmpty())
        m_strDiaText += diaTextCodes(diaText);

    m_strDatumFormat = reader.text(u"DatumFormat"_s, QString());
    // Kept as written and apart from m_iniFile: this entry does not change which INI the /Ini=
    // switch chose.
    m_strIni = reader.text(u"INI"_s, QString());
    DEBUG_MELDUNG("INI=%s", qUtf8Printable(m_strIni));
    m_nShow = reader.number(u"SHOW"_s, 0);
}

// Translates the letters of DiaText into a comma list of numbers. The codes are listed, not added
// up, so the order in the entry survives: "b,x,1" becomes "2,8". Case does not matter, but blanks
// do, because tokens are not trimmed: in "B, H" the second one is dropped.
QString CMyCommandLineInfo::diaTextCodes(const QString& value)
{
    QString codes;
    const QStringList tokens = value.toUpper().split(u',');
    for (const QString& token : tokens) {
        int code = 0;
        if (token == u"B")
            code = 2; // description
        else if (token == u"H")
            code = 4; // origin
        else if (token == u"1")
            code = 8; // search term 1
        else if (token == u"2")
            code = 16; // search term 2
        else if (token == u"D")
            code = 256; // picture date
        // Code 0 marks an unknown or empty token, which leaves no gap in the list.
        if (code)
            codes += QString::number(code) + u',';
    }
    // Each code brought its own comma, so the last one has to go. An empty list ends the loop at
    // once.
    while (codes.endsWith(u','))
        codes.chop(1);
    return codes;
}

// The /Dia= switch and the decimal DIA entry both read their number here, so the same digits give
// the same slide time from either source.
int CMyCommandLineInfo::leadingInt(QStringView text)
{
    return CUtilDatum::AtoI(text);
}

// Judges by the name alone; the file need not exist. The last dot counts: "Haus.alt.JPG" is a
// picture, "bild." and "a.jpg/b" are not.
bool CMyCommandLineInfo::isPictureFile(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = name.mid(dot + 1);
    for (QStringView known : kPictureExtensions) {
        if (isWord(extension, known))
            return true;
    }
    return false;
}

// The lines are built on the first call and kept; each call joins them anew. The text is not
// derived from the switch tables or the keys read above, so a change there has to be repeated here
// by hand. Tabs form the columns.
QString CMyCommandLineInfo::GetAufrufparameterText()
{
    static const QStringList zeilen = {
        u"Korvinax.exe [Parameter]"_s,
        u""_s,
        u"Parameter:"_s,
        u"/INI=\t\tVerzeichnis und Name einer neuen *.ini-Datei."_s,
        u"\t\tWird kein absolutes Verzeichnis angegeben, so wird das"_s,
        u"\t\taktuelle Arbeitsverzeichnis als Grundlage genommen."_s,
        u""_s,
        u"/CMD=\t\tVerzeichnis und Name einer Kommandodatei."_s,
        u""_s,
        u"\t\tAufbau einer Kommandodatei:"_s,
        u"\t\t[CMD]"_s,
        u"\t\tINFO=xxxx"_s,
        u"\t\tDIA=xxxx"_s,
        u"\t\tAUDIO=xxxx"_s,
        u"\t\tFONT=xxxx"_s,
        u"\t\tKURZ=1"_s,
        u"\t\tDIATEXT=B,H,1,2,D"_s,
        u"\t\tINI=xxxx"_s,
        u"\t\tCLOSE=1"_s,
        u""_s,
        u"Die Zeile [CMD] muss die erste Zeile in einer Kommandodatei sein."_s,
        u"INFO=\t\tVerzeichnis und Name einer *.info-Datei."_s,
        u""_s,
        u"DIA=\t\tDiawechselzeit in Millisekunden."_s,
        u""_s,
        u"\t\tDer Parameter /DIA ist nur sinnvoll in Verbindung mit INFO"_s,
        u"\t\tWenn die Zeit positiv ist, so wird mit Bildüberblendung gearbeitet."_s,
        u"\t\tWenn die Zeit negativ ist, so wird keine Bildüberblendung verwendet."_s,
        u"\t\tWenn der Prozessor < 1,5 MHz hat, so wird keine Bildüberblendung verwendet."_s,
        u""_s,
        u"AUDIO=xxx\txxx ist das Verzeichnis mit Audiodateien (*.wav,*,mp3)"_s,
        u""_s,
        u"AUDIO=\t\tEs wird das Verzeichnis \"Audio\" auf der Ebene der *.info-Datei verwendet."_s,
        u""_s,
        u"\t\tDie Parameter AUDIO= oder AUDIO=xxx sind nur sinnvoll in Verbindung mit DIA"_s,
        u"\t\tEs darf nur ein Parameter AUDIO angegeben werden."_s,
        u""_s,
        u"FONT=\t\tSchrifthöhe|Schriftname\t(Standard sind Höhe=16 und Name=Arial)."_s,
        u"\t\tDer Schriftname kann auch fehlen, dann wird \"Arial\" genommen."_s,
        u""_s,
        u"KURZ=1\t\tEs werden nur die Bilder mit dem Kennzeichen \"Kurzfassung\" genommen."_s,
        u"DIATEXT=B,H,1,2,D\tDie Buchstaben und Ziffern geben an, welche Texte in welcher"_s,
        u"\t\tReihenfolge angezeigt werden."_s,
        u"\t\tB=Beschreibung, H=Herkunft, 1=Suchstring1, 2=Suchstring2, D=Bilddatum."_s,
        u"DATUMFORMAT=0\tDatumsformat"_s,
        u"CLOSE=1\t\tNach dem Ende der Diashow wird auch die Korvinax beendet."_s,
        u"\t\tWird nur ausgewertet bei einer DiaShow."_s,
        u"INI=\t\tVerzeichnis und Name einer *.ini-Datei."_s,
        u"\t\tWird kein absolutes Verzeichnis angegeben, so wird das"_s,
        u"\t\tVerzeichnis der Datei Korvinax.info als Grundlage genommen."_s,
        u"\t\tWird nur verwendet, wenn das Schlüsselwort DIA=xxx vorhanden ist."_s,
        u"\t\tD.h. Nur bei einer Diashow."_s,
        u"\t\tAus dieser INI-Datei werden nur folgende Einträge verwendet:"_s,
        u""_s,
        u"\t\t[Vollbild]"_s,
        u"\t\tCHECKFLAGS="_s,
        u"\t\tSORTIERREIHENFOLGE="_s,
        u"\t\tDatumFormat="_s,
        u"\t\tTEXT_COLOR="_s,
        u"\t\tMAX_CHAR="_s,
        u"\t\tBILDTEXT_FREI="_s,
        u"\t\tMULTILINE="_s,
        u"\t\tTEXTUNTEN="_s,
        u"\t\tFont="_s,
        u"\t\tBrushBk="_s,
        u"\t\tSCHARFZEICHNEN="_s,
        u""_s,
        u"\t\t[Farben]"_s,
        u"\t\tVollbildBrush="_s,
        u""_s,
        u"\t\t[DiaShow]"_s,
        u"\t\tUSpeed="_s,
        u"\t\tEndeLetztesBild="_s,
        u""_s,
        u"\t\t[Sort]"_s,
        u"\t\tSortNr="_s,
        u"\t\tSortRichtung="_s,
        u""_s,
        u"\t\t[Search]"_s,
        u"\t\tBeschreibung="_s,
        u"\t\tHerkunft="_s,
        u"\t\tSuch1="_s,
        u"\t\tSuch2="_s,
        u"\t\tBemerkung="_s,
        u"\t\tDateiname="_s,
        u"\t\tBilddatumVon="_s,
        u"\t\tBilddatumBis="_s,
        u"\t\tBildsizeVon="_s,
        u"\t\tBildsizeBis="_s,
        u"\t\tUndOder="_s,
        u"\t\tNot="_s,
        u"\t\tHochformat="_s,
        u"\t\tQuerformat="_s,
        u"\t\tQuadratisch="_s,
        u"\t\tKurzfassung="_s,
        u""_s,
        u"Bilddatei1 Bilddatei2 Bilddatei3 usw.  Anzeigen der angegebenen Bilder."_s,
        u""_s,
        u"============================================================================="_s,
        u"Beispiele:"_s,
        u"Aufruf der Korvinax ohne Anzeige von Bildern:"_s,
        u"Korvinax.exe"_s,
        u""_s,
        u"Aufruf der Korvinax mit einer Kommandodatei:"_s,
        u"Korvinax.exe /CMD=\"c:\\Bilder\\Start.ini\""_s,
        u""_s,
        u"Beispiele für Kommandodateien:"_s,
        u""_s,
        u"Kommandodatei zum Anzeigen einer Diashow mit 5 Sekunden Bildwechselzeit:"_s,
        u"[CMD]"_s,
        u"INFO=c:\\Bilder\\Urlaub\\Korvinax.info"_s,
        u"DIA=5000"_s,
        u""_s,
        u"Kommandodatei zum Anzeigen einer Diashow mit 6 Sekunden Bildwechselzeit"_s,
        u"und Audioausgabe aus dem Verzeichnis \"Audio\":"_s,
        u"[CMD]"_s,
        u"INFO=c:\\Bilder\\Urlaub\\Korvinax.info"_s,
        u"DIA=6000"_s,
        u"AUDIO="_s,
        u""_s,
        u"Kommandodatei zum Anzeigen einer Diashow mit 6 Sekunden Bildwechselzeit"_s,
        u"und Audioausgabe aus dem Verzeichnis \"c:\\Test\\Audio\":"_s,
        u"[CMD]"_s,
        u"INFO=c:\\Bilder\\Urlaub\\Korvinax.info"_s,
        u"DIA=6000"_s,
        u"AUDIO=c:\\Test\\Audio"_s,
        u""_s,
        u"Kommandodatei zum Anzeigen einer Diashow mit 6 Sekunden Bildwechselzeit"_s,
        u"und Audioausgabe aus dem relativen Verzeichnis \"..\\..\\Korvinaxen\\Audio\"."_s,
        u"Das Verzeichnis ist relativ zur Datei Korvinax.exe."_s,
        u"Die Bildunterschriften sollen in der Größe 22 mit dem Font \"Times New Roman\""_s,
        u"erfolgen. Es soll nur die Kurzfassung angezeigt werden."_s,
        u"[CMD]"_s,
        u"INFO=c:\\Bilder\\Urlaub\\Korvinax.info"_s,
        u"DIA=6000"_s,
        u"AUDIO=..\\..\\Korvinaxen\\Audio"_s,
        u"FONT=20|Times New Roman"_s,
        u"KURZ=1"_s,
        u""_s,
        u"Aufruf der Korvinax mit Anzeige der beiden Bilder:"_s,
        u"Korvinax.exe \"c:\\Bilder\\Haus1.jpg\" \"d:\\Urlaub\\Hotel.bmp\""_s,
        u""_s,
        u"============================================================================="_s,
        u"HINWEIS:\tAlle Verzeichnisse die nicht absolut angegeben werden"_s,
        u"\t\tsind immer relativ zur Datei Korvinax.info!!!"_s,
    };
    // The separator stands between the lines only, so the text does not end with a line break.
    return zeilen.join(u"\r\n"_s);
}
