#pragma once
// The caption box of the batch conversion: the settings of [TextBatch], the text a picture gives
// by the chosen source, and the picture with the box drawn in (CTextKasten). The settings dialog
// ("Text in Bild kopieren", imaging/) previews with the same pieces; the conversion's workers
// each draw with an object of their own.
//
// A worker never reads the shown list: the texts and date of a picture come as a BildTextDaten
// value taken on the GUI thread. Apart from ReadParameter() and WriteParameter() on the program
// INI (GUI thread), an object is used by one thread at a time and touches nothing shared.

#include "core/image/TextKasten.h"
#include "core/util/UtilUmgebung.h"
#include "platform/values/OleDateTime.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <array>

class CBild;
class PrivateProfile;

/// The date and the five texts of a picture a caption may show, copied off its record.
struct BildTextDaten
{
    COleDateTime datum = COleDateTime::Null();
    std::array<QString, 5> texte; ///< description, origin, search terms 1 and 2, remark

    /// The copy of `bild`'s date and text slots 0 to 4.
    static BildTextDaten Von(const CBild& bild);
};

/// The settings of [TextBatch].
struct BatchTextParameter
{
    LogFont font;
    BRUSHDATEN brushBk;
    BRUSHDATEN brushRand;
    BRUSHDATEN brushSchrift;
    int nRandBreite = 0; ///< 0-99
    int nOffsetX = 10; ///< inner spacing, 0-100
    int nOffsetY = 0;
    int nTextRandX = 0; ///< margin to the picture's edge, 0-100
    int nTextRandY = 0;
    int nPosition = 8; ///< 0-8; any other value places the box at top left
    int nAusrichtung = 1; ///< 0 left, 1 centred, 2 right
    QString strBildtext; ///< the fixed text ("Mein Bildtext" when stored empty)
    int nTextStelle = 0; ///< the text source, 0-7
    int nDatumFormat = 0; ///< 0-31

    /// The defaults of every key.
    BatchTextParameter();

    /// Reads [TextBatch]; a missing key keeps its default, a missing or empty brush too.
    /// Numbers are held to the dialog's ranges (a hand-edited value cannot make a huge or
    /// inverted box).
    static BatchTextParameter Lesen(PrivateProfile& ini);
    /// Writes every key of [TextBatch]; true also when the file is read-only (nothing written).
    bool Schreiben(PrivateProfile& ini) const;
    /// The look of the box.
    TextKastenStil Stil() const;
};

class CBatchText
{
public:
    /// What one placing gives: the box's size before the cut (for the warnings), after it, and
    /// the box on the picture.
    struct Kasten
    {
        QSize ungeschnitten;
        QRect rect;
        bool bZuBreit = false;
        bool bZuHoch = false;
    };

    CBatchText() = default;

    /// Reads the settings from the program INI (defaults without one). GUI thread.
    void ReadParameter();
    void ReadParameter(PrivateProfile& ini) { m_param = BatchTextParameter::Lesen(ini); }
    void SetParameter(const BatchTextParameter& param) { m_param = param; }
    const BatchTextParameter& Parameter() const { return m_param; }
    /// Writes the settings into the program INI (nothing without one). GUI thread.
    bool WriteParameter() const;

    /// The text `daten` gives by source `nTextStelle`: the date in format `nDatumFormat` (0),
    /// the fixed text (1), text slots 0 to 4 (2 to 6), nothing (7 and any other).
    static QString TextAusQuelle(const BatchTextParameter& param, const BildTextDaten& daten);
    /// Sets the current text by the source; `pDatum` and `pFest` tell whether the source is the
    /// date (0) or the fixed text (1).
    QString SetTextQuelle(const BildTextDaten& daten, bool* pDatum = nullptr, bool* pFest = nullptr);
    const QString& Text() const { return m_strText; }
    void SetText(const QString& text) { m_strText = text; }

    /// The box of `text` for a picture of `bild` (picture pixels): measured, cut to the
    /// picture, placed at the position inside the picture less its margins, kept inside.
    static Kasten BerechneKasten(const BatchTextParameter& param, const QString& text, const QRect& bild);
    /// The same with the look already made from `param`.
    static Kasten BerechneKasten(
        const BatchTextParameter& param, const TextKastenStil& stil, const QString& text, const QRect& bild);

    /// `bild` with the box of the text `daten` gives drawn in: a new picture, or `bild` itself
    /// (the same pixels) when there is nothing to draw. Sets `strWarnung` to string 719 when
    /// the uncut box is as wide as the picture or wider, to 720 (with 90) when it is at least
    /// 90 % as wide; leaves it untouched otherwise.
    QImage TextInBildKopieren(const QImage& bild, const BildTextDaten& daten, QString& strWarnung);

private:
    BatchTextParameter m_param;
    QString m_strText;
};
