#pragma once
// The pages the match view shows instead of the arena: no match yet, the
// match finished, animation off. Their links carry a command id; clicking one
// issues that command and navigates nowhere.

#include <string>

#include "ui/html_view.h"

namespace tw {

enum class StatusPageKind { NoMatch, MatchFinished, AnimationOff };

// The page's HTML; `version` is shown after the word Version.
std::string StatusPageHtml(StatusPageKind kind, std::string_view version);

class StatusPage final : public HtmlView {
  Q_OBJECT
 public:
  explicit StatusPage(std::string version, QWidget* parent = nullptr);
  void ShowPage(StatusPageKind kind);
  StatusPageKind Kind() const { return kind_; }

 signals:
  void commandClicked(int id);

 private:
  std::string version_;
  StatusPageKind kind_ = StatusPageKind::NoMatch;
};

}  // namespace tw
