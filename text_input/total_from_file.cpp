// total_from_file: lists the real numbers in numbers.txt, in the working
// directory, and shows their total.

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <istream>
#include <suite/readers.hpp>

int main()
{
    // The stream and its locale may take memory all the same.
    suite::fail_when_memory_runs_out();

    // Read as bytes: no system may take one of them (0x1a on Windows) for the
    // end of the file. A FIFO is read as cat reads one: the open waits for
    // a program that writes it.
    std::FILE* const opened = std::fopen("numbers.txt", "rb");
    if (opened == nullptr) {
        suite::fail("cannot open numbers.txt: ", std::strerror(errno));
    }
    // Reading a file while writing to the same file would read the listing
    // back, growing the file until the disk is full or reading a pipe for
    // ever: refuse, as cat does. The file compared is the one opened, so
    // that numbers.txt renamed or relinked meanwhile changes nothing. Where
    // the system cannot tell (Windows), the run goes on.
    if (suite::is_standard_output(opened)) {
        suite::fail("numbers.txt is also standard output");
    }
    suite::file_buffer buffer(opened);
    std::istream file(&buffer);

    double total = 0.0;
    bool listed = false;
    suite::real_read number;
    suite::read_status status = suite::read_real(file, number);
    for (; status == suite::read_status::entry; status = suite::read_real(file, number)) {
        // to_chars rather than <<, for the 0.4-of-mawk figure in bench/README.md.
        std::array<char, 32> shown{}; // "%.6g" of a double takes at most 13
        char* const end = std::to_chars(shown.data(), shown.data() + shown.size(), number.value,
                                        std::chars_format::general, 6)
                              .ptr;
        *end = ' ';
        std::cout.write(shown.data(), end + 1 - shown.data());
        suite::check_output();
        total += number.value;
        listed = true;
    }

    if (status == suite::read_status::end && std::isfinite(total)) {
        // The listing goes out first, so that the total's line is written in
        // one piece: a run stopped part-way never leaves a number that looks
        // whole.
        std::cout << std::flush << "\nTotal is " << total << std::endl;
        return suite::end_of_run();
    }

    // The listing ends without a total; a file that cannot be read at all
    // leaves standard output empty.
    const int read_errno = errno;
    if (listed || status != suite::read_status::read_error) {
        std::cout << std::endl;
    }
    if (status == suite::read_status::read_error) {
        suite::fail("cannot read numbers.txt: ", std::strerror(read_errno));
    }
    if (status == suite::read_status::too_long) {
        suite::fail("a number longer than ", suite::longest_real, " characters in numbers.txt: ",
                    suite::quoted{{number.text.data(), number.length}});
    }
    if (status == suite::read_status::end) {
        suite::fail("the total is too large to represent");
    }
    // The text taken, and the rest of its word as far as it is shown.
    for (int c = file.peek();
         number.length <= suite::quoted::longest && c != EOF && std::isspace(c) == 0;
         c = file.peek()) {
        number.text[number.length++] = static_cast<char>(file.get());
    }
    suite::fail("not a number in numbers.txt: ",
                suite::quoted{{number.text.data(), number.length}});
}
