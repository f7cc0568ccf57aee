/*
 * Lays out a single picture or a picture list on pages and paints them on a QPrinter, for paper
 * and preview alike. Drucken drives a job: OnBeginPrinting converts the INI's millimetres to
 * device units and fills m_plan, OnPrint paints one page from that plan, and OnEndPrinting lets go
 * of the device and the name cache. A list becomes either a thumbnail grid or pages of one, two or
 * four big pictures. Captions pass through the shared m_zeilen and m_labels, which
 * BuildUnterschrift overwrites, so one caption must be painted before the next is built.
 */
#include "export/Drucken.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/list/CaptionLines.h"
#include "core/record/Bild.h"
#include "core/search/ThesaurusDatei.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilUmgebung.h"
#include "export/ExportIds.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtPrintSupport/QPrinter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// The label string of a caption code; 0 for codes the captions do not know.
int DruckLabelId(quint32 nCode)
{
    // The codes are single bits, so a selection of fields is a mask that BuildUnterschrift tests
    // with &. The ids do not follow the bit order (256 gives 708, 512 gives 705, 1024 gives 709),
    // so they cannot be computed from the bit. The 0 doubles as the validity test for the stored
    // sort order.
    switch (nCode) {
    case 1:
        return 718;
    case 2:
        return 700;
    case 4:
        return 701;
    case 8:
        return 702;
    case 16:
        return 703;
    case 32:
        return 704;
    case 64:
        return 706;
    case 128:
        return 707;
    case 256:
        return 708;
    case 512:
        return 705;
    case 1024:
        return 709;
    case 2048:
        return 710;
    case 4096:
        return 711;
    case 8192:
        return 712;
    case 16384:
        return 713;
    case 32768:
        return 714;
    case 65536:
        return 715;
    case 131072:
        return 716;
    case 262144:
        return 717;
    default:
        return 0;
    }
}

/// Pen widths of the page are given at 96 per inch, like lengths: 0.5 is 0.13 mm on any device.
double DruckStiftbreite(double dBreite96, int nDpi)
{
    // The result stays fractional: 0.5 at 600 dpi is 3.125 device units.
    return dBreite96 * nDpi / 96.0;
}

// Arial with its em given in device pixels, so that measuring and painting use the same size at
// any resolution. At least 1, because Qt refuses a pixel size of 0 or less.
QFont DruckArial(int nEmPixel)
{
    QFont font(u"Arial"_s);
    font.setPixelSize(std::max(1, nEmPixel));
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

/// The picture decoded at the size it takes on the device, never above its own pixels (the
/// painter enlarges a small picture; a 1200-dpi page would otherwise embed a blown-up copy).
QImage DruckBildLaden(const CBild& bild, QSize geraet)
{
    const QSize eigen = bild.GetBildSize();
    // One side above the picture's own size is enough to fall back to its own pixels: an 800 x 600
    // picture wanted at 4000 x 3000 is loaded at 800 x 600 and stretched by drawImage to the
    // target rectangle. With an empty own size the wanted size stays.
    if (!eigen.isEmpty() && (geraet.width() > eigen.width() || geraet.height() > eigen.height()))
        geraet = eigen;
    return CUtilBitmap::LoadScaledImage(bild.GetBildPath(), geraet);
}

/// The planning's progress "Bilde Druckseiten ..." with its count, at most once a second; Esc
/// is not polled (a plan is not cancelled halfway).
ProgressScope::Options DruckFortschritt(CMyWaitCursor& warten)
{
    // The options keep the address of the wait cursor, so callers declare the cursor before the
    // ProgressScope and it is destroyed after it.
    ProgressScope::Options optionen;
    optionen.intervalMs = 1000;
    optionen.countInStatus = true;
    optionen.waitCursor = &warten;
    return optionen;
}

/// What the printer has to say about a job that could not start or failed: a file with the
/// system's reason why it cannot be written, else the printer's name (string 9871 without one).
QString DruckerFehler(const QPrinter& printer)
{
    const QString strDatei = printer.outputFileName();
    if (strDatei.isEmpty()) {
        const QString strName = printer.printerName();
        return strName.isEmpty() ? StringTable::load(Res::IDS_KEIN_DRUCKER) : strName;
    }
    // The print engine keeps its reason to itself; asking the file system again gives it.
    const bool bGab = QFileInfo::exists(strDatei);
    // Append keeps the content of an existing file, so this trial open does not damage an earlier
    // output.
    QFile datei(strDatei);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append))
        return strDatei + u"\n"_s + datei.errorString();
    datei.close();
    // The trial open creates a missing file, which is removed again; that is why its existence is
    // read before the open.
    if (!bGab)
        datei.remove();
    return strDatei;
}

} // namespace

CDrucken::CDrucken() = default;
CDrucken::~CDrucken() = default;

// Millimetres to device units, cut off towards zero: at 600 dpi 1 mm is 23.6 and gives 23, 10 mm
// gives 236. Convert a length in one go, since ten times the unit for 1 mm would be only 230.
int CDrucken::MmZuEinheiten(double dMm, int nDpi)
{
    return int(dMm * nDpi / 25.4);
}

// Reads the grid's settings and the caption settings of both layouts. It writes the column count
// into m_plan, so it has to run after OnBeginPrinting has reset the plan and before the pages are
// planned.
void CDrucken::ReadThumbnailSettings(const PrivateProfile& ini)
{
    using namespace SettingsKeys;
    auto zahl = [&ini](const IntKey& key, int nMin, int nMax) {
        return qBound(nMin, CIniFile::GetInt(ini, key), nMax);
    };
    // The ranges of the settings sheet: an edited INI never gives 0 columns or a font below 2 mm.
    m_plan.nSpalten = zahl(SeiteEinrichten::AnzahlThumbnails, 1, 50);
    m_nThumbnailUnterschrift = quint32(CIniFile::GetInt(ini, SeiteEinrichten::ThumbnailUnterschrift));
    // The order is read once a job: every caption of the plan walks it.
    m_sortCodes.clear();
    // The first empty field ends the order and unknown codes are dropped: "4,8,,16" keeps 4 and 8.
    // A code listed twice stays twice and gives two caption lines. Without any valid code there
    // are no captions, whatever the field masks say.
    const QStringList felder = CIniFile::GetString(ini, SeiteEinrichten::Sort).split(u',');
    for (const QString& strFeld : felder) {
        if (strFeld.isEmpty())
            break;
        const quint32 nCode = quint32(CUtilDatum::AtoI(strFeld));
        if (DruckLabelId(nCode) != 0)
            m_sortCodes.push_back(nCode);
    }
    m_nMaxCharThumbnail = zahl(SeiteEinrichten::MaxCharThumbnail, 13, 80);
    m_strUnterschriftTextThumbnail = CIniFile::GetString(ini, SeiteEinrichten::UnterschriftTextThumbnail);
    // In millimetres. The search in PlanThumbnailPages starts at 8, so the upper bound guarantees
    // that at least one size is tried.
    m_nMinFontThumbnail = zahl(SeiteEinrichten::MinFontThumbnail, 2, 8);
    // The caption builder serves both layouts.
    m_nMaxChar = zahl(SeiteEinrichten::MaxChar, 0, 512);
    m_bMitText = CIniFile::GetInt(ini, SeiteEinrichten::MitText) != 0;
    m_nUnterschrift = quint32(CIniFile::GetInt(ini, SeiteEinrichten::Unterschrift));
    m_strUnterschriftText = CIniFile::GetString(ini, SeiteEinrichten::UnterschriftText);
}

// Prepares a job and returns its page count: 1 for the single picture, 0 for a list without
// entries. The device is borrowed until OnEndPrinting. The order matters: the plan needs the
// margins, the band heights, the print list and the settings, so planning comes last.
int CDrucken::OnBeginPrinting(QPaintDevice& device, const PrivateProfile& ini, bool bVorschau)
{
    using namespace SettingsKeys;
    // The number of cached keys decides about the heading and the captions, so nothing of an
    // earlier job may remain.
    m_dbKeys.clear();
    m_dbNamen.clear();
    m_pDevice = &device;
    m_bVorschau = bVorschau;
    m_plan = Plan {};
    m_druckliste.clear();
    m_zeilen.clear();
    m_labels.clear();

    auto rand = [&ini](const IntKey& key) { return qBound(0, CIniFile::GetInt(ini, key), 99); };
    const int nRandLinks = rand(SeiteEinrichten::RandLinks);
    const int nRandRechts = rand(SeiteEinrichten::RandRechts);
    const int nRandOben = rand(SeiteEinrichten::RandOben);
    const int nRandUnten = rand(SeiteEinrichten::RandUnten);
    m_bNurMarkiert = CIniFile::GetInt(ini, PrintPreview::NurMarkiert) != 0;
    m_nLayout = CIniFile::GetInt(ini, PrintPreview::Thumbnail);

    // One resolution, the device's, for print and preview alike.
    Plan& p = m_plan;
    // The lower bound keeps the millimetre conversion from working with a resolution of 0 or less.
    p.nDpiX = std::max(1, device.logicalDpiX());
    p.nDpiY = std::max(1, device.logicalDpiY());
    p.nSeitenBreite = device.width();
    p.nSeitenHoehe = device.height();
    p.nRandLinks = MmZuEinheiten(nRandLinks, p.nDpiX);
    p.nRandRechts = MmZuEinheiten(nRandRechts, p.nDpiX);
    p.nRandOben = MmZuEinheiten(nRandOben, p.nDpiY);
    p.nRandUnten = MmZuEinheiten(nRandUnten, p.nDpiY);
    // Margins that eat up the whole page leave 1 unit rather than a negative width. A page 4960
    // units wide at 600 dpi with 20 mm margins (472 units each) leaves 4016.
    p.nDruckBreite = std::max(1, p.nSeitenBreite - p.nRandLinks - p.nRandRechts);
    p.nDruckHoehe = std::max(1, p.nSeitenHoehe - p.nRandOben - p.nRandUnten);
    p.nSeiten = 1;
    // PrintEinzelbild uses nothing of the plan but the margins and the print area, so fonts, list
    // and captions are skipped.
    if (m_nModus != MODUS_MINIATUREN)
        return 1;

    // Ems of 6 mm and 4 mm, which are 141 and 94 pixels at 600 dpi. The band heights below are
    // measured on the device itself, and the + 1 before the cut to int rounds them up.
    m_kopfFont = DruckArial(MmZuEinheiten(6, p.nDpiY));
    m_fussFont = DruckArial(MmZuEinheiten(4, p.nDpiY));
    // The line spacing with the font's line gap, as the band heights have always been measured.
    p.nKopfHoehe = int(QFontMetricsF(m_kopfFont, &device).lineSpacing() + 1);
    p.nFussHoehe = int(QFontMetricsF(m_fussFont, &device).lineSpacing() + 1);

    if (const CBildArray* pListe = m_dokument.pListe) {
        m_druckliste.reserve(size_t(pListe->GetSize()));
        for (qsizetype i = 0; i < pListe->GetSize(); ++i) {
            const CBild* pBild = pListe->GetAt(i);
            // The print list holds positions in pListe, not pictures. A null entry never counts as
            // marked, but when all are printed it stays in the list and leaves its cell empty.
            if (m_bNurMarkiert && (!pBild || (pBild->m_nFlags & CBild::FLAG_SELECTED) == 0))
                continue;
            m_druckliste.push_back(i);
        }
        // A stored "only the marked" without a marked picture means all shown, as the choice
        // dialog decides it, rather than a blank page.
        if (m_bNurMarkiert && m_druckliste.empty()) {
            m_bNurMarkiert = false;
            for (qsizetype i = 0; i < pListe->GetSize(); ++i)
                m_druckliste.push_back(i);
        }
    }
    // Needed for the big pictures too, because the sort order and the field mask of their captions
    // are read here.
    ReadThumbnailSettings(ini);
    if (m_nLayout == 0) {
        PlanThumbnailPages();
    } else {
        ReadBildSettings(ini);
        // Must follow ReadThumbnailSettings, which would overwrite the field this may add to the
        // masks.
        CollectDatenbankNamen();
        PlanBildPages();
    }
    return p.nSeiten;
}

// Plans the grid in two steps: first cell size, rows and pages from the print area, then one
// caption font, line length and strip height that serve all cells of the job.
void CDrucken::PlanThumbnailPages()
{
    Plan& p = m_plan;
    p.nAbstandX = MmZuEinheiten(2, p.nDpiX);
    p.nAbstandY = MmZuEinheiten(2, p.nDpiY);
    p.nMmX = MmZuEinheiten(1, p.nDpiX);
    p.nMmY = MmZuEinheiten(1, p.nDpiY);
    // The gaps lie between the columns only: 4016 units with 4 columns and 47-unit gaps give (4016
    // - 141) / 4 = 968.
    p.nZellBreite = std::max(1, (p.nDruckBreite - (p.nSpalten - 1) * p.nAbstandX) / p.nSpalten);
    const int nNutzHoehe = std::max(1, p.nDruckHoehe - p.nKopfHoehe - p.nFussHoehe);
    // Cells are square unless the height between the bands is smaller than the cell's width.
    p.nZellHoehe = std::min(p.nZellBreite, nNutzHoehe);
    // The last row needs no gap below it, so one gap is added to the height. With cells of 968 and
    // gaps of 47, a height of 1983 holds exactly two rows: 2030 / 1015 = 2, where 1983 / 1015
    // would give 1.
    p.nZeilen = std::max(1, (nNutzHoehe + p.nAbstandY) / (p.nZellHoehe + p.nAbstandY));
    p.nProSeite = p.nSpalten * p.nZeilen;
    const qsizetype nAnzahl = qsizetype(m_druckliste.size());
    // Rounds up: 41 pictures at 20 a page give (41 + 19) / 20 = 3 pages, and an empty list gives
    // 0.
    p.nSeiten = int((nAnzahl + p.nProSeite - 1) / p.nProSeite);

    // These zeros are the state without captions: the strip takes no height and PrintThumbnailPage
    // paints no text while nEmMm is 0.
    p.nUnterschriftHoehe = 0;
    p.nZeichenLimit = 0;
    p.nEmMm = 0;
    qsizetype nLaengste = 0;
    qsizetype nZeilenAnzahl = 0;
    {
        CMyWaitCursor warten;
        Rueckmeldung().ResetAbbruch();
        ProgressScope fortschritt(
            qint64(m_druckliste.size()), StringTable::load(628), DruckFortschritt(warten));
        qint64 nFertig = 0;
        for (const qsizetype nPos : m_druckliste) {
            fortschritt.step(++nFertig);
            const CBild* pBild = m_dokument.pListe->GetAt(nPos);
            if (!pBild)
                continue;
            BuildUnterschrift(*pBild, true);
            // The count of the last picture holds for the whole list: thumbnail captions keep a
            // line for an empty text, so the number of lines depends on the settings and not on
            // the picture.
            nZeilenAnzahl = m_zeilen.size();
            for (const QString& strZeile : std::as_const(m_zeilen))
                nLaengste = std::max(nLaengste, strZeile.size());
        }
    }
    // Nothing to measure when no field is chosen or the list has no picture; the whole cell then
    // belongs to the picture.
    if (!m_pDevice || nZeilenAnzahl == 0)
        return;

    // Measure one sample per limit and size instead of every caption: as many lines as a caption
    // has (thumbnail captions keep empty lines), each of `limit` letters "e".
    for (int nLimit = int(std::min<qsizetype>(m_nMaxCharThumbnail, nLaengste)); nLimit >= 12; --nLimit) {
        // The font shrinks in the inner loop and the text in the outer one, so a caption loses
        // letters only after all sizes were too wide. With a limit of 30 and a minimum of 2 mm, 30
        // letters are tried at 8 down to 2 mm, then 29 letters from 8 mm again. If even 12 letters
        // do not fit, nEmMm stays 0.
        p.nZeichenLimit = nLimit;
        QStringList muster;
        for (qsizetype i = 0; i < nZeilenAnzahl; ++i)
            muster << QString(nLimit, u'e');
        const QString strMuster = muster.join(u'\n');
        for (int nEm = 8; nEm >= m_nMinFontThumbnail; --nEm) {
            const QFont font = DruckArial(MmZuEinheiten(nEm, p.nDpiY));
            const QRectF mass
                = QFontMetricsF(font, m_pDevice).boundingRect(QRectF(), Qt::AlignHCenter, strMuster);
            // Rounded up and strictly less than the cell, so the text does not touch the cell's
            // frame.
            if (int(mass.width() + 1) < p.nZellBreite) {
                m_unterschriftFont = font;
                // The height of the whole block of lines. PrintThumbnailPage takes it from the
                // picture's share of each cell.
                p.nUnterschriftHoehe = int(mass.height() + 0.5);
                p.nEmMm = nEm;
                return;
            }
        }
    }
}

// The text of one caption field for one picture. Code 512 is answered from the job's name cache;
// the other codes go to CaptionLines with the sources the document supplies.
QString CDrucken::FeldText(const CBild& bild, quint32 nCode, bool bThumbnail)
{
    using namespace CaptionLines;
    if (nCode == 512)
        return GetDatenbankName(bild);
    Settings einstellungen;
    einstellungen.freeText = bThumbnail ? m_strUnterschriftTextThumbnail : m_strUnterschriftText;
    einstellungen.dateFormat = 0; // "%d.%m.%Y  %H:%M:%S"
    Sources quellen;
    quellen.keyWortText = m_dokument.keyWortText;
    // A document without its own thesaurus source gets the text from the picture's m_Thesaurus, so
    // the callback handed on is never empty.
    quellen.thesaurusText = m_dokument.thesaurusText ? m_dokument.thesaurusText : [](const CBild& b) {
        return ThesaurusDatei::GetThesaurusText(b.m_Thesaurus);
    };
    // A big picture names its full path; a thumbnail only its file's name, or its place in the
    // store when the database holds the file.
    QString strDatei;
    if (bThumbnail && nCode == FELD_DATEINAME) {
        strDatei = bild.GetText(CBild::TEXT_DATEINAME);
        if (strDatei.isEmpty()) {
            strDatei = CKuvo::GetRelativeBildPath(bild.m_nKey, bild.GetExtention());
        } else {
            // Stored paths may come from Windows: either separator ends the folder.
            const qsizetype nTrenner = std::max(strDatei.lastIndexOf(u'/'), strDatei.lastIndexOf(u'\\'));
            // Without a separator nTrenner is -1 and mid(0) keeps the whole name; "Fotos\a.jpg"
            // gives "a.jpg".
            strDatei = strDatei.mid(nTrenner + 1);
        }
    }
    return CaptionLines::FeldText(&bild, nCode, einstellungen, bThumbnail ? &strDatei : nullptr, quellen);
}

// Fills m_zeilen, and m_labels where labels are wanted, for one picture. The mask selects the
// fields and m_sortCodes orders them: mask 6 with the order 4,2 gives the line of 4 before that of
// 2. A chosen field missing from the order gives no line.
void CDrucken::BuildUnterschrift(const CBild& bild, bool bThumbnail)
{
    m_labels.clear();
    m_zeilen.clear();
    const quint32 nCodes = bThumbnail ? m_nThumbnailUnterschrift : m_nUnterschrift;
    for (const quint32 nCode : m_sortCodes) {
        // Code 1 prints without a label although the table has one for it, so its id is replaced
        // by 0.
        if ((nCodes & nCode) != 0)
            AddUnterschriftZeile(
                FeldText(bild, nCode, bThumbnail), nCode == 1 ? 0 : DruckLabelId(nCode), bThumbnail);
    }
}

// Adds one line and keeps m_labels in step with it: when labels are on, a line without a label
// adds an empty entry, because BildUnterschrift pairs the two lists by index. A big picture drops
// empty lines, while a thumbnail keeps them for the line count measured in the plan.
void CDrucken::AddUnterschriftZeile(const QString& strText, int nLabelId, bool bThumbnail)
{
    // 80 is the upper bound of the thumbnail setting; the shorter length found by the plan is
    // applied when the page is painted.
    const int nLimit = bThumbnail ? 80 : m_nMaxChar;
    const bool bLabels = !bThumbnail && m_bMitText;
    if (!bThumbnail && strText.isEmpty())
        return;
    m_zeilen << strText.left(nLimit);
    if (bLabels)
        m_labels << (nLabelId ? StringTable::load(nLabelId) : QString());
}

// The name of the database a picture belongs to, looked up once per key and job. A picture without
// a key uses the document's. m_dbKeys and m_dbNamen are parallel lists, and the number of keys
// also tells how many databases the job draws on.
QString CDrucken::GetDatenbankName(const CBild& bild)
{
    QString strKey = bild.GetText(CBild::TEXT_DBKEY);
    if (strKey.isEmpty())
        strKey = m_dokument.strDBKey;
    const qsizetype nIndex = m_dbKeys.indexOf(strKey);
    if (nIndex >= 0)
        return m_dbNamen.at(nIndex);
    QString strName;
    // A failed lookup falls back to the document's name and is cached as well, so it is not
    // repeated for the next picture with that key.
    if (strKey.isEmpty() || !CKuvoIni::GetDBName(strKey, strName) || strName.isEmpty())
        strName = m_dokument.strDBName;
    m_dbKeys << strKey;
    m_dbNamen << strName;
    return strName;
}

// The heading names the database only while the job knows of no more than one key. The planning
// pass has visited the list before page 1 is painted, so all pages get the same heading. In the
// thumbnail layout keys are gathered only when the captions contain field 512.
QString CDrucken::GetKopfzeile() const
{
    QString strKopf = StringTable::load(133);
    if (m_dbKeys.size() <= 1) {
        strKopf += u" - "_s;
        strKopf += m_dokument.strDBName.isEmpty() ? StringTable::load(134) : m_dokument.strDBName;
    }
    return strKopf;
}

// Paints one page, counted from 1, from the plan that OnBeginPrinting has made for the same
// device.
void CDrucken::OnPrint(QPainter& painter, int nSeite)
{
    SetGraphicsQuality(painter);
    if (m_nModus == MODUS_MINIATUREN) {
        if (m_nLayout == 0)
            PrintThumbnailPage(painter, nSeite);
        else
            PrintBildPage(painter, nSeite);
        return;
    }
    PrintEinzelbild(painter);
}

// Places the picture at the upper left corner of the print area. ScaleToFit changes the size in
// place. A missing picture, an empty size or a file that cannot be decoded leaves the page blank
// and the job goes on.
void CDrucken::PrintEinzelbild(QPainter& painter)
{
    if (!m_pBild)
        return;
    QSize groesse = m_pBild->GetBildSize();
    ScaleToFit(groesse, m_plan.nDruckBreite, m_plan.nDruckHoehe);
    if (groesse.isEmpty())
        return;
    // Decoded at the size it takes on the device, freed when the page is drawn.
    const QImage bild = DruckBildLaden(*m_pBild, groesse);
    if (!bild.isNull())
        painter.drawImage(QRect(QPoint(m_plan.nRandLinks, m_plan.nRandOben), groesse), bild);
}

void CDrucken::PrintThumbnailPage(QPainter& painter, int nSeite)
{
    const Plan& p = m_plan;
    const QPen schwarz(QBrush(Qt::black), DruckStiftbreite(0.5, p.nDpiX));
    painter.setPen(schwarz);
    painter.setBrush(Qt::NoBrush);
    // The outer frame and both bands reach 1 mm beyond the print area, so the frame keeps clear of
    // the outer cells. With a left margin of 472 units at 600 dpi the frame starts at 449.
    const int nAussenX = p.nRandLinks - p.nMmX;
    const int nAussenY = p.nRandOben - p.nMmY;
    const int nAussenBreite = p.nDruckBreite + 2 * p.nMmX;
    painter.drawRect(QRect(nAussenX, nAussenY, nAussenBreite, p.nDruckHoehe + 2 * p.nMmY));

    const QRect kopf(nAussenX, nAussenY, nAussenBreite, p.nKopfHoehe);
    painter.drawRect(kopf);
    painter.setFont(m_kopfFont);
    painter.drawText(kopf, Qt::AlignHCenter | Qt::AlignTop, GetKopfzeile());

    const QRect fuss(
        nAussenX, p.nRandOben + p.nDruckHoehe + p.nMmY - p.nFussHoehe, nAussenBreite, p.nFussHoehe);
    painter.drawRect(fuss);
    painter.setFont(m_fussFont);
    painter.drawText(fuss, Qt::AlignHCenter | Qt::AlignTop, StringTable::format(155, { nSeite, p.nSeiten }));

    const QPen blau(QBrush(QColor(0, 0, 255)), DruckStiftbreite(0.5, p.nDpiX));
    const QPen linie(QBrush(Qt::black), DruckStiftbreite(0.1, p.nDpiX));
    const int nBoxBreite = std::max(1, p.nZellBreite - 2 * p.nMmX);
    const int nBoxHoehe = std::max(1, p.nZellHoehe - 2 * p.nMmY - p.nUnterschriftHoehe);
    // A preview with more than two columns draws the thumbnails instead of decoding the picture
    // files on each repaint. With one or two columns it decodes them as the print does.
    const bool bMiniatur = m_bVorschau && p.nSpalten > 2;
    // With 20 cells a page, page 3 starts at index 40. The loop below also stops at the end of the
    // list, so the last page may be partly filled.
    const qsizetype nErstes = qsizetype(nSeite - 1) * p.nProSeite;
    int x = p.nRandLinks;
    int y = p.nRandOben + p.nKopfHoehe;
    int nSpalte = 0;
    for (qsizetype i = nErstes; i < qsizetype(m_druckliste.size()) && i < nErstes + p.nProSeite; ++i) {
        CBild* pBild = m_dokument.pListe ? m_dokument.pListe->GetAt(m_druckliste[size_t(i)]) : nullptr;
        if (pBild) {
            // Built again for painting, since the plan has kept only the measures and not the
            // lines.
            BuildUnterschrift(*pBild, true);
            QSize groesse = bMiniatur ? pBild->GetThumbnailSize() : pBild->GetBildSize();
            ScaleToFit(groesse, nBoxBreite, nBoxHoehe);

            const int nTextOben = y + p.nZellHoehe - p.nUnterschriftHoehe;
            painter.setPen(linie);
            painter.drawLine(QPointF(x, nTextOben), QPointF(x + p.nZellBreite, nTextOben));
            if (p.nEmMm > 0) {
                QStringList zeilen;
                // The strip was measured for lines of nZeichenLimit letters, so longer ones are
                // cut to that length.
                for (const QString& strZeile : std::as_const(m_zeilen))
                    zeilen << strZeile.left(p.nZeichenLimit);
                const QString strText = zeilen.join(u'\n');
                if (!strText.isEmpty()) {
                    painter.setPen(Qt::black);
                    painter.setFont(m_unterschriftFont);
                    painter.drawText(QRect(x, nTextOben, p.nZellBreite, p.nUnterschriftHoehe),
                        Qt::AlignHCenter | Qt::AlignTop, strText);
                }
            }
            painter.setPen(blau);
            painter.drawRect(QRect(x, y, p.nZellBreite, p.nZellHoehe));

            // Centred in the part of the cell above the caption strip. A picture 922 wide in a
            // cell of 968 starts 23 units in, which is the 1 mm left free by the box.
            const QRect ziel(x + (p.nZellBreite - groesse.width()) / 2,
                y + (p.nZellHoehe - p.nUnterschriftHoehe - groesse.height()) / 2, groesse.width(),
                groesse.height());
            if (!groesse.isEmpty()) {
                if (bMiniatur) {
                    pBild->DrawThumbnail(painter, ziel);
                } else {
                    // Decoded at the box's device size and freed right after.
                    const QImage bild = DruckBildLaden(*pBild, groesse);
                    if (!bild.isNull())
                        painter.drawImage(ziel, bild);
                }
            }
        }
        // Runs for a null entry too, so the following pictures keep the places the plan counted
        // for them.
        if (++nSpalte >= p.nSpalten) {
            nSpalte = 0;
            x = p.nRandLinks;
            y += p.nZellHoehe + p.nAbstandY;
        } else {
            x += p.nZellBreite + p.nAbstandX;
        }
    }
}

// Reads what only the big pictures need. The font size depends on m_plan.nDpiY, so the resolution
// has to be in the plan already.
void CDrucken::ReadBildSettings(const PrivateProfile& ini)
{
    using namespace SettingsKeys;
    auto zahl = [&ini](const IntKey& key, int nMin, int nMax) {
        return qBound(nMin, CIniFile::GetInt(ini, key), nMax);
    };
    m_nFarbeBildunterschrift = quint32(CIniFile::GetInt(ini, SeiteEinrichten::FarbeBildunterschrift));
    // 0, 1 and 2 stand for one, two and four pictures a page, as PlanBildPages lays them out.
    m_nBildanzahl = zahl(SeiteEinrichten::Bildanzahl, 0, 2);
    m_bMitRahmen = CIniFile::GetInt(ini, SeiteEinrichten::MitRahmen) != 0;
    m_bMitKopfFuss = CIniFile::GetInt(ini, SeiteEinrichten::MitKopfFuss) != 0;
    m_bBildZentrieren = CIniFile::GetInt(ini, SeiteEinrichten::BildZentrieren) != 0;
    m_bTextZentrieren = CIniFile::GetInt(ini, SeiteEinrichten::TextZentrieren) != 0;
    // Only the value 1 has an effect: the picture then gets the box of the two millimetre values
    // below instead of all the free room in its cell.
    m_nBildsize = CIniFile::GetInt(ini, SeiteEinrichten::Bildsize);
    m_nBildBreite = zahl(SeiteEinrichten::BildBreite, 1, 9999);
    m_nBildHoehe = zahl(SeiteEinrichten::BildHoehe, 1, 9999);

    // A stored font was chosen on a 96-dpi screen; the fallback is Arial 10 pt on the device.
    LogFont lf;
    int nEmPixel = 0;
    if (CUtilUmgebung::ParseLogFont(CIniFile::GetString(ini, SeiteEinrichten::Font), lf)
        && lf.lfHeight != 0) {
        m_bildFont = CUtilUmgebung::LogFontToQFont(lf);
        // A height of -13 gives 13 * 600 / 96 = 81 pixels at 600 dpi. The 64-bit step keeps abs
        // and the product from overflowing on an extreme stored value.
        nEmPixel = int(std::abs(qint64(lf.lfHeight)) * m_plan.nDpiY / 96);
        if (lf.lfHeight > 0) {
            // A cell height: the em is the cell less the font's internal leading.
            const QFontMetricsF mass(m_bildFont);
            // The ratio comes from the converted font while it still has its own size, so this
            // must precede the setPixelSize below. A pixel size of 12 with a height of 15 turns a
            // cell of 100 into an em of 80.
            nEmPixel = int(nEmPixel * m_bildFont.pixelSize() / std::max(1.0, mass.height()));
        }
    } else {
        m_bildFont = QFont(u"Arial"_s);
        // A point is 1/72 inch, so 10 pt at 600 dpi gives 83 pixels.
        nEmPixel = int(std::lround(10.0 * m_plan.nDpiY / 72));
    }
    m_bildFont.setPixelSize(std::max(1, nEmPixel));
    m_bildFont.setStyleStrategy(QFont::PreferOutline);
}

// Visits the whole print list to fill the name cache before anything is painted. The returned
// names are not needed here, only the number of different keys.
void CDrucken::CollectDatenbankNamen()
{
    if (!m_dokument.pListe)
        return;
    {
        CMyWaitCursor warten;
        Rueckmeldung().ResetAbbruch();
        ProgressScope fortschritt(
            qint64(m_druckliste.size()), StringTable::load(628), DruckFortschritt(warten));
        qint64 nFertig = 0;
        for (const qsizetype nPos : m_druckliste) {
            fortschritt.step(++nFertig);
            if (const CBild* pBild = m_dokument.pListe->GetAt(nPos))
                GetDatenbankName(*pBild);
        }
    }
    // With several databases the heading names none, so the captions have to: field 512 joins both
    // masks. It still shows only if the sort order contains 512.
    if (m_dbKeys.size() >= 2) {
        m_nUnterschrift |= 512;
        m_nThumbnailUnterschrift |= 512;
    }
}

// Divides the print area into one, two or four cells, filled in the order of zellen[], and derives
// the page count from them.
void CDrucken::PlanBildPages()
{
    Plan& p = m_plan;
    p.nBandAbstand = MmZuEinheiten(1, p.nDpiY);
    // The zero heights also act as the switch in PrintBildPage, which paints a band only when its
    // height is above 0.
    if (!m_bMitKopfFuss) {
        p.nKopfHoehe = 0;
        p.nFussHoehe = 0;
        p.nBandAbstand = 0;
    }
    p.nAbstandX = MmZuEinheiten(10, p.nDpiX);
    p.nAbstandY = MmZuEinheiten(10, p.nDpiY);
    p.nMmX = MmZuEinheiten(1, p.nDpiX);
    p.nMmY = MmZuEinheiten(1, p.nDpiY);
    const int nNutzHoehe = std::max(1, p.nDruckHoehe - p.nKopfHoehe - p.nFussHoehe - 2 * p.nBandAbstand);
    const int nOben = p.nRandOben + p.nKopfHoehe + p.nBandAbstand;
    // One gap lies between two halves: a usable height of 6000 with a gap of 236 gives 2882 each.
    const int nHalbeHoehe = std::max(1, (nNutzHoehe - p.nAbstandY) / 2);
    const int nHalbeBreite = std::max(1, (p.nDruckBreite - p.nAbstandX) / 2);
    const int L = p.nRandLinks;
    const int W = p.nDruckBreite;
    switch (m_nBildanzahl) {
    case 1:
        p.nZellenProSeite = 2;
        // Two pictures stand one above the other on a print area higher than wide, otherwise side
        // by side.
        if (p.nDruckHoehe > p.nDruckBreite) {
            p.zellen[0] = QRect(L, nOben, W, nHalbeHoehe);
            p.zellen[1] = QRect(L, nOben + nHalbeHoehe + p.nAbstandY, W, nHalbeHoehe);
        } else {
            p.zellen[0] = QRect(L, nOben, nHalbeBreite, nNutzHoehe);
            p.zellen[1] = QRect(L + nHalbeBreite + p.nAbstandX, nOben, nHalbeBreite, nNutzHoehe);
        }
        break;
    case 2:
        // Row by row, left before right.
        p.nZellenProSeite = 4;
        p.zellen[0] = QRect(L, nOben, nHalbeBreite, nHalbeHoehe);
        p.zellen[1] = QRect(L + nHalbeBreite + p.nAbstandX, nOben, nHalbeBreite, nHalbeHoehe);
        p.zellen[2] = QRect(L, nOben + nHalbeHoehe + p.nAbstandY, nHalbeBreite, nHalbeHoehe);
        p.zellen[3] = QRect(
            L + nHalbeBreite + p.nAbstandX, nOben + nHalbeHoehe + p.nAbstandY, nHalbeBreite, nHalbeHoehe);
        break;
    default:
        p.nZellenProSeite = 1;
        p.zellen[0] = QRect(L, nOben, W, nNutzHoehe);
        break;
    }
    p.nProSeite = p.nZellenProSeite;
    const qsizetype nAnzahl = qsizetype(m_druckliste.size());
    // Rounded up: 5 pictures at 4 a page give (5 + 3) / 4 = 2 pages.
    p.nSeiten = int((nAnzahl + p.nProSeite - 1) / p.nProSeite);
}

// The one set of text flags for measuring and painting. If the two differed, lines would wrap
// differently and the text would no longer fit the height reserved for it.
int CDrucken::TextAusrichtung() const
{
    return (m_bTextZentrieren ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap;
}

// Measures the lines and labels of the last BuildUnterschrift and leaves the label column's width
// and the text's height in members, where the painting pass of BildUnterschrift expects them.
// Without labels the column is 0 wide and the text uses the full width.
void CDrucken::MeasureUnterschrift(const QRectF& innen)
{
    const QFontMetricsF mass(m_bildFont, m_pDevice);
    m_dLabelBreite = 0;
    for (const QString& strLabel : std::as_const(m_labels)) {
        if (!strLabel.isEmpty())
            m_dLabelBreite = std::max(m_dLabelBreite, mass.boundingRect(QRectF(), 0, strLabel).width());
    }
    // A third of an em between the columns, the room the labels have always had beside the text.
    if (m_dLabelBreite > 0)
        m_dLabelBreite += m_bildFont.pixelSize() / 3.0;
    m_dUnterschriftHoehe = 0;
    const QRectF text = innen.adjusted(m_dLabelBreite, 0, 0, 0);
    // Each line is wrapped to the width beside the labels; the height of 1e6 is as good as
    // unlimited, so the full wrapped height is counted.
    for (const QString& strZeile : std::as_const(m_zeilen)) {
        m_dUnterschriftHoehe += mass.boundingRect(QRectF(text.x(), 0, std::max(1.0, text.width()), 1e6),
                                        TextAusrichtung(), strZeile)
                                    .height();
    }
}

// Works in two passes that must follow each other for the same picture. Without a painter it
// builds and measures the caption and sets the height of rect; with a painter it draws those
// stored lines and then clears them. Building another caption in between would paint the wrong
// text.
void CDrucken::BildUnterschrift(QPainter* pPainter, const CBild& bild, QRect& rect)
{
    const Plan& p = m_plan;
    const QRectF innen = QRectF(rect).adjusted(2 * p.nMmX, 2 * p.nMmY, -2 * p.nMmX, -2 * p.nMmY);
    if (!pPainter) {
        BuildUnterschrift(bild, false);
        MeasureUnterschrift(innen);
        // The 4 mm give back the inset of 2 mm above and below: a text 300 high at 23 units a
        // millimetre needs 392. Without text the height is 0 and the picture gets the whole cell.
        rect.setHeight(m_dUnterschriftHoehe > 0 ? int(m_dUnterschriftHoehe) + 4 * p.nMmY : 0);
        return;
    }
    // Red is in the lowest byte, then green, then blue: 255 is pure red and 65280 pure green.
    const QColor farbe(int(m_nFarbeBildunterschrift & 0xFF), int((m_nFarbeBildunterschrift >> 8) & 0xFF),
        int((m_nFarbeBildunterschrift >> 16) & 0xFF));
    pPainter->setPen(farbe);
    pPainter->setFont(m_bildFont);
    QRectF text = innen.adjusted(m_dLabelBreite, 0, 0, 0);
    QRectF label(innen.x(), innen.y(), m_dLabelBreite, innen.height());
    for (qsizetype i = 0; i < m_zeilen.size(); ++i) {
        const QRectF box = pPainter->boundingRect(
            QRectF(text.x(), text.y(), std::max(1.0, text.width()), 1e6), TextAusrichtung(), m_zeilen.at(i));
        pPainter->drawText(box, TextAusrichtung(), m_zeilen.at(i));
        // The next line starts below the wrapped height of this one, and the label's top follows
        // the text's so that both stay side by side.
        text.setTop(text.top() + box.height());
        // m_labels is empty when labels are switched off, hence the check of the index.
        if (i < m_labels.size() && !m_labels.at(i).isEmpty()) {
            const QRectF labelBox
                = pPainter->boundingRect(QRectF(label.x(), label.y(), std::max(1.0, label.width()), 1e6),
                    TextAusrichtung(), m_labels.at(i));
            pPainter->drawText(labelBox, TextAusrichtung(), m_labels.at(i));
        }
        label.moveTop(text.top());
    }
    m_labels.clear();
    m_zeilen.clear();
}

// Paints the bands and the cells of one page. For each cell the caption is measured first, the
// picture gets the height that is left, and the caption is then painted right below the picture.
void CDrucken::PrintBildPage(QPainter& painter, int nSeite)
{
    const Plan& p = m_plan;
    const QPen schwarz(QBrush(Qt::black), DruckStiftbreite(0.5, p.nDpiX));
    painter.setBrush(Qt::NoBrush);
    if (p.nKopfHoehe > 0) {
        painter.setPen(schwarz);
        const QRect kopf(p.nRandLinks, p.nRandOben, p.nDruckBreite, p.nKopfHoehe);
        painter.drawRect(kopf);
        painter.setFont(m_kopfFont);
        painter.drawText(kopf, Qt::AlignHCenter | Qt::AlignTop, GetKopfzeile());
    }
    if (p.nFussHoehe > 0) {
        painter.setPen(schwarz);
        const QRect fuss(
            p.nRandLinks, p.nRandOben + p.nDruckHoehe - p.nFussHoehe, p.nDruckBreite, p.nFussHoehe);
        painter.drawRect(fuss);
        painter.setFont(m_fussFont);
        painter.drawText(
            fuss, Qt::AlignHCenter | Qt::AlignTop, StringTable::format(155, { nSeite, p.nSeiten }));
    }
    const QPen rahmen(QBrush(Qt::black), DruckStiftbreite(0.1, p.nDpiX));
    // With 4 cells a page, page 2 starts at index 4.
    const qsizetype nErstes = qsizetype(nSeite - 1) * p.nZellenProSeite;
    for (int nZelle = 0; nZelle < p.nZellenProSeite; ++nZelle) {
        const qsizetype i = nErstes + nZelle;
        if (i >= qsizetype(m_druckliste.size()))
            break;
        CBild* pBild = m_dokument.pListe ? m_dokument.pListe->GetAt(m_druckliste[size_t(i)]) : nullptr;
        if (!pBild)
            continue;
        const QRect zelle = p.zellen[nZelle];
        QRect unterschrift = zelle;
        // The first pass changes only the height of unterschrift; its place is fixed once the
        // picture's size is known.
        BildUnterschrift(nullptr, *pBild, unterschrift);
        const int nFreieHoehe = std::max(1, zelle.height() - unterschrift.height());
        QSize box(zelle.width(), nFreieHoehe);
        if (m_nBildsize == 1) {
            // A fixed box larger than its cell would cover the neighbour's caption: fit it in.
            box = QSize(std::min(MmZuEinheiten(m_nBildBreite, p.nDpiX), zelle.width()),
                std::min(MmZuEinheiten(m_nBildHoehe, p.nDpiY), nFreieHoehe));
        }
        QSize groesse = pBild->GetBildSize();
        ScaleToFit(groesse, box.width(), box.height());
        // A picture still larger than its box is left out. QSize() has sides of -1, which is why
        // the heights below go through max(0, ...); the caption then moves up to the top of the
        // cell.
        if (groesse.width() > box.width() || groesse.height() > box.height())
            groesse = QSize();
        const int x = m_bBildZentrieren ? zelle.x() + (box.width() - groesse.width()) / 2 : zelle.x();
        if (!groesse.isEmpty()) {
            // Decoded at the box's device size and freed right after.
            const QImage bild = DruckBildLaden(*pBild, groesse);
            if (!bild.isNull())
                painter.drawImage(QRect(QPoint(x, zelle.y()), groesse), bild);
        }
        unterschrift.moveTop(zelle.y() + std::max(0, groesse.height()));
        BildUnterschrift(&painter, *pBild, unterschrift);
        if (m_bMitRahmen) {
            // The caption has left its own text colour in the painter, so the frame's pen is set
            // again for each cell.
            painter.setPen(rahmen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(unterschrift);
            painter.drawRect(QRect(zelle.x(), zelle.y(), zelle.width(), std::max(0, groesse.height())));
        }
    }
}

// Ends what OnBeginPrinting started. Drucken calls it on each way out, because m_pDevice points to
// a printer that this object does not own.
void CDrucken::OnEndPrinting()
{
    m_kopfFont = QFont();
    m_fussFont = QFont();
    m_unterschriftFont = QFont();
    m_dbKeys.clear();
    m_dbNamen.clear();
    m_pDevice = nullptr;
}

// Runs a whole job and returns an empty string on success, else the text for the error box. It is
// also called for each repaint of the preview, so it plans everything anew from the INI and the
// device.
QString CDrucken::Drucken(QPrinter& printer, const PrivateProfile& ini, bool bVorschau)
{
    // Must come before OnBeginPrinting: with the full page set, the printer's width and height
    // cover the whole sheet and the margins of the INI count from the paper's edge.
    printer.setFullPage(true);
    const int nSeiten = OnBeginPrinting(printer, ini, bVorschau);
    // The preview shows every page; the printer keeps the last print's range for the next one.
    int nVon = 1;
    // At least 1, so a list without entries still gives one page, which stays blank because
    // OnPrint is skipped when nSeiten is 0.
    int nBis = std::max(1, nSeiten);
    // The range is cut to the pages there are: 3 to 9 of a 5-page job prints 3 to 5. An end before
    // the start prints the start page alone.
    if (!bVorschau && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        nVon = printer.fromPage();
        nBis = std::min(nBis, std::max(nVon, printer.toPage()));
    }
    // A range that begins behind the last page, such as 7 to 9 of 5, prints nothing and is not
    // reported as an error.
    if (nVon > nBis) {
        OnEndPrinting();
        return {};
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        OnEndPrinting();
        return DruckerFehler(printer);
    }
    for (int nSeite = nVon; nSeite <= nBis; ++nSeite) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on. A refusal ends the loop, and the check of the printer's state below decides
        // whether it counts as a failure.
        if (nSeite > nVon && !printer.newPage())
            break;
        if (nSeiten > 0)
            OnPrint(painter, nSeite);
    }
    // end() comes first because it finishes the output; the state read after it covers the whole
    // job.
    const bool bOk = painter.end() && printer.printerState() != QPrinter::Error;
    OnEndPrinting();
    return bOk ? QString() : DruckerFehler(printer);
}
