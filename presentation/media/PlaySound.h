#pragma once
// What travels between the owners of a sound thread and the thread: the command codes
// (SOUND_CMD), the request (PLAYSOUND_AUFTRAG) that every command carries as its own copy, the
// notification record (PLAYSOUND_MELDUNG) and the target that notifications reach
// (CSoundZiel).
//
// A request is copied when it is posted, so the sender may change or drop its own block at
// once; the one thing the thread writes back, the error word of a play request, is an atomic
// int the sender shares through a shared_ptr and reads when it likes.
//
// Notifications go to a CSoundZiel the owner keeps on its own thread. They travel as queued
// signals to the thread object (which lives on the owner's thread) and arrive as the target's
// signal `meldung`; the sound thread never waits for them, so an owner that waits for the
// thread to end cannot block it.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <atomic>
#include <memory>
#include <optional>

/// Thread messages: both reach the same dispatcher, where the command code alone decides.
enum : int { MSG_SOUNDTHREAD = 0x401, MSG_SOUNDRECORD = 0x402 };

/// The command codes of the sound thread.
enum SOUND_CMD : int {
    SOUND_QUIT = 0,
    SOUND_PLAY = 1,
    SOUND_STOP = 2,
    SOUND_CLOSE = 3,
    SOUND_RECORD_START = 10,
    SOUND_RECORD_STOP = 11,
    SOUND_RECORD_SAVE = 12,
    SOUND_RECORD_PLAY = 13,
    SOUND_RECORD_PLAYSTOP = 14,
    SOUND_RECORD_PAUSE = 15,
    SOUND_RECORD_RESUME = 16,
};

/// Style bit of a request: position notifications at the timer period.
constexpr quint32 MCIWNDF_NOTIFYPOS = 512;

/// Notification codes.
enum : int { MELDUNG_TEXT = 0, MELDUNG_POSITION = 1, MELDUNG_GESPEICHERT = 2 };

class CSoundZiel;

/// The request of one command. Play form: play list, random flag, file, error word. Record
/// form: sample rate, channels and bits (0 = 44100, 2, 16) and the file (the save target of
/// command 12, the file to play for command 13). Both: style bits, position-timer period,
/// notification message id and target.
struct PLAYSOUND_AUFTRAG
{
    std::optional<QStringList> playList; ///< full paths; absent: no play list
    bool bZufall = false; ///< play the list in random rounds without repeats
    std::optional<QString> datei; ///< a full path; absent: no file
    /// The error word: 0 when the file was taken up, 1 when it could not be opened. Written
    /// by the sound thread before PlayFile returns; null: nobody asks.
    std::shared_ptr<std::atomic<int>> pFehler;

    int nSampleRate = 0;
    int nKanaele = 0;
    int nBits = 0;

    quint32 nStil = 0; ///< extra style bits (MCIWNDF_NOTIFYPOS)
    int nTimerMs = 0; ///< position-timer period; 0 leaves the timer as it is
    quint32 nMeldung = 0; ///< notification message id; 0 = no notifications
    QPointer<CSoundZiel> pZiel; ///< notification target
};

/// The notification record; which fields count depends on the code.
struct PLAYSOUND_MELDUNG
{
    QString strText; ///< code 0
    int nPosition = 0; ///< code 1: milliseconds
    QString strPosition; ///< code 1: "hh:mm:ss"
    int nMillisekunden = 0; ///< code 1: 0 to 999
    QString strDatei; ///< code 2: the path the recording was saved to
    int nOk = 0; ///< code 2: 1 saved, 0 not

    /// The code-1 record of a position in milliseconds: "%02d:%02d:%02d" of hours, minutes
    /// and seconds, and the milliseconds part.
    static PLAYSOUND_MELDUNG Position(int nMs);
};

/// Where an owner receives the notifications of its sound thread: an object on the owner's
/// thread whose signal `meldung` carries the message id the owner chose, the code and the
/// record. The owner connects to it; when it is destroyed, notifications for it are dropped.
class CSoundZiel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Emits the notification on `ziel` when it still exists. Call on the target's thread
    /// (the sound thread hands its notifications to its thread object, which lives there).
    static void Zustellen(
        const QPointer<CSoundZiel>& ziel, quint32 nMeldung, int nCode, const PLAYSOUND_MELDUNG& m);

signals:
    void meldung(quint32 nMeldung, int nCode, const PLAYSOUND_MELDUNG& m);
};
