/*
 * Turns a list of pictures into one or more film files. Erstellen sends each picture through a
 * pipeline: stage 0 decodes and renders frames, two at a time, and stage 1 passes them in list
 * order to an IFilmSchreiber, with transitions in between. The stages meet in FilmWerkstatt under
 * its mutex, while FilmSchreibZustand needs no lock because a single worker uses it during the
 * run. The take callback releases the next picture once the previous one is written. A last job
 * then adds the sound and closes the writer.
 */
#include "presentation/FilmWerk.h"

#include "core/diag/Debug.h"
#include "core/image/Pinsel.h"
#include "core/image/UtilBitmap.h"
#include "core/record/BildServices.h"
#include "platform/gdi/GdiBitmap.h"
#include "presentation/PresentationIds.h"
#include "presentation/Ueberblendung.h"
#include "presentation/media/WriteAvi.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>

namespace {

/// What the pipeline's jobs share: the rendered frames waiting for the writer, and how far the
/// GUI thread has taken the pictures (the writer starts picture n only after n - 1 was taken,
/// so a cancel after a picture ends the film right there).
struct FilmWerkstatt
{
    // Guards both `frames` and `nFreigabe`; the writer's wait condition reads the two together.
    std::mutex mutex;
    // The _any variant is needed because its wait also takes a stop token, which wakes a waiting
    // writer when the pipeline ends.
    std::condition_variable_any cv;
    // Keyed by list index, since two renderers may finish out of order: picture 3 can lie here
    // while 2 is still being decoded.
    std::map<int, QImage> frames;
    // The highest index the writer may start; 0 lets the first picture through at once.
    int nFreigabe = 0;
};

/// The writer's state; used by the writer worker only while the pipeline runs.
struct FilmSchreibZustand
{
    const FilmEinstellungen* e = nullptr;
    IFilmSchreiber* pSchreiber = nullptr;
    std::atomic<bool>* pAbbruch = nullptr;
    int nBilder = 0; ///< N
    QString strPfad; ///< P
    // Pictures in the current file; 0 makes the next picture create a file.
    int k = 0;
    // The picture about to be written is the last of its file.
    bool bLetztes = false;
    // Set after one picture, carried out after the next: that next one still closes the current
    // file.
    bool bTeilen = false;
    bool bTeilenPruefen = true;
    // Starts at n - 2 and falls by one per picture, so at the size check it is one less than the
    // pictures still to come: with 10 pictures it is 5 after picture 3, when 4 to 9 remain.
    int nRest = 0;
    int nTeil = 0;
    int nGeschrieben = 0;
    bool bFehler = false;
    // The frame written last, which the next transition starts from.
    QImage letztes;
    std::mt19937 zufall;
    // Transitions not yet used in this round; it is refilled when empty, so none repeats before
    // the whole list had its turn.
    QList<int> restUeberblendungen;
    QStringList dateien;
    std::vector<COleDateTime> daten;
    std::vector<bool> hatDatum;

    // Writes the frames between `letztes` and `frame`, but not `frame` itself, which the caller
    // adds afterwards. The list of transitions must not be empty, or the modulo would divide by
    // zero. With 3, 7 and 9 left, a random 5 gives index 2, so 9 is used and 3 and 7 remain.
    bool Uebergang(const QImage& frame, int j)
    {
        if (restUeberblendungen.isEmpty())
            restUeberblendungen = e->ueberblendungen;
        const int i = int(zufall() % quint32(restUeberblendungen.size()));
        const int nId = restUeberblendungen.takeAt(i);

        CUeberblendung engine(UeberblendungUmgebung::FuerWorker(pAbbruch));
        CUeberblendung::Auftrag auftrag;
        auftrag.nId = nId;
        auftrag.nAufrufer = CUeberblendung::FILM;
        auftrag.bildNeu = frame;
        auftrag.bildAlt = letztes;
        auftrag.nFrames = e->nUSpeed;
        // Points into `daten`, which is filled before the pipeline starts and not changed while it
        // runs; null stands for a picture without a date.
        auftrag.pDatum = hatDatum[size_t(j)] ? &daten[size_t(j)] : nullptr;
        auftrag.nAnzeigezeit = -1;
        auftrag.nDauer = 1000;
        engine.Berechne(auftrag);
        for (const QImage& bild : engine.TakeFrames())
            if (!pSchreiber->AddBild(bild, e->nFrameZeit, false))
                return false;
        return true;
    }

    // The first picture of a file creates it and gets no transition, even in a later part where
    // `letztes` still holds the previous part's last frame.
    bool AddBildZumFilm(const QImage& frame, int j)
    {
        bool bOk;
        if (k == 0) {
            bOk = pSchreiber->CreateFilm(strPfad, frame, e->nZeit);
            if (bOk)
                dateien << strPfad;
            // A file whose first picture is also its last gets its closing sample here.
            if (bOk && bLetztes)
                bOk = pSchreiber->BeendeBild();
        } else if (e->ueberblendungen.isEmpty()) {
            bOk = pSchreiber->AddBild(frame, e->nZeit, bLetztes);
        } else {
            bOk = Uebergang(frame, j) && pSchreiber->AddBild(frame, e->nZeit, bLetztes);
        }
        letztes = frame;
        return bOk;
    }

    /// Writes picture j (list order); false when the write failed.
    bool Schreibe(const QImage& frame, int j)
    {
        // bLetztes may already be true here, when the check after the previous picture decided on
        // a split.
        if (j == nBilder - 1)
            bLetztes = true;
        if (!AddBildZumFilm(frame, j)) {
            bFehler = true;
            return false;
        }
        ++k;
        ++nGeschrieben;
        // The picture just written closed its file. The state goes back to a fresh file, which the
        // next picture creates; the first file keeps the chosen name and the next ones are
        // numbered from 00.
        if (bTeilen) {
            bTeilen = false;
            k = 0;
            bLetztes = false;
            strPfad = CFilmWerk::TeilName(e->strDatei, nTeil++);
            if (QFile::exists(strPfad)) {
                // Windows refuses to delete a write-protected file, so the protection is lifted
                // first.
                QFile(strPfad).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                QFile::remove(strPfad);
            }
        } else if (bTeilenPruefen) {
            const qint64 nBytes = pSchreiber->Bytes();
            // The average size per picture, transitions included; k was raised above, so it is at
            // least 1. With 4 pictures in 400 bytes and a limit of 550, 400 + 2 * 100 is over it:
            // the fifth picture becomes the last of this file.
            const qint64 a = nBytes / k;
            if (nRest == 5) {
                if (nBytes + 5 * a > e->nTeilGrenze)
                    bTeilen = bLetztes = true;
                // No size check follows this one: either the next picture closes the file and the
                // others fill a new one, or all of them stay in this file.
                bTeilenPruefen = false;
            } else if (nBytes + 2 * a > e->nTeilGrenze) {
                bTeilen = bLetztes = true;
            }
        }
        --nRest;
        return true;
    }

    // Sound is added only after a complete run; a WAV file that fails is skipped, and one that had
    // to be shortened ends the loop. The writer is closed after a failure or a cancel too.
    void Abschluss(bool bOk)
    {
        if (nGeschrieben > 0 && bOk && e->bSound) {
            for (const QString& strDatei : e->audioDateien) {
                if (QFileInfo(strDatei).suffix().compare(u"wav", Qt::CaseInsensitive) != 0)
                    continue;
                DEBUG_MELDUNG("Datei: %s zum Film hinzufuegen", qUtf8Printable(strDatei));
                bool bGekuerzt = false;
                if (!pSchreiber->AddAudio(strDatei, &bGekuerzt))
                    DEBUG_MELDUNG("Datei: %s konnte NICHT hinzufuegen", qUtf8Printable(strDatei));
                if (bGekuerzt)
                    break;
            }
        }
        if (nBilder > 0)
            pSchreiber->Close();
    }
};

/// The AVI film writer behind the work's writer interface.
class FilmSchreiberAvi final : public IFilmSchreiber
{
public:
    // Keeps a reference to the writer, which must outlive this object, but its own copy of the
    // options.
    FilmSchreiberAvi(CWriteAvi& writer, const AviOptionen& optionen)
        : m_writer(writer)
        , m_optionen(optionen)
    {
    }
    void Init(int nFps, bool bAudioKuerzen) override
    {
        // Init forgets kept options: the choice made on the GUI thread goes in again.
        m_writer.Init(nullptr, nFps, bAudioKuerzen);
        m_writer.SetOptionen(m_optionen);
    }
    bool CreateFilm(const QString& strPfad, const QImage& bild, int nZeitMs) override
    {
        return m_writer.CreateFilm(strPfad, bild, nZeitMs, false);
    }
    bool AddBild(const QImage& bild, int nZeitMs, bool bLetztes) override
    {
        return m_writer.AddBild(bild, nZeitMs, bLetztes);
    }
    bool BeendeBild() override { return m_writer.BeendeBild(); }
    bool AddAudio(const QString& strPfad, bool* pbGekuerzt) override
    {
        return m_writer.AddAudio(strPfad, pbGekuerzt);
    }
    void Close() override { m_writer.Close(); }
    // Going through unsigned keeps a byte count above 2147483647 positive, where a signed 32-bit
    // value would turn negative and defeat the split check.
    qint64 Bytes() const override { return qint64(unsigned(m_writer.m_nBytes)); }

private:
    CWriteAvi& m_writer;
    AviOptionen m_optionen;
};

// One picture's place in the pipeline; the jobs' return values land in the members named when the
// jobs are added.
struct FilmPlatz
{
    bool bGerendert = false;
    int nSchreib = 0; ///< 1 written, 0 failed, 2 not written (cancelled)
};

/// The picture of `eintrag` decoded for a frame of the film: a JPEG or TIFF is decoded reduced
/// (twice the size it takes in the frame, so that the frame's interpolation still does the last
/// step), other files and pictures without a known size in full.
QImage LadeFuerFilm(const FilmBildEintrag& eintrag, const FilmEinstellungen& e)
{
    QSize groesse = eintrag.groesse;
    if (groesse.isEmpty())
        groesse = CUtilBitmap::PlanDecode(eintrag.strPfad).pictureSize;
    if (!groesse.isEmpty()) {
        QRect quelle, ziel;
        CFilmWerk::Platzierung(groesse, QSize(e.nBreite, e.nHoehe), e.bZuschneiden, quelle, ziel);
        if (!quelle.isEmpty()) {
            // A 6000 x 4000 picture shown at 1620 x 1080 gives f = 0.54 and a decode to 3240 x
            // 2160. At 3000 x 2000 f is 1.08, the needed size exceeds the picture and it is loaded
            // in full.
            const double f = 2.0 * ziel.width() / quelle.width();
            const QSize noetig(qRound(groesse.width() * f), qRound(groesse.height() * f));
            if (noetig.width() < groesse.width() && noetig.height() < groesse.height() && !noetig.isEmpty()) {
                const QImage bild = CUtilBitmap::LoadScaledImage(eintrag.strPfad, noetig);
                if (!bild.isNull())
                    return bild;
            }
        }
    }
    // Also reached when the reduced decode fails. If this fails too, the null image lets
    // RenderBild draw a frame with background and text alone.
    const std::unique_ptr<GdiBitmap> bitmap = CUtilBitmap::LoadBitmapFile(eintrag.strPfad);
    return bitmap ? bitmap->image : QImage();
}

/// Runs `arbeit` once on a worker of its own through the pump (the film's end: sound, close).
void AufSchreibWorker(LongOperationPump& pumpe, const std::function<void()>& arbeit)
{
    // A pipeline of one stage, one worker and one item. Its tick does not look at Esc, so closing
    // the film is not broken off.
    OrderedPipeline<FilmPlatz> pipeline(pumpe, { 1 }, 1);
    pipeline.send = [&arbeit](int, FilmPlatz&, auto& jobs) {
        const std::function<void()>* pArbeit = &arbeit;
        jobs.add(
            0,
            [pArbeit] {
                (*pArbeit)();
                return true;
            },
            &FilmPlatz::bGerendert);
    };
    pipeline.take = [](int, FilmPlatz&, std::exception_ptr) { return true; };
    pipeline.tick = [](int) { return true; };
    pipeline.run(1);
}

} // namespace

std::unique_ptr<IFilmSchreiber> CFilmWerk::AviSchreiber(CWriteAvi& writer, const AviOptionen& optionen)
{
    return std::make_unique<FilmSchreiberAvi>(writer, optionen);
}

// A 4000 x 3000 picture in a 1920 x 1080 film: with cropping the source is the 4000 x 2250 strip
// from y = 375 and fills the frame; without it the whole picture goes to 1440 x 1080 from x = 240,
// leaving background at both sides.
void CFilmWerk::Platzierung(QSize bild, QSize film, bool bZuschneiden, QRect& quelle, QRect& ziel)
{
    const int w = bild.width(), h = bild.height();
    const int W = film.width(), H = film.height();
    if (bZuschneiden) {
        int w2 = W, h2 = H;
        ScaleToFit(w2, h2, w, h);
        quelle = QRect((w - w2) / 2, (h - h2) / 2, w2, h2);
        ziel = QRect(0, 0, W, H);
    } else {
        int w2 = w, h2 = h;
        ScaleToFit(w2, h2, W, H);
        quelle = QRect(0, 0, w, h);
        ziel = QRect((W - w2) / 2, (H - h2) / 2, w2, h2);
    }
}

QImage CFilmWerk::RenderBild(const QImage& bild, const QString& strText, const FilmEinstellungen& e)
{
    QImage frame(e.nBreite, e.nHoehe, QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull())
        return frame;
    // The black ground stays visible where no brush is made or the brush does not cover fully.
    frame.fill(Qt::black);
    const QRect rahmen = frame.rect();
    QPainter painter(&frame);
    const GraphicsQuality qualitaet = ApplyInterpolation(painter, e.nInterpolation);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (const std::optional<QBrush> brush = CPinsel::CreateBrush(e.vollbild.hintergrund, rahmen))
        painter.fillRect(rahmen, *brush);
    if (!bild.isNull()) {
        QRect quelle, ziel;
        Platzierung(bild.size(), rahmen.size(), e.bZuschneiden, quelle, ziel);
        QImage gezeichnet = bild;
        const UnsharpMaskFunction unsharp = BildServices::GetUnsharpMask();
        // Sharpening needs both values above 0 and a registered function; if it returns no image,
        // the unsharpened picture is drawn.
        if (e.vollbild.fScharf1 > 0 && e.vollbild.fScharf2 > 0 && unsharp) {
            const QImage scharf = unsharp(bild, e.vollbild.fScharf1, e.vollbild.fScharf2);
            if (!scharf.isNull())
                gezeichnet = scharf;
        }
        if (!quelle.isEmpty() && !ziel.isEmpty())
            CUtilBitmap::DrawImage(painter, QRectF(ziel), gezeichnet, QRectF(quelle), qualitaet);
    }
    // Changed on a copy, because `e` is shared by both render workers.
    VollbildEinstellungen v = e.vollbild;
    v.bKurzfassung = false;
    v.bBildnummer = false;
    CVollbildBild(std::move(v)).Textausgabe(painter, rahmen, strText, e.nOffsetX, e.nOffsetY);
    painter.end();
    return frame;
}

// "C:/Filme/urlaub.2.avi" with part 3 gives "C:/Filme/urlaub.2_03.avi": only the last suffix is
// split off. A name without a folder gets "./" in front.
QString CFilmWerk::TeilName(const QString& strDatei, int nTeil)
{
    const QFileInfo info(strDatei);
    const QString strSuffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString strOrdner = info.path();
    if (!strOrdner.endsWith(u'/'))
        strOrdner += u'/';
    return QString::asprintf("%s%s_%02d%s", qUtf8Printable(strOrdner),
        qUtf8Printable(info.completeBaseName()), nTeil, qUtf8Printable(strSuffix));
}

FilmErgebnis CFilmWerk::Erstellen(LongOperationPump& pumpe, const FilmEinstellungen& e,
    const std::vector<FilmBildEintrag>& bilder, IFilmSchreiber& schreiber, std::atomic<bool>& abbruch,
    const std::function<void(int, int)>& fortschritt, const std::function<void(int)>& text)
{
    FilmErgebnis ergebnis;
    const int n = int(bilder.size());
    FilmSchreibZustand zustand;
    zustand.e = &e;
    zustand.pSchreiber = &schreiber;
    zustand.pAbbruch = &abbruch;
    zustand.nBilder = n;
    zustand.strPfad = e.strDatei;
    zustand.nRest = n - 2;
    zustand.zufall.seed(e.nStartwert);
    zustand.restUeberblendungen = e.ueberblendungen;
    for (const FilmBildEintrag& eintrag : bilder) {
        zustand.daten.push_back(eintrag.datum);
        zustand.hatDatum.push_back(eintrag.bDatum);
    }

    if (fortschritt)
        fortschritt(0, n);
    if (text)
        text(Res::IDS_ABBRECHEN_MIT_ESC);
    schreiber.Init(e.nFps, e.bAudioKuerzen);

    FilmWerkstatt werkstatt;
    // Stage 0 decodes and renders (two pictures at a time), stage 1 writes in list order.
    OrderedPipeline<FilmPlatz> pipeline(pumpe, { 2, 1 }, 3);
    pipeline.send = [&](int j, FilmPlatz&, auto& jobs) {
        // The entry is copied into the job, while `e` and the workshop go in as pointers and must
        // live until the run is over.
        const FilmBildEintrag eintrag = bilder[size_t(j)];
        FilmWerkstatt* pWerkstatt = &werkstatt;
        const FilmEinstellungen* pE = &e;
        jobs.add(
            0,
            [eintrag, pWerkstatt, pE, j] {
                QImage frame = RenderBild(LadeFuerFilm(eintrag, *pE), eintrag.strText, *pE);
                {
                    const std::lock_guard<std::mutex> lock(pWerkstatt->mutex);
                    pWerkstatt->frames[j] = std::move(frame);
                }
                pWerkstatt->cv.notify_all();
                return true;
            },
            &FilmPlatz::bGerendert);
        FilmSchreibZustand* pZustand = &zustand;
        jobs.add(
            1,
            [pWerkstatt, pZustand, j](std::stop_token stop) {
                QImage frame;
                {
                    std::unique_lock<std::mutex> lock(pWerkstatt->mutex);
                    // Waits for two things, the rendered frame and the release by take. Moving the
                    // frame out under the lock lets the slow writing happen without it.
                    if (!pWerkstatt->cv.wait(lock, stop,
                            [&] { return pWerkstatt->nFreigabe >= j && pWerkstatt->frames.count(j) > 0; }))
                        return 2;
                    frame = std::move(pWerkstatt->frames[j]);
                    pWerkstatt->frames.erase(j);
                }
                // The cancel may have come during the wait; a picture not yet begun is then left
                // out.
                if (pZustand->pAbbruch->load() || pZustand->bFehler)
                    return 2;
                return pZustand->Schreibe(frame, j) ? 1 : 0;
            },
            &FilmPlatz::nSchreib);
    };
    pipeline.take = [&](int j, FilmPlatz& platz, std::exception_ptr fehler) {
        if (fehler || platz.nSchreib != 1)
            return false;
        // Counted before the cancel check, so a picture that was written counts even if Esc came
        // meanwhile.
        ergebnis.nBilder = j + 1;
        if (fortschritt)
            fortschritt(j + 1, n);
        if (abbruch.load())
            return false;
        {
            const std::lock_guard<std::mutex> lock(werkstatt.mutex);
            werkstatt.nFreigabe = j + 1;
        }
        werkstatt.cv.notify_all();
        return true;
    };
    pipeline.tick = [&](int) {
        // Only sets the flag and lets the pipeline go on; the writer job and take read it and end
        // the run.
        if (pumpe.escPressed())
            abbruch.store(true);
        return true;
    };
    pipeline.run(n);

    // The workers are done, so their state can be read without a lock. A failed write outranks a
    // cancel, and an empty list counts as success.
    ergebnis.bAbgebrochen = abbruch.load() && !zustand.bFehler;
    ergebnis.bOk = !zustand.bFehler && !ergebnis.bAbgebrochen && ergebnis.nBilder == n;
    if (ergebnis.bOk && e.bSound && n > 0 && text)
        text(Res::IDS_FUEGE_AUDIO_HINZU);
    // Runs in every case, so that files already begun are closed; after a failure or cancel bOk is
    // false and no sound is added.
    AufSchreibWorker(pumpe, [&zustand, &ergebnis] { zustand.Abschluss(ergebnis.bOk); });
    ergebnis.dateien = zustand.dateien;
    if (text)
        text(0);
    return ergebnis;
}
