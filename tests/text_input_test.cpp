// The text and file readers: numbers.txt and whole lines, in the runs that
// need more than the rows of cases/text_input_cases.cpp.

#include "cases.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace suite_test {
namespace {

namespace fs = std::filesystem;

// Starts total_from_file in `folder`, its standard output appended to
// out.txt there (as by `>>`) and its standard error in err.txt; no file it
// writes may grow past 1 MiB.
pid_t start_in(const fs::path& folder)
{
    command words = command_of("total_from_file");
    std::vector<char*> argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), argv.begin(),
                   [](std::string& word) { return word.data(); });
    const std::string out_path = (folder / "out.txt").string();
    const std::string err_path = (folder / "err.txt").string();
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(out_path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const rlimit file_size{1U << 20U, 1U << 20U};
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(folder.c_str()) != 0 || ::setrlimit(RLIMIT_FSIZE, &file_size) != 0) {
            ::_exit(125);
        }
        ::execv(argv[0], argv.data());
        ::_exit(124);
    }
    return child;
}

// The status of `child` once it ends, or -1 where it runs past `limit` (it is
// then killed).
int end_of(pid_t child, std::chrono::milliseconds limit)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit * (under_emulator() ? 10 : 1);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(1ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// One run of `total_from_file >> out.txt` in `folder`, where numbers.txt
// holds "1 2" or is out.txt: it lists the numbers, or refuses (true) and adds
// nothing.
bool one_run_refused(const fs::path& folder)
{
    const std::size_t before = contents(folder / "out.txt").size();
    const pid_t child = start_in(folder);
    EXPECT_GT(child, 0);
    const int status = end_of(child, 10s);
    const std::string added = contents(folder / "out.txt").substr(before);
    const std::string err = contents(folder / "err.txt");
    if (status == 1 && err == "total_from_file: numbers.txt is also standard output\n") {
        EXPECT_EQ(added, "");
        return true;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(added, "1 2 \nTotal is 3\n");
    return false;
}

// The files of a run in which numbers.txt holds `content`.
std::map<std::string, std::string> numbers_txt(const std::string& content)
{
    return {{input_file_of("total_from_file"), content}};
}

// A listing longer than the output buffer meets the full disk before the
// total: the program reports the failed write there and stops, and never
// reaches the text at the end, which would end it with another diagnostic.
TEST(total_from_file_full_disk, stops_a_long_listing)
{
    if (target_windows) {
        GTEST_SKIP() << "/dev/full is a POSIX notion";
    }
    const run_result got = run_test_program(
        "total_from_file",
        {.run = {.files = numbers_txt(numbers(1, 20000, " ") + "x")}, .stdout_path = "/dev/full"});
    expect_result(got, {.err = cannot_write, .status = 1, .program = "total_from_file"});
}

// numbers.txt fails to read part-way, through tests/read_error_shim.cpp: what
// was listed stays, then a line end and the reason, and no total.
TEST(total_from_file_read_error, is_never_taken_for_the_end_of_the_file)
{
#ifndef SUITE_READ_ERROR_SHIM
    GTEST_SKIP() << "the programs are linked statically or built for another machine, so "
                    "LD_PRELOAD cannot reach their reads";
#else
    struct failing_file {
        std::string name;
        std::string content;
        int failing_read; // the first read of numbers.txt that fails
        std::string out;
    };
    const std::vector<failing_file> rows{
        {"first_read", "1 2 3", 1, ""},
        // The second read would find the end: the 3 it would have ended is lost.
        {"read_after_the_last_number", "1 2 3", 2, "1 2 \n"},
        // The first read takes a buffer of blanks, whatever the library's size.
        {"read_after_a_full_buffer", std::string("1") + std::string(20000, ' ') + "2", 2, "1 \n"},
    };
    // Under AddressSanitizer the shim comes before its runtime, which the
    // runtime must be told to accept.
    std::string sanitizer_options = "verify_asan_link_order=0";
    if (const char* const inherited = std::getenv("ASAN_OPTIONS")) {
        sanitizer_options.insert(0, std::string(inherited) + ":");
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const run_result got =
            run_program("total_from_file",
                        {.files = numbers_txt(row.content),
                         .environment = {{"LD_PRELOAD", SUITE_READ_ERROR_SHIM},
                                         {"SUITE_FAILING_READ", std::to_string(row.failing_read)},
                                         {"ASAN_OPTIONS", sanitizer_options}}});
        expect_result(got, {.out = row.out,
                            .err = "cannot read numbers.txt: Input/output error\n",
                            .status = 1,
                            .program = "total_from_file"});
    }
#endif
}

// numbers.txt swapped, again and again, between a file of numbers and a link
// to the file that standard output appends to, while `total_from_file >>
// out.txt` runs: each run lists the numbers or refuses, and none reads its
// own listing, whatever was named at the moment it looked.
TEST(total_from_file_own_output, is_told_by_the_file_opened)
{
    if (target_windows) {
        GTEST_SKIP() << "Windows gives every file the serial number 0, so a Windows program "
                        "cannot tell that numbers.txt is its standard output";
    }
    const temporary_folder made("total_from_file_");
    const fs::path& folder = made.path();
    std::ofstream(folder / "numbers.file") << "1 2\n";
    std::ofstream(folder / "out.txt").flush();
    fs::create_hard_link(folder / "numbers.file", folder / "numbers.txt");
    std::atomic<bool> swapping = true;
    std::thread swapper([&] {
        std::error_code ignored;
        while (swapping) {
            fs::create_symlink("out.txt", folder / "link.tmp", ignored);
            fs::rename(folder / "link.tmp", folder / "numbers.txt", ignored);
            fs::create_hard_link(folder / "numbers.file", folder / "file.tmp", ignored);
            fs::rename(folder / "file.tmp", folder / "numbers.txt", ignored);
        }
    });
    int refused = 0;
    for (int run = 0; run < 300 && !testing::Test::HasFailure(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        refused += one_run_refused(folder) ? 1 : 0;
    }
    swapping = false;
    swapper.join();
    EXPECT_GT(refused, 0) << "numbers.txt never was the output when a run opened it";
}

// A FIFO numbers.txt is read as cat reads one: the program waits for a
// program that writes it, then lists what comes.
TEST(total_from_file_fifo, waits_for_its_writer)
{
    if (target_windows || target_wasi) {
        GTEST_SKIP() << "a FIFO is a POSIX notion, which WASI does not have either";
    }
    const temporary_folder made("total_from_file_");
    const fs::path& folder = made.path();
    ASSERT_EQ(::mkfifo((folder / "numbers.txt").c_str(), 0600), 0);
    const pid_t child = start_in(folder);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "it did not wait for the writer";
    std::ofstream(folder / "numbers.txt") << "1 2\n";
    EXPECT_EQ(end_of(child, 10s), 0);
    EXPECT_EQ(contents(folder / "out.txt") + contents(folder / "err.txt"), "1 2 \nTotal is 3\n");
}
} // namespace
} // namespace suite_test
