#pragma once
// SettingsKeys: the program's vocabulary for settings. Every INI section and key name and
// the default that goes with it is spelled here once, so all readers and writers of a key
// agree on name and default. Besides the keys it holds the few other names many source
// files share: file extensions, picture-type words, shared file names, clipboard format
// names, the start event, the option-string keys and registered message names.
//
// A key is a constant in a namespace named exactly like its section and is itself named
// exactly like the key:
//
//     PrivateProfile ini(path);
//     using namespace SettingsKeys;
//     ini.GetInt(DIASHOW::USpeed.section, DIASHOW::USpeed.key, DIASHOW::USpeed.defaultValue);
//
// The same key name means different things in different sections ([BATCH] Quality 90,
// [Bilderexport] Quality 99), so always go through the section's namespace. Numbered keys
// keep their pattern ("File%d") and are formatted by the caller. Brush keys are texts of
// four numbers; their `...Default` companion is the brush a missing key stands for.
//
// The keys themselves are listed in core/ini/SettingsKeyList.inc. This header turns that list
// into the constants, SettingsKeys.cpp turns it into the lookup table behind find(), so a
// key cannot be in one and missing from the other.
//
// Everything here is constant; find() and entries() may be called from any thread.

#include "platform/values/ColorRef.h"

#include <QtCore/QStringView>
#include <QtCore/QtGlobal>
#include <optional>
#include <span>

namespace SettingsKeys {

struct IntKey
{
    const char* section;
    const char* key;
    qint32 defaultValue;
};

struct TextKey
{
    const char* section;
    const char* key;
    const char* defaultValue;
};

/// The brush a missing brush key stands for (BRUSHDATEN with texture number 0).
struct BrushDefault
{
    Argb colour1;
    Argb colour2;
    qint32 type;
};

// --- Values the key list is built from ------------------------------------------------------

/// Default of the window-position keys x, y, cx, cy: marks a position that was never saved.
inline constexpr qint32 MissingWindowPos = qint32(0x80000000u);

/// The default order of the picture-text fields (codes of `UnterschriftFeld`, 1 to 262144).
inline constexpr const char* DefaultFieldOrder
    = "1,2,4,8,16,32,64,128,256,512,1024,2048,4096,8192,16384,32768,65536,131072,262144";

/// Opaque magenta, the default colour of the composing and colour-key transparency brushes.
inline constexpr Argb Magenta { 0xFFFF00FFu };

namespace DIASHOW {
/// Range of the transition frame count [DIASHOW] USpeed.
inline constexpr qint32 USpeedMin = 20;
inline constexpr qint32 USpeedMax = 60;
} // namespace DIASHOW

namespace VOLLBILD {
/// Smallest custom full-screen width and height (SCREENBREITE, SCREENHOEHE).
inline constexpr qint32 MinCustomSize = 50;
} // namespace VOLLBILD

// --- The keys ---------------------------------------------------------------------------------

#define SETTINGS_SECTION(section)                                                                            \
    namespace section {                                                                                      \
    inline constexpr const char* Section = #section;                                                         \
    }
#define SETTINGS_INT(section, key, def)                                                                      \
    namespace section {                                                                                      \
    inline constexpr IntKey key { Section, #key, def };                                                      \
    }
#define SETTINGS_TEXT(section, key, def)                                                                     \
    namespace section {                                                                                      \
    inline constexpr TextKey key { Section, #key, def };                                                     \
    }
#define SETTINGS_TEXT_AS(section, ident, name, def)                                                          \
    namespace section {                                                                                      \
    inline constexpr TextKey ident { Section, name, def };                                                   \
    }
#define SETTINGS_BRUSH(section, key, colour1, colour2, type)                                                 \
    namespace section {                                                                                      \
    inline constexpr TextKey key { Section, #key, "" };                                                      \
    inline constexpr BrushDefault key##Default { Argb(colour1), Argb(colour2), type };                       \
    }
#define SETTINGS_WINDOW(section)                                                                             \
    namespace section {                                                                                      \
    inline constexpr IntKey x { Section, "x", MissingWindowPos };                                            \
    inline constexpr IntKey y { Section, "y", MissingWindowPos };                                            \
    inline constexpr IntKey cx { Section, "cx", MissingWindowPos };                                          \
    inline constexpr IntKey cy { Section, "cy", MissingWindowPos };                                          \
    inline constexpr IntKey Maximize { Section, "Maximize", 0 };                                             \
    }

#include "core/ini/SettingsKeyList.inc"

#undef SETTINGS_SECTION
#undef SETTINGS_INT
#undef SETTINGS_TEXT
#undef SETTINGS_TEXT_AS
#undef SETTINGS_BRUSH
#undef SETTINGS_WINDOW

// --- Other shared names -----------------------------------------------------------------------

// Files attached to pictures.
inline constexpr const char* ExtWav = ".wav";
inline constexpr const char* ExtMp3 = ".mp3";
inline constexpr const char* ExtAvi = ".avi";

/// Command-line switch without a value: use the show's "Audio" folder; also that folder's name.
inline constexpr const char* AudioWord = "Audio";

/// Search term and list entry that stands for an empty field.
inline constexpr const char* LeerSuchbegriff = "[*LEER*]";

/// Picture-type words in the order every list of accepted picture types walks them.
inline constexpr const char* BildTypen[]
    = { "BMP", "GIF", "ICO", "PNG", "TIF", "TIFF", "WMF", "EMF", "JPG", "JPEG" };

// Files shared by all users of one keyword folder ([SharedPath] TextTreePath).
inline constexpr const char* KeyWortTxt = "KeyWort.txt"; ///< keyword tree
inline constexpr const char* KeyWortIni = "KeyWort.ini"; ///< value lists (sections BILDTYP ... SIGNATUR)
inline constexpr const char* ThesaurusTxt = "Thesaurus.txt"; ///< thesaurus (section Thesaurus)

/// Prefix of the camera keys in [ParamImport], compared without regard to case.
inline constexpr const char* KameraPrefix = "KAMERA_";

/// Text of a new text object whose stored Bildtext is empty.
inline constexpr const char* DefaultBildtext = "Mein Bildtext";

/// History name of the parent-folder combo box of the new-database dialog.
inline constexpr const char* DB_NEU_PATH = "DB_NEU_PATH";

// Clipboard and drag formats of our own.
inline constexpr const char* FormatExportBilder = "KORVINAX_EXPORTBILDER"; ///< packed picture records
inline constexpr const char* FormatTextViewZusatz = "KORVINAX_TEXTVIEW_ZUSATZ"; ///< additional data

/// Named event an outside starter waits on until a slide show can start.
inline constexpr const char* EventReadyForDiaShow = "EventKorvinaxReadyForDiaShow";

// Keys inside a picture's option string (text slot 6).
inline constexpr const char* OptionFrames = "F="; ///< frame count
inline constexpr const char* OptionMarker = "K="; ///< the "Kurzfassung" marker

// Registered message names.
inline constexpr const char* MsgRegler = "WM_REGLER_MSG"; ///< slider pair changed its value
inline constexpr const char* MsgMyBildCtrl = "REG_MESSAGE_MYBILDCTRL"; ///< text-object control

// --- Lookup -----------------------------------------------------------------------------------

/// One key of the table, as find() and entries() report it.
struct Entry
{
    enum class Type { Int, Text };

    Type type;
    const char* section;
    const char* key; ///< may be a pattern with "%d"
    qint32 intDefault; ///< the default of an Int key; 0 for Text keys
    const char* textDefault; ///< the default of a Text key; "" for Int keys
    const BrushDefault* brush; ///< brush keys: the brush a missing key stands for; else null

    constexpr explicit Entry(const IntKey& k)
        : type(Type::Int)
        , section(k.section)
        , key(k.key)
        , intDefault(k.defaultValue)
        , textDefault("")
        , brush(nullptr)
    {
    }
    constexpr explicit Entry(const TextKey& k, const BrushDefault* b = nullptr)
        : type(Type::Text)
        , section(k.section)
        , key(k.key)
        , intDefault(0)
        , textDefault(k.defaultValue)
        , brush(b)
    {
    }

    constexpr bool isInt() const { return type == Type::Int; }
    constexpr bool isText() const { return type == Type::Text; }
};

/// The key `key` of section `section`, matched without regard to case as the INI engine
/// matches them. A numbered key ("File%d") is found both by its pattern and by a name
/// in which "%d" is replaced by a decimal number ("File3"). nullopt when the table holds
/// no such key; a key is never found under another section.
std::optional<Entry> find(QStringView section, QStringView key);

/// Every key of the table once, in the order of the list.
std::span<const Entry> entries();

} // namespace SettingsKeys
