#pragma once
// What the codec sheet ("Interne Informationen") lists: one entry per picture format the
// program writes (the encoders of CBildEncoder) or reads (Qt's image readers, libtiff for
// TIFF, libwmf for WMF), described in the columns users and support know from the Windows
// program. The two identifier columns show the identifiers the Windows imaging library
// gave the same formats, from a fixed table; empty where it had none. The library column is
// the path of the loaded module that does the work (empty when it is not loaded and cannot
// be found).
//
// Encoder parameters are what CBildEncoder accepts, named as the Windows imaging library
// named them: the JPEG quality as a long range 0 to 100, the TIFF compressions and colour
// depths as lists of longs.
//
// Building the lists reads the process's module list and Qt's reader list; the texts are
// pure. GUI thread (Qt's plugin lists are not meant for other threads while they load).

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QStringList>

class CCodecListe
{
public:
    CCodecListe() = delete;

    /// The encoder parameter categories, in the order of their names.
    enum Kategorie {
        KAT_COMPRESSION,
        KAT_COLORDEPTH,
        KAT_SCANMETHOD,
        KAT_VERSION,
        KAT_RENDERMETHOD,
        KAT_QUALITY,
        KAT_TRANSFORMATION,
        KAT_LUMINANCETABLE,
        KAT_CHROMINANCETABLE,
        KAT_SAVEFLAG,
        KAT_UNBEKANNT,
    };

    /// Value types as the Windows imaging library numbers them.
    enum Typ {
        TYP_LONG = 4,
        TYP_LONGRANGE = 6,
    };

    /// Codec flags as the Windows imaging library numbers them.
    static constexpr quint32 FLAG_ENCODER = 0x1;
    static constexpr quint32 FLAG_DECODER = 0x2;
    static constexpr quint32 FLAG_BITMAP = 0x4;
    static constexpr quint32 FLAG_VECTOR = 0x8;
    static constexpr quint32 FLAG_BUILTIN = 0x10000;

    struct PARAMETER
    {
        Kategorie kategorie = KAT_UNBEKANNT;
        int typ = 0;
        /// TYP_LONGRANGE: pairs (low, high); TYP_LONG: the values.
        QList<qint64> werte;
    };

    struct CODEC
    {
        QString mimeType;
        QString codecName;
        QString formatDescription;
        QString filenameExtension;
        QString dllName;
        QString clsid; ///< "{...}" or empty
        QString formatId;
        quint32 flags = 0;
        quint32 version = 1;
        /// Each signature and its mask have the same length (the signature size).
        QList<QByteArray> signaturen;
        QList<QByteArray> masken;
        QList<PARAMETER> parameter;
    };

    /// The formats the program writes, in its type order (BMP, GIF, JPEG, PNG, TIFF), those
    /// this build can write. `module`: the loaded files (CMyPsapi); the library column is
    /// looked up there.
    static QList<CODEC> Encoder(const QStringList& module);
    /// The formats the program reads: Qt's readers by MIME type (TIFF excepted), then TIFF
    /// and WMF.
    static QList<CODEC> Decoder(const QStringList& module);
    /// The same over this process's modules.
    static QList<CODEC> Encoder();
    static QList<CODEC> Decoder();

    /// The thirteen column titles of the codec lists and the texts of one row.
    static QStringList Spaltentitel();
    static QStringList Zeile(const CODEC& codec);
    /// The five column titles of the parameter list and the texts of one row: category,
    /// type, number of values, the values ("[%d bis %d]" for a long range, "%u, " each for
    /// longs), the values' names (longs only; a value without a name adds nothing).
    static QStringList ParameterSpaltentitel();
    static QStringList ParameterZeile(const PARAMETER& parameter);

    static QString KategorieName(Kategorie kategorie);
    /// "Nothing" (0) to "ValueTypeRationalRange" (8); "Unknown type" above.
    static QString TypName(int typ);
    /// The encoder value's enumerator name for 0 to 23; empty for every other number.
    static QString EncoderValueName(qint64 wert);
};
