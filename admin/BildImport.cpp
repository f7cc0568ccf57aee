#include "admin/BildImport.h"

#include "admin/AdminIds.h"
#include "admin/BildKonvertieren.h"
#include "admin/ImportKopierer.h"
#include "core/db/ImportReste.h"
#include "core/db/Kuvo.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "core/image/BildLesbarkeit.h"
#include "core/image/FileThumbnail.h"
#include "core/image/ThumbnailBlob.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ProcessSettings.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace {

QString quellExtension(const QString& strPfad)
{
    return QFileInfo(strPfad).suffix();
}

QString systemText(int nErrno)
{
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

// The line of the error list for a file the import refused: the path, the German reason and,
// where a library said why, its own words after it.
QString grundZeile(const QString& strPfad, const QString& strGrund, const QString& strBibliothek = {})
{
    const QString grund
        = strBibliothek.isEmpty() ? strGrund : strGrund + QStringLiteral(" (%1)").arg(strBibliothek);
    return StringTable::format(Res::IDS_IMPORT_GRUND, { strPfad, grund });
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
    const auto query = ProcessSettings::current().freeSpaceQuery;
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
    bool& bAbbrechen, QString& strWartend, QString& strZiel)
{
    bAbbrechen = false;
    strWartend.clear();
    strZiel.clear();
    CRueckmeldung& rueck = Rueckmeldung();
    const bool bKopien = m_kuvo.IsDuplikate();
    if (bKopien && FragePlatz(m_kuvo.GetVerzeichnis())) {
        bAbbrechen = true;
        return false;
    }
    const QString strExt = GespeicherteExtension(strQuelle, nSpeichernAls);
    bild.SetExtention(strExt);

    bild.SetText(strQuelle, CBild::TEXT_HERKUNFT);
    if (pEintrag) {
        if (m_bHerkunftAusEintrag || !pEintrag->Herkunft.isEmpty())
            bild.SetText(pEintrag->Herkunft, CBild::TEXT_HERKUNFT);
        CUtilExport::BildDatenEintragToBild(*pEintrag, bild);
    }
    if (!bKopien)
        bild.SetText(strQuelle, CBild::TEXT_DATEINAME);

    const qint64 nKey = m_kuvo.AddBild(bild);
    if (nKey == 0) {
        rueck.AddFehlerZeile(grundZeile(strQuelle, StringTable::load(Res::IDS_IMPORT_GRUND_EINTRAG)));
        return false;
    }
    if (!bKopien)
        return true;

    auto zurueck = [&](const QString& strZeile) {
        rueck.AddFehlerZeile(strZeile);
        m_kuvo.DeleteBild(nKey, QString());
        bild.m_nKey = 0;
        return false;
    };
    QString strFehler;
    const QString strStore = m_kuvo.MakeBildPath(nKey, strExt, &strFehler);
    if (strStore.isEmpty())
        return zurueck(grundZeile(
            strQuelle, strFehler.isEmpty() ? StringTable::load(Res::IDS_IMPORT_GRUND_SPEICHERN) : strFehler));
    // A file under the new key's name (left by another program, or by a run before whose record
    // was lost) is not ours to replace.
    if (QFileInfo(strStore).exists() || QFileInfo(strStore).isSymLink())
        return zurueck(
            grundZeile(strQuelle, StringTable::format(Res::IDS_IMPORT_GRUND_ZIEL_VORHANDEN, { strStore })));

    // The file waits beside the store until its record is committed.
    const QString strNeu = ImportReste::wartendName(m_kuvo.GetVerzeichnis(), nKey, strExt);
    QFile::remove(strNeu);
    bool bOk = false;
    if (strExt.compare(quellExtension(strQuelle), Qt::CaseInsensitive) != 0) {
        // Another type: the one road that decodes the whole picture.
        bOk = (bild.GetBitmap() || bild.LoadBitmap(strQuelle, false))
            && bild.SaveBitmap(strNeu, false, nQuality);
    } else if (pKonvert) {
        bOk = (bild.GetBitmap() || bild.LoadBitmap(strQuelle, false))
            && SaveBildKonvertiert(bild, strNeu, *pKonvert, strQuelle) && m_kuvo.UpdateBildSize(bild);
    } else {
        int nFehler = 0;
        if (strKopie.isEmpty())
            nFehler = CUtilPfad::CopyFileReplace(strQuelle, strNeu);
        else if (std::rename(QFile::encodeName(strKopie).constData(), QFile::encodeName(strNeu).constData())
            != 0)
            nFehler = errno;
        if (nFehler != 0) {
            DEBUG_MELDUNG("Fehler bei CopyFile: %d", nFehler);
            bild.FreeBitmap();
            QFile::remove(strNeu);
            return zurueck(
                StringTable::format(Res::IDS_IMPORT_NICHT_KOPIERT, { strQuelle, systemText(nFehler) }));
        }
        bOk = true;
    }
    bild.FreeBitmap();
    if (!bOk) {
        QFile::remove(strNeu);
        return zurueck(grundZeile(strQuelle, StringTable::load(Res::IDS_IMPORT_GRUND_SPEICHERN)));
    }
    strWartend = strNeu;
    strZiel = strStore;
    return true;
}

// ---- the run ------------------------------------------------------------------------------

// The thumbnail stage's result: the thumbnail, or why there is none in the decoder's words.
struct Vorschau
{
    FileThumbnail::Result bild;
    QString bibliothek; ///< what the decoder said of a file it could not read; empty when it was read
};

// One file on its way through the pipeline, from its send to its take.
struct CBildImport::Platz
{
    enum class Weg { Kopie, Konvertierung, Link };

    bool leer = false; ///< empty path: passed over
    CBildImport::Vorbereitet vorbereitet; ///< a prepared picture: its file, name and record
    Weg weg = Weg::Kopie;
    QString kopie; ///< temporary copy in the database folder, while it may exist
    Vorschau vorschau;
    CImportKopierer::Ergebnis metadaten;
};

// What one run works on: files by their paths, or pictures the caller prepares.
struct CBildImport::Lauf
{
    const QStringList* pPfade = nullptr;
    const Vorbereiter* pVorbereiter = nullptr;
    int nAnzahl = 0;
    qint64 nFortschritt = 0;
    QString strFehlerTitel;
    const IMPORTOPTION* pOption = nullptr;
    const CBildDatenArray* pEintraege = nullptr;
    const KONVERTDATEN* pKonvert = nullptr;
};

CBildImport::Ergebnis CBildImport::ImportBilder(const QStringList& pfade, const IMPORTOPTION* pOption,
    const CBildDatenArray* pEintraege, const KONVERTDATEN* pKonvert)
{
    Lauf lauf;
    lauf.pPfade = &pfade;
    lauf.nAnzahl = int(pfade.size());
    lauf.nFortschritt = lauf.nAnzahl;
    lauf.pOption = pOption;
    lauf.pEintraege = pEintraege;
    lauf.pKonvert = pKonvert;
    return Ausfuehren(lauf);
}

CBildImport::Ergebnis CBildImport::ImportVorbereitet(
    int nAnzahl, const Vorbereiter& vorbereiten, qint64 nFortschritt, const QString& strFehlerTitel)
{
    Lauf lauf;
    lauf.pVorbereiter = &vorbereiten;
    lauf.nAnzahl = nAnzahl;
    lauf.nFortschritt = nFortschritt;
    lauf.strFehlerTitel = strFehlerTitel;
    m_bHerkunftAusEintrag = true;
    const Ergebnis ergebnis = Ausfuehren(lauf);
    m_bHerkunftAusEintrag = false;
    return ergebnis;
}

CBildImport::Ergebnis CBildImport::Ausfuehren(const Lauf& lauf)
{
    static const QStringList keinePfade;
    const QStringList& pfade = lauf.pPfade ? *lauf.pPfade : keinePfade;
    const IMPORTOPTION* pOption = lauf.pOption;
    const CBildDatenArray* pEintraege = lauf.pEintraege;
    const KONVERTDATEN* pKonvert = lauf.pKonvert;
    const bool bVorbereitet = lauf.pVorbereiter != nullptr;
    Ergebnis ergebnis;
    if (!m_kuvo.IsOpen() || m_kuvo.IsReadOnly())
        return ergebnis;
    CRueckmeldung& rueck = Rueckmeldung();
    const int nQuality = CIniFile::GetProgramInt(SettingsKeys::Write::BitmapQuality);
    const int nSpeichernAls = pOption ? pOption->nSpeichernAls : 0;
    const bool bKopien = m_kuvo.IsDuplikate();
    const QString strVerzeichnis = m_kuvo.GetVerzeichnis();

    if (m_umgebung.hinweis)
        m_umgebung.hinweis(ViewHint::TEXTE_SPEICHERN);
    rueck.ResetAbbruch();
    CMyWaitCursor warten;
    // A prepared run appends to the shown list and keeps the lines its caller listed.
    if (!bVorbereitet) {
        rueck.FehlerListeLeeren();
        m_liste.DeleteAll(true);
    }
    const int nAnzahl = lauf.nAnzahl;
    const qint64 nGesamt = qMax<qint64>(lauf.nFortschritt, 0);
    ProgressScope::Options optionen;
    optionen.pollEsc = true;
    optionen.waitCursor = &warten;
    ProgressScope fortschritt(nGesamt, StringTable::load(Res::IDS_IMPORTIERE_BILDER), optionen);
    bool bEsc = false;
    // The pace of the progress, the Esc poll and the title.
    auto blick = [&](int n) {
        if (!fortschritt.step(n))
            bEsc = true;
        if (fortschritt.updated() && m_umgebung.titelProzent)
            m_umgebung.titelProzent(nGesamt > 0 ? int(qMin<qint64>(100, qint64(100) * n / nGesamt)) : 100);
    };

    // Every temporary name handed out and not yet moved or removed.
    QStringList kopienOffen;
    std::vector<std::unique_ptr<CBild>> batchBilder;
    // The store files of the batch under way, waiting for its commit.
    struct Wartend
    {
        QString wartend;
        QString ziel;
        QString quelle;
        CBild* bild = nullptr;
    };
    std::vector<Wartend> batchDateien;
    bool bTransaktion = false;
    int nImBatch = 0;
    // Stopped by the user (Esc, or no to a low-space question): the status line says so.
    bool bVomBenutzerBeendet = false;
    std::function<void(const QString&, const QString&)> audioKopieren;

    auto commit = [&] {
        if (!bTransaktion)
            return true;
        bTransaktion = false;
        nImBatch = 0;
        if (!m_kuvo.CommitTransaction()) {
            // Rolled back: its records are gone, so their files go too.
            for (const Wartend& w : batchDateien)
                QFile::remove(w.wartend);
            for (const auto& pBild : batchBilder)
                rueck.AddFehlerZeile(grundZeile(
                    pBild->GetText(CBild::TEXT_HERKUNFT), StringTable::load(Res::IDS_IMPORT_GRUND_COMMIT)));
            ergebnis.fehler += int(batchBilder.size());
            batchBilder.clear();
            batchDateien.clear();
            ergebnis.abgebrochen = true;
            return false;
        }
        ++ergebnis.transaktionen;
        // The records are committed: now their files take their store names. One that cannot
        // (its name taken meanwhile) takes its record out again.
        for (const Wartend& w : batchDateien) {
            const int nFehler = ImportReste::einsetzen(w.wartend, w.ziel);
            if (nFehler == 0) {
                if (!audioKopieren && m_umgebung.audioKopierer)
                    audioKopieren = m_umgebung.audioKopierer();
                if (audioKopieren)
                    audioKopieren(w.quelle, w.ziel);
                continue;
            }
            QFile::remove(w.wartend);
            m_kuvo.DeleteBild(w.bild->m_nKey, QString());
            rueck.AddFehlerZeile(nFehler == EEXIST
                    ? grundZeile(
                        w.quelle, StringTable::format(Res::IDS_IMPORT_GRUND_ZIEL_VORHANDEN, { w.ziel }))
                    : StringTable::format(Res::IDS_IMPORT_NICHT_KOPIERT, { w.quelle, systemText(nFehler) }));
            ++ergebnis.fehler;
            for (auto& pBild : batchBilder)
                if (pBild.get() == w.bild)
                    pBild.reset();
        }
        for (auto& pBild : batchBilder) {
            if (!pBild)
                continue;
            CBild* p = pBild.release();
            m_liste.Add(p);
            p->LimitThumbnails();
            ++ergebnis.gespeichert;
        }
        batchBilder.clear();
        batchDateien.clear();
        return true;
    };

    auto fehler = [&](const QString& strZeile) {
        if (!strZeile.isEmpty())
            rueck.AddFehlerZeile(strZeile);
        ++ergebnis.fehler;
    };

    // Stores file n once its thumbnail and copy are there; false stops the run.
    auto verarbeiten = [&](int n, Platz& platz, const std::exception_ptr& pFehler) {
        const QString& strPfad = bVorbereitet ? platz.vorbereitet.strName : pfade[n];
        auto entsorgen = [&] {
            if (!platz.kopie.isEmpty()) {
                QFile::remove(platz.kopie);
                kopienOffen.removeOne(platz.kopie);
                platz.kopie.clear();
            }
        };
        if (pFehler || platz.vorschau.bild.reason != FileThumbnail::Reason::Made
            || platz.metadaten.fehler != 0) {
            entsorgen();
            if (pFehler)
                fehler(grundZeile(strPfad, StringTable::load(Res::IDS_IMPORT_GRUND_UNERWARTET)));
            else if (bVorbereitet) {
                // The pair's bytes are no picture the decoders read: the decoder's reason.
                QString strGrund
                    = StringTable::load(platz.vorschau.bild.reason == FileThumbnail::Reason::Unreadable
                            ? Res::IDS_IMPORT_GRUND_FORMAT
                            : Res::IDS_IMPORT_GRUND_DATEN);
                if (!platz.vorschau.bibliothek.isEmpty())
                    strGrund += QStringLiteral(" (%1)").arg(platz.vorschau.bibliothek);
                fehler(StringTable::format(
                    Res::IDS_PAAR_FILEIMPORT, { QStringLiteral("%1: %2").arg(strPfad, strGrund) }));
            } else if (platz.vorschau.bild.reason == FileThumbnail::Reason::Missing)
                fehler(grundZeile(strPfad, StringTable::load(Res::IDS_IMPORT_GRUND_FEHLT)));
            else if (platz.vorschau.bild.reason == FileThumbnail::Reason::Unreadable)
                fehler(grundZeile(
                    strPfad, StringTable::load(Res::IDS_IMPORT_GRUND_FORMAT), platz.vorschau.bibliothek));
            else if (platz.vorschau.bild.reason != FileThumbnail::Reason::Made)
                fehler(grundZeile(
                    strPfad, StringTable::load(Res::IDS_IMPORT_GRUND_DATEN), platz.vorschau.bibliothek));
            else
                fehler(StringTable::format(
                    Res::IDS_IMPORT_NICHT_KOPIERT, { strPfad, systemText(platz.metadaten.fehler) }));
            return true;
        }
        auto pBild = std::make_unique<CBild>();
        pBild->SetBildSize(platz.vorschau.bild.pictureSize.width(), platz.vorschau.bild.pictureSize.height());
        pBild->AdoptThumbnail(std::move(platz.vorschau.bild.thumbnail));
        platz.vorschau = {};
        pBild->TakeFileMetadata(platz.metadaten.metadaten);
        platz.metadaten = {};
        PrepareImportedBild(pBild.get());
        if (pOption && !CUtilDatum::IsPixelCountInRange(pOption->strMinPixel, pOption->strMaxPixel, *pBild)) {
            entsorgen();
            ++ergebnis.gefiltert;
            return true;
        }
        if (!bTransaktion) {
            if (!m_kuvo.BeginTransaction()) {
                entsorgen();
                fehler(grundZeile(strPfad, StringTable::load(Res::IDS_IMPORT_GRUND_EINTRAG)));
                ergebnis.abgebrochen = true;
                return false;
            }
            bTransaktion = true;
        }
        bool bAbbrechen = false;
        QString strWartend;
        QString strZiel;
        const BILDDATEN_EINTRAG* pEintrag = bVorbereitet ? platz.vorbereitet.pEintrag.get()
            : pEintraege                                 ? pEintraege->GetAt(n)
                                                         : nullptr;
        // A prepared file carries the picture's extension in its name.
        const QString& strQuelle = bVorbereitet ? platz.vorbereitet.strDatei : strPfad;
        const bool bOk = ImportEinBild(*pBild, pEintrag, nSpeichernAls, strQuelle, nQuality, pKonvert,
            platz.kopie, bAbbrechen, strWartend, strZiel);
        if (!platz.kopie.isEmpty() && !QFile::exists(platz.kopie))
            kopienOffen.removeOne(platz.kopie); // moved to its waiting name
        entsorgen();
        if (!bOk) {
            // ImportEinBild listed why; a stop at the low-space question is the user's.
            fehler(bAbbrechen ? grundZeile(strPfad, StringTable::load(Res::IDS_IMPORT_GRUND_ABGEBROCHEN))
                              : QString());
            if (bAbbrechen) {
                ergebnis.abgebrochen = true;
                bVomBenutzerBeendet = true;
            }
            return !bAbbrechen;
        }
        if (!strWartend.isEmpty())
            batchDateien.push_back({ strWartend, strZiel, strPfad, pBild.get() });
        pBild->FreeBitmap();
        batchBilder.push_back(std::move(pBild));
        if (++nImBatch >= m_nBatch)
            return commit();
        return true;
    };

    // Two stages: the thumbnail at reduced size on every core, the copy with the metadata on
    // one worker. At most two files per decoding worker are in flight.
    LongOperationPump pumpe(m_umgebung.eingabeFenster);
    OrderedPipeline<Platz> pipeline(pumpe, { m_nThreads, CImportKopierer::kThreads });
    const bool bIntern = CBild::IsThumbnailIntern();
    pipeline.send = [&](int n, Platz& platz, OrderedPipeline<Platz>::Jobs& jobs) {
        if (bVorbereitet) {
            platz.vorbereitet = (*lauf.pVorbereiter)(n);
            const QString& strDatei = platz.vorbereitet.strDatei;
            if (strDatei.isEmpty()) {
                platz.leer = true;
                ++ergebnis.fehler;
                return;
            }
            // The file is ours already: decode it, read its metadata, and move it into the store.
            platz.kopie = strDatei;
            kopienOffen.append(strDatei);
            FileThumbnail::Input input;
            input.path = strDatei;
            input.intern = CBild::IsThumbnailIntern();
            jobs.add(
                0,
                [input] {
                    Vorschau v { FileThumbnail::Make(input), {} };
                    if (v.bild.reason != FileThumbnail::Reason::Made)
                        v.bibliothek = BildLesbarkeit::Pruefen(input.path);
                    return v;
                },
                &Platz::vorschau);
            CImportKopierer::Auftrag auftrag;
            auftrag.quelle = strDatei;
            jobs.add(
                1, [auftrag] { return CImportKopierer::Ausfuehren(auftrag); }, &Platz::metadaten);
            return;
        }
        const QString& strPfad = pfade[n];
        if (strPfad.isEmpty()) {
            platz.leer = true;
            return;
        }
        const QString strExt = GespeicherteExtension(strPfad, nSpeichernAls);
        if (!bKopien)
            platz.weg = Platz::Weg::Link;
        else if (pKonvert || strExt.compare(quellExtension(strPfad), Qt::CaseInsensitive) != 0)
            platz.weg = Platz::Weg::Konvertierung;
        FileThumbnail::Input input;
        input.path = strPfad;
        input.intern = bIntern;
        jobs.add(
            0,
            [input] {
                Vorschau v { FileThumbnail::Make(input), {} };
                // A file that is there but could not be read: the decoder says why.
                const QFileInfo info(input.path);
                if (v.bild.reason != FileThumbnail::Reason::Made
                    && v.bild.reason != FileThumbnail::Reason::Missing && info.isFile() && info.size() > 0)
                    v.bibliothek = BildLesbarkeit::Pruefen(input.path);
                return v;
            },
            &Platz::vorschau);
        CImportKopierer::Auftrag auftrag;
        auftrag.quelle = strPfad;
        if (platz.weg == Platz::Weg::Kopie) {
            platz.kopie = ImportReste::kopieName(strVerzeichnis, n);
            auftrag.ziel = platz.kopie;
            kopienOffen.append(platz.kopie);
        }
        jobs.add(
            1, [auftrag] { return CImportKopierer::Ausfuehren(auftrag); }, &Platz::metadaten);
    };
    pipeline.take = [&](int n, Platz& platz, std::exception_ptr pFehler) {
        if (platz.leer)
            return true;
        if (!verarbeiten(n, platz, pFehler))
            return false;
        blick(n + 1);
        // Esc ends the run after the file under way: what is stored so far is committed at
        // once, without waiting for the batch to fill.
        if (bEsc) {
            commit();
            bVomBenutzerBeendet = true;
            ergebnis.abgebrochen = true;
            return false;
        }
        return true;
    };
    pipeline.tick = [&](int n) {
        blick(n);
        // Esc while the next file is under way: what is done is committed now; the run stops
        // once that file is taken.
        if (bEsc)
            commit();
        return true;
    };
    const int nGenommen = pipeline.run(nAnzahl);
    commit();
    rueck.FortschrittPos(nGenommen);

    // No worker writes after the run: the pipeline has joined them.
    for (const QString& strKopie : std::as_const(kopienOffen))
        QFile::remove(strKopie);

    if (m_umgebung.titelProzent)
        m_umgebung.titelProzent(-1);
    if (m_umgebung.markierteAnzeigen)
        m_umgebung.markierteAnzeigen();
    rueck.ShowFoundCount(m_liste.GetSize());
    fortschritt.end();
    rueck.ZeigeFehlerListe(lauf.strFehlerTitel);
    if (ergebnis.gefiltert > 0)
        rueck.ProgMessageBox(CRueckmeldung::ART_STATUSZEILE,
            StringTable::format(Res::IDS_IMPORT_GEFILTERT, { ergebnis.gefiltert }));
    if (bVomBenutzerBeendet)
        rueck.SetStatusText(StringTable::load(Res::IDS_AKTION_ABGEBROCHEN));
    if (m_liste.GetSize() > 0 && m_umgebung.hinweis)
        m_umgebung.hinweis(ViewHint::LISTE);
    return ergebnis;
}
