#include "console/TLogin.h"

#include <gtest/gtest.h>

#include "console/testing/ConsoleFixture.h"

namespace console {
namespace {

using LoginBox = testing::ConsoleFixture;

constexpr UINT_PTR kGiveUp = 0x7e57;
TLogin* running = nullptr;

void CALLBACK GiveUp(HWND wnd, UINT, UINT_PTR, DWORD) {
  KillTimer(wnd, kGiveUp);
  running->SetModalResult(IDABORT);
}

// Runs the box as start-up does, with `act` run once it is up; if the keys it sends do nothing,
// a timer ends the box after a bound with IDABORT.
int RunLogin(TLogin& login, const std::function<void(TLogin&)>& act) {
  running = &login;
  ui::Form::ModalHook() = [&](ui::Form&) {
    act(login);
    SetTimer(login.Handle(), kGiveUp, 5000, GiveUp);
  };
  login.Password.SetFocus();
  const int result = login.ShowModal();
  KillTimer(login.Handle(), kGiveUp);
  return result;
}

TEST_F(LoginBox, PasswordHasTheFocusAndEnterConfirms) {
  TLogin login;
  HWND focused = nullptr;
  const int result = RunLogin(login, [&](TLogin&) {
    focused = GetFocus();
    for (const char c : std::string("Hearth")) PostMessageA(GetFocus(), WM_CHAR, c, 0);
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
  });
  EXPECT_EQ(focused, login.Password.Handle());
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(login.Password.Text(), "Hearth");
}

TEST_F(LoginBox, EscapeCancels) {
  TLogin login;
  const int result =
      RunLogin(login, [](TLogin& box) { PostMessageA(box.Password.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); });
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
}  // namespace console
