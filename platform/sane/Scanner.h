#pragma once
// The scanner layer: SANE behind a narrow interface written from what the program's scanner
// commands need (devices, options with their descriptors, one scan at a time as frames of
// lines). No SANE header reaches a caller; the handle is a private pointer.
//
// Threads: SANE's library state is global. ScannerLibrary::acquire/release, device lists,
// opening, closing and every option call run on one thread (the GUI thread). While a scan runs
// on a worker (start, parameters, read), the owner only calls cancel(), which SANE allows from
// any thread at any time; it closes the handle only after the worker has returned.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace scanner {

/// SANE's status codes, with SANE's numbers.
enum class Status {
    Good = 0,
    Unsupported = 1,
    Cancelled = 2,
    DeviceBusy = 3,
    Inval = 4,
    Eof = 5,
    Jammed = 6,
    NoDocs = 7,
    CoverOpen = 8,
    IoError = 9,
    NoMem = 10,
    AccessDenied = 11,
};

/// SANE's own (English) text for `status`.
QString statusText(Status status);

/// The bits a set value may answer with (SANE_INFO_*).
enum InfoBits {
    InfoInexact = 1,
    InfoReloadOptions = 2,
    InfoReloadParams = 4,
};

struct Device
{
    QString name;
    QString vendor;
    QString model;
    QString type;
};

/// One option of an open device, as its descriptor says.
struct Option
{
    enum class Type { Bool, Int, Fixed, String, Button, Group };
    enum class Unit { None, Pixel, Bit, Mm, Dpi, Percent, Microsecond };
    enum class Constraint { None, Range, WordList, StringList };

    int index = 0;
    QString name;
    QString title;
    QString description;
    Type type = Type::Int;
    Unit unit = Unit::None;
    /// Values the option holds (1 for a plain value; vectors such as gamma tables have more).
    int count = 1;
    bool active = false;
    bool settable = false;
    bool automatic = false;
    Constraint constraint = Constraint::None;
    /// Range (Fixed values already as doubles).
    double min = 0;
    double max = 0;
    double quant = 0;
    /// Word list (Fixed values as doubles) or string list.
    QList<double> words;
    QStringList strings;
};

/// The frame a scan delivers next (sane_get_parameters).
struct Parameters
{
    enum class Frame { Gray, Rgb, Red, Green, Blue };
    Frame frame = Frame::Gray;
    bool lastFrame = true;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    /// -1 while the height is not known (hand scanners).
    int lines = 0;
    int depth = 8;
};

/// Counted start and end of the SANE library (sane_init / sane_exit) for this process.
class ScannerLibrary
{
public:
    /// sane_init on the first call; false when it failed (the count is not raised then).
    static bool acquire();
    /// sane_exit on the last call.
    static void release();
    static bool isLoaded();
    /// The devices SANE finds (local ones only). Probes buses: may take a while.
    static QList<Device> devices();
};

class ScannerHandle
{
public:
    ScannerHandle();
    ~ScannerHandle();
    ScannerHandle(const ScannerHandle&) = delete;
    ScannerHandle& operator=(const ScannerHandle&) = delete;

    /// Opens device `name` (closing one that is open). The library must be loaded.
    Status open(const QString& name);
    void close();
    bool isOpen() const;
    QString name() const { return m_name; }

    /// Every option after the option count, groups included.
    QList<Option> options() const;
    /// The option named `name`; index 0 when the device has none.
    Option option(const QString& name) const;
    /// The option's (first) value: bool, int, double (Fixed) or QString; invalid for buttons,
    /// groups, inactive options and failures.
    QVariant value(int index) const;
    /// Sets the option's (first) value; `info` gets the answer's bits. A button takes an
    /// invalid QVariant.
    Status setValue(int index, const QVariant& value, int* info = nullptr);

    // The scan (worker thread while it runs; see the top).
    Status start();
    Status parameters(Parameters& parameters);
    /// Reads up to `max` bytes; `length` gets how many came.
    Status read(unsigned char* buffer, int max, int& length);
    /// Any thread, any time.
    void cancel();

private:
    void* m_handle = nullptr;
    QString m_name;
};

} // namespace scanner
