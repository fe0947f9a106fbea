// Byte output to a named disk file, for the reports: created (replacing
// any file of that name) or opened for appending at its end, written
// through a buffer, closed. Write errors (a full disk, a file system gone
// read-only) do not stop the caller: the first one is remembered and every
// later write is dropped, so that the caller can go on and ask at the end
// whether everything was written.
//
// The file is reached through a Disk (see disk.h). Names are paths; a
// relative one is taken from `directory`. A plain name
// (no slash) finds an existing file whatever the letter case of its name
// on disk, as the data files are found.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace cinetrove::host {

class OutputFile {
 public:
  enum class Mode { Create, Append };

  // nullptr when the file cannot be opened (Append: it does not exist or
  // cannot be written; Create: it cannot be made); *error says why.
  static std::unique_ptr<OutputFile> open(Disk& disk, const std::string& directory,
                                          std::string_view name, Mode mode,
                                          std::string* error = nullptr);
  struct Opened {  // only open() makes one
   private:
    Opened() = default;
    friend class OutputFile;
  };
  OutputFile(Opened, std::unique_ptr<WritableFile> file, std::string path);
  ~OutputFile();  // closes
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes);
  // Writes what is buffered and closes; false when any byte could not be
  // written (or the close failed). Later calls give the same answer.
  bool close();
  // True once a write has failed (so far).
  bool failed() const { return error_ != 0; }
  // The first write error as text ("" when none).
  std::string error_text() const;
  const std::string& path() const { return path_; }

 private:
  void flush();

  std::unique_ptr<WritableFile> file_;
  std::string path_;
  std::string buffer_;
  int error_ = 0;
  bool closed_ = false;
};

// The path a report file name stands for (see above).
std::string output_path(Disk& disk, const std::string& directory, std::string_view name);

}  // namespace cinetrove::host
