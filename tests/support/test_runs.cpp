// The standard streams only the tests set up, made before the program starts.

#include "test_runs.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace suite_test {
namespace {

// Reads errno as it stands on entry, so call it straight after the system call that failed.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The mode 0644 counts only where flags holds O_CREAT. O_CLOEXEC keeps these descriptors from
// leaking into a program that is started while they are open.
int opened(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("open " + path);
    }
    return fd;
}

// `path` as the run sees it: a relative one is in its working directory.
std::string in_folder(const std::string& folder, const std::string& path)
{
    return path.starts_with('/') ? path : folder + "/" + path;
}

// A fresh empty file in the system's temporary folder, by its path.
std::string make_file()
{
    // mkstemp writes the name it chose over the six X, so pattern is the file's path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-out-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        fail("mkstemp");
    }
    ::close(fd);
    return pattern;
}

void write_all(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    // A write may take fewer bytes than it was given: if 3 of 10 go out, the next call starts at
    // byte 3 with 7 left.
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put <= 0) {
            fail("write");
        }
        written += static_cast<std::size_t>(put);
    }
}

std::string read_all(int fd)
{
    std::string bytes;
    std::array<char, 65536> buffer{};
    ssize_t got = 0;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    if (got < 0) {
        fail("read");
    }
    return bytes;
}

// Sets the caller's variable to -1, so that a second call does nothing rather than close a number
// the system has since given to another file.
void close_fd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// A seekable file, unnamed, that holds `input`, open for reading at `offset`.
int input_file(const std::string& input, std::size_t offset)
{
    const std::string path = make_file();
    int writer = opened(path, O_WRONLY);
    write_all(writer, input);
    close_fd(writer);
    // Opened before the unlink: the file then has no name, but lives until its last descriptor is
    // closed.
    const int fd = opened(path, O_RDONLY);
    ::unlink(path.c_str());
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        fail("lseek");
    }
    return fd;
}

} // namespace

test_streams::test_streams(test_run_options options) : options_(std::move(options))
{
}

test_streams::~test_streams()
{
    close_all();
}

void test_streams::close_all()
{
    for (int* const fd : {&input_, &input_writer_, &output_, &output_reader_}) {
        close_fd(*fd);
    }
    if (!capped_file_.empty()) {
        ::unlink(capped_file_.c_str());
        capped_file_.clear();
    }
}

run_options test_streams::runner_options()
{
    run_options run = options_.run;
    if (options_.stdout_limit) {
        run.file_size_limit = options_.stdout_limit;
        run.file_size_errors = true;
    }
    // With none of these set, streams stays as options_.run has it.
    if (options_.stdout_limit || !options_.stdout_path.empty() || !options_.stdin_path.empty() ||
        options_.input_then_read_error || options_.input_file_offset ||
        !options_.stdout_file.empty()) {
        run.streams = [this](const std::string& folder) { return open(folder); };
    }
    return run;
}

// At most one input and one output are made: where several options are set, the first branch that
// matches wins. A stream no option asks for stays -1.
own_streams test_streams::open(const std::string& folder)
{
    close_all();
    const std::string& input = options_.run.input;
    if (options_.input_then_read_error) {
        std::array<int, 2> ends{-1, -1};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            fail("pipe2");
        }
        input_ = ends[0];
        input_writer_ = ends[1];
        // Nothing reads the pipe yet, so input beyond its capacity would block here for good.
        write_all(input_writer_, input);
        // The held write end keeps an emptied pipe from reporting its end, and O_NONBLOCK turns
        // the wait for more into EAGAIN.
        if (::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK) != 0) {
            fail("fcntl");
        }
    } else if (options_.input_file_offset) {
        input_ = input_file(input, *options_.input_file_offset);
    } else if (!options_.stdin_path.empty()) {
        input_ = opened(in_folder(folder, options_.stdin_path), O_RDONLY);
    }
    if (options_.stdout_limit) {
        capped_file_ = make_file();
        output_ = opened(capped_file_, O_WRONLY);
        // A separate open has its own offset, still 0 after the run, so the whole file is read
        // back.
        output_reader_ = opened(capped_file_, O_RDONLY);
    } else if (!options_.stdout_file.empty()) {
        const std::string path = folder + "/" + options_.stdout_file;
        // Where the file holds "a" and the program writes "b", the result is "ab" when appending
        // and "b" when truncating.
        output_ = opened(path, O_WRONLY | O_CREAT | (options_.stdout_appends ? O_APPEND : O_TRUNC));
        output_reader_ = opened(path, O_RDONLY);
    } else if (!options_.stdout_path.empty()) {
        output_ = opened(in_folder(folder, options_.stdout_path), O_WRONLY);
    }
    return {.input = input_, .output = output_};
}

test_run_result test_streams::result_of(const run_result& got)
{
    test_run_result result{got};
    // Duplicated or inherited descriptors share one offset: from offset 2, a program that reads 3
    // bytes leaves 5 here. Bytes it buffered but did not use count too.
    if (options_.input_file_offset && input_ >= 0) {
        result.input_offset = ::lseek(input_, 0, SEEK_CUR);
    }
    if (output_reader_ >= 0) {
        result.out = read_all(output_reader_);
    }
    close_all();
    return result;
}

test_run_result run_test_command(const command& words, const test_run_options& options)
{
    test_streams streams(options);
    // streams outlives the run, and its destructor cleans up if the run throws.
    return streams.result_of(run_command(words, streams.runner_options()));
}

} // namespace suite_test
