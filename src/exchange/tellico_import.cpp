/*
 * Turns a Tellico XML stream into film records for a FilmSink. Both entry points feed chunks of up
 * to 64 KB to a Reader, whose expat callbacks build one film at a time: an entry's start clears
 * film_, the end of an element inside enters its text, and the entry's end hands the film over.
 * The collection's field declarations must come before the entries, as they decide which elements
 * of its own are taken. Bad values are told to the sink and reading goes on, while malformed XML
 * ends it.
 */
#include "exchange/tellico_import.h"

#include <expat.h>
#include <zip.h>

#include <map>
#include <memory>
#include <vector>

#include "exchange/film_entry.h"
#include "exchange/film_fields.h"
#include "host/text.h"

namespace cinetrove::exchange {

namespace {

// What an element's text becomes: a value for `field` after `convert`, or, with `cast` or
// `writers` set, a name for the next free place of several, which take() picks.
struct Target {
  const FilmField* field = nullptr;  // nullptr with cast or writers
  Convert convert = Convert::None;
  bool cast = false;
  bool writers = false;
  bool genre = false;
};

// The film field a title of a collection's own field means.
const FilmField* custom_meaning(std::string_view title) {
  struct Meaning {
    const char* word;
    const char* header;
  };
  static const Meaning kMeanings[] = {
      {"TAPE", "Tape Number"},
      {"TAPENUMBER", "Tape Number"},
      {"TAPENO", "Tape Number"},
      {"VIDEOTAPE", "Tape Number"},
      {"COUNTER", "Counter"},
      {"COUNTERNUMBER", "Counter"},
      {"TAPECOUNTER", "Counter"},
      {"EPISODE", "Episode"},
      {"EPISODETITLE", "Episode"},
      {"RECORDDATE", "Record Date"},
      {"RECORDED", "Record Date"},
      {"DATERECORDED", "Record Date"},
      {"RECORDINGDATE", "Record Date"},
      {"SOURCE", "Record Source"},
      {"RECORDSOURCE", "Record Source"},
      {"RECORDEDFROM", "Record Source"},
      {"SPEED", "Record Speed"},
      {"RECORDSPEED", "Record Speed"},
      {"TAPESPEED", "Record Speed"},
      {"AUDIO", "Audio Type"},
      {"AUDIOTYPE", "Audio Type"},
      {"SOUND", "Audio Type"},
      {"NOISEREDUCTION", "Noise Reduction"},
      {"DOLBY", "Noise Reduction"},
      {"CRITIQUES", "Critiques"},
      {"CRITIQUE", "Critiques"},
      {"REVIEW", "Critiques"},
      {"AWARDS", "Awards"},
  };
  // The words are compared in the form loose() gives a title, so a new row has to be spelled in
  // that form or it never matches.
  const std::string want = loose(title);
  for (const Meaning& m : kMeanings)
    if (want == m.word) return field_named(m.header);
  return nullptr;
}

// Tellico's own names of the standard video fields this takes.
bool standard(std::string_view name, Target& t) {
  // On a match `t` gets the field and any conversion; with cast and writers `field` stays null, so
  // a caller has to test those flags before using it. An unknown name leaves `t` untouched.
  if (name == "title")
    t.field = field_named("Title");
  else if (name == "year")
    t = {field_named("Copyright Year"), Convert::Year};
  else if (name == "genre")
    t = {field_named("Category"), Convert::None, false, false, true};
  else if (name == "certification")
    t = {field_named("Rating"), Convert::Certification};
  else if (name == "running-time")
    t = {field_named("Play Time"), Convert::Minutes};
  else if (name == "cast")
    t.cast = true;
  else if (name == "director")
    t.field = field_named("Director");
  else if (name == "producer")
    t.field = field_named("Producer");
  else if (name == "writer")
    t.writers = true;
  else if (name == "studio")
    t.field = field_named("Company");
  else if (name == "plot")
    t.field = field_named("Description");
  else if (name == "rating")
    t = {field_named("Stars"), Convert::Stars};
  else
    return false;
  return true;
}

class Reader {
 public:
  explicit Reader(FilmSink& sink) : sink_(sink), parser_(XML_ParserCreate("UTF-8")) {
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &Reader::on_start, &Reader::on_end);
    XML_SetCharacterDataHandler(parser_, &Reader::on_text);
  }
  ~Reader() { XML_ParserFree(parser_); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Feeds a chunk; false on a parse error (told to the sink).
  bool feed(const char* data, std::size_t n, bool last) {
    if (failed_) return false;
    if (XML_Parse(parser_, data, static_cast<int>(n), last) == XML_STATUS_ERROR) {
      sink_.error(
          static_cast<long>(XML_GetCurrentLineNumber(parser_)),
          std::string("not a well-formed XML file: ") + XML_ErrorString(XML_GetErrorCode(parser_)));
      failed_ = true;
      return false;
    }
    if (last) finish();
    return true;
  }

 private:
  static void on_start(void* self, const XML_Char* name, const XML_Char** attrs) {
    static_cast<Reader*>(self)->start(local(name), attrs);
  }
  static void on_end(void* self, const XML_Char* name) {
    static_cast<Reader*>(self)->end(local(name));
  }
  static void on_text(void* self, const XML_Char* s, int len) {
    auto* r = static_cast<Reader*>(self);
    // expat may deliver one run of text in several calls, for example around an entity or at the
    // end of a chunk, so the pieces are appended and used at the element's end.
    if (r->collecting_) r->text_.append(s, static_cast<std::size_t>(len));
  }
  static std::string local(const XML_Char* name) {
    std::string_view n = name;
    // The parser is made without namespace handling, so a prefix arrives as part of the name:
    // "t:entry" becomes "entry".
    if (const auto at = n.rfind(':'); at != std::string_view::npos) n = n.substr(at + 1);
    return std::string(n);
  }

  static std::string attr(const XML_Char** attrs, std::string_view key) {
    for (int i = 0; attrs[i]; i += 2)
      if (key == attrs[i]) return attrs[i + 1];
    return "";
  }

  void start(const std::string& name, const XML_Char** attrs) {
    if (name == "collection") {
      seen_collection_ = true;
      const std::string type = attr(attrs, "type");
      if (type != "3")
        sink_.error(line(),
                    "a Tellico collection of type " + type + " is not a video collection (type 3)");
      // Parsing goes on for a collection of another type, but end() then keeps its entries from
      // the sink.
      not_video_ = type != "3";
    } else if (name == "field" && !in_entry_) {
      const std::string fname = attr(attrs, "name");
      Target t;
      if (fname == "_default" || standard(fname, t)) return;
      if (const FilmField* f = custom_meaning(attr(attrs, "title"))) {
        custom_[fname] = f;
      } else if (!fname.empty() && fname != "id" && fname != "cdate" && fname != "mdate") {
        skipped_.push_back(attr(attrs, "title").empty() ? fname : attr(attrs, "title"));
      }
    } else if (name == "entry") {
      in_entry_ = true;
      entry_line_ = line();
      film_.clear();
      ok_ = true;
      next_cast_ = next_writer_ = 0;
      genres_ = 0;
    } else if (in_entry_) {
      if (name == "column") {
        // Columns count from 1 within a cast; the text of the second, such as a role, is not
        // collected.
        ++column_;
        collecting_ = column_ == 1;  // a cast's first column is the name
        text_.clear();
      } else if (name == "cast") {
        column_ = 0;
      } else {
        // A wrapper such as `genres` starts collecting too, but the `genre` inside clears its text
        // and takes over element_, so the wrapper's own end finds collecting_ false and does
        // nothing.
        collecting_ = true;
        text_.clear();
      }
      element_ = name;
    }
  }

  void end(const std::string& name) {
    if (!in_entry_) return;
    if (name == "entry") {
      in_entry_ = false;
      collecting_ = false;
      if (ok_ && !not_video_) sink_.film(film_, entry_line_);
      sink_.progress(static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_)), total_);
      return;
    }
    if (name == "column") {
      if (column_ == 1) take_cast(text_);
      collecting_ = false;
      return;
    }
    if (!collecting_ || name != element_) return;
    collecting_ = false;
    take(name, text_);
  }

  void take_cast(const std::string& value) {
    const std::string name(host::text::trim_space(value));
    if (name.empty()) return;
    const auto cast = cast_fields();
    if (next_cast_ >= cast.size()) {
      left_out(name);
      return;
    }
    // The description of the first actor place is copied and pointed at the next free place, so
    // each cast name is entered as that actor's name would be.
    FilmField place = *field_named("Lead Actor 1");
    place.field = cast[next_cast_++];
    enter(place, name);
  }

  void take(const std::string& name, const std::string& value) {
    Target t;
    if (!standard(name, t)) {
      const auto it = custom_.find(name);
      if (it == custom_.end()) return;
      t.field = it->second;
    }
    if (t.cast) {
      take_cast(value);
      return;
    }
    if (t.writers) {
      if (host::text::trim_space(value).empty()) return;
      if (next_writer_ >= 2) {
        left_out(std::string(host::text::trim_space(value)));
        return;
      }
      // The counter is compared before it is raised: 0 gives Writer 1, 1 gives Writer 2, and a
      // third name finds 2 in the test above and is left out.
      enter(*field_named(next_writer_++ == 0 ? "Writer 1" : "Writer 2"), value);
      return;
    }
    if (t.genre && genres_++ > 0) {
      left_out(std::string(host::text::trim_space(value)));
      return;
    }
    enter(*t.field, converted(t.convert, value, sink_.tally()));
  }

  void enter(const FilmField& f, const std::string& value) {
    const std::string err = enter_value(film_, f, value, sink_.tally());
    if (!err.empty()) {
      // Reading the entry goes on after a refused value, so that its other errors are told in the
      // same run; end() then drops the film.
      sink_.error(entry_line_, err);
      ok_ = false;
    }
  }

  void left_out(const std::string& name) {
    ++left_out_;
    // The list stops at ten names while the count runs on: with 13 left out, finish() prints ten
    // and " and 3 more".
    if (left_out_names_.size() < 10) left_out_names_.push_back(name);
  }

  void finish() {
    if (!seen_collection_) sink_.error(0, "not a Tellico file: it holds no collection");
    auto join = [](const std::vector<std::string>& v) {
      std::string out;
      for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
      return out;
    };
    if (!skipped_.empty()) sink_.note("fields skipped: " + join(skipped_));
    if (left_out_) {
      std::string n = join(left_out_names_);
      if (left_out_ > static_cast<long>(left_out_names_.size()))
        n += " and " + std::to_string(left_out_ - static_cast<long>(left_out_names_.size())) +
             " more";
      sink_.note("names and genres beyond the places of a film left out: " + n);
    }
  }

  long line() const { return static_cast<long>(XML_GetCurrentLineNumber(parser_)); }

 public:
  // Set before the first feed(), for the progress calls at each entry's end; 0 when the size is
  // not known.
  std::uint64_t total_ = 0;

 private:
  FilmSink& sink_;
  XML_Parser parser_;
  bool failed_ = false;
  bool seen_collection_ = false;
  bool not_video_ = false;
  bool in_entry_ = false;
  bool collecting_ = false;
  bool ok_ = true;
  long entry_line_ = 0;
  int column_ = 0;
  std::size_t next_cast_ = 0, next_writer_ = 0;
  int genres_ = 0;
  long left_out_ = 0;
  std::string element_;
  std::string text_;
  data::FlmRecord film_;
  std::map<std::string, const FilmField*> custom_;
  std::vector<std::string> skipped_;
  std::vector<std::string> left_out_names_;
};

}  // namespace

// True means the XML was parsed to its end, not that films were taken: errors in values or in the
// collection's type show only in the sink.
bool read_tellico_xml(std::istream& in, FilmSink& sink, std::uint64_t size) {
  Reader reader(sink);
  reader.total_ = size;
  std::vector<char> buf(1 << 16);
  for (;;) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    // A short read marks the end. A file of exactly 65536 bytes fills the first read, so a second
    // one of 0 bytes carries `last` to the parser.
    const bool last = n < buf.size();
    if (!reader.feed(buf.data(), n, last)) return false;
    if (last) return true;
  }
}

bool read_tellico_zip(const std::string& path, FilmSink& sink) {
  int err = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_RDONLY, &err),
                                                         &zip_discard);
  if (!archive) {
    // zip_open leaves only a code when it fails, so an error object is made from it to get the
    // text; the message is passed on before zip_error_fini releases it.
    zip_error_t e;
    zip_error_init_with_code(&e, err);
    sink.error(0, std::string("not a Tellico .tc file (a zip archive): ") + zip_error_strerror(&e));
    zip_error_fini(&e);
    return false;
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(archive.get(), "tellico.xml", 0, &st) != 0) {
    sink.error(0, "the archive holds no tellico.xml");
    return false;
  }
  // Declared after the archive, so that the destructors close the entry first and the archive
  // last.
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
      zip_fopen(archive.get(), "tellico.xml", 0), &zip_fclose);
  if (!file) {
    sink.error(0, std::string("tellico.xml cannot be read: ") + zip_strerror(archive.get()));
    return false;
  }
  Reader reader(sink);
  // libzip flags in `valid` which fields it has filled, so the size counts only with its flag.
  reader.total_ = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  std::vector<char> buf(1 << 16);
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buf.data(), buf.size());
    if (n < 0) {
      sink.error(0, std::string("tellico.xml cannot be read: ") + zip_file_strerror(file.get()));
      return false;
    }
    // Only a read of 0 bytes is the end here, unlike the short read that ends a stream above; the
    // parser gets an empty last chunk.
    const bool last = n == 0;
    if (!reader.feed(buf.data(), static_cast<std::size_t>(n), last)) return false;
    if (last) return true;
  }
}

}  // namespace cinetrove::exchange
