/*
 * Builds the HTML of the three status pages and shows it in an HTML view whose link clicks become
 * command ids. StatusPageHtml picks a background, a heading and a list of links for each kind,
 * renders each link through LinkHtml as a bold white anchor with the href "command:<id>", and ends
 * with a version line. StatusPage shows the no-match page as soon as it is built. Its linkClicked
 * handler turns a command URL's path into an integer and emits commandClicked; links of any other
 * scheme do nothing.
 */
#include "ui/status_page.h"

#include "ui/command_table.h"

namespace tw {
namespace {

struct Link {
  int id;
  std::string_view text;
};

// The "command" scheme is what the view's click handler matches, and the id after the colon comes
// back as the URL path, so command 5 gives "command:5".
std::string LinkHtml(const Link& link) {
  return "<p><a name=\"EventLink\" href=\"command:" + std::to_string(link.id) +
         "\" style=\"color:#ffffff\"><b>" + std::string(link.text) + "</b></a></p>";
}

}  // namespace

std::string StatusPageHtml(StatusPageKind kind, std::string_view version) {
  std::string background = "#104D69";
  std::string heading;
  std::vector<Link> links;
  switch (kind) {
    case StatusPageKind::NoMatch:
      heading = "Welcome to Tarnwick";
      links = {{cmd::NewMatch, "New Match"}, {cmd::OpenMatch, "Open Match"}, {cmd::GameTutorial, "Game Tutorial"}};
      break;
    case StatusPageKind::MatchFinished:
      heading = "Match Finished";
      links = {{cmd::DisplayPlaces, "Display Places"}, {cmd::RestartMatch, "Restart Match"},
               {cmd::NewMatch, "New Match"},           {cmd::OpenMatch, "Open Match"},
               {cmd::GameTutorial, "Game Tutorial"}};
      break;
    case StatusPageKind::AnimationOff:
      background = "#2F695D";
      heading = "Status: Animation Off";
      links = {{cmd::AnimationFull, "Enable Animation"}};
      break;
  }
  std::string html = "<html><body style=\"background-color:" + background +
                     "; color:#e8f0f0; font-family:sans-serif\"><div align=\"center\"><h2>" + heading + "</h2>";
  for (const Link& link : links) html += LinkHtml(link);
  html += "<p style=\"color:#a8c8c8\">Version " + std::string(version) + "</p></div></body></html>";
  return html;
}

StatusPage::StatusPage(std::string version, QWidget* parent) : HtmlView(parent), version_(std::move(version)) {
  setFrameShape(QFrame::NoFrame);
  connect(this, &HtmlView::linkClicked, this, [this](const QUrl& url) {
    // QString::toInt gives 0 when the path is not a number, so such a link emits command 0.
    if (url.scheme() == "command") emit commandClicked(url.path().toInt());
  });
  ShowPage(StatusPageKind::NoMatch);
}

void StatusPage::ShowPage(StatusPageKind kind) {
  kind_ = kind;
  setHtml(QString::fromStdString(StatusPageHtml(kind, version_)));
  // The page's own background fills the whole view.
  setStyleSheet(kind == StatusPageKind::AnimationOff ? "background-color:#2F695D" : "background-color:#104D69");
}

}  // namespace tw
