// Importing collection files: our own CSV, another program's columns,
// characters outside code page 437, broken files; every value through the
// form's rules, the lists filled once, nothing written on an error.
#include <gtest/gtest.h>

#include "exchange/exchange_fixture.h"
#include "exchange/film_entry.h"
#include "exchange/import_run.h"
#include "host/cp437.h"

namespace cinetrove::testing {
namespace {

using Import = ExchangeFixture;

// The same columns in the same order as the header the exporter writes, so these tests feed import
// what export produces.
const std::string kOwnHeader =
    "Tape Number,Counter,Title,Episode,Category,Rating,Play Time,Record Date,Record Source,"
    "Copyright Year,Record Speed,Audio Type,Noise Reduction,Lead Actor 1,Lead Actor 2,"
    "Lead Actress 1,Lead Actress 2,Supporting Actor 1,Supporting Actor 2,Supporting Actor 3,"
    "Supporting Actress 1,Supporting Actress 2,Supporting Actress 3,Writer 1,Writer 2,Director,"
    "Producer,Company,Critiques,Awards,Stars,Description\r\n";

// Follows two films from their typed spelling to the stored fields, then imports the file again to
// show which parts repeat.
TEST_F(Import, OwnCsvGoesThroughTheFormsRules) {
  const std::string file = write(
      "own.csv",
      kOwnHeader +
          "12,00340,the big sleep,,film noir,NR,1:54,3/7/95,channel 4,46,SP,Mono,No,"
          "Humphrey Bogart,,Lauren Bacall,,,,,,,,william faulkner,,howard hawks,,warner,"
          "Sharp,None,****,\"Marlowe takes a case.\nA second line.\"\r\n"
          "7,,Casablanca,,Film Noir,PG,1:42,,Channel 4,42,EP,HiFi,Yes,Humphrey Bogart,,,,,,,,,,"
          ",,,,,,,,\r\n");
  const VerbResult r = import({file});
  ASSERT_EQ(r.code, 0) << r.err;
  // Humphrey Bogart plays in both films but counts once, and the company Warner goes into the
  // names list, which makes five. The codes are the category, given in two spellings, and the
  // record source.
  EXPECT_NE(r.out.find("Added 2 films, 5 names and 2 codes; 0 fields cut, 0 characters replaced."),
            std::string::npos)
      << r.out;
  const auto f = films();
  ASSERT_EQ(f.size(), 2u);
  // The tape number is right-aligned in its four places, while the counter keeps its leading zeros
  // as text.
  EXPECT_EQ(f[0].TAPE_NUMBER.view(), "  12");
  EXPECT_EQ(f[0].COUNTER_NUM.view(), "00340");
  EXPECT_EQ(f[0].MAIN_TITLE.trimmed(), "The Big Sleep");  // proper-cased: it began in small letters
  EXPECT_EQ(f[0].CATAGORY.trimmed(), "Film Noir");
  EXPECT_EQ(f[0].PLAYTIME.view(), " 1:54");
  EXPECT_EQ(f[0].RECORD_DATE.view(), " 3/07/95");
  EXPECT_EQ(f[0].RECORD_SOURC.trimmed(), "Channel 4");
  EXPECT_EQ(f[0].COPYRIGHT_YR.view(), "46");
  EXPECT_EQ(f[0].LEAD_ACTOR_1.trimmed(), "Humphrey Bogart");
  EXPECT_EQ(f[0].WRITER_1.trimmed(), "William Faulkner");  // staff names are proper-cased
  EXPECT_EQ(f[0].PROD_COMPANY.trimmed(), "Warner");
  EXPECT_EQ(f[0].STARS.trimmed(), "****");
  // The description is stored as lines of 65 places. The first sentence has 21 characters, so 44
  // blanks follow, and the line break moves the second sentence to offset 65.
  EXPECT_EQ(f[0].DESCRIPTION.view().substr(0, 65),
            "Marlowe takes a case." + std::string(65 - 21, ' '));
  EXPECT_EQ(f[0].DESCRIPTION.view().substr(65, 14), "A second line.");
  EXPECT_EQ(f[1].TAPE_NUMBER.view(), "   7");
  EXPECT_EQ(f[1].SAUDIOTYPE.trimmed(), "HiFi");
  // The list comes back sorted by its key, so Howard Hawks stands before Humphrey Bogart although
  // Bogart came first in the row.
  EXPECT_EQ(names(), (std::vector<std::string>{"Howard Hawks", "Humphrey Bogart", "Lauren Bacall",
                                               "Warner", "William Faulkner"}));
  // The letter in front is the code's type, which keeps categories and record sources apart in one
  // list.
  EXPECT_EQ(codes(), (std::vector<std::string>{"C:Film Noir", "S:Channel 4"}));

  // A second import adds the films again (it never replaces) and adds no
  // name or code twice.
  const VerbResult again = import({file});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_NE(again.out.find("Added 2 films, 0 names and 0 codes"), std::string::npos) << again.out;
  // Two films from each import, with no check for films already there.
  EXPECT_EQ(films().size(), 4u);
  EXPECT_EQ(names().size(), 5u);
}

TEST_F(Import, ANameSpeltWithOtherAccentsOrCaseIsAddedOnce) {
  // The names list compares without regard to case or accent.
  const VerbResult r = import(
      {write("names.csv", "Title,Cast\nOne,Zo\xC3\xAB Bell\nTwo,ZOE BELL\nThree,Zoe Bell\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Added 3 films, 1 name and 0 codes"), std::string::npos) << r.out;
  // The first spelling met is the one kept; the two later ones count as the same name. Byte 89 is
  // the e with diaeresis in code page 437.
  EXPECT_EQ(names(), (std::vector<std::string>{"Zo\x89 Bell"}));
}

// Covers column names that differ from the form's labels, lists of people in one column, and
// values in another notation.
TEST_F(Import, AnotherProgramsColumnsAreMatchedLoosely) {
  const std::string long_plot(70, 'x');
  const std::string file =
      write("other.csv",
            "Movie,Year,Genre,MPAA,Runtime,Starring,Overview,Studio,Shelf,IMDb Link\n"
            "Alien,1979,\"Horror, Science Fiction\",r,117,\"Sigourney Weaver; Tom Skerritt; John "
            "Hurt\",\"" +
                std::string(60, 'w') + " " + long_plot +
                "\",20th Century Fox,B7,http://x\n"
                "Heat,1995,Crime,NC-17 (USA),2:50,\"Al Pacino, Robert De Niro\",,,,\n");
  const VerbResult r = import({file});
  ASSERT_EQ(r.code, 0) << r.err;
  // A column that matches nothing is named in the summary and does not fail the import.
  EXPECT_NE(r.out.find("columns skipped: IMDb Link"), std::string::npos) << r.out;
  // The genre column may hold a list, but the film has room for one category, so the rest is
  // reported.
  EXPECT_NE(r.out.find("left out: Science Fiction"), std::string::npos) << r.out;
  const auto f = films();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].MAIN_TITLE.trimmed(), "Alien");
  EXPECT_EQ(f[0].COPYRIGHT_YR.view(), "79");
  EXPECT_EQ(f[0].CATAGORY.trimmed(), "Horror");
  // The rating was written as a small r. Ratings are brought to the form's spelling in the same
  // way as the other choices.
  EXPECT_EQ(f[0].MPB_RATING.trimmed(), "R");
  // A bare number is taken as minutes: 117 is 1 hour and 57 minutes. The second film's 2:50 is
  // already in hours and minutes and passes through.
  EXPECT_EQ(f[0].PLAYTIME.view(), " 1:57");
  // The list is split at semicolons here and at commas in the second film. The third name moves on
  // to the first supporting actor, after both lead actor places.
  EXPECT_EQ(f[0].LEAD_ACTOR_1.trimmed(), "Sigourney Weaver");
  EXPECT_EQ(f[0].LEAD_ACTOR_2.trimmed(), "Tom Skerritt");
  EXPECT_EQ(f[0].SUPP_ACTOR_1.trimmed(), "John Hurt");
  EXPECT_EQ(f[0].PROD_COMPANY.trimmed(), "20th Century Fox");
  // The shelf mark goes into the tape number, which therefore has to accept letters.
  EXPECT_EQ(f[0].TAPE_NUMBER.view(), "  B7");
  // The plot is word-wrapped: the second word does not fit beside the first.
  EXPECT_EQ(f[0].DESCRIPTION.view().substr(0, 65), std::string(60, 'w') + "     ");
  // A word longer than a line is broken: of the 70 letters, 65 fill the second line and the other
  // 5 start the third at offset 130.
  EXPECT_EQ(f[0].DESCRIPTION.view().substr(65, 65), std::string(65, 'x'));
  EXPECT_EQ(f[0].DESCRIPTION.view().substr(130, 5), "xxxxx");
  // Both the country and the hyphen are dropped to reach the form's own NC17.
  EXPECT_EQ(f[1].MPB_RATING.trimmed(), "NC17");
  EXPECT_EQ(f[1].PLAYTIME.view(), " 2:50");
  EXPECT_EQ(f[1].LEAD_ACTOR_2.trimmed(), "Robert De Niro");
}

TEST_F(Import, CharactersOutsideTheCodePageAndWidthsAreCountedAndTheTapeRightAligned) {
  // Four characters lie outside the code page: two curly quotes and a long dash in the title, and
  // a non-breaking hyphen in the director's name. The plot has eight lines, one more than the
  // record holds.
  const std::string file =
      write("wide.csv",
            "Title,Director,Tape,Plot\n"
            "\xE2\x80\x9C"
            "Am\xC3\xA9"
            "lie\xE2\x80\x9D \xE2\x80\x94 " +
                std::string(60, 'a') +
                ",Jean\xE2\x80\x91Pierre Jeunet,12345,\"1\n2\n3\n4\n5\n6\n7\n8 no room\"\n");
  const VerbResult r = import({file});
  ASSERT_EQ(r.code, 0) << r.err;
  // The quotes and dashes have nearest spellings; é is in the code page.
  // Cut: the title, the tape number and the plot's eighth line.
  EXPECT_NE(r.out.find("3 fields cut, 4 characters replaced"), std::string::npos) << r.out;
  const auto f = films();
  ASSERT_EQ(f.size(), 1u);
  // Byte 82 is the accented e in code page 437, so the two UTF-8 bytes have become one. The curly
  // quotes and the long dash turn into their plain forms.
  EXPECT_EQ(f[0].MAIN_TITLE.view().substr(0, 11),
            "\"Am\x82"
            "lie\" - ");
  EXPECT_EQ(f[0].DIRECTOR.trimmed(), "Jean-Pierre Jeunet");
  // Five digits are cut at the right to the four that fit, so no blank is left in front.
  EXPECT_EQ(f[0].TAPE_NUMBER.view(), "1234");
  // Six lines of 65 come before this one. Reading from there to the end of the field gives exactly
  // one line, so the description ends with its seventh.
  EXPECT_EQ(f[0].DESCRIPTION.view().substr(6 * 65), "7" + std::string(64, ' '));
}

// Lets three films go in before the fault, so that there is something to undo.
TEST_F(Import, AFilmThatCannotBeWrittenLeavesNoFilmAndNoName) {
  // The disk fills up at the fourth film.
  int adds = 0;
  // The hook sees each store operation. It fails the fourth and later adds to the film file and
  // lets other operations through, including adds to the names list.
  store.set_fault_hook([&](std::string_view op, std::string_view name) {
    if (op == "add" && name == "CINETRV.DAT" && ++adds > 3) return host::Status(90, "disk full");
    return host::Status::ok();
  });
  std::string csv = "Title,Director\n";
  for (int i = 0; i < 6; ++i)
    csv += "Film " + std::to_string(i) + ",Director " + std::to_string(i) + "\n";
  const std::string file = write("six.csv", csv);
  const VerbResult r = import({file});
  // The hook refers to the local counter, and the checks below read through the same store, so it
  // is taken out first.
  store.set_fault_hook(nullptr);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(file + ":5: the film could not be written: disk full"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out.find("Added"), std::string::npos) << "a failed import must not say it added";
  EXPECT_TRUE(films().empty());
  EXPECT_TRUE(names().empty());
}

TEST_F(Import, BrokenFilesAreNamedWithTheirLineAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // printed as FILE:LINE: message
  };
  // Each message starts with its line number, so it can be joined straight to the file name. The
  // lone byte E9 is an accented e in Latin-1 but not valid UTF-8. In the .tsv case the semicolon
  // is not tried as a separator, so "Title;Year" stays one unknown column name.
  const Case cases[] = {
      {"quote.csv", "Title,Plot\nOne,fine\nTwo,\"never closed\n", ":3: a quote opened here"},
      {"date.csv", "Title,Record Date\nOne,1/5/95\nTwo,13/45/95\n",
       ":3: Record Date \"13/45/95\" is not a date"},
      {"latin1.csv", "Title\nOne\nCaf\xE9\n", ":3: Title: the text is not UTF-8"},
      {"empty.csv", "", ":1: the file is empty"},
      {"choice.csv", "Title,Audio Type\nOne,Quadraphonic\n",
       ":2: Audio Type \"Quadraphonic\" is not one of Mono, Stereo, HiFi"},
      {"extra.csv", "Title\nOne,surplus\n", ":2: the row has 2 fields"},
      // A header naming nothing the film record holds would add blank films.
      {"foreign.csv", "Foo,Bar\nX,1990\nY,1991\n", ":1: no column names a field of a film"},
      {"nothing.tsv", "Foo\tTitle;Year\nX\tX;1990\n", ":1: no column names a field of a film"},
  };
  // The cases share one catalogue, so it has to be still empty after each of them.
  for (const Case& c : cases) {
    const std::string file = write(c.name, c.bytes);
    const VerbResult r = import({file});
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_NE(r.err.find(file + c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("Nothing imported"), std::string::npos) << c.name;
    EXPECT_TRUE(films().empty()) << c.name;
  }
  // A file that cannot be read says why, as the system puts it.
  const VerbResult missing = import({path("nothere.csv")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find(path("nothere.csv") + ": cannot be read: No such file or directory"),
            std::string::npos)
      << missing.err;
  // The name has a valid ending, so the directory gets past the check on file types and fails on
  // reading.
  std::filesystem::create_directory(path("folder.csv"));
  const VerbResult folder = import({path("folder.csv")});
  EXPECT_NE(folder.err.find(path("folder.csv") + ": cannot be read: Is a directory"),
            std::string::npos)
      << folder.err;
  // Several files: an error in the second keeps the first out too.
  const VerbResult two = import({write("good.csv", "Title\nFine\n"), path("date.csv")});
  EXPECT_EQ(two.code, 1);
  EXPECT_TRUE(films().empty());
  EXPECT_TRUE(names().empty());
}

// The separator is taken from the header alone: a semicolon is used when the header has one and no
// comma.
TEST_F(Import, ASpreadsheetsSemicolonsAreTheSeparator) {
  // Saved where the comma is the decimal sign: "Title;Year", quotes as in CSV.
  const VerbResult r =
      import({write("semi.csv", "Title;Year;Cast\r\nX;1990;\"Ann Lee; Bo Berg\"\r\nY;85;\r\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  // The summary mentions the separator because it was worked out and not given by the file's
  // ending.
  EXPECT_NE(r.out.find("read with \";\" between the fields"), std::string::npos) << r.out;
  const auto f = films();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].MAIN_TITLE.trimmed(), "X");
  EXPECT_EQ(f[0].COPYRIGHT_YR.view(), "90");
  // The semicolon inside the quotes does not end the field. It then separates the names within the
  // cast column.
  EXPECT_EQ(f[0].LEAD_ACTOR_2.trimmed(), "Bo Berg");
  EXPECT_EQ(f[1].COPYRIGHT_YR.view(), "85");
  // A comma anywhere in the header keeps the comma: the semicolon is a value.
  const VerbResult comma = import({write("comma.csv", "Title,Note\nA;B,c;d\n")});
  ASSERT_EQ(comma.code, 0) << comma.err;
  // The ordinary comma is not worth a line in the summary.
  EXPECT_EQ(comma.out.find("between the fields"), std::string::npos) << comma.out;
  // Record order puts the film just added last. A title is not a list, so its semicolon stays.
  EXPECT_EQ(films().back().MAIN_TITLE.trimmed(), "A;B");
}

// Two of the four rows hold no usable value, in two ways that are treated differently.
TEST_F(Import, ARowWithValuesOnlyInSkippedColumnsIsNoFilm) {
  const VerbResult r = import({write("rows.csv",
                                     "Title,IMDb Link,Year\n"
                                     "Heat,http://a,1995\n"
                                     ",http://b,\n"
                                     ",,\n"
                                     "Ran,,1985\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Added 2 films"), std::string::npos) << r.out;
  // Just the row holding a link is counted. The row with no values at all is passed over without a
  // word.
  EXPECT_NE(r.out.find("1 row with values only in skipped columns passed over"), std::string::npos)
      << r.out;
  EXPECT_EQ(films().size(), 2u);
}

TEST_F(Import, YearsTheTwoDigitsCannotGiveBackAreCounted) {
  // The film record keeps two digits: 30-99 are read back as 19yy, 00-29 as 20yy.
  const VerbResult r = import({write("years.csv",
                                     "Title,Year\n"
                                     "Metropolis,1927\n"
                                     "Ran,1985\n"
                                     "Dune,2021\n"
                                     "Later,2031\n"
                                     "Own,46\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  // 1927 would come back as 2027 and 2031 as 1931, so these two are counted. The 46 was given as
  // two digits and has no century to lose.
  EXPECT_NE(r.out.find("0 characters replaced, 2 years outside 1930-2029 kept as two digits."),
            std::string::npos)
      << r.out;
  std::vector<std::string> stored;
  for (auto& f : films()) stored.emplace_back(f.COPYRIGHT_YR.view());
  // The years outside the window are still stored, cut to their last two digits like the others.
  EXPECT_EQ(stored, (std::vector<std::string>{"27", "85", "21", "31", "46"}));
  // Within the window the summary says nothing of years; our own column
  // takes four digits too.
  const VerbResult own = import({write("own4.csv", "Title,Copyright Year\nA,1930\nB,2029\n")});
  ASSERT_EQ(own.code, 0) << own.err;
  EXPECT_EQ(own.out.find("years outside"), std::string::npos) << own.out;
  // The first import left five films, so index 5 is the first film of the second.
  EXPECT_EQ(films()[5].COPYRIGHT_YR.view(), "30");

  struct Back {
    const char* yy;
    const char* year;
  };
  // Both edges of the window from each side, and a blank field, which must give no year and not
  // 2000.
  for (const Back& b : {Back{"30", "1930"}, Back{"99", "1999"}, Back{"00", "2000"},
                        Back{"29", "2029"}, Back{"  ", ""}}) {
    EXPECT_EQ(exchange::two_digits_to_year(b.yy), b.year) << b.yy;
  }
}

TEST_F(Import, ADryRunWithoutACatalogueChecksAgainstAnEmptyOneAndMakesNone) {
  const std::string file = write("dry.csv", "Title,Genre\nVertigo,thriller\nX,Film Noir,extra\n");
  // A dry run reports errors with the same line numbers and exit code as a real import. The third
  // row has one field more than the header.
  const VerbResult bad = import({"--dry-run", file});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find(file + ":3: the row has 3 fields"), std::string::npos) << bad.err;
  write("dry.csv", "Title,Genre\nVertigo,thriller\nRan,Thriller\n");
  const VerbResult good = import({"--dry-run", file});
  EXPECT_EQ(good.code, 0) << good.err;
  // Both rows give the same category once its case is evened out, so one code is counted.
  EXPECT_NE(good.out.find("2 films, 0 names and 1 code would be added"), std::string::npos)
      << good.out;
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    left.push_back(e.path().filename().string());
  // The input file alone remains: the dry run must not create an empty catalogue in order to have
  // something to check against.
  EXPECT_EQ(left, (std::vector<std::string>{"dry.csv"}));
}

// A header without rows is a valid file with nothing in it, unlike an empty file, which is an
// error.
TEST_F(Import, AHeaderOnlyAddsNothingAndADryRunWritesNothing) {
  const VerbResult header = import({write("header.csv", kOwnHeader)});
  EXPECT_EQ(header.code, 0) << header.err;
  EXPECT_NE(header.out.find("Added 0 films"), std::string::npos);

  const std::string file = write("dry.csv", "Title,Director\nVertigo,alfred hitchcock\n");
  const VerbResult dry = import({"--dry-run", file});
  EXPECT_EQ(dry.code, 0) << dry.err;
  // The wording differs from that of a real import, which says "Added", so the summary cannot be
  // mistaken for work done.
  EXPECT_NE(dry.out.find("Dry run, nothing written: 1 film, 1 name and 0 codes would be added"),
            std::string::npos)
      << dry.out;
  EXPECT_TRUE(films().empty());
  EXPECT_TRUE(names().empty());
}

TEST_F(Import, WrongUseIsExitCodeTwo) {
  const std::string file = write("films.csv", "Title\nX\n");
  // No file, an unknown option, and an ending that is not supported. The last file does not exist
  // either, but a missing .csv gives 1, so code 2 shows that the ending is judged before the file
  // is read.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--force", file}, {path("films.ods")}}) {
    EXPECT_EQ(import(args).code, 2);
  }
  EXPECT_TRUE(films().empty());
}

TEST_F(Import, AFilmFileOfAnotherOwnerIsRefused) {
  {
    // The inner scope closes this store before the import starts. If it stayed open, the refusal
    // could come from the file being in use and not from its owner.
    host::RecordStore other(dir.string(), "OTHER01");
    data::Mem mem;
    data::Files files(other, mem);
    ASSERT_TRUE(files.films().create().good());
  }
  const VerbResult r = import({write("f.csv", "Title\nX\n")});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("CINETRV.DAT"), std::string::npos) << r.err;
}

// Builds the run directly, since import_main draws no bar when standard error is a temporary file,
// as the last part of the test confirms.
TEST_F(Import, AProgressBarIsDrawnForABigFileAndClearedAtTheEnd) {
  std::string csv = "Title\n";
  for (int i = 0; i < 5000; ++i) csv += "Film " + std::to_string(i) + "\n";
  const std::string file = write("big.csv", csv);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  {
    // The order is open, read, finish. An empty string from open means that it succeeded. The
    // scope ends the run before the streams it writes to are closed.
    exchange::ImportRun run(store, {.dry_run = false, .progress = true}, out, err);
    ASSERT_EQ(run.open(), "");
    run.read(file);
    EXPECT_EQ(run.finish(), 0);
  }
  std::fclose(out);
  const std::string bar = drain(err);
  // Drawn once past the first few thousand films, up to the whole file,
  // then wiped.
  EXPECT_NE(bar.find("\r[################"), std::string::npos) << bar;
  EXPECT_NE(bar.find("100% 5000 films"), std::string::npos) << bar;
  // Ten per cent would be 500 of the 5000 films, which is too early for a bar that waits for 2000.
  EXPECT_EQ(bar.find(" 10% "), std::string::npos) << "drawn before 2000 films were read";
  // After wiping the bar the cursor has to be back at the start of the line, so that later output
  // begins there.
  EXPECT_EQ(bar.substr(bar.size() - 1), "\r");
  EXPECT_EQ(films().size(), 5000u);

  // Small files and a standard error that is not a terminal get none.
  std::FILE* out2 = std::tmpfile();
  std::FILE* err2 = std::tmpfile();
  // This adds the 5000 films a second time, but only what reaches standard error matters here.
  EXPECT_EQ(exchange::import_main(store, {file}, out2, err2), 0);
  std::fclose(out2);
  EXPECT_EQ(drain(err2), "");
}

TEST_F(Import, ACatalogueInUseByARunningCinetroveIsRefused) {
  data::Mem mem;
  data::Files holder(store, mem);
  ASSERT_TRUE(holder.films().create().good());  // this run holds the claim on the film file
  // A second store on the same directory stands in for another run. It has the right owner, so the
  // claim held above is the only reason to refuse it.
  host::RecordStore other(dir.string(), kTestOwner);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int code = exchange::import_main(other, {write("f.csv", "Title\nX\n")}, out, err);
  std::fclose(out);
  const std::string said = drain(err);
  EXPECT_EQ(code, 2);
  EXPECT_NE(said.find("in use by a running Cinetrove"), std::string::npos) << said;
}

}  // namespace
}  // namespace cinetrove::testing
