/*
 * Builds the texts of --version and --help as plain strings and leaves the printing to the caller.
 * The verb list comes from the table behind verbs(), so a new row there shows up in the help
 * without a change here, while the options, settings and exit codes are fixed text that has to be
 * kept in step by hand.
 */
#include "cli/usage.h"

#include "cli/verbs.h"

#ifndef CINETROVE_VERSION
// Used only when the build does not define the version itself.
#define CINETROVE_VERSION "0"
#endif

namespace cinetrove::cli {

const char* version() { return CINETROVE_VERSION; }

std::string version_text() { return std::string("cinetrove ") + version() + "\n"; }

std::string help_text() {
  std::string t =
      "Usage: cinetrove [--data DIR]            the catalogue on the screen\n"
      "       cinetrove [--data DIR] VERB [ARGUMENT...]\n"
      "       cinetrove --help | --version\n"
      "\n"
      "A keyboard-driven catalogue of films on home video tapes, in an 80x25\n"
      "terminal.\n";
  // With an empty table the heading is left out too.
  if (!verbs().empty()) {
    t += "\nVerbs:\n";
    for (const Verb& v : verbs()) {
      // The summaries in one column; a usage too long for its place has
      // its summary on the next line, so that every line fits 80 columns.
      std::string left = "  " + std::string(v.usage);
      // "  export FILE" has 13 characters and is padded to 26; "  import [--dry-run] FILE..." has
      // 28, so its summary moves to the next line, indented by 26. Stopping at 25 keeps at least
      // one blank between the two. A summary has 54 columns left before it passes 80.
      if (left.size() < 26)
        left.resize(26, ' ');
      else
        left += "\n" + std::string(26, ' ');
      t += left + std::string(v.summary) + "\n";
    }
  }
  // The descriptions start at column 26 as well, in line with the verb summaries.
  t += "\n"
       "Options:\n"
       "  --data DIR              the data directory of the catalogue (created when\n"
       "                          absent, but not by export or a dry run); default\n"
       "                          $XDG_DATA_HOME/cinetrove (~/.local/share/cinetrove)\n"
       "  --help                  this text\n"
       "  --version               the version\n"
       "\n"
       "Settings: $XDG_CONFIG_HOME/cinetrove/settings (~/.config/cinetrove/settings),\n"
       "mode 600. It holds the owner identifier every data file is enciphered under:\n"
       "back it up with the catalogue, a catalogue cannot be read without it.\n"
       "\n"
       "Exit codes: 0 left with Esc on the main menu, 1 left with Quit, or a verb\n"
       "failed; 2 the program could not start (the command line, the terminal, the\n"
       "settings or the data directory: one line on standard error says why);\n"
       "3 ended from a stop box; 4 stopped on an error it could not handle.\n"
       "\n"
       "See cinetrove(1) for the keys, the files and the settings.\n";
  return t;
}

}  // namespace cinetrove::cli
