// Writes the C++ source of kCp932Mapping: glibc's CP932 mapping read from iconv when the program
// is built, so that a process starts with the tables instead of asking iconv for them.
#include <cstdio>
#include <memory>

#include "text/cp932_mapping.h"

namespace {

/// Writes `values` as the body of one array initialiser, sixteen numbers a line.
template <typename Array>
void WriteArray(std::FILE* out, const Array& values) {
  std::fputs("    {", out);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::fprintf(out, "%s%lu,", i % 16 == 0 ? "\n     " : " ",
                 static_cast<unsigned long>(values[i]));
  }
  std::fputs("},\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cp932_mapping_generator OUT.cpp\n");
    return 2;
  }
  auto mapping = std::make_unique<stablora::Cp932Mapping>();
  stablora::ReadCp932Mapping(*mapping);
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs(
      "// Made by tools/cp932_mapping_generator from glibc's iconv; do not edit.\n"
      "#include \"text/cp932_mapping.h\"\n\n"
      "namespace stablora {\n\n"
      "const Cp932Mapping kCp932Mapping = {\n",
      out);
  WriteArray(out, mapping->encodeBytes);
  WriteArray(out, mapping->encodeLength);
  WriteArray(out, mapping->single);
  WriteArray(out, mapping->singleValid);
  WriteArray(out, mapping->isLead);
  WriteArray(out, mapping->dbcs);
  WriteArray(out, mapping->roundTripWidth);
  std::fputs("};\n\n}  // namespace stablora\n", out);
  return std::fclose(out) == 0 ? 0 : 1;
}
