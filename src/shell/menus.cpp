/*
 * Describes the main menu and its pull-downs as data for ui::run_menu(), which is handed the
 * procedure behind each item. The main bar's items name the pull-down procedures, and these call
 * run_menu() again, so menus nest as calls. The main menu also passes the banner as its backdrop
 * and the opening of the settings file as its on_open step.
 */
#include "shell/menus.h"

#include <string>

#include "data/config_record.h"
#include "films/film_table.h"
#include "films/tape_table.h"
#include "host/program_end.h"
#include "maintenance/sorter.h"
#include "reference/code_table.h"
#include "reference/people_table.h"
#include "reference/prefer.h"
#include "reports/report_menu.h"
#include "shell/banner.h"
#include "system/file_set.h"
#include "system/runtime.h"
#include "ui/menu.h"

namespace cinetrove::shell {
namespace {

using ui::MenuKind;

// The settings record, created with its defaults on the first run.
void open_settings(Runtime& rt, const std::string& id) {
  auto& config = rt.files.config();
  system::CFM_CHECK(rt, config, "Config", id, rt.MEM.PROCNAME.view());
  // Defaults are written only to an empty file, so settings already stored are kept. The record is
  // cleared first so that fields not set here hold no leftovers.
  if (config.records() == 0) {
    auto& CFG = rt.files.CFG;
    CFG.clear();
    CFG.SESTFILEPATH = data::cfg::kDefaultPageProgram;
    CFG.SDEFHEADER = data::cfg::kDefaultHeading;
    config.add();
  }
  // Done on both paths, so the first run and later ones go on with the same record.
  config.get_no(1);
}

// The exception leaves all the nested menu calls at once, where a plain return would only go back
// to the menu that called.
void quit_program(Runtime&) { throw host::ProgramEnd{1}; }

}  // namespace

void MainMenu(Runtime& rt) {
  ui::run_menu(rt, {.name = "MainMenu",
                    .kind = MenuKind::Bar,
                    .items = {{"Films", films::FilmTbl, 3},
                              {"Tapes", films::TapeTbl, 12},
                              {"Reports", PrntMenu, 32},
                              {"Utilities", UtilMenu, 54},
                              {"Quit", OutMenu, 75}},
                    .bar_col = 30,
                    .bar_text = "Cinetrove   version 2.5",
                    .backdrop = draw_banner,
                    .on_open = open_settings});
}

void PrntMenu(Runtime& rt) {
  ui::run_menu(rt, {.name = "PrntMenu",
                    .kind = MenuKind::PullDown,
                    .items = reports::report_items(),
                    .box_row = 3,
                    .box_col = 31,
                    .box_rows = 6,
                    .box_cols = 18,
                    .bar_col = 32,
                    .bar_text = "Reports"});
}

void UtilMenu(Runtime& rt) {
  ui::run_menu(rt, {.name = "UtilMenu",
                    .kind = MenuKind::PullDown,
                    .items = {{"Film Categories", [](Runtime& r) { reference::CodeLU(r, 1); }},
                              {"Recording Sources", [](Runtime& r) { reference::CodeLU(r, 2); }},
                              {"Performers", reference::PeoLU},
                              {"Default Values", reference::PREFER},
                              {"Sort Film Titles", [](Runtime& r) { maintenance::Sorter(r, 5); }},
                              {"Sort Performers", [](Runtime& r) { maintenance::Sorter(r, 6); }},
                              {"Sort Codes File", [](Runtime& r) { maintenance::Sorter(r, 7); }}},
                    .box_row = 3,
                    .box_col = 53,
                    .box_rows = 9,
                    .box_cols = 19,
                    .bar_col = 54,
                    .bar_text = "Utilities",
                    .cursor_row = 3,
                    .cursor_col = 29});
}

void OutMenu(Runtime& rt) {
  ui::run_menu(rt, {.name = "OutMenu",
                    .kind = MenuKind::PullDown,
                    .items = {{"Quit", quit_program}},
                    .box_row = 3,
                    .box_col = 74,
                    .box_rows = 3,
                    .box_cols = 6,
                    .bar_col = 75,
                    .bar_text = "Quit"});
}

}  // namespace cinetrove::shell
