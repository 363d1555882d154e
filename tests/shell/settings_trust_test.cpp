// The settings file turned against the user, for real: a link planted by another user (a child process that
// drops to user 65534), a link of the user's own to a file that is no settings file, a sparse 40 GiB file, a
// read-only file of another user in a folder anyone may write, a writable file in a folder where no new file can
// be made. The settings go only where settings belong, and what they may not touch is left byte for byte.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "rom/file_handle.h"
#include "shell/session/settings_file.h"
#include "shell_fixture.h"
#include "support/child_process.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

class SettingsTrust : public ShellTest {
protected:
  void SetUp() override {
    romPath = dir.write("game.bin", image.bytes);
    editor.platform = &platform;
    editor.state.romPath = romPath;
    editor.state.currentLevel = 7;
    editor.state.windowPositions[2] = 0x00200010;
  }
  // The layout as this close writes it over a file of zeros.
  std::vector<uint8_t> written() const {
    std::vector<uint8_t> bytes(SettingsFileSize, 0);
    encodeSettings(editor.state, bytes);
    return bytes;
  }
  // The device and inode of a file, to tell it was written in place, not replaced.
  ino_t inode(const std::string& path) const {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
  }
  // The start-up read and the close, with what each said.
  Messages readAndClose() {
    readSettings(editor);
    writeSettings(editor);
    return platform.shown();
  }
};

std::vector<uint8_t> head(const std::string& path, size_t size) {
  std::vector<uint8_t> bytes(size);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  bytes.resize(file ? std::fread(bytes.data(), 1, size, file) : 0);
  if (file) std::fclose(file);
  return bytes;
}

}  // namespace

TEST_F(SettingsTrust, ALinkIsFollowedOnlyWhenTheUserMadeItAndItLeadsToASettingsFile) {
  const std::vector<uint8_t> profile(807, 'p');
  std::string victim = dir.write("profile", profile);
  std::string otherImage = dir.write("other.bin", image.bytes);
  // Another user who may write the folder plants `ln -s profile tolme.dat`.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::optional<std::string> planted = runAsOtherUser([&] {
    std::error_code error;
    std::filesystem::create_symlink(victim, settingsFile, error);
    return error ? error.message() : "";
  });
  ASSERT_EQ(planted, "") << "the child could not plant the link as user " << OtherUser;
  const std::string foreign = ".\nIt is a link made by another user (user id 65534), which the editor does not follow.";
  EXPECT_EQ(readAndClose(), (Messages{{"GetLastError", "Settings not read from " + settingsFile + foreign},
                                      {"GetLastError", "Settings not saved to " + settingsFile + foreign}}));
  EXPECT_EQ(readFile(victim), profile);
  std::filesystem::remove(settingsFile);

  // The user's own links: to a file that is no settings file, and to settings kept elsewhere.
  for (const std::string& target : {victim, otherImage}) {
    SCOPED_TRACE(target);
    std::filesystem::create_symlink(target, settingsFile);
    const std::string why = ".\nIt is a link to " + target + ", which is not a settings file (one named tolme.dat, "
                            "or of 4414 bytes).";
    EXPECT_EQ(readAndClose(), (Messages{{"GetLastError", "Settings not read from " + settingsFile + why},
                                        {"GetLastError", "Settings not saved to " + settingsFile + why}}));
    std::filesystem::remove(settingsFile);
  }
  EXPECT_EQ(readFile(victim), profile);
  EXPECT_EQ(readFile(otherImage), image.bytes);
  std::filesystem::create_directory(dir.file("shared"));
  std::string shared = dir.write("shared/tolme.dat", std::vector<uint8_t>(100, 0));
  std::filesystem::create_symlink(shared, settingsFile);
  EXPECT_EQ(readAndClose(), Messages{});
  EXPECT_EQ(readFile(shared), written());
  EXPECT_TRUE(std::filesystem::is_symlink(settingsFile));
}

TEST_F(SettingsTrust, OnlyTheLayoutOfALargeFileIsReadAndWrittenInPlace) {
  // 40 GiB, sparse: read whole, it would end the editor at every close.
  std::string settings = dir.write("tolme.dat", {});
  std::filesystem::resize_file(settings, 40ull << 30);
  ino_t before = inode(settings);
  EXPECT_EQ(readAndClose(), Messages{});
  EXPECT_EQ(std::filesystem::file_size(settings), 40ull << 30);
  EXPECT_EQ(inode(settings), before);
  EXPECT_EQ(head(settings, SettingsFileSize + 16), [&] {
    std::vector<uint8_t> expected = written();
    expected.resize(SettingsFileSize + 16, 0);
    return expected;
  }());
}

TEST_F(SettingsTrust, ACloseByAnotherUserLeavesAFileItMayNotWrite) {
  // root's read-only settings in a folder anyone may write, as a shared folder is: the rename would ignore the
  // file's own write bit.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const std::vector<uint8_t> kept(SettingsFileSize, 9);
  std::string settings = dir.write("tolme.dat", kept);
  ASSERT_EQ(chmod(settings.c_str(), 0444), 0);
  ino_t before = inode(settings);
  std::optional<std::string> said = runAsOtherUser([&] {
    writeSettings(editor);
    Messages shown = platform.shown();
    return shown.size() == 1 ? shown[0].caption + ": " + shown[0].text : std::to_string(shown.size()) + " boxes";
  });
  ASSERT_TRUE(said) << "the child could not drop to user " << OtherUser;
  EXPECT_EQ(*said, "GetLastError: Settings not saved to " + settings + ".\nPermission denied.");
  EXPECT_EQ(readFile(settings), kept);
  EXPECT_EQ(inode(settings), before);
}

TEST_F(SettingsTrust, AWritableFileInAFolderWhereNoNewFileCanBeMadeIsWrittenInPlace) {
  std::string settings = dir.write("tolme.dat", std::vector<uint8_t>(SettingsFileSize, 0));
  for (const std::string& path : {dir.path().string(), settings}) ASSERT_EQ(chown(path.c_str(), OtherUser, OtherUser), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  ino_t before = inode(settings);
  std::optional<std::string> said = runAsOtherUser([&] {
    writeSettings(editor);
    Messages shown = platform.shown();
    return shown.empty() ? std::string() : shown[0].text;
  });
  chmod(dir.path().c_str(), 0700);
  ASSERT_TRUE(said) << "the child could not drop to user " << OtherUser;
  EXPECT_EQ(*said, "");
  EXPECT_EQ(readFile(settings), written());
  EXPECT_EQ(inode(settings), before);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"game.bin", "tolme.dat"}));
}

}  // namespace tolvane
