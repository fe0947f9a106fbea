// A catalogue in a fresh temporary directory for import and export tests:
// files written there, the verbs run on it with what they print captured,
// and the film, names and codes files read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/layouts.h"
#include "data/memory.h"
#include "exchange/verbs.h"
#include "helpers/runtime_fixture.h"
#include "host/records/record_store.h"

namespace cinetrove::testing {

// The code starts at -1, which matches none of the exit codes the tests expect.
struct VerbResult {
  int code = -1;
  std::string out, err;
};

class ExchangeFixture : public ::testing::Test {
 protected:
  ExchangeFixture() : dir(fresh_temp_dir("exchange")), store(dir.string(), kTestOwner) {}
  // The error_code overload keeps remove_all from throwing on a file system error, which would end
  // the program from a destructor.
  ~ExchangeFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  std::string write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // its path is handed to a verb.
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }

  // A missing file reads as an empty string.
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Takes over the stream and closes it, so the caller must not use it again. The rewind is needed
  // because the verb left the position at the end of its output.
  static std::string drain(std::FILE* f) {
    std::rewind(f);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
  }

  // The streams are temporary files outside dir, so tests that list the directory don't see them.
  VerbResult run(bool import, std::vector<std::string> args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    VerbResult r;
    r.code = import ? exchange::import_main(store, args, out, err)
                    : exchange::export_main(store, args, out, err);
    r.out = drain(out);
    r.err = drain(err);
    return r;
  }
  VerbResult import(std::vector<std::string> args) { return run(true, std::move(args)); }
  VerbResult export_to(const std::string& file) { return run(false, {path(file)}); }

  // Every film in record order.
  std::vector<data::FlmRecord> films() {
    data::Mem mem;
    data::Files files(store, mem);
    std::vector<data::FlmRecord> out;
    // A catalogue without a film file also gives an empty list here.
    if (!files.films().open().good()) return out;
    files.films().set();
    while (!files.films().eof() && files.films().next().good()) out.push_back(files.FLM);
    files.films().close();
    return out;
  }

  // Every entry of the names list, or of the codes list as type + code.
  std::vector<std::string> names() {
    data::Mem mem;
    data::Files files(store, mem);
    std::vector<std::string> out;
    if (!files.people().open().good()) return out;
    // Reading by the names key gives key order, not the order of entry.
    files.people().set(data::PEO_KNAMES);
    while (!files.people().eof() && files.people().next().good())
      out.emplace_back(files.PEO.NAMES.trimmed());
    return out;
  }
  // Gives entries such as "C:Film Noir", in key order.
  std::vector<std::string> codes() {
    data::Mem mem;
    data::Files files(store, mem);
    std::vector<std::string> out;
    if (!files.codes().open().good()) return out;
    files.codes().set(data::COD_KCODES);
    while (!files.codes().eof() && files.codes().next().good())
      out.push_back(files.COD.SCODETYPE.str() + ":" + std::string(files.COD.SCODE.trimmed()));
    return out;
  }

  // Must stay declared before store, because members are initialised in this order and the store
  // is built from dir.
  std::filesystem::path dir;
  host::RecordStore store;
};

}  // namespace cinetrove::testing
