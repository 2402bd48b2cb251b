#pragma once
// Finds which words of a list occur in a text in one pass over the text, with exactly the
// answers of TextSearch run word by word. The words become one deterministic automaton (the
// Aho-Corasick idea, carried over to the character sets of the case rule and "?"), whose
// table is kept small by folding the bytes that every word treats alike into one class.
// A list whose automaton would grow too large (many "?") is searched word by word instead.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snoop {

class WordMatcher {
 public:
  explicit WordMatcher(std::vector<std::string> words);

  const std::vector<std::string>& Words() const { return words_; }
  bool UsesAutomaton() const { return !table_.empty(); }

  // The index of the first word in list order that occurs in the text.
  std::optional<std::size_t> FirstWord(std::string_view text) const;
  // The indexes of all words that occur, in list order.
  std::vector<std::size_t> FoundWords(std::string_view text) const;

  // A file's text is its lines joined with CR LF. These take the file's bytes and join its lines
  // only when a word could tell the difference, that is when one holds "?", CR or LF.
  std::optional<std::size_t> FirstWordInFile(std::string_view bytes) const;
  std::vector<std::size_t> FoundWordsInFile(std::string_view bytes) const;

 private:
  struct Accepting {
    std::vector<std::uint32_t> words;  // ascending
  };
  void Build();
  // Runs the automaton and marks each word found; with firstOnly it stops once word 0 is found.
  void Run(std::string_view text, bool firstOnly, std::vector<bool>& found) const;
  // One lane of the run from `state` on; returns the state reached, or kDone to stop.
  std::uint32_t RunLane(const unsigned char* from, const unsigned char* to, std::uint32_t state,
                        bool firstOnly, std::vector<bool>& found) const;
  // Marks the words that end in this accepting state; true when the run may stop.
  bool Accept(std::uint32_t state, bool firstOnly, std::vector<bool>& found) const;
  static constexpr std::uint32_t kDone = 0xFFFFFFFFu;
  void SearchWordByWord(std::string_view text, bool firstOnly, std::vector<bool>& found) const;
  std::vector<bool> Found(std::string_view text, bool firstOnly) const;

  std::vector<std::string> words_;
  bool seesLineBreaks_ = false;
  std::uint8_t classOf_[256] = {};
  std::uint32_t classCount_ = 0;
  std::size_t longestWord_ = 1;
  // table_[stateOffset + class] is the next state's offset (state number times classCount_).
  // Accepting states are numbered last, so one comparison tells whether a word ended.
  std::vector<std::uint32_t> table_;
  std::uint32_t firstAcceptingOffset_ = 0;
  std::vector<Accepting> accepting_;  // by (offset - firstAcceptingOffset_) / classCount_
};

}  // namespace snoop
