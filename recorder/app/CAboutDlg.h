// The about box: the product, its maker and the vendor's support address, with the vendor's web
// page behind the two pictures and the link text.
#pragma once

#include "recorder/app/CHyperLink.h"
#include "recorder/ui/Dialog.h"

namespace app {

class CAboutDlg : public dlg::Dialog {
 public:
  CAboutDlg();
  BOOL OnInitDialog() override;

  CHyperLink& Link() { return link_; }

 private:
  CHyperLink picture_;
  CHyperLink disc_;
  CHyperLink link_;
};

}  // namespace app
