#pragma once
// The game's help: topics by the names the Help menu uses ("welcome.htm",
// "tutorial.htm", "commands_ref.htm", "systemvariables.htm"), shown from the
// player's documentation pages in docs/ in a help window of the game.

#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <string>
#include <string_view>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace tw {

class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  virtual void ShowTopic(std::string_view topic) = 0;
  virtual void ShowIndex() = 0;
  virtual void ShowSearch() = 0;
  // A docs page by its address; the catalogue page with the query "?CODE"
  // shows that error's entry. Nothing by default.
  virtual void ShowAddress(const QUrl& /*address*/) {}
};

// The page of docs/ that shows a topic; empty for an unknown topic.
std::string_view HelpPageOf(std::string_view topic);

// A window with the page, a search field and the pages that hold what was
// searched for.
class HelpWindow final : public QWidget, public HelpViewer {
 public:
  explicit HelpWindow(std::filesystem::path docsFolder, QWidget* parent = nullptr);

  void ShowTopic(std::string_view topic) override;
  void ShowIndex() override;
  void ShowSearch() override;
  void ShowAddress(const QUrl& address) override;

  // The docs pages whose text holds `words` (case-insensitive), in page order.
  std::vector<std::string> Search(const QString& words) const;
  QTextBrowser& Browser() { return *browser_; }

 private:
  void ShowPage(std::string_view page);
  void RunSearch();

  std::filesystem::path docs_;
  QTextBrowser* browser_;
  QLineEdit* search_;
  QListWidget* results_;
};

}  // namespace tw
