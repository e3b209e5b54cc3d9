/*
 * Reads the command lines of the round robin and of its merge command with CLI11, and builds their
 * help and version texts. The validators judge an argument's text before it is converted.
 * DefineOptions and DefineMergeOptions bind the options to a struct, and the help functions call
 * them as well as the readers, so both see the same options and defaults. Parse turns CLI11's
 * exceptions into the program's own, and ReadHillOptions then checks the rules that involve
 * several options.
 */
#include "hill/hill_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/version.h"
#include "hill/challenge.h"

namespace skarmix {

namespace {

// Digits only, up to 2^64 - 1: CLI11's number reader would take -1 as the
// largest seed and a larger number as another one.
CLI::Validator SeedNumber() {
  // A CLI11 validator returns an empty string to accept the text and a message to refuse it.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        // For an unsigned type from_chars takes no sign and no leading space, and it reports a
        // number too large. It stops at the first other character, so "12x" is caught by stop !=
        // end.
        auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end)
          return "Value " + text + " is not a number from 0 to 18446744073709551615";
        return "";
      },
      "UINT");
}

// Decimal digits only, as --seed and --shard take them: CLI11 would also take
// "0x10", "+5" and " 5".
CLI::Validator DecimalNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Judges only the form; the limits come from the CLI::Range added beside it.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
          return "Value " + text + " is not a number";
        return "";
      },
      "");
}

// An empty name would silently mean "none".
CLI::Validator FileName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return text.empty() ? "Value is empty: a file name is needed" : "";
      },
      "");
}

// A score of a challenge, 0 to 300, in decimal digits with an optional
// fraction: "150", "87.5".
CLI::Validator ScoreNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const size_t point = text.find('.');
        const std::string whole = text.substr(0, point);
        // Without a point the whole text is the number, and "1" merely lets the missing fraction
        // pass the digits test. "5." has an empty fraction and is refused, as is "1.2.3", whose
        // fraction is "2.3".
        const std::string fraction = point == std::string::npos ? "1" : text.substr(point + 1);
        auto digits = [](const std::string& part) {
          return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
        };
        // The digits are tested first because stod throws on text that is no number and would
        // accept forms such as "1e2".
        if (!digits(whole) || !digits(fraction) || std::stod(text) > BestScore)
          return "Value " + text + " is not a score from 0 to 300";
        return "";
      },
      "SCORE");
}

void AddFormatOption(CLI::App& app, std::string& format) {
  app.add_option("--format", format, "table, csv or json")
      ->check(CLI::IsMember({"table", "csv", "json"}))
      ->capture_default_str();
}

// The options, bound to OPTIONS (the shard as SHARD, read later). The numeric
// settings come from the settings table, with the round robin's limits and
// defaults.
void DefineOptions(CLI::App& app, HillOptions& options, std::optional<std::string>& shard) {
  for (const NumericSetting& setting : NumericSettings) {
    // Set before the option is added: capture_default_str reads the bound variable to show the
    // default in the help.
    options.values.*setting.Value = setting.HillDefault;
    app.add_option(std::string("-") + setting.ShortOption + ",--" + std::string(setting.HillOption),
                   options.values.*setting.Value, std::string(setting.HillHelp))
        ->check(DecimalNumber())
        ->check(CLI::Range(setting.Low, setting.HillHigh))
        ->capture_default_str();
  }
  AddFormatOption(app, options.format);
  // Without allow_extra_args(false) one --challenge would also take the names after it, which
  // belong to WARRIOR.
  app.add_option("--challenge", options.challengers,
                 "that warrior against each of the others, from its side (may be repeated)")
      ->allow_extra_args(false)
      ->type_name("FILE")
      ->check(FileName());
  app.add_option("--give-up-below", options.giveUpBelow,
                 "SCORE: a challenger stops once its total cannot reach SCORE (0-300)")
      ->check(ScoreNumber());
  app.add_option("--seed", options.seed, "of every round's draws (drawn from the clock)")
      ->check(SeedNumber());
  app.add_option("--rounds-log", options.roundsLog, "FILE: one JSON line a round")
      ->check(FileName());
  app.add_option("--jobs", options.jobs, "threads (the cores this process may run on)")
      ->check(DecimalNumber())
      ->check(CLI::Range(1, 4096));
  app.add_option("--db", options.db,
                 "FILE: a result store; only the pairs it does not hold are fought")
      ->check(FileName());
  // Kept as text, so that ReadHillOptions can parse it and quote it in its own message.
  app.add_option("--shard", shard,
                 "I/N: only the I-th of N slices of the pairs, its results as JSON lines");
  app.add_option("--results", options.results,
                 "FILE: the results as JSON lines, for merge (a shard's: standard output)")
      ->check(FileName());
  app.add_option("WARRIOR", options.warriors, "warrior files");
  // The version text is empty because Parse answers the flag with HillVersionWanted.
  app.set_version_flag("--version", "", "the version, then exit");
}

void DefineMergeOptions(CLI::App& app, MergeOptions& options) {
  AddFormatOption(app, options.format);
  app.add_option("FILE", options.files, "the results files of every shard of one run")->required();
}

// Runs CLI11 on ARGS for APP.
void Parse(CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
  // CLI11 derives its help and version exceptions from ParseError, so they have to be caught
  // before it or they would be reported as errors.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    throw HillHelpWanted{};
  } catch (const CLI::CallForVersion&) {
    throw HillVersionWanted{};
  } catch (const CLI::ParseError& e) {
    throw HillOptionError{e.what()};
  }
}

}  // namespace

// For a program named "x" this gives "x (Skarmix 88) 1.00" and a line end.
std::string HillVersion(const std::string& programName) {
  std::string title(Title);
  title.pop_back();  // its trailing space
  return programName + " (" + title + ") " + std::string(Version) + "\n";
}

// Parses nothing: the local options are only there to be bound and to supply the defaults shown.
std::string HillHelp(const std::string& programName) {
  CLI::App app("Fights every pair of the named warriors and ranks them.", programName);
  HillOptions options;
  std::optional<std::string> shard;
  DefineOptions(app, options, shard);
  app.footer("\n" + programName +
             " merge --help: ranks the results files of every shard of a run as one run would.");
  return app.help();
}

// Throws HillHelpWanted, HillVersionWanted or HillOptionError instead of returning when there is
// nothing to run. The checks after Parse need all options read, as these may come in any order.
HillOptions ReadHillOptions(const std::vector<std::string>& args) {
  CLI::App app;
  HillOptions options;
  std::optional<std::string> shard;
  DefineOptions(app, options, shard);
  Parse(app, args);
  // Challengers count too: one --challenge and one plain name make two warriors.
  size_t warriors = options.warriors.size() + options.challengers.size();
  if (warriors < 2) throw HillOptionError{"A round robin needs at least two warriors"};
  // Two challengers alone pass the test above but have no opponent.
  if (!options.challengers.empty() && options.warriors.empty())
    throw HillOptionError{"A challenge needs at least one warrior to fight"};
  if (shard) {
    // ParseShard gives no value for text it does not accept, which becomes the error below.
    options.shard = ParseShard(*shard);
    if (!options.shard)
      throw HillOptionError{"--shard: I/N expected, with 1 <= I <= N <= " +
                            std::to_string(MaxShards) + ": " + *shard};
  }
  if (options.giveUpBelow && options.challengers.empty())
    throw HillOptionError{"--give-up-below needs --challenge"};
  // Giving up decides from the opponents fought before: slices fought apart
  // cannot know them.
  if (options.giveUpBelow && options.shard)
    throw HillOptionError{"--give-up-below cannot be split by --shard"};
  return options;
}

std::string MergeHelp(const std::string& programName) {
  CLI::App app(
      "Ranks the results files of every shard of a run (--shard, --results) as one run would.",
      programName + " merge");
  MergeOptions options;
  DefineMergeOptions(app, options);
  return app.help();
}

// Needs no checks after Parse, as required() already refuses a command line without files.
MergeOptions ReadMergeOptions(const std::vector<std::string>& args) {
  CLI::App app;
  MergeOptions options;
  DefineMergeOptions(app, options);
  Parse(app, args);
  return options;
}

}  // namespace skarmix
