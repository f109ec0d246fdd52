// Fuzz target: the automation protocol. One live runner on "MainScene" (headless, a memory-less
// data folder in /dev/shm) takes the input one line per command, as shavings-sim reads stdin.
// Every command must be answered by exactly one line of JSON: an object with a boolean "ok", and
// an "error" text when ok is false. The runner must never crash, hang or throw.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim_runner.h"

namespace {

// The runner and its folder, owned here. Thread-local on purpose: the runner's engine keeps
// its list of live engines in thread-local storage, and a thread-local object made after it
// is destroyed before it when a time-bounded run exits, where a static would be destroyed
// after it and touch freed memory.
struct Harness {
  std::filesystem::path dir;
  std::unique_ptr<sim::Runner> runner;
  Harness() {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    dir = base / ("shavings-protocol-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    runner = std::make_unique<sim::Runner>(sim::Options{.dataDir = dir, .seed = 1, .data = nullptr, .scene = "MainScene"});
  }
  ~Harness() {
    runner.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

sim::Runner& Live() {
  thread_local Harness harness;
  return *harness.runner;
}

void CheckShape(const std::string& answer) {
  if (answer.find('\n') != std::string::npos) std::abort();  // one line per command
  const nlohmann::json a = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
  if (!a.is_object() || !a.contains("ok") || !a["ok"].is_boolean()) std::abort();
  if (!a["ok"].get<bool>() && !(a.contains("error") && a["error"].is_string())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sim::Runner& runner = Live();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  int commands = 0;
  while (!input.empty() && commands < 16) {
    const std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;  // not a command
    // Long waits are fine for the protocol but not for a fuzzer's pace: a command asking for
    // more than a few frames is skipped (the runner's own tests cover long runs).
    const std::string text(line);
    if (text.find("frames") != std::string::npos || text.find("seconds") != std::string::npos ||
        text.find("until") != std::string::npos) {
      const nlohmann::json c = nlohmann::json::parse(text, nullptr, false);
      if (c.is_object() && !c.is_discarded()) {
        auto big = [&](const char* f, double most) {
          auto it = c.find(f);
          return it != c.end() && it->is_number() && !(it->get<double>() <= most);
        };
        if (big("n", 10) || big("s", 0.2) || big("max_s", 0.2)) continue;
      }
    }
    CheckShape(runner.HandleLine(line));
    ++commands;
  }
  return 0;
}
