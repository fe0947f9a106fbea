#include "reports/report_progress.h"

#include "host/screen.h"

namespace cinetrove::reports {

ReportProgressWindow::ReportProgressWindow(host::Screen& screen) : screen_(screen) {
  screen_.open(host::WindowSpec{kRow, kCol, kRows, kCols, false, std::uint8_t{0x17}});
  depth_ = screen_.depth();
  open_ = true;
}

ReportProgressWindow::~ReportProgressWindow() { close(); }

void ReportProgressWindow::close() {
  if (!open_) return;
  open_ = false;
  if (screen_.depth() == depth_) screen_.close();
}

void ReportProgressWindow::number_of_records(std::int64_t) {}
void ReportProgressWindow::records_processed(std::int64_t) {}
void ReportProgressWindow::records_printed(std::int64_t) {}
void ReportProgressWindow::percent_complete(std::int64_t, std::int64_t) {}
void ReportProgressWindow::message(std::string_view) {}
void ReportProgressWindow::empty_bar() {}
void ReportProgressWindow::bar_cell(int, std::uint8_t) {}
void ReportProgressWindow::fill_bar(std::int64_t, std::int64_t) {}
void ReportProgressWindow::progress(std::int64_t, std::int64_t) {}
int ReportProgressWindow::pause() { return screen_.read_key(); }

std::string count_text(std::int64_t n) { return std::to_string(n); }
std::string percent_text(std::int64_t, std::int64_t) { return "    0.00"; }

}  // namespace cinetrove::reports
