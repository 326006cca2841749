#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "threads/progress.h"

// Progress that records each report and answers it as told; with no answer it goes on.
class ScriptedProgress : public Progress {
public:
    explicit ScriptedProgress(std::function<bool(int done, int total)> answer = {}) : answer_(std::move(answer)) {}
    bool Report(int done, int total) override {
        reports.emplace_back(done, total);
        return !answer_ || answer_(done, total);
    }
    std::vector<std::pair<int, int>> reports;

private:
    std::function<bool(int, int)> answer_;
};
