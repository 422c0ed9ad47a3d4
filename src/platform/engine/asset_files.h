// Finding and reading the files of an asset folder without ever throwing.
//
// Every loader walks its folder through these, so a damaged folder (a symlink
// loop, a file where a folder should be, a folder that cannot be read, a
// working folder that was deleted) reads as one line naming the path and the
// system's reason, "assets/sounds: Permission denied", which start-up prints
// before it exits, instead of an exception escaping from std::filesystem.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace md {

enum class AssetFolder {
  kAbsent,  // nothing at the path: an optional folder is simply not there
  kFolder,
  kFault,  // something else is there, or the path cannot be looked at; error set
};

// What stands at `dir`. `error` becomes "dir: not a folder" or "dir: reason".
AssetFolder CheckAssetFolder(const std::filesystem::path& dir, std::string* error);

// Like CheckAssetFolder, for a folder that must be there: absent is a fault
// too, "dir: no such <what>" ("asset folder", "sound folder").
bool RequireAssetFolder(const std::filesystem::path& dir, std::string_view what,
                        std::string* error);

// The files below `dir` (in every subfolder when `recursive`) whose names end
// in `extension`, sorted; none when nothing is at `dir` (a folder that must be
// there is checked with RequireAssetFolder first). Hidden names (".#coin.json", an editor's lock) are
// not content and are passed over; symbolic links to files count as the
// files, and links to folders are not followed. False with `error` set on the
// first fault, including an entry with the extension that cannot be looked at.
bool ListAssetFiles(const std::filesystem::path& dir, std::string_view extension, bool recursive,
                    std::vector<std::filesystem::path>* files, std::string* error);

// `file`'s name below `dir` without its extension, with '/' between folders
// ("ui/button" for dir/ui/button.json). Purely textual, so it needs no
// working folder.
std::string AssetName(const std::filesystem::path& file, const std::filesystem::path& dir);

// The whole file; false with `error` "file: reason" when it cannot be read.
bool ReadAssetFile(const std::filesystem::path& file, std::string* text, std::string* error);

}  // namespace md
