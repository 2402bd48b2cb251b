// tunepress entry point: the main dialog, modal for the whole run.
#include <windows.h>

#include <mpg123.h>

#include "recorder/app/resource.h"

namespace {

INT_PTR CALLBACK MainDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      int error = MPG123_OK;
      mpg123_handle* decoder = mpg123_new(nullptr, &error);
      char text[96];
      wsprintfA(text, "Decoder: libmpg123 %s", decoder ? mpg123_current_decoder(decoder) : "not available");
      mpg123_delete(decoder);
      SetDlgItemTextA(dlg, IDC_DECODER_VERSION, text);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_TUNEPRESS_DIALOG), nullptr, MainDlgProc, 0);
  return 0;
}
