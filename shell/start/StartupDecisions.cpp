/*
 * Turns the facts found at start-up and the parsed command line into a plain record of steps, and
 * raw settings numbers into usable values. A step that decide does not reach keeps its default of
 * false or None, so an early return switches off everything after it. Nothing here keeps state.
 */
#include "shell/start/StartupDecisions.h"

#include "shell/start/MyCommandLineInfo.h"

#include <algorithm>
#include <array>

StartupDecisions::Steps StartupDecisions::decide(const Situation& situation, const CMyCommandLineInfo& info)
{
    Steps steps;
    steps.runUpdate = situation.commandLineEmpty && situation.updateFolderExists;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
        steps.openFile = true;
        steps.fileName = info.m_strFileName;
        return steps;
    }
    steps.signalReadyEvent = true;
    if (!info.m_aBilddateien.isEmpty()) {
        steps.showPictureFiles = true;
        return steps;
    }
    steps.openShortHelp = situation.shortHelpShow != 0;
    if (info.m_nShow == 1)
        steps.load = Load::List;
    else if (info.m_nShow == 2)
        steps.load = Load::ListAndShow;
    return steps;
}

namespace {

constexpr std::array<int, 13> kThumbnailKanten = { 200, 150, 120, 100, 90, 80, 70, 64, 50, 45, 40, 32, 25 };

} // namespace

QSize StartupDecisions::GetThumbnailSize(int index)
{
    if (index < 0 || index >= int(kThumbnailKanten.size()))
        index = kThumbnailIndexStandard;
    // Index 12 still gives 25, while -1 and 13 both become index 3 and give 100.
    const int edge = kThumbnailKanten[std::size_t(index)];
    return QSize(edge, edge);
}

StartupDecisions::ThumbnailBereich StartupDecisions::GetThumbnailSizeBereich()
{
    return { 0, int(kThumbnailKanten.size()) - 1 };
}

int StartupDecisions::clampRecentCount(int value)
{
    return std::clamp(value, 0, 16);
}
