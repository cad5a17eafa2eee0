#pragma once
// Where the messages of loading a robot program go: the interactive game
// opens a "Robot Error" window for the file, a tool prints them, a headless
// run drops them. Only loads that failed or gave messages are reported.

#include <string>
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

}  // namespace tw
