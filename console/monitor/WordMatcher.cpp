#include "console/monitor/WordMatcher.h"

#include <algorithm>
#include <map>
#include <utility>

#include "console/monitor/FileText.h"
#include "console/monitor/TextSearch.h"

namespace snoop {
namespace {

// Beyond these the automaton would cost more to build and hold than searching word by word.
constexpr std::size_t kMaxStates = 4096;
constexpr std::size_t kMaxTableEntries = std::size_t{1} << 17;

// An automaton state: the word positions still open after the bytes read so far (a position
// is an index into the words laid end to end; it names the next character to match) and the
// words that ended at the last byte. A marker keeps the two lists apart in one key.
using StateKey = std::vector<std::uint32_t>;
constexpr std::uint32_t kSeparator = 0xFFFFFFFFu;

struct Layout {
  std::vector<unsigned char> chars;    // every word's characters, end to end
  std::vector<std::uint32_t> wordOf;   // word of each position
  std::vector<std::uint32_t> wordEnd;  // one past each word's last position
  std::vector<std::uint32_t> starts;   // first position of each non-empty word
};

Layout LayOut(const std::vector<std::string>& words) {
  Layout layout;
  for (std::uint32_t w = 0; w < words.size(); ++w) {
    if (!words[w].empty()) layout.starts.push_back(static_cast<std::uint32_t>(layout.chars.size()));
    for (char c : words[w]) {
      layout.chars.push_back(static_cast<unsigned char>(c));
      layout.wordOf.push_back(w);
    }
    layout.wordEnd.push_back(static_cast<std::uint32_t>(layout.chars.size()));
  }
  return layout;
}

StateKey Step(const Layout& layout, const StateKey& from, unsigned char byte) {
  std::vector<std::uint32_t> open, ended;
  auto advance = [&](std::uint32_t pos) {
    if (!CharMatches(layout.chars[pos], byte)) return;
    const std::uint32_t word = layout.wordOf[pos];
    if (pos + 1 == layout.wordEnd[word])
      ended.push_back(word);
    else
      open.push_back(pos + 1);
  };
  for (std::uint32_t pos : from) {
    if (pos == kSeparator) break;
    advance(pos);
  }
  for (std::uint32_t pos : layout.starts) advance(pos);
  std::sort(open.begin(), open.end());
  open.erase(std::unique(open.begin(), open.end()), open.end());
  std::sort(ended.begin(), ended.end());
  ended.erase(std::unique(ended.begin(), ended.end()), ended.end());
  if (!ended.empty()) {
    open.push_back(kSeparator);
    open.insert(open.end(), ended.begin(), ended.end());
  }
  return open;
}

std::vector<std::uint32_t> EndedWords(const StateKey& key) {
  const auto separator = std::find(key.begin(), key.end(), kSeparator);
  if (separator == key.end()) return {};
  return {separator + 1, key.end()};
}

}  // namespace

WordMatcher::WordMatcher(std::vector<std::string> words) : words_(std::move(words)) {
  for (const std::string& word : words_)
    if (word.find_first_of("?\r\n") != std::string::npos) seesLineBreaks_ = true;
  Build();
}

void WordMatcher::Build() {
  const Layout layout = LayOut(words_);

  // Bytes that match the same set of word characters behave alike everywhere: one class.
  std::map<std::vector<bool>, std::uint8_t> classes;
  std::vector<unsigned char> representative;
  std::vector<unsigned char> distinct(layout.chars);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (int byte = 0; byte < 256; ++byte) {
    std::vector<bool> signature;
    for (unsigned char c : distinct) signature.push_back(CharMatches(c, static_cast<unsigned char>(byte)));
    const auto [it, added] = classes.emplace(signature, static_cast<std::uint8_t>(classes.size()));
    if (added) representative.push_back(static_cast<unsigned char>(byte));
    classOf_[byte] = it->second;
  }
  classCount_ = static_cast<std::uint32_t>(representative.size());

  // Subset construction, breadth first from the state with nothing open.
  std::map<StateKey, std::uint32_t> ids{{StateKey{}, 0}};
  std::vector<const StateKey*> keys{&ids.begin()->first};
  std::vector<std::uint32_t> next;
  for (std::size_t s = 0; s < keys.size(); ++s) {
    for (unsigned char byte : representative) {
      const auto [it, added] =
          ids.emplace(Step(layout, *keys[s], byte), static_cast<std::uint32_t>(keys.size()));
      if (added) keys.push_back(&it->first);
      next.push_back(it->second);
    }
    if (keys.size() > kMaxStates || keys.size() * classCount_ > kMaxTableEntries) return;
  }

  // Number the accepting states last and store offsets instead of numbers.
  std::vector<std::uint32_t> order, number(keys.size());
  for (int pass = 0; pass < 2; ++pass)
    for (std::uint32_t s = 0; s < keys.size(); ++s)
      if (EndedWords(*keys[s]).empty() == (pass == 0)) order.push_back(s);
  for (std::uint32_t n = 0; n < order.size(); ++n) number[order[n]] = n;
  table_.resize(keys.size() * classCount_);
  for (std::uint32_t s = 0; s < keys.size(); ++s)
    for (std::uint32_t c = 0; c < classCount_; ++c)
      table_[number[s] * classCount_ + c] = number[next[s * classCount_ + c]] * classCount_;
  std::uint32_t firstAccepting = static_cast<std::uint32_t>(keys.size());
  for (std::uint32_t n = 0; n < order.size(); ++n) {
    std::vector<std::uint32_t> ended = EndedWords(*keys[order[n]]);
    if (ended.empty()) continue;
    firstAccepting = std::min(firstAccepting, n);
    accepting_.push_back({std::move(ended)});
  }
  firstAcceptingOffset_ = firstAccepting * classCount_;
  for (const std::string& word : words_) longestWord_ = std::max(longestWord_, word.size());
}

bool WordMatcher::Accept(std::uint32_t state, bool firstOnly, std::vector<bool>& found) const {
  for (std::uint32_t word : accepting_[(state - firstAcceptingOffset_) / classCount_].words)
    found[word] = true;
  return firstOnly && found[0];
}

std::uint32_t WordMatcher::RunLane(const unsigned char* from, const unsigned char* to, std::uint32_t state,
                                   bool firstOnly, std::vector<bool>& found) const {
  const std::uint32_t* table = table_.data();
  for (; from != to; ++from) {
    state = table[state + classOf_[*from]];
    if (state >= firstAcceptingOffset_ && Accept(state, firstOnly, found)) return kDone;
  }
  return state;
}

void WordMatcher::Run(std::string_view text, bool firstOnly, std::vector<bool>& found) const {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  // Each step waits for the one before it, so one pass over a text leaves the processor mostly
  // idle. Four lanes over four parts of the text, each starting early enough to see a word that
  // crosses into its part, run side by side at nearly four times the speed.
  constexpr std::size_t kLanes = 4;
  const std::size_t overlap = longestWord_ - 1;
  const std::size_t part = text.size() / kLanes;
  if (part < 4 * longestWord_ + 1024) {
    RunLane(data, data + text.size(), 0, firstOnly, found);
    return;
  }
  const unsigned char* lane[kLanes];
  const unsigned char* end[kLanes];
  for (std::size_t i = 0; i < kLanes; ++i) {
    lane[i] = data + (i == 0 ? 0 : i * part - overlap);
    end[i] = data + (i + 1 == kLanes ? text.size() : (i + 1) * part);
  }
  const std::size_t together = part;  // every lane is at least this long
  const std::uint32_t* table = table_.data();
  const std::uint32_t accept = firstAcceptingOffset_;
  std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  for (std::size_t k = 0; k < together; ++k) {
    s0 = table[s0 + classOf_[lane[0][k]]];
    s1 = table[s1 + classOf_[lane[1][k]]];
    s2 = table[s2 + classOf_[lane[2][k]]];
    s3 = table[s3 + classOf_[lane[3][k]]];
    if ((s0 >= accept) | (s1 >= accept) | (s2 >= accept) | (s3 >= accept)) {
      for (std::uint32_t s : {s0, s1, s2, s3})
        if (s >= accept && Accept(s, firstOnly, found)) return;
    }
  }
  const std::uint32_t states[kLanes] = {s0, s1, s2, s3};
  for (std::size_t i = 0; i < kLanes; ++i)
    if (RunLane(lane[i] + together, end[i], states[i], firstOnly, found) == kDone) return;
}

void WordMatcher::SearchWordByWord(std::string_view text, bool firstOnly, std::vector<bool>& found) const {
  for (std::size_t w = 0; w < words_.size(); ++w) {
    found[w] = TextSearch(words_[w], text) != 0;
    if (firstOnly && found[w]) return;
  }
}

std::vector<bool> WordMatcher::Found(std::string_view text, bool firstOnly) const {
  std::vector<bool> found(words_.size());
  if (UsesAutomaton())
    Run(text, firstOnly, found);
  else
    SearchWordByWord(text, firstOnly, found);
  return found;
}

std::optional<std::size_t> WordMatcher::FirstWord(std::string_view text) const {
  const std::vector<bool> found = Found(text, true);
  const auto first = std::find(found.begin(), found.end(), true);
  if (first == found.end()) return std::nullopt;
  return static_cast<std::size_t>(first - found.begin());
}

std::vector<std::size_t> WordMatcher::FoundWords(std::string_view text) const {
  const std::vector<bool> found = Found(text, false);
  std::vector<std::size_t> words;
  for (std::size_t w = 0; w < found.size(); ++w)
    if (found[w]) words.push_back(w);
  return words;
}

std::optional<std::size_t> WordMatcher::FirstWordInFile(std::string_view bytes) const {
  return seesLineBreaks_ ? FirstWord(JoinLines(bytes)) : FirstWord(bytes);
}

std::vector<std::size_t> WordMatcher::FoundWordsInFile(std::string_view bytes) const {
  return seesLineBreaks_ ? FoundWords(JoinLines(bytes)) : FoundWords(bytes);
}

}  // namespace snoop
