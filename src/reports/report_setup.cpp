#include "reports/report_setup.h"

#include "data/layouts.h"
#include "reports/report_progress.h"
#include "shell/runtime.h"

namespace cinetrove::reports {

namespace {
std::string_view trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
}  // namespace

int sort_order_key(std::string_view sort_order) {
  sort_order = trim_right(sort_order);
  if (sort_order == "1") return data::FLM_KTAPE;
  if (sort_order == "2") return data::FLM_KTITLE;
  if (sort_order == "3") return data::FLM_CAT_MAIN;
  if (sort_order == "4") return data::FLM_RAT_MAIN;
  if (sort_order == "5") return data::FLM_RAT_CAT;
  if (sort_order == "6") return data::FLM_CAT_RAT;
  return host::RecordFile::kRecordOrder;
}

bool sort_order_needs_build(std::string_view sort_order) {
  int k = sort_order_key(sort_order);
  return k != host::RecordFile::kRecordOrder && k != data::FLM_KTAPE && k != data::FLM_KTITLE;
}

void RptStp(Runtime& rt) { rt.screen.beep(); }
void Sorts(Runtime& rt) { rt.screen.beep(); }

int prepare_record_order(Runtime& rt, ReportProgressWindow& progress) {
  rt.files.FLM.clear();
  int key = sort_order_key(rt.files.SOR.SORT_ORDER.view());
  if (sort_order_needs_build(rt.files.SOR.SORT_ORDER.view())) {
    progress.message("Building Index");
    rt.files.films().build(key);
  }
  progress.message("");
  progress.empty_bar();
  return key == host::RecordFile::kRecordOrder ? data::FLM_KTITLE : key;
}

void start_record_order(Runtime& rt, int key) { rt.files.films().set(key); }

}  // namespace cinetrove::reports
