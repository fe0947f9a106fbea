// The report writer: how a report reaches its destination, how its pages
// are made, and the exact bytes it writes.
//
// A block is a fixed text of whole lines with fields at fixed columns; the
// layouts fill the fields (Line below) and hand the writer the lines as
// they are to be written, trailing blanks included, in code page 437.
// Between two lines of a block the writer emits LF then CR, and one more
// LF for every blank line between them; after the last text line it emits
// CR LF, then LF CR when the block ends in a blank line (one more LF for
// each further blank line) or a single CR otherwise. A block of no lines
// is the single byte CR. So the Title list's detail block (three text
// lines and a blank line) is: line 1, LF CR, line 2, LF CR, line 3,
// CR LF, LF CR.
//
// A report is either a title report (a single title block, no pages) or a
// main report with a page heading, a page length L (body lines a page)
// and a page footer. Pages are exactly heading + L + footer lines: a page
// is finished with one CR, as many LF bytes as body lines are left
// unused, and the footer; the next page heading follows at once. No form
// feed is ever written. The page counter and the line counter are the
// caller's (MEM.PAGE, MEM.LINE).
//
// Destinations are opened by name (the value of MEM.DEVICE): a name
// beginning with "+" appends to what follows it (leading blanks removed),
// any other name replaces; see report_destination.h. Write errors do not
// stop the writer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/field.h"

namespace cinetrove::host {
struct DateTime;
}

namespace cinetrove::reports {

// A block's lines as written; an empty string is a blank line (every text
// line of every layout is at least one character wide).
using Block = std::vector<std::string>;

// One text line of a block, built at its written width from fixed texts
// and fields placed at 1-based columns. Anything reaching past the width
// is cut.
class Line {
 public:
  explicit Line(int width) : text_(static_cast<std::size_t>(width), ' ') {}
  Line& at(int col, std::string_view text);
  // A text field: the value left-aligned, cut or blank-padded to its width.
  Line& field(int col, int width, std::string_view value);
  Line& repeat(int col, int count, unsigned char ch);
  const std::string& str() const { return text_; }
  operator std::string() const { return text_; }

 private:
  std::string text_;
};

// The lines of a double-line frame, from column `col`: the top (C9h,
// `inner` x CDh, BBh), the bottom (C8h, `inner` x CDh, BCh), and a side
// line with BAh at two columns.
Line frame_top(int width, int col, int inner);
Line frame_bottom(int width, int col, int inner);
Line frame_sides(int width, int left, int right);

// The bytes of a block, by the line-end rules above.
std::string block_bytes(const Block& block);

// A block built in place, for the blocks a report prints for every film:
// each line is written straight into the block's bytes by the line-end
// rules above, so that building and printing a block allocates nothing
// once the bytes have grown to the block's size (clear() keeps the room).
// Its bytes equal block_bytes() of the same lines.
//
//   BlockText& b = out.block();
//   b.line(72).field(5, 4, tape).field(23, 50, title);
//   b.blank();
//   out.print(b);
class BlockText {
 public:
  void clear();
  // Starts a text line of `width` blanks (at least 1); at(), field() and
  // repeat() fill it, as Line does, until the next line starts.
  BlockText& line(int width);
  BlockText& blank();  // a blank line
  BlockText& at(int col, std::string_view text);
  BlockText& field(int col, int width, std::string_view value);
  BlockText& repeat(int col, int count, unsigned char ch);
  int lines() const { return lines_; }
  // The block's bytes, its ending included; the block takes no more lines
  // until clear().
  std::string_view bytes();

 private:
  std::string bytes_;
  std::size_t line_at_ = 0, line_width_ = 0;  // the line being filled
  std::size_t blanks_ = 0;                    // blank lines since the last text line
  int lines_ = 0;
  bool any_text_ = false;
  bool ended_ = false;
};

// Text centred in `width` characters, surrounding blanks removed first:
// the blanks balanced on both sides, an odd one on the right; a longer
// text is cut.
std::string centred(std::string_view text, std::size_t width);

// A page number right-aligned in 3 positions; a number of more digits
// takes as many as it needs, growing to the left.
std::string page_number_text(int page);

// A page footer line of `width` characters ending in the page number.
Line footer_line(int width, int page);

// The date as picture "D1" shows it (" 6/15/95"), and the time of day in
// 7 positions: hours on a 12-hour clock (0 shown as 12), ":", minutes,
// "AM" or "PM" (" 2:30PM").
std::string date_text(const host::DateTime& now);
std::string time_of_day_text(const host::DateTime& now);

// Where the bytes of an open report go.
class Destination {
 public:
  virtual ~Destination() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
};

// Opens destinations by name (step 1 of the writer: "+" to append,
// devices, the standard printer when a name cannot be created).
class Destinations {
 public:
  virtual ~Destinations() = default;
  virtual std::unique_ptr<Destination> open(std::string_view device) = 0;
};

// The page frame of a main report.
struct PageFrame {
  Block heading;
  int length = 0;                         // body lines a page
  std::function<Block(int page)> footer;  // the filled footer of a page
};

class Report {
 public:
  // `device` is read when the report opens. Without a frame the report is
  // a title report. The counters are MEM.PAGE and MEM.LINE.
  Report(Destinations& destinations, data::Str device, std::int16_t& page, std::int16_t& line,
         std::optional<PageFrame> frame = std::nullopt);
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // Opens the destination and starts page 1 (a main report). Opening an
  // open report does nothing.
  void open();
  // Prints a block: opens the report first when it is not open; on a main
  // report, a block that no longer fits in what is left of the page's L
  // body lines finishes the page and starts a new one first.
  void print(const Block& block);
  void print(BlockText& block);
  // Finishes the last page and closes the destination; a report that is
  // not open is left alone.
  void close();
  bool is_open() const { return destination_ != nullptr; }

  // Pages started so far (MEM.PAGE holds the same count as a SHORT).
  int pages() const { return pages_; }
  // Body lines on the current page.
  int body_lines() const { return body_; }

 private:
  void fit(int lines);
  void start_page();
  void finish_page();
  void write(std::string_view bytes);

  Destinations& destinations_;
  data::Str device_;
  std::int16_t& page_;
  std::int16_t& line_;
  std::optional<PageFrame> frame_;
  std::unique_ptr<Destination> destination_;
  int pages_ = 0;
  int body_ = 0;
};

}  // namespace cinetrove::reports
