#pragma once
// The grid's answer to "has this picture a sound?" for its audio marks (command 32948): the
// same answer as CUtilAudio::GetAudioFile (a ".wav" or ".mp3" of the picture's base name
// beside it, in any letter case, a folder of that name not counting), found without asking
// the disk per cell. Each folder is listed once and its sound names kept; within one paint
// pass the folder's time is looked at once, and a moved time lists the folder again. A
// folder changed less than two seconds ago (a change within the same clock tick would not
// move the time), one that cannot be read and a picture path without a folder are answered
// by CUtilAudio::GetAudioFile itself.
//
// Paging through a large list asks for a page of new pictures at a time, mostly of one
// folder: asking the disk seven times per cell made the marks cost as much as the page's
// thumbnails.
//
// GUI thread: owned by the picture view, which starts a pass per paint and forgets every
// folder with a new list.

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

class CGitterAudio
{
public:
    /// A new paint pass: each folder's time is looked at again at its first question.
    void NeuerDurchgang() { ++m_nDurchgang; }
    /// Forgets every folder.
    void Leeren() { m_ordner.clear(); }
    /// True when the picture file at `strBildPfad` (a full path) has a sound beside it.
    bool HatAudio(const QString& strBildPfad);
    /// How many times a folder was listed (tests).
    int Auflistungen() const { return m_nAuflistungen; }

private:
    struct Ordner
    {
        qint64 nMtime = 0;
        quint64 nDurchgang = 0;
        /// The listing may answer: the folder was read and is older than two seconds.
        bool bVerlaesslich = false;
        /// Folded base names of the folder's ".wav" and ".mp3" entries that are no folders.
        QSet<QString> basen;
    };
    void Liste(const QString& strOrdner, Ordner& ordner);

    QHash<QString, Ordner> m_ordner;
    quint64 m_nDurchgang = 1;
    int m_nAuflistungen = 0;
};
