/*
 * Checks how the data folder is chosen: from the command-line flag if it is given, otherwise from
 * the environment. The flag is read both from a C-style argument array and from a list of strings,
 * where it is also removed. The tests for the default change real environment variables, so they
 * do it through a scope object that restores them.
 */
#include "engine/store/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/base/errors.h"

namespace eng {
namespace {

// Builds the argument array that main would get: pointers into the strings, then a null that the
// count leaves out. The strings are a by-value parameter, so they outlive the call that reads
// them.
std::optional<std::filesystem::path> FromArgs(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return DataDirFromArgs(int(args.size()), argv.data());
}

TEST(DataDir, ReadsTheFlagInBothForms) {
  const struct {
    std::vector<std::string> args;
    std::optional<std::string> want;
  } cases[] = {
      {{"game"}, std::nullopt},
      {{"game", "--data-dir", "/tmp/a b"}, "/tmp/a b"},
      {{"game", "--data-dir=/tmp/c"}, "/tmp/c"},
      {{"game", "--screenshot", "x.png", "--data-dir", "rel/dir", "--frames=3"}, "rel/dir"},
      {{"game", "--data-dir=/first", "--data-dir", "/second"}, "/second"},  // the last one wins
      {{"game", "--data-dirx=/no"}, std::nullopt},                          // another flag
      {{"game", "--", "--data-dir", "/after-the-end"}, std::nullopt},
      {{"--data-dir=/program-name"}, std::nullopt},                         // argv[0] is not read
  };
  for (const auto& c : cases) {
    auto got = FromArgs(c.args);
    // Converted to an optional string so that a missing flag stays distinct from an empty path.
    EXPECT_EQ(got ? std::optional<std::string>(got->string()) : std::nullopt, c.want) << c.args.back();
  }
}

TEST(DataDir, RejectsTheFlagWithoutAFolder) {
  // The folder is missing at the end of the list, empty after the equals sign, replaced by another
  // flag, or an empty argument of its own.
  const std::vector<std::string> cases[] = {
      {"game", "--data-dir"},
      {"game", "--data-dir="},
      {"game", "--data-dir", "--screenshot", "x.png"},
      {"game", "--data-dir", ""},
  };
  for (const auto& args : cases) {
    try {
      FromArgs(args);
      // Reached when nothing was thrown, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "no error for " << args[1] << " " << (args.size() > 2 ? args[2] : "");
    } catch (const DataError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("--data-dir"), std::string::npos) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}

TEST(DataDir, TakesTheFlagOutOfTheArguments) {
  // Both forms go, together with the separate value; the later folder wins and the remaining
  // arguments keep their order.
  std::vector<std::string> args = {"--seed", "4", "--data-dir", "/d1", "--data-dir=/d2", "level.json"};
  EXPECT_EQ(TakeDataDirArg(args), std::filesystem::path("/d2"));
  EXPECT_EQ(args, (std::vector<std::string>{"--seed", "4", "level.json"}));
}

// Sets environment variables for one test and puts the old values back.
class EnvScope {
 public:
  void Set(const char* name, const char* value) {
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer that getenv returns. A null value means the variable is removed.
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvScope() {
    // Undone in reverse, so that if one name was set twice its oldest value is put back last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  // An empty optional records that the variable was not set at all, so it gets unset again instead
  // of being set to an empty text.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DataDir, DefaultsToTheUsersDataFolder) {
  // A usable XDG folder comes first, then the home folder, and a relative folder is the last
  // resort. An empty variable counts as unset.
  const struct {
    const char* xdg;
    const char* home;
    const char* want;
  } cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/shavings"},
      {nullptr, "/home/p", "/home/p/.local/share/shavings"},
      {"", "/home/p", "/home/p/.local/share/shavings"},
      {"relative/data", "/home/p", "/home/p/.local/share/shavings"},  // relative XDG paths are invalid
      {nullptr, nullptr, ".shavings-data"},
      {nullptr, "", ".shavings-data"},
  };
  for (const auto& c : cases) {
    EnvScope env;
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(DefaultDataDir().string(), c.want);
  }
  EnvScope env;
  env.Set("XDG_DATA_HOME", "/xdg");
  std::string prog = "game", flag = "--data-dir=/mine";
  char* argv[] = {prog.data(), flag.data(), nullptr};
  // The same array is passed with two counts: with 2 the flag is seen, with 1 it lies outside the
  // arguments and the environment decides.
  EXPECT_EQ(DataDirFor(2, argv), std::filesystem::path("/mine"));
  EXPECT_EQ(DataDirFor(1, argv), std::filesystem::path("/xdg/shavings"));
}

}  // namespace
}  // namespace eng
