#pragma once

// The console reporter of a benchmark that sets its runs' times against each
// other: it keeps each benchmark's real time per iteration, by the name the
// benchmark was registered under, and answers the ratio of two of them once
// both ran without error.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelvarbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                secondsPerIteration_[run.run_name.function_name] =
                    run.real_accumulated_time / double(run.iterations);
    }

    // `numerator`'s time per iteration over `denominator`'s; empty unless
    // both ran and the denominator took time.
    std::optional<double> Ratio(const std::string& numerator, const std::string& denominator) const
    {
        const auto top = secondsPerIteration_.find(numerator);
        const auto bottom = secondsPerIteration_.find(denominator);
        if (top == secondsPerIteration_.end() || bottom == secondsPerIteration_.end() || bottom->second <= 0)
            return std::nullopt;
        return top->second / bottom->second;
    }

private:
    std::map<std::string, double> secondsPerIteration_;
};

} // namespace zelvarbench
