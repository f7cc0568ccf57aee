#include "platform/sane/ScanPage.h"

#include <cstring>

namespace scanner {

namespace {

int samplesPerPixel(Parameters::Frame frame)
{
    return frame == Parameters::Frame::Rgb ? 3 : 1;
}

bool isSeparate(Parameters::Frame frame)
{
    return frame == Parameters::Frame::Red || frame == Parameters::Frame::Green
        || frame == Parameters::Frame::Blue;
}

int channelOf(Parameters::Frame frame)
{
    return frame == Parameters::Frame::Red ? 0 : frame == Parameters::Frame::Green ? 1 : 2;
}

// One sample of a line as 0 to 255. `index` counts samples from the start of the line.
uchar sample(const uchar* line, int depth, qint64 index)
{
    switch (depth) {
    case 1: {
        const bool set = (line[index >> 3] >> (7 - (index & 7))) & 1;
        return set ? 0 : 255;
    }
    case 16: {
        quint16 v = 0;
        std::memcpy(&v, line + index * 2, 2);
        return uchar(v >> 8);
    }
    default:
        return line[index];
    }
}

} // namespace

ScanPage::ScanPage(qint64 pixelBudget)
    : m_budget(pixelBudget)
{
}

bool ScanPage::fail(Error error)
{
    m_error = error;
    m_open = false;
    return false;
}

qint64 ScanPage::frameBytes(const Parameters& p)
{
    if (p.pixelsPerLine <= 0 || p.bytesPerLine <= 0 || p.lines < -1
        || (p.depth != 1 && p.depth != 8 && p.depth != 16))
        return -1;
    const qint64 needed = (qint64(p.pixelsPerLine) * samplesPerPixel(p.frame) * p.depth + 7) / 8;
    if (p.bytesPerLine < needed)
        return -1;
    return p.lines < 0 ? 0 : qint64(p.bytesPerLine) * p.lines;
}

bool ScanPage::fitsBudget(qint64 lines) const
{
    // Both what the device sends and the picture made of it stay within the budget: the raw
    // bytes of all frames (a 16-bit colour line is six bytes a pixel) against its bytes, the
    // pixels against its pixels.
    const Parameters& p = m_frames[m_frameCount].parameters;
    const qint64 frames = isSeparate(p.frame) ? 3 : 1;
    if (lines > m_budget || qint64(p.pixelsPerLine) * lines > m_budget)
        return false;
    return qint64(p.bytesPerLine) * lines * frames <= m_budget * 4;
}

bool ScanPage::beginFrame(const Parameters& parameters)
{
    if (m_error != Error::None || m_complete || m_open || m_frameCount >= 3)
        return fail(Error::BadParameters);
    const qint64 bytes = frameBytes(parameters);
    if (bytes < 0)
        return fail(Error::BadParameters);
    // Frames of one page: one Gray or Rgb frame, or separate colour frames of one size.
    if (m_frameCount > 0) {
        const Parameters& first = m_frames[0].parameters;
        if (!isSeparate(first.frame) || !isSeparate(parameters.frame)
            || first.pixelsPerLine != parameters.pixelsPerLine || first.depth != parameters.depth)
            return fail(Error::BadParameters);
        for (int k = 0; k < m_frameCount; ++k)
            if (m_frames[k].parameters.frame == parameters.frame)
                return fail(Error::BadParameters);
    }
    m_frames[m_frameCount].parameters = parameters;
    if (!fitsBudget(qMax(0, parameters.lines)))
        return fail(Error::TooLarge);
    m_frames[m_frameCount].bytes.clear();
    if (bytes > 0)
        m_frames[m_frameCount].bytes.reserve(qsizetype(bytes));
    m_open = true;
    return true;
}

bool ScanPage::append(const unsigned char* data, int length)
{
    if (!m_open)
        return fail(Error::BadParameters);
    Frame& f = m_frames[m_frameCount];
    const qint64 total = qint64(f.bytes.size()) + length;
    const qint64 bpl = f.parameters.bytesPerLine;
    if (f.parameters.lines >= 0) {
        // More than announced: the rest is ignored, never stored.
        const qint64 room = bpl * f.parameters.lines - f.bytes.size();
        if (room > 0)
            f.bytes.append(reinterpret_cast<const char*>(data), qsizetype(qMin<qint64>(room, length)));
        return true;
    }
    if (!fitsBudget((total + bpl - 1) / bpl))
        return fail(Error::TooLarge);
    f.bytes.append(reinterpret_cast<const char*>(data), length);
    return true;
}

void ScanPage::endFrame()
{
    if (!m_open)
        return;
    m_open = false;
    const bool last = m_frames[m_frameCount].parameters.lastFrame;
    const bool separate = isSeparate(m_frames[m_frameCount].parameters.frame);
    ++m_frameCount;
    // Separate colour frames make a page when all three came, whatever the device says of
    // the last one.
    m_complete = separate ? m_frameCount == 3 : last || m_frameCount == 1;
    if (separate && last && m_frameCount < 3)
        fail(Error::BadParameters);
}

int ScanPage::wholeLines(const Frame& frame) const
{
    const qint64 lines = frame.bytes.size() / frame.parameters.bytesPerLine;
    return int(frame.parameters.lines >= 0 ? qMin<qint64>(lines, frame.parameters.lines) : lines);
}

QImage ScanPage::image() const
{
    if (!m_complete || m_error != Error::None || m_frameCount == 0)
        return {};
    const Parameters& p = m_frames[0].parameters;
    const int width = p.pixelsPerLine;
    int height = wholeLines(m_frames[0]);
    for (int k = 1; k < m_frameCount; ++k)
        height = qMin(height, wholeLines(m_frames[k]));
    if (height <= 0)
        return {};
    const auto line = [&p](const Frame& f, int y) {
        return reinterpret_cast<const uchar*>(f.bytes.constData()) + qint64(y) * p.bytesPerLine;
    };
    if (p.frame == Parameters::Frame::Gray) {
        QImage image(width, height, QImage::Format_Grayscale8);
        if (image.isNull())
            return {};
        for (int y = 0; y < height; ++y) {
            const uchar* in = line(m_frames[0], y);
            uchar* out = image.scanLine(y);
            if (p.depth == 8) {
                std::memcpy(out, in, size_t(width));
            } else {
                for (int x = 0; x < width; ++x)
                    out[x] = sample(in, p.depth, x);
            }
        }
        return image;
    }
    // Colour pages are 32-bit RGB, the form the rest of the program draws and encodes from.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // In colour a set bit is full intensity (only grey line art counts a set bit as black).
    const auto channel = [&p](const uchar* in, qint64 index) -> uint {
        return p.depth == 1 ? uint(255 - sample(in, 1, index)) : sample(in, p.depth, index);
    };
    if (p.frame == Parameters::Frame::Rgb) {
        for (int y = 0; y < height; ++y) {
            const uchar* in = line(m_frames[0], y);
            QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            if (p.depth == 8) {
                for (int x = 0; x < width; ++x, in += 3)
                    out[x] = qRgb(in[0], in[1], in[2]);
            } else {
                for (int x = 0; x < width; ++x)
                    out[x] = qRgb(channel(in, 3 * qint64(x)), channel(in, 3 * qint64(x) + 1),
                        channel(in, 3 * qint64(x) + 2));
            }
        }
        return image;
    }
    image.fill(0xFF000000u);
    for (int k = 0; k < m_frameCount; ++k) {
        const Frame& f = m_frames[k];
        const int shift = 16 - 8 * channelOf(f.parameters.frame);
        for (int y = 0; y < height; ++y) {
            const uchar* in = line(f, y);
            QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] |= channel(in, x) << shift;
        }
    }
    return image;
}

} // namespace scanner
