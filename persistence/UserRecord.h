// What every record type of the record database declares: its table name (the class name), its
// integer key `ID` and its other integer columns in declaration order. DataService builds all its
// SQL from these, never from data.
#pragma once

#include <concepts>
#include <span>
#include <string>

template <class T> struct RecordColumn {
    const char* name;
    int T::*member;
};

template <class T>
concept UserRecord = requires(T r, const T cr) {
    { T::tableName } -> std::convertible_to<const char*>;
    { T::Columns() } -> std::convertible_to<std::span<const RecordColumn<T>>>;
    { r.ID } -> std::convertible_to<int>;
    { cr.toString() } -> std::convertible_to<std::string>;
};
