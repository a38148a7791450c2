// A case run by the runner (runner/program_runner.hpp), in the way its kind
// says: its input then its end, its input held open, or each step's output
// awaited before its answer is typed; in the row's locale, if it has one.

#include "case_limits.hpp"
#include "judge.hpp"

namespace checker {

observed_run execute(const command& words, const case_row& row, const run_options& options,
                     std::chrono::milliseconds time_limit)
{
    observed_run run = unrun(row, time_limit, options.output_cap);
    run_options these = options;
    these.files = row.files;
    these.time_limit = run.time_limit;
    these.output_cap = run.output_cap;
    if (!row.locale.empty()) {
        these.environment["LC_ALL"] = row.locale;
    }
    if (row.kind == run_kind::dialogue) {
        these.input = row.input;
        run.result = run_command(words, these);
        return run;
    }
    program_run program(words, these);
    if (row.kind == run_kind::without_input) {
        run.ran_on = !program.wait_for_end(these.time_limit);
    }
    for (const auto& [awaited, typed] : row.steps) {
        if (!program.wait_for_output(as_written(awaited), these.time_limit)) {
            run.unseen_awaited = !program.ended();
            run.unseen = awaited;
            run.unseen_typed = typed;
            break;
        }
        program.type(typed);
    }
    run.result = program.finish(these.time_limit);
    return run;
}

} // namespace checker
