#pragma once
// Dialogs, controls, bitmaps and menus that more than one library names.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// Dialogs and their numbered controls.
constexpr int IDC_ANZEIGE_LISTE = 1075;
constexpr int IDC_TITEL = 1310; // the title and hint static at the top of most dialogs
constexpr int IDD_ZOOMLEISTE = 103; // the main window's zoom bar

// Bitmaps of the text pane's logo: the turning logo on the magenta key colour and the
// background strips that slide beneath it (painted by ui/anim/AnimBilder, not stored as files).
constexpr int IDB_LOGO_HINTERGRUND_2 = 131; // 205 steps of 1 pixel to the right, window 145 x 69
constexpr int IDB_LOGO = 148; // 13 frames in 13 columns and 1 row
constexpr int IDB_LOGO_HINTERGRUND_1 = 149; // 100 steps of 1 pixel to the right, window 100 x 100
constexpr int IDB_LOGO_HINTERGRUND_3 = 151; // 232 steps of 1 pixel to the right, window 145 x 69
constexpr int IDB_LOGO_HINTERGRUND_4 = 152; // 190 steps of 1 pixel downwards, window 145 x 69

// The up and down arrows beside the field lists (slide show, web gallery, print pages), on the magenta
// key colour.
constexpr int IDB_AUF = 318;
constexpr int IDB_AB = 319;

// The picture view's mark on a cell whose picture has a sound (painted by shell/views/AudioSymbol).
constexpr int IDB_AUDIO_SYMBOL = 365;

// The main window's commands: its menu bar, the picture view's context menu, its accelerators
// and its two tool bars (shell/befehle/MainFrameBefehle). The application's own commands above
// (57606, 57616-57631, 57664, 57665), the help command 32934 and the bar commands 59392 and
// 59393 belong to the same menus.
constexpr int IDR_KONTEXTMENUE = 137; // the picture view's context menu

// "Dia Show"
constexpr int IDC_DIA_VORSCHAU_FELD = 1268; // the preview area

// "Vollbild"
constexpr int IDC_VB_VORSCHAU = 1314;

// Creating and managing databases and the drive lists (admin/DlgDBNeu, DlgKuvoVerwaltung,
// DlgLaufwerke, DlgFreeSpeicher).
constexpr int IDC_DBNEU_DAO36 = 1163;
constexpr int IDC_DBNEU_SQLITE = 1164;

// The search dialogs (search/): the shared scope controls of every search dialog, the text
// search "Bilder suchen" and its options, and their messages.
constexpr int IDC_SUCH_SORT_KEINE = 1058; // sort radios: 1058, 1057, 1059 to 1066, 1068 = keys 0 to 10

// The image-editing dialogs (imaging/): the controls every dialog on CBasisBildbearbeitung shares,
// the pictures of its buttons and its panning cursor (painted by imaging/BBSymbole, not stored as
// files), its message, and the colour dialog "Farben".
constexpr int IDC_CURSOR_VERSCHIEBEN = 158; // panning cursor

} // namespace Res
