// Record files: keyed files of fixed-width records with an optional memo,
// each kept as one enciphered SQLCipher database at its DOS disk name in
// the store's directory.
//
// A RecordFile works on a record buffer and a memo buffer that its owner
// (the data dictionary) holds; every read fills them, every write stores
// them. Each operation returns a Status and also leaves it readable through
// last() ("error code and error text that the caller may read at once").
//
// Keys: each key is a list of components (byte ranges of the record). Its
// value is the components upper-cased and concatenated at their widths;
// records are kept in ascending byte order of that value, and duplicates (on
// a key that allows them) in ascending record number. A blank-excluding key
// leaves out every record whose leading component is blank (or zero): a
// film without a category is in no index that begins with the category. A kept
// key follows every add, put and delete; a key built on demand (an index)
// holds what the last build() found and is not maintained in between.
//
// Sequences: set() starts a sequence (in record order, at the start of a
// key, at the key value in the buffer, or at that value and a record
// number); next()/previous() read the record after/before the position:
// right after set(key), next() reads the first record and previous() the
// last; after set_at(), next() reads the first record at or after the
// value (and record number) and previous() the last one at or before it;
// after a record was read, the ones after and before it.
// eof() is true when no record follows the position (so that
// "while (!eof()) next();" reads every record once, and an empty file is at
// its end at once); bof() is the mirror for previous().
//
// REQUIRES: the buffers outlive the RecordFile and have the layout's sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/records/dos_name.h"
#include "host/records/record_layout.h"
#include "host/records/record_set.h"
#include "host/records/record_store.h"
#include "host/status.h"

namespace cinetrove::host {

class RecordFile {
 public:
  // Key index -1 means record (physical) order.
  static constexpr int kRecordOrder = -1;

  RecordFile(RecordStore& store, FileLayout layout, std::span<char> record,
             std::span<char> memo = {});
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const FileLayout& layout() const { return layout_; }

  // open: read-write, denying other writers; when another process holds the
  // file, once more read-only (writes then fail with a text). Errors: 2
  // missing, 46 keys must be rebuilt, 51 already open; a file of another
  // owner, a foreign or damaged file: a text. A file enciphered under the
  // store's default identifier is re-enciphered under the owner's key when
  // this program may write it (see RecordStore::set_default_owner).
  Status open();
  Status create();  // make the file empty with its keys and memo; leaves it open
  Status close();
  Status remove();                           // delete the file with its companions (must be closed)
  Status rename(std::string_view new_name);  // with its companions (must be closed)
  std::string name() const;                  // the disk name
  bool is_open() const;
  bool read_only() const;

  Status build();         // rebuild every key
  Status build(int key);  // rebuild one key (an index built on demand)

  Status set(int key = kRecordOrder);              // start of a key (or record order)
  Status set_at(int key);                          // at the key value in the buffer
  Status set_at(int key, std::int64_t record_no);  // at that value and record number
  Status next();
  Status previous();
  Status skip(std::int64_t n);
  bool eof();
  bool bof();

  Status get(int key);            // the record whose key equals the buffer's key value
  Status get_no(std::int64_t n);  // record number n
  std::int64_t pointer() const;   // record number of the record in the buffer (0: none)
  std::int64_t records();

  Status add();
  Status put();  // rewrite the record last read
  Status del();  // delete the record last read

  // A batch: every add, put and delete from begin_batch() to
  // commit_batch() is one transaction, written to disk at the commit, all
  // of it or (after a failure, a rollback_batch(), a close or a crash)
  // none of it. Reads inside the batch see what it wrote. A write that
  // fails inside a batch fails alone when SQLite keeps the transaction (a
  // duplicate key) and otherwise dooms the batch: commit_batch() then
  // undoes it and says so. REQUIRES: the file is open for writing.
  Status begin_batch();
  Status commit_batch();
  void rollback_batch();
  bool in_batch() const;

  // Side indexes (side_index.h; `index` counts in the layout's list). The
  // numbers of the records holding `term`, or with `prefix` a term that
  // begins with it, each once in number order. At most `limit` index
  // entries are read: when more hold it, `more` is set and `nos` holds
  // only some of them.
  Status side_find(int index, std::string_view term, bool prefix, std::size_t limit,
                   std::vector<std::int64_t>& nos, bool& more);
  // The entries of `key` of the records numbered in `nos`, in key order
  // (value, then record number); numbers of no record and records a
  // blank-excluding key leaves out are left out.
  struct KeyEntry {
    std::string value;  // as key_value() gives it
    std::int64_t no = 0;
  };
  Status key_entries(int key, std::span<const std::int64_t> nos, std::vector<KeyEntry>& out);
  // side_find() into a set: the records holding `term` (or a term that
  // begins with it) are added to `set`, at most `limit` index entries
  // read; when more hold it, `more` is set and `set` holds only some.
  Status side_mark(int index, std::string_view term, bool prefix, std::size_t limit, RecordSet& set,
                   bool& more);
  // next() (dir +1) or previous() (dir -1) among the records of `set`: the
  // key's entries of other records are passed over without reading them.
  // After `most` of those in a row the read stops with `reached` false
  // and the position at the last one passed over (a later call goes on
  // from there); otherwise `reached` tells whether a record was read (33
  // at the end, as next() says).
  Status step_among(int dir, const RecordSet& set, std::int64_t most, bool& reached);
  // The highest record number in the file (0 when empty or on an error):
  // one seek, where records() counts them all.
  std::int64_t last_number();

  // Read cache for a long run through `key`: room for `fraction` (0..1)
  // of the file's pages, at least SQLite's default and at most
  // kMaxBufferKiB. A run in record order reads each page once and gets no
  // more than the default. release() goes back to the default.
  void buffer(int key, double fraction);
  void release();
  static constexpr std::int64_t kMaxBufferKiB = 32 * 1024;
  std::int64_t read_cache_kib();  // the read cache's room now (0: not open)

  const Status& last() const { return last_; }
  // What the last open() did that the user must be told although it
  // succeeded (a stray journal set aside, the catalogue re-enciphered);
  // empty when nothing.
  const std::string& notice() const;
  // The notice of the first file of a run re-enciphered under the owner's
  // key (the identifiers are never named).
  static constexpr std::string_view kReencipheredNotice =
      "The catalogue was re-enciphered under your own owner identifier.";

  // The key value of the record in the buffer, as stored for `key`
  // (upper-cased components at their widths; without record number).
  std::string key_value(int key) const;

  struct Impl;

 private:
  enum class Use { kRead, kWrite };
  Status usable(int key, Use use) const;
  Status done(Status s);
  Status reencipher();
  Status step(int dir);
  bool at_end(int dir);
  Status side_scan(int index, std::string_view term, bool prefix, std::size_t limit,
                   const std::function<void(std::int64_t)>& take, bool& more);
  Status write(std::string_view op, std::int64_t no, const std::function<int()>& body);
  int duplicated_key(std::int64_t no);
  RecordStore& store_;
  FileLayout layout_;
  std::span<char> record_;
  std::span<char> memo_;
  Status last_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cinetrove::host
