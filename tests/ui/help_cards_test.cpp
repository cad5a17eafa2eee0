/*
 * Checks the help card window: whether it shows a card depends on the int switch it is built with,
 * or on the window having been opened by hand. Toggle flips that switch in the caller's variable
 * and reports each change through the switched callback, and the window's own "No More Cards"
 * button does the same as switching off. ShowOnce shows a card only the first time it is asked
 * for. Each card's text is checked to be distinct from every other card's.
 */
#include "ui/help_cards.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <set>

namespace tw {
namespace {

// Returns the first child button whose text matches exactly, or nullptr.
QPushButton* Button(HelpCardWindow& window, const QString& text) {
  for (QPushButton* b : window.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(HelpCardWindow, ACardShowsWhenCardsAreOnOrTheWindowIsOpen) {
  int enabled = 0;
  // The window writes its on/off state back into enabled, which the test reads after each toggle.
  HelpCardWindow cards(enabled);
  // With cards off, Show only records the card as current and keeps the window hidden.
  cards.Show(HelpCard::NewMatch);
  EXPECT_FALSE(cards.isVisible());
  EXPECT_EQ(cards.Current(), HelpCard::NewMatch);

  // Switched on: the current card shows; later cards replace it in place.
  std::vector<bool> reported;
  cards.switched = [&](bool on) { reported.push_back(on); };
  cards.Toggle();
  EXPECT_EQ(enabled, 1);
  EXPECT_TRUE(cards.isVisible());
  EXPECT_TRUE(cards.Title().contains("started"));
  // Later cards replace the one in the already visible window.
  cards.Show(HelpCard::MatchOver);
  EXPECT_TRUE(cards.Title().contains("over"));

  // Off again: hidden; the window's own button does the same.
  cards.Toggle();
  EXPECT_EQ(enabled, 0);
  EXPECT_FALSE(cards.isVisible());
  cards.Toggle();
  ASSERT_NE(Button(cards, "No More Cards"), nullptr);
  // The button switches cards off just as Toggle does, and sends the same report.
  Button(cards, "No More Cards")->click();
  EXPECT_EQ(enabled, 0);
  EXPECT_FALSE(cards.isVisible());
  // Two toggles, a third toggle on, then the button off: on, off, on, off.
  EXPECT_EQ(reported, (std::vector<bool>{true, false, true, false}));

  // Cards off but the window opened by hand: a new card still shows in it.
  cards.show();
  cards.Show(HelpCard::Inspector);
  EXPECT_TRUE(cards.isVisible());
  EXPECT_TRUE(cards.Title().contains("inspector"));
  EXPECT_EQ(enabled, 0);
}

TEST(HelpCardWindow, AWindowsFirstOpeningShowsItsCardOnlyOnce) {
  int enabled = 1;
  HelpCardWindow cards(enabled);
  cards.ShowOnce(HelpCard::Overview);
  EXPECT_EQ(cards.Current(), HelpCard::Overview);
  cards.Show(HelpCard::NewMatch);
  // A second ShowOnce for the same card is ignored, even after another card was shown in between.
  cards.ShowOnce(HelpCard::Overview);
  EXPECT_EQ(cards.Current(), HelpCard::NewMatch);
}

TEST(HelpCardWindow, EveryCardHasItsOwnText) {
  const HelpCard all[] = {HelpCard::Welcome,    HelpCard::NewMatch,    HelpCard::MatchOver,
                          HelpCard::Dump,       HelpCard::Inspector,   HelpCard::SetupSheet,
                          HelpCard::ErrorWindow, HelpCard::Overview,   HelpCard::SetupClosed};
  std::set<std::string_view> texts;
  for (HelpCard card : all) {
    // Each entry must name its own card, and the set sized to the card count shows that no two
    // cards share text.
    EXPECT_EQ(HelpCardTextOf(card).card, card);
    texts.insert(HelpCardTextOf(card).text);
  }
  EXPECT_EQ(texts.size(), std::size(all));
}

}  // namespace
}  // namespace tw
