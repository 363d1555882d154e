// File > Export Patch... on an edited image: the patch made against the unmodified image gives the image back,
// the unsaved room is offered for saving first, and every failure is an "Error" box that leaves no file behind.
#include <sys/stat.h>

#include "patch/patch_format.h"
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/level/room_saving.h"
#include "shell_fixture.h"
#include "support/file_size_limit.h"

namespace tolvane {

namespace {

class PatchExport : public ShellTest {
protected:
  // Written while image is still the standard one, as member initializers run before SetUp changes
  // a byte; made later, it would equal the edited image and the patch would have nothing to carry.
  std::string original = dir.write("original.bin", image.bytes);
  std::string patch = dir.file("edits.bps");

  void SetUp() override {
    // Flipping one bit changes the byte whatever it held. The edit is in room 3 while room 5 is
    // opened, so it is in the file and not among the unsaved work.
    image.bytes[SyntheticImage::standardTileOffset(0, 3) + 17] ^= 0x40;
    openImage(0, 5);
  }

  // The patch applied to the unmodified image, or nothing.
  std::optional<std::vector<uint8_t>> patched() {
    // Both files are read from disk at each call, so this checks what the export really left
    // there. An empty result equals no vector, so a refused patch fails the comparisons with
    // imageOnDisk().
    std::optional<std::vector<uint8_t>> bytes = applyBpsPatch(readFile(original), readFile(patch)).bytes;
    return bytes;
  }
};

TEST_F(PatchExport, WritesAPatchThatGivesTheImage) {
  platform.filePaths({original, patch});
  dispatchCommand(editor, WindowId::Main, CommandId::ExportPatch);
  EXPECT_EQ(platform.fileDialogs,
            (std::vector<RecordingPlatform::FileDialog>{
                {WindowId::Main, FileChoice::Open, "Open Unmodified Image", romPath},
                {WindowId::Main, FileChoice::Save, "Export Patch", romPath + ".bps"}}));
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Patch written to " + patch + "."}}));
  EXPECT_EQ(patched(), imageOnDisk());
  EXPECT_FALSE(std::filesystem::exists(patch + ".partial"));
}

// A link of the user's own at the chosen name is followed, as every output of the programs: the patch goes to the
// file it names and the link stays.
TEST_F(PatchExport, AnOwnLinkAtTheNameLeadsThePatchToItsFile) {
  const std::string link = dir.file("latest.bps");
  dir.write("edits.bps", std::vector<uint8_t>(10, 7));
  std::filesystem::create_symlink("edits.bps", link);
  platform.filePaths({original, link});
  exportPatch(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Patch written to " + link + "."}}));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(patched(), imageOnDisk());
}

TEST_F(PatchExport, AnEditedRoomIsOfferedForSavingFirst) {
  // No goes first: once Yes has saved AB to the image, a later No could not show that the file
  // lacks it.
  for (Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    editor.room.cells[9].tile = 0xAB;
    editor.state.mapChanged = 1;
    platform.answers({answer});
    platform.filePaths({original, patch});
    exportPatch(editor);
    EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion, {"Message", "Patch written to " + patch + "."}}));
    bool saved = answer == Answer::Yes;
    EXPECT_EQ(imageOnDisk()[SyntheticImage::standardTileOffset(0, 5) + 9] == 0xAB, saved);
    // Declined, the edits stay in memory and still count as unsaved, so closing asks about them.
    EXPECT_EQ(editor.room.cells[9].tile, 0xAB);
    EXPECT_EQ(editor.state.mapChanged, saved ? 0 : 1);
    // The patch follows the file, not the editor's memory: after No it leaves AB out, after Yes it
    // includes it.
    EXPECT_EQ(patched(), imageOnDisk());
  }
}

TEST_F(PatchExport, CancellingEitherDialogDoesNothing) {
  for (auto [first, second] : {std::pair<std::optional<std::string>, std::optional<std::string>>{std::nullopt, {}},
                               {original, std::nullopt}}) {
    platform.filePaths({first});
    // Queued only when the first dialog was accepted, since a cancelled one ends the export.
    if (first) platform.filePaths({second});
    exportPatch(editor);
    EXPECT_EQ(platform.shown(), Messages{});
  }
  // One dialog in the first pass and two in the second.
  EXPECT_EQ(platform.fileDialogs.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(patch));
}

TEST_F(PatchExport, FailuresAreToldAndWriteNothing) {
  const std::vector<uint8_t> before = imageOnDisk();
  const std::string missing = dir.file("missing.bin"), noFolder = dir.file("no/such/edits.bps");
  // A pipe, and a link to it: the patch would have been put in their place as an ordinary file.
  const std::string pipe = dir.file("pipe.bps"), link = dir.file("link.bps");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink("pipe.bps", link);
  const std::string settings = dir.file(SettingsFileName), elsewhere = dir.file("patches/tolme.dat");
  std::filesystem::create_directory(dir.file("patches"));
  const std::vector<uint8_t> settingsBefore(SettingsFileSize, 3);
  dir.write(SettingsFileName, settingsBefore);
  auto notRegular = [](const std::string& path) { return "'" + path + "' is not a regular file; it is not replaced."; };
  auto sameAs = [](const std::string& path) {
    return "'" + path + "' is the same file as the input '" + path + "'; it is not overwritten.";
  };
  auto settingsFile = [](const std::string& path) {
    return "'" + path + "' is the settings file of the images in its folder; it is not overwritten.";
  };
  struct Case {
    std::string original;
    std::string out;
    std::string reason;
  };
  const Case cases[] = {
      {original, romPath, sameAs(romPath)},
      {original, original, sameAs(original)},
      {missing, patch, "The unmodified image " + missing + " could not be read."},
      {original, noFolder,
       "The folder '" + dir.file("no/such") + "' of '" + noFolder + "' does not exist; nothing was written."},
      {original, pipe, notRegular(pipe)},
      {original, link, notRegular(link)},
      {original, settings, settingsFile(settings)},
      {original, elsewhere, settingsFile(elsewhere)},
  };
  for (const Case& c : cases) {
    platform.filePaths({c.original, c.out});
    exportPatch(editor);
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "The patch was not written.\n" + c.reason}})) << c.out;
    EXPECT_EQ(platform.boxes.back().icon, Icon::Error);
  }
  EXPECT_EQ(imageOnDisk(), before);
  EXPECT_EQ(readFile(original), SyntheticImage::standard().bytes);
  EXPECT_FALSE(std::filesystem::exists(patch));
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(settings), settingsBefore);
  EXPECT_FALSE(std::filesystem::exists(elsewhere));

  // A write the file system refuses part-way leaves the earlier file as it was and no temporary file.
  std::vector<uint8_t> earlier(10, 7);
  dir.write("edits.bps", earlier);
  platform.filePaths({original, patch});
  {
    FileSizeLimit limit(16);
    exportPatch(editor);
  }
  EXPECT_EQ(platform.shown(),
            (Messages{{"Error", "The patch was not written.\nCannot write '" + patch + "': File too large."}}));
  EXPECT_EQ(readFile(patch), earlier);
  EXPECT_FALSE(std::filesystem::exists(patch + ".partial"));
}

}  // namespace

}  // namespace tolvane
