#include "admin/BildImport.h"

#include "admin/BildKonvertieren.h"
#include "admin/ImportKopierer.h"
#include "core/db/Kuvo.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "core/image/FileThumbnail.h"
#include "core/image/ThumbnailBlob.h"
#include "core/image/ThumbnailMaker.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "ui/LongOperationPump.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int HINT_TEXTE_SPEICHERN = 13;
constexpr int HINT_LISTE_GEAENDERT = 11;

QString quellExtension(const QString& strPfad)
{
    return QFileInfo(strPfad).suffix();
}

QString systemText(int nErrno)
{
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

// Moves the finished copy into its store path in one step (same file system: the copy
// lies in the database folder). 0 or the errno value.
int insZiel(const QString& strKopie, const QString& strZiel)
{
    if (std::rename(QFile::encodeName(strKopie).constData(), QFile::encodeName(strZiel).constData()) != 0)
        return errno;
    return 0;
}

} // namespace

QString ImportExtension(int nSpeichernAls)
{
    switch (nSpeichernAls) {
    case 1:
        return QStringLiteral("BMP");
    case 2:
        return QStringLiteral("GIF");
    case 3:
        return QStringLiteral("PNG");
    case 4:
        return QStringLiteral("TIF");
    case 5:
        return QStringLiteral("JPG");
    default:
        return QString();
    }
}

CBildImport::CBildImport(CKuvo& kuvo, CBildArray& liste, ImportUmgebung umgebung)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_umgebung(std::move(umgebung))
{
}

CBildImport::~CBildImport() = default;

QString CBildImport::GespeicherteExtension(const QString& strQuelle, int nSpeichernAls)
{
    const QString quelle = quellExtension(strQuelle);
    const QString ziel = ImportExtension(nSpeichernAls);
    const QString ext = ziel.isEmpty() || ThumbnailBlob::IsRawThumbnailType(quelle) ? quelle : ziel;
    return ext.left(CBild::EXTENTION_MAX);
}

bool CBildImport::FragePlatz(const QString& strVerzeichnis)
{
    const auto query = CoreServices::current().freeSpaceQuery;
    const qint64 nFrei
        = query ? query(strVerzeichnis, nullptr) : CUtilPfad::GetFreeDiskSpaceMB(strVerzeichnis);
    const int nMin = CIniFile::GetProgramInt(SettingsKeys::Allgemein::MinFreeDiskSpace);
    // Unsigned as the program always compared: an unknown size (-1) asks nothing.
    if (quint64(nFrei) >= quint64(qint64(nMin)))
        return false;
    QString strLaufwerk = QStorageInfo(strVerzeichnis).rootPath();
    if (strLaufwerk.isEmpty())
        strLaufwerk = strVerzeichnis;
    const QString text = StringTable::format(Res::IDS_IMPORT_WENIG_PLATZ, { strLaufwerk, nFrei, nMin });
    return Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_JA_NEIN, text) == CRueckmeldung::IDYES;
}

bool CBildImport::ImportEinBild(CBild& bild, const BILDDATEN_EINTRAG* pEintrag, int nSpeichernAls,
    const QString& strQuelle, int nQuality, const KONVERTDATEN* pKonvert, const QString& strKopie,
    bool& bAbbrechen, QString& strGespeichert)
{
    bAbbrechen = false;
    strGespeichert.clear();
    const bool bKopien = m_kuvo.IsDuplikate();
    if (bKopien && FragePlatz(m_kuvo.GetVerzeichnis())) {
        bAbbrechen = true;
        return false;
    }
    const QString strExt = GespeicherteExtension(strQuelle, nSpeichernAls);
    bild.SetExtention(strExt);

    bild.SetText(strQuelle, CBild::TEXT_HERKUNFT);
    if (pEintrag) {
        if (!pEintrag->Herkunft.isEmpty())
            bild.SetText(pEintrag->Herkunft, CBild::TEXT_HERKUNFT);
        CUtilExport::BildDatenEintragToBild(*pEintrag, bild);
    }
    if (!bKopien)
        bild.SetText(strQuelle, CBild::TEXT_DATEINAME);

    const qint64 nKey = m_kuvo.AddBild(bild);
    if (nKey == 0)
        return false;
    if (!bKopien)
        return true;

    auto zurueck = [&] {
        m_kuvo.DeleteBild(nKey, QString());
        bild.m_nKey = 0;
        return false;
    };
    QString strFehler;
    const QString strZiel = m_kuvo.MakeBildPath(nKey, strExt, &strFehler);
    if (strZiel.isEmpty()) {
        if (!strFehler.isEmpty())
            Rueckmeldung().AddFehlerZeile(strFehler);
        return zurueck();
    }

    bool bOk = false;
    if (strExt.compare(quellExtension(strQuelle), Qt::CaseInsensitive) != 0) {
        // Another type: the one road that decodes the whole picture.
        bOk = (bild.GetBitmap() || bild.LoadBitmap(strQuelle, false))
            && bild.SaveBitmap(strZiel, false, nQuality);
    } else if (pKonvert) {
        bOk = (bild.GetBitmap() || bild.LoadBitmap(strQuelle, false))
            && SaveBildKonvertiert(bild, strZiel, *pKonvert, strQuelle) && m_kuvo.UpdateBildSize(bild);
    } else {
        const int nFehler = strKopie.isEmpty() ? CUtilPfad::CopyFileReplace(strQuelle, strZiel)
                                               : insZiel(strKopie, strZiel);
        bOk = nFehler == 0;
        if (!bOk) {
            DEBUG_MELDUNG("Fehler bei CopyFile: %d", nFehler);
            Rueckmeldung().AddFehlerZeile(
                StringTable::format(Res::IDS_IMPORT_NICHT_KOPIERT, { strQuelle, systemText(nFehler) }));
        }
    }
    bild.FreeBitmap();
    if (!bOk) {
        QFile::remove(strZiel);
        return zurueck();
    }
    strGespeichert = strZiel;
    return true;
}

// ---- the run ------------------------------------------------------------------------------

struct CBildImport::Lauf
{
    enum class Weg { Kopie, Konvertierung, Link };

    struct Platz
    {
        bool leer = false; ///< empty path: passed over
        bool gesendet = false;
        bool thumbnailDa = false;
        bool kopieDa = false;
        Weg weg = Weg::Kopie;
        QString kopie; ///< temporary copy in the database folder, while it may exist
        FileThumbnail::Result thumbnail;
        CImportKopierer::Ergebnis metadaten;
    };

    std::vector<Platz> plaetze;
    QStringList kopienOffen; ///< every temporary name handed out and not yet moved or removed
};

CBildImport::Ergebnis CBildImport::ImportBilder(const QStringList& pfade, const IMPORTOPTION* pOption,
    const CBildDatenArray* pEintraege, const KONVERTDATEN* pKonvert)
{
    Ergebnis ergebnis;
    if (!m_kuvo.IsOpen() || m_kuvo.IsReadOnly())
        return ergebnis;
    CRueckmeldung& rueck = Rueckmeldung();
    const int nQuality = CIniFile::GetProgramInt(SettingsKeys::Write::BitmapQuality);
    const int nSpeichernAls = pOption ? pOption->nSpeichernAls : 0;
    const bool bKopien = m_kuvo.IsDuplikate();
    const QString strVerzeichnis = m_kuvo.GetVerzeichnis();

    if (m_umgebung.hinweis)
        m_umgebung.hinweis(HINT_TEXTE_SPEICHERN);
    rueck.ResetAbbruch();
    rueck.FehlerListeLeeren();
    CMyWaitCursor warten;
    m_liste.DeleteAll(true);
    const int nAnzahl = int(pfade.size());
    rueck.FortschrittStart(nAnzahl, StringTable::load(Res::IDS_IMPORTIERE_BILDER));

    Lauf lauf;
    lauf.plaetze.resize(size_t(nAnzahl));

    auto arbeit = [&] {
        CThumbnailMaker maker(m_nThreads);
        std::optional<CImportKopierer> kopierer;
        kopierer.emplace();
        const int nInFlight = 2 * std::max(1, maker.threadCount());
        QObject::connect(&maker, &CThumbnailMaker::thumbnailMade, &maker,
            [&lauf](qint64 id, const FileThumbnail::Result& r) {
                auto& platz = lauf.plaetze[size_t(id)];
                platz.thumbnail = r;
                platz.thumbnailDa = true;
            });
        QObject::connect(
            &*kopierer, &CImportKopierer::kopiert, &*kopierer, [&lauf](const CImportKopierer::Ergebnis& r) {
                auto& platz = lauf.plaetze[size_t(r.id)];
                platz.metadaten = r;
                platz.kopieDa = true;
            });
        // Wakes the wait below now and then, so Esc and the progress are looked at even
        // while a large file is being copied.
        QTimer wecker;
        wecker.start(50);

        const QString strKopieStamm
            = strVerzeichnis + QStringLiteral(".import-%1-").arg(QCoreApplication::applicationPid());
        const bool bIntern = CBild::IsThumbnailIntern();
        int nGesendet = 0;
        // In list order, never more than nInFlight ahead of the file the GUI thread takes
        // next: that bounds the thumbnails and copies waiting.
        auto senden = [&](int nNaechster) {
            while (nGesendet < nAnzahl && nGesendet - nNaechster < nInFlight) {
                auto& platz = lauf.plaetze[size_t(nGesendet)];
                const QString& strPfad = pfade[nGesendet];
                if (strPfad.isEmpty()) {
                    platz.leer = true;
                    ++nGesendet;
                    continue;
                }
                const QString strExt = GespeicherteExtension(strPfad, nSpeichernAls);
                if (!bKopien)
                    platz.weg = Lauf::Weg::Link;
                else if (pKonvert || strExt.compare(quellExtension(strPfad), Qt::CaseInsensitive) != 0)
                    platz.weg = Lauf::Weg::Konvertierung;
                FileThumbnail::Input input;
                input.path = strPfad;
                input.intern = bIntern;
                maker.queue(nGesendet, input);
                CImportKopierer::Auftrag auftrag;
                auftrag.id = nGesendet;
                auftrag.quelle = strPfad;
                if (platz.weg == Lauf::Weg::Kopie) {
                    platz.kopie = strKopieStamm + QString::number(nGesendet) + QStringLiteral(".tmp");
                    auftrag.ziel = platz.kopie;
                    lauf.kopienOffen.append(platz.kopie);
                }
                kopierer->queue(auftrag);
                platz.gesendet = true;
                ++nGesendet;
            }
        };

        LongOperationPump pumpe(m_umgebung.eingabeFenster);
        LongOperationPump* pPumpe = &pumpe;

        QElapsedTimer uhr;
        uhr.start();
        qint64 nLetzterBlick = -1;
        bool bEsc = false;
        auto blick = [&](int n) {
            const qint64 jetzt = uhr.elapsed();
            if (nLetzterBlick >= 0 && jetzt - nLetzterBlick < CKuvo::GetFortschrittIntervall())
                return;
            nLetzterBlick = jetzt;
            rueck.FortschrittPos(n);
            if (rueck.IsAbbruch())
                bEsc = true;
            warten.Restore();
            if (m_umgebung.titelProzent)
                m_umgebung.titelProzent(nAnzahl > 0 ? int(qint64(100) * n / nAnzahl) : 100);
        };

        std::vector<std::unique_ptr<CBild>> batchBilder;
        QStringList batchDateien;
        bool bTransaktion = false;
        bool bStopp = false;
        int nImBatch = 0;

        auto commit = [&] {
            if (!bTransaktion)
                return;
            bTransaktion = false;
            nImBatch = 0;
            if (!m_kuvo.CommitTransaction()) {
                // Rolled back: its records are gone, so their files go too.
                for (const QString& strDatei : std::as_const(batchDateien))
                    QFile::remove(strDatei);
                for (const auto& pBild : batchBilder)
                    rueck.AddFehlerZeile(StringTable::format(
                        Res::IDS_IMPORT_NICHT_GESPEICHERT, { pBild->GetText(CBild::TEXT_HERKUNFT) }));
                ergebnis.fehler += int(batchBilder.size());
                batchBilder.clear();
                batchDateien.clear();
                bStopp = true;
                ergebnis.abgebrochen = true;
                return;
            }
            ++ergebnis.transaktionen;
            for (auto& pBild : batchBilder) {
                CBild* p = pBild.release();
                m_liste.Add(p);
                p->LimitThumbnails();
                ++ergebnis.gespeichert;
            }
            batchBilder.clear();
            batchDateien.clear();
        };

        auto fehler = [&](const QString& strPfad) {
            rueck.AddFehlerZeile(StringTable::format(Res::IDS_IMPORT_NICHT_GESPEICHERT, { strPfad }));
            ++ergebnis.fehler;
        };

        auto verarbeiten = [&](int n) {
            auto& platz = lauf.plaetze[size_t(n)];
            const QString& strPfad = pfade[n];
            auto entsorgen = [&] {
                if (!platz.kopie.isEmpty()) {
                    QFile::remove(platz.kopie);
                    lauf.kopienOffen.removeOne(platz.kopie);
                    platz.kopie.clear();
                }
            };
            if (platz.thumbnail.reason != FileThumbnail::Reason::Made || platz.metadaten.fehler != 0) {
                if (platz.metadaten.fehler != 0)
                    rueck.AddFehlerZeile(StringTable::format(
                        Res::IDS_IMPORT_NICHT_KOPIERT, { strPfad, systemText(platz.metadaten.fehler) }));
                entsorgen();
                fehler(strPfad);
                return;
            }
            auto pBild = std::make_unique<CBild>();
            pBild->SetBildSize(platz.thumbnail.pictureSize.width(), platz.thumbnail.pictureSize.height());
            pBild->AdoptThumbnail(std::move(platz.thumbnail.thumbnail));
            platz.thumbnail = {};
            pBild->TakeFileMetadata(platz.metadaten.metadaten);
            platz.metadaten = {};
            PrepareImportedBild(pBild.get());
            if (pOption
                && !CUtilDatum::IsPixelCountInRange(pOption->strMinPixel, pOption->strMaxPixel, *pBild)) {
                entsorgen();
                ++ergebnis.gefiltert;
                return;
            }
            if (!bTransaktion) {
                if (!m_kuvo.BeginTransaction()) {
                    entsorgen();
                    fehler(strPfad);
                    bStopp = true;
                    ergebnis.abgebrochen = true;
                    return;
                }
                bTransaktion = true;
            }
            bool bAbbrechen = false;
            QString strGespeichert;
            const BILDDATEN_EINTRAG* pEintrag = pEintraege ? pEintraege->GetAt(n) : nullptr;
            const bool bOk = ImportEinBild(*pBild, pEintrag, nSpeichernAls, strPfad, nQuality, pKonvert,
                platz.kopie, bAbbrechen, strGespeichert);
            if (!platz.kopie.isEmpty() && !QFile::exists(platz.kopie))
                lauf.kopienOffen.removeOne(platz.kopie); // moved into the store
            entsorgen();
            if (!bOk) {
                fehler(strPfad);
                if (bAbbrechen) {
                    bStopp = true;
                    ergebnis.abgebrochen = true;
                }
                return;
            }
            if (!strGespeichert.isEmpty()) {
                batchDateien.append(strGespeichert);
                if (m_umgebung.audioKopieren)
                    m_umgebung.audioKopieren(strPfad, strGespeichert);
            }
            pBild->FreeBitmap();
            batchBilder.push_back(std::move(pBild));
            if (++nImBatch >= m_nBatch)
                commit();
        };

        pPumpe->run([&] {
            int n = 0;
            senden(n);
            while (n < nAnzahl && !bStopp) {
                auto& platz = lauf.plaetze[size_t(n)];
                if (platz.leer) {
                    ++n;
                    continue;
                }
                if (!platz.thumbnailDa || !platz.kopieDa) {
                    pPumpe->poll();
                    if (!platz.thumbnailDa || !platz.kopieDa)
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                    blick(n);
                    continue;
                }
                verarbeiten(n);
                ++n;
                senden(n);
                blick(n);
                // Esc ends the run once the batch under way is committed.
                if (bEsc && !bTransaktion) {
                    bStopp = true;
                    ergebnis.abgebrochen = true;
                }
            }
            commit();
            rueck.FortschrittPos(n);
        });

        // No worker writes after this: the maker's jobs are dropped, the kopierer joined.
        maker.cancel();
        kopierer.reset();
        for (const QString& strKopie : std::as_const(lauf.kopienOffen))
            QFile::remove(strKopie);
        lauf.kopienOffen.clear();
    };
    arbeit();

    if (m_umgebung.titelProzent)
        m_umgebung.titelProzent(-1);
    if (m_umgebung.markierteAnzeigen)
        m_umgebung.markierteAnzeigen();
    rueck.ShowFoundCount(m_liste.GetSize());
    rueck.FortschrittEnde();
    rueck.ZeigeFehlerListe();
    if (ergebnis.gefiltert > 0)
        rueck.ProgMessageBox(CRueckmeldung::ART_STATUSZEILE,
            StringTable::format(Res::IDS_IMPORT_GEFILTERT, { ergebnis.gefiltert }));
    if (m_liste.GetSize() > 0 && m_umgebung.hinweis)
        m_umgebung.hinweis(HINT_LISTE_GEAENDERT);
    return ergebnis;
}
