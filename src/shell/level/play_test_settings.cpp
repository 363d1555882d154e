/*
 * Turns the Arguments into the words of a command line in two separate steps. splitArguments finds
 * the words and knows nothing of variables; expandWord then replaces the variables inside one
 * finished word. Split first and expand after: a path with blanks put in for %f then stays within
 * its word. The refusal runs the same splitter over the same effective text, so what it accepts
 * also splits later.
 */
#include "shell/level/play_test_settings.h"

#include "rom/level_names.h"
#include "shell/editor.h"

namespace tolvane {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// "character 7": places are counted from 1, as a user counts along the field.
std::string at(size_t index) { return "character " + std::to_string(index + 1); }

// Splits text as a shell does; one pass, a word being open from its first character (a quote counts) on.
struct Splitter {
  // A reference, so the text must outlive the splitter; splitArguments uses the splitter up within
  // one expression.
  const std::string& text;
  ArgumentWords out;
  std::string word;
  // Tells an empty word from no word: '' between blanks gives one empty word, blanks alone give
  // none.
  bool inWord = false;

  void add(char c) {
    word += c;
    inWord = true;
  }
  void endWord() {
    if (inWord) out.words.push_back(std::move(word));
    word.clear();
    inWord = false;
  }
  // Past the closing quote, or npos with the error set.
  size_t singleQuoted(size_t open) {
    size_t close = text.find('\'', open + 1);
    if (close == std::string::npos) {
      out.error = "the single quote at " + at(open) + " is not closed";
      return close;
    }
    word.append(text, open + 1, close - open - 1);
    inWord = true;
    return close + 1;
  }
  size_t doubleQuoted(size_t open) {
    inWord = true;
    for (size_t i = open + 1; i < text.size(); ++i) {
      char c = text[i];
      if (c == '"') return i + 1;
      // A backslash before another character stays: "a\"b" gives a"b, but "a\zb" gives a\zb, the z
      // being added on the next turn.
      if (c == '\\' && i + 1 < text.size() && std::string_view("\\\"$`\n").find(text[i + 1]) != std::string::npos) {
        if (text[++i] != '\n') word += text[i];
        continue;
      }
      word += c;
    }
    out.error = "the double quote at " + at(open) + " is not closed";
    return std::string::npos;
  }
  ArgumentWords run() {
    size_t i = 0;
    // Parts that touch join into one word: a'b c'"d" gives ab cd. An unclosed quote returns npos,
    // which ends the loop.
    while (i < text.size() && i != std::string::npos) {
      char c = text[i];
      if (blank(c)) {
        endWord();
        ++i;
      } else if (c == '\'') {
        i = singleQuoted(i);
      } else if (c == '"') {
        i = doubleQuoted(i);
      } else if (c == '\\') {
        if (i + 1 == text.size()) {
          out.error = "the backslash at " + at(i) + " ends the arguments and escapes nothing";
          break;
        }
        if (text[i + 1] != '\n') add(text[i + 1]);
        i += 2;
      } else {
        add(c);
        ++i;
      }
    }
    // Words found before the error are dropped, so a caller gets either the whole split or none of
    // it.
    if (!out.error.empty()) return ArgumentWords{{}, out.error};
    endWord();
    return std::move(out);
  }
};

}  // namespace

ArgumentWords splitArguments(const std::string& text) { return Splitter{text, {}, {}, false}.run(); }

std::string effectiveArguments(const PlayTestSettings& settings) {
  // The same three characters as blank(), so a text that would give no words becomes "%f", while
  // '' counts as given and yields an empty word.
  bool empty = settings.arguments.find_first_not_of(" \t\n") == std::string::npos;
  return empty ? "%f" : settings.arguments;
}

std::string playTestSettingsRefusal(const PlayTestSettings& settings) {
  ArgumentWords split = splitArguments(effectiveArguments(settings));
  return split.error.empty() ? "" : "The Arguments cannot be split into words: " + split.error + ".";
}

std::string expandWord(const std::string& word, const PlayTestPlace& place) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    char next = i + 1 < word.size() ? word[i + 1] : '\0';
    // Only the "%" is put out here, the next character having its own turn: "%z" and a final "%"
    // stay as typed.
    if (word[i] != '%' || std::string_view("fiLlrxy%").find(next) == std::string_view::npos || next == '\0') {
      out += word[i];
      continue;
    }
    switch (next) {
      case 'f': out += place.copyPath; break;
      case 'i': out += place.imagePath; break;
      case 'l': out += std::to_string(place.level); break;
      case 'L': out += place.level < LevelCount ? LevelKeywords[place.level] : ""; break;
      case 'r': out += "0x" + hexText(place.room, 2); break;
      case 'x': out += std::to_string(place.cellX); break;
      case 'y': out += std::to_string(place.cellY); break;
      default: out += '%'; break;
    }
    // Steps over the variable's letter, so "%%f" gives "%f" and not a path.
    ++i;
  }
  return out;
}

}  // namespace tolvane
