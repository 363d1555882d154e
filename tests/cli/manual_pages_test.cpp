// The manual pages name every verb that `tolvane-cli --help` lists and every key of the editor's key tables, so
// that a verb or a key added without its page fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "resources/ui_resources.h"

namespace tolvane {

namespace {

// The page's source as plain words: font changes, quotes and escaped hyphens taken out.
std::string pageText(const std::string& name) {
  std::ifstream page(std::string(TOLVANE_SOURCE_DIR) + "/packaging/" + name);
  std::stringstream whole;
  whole << page.rdbuf();
  std::string text = std::regex_replace(whole.str(), std::regex(R"(\\f[BIRP])"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex("\""), "");
}

// The headings of the page's entries (the line after each .TP), without the macro that sets their font.
std::vector<std::string> headings(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  bool heading = false;
  for (std::string line; std::getline(lines, line);) {
    if (heading) found.push_back(std::regex_replace(line, std::regex(R"(^\.B[IR]? )"), ""));
    heading = line == ".TP";
  }
  return found;
}

// The keys an entry heading names: "Ctrl+Z, Ctrl+Shift+Z" gives both.
std::set<std::string> headingKeys(const std::vector<std::string>& entries) {
  std::set<std::string> keys;
  for (const std::string& entry : entries) {
    std::istringstream words(std::regex_replace(entry, std::regex(","), " "));
    for (std::string word; words >> word;) keys.insert(word);
  }
  return keys;
}

}  // namespace

TEST(ManualPages, TheCommandLinePageNamesEveryVerbOfItsHelp) {
  CliResult help = runCli({"--help"});
  ASSERT_EQ(help.status, 0);
  std::vector<std::string> entries = headings(pageText("tolvane-cli.1"));
  std::istringstream lines(help.out);
  int verbs = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch usage;
    if (!std::regex_search(line, usage, std::regex(R"(^\s+tolvane-cli (patch \w+|[a-z][a-z-]*))"))) continue;
    ++verbs;
    std::string verb = usage[1];
    bool named = false;
    for (const std::string& entry : entries) named = named || entry.rfind(verb + " ", 0) == 0;
    EXPECT_TRUE(named) << "tolvane-cli(1) has no entry for " << verb;
  }
  EXPECT_GE(verbs, 10) << help.out;
}

TEST(ManualPages, TheEditorPageNamesEveryKeyOfTheKeyTables) {
  std::set<std::string> keys = headingKeys(headings(pageText("tolvane-editor.1")));
  for (const Accelerator& accelerator : acceleratorTable())
    EXPECT_EQ(keys.count(std::string(1, accelerator.key)), 1u) << "tolvane-editor(1) lacks the key " << accelerator.key;
  for (const ShortcutKey& shortcut : shortcutKeys())
    EXPECT_EQ(keys.count(std::string(shortcut.key)), 1u) << "tolvane-editor(1) lacks the key " << shortcut.key;
}

}  // namespace tolvane
