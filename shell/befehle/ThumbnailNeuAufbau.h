#pragma once
// CThumbnailNeuAufbau: the main window's command "Miniaturbilder neu erstellen": builds the
// thumbnail of every picture of the shown list again from its file and stores it.
//
// Per picture: the pixel size comes from the file's header (the picture is decoded in full
// only when the header says nothing), the thumbnail is decoded right at its own size, stored
// and freed again. The stored thumbnails go into one transaction that is committed at every
// progress report (at most once a second) and at the end, so the file is synced once a
// second rather than once per picture, and what was done before an Esc stays stored. Esc
// is polled at each report; the run stops after the current picture. The new sizes are set
// on the pictures in memory only. A thumbnail that cannot be stored leaves its line in the
// error list, shown at the end; so does the number of pictures of other databases in the
// list, whose thumbnails are built but not stored (their rows are in their own files).
//
// The command needs a shown list and a database that may be written (IsEnabled): on a
// read-only or Jet database every write would fail.
//
// What it needs of the main window comes in as an Anschluss (each function optional);
// progress, Esc and the count pane go through the installed feedback. Main thread only.

#include <QtCore/QtGlobal>
#include <functional>

class CBild;
class CKorvinaxDoc;
class CKuvo;

class CThumbnailNeuAufbau
{
public:
    struct Anschluss
    {
        /// True while the picture view shows the grid (the grid is redrawn at the end);
        /// default: the document's frame, not in single-picture mode.
        std::function<bool()> istGitter;
        /// Pane 144; default: the feedback's count pane.
        std::function<void(qsizetype)> paneAnzahl;
    };

    /// What a run did.
    struct Ergebnis
    {
        int nBearbeitet = 0; ///< pictures worked on
        int nGespeichert = 0; ///< thumbnails stored
        int nFremd = 0; ///< built for pictures of another database: not stored (a line in the error list)
        int nCommits = 0; ///< transactions committed
        bool bAbgebrochen = false; ///< stopped by Esc
    };

    CThumbnailNeuAufbau(CKorvinaxDoc& dokument, Anschluss anschluss = {});

    /// Runs the command once; nothing happens while IsEnabled is false.
    Ergebnis Ausfuehren();

    /// The enable rule: the shown list is not empty and the open database may be written.
    static bool IsEnabled(bool bListeLeer, const CKuvo& kuvo);
    static bool IsEnabled(const CKorvinaxDoc& dokument);

    /// One picture's step: its size from the file header (a full decode only when the
    /// header gives none; a picture that cannot be read keeps its stored size), then its
    /// thumbnail built anew. Stores nothing. True when the picture holds a thumbnail now.
    static bool NeuAufbauen(CBild& bild);

private:
    CKorvinaxDoc& m_dokument;
    Anschluss m_anschluss;
};
