#include "console/mail/TSendMail.h"

#include "console/SettingsStore.h"
#include "console/WindowPlace.h"
#include "console/ui/MessageBoxes.h"

namespace console {
namespace {

constexpr int kMargin = 8;
constexpr int kGroupHeight = 124;
constexpr int kButtonWidth = 75, kButtonHeight = 25, kButtonPanel = 40;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// The place is kept as the user left it; a dialog never placed before starts centred.
void RestoreSendMailPlace(ui::Form& form) {
  const std::string key = settings::WindowPlaceKey("SM");
  const int unset = -32768;
  const int top = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Top", unset);
  if (top == unset) {
    form.CentreOnScreen();
    return;
  }
  const int left = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Left", form.Left());
  const int height = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Height", form.Height());
  const int width = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Width", form.Width());
  form.SetBounds(left, top, width, height);
}

}  // namespace

TSendMail::TSendMail() : Form("TSendMail", "Send Message To Fernleaf Software") {
  Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 480, 420);
}

const std::vector<std::string>& TSendMail::MailToItems() {
  static const std::vector<std::string> items = {"Hearthguard 99 Tech Support", "Hearthguard site list administrator"};
  return items;
}

const std::vector<std::string>& TSendMail::BrowserItems() {
  static const std::vector<std::string> items = {
      "Microsoft Internet Explorer 3.x",      "Microsoft Internet Explorer 4.x",
      "Microsoft Internet Explorer 5.x",      "Netscape Navigator/Communicator 3.x",
      "Netscape Navigator/Communicator 4.01", "Netscape Navigator/Communicator 4.02",
      "Netscape Navigator/Communicator 4.03", "Netscape Navigator/Communicator 4.04",
      "Netscape Navigator/Communicator 4.05", "Netscape Navigator/Communicator 4.5",
      "America On-line",                      "Other browser not listed"};
  return items;
}

void TSendMail::BuildControls() {
  Label1.Create(*this, "Please provide a detailed description of the problem you are experiencing:", kMargin, kMargin,
                464, 16);
  MessageText.Create(*this, "EDIT",
                     WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                         ES_WANTRETURN,
                     WS_EX_CLIENTEDGE, kMargin, 28, 464, 200);
  MailGroup.Create(*this, "BUTTON", BS_GROUPBOX, 0, kMargin, 236, 464, kGroupHeight, "Send Message to:");
  MailTo.Create(*this, 2 * kMargin, 256, 448, 120);
  MailTo.SetItems(MailToItems());
  MailTo.OnSelect = [this] { MailToChange(); };
  AttachIVF.Create(*this, 2 * kMargin, 284, 448, 20, 0, "Attach all Hearthguard logs and system configuration information");
  BrowserLabel.Create(*this, "Please tell us what web browser you are using:", 2 * kMargin, 308, 448, 16);
  BrowserName.Create(*this, "COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 2 * kMargin,
                     326, 448, 200);
  BrowserName.OnCreated = [](HWND combo) {
    for (const std::string& item : BrowserItems()) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  };
  SendBtn.Create(*this, "Send", 0, 0, kButtonWidth, kButtonHeight, IDOK, true);
  SendBtn.OnClick = [this] { SendBtnClick(); };
  CancelBtn.Create(*this, "Cancel", 0, 0, kButtonWidth, kButtonHeight, IDCANCEL);
  CancelBtn.OnClick = [this] { SetModalResult(IDCANCEL); };
  FormResize();
}

void TSendMail::FormShow() {
  RestoreSendMailPlace(*this);
  MailTo.SetItemIndex(0);
  MailToChange();
}

void TSendMail::FormClose() { SaveWindowPlace(*this, "SM"); }

// The memo takes what the fixed parts leave; the group and the combo boxes follow the width;
// the buttons stay centred, 5 pixels either side of the middle.
void TSendMail::FormResize() {
  const RECT client = ClientRect();
  const int width = client.right - 2 * kMargin;
  const int groupTop = client.bottom - kButtonPanel - kGroupHeight;
  Label1.SetBounds(kMargin, kMargin, width, 16);
  MessageText.SetBounds(kMargin, 28, width, std::max(40, groupTop - 28 - kMargin));
  MailGroup.SetBounds(kMargin, groupTop, width, kGroupHeight);
  MailTo.SetBounds(2 * kMargin, groupTop + 20, width - 2 * kMargin, 120);
  AttachIVF.SetBounds(2 * kMargin, groupTop + 48, width - 2 * kMargin, 20);
  BrowserLabel.SetBounds(2 * kMargin, groupTop + 72, width - 2 * kMargin, 16);
  BrowserName.SetBounds(2 * kMargin, groupTop + 90, width - 2 * kMargin, 200);
  const int middle = client.right / 2;
  const int buttonTop = client.bottom - kButtonPanel + (kButtonPanel - kButtonHeight) / 2;
  SendBtn.SetBounds(middle - 5 - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
  CancelBtn.SetBounds(middle + 5, buttonTop, kButtonWidth, kButtonHeight);
}

void TSendMail::MailToChange() {
  const bool support = MailTo.ItemIndex() != 1;
  AttachIVF.SetEnabled(support);
  BrowserName.SetEnabled(support);
}

// A site-list message does not ask for the browser: its box is disabled then.
void TSendMail::SendBtnClick() {
  if (BrowserName.Enabled() && BrowserName.Text().empty()) {
    ui::ShowError("Please provide web browser information!");
    BrowserName.SetFocus();
    return;
  }
  if (MessageText.Text().empty()) {
    ui::ShowError("Please provide description of the problem!");
    MessageText.SetFocus();
    return;
  }
  SetModalResult(IDOK);
}

mail::SupportRequest TSendMail::Request() const {
  mail::SupportRequest request;
  request.mailTo = MailTo.ItemIndex() == 1 ? 1 : 0;
  request.mailToText = MailToItems()[static_cast<std::size_t>(request.mailTo)];
  request.messageLines = SplitLines(MessageText.Text());
  request.browser = BrowserName.Text();
  request.attachLogs = AttachIVF.Checked();
  return request;
}

}  // namespace console
