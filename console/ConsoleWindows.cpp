#include "console/ConsoleWindows.h"

namespace console {

ConsoleWindows::ConsoleWindows()
    : main(std::make_unique<TMain>(*this)),
      sendMail(std::make_unique<TSendMail>()),
      options(std::make_unique<TOptions>(*this)),
      violations(std::make_unique<TViolations>()),
      login(std::make_unique<TLogin>()),
      advancedOptions(std::make_unique<TAdvancedOptions>()),
      custom(std::make_unique<TCustom>(*this)),
      about(std::make_unique<TAboutBox>()),
      httpAdvanced(std::make_unique<THTTPAdvanced>()),
      advSecurity(std::make_unique<TAdvSecurity>()),
      progress(std::make_unique<TProgressDlg>()),
      stat(std::make_unique<TStatDialog>()),
      results(std::make_unique<TResultsDlg>()),
      snoop(std::make_unique<TSnoopDlg>(*this)),
      prop(std::make_unique<TPropDlg>()) {
  options->Dialup = &progress->agRas1;
}

std::vector<ui::Form*> ConsoleWindows::All() const {
  return {main.get(),         sendMail.get(),        options.get(),  violations.get(),
          login.get(),        advancedOptions.get(), custom.get(),   about.get(),
          httpAdvanced.get(), advSecurity.get(),     progress.get(), stat.get(),
          results.get(),      snoop.get(),           prop.get()};
}

// The other windows go before the main window, in the reverse order of their making.
ConsoleWindows::~ConsoleWindows() = default;

}  // namespace console
