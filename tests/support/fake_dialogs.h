#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

// Records every box and answers every question from a script; never blocks.
class FakeDialogs : public Dialogs {
public:
    struct Box {
        std::string text;
        std::string title;
        bool operator==(const Box&) const = default;
    };
    struct Query {
        std::string title;
        std::string prompt;
    };

    std::vector<Box> warnings;
    std::vector<Box> errors;
    std::vector<Query> queries;
    int openDialogs = 0;
    std::deque<std::optional<std::string>> inputAnswers;  // nothing: cancelled
    std::deque<std::optional<std::string>> openAnswers;   // nothing: cancelled

    void Warning(const std::string& text, const std::string& title) override { warnings.push_back({text, title}); }
    void Error(const std::string& text, const std::string& title) override { errors.push_back({text, title}); }
    bool InputQuery(const std::string& title, const std::string& prompt, std::string& value) override {
        queries.push_back({title, prompt});
        const std::optional<std::string> answer = Next(inputAnswers, "input query");
        if (answer)
            value = *answer;
        return answer.has_value();
    }
    std::optional<std::string> OpenFile() override {
        ++openDialogs;
        return Next(openAnswers, "open dialog");
    }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& script, const char* what) {
        if (script.empty()) {
            ADD_FAILURE() << "unscripted " << what;
            return std::nullopt;
        }
        std::optional<std::string> answer = script.front();
        script.pop_front();
        return answer;
    }
};
