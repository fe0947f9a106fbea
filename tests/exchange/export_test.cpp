// Exporting the catalogue: CSV with its header and title order, Tellico
// valid against its document type, round trips byte for byte, a Tellico
// file with fields of its own, and a failed write leaving nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "exchange/exchange_fixture.h"

namespace cinetrove::testing {
namespace {

using Export = ExchangeFixture;

// A small catalogue through our own CSV: names, codes, pictures, a
// two-line description, characters that need quoting, an accented title.
const std::string kCatalogue =
    "Tape Number,Title,Episode,Category,Rating,Play Time,Record Date,Record Source,"
    "Copyright Year,Record Speed,Audio Type,Noise Reduction,Lead Actor 1,Lead Actress 1,"
    "Supporting Actress 3,Writer 1,Writer 2,Director,Producer,Company,Critiques,Awards,Stars,"
    "Description\n"
    "3,Zelig,,Comedy,PG,1:19,12/24/98,Bbc 2,83,SLP,Stereo,Yes,Woody Allen,Mia Farrow,Ellen "
    "Garrison,Woody Allen,,Woody Allen,Robert Greenhut,Orion,\"Clever, \"\"very\"\" clever\","
    "Bafta,*****,\"Line one.\n\nLine three & <more>.\"\n"
    "12,Am\xC3\xA9lie,,Comedy,R,2:02,1/05/01,Canal+,01,EP,HiFi,No,,Audrey Tautou,,,,"
    "Jean-Pierre Jeunet,,Ufa,,,None,\n"
    "1,Alien,Director's Cut,Horror,R,1:57,,,79,SP,Mono,No,Tom Skerritt,Sigourney Weaver,,Dan "
    "O'Bannon,Ronald Shusett,Ridley Scott,,20th Century Fox,,Oscar,****,A ship.\n";

// Goes in through import and out through export, so the row checks cover the form's rules as well
// as the writer.
TEST_F(Export, CsvHasTheHeaderAndOneRowAFilmInTitleOrder) {
  ASSERT_EQ(import({write("in.csv", kCatalogue)}).code, 0);
  const VerbResult r = export_to("out.csv");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Exported 3 films"), std::string::npos);
  const std::string csv = read("out.csv");
  // The full header is written whatever was imported: Counter and Lead Actor 2 stand here though
  // the input had no such columns.
  EXPECT_EQ(
      csv.substr(0, csv.find("\r\n")),
      "Tape Number,Counter,Title,Episode,Category,Rating,Play Time,Record Date,Record "
      "Source,Copyright Year,Record Speed,Audio Type,Noise Reduction,Lead Actor 1,Lead "
      "Actor 2,Lead Actress 1,Lead Actress 2,Supporting Actor 1,Supporting Actor 2,Supporting "
      "Actor 3,Supporting Actress 1,Supporting Actress 2,Supporting Actress 3,Writer 1,Writer "
      "2,Director,Producer,Company,Critiques,Awards,Stars,Description");
  // Each search begins with the line end, so the tape number can match only at the start of a row.
  // Alien was imported last and has to come out first.
  const auto alien = csv.find("\r\n1,,Alien,Director's Cut,Horror,R,1:57,,,79,SP,Mono,No,");
  const auto amelie = csv.find("\r\n12,,Am\xC3\xA9lie,");
  const auto zelig = csv.find("\r\n3,,Zelig,,Comedy,PG,1:19,12/24/98,Bbc 2,83,SLP,Stereo,Yes,");
  ASSERT_NE(alien, std::string::npos) << csv;
  ASSERT_NE(amelie, std::string::npos) << csv;
  ASSERT_NE(zelig, std::string::npos) << csv;
  // The accented title sorts among the plain letters: Alien, Amélie, Zelig. By byte value an
  // accented letter would come after z.
  EXPECT_LT(alien, amelie) << csv;
  EXPECT_LT(amelie, zelig);
  // Rows end in CRLF while the line breaks inside the description stay bare LF, and the empty line
  // between the two paragraphs survives storage.
  EXPECT_NE(csv.find(",\"Clever, \"\"very\"\" clever\",Bafta,*****,\"Line one.\n\nLine three & "
                     "<more>.\"\r\n"),
            std::string::npos)
      << csv;
}

// xmllint's verdict against Tellico's own DTD, found through a catalog so
// that nothing is fetched from the network.
std::string dtd_check(const std::string& dir, const std::string& file) {
  // The catalog maps the document type's public name to the installed copy. It is written into the
  // test's directory and goes away with it.
  const std::string catalog = dir + "/catalog.xml";
  std::ofstream(catalog)
      << "<?xml version=\"1.0\"?>\n<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">"
         "<public publicId=\"-//Robby Stephenson/DTD Tellico V11.0//EN\" "
         "uri=\"file:///usr/share/tellico/tellico.dtd\"/></catalog>\n";
  // xmllint reports on standard error and popen reads standard output, so the two are joined.
  // Otherwise the report would be missing from the result.
  const std::string cmd = "XML_CATALOG_FILES='" + catalog +
                          "' xmllint --nonet --noout --dtdvalid /usr/share/tellico/tellico.dtd '" +
                          file + "' 2>&1";
  std::string out;
  if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // An empty result means valid to the caller, so a failing exit without any output has to be
    // turned into text.
    if (::pclose(p) != 0 && out.empty()) out = "xmllint failed";
  }
  return out;
}

// Checks the stored short forms as they are spelt out for Tellico, then the whole file against its
// document type.
TEST_F(Export, TellicoIsAValidVideoCollectionWithItsOwnFields) {
  ASSERT_EQ(import({write("in.csv", kCatalogue)}).code, 0);
  ASSERT_EQ(export_to("out.xml").code, 0);
  const std::string xml = read("out.xml");
  EXPECT_NE(xml.find("<tellico xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\">"),
            std::string::npos);
  EXPECT_NE(xml.find("<collection title=\"Cinetrove\" type=\"3\">"), std::string::npos);
  // The stored values are widened: 83 becomes 1983, 1:19 becomes 60 + 19 = 79 minutes, and PG
  // gains its country. The cast holds lead actor 1, lead actress 1 and supporting actress 3 one
  // after another, since the empty places between them are left out.
  EXPECT_NE(
      xml.find("   <title>Zelig</title>\n   <year>1983</year>\n   <genres><genre>Comedy</genre>"
               "</genres>\n   <certification>PG (USA)</certification>\n   <running-time>79"
               "</running-time>\n   <casts><cast><column>Woody Allen</column></cast><cast>"
               "<column>Mia Farrow</column></cast><cast><column>Ellen Garrison</column>"
               "</cast></casts>\n"),
      std::string::npos)
      << xml;
  // The other side of the century window: Amélie's stored 01 is written as 2001, not 1901.
  EXPECT_NE(xml.find("<year>2001</year>"), std::string::npos);
  // Markup characters are escaped, the empty line is kept, and five asterisks become the number 5.
  EXPECT_NE(
      xml.find("<plot>Line one.\n\nLine three &amp; &lt;more&gt;.</plot>\n   <rating>5</rating>"),
      std::string::npos);
  // The tape number travels in a field called location, which the file has to declare before
  // entries can use it. Its title carries the form's own label.
  EXPECT_NE(xml.find("<field name=\"location\" title=\"Tape Number\""), std::string::npos);
  EXPECT_NE(xml.find("<location>3</location>"), std::string::npos);
  EXPECT_NE(xml.find("<created>12/24/98</created>"), std::string::npos);
  // The skip comes after the text checks, so those still run on a machine without the tools. The
  // shell command succeeds only when both xmllint and the DTD are present.
  if (std::system("command -v xmllint >/dev/null && test -f /usr/share/tellico/tellico.dtd") != 0)
    GTEST_SKIP() << "xmllint or Tellico's DTD missing (scripts/deps.sh installs them)";
  EXPECT_EQ(dtd_check(dir.string(), path("out.xml")), "");
}

// Compares the first export with a second one made from its re-import, not with the input, whose
// header leaves out columns that the exporter writes.
TEST_F(Export, ExportImportExportGivesTheSameBytes) {
  ASSERT_EQ(import({write("in.csv", kCatalogue)}).code, 0);
  for (const char* ext : {".csv", ".tsv", ".xml", ".tc"}) {
    const std::string first = std::string("first") + ext, second = std::string("second") + ext;
    ASSERT_EQ(export_to(first).code, 0) << ext;
    // Into an empty catalogue of its own.
    std::filesystem::create_directories(dir / ext);
    // Each format gets its own catalogue because an import adds and does not replace: in a shared
    // one the second export would hold the same films twice.
    host::RecordStore fresh((dir / ext).string(), kTestOwner);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(exchange::import_main(fresh, {path(first)}, out, err), 0) << ext << drain(err);
    std::fclose(out);
    out = std::tmpfile();
    err = std::tmpfile();
    ASSERT_EQ(exchange::export_main(fresh, {path(second)}, out, err), 0) << ext;
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(read(first), read(second)) << ext;
    // read() gives an empty string for a missing file, so two missing exports would pass the
    // comparison above.
    EXPECT_FALSE(read(first).empty()) << ext;
  }
}

// A Tellico file as Tellico writes one: its own default fields by name,
// custom fields titled in the user's words, two genres, eleven cast
// members and a field with no meaning here.
const std::string kTellico = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tellico PUBLIC "-//Robby Stephenson/DTD Tellico V11.0//EN" "http://periapsis.org/tellico/dtd/v11/tellico.dtd">
<tellico xmlns="http://periapsis.org/tellico/" syntaxVersion="11">
 <collection title="My Videos" type="3">
  <fields>
   <field name="_default"/>
   <field name="tape" title="Tape" category="Personal" type="1" flags="0" format="4"/>
   <field name="ctr" title="Counter Number" category="Personal" type="1" flags="0" format="4"/>
   <field name="recorded" title="Date Recorded" category="Personal" type="1" flags="0" format="4"/>
   <field name="speed" title="Tape speed" category="Personal" type="1" flags="0" format="4"/>
   <field name="shelfcolour" title="Shelf Colour" category="Personal" type="1" flags="0" format="4"/>
  </fields>
  <entry id="1">
   <title>brazil</title>
   <year>1985</year>
   <genres><genre>Satire</genre><genre>Science Fiction</genre></genres>
   <certification>R (USA)</certification>
   <running-time>142</running-time>
   <casts>
    <cast><column>Jonathan Pryce</column><column>Sam Lowry</column></cast>
    <cast><column>Robert De Niro</column><column>Tuttle</column></cast>
    <cast><column>A3</column></cast><cast><column>A4</column></cast><cast><column>A5</column></cast>
    <cast><column>A6</column></cast><cast><column>A7</column></cast><cast><column>A8</column></cast>
    <cast><column>A9</column></cast><cast><column>A10</column></cast><cast><column>A11</column></cast>
   </casts>
   <directors><director>terry gilliam</director></directors>
   <writers><writer>Tom Stoppard</writer><writer>Charles McKeown</writer></writers>
   <studios><studio>Universal</studio></studios>
   <plot>A clerk &amp; a dream.</plot>
   <rating>4</rating>
   <tape>42</tape>
   <ctr>1200</ctr>
   <recorded>6/1/96</recorded>
   <speed>lp</speed>
   <shelfcolour>red</shelfcolour>
  </entry>
  <entry id="2">
   <title>Second</title>
   <recorded>99/99/99</recorded>
  </entry>
 </collection>
</tellico>
)";

// Imports the same file twice, first with two bad values and then mended. The film count at the
// end also shows that the first attempt stored nothing.
TEST_F(Export, TellicoImportTakesStandardAndCustomFields) {
  const std::string file = write("mine.xml", kTellico);
  VerbResult r = import({file});
  // "lp" is not a speed the form offers, and the second date is impossible.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(file + ":13: Record Speed \"lp\" is not one of SP, EP, SLP, Unk"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(file + ":37: Record Date \"99/99/99\" is not a date"), std::string::npos)
      << r.err;
  std::string fixed = kTellico;
  // The tag is part of the search, so the nine characters replaced are exactly the speed element's
  // opening tag and its value. The eight characters of the date are removed, since an empty date
  // is accepted.
  fixed.replace(fixed.find("<speed>lp"), 9, "<speed>slp");
  fixed.replace(fixed.find("99/99/99"), 8, "");
  r = import({write("mine.xml", fixed)});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("fields skipped: Shelf Colour"), std::string::npos) << r.out;
  // What has no place is reported without failing the import. A film has one category, so the
  // second genre is left over. It has ten cast places, two leads and three supporting for actors
  // and the same for actresses, so the eleventh member is left over too.
  EXPECT_NE(r.out.find("left out: Science Fiction, A11"), std::string::npos) << r.out;
  const auto f = films();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].MAIN_TITLE.trimmed(), "Brazil");
  // Only the last two digits of 1985 are stored.
  EXPECT_EQ(f[0].COPYRIGHT_YR.view(), "85");
  EXPECT_EQ(f[0].CATAGORY.trimmed(), "Satire");
  // The country after the rating is dropped, the reverse of what the export adds.
  EXPECT_EQ(f[0].MPB_RATING.trimmed(), "R");
  // 142 minutes are 2 hours and 22 minutes. The blank in front right-aligns the time in five
  // places.
  EXPECT_EQ(f[0].PLAYTIME.view(), " 2:22");
  // The first column of a cast row is the player and the second the role, so Sam Lowry must not
  // turn up as an actor. Places are filled in file order: members 1 to 5 are actors, 6 to 10
  // actresses.
  EXPECT_EQ(f[0].LEAD_ACTOR_1.trimmed(), "Jonathan Pryce");
  EXPECT_EQ(f[0].LEAD_ACTOR_2.trimmed(), "Robert De Niro");
  EXPECT_EQ(f[0].SUPP_ACTOR_3.trimmed(), "A5");
  EXPECT_EQ(f[0].LEAD_ACTRS_1.trimmed(), "A6");  // the actress places follow the actors'
  EXPECT_EQ(f[0].SUPP_ACTRS_3.trimmed(), "A10");
  EXPECT_EQ(f[0].DIRECTOR.trimmed(), "Terry Gilliam");
  EXPECT_EQ(f[0].WRITER_2.trimmed(), "Charles McKeown");
  EXPECT_EQ(f[0].PROD_COMPANY.trimmed(), "Universal");
  EXPECT_EQ(f[0].DESCRIPTION.trimmed(), "A clerk & a dream.");
  // The number 4 becomes four asterisks, which the export turns back into a number.
  EXPECT_EQ(f[0].STARS.trimmed(), "****");
  EXPECT_EQ(f[0].TAPE_NUMBER.view(), "  42");
  EXPECT_EQ(f[0].COUNTER_NUM.trimmed(), "1200");
  // The month is padded with a blank and the day with a zero, so 6/1/96 fills all eight places.
  EXPECT_EQ(f[0].RECORD_DATE.view(), " 6/01/96");
  // Choices are matched without regard to case and stored in the form's spelling.
  EXPECT_EQ(f[0].SRECORDSPEED.trimmed(), "SLP");
}

TEST_F(Export, ForeignAndBrokenTellicoFilesAreErrors) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // Three stages at which a file can be turned down: well-formed XML of the wrong collection type,
  // XML that breaks off before its closing tags, and a .tc file that is not a zip archive.
  const Case cases[] = {
      {"books.xml",
       "<tellico xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\"><collection "
       "title=\"B\" type=\"2\"/></tellico>",
       ":1: a Tellico collection of type 2 is not a video collection"},
      {"cut.xml", "<tellico><collection title=\"V\" type=\"3\">\n<entry id=\"1\">",
       ": not a well-formed XML file"},
      {"notzip.tc", "this is not a zip", ": not a Tellico .tc file"},
  };
  for (const Case& c : cases) {
    const std::string file = write(c.name, c.bytes);
    const VerbResult r = import({file});
    EXPECT_EQ(r.code, 1) << c.name;
    // The file name is looked for apart from the message, because only the first case has a line
    // number between them.
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
  }
}

TEST_F(Export, ADirectoryWithoutACatalogueIsAnErrorNotAnEmptyExport) {
  const VerbResult r = export_to("out.csv");
  // Exit code 2 means the verb could not start on this catalogue or was called wrongly. A failure
  // in the work itself gives 1, as with the missing directory in the next test.
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(dir.string() + " holds no catalogue (no CINETRV.DAT)"), std::string::npos)
      << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir));  // no data file made, no export written
}

TEST_F(Export, AFailedWriteLeavesNoFileAndWrongUseIsTwo) {
  ASSERT_EQ(import({write("in.csv", kCatalogue)}).code, 0);
  const VerbResult missing_dir = export_to("no/such/dir/out.csv");
  // The arguments are in order and the catalogue opens, so this counts as a failed write and not
  // as wrong use. The missing parent directories must not be created on the way.
  EXPECT_EQ(missing_dir.code, 1);
  EXPECT_NE(missing_dir.err.find("nothing written"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("no")));
  // An ending that names no known format, and no file name at all.
  EXPECT_EQ(export_to("out.pdf").code, 2);
  EXPECT_EQ(run(false, {}).code, 2);
  // An existing file is replaced only by a whole export.
  write("keep.csv", "old");
  ASSERT_EQ(export_to("keep.csv").code, 0);
  EXPECT_NE(read("keep.csv"), "old");
  // A partial file under this name must not stay beside the finished export.
  EXPECT_FALSE(std::filesystem::exists(path("keep.csv.part")));
}

}  // namespace
}  // namespace cinetrove::testing
