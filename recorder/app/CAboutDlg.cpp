#include "recorder/app/CAboutDlg.h"

#include "recorder/app/AppText.h"
#include "recorder/app/resource.h"

namespace app {

CAboutDlg::CAboutDlg() : dlg::Dialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
  SetDlgItemTextA(Handle(), IDC_ABOUT_TEXT, GetAppText(2));
  const struct {
    CHyperLink& link;
    int id;
  } links[] = {{picture_, IDC_ABOUT_PICTURE}, {disc_, IDC_ABOUT_DISC}, {link_, IDC_ABOUT_LINK}};
  for (const auto& entry : links) {
    entry.link.Attach(Item(entry.id));
    entry.link.SetURL(GetAppText(1));
  }
  return TRUE;
}

}  // namespace app
