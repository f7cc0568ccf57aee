#include "shell/start/CommandLineInfo.h"

void CCommandLineInfo::ParseCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool bLast = i + 1 == arguments.size();
        bool bFlag = false;
        if (argument.startsWith(u'-'))
            bFlag = true;
        else if (argument.startsWith(u'/'))
            bFlag = isSlashSwitch(QStringView(argument).mid(1));
        ParseParam(bFlag ? argument.mid(1) : argument, bFlag, bLast);
    }
}

void CCommandLineInfo::ParseParam(const QString& param, bool bFlag, bool bLast)
{
    // No switch of the standard parser has a meaning on Linux (printing, DDE and OLE
    // registration belong to the Windows shell), so a flag is passed over.
    if (!bFlag)
        ParseParamNotFlag(param);
    ParseLast(bLast);
}

bool CCommandLineInfo::isSlashSwitch(QStringView /*afterSlash*/) const
{
    return false;
}

void CCommandLineInfo::ParseParamNotFlag(const QString& param)
{
    if (m_strFileName.isEmpty())
        m_strFileName = param;
}

void CCommandLineInfo::ParseLast(bool bLast)
{
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
}
