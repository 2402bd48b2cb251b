// The support request through the real hgpanel.exe on the desktop: the main window's menu, the
// send dialog, the progress dialog and the message as aiosmtpd on loopback received it.
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <fstream>

#include "console/SettingsStore.h"
#include "console/mail/SupportMessage.h"
#include "console/mail/testing/SmtpSink.h"
#include "tests/e2e/E2eDriver.h"

namespace e2e {
namespace {

const char kProviders[] = "System\\CurrentControlSet\\control\\SecurityProviders";

void ClearRegistry() {
  for (const char* sub : {"\\Net98", "\\Net", "\\NetSet"})
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kProviders) + sub).c_str());
  SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Fernleaf");
}

std::string WindowsDir() {
  char dir[MAX_PATH];
  GetWindowsDirectoryA(dir, MAX_PATH);
  return dir;
}

class SupportMailE2e : public ::testing::Test {
 protected:
  // Opens Tools, "On-line Technical Support", writes a description and presses Send.
  static void WriteAndSend(RunningProgram& program, Control main, const char* screenshot) {
    // Tools, then its first item, as a person would with the keyboard.
    SetForegroundWindow(main.hwnd);
    PressKey('T', {VK_MENU});
    PressKey(VK_RETURN);
    Control dialog = program.WaitForWindow("Send Message To Fernleaf Software");
    ASSERT_TRUE(dialog);
    Type(FindByClass(dialog, "Edit"), "The filter blocks my bank.\n.A line that begins with a dot");
    Control browser = FindByClass(dialog, "ComboBox", 1);
    Type(browser, "Other browser not listed");
    EXPECT_TRUE(WaitUntil([&] { return Text(browser) == "Other browser not listed"; }));
    if (screenshot) {
      EXPECT_FALSE(Screenshot(dialog, screenshot).empty());
    }
    Click(FindByText(dialog, "Send", "Button"));
  }

  void SetUp() override {
    ClearRegistry();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "hgpanel_mail_e2e_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    exe_ = folder_ + "\\hgpanel_mail_e2e.exe";
    ASSERT_TRUE(CopyFileA(BuiltProgram("console/hgpanel.exe").c_str(), exe_.c_str(), FALSE));
  }
  void TearDown() override {
    ClearRegistry();
    DeleteFileA(exe_.c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  // The user's address and the test mail server of `behaviour` as the configured one.
  void UseMailServer(const std::string& behaviour) {
    ASSERT_TRUE(sink.Ready());
    settings::WriteSecret("EMA", "parent@example.org");
    settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTP", "127.0.0.1");
    settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTPPort", static_cast<int>(sink.Port(behaviour)));
  }
  std::string folder_, exe_;
  mail::testing::SmtpSink sink;
};

TEST_F(SupportMailE2e, AMessageWrittenInTheSendDialogReachesTheMailServer) {
  UseMailServer("slow");
  RunningProgram program(exe_);
  Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  WriteAndSend(program, main, "hgpanel-send-mail");

  Control progress = program.WaitForWindow("Message Progress");
  ASSERT_TRUE(progress);
  EXPECT_FALSE(Screenshot(progress, "hgpanel-mail-progress").empty());
  ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(FindByText(main, "Message sent successfully. Thank you!")); }));
  EXPECT_FALSE(IsVisible(progress));
  EXPECT_FALSE(Screenshot(main, "hgpanel-mail-sent").empty());

  ASSERT_TRUE(sink.WaitForMessages(1));
  const mail::testing::ReceivedMail got = sink.Received()[0];
  EXPECT_EQ(got.rcpt, std::vector<std::string>{mail::kSupportAddress});
  EXPECT_EQ(got.fromAddr, "parent@example.org");
  ASSERT_GE(got.body.size(), 3u);
  EXPECT_EQ(got.body[0], "The filter blocks my bank.");
  EXPECT_EQ(got.body[1], ".A line that begins with a dot");
  EXPECT_TRUE(program.Close(main));
}

TEST_F(SupportMailE2e, CancelInTheProgressDialogEndsAStalledSend) {
  UseMailServer("stall");
  RunningProgram program(exe_);
  Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  WriteAndSend(program, main, nullptr);
  Control progress = program.WaitForWindow("Message Progress");
  ASSERT_TRUE(progress);
  Click(FindByText(progress, "Cancel", "Button"));
  const MessageBoxSeen box = WaitForMessageBox("Hearthguard Error");
  EXPECT_EQ(box.text, "Your message could not be sent.");
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));
  // (The panel's outcome text is soon covered by the hint of the control under the pointer,
  // which the click on Cancel left over the main window.)
  std::ifstream log(WindowsDir() + "\\filtlog.txt");
  std::string line, last;
  while (std::getline(log, line)) last = line;
  EXPECT_NE(last.find(" SMTP Error: Cancelled by the user"), std::string::npos) << last;
  EXPECT_TRUE(program.Close(main));
}

}  // namespace
}  // namespace e2e
