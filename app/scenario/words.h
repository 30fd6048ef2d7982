#pragma once
// Splits one scenario line into its arguments: separated by blanks (spaces, tabs); an argument
// with blanks is quoted, with \" and \\ inside the quotes.

#include <string>
#include <string_view>
#include <vector>

namespace ls::scenario {

struct Word {
    std::string text;
    bool quoted = false;  // written in quotes: never a keyword, a number or an operator
    bool operator==(const Word&) const = default;
};

struct SplitResult {
    std::vector<Word> words;
    std::string error;  // why the line cannot be split, empty when it can
};

SplitResult splitWords(std::string_view line);

// A word as it would be written back: bare, or quoted with \" and \\ escaped.
std::string writtenForm(const Word& word);

// A line of a scenario file that holds something: its number (from 1) and its text, blanks at
// the ends trimmed.
struct Line {
    int number = 0;
    std::string text;
};

// The lines of a file's text, without the empty ones and the comments (`#` first).
std::vector<Line> meaningfulLines(std::string_view text);

}  // namespace ls::scenario
