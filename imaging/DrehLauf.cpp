#include "imaging/DrehLauf.h"

#include "core/db/ImportReste.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/BildServices.h"
#include "core/util/UtilPfad.h"
#include "imaging/BildsizeRechnung.h"
#include "imaging/ImagingIds.h"
#include "platform/wmf/WmfBild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QFile>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// True when the file's first bytes say metafile: it is skipped without being drawn.
bool DlIstMetafile(const QString& strPfad)
{
    QFile f(strPfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray kopf = f.read(64);
    return WmfBild::IsWmf(kopf) || WmfBild::IsEmf(kopf);
}

/// The line of the error list for a picture that was not stored.
QString DlFehlerZeile(const QString& strPfad, const QString& strGrund)
{
    QString text = StringTable::load(Res::IDS_BILD_EINFUEGEN);
    if (!strGrund.isEmpty())
        text += u' ' + strGrund;
    return StringTable::format(Res::IDS_DREHEN_FEHLER, { strPfad, text });
}

/// `quelle` turned by `nTyp` quarter turns clockwise (its lower two bits), then flipped left to
/// right for types 4 to 7, into `ziel`, whose buffer is used again when it has the size and
/// format already (null when the layout is not one of 32 bits per pixel: the caller turns it
/// otherwise). A worker keeps its `ziel` from picture to picture: a fresh buffer of tens of
/// megabytes per picture cost more in page faults than the turn itself.
bool DlDrehenIn(const QImage& quelle, int nTyp, QImage& ziel)
{
    const QImage::Format format = quelle.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int w = quelle.width(), h = quelle.height();
    const int r = nTyp & 3;
    const bool bSpiegeln = nTyp >= 4;
    const QSize groesse = r % 2 == 1 ? QSize(h, w) : QSize(w, h);
    if (ziel.size() != groesse || ziel.format() != format || !ziel.isDetached())
        ziel = QImage(groesse, format);
    if (ziel.isNull())
        return false;
    const int zw = groesse.width(), zh = groesse.height();
    const auto* pQuelle = reinterpret_cast<const quint32*>(quelle.constBits());
    const qsizetype nQuelle = quelle.bytesPerLine() / 4;
    // Each row of the result walks the source in a straight line: the pixel of x = 0 and the
    // step from one x to the next, by the turn (the flip walks the same line backwards).
    const auto anfang = [&](int y, int xt) -> qsizetype {
        switch (r) {
        case 1:
            return qsizetype(h - 1 - xt) * nQuelle + y;
        case 2:
            return qsizetype(h - 1 - y) * nQuelle + (w - 1 - xt);
        case 3:
            return qsizetype(xt) * nQuelle + (w - 1 - y);
        default:
            return qsizetype(y) * nQuelle + xt;
        }
    };
    const qsizetype schrittTurn = r == 1 ? -nQuelle : r == 2 ? -1 : r == 3 ? nQuelle : 1;
    const qsizetype schritt = bSpiegeln ? -schrittTurn : schrittTurn;
    constexpr int kKachel = 64;
    // In tiles, so the rows read across stay in the cache.
    for (int ty = 0; ty < zh; ty += kKachel)
        for (int tx = 0; tx < zw; tx += kKachel) {
            const int xEnde = std::min(zw, tx + kKachel);
            for (int y = ty; y < std::min(zh, ty + kKachel); ++y) {
                auto* pZiel = reinterpret_cast<quint32*>(ziel.scanLine(y));
                const quint32* p = pQuelle + anfang(y, bSpiegeln ? zw - 1 - tx : tx);
                for (int x = tx; x < xEnde; ++x, p += schritt)
                    pZiel[x] = *p;
            }
        }
    return true;
}

} // namespace

QString CDrehLauf::ZielExtension(int nFormat, const QString& strQuelle)
{
    if (nFormat >= 0 && nFormat <= 4)
        return CUtilBitmap::GetFormatExtension(nFormat).mid(1);
    QString strExt = strQuelle.startsWith(u'.') ? strQuelle.mid(1) : strQuelle;
    static const QStringList kSchreibbar
        = { u"bmp"_s, u"gif"_s, u"jpg"_s, u"jpeg"_s, u"png"_s, u"tif"_s, u"tiff"_s };
    int nTyp = -1;
    if (kSchreibbar.contains(strExt, Qt::CaseInsensitive)
        && CUtilSpeichern::GetEncoderByExtension(strExt, nTyp) && CBildEncoder::IsAvailable(nTyp))
        return strExt;
    return u"jpg"_s;
}

CDrehLauf::Ergebnis CDrehLauf::Machen(const Auftrag& auftrag, std::stop_token stop)
{
    Ergebnis ergebnis;
    if (auftrag.strQuelle.isEmpty() || DlIstMetafile(auftrag.strQuelle))
        return ergebnis;
    std::unique_ptr<GdiBitmap> pQuelle = CUtilBitmap::LoadBitmapFile(auftrag.strQuelle);
    if (!pQuelle || pQuelle->image.isNull() || CUtilBitmap::IsMetafile(*pQuelle) || stop.stop_requested())
        return ergebnis;
    ergebnis.bGeeignet = true;

    GdiBitmap neu;
    // Each worker thread turns into a buffer of its own, kept while it lives (one run).
    thread_local QImage t_puffer;
    if (auftrag.nTyp != 0 && auftrag.bKopien && DlDrehenIn(pQuelle->image, auftrag.nTyp, t_puffer))
        neu.image = t_puffer;
    else
        neu.image = CBildsizeRechnung::RotateFlip(pQuelle->image, auftrag.nTyp);
    // Turned or mirrored, the copy stands as stored: Orientation 1, its own size.
    if (CUtilSpeichern::CopyPropertyItemsFitted(*pQuelle, neu, auftrag.nTyp != 0) && auftrag.bThumbnailItems)
        CUtilSpeichern::SetThumbnailItems(neu);
    pQuelle.reset();
    ergebnis.datei.groesse = neu.image.size();
    ergebnis.datei.strExtension = auftrag.strExtension;
    ergebnis.datei.thumbnail = CBild::ThumbnailAusBitmap(neu, neu.image.size(), auftrag.bIntern);

    if (!auftrag.bKopien) {
        // A database that links its files: the picture goes to the save dialog as it is.
        ergebnis.bitmap = std::move(neu);
        return ergebnis;
    }
    if (CUtilPfad::IsReadOnlyMedium(auftrag.strOrdner)) {
        ergebnis.strFehler = StringTable::load(Res::IDS_NEU_ORDNER_SCHREIBGESCHUETZT);
        return ergebnis;
    }
    if (stop.stop_requested())
        return ergebnis;
    CBildEncoder::Status status = CBildEncoder::Status::Ok;
    if (!CUtilSpeichern::SaveImageQuiet(auftrag.strDatei, &neu, &status, auftrag.nQualitaet)) {
        ergebnis.strFehler = StringTable::format(
            Res::IDS_NEU_DATEI, { QString::fromLatin1(CBildEncoder::StatusName(status)) });
        return ergebnis;
    }
    ergebnis.datei.strDatei = auftrag.strDatei;
    return ergebnis;
}

CDrehLauf::Bilanz CDrehLauf::Ausfuehren(CBildArray& liste, qsizetype nAnzahl, const Einstellung& einstellung,
    LongOperationPump& pumpe, const Schritt& schritt)
{
    Bilanz bilanz;
    IBildDokument* pDokument = BildServices::GetDokument();
    if (!pDokument || !pDokument->IsDatenbankWritable())
        return bilanz;
    const bool bKopien = pDokument->KeepsCopies();
    QString strOrdner = pDokument->GetDBPath(QString());
    if (bKopien && strOrdner.isEmpty())
        return bilanz;
    if (!strOrdner.isEmpty() && !strOrdner.endsWith(u'/'))
        strOrdner += u'/';

    // The candidates in list order, with what their workers need; read here, on this thread.
    struct Kandidat
    {
        CBild* pBild;
        Auftrag auftrag;
    };
    std::vector<Kandidat> kandidaten;
    Auftrag vorlage;
    vorlage.nTyp = einstellung.nTyp;
    vorlage.strOrdner = strOrdner;
    vorlage.nQualitaet = CIniFile::GetProgramInt(SettingsKeys::Write::BitmapQuality);
    vorlage.bThumbnailItems = CIniFile::GetProgramInt(SettingsKeys::Allgemein::MitThumbnailProperties) != 0;
    vorlage.bIntern = CBild::IsThumbnailIntern();
    for (qsizetype i = 0; i < std::min(nAnzahl, liste.GetSize()); ++i) {
        CBild* pBild = liste.GetAt(i);
        if (!pBild || (einstellung.bNurMarkiert && (pBild->m_nFlags & CBild::FLAG_SELECTED) == 0))
            continue;
        Kandidat k { pBild, vorlage };
        k.auftrag.strQuelle = pBild->GetBildPath();
        QString strEigene = pBild->GetExtention();
        if (strEigene.isEmpty())
            strEigene = k.auftrag.strQuelle.mid(k.auftrag.strQuelle.lastIndexOf(u'.') + 1);
        k.auftrag.strExtension = ZielExtension(einstellung.nFormat, strEigene);
        kandidaten.push_back(std::move(k));
    }

    struct Platz
    {
        Ergebnis ergebnis;
    };
    OrderedPipeline<Platz> pipeline(pumpe, { 0 });
    // The files of the candidates, named when they are sent and removed unless they became a
    // store file, also for candidates sent but not taken.
    std::vector<QString> dateien(kandidaten.size());
    static int s_nLaeufe = 0;
    const int nLauf = ++s_nLaeufe;
    int nFertig = 0;
    pipeline.send = [&](int n, Platz&, auto& jobs) {
        Auftrag auftrag = kandidaten[size_t(n)].auftrag;
        auftrag.bKopien = bKopien;
        if (bKopien) {
            // A name of this run alone; the encoder makes the file, with the usual mode.
            auftrag.strDatei = ImportReste::paarVorlage(strOrdner, auftrag.strExtension)
                                   .replace(u"XXXXXX"_s, u"dreh%1n%2"_s.arg(nLauf).arg(n));
            dateien[size_t(n)] = auftrag.strDatei;
        }
        jobs.add(
            0, [auftrag](std::stop_token stop) { return Machen(auftrag, stop); }, &Platz::ergebnis);
    };
    pipeline.take = [&](int n, Platz& platz, std::exception_ptr fehler) {
        const Kandidat& k = kandidaten[size_t(n)];
        Ergebnis& e = platz.ergebnis;
        if (fehler) {
            e = Ergebnis();
            e.bGeeignet = true;
            e.strFehler = StringTable::format(Res::IDS_NEU_DATEI, { QString() });
        }
        bool bOk = false;
        if (e.bGeeignet) {
            CRueckmeldung& rueck = Rueckmeldung();
            QString strGrund = e.strFehler;
            QStringList gehalten;
            if (strGrund.isEmpty() && e.bitmap) {
                // A linking database: the save dialog of the bitmap form; its boxes become the
                // picture's line.
                MessageHold halten;
                bOk = CBild::AddBitmapAsNewBild(
                    *e.bitmap, k.pBild, e.datei.strExtension, einstellung.nTyp != 0);
                gehalten = halten.heldTexts();
            } else if (strGrund.isEmpty()) {
                bOk = CBild::AddBitmapAsNewBild(e.datei, k.pBild, &strGrund);
            }
            for (const QString& text : std::as_const(gehalten))
                if (text != StringTable::load(Res::IDS_BILD_EINFUEGEN))
                    strGrund += (strGrund.isEmpty() ? QString() : u" "_s) + text;
            if (bOk) {
                ++bilanz.nGespeichert;
                if (!strGrund.isEmpty())
                    rueck.AddFehlerZeile(
                        StringTable::format(Res::IDS_DREHEN_FEHLER, { k.auftrag.strQuelle, strGrund }));
            } else {
                ++bilanz.nFehler;
                rueck.AddFehlerZeile(DlFehlerZeile(k.auftrag.strQuelle, strGrund));
            }
            ++nFertig;
        }
        if (!dateien[size_t(n)].isEmpty() && !bOk)
            QFile::remove(dateien[size_t(n)]);
        dateien[size_t(n)].clear();
        if (e.bGeeignet && schritt && schritt(nFertig)) {
            bilanz.bAbgebrochen = true;
            return false;
        }
        return true;
    };
    pipeline.tick = [&](int) {
        if (schritt && schritt(nFertig)) {
            bilanz.bAbgebrochen = true;
            return false;
        }
        return true;
    };
    pipeline.run(int(kandidaten.size()));
    // Candidates sent but not taken (a cancel) leave no files behind; their workers are joined.
    for (const QString& strDatei : dateien)
        if (!strDatei.isEmpty())
            QFile::remove(strDatei);
    return bilanz;
}
