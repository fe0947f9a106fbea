// Report set-up: the form RptStp, in which the user confirms the report
// heading (MEM.HEADING) and picks a sort order from the pick list Sorts,
// and the record-order preparation every report runs before it reads the
// film file.
//
// The choice reaches the report through shared memory: MEM.HEADING holds
// the heading, the SORTS buffer (rt.files.SOR) the chosen sort order
// (SOR.DESCRIPTION is printed, SOR.SORT_ORDER selects the record order),
// MEM.SORTNAME the SOR.SORT_ORDER of the last choice.
//
// The six sort orders and the film file's key or index each reads by:
//   "1" tape, counter          FLM_KTAPE     kept
//   "2" title, episode         FLM_KTITLE    kept
//   "3" category, title        FLM_CAT_MAIN  built before every production
//   "4" rating, title          FLM_RAT_MAIN  built before every production
//   "5" rating, category       FLM_RAT_CAT   built before every production
//   "6" category, rating       FLM_CAT_RAT   built before every production
// The four indexes leave out films whose components are all blank, so a
// report in orders "3" to "6" lists only the films its index holds.
//
// A report started while the SORTS buffer holds none of the six values
// (no sort order was ever chosen, or the SORTS file is empty) reads the
// film file in title order (FLM_KTITLE).
#pragma once

#include <string_view>

namespace cinetrove {

class Runtime;

namespace reports {

class ReportProgressWindow;

// The report set-up form (window at screen row 9, column 7, 12 by 70).
// Writes MEM.HEADING; a choice from the pick list sets MEM.SORTNAME and
// leaves the chosen record in the SORTS buffer; completing the form sets
// MEM.REQUEST to 0. The reports do not test the outcome.
void RptStp(Runtime& rt);

// The pick list of sort orders, a lookup table over SORTS by SOR_SORTS.
// Called by RptStp with MEM.REQUEST 4 and the buffer on the current
// choice; returns 0 with the chosen record in the buffer (Enter), or 4
// unchanged (Esc, F7).
void Sorts(Runtime& rt);

// The film file's key for a SOR.SORT_ORDER value ("1" to "6", compared as
// text with trailing blanks ignored), or host::RecordFile::kRecordOrder (-1)
// for any other value.
int sort_order_key(std::string_view sort_order);

// True for the orders whose index is built before every production
// ("3" to "6").
bool sort_order_needs_build(std::string_view sort_order);

// The record-order preparation, run after the output device is chosen and
// the progress window is open:
//   1. clear the film record buffer;
//   2. orders "1", "2": blank the window's message line; "3" to "6": show
//      "Building Index" (centred in 30) there while
//   3. the order's index is built (reading the whole film file);
//   4. blank the message line and draw the empty bar (30 light shades).
// Returns the key the report reads through (step 5, after its title block:
// start_record_order): the order's key, or FLM_KTITLE when the SORTS
// buffer holds none of the six values. Never returns kRecordOrder.
// REQUIRES: the film file is open (CFM_CHECK).
int prepare_record_order(Runtime& rt, ReportProgressWindow& progress);

// Sets the film file to the start of `key` (as prepare_record_order
// returned it), ready for the record loop to read forward.
void start_record_order(Runtime& rt, int key);

}  // namespace reports
}  // namespace cinetrove
