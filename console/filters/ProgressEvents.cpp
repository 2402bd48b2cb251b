#include "console/filters/ProgressEvents.h"

namespace filters {

void ProgressEvents::HttpOpen() {
  display_.SetStatus("Opening connection...");
  display_.StartAnimation();
}

void ProgressEvents::HttpSending() { display_.SetStatus("Requesting files..."); }

void ProgressEvents::HttpProgress(std::uint64_t bytes) {
  display_.SetStatus("Bytes transfered: " + std::to_string(bytes));
}

void ProgressEvents::HttpClosing() { display_.SetStatus("Closing connection..."); }

void ProgressEvents::HttpFailed(const std::string& message) { log_.AppendTimed(" HTTP Error: " + message); }

void ProgressEvents::RasStatusChange(const std::string& text) { display_.SetStatus(text); }

}  // namespace filters
