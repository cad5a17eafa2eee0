#pragma once
// Where the messages of loading a robot program go: the interactive game
// opens a "Robot Error" window for the file, a tool prints them, a headless
// run drops them. Only loads that failed or gave messages are reported.

#include <string>
#include <utility>
#include <vector>

#include "language/error_record.h"

namespace tw {

class RobotLoadReports {
 public:
  virtual ~RobotLoadReports() = default;
  // ok: the program compiled (the records are warnings or notes).
  virtual void RobotLoaded(const std::string& path, const std::vector<ErrorRecord>& records, bool ok) = 0;
};

class HeadlessRobotLoadReports final : public RobotLoadReports {
 public:
  void RobotLoaded(const std::string&, const std::vector<ErrorRecord>&, bool) override {}
};

// Keeps the reports until they are shown: the game shows them once a match is
// set up, the new-match sheet once the files chosen are added.
class HeldRobotLoadReports final : public RobotLoadReports {
 public:
  struct Report {
    std::string path;
    std::vector<ErrorRecord> records;
  };
  void RobotLoaded(const std::string& path, const std::vector<ErrorRecord>& records, bool) override {
    if (!records.empty()) held_.push_back({path, records});
  }
  // The reports held, in the order they came; afterwards none are held.
  std::vector<Report> Take() { return std::exchange(held_, {}); }

 private:
  std::vector<Report> held_;
};

}  // namespace tw
