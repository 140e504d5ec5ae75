#pragma once

#include <string>
#include <vector>

namespace app {

// A file a run reads or writes, with the words an error names it by ("the trace file").
struct NamedFile
{
    std::string what;
    std::string path;
};

// Whether two paths are one file: by device and inode when both exist (a hard link or a symlink is caught),
// else by their paths with the existing part resolved.
bool SameFile(const std::string& first, const std::string& second);

// False with a one-line reason when an output is another output or one of the files to keep (the store, the
// input). Looks at paths only: opens nothing.
bool CheckOutputsApart(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& kept, std::string& error);

// The store's own files in a data folder: the database and its journal files.
std::vector<NamedFile> StoreFiles(const std::string& dataDir);

} // namespace app
