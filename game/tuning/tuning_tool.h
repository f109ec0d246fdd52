#pragma once
// The tuning authoring tool behind `shavings-tuning`: runs the list and price-ladder authoring
// operations on one tuning asset and writes it back in place (temp file, then rename). The
// executable is a thin wrapper that prints the result, so tests drive this directly.
#include <string>
#include <vector>

struct TuningToolResult {
  int exitCode = 0;    // 0 done, 1 the file or the operation failed (file untouched), 2 bad command line
  std::string output;  // for standard output
  std::string error;   // one line for standard error, empty on success
};

// `args` without the program name. Never throws.
TuningToolResult RunTuningTool(std::vector<std::string> args);

extern const char* const kTuningToolUsage;
