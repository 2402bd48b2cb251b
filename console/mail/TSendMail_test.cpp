// The send dialog and the main window's support command, in process under Wine.
#include "console/mail/TSendMail.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "console/ConsoleWindows.h"
#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/mail/testing/SmtpSink.h"
#include "console/testing/ConsoleFixture.h"

namespace console {
namespace {

using Lines = std::vector<std::string>;

bool HasFocus(ui::Control& c) {
  const HWND focus = GetFocus();
  return focus == c.Handle() || IsChild(c.Handle(), focus);
}

class SendMail : public testing::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    windows = std::make_unique<ConsoleWindows>();
    dialog = windows->sendMail.get();
  }
  void TearDown() override {
    windows.reset();
    ConsoleFixture::TearDown();
  }
  std::unique_ptr<ConsoleWindows> windows;
  TSendMail* dialog = nullptr;
};

TEST_F(SendMail, OffersItsChoicesAndResetsTheRecipientAtEveryShow) {
  dialog->Show();
  EXPECT_EQ(dialog->Caption(), "Send Message To Fernleaf Software");
  EXPECT_EQ(dialog->MailTo.Items(), (Lines{"Hearthguard 99 Tech Support", "Hearthguard site list administrator"}));
  EXPECT_EQ(SendMessageA(dialog->BrowserName.Handle(), CB_GETCOUNT, 0, 0), 12);
  dialog->MailTo.SetItemIndex(1);
  dialog->MailToChange();
  EXPECT_FALSE(dialog->AttachIVF.Enabled());
  EXPECT_FALSE(dialog->BrowserName.Enabled());
  dialog->Hide();
  dialog->Show();
  EXPECT_EQ(dialog->MailTo.ItemIndex(), 0);
  EXPECT_TRUE(dialog->AttachIVF.Enabled());
  EXPECT_TRUE(dialog->BrowserName.Enabled());
}

TEST_F(SendMail, SendAsksForTheBrowserAndTheDescriptionWithTheFocusOnWhatIsMissing) {
  const struct {
    int mailTo;
    std::string browser, text, error;
    bool focusBrowser;
  } cases[] = {
      {0, "", "It hangs.", "Please provide web browser information!", true},
      {0, "Other browser not listed", "", "Please provide description of the problem!", false},
      {0, "Other browser not listed", "It hangs.", "", false},
      {1, "", "Please add this site.", "", false},  // the browser box is disabled for the site list
  };
  for (const auto& c : cases) {
    boxes.clear();
    onModal = [&](ui::Form& form) {
      if (&form != dialog) return;
      dialog->MailTo.SetItemIndex(c.mailTo);
      dialog->MailToChange();
      dialog->BrowserName.SetText(c.browser);
      dialog->MessageText.SetText(c.text);
      dialog->SendBtnClick();
      if (c.error.empty()) return;
      EXPECT_EQ(dialog->ModalResult(), 0) << c.error;
      EXPECT_EQ(HasFocus(dialog->BrowserName), c.focusBrowser) << c.error;
      EXPECT_EQ(HasFocus(dialog->MessageText), !c.focusBrowser) << c.error;
      dialog->SetModalResult(IDCANCEL);
    };
    const int result = dialog->ShowModal();
    EXPECT_EQ(result, c.error.empty() ? IDOK : IDCANCEL) << c.error;
    EXPECT_EQ(boxes.size(), c.error.empty() ? 0u : 1u);
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0].text, c.error);
    }
  }
}

TEST_F(SendMail, RequestCarriesTheLinesAndChoices) {
  dialog->Show();
  dialog->MessageText.SetText("first\r\n.second\r\n\r\nlast");
  dialog->BrowserName.SetText("America On-line");
  dialog->AttachIVF.SetChecked(true);
  const mail::SupportRequest r = dialog->Request();
  EXPECT_EQ(r.messageLines, (Lines{"first", ".second", "", "last"}));
  EXPECT_EQ(r.mailTo, 0);
  EXPECT_EQ(r.mailToText, "Hearthguard 99 Tech Support");
  EXPECT_EQ(r.browser, "America On-line");
  EXPECT_TRUE(r.attachLogs);
}

TEST_F(SendMail, ResizingKeepsTheButtonsCentredAndTheBoxesAsWideAsTheWindow) {
  dialog->Show();
  for (const int width : {480, 700}) {
    dialog->SetBounds(10, 10, width, 500);
    Pump();
    const RECT client = dialog->ClientRect();
    const int middle = client.right / 2;
    EXPECT_EQ(dialog->SendBtn.Bounds().right, middle - 5);
    EXPECT_EQ(dialog->CancelBtn.Bounds().left, middle + 5);
    EXPECT_EQ(dialog->MailGroup.Bounds().right, client.right - 8);
    EXPECT_EQ(dialog->BrowserName.Bounds().right, client.right - 16);
    EXPECT_EQ(dialog->MailTo.Bounds().right, client.right - 16);
  }
}

TEST_F(SendMail, KeepsItsPlaceAndSizeUnderSM) {
  dialog->Show();
  dialog->SetBounds(40, 0, 600, 520);  // top 0 is a place like any other
  dialog->Close();
  const std::string key = settings::WindowPlaceKey("SM");
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, key, "Top"), 0);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, key, "Width"), 600);
  dialog->SetBounds(200, 200, 480, 450);
  dialog->Show();
  EXPECT_EQ(dialog->Top(), 0);
  EXPECT_EQ(dialog->Left(), 40);
  EXPECT_EQ(dialog->Width(), 600);
  EXPECT_EQ(dialog->Height(), 520);
}

TEST_F(SendMail, WithoutAnAddressTheOptionsOpenOnTheirEMailPageInsteadOfTheDialog) {
  int page = -1;
  onModal = [&](ui::Form& form) {
    if (&form == windows->options.get()) page = windows->options->PageControl1.ActivePageIndex();
  };
  windows->main->T2Click();
  EXPECT_EQ(page, 0);
  // The options dialog may add notes of its own about the filter list.
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "You have not specified your e-mail address and/or server name");
  EXPECT_EQ(modalForms, Lines{"TOptions"});
  EXPECT_TRUE(probes::FileIsPresent(probes::WindowsDir() + "\\RegRun.txt") ||
              probes::FileIsPresent(probes::WindowsDir() + "\\StartUp.txt"));
}

// The menu command against the test mail server of `behaviour`, the user writing `text`.
class SupportCommand : public SendMail {
 protected:
  void SendThrough(const std::string& behaviour, const std::string& text) {
    ASSERT_TRUE(sink.Ready());
    settings::WriteSecret("EMA", "parent@example.org");
    SetText(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTP", "127.0.0.1");
    SetDword(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTPPort", sink.Port(behaviour));
    onModal = [this, text](ui::Form& form) {
      if (&form != dialog) return;
      dialog->MessageText.SetText(text);
      dialog->BrowserName.SetText("Other browser not listed");
      dialog->SendBtnClick();
    };
    windows->main->T2Click();
    EXPECT_EQ(modalForms, Lines{"TSendMail"});
  }
  mail::testing::SmtpSink sink;
};

TEST_F(SupportCommand, SendsWhatTheUserWrote) {
  SendThrough("ok", "Nothing loads.\r\n.dotted");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(windows->main->Msg.Text(), "Message sent successfully. Thank you!");
  ASSERT_TRUE(sink.WaitForMessages(1));
  const Lines body = sink.Received()[0].body;
  ASSERT_GE(body.size(), 3u);
  EXPECT_EQ(Lines(body.begin(), body.begin() + 3), (Lines{"Nothing loads.", ".dotted", " "}));
}

TEST_F(SupportCommand, AFailedSendTellsTheUserAndLogsTheError) {
  const std::string log = probes::WindowsDir() + "\\filtlog.txt";
  DeleteFileA(log.c_str());
  SendThrough("rcpt", "x");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Your message could not be sent.");
  EXPECT_EQ(windows->main->Msg.Text(), "Error sending message.");
  std::ifstream in(log);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find(" SMTP Error: RCPT TO refused: 550"), std::string::npos) << line;
  in.close();
  DeleteFileA(log.c_str());
}

}  // namespace
}  // namespace console
