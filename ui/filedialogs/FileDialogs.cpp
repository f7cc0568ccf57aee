/*
 * Turns a file or folder question into a request, lets one central step show it, and applies the
 * answer to the caller's data. The wrappers at the end fill a FileDialogAnfrage, its filters
 * converted from the bar-separated form, and pass it to run, which calls the installed runner or
 * the QFileDialog path and notes the accepted folder. SetupDialog turns a request into dialog
 * settings and gets its folder from StartOrdner, which reads back what MerkeOrdner stored under
 * the same key. Filter indexes, folders and the runner last as long as the process.
 */
#include "ui/filedialogs/FileDialogs.h"
#include "ui/UiIds.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilPfad.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

namespace {

const char16_t* const kFilterBildOpen
    = u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg|Windows oder OS/2 Bitmap (*.bmp)|*.bmp|"
      u"Tagged Image File Format (*.tif, *.tiff)|*.tif|CompuServ Graphics Interchange (*.gif)|*.gif|"
      u"Portable Network Graphics (*.png)|*.png|Icon File (*.ico)|*.ico|Windows Meta File (*.wmf)|*.wmf|"
      u"Windows Enhanced Meta File (*.emf)|*.emf|"
      u"Alle Bilddateien (*.*)|*.jpg;*.bmp;*.tif;*.gif;*.png;*.ico;*.wmf;*.emf|";
// 1-based position of "Alle Bilddateien" in kFilterBildOpen, the ninth pair; it has to move when a
// pair is added or removed before it.
constexpr int kFilterIndexBildOpen = 9;

// The order of the pairs is fixed by BildSaveFilterIndex, which returns 1 for BMP up to 5 for
// TIFF, and by the start index 3 (JPEG).
const char16_t* const kFilterBildSave
    = u"Windows oder OS/2 Bitmap (*.bmp)|*.bmp|CompuServ Graphics Interchange (*.gif)|*.gif|"
      u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg|Portable Network Graphics (*.png)|*.png|"
      u"Tagged Image File Format (*.tif, *.tiff)|*.tif||";

const char16_t* const kFilterWav = u"Sounddatei (*.wav)|*.wav|Alle Dateien (*.*)|*.*||";

// One filter entry per source extension in DlgSaveCopy.
struct KopieFilter
{
    const char16_t* ext;
    const char16_t* filter;
};
const KopieFilter kKopieFilter[] = {
    { u".jpg", u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg|" },
    { u".jpeg", u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg|" },
    { u".bmp", u"Windows oder OS/2 Bitmap (*.bmp)|*.bmp|" },
    { u".tif", u"Tagged Image File Format (*.tif, *.tiff)|*.tif|" },
    { u".tiff", u"Tagged Image File Format (*.tif, *.tiff)|*.tif|" },
    { u".gif", u"CompuServ Graphics Interchange (*.gif)|*.gif|" },
    { u".png", u"Portable Network Graphics (*.png)|*.png|" },
    { u".ico", u"Icon File (*.ico)|*.ico|" },
    { u".wmf", u"Windows Meta File (*.wmf)|*.wmf|" },
    { u".emf", u"Windows Enhanced Meta File (*.emf)|*.emf|" },
};

// Indexed by FileDialogs::Familie, so the order of the values must match that enum.
constexpr int kStartIndexes[3] = { 3, 1, 1 };
int g_nFilterIndex[3] = { kStartIndexes[0], kStartIndexes[1], kStartIndexes[2] };

// A static inside the function is built on first use, so a runner can be installed at any point of
// start-up. An empty function stands for the default runner.
FileDialogs::Runner& runner()
{
    static FileDialogs::Runner s_runner;
    return s_runner;
}

// The folder each dialog was last accepted in, by OrdnerSchluessel, for the run.
QHash<QString, QString>& letzteOrdner()
{
    static QHash<QString, QString> s_ordner;
    return s_ordner;
}

// A folder a dialog can start in: an existing local folder, not a Windows path of old data.
bool taugtAlsStart(const QString& ordner)
{
    return !ordner.isEmpty() && !CUtilPfad::IsWindowsPath(ordner) && QFileInfo(ordner).isDir();
}

// Keeps the root: "/data/" and "/data//" become "/data", while "/" stays as it is because the loop
// stops at one character.
QString ohneEndSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString extensionOf(const QString& path)
{
    CUtilPfad teile;
    teile.SplitPath(path);
    return teile.m_strExt;
}

// The index, quality and properties of the request are copied into the answer first, so a
// cancelled dialog hands them back unchanged; DlgBildSave writes the quality to the INI even then.
FileDialogErgebnis zeigeQFileDialog(const FileDialogAnfrage& anfrage)
{
    FileDialogErgebnis ergebnis;
    ergebnis.nFilterIndex = anfrage.nFilterIndex;
    ergebnis.nQualitaet = anfrage.nQualitaet;
    ergebnis.bEigenschaften = anfrage.bEigenschaften;
    std::unique_ptr<QFileDialog> dialog = FileDialogs::CreateDialog(anfrage);
    if (dialog->exec() != QDialog::Accepted)
        return ergebnis;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty())
        return ergebnis;
    ergebnis.bOk = true;
    ergebnis.strPfad
        = anfrage.art == FileDialogAnfrage::Ordner ? ohneEndSeparator(chosen.first()) : chosen.first();
    // FilterIndex gives 0 when the dialog has no filters or the text is not found; the requested
    // index then stays in the answer.
    if (const int index = FileDialogs::FilterIndex(*dialog); index > 0)
        ergebnis.nFilterIndex = index;
    return ergebnis;
}

// Skips duplicates, so "*.jpg;*.jpeg" lists "*.jpeg" once although "*.jpg" has already brought it
// along.
void addPattern(QStringList& patterns, const QString& pattern)
{
    if (!patterns.contains(pattern))
        patterns.append(pattern);
}

} // namespace

// ---- Pieces without a dialog --------------------------------------------------------------

QStringList FileDialogs::ConvertFilter(const QString& strFilter)
{
    QStringList result;
    const QStringList parts = strFilter.split(u'|');
    // Reads description and pattern in steps of two; a last piece without a partner is left out,
    // which is why a list closed by a single bar works too. The kFilterWav text splits into six
    // pieces and gives "Sounddatei (*.wav) (*.wav)" and "Alle Dateien (*.*) (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Two bars in a row end the list, as two NULs end a Windows filter.
        const QString description = parts[i].trimmed();
        if (description.isEmpty() || parts[i + 1].isEmpty())
            break;
        QStringList patterns;
        for (const QString& raw : parts[i + 1].split(u';')) {
            const QString pattern = raw.trimmed();
            if (pattern.isEmpty())
                continue;
            if (pattern == u"*.*") {
                addPattern(patterns, QStringLiteral("*"));
                continue;
            }
            addPattern(patterns, pattern);
            if (pattern == u"*.jpg")
                addPattern(patterns, QStringLiteral("*.jpeg"));
            else if (pattern == u"*.tif")
                addPattern(patterns, QStringLiteral("*.tiff"));
        }
        // A pair with only blank patterns gives no entry, and the pairs after it move up by one
        // index.
        if (!patterns.isEmpty())
            result.append(description + QLatin1String(" (") + patterns.join(u' ') + u')');
    }
    return result;
}

// The numbers are positions in kFilterBildSave, so both change together. An unknown or missing
// extension falls back to the filter last accepted in this dialog.
int FileDialogs::BildSaveFilterIndex(const QString& strPfad)
{
    const QString ext = extensionOf(strPfad).toLower();
    if (ext == u".bmp")
        return 1;
    if (ext == u".gif")
        return 2;
    if (ext == u".jpg" || ext == u".jpeg")
        return 3;
    if (ext == u".png")
        return 4;
    if (ext == u".tif" || ext == u".tiff")
        return 5;
    return g_nFilterIndex[BildSpeichern];
}

int FileDialogs::RememberedFilterIndex(Familie familie)
{
    return g_nFilterIndex[familie];
}

void FileDialogs::ResetFilterIndexes()
{
    for (int i = 0; i < 3; ++i)
        g_nFilterIndex[i] = kStartIndexes[i];
}

QString FileDialogs::StartOrdner(const FileDialogAnfrage& anfrage)
{
    // Made absolute and cleaned because SetupDialog compares the result with the folder of the
    // proposed file as text: "/a/b/../c/" becomes "/a/c".
    if (taugtAlsStart(anfrage.strStartOrdner))
        return ohneEndSeparator(QDir::cleanPath(QFileInfo(anfrage.strStartOrdner).absoluteFilePath()));
    // A relative name is passed over here, since resolving it would bring in the process's working
    // folder.
    if (!anfrage.strDateiname.isEmpty() && !CUtilPfad::IsWindowsPath(anfrage.strDateiname)
        && QDir::isAbsolutePath(anfrage.strDateiname)) {
        const QString ordner = QFileInfo(anfrage.strDateiname).absolutePath();
        if (taugtAlsStart(ordner))
            return ordner;
    }
    // Checked again on each use, because the folder may have been deleted or unmounted since it
    // was noted.
    if (const QString letzter = letzteOrdner().value(OrdnerSchluessel(anfrage)); taugtAlsStart(letzter))
        return letzter;
    if (const QString bilder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        taugtAlsStart(bilder))
        return ohneEndSeparator(bilder);
    return QDir::homePath();
}

// Two requests share a remembered folder exactly when this text is equal. The sound dialog gets
// "0|0|" followed by its filters. A folder chooser from BrowseForFolder has neither template nor
// filters, so the title tells such choosers apart, as in "2|0|Titel|".
QString FileDialogs::OrdnerSchluessel(const FileDialogAnfrage& anfrage)
{
    if (!anfrage.strOrdnerSchluessel.isEmpty())
        return anfrage.strOrdnerSchluessel;
    QString schluessel = QString::number(int(anfrage.art)) + u'|' + QString::number(anfrage.nTemplate);
    if (anfrage.art == FileDialogAnfrage::Ordner)
        schluessel += u'|' + anfrage.strTitel;
    return schluessel + u'|' + anfrage.filter.join(u'|');
}

// For a file, the folder that holds it is noted ("/data/x.jpg" gives "/data"); for a folder
// chooser, the chosen folder itself. An empty or Windows path leaves the earlier entry in place.
void FileDialogs::MerkeOrdner(const FileDialogAnfrage& anfrage, const QString& strPfad)
{
    if (strPfad.isEmpty() || CUtilPfad::IsWindowsPath(strPfad))
        return;
    const QFileInfo info(strPfad);
    const QString ordner
        = anfrage.art == FileDialogAnfrage::Ordner ? info.absoluteFilePath() : info.absolutePath();
    letzteOrdner().insert(OrdnerSchluessel(anfrage), ohneEndSeparator(QDir::cleanPath(ordner)));
}

void FileDialogs::ResetOrdner()
{
    letzteOrdner().clear();
}

// The parameter may not be called runner here, as it would hide the accessor of that name.
void FileDialogs::SetRunner(Runner runnerFunction)
{
    runner() = std::move(runnerFunction);
}

// The caller owns the dialog although it may also have a Qt parent, so it has to be destroyed
// before that parent. Without an active window it has no parent.
std::unique_ptr<QFileDialog> FileDialogs::CreateDialog(const FileDialogAnfrage& anfrage)
{
    QWidget* parent = anfrage.pParent ? anfrage.pParent : QApplication::activeWindow();
    auto dialog = std::make_unique<QFileDialog>(parent, anfrage.strTitel);
    SetupDialog(*dialog, anfrage);
    return dialog;
}

void FileDialogs::SetupDialog(QFileDialog& dlg, const FileDialogAnfrage& anfrage)
{
    QFileDialog* dialog = &dlg;
    // The descriptions carry their own pattern text, as the Windows dialog showed them.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    switch (anfrage.art) {
    case FileDialogAnfrage::Ordner:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileDialogAnfrage::Speichern:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !anfrage.bUeberschreibenFragen);
        break;
    case FileDialogAnfrage::Oeffnen:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(anfrage.bDateiMussExistieren ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        break;
    }
    if (!anfrage.filter.isEmpty()) {
        dialog->setNameFilters(anfrage.filter);
        // The index can come from another filter list or be 0, so it is held within this one: 9
        // with two filters selects the second, 0 the first. qBound needs a non-empty list, hence
        // the check around it.
        const int index = qBound(1, anfrage.nFilterIndex, int(anfrage.filter.size()));
        dialog->selectNameFilter(anfrage.filter[index - 1]);
    }
    // Never the process's working folder, which is what the dialog takes without a folder.
    const QString start = StartOrdner(anfrage);
    dialog->setDirectory(start);
    // A proposed path whose folder is not the start (missing, or a Windows path of old data)
    // proposes its name in the start folder; a Windows path proposes nothing.
    const QString& vorschlag = anfrage.strDateiname;
    if (!vorschlag.isEmpty() && !CUtilPfad::IsWindowsPath(vorschlag)) {
        const QFileInfo info(vorschlag);
        // With start folder "/a", the proposal "/a/x.jpg" is selected by its full path.
        // "/gone/x.jpg" is cut to "x.jpg", which the dialog looks up in the directory set above,
        // so setDirectory has to come first.
        const bool imStart = QDir::isAbsolutePath(vorschlag) && info.absolutePath() == start;
        if (const QString name = imStart ? vorschlag : info.fileName(); !name.isEmpty())
            dialog->selectFile(name);
    }
    // Callers may give ".wav" or "wav". An empty suffix is set as well, which clears one left on a
    // dialog passed in from outside.
    QString suffix = anfrage.strDefaultSuffix;
    if (suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    dialog->setDefaultSuffix(suffix);
}

// Tries the full filter text first, then the shortened form, so "Sounddatei (*.wav)" finds
// "Sounddatei (*.wav) (*.wav)". With equal descriptions the first one wins.
int FileDialogs::FilterIndex(const QFileDialog& dialog, const QString& filter)
{
    const QStringList filters = dialog.nameFilters();
    if (const qsizetype index = filters.indexOf(filter); index >= 0)
        return int(index + 1);
    // The shown text: the filter without its last " (patterns)" part, compared whole.
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const qsizetype muster = filters[i].lastIndexOf(QLatin1String(" ("));
        if (!filter.isEmpty() && muster > 0 && QStringView(filters[i]).left(muster) == filter)
            return int(i + 1);
    }
    return 0;
}

int FileDialogs::FilterIndex(const QFileDialog& dialog)
{
    return FilterIndex(dialog, dialog.selectedNameFilter());
}

// Notes no folder itself: a runner that passes a request on to this returns the answer to run,
// which does that.
FileDialogErgebnis FileDialogs::RunDefault(const FileDialogAnfrage& anfrage)
{
    return zeigeQFileDialog(anfrage);
}

// The one way from the wrappers to a dialog, which keeps the folder memory the same for every
// runner. The folder is noted before the wrapper looks at the answer, so it stays even if the
// wrapper then rejects the path.
FileDialogErgebnis FileDialogs::run(const FileDialogAnfrage& anfrage)
{
    FileDialogErgebnis ergebnis = runner() ? runner()(anfrage) : zeigeQFileDialog(anfrage);
    if (ergebnis.bOk)
        MerkeOrdner(anfrage, ergebnis.strPfad);
    return ergebnis;
}

// ---- The dialogs --------------------------------------------------------------------------

bool FileDialogs::BrowseForFolder(const QString& strTitel, QString& strOrdner, QWidget* pParent)
{
    FileDialogAnfrage anfrage;
    anfrage.art = FileDialogAnfrage::Ordner;
    anfrage.pParent = pParent;
    anfrage.strTitel = strTitel;
    anfrage.strStartOrdner = ohneEndSeparator(strOrdner);
    const FileDialogErgebnis ergebnis = run(anfrage);
    // An accepted answer with an empty path counts as cancelled, so the caller's folder is not
    // overwritten with nothing.
    if (!ergebnis.bOk || ergebnis.strPfad.isEmpty())
        return false;
    strOrdner = ohneEndSeparator(ergebnis.strPfad);
    return true;
}

QString FileDialogs::DlgBildOpen(const QString& strDateiname, QWidget* pParent)
{
    FileDialogAnfrage anfrage;
    anfrage.art = FileDialogAnfrage::Oeffnen;
    anfrage.pParent = pParent;
    anfrage.nTemplate = 180;
    anfrage.strDateiname = strDateiname;
    anfrage.filter = ConvertFilter(QString::fromUtf16(kFilterBildOpen));
    // Set on each call, so a filter picked earlier is not carried over to the next opening.
    anfrage.nFilterIndex = kFilterIndexBildOpen;
    anfrage.bUeberschreibenFragen = true;
    anfrage.bDateiMussExistieren = true;
    const FileDialogErgebnis ergebnis = run(anfrage);
    return ergebnis.bOk ? ergebnis.strPfad : QString();
}

QString FileDialogs::DlgBildSave(
    const QString& strPfad, PrivateProfile& ini, bool* pbEigenschaften, QWidget* pParent)
{
    FileDialogAnfrage anfrage;
    anfrage.art = FileDialogAnfrage::Speichern;
    anfrage.pParent = pParent;
    anfrage.nTemplate = 183;
    anfrage.strDateiname = strPfad;
    anfrage.filter = ConvertFilter(QString::fromUtf16(kFilterBildSave));
    anfrage.nFilterIndex = BildSaveFilterIndex(strPfad);
    anfrage.bUeberschreibenFragen = true;
    anfrage.nQualitaet = CIniFile::GetInt(ini, SettingsKeys::SaveOptions::SaveQuality);
    anfrage.bEigenschaften = pbEigenschaften ? *pbEigenschaften : false;
    anfrage.pIni = &ini;
    const FileDialogErgebnis ergebnis = run(anfrage);
    // The quality is kept on Cancel too; a read-only INI takes nothing.
    CIniFile::WriteInt(ini, SettingsKeys::SaveOptions::SaveQuality, ergebnis.nQualitaet);
    if (!ergebnis.bOk)
        return QString();
    // Only an accepted dialog changes the index. After saving as PNG it is 4, and the next path
    // without a known extension starts there, while "x.jpg" still starts at 3.
    g_nFilterIndex[BildSpeichern] = ergebnis.nFilterIndex;
    if (pbEigenschaften)
        *pbEigenschaften = ergebnis.bEigenschaften;
    return ergebnis.strPfad;
}

int FileDialogs::dlgFile(FileDialogAnfrage::Art art, Familie familie, QString& strPfad,
    const QString& strFilter, int nFilterIndex, QWidget* pParent)
{
    // Stored before the dialog runs, so an index given by the caller stays remembered after Cancel
    // as well.
    if (nFilterIndex != -1)
        g_nFilterIndex[familie] = nFilterIndex;
    FileDialogAnfrage anfrage;
    anfrage.art = art;
    anfrage.pParent = pParent;
    // The path is emptied before the dialog is shown and therefore stays empty after Cancel; a
    // file path is left as it was.
    if (strPfad.endsWith(u'/')) {
        anfrage.strStartOrdner = strPfad;
        strPfad.clear();
    } else {
        anfrage.strDateiname = strPfad;
    }
    anfrage.filter = ConvertFilter(strFilter);
    // May exceed the number of filters when the last call used a longer list; SetupDialog limits
    // it for display.
    anfrage.nFilterIndex = g_nFilterIndex[familie];
    anfrage.bUeberschreibenFragen = art == FileDialogAnfrage::Speichern;
    anfrage.bDateiMussExistieren = art == FileDialogAnfrage::Oeffnen;
    const FileDialogErgebnis ergebnis = run(anfrage);
    if (!ergebnis.bOk)
        return 0;
    strPfad = ergebnis.strPfad;
    g_nFilterIndex[familie] = ergebnis.nFilterIndex;
    return 1;
}

int FileDialogs::DlgFileSave(QString& strPfad, const QString& strFilter, int nFilterIndex, QWidget* pParent)
{
    // Saving and opening use separate families, so a filter chosen in one does not change the
    // first filter of the other.
    return dlgFile(FileDialogAnfrage::Speichern, DateiSpeichern, strPfad, strFilter, nFilterIndex, pParent);
}

int FileDialogs::DlgFileOpen(QString& strPfad, const QString& strFilter, int nFilterIndex, QWidget* pParent)
{
    return dlgFile(FileDialogAnfrage::Oeffnen, DateiOeffnen, strPfad, strFilter, nFilterIndex, pParent);
}

QString FileDialogs::DlgWavOpen(const QString& strDateiname, QWidget* pParent)
{
    FileDialogAnfrage anfrage;
    anfrage.art = FileDialogAnfrage::Oeffnen;
    anfrage.pParent = pParent;
    anfrage.strDateiname = strDateiname;
    anfrage.filter = ConvertFilter(QString::fromUtf16(kFilterWav));
    anfrage.strDefaultSuffix = QStringLiteral(".wav");
    anfrage.bUeberschreibenFragen = true;
    anfrage.bDateiMussExistieren = true;
    const FileDialogErgebnis ergebnis = run(anfrage);
    return ergebnis.bOk ? ergebnis.strPfad : QString();
}

// Offers only the source's own file type, then checks the extension again because the user can
// type another. The copy starts after that check, and each failure shows a message and returns an
// empty path.
QString FileDialogs::DlgSaveCopy(const QString& strQuelle, QWidget* pParent)
{
    const QString ext = extensionOf(strQuelle);
    QString filter;
    for (const KopieFilter& k : kKopieFilter) {
        if (ext.compare(QStringView(k.ext), Qt::CaseInsensitive) == 0) {
            filter = QString::fromUtf16(k.filter);
            break;
        }
    }
    // For a source ending in ".abc" this gives "File (*.abc)|*.abc|".
    if (filter.isEmpty())
        filter = formatPrintf(QStringLiteral("File (*%s)|*%s|"), { ext, ext });
    // The text so far ends in one bar; this second one closes the list.
    filter += u'|';

    FileDialogAnfrage anfrage;
    anfrage.art = FileDialogAnfrage::Speichern;
    anfrage.pParent = pParent;
    anfrage.filter = ConvertFilter(filter);
    anfrage.strDefaultSuffix = ext;
    anfrage.bUeberschreibenFragen = true;
    // One dialog whatever the type: its filter follows the source.
    anfrage.strOrdnerSchluessel = QStringLiteral("DlgSaveCopy");
    const FileDialogErgebnis ergebnis = run(anfrage);
    if (!ergebnis.bOk || ergebnis.strPfad.isEmpty())
        return QString();

    // Compares the extension text, not the file type: "COPY.JPG" is accepted for a ".jpg" source,
    // while ".jpeg" is refused.
    if (extensionOf(ergebnis.strPfad).compare(ext, Qt::CaseInsensitive) != 0) {
        Rueckmeldung().ShowFehler(StringTable::load(Res::IDS_DATEITYP_GEAENDERT));
        return QString();
    }
    if (const int err = CUtilPfad::CopyFileReplace(strQuelle, ergebnis.strPfad); err != 0) {
        DEBUG_MELDUNG("Fehler bei CopyFile: %d", err);
        Rueckmeldung().ShowSystemFehler(err);
        return QString();
    }
    return ergebnis.strPfad;
}
