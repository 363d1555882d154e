// The files beside the image and the names that lead to it: links where the backup goes, names as long as the
// system allows, and a settings file that is (or leads to) the image.
#include <filesystem>
#include <functional>

#include "rom/image_journal.h"
#include "shell/commands.h"
#include "shell/session/settings_file.h"
#include "image_safety_fixture.h"

namespace tolvane {

// Each pass plants a link to the image at one of the two names, saves one painted cell, and checks
// that the image changed by that cell alone while the backup became a separate file holding the
// old bytes.
TEST_F(ImageSafetyTest, LinksWhereTheBackupGoesNeverTouchTheImage) {
  openImage(0, 0x12);
  for (const char* name : {"game.bin.bak.partial", "game.bin.bak"}) {
    for (bool symbolic : {true, false}) {
      SCOPED_TRACE(std::string(name) + (symbolic ? " as a symbolic link" : " as a hard link"));
      dir.write("game.bin", image.bytes);
      // Creating a link throws if the name is taken, and a file may remain there from an earlier
      // pass; removing a missing name does no harm.
      std::filesystem::remove(dir.file(name));
      if (symbolic)
        std::filesystem::create_symlink(romPath, dir.file(name));
      else
        std::filesystem::create_hard_link(romPath, dir.file(name));
      // The editor outlives the pass, so the flag is cleared to have the next save make a backup
      // again.
      editor.imageBackedUp = false;
      // The image was just rewritten behind the editor's back, so the identity it holds must be
      // taken afresh.
      editor.openedImage = fileIdentity(testFiles(), romPath);
      paintCell();
      dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
      EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
      std::vector<uint8_t> saved = imageOnDisk();
      ASSERT_EQ(saved.size(), image.bytes.size());
      EXPECT_EQ(differences(saved, image.bytes), (std::vector<size_t>{SyntheticImage::standardTileOffset(0, 0x12) + 0x22}));
      EXPECT_EQ(readFile(backupPathFor(romPath)), image.bytes);
      // symlink_status looks at the name itself; plain status would follow a leftover link and
      // report the image's own regular file.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(backupPathFor(romPath))));
      std::filesystem::remove(dir.file(name));
    }
  }
}

TEST_F(ImageSafetyTest, ImagesWithLongNamesAreSavedWithTheirBackup) {
  // Names end at 255 bytes. Adding ".bak.partial" (12) to 244 gives 256, one too many, though
  // ".bak" still fits; at 250 ".bak" just fits (254); at 255 neither does.
  for (size_t length : {244u, 250u, 255u}) {
    SCOPED_TRACE(length);
    std::string name(length - 4, 'n');
    name += ".bin";
    platform = RecordingPlatform{};
    editor = Editor{};
    withTestFiles(editor);
    openImage(0, 0x12);
    std::string longPath = dir.file(name);
    std::filesystem::rename(romPath, longPath);
    // The rename moved the file only, so the fixture's path and the editor's must both follow it.
    romPath = editor.state.romPath = longPath;
    editor.openedImage = fileIdentity(testFiles(), romPath);
    paintCell();
    dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
    EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
    EXPECT_EQ(imageOnDisk()[SyntheticImage::standardTileOffset(0, 0x12) + 0x22], 0x3C);
    EXPECT_EQ(readFile(backupPathFor(romPath)), image.bytes);
    EXPECT_LE(fileNameOf(backupPathFor(romPath)).size(), 255u);
    // The exact set also proves that no partial file or journal stays behind, which is why each
    // pass ends by removing both files.
    EXPECT_EQ(dir.names(), (std::set<std::string>{name, fileNameOf(backupPathFor(romPath))}));
    std::filesystem::remove(romPath);
    std::filesystem::remove(backupPathFor(romPath));
  }
}

TEST_F(ImageSafetyTest, SettingsAreNeverWrittenIntoTheImage) {
  openImage(0, 0x12);
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  // The lambdas capture by reference, so each uses romPath as it stands when its case runs.
  const Case cases[] = {
      {"tolme.dat a symbolic link to the image", [&] { std::filesystem::create_symlink(romPath, settingsFile); }},
      {"tolme.dat a hard link to the image", [&] { std::filesystem::create_hard_link(romPath, settingsFile); }},
      {"the image named tolme.dat", [&] {
         std::filesystem::rename(romPath, settingsFile);
         romPath = editor.state.romPath = settingsFile;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    editor.state.currentLevel = 2;
    writeSettings(editor);
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "Settings not saved: " + settingsFile + " is the image itself, "
                                                    "which the settings must never be written into."}}));
    EXPECT_EQ(imageOnDisk(), image.bytes);
    std::filesystem::remove(settingsFile);
    // In the last case the removal above deleted the image itself, so it is written anew and both
    // paths return to it.
    romPath = editor.state.romPath = dir.write("game.bin", image.bytes);
  }
  // A link to a settings file elsewhere stays a link; the file it names takes the settings.
  std::filesystem::create_directory(dir.file("kept"));
  // The file starts as zeros, so the level 2 read back below can only come from this write.
  std::string real = dir.write("kept/settings.dat", std::vector<uint8_t>(SettingsFileSize, 0));
  std::filesystem::create_symlink(real, settingsFile);
  writeSettings(editor);
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_TRUE(std::filesystem::is_symlink(settingsFile));
  EXPECT_EQ(readFile(real).at(SettingsStateOffset + 2), 2);
}

}  // namespace tolvane
