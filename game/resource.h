// Resource ids of the Pebrix program: its bitmaps, the hand pointer and the icon.
#pragma once

#define IDI_APP 1

#define IDB_BOARD 101   // the 464 x 284 board background, the hole's flag under cell 7
#define IDB_COURSE 102  // the 364 x 284 course view of the finished layout
#define IDB_STROKE 103  // the 85 x 32 heading over the stroke counter
#define IDB_TREES 110   // tiles 1 and 13
#define IDB_TILE2 112
#define IDB_TILE3 113  // the 160 x 80 double-width tile
#define IDB_TILE6 116
#define IDB_TILE8 118
#define IDB_TILE9 119  // the ball in the hole
#define IDB_TILE11 121
#define IDB_TILE12 122
#define IDB_TILE14 124
#define IDB_WALL 125     // tiles 5, 10, 15 and the hidden holder
#define IDB_RESULTS 130  // 328 x 209
#define IDB_SPLASH 131   // 412 x 320
#define IDB_GOLFER 132   // 100 x 147
#define IDB_LOGO 133     // 136 x 98

#define IDR_HAND 140  // 32 x 32 monochrome pointer of the click gesture

// Child-window ids of the controls, for tools that look for them.
#define IDC_VIEW_COURSE 301   // btn_view
#define IDC_RESULTS_OK 1      // btn_OK; IDOK, so that Enter presses it
#define IDC_HELP_TEXT 320     // txt_help
#define IDC_HELP_RULES 321    // btn_help(0)
#define IDC_HELP_ABOUT 322    // btn_help(5)
#define IDC_HELP_OK 1         // btn_help(4); IDOK, so that Enter presses it
#define IDC_MOVES 302         // lbl_moves
#define IDC_RESULTS_RANK 312  // lbl_rank
#define IDC_RESULTS_TEXT 313  // lbl_text
#define IDC_HELP_URL 324      // lbl_url
