#include "export/Textdatei.h"

#include "core/db/KuvoIni.h"
#include "core/record/Bild.h"
#include "core/util/FormatDatum.h"
#include "export/ExportIds.h"
#include "platform/values/OleDateTime.h"
#include "platform/values/StoredText.h"
#include "resources/StringTable.h"

#include <QtCore/QHash>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// The most keys a picture section of the export has.
constexpr qsizetype kTdSchluesselProSektion = 28;

/// The number a text starts with (blanks, a sign, digits), as atol reads it; 0 for none.
qint64 TdZahl(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool bMinus = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        bMinus = text[i++] == u'-';
    qint64 n = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        n = n * 10 + (text[i].unicode() - u'0');
    }
    return bMinus ? -n : n;
}

/// A code of the additional data: 0 to 255, anything else 0.
quint8 TdCode(QStringView text)
{
    const qint64 n = TdZahl(text);
    return n >= 0 && n <= 255 ? quint8(n) : 0;
}

/// The text field `feld` of `eintrag`; null for the fields that are no texts.
QString* TdText(BILDDATEN_EINTRAG& eintrag, BildDatenFeld feld)
{
    switch (feld) {
    case BildDatenFeld::Herkunft:
        return &eintrag.Herkunft;
    case BildDatenFeld::Beschreibung:
        return &eintrag.Beschreibung;
    case BildDatenFeld::Such1:
        return &eintrag.Such1;
    case BildDatenFeld::Such2:
        return &eintrag.Such2;
    case BildDatenFeld::Bemerkung:
        return &eintrag.Bemerkung;
    case BildDatenFeld::Memo1:
        return &eintrag.Memo1;
    case BildDatenFeld::Signatur:
        return &eintrag.Signatur;
    case BildDatenFeld::Bestellnummer:
        return &eintrag.Bestellnummer;
    case BildDatenFeld::Benutzername:
        return &eintrag.Benutzername;
    case BildDatenFeld::ErfBemerkung:
        return &eintrag.ErfBemerkung;
    default:
        return nullptr;
    }
}

/// Two keys equal without regard to case. Keys as the export writes them match at once; a
/// different length never matches (case folding keeps the length of UTF-16 text).
bool TdGleich(const QString& strKey, QStringView name)
{
    return strKey.size() == name.size() && (strKey == name || strKey.compare(name, Qt::CaseInsensitive) == 0);
}

/// What a key of a picture section stands for, found without regard to case.
struct TdArt
{
    bool bTyp = false;
    bool bDatum = false; // Datum or ErfDatum
    std::optional<BildDatenFeld> feld;
};

TdArt TdArtBestimmen(const QString& strKey)
{
    TdArt art;
    art.bTyp = strKey.compare(u"Typ"_s, Qt::CaseInsensitive) == 0;
    art.bDatum = strKey.compare(u"Datum"_s, Qt::CaseInsensitive) == 0
        || strKey.compare(u"ErfDatum"_s, Qt::CaseInsensitive) == 0;
    art.feld = BildDatenFeldOfSchluessel(strKey);
    return art;
}

/// The kind of a key: every key the export writes is looked up at once (a file of 100,000
/// pictures holds 1.5 million key lines), any other spelling is compared without case.
TdArt TdArtVon(const QString& strKey)
{
    static const QHash<QString, TdArt> kArten = [] {
        QHash<QString, TdArt> arten;
        for (const BildDatenSchluessel& zeile : kBildDatenSchluessel) {
            const QString strName = QString::fromUtf16(zeile.schluessel);
            arten.insert(strName, TdArtBestimmen(strName));
        }
        for (const char16_t* pszName :
            { u"Typ", u"Breite", u"Hoehe", u"Bildanzahl", u"DatenbankPkey", u"Datenbank", u"Pkey" }) {
            const QString strName = QString::fromUtf16(pszName);
            arten.insert(strName, TdArtBestimmen(strName));
        }
        return arten;
    }();
    const auto it = kArten.constFind(strKey);
    return it != kArten.constEnd() ? *it : TdArtBestimmen(strKey);
}

/// A key as text: the keys the export writes are shared texts (a file of 100,000 pictures
/// holds 1.5 million key lines), any other is decoded.
QString TdSchluessel(QByteArrayView key)
{
    static const char* const kBekannt[] = { "Beschreibung", "Herkunft", "Suchbegriff1", "Suchbegriff2", "Typ",
        "Datum", "Breite", "Hoehe", "Bildanzahl", "Bemerkung", "Schluesselwort", "Sortierreihenfolge",
        "Kurzfassung", "DatenbankPkey", "Datenbank", "Pkey", "Signatur", "Bestellnummer", "Benutzername",
        "ErfBemerkung", "ErfDatum", "Thesaurus", "Medium", "Bildtyp", "Aufnahme", "Bewertung", "Fotograf",
        "Rechte", "Version" };
    static const std::vector<std::pair<QByteArray, QString>> kTexte = [] {
        std::vector<std::pair<QByteArray, QString>> texte;
        for (const char* pszKey : kBekannt)
            texte.emplace_back(QByteArray(pszKey), QString::fromLatin1(pszKey));
        return texte;
    }();
    for (const auto& [bytes, text] : kTexte)
        if (bytes.size() == key.size() && key == QByteArrayView(bytes))
            return text;
    return StoredText::decode(key.data(), key.size());
}

} // namespace

QString CTextdatei::Maskieren(const QString& strText)
{
    QString s = strText;
    s.remove(u'\r');
    s.replace(u'\n', u"\\n"_s);
    return s;
}

QString CTextdatei::Demaskieren(const QString& strText)
{
    QString s = strText;
    return s.replace(u"\\n"_s, u"\r\n"_s);
}

QByteArray CTextdatei::WriteKeyValue(const char* pszKey, const QString& strWert)
{
    if (strWert.isEmpty())
        return {};
    return QByteArray(pszKey) + '=' + StoredText::encode(strWert) + "\r\n";
}

QByteArray CTextdatei::Header(const COleDateTime& jetzt, const QString& strBemerkung)
{
    QByteArray text = "[Header]\r\n";
    text += WriteKeyValue("Version", u"2.1"_s);
    text += WriteKeyValue("Datum", FormatDatum(jetzt, 0));
    text += WriteKeyValue("Bemerkung", Maskieren(strBemerkung.left(255)));
    return text;
}

QByteArray CTextdatei::BildSection(
    const CBild& bild, int nNummer, const QString& strAktuellKey, const QString& strAktuellName)
{
    QByteArray text;
    text.reserve(768);
    text += "\r\n[" + QByteArray::number(nNummer).rightJustified(8, '0') + "]\r\n";
    // A walk over 100,000 pictures: values are appended in place, and texts that are plain
    // ASCII on one line (nearly all) need neither a copy nor the codec.
    const auto wert = [&text](const char* pszKey, QStringView strWert) {
        if (strWert.isEmpty())
            return;
        bool bEinfach = true;
        for (QChar c : strWert) {
            if (c.unicode() >= 0x80 || c == u'\r' || c == u'\n') {
                bEinfach = false;
                break;
            }
        }
        if (!bEinfach) {
            text += WriteKeyValue(pszKey, Maskieren(strWert.toString()));
            return;
        }
        text += pszKey;
        text += '=';
        const qsizetype nAlt = text.size();
        text.resize(nAlt + strWert.size());
        char* p = text.data() + nAlt;
        for (QChar c : strWert)
            *p++ = char(c.unicode());
        text += "\r\n";
    };
    const auto zahl = [&text](const char* pszKey, qint64 n) {
        text += pszKey;
        text += '=';
        text += QByteArray::number(n);
        text += "\r\n";
    };
    const auto slot = [&bild](int nSlot) { return bild.TextView(nSlot); };
    wert("Beschreibung", slot(CBild::TEXT_BESCHREIBUNG));
    wert("Herkunft", slot(CBild::TEXT_HERKUNFT));
    wert("Suchbegriff1", slot(CBild::TEXT_SUCH1));
    wert("Suchbegriff2", slot(CBild::TEXT_SUCH2));
    wert("Typ", bild.GetExtention());
    wert("Datum", FormatDatum(bild.m_Datum, 0));
    const QSize groesse = bild.GetBildSize();
    zahl("Breite", groesse.width());
    zahl("Hoehe", groesse.height());
    zahl("Bildanzahl", bild.m_nFrames);
    wert("Bemerkung", slot(CBild::TEXT_BEMERKUNG));
    wert("Schluesselwort", slot(CBild::TEXT_MEMO1));
    zahl("Sortierreihenfolge", bild.m_nSort);
    zahl("Kurzfassung", (bild.m_nFlags & CBild::FLAG_MARKED) ? 1 : 0);
    QString strKey = bild.GetText(CBild::TEXT_DBKEY);
    QString strName;
    // A picture read from the open database names it: its name is known without the registry.
    if (strKey.isEmpty() || strKey.compare(strAktuellKey, Qt::CaseInsensitive) == 0) {
        strKey = strAktuellKey;
        strName = strAktuellName;
    } else if (!CKuvoIni::GetDBName(strKey, strName)) {
        strName.clear();
    }
    wert("DatenbankPkey", strKey);
    wert("Datenbank", strName);
    zahl("Pkey", bild.m_nKey);
    wert("Signatur", slot(CBild::TEXT_SIGNATUR));
    wert("Bestellnummer", slot(CBild::TEXT_BESTELLNUMMER));
    wert("Benutzername", slot(CBild::TEXT_BENUTZERNAME));
    wert("ErfBemerkung", slot(CBild::TEXT_ERFBEMERKUNG));
    if (!bild.m_ErfDatum.isNull())
        wert("ErfDatum", FormatDatum(bild.m_ErfDatum, 0));
    if (!bild.m_Thesaurus.isEmpty()) {
        QByteArray thesaurus;
        for (quint16 nNummer16 : bild.m_Thesaurus) {
            if (!thesaurus.isEmpty())
                thesaurus += ',';
            thesaurus += QByteArray::number(nNummer16);
        }
        text += "Thesaurus=" + thesaurus + "\r\n";
    }
    const std::pair<const char*, quint8> codes[] = { { "Medium", bild.m_nMedium },
        { "Bildtyp", bild.m_nBildtyp }, { "Aufnahme", bild.m_nAufnahme }, { "Bewertung", bild.m_nBewertung },
        { "Fotograf", bild.m_nFotograf }, { "Rechte", bild.m_nRechte } };
    for (const auto& [pszKey, nCode] : codes)
        if (nCode != 0)
            zahl(pszKey, nCode);
    return text;
}

int CTextdatei::ParseLine(QByteArrayView zeile, QString& strKey, QString& strWert)
{
    zeile = zeile.trimmed();
    if (zeile.isEmpty() || zeile.front() == ';')
        return 1;
    if (zeile.front() == '[') {
        strKey = zeile.size() >= 2 ? StoredText::decode(zeile.data() + 1, zeile.size() - 2) : QString();
        return 2;
    }
    const qsizetype nGleich = zeile.indexOf('=');
    if (nGleich < 0)
        return -1;
    strKey = TdSchluessel(zeile.first(nGleich));
    strWert = StoredText::decode(zeile.data() + nGleich + 1, zeile.size() - nGleich - 1);
    return 0;
}

bool CTextdatei::ParseDatum(const QString& strText, COleDateTime& datum)
{
    datum = COleDateTime::Null();
    if (strText.isEmpty())
        return true;
    // "dd.mm.yyyy  hh:mm:ss": the separators at their places, digits everywhere else.
    static constexpr char16_t kForm[] = u"00.00.0000  00:00:00";
    constexpr qsizetype nLaenge = std::size(kForm) - 1;
    if (strText.size() != nLaenge)
        return false;
    for (qsizetype i = 0; i < nLaenge; ++i) {
        const QChar c = strText[i];
        if (kForm[i] == u'0' ? !(c >= u'0' && c <= u'9') : c != QChar(kForm[i]))
            return false;
    }
    const auto zahl = [&strText](qsizetype nPos, qsizetype n) { return strText.mid(nPos, n).toInt(); };
    COleDateTime gelesen;
    if (gelesen.SetDateTime(zahl(6, 4), zahl(3, 2), zahl(0, 2), zahl(12, 2), zahl(15, 2), zahl(18, 2)) != 0)
        return false;
    datum = gelesen;
    return true;
}

bool CTextdatei::TypGueltig(const QString& strTyp)
{
    if (strTyp.isEmpty() || strTyp.size() > 4)
        return false;
    for (QChar c : strTyp)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

CTextdatei::Lesen CTextdatei::LeseZeilen(const QByteArray& daten, TEXTDATEI_INFO& info)
{
    bool bHeader = false;
    TEXTDATEI_SEKTION* pSektion = nullptr;
    const char* p = daten.constData();
    const char* const pEnde = p + daten.size();
    QString strKey;
    QString strWert;
    // A file of 100,000 pictures holds millions of key lines, and most of them repeat the
    // line of the section before (type, size, database, the same key order): the keys and
    // values of the section being read are collected here, and a line equal to the previous
    // section's line at its place shares that line's texts instead of decoding them again.
    QStringList keys;
    QStringList werte;
    std::vector<QByteArrayView> zeilen;
    QStringList vorherKeys;
    QStringList vorherWerte;
    std::vector<QByteArrayView> vorherZeilen;
    keys.reserve(kTdSchluesselProSektion);
    werte.reserve(kTdSchluesselProSektion);
    zeilen.reserve(size_t(kTdSchluesselProSektion));
    // The section read to its end takes lists of its own size; a key order like the one
    // before shares that section's list.
    const auto abschliessen = [&] {
        if (!pSektion)
            return;
        pSektion->keys = keys == vorherKeys ? vorherKeys : QStringList(keys.cbegin(), keys.cend());
        pSektion->werte = QStringList(werte.cbegin(), werte.cend());
        vorherKeys = pSektion->keys;
        vorherWerte = pSektion->werte;
        std::swap(zeilen, vorherZeilen);
        zeilen.clear();
        keys.clear();
        werte.clear();
    };
    const auto aufnehmen = [&](QString key, QString wert) {
        if (TdGleich(key, u"DatenbankPkey"))
            pSektion->strDatenbankPkey = wert;
        keys.append(std::move(key));
        werte.append(std::move(wert));
    };
    while (p < pEnde) {
        const char* pLf = static_cast<const char*>(std::memchr(p, '\n', size_t(pEnde - p)));
        const char* pZeilenende = pLf ? pLf : pEnde;
        // CR LF and CR CR LF both end a line.
        for (int n = 0; n < 2 && pZeilenende > p && pZeilenende[-1] == '\r'; ++n)
            --pZeilenende;
        const QByteArrayView zeile(p, pZeilenende - p);
        p = pLf ? pLf + 1 : pEnde;
        if (pSektion && !bHeader) {
            // The same bytes as the previous section's key line at this place: the same key
            // and value.
            const size_t i = zeilen.size();
            if (i < vorherZeilen.size() && vorherZeilen[i] == zeile) {
                zeilen.push_back(zeile);
                aufnehmen(vorherKeys.at(qsizetype(i)), vorherWerte.at(qsizetype(i)));
                continue;
            }
        }
        switch (ParseLine(zeile, strKey, strWert)) {
        case 1:
            break;
        case 2:
            if (TdGleich(strKey, u"Header")) {
                bHeader = true;
                break;
            }
            bHeader = false;
            abschliessen();
            info.sektionen.append(TEXTDATEI_SEKTION());
            pSektion = &info.sektionen.back();
            pSektion->nNummer = int(TdZahl(strKey));
            break;
        case 0:
            if (bHeader) {
                if (TdGleich(strKey, u"Version") && strWert != u"2.1"_s) {
                    abschliessen();
                    return Lesen::FalscheVersion;
                }
            } else if (pSektion) {
                zeilen.push_back(zeile);
                aufnehmen(std::move(strKey), std::move(strWert));
            }
            break;
        default:
            abschliessen();
            return Lesen::Ende;
        }
    }
    abschliessen();
    return Lesen::Ende;
}

void CTextdatei::Pruefen(const TEXTDATEI_SEKTION& sektion, QString* pstrTyp, QStringList& fehler)
{
    for (qsizetype i = 0; i < sektion.keys.size(); ++i) {
        const TdArt art = TdArtVon(sektion.keys[i]);
        if (pstrTyp && art.bTyp) {
            *pstrTyp = sektion.werte[i];
        } else if (art.bDatum) {
            COleDateTime datum;
            if (!ParseDatum(sektion.werte[i], datum))
                fehler.append(StringTable::format(
                    Res::IDS_TEXTDATEI_DATUM_UNGUELTIG, { sektion.nNummer, sektion.werte[i] }));
        }
    }
}

void CTextdatei::Uebernehmen(
    const TEXTDATEI_SEKTION& sektion, BILDDATEN_EINTRAG& eintrag, QString* pstrTyp, QStringList& fehler)
{
    const auto datum = [&](const QString& strWert, COleDateTime& ziel) {
        if (!ParseDatum(strWert, ziel))
            fehler.append(
                StringTable::format(Res::IDS_TEXTDATEI_DATUM_UNGUELTIG, { sektion.nNummer, strWert }));
    };
    for (qsizetype i = 0; i < sektion.keys.size(); ++i) {
        const QString& strWert = sektion.werte[i];
        const TdArt art = TdArtVon(sektion.keys[i]);
        if (art.bTyp) {
            if (pstrTyp)
                *pstrTyp = strWert;
            continue;
        }
        const std::optional<BildDatenFeld>& feld = art.feld;
        if (!feld)
            continue; // Breite, Hoehe, Bildanzahl, DatenbankPkey, Datenbank, Pkey and unknown keys
        switch (*feld) {
        case BildDatenFeld::Datum:
            datum(strWert, eintrag.Datum);
            break;
        case BildDatenFeld::ErfDatum:
            datum(strWert, eintrag.ErfDatum);
            break;
        case BildDatenFeld::Sort:
            eintrag.Sort = qint32(TdZahl(strWert));
            break;
        case BildDatenFeld::Markiert:
            eintrag.Markiert = TdZahl(strWert) != 0 ? 1 : 0;
            break;
        case BildDatenFeld::Thesaurus: {
            const QStringList felder = strWert.split(u',');
            eintrag.AnzThesaurus = 0;
            eintrag.Thesaurus.fill(0);
            for (qsizetype k = 0; k < felder.size() && k < BILDDATEN_EINTRAG::THESAURUS_MAX; ++k) {
                const qint64 n = TdZahl(felder[k]);
                eintrag.Thesaurus[size_t(k)] = n > 0 && n <= 0xFFFF ? quint16(n) : 0;
                eintrag.AnzThesaurus = quint8(k + 1);
            }
            break;
        }
        case BildDatenFeld::Medium:
            eintrag.Medium = TdCode(strWert);
            break;
        case BildDatenFeld::Bildtyp:
            eintrag.Bildtyp = TdCode(strWert);
            break;
        case BildDatenFeld::Aufnahme:
            eintrag.Aufnahme = TdCode(strWert);
            break;
        case BildDatenFeld::Bewertung:
            eintrag.Bewertung = TdCode(strWert);
            break;
        case BildDatenFeld::Fotograf:
            eintrag.Fotograf = TdCode(strWert);
            break;
        case BildDatenFeld::Rechte:
            eintrag.Rechte = TdCode(strWert);
            break;
        default:
            // The texts: every one may carry a line break as "\n".
            if (QString* pText = TdText(eintrag, *feld))
                *pText = Demaskieren(strWert);
            break;
        }
    }
}

QString CTextdatei::BildPfad(
    const TEXTDATEI_INFO& info, int nNummer, const QString& strTyp, QStringList& fehler)
{
    if (!TypGueltig(strTyp)) {
        fehler.append(StringTable::format(Res::IDS_TEXTDATEI_TYP_UNGUELTIG, { nNummer, strTyp }));
        return {};
    }
    return info.strBildOrdner + u'/' + QString::number(nNummer).rightJustified(8, u'0') + u'.' + strTyp;
}
