#pragma once
// One picture of the batch conversion ("Batch Konvertierung ..."): decoded, resized by the job's
// rule, sharpened and saved into a hidden file beside its target, as a pure function of a copied
// order run on a worker of the conversion's pipeline (export/DlgBatchProgress.h). The GUI thread
// forms the orders in list order (names, running numbers) and takes the results in list order:
// only there is a finished file moved onto its target, after the checks that keep the job from
// writing over a source picture or over a file it wrote itself.
//
// Any thread; touches only the hidden file its order names.

#include "core/image/BatchText.h"
#include "core/image/BildEncoder.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <functional>
#include <memory>

class QWidget;

/// The size rule of the job: -1 where the size mode does not use a value.
struct BatchGroessenRegel
{
    int nSizeMode = 2; ///< 0 percent, 1 box, 2 like the source, 3 "Bilder für DVD"
    int nProzent = -1;
    int nBreite = -1;
    int nHoehe = -1;
    bool bGekachelt = false; ///< only with size mode 1: the box filled with unscaled tiles
};

/// What the caption box of the batch conversion ("Bildtext ...") is opened with: the job's
/// choice and size parameters, -1 where the size mode does not use a value.
struct BatchTextGroessen
{
    bool bNurMarkiert = false;
    int nProzent = -1;
    int nBreite = -1;
    int nHoehe = -1;
    bool bGekachelt = false;
    int nSizeMode = 2;
};
/// Opens the caption box's settings modally over `parent`.
using BatchTextDialog = std::function<void(QWidget* parent, const BatchTextGroessen& groessen)>;

struct BatchAuftrag
{
    QString strQuelle; ///< the picture's file
    QString strZiel; ///< the target file
    QString strTemp; ///< the hidden file beside the target the worker writes (same extension)
    BatchGroessenRegel regel;
    int nInterpolation = 0; ///< interpolation mode 0..7
    int nScharfzeichnen = 0; ///< 0-3
    int nQualitaet = 90; ///< -1: the encoder's default
    bool bEigenschaften = false; ///< copy the source's property items
    bool bThumbnailItems = false; ///< with them the embedded thumbnail (the setting, read before)
    /// The caption box's settings, shared by every order of the job; null: no caption.
    std::shared_ptr<const BatchTextParameter> pText;
    /// The picture's date and texts for the caption, copied on the GUI thread.
    BildTextDaten textDaten;
};

struct BatchErgebnis
{
    bool bOk = false;
    /// The picture was read and its size found: the log names the target.
    bool bGelesen = false;
    /// A failed resizing step, as the log names it ("OutOfMemory", "InvalidParameter").
    QString strStatus;
    /// Why the picture is "Nicht Ok"; may be empty.
    QString strFehler;
    /// The size written.
    QSize groesse;
    /// The caption's warning (the box is as wide as the picture, or nearly); may be empty.
    QString strWarnung;
};

/// The size a picture of `quelle` gets under `regel`; false (and an empty size) when the rule
/// gives no picture (a side of 0 or less, a height of 0 for "Bilder für DVD").
bool BatchZielGroesse(const QSize& quelle, const BatchGroessenRegel& regel, QSize& ziel);

/// The largest picture a job writes, in pixels: the full-load budget of the program's loader.
qint64 BatchMaxPixel();

/// Makes the file of `auftrag` at its `strTemp`; on failure none is left there.
BatchErgebnis BatchBildMachen(const BatchAuftrag& auftrag);

/// The log name of a status ("OutOfMemory", ...).
QString BatchStatusText(CBildEncoder::Status status);

/// A numbered name: `strPrefix`, `nNummer` with `nStellen` digits (at least), `strExtension`.
QString BatchNummerName(const QString& strPrefix, int nStellen, int nNummer, const QString& strExtension);
