#include "films/word_filter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/film_terms.h"
#include "films/name_filter.h"

namespace cinetrove::films {

std::vector<std::string> search_words(std::string_view search) {
  std::vector<std::string> words = data::words_of(search);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

bool passes_word_filter(const data::FlmRecord& film, std::string_view search) {
  const std::vector<std::string> wanted = search_words(search);
  if (wanted.empty()) return true;
  std::vector<std::string> held;
  data::film_word_terms(film.raw, film.memo, held);
  return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
    return std::any_of(held.begin(), held.end(),
                       [&](const std::string& h) { return h.starts_with(w); });
  });
}

bool passes_filters(const data::FlmRecord& film, const data::Mem& MEM) {
  return passes_name_filter(film, MEM.VALUE) && passes_word_filter(film, MEM.FIND.view());
}

std::size_t rare_limit(std::int64_t films) {
  const double even = std::sqrt(19.0 * static_cast<double>(std::max<std::int64_t>(films, 0)));
  return std::clamp<std::size_t>(static_cast<std::size_t>(even), 100, kRareLimit);
}

std::optional<std::vector<std::int64_t>> filter_candidates(host::RecordFile& films,
                                                           const data::Mem& MEM) {
  std::optional<std::vector<std::int64_t>> found;
  const std::string_view name = MEM.VALUE.trimmed();
  const std::vector<std::string> words = search_words(MEM.FIND.view());
  if (name.empty() && words.empty()) return found;
  // The highest record number stands for the number of films: one seek,
  // where counting them reads the whole file.
  const std::size_t limit = rare_limit(films.last_number());
  auto narrow = [&](int index, std::string_view term, bool prefix) {
    std::vector<std::int64_t> nos;
    bool more = false;
    // A search the index cannot answer is left to the test of each film.
    if (!films.side_find(index, term, prefix, limit, nos, more).good() || more) return;
    if (!found) {
      found = std::move(nos);
      return;
    }
    std::vector<std::int64_t> both;
    std::set_intersection(found->begin(), found->end(), nos.begin(), nos.end(),
                          std::back_inserter(both));
    found = std::move(both);
  };
  if (!name.empty()) narrow(data::FLM_SIDE_NAMES, name, false);
  for (const std::string& w : words) narrow(data::FLM_SIDE_WORDS, w, true);
  return found;
}

}  // namespace cinetrove::films
