#pragma once
// Resource and control numbers of tunepress.

// Icons, dialogs, menus, bitmaps
#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDD_TUNEPRESS_DIALOG 102
#define IDR_PLAYLIST_MENU 103
#define IDD_TIP 105
#define IDD_PLAY 130
#define IDD_RECORD 131

#define IDB_TIP_BULB 104
#define IDB_SPLASH 133
#define IDB_DISC 135

// String table
#define IDS_ABOUTBOX 101
#define IDS_DID_YOU_KNOW 108
#define IDS_TIP_FILE_ABSENT 109
#define IDS_TIP_FILE_CORRUPT 110

// Main dialog
#define IDC_PLAYLIST 1000
#define IDC_INSERT 1001
#define IDC_DELETE 1002
#define IDC_RECORD 1008
#define IDC_TOTALS 1009
#define IDC_RECORDER_LINE 1015
#define IDC_HELP_BUTTON 1018

// Pop-up menu of the play list; Insert and Delete share the buttons' numbers.
#define ID_PLAY 32771
#define ID_MOVE_UP 32772
#define ID_MOVE_DOWN 32773
#define ID_EXPORT_RAW 32777
#define ID_EXPORT_WAV 32778
#define ID_TIP_OF_THE_DAY 32779

// System menu entry of the about box
#define IDM_ABOUTBOX 0x0010

// Tip of the day
#define IDC_TIP_FRAME 1000
#define IDC_TIP_STARTUP 1001
#define IDC_TIP_NEXT 1002
#define IDC_TIP_TEXT 1004

// Preview
#define IDC_PLAY_TIME 1013
#define IDC_PLAY_NAME 1014

// About box
#define IDC_ABOUT_LINK 1012
#define IDC_ABOUT_DISC 1034
#define IDC_ABOUT_TEXT 1035
#define IDC_ABOUT_PICTURE 1038

// Record dialog; its totals line shares the main dialog's number.
#define IDC_STOP 1005
#define IDC_PROGRESS 1006
#define IDC_START_RECORD 1021
#define IDC_TEST 1022
#define IDC_SPEED_GROUP 1023
#define IDC_SPEED_1X 1026
#define IDC_SPEED_2X 1028
#define IDC_SPEED_4X 1029
#define IDC_SPEED_6X 1030
#define IDC_STATUS 1031
#define IDC_SPEED_8X 1032
#define IDC_SPEED_MAX 1033
