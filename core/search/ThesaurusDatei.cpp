#include "core/search/ThesaurusDatei.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/Bilddatenhelper.h"
#include "core/util/MyStringArrays.h"
#include "platform/files/AtomicFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "resources/StringIds.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace ThesaurusDatei {

namespace {

QString abschnitt()
{
    return QString::fromUtf16(kAbschnitt);
}

QString ausKeyWortIni(const QString& ini)
{
    // The value lists' file and the thesaurus share their folder; only the name differs.
    if (ini.isEmpty())
        return {};
    const QString name = QString::fromLatin1(SettingsKeys::KeyWortIni);
    return ini.left(ini.size() - name.size()) + QString::fromLatin1(SettingsKeys::ThesaurusTxt);
}

enum class Lesen { Fehlt, Gelesen, Fehler };

/// The bytes of `path`; `fehler` gets the system's text when the file exists but cannot be
/// read (no permission, a folder, a device).
Lesen lies(const QString& path, QByteArray& bytes, QString& fehler)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Lesen::Fehlt;
    if (!info.exists()) {
        fehler = qt_error_string(ENOENT); // a dangling link: writing would create its target
        return Lesen::Fehler;
    }
    if (!info.isFile()) {
        fehler = qt_error_string(info.isDir() ? EISDIR : EINVAL);
        return Lesen::Fehler;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return Lesen::Gelesen;
    }
    fehler = file.errorString();
    return Lesen::Fehler;
}

/// The section's entries of a parsed file, as ReadSection tells.
void eintraege(const IniDocument& doc, QStringList& keys, QStringList& values)
{
    QSet<QString> gesehen;
    for (const QString& zeile : doc.sectionLines(abschnitt())) {
        if (zeile.startsWith(u';'))
            continue;
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich < 0)
            continue;
        const QString key = IniDocument::trimBlanks(QStringView(zeile).left(gleich)).toString();
        const QString gefaltet = key.toCaseFolded();
        if (gesehen.contains(gefaltet))
            continue;
        gesehen.insert(gefaltet);
        keys.append(key);
        values.append(IniDocument::trimBlanks(QStringView(zeile).mid(gleich + 1)).toString());
    }
}

/// What the lookups read: the terms of one file by key, kept per thread while the file stays
/// the same, so that a caption asking for ten ids costs one look at the file's times and ten
/// hash lookups. The file is read again when its identity, size or times change; while its
/// modification time is younger than two seconds (a coarse clock may hide a rewrite) its bytes
/// are read and compared on every look.
class Nachschlagen
{
public:
    const QHash<QString, QString>& begriffe(const QString& path)
    {
        struct stat st
        {
        };
        const QByteArray native = QFile::encodeName(path);
        Stempel jetzt;
        if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            jetzt = { true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec };
        }
        if (path == m_pfad && jetzt == m_stempel && !m_knapp)
            return m_begriffe;

        QByteArray bytes;
        if (jetzt.da) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        if (path != m_pfad || bytes != m_bytes || !m_geladen) {
            m_begriffe.clear();
            QStringList keys;
            QStringList values;
            eintraege(IniDocument(bytes), keys, values);
            m_begriffe.reserve(keys.size());
            for (qsizetype i = 0; i < keys.size(); ++i)
                m_begriffe.insert(keys[i], values[i]);
            m_bytes = std::move(bytes);
        }
        m_pfad = path;
        m_stempel = jetzt;
        m_geladen = true;
        constexpr qint64 spanne = 2'000'000'000; // ns, far above any clock tick
        m_knapp = jetzt.da && QDateTime::currentMSecsSinceEpoch() * 1'000'000 - jetzt.mtime < spanne;
        return m_begriffe;
    }

private:
    struct Stempel
    {
        bool da = false;
        quint64 geraet = 0;
        quint64 inode = 0;
        qint64 groesse = 0;
        qint64 mtime = 0;
        qint64 ctime = 0;
        bool operator==(const Stempel&) const = default;
    };

    QString m_pfad;
    Stempel m_stempel;
    bool m_knapp = false;
    bool m_geladen = false;
    QByteArray m_bytes;
    QHash<QString, QString> m_begriffe;
};

int vergebenBis(const IniDocument& doc)
{
    int hoechste = 0;
    const std::optional<QString> marke
        = doc.value(QString::fromUtf16(kMarkeAbschnitt), QString::fromUtf16(kMarkeSchluessel));
    if (marke)
        hoechste = IdAusSchluessel(*marke);
    QStringList keys;
    QStringList values;
    eintraege(doc, keys, values);
    for (const QString& key : std::as_const(keys))
        hoechste = std::max(hoechste, IdAusSchluessel(key));
    // A line that cannot be decoded may still hold a term's id ahead of its damage: that id
    // is never issued again.
    for (const IniDocument::DamagedLine& zeile : doc.damagedLines()) {
        const qsizetype gleich = zeile.start.indexOf(u'=');
        if (gleich > 0)
            hoechste = std::max(hoechste, IdAusSchluessel(zeile.start.left(gleich)));
    }
    return hoechste;
}

/// Tells the user once which lines of the file cannot be decoded; they are left out of what was
/// read, and the file stays as it is until the terms are saved.
void meldeBeschaedigt(const QString& path, const IniDocument& doc)
{
    const QList<IniDocument::DamagedLine> zeilen = doc.damagedLines();
    if (zeilen.isEmpty())
        return;
    if (zeilen.size() == 1) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_THESAURUS_ZEILE_BESCHAEDIGT,
            { path, zeilen[0].number });
        return;
    }
    QStringList nummern;
    for (const IniDocument::DamagedLine& zeile : zeilen)
        nummern.append(QString::number(zeile.number));
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_THESAURUS_ZEILEN_BESCHAEDIGT,
        { path, nummern.join(u", "_s) });
}

/// The line end a file's first line has (CR LF for a file without one), as new lines get it.
QByteArray zeilenende(const QByteArray& bytes)
{
    const qsizetype lf = bytes.indexOf('\n');
    if (lf > 0 && bytes.at(lf - 1) != '\r')
        return "\n";
    return "\r\n";
}

QString ohneUmbruch(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

/// The file's new bytes: `alt` without any "Thesaurus" section, with the mark when it is
/// needed, and the section of the terms at the end (where the Windows profile functions put a
/// section written anew).
QByteArray neueBytes(const QByteArray& alt, const QList<int>& ids, const QStringList& values, int marke)
{
    IniDocument doc(alt);
    // Only the first section of a name counts: a second "Thesaurus" further down would take
    // over as soon as the first is gone.
    while (doc.hasSection(abschnitt()))
        doc.removeSection(abschnitt());
    const int hoechste = ids.isEmpty() ? 0 : *std::max_element(ids.cbegin(), ids.cend());
    const QString markeAbschnitt = QString::fromUtf16(kMarkeAbschnitt);
    if (marke > hoechste || doc.hasSection(markeAbschnitt))
        doc.setValue(
            markeAbschnitt, QString::fromUtf16(kMarkeSchluessel), QString::number(std::max(marke, hoechste)));

    QByteArray bytes = doc.toBytes();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // A UTF-16 file, as Windows' wide profile functions write it: rare, so the document
        // writes its lines.
        for (qsizetype i = 0; i < ids.size(); ++i)
            doc.setValue(abschnitt(), QString::number(ids[i]), ohneUmbruch(values[i]));
        return doc.toBytes();
    }
    // Appended as bytes: entry by entry through the document would look for each key in the
    // whole section, which a thesaurus of tens of thousands of terms makes slow. The lines are
    // those the document writes: the key, "=", the value as a stored text of its own.
    const bool utf8 = bytes.startsWith(StoredText::kUtf8Mark);
    const QByteArray ende = zeilenende(alt);
    const qsizetype kopf = utf8 ? qsizetype(sizeof(StoredText::kUtf8Mark) - 1) : 0;
    if (bytes.size() > kopf && !bytes.endsWith('\n'))
        bytes += ende;
    bytes += '[' + QString::fromUtf16(kAbschnitt).toLatin1() + ']' + ende;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString value = ohneUmbruch(values[i]);
        bytes += QByteArray::number(ids[i]) + '=';
        bytes += utf8 ? value.toUtf8() : StoredText::encode(value);
        bytes += ende;
    }
    return bytes;
}

} // namespace

QString GetThesaurusFileName(const PrivateProfile& programIni)
{
    return ausKeyWortIni(CBilddatenhelper::GetKeyWortIniPath(programIni));
}

QString GetThesaurusFileName()
{
    return ausKeyWortIni(CBilddatenhelper::GetKeyWortIniPath());
}

void GetThesaurusText(const quint16* ids, int count, QString& out, bool withBlanks)
{
    out.clear();
    const QString path = GetThesaurusFileName();
    if (path.isEmpty() || !ids || count <= 0)
        return;
    thread_local Nachschlagen nachschlagen;
    const QHash<QString, QString>& begriffe = nachschlagen.begriffe(path);
    CMySortArray texte;
    texte.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString text = begriffe.value(QString::number(ids[i]));
        if (!text.isEmpty())
            texte.append(text);
        else if (ids[i] == LEER_ID)
            texte.append(QString::fromLatin1(SettingsKeys::LeerSuchbegriff));
    }
    texte.Sort(0);
    qsizetype laenge = 0;
    for (const QString& text : std::as_const(texte))
        laenge += text.size() + 2;
    out.reserve(laenge);
    for (const QString& text : std::as_const(texte)) {
        out += text;
        out += u"\r\n";
    }
    if (withBlanks)
        out.replace(u"|"_s, u" | "_s);
}

QString GetThesaurusText(const QList<quint16>& ids)
{
    QString out;
    GetThesaurusText(ids.constData(), int(ids.size()), out, true);
    return out;
}

int IdAusSchluessel(const QString& key)
{
    const QStringView text = IniDocument::trimBlanks(key);
    if (text.isEmpty() || text.size() > 5)
        return 0;
    int id = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        id = id * 10 + (c.unicode() - u'0');
    }
    return id >= 1 && id <= MAX_ID ? id : 0;
}

bool ReadSection(const QString& path, QStringList& keys, QStringList& values)
{
    QByteArray bytes;
    QString fehler;
    switch (lies(path, bytes, fehler)) {
    case Lesen::Fehlt:
        return true;
    case Lesen::Gelesen: {
        const IniDocument doc(bytes);
        eintraege(doc, keys, values);
        meldeBeschaedigt(path, doc);
        return true;
    }
    case Lesen::Fehler:
        break;
    }
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_LESEFEHLER_DATEI, { path, fehler });
    return false;
}

int VergebenBis(const QString& path)
{
    QByteArray bytes;
    QString fehler;
    if (lies(path, bytes, fehler) != Lesen::Gelesen)
        return 0;
    return vergebenBis(IniDocument(bytes));
}

bool IdsVergeben(QList<int>& ids, int& vergebenBis)
{
    int hoechste = std::max(vergebenBis, 0);
    for (const int id : std::as_const(ids)) {
        if (id >= 1 && id <= MAX_ID)
            hoechste = std::max(hoechste, id);
    }
    QList<int> neu = ids;
    QSet<int> vergeben;
    for (int& id : neu) {
        if (id >= 1 && id <= MAX_ID && !vergeben.contains(id)) {
            vergeben.insert(id);
            continue;
        }
        if (hoechste >= MAX_ID)
            return false;
        id = ++hoechste;
        vergeben.insert(id);
    }
    ids = std::move(neu);
    vergebenBis = hoechste;
    return true;
}

bool SpeichereBegriffe(const QString& path, QList<int>& ids, const QStringList& values)
{
    if (path.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_THESAURUS_KEIN_ORDNER);
        return false;
    }
    if (ids.size() != values.size())
        return false;

    QByteArray alt;
    QString fehler;
    const Lesen gelesen = lies(path, alt, fehler);
    if (gelesen == Lesen::Fehler) {
        // Never replace what cannot be read: the user's terms would be gone.
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_LESEFEHLER_DATEI, { path, fehler });
        return false;
    }
    if (gelesen == Lesen::Gelesen && !(QFileInfo(path).permissions() & QFileDevice::WriteOwner)) {
        ProgMessageBox(
            CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_NICHT_OEFFNEN, { path, qt_error_string(EACCES) });
        return false;
    }

    QList<int> neu = ids;
    // The file as it is now: another user of the shared folder may have added terms since
    // the caller loaded its tree.
    int marke = gelesen == Lesen::Gelesen ? vergebenBis(IniDocument(alt)) : 0;
    if (!IdsVergeben(neu, marke)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_THESAURUS_VOLL, { MAX_ID });
        return false;
    }

    const QFileDevice::FileError error
        = AtomicFile::replace(path, neueBytes(alt, neu, values, marke), &fehler);
    if (error != QFileDevice::NoError) {
        if (error == QFileDevice::OpenError || error == QFileDevice::PermissionsError)
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_NICHT_OEFFNEN, { path, fehler });
        else
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_SCHREIBFEHLER, { path, fehler });
        return false;
    }
    ids = std::move(neu);
    return true;
}

} // namespace ThesaurusDatei
