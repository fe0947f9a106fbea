// A Tellico video collection (syntax version 11): every field declared in
// the collection's <fields>, the standard video fields under Tellico's own
// names and the film's fields that Tellico lacks as fields of the
// collection's own, under element names its document type allows.
#include <string_view>

#include "exchange/film_entry.h"
#include "exchange/film_fields.h"
#include "exchange/film_writer.h"

namespace cinetrove::exchange {

namespace {

// Reads each input byte once, so the ampersand of an entity it adds is not escaped again. The
// result serves both as element text and inside a double-quoted attribute.
std::string xml_escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // XML has no way to write a NUL, not even as a character reference, so it is dropped.
      case '\0':
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// The film fields Tellico has no field for: element name and title.
struct Custom {
  const char* element;
  const char* header;
};
// The import goes by the title, not the element name, so a header changed here needs a word in
// custom_meaning() for the same field. Each header must be one field_named() knows, because film()
// uses the result unchecked. An element name must differ from the standard ones, which the import
// looks up first.
constexpr Custom kCustom[] = {
    {"location", "Tape Number"}, {"number", "Counter"},        {"issue", "Episode"},
    {"created", "Record Date"},  {"service", "Record Source"}, {"type", "Record Speed"},
    {"set", "Audio Type"},       {"grade", "Noise Reduction"}, {"note", "Critiques"},
    {"comments", "Awards"},
};

// The `fields` element stays open at the end: begin() adds the collection's own fields and closes
// it. The names here have to match the elements film() writes, and the allowed certifications the
// strings certification() makes.
constexpr std::string_view kFields =
    "  <fields>\n"
    "   <field name=\"title\" title=\"Title\" category=\"General\" type=\"1\" flags=\"8\" "
    "format=\"1\"/>\n"
    "   <field name=\"year\" title=\"Year\" category=\"General\" type=\"6\" flags=\"2\" "
    "format=\"4\"/>\n"
    "   <field name=\"genre\" title=\"Genre\" category=\"General\" type=\"1\" flags=\"7\" "
    "format=\"0\"/>\n"
    "   <field name=\"certification\" title=\"Certification\" category=\"General\" type=\"3\" "
    "flags=\"2\" format=\"4\" allowed=\"NR (USA);G (USA);PG (USA);PG-13 (USA);R (USA);NC-17 "
    "(USA);X (USA)\"/>\n"
    "   <field name=\"running-time\" title=\"Running Time\" category=\"Features\" type=\"6\" "
    "flags=\"0\" format=\"4\"/>\n"
    "   <field name=\"cast\" title=\"Cast\" category=\"Cast\" type=\"8\" flags=\"3\" "
    "format=\"2\">\n"
    "    <prop name=\"columns\">2</prop>\n"
    "    <prop name=\"column1\">Actor/Actress</prop>\n"
    "    <prop name=\"column2\">Role</prop>\n"
    "   </field>\n"
    "   <field name=\"director\" title=\"Director\" category=\"General\" type=\"1\" flags=\"7\" "
    "format=\"2\"/>\n"
    "   <field name=\"producer\" title=\"Producer\" category=\"General\" type=\"1\" flags=\"7\" "
    "format=\"2\"/>\n"
    "   <field name=\"writer\" title=\"Writer\" category=\"General\" type=\"1\" flags=\"7\" "
    "format=\"2\"/>\n"
    "   <field name=\"studio\" title=\"Studio\" category=\"General\" type=\"1\" flags=\"7\" "
    "format=\"0\"/>\n"
    "   <field name=\"plot\" title=\"Plot Summary\" category=\"Plot Summary\" type=\"2\" "
    "flags=\"0\" "
    "format=\"4\"/>\n"
    "   <field name=\"rating\" title=\"Rating\" category=\"Personal\" type=\"14\" flags=\"2\" "
    "format=\"4\">\n"
    "    <prop name=\"maximum\">5</prop>\n"
    "    <prop name=\"minimum\">1</prop>\n"
    "   </field>\n";

// A rating gets the country that the allowed values in kFields carry: "PG" becomes "PG (USA)".
// "NC17" also needs its hyphen, or the result would not be among them. An empty rating stays
// empty, so that no element is written for it.
std::string certification(std::string_view rating) {
  if (rating.empty()) return "";
  if (rating == "NC17") return "NC-17 (USA)";
  return std::string(rating) + " (USA)";
}

// Gives a whole document only when begin(), film() for each film and end() are called in that
// order on one stream; the writer keeps nothing between the calls but the last entry id.
class TellicoWriter : public FilmWriter {
 public:
  void begin(std::ostream& out) override {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE tellico PUBLIC \"-//Robby Stephenson/DTD Tellico V11.0//EN\" "
           "\"http://periapsis.org/tellico/dtd/v11/tellico.dtd\">\n"
           "<tellico xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\">\n"
           " <collection title=\"Cinetrove\" type=\"3\">\n"
        << kFields;
    for (const Custom& c : kCustom) {
      // Critiques and Awards are declared with type 2, like the plot in kFields, the others with
      // type 1, like the title.
      out << "   <field name=\"" << c.element << "\" title=\"" << c.header
          << "\" category=\"Recording\" type=\""
          << (std::string_view(c.header) == "Critiques" || std::string_view(c.header) == "Awards"
                  ? "2"
                  : "1")
          << "\" flags=\"0\" format=\"4\"/>\n";
    }
    out << "  </fields>\n";
  }

  void film(std::ostream& out, data::FlmRecord& film) override {
    auto text = [&](const char* header) { return field_text(film, *field_named(header)); };
    // An empty value writes no element, so a field missing from an entry means an empty field of
    // the film.
    auto one = [&](std::string_view element, const std::string& value) {
      if (!value.empty())
        out << "   <" << element << ">" << xml_escaped(value) << "</" << element << ">\n";
    };
    // Raised before use, so the ids of a document run from 1 without repeats.
    out << "  <entry id=\"" << ++id_ << "\">\n";
    // Every entry has its title element, so that none is empty.
    out << "   <title>" << xml_escaped(text("Title")) << "</title>\n";
    one("year", two_digits_to_year(text("Copyright Year")));
    if (const std::string g = text("Category"); !g.empty())
      out << "   <genres><genre>" << xml_escaped(g) << "</genre></genres>\n";
    one("certification", certification(text("Rating")));
    one("running-time", time_to_minutes(text("Play Time")));
    std::string cast;
    for (auto place : cast_fields()) {
      // Each name is the only column of its own cast element, the column the import reads. Empty
      // places are skipped, so the names close up: with only the third place filled, its name is
      // read back into the first.
      const std::string name = field_text_of(film, place);
      if (!name.empty()) cast += "<cast><column>" + xml_escaped(name) + "</column></cast>";
    }
    if (!cast.empty()) out << "   <casts>" << cast << "</casts>\n";
    if (const std::string d = text("Director"); !d.empty())
      out << "   <directors><director>" << xml_escaped(d) << "</director></directors>\n";
    if (const std::string p = text("Producer"); !p.empty())
      out << "   <producers><producer>" << xml_escaped(p) << "</producer></producers>\n";
    std::string writers;
    for (const char* w : {"Writer 1", "Writer 2"})
      if (const std::string n = text(w); !n.empty())
        writers += "<writer>" + xml_escaped(n) + "</writer>";
    if (!writers.empty()) out << "   <writers>" << writers << "</writers>\n";
    if (const std::string s = text("Company"); !s.empty())
      out << "   <studios><studio>" << xml_escaped(s) << "</studio></studios>\n";
    one("plot", text("Description"));
    one("rating", stars_to_rating(text("Stars")));
    for (const Custom& c : kCustom) one(c.element, text(c.header));
    out << "  </entry>\n";
  }

  void end(std::ostream& out) override { out << " </collection>\n</tellico>\n"; }

 private:
  static std::string field_text_of(data::FlmRecord& film, data::Str (*place)(data::FlmRecord&)) {
    // cast_fields() gives bare accessors, while field_text() wants a whole field: the one for the
    // first actor is copied and its accessor replaced, which leaves the field table's own entry
    // alone.
    FilmField f = *field_named("Lead Actor 1");
    f.field = place;
    return field_text(film, f);
  }
  long id_ = 0;
};

}  // namespace

std::unique_ptr<FilmWriter> tellico_writer() { return std::make_unique<TellicoWriter>(); }

}  // namespace cinetrove::exchange
