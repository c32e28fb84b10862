/*
 * Stores named files in a native folder, with writes handed to a background thread. write only
 * queues its data and makes sure a writer runs; work takes entries oldest first and gives each to
 * do_write, which replaces the file in one rename. queue_mutex_ guards the queue, the flags and
 * the failed names, and read, exists and open_streambuf consult the queue before the disk. Listing
 * and removing first drain the queue through stop_worker_thread, and the next write starts a new
 * thread.
 */
#include "util/fs/dir_archive.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "util/fs/sdl_rw_device.hpp"

#include <boost/filesystem/operations.hpp>
#include <boost/iostreams/stream_buffer.hpp>

#include <SDL_rwops.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <system_error>

namespace bfs = boost::filesystem;

namespace tavrenk::fs {
namespace {

// A folder or other non-file under the name counts as missing.
void require_no_folder(bfs::path const& native, std::string const& name) {
    boost::system::error_code ec;
    // A missing name passes, which lets the caller's open report it or, when writing, create it.
    auto const status = bfs::status(native, ec);
    if (bfs::exists(status) && !bfs::is_regular_file(status)) BOOST_THROW_EXCEPTION(file_not_found(name));
}

SDL_RWops* open_native(bfs::path const& native, std::string const& name, char const* mode) {
    auto* rw = SDL_RWFromFile(native.c_str(), mode);
    if (!rw) BOOST_THROW_EXCEPTION(file_not_found(name));
    return rw;
}

bool write_all(int fd, std::string const& data) {
    char const* p = data.data();
    size_t left = data.size();
    // write may take only part: of 10 bytes with 4 taken, p moves on by 4 and 6 are left. A call
    // broken off by a signal is repeated, and empty data succeeds without a call.
    while (left > 0) {
        auto const n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Must be called straight after the failing call, since later system calls may overwrite errno.
std::string errno_text() {
    return std::error_code(errno, std::generic_category()).message();
}

// Keeps the target's current content as the backup without ever taking the target's name away. The
// copy is made under a staging name first, so the older backup goes only once the new one is whole.
void keep_backup(bfs::path const& target, bfs::path const& backup, bfs::path const& staged) {
    boost::system::error_code ec;
    if (!bfs::exists(bfs::symlink_status(target, ec))) return;
    // link fails if its new name exists, so a staging file left from an earlier attempt has to go
    // first.
    bfs::remove(staged, ec);
    // A hard link copies no data and still keeps the old content, because do_write puts a
    // different file under the target's name instead of writing into this one. The copy serves
    // where linking fails.
    if (::link(target.c_str(), staged.c_str()) != 0) {
        auto const link_error = errno_text();
        bfs::copy_file(target, staged, bfs::copy_options::overwrite_existing, ec);
        if (ec) {
            log_error("Error backing up '%s': %s", path_as_string(target), link_error + "; " + ec.message());
            bfs::remove(staged, ec);
            return;
        }
    }
    if (::rename(staged.c_str(), backup.c_str()) != 0) {
        log_error("Error backing up '%s': %s", path_as_string(target), errno_text());
        bfs::remove(staged, ec);
    }
}

// Regular files (and other non-folders) below root/dir_part, named from dir_part down, sorted; entries
// beginning with "." are hidden and the name prefix applies to the first level only.
std::vector<std::string> list_tree(bfs::path root, std::string const& dir_part,
                                   std::string const& name_prefix) {
    if (root.empty()) root = ".";
    std::vector<std::string> names;
    // Canonical folders on the way down, so that a link back up does not recurse for ever.
    std::vector<bfs::path> chain;
    auto walk = [&](auto&& self, std::string const& folder, std::string const& prefix) -> void {
        boost::system::error_code ec;
        auto const native = folder.empty() ? root : root / folder;
        auto canonical = bfs::canonical(native, ec);
        if (ec) canonical = native;
        if (std::find(chain.begin(), chain.end(), canonical) != chain.end()) return;
        chain.push_back(canonical);
        for (bfs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
            auto const file = it->path().filename().string();
            if (file.rfind('.', 0) == 0 || file.rfind(prefix, 0) != 0) continue;
            boost::system::error_code status_ec;
            if (bfs::is_directory(it->status(status_ec)))
                self(self, folder + file + "/", std::string());
            else
                names.push_back(folder + file);
        }
        chain.pop_back();
    };
    boost::system::error_code ec;
    if (!bfs::is_directory(dir_part.empty() ? root : root / dir_part, ec)) return names;
    walk(walk, dir_part, name_prefix);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

dir_archive::dir_archive(std::string const& base) : is_root_(base == "/") {
    if (!is_root_) base_dir_ = as_path(base);
}

dir_archive::~dir_archive() {
    // Queued writes are still carried out here, and a std::thread must not be destroyed while it
    // is joinable.
    stop_worker_thread();
}

bfs::path dir_archive::resolve(std::string const& name) const {
    if (is_root_) return as_path("/" + name);
    if (base_dir_.empty()) return as_path(name);
    return base_dir_ / name;
}

// Searches newest first, so the last of several writes to a name counts. Callers hold queue_mutex_
// for as long as they use the pointer, since the writer removes entries.
dir_archive::pending_write const* dir_archive::find_pending(std::string const& name) const {
    for (auto it = pending_writes_.rbegin(); it != pending_writes_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void dir_archive::read(std::string const& name, std::string& out) {
    {
        std::lock_guard lock(queue_mutex_);
        if (auto const* p = find_pending(name)) {
            out = p->data;
            return;
        }
    }
    auto const native = resolve(name);
    require_no_folder(native, name);
    std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> rw(open_native(native, name, "rb"), SDL_RWclose);
    // One read of the whole file when its size is known, then whatever it grew by.
    auto const size = SDL_RWsize(rw.get());
    // SDL_RWsize is negative when the size is unknown; the chunk loop then reads everything. The
    // second resize cuts the string to what was really read.
    out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    out.resize(SDL_RWread(rw.get(), out.data(), 1, out.size()));
    char chunk[4096];
    while (auto const n = SDL_RWread(rw.get(), chunk, 1, sizeof chunk))
        out.append(chunk, n);
}

void dir_archive::write(std::string const& name, std::string const& data) {
    {
        std::lock_guard lock(queue_mutex_);
        pending_writes_.push_back({name, data});
    }
    queue_cond_.notify_one();
    // Starts nothing while stop_worker_thread is joining a writer; that call looks at the queue
    // again afterwards and picks this entry up.
    start_worker_thread();
}

void dir_archive::start_worker_thread() {
    std::lock_guard lock(queue_mutex_);
    if (worker_.joinable() || stopping_) return;
    stop_flag_ = false;
    worker_ = std::thread([this] { work(); });
}

void dir_archive::stop_worker_thread() {
    std::lock_guard serial(stop_mutex_);
    std::unique_lock lock(queue_mutex_);
    while (worker_.joinable()) {
        stop_flag_ = true;
        stopping_ = true;
        // Moved out and joined without the lock, because the writer needs queue_mutex_ to finish.
        // worker_ then looks idle, and stopping_ is what keeps start_worker_thread from starting a
        // second writer.
        auto writer = std::move(worker_);
        lock.unlock();
        queue_cond_.notify_all();
        writer.join();
        lock.lock();
        stopping_ = false;
        // Writes queued after the writer's last look at the queue need one more writer.
        if (!pending_writes_.empty()) {
            stop_flag_ = false;
            worker_ = std::thread([this] { work(); });
        }
    }
}

void dir_archive::work() {
    std::unique_lock lock(queue_mutex_);
    for (;;) {
        if (pending_writes_.empty()) {
            // Tested only with an empty queue, so a stop still lets everything queued be written.
            if (stop_flag_) return;
            queue_cond_.wait(lock);
            continue;
        }
        // The entry stays queued while it is written so that readers keep seeing it.
        auto const& entry = pending_writes_.front();
        // entry stays valid without the lock: adding to a std::list moves no element, and elements
        // are taken out only by this loop.
        lock.unlock();
        log_debug("Writing file (asynchronously): '%s'", entry.name);
        bool written = false;
        // An exception leaving the thread function would end the program, so it counts as a failed
        // write and the loop goes on.
        try {
            written = do_write(entry.name, entry.data);
        } catch (...) {
            log_error("Exception occurred while writing to file '%s'", entry.name);
            log_current_exception();
        }
        // The outcome is recorded under the same lock that removes the entry, so wait_written
        // cannot find the name gone from the queue with an outdated result.
        lock.lock();
        if (written)
            failed_names_.erase(entry.name);
        else
            failed_names_.insert(entry.name);
        pending_writes_.pop_front();
        done_cond_.notify_all();
    }
}

bool dir_archive::do_write(std::string const& name, std::string const& data) {
    auto const target = resolve(name);
    auto const backup = resolve(name + ".bak");
    auto const fresh = resolve(name + ".new");
    if (target.has_parent_path()) bfs::create_directories(target.parent_path());

    int const fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        log_error("Failed to open file '%s' for writing.", path_as_string(fresh));
        return false;
    }
    // Flushed to disk before the rename below, so that after a crash the name does not lead to
    // half-stored content.
    bool ok = write_all(fd, data) && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        log_error("Failed to write %s bytes to '%s'.", data.size(), path_as_string(fresh));
        bfs::remove(fresh);
        return false;
    }

    keep_backup(target, backup, resolve(name + ".bak.tmp"));
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        auto const why = errno_text();
        boost::system::error_code ec;
        if (bfs::exists(fresh, ec)) log_error("Error renaming '%s': %s", path_as_string(fresh), why);
        return false;
    }
    return true;
}

bool dir_archive::wait_written(std::string const& name) {
    std::unique_lock lock(queue_mutex_);
    // A name with nothing queued passes at once, and one that was never written gives true. If a
    // first write fails and a second succeeds, the answer is true as well.
    done_cond_.wait(lock, [&] { return find_pending(name) == nullptr; });
    return failed_names_.count(name) == 0;
}

bool dir_archive::exists(std::string const& name) {
    {
        std::lock_guard lock(queue_mutex_);
        if (find_pending(name)) return true;
    }
    boost::system::error_code ec;
    return bfs::is_regular_file(resolve(name), ec);
}

std::unique_ptr<std::streambuf> dir_archive::open_streambuf(std::string const& name, unsigned char flags) {
    if (flags & open_write) {
        // Opening for writing would otherwise be undone by a queued write landing later.
        wait_written(name);
    } else {
        std::lock_guard lock(queue_mutex_);
        if (auto const* p = find_pending(name))
            return std::make_unique<std::stringbuf>(p->data, std::ios::in);
    }
    auto const native = resolve(name);
    require_no_folder(native, name);
    if ((flags & open_write) && native.has_parent_path()) {
        boost::system::error_code ec;
        bfs::create_directories(native.parent_path(), ec);
    }
    // Exactly one of reading and writing must be asked for: open_read with open_text, 9, gives 1
    // and "rb", while both together, 3, or neither is refused.
    auto const mode = flags & (open_read | open_write);
    if (mode != open_read && mode != open_write) BOOST_THROW_EXCEPTION(file_not_found(name));
    auto* rw = open_native(native, name, mode == open_write ? "wb" : "rb");
    return std::make_unique<boost::iostreams::stream_buffer<sdl_rw_device>>(sdl_rw_device(rw));
}

void dir_archive::remove(std::string const& name) {
    // Otherwise a write already queued could bring the file back after its removal.
    stop_worker_thread();
    bfs::remove(resolve(name));
}

void dir_archive::rename(std::string const& from, std::string const& to) {
    bfs::rename(resolve(from), resolve(to));
}

std::vector<std::string> dir_archive::list_files(std::string const& prefix) {
    // Brings queued files to disk so that the listing includes them.
    stop_worker_thread();
    auto const slash = prefix.rfind('/');
    // "a/b/fo" splits into the folder "a/b/" and the name prefix "fo", which finds "a/b/foo" and
    // the files under "a/b/fox/".
    auto const split = slash == std::string::npos ? 0 : slash + 1;
    return list_tree(resolve(""), prefix.substr(0, split), prefix.substr(split));
}

std::vector<std::string> dir_archive::list_files_in_dir(std::string const& dir) {
    stop_worker_thread();
    // The folder itself is the root of the walk, so the names come out relative to it.
    return list_tree(resolve(dir), "", "");
}

} // namespace tavrenk::fs
