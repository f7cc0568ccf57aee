#pragma once
// The decisions of the program's start that depend only on what was found: whether the
// update hand-off runs, what happens with a named file, picture files, the short help and a
// command-file show, the thumbnail cell edge and the size of the recent-databases list. Pure
// functions, so every combination is tested without windows; the application object carries
// them out in its start-up order.
//
// Order of the start (the caller's): the update question is asked right after the INI was
// chosen and before the command line is parsed. Its answer depends only on whether the
// command line is empty and on [UPDATE] Path, so the caller may ask with an unparsed (empty)
// command-line object; an "Ini=" switch can never redirect the update folder, because any
// command-line text suppresses the update. The other answers are carried out after the main
// window exists.

#include <QtCore/QSize>
#include <QtCore/QString>

class CMyCommandLineInfo;

class StartupDecisions
{
public:
    /// What was found at start-up besides the command line.
    struct Situation
    {
        /// The command line holds no argument at all.
        bool commandLineEmpty = true;
        /// [UPDATE] Path of the INI chosen at start names an existing folder.
        bool updateFolderExists = false;
        /// [Kurzhilfe] Show.
        int shortHelpShow = 1;
    };

    /// How the shown list is filled after start-up (CKorvinaxDoc::LadenUndAnzeigen).
    enum class Load {
        None, ///< not called
        List, ///< called with false: fill the shown list
        ListAndShow, ///< called with true: fill it and start the command-file show
    };

    /// What start-up does, in the order the application carries it out.
    struct Steps
    {
        /// Run the update hand-off. When it starts the updater the program ends at once and
        /// nothing below happens; otherwise the start goes on.
        bool runUpdate = false;
        /// The shell command is FileOpen: open fileName (the document opens its folder and
        /// starts the full-screen window), then activate that window. Nothing below happens.
        bool openFile = false;
        QString fileName;
        /// Signal the outside starter's "ready for the slide show" event.
        bool signalReadyEvent = false;
        /// Show the picture files of the command line (MSG_SHOWFILES to the main frame).
        bool showPictureFiles = false;
        /// Open the short help (command 32934).
        bool openShortHelp = false;
        Load load = Load::None;

        bool operator==(const Steps&) const = default;
    };

    /// The start-up decisions for `situation` and the parsed command line `info`:
    /// - the update runs only with an empty command line and an existing update folder;
    /// - a named file (FileOpen) is opened, and then neither the event, the picture files,
    ///   the short help nor the command file's SHOW act;
    /// - otherwise the event is signalled; picture files are shown and suppress the short
    ///   help and SHOW; without them the short help opens when [Kurzhilfe] Show is not 0, and
    ///   SHOW 1 or 2 fills the shown list (2 also starts the show); other SHOW values do not.
    static Steps decide(const Situation& situation, const CMyCommandLineInfo& info);

    /// The thumbnail cell for the size index of [Thumbnail] Size: 0-12 give 200, 150, 120,
    /// 100, 90, 80, 70, 64, 50, 45, 40, 32, 25 pixels, square; any other index 100.
    static QSize GetThumbnailSize(int index);

    /// The range of the size indexes that `GetThumbnailSize` knows: 0 and 12.
    struct ThumbnailBereich
    {
        int min = 0;
        int max = 0;
    };
    static ThumbnailBereich GetThumbnailSizeBereich();
    /// The index that stands in for one outside the range (100 pixels).
    static constexpr int kThumbnailIndexStandard = 3;

    /// The most recent databases to list for [Allgemein] MaxAnzMRU, kept to 0-16: the menu
    /// has 16 command ids, so more entries would reach other commands' ids, and a negative
    /// count would make a negative list size. 0 means no list.
    static int clampRecentCount(int value);
};
