#pragma once
// ITextImport: the reader of the export library behind the main window's text import
// ("Import aus Textdatei ..."). One object serves one run and holds that run's record
// (picture folder, thumbnail folder, the parsed sections, the picture files found); the
// frame destroys it at the end. ITextImportAnschluss is how the library attaches the
// maker of such readers; the command stays disabled until it is attached.
//
// GUI thread only.

#include "core/exchange/BildDatenEintrag.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QWidget;

class ITextImport
{
public:
    virtual ~ITextImport() = default;
    /// Asks for the text file, parses its sections and counts the picture files of its
    /// picture folder. Returns the number of sections; 0 = nothing to do.
    virtual int ReadTextdatei() = 0;
    /// Picture files found in the picture folder by ReadTextdatei.
    virtual int GetAnzahlBilddateien() const = 0;
    /// Adds section `nIndex`'s picture file to `dateien` and its texts to `daten`; with
    /// -1 frees the parsed sections.
    virtual void MakeImportEintrag(int nIndex, QStringList& dateien, CBildDatenArray& daten) = 0;
    /// Updates the texts of the pictures already stored (when there are no files).
    virtual void UpdateBilder() = 0;
};

class ITextImportAnschluss
{
public:
    using Fabrik = std::function<std::unique_ptr<ITextImport>(QWidget* pParent)>;
    virtual void SetzeTextImport(Fabrik fabrik) = 0;

protected:
    ~ITextImportAnschluss() = default;
};
