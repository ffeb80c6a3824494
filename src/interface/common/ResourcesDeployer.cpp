#include "ResourcesDeployer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QString>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include "core/Trace.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kFileTypeMask = 0170000;
constexpr unsigned kRegularFile = 0100000;
constexpr unsigned kDirectory = 0040000;
constexpr unsigned kSymbolicLink = 0120000;
constexpr size_t kChunk = 64 * 1024;

struct Entry {
    std::string path;  // relative, '/'-separated, without "." or empty parts
    bool directory = false;
};

bool refuse(const std::string& archive, const std::string& why) {
    T_StaticSingleton<Trace>::Instance().UserError("Resources archive %s not unpacked: %s", archive.c_str(),
                                                   why.c_str());
    return false;
}

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The entry's name as a path relative to the destination, or why it may not
// be unpacked. Backslashes count as separators: some archivers write them, and
// "..\" must not slip through as a plain name.
bool relativePathOf(const QString& name, std::string& path, std::string& why) {
    std::string raw = QFile::encodeName(name).toStdString();
    if (raw.empty()) {
        why = "an entry has no name";
        return false;
    }
    if (raw[0] == '/' || raw[0] == '\\' ||
        (raw.size() > 1 && raw[1] == ':' && std::isalpha(static_cast<unsigned char>(raw[0])))) {
        why = "entry \"" + raw + "\" has an absolute name";
        return false;
    }
    for (unsigned char c : raw) {
        if (c < 0x20 || c == 0x7F) {
            why = "entry \"" + raw + "\" has a control character in its name";
            return false;
        }
    }
    path.clear();
    size_t from = 0;
    while (from <= raw.size()) {
        size_t end = raw.find_first_of("/\\", from);
        if (end == std::string::npos) end = raw.size();
        std::string part = raw.substr(from, end - from);
        if (part == "..") {
            why = "entry \"" + raw + "\" leads out of the destination";
            return false;
        }
        if (!part.empty() && part != ".") path += (path.empty() ? "" : "/") + part;
        from = end + 1;
    }
    if (path.empty()) {
        why = "entry \"" + raw + "\" names no file";
        return false;
    }
    return true;
}

// Reads the central directory and checks every entry before anything is
// written.
bool listEntries(QuaZip& zip, const std::string& archive, std::vector<Entry>& entries) {
    int count = zip.getEntriesCount();
    if (count < 0) return refuse(archive, "its directory cannot be read");
    if (static_cast<unsigned long long>(count) > ResourcesDeployer::MaxEntries)
        return refuse(archive, "it holds " + std::to_string(count) + " entries, more than the " +
                                   std::to_string(ResourcesDeployer::MaxEntries) + " allowed");
    unsigned long long total = 0;
    std::set<std::string> seen;
    bool anyFile = false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        if (entries.size() >= static_cast<size_t>(count))
            return refuse(archive, "it holds more entries than its directory says");
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) return refuse(archive, "an entry cannot be read");
        Entry entry;
        std::string why;
        if (!relativePathOf(info.name, entry.path, why)) return refuse(archive, why);
        unsigned type = (info.externalAttr >> 16) & kFileTypeMask;
        if (type == kSymbolicLink) return refuse(archive, "entry \"" + entry.path + "\" is a link");
        if (type != 0 && type != kRegularFile && type != kDirectory)
            return refuse(archive, "entry \"" + entry.path + "\" is not a file or folder");
        if (info.isEncrypted()) return refuse(archive, "entry \"" + entry.path + "\" is encrypted");
        entry.directory = info.name.endsWith('/') || info.name.endsWith('\\') || type == kDirectory;
        if (entry.directory && info.uncompressedSize != 0)
            return refuse(archive, "folder entry \"" + entry.path + "\" has content");
        if (!seen.insert(entry.path).second) return refuse(archive, "entry \"" + entry.path + "\" appears twice");
        total += info.uncompressedSize;
        if (info.uncompressedSize > ResourcesDeployer::MaxTotalBytes || total > ResourcesDeployer::MaxTotalBytes)
            return refuse(archive, "it unpacks to more than " + std::to_string(ResourcesDeployer::MaxTotalBytes) +
                                       " bytes");
        anyFile = anyFile || !entry.directory;
        entries.push_back(entry);
    }
    if (zip.getZipError() != UNZ_OK) return refuse(archive, "its directory is broken");
    if (entries.size() != static_cast<size_t>(count))
        return refuse(archive, "its directory holds fewer entries than it says");
    if (!anyFile) return refuse(archive, "it holds no file");
    return true;
}

// Reads until size bytes or the end of the file: how many came, or -1.
ssize_t readFull(int descriptor, char* data, size_t size) {
    size_t have = 0;
    while (have < size) {
        ssize_t got = ::read(descriptor, data + have, size - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(have);
}

bool writeAll(int descriptor, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Unpacks the current entry into target, counting what really comes out of
// the archive, not what its directory claims.
bool extractCurrent(QuaZip& zip, const std::string& archive, const Entry& entry, const std::string& target,
                    unsigned long long& total) {
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return refuse(archive, "entry \"" + entry.path + "\" cannot be read");
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly)) return refuse(archive, "entry \"" + entry.path + "\" cannot be opened");
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        in.close();
        return refuse(archive, "\"" + target + "\" cannot be written: " + std::strerror(errno));
    }
    std::vector<char> buffer(kChunk);
    unsigned long long written = 0;
    bool ok = true;
    std::string why;
    for (;;) {
        qint64 got = in.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (got == 0) break;
        if (got < 0) {
            ok = false, why = "entry \"" + entry.path + "\" is broken";
            break;
        }
        written += static_cast<unsigned long long>(got);
        total += static_cast<unsigned long long>(got);
        if (written > info.uncompressedSize || total > ResourcesDeployer::MaxTotalBytes) {
            ok = false, why = "entry \"" + entry.path + "\" unpacks to more than it declares";
            break;
        }
        if (!writeAll(out, buffer.data(), static_cast<size_t>(got))) {
            ok = false, why = "\"" + target + "\" cannot be written: " + std::strerror(errno);
            break;
        }
    }
    if (::close(out) != 0 && ok) ok = false, why = "\"" + target + "\" cannot be written";
    in.close();
    // The checksum is compared when the entry is closed.
    if (ok && in.getZipError() != UNZ_OK) ok = false, why = "entry \"" + entry.path + "\" is corrupt";
    if (ok && written != info.uncompressedSize) ok = false, why = "entry \"" + entry.path + "\" is truncated";
    return ok || refuse(archive, why);
}

bool extractAll(QuaZip& zip, const std::string& archive, const std::vector<Entry>& entries,
                const std::string& staging) {
    unsigned long long total = 0;
    size_t index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        if (index >= entries.size()) return refuse(archive, "its directory changed while it was read");
        const Entry& entry = entries[index];
        fs::path target = fs::path(staging) / entry.path;
        std::error_code ec;
        fs::create_directories(entry.directory ? target : target.parent_path(), ec);
        if (ec) return refuse(archive, "folder for \"" + entry.path + "\" cannot be made: " + ec.message());
        if (!entry.directory && !extractCurrent(zip, archive, entry, target.string(), total)) return false;
    }
    if (index != entries.size() || zip.getZipError() != UNZ_OK) return refuse(archive, "it cannot be read to its end");
    return true;
}

// Whether two regular files hold the same bytes; anything else (a link, a
// file that cannot be read) counts as different.
bool sameContent(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(a, ec)) || !fs::is_regular_file(fs::symlink_status(b, ec))) return false;
    const auto size = fs::file_size(a, ec);
    if (ec || fs::file_size(b, ec) != size || ec) return false;
    int first = ::open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int second = first < 0 ? -1 : ::open(b.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool same = second >= 0;
    std::vector<char> left(kChunk), right(kChunk);
    while (same) {
        const ssize_t got = readFull(first, left.data(), left.size());
        same = got >= 0 && readFull(second, right.data(), right.size()) == got &&
               std::memcmp(left.data(), right.data(), static_cast<size_t>(got)) == 0;
        if (got <= 0) break;
    }
    if (first >= 0) ::close(first);
    if (second >= 0) ::close(second);
    return same;
}

// A new file at copy with the bytes of the regular file source, for where
// the file system cannot give a file a second name.
bool copyToNewFile(const std::string& source, const std::string& copy) {
    int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    std::vector<char> buffer(kChunk);
    while (ok) {
        const ssize_t got = readFull(in, buffer.data(), buffer.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(out, buffer.data(), static_cast<size_t>(got));
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0) ok = false;
    if (!ok && out >= 0) ::unlink(copy.c_str());
    return ok;
}

// The names beside a file under which the version found there is kept:
// "Generic Keyboard (changed).xml", then "Generic Keyboard (changed 2).xml"...
std::string keptName(const fs::path& target, int number) {
    std::string suffix = number == 1 ? " (changed)" : " (changed " + std::to_string(number) + ")";
    return (target.parent_path() / (target.stem().string() + suffix + target.extension().string())).string();
}
constexpr int kMostKeptCopies = 1000;

// Moves the unpacked entries over the destination one by one; what it
// replaces or creates is remembered so that a failure half-way puts the
// destination back as it was. A file found in the way whose content differs
// from the shipped one is the user's: it is kept beside under a name of its
// own before the shipped file takes its place.
class Mover {
public:
    explicit Mover(std::string destination) : destination(std::move(destination)) {}

    // Makes the destination and its missing parents, remembered like every
    // other folder this deployment creates.
    bool makeDestination(std::string& why) { return makeFolders(destination, why); }

    // On failure the replaced files are put back; the folders made stay until
    // removeCreatedFolders, as the temporary folder may still be inside one.
    bool moveAll(const std::string& archive, const std::vector<Entry>& entries, std::string stagingFolder,
                 std::string backupsFolder) {
        staging = std::move(stagingFolder);
        backups = std::move(backupsFolder);
        for (const Entry& entry : entries) {
            std::string why;
            if (!move(entry, why)) {
                restoreFiles();
                return refuse(archive, why);
            }
        }
        return true;
    }

    // One log line for each file kept beside a shipped one, once the whole
    // deployment has taken place.
    void logKeptFiles() {
        for (const Replaced& step : replaced)
            if (!step.kept.empty())
                T_StaticSingleton<Trace>::Instance().UserLog(
                    "The file found at %s differed from the shipped one: it is kept as %s and the shipped one is at %s",
                    step.target.c_str(), step.kept.c_str(), step.target.c_str());
    }

    void removeCreatedFolders() {
        for (auto it = created.rbegin(); it != created.rend(); ++it) ::rmdir(it->c_str());
        created.clear();
    }

private:
    struct Replaced {
        std::string target;
        std::string backup;  // empty when nothing was there
        std::string kept;    // where a differing file found there is kept, or empty
        bool keptMade = false;  // whether this deployment made that copy
    };

    bool makeFolders(const fs::path& folder, std::string& why) {
        std::vector<fs::path> missing;
        std::error_code ec;
        for (fs::path at = folder; !fs::exists(fs::symlink_status(at, ec)); at = at.parent_path()) {
            missing.push_back(at);
            if (at == at.parent_path()) break;
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (::mkdir(it->c_str(), 0755) != 0) {
                why = "folder \"" + it->string() + "\" cannot be made: " + std::strerror(errno);
                return false;
            }
            created.push_back(*it);
        }
        if (!fs::is_directory(folder, ec)) {
            why = "\"" + folder.string() + "\" is not a folder";
            return false;
        }
        return true;
    }

    bool move(const Entry& entry, std::string& why) {
        fs::path target = fs::path(destination) / entry.path;
        if (entry.directory) return makeFolders(target, why);
        if (!makeFolders(target.parent_path(), why)) return false;
        std::error_code ec;
        fs::file_status present = fs::symlink_status(target, ec);
        Replaced step;
        step.target = target.string();
        if (fs::is_directory(present)) {
            why = "\"" + target.string() + "\" is a folder";
            return false;
        }
        std::string source = (fs::path(staging) / entry.path).string();
        if (fs::exists(present) && !sameContent(step.target, source) && !keep(step, why)) return false;
        if (fs::exists(present)) {
            step.backup = backups + "/" + std::to_string(replaced.size());
            // A second name keeps the old file while the new one is renamed
            // over it, so that a deployment cut short never leaves the target
            // missing; only where links cannot be made is it moved aside.
            if (::link(step.target.c_str(), step.backup.c_str()) != 0 &&
                ::rename(step.target.c_str(), step.backup.c_str()) != 0) {
                why = "\"" + step.target + "\" cannot be replaced: " + std::strerror(errno);
                forgetKept(step);
                return false;
            }
        }
        if (::rename(source.c_str(), step.target.c_str()) != 0) {
            why = "\"" + step.target + "\" cannot be written: " + std::strerror(errno);
            const bool restored = step.backup.empty() || fs::exists(fs::symlink_status(step.target, ec)) ||
                                  ::rename(step.backup.c_str(), step.target.c_str()) == 0;
            // The kept copy goes only once the file is back in its place.
            if (restored) forgetKept(step);
            return false;
        }
        replaced.push_back(step);
        return true;
    }

    // Gives the file at the step's target a second name beside it, the first
    // free one, or finds that name already holding the same content. The file
    // itself stays where it is until the shipped one is renamed over it.
    bool keep(Replaced& step, std::string& why) {
        const fs::path target(step.target);
        for (int number = 1; number <= kMostKeptCopies; ++number) {
            std::string name = keptName(target, number);
            std::error_code ec;
            if (fs::exists(fs::symlink_status(name, ec))) {
                if (!sameContent(step.target, name)) continue;
                step.kept = name;
                return true;
            }
            // No link is followed: a link found in the way is kept as a link.
            bool made = ::linkat(AT_FDCWD, step.target.c_str(), AT_FDCWD, name.c_str(), 0) == 0;
            if (!made && errno == EEXIST) continue;
            if (!made) made = copyToNewFile(step.target, name);
            if (!made) {
                why = "\"" + step.target + "\" differs from the shipped file and cannot be kept as \"" + name +
                      "\": " + std::strerror(errno);
                return false;
            }
            step.kept = name;
            step.keptMade = true;
            return true;
        }
        why = "\"" + step.target + "\" differs from the shipped file and there is no free name to keep it under";
        return false;
    }

    void forgetKept(Replaced& step) {
        if (step.keptMade) ::unlink(step.kept.c_str());
        step.kept.clear();
        step.keptMade = false;
    }

    void restoreFiles() {
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
            if (it->backup.empty()) {
                ::unlink(it->target.c_str());
            } else if (::rename(it->backup.c_str(), it->target.c_str()) != 0) {
                // The kept copy, if any, is then what is left of the file.
                T_StaticSingleton<Trace>::Instance().UserError("Could not restore %s", it->target.c_str());
                continue;
            }
            forgetKept(*it);
        }
        replaced.clear();
    }

    std::string staging, backups, destination;
    std::vector<Replaced> replaced;
    std::vector<fs::path> created;
};

// A fresh private folder beside the destination, on the same file system so
// that the moves into place are renames.
std::string makeTemporaryFolder(const std::string& destination) {
    fs::path dest(destination);
    std::string pattern = (dest.parent_path() / ("." + dest.filename().string() + ResourcesDeployer::TemporaryPrefix +
                                                 "XXXXXX"))
                              .string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return std::string();
    return name.data();
}

}  // namespace

bool ResourcesDeployer::deploy(const std::string& archive, const std::string& folder) {
    if (archive.empty() || folder.empty()) return refuse(archive, "no archive or destination given");
    std::string destination = withoutTrailingSeparators(folder);

    // The archive is opened and listed before anything on disk changes, so a
    // refused one leaves not even a new empty destination behind.
    QuaZip zip(QFile::decodeName(QByteArray::fromStdString(archive)));
    if (!zip.open(QuaZip::mdUnzip)) return refuse(archive, "it cannot be opened as a zip archive");
    std::vector<Entry> entries;
    if (!listEntries(zip, archive, entries)) return false;

    Mover mover(destination);
    std::string why;
    if (!mover.makeDestination(why)) {
        mover.removeCreatedFolders();
        return refuse(archive, why);
    }
    std::string temporary = makeTemporaryFolder(destination);
    if (temporary.empty()) {
        refuse(archive, "no temporary folder can be made beside " + destination + ": " + std::strerror(errno));
        mover.removeCreatedFolders();
        return false;
    }
    std::string staging = temporary + "/unpacked";
    std::string backups = temporary + "/replaced";
    bool ok = ::mkdir(staging.c_str(), 0700) == 0 && ::mkdir(backups.c_str(), 0700) == 0;
    if (!ok) refuse(archive, "the temporary folder cannot be prepared");
    ok = ok && extractAll(zip, archive, entries, staging);
    zip.close();
    ok = ok && mover.moveAll(archive, entries, staging, backups);
    std::error_code ec;
    fs::remove_all(temporary, ec);
    if (ok)
        mover.logKeptFiles();
    else
        mover.removeCreatedFolders();
    return ok;
}
