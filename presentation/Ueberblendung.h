#pragma once
// CUeberblendung: the transition engine. It computes the frames that turn the picture on
// screen (the old picture) into the next one (the new picture) by one of the effects of its
// table, and hands them to a frame player (CUeberblendungPlayer) or to the caller (film making
// writes them into the film).
//
// Frames: every frame has the new picture's size and Format_ARGB32_Premultiplied. A computed
// transition is the old picture (its top-left part when larger, transparent where smaller),
// the effect frames and the new picture. The frames are held by value in the engine until
// they are taken (TakeFrames, Abspielen), dropped (DeleteFrames, the next Berechne) or the
// engine dies; each frame has one owner at a time.
//
// Threads: pure computation on QImage. An engine belongs to the thread that calls Berechne
// (the GUI thread for the slide show, the settings preview and the transition test; the
// film-making worker for films), one engine per thread; engines share nothing, not even a
// random generator. What it needs from outside (clock, key poll, waiter, seed, memory
// budget) comes in its UeberblendungUmgebung.
//
// The effects are member functions, grouped by family into their own source files
// (UeberblendungBlend.cpp: blend, slide and push; UeberblendungForm.cpp: growing rectangle,
// diamond, circle and band; UeberblendungZoom.cpp: zoom and turn); the table that names them
// is UeberblendungTabelle.cpp. An effect reads m_nFrames, m_nBreite, m_nHoehe, m_nVariante,
// the two pictures and Zufall, calls Abbruch before every frame it computes and stops at
// once when it says so, and appends frames through AppendFrame only.
//
// Memory: the frames' memory comes from the engine's CFrameSpeicher, which keeps what a
// played or dropped transition freed for the next one of the same size (bounded by the
// budget, freed with the engine).

#include "platform/values/OleDateTime.h"
#include "presentation/UeberblendungUmgebung.h"

#include <QtCore/QList>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

class CFrameSpeicher;
class CStufenkarte;
class CUeberblendungHelper;
class CUeberblendungPlayer;
class PrivateProfile;
class QPainterPath;
class QPen;

class CUeberblendung
{
public:
    using Effekt = void (CUeberblendung::*)();

    /// One row of the transition table.
    struct UEBERBLENDUNG_EINTRAG
    {
        int nTextId; ///< string id of the name the user sees (850-987)
        int nId; ///< effect id: what settings store and callers pass
        Effekt pEffekt; ///< null: old and new picture only (every row has one now)
        int nVariante; ///< read by the effect while it runs
    };
    /// The transitions in the order every list offers them.
    static const UEBERBLENDUNG_EINTRAG UEBERBLENDUNG_TABELLE[];
    static constexpr int UEBERBLENDUNG_ANZAHL = 127;

    /// Who computes (only some effects read it).
    enum Aufrufer { VOLLBILD = 1, VORSCHAU = 2, FILM = 3, TEST = 4 };

    /// One computation. The pictures are read, never changed; QImage shares their pixels, so
    /// the caller may keep using its copies on the same thread.
    struct Auftrag
    {
        int nId = 0; ///< effect id; an id of no row gives old and new picture only
        int nAufrufer = VOLLBILD;
        QImage bildNeu; ///< gives the frame size; null or empty: no frames at all
        QImage bildAlt; ///< may be null (a transparent first frame)
        /// Watch the keys while computing and waiting (the abort window of the caller).
        bool bTastenabfrage = false;
        int* pAbbruch = nullptr; ///< receives 1 when Esc ended the transition
        int* pLeertaste = nullptr; ///< set to 0 at the start, then receives the Space flag
        int nFrames = 0; ///< n; 0 (or less) counts as 1
        const COleDateTime* pDatum = nullptr; ///< the new picture's date (null: now)
        /// Slide time in ms: from 3000 on Berechne lasts at least half of it; -1 for no slides.
        int nAnzeigezeit = -1;
        qint64 nDauer = 0; ///< playing time in ms; a negative one counts as 0
    };

    explicit CUeberblendung(UeberblendungUmgebung umgebung = UeberblendungUmgebung::System());
    ~CUeberblendung();
    CUeberblendung(const CUeberblendung&) = delete;
    CUeberblendung& operator=(const CUeberblendung&) = delete;

    /// Row `i` (0 to 126): fills the text id and the effect id (either pointer may be null)
    /// and returns true; any other index returns false and leaves both untouched.
    static bool GetEintrag(int i, int* pTextId, int* pId);

    /// The allowed transitions, appended to `ids` in table order: every id of the table
    /// without those listed in [DIASHOW] NoUeberblendung (decimal ids, comma-separated; each
    /// field removes the first equal id; reading stops at the first empty field). Deletes
    /// the old key [DIASHOW] Ueberblendung on the way (nothing is written to a read-only
    /// file). GUI thread: it reads and writes the program INI, so film making asks for the
    /// list before it starts its worker.
    static void GetUeberblendungsListe(PrivateProfile& ini, QList<int>& ids);

    /// Computes the frames of `auftrag`. With a player, and when neither Esc nor Space ended
    /// the computation, the frames move into the player, which starts playing them (its
    /// signals tell the end), and the result is true. Otherwise the frames stay in the
    /// engine and the result is false: without a player always, with one when Esc or Space
    /// ended the computation (an Esc transition holds old picture, the frames made so far
    /// and new picture). A frame beyond the memory budget, or one that cannot be allocated,
    /// ends the effect like Esc but sets no flag, so the new picture still ends the
    /// transition. A null or empty new picture: no frames, result false.
    bool Berechne(const Auftrag& auftrag, CUeberblendungPlayer* pPlayer = nullptr);

    /// Moves the frames of the last Berechne into `player` and starts it; the engine is empty
    /// afterwards. Nothing to play: the player reports the end at once.
    void Abspielen(CUeberblendungPlayer& player);
    /// The frames, in playing order; the engine is empty afterwards.
    std::vector<QImage> TakeFrames();
    const std::vector<QImage>& Frames() const { return m_arrFrames; }
    void DeleteFrames();

    /// The table row of the last Berechne, UEBERBLENDUNG_ANZAHL when its id was unknown.
    int GetZeile() const { return m_nZeile; }
    /// True when the last Berechne stopped because of the memory budget.
    bool IsSpeicherEnde() const { return m_bSpeicherEnde; }
    /// The playing time of the last Berechne (ms, never negative).
    quint32 GetDauer() const { return m_nDauer; }

    /// Uniform in [0, m) from the engine's generator (0 for m <= 1), seeded at every Berechne.
    int Zufall(int m);

    /// Bytes of one frame of w x h (4 per pixel).
    static qint64 FrameBytes(int w, int h) { return qint64(w) * qint64(h) * 4; }

protected:
    /// The abort test before every effect frame: polls the keys when key watching was asked
    /// for (Esc sets m_bAbbruch, Space the caller's flag), and says stop for Esc, for Space
    /// when the caller passed its flag, and when the budget holds no further effect frame
    /// beside the new picture.
    bool Abbruch();
    /// Appends one effect frame; a null image (failed allocation) ends the effect instead.
    void AppendFrame(QImage frame);
    /// Marks that memory ran out: the next Abbruch stops the effect.
    void SpeicherEnde() { m_bSpeicherEnde = true; }
    /// Where frames and scratch pictures get their memory.
    CFrameSpeicher& Speicher() { return *m_pSpeicher; }

    /// The scratch of one effect run: the old picture as the working picture and the new one
    /// shown through the clip (or the two pictures given). Null when the transition has fewer
    /// than `nMinFrames` frames (the effect then makes none) or when the scratch could not be
    /// allocated (SpeicherEnde is set, so the new picture still ends the transition).
    std::unique_ptr<CUeberblendungHelper> Helfer(int nMinFrames = 2);
    std::unique_ptr<CUeberblendungHelper> Helfer(const QImage& arbeit, const QImage& zweit, int nMinFrames);
    /// The opening the geometric effects share: the scratch of Helfer (same arguments) and,
    /// when there is one, `effekt(h, n, W, H, cx, cy)` with it, the frame count, the frame
    /// size and its centre in floating point. Nothing when Helfer gives no scratch.
    template<class Effekt> void MitHelfer(int nMinFrames, Effekt&& effekt)
    {
        MitHelfer(m_BildAlt, m_BildNeu, nMinFrames, std::forward<Effekt>(effekt));
    }
    template<class Effekt>
    void MitHelfer(const QImage& arbeit, const QImage& zweit, int nMinFrames, Effekt&& effekt)
    {
        const auto h = Helfer(arbeit, zweit, nMinFrames);
        if (!h)
            return;
        const float W = float(m_nBreite), H = float(m_nHoehe);
        effekt(h.get(), m_nFrames, W, H, W / 2, H / 2);
    }

    /// A sweep or tile effect: `fuellen` writes into a step map over the frame size the frame
    /// each pixel turns new in and returns the frame count; then frames 0 .. count - 1 show
    /// the new picture wherever the step has come. Nothing when the transition has no frame;
    /// SpeicherEnde when the map or the scratch could not be allocated.
    void StufenEffekt(const std::function<int(CStufenkarte& karte)>& fuellen);

    /// The frame loop every effect runs: for i = von .. bis, stops as soon as Abbruch says so,
    /// else appends the frame `schritt(i)` returns (a null frame ends the effect as memory
    /// running out does).
    template<class Schritt> void FrameSchleife(int von, int bis, Schritt&& schritt)
    {
        for (int i = von; i <= bis; ++i) {
            if (Abbruch())
                return;
            AppendFrame(schritt(i));
        }
    }

    // Effects of the blend, slide and push family (UeberblendungBlend.cpp).
    void WeicheBlende();
    void UeberschiebenVonRand(float x, float y, float dx, float dy, float w, float h, float dw, float dh);
    void UeberschiebenLinks();
    void UeberschiebenLinksOben();
    void UeberschiebenRechts();
    void UeberschiebenRechtsUnten();
    void UeberschiebenOben();
    void UeberschiebenRechtsOben();
    void UeberschiebenUnten();
    void UeberschiebenLinksUnten();
    void Verschieben();
    void Herausschieben();
    void Einschieben();
    void Wechseln();
    void DynamischeBreite();

    // Effects of the growing-figure family (UeberblendungForm.cpp).
    void RechteckVonAussen();
    void RechteckVonInnen();
    void Raute();
    void Kreis();
    void Mittelstreifen();
    void VierRechtecke();

    // Effects of the zoom and turn family (UeberblendungZoom.cpp).
    void DrehenZoomen();
    void ZoomHorizontal();

    // Seams, stars, sweeps, tiles, turn-over (UeberblendungStern.cpp: toothed seam and star;
    // UeberblendungStreifen.cpp: arcs, clock sweeps, tiles and mosaics, ribbons;
    // UeberblendungDrehung.cpp: turn-over in space and page roll).
    void Zahnnaht();
    void Stern();
    void Kreisbogen();
    void Kreissegment();
    void MehrereKreissegmente();
    void Wischen();
    void Baender();
    void Umdrehen3D();
    void SeiteAufrollen();
    // Figures, date
    // Effects of the figure family (UeberblendungFigur.cpp) and the date effect
    // (UeberblendungDatum.cpp).
    void MehrereFiguren();
    void VierDreieckeMitte();
    void AusFigur();
    void AusDreieck();
    void MehrereRechteckeZoom();
    void VierDreieckeSchieben();
    void DreiRechtecke();
    void DatumUhrzeit();
    /// The outline pen of the figures and the date: 3 pixels wide (1 on a frame under 200
    /// pixels wide when `bSchmal`), in one of eight colours drawn from the generator.
    QPen UmrissStift(bool bSchmal);
    /// Strokes `pfad` on `frame` inside the same path, without anti-aliasing, so only the
    /// pen's inner half shows. Nothing for a null frame.
    static void ZeichneUmriss(QImage& frame, const QPainterPath& pfad, const QPen& stift);
    /// The two lines the date effect writes: day.month.year (two digits of the year, its
    /// remainder of 100), a line feed, hour:minute:second.
    static QString DatumText(const COleDateTime& datum);
    /// The processor clock the surroundings recorded (MHz, 0 unknown).
    unsigned ProzessorMHz() const;
    /// The new picture's date when one was given and is valid, else now (the surroundings'
    /// calendar clock).
    COleDateTime DatumOderJetzt() const;

    int m_nFrames = 1;
    int m_nBreite = 0;
    int m_nHoehe = 0;
    int m_nVariante = 0;
    QImage m_BildAlt;
    QImage m_BildNeu;
    const COleDateTime* m_pDatum = nullptr;
    int m_nAufrufer = VOLLBILD;

private:
    /// Appends a frame of the frame size holding `bild` at (0, 0) at its pixel size.
    void AddFrame(const QImage& bild);
    /// The key part of Abbruch (also used while waiting).
    bool TastenAbbruch();
    void Warten(qint64 t0);

    UeberblendungUmgebung m_Umgebung;
    std::shared_ptr<CFrameSpeicher> m_pSpeicher;
    std::mt19937 m_Zufall;
    std::vector<QImage> m_arrFrames;
    int m_nAnzeigezeit = -1;
    quint32 m_nDauer = 0;
    bool m_bTastenabfrage = false;
    bool m_bAbbruch = false;
    int* m_pLeertaste = nullptr;
    bool m_bSpeicherEnde = false;
    qint64 m_nMaxFrames = 0;
    int m_nZeile = UEBERBLENDUNG_ANZAHL;
};
