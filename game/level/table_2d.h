#pragma once
// Table2D<T>: a rectangular table with the first index the column and the second the row
// (row 0 at the top), as level tables are indexed. Cells are stored one whole column after
// another. Access is checked: an index outside the table is an eng::IndexError.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/errors.h"

template <class T>
class Table2D {
 public:
  Table2D() = default;
  // `columns` x `rows` cells, each `fill`. Negative sizes are an eng::DataError.
  Table2D(int columns, int rows, const T& fill = T{}) : columns_(columns), rows_(rows) {
    if (columns < 0 || rows < 0)
      throw eng::DataError("a table cannot have " + std::to_string(columns) + " columns and " + std::to_string(rows) + " rows");
    cells_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), fill);
  }

  int columns() const { return columns_; }  // the first dimension
  int rows() const { return rows_; }        // the second dimension
  bool empty() const { return columns_ == 0 || rows_ == 0; }

  T& at(int column, int row) { return cells_[Index(column, row)]; }
  const T& at(int column, int row) const { return cells_[Index(column, row)]; }

  // Column after column, each from row 0 down.
  const std::vector<T>& cells() const { return cells_; }

  friend bool operator==(const Table2D&, const Table2D&) = default;

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<T> cells_;

  std::size_t Index(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
      throw eng::IndexError("cell [" + std::to_string(column) + ", " + std::to_string(row) + "] is outside a table of " +
                            std::to_string(columns_) + " columns and " + std::to_string(rows_) + " rows");
    return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row);
  }
};
