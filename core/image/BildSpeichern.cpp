// CBild: saving the picture, storing an edited bitmap as a new picture, and taking the
// date and remark from the picture's metadata items. Main thread only.

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "core/record/BildAmOrt.h"
#include "core/record/BildServices.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "platform/exif/PropertyItems.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/values/StoredText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kBemerkungMax = 255;

// The text of an ASCII item: up to its first NUL, as metadata text (UTF-8 of cameras and
// current programs when the bytes are valid UTF-8, else ANSI bytes of Windows programs).
QString asciiText(const QByteArray& value)
{
    const qsizetype nul = value.indexOf('\0');
    return StoredText::decodeMetadata(nul < 0 ? value : value.left(nul));
}

/// Moves `von` to `nach` in one step, never over an existing file (also not over one that
/// appears meanwhile): 0, or the errno value (EEXIST when `nach` is taken).
int verschiebeOhneErsetzen(const QString& von, const QString& nach)
{
    const QByteArray a = QFile::encodeName(von);
    const QByteArray b = QFile::encodeName(nach);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without the flag: a hard link refuses a taken name as well.
    if (::link(a.constData(), b.constData()) != 0)
        return errno;
    ::unlink(a.constData());
    return 0;
}

} // namespace

bool CBild::SaveBitmap(const QString& path, bool freeAfterwards, int quality)
{
    if (!MakeBitmap())
        return false;
    const bool ok = CUtilSpeichern::SaveImage(path, m_pBitmap.get(), nullptr, quality);
    if (freeAfterwards)
        FreeBitmap();
    return ok;
}

bool CBild::SaveAs(const QString& path, bool withProperties, bool freeAfterwards)
{
    if (!freeAfterwards && !m_pBitmap)
        return false;
    QString target = path;
    if (target.isEmpty()) {
        // No path yet: the user chooses it, and may switch the property choice, in the
        // document's picture save dialog. Without a document or after Cancel nothing is
        // written, which is not a success.
        if (IBildDokument* dokument = BildServices::GetDokument())
            target = dokument->DlgBildSave(withProperties);
        if (target.isEmpty())
            return false;
    }
    if (!MakeBitmap()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILD_FEHLT);
        return false;
    }
    PropertyItemList remembered;
    if (!withProperties) {
        if (!freeAfterwards)
            remembered = CUtilSpeichern::GetAllPropertyItems(m_pBitmap.get());
        CUtilSpeichern::RemoveAllPropertyItems(*m_pBitmap);
    }
    const bool ok
        = SaveBitmap(target, false, CIniFile::GetProgramInt(SettingsKeys::SaveOptions::SaveQuality));
    if (!ok)
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FEHLER_BILD_SPEICHERN);
    if (!remembered.isEmpty() && m_pBitmap) {
        CUtilSpeichern::SetPropertyItems(*m_pBitmap, remembered);
        CUtilSpeichern::SetThumbnailProperties(*m_pBitmap);
    }
    if (freeAfterwards)
        FreeBitmap();
    return ok;
}

bool CBild::SaveAsDialogEnde(const QString& path, int quality)
{
    CIniFile::WriteProgramInt(SettingsKeys::SaveOptions::SaveQuality, quality);
    if (path.isEmpty())
        return true;
    if (SaveBitmap(path, true, quality))
        return true;
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FEHLER_BILD_SPEICHERN);
    return false;
}

QString CBild::SaveAsFilter()
{
    return QStringLiteral("JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg|Tagged Image File Format (*.tif, "
                          "*.tiff)|*.tif|Portable Network Graphics (*.png)|*.png||");
}

int CBild::SaveAsFilterIndex(QStringView defaultExtension)
{
    if (defaultExtension.startsWith(QLatin1Char('.')))
        defaultExtension = defaultExtension.mid(1);
    auto is = [&](const char* name) {
        return defaultExtension.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("jpg") || is("jpeg"))
        return 1;
    if (is("tif") || is("tiff"))
        return 2;
    if (is("png"))
        return 3;
    return 0;
}

bool CBild::SetDatumFromProperty(quint32 tag)
{
    if (!m_pBitmap)
        return false;
    return SetDatumFromProperty(tag, m_pBitmap->properties);
}

bool CBild::SetDatumFromProperty(quint32 tag, const QList<PropertyItem>& items)
{
    // An EXIF date: "YYYY:MM:DD HH:MM:SS" and its NUL.
    constexpr qsizetype kExifDateLength = 20;
    for (const PropertyItem& item : items) {
        if (item.id != tag || item.type != PropertyItem::TypeAscii || item.value.size() != kExifDateLength)
            continue;
        COleDateTime datum = m_Datum;
        if (!CUtilDatum::ParseExifDate(
                QString::fromLatin1(item.value.constData(), kExifDateLength - 1), datum))
            return false;
        m_Datum = datum;
        return true;
    }
    return false;
}

void CBild::SetBemerkungFromProperties()
{
    if (!m_pBitmap)
        return;
    QStringList texte;
    for (const PropertyItem& item : std::as_const(m_pBitmap->properties)) {
        // Tags 1 and 3 are the GPS latitude and longitude references ("N", "E"): noise.
        if (item.type != PropertyItem::TypeAscii || item.id == PropertyItems::Tag::GpsLatitudeRef
            || item.id == PropertyItems::Tag::GpsLongitudeRef)
            continue;
        const QString text = asciiText(item.value);
        if (!text.isEmpty() && !texte.contains(text, Qt::CaseInsensitive))
            texte.append(text);
    }
    QString bemerkung = GetText(TEXT_BEMERKUNG);
    for (const QString& text : std::as_const(texte)) {
        if (!bemerkung.isEmpty())
            bemerkung += QStringLiteral("\r\n");
        bemerkung += text;
    }
    if (bemerkung.size() > kBemerkungMax) {
        qsizetype cut = kBemerkungMax;
        if (bemerkung[cut - 1].isHighSurrogate())
            --cut;
        bemerkung.truncate(cut);
    }
    SetText(bemerkung, TEXT_BEMERKUNG);
}

void CBild::TakeFileMetadata(const GdiBitmap& metadata)
{
    // The members work on the held bitmap; lend them one with the items only.
    auto gehalten = std::exchange(m_pBitmap, std::make_unique<GdiBitmap>());
    m_pBitmap->properties = metadata.properties;
    m_pBitmap->frameCount = metadata.frameCount;
    SetDatumFromProperty(TAG_DATUM_DIGITALISIERT);
    SetBemerkungFromProperties();
    CountFrames();
    m_pBitmap = std::move(gehalten);
}

bool CBild::AddBitmapAsNewBild(const GdiBitmap& bitmap, CBild* pSource, QStringView extension, bool turned)
{
    // Every failure says so: a button that does nothing would leave the user guessing.
    auto fehlschlag = [] {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILD_EINFUEGEN);
        return false;
    };
    IBildDokument* dokument = BildServices::GetDokument();
    if (!dokument || !dokument->IsDatenbankWritable())
        return fehlschlag();
    dokument->UpdateAllViews(ViewHint::TEXTE_SPEICHERN);
    const int quality = CIniFile::GetProgramInt(SettingsKeys::Write::BitmapQuality);

    // The record works on its own copy; the pixels are shared until someone writes.
    auto neu = std::make_unique<CBild>();
    neu->m_pBitmap = std::make_unique<GdiBitmap>(bitmap);
    neu->SetBildSize(bitmap.image.width(), bitmap.image.height());

    if (pSource) {
        for (int slot : { TEXT_BEMERKUNG, TEXT_BESCHREIBUNG, TEXT_HERKUNFT, TEXT_OPTION, TEXT_SUCH1,
                 TEXT_SUCH2, TEXT_MEMO1 })
            neu->SetText(pSource->TextView(slot), slot);
        neu->m_Datum = pSource->m_Datum;
        neu->m_nSort = pSource->m_nSort;
        neu->m_nFlags = (neu->m_nFlags & ~FLAG_MARKED) | (pSource->m_nFlags & FLAG_MARKED);
        const bool hadBitmap = pSource->m_pBitmap != nullptr;
        if (pSource->MakeBitmap()) {
            CUtilSpeichern::CopyPropertyItemsToCopy(*pSource->m_pBitmap, *neu->m_pBitmap, turned);
            if (!hadBitmap)
                pSource->FreeBitmap();
        }
    }
    neu->SetExtention(extension.isEmpty() ? QStringView(u"jpg") : extension);
    const QString ext = neu->GetExtention();

    const bool kopien = dokument->KeepsCopies();
    if (!kopien) {
        // A linking database: the user puts the file where it is to stay.
        bool withProperties = true;
        const QString path = dokument->DlgBildSave(withProperties);
        if (path.isEmpty() || !neu->SaveAs(path, withProperties, false))
            return fehlschlag();
        neu->SetText(path, TEXT_DATEINAME);
    }

    neu->MakeThumbnail();
    if (!neu->HasThumbnail())
        return fehlschlag();

    const qint64 key = dokument->AddBild(*neu);
    neu->LimitThumbnails();
    if (key == 0)
        return fehlschlag();
    neu->m_nKey = key;

    if (kopien) {
        // The store must not keep a record without its picture file: when the file
        // cannot be written, the record goes again.
        // A file already under the new key's name is not ours to replace.
        const QString path = dokument->MakeBildPath(key, ext);
        if (path.isEmpty() || QFileInfo(path).exists() || QFileInfo(path).isSymLink()
            || !neu->SaveBitmap(path, false, quality)) {
            dokument->DeleteBild(key, QString());
            return fehlschlag();
        }
    }

    neu->FreeBitmap();
    dokument->AppendBild(std::move(neu));
    dokument->UpdateAllViews(ViewHint::RESET);
    dokument->UpdateAllViews(ViewHint::LISTE);
    return true;
}

namespace {

// The record of an edited picture whose file is written already. `bAmOrt`: a linking database,
// the file is at its place for good and the record names it; else a database that keeps copies,
// the file moves onto the new key's store name. See the two callers' contracts.
bool addNeueBildDatei(const CBild::NeueBildDatei& datei, CBild* pSource, QString* pstrGrund, bool bAmOrt)
{
    auto fehlschlag = [pstrGrund](const QString& grund) {
        if (pstrGrund)
            *pstrGrund = grund;
        return false;
    };
    IBildDokument* dokument = BildServices::GetDokument();
    if (!dokument || !dokument->IsDatenbankWritable() || dokument->KeepsCopies() == bAmOrt)
        return fehlschlag(StringTable::load(Res::IDS_NEU_EINTRAG));
    // Read-only by the program's rule (the owner's write bit counts also for root): the
    // database opened writable, but its folder may have been protected since.
    const QString ordner = dokument->GetDBPath(QString());
    if (!ordner.isEmpty() && CUtilPfad::IsReadOnlyMedium(ordner))
        return fehlschlag(StringTable::load(Res::IDS_NEU_ORDNER_SCHREIBGESCHUETZT));
    dokument->UpdateAllViews(ViewHint::TEXTE_SPEICHERN);

    auto neu = std::make_unique<CBild>();
    neu->SetBildSize(datei.groesse.width(), datei.groesse.height());
    if (pSource) {
        for (int slot : { CBild::TEXT_BEMERKUNG, CBild::TEXT_BESCHREIBUNG, CBild::TEXT_HERKUNFT,
                 CBild::TEXT_OPTION, CBild::TEXT_SUCH1, CBild::TEXT_SUCH2, CBild::TEXT_MEMO1 })
            neu->SetText(pSource->TextView(slot), slot);
        neu->m_Datum = pSource->m_Datum;
        neu->m_nSort = pSource->m_nSort;
        neu->m_nFlags = (neu->m_nFlags & ~CBild::FLAG_MARKED) | (pSource->m_nFlags & CBild::FLAG_MARKED);
    }
    neu->SetExtention(datei.strExtension.isEmpty() ? QStringView(u"jpg") : QStringView(datei.strExtension));
    if (bAmOrt)
        neu->SetText(datei.strDatei, CBild::TEXT_DATEINAME);
    if (!neu->AdoptThumbnail(datei.thumbnail))
        return fehlschlag(StringTable::load(Res::IDS_NEU_EINTRAG));

    {
        // What the database layer would show in a box goes into the reason.
        MessageHold halten;
        const auto mitGehaltenen = [&](QString grund) {
            for (const QString& text : halten.heldTexts())
                grund += u' ' + text;
            return grund;
        };
        const qint64 key = dokument->AddBild(*neu);
        neu->LimitThumbnails();
        if (key == 0)
            return fehlschlag(mitGehaltenen(StringTable::load(Res::IDS_NEU_EINTRAG)));
        neu->m_nKey = key;
        // The record must not stay without its file (a linking database's stays where it is).
        const QString path = bAmOrt ? QString() : dokument->MakeBildPath(key, neu->GetExtention());
        const int fehler
            = bAmOrt ? 0 : (path.isEmpty() ? ENOENT : verschiebeOhneErsetzen(datei.strDatei, path));
        if (fehler != 0) {
            dokument->DeleteBild(key, QString());
            return fehlschlag(mitGehaltenen(fehler == EEXIST
                    ? StringTable::format(Res::IDS_NEU_ZIEL_VORHANDEN, { path })
                    : StringTable::format(Res::IDS_NEU_DATEI, { qt_error_string(fehler) })));
        }
    }
    dokument->AppendBild(std::move(neu));
    dokument->UpdateAllViews(ViewHint::RESET);
    dokument->UpdateAllViews(ViewHint::LISTE);
    return true;
}

} // namespace

bool CBild::AddBitmapAsNewBild(const NeueBildDatei& datei, CBild* pSource, QString* pstrGrund)
{
    return addNeueBildDatei(datei, pSource, pstrGrund, false);
}

bool AddBildAmOrt(const CBild::NeueBildDatei& datei, CBild* pSource, QString* pstrGrund)
{
    return addNeueBildDatei(datei, pSource, pstrGrund, true);
}
