/*
 * Maps Help-menu topic names to pages in the docs folder and shows them in a window with a text
 * browser, a search field and a result list. Every display goes through ShowPage, which loads the
 * file as a local URL and brings the window forward. Search reads each page listed in kPages from
 * disk on every call, turns its HTML into plain text and matches case-insensitively; RunSearch
 * lists the matching page names, and activating one opens it and finds the words there.
 */
#include "ui/help_viewer.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace tw {
namespace {

struct Topic {
  std::string_view topic;
  std::string_view page;
};

// A topic with no entry here makes HelpPageOf return an empty view, which ShowTopic turns into the
// index page.
constexpr Topic kTopics[] = {
    {"welcome.htm", "index.html"},
    {"tutorial.htm", "tutorial.html"},
    {"commands_ref.htm", "commands.html"},
    {"systemvariables.htm", "sysvars.html"},
};

// Every page the search looks through, in the order results are listed.
constexpr std::string_view kPages[] = {"index.html",   "tutorial.html", "guide.html", "commands.html",
                                       "sysvars.html", "errors.html",   "logs.html"};

}  // namespace

std::string_view HelpPageOf(std::string_view topic) {
  for (const Topic& t : kTopics)
    if (t.topic == topic) return t.page;
  return {};
}

HelpWindow::HelpWindow(std::filesystem::path docsFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), docs_(std::move(docsFolder)) {
  setWindowTitle("Tarnwick Help");
  resize(820, 640);
  browser_ = new QTextBrowser(this);
  // Relative links and images inside the pages resolve against the docs folder.
  browser_->setSearchPaths({QString::fromStdString(docs_.string())});
  // Links to outside addresses are handed to the system's browser instead of loading in this
  // window.
  browser_->setOpenExternalLinks(true);
  search_ = new QLineEdit(this);
  search_->setPlaceholderText("Search the help");
  results_ = new QListWidget(this);
  results_->setMaximumHeight(110);
  // The result list stays hidden until ShowSearch or a search started with Enter shows it.
  results_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(search_);
  layout->addWidget(results_);
  layout->addWidget(browser_, 1);
  connect(search_, &QLineEdit::returnPressed, this, [this] { RunSearch(); });
  connect(results_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    ShowPage(item->text().toStdString());
    // Marks the searched words in the page just opened, using the browser's own find.
    browser_->find(search_->text());
  });
}

void HelpWindow::ShowPage(std::string_view page) {
  browser_->setSource(QUrl::fromLocalFile(QString::fromStdString((docs_ / std::string(page)).string())));
  show();
  raise();
  activateWindow();
}

void HelpWindow::ShowTopic(std::string_view topic) {
  const std::string_view page = HelpPageOf(topic);
  // e.g. "tutorial.htm" loads tutorial.html; an unknown topic loads index.html.
  ShowPage(page.empty() ? "index.html" : page);
}

void HelpWindow::ShowAddress(const QUrl& address) {
  // Only the file name of the address is used, so any folder part is dropped and the page always
  // comes from docs_.
  const std::string page = address.fileName().toStdString();
  ShowPage(page.empty() ? "index.html" : page);
  // The error catalogue names each entry "e" + its code.
  bool isCode = false;
  // e.g. errors.html with the query "42" scrolls to anchor "e42"; a query that is not an unsigned
  // number causes no scrolling.
  address.query().toUInt(&isCode);
  if (isCode) browser_->scrollToAnchor("e" + address.query());
}

void HelpWindow::ShowIndex() { ShowPage("index.html"); }

void HelpWindow::ShowSearch() {
  // An empty source means no page was loaded yet; the index then sits behind the search field.
  if (browser_->source().isEmpty()) ShowPage("index.html");
  show();
  results_->show();
  search_->setFocus();
  search_->selectAll();
}

std::vector<std::string> HelpWindow::Search(const QString& words) const {
  std::vector<std::string> found;
  const QString wanted = words.trimmed();
  // Blank or whitespace-only input finds nothing without reading any file.
  if (wanted.isEmpty()) return found;
  for (std::string_view page : kPages) {
    QFile file(QString::fromStdString((docs_ / std::string(page)).string()));
    // A page that cannot be opened is skipped without a message.
    if (!file.open(QIODevice::ReadOnly)) continue;
    QTextDocument document;
    // Matching runs on the rendered text, so tag names and attributes never count as hits.
    document.setHtml(QString::fromUtf8(file.readAll()));
    if (document.toPlainText().contains(wanted, Qt::CaseInsensitive)) found.emplace_back(page);
  }
  return found;
}

void HelpWindow::RunSearch() {
  results_->clear();
  for (const std::string& page : Search(search_->text())) results_->addItem(QString::fromStdString(page));
  // An empty result still shows a line, so the player sees that the search ran.
  if (results_->count() == 0) results_->addItem("(nothing found)");
  results_->show();
}

}  // namespace tw
