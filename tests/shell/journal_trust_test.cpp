// Journals put beside the image by someone else, or that the editor cannot check: none is applied with the
// user's rights unless its file is the editor's own and the image holds what its write can have left. Anything
// else is set aside as ...-unmatched, told in a box, and saving goes on. Each is planted for real: by another
// user in a child process, as a pipe, a folder, a sparse file, a hard link.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "rom/image_journal.h"
#include "shell/session/image_session.h"
#include "shell_fixture.h"
#include "support/child_process.h"
#include "support/journal_bytes.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

// The level directory's first 32 bytes, which a planted journal "puts back" as zeros.
constexpr uint64_t Directory = 0x42400;

class JournalTrust : public ShellTest {
protected:
  void SetUp() override { openImage(); }
  std::string journal() const { return journalPathFor(testFiles(), romPath); }
  std::string keptAs() const { return journal() + "-unmatched"; }

  // A whole journal of the current layout, checksum and all, as if a write of the image's own bytes over the
  // level directory had been stopped: the image holds its "new" bytes, so only the file can give it away.
  std::vector<uint8_t> forged() const {
    std::vector<uint8_t> now(image.bytes.begin() + Directory, image.bytes.begin() + Directory + 32);
    return JournalBytes::current(image.bytes.size(), image.bytes.size(),
                                 {{Directory, std::vector<uint8_t>(32, 0), now}});
  }

  // What the box says of a journal set aside for `reason`.
  std::string distrusted(const std::string& reason) const {
    return "A change to " + romPath + " did not finish, but its journal " + journal() + " cannot be trusted: " +
           reason + ".\nIt was not applied, so that it cannot change the image, and was kept as " + keptAs() +
           ". The image was not changed.";
  }
  std::string imageChanged() const {
    return "A change to " + romPath + " did not finish, but the image no longer holds what that change left: it "
           "was changed or replaced since.\nIts journal was not applied, so that it does not overwrite the image, "
           "and was kept as " + keptAs() + ". The image was not changed.";
  }

  // Start-up sets the journal aside with that box, leaves the image as it was and lets the next save through.
  void expectSetAside(const std::string& box) {
    editor.claim.reset();
    ASSERT_TRUE(openImageSession(editor));
    EXPECT_EQ(platform.shown(), (Messages{{"Message", box}}));
    EXPECT_EQ(imageOnDisk(), image.bytes);
    EXPECT_TRUE(testFiles().statusAt(keptAs()).has_value());
    EXPECT_FALSE(testFiles().statusAt(journal()).has_value());
    EXPECT_EQ(writeImageChanges(testFiles(), romPath, ImageChanges{{{0x8000, {1, 2, 3}}}, {}, {}}),
              ImageStatus::Done);
    std::filesystem::remove_all(keptAs());
    dir.write("game.bin", image.bytes);
  }
};

}  // namespace

TEST_F(JournalTrust, AJournalWhoseFileIsNotTheEditorsOwnIsSetAsideUnread) {
  // Another user who may write the folder (as in a shared folder) but not the image plants a whole journal.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::vector<uint8_t> bytes = forged();
  std::optional<std::string> planted = runAsOtherUser([&] { return dir.write("game.bin.journal", bytes); });
  ASSERT_TRUE(planted) << "the child could not drop to user " << OtherUser;
  expectSetAside(distrusted("it belongs to another user (user id 65534) than the image (user id 0)"));

  const std::string notRegular = "it is not a regular file (a link, a folder, a pipe or a device stands there)";
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string reason;
  };
  const Case cases[] = {
      {"writable by its group", [&] { dir.write("game.bin.journal", bytes); chmod(journal().c_str(), 0664); },
       "users other than its owner may write to it (its permissions are 0664)"},
      {"writable by everyone", [&] { dir.write("game.bin.journal", bytes); chmod(journal().c_str(), 0646); },
       "users other than its owner may write to it (its permissions are 0646)"},
      {"a hard link", [&] { std::filesystem::create_hard_link(dir.write("kept.journal", bytes), journal()); },
       "it has more than one name (a hard link), so it may be another file"},
      {"a link to a whole journal", [&] { std::filesystem::create_symlink(dir.write("kept.journal", bytes), journal()); },
       notRegular},
      {"a folder", [&] { std::filesystem::create_directory(journal()); }, notRegular},
      // A pipe would hold start-up for good if it were opened (the alarm below ends a test that hangs).
      {"a named pipe", [&] { mkfifo(journal().c_str(), 0600); }, notRegular},
      {"40 GiB, sparse", [&] { std::filesystem::resize_file(dir.write("game.bin.journal", bytes), 40ull << 30); },
       "it is 42949672960 bytes long, larger than any journal the editor writes"},
  };
  alarm(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    expectSetAside(distrusted(c.reason));
    std::filesystem::remove(dir.file("kept.journal"));
  }
  alarm(0);
}

TEST_F(JournalTrust, AJournalThatDescribesNoWriteOfThisImageIsSetAside) {
  uint64_t length = image.bytes.size();
  auto withChecksum = [&](std::vector<PlantedRecord> records) { return JournalBytes::current(length, length, records); };
  std::vector<uint8_t> four(4, 0), longer = forged();
  longer.push_back(0);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      // Offset plus size wraps around to 0x100, past the numbers' end.
      {"a record whose end wraps", withChecksum({{~uint64_t(0) - 0xFF, std::vector<uint8_t>(0x200, 0), std::vector<uint8_t>(0x200, 0)}})},
      {"a record past the image's end", withChecksum({{length - 2, four, four}})},
      {"a record in the header", withChecksum({{0x100, four, four}})},
      {"more bytes than its records account for", longer},
  };
  const std::string reason = "it is not a journal of a change of the image (its records lie outside the image, or it "
                             "holds more than they account for)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("game.bin.journal", c.bytes);
    expectSetAside(distrusted(reason));
  }
}

TEST_F(JournalTrust, ARollbackCutsBackOrPutsBackOnlyWhatAnExpansionWrote) {
  uint64_t length = image.bytes.size();
  std::vector<uint8_t> game(image.bytes.begin() + 0x8000, image.bytes.end()), filled(length - 0x8000, 0xFF);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      // "The image was 768 bytes long before the write appended the rest": what it would cut off is the game.
      {"a cut back to 768 bytes", JournalBytes::current(0x300, length, {})},
      // A cut tail put back over the game's own bytes.
      {"a cut tail that is not an expansion's", JournalBytes::current(length, 0x8000, {{0x8000, game, std::nullopt}})},
      // The tail an expansion left is FF, but the image holds the game there: it was not cut by that write.
      {"a cut tail over bytes it never cut", JournalBytes::current(length, 0x8000, {{0x8000, filled, std::nullopt}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("game.bin.journal", c.bytes);
    expectSetAside(imageChanged());
    EXPECT_EQ(imageOnDisk().size(), length);
  }
}

TEST_F(JournalTrust, AJournalOfTheFirstLayoutIsAppliedOnlyWhenTheUserAgrees) {
  std::vector<uint8_t> old(image.bytes.begin() + 0x8000, image.bytes.begin() + 0x8004);
  std::vector<uint8_t> halfWritten = image.bytes;
  halfWritten[0x8001] ^= 0xFF;
  const std::string question =
      "A change to " + romPath + " did not finish, and its journal " + journal() + " is of an older form, which "
      "cannot be checked against what the image now holds.\nApplying it would write back 4 bytes at 8000-8003 and "
      "make the image 100200 bytes long.\n\nApply it? (No sets it aside, renamed to end in -unmatched, and leaves "
      "the image as it is.)";
  for (Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    dir.write("game.bin", halfWritten);
    dir.write("game.bin.journal", JournalBytes::first(image.bytes.size(), {{0x8000, old, std::nullopt}}));
    editor.claim.reset();
    platform.answers({answer});
    ASSERT_TRUE(openImageSession(editor));
    Messages shown = platform.shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], (Shown{"Message", question}));
    if (answer == Answer::No) {
      EXPECT_EQ(shown.size(), 1u);
      EXPECT_EQ(imageOnDisk(), halfWritten);
      EXPECT_TRUE(std::filesystem::exists(keptAs()));
    } else {
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_NE(shown[1].text.find("4 bytes restored"), std::string::npos) << shown[1].text;
      EXPECT_EQ(imageOnDisk(), image.bytes);
    }
    EXPECT_FALSE(std::filesystem::exists(journal()));
  }
}

TEST_F(JournalTrust, AJournalTheUserMayNotReadIsSetAsideAndNoLongerHoldsUpSaving) {
  // The user (not root, who reads anything) owns the folder, the image and a journal it may not read.
  for (const std::string& path : {dir.path().string(), romPath})
    ASSERT_EQ(chown(path.c_str(), OtherUser, OtherUser), 0);
  std::string planted = dir.write("game.bin.journal", forged());
  ASSERT_EQ(chown(planted.c_str(), OtherUser, OtherUser), 0);
  ASSERT_EQ(chmod(planted.c_str(), 0200), 0);
  std::optional<std::string> said = runAsOtherUser([&] {
    if (!openImageSession(editor)) return std::string("the editor quit");
    Messages shown = platform.shown();
    bool saved = writeImageChanges(testFiles(), romPath, ImageChanges{{{0x8000, {1, 2, 3}}}, {}, {}}) ==
                 ImageStatus::Done;
    return (shown.size() == 1 ? shown[0].text : std::string("boxes: ") + std::to_string(shown.size())) +
           (saved ? "" : "\nthe next save was refused");
  });
  ASSERT_TRUE(said) << "the child could not drop to user " << OtherUser;
  EXPECT_EQ(*said, distrusted("it could not be read (Permission denied)"));
  EXPECT_TRUE(std::filesystem::exists(keptAs()));
}

}  // namespace tolvane
