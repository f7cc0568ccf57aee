/*
 * Builds the pictures of a camera ride over one image and writes them as a film. Erstellen takes a
 * rectangle list such as FrameListe makes, cuts and scales the rectangles in parallel and parks
 * the results by index in FahrtWerkstatt. One writer job per picture then hands them to the
 * IFilmSchreiber through FahrtSchreiber. A picture is written only when its cut has arrived and
 * the GUI thread has taken the picture before it. The writer's state is read back on the calling
 * thread after the pipeline has run.
 */
#include "presentation/FilmfahrtWerk.h"

#include "core/image/UtilBitmap.h"
#include "presentation/PresentationIds.h"
#include "resources/StringTable.h"
#include "ui/work/OrderedPipeline.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

/// + 0.5 and truncation, the rounding of the frame list.
int FahrtRunden(double x)
{
    return int(x + 0.5);
}

/// The cut pictures waiting for the writer, and how far the GUI thread has taken the pictures
/// (the writer starts picture j only after j - 1 was taken, so a cancel ends the film there).
struct FahrtWerkstatt
{
    std::mutex mutex;
    // The _any variant is needed because only it can wait with a stop token.
    std::condition_variable_any cv;
    // Keyed by picture index, as the cuts may finish in another order than the list's.
    std::map<int, QImage> bilder;
    int nFreigabe = 0;
};

/// The writer's state; used by the writer worker only while the pipeline runs.
struct FahrtSchreiber
{
    IFilmSchreiber* pSchreiber = nullptr;
    QString strDatei;
    int nBilder = 0;
    int nGeschrieben = 0;
    bool bOffen = false;
    bool bFehler = false;
    int nSchnittFehler = -1; ///< the picture that could not be cut
    QImage letztes;

    /// Writes picture j; false when the film cannot go on.
    bool Schreibe(int j, const QImage* pNeu)
    {
        // A null pointer means the rectangle did not change, so letztes is written again. A null
        // image is a failed cut and leaves both letztes and the film untouched.
        if (pNeu) {
            if (pNeu->isNull()) {
                nSchnittFehler = j;
                return false;
            }
            letztes = *pNeu;
        }
        const bool bLetztes = j == nBilder - 1;
        bool bOk;
        if (!bOffen) {
            bOk = pSchreiber->CreateFilm(strDatei, letztes, 0);
            // Set before BeendeBild, so a film that was created gets closed later even if ending
            // its only picture fails. CreateFilm has no last flag, hence the extra call when
            // nBilder is 1.
            bOffen = bOk;
            if (bOk && bLetztes)
                bOk = pSchreiber->BeendeBild();
        } else {
            bOk = pSchreiber->AddBild(letztes, 0, bLetztes);
        }
        if (!bOk) {
            bFehler = true;
            return false;
        }
        ++nGeschrieben;
        return true;
    }
};

struct FahrtPlatz
{
    // Not read by the film's take: a failed cut shows as a null image in Schreibe, and a repeated
    // rectangle has no cut job.
    bool bGeschnitten = false;
    int nSchreib = 0; ///< 1 written, 0 failed, 2 not written (cancelled)
};

} // namespace

std::vector<CRect> CFilmfahrtWerk::FrameListe(const std::vector<FahrtPunkt>& punkte, int nFps)
{
    std::vector<CRect> liste;
    if (punkte.empty())
        return liste;
    const double f = nFps;
    const auto halten = [&liste, f](const FahrtPunkt& p) {
        // At 25 pictures a second a hold of 1.0 s gives int(25.5) = 25 copies.
        const int n = FahrtRunden(f * p.fStandzeit);
        for (int i = 0; i < n; ++i)
            liste.push_back(p.rect);
    };
    halten(punkte.front());
    double t = punkte.front().fFilmzeit;
    CRect vorher = punkte.front().rect;
    for (size_t k = 1; k < punkte.size(); ++k) {
        const CRect& r = punkte[k].rect;
        const int n = FahrtRunden(f * t);
        // Step 0 repeats the previous rectangle, and the target itself comes from halten: with n =
        // 75 an edge going from 0 to 100 runs 0, 1, 3 and so on up to 99. With n = 0 this is not
        // called, so nothing is divided by zero.
        const auto kante = [n](int p, int q, int i) { return FahrtRunden(p + double(q - p) * i / n); };
        for (int i = 0; i < n; ++i)
            liste.emplace_back(kante(vorher.left, r.left, i), kante(vorher.top, r.top, i),
                kante(vorher.right, r.right, i), kante(vorher.bottom, r.bottom, i));
        halten(punkte[k]);
        t = punkte[k].fFilmzeit;
        vorher = r;
    }
    return liste;
}

CRect CFilmfahrtWerk::Begrenzen(const CRect& rect, QSize groesse)
{
    CRect r = rect.Normalized();
    // At least 1, so the clamps below get a valid range even for an empty picture.
    const int w = std::max(1, groesse.width()), h = std::max(1, groesse.height());
    r.left = std::clamp(r.left, 0, w - 1);
    r.top = std::clamp(r.top, 0, h - 1);
    // Needs the left edge already clamped: in a picture 100 wide, 120 to 150 becomes 99 to 100,
    // one pixel.
    r.right = std::clamp(r.right, r.left + 1, w);
    r.bottom = std::clamp(r.bottom, r.top + 1, h);
    return r;
}

FilmfahrtErgebnis CFilmfahrtWerk::Erstellen(LongOperationPump& pumpe, const FilmfahrtAuftrag& auftrag,
    IFilmSchreiber& schreiber, std::atomic<bool>& abbruch, const std::function<void(int, int)>& fortschritt)
{
    FilmfahrtErgebnis ergebnis;
    const int n = int(auftrag.rects.size());
    if (fortschritt)
        fortschritt(0, n);
    if (n == 0)
        return ergebnis;
    schreiber.Init(auftrag.nFps, false);

    FahrtSchreiber zustand;
    zustand.pSchreiber = &schreiber;
    zustand.strDatei = auftrag.strDatei;
    zustand.nBilder = n;
    FahrtWerkstatt werkstatt;
    const QSize bildGroesse = auftrag.bild.size();
    const QRect ziel(0, 0, auftrag.nBreite, auftrag.nHoehe);

    // Stage 0 cuts (a new rectangle only), stage 1 writes in list order.
    OrderedPipeline<FahrtPlatz> pipeline(pumpe, { 0, 1 }, 8);
    pipeline.send = [&](int j, FahrtPlatz&, auto& jobs) {
        FahrtWerkstatt* pWerkstatt = &werkstatt;
        const bool bNeu = j == 0 || !(auftrag.rects[size_t(j)] == auftrag.rects[size_t(j) - 1]);
        if (bNeu) {
            // The copy shares the pixels and keeps them alive for the job.
            const QImage bild = auftrag.bild;
            const QRect quelle = Begrenzen(auftrag.rects[size_t(j)], bildGroesse).toQRect();
            const int nInterpolation = auftrag.nInterpolation;
            jobs.add(
                0,
                [bild, quelle, ziel, nInterpolation, pWerkstatt, j] {
                    // Runs outside the lock, so cuts do not hold each other up. A null result is
                    // stored too, because the writer waits for the entry.
                    QImage teil = CUtilBitmap::CopyBitmapRect(bild, quelle, ziel, false, nInterpolation);
                    {
                        const std::lock_guard<std::mutex> lock(pWerkstatt->mutex);
                        pWerkstatt->bilder[j] = std::move(teil);
                    }
                    pWerkstatt->cv.notify_all();
                    return true;
                },
                &FahrtPlatz::bGeschnitten);
        }
        FahrtSchreiber* pZustand = &zustand;
        std::atomic<bool>* pAbbruch = &abbruch;
        jobs.add(
            1,
            [pWerkstatt, pZustand, pAbbruch, bNeu, j](std::stop_token stop) {
                QImage neu;
                {
                    std::unique_lock<std::mutex> lock(pWerkstatt->mutex);
                    // Picture 0 needs no release, as nFreigabe starts at 0. The wait gives false
                    // only when a stop is requested while the condition is unmet, so the job ends
                    // instead of blocking its worker.
                    if (!pWerkstatt->cv.wait(lock, stop, [&] {
                            return pWerkstatt->nFreigabe >= j && (!bNeu || pWerkstatt->bilder.count(j) > 0);
                        }))
                        return 2;
                    if (bNeu) {
                        neu = std::move(pWerkstatt->bilder[j]);
                        pWerkstatt->bilder.erase(j);
                    }
                }
                if (pAbbruch->load())
                    return 2;
                return pZustand->Schreibe(j, bNeu ? &neu : nullptr) ? 1 : 0;
            },
            &FahrtPlatz::nSchreib);
    };
    pipeline.take = [&](int j, FahrtPlatz& platz, std::exception_ptr fehler) {
        if (fehler || platz.nSchreib != 1)
            return false;
        // The picture is already in the film, so it is counted before the cancel is looked at.
        // After a cancel nFreigabe stays put and the next writer job cannot pass its wait.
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
        // Esc only raises the shared flag; the run goes on until take or a writer job sees it.
        if (pumpe.escPressed())
            abbruch.store(true);
        return true;
    };
    pipeline.run(n);

    // The film is closed with what was written, on a worker too (the AVI is put together there).
    if (zustand.bOffen) {
        OrderedPipeline<FahrtPlatz> abschluss(pumpe, { 1 }, 1);
        abschluss.send = [&zustand](int, FahrtPlatz&, auto& jobs) {
            FahrtSchreiber* pZustand = &zustand;
            jobs.add(
                0,
                [pZustand] {
                    pZustand->pSchreiber->Close();
                    return true;
                },
                &FahrtPlatz::bGeschnitten);
        };
        // Neither lambda looks at the abort flag, so a cancelled film is still closed.
        abschluss.take = [](int, FahrtPlatz&, std::exception_ptr) { return true; };
        abschluss.tick = [](int) { return true; };
        abschluss.run(1);
    }

    if (zustand.nSchnittFehler >= 0)
        ergebnis.strSchnittFehler = StringTable::format(
            Res::IDS_FAHRT_SCHNITT_FEHLER, { zustand.nSchnittFehler + 1, auftrag.nBreite, auftrag.nHoehe });
    // Errors outrank a cancel. A cancel during the last picture still makes bOk false although all
    // n were written. An exception in a job sets no error field; there nBilder below n keeps bOk
    // false.
    ergebnis.bAbgebrochen = abbruch.load() && !zustand.bFehler && zustand.nSchnittFehler < 0;
    ergebnis.bOk
        = !zustand.bFehler && zustand.nSchnittFehler < 0 && !ergebnis.bAbgebrochen && ergebnis.nBilder == n;
    return ergebnis;
}
