#include "base/AtomicFile.h"

#include "base/Errors.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

std::string temporaryPathBeside(const std::string& path)
{
    static std::atomic<unsigned> contatore{0};
    return path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(contatore++);
}

void moveIntoPlace(const std::string& temporaneo, const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        fs::remove(temporaneo, ec);
        throw IoError("Cannot write '" + path + "': it is a folder");
    }
    fs::rename(temporaneo, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporaneo, ignored);
        throw IoError("Cannot write '" + path + "': " + ec.message());
    }
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : mPath(path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw IoError("Cannot write '" + path + "': it is a folder");
    mTemporary = temporaryPathBeside(path);
    mFile = std::fopen(mTemporary.c_str(), "wb");
    if (!mFile) throw IoError("Cannot create '" + path + "': " + std::strerror(errno));
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!mFile) return;
    std::fclose(mFile);
    std::error_code ec;
    fs::remove(mTemporary, ec);
}

void AtomicFileWriter::write(std::string_view text)
{
    // The first failure is kept and reported by close().
    if (mError == 0 && !text.empty() && std::fwrite(text.data(), 1, text.size(), mFile) != text.size())
        mError = errno ? errno : EIO;
}

void AtomicFileWriter::close()
{
    if (std::fflush(mFile) != 0 && mError == 0) mError = errno ? errno : EIO;
    const int closed = std::fclose(mFile);
    mFile = nullptr;
    if (closed != 0 && mError == 0) mError = errno ? errno : EIO;
    if (mError != 0) {
        std::error_code ec;
        fs::remove(mTemporary, ec);
        throw IoError("Cannot write '" + mPath + "': " + std::strerror(mError));
    }
    moveIntoPlace(mTemporary, mPath);
}

void writeFileAtomically(const std::string& path, const std::string& content)
{
    AtomicFileWriter file(path);
    file.write(content);
    file.close();
}

void writeLinesAtomically(const std::string& path, const std::vector<std::string>& lines)
{
    size_t n = 0;
    for (const auto& r : lines) n += r.size() + 1;
    std::string text;
    text.reserve(n);
    for (const auto& r : lines) {
        text += r;
        text += '\n';
    }
    writeFileAtomically(path, text);
}

void createFolder(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) return;
    if (!fs::create_directory(path, ec) || ec)
        throw IoError("Cannot create the folder '" + path + "': " +
                      (ec ? ec.message() : std::string("a file of that name is in the way")));
}
