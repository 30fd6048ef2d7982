#pragma once
// A table of cases: one scenario run once per row, each row binding the table's names to its
// values. In the file:
//
//   cases A U SHOWN
//     2 5 Classroom
//     7 7 "the Training"
//   end
//   pref Activity int {A}
//
// A `{NAME}` in the scenario's other lines (and in the files it includes) is the row's value as
// written, so that one value may stand for several words.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/words.h"

namespace ls::scenario {

struct CasesTable {
    struct Row {
        int line = 0;
        std::vector<std::string> values;  // one per name
    };
    int line = 0;     // the `cases` line
    int endLine = 0;  // its `end`
    std::vector<std::string> names;
    std::vector<Row> rows;

    // "case line 7: A=2 U=5": a row as reports name it.
    std::string rowName(const Row& row) const;
    // The line with every {NAME} replaced by the row's value. Throws std::invalid_argument for a
    // {NAME} the table does not have.
    std::string bind(std::string_view line, const Row& row) const;
};

struct TableRead {
    std::optional<CasesTable> table;  // none when the text has no `cases` line
    int errorLine = 0;
    std::string error;  // why the table cannot be read, empty when it can
};

// Finds and reads the one table of a scenario's lines.
TableRead readCasesTable(const std::vector<Line>& lines);

}  // namespace ls::scenario
