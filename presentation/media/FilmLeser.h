#pragma once
// CFilmLeser: reads the pictures of a film file (AVI, MPEG, WMV, and MP4 / Matroska files that call
// themselves so) frame by frame, over FFmpeg (headers stay in the source file).
//
// Frame i is the last picture whose time stamp, counted in frames from the stream's start, is at
// most i: the empty samples a film writer leaves between the key frames of a long picture repeat
// the picture before them. The number of frames comes from the stream's length in frame units.
//
// Asking for the frame after the last one asked decodes on; any other frame seeks to the key frame
// before it and decodes forward from there.
//
// Only local files are opened: the protocol whitelist is "file" (the path always carries the
// "file:" prefix), only container demuxers of films are probed (no playlists, no concatenation
// lists, nothing that opens further addresses), and a picture beyond the full-load budget of a
// picture file is refused before anything is decoded.
//
// Threads: one object belongs to one caller at a time, on any thread.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtGui/QImage>
#include <memory>

class CFilmLeser
{
public:
    CFilmLeser();
    ~CFilmLeser();
    CFilmLeser(const CFilmLeser&) = delete;
    CFilmLeser& operator=(const CFilmLeser&) = delete;

    /// The container demuxers a film may come in (libavformat's names, comma-separated).
    static const char* DemuxerListe();

    /// Opens `strPfad` and decodes its first picture. False with a German text in `pstrFehler`
    /// (when given) when the file cannot be read, holds no film or is refused; nothing stays open.
    bool Oeffnen(const QString& strPfad, QString* pstrFehler = nullptr);
    void Schliessen();
    bool IstOffen() const;

    /// The coded size of the pictures.
    QSize Groesse() const;
    /// Frames of the film (at least 1 while open).
    int Frames() const;
    /// The film's length in milliseconds.
    qint64 LaengeMs() const;
    /// Frames per second (the stream's frame rate).
    double Fps() const;
    /// True when the file holds a sound stream.
    bool HatTon() const;

    /// Frame `nFrame` (0-based, clamped to the film) as an RGB32 picture of the coded size. Null
    /// when nothing is open or nothing could be decoded.
    QImage Bild(int nFrame);
    /// The frame the last `Bild` returned (-1 before the first).
    int Position() const;

private:
    struct Daten;
    std::unique_ptr<Daten> d;
};
