/*
 * Lays out text lines at fixed columns, joins them into blocks with their line ends, and sends the
 * blocks to a destination while keeping count of pages and lines. A block comes either as finished
 * strings through block_bytes() or is built in place by BlockText; the two repeat the same
 * line-end steps and must change together. Printing runs fit(), then write(), then the counters,
 * since fit() may open the report or turn the page before the block's bytes go out.
 */
#include "reports/report_writer.h"

#include <algorithm>
#include <cstdio>

#include "host/clock.h"
#include "host/picture.h"

namespace cinetrove::reports {

constexpr char CR = '\r';
constexpr char LF = '\n';

Line& Line::at(int col, std::string_view text) {
  if (col < 1) return *this;
  const std::size_t from = static_cast<std::size_t>(col - 1);
  // A start past the width is dropped here, because the subtraction below would wrap around and
  // replace() would throw. In a line of 75, seven characters at column 69 start at index 68 and
  // just fit.
  if (from >= text_.size()) return *this;
  const std::size_t n = std::min(text.size(), text_.size() - from);
  text_.replace(from, n, text.substr(0, n));
  return *this;
}

Line& Line::field(int col, int width, std::string_view value) {
  // The width must be zero or more: a negative one would convert to a huge size.
  std::string v(value.substr(0, std::min(value.size(), static_cast<std::size_t>(width))));
  v.resize(static_cast<std::size_t>(width), ' ');
  return at(col, v);
}

Line& Line::repeat(int col, int count, unsigned char ch) {
  return at(col, std::string(static_cast<std::size_t>(count), static_cast<char>(ch)));
}

Line frame_top(int width, int col, int inner) {
  Line l(width);
  // The right corner lands on col + 1 + inner: column 5 with inner 69 puts the bars in 6 to 74 and
  // the corner in 75, so width must be at least that or the corner is cut.
  l.repeat(col, 1, 0xC9).repeat(col + 1, inner, 0xCD).repeat(col + 1 + inner, 1, 0xBB);
  return l;
}

Line frame_bottom(int width, int col, int inner) {
  Line l(width);
  l.repeat(col, 1, 0xC8).repeat(col + 1, inner, 0xCD).repeat(col + 1 + inner, 1, 0xBC);
  return l;
}

Line frame_sides(int width, int left, int right) {
  Line l(width);
  l.repeat(left, 1, 0xBA).repeat(right, 1, 0xBA);
  return l;
}

// The line ends hold exactly one LF for each line, blank or not; the line counters and the padding
// in finish_page() rely on it. A, a blank line and B give A LF LF CR B CR LF CR: three LF for
// three lines.
std::string block_bytes(const Block& block) {
  std::string out;
  std::size_t size = 4;
  for (const auto& l : block) size += l.size() + 2;
  out.reserve(size);

  std::size_t blanks = 0;  // blank lines since the last text line (or the start)
  bool any_text = false;
  for (const std::string& l : block) {
    if (l.empty()) {
      ++blanks;
      continue;
    }
    if (any_text) {
      out.push_back(LF);
      out.append(blanks, LF);
      out.push_back(CR);
    } else if (blanks > 0) {
      // Leading blank lines have no text line before them to end, so they take one LF each and no
      // extra one.
      out.append(blanks, LF);
      out.push_back(CR);
    }
    out += l;
    any_text = true;
    blanks = 0;
  }
  if (!any_text) {
    out.append(blanks, LF);
    out.push_back(CR);
    return out;
  }
  out.push_back(CR);
  out.push_back(LF);
  out.append(blanks, LF);
  out.push_back(CR);
  return out;
}

void BlockText::clear() {
  bytes_.clear();
  line_at_ = line_width_ = blanks_ = 0;
  lines_ = 0;
  any_text_ = ended_ = false;
}

BlockText& BlockText::line(int width) {
  if (ended_) return *this;
  if (any_text_) {
    bytes_.push_back(LF);
    bytes_.append(blanks_, LF);
    bytes_.push_back(CR);
  } else if (blanks_ > 0) {
    bytes_.append(blanks_, LF);
    bytes_.push_back(CR);
  }
  // An index is kept, not a pointer, because bytes_ may move in memory as it grows.
  line_at_ = bytes_.size();
  line_width_ = static_cast<std::size_t>(std::max(width, 1));
  bytes_.append(line_width_, ' ');
  any_text_ = true;
  blanks_ = 0;
  ++lines_;
  return *this;
}

BlockText& BlockText::blank() {
  if (ended_) return *this;
  ++blanks_;
  ++lines_;
  line_width_ = 0;  // nothing more goes into the line before it
  return *this;
}

BlockText& BlockText::at(int col, std::string_view text) {
  if (col < 1) return *this;
  const std::size_t from = static_cast<std::size_t>(col - 1);
  if (from >= line_width_) return *this;
  const std::size_t n = std::min(text.size(), line_width_ - from);
  // As many bytes go in as come out, so the length of bytes_ and the position of the line stay as
  // they were.
  bytes_.replace(line_at_ + from, n, text.substr(0, n));
  return *this;
}

BlockText& BlockText::field(int col, int width, std::string_view value) {
  if (col < 1 || width <= 0) return *this;
  const std::size_t from = static_cast<std::size_t>(col - 1);
  if (from >= line_width_) return *this;
  // The room is cut to the line before padding, so neither value nor blanks can run past its end.
  // A field of 50 at column 25 in a line of 74 has exactly 50; a value of 12 characters is
  // followed by 38 blanks.
  const std::size_t room = std::min(static_cast<std::size_t>(width), line_width_ - from);
  const std::size_t n = std::min(value.size(), room);
  char* out = bytes_.data() + line_at_ + from;
  std::copy_n(value.data(), n, out);
  std::fill(out + n, out + room, ' ');
  return *this;
}

BlockText& BlockText::repeat(int col, int count, unsigned char ch) {
  if (col < 1 || count <= 0) return *this;
  const std::size_t from = static_cast<std::size_t>(col - 1);
  if (from >= line_width_) return *this;
  const std::size_t n = std::min(static_cast<std::size_t>(count), line_width_ - from);
  std::fill_n(bytes_.data() + line_at_ + from, n, static_cast<char>(ch));
  return *this;
}

std::string_view BlockText::bytes() {
  // The ending is added on the first call only, so a second call returns the same bytes. The view
  // points into the block and must be used before the block is cleared and refilled.
  if (!ended_) {
    ended_ = true;
    line_width_ = 0;
    if (any_text_) {
      bytes_.push_back(CR);
      bytes_.push_back(LF);
    }
    bytes_.append(blanks_, LF);
    bytes_.push_back(CR);
  }
  return bytes_;
}

std::string centred(std::string_view text, std::size_t width) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Cutting first keeps the subtraction below from wrapping around. A text of 20 in 65 gets 22
  // blanks on the left and 23 on the right.
  text = text.substr(0, std::min(text.size(), width));
  std::string out(width, ' ');
  out.replace((width - text.size()) / 2, text.size(), text);
  return out;
}

std::string page_number_text(int page) {
  std::string n = std::to_string(page);
  if (n.size() < 3) n.insert(0, 3 - n.size(), ' ');
  return n;
}

Line footer_line(int width, int page) {
  const std::string n = page_number_text(page);
  Line l(width);
  // The start moves left with the digits: at width 42, page 7 starts in column 40 and page 1000 in
  // column 39, both ending in 42.
  l.at(width - static_cast<int>(n.size()) + 1, n);
  return l;
}

std::string date_text(const host::DateTime& now) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d/%02d/%02d", now.month % 100, now.day % 100, now.year % 100);
  return host::picture_show("D1", buf);
}

std::string time_of_day_text(const host::DateTime& now) {
  // Hour 0 gives 12 with AM, 12 gives 12 with PM, and 13 gives 1 with PM.
  const int h = now.hour % 12 == 0 ? 12 : now.hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d:%02d%s", h, now.minute % 60, now.hour < 12 ? "AM" : "PM");
  return buf;
}

// Numbering goes on from the caller's page counter: 0 makes the first page 1, 4 makes it 5. Both
// counters and the destinations are held by reference and must outlive the report, whose
// destructor may still print a footer.
Report::Report(Destinations& destinations, data::Str device, std::int16_t& page, std::int16_t& line,
               std::optional<PageFrame> frame)
    : destinations_(destinations),
      device_(device),
      page_(page),
      line_(line),
      frame_(std::move(frame)),
      pages_(page) {}

Report::~Report() { close(); }

void Report::write(std::string_view bytes) {
  if (destination_) destination_->write(bytes);
}

void Report::open() {
  if (destination_) return;
  destination_ = destinations_.open(device_.view());
  if (frame_) start_page();
}

// Makes room for a block of `lines` lines: opens the report first when it
// is not open, and starts a new page when the block no longer fits.
void Report::fit(int lines) {
  if (!destination_) open();
  // With a length of 57 and blocks of five lines, eleven blocks fill 55 and the twelfth turns the
  // page. A length of 0 turns off page breaks.
  if (frame_ && frame_->length > 0 && body_ + lines > frame_->length) {
    // A block longer than a whole page leaves body_ above the length; such a page has no room for
    // its footer and the next heading follows directly.
    if (body_ <= frame_->length) finish_page();
    start_page();
  }
}

void Report::print(const Block& block) {
  const int n = static_cast<int>(block.size());
  fit(n);
  write(block_bytes(block));
  line_ = static_cast<std::int16_t>(line_ + n);
  body_ += n;
}

void Report::print(BlockText& block) {
  const int n = block.lines();
  fit(n);
  write(block.bytes());
  line_ = static_cast<std::int16_t>(line_ + n);
  body_ += n;
}

void Report::start_page() {
  ++pages_;
  page_ = static_cast<std::int16_t>(pages_);
  line_ = 1;
  write(block_bytes(frame_->heading));
  // The counter now names the first body line: 9 after a heading of 8 lines.
  line_ = static_cast<std::int16_t>(frame_->heading.size() + 1);
  body_ = 0;
}

void Report::finish_page() {
  if (!frame_->footer) return;
  const int pad = std::max(frame_->length - body_, 0);
  // The counter moves before the footer is asked for, so it already stands at the footer's line:
  // with 8 heading and 55 body lines it goes from 64 to 66.
  line_ = static_cast<std::int16_t>(line_ + pad);
  std::string bytes(1, CR);
  bytes.append(static_cast<std::size_t>(pad), LF);
  const Block footer = frame_->footer(pages_);
  bytes += block_bytes(footer);
  write(bytes);
  line_ = static_cast<std::int16_t>(line_ + static_cast<int>(footer.size()));
}

void Report::close() {
  if (!destination_) return;
  // The last footer has to go out while the destination is still open; the reset afterwards makes
  // a second close(), such as the destructor's, do nothing.
  if (frame_) finish_page();
  destination_->close();
  destination_.reset();
}

}  // namespace cinetrove::reports
