#include "core/image/BildEigenschaftDatei.h"

#include "platform/files/AtomicFile.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/services/UiServices.h"
#include "platform/exif/PropertyItems.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[10] = { 'K', 'Z', '_', 'P', 'R', 'O', 'P', '0', '1', '\0' };
constexpr qint64 kHeaderSize = 18;
constexpr qint64 kItemHeadSize = 16;

const CBildEigenschaftDatei::DateiDialog& dateiDialog()
{
    return UiServices::current().propertyFileDialog;
}

QString letzteDatei()
{
    return CIniFile::GetProgramString(SettingsKeys::Property::File);
}

void merkeDatei(const QString& path)
{
    CIniFile::WriteProgramString(SettingsKeys::Property::File, path);
}

void zeigeDateifehler(const QString& path, const QString& fehler)
{
    // Up to 1,024 characters of the file system's text, as the program always showed.
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_SCHREIBFEHLER, { path, fehler.left(1024) });
}

QString tagNamen(const QList<quint32>& ids)
{
    if (ids.isEmpty())
        return StringTable::load(Res::IDS_EIGENSCHAFTEN_KEINE);
    QStringList namen;
    for (quint32 id : ids)
        namen.append(PropertyItems::tagName(id));
    return namen.join(QStringLiteral(", "));
}

// One message naming the items left out of the file and those cut to the form of their tag.
void meldeAngepasst(const QString& path, const QList<quint32>& ausgelassen, const QList<quint32>& gekuerzt)
{
    if (!gekuerzt.isEmpty())
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_EIGENSCHAFTEN_GEKUERZT,
            { path, tagNamen(ausgelassen), tagNamen(gekuerzt) });
    else if (!ausgelassen.isEmpty())
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_EIGENSCHAFTEN_FEHLEN,
            { path, tagNamen(ausgelassen) });
}

void putU32(QByteArray& out, quint32 value)
{
    char buf[4];
    qToLittleEndian(value, buf);
    out.append(buf, 4);
}

void putU16(QByteArray& out, quint16 value)
{
    char buf[2];
    qToLittleEndian(value, buf);
    out.append(buf, 2);
}

quint32 getU32(const QByteArray& bytes, qint64 pos)
{
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}

quint16 getU16(const QByteArray& bytes, qint64 pos)
{
    return qFromLittleEndian<quint16>(bytes.constData() + pos);
}

// Appends up to `length` bytes of `file` to `bytes`, in pieces: a pipe that announces more than
// it holds costs only what arrives. False on a read error.
bool appendUpTo(QFile& file, qint64 length, QByteArray& bytes)
{
    constexpr qint64 kPiece = 1 << 20;
    while (length > 0) {
        const qsizetype before = bytes.size();
        const qint64 want = std::min(length, kPiece);
        bytes.resize(before + qsizetype(want));
        const qint64 got = file.read(bytes.data() + before, want);
        if (got < 0) {
            bytes.resize(before);
            return false;
        }
        bytes.resize(before + qsizetype(got));
        if (got == 0)
            break;
        length -= got;
    }
    return true;
}

} // namespace

QString CBildEigenschaftDatei::Filter()
{
    return QStringLiteral("Bildeigenschaftendatei (*.krd)|*.krd||");
}

QByteArray CBildEigenschaftDatei::Pack(const PropertyItemList& items)
{
    QByteArray heads;
    QByteArray values;
    for (const PropertyItem& item : items) {
        putU32(heads, item.id);
        putU32(heads, quint32(item.value.size()));
        putU16(heads, item.type);
        putU16(heads, 0);
        putU32(heads, quint32(values.size()));
        values.append(item.value);
    }
    QByteArray out(kMagic, sizeof kMagic);
    putU32(out, quint32(items.size()));
    putU32(out, quint32(heads.size() + values.size()));
    out.append(heads);
    out.append(values);
    return out;
}

std::optional<PropertyItemList> CBildEigenschaftDatei::Unpack(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    if (size < qint64(sizeof kMagic) || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (size < kHeaderSize)
        return std::nullopt;
    const qint64 count = getU32(bytes, 10);
    const qint64 blockSize = getU32(bytes, 14);
    // The block fills the rest of the file exactly and holds every head.
    if (blockSize != size - kHeaderSize || count * kItemHeadSize > blockSize)
        return std::nullopt;
    const qint64 valueArea = kHeaderSize + count * kItemHeadSize;
    const qint64 valueAreaSize = size - valueArea;
    PropertyItemList items;
    items.reserve(qsizetype(count));
    qint64 total = 0;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 head = kHeaderSize + i * kItemHeadSize;
        const qint64 length = getU32(bytes, head + 4);
        const qint64 offset = getU32(bytes, head + 12);
        if (offset + length > valueAreaSize)
            return std::nullopt;
        total += length;
        PropertyItem item;
        item.id = getU32(bytes, head);
        item.type = getU16(bytes, head + 8);
        item.value = bytes.mid(qsizetype(valueArea + offset), qsizetype(length));
        items.append(item);
    }
    // The writer puts the values back to back: their lengths fill the value area.
    if (total != valueAreaSize)
        return std::nullopt;
    return items;
}

int CBildEigenschaftDatei::WriteBildPropertyFile(QString& path, const GdiBitmap* bitmap)
{
    const PropertyItemList alle = CUtilSpeichern::GetAllPropertyItems(bitmap);
    if (alle.isEmpty())
        return SCHREIBEN_NICHTS;
    if (path.isEmpty()) {
        if (dateiDialog())
            path = dateiDialog()(true, letzteDatei(), Filter());
        if (path.isEmpty())
            return SCHREIBEN_ABBRUCH;
    }
    merkeDatei(path);

    // Each item in the form of its tag, as in a picture file: the file is read again by other
    // programs and by the picture writers.
    PropertyItemList items;
    QList<quint32> ausgelassen;
    QList<quint32> gekuerzt;
    for (PropertyItem item : alle) {
        switch (PropertyItems::fitToTag(item)) {
        case PropertyItems::Form::Refused:
            ausgelassen.append(item.id);
            continue;
        case PropertyItems::Form::Cut:
            gekuerzt.append(item.id);
            break;
        case PropertyItems::Form::Fits:
            break;
        }
        items.append(item);
    }

    QString fehler;
    if (AtomicFile::replace(path, Pack(items), &fehler) != QFileDevice::NoError)
        zeigeDateifehler(path, fehler);
    else
        meldeAngepasst(path, ausgelassen, gekuerzt);
    return SCHREIBEN_OK;
}

int CBildEigenschaftDatei::ReadBildPropertyFile(QString& path, GdiBitmap* bitmap)
{
    if (path.isEmpty()) {
        if (dateiDialog())
            path = dateiDialog()(false, letzteDatei(), Filter());
        if (path.isEmpty())
            return LESEN_ABBRUCH;
    }
    merkeDatei(path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        zeigeDateifehler(path, file.errorString());
        return LESEN_DATEIFEHLER;
    }
    const auto keineDatei = [] {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEINE_EIGENSCHAFTSDATEI);
        return LESEN_KEINE_DATEI;
    };
    // The header first: only the bytes it announces are ever read, so a large file, a
    // device or a pipe behind a ".krd" name costs no more than its header. The magic is
    // checked before anything else.
    QByteArray bytes = file.read(qint64(sizeof kMagic));
    if (file.error() != QFileDevice::NoError) {
        zeigeDateifehler(path, file.errorString());
        return LESEN_DATEIFEHLER;
    }
    if (bytes.size() != qsizetype(sizeof kMagic)
        || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return keineDatei();
    bytes += file.read(kHeaderSize - qint64(sizeof kMagic));
    if (file.error() != QFileDevice::NoError) {
        zeigeDateifehler(path, file.errorString());
        return LESEN_DATEIFEHLER;
    }
    if (bytes.size() != kHeaderSize)
        return keineDatei();
    const qint64 count = getU32(bytes, 10);
    const qint64 blockSize = getU32(bytes, 14);
    // The block the header announces must be exactly the rest of the file and hold every
    // item head; anything else is refused before the block is read.
    if (!file.isSequential() && file.size() != kHeaderSize + blockSize)
        return keineDatei();
    if (count * kItemHeadSize > blockSize)
        return keineDatei();
    if (!appendUpTo(file, blockSize, bytes) || file.error() != QFileDevice::NoError) {
        zeigeDateifehler(path, file.errorString());
        return LESEN_DATEIFEHLER;
    }
    // Nothing may follow the block (a pipe's length is known only now).
    char extra = 0;
    if (bytes.size() != kHeaderSize + blockSize || file.read(&extra, 1) != 0)
        return keineDatei();
    // Every count, length and offset inside the block is checked field by field.
    const std::optional<PropertyItemList> items = Unpack(bytes);
    if (!items)
        return keineDatei();
    if (!bitmap || !CUtilSpeichern::SetPropertyItems(*bitmap, *items))
        return LESEN_SETZEN_FEHLER;
    return LESEN_OK;
}
