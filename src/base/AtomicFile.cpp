#include "base/AtomicFile.h"

#include "base/Errors.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The process id in a temporary's name ("<target>.part<pid>-<n>"), or 0 when it is not one.
long pidOfTemporary(const std::string& name)
{
    const size_t part = name.rfind(".part");
    if (part == std::string::npos) return 0;
    const size_t dash = name.find('-', part);
    if (dash == std::string::npos || dash == part + 5 || dash + 1 == name.size()) return 0;
    for (size_t i = part + 5; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
    if (dash - part - 5 > 9) return 0;
    return std::stol(name.substr(part + 5, dash - part - 5));
}

bool processRuns(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// The temporaries of processes killed mid-write. An output folder holds a few dozen files, so
// listing it at every write costs little next to the write itself.
void removeStaleTemporaries(const fs::path& folder)
{
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const long pid = pidOfTemporary(it->path().filename().string());
        if (pid <= 0 || pid == self || processRuns(pid)) continue;
        std::error_code ignored;
        if (fs::is_regular_file(it->symlink_status(ignored))) fs::remove(it->path(), ignored);
    }
}

} // namespace

std::string temporaryPathBeside(const std::string& path)
{
    static std::atomic<unsigned> contatore{0};
    removeStaleTemporaries(fs::path(path).parent_path());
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
