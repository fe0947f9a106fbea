/*
 * Checks the command-line parser and its help text through tables of word lists. Accepted lists
 * are compared field by field with the expected result, refused ones by their exact message. The
 * last test ties the help text to the verb table, so a verb added without its usage in the help
 * fails here.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "cli/usage.h"
#include "cli/verbs.h"

namespace cinetrove::cli {
namespace {

using Action = CommandLine::Action;

// One row: the words given, then what parsing must yield. An unset data_dir means that no --data
// was given; an empty verb means that none was named.
struct Accepted {
  std::vector<std::string> words;
  Action action;
  std::optional<std::string> data_dir;
  std::string verb;
  std::vector<std::string> arguments;
};

TEST(CommandLine, ReadsOptionsVerbAndArguments) {
  const Accepted cases[] = {
      {{}, Action::Run, std::nullopt, "", {}},
      {{"--help"}, Action::Help, std::nullopt, "", {}},
      {{"-h"}, Action::Help, std::nullopt, "", {}},
      {{"--version"}, Action::Version, std::nullopt, "", {}},
      {{"--version", "--help"}, Action::Help, std::nullopt, "", {}},
      {{"--data", "cat"}, Action::Run, "cat", "", {}},
      {{"--data=/tmp/x y"}, Action::Run, "/tmp/x y", "", {}},
      {{"--data", "a", "--data", "b"}, Action::Run, "b", "", {}},
      {{"export", "films.csv"}, Action::Run, std::nullopt, "export", {"films.csv"}},
      // --data after the verb is still the program's; other options are the verb's.
      {{"export", "--data", "d", "-o", "--help", "f"},
       Action::Run,
       "d",
       "export",
       {"-o", "--help", "f"}},
      {{"--data", "d", "import", "x"}, Action::Run, "d", "import", {"x"}},
      // "--" ends the options: a verb or an argument may then start with '-'.
      {{"--", "--odd"}, Action::Run, std::nullopt, "--odd", {}},
      {{"import", "--", "--data", "-"}, Action::Run, std::nullopt, "import", {"--data", "-"}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto line = parse_command_line(c.words, &error);
    // An assertion rather than an expectation, because the lines below dereference the result. A
    // failed row ends the test and prints its words with the parser's message.
    ASSERT_TRUE(line) << ::testing::PrintToString(c.words) << ": " << error;
    EXPECT_EQ(line->action, c.action) << ::testing::PrintToString(c.words);
    EXPECT_EQ(line->data_dir, c.data_dir) << ::testing::PrintToString(c.words);
    EXPECT_EQ(line->verb, c.verb) << ::testing::PrintToString(c.words);
    EXPECT_EQ(line->arguments, c.arguments) << ::testing::PrintToString(c.words);
  }
}

// A missing directory and an empty one get the same message, before or after the verb.
TEST(CommandLine, RefusesWhatItCannotReadInOneLine) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frobnicate"}, "unknown option \"--frobnicate\" (cinetrove --help lists the options)"},
      {{"-x", "export"}, "unknown option \"-x\" (cinetrove --help lists the options)"},
      {{"--data"}, "--data needs a directory: --data DIR"},
      {{"--data="}, "--data needs a directory: --data DIR"},
      {{"--data", ""}, "--data needs a directory: --data DIR"},
      {{"export", "--data"}, "--data needs a directory: --data DIR"},
      {{""}, "an empty word where a verb was expected (cinetrove --help lists the verbs)"},
  };
  for (const auto& [words, message] : cases) {
    std::string error;
    EXPECT_FALSE(parse_command_line(words, &error)) << ::testing::PrintToString(words);
    EXPECT_EQ(error, message);
    // Guards the one-line rule separately, should a message in the table ever be changed to hold a
    // line break.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, HelpNamesEveryVerbAndWhereThingsLive) {
  const std::string help = help_text();
  for (const Verb& v : verbs()) {
    EXPECT_NE(help.find(std::string(v.usage)), std::string::npos) << v.name;
    // Compares addresses, not contents: find_verb must return the very entry that verbs() lists.
    // Two verbs of the same name would fail for at least one of them.
    EXPECT_EQ(find_verb(v.name), &v);
  }
  EXPECT_EQ(find_verb("no-such-verb"), nullptr);
  for (const char* part : {"--data DIR", "--version", "XDG_CONFIG_HOME/cinetrove/settings",
                           "XDG_DATA_HOME/cinetrove", "Exit codes"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(version_text(), std::string("cinetrove ") + version() + "\n");
  // It is read in a terminal of 80 columns.
  std::size_t start = 0;
  // Measures each line without its newline, then starts again one past it. Text after the last
  // newline is not measured.
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
}

}  // namespace
}  // namespace cinetrove::cli
