#include "hill/hill_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace skarmix {

namespace {

// The options, bound to OPTIONS. The numeric settings come from the
// settings table, with the round robin's limits and defaults.
void DefineOptions(CLI::App& app, HillOptions& options) {
  for (const NumericSetting& setting : NumericSettings) {
    options.values.*setting.Value = setting.HillDefault;
    app.add_option(std::string("-") + setting.ShortOption + ",--" + std::string(setting.HillOption),
                   options.values.*setting.Value, std::string(setting.HillHelp))
        ->check(CLI::Range(setting.Low, setting.HillHigh))
        ->capture_default_str();
  }
  app.add_option("--format", options.format, "table, csv or json")
      ->check(CLI::IsMember({"table", "csv", "json"}))
      ->capture_default_str();
  app.add_option("--challenge", options.challenge,
                 "FILE: that warrior against each of the others only");
  app.add_option("--seed", options.seed, "of every round's draws (drawn from the clock)");
  app.add_option("--rounds-log", options.roundsLog, "FILE: one JSON line a round");
  app.add_option("--jobs", options.jobs, "threads (the cores this process may run on)")
      ->check(CLI::Range(1, 4096));
  app.add_option("WARRIOR", options.warriors, "warrior files");
}

}  // namespace

std::string HillHelp(const std::string& programName) {
  CLI::App app("Fights every pair of the named warriors and ranks them.", programName);
  HillOptions options;
  DefineOptions(app, options);
  return app.help();
}

HillOptions ReadHillOptions(const std::vector<std::string>& args) {
  CLI::App app;
  HillOptions options;
  DefineOptions(app, options);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    throw HillHelpWanted{};
  } catch (const CLI::ParseError& e) {
    throw HillOptionError{e.what()};
  }
  size_t warriors = options.warriors.size() + (options.challenge.empty() ? 0 : 1);
  if (warriors < 2) throw HillOptionError{"A round robin needs at least two warriors"};
  return options;
}

}  // namespace skarmix
