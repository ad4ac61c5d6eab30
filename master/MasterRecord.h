// The base of every master record type: a plain object whose named fields are filled from one
// line of its table. Each record type lists its fields (name, member) in fields(); a column fills
// the field of the same name (letter case significant) by the field's type:
//   int          a decimal integer, surrounding white space allowed, within the field's range;
//                anything else is an error
//   float/double a decimal number; anything else is an error
//   text         the cell unchanged (possibly empty)
//   other        the column is ignored
// A column that names no field is an error, and so is a table without a column for every field it
// fills (a field the game fills itself is marked so).
#pragma once

#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A cell that does not fit its field, or a column without a field.
class MasterFieldError : public std::runtime_error {
  public:
    MasterFieldError(std::string column, std::string problem)
        : std::runtime_error("column \"" + column + "\": " + problem), column(std::move(column)),
          problem(std::move(problem)) {}
    std::string column, problem;
};

// A field of record type T that a column may fill. `std::monostate` marks a field of another type:
// its column is accepted and ignored.
template <class T> struct MasterField {
    using Member = std::variant<int T::*, float T::*, double T::*, std::string T::*, std::monostate>;
    std::string_view name;
    Member member;
    // The values an integer column may hold; any other value is an error (a negative coin reward
    // or a zero divisor would break the game's arithmetic).
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    // False for a field the game fills itself: its table need not have the column.
    bool fromFile = true;
};

namespace masterdetail {
// Converts one cell into an int, float or double; throws MasterFieldError.
void convertCell(std::string_view column, std::string_view cell, int& out);
void convertCell(std::string_view column, std::string_view cell, float& out);
void convertCell(std::string_view column, std::string_view cell, double& out);
// Throws MasterFieldError when value lies outside min..max.
void checkRange(std::string_view column, int value, int min, int max);
} // namespace masterdetail

template <class T> class MasterRecord {
  public:
    // Fills the fields named by the columns, in column order.
    void load(const std::vector<std::pair<std::string, std::string>>& param) {
        for (auto& [key, value] : param)
            setField(key, value);
    }

    void setField(std::string_view key, std::string_view value) {
        const MasterField<T>* field = findField(key);
        if (!field) throw MasterFieldError(std::string(key), "the record has no field of that name");
        fill(static_cast<T&>(*this), *field, value);
    }

    static const MasterField<T>* findField(std::string_view name) {
        for (auto& f : T::fields())
            if (f.name == name) return &f;
        return nullptr;
    }

    static void fill(T& record, const MasterField<T>& field, std::string_view cell) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, std::string T::*>)
                    record.*member = std::string(cell);
                else if constexpr (std::is_same_v<M, int T::*>) {
                    masterdetail::convertCell(field.name, cell, record.*member);
                    masterdetail::checkRange(field.name, record.*member, field.min, field.max);
                } else if constexpr (!std::is_same_v<M, std::monostate>)
                    masterdetail::convertCell(field.name, cell, record.*member);
            },
            field.member);
    }
};
