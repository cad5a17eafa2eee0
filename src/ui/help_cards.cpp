/*
 * Holds the text of every help card and the small tool window that shows one card at a time.
 * HelpCardTextOf looks a card up in the table, and SetCard puts its title and rich text into the
 * two labels. Show and ShowOnce make a card current but display it only when cards are on or the
 * window is already open. Toggle flips the shared setting and reports the change through
 * `switched`. The set of cards asked for and the placed flag last as long as the window, so each
 * card fires ShowOnce once and the first-show position is applied once.
 */
#include "ui/help_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {
namespace {

// Searched linearly by `card`, so the order matters only for the fallback: the first entry is what
// an unlisted card gets.
constexpr HelpCardText kCards[] = {
    {HelpCard::Welcome, "Welcome",
     "Open a load list (<b>Match, Open</b>) to start a match: <i>examples/tournament.ll</i> sets the sample robots "
     "against each other. New to robot programs? <b>Help, Game Tutorial</b> takes you from an empty file to a "
     "robot that scans, turns and fires."},
    {HelpCard::NewMatch, "A match has started",
     "The match waits paused when <i>pause before matches</i> is on: press <b>Pause</b> (Ctrl+P) to let it run. "
     "The speed slider sets how fast the turns go; click a robot, or pick it in the select bar, to follow it."},
    {HelpCard::MatchOver, "The match is over",
     "The places window lists how each robot did. <b>Match, Restart</b> plays the same match again; <b>Match, Save</b> keeps it "
     "to look at later. The score log holds the results when logging is on."},
    {HelpCard::Dump, "Dumping a robot",
     "The dump writes a robot's variables and state to a text file, once or every turn, so you can follow what "
     "its program does."},
    {HelpCard::Inspector, "The inspector",
     "The inspector shows one robot's variables, system variables, statistics, printed output and errors. The "
     "match stands still while it is open; the drop-down list picks another robot."},
    {HelpCard::SetupSheet, "Setting up a match",
     "Add robot programs, put them in teams, choose the arena's size and rules, then start. A setup can be saved "
     "as a load list and opened again."},
    {HelpCard::ErrorWindow, "Robot errors",
     "A robot that makes a run-time error is listed here with the line and the error's text."},
    {HelpCard::Overview, "The overview",
     "The overview shows the whole arena small, each robot as a marker. The rectangle is the part the arena window "
     "shows: click or drag in the overview to move it."},
    {HelpCard::SetupClosed, "Ready to play",
     "The match starts with the robots you chose. <b>Match, Save</b> keeps the match; the setup itself is kept as a "
     "load list when you save it from the setup sheet."},
};

// Room for the longest card without scrolling.
constexpr int kCardWidth = 320;
// Where the card first shows, in from the main window's top right corner.
constexpr int kCardMargin = 24, kCardTop = 90;

}  // namespace

// A card missing from the table yields the Welcome entry rather than failing.
const HelpCardText& HelpCardTextOf(HelpCard card) {
  for (const HelpCardText& c : kCards)
    if (c.card == card) return c;
  return kCards[0];
}

HelpCardWindow::HelpCardWindow(int& enabled, QWidget* parent)
    : QWidget(parent, Qt::Tool), enabled_(enabled) {
  setWindowTitle("Tarnwick Help Card");
  // A card never takes the keyboard from the game.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The fixed width is what Show subtracts from the parent's right edge when it places the card.
  setFixedWidth(kCardWidth);
  title_ = new QLabel(this);
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::RichText);
  auto* close = new QPushButton("Close", this);
  auto* off = new QPushButton("No More Cards", this);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  // Toggle only runs when cards are on, since on an off setting it would switch them on; the
  // window hides either way.
  connect(off, &QPushButton::clicked, this, [this] {
    if (Enabled()) Toggle();
    hide();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(off);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  // Nothing is shown here: the Welcome card is only loaded so Title, Text and current_ agree from
  // the start.
  SetCard(HelpCard::Welcome);
}

QString HelpCardWindow::Title() const { return title_->text(); }
QString HelpCardWindow::Text() const { return text_->text(); }

void HelpCardWindow::SetCard(HelpCard card) {
  current_ = card;
  const HelpCardText& c = HelpCardTextOf(card);
  // The string_view fields need not end in a null, so each is converted with its explicit length.
  title_->setText("<b>" + QString::fromUtf8(c.title.data(), static_cast<int>(c.title.size())) + "</b>");
  text_->setText(QString::fromUtf8(c.text.data(), static_cast<int>(c.text.size())));
}

void HelpCardWindow::Show(HelpCard card) {
  SetCard(card);
  // The card counts as asked for, for ShowOnce, even when it is only remembered and not displayed.
  shown_.insert(card);
  // Cards off and window closed: the card becomes current but stays hidden; an open window is
  // always updated.
  if (!Enabled() && !isVisible()) return;
  // Placed once per window; e.g. a frame whose right edge is at 1200 puts the card at x = 1200 -
  // 320 - 24 = 856 and 90 below the frame's top. Later shows keep wherever the card is.
  if (!isVisible() && !placed_ && parentWidget()) {
    // First shown at the top right corner of the main window, clear of the menus.
    const QRect frame = parentWidget()->frameGeometry();
    move(frame.right() - kCardWidth - kCardMargin, frame.top() + kCardTop);
    placed_ = true;
  }
  show();
}

void HelpCardWindow::ShowOnce(HelpCard card) {
  if (!shown_.count(card)) Show(card);
}

void HelpCardWindow::Toggle() {
  // The setting is written through the reference as 0 or 1, so whoever owns it sees the change.
  enabled_ = Enabled() ? 0 : 1;
  // Switching on shows the current card, which may be one remembered while cards were off.
  if (Enabled())
    Show(current_);
  else
    hide();
  // Listeners are told after the window already matches the new setting; an empty function means
  // nobody listens.
  if (switched) switched(Enabled());
}

}  // namespace tw
