#pragma once
// Recording stand-ins for the windows around the filter downloads.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/filters/FilterListPage.h"
#include "console/filters/UpdateInterfaces.h"

namespace filters::testing {

struct FakeProgress : ProgressDisplay {
  void SetCaption(const std::string& text) override { caption = text; }
  void SetStatus(const std::string& text) override;
  void ShowProgress() override { shown = true; cancel = false; }
  void CloseProgress() override { closed = true; animating = false; }
  void StartAnimation() override { animating = true; }
  void StopAnimation() override { animating = false; }
  bool CancelRequested() const override { return cancel; }
  bool Saw(const std::string& status) const;

  std::string caption;
  std::vector<std::string> statuses;
  bool shown = false, closed = false, animating = false, cancel = false;
  std::function<void(const std::string&)> onStatus;
};

struct FakeMessages : UserMessages {
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowOnce(const std::string& flag, const std::string& text) override { once.emplace_back(flag, text); }
  void Beep() override { ++beeps; }
  void Pause(unsigned) override {}

  bool answer = true;
  std::vector<std::string> questions, errors;
  std::vector<std::pair<std::string, std::string>> once;
  int beeps = 0;
};

struct FakeWindow : UpdateWindow {
  void DisableControls() override { ++disabled; }
  void EnableControls() override { ++enabled; }
  void SetMessage(const std::string& text) override { message = text; }
  void SetLastUpdate(const std::string& text) override { lastUpdate = text; }
  void OpenDocument(const std::string& path) override { opened.push_back(path); }

  int disabled = 0, enabled = 0;
  std::string message, lastUpdate;
  std::vector<std::string> opened;
};

struct FakeListWindow : ListWindow {
  void EnableListControls(bool on) override { enabledStates.push_back(on); }
  void RefreshList() override { ++refreshed; }
  void ShowDescription(const std::string& path) override { described.push_back(path); }

  std::vector<bool> enabledStates;
  int refreshed = 0;
  std::vector<std::string> described;
};

struct FakeCheckList : CheckList {
  void Clear() override { rows.clear(); }
  void Add(const std::string& text, bool checked) override { rows.emplace_back(text, checked); }
  std::vector<std::pair<std::string, bool>> rows;
};

}  // namespace filters::testing
