/*
 * Turns scenario text into numbered lines and lines into words, and can write a word back in its
 * quoted form. Both splitters make one pass with an index that only moves forward. splitWords
 * stops at the first mistake and returns its message, with the words before it still in the
 * result. Columns in messages count from 1, while the index counts from 0.
 */
#include "app/scenario/words.h"

#include <fmt/format.h>

#include <algorithm>

namespace ls::scenario {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

SplitResult splitWords(std::string_view line) {
    SplitResult result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            const std::size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word.text += c;
                    continue;
                }
                // A backslash that ends the line leaves closed false, so it is reported as an
                // unterminated quote.
                if (i >= line.size()) break;
                const char escaped = line[i++];
                if (escaped != '"' && escaped != '\\') {
                    // i is now two past the backslash, so i - 1 is the backslash's column counted
                    // from 1. In "a\n" the backslash has index 2, i is 4 and the message says
                    // column 3.
                    result.error = fmt::format(
                        "unknown escape \\{} in quoted text at column {} (only \\\" and \\\\)",
                        escaped, i - 1);
                    return result;
                }
                word.text += escaped;
            }
            if (!closed) {
                result.error = fmt::format("unterminated quote opened at column {}", open + 1);
                return result;
            }
            if (i < line.size() && !isBlank(line[i])) {
                // i is the index after the closing quote, which equals that quote's column counted
                // from 1.
                result.error = fmt::format("a blank must follow the closing quote at column {}", i);
                return result;
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"') {
                    result.error = fmt::format(
                        "a quote inside a word at column {} (quote the whole argument)", i + 1);
                    return result;
                }
                word.text += line[i++];
            }
        }
        // An empty pair of quotes gets here too and yields a word with empty text, so an argument
        // can be empty.
        result.words.push_back(std::move(word));
    }
    return result;
}

std::string writtenForm(const Word& word) {
    if (!word.quoted) return word.text;
    std::string out = "\"";
    for (const char c : word.text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::vector<Line> meaningfulLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        // Without a further newline find returns npos, which min cuts to the text's size; pos then
        // passes the size and the loop ends.
        const std::size_t eol = std::min(text.find('\n', pos), text.size());
        std::string_view raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Counted before blank lines and comments are skipped, so the numbers match the file.
        ++number;
        // Trimming \r as well lets files with CRLF line ends read the same.
        const auto first = raw.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || raw[first] == '#') continue;
        const auto last = raw.find_last_not_of(" \t\r");
        lines.push_back({number, std::string(raw.substr(first, last - first + 1))});
    }
    return lines;
}

}  // namespace ls::scenario
