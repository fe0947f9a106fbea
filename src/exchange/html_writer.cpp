// The catalogue as one self-contained web page: the films are data in the
// page's own script, drawn a page of rows at a time, so that a catalogue
// of 100,000 films opens and narrows quickly; a search box narrows the
// rows as one types (every typed word must appear somewhere in the film,
// letter case and accents aside), the column headings sort, narrow
// screens get one card per film, and printing prints every row shown.
#include <string_view>

#include "exchange/film_entry.h"
#include "exchange/film_fields.h"
#include "exchange/film_writer.h"

namespace cinetrove::exchange {

namespace {

// A JavaScript string literal that is safe inside a <script> element.
void js_string(std::string& out, std::string_view s) {
  // The quotes are written here, so the caller passes the bare text. Bytes of 0x80 and above, the
  // parts of UTF-8 letters, go out unchanged.
  out.push_back('"');
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      case '\0':
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out.push_back(hex[(c >> 4) & 0xF]);
          out.push_back(hex[c & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// Ends inside the script, just after the opening bracket of FILMS, so that the films can follow as
// array elements. The data-col numbers are positions in a film's array; 3, the episode, has no
// heading because it is drawn inside the title cell.
constexpr std::string_view kHead = R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Cinetrove catalogue</title>
<style>
body { font-family: sans-serif; margin: 1em; color: #111; background: #fff; }
h1 { font-size: 1.4em; margin: 0 0 .5em; }
#bar { display: flex; flex-wrap: wrap; gap: .5em; align-items: center; margin-bottom: .5em; }
#search { flex: 1 1 16em; font-size: 1.1em; padding: .3em; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; vertical-align: top; padding: .25em .4em; border-bottom: 1px solid #ccc; }
th { background: #234; color: #fff; cursor: pointer; user-select: none; white-space: nowrap; }
th[aria-sort="ascending"]::after { content: " \25B2"; }
th[aria-sort="descending"]::after { content: " \25BC"; }
td.desc { white-space: pre-line; font-size: .9em; max-width: 30em; }
td.names { font-size: .9em; }
.ep { color: #555; font-size: .9em; }
#pager button { font-size: 1em; }
@media (max-width: 700px) {
  thead { display: none; }
  table, tbody, tr, td { display: block; width: auto; }
  tr { border: 1px solid #ccc; margin-bottom: .6em; padding: .3em; }
  td { border: none; padding: .1em .2em; }
  td::before { content: attr(data-label) ": "; font-weight: bold; }
  td:empty { display: none; }
}
@media print {
  #bar, #pager { display: none; }
  th { background: none; color: #000; border-bottom: 2px solid #000; }
  tr { break-inside: avoid; }
}
</style>
</head>
<body>
<h1>Cinetrove catalogue</h1>
<div id="bar">
<input id="search" type="search" placeholder="Search titles, names, categories..." aria-label="Search">
<span id="count"></span>
</div>
<table>
<thead><tr>
<th data-col="0">Tape</th><th data-col="1">Counter</th><th data-col="2">Title</th>
<th data-col="4">Category</th><th data-col="5">Rating</th><th data-col="6">Year</th>
<th data-col="7">Time</th><th data-col="8">Names</th><th data-col="9">Description</th>
</tr></thead>
<tbody id="rows"></tbody>
</table>
<div id="pager"><button id="prev">Previous</button> <span id="page"></span> <button id="next">Next</button></div>
<script>
const FILMS = [
)HTML";

// Closes the array and runs the page. `shown` holds positions in FILMS, not films: narrowing
// rebuilds it from `keys`, the texts folded once at load, then sorts it again by the chosen
// column, and equal values fall back to file order through a - b. The numeric collator puts tape 9
// before tape 10. Cells are filled through textContent, so a value is not read as markup.
constexpr std::string_view kTail = R"HTML(];
(function () {
  const PAGE = 100;
  const LABELS = ["Tape", "Counter", "Title", "Episode", "Category", "Rating", "Year", "Time", "Names", "Description"];
  const fold = s => s.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
  const keys = FILMS.map(f => fold(f.join(" ")));
  const collator = new Intl.Collator(undefined, { sensitivity: "base", numeric: true });
  let shown = FILMS.map((f, i) => i);
  let page = 0, sortCol = -1, sortDir = 1;
  const rows = document.getElementById("rows");
  const cell = (tr, text, label, cls) => {
    const td = document.createElement("td");
    td.textContent = text;
    td.dataset.label = label;
    if (cls) td.className = cls;
    tr.appendChild(td);
    return td;
  };
  function draw(all) {
    const from = all ? 0 : page * PAGE, to = all ? shown.length : Math.min(shown.length, from + PAGE);
    const frag = document.createDocumentFragment();
    for (let k = from; k < to; k++) {
      const f = FILMS[shown[k]];
      const tr = document.createElement("tr");
      cell(tr, f[0], LABELS[0]); cell(tr, f[1], LABELS[1]);
      const t = cell(tr, f[2], LABELS[2], "title");
      if (f[3]) { const ep = document.createElement("div"); ep.className = "ep"; ep.textContent = f[3]; t.appendChild(ep); }
      for (let c = 4; c <= 7; c++) cell(tr, f[c], LABELS[c]);
      cell(tr, f[8], LABELS[8], "names"); cell(tr, f[9], LABELS[9], "desc");
      frag.appendChild(tr);
    }
    rows.replaceChildren(frag);
    const pages = Math.max(1, Math.ceil(shown.length / PAGE));
    document.getElementById("count").textContent = shown.length + (shown.length === 1 ? " film" : " films");
    document.getElementById("page").textContent = "Page " + (page + 1) + " of " + pages;
    document.getElementById("prev").disabled = page === 0;
    document.getElementById("next").disabled = page + 1 >= pages;
  }
  function narrow() {
    const words = fold(document.getElementById("search").value).split(/\s+/).filter(w => w);
    shown = [];
    for (let i = 0; i < FILMS.length; i++) if (words.every(w => keys[i].includes(w))) shown.push(i);
    sort();
    page = 0;
    draw(false);
  }
  function sort() {
    if (sortCol < 0) return;
    const c = sortCol;
    shown.sort((a, b) => sortDir * collator.compare(FILMS[a][c], FILMS[b][c]) || a - b);
  }
  document.getElementById("search").addEventListener("input", narrow);
  for (const th of document.querySelectorAll("th")) {
    th.addEventListener("click", () => {
      const c = Number(th.dataset.col);
      sortDir = sortCol === c ? -sortDir : 1;
      sortCol = c;
      for (const h of document.querySelectorAll("th")) h.removeAttribute("aria-sort");
      th.setAttribute("aria-sort", sortDir > 0 ? "ascending" : "descending");
      sort();
      page = 0;
      draw(false);
    });
  }
  document.getElementById("prev").addEventListener("click", () => { if (page > 0) { page--; draw(false); } });
  document.getElementById("next").addEventListener("click", () => { page++; draw(false); });
  window.addEventListener("beforeprint", () => draw(true));
  window.addEventListener("afterprint", () => draw(false));
  draw(false);
})();
</script>
</body>
</html>
)HTML";

// Calls must come as begin, then film for each film, then end, because head, rows and tail join
// into one script. With no films the array is simply empty.
class HtmlWriter : public FilmWriter {
 public:
  void begin(std::ostream& out) override { out << kHead; }
  void film(std::ostream& out, data::FlmRecord& film) override {
    // Each header asked for below must belong to a row of film_fields(), because field_named gives
    // nullptr for others and the pointer is used at once.
    auto text = [&](const char* header) { return field_text(film, *field_named(header)); };
    std::string names;
    // Actor and Staff rows are joined in table order, so the cast comes first, then writers,
    // director, producer and company. Blank fields leave no stray comma: a film with just a lead
    // actor A and a director B gives "A, B".
    for (const FilmField& f : film_fields()) {
      if (f.rule != FieldRule::Actor && f.rule != FieldRule::Staff) continue;
      const std::string n = field_text(film, f);
      if (n.empty()) continue;
      if (!names.empty()) names += ", ";
      names += n;
    }
    // Reused from film to film: clearing drops the last row's text while its storage can serve the
    // next.
    line_.clear();
    line_.push_back('[');
    bool first = true;
    // These ten values are the film's array in the page, positions 0 to 9; adding or moving one
    // means changing data-col, LABELS and draw as well. The year goes out with four digits, so
    // that sorting puts 1999 before 2005, which 99 and 05 would not.
    for (const std::string& v :
         {text("Tape Number"), text("Counter"), text("Title"), text("Episode"), text("Category"),
          text("Rating"), two_digits_to_year(text("Copyright Year")), text("Play Time"), names,
          text("Description")}) {
      if (!first) line_.push_back(',');
      first = false;
      js_string(line_, v);
    }
    // The comma after the last film can stay, as a JavaScript array literal allows a trailing one
    // without adding an element.
    line_ += "],\n";
    out << line_;
  }
  void end(std::ostream& out) override { out << kTail; }

 private:
  std::string line_;
};

}  // namespace

std::unique_ptr<FilmWriter> html_writer() { return std::make_unique<HtmlWriter>(); }

}  // namespace cinetrove::exchange
