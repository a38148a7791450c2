// The situations only the tests set up around a run of the runner: standard
// input from a path, from a seekable file at an offset or from a pipe whose
// read fails; standard output to a path, to a file of the working directory
// or to a file that fills up. They reach the runner through
// run_options::streams alone: the descriptors are made here, in this process,
// before the program starts.

#pragma once

#include "program_runner.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace suite_test {

using namespace checker;

struct test_run_options {
    run_options run{}; // what the runner itself is given
    // When set, standard output goes to this path (a relative one is in the
    // working directory), opened for writing, instead of a pipe.
    std::string stdout_path{};
    // When set, standard output goes to a file that takes at most this many
    // bytes: a write past them fails (EFBIG), as on a disk that fills up;
    // run_result::out is what the file holds after the run.
    std::optional<std::size_t> stdout_limit{};
    // When set, standard input is this path, opened for reading in the working
    // directory ("." gives a directory, whose read fails), instead of a pipe.
    std::string stdin_path{};
    // When set, standard input is a pipe that holds run.input (at most 64 KiB)
    // before the program starts, its read end non-blocking and its write end
    // held open until the program has ended: the read after those bytes fails
    // with EAGAIN.
    bool input_then_read_error = false;
    // When set, standard input is a seekable file that holds run.input, open at
    // this offset; test_run_result::input_offset tells where the run left it.
    std::optional<std::size_t> input_file_offset{};
    // When set, standard output is this file of the working directory, made if
    // run.files has no such file, and opened for appending (as by `>>`) or else
    // truncated (as by `>`); run_result::out is what it holds after the run.
    std::string stdout_file{};
    bool stdout_appends = false;
};

struct test_run_result : run_result {
    // With input_file_offset: the offset of standard input's open file once
    // the program has ended.
    long long input_offset = -1;
};

// The standard input and output of one run as test_run_options asks for them:
// opened once the working directory holds its files, held until the run has
// ended, then read back; closed (and the capped file removed) at the end of
// its life.
class test_streams {
  public:
    explicit test_streams(test_run_options options);
    test_streams(const test_streams&) = delete;
    test_streams& operator=(const test_streams&) = delete;
    ~test_streams();

    // The runner's options: options.run, with its streams made here where
    // options asks for any. The run must end before this object does.
    run_options runner_options();
    // `got` with what only these streams know: the bytes of the output file,
    // the offset of the input file.
    test_run_result result_of(const run_result& got);

  private:
    own_streams open(const std::string& folder);
    void close_all();

    test_run_options options_;
    int input_ = -1;
    int input_writer_ = -1; // the held pipe's write end
    int output_ = -1;
    int output_reader_ = -1;  // the output file, opened again for reading back
    std::string capped_file_; // the file of stdout_limit, outside the working directory
};

// run_command with the streams of test_run_options.
test_run_result run_test_command(const command& words, const test_run_options& options);

} // namespace suite_test
