#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

/// Writes a whole file safely: the text goes to a temporary file beside the target, which
/// then replaces it, so a failed write never leaves a partial file under the real name.
/// Throws IoError naming the path and the reason.
void writeFileAtomically(const std::string& path, const std::string& content);
/// Lines each ended by a line feed, written with writeFileAtomically.
void writeLinesAtomically(const std::string& path, const std::vector<std::string>& lines);
/// Creates a folder when it is missing. Throws IoError.
void createFolder(const std::string& path);
/// A temporary name beside `path` for a write that is renamed into place; it carries the
/// process id. It first removes the temporaries in that folder of processes that no longer
/// run (a write killed half way).
std::string temporaryPathBeside(const std::string& path);
/// Moves a finished temporary file into place. Throws IoError (the temporary is removed).
void moveIntoPlace(const std::string& temporaneo, const std::string& path);

/// A file written in pieces under a temporary name beside `path` and renamed into place by
/// close(), for texts too large to build whole. The constructor and close() throw IoError;
/// a write that is never closed leaves no file behind.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view text);
    void close();

private:
    std::string mPath;
    std::string mTemporary;
    std::FILE* mFile = nullptr;
    int mError = 0;
};
