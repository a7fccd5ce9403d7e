#pragma once

#include <filesystem>
#include <string>

namespace stablora {

/// The kinds of picture a writer may put over an existing file of its name.
enum class PictureKinds { kPngOnly, kPngOrPdf };

/// Whether a picture may be written at `picture` for a session on the data folder `folder`. Not
/// when it names a data file of that folder (a master, an overlay, an old-data file, the plan
/// file, the journal or the lock file), by its name in the folder, as another name of the same
/// file, or through links that lead there; nor when an existing file stands there that is not a
/// picture of `kinds` (an empty file excepted) or not a plain file. A name where nothing stands
/// yet may be written.
bool MayWritePictureAt(const std::filesystem::path& folder, const std::filesystem::path& picture,
                       PictureKinds kinds);

/// The words that refuse a picture at `path`: "この名前には画像を書きません: PATH".
std::string RefusedPictureText(const std::string& path);

}  // namespace stablora
