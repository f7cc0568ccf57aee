/*
 * Wraps the SANE C API in Qt types and the program's own structs. A use count decides when the
 * library is initialised and shut down, and devices can be listed or opened only while that count
 * is above zero. An open handle is then used in order: read and set options, start a frame, fetch
 * its parameters, read until a status other than Good, and cancel when done. Strings and option
 * descriptors owned by the library are copied out, so callers hold no pointers into it. The
 * parameters and bytes delivered here have the form that ScanPage takes.
 */
#include "platform/sane/Scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QtCore/QByteArray>
#include <mutex>
#include <vector>

namespace scanner {

// toStatus() and statusText() convert by plain cast, so the enum has to carry the library's
// numbers. A mismatch in the values listed here stops the build.
static_assert(int(Status::Good) == SANE_STATUS_GOOD && int(Status::Cancelled) == SANE_STATUS_CANCELLED
    && int(Status::Eof) == SANE_STATUS_EOF && int(Status::Jammed) == SANE_STATUS_JAMMED
    && int(Status::NoDocs) == SANE_STATUS_NO_DOCS && int(Status::AccessDenied) == SANE_STATUS_ACCESS_DENIED);
// setValue() hands the library's info word to the caller unchanged, so these flags must be the
// same bits.
static_assert(InfoInexact == SANE_INFO_INEXACT && InfoReloadOptions == SANE_INFO_RELOAD_OPTIONS
    && InfoReloadParams == SANE_INFO_RELOAD_PARAMS);

namespace {

// The library's use count; GUI thread only, the mutex keeps a test's second thread honest.
std::mutex g_saneMutex;
int g_saneCount = 0;

// Codes outside the known range become Inval, so the cast cannot yield a number beyond
// AccessDenied.
Status toStatus(SANE_Status s)
{
    return s >= SANE_STATUS_GOOD && s <= SANE_STATUS_ACCESS_DENIED ? Status(s) : Status::Inval;
}

QString fromSane(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

QString statusText(Status status)
{
    return QString::fromUtf8(sane_strstatus(SANE_Status(status)));
}

bool ScannerLibrary::acquire()
{
    // Only the step from 0 to 1 initialises the library. If that fails the count stays 0, and the
    // next acquire() tries again.
    std::lock_guard lock(g_saneMutex);
    if (g_saneCount == 0) {
        SANE_Int version = 0;
        if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
            return false;
    }
    ++g_saneCount;
    return true;
}

void ScannerLibrary::release()
{
    std::lock_guard lock(g_saneMutex);
    // A release() without a matching acquire() leaves the count at 0 instead of driving it
    // negative; sane_exit() runs only on the step from 1 to 0.
    if (g_saneCount > 0 && --g_saneCount == 0)
        sane_exit();
}

bool ScannerLibrary::isLoaded()
{
    std::lock_guard lock(g_saneMutex);
    return g_saneCount > 0;
}

QList<Device> ScannerLibrary::devices()
{
    QList<Device> result;
    if (!isLoaded())
        return result;
    // SANE_TRUE limits the search to devices attached to this machine. The list belongs to the
    // library and ends with a null pointer, which is why the loop copies each entry.
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list)
        return result;
    for (const SANE_Device** p = list; *p; ++p)
        result.append(Device {
            fromSane((*p)->name), fromSane((*p)->vendor), fromSane((*p)->model), fromSane((*p)->type) });
    return result;
}

ScannerHandle::ScannerHandle() = default;

ScannerHandle::~ScannerHandle()
{
    close();
}

Status ScannerHandle::open(const QString& name)
{
    // The previous device is closed before the new one is tried, so after a failed open() the
    // handle is closed, not back on the old device.
    close();
    if (!ScannerLibrary::isLoaded())
        return Status::Inval;
    SANE_Handle handle = nullptr;
    const SANE_Status s = sane_open(name.toUtf8().constData(), &handle);
    if (s != SANE_STATUS_GOOD)
        return toStatus(s);
    m_handle = handle;
    m_name = name;
    return Status::Good;
}

void ScannerHandle::close()
{
    if (!m_handle)
        return;
    // Cancel comes first so that a scan still running is ended before its handle goes away.
    sane_cancel(m_handle);
    sane_close(m_handle);
    m_handle = nullptr;
    m_name.clear();
}

bool ScannerHandle::isOpen() const
{
    return m_handle != nullptr;
}

QList<Option> ScannerHandle::options() const
{
    QList<Option> result;
    if (!m_handle)
        return result;
    SANE_Int count = 0;
    // Option 0 holds the number of options, itself included: a count of 5 means descriptors 1 to
    // 4.
    if (sane_control_option(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return result;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
        if (!d)
            continue;
        Option o;
        // The list position cannot stand in for the index, because missing descriptors are
        // skipped: without option 3, option 4 sits at position 2.
        o.index = i;
        o.name = fromSane(d->name);
        o.title = fromSane(d->title);
        o.description = fromSane(d->desc);
        switch (d->type) {
        case SANE_TYPE_BOOL:
            o.type = Option::Type::Bool;
            break;
        case SANE_TYPE_INT:
            o.type = Option::Type::Int;
            break;
        case SANE_TYPE_FIXED:
            o.type = Option::Type::Fixed;
            break;
        case SANE_TYPE_STRING:
            o.type = Option::Type::String;
            break;
        case SANE_TYPE_BUTTON:
            o.type = Option::Type::Button;
            break;
        default:
            o.type = Option::Type::Group;
            break;
        }
        switch (d->unit) {
        case SANE_UNIT_PIXEL:
            o.unit = Option::Unit::Pixel;
            break;
        case SANE_UNIT_BIT:
            o.unit = Option::Unit::Bit;
            break;
        case SANE_UNIT_MM:
            o.unit = Option::Unit::Mm;
            break;
        case SANE_UNIT_DPI:
            o.unit = Option::Unit::Dpi;
            break;
        case SANE_UNIT_PERCENT:
            o.unit = Option::Unit::Percent;
            break;
        case SANE_UNIT_MICROSECOND:
            o.unit = Option::Unit::Microsecond;
            break;
        default:
            o.unit = Option::Unit::None;
            break;
        }
        // The descriptor gives its size in bytes: 1024 bytes are 256 words of 4 bytes. A size
        // below one word still counts as one element.
        if (o.type == Option::Type::Int || o.type == Option::Type::Fixed || o.type == Option::Type::Bool)
            o.count = qMax(1, int(d->size / int(sizeof(SANE_Word))));
        o.active = SANE_OPTION_IS_ACTIVE(d->cap);
        o.settable = SANE_OPTION_IS_SETTABLE(d->cap);
        o.automatic = (d->cap & SANE_CAP_AUTOMATIC) != 0;
        const bool fixed = o.type == Option::Type::Fixed;
        // Fixed values are 16.16 fixed point, so a raw 98304 becomes 1.5; other types convert as
        // they are.
        const auto wert = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
        if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
            o.constraint = Option::Constraint::Range;
            o.min = wert(d->constraint.range->min);
            o.max = wert(d->constraint.range->max);
            o.quant = wert(d->constraint.range->quant);
        } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
            o.constraint = Option::Constraint::WordList;
            // Element 0 is the length, not a value: {3, 75, 150, 300} gives 75, 150 and 300.
            const SANE_Word n = d->constraint.word_list[0];
            for (SANE_Word k = 1; k <= n; ++k)
                o.words.append(wert(d->constraint.word_list[k]));
        } else if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST && d->constraint.string_list) {
            o.constraint = Option::Constraint::StringList;
            for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
                o.strings.append(fromSane(*s));
        }
        result.append(o);
    }
    return result;
}

Option ScannerHandle::option(const QString& name) const
{
    // Each call reads the descriptors afresh, so the result reflects the current state after a
    // setValue(). An unknown name or a closed handle gives a default Option.
    for (const Option& o : options())
        if (o.name == name)
            return o;
    return Option {};
}

QVariant ScannerHandle::value(int index) const
{
    if (!m_handle || index <= 0)
        return {};
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, index);
    // Inactive options, buttons and groups have no value to fetch.
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->type == SANE_TYPE_BUTTON || d->type == SANE_TYPE_GROUP
        || d->size <= 0)
        return {};
    // The whole value: vectors are read whole and their first word returned.
    std::vector<SANE_Word> buffer(size_t(d->size) / sizeof(SANE_Word) + 2, 0);
    // The buffer is rounded up with spare zeroed words: a 10-byte string gets 4 words, 16 bytes.
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr)
        != SANE_STATUS_GOOD)
        return {};
    switch (d->type) {
    case SANE_TYPE_BOOL:
        return bool(buffer[0]);
    case SANE_TYPE_INT:
        return int(buffer[0]);
    case SANE_TYPE_FIXED:
        return SANE_UNFIX(buffer[0]);
    case SANE_TYPE_STRING: {
        const char* text = reinterpret_cast<const char*>(buffer.data());
        // The length is bounded by the option's size, in case the text fills it without a
        // terminating zero.
        return QString::fromUtf8(text, qsizetype(qstrnlen(text, size_t(d->size))));
    }
    default:
        return {};
    }
}

Status ScannerHandle::setValue(int index, const QVariant& value, int* info)
{
    // Cleared first, so the early returns below leave no stale flags with the caller.
    if (info)
        *info = 0;
    if (!m_handle || index <= 0)
        return Status::Inval;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, index);
    if (!d || !SANE_OPTION_IS_SETTABLE(d->cap) || !SANE_OPTION_IS_ACTIVE(d->cap))
        return Status::Inval;
    SANE_Int answer = 0;
    // Stays Inval for types that none of the branches handles, such as a group.
    SANE_Status s = SANE_STATUS_INVAL;
    if (d->type == SANE_TYPE_BUTTON) {
        s = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, nullptr, &answer);
    } else if (d->type == SANE_TYPE_STRING) {
        QByteArray text = value.toString().toUtf8();
        // One byte is kept for the terminating zero: an option of size 8 takes at most 7 bytes of
        // UTF-8, which can be fewer than 7 characters.
        if (text.size() >= d->size)
            return Status::Inval;
        // Padded to the full size because the backend may use that many bytes, and may write the
        // value it actually chose back into the buffer.
        text.resize(d->size, '\0');
        s = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, text.data(), &answer);
    } else if (d->type == SANE_TYPE_BOOL || d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) {
        // A vector option gets the value in every element, as front ends do for a single number.
        std::vector<SANE_Word> buffer(qMax<size_t>(1, size_t(d->size) / sizeof(SANE_Word)));
        SANE_Word w = 0;
        if (d->type == SANE_TYPE_BOOL)
            w = value.toBool() ? SANE_TRUE : SANE_FALSE;
        else if (d->type == SANE_TYPE_INT)
            w = SANE_Word(value.toInt());
        else
            w = SANE_FIX(value.toDouble());
        std::fill(buffer.begin(), buffer.end(), w);
        s = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, buffer.data(), &answer);
    }
    if (info)
        *info = answer;
    return toStatus(s);
}

Status ScannerHandle::start()
{
    // Starts one frame, not one page: a three-pass colour page needs a start for each pass.
    return m_handle ? toStatus(sane_start(m_handle)) : Status::Inval;
}

Status ScannerHandle::parameters(Parameters& parameters)
{
    if (!m_handle)
        return Status::Inval;
    SANE_Parameters p {};
    const SANE_Status s = sane_get_parameters(m_handle, &p);
    if (s != SANE_STATUS_GOOD)
        return toStatus(s);
    // The frame type is settled first, so an unsupported one returns with the caller's struct
    // untouched.
    switch (p.format) {
    case SANE_FRAME_GRAY:
        parameters.frame = Parameters::Frame::Gray;
        break;
    case SANE_FRAME_RGB:
        parameters.frame = Parameters::Frame::Rgb;
        break;
    case SANE_FRAME_RED:
        parameters.frame = Parameters::Frame::Red;
        break;
    case SANE_FRAME_GREEN:
        parameters.frame = Parameters::Frame::Green;
        break;
    case SANE_FRAME_BLUE:
        parameters.frame = Parameters::Frame::Blue;
        break;
    default:
        return Status::Unsupported;
    }
    parameters.lastFrame = p.last_frame != SANE_FALSE;
    parameters.bytesPerLine = p.bytes_per_line;
    parameters.pixelsPerLine = p.pixels_per_line;
    // Is -1 when the device does not know the height in advance; ScanPage then lets the frame
    // grow.
    parameters.lines = p.lines;
    parameters.depth = p.depth;
    return Status::Good;
}

Status ScannerHandle::read(unsigned char* buffer, int max, int& length)
{
    length = 0;
    if (!m_handle)
        return Status::Inval;
    SANE_Int n = 0;
    const SANE_Status s = sane_read(m_handle, buffer, max, &n);
    // May be less than `max` even with Good. Eof is the normal end of a frame, not a failure.
    length = n;
    return toStatus(s);
}

void ScannerHandle::cancel()
{
    // The handle stays open, so another scan can be started on it.
    if (m_handle)
        sane_cancel(m_handle);
}

} // namespace scanner
