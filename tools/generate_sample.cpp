// generate_sample DIR [--full | --rows N] [--stallions N] [--mares N] [--sources N] [--nicks N]
// [--seed N]: writes a made-up data set into DIR. The bundled sample size by default, the
// benchmarks' full size with --full, N rows in every table with --rows; a table's own option sets
// that table's rows on top of either. Seed kSampleSeed unless given.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "sample_data.h"

namespace {

constexpr const char* kUsage =
    "usage: generate_sample DIR [--full | --rows N] [--stallions N] [--mares N] [--sources N]\n"
    "                       [--nicks N] [--seed N]\n"
    "  --full         the benchmarks' full size (1024 stallions and mares, 2048 sources, 512 "
    "nicks)\n"
    "  --rows N       N rows (1..9999) in every table, user horses in the full size's shares\n"
    "  --stallions N, --mares N, --sources N, --nicks N\n"
    "                 that table's rows (1..9999), on top of the size above\n"
    "  --seed N       the seed (the same size and seed give the same files)\n";

// Succeeds only when the whole text is one number: "12x" stops at the x, so ptr falls short of end
// and the call fails. from_chars takes no leading blank or plus sign, takes a minus only for
// signed types, and reports a value too large for Number as an error.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && ptr == end && !text.empty();
}

// Returns the exit code so that main can print and leave in one statement; 2 means a bad command
// line, 1 a set that could not be made.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "generate_sample: %s\n", message.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using stablora::tools::DataSetSize;
  std::string dir;
  bool full = false;
  // 0 stands for "not given", which works because the parser accepts no row count below 1.
  int rows = 0;
  unsigned seed = stablora::tools::kSampleSeed;
  // Per-table rows asked for; 0 keeps the size's own.
  int stallions = 0;
  int mares = 0;
  int sources = 0;
  int nicks = 0;
  // Ties an option's name to the variable it fills, so one branch below parses and range-checks
  // all the row options.
  struct TableOption {
    const char* name;
    int* rows;
  };
  const TableOption tableOptions[] = {{"--rows", &rows},
                                      {"--stallions", &stallions},
                                      {"--mares", &mares},
                                      {"--sources", &sources},
                                      {"--nicks", &nicks}};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    const TableOption* table = nullptr;
    for (const TableOption& option : tableOptions) {
      if (arg == option.name) {
        table = &option;
      }
    }
    if (arg == "--full") {
      full = true;
    } else if (arg == "--seed") {
      // The bounds test comes first so that argv is not read past its last argument. The next
      // argument is taken as the value whatever it looks like, so "--seed --full" ends here as an
      // error.
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], seed)) {
        return UsageError("--seed needs a whole number");
      }
      // Steps over the value, which would otherwise be read as the folder.
      ++i;
    } else if (table != nullptr) {
      int value = 0;
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], value) || value < 1 ||
          value > stablora::tools::kMaxTableRows) {
        return UsageError(std::string(table->name) + " needs a number of rows from 1 to 9999");
      }
      *table->rows = value;
      ++i;
    } else if (!arg.empty() && arg.front() == '-') {
      return UsageError("unknown option " + std::string(arg));
    } else if (dir.empty()) {
      dir = arg;
    } else {
      return UsageError("only one folder may be given");
    }
  }
  if (dir.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Tested after the loop, so the order of the two options does not matter.
  if (full && rows != 0) {
    return UsageError("--full and --rows cannot be given together");
  }
  DataSetSize size = rows != 0 ? stablora::tools::SizeWithRows(rows)
                     : full    ? stablora::tools::kFullSize
                               : stablora::tools::kSampleSize;
  // Replaces only the four totals; the user and changed counts stay those of the base size. With
  // "--rows 100 --mares 300" the set has 300 mares and 100 rows in the other tables, with the user
  // mares still counted for 100.
  for (auto [asked, cell] : {std::pair{stallions, &size.stallions}, std::pair{mares, &size.mares},
                             std::pair{sources, &size.sources}, std::pair{nicks, &size.nicks}}) {
    if (asked != 0) {
      *cell = asked;
    }
  }
  // Fails on an unwritable file and also on a size that cannot be bred: "--rows 5" passes the
  // range check above but leaves fewer than the 8 master stallions needed.
  if (!stablora::tools::GenerateDataSet(dir, size, seed)) {
    std::fprintf(stderr,
                 "generate_sample: could not make a set of %d stallions (%d added), %d mares (%d "
                 "added), %d sources and %d nicks into %s\n",
                 size.stallions, size.userStallions, size.mares, size.userMares, size.sources,
                 size.nicks, dir.c_str());
    return 1;
  }
  return 0;
}
