#include "store/picture_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/fixture_files.h"

namespace stablora {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// [GIVEN] a data folder with a master file, an overlay, the plan file and files beside it
// [WHEN] a picture is asked for at each name [THEN] only names that harm no data may be written.
TEST(MayWritePictureAtTest, RefusesDataFilesAndFilesThatAreNoPicture) {
  const fs::path folder = test::MakeTempDir();
  const fs::path elsewhere = test::MakeTempDir();
  WriteBytes(folder / "Stablora_m.txt", "master");
  WriteBytes(folder / "Stablora_plan.txt", "plan");
  WriteBytes(elsewhere / "old.png", std::string("\x89PNG\r\n\x1a\n....", 12));
  WriteBytes(elsewhere / "old.pdf", "%PDF-1.4\n");
  WriteBytes(elsewhere / "notes.txt", "a person's notes");
  WriteBytes(elsewhere / "empty.png", "");
  // Links where the system lets this process make them (not under wine, nor on Windows without
  // the right to).
  std::error_code noLinks;
  fs::create_symlink(folder / "Stablora_m.txt", elsewhere / "link.png", noLinks);
  if (!noLinks) {
    fs::create_symlink(folder / "Stablora_m_Upd.txt", elsewhere / "dangling.png", noLinks);
  }
  fs::create_hard_link(folder / "Stablora_plan.txt", elsewhere / "hard.png");
  fs::create_directory(elsewhere / "folder.png");

  struct Case {
    fs::path picture;
    PictureKinds kinds;
    bool may;
  };
  std::vector<Case> cases = {
      {folder / "Stablora_m.txt", PictureKinds::kPngOnly, false},      // a master by name
      {folder / "Stablora_m_Upd.txt", PictureKinds::kPngOnly, false},  // not there yet, still data
      {folder / ".stablora.journal", PictureKinds::kPngOrPdf, false},
      {elsewhere / "Stablora_m.txt", PictureKinds::kPngOnly, true},  // the name in another folder
      {elsewhere / "link.png", PictureKinds::kPngOnly, false},       // a link to a master
      {elsewhere / "dangling.png", PictureKinds::kPngOnly, false},   // would create an overlay
      {elsewhere / "hard.png", PictureKinds::kPngOrPdf, false},      // another name of the plan
      {elsewhere / "old.png", PictureKinds::kPngOnly, true},
      {elsewhere / "old.pdf", PictureKinds::kPngOnly, false},
      {elsewhere / "old.pdf", PictureKinds::kPngOrPdf, true},
      {elsewhere / "notes.txt", PictureKinds::kPngOrPdf, false},
      {elsewhere / "empty.png", PictureKinds::kPngOnly, true},
      {elsewhere / "folder.png", PictureKinds::kPngOnly, false},
      {elsewhere / "new.png", PictureKinds::kPngOnly, true},
#ifdef _WIN32
      // Windows names files without case: these are the overlay and the plan.
      {folder / "STABLORA_M_UPD.TXT", PictureKinds::kPngOnly, false},
      {folder / "stablora_plan.txt", PictureKinds::kPngOrPdf, false},
#else
      {folder / "stablora_m_upd.txt", PictureKinds::kPngOnly, true},
#endif
  };
  if (noLinks) {
    std::erase_if(cases, [&](const Case& c) {
      return c.picture.filename() == "link.png" || c.picture.filename() == "dangling.png";
    });
  }
  for (const Case& c : cases) {
    EXPECT_EQ(MayWritePictureAt(folder, c.picture, c.kinds), c.may) << c.picture;
  }
}

}  // namespace
}  // namespace stablora
