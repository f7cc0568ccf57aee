/*
 * Derives the keyword tree's path from that of the value lists' INI by swapping the file name, and
 * tests whether a file lies there.
 */
#include "shell/views/DlgTextTreeVerwaltung.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/Bilddatenhelper.h"

#include <QtCore/QFileInfo>

QString CDlgTextTreeVerwaltung::GetTextTreeFile(const PrivateProfile& programIni)
{
    // The value lists' file and the tree share their folder; only the name differs.
    const QString strIni = CBilddatenhelper::GetKeyWortIniPath(programIni);
    if (strIni.isEmpty())
        return {};
    const QString strName = QString::fromLatin1(SettingsKeys::KeyWortIni);
    // Cutting by length relies on the INI path ending in KeyWortIni; the separator before the name
    // stays.
    return strIni.left(strIni.size() - strName.size()) + QString::fromLatin1(SettingsKeys::KeyWortTxt);
}

bool CDlgTextTreeVerwaltung::ExistTextTreeFile()
{
    const PrivateProfile* pProgramm = CIniFile::ProgramProfile();
    if (!pProgramm)
        return false;
    const QString strDatei = GetTextTreeFile(*pProgramm);
    return !strDatei.isEmpty() && QFileInfo(strDatei).isFile();
}
