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
  // A list tests many films against the same search: its words are found
  // once for all of them.
  thread_local std::string last_search;
  thread_local std::vector<std::string> wanted;
  if (search != last_search) {
    last_search.assign(search);
    wanted = search_words(search);
  }
  if (wanted.empty()) return true;
  // The film's words one by one (data::film_word_terms), each typed word
  // ticked off when one begins with it; done once every word is.
  thread_local std::vector<char> seen;
  seen.assign(wanted.size(), 0);
  std::size_t left = wanted.size();
  thread_local std::vector<std::string> words;
  data::for_each_film_text(film.raw, film.memo, [&](std::string_view text) {
    if (left == 0) return;
    words.clear();
    data::append_words(text, words);
    for (const std::string& h : words) {
      for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!seen[i] && h.starts_with(wanted[i])) {
          seen[i] = 1;
          --left;
        }
      }
    }
  });
  return left == 0;
}

bool passes_filters(const data::FlmRecord& film, const data::Mem& MEM) {
  return passes_name_filter(film, MEM.VALUE) && passes_word_filter(film, MEM.FIND.view());
}

std::size_t rare_limit(std::int64_t films) {
  const double even = std::sqrt(19.0 * static_cast<double>(std::max<std::int64_t>(films, 0)));
  return std::clamp<std::size_t>(static_cast<std::size_t>(even), 100, kRareLimit);
}

std::size_t set_limit(std::int64_t films) {
  const auto quarter = static_cast<std::size_t>(std::max<std::int64_t>(films, 0) / 4);
  return std::min(quarter, kSetLimit);
}

host::Candidates filter_candidates(host::RecordFile& films, const data::Mem& MEM) {
  host::Candidates out;
  const std::string_view name = MEM.VALUE.trimmed();
  const std::vector<std::string> words = search_words(MEM.FIND.view());
  if (name.empty() && words.empty()) return out;
  struct Part {
    int index;
    std::string_view term;
    bool prefix;
  };
  std::vector<Part> parts;
  if (!name.empty()) parts.push_back({data::FLM_SIDE_NAMES, name, false});
  for (const std::string& w : words) parts.push_back({data::FLM_SIDE_WORDS, w, true});

  // The highest record number stands for the number of films: one seek,
  // where counting them reads the whole file.
  const std::int64_t last = films.last_number();
  const std::size_t limit = rare_limit(last);
  // A search the index cannot answer is left to the test of each film.
  std::optional<std::vector<std::int64_t>> found;
  for (const Part& p : parts) {
    std::vector<std::int64_t> nos;
    bool more = false;
    if (!films.side_find(p.index, p.term, p.prefix, limit, nos, more).good() || more) continue;
    if (!found) {
      found = std::move(nos);
      continue;
    }
    std::vector<std::int64_t> both;
    std::set_intersection(found->begin(), found->end(), nos.begin(), nos.end(),
                          std::back_inserter(both));
    found = std::move(both);
  }
  if (found) {
    out.few = std::move(found);
    return out;
  }

  // Every search is common: the films of each that its index holds few
  // enough entries for, together.
  const std::size_t most = set_limit(last);
  if (most <= limit) return out;
  std::optional<host::RecordSet> among;
  for (const Part& p : parts) {
    host::RecordSet set(last);
    bool more = false;
    if (!films.side_mark(p.index, p.term, p.prefix, most, set, more).good() || more) continue;
    if (among) {
      among->intersect(set);
    } else {
      among = std::move(set);
    }
  }
  if (!among) return out;
  // Common searches may be rare together.
  if (among->count() <= limit) {
    out.few = among->numbers();
  } else {
    out.among = std::move(among);
  }
  return out;
}

}  // namespace cinetrove::films
