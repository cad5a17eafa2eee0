#pragma once
// The help cards: a small window beside the main window with a short hint
// about what the player is looking at: after start-up, when a match starts,
// when it is over, and when a window opens for the first time in a run (the
// overview, the inspector, the error window, the setup sheet, the dump
// dialog). A card shows when help cards are switched on, or when the card
// window is open anyway; otherwise the window only remembers it. "Show Help
// Cards" switches them on (showing the current card) and off (hiding it).

#include <QWidget>
#include <functional>
#include <set>
#include <string_view>

class QLabel;

namespace tw {

// The numbers are the cards' ids, which callers name the cards by.
enum class HelpCard {
  Welcome = 1,
  NewMatch = 2,
  MatchOver = 3,
  Dump = 12,
  Inspector = 13,
  SetupSheet = 14,
  ErrorWindow = 17,
  Overview = 19,
  SetupClosed = 200,
};

struct HelpCardText {
  HelpCard card;
  std::string_view title;
  std::string_view text;  // rich text
};

const HelpCardText& HelpCardTextOf(HelpCard card);

class HelpCardWindow final : public QWidget {
 public:
  // `enabled` is the HelpCards setting, read and switched here.
  explicit HelpCardWindow(int& enabled, QWidget* parent = nullptr);

  // Makes `card` the current card; shows it when cards are on or the window
  // is open.
  void Show(HelpCard card);
  // The same, only the first time this card is asked for in this run (the
  // cards of windows opened for the first time).
  void ShowOnce(HelpCard card);
  // Switches cards on or off.
  void Toggle();

  // Called after cards were switched on or off (the command or the window's
  // own button), with the new state.
  std::function<void(bool)> switched;

  bool Enabled() const { return enabled_ != 0; }
  HelpCard Current() const { return current_; }
  QString Title() const;
  QString Text() const;

 private:
  void SetCard(HelpCard card);

  int& enabled_;
  bool placed_ = false;
  HelpCard current_ = HelpCard::Welcome;
  std::set<HelpCard> shown_;
  QLabel* title_;
  QLabel* text_;
};

}  // namespace tw
