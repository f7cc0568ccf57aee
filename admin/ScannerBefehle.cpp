/*
 * Carries each scanner command from loading the library to the stored page. A command makes sure
 * that the library and a source are there, sets the target and calls Acquire; the pages then come
 * back through the overrides VorUebertragung, SeitenAufbereitung, OnImageReceived and
 * SeitenAbschliessen. m_bScanInFile decides there which way a page takes, so it is set before
 * Acquire. Prepared database pages gather in the batch of m_stapel until SeitenAbschliessen
 * commits them. In file mode m_strZielDatei names the next target, and an empty path means that
 * one must still be chosen.
 */
#include "admin/ScannerBefehle.h"

#include "admin/DlgScanner.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// One file type of the save dialog. nFlags may hold several FormatFlag bits and one of them is
// enough to offer the entry, so TIFF and multi-page TIFF share a line.
struct FormatEintrag
{
    int nFlags;
    int nFormat;
    const char16_t* filter;
};

// The order and texts of the save dialog's types.
const FormatEintrag kFormate[] = {
    { CScannerBefehle::FLAG_BMP, CScannerBefehle::FORMAT_BMP, u"Windows oder OS/2 Bitmap (*.bmp)|*.bmp|" },
    { CScannerBefehle::FLAG_TIFF | CScannerBefehle::FLAG_TIFFMULTI, CScannerBefehle::FORMAT_TIFF,
        u"Tagged Image File Format (*.tif, *.tiff)|*.tif|" },
    { CScannerBefehle::FLAG_PNG, CScannerBefehle::FORMAT_PNG, u"Portable Network Graphics (*.png)|*.png|" },
    { CScannerBefehle::FLAG_JFIF, CScannerBefehle::FORMAT_JFIF,
        u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg|" },
};

} // namespace

CScannerBefehle::CScannerBefehle(CKuvo& kuvo, CBildArray& liste, BitmapUmgebung bitmap, QWidget* pEltern)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_bitmap(std::move(bitmap))
    , m_stapel(kuvo, liste, m_bitmap)
    , m_pEltern(pEltern)
{
}

CScannerBefehle::~CScannerBefehle()
{
    UnloadSourceManager();
    // Pages still waiting in the batch are committed now, because the timer that would do it later
    // dies with this object.
    SeitenAbschliessen(true);
}

bool CScannerBefehle::InitTwain()
{
    // The flag alone is not enough: if the manager has been unloaded since, it is loaded again.
    if (m_bManagerGeladen && IsSourceManagerLoaded())
        return true;
    if (!LoadSourceManager()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 9963);
        return false;
    }
    // The kept source stands in for the manager's default source.
    if (!IsSourceSelected())
        SetSourceName(CIniFile::GetProgramString(SettingsKeys::Scanner::Quelle));
    m_bManagerGeladen = true;
    return true;
}

void CScannerBefehle::OnScannerQuelle()
{
    if (!InitTwain())
        return;
    // With the old source closed, an open source after this method means that the new choice was
    // opened; both scan commands rely on that.
    if (IsSourceOpen())
        CloseSource();
    // Looked for again each time: a scanner may have been plugged in since.
    if (QuellenSuchen().isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, 9966);
        return;
    }
    // Cancel opens nothing and keeps the source chosen before.
    if (!SelectSource(m_pEltern))
        return;
    // Kept before the opening, so the choice survives even when the device cannot be opened now.
    CIniFile::WriteProgramString(SettingsKeys::Scanner::Quelle, SourceName());
    if (!OpenSource())
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 9968, { SourceName() });
}

void CScannerBefehle::OnScannenDatenbank()
{
    if (!InitTwain())
        return;
    CancelAllTransfers();
    m_bScanInFile = false;
    if (!IsSourceSelected()) {
        // No source chosen yet: the choice first, as the manager's default would be.
        OnScannerQuelle();
        // OnScannerQuelle returns no result. A closed source stands for no device found, a
        // cancelled choice or a failed opening alike.
        if (!IsSourceOpen())
            return;
    }
    Acquire(-1, m_pEltern);
}

void CScannerBefehle::OnScannenDatei()
{
    if (!InitTwain())
        return;
    CancelAllTransfers();
    if (!IsSourceSelected()) {
        OnScannerQuelle();
        if (!IsSourceOpen())
            return;
    }
    // A source known only by its kept name counts as selected without being open, and
    // SupportsXferMech answers false for a closed one.
    if (!IsSourceOpen() && !OpenSource())
        return;
    if (!SupportsXferMech(1)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 391);
        return;
    }
    if (!SetupFileScan())
        return;
    // Set only once a file is chosen: a cancelled dialog returns above and leaves the mode as it
    // was.
    m_bScanInFile = true;
    Acquire(1, m_pEltern);
}

bool CScannerBefehle::SupportsXferMech(int) const
{
    return IsSourceOpen();
}

bool CScannerBefehle::SetupFileScan()
{
    // FLAG_TIFFMULTI is left out (the sum is 1 + 4 + 8 + 16 = 29), so a ".tif" target becomes
    // FORMAT_TIFF, not FORMAT_TIFFMULTI.
    m_nFormate = FLAG_BMP | FLAG_TIFF | FLAG_PNG | FLAG_JFIF;
    return ChooseScanFile();
}

QString CScannerBefehle::Filter(int nFlags)
{
    QString strFilter;
    for (const FormatEintrag& e : kFormate)
        if (nFlags & e.nFlags)
            strFilter += QString::fromUtf16(e.filter);
    // Each entry brings its own closing "|"; the extra one makes the "||" that ends a Windows
    // filter list.
    return strFilter.isEmpty() ? strFilter : strFilter + u'|';
}

// Counts only the offered entries, in the table's order as Filter does, so the index fits the
// dialog's list. Flags 9 (BMP and PNG) with index 2: BMP is 1, TIFF is skipped, PNG is 2, and the
// result is 7.
int CScannerBefehle::FormatVonFilter(int nFlags, int nIndex)
{
    int n = 0;
    for (const FormatEintrag& e : kFormate) {
        if (!(nFlags & e.nFlags))
            continue;
        if (++n == nIndex)
            return e.nFormat == FORMAT_TIFF && !(nFlags & FLAG_TIFF) ? int(FORMAT_TIFFMULTI) : e.nFormat;
    }
    return -1;
}

// Here nFlags only picks between the two TIFF kinds; whether the format is offered at all is not
// checked. The part after the last dot counts: "seite.v2.PNG" is PNG, and a name without a dot
// gives -1.
int CScannerBefehle::FormatVonEndung(const QString& strPfad, int nFlags)
{
    const QString strEndung = QFileInfo(strPfad).suffix().toLower();
    if (strEndung == u"bmp"_s)
        return FORMAT_BMP;
    if (strEndung == u"tif"_s || strEndung == u"tiff"_s)
        return nFlags & FLAG_TIFF ? FORMAT_TIFF : FORMAT_TIFFMULTI;
    if (strEndung == u"png"_s)
        return FORMAT_PNG;
    if (strEndung == u"jpg"_s || strEndung == u"jpeg"_s)
        return FORMAT_JFIF;
    return -1;
}

QString CScannerBefehle::Endung(int nFormat)
{
    switch (nFormat) {
    case FORMAT_BMP:
        return u".bmp"_s;
    case FORMAT_TIFF:
    case FORMAT_TIFFMULTI:
        return u".tif"_s;
    case FORMAT_PNG:
        return u".png"_s;
    case FORMAT_JFIF:
        return u".jpg"_s;
    default:
        return QString();
    }
}

bool CScannerBefehle::ChooseScanFile()
{
    const QString strFilter = Filter(m_nFormate);
    if (strFilter.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 392);
        return false;
    }
    QString strPfad = m_strZielDatei;
    if (!FileDialogs::DlgFileSave(strPfad, strFilter, -1, m_pEltern) || strPfad.isEmpty()) {
        // The empty path makes VorUebertragung ask again before the next page.
        m_strZielDatei.clear();
        return false;
    }
    int nFormat = FormatVonEndung(strPfad, m_nFormate);
    if (nFormat < 0) {
        // Another extension: the chosen type's own is appended.
        nFormat
            = FormatVonFilter(m_nFormate, FileDialogs::RememberedFilterIndex(FileDialogs::DateiSpeichern));
        // The first offered type stands in when the remembered index fits none. It exists because
        // the filter is not empty, so Endung gets a known format: "brief.v2" with PNG chosen
        // becomes "brief.v2.png".
        if (nFormat < 0)
            nFormat = FormatVonFilter(m_nFormate, 1);
        strPfad += Endung(nFormat);
    }
    m_strZielDatei = strPfad;
    m_nZielFormat = nFormat;
    return true;
}

bool CScannerBefehle::VorUebertragung()
{
    return !m_bScanInFile || !m_strZielDatei.isEmpty() || ChooseScanFile();
}

CTwain::Aufbereitung CScannerBefehle::SeitenAufbereitung()
{
    // Only a database that keeps copies takes the store file as made; a linking one (and no
    // database) asks the user for a file first.
    if (m_bScanInFile || !m_kuvo.IsOpen() || !m_kuvo.IsDuplikate())
        return {};
    VorbereitungsWerte werte = VorbereitungsWerte::Lesen(-2);
    if (!m_kuvo.IsReadOnly())
        werte.strVerzeichnis = m_kuvo.GetVerzeichnis();
    // The values are captured by copy, so the function run on the worker touches neither the
    // database object nor a member of this class.
    return [werte](Seite& seite) { seite.vorbereitet = CBitmapSpeichern::Vorbereiten(seite.bild, werte); };
}

void CScannerBefehle::OnImageReceived(const QImage& bild)
{
    if (!m_bScanInFile) {
        const QString strHerkunft = StringTable::load(Res::IDS_BILD_VOM_SCANNER);
        const Seite* pSeite = EmpfangeneSeite();
        // The cache key ties the prepared data to this very image, as it changes with the pixels;
        // data made from another image must not be stored for it. If the batch does not take the
        // page, it is stored on its own below.
        const bool bVorbereitet
            = pSeite && pSeite->vorbereitet && pSeite->vorbereitet->bild.cacheKey() == bild.cacheKey();
        if (bVorbereitet && m_stapel.StapelAufnehmen(*pSeite->vorbereitet, strHerkunft))
            return;
        // Storing on its own may wait for the user: the pages before are committed first.
        SeitenAbschliessen(true);
        CBitmapSpeichern speichern(m_kuvo, m_liste, m_bitmap);
        if (bVorbereitet)
            speichern.FromHBITMAP(*pSeite->vorbereitet, strHerkunft);
        else
            speichern.FromHBITMAP(bild, strHerkunft, -2);
        return;
    }
    if (m_strZielDatei.isEmpty())
        return;
    const int nQualitaet = CIniFile::GetProgramInt(SettingsKeys::Write::BitmapQuality);
    if (!CBitmapSpeichern::SaveHBITMAPtoFile(bild, m_strZielDatei, nQualitaet)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 9969, { m_strZielDatei });
        return;
    }
    // A QPointer, because the widget may be destroyed while the message box is open; it is null
    // then and no focus is set.
    QPointer<QWidget> pFokus = QApplication::focusWidget();
    ProgMessageBox(CRueckmeldung::ART_INFORMATION, 393, { m_strZielDatei });
    if (pFokus)
        pFokus->setFocus();
    // The next scan from the still open window goes to a newly named file.
    ChooseScanFile();
}

// nWarten is the time in milliseconds until the commit; zero or less means now, which is what a
// batch end or a 16th page leaves. An empty batch commits nothing and only resets timer and clock.
void CScannerBefehle::SeitenAbschliessen(bool bBatchEnde)
{
    const int nSeiten = m_stapel.StapelGroesse();
    qint64 nWarten = -1;
    if (nSeiten > 0 && !bBatchEnde && nSeiten < kStapelSeiten) {
        // More pages follow soon: they share the commit, which waits at most kStapelMs.
        if (!m_stapelAlter.isValid())
            m_stapelAlter.start();
        // Counted from the first page, so later pages do not push the commit back: a page arriving
        // 120 ms after the first restarts the timer with 380 ms.
        nWarten = kStapelMs - m_stapelAlter.elapsed();
    }
    // Another writer's transaction is open (a long operation serves events): again shortly.
    if (nWarten <= 0 && nSeiten > 0 && m_stapel.StapelFestschreiben() < 0)
        nWarten = 50;
    if (nWarten > 0) {
        // One timer serves both the gathering and the retry. It calls back with true, so that a
        // fired timer commits instead of waiting again.
        if (!m_pStapelUhr) {
            m_pStapelUhr = std::make_unique<QTimer>();
            m_pStapelUhr->setSingleShot(true);
            QObject::connect(m_pStapelUhr.get(), &QTimer::timeout, m_pStapelUhr.get(),
                [this] { SeitenAbschliessen(true); });
        }
        m_pStapelUhr->start(int(nWarten));
        return;
    }
    if (m_pStapelUhr)
        m_pStapelUhr->stop();
    // An invalid clock lets the first page of the next batch start it afresh.
    m_stapelAlter.invalidate();
}

void CScannerBefehle::OnTransferFehler(const QString& strText)
{
    Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, strText);
}
