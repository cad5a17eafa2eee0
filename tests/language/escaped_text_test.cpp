#include "language/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(EscapedText, ControlCharactersBecomeVisibleEscapesAndOtherTextStays) {
  struct Case {
    std::string text;
    std::string escaped;
    std::string layoutKept;  // EscapeControlsKeepingLayout
  };
  const Case cases[] = {
      {"Crusher", "Crusher", "Crusher"},
      // Backslashes and UTF-8 text (a no-break space, an accented letter) stay.
      {"C:\\bots\\voil\xC3\xA0\xC2\xA0.prg", "C:\\bots\\voil\xC3\xA0\xC2\xA0.prg",
       "C:\\bots\\voil\xC3\xA0\xC2\xA0.prg"},
      {"evil\nbot", "evil\\nbot", "evil\nbot"},
      {"a\r\n\tb", "a\\r\\n\\tb", "a\\r\n\tb"},
      {"\x1b[2J\x07", "\\x1B[2J\\x07", "\\x1B[2J\\x07"},
      {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7F", "nul\\x00del\\x7F"},
      // A C1 control character (U+009B, a terminal's CSI) in UTF-8, and a
      // lone 0xC2 at the end.
      {"x\xC2\x9B" "31m\xC2", "x\\xC2\\x9B31m\xC2", "x\\xC2\\x9B31m\xC2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(EscapeControls(c.text), c.escaped);
    EXPECT_EQ(EscapeControlsKeepingLayout(c.text), c.layoutKept);
    // Escaping is done once: escaped text has nothing left to escape.
    EXPECT_EQ(EscapeControls(c.escaped), c.escaped);
  }
}

}  // namespace
}  // namespace tw
