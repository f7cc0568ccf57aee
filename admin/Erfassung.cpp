/*
 * Routes what arrives by drop or clipboard to the import classes, and puts marked pictures on the
 * clipboard as a block. Dropped and pasted file names meet in DropDateien; a packed block is
 * unpacked and then joins ready records in the mode switch of ImportBilderBlock; a pasted image
 * goes to CBitmapSpeichern instead. Only the runs of CBildImport made here update m_letzter. Each
 * dialog runs through its callback in m_dienste if one is set, else through DoModal; the callback
 * path calls OnInitDialog itself, because it bypasses DoModal.
 */
#include "admin/Erfassung.h"

#include "admin/AdminIds.h"
#include "admin/DlgBildkonvertierung.h"
#include "admin/DlgImportOderAnzeige.h"
#include "admin/DlgUpdateFromClipboard.h"
#include "admin/ImportBefehl.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/dragdrop/MyDataSource.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

namespace {
// 65,535, the largest value an unsigned 16-bit count can hold: MacheBlock accepts exactly that
// many pictures and refuses 65,536.
constexpr qsizetype kBlockMax = 0xFFFF;
// Pasted pictures are decoded with this allocation limit (MB), well above a camera's frame.
constexpr int kEinfuegenLimitMB = 1024;

// Keeps the order of the URLs and drops those that are not local files, such as web addresses.
// Null data or data without URLs gives an empty list, so callers need no test of their own for
// that.
QStringList lokaleDateien(const QMimeData* pDaten)
{
    QStringList dateien;
    if (!pDaten || !pDaten->hasUrls())
        return dateien;
    for (const QUrl& url : pDaten->urls())
        if (url.isLocalFile())
            dateien.append(url.toLocalFile());
    return dateien;
}
} // namespace

// Both references are kept for the object's lifetime, so the database access object and the list
// have to outlive it.
CErfassung::CErfassung(CKuvo& kuvo, CBildArray& liste, ErfassungDienste dienste)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_dienste(std::move(dienste))
{
}

CErfassung::~CErfassung() = default;

// Judges by the last extension alone and does not open the file: "scan.old.JPG" is compared as
// "JPG", without regard to case. The disk is consulted only when no type matched and the caller
// asked about folders.
bool CErfassung::IsBilddatei(const QString& pfad, int* pOrdner)
{
    const QString ext = QFileInfo(pfad).suffix();
    if (!ext.isEmpty()) {
        for (const char* typ : SettingsKeys::BildTypen) {
            if (ext.compare(QLatin1String(typ), Qt::CaseInsensitive) == 0) {
                // The output is written on both outcomes, so a value left over from an earlier
                // call cannot be mistaken for a folder.
                if (pOrdner)
                    *pOrdner = 0;
                return true;
            }
        }
    }
    if (pOrdner)
        *pOrdner = QFileInfo(pfad).isDir() ? 1 : 0;
    return false;
}

void CErfassung::HandleDropFiles(const QStringList& dateien)
{
    DropDateien(dateien);
}

void CErfassung::ImportBilderBlock(const QStringList& pfade, const CBildDatenArray& eintraege)
{
    ImportBilderBlock(pfade, eintraege, IMPORT);
}

bool CErfassung::DropDateien(const QStringList& namen)
{
    QStringList dateien;
    QStringList ordner;
    for (const QString& name : namen) {
        int nOrdner = 0;
        if (IsBilddatei(name, &nOrdner))
            dateien.append(name);
        else if (nOrdner)
            ordner.append(name);
    }
    // Without a single picture file or folder no dialog appears.
    if (dateien.isEmpty() && ordner.isEmpty())
        return false;
    // False without an open database as well as with a read-only one; it is given to the dialog
    // and tested again after it.
    const bool bSchreibbar = m_kuvo.IsOpen() && !m_kuvo.IsReadOnly();
    CDlgImportOderAnzeige dialog(
        int(dateien.size()), int(ordner.size()), m_kuvo.GetName(), bSchreibbar, m_dienste.eltern);
    bool bOk = false;
    if (m_dienste.importOderAnzeige) {
        dialog.OnInitDialog();
        bOk = m_dienste.importOderAnzeige(dialog);
    } else {
        bOk = dialog.DoModal() == QDialog::Accepted;
    }
    if (!bOk)
        return false;
    // Folders are never put into `dateien` themselves; this search is the only step through which
    // their contents can take part.
    if (dialog.m_bRekursiv && !ordner.isEmpty())
        CUtilPfad::SearchBilddateien(ordner, dateien, true);
    // Without a writable database the files are shown even if the dialog came back with the choice
    // to import.
    if (dialog.m_nAuswahl == 1 || !bSchreibbar) {
        ZeigeBilddateien(dateien);
    } else {
        CBildImport import(m_kuvo, m_liste, m_dienste.umgebung);
        m_letzter = import.ImportBilder(dateien);
    }
    return true;
}

void CErfassung::ZeigeBilddateien(const QStringList& dateien)
{
    CImportBefehl::ZeigeBilddateien(m_liste, dateien, QString(), QString(), m_dienste.umgebung.hinweis,
        m_dienste.umgebung.eingabeFenster);
}

bool CErfassung::ImportBilderBlock(const QByteArray& block, int modus)
{
    QStringList pfade;
    CBildDatenArray eintraege;
    // Both lists are passed on only after Ok, so no mode gets to see a partly read block.
    const ExportBildFehler fehler = CUtilExport::UnpackExportBilderBlock(block, pfade, eintraege);
    if (fehler != ExportBildFehler::Ok) {
        Rueckmeldung().ShowFehler(StringTable::load(CUtilExport::GetExportBildFehlerStringId(fehler)));
        return false;
    }
    return ImportBilderBlock(pfade, eintraege, modus);
}

// The result tells whether `modus` is known, not whether anything was stored: a cancelled dialog
// and an empty block in UEBERSCHREIBEN also give true, an unknown number gives false.
bool CErfassung::ImportBilderBlock(const QStringList& pfade, const CBildDatenArray& eintraege, int modus)
{
    switch (modus) {
    case IMPORT: {
        CBildImport import(m_kuvo, m_liste, m_dienste.umgebung);
        m_letzter = import.ImportBilder(pfade, nullptr, &eintraege);
        return true;
    }
    case KONVERTIERUNG: {
        CDlgBildkonvertierung dialog(m_dienste.eltern);
        bool bOk = false;
        if (m_dienste.konvertierung) {
            dialog.OnInitDialog();
            bOk = m_dienste.konvertierung(dialog);
        } else {
            bOk = dialog.DoModal() == QDialog::Accepted;
        }
        if (!bOk)
            return true;
        CBildImport import(m_kuvo, m_liste, m_dienste.umgebung);
        // A null pointer stands for no conversion. Otherwise the import works on the settings
        // inside the dialog object, which therefore has to stay alive until ImportBilder returns.
        m_letzter = import.ImportBilder(
            pfade, nullptr, &eintraege, dialog.m_bOhneKonvertierung ? nullptr : &dialog.m_Konvert);
        return true;
    }
    case UEBERSCHREIBEN: {
        // Only the first record is used for overwriting. This test has to precede the dialog,
        // whose constructor receives the dereferenced record.
        if (eintraege.IsEmpty() || !eintraege.GetAt(0))
            return true;
        // Goes out before the dialog can change anything; TEXTE_NEU follows only if a picture was
        // really written, since the dialog calls `geaendert` after UpdateBild.
        if (m_dienste.umgebung.hinweis)
            m_dienste.umgebung.hinweis(ViewHint::TEXTE_SPEICHERN);
        auto geaendert = [this] {
            if (m_dienste.umgebung.hinweis)
                m_dienste.umgebung.hinweis(ViewHint::TEXTE_NEU);
        };
        CDlgUpdateFromClipboard dialog(*eintraege.GetAt(0), int(eintraege.GetSize()), m_kuvo,
            m_dienste.zielBild, geaendert, m_dienste.eltern);
        // The answer is not needed here, because the dialog's accept has already done the writing.
        if (m_dienste.ueberschreiben) {
            dialog.OnInitDialog();
            m_dienste.ueberschreiben(dialog);
        } else {
            dialog.DoModal();
        }
        return true;
    }
    default:
        return false;
    }
}

QClipboard* CErfassung::Zwischenablage() const
{
    return m_dienste.zwischenablage ? m_dienste.zwischenablage : QGuiApplication::clipboard();
}

// When it refuses, `block` is left untouched. An empty list is within the limit and is packed like
// any other.
bool CErfassung::MacheBlock(const QList<const CBild*>& bilder, QByteArray& block)
{
    // The block counts its records in 16 bits: more would wrap (70,000 would read as 4,464).
    if (bilder.size() > kBlockMax) {
        Rueckmeldung().ShowFehler(
            StringTable::format(Res::IDS_ZWISCHENABLAGE_ZU_VIELE, { int(bilder.size()), int(kBlockMax) }));
        return false;
    }
    CUtilExport::MakeExportBilderBlock(bilder, block);
    return true;
}

void CErfassung::ExportZwischenablage()
{
    // Sent before the pictures are collected and packed, so changes made to them during this call
    // still get into the block.
    if (m_dienste.umgebung.hinweis)
        m_dienste.umgebung.hinweis(ViewHint::TEXTE_SPEICHERN);
    const QList<const CBild*> bilder
        = m_dienste.markierteBilder ? m_dienste.markierteBilder() : QList<const CBild*> {};
    QByteArray block;
    if (!MacheBlock(bilder, block))
        return;
    QClipboard* pAblage = Zwischenablage();
    if (!pAblage) {
        Rueckmeldung().ShowFehler(StringTable::load(Res::IDS_ZWISCHENABLAGE));
        return;
    }
    // Created only after the early returns, since nothing owns it until setMimeData; from then on
    // it belongs to the clipboard.
    auto* pDaten = new QMimeData;
    pDaten->setData(QLatin1String(CMyDataSource::MIME_EXPORTBILDER), block);
    pAblage->setMimeData(pDaten);
}

void CErfassung::ImportZwischenablage(int modus)
{
    QClipboard* pAblage = Zwischenablage();
    const QMimeData* pDaten = pAblage ? pAblage->mimeData() : nullptr;
    const QString mime = QLatin1String(CMyDataSource::MIME_EXPORTBILDER);
    // Content without the program's own format is passed over without a message.
    if (!pDaten || !pDaten->hasFormat(mime))
        return;
    // Passing the raw bytes selects the overload that unpacks and checks them; it reports a
    // damaged block itself, so its result is not used.
    ImportBilderBlock(pDaten->data(mime), modus);
}

void CErfassung::ZwischenablageLeeren()
{
    if (QClipboard* pAblage = Zwischenablage())
        pAblage->clear();
}

bool CErfassung::HatBlock() const
{
    QClipboard* pAblage = Zwischenablage();
    const QMimeData* pDaten = pAblage ? pAblage->mimeData() : nullptr;
    return pDaten && pDaten->hasFormat(QLatin1String(CMyDataSource::MIME_EXPORTBILDER));
}

bool CErfassung::HatEtwas() const
{
    QClipboard* pAblage = Zwischenablage();
    const QMimeData* pDaten = pAblage ? pAblage->mimeData() : nullptr;
    return pDaten && !pDaten->formats().isEmpty();
}

// Decides by formats and file names without decoding. An offered image can therefore still prove
// unreadable in Einfuegen, which then saves nothing.
bool CErfassung::KannEinfuegen() const
{
    // Without a database the pasted picture goes to a file and is shown unsaved.
    if (m_kuvo.IsOpen() && m_kuvo.IsReadOnly())
        return false;
    QClipboard* pAblage = Zwischenablage();
    const QMimeData* pDaten = pAblage ? pAblage->mimeData() : nullptr;
    if (!pDaten)
        return false;
    if (pDaten->hasImage())
        return true;
    for (const QString& datei : lokaleDateien(pDaten))
        if (IsBilddatei(datei))
            return true;
    return false;
}

void CErfassung::Einfuegen()
{
    // Tested again because the command can be called without asking KannEinfuegen first.
    if (m_kuvo.IsOpen() && m_kuvo.IsReadOnly())
        return;
    QClipboard* pAblage = Zwischenablage();
    const QMimeData* pDaten = pAblage ? pAblage->mimeData() : nullptr;
    if (!pDaten)
        return;
    // An image takes precedence over file names: if the clipboard offers both, the names are not
    // looked at, even when the image cannot be decoded.
    if (pDaten->hasImage()) {
        // Decoded under an allocation limit: a hostile clipboard must not take all memory.
        const int nVorher = QImageReader::allocationLimit();
        // The limit is static in QImageReader and so applies to the whole process. The old value
        // is put back right after the conversion, before other code decodes its pictures under
        // this one.
        QImageReader::setAllocationLimit(kEinfuegenLimitMB);
        const QImage bild = qvariant_cast<QImage>(pDaten->imageData());
        QImageReader::setAllocationLimit(nVorher);
        if (!bild.isNull()) {
            CBitmapSpeichern speichern(m_kuvo, m_liste, m_dienste.bitmap);
            speichern.FromHBITMAP(bild, StringTable::load(Res::IDS_BILD_AUS_ZWISCHENABLAGE), -2);
        }
        return;
    }
    // Copied so that a clipboard changing under the dialog cannot pull the names away.
    const QStringList dateien = lokaleDateien(pDaten);
    // From here a pasted file list is treated exactly like a drop, including the dialog that asks
    // whether to import or show.
    if (!dateien.isEmpty())
        DropDateien(dateien);
}
