#include "reports/output_device.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/keys.h"
#include "host/screen.h"
#include "host/text.h"
#include "reports/report_name.h"
#include "system/runtime.h"
#include "system/sarnohelp.h"

namespace cinetrove::reports {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = 0x17;   // light grey on blue
constexpr std::uint8_t kTitle = 0x30;    // black on cyan
constexpr std::uint8_t kChoices = 0x1E;  // yellow on blue
constexpr std::uint8_t kLabel = 0x1B;    // light cyan on blue
constexpr std::uint8_t kField = 0x1F;    // white on blue
constexpr std::uint8_t kMark = 0x3F;     // the highlighted choice: bright white on cyan
constexpr std::uint8_t kShadow = 0x08;

constexpr int kRow = 9, kCol = 17, kRows = 7, kCols = 49;

// Fields in screen order.
constexpr int kOpening = 1, kDevice = 2, kPort = 3, kFileName = 4, kStart = 5;
constexpr std::array<std::string_view, 6> kHelpLabel = {"",        "Blank%",   "Device",
                                                        "LineTwo", "FileName", "PressKey"};

constexpr std::string_view kStartText = "Press <Enter> to begin";
constexpr std::array<std::string_view, 4> kPorts = {"LPT1", "LPT2", "LPT3", "LPT4"};
constexpr std::array<int, 4> kPortCols = {26, 31, 36, 41};

std::string_view trimmed(std::span<const char> s) {
  return host::text::trim_right({s.data(), s.size()});
}

void store(std::span<char> var, std::string_view text) {
  for (std::size_t i = 0; i < var.size(); ++i) var[i] = i < text.size() ? text[i] : ' ';
}

std::string centred(std::string_view text, std::size_t width) {
  text = text.substr(0, std::min(text.size(), width));
  std::string out(width, ' ');
  out.replace((width - text.size()) / 2, text.size(), text);
  return out;
}

// The destination the last report went to, as the device choice it came
// from: the dialog starts on it.
std::string_view last_choice(std::string_view device) {
  if (device.empty()) return {};
  if (device == "CON" || device == "#CON#.$$$") return "Screen";
  if (device.size() == 4 && device.starts_with("LPT") && device[3] >= '1' && device[3] <= '4') {
    return "Printer";
  }
  return "Disk";
}

class DeviceDialog {
 public:
  DeviceDialog(Runtime& rt, int mode) : rt_(rt), s_(rt.screen), redirect_(mode != 0) {
    device_.fill(' ');
    port_.fill(' ');
    file_.fill(' ');
    store(start_, kStartText);
    // In redirect mode the dialog follows a report shown on the screen.
    store(device_, redirect_ ? "Screen" : last_choice(rt.MEM.DEVICE.trimmed()));
  }

  // Runs the dialog; true when the user started the report.
  bool run();

 private:
  void open_window();
  std::string_view heading() const {
    return redirect_ ? "Redirect Report to Printer or File?" : "Select Output Device with Arrows";
  }
  // The window's second line: its heading, or why a name was refused.
  void say(std::string_view text) { s_.put(kRow + 1, kCol + 2, centred(text, 44), kWindow); }
  void show_ports(bool shown);
  void take_screen_text(int from);
  int process(int from, int last, int key, bool& finished, bool& started);

  Runtime& rt_;
  host::Screen& s_;
  bool redirect_;
  std::array<char, 7> device_{};
  std::array<char, 4> port_{};
  std::array<char, 80> file_{};  // entered through 28 columns
  std::array<char, kStartText.size()> start_{};
  bool ports_shown_ = false;
};

void DeviceDialog::open_window() {
  auto& s = s_;
  s.open({.row = kRow, .col = kCol, .rows = kRows, .cols = kCols});
  auto at = [&](int row, int col, std::string_view text, std::uint8_t a) {
    s.put(kRow + row - 1, kCol + col - 1, text, a);
  };
  s.fill(kRow, kCol, 6, 48, ' ', kWindow);
  s.box(kRow, kCol, 6, 48, kWindow, true);
  at(1, 3, " Please choose a destination for the report ", kTitle);
  at(2, 3, centred(heading(), 44), kWindow);
  s.fill(kRow + 2, kCol + 24, 2, 23, ' ', kChoices);
  at(3, 5, "Destination:", kLabel);
  at(4, 7, "Name", kLabel);
  at(4, 16, ":", kLabel);
  at(5, 14, kStartText, kWindow);
  // Shadow: the characters beneath stay, darkened; row 1 column 49 and
  // row 7 column 1 are left as they were.
  s.paint(kRow + 1, kCol + 48, 6, 1, kShadow);
  s.paint(kRow + 6, kCol + 1, 1, 47, kShadow);

  s.add_field({.kind = host::FieldKind::Null, .row = 2, .col = 2});
  s.add_field(
      {.kind = host::FieldKind::Choice,
       .row = 3,
       .col = 17,
       .width = 7,
       .var = device_,
       .attr = kField,
       .select_attr = kMark,
       .items = {{"Printer", 3, 26}, {redirect_ ? "      " : "Screen", 3, 34}, {"Disk", 3, 41}},
       .item_attr = kChoices});
  std::vector<host::ItemDef> ports;
  for (int i = 0; i < 4; ++i) ports.push_back({"    ", 4, kPortCols[i]});
  s.add_field({.kind = host::FieldKind::Choice,
               .row = 4,
               .col = 17,
               .width = 4,
               .var = port_,
               .attr = kField,
               .select_attr = kChoices,
               .items = std::move(ports),
               .item_attr = kChoices});
  s.add_field({.kind = host::FieldKind::Entry,
               .row = 4,
               .col = 17,
               .width = 28,
               .var = std::span<char>(file_.data(), 28),
               .attr = kField,
               .select_attr = kField});
  s.add_field({.kind = host::FieldKind::Pause,
               .row = 5,
               .col = 14,
               .var = start_,
               .attr = kWindow,
               .select_attr = kWindow});
  s.display();
  show_ports(false);
}

// The four port items read LPT1 to LPT4 once "Printer" is chosen, and are
// blank otherwise (a blank item is never marked).
void DeviceDialog::show_ports(bool shown) {
  host::FieldDef& f = s_.field_spec(kPort);
  for (int i = 0; i < 4; ++i) f.items[i].text = shown ? std::string(kPorts[i]) : "    ";
  f.select_attr = shown ? kMark : kChoices;
  ports_shown_ = shown;
  s_.display(kPort);
}

// Tab and Ctrl-Enter take the text on the screen into the fields from the
// one just left on. The file name is taken only when it was the field being
// edited: at other times its columns show the port choice and items.
void DeviceDialog::take_screen_text(int from) {
  for (int n = from; n <= kStart; ++n) {
    if (n == kFileName && from != kFileName) continue;
    s_.update(n);
  }
}

// Processes the fields from `from` to `last` as completed with `key`.
// Returns the field to edit next.
int DeviceDialog::process(int from, int last, int key, bool& finished, bool& started) {
  auto& MEM = rt_.MEM;
  int next = from;
  for (int f = from; f <= last;) {
    switch (f) {
      case kOpening:
        f = next = kDevice;
        break;
      case kDevice: {
        const std::string_view choice = trimmed(device_);
        if (choice == "Printer") {
          port_.fill(' ');
          file_.fill(' ');
          s_.display(kFileName);
          show_ports(true);
          f = next = kPort;
        } else if (choice == "Screen") {
          file_.fill(' ');
          s_.display(kFileName);
          store(port_, "CON");
          show_ports(false);
          MEM.DEVICE = "CON";
          f = next = kStart;
        } else if (choice == "Disk") {
          port_.fill(' ');
          show_ports(false);
          s_.display(kFileName);
          f = next = kFileName;
        } else {
          f = next = kPort;  // the blank middle item of redirect mode
        }
        break;
      }
      case kPort:
        if (trimmed(port_).empty()) {
          store(port_, "LPT1");
          s_.display(kPort);
        }
        MEM.DEVICE = trimmed(port_);
        f = next = kStart;
        break;
      case kFileName: {
        // Blanks around the name are dropped here, once, so that every
        // use of it (the title report, the body, a redirection) names the
        // same file.
        const std::string name(host::text::trim(trimmed(file_)));
        store(file_, name);
        s_.display(kFileName);
        if (const auto why =
                report_name_refusal(rt_.store.directory(), name, rt_.help_file, rt_.store.disk())) {
          s_.beep();
          say("Not allowed: " + *why);
          return kFileName;
        }
        say(heading());
        MEM.DEVICE = name;
        f = next = kStart;
        break;
      }
      case kStart:
        if (key == key::Enter || key == key::CtrlEnter) {
          MEM.REQUEST = 0;
          finished = started = true;
          return kStart;
        }
        s_.beep();
        return kStart;
      default:
        return next;
    }
  }
  return next;
}

bool DeviceDialog::run() {
  auto& MEM = rt_.MEM;
  MEM.PROCNAME = "GetDevc";
  MEM.PROCKIND = "SarnoForm";
  const int depth = s_.depth();
  open_window();
  bool finished = false, started = false;
  int field = kOpening;
  while (!finished) {
    system::SARNOHELP(rt_, kHelpLabel[field]);
    s_.clear_alerts();
    s_.alert(key::CtrlEnter);
    s_.alert(key::Cancel);
    s_.alert(key::Tab);
    int done = kOpening, k = key::Enter;
    if (field != kOpening) {  // the opening field shows nothing and passes at once
      s_.select(field);
      k = s_.accept();
      done = s_.field();
    }
    if (k == key::Cancel) break;
    // Esc steps back one field; back on the opening field it cancels.
    // Up leaves the start field the same way.
    if (k == key::Esc || (k == key::Up && done == kStart)) {
      if (done <= kDevice) break;
      field = done - 1;
      // The file name shows its own text again where the port was shown.
      if (field == kFileName) s_.display(kFileName);
      continue;
    }
    int last = done;
    if (k == key::Tab || k == key::CtrlEnter) {
      take_screen_text(done);
      if (k == key::CtrlEnter) last = kStart;
    }
    field = process(done, last, k, finished, started);
  }
  while (s_.depth() > depth) s_.close();
  s_.refresh();
  return started;
}

}  // namespace

void GetDevc(Runtime& rt, int mode) {
  DeviceDialog dialog(rt, mode);
  dialog.run();
}

}  // namespace cinetrove::reports
