// Cinetrove: the composition root. It reads the command line, keeps the
// owner's secrets out of core dumps, finds the data directory and the
// settings, builds the real services once and then runs either a verb of
// the command line or the main procedure CINETRV on the screen.
//
// Every failure before the screen is up is one line on standard error and
// exit code 2.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/startup.h"
#include "cli/usage.h"
#include "cli/verbs.h"
#include "data/layouts.h"
#include "host/clock.h"
#include "host/data_dir.h"
#include "host/free_memory.h"
#include "host/installation.h"
#include "host/ncurses_terminal.h"
#include "host/printer.h"
#include "host/program_end.h"
#include "host/program_runner.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/secret_memory.h"
#include "host/settings.h"
#include "shell/cinetrv.h"
#include "system/runtime.h"

namespace {

using namespace cinetrove;

constexpr int kCannotStart = 2;
constexpr int kStoppedOnError = 4;

int cannot_start(const std::string& why) {
  std::fprintf(stderr, "cinetrove: %s\n", why.c_str());
  return kCannotStart;
}

// The catalogue on the screen.
int run_screen(host::RecordStore& store, const host::Settings& settings,
               const host::Installation& installation, std::vector<std::string> notes) {
  std::optional<host::NcursesTerminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::exception& e) {
    return cannot_start(e.what());
  }
  host::SystemClock clock;
  host::SystemPrinter printer(&settings);
  host::SystemProgramRunner programs(installation.helper_dirs);
  host::SystemFreeMemory free_memory;
  int exit_code = 0;
  std::string failure;
  {
    host::Screen screen(*terminal, clock);
    Runtime rt(screen, store, Services{printer, programs, free_memory, settings});
    rt.start_notes = std::move(notes);
    try {
      shell::CINETRV(rt);
    } catch (const host::ProgramEnd& end) {
      exit_code = end.exit_code;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  terminal.reset();  // the terminal is the user's again before anything is written
  if (!failure.empty()) {
    std::fprintf(stderr, "cinetrove: stopped on an error: %s\n", failure.c_str());
    return kStoppedOnError;
  }
  return exit_code;
}

// The verb, or the screen, on the catalogue of the data directory once the
// settings are read: the store, the owner identifier given with a first
// file, old files re-enciphered and the delivered files written first.
int run_on_catalogue(const cli::Verb* verb, cli::DataUse use, bool absent,
                     const std::string& data_dir, const std::string& working_dir,
                     const std::vector<std::string>& arguments, cli::Startup& startup,
                     std::string_view owner, const host::Installation& installation) {
  const bool writes = use == cli::DataUse::Write;
  try {
    host::RecordStore store(data_dir, owner);
    // A verb tells at once (its own output follows); the screen once it is up.
    std::vector<std::string>& notes = startup.notes;
    if (writes) {
      cli::give_owner_with_first_file(startup, installation, store, [&](const std::string& line) {
        if (verb) {
          std::fprintf(stderr, "cinetrove: %s\n", line.c_str());
        } else {
          notes.push_back(line);
        }
      });
    }
    // A catalogue under the delivered default is re-enciphered even for a
    // check: its films are not changed, and it would not open otherwise.
    if (!absent) cli::reencipher_old_files(startup, store, &startup.notes);
    if (writes) cli::write_missing_delivered_files(installation, store, &startup.notes);
    if (verb) {
      for (const auto& note : startup.notes) std::fprintf(stderr, "cinetrove: %s\n", note.c_str());
      cli::VerbContext context{data_dir, working_dir,      arguments,
                               store,    startup.settings, installation};
      return verb->run(context);
    }
    return run_screen(store, startup.settings, installation, std::move(startup.notes));
  } catch (const std::exception& e) {
    return cannot_start(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything reads the settings: no core file may hold the owner
  // identifier or the key.
  host::keep_secrets_out_of_dumps();
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string error;
  const auto line = cli::parse_command_line(words, &error);
  if (!line) return cannot_start(error);
  if (line->action == cli::CommandLine::Action::Help) {
    std::fputs(cli::help_text().c_str(), stdout);
    return 0;
  }
  if (line->action == cli::CommandLine::Action::Version) {
    std::fputs(cli::version_text().c_str(), stdout);
    return 0;
  }
  const cli::Verb* verb = nullptr;
  if (!line->verb.empty()) {
    verb = cli::find_verb(line->verb);
    if (!verb)
      return cannot_start("unknown verb \"" + line->verb + "\" (cinetrove --help lists the verbs)");
  }

  // The screen, or the verb's words, are checked before anything is read
  // or written.
  cli::DataUse use = cli::DataUse::Write;
  if (!verb) {
    if (auto why = host::NcursesTerminal::why_not_usable()) return cannot_start(*why);
  } else if (const int code = verb->check(line->arguments, &use); code != 0) {
    return code;
  }
  // Only a run that writes makes a data directory, settings or files.
  const bool writes = use == cli::DataUse::Write;

  const host::Installation installation = host::Installation::of_this_program();
  bool absent = false;
  const auto data_dir = host::prepare_data_dir(line->data_dir, &error, writes, &absent);
  if (!data_dir) return cannot_start(error);
  std::error_code cwd_error;
  const std::string working_dir = std::filesystem::current_path(cwd_error).string();
  // The program works on the files of its current directory.
  if (!absent && ::chdir(data_dir->c_str()) != 0)
    return cannot_start("cannot enter the data directory " + *data_dir + ": " +
                        std::strerror(errno));

  auto startup = cli::start_settings(installation, *data_dir, &error);
  if (!startup) return cannot_start(error);
  const auto owner = startup->settings.owner(&error);
  if (!owner) return cannot_start(error);
  // A verb that reads never takes a mistyped directory for an empty
  // catalogue (told after the settings, whose faults come first).
  const std::string film_file = data::films_layout().disk_name;
  if (use == cli::DataUse::Read && (absent || !host::dir_holds_file(*data_dir, film_file)))
    return cannot_start((absent ? "there is no data directory " + *data_dir
                                : "the data directory " + *data_dir + " holds no catalogue (no " +
                                      film_file + ")") +
                        ": nothing to " + std::string(verb->name));

  return run_on_catalogue(verb, use, absent, *data_dir, working_dir, line->arguments, *startup,
                          *owner, installation);
}
