/*
 * Finds the table of cases among a scenario's lines, checks it and keeps its rows, then puts a
 * row's values into other lines. A read yields either a table or an error with its line number;
 * neither means that the scenario has no table. The reader gives every row exactly one value per
 * name, and both naming a row and binding a line index the values by the position of the name.
 */
#include "app/scenario/cases.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace ls::scenario {

namespace {

// isalnum is undefined for negative values other than EOF, so the cast is needed for bytes above
// 0x7F where char is signed.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isName(std::string_view s) {
    return !s.empty() && !std::isdigit(static_cast<unsigned char>(s.front())) &&
           std::all_of(s.begin(), s.end(), isNameChar);
}

// Only a bare `cases` as the first word opens a table; a quoted one is ordinary text.
bool startsTable(const Line& line) {
    const SplitResult split = splitWords(line.text);
    return !split.words.empty() && !split.words.front().quoted &&
           split.words.front().text == "cases";
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

// Reads the table that starts at lines[first]; the error names the line it is about.
TableRead readTable(const std::vector<Line>& lines, std::size_t first) {
    TableRead read;
    // Dropping the half-read table keeps the result to one of two states, as callers test `table`
    // to see whether the read worked.
    const auto failAt = [&](int line, std::string why) {
        read.table.reset();
        read.errorLine = line;
        read.error = std::move(why);
        return read;
    };
    CasesTable& table = read.table.emplace();
    table.line = lines[first].number;
    const SplitResult head = splitWords(lines[first].text);
    if (!head.error.empty()) return failAt(table.line, head.error);
    for (std::size_t i = 1; i < head.words.size(); ++i) {
        const Word& w = head.words[i];
        if (w.quoted || !isName(w.text))
            return failAt(table.line,
                          fmt::format("a name in the cases table is letters, digits and _, not "
                                      "a digit first; found {}",
                                      writtenForm(w)));
        if (std::find(table.names.begin(), table.names.end(), w.text) != table.names.end())
            return failAt(table.line,
                          fmt::format("the name {} is in the cases table twice", w.text));
        table.names.push_back(w.text);
    }
    if (table.names.empty()) return failAt(table.line, "missing the names after `cases`");
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        const SplitResult split = splitWords(lines[i].text);
        if (!split.error.empty()) return failAt(lines[i].number, split.error);
        // The end is a lone, unquoted `end`. In a table with one name, the value end therefore has
        // to be written in quotes.
        if (split.words.size() == 1 && !split.words[0].quoted && split.words[0].text == "end") {
            if (table.rows.empty()) return failAt(table.line, "the cases table has no rows");
            table.endLine = lines[i].number;
            return read;
        }
        // Under `cases A U SHOWN`, the row `2 5` has two words for three names and is refused;
        // this check is what makes indexing values by name position valid.
        if (split.words.size() != table.names.size())
            return failAt(lines[i].number,
                          fmt::format("a row of {} value{} for the {} names {} (a row per line, "
                                      "`end` after the last)",
                                      split.words.size(), split.words.size() == 1 ? "" : "s",
                                      table.names.size(), joined(table.names)));
        CasesTable::Row row{lines[i].number, {}};
        // Only the text is kept, not whether the word was quoted, so rowName works out the quotes
        // anew.
        for (const Word& w : split.words) row.values.push_back(w.text);
        table.rows.push_back(std::move(row));
    }
    // The lines ran out before an `end`. The error points at the `cases` line, since no single row
    // is to blame.
    return failAt(table.line, "the cases table has no `end`");
}

}  // namespace

std::string CasesTable::rowName(const Row& row) const {
    std::string out = fmt::format("case line {}:", row.line);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A value is quoted when it is empty or holds a space, a tab or a quote; shown bare, it
        // could not be read back as one word.
        const Word value{row.values[i], row.values[i].empty() || row.values[i].find_first_of(
                                                                     " \t\"") != std::string::npos};
        out += fmt::format(" {}={}", names[i], writtenForm(value));
    }
    return out;
}

std::string CasesTable::bind(std::string_view line, const Row& row) const {
    // One pass from left to right. With A as 2, "pref Activity int {A}" has its brace at 18 and
    // the closing one at 20: the text before 18 is copied, then "2", and the scan resumes at 21.
    // Inserted values are not scanned again, so a brace inside a value stays as it is.
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t open = line.find('{', i);
        if (open == std::string_view::npos) break;
        std::size_t close = open + 1;
        while (close < line.size() && isNameChar(line[close])) ++close;
        const std::string_view name = line.substr(open + 1, close - open - 1);
        out += line.substr(i, open - i);
        i = open + 1;
        // A brace that does not enclose a valid name is plain text. Only the brace itself is
        // copied and the scan goes on right after it, so "{2}" stays unchanged and "{{A}" becomes
        // "{" and the value of A.
        if (close >= line.size() || line[close] != '}' || !isName(name)) {
            out += '{';
            continue;
        }
        const auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end())
            throw std::invalid_argument(
                fmt::format("{{{}}} is not a name of the cases table ({})", name, joined(names)));
        out += row.values[static_cast<std::size_t>(at - names.begin())];
        i = close + 1;
    }
    out += line.substr(i);
    return out;
}

TableRead readCasesTable(const std::vector<Line>& lines) {
    TableRead found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!startsTable(lines[i])) continue;
        if (found.table) {
            // The line number is copied out first because reset() destroys the table that holds
            // it.
            const int first = found.table->line;
            found.table.reset();
            found.errorLine = lines[i].number;
            found.error = fmt::format("a second cases table (the first is at line {})", first);
            return found;
        }
        // After a good read, the loop moves on to the table's `end` line, so a row whose first
        // value is `cases` is not taken for a second table. The search then continues, to catch a
        // real one.
        found = readTable(lines, i);
        if (!found.table) return found;
        while (i + 1 < lines.size() && lines[i + 1].number <= found.table->endLine) ++i;
    }
    return found;
}

}  // namespace ls::scenario
