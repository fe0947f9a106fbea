// Word wrapping for imported text: breaks at the last blank that fits,
// kept line breaks, and a memo that wraps back into the same memo.
#include "exchange/wrap.h"

#include <gtest/gtest.h>

namespace cinetrove::exchange {
namespace {

using Lines = std::vector<std::string>;

TEST(WordWrap, BreaksAtTheLastBlankThatFitsAndKeepsLineBreaks) {
  struct Case {
    const char* text;
    std::size_t lines, width;
    Lines want;
    bool cut;
  };
  const Case cases[] = {
      {"", 7, 10, {""}, false},
      {"one two three four", 7, 10, {"one two", "three four"}, false},
      {"exactly ten", 7, 11, {"exactly ten"}, false},
      {"a  b   kept", 7, 20, {"a  b   kept"}, false},              // blanks inside a line stay
      {"first\n\nthird", 7, 10, {"first", "", "third"}, false},    // blank lines stay
      {"abcdefghijklmno", 7, 10, {"abcdefghij", "klmno"}, false},  // a word longer than a line
      {"one two three", 2, 5, {"one", "two"}, true},               // more than fits is cut
      {"line\r\nend  \n\n", 7, 10, {"line", "end"}, false},        // CRLF, trailing blank lines
  };
  for (const Case& c : cases) {
    const Wrapped w = word_wrap(c.text, c.lines, c.width);
    EXPECT_EQ(w.lines, c.want) << c.text;
    EXPECT_EQ(w.cut, c.cut) << c.text;
  }
}

TEST(WordWrap, MemoTextWrapsBackIntoTheSameMemo) {
  Wrapped w;
  w.lines = {"A quiet film about tapes,", "", "   indented line", "last"};
  const std::string memo = memo_bytes(w);
  ASSERT_EQ(memo.size(), 7u * 65u);
  const std::string text = memo_text(memo);
  EXPECT_EQ(text, "A quiet film about tapes,\n\n   indented line\nlast");
  EXPECT_EQ(memo_bytes(word_wrap(text)), memo);
  EXPECT_EQ(memo_text(std::string(455, ' ')), "");
}

}  // namespace
}  // namespace cinetrove::exchange
