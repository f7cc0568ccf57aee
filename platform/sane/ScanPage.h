#pragma once
// ScanPage: puts together one scanned page from the frames a device delivers: grey (1 bit with
// a set bit as black, 8 bit, 16 bit in host order), RGB (8 or 16 bit per sample) in one pass,
// or three passes of red, green and blue joined into one picture. Bytes beyond the pixels of a
// line are padding and dropped; a frame of unknown height (a hand scanner) grows until its end.
//
// Sizes come from the device and are not trusted: every frame's bytes per line times its
// lines, and a growing frame's height as it grows, are checked in 64 bits against the pixel
// budget (pixels of 4 bytes) before anything is allocated, so a device cannot make the program
// reserve more than the budget allows.
//
// A plain value, any one thread (the scan's worker).

#include "platform/sane/Scanner.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace scanner {

class ScanPage
{
public:
    enum class Error {
        None,
        /// Beyond the pixel budget.
        TooLarge,
        /// Parameters no picture can come from (sizes, depth, a frame type out of order).
        BadParameters,
    };

    explicit ScanPage(qint64 pixelBudget);

    /// Starts the next frame; false (error() says why) when it cannot be taken.
    bool beginFrame(const Parameters& parameters);
    /// Adds bytes of the current frame; false when a growing frame went beyond the budget.
    bool append(const unsigned char* data, int length);
    /// Ends the current frame at the device's end of frame.
    void endFrame();
    /// True once the frame that was the last one has ended.
    bool complete() const { return m_complete; }

    /// The picture: Grayscale8 for grey, RGB32 for colour (16-bit samples keep their high
    /// byte). Null before complete() or when no whole line arrived.
    QImage image() const;
    Error error() const { return m_error; }

    /// Raw bytes a frame of `parameters` needs, or -1 when its parameters are impossible.
    static qint64 frameBytes(const Parameters& parameters);

private:
    struct Frame
    {
        Parameters parameters;
        QByteArray bytes;
    };
    bool fail(Error error);
    bool fitsBudget(qint64 lines) const;
    int wholeLines(const Frame& frame) const;

    qint64 m_budget;
    Frame m_frames[3];
    int m_frameCount = 0;
    bool m_open = false;
    bool m_complete = false;
    Error m_error = Error::None;
};

} // namespace scanner
