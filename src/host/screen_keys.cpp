// Keys: the key map, alerts, stuffed keys and keys seen waiting, timed
// reads, the idle procedure, and presenting the grid (before a wait, on
// request, and paced for long runs).
#include <algorithm>
#include <cmath>

#include "host/screen_impl.h"

namespace cinetrove::host {
namespace {

// How long one poll of the terminal may wait while an idle procedure is
// installed, in hundredths (50 ms).
constexpr int kPollSlice = 5;
constexpr std::size_t kMaxStuffed = 15;

}  // namespace

// ---- keys ----------------------------------------------------------------
bool Screen::Impl::alerted(int k) const {
  if (alerts.count(k)) return true;
  return std::any_of(alert_ranges.begin(), alert_ranges.end(),
                     [k](const auto& r) { return k >= r.first && k <= r.second; });
}

int Screen::Impl::deliver(int raw) {
  auto it = key_map.find(raw);
  const int k = it == key_map.end() ? raw : it->second;
  self.keycode_ = k;
  return k;
}

std::optional<int> Screen::Impl::take_waiting() {
  for (auto* q : {&stuffed, &lookahead}) {
    if (!q->empty()) {
      const int k = q->front();
      q->pop_front();
      return k;
    }
  }
  return std::nullopt;
}

void Screen::Impl::run_idle_if_due() {
  if (!idle || in_idle) return;
  const std::int64_t now = self.clock_.ticks();
  if (idle_interval > 0 && now - idle_last < idle_interval) return;
  idle_last = now;
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{in_idle};
  in_idle = true;
  auto proc = idle;  // the procedure may replace itself while it runs
  proc();
}

void Screen::Impl::present_if_changed() {
  const Cursor& c = self.cursor_;
  if (presented && *presented == self.grid_ && presented_cursor.row == c.row &&
      presented_cursor.col == c.col && presented_cursor.visible == c.visible) {
    return;
  }
  present();
}
void Screen::Impl::present() {
  presented_at = self.clock_.ticks();
  self.terminal_.present(self.grid_, self.cursor_);
  presented = self.grid_;
  presented_cursor = self.cursor_;
}

// One poll of the terminal; makes sure the clock moves when the terminal
// came back early without a key, so a timed wait always ends.
std::optional<int> Screen::Impl::poll(int hundredths) {
  const std::int64_t before = self.clock_.ticks();
  auto k = self.terminal_.read_key(hundredths < 0 ? -1 : hundredths * 10);
  if (!k && hundredths > 0 && self.clock_.ticks() == before) {
    self.clock_.sleep_hundredths(hundredths);
  }
  return k;
}

// ---- the service ---------------------------------------------------------------
void Screen::alert(int key) { impl_->alerts.insert(key); }
void Screen::alert(int from, int to) {
  impl_->alert_ranges.emplace_back(std::min(from, to), std::max(from, to));
}
void Screen::clear_alerts() {
  impl_->alerts.clear();
  impl_->alert_ranges.clear();
}
bool Screen::alerted(int key) const { return impl_->alerted(key); }

void Screen::key_map(int from, int to) {
  if (from == to) {
    impl_->key_map.erase(from);
  } else {
    impl_->key_map[from] = to;
  }
}

void Screen::stuff_keys(std::span<const int> keys) {
  impl_->stuffed.clear();
  impl_->lookahead.clear();
  while (terminal_.read_key(0)) {
  }
  for (std::size_t i = 0; i < keys.size() && i < kMaxStuffed; ++i)
    impl_->stuffed.push_back(keys[i]);
}

int Screen::read_key() {
  Impl& m = *impl_;
  for (;;) {
    if (auto k = m.take_waiting()) return m.deliver(*k);
    m.run_idle_if_due();
    if (auto k = m.take_waiting()) return m.deliver(*k);  // the idle procedure may stuff keys
    m.present_if_changed();
    // Without an idle procedure there is nothing to do between keys; a
    // scripted terminal that has run dry can never deliver one.
    const bool block = !m.idle || terminal_.out_of_keys();
    if (auto k = m.poll(block ? -1 : kPollSlice)) return m.deliver(*k);
  }
}

std::optional<int> Screen::read_key_within(int hundredths) {
  Impl& m = *impl_;
  const std::int64_t deadline = clock_.ticks() + std::max(hundredths, 0);
  for (;;) {
    if (auto k = m.take_waiting()) return m.deliver(*k);
    m.run_idle_if_due();
    if (auto k = m.take_waiting()) return m.deliver(*k);
    m.present_if_changed();
    const std::int64_t remaining = std::max<std::int64_t>(deadline - clock_.ticks(), 0);
    if (auto k = m.poll(static_cast<int>(std::min<std::int64_t>(remaining, kPollSlice)))) {
      return m.deliver(*k);
    }
    if (clock_.ticks() >= deadline) return std::nullopt;
  }
}

bool Screen::key_waiting() {
  Impl& m = *impl_;
  if (!m.stuffed.empty() || !m.lookahead.empty()) return true;
  if (auto k = terminal_.read_key(0)) {
    m.lookahead.push_back(*k);
    return true;
  }
  return false;
}

// ---- idle -------------------------------------------------------------------------
void Screen::set_idle(std::function<void()> proc, double seconds) {
  impl_->idle = std::move(proc);
  const double whole = std::trunc(seconds);
  impl_->idle_interval = whole > 0 ? static_cast<std::int64_t>(whole) * 100 : 0;
  impl_->idle_last = clock_.ticks();
}

void Screen::clear_idle() { impl_->idle = nullptr; }
bool Screen::idle_installed() const { return static_cast<bool>(impl_->idle); }

void Screen::refresh() { impl_->present(); }

void Screen::refresh_when_due() {
  Impl& m = *impl_;
  if (m.presented && clock_.ticks() - m.presented_at < kPaceHundredths) return;
  m.present_if_changed();
}

}  // namespace cinetrove::host
