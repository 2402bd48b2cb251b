#pragma once
// Resource and control numbers of tunepress.
#define IDR_MAINFRAME 128
#define IDD_TUNEPRESS_DIALOG 102
#define IDC_DECODER_VERSION 1100
