// Side index tables: one WITHOUT ROWID table per index whose primary key
// is (term, record number), so that the records holding a term, or a term
// beginning with a prefix, are one range of the table's own b-tree.
#include "host/records/side_index.h"

#include <algorithm>

#include "host/records/sqlite_db.h"

namespace cinetrove::host {

namespace side_index {

std::string table(int index) {
  std::string s = "side";
  s += std::to_string(index);
  return s;
}

std::string create_table(int index) {
  return "CREATE TABLE " + table(index) +
         "(t BLOB NOT NULL, no INTEGER NOT NULL, PRIMARY KEY(t, no)) WITHOUT ROWID";
}

std::string signature(const std::vector<SideIndexDef>& defs) {
  std::string s;
  for (const SideIndexDef& d : defs) {
    s += "; side ";
    s += d.name;
    s += ':';
    s += d.version;
  }
  return s;
}

std::vector<std::string> terms_of(const SideIndexDef& def, std::span<const char> record,
                                  std::span<const char> memo) {
  std::vector<std::string> t;
  def.terms(record, memo, t);
  std::erase_if(t, [](const std::string& x) { return x.empty(); });
  std::sort(t.begin(), t.end());
  t.erase(std::unique(t.begin(), t.end()), t.end());
  return t;
}

std::optional<std::string> prefix_end(std::string_view prefix) {
  std::string end(prefix);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
  if (end.empty()) return std::nullopt;
  end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  return end;
}

}  // namespace side_index

SideWriter::SideWriter(const Db& db, const std::vector<SideIndexDef>& defs) : defs_(defs) {
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const std::string t = side_index::table(static_cast<int>(i));
    insert_.emplace_back(db, "INSERT OR IGNORE INTO " + t + "(t, no) VALUES (?1, ?2)");
    erase_.emplace_back(db, "DELETE FROM " + t + " WHERE t = ?1 AND no = ?2");
  }
}

SideWriter::~SideWriter() = default;

namespace {

int run_each(Stmt& st, const std::vector<std::string>& terms, std::int64_t no) {
  if (!st.ok()) return st.rc();
  for (const std::string& term : terms) {
    st.bind(1, std::span<const char>(term.data(), term.size())).bind(2, no);
    const int rc = st.step();
    st.reset();
    if (rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

}  // namespace

int SideWriter::add(std::int64_t no, std::span<const char> record, std::span<const char> memo) {
  for (std::size_t i = 0; i < defs_.size(); ++i) {
    if (int rc = run_each(insert_[i], side_index::terms_of(defs_[i], record, memo), no);
        rc != SQLITE_OK)
      return rc;
  }
  return SQLITE_OK;
}

int SideWriter::remove(std::int64_t no, std::span<const char> record, std::span<const char> memo) {
  for (std::size_t i = 0; i < defs_.size(); ++i) {
    if (int rc = run_each(erase_[i], side_index::terms_of(defs_[i], record, memo), no);
        rc != SQLITE_OK)
      return rc;
  }
  return SQLITE_OK;
}

}  // namespace cinetrove::host
