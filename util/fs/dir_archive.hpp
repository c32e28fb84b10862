#pragma once

#include "util/fs/archive.hpp"

#include <condition_variable>
#include <list>
#include <mutex>
#include <set>
#include <thread>

namespace tavrenk::fs {

// Maps names onto a native folder. Writes are queued and carried out by a writer thread; until a
// queued write is on disk, reads, tests and opens of its name see the queued content.
class dir_archive : public archive {
public:
    // "/" makes the archive of the file system's root; "" one relative to the working folder.
    explicit dir_archive(std::string const& base);
    ~dir_archive() override;

    using archive::read;
    void read(std::string const& name, std::string& out) override;
    void write(std::string const& name, std::string const& data) override;
    void remove(std::string const& name) override;
    void rename(std::string const& from, std::string const& to) override;
    bool exists(std::string const& name) override;
    std::vector<std::string> list_files(std::string const& prefix) override;
    std::vector<std::string> list_files_in_dir(std::string const& dir) override;
    void sync() override { stop_worker_thread(); }
    bool wait_written(std::string const& name) override;
    std::unique_ptr<std::streambuf> open_streambuf(std::string const& name, unsigned char flags) override;

    boost::filesystem::path resolve(std::string const& name) const;

    void start_worker_thread();
    // Returns once everything queued before the call is written and the writer has ended.
    void stop_worker_thread();

private:
    struct pending_write {
        std::string name;
        std::string data;
    };

    void work();
    // One queued write: the content goes to name.new, the previous file is kept as name.bak, then
    // name.new replaces the name in one rename. True when the content reached its name.
    bool do_write(std::string const& name, std::string const& data);
    pending_write const* find_pending(std::string const& name) const;

    boost::filesystem::path base_dir_;
    bool is_root_;
    std::thread worker_;
    std::mutex stop_mutex_;
    std::mutex queue_mutex_;
    std::list<pending_write> pending_writes_;
    bool stop_flag_ = false;
    bool stopping_ = false;
    std::condition_variable queue_cond_;
    std::condition_variable done_cond_;
    std::set<std::string> failed_names_; // names whose last finished write failed
};

} // namespace tavrenk::fs
