#include "system/sarnohelp.h"

#include <string>

#include "data/layouts.h"
#include "host/screen.h"
#include "host/text.h"
#include "system/dialogs.h"
#include "system/runtime.h"

namespace cinetrove::system {
namespace {

std::string padded(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

using host::text::upper;

// Windows without a fixed position open at the cursor, so the help area is
// drawn (and its bar shown) without moving it.
class KeepCursor {
 public:
  explicit KeepCursor(host::Screen& s) : s_(s), saved_(s.cursor()) {}
  ~KeepCursor() {
    s_.set_cursor(saved_.row, saved_.col);
    if (!saved_.visible) s_.hide_cursor();
  }
  KeepCursor(const KeepCursor&) = delete;
  KeepCursor& operator=(const KeepCursor&) = delete;

 private:
  host::Screen& s_;
  host::Cursor saved_;
};

std::string_view clipped(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Help area drawing: the page's colours, rows 23 to 25 cleared, the three
// lines each followed by a blank, the select mark at row 25, column 79.
void draw_page(Runtime& rt) {
  auto& s = rt.screen;
  auto& SRH = rt.files.SRH;
  const std::uint8_t saved = s.colour();
  s.set_colour(SRH.COLORFG.get() & 15, SRH.COLORBG.get() & 7);
  s.blank(23, 1, 3, 80);
  s.put(23, 1, std::string(SRH.LINE1.view()) + " ");
  s.put(24, 1, std::string(SRH.LINE2.view()) + " ");
  s.put(25, 1, std::string(SRH.LINE3.view()) + " ");
  s.put(25, 79, SRH.SELECT.view());
  s.set_attr(saved);
}

// The framed "page not found" notice, built in the record buffer.
void build_notice(Runtime& rt, std::string_view proc, std::string_view label) {
  auto& SRH = rt.files.SRH;
  SRH.LINE1 = "\xDA" + std::string(75, '\xC4') + "\xBF";
  std::string name = std::string(clipped(proc)) + "/" + std::string(clipped(label)) + ")";
  SRH.LINE2 =
      "\xB3   SarnoHelp page not found: (" + padded(name, 32) + std::string(13, ' ') + "\xB3";
  SRH.LINE3 = "\xC0" + std::string(75, '\xC4') + "\xD9";
  SRH.COLORFG = 14;
  SRH.COLORBG = 0;
}

}  // namespace

void SARNOHELP(Runtime& rt, std::string_view label) {
  auto& s = rt.screen;
  auto& SRH = rt.files.SRH;
  const KeepCursor keep_cursor(s);
  const bool idle_was_on = s.idle_installed();
  s.clear_idle();
  auto restart_idle = [&] {
    if (idle_was_on) system::DISPLAY_ON(rt);
  };

  const bool global = label.find('%') != std::string_view::npos;
  const std::string proc = global ? std::string("%GLOBAL") : std::string(rt.MEM.PROCNAME.view());
  const std::string page = padded(proc, 12) + padded(label, 18);
  // Names are compared upper-cased: a page stored as "MAINMENU" is the
  // page "MainMenu" asks for, and is not drawn again while it is shown.
  if (upper(SRH.HELPNAME.view()) == upper(page)) {
    restart_idle();
    return;
  }

  SRH.clear();
  SRH.HELPNAME = page;
  if (!rt.files.help().get(data::SRH_K_HELP).good()) {
    SRH.clear();
    SRH.HELPNAME = page;
    build_notice(rt, proc, padded(label, 18));
    draw_page(rt);
    restart_idle();
    return;
  }
  draw_page(rt);
  if (label.find('|') != std::string_view::npos) {
    s.open({.row = 22, .col = 1, .rows = 1, .cols = 80, .fill = host::attr(14, 2)});
    s.put(22, 17, "Press any key after reading the following message", host::attr(14, 2));
    s.put(22, 66, ":", host::attr(14, 2) | host::kBlink);
    s.read_key();
    s.close();
  }
  restart_idle();
}

}  // namespace cinetrove::system
