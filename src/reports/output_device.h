// The output-device dialog GetDevc: where a report goes — a printer port,
// the screen (through the page program) or a disk file.
//
// Window: 7 rows by 49 columns at screen row 9, column 17, light grey on
// blue, with a double-line frame and " Please choose a destination for the
// report " on its top line.
//
// On return MEM.REQUEST is 0 and MEM.DEVICE holds the destination when the
// user started the report: "CON" (screen), "LPT1" to "LPT4", or the file
// name as typed with the blanks around it removed (at most 28 characters).
// A name of one of the catalogue's own files, or of something that is not
// a file (reports/report_name.h), is refused with a beep and the reason on
// the window's second line; the cursor stays in the name. On cancel (F7, or Esc back to
// the first field) MEM.REQUEST is left as it was (MEM.DEVICE may hold a
// value set on the way). The caller sets MEM.REQUEST to 2 before the call.
// GetDevc sets MEM.PROCNAME/PROCKIND ("GetDevc", "SarnoForm") for the help
// area only; it opens no file.
#pragma once

namespace cinetrove {

class Runtime;

namespace reports {

// The two modes of GetDevc.
inline constexpr int kChooseDevice = 0;  // first choice: "Select Output Device with Arrows",
                                         // Printer / Screen / Disk
inline constexpr int kRedirect = 2;      // after a screen report (any non-zero value):
                                         // "Redirect Report to Printer or File?",
                                         // the middle item blank (Printer / Disk)

void GetDevc(Runtime& rt, int mode = kChooseDevice);

}  // namespace reports
}  // namespace cinetrove
